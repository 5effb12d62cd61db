/*
 * Drives the automatic propagation dialog and its pages as a user would, on a test display, and
 * checks what comes back in the caller's record. Since the dialog call blocks, each test first
 * schedules its key presses and clicks with xth::at and then makes the call, during which they
 * run. The times must leave room for one page to open or close before the next step acts on it.
 * The item numbers refer to the page shown at that moment, so the same number can mean different
 * widgets within one test. Local variables captured by the steps carry what was seen on screen to
 * the checks after the call.
 */
#include <gtest/gtest.h>

// X declares its own type named Region. Renaming it during this include keeps the name free for
// the headers that follow.
#define Region XRegion
#include <X11/Intrinsic.h>
#undef Region

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/test/dgb_prompts.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbAutoprop = dgbp::PromptTest;
using dgbp::slurp;

/// A record with the given extension values and element counts (arrays of the record).
struct Prop {
  // Owns the two arrays of the record. They come from utl_calloc and go back through utl_free, and
  // the destructor frees whatever arrays the record points to by then.
  DgbAutoProp p = {};
  Prop(std::vector<float> ext, std::vector<int> elems)
  {
    p.num_steps = 5;
    p.cur_step = 2;
    p.tot_steps = 9;
    p.sif_opt = 1;
    p.num_geom_pts = 24;
    p.plot = 1;
    p.dir_model = 1;
    p.power = 2.5f;
    p.max_ext_opt = 1;
    p.n_max_values = int(ext.size());
    // One element more than needed, so an empty list still asks for a non-empty block.
    p.max_ext_values = static_cast<float *>(utl_calloc(unsigned(ext.size() + 1), sizeof(float)));
    std::copy(ext.begin(), ext.end(), p.max_ext_values);
    p.max_slope = 0.125f;
    p.poly_order = 3;
    p.transition = 0.75f;
    p.num_elem_opt = 3;
    p.n_elem_values = int(elems.size());
    p.num_elems = static_cast<int *>(utl_calloc(unsigned(elems.size() + 1), sizeof(int)));
    std::copy(elems.begin(), elems.end(), p.num_elems);
    p.elem_slope = 1.5f;
    p.min_extension = 2e-7f;
    // This and surf_trans differ from the 1 and 1.3 that the export test expects in the file, so a
    // value taken from the record would show up there.
    p.vol_mesh = 7;
    p.surf_trans = 9.5f;
  }
  ~Prop()
  {
    utl_free(p.max_ext_values);
    utl_free(p.num_elems);
  }
  // Copies as many values as the record's own count says, so a comparison checks count and
  // contents together.
  std::vector<float> ext() const
  {
    return {p.max_ext_values, p.max_ext_values + p.n_max_values};
  }
  std::vector<int> elems() const
  {
    return {p.num_elems, p.num_elems + p.n_elem_values};
  }
};

// The name of the first item of the shown page, which tells the pages apart.
std::string
title()
{
  return XtName(item(0));
}

TEST_F(DgbAutoprop, ExportWritesTheTablesInPlaceAndReadsBackWhole)
{
  const std::string first = "dgb_autoprop_1.txt", second = "dgb_autoprop_2.txt";
  // The three extensions are exact in binary, so their text in the file has no rounding digits.
  Prop a({0.5f, 0.25f, 0.125f}, {8, 10});
  xth::at(300, [&] {
    shoot("dgb_autoprop");
    // The name the file prompt will answer with, so it has to be set before the button is pressed.
    dgbp::answer = first;
    press("Export");
  });
  xth::at(800, [] { press("Cancel"); });
  // Cancel gives 0, yet the file exists: an export does not wait for Accept.
  EXPECT_EQ(DgbBlockingAutoProp(&a.p), 0);
  const std::string text = slurp(first);
  EXPECT_NE(text.find("Number_of_Extension_Values: 3\nExtension_Values: 0.5\n"
                      "Extension_Values: 0.25\nExtension_Values: 0.125\nExtension_Slope: 0.125\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Minimum_Extension: 2e-07\n"), std::string::npos);
  // The dialog's files carry its fixed meshing values, not the caller's.
  EXPECT_NE(text.find("Volume_Mesh_Method: 1\n"), std::string::npos);
  EXPECT_NE(text.find("Surface_Mesh_Transition: 1.3\n"), std::string::npos);

  // Imported into another record and accepted, then exported again: the same bytes.
  Prop b({1.0f}, {4, 4, 4, 4});
  // The record b starts with one extension and four counts, so matching a afterwards can only come
  // from the imported file.
  xth::at(300, [&] {
    dgbp::answer = first;
    press("Import");
  });
  std::string steps_shown;
  xth::at(800, [&] {
    // Read after the import while the dialog is still open, which shows that the fields were
    // refreshed.
    steps_shown = text_of(item(2));
    dgbp::answer = second;
    press("Export");
  });
  xth::at(1300, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&b.p), 1);
  EXPECT_EQ(steps_shown, "5");
  // Writing, reading and writing again must lose nothing, including the small minimum extension.
  EXPECT_EQ(slurp(second), text);
  EXPECT_EQ(b.ext(), a.ext());
  EXPECT_EQ(b.elems(), a.elems());
  EXPECT_FLOAT_EQ(b.p.min_extension, 2e-7f);
  EXPECT_EQ(b.p.vol_mesh, 7) << "the meshing values stay the caller's";
  EXPECT_EQ(b.p.tot_steps, 9);
  remove(first.c_str());
  remove(second.c_str());
}

TEST_F(DgbAutoprop, CancelLeavesTheCallersRecordByteIdentical)
{
  const std::string name = "dgb_autoprop_cancel.txt";
  {
    Prop other({3.0f, 4.0f}, {12});
    other.p.num_steps = 40;
    FILE *fp = fopen(name.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    // Uses the dialog's own writer without a dialog. The 40 steps differ from the 5 of the record
    // under test, so the import is visible.
    dgb_write_growth_params(fp, &other.p);
    fclose(fp);
  }
  Prop a({0.5f, 0.25f, 0.125f}, {8, 10});
  const DgbAutoProp before = a.p;
  const auto ext = a.ext();
  const auto elems = a.elems();
  std::string steps_shown;
  xth::at(300, [&] {
    dgbp::answer = name;
    press("Import");
  });
  xth::at(800, [&] {
    steps_shown = text_of(item(2));
    press("Remeshing");
  });
  xth::at(1300, [] { tick(2, 0); }); // "default"
  xth::at(1800, [] { press("Accept"); });
  // The Accept before this closes the remeshing page, while this Cancel ends the main dialog and
  // must undo both that page and the import.
  xth::at(2300, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingAutoProp(&a.p), 0);
  EXPECT_EQ(steps_shown, "40");
  // The bytes include the two array pointers, so this also shows that the arrays were not
  // replaced. Their contents are compared separately below.
  EXPECT_EQ(memcmp(&before, &a.p, sizeof before), 0);
  EXPECT_EQ(a.ext(), ext);
  EXPECT_EQ(a.elems(), elems);
  remove(name.c_str());
}

TEST_F(DgbAutoprop, EmptiedStepFieldsGiveNoStepsAndTheFirstStep)
{
  Prop a({0.5f}, {8});
  int plot_shown = -1;
  xth::at(300, [] {
    // Items 2 and 4 are the step count and the current step here. Emptied, they must come back as
    // 0 and 1.
    VyxFieldSetText(item(2), "");
    VyxFieldSetText(item(4), "");
    press("SIF's");
  });
  xth::at(900, [&] {
    // Item 4 is now the plot choice, because the SIF page has opened in the meantime.
    plot_shown = VyxTogBoxSelected(item(4));
    tick(9, 1); // ends "ignore"
    tick(4, 0); // no plot
  });
  // The first Accept closes the SIF page, the second one the main dialog.
  xth::at(1400, [] { press("Accept"); });
  xth::at(1900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&a.p), 1);
  EXPECT_EQ(a.p.num_steps, 0);
  EXPECT_EQ(a.p.cur_step, 1);
  EXPECT_EQ(plot_shown, 1);
  EXPECT_EQ(a.p.plot, 0);
  EXPECT_EQ(a.p.end_sifs_option, 1);
  EXPECT_EQ(a.p.num_geom_pts, 24);
}

TEST_F(DgbAutoprop, RemeshingChoicesSetTheElementTable)
{
  // "linear" with 10 and 0.5 gives one count and the slope.
  Prop a({0.5f}, {8, 10, 12});
  std::string initial_shown, remesh_title;
  xth::at(300, [] { press("Remeshing"); });
  xth::at(800, [&] {
    remesh_title = title();
    // Choice 2 opens a further page, which is why three Accepts follow: that page, the remeshing
    // page and the main dialog.
    tick(2, 2);
  });
  xth::at(1300, [&] {
    initial_shown = text_of(item(1));
    retype(item(1), "10");
    retype(item(3), "0.5");
  });
  xth::at(1900, [] { press("Accept"); });
  xth::at(2400, [] { press("Accept"); });
  xth::at(2900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&a.p), 1);
  EXPECT_EQ(remesh_title, "CRACK SURFACE REMESHING OPTIONS");
  // The page starts from the first of the three counts, 8, and the accepted table holds the single
  // new count 10.
  EXPECT_EQ(initial_shown, "8");
  EXPECT_EQ(a.p.num_elem_opt, 2);
  EXPECT_EQ(a.elems(), std::vector<int>{10});
  EXPECT_FLOAT_EQ(a.p.elem_slope, 0.5f);

  // "default" opens nothing and keeps the first count alone.
  Prop b({0.5f}, {6, 7, 9});
  std::string after_default;
  xth::at(300, [] { press("Remeshing"); });
  // Without a further page two Accepts are enough, and the title read next must still be that of
  // the remeshing page. Of 6, 7 and 9 the 6 remains.
  xth::at(800, [] { tick(2, 0); });
  xth::at(1300, [&] {
    after_default = title();
    press("Accept");
  });
  xth::at(1800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&b.p), 1);
  EXPECT_EQ(after_default, "CRACK SURFACE REMESHING OPTIONS");
  EXPECT_EQ(b.p.num_elem_opt, 0);
  EXPECT_EQ(b.elems(), std::vector<int>{6});
}

TEST_F(DgbAutoprop, UserExtensionTableKeepsTheFilledRows)
{
  Prop a({0.5f, 0.25f}, {8});
  std::string shown, column;
  xth::at(300, [] { press("Propagation"); });
  xth::at(800, [] { tick(5, 2); });
  xth::at(1300, [&] {
    Widget sheet = item(0);
    // Row 2 holds the second extension, 0.25, shown with six decimals.
    shown = VyxSpreadSheetGetText(sheet, 2, 1);
    column = VyxSpreadSheetGetColLabel(sheet, 1);
    VyxSpreadSheetSetText(sheet, 1, 1, "0.1");
    // A gap between two filled rows: the result must close up to 0.1 and 0.2.
    VyxSpreadSheetSetText(sheet, 2, 1, "");
    VyxSpreadSheetSetText(sheet, 3, 1, "0.2");
    shoot("dgb_autoprop_user_table");
  });
  xth::at(1800, [] { press("Accept"); });
  xth::at(2300, [] {
    shoot("dgb_autoprop_propagation");
    press("Accept");
  });
  xth::at(2800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&a.p), 1);
  EXPECT_EQ(shown, "0.250000");
  EXPECT_EQ(column, "maximum extension");
  EXPECT_EQ(a.p.max_ext_opt, 2);
  EXPECT_EQ(a.ext(), (std::vector<float>{0.1f, 0.2f}));

  // An emptied table keeps the first value rather than none.
  xth::at(300, [] { press("Propagation"); });
  xth::at(800, [] { tick(5, 2); });
  xth::at(1300, [] {
    // Both values left by the first run are cleared, so the table has no filled row. The expected
    // 0.1 is the first value of that run, not the 0.5 the record started with.
    VyxSpreadSheetSetText(item(0), 1, 1, "");
    VyxSpreadSheetSetText(item(0), 2, 1, "");
  });
  xth::at(1800, [] { press("Accept"); });
  xth::at(2300, [] { press("Accept"); });
  xth::at(2800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingAutoProp(&a.p), 1);
  EXPECT_EQ(a.ext(), std::vector<float>{0.1f});
}

} // namespace
