// The interrupt menu of a running command (Rubout, Quit, Help) and the realisation of menu
// records as menu widgets with their pick callback.
#include <X11/StringDefs.h>

#include "Ugn/ugn_hooks.h"
#include "Utl/utl_mm.h"
#include "Xtk/rem.h"

// The interpreter's availability bytes go to the menu widget as its selectable table.
static_assert(sizeof(Boolean) == sizeof(char), "availability is one byte an option");

void
SetupIntrpts(UikIntrptFunc rubout_func,
             UikIntrptFunc quit_func,
             UikIntrptFunc help_func,
             void *client_data,
             void **intrpt_data)
{
  static const char *strings[] = {"Rubout", "Quit", "Help", nullptr};
  auto *rec = static_cast<IntrptStuff *>(utl_calloc(1, sizeof(IntrptStuff)));
  rec->rubout_func = rubout_func;
  rec->quit_func = quit_func;
  rec->help_func = help_func;
  rec->client_data = client_data;
  *intrpt_data = rec;
  if (!toplevel)
    return;
  rec->intrpt_menu = XtVaCreateManagedWidget(
      "commandInterupt", vyxMenuWidgetClass, toplevel, "vyxMenuStrings", strings, "appHorizRef",
      RemRight, "appHorizSide", RemLeft, "appHorizDist", 424, "appVertRef", RemBottom,
      "appVertSide", RemTop, "appVertDist", 100, nullptr);
  XtAddCallback(rec->intrpt_menu, XtNcallback, IntrptCallback, rec);
}

void
CancelIntrpts(void **intrpt_data)
{
  auto *rec = static_cast<IntrptStuff *>(*intrpt_data);
  if (!rec)
    return;
  if (rec->intrpt_menu)
    XtDestroyWidget(rec->intrpt_menu);
  utl_free(rec);
  *intrpt_data = nullptr;
}

void
IntrptCallback(Widget, XtPointer client_data, XtPointer call_data)
{
  // The record may go inside the function called (Quit cancels the menu): read it first.
  auto *rec = static_cast<IntrptStuff *>(client_data);
  auto *d = static_cast<XtVyxMenuData *>(call_data);
  void *data = rec->client_data;
  UikIntrptFunc f = nullptr;
  switch (d->men_but) {
  case 0:
    f = rec->rubout_func;
    break;
  case 1:
    f = rec->quit_func;
    break;
  case 2:
    f = rec->help_func;
    break;
  default:
    break;
  }
  if (f)
    f(data);
}

void
MenuRealize(char **strings,
            char *avail,
            void **realize_data,
            UikClsterActionProc action,
            void *data,
            unsigned sub_opt_flag,
            char ***sub_opt_list,
            int build)
{
  if (!build) {
    auto *rec = static_cast<MenuRealizeRec *>(*realize_data);
    if (rec && rec->menu)
      XtVaSetValues(rec->menu, "vyxMenuSelectable", avail, nullptr);
    return;
  }
  auto *rec = static_cast<MenuRealizeRec *>(utl_calloc(1, sizeof(MenuRealizeRec)));
  rec->action = action;
  rec->data = data;
  *realize_data = rec;
  if (!toplevel)
    return;
  Arg a[5];
  Cardinal n = 0;
  XtSetArg(a[n], "type", RemTypePack);
  ++n;
  XtSetArg(a[n], "vyxMenuStrings", strings);
  ++n;
  XtSetArg(a[n], "vyxMenuSelectable", avail);
  ++n;
  if (sub_opt_flag == 1) {
    XtSetArg(a[n], "vyxMenuButPopups", sub_opt_list);
    ++n;
  }
  rec->menu = XtCreateManagedWidget("menu", vyxMenuWidgetClass, toplevel, a, n);
  XtAddCallback(rec->menu, XtNcallback, MenuClsterCallback, rec);
}

void
MenuDestroy(void **realize_data)
{
  auto *rec = static_cast<MenuRealizeRec *>(*realize_data);
  if (!rec)
    return;
  if (rec->menu)
    XtDestroyWidget(rec->menu);
  utl_free(rec);
  *realize_data = nullptr;
}

void
MenuClsterCallback(Widget, XtPointer client_data, XtPointer call_data)
{
  auto *rec = static_cast<MenuRealizeRec *>(client_data);
  auto *d = static_cast<XtVyxMenuData *>(call_data);
  if (rec->action)
    rec->action(unsigned(int(d->men_but)), rec->data, unsigned(int(d->pop_but)));
}

// Whoever shows menus takes the message hooks of this layer with them (the marker pulls their
// file in): a program that also links the headless hooks of the host layer fails to link with
// two definitions of each, instead of running with the wrong pair.
extern const int ugn_message_hooks_linked;
[[maybe_unused]] __attribute__((used)) static const int *const message_hooks_of_this_layer =
    &ugn_message_hooks_linked;
