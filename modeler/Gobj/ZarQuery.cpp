// The model's geometric questions about its items: equal items already there, curves and
// points by position, the closest pair of points, merging close points, the octree, and the
// hand-over of the patches to the radial-edge builder.

#include "Gobj/ZarObject.h"

#include "Gobj/gobj_int.h"

#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Starting value for a distance still to be beaten. zo_nearest_points compares it with squared
// distances, so with fewer than two points it reports the root, about 1e15, and leaves the pair as
// the caller had it.
constexpr float kFar = 1e30f;
constexpr int kJoinedGrowth = 5;

// Counts the model's own items of one kind; the members of a group are not looked into.
int
count_direct(OdcObject self, int kind)
{
  int n = 0;
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    n += item.obj_type == kind ? 1 : 0;
    return true;
  });
  return n;
}

// Curves with an end within half the tolerance (per coordinate) of the point, in a new list
// of the program allocator; the count.
int
joined_curves(OdcObject self, const GeoCoord &at, float tol, OdcObject **list)
{
  // With a tolerance of 0.01 an end may differ by at most 0.005 in x, y and z; one that is 0.006
  // off in x alone does not join.
  const float h = tol / 2.0f;
  int room = kJoinedGrowth, n = 0;
  // Allocated before the walk, so the caller has a list to release with utl_free even when the
  // count is 0.
  auto *out = static_cast<OdcObject *>(utl_calloc(size_t(room), sizeof(OdcObject)));
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypeCurve)
      return true;
    // Both ends share one test, so a closed curve that starts and ends at the point enters the
    // list once.
    if (gobj_within(gobj_curve_at(item.obj, 0.0f), at, h) ||
        gobj_within(gobj_curve_at(item.obj, 1.0f), at, h)) {
      // The sixth curve raises the room from 5 to 10. The block may move here, which is why *list
      // is set after the walk.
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
  // Looks at the model's own points, not at those inside groups; *a3 is written on a hit only.
  return static_cast<OdcReturnVal>(
      gobj_find_point(gobj_entries(self), *gobj_arg<const GeoCoord>(a1), *gobj_arg<const float>(a2),
                      gobj_arg<OdcObject>(a3)));
}

// A group that finds no duplicate does not end the walk: an equal patch after it is still
// found, so that no face enters the model twice.
OdcReturnVal
zo_duplicate_patch(ODC_METHOD_PARAMS)
{
  // While this flag is set the answer is 0 without a search, and *a2 stays untouched.
  if (model_from_file)
    return 0;
  const ZarObjectPart &z = gobj_model(self).zar;
  const auto patch = static_cast<OdcObject>(a1);
  auto *dup = gobj_arg<OdcObject>(a2);
  // Taken once before the walk, so the new patch is not evaluated again for each candidate.
  const GobjPatchKey key = gobj_patch_key(patch);
  int answer = 0;
  bool done = false;
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup) {
      if (gobj_send(item.obj, "duplicatePatch", a1, a2)) {
        answer = 1;
        done = true;
      }
      return !done;
    }
    // The patch may already be an item of the model, so it is kept from matching itself.
    if (item.obj_type != GeoTypeSurface || item.obj == patch || !gobj_patch_matches(key, item.obj))
      return true;
    done = true;
    // Outside iges_mode a match is a duplicate whatever its material. In iges_mode, with
    // cur_material 4, an existing patch of material 4 gives 1, while one of material 3 is flagged
    // interior and the answer stays 0, so *dup is not written.
    if (!z.iges_mode || static_cast<int>(gobj_send(item.obj, "getMaterial")) == z.cur_material) {
      *dup = item.obj;
      answer = 1;
    } else {
      // Between two materials: the existing patch becomes an interface, the new one is added.
      gobj_send(item.obj, "setInteriorFlag", 1);
    }
    return false;
  });
  return static_cast<OdcReturnVal>(answer);
}

OdcReturnVal
zo_locate_point(ODC_METHOD_PARAMS)
{
  const auto *at = gobj_arg<const GeoCoord>(a1);
  // The octree gets the position without the tolerance; a2 counts only in the scan of the item
  // table that follows when the octree answers 0.
  if (const OdcReturnVal p = gobj_send(gobj_model(self).zar.oct_tree, "locatePoint", a1))
    return p;
  OdcObject point = 0;
  return gobj_find_point(gobj_entries(self), *at, *gobj_arg<const float>(a2), &point) ? point : 0;
}

OdcReturnVal
zo_find_curve(ODC_METHOD_PARAMS)
{
  // Three points are read: pts[0] is compared with the curve at parameter 0.5, and pts[1] and
  // pts[2] are its ends.
  const auto *pts = gobj_arg<const GeoCoord>(a1);
  const float tol = *gobj_arg<const float>(a2);
  int direction = 0;
  auto ends_match = [&](OdcObject curve) {
    const GeoCoord ends[2] = {gobj_curve_at(curve, 0.0f), gobj_curve_at(curve, 1.0f)};
    return TestEndPoints(pts + 1, ends, &direction) != 0;
  };
  const auto hit =
      static_cast<OdcObject>(gobj_send(gobj_model(self).zar.oct_tree, "findCurve", a1));
  // The octree's answer is a candidate only: two curves can share a mid point and end elsewhere.
  // If its ends do not match, the item table is still searched.
  if (hit && ends_match(hit))
    return hit;
  OdcObject found = 0;
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypeCurve)
      return true;
    const GeoCoord mid = gobj_curve_at(item.obj, 0.5f);
    // The mid point is tested first, so the ends are evaluated just for curves that pass it.
    if (GeoDist(&mid, &pts[0]) < tol && ends_match(item.obj))
      found = item.obj;
    return !found;
  });
  return found;
}

OdcReturnVal
zo_joining_curve(ODC_METHOD_PARAMS)
{
  // The arguments go on unread because groups are asked with the very same message.
  return static_cast<OdcReturnVal>(gobj_find_joining_curve(gobj_entries(self), a1, a2, a3));
}

OdcReturnVal
zo_end_points(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_find_end_points(gobj_entries(self), a1, a2, a3, true));
}

OdcReturnVal
zo_obtain_joined_curves(ODC_METHOD_PARAMS)
{
  // The position comes as three separate floats. The list pointer is a4 and the tolerance a5, the
  // reverse of the order joined_curves takes them in.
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
  // Points inside a group take no part; each group only causes the message, and the search goes on
  // with the model's own points.
  for (const GroupItem &item : gobj_entries(self)) {
    if (item.obj_type == GeoTypePoint)
      pts.push_back(item.obj);
    else if (item.obj_type == GeoTypeGroup)
      utl_echo_printf("Ungroup before attempting equivalence!\n");
  }
  float best = kFar;
  // The search works on squared distances and the root is taken once at the end: points 3 apart in
  // x and 4 in y give 25 here and 5 in *a2.
  gobj_nearest_pair(pts, pair, &best);
  *gobj_arg<float>(a2) = std::sqrt(best);
  return self;
}

OdcReturnVal
zo_oct_tree_nearest_points(ODC_METHOD_PARAMS)
{
  auto *pair = gobj_arg<OdcObject>(a1);
  *gobj_arg<float>(a2) = kFar;
  // Cleared before the octree is asked, so if it writes nothing the caller sees two zero handles
  // and the distance 1e30.
  pair[0] = pair[1] = 0;
  gobj_send(gobj_model(self).zar.oct_tree, "nearestPoints", a1, a2, 0, 0);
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
  // A copy of the entries, because the "delete" below changes the item table while this loop is
  // still running.
  const std::vector<GroupItem> all = gobj_entries(self);
  std::vector<size_t> points;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].obj_type == GeoTypePoint)
      points.push_back(i);
  // Sized like all, so one index serves all, at and gone; the slots of items that are not points
  // are not read.
  std::vector<GeoCoord> at(all.size());
  for (size_t i : points)
    at[i] = gobj_location(all[i].obj);
  // The handles of freed points stay in the copied list. This mark keeps them from being compared
  // or sent a message again.
  std::vector<bool> gone(all.size(), false);
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].obj_type == GeoTypeGroup) {
      // A group merges its own points; they are not compared with the model's.
      gobj_send(all[i].obj, "makePointsEqual", a1);
      continue;
    }
    if (all[i].obj_type != GeoTypePoint || gone[i])
      continue;
    const GeoCoord p = at[i];
    // Closeness is measured from the surviving point and does not chain. With tolerance 1 and
    // points at x = 0, 0.8 and 1.6, the second merges into the first, and the third stays because
    // it is 1.6 from the survivor.
    for (size_t j : points) {
      if (j == i || gone[j])
        continue;
      const float dx = p.x - at[j].x, dy = p.y - at[j].y, dz = p.z - at[j].z;
      if (!(dx * dx + dy * dy + dz * dz < t))
        continue;
      OdcObject *curves = nullptr;
      // The curves are gathered at the old position of the point about to go, then pulled to the
      // surviving one. The list belongs to this loop and is released for each merged point.
      const int n = joined_curves(self, at[j], tol, &curves);
      // Fresh copies go out by address, so a change made through them cannot reach p or tol for
      // the next merge.
      GeoCoord target = p;
      float tune_tol = tol;
      for (int k = 0; k < n; ++k)
        gobj_send(curves[k], "fineTuneGeometry", OdcPtrToArg(&target), OdcPtrToArg(&tune_tol));
      gobj_send(self, "delete", static_cast<OdcArg>(all[j].obj));
      gobj_send(all[j].obj, "free");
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
    // The nearer end moves to the point and a tie moves the finish. For a curve from x = 0 to x =
    // 10 and a point at x = 9, the distances are 9 and 1, so the curve becomes 0 to 9.
    if (GeoDist(&at, &e) <= GeoDist(&at, &s))
      e = at;
    else
      s = at;
    gobj_send(curves[i], "reNew", OdcPtrToArg(&s), OdcPtrToArg(&e));
  }
  return self;
}

// The box grows from the values it holds (all 0 in a new model).
OdcReturnVal
zo_oct_tree_bnd_box(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = gobj_model(self).zar;
  // Once the box is set, later calls skip the rebuild and only send the size again; clearing
  // boundingbox_set makes the next call empty the tree and widen the box anew.
  if (!z.boundingbox_set) {
    gobj_send(z.oct_tree, "removeAllCells");
    for (const GroupItem &item : gobj_entries(self)) {
      if (item.obj_type == GeoTypeGroup) {
        gobj_send(item.obj, "octTreeBndBox", OdcPtrToArg(z.boundingbox));
      } else if (item.obj_type == GeoTypePoint) {
        // Starting from zeros the box keeps the origin: points between x = 5 and x = 8 give 0 to
        // 8.
        gobj_widen_box(z.boundingbox, gobj_location(item.obj));
        gobj_send(item.obj, "clearInOctTree");
      }
    }
  }
  gobj_send(z.oct_tree, "setSize", OdcPtrToArg(z.boundingbox));
  z.boundingbox_set = 1;
  return self;
}

OdcReturnVal
zo_insert_in_oct_tree(ODC_METHOD_PARAMS)
{
  const OdcObject tree = gobj_model(self).zar.oct_tree;
  const int max = static_cast<int>(gobj_send(tree, "maxLevel"));
  const int n = count_direct(self, GeoTypeCurve) + count_direct(self, GeoTypePoint);
  // Depth follows the count of the model's own curves and points: up to 200 items give 1, 650 give
  // 3, 1000 give 5, and more than 1000 the tree's maximum.
  const int level = n > 1000 ? max : n > 200 ? n / 200 : 1;
  gobj_send(tree, "refine", level, n);
  gobj_register_in_oct_tree(gobj_entries(self), tree, n);
  return self;
}

// Patches of groups come first in each list, then the model's own. Interior faces need the
// region the exterior ones make: without exterior patches nothing is sent and the build fails.
OdcReturnVal
zo_add_surface_to_red(ODC_METHOD_PARAMS)
{
  const auto red = static_cast<OdcObject>(a1);
  const std::vector<GroupItem> all = gobj_entries(self);
  // Not reset between groups: the list sizes below depend on each group adding its count to g.
  int g = 0;
  for (const GroupItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      gobj_send(item.obj, "numberOfSurfaces", OdcPtrToArg(&g));
  const int m = count_direct(self, GeoTypeSurface);
  if (g + m == 0)
    return 0;
  // Each list has room for every patch, since the split between exterior and interior is not known
  // yet.
  std::vector<OdcObject> ext(size_t(g + m)), intf(size_t(g + m));
  // Both counters go to the groups by address; the model's own patches are stored from wherever
  // the groups leave them.
  int next = 0, nint = 0;
  for (const GroupItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      gobj_send(item.obj, "addSurfaceToRED", OdcPtrToArg(&next), OdcPtrToArg(ext.data()),
                OdcPtrToArg(&nint), OdcPtrToArg(intf.data()));
  // This value stands when every patch sits in a group, because the loop below reads tolerances
  // from the model's own patches only.
  float tol = 0.001f;
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypeSurface)
      continue;
    float t = 0.0f;
    gobj_send(item.obj, "tolerance", OdcPtrToArg(&t));
    tol = gobj_clamp_tolerance(t);
    if (gobj_send(item.obj, "getInteriorFlag") == 0)
      ext[size_t(next++)] = item.obj;
    else
      intf[size_t(nint++)] = item.obj;
  }
  // Distinct from the 0 returned above for a model with no patches at all.
  if (next == 0)
    return static_cast<OdcReturnVal>(-1);
  auto r = static_cast<int>(
      gobj_send(red, "addSurfaceToRED", OdcPtrToArg(&tol), next, OdcPtrToArg(ext.data()), 0));
  // The interior list goes out only after the exterior one was answered with 1; any other answer
  // is returned as it is.
  if (r == 1 && nint > 0)
    r = static_cast<int>(
        gobj_send(red, "addSurfaceToRED", OdcPtrToArg(&tol), nint, OdcPtrToArg(intf.data()), 1));
  return static_cast<OdcReturnVal>(r);
}
