// Driving the shown dialog of a test.
#include <gtest/gtest.h>

#include "Dgb/test/dgb_drive.h"

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>

#include <cstring>

#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/test/xtest_host.h"

namespace dgbt {

Widget
shown_dialog()
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
  for (Cardinal i = c->composite.num_children; i-- > 0;) {
    Widget f = c->composite.children[i];
    if (XtIsManaged(f) && XtIsSubclass(f, vyxFrameWidgetClass) && !f->core.being_destroyed)
      return xth::nth_child(f, 0);
  }
  ADD_FAILURE() << "no dialog is shown";
  return nullptr;
}

Widget
item(int i)
{
  return VyxDialogGetItemWidget(shown_dialog(), i);
}

Widget
button(const char *label)
{
  CompositeWidget d = reinterpret_cast<CompositeWidget>(shown_dialog());
  for (Cardinal i = 0; d && i < d->composite.num_children; ++i)
    if (std::strcmp(XtName(d->composite.children[i]), label) == 0)
      return d->composite.children[i];
  ADD_FAILURE() << "no button " << label;
  return nullptr;
}

std::string
text_of(Widget field)
{
  const char *t = field ? VyxFieldGetText(field) : nullptr;
  return t ? t : "";
}

std::string
label_of(Widget w)
{
  if (!w)
    return "";
  char *t = nullptr;
  XtVaGetValues(w, XtIsSubclass(w, vyxButtonWidgetClass) ? "vyxLabel" : "vyxText", &t, nullptr);
  return t ? t : XtName(w);
}

void
retype(Widget field, const char *text)
{
  xth::click(field, 3, 3);
  xth::click(field, 3, 3);
  xth::type(text);
}

void
tick(int i, int n)
{
  Widget t = xth::nth_child(item(i), Cardinal(n));
  xth::click(t, 5, t->core.height / 2);
}

void
press(const char *label)
{
  Widget b = button(label);
  if (b)
    xth::click(b, 5, 5);
}

void
shoot(const char *name)
{
  xth::screenshot(xth::capture(XtParent(shown_dialog())), name);
}

} // namespace dgbt
