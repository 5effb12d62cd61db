// Subregion faces next to the cracks and the segment counts of their edges for the remeshing
// after growth, and the crack-face conditions carried over to the grown faces.
#include "Gbl/gbl_autosdv.h"

#include "CrkObj/crk_sup.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_auto_int.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_srg.h"
#include "Msh/msh_loops.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using gbl_auto::ends_of;
using gbl_auto::KeepLevel;
using gbl_auto::xyz;

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

double
chord(Edge *e)
{
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  const GeoPoint p = xyz(v0), q = xyz(v1);
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

// The length a side is cut by: its chord, unless the chord plainly misrepresents the side. A
// grown open front is one edge from one surface point to the other, a half circle whose chord
// is the crack's mouth: cut by its chord, such a front got fewer elements at every step. An
// edge whose chord is under 0.8 of its length along the curve (an arc of more than about 120
// degrees) is measured along the curve; flatter edges keep their chord.
double
side_length(Edge *e)
{
  const double c = chord(e);
  const double len = segLength(e);
  return std::isfinite(len) && c < 0.8 * len ? len : c;
}

int
nseg_of(Edge *e)
{
  return e && e->a_ptr
             ? int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(e->a_ptr), 0, 0, 0)))
             : 0;
}

// Whether the SRG edge's GEO parent is an edge of a crack-front template.
bool
template_parent(Edge *e)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetSrgEdgeParentEntity(e, GEO, &p);
  return p.type == EDGE && p.top.e && p.top.e->a_ptr &&
         reinterpret_cast<intptr_t>(sas_geo_edge(GET_TMPL, a(p.top.e->a_ptr), 0, 0, 0)) == 1;
}

int
group_of(FaceClass c)
{
  if (c == 4 || c == 5 || c == 7)
    return 0;
  if (c == 2 || c == 3 || c == 6)
    return 1;
  return 2;
}

// The mean first-segment length at v of the edges that qualify, the sum divided by the count
// plus one.
template <class Pred>
float
mean_first_length(Vertex *v, Pred qualifies)
{
  double sum = 0;
  int count = 0;
  for (Edge *e : red_vertex_edges(v)) {
    if (!qualifies(e))
      continue;
    float len = 0;
    gbl_auto_DetermineEdgeLength(e, v, &len);
    sum += len;
    count++;
  }
  return float(sum / (count + 1));
}

bool
holds_condition(Face *f, int bc_num)
{
  const int n = int(reinterpret_cast<intptr_t>(sas_geo_face(GET_NUMBC, a(f->a_ptr), 0, 0, 0)));
  for (int i = 0; i < n; i++)
    if (int(reinterpret_cast<intptr_t>(sas_geo_face(GET_BC, a(f->a_ptr), i, 0, 0))) == bc_num)
      return true;
  return false;
}

} // namespace

namespace gbl_auto {

int
graded_count(double big, double small, double len)
{
  if (!(small > 0) || !(big > 0))
    return 1;
  if (small >= len)
    return 1;
  // Equal sizes never fall below the smaller one: the uniform count instead.
  if (big - small <= 1e-9 * big)
    return int(std::ceil(len / small));
  const double slope = (small - big) / (len - small);
  double sum = big, last = big;
  int sizes = 1;
  // The sizes fall by at least slope * big per step, so the loop ends; the bound only guards
  // against values no model gives.
  while (last >= small && sizes < 100000) {
    last = big + slope * sum;
    sum += last;
    sizes++;
  }
  return sizes + 2;
}

std::vector<int>
share_counts(const std::vector<double> &lengths, int n)
{
  const size_t m = lengths.size();
  std::vector<int> k(m, 0);
  if (m == 0)
    return k;
  double total = 0;
  for (double l : lengths)
    total += l;
  int sum = 0;
  for (size_t i = 0; i < m; i++) {
    k[i] = nearest_int(float(lengths[i] * n), float(total));
    sum += k[i];
  }
  for (size_t j = 0; sum > n; j = (j + 1) % m, sum--)
    k[j]--;
  for (size_t j = 0; sum < n; j = (j + 1) % m, sum++)
    k[j]++;
  for (int &x : k)
    x = std::max(x, 1);
  return k;
}

} // namespace gbl_auto

int
nearest_int(float num, float den)
{
  if (num == 0.0f || den == 0.0f)
    return 0;
  const double q = double(num) / double(den);
  const double i = std::floor(q);
  return int(q - i > 0.5 ? i + 1 : i);
}

int
gbl_auto_ClassifyFace(Face *f, FaceClass *f_class)
{
  KeepLevel keep;
  red_setmodel(SRG_MODEL);
  int loops = 0, n = 0;
  red_g_nlf(f, &loops);
  red_g_nef(f, &n);
  std::vector<Edge *> edges(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, edges.data(), n);
  int front = 0, mouth = 0;
  for (Edge *e : edges) {
    const DCedge c = sas_GetDCedge(e);
    front += c == eFrntBdry;
    mouth += c == eOpenBdry;
  }
  FaceClass c = 0;
  if (loops > 1)
    c = 1;
  else if (front > 0)
    c = n == 4 ? 4 : n == 3 ? 5 : n > 4 ? 7 : 0;
  else if (mouth == 0)
    c = n == 4 ? 2 : n == 3 ? 3 : n > 4 ? 6 : 0;
  *f_class = c;
  return 1;
}

int
gbl_auto_OrderFaceByClass(Face **f_list, FaceClass *f_class, int n_faces)
{
  if (n_faces <= 1)
    return 1;
  std::vector<std::pair<Face *, FaceClass>> v;
  for (int i = 0; i < n_faces; i++)
    v.push_back({f_list[i], f_class[i]});
  std::stable_sort(v.begin(), v.end(), [](const auto &x, const auto &y) {
    return group_of(x.second) < group_of(y.second);
  });
  for (int i = 0; i < n_faces; i++) {
    f_list[i] = v[size_t(i)].first;
    f_class[i] = v[size_t(i)].second;
  }
  return 1;
}

int
gbl_auto_CurEdgeSdv(Edge *e, int *n_seg, float *ratio)
{
  *n_seg = nseg_of(e);
  const float *r =
      e && e->a_ptr
          ? reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, a(e->a_ptr), 0, 0, 0))
          : nullptr;
  *ratio = r ? *r : 1.0f;
  return 1;
}

int
gbl_auto_DetermineEdgeLength(Edge *e, Vertex *vt, float *len)
{
  *len = 0;
  if (!e || !vt || !vt->a_ptr)
    return 0;
  Vertex *sdv = reinterpret_cast<Vertex *>(sas_srg_vertex(GET_S_V_PTR, a(vt->a_ptr), 0, 0, 0));
  if (!sdv)
    return 0;
  for (Edge *se : red_vertex_edges(sdv)) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetSdvEdgeParentEntity(se, SRG, &p);
    if (p.type == EDGE && p.top.e == e) {
      *len = float(chord(se));
      return 1;
    }
  }
  return 0;
}

int
gbl_auto_DetermineEdgeSdv(Edge *e, int *n_seg, float *ratio)
{
  *n_seg = 4;
  *ratio = 1.0f;
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  if (!v0 || !v1)
    return 0;
  const DCvt c0 = sas_GetDCvt(v0);
  const bool tip_first = c0 == vOpenBdry || c0 == vMixedBdry;
  Vertex *tip = tip_first ? v0 : v1, *other = tip_first ? v1 : v0;
  const float begin = mean_first_length(tip, [](Edge *x) {
    const DCedge c = sas_GetDCedge(x);
    return c == eOpenBdry || c == eFrntBdry || template_parent(x);
  });
  const float end = mean_first_length(other, [](Edge *x) { return nseg_of(x) >= 1; });
  if (!(begin > 0) || !(end > 0))
    return 0;
  float r = tip_first ? begin / end : end / begin;
  *ratio = std::clamp(r, 0.05f, 20.0f);
  const double len = segLength(e);
  const double big = std::max(begin, end), small = std::min(begin, end);
  if (small >= len) {
    *n_seg = 1;
    *ratio = 1.0f;
    return 1;
  }
  *n_seg = gbl_auto::graded_count(big, small, len);
  return 1;
}

int
gbl_auto_SubdivideSegment(EdgeSegment *edge_seg,
                          int seg,
                          float size_frtsdv,
                          float *ratio,
                          Edge **e_list,
                          int *e_sdv,
                          int n_edges,
                          int *given_nsdv)
{
  EdgeSegment &s = edge_seg[seg];
  auto mark_of = [&](Edge *e) -> int * {
    for (int i = 0; i < n_edges; i++)
      if (e_list[i] == e)
        return &e_sdv[i];
    return nullptr;
  };
  bool fixed = false;
  for (int i = 0; i < s.num_edges; i++)
    if (int *m = mark_of(s.edges[i]); m && *m == 1)
      fixed = true;
  if (fixed) {
    int sum = 0;
    for (int i = 0; i < s.num_edges; i++) {
      int n = 0;
      gbl_auto_CurEdgeSdv(s.edges[i], &n, ratio);
      sum += n;
    }
    if (*given_nsdv == 0)
      *given_nsdv = sum;
    return 1;
  }
  std::vector<double> lens;
  double total = 0;
  for (int i = 0; i < s.num_edges; i++) {
    lens.push_back(side_length(s.edges[i]));
    total += lens.back();
  }
  int n = std::max(nearest_int(float(total), size_frtsdv), 1);
  if (*given_nsdv > 0)
    n = *given_nsdv;
  else
    *given_nsdv = n;
  const std::vector<int> k = gbl_auto::share_counts(lens, n);
  for (int i = 0; i < s.num_edges; i++) {
    red_sdv_ve(s.edges[i], k[size_t(i)], ratio, 1);
    if (int *m = mark_of(s.edges[i]))
      *m = 1;
  }
  return 1;
}

int
gbl_auto_DuplicateFaceBC(lstHandle faceLST, Face *bc_face, int bc_num)
{
  for (lstPos p = lstFIRST(faceLST); p && p != lstEND(faceLST); p = lstNEXT(faceLST, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(faceLST, p, &d);
    Face *f = d ? *reinterpret_cast<Face **>(d) : nullptr;
    // A face that holds the condition already (from an earlier step) is not given it twice.
    if (!f || f == bc_face || !f->a_ptr || holds_condition(f, bc_num))
      continue;
    if (!sas_geo_face(ADD_BC, a(f->a_ptr), bc_num, 0, 0)) {
      std::printf("Cannot attach more than 6 bc's to a face\n");
      std::fflush(stdout);
    }
  }
  return 1;
}

int
gbl_auto_ApplyBCs(void)
{
  KeepLevel keep;
  int num = 0;
  gas_GetNumCRKs(&num);
  lstHandle faces = nullptr;
  lstINIT(&faces, sizeof(Face *));
  for (int slot = 1; slot <= num; slot++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) != gasTrue || !crk)
      continue;
    const int type = int(gbl_crk::send(crk, "typeOf"));
    if (type < 1 || type > 3)
      continue;
    FillMainFaceLST(crk, GEO, faces);
    red_setmodel(GEO_MODEL);
    for (lstPos p = lstFIRST(faces); p && p != lstEND(faces); p = lstNEXT(faces, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(faces, p, &d);
      Face *f = d ? *reinterpret_cast<Face **>(d) : nullptr;
      if (!f || !f->a_ptr)
        continue;
      const int bc = int(reinterpret_cast<intptr_t>(sas_geo_face(GET_BC, a(f->a_ptr), 0, 0, 0)));
      if (bc != -1) {
        gbl_auto_DuplicateFaceBC(faces, f, bc);
        break;
      }
    }
  }
  lstFREE(&faces);
  return 1;
}

// ---- Corners, segments and the band face

namespace {

// The outer loop of the face; a face of one loop whose orientation cannot be told (no
// geometry) has that loop.
Loop *
outer_loop(Face *f)
{
  const std::vector<Loop *> loops = msh_loops_from_outer(f);
  if (!loops.empty())
    return loops[0];
  Loop *l = nullptr;
  red_g_lf(f, FIRST, &l);
  return l;
}

// The vertices of the face's first loop in loop order.
std::vector<Vertex *>
loop_vertices(Face *f)
{
  std::vector<Vertex *> out;
  Loop *l = outer_loop(f);
  if (!l)
    return out;
  for (Vertexuse *vu : msh_loop_uses(l))
    if (vu && vu->vuv_ptr)
      out.push_back(vu->vuv_ptr);
  return out;
}

// The edges of the face's first loop in loop order.
std::vector<Edge *>
loop_edges(Face *f)
{
  std::vector<Edge *> out;
  Loop *l = outer_loop(f);
  if (!l)
    return out;
  for (Vertexuse *vu : msh_loop_uses(l))
    if (vu && vu->upptr == EDGEUSE && vu->up.vueu_ptr)
      out.push_back(vu->up.vueu_ptr->eue_ptr);
  return out;
}

int
num_loops(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

Vertex *
other_end(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends_of(e, &a, &b);
  return a == v ? b : a;
}

bool
has_end(Edge *e, Vertex *v)
{
  Vertex *a, *b;
  ends_of(e, &a, &b);
  return v && (a == v || b == v);
}

double
segment_length(const EdgeSegment &s)
{
  double l = 0;
  for (int i = 0; i < s.num_edges; i++)
    l += chord(s.edges[i]);
  return l;
}

bool
segment_marked(const EdgeSegment &s, Edge **e_list, const int *e_sdv, int n_edges)
{
  for (int i = 0; i < s.num_edges; i++)
    for (int k = 0; k < n_edges; k++)
      if (e_list[k] == s.edges[i] && e_sdv[k] == 1)
        return true;
  return false;
}

// The face's segments from its corners; storage for them lives in the caller's vectors.
struct Segments {
  std::vector<Vertex *> corners;
  std::vector<std::vector<Edge *>> store;
  std::vector<EdgeSegment> segs;
};

bool
segments_of(Face *f, Segments *out)
{
  Vertex *c[4] = {};
  int n = 0;
  if (!gbl_auto_GetCornerVerts(f, c, &n) || n < 3)
    return false;
  out->corners.assign(c, c + n);
  std::vector<Edge *> edges = loop_edges(f);
  const int nel = int(edges.size());
  out->store.assign(size_t(n), std::vector<Edge *>(size_t(nel > 0 ? nel : 1), nullptr));
  out->segs.resize(size_t(n));
  for (int i = 0; i < n; i++)
    out->segs[size_t(i)] = EdgeSegment{0, out->store[size_t(i)].data()};
  gbl_auto_EdgeSegments(c, n, edges.data(), nel, out->segs.data());
  return true;
}

// The number of front edges of the segments and the segment of the last one.
int
front_edges(const Segments &s, int *last_seg)
{
  int count = 0;
  for (size_t k = 0; k < s.segs.size(); k++)
    for (int i = 0; i < s.segs[k].num_edges; i++)
      if (sas_GetDCedge(s.segs[k].edges[i]) == eFrntBdry) {
        count++;
        *last_seg = int(k);
      }
  return count;
}

// One end of the band edge: an existing vertex near the point, else a split of an edge near
// it. *fresh tells a vertex made by the split.
bool
band_point(Face *f, GeoPoint pt, float srg_len, Map_pnt *mp, bool *fresh, EdgPnt *split)
{
  *fresh = false;
  float vtol = 0.25f * srg_len;
  VtxPnt vp{};
  GeoPoint q = pt;
  bool found = false;
  if (gbl_clstpt_vertex(SRG, &vtol, &q, &vp, 0) == 1 && vp.vertex) {
    pt = xyz(vp.vertex);
    found = true;
  } else {
    float etol = 0.2f * srg_len;
    EdgPnt ep{};
    q = pt;
    if (gbl_clstpt_edge(SRG, &etol, &q, &ep, 0) == 1 && ep.edge && GblSptSe(&ep) == 1) {
      pt = GeoPoint{ep.x, ep.y, ep.z};
      *split = ep;
      *fresh = true;
      found = true;
    }
  }
  if (!found)
    return false;
  float ftol = 0.25f * srg_len;
  return gbl_i_clstpt_face(SRG, &ftol, f, &pt, mp, 0) == 1;
}

// A vertex of the face's loop, other than its corners, within a quarter of the band's width
// of the point.
Vertex *
side_vertex(Face *f, const std::vector<Vertex *> &corners, GeoPoint pt, float srg_len)
{
  Vertex *best = nullptr;
  double best_d = 0.25 * srg_len;
  for (Vertex *v : loop_vertices(f)) {
    if (std::find(corners.begin(), corners.end(), v) != corners.end())
      continue;
    const GeoPoint q = xyz(v);
    const double d =
        std::sqrt(double(q.x - pt.x) * (q.x - pt.x) + double(q.y - pt.y) * (q.y - pt.y) +
                  double(q.z - pt.z) * (q.z - pt.z));
    if (d <= best_d) {
      best = v;
      best_d = d;
    }
  }
  return best;
}

// The face's map point at one of its vertices.
bool
on_face(Face *f, Vertex *v, float srg_len, Map_pnt *mp)
{
  GeoPoint pt = xyz(v);
  float ftol = 0.25f * srg_len;
  return gbl_i_clstpt_face(SRG, &ftol, f, &pt, mp, 0) == 1;
}

// Whether an edge already runs between the two vertices.
bool
joined(Vertex *a, Vertex *b)
{
  if (!a || !b)
    return false;
  for (Edge *e : red_vertex_edges(a))
    if (has_end(e, b))
      return true;
  return false;
}

// Undoes the split that made the vertex at the edge point.
void
unsplit(const EdgPnt &ep)
{
  float tol = 1e-6f;
  VtxPnt vp{};
  GeoPoint q{ep.x, ep.y, ep.z};
  if (gbl_clstpt_vertex(SRG, &tol, &q, &vp, 0) != 1 || !vp.vertex)
    return;
  const std::vector<Edge *> at = red_vertex_edges(vp.vertex);
  if (at.empty())
    return;
  EdgPnt e = ep;
  e.edge = at[0];
  GblUnsptSe(&e);
}

} // namespace

int
gbl_auto_GetCornerVerts(Face *f, Vertex **v_corners, int *n_corners)
{
  KeepLevel keep;
  red_setmodel(SRG_MODEL);
  *n_corners = 0;
  if (!f || num_loops(f) > 1)
    return 0;
  std::vector<Vertex *> v = loop_vertices(f);
  const int nv = int(v.size());
  if (nv == 3 || nv == 4) {
    for (int i = 0; i < nv; i++)
      v_corners[i] = v[size_t(i)];
    *n_corners = nv;
    return 1;
  }
  const int type =
      f->a_ptr ? int(reinterpret_cast<intptr_t>(sas_face(GET_F_GEOTYPE, a(f->a_ptr), 0, 0, 0)))
               : FREE_GEOT;
  int want = 0;
  if ((type == PLAN_FACE || type == BSPL_FACE) && nv > 4)
    want = 4;
  else if (type == BZIE_FACE && nv > 3)
    want = 3;
  if (want == 0)
    return 0;
  int n = want;
  gbl_auto_GetBestCorners(f, v.data(), nv, v_corners, &n);
  *n_corners = n;
  return 1;
}

int
gbl_auto_GetBestCorners(Face *f, Vertex **v_list, int n_verts, Vertex **v_corners, int *n_corners)
{
  const int want = *n_corners;
  float box[4] = {0, 0, 0, 0};
  if (f && f->a_ptr)
    sas_face(GET_FACE_BOX, a(f->a_ptr), a(box), 0, 0);
  std::vector<std::pair<double, double>> uv(size_t(n_verts), {0.0, 0.0});
  for (int i = 0; i < n_verts; i++) {
    Map_pnt mp{};
    float tol = 1e-4f;
    if (gbl_mapvt_face(SRG, f, v_list[i], &tol, &mp) == 1)
      uv[size_t(i)] = {mp.u, mp.v};
  }
  int found = 0;
  for (int i = 0; i < n_verts && found < 4; i++) {
    const float u = float(uv[size_t(i)].first), w = float(uv[size_t(i)].second);
    if ((u == box[0] || u == box[1]) && (w == box[2] || w == box[3]))
      v_corners[found++] = v_list[i];
  }
  if (found >= want) {
    *n_corners = found;
    return 1;
  }
  // The sharpest turns in the parameter plane: the smallest absolute cosine between the two
  // sides at a vertex.
  std::vector<double> value(size_t(n_verts), 10.0);
  for (int i = 0; i < n_verts; i++) {
    const auto &p = uv[size_t((i + n_verts - 1) % n_verts)], &c = uv[size_t(i)],
               &nx = uv[size_t((i + 1) % n_verts)];
    const double ax = nx.first - c.first, ay = nx.second - c.second;
    const double bx = c.first - p.first, by = c.second - p.second;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    value[size_t(i)] = la > 0 && lb > 0 ? std::fabs(ax * bx + ay * by) / (la * lb) : 10.0;
  }
  for (int k = 0; k < want; k++) {
    int best = -1;
    for (int i = 0; i < n_verts; i++)
      if (best < 0 || value[size_t(i)] <= value[size_t(best)])
        best = i;
    v_corners[k] = v_list[best];
    value[size_t(best)] = 10.0;
  }
  *n_corners = want;
  return 1;
}

int
gbl_auto_EdgeSegments(
    Vertex **v_corners, int n_corners, Edge **e_list, int nel, EdgeSegment *edge_seg)
{
  for (int k = 0; k < n_corners; k++)
    edge_seg[k].num_edges = 0;
  if (n_corners <= 0 || nel <= 0)
    return 1;
  auto is_corner = [&](Vertex *v) {
    for (int k = 0; k < n_corners; k++)
      if (v_corners[k] == v)
        return true;
    return false;
  };
  auto in_face = [&](Edge *e) {
    for (int i = 0; i < nel; i++)
      if (e_list[i] == e)
        return true;
    return false;
  };
  Vertex *cur = v_corners[0];
  Edge *prev = nullptr;
  int seg = 0;
  // Each edge of the face is taken once at most on the way round.
  for (int step = 0; step < nel && seg < n_corners; step++) {
    Edge *next = nullptr;
    for (Edge *e : red_vertex_edges(cur))
      if (e != prev && in_face(e)) {
        next = e;
        break;
      }
    if (!next)
      break;
    EdgeSegment &s = edge_seg[seg];
    if (s.num_edges < nel)
      s.edges[s.num_edges++] = next;
    cur = other_end(next, cur);
    prev = next;
    if (is_corner(cur))
      seg++;
    if (cur == v_corners[0])
      break;
  }
  return 1;
}

int
gbl_auto_AddSRGFace(Face *f, float srg_len)
{
  KeepLevel keep;
  red_setmodel(SRG_MODEL);
  if (!f || num_loops(f) > 1)
    return 0;
  Segments s;
  if (!segments_of(f, &s))
    return 0;
  int r = 0;
  if (front_edges(s, &r) != 1 || !(srg_len > 0))
    return 0;
  const int n = int(s.corners.size());
  auto side_edge = [&](Vertex *corner) -> Edge * {
    for (int k = 0; k < n; k++) {
      if (k == r)
        continue;
      const EdgeSegment &g = s.segs[size_t(k)];
      for (int i = 0; i < g.num_edges; i++)
        if (has_end(g.edges[i], corner))
          return g.edges[i];
    }
    return nullptr;
  };
  // The front segment's own two corners: the walk that numbers the segments may run against
  // the order of the corners, so segment r need not run from corner r to corner r + 1.
  std::vector<Vertex *> front_corners;
  const EdgeSegment &fs = s.segs[size_t(r)];
  for (Vertex *c : s.corners)
    for (int i = 0; i < fs.num_edges; i++)
      if (has_end(fs.edges[i], c) &&
          std::find(front_corners.begin(), front_corners.end(), c) == front_corners.end())
        front_corners.push_back(c);
  if (front_corners.size() != 2)
    return 0;
  Vertex *c0 = front_corners[0], *c1 = front_corners[1];
  Edge *e0 = side_edge(c0), *e1 = side_edge(c1);
  if (!e0 || !e1)
    return 0;
  auto along = [&](Edge *e, Vertex *corner) {
    const GeoPoint p = xyz(corner), q = xyz(other_end(e, corner));
    const double len = chord(e);
    GeoPoint d{0, 0, 0};
    if (len > 0)
      d = GeoPoint{float((q.x - p.x) / len), float((q.y - p.y) / len), float((q.z - p.z) / len)};
    return GeoPoint{p.x + srg_len * d.x, p.y + srg_len * d.y, p.z + srg_len * d.z};
  };
  Map_pnt ends[2] = {};
  bool fresh0 = false, fresh1 = false;
  EdgPnt split0{}, split1{};
  // Around a closed front the band of the face next door has already split the side this face
  // shares with it: that vertex, on this face's loop and no corner of it, is this band's end
  // as well, so that every face along the front gets its band.
  Vertex *shared0 = side_vertex(f, s.corners, along(e0, c0), srg_len);
  Vertex *shared1 = side_vertex(f, s.corners, along(e1, c1), srg_len);
  if (!(shared0 ? on_face(f, shared0, srg_len, &ends[0])
                : band_point(f, along(e0, c0), srg_len, &ends[0], &fresh0, &split0)))
    return 0;
  if (!(shared1 ? on_face(f, shared1, srg_len, &ends[1])
                : band_point(f, along(e1, c1), srg_len, &ends[1], &fresh1, &split1))) {
    if (fresh0)
      unsplit(split0);
    return 0;
  }
  if ((fresh0 || shared0) && (fresh1 || shared1) && !joined(shared0, shared1)) {
    Edge *ne = nullptr;
    Face *nf = nullptr;
    ends[0].face = ends[1].face = f;
    return GblAddSe(ends, &ne, &nf);
  }
  if (fresh0)
    unsplit(split0);
  if (fresh1)
    unsplit(split1);
  return 0;
}

// ---- Face subdivision by class

int
gbl_auto_LongestSubdividedSegment(
    EdgeSegment *edge_seg, int n_corners, int *seg, Edge **e_list, int *e_sdv, int n_edges)
{
  *seg = 0;
  double best = 0;
  bool any = false;
  for (int k = 0; k < n_corners; k++) {
    const double l = segment_length(edge_seg[k]);
    if (segment_marked(edge_seg[k], e_list, e_sdv, n_edges) && l > 0 && l > best) {
      best = l;
      *seg = k;
      any = true;
    }
  }
  if (any)
    return 1;
  best = -1;
  for (int k = 0; k < n_corners; k++) {
    const double l = segment_length(edge_seg[k]);
    if (l > best) {
      best = l;
      *seg = k;
    }
  }
  return 1;
}

int
gbl_auto_OtherLongestSegment(EdgeSegment *edge_seg,
                             int pos1,
                             int pos2,
                             Edge **e_list,
                             int *e_sdv,
                             int n_edges,
                             int *seg1,
                             int *seg2,
                             int *subd,
                             float *l1,
                             float *l2)
{
  const bool m1 = segment_marked(edge_seg[pos1], e_list, e_sdv, n_edges);
  const bool m2 = segment_marked(edge_seg[pos2], e_list, e_sdv, n_edges);
  const double len1 = segment_length(edge_seg[pos1]), len2 = segment_length(edge_seg[pos2]);
  if (m1 != m2) {
    *seg1 = m1 ? pos1 : pos2;
    *seg2 = m1 ? pos2 : pos1;
    *subd = 1;
  } else {
    *subd = 0;
    const int n1 = edge_seg[pos1].num_edges, n2 = edge_seg[pos2].num_edges;
    const bool first = n1 > n2 || (n1 == n2 && len1 >= len2);
    *seg1 = first ? pos1 : pos2;
    *seg2 = first ? pos2 : pos1;
  }
  *l1 = float(*seg1 == pos1 ? len1 : len2);
  *l2 = float(*seg2 == pos1 ? len1 : len2);
  return 1;
}

int
gbl_auto_OppositeLength(EdgeSegment *edge_seg, int cur_seg, int opp_seg, int *nsdv)
{
  const float t = gbl_auto_state()->auto_prop.transition;
  if (t < 0)
    return 1;
  const bool long_opp = segment_length(edge_seg[opp_seg]) / 2 > segment_length(edge_seg[cur_seg]);
  const int c =
      long_opp ? nearest_int(float(*nsdv) * 0.5f * t, 1) : nearest_int(float(*nsdv) * t, 1);
  if (c < *nsdv)
    *nsdv = c;
  return 1;
}

int
gbl_auto_SubdivideEdges(
    Face *f, FaceClass f_class, float size_frtsdv, Edge **e_list, int *e_sdv, int n_edges)
{
  (void)f_class;
  KeepLevel keep;
  red_setmodel(SRG_MODEL);
  Segments s;
  if (!segments_of(f, &s))
    return 0;
  const int n = int(s.corners.size());
  EdgeSegment *g = s.segs.data();
  int front_seg = 0;
  const int fronts = front_edges(s, &front_seg);
  float ratio = 1.0f;
  int given = 0;
  auto sub = [&](int seg) {
    gbl_auto_SubdivideSegment(g, seg, size_frtsdv, &ratio, e_list, e_sdv, n_edges, &given);
  };
  int seg1 = 0, seg2 = 0, subd = 0;
  float l1 = 0, l2 = 0;
  if (fronts == 1) {
    sub(front_seg);
    if (n == 4)
      sub((front_seg + 2) % 4);
    given = 0;
    const int p1 = (front_seg + 1) % n;
    const int p2 = n == 4 ? (front_seg + 3) % 4 : (front_seg + 2) % 3;
    gbl_auto_OtherLongestSegment(g, p1, p2, e_list, e_sdv, n_edges, &seg1, &seg2, &subd, &l1, &l2);
    sub(seg1);
    sub(seg2);
    return 1;
  }
  int lead = 0;
  gbl_auto_LongestSubdividedSegment(g, n, &lead, e_list, e_sdv, n_edges);
  sub(lead);
  if (n == 4) {
    const int o = (lead + 2) % 4;
    gbl_auto_OppositeLength(g, o, lead, &given);
    sub(o);
    gbl_auto_OtherLongestSegment(g, (lead + 1) % 4, (lead + 3) % 4, e_list, e_sdv, n_edges, &seg1,
                                 &seg2, &subd, &l1, &l2);
    if (size_frtsdv > 0 && float(given) > l1 / size_frtsdv)
      given = 0;
    sub(seg1);
    if (subd == 0 && l1 > 2 * l2)
      given = 0;
    sub(seg2);
  } else if (n == 3) {
    gbl_auto_OtherLongestSegment(g, (lead + 1) % 3, (lead + 2) % 3, e_list, e_sdv, n_edges, &seg1,
                                 &seg2, &subd, &l1, &l2);
    sub(seg1);
    sub(seg2);
  }
  return 1;
}
