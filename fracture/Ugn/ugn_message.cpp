// The message area at the lower left of the main window with its list of texts and colour,
// the error hook's acknowledgement box, and the help-mode switch and confirmation queue.
#include <X11/StringDefs.h>

#include <cstring>

#include "Ugn/ugn_hooks.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/label.h"
#include "Xtk/message.h"
#include "Xtk/rem.h"
#include "Xtk/scrollbox.h"

namespace {

struct MessageArea {
  Widget frame;
  Widget scroll;
  char **list; // null-terminated copies
  int used;
  int room; // entries the list has place for, its terminating null included
  const char *colour;
};
MessageArea area = {nullptr, nullptr, nullptr, 0, 0, "#007722"};

struct ConfirmQueue {
  struct Entry {
    void (*function)(void *);
    void *data;
  } * entries;
  int used;
  int room;
};
ConfirmQueue confirms = {nullptr, 0, 0};

char *
copy_text(const char *s)
{
  size_t n = std::strlen(s);
  auto *c = static_cast<char *>(utl_calloc(n + 1, 1));
  std::memcpy(c, s, n);
  return c;
}

void
free_list()
{
  if (!area.list)
    return;
  for (int i = 0; i < area.used; ++i)
    utl_free(area.list[i]);
  utl_free(area.list);
  area.list = nullptr;
  area.used = 0;
  area.room = 0;
}

void
new_list()
{
  free_list();
  area.room = 5;
  area.list = static_cast<char **>(utl_calloc(size_t(area.room), sizeof(char *)));
}

void
append(const char *text)
{
  if (!area.list)
    new_list();
  if (area.used + 2 > area.room) {
    int room = area.room + 5;
    auto **grown = static_cast<char **>(utl_calloc(size_t(room), sizeof(char *)));
    std::memcpy(grown, area.list, sizeof(char *) * size_t(area.used));
    utl_free(area.list);
    area.list = grown;
    area.room = room;
  }
  area.list[area.used++] = copy_text(text ? text : "");
  area.list[area.used] = nullptr;
}

const char *
colour_of(MsgCode code)
{
  switch (code) {
  case Caution:
    return "#FF7200";
  case Error:
    return "#770000";
  default:
    return "#007722";
  }
}

// The area goes with the layout manager; a later message makes a new one.
void
area_destroyed(Widget, XtPointer, XtPointer)
{
  area.frame = nullptr;
  area.scroll = nullptr;
  free_list();
  uikglobal.message_private = nullptr;
}

bool
make_area()
{
  if (!toplevel)
    return false;
  area.frame = XtVaCreateWidget("frame", vyxFrameWidgetClass, toplevel, "appHorizRef", RemLeft,
                                "appHorizSide", RemLeft, "appHorizDist", 10, "appVertRef",
                                RemBottom, "appVertSide", RemBottom, "appVertDist", 10, nullptr);
  area.scroll = VyxScrollboxMsg(area.frame, nullptr, nullptr);
  XtAddCallback(area.frame, XtNdestroyCallback, area_destroyed, nullptr);
  XtManageChild(area.frame);
  // The manager placed the frame when it was made, before it took the scroll box's size:
  // place its lower edge again now that it has it.
  XtVaSetValues(area.frame, "appVertDist", 10, nullptr);
  uikglobal.message_private = area.frame;
  return true;
}

void
help_switched(Widget, XtPointer, XtPointer call)
{
  uikglobal.global_help_flag = reinterpret_cast<intptr_t>(call) ? 1 : 0;
}

void
confirm_pressed(char *)
{
  if (confirms.used == 0)
    return;
  ConfirmQueue::Entry e = confirms.entries[0];
  std::memmove(confirms.entries, confirms.entries + 1,
               sizeof(ConfirmQueue::Entry) * size_t(confirms.used - 1));
  --confirms.used;
  if (e.function)
    e.function(e.data);
  if (confirms.used > 0 && toplevel)
    XtRealEstPopup(toplevel, "Confirm", confirm_pressed, nullptr);
}

} // namespace

// Marks this file's hooks as linked (see the interrupt menu's file).
extern const int ugn_message_hooks_linked;
const int ugn_message_hooks_linked = 1;

void
GblMessage(MsgCode code, const char *message)
{
  // A batch run has no window: its messages are printed as the headless hooks print them.
  if (batch_run) {
    uik_echo_message(code, message);
    return;
  }
  if (!area.frame && !make_area())
    return;
  if (code == cLear)
    new_list();
  else
    append(message);
  area.colour = colour_of(code);
  XtVaSetValues(area.scroll, "vyxList", area.list, XtVaTypedArg, "vyxWritingColor", XtRString,
                area.colour, int(std::strlen(area.colour) + 1), nullptr);
  XFlush(XtDisplay(area.frame));
}

void
GblError(const char *)
{
  static const char *const text[] = {"This menu is already active", nullptr};
  if (!toplevel) {
    utl_echo_printf("%s\n", text[0]);
    return;
  }
  VyxBlockingAcknowledge(text, toplevel);
}

void
GblHelp(void)
{
  if (!toplevel)
    return;
  Widget w =
      XtVaCreateManagedWidget("GlobalHelp", vyxBoolWidgetClass, toplevel, "vyxBoolFirstLabel",
                              "Normal", "vyxBoolSecondLabel", "Help", nullptr);
  XtAddCallback(w, XtNcallback, help_switched, nullptr);
}

void
GblConfirm(void (*function)(void *), void *data)
{
  if (confirms.used == confirms.room) {
    int room = confirms.room + 5;
    auto *grown =
        static_cast<ConfirmQueue::Entry *>(utl_calloc(size_t(room), sizeof(ConfirmQueue::Entry)));
    if (confirms.entries) {
      std::memcpy(grown, confirms.entries, sizeof(ConfirmQueue::Entry) * size_t(confirms.used));
      utl_free(confirms.entries);
    }
    confirms.entries = grown;
    confirms.room = room;
  }
  confirms.entries[confirms.used++] = {function, data};
  if (!toplevel)
    return;
  XtRealEstPopup(toplevel,
                 confirms.used == 1 ? "Confirm"
                                    : "There is an outstanding confirm, confirm this command first",
                 confirm_pressed, nullptr);
}
