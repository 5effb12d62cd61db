// Geometry operations of straight and cubic B-spline edges, and the (u, v) tests of an edge
// use. A straight edge is the segment between its end vertices; a B-spline edge's curve runs
// from its first vertex (start of the parameter range) to its second (end of the range).

#include "Red/red_edgefunc.h"

#include "Red/red_config.h"

#include "Red/red_geom_int.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>

namespace {

// A point at fraction f along the edge: linear between the vertices, or on the curve at
// fraction f of its parameter range.
int
edge_point_at(Edge_attrib *e_att, float f, GeoPoint *pt)
{
  if (Spl_crv *crv = red_geom_edge_curve(e_att))
    return red_geom_crv_eval_frac(crv, f, pt);
  GeoPoint p0, p1;
  red_geom_edge_ends(e_att, &p0, &p1);
  GeoVecLinComb(1.0f - f, &p0, f, &p1, pt);
  return 1;
}

// Net size of either kind of edge: a straight edge counts as one interval.
int
edge_netsize(Edge_attrib *e_att)
{
  if (Spl_crv *crv = red_geom_edge_curve(e_att))
    return std::max(1, red_geom_crv_netsize(crv));
  return 1;
}

float
crv_edge_ratio(const Spl_crv *crv, float t)
{
  float u0, u1;
  red_geom_crv_range(crv, &u0, &u1);
  return u1 != u0 ? (t - u0) / (u1 - u0) : 0.0f;
}

// Sample count of the hit test and the length: one chord per step of the parameter range. A
// missing or non-positive step gives one chord instead of a division by zero.
int
crv_sample_count(const Spl_crv *crv)
{
  float u0, u1;
  red_geom_crv_range(crv, &u0, &u1);
  if (!(crv->step_size > 0.0f))
    return 1;
  int np = static_cast<int>(std::floor((u1 - u0) / crv->step_size + 0.5f));
  return std::max(1, np);
}

// Polyline length of the edge sampled at count + 1 evenly spaced fractions.
float
polyline_len(Edge_attrib *e_att, int count)
{
  GeoPoint prev, cur;
  if (!edge_point_at(e_att, 0.0f, &prev))
    return 0.0f;
  float len = 0.0f;
  for (int i = 1; i <= count; ++i) {
    if (!edge_point_at(e_att, static_cast<float>(i) / static_cast<float>(count), &cur))
      return len;
    len += GeoDist(&prev, &cur);
    prev = cur;
  }
  return len;
}

// Steps 2-4 of the straight pick test for the chord p0-p1: the chord parameter p, the view-line
// parameter t and the pass/fail answer.
bool
chord_hit(const GeoPoint &p0,
          const GeoPoint &p1,
          const GeoLine *viewline,
          const float *toler,
          float *p,
          float *t)
{
  GeoLine edge_line;
  GeoGenLine(&p0, &p1, &edge_line);
  GeoLine perp;
  GeoPointPar t1, t2, t3;
  if (GeoPerpLine(&edge_line, viewline, &perp, &t1, &t2, &t3) != GeoValid)
    return false;
  const float d = std::fabs(t3) * GeoVecLen(&perp.e);
  const float allowed = (1.0f - t2) * toler[0] + t2 * toler[1];
  if (!(allowed >= d && t1 >= -red_pick_window && t1 <= 1.0f + red_pick_window))
    return false;
  *p = t1;
  *t = t2;
  return true;
}

// Graded subdivision: fractions s(i) = i·a + i·(i − 1)·b with s(0) = 0, s(n) = 1
// and segment lengths in arithmetic progression, first / last = r.
float
graded_fraction(int i, int n, float r)
{
  if (i >= n)
    return 1.0f;
  const float a = 2.0f * r / ((r + 1.0f) * static_cast<float>(n));
  const float b = a * (1.0f - r) / (2.0f * r * static_cast<float>(n - 1));
  const float fi = static_cast<float>(i);
  return fi * a + fi * (fi - 1.0f) * b;
}

int
subdivide(Edge_attrib *e_att, int n, int tquad, float r, GeoPoint *coords)
{
  if ((tquad && n < 1) || (!tquad && n <= 1))
    return 0;
  // A grading ratio must be positive: 0 or a negative value gives no segment lengths at all.
  if (!(r > 0.0f))
    return 0;
  if (n == 1)
    return edge_point_at(e_att, 0.5f, &coords[0]);
  for (int i = 1; i < n; ++i) {
    GeoPoint *dst = tquad ? &coords[2 * i - 1] : &coords[i - 1];
    if (!edge_point_at(e_att, graded_fraction(i, n, r), dst))
      return 0;
  }
  if (tquad) {
    // On a straight edge the point at the mean fraction is the midpoint of the neighbours.
    for (int i = 0; i < n; ++i) {
      const float f = 0.5f * (graded_fraction(i, n, r) + graded_fraction(i + 1, n, r));
      if (!edge_point_at(e_att, f, &coords[2 * i]))
        return 0;
    }
  }
  return 1;
}

void
free_list(Intrp_pts *pts)
{
  if (pts->points)
    utl_free(pts->points);
  pts->points = nullptr;
  pts->n = 0;
}

} // namespace

// ---- Pick tests ----

int
red_hittestline(Edge_attrib *e_att,
                const GeoLine *viewline,
                const float *toler,
                float *viewline_val,
                GeoPoint *clst_pt,
                float *ratio)
{
  GeoPoint p0, p1;
  red_geom_edge_ends(e_att, &p0, &p1);
  float p, t;
  if (!chord_hit(p0, p1, viewline, toler, &p, &t))
    return 0;
  GeoLine edge_line;
  GeoGenLine(&p0, &p1, &edge_line);
  GeoEvalLine(&p, &edge_line, clst_pt);
  *viewline_val = t;
  *ratio = p;
  return 1;
}

int
red_hittestsple(Edge_attrib *e_att,
                const GeoLine *viewline,
                const float *toler,
                float *viewline_val,
                GeoPoint *clst_pt,
                float *ratio)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv)
    return 0;
  const int np = crv_sample_count(crv);
  GeoPoint prev, cur;
  if (!red_geom_crv_eval_frac(crv, 0.0f, &prev))
    return 0;
  for (int k = 1; k <= np; ++k) {
    if (!red_geom_crv_eval_frac(crv, static_cast<float>(k) / static_cast<float>(np), &cur))
      return 0;
    float p, t;
    if (chord_hit(prev, cur, viewline, toler, &p, &t)) {
      GeoLine chord;
      GeoGenLine(&prev, &cur, &chord);
      GeoPoint near_pt, found, tang;
      GeoEvalLine(&p, &chord, &near_pt);
      GeoPointPar par;
      if (!spl_clst_pt_crv(crv, &near_pt, &found, &par, &tang))
        return 0;
      *clst_pt = found;
      *ratio = crv_edge_ratio(crv, par);
      *viewline_val = t;
      return 1;
    }
    prev = cur;
  }
  return 0;
}

// ---- Proximity ----

int
red_i_lineprox(float *tol, Edge_attrib *e_att, GeoPoint *pt, float *prox_ratio, GeoPoint *tang_dir)
{
  GeoPoint p0, p1;
  red_geom_edge_ends(e_att, &p0, &p1);
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  if (line.e.x == 0.0f && line.e.y == 0.0f && line.e.z == 0.0f)
    return 0;
  GeoPoint clst;
  GeoPointPar t;
  GeoClstPtLine(&line, pt, &clst, &t);
  if (t < 0.0f || t > 1.0f || GeoDist(&clst, pt) > *tol)
    return 0;
  *pt = clst;
  *prox_ratio = t;
  GeoVecNormalize(&line.e, tang_dir);
  return 1;
}

int
red_i_spleprox(float *tol, Edge_attrib *e_att, GeoPoint *pt, float *prox_ratio, GeoPoint *tang_dir)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv)
    return 0;
  GeoPoint clst, tang;
  GeoPointPar par;
  if (!spl_clst_pt_crv(crv, pt, &clst, &par, &tang))
    return 0;
  *tang_dir = tang;
  if (GeoDist(&clst, pt) > *tol)
    return 0;
  *pt = clst;
  *prox_ratio = crv_edge_ratio(crv, par);
  return 1;
}

// ---- Split ----

int
red_splitline(Edge_attrib *e_att, float ratio_u, Intrp_pts *org_pts, Intrp_pts *new_pts)
{
  GeoPoint p0, p1, s;
  red_geom_edge_ends(e_att, &p0, &p1);
  GeoVecLinComb(1.0f - ratio_u, &p0, ratio_u, &p1, &s);
  new_pts->n = 1;
  new_pts->m = 0;
  new_pts->points = red_geom_alloc_pts(2);
  red_geom_set_pt(new_pts->points, 0, p0);
  red_geom_set_pt(new_pts->points, 1, s);
  org_pts->n = 1;
  org_pts->m = 0;
  org_pts->points = red_geom_alloc_pts(2);
  red_geom_set_pt(org_pts->points, 0, s);
  red_geom_set_pt(org_pts->points, 1, p1);
  return 1;
}

// A piece of the curve from fraction f0, in n steps of df, into a new list.
static int
sample_piece(Spl_crv *crv, float f0, float df, int n, Intrp_pts *out)
{
  out->n = n;
  out->m = 0;
  out->points = red_geom_alloc_pts(n + 1);
  for (int i = 0; i <= n; ++i) {
    GeoPoint p;
    if (!red_geom_crv_eval_frac(crv, f0 + static_cast<float>(i) * df, &p)) {
      free_list(out);
      return 0;
    }
    red_geom_set_pt(out->points, i, p);
  }
  return 1;
}

int
red_splitsple(Edge_attrib *e_att, float ratio_u, Intrp_pts *org_pts, Intrp_pts *new_pts)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv)
    return 0;
  const float r = ratio_u;
  const float n_net = static_cast<float>(red_geom_crv_netsize(crv));
  const int n_org = std::max(1, static_cast<int>(std::floor((1.0f - r) * n_net + 0.5f)));
  const int n_new = std::max(1, static_cast<int>(std::floor(r * n_net + 0.5f)));
  if (!sample_piece(crv, 0.0f, r / static_cast<float>(n_new), n_new, new_pts))
    return 0;
  if (!sample_piece(crv, r, (1.0f - r) / static_cast<float>(n_org), n_org, org_pts)) {
    free_list(new_pts);
    return 0;
  }
  return 1;
}

// ---- Squeeze ----

int
red_squeezeline(Edge_attrib *e_rem_att, Edge_attrib *e_del_att, Intrp_pts *pts)
{
  Vertex *r1, *r2, *d1, *d2;
  red_geom_edge_verts(e_rem_att->e_ptr, &r1, &r2);
  red_geom_edge_verts(e_del_att->e_ptr, &d1, &d2);
  if (d2 != r1)
    return 0;
  GeoPoint p0, p1;
  red_geom_vertex_xyz(d1, &p0);
  red_geom_vertex_xyz(r2, &p1);
  pts->n = 1;
  pts->m = 0;
  pts->points = red_geom_alloc_pts(2);
  red_geom_set_pt(pts->points, 0, p0);
  red_geom_set_pt(pts->points, 1, p1);
  return 1;
}

// Either edge may be straight: a straight edge counts as a curve of one interval, so the
// remaining spline never reads a curve that a straight removed edge does not have. The joined
// list runs along the edge that comes first where the two meet, then along the other: the
// removed edge first when it ends where the remaining one starts, the remaining edge first
// when it ends where the removed one starts. Edges that meet neither way are refused, since
// any join of them would jump between their ends.
int
red_squeezesple(Edge_attrib *e_rem_att, Edge_attrib *e_del_att, Intrp_pts *pts)
{
  Vertex *r1, *r2, *d1, *d2;
  red_geom_edge_verts(e_rem_att->e_ptr, &r1, &r2);
  red_geom_edge_verts(e_del_att->e_ptr, &d1, &d2);
  Edge_attrib *head, *tail;
  if (d2 == r1) {
    head = e_del_att;
    tail = e_rem_att;
  } else if (r2 == d1) {
    head = e_rem_att;
    tail = e_del_att;
  } else {
    return 0;
  }
  const int n_head = edge_netsize(head);
  const int n_tail = edge_netsize(tail);
  const int n = n_head + n_tail;
  const float l_head = polyline_len(head, n_head);
  const float l_tail = polyline_len(tail, n_tail);
  const float q = l_head + l_tail > 0.0f ? l_head / (l_head + l_tail) : 0.5f;
  pts->n = n;
  pts->m = 0;
  pts->points = red_geom_alloc_pts(n + 1);
  for (int i = 0; i <= n; ++i) {
    const float e = static_cast<float>(i) / static_cast<float>(n);
    GeoPoint p;
    int ok;
    if (q > e)
      ok = edge_point_at(head, e / q, &p);
    else
      ok = edge_point_at(tail, q < 1.0f ? (e - q) / (1.0f - q) : 1.0f, &p);
    if (!ok) {
      free_list(pts);
      return 0;
    }
    red_geom_set_pt(pts->points, i, p);
  }
  return 1;
}

// ---- Plane intersection ----

int
red_intsctplanline(Edge_attrib *e_att, const GeoPlane *plane, GeoPoint *pt, float *intsct_ratio)
{
  GeoPoint p0, p1;
  red_geom_edge_ends(e_att, &p0, &p1);
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  GeoPoint hit;
  GeoPointPar t;
  GeoSurfPar par;
  if (GeoIntscLinePlane(&line, plane, &hit, &t, &par) != GeoValid || t < 0.0f || t > 1.0f)
    return 0;
  *pt = hit;
  *intsct_ratio = t;
  return 1;
}

int
red_intsctplansple(Edge_attrib *e_att, const GeoPlane *plane, GeoPoint *pt, float *intsct_ratio)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv)
    return 0;
  GeoPlane pl = *plane;
  GeoPoint hit;
  GeoPointPar par;
  GeoSurfPar ppar;
  if (!spl_intsct_plan_crv(&pl, crv, &hit, &par, &ppar))
    return 0;
  *pt = hit;
  *intsct_ratio = crv_edge_ratio(crv, par);
  return 1;
}

// ---- Subdivision ----

int
red_lineminsubdv(Edge_attrib *, int *n_seg)
{
  *n_seg = 1;
  return 1;
}

int
red_spleminsubdv(Edge_attrib *e_att, int *n_seg)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv) {
    *n_seg = 1;
    return 1;
  }
  float offset = 0.03f;
  if (spl_i_strght_crv(crv, &offset)) {
    *n_seg = 1;
    return 1;
  }
  const int n_net = red_geom_crv_netsize(crv);
  *n_seg = std::max(1, (n_net + 3) / 4);
  return 0;
}

int
red_subdvdline(Edge_attrib *e_att, int n_seg, int tquad, float ratio, GeoPoint *coords)
{
  return subdivide(e_att, n_seg, tquad, ratio, coords);
}

int
red_subdvdsple(Edge_attrib *e_att, int n_seg, int tquad, float ratio, GeoPoint *coords)
{
  if ((tquad && n_seg < 1) || (!tquad && n_seg <= 1))
    return 0;
  if (!red_geom_edge_curve(e_att))
    return 0;
  return subdivide(e_att, n_seg, tquad, ratio, coords);
}

// ---- Length and reversal ----

float
red_linelen(Edge_attrib *e_att)
{
  GeoPoint p0, p1;
  red_geom_edge_ends(e_att, &p0, &p1);
  return GeoDist(&p0, &p1);
}

float
red_splelen(Edge_attrib *e_att)
{
  Spl_crv *crv = red_geom_edge_curve(e_att);
  if (!crv)
    return 0.0f;
  return polyline_len(e_att, crv_sample_count(crv));
}

int
red_reverseline(Egeomdesc_attr *)
{
  return 1;
}

int
red_reversesple(Egeomdesc_attr *edesc)
{
  if (!edesc || !edesc->data)
    return 1;
  Spl_crv *crv = reinterpret_cast<Spl_crv *>(edesc->data);
  std::reverse(crv->coords, crv->coords + crv->n + 1);
  return 1;
}

// ---- Edge-use tests in (u, v) ----

namespace {

void
eu_segment(Edgeuse *eu, GeoSurfPar *a0, GeoSurfPar *a1)
{
  red_geom_vu_uv(eu->euvu_ptr, a0);
  red_geom_vu_uv(eu->eueu_mate_ptr->euvu_ptr, a1);
}

} // namespace

int
red_eu_intrct(Edgeuse *eu, Map_pnt *coords)
{
  GeoSurfPar e0, e1;
  eu_segment(eu, &e0, &e1);
  if (e0.v == e1.v)
    return 0;
  const float vmin = std::min(e0.v, e1.v), vmax = std::max(e0.v, e1.v);
  const float pu = coords->u, pv = coords->v;
  if (pv < vmin || pv >= vmax)
    return 0;
  if (e0.u == e1.u)
    return e0.u <= pu ? 1 : 0;
  const GeoSurfPar &a = e0.v < e1.v ? e0 : e1;
  const GeoSurfPar &b = e0.v < e1.v ? e1 : e0;
  return (pv - a.v) * (b.u - a.u) <= (pu - a.u) * (b.v - a.v) ? 1 : 0;
}

int
red_edgefunc_get_order(Egeomdesc_attr *edesc, Geo_type e_type, int *order)
{
  if (e_type == LINE_EDGE) {
    *order = 1;
    return 1;
  }
  if (e_type == BSPL_EDGE && edesc && edesc->data) {
    *order = red_geom_crv_netsize(reinterpret_cast<Spl_crv *>(edesc->data));
    return 1;
  }
  return 0;
}
