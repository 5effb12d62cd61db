// Labelled collector buttons, the Finish, Select All and UnSelect buttons and the continuation
// buttons, each a one-entry menu of the layout manager.
#include "Ugn/ugn_choosers.h"

#include <X11/StringDefs.h>

#include <cstdlib>
#include <initializer_list>

#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/rem.h"

namespace {

/// A menu of one entry placed by (x, y) as the edge distances of the layout manager.
Widget
one_button(const char *name, char **strings, int x, int y)
{
  // The sign picks the edge and the absolute value is the distance: (-354, -100) gives RemRight
  // with 354 and RemBottom with 100. Zero counts from the left or top. The reference side on the
  // button is its left and top in each case.
  return XtVaCreateManagedWidget(name, vyxMenuWidgetClass, toplevel, "vyxMenuStrings", strings,
                                 "appHorizRef", int(x < 0 ? RemRight : RemLeft), "appHorizSide",
                                 int(RemLeft), "appHorizDist", std::abs(x), "appVertRef",
                                 int(y < 0 ? RemBottom : RemTop), "appVertSide", int(RemTop),
                                 "appVertDist", std::abs(y), nullptr);
}

void
button_pressed(Widget, XtPointer client, XtPointer)
{
  auto *b = static_cast<ButtonStuff *>(client);
  // A button without a function is allowed and does nothing when pressed.
  if (b->call_back)
    b->call_back(b->call_data);
}

/// The handle of a fixed button: its menu, the function and its data.
struct FixedButton {
  Widget menu;
  void (*func)(void *);
  void *client_data;
  // The label and an ending null, kept in the handle so that the array lives as long as the handle
  // does.
  char *strings[2];
};

void
fixed_pressed(Widget, XtPointer client, XtPointer)
{
  auto *b = static_cast<FixedButton *>(client);
  // The handle is not touched after the call, because func may itself cancel the button and so
  // free b.
  if (b->func)
    b->func(b->client_data);
}

void
setup_fixed(const char *name,
            const char *label,
            int from_bottom,
            void (*func)(void *),
            void *client_data,
            void **data)
{
  // The memory must come back zeroed: strings[1] is never set here and has to be the null that
  // ends the menu's strings, and menu must be null if no widget is made.
  auto *b = static_cast<FixedButton *>(utl_calloc(1, sizeof(FixedButton)));
  b->func = func;
  b->client_data = client_data;
  b->strings[0] = const_cast<char *>(label);
  *data = b;
  // Without a toplevel the handle exists but has no widget. It is already stored in *data, so the
  // cancel function can still free it.
  if (!toplevel)
    return;
  // All fixed buttons share the column 354 from the right edge and differ only in the distance
  // from the bottom.
  b->menu = one_button(name, b->strings, -354, -from_bottom);
  XtAddCallback(b->menu, XtNcallback, fixed_pressed, b);
}

void
cancel_fixed(void **data)
{
  auto *b = static_cast<FixedButton *>(*data);
  if (!b)
    return;
  // The menu goes before the handle, which is both its callback data and the home of its strings.
  if (b->menu)
    XtDestroyWidget(b->menu);
  utl_free(b);
  *data = nullptr;
}

// One handle for three buttons. Each has its own callback, which is how contin_pressed learns the
// step: 1, 0 or -1.
struct ContinStuff {
  Widget step, contin, stop;
  void (*func)(void *, int *);
  void *client_data;
};

void
contin_pressed(ContinStuff *c, int step)
{
  // step is passed by address and lives only during the call, so func must copy the value if it
  // needs it later.
  if (c->func)
    c->func(c->client_data, &step);
}
void
StepCallback(Widget, XtPointer client, XtPointer)
{
  contin_pressed(static_cast<ContinStuff *>(client), 1);
}
void
ContinCallback(Widget, XtPointer client, XtPointer)
{
  contin_pressed(static_cast<ContinStuff *>(client), 0);
}
void
StopCallback(Widget, XtPointer client, XtPointer)
{
  contin_pressed(static_cast<ContinStuff *>(client), -1);
}

} // namespace

void
SetupButton(
    int Nx, int Ny, char *label, void (*call_back)(void *), void **button_data, void *call_data)
{
  auto *b = static_cast<ButtonStuff *>(utl_calloc(1, sizeof(ButtonStuff)));
  b->Nx = Nx;
  b->Ny = Ny;
  b->call_back = call_back;
  b->call_data = call_data;
  // The label is stored as a pointer, not copied, so the caller's text has to outlive the button.
  b->strings[0] = label;
  *button_data = b;
  if (!toplevel)
    return;
  // Nx and Ny may have either sign here, unlike the fixed buttons, which are tied to the right and
  // bottom edges.
  b->box = one_button("Button", b->strings, Nx, Ny);
  XtAddCallback(b->box, XtNcallback, button_pressed, b);
}

void
CancelButton(void **button_data)
{
  auto *b = static_cast<ButtonStuff *>(*button_data);
  // An empty handle is accepted, and the handle is cleared after freeing, so a second cancel does
  // nothing.
  if (!b)
    return;
  if (b->box)
    XtDestroyWidget(b->box);
  utl_free(b);
  *button_data = nullptr;
}

void
SetupFinish(void (*finish_func)(void *), void *client_data, void **finish_data)
{
  setup_fixed("commandFinish", "   Finish   ", 100, finish_func, client_data, finish_data);
}
void
CancelFinish(void **finish_data)
{
  cancel_fixed(finish_data);
}
void
SetupSelectAll(void (*selectall_func)(void *), void *client_data, void **selectall_data)
{
  setup_fixed("commandSelectAll", "Select All", 46, selectall_func, client_data, selectall_data);
}
void
CancelSelectAll(void **selectall_data)
{
  cancel_fixed(selectall_data);
}
void
SetupUnSelect(void (*unselect_func)(void *), void *client_data, void **unselect_data)
{
  setup_fixed("commandUnSelect", " UnSelect", 73, unselect_func, client_data, unselect_data);
}
void
CancelUnSelect(void **unselect_data)
{
  cancel_fixed(unselect_data);
}

void
SetupContin(void (*contin_func)(void *, int *), void *client_data, void **contin_data)
{
  auto *c = static_cast<ContinStuff *>(utl_calloc(1, sizeof(ContinStuff)));
  c->func = contin_func;
  c->client_data = client_data;
  *contin_data = c;
  if (!toplevel)
    return;
  // Static, so the labels outlast this call; the three texts are the same for each handle and can
  // be shared.
  static char step[] = "Step", cont[] = "Continue", stop[] = "Stop";
  static char *step_s[] = {step, nullptr}, *cont_s[] = {cont, nullptr}, *stop_s[] = {stop, nullptr};
  // -350 counts from the right edge, while the positive 420, 450 and 480 count from the top, 30
  // apart.
  c->step = one_button("commandStep", step_s, -350, 420);
  c->contin = one_button("commandContin", cont_s, -350, 450);
  c->stop = one_button("commandStop", stop_s, -350, 480);
  XtAddCallback(c->step, XtNcallback, StepCallback, c);
  XtAddCallback(c->contin, XtNcallback, ContinCallback, c);
  XtAddCallback(c->stop, XtNcallback, StopCallback, c);
}

void
CancelContin(void **contin_data)
{
  auto *c = static_cast<ContinStuff *>(*contin_data);
  if (!c)
    return;
  // The widgets are null when the handle was set up without a toplevel, hence the test for each.
  for (Widget w : {c->step, c->contin, c->stop})
    if (w)
      XtDestroyWidget(w);
  utl_free(c);
  *contin_data = nullptr;
}
