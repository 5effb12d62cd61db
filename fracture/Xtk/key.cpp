// Numeric keypad on the cell-grid form.
#include <X11/IntrinsicP.h>

#include <X11/StringDefs.h>
#include <X11/keysym.h>

#include <cstdint>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/form_int.h"
#include "Xtk/key.h"

namespace {

struct VyxKeyPart {
  XtCallbackList callbacks;
};

struct VyxKeyRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  VyxFormPart form;
  VyxKeyPart key;
};

struct KeyRow {
  const char *label;
  int row, col;
  char code;
};

constexpr KeyRow keys[] = {
    {"CLR", 2, 1, 'C'}, {" 7 ", 2, 2, '7'}, {" 8 ", 2, 3, '8'}, {" 9 ", 2, 4, '9'},
    {" E ", 3, 1, 'E'}, {" 4 ", 3, 2, '4'}, {" 5 ", 3, 3, '5'}, {" 6 ", 3, 4, '6'},
    {"<--", 4, 1, '<'}, {" 1 ", 4, 2, '1'}, {" 2 ", 4, 3, '2'}, {" 3 ", 4, 4, '3'},
    {" - ", 5, 1, '-'}, {" 0 ", 5, 2, '0'}, {" . ", 5, 3, '.'}, {"ENT", 5, 4, 'X'},
};

XtResource resources[] = {
    {(char *)"vyxSpace", (char *)"VyxSpace", XtRInt, sizeof(int), XtOffsetOf(VyxKeyRec, form.space),
     XtRImmediate, (XtPointer)1},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxKeyRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList),
     XtOffsetOf(VyxKeyRec, key.callbacks), XtRCallback, nullptr},
};

float reported_value;

Widget
display_of(Widget key)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(key);
  return c->composite.num_children > 0 ? c->composite.children[0] : nullptr;
}

void
report(Widget key)
{
  Widget d = display_of(key);
  if (!d || XtHasCallbacks(key, XtNcallback) != XtCallbackHasSome)
    return;
  float v = 0.0f;
  VyxFloatFieldGetValue(d, &v);
  reported_value = v;
  XtCallCallbacks(key, XtNcallback, &reported_value);
}

void
apply(Widget key, int code)
{
  Widget d = display_of(key);
  if (!d)
    return;
  switch (code) {
  case '<':
    VyxFloatFieldDeleteChar(d);
    break;
  case 'C':
    VyxFieldSetText(d, "");
    break;
  case 'X':
    report(key);
    break;
  default:
    VyxFloatFieldInsertChar(d, code);
  }
}

extern "C" {

static void
key_pressed(Widget b, XtPointer client, XtPointer)
{
  apply(XtParent(b), int(reinterpret_cast<intptr_t>(client)));
}

static void
act_insert_char(Widget w, XEvent *event, String *, Cardinal *)
{
  if (event->type != KeyPress)
    return;
  char buf[4];
  KeySym sym = NoSymbol;
  XLookupString(&event->xkey, buf, 3, &sym, nullptr);
  int code = 0;
  if (sym == XK_minus || sym == XK_KP_Subtract)
    code = '-';
  else if (sym == XK_period || sym == XK_KP_Decimal)
    code = '.';
  else if (sym >= XK_0 && sym <= XK_9)
    code = '0' + int(sym - XK_0);
  else if (sym >= XK_KP_0 && sym <= XK_KP_9)
    code = '0' + int(sym - XK_KP_0);
  else if (sym == XK_E || sym == XK_e)
    code = 'E';
  else if (sym == XK_BackSpace || sym == XK_Delete)
    code = '<';
  else if (sym == XK_Return || sym == XK_KP_Enter)
    code = 'X';
  else if (sym == XK_Shift_L || sym == XK_Shift_R)
    return;
  if (!code) {
    XBell(XtDisplay(w), 0);
    return;
  }
  apply(w, code);
}

static void
key_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  XtVaCreateManagedWidget("", vyxFloatFieldWidgetClass, nw, "vyxJustify", 2, "vyxFormX", 1,
                          "vyxFormY", 1, "vyxFormWidth", 4, "vyxFormHeight", 1, nullptr);
  for (const KeyRow &k : keys) {
    Widget b =
        XtVaCreateManagedWidget(k.label, vyxButtonWidgetClass, nw, "vyxFormX", k.col, "vyxFormY",
                                k.row, "vyxFormWidth", 1, "vyxFormHeight", 1, nullptr);
    XtAddCallback(b, XtNcallback, key_pressed, reinterpret_cast<XtPointer>(intptr_t(k.code)));
  }
}

static void
key_destroy(Widget w)
{
  XtRemoveAllCallbacks(w, XtNcallback);
}

static Boolean
key_set_values(Widget, Widget, Widget, ArgList, Cardinal *)
{
  return False;
}

static Boolean
key_accept_focus(Widget w, Time *)
{
  if (!XtIsRealized(w))
    return False;
  XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToParent, CurrentTime);
  return True;
}

} // extern "C"

XtActionsRec actions[] = {{(char *)"insertChar", act_insert_char}};
char translations[] = "<Key>: insertChar()";

VyxFormClassRec key_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxFormClassRec),
        /* class_name */ (char *)"VyxKey",
        /* widget_size */ sizeof(VyxKeyRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ key_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ key_destroy,
        /* resize */ XtInheritResize,
        /* expose */ nullptr,
        /* set_values */ key_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ key_accept_focus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ XtInheritGeometryManager,
        /* change_managed */ XtInheritChangeManaged,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {
        /* subresources */ nullptr,
        /* subresource_count */ 0,
        /* constraint_size */ sizeof(VyxFormConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ nullptr,
        /* extension */ nullptr,
    },
    {0},
};

} // namespace

WidgetClass vyxKeyWidgetClass = reinterpret_cast<WidgetClass>(&key_class);

void
VyxKeyClear(Widget key)
{
  if (!key || !XtIsSubclass(key, vyxKeyWidgetClass))
    return;
  Widget d = display_of(key);
  if (d)
    VyxFieldSetText(d, "");
}
