// The drawing area: a Core widget that owns a drawing context, reports its mouse buttons and
// serves one-shot picks. It also holds the program-wide parent of windows and dialogs.
#include "Xtk/tdgraphics_int.h"

#include <X11/StringDefs.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "Utl/utl_mm.h"
#include "Vsp/dial.h"
#include "Xtk/xtk_host.h"

Widget toplevel = nullptr;

namespace {

// Every widget record of this class starts with the Core part, so the cast holds for drawing areas
// and their subclasses; any other widget would have foreign memory read as this part.
TdGraphicsPart &
tp(Widget w)
{
  return reinterpret_cast<TdGraphicsRec *>(w)->tdgraphics;
}

// Call data shared by every drawing area of the program; the next event overwrites them.
struct Shared {
  VyxPickDataRec pick;
  VyxDragBoxDataRec box, btn3, btn2;
  // True while an outline stands on the screen. Drawing works by exclusive-or, so this flag
  // decides whether the next draw has to erase an old box or starts fresh.
  bool box_drawn;
};
constinit Shared B = {};

#define TG(field) XtOffsetOf(TdGraphicsRec, tdgraphics.field)
// Builds one resource entry for a callback list inside the instance part. The null default leaves
// the list empty until a client adds to it.
#define CB(name, cls, field)                                                                       \
  {                                                                                                \
    (char *)name, (char *)cls, XtRCallback, sizeof(XtCallbackList), TG(field), XtRCallback,        \
        nullptr                                                                                    \
  }

// The three coordinate strings pass through the "3DCoord" converter, so class_initialize must have
// registered it before the first widget fetches its resources. The view is given as a pointer, and
// initialize replaces it with a copy that the widget owns.
XtResource resources[] = {
    CB("callback", "Callback", callbacks),
    CB("pickCallback", "PickCallback", pick_callback),
    CB("pickBoxCallback", "PickBoxCallback", pick_box_callback),
    CB("btnDownCallback", "BtnDownCallback", btndown_callback),
    CB("btn3Callback", "Btn3Callback", btn3_callback),
    CB("btn3DragCallback", "Btn3DragCallback", btn3drag_callback),
    CB("btn2Callback", "Btn2Callback", btn2_callback),
    CB("btn2DragCallback", "Btn2DragCallback", btn2drag_callback),
    {(char *)"tdgView", (char *)"TdgView", XtRPointer, sizeof(VyxTdgViewPtr), TG(view),
     XtRImmediate, nullptr},
    {XtNbackground, XtCBackground, XtRPixel, sizeof(Pixel),
     XtOffsetOf(TdGraphicsRec, core.background_pixel), XtRString, (XtPointer) "#000000"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(TdGraphicsRec, core.border_width), XtRImmediate, (XtPointer)0},
    {(char *)"tdgFixedCamera", (char *)"TdgFixedCamera", (char *)"3DCoord", sizeof(TdgVertex),
     TG(fixed_camera), XtRString, (XtPointer) "0.0 0.0 5.0"},
    {(char *)"tdgFixedReference", (char *)"TdgFixedReference", (char *)"3DCoord", sizeof(TdgVertex),
     TG(fixed_reference), XtRString, (XtPointer) "0.0 0.0 0.0"},
    {(char *)"tdgFixedUpVector", (char *)"TdgFixedUpVector", (char *)"3DCoord", sizeof(TdgVertex),
     TG(fixed_up_vector), XtRString, (XtPointer) "0.0 1.0 0.0"},
    {(char *)"tdgFixedBack", (char *)"TdgFixedBack", XtRFloat, sizeof(float), TG(fixed_back),
     XtRString, (XtPointer) "7.0"},
    {(char *)"tdgFixedFront", (char *)"TdgFixedFront", XtRFloat, sizeof(float), TG(fixed_front),
     XtRString, (XtPointer) "1.0"},
    {(char *)"tdgFixedFov", (char *)"TdgFixedFov", XtRFloat, sizeof(float), TG(fixed_fov),
     XtRString, (XtPointer) "35.0"},
    {(char *)"vyxPickBox", (char *)"VyxPickBox", XtRBool, sizeof(int), TG(pick_box), XtRImmediate,
     (XtPointer)0},
    {(char *)"vyxPickBoxSize", (char *)"VyxPickBoxSize", XtRInt, sizeof(int), TG(data[2]),
     XtRImmediate, (XtPointer)7},
};

// Each name here is looked up in the actions table below, so a renamed action must change in both
// places. The motion entries fire while their button is held.
const char translations[] = "<Btn1Down>: button1down()\n"
                            "<Btn1Motion>: button1motion()\n"
                            "<Btn1Up>: button1up()\n"
                            "<Btn3Down>: button3down()\n"
                            "<Btn3Motion>: button3motion()\n"
                            "<Btn3Up>: button3up()\n"
                            "<Btn2Down>: button2down()\n"
                            "<Btn2Motion>: button2motion()\n"
                            "<Btn2Up>: button2up()";

// Default for the three class methods; it just prints a line, flushed at once so that it appears
// in order with other output.
void
stub()
{
  puts("ChangeCursor stub");
  fflush(stdout);
}

bool
has_callbacks(Widget w, const char *name)
{
  // Xt tells apart a missing list, an empty list and a filled one; the last alone counts as having
  // callbacks.
  return XtHasCallbacks(w, name) == XtCallbackHasSome;
}

// Draws the outline with the exclusive-or context, so a second call with the same corners restores
// the picture. The corners in B.box must therefore stay unchanged between the drawing and the
// erasing call. X wants the upper left corner, which is drag_ll_x with drag_ur_y because y grows
// downwards.
void
draw_box(Widget w)
{
  const VyxDragBoxDataRec &b = B.box;
  XDrawRectangle(XtDisplay(w), XtWindow(w), tp(w).rubber_GC, b.drag_ll_x, b.drag_ur_y,
                 unsigned(b.drag_width), unsigned(b.drag_height));
}

// Orders the press point and the pointer into a lower left and an upper right corner, whichever
// way the drag went. A press at (50, 40) with the pointer at (20, 70) gives ll = (20, 70) and ur =
// (50, 40). Width and height are left to the caller.
void
box_corners(int x, int y)
{
  VyxDragBoxDataRec &b = B.box;
  b.drag_ll_x = b.drag_down_x < x ? b.drag_down_x : x;
  b.drag_ur_x = b.drag_down_x < x ? x : b.drag_down_x;
  b.drag_ur_y = b.drag_down_y < y ? b.drag_down_y : y;
  b.drag_ll_y = b.drag_down_y < y ? y : b.drag_down_y;
}

// Reports a point pick through the shared record and notes the same values in the widget's data
// array. Modifier bits are reduced to 0 or 1. Callbacks that need the values later must copy them,
// since the next pick overwrites the record.
void
serve_pick_callback(Widget w, int x, int y, unsigned state)
{
  TdGraphicsPart &t = tp(w);
  B.pick.x = t.data[0] = x;
  B.pick.y = t.data[1] = y;
  B.pick.tol = t.data[2] = 7;
  B.pick.shift_down = (state & ShiftMask) != 0;
  B.pick.ctrl_down = (state & ControlMask) != 0;
  XtCallCallbacks(w, "pickCallback", &B.pick);
}

// Hands an event this widget does not use to its parent by rewriting the window and dispatching
// again, so that the parent's own translations see it. The event itself is altered, and its
// coordinates stay relative to this widget. An unrealized parent has no window, so nothing is
// sent.
void
to_parent(Widget w, XEvent *event)
{
  Widget parent = XtParent(w);
  if (!parent || !XtIsRealized(parent))
    return;
  event->xany.window = XtWindow(parent);
  XtDispatchEvent(event);
}

void
serve_armed(Widget w, XEvent *event)
{
  TdGraphicsPart &t = tp(w);
  // Cleared before the callbacks run, which makes the pick one-shot and lets a callback arm the
  // widget again for the next press.
  t.armed = 0;
  t.data[0] = event->xbutton.x;
  t.data[1] = event->xbutton.y;
  XtCallCallbacks(w, XtNcallback, t.data);
}

// Chooses what a press means: the start of a box or point pick when pick_box is set, else the
// armed pick, else an event for the parent. With pick_box set the armed state is not looked at.
void
button1down(Widget w, XEvent *event, String *, Cardinal *)
{
  TdGraphicsPart &t = tp(w);
  // Runs first in all three cases and receives the raw event. Since armed is tested afterwards, a
  // callback here can still arm the widget for this very press.
  XtCallCallbacks(w, "btnDownCallback", event);
  if (t.pick_box) {
    B.box.drag_down_x = event->xbutton.x;
    B.box.drag_down_y = event->xbutton.y;
    B.box_drawn = false;
  } else if (t.armed) {
    serve_armed(w, event);
  } else {
    to_parent(w, event);
  }
}

// Without Control a drag stretches the rubber band; with Control held it reports a point pick at
// each motion event instead.
void
button1motion(Widget w, XEvent *event, String *, Cardinal *)
{
  TdGraphicsPart &t = tp(w);
  if (!t.pick_box)
    return;
  unsigned state = event->xmotion.state;
  int ctrl = (state & ControlMask) != 0;
  B.box.ctrl_down = B.pick.ctrl_down = ctrl;
  B.box.shift_down = (state & ShiftMask) != 0;
  if (!ctrl) {
    // The old outline has to go before box_corners overwrites its corners; erasing with new
    // corners would leave the old lines on the screen and add others.
    if (B.box_drawn)
      draw_box(w);
    B.box_drawn = false;
    box_corners(event->xmotion.x, event->xmotion.y);
    B.box.drag_width = B.box.drag_ur_x - B.box.drag_ll_x;
    B.box.drag_height = B.box.drag_ll_y - B.box.drag_ur_y;
    // A box must exceed 2 pixels in one direction to be shown. From a press at (50, 40), the
    // pointer at (52, 41) gives 2 by 1 and draws nothing, while (53, 41) gives 3 by 1 and does. An
    // undrawn box makes the release a point pick.
    if (B.box.drag_width > 2 || B.box.drag_height > 2) {
      draw_box(w);
      B.box_drawn = true;
    }
  } else if (has_callbacks(w, "pickCallback")) {
    serve_pick_callback(w, event->xmotion.x, event->xmotion.y, state);
  }
}

// Ends the gesture with one report at most. A visible box released without Control goes to
// "pickBoxCallback"; a plain click, a Control release or a box that nobody listens for falls
// through to a point pick at the release position.
void
button1up(Widget w, XEvent *event, String *, Cardinal *)
{
  TdGraphicsPart &t = tp(w);
  if (!t.pick_box)
    return;
  unsigned state = event->xbutton.state;
  int ctrl = (state & ControlMask) != 0, shift = (state & ShiftMask) != 0;
  B.box.ctrl_down = B.pick.ctrl_down = ctrl;
  B.box.shift_down = B.pick.shift_down = shift;
  if (B.box_drawn && !ctrl) {
    // Second exclusive-or draw, which removes the outline; it must come before the corners move to
    // the release point.
    draw_box(w);
    B.box_drawn = false;
    box_corners(event->xbutton.x, event->xbutton.y);
    if (has_callbacks(w, "pickBoxCallback")) {
      XtCallCallbacks(w, "pickBoxCallback", &B.box);
      return;
    }
  }
  if (has_callbacks(w, "pickCallback"))
    serve_pick_callback(w, event->xbutton.x, event->xbutton.y, state);
}

// Starts a button-2 or button-3 drag. The callbacks get the raw event, not the record, and run
// before the press point is stored.
void
drag_down(Widget w, XEvent *event, VyxDragBoxDataRec &r, const char *list)
{
  XtCallCallbacks(w, list, event);
  r.drag_down_x = event->xbutton.x;
  r.drag_down_y = event->xbutton.y;
}

// Unlike box_corners this keeps the direction of the drag: a press at (100, 100) with the pointer
// at (90, 130) reports ll = (100, 100) and ur = (90, 130), a displacement of -10 and +30. Width
// and height are not filled in.
void
drag_motion(Widget w, XEvent *event, VyxDragBoxDataRec &r, const char *list)
{
  r.drag_ll_x = r.drag_down_x;
  r.drag_ll_y = r.drag_down_y;
  r.drag_ur_x = event->xmotion.x;
  r.drag_ur_y = event->xmotion.y;
  r.shift_down = (event->xmotion.state & ShiftMask) != 0;
  r.ctrl_down = (event->xmotion.state & ControlMask) != 0;
  XtCallCallbacks(w, list, &r);
}

void
button3down(Widget w, XEvent *e, String *, Cardinal *)
{
  drag_down(w, e, B.btn3, "btn3Callback");
}
void
button3motion(Widget w, XEvent *e, String *, Cardinal *)
{
  drag_motion(w, e, B.btn3, "btn3DragCallback");
}
void
button2down(Widget w, XEvent *e, String *, Cardinal *)
{
  drag_down(w, e, B.btn2, "btn2Callback");
}
void
button2motion(Widget w, XEvent *e, String *, Cardinal *)
{
  drag_motion(w, e, B.btn2, "btn2DragCallback");
}
// Releases of buttons 2 and 3 need no work, because each motion report already carries the whole
// displacement; the action exists so that the translations resolve.
void
button_up(Widget, XEvent *, String *, Cardinal *)
{}

// Bound by no translation: the armed branch of a button-1 press, and a pass to the parent
// unless armed.
void
armed_pick(Widget w, XEvent *event, String *, Cardinal *)
{
  if (tp(w).armed)
    serve_armed(w, event);
  else
    to_parent(w, event);
}
void
pass_unless_armed(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!tp(w).armed)
    to_parent(w, event);
}

XtActionsRec actions[] = {
    {(char *)"button1down", button1down},
    {(char *)"button1motion", button1motion},
    {(char *)"button1up", button1up},
    {(char *)"button3down", button3down},
    {(char *)"button3motion", button3motion},
    {(char *)"button3up", button_up},
    {(char *)"button2down", button2down},
    {(char *)"button2motion", button2motion},
    {(char *)"button2up", button_up},
    {(char *)"tdgArmedPick", armed_pick},
    {(char *)"tdgPassUnlessArmed", pass_unless_armed},
};

// Xt calls this once, before the first widget of the class is created and thus before the
// coordinate defaults are converted.
void
class_initialize()
{
  tdg_add_3dcoord_converter();
}

// Xt calls this for the class itself and again for each subclass. A subclass that stored the
// inherit marker in a method slot gets its superclass's pointer here; the superclass has been
// through this step before, so its slots are already resolved.
void
class_part_initialize(WidgetClass wc)
{
  auto *c = reinterpret_cast<TdGraphicsClassRec *>(wc);
  auto *super = reinterpret_cast<TdGraphicsClassRec *>(wc->core_class.superclass);
  // The superclass of this class is Core, whose record has no tdgraphics_class part to inherit
  // from.
  if (wc == reinterpret_cast<WidgetClass>(&tdGraphicsClassRec))
    return;
  TdGraphicsClassPart &p = c->tdgraphics_class, &s = super->tdgraphics_class;
  if (p.change_cursor == XtInheritTdgStubProc)
    p.change_cursor = s.change_cursor;
  if (p.scroll_cursor == XtInheritTdgStubProc)
    p.scroll_cursor = s.scroll_cursor;
  if (p.get_pick_vector == XtInheritTdgStubProc)
    p.get_pick_vector = s.get_pick_vector;
}

void
initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  TdGraphicsPart &t = tp(nw);
  t.armed = 0;
  t.num_cursor = 6;
  t.cur_cursor = 1;
  t.cursor_list = static_cast<Cursor *>(utl_malloc(6 * sizeof(Cursor)));
  // The widget keeps its own copy of the view, so the caller's structure may disappear after
  // creation. Without one it starts at the origin with radius 1 and a 35 degree angle.
  auto *v = static_cast<VyxTdgViewPtr>(utl_malloc(sizeof(VyxTdgView)));
  *v = t.view ? *t.view : VyxTdgView{{0, 0, 0}, 1.0f, 35.0f};
  t.view = v;
  // The context and the dial need a window, so they stay null until realize; resize, expose and
  // destroy test the context for this reason.
  t.tdg_ctx = nullptr;
  t.dial_stuff = nullptr;
  t.pick_data = nullptr;
  t.rubber_GC = nullptr;
  if (t.pick_box) {
    Display *dpy = XtDisplay(nw);
    XColor c{};
    c.red = c.green = c.blue = 0xFF00;
    c.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dpy, DefaultColormap(dpy, 0), &c);
    XGCValues gv{};
    // Over the background the exclusive-or yields background ^ (background ^ c.pixel) = c.pixel,
    // the light colour, and a second draw yields the background again. IncludeInferiors lets the
    // outline run across child windows.
    gv.function = GXxor;
    gv.subwindow_mode = IncludeInferiors;
    gv.foreground = nw->core.background_pixel ^ c.pixel;
    // Xt may share this context with other widgets, so it must not be modified, and it is given
    // back with XtReleaseGC rather than freed.
    t.rubber_GC = XtGetGC(nw, GCFunction | GCSubwindowMode | GCForeground, &gv);
  }
  // X refuses windows of zero width or height, so an unset size becomes 100.
  if (nw->core.width == 0)
    nw->core.width = 100;
  if (nw->core.height == 0)
    nw->core.height = 100;
}

// Creates the window first, then the drawing context on it, then the dial on the context; each
// step needs the result of the one before.
void
realize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs)
{
  if (XtParent(w)) {
    // The window takes its parent's colormap, so that both interpret pixel values alike.
    attrs->colormap = XtParent(w)->core.colormap;
    *mask |= CWColormap;
  }
  // Backing store is requested where the screen offers it, which saves redraws after the window
  // was covered.
  if (DoesBackingStore(XtScreen(w)) != NotUseful) {
    attrs->backing_store = WhenMapped;
    *mask |= CWBackingStore;
  }
  XtCreateWindow(w, InputOutput, CopyFromParent, *mask, attrs);
  TdGraphicsPart &t = tp(w);
  t.tdg_ctx = TdgMakeTDGWindow(XtDisplay(w), XtWindow(w), w, w->core.x, w->core.y, w->core.width,
                               w->core.height, w->core.background_pixel);
  if (t.tdg_ctx)
    t.dial_stuff = DialSetup(t.tdg_ctx, t.view);
}

// Releases what initialize and realize acquired. The context goes first, then the dial, and the
// view last because the dial was set up with a pointer to it.
void
destroy(Widget w)
{
  TdGraphicsPart &t = tp(w);
  static const char *lists[] = {"callback",        "pickCallback",    "pickBoxCallback",
                                "btnDownCallback", "btn3Callback",    "btn3DragCallback",
                                "btn2Callback",    "btn2DragCallback"};
  for (const char *l : lists)
    XtRemoveAllCallbacks(w, l);
  if (t.tdg_ctx)
    TdgDestroyCtx(t.tdg_ctx);
  t.tdg_ctx = nullptr;
  DialFree(reinterpret_cast<DialStruct *>(t.dial_stuff));
  t.dial_stuff = nullptr;
  // This is the copy made in initialize, since set_values keeps that pointer in place; the
  // caller's view is never freed.
  utl_free(t.view);
  utl_free(t.cursor_list);
  if (t.rubber_GC)
    XtReleaseGC(w, t.rubber_GC);
}

void
resize(Widget w)
{
  TdGraphicsPart &t = tp(w);
  // Before realization there is no context to adjust; realize creates it with whatever size the
  // widget has by then.
  if (!t.tdg_ctx)
    return;
  TdgSetWindowSize(t.tdg_ctx, w->core.x, w->core.y, w->core.width, w->core.height);
  TdgResize(t.tdg_ctx);
  TdgRedraw(t.tdg_ctx);
}

// Redraws the whole picture regardless of the exposed region. The class record asks Xt to compress
// a series of exposures, so one call serves them together.
void
expose(Widget w, XEvent *, Region)
{
  if (tp(w).tdg_ctx)
    TdgRedraw(tp(w).tdg_ctx);
}

// Treats a new view pointer as a source to copy from: its contents go into the widget's own
// structure and the old pointer is put back. A null view therefore keeps the previous one. False
// tells Xt that no redisplay is needed.
Boolean
set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  TdGraphicsPart &o = tp(cur), &n = tp(nw);
  if (n.view != o.view) {
    if (n.view)
      *o.view = *n.view;
    n.view = o.view;
    if (n.dial_stuff)
      DialReset(reinterpret_cast<DialStruct *>(n.dial_stuff), n.view);
  }
  return False;
}

} // namespace

// Compressed motion lets Xt skip outdated pointer positions, so drag callbacks may see jumps; they
// stay correct because each report measures from the press point.
TdGraphicsClassRec tdGraphicsClassRec = {
    {
        /* superclass */ &widgetClassRec,
        /* class_name */ (char *)"TdGraphics",
        /* widget_size */ sizeof(TdGraphicsRec),
        /* class_initialize */ class_initialize,
        /* class_part_initialize */ class_part_initialize,
        /* class_inited */ False,
        /* initialize */ initialize,
        /* initialize_hook */ nullptr,
        /* realize */ realize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ XtExposeCompressSeries,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ destroy,
        /* resize */ resize,
        /* expose */ expose,
        /* set_values */ set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ nullptr,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* change_cursor */ stub,
        /* scroll_cursor */ stub,
        /* get_pick_vector */ stub,
    },
};

WidgetClass tdGraphicsWidgetClass = reinterpret_cast<WidgetClass>(&tdGraphicsClassRec);

// Arms the widget for the next button-1 press, which serve_armed answers through the "callback"
// list. A refused call leaves the earlier data in place.
int
XtTdGraphicsArm(TdGraphicsWidget tdg, char *data)
{
  TdGraphicsPart &t = tdg->tdgraphics;
  if (t.armed) {
    puts("XtTdGraphicsArm : widget already armed");
    fflush(stdout);
    return 0;
  }
  t.armed = 1;
  t.pick_data = data;
  return 1;
}

char *
XtTdGraphicsDisarm(TdGraphicsWidget tdg)
{
  TdGraphicsPart &t = tdg->tdgraphics;
  // Returns before touching the callback list, so a widget that is not armed keeps its callbacks.
  if (!t.armed)
    return nullptr;
  t.armed = 0;
  XtRemoveAllCallbacks(reinterpret_cast<Widget>(tdg), XtNcallback);
  return t.pick_data;
}

int
XtTdGraphicsIsArmed(TdGraphicsWidget tdg)
{
  return tdg->tdgraphics.armed;
}

char *
XtGetTdGraphicsCtx(TdGraphicsWidget tdg)
{
  TdGraphicsPart &t = tdg->tdgraphics;
  if (!t.tdg_ctx) {
    puts("The TDG context is not set up until the widget is realized");
    fflush(stdout);
    return nullptr;
  }
  TdgSetWidget(t.tdg_ctx, reinterpret_cast<Widget>(tdg));
  return reinterpret_cast<char *>(t.tdg_ctx);
}

void
XtGrabDials(TdGraphicsWidget tdg)
{
  TdGraphicsPart &t = tdg->tdgraphics;
  DialGrabFocus(t.tdg_ctx, reinterpret_cast<DialStruct *>(t.dial_stuff));
}

namespace {

// Writes text to name through a temporary in the same directory, renamed only when complete.
int
replace_file(const char *name, const std::string &text)
{
  std::string tmp = std::string(name) + ".tmp";
  FILE *f = fopen(tmp.c_str(), "w");
  if (!f)
    return 0;
  // A short write, a failed flush or a failed close each marks the text as incomplete, because
  // buffered data may hit a full disk late. The calls stand left of "&& ok" so that fclose runs
  // even after an earlier failure.
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (fflush(f) == 0) && ok;
  ok = (fclose(f) == 0) && ok;
  // The rename replaces an existing file in one step; on failure the temporary is removed and the
  // old file stays as it was.
  if (!ok || rename(tmp.c_str(), name) != 0) {
    remove(tmp.c_str());
    return 0;
  }
  return 1;
}

} // namespace

// Writes a text header and then one hexadecimal number per run of equal pixels, row by row from
// the top.
int
tdg_image_dump(TdGraphicsWidget tdg)
{
  Widget w = reinterpret_cast<Widget>(tdg);
  if (!XtIsRealized(w))
    return 0;
  Display *dpy = XtDisplay(w);
  XImage *im = XGetImage(dpy, XtWindow(w), 0, 0, w->core.width, w->core.height, AllPlanes, ZPixmap);
  if (!im)
    return 0;
  // Remembers the colour of each pixel value, since XQueryColor costs a round trip to the server.
  std::map<unsigned long, unsigned long> rgb;
  auto colour = [&](unsigned long p) {
    auto it = rgb.find(p);
    if (it != rgb.end())
      return it->second;
    XColor c{};
    c.pixel = p;
    XQueryColor(dpy, w->core.colormap, &c);
    // X gives 16 bits per channel; the upper 8 of each are packed as 0xRRGGBB.
    unsigned long v = ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
    rgb[p] = v;
    return v;
  };
  char line[64];
  snprintf(line, sizeof line, "Type: 8Bit\nSize: %d %d\n", im->width, im->height);
  std::string text = line;
  for (int y = 0; y < im->height; ++y) {
    int x = 0;
    while (x < im->width) {
      unsigned long p = XGetPixel(im, x, y);
      int run = 1;
      // A run ends at the row's edge, at a different pixel or at 255, the largest count that fits
      // the 8 bits above the colour. A row of 300 pure red pixels becomes "ffff0000" for 255 and
      // "2dff0000" for the remaining 45.
      while (x + run < im->width && run < 255 && XGetPixel(im, x + run, y) == p)
        ++run;
      snprintf(line, sizeof line, "%lx\n", (unsigned long)run << 24 | colour(p));
      text += line;
      x += run;
    }
  }
  XDestroyImage(im);
  return replace_file("TdgImage.img", text);
}

// The lines use the names of the fixed-camera resources above, so a camera dumped here can be
// loaded as the fixed camera through a resource file.
int
tdg_camera_dump(TdGraphicsWidget tdg)
{
  TdgCtxPtr c = tdg->tdgraphics.tdg_ctx;
  if (!c)
    return 0;
  TdgCameraAtts a;
  tdg_inq_camera(c, &a);
  char buf[512];
  snprintf(buf, sizeof buf,
           "*tdgFixedCamera:\t%f %f %f\n*tdgFixedReference:\t%f %f %f\n"
           "*tdgFixedUpVector:\t%f %f %f\n*tdgFixedBack:\t%f\n*tdgFixedFront:\t%f\n"
           "*tdgFixedFov:\t%f\n",
           a.cam.x, a.cam.y, a.cam.z, a.ref.x, a.ref.y, a.ref.z, a.up.x, a.up.y, a.up.z, a.back,
           a.front, a.fov);
  return replace_file("camera_resources.dat", buf);
}

void
tdg_fixed_camera(TdGraphicsWidget tdg)
{
  TdGraphicsPart &t = tdg->tdgraphics;
  TdgCameraAtts a{};
  a.cam = t.fixed_camera;
  a.ref = t.fixed_reference;
  a.up = t.fixed_up_vector;
  a.back = t.fixed_back;
  a.front = t.fixed_front;
  a.fov = t.fixed_fov;
  TdgFlags flags = 31;
  // The dial receives the same camera as the context, so that later dial movements start from the
  // view shown; it is set even when no context exists yet.
  DialSetView(&a, flags);
  if (t.tdg_ctx)
    TdgCamera(t.tdg_ctx, &a, &flags);
}
