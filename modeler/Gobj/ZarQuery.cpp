// The model's geometric questions about its items: equal items already there, curves and
// points by position, the closest pair of points, merging close points, the octree, and the
// hand-over of the patches to the radial-edge builder.

#include "Gobj/ZarObject.h"

#include "Gobj/gobj_int.h"

#include "Host/zr_app.h"
#include "Host/zr_select.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr float kFar = 1e30f;
constexpr int kJoinedGrowth = 5;

ZarObjectRec &
rec_of(OdcObject obj)
{
  return *static_cast<ZarObjectRec *>(OdcObjectInstance(obj));
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcReturnVal
send(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, 0, 0);
}

// The items directly in the model, in slot order, as a list: the walks that delete or add
// must not hold pointers into the item table.
std::vector<gcmItem>
items_of(OdcObject self)
{
  std::vector<gcmItem> out;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj)
      out.push_back(item);
    return true;
  });
  return out;
}

int
count_direct(OdcObject self, int kind)
{
  int n = 0;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    n += item.obj_type == kind ? 1 : 0;
    return true;
  });
  return n;
}

int
duplicate_point(OdcObject self, const GeoCoord &at, float tol, OdcObject *dup)
{
  int found = 0;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypePoint)
      return true;
    const GeoCoord p = gobj_location(item.obj);
    if (GeoDist(&p, &at) < tol) {
      *dup = item.obj;
      found = 1;
    }
    return !found;
  });
  return found;
}

// Curves with an end within half the tolerance (per coordinate) of the point, in a new list
// of the program allocator; the count.
int
joined_curves(OdcObject self, const GeoCoord &at, float tol, OdcObject **list)
{
  const float h = tol / 2.0f;
  int room = kJoinedGrowth, n = 0;
  auto *out = static_cast<OdcObject *>(utl_calloc(size_t(room), sizeof(OdcObject)));
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypeCurve)
      return true;
    if (gobj_within(gobj_curve_at(item.obj, 0.0f), at, h) ||
        gobj_within(gobj_curve_at(item.obj, 1.0f), at, h)) {
      if (n == room) {
        room += kJoinedGrowth;
        out = static_cast<OdcObject *>(utl_realloc(out, size_t(room) * sizeof(OdcObject)));
      }
      out[n++] = item.obj;
    }
    return true;
  });
  *list = out;
  return n;
}

} // namespace

OdcReturnVal
zo_duplicate_point(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(duplicate_point(
      self, *gobj_arg<const GeoCoord>(a1), *gobj_arg<const float>(a2), gobj_arg<OdcObject>(a3)));
}

// A group that finds no duplicate does not end the walk: an equal patch after it is still
// found, so that no face enters the model twice.
OdcReturnVal
zo_duplicate_patch(ODC_METHOD_PARAMS)
{
  if (model_from_file)
    return 0;
  const ZarObjectPart &z = rec_of(self).zar;
  const auto patch = static_cast<OdcObject>(a1);
  auto *dup = gobj_arg<OdcObject>(a2);
  const GobjPatchKey key = gobj_patch_key(patch);
  int answer = 0;
  bool done = false;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup) {
      if (send(item.obj, "duplicatePatch", a1, a2)) {
        answer = 1;
        done = true;
      }
      return !done;
    }
    if (item.obj_type != GeoTypeSurface || item.obj == patch || !gobj_patch_matches(key, item.obj))
      return true;
    done = true;
    if (!z.iges_mode || static_cast<int>(send(item.obj, "getMaterial")) == z.cur_material) {
      *dup = item.obj;
      answer = 1;
    } else {
      // Between two materials: the existing patch becomes an interface, the new one is added.
      send(item.obj, "setInteriorFlag", 1);
    }
    return false;
  });
  return static_cast<OdcReturnVal>(answer);
}

OdcReturnVal
zo_locate_point(ODC_METHOD_PARAMS)
{
  const auto *at = gobj_arg<const GeoCoord>(a1);
  if (const OdcReturnVal p = send(rec_of(self).zar.oct_tree, "locatePoint", a1))
    return p;
  OdcObject point = 0;
  return duplicate_point(self, *at, *gobj_arg<const float>(a2), &point) ? point : 0;
}

OdcReturnVal
zo_find_curve(ODC_METHOD_PARAMS)
{
  const auto *pts = gobj_arg<const GeoCoord>(a1);
  const float tol = *gobj_arg<const float>(a2);
  int direction = 0;
  auto ends_match = [&](OdcObject curve) {
    const GeoCoord ends[2] = {gobj_curve_at(curve, 0.0f), gobj_curve_at(curve, 1.0f)};
    return TestEndPoints(pts + 1, ends, &direction) != 0;
  };
  const auto hit = static_cast<OdcObject>(send(rec_of(self).zar.oct_tree, "findCurve", a1));
  if (hit && ends_match(hit))
    return hit;
  OdcObject found = 0;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypeCurve)
      return true;
    const GeoCoord mid = gobj_curve_at(item.obj, 0.5f);
    if (GeoDist(&mid, &pts[0]) < tol && ends_match(item.obj))
      found = item.obj;
    return !found;
  });
  return found;
}

OdcReturnVal
zo_joining_curve(ODC_METHOD_PARAMS)
{
  const GeoCoord &p0 = *gobj_arg<const GeoCoord>(a1);
  const GeoCoord &p1 = *gobj_arg<const GeoCoord>(a2);
  auto *curve = gobj_arg<OdcObject>(a3);
  const float tol = GeoDist(&p0, &p1) / 1000.0f;
  int found = 0;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup) {
      found = send(item.obj, "joiningCurve", a1, a2, a3) ? 1 : 0;
    } else if (item.obj_type == GeoTypeCurve && gobj_curve_joins(item.obj, p0, p1, tol)) {
      *curve = item.obj;
      found = 1;
    }
    return !found;
  });
  return static_cast<OdcReturnVal>(found);
}

OdcReturnVal
zo_end_points(ODC_METHOD_PARAMS)
{
  const auto curve = static_cast<OdcObject>(a1);
  auto *pt0 = gobj_arg<OdcObject>(a2);
  auto *pt1 = gobj_arg<OdcObject>(a3);
  const GeoCoord s = gobj_curve_at(curve, 0.0f), e = gobj_curve_at(curve, 1.0f);
  const float tol = GeoDist(&s, &e) / 1000.0f;
  bool has0 = false, has1 = false, both = false;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup) {
      both = send(item.obj, "endPoints", a1, a2, a3) != 0;
    } else if (item.obj_type == GeoTypePoint) {
      const GeoCoord p = gobj_location(item.obj);
      if (!has0 && gobj_within(p, s, tol)) {
        *pt0 = item.obj;
        has0 = true;
      }
      if (!has1 && gobj_within(p, e, tol)) {
        *pt1 = item.obj;
        has1 = true;
      }
      both = has0 && has1;
    }
    return !both;
  });
  return both ? 1 : 0;
}

OdcReturnVal
zo_obtain_joined_curves(ODC_METHOD_PARAMS)
{
  const GeoCoord at{*gobj_arg<const float>(a1), *gobj_arg<const float>(a2),
                    *gobj_arg<const float>(a3)};
  return static_cast<OdcReturnVal>(
      joined_curves(self, at, *gobj_arg<const float>(a5), gobj_arg<OdcObject *>(a4)));
}

OdcReturnVal
zo_nearest_points(ODC_METHOD_PARAMS)
{
  auto *pair = gobj_arg<OdcObject>(a1);
  std::vector<OdcObject> pts;
  for (const gcmItem &item : items_of(self)) {
    if (item.obj_type == GeoTypePoint)
      pts.push_back(item.obj);
    else if (item.obj_type == GeoTypeGroup)
      utl_echo_printf("Ungroup before attempting equivalence!\n");
  }
  float best = kFar;
  gobj_nearest_pair(pts, pair, &best);
  *gobj_arg<float>(a2) = std::sqrt(best);
  return self;
}

OdcReturnVal
zo_oct_tree_nearest_points(ODC_METHOD_PARAMS)
{
  auto *pair = gobj_arg<OdcObject>(a1);
  *gobj_arg<float>(a2) = kFar;
  pair[0] = pair[1] = 0;
  send(rec_of(self).zar.oct_tree, "nearestPoints", a1, a2, 0, 0);
  return 0;
}

// Of each set of close points the one met first stays. A merged point leaves the octree with
// the item table (the model's "delete") before it is freed, so that no later lookup answers
// its handle.
OdcReturnVal
zo_make_points_equal(ODC_METHOD_PARAMS)
{
  const float tol = *gobj_arg<const float>(a1);
  const float t = tol * tol;
  const std::vector<gcmItem> all = items_of(self);
  std::vector<size_t> points;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].obj_type == GeoTypePoint)
      points.push_back(i);
  std::vector<GeoCoord> at(all.size());
  for (size_t i : points)
    at[i] = gobj_location(all[i].obj);
  std::vector<bool> gone(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].obj_type == GeoTypeGroup) {
      send(all[i].obj, "makePointsEqual", a1);
      continue;
    }
    if (all[i].obj_type != GeoTypePoint || gone[i])
      continue;
    const GeoCoord p = at[i];
    for (size_t j : points) {
      if (j == i || gone[j])
        continue;
      const float dx = p.x - at[j].x, dy = p.y - at[j].y, dz = p.z - at[j].z;
      if (!(dx * dx + dy * dy + dz * dz < t))
        continue;
      OdcObject *curves = nullptr;
      const int n = joined_curves(self, at[j], tol, &curves);
      GeoCoord target = p;
      float tune_tol = tol;
      for (int k = 0; k < n; ++k)
        send(curves[k], "fineTuneGeometry", P(&target), P(&tune_tol));
      send(self, "delete", static_cast<OdcArg>(all[j].obj));
      send(all[j].obj, "free");
      gone[j] = true;
      for (int k = 0; k < n; ++k)
        ZarSelectAdd(select_info, curves[k]);
      utl_free(curves);
    }
  }
  return self;
}

OdcReturnVal
zo_congruent_edges(ODC_METHOD_PARAMS)
{
  const int n = static_cast<int>(a1);
  const auto *curves = gobj_arg<const OdcObject>(a2);
  const GeoCoord at = gobj_location(static_cast<OdcObject>(a3));
  for (int i = 0; i < n; ++i) {
    GeoCoord s = gobj_curve_at(curves[i], 0.0f), e = gobj_curve_at(curves[i], 1.0f);
    if (GeoDist(&at, &e) <= GeoDist(&at, &s))
      e = at;
    else
      s = at;
    send(curves[i], "reNew", P(&s), P(&e));
  }
  return self;
}

// The box grows from the values it holds (all 0 in a new model).
OdcReturnVal
zo_oct_tree_bnd_box(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = rec_of(self).zar;
  if (!z.boundingbox_set) {
    send(z.oct_tree, "removeAllCells");
    for (const gcmItem &item : items_of(self)) {
      if (item.obj_type == GeoTypeGroup) {
        send(item.obj, "octTreeBndBox", P(z.boundingbox));
      } else if (item.obj_type == GeoTypePoint) {
        const GeoCoord p = gobj_location(item.obj);
        send(item.obj, "clearInOctTree");
        const float c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
          z.boundingbox[i] = std::fmin(z.boundingbox[i], c[i]);
          z.boundingbox[3 + i] = std::fmax(z.boundingbox[3 + i], c[i]);
        }
      }
    }
  }
  send(z.oct_tree, "setSize", P(z.boundingbox));
  z.boundingbox_set = 1;
  return self;
}

OdcReturnVal
zo_insert_in_oct_tree(ODC_METHOD_PARAMS)
{
  const OdcObject tree = rec_of(self).zar.oct_tree;
  const int max = static_cast<int>(send(tree, "maxLevel"));
  const int n = count_direct(self, GeoTypeCurve) + count_direct(self, GeoTypePoint);
  const int level = n > 1000 ? max : n > 200 ? n / 200 : 1;
  send(tree, "refine", level, n);
  for (const gcmItem &item : items_of(self)) {
    if (item.obj_type == GeoTypeGroup) {
      send(item.obj, "insertInOctTree", static_cast<OdcArg>(tree), n);
    } else if ((item.obj_type == GeoTypePoint || item.obj_type == GeoTypeCurve) &&
               !send(item.obj, "isInOctTree")) {
      GeoCoord c{};
      send(item.obj, "getCentroid", P(&c));
      send(tree, "addZarObj", static_cast<OdcArg>(item.obj), P(&c), item.obj_type, n);
      send(item.obj, "setInOctTree");
    }
  }
  return self;
}

// Patches of groups come first in each list, then the model's own. Interior faces need the
// region the exterior ones make: without exterior patches nothing is sent and the build fails.
OdcReturnVal
zo_add_surface_to_red(ODC_METHOD_PARAMS)
{
  const auto red = static_cast<OdcObject>(a1);
  const std::vector<gcmItem> all = items_of(self);
  int g = 0;
  for (const gcmItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      send(item.obj, "numberOfSurfaces", P(&g));
  const int m = count_direct(self, GeoTypeSurface);
  if (g + m == 0)
    return 0;
  std::vector<OdcObject> ext(size_t(g + m)), intf(size_t(g + m));
  int next = 0, nint = 0;
  for (const gcmItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      send(item.obj, "addSurfaceToRED", P(&next), P(ext.data()), P(&nint), P(intf.data()));
  float tol = 0.001f;
  for (const gcmItem &item : all) {
    if (item.obj_type != GeoTypeSurface)
      continue;
    float t = 0.0f;
    send(item.obj, "tolerance", P(&t));
    tol = gobj_clamp_tolerance(t);
    if (send(item.obj, "getInteriorFlag") == 0)
      ext[size_t(next++)] = item.obj;
    else
      intf[size_t(nint++)] = item.obj;
  }
  if (next == 0)
    return static_cast<OdcReturnVal>(-1);
  auto r = static_cast<int>(send(red, "addSurfaceToRED", P(&tol), next, P(ext.data()), 0));
  if (r == 1 && nint > 0)
    r = static_cast<int>(send(red, "addSurfaceToRED", P(&tol), nint, P(intf.data()), 1));
  return static_cast<OdcReturnVal>(r);
}
