// The "Group" class: named sets of model items, their members added, deleted, copied and visited,
// and the group's records in the model files.
#include "Gobj/Group.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/GeomComp.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kNewGrowth = 10;
constexpr int kCopyGrowth = 100;
// Both the upper limit of a group's "tolerance" and its answer when the group holds no patch.
constexpr float kMaxTolerance = 0.01f;

GroupPart &
part_of(OdcObject obj)
{
  return static_cast<GroupRec *>(OdcObjectInstance(obj))->grp;
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

// Visits the members in slot order; visit returns false to stop.
template <typename Visit>
void
for_members(OdcObject self, Visit visit)
{
  tblPtr data;
  tblKey key;
  const tblHandle t = part_of(self).itemTBL;
  // Each entry is copied out of the table before the visit, so the visitor cannot alter the slot,
  // and entries without an object are passed over. The walk itself runs on the live table: work
  // that may add or delete members goes through the list from gobj_entries instead.
  for (tblBoolean more = tblFIRST(t, &data, &key); more; more = tblNEXT(t, &data, &key)) {
    const GroupItem item = *reinterpret_cast<GroupItem *>(data);
    if (item.obj && !visit(item))
      return;
  }
}

OdcReturnVal
append(OdcObject self, int obj_type, OdcObject obj)
{
  GroupItem item{obj_type, obj};
  tblKey key;
  tblADD(part_of(self).itemTBL, reinterpret_cast<tblPtr>(&item), &key);
  return obj;
}

void
remove_first(OdcObject self, OdcObject obj, int obj_type)
{
  const tblHandle t = part_of(self).itemTBL;
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(t, &data, &key); more; more = tblNEXT(t, &data, &key)) {
    const auto *item = reinterpret_cast<GroupItem *>(data);
    if (item->obj == obj && (obj_type == 0 || item->obj_type == obj_type)) {
      // Leaving right after the deletion matters, since the walk must not go on over a table that
      // has just changed. Only the entry goes; the object itself is not freed.
      tblDELETE(t, key);
      return;
    }
  }
}

char *
copy_string(const char *s, size_t n)
{
  // The copy is n characters plus the terminator, so s itself need not be terminated, which the
  // name field of a file record relies on. The caller owns the result and releases it with
  // utl_free.
  auto *c = static_cast<char *>(utl_malloc(n + 1));
  if (n)
    std::memcpy(c, s, n);
  c[n] = '\0';
  return c;
}

OdcObject
make_group(OdcObject obj, int growth)
{
  GroupPart &g = part_of(obj);
  // The part is overwritten without releasing what it held, so this is only for an instance whose
  // part owns nothing yet. grp_id starts as the object's own handle.
  g = GroupPart{};
  tblINIT(&g.itemTBL, sizeof(GroupItem), growth);
  g.grp_id = static_cast<int>(obj);
  return obj;
}

// --- Factory.

OdcReturnVal
grp_new(ODC_METHOD_PARAMS)
{
  const OdcObject obj = OdcSendSuper(self, &GroupFactoryRec, "new", 0, 0, 0, 0, 0);
  return obj ? make_group(obj, kNewGrowth) : 0;
}

OdcReturnVal
grp_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *rec = gobj_arg<const ZarGroupClass>(a1);
  if (!rec)
    return 0;
  // Only the name is taken from the record. The holder's number in it is not applied here, and
  // grp_id stays the new handle instead of the number in the file.
  const OdcObject obj = OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  // The field may come unterminated from a file: never read past it.
  const size_t n = strnlen(rec->name, size_t(kZarNameMax));
  // An empty name leaves the pointer null, which counts as unnamed when the group is written
  // again.
  if (n)
    part_of(obj).name = copy_string(rec->name, n);
  return obj;
}

// --- Members.

OdcReturnVal
grp_free(ODC_METHOD_PARAMS)
{
  GroupPart &g = part_of(self);
  // Freeing goes through a separate list of the members, then the table, then the name. The part
  // is cleared before the superclass runs, so no released pointer is left in it.
  for (const GroupItem &item : gobj_entries(self))
    gobj_send(item.obj, "free");
  tblFREE(&g.itemTBL);
  if (g.name)
    utl_free(g.name);
  g = GroupPart{};
  return OdcSendSuper(self, &GroupClassRec, "free", 0, 0, 0, 0, 0);
}

int
kind_of(OdcObject obj)
{
  // The table keeps the addresses of the class variables and reads them at each call, so it does
  // not matter whether a class was already set up when the table was first built. The answer 0
  // means that no listed class fits.
  static const struct {
    const OdcClass *klass;
    int obj_type;
  } kinds[] = {{&PointClass, GeoTypePoint},      {&LineClass, GeoTypeCurve},
               {&ArcCrvClass, GeoTypeCurve},     {&SplCrvClass, GeoTypeCurve},
               {&BzaPatchClass, GeoTypeSurface}, {&SplPatchClass, GeoTypeSurface},
               {&PlnPatchClass, GeoTypeSurface}, {&GroupClass, GeoTypeGroup}};
  for (const auto &k : kinds)
    if (gobj_send(obj, "isKindOf", P(*k.klass)))
      return k.obj_type;
  return 0;
}

OdcReturnVal
grp_add(ODC_METHOD_PARAMS)
{
  const auto obj = static_cast<OdcObject>(a1);
  const int kind = obj ? kind_of(obj) : 0;
  // A null object or one of an unlisted class is refused with 0, whereas the typed messages such
  // as "addPoint" trust the kind the caller names and store it unchecked.
  return kind ? append(self, kind, obj) : 0;
}

OdcReturnVal
grp_add_point(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypePoint, static_cast<OdcObject>(a1));
}

OdcReturnVal
grp_add_curve(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeCurve, static_cast<OdcObject>(a1));
}

OdcReturnVal
grp_add_surface(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeSurface, static_cast<OdcObject>(a1));
}

OdcReturnVal
grp_add_group(ODC_METHOD_PARAMS)
{
  return append(self, GeoTypeGroup, static_cast<OdcObject>(a1));
}

OdcReturnVal
grp_delete(ODC_METHOD_PARAMS)
{
  remove_first(self, static_cast<OdcObject>(a1), 0);
  return self;
}

OdcReturnVal
grp_delete_point(ODC_METHOD_PARAMS)
{
  remove_first(self, static_cast<OdcObject>(a1), GeoTypePoint);
  return self;
}

OdcReturnVal
grp_delete_curve(ODC_METHOD_PARAMS)
{
  remove_first(self, static_cast<OdcObject>(a1), GeoTypeCurve);
  return self;
}

OdcReturnVal
grp_delete_surface(ODC_METHOD_PARAMS)
{
  remove_first(self, static_cast<OdcObject>(a1), GeoTypeSurface);
  return self;
}

// --- Queries over the members.

std::vector<OdcObject>
point_members(OdcObject self)
{
  std::vector<OdcObject> pts;
  // Points inside member groups are not collected, so "nearestPoints" compares only the points
  // held directly.
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypePoint)
      pts.push_back(item.obj);
    return true;
  });
  return pts;
}

OdcReturnVal
grp_nearest_points(ODC_METHOD_PARAMS)
{
  auto *pair = gobj_arg<OdcObject>(a1);
  float best = 1e30f;
  const std::vector<OdcObject> pts = point_members(self);
  // The distance found stays in the local variable; the caller receives the pair alone.
  gobj_nearest_pair(pts, pair, &best);
  return self;
}

OdcReturnVal
grp_make_points_equal(ODC_METHOD_PARAMS)
{
  utl_echo_printf("Ungroup before performing equivalence!\n");
  return self;
}

OdcReturnVal
grp_oct_tree_bnd_box(ODC_METHOD_PARAMS)
{
  // Only points widen the box, and member groups pass the same array on to their own points. The
  // box is never started here, so the caller must give it its initial values.
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup)
      gobj_send(item.obj, "octTreeBndBox", a1);
    else if (item.obj_type == GeoTypePoint)
      gobj_widen_box(gobj_arg<float>(a1), gobj_location(item.obj));
    return true;
  });
  return self;
}

OdcReturnVal
grp_insert_in_oct_tree(ODC_METHOD_PARAMS)
{
  gobj_register_in_oct_tree(gobj_entries(self), static_cast<OdcObject>(a1), static_cast<int>(a2));
  return 0;
}

// A member group that finds nothing does not end the walk: an equal patch after it is still a
// duplicate.
OdcReturnVal
grp_duplicate_patch(ODC_METHOD_PARAMS)
{
  const auto patch = static_cast<OdcObject>(a1);
  auto *dup = gobj_arg<OdcObject>(a2);
  // The key of the wanted patch is worked out once for the whole walk; a member group receives the
  // patch and builds its own. The patch itself is excluded by its handle, so a group that already
  // holds it does not report it as its own duplicate.
  const GobjPatchKey key = gobj_patch_key(patch);
  int found = 0;
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup) {
      found = gobj_send(item.obj, "duplicatePatch", a1, a2) ? 1 : 0;
    } else if (item.obj_type == GeoTypeSurface && item.obj != patch &&
               gobj_patch_matches(key, item.obj)) {
      *dup = item.obj;
      found = 1;
    }
    return !found;
  });
  return static_cast<OdcReturnVal>(found);
}

OdcReturnVal
grp_duplicate_curve(ODC_METHOD_PARAMS)
{
  const auto curve = static_cast<OdcObject>(a1);
  const float tol = *gobj_arg<const float>(a2);
  auto *dup = gobj_arg<OdcObject>(a3);
  // The tests run from cheap to costly: the middle points must lie closer than tol, then the ends
  // must pair up, and only then are the curves compared along their length in the direction the
  // ends gave. The distance must be strictly smaller, so a tol of 0 matches nothing.
  const GeoCoord mid = gobj_curve_at(curve, 0.5f);
  const GeoCoord ends[2] = {gobj_curve_at(curve, 0.0f), gobj_curve_at(curve, 1.0f)};
  int found = 0;
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup) {
      found = gobj_send(item.obj, "duplicateCurve", a1, a2, a3) ? 1 : 0;
      return !found;
    }
    if (item.obj_type != GeoTypeCurve)
      return true;
    const GeoCoord its_mid = gobj_curve_at(item.obj, 0.5f);
    if (!(GeoDist(&its_mid, &mid) < tol))
      return true;
    const GeoCoord its_ends[2] = {gobj_curve_at(item.obj, 0.0f), gobj_curve_at(item.obj, 1.0f)};
    int direction = 0;
    if (!TestEndPoints(ends, its_ends, &direction) || !TestCurvePoints(curve, item.obj, direction))
      return true;
    *dup = item.obj;
    found = 1;
    return false;
  });
  return static_cast<OdcReturnVal>(found);
}

OdcReturnVal
grp_duplicate_point(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(
      gobj_find_point(gobj_entries(self), *gobj_arg<const GeoCoord>(a1), *gobj_arg<const float>(a2),
                      gobj_arg<OdcObject>(a3)));
}

OdcReturnVal
grp_max_and_min(ODC_METHOD_PARAMS)
{
  auto *max = gobj_arg<GeoCoord>(a1);
  auto *min = gobj_arg<GeoCoord>(a2);
  bool first = true;
  for_members(self, [&](const GroupItem &item) {
    GeoCoord hi{}, lo{};
    gobj_send(item.obj, "maxAndMin", P(&hi), P(&lo));
    // The first member sets the box and later ones grow it with both their corners: extents 0 to 2
    // and 5 to 6 in x give 0 to 6. A group without members leaves the caller's max and min
    // untouched.
    if (first) {
      *max = hi;
      *min = lo;
      first = false;
    } else {
      gobj_grow_box(hi, max, min);
      gobj_grow_box(lo, max, min);
    }
    return true;
  });
  return self;
}

OdcReturnVal
grp_tolerance(ODC_METHOD_PARAMS)
{
  float tol = kMaxTolerance;
  for_members(self, [&](const GroupItem &item) {
    // The smallest patch tolerance wins but never rises above the limit: 0.02 and 0.004 give
    // 0.004, while 0.02 alone gives 0.01. Curves, points and member groups have no say.
    if (item.obj_type == GeoTypeSurface) {
      float t = kMaxTolerance;
      gobj_send(item.obj, "tolerance", P(&t));
      tol = t < tol ? t : tol;
    }
    return true;
  });
  *gobj_arg<float>(a1) = tol;
  return self;
}

OdcReturnVal
grp_for_all(ODC_METHOD_PARAMS)
{
  const auto *sel = gobj_arg<const char>(a1);
  // The loop runs over a list taken beforehand, so the message may change the table without
  // upsetting the walk. An object freed on the way would still be sent its message, however, if it
  // stood further down the list.
  for (const GroupItem &item : gobj_entries(self))
    gobj_send(item.obj, sel, a2);
  return 0;
}

OdcReturnVal
grp_item_list(ODC_METHOD_PARAMS)
{
  const std::vector<GroupItem> all = gobj_entries(self);
  // The zero fill of the extra slot ends the list, so no closing 0 has to be written.
  auto *list = static_cast<OdcObject *>(utl_calloc(all.size() + 1, sizeof(OdcObject)));
  for (size_t i = 0; i < all.size(); ++i)
    list[i] = all[i].obj;
  return OdcPtrToRet(list);
}

OdcReturnVal
grp_display(ODC_METHOD_PARAMS)
{
  for_members(self, [&](const GroupItem &item) {
    // The four arguments go on unchanged to every kind. No colour is sent and no kind is filtered
    // out here: the points and curves of a group are drawn whenever the group itself is, in the
    // colour the container chose for it.
    gobj_send(item.obj, "display", a1, a2, a3, a4);
    return true;
  });
  return self;
}

OdcReturnVal
grp_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const GroupPart &g = part_of(self);
  if (g.name && g.name[0])
    std::fprintf(fd, "group start %s\n", g.name);
  else
    std::fputs("group start\n", fd);
  // A member group writes its own start and end lines between these two, so the nesting can be
  // read from the order of the lines.
  for_members(self, [&](const GroupItem &item) {
    gobj_send(item.obj, "script", a1);
    return true;
  });
  std::fputs("group end\n", fd);
  return self;
}

// --- Copies and transformations.

const char *
name_of(OdcObject obj)
{
  return reinterpret_cast<const char *>(gobj_send(obj, "name"));
}

OdcReturnVal
grp_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &GroupClassRec, "duplicate", 0, 0, 0, 0, 0);
  if (!copy)
    return 0;
  // This gives the copy an empty table of its own before members are added, whatever the
  // superclass left in the part. The copy has no name afterwards, and only the holding group is
  // taken over.
  make_group(copy, kCopyGrowth);
  part_of(copy).group = part_of(self).group;
  // Members are copied one by one under their present names, so the two groups share no member.
  // One that yields no copy is left out without stopping the rest.
  for (const GroupItem &item : gobj_entries(self)) {
    const OdcObject dup =
        static_cast<OdcObject>(gobj_send(item.obj, "duplicate", P(name_of(item.obj))));
    if (dup)
      append(copy, item.obj_type, dup);
  }
  return copy;
}

OdcReturnVal
grp_translate(ODC_METHOD_PARAMS)
{
  for_members(self, [&](const GroupItem &item) {
    gobj_send(item.obj, "translate", a1);
    return true;
  });
  return self;
}

OdcReturnVal
grp_rotate_axis(ODC_METHOD_PARAMS)
{
  for_members(self, [&](const GroupItem &item) {
    gobj_send(item.obj, "rotateAxis", a1, a2);
    return true;
  });
  return self;
}

OdcReturnVal
grp_mirror(ODC_METHOD_PARAMS)
{
  int *on_plane = gobj_arg<int>(a3);
  for_members(self, [&](const GroupItem &item) {
    // Each member starts with its own flag at 1, and *on_plane is only ever cleared. The caller
    // must set it to 1 beforehand; it then stays 1 only if no member cleared its flag.
    int flag = 1;
    gobj_send(item.obj, "mirror", a1, a2, P(&flag));
    // As the model does with its mirrored patches: the reflection is not to turn them inwards.
    if (item.obj_type == GeoTypeSurface)
      gobj_send(item.obj, "reverse");
    if (!flag && on_plane)
      *on_plane = 0;
    return true;
  });
  return self;
}

// --- Counts and lists.

OdcReturnVal
count_members(OdcObject self, const char *sel, int kind, OdcArg a1)
{
  int *count = gobj_arg<int>(a1);
  // The count is added to and never reset, so the caller starts it at 0. Groups pass the request
  // on and are not counted themselves: two points, a curve and a member group with one point give
  // 3 for "numberOfPoints" and 4 for "numberOfObjects". sel must be the message that led here, or
  // the nested groups would count something else.
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup)
      gobj_send(item.obj, sel, a1);
    return true;
  });
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type != GeoTypeGroup && (kind == 0 || item.obj_type == kind))
      ++*count;
    return true;
  });
  return self;
}

OdcReturnVal
grp_number_of_objects(ODC_METHOD_PARAMS)
{
  return count_members(self, "numberOfObjects", 0, a1);
}

OdcReturnVal
grp_number_of_surfaces(ODC_METHOD_PARAMS)
{
  return count_members(self, "numberOfSurfaces", GeoTypeSurface, a1);
}

OdcReturnVal
grp_number_of_curves(ODC_METHOD_PARAMS)
{
  return count_members(self, "numberOfCurves", GeoTypeCurve, a1);
}

OdcReturnVal
grp_number_of_points(ODC_METHOD_PARAMS)
{
  return count_members(self, "numberOfPoints", GeoTypePoint, a1);
}

OdcReturnVal
grp_add_surface_to_red(ODC_METHOD_PARAMS)
{
  int *next = gobj_arg<int>(a1);
  auto *ext = gobj_arg<OdcObject>(a2);
  int *nint = gobj_arg<int>(a3);
  auto *intf = gobj_arg<OdcObject>(a4);
  // The two counters are running indices into the caller's arrays, shared with the member groups,
  // so they must start at valid positions and the arrays must have room for every patch, nested
  // ones included. The group's own patches come first, those of its member groups after them.
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeSurface) {
      if (gobj_send(item.obj, "getInteriorFlag") == 0)
        ext[(*next)++] = item.obj;
      else
        intf[(*nint)++] = item.obj;
    }
    return true;
  });
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup)
      gobj_send(item.obj, "addSurfaceToRED", a1, a2, a3, a4);
    return true;
  });
  return 1;
}

// --- Picking.

OdcReturnVal
grp_hit_test(ODC_METHOD_PARAMS)
{
  float *dist = gobj_arg<float>(a2);
  bool hit = false;
  for_members(self, [&](const GroupItem &item) {
    // The group reports the smallest parameter among its members but not which one was hit, so the
    // group as a whole is what gets picked. *dist is written only on a hit.
    float d = 0.0f;
    if (!gobj_send(item.obj, "hitTest", a1, P(&d)))
      return true;
    if (!hit || *dist >= d)
      *dist = d;
    hit = true;
    return true;
  });
  return hit ? 1 : 0;
}

OdcReturnVal
grp_hit_box(ODC_METHOD_PARAMS)
{
  // A group is inside only if all its members are, so the first one outside ends the walk. A group
  // without members answers 1.
  int inside = 1;
  for_members(self, [&](const GroupItem &item) {
    inside = gobj_send(item.obj, "hitBox", a1, a2) ? 1 : 0;
    return inside != 0;
  });
  return static_cast<OdcReturnVal>(inside);
}

OdcReturnVal
grp_joining_curve(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_find_joining_curve(gobj_entries(self), a1, a2, a3));
}

int
end_points(OdcObject self, OdcObject curve, OdcObject *pt0, OdcObject *pt1)
{
  return gobj_find_end_points(gobj_entries(self), static_cast<OdcArg>(curve), P(pt0), P(pt1),
                              false);
}

OdcReturnVal
grp_end_points(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_find_end_points(gobj_entries(self), a1, a2, a3, false));
}

// --- Sweeps. Every new object gets one owner: the outermost new group goes to the model, a
// nested one to the new group of its outer sweep only, and a side patch from
// "addPatchByCorners" stays an item of the model alone.

const char *
unique(OdcObject geom, const char *sel)
{
  return reinterpret_cast<const char *>(gobj_send(geom, sel));
}

OdcObject
new_sweep_group(OdcObject geom, int nested)
{
  const auto n = static_cast<OdcObject>(OdcSendFactoryMsg(GroupClass, "new", 0, 0, 0, 0, 0));
  // The outermost group joins the model at once, before it has members, and fills up afterwards
  // through the same handle.
  if (!nested)
    gobj_send(geom, "addGroup", static_cast<OdcArg>(n));
  return n;
}

// Whether two cyclically consecutive corners agree within tol in every component.
bool
degenerate(const GeoCoord c[4], float tol)
{
  // The index wraps round, so the last corner is also compared with the first. Opposite corners
  // are not compared.
  for (int i = 0; i < 4; ++i)
    if (gobj_within(c[i], c[(i + 1) % 4], tol))
      return true;
  return false;
}

// The patches among the items, which the sides swept from their boundary curves must face
// alike.
std::vector<OdcObject>
surfaces_of(const std::vector<GroupItem> &all)
{
  std::vector<OdcObject> out;
  for (const GroupItem &item : all)
    if (item.obj_type == GeoTypeSurface)
      out.push_back(item.obj);
  return out;
}

void
orient_side(OdcObject curve, GeoCoord *corners, int count, const std::vector<OdcObject> &patches)
{
  float tol = 0.0f;
  // The curve must be the source curve, not its swept copy, because its ends are matched with the
  // corners. The corners are passed for changing in place, so this has to run before they go to
  // "addPatchByCorners".
  gobj_send(curve, "tolerance", P(&tol));
  gobj_orient_side(corners, count, gobj_curve_at(curve, 0.0f), gobj_curve_at(curve, 1.0f), tol,
                   patches.data(), static_cast<int>(patches.size()));
}

OdcReturnVal
grp_sweep(ODC_METHOD_PARAMS)
{
  const auto geom = static_cast<OdcObject>(a2);
  const int nested = static_cast<int>(a3);
  const OdcObject n = new_sweep_group(geom, nested);
  // The sweep works from this list while new objects arise. For a square of four points, four
  // curves and one patch, the new group receives four points, eight curves (four joining lines and
  // four copies) and one patch, while the four sides go to the model.
  const std::vector<GroupItem> all = gobj_entries(self);
  const std::vector<OdcObject> patches = surfaces_of(all);
  bool ok = true;
  // Points come first because the curve loop below looks up the ends of each copied curve among
  // the points of the new group.
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypePoint)
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniquePointName"))));
    gobj_send(copy, "translate", a1);
    gobj_send(n, "addPoint", static_cast<OdcArg>(copy));
    const GeoCoord from = gobj_location(item.obj), to = gobj_location(copy);
    const auto line = static_cast<OdcObject>(OdcSendFactoryMsg(
        LineClass, "new", P(&from), P(&to), P(unique(geom, "uniqueCurveName")), 0, 0));
    if (line)
      gobj_send(n, "addCurve", static_cast<OdcArg>(line));
  }
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypeCurve)
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniqueCurveName"))));
    gobj_send(copy, "translate", a1);
    gobj_send(n, "addCurve", static_cast<OdcArg>(copy));
    // The handles start at 0 so that an end that was not found can be told from one that was.
    OdcObject p0 = 0, p1 = 0, q0 = 0, q1 = 0;
    end_points(self, item.obj, &p0, &p1);
    if (p0 && p1)
      end_points(n, copy, &q0, &q1);
    // A curve whose ends have no matching points stops the sweep. A nested call still returns its
    // partly filled group, so that the outer sweep takes it in and its objects have an owner; the
    // outermost call answers 0.
    if (!p0 || !p1 || !q0 || !q1) {
      ok = false;
      break;
    }
    // The corners run along the source curve and back along the copy. A line from (0, 0, 0) to (1,
    // 0, 0) moved by (0, 0, 5) gives (0, 0, 0), (1, 0, 0), (1, 0, 5), (0, 0, 5); listing q0 before
    // q1 would cross the sides.
    GeoCoord corners[4] = {gobj_location(p0), gobj_location(p1), gobj_location(q1),
                           gobj_location(q0)};
    const GeoCoord s = gobj_curve_at(copy, 0.0f), e = gobj_curve_at(copy, 1.0f);
    // The limit is a thousandth of the distance between the curve's ends: ends 2 apart give 0.002,
    // and a shorter move makes the side collapse, so no patch is asked for. The copied curve stays
    // in the group all the same.
    if (degenerate(corners, GeoDist(&s, &e) / 1000.0f))
      continue;
    orient_side(item.obj, corners, 4, patches);
    OdcObject dup = 0;
    gobj_send(geom, "addPatchByCorners", 4, P(corners), P(unique(geom, "uniqueSurfaceName")),
              P(&dup));
  }
  if (!ok)
    return nested ? n : 0;
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypeSurface)
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniqueSurfaceName"))));
    gobj_send(copy, "translate", a1);
    // The copy closes the far end of the swept body, so it has to face the opposite way from the
    // patch it came from.
    gobj_send(copy, "reverse");
    gobj_send(n, "addSurface", static_cast<OdcArg>(copy));
  }
  // Nested groups are swept with the flag 1, which keeps them out of the model's own list; each
  // result is added to this new group instead.
  for (const GroupItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      if (const auto sub = static_cast<OdcObject>(gobj_send(item.obj, "sweep", a1, a2, 1)))
        gobj_send(n, "addGroup", static_cast<OdcArg>(sub));
  return n;
}

bool
same(const GeoCoord &a, const GeoCoord &b)
{
  // The comparison is exact, without a tolerance: a point counts as lying on the axis only if its
  // foot has the very same coordinates.
  return GeoDist(&a, &b) == 0.0f;
}

OdcReturnVal
grp_sweep_axis(ODC_METHOD_PARAMS)
{
  const auto axis_line = static_cast<OdcObject>(a1);
  const auto geom = static_cast<OdcObject>(a3);
  const int nested = static_cast<int>(a4);
  const OdcObject n = new_sweep_group(geom, nested);
  const GeoCoord a0 = gobj_curve_at(axis_line, 0.0f), a1p = gobj_curve_at(axis_line, 1.0f);
  GeoLine axis;
  GeoGenLine(&a0, &a1p, &axis);
  // The foot is the point of the axis nearest to p. It serves both as the test for lying on the
  // axis and as the centre of the arc: about the z axis, (2, 0, 1) has the foot (0, 0, 1).
  auto foot = [&](const GeoCoord &p) {
    GeoCoord c{};
    GeoPointPar t = 0.0f;
    GeoClstPtLine(&axis, &p, &c, &t);
    return c;
  };
  const std::vector<GroupItem> all = gobj_entries(self);
  const std::vector<OdcObject> patches = surfaces_of(all);
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypePoint)
      continue;
    const GeoCoord at = gobj_location(item.obj);
    const GeoCoord centre = foot(at);
    // A point on the axis does not move, so it gets neither a copy nor an arc.
    if (same(at, centre))
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniquePointName"))));
    gobj_send(copy, "rotateAxis", a1, a2);
    gobj_send(n, "addPoint", static_cast<OdcArg>(copy));
    const GeoCoord to = gobj_location(copy);
    const OdcObject arc = gobj_sweep_arc(axis_line, *gobj_arg<const float>(a2), at, to, centre,
                                         unique(geom, "uniqueCurveName"));
    if (arc)
      gobj_send(n, "addCurve", static_cast<OdcArg>(arc));
  }
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypeCurve)
      continue;
    // The ends are taken from the curve itself, not looked up among the points as in "sweep",
    // because points on the axis were not copied and could not be found in the new group.
    const GeoCoord s = gobj_curve_at(item.obj, 0.0f), e = gobj_curve_at(item.obj, 1.0f);
    const bool s_on = same(s, foot(s)), e_on = same(e, foot(e));
    // A straight line with both ends on the axis turns into itself and sweeps no surface. Other
    // curves may leave the axis between their ends and are kept. The class is compared exactly.
    if (s_on && e_on && gobj_class(item.obj) == LineClass)
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniqueCurveName"))));
    gobj_send(copy, "rotateAxis", a1, a2);
    gobj_send(n, "addCurve", static_cast<OdcArg>(copy));
    const GeoCoord s2 = gobj_curve_at(copy, 0.0f), e2 = gobj_curve_at(copy, 1.0f);
    const char *name = unique(geom, "uniqueSurfaceName");
    GeoCoord corners[4] = {s, e, e2, s2};
    int count = 4;
    // An end on the axis stays put, so the side has three corners. Turning the line from (0, 0, 0)
    // to (2, 0, 0) by a quarter about z gives s2 = (0, 0, 0) and e2 = (0, 2, 0), hence the corners
    // (2, 0, 0), (0, 0, 0), (0, 2, 0). Four corners would contain the axis point twice.
    if (s_on) {
      corners[0] = e;
      corners[1] = s2;
      corners[2] = e2;
      count = 3;
    } else if (e_on) {
      corners[0] = s;
      corners[1] = s2;
      corners[2] = e2;
      count = 3;
    }
    orient_side(item.obj, corners, count, patches);
    OdcObject dup = 0;
    gobj_send(geom, "addPatchByCorners", count, P(corners), P(name), P(&dup));
  }
  for (const GroupItem &item : all) {
    if (item.obj_type != GeoTypeSurface)
      continue;
    const auto copy = static_cast<OdcObject>(
        gobj_send(item.obj, "duplicate", P(unique(geom, "uniqueSurfaceName"))));
    gobj_send(copy, "rotateAxis", a1, a2);
    // As in "sweep", the turned copy forms the opposite end of the body and must face the other
    // way.
    gobj_send(copy, "reverse");
    gobj_send(n, "addSurface", static_cast<OdcArg>(copy));
  }
  for (const GroupItem &item : all)
    if (item.obj_type == GeoTypeGroup)
      if (const auto sub = static_cast<OdcObject>(gobj_send(item.obj, "sweepAxis", a1, a2, a3, 1)))
        gobj_send(n, "addGroup", static_cast<OdcArg>(sub));
  return n;
}

// --- Attributes.

OdcReturnVal
grp_set_group(ODC_METHOD_PARAMS)
{
  // Only the reference is stored; the group named here does not gain a member by it, so the caller
  // has to keep both sides in step.
  part_of(self).group = static_cast<OdcObject>(a1);
  return self;
}

OdcReturnVal
grp_get_group(ODC_METHOD_PARAMS)
{
  return part_of(self).group;
}

OdcReturnVal
grp_name(ODC_METHOD_PARAMS)
{
  // The pointer leads to the group's own string and is valid until the next "setName" or "free".
  // It is null for an unnamed group.
  return OdcPtrToRet(part_of(self).name);
}

OdcReturnVal
grp_set_name(ODC_METHOD_PARAMS)
{
  GroupPart &g = part_of(self);
  const char *name = gobj_arg<const char>(a1);
  // The new name is copied before the old one is released, so passing the pointer obtained from
  // "name" works. A null name makes the group unnamed.
  char *copy = name ? copy_string(name, std::strlen(name)) : nullptr;
  if (g.name)
    utl_free(g.name);
  g.name = copy;
  return self;
}

OdcReturnVal
grp_equal_to(ODC_METHOD_PARAMS)
{
  // Groups are equal only when they are the same object; the members are not compared.
  return static_cast<OdcObject>(a1) == self ? 1 : 0;
}

// --- Files.

// The file numbers its groups 1, 2, ... in the order of their records: a record names the
// number of the group that holds it (0 for the model) and every item the number of its
// innermost group, so the nesting reads back as it was and a model read back writes the same
// bytes again. The members go out kind by kind (groups, points, curves, patches), the order in
// which the reader adds them, so that the order a file holds is the order it reads back in.
// An unnamed group is written under its handle.
OdcReturnVal
grp_xdr_write(ODC_METHOD_PARAMS)
{
  auto *desc = gobj_arg<Zar_ClassDesc>(a1);
  const GroupPart &g = part_of(self);
  // The new count is also this record's number. The record has to be filled in before the members
  // are written, because nested groups append to the same array and may move it, after which rec
  // no longer holds.
  ZarGroupClass *rec = gobj_append_record(&desc->groups, &desc->num_groups);
  const int own = desc->num_groups;
  if (g.name) {
    gobj_copy_record_name(rec->name, g.name);
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "Group_%d", static_cast<int>(self));
    gobj_copy_record_name(rec->name, text);
  }
  rec->group = static_cast<int>(a2);
  rec->grp_id = own;
  // One walk is made for each kind. If group 1 holds two groups and the second of these holds
  // another, they become 2, 3 and 4, and number 4 names 3 as its holder.
  for (const int kind : kGobjRecordOrder)
    for_members(self, [&](const GroupItem &item) {
      if (item.obj_type == kind && kind == GeoTypeGroup)
        gobj_send(item.obj, "xDR_Write", a1, own);
      else if (item.obj_type == kind)
        gobj_write_item_record(desc, item.obj_type, item.obj, own);
      return true;
    });
  return self;
}

OdcReturnVal
grp_print_fsys_file(ODC_METHOD_PARAMS)
{
  int *first = gobj_arg<int>(a3);
  const int inter = static_cast<int>(a4);
  for_members(self, [&](const GroupItem &item) {
    if (item.obj_type == GeoTypeGroup) {
      gobj_send(item.obj, "printFSYSFile", a1, a2, a3, a4);
    } else if (item.obj_type == GeoTypeSurface) {
      // One call reports either the exterior or the interior patches, as inter chooses. *first is
      // shared with the member groups, so over the whole nesting only the first exterior patch
      // gets 0 in place of a2; the interior pass neither reads nor clears it.
      const bool interior = gobj_send(item.obj, "getInteriorFlag") != 0;
      if (!inter && !interior) {
        gobj_send(item.obj, "report", a1, *first ? 0 : a2);
        *first = 0;
      } else if (inter && interior) {
        gobj_send(item.obj, "report", a1, a2);
      }
    }
    return true;
  });
  return self;
}

const OdcSelEntry grp_sels[] = {
    {"free", grp_free},
    {"add", grp_add},
    {"addPoint", grp_add_point},
    {"addCurve", grp_add_curve},
    {"addSurface", grp_add_surface},
    {"addGroup", grp_add_group},
    {"nearestPoints", grp_nearest_points},
    {"makePointsEqual", grp_make_points_equal},
    {"octTreeBndBox", grp_oct_tree_bnd_box},
    {"insertInOctTree", grp_insert_in_oct_tree},
    {"duplicatePatch", grp_duplicate_patch},
    {"duplicateCurve", grp_duplicate_curve},
    {"duplicatePoint", grp_duplicate_point},
    {"delete", grp_delete},
    {"deletePoint", grp_delete_point},
    {"deleteCurve", grp_delete_curve},
    {"deleteSurface", grp_delete_surface},
    {"maxAndMin", grp_max_and_min},
    {"tolerance", grp_tolerance},
    {"forAll", grp_for_all},
    {"itemList", grp_item_list},
    {"display", grp_display},
    {"script", grp_script},
    {"duplicate", grp_duplicate},
    {"translate", grp_translate},
    {"rotateAxis", grp_rotate_axis},
    {"mirror", grp_mirror},
    {"numberOfObjects", grp_number_of_objects},
    {"numberOfSurfaces", grp_number_of_surfaces},
    {"numberOfCurves", grp_number_of_curves},
    {"numberOfPoints", grp_number_of_points},
    {"addSurfaceToRED", grp_add_surface_to_red},
    {"hitTest", grp_hit_test},
    {"hitBox", grp_hit_box},
    {"joiningCurve", grp_joining_curve},
    {"endPoints", grp_end_points},
    {"sweep", grp_sweep},
    {"sweepAxis", grp_sweep_axis},
    {"setGroup", grp_set_group},
    {"getGroup", grp_get_group},
    {"name", grp_name},
    {"setName", grp_set_name},
    {"equalTo", grp_equal_to},
    {"xDR_Write", grp_xdr_write},
    {"printFSYSFile", grp_print_fsys_file},
};
static_assert(std::size(grp_sels) == 45);

// The table offsets count from the start of the instance record, so the place of the group's part
// is added to each field's place within it.
constexpr int kPart = static_cast<int>(offsetof(GroupRec, grp));
const OdcInstItem grp_items[] = {
    {"name", kPart + static_cast<int>(offsetof(GroupPart, name))},
    {"itemTBL", kPart + static_cast<int>(offsetof(GroupPart, itemTBL))},
    {"group", kPart + static_cast<int>(offsetof(GroupPart, group))},
    {"grp_id", kPart + static_cast<int>(offsetof(GroupPart, grp_id))},
};

// These two are sent to the class and not to an instance, since both create the object they
// return.
const OdcSelEntry grp_factory_sels[] = {{"new", grp_new}, {"xDR_Read", grp_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(Group,
                 "Group",
                 OdcObject,
                 sizeof(GroupRec),
                 grp_sels,
                 std::size(grp_sels),
                 grp_items,
                 std::size(grp_items),
                 grp_factory_sels,
                 std::size(grp_factory_sels));
