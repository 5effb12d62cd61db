// Picking and closest-point mapping. Every search is a linear scan over the face geometry
// descriptors, edges or vertices of one level; nothing is cached between calls.
#include "Gbl/gbl_map.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_int.h"
#include "Red/red_adj.h"
#include "Red/red_edgefunc.h"
#include "Red/red_incl.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

// Turns pick lines, pick boxes and points in model space into faces, edges and vertices of one
// model level. Face searches run in two stages: a surface's own function finds the geometric
// point, then the point's model tolerance is converted to parameter tolerances and a face
// containing it is looked up. Edge searches and the vertex pick select the level's model with
// red_setmodel before they scan. Searches that can find several items hand the caller an array
// from the program allocator, while the others fill a struct the caller provides. The assertion
// backs the cast in gbl_map_line, which passes interpolated float triples on as GeoPoint.
static_assert(sizeof(GeoPoint) == 3 * sizeof(float), "line points are handed out as GeoPoint");

namespace {

// A hit beyond the far end of the pick line still counts up to this parameter.
constexpr float kFarStart = 1.05f;
// Hits this close behind the nearest one stand for the same picked spot.
constexpr float kSameSpot = 0.02f;
// Result arrays of the box searches grow by this many entries.
constexpr int kBoxStep = 100;

// One surface hit before any face is known. The descriptor is kept because the parameter
// tolerances and the face lookup wait until the whole scan has fixed the nearest hit.
struct HitPts {
  Fgeomdesc_attr *fdesc;
  Map_pnt map_pt;
  float par;
};

void
report(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

bool
level_ok(Hchy_level level)
{
  // The range test relies on the enum order, with GEO as the first valid level and MSH as the
  // last.
  if (level >= GEO && level <= MSH)
    return true;
  report("WRONG_MODEL");
  return false;
}

// Linear blend of the tolerances at the two ends of the pick line: with t0 = 1 and t1 = 3, t =
// 0.25 gives 1.5. A hit past the far end extrapolates, so t = 1.04 gives 3.08.
float
tol_at(const Pick_pnt *pick, float t)
{
  return (1.0f - t) * pick->t0 + t * pick->t1;
}

// The parameter tolerances of a point on the surface from its model tolerance.
void
set_par_tol(Fgeomdesc_attr *d, Map_pnt *pt)
{
  // A surface without maptol_func leaves both parameter tolerances at zero. c_tol must be set
  // before this call, since both results are scaled from it.
  float ratio[2] = {0.0f, 0.0f};
  if (d && d->geo_func && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  pt->mu_tol = pt->c_tol * ratio[0];
  pt->mv_tol = pt->c_tol * ratio[1];
}

Map_pnt
point_at(Hchy_level level, float tol, const GeoPoint *pt)
{
  Map_pnt m{};
  m.f_type = level;
  m.c_tol = tol;
  m.x = pt->x;
  m.y = pt->y;
  m.z = pt->z;
  return m;
}

// Inside the face, or within its parameter band of the boundary (then re-evaluated).
bool
accept_on_face(Fgeomdesc_attr *d, Face *f, Map_pnt *pt)
{
  if (red_i_finclsn(pt, f))
    return true;
  // The boundary test needs somewhere to put the edge use it finds; only its yes or no matters
  // here.
  Edgeuse *eu = nullptr;
  if (!red_i_proxfbdry(pt, f, &eu))
    return false;
  if (d->geo_func->eval_func)
    d->geo_func->eval_func(d, pt, 0, nullptr);
  return true;
}

Edge_attrib *
eatt(Edge *e)
{
  return reinterpret_cast<Edge_attrib *>(e->a_ptr);
}

// Plane (a, b, c, d) through three corners, its normal (p1 - p0) x (p2 - p0).
struct Plane {
  float a, b, c, d;
};

// The normal is not scaled to unit length, so a point put into the equation gives a signed value,
// not a distance. Corners (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1) and d = 0, so points
// with z > 0 come out positive.
Plane
plane_of(const GeoPoint &p0, const GeoPoint &p1, const GeoPoint &p2)
{
  const float ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
  const float vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
  Plane p{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, 0.0f};
  p.d = -(p.a * p0.x + p.b * p0.y + p.c * p0.z);
  return p;
}

// Six planes with outward normals: a positive value for one plane puts the point outside, and a
// point exactly on a plane still counts as inside.
struct Frustum {
  Plane pl[6];
  bool inside(const GeoPoint &q) const
  {
    for (const Plane &p : pl)
      if (p.a * q.x + p.b * q.y + p.c * q.z + p.d > 0.0f)
        return false;
    return true;
  }
};

// The corner order decides which way each normal points. Swapping the second and third corner of a
// plane flips it, and inside() would then reject the interior of the box.
Frustum
frustum_of(const Pick_box *b)
{
  return Frustum{{plane_of(b->bll, b->fll, b->bul), plane_of(b->blr, b->flr, b->bll),
                  plane_of(b->bur, b->fur, b->blr), plane_of(b->bul, b->ful, b->bur),
                  plane_of(b->fll, b->flr, b->ful), plane_of(b->bur, b->blr, b->bul)}};
}

// Appends to a program-allocator array that grows by kBoxStep entries.
template <class T>
void
push_step(T **arr, int *n, int *cap, const T &x)
{
  // The first append allocates, as the callers start with a null array and zero capacity; capacity
  // then runs 100, 200, 300. Entries are moved as raw bytes, so T must stay trivially copyable.
  if (*n == *cap) {
    *cap += kBoxStep;
    *arr = static_cast<T *>(utl_realloc(*arr, static_cast<size_t>(*cap) * sizeof(T)));
  }
  (*arr)[(*n)++] = x;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return GeoDist(&a, &b);
}

} // namespace

// ---- Pick lines ----

int
gbl_hit_face(Hchy_level level, Pick_pnt *pick_pt, Map_pnt **map_pts, int *num_pts)
{
  if (!level_ok(level))
    return 0;
  GeoLine line;
  GeoGenLine(&pick_pt->p0, &pick_pt->p1, &line);
  std::vector<HitPts> hits;
  hits.reserve(10);
  float nearest = kFarStart;
  bool any = false;
  Map_pnt work{};
  auto pass = [&](bool base) {
    gbl_each_surface([&](Fgeomdesc_attr *d) {
      // Level-0 surfaces are scanned in the first pass and the others in the second, which the GEO
      // level skips.
      if ((d->level == 0) != base || !d->geo_func || !d->geo_func->hit_func)
        return true;
      float t = 0.0f;
      if (d->geo_func->hit_func(d, &line, &t, &work) != 1)
        return true;
      if (t > 0.0f && t < nearest) {
        nearest = t;
        any = true;
        work.c_tol = tol_at(pick_pt, t);
      }
      // Hits are kept even when they are not the nearest so far, because a later surface may still
      // change which ones belong to the same spot.
      if (t > 0.0f) {
        Map_pnt copy = work;
        copy.f_type = level;
        copy.face = nullptr;
        copy.vt = nullptr;
        hits.push_back(HitPts{d, copy, t});
      }
      return true;
    });
  };
  pass(true);
  if (level != GEO)
    pass(false);
  if (!any) {
    *map_pts = nullptr;
    *num_pts = 0;
    report("NO_FACE_HIT");
    return 0;
  }
  // Counts the hits that share the nearest spot, to size the array: with the nearest at 0.40, a
  // hit at 0.41 stays and one at 0.43 is dropped. It is an upper limit, since the face lookup
  // below can still refuse some.
  size_t kept = 0;
  for (const HitPts &h : hits)
    if (h.par - nearest <= kSameSpot)
      kept++;
  auto *out = static_cast<Map_pnt *>(utl_calloc(kept, sizeof(Map_pnt)));
  int n = 0;
  // Walking backwards puts the surfaces found last first, so hits from the second pass come before
  // those on level-0 surfaces.
  for (size_t i = hits.size(); i-- > 0;) {
    if (hits[i].par - nearest > kSameSpot)
      continue;
    Map_pnt pt = hits[i].map_pt;
    set_par_tol(hits[i].fdesc, &pt);
    if (gbl_chk_mapface(level, &pt, hits[i].fdesc, &pt.face))
      out[n++] = pt;
  }
  *map_pts = out;
  *num_pts = n;
  // The result 1 means that a surface was hit. The number of points can still be 0 when no face
  // lies under the hits, so callers must go by num_pts.
  return 1;
}

// Repeats a pick on the one face already stored in map_pt. The hit must lie strictly between the
// ends of the line, without the extra reach of the open search, and map_pt stays unchanged on
// failure.
int
gbl_i_hit_face(Hchy_level level, Pick_pnt *pick_pt, Map_pnt *map_pt)
{
  Face *f = map_pt->face;
  Fgeomdesc_attr *d = gbl_face_desc(f);
  if (!d || !d->geo_func->hit_func) {
    report("FACE_NOT_HIT");
    return 0;
  }
  GeoLine line;
  GeoGenLine(&pick_pt->p0, &pick_pt->p1, &line);
  Map_pnt work = *map_pt;
  float t = 0.0f;
  if (d->geo_func->hit_func(d, &line, &t, &work) != 1 || !(t > 0.0f && t < 1.0f)) {
    report("FACE_NOT_HIT");
    return 0;
  }
  // Both tolerances have to be in place before accept_on_face, whose boundary band is measured
  // with them.
  work.c_tol = tol_at(pick_pt, t);
  set_par_tol(d, &work);
  if (!accept_on_face(d, f, &work)) {
    report("FACE_NOT_HIT");
    return 0;
  }
  work.face = f;
  work.f_type = level;
  work.vt = nullptr;
  *map_pt = work;
  return 1;
}

// Considers only level-0 surfaces flagged as crack surfaces and keeps the nearest hit. If no face
// lies there the pick fails, without trying a surface farther along the line; a miss raises no
// message.
int
gbl_hit_crk_face(Pick_pnt *pick_pt, Map_pnt *map_pt)
{
  GeoLine line;
  GeoGenLine(&pick_pt->p0, &pick_pt->p1, &line);
  float nearest = kFarStart;
  Fgeomdesc_attr *best = nullptr;
  Map_pnt hit{};
  gbl_each_surface([&](Fgeomdesc_attr *d) {
    if (d->level != 0 || d->crk_flag != 1 || !d->geo_func || !d->geo_func->hit_func)
      return true;
    Map_pnt work{};
    float t = 0.0f;
    if (d->geo_func->hit_func(d, &line, &t, &work) == 1 && t > 0.0f && t < nearest) {
      nearest = t;
      best = d;
      hit = work;
      hit.c_tol = tol_at(pick_pt, t);
    }
    return true;
  });
  if (!best)
    return 0;
  hit.f_type = GEO;
  hit.face = nullptr;
  hit.vt = nullptr;
  set_par_tol(best, &hit);
  if (!gbl_chk_mapface(GEO, &hit, best, &hit.face))
    return 0;
  *map_pt = hit;
  return 1;
}

int
gbl_hit_edge(Hchy_level level, Pick_pnt *pick_pt, EdgPnt *edge_pt)
{
  if (!level_ok(level))
    return 0;
  // The scan below takes no level argument, so the model has to be selected first.
  red_setmodel(gblGetModelType(level));
  edge_pt->e_type = level;
  GeoLine line;
  GeoGenLine(&pick_pt->p0, &pick_pt->p1, &line);
  const float toler[2] = {pick_pt->t0, pick_pt->t1};
  // Edges of these two levels are tested as straight segments, without looking up a geometry
  // descriptor; on other levels the edge's own curve does the test.
  const bool straight = level == MSH || level == SDV;
  float nearest = kFarStart;
  EdgPnt best{};
  gbl_each_edge([&](Edge *e) {
    // Edges without attributes are skipped because both hit tests read them.
    if (!e->a_ptr || gbl_is_other_side_edge(e))
      return true;
    float t = 0.0f, ratio = 0.0f;
    GeoPoint cp{0, 0, 0};
    int ok = 0;
    if (straight) {
      ok = red_hittestline(eatt(e), &line, toler, &t, &cp, &ratio);
    } else {
      Egeomdesc_attr *d = gbl_edge_desc(e);
      if (!d || !d->geo_func->hit_func)
        return true;
      ok = d->geo_func->hit_func(eatt(e), &line, toler, &t, &cp, &ratio);
    }
    if (ok == 1 && t > 0.0f && t < nearest) {
      nearest = t;
      best = EdgPnt{e, level, cp.x, cp.y, cp.z, ratio};
    }
    return true;
  });
  // On a miss edge_pt keeps its old contents apart from the level, so callers must check the
  // return value.
  if (!best.edge) {
    report("NO_EDGE_HIT");
    return 0;
  }
  *edge_pt = best;
  return 1;
}

int
gbl_hit_vertex(Hchy_level level, Pick_pnt *pick_pt, VtxPnt *vert_pt)
{
  if (!level_ok(level))
    return 0;
  red_setmodel(gblGetModelType(level));
  vert_pt->v_type = level;
  GeoLine line;
  GeoGenLine(&pick_pt->p0, &pick_pt->p1, &line);
  float nearest = kFarStart;
  Vertex *best = nullptr;
  GeoPoint best_p{0, 0, 0};
  gbl_each_vertex([&](Vertex *v) {
    if (!v->a_ptr || gbl_is_other_side_vertex(v))
      return true;
    const GeoPoint p = gbl_vertex_xyz(v);
    GeoPoint cp;
    GeoPointPar t = 0.0f;
    GeoClstPtLine(&line, &p, &cp, &t);
    // Among the vertices within tolerance, the one nearest the start of the line wins, not the one
    // closest to the line: a vertex at t = 0.3 beats a better centred one at t = 0.6.
    if (!(t > 0.0f && t < nearest))
      return true;
    // A cube around the closest point of the line, not a sphere.
    const float tol = tol_at(pick_pt, t);
    // With a tolerance of 0.1, an offset of 0.09 along each axis passes although the distance is
    // about 0.156.
    if (std::fabs(p.x - cp.x) <= tol && std::fabs(p.y - cp.y) <= tol &&
        std::fabs(p.z - cp.z) <= tol) {
      nearest = t;
      best = v;
      best_p = p;
    }
    return true;
  });
  if (!best) {
    report("NO_VERTEX_HIT");
    return 0;
  }
  vert_pt->vertex = best;
  vert_pt->x = best_p.x;
  vert_pt->y = best_p.y;
  vert_pt->z = best_p.z;
  return 1;
}

// ---- Pick boxes ----

int
gbl_bound_face(Hchy_level level, Pick_box *pick_box, Map_pnt **map_pts, int *num_pts)
{
  if (!level_ok(level))
    return 0;
  const Frustum fr = frustum_of(pick_box);
  Map_pnt *out = nullptr;
  int n = 0, cap = 0;
  std::vector<Vertex *> verts;
  gbl_each_face([&](Face *f) {
    if (gbl_is_other_side_face(f))
      return true;
    int nv = 0;
    red_g_nvf(f, &nv);
    if (nv < 1)
      return true;
    verts.assign(static_cast<size_t>(nv), nullptr);
    red_g_vflist(f, verts.data(), nv);
    // One vertex outside rejects the whole face. Only the vertices are tested, so a curved face
    // that bulges out of the box between them is still taken.
    for (Vertex *v : verts)
      if (!v || !fr.inside(gbl_vertex_xyz(v)))
        return true;
    // Only the face is filled in; coordinates, parameters and tolerances stay zero, as a box has
    // no single picked point.
    Map_pnt m{};
    m.face = f;
    push_step(&out, &n, &cap, m);
    return true;
  });
  if (n == 0) {
    *map_pts = nullptr;
    *num_pts = 0;
    return 0;
  }
  *map_pts = out;
  *num_pts = n;
  return 1;
}

int
gbl_bound_edge(Hchy_level level, Pick_box *pick_box, EdgPnt **edge_pts, int *num_pts)
{
  if (!level_ok(level))
    return 0;
  const Frustum fr = frustum_of(pick_box);
  EdgPnt *out = nullptr;
  int n = 0, cap = 0;
  gbl_each_edge([&](Edge *e) {
    if (gbl_is_other_side_edge(e))
      return true;
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (!v1 || !v2 || !fr.inside(gbl_vertex_xyz(v1)) || !fr.inside(gbl_vertex_xyz(v2)))
      return true;
    // The midpoint test catches a curved edge that has both ends in the box but bows out of it.
    GeoPointPar half = 0.5f;
    GeoPoint mid = gbl_vertex_xyz(v1);
    segPtAtPar(e, &half, &mid);
    if (!fr.inside(mid))
      return true;
    EdgPnt p{};
    p.edge = e;
    push_step(&out, &n, &cap, p);
    return true;
  });
  if (n == 0) {
    *edge_pts = nullptr;
    *num_pts = 0;
    return 0;
  }
  *edge_pts = out;
  *num_pts = n;
  return 1;
}

// ---- Points in model space ----

int
gbl_clstpt_face(Hchy_level level, float *tol, GeoPoint *pt, Map_pnt *map_pt, int flag)
{
  if (!level_ok(level))
    return 0;
  const Map_pnt start = point_at(level, *tol, pt);
  Map_pnt found{};
  bool ok = false;
  // A surface whose unbounded extension passes near the point but carries no face there (a
  // re-entrant corner) must not hide the face that does: every surface in tolerance is tried.
  auto pass = [&](bool base) {
    gbl_each_surface([&](Fgeomdesc_attr *d) {
      if ((d->level == 0) != base || !d->geo_func || !d->geo_func->proxmty_func)
        return true;
      // Each surface starts from a fresh copy, since the proximity function may move the point it
      // is given.
      Map_pnt w = start;
      if (!d->geo_func->proxmty_func(d, &w))
        return true;
      w.f_type = level;
      set_par_tol(d, &w);
      if (!gbl_chk_mapface(level, &w, d, &w.face))
        return true;
      found = w;
      ok = true;
      // Ends the scan at the first surface that has a face at the point. The result is therefore a
      // face within tolerance, not necessarily the closest one.
      return false;
    });
  };
  pass(true);
  if (!ok && level != GEO)
    pass(false);
  // On failure the caller gets its own point back with the tolerance and no face; flag only
  // decides whether a message is raised.
  if (!ok) {
    *map_pt = start;
    if (flag)
      report("NOT_CLOSE_TO_FACE");
    return 0;
  }
  *map_pt = found;
  return 1;
}

// Same test as gbl_clstpt_face for one given face, but a point just outside the boundary is also
// accepted if it falls in the parameter band. The level is stored without a range check.
int
gbl_i_clstpt_face(Hchy_level level, float *tol, Face *face, GeoPoint *pt, Map_pnt *map_pt, int flag)
{
  Map_pnt w = point_at(level, *tol, pt);
  Fgeomdesc_attr *d = gbl_face_desc(face);
  bool ok = d && d->geo_func->proxmty_func && d->geo_func->proxmty_func(d, &w);
  if (ok) {
    set_par_tol(d, &w);
    ok = accept_on_face(d, face, &w);
  }
  // The start point is built anew here because w may already have been moved onto the surface.
  if (!ok) {
    *map_pt = point_at(level, *tol, pt);
    if (flag)
      report("NOT_CLOSE_TO_FACE");
    return 0;
  }
  w.face = face;
  w.f_type = level;
  w.vt = nullptr;
  *map_pt = w;
  return 1;
}

namespace {

// Moves a copy of pt onto the edge when it lies within tol of it.
bool
onto_edge(Edge *e, float tol, const GeoPoint *pt, EdgPnt *out, Hchy_level level)
{
  if (!e || !e->a_ptr)
    return false;
  Egeomdesc_attr *d = gbl_edge_desc(e);
  if (!d || !d->geo_func->proxmty_func)
    return false;
  // The proximity function works on a copy, so neither the caller's point nor *out changes when
  // the edge is too far away. The tangent is required by the call and then dropped.
  GeoPoint p = *pt, tang{0, 0, 0};
  float ratio = 0.0f;
  if (!d->geo_func->proxmty_func(&tol, eatt(e), &p, &ratio, &tang))
    return false;
  *out = EdgPnt{e, level, p.x, p.y, p.z, ratio};
  return true;
}

void
edge_point_only(EdgPnt *edge_pt, Hchy_level level, const GeoPoint *pt)
{
  edge_pt->edge = nullptr;
  edge_pt->e_type = level;
  edge_pt->x = pt->x;
  edge_pt->y = pt->y;
  edge_pt->z = pt->z;
}

} // namespace

// Takes the first edge within tolerance in scan order, not the nearest; gbl_clstpt_any_edge
// compares distances.
int
gbl_clstpt_edge(Hchy_level level, float *tol, GeoPoint *pt, EdgPnt *edge_pt, int flag)
{
  if (!level_ok(level))
    return 0;
  red_setmodel(gblGetModelType(level));
  // Filled in before the scan so that a miss returns the input point with a null edge.
  edge_point_only(edge_pt, level, pt);
  bool ok = false;
  gbl_each_edge([&](Edge *e) {
    if (gbl_is_other_side_edge(e))
      return true;
    ok = onto_edge(e, *tol, pt, edge_pt, level);
    return !ok;
  });
  if (!ok && flag)
    report("NOT_CLOSE_TO_EDGE");
  return ok ? 1 : 0;
}

int
gbl_i_clstpt_edge(Hchy_level level, float *tol, Edge *edge, GeoPoint *pt, EdgPnt *edge_pt, int flag)
{
  if (!level_ok(level))
    return 0;
  red_setmodel(gblGetModelType(level));
  edge_point_only(edge_pt, level, pt);
  if (onto_edge(edge, *tol, pt, edge_pt, level))
    return 1;
  if (flag)
    report("NOT_CLOSE_TO_EDGE");
  return 0;
}

// Finds the nearest edge without a tolerance from the caller: each edge accepts points within a
// tenth of its own length, so an edge of length 5 reaches 0.5. A long edge can therefore win where
// a closer short one is out of reach.
int
gbl_clstpt_any_edge(Hchy_level level, GeoPoint *pt, EdgPnt *edge_pt)
{
  if (!level_ok(level))
    return 0;
  red_setmodel(gblGetModelType(level));
  edge_point_only(edge_pt, level, pt);
  float best = 9.9e29f;
  bool ok = false;
  gbl_each_edge([&](Edge *e) {
    if (gbl_is_other_side_edge(e))
      return true;
    Egeomdesc_attr *d = gbl_edge_desc(e);
    if (!d || !d->geo_func->len_func)
      return true;
    EdgPnt cand{};
    if (!onto_edge(e, 0.1f * d->geo_func->len_func(eatt(e)), pt, &cand, level))
      return true;
    const float dd = dist(GeoPoint{cand.x, cand.y, cand.z}, *pt);
    // The strict comparison lets the edge scanned first win when two are equally far away.
    if (dd < best) {
      best = dd;
      *edge_pt = cand;
      ok = true;
    }
    return true;
  });
  if (!ok)
    report("NOT_CLOSE_TO_EDGE");
  return ok ? 1 : 0;
}

// The output is preset to the input point, so a miss leaves usable coordinates and a null vertex.
// On success the coordinates are those left in p by gbl_chk_vertex.
int
gbl_clstpt_vertex(Hchy_level level, float *tol, GeoPoint *pt, VtxPnt *vert_pt, int flag)
{
  vert_pt->vertex = nullptr;
  vert_pt->v_type = level;
  vert_pt->x = pt->x;
  vert_pt->y = pt->y;
  vert_pt->z = pt->z;
  GeoPoint p = *pt;
  Vertex *v = nullptr;
  if (!gbl_chk_vertex(level, tol, &p, &v)) {
    if (flag)
      report("NOT_CLOSE_TO_VERT");
    return 0;
  }
  vert_pt->vertex = v;
  vert_pt->x = p.x;
  vert_pt->y = p.y;
  vert_pt->z = p.z;
  return 1;
}

int
gbl_clstpt_allgeofaces(float *tol, GeoPoint *pt, Face **flist, int *len)
{
  // On entry *len is the room in flist, on return the number of faces stored.
  const int cap = *len;
  const Map_pnt start = point_at(GEO, *tol, pt);
  int count = 0;
  bool ok = true;
  gbl_each_surface([&](Fgeomdesc_attr *d) {
    if (d->level != 0 || !d->geo_func || !d->geo_func->proxmty_func)
      return true;
    Map_pnt w = start;
    if (!d->geo_func->proxmty_func(d, &w))
      return true;
    set_par_tol(d, &w);
    // n carries the remaining room in and the number of faces stored out: with room for 10 and 4
    // stored, the next surface may write 6 entries from flist + 4.
    int n = cap - count;
    // A failed lookup ends the scan and makes the result 0, but the faces stored so far stay in
    // the list and are counted.
    if (!gbl_chk_allmapfaces(GEO, &w, d, &n, flist + count)) {
      count += n;
      ok = false;
      return false;
    }
    count += n;
    return true;
  });
  *len = count;
  return ok ? 1 : 0;
}

// Looks for a face that lies near both points by comparing their two lists of at most 10 faces.
// The first match in the order of pt0's list is returned; if either search fails, f_out stays
// null.
int
gbl_search_single_geoface(float *tol, GeoPoint *pt0, GeoPoint *pt1, Face **f_out)
{
  *f_out = nullptr;
  Face *l0[10] = {}, *l1[10] = {};
  int n0 = 10, n1 = 10;
  if (!gbl_clstpt_allgeofaces(tol, pt0, l0, &n0) || !gbl_clstpt_allgeofaces(tol, pt1, l1, &n1))
    return 0;
  for (int i = 0; i < n0; i++)
    for (int j = 0; j < n1; j++)
      if (l0[i] == l1[j]) {
        *f_out = l0[i];
        return 1;
      }
  return 0;
}

// ---- Points on a face ----

int
gbl_mappt_face(Hchy_level level, Face *face, Map_pnt *map_pt)
{
  map_pt->face = face;
  map_pt->f_type = level;
  Faceuse *fu = face ? face->ffu_ptr : nullptr;
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  // A face without a loop still counts as success, but only the face and the level have then been
  // set.
  if (!lu)
    return 1;
  Vertexuse *vu0 = nullptr, *vu1 = nullptr;
  // An edge loop supplies the start vertices of two successive edge uses. A loop made of a single
  // vertex uses it twice, which makes all the tolerances zero.
  if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
    Edgeuse *eu = lu->dwn.lueu_ptr;
    vu0 = eu->euvu_ptr;
    vu1 = eu->fwd.lueu_cw ? eu->fwd.lueu_cw->euvu_ptr : vu0;
  } else if (lu->downptr == VERTEXUSE) {
    vu0 = vu1 = lu->dwn.luvu_ptr;
  }
  if (!vu0 || !vu1)
    return 1;
  const GeoPoint p0 = gbl_vertex_xyz(vu0->vuv_ptr), p1 = gbl_vertex_xyz(vu1->vuv_ptr);
  float box[4];
  gbl_face_box(face, box);
  // The tolerance is one hundredth of the distance between the two vertices: 2 apart gives 0.02.
  // With a first box extent of 3, both parameter tolerances become 0.06.
  map_pt->c_tol = 0.01f * dist(p0, p1);
  map_pt->mu_tol = map_pt->mv_tol = map_pt->c_tol * (box[1] - box[0]);
  gbl_place(map_pt, p0, gbl_vu_uv(vu0));
  return 1;
}

int
gbl_mapvt_face(Hchy_level level, Face *face, Vertex *vt, float *c_tol, Map_pnt *map_pt)
{
  if (!vt || !face)
    return 0;
  // The parameters belong to the vertex's use on a face, not to the vertex, so the use lying on
  // this face must be found first. If the face uses the vertex more than once, the first one met
  // is taken.
  Vertexuse *use = nullptr;
  gbl_each(
      vt->vvu_ptr, +[](Vertexuse *vu) { return vu->vu_next; }, VERTEXUSE,
      [&](Vertexuse *vu) {
        // A use reaches its loop either through an edge use or directly, when the loop is that
        // single vertex.
        Loopuse *lu = nullptr;
        if (vu->upptr == EDGEUSE && vu->up.vueu_ptr && vu->up.vueu_ptr->upptr == LOOPUSE)
          lu = vu->up.vueu_ptr->up.eulu_ptr;
        else if (vu->upptr == LOOPUSE)
          lu = vu->up.vulu_ptr;
        if (lu && lu->lufu_ptr && lu->lufu_ptr->fuf_ptr == face) {
          use = vu;
          return false;
        }
        return true;
      });
  if (!use)
    return 0;
  float box[4];
  gbl_face_box(face, box);
  map_pt->face = face;
  map_pt->f_type = level;
  map_pt->c_tol = *c_tol;
  map_pt->mu_tol = map_pt->mv_tol = *c_tol * (box[1] - box[0]);
  gbl_place(map_pt, gbl_vertex_xyz(vt), gbl_vu_uv(use));
  map_pt->vt = vt;
  return 1;
}

// Gets the points of a line on the surface under map_line[0]. On failure the result is a count of
// 1 with a null array, so callers must test the pointer; on success the array passes to the
// caller.
void
gbl_map_line(Map_pnt *map_line, int *num_pts, GeoPoint **line_pts)
{
  *num_pts = 1;
  *line_pts = nullptr;
  Fgeomdesc_attr *d = gbl_face_desc(map_line[0].face);
  if (!d || !d->geo_func->edgedesc_func)
    return;
  Geo_type type = FREE_GEOT;
  Intrp_pts pts{0, 0, nullptr};
  if (!d->geo_func->edgedesc_func(d, map_line, &type, &pts) || !pts.points) {
    // A failed call may still have allocated points, which would be lost on this early return.
    if (pts.points)
      utl_free(pts.points);
    return;
  }
  *num_pts = pts.n + 1;
  *line_pts = reinterpret_cast<GeoPoint *>(pts.points);
}
