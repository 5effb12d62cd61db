// The "ZarObject" class: one open model, its items and name table, the generated names, unique
// points, the cutting plane and the group ids of the binary model file.
#include "Gobj/ZarObject.h"

#include "Gobj/BzaPatch.h"
#include "Gobj/Group.h"
#include "Gobj/OctTree.h"
#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Main/zar_models.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Longest generated name in characters; the shared buffer has one more for the terminating zero,
// and UniqueName shares this room between prefix, base name, underscores and number.
constexpr int kNameRoom = 131;
// Entries an object buffer starts with and gains each time ObjAdd finds it full.
constexpr int kBufGrowth = 10;
// Groups hold groups; a walk through them stops at this depth.
constexpr int kMaxNesting = 100;

// The name buffer shared by every model.
struct ZarState {
  // UniqueName writes every generated name here and answers a pointer to it, so a name lasts only
  // until the next one is generated, in whichever model; a caller that needs it longer must copy
  // it.
  char cur_name[kNameRoom + 1];
};
constinit ZarState S = {{}};

ZarObjectRec &
rec_of(OdcObject obj)
{
  return *static_cast<ZarObjectRec *>(OdcObjectInstance(obj));
}

// The reference points into the instance itself: writes through it change the model, and it must
// not be used after the superclass has handled "free".
ZarObjectPart &
part_of(OdcObject obj)
{
  return rec_of(obj).zar;
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

// The copy is made before the old string is freed, so s may be the very string the field holds.
// The field must own heap memory, as every string set in zo_new does.
void
replace_string(char **field, const char *s)
{
  char *c = gobj_copy_string(s);
  utl_free(*field);
  *field = c;
}

const char *
item_name(OdcObject item)
{
  return reinterpret_cast<const char *>(OdcSendMsg(item, "name", 0, 0, 0, 0, 0, 0));
}

// Enters the item's present name only. A later renaming does not reach the table, which is why
// zo_get_object compares the name again before it answers.
void
register_name(ZarObjectPart &z, OdcObject item)
{
  HashObject(z.hash_tbl, item_name(item), static_cast<int>(item));
}

// --- Factory and end.

OdcReturnVal
zo_new(ODC_METHOD_PARAMS)
{
  const OdcObject obj = OdcSendSuper(self, &ZarObjectFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  ZarObjectPart &z = part_of(obj);
  // The part is cleared as a whole first, so the lines below set only what must differ from the
  // cleared state.
  z = ZarObjectPart{};
  // The four strings are heap copies even where they equal a constant, because replace_string and
  // zo_free free them. The prefix is an empty string rather than null: zo_script reads its first
  // character without a test.
  z.name_prefix = gobj_copy_string("");
  // These three default base names are repeated in zo_script, which leaves a default out of the
  // script; a change here must be made there too.
  z.point_name = gobj_copy_string("Point");
  z.curve_name = gobj_copy_string("Curve");
  z.surface_name = gobj_copy_string("Surface");
  z.plane_seg = -1;
  z.cut_buf = ObjInit();
  z.hash_tbl = NewHashTbl();
  z.dsp_type = 0xffff;
  z.oct_tree = OdcSendFactoryMsg(OctTreeClass, "new", 0, 0, 0, 0, 0);
  return obj;
}

// The cutting plane object the model owns goes with it, as the objects of its buffer do.
OdcReturnVal
zo_free(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = part_of(self);
  utl_free(z.name_prefix);
  utl_free(z.point_name);
  utl_free(z.curve_name);
  utl_free(z.surface_name);
  // The buffered objects are freed while the list still holds their handles; then the list goes,
  // then the record that points to it.
  ObjClear(z.cut_buf);
  utl_free(z.cut_buf->list);
  utl_free(z.cut_buf);
  if (z.grp_id)
    utl_free(z.grp_id);
  FreeHashTbl(z.hash_tbl);
  OdcSendMsg(z.oct_tree, "free", 0, 0, 0, 0, 0, 0);
  if (z.cutting_plane)
    OdcSendMsg(z.cutting_plane, "free", 0, 0, 0, 0, 0, 0);
  // The part is emptied before the superclass ends the instance, so that no pointer or handle
  // freed above is still to be found in it.
  z = ZarObjectPart{};
  return OdcSendSuper(self, &ZarObjectClassRec, "free", 0, 0, 0, 0, 0);
}

// --- Items.

OdcReturnVal
zo_add(ODC_METHOD_PARAMS)
{
  // A zero flag marks the octree and its bounding box as out of date after the item set has
  // changed.
  part_of(self).boundingbox_set = 0;
  return OdcSendSuper(self, &ZarObjectClassRec, "add", a1, 0, 0, 0, 0);
}

// Shared by "addPoint", which takes any point, and "addUniquePoint", which first looks for a near
// one. No distance is tested here, so coincident points can both enter through "addPoint".
OdcReturnVal
add_point(OdcObject self, OdcObject point)
{
  ZarObjectPart &z = part_of(self);
  z.boundingbox_set = 0;
  register_name(z, point);
  return OdcSendSuper(self, &ZarObjectClassRec, "addPoint", static_cast<OdcArg>(point), 0, 0, 0, 0);
}

OdcReturnVal
zo_add_point(ODC_METHOD_PARAMS)
{
  return add_point(self, static_cast<OdcObject>(a1));
}

// Answers 0 when an equal curve is already there. The refused curve then still belongs to the
// sender, who must free it, as keep_curve and zo_xdr_read do.
OdcReturnVal
zo_add_curve(ODC_METHOD_PARAMS)
{
  const auto curve = static_cast<OdcObject>(a1);
  float tol = 0.0f;
  // The curve's own tolerance decides how near the midpoints must lie in "duplicateCurve".
  OdcSendMsg(curve, "tolerance", P(&tol), 0, 0, 0, 0, 0);
  OdcObject dup = 0;
  if (OdcSendMsg(self, "duplicateCurve", a1, P(&tol), P(&dup), 0, 0, 0))
    return 0;
  // The name is entered only after the duplicate test, so a refused curve, which is usually freed
  // next, leaves no entry in the table.
  register_name(part_of(self), curve);
  return OdcSendSuper(self, &ZarObjectClassRec, "addCurve", a1, 0, 0, 0, 0);
}

// Adds without looking for an equal patch; callers that want that test send "duplicatePatch"
// first, as patch_tail and keep_patch do.
OdcReturnVal
zo_add_surface(ODC_METHOD_PARAMS)
{
  register_name(part_of(self), static_cast<OdcObject>(a1));
  return OdcSendSuper(self, &ZarObjectClassRec, "addSurface", a1, 0, 0, 0, 0);
}

// Besides adding the item, records the pair of id (a2) and group, which "getGroup" searches. Ids
// are not checked for repeats: mirrored copies all arrive with id 0.
OdcReturnVal
zo_add_group(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = part_of(self);
  // The array grows by one record per group, so its length is always num_grp and no separate
  // capacity is kept. Growing may move it: pointers into it do not outlast an added group.
  z.grp_id = static_cast<GrpPtr>(utl_realloc(z.grp_id, (size_t(z.num_grp) + 1) * sizeof(Grp)));
  z.grp_id[z.num_grp++] = Grp{static_cast<int>(a2), static_cast<OdcObject>(a1)};
  return OdcSendSuper(self, &ZarObjectClassRec, "addGroup", a1, 0, 0, 0, 0);
}

// Every removal leaves the octree stale; a point or curve also leaves its cells at once, so
// that a lookup never answers an object that has left the model (and may be freed next).
void
forget(OdcObject self, OdcObject obj, int kind)
{
  ZarObjectPart &z = part_of(self);
  z.boundingbox_set = 0;
  int found = 0;
  // The walk finds the kind under which the model holds the object, 0 meaning that it is not a
  // direct item. A kind of 0 from the caller accepts an entry of any kind.
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj == obj && (kind == 0 || item.obj_type == kind))
      found = item.obj_type;
    return found == 0;
  });
  // Only points and curves are taken out of the tree, and only when they say they are in it.
  if ((found == GeoTypePoint || found == GeoTypeCurve) &&
      OdcSendMsg(obj, "isInOctTree", 0, 0, 0, 0, 0, 0))
    OdcSendMsg(z.oct_tree, "removeZarObj", static_cast<OdcArg>(obj), 0, 0, 0, 0, 0);
}

// The common path of the five removals. forget runs first because it looks the object up in the
// item table, where it is no longer found once the superclass has removed it.
OdcReturnVal
remove_as(OdcObject self, const char *sel, OdcArg obj, int kind)
{
  forget(self, static_cast<OdcObject>(obj), kind);
  return OdcSendSuper(self, &ZarObjectClassRec, sel, obj, 0, 0, 0, 0);
}

OdcReturnVal
zo_delete(ODC_METHOD_PARAMS)
{
  return remove_as(self, "delete", a1, 0);
}

OdcReturnVal
zo_delete_point(ODC_METHOD_PARAMS)
{
  return remove_as(self, "deletePoint", a1, GeoTypePoint);
}

OdcReturnVal
zo_delete_curve(ODC_METHOD_PARAMS)
{
  return remove_as(self, "deleteCurve", a1, GeoTypeCurve);
}

OdcReturnVal
zo_delete_surface(ODC_METHOD_PARAMS)
{
  return remove_as(self, "deleteSurface", a1, GeoTypeSurface);
}

OdcReturnVal
zo_delete_group(ODC_METHOD_PARAMS)
{
  return remove_as(self, "deleteGroup", a1, GeoTypeGroup);
}

// Answers 1 when the point was added and 0 when one lies too near; a refused point stays with the
// sender, who frees it. Only points directly in the model are compared, not those inside groups.
OdcReturnVal
zo_add_unique_point(ODC_METHOD_PARAMS)
{
  const ZarObjectPart &z = part_of(self);
  const GeoCoord at = gobj_location(static_cast<OdcObject>(a1));
  bool near = false;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypePoint)
      return true;
    const GeoCoord p = gobj_location(item.obj);
    // Strictly nearer than the tolerance: with 0.01, a point 0.01 away is accepted and one 0.009
    // away is refused. With a tolerance of 0 nothing is refused, not even a coincident point.
    near = GeoDist(&p, &at) < z.add_tol;
    return !near;
  });
  if (near)
    return 0;
  add_point(self, static_cast<OdcObject>(a1));
  return 1;
}

// Answers the first group recorded under the id, or the model itself when there is none. The
// reader relies on that fallback to place items of an unknown group directly in the model.
OdcReturnVal
zo_get_group(ODC_METHOD_PARAMS)
{
  const ZarObjectPart &z = part_of(self);
  for (int i = 0; i < z.num_grp; ++i)
    if (z.grp_id[i].id == static_cast<int>(a1))
      return z.grp_id[i].obj;
  return self;
}

bool group_holds(OdcObject group, OdcObject obj, int depth);

// Whether obj is an item of the container or, through "itemList", of one of its groups.
bool
holds(const GeomCompPart &g, OdcObject obj, int depth)
{
  bool found = false;
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    // A direct match is tested before a group is opened, so a group can itself be the object
    // looked for. The walk ends at the first hit.
    found =
        item.obj == obj || (item.obj_type == GeoTypeGroup && group_holds(item.obj, obj, depth + 1));
    return !found;
  });
  return found;
}

// The entries of an "itemList" are bare handles without a kind, so the class has to tell which of
// them can be searched further. The name must match exactly, and an object without a class is no
// group.
bool
is_group(OdcObject obj)
{
  const OdcClass c = gobj_class(obj);
  return c && c->name && std::strcmp(c->name, "Group") == 0;
}

bool
group_holds(OdcObject group, OdcObject obj, int depth)
{
  // The depth limit also ends the search if groups contain each other in a circle. Groups directly
  // in the model are searched at depth 1, so the last level opened is 99.
  if (depth >= kMaxNesting)
    return false;
  auto *list = reinterpret_cast<OdcObject *>(OdcSendMsg(group, "itemList", 0, 0, 0, 0, 0, 0));
  if (!list)
    return false;
  bool found = false;
  // The list ends with a zero handle. A null list was answered above; an empty one holds just the
  // zero and finds nothing.
  for (OdcObject *m = list; *m && !found; ++m)
    found = *m == obj || (is_group(*m) && group_holds(*m, obj, depth + 1));
  // The list is handed over to the caller of "itemList", so it is freed here on both outcomes.
  utl_free(list);
  return found;
}

// The name table keeps the names of items that have left the model, and their handles may
// since have gone to other objects: an answer must still be in the model under that name.
OdcReturnVal
zo_get_object(ODC_METHOD_PARAMS)
{
  const char *name = gobj_arg<const char>(a1);
  const auto obj = static_cast<OdcObject>(FetchObject(part_of(self).hash_tbl, name));
  // Membership is settled before the object is sent "name": a handle left over in the table may
  // belong to something already freed, and must not receive a message.
  if (!obj || !holds(rec_of(self).gcomp, obj, 0))
    return 0;
  const char *now = item_name(obj);
  return now && std::strcmp(now, name) == 0 ? obj : 0;
}

// --- Duplicate curves.

GeoCoord
at(OdcObject curve, float u)
{
  return gobj_curve_at(curve, u);
}

// Answers 1 and sets *dup when the model or one of its groups has an equal curve. The tests run
// from cheap to costly: class, midpoint, both ends, then points along the curve. When nothing
// matches, the code here leaves *dup as it was, so callers set it to 0 beforehand.
OdcReturnVal
zo_duplicate_curve(ODC_METHOD_PARAMS)
{
  // While this flag is set no curve counts as a duplicate, so "addCurve" accepts every curve.
  if (model_from_file)
    return 0;
  const auto curve = static_cast<OdcObject>(a1);
  const float tol = *gobj_arg<const float>(a2);
  auto *dup = gobj_arg<OdcObject>(a3);
  const GeoCoord mid = at(curve, 0.5f);
  const GeoCoord ends[2] = {at(curve, 0.0f), at(curve, 1.0f)};
  const OdcClass cls = gobj_class(curve);
  int found = 0;
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup) {
      // A group receives the same arguments, tolerance and answer pointer included, and its hit
      // ends the walk just as a direct one does.
      found = OdcSendMsg(item.obj, "duplicateCurve", a1, a2, a3, 0, 0, 0) ? 1 : 0;
      return !found;
    }
    // The curve itself is skipped, so it can be tested after it has joined the model. Curves of
    // different classes never match, even when they trace the same shape.
    if (item.obj_type != GeoTypeCurve || item.obj == curve || gobj_class(item.obj) != cls)
      return true;
    const GeoCoord its_mid = at(item.obj, 0.5f);
    // The comparison is strict and negated: a tolerance of 0 matches nothing, and a distance that
    // is not a number counts as no match.
    if (!(GeoDist(&its_mid, &mid) < tol))
      return true;
    const GeoCoord its_ends[2] = {at(item.obj, 0.0f), at(item.obj, 1.0f)};
    int direction = 0;
    if (!TestEndPoints(ends, its_ends, &direction))
      return true;
    // For two lines, matching ends settle the matter; other curves can share ends and midpoint and
    // still differ between them, so they are sampled.
    if (cls != LineClass && !TestCurvePoints(curve, item.obj, direction))
      return true;
    *dup = item.obj;
    found = 1;
    return false;
  });
  return static_cast<OdcReturnVal>(found);
}

// --- Settings and names.

OdcReturnVal
zo_set_add_tol(ODC_METHOD_PARAMS)
{
  // A double comes by pointer as every floating argument does.
  part_of(self).add_tol = *gobj_arg<const double>(a1);
  return self;
}

OdcReturnVal
zo_set_version_number(ODC_METHOD_PARAMS)
{
  part_of(self).version = static_cast<int>(a1);
  return self;
}

OdcReturnVal
zo_set_name_prefix(ODC_METHOD_PARAMS)
{
  replace_string(&part_of(self).name_prefix, gobj_arg<const char>(a1));
  return self;
}

// Answers the counter of the kind, or null for a kind that gets no generated names, such as a
// group. base_of follows the same rule.
int *
counter_of(ZarObjectPart &z, int kind)
{
  return kind == GeoTypePoint     ? &z.cur_point
         : kind == GeoTypeCurve   ? &z.cur_curve
         : kind == GeoTypeSurface ? &z.cur_surface
                                  : nullptr;
}

char **
base_of(ZarObjectPart &z, int kind)
{
  return kind == GeoTypePoint     ? &z.point_name
         : kind == GeoTypeCurve   ? &z.curve_name
         : kind == GeoTypeSurface ? &z.surface_name
                                  : nullptr;
}

// Sets the number the next generated name of that kind will carry. A kind without a counter is
// ignored, and the answer is the model either way.
OdcReturnVal
zo_set_item_number(ODC_METHOD_PARAMS)
{
  if (int *c = counter_of(part_of(self), static_cast<int>(a1)))
    *c = static_cast<int>(a2);
  return self;
}

OdcReturnVal
zo_set_item_name(ODC_METHOD_PARAMS)
{
  if (char **b = base_of(part_of(self), static_cast<int>(a1)))
    replace_string(b, gobj_arg<const char>(a2));
  return self;
}

// Called with point, curve and surface only, since neither lookup is tested for null. Uniqueness
// rests on the counter alone: the name table is not consulted, so setting the number back can
// produce an earlier name again.
OdcReturnVal
unique_name(OdcObject self, int kind)
{
  ZarObjectPart &z = part_of(self);
  int *counter = counter_of(z, kind);
  // The current number is used and then raised: with base "Point", no prefix and counter 4 the
  // name is "Point_4", and the next one is "Point_5".
  char *name = UniqueName(z.name_prefix, *base_of(z, kind), *counter);
  ++*counter;
  return OdcPtrToRet(name);
}

OdcReturnVal
zo_unique_point_name(ODC_METHOD_PARAMS)
{
  return unique_name(self, GeoTypePoint);
}

OdcReturnVal
zo_unique_curve_name(ODC_METHOD_PARAMS)
{
  return unique_name(self, GeoTypeCurve);
}

OdcReturnVal
zo_unique_surface_name(ODC_METHOD_PARAMS)
{
  return unique_name(self, GeoTypeSurface);
}

// --- Counts.

OdcReturnVal
count_kind(OdcObject self, int kind, int *count)
{
  *count = 0;
  // Counts direct items only; the members of groups are left out, unlike in zo_number_of_objects.
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == kind)
      ++*count;
    return true;
  });
  return self;
}

// Adds to the sender's count instead of starting at 0, so the sender must initialise it. Groups
// are passed the same counter to count their members into; a group does not count as an object
// itself.
OdcReturnVal
zo_number_of_objects(ODC_METHOD_PARAMS)
{
  int *count = gobj_arg<int>(a1);
  const GeomCompPart &g = rec_of(self).gcomp;
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeGroup)
      OdcSendMsg(item.obj, "numberOfObjects", a1, 0, 0, 0, 0, 0);
    return true;
  });
  gobj_for_items(g, [&](const gcmItem &item, tblKey) {
    if (item.obj_type != GeoTypeGroup)
      ++*count;
    return true;
  });
  return self;
}

OdcReturnVal
zo_number_of_surfaces(ODC_METHOD_PARAMS)
{
  return count_kind(self, GeoTypeSurface, gobj_arg<int>(a1));
}

OdcReturnVal
zo_number_of_curves(ODC_METHOD_PARAMS)
{
  return count_kind(self, GeoTypeCurve, gobj_arg<int>(a1));
}

OdcReturnVal
zo_number_of_points(ODC_METHOD_PARAMS)
{
  return count_kind(self, GeoTypePoint, gobj_arg<int>(a1));
}

OdcReturnVal
zo_set_display_type(ODC_METHOD_PARAMS)
{
  part_of(self).dsp_type = static_cast<int>(a1);
  return self;
}

OdcReturnVal
zo_get_display_type(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(part_of(self).dsp_type);
}

OdcReturnVal
zo_set_iges_mode(ODC_METHOD_PARAMS)
{
  part_of(self).iges_mode = static_cast<int>(a1);
  return self;
}

OdcReturnVal
zo_set_cur_material(ODC_METHOD_PARAMS)
{
  part_of(self).cur_material = static_cast<int>(a1);
  return self;
}

// --- Model files.

OdcReturnVal
zo_script(ODC_METHOD_PARAMS)
{
  const ZarObjectPart &z = part_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  std::fprintf(fd, "configure version %d\n", zar_version);
  // Only settings that differ from a new model's are written, and the whole block with its heading
  // is left out when none does. A counter still at 0 counts as unchanged.
  const bool prefix = z.name_prefix[0] != '\0';
  const bool point = std::strcmp(z.point_name, "Point") != 0;
  const bool curve = std::strcmp(z.curve_name, "Curve") != 0;
  const bool surface = std::strcmp(z.surface_name, "Surface") != 0;
  if (prefix || point || curve || surface || z.cur_point || z.cur_curve || z.cur_surface) {
    std::fputs("\n#\n# name generation configuration\n#\n", fd);
    if (prefix)
      std::fprintf(fd, "configure prefix %s\n", z.name_prefix);
    if (point)
      std::fprintf(fd, "configure point name %s\n", z.point_name);
    if (curve)
      std::fprintf(fd, "configure curve name %s\n", z.curve_name);
    if (surface)
      std::fprintf(fd, "configure surface name %s\n", z.surface_name);
    if (z.cur_point)
      std::fprintf(fd, "configure point number %d\n", z.cur_point);
    if (z.cur_curve)
      std::fprintf(fd, "configure curve number %d\n", z.cur_curve);
    if (z.cur_surface)
      std::fprintf(fd, "configure surface number %d\n", z.cur_surface);
    std::fputs("\n", fd);
  }
  // The items follow the name settings, so a reader that runs the script from the top meets the
  // configuration first. Each item writes itself on receiving "script".
  return OdcSendMsg(self, "forAll", P("script"), a1, 0, 0, 0, 0);
}

OdcReturnVal
zo_script_pts(ODC_METHOD_PARAMS)
{
  gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypePoint)
      OdcSendMsg(item.obj, "scriptPts", a1, 0, 0, 0, 0, 0);
    return true;
  });
  return self;
}

OdcReturnVal
zo_xdr_write(ODC_METHOD_PARAMS)
{
  auto *desc = gobj_arg<Zar_ClassDesc>(a1);
  // Saving always uses the program's current format, so the model takes on that version too,
  // whatever version it was read with.
  part_of(self).version = desc->version = zar_version;
  // Kind by kind, as a group writes its members.
  for (const int kind : kGobjRecordOrder)
    gobj_for_items(rec_of(self).gcomp, [&](const gcmItem &item, tblKey) {
      // A group writes its own record on "xDR_Write". Other direct items are written with group
      // -1, which zo_xdr_read takes back as "directly in the model".
      if (item.obj_type == kind && kind == GeoTypeGroup)
        OdcSendMsg(item.obj, "xDR_Write", a1, 0, 0, 0, 0, 0);
      else if (item.obj_type == kind)
        gobj_write_item_record(desc, item.obj_type, item.obj, -1);
      return true;
    });
  return self;
}

// A null array is accepted when its count is 0. A negative count is refused, which matters because
// the reader turns the counts into vector sizes, where -1 would become a huge number.
template <typename R>
bool
array_ok(const R *array, int count)
{
  return count >= 0 && (count == 0 || array);
}

// Null for any other type makes the reader skip the record without refusing the file; patch_class
// works the same way.
OdcClass
curve_class(int type)
{
  return type == 0 ? LineClass : type == 1 ? SplCrvClass : nullptr;
}

OdcClass
patch_class(int type)
{
  return type == 0   ? PlnPatchClass
         : type == 1 ? BzaPatchClass
         : type == 2 ? SplPatchClass
                     : nullptr;
}

// Every object is made before the first reaches the model, so that a record its class refuses
// leaves the model as it was: the objects made so far are freed and the answer is 0. Records
// of no known curve or patch kind make nothing. A group record whose group names an earlier
// group record nests in that group; any other group record, and any item whose group no record
// has, lands directly in the model.
OdcReturnVal
zo_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *desc = gobj_arg<const Zar_ClassDesc>(a1);
  ZarObjectPart &z = part_of(self);
  if (!desc || !array_ok(desc->groups, desc->num_groups) ||
      !array_ok(desc->points, desc->num_points) || !array_ok(desc->curves, desc->num_curves) ||
      !array_ok(desc->patches, desc->num_patches)) {
    utl_echo_printf("xDR_Read: the model description is not whole\n");
    return 0;
  }
  // One slot per record, 0 until its object is made. Slots keep the records' positions, so the
  // later passes find an object by its record's index, and a slot still at 0 marks a skipped
  // record.
  std::vector<OdcObject> groups(size_t(desc->num_groups)), points(size_t(desc->num_points)),
      curves(size_t(desc->num_curves)), patches(size_t(desc->num_patches));
  // Set at the first refusal and tested by every loop, so the remaining records of all kinds are
  // passed over and the message names the one that failed.
  const char *refused = nullptr;
  int index = 0;
  for (int i = 0; i < desc->num_groups && !refused; ++i)
    if (!(groups[size_t(i)] = static_cast<OdcObject>(
              OdcSendFactoryMsg(GroupClass, "xDR_Read", P(&desc->groups[i]), 0, 0, 0, 0))))
      refused = "group", index = i;
  for (int i = 0; i < desc->num_points && !refused; ++i)
    if (!(points[size_t(i)] = static_cast<OdcObject>(
              OdcSendFactoryMsg(PointClass, "xDR_Read", P(&desc->points[i]), 0, 0, 0, 0))))
      refused = "point", index = i;
  for (int i = 0; i < desc->num_curves && !refused; ++i)
    if (const OdcClass cls = curve_class(desc->curves[i].curve_type))
      if (!(curves[size_t(i)] = static_cast<OdcObject>(
                OdcSendFactoryMsg(cls, "xDR_Read", P(&desc->curves[i]), 0, 0, 0, 0))))
        refused = "curve", index = i;
  for (int i = 0; i < desc->num_patches && !refused; ++i)
    if (const OdcClass cls = patch_class(desc->patches[i].patch_type))
      if (!(patches[size_t(i)] = static_cast<OdcObject>(
                OdcSendFactoryMsg(cls, "xDR_Read", P(&desc->patches[i]), 0, 0, 0, 0))))
        refused = "patch", index = i;
  if (refused) {
    utl_echo_printf("xDR_Read: %s record %d refused\n", refused, index);
    for (const auto *list : {&groups, &points, &curves, &patches})
      for (const OdcObject obj : *list)
        if (obj)
          OdcSendMsg(obj, "free", 0, 0, 0, 0, 0, 0);
    return 0;
  }
  // First change to the model: nothing before this point touches it, so each refusal above can
  // simply answer 0.
  z.version = desc->version;
  // Groups are placed before points, curves and patches, because those look up their home among
  // the recorded ids.
  for (int i = 0; i < desc->num_groups; ++i) {
    const ZarGroupClass &rec = desc->groups[i];
    OdcObject parent = 0;
    // Only earlier records can be parents, so a group cannot end up inside itself. With records of
    // id 5 in group 0 and id 7 in group 5, the second finds the first at j = 0 and nests in it. A
    // group number of 0 never has a parent.
    for (int j = 0; j < i && !parent && rec.group != 0; ++j)
      if (desc->groups[j].grp_id == rec.group)
        parent = groups[size_t(j)];
    const OdcObject g = groups[size_t(i)];
    if (parent) {
      // A nested group goes to its parent and bypasses zo_add_group, so its id is recorded here.
      // Without the record "getGroup" would answer the model, and the group's items would land
      // there.
      z.grp_id = static_cast<GrpPtr>(utl_realloc(z.grp_id, (size_t(z.num_grp) + 1) * sizeof(Grp)));
      z.grp_id[z.num_grp++] = Grp{rec.grp_id, g};
      OdcSendMsg(parent, "addGroup", static_cast<OdcArg>(g), 0, 0, 0, 0, 0);
    } else {
      OdcSendMsg(self, "addGroup", static_cast<OdcArg>(g), rec.grp_id, 0, 0, 0, 0);
    }
  }
  // Where an item belongs: -1 is the model directly, any other number goes through "getGroup",
  // which answers the model when no group has that id.
  const auto home = [&](int group) {
    return group == -1 ? self
                       : static_cast<OdcObject>(OdcSendMsg(self, "getGroup", group, 0, 0, 0, 0, 0));
  };
  // Points need no test for 0: they have no unknown types to skip, and a refused one has already
  // ended the read.
  for (int i = 0; i < desc->num_points; ++i)
    OdcSendMsg(home(desc->points[i].group), "addPoint", static_cast<OdcArg>(points[size_t(i)]), 0,
               0, 0, 0, 0);
  for (int i = 0; i < desc->num_curves; ++i)
    if (curves[size_t(i)] && !OdcSendMsg(home(desc->curves[i].group), "addCurve",
                                         static_cast<OdcArg>(curves[size_t(i)]), 0, 0, 0, 0, 0))
      OdcSendMsg(curves[size_t(i)], "free", 0, 0, 0, 0, 0, 0); // a duplicate the model refused
  for (int i = 0; i < desc->num_patches; ++i)
    if (patches[size_t(i)])
      OdcSendMsg(home(desc->patches[i].group), "addSurface",
                 static_cast<OdcArg>(patches[size_t(i)]), 0, 0, 0, 0, 0);
  // The old tree was built for the items before the read, so an empty one takes its place, and the
  // cleared box and flag mark it as still to be filled.
  OdcSendMsg(z.oct_tree, "free", 0, 0, 0, 0, 0, 0);
  z.oct_tree = OdcSendFactoryMsg(OctTreeClass, "new", 0, 0, 0, 0, 0);
  for (float &b : z.boundingbox)
    b = 0.0f;
  z.boundingbox_set = 0;
  return self;
}

// Maps each selector to its function. Some of the functions are defined in other source files and
// not in this one.
const OdcSelEntry zo_sels[] = {
    {"add", zo_add},
    {"addPoint", zo_add_point},
    {"addCurve", zo_add_curve},
    {"addSurface", zo_add_surface},
    {"addGroup", zo_add_group},
    {"addUniquePoint", zo_add_unique_point},
    {"octTreeBndBox", zo_oct_tree_bnd_box},
    {"insertInOctTree", zo_insert_in_oct_tree},
    {"nearestPoints", zo_nearest_points},
    {"octTreeNearestPoints", zo_oct_tree_nearest_points},
    {"makePointsEqual", zo_make_points_equal},
    {"obtainJoinedCurves", zo_obtain_joined_curves},
    {"locatePoint", zo_locate_point},
    {"findCurve", zo_find_curve},
    {"getGroup", zo_get_group},
    {"duplicatePatch", zo_duplicate_patch},
    {"duplicateCurve", zo_duplicate_curve},
    {"duplicatePoint", zo_duplicate_point},
    {"addPlaneCoef", zo_add_plane_coef},
    {"addPlanePoints", zo_add_plane_points},
    {"addPlaneLinePoint", zo_add_plane_line_point},
    {"doCuttingPlane", zo_do_cutting_plane},
    {"deletePlane", zo_delete_plane},
    {"addCuttingPlane", zo_add_cutting_plane},
    {"deleteCuttingPlane", zo_delete_cutting_plane},
    {"setAddTol", zo_set_add_tol},
    {"getObject", zo_get_object},
    {"setVersionNumber", zo_set_version_number},
    {"setNamePrefix", zo_set_name_prefix},
    {"setItemNumber", zo_set_item_number},
    {"setItemName", zo_set_item_name},
    {"uniquePointName", zo_unique_point_name},
    {"uniqueCurveName", zo_unique_curve_name},
    {"uniqueSurfaceName", zo_unique_surface_name},
    {"addPatchByCorners", zo_add_patch_by_corners},
    {"addPatchByCurves", zo_add_patch_by_curves},
    {"addPatchByCurvesAndCorners", zo_add_patch_by_curves_and_corners},
    {"addPlanarPolygon", zo_add_planar_polygon},
    {"sweep", zo_sweep},
    {"sweepAxis", zo_sweep_axis},
    {"translate", zo_translate},
    {"translateAxis", zo_translate_axis},
    {"mirror", zo_mirror},
    {"createCurve", zo_create_curve},
    {"numberOfObjects", zo_number_of_objects},
    {"numberOfSurfaces", zo_number_of_surfaces},
    {"numberOfCurves", zo_number_of_curves},
    {"numberOfPoints", zo_number_of_points},
    {"addSurfaceToRED", zo_add_surface_to_red},
    {"congruentEdges", zo_congruent_edges},
    {"joiningCurve", zo_joining_curve},
    {"endPoints", zo_end_points},
    {"setDisplayType", zo_set_display_type},
    {"getDisplayType", zo_get_display_type},
    {"xDR_Write", zo_xdr_write},
    {"xDR_Read", zo_xdr_read},
    {"script", zo_script},
    {"scriptPts", zo_script_pts},
    {"display", zo_display},
    {"printFSYSFile", zo_print_fsys_file},
    {"printVecFldFile", zo_print_vec_fld_file},
    {"setIgesMode", zo_set_iges_mode},
    {"setCurMaterial", zo_set_cur_material},
    {"delete", zo_delete},
    {"deletePoint", zo_delete_point},
    {"deleteCurve", zo_delete_curve},
    {"deleteSurface", zo_delete_surface},
    {"deleteGroup", zo_delete_group},
    {"free", zo_free},
};
// Adding or removing a selector means changing this number as well; the check catches an entry
// lost or doubled by accident.
static_assert(std::size(zo_sels) == 69);

// Distance from the start of a whole model record to this class's own part. Item offsets are
// counted from the start of the record, so it is added to each of them.
constexpr int kPart = static_cast<int>(offsetof(ZarObjectRec, zar));
// Makes one table entry from a field: its name as a string and its offset. Renaming a field
// therefore renames the item under which it is listed.
#define ZO_ITEM(f)                                                                                 \
  {                                                                                                \
#f, kPart + static_cast < int>(offsetof(ZarObjectPart, f))                                     \
  }
const OdcInstItem zo_items[] = {
    ZO_ITEM(version),       ZO_ITEM(name_prefix), ZO_ITEM(cur_point),       ZO_ITEM(cur_curve),
    ZO_ITEM(cur_surface),   ZO_ITEM(point_name),  ZO_ITEM(curve_name),      ZO_ITEM(surface_name),
    ZO_ITEM(plane_seg),     ZO_ITEM(has_plane),   ZO_ITEM(plane),           ZO_ITEM(cut_buf),
    ZO_ITEM(cutting_plane), ZO_ITEM(hash_tbl),    ZO_ITEM(dsp_type),        ZO_ITEM(iges_mode),
    ZO_ITEM(cur_material),  ZO_ITEM(add_tol),     ZO_ITEM(num_grp),         ZO_ITEM(grp_id),
    ZO_ITEM(oct_tree),      ZO_ITEM(boundingbox), ZO_ITEM(boundingbox_set),
};
#undef ZO_ITEM
static_assert(std::size(zo_items) == 23);

// "new" stands in a table of its own because it is sent to the factory, before any model exists.
const OdcSelEntry zo_factory_sels[] = {{"new", zo_new}};

} // namespace

ODC_DEFINE_CLASS(ZarObject,
                 "ZarObject",
                 GeomComp,
                 sizeof(ZarObjectRec),
                 zo_sels,
                 std::size(zo_sels),
                 zo_items,
                 std::size(zo_items),
                 zo_factory_sels,
                 std::size(zo_factory_sels));

// Parts that would not fit are cut, the number always whole.
char *
UniqueName(const char *prefix, const char *name, int number)
{
  char num[16];
  const int num_len = std::snprintf(num, sizeof num, "%d", number);
  // Room left for prefix and base name, each with its underscore, once the number is set aside.
  // For 12 it is 131 - 2 = 129.
  size_t room = size_t(kNameRoom - num_len);
  char *out = S.cur_name;
  size_t used = 0;
  bool cut = false;
  for (const char *part : {prefix, name}) {
    // An empty or null part adds no underscore either, so a model without a prefix gets "Curve_3"
    // and not "_Curve_3".
    if (!part || !*part || room == 0)
      continue;
    size_t len = std::strlen(part);
    // Each part needs its length plus one for the underscore. With number 12, a prefix of 200
    // characters is cut to 128; with its underscore it fills the 129, no room is left for the base
    // name, and the whole name is exactly 131 characters long.
    if (len + 1 > room) {
      len = room - 1;
      cut = true;
    }
    std::memcpy(out + used, part, len);
    out[used + len] = '_';
    used += len + 1;
    room -= len + 1;
  }
  // Copies the terminating zero along with the digits.
  std::memcpy(out + used, num, size_t(num_len) + 1);
  if (cut)
    utl_echo_printf("Generated name cut to %d characters: %s\n", kNameRoom, out);
  return out;
}

// Makes an empty buffer with room for ten handles. Record and list are separate allocations, and
// zo_free frees both.
ObjBuf
ObjInit(void)
{
  auto *buf = static_cast<ObjBuf>(utl_malloc(sizeof(ObjBufRec)));
  buf->num_alloced = kBufGrowth;
  buf->num_obj = 0;
  buf->list = static_cast<OdcObject *>(utl_calloc(kBufGrowth, sizeof(OdcObject)));
  return buf;
}

// The buffer takes the object over: ObjClear will send it "free". Growing may move the list, so a
// pointer obtained from ObjGet is not to be used after an addition.
void
ObjAdd(ObjBuf buf, OdcObject obj)
{
  if (buf->num_obj == buf->num_alloced) {
    buf->num_alloced += kBufGrowth;
    buf->list = static_cast<OdcObject *>(
        utl_realloc(buf->list, size_t(buf->num_alloced) * sizeof(OdcObject)));
  }
  buf->list[buf->num_obj++] = obj;
}

// Frees the objects but keeps the list and its capacity, so the buffer can be filled again at
// once. Clearing an empty buffer does nothing.
void
ObjClear(ObjBuf buf)
{
  for (int i = 0; i < buf->num_obj; ++i)
    OdcSendMsg(buf->list[i], "free", 0, 0, 0, 0, 0, 0);
  buf->num_obj = 0;
}

// Lends the buffer's own list without copying it; the handles are valid until the next ObjClear.
int
ObjGet(ObjBuf buf, OdcObject **list)
{
  *list = buf->list;
  return buf->num_obj;
}

// Answers 1 when both ends match, with *direction 0 for the same sense and 1 for the opposite one.
// Without a match *direction is left untouched.
int
TestEndPoints(const GeoCoord test[2], const GeoCoord current[2], int *direction)
{
  // A thousandth of the distance between the tested curve's ends: for ends 10 apart, each pair
  // must lie within 0.01. When the ends coincide the tolerance is 0 and, the comparisons being
  // strict, the answer is 0.
  const float tol = GeoDist(&test[0], &test[1]) / 1000.0f;
  if (GeoDist(&test[0], &current[0]) < tol && GeoDist(&test[1], &current[1]) < tol) {
    *direction = 0;
    return 1;
  }
  if (GeoDist(&test[0], &current[1]) < tol && GeoDist(&test[1], &current[0]) < tol) {
    *direction = 1;
    return 1;
  }
  return 0;
}

// Compares 21 evenly spaced parameter values, both ends included. Points are paired by parameter,
// so two curves of the same shape that run along it at different rates do not match.
int
TestCurvePoints(OdcObject new_curve, OdcObject existing, int direction)
{
  const GeoCoord a = gobj_curve_at(new_curve, 0.0f), b = gobj_curve_at(new_curve, 1.0f);
  const float tol = GeoDist(&a, &b) / 1000.0f;
  for (int i = 0; i <= 20; ++i) {
    const GeoCoord p = gobj_curve_at(new_curve, static_cast<float>(i) / 20.0f);
    // For opposite directions the existing curve is read backwards: at i = 3 the new curve's point
    // at 0.15 is compared with the other's at 0.85.
    const GeoCoord q =
        gobj_curve_at(existing, static_cast<float>(direction == 0 ? i : 20 - i) / 20.0f);
    if (GeoDist(&p, &q) > tol)
      return 0;
  }
  return 1;
}
