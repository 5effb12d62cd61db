#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dgb/dgb_MP.h"
#include "Dgb/dgb_mpdialog.h"
#include "Dgb/dgb_services.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/test/dgb_xhelp.h"
#include "Gas/gas_cs.h"
#include "Host/host_dialogs.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

// The coordinate-system selector of the program state, recorded: it answers the preset key
// (-1: cancelled).
namespace {
int cs_pick = -1;
int cs_calls = 0;
} // namespace

int
gbl_sim_CSSelectEntry(int *item)
{
  ++cs_calls;
  *item = cs_pick;
  return cs_pick;
}

namespace {

using namespace dgbx;
using namespace dgbt;

/// The name the file prompts choose next: the input box of the headless host and the output
/// box of the test host both answer it (null: they cancel).
void
preset_file(const char *name)
{
  host_prompt_preset(name);
  xth::file_answer = name;
}

class DgbMaterial : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1000, 900));
    xth::watchdog(30);
    preset_file(nullptr);
  }
  void TearDown() override
  {
    preset_file(nullptr);
    xth::close();
  }
};

int
shown_frames()
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
  int n = 0;
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget f = c->composite.children[i];
    n += XtIsManaged(f) && XtIsSubclass(f, vyxFrameWidgetClass);
  }
  return n;
}

std::string
button_label(Widget b)
{
  char *label = nullptr;
  XtVaGetValues(b, "vyxLabel", &label, nullptr);
  return label ? label : "";
}

dgbLEIsoMat
le_row(float temp, float e)
{
  dgbLEIsoMat r = {};
  r.ref_temp = temp;
  r.young_modulus = e;
  return r;
}

TEST_F(DgbMaterial, ChooserReturnsTheKindOrCancels)
{
  char proposed[] = "steel";
  dgbMP mp = {};
  mp.name = proposed;
  mp.mat_type = 0;
  std::string shown;
  xth::at(300, [&] {
    shown = VyxFieldGetText(item(2));
    retype(item(2), "al2024");
  });
  xth::at(900, [] { press("Plast Ortho"); });
  ASSERT_EQ(DgbBlockingAddMP(&mp), 1);
  EXPECT_EQ(shown, "steel");
  EXPECT_EQ(mp.mat_type, DGB_EP_ORTHO);
  EXPECT_STREQ(mp.name, "al2024");
  EXPECT_NE(mp.name, proposed);

  dgbMP before = mp;
  xth::at(300, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingAddMP(&mp), 0);
  EXPECT_EQ(memcmp(&before, &mp, sizeof mp), 0);

  // A kind outside 0..3 opens nothing.
  mp.mat_type = 5;
  EXPECT_EQ(DgbBlockingEditMP(&mp), 0);
  EXPECT_EQ(MatTypeCallback(1, &mp), 0);
  EXPECT_EQ(shown_frames(), 0);
}

TEST_F(DgbMaterial, KindAcceptChangesOnlyTheReferenceProperties)
{
  dgbLEIsoMat rows[DGB_MP_MAX_TEMP] = {le_row(20, 1), le_row(300, 2)};
  dgbMP mp = {};
  char name[] = "steel";
  mp.name = name;
  mp.mat_type = DGB_LE_ISO;
  mp.le_iso.ref_mat = {2e5f, 0.3f, 60, 7.8f, 1.2f, 45, 460, 20};
  mp.le_iso.num_temp = 2;
  mp.le_iso.temp_data = rows;
  std::string modulus, temp_label;
  xth::at(300, [&] {
    modulus = VyxFieldGetText(item(2));
    temp_label = std::string(XtName(item(15)));
    shoot("dgb_material_le_iso");
    retype(item(4), "0.25");
  });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingEditMP(&mp), 1);
  EXPECT_EQ(modulus, "200000");
  EXPECT_EQ(temp_label, "temperature");
  EXPECT_FLOAT_EQ(mp.le_iso.ref_mat.poisson_ratio, 0.25f);
  EXPECT_FLOAT_EQ(mp.le_iso.ref_mat.young_modulus, 2e5f);
  EXPECT_EQ(mp.le_iso.num_temp, 2);
  EXPECT_EQ(rows[1].ref_temp, 300);

  xth::at(300, [] {
    retype(item(4), "0.4");
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingLE_ISO(&mp.le_iso), 0);
  EXPECT_FLOAT_EQ(mp.le_iso.ref_mat.poisson_ratio, 0.25f);
}

TEST_F(DgbMaterial, OrthotropicDialogShowsTheGlobalSystemAndKeepsOrChangesIt)
{
  dgbEPOrthoMat rows[DGB_MP_MAX_TEMP] = {};
  dgbEPOrtho rec = {};
  rec.temp_data = rows;
  rec.cs_num = 0;
  rec.ref_mat.v13 = 0.125f;
  rec.ref_mat.v23 = 0.25f;
  std::string label, v13_label, v13, v23_label, v23;
  xth::at(300, [&] {
    Widget d = shown_dialog();
    label = button_label(VyxDialogGetItemWidget(d, 42));
    // Rows 9 and 10: "major Poisson's ratio 23" and "... 13".
    v23_label = XtName(VyxDialogGetItemWidget(d, 15));
    v23 = VyxFieldGetText(VyxDialogGetItemWidget(d, 16));
    v13_label = XtName(VyxDialogGetItemWidget(d, 17));
    v13 = VyxFieldGetText(VyxDialogGetItemWidget(d, 18));
    shoot("dgb_material_ep_ortho");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingEP_ORTHO(&rec), 1);
  EXPECT_EQ(label, "default global sys");
  EXPECT_EQ(v23_label, "major Poisson's ratio 23");
  EXPECT_EQ(v23, "0.25");
  EXPECT_EQ(v13_label, "major Poisson's ratio 13");
  EXPECT_EQ(v13, "0.125");
  EXPECT_EQ(rec.cs_num, 0);

  // A system chosen through the selector is shown and stored on Accept.
  gas_InitCS();
  gasCoordSys cs;
  gas_DefaultCS(&cs);
  snprintf(cs.name, sizeof cs.name, "wing frame");
  int key = -1;
  gas_AddCS(&cs, &key);
  cs_pick = key;
  cs_calls = 0;
  xth::at(300, [] { xth::click(item(42), 5, 5); });
  xth::at(700, [&] { label = button_label(item(42)); });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingEP_ORTHO(&rec), 1);
  EXPECT_EQ(cs_calls, 1);
  EXPECT_EQ(label, "wing frame");
  EXPECT_EQ(rec.cs_num, key);
}

TEST_F(DgbMaterial, TemperatureOpensTheSortedTableAndAcceptReadsTheSheet)
{
  // Rows 300, 100 (a), 200, 100 (b): shown sorted, the two at 100 in their order.
  dgbLEIsoMat rows[DGB_MP_MAX_TEMP] = {le_row(300, 3), le_row(100, 1), le_row(200, 2),
                                       le_row(100, 4)};
  dgbLEIso rec = {};
  rec.temp_data = rows;
  rec.num_temp = 4;
  std::vector<std::string> temps, moduli;
  std::string title, label;
  xth::at(300, [] { press("Temperature"); });
  xth::at(900, [&] {
    title = XtName(item(0));
    label = VyxSpreadSheetGetColLabel(sheet(), 2);
    for (int r = 1; r <= 4; r++) {
      temps.push_back(cell(r, 1));
      moduli.push_back(cell(r, 2));
    }
    shoot("dgb_material_table");
    // Row 2 loses a cell and is dropped; row 5 is new; row 6 holds a sign only.
    VyxSpreadSheetSetText(sheet(), 2, 8, "");
    fill_row(5, {"400", "5", "0", "0", "0", "0", "0", "0"});
    fill_row(6, {"-", "5", "0", "0", "0", "0", "0", "0"});
  });
  xth::at(1300, [] { press("Accept"); }); // the table
  xth::at(1700, [] { acknowledge(); });   // the refused row
  xth::at(2300, [] { press("Cancel"); }); // the kind dialog
  EXPECT_EQ(DgbBlockingLE_ISO(&rec), 0);
  EXPECT_EQ(title, "Temperature Dependent Material");
  EXPECT_EQ(label, "EX");
  EXPECT_EQ(temps, (std::vector<std::string>{"100", "100", "200", "300"}));
  EXPECT_EQ(moduli, (std::vector<std::string>{"1", "4", "2", "3"}));
  // The table's Accept stored its rows even though the kind dialog was cancelled.
  ASSERT_EQ(rec.num_temp, 4);
  const float want_t[] = {100, 200, 300, 400};
  const float want_e[] = {1, 2, 3, 5};
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(rows[r].ref_temp, want_t[r]) << r;
    EXPECT_EQ(rows[r].young_modulus, want_e[r]) << r;
  }
}

TEST_F(DgbMaterial, RefMatCopiesRowOneIntoTheKindDialogOnlyWhenComplete)
{
  dgbLEIsoMat rows[DGB_MP_MAX_TEMP] = {};
  rows[0] = {7, 0.2f, 3, 4, 5, 6, 8, 50};
  dgbLEIso rec = {};
  rec.temp_data = rows;
  rec.num_temp = 1;
  rec.ref_mat.young_modulus = 1;
  std::string after_empty, after_full;
  xth::at(300, [] { press("Temperature"); });
  xth::at(800, [&] {
    VyxSpreadSheetSetText(sheet(), 1, 3, "");
    press("RefMat");
  });
  xth::at(1200, [&] {
    fill_row(1, {"50", "7", "0.2", "3", "4", "5", "6", "8"});
    press("RefMat");
  });
  xth::at(1600, [] { press("Cancel"); }); // the table
  xth::at(2000, [&] {
    after_full = VyxFieldGetText(item(2));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingLE_ISO(&rec), 1);
  EXPECT_EQ(after_full, "7");
  EXPECT_EQ(rec.ref_mat.young_modulus, 7);
  EXPECT_EQ(rec.ref_mat.ref_temp, 50);
  EXPECT_FLOAT_EQ(rec.ref_mat.poisson_ratio, 0.2f);

  // With an empty cell in row 1 the reference properties stay.
  rec.ref_mat.young_modulus = 1;
  xth::at(300, [] { press("Temperature"); });
  xth::at(800, [] {
    VyxSpreadSheetSetText(sheet(), 1, 3, "");
    press("RefMat");
  });
  xth::at(1200, [] { press("Cancel"); });
  xth::at(1600, [&] {
    after_empty = VyxFieldGetText(item(2));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingLE_ISO(&rec), 1);
  EXPECT_EQ(after_empty, "1");
  EXPECT_EQ(rec.ref_mat.young_modulus, 1);
}

TEST_F(DgbMaterial, ExportThenImportGivesTheSameRows)
{
  std::string file = "dgb_material_" + std::to_string(getpid()) + ".mat";
  dgbEPIsoMat rows[DGB_MP_MAX_TEMP] = {};
  for (int r = 0; r < 3; r++) {
    rows[r].ref_temp = 100.0f * float(r);
    rows[r].young_modulus = 7e4f - float(r);
    rows[r].CTOAc_Init = 5.5f + float(r);
    rows[r].spec_heat = 900 + float(r);
  }
  dgbMP mp = {};
  char name[] = "al";
  mp.name = name;
  mp.id = 4;
  mp.mat_type = DGB_EP_ISO;
  mp.ep_iso.temp_data = rows;
  mp.ep_iso.num_temp = 3;
  std::vector<std::string> exported, imported;
  auto shown = [] {
    std::vector<std::string> all;
    for (int r = 1; r <= 4; r++)
      for (int c = 1; c <= 11; c++)
        all.push_back(cell(r, c));
    return all;
  };
  xth::at(300, [] { press("Temperature"); });
  xth::at(800, [&] {
    exported = shown();
    preset_file(file.c_str());
    press("Export");
  });
  xth::at(1200, [] { VyxSpreadSheetClear(sheet()); });
  xth::at(1400, [&] { press("Import"); });
  xth::at(1800, [&] {
    imported = shown();
    press("Accept");
  });
  xth::at(2200, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingEditMP(&mp), 0);
  EXPECT_EQ(imported, exported);
  EXPECT_EQ(exported[11 * 2 + 6], "7.5"); // CTOA_INIT of row 3
  EXPECT_EQ(mp.ep_iso.num_temp, 3);
  FILE *f = fopen(file.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char head[64] = "";
  ASSERT_TRUE(fgets(head, sizeof head, f));
  fclose(f);
  EXPECT_STREQ(head, "Material:  4  al  ISOEP\n");
  unlink(file.c_str());
}

} // namespace
