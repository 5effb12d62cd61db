// The steps of the crack-front subvolume builder: the grown strips merged with the crack face
// behind them, the strip edges on the crack face, the stations and their octagons, the chop of
// an open front, the end octagons on the model surface, the edges parallel to the front, the
// octagon edges, the shell relinking of the tube region and the spokes of its end discs, with
// the edge and point routines they share.
#include "Gbl/gbl_crkfrtreg_int.h"

#include "CrkObj/crk_basis.h"
#include "CrkObj/crk_fit.h"
#include "CrkObj/crk_sup.h"
#include "Gbl/gbl_autosdv.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_euler.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_mrggf.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::send;

constexpr double kPi = 3.1415926536;

void
refuse(const char *shown, const char *echoed)
{
  hook(Info, shown);
  utl_echo_printf("%s\n", echoed);
}

void
geo_level()
{
  red_setmodel(GEO_MODEL);
}

GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

GeoPoint
add_scaled(const GeoPoint &a, const GeoPoint &d, float s)
{
  return {a.x + s * d.x, a.y + s * d.y, a.z + s * d.z};
}

float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  const GeoPoint d = sub(a, b);
  return std::sqrt(dot(d, d));
}

GeoPoint
unit(const GeoPoint &a)
{
  const float l = std::sqrt(dot(a, a));
  return l > 0 ? GeoPoint{a.x / l, a.y / l, a.z / l} : a;
}

void
ends_of(Edge *e, Vertex **v0, Vertex **v1)
{
  *v0 = *v1 = nullptr;
  if (e)
    red_g_ve(e, v0, v1);
}

Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends_of(e, &a, &b);
  return a == v ? b : a;
}

bool
touches(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends_of(e, &a, &b);
  return v && (a == v || b == v);
}

std::vector<Face *>
faces_around(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face *> f(static_cast<size_t>(std::max(n, 0)));
  std::vector<Loop *> l(f.size());
  if (n > 0) {
    Vertex *a, *b;
    ends_of(e, &a, &b);
    red_g_felist(e, a, f.data(), l.data(), n);
  }
  return f;
}

std::vector<Face *>
faces_at(Vertex *v)
{
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face *> f(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_fvlist(v, f.data(), n);
  return f;
}

std::vector<Edge *>
edges_of(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> e(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_eflist(f, e.data(), n);
  return e;
}

bool
face_has_vertex(Face *f, Vertex *v)
{
  const std::vector<Face *> fs = faces_at(v);
  return std::find(fs.begin(), fs.end(), f) != fs.end();
}

// A face holding both vertices, found from the faces around each (a vertex on a wire chain
// inside a face counts as the face's): the first face around a, or 0.
int
common_face(Vertex *a, Vertex *b, Face **face)
{
  *face = nullptr;
  if (!a || !b)
    return 0;
  const std::vector<Face *> fb = faces_at(b);
  for (Face *f : faces_at(a))
    if (std::find(fb.begin(), fb.end(), f) != fb.end()) {
      *face = f;
      return 1;
    }
  return 0;
}

// The main-side crack face around the edge, walking the radial cycle from its first face.
Face *
main_face(Edge *e)
{
  for (Face *f : faces_around(e))
    if (sas_GetDSface(f) == sMain)
      return f;
  return nullptr;
}

// The region on the inside of the face: that of its first use's shell unless that use faces
// outward, else that of the mate's.
Region *
inside_region(Face *f)
{
  if (!f || !f->ffu_ptr)
    return nullptr;
  Faceuse *fu = f->ffu_ptr;
  if (fu->orientation == OUTSIDE && fu->fufu_mate_ptr)
    fu = fu->fufu_mate_ptr;
  return fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

// The vertex within tol of the point (its cube), or null.
Vertex *
vertex_at(const GeoPoint &p, float tol)
{
  GeoPoint q = p;
  VtxPnt vp{};
  return gbl_clstpt_vertex(GEO, &tol, &q, &vp, 0) == 1 ? vp.vertex : nullptr;
}

// Splits the edge at its point when the edge parameter lies strictly inside (0.03, 0.97);
// the vertex made (or the one found at the point within tol), else null.
Vertex *
split_inside(const EdgPnt &ep, float tol)
{
  EdgPnt p = ep;
  if (p.ratio > 0.03f && p.ratio < 0.97f && gbl_spt_ge(&p) == 1) {
    geo_level();
    return vertex_at({p.x, p.y, p.z}, tol);
  }
  geo_level();
  return nullptr;
}

// The end of the edge nearer to the point (the second one when equally near).
Vertex *
nearer_end(Edge *e, const GeoPoint &p)
{
  Vertex *a, *b;
  ends_of(e, &a, &b);
  if (!a || !b)
    return a ? a : b;
  return dist(gbl_vertex_xyz(a), p) < dist(gbl_vertex_xyz(b), p) ? a : b;
}

int
edges_between_on(Face *f, Vertex *a, Vertex *b, Edge **first)
{
  int count = 0;
  for (Edge *e : edges_of(f))
    if (touches(e, a) && touches(e, b)) {
      if (count == 0)
        *first = e;
      count++;
    }
  return count;
}

int
edge_across(Face *f, Vertex *v0, Vertex *v1, float tol, Edge **edge, Face **face)
{
  *edge = nullptr;
  if (face)
    *face = nullptr;
  if (!f)
    return 0;
  Edge *e = nullptr;
  const int count = edges_between_on(f, v0, v1, &e);
  if (count == 1) {
    *edge = e;
    return 1;
  }
  if (count > 1)
    return 0;
  Map_pnt ends[2] = {};
  float t = tol;
  if (gbl_mapvt_face(GEO, f, v0, &t, &ends[0]) != 1 ||
      gbl_mapvt_face(GEO, f, v1, &t, &ends[1]) != 1)
    return 0;
  ends[0].face = ends[1].face = f;
  ends[0].f_type = ends[1].f_type = GEO;
  Face *made = nullptr;
  const int ok = red_a_ge(ends, edge, &made);
  geo_level();
  if (face)
    *face = made;
  return ok == 1 && *edge ? 1 : 0;
}

// A new geometry edge through the points in the region (null: found by the points).
int
new_edge(Region *reg, std::vector<Map_pnt> &pts, float tol, Edge **edge)
{
  CreateEdgeDsc d{};
  d.reg.region = reg;
  d.reg.r_type = GEO;
  d.n_points = static_cast<int>(pts.size());
  d.pts = pts.data();
  float t = tol;
  *edge = nullptr;
  const int ok = GblCreateNewEdge(&d, &t, edge);
  geo_level();
  return ok == 1 && *edge ? 1 : 0;
}

Map_pnt
map_point(const GeoPoint &p, Face *f, float tol)
{
  Map_pnt m{};
  m.face = gbl_ring_face_set(f) ? f : nullptr;
  m.f_type = GEO;
  m.c_tol = m.mu_tol = m.mv_tol = tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  return m;
}

Map_pnt
vertex_point(Vertex *v, float tol)
{
  Map_pnt m = map_point(gbl_vertex_xyz(v), nullptr, tol);
  m.vt = v;
  return m;
}

// A face made from the edges in the region, trying the given orders of the same edges.
int
face_from_edges(Region *reg, const std::vector<std::vector<Edge *>> &orders, Face **face)
{
  for (const std::vector<Edge *> &order : orders) {
    std::vector<EdgeData> ed;
    for (Edge *e : order)
      ed.push_back({e, GEO});
    const int n = static_cast<int>(ed.size());
    Vertex *vb = nullptr, *ve = nullptr;
    Region *r = nullptr;
    VtData corners[8] = {};
    int nc = 0;
    geo_level();
    if (gbl_chk_face_edges(ed.data(), n, &vb, &ve) != 1)
      continue;
    geo_level();
    if (gbl_chk_reg_edges(ed.data(), n, &r) != 1)
      r = nullptr;
    geo_level();
    if (gbl_chk_corners(n, ed.data(), corners, &nc, vb, ve) != 1)
      continue;
    geo_level();
    CreateFaceDsc d{};
    d.reg.region = r ? r : reg;
    d.reg.r_type = GEO;
    d.n_edges = n;
    d.edges = ed.data();
    d.v_begin = vb;
    d.n_corners = nc;
    d.corners = corners;
    d.face_type = 0;
    Face *f = nullptr;
    const int ok = GblCreateNewFace(&d, &f, 0);
    geo_level();
    if (ok == 1 && f) {
      *face = f;
      return 1;
    }
  }
  return 0;
}

} // namespace

// ---- Edge and point routines ----

int
AddGeoEdgeOnFace(Vertex *v0, Vertex *v1, float tol, Edge **edge, Face **face)
{
  geo_level();
  Face *f = nullptr;
  if (!v0 || !v1 || common_face(v0, v1, &f) != 1 || !f) {
    *edge = nullptr;
    return 0;
  }
  geo_level();
  return edge_across(f, v0, v1, tol, edge, face);
}

int
AddGeoEdgeOnCrkFace(Vertex *v0, Vertex *v1, float tol, Edge **edge, Face *face)
{
  geo_level();
  return edge_across(face, v0, v1, tol, edge, nullptr);
}

int
gbl_reset_edges(int n_verts, Vertex **verts, int n_edges, Edge **edges)
{
  geo_level();
  for (int i = 0; i < n_edges && i + 1 < n_verts; i++) {
    Face *f = nullptr;
    if (common_face(verts[i], verts[i + 1], &f) != 1 || !f)
      return 0;
    geo_level();
    Edge *e = nullptr;
    // A front edge bounds several faces: any face holding both vertices will do, but the edge
    // must be the only one joining them there.
    bool found = false;
    for (Face *g : faces_at(verts[i]))
      if (face_has_vertex(g, verts[i + 1]) &&
          edges_between_on(g, verts[i], verts[i + 1], &e) == 1) {
        found = true;
        break;
      }
    if (!found)
      return 0;
    edges[i] = e;
  }
  return 1;
}

int
gbl_CloseToFace(Map_pnt *pt, float tol)
{
  geo_level();
  float t = 5 * tol;
  GeoPoint p{pt->x, pt->y, pt->z};
  Map_pnt m{};
  int ok;
  if (gbl_ring_face_set(pt->face))
    ok = gbl_i_clstpt_face(GEO, &t, pt->face, &p, &m, 0);
  else
    ok = gbl_clstpt_face(GEO, &t, &p, &m, 0);
  geo_level();
  if (ok != 1)
    return 0;
  if (dist({m.x, m.y, m.z}, {pt->x, pt->y, pt->z}) > 5 * tol)
    return 0;
  pt->x = m.x;
  pt->y = m.y;
  pt->z = m.z;
  pt->u = m.u;
  pt->v = m.v;
  if (m.face)
    pt->face = m.face;
  return 1;
}

int
gbl_CloseToEdge(Map_pnt *pt, float tol)
{
  geo_level();
  float t = 3 * tol;
  GeoPoint p{pt->x, pt->y, pt->z};
  EdgPnt ep{};
  if (gbl_clstpt_edge(GEO, &t, &p, &ep, 0) != 1 || !ep.edge) {
    geo_level();
    return 0;
  }
  EdgPnt s = ep;
  gbl_spt_ge(&s);
  geo_level();
  pt->x = ep.x;
  pt->y = ep.y;
  pt->z = ep.z;
  return 1;
}

int
gbl_IntersectFace(std::vector<ring_pts> &rings, int i, int j, int q, float tol, int end_flag)
{
  const int mid = i + (j - i) / 2;
  const int from = end_flag ? mid : i, to = end_flag ? j : mid;
  std::vector<GeoPoint> fit;
  for (int k = from; k <= to; k++)
    fit.push_back(rings[static_cast<size_t>(k)].rpt[q]);
  const int n = static_cast<int>(fit.size());
  const int order = n < 4 ? 1 : 2;
  ring_pts &end = rings[static_cast<size_t>(end_flag ? j : i)];
  GeoPoint coefs[3] = {};
  if (n < 2 || FitPolyToCoords(order, n, fit.data(), coefs) != 1) {
    end.face[q] = nullptr;
    return 0;
  }
  std::vector<Face *> cands;
  for (Face *f : end.face)
    if (gbl_ring_face_set(f) && std::find(cands.begin(), cands.end(), f) == cands.end())
      cands.push_back(f);
  float sp = end_flag ? 0.7f : -0.3f, fp = end_flag ? 1.3f : 0.3f, par = 0, t = tol;
  Map_pnt hit{};
  geo_level();
  const int ok =
      PolyIntsctSurfAtPar(GEO, order, coefs, &t, &sp, &fp, end_flag, &hit, &par,
                          static_cast<int>(cands.size()), cands.empty() ? nullptr : cands.data());
  geo_level();
  if (ok == 1 && hit.face) {
    end.rpt[q] = {hit.x, hit.y, hit.z};
    end.face[q] = hit.face;
    return 1;
  }
  end.face[q] = nullptr;
  return 0;
}

int
gbl_crkfrt_station_count(float length, float r)
{
  if (!(r > 0))
    return 0;
  // A length measured a rounding short of a whole count still takes that count.
  int segments = static_cast<int>(1.5 * double(length) / double(r) * (1 + 1e-5));
  if (segments <= 3)
    segments = 4;
  if (segments > 24)
    segments = 24;
  return segments + 1;
}

// ---- Crack faces holding several front edges ----

namespace {

// The point on the face nearest to p within tol, as an end of an edge to be drawn across the
// face (a new vertex there), with the tolerances of a vertex mapped onto the same face.
bool
face_point(Face *f, const GeoPoint &p, const Map_pnt &like, float tol, Map_pnt *m)
{
  GeoPoint q = p;
  float t = 5 * tol;
  Map_pnt got{};
  const int ok = gbl_i_clstpt_face(GEO, &t, f, &q, &got, 0);
  geo_level();
  if (ok != 1 || dist({got.x, got.y, got.z}, p) > 5 * tol)
    return false;
  *m = like;
  m->face = f;
  m->f_type = GEO;
  m->x = got.x;
  m->y = got.y;
  m->z = got.z;
  m->u = got.u;
  m->v = got.v;
  m->vt = nullptr;
  return true;
}

// An edge across face f from vertex a to the point q (a new vertex inside the face), or to
// vertex b when given; the vertex at its far end.
Vertex *
edge_to(Face *f, Vertex *a, Vertex *b, const GeoPoint &q, float tol)
{
  Map_pnt ends[2] = {};
  float t = tol;
  if (gbl_mapvt_face(GEO, f, a, &t, &ends[0]) != 1)
    return nullptr;
  geo_level();
  if (b) {
    t = tol;
    if (gbl_mapvt_face(GEO, f, b, &t, &ends[1]) != 1)
      return nullptr;
    geo_level();
  } else if (!face_point(f, q, ends[0], tol, &ends[1])) {
    return nullptr;
  }
  ends[0].face = ends[1].face = f;
  ends[0].f_type = ends[1].f_type = GEO;
  Edge *e = nullptr;
  Face *made = nullptr;
  const int ok = red_a_ge(ends, &e, &made);
  geo_level();
  if (ok != 1 || !e)
    return nullptr;
  Vertex *v0 = nullptr, *v1 = nullptr;
  ends_of(e, &v0, &v1);
  return v0 == a ? v1 : v0;
}

// The vertex at distance r from front vertex v along the side edge of face f there (the edge
// split at that point when it is longer), or null.
Vertex *
along_side(Face *f, Vertex *v, const std::vector<Edge *> &front, float r, float tol)
{
  Edge *side = nullptr;
  for (Edge *e : edges_of(f))
    if (touches(e, v) && std::find(front.begin(), front.end(), e) == front.end() &&
        sas_GetDCedge(e) != eFrntBdry)
      side = e;
  if (!side)
    return nullptr;
  const GeoPoint c0 = gbl_vertex_xyz(v);
  Vertex *w = other_end(side, v);
  const GeoPoint far = gbl_vertex_xyz(w);
  if (dist(far, c0) < r + tol)
    return w;
  const GeoPoint p = add_scaled(c0, unit(sub(far, c0)), r);
  if (Vertex *at = vertex_at(p, tol))
    return at;
  GeoPoint q = p;
  EdgPnt ep{};
  float et = tol;
  const int ok = gbl_i_clstpt_edge(GEO, &et, side, &q, &ep, 0);
  geo_level();
  if (ok != 1 || !ep.edge)
    return nullptr;
  return split_inside(ep, tol);
}

// Splits one run of consecutive front edges (their indices, a closed front's run may pass its
// first edge) that share the main-side face f: a strip behind them, one tube radius deep, cut
// off the face, and cut across at every front vertex inside the run, so that each front edge
// of the run gets a four-sided face of its own.
int
split_run(GblTube *t, Face *f, const std::vector<size_t> &run)
{
  // The run's edges, its front vertices from the first to the last and their points.
  std::vector<Edge *> edges;
  std::vector<Vertex *> verts;
  std::vector<GeoPoint> xyz;
  for (size_t k : run) {
    edges.push_back(t->edges[k]);
    verts.push_back(t->verts[k]);
    xyz.push_back(t->vxyz[k]);
  }
  verts.push_back(t->verts[run.back() + 1]);
  xyz.push_back(t->vxyz[run.back() + 1]);
  const size_t from = 0, to = edges.size();
  const float r = t->radius;
  // Points of the chain behind the front are told apart a tenth of the shortest front edge of
  // the run apart at least.
  float tol = r / 5;
  for (size_t k = from; k < to; k++)
    tol = std::min(tol, 0.1f * dist(xyz[k], xyz[k + 1]));
  const std::vector<Edge *> &front = t->edges;
  // The run's ends leave the front along the face's side edges there.
  Vertex *first = along_side(f, verts[from], front, r, tol);
  f = main_face(edges[from]);
  Vertex *last = f ? along_side(f, verts[to], front, r, tol) : nullptr;
  f = main_face(edges[from]);
  if (!first || !last || !f)
    return 0;
  // Inward across the face, square to the front: the side of the front the run's first side
  // edge leaves to.
  const GeoPoint start = gbl_vertex_xyz(verts[from]);
  const GeoPoint into = unit(sub(gbl_vertex_xyz(first), start));
  float sense = 0;
  std::vector<GeoPoint> behind;
  for (size_t k = from + 1; k < to; k++) {
    const GeoPoint p = xyz[k];
    const GeoPoint tan = unit(sub(xyz[k + 1], xyz[k - 1]));
    sgCoordSys sys{};
    GeoPoint at = p;
    if (!sgUnitTriadAtPt(f, &at, &sys)) {
      geo_level();
      return 0;
    }
    geo_level();
    const GeoPoint n = unit(sys.n3);
    GeoPoint d =
        unit({n.y * tan.z - n.z * tan.y, n.z * tan.x - n.x * tan.z, n.x * tan.y - n.y * tan.x});
    if (sense == 0) {
      const GeoPoint t0 = unit(sub(xyz[from + 1], xyz[from]));
      const GeoPoint d0 =
          unit({n.y * t0.z - n.z * t0.y, n.z * t0.x - n.x * t0.z, n.x * t0.y - n.y * t0.x});
      sense = dot(d0, into) < 0 ? -1.0f : 1.0f;
    }
    behind.push_back(add_scaled(p, d, sense * r));
  }
  // The chain behind the front, from the first side edge to the last, across the face.
  std::vector<Vertex *> q{first};
  for (const GeoPoint &p : behind) {
    Vertex *v = edge_to(f, q.back(), nullptr, p, tol);
    if (!v)
      return 0;
    q.push_back(v);
  }
  if (!edge_to(f, q.back(), last, {}, tol))
    return 0;
  q.push_back(last);
  // Across the strip at every front vertex inside the run, in order along the front: the face
  // around the next front edge holds both ends.
  for (size_t k = from + 1; k < to; k++) {
    Face *s = main_face(edges[k]);
    Edge *e = nullptr;
    if (!s || AddGeoEdgeOnCrkFace(verts[k], q[k - from], tol, &e, s) != 1 || !e)
      return 0;
  }
  return 1;
}

} // namespace

int
gbl_crkncl_SplitCrkFaces(GblTube *t)
{
  geo_level();
  const size_t n = t->edges.size();
  if (!(t->radius > 0) || n == 0 || t->verts.size() != n + 1)
    return 0;
  t->vxyz.clear();
  for (Vertex *v : t->verts)
    t->vxyz.push_back(gbl_vertex_xyz(v));
  std::vector<Face *> faces;
  for (Edge *e : t->edges) {
    faces.push_back(main_face(e));
    if (!faces.back())
      return 0;
  }
  // A closed front is taken from an edge whose face is not that of the edge before it: a run
  // may pass the first front edge. A closed front wholly on one face has no side edge to
  // start from.
  size_t start = 0;
  if (t->closed) {
    while (start < n && faces[start] == faces[(start + n - 1) % n])
      start++;
    if (start == n) {
      if (n == 1)
        return 1;
      refuse("Crack front lies on one face, cannot subdivide",
             "gbl_crkncl_SplitCrkFaces: closed front on one crack face");
      return 0;
    }
  }
  for (size_t done = 0; done < n;) {
    const size_t first = (start + done) % n;
    // Found anew: an earlier split may have cut the face the run lies on.
    Face *f = main_face(t->edges[first]);
    if (!f)
      return 0;
    std::vector<size_t> run{first};
    while (done + run.size() < n && main_face(t->edges[(first + run.size()) % n]) == f)
      run.push_back((first + run.size()) % n);
    if (run.size() > 1 && split_run(t, f, run) != 1) {
      refuse("Error splitting crack face behind the front",
             "gbl_crkncl_SplitCrkFaces: error splitting crack face");
      return 0;
    }
    done += run.size();
  }
  return 1;
}

// ---- A. Strip edges ----

int
gbl_crkncl_EdgeOnCrkFace(GblTube *t)
{
  geo_level();
  const float r = t->radius, tol = r / 5;
  t->strip.assign(t->edges.size(), nullptr);
  for (size_t i = 0; i < t->edges.size(); i++) {
    Edge *fe = t->edges[i];
    int frt = -1;
    if (!send(t->crk, "getFrontFromEdge", arg(fe), arg(&frt)))
      return 0;
    geo_level();
    lstHandle elst = nullptr;
    send(t->crk, "getFrontELST", frt, arg(&elst));
    std::vector<Edge *> front;
    for (lstPos p = elst ? lstFIRST(elst) : nullptr; p && p != lstEND(elst); p = lstNEXT(elst, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(elst, p, &d);
      front.push_back(*reinterpret_cast<Edge **>(d));
    }
    Face *f = main_face(fe);
    if (!f)
      return 0;
    int nl = 0;
    red_g_nlf(f, &nl);
    if (nl > 1) {
      refuse("Multiple loops on face, cannot subdivide",
             "gbl_crkncl_EdgeOnCrkFace: multiple loops on face");
      return 0;
    }
    Vertex *corners[4] = {};
    int nc = 0;
    if (gbl_auto_GetCornerVerts(f, corners, &nc) != 1) {
      geo_level();
      refuse("Error getting corner vertices of face",
             "gbl_crkncl_EdgeOnCrkFace: error getting corner vertices");
      return 0;
    }
    geo_level();
    std::vector<Vertex *> fc;
    for (int k = 0; k < nc && fc.size() < 2; k++) {
      bool on_front = false;
      for (Edge *e : front)
        on_front = on_front || touches(e, corners[k]);
      if (on_front)
        fc.push_back(corners[k]);
    }
    if (fc.size() < 2)
      return 0;
    int n_front = 0;
    Edge *side[2] = {nullptr, nullptr};
    for (Edge *e : edges_of(f)) {
      if (std::find(front.begin(), front.end(), e) != front.end()) {
        n_front++;
        continue;
      }
      if (sas_GetDCedge(e) == eFrntBdry)
        continue;
      for (int c = 0; c < 2; c++)
        if (touches(e, fc[static_cast<size_t>(c)]))
          side[c] = e;
    }
    if (!side[0] || !side[1]) {
      refuse("Error getting edges connected to crack front",
             "gbl_crkncl_EdgeOnCrkFace: error getting edges connected to crack front");
      return 0;
    }
    if (n_front > 1)
      return 0;
    Vertex *ends[2] = {};
    for (int c = 0; c < 2; c++) {
      const GeoPoint c0 = gbl_vertex_xyz(fc[static_cast<size_t>(c)]);
      const GeoPoint d =
          unit(sub(gbl_vertex_xyz(other_end(side[c], fc[static_cast<size_t>(c)])), c0));
      const GeoPoint p = add_scaled(c0, d, r);
      Vertex *v = vertex_at(p, tol);
      if (!v) {
        GeoPoint q = p;
        EdgPnt ep{};
        float et = tol;
        if (gbl_clstpt_edge(GEO, &et, &q, &ep, 0) == 1 && ep.edge) {
          geo_level();
          split_inside(ep, tol);
          v = vertex_at(p, tol);
        }
        geo_level();
      }
      if (!v) {
        refuse("Error adding edge to crack face",
               "gbl_crkncl_EdgeOnCrkFace: error adding edge to crack face");
        return 0;
      }
      ends[c] = v;
    }
    // The face may have been split above: the main face around the front edge again.
    f = main_face(fe);
    Edge *e = nullptr;
    if (AddGeoEdgeOnCrkFace(ends[0], ends[1], tol, &e, f) != 1 || !e)
      return 0;
    t->strip[i] = e;
  }
  return 1;
}

// ---- Grown strips ----

namespace {

// The crack face on the given side around a front edge.
Face *
side_face(Edge *e, DSentity side)
{
  for (Face *f : faces_around(e))
    if (sas_GetDSface(f) == side)
      return f;
  return nullptr;
}

// The edge of the face at front vertex v that is neither a front edge nor a front boundary:
// the side edge of a strip.
Edge *
side_edge(Face *f, Vertex *v, const std::vector<Edge *> &front)
{
  for (Edge *e : edges_of(f))
    if (touches(e, v) && std::find(front.begin(), front.end(), e) == front.end() &&
        sas_GetDCedge(e) != eFrntBdry)
      return e;
  return nullptr;
}

// One strip around front edge i: its face on the main side, the two side edges from the
// front edge's ends and the edge behind, across which lies the crack face behind the strip.
struct Strip {
  Face *face = nullptr;
  Edge *side[2] = {nullptr, nullptr};
  Edge *behind = nullptr;
};

bool
strip_of(GblTube *t, size_t i, Strip *s)
{
  Edge *fe = t->edges[i];
  Vertex *ends[2] = {t->verts[i], t->verts[i + 1]};
  s->face = main_face(fe);
  if (!s->face)
    return false;
  const std::vector<Edge *> fedges = edges_of(s->face);
  if (fedges.size() != 4)
    return false;
  for (int c = 0; c < 2; c++)
    s->side[c] = side_edge(s->face, ends[c], t->edges);
  if (!s->side[0] || !s->side[1] || s->side[0] == s->side[1])
    return false;
  for (Edge *e : fedges)
    if (e != fe && e != s->side[0] && e != s->side[1])
      s->behind = e;
  return s->behind && sas_GetDCedge(s->behind) == eSurf && sas_GetMateEdge(s->behind);
}

// A crack-face vertex between exactly two edges joined away, walking from the side edge's far
// end; the edge that now reaches from front vertex v along face f.
void
join_side(Face *f, Vertex *v, const std::vector<Edge *> &front)
{
  for (int guard = 0; guard < 64; guard++) {
    Edge *e = side_edge(f, v, front);
    Vertex *w = e ? other_end(e, v) : nullptr;
    int n = 0;
    if (w)
      red_g_nev(w, &n);
    if (!w || n != 2 || red_i_homogvert(w, nullptr, nullptr) != 1)
      return;
    const int ok = red_d_gve(w);
    geo_level();
    if (ok != 1)
      return;
  }
}

bool
has_edge(Face *f, Edge *e)
{
  const std::vector<Edge *> es = edges_of(f);
  return e && std::find(es.begin(), es.end(), e) != es.end();
}

// The shortest side edge of the main-side faces around the front (0 when one is missing).
float
shortest_side(GblTube *t)
{
  float least = -1;
  for (size_t i = 0; i < t->edges.size(); i++) {
    Face *f = main_face(t->edges[i]);
    for (Vertex *v : {t->verts[i], t->verts[i + 1]}) {
      Edge *e = f ? side_edge(f, v, t->edges) : nullptr;
      const float l = e ? segLength(e) : 0;
      least = least < 0 ? l : std::min(least, l);
    }
  }
  return least < 0 ? 0 : least;
}

// The mates of the merged faces and of the joined side edges named again, both ways.
void
relink_mates(GblTube *t)
{
  for (size_t i = 0; i < t->edges.size(); i++) {
    Face *m = side_face(t->edges[i], sMain), *o = side_face(t->edges[i], sOther);
    if (!m || !o)
      continue;
    sas_SetMateFace(m, o);
    sas_SetMateFace(o, m);
    for (Vertex *v : {t->verts[i], t->verts[i + 1]}) {
      Edge *a = side_edge(m, v, t->edges), *b = side_edge(o, v, t->edges);
      if (a && b && a != b) {
        sas_SetMateEdge(a, b);
        sas_SetMateEdge(b, a);
      }
    }
  }
}

} // namespace

int
gbl_crkncl_MergeGrownStrips(GblTube *t)
{
  geo_level();
  const float r = t->radius;
  if (!(r > 0) || t->edges.empty() || t->verts.size() != t->edges.size() + 1)
    return 0;
  for (int layer = 0; layer < 16; layer++) {
    std::vector<Strip> strips(t->edges.size());
    bool short_side = false, mergeable = true;
    for (size_t i = 0; i < t->edges.size(); i++) {
      Strip &s = strips[i];
      if (!strip_of(t, i, &s)) {
        mergeable = false;
        continue;
      }
      for (Edge *e : s.side)
        short_side = short_side || segLength(e) < r;
    }
    if (!short_side)
      return 1;
    // A front whose strips are not all four-sided faces with a crack face behind them is
    // left as it is: the strip edges are looked for on it as they are.
    if (!mergeable)
      return 1;
    // Every vertex of the edges behind ends the two side edges of one front vertex when the
    // edges behind are gone; any other vertex (a tip on the model surface) keeps the front
    // as it is.
    std::vector<Edge *> behind;
    for (const Strip &s : strips)
      behind.push_back(s.behind);
    for (const Strip &s : strips)
      for (Edge *side : s.side) {
        Vertex *a = nullptr, *b = nullptr;
        ends_of(side, &a, &b);
        Vertex *far = touches(s.behind, a) ? a : b;
        int n = 0;
        red_g_nev(far, &n);
        int gone = 0;
        for (Edge *e : behind)
          gone += touches(e, far);
        if (n - gone != 2)
          return 1;
      }
    const float before = shortest_side(t);
    // The kernel's crack operations on the main side carry every edit onto the mate side:
    // the faces are merged across each edge behind, the split side edges joined, and the
    // surfaces drawn anew over the final boundaries (the mate face takes the parameters too).
    for (size_t i = 0; i < strips.size(); i++) {
      Face *gone = nullptr;
      Face *m = main_face(t->edges[i]);
      if (!m || !has_edge(m, strips[i].behind) || red_mrg_gf_flat(strips[i].behind, &gone) != 1)
        return 0;
      geo_level();
    }
    for (size_t i = 0; i < t->edges.size(); i++)
      if (Face *f = main_face(t->edges[i]))
        for (Vertex *v : {t->verts[i], t->verts[i + 1]})
          join_side(f, v, t->edges);
    relink_mates(t);
    for (size_t i = 0; i < t->edges.size(); i++) {
      Face *m = main_face(t->edges[i]);
      const int ok = m ? red_reset_gfdesc(m, nullptr, 4, 8) : 0;
      geo_level();
      if (ok != 1)
        return 0;
    }
    // Each strip is now one face reaching farther behind the front, or the merge failed.
    if (!(shortest_side(t) > before))
      return 0;
  }
  return 1;
}

// ---- B. Stations ----

int
gbl_PtsAroundFrnt(GblTube *t)
{
  geo_level();
  const float r = t->radius;
  if (t->n == 0) {
    float L = 0;
    for (Edge *e : t->edges) {
      float l = 0;
      gbl_geo_edge_length(e, &l);
      L += l;
    }
    t->n = gbl_crkfrt_station_count(L, r);
  }
  int frt = -1;
  if (t->edges.empty() || !send(t->crk, "getFrontFromEdge", arg(t->edges[0]), arg(&frt))) {
    t->n = 0;
    return 0;
  }
  geo_level();
  send(t->crk, "setNumSubdvPts", arg(t->edges[0]), t->n - 1);
  t->st_index.assign(t->verts.size() + 1, 0);
  int n = t->n;
  float rr = r;
  GeoPoint *pts = nullptr;
  LocBasis *bases = nullptr;
  if (!send(t->crk, "fillCrackFrontPoints", frt, arg(&n), arg(t->st_index.data()), 0) ||
      !send(t->crk, "getSubVolumePts", arg(t->edges[0]), arg(&rr), arg(&pts), arg(&bases)) ||
      !pts || !bases || n < 2) {
    geo_level();
    t->n = 0;
    return 0;
  }
  geo_level();
  t->n = n;
  t->st_index.resize(t->verts.size());
  t->pts.assign(pts, pts + n);
  t->bases.assign(bases, bases + n);
  // At a tip on the model surface the end octagons lie in that surface.
  for (size_t k = 0; k < t->verts.size(); k++) {
    Vertex *v = t->verts[k];
    if (sas_GetDCvt(v) != vMixedBdry)
      continue;
    const int s = t->st_index[k];
    if (s < 0 || s >= n)
      continue;
    LocBasis &b = t->bases[static_cast<size_t>(s)];
    for (Face *f : faces_at(v)) {
      if (sas_GetDCface(f) != fNot)
        continue;
      sgCoordSys sys{};
      GeoPoint at = t->pts[static_cast<size_t>(s)];
      if (!sgUnitTriadAtPt(f, &at, &sys))
        continue;
      GeoPoint e3 = sys.n3;
      if (dot(e3, b.e3) < 0)
        e3 = {-e3.x, -e3.y, -e3.z};
      b.e3 = e3;
      GetSurfVector(&b);
    }
    geo_level();
  }
  t->rings.assign(static_cast<size_t>(n), ring_pts{});
  for (int s = 0; s < n; s++) {
    ring_pts &ring = t->rings[static_cast<size_t>(s)];
    for (int q = 0; q < 8; q++) {
      const double th = 45.0 * q * kPi / 180.0;
      const GeoPoint loc{static_cast<float>(r * std::cos(th)), static_cast<float>(r * std::sin(th)),
                         0};
      Crk_RotToGlobalBasis(&t->bases[static_cast<size_t>(s)], &t->pts[static_cast<size_t>(s)], &loc,
                           &ring.rpt[q]);
      ring.face[q] = nullptr;
      ring.vt[q] = nullptr;
    }
  }
  if (t->closed) {
    ring_pts &a = t->rings.front(), &b = t->rings.back();
    for (int q = 1; q < 8; q++) {
      const GeoPoint m{(a.rpt[q].x + b.rpt[q].x) / 2, (a.rpt[q].y + b.rpt[q].y) / 2,
                       (a.rpt[q].z + b.rpt[q].z) / 2};
      a.rpt[q] = b.rpt[q] = m;
    }
  }
  return 1;
}

// ---- C. Chop ----

namespace {

// The front edges between consecutive front vertices, found again after a split.
int
refind_front(GblTube *t)
{
  return gbl_reset_edges(static_cast<int>(t->verts.size()), t->verts.data(), t->n_edges(),
                         t->edges.data());
}

} // namespace

int
gbl_CutFrnt(GblTube *t)
{
  geo_level();
  const float tol = t->radius / 5;
  const int n = t->n;
  int k = t->chop_length;
  EdgPnt ep{};
  bool accepted = false;
  for (; k < n / 5; k++) {
    GeoPoint p = t->pts[static_cast<size_t>(k)];
    float et = tol;
    if (gbl_i_clstpt_edge(GEO, &et, t->edges.front(), &p, &ep, 0) == 1 && ep.ratio > 0.03f &&
        ep.ratio < 0.97f) {
      accepted = true;
      break;
    }
  }
  geo_level();
  if (!accepted)
    return 0;
  Vertex *old_first = t->verts.front();
  Vertex *v = split_inside(ep, tol);
  if (!v)
    v = vertex_at({ep.x, ep.y, ep.z}, tol);
  if (!v)
    return 0;
  t->verts.front() = v;
  t->vxyz.front() = gbl_vertex_xyz(v);
  (void)old_first;
  // The piece kept at the far end: with one front edge the far piece of the split.
  refind_front(t);
  GeoPoint p = t->pts[static_cast<size_t>(n - 1 - k)];
  float et = tol;
  Vertex *w = nullptr;
  if (gbl_i_clstpt_edge(GEO, &et, t->edges.back(), &p, &ep, 0) == 1) {
    geo_level();
    if (ep.ratio > 0.03f && ep.ratio < 0.97f)
      w = split_inside(ep, tol);
  }
  geo_level();
  if (!w)
    w = vertex_at(p, tol);
  if (!w)
    return 0;
  t->verts.back() = w;
  t->vxyz.back() = gbl_vertex_xyz(w);
  if (refind_front(t) != 1)
    return 0;
  t->chop_length = k;
  t->st_index.front() = k;
  t->st_index.back() = n - 1 - k;
  // Strip vertices: the end of each strip edge nearer to point 0 of its first station.
  t->strip_vt.assign(t->verts.size(), nullptr);
  for (int i = 0; i < t->n_edges(); i++) {
    const ring_pts &ring = t->ring_of_vertex(i);
    Vertex *a = nearer_end(t->strip[static_cast<size_t>(i)], ring.rpt[0]);
    t->strip_vt[static_cast<size_t>(i)] = a;
    t->rings[static_cast<size_t>(t->st_index[static_cast<size_t>(i)])].vt[0] = a;
  }
  t->strip_vt.back() = other_end(t->strip.back(), t->strip_vt[t->strip_vt.size() - 2]);
  for (int end = 0; end < 2; end++) {
    const int s = end == 0 ? k : n - 1 - k;
    Edge *strip = end == 0 ? t->strip.front() : t->strip.back();
    GeoPoint q = t->rings[static_cast<size_t>(s)].rpt[0];
    float st = tol;
    EdgPnt sp{};
    if (gbl_i_clstpt_edge(GEO, &st, strip, &q, &sp, 0) != 1) {
      st = 5 * t->radius;
      q = t->rings[static_cast<size_t>(s)].rpt[0];
      if (gbl_i_clstpt_edge(GEO, &st, strip, &q, &sp, 0) != 1) {
        geo_level();
        return 0;
      }
    }
    geo_level();
    Vertex *sv = split_inside(sp, tol);
    if (!sv)
      sv = vertex_at({sp.x, sp.y, sp.z}, tol);
    if (!sv)
      return 0;
    ring_pts &ring = t->rings[static_cast<size_t>(s)];
    ring.vt[0] = sv;
    ring.rpt[0] = gbl_vertex_xyz(sv);
    (end == 0 ? t->strip_vt.front() : t->strip_vt.back()) = sv;
    // Strip edges between consecutive strip vertices.
    std::vector<Vertex *> sv_list = t->strip_vt;
    if (gbl_reset_edges(static_cast<int>(sv_list.size()), sv_list.data(), t->n_edges(),
                        t->strip.data()) != 1 &&
        end == 1)
      return 0;
  }
  return 1;
}

// ---- D. End octagons onto the model faces ----

void
gbl_PtsAtFaces(GblTube *t)
{
  geo_level();
  const float tol = t->radius / 10;
  const size_t nv = t->verts.size();
  for (size_t i = 0; i < nv; i++) {
    ring_pts &ring = t->ring_of_vertex(static_cast<int>(i));
    const bool end = !t->closed && !t->chopped && (i == 0 || i + 1 == nv);
    for (int q = 0; q < 8; q++) {
      ring.face[q] = end ? gbl_ring_to_surface() : nullptr;
      float best = t->radius;
      Map_pnt won{};
      Face *won_face = nullptr;
      for (Face *f : faces_at(t->verts[i])) {
        if (sas_GetDCface(f) != fNot)
          continue;
        float ft = tol;
        GeoPoint p = ring.rpt[q];
        Map_pnt m{};
        if (gbl_i_clstpt_face(GEO, &ft, f, &p, &m, 0) != 1)
          continue;
        const float d = dist({m.x, m.y, m.z}, ring.rpt[q]);
        if (d < best) {
          best = d;
          won = m;
          won_face = f;
        }
      }
      geo_level();
      if (won_face) {
        ring.face[q] = won_face;
        ring.rpt[q] = {won.x, won.y, won.z};
      }
    }
  }
}

// ---- E. Parallel edges ----

int
gbl_ParallelEdges(GblTube *t)
{
  geo_level();
  const float tol = std::min(t->radius / 10, t->crk_tol > 0 ? t->crk_tol : t->radius / 10);
  t->parallel.assign(static_cast<size_t>(9 * t->n_edges()), nullptr);
  for (int d = 0; d < t->n_edges(); d++) {
    Region *solid = inside_region(main_face(t->edges[static_cast<size_t>(d)]));
    Edge *strip = t->strip[static_cast<size_t>(d)];
    Edge *mate = sas_GetMateEdge(strip);
    if (!mate)
      return 0;
    Edge *other = sas_GetDSedge(mate) == sOther ? mate : strip;
    Edge *main_side = other == mate ? strip : mate;
    t->par(d, 0) = other;
    t->strip[static_cast<size_t>(d)] = main_side;
    const int s0 = t->st_index[static_cast<size_t>(d)],
              s1 = t->st_index[static_cast<size_t>(d + 1)];
    ring_pts &first = t->rings[static_cast<size_t>(s0)], &last = t->rings[static_cast<size_t>(s1)];
    Vertex *a = nearer_end(other, first.rpt[0]);
    first.vt[0] = a;
    first.rpt[0] = gbl_vertex_xyz(a);
    Vertex *b = other_end(other, a);
    last.vt[0] = b;
    last.rpt[0] = gbl_vertex_xyz(b);
    for (int s = 1; s <= 7; s++) {
      std::vector<Map_pnt> pts;
      for (int k = s0; k <= s1; k++)
        pts.push_back(map_point(t->rings[static_cast<size_t>(k)].rpt[s], nullptr, tol));
      Map_pnt &p0 = pts.front(), &pn = pts.back();
      for (int end = 0; end < 2; end++) {
        ring_pts &ring = end == 0 ? first : last;
        Map_pnt &p = end == 0 ? p0 : pn;
        if (ring.face[s] == gbl_ring_to_surface()) {
          if (gbl_IntersectFace(t->rings, s0, s1, s, tol, end) != 1)
            return 0;
          p = map_point(ring.rpt[s], ring.face[s], tol);
          if (gbl_CloseToFace(&p, tol) != 1)
            gbl_CloseToFace(&p, 5 * tol);
        } else {
          p.face = gbl_ring_face_set(ring.face[s]) ? ring.face[s] : nullptr;
        }
        gbl_CloseToEdge(&p, tol);
      }
      Edge *e = nullptr;
      if (new_edge(solid, pts, tol, &e) != 1)
        return 0;
      t->par(d, s) = e;
      Vertex *ea = nearer_end(e, first.rpt[s]);
      first.vt[s] = ea;
      first.rpt[s] = gbl_vertex_xyz(ea);
      Vertex *eb = other_end(e, ea);
      last.vt[s] = eb;
      last.rpt[s] = gbl_vertex_xyz(eb);
    }
    t->par(d, 8) = t->strip[static_cast<size_t>(d)];
  }
  return 1;
}

// ---- H. Octagon edges ----

int
gbl_OctagonEdges(GblTube *t)
{
  geo_level();
  const float tol = std::min(t->radius / 100, t->crk_tol > 0 ? t->crk_tol : t->radius / 100);
  const int nv = static_cast<int>(t->verts.size());
  t->octagon.assign(static_cast<size_t>(8 * nv), nullptr);
  int result = 0;
  for (int q = 0; q < nv; q++) {
    ring_pts &ring = t->ring_of_vertex(q);
    const bool reuse = t->closed && q == nv - 1;
    for (int s = 1; s <= 6; s++) {
      if (reuse) {
        t->oct(q, s) = t->oct(0, s);
        continue;
      }
      Edge *e = nullptr;
      if (!gbl_ring_face_set(ring.face[s])) {
        std::vector<Map_pnt> pts = {vertex_point(ring.vt[s], tol),
                                    vertex_point(ring.vt[s + 1], tol)};
        result = new_edge(nullptr, pts, tol, &e);
      } else {
        Face *f = nullptr;
        if (common_face(ring.vt[s], ring.vt[s + 1], &f) != 1 || !f)
          return 0;
        geo_level();
        result = AddGeoEdgeOnFace(ring.vt[s], ring.vt[s + 1], tol, &e, nullptr);
      }
      if (result != 1 || !e)
        return 0;
      t->oct(q, s) = e;
    }
    Vertex *v0 = ring.vt[0];
    if (!v0) {
      GeoPoint p = ring.rpt[0];
      Vertex *found = nullptr;
      int nf = 0;
      red_chk_verts(tol, 1, &p, &found, &nf);
      v0 = nf ? found : nullptr;
    }
    if (!v0)
      return 0;
    Vertex *mate = sas_GetMateVt(v0);
    Vertex *main_v = v0, *other_v = mate;
    if (mate && sas_GetDSvt(v0) == sOther) {
      main_v = mate;
      other_v = v0;
    }
    if (!other_v)
      other_v = v0;
    ring.vt[0] = other_v;
    // Octagon edges 0 (other side to point 1) and 7 (point 7 to the main side).
    for (int which = 0; which < 2; which++) {
      const int slot = which == 0 ? 0 : 7;
      if (reuse) {
        t->oct(q, slot) = t->oct(0, slot);
        continue;
      }
      Vertex *pv = ring.vt[which == 0 ? 1 : 7];
      Vertex *first_try = which == 0 ? other_v : main_v,
             *second_try = which == 0 ? main_v : other_v;
      Edge *e = nullptr;
      const int fq = which == 0 ? 1 : 7;
      if (!gbl_ring_face_set(ring.face[fq])) {
        int nr = 0;
        red_g_nrv_new(pv, &nr);
        Region *reg = nullptr;
        if (nr == 1)
          red_g_rv_new(pv, FIRST, &reg);
        geo_level();
        if (reg) {
          Map_pnt pts[2] = {vertex_point(first_try, tol), vertex_point(pv, tol)};
          int found[2] = {1, 1};
          Vertex *a = first_try, *b = pv;
          result = red_a_nm_ge(GEO, reg, found, 2, pts, &a, &b, &e);
          geo_level();
        } else {
          result = 0;
        }
      } else {
        Face *f = nullptr;
        result = 0;
        if (common_face(first_try, pv, &f) == 1 && f) {
          geo_level();
          result = AddGeoEdgeOnFace(first_try, pv, tol, &e, nullptr);
        } else if (geo_level(), common_face(second_try, pv, &f) == 1 && f) {
          geo_level();
          result = AddGeoEdgeOnFace(second_try, pv, tol, &e, nullptr);
        }
        geo_level();
      }
      if (result != 1 || !e) {
        TdgVertex two[2] = {{ring.rpt[0].x, ring.rpt[0].y, ring.rpt[0].z},
                            {ring.rpt[fq].x, ring.rpt[fq].y, ring.rpt[fq].z}};
        gsw_hilite_pts(2, two);
        return 0;
      }
      t->oct(q, slot) = e;
    }
  }
  return result;
}

// ---- J. Shell relinking ----

int
gbl_crkncl_relink_shells(Region *tube, Shell *tube_shell, Region *crack_region)
{
  if (!tube || !crack_region)
    return 0;
  redPushModel();
  geo_level();
  Shell *moved = nullptr;
  int ns = 0;
  red_g_nsr(tube, &ns);
  Shell *s = nullptr;
  red_g_sr(tube, FIRST, &s);
  for (int k = 0; k < ns && s; k++) {
    if (s != tube_shell) {
      moved = s;
      break;
    }
    red_g_sr(tube, NEXT, &s);
  }
  if (!moved || moved->downptr != FACEUSE || !moved->dwn.sfu_ptr) {
    redPopModel();
    return 0;
  }
  Faceuse *gfu = moved->dwn.sfu_ptr;
  Face *gface = gfu->fuf_ptr;
  const Orient orient = gfu->orientation;
  red_smove(moved, crack_region);
  static const M_sub_type levels[4] = {SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};
  static char *(*const face_down[4])(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg) = {
      sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  static char *(*const region_down[4])(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg) = {
      sas_geo_region, sas_sdm_region, sas_srg_region, sas_sdv_region};
  static const Sas_message down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  Face *f = gface;
  Region *rt = tube, *rc = crack_region;
  for (int lv = 0; lv < 4; lv++) {
    if (!f || !f->a_ptr || !rt || !rt->a_ptr || !rc || !rc->a_ptr)
      break;
    f = reinterpret_cast<Face *>(face_down[lv](down[lv], arg(f->a_ptr), 0, 0, 0));
    rt = reinterpret_cast<Region *>(region_down[lv](down[lv], arg(rt->a_ptr), 0, 0, 0));
    rc = reinterpret_cast<Region *>(region_down[lv](down[lv], arg(rc->a_ptr), 0, 0, 0));
    red_setmodel(levels[lv]);
    if (!f || !f->ffu_ptr || !rt || !rc)
      break;
    Faceuse *fu = f->ffu_ptr->orientation == orient ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
    if (fu && fu->fus_ptr && fu->fus_ptr->sr_ptr == rt)
      red_smove(fu->fus_ptr, rc);
  }
  redPopModel();
  return 1;
}

// ---- K. Spokes ----

namespace {

int
spoke_face(GblTube *t, int disc, int s, int v)
{
  const int base = 9 * disc;
  return face_from_edges(t->tube_region,
                         {{t->spoke[base + s], t->oct(v, s), t->spoke[base + s + 1]}},
                         &t->spoke_face[8 * disc + s]);
}

// A disc of spokes inside the tube at front vertex v.
int
inner_disc(GblTube *t, int disc, int v, float tol)
{
  ring_pts &ring = t->ring_of_vertex(v);
  Vertex *fv = t->verts[static_cast<size_t>(v)];
  const int base = 9 * disc;
  for (int s = 1; s <= 7; s++) {
    std::vector<Map_pnt> pts = {vertex_point(fv, tol), vertex_point(ring.vt[s], tol)};
    Edge *e = nullptr;
    if (new_edge(t->tube_region, pts, tol, &e) != 1)
      return 0;
    t->spoke[base + s] = e;
  }
  Edge *e0 = nullptr;
  if (AddGeoEdgeOnFace(fv, ring.vt[0], tol, &e0, nullptr) != 1 || !e0)
    return 0;
  Edge *m0 = sas_GetMateEdge(e0);
  if (sas_GetDSedge(e0) == sOther || !m0) {
    t->spoke[base] = e0;
    t->spoke[base + 8] = m0;
  } else {
    t->spoke[base] = m0;
    t->spoke[base + 8] = e0;
  }
  if (!t->spoke[base + 8]) {
    Vertex *mv = sas_GetMateVt(ring.vt[0]);
    Edge *e8 = nullptr;
    if (!mv || AddGeoEdgeOnFace(fv, mv, tol, &e8, nullptr) != 1 || !e8)
      return 0;
    t->spoke[base + 8] = e8;
  }
  for (int s = 0; s < 8; s++)
    if (spoke_face(t, disc, s, v) != 1)
      return 0;
  return 1;
}

// A disc of spokes cut into the model surface at front vertex v.
int
surface_disc(GblTube *t, int disc, int v, float tol)
{
  ring_pts &ring = t->ring_of_vertex(v);
  Vertex *fv = t->verts[static_cast<size_t>(v)];
  const int base = 9 * disc;
  for (int s = 1; s <= 7; s++) {
    Edge *e = nullptr;
    Face *cut = nullptr;
    if (AddGeoEdgeOnFace(fv, ring.vt[s], tol, &e, &cut) != 1 || !e)
      return 0;
    t->spoke[base + s] = e;
  }
  Vertex *mv = sas_GetMateVt(ring.vt[0]);
  Face *f0 = gbl_ring_face_set(ring.face[0]) ? ring.face[0] : nullptr;
  for (int k = 0; k < 2; k++) {
    Vertex *w = k == 0 ? ring.vt[0] : mv;
    Edge *e = nullptr;
    for (Face *f : faces_at(fv)) {
      if (f0 && f != f0 && sas_GetDCface(f) != fNot)
        continue;
      if (edges_between_on(f, fv, w, &e) >= 1)
        break;
      e = nullptr;
    }
    if (!e)
      return 0;
    t->spoke[base + (k == 0 ? 0 : 8)] = e;
  }
  return 1;
}

} // namespace

int
gbl_SpokeEdges(GblTube *t)
{
  geo_level();
  const float tol = t->radius / 10;
  const int nv = static_cast<int>(t->verts.size());
  if (t->closed || t->chopped) {
    if (inner_disc(t, 0, 0, tol) != 1)
      return 0;
    return inner_disc(t, 1, t->closed ? nv / 2 : nv - 1, tol);
  }
  if (surface_disc(t, 0, 0, tol) != 1 || surface_disc(t, 1, nv - 1, tol) != 1)
    return 0;
  return 1;
}

// ---- L. Spoke faces from spoke edges ----

void
gbl_SpokeFaces(GblTube *t)
{
  geo_level();
  auto common = [](Edge *a, Edge *b, Face **out) {
    if (!a || !b)
      return;
    const std::vector<Face *> fa = faces_around(a), fb = faces_around(b);
    for (Face *f : fa)
      if (std::find(fb.begin(), fb.end(), f) != fb.end()) {
        *out = f;
        return;
      }
  };
  for (int i = 0; i <= 7; i++)
    common(t->spoke[i], t->spoke[i + 1], &t->spoke_face[i]);
  for (int i = 9; i <= 16; i++)
    common(t->spoke[i], t->spoke[i + 1], &t->spoke_face[i - 1]);
}
