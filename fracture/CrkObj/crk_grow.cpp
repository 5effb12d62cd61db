// Topological growth of a three-dimensional crack: the fitted new front becomes model edges,
// the old and the new front are joined on the model surfaces and through the body, the band
// between them becomes new crack faces and the crack is torn open along them; also the tearing
// of further faces and the merging of two cracks.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_grow_int.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_map.h"
#include "Red/red_collect.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace crksup;

namespace {

// ---- Services that growth needs from the editing layer and the flaw library.

int
create_region_edge(CreateEdgeDsc *dsc, float *tol, Edge **edge)
{
  return GblCreateNewEdge(dsc, tol, edge);
}

// The crack faces bounded by loops of the edges, region by region, appended to *out.
int
faces_from_edges(
    float *tol, int n_edges, Edge **edges, int n_reg, Region **regs, std::vector<Face *> *out)
{
  int n_faces = 10;
  Face **faces = static_cast<Face **>(utl_calloc(static_cast<size_t>(n_faces), sizeof(Face *)));
  const int ok = crk_lib_FaceFromEdgesInReg(tol, n_edges, edges, n_reg, regs, &n_faces, &faces);
  if (ok)
    out->insert(out->end(), faces, faces + n_faces);
  utl_free(faces);
  return ok;
}

// ---- Small helpers.

ThreeDCrkPart *
part(OdcObject o)
{
  return ThreeDCrkData(o);
}

Region *
free_region()
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m ? m->mr_ptr : nullptr;
}

template <class T>
void
append_unique(std::vector<T> &v, T x)
{
  if (x && std::find(v.begin(), v.end(), x) == v.end())
    v.push_back(x);
}

bool
alive_edge(const Edge *e)
{
  // A freed descriptor keeps its memory in the pool with its id negated.
  return e && e->cnt > 0;
}

bool
bounds_outside(Face *f)
{
  Faceuse *fu = f->ffu_ptr;
  return fu && (fu->orientation == OUTSIDE ||
                (fu->fufu_mate_ptr && fu->fufu_mate_ptr->orientation == OUTSIDE));
}

std::vector<Region *>
regions_at(Face *f)
{
  Region *a = nullptr, *b = nullptr;
  red_g_rf(f, &a, &b);
  std::vector<Region *> out;
  append_unique(out, a);
  append_unique(out, b);
  return out;
}

std::vector<Region *>
regions_at(Vertex *v)
{
  std::vector<Region *> out;
  for (Face *f : faces_at(v))
    for (Region *r : regions_at(f))
      append_unique(out, r);
  return out;
}

Edge *
srg_child(Edge *geo)
{
  if (!geo || !geo->a_ptr)
    return nullptr;
  auto *sdm = reinterpret_cast<Edge *>(sas_geo_edge(GET_G_D_PTR, arg(geo->a_ptr), 0, 0, 0));
  if (!sdm || !sdm->a_ptr)
    return nullptr;
  return reinterpret_cast<Edge *>(sas_sdm_edge(GET_D_S_PTR, arg(sdm->a_ptr), 0, 0, 0));
}

// The located fit points: a face or the piece-boundary mark.
std::vector<int>
located_points(const SifResp *r)
{
  std::vector<int> out;
  for (int i = 0; i <= r->n_sdv; i++)
    if (r->fit_pts[i].pt.face || r->fit_bdry[i])
      out.push_back(i);
  return out;
}

// ---- Surface-mesh edge divisions kept across a growth step.

struct Division {
  int n_seg;
  float ratio;
};

struct Divisions {
  std::map<Edge *, Division> by_geo; ///< per GEO parent edge
  int front_nseg = 0;
  float front_avg = 0;
};

int
nseg_of(Edge *srg)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, arg(srg->a_ptr), 0, 0, 0)));
}

// The request answers the address of the edge's grading ratio.
float
ratio_of(Edge *srg)
{
  const auto *r =
      reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, arg(srg->a_ptr), 0, 0, 0));
  return r ? *r : 1.0f;
}

Edge *
geo_parent_edge(Edge *srg)
{
  const sasTopEntity t = geo_parent(srg);
  return t.type == EDGE ? t.top.e : nullptr;
}

bool
surface_category(DCedge c)
{
  return c == eSurf || c == eOpenBdry || c == eFrntBdry;
}

Divisions
record_divisions()
{
  KeepLevel keep;
  Divisions d;
  set_level(SRG);
  for (Edge *e : level_edges()) {
    Edge *g = geo_parent_edge(e);
    if (!g || !surface_category(sas_GetDCedge(g)))
      continue;
    Division div{nseg_of(e), ratio_of(e)};
    const DCedge cat = sas_GetDCedge(g);
    if (cat == eOpenBdry) {
      Vertex *ends[2];
      red_g_ve(e, &ends[0], &ends[1]);
      for (Vertex *v : ends) {
        if (!v || !sas_srg_vertex(TST_SPLIT_SV, arg(v->a_ptr), 0, 0, 0))
          continue;
        for (Edge *o : edges_at(v)) {
          Edge *og = o == e ? nullptr : geo_parent_edge(o);
          if (!og || sas_GetDCedge(og) != eOpenBdry)
            continue;
          const int on = nseg_of(o);
          const float orat = ratio_of(o);
          div.n_seg += on;
          if (orat != div.ratio && orat != 1 && on > 1)
            div.ratio = orat;
        }
      }
    }
    if (cat == eFrntBdry && div.n_seg > 0) {
      d.front_nseg = div.n_seg;
      d.front_avg = segLength(g) / static_cast<float>(div.n_seg);
    }
    d.by_geo[g] = div;
  }
  return d;
}

bool
subdivide(Edge *srg, int n_seg, float ratio, int minsubdv)
{
  float r = ratio;
  return srg && n_seg > 0 && red_sdv_ve(srg, n_seg, &r, minsubdv) == 1;
}

void
reapply_divisions(const Divisions &d)
{
  KeepLevel keep;
  set_level(SRG);
  for (Edge *e : level_edges()) {
    Edge *g = geo_parent_edge(e);
    if (!g || !surface_category(sas_GetDCedge(g)))
      continue;
    const auto it = d.by_geo.find(g);
    if (sas_GetDCedge(g) == eFrntBdry) {
      subdivide(e, d.front_nseg, 1, 1);
    } else if (it != d.by_geo.end() && it->second.n_seg > 1) {
      subdivide(e, it->second.n_seg, it->second.ratio, 0);
    } else if (d.front_avg > 0) {
      subdivide(e, static_cast<int>(segLength(g) / d.front_avg), 1, 1);
    }
  }
}

// The refinement below the old front goes before its edges are edited.
void
remove_front_refinement(const std::vector<Edge *> &front_edges,
                        const std::vector<Vertex *> &front_verts)
{
  Region *outer = free_region();
  std::vector<Region *> regs;
  for (Edge *e : front_edges)
    for (Face *f : faces_on(e))
      for (Region *r : regions_at(f))
        if (r != outer)
          append_unique(regs, r);
  for (Region *r : regs)
    red_d_sdmregion(r);
  for (Vertex *v : front_verts)
    for (Face *f : faces_at(v))
      red_d_sdmarea(f);
  for (Vertex *v : front_verts)
    SqzEdgesOnTip(v);
}

GeoPoint
at_map(const Map_pnt &m)
{
  return {m.x, m.y, m.z};
}

GeoPoint
at_fit(const SifResp *r, int i)
{
  return at_map(r->fit_pts[i].pt);
}

// The point at chord length s from a on the quadratic through a, b and c, placed by their chord
// lengths (a at 0, b at l1, c at l1 + l2).
GeoPoint
on_quadratic(const GeoPoint &a, const GeoPoint &b, const GeoPoint &c, float l1, float l2, float s)
{
  const float wa = (s - l1) * (s - l1 - l2) / (l1 * (l1 + l2)), wb = s * (s - l1 - l2) / (-l1 * l2),
              wc = s * (s - l1) / ((l1 + l2) * l2);
  return add(add(scale(a, wa), scale(b, wb)), scale(c, wc));
}

// The points of a new front edge laid again at even chord spacing, four to each interval of
// the fitted points, where the front runs on from the edge into the next front edge. The
// edge's spline follows its points by their order and is free at its ends: over uneven
// intervals it waves, and over an end interval it straightens, so that a circular front fell
// inside its circle next to the vertex between two edges by over a third of the end chord's
// sag and the vertex stood out of the front (K_I there up to a percent below the points beside
// it). Between two fitted points the new points lie on the mean of the quadratics through the
// three points about each, next to an end on the one quadratic there; the ends stay as they
// are.
std::vector<Map_pnt>
evenly_laid(const std::vector<Map_pnt> &pts)
{
  constexpr int kPerInterval = 4;
  const size_t n = pts.size();
  if (n < 4)
    return pts;
  std::vector<GeoPoint> p(n);
  std::vector<float> c(n, 0.0f);
  for (size_t i = 0; i < n; i++) {
    p[i] = at_map(pts[i]);
    if (i > 0)
      c[i] = c[i - 1] + dist(p[i - 1], p[i]);
  }
  for (size_t i = 1; i < n; i++)
    if (!(c[i] > c[i - 1]))
      return pts;
  const int m = kPerInterval * static_cast<int>(n - 1);
  std::vector<Map_pnt> out{pts.front()};
  size_t i = 0;
  for (int k = 1; k < m; k++) {
    const float s = c.back() * static_cast<float>(k) / static_cast<float>(m);
    while (i + 2 < n && s > c[i + 1])
      i++;
    // The interval from point i to point i + 1 holds s.
    GeoPoint sum{0, 0, 0};
    int terms = 0;
    if (i >= 1) {
      sum = add(sum, on_quadratic(p[i - 1], p[i], p[i + 1], c[i] - c[i - 1], c[i + 1] - c[i],
                                  s - c[i - 1]));
      terms++;
    }
    if (i + 2 < n) {
      sum = add(sum, on_quadratic(p[i], p[i + 1], p[i + 2], c[i + 1] - c[i], c[i + 2] - c[i + 1],
                                  s - c[i]));
      terms++;
    }
    const GeoPoint q = scale(sum, 1.0f / static_cast<float>(terms));
    Map_pnt mp = pts.front();
    mp.face = nullptr;
    mp.vt = nullptr;
    mp.x = q.x;
    mp.y = q.y;
    mp.z = q.z;
    out.push_back(mp);
  }
  out.push_back(pts.back());
  return out;
}

GeoPoint
edge_middle(Edge *e)
{
  GeoPointPar t{};
  segParCenter(e, &t);
  GeoPoint p{};
  segPtAtPar(e, &t, &p);
  return p;
}

void
bound_box(const std::vector<GeoPoint> &pts, GeoPoint box[2])
{
  box[0] = box[1] = pts.front();
  for (const GeoPoint &p : pts) {
    box[0] = {std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z)};
    box[1] = {std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z)};
  }
}

// Whether the point lies outside the body and farther than tol from every model face. The
// classification of the fit gives points outside a one-region model that region, so the
// position itself is judged: a span through such a point leaves the body.
bool
off_body(GeoPoint p, float tol)
{
  Region *reg = nullptr;
  gbl_chk_region(GEO, &p, &reg);
  if (reg && reg != free_region())
    return false;
  Map_pnt m{};
  float t = tol;
  return !gbl_clstpt_face(GEO, &t, &p, &m, 0);
}

// The edge that joins two vertices, if any.
Edge *
joining(Vertex *a, Vertex *b)
{
  Edge *e = nullptr;
  return EdgesBtwnTips(a, b, &e) ? e : nullptr;
}

bool
new_front_vertex(const CrkGrowStep *g, Vertex *v)
{
  return std::find(g->nf.v0.begin(), g->nf.v0.end(), v) != g->nf.v0.end() ||
         std::find(g->nf.v1.begin(), g->nf.v1.end(), v) != g->nf.v1.end();
}

// An edge on the face between two vertices, with the tolerance of their distance.
bool
face_edge(Vertex *a, Vertex *b, Face *f, float divisor, Edge **e)
{
  float tol = dist(xyz(a), xyz(b)) / divisor;
  return AddEdgeOnFace(a, b, f, &tol, e) != 0;
}

// Surface edges between two vertices through the control point, inside the box of the given
// points; the edges made are appended to out.
bool
transition(Vertex *a,
           Vertex *b,
           GeoPoint ctl,
           const std::vector<GeoPoint> &around,
           float *tol,
           std::vector<Edge *> *out)
{
  GeoPoint box[2];
  bound_box(around, box);
  int n = 0;
  Edge **edges = nullptr;
  float bounds[6] = {box[0].x, box[1].x, box[0].y, box[1].y, box[0].z, box[1].z};
  const bool ok = crk_lib_Transition(a, b, &ctl, tol, bounds, &n, &edges) != 0;
  for (int i = 0; ok && i < n; i++)
    out->push_back(edges[i]);
  if (edges)
    utl_free(edges);
  return ok;
}

} // namespace

int
CreateNewFrontEdges(CrkGrowStep *g, const std::vector<int> &loc)
{
  SifResp *r = g->r;
  Region *outer = free_region();
  const size_t spans = loc.size() - 1;
  std::vector<int> transitions;
  int made = 0;
  // A front edge of a closed front, or one of several along an open front, runs on into the
  // next front edge at an end.
  const bool runs_on = spans > 1 || OdcSendMsg(g->crk, "closedFront", g->frt, 0, 0, 0, 0, 0) != 0;
  for (size_t k = 0; k < spans; k++) {
    const int a = loc[k], b = loc[k + 1];
    bool outside = false;
    for (int i = a + 1; i < b; i++)
      outside = outside || r->fit_pts[i].reg == outer || off_body(at_fit(r, i), 10 * g->tol);
    // A span without interior points lies outside when its midpoint does.
    if (b == a + 1) {
      GeoPoint mid = scale(add(at_fit(r, a), at_fit(r, b)), 0.5f);
      Region *reg = nullptr;
      gbl_chk_region(GEO, &mid, &reg);
      outside = !reg || reg == outer;
    }
    if (outside) {
      if (k + 1 < spans)
        transitions.push_back(static_cast<int>(g->nf.edges.size()));
      g->nf.edges.push_back(nullptr);
      g->nf.v0.push_back(nullptr);
      g->nf.v1.push_back(nullptr);
      g->nf.i0.push_back(a);
      g->nf.i1.push_back(b);
      continue;
    }
    std::vector<Map_pnt> pts;
    for (int i = a; i <= b; i++) {
      Map_pnt m = r->fit_pts[i].pt;
      if (r->fit_bdry[i])
        m.face = nullptr;
      pts.push_back(m);
    }
    if ((pts.size() == 3 || pts.size() == 4) &&
        dist(at_map(pts.front()), at_map(pts.back())) < g->front_len / 20) {
      Map_pnt mid = pts.front();
      const GeoPoint c = scale(add(at_map(pts.front()), at_map(pts.back())), 0.5f);
      mid.face = nullptr;
      mid.vt = nullptr;
      mid.x = c.x;
      mid.y = c.y;
      mid.z = c.z;
      pts = {pts.front(), mid, pts.back()};
    }
    if (runs_on)
      pts = evenly_laid(pts);
    CreateEdgeDsc dsc{
        {r->fit_pts[a + 1 <= b ? a + 1 : a].reg, GEO}, static_cast<int>(pts.size()), pts.data()};
    Edge *e = nullptr;
    if (!create_region_edge(&dsc, &g->tol, &e) || !e) {
      crk_grow_report("Error adding front edge\n",
                      "ThreeDCrk.CreateNewFrontEdges:  Error adding front edge.");
      return 0;
    }
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (dist(xyz(v2), at_map(pts.front())) < dist(xyz(v1), at_map(pts.front())))
      std::swap(v1, v2);
    g->nf.edges.push_back(e);
    g->nf.v0.push_back(v1);
    g->nf.v1.push_back(v2);
    g->nf.i0.push_back(a);
    g->nf.i1.push_back(b);
    made++;
  }
  if (made == 0) {
    crk_grow_report("No crack front edges added\n",
                    "ThreeDCrk.CreateNewFrontEdges:  No crack front edges added.");
    return 0;
  }
  if (transitions.empty())
    return 1;
  // Empty slots take their neighbours' vertices; each transition is traced on the surface
  // through the middle of the old front edge nearest its first vertex.
  if (!g->nf.v0[0]) {
    crk_grow_report("Invalid front edge\n", "ThreeDCrk.CreateNewFrontEdges:  Invalid front edge.");
    return 0;
  }
  const size_t ns = g->nf.edges.size();
  for (size_t k = 0; k < ns; k++)
    if (!g->nf.edges[k]) {
      g->nf.v0[k] = g->nf.v1[k - 1];
      for (size_t j = k + 1; j < ns; j++)
        if (g->nf.edges[j]) {
          g->nf.v1[k] = g->nf.v0[j];
          break;
        }
    }
  for (int t : transitions) {
    Vertex *a = g->nf.v0[static_cast<size_t>(t)], *b = g->nf.v1[static_cast<size_t>(t)];
    if (!a || !b)
      continue;
    Edge *near = nullptr;
    float best = 1e30f;
    for (Edge *e : g->old_e) {
      const float d = dist(edge_middle(e), xyz(a));
      if (d < best) {
        best = d;
        near = e;
      }
    }
    GeoPoint ctl = near ? edge_middle(near) : xyz(a);
    if (!transition(a, b, ctl, {xyz(a), xyz(b), ctl}, &g->tol, &g->inter)) {
      crk_grow_report("Failed adding edges\n",
                      "ThreeDCrk.CreateNewFrontEdges:  Failed adding edges.");
      return 0;
    }
  }
  return 1;
}

int
AddConnectEdge(CrkGrowStep *g, Vertex *a, Vertex *b, int ref_pt, Region *reg, float *tol)
{
  // An edge that already joins them (a tip grown along an edge of the model) bounds the new
  // crack faces like a new one.
  if (Edge *e = joining(a, b)) {
    append_unique(g->connect, e);
    return 1;
  }
  Face *f = nullptr;
  Edge *e = nullptr;
  if (VertsOnSameFace(a, b, &f)) {
    if (!face_edge(a, b, f, 10, &e)) {
      crk_grow_report("Error adding connecting edges\n",
                      "ThreeDCrk.AddConnectEdge:  Error adding connecting edges.");
      return 0;
    }
    g->connect.push_back(e);
    return 1;
  }
  if (sas_GetDCvt(a) == vMixedBdry) {
    Edge *at_a = nullptr;
    for (Edge *o : g->old_e)
      if (has_end(o, a))
        at_a = o;
    GeoPoint ctl = at_a ? edge_middle(at_a) : xyz(a);
    if (!transition(a, b, ctl, {xyz(a), xyz(b), ctl, at_fit(g->r, ref_pt)}, tol, &g->connect)) {
      crk_grow_report("Error adding transition edges\n",
                      "ThreeDCrk.AddConnectEdge:  Error adding transition edges.");
      return 0;
    }
    return 1;
  }
  auto map_of = [&](Vertex *v) {
    const GeoPoint p = xyz(v);
    Map_pnt m{};
    m.f_type = GEO;
    m.c_tol = *tol;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    m.vt = v;
    return m;
  };
  Map_pnt ma = map_of(a), mb = map_of(b);
  GeoPoint pa = xyz(a), pb = xyz(b);
  const int inside = crk_lib_LineInReg(&pa, &pb, reg, tol);
  bool ok = false;
  if (inside == 1) {
    ok = AddEdgeToRegion(tol, &ma, &mb, reg, &e) != 0;
    if (ok)
      g->connect.push_back(e);
  } else if (inside == 2) {
    // The segment leaves the region: it is split where it first pierces a model face.
    GeoLine line{pa, sub(pb, pa)};
    int n = 0;
    Map_pnt *hits = nullptr;
    Fgeomdesc_attr **descs = nullptr;
    float *pars = nullptr;
    if (LineIntsctSurf(GEO, tol, &pa, &line, &n, &hits, &descs, &pars, 0, nullptr)) {
      int best = -1;
      for (int i = 0; i < n; i++)
        if (pars[i] > 0 && pars[i] < 1 && hits[i].face &&
            !sas_GetCrkGeoFace(hits[i].face, nullptr) && (best < 0 || pars[i] < pars[best]))
          best = i;
      if (best >= 0) {
        Map_pnt hit = hits[best];
        Region *r1 = nullptr, *r2 = nullptr;
        red_g_rf(hit.face, &r1, &r2);
        Region *other = r1 == reg ? r2 : r1;
        Edge *e1 = nullptr, *e2 = nullptr;
        ok = AddEdgeToRegion(tol, &hit, &mb, reg, &e1) &&
             AddEdgeToRegion(tol, &ma, &hit, other, &e2);
        if (e1)
          g->connect.push_back(e1);
        if (e2)
          g->connect.push_back(e2);
      } else {
        // No face of the model between its ends: the segment cannot leave the region. Sample
        // points a hair beyond a front, in the crack's own plane, are what the region test
        // could not place (a grown ellipse's tips at the ends of its major axis move a
        // fortieth of a semi-axis).
        ok = AddEdgeToRegion(tol, &ma, &mb, reg, &e) != 0;
        if (ok)
          g->connect.push_back(e);
      }
    }
    for (void *p :
         {static_cast<void *>(hits), static_cast<void *>(descs), static_cast<void *>(pars)})
      if (p)
        utl_free(p);
  }
  if (!ok) {
    crk_grow_report("Error adding new crack edge\n",
                    "ThreeDCrk.AddConnectEdge:  Error adding new crack edge.");
    return 0;
  }
  return 1;
}

int
AddInterfaceEdge(CrkGrowStep *g)
{
  std::vector<Vertex *> iface;
  for (Edge *e : g->connect) {
    Vertex *v[2];
    red_g_ve(e, &v[0], &v[1]);
    for (Vertex *x : v)
      if (x && std::find(g->old_v.begin(), g->old_v.end(), x) == g->old_v.end() &&
          !new_front_vertex(g, x))
        append_unique(iface, x);
  }
  std::vector<Edge *> added;
  for (Vertex *iv : iface)
    for (Face *f : faces_at(iv)) {
      if (bounds_outside(f))
        continue;
      std::vector<Vertex *> on_face;
      int nv = 0;
      red_g_nvf(f, &nv);
      on_face.resize(static_cast<size_t>(nv));
      red_g_vflist(f, on_face.data(), nv);
      for (Vertex *nvx : on_face) {
        if (!new_front_vertex(g, nvx) || joining(iv, nvx))
          continue;
        Edge *e = nullptr;
        if (!face_edge(iv, nvx, f, 100, &e)) {
          crk_grow_report("Edge not added\n", "ThreeDCrk.AddInterfaceEdge:  Edge not added.");
          return 0;
        }
        append_unique(added, e);
      }
    }
  for (Edge *e : added)
    append_unique(g->connect, e);
  return 1;
}

int
CreateConnectEdges(CrkGrowStep *g)
{
  SifResp *r = g->r;
  const int n = r->n_sdv + 1;
  const int nv = static_cast<int>(g->old_v.size());
  std::vector<GeoPoint> ends(static_cast<size_t>(nv));
  std::vector<int> pos(static_cast<size_t>(nv));
  lstHandle vl = part(g->crk)->fronts[g->frt].frontVLST;
  if (nv < 1 ||
      !GetSegEndPosition(vl, g->tol, ends.data(), pos.data(), n, r->pt_list, r->new_pts)) {
    crk_grow_report("Error getting front points\n",
                    "ThreeDCrk.CreateConnectEdges:  Error getting front points.");
    return 0;
  }
  const bool closed = OdcSendMsg(g->crk, "closedFront", g->frt, 0, 0, 0, 0, 0) != 0;
  Region *outer = free_region();
  CrkNewFront &nf = g->nf;
  for (int k = 0; k < nv; k++) {
    Vertex *a = g->old_v[static_cast<size_t>(k)], *b = nullptr;
    int ref = 0;
    Region *reg = nullptr;
    if (k == 0) {
      b = nf.v0.front();
      ref = 0;
      reg = r->fit_pts[nf.i1.front()].reg;
    } else if (k == nv - 1) {
      if (closed)
        continue;
      b = nf.v1.back();
      ref = n - 1;
      reg = r->fit_pts[nf.i1.back()].reg;
    } else {
      const int idx = pos[static_cast<size_t>(k)];
      for (size_t j = 0; j < nf.edges.size() && !b; j++) {
        if (nf.i0[j] == idx)
          b = nf.v0[j];
        else if (nf.i1[j] == idx)
          b = nf.v1[j];
      }
      ref = std::min(idx + 1, n - 1);
      reg = r->fit_pts[ref].reg;
    }
    if (!b || b == a)
      continue;
    float tol = g->tol;
    const float d = dist(xyz(a), xyz(b));
    if (10 * tol > d)
      tol = d / 100;
    if (reg == outer) {
      reg = nullptr;
      const std::vector<Region *> rb = regions_at(b);
      for (Region *ra : regions_at(a))
        if (ra != outer && std::find(rb.begin(), rb.end(), ra) != rb.end()) {
          reg = ra;
          break;
        }
    }
    if (!AddConnectEdge(g, a, b, ref, reg, &tol)) {
      crk_grow_report("No connecting edges added\n",
                      "ThreeDCrk.CreateConnectEdges:  No connecting edges added.");
      return 0;
    }
  }
  return AddInterfaceEdge(g);
}

int
CreateInterFrontEdge(CrkGrowStep *g)
{
  std::vector<Vertex *> old_verts;
  for (Edge *e : g->old_e) {
    Vertex *v[2];
    red_g_ve(e, &v[0], &v[1]);
    append_unique(old_verts, v[0]);
    append_unique(old_verts, v[1]);
  }
  for (Vertex *v : old_verts)
    for (Face *f : faces_at(v)) {
      if (bounds_outside(f))
        continue;
      int nv = 0;
      red_g_nvf(f, &nv);
      std::vector<Vertex *> on_face(static_cast<size_t>(nv));
      red_g_vflist(f, on_face.data(), nv);
      Vertex *nearest = nullptr;
      float best = 1e30f;
      for (Vertex *w : on_face)
        if (new_front_vertex(g, w) && dist(xyz(w), xyz(v)) < best) {
          best = dist(xyz(w), xyz(v));
          nearest = w;
        }
      if (!nearest || nearest == v || joining(v, nearest))
        continue;
      Edge *e = nullptr;
      if (!face_edge(v, nearest, f, 100, &e))
        return 0;
      append_unique(g->inter, e);
    }
  return 1;
}

namespace {

// The step's record of front frt: the old front and its length.
bool
grow_step(OdcObject crk, int frt, CrkGrowStep *g)
{
  ThreeDCrkPart *p = part(crk);
  if (!p || frt < 0 || frt >= p->num_fronts || frt >= p->alloc_fronts)
    return false;
  g->crk = crk;
  g->frt = frt;
  g->r = &p->sif_resp[frt];
  g->tol = 0.1f * p->tolerance;
  g->old_v = list_items<Vertex *>(p->fronts[frt].frontVLST);
  g->old_e = list_items<Edge *>(p->fronts[frt].frontELST);
  g->front_len = 0;
  FrontLength(p->fronts[frt].frontELST, &g->front_len);
  return g->r->n_sdv > 0;
}

} // namespace

int
CreateEdges(OdcObject crk, int frt, Reg_pnt *, int *n_edges, Edge ***edges)
{
  uikglobal.gbl_message(Info, "Adding the new crack edges\n");
  CrkGrowStep g{};
  if (!grow_step(crk, frt, &g))
    return 0;
  const std::vector<int> loc = located_points(g.r);
  if (loc.size() < 2) {
    crk_grow_report("Error adding new front edges\n",
                    "ThreeDCrk.CreateEdges:  Error adding new front edges.");
    return 0;
  }
  if (!CreateNewFrontEdges(&g, loc) || !CreateConnectEdges(&g) || !CreateInterFrontEdge(&g))
    return 0;
  std::vector<Edge *> all;
  for (Edge *e : g.nf.edges)
    if (e)
      all.push_back(e);
  all.insert(all.end(), g.connect.begin(), g.connect.end());
  all.insert(all.end(), g.inter.begin(), g.inter.end());
  *n_edges = static_cast<int>(all.size());
  *edges = static_cast<Edge **>(utl_calloc(all.empty() ? 1 : all.size(), sizeof(Edge *)));
  std::copy(all.begin(), all.end(), *edges);
  return 1;
}

OdcReturnVal
GrowCrack(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  const int edge_division = static_cast<int>(a3);
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r)
    return 0;
  if (!r->fit_avail) {
    utl_echo_printf("ThreeDCrk.GrowCrack: no fitted new crack front.\n");
    return 0;
  }
  KeepLevel keep;
  set_level(GEO);
  Divisions divisions;
  if (edge_division == 1)
    divisions = record_divisions();
  set_level(GEO);
  CrkGrowStep g{};
  grow_step(self, frt, &g);
  remove_front_refinement(g.old_e, g.old_v);
  set_level(GEO);
  int n_new = 0;
  Edge **made = nullptr;
  if (!CreateEdges(self, frt, r->fit_pts, &n_new, &made))
    return 0;
  std::vector<Edge *> set = g.old_e;
  for (int i = 0; i < n_new; i++)
    if (alive_edge(made[i]))
      append_unique(set, made[i]);
  utl_free(made);
  Region **regs = static_cast<Region **>(utl_calloc(5, sizeof(Region *)));
  int n_reg = 5;
  crk_lib_NumRegionsOfEdges(static_cast<int>(set.size()), set.data(), &n_reg, &regs);
  std::vector<Face *> faces;
  const bool built = n_reg > 0 && faces_from_edges(&g.tol, static_cast<int>(set.size()), set.data(),
                                                   n_reg, regs, &faces);
  utl_free(regs);
  if (!built)
    return 0;
  std::vector<FaceData> data;
  for (Face *f : faces)
    data.push_back(FaceData{f, GEO});
  gblFaceCollection col{static_cast<int>(data.size()), data.data()};
  if (!red_CrackFaceNormals(self, &col)) {
    crk_grow_report("Collected faces not all adjacent\n",
                    "ThreeDCrk.GrowCrack: Collected faces not all adjacent.");
    return 0;
  }
  if (!red_prop_crack(self, &col, 0))
    return 0;
  for (Edge *e : set) {
    Edge *srg = srg_child(e);
    Egeomdesc_attr *d =
        srg && srg->a_ptr
            ? reinterpret_cast<Egeomdesc_attr *>(sas_edge(GET_E_GEOMDESC, arg(srg->a_ptr), 0, 0, 0))
            : nullptr;
    int n_seg = 1;
    if (d && d->geo_func && d->geo_func->minsubdv_func)
      d->geo_func->minsubdv_func(reinterpret_cast<Edge_attrib *>(srg->a_ptr), &n_seg);
    if (!subdivide(srg, n_seg, 1, 1)) {
      crk_grow_report("Error subdividing edges\n", "ThreeDCrk.GrowCrack: Error subdividing edges.");
      return 0;
    }
  }
  if (edge_division == 1)
    reapply_divisions(divisions);
  part(self)->sif_hist_saved = 0;
  return 1;
}

OdcReturnVal
TearMoreFaces(ODC_METHOD_PARAMS)
{
  auto *col = static_cast<gblFaceCollection *>(OdcArgToPtr(a1));
  const int branch = static_cast<int>(a2);
  KeepLevel keep;
  set_level(GEO);
  Region *outer = free_region();
  for (int i = 0; col && i < col->num_faces; i++) {
    Face *f = col->face_data[i].face;
    if (!f)
      continue;
    for (Region *r : regions_at(f))
      if (r != outer)
        red_d_sdmregion(r);
    red_d_sdmarea(f);
  }
  if (!col || !red_prop_crack(self, col, branch)) {
    crk_grow_report("Error propagating the crack\n",
                    "ThreeDCrk.TearMoreFaces:  Error propagating the crack.");
    return 0;
  }
  set_level(GEO);
  if (!OdcSendMsg(self, "fillFrontLists", 0, 0, 0, 0, 0, 0)) {
    crk_grow_report("Error getting new tips\n",
                    "ThreeDCrk.TearMoreFaces:  Error getting new tips.");
    return 0;
  }
  return 1;
}
