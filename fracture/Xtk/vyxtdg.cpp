// Graphics window: title bar with grips, menu-bar pulldowns, body of legend, drawing area and
// plot; the View and File pulldowns with their camera, data and PostScript files.
#include "Xtk/vyxtdg.h"

#include <X11/IntrinsicP.h>

#include <X11/StringDefs.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Utl/utl_outfile.h"
#include "Vsp/dial.h"
#include "Xtk/command.h"
#include "Xtk/dialog.h"
#include "Xtk/label.h"
#include "Xtk/levels.h"
#include "Xtk/scrollbox.h"
#include "Xtk/tdgraphics_int.h"
#include "Xtk/vyxtdg_int.h"
#include "Xtk/xtk_host.h"
#include "Xtk/xtk_int.h"
#include "Xtk/xyplot.h"

static_assert(sizeof(VyxPickCallbackData) == sizeof(VyxPickDataRec),
              "the window hands the drawing area's pick record on as its own");

namespace {

VyxTdgPart &
tp(Widget w)
{
  return reinterpret_cast<VyxTdgRec *>(w)->tdg;
}

#define TDO(member) XtOffsetOf(VyxTdgRec, tdg.member)
#define CB(name, cls, member)                                                                      \
  {                                                                                                \
    (char *)name, (char *)cls, XtRCallback, sizeof(XtCallbackList), TDO(member), XtRCallback,      \
        nullptr                                                                                    \
  }
#define BOOL_RES(name, cls, member, def)                                                           \
  {                                                                                                \
    (char *)name, (char *)cls, XtRBool, sizeof(int), TDO(member), XtRImmediate, (XtPointer)def     \
  }
#define INT_RES(name, cls, member, def)                                                            \
  {                                                                                                \
    (char *)name, (char *)cls, XtRInt, sizeof(int), TDO(member), XtRImmediate, (XtPointer)def      \
  }
#define PTR_RES(name, cls, member)                                                                 \
  {                                                                                                \
    (char *)name, (char *)cls, XtRPointer, sizeof(XtPointer), TDO(member), XtRImmediate, nullptr   \
  }
#define STR_RES(name, cls, member)                                                                 \
  {                                                                                                \
    (char *)name, (char *)cls, XtRString, sizeof(char *), TDO(member), XtRImmediate, nullptr       \
  }

XtResource resources[] = {
    {XtNwidth, XtCWidth, XtRDimension, sizeof(Dimension), XtOffsetOf(VyxTdgRec, core.width),
     XtRImmediate, (XtPointer)600},
    {XtNheight, XtCHeight, XtRDimension, sizeof(Dimension), XtOffsetOf(VyxTdgRec, core.height),
     XtRImmediate, (XtPointer)600},
    {(char *)"vyxBackgroundColor", (char *)"VyxBackgroundColor", XtRPixel, sizeof(Pixel),
     XtOffsetOf(VyxTdgRec, core.background_pixel), XtRString, (XtPointer) "#262626"},
    {XtNborderWidth, XtCBorderWidth, XtRDimension, sizeof(Dimension),
     XtOffsetOf(VyxTdgRec, core.border_width), XtRImmediate, (XtPointer)0},
    INT_RES("vyxFacetWidth", "VyxFacetWidth", facet_width, 5),
    INT_RES("vyxShadePrcnt", "VyxShadePrcnt", shade_prcnt, 15),
    STR_RES("vyxLabel", "VyxLabel", label),
    {(char *)"vyxFont", (char *)"VyxFont", XtRFontStruct, sizeof(XFontStruct *), TDO(font),
     XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    INT_RES("vyxSpace", "VyxSpace", space, 2),
    {(char *)"vyxWritingColor", (char *)"VyxWritingColor", XtRPixel, sizeof(Pixel),
     TDO(writing_color), XtRString, (XtPointer) "#ff7200"},
    PTR_RES("vyxTdgView", "VyxTdgView", view),
    CB("selectCallback", "SelectCallback", select_callback),
    BOOL_RES("vyxPickBox", "VyxPickBox", pick_box, 0),
    CB("pickCallback", "PickCallback", pick_callback),
    CB("pickBoxCallback", "PickBoxCallback", pick_box_callback),
    CB("btn3DragCallback", "Btn3DragCallback", btn3_drag_callback),
    CB("btn2DragCallback", "Btn2DragCallback", btn2_drag_callback),
    BOOL_RES("vyxHasClose", "VyxHasClose", has_close, 1),
    BOOL_RES("vyxHasResize", "VyxHasResize", has_resize, 1),
    BOOL_RES("vyxHasAxis", "VyxHasAxis", has_axis, 1),
    BOOL_RES("vyxAxisUp", "VyxAxisUp", axis_up, 0),
    BOOL_RES("vyxHasContour", "VyxHasContour", has_contour, 0),
    BOOL_RES("vyxHasViewMenu", "VyxHasViewMenu", has_view_menu, 1),
    BOOL_RES("vyxHasXYPlot", "VyxHasXYPlot", has_xy_plot, 0),
    BOOL_RES("vyxHasGraphics", "VyxHasGraphics", has_graphics, 1),
    INT_RES("vyxTdgNumCon", "VyxTdgNumCon", num_con, 0),
    INT_RES("vyxTdgNumVals", "VyxTdgNumVals", num_vals, 0),
    PTR_RES("vyxTdgConVals", "VyxTdgConVals", con_vals),
    PTR_RES("vyxTdgConColors", "VyxTdgConColors", con_colors),
    BOOL_RES("vyxNewContourData", "VyxNewContourData", new_contour_data, 0),
    PTR_RES("vyxTranslations", "VyxTranslations", aux_trans),
    BOOL_RES("vyxNewPlotData", "VyxNewPlotData", new_plot_data, 0),
    INT_RES("vyxXYNumPoints", "VyxXYNumPoints", num_points, 0),
    PTR_RES("vyxXValues", "VyxXValues", x_values),
    PTR_RES("vyxYValues", "VyxYValues", y_values),
    STR_RES("vyxTitle", "VyxTitle", title),
    STR_RES("vyxXLabel", "VyxXLabel", xlabel),
    STR_RES("vyxYLabel", "VyxYLabel", ylabel),
};

// ---- grip pictures ----------------------------------------------------------------------------

enum { GripClose = 0, GripAxis = 1, GripResize = 2 };

const char *const grip_art[3][15] = {
    {"...............", ".#.....#.....#.", "..#....#....#..", "...#...#...#...", "...............",
     "...............", "...............", "###.........###", "...............", "...............",
     "...............", "...#...#...#...", "..#....#....#..", ".#.....#.....#.", "..............."},
    {"...............", "..#............", "..#............", "..#............", "..#............",
     "..#............", "..#............", "..#............", "..#............", "..#............",
     "..#...........", "..#..#.........", "..#.#..........", "..############.", ".#............."},
    {".......#.......", "......###......", ".....#.#.#.....", ".......#.......", "...#...#...#...",
     "..#....#....#..", ".#.....#.....#.", "###############", ".#.....#.....#.", "..#....#....#..",
     "...#...#...#...", ".......#.......", ".....#.#.#.....", "......###......", ".......#......."},
};

Pixmap
grip_pixmap(Widget w, int kind)
{
  unsigned char bits[15 * 2] = {};
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15 && grip_art[kind][y][x]; ++x)
      if (grip_art[kind][y][x] == '#')
        bits[y * 2 + x / 8] |= static_cast<unsigned char>(1u << (x % 8));
  VyxTdgPart &t = tp(w);
  Display *dpy = XtDisplay(w);
  return XCreatePixmapFromBitmapData(dpy, RootWindowOfScreen(XtScreen(w)),
                                     reinterpret_cast<char *>(bits), 15, 15, t.writing_color,
                                     w->core.background_pixel, w->core.depth);
}

Widget
make_grip(Widget w, const char *name, int kind, const char *override)
{
  VyxTdgPart &t = tp(w);
  t.grip_pixmaps[kind] = grip_pixmap(w, kind);
  int size = 2 * t.int_facet_width + 17;
  Widget g =
      XtVaCreateManagedWidget(name, vyxCommandWidgetClass, w, XtNwidth, size, XtNheight, size,
                              "vyxFacetWidth", 2, "vyxPixmap", t.grip_pixmaps[kind], nullptr);
  if (override)
    XtOverrideTranslations(g, XtParseTranslationTable(override));
  return g;
}

// ---- helpers --------------------------------------------------------------------------------

bool
is_window(Widget w)
{
  return w && XtIsSubclass(w, reinterpret_cast<WidgetClass>(&vyxTdgClassRec));
}

bool
has_entries(Widget w, const char *list)
{
  return XtHasCallbacks(w, (char *)list) == XtCallbackHasSome;
}

void
call_select(Widget w)
{
  if (has_entries(w, "selectCallback"))
    XtCallCallbacks(w, "selectCallback", nullptr);
}

TdgCtxPtr
area_ctx(Widget area)
{
  return area ? reinterpret_cast<TdGraphicsRec *>(area)->tdgraphics.tdg_ctx : nullptr;
}

void
layout(Widget w)
{
  VyxTdgPart &t = tp(w);
  int fw = t.facet_width, sp = t.space, ifw = t.int_facet_width;
  int W = w->core.width, H = w->core.height;
  int x = fw + sp, y = fw + sp;
  t.label_height = 0;
  if (t.close_grip) {
    XtMoveWidget(t.close_grip, Position(x), Position(y));
    x += t.close_grip->core.width;
    t.label_height = t.close_grip->core.height;
  }
  if (t.axis_grip) {
    XtMoveWidget(t.axis_grip, Position(x), Position(y));
    x += t.axis_grip->core.width;
    t.label_height = t.axis_grip->core.height;
  }
  t.label_x = x;
  t.label_y = y;
  if (t.label_height == 0)
    t.label_height = 2 * ifw + (t.font ? t.font->ascent + t.font->descent : 0);
  if (t.resize_grip) {
    int rx = W - fw - sp - t.resize_grip->core.width;
    t.label_width = rx - t.label_x;
    XtMoveWidget(t.resize_grip, Position(rx), Position(y));
  } else {
    t.label_width = W - fw - t.label_x;
  }
  x = fw + sp;
  y = fw + sp + t.label_height;
  if (t.num_pulldowns > 0) {
    t.menu_y = y;
    t.menu_height = t.pulldown[0].label->core.height + 2 * ifw;
    y += t.menu_height;
  }
  y += sp;
  int bw = W - 2 * (sp + fw), bh = H - fw - sp - y;
  if (t.contour) {
    int cw = t.contour->core.width;
    xtk_configure(t.contour, x, y, cw, bh);
    x += cw + 2;
    bw -= cw + 2;
  }
  if (t.xy_plot && !t.tdg_widget) {
    xtk_configure(t.xy_plot, x, y, bw, bh);
  } else if (t.xy_plot) {
    xtk_configure(t.xy_plot, x + (bw - bw / 2 + 2) + 2, y, bw / 2 - 1, bh);
    xtk_configure(t.tdg_widget, x, y, bw - bw / 2 + 2, bh);
  } else if (t.tdg_widget) {
    xtk_configure(t.tdg_widget, x, y, bw, bh);
  }
  if (t.axis_grip && t.axis)
    XtMoveWidget(t.axis, Position(x), Position(y));
  int mx = fw + sp + ifw + 1, my = t.menu_y + ifw;
  for (int i = 0; i < t.num_pulldowns; ++i) {
    XtMoveWidget(t.pulldown[i].label, Position(mx), Position(my));
    XtMoveWidget(t.pulldown[i].menu, Position(mx), Position(my + t.menu_height));
    mx += t.pulldown[i].label->core.width + sp;
  }
}

void
redisplay(Widget w)
{
  if (!XtIsRealized(w))
    return;
  VyxTdgPart &t = tp(w);
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  VyxFill3DRectangle(dpy, win, t.border, 0, 0, w->core.width, w->core.height, t.facet_width, 0);
  VyxFill3DRectangle(dpy, win, t.border, t.label_x + 1, t.label_y + 1, t.label_width - 2,
                     t.label_height - 2, t.int_facet_width, t.selected == 1 ? 1 : 0);
  if (t.label && t.font) {
    int n = int(strlen(t.label));
    int asc = t.font->ascent, desc = t.font->descent;
    int x = t.label_x + t.label_width / 2 - xtk_text_width(t.font, t.label, n) / 2;
    int y = (asc + desc) / 2 + t.label_y + t.label_height / 2 - desc;
    XDrawString(dpy, win, t.writing_GC, x, y, t.label, n);
  }
  if (t.num_pulldowns > 0)
    VyxFill3DRectangle(dpy, win, t.border, t.facet_width + t.space + 1, t.menu_y,
                       int(w->core.width) - 2 * (t.facet_width + t.space) - 2, t.menu_height,
                       t.int_facet_width, 0);
}

Widget
make_legend(Widget w, int facet_width)
{
  VyxTdgPart &t = tp(w);
  return XtVaCreateWidget("contour", vyxLevelsWidgetClass, w, "vyxFacetWidth", facet_width,
                          "vyxLevelColors", t.con_colors, "vyxLevelValues", t.con_vals,
                          "vyxNumLevels", t.num_con, "vyxNumValues", t.num_vals, nullptr);
}

// ---- re-issued reports of the drawing area ----------------------------------------------------

struct DragRecords {
  VyxDragCallbackDataRec box, btn3, btn2;
} drags;

extern "C" void
area_button_down(Widget, XtPointer client, XtPointer)
{
  Widget w = static_cast<Widget>(client);
  if (VyxRemGrabSelect(w))
    call_select(w);
}

extern "C" void
area_pick(Widget, XtPointer client, XtPointer call)
{
  Widget w = static_cast<Widget>(client);
  if (has_entries(w, "pickCallback"))
    XtCallCallbacks(w, "pickCallback", call);
}

void
reissue_drag(Widget w, const char *list, VyxDragCallbackDataRec &rec, XtPointer call)
{
  if (!has_entries(w, list))
    return;
  auto *d = static_cast<VyxDragBoxDataRec *>(call);
  rec.ll_x = d->drag_ll_x;
  rec.ll_y = d->drag_ll_y;
  rec.ur_x = d->drag_ur_x;
  rec.ur_y = d->drag_ur_y;
  rec.shift = d->shift_down;
  rec.ctrl = d->ctrl_down;
  XtCallCallbacks(w, (char *)list, &rec);
}

extern "C" void
area_pick_box(Widget, XtPointer client, XtPointer call)
{
  reissue_drag(static_cast<Widget>(client), "pickBoxCallback", drags.box, call);
}
extern "C" void
area_btn3_drag(Widget, XtPointer client, XtPointer call)
{
  reissue_drag(static_cast<Widget>(client), "btn3DragCallback", drags.btn3, call);
}
extern "C" void
area_btn2_drag(Widget, XtPointer client, XtPointer call)
{
  reissue_drag(static_cast<Widget>(client), "btn2DragCallback", drags.btn2, call);
}

// ---- menu bar ---------------------------------------------------------------------------------

void
hide(Widget w, int n)
{
  VyxTdgPart &t = tp(w);
  if (n < 0 || n >= t.num_pulldowns)
    return;
  if (XtIsRealized(t.pulldown[n].menu))
    XtUnmapWidget(t.pulldown[n].menu);
  if (t.cur_pulldown == n)
    t.cur_pulldown = -1;
}

extern "C" void
pulldown_toggle(Widget button, XtPointer client, XtPointer)
{
  Widget w = XtParent(button);
  VyxTdgPart &t = tp(w);
  int n = int(reinterpret_cast<intptr_t>(client));
  if (t.cur_pulldown == n) {
    hide(w, n);
    return;
  }
  hide(w, t.cur_pulldown);
  t.cur_pulldown = n;
  VyxTdgPulldown &p = t.pulldown[n];
  if (p.type == VyxPulldownDialog)
    VyxDialogSetValues(p.menu, p.db_data);
  if (XtIsRealized(p.menu))
    XRaiseWindow(XtDisplay(p.menu), XtWindow(p.menu));
  XtMapWidget(p.menu);
}

extern "C" void
menu_chosen(Widget menu, XtPointer client, XtPointer call)
{
  Widget w = XtParent(menu);
  int n = int(reinterpret_cast<intptr_t>(client));
  VyxTdgPulldown &p = tp(w).pulldown[n];
  if (p.handler)
    p.handler(menu, p.data, call);
  hide(w, n);
}

extern "C" void
dialog_chosen(Widget dialog, XtPointer client, XtPointer call)
{
  Widget w = XtParent(dialog);
  int n = int(reinterpret_cast<intptr_t>(client));
  VyxTdgPulldown &p = tp(w).pulldown[n];
  if (reinterpret_cast<intptr_t>(call) == 1) {
    VyxDialogGetValues(dialog, p.db_data);
    if (p.handler)
      p.handler(dialog, p.data, p.db_data);
  }
  hide(w, n);
}

/// Steps shared by menus and dialogs: room, the entry and its button. -1 when the bar is full.
int
new_entry(Widget w, const char *label, PulldownType type, XtCallbackProc handler, char *data)
{
  if (!is_window(w) || !label)
    return -1;
  VyxTdgPart &t = tp(w);
  if (t.num_pulldowns >= VYX_TDG_MAX_PULLDOWNS)
    return -1;
  if (!t.pulldown)
    t.pulldown =
        static_cast<VyxTdgPulldown *>(utl_calloc(VYX_TDG_MAX_PULLDOWNS, sizeof(VyxTdgPulldown)));
  int n = t.num_pulldowns;
  VyxTdgPulldown &p = t.pulldown[n];
  p.type = type;
  p.handler = handler;
  p.data = data;
  p.label = XtVaCreateManagedWidget(label, vyxCommandWidgetClass, w, "vyxFacetWidth", 0, nullptr);
  XtAddCallback(p.label, XtNcallback, pulldown_toggle, reinterpret_cast<XtPointer>(intptr_t(n)));
  return n;
}

void
entry_done(Widget w)
{
  ++tp(w).num_pulldowns;
  layout(w);
}

// ---- files ------------------------------------------------------------------------------------

bool
ends_with(const std::string &s, const std::string &tail)
{
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct FileChoice {
  std::string name;
  int done;
};

extern "C" void
camera_file_chosen(Widget, XtPointer client, XtPointer call)
{
  auto *c = static_cast<FileChoice *>(client);
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  c->name = r && r->list_position >= 0 && r->list_item ? r->list_item : "";
  c->done = 1;
}

/// Asks for a camera file in a box at the pointer: for output the typed name with ".cam" added
/// unless it ends so, for input the chosen entry. False for Cancel or an empty name.
bool
choose_camera_file(Widget w, bool output, std::string *name)
{
  Widget frame = VyxRemCreatePopupChild(w, "filebox", vyxFrameWidgetClass, nullptr, 0);
  if (!frame)
    return false;
  FileChoice c{std::string(), 0};
  if (output)
    VyxFileOutput(frame, camera_file_chosen, &c, "cam", nullptr);
  else
    VyxFileSelect(frame, camera_file_chosen, &c, "cam");
  Display *dpy = XtDisplay(w);
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  if (XtIsRealized(w) &&
      XQueryPointer(dpy, XtWindow(w), &root, &child, &rx, &ry, &wx, &wy, &mask)) {
    frame->core.x = Position(rx);
    frame->core.y = Position(ry);
  }
  VyxRemPopup(frame, 1);
  VyxFocusSave focus = VyxDialogTakeFocus(frame);
  XtAppContext app = XtWidgetToApplicationContext(w);
  while (!c.done) {
    XEvent e;
    XtAppNextEvent(app, &e);
    XtDispatchEvent(&e);
  }
  VyxRemPopdown(frame);
  VyxDialogGiveBackFocus(focus);
  while (XtAppPending(app) & XtIMXEvent)
    XtAppProcessEvent(app, XtIMXEvent);
  XtDestroyWidget(frame);
  if (c.name.empty())
    return false;
  *name = c.name;
  if (output && !ends_with(*name, ".cam"))
    *name += ".cam";
  return true;
}

int
write_camera(const std::string &name, const TdgCameraAtts &c)
{
  UtlOutFile out;
  if (!utl_out_open(name.c_str(), &out)) {
    utl_echo_printf("Could not open file %s\n", name.c_str());
    return 0;
  }
  fprintf(out.fp, "%g %g %g\n", double(c.cam.x), double(c.cam.y), double(c.cam.z));
  fprintf(out.fp, "%g %g %g\n", double(c.ref.x), double(c.ref.y), double(c.ref.z));
  fprintf(out.fp, "%g\n", double(c.front));
  fprintf(out.fp, "%g\n", double(c.back));
  fprintf(out.fp, "%g %g %g\n", double(c.up.x), double(c.up.y), double(c.up.z));
  fprintf(out.fp, "%d\n", int(c.perspective));
  fprintf(out.fp, "%g\n", double(c.fov));
  if (!utl_out_commit(&out)) {
    utl_echo_printf("Could not write file %s\n", name.c_str());
    return 0;
  }
  return 1;
}

/// Reads a camera file: all thirteen numbers, finite, a field of view inside (0, 180) and
/// 0 < front < back; otherwise the file is reported and 0 returned with *c unchanged.
int
read_camera(const std::string &name, TdgCameraAtts *c)
{
  FILE *f = fopen(name.c_str(), "r");
  if (!f) {
    utl_echo_printf("Could not open file %s\n", name.c_str());
    return 0;
  }
  TdgCameraAtts r{};
  int persp = 0;
  int got = fscanf(f, "%g %g %g", &r.cam.x, &r.cam.y, &r.cam.z);
  got += fscanf(f, "%g %g %g", &r.ref.x, &r.ref.y, &r.ref.z);
  got += fscanf(f, "%g", &r.front);
  got += fscanf(f, "%g", &r.back);
  got += fscanf(f, "%g %g %g", &r.up.x, &r.up.y, &r.up.z);
  got += fscanf(f, "%d", &persp);
  got += fscanf(f, "%g", &r.fov);
  fclose(f);
  const float all[] = {r.cam.x, r.cam.y, r.cam.z, r.ref.x, r.ref.y, r.ref.z,
                       r.front, r.back,  r.up.x,  r.up.y,  r.up.z,  r.fov};
  bool finite =
      std::all_of(std::begin(all), std::end(all), [](float v) { return std::isfinite(v); });
  if (got != 13 || !finite || !(r.fov > 0.0f && r.fov < 180.0f) ||
      !(r.front > 0.0f && r.front < r.back)) {
    utl_echo_printf("%s holds no camera: the view is kept\n", name.c_str());
    return 0;
  }
  r.perspective = unsigned(persp);
  *c = r;
  return 1;
}

void
apply_camera(TdgCtxPtr ctx, TdgCameraAtts *c)
{
  DialSetView(c, 0x7F);
  TdgFlags f = 0x7F;
  TdgCamera(ctx, c, &f);
}

enum {
  ViewBW,
  ViewColor,
  ViewOutline,
  ViewSave,
  ViewSaveAs,
  ViewReset,
  ViewResetFrom,
  ViewDisplay
};

extern "C" void
view_chosen(Widget menu, XtPointer client, XtPointer call)
{
  Widget w = reinterpret_cast<Widget>(client);
  VyxTdgPart &t = tp(w);
  TdgCtxPtr ctx = area_ctx(t.tdg_widget);
  auto *m = static_cast<XtVyxMenuData *>(call);
  if (!ctx || !m)
    return;
  switch (m->men_but) {
  case ViewBW:
    TdgHardCopy(ctx);
    break;
  case ViewColor:
    TdgHardCopyInColor(ctx);
    break;
  case ViewOutline:
    TdgHardCopyPolyOutline(ctx);
    break;
  case ViewSave:
    tdg_inq_camera(ctx, &t.camera);
    break;
  case ViewSaveAs: {
    std::string name;
    if (choose_camera_file(w, true, &name)) {
      TdgCameraAtts c;
      tdg_inq_camera(ctx, &c);
      write_camera(name, c);
    }
    break;
  }
  case ViewReset:
    if (t.camera.fov != 0.0f) {
      TdgCameraAtts c = t.camera;
      apply_camera(ctx, &c);
    }
    break;
  case ViewResetFrom: {
    std::string name;
    TdgCameraAtts c;
    if (choose_camera_file(w, false, &name) && read_camera(name, &c))
      apply_camera(ctx, &c);
    break;
  }
  case ViewDisplay:
    if (m->pop_but == 0 || m->pop_but == 1) {
      int state = XtVyxMenuGetPopupChk(menu, ViewDisplay, m->pop_but) ? 0 : 1;
      if (m->pop_but == 0)
        TdgVectOnOff(ctx, unsigned(state));
      else
        TdgPolyOnOff(ctx, unsigned(state));
      XtVyxMenuSetPopupChk(menu, ViewDisplay, m->pop_but, state);
    }
    break;
  default:
    break;
  }
}

/// The name from the host's output box with "." and the extension added unless it ends so;
/// false when the box was cancelled.
bool
plot_file_name(const char *extension, std::string *name)
{
  const char *chosen = BlockingFileBoxOutput(extension, nullptr);
  if (!chosen || !*chosen)
    return false;
  *name = chosen;
  std::string tail = std::string(".") + extension;
  if (!ends_with(*name, tail))
    *name += tail;
  return true;
}

extern "C" void
file_chosen(Widget, XtPointer client, XtPointer call)
{
  Widget w = reinterpret_cast<Widget>(client);
  Widget plot = tp(w).xy_plot;
  auto *m = static_cast<XtVyxMenuData *>(call);
  if (!plot || !m || (m->men_but != 0 && m->men_but != 1))
    return;
  bool ascii = m->men_but == 0;
  std::string name;
  if (!plot_file_name(ascii ? "xy" : "ps", &name))
    return;
  UtlOutFile out;
  if (!utl_out_open(name.c_str(), &out)) {
    printf("Could not open file %s\n", name.c_str());
    fflush(stdout);
    return;
  }
  if (ascii) {
    VyxXYDumpData(plot, out.fp);
  } else {
    fprintf(out.fp, "%%!PS-Adobe-1.0\n");
    fprintf(out.fp, "72 720 translate\n1 -1 scale\n");
    fprintf(out.fp, "%d %d translate\n", 0, 0);
    VyxXYPostscript(plot, out.fp, 1.0, 1.0);
    fprintf(out.fp, "stroke\n");
    fprintf(out.fp, "showpage\n");
  }
  if (!utl_out_commit(&out)) {
    printf("Could not write file %s\n", name.c_str());
    fflush(stdout);
  }
}

const char *view_strings[] = {"Hardcopy (B/W)", "Hardcopy (color)", "Hardcopy (polygon outline)",
                              "Save",           "Save as ...",      "Reset",
                              "Reset from ...", "Display control",  nullptr};
const char *display_strings[] = {"display VECTORS", "display POLYGONS", "dismiss", nullptr};
Boolean display_checks[] = {True, True, False};
const char *file_strings[] = {"ASCII", "PostScript", nullptr};

// ---- actions ----------------------------------------------------------------------------------

extern "C" void
act_focus(Widget w, XEvent *, String *, Cardinal *)
{
  if (VyxRemGrabSelect(w))
    call_select(w);
}

extern "C" void
act_propagate(Widget w, XEvent *event, String *, Cardinal *)
{
  xtk_propagate_to_parent(w, event);
}

extern "C" void
act_message(Widget w, XEvent *event, String *, Cardinal *)
{
  if (!event || event->type != ClientMessage || !is_window(w))
    return;
  VyxTdgPart &t = tp(w);
  if (event->xclient.data.b[0] == 1) {
    t.selected = 0;
  } else if (event->xclient.data.b[0] == 2) {
    if (XtIsRealized(w))
      XRaiseWindow(XtDisplay(w), XtWindow(w));
    t.selected = 1;
    if (t.tdg_widget)
      XtGrabDials(reinterpret_cast<TdGraphicsWidget>(t.tdg_widget));
    call_select(w);
  }
  redisplay(w);
}

extern "C" void
act_axis_up(Widget grip, XEvent *, String *, Cardinal *)
{
  Widget w = XtParent(grip);
  if (!is_window(w))
    return;
  VyxTdgPart &t = tp(w);
  if (!t.axis || !XtIsRealized(t.axis))
    return;
  if (t.axis_up) {
    XtUnmapWidget(t.axis);
    t.axis_up = 0;
  } else {
    XRaiseWindow(XtDisplay(t.axis), XtWindow(t.axis));
    XtMapWidget(t.axis);
    t.axis_up = 1;
  }
}

XtActionsRec actions[] = {
    {(char *)"focus", act_focus},
    {(char *)"propagate", act_propagate},
    {(char *)"message", act_message},
};

XtActionsRec app_actions[] = {{(char *)"axisUp", act_axis_up}};

char translations[] = "<Btn1Down>: focus()\n"
                      "<Btn4Down>: propagate()\n"
                      "<Btn5Down>: propagate()\n"
                      "<Message>: message()";

// ---- class methods ----------------------------------------------------------------------------

void
augment_all(Widget w, XtTranslations trans)
{
  XtAugmentTranslations(w, trans);
  CompositePart &c = reinterpret_cast<VyxTdgRec *>(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i)
    XtAugmentTranslations(c.children[i], trans);
}

extern "C" {

static void
tdg_initialize(Widget, Widget nw, ArgList, Cardinal *)
{
  VyxTdgPart &t = tp(nw);
  XtAppAddActions(XtWidgetToApplicationContext(nw), app_actions, XtNumber(app_actions));
  t.label = xtk_strdup(t.label);
  t.int_facet_width = 2;
  t.num_pulldowns = 0;
  t.cur_pulldown = -1;
  t.pulldown = nullptr;
  t.selected = 0;
  t.tdg_ctx = t.dial_stuff = nullptr;
  t.camera = TdgCameraAtts{};
  t.tdg_widget = t.close_grip = t.resize_grip = t.axis_grip = t.axis = t.contour = t.xy_plot =
      nullptr;
  for (Pixmap &p : t.grip_pixmaps)
    p = None;
  for (int i = 0; i < VYX_TDG_MAX_PULLDOWNS; ++i) {
    t.menu_strings[i] = nullptr;
    t.menu_popups[i] = nullptr;
    t.menu_chks[i] = nullptr;
  }
  t.border = VyxGet3DBorder(nw, nw->core.background_pixel, t.shade_prcnt);
  XGCValues v{};
  v.foreground = t.writing_color;
  v.background = nw->core.background_pixel;
  XtGCMask mask = GCForeground | GCBackground;
  if (t.font) {
    v.font = t.font->fid;
    mask |= GCFont;
  }
  t.writing_GC = XtGetGC(nw, mask, &v);
  auto *view = static_cast<VyxTdgView *>(utl_malloc(sizeof(VyxTdgView)));
  if (t.view) {
    *view = *t.view;
  } else {
    *view = VyxTdgView{{0.0f, 0.0f, 0.0f}, 1.0f, 35.0f};
  }
  t.view = view;

  if (t.has_close)
    t.close_grip = make_grip(nw, "closeGrip", GripClose, nullptr);
  if (t.has_axis && t.has_graphics) {
    t.axis_grip = make_grip(nw, "axisGrip", GripAxis, "<Btn1Down>: axisUp()");
    t.axis = XtVaCreateManagedWidget("axis", vyxAxisWidgetClass, nw, XtNmappedWhenManaged, False,
                                     nullptr);
  }
  if (t.has_resize)
    t.resize_grip = make_grip(nw, "resizeGrip", GripResize, "<Btn1Down>: gripResize()");
  if (t.has_contour) {
    t.contour = make_legend(nw, 2);
    XtManageChild(t.contour);
  }
  if (t.has_xy_plot)
    t.xy_plot = XtVaCreateManagedWidget("xy_plot", vyxXYWidgetClass, nw, "vyxFacetWidth", 2,
                                        "vyxXYNumPoints", t.num_points, "vyxXValues", t.x_values,
                                        "vyxYValues", t.y_values, "vyxTitle", t.title, "vyxXLabel",
                                        t.xlabel, "vyxYLabel", t.ylabel, nullptr);
  if (t.has_graphics) {
    t.tdg_widget = XtVaCreateManagedWidget("tdg", tdGraphicsWidgetClass, nw, "vyxPickBox",
                                           t.pick_box, "tdgView", t.view, nullptr);
    XtPointer me = nw;
    XtAddCallback(t.tdg_widget, "btnDownCallback", area_button_down, me);
    XtAddCallback(t.tdg_widget, "btn3Callback", area_button_down, me);
    XtAddCallback(t.tdg_widget, "btn2Callback", area_button_down, me);
    XtAddCallback(t.tdg_widget, "pickCallback", area_pick, me);
    XtAddCallback(t.tdg_widget, "pickBoxCallback", area_pick_box, me);
    XtAddCallback(t.tdg_widget, "btn3DragCallback", area_btn3_drag, me);
    XtAddCallback(t.tdg_widget, "btn2DragCallback", area_btn2_drag, me);
  }
  if (t.has_view_menu && t.has_graphics) {
    static VyxPulldownOptionRec display_option[] = {
        {ViewDisplay, const_cast<char **>(display_strings), display_checks},
        {-1, nullptr, nullptr}};
    VyxTdgAddMenu(nw, "View", view_chosen, reinterpret_cast<char *>(nw),
                  const_cast<char **>(view_strings), display_option);
  }
  if (t.has_xy_plot)
    VyxTdgAddMenu(nw, "File", file_chosen, reinterpret_cast<char *>(nw),
                  const_cast<char **>(file_strings), nullptr);
  if (t.aux_trans)
    augment_all(nw, t.aux_trans);
  layout(nw);
}

static void
tdg_realize(Widget w, XtValueMask *mask, XSetWindowAttributes *attrs)
{
  compositeClassRec.core_class.realize(w, mask, attrs);
  call_select(w);
}

static void
tdg_destroy(Widget w)
{
  VyxTdgPart &t = tp(w);
  XtRemoveAllCallbacks(w, "selectCallback");
  XtRemoveAllCallbacks(w, "pickCallback");
  XtRemoveAllCallbacks(w, "pickBoxCallback");
  VyxFree3DBorder(w, t.border);
  t.border = nullptr;
  XtReleaseGC(w, t.writing_GC);
  xtk_free(t.pulldown);
  t.pulldown = nullptr;
  for (int i = 0; i < VYX_TDG_MAX_PULLDOWNS; ++i) {
    xtk_free(t.menu_strings[i]);
    xtk_free(t.menu_popups[i]);
    xtk_free(t.menu_chks[i]);
  }
  xtk_free(t.view);
  t.view = nullptr;
  xtk_free(t.label);
  t.label = nullptr;
  for (Pixmap p : t.grip_pixmaps)
    if (p != None)
      XFreePixmap(XtDisplay(w), p);
}

static void
tdg_resize(Widget w)
{
  layout(w);
}

static void
tdg_expose(Widget w, XEvent *, Region)
{
  redisplay(w);
}

static void
tdg_change_managed(Widget w)
{
  layout(w);
}

static XtGeometryResult
tdg_geometry_manager(Widget, XtWidgetGeometry *, XtWidgetGeometry *)
{
  return XtGeometryNo;
}

static Boolean
tdg_set_values(Widget cur, Widget, Widget nw, ArgList, Cardinal *)
{
  VyxTdgPart &o = tp(cur), &n = tp(nw);
  if (n.label != o.label) {
    xtk_free(o.label);
    n.label = xtk_strdup(n.label);
  }
  if (n.view != o.view) {
    if (n.view)
      *o.view = *n.view;
    n.view = o.view;
    if (n.tdg_widget)
      XtVaSetValues(n.tdg_widget, "tdgView", n.view, nullptr);
  }
  if (XtIsRealized(nw) && area_ctx(n.tdg_widget))
    tdg_inq_camera(area_ctx(n.tdg_widget), &n.camera);
  if (n.has_contour && !o.has_contour) {
    n.contour = make_legend(nw, n.facet_width);
    n.new_contour_data = False;
    XtManageChild(n.contour);
  } else if (!n.has_contour && o.has_contour) {
    if (n.contour)
      XtDestroyWidget(n.contour);
    n.contour = nullptr;
  } else if (n.contour &&
             (n.num_con != o.num_con || n.num_vals != o.num_vals || n.con_colors != o.con_colors ||
              n.con_vals != o.con_vals || n.new_contour_data)) {
    XtVaSetValues(n.contour, "vyxLevelColors", n.con_colors, "vyxLevelValues", n.con_vals,
                  "vyxNumLevels", n.num_con, "vyxNumValues", n.num_vals, nullptr);
    n.new_contour_data = False;
  }
  if (n.xy_plot &&
      (n.num_points != o.num_points || n.x_values != o.x_values || n.y_values != o.y_values ||
       n.title != o.title || n.xlabel != o.xlabel || n.ylabel != o.ylabel || n.new_plot_data)) {
    XtVaSetValues(n.xy_plot, "vyxXYNumPoints", n.num_points, "vyxXValues", n.x_values, "vyxYValues",
                  n.y_values, "vyxTitle", n.title, "vyxXLabel", n.xlabel, "vyxYLabel", n.ylabel,
                  "vyxNewPlotData", n.new_plot_data, nullptr);
    n.new_plot_data = False;
  }
  if (n.contour != o.contour)
    layout(nw);
  return True;
}

} // extern "C"

} // namespace

VyxTdgClassRec vyxTdgClassRec = {
    {
        /* superclass */ reinterpret_cast<WidgetClass>(&compositeClassRec),
        /* class_name */ (char *)"VyxTdg",
        /* widget_size */ sizeof(VyxTdgRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ tdg_initialize,
        /* initialize_hook */ nullptr,
        /* realize */ tdg_realize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ tdg_destroy,
        /* resize */ tdg_resize,
        /* expose */ tdg_expose,
        /* set_values */ tdg_set_values,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ XtInheritQueryGeometry,
        /* display_accelerator */ XtInheritDisplayAccelerator,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ tdg_geometry_manager,
        /* change_managed */ tdg_change_managed,
        /* insert_child */ XtInheritInsertChild,
        /* delete_child */ XtInheritDeleteChild,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass vyxTdgWidgetClass = reinterpret_cast<WidgetClass>(&vyxTdgClassRec);

TdgCtxPtr
XtGetTdgCtx(Widget w)
{
  return is_window(w) ? area_ctx(tp(w).tdg_widget) : nullptr;
}

void
VyxTdgRedrawAxis(Widget area)
{
  Widget w = area ? XtParent(area) : nullptr;
  if (!is_window(w))
    return;
  VyxTdgPart &t = tp(w);
  if (!t.axis_grip || !t.has_graphics || !t.axis_up || !t.axis || !XtIsRealized(t.axis))
    return;
  XtUnmapWidget(t.axis);
  XRaiseWindow(XtDisplay(t.axis), XtWindow(t.axis));
  XtMapWidget(t.axis);
}

int
VyxTdgAddMenu(Widget w,
              const char *label,
              XtCallbackProc handler,
              char *handler_data,
              char **strings,
              VyxPulldownOptions options)
{
  int n = new_entry(w, label, VyxPulldownMenu, handler, handler_data);
  if (n < 0)
    return 0;
  VyxTdgPart &t = tp(w);
  int count = 0;
  while (strings && strings[count] && count < 59)
    ++count;
  auto **strs = static_cast<char **>(utl_calloc(size_t(count) + 1, sizeof(char *)));
  for (int i = 0; i < count; ++i)
    strs[i] = strings[i];
  char ***popups = nullptr;
  Boolean *chks = nullptr;
  if (options && count > 0) {
    popups = static_cast<char ***>(utl_calloc(size_t(count), sizeof(char **)));
    chks = static_cast<Boolean *>(utl_calloc(size_t(count), sizeof(Boolean)));
    for (VyxPulldownOptionRec *o = options; o->option >= 0; ++o)
      if (o->option < count) {
        popups[o->option] = o->strings;
        chks[o->option] = o->chks ? 1 : 0;
      }
  }
  t.menu_strings[n] = strs;
  t.menu_popups[n] = popups;
  t.menu_chks[n] = chks;
  Widget menu = XtVaCreateWidget(label, vyxMenuWidgetClass, w, "vyxMenuFaceted", False,
                                 "vyxMenuStrings", strs, "vyxMenuButPopChks", chks,
                                 "vyxMenuButPopups", popups, XtNmappedWhenManaged, False, nullptr);
  XtAddCallback(menu, XtNcallback, menu_chosen, reinterpret_cast<XtPointer>(intptr_t(n)));
  XtManageChild(menu);
  t.pulldown[n].menu = menu;
  if (options && count > 0)
    for (VyxPulldownOptionRec *o = options; o->option >= 0; ++o)
      if (o->option < count && o->chks && o->strings)
        for (int k = 0; o->strings[k]; ++k)
          XtVyxMenuSetPopupChk(menu, o->option, k, o->chks[k]);
  entry_done(w);
  return 1;
}

int
VyxTdgAddDialog(Widget w,
                const char *label,
                XtCallbackProc handler,
                char *handler_data,
                VyxDialogItem *dialog,
                int num_opt,
                char *data)
{
  int n = new_entry(w, label, VyxPulldownDialog, handler, handler_data);
  if (n < 0)
    return 0;
  VyxTdgPulldown &p = tp(w).pulldown[n];
  p.db_data = data;
  p.menu = XtVaCreateWidget("dialog", vyxDialogWidgetClass, w, "vyxDialogItems", dialog,
                            "vyxDialogNumItems", num_opt, XtNmappedWhenManaged, False, nullptr);
  XtAddCallback(p.menu, XtNcallback, dialog_chosen, reinterpret_cast<XtPointer>(intptr_t(n)));
  XtManageChild(p.menu);
  entry_done(w);
  return 1;
}

int
VyxTdgAddDestroyCallback(Widget w, XtCallbackProc callback, char *tag)
{
  if (!is_window(w) || !tp(w).close_grip)
    return 0;
  XtAddCallback(tp(w).close_grip, XtNcallback, callback, tag);
  return 1;
}

void
VyxTdgDestroy(Widget w)
{
  for (Widget p = w; p; p = XtParent(p))
    if (is_window(p)) {
      XtDestroyWidget(p);
      return;
    }
}

void
VyxTdgGrabFocus(Widget w)
{
  if (is_window(w) && tp(w).tdg_widget)
    XtGrabDials(reinterpret_cast<TdGraphicsWidget>(tp(w).tdg_widget));
}

void
VyxTdgRaise(Widget w)
{
  if (is_window(w) && XtIsRealized(w))
    XRaiseWindow(XtDisplay(w), XtWindow(w));
}
