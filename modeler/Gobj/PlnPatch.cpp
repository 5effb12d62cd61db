// The "PlnPatch" class: the planar polygon patch given by its corners, its evaluation and
// normal, extra points, bounding curves, moves, mirror, hit tests and records.
#include "Gobj/PlnPatch.h"

#include "Gobj/SplCrv.h"
#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Holds a planar polygon by its corners and answers for its geometry, drawing and records. The
// corners are the source; the plane, the polygon frame and a private copy of the corners are
// derived from them by rederive, which has to run after each change of the corners. The centroid
// is kept apart and must be moved together with them. Line and curve hits use the derived polygon,
// while output, display and the polygon's normal read the corners directly. Both ways of creating
// a patch go through make.
PlnPatchRec &
rec_of(OdcObject obj)
{
  return *static_cast<PlnPatchRec *>(OdcObjectInstance(obj));
}

// Plane, polygon frame and the polygon's corner copy from the current corners.
void
rederive(PlnPatchRec &r)
{
  // The plane comes from the first three corners alone, so their order and position also fix the
  // surface parameters used by evaluate.
  const GeoCoord *c = r.gobj.coords;
  const int n = static_cast<int>(r.gobj.num_c);
  GeoGenPlane(&c[0], &c[1], &c[2], &r.pln.plane);
  GeoGenPoly(&n, c, &r.pln.poly);
  // The copy is allocated anew only when there is none or the number of corners differs; otherwise
  // the present array is overwritten.
  if (!r.pln.poly.verts || r.pln.poly.n_verts != n) {
    if (r.pln.poly.verts)
      utl_free(r.pln.poly.verts);
    r.pln.poly.verts = static_cast<GeoCoord *>(utl_calloc(size_t(n), sizeof(GeoCoord)));
  }
  r.pln.poly.n_verts = n;
  std::memcpy(r.pln.poly.verts, c, size_t(n) * sizeof(GeoCoord));
}

// Fewer than three corners make no patch: its plane needs three.
OdcObject
make(OdcObject factory, int n, const GeoCoord *pts, const char *name)
{
  // The check stands before the super message, so a refused request creates no object that would
  // have to be freed.
  if (n < 3 || !pts)
    return 0;
  const OdcObject obj = OdcSendSuper(factory, &PlnPatchFactoryRec, "new", n, OdcPtrToArg(pts),
                                     OdcPtrToArg(name), 0, 0);
  if (!obj)
    return 0;
  PlnPatchRec &r = rec_of(obj);
  // The part is cleared before rederive runs, because rederive decides by poly.verts whether there
  // is an array to free or reuse.
  r.pln = PlnPatchPart{};
  rederive(r);
  GeoCentroid(&n, pts, &r.pln.centroid);
  return obj;
}

OdcReturnVal
pp_new(ODC_METHOD_PARAMS)
{
  return make(self, static_cast<int>(a1), gobj_arg<const GeoCoord>(a2), gobj_arg<const char>(a3));
}

// Evaluates the plane, not the polygon: nothing stops u and v from giving a point outside the
// boundary.
GeoCoord
eval(const PlnPatchRec &r, float u, float v)
{
  const GeoSurfPar par{u, v};
  GeoCoord p;
  GeoEvalPlane(&par, &r.pln.plane, &p);
  return p;
}

OdcReturnVal
pp_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *st = gobj_arg<const ZarPatchClass>(a1);
  const OdcObject obj = make(self, st->num_coord, st->coords, st->name);
  if (!obj)
    return 0;
  PlnPatchRec &r = rec_of(obj);
  // The record's values are set after make, which clears the part and would wipe them. The mark
  // for the octree stays 0, as a patch just read is not yet listed.
  r.pln.material = st->material;
  r.pln.interior = st->interior;
  r.pln.normal_dir = st->normal_dir;
  // A stored centroid at the origin is taken as not given and replaced by the plane's point at
  // (0.5, 0.5). The centroid that make computed from the corners is overwritten in either case.
  r.pln.centroid = gobj_is_origin(st->centroid) ? eval(r, 0.5f, 0.5f) : st->centroid;
  return obj;
}

OdcReturnVal
pp_insert_extra_points(ODC_METHOD_PARAMS)
{
  return self;
}

// The count is set to 0 and no array is handed over, so a caller has to look at the count before
// it uses any points.
OdcReturnVal
pp_return_extra_points(ODC_METHOD_PARAMS)
{
  *gobj_arg<int>(a1) = 0;
  return self;
}

// Gives one straight two-point curve for each edge. The curve array and each point array are new
// memory that the patch keeps no pointer to, so releasing them falls to the caller.
OdcReturnVal
pp_bound_curves(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  const unsigned n = r.gobj.num_c;
  auto *curves = static_cast<GeoCurve *>(utl_calloc(n, sizeof(GeoCurve)));
  for (unsigned i = 0; i < n; ++i) {
    curves[i].npts = 2;
    curves[i].pts = static_cast<GeoCoord *>(utl_calloc(2, sizeof(GeoCoord)));
    curves[i].pts[0] = r.gobj.coords[i];
    // The remainder closes the boundary: with four corners the last curve runs from corner 3 back
    // to corner 0.
    curves[i].pts[1] = r.gobj.coords[(i + 1) % n];
  }
  *gobj_arg<int>(a1) = static_cast<int>(n);
  *gobj_arg<GeoCurve *>(a2) = curves;
  return self;
}

// The two points are copied into new memory, so the curve does not depend on the caller's array.
// That memory belongs to the curve's holder.
OdcReturnVal
pp_overlay_curve(ODC_METHOD_PARAMS)
{
  const auto *pts = gobj_arg<const GeoCoord>(a1);
  auto *curve = gobj_arg<GeoCurve>(a2);
  curve->npts = 2;
  curve->pts = static_cast<GeoCoord *>(utl_calloc(2, sizeof(GeoCoord)));
  curve->pts[0] = pts[0];
  curve->pts[1] = pts[1];
  return 1;
}

OdcReturnVal
pp_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a3) =
      eval(rec_of(self), *gobj_arg<const float>(a1), *gobj_arg<const float>(a2));
  return self;
}

// Computed from the corners on every call rather than stored, so it follows their present order.
GeoCoord
normal_of(const PlnPatchRec &r)
{
  const int n = static_cast<int>(r.gobj.num_c);
  GeoCoord nv{0.0f, 0.0f, 0.0f};
  GeoPolyNormal(&n, r.gobj.coords, &nv);
  return nv;
}

OdcReturnVal
pp_normal(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a1) = normal_of(rec_of(self));
  return self;
}

OdcReturnVal
pp_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &PlnPatchClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const PlnPatchRec &r = rec_of(self);
  PlnPatchRec &c = rec_of(copy);
  // This copies the pointer to the corner array too. The copy must get an array of its own in the
  // next step, or pp_free would release the same memory once for each patch.
  c.pln = r.pln;
  c.pln.poly.verts =
      static_cast<GeoCoord *>(utl_calloc(size_t(r.pln.poly.n_verts), sizeof(GeoCoord)));
  std::memcpy(c.pln.poly.verts, r.pln.poly.verts, size_t(r.pln.poly.n_verts) * sizeof(GeoCoord));
  // The new patch has not been entered in an octree, whatever the state of the one it was copied
  // from.
  c.pln.added_to_oct_tree = 0;
  return copy;
}

// Corners A, B, C, D become D, C, B, A, which turns the polygon's normal round. The plane is then
// built from D, C and B, so equal parameters give other points than before. The centroid does not
// depend on the order and stays.
OdcReturnVal
pp_reverse(ODC_METHOD_PARAMS)
{
  PlnPatchRec &r = rec_of(self);
  std::reverse(r.gobj.coords, r.gobj.coords + r.gobj.num_c);
  rederive(r);
  // The direction changes between 1 and 2; any value other than 1 becomes 1.
  r.pln.normal_dir = r.pln.normal_dir == 1 ? 2 : 1;
  return self;
}

// The super message moves the corners, and the centroid is moved here by the same vector. Only
// then can rederive work from the final corners.
OdcReturnVal
pp_translate(ODC_METHOD_PARAMS)
{
  PlnPatchRec &r = rec_of(self);
  OdcSendSuper(self, &PlnPatchClassRec, "translate", a1, 0, 0, 0, 0);
  GeoSumVec(&r.pln.centroid, gobj_arg<const GeoCoord>(a1), &r.pln.centroid);
  rederive(r);
  return self;
}

OdcReturnVal
pp_rotate_axis(ODC_METHOD_PARAMS)
{
  PlnPatchRec &r = rec_of(self);
  // Corners and centroid are turned in one call, so both get the same rotation.
  gobj_rotate_sets(static_cast<OdcObject>(a1), *gobj_arg<const float>(a2),
                   {{r.gobj.coords, r.gobj.num_c}, {&r.pln.centroid, 1}});
  rederive(r);
  return self;
}

// Reflects the corners together with the centroid and then rebuilds the plane and the polygon. The
// stored normal_dir is not changed here.
OdcReturnVal
pp_mirror(ODC_METHOD_PARAMS)
{
  PlnPatchRec &r = rec_of(self);
  gobj_mirror_sets(static_cast<int>(a1), *gobj_arg<const float>(a2), gobj_arg<int>(a3),
                   {{r.gobj.coords, r.gobj.num_c}, {&r.pln.centroid, 1}});
  rederive(r);
  return self;
}

OdcReturnVal
pp_hit_test(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  const auto *pick = gobj_arg<const GeoPickRec>(a1);
  GeoCoord pt;
  GeoPointPar t = 0.0f;
  GeoSurfPar par;
  // Tests against the bounded polygon, so a line that meets the plane outside the boundary is no
  // hit. The parameter is written only when there is one.
  if (GeoIntscLinePoly(&pick->vector, &r.pln.poly, &pt, &t, &par) != GeoValid)
    return 0;
  *gobj_arg<float>(a2) = t;
  return 1;
}

// The chosen corners: all of them up to four; of a larger polygon the (at most four) vertices
// with the smallest angles up to 120 degrees, in order of angle.
int
corners_of(const PlnPatchRec &r, GeoCoord out[4])
{
  const int n = static_cast<int>(r.gobj.num_c);
  const GeoCoord *v = r.gobj.coords;
  if (n <= 4) {
    std::copy(v, v + n, out);
    return n;
  }
  // The angles are kept twice: ang by vertex, and sorted in rising order. The second tells which
  // angle is next, the first which vertex it belongs to.
  auto *ang = static_cast<float *>(utl_calloc(size_t(n), sizeof(float)));
  auto *sorted = static_cast<float *>(utl_calloc(size_t(n), sizeof(float)));
  for (int i = 0; i < n; ++i) {
    // The neighbours wrap round at both ends: for vertex 0 of five they are vertices 4 and 1.
    const float a = GeoAngPtAboutPt(&v[i], &v[(i + n - 1) % n], &v[(i + 1) % n]);
    ang[i] = sorted[i] = a * 180.0f / 3.141592654f;
  }
  std::qsort(sorted, size_t(n), sizeof(float), [](const void *p, const void *q) {
    const float a = *static_cast<const float *>(p), b = *static_cast<const float *>(q);
    return a < b ? -1 : a > b ? 1 : 0;
  });
  int chosen[4];
  int num = 0;
  for (int k = 0; k < 4; ++k) {
    // The limit can leave fewer than four corners, or none at all when every angle is above 120
    // degrees. Callers must therefore use the returned count.
    if (!(sorted[k] <= 120.0f))
      continue;
    for (int i = 0; i < n; ++i) {
      // Comparing floats for equality works because both arrays received the same value. The
      // search in chosen serves equal angles: with five angles of exactly 108 degrees the passes
      // take vertices 0, 1, 2 and 3 rather than vertex 0 four times.
      if (ang[i] != sorted[k] || std::find(chosen, chosen + num, i) != chosen + num)
        continue;
      chosen[num] = i;
      out[num++] = v[i];
      break;
    }
  }
  // Both work arrays are released here; the chosen corners are already in the caller's array.
  utl_free(ang);
  utl_free(sorted);
  return num;
}

OdcReturnVal
pp_hit_box(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  GeoCoord c[4];
  const int n = corners_of(r, c);
  return static_cast<OdcReturnVal>(
      gobj_patch_in_box(gobj_arg<const float[4]>(a1), static_cast<int>(a2), r.pln.centroid, c, n));
}

// Uses the corners chosen by corners_of, so for a larger polygon only those that passed the angle
// limit count.
float
tolerance_of(const PlnPatchRec &r)
{
  GeoCoord c[4];
  const int n = corners_of(r, c);
  return gobj_corner_tolerance(c, n);
}

// Bisection on the curve parameter, bracket -0.5..1.5; a bracket narrower than 1e-5 that
// has not come within the tolerance ends the search without a hit.
OdcReturnVal
pp_intersect(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  const auto curve = static_cast<OdcObject>(a1);
  const float tol = tolerance_of(r);
  // The bracket reaches half a unit beyond each end of the curve, so a hit may have a parameter
  // below 0 or above 1.
  float sp = -0.5f, fp = 1.5f, mp = 0.5f;
  GeoCoord start = gobj_curve_at(curve, sp), finish = gobj_curve_at(curve, fp);
  GeoLine chord;
  GeoGenLine(&start, &finish, &chord);
  GeoCoord clst;
  GeoPointPar t = 0.0f;
  GeoSurfPar par;
  // The chord over the whole bracket decides whether there is a search at all: if it misses the
  // polygon, the answer is 0 even where the curve itself bends through the patch.
  if (GeoIntscLinePoly(&chord, &r.pln.poly, &clst, &t, &par) != GeoValid)
    return 0;
  // The width starts at 2 and halves on each pass, so it falls below 1e-5 after 18 passes.
  while (fp - sp >= 1e-5f) {
    const GeoCoord crvpt = gobj_curve_at(curve, mp);
    if (GeoDist(&crvpt, &clst) < tol) {
      *gobj_arg<GeoCoord>(a2) = crvpt;
      *gobj_arg<float>(a3) = mp;
      return 1;
    }
    // The crossing's place on the chord picks the half. With t = 0.7 in the first pass the bracket
    // becomes 0.5..1.5 and the next middle 1.0.
    if (t > 0.5f) {
      start = crvpt;
      sp = mp;
    } else {
      finish = crvpt;
      fp = mp;
    }
    mp = 0.5f * (sp + fp);
    GeoGenLine(&start, &finish, &chord);
    GeoCoord hit;
    GeoPointPar th = 0.0f;
    // The crossing goes into separate variables and is taken over only when valid. After a miss
    // the last good point and its t still steer the search.
    if (GeoIntscLinePoly(&chord, &r.pln.poly, &hit, &th, &par) == GeoValid) {
      clst = hit;
      t = th;
    }
  }
  return 0;
}

// The box of the corners, as every item's box of its coordinates.
OdcReturnVal
pp_max_and_min(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &PlnPatchClassRec, "maxAndMin", a1, a2, 0, 0, 0);
}

OdcReturnVal
pp_report(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  // Either the caller's value 1 or the patch's own interior flag is enough for kind 4.
  const int kind = a2 == 1 || r.pln.interior ? 4 : 1;
  gobj_put_record_name(fd, r.gobj.name);
  std::fprintf(fd, "\t%d\t%u\n", kind, r.gobj.num_c);
  for (unsigned i = 0; i < r.gobj.num_c; ++i)
    gobj_put_point(fd, "%16.9g %16.9g %16.9g\n", r.gobj.coords[i]);
  return self;
}

// Every vertex in boundary order: the face loop of the solid's boundary model. The chosen
// corners of a polygon of more than four vertices are not its boundary.
OdcReturnVal
pp_interp_points(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  const unsigned n = r.gobj.num_c;
  // The caller receives a copy in new memory and has to release it; changing it does not affect
  // the patch.
  auto *pts = static_cast<GeoCoord *>(utl_calloc(n, sizeof(GeoCoord)));
  std::memcpy(pts, r.gobj.coords, n * sizeof(GeoCoord));
  *gobj_arg<GeoCoord *>(a1) = pts;
  *gobj_arg<int>(a2) = static_cast<int>(n);
  return self;
}

OdcReturnVal
pp_display(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  const auto win = static_cast<OdcObject>(a1);
  // The last argument selects lines when it is 0 and filled polygons otherwise. Interior patches
  // show no normals, whatever the caller asks for.
  const bool surface = a2 != 0, normals = a3 != 0 && !r.pln.interior, wire = a4 == 0;
  const unsigned n = r.gobj.num_c;
  if (surface) {
    if (wire) {
      // The extra point repeats the first corner so that the line returns to its start; four
      // corners give five points.
      auto *loop = static_cast<GeoCoord *>(utl_calloc(n + 1, sizeof(GeoCoord)));
      std::memcpy(loop, r.gobj.coords, n * sizeof(GeoCoord));
      loop[n] = r.gobj.coords[0];
      OdcSendMsg(win, "addVectors", 1, static_cast<OdcArg>(n + 1), OdcPtrToArg(loop), 0, 0, 0);
      utl_free(loop);
    } else {
      OdcSendMsg(win, "addPolygon", static_cast<OdcArg>(n), OdcPtrToArg(r.gobj.coords), 0, 0, 0, 0);
    }
  }
  if (normals) {
    if (wire) {
      float length = 0.0f;
      OdcSendMsg(win, "characteristicSize", OdcPtrToArg(&length), 0, 0, 0, 0, 0);
      // The length follows the window's characteristic size, not that of the patch: a size of 0.5
      // draws a unit normal 4 long at each corner.
      length *= 8.0f;
      const GeoCoord nv = normal_of(r);
      for (unsigned i = 0; i < n; ++i) {
        const GeoCoord &p = r.gobj.coords[i];
        const GeoCoord seg[2] = {p,
                                 {p.x + length * nv.x, p.y + length * nv.y, p.z + length * nv.z}};
        OdcSendMsg(win, "addVectors", 0, 2, OdcPtrToArg(seg), 0, 0, 0);
      }
    } else {
      // In the filled form the normals are not lines: the polygon is sent with normal_dir, where
      // the plain surface above sends 0.
      OdcSendMsg(win, "addPolygon", static_cast<OdcArg>(n), OdcPtrToArg(r.gobj.coords),
                 r.pln.normal_dir, 0, 0, 0);
    }
  }
  return self;
}

OdcReturnVal
pp_corners(ODC_METHOD_PARAMS)
{
  *gobj_arg<int>(a1) = corners_of(rec_of(self), gobj_arg<GeoCoord>(a2));
  return self;
}

OdcReturnVal
pp_tolerance(ODC_METHOD_PARAMS)
{
  *gobj_arg<float>(a1) = tolerance_of(rec_of(self));
  return self;
}

OdcReturnVal
pp_script(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  const unsigned n = r.gobj.num_c;
  std::fprintf(fd, "define pln_patch %s = %u {\n", gobj_name_or_empty(r.gobj), n);
  for (unsigned i = 0; i < n; ++i) {
    gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g }", r.gobj.coords[i]);
    // The last corner's line also gets the closing brace, so the list needs no step after the
    // loop.
    std::fputs(i + 1 < n ? "\n" : "\n\t}", fd);
  }
  std::fputs(r.pln.interior ? " { interior }\n" : " { exterior }\n", fd);
  // The super class adds its own part after the interior or exterior word, and the empty line must
  // come after that to end the whole entry.
  OdcSendSuper(self, &PlnPatchClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
pp_xdr_write(ODC_METHOD_PARAMS)
{
  const PlnPatchRec &r = rec_of(self);
  // The flags are passed by position, so material, interior and normal_dir must stay in this
  // order.
  const int flags[3] = {r.pln.material, r.pln.interior, r.pln.normal_dir};
  gobj_fill_patch_record(gobj_arg<ZarPatchClass>(a1), r.gobj, 0, r.gobj.coords,
                         static_cast<int>(r.gobj.num_c), static_cast<int>(a2), flags,
                         r.pln.centroid, nullptr, 0);
  return self;
}

// The corner copy is released first, while the record can still be reached; the super message then
// frees the rest.
OdcReturnVal
pp_free(ODC_METHOD_PARAMS)
{
  PlnPatchRec &r = rec_of(self);
  if (r.pln.poly.verts)
    utl_free(r.pln.poly.verts);
  r.pln.poly.verts = nullptr;
  return OdcSendSuper(self, &PlnPatchClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry pp_sels[] = {
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"insertExtraPoints", pp_insert_extra_points},
    {"returnExtraPoints", pp_return_extra_points},
    {"boundCurves", pp_bound_curves},
    {"overlayCurve", pp_overlay_curve},
    {"getCentroid", gobj_get_centroid},
    {"evaluate", pp_evaluate},
    {"normal", pp_normal},
    {"duplicate", pp_duplicate},
    {"reverse", pp_reverse},
    {"translate", pp_translate},
    {"rotateAxis", pp_rotate_axis},
    {"mirror", pp_mirror},
    {"hitTest", pp_hit_test},
    {"hitCentroid", gobj_patch_hit_centroid},
    {"hitBox", pp_hit_box},
    {"intersect", pp_intersect},
    {"maxAndMin", pp_max_and_min},
    {"report", pp_report},
    {"interpPoints", pp_interp_points},
    {"display", pp_display},
    {"corners", pp_corners},
    {"tolerance", pp_tolerance},
    {"script", pp_script},
    {"setInteriorFlag", gobj_set_interior_flag},
    {"getInteriorFlag", gobj_get_interior_flag},
    {"setMaterial", gobj_set_material},
    {"getMaterial", gobj_get_material},
    {"reverseNormal", gobj_reverse_normal},
    {"setNormal", gobj_set_normal},
    {"getNormal", gobj_get_normal},
    {"xDR_Write", pp_xdr_write},
    {"free", pp_free},
};
// Adding or dropping a message stops the build until this count is changed as well.
static_assert(std::size(pp_sels) == 35);

// The record holds a polygon with a base (not standard layout): offsets are measured.
template <typename M>
int
item_offset(M PlnPatchPart::*member)
{
  // The offset is the distance between two addresses inside one real record, counted from the
  // start of the record and not of the part. There is one such static record for each member type,
  // not for each call.
  static const PlnPatchRec probe{};
  return static_cast<int>(reinterpret_cast<const char *>(&(probe.pln.*member)) -
                          reinterpret_cast<const char *>(&probe));
}

// The offsets come from function calls that are not constant expressions, so this table may be
// filled only at program start. Other static initialisers should not count on its contents.
const OdcInstItem pp_items[] = {
    {"plane", item_offset(&PlnPatchPart::plane)},
    {"poly", item_offset(&PlnPatchPart::poly)},
    {"interior", item_offset(&PlnPatchPart::interior)},
    {"material", item_offset(&PlnPatchPart::material)},
    {"normal_dir", item_offset(&PlnPatchPart::normal_dir)},
    {"centroid", item_offset(&PlnPatchPart::centroid)},
    {"added_to_oct_tree", item_offset(&PlnPatchPart::added_to_oct_tree)},
};

const OdcSelEntry pp_factory_sels[] = {{"new", pp_new}, {"xDR_Read", pp_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(PlnPatch,
                 "PlnPatch",
                 GeoObject,
                 sizeof(PlnPatchRec),
                 pp_sels,
                 std::size(pp_sels),
                 pp_items,
                 std::size(pp_items),
                 pp_factory_sels,
                 std::size(pp_factory_sels));
