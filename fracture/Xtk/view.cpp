// The view-control panel: a faceted composite with sixteen picture buttons (minus and plus of
// eight view functions), their labels, and four command buttons.
#include "Xtk/view.h"

#include <X11/StringDefs.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <cstring>
#include <ctime>

#include "Utl/utl_mm.h"
#include "Vsp/dial.h"
#include "Xtk/command.h"
#include "Xtk/facet_int.h"
#include "Xtk/xtk_int.h"

namespace {

// Builds a panel of picture buttons and turns button presses into "viewFunc" callbacks or changes
// to the Vsp and Dial view state. initialize copies the caller's label and data arrays, draws the
// shared pixmaps, creates the buttons, sizes the panel and then places everything through layout.
// A press on a picture button ends in function_pressed, which calls the callbacks at once and may
// then run its own event loop until the button is released. The pixmaps, the clock hook and the
// record of registered actions are global to all panels; the display-close hooks reset the pixmaps
// and that record. expose draws the function titles, since they are plain text and not child
// widgets.
struct ViewPart {
  char **labels;
  char **data;
  XtCallbackList func;
  Boolean repeat;
  int delay;
  float rot_mag_upincr, rot_mag_downincr, rot_mag_topfac, rot_mag_botfac;
  float tran_mag_upincr, tran_mag_downincr, tran_mag_topfac, tran_mag_botfac;
  Dimension title_x[2][4], title_y[2][4];
  Widget faster, slower, option, fitview;
  Widget buttons[16];
  int max_w, w_w, w_h, height;
};

// The parts must stand in the order of the superclass chain, because vp and fp reach them by
// casting the widget pointer to this record.
struct ViewRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  ViewPart view;
};

struct ViewClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } view_class;
};

// The cast is unchecked, so w must be a view panel. Button callbacks therefore pass XtParent of
// the button.
ViewPart &
vp(Widget w)
{
  return reinterpret_cast<ViewRec *>(w)->view;
}

FacetPart &
fp(Widget w)
{
  return reinterpret_cast<ViewRec *>(w)->facet;
}

// Titles are drawn from the left edge of their column, so a leading blank shifts a short word to
// the right.
char l0[] = "H Rotate", l1[] = "V Rotate", l2[] = "A Rotate", l3[] = " Front", l4[] = "H Trans",
     l5[] = "V Trans", l6[] = " Zoom", l7[] = " Back";
// The closing null is what copy_labels stops at. This array itself is not freed: initialize
// replaces the resource pointer with the panel's own copy.
char *default_labels[] = {l0, l1, l2, l3, l4, l5, l6, l7, nullptr};

#define VW(field) XtOffsetOf(ViewRec, view.field)
// A float default cannot be carried in an XtPointer as an immediate value, so it is given as a
// string that Xt converts.
#define FLOAT_RES(name, cls, field, def)                                                           \
  {                                                                                                \
    (char *)name, (char *)cls, XtRFloat, sizeof(float), VW(field), XtRString, (XtPointer)def       \
  }

XtResource resources[] = {
    {(char *)"viewLabels", (char *)"ViewLabels", XtRPointer, sizeof(char **), VW(labels),
     XtRImmediate, (XtPointer)default_labels},
    {(char *)"viewData", (char *)"ViewData", XtRPointer, sizeof(char **), VW(data), XtRImmediate,
     nullptr},
    {(char *)"viewFunc", (char *)"ViewFunc", XtRCallback, sizeof(XtCallbackList), VW(func),
     XtRCallback, nullptr},
    {(char *)"viewRepeat", (char *)"ViewRepeat", XtRBoolean, sizeof(Boolean), VW(repeat), XtRString,
     (XtPointer) "True"},
    {(char *)"viewDelay", (char *)"ViewDelay", XtRInt, sizeof(int), VW(delay), XtRImmediate,
     (XtPointer)100},
    FLOAT_RES("rotMagUpIncr", "RotMagUpIncr", rot_mag_upincr, "2.0"),
    FLOAT_RES("rotMagDownIncr", "RotMagDownIncr", rot_mag_downincr, "0.707"),
    FLOAT_RES("rotMagTopFactor", "RotMagTopFactor", rot_mag_topfac, "0.1"),
    FLOAT_RES("rotMagBottomFactor", "RotMagBottomFactor", rot_mag_botfac, "0.01"),
    FLOAT_RES("tranMagUpIncr", "TranMagUpIncr", tran_mag_upincr, "2.0"),
    FLOAT_RES("tranMagDownIncr", "TranMagDownIncr", tran_mag_downincr, "0.707"),
    FLOAT_RES("tranMagTopFactor", "TranMagTopFactor", tran_mag_topfac, "0.02"),
    FLOAT_RES("tranMagBottomFactor", "TranMagBottomFactor", tran_mag_botfac, "0.001"),
};

// POSIX fixes CLOCKS_PER_SEC at 1,000,000, so multiplying by 0.001 gives milliseconds. This is
// processor time: it moves on during a held button because the repeat loop polls without sleeping.
long
processor_ms()
{
  return long(double(clock()) * 0.001);
}
typedef long (*ClockFn)(void);
constinit ClockFn clock_hook = nullptr;

long
now_ms()
{
  return clock_hook ? clock_hook() : processor_ms();
}

// ---- Button pictures: 25 x 25 one-bit patterns drawn from a few shapes.

constexpr int P = 25;
// One row takes (25 + 7) / 8 = 4 bytes, so a picture is 100 bytes in the row-padded layout
// XCreatePixmapFromBitmapData expects.
typedef unsigned char Bits[P][(P + 7) / 8];

// The values index pixmaps, so num_pictures has to stay last to give that array its size.
enum Picture {
  rot_h_up,
  rot_h_down,
  rot_v_right,
  rot_v_left,
  rot_ccw,
  rot_cw,
  arrow_in,
  arrow_out,
  arrow_left,
  arrow_right,
  arrow_down,
  arrow_up,
  mag_minus,
  mag_plus,
  num_pictures
};

// Bits run from the least significant upward, as in X bitmap data: x = 10 sets bit 2 of byte 1.
// Points outside the square are dropped, so the shape functions need no clipping of their own.
void
dot(Bits b, int x, int y)
{
  if (x >= 0 && x < P && y >= 0 && y < P)
    b[y][x / 8] |= (unsigned char)(1u << (x % 8));
}

// Steps of 2 degrees give 180 points, enough for a closed outline at the radii used here (at most
// 10). Points that fall on the same pixel do no harm, since dot only sets bits.
void
ring(Bits b, double cx, double cy, double rx, double ry)
{
  for (int a = 0; a < 360; a += 2) {
    double t = a * M_PI / 180;
    dot(b, int(std::lround(cx + rx * std::cos(t))), int(std::lround(cy + ry * std::sin(t))));
  }
}

// Steps once per pixel along the longer axis and truncates the other coordinate: (0,0) to (4,2)
// gives y = 0, 0, 1, 1, 2. When both ends coincide n is 0, and the tests on n avoid a division by
// zero while one dot is still set.
void
line(Bits b, int x0, int y0, int x1, int y1)
{
  int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i)
    dot(b, x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0));
}

// An arrow from (x0, y0) to (x1, y1) with a head at the end.
void
arrow(Bits b, int x0, int y0, int x1, int y1)
{
  line(b, x0, y0, x1, y1);
  double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // Without a direction there is no head to draw, and the division below would be by zero.
  if (len == 0)
    return;
  dx /= len;
  dy /= len;
  // Each barb ends 5 pixels back along the shaft and 4 to one side. For (2,12) to (22,12) the
  // barbs end at (17,16) and (17,8).
  for (int s : {-1, 1})
    line(b, x1, y1, int(std::lround(x1 - 5 * dx + s * 4 * dy)),
         int(std::lround(y1 - 5 * dy - s * 4 * dx)));
}

void
draw_picture(Picture p, Bits b)
{
  // The caller passes an uninitialised array and dot only sets bits, so it must be cleared first.
  // b is a pointer here, hence the size of the type and not of b.
  memset(b, 0, sizeof(Bits));
  const int c = P / 2;
  switch (p) {
  case rot_h_up:
  case rot_h_down:
    ring(b, c, c, 5, 10);
    // y grows downward, so "up" ends at the smaller value: with c = 12 the arrow runs from (17,12)
    // to (17,6), or to (17,18) for down.
    arrow(b, c + 5, c, c + 5, p == rot_h_up ? c - 6 : c + 6);
    break;
  case rot_v_right:
  case rot_v_left:
    ring(b, c, c, 10, 5);
    arrow(b, c, c + 5, p == rot_v_right ? c + 6 : c - 6, c + 5);
    break;
  case rot_ccw:
  case rot_cw:
    ring(b, c, c, 9, 9);
    arrow(b, c, c - 9, p == rot_cw ? c + 5 : c - 5, c - 9);
    break;
  case arrow_in:
    ring(b, c, c, 9, 9);
    line(b, c - 6, c - 6, c + 6, c + 6);
    line(b, c - 6, c + 6, c + 6, c - 6);
    break;
  case arrow_out:
    ring(b, c, c, 9, 9);
    ring(b, c, c, 2, 2);
    ring(b, c, c, 1, 1);
    break;
  case arrow_left:
    arrow(b, P - 3, c, 2, c);
    break;
  case arrow_right:
    arrow(b, 2, c, P - 3, c);
    break;
  case arrow_down:
    arrow(b, c, 2, c, P - 3);
    break;
  case arrow_up:
    arrow(b, c, P - 3, c, 2);
    break;
  case mag_minus:
  case mag_plus:
    ring(b, c - 3, c - 3, 7, 7);
    line(b, c + 2, c + 2, P - 3, P - 3);
    line(b, c - 7, c - 3, c + 1, c - 3);
    if (p == mag_plus)
      line(b, c - 3, c - 7, c - 3, c + 1);
    break;
  default:
    break;
  }
}

// Minus and plus pictures of each function.
constexpr Picture pictures[8][2] = {{rot_h_up, rot_h_down},    {rot_v_right, rot_v_left},
                                    {rot_ccw, rot_cw},         {arrow_in, arrow_out},
                                    {arrow_left, arrow_right}, {arrow_down, arrow_up},
                                    {mag_minus, mag_plus},     {arrow_in, arrow_out}};

// Made once from the first panel of a display connection and shared by every panel on it.
constinit Pixmap pixmaps[num_pictures] = {};
constinit Display *pixmaps_dpy = nullptr;

// Only the ids are forgotten; the server releases the pixmaps with the connection. Clearing them
// matters because a later display may get the same address, and make_pixmaps would then take the
// old ids as valid. A display that no longer owns the cache changes nothing.
void
drop_pixmaps(Display *dpy)
{
  if (pixmaps_dpy != dpy)
    return;
  for (Pixmap &p : pixmaps)
    p = 0;
  pixmaps_dpy = nullptr;
}

// The cache holds the pictures of one display at a time. A panel on another display makes the set
// again and takes over the cache. The colours and depth come from the panel that makes the set, so
// later panels on that display show the same ones whatever their own resources say.
void
make_pixmaps(Widget w)
{
  Display *dpy = XtDisplay(w);
  if (pixmaps[0] && pixmaps_dpy == dpy)
    return;
  pixmaps_dpy = dpy;
  xtk_on_display_close(dpy, drop_pixmaps);
  Window root = RootWindowOfScreen(XtScreen(w));
  for (int i = 0; i < num_pictures; ++i) {
    Bits b;
    draw_picture(Picture(i), b);
    pixmaps[i] = XCreatePixmapFromBitmapData(dpy, root, reinterpret_cast<char *>(b), P, P,
                                             fp(w).writing_color, w->core.background_pixel,
                                             unsigned(w->core.depth));
  }
}

// ---- Labels and entries

char **
copy_labels(char **src, int *max_w, XFontStruct *font)
{
  // Nine zeroed slots for eight labels leave a null at the end.
  auto **dst = static_cast<char **>(utl_calloc(9, sizeof(char *)));
  bool ended = !src;
  *max_w = 0;
  // A short list is filled up with empty strings: {"A", null} gives "A" and seven "". Once the
  // null is met, ended keeps the loop from reading the source beyond it. expose and free_labels
  // can thus rely on eight valid strings.
  for (int i = 0; i < 8; ++i) {
    const char *s = (!ended && src[i]) ? src[i] : "";
    if (!ended && !src[i])
      ended = true;
    dst[i] = xtk_strdup(s);
    int w = xtk_text_width(font, s, int(strlen(s)));
    if (w > *max_w)
      *max_w = w;
  }
  return dst;
}

void
free_labels(char **l)
{
  if (!l)
    return;
  for (int i = 0; i < 8; ++i)
    xtk_free(l[i]);
  utl_free(l);
}

// Copies the pointers and not what they point to, so the caller must keep the entries alive. The
// copy stops at the first null; functions beyond it keep a null entry from the zeroed array, so
// call_func can index 0 to 7 with a short list.
char **
copy_data(char **src)
{
  if (!src)
    return nullptr;
  auto **dst = static_cast<char **>(utl_calloc(9, sizeof(char *)));
  for (int i = 0; i < 8 && src[i]; ++i)
    dst[i] = src[i];
  return dst;
}

// ---- Buttons

void
call_func(Widget panel, int n, int plus)
{
  ViewPart &v = vp(panel);
  // One record serves all calls and is overwritten by the next, so a callback that needs the
  // values later must copy them.
  static VyxViewCallData call;
  call.plus_minus = plus;
  call.data = v.data ? v.data[n] : nullptr;
  XtCallCallbacks(panel, "viewFunc", &call);
}

// Runs inside the button's press callback and, with repeat on, does not return until the button is
// released or goes away. Without "viewFunc" callbacks it returns before taking a grab.
void
function_pressed(Widget button, int n, int plus)
{
  Widget panel = XtParent(button);
  ViewPart &v = vp(panel);
  if (XtHasCallbacks(panel, "viewFunc") != XtCallbackHasSome)
    return;
  call_func(panel, n, plus);
  if (!v.repeat)
    return;
  // Held down: repeat at the interval while the button stays pressed, polling the queue.
  XtAppContext app = XtWidgetToApplicationContext(button);
  Display *dpy = XtDisplay(button);
  // The exclusive grab keeps user input from other widgets while this nested loop runs, so each
  // way out of the loop has to remove it.
  XtAddGrab(button, True, False);
  long t0 = now_ms();
  for (;;) {
    XtInputMask pending = XtAppPending(app);
    if (pending & ~XtIMXEvent) {
      // Timers and other inputs are served without waiting for the next X event.
      XtAppProcessEvent(app, pending & ~XtIMXEvent);
    } else if (pending) {
      XEvent ev;
      XtAppNextEvent(app, &ev);
      // The release ends the loop but is still dispatched, so that the button's unset()
      // translation runs.
      if (ev.type == ButtonRelease && ev.xbutton.button == Button1) {
        XtRemoveGrab(button);
        XtDispatchEvent(&ev);
        break;
      }
      XtDispatchEvent(&ev);
      // An event handler may have unmanaged or destroyed the button; waiting for its release could
      // then go on for ever.
      if (!XtIsManaged(button) || button->core.being_destroyed) {
        XtRemoveGrab(button);
        break;
      }
    } else {
      long t = now_ms();
      // The comparison is strict: with a delay of 100 and t0 = 1000 the next call comes at 1101.
      if (v.delay + t0 < t) {
        call_func(panel, n, plus);
        // Waits until the server has handled the requests so far, so a slow display does not
        // collect a backlog of repeats. t0 is taken afterwards, which leaves the time of the
        // callback and the sync out of the delay.
        XSync(dpy, False);
        t0 = now_ms();
      }
    }
  }
}

void
plus_pressed(Widget w, XtPointer client, XtPointer)
{
  function_pressed(w, int(reinterpret_cast<long>(client)), 1);
}

void
minus_pressed(Widget w, XtPointer client, XtPointer)
{
  function_pressed(w, int(reinterpret_cast<long>(client)), 0);
}

// A non-null client means faster. With the default factors, two "slower" presses roughly undo one
// "faster": a rotation factor of 0.1 becomes 0.2, then 0.1414, then about 0.1.
void
speed_pressed(Widget w, XtPointer client, XtPointer)
{
  ViewPart &v = vp(XtParent(w));
  float rot, tran;
  VspGetRotMagFac(&rot);
  VspGetTranMagFac(&tran);
  bool faster = client != nullptr;
  rot *= faster ? v.rot_mag_upincr : v.rot_mag_downincr;
  tran *= faster ? v.tran_mag_upincr : v.tran_mag_downincr;
  VspSetRotMagFac(&rot);
  VspSetTranMagFac(&tran);
}

void
orient_pressed(Widget, XtPointer, XtPointer)
{
  DialDisplayOption();
}

void
reset_pressed(Widget, XtPointer, XtPointer)
{
  DialFitView();
}

void
act_unset(Widget w, XEvent *, String *, Cardinal *)
{
  XtVyxCommandUnset(w);
}

XtActionsRec panel_actions[] = {{(char *)"unset", act_unset}};

// notify() stands on the press and not on the release, because function_pressed repeats while the
// button is down and itself waits for the release.
const char button_translations[] = "<Btn1Down>: set() notify()\n"
                                   "<Btn1Up>: unset()\n"
                                   "<EnterWindow>: highlight()\n"
                                   "<LeaveWindow>: unhighlight()";

// Needs the inner origin (i_x, i_y), the column width, the button size and the panel height, so
// initialize calls it last before managing the children. With i_x = 2 and max_w = 62 the columns
// start at 13, 85, 157 and 229, and the command buttons at 301, 10 pixels after the last column.
void
layout(Widget w)
{
  ViewPart &v = vp(w);
  FacetPart &f = fp(w);
  int d = f.vyx_font ? f.vyx_font->max_bounds.descent : 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) {
      v.title_x[i][j] = Dimension(f.i_x + j * (v.max_w + 10) + 11);
      v.title_y[i][j] = Dimension(f.i_y - d + i * (v.w_h + 5) + (i + 1) * (v.height + 10) + 1);
      // Function k owns buttons 2k (minus) and 2k + 1 (plus), the same pairing as in initialize:
      // row 1, column 1 is function 5 with buttons 10 and 11.
      int k = 4 * i + j;
      Position y = Position(v.title_y[i][j] + d + 5);
      XtMoveWidget(v.buttons[2 * k], Position(v.title_x[i][j]), y);
      XtMoveWidget(v.buttons[2 * k + 1], Position(v.title_x[i][j] + v.w_w + 1), y);
    }
  Position x = Position(f.i_x + 4 * v.max_w + 51);
  // The command buttons form two pairs around the middle: for c = 67 and a button height of 20
  // they start at 27, 47, 72 and 92.
  int c = w->core.height / 2;
  int hs = v.slower->core.height;
  XtMoveWidget(v.faster, x, Position(c - 2 * v.faster->core.height));
  XtMoveWidget(v.slower, x, Position(c - hs));
  XtMoveWidget(v.option, x, Position(c + hs - 15));
  XtMoveWidget(v.fitview, x, Position(c + 2 * hs - 15));
}

// The child is created unmanaged; initialize manages it once its place is known. The name serves
// as the label too.
Widget
command(Widget parent, const char *name, XtCallbackProc proc, XtPointer client)
{
  Widget b = XtVaCreateWidget(name, vyxCommandWidgetClass, parent, "vyxLabel", name, nullptr);
  XtAddCallback(b, XtNcallback, proc, client);
  return b;
}

void
same_width(Widget a, Widget b)
{
  Dimension w = std::max(a->core.width, b->core.width);
  XtResizeWidget(a, w, a->core.height, a->core.border_width);
  XtResizeWidget(b, w, b->core.height, b->core.border_width);
}

XtAppContext actions_added_to = nullptr;

void
forget_actions(Display *)
{
  actions_added_to = nullptr;
}

void
initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  // Actions belong to an application context: each new one (known by its display's closing,
  // as it may reuse the address of an old one) gets them.
  if (actions_added_to != XtWidgetToApplicationContext(nw)) {
    XtAppAddActions(XtWidgetToApplicationContext(nw), panel_actions, XtNumber(panel_actions));
    actions_added_to = XtWidgetToApplicationContext(nw);
    xtk_on_display_close(XtDisplay(nw), forget_actions);
  }
  ViewPart &v = vp(nw);
  FacetPart &f = fp(nw);
  // The resources still point at the caller's arrays here. Replacing them with copies lets destroy
  // and set_values free them without touching the caller's memory.
  v.labels = copy_labels(v.labels, &v.max_w, f.vyx_font);
  v.data = copy_data(v.data);
  make_pixmaps(nw);
  static XtTranslations tr = XtParseTranslationTable(button_translations);
  for (int i = 0; i < 16; ++i) {
    int n = i / 2;
    // Even buttons are minus and odd ones plus: i = 5 gives function 2 with its plus picture,
    // rot_cw.
    Pixmap pm = pixmaps[pictures[n][i % 2]];
    v.buttons[i] =
        XtVaCreateWidget("toggle", vyxCommandWidgetClass, nw, "vyxPixmap", pm, "vyxFacetWidth", 2,
                         XtNwidth, 31, XtNheight, 31, XtNtranslations, tr, nullptr);
    XtAddCallback(v.buttons[i], XtNcallback, i % 2 ? plus_pressed : minus_pressed,
                  reinterpret_cast<XtPointer>(long(n)));
  }
  v.w_w = v.buttons[0]->core.width;
  v.w_h = v.buttons[0]->core.height;
  // A column must hold both its title and two buttons. Titles at most 50 wide with buttons of 31
  // widen the column to 62; a title of 80 instead widens each button to 80 / 2 - 2 = 38.
  if (v.max_w < 2 * v.w_w) {
    v.max_w = 2 * v.w_w;
  } else {
    v.w_w = v.max_w / 2 - 2;
    for (Widget b : v.buttons)
      XtResizeWidget(b, Dimension(v.w_w), Dimension(v.w_h), b->core.border_width);
  }
  v.faster = command(nw, "faster", speed_pressed, reinterpret_cast<XtPointer>(1));
  v.slower = command(nw, "slower", speed_pressed, nullptr);
  v.option = command(nw, "orient", orient_pressed, nullptr);
  v.fitview = command(nw, "reset", reset_pressed, nullptr);
  int width = 4 * v.max_w + 2 * f.facet_width + 52;
  // The widths must be equalised before the next sum, which reads only one button of each pair.
  same_width(v.faster, v.slower);
  same_width(v.option, v.fitview);
  width += std::max(v.option->core.width, v.faster->core.width) + 10;
  v.height = f.vyx_font ? f.vyx_font->max_bounds.ascent + f.vyx_font->max_bounds.descent : 0;
  nw->core.width = Dimension(width);
  nw->core.height = Dimension(2 * (v.height + v.w_h + f.facet_width + 21));
  // The panel has just received its size, so the facet geometry is computed again through the
  // class record before layout reads i_x and i_y.
  VyxXtProc ci = xtk_facet_class(XtClass(nw))->compute_internals;
  if (ci)
    ci(nw, &f);
  layout(nw);
  XtManageChildren(v.buttons, 16);
  Widget cmds[4] = {v.faster, v.slower, v.option, v.fitview};
  XtManageChildren(cmds, 4);
}

// Frees only the panel's own arrays and label strings; the entries of the data array belong to the
// caller, and Xt destroys the child widgets.
void
destroy(Widget w)
{
  ViewPart &v = vp(w);
  free_labels(v.labels);
  v.labels = nullptr;
  xtk_free(v.data);
  v.data = nullptr;
}

void
expose(Widget w, XEvent *event, Region region)
{
  if (!XtIsRealized(w))
    return;
  // The facets are drawn first so that the titles end up on top of them.
  xtk_facet_redisplay(w, event, region);
  ViewPart &v = vp(w);
  FacetPart &f = fp(w);
  if (!v.labels || !f.writing_GC)
    return;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) {
      const char *s = v.labels[4 * i + j];
      XDrawString(XtDisplay(w), XtWindow(w), f.writing_GC, v.title_x[i][j], v.title_y[i][j], s,
                  int(strlen(s)));
    }
}

// A change is recognised by the pointer alone: an untouched resource still holds the panel's copy,
// while a newly given array differs from it. Editing the caller's array in place therefore has no
// effect until it is set again. Only labels ask for a redraw, since data is not visible.
Boolean
set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  ViewPart &o = vp(cur), &n = vp(nw);
  Boolean redraw = False;
  if (n.labels != o.labels) {
    free_labels(o.labels);
    int max_w;
    n.labels = copy_labels(n.labels, &max_w, fp(nw).vyx_font);
    redraw = True;
  }
  if (n.data != o.data) {
    xtk_free(o.data);
    n.data = copy_data(n.data);
  }
  return redraw;
}

} // namespace

// There is no resize procedure: layout runs only in initialize, so the children keep their places
// when the panel's size changes.
static ViewClassRec vyxViewClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&vyxCompClassRec),
        /* class_name */ (char *)"VyxView",
        /* widget_size */ sizeof(ViewRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ initialize,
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
        /* destroy */ destroy,
        /* resize */ nullptr,
        /* expose */ expose,
        /* set_values */ set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ XtInheritGeometryManager,
        /* change_managed */ nullptr,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {
        /* draw_facets */ VyxInheritFacetProc,
        /* draw_background */ VyxInheritFacetProc,
        /* draw_border */ VyxInheritFacetProc,
        /* draw_high_border */ VyxInheritFacetProc,
        /* compute_internals */ VyxInheritFacetProc,
        /* draw_facet_area */ nullptr,
    },
    {0}};

WidgetClass vyxViewWidgetClass = reinterpret_cast<WidgetClass>(&vyxViewClassRec);

// The hook applies to all panels and is read at each poll, so it takes effect at once. Only
// differences between readings count, so the clock may start at any value.
void
vyx_view_set_clock(long (*clock_ms)(void))
{
  clock_hook = clock_ms;
}
