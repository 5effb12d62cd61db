#include <gtest/gtest.h>

#include "Dgb/test/dgb_xhelp.h"

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>

#include "Xtk/dialog.h"
#include "Xtk/label.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

namespace dgbx {

Widget
top_dialog()
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
  Widget found = nullptr;
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget f = c->composite.children[i];
    if (XtIsManaged(f) && XtIsSubclass(f, vyxFrameWidgetClass) &&
        XtIsSubclass(xth::nth_child(f, 0), vyxDialogWidgetClass))
      found = xth::nth_child(f, 0);
  }
  if (!found)
    ADD_FAILURE() << "no dialog is shown";
  return found;
}

Widget
item(int i)
{
  return VyxDialogGetItemWidget(top_dialog(), i);
}

Widget
sheet()
{
  return item(1);
}

void
press(const char *button)
{
  Widget b = XtNameToWidget(top_dialog(), button);
  ASSERT_NE(b, nullptr) << button;
  xth::click(b, 5, 5);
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
  ASSERT_NE(box, nullptr) << "no message is shown";
  if (text)
    *text = xth::get_strings(box, "vyxText");
  xth::click(xth::nth_child(box, 0), 4, 4);
}

void
shoot(const char *name)
{
  xth::screenshot(xth::capture(XtParent(top_dialog())), name);
}

} // namespace dgbx
