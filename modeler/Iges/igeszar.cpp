// The IGES conversion: the entity handlers into an intermediate model and holders, the
// output passes over solids, trimmed surfaces, composite curves, vertices and free geometry,
// and the script of the output model.
#include "Iges/igeszar.h"

#include "Iges/iges_entities.h"
#include "Iges/iges_holders.h"
#include "Iges/igeslib.h"

#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/SplPatch.h"
#include "Gobj/ZarObject.h"

#include "Geo/geo_defs.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Caps the members do_loop turns into curves: of a loop of 130 members, the first 100 are handled.
// Patches are not affected, since they need 3 or 4 members.
constexpr int kMaxLoopMembers = 100;

// What one import keeps; created and released by IgesToZar.
struct Tables {
  // Indexed by the slot HashRetrieve gives for an entity index, not by the entity index itself.
  std::vector<OdcObject> objects;               // entity map: dense slot -> object
  std::vector<char> parametric;                 // by entity index: a curve of parameter space
  std::unordered_map<OdcObject, int> holder_de; // holder -> its entity's DE number
  // Read by out_curve and the -gedges step, so that a curve already handed over is neither sent
  // nor counted again.
  std::unordered_set<OdcObject> in_output;      // curves already handed to the output model
  // Entities that name others, built when first named or after the reading (files name
  // entities that come later in the file).
  std::unordered_map<int, std::function<void()>> pending;
  // The map above has no order of its own; this list makes the final building follow the order of
  // the file. An index may still stand here after its entry was built on demand, which
  // build_pending tolerates.
  std::vector<int> pending_order;
};

// The state shared by the handlers and output passes, which take no model argument. There is one
// instance, so one conversion can run at a time; IgesToZar clears it at the start and at the end.
struct ConvState {
  OdcObject iges_zarobj;
  OdcObject iges_top;
  OdcObject output_geom;
  HashTable hash_tbl;
  int mat_group;
  const igesFileData *file;
  Tables *tables;
};
// Outside IgesToZar the tables pointer is null, so the helpers below may run just while a
// conversion is under way.
constinit ConvState conv{};

// IgesToZar picks the steps by position, 1 to 5 and then 7 and 8. Moving or inserting an entry
// changes which passes run.
const char *const argv_steps[] = {"run",       "-num_shells", "-solids", "-faces",   "-edges",
                                  "-vertices", "-gfaces",     "-gedges", "-gpoints", "-srev"};

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcReturnVal
send(OdcObject o,
     const char *sel,
     OdcArg a1 = 0,
     OdcArg a2 = 0,
     OdcArg a3 = 0,
     OdcArg a4 = 0,
     OdcArg a5 = 0)
{
  return OdcSendMsg(o, sel, a1, a2, a3, a4, a5, 0);
}

// A null object gives false without a message being sent, so a result of map_get can be tested
// directly, even for an entity that was never converted.
bool
is_a(OdcObject o, OdcClass c)
{
  return o && send(o, "isKindOf", P(c)) != 0;
}

bool
is_curve(OdcObject o)
{
  return is_a(o, LineClass) || is_a(o, SplCrvClass);
}

bool
is_patch(OdcObject o)
{
  return is_a(o, SplPatchClass);
}

// Narrows to float. Calculations that lose digits, such as the circle centre in
// zar_b_spl_crv_handler, are done in double before they come here.
GeoCoord
coord(double x, double y, double z)
{
  return GeoCoord{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

GeoCoord
coord(const double p[3])
{
  return coord(p[0], p[1], p[2]);
}

// --- The entity map.

void
map_insert(int index, OdcObject obj)
{
  // A null object is dropped here, so handlers can pass on a failed add_curve or add_patch
  // unchecked; the entity then simply has no object.
  if (index < 0 || !obj)
    return;
  int slot = HashRetrieve(conv.hash_tbl, index);
  if (slot < 0) {
    slot = HashInsert(conv.hash_tbl, index);
    // Relies on HashInsert numbering its slots upward from 0. A new slot below the current size
    // would shrink the vector and lose objects.
    conv.tables->objects.resize(size_t(slot) + 1, 0);
  }
  // A second object for the same index replaces the first, so an entity converted in several
  // pieces is represented by the last piece stored.
  conv.tables->objects[size_t(slot)] = obj;
}

void build_pending(int index);

// Answers the object of an entity, building it first when it is still waiting. Builders call this
// for the entities they name, so one lookup can build a whole chain: solid, shell, face, loop,
// edge, vertex list. The answer is 0 for a negative index and for an entity that gave no object.
OdcObject
map_get(int index)
{
  if (index < 0)
    return 0;
  int slot = HashRetrieve(conv.hash_tbl, index);
  if (slot < 0) {
    build_pending(index);
    // Looked up again because the builder may have stored the entity just now.
    slot = HashRetrieve(conv.hash_tbl, index);
  }
  return slot < 0 ? 0 : conv.tables->objects[size_t(slot)];
}

// Builds the holder of an entity that is waiting for the entities it names; an entity that
// (through others) names itself finds the null object there.
void
build_pending(int index)
{
  auto &pending = conv.tables->pending;
  const auto it = pending.find(index);
  // An empty function marks an entry already built or being built; both are left alone.
  if (it == pending.end() || !it->second)
    return;
  std::function<void()> build = std::move(it->second);
  // Cleared before the builder runs, because a moved-from std::function need not be empty. Without
  // this, two composites naming each other could call one another without end.
  it->second = nullptr;
  build();
}

// Puts off building a record until all it names can be found. The lambda holds its own copy of the
// record, so nothing here depends on the reader keeping the record after the handler returns.
template <typename R>
void
defer(const R &d, void (*build)(const R &))
{
  conv.tables->pending[d.directory_entry] = [d, build]() { build(d); };
  // A repeated directory entry replaces the builder but is listed twice; the second visit finds an
  // empty function and does nothing.
  conv.tables->pending_order.push_back(d.directory_entry);
}

// Registers a finished holder in three places: the entity map for lookups, iges_top for the output
// passes and the final release, and holder_de for messages.
void
append_holder(int index, OdcObject holder)
{
  map_insert(index, holder);
  send(conv.iges_top, "addObject", OdcArg(holder));
  // The inverse of IgesPointerToIndex: index 0 is DE number 1, index 5 is DE number 11.
  conv.tables->holder_de[holder] = 2 * index + 1;
}

// Gives 0 for an object that is no registered holder. The number serves messages alone.
int
de_of(OdcObject holder)
{
  const auto it = conv.tables->holder_de.find(holder);
  return it == conv.tables->holder_de.end() ? 0 : it->second;
}

// With an empty table, as when the directory gave no entries, every entity counts as model space.
bool
parametric(int index)
{
  return index >= 0 && size_t(index) < conv.tables->parametric.size() &&
         conv.tables->parametric[size_t(index)];
}

// --- Objects of the intermediate model.

char *
name_of(OdcObject model, const char *which)
{
  return reinterpret_cast<char *>(send(model, which));
}

// A point of the model named by it; 0 when one lies closer than its resolution.
OdcObject
add_point(OdcObject model, const GeoCoord &c)
{
  const OdcObject pt =
      OdcSendFactoryMsg(PointClass, "new", P(&c), P(name_of(model, "uniquePointName")), 0, 0, 0);
  if (!send(model, "addUniquePoint", OdcArg(pt))) {
    // The model refused the point and did not take it over, so it is released here.
    send(pt, "free");
    return 0;
  }
  return pt;
}

// Adds a curve; when the model holds an equal one, the new curve is freed and that one is
// the answer.
OdcObject
add_curve(OdcObject model, OdcObject curve)
{
  if (!curve)
    return 0;
  // Once accepted, the curve is the model's and must not be freed by the caller.
  if (send(model, "addCurve", OdcArg(curve)))
    return curve;
  float tol = 0;
  // The search for the equal curve uses the tolerance of the new curve itself.
  send(curve, "tolerance", P(&tol));
  OdcObject dup = 0;
  send(model, "duplicateCurve", OdcArg(curve), P(&tol), P(&dup));
  // Freed after the search, which still needs it as the curve to compare with. From here on the
  // caller's pointer is dead and the returned one must be used.
  send(curve, "free");
  return dup;
}

// A curve handed on to the output model once.
OdcObject
out_curve(OdcObject curve)
{
  if (!is_curve(curve))
    return 0;
  // A curve shared by two composites comes here twice; the second time it is answered without
  // another addCurve.
  if (conv.tables->in_output.count(curve))
    return curve;
  if (send(conv.output_geom, "addCurve", OdcArg(curve))) {
    conv.tables->in_output.insert(curve);
    return curve;
  }
  // A refused curve is not freed, because it still belongs to the intermediate model.
  return 0;
}

// The name comes from the intermediate model even when the line is meant for the output model, as
// in GenOutputCurve.
OdcObject
new_line(const GeoCoord &a, const GeoCoord &b)
{
  return OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b),
                           P(name_of(conv.iges_zarobj, "uniqueCurveName")), 0, 0);
}

// Makes a spline from the points and resets it to a uniform parametrisation. The result belongs to
// no model yet; the caller hands it to add_curve.
OdcObject
new_spline(const std::vector<GeoCoord> &pts)
{
  const OdcObject c = OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(pts.size()), P(pts.data()),
                                        P(name_of(conv.iges_zarobj, "uniqueCurveName")), 0, 0);
  if (c)
    send(c, "uniformParam");
  return c;
}

// A patch of the intermediate model, or the equal one it already holds.
OdcObject
add_patch(OdcObject patch)
{
  if (!patch)
    return 0;
  OdcObject dup = 0;
  // Unlike add_curve, this asks for an equal patch before adding, so the new one is released
  // without having been offered to the model.
  if (send(conv.iges_zarobj, "duplicatePatch", OdcArg(patch), P(&dup))) {
    send(patch, "free");
    return dup;
  }
  send(conv.iges_zarobj, "addSurface", OdcArg(patch));
  return patch;
}

// --- Handlers of the geometric entities.

void
zar_point_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesPointData *>(rec);
  if (parametric(d.directory_entry))
    return;
  // A point too close to one already held leaves its entity without an object; a later map_get for
  // it gives 0.
  if (const OdcObject pt = add_point(conv.iges_zarobj, coord(d.x, d.y, d.z)))
    map_insert(d.directory_entry, pt);
}

// Two line entities with equal geometry end up mapped to the same curve object, since add_curve
// answers the one already held.
void
zar_line_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesLineData *>(rec);
  if (parametric(d.directory_entry))
    return;
  map_insert(d.directory_entry, add_curve(conv.iges_zarobj, new_line(coord(d.p1), coord(d.p2))));
}

// Here t1 is the centre and t2 the start. The meaning of t3 depends on the flag: the end point for
// short and big arcs, a further point of the circle for full and half ones.
void
zar_circ_arc_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesCircArcData *>(rec);
  if (parametric(d.directory_entry))
    return;
  const GeoCoord c = coord(d.t1), s = coord(d.t2), e = coord(d.t3);
  char *name = name_of(conv.iges_zarobj, "uniqueCurveName");
  OdcObject arc = 0;
  switch (d.flag) {
  case kIgesArcShort:
    arc = OdcSendFactoryMsg(ArcCrvClass, "new", P(&s), P(&e), P(&c), P(name), 0);
    break;
  case kIgesArcBig:
    arc = OdcSendFactoryMsg(ArcCrvClass, "newBigArc", P(&s), P(&e), P(&c), P(name), 0);
    break;
  case kIgesArcFull:
    arc = OdcSendFactoryMsg(ArcCrvClass, "newClosed", P(&s), P(&e), P(&c), P(name), 0);
    break;
  // The end is the start mirrored in the centre: with centre (1,0,0) and start (3,0,0) it is
  // (-1,0,0). Start, centre and end then lie on one line and fix no plane, so the quarter point is
  // passed as well.
  default: {
    // A half circle: it ends opposite its start and turns through the quarter point.
    const GeoCoord end =
        coord(2.0 * d.t1[0] - d.t2[0], 2.0 * d.t1[1] - d.t2[1], 2.0 * d.t1[2] - d.t2[2]);
    arc = OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&s), P(&end), P(&c), P(&e), P(name));
    break;
  }
  }
  if (!arc) {
    utl_echo_printf("Arc %d not created: no circle through its points\n", d.intern_num);
    return;
  }
  map_insert(d.directory_entry, add_curve(conv.iges_zarobj, arc));
}

// Makes one spline per segment, through five points evenly spaced in the parameter. A segment from
// 0 to 2 is sampled at 0, 0.5, 1, 1.5 and 2. Neighbouring segments share the parameter at their
// joint.
void
zar_param_spl_crv_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesParamSplCrvData *>(rec);
  if (parametric(d.directory_entry))
    return;
  for (int k = 0; k < d.n; ++k) {
    std::vector<GeoCoord> pts;
    const double t0 = d.t[size_t(k)], t1 = d.t[size_t(k) + 1];
    for (int i = 0; i <= 4; ++i) {
      double x, y, z;
      d.evaluate(&d, t0 + i * (t1 - t0) / 4, &x, &y, &z);
      pts.push_back(coord(x, y, z));
    }
    const OdcObject c = OdcSendFactoryMsg(SplCrvClass, "new", 5, P(pts.data()),
                                          P(name_of(conv.iges_zarobj, "uniqueCurveName")), 0, 0);
    if (c && send(conv.iges_zarobj, "addCurve", OdcArg(c))) {
      send(c, "uniformParam");
      // Each accepted segment overwrites the entry, so others that name this entity get the last
      // accepted segment, not the whole curve.
      map_insert(d.directory_entry, c);
    } else {
      send(c, "free");
    }
  }
}

// Each cell of the m by n grid becomes a patch of its own through 5 by 5 sampled points: m = 2 and
// n = 3 give six patches. The entity is mapped to the last one stored.
void
zar_param_spl_surf_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesParamSplSurfData *>(rec);
  for (int i = 0; i < d.m; ++i)
    for (int j = 0; j < d.n; ++j) {
      std::vector<GeoCoord> pts;
      const double u0 = d.tu[size_t(i)], u1 = d.tu[size_t(i) + 1];
      const double v0 = d.tv[size_t(j)], v1 = d.tv[size_t(j) + 1];
      // The second direction runs fastest in the point list; swapping the two loops would
      // transpose the patch.
      for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b) {
          double x, y, z;
          d.evaluate(&d, u0 + a * (u1 - u0) / 4, v0 + b * (v1 - v0) / 4, &x, &y, &z);
          pts.push_back(coord(x, y, z));
        }
      map_insert(d.directory_entry, add_patch(OdcSendFactoryMsg(
                                        SplPatchClass, "new", 5, 5, P(pts.data()),
                                        P(name_of(conv.iges_zarobj, "uniqueSurfaceName")), 0)));
    }
}

GeoCoord
eval_126(const IgesBSplCrvData &d, double v)
{
  double x, y, z;
  d.evaluate(&d, v, &x, &y, &z);
  return coord(x, y, z);
}

// Chooses the simplest object for the curve: a point for a single control point, a line, an arc
// for form 2, else a spline through sampled points. Curves of parameter space are left out before
// anything is added.
void
zar_b_spl_crv_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesBSplCrvData *>(rec);
  if (parametric(d.directory_entry))
    return;
  const OdcObject im = conv.iges_zarobj;
  OdcObject curve = 0;
  if (d.k == 0) {
    // One control point: the curve is that point.
    if (const OdcObject pt = add_point(im, eval_126(d, d.v_0)))
      map_insert(d.directory_entry, pt);
    return;
  }
  if (d.m == 1 || d.form == 1) {
    const GeoCoord p0 = eval_126(d, d.v_0), p1 = eval_126(d, d.v_1);
    add_point(im, p0);
    add_point(im, p1);
    curve = new_line(p0, p1);
  } else if (d.form == 2) {
    // In double precision: the centre of three points of a circle loses digits.
    struct D3 {
      double x, y, z;
    };
    auto ev = [&](double v) {
      D3 p{};
      d.evaluate(&d, v, &p.x, &p.y, &p.z);
      return p;
    };
    D3 da, db, dc;
    // On a closed curve the start and end coincide and would not fix a circle, so the samples are
    // the start, the quarter and the half. With parameters 0 to 4, da is at 0, dc at 1 and db at
    // 2; an open curve takes 0, 2 and 4.
    if (d.closed_flag) {
      da = ev(d.v_0);
      dc = ev((3 * d.v_0 + d.v_1) / 4);
      db = ev((d.v_0 + d.v_1) / 2);
    } else {
      da = ev(d.v_0);
      db = ev(d.v_1);
      dc = ev((d.v_0 + d.v_1) / 2);
    }
    auto sub = [](const D3 &p, const D3 &q) { return D3{p.x - q.x, p.y - q.y, p.z - q.z}; };
    auto dot = [](const D3 &p, const D3 &q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    // The dot products at the corners da, dc and db of the triangle. They give the weights of the
    // circumcentre: for da (0,0), db (2,0) and dc (1,1) they are 2, 0 and 2.
    const double d1 = dot(sub(db, da), sub(dc, da)), d2 = dot(sub(db, dc), sub(da, dc)),
                 d3 = dot(sub(da, db), sub(dc, db));
    // The sum equals the squared cross product of two triangle sides, so it is 0 when the points
    // lie on one line. In the example c2 and the sum are 4 and the others 0, and the centre is
    // (4*0 + 0*1 + 4*2) / 8 = 1 in x and 0 in y.
    const double c1 = d2 * d3, c2 = d3 * d1, c3 = d1 * d2, sum = c1 + c2 + c3;
    D3 dz = da;
    // Points on one line have no circumcentre; dz then stays at da, and the division by zero is
    // avoided.
    if (sum != 0.0) {
      auto comb = [&](double pa, double pc, double pb) {
        return ((c2 + c3) * pa + (c3 + c1) * pc + (c1 + c2) * pb) / (2 * sum);
      };
      dz = D3{comb(da.x, dc.x, db.x), comb(da.y, dc.y, db.y), comb(da.z, dc.z, db.z)};
    }
    // The arc's middle decides the way round: the short way when it lies on the short arc
    // (on the side of the chord away from the centre), else the long way.
    const D3 mid_chord{(da.x + db.x) / 2, (da.y + db.y) / 2, (da.z + db.z) / 2};
    // With centre (0,0) and ends (1,0) and (0,1), the chord's middle is (0.5,0.5). An arc middle
    // at (0.7,0.7) gives a positive product, the short way; one at (-0.7,-0.7) gives a negative
    // product, the long way. A half circle gives about 0.
    const bool long_way = dot(sub(dc, mid_chord), sub(mid_chord, dz)) < 0;
    const GeoCoord a = coord(da.x, da.y, da.z), b = coord(db.x, db.y, db.z),
                   c = coord(dc.x, dc.y, dc.z), z = coord(dz.x, dz.y, dz.z);
    char *name = name_of(im, "uniqueCurveName");
    // A copy of our own, so that all attempts below use the same name whatever the calls in
    // between do with the returned buffer.
    const std::string kept = name ? name : "";
    if (d.closed_flag) {
      add_point(im, a);
      add_point(im, z);
      curve = OdcSendFactoryMsg(ArcCrvClass, "newClosed", P(&a), P(&c), P(&z), P(kept.c_str()), 0);
    } else {
      add_point(im, a);
      add_point(im, b);
      add_point(im, z);
      curve = OdcSendFactoryMsg(ArcCrvClass, long_way ? "newBigArc" : "new", P(&a), P(&b), P(&z),
                                P(kept.c_str()), 0);
      if (!curve) {
        utl_echo_printf("Arc not created: 180 degree arc?\n");
        // For a half circle the two ends and the centre lie on one line and leave the plane open;
        // the sampled middle c settles it.
        curve = OdcSendFactoryMsg(ArcCrvClass, "new180Arc", P(&a), P(&b), P(&z), P(&c),
                                  P(kept.c_str()));
      }
      if (!curve) {
        utl_echo_printf("Straight line created instead!\n");
        // The last resort keeps the two ends joined, so the entity still has a curve for the edges
        // and composites that name it.
        curve = new_line(a, b);
      }
    }
  } else {
    // Three steps per control point interval: k = 3 gives n = 9 and ten points. k is at least 1
    // here, because k = 0 has returned above, so n is no zero divisor.
    const int n = 3 * d.k;
    std::vector<GeoCoord> pts;
    for (int i = 0; i <= n; ++i)
      pts.push_back(eval_126(d, d.v_0 + i * (d.v_1 - d.v_0) / n));
    add_point(im, pts.front());
    add_point(im, pts.back());
    curve = new_spline(pts);
  }
  // A null curve passes through both calls without effect and leaves the entity unmapped.
  map_insert(d.directory_entry, add_curve(im, curve));
}

void
zar_b_spl_surf_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesBSplSurfData *>(rec);
  // One row of control points spans no area, and IgesBSplSurfPatch divides by both k1 and k2.
  if (d.k1 == 0 || d.k2 == 0) {
    utl_echo_printf("Surface %d skipped: a single row of control points\n", d.intern_num);
    return;
  }
  map_insert(d.directory_entry,
             add_patch(IgesBSplSurfPatch(d, name_of(conv.iges_zarobj, "uniqueSurfaceName"))));
}

void
zar_plane_handler(int, void *, void *rec)
{
  if (static_cast<IgesPlaneData *>(rec)->form == 1)
    utl_echo_printf("Ignored bounded plane\n");
}

void
zar_surf_rev_build(const IgesSurfRevData &d)
{
  const OdcObject gen = map_get(d.curve);
  // Also catches a generatrix that was not converted, for which map_get gives 0.
  if (!is_a(gen, LineClass)) {
    utl_echo_printf("currently can only revolve lines : \n");
    return;
  }
  const OdcObject axis = map_get(d.line);
  const OdcObject gens[1] = {gen};
  const OdcObject s =
      OdcSendFactoryMsg(SurfRevClass, "new", 1, OdcArg(axis), P(gens), P(&d.start), P(&d.finish));
  // The rotation is flattened row by row: d.r[1][2] goes to r[5].
  double r[9], t[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = d.r[i][j];
    t[i] = d.t[i];
  }
  send(s, "setTrans", P(r), P(t));
  // Kept with the holders: it never reaches the output and is no patch of the model.
  append_holder(d.directory_entry, s);
}

void
zar_surf_rev_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesSurfRevData *>(rec), zar_surf_rev_build);
}

// --- Handlers of the topology.

void
zar_comp_crv_build(const IgesCompCrvData &d)
{
  // A composite of parameter space gets no holder, so a curve on a surface that names it finds 0.
  if (parametric(d.directory_entry))
    return;
  std::vector<OdcObject> m;
  // A member without an object stays in the list as 0, so positions and the count match the file.
  // Whoever reads the holder must test each member.
  for (int e : d.entities)
    m.push_back(map_get(e));
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesCompCrvClass, "new", OdcArg(m.size()), P(m.data()), 0, 0, 0));
}

void
zar_comp_crv_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesCompCrvData *>(rec), zar_comp_crv_build);
}

// The parameter-space curve is as a rule 0 here, because mark_parametric has marked it and its
// handler left it out. The output pass works with the model-space curve.
void
zar_crv_on_param_surf_build(const IgesCrvOnParamSurfData &d)
{
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesCrvOnParamSurfClass, "new", OdcArg(map_get(d.surface)),
                                  OdcArg(map_get(d.param_curve)), OdcArg(map_get(d.curve)),
                                  d.creation_type, d.preferred_rep));
}

void
zar_crv_on_param_surf_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesCrvOnParamSurfData *>(rec), zar_crv_on_param_surf_build);
}

// The bounds are looked up as objects, while the surface goes in as its entity index.
void
zar_trim_param_surf_build(const IgesTrimParamSurfData &d)
{
  std::vector<OdcObject> b;
  for (int e : d.bounds)
    b.push_back(map_get(e));
  append_holder(d.directory_entry, OdcSendFactoryMsg(IgesTrimParamSurfClass, "new", d.surface,
                                                     OdcArg(b.size()), P(b.data()), 0, 0));
}

void
zar_trim_param_surf_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesTrimParamSurfData *>(rec), zar_trim_param_surf_build);
}

// Built at once and not deferred, since a vertex list holds plain coordinates and names no other
// entity.
void
zar_vertex_handler(int, void *, void *rec)
{
  const auto &d = *static_cast<IgesVertexData *>(rec);
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesVertexClass, "new", d.num_vert, P(d.X.data()), P(d.Y.data()),
                                  P(d.Z.data()), 0));
}

// The two vertex lists and numbers of edge i stand side by side, the start at 2*i and the end at
// 2*i + 1.
void
zar_edge_build(const IgesEdgeData &d)
{
  std::vector<OdcObject> curves, lists;
  std::vector<int> nums;
  for (size_t i = 0; i < size_t(d.num_edges); ++i) {
    curves.push_back(map_get(d.curves[i]));
    lists.push_back(map_get(d.start_vert_ptr[i]));
    lists.push_back(map_get(d.end_vert_ptr[i]));
    // The file numbers vertices from 1 and the holders from 0: file number 1 becomes 0. vertex_of
    // expects the number from 0.
    nums.push_back(d.start_vert_indx[i] - 1);
    nums.push_back(d.end_vert_indx[i] - 1);
  }
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesEdgeClass, "new", d.num_edges, P(curves.data()),
                                  P(lists.data()), P(nums.data()), 0));
}

void
zar_edge_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesEdgeData *>(rec), zar_edge_build);
}

void
zar_loop_build(const IgesLoopData &d)
{
  std::vector<OdcClass> classes;
  std::vector<OdcObject> lists;
  std::vector<int> pos, orient;
  for (size_t i = 0; i < size_t(d.num_edges); ++i) {
    // A loop member may be a vertex instead of an edge. The class is stored beside the list so
    // that do_loop can tell them apart before it asks for an edge.
    classes.push_back(d.edge_type[i] == 1 ? IgesVertexClass : IgesEdgeClass);
    lists.push_back(map_get(d.edge_ptr[i]));
    // From numbering by 1 to numbering by 0, as in zar_edge_build.
    pos.push_back(d.edge_indx[i] - 1);
    orient.push_back(d.orientation[i] == 1 ? 1 : 0);
  }
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesLoopClass, "new", d.num_edges, P(classes.data()),
                                  P(lists.data()), P(pos.data()), P(orient.data())));
}

void
zar_loop_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesLoopData *>(rec), zar_loop_build);
}

// The loops keep their order from the file. zar_do_msbo depends on it, as it makes a patch from
// the loop at position 0.
void
zar_face_build(const IgesFaceData &d)
{
  std::vector<OdcObject> loops;
  for (int l : d.loop_ptr)
    loops.push_back(map_get(l));
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesFaceClass, "new", d.num_loops, P(loops.data()),
                                  OdcArg(map_get(d.surface)), d.outer_loop, 0));
}

void
zar_face_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesFaceData *>(rec), zar_face_build);
}

void
zar_shell_build(const IgesShellData &d)
{
  std::vector<OdcObject> faces;
  for (int f : d.face_ptr)
    faces.push_back(map_get(f));
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesShellClass, "new", d.num_faces, P(faces.data()),
                                  P(d.orientation.data()), 0, 0));
}

void
zar_shell_handler(int, void *, void *rec)
{
  defer(*static_cast<IgesShellData *>(rec), zar_shell_build);
}

// The outer shell is put first and the voids follow, so shells and orientations keep matching
// positions.
void
zar_msbo_build(const IgesMsboData &d, int material)
{
  std::vector<OdcObject> shells{map_get(d.shell)};
  std::vector<int> orient{d.orientation};
  for (size_t i = 0; i < size_t(d.num_voids); ++i) {
    shells.push_back(map_get(d.void_ptr[i]));
    orient.push_back(d.v_orient[i]);
  }
  append_holder(d.directory_entry,
                OdcSendFactoryMsg(IgesMsboClass, "new", OdcArg(shells.size()), P(shells.data()),
                                  P(orient.data()), material, 0));
}

// The solid takes the material group current where it stands in the file.
void
zar_msbo_handler(int, void *, void *rec)
{
  const IgesMsboData &d = *static_cast<IgesMsboData *>(rec);
  // Read now and carried along in the lambda. The builder may run after the whole file has been
  // read, when mat_group holds the last group of the file.
  const int material = conv.mat_group;
  conv.tables->pending[d.directory_entry] = [d, material]() { zar_msbo_build(d, material); };
  conv.tables->pending_order.push_back(d.directory_entry);
}

// Changes the group for the solids that follow in the file; until the first such record it is 1.
// The handler is registered just for files whose system id is ANSYS.
void
ansys_att_handler(int, void *, void *rec)
{
  // The order of the tests matters: the number of attributes is checked before value[1] is
  // touched, and value[1] before its first element is read.
  const auto &d = *static_cast<IgesAttTblData *>(rec);
  if (d.form == 1 && d.list_type == 5004 && d.num_attributes >= 2 && !d.value[1].empty())
    conv.mat_group = d.value[1][0].integer;
}

// --- The output passes.

struct Vertex {
  GeoCoord at;
  bool ok;
};

// The number counts from 0. When ok is false the position is all zeros and must not be used.
Vertex
vertex_of(OdcObject list, int number)
{
  double x = 0, y = 0, z = 0;
  if (!is_a(list, IgesVertexClass) || !send(list, "getVertex", number, P(&x), P(&y), P(&z)))
    return {{}, false};
  return {coord(x, y, z), true};
}

// The edge's curve between its two vertices, named by the intermediate model.
OdcObject
GenOutputCurve(OdcObject curve, const GeoCoord &s, const GeoCoord &e)
{
  // A line is fixed by its two vertices, so no parameters have to be found on it.
  if (is_a(curve, LineClass))
    return new_line(s, e);
  float ps = 0, pe = 1;
  send(curve, "findParameter", P(&s), P(&ps));
  send(curve, "findParameter", P(&e), P(&pe));
  float tol = 0;
  send(curve, "tolerance", P(&tol));
  const float gap = std::hypot(s.x - e.x, std::hypot(s.y - e.y, s.z - e.z));
  // Both searches would land on about the same parameter, and the samples would collapse to one
  // place.
  if (gap <= tol) {
    // A closed edge: its vertices coincide and the edge is the whole curve.
    ps = 0;
    pe = 1;
  }
  int n = static_cast<int>(send(curve, "getNumSegments"));
  n = std::max(n, 1);
  // The ends are the vertices themselves and not evaluated points, so edges that meet at a vertex
  // meet exactly.
  std::vector<GeoCoord> pts{s};
  for (int i = 1; i < n; ++i) {
    // With four segments and the range 0 to 1 this gives 0.25, 0.5 and 0.75. If the start vertex
    // has the larger parameter, the same formula walks the curve backwards.
    float u = ps + (pe - ps) * float(i) / float(n);
    GeoCoord p{};
    send(curve, "evaluate", P(&u), P(&p));
    pts.push_back(p);
  }
  pts.push_back(e);
  return new_spline(pts);
}

// An edge curve made for the output model: added to it, or the equal one it holds.
OdcObject
output_edge_curve(OdcObject made)
{
  const OdcObject c = add_curve(conv.output_geom, made);
  if (c)
    conv.tables->in_output.insert(c);
  return c;
}

// Turns the new patch so that its normal agrees with the face's surface and orientation.
void
reconcile_normal(OdcObject patch, OdcObject surface, int face_orient)
{
  float half = 0.5f;
  GeoCoord n{}, p{};
  float tau = 0;
  send(patch, "normal", P(&half), P(&half), P(&n));
  send(patch, "evaluate", P(&half), P(&half), P(&p));
  send(patch, "tolerance", P(&tau));
  // The probe runs 100 tolerances to either side of the patch centre along its normal, wide enough
  // to meet the original surface when the patch deviates a little from it. A tolerance of 0.001
  // gives k = 0.1.
  const float k = 100.0f * tau;
  const GeoCoord p0{p.x + k * n.x, p.y + k * n.y, p.z + k * n.z};
  const GeoCoord p1{p.x - k * n.x, p.y - k * n.y, p.z - k * n.z};
  float t = 0;
  GeoSurfPar par{};
  // Without a spline surface or a crossing there is nothing to compare with; the patch stays as it
  // was made and the user is told.
  if (!is_patch(surface) || !send(surface, "lineIntersect", P(&p0), P(&p1), P(&t), P(&par))) {
    utl_echo_printf("Could not reconcile surface normal directions.\n");
    utl_echo_printf("Check surface normals manually!\n");
    return;
  }
  GeoCoord m{};
  send(surface, "normal", P(&par.u), P(&par.v), P(&m));
  const double d = double(m.x) * n.x + double(m.y) * n.y + double(m.z) * n.z;
  if ((d >= 0 && face_orient == 1) || (d < 0 && face_orient != 1))
    send(patch, "reverse");
}

// The curves of a loop into the output model, with points at their vertices; the patch of a
// loop of 3 or 4 members when asked and every member gave its curve.
void
do_loop(OdcObject loop, OdcObject surface, int face_orient, int material, bool want_patch)
{
  if (!is_a(loop, IgesLoopClass))
    return;
  const int n = static_cast<int>(send(loop, "getNumEdges"));
  const int loop_de = de_of(loop);
  // Loops of other sizes still give their curves and points; they just end without a patch.
  const bool patchable = want_patch && (n == 3 || n == 4);
  if (want_patch && !patchable) {
    utl_echo_printf("%d edges in loop.\n", n);
    utl_echo_printf("Extracting curves of surface.\n");
  }
  std::vector<OdcObject> curves;
  int missing = 0;
  const int members = std::min(n, kMaxLoopMembers);
  for (int i = 0; i < members; ++i) {
    OdcClass cls = nullptr;
    OdcObject list = 0;
    int pos = 0, orient = 0;
    send(loop, "getEdge", i, P(&cls), P(&list), P(&pos), P(&orient));
    OdcObject curve = 0, vlists[2] = {0, 0};
    int nums[2] = {0, 0};
    // Holds the first reason for which the member cannot be used. Each later test relies on the
    // earlier ones having passed.
    const char *why = nullptr;
    if (cls != IgesEdgeClass || !is_a(list, IgesEdgeClass))
      why = "has no edge";
    else if (!send(list, "getEdge", pos, P(&curve), P(vlists), P(nums)))
      why = "names an edge outside its list";
    Vertex vs{}, ve{};
    if (!why) {
      vs = vertex_of(vlists[0], nums[0]);
      ve = vertex_of(vlists[1], nums[1]);
      if (!vs.ok || !ve.ok)
        why = "names a vertex outside its list";
      else if (!is_curve(curve))
        why = "has no curve";
    }
    if (why) {
      utl_echo_printf("Loop %d: member %d %s\n", loop_de, i + 1, why);
      ++missing;
      // One bad member does not stop the others: their curves still reach the output, but the
      // count keeps a patch from being made.
      continue;
    }
    // May store 0 when the output model neither takes the curve nor names an equal one; the count
    // before the patch catches that.
    curves.push_back(output_edge_curve(GenOutputCurve(curve, vs.at, ve.at)));
    add_point(conv.output_geom, vs.at);
    add_point(conv.output_geom, ve.at);
  }
  if (!patchable)
    return;
  if (missing || std::count(curves.begin(), curves.end(), OdcObject(0))) {
    utl_echo_printf("Loop %d: no patch, a member has no curve\n", loop_de);
    return;
  }
  char *name = name_of(conv.output_geom, "uniqueSurfaceName");
  OdcObject dup = 0;
  const OdcObject patch = static_cast<OdcObject>(
      send(conv.output_geom, "addPatchByCurves", n, P(curves.data()), P(name), P(&dup)));
  // No patch was made, so there is nothing to give a material or to turn.
  if (!patch)
    return;
  send(patch, "setMaterial", material);
  reconcile_normal(patch, surface, face_orient);
}

void
zar_do_msbo(OdcObject msbo)
{
  const int mat = static_cast<int>(send(msbo, "getMaterial"));
  send(conv.output_geom, "setCurMaterial", mat);
  const int ns = static_cast<int>(send(msbo, "getNumShells"));
  for (int s = 0; s < ns; ++s) {
    OdcObject shell = 0;
    int sorient = 0;
    send(msbo, "getShell", s, P(&shell), P(&sorient));
    // The shell is 0 when the entity it names was not converted; such a shell is passed over and
    // the next one is tried. Faces are treated alike.
    if (!is_a(shell, IgesShellClass))
      continue;
    const int nf = static_cast<int>(send(shell, "getNumFaces"));
    for (int f = 0; f < nf; ++f) {
      OdcObject face = 0;
      int forient = 0;
      send(shell, "getFace", f, P(&face), P(&forient));
      if (!is_a(face, IgesFaceClass))
        continue;
      const int nl = static_cast<int>(send(face, "getNumLoops"));
      for (int l = 0; l < nl; ++l) {
        OdcObject surface = 0, loop = 0;
        int outer = 0;
        send(face, "getLoop", l, P(&surface), P(&loop), P(&outer));
        // The first loop bounds the face; further loops are its holes.
        do_loop(loop, surface, forient, mat, l == 0);
      }
      if (nl > 1)
        utl_echo_printf("face %d: %d inner loop(s) not patched\n", de_of(face), nl - 1);
    }
  }
}

// Makes a patch from a trimmed surface with one boundary, given as a curve on a surface whose
// model-space curve is a composite of 3 or 4 curves. Nothing is added to the output until all of
// this has been checked.
void
zar_do_trimmed(OdcObject trim)
{
  if (send(trim, "getNumBounds") != 1) {
    utl_echo_printf("%s%s\n", "Currently can only deal with trimmed", "surfaces with 1 boundary");
    return;
  }
  const OdcObject bound = static_cast<OdcObject>(send(trim, "getBound", 0));
  if (!is_a(bound, IgesCrvOnParamSurfClass)) {
    utl_echo_printf("%s%s\n", "Currently can only deal with curves on",
                    "a param surface for a boundary");
    return;
  }
  OdcObject surf = 0, pcurve = 0, curve = 0;
  int create = 0, pref = 0;
  send(bound, "getCurve", P(&surf), P(&pcurve), P(&curve), P(&create), P(&pref));
  if (!is_a(curve, IgesCompCrvClass)) {
    utl_echo_printf("%s%s\n", "Currently can only deal with a comp curve", "boundary");
    return;
  }
  const int n = static_cast<int>(send(curve, "getNumEntities"));
  // This test also keeps the loop below within the four places of members.
  if (n != 3 && n != 4) {
    utl_echo_printf("%s%s\n", "Currently can only deal with 3 or 4 edges on", "a surface");
    return;
  }
  OdcObject members[4] = {};
  for (int i = 0; i < n; ++i) {
    members[i] = static_cast<OdcObject>(send(curve, "getEntity", i));
    if (!is_curve(members[i])) {
      utl_echo_printf("Trimmed surface %d: boundary member %d has no curve, no patch\n",
                      de_of(trim), i + 1);
      return;
    }
  }
  char *name = name_of(conv.output_geom, "uniqueSurfaceName");
  OdcObject dup = 0;
  // The boundary curves go in as the file gave them; there are no vertices to cut them to, as
  // there are for the loops of a solid.
  send(conv.output_geom, "addPatchByCurves", n, P(members), P(name), P(&dup));
}

// Visits the holders of exactly the given class, in the order they were built, and counts those
// visited, whatever the visit made of them.
template <typename Visit>
int
for_holders(OdcClass cls, Visit visit)
{
  int count = 0;
  // Read once before the loop, so a visit must not add to or remove from iges_top.
  const int n = static_cast<int>(send(conv.iges_top, "getNumberOfObjects"));
  for (int i = 0; i < n; ++i) {
    const OdcObject o = static_cast<OdcObject>(send(conv.iges_top, "getObject", i));
    if (o && send(o, "isMemberOf", P(cls))) {
      visit(o);
      ++count;
    }
  }
  return count;
}

// Runs one output pass by name; a name without a branch does nothing. The items are used by the
// last two steps alone, must end with a null entry, and may be null as a whole.
void
run_step(const char *step, OdcObject *items)
{
  if (!std::strcmp(step, "-num_shells")) {
    for_holders(IgesShellClass, [](OdcObject) {});
  } else if (!std::strcmp(step, "-solids")) {
    const int n = for_holders(IgesMsboClass, zar_do_msbo);
    utl_echo_printf("Model has %d volumes\n", n);
  } else if (!std::strcmp(step, "-faces")) {
    const int n = for_holders(IgesTrimParamSurfClass, zar_do_trimmed);
    utl_echo_printf("Model has %d additional faces \n", n);
  } else if (!std::strcmp(step, "-edges")) {
    const int n = for_holders(IgesCompCrvClass, [](OdcObject comp) {
      const int m = static_cast<int>(send(comp, "getNumEntities"));
      // out_curve passes over members that are no curves and those already handed over.
      for (int i = 0; i < m; ++i)
        out_curve(static_cast<OdcObject>(send(comp, "getEntity", i)));
    });
    utl_echo_printf("Model has %d additional edges \n", n);
  } else if (!std::strcmp(step, "-vertices")) {
    const int n = for_holders(IgesVertexClass, [](OdcObject v) {
      const int m = static_cast<int>(send(v, "getNumVertex"));
      for (int i = 0; i < m; ++i) {
        const Vertex at = vertex_of(v, i);
        if (at.ok)
          add_point(conv.output_geom, at.at);
      }
    });
    utl_echo_printf("Model has %d additional vertices \n", n);
  } else if (!std::strcmp(step, "-gedges")) {
    int n = 0;
    // The test of in_output keeps curves that the composite pass delivered out of the count.
    for (OdcObject *it = items; it && *it; ++it)
      if (is_curve(*it) && !conv.tables->in_output.count(*it) && out_curve(*it))
        ++n;
    utl_echo_printf("%d additional curves added \n", n);
  } else if (!std::strcmp(step, "-gpoints")) {
    int n = 0;
    for (OdcObject *it = items; it && *it; ++it)
      if (send(*it, "isMemberOf", P(PointClass)) &&
          send(conv.output_geom, "addUniquePoint", OdcArg(*it)))
        ++n;
    utl_echo_printf("%d additional points added \n", n);
  }
}

// --- Before the conversion: the file's section counts, and its curves of parameter space.

// 1 when the terminate record's counts agree with the lines of the file; else 0 and a message.
int
check_sections(FILE *in)
{
  char buf[kIgesLineLength];
  long counts[4] = {0, 0, 0, 0};
  const char letters[] = "SGDP";
  std::string t;
  while (IgesReadLine(in, buf) != -1) {
    const char *at = std::strchr(letters, buf[72]);
    // strchr also finds the terminating zero of letters, so a zero byte in this column must be
    // ruled out or it would count past the end of counts.
    if (buf[72] && at)
      ++counts[at - letters];
    else if (buf[72] == 'T')
      t.assign(buf, 72);
  }
  // Leaves the stream at the start, where IgesToZar begins its own reading.
  std::rewind(in);
  if (t.empty()) {
    utl_echo_printf("IGES file has no terminate record: read as it stands\n");
    return 1;
  }
  for (int i = 0; i < 4; ++i) {
    // Stays -1 when the expected letter is missing; no real count equals that, so the file is
    // refused.
    long declared = -1;
    // Each count takes eight columns, a letter and seven digits: for D, with i = 2, the letter is
    // at 16 and the digits at 17 to 23.
    if (t.size() >= size_t(8 * i + 8) && t[size_t(8 * i)] == letters[i])
      declared = std::strtol(t.substr(size_t(8 * i) + 1, 7).c_str(), nullptr, 10);
    if (declared != counts[i]) {
      utl_echo_printf("IGES file refused: its terminate record gives %ld %c lines, the file "
                      "holds %ld\n",
                      declared, letters[i], counts[i]);
      return 0;
    }
  }
  return 1;
}

// Collects entity indices while the file is scanned. The marks are set afterwards, since a
// composite may come before the curve on a surface that names it.
struct ParamScan {
  std::vector<int> bptr; // parameter-space curves of curves on surfaces
  std::vector<std::pair<int, std::vector<int>>> composites;
};

void
scan_cops(int, void *cd, void *rec)
{
  static_cast<ParamScan *>(cd)->bptr.push_back(
      static_cast<IgesCrvOnParamSurfData *>(rec)->param_curve);
}

void
scan_comp(int, void *cd, void *rec)
{
  const auto &d = *static_cast<IgesCompCrvData *>(rec);
  static_cast<ParamScan *>(cd)->composites.push_back({d.directory_entry, d.entities});
}

// Marks every entity of parameter space: the 2-D parametric ones by their directory status,
// the curves that curves on surfaces name as their parameter-space curves and the members of
// such composite curves.
void
mark_parametric(FILE *in, const igesFileData &file, std::vector<char> &marks)
{
  marks.assign(size_t(file.num_entities), 0);
  // The status number is four pairs of digits, and the third pair is tested: 10500 / 100 is 105,
  // and 105 % 100 is 5.
  for (int i = 0; i < file.num_entities; ++i)
    if ((file.entity_dir[i].status_number / 100) % 100 == 5)
      marks[size_t(i)] = 1;
  ParamScan scan;
  {
    char buf[kIgesLineLength] = {};
    // A record of its own, so the caller's directory, which sized the marks, is left untouched by
    // this extra reading.
    igesFileData f{};
    IgesResetReader();
    IgesRegisterHandler(142, scan_cops, &scan);
    IgesRegisterHandler(102, scan_comp, &scan);
    // Silences the reader for this scan, because the conversion reads the same file again and
    // reports then. The old value is put back afterwards.
    const int saved = print_echo;
    print_echo = 0;
    if (IgesReadLine(in, buf) != -1) {
      IgesReadStartLines(in, buf, &f);
      IgesReadGlobalLines(in, buf, &f);
      IgesReadDirectory(in, buf, &f);
      IgesProcessParameters(in, buf, &f);
    }
    print_echo = saved;
    IgesFreeFileData(&f);
    // Drops the handlers that point to the local scan before it goes out of scope.
    IgesResetReader();
    std::rewind(in);
  }
  for (int b : scan.bptr)
    if (b >= 0 && size_t(b) < marks.size())
      marks[size_t(b)] = 1;
  // Members of marked composites, composites of composites included.
  for (bool changed = true; changed;) {
    // Repeats until a round marks nothing new, because a composite may be listed before the one
    // that marks it. If 4 holds 7 and 7 holds 9 but 7 is listed first, the first round marks 7 and
    // the second 9. Marks are not taken back, so the loop ends.
    changed = false;
    for (const auto &[index, members] : scan.composites) {
      if (index < 0 || size_t(index) >= marks.size() || !marks[size_t(index)])
        continue;
      for (int m : members)
        if (m >= 0 && size_t(m) < marks.size() && !marks[size_t(m)]) {
          marks[size_t(m)] = 1;
          changed = true;
        }
    }
  }
}

} // namespace

// Draws one star for every two percent over a scale with a bar at each tenth place: 47 percent
// gives 23 stars. The clamp keeps values outside 0 to 100 within the buffer.
void
ShowProg(void *, int percent)
{
  char bar[51];
  for (int i = 0; i < 50; ++i)
    bar[i] = (i + 1) % 10 == 0 ? '|' : ' ';
  bar[50] = '\0';
  const int stars = std::clamp(percent / 2, 0, 50);
  for (int i = 0; i < stars; ++i)
    bar[i] = '*';
  utl_echo_printf("%s\n", bar);
}

// Builds a patch through points of the surface, not through its control points. The caller owns
// the result; it is 0 when a direction has a single row or there is no evaluator.
OdcObject
IgesBSplSurfPatch(const IgesBSplSurfData &d, const char *name)
{
  if (d.k1 <= 0 || d.k2 <= 0 || !d.evaluate)
    return 0;
  std::vector<GeoCoord> pts;
  // Evenly spaced parameters, ends included: k1 = 3 and k2 = 4 give 4 by 5, so 20 points.
  for (int i = 0; i <= d.k1; ++i)
    for (int j = 0; j <= d.k2; ++j) {
      double x, y, z;
      d.evaluate(&d, d.u_0 + i * (d.u_1 - d.u_0) / d.k1, d.v_0 + j * (d.v_1 - d.v_0) / d.k2, &x, &y,
                 &z);
      pts.push_back(coord(x, y, z));
    }
  // The second direction runs fastest in pts, so its count goes first: 5, 4 in the example.
  return OdcSendFactoryMsg(SplPatchClass, "new", d.k2 + 1, d.k1 + 1, P(pts.data()), P(name), 0);
}

// Reads the file three times after the section check: the directory, the scan for parameter space,
// then the conversion. Returns 0 with nothing written for a null stream or mismatched section
// counts, else 1, even when some entities were left out. The input must allow rewinding.
int
IgesToZar(FILE *in, FILE *out)
{
  if (!in || !out)
    return 0;
  if (!check_sections(in))
    return 0;
  // Lives on the stack while conv points to it, so conv has to be cleared before the return.
  Tables tables;
  conv = ConvState{};
  conv.mat_group = 1;
  conv.tables = &tables;
  igesFileData file{};
  char buf[kIgesLineLength] = {};
  // The directory first, to know the entities of parameter space before any is converted.
  if (IgesReadLine(in, buf) != -1) {
    IgesResetReader();
    IgesReadStartLines(in, buf, &file);
    const int saved = print_echo;
    print_echo = 0;
    IgesReadGlobalLines(in, buf, &file);
    IgesReadDirectory(in, buf, &file);
    print_echo = saved;
    std::rewind(in);
    mark_parametric(in, file, tables.parametric);
    // Also clears the record, which the conversion pass below fills afresh.
    IgesFreeFileData(&file);
  }

  conv.iges_zarobj = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  conv.iges_top = OdcSendFactoryMsg(IgesTopologyClass, "new", 0, 0, 0, 0, 0);
  conv.hash_tbl = NewHashTable();
  conv.file = &file;
  // Must come before the registrations, since it would wipe them.
  IgesResetReader();
  const struct {
    int type;
    IgesHandler handler;
  } handlers[] = {{100, zar_circ_arc_handler},
                  {102, zar_comp_crv_handler},
                  {108, zar_plane_handler},
                  {110, zar_line_handler},
                  {112, zar_param_spl_crv_handler},
                  {114, zar_param_spl_surf_handler},
                  {116, zar_point_handler},
                  {120, zar_surf_rev_handler},
                  {126, zar_b_spl_crv_handler},
                  {128, zar_b_spl_surf_handler},
                  {142, zar_crv_on_param_surf_handler},
                  {144, zar_trim_param_surf_handler},
                  {186, zar_msbo_handler},
                  {502, zar_vertex_handler},
                  {504, zar_edge_handler},
                  {508, zar_loop_handler},
                  {510, zar_face_handler},
                  {514, zar_shell_handler}};
  for (const auto &h : handlers)
    IgesRegisterHandler(h.type, h.handler, out);
  IgesRegisterProgress(ShowProg, nullptr);

  if (IgesReadLine(in, buf) != -1) {
    IgesReadStartLines(in, buf, &file);
    IgesReadGlobalLines(in, buf, &file);
    // Set before any entity is converted, because adding points and curves compares them with what
    // the model holds.
    send(conv.iges_zarobj, "setAddTol", P(&file.min_resolution));
    // The system id is known once the global section is read, and the handler must be in place
    // before the parameter records are processed.
    if (file.system_id && !std::strcmp(file.system_id, "ANSYS"))
      IgesRegisterHandler(322, ansys_att_handler, out);
    IgesReadDirectory(in, buf, &file);
    IgesProcessParameters(in, buf, &file);
  }
  // Builds what nobody has asked for yet. The builders add nothing to this list; if one did, the
  // iteration could break.
  for (int index : tables.pending_order)
    build_pending(index);

  conv.output_geom = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  send(conv.output_geom, "setIgesMode", 1);
  send(conv.output_geom, "setAddTol", P(&file.min_resolution));
  // Taken after the pending builders have run, so it covers all holders.
  const int num_top = static_cast<int>(send(conv.iges_top, "getNumberOfObjects"));
  auto *items = reinterpret_cast<OdcObject *>(send(conv.iges_zarobj, "itemList"));
  // These passes walk the holders, and the solids go first, ahead of the passes that add what is
  // left.
  if (num_top > 0)
    for (int i = 1; i <= 5; ++i)
      run_step(argv_steps[i], items);
  // Free curves and points come last, so those already in the output are not counted as
  // additional.
  for (int i : {7, 8})
    run_step(argv_steps[i], items);
  // Releases the list alone; the objects in it remain the model's.
  if (items)
    utl_free(items);
  // Written before anything is released, as it needs the complete output model.
  send(conv.output_geom, "script", P(out));
  send(conv.output_geom, "free");
  send(conv.iges_zarobj, "free");
  // The holders are freed one by one while iges_top still exists, because it is asked for each of
  // them.
  for (int i = 0; i < num_top; ++i)
    send(static_cast<OdcObject>(send(conv.iges_top, "getObject", i)), "free");
  send(conv.iges_top, "free");
  HashFree(conv.hash_tbl);
  IgesFreeFileData(&file);
  IgesResetReader();
  // Removes the pointers to the local tables and the file record, which end with this function.
  conv = ConvState{};
  return 1;
}
