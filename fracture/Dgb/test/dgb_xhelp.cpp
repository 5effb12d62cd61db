/*
 * Small helpers that reach the sheet or message box on display by item number or widget name,
 * looked up afresh on each call, so they work only while it is shown.
 */
#include <gtest/gtest.h>

#include "Dgb/test/dgb_drive.h"
#include "Dgb/test/dgb_xhelp.h"

#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

namespace dgbx {

Widget
sheet()
{
  return dgbt::item(1);
}

void
fill_row(int row, std::vector<const char *> texts)
{
  for (size_t c = 0; c < texts.size(); c++)
    VyxSpreadSheetSetText(sheet(), row, int(c) + 1, texts[c]);
}

std::string
cell(int row, int col)
{
  const char *t = VyxSpreadSheetGetText(sheet(), row, col);
  return t ? t : "";
}

std::string
label(int col)
{
  const char *t = VyxSpreadSheetGetColLabel(sheet(), col);
  return t ? t : "";
}

void
acknowledge(std::vector<std::string> *text)
{
  Widget box = XtNameToWidget(toplevel, "acknowledge");
  // On failure this leaves the helper only; the calling step carries on.
  ASSERT_NE(box, nullptr) << "no message is shown";
  if (text)
    *text = xth::get_strings(box, "vyxText");
  xth::click(xth::nth_child(box, 0), 4, 4);
}

} // namespace dgbx
