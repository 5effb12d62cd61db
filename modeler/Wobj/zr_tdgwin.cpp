// The modeler's model window: segments by key, vectors, polygons and point markers drawn
// through the graphics library, picking, focus, and the window's callbacks turned into the
// modeler's own.
#include "Wobj/zr_tdgwin.h"
#include "Wobj/zr_pickbox.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "Col/zr_winmgr.h"
#include "Dgb/dgb_Message.h"
#include "Utl/tbl.h"
#include "Vsp/dial.h"
#include "Xtk/command.h"
#include "Xtk/rem.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/vyxtdg.h"

// Turns one graphics widget into an object driven by messages. The factory's "new" builds the
// widget, registers the static handlers below with the object's handle as client data and keeps
// the drawing context; the instance methods then reach that state through part(). Drawing calls
// return without effect while the context is null, as it is for an object made without a parent or
// after the close grip was confirmed. Segments are rows of a table, and callers hold only their
// keys. Widget events travel the other way: a handler recovers the object from its client data,
// converts the event and calls the one callback registered for that kind.
const char *const kLocTdgKillQuestion = "Kill window? All data will be removed.";

namespace {

// One row of SegTable. The key that "openSeg" returns is the row's table key, and entry() turns it
// back into this record.
struct SegEntry {
  unsigned short all_pts;
  // Null until the row is opened while a drawing context exists; on, off and free skip a null
  // segment.
  TdgSegment seg_ptr;
  // Created together with the row and owned by it, so w_free_seg and w_free release it before the
  // row goes.
  tblHandle ptTB;
};

struct LocTdgWindowPart {
  // Null means there is nothing to draw on; on_close clears it before it calls the owner.
  TdgCtxPtr win_ctx;
  Widget window3d;
  // 0 draws vectors in the window colour held in the next three fields, 1 leaves them in the
  // segment's colour.
  int defaultVecColor;
  float vecRed, vecGreen, vecBlue;
  int pnt_factor;
  tblHandle SegTable;
  // Key of the segment opened last, or -1 when it has been closed or freed.
  int open_seg_key;
  LocTdgDataCallback destroy_callback;
  void *destroy_data;
  LocTdgDataCallback select_callback;
  void *select_data;
  // Set when a select event arrives while no select callback is registered; w_add_select_cb
  // delivers it.
  int select_pending;
  LocTdgPickCallback pick_callback;
  void *pick_data;
  LocTdgPickBoxCallback pick_box_callback;
  void *pick_box_data;
  LocTdgMenuCallback menu_callback;
  void *menu_data;
};

// The core part stands first because the superclass works on the start of the same instance. The
// class definition at the end of the file registers the size of this whole record, so new fields
// belong in LocTdgWindowPart.
struct LocTdgWindowRec {
  OdcCorePart core;
  LocTdgWindowPart win;
};

constexpr int kSegStep = 5;
constexpr int kPointStep = 10;
constexpr int kWindowType = 12; // the layout manager's kind of a model window

// Indexed by the colour argument of "addPolygon": 0 is a light grey-blue, 1 red, 2 green.
// w_add_polygon checks the index against 2, so a further colour needs that bound raised as well.
const TdgColor kPolygonColors[3] = {
    {0.695f, 0.746f, 0.797f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};

/// The one record of every rubber-band pick, overwritten by the next.
PickBoxRec pick_box;

// Gives null when the handle has no instance. The widget handlers test for that; the message
// methods use the result directly.
LocTdgWindowPart *
part(OdcObject self)
{
  auto *r = static_cast<LocTdgWindowRec *>(OdcObjectInstance(self));
  return r ? &r->win : nullptr;
}

// Undoes the cast made in w_new and w_add_menu: the client pointer carries the handle's own value
// and is not the address of anything, so it must not be dereferenced.
OdcObject
object_of(XtPointer client)
{
  return static_cast<OdcObject>(reinterpret_cast<uintptr_t>(client));
}

SegEntry *
entry(LocTdgWindowPart *w, long key)
{
  // The key is validated before tblGET, so an unknown key yields null and callers can treat it as
  // "no such segment".
  if (!w->SegTable || !tblVALIDKEY(w->SegTable, key))
    return nullptr;
  tblPtr p = nullptr;
  tblGET(w->SegTable, key, &p);
  return reinterpret_cast<SegEntry *>(p);
}

// --- Segments.

OdcReturnVal
w_open_seg(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  long key = static_cast<long>(a1);
  // Key -1 asks for a new segment; another key reopens an existing one. The row is added from a
  // local record and then looked up again by key, so that the segment pointer below is stored in
  // the table and not in the local.
  if (key == -1) {
    SegEntry fresh{};
    tblINIT(&fresh.ptTB, int(sizeof(TdgVertex)), kPointStep);
    tblKey k = 0;
    tblADD(w->SegTable, reinterpret_cast<tblPtr>(&fresh), &k);
    key = long(k);
  }
  SegEntry *e = entry(w, key);
  if (!e)
    return static_cast<OdcReturnVal>(-1L);
  if (e->all_pts && e->ptTB)
    tblCLEAR(e->ptTB);
  // A new row passes a null segment and a reopened one its previous segment. The result is stored
  // back because on, off and free go by this field. Without a context the key is still handed out,
  // with the segment left null.
  if (w->win_ctx)
    e->seg_ptr = TdgOpenSegment(w->win_ctx, e->seg_ptr);
  w->open_seg_key = int(key);
  return static_cast<OdcReturnVal>(key);
}

OdcReturnVal
w_set_name(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  if (w->window3d && a1)
    XtVaSetValues(w->window3d, "vyxLabel", static_cast<char *>(OdcArgToPtr(a1)), nullptr);
  return self;
}

OdcReturnVal
w_close_seg(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  if (w->win_ctx)
    TdgCloseSegment(w->win_ctx);
  w->open_seg_key = -1;
  return self;
}

OdcReturnVal
w_on_off_seg(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  SegEntry *e = entry(w, static_cast<long>(a1));
  if (!e || !w->win_ctx || !e->seg_ptr)
    return self;
  // One method serves both "onSeg" and "offSeg" and tells them apart by the second letter, 'n'
  // against 'f'. A renamed selector must keep that difference.
  if (msg[1] == 'n')
    TdgOnSegment(w->win_ctx, e->seg_ptr);
  else
    TdgOffSegment(w->win_ctx, e->seg_ptr);
  return self;
}

OdcReturnVal
w_free_seg(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  const long key = static_cast<long>(a1);
  SegEntry *e = entry(w, key);
  if (!e)
    return self;
  // The graphics segment and the point table are released while the row still exists, since e
  // points into it and holds the only handles to them here.
  if (w->win_ctx && e->seg_ptr)
    TdgFreeSegment(w->win_ctx, e->seg_ptr);
  tblFREE(&e->ptTB);
  tblDELETE(w->SegTable, key);
  if (w->open_seg_key == int(key))
    w->open_seg_key = -1;
  return self;
}

OdcReturnVal
w_start_batch(ODC_METHOD_PARAMS)
{
  if (TdgCtxPtr c = part(self)->win_ctx)
    TdgStartBatch(c, nullptr);
  return self;
}

OdcReturnVal
w_release_batch(ODC_METHOD_PARAMS)
{
  if (TdgCtxPtr c = part(self)->win_ctx)
    TdgReleaseBatch(c, nullptr);
  return self;
}

OdcReturnVal
w_erase(ODC_METHOD_PARAMS)
{
  if (TdgCtxPtr c = part(self)->win_ctx)
    TdgErase(c);
  return self;
}

// --- Colours and primitives.

float
fval(OdcArg a)
{
  // Floats travel through messages by address, because the arguments are integer-sized. A null
  // address reads as 0, so a colour component that is left out becomes 0.
  const float *p = static_cast<const float *>(OdcArgToPtr(a));
  return p ? *p : 0.0f;
}

OdcReturnVal
w_set_vector_color(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  w->defaultVecColor = 0;
  w->vecRed = fval(a1);
  w->vecGreen = fval(a2);
  w->vecBlue = fval(a3);
  return self;
}

// Reports the stored window colour even while the segment's default colour is in force. A null
// output address is skipped, so a caller can ask for a single component.
OdcReturnVal
w_get_vector_color(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  float *out[3] = {static_cast<float *>(OdcArgToPtr(a1)), static_cast<float *>(OdcArgToPtr(a2)),
                   static_cast<float *>(OdcArgToPtr(a3))};
  const float v[3] = {w->vecRed, w->vecGreen, w->vecBlue};
  for (int i = 0; i < 3; ++i)
    if (out[i])
      *out[i] = v[i];
  return self;
}

OdcReturnVal
w_set_point_factor(ODC_METHOD_PARAMS)
{
  // Takes effect in the next "addPoints"; markers already drawn keep their size, because their
  // corners were computed when they were added.
  part(self)->pnt_factor = static_cast<int>(a1);
  return self;
}

OdcReturnVal
w_default_vector_color(ODC_METHOD_PARAMS)
{
  part(self)->defaultVecColor = 1;
  return self;
}

/// One vector record in the open segment, in the window colour unless the segment's colour is
/// asked for.
void
vectors(LocTdgWindowPart *w, int n, TdgVertex *v, TdgVecCon conn)
{
  if (!w->win_ctx || n <= 0 || !v)
    return;
  TdgVectAtts atts{};
  atts.vect_conn = conn;
  TdgFlags flags = 8;
  // The colour fields and their flag bits are set together. With the default colour neither is
  // set, and the record goes out with zeroed colour attributes.
  if (w->defaultVecColor == 0) {
    atts.color_src = TdgSrcVector;
    atts.vect_color = {w->vecRed, w->vecGreen, w->vecBlue};
    flags |= 1 | 2;
  }
  TdgVector(w->win_ctx, &n, v, &atts, &flags);
}

OdcReturnVal
w_add_points(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  const int n = static_cast<int>(a1);
  const auto *pts = static_cast<const TdgVertex *>(OdcArgToPtr(a2));
  if (!w->win_ctx || n <= 0 || !pts)
    return self;
  // Half the edge of a marker cube. With factor 4 and characteristic size 100 it is 4 * 100 / 400
  // / 2 = 0.5, a cube of edge 1. The size is read once per call, so the markers of one call are
  // equal.
  const float a = float(w->pnt_factor) * TdgInqCharacteristicSize(w->win_ctx) / 400.0f / 2.0f;
  for (int i = 0; i < n; ++i) {
    const float x = pts[i].x, y = pts[i].y, z = pts[i].z;
    // Corners 0 to 3 go round the face at z + a, and corner i + 4 lies straight behind corner i at
    // z - a. The edge lists below depend on this order.
    const TdgVertex c[8] = {{x - a, y + a, z + a}, {x - a, y - a, z + a}, {x + a, y - a, z + a},
                            {x + a, y + a, z + a}, {x - a, y + a, z - a}, {x - a, y - a, z - a},
                            {x + a, y - a, z - a}, {x + a, y + a, z - a}};
    // One connected line draws nine of the twelve edges: four round the front face, the edge from
    // c[0] to c[4], and four round the back. The three pairs that follow add the remaining edges
    // between the faces.
    TdgVertex ring[10] = {c[0], c[1], c[2], c[3], c[0], c[4], c[5], c[6], c[7], c[4]};
    vectors(w, 10, ring, TdgMDDD);
    TdgVertex e1[2] = {c[1], c[5]}, e2[2] = {c[2], c[6]}, e3[2] = {c[3], c[7]};
    vectors(w, 2, e1, TdgMDDD);
    vectors(w, 2, e2, TdgMDDD);
    vectors(w, 2, e3, TdgMDDD);
  }
  return self;
}

OdcReturnVal
w_add_vectors(ODC_METHOD_PARAMS)
{
  // A nonzero first argument selects the connected form that the marker cubes use, zero selects
  // TdgMDMD. The count is the second argument and the vertices the third.
  vectors(part(self), static_cast<int>(a2), static_cast<TdgVertex *>(OdcArgToPtr(a3)),
          a1 ? TdgMDDD : TdgMDMD);
  return self;
}

OdcReturnVal
w_add_polygon(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  int n = static_cast<int>(a1);
  auto *v = static_cast<TdgVertex *>(OdcArgToPtr(a2));
  const long colour = static_cast<long>(a3);
  // The colour is range-checked before it indexes the colour table; a value outside 0 to 2 draws
  // nothing.
  if (!w->win_ctx || n <= 0 || !v || colour < 0 || colour > 2)
    return self;
  TdgPolygonAtts atts{};
  atts.color_src = TdgSrcPolygon;
  atts.poly_color = kPolygonColors[colour];
  atts.shade = 1.0f;
  TdgFlags flags = 1 | 2 | 16;
  TdgPolygon(w->win_ctx, &n, v, &atts, &flags);
  return self;
}

OdcReturnVal
w_reset_view(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  const auto *centre = static_cast<const TdgVertex *>(OdcArgToPtr(a1));
  if (!w->window3d || !centre)
    return self;
  // Static storage keeps the address given to the widget valid after the return. The record is
  // shared by all model windows, and each call overwrites the centre, half space and angle.
  static VyxTdgView view;
  view.center[0] = centre->x;
  view.center[1] = centre->y;
  view.center[2] = centre->z;
  view.half_space = fval(a2);
  view.pers_angle = fval(a3);
  XtVaSetValues(w->window3d, "vyxTdgView", &view, nullptr);
  return self;
}

// Answers "shutdown" by returning the object; it releases nothing.
OdcReturnVal
w_self(ODC_METHOD_PARAMS)
{
  return self;
}

OdcReturnVal
w_async_pick(ODC_METHOD_PARAMS)
{
  // The caller's function and data go straight to the graphics library, so such a pick does not
  // pass through pick_callback.
  if (TdgCtxPtr c = part(self)->win_ctx)
    TdgGetAsyncPick(c, reinterpret_cast<VoidFun>(OdcArgToPtr(a1)),
                    static_cast<Address>(OdcArgToPtr(a2)));
  return self;
}

OdcReturnVal
w_disarm_async_pick(ODC_METHOD_PARAMS)
{
  if (TdgCtxPtr c = part(self)->win_ctx)
    TdgDisarmAsyncPick(c);
  return self;
}

OdcReturnVal
w_characteristic_size(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  // Writes a hundredth of the library's size, for example 2.5 for 250, or 0 without a context.
  // w_add_points works from the undivided size.
  if (float *out = static_cast<float *>(OdcArgToPtr(a1)))
    *out = w->win_ctx ? TdgInqCharacteristicSize(w->win_ctx) / 100.0f : 0.0f;
  return self;
}

OdcReturnVal
w_force_update(ODC_METHOD_PARAMS)
{
  if (TdgCtxPtr c = part(self)->win_ctx) {
    TdgXRequestTraversal(c);
    TdgXFlush(c);
  }
  return self;
}

OdcReturnVal
w_has_focus(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  TdgCtxPtr bound = nullptr;
  DialGetCurrentCtx(&bound);
  // The null test comes first because a window without a context would otherwise match an unbound
  // dial context and claim the focus.
  return (w->win_ctx && bound == w->win_ctx) ? 1 : 0;
}

OdcReturnVal
w_grab_focus(ODC_METHOD_PARAMS)
{
  if (Widget wd = part(self)->window3d)
    VyxTdgGrabFocus(wd);
  return self;
}

OdcReturnVal
w_raise(ODC_METHOD_PARAMS)
{
  if (Widget wd = part(self)->window3d) {
    VyxTdgRaise(wd);
    VyxTdgGrabFocus(wd);
  }
  return self;
}

OdcReturnVal
w_free(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  // Each row's point table is freed before the segment table that holds its handle. The superclass
  // comes last, as w is not used after it. The widget is left alone here; on_close destroys it.
  if (w->SegTable) {
    tblPtr p = nullptr;
    tblKey k = 0;
    for (tblBoolean ok = tblFIRST(w->SegTable, &p, &k); ok; ok = tblNEXT(w->SegTable, &p, &k))
      tblFREE(&reinterpret_cast<SegEntry *>(p)->ptTB);
    tblFREE(&w->SegTable);
  }
  return OdcSendSuper(self, &LocTdgWindowClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
w_add_destroy_cb(ODC_METHOD_PARAMS)
{
  // There is a single slot, so a later registration replaces the earlier one and a null function
  // switches the report off. The pick and pick box slots work the same way.
  LocTdgWindowPart *w = part(self);
  w->destroy_callback = reinterpret_cast<LocTdgDataCallback>(OdcArgToPtr(a1));
  w->destroy_data = OdcArgToPtr(a2);
  return self;
}

OdcReturnVal
w_add_select_cb(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  w->select_callback = reinterpret_cast<LocTdgDataCallback>(OdcArgToPtr(a1));
  w->select_data = OdcArgToPtr(a2);
  // Delivers a select that came before there was a callback. Three early selects still give one
  // call, because only a flag is kept. The flag is cleared first, so a callback that registers
  // again is not called a second time for the same event.
  if (w->select_pending && w->select_callback) {
    w->select_pending = 0;
    w->select_callback(w->select_data);
  }
  return self;
}

OdcReturnVal
w_add_pick_cb(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  w->pick_callback = reinterpret_cast<LocTdgPickCallback>(OdcArgToPtr(a1));
  w->pick_data = OdcArgToPtr(a2);
  return self;
}

OdcReturnVal
w_add_pick_box_cb(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  w->pick_box_callback = reinterpret_cast<LocTdgPickBoxCallback>(OdcArgToPtr(a1));
  w->pick_box_data = OdcArgToPtr(a2);
  return self;
}

void
menu_chosen(Widget, XtPointer client, XtPointer call)
{
  LocTdgWindowPart *w = part(object_of(client));
  const auto *m = static_cast<const XtVyxMenuData *>(call);
  if (w && w->menu_callback && m)
    w->menu_callback(w->menu_data, m->men_but);
}

OdcReturnVal
w_add_menu(ODC_METHOD_PARAMS)
{
  LocTdgWindowPart *w = part(self);
  // The window has one menu callback, and menu_chosen reads it at the time of the choice. Adding a
  // second menu therefore redirects the first one's choices to the new callback and data too.
  w->menu_callback = reinterpret_cast<LocTdgMenuCallback>(OdcArgToPtr(a3));
  w->menu_data = OdcArgToPtr(a4);
  if (w->window3d)
    VyxTdgAddMenu(w->window3d, static_cast<const char *>(OdcArgToPtr(a1)), menu_chosen,
                  reinterpret_cast<char *>(static_cast<uintptr_t>(self)),
                  static_cast<char **>(OdcArgToPtr(a2)), nullptr);
  return self;
}

OdcReturnVal
w_get_ctx(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(part(self)->win_ctx);
}

OdcReturnVal
w_get_widget(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(part(self)->window3d);
}

// --- The widget's callbacks.

void
on_select(Widget, XtPointer client, XtPointer)
{
  LocTdgWindowPart *w = part(object_of(client));
  if (!w)
    return;
  if (w->select_callback)
    w->select_callback(w->select_data);
  else
    w->select_pending = 1;
}

void
on_pick(Widget, XtPointer client, XtPointer call)
{
  LocTdgWindowPart *w = part(object_of(client));
  const auto *p = static_cast<const VyxPickCallbackData *>(call);
  if (!w || !p || !w->pick_callback || !w->win_ctx)
    return;
  int data[3] = {p->x, p->y, p->tol};
  // The pick line lives on this stack frame, so a callback that needs it later must copy it.
  TdgPickVector line{};
  TdgPickTransform(w->win_ctx, data, &line);
  w->pick_callback(w->pick_data, &line, p->shift, p->ctrl);
}

void
on_pick_box(Widget, XtPointer client, XtPointer call)
{
  LocTdgWindowPart *w = part(object_of(client));
  const auto *d = static_cast<const VyxDragCallbackDataRec *>(call);
  if (!w || !d || !w->pick_box_callback || !w->win_ctx)
    return;
  TdgPickVector ll{}, lr{}, ur{}, ul{};
  TdgPickTransformBox(w->win_ctx, d->ll_x, d->ll_y, d->ur_x, d->ur_y, &ll, &lr, &ur, &ul);
  // Each screen corner becomes a line with a near end p0 and a far end p1. The initializer follows
  // the member order of PickBoxRec, the four near ends and then the four far ends, so reordering
  // either side would mix up the corners. The record is shared by all windows; a callback copies
  // what it wants to keep.
  pick_box = {ll.p0, lr.p0, ur.p0, ul.p0, ll.p1, lr.p1, ur.p1, ul.p1};
  w->pick_box_callback(w->pick_box_data, &pick_box, d->shift, d->ctrl);
}

/// The close grip: only the user's "Ok" closes the window and lets its owner free the model.
void
on_close(Widget grip, XtPointer client, XtPointer)
{
  const OdcObject self = object_of(client);
  LocTdgWindowPart *w = part(self);
  if (!w)
    return;
  const char *lines[] = {kLocTdgKillQuestion, nullptr};
  const char *labels[] = {"Ok", "Cancel", nullptr};
  // The result is the index of the chosen label, so 0 is "Ok" and anything else leaves the window
  // untouched.
  if (DgbBlockingMessage(lines, labels) != 0)
    return;
  // Cleared before the owner is called, so drawing messages sent from the destroy callback have no
  // effect.
  w->win_ctx = nullptr;
  if (w->destroy_callback)
    w->destroy_callback(w->destroy_data);
  if (gbl_win_mgr)
    OdcSendMsg(gbl_win_mgr, "removeWindow", static_cast<OdcArg>(self), 0, 0, 0, 0, 0);
  // The field is cleared before the widget is destroyed, so methods that test window3d no longer
  // reach it. The grip stands in when no widget is stored.
  Widget gone = w->window3d;
  w->window3d = nullptr;
  VyxTdgDestroy(gone ? gone : grip);
}

OdcReturnVal
w_new(ODC_METHOD_PARAMS)
{
  auto parent = static_cast<Widget>(OdcArgToPtr(a1));
  const char *name = static_cast<const char *>(OdcArgToPtr(a2));
  // Here self is the factory; the new instance comes from the superclass, and the fields are set
  // on that.
  OdcObject obj = OdcSendSuper(self, &LocTdgWindowFactoryRec, "new", 0, 0, 0, 0, 0);
  LocTdgWindowPart *w = part(obj);
  w->open_seg_key = -1;
  w->pnt_factor = 1;
  tblINIT(&w->SegTable, int(sizeof(SegEntry)), kSegStep);
  // Without a parent the object has a segment table but no widget or context: "openSeg" still
  // returns keys, while drawing does nothing.
  if (!parent)
    return obj;
  XtPointer me = reinterpret_cast<XtPointer>(static_cast<uintptr_t>(obj));
  w->window3d =
      XtVaCreateWidget("3D-Window", vyxTdgWidgetClass, parent, "vyxLabel", name ? name : "", "type",
                       kWindowType, "vyxPickBox", 1, "vyxHasClose", 1, nullptr);
  // Handlers are attached before the widget is managed and realized, so early events find them in
  // place. The two drag handlers get no client data, as they do not need this object.
  XtAddCallback(w->window3d, "btn3DragCallback", MouseViewControl, nullptr);
  XtAddCallback(w->window3d, "btn2DragCallback", MouseCutPlaneControl, nullptr);
  VyxTdgAddDestroyCallback(w->window3d, on_close, static_cast<char *>(me));
  XtAddCallback(w->window3d, "selectCallback", on_select, me);
  XtAddCallback(w->window3d, "pickCallback", on_pick, me);
  XtAddCallback(w->window3d, "pickBoxCallback", on_pick_box, me);
  XtManageChild(w->window3d);
  // Realizing the parent creates the X windows, and the context is fetched only after that.
  XtRealizeWidget(parent);
  w->win_ctx = XtGetTdgCtx(w->window3d);
  return obj;
}

// The order follows the slot order listed in the header, so a new selector has to be placed in
// both.
const OdcSelEntry w_sels[] = {
    {"openSeg", w_open_seg},
    {"setName", w_set_name},
    {"closeSeg", w_close_seg},
    {"onSeg", w_on_off_seg},
    {"offSeg", w_on_off_seg},
    {"freeSeg", w_free_seg},
    {"startBatch", w_start_batch},
    {"releaseBatch", w_release_batch},
    {"eraseDefSeg", w_erase},
    {"setVectorColor", w_set_vector_color},
    {"getVectorColor", w_get_vector_color},
    {"setPointFactor", w_set_point_factor},
    {"defaultVectorColor", w_default_vector_color},
    {"addPoints", w_add_points},
    {"addVectors", w_add_vectors},
    {"addPolygon", w_add_polygon},
    {"resetView", w_reset_view},
    {"shutdown", w_self},
    {"asyncPick", w_async_pick},
    {"disarmAsyncPick", w_disarm_async_pick},
    {"characteristicSize", w_characteristic_size},
    {"forceUpdate", w_force_update},
    {"hasFocus", w_has_focus},
    {"grabFocus", w_grab_focus},
    {"raiseWindow", w_raise},
    {"free", w_free},
    {"addDestroyCallback", w_add_destroy_cb},
    {"addSelectCallback", w_add_select_cb},
    {"addPickCallback", w_add_pick_cb},
    {"addPickBoxCallback", w_add_pick_box_cb},
    {"addMenu", w_add_menu},
    {"getCtx", w_get_ctx},
    {"getWidget", w_get_widget},
};
// Stops the build when an entry is added or dropped without changing the count; it does not check
// the order.
static_assert(std::size(w_sels) == 33);

const OdcSelEntry w_factory_sels[] = {{"new", w_new}};

} // namespace

ODC_DEFINE_CLASS(LocTdgWindow,
                 "LocTdgWindow",
                 OdcObject,
                 sizeof(LocTdgWindowRec),
                 w_sels,
                 std::size(w_sels),
                 nullptr,
                 0,
                 w_factory_sels,
                 std::size(w_factory_sels));
