// The top-level layout manager.
#include <X11/StringDefs.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <unistd.h>

#include "Utl/utl_mm.h"
#include "Xtk/command.h"
#include "Xtk/rem_int.h"
#include "Xtk/xtk_int.h"

namespace {

using Rem = RealEstMngrRec;

Rem *
rem_of(Widget w)
{
  return reinterpret_cast<Rem *>(w);
}

// Offsets run from the start of the whole widget record for the manager's own resources, but from
// the start of the constraint record for its children.
#define REM_OFF(field) XtOffsetOf(RealEstMngrRec, field)
#define CON_OFF(field) XtOffsetOf(RealEstConstraintPart, field)

XtResource resources[] = {
    {(char *)"vyxRemBackground", (char *)"VyxRemBackground", XtRPixel, sizeof(Pixel),
     REM_OFF(core.background_pixel), XtRString, (XtPointer) "#0A2700"},
    {(char *)"vyxRemLargeStartX", (char *)"VyxRemLargeStartX", XtRDimension, sizeof(Dimension),
     REM_OFF(rem.large_start_x), XtRImmediate, (XtPointer)10},
    {(char *)"vyxRemLargeStartY", (char *)"VyxRemLargeStartY", XtRDimension, sizeof(Dimension),
     REM_OFF(rem.large_start_y), XtRImmediate, (XtPointer)250},
};

// The default RemNone tells place_child that an edge was not given. String values go through the
// converter that rem_class_initialize registers.
#define EDGE_RES(name, cls, field)                                                                 \
  {                                                                                                \
    (char *)name, (char *)cls, (char *)"RemEdge", sizeof(RemEdge), CON_OFF(field), XtRImmediate,   \
        (XtPointer)RemNone                                                                         \
  }
// A distance of 0 counts as not given, so place_child falls back to the matching app value and,
// when that is 0 too, leaves the axis alone.
#define DIST_RES(name, cls, field)                                                                 \
  {                                                                                                \
    (char *)name, (char *)cls, XtRShort, sizeof(short), CON_OFF(field), XtRImmediate, (XtPointer)0 \
  }

// Each placement value comes twice: the plain name wins, and the app name is a default that
// place_child copies in where the plain one is unset.
XtResource constraint_resources[] = {
    {(char *)"type", (char *)"Type", XtRInt, sizeof(unsigned long), CON_OFF(type_flg), XtRImmediate,
     (XtPointer)0},
    EDGE_RES("horizRef", "HorizRef", h_ref),
    EDGE_RES("horizSide", "HorizSide", h_side),
    DIST_RES("horizDist", "HorizDist", h_dist),
    EDGE_RES("vertRef", "HertRef", v_ref),
    EDGE_RES("vertSide", "HertSide", v_side),
    DIST_RES("vertDist", "HertDist", v_dist),
    EDGE_RES("appHorizRef", "AppHorizRef", ah_ref),
    EDGE_RES("appHorizSide", "AppHorizSide", ah_side),
    DIST_RES("appHorizDist", "AppHorizDist", ah_dist),
    EDGE_RES("appVertRef", "AppVertRef", av_ref),
    EDGE_RES("appVertSide", "AppVertSide", av_side),
    DIST_RES("appVertDist", "AppVertDist", av_dist),
};

// rem_insert_child adds these bindings to every child: button 2 raises it, button 3 drags its
// outline and moves it on release.
const char move_translations[] = "<Btn2Down>:          popButtonDown()\n"
                                 "     <Btn3Down>:          mvButtonDown() \n"
                                 "     <Btn3Motion>:        mvButtonMot() \n"
                                 "     <Btn3Up>:            mvButtonUp()";

const char rem_translations[] = "<Btn5Down>:        resize_widget_handler()";

// The move gesture in progress (one pointer, one gesture at a time).
struct MoveState {
  // NULL when no gesture runs. The motion and release handlers ignore events for any other child.
  Widget child;
  // Pointer position at the press, in root coordinates; move_target measures the drag from here.
  int root_x, root_y;
  // Where the outline was last drawn. Erasing it needs exactly these values again.
  int ox, oy;
};
MoveState move_state;

// Widgets that hold a grab added by the popups, so that a popdown never removes a grab that
// was not added.
constexpr int max_grabs = 64;
Widget grabbed[max_grabs];

// Counts the notices shown.
unsigned long notice_generation;

// Matches the exact class, so a widget of a subclass does not count as a manager.
bool
is_rem(Widget w)
{
  return w && XtClass(w) == realEstMngrWidgetClass;
}

// The search starts at the parent, so a manager passed as w finds only a manager around it.
// Failure is reported on standard output and returns NULL.
Widget
find_manager(Widget w)
{
  for (Widget p = w ? XtParent(w) : nullptr; p; p = XtParent(p))
    if (is_rem(p))
      return p;
  printf("Cannot find a Real Estate Manager\n ");
  fflush(stdout);
  return nullptr;
}

// The manager's direct child that holds w, or NULL.
Widget
manager_child(Widget w, Widget *manager)
{
  // w may be nested at any depth or be the direct child itself. *manager is written only on
  // success, so callers must test the result before using it.
  for (Widget c = w; c && XtParent(c); c = XtParent(c))
    if (is_rem(XtParent(c))) {
      *manager = XtParent(c);
      return c;
    }
  return nullptr;
}

// Tells a child of a selection change through a synthetic client message whose first data byte is
// 1 for deselected and 2 for selected. With an empty event mask the X server delivers it to the
// client that created the window. An unrealized child has no window and gets nothing.
void
send_selection(Widget child, int byte)
{
  if (!XtIsRealized(child))
    return;
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.display = XtDisplay(child);
  e.xclient.window = XtWindow(child);
  e.xclient.message_type = None;
  e.xclient.format = 8;
  e.xclient.data.b[0] = static_cast<char>(byte);
  XSendEvent(XtDisplay(child), XtWindow(child), False, NoEventMask, &e);
}

extern "C" {
// Delivers the "selected" message that select_child had to put off because the child had no window
// yet.
static void
first_expose(Widget child, XtPointer data, XEvent *event, Boolean *)
{
  if (event->type != Expose)
    return;
  Widget m = static_cast<Widget>(data);
  // Another child may have been selected while this one waited, so the message goes out only if
  // the selection still stands. The handler removes itself either way.
  if (rem_of(m)->rem.selected_widget == child)
    send_selection(child, 2);
  XtRemoveEventHandler(child, ExposureMask, False, first_expose, data);
}
}

// Moves the selection to child: the old holder is told first, then the new one. Selecting the
// current holder again sends nothing.
void
select_child(Widget m, Widget child)
{
  RealEstMngrPart &r = rem_of(m)->rem;
  if (r.selected_widget == child)
    return;
  if (r.selected_widget)
    send_selection(r.selected_widget, 1);
  r.selected_widget = child;
  if (XtIsRealized(child))
    send_selection(child, 2);
  else
    XtAddEventHandler(child, ExposureMask, False, first_expose, m);
}

// Drops the selection if child holds it and hands it to the most recently listed selectable child
// that is on screen. When none qualifies, the manager is left with no selection.
void
unselect_child(Widget m, Widget child)
{
  RealEstMngrPart &r = rem_of(m)->rem;
  if (r.selected_widget != child)
    return;
  send_selection(child, 1);
  r.selected_widget = nullptr;
  CompositePart &cp = rem_of(m)->composite;
  // Counts down with an unsigned index: the test comes before the decrement takes effect in the
  // body, so an empty list runs no pass.
  for (Cardinal i = cp.num_children; i-- > 0;) {
    Widget c = cp.children[i];
    if (c == child || c->core.being_destroyed || !XtIsRealized(c))
      continue;
    if (!(xtk_rem_constraints(c)->type_flg & RemTypeSelectable))
      continue;
    // A popped-down child stays realized but is unmapped, so the window's map state decides, not
    // the widget record.
    XWindowAttributes a;
    if (XGetWindowAttributes(XtDisplay(c), XtWindow(c), &a) && a.map_state == IsViewable) {
      r.selected_widget = c;
      send_selection(c, 2);
      return;
    }
  }
}

// Appends a column spanning x_min to x_max to the end of the row's list. Neighbouring columns
// share their boundary value.
RemCol *
new_col(RemRow *row, unsigned x_min, unsigned x_max)
{
  auto *c = static_cast<RemCol *>(utl_malloc(sizeof(RemCol)));
  c->x_min = x_min;
  c->x_max = x_max;
  c->prev = row->last;
  if (row->last)
    row->last->next = c;
  else
    row->column = c;
  row->last = c;
  return c;
}

// Appends a row that begins as one free column across the whole width. Its height is zero until
// pack_child stretches y_max to the child placed in it.
RemRow *
new_row(RealEstMngrPart &r, unsigned y, unsigned width)
{
  auto *row = static_cast<RemRow *>(utl_malloc(sizeof(RemRow)));
  row->y_min = row->y_max = y;
  row->prev = r.re_last;
  if (r.re_last)
    r.re_last->next = row;
  else
    r.re_ptr = row;
  r.re_last = row;
  new_col(row, 0, width);
  return row;
}

// First-fit packing: the child takes the first free column wide enough for its width plus the gap,
// or opens a new row. For example, in an empty manager 1000 wide, a 200 by 100 child takes column
// 0 to 210, leaves 210 to 1000 free and lands at (10, 10); the next child lands at x 220.
void
pack_child(Widget m, Widget child)
{
  RealEstMngrPart &r = rem_of(m)->rem;
  unsigned mw = m->core.width, cw = child->core.width, ch = child->core.height;
  // The row list is built on the first packed child, so it takes the manager's width at that
  // moment.
  if (!r.re_ptr) {
    RemRow *row = new_row(r, 0, mw);
    row->y_max = r.fill;
  }
  RemRow *row = nullptr;
  RemCol *col = nullptr;
  // The outer loop also stops on col, because the break leaves only the inner loop.
  for (RemRow *rw = r.re_ptr; rw && !col; rw = rw->next)
    for (RemCol *c = rw->column; c; c = c->next)
      if (!c->used && c->x_max - c->x_min >= cw + r.fill) {
        row = rw;
        col = c;
        break;
      }
  if (!col) {
    row = new_row(r, r.re_last->y_max + r.fill, mw);
    col = row->column;
  }
  // The column is split only if at least trash pixels would be left over. With a gap of 10 and
  // trash of 50, a 200 wide child splits a 260 wide column into 210 and 50, but keeps all of a 259
  // wide one.
  if (col->x_max - col->x_min >= cw + r.fill + r.trash) {
    unsigned end = col->x_max;
    col->x_max = col->x_min + cw + r.fill;
    new_col(row, col->x_max, end);
  }
  col->used = 1;
  col->w = child;
  row->y_max = std::max(row->y_max, row->y_min + ch);
  // A row that would end below the manager starts again at the top, and rows opened later continue
  // downwards from there.
  if (row->y_max > m->core.height) {
    row->y_min = 0;
    row->y_max = ch + r.fill;
  }
  XtMoveWidget(child, Position(col->x_min + r.fill), Position(row->y_min + r.fill));
}

// Takes a column out of its row's list and moves the row's head or tail pointer when the column
// stood at an end.
void
unlink_col(RemRow *row, RemCol *c)
{
  if (c->prev)
    c->prev->next = c->next;
  else
    row->column = c->next;
  if (c->next)
    c->next->prev = c->prev;
  else
    row->last = c->prev;
}

// Frees the column held by child and merges it with free neighbours so that wider children fit
// again. With 0 to 210 free, 210 to 420 released and 420 to 1000 free, one column 0 to 1000
// remains. A child that was never packed is not found and changes nothing.
void
unpack_child(Widget m, Widget child)
{
  for (RemRow *row = rem_of(m)->rem.re_ptr; row; row = row->next)
    for (RemCol *c = row->column; c; c = c->next) {
      if (!c->used || c->w != child)
        continue;
      c->used = 0;
      c->w = nullptr;
      // Both neighbours are read before the list changes. After a merge to the left, c becomes the
      // widened left column, so the merge to the right takes over its x_min.
      RemCol *prev = c->prev, *next = c->next;
      if (prev && !prev->used) {
        prev->x_max = c->x_max;
        unlink_col(row, c);
        c = prev;
      }
      if (next && !next->used) {
        next->x_min = c->x_min;
        unlink_col(row, c);
      }
      return;
    }
}

// Places each child 20 pixels right of and below the previous one, and starts over when less than
// 250 pixels remain in either direction. With a start of (10, 250) in a manager 1000 by 800, y
// runs from 250 to 550; the next step, 570, would need 820, so both coordinates return to the
// start.
void
cascade_child(Widget m, Widget child)
{
  RealEstMngrPart &r = rem_of(m)->rem;
  if (m->core.height < r.large_y + 250 || m->core.width < r.large_x + 250) {
    r.large_x = r.large_start_x;
    r.large_y = r.large_start_y;
  }
  XtMoveWidget(child, Position(r.large_x), Position(r.large_y));
  r.large_x = Dimension(r.large_x + 20);
  r.large_y = Dimension(r.large_y + 20);
}

// Explicit placement by the constraints; false when neither distance is given.
bool
place_child(Widget m, Widget child, RealEstConstraintPart *c)
{
  if (!c->h_ref)
    c->h_ref = c->ah_ref;
  if (!c->h_side)
    c->h_side = c->ah_side;
  if (!c->h_dist)
    c->h_dist = c->ah_dist;
  if (!c->v_ref)
    c->v_ref = c->av_ref;
  if (!c->v_side)
    c->v_side = c->av_side;
  if (!c->v_dist)
    c->v_dist = c->av_dist;
  // An axis without a distance keeps the child's current position, even if the other axis is
  // placed.
  int x = child->core.x, y = child->core.y;
  if (c->h_dist) {
    if (c->h_ref != RemRight)
      c->h_ref = RemLeft;
    if (c->h_side != RemRight)
      c->h_side = RemLeft;
    // The reference picks the manager's edge to measure from, the side picks the child's edge that
    // lands there. In a manager 800 wide, distance 20 from the right puts a 100 wide child at 780
    // by its left side, or at 680 by its right side.
    int base = c->h_ref == RemRight ? int(m->core.width) - c->h_dist : c->h_dist;
    x = std::max(0, c->h_side == RemRight ? base - int(child->core.width) : base);
  }
  if (c->v_dist) {
    if (c->v_ref != RemBottom)
      c->v_ref = RemTop;
    if (c->v_side != RemBottom)
      c->v_side = RemTop;
    int base = c->v_ref == RemBottom ? int(m->core.height) - c->v_dist : c->v_dist;
    y = std::max(0, c->v_side == RemBottom ? base - int(child->core.height) : base);
  }
  if (!c->h_dist && !c->v_dist)
    return false;
  // Written into the record: before realization that is all; from a set_values the toolkit
  // then asks for the move.
  child->core.x = Position(x);
  child->core.y = Position(y);
  return true;
}

// The GC draws with exclusive-or, so drawing the same rectangle a second time erases it. Each call
// that shows an outline needs a later one with identical values, before anything beneath it
// changes.
void
draw_outline(Widget m, int x, int y, int w, int h)
{
  XDrawRectangle(XtDisplay(m), XtWindow(m), rem_of(m)->rem.drag_GC, x - 1, y - 1,
                 unsigned(std::max(w, 1)), unsigned(std::max(h, 1)));
}

// Pulls a position back so that the child with its borders stays inside the manager. The zero
// limit comes last, so a child larger than the manager keeps its top left corner visible.
void
clamp_inside(Widget m, Widget child, int *x, int *y)
{
  int mw = m->core.width, mh = m->core.height;
  int w = child->core.width + 2 * child->core.border_width;
  int h = child->core.height + 2 * child->core.border_width;
  if (*x + w > mw)
    *x = mw - w;
  if (*y + h > mh)
    *y = mh - h;
  *x = std::max(0, *x);
  *y = std::max(0, *y);
}

// The child itself does not move during a drag, so its recorded position plus the pointer's travel
// gives the target: a child at x 100, pressed at root x 500 and now at 530, goes to 130. Motion
// events may be read as button events here because both Xlib structures have the same layout up to
// the root coordinates.
void
move_target(Widget m, XEvent *event, int *x, int *y)
{
  *x = move_state.child->core.x + (event->xbutton.x_root - move_state.root_x);
  *y = move_state.child->core.y + (event->xbutton.y_root - move_state.root_y);
  clamp_inside(m, move_state.child, x, y);
}

// Resize loop of the two resize gestures: the outline follows the pointer until one of the
// ending buttons is released; every other event is dispatched as usual.
void
resize_loop(Widget m, Widget child, unsigned end_mask)
{
  Display *dpy = XtDisplay(m);
  XtAppContext app = XtWidgetToApplicationContext(m);
  int x = child->core.x, y = child->core.y, w = child->core.width, h = child->core.height;
  // The left and bottom edges stay fixed while the top and right edges follow the pointer. For a
  // child at y 100 with height 200, bottom is 300; moving the pointer 30 up and 40 right gives y
  // 70, height 230 and 40 more width.
  const int bottom = y + h, x0 = x, w0 = w, y0 = y;
  Window root, sub;
  int rx0, ry0, wx, wy;
  unsigned mask;
  XQueryPointer(dpy, XtWindow(m), &root, &sub, &rx0, &ry0, &wx, &wy, &mask);
  int last_x = rx0, last_y = ry0;
  draw_outline(m, x, y, w, h);
  for (;;) {
    // Asking for pending input instead of waiting for it keeps the loop free to poll the pointer.
    // Timers and other input sources are served below, so the application keeps running during the
    // gesture.
    XtInputMask pending = XtAppPending(app);
    if (pending & XtIMXEvent) {
      XEvent e;
      XtAppNextEvent(app, &e);
      // The limit of 5 keeps the shift within the mask for mice that report higher button numbers.
      if (e.type == ButtonRelease && e.xbutton.button <= 5 && (end_mask & (1u << e.xbutton.button)))
        break;
      XtDispatchEvent(&e);
      continue;
    }
    if (pending) {
      XtAppProcessEvent(app, pending);
      continue;
    }
    int rx, ry;
    XQueryPointer(dpy, XtWindow(m), &root, &sub, &rx, &ry, &wx, &wy, &mask);
    if (rx == last_x && ry == last_y) {
      // Nothing is pending and the pointer rests, so a 5 ms pause keeps the polling from taking
      // the whole processor.
      usleep(5000);
      continue;
    }
    last_x = rx;
    last_y = ry;
    // Erases the old outline while x, y, w and h still hold the values it was drawn with.
    draw_outline(m, x, y, w, h);
    x = x0;
    w = std::max(10, w0 + (rx - rx0));
    y = y0 + (ry - ry0);
    h = bottom - y;
    // Below the minimum height the top edge is set from the bottom one, so the outline does not
    // slide down with the pointer.
    if (h < 10) {
      h = 10;
      y = bottom - 10;
    }
    draw_outline(m, x, y, w, h);
  }
  // Erases the last outline before the child's window changes what lies beneath it.
  draw_outline(m, x, y, w, h);
  XtConfigureWidget(child, Position(std::max(0, x)), Position(std::max(0, y)), Dimension(w),
                    Dimension(h), child->core.border_width);
}

// Returns false when the pointer is on another screen than w.
bool
pointer_on_root(Widget w, int *rx, int *ry)
{
  Window root, sub;
  int wx, wy;
  unsigned mask;
  return XQueryPointer(XtDisplay(w), XtWindow(w), &root, &sub, rx, ry, &wx, &wy, &mask);
}

// Adds or clears one record. Adding a widget that is already listed changes nothing, so each holds
// at most one slot.
void
track_grab(Widget w, bool add)
{
  for (auto &g : grabbed)
    if (g == w) {
      if (!add)
        g = nullptr;
      return;
    }
  if (!add)
    return;
  for (auto &g : grabbed)
    if (!g) {
      g = w;
      return;
    }
}

// w must not be NULL: free slots hold NULL and would match.
bool
has_grab(Widget w)
{
  return std::find(std::begin(grabbed), std::end(grabbed), w) != std::end(grabbed);
}

extern "C" {

static void
grabbed_destroyed(Widget w, XtPointer, XtPointer)
{
  // Frees the slot, so that a later widget allocated at the same address is not taken for one that
  // holds a grab.
  track_grab(w, false);
}

// Raises the manager's direct child around w, so the press may come from any widget nested inside
// it.
static void
pop_button_down(Widget w, XEvent *, String *, Cardinal *)
{
  Widget m;
  Widget child = manager_child(w, &m);
  if (child && XtIsRealized(child))
    XRaiseWindow(XtDisplay(child), XtWindow(child));
}

// Starts the drag: remembers the child and the press position, and draws the first outline at the
// child's present place. The window moves only on release.
static void
mv_button_down(Widget w, XEvent *event, String *, Cardinal *)
{
  Widget m;
  Widget child = manager_child(w, &m);
  if (!child || !XtIsRealized(m) || event->type != ButtonPress)
    return;
  XDefineCursor(XtDisplay(m), XtWindow(m), rem_of(m)->rem.mv_cursor);
  move_state.child = child;
  move_state.root_x = event->xbutton.x_root;
  move_state.root_y = event->xbutton.y_root;
  move_state.ox = child->core.x;
  move_state.oy = child->core.y;
  draw_outline(m, move_state.ox, move_state.oy, child->core.width, child->core.height);
}

static void
mv_button_mot(Widget w, XEvent *event, String *, Cardinal *)
{
  Widget m;
  Widget child = manager_child(w, &m);
  if (!child || child != move_state.child || event->type != MotionNotify)
    return;
  // The order matters: erase at the stored position, compute the new one, then draw there.
  draw_outline(m, move_state.ox, move_state.oy, child->core.width, child->core.height);
  move_target(m, event, &move_state.ox, &move_state.oy);
  draw_outline(m, move_state.ox, move_state.oy, child->core.width, child->core.height);
}

static void
mv_button_up(Widget w, XEvent *event, String *, Cardinal *)
{
  Widget m;
  Widget child = manager_child(w, &m);
  if (!child || child != move_state.child || event->type != ButtonRelease)
    return;
  XUndefineCursor(XtDisplay(m), XtWindow(m));
  // Erases the outline at its last drawn position, which can differ from the release position
  // computed below.
  draw_outline(m, move_state.ox, move_state.oy, child->core.width, child->core.height);
  int x, y;
  // move_target reads the child from move_state, so the gesture can be cleared only after this
  // call.
  move_target(m, event, &x, &y);
  move_state.child = nullptr;
  XtMoveWidget(child, Position(x), Position(y));
}

// Bound on a grip widget: the grip's parent is resized, not the grip itself, until button 1 is
// released.
static void
grip_resize(Widget w, XEvent *, String *, Cardinal *)
{
  Widget target = XtParent(w);
  Widget m = nullptr;
  if (!target || !manager_child(target, &m) || !XtIsRealized(m))
    return;
  resize_loop(m, target, 1u << Button1);
}

static void
resize_widget_handler(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!is_rem(w) || !XtIsRealized(w) || event->type != ButtonPress)
    return;
  int x, y;
  Window sub = None;
  // Finds the manager's direct subwindow under the pointer. sub is None over bare background, and
  // then there is nothing to resize.
  XTranslateCoordinates(XtDisplay(w), event->xbutton.root, XtWindow(w), event->xbutton.x_root,
                        event->xbutton.y_root, &x, &y, &sub);
  Widget child = sub ? XtWindowToWidget(XtDisplay(w), sub) : nullptr;
  if (!child || XtParent(child) != w)
    return;
  resize_loop(w, child, (1u << Button1) | (1u << Button4));
}

static Boolean
cvt_string_to_edge(Display *dpy, XrmValue *, Cardinal *, XrmValue *from, XrmValue *to, XtPointer *)
{
  // The result is stored through an int helper into a resource declared with the size of RemEdge,
  // so the two sizes must agree.
  static_assert(sizeof(RemEdge) == sizeof(int));
  const char *s = static_cast<const char *>(from->addr);
  char low[30];
  if (!xtk_lower_copy(s, low, sizeof low)) {
    XtDisplayStringConversionWarning(dpy, s ? s : "", "RemEdge");
    return False;
  }
  // An unknown word only warns and is stored as RemNone, which placement treats as not given. Text
  // that could not be copied fails the conversion above instead.
  RemEdge result = RemNone;
  if (!strcmp(low, "remleft"))
    result = RemLeft;
  else if (!strcmp(low, "remright"))
    result = RemRight;
  else if (!strcmp(low, "remtop"))
    result = RemTop;
  else if (!strcmp(low, "rembottom"))
    result = RemBottom;
  else
    XtDisplayStringConversionWarning(dpy, s, "RemEdge");
  return xtk_cvt_store_int(to, result);
}

// Runs the function given with the notice and then takes the notice down.
static void
notice_pressed(Widget, XtPointer client, XtPointer)
{
  Widget m = static_cast<Widget>(client);
  RealEstMngrPart &r = rem_of(m)->rem;
  Widget notice = r.popup_widget;
  RemNoticeProc proc = r.popup_func;
  char *data = r.popup_data;
  // Cleared before the call, because the function may show another notice and so store its own
  // function and data here; clearing afterwards would wipe those out.
  r.popup_func = nullptr;
  r.popup_data = nullptr;
  // The function may show a new notice; that one must stay up.
  unsigned long shown = notice_generation;
  if (proc)
    proc(data);
  if (shown == notice_generation)
    XtVyxPopdown(notice);
}

static void
rem_class_initialize()
{
  // Class initialization runs once, before the first manager reads its resources, so the edge
  // names can already be converted by then.
  XtSetTypeConverter(XtRString, "RemEdge", cvt_string_to_edge, nullptr, 0, XtCacheNone, nullptr);
}

static void
rem_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  RealEstMngrPart &r = rem_of(nw)->rem;
  Display *dpy = XtDisplay(nw);
  XColor white, exact;
  Pixel white_pixel = WhitePixel(dpy, 0);
  if (XAllocNamedColor(dpy, DefaultColormap(dpy, 0), "white", &white, &exact))
    white_pixel = white.pixel;
  XGCValues v;
  v.function = GXxor;
  // Without this mode the children's windows would clip the drag outline.
  v.subwindow_mode = IncludeInferiors;
  // Exclusive-or of this value with the background gives white, and a second pass gives the
  // background back.
  v.foreground = nw->core.background_pixel ^ white_pixel;
  r.drag_GC = XtGetGC(nw, GCFunction | GCSubwindowMode | GCForeground, &v);
  // An unset size becomes nearly the whole screen: on one 1280 by 1024 the manager is 1270 wide at
  // x 5 and 984 high at y 10. A given size leaves the position alone too.
  if (nw->core.width == 0) {
    nw->core.width = Dimension(DisplayWidth(dpy, DefaultScreen(dpy)) - 10);
    nw->core.x = 5;
  }
  if (nw->core.height == 0) {
    nw->core.height = Dimension(DisplayHeight(dpy, DefaultScreen(dpy)) - 40);
    nw->core.y = 10;
  }
  r.xcur = 5;
  r.xmax = 0;
  r.ycur = 5;
  r.ymax = 0;
  // fill is the gap in pixels around packed children; trash is the narrowest remainder pack_child
  // splits off as a column of its own.
  r.fill = 10;
  r.trash = 50;
  r.re_ptr = r.re_last = nullptr;
  r.large_x = r.large_start_x;
  r.large_y = r.large_start_y;
  r.widget_being_moved = r.popup_shell = r.popup_widget = nullptr;
  r.popup_func = nullptr;
  r.popup_data = nullptr;
  r.selected_widget = nullptr;
  static XtActionsRec actions[] = {
      {(char *)"popButtonDown", pop_button_down}, {(char *)"mvButtonDown", mv_button_down},
      {(char *)"mvButtonMot", mv_button_mot},     {(char *)"mvButtonUp", mv_button_up},
      {(char *)"gripResize", grip_resize},
  };
  // Registered with the application rather than the class, because these actions are named in
  // translations of children, whose own classes do not define them.
  XtAppAddActions(XtWidgetToApplicationContext(nw), actions, XtNumber(actions));
  // Parsed translations belong to no display; one table serves every manager of the process.
  static XtTranslations parsed = XtParseTranslationTable(move_translations);
  r.mv_trans = parsed;
  r.mv_cursor = XCreateFontCursor(dpy, XC_fleur);
}

static void
rem_destroy(Widget w)
{
  RealEstMngrPart &r = rem_of(w)->rem;
  XtReleaseGC(w, r.drag_GC);
  XFreeCursor(XtDisplay(w), r.mv_cursor);
  for (RemRow *row = r.re_ptr; row;) {
    for (RemCol *c = row->column; c;) {
      // The successor is read before the node is freed; the rows below follow the same rule.
      RemCol *n = c->next;
      utl_free(c);
      c = n;
    }
    RemRow *n = row->next;
    utl_free(row);
    row = n;
  }
  r.re_ptr = r.re_last = nullptr;
}

// Keeps children tied to the right or bottom edge at their distance when the manager changes size;
// all others stay put. With distance 20 and a 100 wide child held by its right side, growing from
// 800 to 1000 moves it from 680 to 880.
static void
rem_resize(Widget w)
{
  CompositePart &cp = rem_of(w)->composite;
  for (Cardinal i = 0; i < cp.num_children; ++i) {
    Widget c = cp.children[i];
    RealEstConstraintPart *k = xtk_rem_constraints(c);
    int x = c->core.x, y = c->core.y;
    bool moved = false;
    if (k->h_ref == RemRight) {
      x = int(w->core.width) - k->h_dist - (k->h_side == RemRight ? int(c->core.width) : 0);
      moved = true;
    }
    if (k->v_ref == RemBottom) {
      y = int(w->core.height) - k->v_dist - (k->v_side == RemBottom ? int(c->core.height) : 0);
      moved = true;
    }
    if (moved)
      XtMoveWidget(c, Position(std::max(0, x)), Position(std::max(0, y)));
  }
}

// Agrees to whatever a child asks. A mere query changes nothing. A request for stacking order
// alone, with no move or resize, also selects a selectable child.
static XtGeometryResult
rem_geometry_manager(Widget child, XtWidgetGeometry *request, XtWidgetGeometry *)
{
  XtGeometryMask mode = request->request_mode;
  if (mode & XtCWQueryOnly)
    return XtGeometryYes;
  xtk_grant_geometry(child, request);
  if ((mode & CWStackMode) && !(mode & (CWX | CWY | CWWidth | CWHeight | CWBorderWidth)) &&
      (xtk_rem_constraints(child)->type_flg & RemTypeSelectable))
    select_child(XtParent(child), child);
  return XtGeometryYes;
}

// Places and equips a new child. Explicit distances win over packing, and packing wins over
// cascading; with none of them the child stays where it was created.
static void
rem_insert_child(Widget child)
{
  // The superclass must enter the child in the list first, since the steps below work on a child
  // of this manager.
  reinterpret_cast<CompositeWidgetClass>(constraintWidgetClass)
      ->composite_class.insert_child(child);
  Widget m = XtParent(child);
  RealEstConstraintPart *c = xtk_rem_constraints(child);
  if (!place_child(m, child, c)) {
    if (c->type_flg & RemTypePack)
      pack_child(m, child);
    else if (c->type_flg & RemTypeCascade)
      cascade_child(m, child);
  }
  if (c->type_flg & RemTypeSelectable)
    select_child(m, child);
  XtTranslations t = rem_of(m)->rem.mv_trans;
  // Augmenting leaves the child's existing bindings in force where they clash with the move
  // gestures.
  XtAugmentTranslations(child, t);
  XtVaSetValues(child, "vyxTranslations", t, nullptr);
}

static void
rem_delete_child(Widget child)
{
  reinterpret_cast<CompositeWidgetClass>(constraintWidgetClass)
      ->composite_class.delete_child(child);
  Widget m = XtParent(child);
  RealEstConstraintPart *c = xtk_rem_constraints(child);
  // The flag alone does not prove that the child was packed, as explicit distances may have placed
  // it; unpack_child then finds no column and returns.
  if (c->type_flg & RemTypePack)
    unpack_child(m, child);
  if (c->type_flg & RemTypeSelectable)
    unselect_child(m, child);
  // Ends a drag on a child that is going away, so move_state keeps no pointer to it.
  if (move_state.child == child)
    move_state.child = nullptr;
}

static void
rem_constraint_initialize(Widget, Widget, ArgList, Cardinal *)
{}

static Boolean
rem_constraint_set_values(Widget, Widget, Widget nw, ArgList, Cardinal *)
{
  // Changed constraints place the child again. Packing and cascading are not repeated.
  place_child(XtParent(nw), nw, xtk_rem_constraints(nw));
  return False;
}

} // extern "C"

XtActionsRec rem_actions[] = {{(char *)"resize_widget_handler", resize_widget_handler}};

} // namespace

// There is no set_values, so a new cascade start set later has no immediate effect; cascade_child
// reads it the next time it starts over.
RealEstMngrClassRec realEstMngrClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&constraintClassRec),
        /* class_name */ (char *)"RealEstMngr",
        /* widget_size */ sizeof(RealEstMngrRec),
        /* class_initialize */ rem_class_initialize,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ rem_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ rem_actions,
        /* num_actions */ XtNumber(rem_actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressMultiple,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ rem_destroy,
        /* resize */ rem_resize,
        /* expose */ XtInheritExpose,
        /* set_values */ nullptr,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ const_cast<char *>(rem_translations),
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ rem_geometry_manager,
        /* change_managed */ nullptr,
        /* insert_child */ rem_insert_child,
        /* delete_child */ rem_delete_child,
        /* extension */ nullptr,
    },
    {
        /* resources */ constraint_resources,
        /* num_resources */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(RealEstConstraintPart),
        /* initialize */ rem_constraint_initialize,
        /* destroy */ nullptr,
        /* set_values */ rem_constraint_set_values,
        /* extension */ nullptr,
    },
    {/* extension */ nullptr},
};

WidgetClass realEstMngrWidgetClass = reinterpret_cast<WidgetClass>(&realEstMngrClassRec);

Widget
VyxRemCreatePopupChild(
    Widget w, const char *name, WidgetClass widget_class, ArgList args, Cardinal nargs)
{
  Widget m = nullptr;
  // Unlike find_manager, this search accepts w itself as the manager. The fallback below then
  // serves to report the failure, and NULL is returned.
  for (Widget p = w; p; p = XtParent(p))
    if (is_rem(p)) {
      m = p;
      break;
    }
  if (!m)
    m = find_manager(w);
  if (!m)
    return nullptr;
  return XtCreateWidget(name, widget_class, m, args, nargs);
}

namespace {

// Moves a popup near its recorded position, keeps it within the manager and, if it has a window,
// raises and maps it.
void
place_popup(Widget m, Widget w)
{
  Position mx = 0, my = 0;
  XtTranslateCoords(m, 0, 0, &mx, &my);
  // The recorded position is read as root coordinates, which is how XtRealEstPopup stores the
  // pointer. With the manager's corner at root x 5, a pointer at 500 gives x 515.
  int x = w->core.x - mx + 20, y = w->core.y - my + 20;
  int ww = w->core.width + 2 * w->core.border_width;
  int wh = w->core.height + 2 * w->core.border_width;
  if (x + ww > int(m->core.width))
    x = int(m->core.width) - ww;
  if (y + wh > int(m->core.height))
    y = int(m->core.height) - wh;
  XtMoveWidget(w, Position(std::max(0, x)), Position(std::max(0, y)));
  if (XtIsRealized(w)) {
    // Raised before it is mapped, so it does not appear behind its siblings first.
    XRaiseWindow(XtDisplay(w), XtWindow(w));
    XtMapWidget(w);
  }
}

// Gives w an exclusive grab at most once, however often it is popped up, so that one popdown is
// enough to undo it. The destroy callback clears the record if w goes away while still up.
void
add_grab(Widget w)
{
  if (has_grab(w))
    return;
  XtAddGrab(w, True, False);
  track_grab(w, true);
  XtAddCallback(w, XtNdestroyCallback, grabbed_destroyed, nullptr);
}

} // namespace

void
VyxRemPopup(Widget w, int grab)
{
  Widget m = find_manager(w);
  if (!m)
    return;
  if (grab)
    add_grab(w);
  if (!XtIsRealized(w)) {
    // Managing would otherwise map the window at once, before place_popup has moved it.
    XtSetMappedWhenManaged(w, False);
    XtManageChild(w);
  }
  place_popup(m, w);
}

void
VyxRemPopdown(Widget w)
{
  if (!w)
    return;
  // Only the window is unmapped. The widget stays realized and managed, so the next popup skips
  // that setup.
  if (XtIsRealized(w))
    XtUnmapWidget(w);
  // XtRemoveGrab warns about a widget that is not on its grab list, so it is called only for
  // recorded ones.
  if (has_grab(w)) {
    track_grab(w, false);
    XtRemoveCallback(w, XtNdestroyCallback, grabbed_destroyed, nullptr);
    XtRemoveGrab(w);
  }
}

// Returns 1 when the popup was placed, 0 when no manager surrounds w. Only XtGrabExclusive adds a
// grab; other kinds leave input as it was.
int
XtVyxPopup(Widget w, XtGrabKind grab)
{
  Widget m = find_manager(w);
  if (!m)
    return 0;
  if (grab == XtGrabExclusive)
    add_grab(w);
  if (!XtIsRealized(w)) {
    XtSetMappedWhenManaged(w, False);
    XtRealizeWidget(w);
    XtManageChild(w);
  }
  place_popup(m, w);
  return 1;
}

void
XtVyxPopdown(Widget w)
{
  VyxRemPopdown(w);
}

// Shows a message on the manager's single notice widget, created on first use and relabelled
// afterwards. A new notice replaces the function of an unanswered one, which is then not called.
// data is kept as a pointer, so it must stay valid until the notice is pressed.
void
XtRealEstPopup(Widget manager, const char *message, RemNoticeProc proc, char *data)
{
  if (!is_rem(manager))
    return;
  RealEstMngrPart &r = rem_of(manager)->rem;
  if (!r.popup_widget) {
    Arg a[1];
    XtSetArg(a[0], "vyxLabel", message);
    r.popup_widget = XtCreateWidget("RealEstPopupWidget", vyxCommandWidgetClass, manager, a, 1);
    XtAddCallback(r.popup_widget, XtNcallback, notice_pressed, manager);
  } else {
    XtVaSetValues(r.popup_widget, "vyxLabel", message, nullptr);
  }
  r.popup_func = proc;
  r.popup_data = data;
  // Lets notice_pressed see that its function has shown a new notice, which it must leave up.
  ++notice_generation;
  int rx = 0, ry = 0;
  // Puts the notice by the pointer by writing its record directly; place_popup turns these root
  // coordinates into the manager's. Without a usable pointer position the old values stay.
  if (XtIsRealized(manager) && pointer_on_root(manager, &rx, &ry)) {
    r.popup_widget->core.x = Position(rx);
    r.popup_widget->core.y = Position(ry);
  }
  XBell(XtDisplay(manager), 50);
  XtVyxPopup(r.popup_widget, XtGrabExclusive);
}

// Selects the manager's child around w. Returns 1 also when that child was already selected, and 0
// when w lies in no manager or its child is not selectable.
int
VyxRemGrabSelect(Widget w)
{
  Widget m = nullptr;
  Widget child = w ? manager_child(w, &m) : nullptr;
  if (!child || !(xtk_rem_constraints(child)->type_flg & RemTypeSelectable))
    return 0;
  select_child(m, child);
  return 1;
}

// The context of the selected child, or NULL when manager is of another class or nothing is
// selected.
TdgCtxPtr
GetActiveContext(Widget manager)
{
  if (!is_rem(manager))
    return nullptr;
  Widget s = rem_of(manager)->rem.selected_widget;
  return s ? XtGetTdgCtx(s) : nullptr;
}
