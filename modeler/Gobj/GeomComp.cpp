// The "GeomComp" container of a model's items: adding and deleting them, drawing them into one
// display segment, and answering pick lines and pick boxes.
#include "Gobj/GeomComp.h"

#include "Gobj/gobj_int.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Both growth steps count entries, not bytes: the first is passed to tblINIT for the item table,
// the second enlarges the shared hit list.
constexpr int kItemGrowth = 100;
constexpr int kHitGrowth = 10;
constexpr float kPerspective = 35.0f;

// The pick-box hit list, shared by every container and kept for the whole run.
struct GcmState {
  // A caller of "hitBox" holds this very pointer, so the next "hitBox" on whichever container
  // overwrites the list and may move it. hit_alloc counts slots, the one for the closing 0
  // included.
  OdcObject *hit_list;
  int hit_alloc;
};
constinit GcmState S = {nullptr, 0};

// The reference points into the instance record itself, so writes through it change the object,
// and it must not be used once the superclass "free" has run.
GeomCompPart &
part_of(OdcObject obj)
{
  return static_cast<GeomCompRec *>(OdcObjectInstance(obj))->gcomp;
}

// The pick mask of an item kind: points 1, curves 2, patches 4, groups 16.
int
kind_mask(int obj_type)
{
  switch (obj_type) {
  case GeoTypePoint:
    return GeoFlagPoints;
  case GeoTypeCurve:
    return GeoFlagCurves;
  case GeoTypeSurface:
    return GeoFlagSurfaces;
  case GeoTypeGroup:
    return GeoFlagGroups;
  default:
    return 0;
  }
}

OdcReturnVal
append(OdcObject self, int obj_type, OdcObject obj)
{
  // The braces zero the entry, so color_set starts at 0 and the item is drawn in the default
  // colour of its kind until "setObjColor" marks it.
  gcmItem item{};
  item.obj_type = obj_type;
  item.obj = obj;
  tblKey key;
  tblADD(part_of(self).itemTBL, reinterpret_cast<tblPtr>(&item), &key);
  return obj;
}

// Removes the first item of obj; kind 0 matches every kind.
void
remove_item(OdcObject self, OdcObject obj, int obj_type)
{
  GeomCompPart &g = part_of(self);
  // The walk only notes the key, with -1 for no match, and the slot is deleted after the walk has
  // ended, so the table does not change under it. An object added twice loses one entry per call.
  tblKey found = -1;
  gobj_for_items(g, [&](const gcmItem &item, tblKey key) {
    if (item.obj == obj && (obj_type == 0 || item.obj_type == obj_type)) {
      found = key;
      return false;
    }
    return true;
  });
  if (found >= 0)
    tblDELETE(g.itemTBL, found);
}

// The item classes are named, not linked: a class and its superclasses are walked by name,
// which answers as "isKindOf" with that class would.
bool
is_kind_of_named(OdcObject obj, const char *name)
{
  // The class comes back as a message result and is turned into a pointer again. The loop then
  // climbs from the object's own class to the root, so an instance of a class derived from "Line"
  // still counts as a "Line".
  auto klass = static_cast<OdcClass>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(obj, "class", 0, 0, 0, 0, 0, 0))));
  for (OdcClass c = klass; c; c = c->superclass)
    if (c->name && std::strcmp(c->name, name) == 0)
      return true;
  return false;
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

// --- Factory.

OdcReturnVal
gcm_new(ODC_METHOD_PARAMS)
{
  // The superclass makes the instance first; without one there is no record to fill, and 0 is
  // passed on.
  const OdcObject obj = OdcSendSuper(self, &GeomCompFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  GeomCompPart &g = part_of(obj);
  tblINIT(&g.itemTBL, sizeof(gcmItem), kItemGrowth);
  g.pt_num = g.line_num = g.crv_num = g.group_num = 0;
  // -1 means that no display segment exists yet. "display" hands this value to "openSeg" and keeps
  // the segment number it gets back.
  g.seg = g.vertex_seg = g.edge_seg = g.surf_seg = g.group_seg = -1;
  g.vt_factor = 1;
  g.point_color = {0.95f, 0.6f, 0.0f};
  g.curve_color = {0.8f, 0.0f, 0.0f};
  g.surface_color = {0.0f, 0.5f, 0.8f};
  g.inter_surface_color = {0.6f, 0.6f, 0.3f};
  g.group_color = {0.0f, 0.5f, 0.5f};
  g.surf_type = 0;
  return obj;
}

// --- Items.

OdcReturnVal
gcm_free(ODC_METHOD_PARAMS)
{
  GeomCompPart &g = part_of(self);
  // The items go before the table, because the table holds the only handles used to reach them,
  // and the superclass goes last, because g lies in the record it is given to free. The container
  // owns its items: one that is to outlive it must be taken out with "delete" first, and none may
  // be listed twice.
  gobj_for_items(g, [](const gcmItem &item, tblKey) {
    OdcSendMsg(item.obj, "free", 0, 0, 0, 0, 0, 0);
    return true;
  });
  tblFREE(&g.itemTBL);
  return OdcSendSuper(self, &GeomCompClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
gcm_valid_data_exists(ODC_METHOD_PARAMS)
{
  return tblSIZE(part_of(self).itemTBL) > 0 ? 1 : 0;
}

OdcReturnVal
gcm_add(ODC_METHOD_PARAMS)
{
  static constexpr struct {
    const char *klass;
    int obj_type;
  } kinds[] = {{"Point", GeoTypePoint},      {"Line", GeoTypeCurve},
               {"ArcCrv", GeoTypeCurve},     {"SplCrv", GeoTypeCurve},
               {"BzaPatch", GeoTypeSurface}, {"SplPatch", GeoTypeSurface},
               {"PlnPatch", GeoTypeSurface}, {"Group", GeoTypeGroup}};
  // The first matching name decides the kind. The object is returned in either case, so the result
  // does not tell the caller whether it was added; "add" of a Group differs and answers 0 for an
  // unknown class.
  const auto obj = static_cast<OdcObject>(a1);
  for (const auto &k : kinds)
    if (is_kind_of_named(obj, k.klass))
      return append(self, k.obj_type, obj);
  return obj;
}

OdcReturnVal
gcm_add_point(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypePoint, static_cast<OdcObject>(a1));
}

OdcReturnVal
gcm_add_curve(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeCurve, static_cast<OdcObject>(a1));
}

OdcReturnVal
gcm_add_surface(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeSurface, static_cast<OdcObject>(a1));
}

OdcReturnVal
gcm_add_group(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeGroup, static_cast<OdcObject>(a1));
}

OdcReturnVal
gcm_delete(ODC_METHOD_PARAMS)
{
  remove_item(self, static_cast<OdcObject>(a1), 0);
  return 0;
}

OdcReturnVal
gcm_delete_point(ODC_METHOD_PARAMS)
{
  remove_item(self, static_cast<OdcObject>(a1), GeoTypePoint);
  return 0;
}

OdcReturnVal
gcm_delete_curve(ODC_METHOD_PARAMS)
{
  remove_item(self, static_cast<OdcObject>(a1), GeoTypeCurve);
  return 0;
}

OdcReturnVal
gcm_delete_surface(ODC_METHOD_PARAMS)
{
  remove_item(self, static_cast<OdcObject>(a1), GeoTypeSurface);
  return 0;
}

OdcReturnVal
gcm_delete_group(ODC_METHOD_PARAMS)
{
  remove_item(self, static_cast<OdcObject>(a1), GeoTypeGroup);
  return 0;
}

OdcReturnVal
gcm_for_all(ODC_METHOD_PARAMS)
{
  const auto *sel = gobj_arg<const char>(a1);
  // The message is sent while the table is being walked, with a2 as its single argument. A message
  // that adds items to this container or deletes them would change the table in mid-walk.
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    OdcSendMsg(item.obj, sel, a2, 0, 0, 0, 0, 0);
    return true;
  });
  return 0;
}

OdcReturnVal
gcm_item_list(ODC_METHOD_PARAMS)
{
  const GeomCompPart &g = part_of(self);
  // One slot more than the table size is allocated for the closing 0, so an empty container yields
  // a list holding just that 0 and not a null pointer.
  auto *list =
      static_cast<OdcObject *>(utl_calloc(size_t(tblSIZE(g.itemTBL)) + 1, sizeof(OdcObject)));
  int n = 0;
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    list[n++] = item.obj;
    return true;
  });
  list[n] = 0;
  return OdcPtrToRet(list);
}

// --- Settings.

OdcReturnVal
gcm_set_disp_scale(ODC_METHOD_PARAMS)
{
  const auto win = static_cast<OdcObject>(a1);
  bool any = false;
  GeoCoord hi{}, lo{};
  // The first item sets the box and the later ones only widen it; starting from a zero box instead
  // would pull the origin into every view.
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    GeoCoord ihi{}, ilo{};
    OdcSendMsg(item.obj, "maxAndMin", P(&ihi), P(&ilo), 0, 0, 0, 0);
    if (!any) {
      hi = ihi;
      lo = ilo;
      any = true;
      return true;
    }
    hi = {ihi.x > hi.x ? ihi.x : hi.x, ihi.y > hi.y ? ihi.y : hi.y, ihi.z > hi.z ? ihi.z : hi.z};
    lo = {ilo.x < lo.x ? ilo.x : lo.x, ilo.y < lo.y ? ilo.y : lo.y, ilo.z < lo.z ? ilo.z : lo.z};
    return true;
  });
  // Without items there is no extent: the view stays as it is.
  if (!any)
    return 0;
  // The view is centred on the box, and its half size is the largest half extent. A box from (0,
  // 0, 0) to (10, 4, 0) gives the centre (5, 2, 0), delta (5, 2, 0) and a half size of 5.
  GeoPoint center{(hi.x + lo.x) / 2.0f, (hi.y + lo.y) / 2.0f, (hi.z + lo.z) / 2.0f};
  const GeoPoint delta{hi.x - center.x, hi.y - center.y, hi.z - center.z};
  auto largest = [](const GeoPoint &v) {
    float m = v.x > v.y ? v.x : v.y;
    return m > v.z ? m : v.z;
  };
  float half_space = largest(delta);
  // A single point has no extent, so the largest coordinate stands in for the half size: a lone
  // point at (3, 1, 0) gives 3.
  if (half_space == 0.0f)
    half_space = largest(hi);
  float angle = kPerspective;
  OdcSendMsg(win, "resetView", P(&center), P(&half_space), P(&angle), 0, 0, 0);
  return 0;
}

OdcReturnVal
gcm_set_vt_factor(ODC_METHOD_PARAMS)
{
  part_of(self).vt_factor = static_cast<int>(a1);
  return 0;
}

OdcReturnVal
gcm_set_default_color(ODC_METHOD_PARAMS)
{
  GeomCompPart &g = part_of(self);
  const auto *color = gobj_arg<const GeoColor>(a2);
  GeoColor *target = nullptr;
  // These numbers are kinds, not flag bits: 4 is the group colour here, while 4 in a display mask
  // means patches. Other numbers and a null colour change nothing, and the colour of interior
  // patches cannot be set through this message.
  switch (static_cast<int>(a1)) {
  case 1:
    target = &g.point_color;
    break;
  case 2:
    target = &g.curve_color;
    break;
  case 3:
    target = &g.surface_color;
    break;
  case 4:
    target = &g.group_color;
    break;
  default:
    break;
  }
  if (target && color)
    *target = *color;
  return 0;
}

// The first entry of the item takes the colour and is marked, so that "display" uses it.
OdcReturnVal
gcm_set_obj_color(ODC_METHOD_PARAMS)
{
  const auto obj = static_cast<OdcObject>(a1);
  const auto *color = gobj_arg<const GeoColor>(a2);
  if (!color)
    return 0;
  // The visitor takes the item by reference, so the colour is written into the table slot itself.
  // Nothing in this class clears the mark again, but an entry made by a new addition starts
  // without it.
  gobj_for_items(part_of(self), [&](gcmItem &item, tblKey) {
    if (item.obj != obj)
      return true;
    item.color = *color;
    item.color_set = 1;
    return false;
  });
  return 0;
}

OdcReturnVal
gcm_set_surface_type(ODC_METHOD_PARAMS)
{
  part_of(self).surf_type = static_cast<int>(a1);
  return 0;
}

// --- Drawing.

enum class ColorState { none, point, curve, surface, group };

OdcReturnVal
gcm_display(ODC_METHOD_PARAMS)
{
  const int what = static_cast<int>(a1);
  const auto win = static_cast<OdcObject>(a2);
  GeomCompPart &g = part_of(self);
  OdcSendMsg(win, "startBatch", 0, 0, 0, 0, 0, 0);
  // Handing in the segment of the previous call lets the container keep to one segment; the answer
  // is stored because the first call starts from -1.
  g.seg = static_cast<int>(OdcSendMsg(win, "openSeg", g.seg, 0, 0, 0, 0, 0));
  OdcSendMsg(win, "setPointFactor", g.vt_factor, 0, 0, 0, 0, 0);

  // state remembers which default colour the window was last given, so that a run of items of one
  // kind sends it once. interior_mark splits the patch state in two, since exterior and interior
  // patches have different defaults.
  ColorState state = ColorState::none;
  bool interior_mark = false;
  auto send_color = [&](const GeoColor &c) {
    OdcSendMsg(win, "setVectorColor", P(&c.red), P(&c.green), P(&c.blue), 0, 0, 0);
  };
  // Points, curves and groups: an own colour always, the default one on a change of kind.
  auto kind_color = [&](const gcmItem &item, const GeoColor &dflt, ColorState kind) {
    // After an own colour the state falls back to none, so the next item without one sends its
    // default again. Three points of which the second has its own colour cause three sends:
    // default, own, default.
    if (item.color_set) {
      send_color(item.color);
      state = ColorState::none;
    } else if (state != kind) {
      send_color(dflt);
      state = kind;
    }
  };
  // The flag bits are reduced to 0 or 1, as patches and groups get them as separate arguments of
  // their "display".
  const int surf = what & GeoFlagSurfaces ? 1 : 0;
  const int normals = what & GeoFlagNormals ? 1 : 0;

  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    switch (item.obj_type) {
    case GeoTypePoint:
      if (!(what & GeoFlagPoints))
        break;
      kind_color(item, g.point_color, ColorState::point);
      OdcSendMsg(item.obj, "display", win, 0, 0, 0, 0, 0);
      break;
    case GeoTypeCurve:
      if (!(what & GeoFlagCurves))
        break;
      kind_color(item, g.curve_color, ColorState::curve);
      OdcSendMsg(item.obj, "display", win, 0, 0, 0, 0, 0);
      break;
    case GeoTypeSurface:
      // A request for normals alone must still visit the patches; surf is then 0 and normals 1,
      // and the patch is told both.
      if (!(what & (GeoFlagSurfaces | GeoFlagNormals)))
        break;
      if (OdcSendMsg(item.obj, "getInteriorFlag", 0, 0, 0, 0, 0, 0) == 0) {
        if (item.color_set) {
          send_color(item.color);
          state = ColorState::none;
        } else {
          if (!(state == ColorState::surface && !interior_mark))
            send_color(g.surface_color);
          state = ColorState::surface;
          interior_mark = false;
        }
      } else {
        // Interior patches take the interior colour whether or not the entry is marked with a
        // colour of its own.
        if (!(state == ColorState::surface && interior_mark))
          send_color(g.inter_surface_color);
        state = ColorState::surface;
        interior_mark = true;
      }
      OdcSendMsg(item.obj, "display", win, surf, normals, g.surf_type, 0, 0);
      break;
    case GeoTypeGroup:
      if (!(what & GeoFlagGroups))
        break;
      kind_color(item, g.group_color, ColorState::group);
      OdcSendMsg(item.obj, "display", win, surf, normals, g.surf_type, 0, 0);
      break;
    default:
      break;
    }
    return true;
  });

  // The segment is closed before it is switched on, and the batch opened at the top is released
  // last, so the two pairs stay nested.
  OdcSendMsg(win, "closeSeg", 0, 0, 0, 0, 0, 0);
  OdcSendMsg(win, "onSeg", g.seg, 0, 0, 0, 0, 0);
  OdcSendMsg(win, "releaseBatch", 0, 0, 0, 0, 0, 0);
  return 0;
}

// --- Picking.

GeoPickRec
pick_of(const TdgPickVector *tpv)
{
  GeoPickRec pick;
  // The line is built from p0 towards p1 and the tolerances keep the same order, so tol[0] belongs
  // to the p0 end. Exchanging the points without the tolerances would widen the wrong end.
  const GeoPoint p0{tpv->p0.x, tpv->p0.y, tpv->p0.z};
  const GeoPoint p1{tpv->p1.x, tpv->p1.y, tpv->p1.z};
  GeoGenLine(&p0, &p1, &pick.vector);
  pick.tol[0] = tpv->t0;
  pick.tol[1] = tpv->t1;
  return pick;
}

OdcReturnVal
gcm_hit_test(ODC_METHOD_PARAMS)
{
  const int what = static_cast<int>(a1);
  GeoPickRec pick = pick_of(gobj_arg<const TdgPickVector>(a2));
  auto *hit_obj = gobj_arg<OdcObject>(a3);
  auto *dist = gobj_arg<float>(a4);
  bool found = false;
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    if (!(kind_mask(item.obj_type) & what))
      return true;
    // The start value -1 rejects an item that reports a hit without setting t. The test is written
    // as a negation so that a NaN is rejected too. *dist is read only after a first hit, so the
    // caller need not set it.
    float t = -1.0f;
    if (!OdcSendMsg(item.obj, "hitTest", P(&pick), P(&t), 0, 0, 0, 0) || !(t >= 0.0f && t <= 1.0f))
      return true;
    // The nearest hit wins; among equal parameters the one visited last.
    if (!found || t <= *dist) {
      *hit_obj = item.obj;
      *dist = t;
      found = true;
    }
    return true;
  });
  return found ? 1 : 0;
}

OdcReturnVal
gcm_hit_centroid(ODC_METHOD_PARAMS)
{
  const int what = static_cast<int>(a1);
  GeoPickRec pick = pick_of(gobj_arg<const TdgPickVector>(a2));
  auto *hit_obj = gobj_arg<OdcObject>(a3);
  auto *dist = gobj_arg<float>(a4);
  // *hit_obj is input as well as output: the object in it on entry is passed over, so the caller
  // must set it before the call. Unlike "hitTest", the walk ends at the first hit in table order,
  // not at the nearest, and without a hit both outputs stay as they were.
  const OdcObject skip = *hit_obj;
  bool found = false;
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    if (!(kind_mask(item.obj_type) & what) || item.obj == skip)
      return true;
    float t = -1.0f;
    if (!OdcSendMsg(item.obj, "hitCentroid", P(&pick), P(&t), 0, 0, 0, 0) ||
        !(t >= 0.0f && t <= 1.0f))
      return true;
    *hit_obj = item.obj;
    *dist = t;
    found = true;
    return false;
  });
  return found ? 1 : 0;
}

OdcReturnVal
gcm_hit_box(ODC_METHOD_PARAMS)
{
  const int what = static_cast<int>(a1);
  const auto *box = gobj_arg<const _GeoPickBoxRec>(a2);
  const int pick_type = static_cast<int>(a3);
  // Left, bottom, right, top, front and back; a point with a x + b y + c z + d > 0 for any of
  // them is outside.
  float eqns[6][4];
  // The corner order makes each normal point out of the box. In a unit box with its front at z =
  // 1, the left plane has u = (0, 0, 1) and v = (0, 1, 0), so the normal is (-1, 0, 0) and d = 0;
  // a point at x = -2 gives 2 > 0 and is outside. Swapping two corners would turn inside into
  // outside.
  PlaneEqn(&box->bll, &box->fll, &box->bul, eqns[0]);
  PlaneEqn(&box->blr, &box->flr, &box->bll, eqns[1]);
  PlaneEqn(&box->bur, &box->fur, &box->blr, eqns[2]);
  PlaneEqn(&box->bul, &box->ful, &box->bur, eqns[3]);
  PlaneEqn(&box->fll, &box->flr, &box->ful, eqns[4]);
  PlaneEqn(&box->bur, &box->blr, &box->bul, eqns[5]);

  if (!S.hit_list) {
    S.hit_list = static_cast<OdcObject *>(utl_calloc(kHitGrowth, sizeof(OdcObject)));
    S.hit_alloc = kHitGrowth;
  }
  int count = 0;
  gobj_for_items(part_of(self), [&](const gcmItem &item, tblKey) {
    if (!(kind_mask(item.obj_type) & what))
      return true;
    if (!OdcSendMsg(item.obj, "hitBox", P(eqns), pick_type, 0, 0, 0, 0))
      return true;
    // Room is kept for the closing 0.
    if (count + 1 >= S.hit_alloc) {
      S.hit_alloc += kHitGrowth;
      S.hit_list = static_cast<OdcObject *>(
          utl_realloc(S.hit_list, size_t(S.hit_alloc) * sizeof(OdcObject)));
    }
    S.hit_list[count++] = item.obj;
    return true;
  });
  // The 0 is written on each call, as the list may still hold longer results from an earlier one.
  // Without a hit the caller gets an empty list, not a null pointer.
  S.hit_list[count] = 0;
  return OdcPtrToRet(S.hit_list);
}

const OdcSelEntry gcm_sels[] = {
    {"free", gcm_free},
    {"validDataExists", gcm_valid_data_exists},
    {"add", gcm_add},
    {"addPoint", gcm_add_point},
    {"addCurve", gcm_add_curve},
    {"addSurface", gcm_add_surface},
    {"addGroup", gcm_add_group},
    {"delete", gcm_delete},
    {"deletePoint", gcm_delete_point},
    {"deleteCurve", gcm_delete_curve},
    {"deleteSurface", gcm_delete_surface},
    {"deleteGroup", gcm_delete_group},
    {"forAll", gcm_for_all},
    {"itemList", gcm_item_list},
    {"setDispScale", gcm_set_disp_scale},
    {"setVtFactor", gcm_set_vt_factor},
    {"setDefaultColor", gcm_set_default_color},
    {"setObjColor", gcm_set_obj_color},
    {"setSurfaceType", gcm_set_surface_type},
    {"display", gcm_display},
    {"hitTest", gcm_hit_test},
    {"hitCentroid", gcm_hit_centroid},
    {"hitBox", gcm_hit_box},
};
// The count is fixed on purpose: a selector added or dropped stops the build until the number here
// is changed with it.
static_assert(std::size(gcm_sels) == 23);

// The offset is counted from the start of the whole instance record, hence the sum of the part's
// place in the record and the field's place in the part. The field name itself becomes the entry's
// text.
#define GCM_ITEM(field)                                                                            \
  {                                                                                                \
#field, static_cast < int>(offsetof(GeomCompRec, gcomp) + offsetof(GeomCompPart, field))       \
  }
const OdcInstItem gcm_items[] = {
    GCM_ITEM(itemTBL),     GCM_ITEM(pt_num),        GCM_ITEM(line_num),
    GCM_ITEM(crv_num),     GCM_ITEM(group_num),     GCM_ITEM(seg),
    GCM_ITEM(vertex_seg),  GCM_ITEM(edge_seg),      GCM_ITEM(surf_seg),
    GCM_ITEM(group_seg),   GCM_ITEM(vt_factor),     GCM_ITEM(point_color),
    GCM_ITEM(curve_color), GCM_ITEM(surface_color), GCM_ITEM(inter_surface_color),
    GCM_ITEM(group_color), GCM_ITEM(surf_type),
};
#undef GCM_ITEM
static_assert(std::size(gcm_items) == 17);

const OdcSelEntry gcm_factory_sels[] = {{"new", gcm_new}};

} // namespace

void
PlaneEqn(const GeoPoint *pt0, const GeoPoint *pt1, const GeoPoint *pt2, float eqn[4])
{
  // Three points on one line make u and v parallel, so all four coefficients come out 0 and no
  // point ever tests as outside. The length of the normal depends on the points, so only the sign
  // of the plane value may be used, not its size as a distance.
  GeoPoint u, v, n;
  GeoDiffVec(pt1, pt0, &u);
  GeoDiffVec(pt2, pt0, &v);
  GeoCrossProd(&u, &v, &n);
  eqn[0] = n.x;
  eqn[1] = n.y;
  eqn[2] = n.z;
  eqn[3] = -(n.x * pt0->x + n.y * pt0->y + n.z * pt0->z);
}

ODC_DEFINE_CLASS(GeomComp,
                 "GeomComp",
                 OdcObject,
                 sizeof(GeomCompRec),
                 gcm_sels,
                 std::size(gcm_sels),
                 gcm_items,
                 std::size(gcm_items),
                 gcm_factory_sels,
                 std::size(gcm_factory_sels));
