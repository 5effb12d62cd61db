// The keypad collector: set-up of the keypad in its frame, delivery of the entered value, and
// its removal on Rubout or Quit.
#include "Col/col_keypad.h"

#include <X11/StringDefs.h>

#include "Col/col_pick_int.h"
#include "Utl/utl_mm.h"
#include "Xtk/key.h"
#include "Xtk/label.h"
#include "Xtk/xtk_host.h"

namespace {

constexpr Position kFrameX = 250, kFrameY = 250;

/// The private record: the keypad while it is shown, and whom it delivers to.
struct KeypadData {
  Widget keypad;       ///< null once the value was delivered
  ColClosure *closure; ///< the interpreter's continuation
};

// The keypad goes with its frame, its parent.
void
remove_keypad(Widget keypad)
{
  XtRemoveAllCallbacks(keypad, XtNcallback);
  XtDestroyWidget(XtParent(keypad));
}

extern "C" void
value_entered(Widget keypad, XtPointer client, XtPointer call)
{
  auto *p = static_cast<KeypadData *>(client);
  auto *value = static_cast<float *>(utl_malloc(sizeof(float)));
  *value = call ? *static_cast<const float *>(call) : 0.0f;
  // Delivering may run the command, whose end releases the record: nothing of it is used after.
  ColClosure *closure = p->closure;
  p->keypad = nullptr;
  if (closure && closure->func)
    closure->func(reinterpret_cast<Argument>(value), closure->data);
  remove_keypad(keypad);
}

void
setup(ColContinFunc, ColClosure *closure, void **arg_data, Collector)
{
  *arg_data = nullptr;
  if (!toplevel) {
    collector_status = -1;
    return;
  }
  auto *p = static_cast<KeypadData *>(utl_calloc(1, sizeof(KeypadData)));
  p->closure = closure;
  Widget frame =
      XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, kFrameX, XtNy, kFrameY, nullptr);
  p->keypad = XtVaCreateManagedWidget("keypad", vyxKeyWidgetClass, frame, nullptr);
  *arg_data = p;
  XtAddCallback(p->keypad, XtNcallback, value_entered, p);
  XtManageChild(frame);
  VyxKeyClear(p->keypad);
  Time now = CurrentTime;
  XtCallAcceptFocus(p->keypad, &now);
}

char
disarm(Argument, void *arg_data)
{
  auto *p = static_cast<KeypadData *>(arg_data);
  if (p) {
    if (p->keypad)
      remove_keypad(p->keypad);
    utl_free(p);
  }
  return 0;
}

void
destroy(Argument argument, void *arg_data)
{
  if (auto *p = static_cast<KeypadData *>(arg_data)) {
    if (p->keypad)
      remove_keypad(p->keypad);
    utl_free(p);
  }
  if (argument)
    utl_free(reinterpret_cast<void *>(argument));
}

} // namespace

ColObj Keypad = {{Collectable},
                 colp::prompt,
                 colp::off_prompt,
                 "Enter a value on keypad",
                 nullptr,
                 nullptr,
                 nullptr,
                 nullptr,
                 setup,
                 nullptr,
                 nullptr,
                 0,
                 disarm,
                 destroy,
                 nullptr,
                 "Keypad Collector",
                 "The Keypad collector allows you to enter a numeric value on the simulated\n"
                 "keypad.  Press the '!' key to enter the value.\n"};
