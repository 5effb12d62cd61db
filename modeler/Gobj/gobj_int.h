#ifndef GOBJ_INT_H
#define GOBJ_INT_H

// Shared by the files of the modeler's object classes only.

#include "Gobj/GeoObject.h"
#include "Gobj/GeomComp.h"
#include "Gobj/Group.h"
#include "Gobj/ZarObject.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_defs.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

/// A pointer argument of a message as the type the method reads.
template <typename T>
inline T *
gobj_arg(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

/// The GeoObject part of any item.
inline GeoObjectPart &
gobj_part(OdcObject obj)
{
  return static_cast<GeoObjectRec *>(OdcObjectInstance(obj))->gobj;
}

/// The name of an item, "" for none.
inline const char *
gobj_name_or_empty(const GeoObjectPart &g)
{
  return g.name ? g.name : "";
}

// The octree flag and the stored centroid of every item class that keeps them as the instance
// items "added_to_oct_tree" and "centroid": "isInOctTree" -> int, "setInOctTree",
// "clearInOctTree", "getCentroid" (GeoCoord *).
OdcReturnVal gobj_is_in_oct_tree(ODC_METHOD_PARAMS);
OdcReturnVal gobj_set_in_oct_tree(ODC_METHOD_PARAMS);
OdcReturnVal gobj_clear_in_oct_tree(ODC_METHOD_PARAMS);
OdcReturnVal gobj_get_centroid(ODC_METHOD_PARAMS);

/// Copies name into an 80-byte record field, cut to its 79 characters; "" for none.
void gobj_copy_record_name(char *field, const char *name);
/// Writes name for a geometry-file record, cut to 79 characters.
void gobj_put_record_name(FILE *fd, const char *name);
/// 1 when pt lies within factor x the pick tolerance at its foot on the pick line (the foot's
/// parameter going to *coord), else 0.
int gobj_hit_point(const GeoPickRec *pick, const GeoCoord &pt, float factor, float *coord);
/// 1 when the pick line passes the segment p0-p1 within the pick tolerance at the nearest
/// approach (its pick-line parameter going to *coord), else 0; parallel lines never hit.
int gobj_hit_segment(const GeoPickRec *pick, const GeoCoord &p0, const GeoCoord &p1, float *coord);
/// 1 when pt is inside (a x + b y + c z + d <= 0) all six planes.
bool gobj_in_box(const float eqns[6][4], const GeoCoord &pt);
/// Reflection of c in value: sets *on_plane 0 when c moves.
void gobj_mirror_value(float *c, float value, int *on_plane);
/// The coordinate of p chosen by axis 0, 1, 2.
float *gobj_axis_coord(GeoCoord *p, int axis);
/// Turns every point of the sets by angle radians about the axis of the line object.
void gobj_rotate_sets(OdcObject line, float angle, std::initializer_list<std::span<GeoCoord>> sets);
/// Reflects every point of the sets in coordinate[axis] = value: *on_plane 1, then 0 when a
/// point moves; an axis other than 0, 1, 2 changes nothing.
void gobj_mirror_sets(int axis,
                      float value,
                      int *on_plane,
                      std::initializer_list<std::span<GeoCoord>> sets);
/// Axis (unit direction, fixed point) of a line object for "rotateAxis".
void gobj_line_axis(OdcObject line, GeoCoord *dir, GeoCoord *ref);
/// Writes "%16.9g %16.9g %16.9g" with p.
void gobj_put_point(FILE *fd, const char *format, const GeoCoord &p);
// The setters and getters that every patch class answers through its instance items
// "interior", "material" and "normal_dir": "setInteriorFlag" (int), "getInteriorFlag" -> int,
// "setMaterial" (int), "getMaterial" -> int, "reverseNormal" (2 -> 1, else -> 2),
// "setNormal" (int), "getNormal" -> int.
OdcReturnVal gobj_set_interior_flag(ODC_METHOD_PARAMS);
OdcReturnVal gobj_get_interior_flag(ODC_METHOD_PARAMS);
OdcReturnVal gobj_set_material(ODC_METHOD_PARAMS);
OdcReturnVal gobj_get_material(ODC_METHOD_PARAMS);
OdcReturnVal gobj_reverse_normal(ODC_METHOD_PARAMS);
OdcReturnVal gobj_set_normal(ODC_METHOD_PARAMS);
OdcReturnVal gobj_get_normal(ODC_METHOD_PARAMS);

/// A patch's merge distance from its corners: 0.02 x the smaller of 1 and the shortest
/// distance of cyclically consecutive corners.
float gobj_corner_tolerance(const GeoCoord *corners, int n);

/// Whether the segment start -> finish crosses the patch: 1 with the crossing point, else 0.
typedef int (*GobjChordTest)(const void *patch,
                             const GeoCoord &start,
                             const GeoCoord &finish,
                             GeoCoord *hit);
/// Refinement of a crossing chord [sp, fp] of a curve on a patch to within tol of the patch: 1
/// with the crossing in *coord and its curve parameter in *par_val, else 0.
typedef int (*GobjRefine)(double sp,
                          double fp,
                          OdcObject curve,
                          const void *patch,
                          GeoCoord *coord,
                          float *par_val,
                          double tol);
/// The bisection the refinements share: the half of [sp, fp] whose chord still crosses is kept
/// until the curve's mid point lies within tol of the crossing. 1 with *coord and *par; -1 when
/// neither half crosses (the patch is lost); 0 when the bracket reaches the float resolution.
int gobj_patch_bisect(OdcObject curve,
                      GobjChordTest test,
                      const void *patch,
                      double sp,
                      double fp,
                      double tol,
                      GeoCoord *coord,
                      double *par);
/// Where a curve object crosses a curved patch: chords of 0.05 in the curve parameter over
/// 0..1, then 0..-1, then 1..2, the first crossing chord refined by refine with tol = the chord
/// length / 1000. With ignore_flg a crossing exactly at *ignore is passed over. 1 with *coord
/// and *par written; else 0 and "<cls>:Intersect : no intersection " under the echo rule. A
/// refinement that loses the patch gives no crossing: the sweep goes on.
int gobj_patch_intersect(OdcObject curve,
                         GobjChordTest test,
                         GobjRefine refine,
                         const void *patch,
                         const char *cls,
                         GeoCoord *coord,
                         float *par,
                         int ignore_flg,
                         const GeoCoord *ignore);
/// The point of a curve object at parameter u.
GeoCoord gobj_curve_at(OdcObject curve, float u);
/// A new copy of n entries from the program allocator.
template <typename T>
T *
gobj_copy_array(const T *src, size_t n)
{
  auto *dst = static_cast<T *>(utl_calloc(n, sizeof(T)));
  std::memcpy(dst, src, n * sizeof(T));
  return dst;
}
/// n points at the origin from the program allocator.
GeoCoord *gobj_new_points(size_t n);
/// Replaces the list *extra of *num entries (width ints each) by a copy of n entries of src;
/// n <= 0 or no src leaves it empty.
void gobj_store_extra(int **extra, int *num, int n, const int *src, int width);
// "returnExtraPoints" (int *num, int **list) through the instance items "num_pts" and
// "extra_pts": the patch's own list.
OdcReturnVal gobj_return_extra_points(ODC_METHOD_PARAMS);
// "hitCentroid" (GeoPick, float *coord) -> int of a patch: its "centroid" within 5 times the
// pick tolerance.
OdcReturnVal gobj_patch_hit_centroid(ODC_METHOD_PARAMS);
/// "hitBox" of a patch: its centroid for a non-zero pick_type, else all n corners inside.
int gobj_patch_in_box(const float eqns[6][4],
                      int pick_type,
                      const GeoCoord &centroid,
                      const GeoCoord *corners,
                      int n);
/// Adds trans to every point of the sets.
void gobj_translate_sets(const GeoCoord *trans, std::initializer_list<std::span<GeoCoord>> sets);
/// The fields every patch record carries: name (cut), kind, copies of the n points and of
/// num_extra extra-point ints, the group and the patch's flags and centroid. num_u, num_v 0.
void gobj_fill_patch_record(ZarPatchClass *st,
                            const GeoObjectPart &g,
                            int patch_type,
                            const GeoCoord *pts,
                            int n,
                            int grp,
                            const int flags[3],
                            const GeoCoord &centroid,
                            const int *extra,
                            int num_extra);

/// Segments of a polyline drawn on a patch across du by dv spans: the larger whole number of
/// spans crossed, doubled below 20, at least 1.
int gobj_overlay_count(float du, float dv);

/// Widens the box *max, *min to hold p.
void gobj_grow_box(const GeoCoord &p, GeoCoord *max, GeoCoord *min);

/// Calls visit(item, key) for every item of a container in slot order; visit returns false to
/// stop.
template <typename Visit>
void
gobj_for_items(const GeomCompPart &g, Visit visit)
{
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(g.itemTBL, &data, &key); more;
       more = tblNEXT(g.itemTBL, &data, &key))
    if (!visit(*reinterpret_cast<gcmItem *>(data), key))
      return;
}

/// The entries of a model or a group (kind, object), in slot order.
std::vector<GroupItem> gobj_entries(OdcObject container);
/// The first point entry strictly closer than tol to at: 1 with *dup, else 0.
int
gobj_find_point(std::span<const GroupItem> items, const GeoCoord &at, float tol, OdcObject *dup);
/// "joiningCurve" (GeoCoord *p0, GeoCoord *p1, OdcObject *curve) over the entries, groups asked
/// in turn: 1 with *curve, else 0.
int gobj_find_joining_curve(std::span<const GroupItem> items, OdcArg p0, OdcArg p1, OdcArg curve);
/// "endPoints" (curve, OdcObject *start, OdcObject *end) over the point entries (and, with
/// groups, the group entries in turn): 1 when both are found; an end found alone stays written.
int gobj_find_end_points(
    std::span<const GroupItem> items, OdcArg curve, OdcArg start, OdcArg end, bool groups);
/// Registers the point and curve entries not yet in the octree (groups through, with num).
void gobj_register_in_oct_tree(std::span<const GroupItem> items, OdcObject tree, int num);
/// Widens the box (xmin, ymin, zmin, xmax, ymax, zmax) to hold p.
void gobj_widen_box(float box[6], const GeoCoord &p);
/// The instance record of a model object.
inline ZarObjectRec &
gobj_model(OdcObject model)
{
  return *static_cast<ZarObjectRec *>(OdcObjectInstance(model));
}

/// A new copy of s (empty for null) from the program allocator.
char *gobj_copy_string(const char *s);

/// A pointer, or a handle, as a message argument.
inline OdcArg
gobj_ptr(const void *p)
{
  return OdcPtrToArg(p);
}
inline OdcArg
gobj_obj(OdcObject o)
{
  return static_cast<OdcArg>(o);
}

/// Sends a message with up to four arguments.
inline OdcReturnVal
gobj_send(OdcObject o, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, 0, 0);
}

/// The location of a point object.
GeoCoord gobj_location(OdcObject point);
/// The class of an object ("class").
OdcClass gobj_class(OdcObject obj);
/// 1 when every component of a differs from b's by at most tol.
bool gobj_within(const GeoCoord &a, const GeoCoord &b, float tol);

/// What the duplicate-patch test compares: class, point at (0.5, 0.5), corners, tolerance.
struct GobjPatchKey {
  OdcClass cls;
  GeoCoord centre;
  int n;
  GeoCoord corners[4];
  float tol;
};
GobjPatchKey gobj_patch_key(OdcObject patch);
/// 1 when the candidate has the key's class, its centre and corner count, and a corner
/// strictly closer than the key's tolerance to every corner of the key.
bool gobj_patch_matches(const GobjPatchKey &key, OdcObject candidate);
/// 1 when one end of the curve lies within tol of p0 per coordinate and the other within tol
/// of p1 (the start tried at p0 first).
bool gobj_curve_joins(OdcObject curve, const GeoCoord &p0, const GeoCoord &p1, float tol);
/// The closest of every ordered pair of distinct entries (squared single-precision distance,
/// the first of equal ones kept) into pair and *best, when below *best on entry.
void gobj_nearest_pair(std::span<const OdcObject> points, OdcObject pair[2], float *best);

/// Room for one more record of a file description: 100 at the first, 100 more whenever the
/// count reaches a multiple of 100. The slot comes zeroed.
template <typename R>
R *
gobj_append_record(R **array, int *count)
{
  constexpr int kGrowth = 100;
  if (*count % kGrowth == 0)
    *array = static_cast<R *>(utl_realloc(*array, (size_t(*count) + kGrowth) * sizeof(R)));
  R *slot = &(*array)[(*count)++];
  *slot = R{};
  return slot;
}

/// The order in which a container's items go into a binary model file: the order in which
/// the reader adds them back.
constexpr int kGobjRecordOrder[4] = {GeoTypeGroup, GeoTypePoint, GeoTypeCurve, GeoTypeSurface};
/// Appends the record of a point, curve or patch item (kind a GeoType) under the group id grp
/// (-1 for the model). A polynomial curve has no record kind: it is passed over with a warning
/// naming it. Other kinds write nothing.
void gobj_write_item_record(Zar_ClassDesc *desc, int kind, OdcObject obj, int grp);

// The model's queries and file writers, answered in ZarQuery.cpp and ZarFile.cpp.
OdcReturnVal zo_duplicate_point(ODC_METHOD_PARAMS);
OdcReturnVal zo_duplicate_patch(ODC_METHOD_PARAMS);
OdcReturnVal zo_locate_point(ODC_METHOD_PARAMS);
OdcReturnVal zo_find_curve(ODC_METHOD_PARAMS);
OdcReturnVal zo_joining_curve(ODC_METHOD_PARAMS);
OdcReturnVal zo_end_points(ODC_METHOD_PARAMS);
OdcReturnVal zo_obtain_joined_curves(ODC_METHOD_PARAMS);
OdcReturnVal zo_nearest_points(ODC_METHOD_PARAMS);
OdcReturnVal zo_oct_tree_nearest_points(ODC_METHOD_PARAMS);
OdcReturnVal zo_make_points_equal(ODC_METHOD_PARAMS);
OdcReturnVal zo_congruent_edges(ODC_METHOD_PARAMS);
OdcReturnVal zo_oct_tree_bnd_box(ODC_METHOD_PARAMS);
OdcReturnVal zo_insert_in_oct_tree(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_surface_to_red(ODC_METHOD_PARAMS);
OdcReturnVal zo_print_fsys_file(ODC_METHOD_PARAMS);
OdcReturnVal zo_print_vec_fld_file(ODC_METHOD_PARAMS);
OdcReturnVal zo_display(ODC_METHOD_PARAMS);
// Constructions (ZarBuild.cpp) and transformations (ZarMove.cpp).
OdcReturnVal zo_add_patch_by_corners(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_patch_by_curves(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_patch_by_curves_and_corners(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_planar_polygon(ODC_METHOD_PARAMS);
OdcReturnVal zo_create_curve(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_plane_coef(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_plane_points(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_plane_line_point(ODC_METHOD_PARAMS);
OdcReturnVal zo_delete_plane(ODC_METHOD_PARAMS);
OdcReturnVal zo_do_cutting_plane(ODC_METHOD_PARAMS);
OdcReturnVal zo_add_cutting_plane(ODC_METHOD_PARAMS);
OdcReturnVal zo_delete_cutting_plane(ODC_METHOD_PARAMS);
OdcReturnVal zo_translate(ODC_METHOD_PARAMS);
OdcReturnVal zo_translate_axis(ODC_METHOD_PARAMS);
OdcReturnVal zo_mirror(ODC_METHOD_PARAMS);
OdcReturnVal zo_sweep(ODC_METHOD_PARAMS);
OdcReturnVal zo_sweep_axis(ODC_METHOD_PARAMS);
/// The arc from p to its image p2 about centre after a turn of angle radians about the axis of
/// line, the way the turn went: the shorter arc up to a half turn, a half circle through the
/// middle of the turn, the longer one beyond; 0 when there is no arc.
OdcObject gobj_sweep_arc(OdcObject line,
                         float angle,
                         const GeoCoord &p,
                         const GeoCoord &p2,
                         const GeoCoord &centre,
                         const char *name);
/// The corners of the side patch swept from the curve s..e, turned round (the first kept) when
/// the side runs along the curve the same way as the loop of one of the patches: the two then
/// face the same way, and a face swept with its boundary would bound no solid.
void gobj_orient_side(GeoCoord *corners,
                      int count,
                      const GeoCoord &s,
                      const GeoCoord &e,
                      float tol,
                      const OdcObject *patches,
                      int npatches);

/// A patch's tolerance as the geometry file and the radial-edge build take it: above 0.001
/// or below 1e-5 it becomes 0.001.
float gobj_clamp_tolerance(float tol);

/// 1 when the three components are all exactly 0.
inline bool
gobj_is_origin(const GeoCoord &p)
{
  return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

// Curve loops (QuadPath.cpp): what QuadPath and TriPath share. Both lay out their instance as
// QuadPathRec.
struct PatchData;
/// A new empty loop from the root factory with room for capacity curves and a copy of name.
OdcObject
gobj_path_make(OdcObject factory, OdcClass factory_rec, const char *name, unsigned capacity);
/// Grows the loop's arrays to room entries (never shrinks).
void gobj_path_reserve(OdcObject path, unsigned room);
/// The side sampling: k points of the curve at u = j / k, j = 0 .. k - 1, run backwards
/// against the curve (its start along the loop, not its end), appended to out.
void gobj_path_sample(OdcObject curve, int orient, int k, std::vector<GeoCoord> *out);
/// The curve's "length", or the length of 100 chords for a curve that has none.
float gobj_path_length(OdcObject curve);
/// Rebuilds the loop from the patch data of a loop of sides sides: 1, or 0 (loop unchanged,
/// a message) when the counts of the data do not describe such a loop.
int gobj_path_take_data(OdcObject path, const PatchData *data, int sides);
OdcReturnVal gobj_path_add_curve(ODC_METHOD_PARAMS);
OdcReturnVal gobj_path_duplicate(ODC_METHOD_PARAMS);
OdcReturnVal gobj_path_reverse_order(ODC_METHOD_PARAMS);
OdcReturnVal gobj_path_free(ODC_METHOD_PARAMS);
OdcReturnVal gobj_path_script(ODC_METHOD_PARAMS);
OdcReturnVal gobj_path_name(ODC_METHOD_PARAMS);

#endif
