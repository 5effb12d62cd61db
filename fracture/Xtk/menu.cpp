// Menus: one command button per string, in a column or a row under an optional title button.
#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <vector>

#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/xtk_int.h"

namespace {

struct MenuPart {
  XtCallbackList callback;
  XtCallbackList before_popup_clbk;
  char **strings;
  Boolean *selectable;
  Boolean *has_popup_chks;
  char ***but_popups;
  char *title;
  Boolean horizontal;
  Boolean faceted;
  XtTranslations aux_trans;
  int count;
  Widget *w_cache;
  Widget title_widget;
};

struct MenuRec {
  CorePart core;
  CompositePart composite;
  MenuPart menu;
};

struct MenuClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
};

MenuRec *
mw(Widget w)
{
  return reinterpret_cast<MenuRec *>(w);
}

char default_string[] = "Default Menu";
char *default_strings[] = {default_string, nullptr};

#define MENU(field) XtOffsetOf(MenuRec, menu.field)

XtResource resources[] = {
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), MENU(callback), XtRCallback,
     nullptr},
    {(char *)"vyxMenuBeforePopup", (char *)"VyxMenuBeforePopup", XtRCallback,
     sizeof(XtCallbackList), MENU(before_popup_clbk), XtRCallback, nullptr},
    {(char *)"vyxMenuStrings", (char *)"VyxMenuStrings", XtRPointer, sizeof(char **), MENU(strings),
     XtRImmediate, (XtPointer)default_strings},
    {(char *)"vyxMenuSelectable", (char *)"VyxMenuSelectable", XtRPointer, sizeof(Boolean *),
     MENU(selectable), XtRImmediate, nullptr},
    {(char *)"vyxMenuButPopups", (char *)"VyxMenuButPopups", XtRPointer, sizeof(char ***),
     MENU(but_popups), XtRImmediate, nullptr},
    {(char *)"vyxMenuButPopChks", (char *)"VyxMenuButPopChks", XtRPointer, sizeof(Boolean *),
     MENU(has_popup_chks), XtRImmediate, nullptr},
    {(char *)"vyxTitleString", (char *)"VyxTitleString", XtRPointer, sizeof(char *), MENU(title),
     XtRImmediate, nullptr},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(MenuRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"vyxMenuHorizLayout", (char *)"VyxMenuHorizLayout", XtRBoolean, sizeof(Boolean),
     MENU(horizontal), XtRImmediate, (XtPointer)False},
    {(char *)"vyxMenuFaceted", (char *)"VyxMenuFaceted", XtRBoolean, sizeof(Boolean), MENU(faceted),
     XtRImmediate, (XtPointer)True},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(MenuRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxTranslations", (char *)"VyxTranslations", XtRPointer, sizeof(XtTranslations),
     MENU(aux_trans), XtRImmediate, nullptr},
};

XtVyxMenuData menu_data;

extern "C" {

static void
button_pressed(Widget w, XtPointer client, XtPointer call)
{
  Widget menu = XtParent(w);
  if (!mw(menu)->menu.callback)
    return;
  menu_data.men_but = static_cast<short>(reinterpret_cast<long>(client));
  menu_data.pop_but = static_cast<short>(reinterpret_cast<long>(call));
  XtCallCallbackList(menu, mw(menu)->menu.callback, &menu_data);
}

static void
before_popup(Widget w, XtPointer client, XtPointer)
{
  Widget menu = XtParent(w);
  if (!mw(menu)->menu.before_popup_clbk)
    return;
  menu_data.men_but = static_cast<short>(reinterpret_cast<long>(client));
  menu_data.pop_but = 0;
  XtCallCallbackList(menu, mw(menu)->menu.before_popup_clbk, &menu_data);
}

} // extern "C"

int
count_strings(char **s)
{
  int n = 0;
  while (s && s[n])
    ++n;
  return n;
}

void
layout(Widget menu)
{
  MenuPart &m = mw(menu)->menu;
  std::vector<Widget> order;
  if (m.title_widget)
    order.push_back(m.title_widget);
  for (int i = 0; i < m.count; ++i)
    order.push_back(m.w_cache[i]);
  int extent_w = 0, extent_h = 0;
  if (!m.horizontal) {
    int common = 0;
    for (Widget c : order)
      common = std::max(common, int(c->core.width));
    int y = 0;
    for (Widget c : order) {
      XtConfigureWidget(c, 0, Position(y), Dimension(std::max(common, 1)), c->core.height,
                        c->core.border_width);
      y += c->core.height + 2 * c->core.border_width;
    }
    extent_w = common;
    extent_h = y;
  } else {
    int common = 0;
    for (Widget c : order)
      common = std::max(common, int(c->core.height));
    int gap = m.faceted ? 0 : 5, x = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      Widget c = order[k];
      if (k > 0)
        x += gap;
      XtConfigureWidget(c, Position(x), 0, c->core.width, Dimension(std::max(common, 1)),
                        c->core.border_width);
      x += c->core.width + 2 * c->core.border_width;
    }
    extent_w = x;
    extent_h = common;
  }
  menu->core.width = Dimension(std::max(extent_w, 1));
  menu->core.height = Dimension(std::max(extent_h, 1));
}

void
build(Widget menu, bool with_title)
{
  MenuPart &m = mw(menu)->menu;
  m.count = count_strings(m.strings);
  if (m.count == 0) {
    m.strings = default_strings;
    m.count = 1;
  }
  if (with_title && m.title) {
    Arg a[2];
    Cardinal n = 0;
    XtSetArg(a[n], "vyxLabel", m.title);
    ++n;
    if (!m.faceted) {
      XtSetArg(a[n], "vyxFacetWidth", 0);
      ++n;
    }
    m.title_widget = XtCreateWidget(m.title, vyxCommandWidgetClass, menu, a, n);
  }
  m.w_cache = static_cast<Widget *>(utl_calloc(size_t(m.count), sizeof(Widget)));
  for (int i = 0; i < m.count; ++i) {
    Arg a[4];
    Cardinal n = 0;
    if (!m.faceted) {
      XtSetArg(a[n], "vyxFacetWidth", 0);
      ++n;
    }
    if (m.but_popups && m.but_popups[i]) {
      XtSetArg(a[n], "vyxPopupList", m.but_popups[i]);
      ++n;
      if (m.has_popup_chks && m.has_popup_chks[i] == 1) {
        XtSetArg(a[n], "vyxPopupChks", True);
        ++n;
      }
    }
    if (m.selectable && m.selectable[i] != 1) {
      XtSetArg(a[n], XtNsensitive, False);
      ++n;
    }
    Widget b = XtCreateWidget(m.strings[i], vyxCommandWidgetClass, menu, a, n);
    XtAddCallback(b, XtNcallback, button_pressed, reinterpret_cast<XtPointer>(long(i)));
    if (m.but_popups)
      XtAddCallback(b, "vyxBeforeList", before_popup, reinterpret_cast<XtPointer>(long(i)));
    m.w_cache[i] = b;
  }
  layout(menu);
  if (m.title_widget && with_title)
    XtManageChild(m.title_widget);
  XtManageChildren(m.w_cache, Cardinal(m.count));
  m.selectable = nullptr;
}

void
augment_children(Widget menu, XtTranslations t)
{
  CompositePart &cp = mw(menu)->composite;
  for (Cardinal i = 0; i < cp.num_children; ++i)
    XtAugmentTranslations(cp.children[i], t);
}

extern "C" {

static void
menu_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  MenuPart &m = mw(nw)->menu;
  m.title_widget = nullptr;
  m.w_cache = nullptr;
  build(nw, true);
  if (m.aux_trans)
    augment_children(nw, m.aux_trans);
}

static void
menu_destroy(Widget w)
{
  MenuPart &m = mw(w)->menu;
  utl_free(m.w_cache);
  m.w_cache = nullptr;
  m.count = 0;
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (char *)"vyxMenuBeforePopup");
}

static XtGeometryResult
menu_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static Boolean
menu_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  MenuPart &o = mw(cur)->menu;
  MenuPart &m = mw(nw)->menu;
  if (m.aux_trans != o.aux_trans && m.aux_trans)
    augment_children(nw, m.aux_trans);
  if (m.strings == o.strings) {
    if (!m.selectable)
      return False;
    for (int i = 0; i < m.count; ++i)
      XtSetSensitive(m.w_cache[i], m.selectable[i] == 1 ? True : False);
    m.selectable = nullptr;
    return True;
  }
  // New strings: new buttons. The title button stays and takes a changed title.
  XtUnmanageChildren(o.w_cache, Cardinal(o.count));
  for (int i = 0; i < o.count; ++i)
    XtDestroyWidget(o.w_cache[i]);
  utl_free(o.w_cache);
  m.w_cache = nullptr;
  if (m.title_widget && m.title != o.title && m.title)
    XtVaSetValues(m.title_widget, "vyxLabel", m.title, nullptr);
  Dimension w = nw->core.width, h = nw->core.height;
  build(nw, m.title_widget == nullptr);
  if (m.aux_trans)
    for (int i = 0; i < m.count; ++i)
      XtAugmentTranslations(m.w_cache[i], m.aux_trans);
  Dimension want_w = nw->core.width, want_h = nw->core.height;
  nw->core.width = w;
  nw->core.height = h;
  xtk_request_size(cur, nw, want_w, want_h);
  return True;
}

} // extern "C"

MenuClassRec menu_class = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxMenu",
        /* widget_size */ sizeof(MenuRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ menu_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ menu_destroy,
        /* resize */ nullptr,
        /* expose */ nullptr,
        /* set_values */ menu_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ menu_geometry_manager,
        /* change_managed */ nullptr,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
};

Widget
button_of(Widget menu, int i)
{
  if (!menu || !XtIsSubclass(menu, vyxMenuWidgetClass))
    return nullptr;
  MenuPart &m = mw(menu)->menu;
  if (i < 0 || i >= m.count || !m.w_cache)
    return nullptr;
  return m.w_cache[i];
}

} // namespace

WidgetClass vyxMenuWidgetClass = reinterpret_cast<WidgetClass>(&menu_class);

int
XtVyxMenuSetPopupChk(Widget menu, int men_item, int pop_item, int on_off)
{
  Widget b = button_of(menu, men_item);
  return b ? XtVyxCommandSetPopupChk(b, pop_item, on_off) : 0;
}

int
XtVyxMenuGetPopupChk(Widget menu, int men_item, int pop_item)
{
  Widget b = button_of(menu, men_item);
  return b ? XtVyxCommandGetPopupChk(b, pop_item) : 0;
}

void
XtVyxMenuGetButtonGeometry(Widget menu, int but, int *x, int *y, int *height, int *width)
{
  Widget b = button_of(menu, but);
  if (!b)
    return;
  if (x)
    *x = b->core.x;
  if (y)
    *y = b->core.y;
  if (height)
    *height = b->core.height;
  if (width)
    *width = b->core.width;
}
