// The modeler's window manager: the list of model windows with their models and data words,
// the focus search and the highlight settings of the selection.
#include "Col/zr_winmgr.h"

#include <cstddef>
#include <iterator>

#include "Utl/tbl.h"

namespace {

// One table entry. The handles are only referenced: removing an entry or freeing the manager does
// not free the window or the geom.
struct ListElem {
  OdcObject window;
  OdcObject geom;
  long data;
};

// Instance record, with the core part first. The single colour here answers the vertex, curve and
// surface colour selectors alike.
struct WinMgrRec {
  OdcCorePart core;
  tblHandle win_list;
  int vt_highlight_factor;
  float vt_highlight_color[3];
};

constexpr int kListStep = 5;

WinMgrRec *
rec_of(OdcObject self)
{
  return static_cast<WinMgrRec *>(OdcObjectInstance(self));
}

OdcReturnVal
send0(OdcObject target, OdcMsg msg, OdcArg a1 = 0, OdcArg a2 = 0)
{
  return OdcSendMsg(target, msg, a1, a2, 0, 0, 0, 0);
}

/// The focus entry, or null.
ListElem *
focus_entry(WinMgrRec *r)
{
  // A missing record or list gives the same answer as no focus, so the three getters need just one
  // null check.
  if (!r || !r->win_list)
    return nullptr;
  tblPtr data = nullptr;
  tblKey key = 0;
  for (tblBoolean ok = tblFIRST(r->win_list, &data, &key); ok;
       ok = tblNEXT(r->win_list, &data, &key)) {
    auto *e = reinterpret_cast<ListElem *>(data);
    // Only an answer of exactly 1 counts, and the walk stops there, so windows in later slots are
    // not asked.
    if (static_cast<int>(send0(e->window, "hasFocus")) == 1)
      return e;
  }
  return nullptr;
}

OdcReturnVal
wm_add_window(ODC_METHOD_PARAMS)
{
  WinMgrRec *r = rec_of(self);
  // There is no check for duplicates: a window added twice gets two entries, and one
  // "removeWindow" drops only the first.
  ListElem e{static_cast<OdcObject>(a1), static_cast<OdcObject>(a2), static_cast<long>(a3)};
  tblKey key = 0;
  // The key is not kept; removal finds the entry again by its window handle.
  tblADD(r->win_list, reinterpret_cast<tblPtr>(&e), &key);
  return self;
}

OdcReturnVal
wm_remove_window(ODC_METHOD_PARAMS)
{
  WinMgrRec *r = rec_of(self);
  const auto window = static_cast<OdcObject>(a1);
  tblPtr data = nullptr;
  tblKey key = 0;
  for (tblBoolean ok = tblFIRST(r->win_list, &data, &key); ok;
       ok = tblNEXT(r->win_list, &data, &key)) {
    if (reinterpret_cast<ListElem *>(data)->window == window) {
      tblDELETE(r->win_list, key);
      // Leaving at once means the walk does not go on from a key that has just been deleted.
      break;
    }
  }
  // Starts again from the first slot after the deletion. With windows in slots 0, 1 and 2,
  // removing the one in slot 1 sends "grabFocus" to slot 0. An empty list sends nothing.
  if (tblFIRST(r->win_list, &data, &key))
    send0(reinterpret_cast<ListElem *>(data)->window, "grabFocus");
  return self;
}

OdcReturnVal
wm_focus_window(ODC_METHOD_PARAMS)
{
  ListElem *e = focus_entry(rec_of(self));
  return e ? e->window : 0;
}

OdcReturnVal
wm_focus_geom(ODC_METHOD_PARAMS)
{
  ListElem *e = focus_entry(rec_of(self));
  return e ? e->geom : 0;
}

OdcReturnVal
wm_focus_data(ODC_METHOD_PARAMS)
{
  ListElem *e = focus_entry(rec_of(self));
  // 0 is a valid data word, so "none" has to be -1 here, unlike the 0 of the two getters above.
  return static_cast<OdcReturnVal>(e ? e->data : -1L);
}

OdcReturnVal
wm_async_pick_all(ODC_METHOD_PARAMS)
{
  WinMgrRec *r = rec_of(self);
  tblPtr data = nullptr;
  tblKey key = 0;
  for (tblBoolean ok = tblFIRST(r->win_list, &data, &key); ok;
       ok = tblNEXT(r->win_list, &data, &key))
    send0(reinterpret_cast<ListElem *>(data)->window, "asyncPick", a1, a2);
  return self;
}

OdcReturnVal
wm_disarm_all_but_one(ODC_METHOD_PARAMS)
{
  WinMgrRec *r = rec_of(self);
  tblPtr data = nullptr;
  tblKey key = 0;
  for (tblBoolean ok = tblFIRST(r->win_list, &data, &key); ok;
       ok = tblNEXT(r->win_list, &data, &key)) {
    OdcObject w = reinterpret_cast<ListElem *>(data)->window;
    // Compared by handle alone, so an argument that matches no listed window disarms them all.
    if (w != static_cast<OdcObject>(a1))
      send0(w, "disarmAsyncPick");
  }
  return self;
}

OdcReturnVal
wm_highlight_factor(ODC_METHOD_PARAMS)
{
  // A null pointer writes nothing, and the reply is still self.
  if (int *out = static_cast<int *>(OdcArgToPtr(a1)))
    *out = rec_of(self)->vt_highlight_factor;
  return self;
}

OdcReturnVal
wm_highlight_color(ODC_METHOD_PARAMS)
{
  // The caller must provide room for three floats; as above, null is skipped.
  if (float *out = static_cast<float *>(OdcArgToPtr(a1)))
    for (int i = 0; i < 3; ++i)
      out[i] = rec_of(self)->vt_highlight_color[i];
  return self;
}

OdcReturnVal
wm_free(ODC_METHOD_PARAMS)
{
  // Must come before the superclass "free", because the list handle lives in the object's record.
  tblFREE(&rec_of(self)->win_list);
  return OdcSendSuper(self, &WinMgrClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
wm_new(ODC_METHOD_PARAMS)
{
  // self is the factory here, so the object is made by the superclass first and its record is then
  // reached through obj, not self.
  OdcObject obj = OdcSendSuper(self, &WinMgrFactoryRec, "new", 0, 0, 0, 0, 0);
  WinMgrRec *r = rec_of(obj);
  // Entries are stored at the size of ListElem, which is why the walks may cast the data pointer
  // back to that type.
  tblINIT(&r->win_list, sizeof(ListElem), kListStep);
  r->vt_highlight_factor = 2;
  r->vt_highlight_color[0] = 0.0f;
  r->vt_highlight_color[1] = 0.8f;
  r->vt_highlight_color[2] = 0.0f;
  return obj;
}

// Selectors handled by instances. The three colour names share one handler, so giving one its own
// colour needs a new field and a new handler.
const OdcSelEntry wm_sels[] = {
    {"addWindow", wm_add_window},
    {"removeWindow", wm_remove_window},
    {"getFocusWindow", wm_focus_window},
    {"getFocusGeom", wm_focus_geom},
    {"getFocusData", wm_focus_data},
    {"asyncPickForAll", wm_async_pick_all},
    {"disarmAsyncPickForAllButOne", wm_disarm_all_but_one},
    {"getVtHighlightFactor", wm_highlight_factor},
    {"getVtHighlightColor", wm_highlight_color},
    {"getCurveHighlightColor", wm_highlight_color},
    {"getSurfaceHighlightColor", wm_highlight_color},
    {"free", wm_free},
};

// "new" is kept apart because it is sent to the class, before an instance exists.
const OdcSelEntry wm_factory_sels[] = {{"new", wm_new}};

} // namespace

ODC_DEFINE_CLASS(WinMgr,
                 "WinMgr",
                 OdcObject,
                 sizeof(WinMgrRec),
                 wm_sels,
                 std::size(wm_sels),
                 nullptr,
                 0,
                 wm_factory_sels,
                 std::size(wm_factory_sels));
