// The player of scripted runs: the steps of a script, each started from an Xt timeout and
// watched by an alarm.
// The topology kernel comes in with the interpreters: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#define Region XRegion
#include <X11/IntrinsicP.h>
#undef Region

#include "Main/test/vtest.h"

#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Main/main_startup.h"
#include "Main/test/vtest_model.h"
#include "Tdg/tdg.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Xtk/button.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/key.h"
#include "Xtk/label.h"
#include "Xtk/list.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/vyxtdg.h"
#include "Xtk/xtk_host.h"

namespace {

struct Step {
  int line;
  std::string verb, arg;
};

struct Player {
  XtAppContext app = nullptr;
  std::string scratch;
  std::vector<Step> steps;
  size_t next = 0;
  int current_line = 0;
  int retries = 0;
  unsigned next_alarm = 0;         // seconds the next step may take, 0 the usual 10
  std::vector<std::string> errors; // the error messages shown on the message line, in order
  size_t errors_at_step = 0;       // how many of them came before the step before this one
  size_t errors_at_line = 0;       // how many of them came before this step
  UikGblMessage shown = nullptr;   // the program's own message hook
};
Player player;

/// The program's message hook, with a note of every error message it shows.
void
note_message(MsgCode code, const char *text)
{
  if (code == Error && text && *text)
    player.errors.push_back(text);
  if (player.shown)
    player.shown(code, text);
}

/// The error messages from the n-th on, one a line.
std::string
errors_from(size_t n)
{
  std::string held;
  for (size_t i = n; i < player.errors.size(); i++)
    held += "\n  " + player.errors[i];
  return held;
}

void
remove_scratch()
{
  if (player.scratch.empty())
    return;
  std::error_code ec;
  std::filesystem::remove_all(player.scratch, ec);
  player.scratch.clear();
}

[[noreturn]] void
fail(const Step &s, const std::string &why)
{
  std::fprintf(stderr, "vtest: line %d: %s %s: %s\n", s.line, s.verb.c_str(), s.arg.c_str(),
               why.c_str());
  std::fflush(nullptr);
  remove_scratch();
  std::_Exit(1);
}

void
timed_out(int)
{
  char text[64];
  const int n =
      std::snprintf(text, sizeof text, "vtest: line %d: step timed out\n", player.current_line);
  (void)!write(2, text, size_t(n));
  _exit(1);
}

void run_step(XtPointer, XtIntervalId *);

void
schedule(unsigned long ms)
{
  XtAppAddTimeOut(player.app, ms, run_step, nullptr);
}

/// Tries the step again shortly (the widget it needs may not be up yet).
void
retry(const Step &s, const std::string &why)
{
  if (++player.retries > 150)
    fail(s, why);
  player.next--;
  schedule(50);
}

std::vector<Widget>
children(Widget w)
{
  std::vector<Widget> out;
  if (!w || !XtIsComposite(w))
    return out;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    out.push_back(kids[i]);
  return out;
}

std::string
trimmed(std::string s)
{
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

/// The open menu frames, deepest first.
void
open_frames(ClsterFrame *f, std::vector<ClsterFrame *> &out)
{
  for (unsigned i = 0; i < f->cluster->num_opts; i++)
    if (f->slots[i] && f->slots[i]->type == Cluster)
      open_frames(static_cast<ClsterFrame *>(f->slots[i]), out);
  out.push_back(f);
}

std::vector<std::string> fields(const std::string &text);

/// Presses the available option of the label in the open menus (deepest first), with the
/// entry of its popup list when one is given: false when there is none.
bool
press_option(const Step &s, const std::string &label, const std::string &entry)
{
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  std::vector<ClsterFrame *> frames;
  for (int r = 0; r < n; r++)
    open_frames(roots[r], frames);
  for (ClsterFrame *f : frames) {
    for (unsigned i = 0; i < f->cluster->num_opts; i++) {
      if (!f->cluster->opt_strings || label != f->cluster->opt_strings[i] || !f->avail_data[i])
        continue;
      unsigned sub = 0;
      if (!entry.empty()) {
        char **list = f->cluster->opts[i]->sub_options;
        bool found = false;
        // Some entries are padded with blanks, which the label may leave out.
        for (unsigned k = 0; list && list[k] && !found; k++)
          if (entry == list[k] || entry == fields(list[k])[0]) {
            sub = k;
            found = true;
          }
        if (!found)
          fail(s, "no entry \"" + entry + "\"");
      }
      schedule(100);
      UikClsterAction(i, f, sub);
      return true;
    }
  }
  return false;
}

void
press_menu(const Step &s)
{
  // A label may hold a '/' itself: the whole text is tried first.
  if (press_option(s, s.arg, ""))
    return;
  const size_t slash = s.arg.find('/');
  if (slash != std::string::npos &&
      press_option(s, s.arg.substr(0, slash), s.arg.substr(slash + 1)))
    return;
  fail(s, "no available option of that label in the open menus");
}

void
answer_file(const Step &s)
{
  for (Widget frame : children(toplevel)) {
    if (std::strcmp(XtName(frame), "frame") != 0)
      continue;
    if (Widget scroll = XtNameToWidget(frame, "filescroll")) {
      static std::string name;
      name = s.arg;
      // No name: the box's Cancel.
      VyxScrollboxCallbackRec rec{0, name.data(), 0, 0, 0};
      if (name.empty())
        rec = VyxScrollboxCallbackRec{-1, nullptr, 0, 0, 0};
      schedule(100);
      XtCallCallbacks(scroll, XtNcallback, &rec);
      return;
    }
  }
  retry(s, "no file box is up");
}

/// A button-1 click through the server at the middle of the widget.
void
click(Widget w)
{
  Display *d = XtDisplay(w);
  Window child;
  int x = 0, y = 0;
  XTranslateCoordinates(d, XtWindow(w), DefaultRootWindow(d), int(w->core.width) / 2,
                        int(w->core.height) / 2, &x, &y, &child);
  XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

/// The words of a step split at '|', each trimmed of blanks at its ends.
std::vector<std::string>
fields(const std::string &text)
{
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t bar = text.find('|', from);
    std::string f = text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    while (!f.empty() && f.front() == ' ')
      f.erase(f.begin());
    while (!f.empty() && f.back() == ' ')
      f.pop_back();
    out.push_back(f);
    if (bar == std::string::npos)
      return out;
    from = bar + 1;
  }
}

/// The toggle boxes and editable fields of a value dialog, in the order they were made.
void
value_items(Widget w, std::vector<Widget> &out)
{
  for (Widget c : children(w)) {
    if (XtIsSubclass(c, vyxTogBoxWidgetClass)) {
      out.push_back(c);
      continue;
    }
    if (XtIsSubclass(c, vyxFieldWidgetClass)) {
      int editable = 0;
      XtVaGetValues(c, "vyxEditable", &editable, nullptr);
      if (editable)
        out.push_back(c);
      continue;
    }
    value_items(c, out);
  }
}

/// Sets a toggle box to the entry of that label (a box of check marks to each entry of labels
/// joined by '&'), or a field to the text.
bool
set_value(Widget item, const std::string &value)
{
  if (XtIsSubclass(item, vyxFieldWidgetClass)) {
    VyxFieldSetText(item, value.c_str());
    return true;
  }
  char **list = nullptr;
  XtVaGetValues(item, "vyxList", &list, nullptr);
  size_t from = 0;
  for (;;) {
    const size_t amp = value.find('&', from);
    const std::string want = value.substr(from, amp == std::string::npos ? amp : amp - from);
    bool found = false;
    for (int i = 0; list && list[i] && !found; i++)
      if (want == list[i]) {
        VyxTogBoxChange(item, i, 1);
        found = true;
      }
    if (!found)
      return false;
    if (amp == std::string::npos)
      return true;
    from = amp + 1;
  }
}

/// The label a button of a dialog shows: its label, else its name.
std::string
button_label(Widget b)
{
  char *label = nullptr;
  XtVaGetValues(b, "vyxLabel", &label, nullptr);
  return label ? label : XtName(b);
}

/// A widget of a dialog that is up, with the dialog it stands in.
struct Candidate {
  Widget top, box, item;
};

/// The topmost of the candidates: a dialog opened from another's button stands above it (a
/// modal dialog raises its frame).
Candidate
topmost(const std::vector<Candidate> &found)
{
  Candidate pick = found.front();
  if (found.size() > 1 && XtIsRealized(toplevel)) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(XtDisplay(toplevel), XtWindow(toplevel), &root, &parent, &kids, &n)) {
      // Bottom first: the last window of a candidate's frame is the topmost.
      for (unsigned i = 0; i < n; i++)
        for (const Candidate &c : found)
          if (XtIsRealized(c.top) && XtWindow(c.top) == kids[i])
            pick = c;
      if (kids)
        XFree(kids);
    }
  }
  return pick;
}

/// Every dialog that is up: the message boxes and the value dialogs, with their frames.
std::vector<std::pair<Widget, Widget>>
dialogs_up()
{
  std::vector<std::pair<Widget, Widget>> out;
  for (Widget top : children(toplevel)) {
    if (!XtIsManaged(top))
      continue;
    // A message box with buttons of its own, or the one with the single "Acknowledge".
    if (std::strcmp(XtName(top), "message") == 0 || std::strcmp(XtName(top), "acknowledge") == 0)
      out.push_back({top, top});
    // The value dialogs stand in frames of their own (the modelling window keeps one too).
    else if (XtIsSubclass(top, vyxFrameWidgetClass))
      for (Widget c : children(top))
        if (XtIsSubclass(c, vyxDialogWidgetClass))
          out.push_back({top, c});
  }
  return out;
}

/// Presses the button of that label in the message dialog or the value dialog that is up,
/// after giving the value dialog's toggle boxes and fields the values that follow it. Of
/// several dialogs that show the button, the topmost is answered.
void
press_dialog(const Step &s)
{
  const std::vector<std::string> words = fields(s.arg);
  std::vector<Candidate> found;
  // The dialogs' own buttons first; else a button among a dialog's items (such as one that
  // opens a chooser).
  for (int deep = 0; deep < 2 && found.empty(); deep++)
    for (const auto &[top, box] : dialogs_up()) {
      std::vector<Widget> buttons = children(box);
      for (size_t i = 0; deep && i < buttons.size(); i++)
        if (!XtIsSubclass(buttons[i], vyxButtonWidgetClass))
          for (Widget c : children(buttons[i]))
            buttons.push_back(c);
      for (Widget b : buttons)
        if (XtIsSubclass(b, vyxButtonWidgetClass) && words[0] == button_label(b) &&
            XtIsRealized(b) && (!deep || XtIsManaged(b)))
          found.push_back({top, box, b});
    }
  if (found.empty()) {
    retry(s, "no dialog with the button \"" + words[0] + "\" is up");
    return;
  }
  const Candidate pick = topmost(found);
  std::vector<Widget> items;
  value_items(pick.box, items);
  if (words.size() - 1 > items.size())
    fail(s, "the dialog has fewer toggle boxes and fields than values");
  for (size_t i = 1; i < words.size(); i++)
    if (!set_value(items[i - 1], words[i]))
      fail(s, "no entry \"" + words[i] + "\" in the dialog's toggle box");
  click(pick.item);
  schedule(100);
}

/// "toggle <label>": clicks the toggle of that label in the topmost value dialog that shows
/// it, as the user does, so that what the dialog runs on the choice (a box of its own, say)
/// comes up; the value dialog steps that follow answer that box first.
void
click_toggle(const Step &s)
{
  const std::string want = fields(s.arg)[0];
  std::vector<Candidate> found;
  for (const auto &[top, box] : dialogs_up()) {
    std::vector<Widget> items;
    value_items(box, items);
    for (Widget item : items) {
      if (!XtIsSubclass(item, vyxTogBoxWidgetClass))
        continue;
      char **list = nullptr;
      XtVaGetValues(item, "vyxList", &list, nullptr);
      const std::vector<Widget> toggles = children(item);
      for (size_t i = 0; list && list[i] && i < toggles.size(); i++)
        if (want == list[i] && XtIsRealized(toggles[i]))
          found.push_back({top, box, toggles[i]});
    }
  }
  if (found.empty()) {
    retry(s, "no dialog with the toggle \"" + want + "\" is up");
    return;
  }
  click(topmost(found).item);
  schedule(150);
}

Widget find_class(Widget w, WidgetClass wc);

/// "sheet <row>|<text>|...": the cells of that 1-based row of the table in the topmost dialog
/// that holds one, from its first column on.
void
fill_sheet(const Step &s)
{
  const std::vector<std::string> words = fields(s.arg);
  char *end = nullptr;
  const long row = std::strtol(words[0].c_str(), &end, 10);
  if (end == words[0].c_str() || *end || row < 1 || words.size() < 2)
    fail(s, "wants <row>|<text>|...");
  Widget sheet = nullptr;
  Window topmost = 0;
  if (XtIsRealized(toplevel)) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(XtDisplay(toplevel), XtWindow(toplevel), &root, &parent, &kids, &n)) {
      // Bottom first: the last frame with a table is the topmost.
      for (unsigned i = 0; i < n; i++)
        for (Widget top : children(toplevel))
          if (XtIsManaged(top) && XtIsRealized(top) && XtWindow(top) == kids[i])
            if (Widget w = find_class(top, vyxSpreadSheetWidgetClass)) {
              sheet = w;
              topmost = kids[i];
            }
      if (kids)
        XFree(kids);
    }
  }
  if (!sheet || !topmost) {
    retry(s, "no dialog with a table is up");
    return;
  }
  int rows = 0, cols = 0;
  VyxSpreadSheetGetSize(sheet, &rows, &cols);
  if (row > rows || int(words.size() - 1) > cols)
    fail(s,
         "the table has " + std::to_string(rows) + " rows of " + std::to_string(cols) + " cells");
  for (size_t c = 1; c < words.size(); c++)
    VyxSpreadSheetSetText(sheet, int(row), int(c), words[c].c_str());
  schedule(50);
}

/// Answers the modal scrolled list, or the selector, that is up with its entry at the 1-based
/// position, or cancels it ("cancel").
void
answer_list(const Step &s)
{
  for (Widget frame : children(toplevel)) {
    // The message area is a list of its own.
    if (std::strcmp(XtName(frame), "frame") != 0 || !XtIsManaged(frame) ||
        frame == static_cast<Widget>(uikglobal.message_private))
      continue;
    Widget scroll = XtNameToWidget(frame, "listscroll");
    if (!scroll)
      continue;
    char **list = nullptr;
    XtVaGetValues(scroll, "vyxList", &list, nullptr);
    int count = 0;
    while (list && list[count])
      count++;
    VyxScrollboxCallbackRec rec{-1, nullptr, 0, 0, 0};
    if (s.arg != "cancel") {
      char *end = nullptr;
      const long at = std::strtol(s.arg.c_str(), &end, 10);
      if (end == s.arg.c_str() || *end || at < 1 || at > count)
        fail(s, "wants a position from 1 to " + std::to_string(count) + ", or cancel");
      rec.list_position = int(at - 1);
      rec.list_item = list[at - 1];
    }
    schedule(100);
    XtCallCallbacks(scroll, XtNcallback, &rec);
    return;
  }
  // The selector that pops up at the pointer: its entries are the whole list ("cancel" among
  // them), and it reports the 0-based entry released on.
  for (Widget w : children(toplevel)) {
    if (!XtIsSubclass(w, vyxSelectorWidgetClass) || !XtIsRealized(w) || w->core.being_destroyed)
      continue;
    char **list = nullptr;
    XtVaGetValues(w, "vyxList", &list, nullptr);
    int count = 0;
    while (list && list[count])
      count++;
    long at = -1;
    if (s.arg == "cancel") {
      for (int i = 0; i < count && at < 0; i++)
        if (std::strcmp(list[i], "cancel") == 0 || std::strcmp(list[i], "Cancel") == 0)
          at = i;
      if (at < 0)
        fail(s, "the selector has no entry \"cancel\"");
    } else {
      char *end = nullptr;
      at = std::strtol(s.arg.c_str(), &end, 10) - 1;
      if (end == s.arg.c_str() || *end || at < 0 || at >= count)
        fail(s, "wants a position from 1 to " + std::to_string(count) + ", or cancel");
    }
    schedule(100);
    XtCallCallbacks(w, XtNcallback, reinterpret_cast<XtPointer>(at));
    // The selector's loop looks at its answer after the next event from the server: one that
    // nothing handles wakes it.
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = XtDisplay(w);
    wake.xclient.window = XtWindow(w);
    wake.xclient.message_type = XInternAtom(XtDisplay(w), "VTEST_WAKE", False);
    wake.xclient.format = 32;
    XSendEvent(XtDisplay(w), XtWindow(w), False, NoEventMask, &wake);
    XFlush(XtDisplay(w));
    return;
  }
  retry(s, "no list box or selector is up");
}

/// The first widget of the class below w, depth first.
Widget
find_class(Widget w, WidgetClass wc)
{
  for (Widget c : children(w)) {
    if (c->core.being_destroyed)
      continue;
    if (XtIsSubclass(c, wc))
      return c;
    if (Widget f = find_class(c, wc))
      return f;
  }
  return nullptr;
}

/// A key of the keypad by the label it shows (the labels hold blanks).
Widget
key_of(Widget keypad, const char *label)
{
  for (Widget k : children(keypad))
    if (std::strcmp(XtName(k), label) == 0)
      return k;
  return nullptr;
}

/// Enters the value on the keypad that is up, key by key, and presses its enter key.
void
enter_keypad(const Step &s)
{
  Widget keypad = find_class(toplevel, vyxKeyWidgetClass);
  if (!keypad || !XtIsRealized(keypad) || !XtIsManaged(XtParent(keypad))) {
    retry(s, "no keypad is up");
    return;
  }
  std::vector<Widget> keys;
  for (char ch : s.arg) {
    char label[4] = {' ', ch == 'e' ? 'E' : ch, ' ', 0};
    Widget k = key_of(keypad, label);
    if (!k)
      fail(s, std::string("the keypad has no key for '") + ch + "'");
    keys.push_back(k);
  }
  Widget enter = key_of(keypad, "ENT");
  if (keys.empty() || !enter)
    fail(s, "wants a value, and a keypad with an enter key");
  keys.push_back(enter);
  for (Widget k : keys)
    click(k);
  schedule(200);
}

/// Clicks the collector button that shows the label (blanks at its ends aside).
void
press_button(const Step &s)
{
  const std::string want = fields(s.arg)[0];
  for (Widget w : children(toplevel)) {
    if (!XtIsSubclass(w, vyxMenuWidgetClass) || !XtIsManaged(w) || !XtIsRealized(w) ||
        w->core.being_destroyed)
      continue;
    char **strings = nullptr;
    XtVaGetValues(w, "vyxMenuStrings", &strings, nullptr);
    if (!strings || !strings[0] || strings[1] || fields(strings[0])[0] != want)
      continue;
    click(w);
    schedule(150);
    return;
  }
  retry(s, "no button \"" + want + "\" is up");
}

/// A button-1 press and release at the pixel where the model point projects in the modelling
/// window, once the window waits for a pick. The events are handed to the toolkit directly, so
/// that no pointer grab of the server holds a dialog that the pick opens.
void
pick_point(const Step &s)
{
  float x = 0, y = 0, z = 0;
  char extra = 0;
  if (std::sscanf(s.arg.c_str(), "%f %f %f %c", &x, &y, &z, &extra) != 3)
    fail(s, "wants <x> <y> <z>");
  Widget area = find_class(mod_wind, tdGraphicsWidgetClass);
  TdgCtxPtr area_ctx = area ? reinterpret_cast<TdgCtxPtr>(
                                  XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area)))
                            : nullptr;
  if (!area_ctx || !XtIsRealized(area))
    fail(s, "no modelling window");
  if (!XtTdGraphicsIsArmed(reinterpret_cast<TdGraphicsWidget>(area))) {
    retry(s, "the modelling window does not wait for a pick");
    return;
  }
  float m[4][4];
  TdgInqCameraMatrix(area_ctx, m);
  const double X = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  const double Y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  const double W = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
  const int width = area->core.width, height = area->core.height;
  if (!(W > 0))
    fail(s, "the point is behind the camera");
  // The drawing is scaled by the window's height and centred across its width.
  const int px = int(std::lround(X / W * height / 2 + width / 2.0));
  const int py = int(std::lround((1 - Y / W) * height / 2));
  if (px < 0 || py < 0 || px >= width || py >= height)
    fail(s, "the point projects outside the modelling window, at " + std::to_string(px) + " " +
                std::to_string(py) + " of " + std::to_string(width) + " x " +
                std::to_string(height));
  Display *d = XtDisplay(area);
  static Time stamp = 1;
  XEvent e{};
  e.xbutton.display = d;
  e.xbutton.window = XtWindow(area);
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = px;
  e.xbutton.y = py;
  Window child;
  XTranslateCoordinates(d, XtWindow(area), e.xbutton.root, px, py, &e.xbutton.x_root,
                        &e.xbutton.y_root, &child);
  e.xbutton.button = 1;
  e.xbutton.same_screen = True;
  // The next step is due from within a dialog that the pick may hold up.
  schedule(150);
  e.xbutton.type = ButtonPress;
  e.xbutton.time = ++stamp;
  XtDispatchEvent(&e);
  e.xbutton.type = ButtonRelease;
  e.xbutton.time = ++stamp;
  e.xbutton.state = Button1Mask;
  XtDispatchEvent(&e);
}

void
expect_message(const Step &s)
{
  Widget frame = static_cast<Widget>(uikglobal.message_private);
  for (Widget scroll : children(frame)) {
    char **list = nullptr;
    XtVaGetValues(scroll, "vyxList", &list, nullptr);
    for (int i = 0; list && list[i]; i++)
      if (trimmed(list[i]) == trimmed(s.arg)) {
        schedule(10);
        return;
      }
  }
  std::string held;
  for (Widget scroll : children(frame)) {
    char **list = nullptr;
    XtVaGetValues(scroll, "vyxList", &list, nullptr);
    for (int i = 0; list && list[i]; i++)
      held += "\n  " + trimmed(list[i]);
  }
  retry(s, "the message area does not hold the line; it holds:" + held);
}

/// "window <title>|<line>": a list window with that head holds the line.
void
expect_window(const Step &s)
{
  const size_t bar = s.arg.find('|');
  if (bar == std::string::npos)
    fail(s, "wants <title>|<line>");
  const std::string title = trimmed(s.arg.substr(0, bar)), line = trimmed(s.arg.substr(bar + 1));
  std::string held;
  for (Widget w : children(toplevel)) {
    if (std::strcmp(XtName(w), "list") != 0 || !XtIsManaged(w) || w->core.being_destroyed)
      continue;
    char *head = nullptr;
    char **list = nullptr;
    XtVaGetValues(w, "vyxListHead", &head, "vyxList", &list, nullptr);
    if (!head || trimmed(head) != title)
      continue;
    for (int i = 0; list && list[i]; i++) {
      if (trimmed(list[i]) == line) {
        schedule(10);
        return;
      }
      held += "\n  " + trimmed(list[i]);
    }
  }
  retry(s, "no list window \"" + title + "\" holds the line; they hold:" + held);
}

XImage *
window_image()
{
  Display *d = XtDisplay(toplevel);
  XSync(d, False);
  return XGetImage(d, XtWindow(toplevel), 0, 0, toplevel->core.width, toplevel->core.height,
                   AllPlanes, ZPixmap);
}

/// One channel of a pixel through its mask, scaled to 8 bits.
unsigned long
channel(unsigned long pixel, unsigned long mask)
{
  if (!mask)
    return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return ((pixel >> shift) & mask) * 255 / mask;
}

/// The colour of a pixel as rrggbb: from the image's masks on a true-colour screen, else from
/// the colour map.
unsigned long
rgb_at(XImage *img, int x, int y)
{
  const unsigned long pixel = XGetPixel(img, x, y);
  if (img->red_mask && img->green_mask && img->blue_mask)
    return channel(pixel, img->red_mask) << 16 | channel(pixel, img->green_mask) << 8 |
           channel(pixel, img->blue_mask);
  XColor c{};
  c.pixel = pixel;
  XQueryColor(XtDisplay(toplevel), toplevel->core.colormap, &c);
  return (unsigned long)(c.red >> 8) << 16 | (unsigned long)(c.green >> 8) << 8 | (c.blue >> 8);
}

void
screenshot(const Step &s)
{
  XImage *img = window_image();
  if (!img)
    fail(s, "no image of the window");
  // The first screenshot of a build makes the directory.
  std::error_code ec;
  std::filesystem::create_directories(FR_ARTEFACTS_DIR, ec);
  const std::string path = std::string(FR_ARTEFACTS_DIR) + "/" + s.arg + ".ppm";
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) {
    XDestroyImage(img);
    fail(s, "cannot write " + path);
  }
  std::fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
  for (int y = 0; y < img->height; y++)
    for (int x = 0; x < img->width; x++) {
      const unsigned long p = rgb_at(img, x, y);
      const unsigned char px[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                   (unsigned char)p};
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
  XDestroyImage(img);
  schedule(10);
}

void
probe(const Step &s)
{
  int x = 0, y = 0;
  unsigned long want = 0;
  if (std::sscanf(s.arg.c_str(), "%d %d %lx", &x, &y, &want) != 3)
    fail(s, "wants <x> <y> <rrggbb>");
  XImage *img = window_image();
  if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) {
    if (img)
      XDestroyImage(img);
    fail(s, "outside the window");
  }
  const unsigned long got = rgb_at(img, x, y);
  XDestroyImage(img);
  if (got != want) {
    char text[64];
    std::snprintf(text, sizeof text, "the pixel is %06lx", got);
    retry(s, text);
    return;
  }
  schedule(10);
}

/// "wait <seconds> <path>": the file is there and its size stayed the same for half a second,
/// within the seconds given (a child program that the previous step started writes it).
void
wait_file(const Step &s)
{
  static std::string last_path;
  static long long last_size = -1;
  static int polls = 0;
  static size_t errors_before = 0;
  char path[4096] = {};
  int seconds = 0;
  if (std::sscanf(s.arg.c_str(), "%d %4095s", &seconds, path) != 2 || seconds < 1)
    fail(s, "wants <seconds> <path>");
  if (last_path != path) {
    last_path = path;
    last_size = -1;
    polls = 0;
    // The command that writes the file may already have stopped, with an error message, before
    // this step began: its messages since the previous step count.
    errors_before = player.errors_at_step;
  }
  // A command that stopped with an error writes nothing more: no use waiting on.
  if (player.errors.size() > errors_before)
    fail(s, "an error message was shown while the file was awaited:" + errors_from(errors_before));
  alarm(unsigned(seconds) + 5);
  std::error_code ec;
  const long long size = std::filesystem::exists(path, ec)
                             ? static_cast<long long>(std::filesystem::file_size(path, ec))
                             : -1;
  if (size >= 0 && size == last_size) {
    last_path.clear();
    schedule(10);
    return;
  }
  last_size = size;
  if (++polls > 2 * seconds)
    fail(s, size < 0 ? "the file did not come" : "the file is still growing");
  // Not a retry: the player's count of retries is for widgets that come up at once.
  player.next--;
  schedule(500);
}

/// "penny <path> <sigma> <percent>": the crack-front information file holds the front points
/// and the mode I factors, one per point, each within percent of the penny crack's closed form
/// 2 sigma sqrt(a / pi), a the point's distance from the centre of the front points (a closed
/// front's repeated first point counted once).
void
check_penny(const Step &s)
{
  char path[4096] = {};
  double sigma = 0, percent = 0;
  if (std::sscanf(s.arg.c_str(), "%4095s %lf %lf", path, &sigma, &percent) != 3 || percent <= 0)
    fail(s, "wants <path> <sigma> <percent>");
  std::ifstream in(path);
  if (!in) {
    retry(s, "no such file");
    return;
  }
  std::vector<std::array<double, 3>> points;
  std::vector<double> ki;
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.rfind("-1 ", 0) == 0) {
      section = trimmed(line.substr(3));
      continue;
    }
    if (line.empty() || line[0] == '#')
      continue;
    double a = 0, b = 0, c = 0;
    if (section == "FRTCOORD" && std::sscanf(line.c_str(), "%lf %lf %lf", &a, &b, &c) == 3)
      points.push_back({a, b, c});
    else if (section == "MISIF" && std::sscanf(line.c_str(), "%lf", &a) == 1)
      ki.push_back(a);
  }
  if (points.empty() || points.size() != ki.size())
    fail(s, "the file holds " + std::to_string(points.size()) + " front points and " +
                std::to_string(ki.size()) + " mode I factors");
  // A closed front may list its first point again at its end: counted twice, it would pull the
  // centre towards it and make the radius of every point wrong.
  size_t distinct = points.size();
  if (distinct > 2) {
    double gap2 = 0, size2 = 0;
    for (int k = 0; k < 3; k++) {
      gap2 += (points.back()[k] - points.front()[k]) * (points.back()[k] - points.front()[k]);
      size2 += (points[1][k] - points.front()[k]) * (points[1][k] - points.front()[k]);
    }
    if (gap2 <= 1e-12 * size2)
      distinct--;
  }
  std::array<double, 3> centre{0, 0, 0};
  for (size_t i = 0; i < distinct; i++)
    for (int k = 0; k < 3; k++)
      centre[k] += points[i][k] / double(distinct);
  for (size_t i = 0; i < points.size(); i++) {
    double r2 = 0;
    for (int k = 0; k < 3; k++)
      r2 += (points[i][k] - centre[k]) * (points[i][k] - centre[k]);
    const double exact = 2 * sigma * std::sqrt(std::sqrt(r2) / M_PI);
    if (!(std::fabs(ki[i] - exact) <= percent / 100 * exact)) {
      char text[160];
      std::snprintf(text, sizeof text, "point %zu: K_I %g, the closed form %g for a = %g", i + 1,
                    ki[i], exact, std::sqrt(r2));
      fail(s, text);
    }
  }
  schedule(10);
}

/// "bar <menu>|<entry>[|<popup entry>]": chooses the entry of the menu of that label in the bar
/// of the topmost graphics window that has one, with the entry of its popup list when given,
/// as a press on the bar does.
void
choose_bar(const Step &s)
{
  const std::vector<std::string> words = fields(s.arg);
  if (words.size() < 2 || words.size() > 3)
    fail(s, "wants <menu>|<entry>[|<popup entry>]");
  std::vector<Candidate> found;
  for (Widget top : children(toplevel)) {
    if (!XtIsSubclass(top, vyxTdgWidgetClass) || !XtIsManaged(top) || !XtIsRealized(top) ||
        top->core.being_destroyed)
      continue;
    for (Widget c : children(top))
      if (XtIsSubclass(c, vyxMenuWidgetClass) && words[0] == XtName(c))
        found.push_back({top, top, c});
  }
  if (found.empty()) {
    retry(s, "no graphics window has the menu \"" + words[0] + "\" in its bar");
    return;
  }
  Widget menu = topmost(found).item;
  char **strings = nullptr;
  char ***popups = nullptr;
  XtVaGetValues(menu, "vyxMenuStrings", &strings, "vyxMenuButPopups", &popups, nullptr);
  int entry = -1;
  for (int i = 0; strings && strings[i] && entry < 0; i++)
    if (words[1] == strings[i])
      entry = i;
  if (entry < 0)
    fail(s, "the menu has no entry \"" + words[1] + "\"");
  int pop = 0;
  if (words.size() == 3) {
    char **list = popups ? popups[entry] : nullptr;
    pop = -1;
    for (int k = 0; list && list[k] && pop < 0; k++)
      if (words[2] == list[k])
        pop = k;
    if (pop < 0)
      fail(s, "the entry has no popup entry \"" + words[2] + "\"");
  }
  static XtVyxMenuData choice;
  choice = {short(entry), short(pop)};
  schedule(100);
  XtCallCallbacks(menu, XtNcallback, &choice);
}

/// "noerror": no error message has been shown on the message line since the run began.
void
expect_no_error(const Step &s)
{
  if (!player.errors.empty())
    fail(s, "error messages were shown:" + errors_from(0));
  schedule(10);
}

/// The model steps: "volumes <kind> ...", "sound" and "echoed <line>".
void
check_model(const Step &s)
{
  const std::string why = s.verb == "volumes" ? vtest_volumes(s.arg)
                          : s.verb == "sound" ? vtest_sound()
                                              : vtest_echoed(player.scratch + "/echo.txt", s.arg);
  // A command started by the step before may not have run yet: the volumes and the echo are
  // looked at again for a while; the levels' soundness is judged at once.
  if (!why.empty() && s.verb == "sound")
    fail(s, why);
  if (!why.empty()) {
    retry(s, why);
    return;
  }
  schedule(10);
}

void
run_step(XtPointer, XtIntervalId *)
{
  if (player.next >= player.steps.size()) {
    std::printf("vtest: %zu steps done\n", player.steps.size());
    std::fflush(nullptr);
    remove_scratch();
    std::_Exit(0);
  }
  const Step &s = player.steps[player.next++];
  if (player.current_line != s.line) {
    player.retries = 0;
    player.errors_at_step = player.errors_at_line;
    player.errors_at_line = player.errors.size();
  }
  player.current_line = s.line;
  // A step that lets a command run long ("allow") holds only for the step after it.
  if (s.verb == "allow") {
    unsigned seconds = 0;
    if (std::sscanf(s.arg.c_str(), "%u", &seconds) != 1 || seconds < 1)
      fail(s, "wants <seconds>");
    player.next_alarm = seconds;
    schedule(10);
    return;
  }
  alarm(player.next_alarm ? player.next_alarm : 10);
  player.next_alarm = 0;
  if (s.verb == "menu")
    press_menu(s);
  else if (s.verb == "file")
    answer_file(s);
  else if (s.verb == "dialog")
    press_dialog(s);
  else if (s.verb == "toggle")
    click_toggle(s);
  else if (s.verb == "expect")
    expect_message(s);
  else if (s.verb == "list")
    answer_list(s);
  else if (s.verb == "sheet")
    fill_sheet(s);
  else if (s.verb == "keypad")
    enter_keypad(s);
  else if (s.verb == "pick")
    pick_point(s);
  else if (s.verb == "button")
    press_button(s);
  else if (s.verb == "shot")
    screenshot(s);
  else if (s.verb == "window")
    expect_window(s);
  else if (s.verb == "wait")
    wait_file(s);
  else if (s.verb == "penny")
    check_penny(s);
  else if (s.verb == "noerror")
    expect_no_error(s);
  else if (s.verb == "bar")
    choose_bar(s);
  else if (s.verb == "volumes" || s.verb == "sound" || s.verb == "echoed")
    check_model(s);
  else
    probe(s);
}

} // namespace

bool
vtest_start(XtAppContext app, const char *script_path, const char *scratch_dir)
{
  if (scratch_dir) {
    // Also when the program ends itself ("end").
    player.scratch = scratch_dir;
    std::atexit(remove_scratch);
  }
  std::ifstream in(script_path);
  if (!in) {
    std::fprintf(stderr, "vtest: cannot read %s\n", script_path);
    return false;
  }
  std::string dir = script_path;
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);
  std::string text;
  for (int line = 1; std::getline(in, text); line++) {
    if (text.empty() || text[0] == '#')
      continue;
    const bool data = text.find("@DATA@") != std::string::npos;
    for (size_t at; (at = text.find("@DATA@")) != std::string::npos;)
      text.replace(at, 6, dir);
    // A file beside the script is named without its "..": the program keeps names to 79
    // characters, and a clone's own path must not push a short name past them.
    if (data && text.rfind("file ", 0) == 0)
      text = "file " + std::filesystem::path(text.substr(5)).lexically_normal().string();
    if (text.find("@OUT@") != std::string::npos) {
      const char *out = std::getenv("FR_VTEST_OUT");
      if (!out || !*out) {
        std::fprintf(stderr, "vtest: line %d: @OUT@ without FR_VTEST_OUT\n", line);
        return false;
      }
      for (size_t at; (at = text.find("@OUT@")) != std::string::npos;)
        text.replace(at, 5, out);
    }
    const size_t sp = text.find(' ');
    Step s{line, text.substr(0, sp), sp == std::string::npos ? "" : text.substr(sp + 1)};
    static const char *const verbs[] = {"menu",    "file",   "dialog", "list",  "keypad",  "pick",
                                        "button",  "expect", "shot",   "probe", "window",  "wait",
                                        "penny",   "allow",  "toggle", "sheet", "noerror", "bar",
                                        "volumes", "sound",  "echoed"};
    bool known = false;
    for (const char *v : verbs)
      known = known || s.verb == v;
    if (!known) {
      std::fprintf(stderr, "vtest: line %d: unknown step \"%s\"\n", line, s.verb.c_str());
      return false;
    }
    player.steps.push_back(s);
  }
  player.app = app;
  player.shown = uikglobal.gbl_message;
  uikglobal.gbl_message = note_message;
  signal(SIGALRM, timed_out);
  schedule(200);
  return true;
}
