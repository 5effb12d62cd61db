// Faceted scrollbar: two arrows and a slider, reports at the press and from a repeat timer
// while the button is held, and new positions while the slider is dragged.
#include <X11/IntrinsicP.h>

#include <X11/CoreP.h>
#include <X11/StringDefs.h>

#include <cstdio>

#include "Xtk/facet.h"
#include "Xtk/scroll_int.h"
#include "Xtk/scrollbar.h"

namespace {

// Instance state shared by the actions, the timer and the drawing. The slider ends are derived
// from the bar length, arrow_length, facet_width and the two percentages, so place_slider must run
// after a change to them and before redraw.
struct ScrollbarPart {
  // 2 is vertical; any other value is treated as horizontal.
  int orientation;
  int facet_width, shade_prcnt;
  // 0 at creation asks sb_initialize to derive it from the bar's thickness.
  int arrow_length;
  int size_prcnt, position_prcnt;
  int first_interval, time_interval;
  XtCallbackList callbacks;
  Vyx3DBorder border;
  // Region 1 to 5 of the current press as numbered by xtk_scrollbar_region, or 6 while no button
  // is held.
  int mouse_field;
  int slider_first, slider_last;
  // Coordinate of the last press or motion event on the slider; a drag is measured from here.
  int scroll_start;
  GC copy_GC;
  // Pending repeat timer, 0 when there is none. Each bar keeps at most one.
  XtIntervalId time_id;
};

// The core part has to come first, since Xt handles the record through a plain Widget pointer.
struct ScrollbarRec {
  CorePart core;
  ScrollbarPart sb;
};

struct ScrollbarClassRec {
  CoreClassPart core_class;
};

ScrollbarPart &
sp(Widget w)
{
  return reinterpret_cast<ScrollbarRec *>(w)->sb;
}

#define SB(field) XtOffsetOf(ScrollbarRec, sb.field)

// vyxBackgroundColor is stored straight in the core background pixel, which sb_initialize then
// uses for the border colours.
XtResource resources[] = {
    {(char *)"vyxOrientation", (char *)"VyxOrientation", XtRInt, sizeof(int), SB(orientation),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxFacetWidth", (char *)"VyxFacetWidth", XtRInt, sizeof(int), SB(facet_width),
     XtRImmediate, (XtPointer)2},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(ScrollbarRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {(char *)"vyxShadePrcnt", (char *)"VyxShadePrcnt", XtRInt, sizeof(int), SB(shade_prcnt),
     XtRImmediate, (XtPointer)15},
    {(char *)"vyxArrowLength", (char *)"VyxArrowLength", XtRInt, sizeof(int), SB(arrow_length),
     XtRImmediate, (XtPointer)0},
    {(char *)"vyxSizePrcnt", (char *)"VyxSizePrcnt", XtRInt, sizeof(int), SB(size_prcnt),
     XtRImmediate, (XtPointer)100},
    {(char *)"vyxPositionPrcnt", (char *)"VyxPositionPrcnt", XtRInt, sizeof(int),
     SB(position_prcnt), XtRImmediate, (XtPointer)0},
    {(char *)"vyxFirstInterval", (char *)"VyxFirstInterval", XtRInt, sizeof(int),
     SB(first_interval), XtRImmediate, (XtPointer)200},
    {(char *)"vyxTimeInterval", (char *)"VyxTimeInterval", XtRInt, sizeof(int), SB(time_interval),
     XtRImmediate, (XtPointer)100},
    {XtNcallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), SB(callbacks), XtRCallback,
     nullptr},
};

// One record serves all scrollbars. A callback gets a pointer to it, and the next report from any
// bar overwrites it, so values needed later must be copied.
VyxScrollbarCallbackRec report;

bool
vertical(Widget w)
{
  return sp(w).orientation == 2;
}

int
length_of(Widget w)
{
  return vertical(w) ? w->core.height : w->core.width;
}

int
thickness_of(Widget w)
{
  return vertical(w) ? w->core.width : w->core.height;
}

void
place_slider(Widget w)
{
  ScrollbarPart &s = sp(w);
  xtk_scrollbar_slider(length_of(w), s.arrow_length, s.facet_width, s.size_prcnt, s.position_prcnt,
                       &s.slider_first, &s.slider_last);
}

void
redraw(Widget w)
{
  // Before realization there is no window to draw in, and X rejects a pixmap of zero width or
  // height.
  if (!XtIsRealized(w) || w->core.width == 0 || w->core.height == 0)
    return;
  ScrollbarPart &s = sp(w);
  Display *dpy = XtDisplay(w);
  // Everything is painted into a pixmap and copied in one step, so the window never shows a
  // half-drawn bar.
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), w->core.width, w->core.height, w->core.depth);
  const int fw = s.facet_width, al = s.arrow_length;
  const int t = thickness_of(w) - 2 * fw;
  const int W = w->core.width, H = w->core.height;
  VyxFill3DRectangle(dpy, pm, s.border, 0, 0, W, H, fw, 1);
  XPoint a1[3], a2[3];
  if (vertical(w)) {
    // With width 16, facet 2 and arrow 12, t is 12 and the first arrow has corners (2, 14), (14,
    // 14) and (8, 1), pointing up. All four triangles list their corners in the same turning
    // direction.
    a1[0] = {short(fw), short(fw + al)};
    a1[1] = {short(fw + t), short(fw + al)};
    a1[2] = {short(fw + t / 2), short(fw - 1)};
    a2[0] = {short(fw), short(H - al - fw)};
    a2[1] = {short(fw + t / 2), short(H - fw)};
    a2[2] = {short(fw + t), short(H - al - fw)};
  } else {
    a1[0] = {short(fw + al), short(fw - 1)};
    a1[1] = {short(fw), short(fw + t / 2)};
    a1[2] = {short(fw + al), short(fw + t)};
    a2[0] = {short(W - al - fw), short(fw - 1)};
    a2[1] = {short(W - al - fw), short(fw + t)};
    a2[2] = {short(W - fw), short(fw + t / 2)};
  }
  // The last argument differs for the part being held. Presses on the track (2 and 4) and the idle
  // value 6 mark neither arrow nor slider.
  VyxFill3DPolygon(dpy, pm, s.border, a1, 3, fw, s.mouse_field == 1 ? 1 : 0);
  VyxFill3DPolygon(dpy, pm, s.border, a2, 3, fw, s.mouse_field == 5 ? 1 : 0);
  int len = s.slider_last - s.slider_first;
  if (vertical(w))
    VyxFill3DRectangle(dpy, pm, s.border, fw + 1, s.slider_first, t - 2, len, fw,
                       s.mouse_field == 3 ? 1 : 0);
  else
    VyxFill3DRectangle(dpy, pm, s.border, s.slider_first, fw + 1, len, t - 2, fw,
                       s.mouse_field == 3 ? 1 : 0);
  XCopyArea(dpy, pm, XtWindow(w), s.copy_GC, 0, 0, unsigned(W), unsigned(H), 0, 0);
  XFreePixmap(dpy, pm);
}

void
call(Widget w, int region, int position)
{
  report.mouse_region = region;
  report.scroll_position = position;
  XtCallCallbackList(w, sp(w).callbacks, &report);
}

// Picks the coordinate that runs along the bar. An event that is neither a button nor a motion
// event gives 0, which xtk_scrollbar_region counts as the first arrow.
int
along(Widget w, XEvent *e)
{
  int x = 0, y = 0;
  if (e->type == ButtonPress || e->type == ButtonRelease) {
    x = e->xbutton.x;
    y = e->xbutton.y;
  } else if (e->type == MotionNotify) {
    x = e->xmotion.x;
    y = e->xmotion.y;
  }
  return vertical(w) ? y : x;
}

extern "C" {

static void
repeat(XtPointer data, XtIntervalId *)
{
  Widget w = static_cast<Widget>(data);
  ScrollbarPart &s = sp(w);
  // An Xt timeout fires once, so this id is already spent; clearing it keeps act_up from removing
  // a dead timer.
  s.time_id = 0;
  // The callbacks may release the button (a nested loop); restart only while still pressed.
  call(w, s.mouse_field, s.position_prcnt);
  // A nonzero time_id here means that a press handled inside the callbacks has already started a
  // timer; a second one would double the repeat rate.
  if (s.mouse_field != 6 && s.time_id == 0)
    s.time_id =
        XtAppAddTimeOut(XtWidgetToApplicationContext(w), unsigned(s.time_interval), repeat, w);
}

static void
act_down(Widget w, XEvent *e, String *, Cardinal *)
{
  ScrollbarPart &s = sp(w);
  int c = along(w, e);
  int region = xtk_scrollbar_region(c, length_of(w), s.arrow_length, s.facet_width, s.slider_first,
                                    s.slider_last);
  if (region == 3)
    s.scroll_start = c;
  // Set before the callbacks run: if the release is handled inside them, act_up stores 6 and the
  // test below then starts no timer.
  s.mouse_field = region;
  redraw(w);
  // A second press without a release in between would otherwise leave the older timer running
  // beside the new one.
  if (s.time_id)
    XtRemoveTimeOut(s.time_id);
  s.time_id = 0;
  call(w, region, s.position_prcnt);
  // The first wait uses first_interval, 200 ms by default; later ones use time_interval, 100 ms by
  // default.
  if (s.mouse_field != 6 && s.time_id == 0)
    s.time_id =
        XtAppAddTimeOut(XtWidgetToApplicationContext(w), unsigned(s.first_interval), repeat, w);
}

static void
act_up(Widget w, XEvent *, String *, Cardinal *)
{
  ScrollbarPart &s = sp(w);
  if (s.time_id)
    XtRemoveTimeOut(s.time_id);
  s.time_id = 0;
  // Besides drawing all parts as idle, this stops repeat from rearming when the release arrives
  // during its callbacks.
  s.mouse_field = 6;
  redraw(w);
}

static void
act_motion(Widget w, XEvent *e, String *, Cardinal *)
{
  ScrollbarPart &s = sp(w);
  // Only a press that began on the slider drags; motion after a press on an arrow or the track is
  // ignored.
  if (s.mouse_field != 3)
    return;
  int c = along(w, e);
  int d = c - s.scroll_start;
  s.scroll_start = c;
  // Must match the track formula in xtk_scrollbar_slider. For length 100, arrow 12, facet 2 and a
  // slider from 50 to 84, track is 70 and free 36, so a drag of 9 pixels adds 25 percent. A slider
  // that fills the track leaves nothing free and cannot move.
  int track = length_of(w) - 2 * s.arrow_length - 2 * s.facet_width - 2;
  int free = track - (s.slider_last - s.slider_first);
  int pos = s.position_prcnt + xtk_scrollbar_step(d, free);
  pos = pos < 0 ? 0 : (pos > 100 ? 100 : pos);
  if (pos == s.position_prcnt)
    return;
  int old_first = s.slider_first;
  s.position_prcnt = pos;
  place_slider(w);
  // On a short bar several percentages share a pixel. Such a step is stored without a redraw or an
  // immediate report, and the repeat timer passes the stored position on.
  if (s.slider_first != old_first) {
    redraw(w);
    call(w, 3, pos);
  }
}

static void
sb_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  ScrollbarPart &s = sp(nw);
  s.border = VyxGet3DBorder(nw, nw->core.background_pixel, s.shade_prcnt);
  s.copy_GC = XtGetGC(nw, 0, nullptr);
  // The default size has to be settled first, because the arrow length depends on the thickness
  // and place_slider on both.
  if (vertical(nw)) {
    if (nw->core.width == 0)
      nw->core.width = 16;
    if (nw->core.height == 0)
      nw->core.height = 100;
  } else {
    if (nw->core.width == 0)
      nw->core.width = 100;
    if (nw->core.height == 0)
      nw->core.height = 16;
  }
  // Gives arrows as long as they are wide: thickness 16 with facet 2 makes 12.
  if (s.arrow_length == 0)
    s.arrow_length = thickness_of(nw) - 2 * s.facet_width;
  // No resource fills these fields, so their starting values must be set here.
  s.mouse_field = 6;
  s.time_id = 0;
  s.scroll_start = 0;
  place_slider(nw);
}

static void
sb_destroy(Widget w)
{
  ScrollbarPart &s = sp(w);
  // A bar destroyed while held must not leave its timer calling a freed widget.
  if (s.time_id)
    XtRemoveTimeOut(s.time_id);
  s.time_id = 0;
  // Gives back the border and the GC obtained in sb_initialize.
  VyxFree3DBorder(w, s.border);
  s.border = nullptr;
  XtReleaseGC(w, s.copy_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
}

static void
sb_resize(Widget w)
{
  // The slider ends are pixel values and go stale when the length changes; the arrow length is
  // kept.
  place_slider(w);
}

static void
sb_expose(Widget w, XEvent *, Region)
{
  redraw(w);
}

static Boolean
sb_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  // The old orientation is put back, so the rest of the request still takes effect.
  if (sp(cur).orientation != sp(nw).orientation) {
    printf("VyxScrollbar: Do not know how to change orientation!\n");
    fflush(stdout);
    sp(nw).orientation = sp(cur).orientation;
  }
  // True makes Xt clear and expose a realized widget, so the new values get drawn through
  // sb_expose.
  return True;
}

} // extern "C"

XtActionsRec actions[] = {
    {(char *)"btnDown", act_down},
    {(char *)"btnUp", act_up},
    {(char *)"btnMotion", act_motion},
};

const char translations[] = "<Btn1Down>: btnDown()\n"
                            "<Btn1Up>: btnUp()\n"
                            "<Btn1Motion>: btnMotion()";

// Exposures may be merged because redraw always paints the whole bar. Motion events are not
// merged, so act_motion sees each one.
ScrollbarClassRec scrollbar_class = {{
    /* superclass */ reinterpret_cast<WidgetClass>(&widgetClassRec),
    /* class_name */ (char *)"VyxScrollbar",
    /* widget_size */ sizeof(ScrollbarRec),
    /* class_initialize */ nullptr,
    /* class_part_initialize */ nullptr,
    /* class_inited */ False,
    /* initialize */ sb_initialize,
    /* initialize_hook */ nullptr,
    /* realize */ XtInheritRealize,
    /* actions */ actions,
    /* num_actions */ XtNumber(actions),
    /* resources */ resources,
    /* num_resources */ XtNumber(resources),
    /* xrm_class */ NULLQUARK,
    /* compress_motion */ False,
    /* compress_exposure */ XtExposeCompressMultiple,
    /* compress_enterleave */ True,
    /* visible_interest */ False,
    /* destroy */ sb_destroy,
    /* resize */ sb_resize,
    /* expose */ sb_expose,
    /* set_values */ sb_set_values,
    /* set_values_hook */ nullptr,
    /* set_values_almost */ XtInheritSetValuesAlmost,
    /* get_values_hook */ nullptr,
    /* accept_focus */ nullptr,
    /* version */ XtVersion,
    /* callback_private */ nullptr,
    /* tm_table */ const_cast<char *>(translations),
    /* query_geometry */ nullptr,
    /* display_accelerator */ XtInheritDisplayAccelerator,
    /* extension */ nullptr,
}};

bool
is_scrollbar(Widget w)
{
  // The null test comes first because XtIsSubclass needs a real widget. The public setters rely on
  // this to ignore NULL and widgets of other classes.
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&scrollbar_class));
}

} // namespace

WidgetClass vyxScrollbarWidgetClass = reinterpret_cast<WidgetClass>(&scrollbar_class);

// Runs no callbacks, so a scrollbar callback can call it without triggering another report. The
// percentages are stored as given, without clamping.
void
VyxScrollbarSetSlider(Widget sb, int size_prcnt, int position_prcnt)
{
  if (!is_scrollbar(sb))
    return;
  sp(sb).size_prcnt = size_prcnt;
  sp(sb).position_prcnt = position_prcnt;
  place_slider(sb);
  redraw(sb);
}

void
VyxScrollbarSetPos(Widget sb, int position_prcnt)
{
  if (!is_scrollbar(sb))
    return;
  // The size is kept. A drag in progress continues from this value, since act_motion adds its step
  // to the stored position.
  sp(sb).position_prcnt = position_prcnt;
  place_slider(sb);
  redraw(sb);
}
