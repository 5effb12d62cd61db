/*
 * Drives the data table and the spring properties dialog with simulated user input. A blocking
 * call returns once its dialog is closed, so the steps are queued with xth::at beforehand and run
 * while the call waits; their delays set the order. Each test then checks the return value and the
 * caller's record, which carries over from one call to the next.
 */
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstring>
#include <string>

#include "Dgb/dgb_spring.h"
#include "Dgb/test/dgb_attr_fixture.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbSpring = DialogTest;

TEST_F(DgbSpring, DataTableTakesTheCompleteRowsClosedUp)
{
  char name[] = "curve";
  dgbSpdSheet s = {};
  s.name = name;
  std::string first;
  int rows = 0;
  xth::at(300, [&] {
    Widget sheet = item(3);
    const char *t = VyxSpreadSheetGetText(sheet, 1, 1);
    first = t ? t : "";
    int cols = 0;
    VyxSpreadSheetGetSize(sheet, &rows, &cols);
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingSpdSheet(&s), 1);
  EXPECT_EQ(first, "");
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(s.num_vals, 0);

  s.num_vals = 2;
  s.stress[0] = 100, s.strain[0] = 0.001f;
  s.stress[1] = 200, s.strain[1] = 0.002f;
  xth::at(300, [&] {
    Widget sheet = item(3);
    first = VyxSpreadSheetGetText(sheet, 2, 1);
    // Rows 1 and 2 come from the record, row 3 stays blank and row 5 gets no strain, so row 4 is
    // the one addition and lands at index 2.
    VyxSpreadSheetSetText(sheet, 4, 1, "400");
    VyxSpreadSheetSetText(sheet, 4, 2, "0.004");
    VyxSpreadSheetSetText(sheet, 5, 1, "500"); // half a row
    retype(item(2), "steel curve");
  });
  xth::at(900, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingSpdSheet(&s), 1);
  xth::pump();
  EXPECT_EQ(first, "200.000000");
  ASSERT_EQ(s.num_vals, 3);
  EXPECT_FLOAT_EQ(s.stress[1], 200.0f);
  EXPECT_FLOAT_EQ(s.stress[2], 400.0f);
  EXPECT_FLOAT_EQ(s.strain[2], 0.004f);
  EXPECT_STREQ(s.name, "steel curve") << "kept past the destroyed dialog";

  const dgbSpdSheet s0 = s;
  xth::at(300, [] {
    VyxSpreadSheetSetText(item(3), 6, 1, "1");
    VyxSpreadSheetSetText(item(3), 6, 2, "2");
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingSpdSheet(&s), 0);
  // A byte comparison also covers the name pointer and the unused array entries, so Cancel has to
  // leave the whole struct as it was.
  EXPECT_EQ(std::memcmp(&s, &s0, sizeof s), 0);
}

TEST_F(DgbSpring, ChoosingATypeOpensItsDialogAtOnce)
{
  char name[] = "rivet";
  char t[] = "unknown";
  dgbSpring sp = {name, 0, 0.0f, {0, 0, 0, 0, 0, 0}, {t, t, t, t, t, t}};
  std::string title, scale_shown;
  xth::at(300, [] {
    shoot("dgb_spring");
    tick(3, 1);
  });
  xth::at(800, [&] {
    title = XtName(item(0));
    shoot("dgb_generalized_spring");
    retype(item(2), "table7");
    tick(6, 3);
  });
  // This Accept closes the sub-dialog on top; the later Cancel then reaches the spring dialog
  // beneath it.
  xth::at(1500, [] { press("Accept"); });
  xth::at(1800, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingSpring(&sp), 0);
  EXPECT_EQ(title, "GENERALIZED SPRING PROPERTIES");
  EXPECT_EQ(sp.spring_type[1], 3) << "the sub-dialog's Accept writes at once";
  EXPECT_STREQ(sp.table_name[0], "table7");
  EXPECT_EQ(sp.elem_type, 0) << "the spring dialog was cancelled";

  // A rigid link of scale 0 shows 0, not the default.
  xth::at(300, [] { tick(3, 0); });
  xth::at(800, [&] {
    scale_shown = text_of(item(2));
    retype(item(2), "250");
  });
  xth::at(1300, [] { press("Accept"); });
  xth::at(1600, [] {
    retype(item(2), "link 7");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingSpring(&sp), 1);
  EXPECT_EQ(scale_shown, "0");
  EXPECT_FLOAT_EQ(sp.rg_scale, 250.0f);
  EXPECT_EQ(sp.elem_type, 0);
  EXPECT_STREQ(sp.name, "link 7");
}

} // namespace
