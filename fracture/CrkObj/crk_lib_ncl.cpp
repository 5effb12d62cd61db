// Insertion of the current flaw into the solid model: the interior control edges run through
// the solid from surface to surface (cut at every material interface), the surface control
// edges traced across the model faces, edges on the interfaces the flaw spans, crack faces from
// all of them, and a new three-dimensional crack on those faces. Everything is done on the
// geometry level. An insertion that fails takes back every vertex, edge and face it made and
// leaves no crack behind.

#include "CrkObj/crk_fit.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_ncl_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geoadd.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_delmanif.h"
#include "Red/red_inq.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using crksup::each_surface;
using crksup::geo_model;

// Lower bound of the insertion tolerance. A tolerance that sits on this floor is also used for the
// region checks as it is, without the usual reduction to a tenth.
constexpr float kTolFloor = 1e-5f;

// The step at which insert() is made to fail on request. The value outlives an insertion: it stays
// in force until crk_ncl_fail_at is called again.
struct NclState {
  CrkNclStep fail_at = CRK_NCL_NO_STEP;
};
NclState ncl_st;

// Only the address of this byte matters. Cast to a Face pointer it marks a run end that counts as
// an end but lies on no face, so it must be compared and not followed.
char surface_end_tag;

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

GeoPoint
xyz(const Map_pnt &m)
{
  return GeoPoint{m.x, m.y, m.z};
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Region *
outer_region()
{
  Model *m = geo_model();
  return m ? m->mr_ptr : nullptr;
}

// The successor is read before f runs, so f may unlink the entity it is given. The walk ends on
// returning to first or on a null link; the limit of 2^24 steps ends it on a ring that does not
// lead back to first.
template <class T, class F>
void
each_in_ring(T *first, T *T::*next, F f)
{
  T *d = first;
  for (long k = 0; d && k < (1L << 24); k++) {
    T *n = d->*next;
    f(d);
    d = n;
    if (d == first)
      return;
  }
}

// Null for a face without attributes. Two faces lie on one surface when this returns the same
// pointer for both, which is how crosses_face compares them.
Fgeomdesc_attr *
surf_desc(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  return reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, arg(f->a_ptr), 0, 0, 0));
}

void
release(void *p)
{
  if (p)
    utl_free(p);
}

bool
is_marker(const Face *f)
{
  return f == crk_ncl_surface_end();
}

bool
has_face(const Reg_pnt &p)
{
  return p.pt.face != nullptr;
}

// Moves a run point to the hit but leaves its region alone, so a caller that cuts a run at an
// interface has to set the regions itself.
void
take_hit(Reg_pnt *p, const Map_pnt &hit)
{
  p->pt = hit;
  p->pt.vt = nullptr;
}

// A hit of the line with a face descriptor of the geometry level, mapped onto its face.
struct LineHit {
  Map_pnt pt;
  // Position along the line: 0 at the first point given to GeoGenLine and 1 at the second, so
  // values slightly outside that range lie just beyond the segment.
  float t;
};

// Every hit of the line with a face of the geometry level at a parameter accepted by keep,
// near-duplicates (within 0.001 of a kept parameter) dropped.
template <class Keep>
std::vector<LineHit>
line_hits(const GeoLine &line, float tol, Keep keep)
{
  std::vector<LineHit> hits;
  each_surface([&](Fgeomdesc_attr *d) {
    if (d->level != 0 || d->geo_type == FREE_GEOT || !d->geo_func || !d->geo_func->hit_func)
      return;
    Map_pnt m{};
    float t = 0;
    // A surface gives at most one hit here, and keep() sees the parameter before the costlier
    // search for a face on that surface.
    if (d->geo_func->hit_func(d, &line, &t, &m) != 1 || !keep(t))
      return;
    // The tolerance in the surface's own u and v is the model tolerance times these ratios; a
    // surface without a maptol function uses the model tolerance unchanged.
    float ratio[2] = {1, 1};
    if (d->geo_func->maptol_func)
      d->geo_func->maptol_func(d, ratio);
    m.f_type = GEO;
    m.c_tol = tol;
    m.mu_tol = ratio[0] * tol;
    m.mv_tol = ratio[1] * tol;
    m.vt = nullptr;
    Face *f = nullptr;
    if (!gbl_chk_mapface(GEO, &m, d, &f) || !f)
      return;
    m.face = f;
    // Two surfaces that meet where the line passes can both report the crossing. With hits at
    // 0.5000 and 0.5004 the first found is kept, so one crossing is not counted as two interfaces.
    for (const LineHit &h : hits)
      if (std::fabs(h.t - t) < 0.001f)
        return;
    hits.push_back(LineHit{m, t});
  });
  return hits;
}

// The first hit (in the order found) of the segment with a model face whose parameter lies in
// [lo, hi]; false when there is none.
bool
segment_hit(const GeoPoint &a, const GeoPoint &b, float tol, float lo, float hi, Map_pnt *out)
{
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  int n = 0;
  Map_pnt *pts = nullptr;
  Fgeomdesc_attr **desc = nullptr;
  float *par = nullptr;
  // LineIntsctSurf takes the tolerance and the start point by address, so it gets copies and the
  // caller's values stay as they are.
  float t = tol;
  GeoPoint start = a;
  const int any = LineIntsctSurf(GEO, &t, &start, &line, &n, &pts, &desc, &par, 0, nullptr);
  bool found = false;
  for (int i = 0; any && i < n && !found; i++)
    if (pts[i].face && par[i] >= lo && par[i] <= hi) {
      *out = pts[i];
      out->vt = nullptr;
      found = true;
    }
  // The three arrays are released whether or not the intersection succeeded; release() skips those
  // that are still null.
  release(pts);
  release(desc);
  release(par);
  return found;
}

// Every hit of the segment with parameter in [0, 1], in the order found.
std::vector<Map_pnt>
segment_hits(const GeoPoint &a, const GeoPoint &b, float tol)
{
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  int n = 0;
  Map_pnt *pts = nullptr;
  Fgeomdesc_attr **desc = nullptr;
  float *par = nullptr;
  float t = tol;
  GeoPoint start = a;
  std::vector<Map_pnt> out;
  if (LineIntsctSurf(GEO, &t, &start, &line, &n, &pts, &desc, &par, 0, nullptr))
    for (int i = 0; i < n; i++)
      if (pts[i].face && par[i] >= 0 && par[i] <= 1) {
        out.push_back(pts[i]);
        out.back().vt = nullptr;
      }
  release(pts);
  release(desc);
  release(par);
  return out;
}

// ---- Front runs by edge type ----

// The end of a spline run moved onto the surface: the segment from the end point to its
// neighbour, else the first leg of the spline net with a small margin. 0 when neither hits.
bool
spline_end(Reg_pnt *end,
           const Reg_pnt &next,
           const GeoPoint &net0,
           const GeoPoint &net1,
           float tol,
           float mdist)
{
  // The marker goes in first, so when both searches miss, the end still counts as a run end, one
  // that lies inside the solid.
  end->pt.face = crk_ncl_surface_end();
  Map_pnt hit{};
  if (!segment_hit(xyz(end->pt), xyz(next.pt), tol, 0, 1, &hit)) {
    const float d = dist(net0, net1);
    // The margin is a tenth of mdist turned into a parameter of the net leg, at most 1. With mdist
    // 2 and a leg of length 0.5 it is 0.1 * 2 / 0.5 = 0.4, so hits from -0.4 to 1.4 are accepted.
    // A leg of zero length gets a margin of 1 and avoids the division.
    const float e = d > 0 ? std::min(1.0f, 0.1f * mdist / d) : 1.0f;
    if (!segment_hit(net0, net1, tol, -e, 1 + e, &hit))
      return false;
  }
  take_hit(end, hit);
  return true;
}

// Moves the ends of a spline run onto the surface and cuts the run where its region changes. When
// niflag is 1 (a single interior edge), an end that meets no surface sets retry and returns 0, and
// the caller then tries a cubic; otherwise that end keeps its marker and the run goes on.
int
spline_front(int n, Reg_pnt *run, float tol, int niflag, float mdist, Region *outer, bool *retry)
{
  std::vector<float> in(static_cast<size_t>(3 * n));
  for (int i = 0; i < n; i++) {
    in[3 * i] = run[i].pt.x;
    in[3 * i + 1] = run[i].pt.y;
    in[3 * i + 2] = run[i].pt.z;
  }
  int np = n - 1;
  std::vector<float> knots(static_cast<size_t>(n + 5));
  // The net has two points more than the run, so its last leg joins net points n and n + 1; the
  // far end below uses that leg, in the order from the end inwards.
  std::vector<float> net(static_cast<size_t>(3 * (n + 2)));
  spl_get_crv_net(&np, reinterpret_cast<float(*)[3]>(in.data()), knots.data(),
                  reinterpret_cast<float(*)[3]>(net.data()));
  auto net_pt = [&](int i) { return GeoPoint{net[3 * i], net[3 * i + 1], net[3 * i + 2]}; };

  // A first point outside the solid whose neighbour is inside takes the neighbour's region, so
  // that the end is moved to the surface and the piece that starts there belongs to the solid.
  if (run[0].reg == outer && run[1].reg != outer)
    run[0].reg = run[1].reg;
  if (run[0].reg != outer && !spline_end(&run[0], run[1], net_pt(0), net_pt(1), tol, mdist)) {
    if (niflag == 1) {
      *retry = true;
      return 0;
    }
  }

  if (n > 2) {
    int start = 0;
    for (int k = 1; k < n; k++) {
      if (run[k].reg == run[k - 1].reg)
        continue;
      // A change of region is cut only when the stretch before it has at least two points. Both
      // points at the change take the same hit: one closes the old stretch and the other opens the
      // new one, which gives the pairs of face points that crk_lib_AddInternEdge reads. With
      // several hits the last one stays.
      if (k - start > 1)
        for (const Map_pnt &h : segment_hits(xyz(run[k - 1].pt), xyz(run[k].pt), tol)) {
          take_hit(&run[k - 1], h);
          take_hit(&run[k], h);
        }
      start = k;
    }
  }

  if (run[n - 1].reg == outer && run[n - 2].reg != outer)
    run[n - 1].reg = run[n - 2].reg;
  // Unlike the first end, the last one is left alone when it already has a face, for example from
  // the region check or from a cut at the final pair of points.
  if (run[n - 1].reg != outer && !run[n - 1].pt.face &&
      !spline_end(&run[n - 1], run[n - 2], net_pt(n + 1), net_pt(n), tol, mdist)) {
    if (niflag == 1) {
      *retry = true;
      return 0;
    }
  }
  return 1;
}

// Needs a run laid out as insert() makes it: the two ends, and between them two slots for each
// interface. The crossings are put into the slots in order along the line, and 0 is returned when
// there are too few crossings or slots.
int
straight_front(int n, Reg_pnt *run, int n_reg, float tol)
{
  // Both ends already lie on real faces of one region, so there is nothing to search for and the
  // run is kept as it came.
  if (run[0].reg == run[n - 1].reg && has_face(run[0]) && has_face(run[n - 1]) &&
      !is_marker(run[0].pt.face) && !is_marker(run[n - 1].pt.face))
    return 1;
  run[0].pt.face = crk_ncl_surface_end();
  run[n - 1].pt.face = crk_ncl_surface_end();
  GeoPoint a = xyz(run[0].pt), b = xyz(run[n - 1].pt);
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  std::vector<LineHit> kept;
  for (const LineHit &h : line_hits(line, tol, [](float t) { return t >= -0.01f && t <= 1.01f; })) {
    // Hits within one percent of an end, on either side of it, move that end onto the surface; the
    // others are candidates for the interfaces.
    if (h.t <= 0.01f)
      take_hit(&run[0], h.pt);
    else if (h.t >= 0.99f)
      take_hit(&run[n - 1], h.pt);
    else
      kept.push_back(h);
  }
  std::vector<bool> used(kept.size(), false);
  Region *cur = run[0].reg;
  for (int b = 0; b < n_reg - 1; b++) {
    int best = -1;
    for (size_t i = 0; i < kept.size(); i++)
      if (!used[i] && (best < 0 || kept[i].t < kept[static_cast<size_t>(best)].t))
        best = static_cast<int>(i);
    // For three regions and six points, crossing 0 fills slots 1 and 2 and crossing 1 fills slots
    // 3 and 4, with the ends in 0 and 5.
    const int slot = 1 + 2 * b;
    // Every crossing needs its two slots before the last point; a run short of crossings (or of
    // slots) cannot be cut at its interfaces.
    if (best < 0 || slot + 1 > n - 2)
      return 0;
    used[static_cast<size_t>(best)] = true;
    const Map_pnt &hit = kept[static_cast<size_t>(best)].pt;
    Region *r0 = nullptr, *r1 = nullptr;
    red_g_rf(hit.face, &r0, &r1);
    take_hit(&run[slot], hit);
    take_hit(&run[slot + 1], hit);
    // The first slot of the pair stays in the region being left and the second takes the region
    // across the face. Leaving A through a face between B and A gives A, then B, and B is the
    // current region for the next crossing.
    run[slot].reg = cur == r0 ? r0 : r1;
    run[slot + 1].reg = cur == r0 ? r1 : r0;
    cur = run[slot + 1].reg;
  }
  return 1;
}

// Fits one polynomial of the given order through the whole run and looks for the surface along
// that curve. A failed fit returns 0, but a missed end is no failure: it keeps the marker and ends
// inside the solid.
int
poly_front(int order, int n, Reg_pnt *run, float tol)
{
  std::vector<GeoPoint> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    pts[static_cast<size_t>(i)] = xyz(run[i].pt);
  // Five coefficients are enough for order 4, the highest that crk_lib_IntersectFront passes.
  GeoPoint coefs[5] = {};
  if (!FitPolyToCoords(order, n, pts.data(), coefs))
    return 0;
  auto search = [&](float sp, float fp, int end_flag, Map_pnt *hit, float *par) {
    float t = tol;
    return PolyIntsctSurfAtPar(GEO, order, coefs, &t, &sp, &fp, end_flag, hit, par, 0, nullptr) ==
               1 &&
           hit->face;
  };
  Map_pnt hit{};
  float par = 0;
  run[0].pt.face = crk_ncl_surface_end();
  // The search covers the parameters around the start, and a hit is taken only if it stays between
  // -0.2 and 0.25, so that the end cannot jump to a distant part of the surface.
  if (search(-0.1f, 0.1f, 0, &hit, &par) && par > -0.2f && par < 0.25f)
    take_hit(&run[0], hit);

  int start = 0;
  const float last = static_cast<float>(n - 1);
  for (int k = 1; k < n - 2; k++) {
    if (run[k].reg == run[k - 1].reg)
      continue;
    if (k - start > 1) {
      // The points are spread over the parameters 0 to 1, and the search reaches one step beyond
      // the two points of the change on each side. With 11 points and a change at k = 5 it runs
      // from 0.3 to 0.6, around the points at 0.4 and 0.5.
      const float sp = k >= n - 2 ? 0.9f : (k - 2) / last;
      const float fp = k >= n - 2 ? 1.1f : (k + 1) / last;
      if (search(sp, fp, 1, &hit, &par)) {
        Region *keep = run[k - 1].reg;
        take_hit(&run[k - 1], hit);
        take_hit(&run[k], hit);
        run[k - 1].reg = keep;
      }
    }
    start = k;
  }

  run[n - 1].pt.face = crk_ncl_surface_end();
  if (search(0.9f, 1.1f, 1, &hit, &par) && par > 0.75f && par < 1.2f)
    take_hit(&run[n - 1], hit);
  return 1;
}

// Accepts just two points in one region. The first end keeps the marker, while the second moves to
// the hit nearest to it, which may lie short of the segment's end or beyond it.
int
mouth_front(int n, Reg_pnt *run, int n_reg, float tol)
{
  if (n_reg != 1 || n != 2)
    return 0;
  if (run[0].reg == run[1].reg && has_face(run[0]) && has_face(run[1]) &&
      !is_marker(run[0].pt.face) && !is_marker(run[1].pt.face))
    return 1;
  run[0].pt.face = crk_ncl_surface_end();
  run[1].pt.face = crk_ncl_surface_end();
  GeoPoint a = xyz(run[0].pt), b = xyz(run[1].pt);
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  const LineHit *best = nullptr;
  const std::vector<LineHit> hits = line_hits(line, tol, [](float t) { return t > 0; });
  // Accepts parameters between 0 and 2 and takes the one nearest to 1: of hits at 0.3, 0.9 and 1.4
  // the one at 0.9 wins. Without any hit the second end keeps its marker.
  for (const LineHit &h : hits)
    if (std::fabs(h.t - 1) < 1.0f && (!best || std::fabs(h.t - 1) < std::fabs(best->t - 1)))
      best = &h;
  if (best)
    take_hit(&run[1], best->pt);
  run[1].reg = run[0].reg;
  return 1;
}

// The region check of a polyline puts the two ends of a two-point run into one region even
// when the segment between them crosses interfaces: the ends take the regions they lie in and
// the count becomes one more than the interfaces the segment crosses.
void
straight_regions(std::vector<Reg_pnt> &run, float tol, Region *outer, int *n_reg)
{
  const size_t last = run.size() - 1;
  GeoPoint a = xyz(run[0].pt), b = xyz(run[last].pt);
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  int crossings = 0;
  for (const LineHit &h : line_hits(line, tol, [](float t) { return t > 0.01f && t < 0.99f; })) {
    Region *r0 = nullptr, *r1 = nullptr;
    red_g_rf(h.pt.face, &r0, &r1);
    // A crossing counts when the face separates two different regions of the solid; a face towards
    // the outside is no interface. Two such crossings raise the region count to at least 3, for
    // which insert() then provides six slots.
    crossings += r0 && r1 && r0 != r1 && r0 != outer && r1 != outer;
  }
  if (crossings == 0)
    return;
  for (size_t i : {size_t(0), last}) {
    GeoPoint p = xyz(run[i].pt);
    Region *r = nullptr;
    if (gbl_chk_region(GEO, &p, &r) && r && r != outer)
      run[i].reg = r;
  }
  *n_reg = std::max(*n_reg, crossings + 1);
}

// ---- Geometry-level record ----

bool
holds(const std::vector<Vertex *> &v, Vertex *x)
{
  return std::find(v.begin(), v.end(), x) != v.end();
}

template <class T>
bool
in(const std::vector<T *> &v, T *x)
{
  return std::find(v.begin(), v.end(), x) != v.end();
}

// The entities of a ring that the record does not hold, in ring order.
template <class T>
std::vector<T *>
not_in(T *first, T *T::*next, const std::vector<T *> &old)
{
  // Entities are told apart by address, so this works while the recorded entities still exist in
  // the model.
  std::vector<T *> out;
  each_in_ring(first, next, [&](T *x) {
    if (!in(old, x))
      out.push_back(x);
  });
  return out;
}

Geo_type
edge_geo_type(Edge *e)
{
  if (!e || !e->a_ptr)
    return FREE_GEOT;
  return static_cast<Geo_type>(
      reinterpret_cast<intptr_t>(sas_edge(GET_E_GEOTYPE, arg(e->a_ptr), 0, 0, 0)));
}

bool
is_wire(Edge *e)
{
  // A wire edge hangs directly from a shell instead of from the loop of a face; crk_ncl_restore
  // removes it with a different call from that for an edge lying in a face.
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  return eu && eu->upptr == SHELL;
}

// An edge that crosses a face (both its faces on one surface) or bounds only faces made since.
bool
crosses_face(Edge *e)
{
  // Tells whether crk_ncl_restore may remove the edge by joining the faces beside it. An edge
  // traced across a flat face has the same surface on both sides and gives true; one where two
  // different surfaces meet gives false, as does an edge without faces.
  int nf = 0;
  red_g_nfe(e, &nf);
  if (nf <= 0)
    return false;
  std::vector<Face *> fl(static_cast<size_t>(nf), nullptr);
  red_g_f_on_e(e, fl.data(), nf);
  Fgeomdesc_attr *d = nullptr;
  for (Face *f : fl) {
    if (!f)
      continue;
    if (d && surf_desc(f) != d)
      return false;
    d = surf_desc(f);
  }
  return d != nullptr;
}

// ---- Work arrays of one insertion ----

struct Work {
  // Holds the run of the interior edge being worked on and is refilled for each. The pointer
  // arrays below are passed by address to functions that may replace them, which is why they are
  // plain utl blocks and not vectors.
  std::vector<Reg_pnt> run;
  Edge **surf = nullptr;
  Edge **iface = nullptr;
  Region **regs = nullptr;
  Face **faces = nullptr;
  Edge **added = nullptr;
  // Not released by the destructor: after a success the crack stays in the model, and after a
  // failure crk_lib_Nucleate frees it while this object is still alive.
  OdcObject crk = 0;

  ~Work()
  {
    release(surf);
    release(iface);
    release(regs);
    release(faces);
    release(added);
  }
};

// Must run before crk_ncl_restore deletes the entities; otherwise the flaw would keep pointers to
// vertices and edges that are gone.
void
forget_model_entities(CrkLibFlaw &fl)
{
  for (int i = 0; i < fl.nctrl_pts; i++)
    fl.ctrl_pts[i].vt = nullptr;
  for (int i = 0; i < fl.nlib_edges; i++) {
    EdgeLib &el = fl.edge_lib[i];
    release(el.edges);
    el.edges = nullptr;
    el.num_edges = 0;
  }
}

// Copies the list, so the flaw owns its own array and the caller may release or reuse the one
// passed in. A count of zero or less leaves the control edge without model edges.
void
set_edges(EdgeLib *el, Edge **edges, int n)
{
  release(el->edges);
  el->edges = nullptr;
  el->num_edges = 0;
  if (n <= 0)
    return;
  el->edges = static_cast<Edge **>(utl_calloc(n, sizeof(Edge *)));
  std::memcpy(el->edges, edges, sizeof(Edge *) * static_cast<size_t>(n));
  el->num_edges = n;
}

// Steps 4 to 12 of an insertion; 0 at the first failure.
int
insert(CrkLibFlaw &fl, Work &w)
{
  Region *outer = outer_region();
  if (!outer)
    return 0;
  // The steps below index the control points and write the first and last point of each edge
  // without further checks, so a bad index or an edge with fewer than two points has to stop the
  // insertion here, before anything is made.
  for (int i = 0; i < fl.nlib_edges; i++) {
    const EdgeLib &el = fl.edge_lib[i];
    if (el.end_pts[0] < 0 || el.end_pts[0] >= fl.nctrl_pts || el.end_pts[1] < 0 ||
        el.end_pts[1] >= fl.nctrl_pts || el.num_pts < 2 || !el.pts)
      return 0;
  }

  // Tolerances.
  std::vector<GeoPoint> cpts(static_cast<size_t>(fl.nctrl_pts));
  for (int i = 0; i < fl.nctrl_pts; i++)
    cpts[static_cast<size_t>(i)] = fl.ctrl_pts[i].coord;
  float box[6];
  crk_lib_BoundBox(fl.nctrl_pts, cpts.data(), box);
  float center[3] = {}, half = 0;
  gbl_chk_modelsize(center, &half);
  const float mdist = crk_ncl_min_distance(fl.nctrl_pts, cpts.data(), half);
  float tol = crk_ncl_tolerance(mdist, half);
  float rtol = crk_ncl_region_tolerance(tol);

  // This count goes to crk_lib_IntersectFront as niflag; a value of 1 permits the cubic retry of a
  // spline front.
  int n_interior = 0;
  for (int i = 0; i < fl.nlib_edges; i++)
    n_interior += fl.edge_lib[i].location == 0;

  // Interior control edges.
  bool multi = false;
  for (int i = 0; i < fl.nlib_edges; i++) {
    EdgeLib &el = fl.edge_lib[i];
    if (el.location != 0)
      continue;
    const int n = el.num_pts;
    std::vector<Reg_pnt> &run = w.run;
    run.assign(static_cast<size_t>(n), Reg_pnt{});
    int n_reg = 0;
    int ok = gbl_chk_PtsInSameReg(GEO, n, el.pts, &rtol, run.data(), &n_reg, 0);
    int s = 0, e = n - 1;
    // Drops surplus outside points at both ends, so the run begins and ends next to the solid. It
    // may leave a single point, which the test for m >= 2 below turns into a failure.
    crk_ncl_trim_run(n, run.data(), outer, &s, &e);
    int m = e - s + 1;
    if (s > 0)
      std::memmove(run.data(), run.data() + s, sizeof(Reg_pnt) * static_cast<size_t>(m));
    run.resize(static_cast<size_t>(m));
    if (ok && el.edge_type == 1 && m == 2)
      straight_regions(run, tol, outer, &n_reg);
    if (n_reg > 1)
      multi = true;
    if (ok && el.edge_type == 1 && n_reg > 1 && m >= 2) {
      const int n_out = (run[0].reg == outer) + (run[m - 1].reg == outer);
      if (m == 2 && n_out == 1) {
        if (run[0].reg == outer)
          run[0].reg = run[1].reg;
        else
          run[1].reg = run[0].reg;
      } else {
        // The run's end point goes to the last slot; the slots between take the crossings.
        const Reg_pnt last = run[static_cast<size_t>(m - 1)];
        // Two slots per region: for two regions the run becomes start, crossing, crossing, end. A
        // longer run shrinks, for example from six points to four, so the last point had to be
        // saved before the resize.
        m = 2 * n_reg;
        run.resize(static_cast<size_t>(m), run[0]);
        run[static_cast<size_t>(m - 1)] = last;
      }
    }
    int n_edges = 0;
    std::vector<Edge *> made;
    Map_pnt p0{}, p1{};
    if (ok && m >= 2)
      ok = crk_lib_IntersectFront(el.edge_type, m, run.data(), n_reg, &tol, n_interior, mdist);
    else
      ok = 0;
    if (ok)
      ok = crk_lib_NumInternEdge(m, run.data(), &n_edges);
    if (ok) {
      made.assign(static_cast<size_t>(std::max(n_edges, 1)), nullptr);
      ok = crk_lib_AddInternEdge(m, run.data(), &tol, &n_edges, made.data(), &p0, &p1);
    }
    // Zero edges is a failure too, because crk_lib_AddInternEdge can succeed while skipping every
    // piece that lies outside the solid.
    if (!ok || n_edges <= 0) {
      utl_echo_printf("crk_lib_Nucleate: Interior crack edge not added.\n");
      return 0;
    }
    set_edges(&el, made.data(), n_edges);
    // The ends may have moved onto the surface. Storing them in the shared control points makes
    // the surface edges, which come later, start exactly where the interior edges end.
    fl.ctrl_pts[el.end_pts[0]].coord = xyz(p0);
    fl.ctrl_pts[el.end_pts[1]].coord = xyz(p1);
  }

  // Vertices of the control points inside the solid.
  for (int i = 0; i < fl.nctrl_pts; i++) {
    // Runs after the interior edges have settled the coordinates. A point outside the solid gets
    // no vertex, and one whose vertex cannot be added is passed over without failing the
    // insertion; otherwise the coordinates are read back from the vertex.
    CtrlPtLib &cp = fl.ctrl_pts[i];
    GeoPoint p = cp.coord;
    Region *r = nullptr;
    gbl_chk_region(GEO, &p, &r);
    if (!r || r == outer)
      continue;
    Map_pnt mp{};
    mp.f_type = GEO;
    mp.c_tol = tol;
    mp.x = cp.coord.x;
    mp.y = cp.coord.y;
    mp.z = cp.coord.z;
    Vertex *v = nullptr;
    if (gbl_add_vertex(&mp, &tol, 0, &v) == 1 && v) {
      cp.vt = v;
      gbl_chk_vcoords(v, &cp.coord);
    }
  }
  for (int i = 0; i < fl.nlib_edges; i++) {
    // Control points may have moved in both loops above, so the stored end points of each edge are
    // brought into line with them.
    EdgeLib &el = fl.edge_lib[i];
    el.pts[0] = fl.ctrl_pts[el.end_pts[0]].coord;
    el.pts[el.num_pts - 1] = fl.ctrl_pts[el.end_pts[1]].coord;
  }

  // Surface control edges.
  for (int i = 0; i < fl.nlib_edges; i++) {
    EdgeLib &el = fl.edge_lib[i];
    if (el.location != 1)
      continue;
    release(w.surf);
    // On the way in n is the capacity of the array, on return the number of edges found. The array
    // itself may be replaced, so its address is passed along.
    int n = 20;
    w.surf = static_cast<Edge **>(utl_calloc(n, sizeof(Edge *)));
    GeoPoint *a = &fl.ctrl_pts[el.end_pts[0]].coord, *b = &fl.ctrl_pts[el.end_pts[1]].coord;
    if (!crk_lib_AddSurfEdge(a, b, &fl.plane_pt, &tol, box, &n, &w.surf))
      return 0;
    if (n <= 0) {
      utl_echo_printf("crk_lib_Nucleate: Surface crack edge not added.\n");
      return 0;
    }
    set_edges(&el, w.surf, n);
  }

  int n_iface = 0;
  // Only a flaw with an interior edge in more than one region needs edges on the interfaces.
  if (multi) {
    n_iface = 1;
    w.iface = static_cast<Edge **>(utl_calloc(1, sizeof(Edge *)));
    if (!crk_lib_AddInterfaceEdge(&tol, fl.nlib_edges, fl.edge_lib, &n_iface, &w.iface))
      return 0;
  }

  // Every model edge once, control edges first.
  std::vector<Edge *> all;
  // False means a null edge, which is fatal for a control edge but ignored for an interface edge.
  // Duplicates are accepted quietly: crk_lib_AddEdge can return an edge that is already a control
  // edge, and the face makers should see it once.
  auto add = [&](Edge *e) {
    if (!e)
      return false;
    if (!in(all, e))
      all.push_back(e);
    return true;
  };
  for (int i = 0; i < fl.nlib_edges; i++) {
    const EdgeLib &el = fl.edge_lib[i];
    for (int k = 0; k < el.num_edges; k++)
      if (!add(el.edges[k]))
        return 0;
  }
  for (int k = 0; k < n_iface; k++)
    add(w.iface[k]);
  if (all.empty())
    return 0;

  // Faces.
  int n_reg = 5;
  w.regs = static_cast<Region **>(utl_calloc(n_reg, sizeof(Region *)));
  crk_lib_NumRegionsOfEdges(static_cast<int>(all.size()), all.data(), &n_reg, &w.regs);
  if (n_reg <= 0)
    return 0;
  int n_faces = n_reg + 5, n_added = 5;
  w.faces = static_cast<Face **>(utl_calloc(n_faces, sizeof(Face *)));
  w.added = static_cast<Edge **>(utl_calloc(n_added, sizeof(Edge *)));
  int ok;
  if (n_reg == 1)
    ok = crk_lib_FaceFromEdges(&tol, static_cast<int>(all.size()), all.data(), w.regs[0], &n_faces,
                               &w.faces, &n_added, &w.added);
  else
    ok = crk_lib_FaceFromEdgesInReg(&tol, static_cast<int>(all.size()), all.data(), n_reg, w.regs,
                                    &n_faces, &w.faces);
  // The forced failure comes after the faces have been made, so that taking the insertion back has
  // real faces to remove.
  if (ncl_st.fail_at == CRK_NCL_FACE_STEP)
    ok = 0;
  if (!ok || n_faces <= 0) {
    utl_echo_printf("crk_lib_Nucleate: Crack faces not made.\n");
    return 0;
  }

  // The collection points into this vector, which therefore has to live until the crack has been
  // initiated.
  std::vector<FaceData> fd(static_cast<size_t>(n_faces));
  for (int i = 0; i < n_faces; i++)
    fd[static_cast<size_t>(i)] = FaceData{w.faces[i], GEO};
  gblFaceCollection col{n_faces, fd.data()};
  // Checked before the crack object is created: faces that do not all join up cannot be given
  // consistent normals as one crack.
  if (!red_ChkFaceNormals(&col)) {
    utl_echo_printf("crk_lib_Nucleate: Collected faces not all adjacent.\n");
    return 0;
  }

  // The crack.
  w.crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  if (!w.crk)
    return 0;
  // A forced failure skips the message but leaves w.crk set, so the caller still frees the crack
  // object.
  ok = ncl_st.fail_at != CRK_NCL_INITIATE_STEP &&
       OdcSendMsg(w.crk, "initiate", OdcPtrToArg(&col), 0, 0, 0, 0, 0);
  if (!ok) {
    utl_echo_printf("crk_lib_Nucleate: Crack not initiated.\n");
    return 0;
  }
  OdcSendMsg(w.crk, "setFrontRegion", static_cast<OdcArg>(fl.front_region),
             OdcPtrToArg(&fl.front_radius), 0, 0, 0, 0);
  return 1;
}

} // namespace

// ---- Tolerances ----

float
crk_ncl_tolerance(float min_dist, float half_size)
{
  // Half the smallest distance between points or a hundredth of the half size, whichever is less,
  // but not below the floor. With a distance of 0.02 and a half size of 10 this is min(0.01, 0.1)
  // = 0.01, and the region tolerance derived from it is 0.001.
  float tol = std::min(0.5f * min_dist, 0.01f * half_size);
  return tol < kTolFloor ? kTolFloor : tol;
}

float
crk_ncl_region_tolerance(float tol)
{
  return tol <= kTolFloor ? tol : 0.1f * tol;
}

float
crk_ncl_min_distance(int n, const GeoPoint *pts, float half_size)
{
  // Starts from the full model size, which is the result when there are fewer than two distinct
  // points. Coincident points are ignored, since a distance of zero would push the tolerance down
  // to its floor.
  float best = 2 * half_size;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      const float d = dist(pts[i], pts[j]);
      if (d > 0 && d < best)
        best = d;
    }
  return best;
}

void
crk_ncl_trim_run(int n, const Reg_pnt *run, Region *outer, int *first, int *last)
{
  // Keeps one outside point at each end and does not go past the middle of the run. With O outside
  // and A inside, O O A A O O gives first 1 and last 4, that is O A A O. Six points that are all
  // outside give 3 and 3, a run of one point.
  int s = 0, e = n - 1;
  while (2 * s < n && s + 1 < n && run[s].reg == outer && run[s + 1].reg == outer)
    s++;
  while (2 * e > n && e > s && run[e].reg == outer && run[e - 1].reg == outer)
    e--;
  *first = s;
  *last = e;
}

Face *
crk_ncl_surface_end(void)
{
  return reinterpret_cast<Face *>(&surface_end_tag);
}

void
crk_ncl_fail_at(CrkNclStep step)
{
  ncl_st.fail_at = step;
}

// ---- The record of the geometry level ----

void
crk_ncl_record(CrkNclRecord *rec)
{
  *rec = CrkNclRecord{};
  // The pool counts are taken even when there is no model, and crk_ncl_restore trims the pools
  // back to them. The record must therefore be taken before the insertion makes anything.
  for (int k = 0; k < RED_NUM_KINDS; k++)
    rec->pool[k] = red_pool_count(static_cast<Desc_type>(k));
  Model *m = geo_model();
  if (!m)
    return;
  each_in_ring(m->mv_ptr, &Vertex::v_next, [&](Vertex *v) { rec->verts.push_back(v); });
  each_in_ring(m->me_ptr, &Edge::e_next, [&](Edge *e) {
    rec->edges.push_back(e);
    // An insertion can change the type of an existing edge, so the straight ones are listed here
    // for crk_ncl_restore to turn back into lines.
    if (edge_geo_type(e) == LINE_EDGE)
      rec->straight.push_back(e);
  });
  each_in_ring(m->mf_ptr, &Face::f_next, [&](Face *f) { rec->faces.push_back(f); });
}

// Removes what is not in the record, in the order faces, edges, vertices, because an entity can go
// only when nothing made later still rests on it. Returns 1 when no new entity is left, otherwise
// 0.
int
crk_ncl_restore(const CrkNclRecord &rec)
{
  Model *m = geo_model();
  if (!m)
    return rec.verts.empty() && rec.edges.empty() && rec.faces.empty();
  // These lambdas read m by reference, and each deletion below is followed by a fresh geo_model(),
  // so the next walk starts from the current heads of the rings.
  auto new_faces = [&] { return not_in(m->mf_ptr, &Face::f_next, rec.faces); };
  auto new_edges = [&] { return not_in(m->me_ptr, &Edge::e_next, rec.edges); };
  auto new_verts = [&] { return not_in(m->mv_ptr, &Vertex::v_next, rec.verts); };

  // Faces standing inside one region (crack faces): newest first.
  std::vector<Face *> nf = new_faces();
  for (auto it = nf.rbegin(); it != nf.rend(); ++it) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(*it, &r1, &r2);
    // A face with different regions on its two sides bounds the solid or an interface. Such a face
    // is not removed here; it becomes whole again when the edges across it go.
    if (r1 != r2)
      continue;
    if (red_d_gintf(*it) != 1)
      red_d_gf(*it);
    m = geo_model();
  }
  // Edges and vertices, as long as one goes: wire edges and edges across a face, then lone
  // vertices and those between two edges (which join the two again).
  for (int pass = 0; pass < 100; pass++) {
    bool progress = false;
    // The lists are built anew after each removal, since a deletion can take other entities along
    // and leave stale pointers in an old list. One removal per pass means at most 100 in all;
    // whatever remains shows in the return value.
    std::vector<Edge *> ne = new_edges();
    for (auto it = ne.rbegin(); it != ne.rend(); ++it) {
      Edge *e = *it;
      int r = 0;
      if (is_wire(e))
        r = red_d_nm_ge(e);
      else if (crosses_face(e))
        r = red_d_ge(e);
      m = geo_model();
      if (r == 1) {
        progress = true;
        break;
      }
    }
    // Vertices have their turn only when no new edge can be removed, as removing an edge often
    // leaves its vertices free to go.
    if (progress)
      continue;
    std::vector<Vertex *> nv = new_verts();
    for (auto it = nv.rbegin(); it != nv.rend(); ++it) {
      Vertex *v = *it;
      int n = 0;
      // A vertex with no edges is deleted alone, and one with two edges is removed by joining
      // them. With any other number it has to wait until a later pass has removed an edge.
      red_g_nev(v, &n);
      int r = 0;
      if (n == 0)
        r = red_d_gv(v);
      else if (n == 2)
        r = red_d_gve(v);
      m = geo_model();
      if (r == 1) {
        progress = true;
        break;
      }
    }
    if (!progress)
      break;
  }
  m = geo_model();
  if (!m)
    return 0;
  for (Edge *e : rec.straight)
    if (edge_geo_type(e) != LINE_EDGE)
      red_bspltoline(e);
  red_setmodel(GEO_MODEL);
  // Judged after all removals; the pools are trimmed to their recorded counts whatever the
  // outcome.
  const bool clean = new_faces().empty() && new_edges().empty() && new_verts().empty();
  for (int k = 0; k < RED_NUM_KINDS; k++)
    red_pool_trim(static_cast<Desc_type>(k), rec.pool[k]);
  return clean;
}

// ---- Public functions ----

int
crk_lib_BoundBox(int n, GeoPoint *pts, float box[6])
{
  if (n <= 0) {
    std::fill(box, box + 6, 0.0f);
    return 1;
  }
  // The order is x min, x max, y min, y max, z min, z max. An empty set of points gives a box of
  // zeros.
  box[0] = box[1] = pts[0].x;
  box[2] = box[3] = pts[0].y;
  box[4] = box[5] = pts[0].z;
  for (int i = 1; i < n; i++) {
    box[0] = std::min(box[0], pts[i].x);
    box[1] = std::max(box[1], pts[i].x);
    box[2] = std::min(box[2], pts[i].y);
    box[3] = std::max(box[3], pts[i].y);
    box[4] = std::min(box[4], pts[i].z);
    box[5] = std::max(box[5], pts[i].z);
  }
  return 1;
}

// Finds where a front run meets the surface and the interfaces, by edge type: 0 spline, 1
// straight, 2 to 4 a polynomial of that order, 6 a two-point mouth; other types return 0. The run
// is changed in place, and its points with a face then tell the next two functions where model
// edges begin and end.
int
crk_lib_IntersectFront(
    int edge_type, int n_pts, Reg_pnt *run, int n_reg, float *tol, int niflag, float mdist)
{
  if (n_pts < 2 || !run)
    return 0;
  run[0].pt.vt = nullptr;
  run[n_pts - 1].pt.vt = nullptr;
  Region *outer = outer_region();
  switch (edge_type) {
  case 0: {
    // The spline may be retried as a cubic: it starts again from the run as it came.
    std::vector<Reg_pnt> keep(run, run + n_pts);
    // spline_front may already have moved points when it asks for a retry, hence the restored
    // copy. The retry runs as type 3 and goes to poly_front, so it cannot come back here.
    bool retry = false;
    if (spline_front(n_pts, run, *tol, niflag, mdist, outer, &retry))
      return 1;
    if (!retry)
      return 0;
    std::copy(keep.begin(), keep.end(), run);
    return crk_lib_IntersectFront(3, n_pts, run, n_reg, tol, 0, mdist);
  }
  case 1:
    return straight_front(n_pts, run, n_reg, *tol);
  case 2:
  case 3:
  case 4:
    return poly_front(edge_type, n_pts, run, *tol);
  case 6:
    return mouth_front(n_pts, run, n_reg, *tol);
  default:
    return 0;
  }
}

int
crk_lib_NumInternEdge(int n_pts, Reg_pnt *run, int *n_edges)
{
  int n = 0;
  // Each model edge has a start and an end with a face, markers included, so four such points make
  // two edges. An odd count is rounded down and then refused by crk_lib_AddInternEdge, which wants
  // exactly twice the number of edges.
  for (int i = 0; i < n_pts; i++)
    n += has_face(run[i]);
  *n_edges = n / 2;
  return 1;
}

// On entry *n_edges is the number from crk_lib_NumInternEdge and the room in edges; on return it
// is the number made, which is smaller when pieces outside the solid are skipped. pt0 and pt1
// receive the start of the first edge and the end of the last, and stay untouched when none is
// made.
int
crk_lib_AddInternEdge(
    int n_pts, Reg_pnt *run, float *tol, int *n_edges, Edge **edges, Map_pnt *pt0, Map_pnt *pt1)
{
  if (n_pts < 2 || !run)
    return 0;
  Region *outer = outer_region();
  // Both ends on the same real face: the two points go to GblAddNewEdge, and no region is needed.
  if (n_pts == 2 && run[0].pt.face && run[0].pt.face == run[1].pt.face &&
      !is_marker(run[0].pt.face)) {
    Map_pnt coords[2] = {run[0].pt, run[1].pt};
    Edge *e = nullptr;
    if (*n_edges < 1 || GblAddNewEdge(coords, &e) != 1 || !e)
      return 0;
    edges[0] = e;
    *pt0 = coords[0];
    *pt1 = coords[1];
    *n_edges = 1;
    return 1;
  }
  std::vector<int> listed;
  for (int i = 0; i < n_pts; i++)
    if (has_face(run[i]))
      listed.push_back(i);
  const int expected = *n_edges;
  if (static_cast<int>(listed.size()) != 2 * expected)
    return 0;
  int made = 0;
  // Takes the points with a face in pairs. In a straight run over two regions the points 0 to 3
  // give the pairs (0,1) and (2,3), one edge in each region, meeting at the interface.
  for (size_t k = 0; k + 1 < listed.size(); k += 2) {
    const int p = listed[k], q = listed[k + 1];
    bool skip = false;
    for (int i = p + 1; i < q; i++)
      skip = skip || run[i].reg == outer;
    if (n_pts == 2 && run[0].reg == outer && run[1].reg == outer)
      skip = true;
    // The region comes from the point after the start of the piece, which belongs to this piece
    // even when the start lies on an interface.
    Region *reg = run[p + 1].reg;
    if (q == p + 1 && reg == outer)
      skip = true;
    if (skip)
      continue;
    std::vector<Map_pnt> pts;
    for (int i = p; i <= q; i++) {
      pts.push_back(run[i].pt);
      // The marker is no real face and must not reach the edge maker; a null face stands for an
      // end inside the solid.
      if (is_marker(pts.back().face))
        pts.back().face = nullptr;
    }
    CreateEdgeDsc dsc{};
    dsc.reg = RegData{reg, GEO};
    dsc.n_points = static_cast<int>(pts.size());
    dsc.pts = pts.data();
    Edge *e = nullptr;
    if (GblCreateNewEdge(&dsc, tol, &e) != 1 || !e)
      return 0;
    edges[made] = e;
    if (made == 0)
      *pt0 = pts.front();
    *pt1 = pts.back();
    made++;
  }
  *n_edges = made;
  return 1;
}

// Collects the edges that join a and b on the face, and makes one if there is none. The array
// grows in steps of 5, so both *cap and *edges may change, and an edge already in the list is not
// added again.
int
crk_lib_AddEdge(float *tol, Vertex *a, Vertex *b, Face *face, int *cap, int *n, Edge ***edges)
{
  auto append = [&](Edge *e) {
    for (int i = 0; i < *n; i++)
      if ((*edges)[i] == e)
        return;
    if (*n >= *cap) {
      *cap += 5;
      *edges =
          static_cast<Edge **>(utl_realloc(*edges, sizeof(Edge *) * static_cast<size_t>(*cap)));
    }
    (*edges)[(*n)++] = e;
  };
  Edge **found = nullptr;
  int ne = 0;
  if (EdgesBtwnVts(face, a, b, &found, &ne) && ne > 0) {
    for (int i = 0; i < ne; i++)
      if (found[i])
        append(found[i]);
    release(found);
    return 1;
  }
  release(found);
  Edge *e = nullptr;
  if (AddEdgeOnFace(a, b, face, tol, &e) != 1 || !e)
    return 0;
  append(e);
  return 1;
}

int
crk_lib_AddInterfaceEdge(float *tol, int n_lib, EdgeLib *lib, int *n, Edge ***edges)
{
  // On entry *n is the capacity of the array; from here on it counts the edges collected.
  int cap = std::max(*n, 0);
  *n = 0;
  std::vector<Vertex *> ends;
  for (int i = 0; i < n_lib; i++)
    for (int k = 0; k < lib[i].num_edges; k++) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      if (!lib[i].edges[k])
        continue;
      red_g_ve(lib[i].edges[k], &v1, &v2);
      for (Vertex *v : {v1, v2})
        if (v && !holds(ends, v))
          ends.push_back(v);
    }
  auto coords = [](Vertex *v) {
    GeoPoint p{};
    gbl_chk_vcoords(v, &p);
    return p;
  };
  for (Vertex *v : ends) {
    int nf = 0;
    red_g_nfv(v, &nf);
    if (nf <= 0)
      continue;
    std::vector<Face *> faces(static_cast<size_t>(nf), nullptr);
    red_g_fvlist(v, faces.data(), nf);
    for (Face *f : faces) {
      Faceuse *fu = f ? f->ffu_ptr : nullptr;
      // Both sides of the face must lie in the solid, which makes it an interface; faces on the
      // outer surface are passed over.
      if (!fu || fu->orientation == OUTSIDE || !fu->fufu_mate_ptr ||
          fu->fufu_mate_ptr->orientation == OUTSIDE)
        continue;
      int nv = 0;
      red_g_nvf(f, &nv);
      std::vector<Vertex *> fv(static_cast<size_t>(std::max(nv, 0)), nullptr);
      if (nv > 0)
        red_g_vflist(f, fv.data(), nv);
      // The flaw's end vertices on this face, beginning with v. Two are joined directly and three
      // by a chain; with any other number nothing is added. The same pair comes up again from its
      // other vertex, and crk_lib_AddEdge then finds the edge already made.
      std::vector<Vertex *> iv{v};
      for (Vertex *o : ends)
        if (o != v && holds(fv, o))
          iv.push_back(o);
      auto join = [&](Vertex *a, Vertex *b, float side) {
        // The tolerance is at most a hundredth of the side, so a short side is not swallowed by
        // it: a side of 0.5 with a tolerance of 0.01 uses 0.005.
        float t = std::min(side / 100, *tol);
        return crk_lib_AddEdge(&t, a, b, f, &cap, n, edges);
      };
      if (iv.size() == 2) {
        if (!join(iv[0], iv[1], dist(coords(iv[0]), coords(iv[1]))))
          return 0;
      } else if (iv.size() == 3) {
        const float s[3] = {dist(coords(iv[0]), coords(iv[1])), dist(coords(iv[1]), coords(iv[2])),
                            dist(coords(iv[2]), coords(iv[0]))};
        // Three vertices are joined along their shorter sides, leaving out the longest. Sides of
        // 3, 4 and 5 give edges for 3 and 4, a chain through the middle vertex instead of a closed
        // triangle.
        const float longest = std::max({s[0], s[1], s[2]});
        for (int k = 0; k < 3; k++)
          if (s[k] < longest && !join(iv[k], iv[(k + 1) % 3], s[k]))
            return 0;
      }
    }
  }
  return 1;
}

// Inserts the current flaw and returns 1, or puts both the model and the flaw's coordinates back
// and returns 0. After a success the flaw keeps the model vertices and edges found for its control
// points and control edges.
int
crk_lib_Nucleate()
{
  CrkLibFlaw &fl = crk_lib_flaw();
  if (fl.nctrl_pts <= 0 || !fl.ctrl_pts || fl.nlib_edges <= 0 || !fl.edge_lib)
    return 0;
  // Without a solid there is nothing to insert into.
  if (!geo_model())
    return 0;
  // Everything made from here on is taken back when the insertion fails.
  CrkNclRecord rec;
  crk_ncl_record(&rec);
  // One flat list: the control points first, then the points of each edge that has any. The
  // restoring loops below read it with a running index and must keep exactly this order.
  std::vector<GeoPoint> coords;
  for (int i = 0; i < fl.nctrl_pts; i++)
    coords.push_back(fl.ctrl_pts[i].coord);
  for (int i = 0; i < fl.nlib_edges; i++)
    if (fl.edge_lib[i].pts)
      coords.insert(coords.end(), fl.edge_lib[i].pts,
                    fl.edge_lib[i].pts + std::max(fl.edge_lib[i].num_pts, 0));
  int ok;
  {
    Work w;
    ok = insert(fl, w);
    if (!ok) {
      // The crack goes first, while the faces it was given still exist; then the flaw lets go of
      // its vertices and edges, and last the model is restored.
      if (w.crk)
        OdcSendMsg(w.crk, "free", 0, 0, 0, 0, 0, 0);
      forget_model_entities(fl);
      size_t k = 0;
      for (int i = 0; i < fl.nctrl_pts; i++)
        fl.ctrl_pts[i].coord = coords[k++];
      for (int i = 0; i < fl.nlib_edges; i++)
        for (int j = 0; fl.edge_lib[i].pts && j < fl.edge_lib[i].num_pts; j++)
          fl.edge_lib[i].pts[j] = coords[k++];
      if (!crk_ncl_restore(rec))
        utl_echo_printf("crk_lib_Nucleate: The model could not be restored.\n");
    }
  }
  // Done after success and failure alike, since the steps above may have left another model
  // selected.
  red_setmodel(GEO_MODEL);
  gsw_clr_defseg();
  return ok;
}
