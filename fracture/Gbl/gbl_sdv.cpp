// Edge subdivision services: subdivision of picked and of all remaining subregion edges, reset,
// subdivision at points and into equal segments, and the two gradings of an edge.

#include "Gbl/gbl_sdv.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_adj.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Spl/spl_defs.h"
#include "Uik/uik_global.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns subdivision requests into calls of the topology kernel on the subregion model. Uniform
// requests go to red_sdv_ve as a segment count and a ratio, while graded ones and those at given
// points have their interior parameters and points computed here and go to
// red_sdv_se_at_parcoords. EdgeCurve supplies the parameter range and the points for both
// gradings, so straight and B-spline edges share the same formulas. The subdivision display is
// rebuilt after the kernel work, in most functions only if some of it succeeded.
constexpr DspObj kSdvObject = 3;

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The parameters of an edge's ends and its centre, and the point at a parameter.
struct EdgeCurve {
  // load must have returned true before at is used, since at reads crv unchecked for any edge that
  // is not straight. crv points into the edge's own geometry description and is not owned here.
  int type = 0;
  Spl_crv *crv = nullptr;
  GeoPoint p0{}, p1{};
  float u0 = 0, u1 = 1, um = 0.5f;

  bool load(Edge *e)
  {
    if (!e || !e->a_ptr)
      return false;
    Egeomdesc_attr *d = gbl_edge_desc(e);
    if (!d)
      return false;
    type = d->geo_type;
    if (type == LINE_EDGE) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      if (!v1 || !v2)
        return false;
      p0 = gbl_vertex_xyz(v1);
      p1 = gbl_vertex_xyz(v2);
      // A straight edge is parametrised by the fraction of its length, so at(0.25) between x = 0
      // and x = 8 gives x = 2.
      u0 = 0.0f;
      u1 = 1.0f;
      um = 0.5f;
      return true;
    }
    if (type == BSPL_EDGE) {
      crv = reinterpret_cast<Spl_crv *>(d->data);
      if (!crv || !crv->u || crv->n < 2)
        return false;
      u0 = crv->bound_cond == FREE_END_NET ? crv->u[2] : crv->u[0];
      u1 = crv->u[crv->n];
      // Half the span, as the grading has always been placed.
      um = (u1 - u0) / 2.0f;
      return true;
    }
    return false;
  }

  GeoPoint at(float u) const
  {
    if (type == LINE_EDGE)
      return {p0.x + u * (p1.x - p0.x), p0.y + u * (p1.y - p0.y), p0.z + u * (p1.z - p0.z)};
    float val[3] = {0, 0, 0};
    // The evaluator takes these by pointer, so it is given copies and the curve stays untouched in
    // this const method.
    Spl_bdy_cond bc = crv->bound_cond;
    int n = crv->n;
    spl_evl_crv(&bc, &u, crv->u, reinterpret_cast<float(*)[3]>(crv->coords), &n, val);
    return {val[0], val[1], val[2]};
  }
};

float
edge_length(Edge *e)
{
  float len = 0.0f;
  gbl_geo_edge_length(e, &len);
  return len;
}

// The segment count for a target length: length / len_seg rounded, at least 1; 0 when the
// length cannot be used.
int
count_by_length(Edge *e, float len_seg)
{
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones.
  if (!(len_seg > 0.0f))
    return 0;
  // A length of 10 with a target of 3 gives 3.83, cut to 3 segments; a length of 1 with a target
  // of 5 gives 0.7, cut to 0 and raised to 1. The test against 1e6 keeps infinite, NaN and huge
  // counts away from the conversion to int.
  const float n = edge_length(e) / len_seg + 0.5f;
  if (!(n < 1e6f))
    return 0;
  return std::max(1, int(n));
}

float
size_ratio(const int sizes[2])
{
  // First size over last: sizes of 3 and 2 give 1.5. A zero last size counts as an even ratio
  // instead of dividing by it.
  return sizes[1] != 0 ? float(sizes[0]) / float(sizes[1]) : 1.0f;
}

// True as soon as one face at the edge descends from a geometry face with the retain mark. An edge
// without faces is never retained.
bool
retained(Edge *e)
{
  int nf = 0;
  red_g_nfe(e, &nf);
  if (nf <= 0)
    return false;
  std::vector<Face *> faces(size_t(nf), nullptr);
  std::vector<Loop *> loops(size_t(nf), nullptr);
  red_g_felist(e, nullptr, faces.data(), loops.data(), nf);
  for (Face *f : faces) {
    if (!f)
      continue;
    sasTopEntity top{};
    top.type = MODEL;
    sas_GetSrgFaceParentEntity(f, GEO, &top);
    if (top.type == FACE && top.top.f && top.top.f->a_ptr &&
        sas_geo_face(GET_RETAIN, arg(top.top.f->a_ptr), 0, 0, 0))
      return true;
  }
  return false;
}

// A graded subdivision placed at its interior points; 1 on success.
int
graded(SbdvData *s, bool centre)
{
  Edge *e = reinterpret_cast<Edge *>(s->edge);
  if (s->n_seg < 1)
    s->n_seg = 1;
  // The centre must itself be a subdivision point, so the count has to be even: 5 becomes 6. It is
  // changed in the request before the arrays are sized, because the kernel call below needs the
  // same count the grading used.
  if (centre && s->n_seg % 2 == 1)
    s->n_seg++;
  const float r = size_ratio(s->ratio_seg);
  const size_t n = size_t(s->n_seg);
  std::vector<float> par(n, 0.0f);
  std::vector<GeoPoint> pts(n);
  std::vector<Vertex *> vts(n, nullptr);
  GeoSurfPar par0{0, 0}, par1{0, 0};
  const int ok = centre ? gbl_sdv_center_bias(e, s->n_seg, r, par.data(), &par0, &par1, pts.data())
                        : gbl_sdv_ansys_bias(e, s->n_seg, r, par.data(), &par0, &par1, pts.data());
  if (!ok)
    return 0;
  return red_sdv_se_at_parcoords(e, s->n_seg, par.data(), par0, par1, pts.data(), vts.data());
}

} // namespace

int
gbl_sdv_center_bias(Edge *edge,
                    int n_seg,
                    float r,
                    float *par,
                    GeoSurfPar *par0,
                    GeoSurfPar *par1,
                    GeoPoint *coords)
{
  EdgeCurve c;
  if (!c.load(edge))
    return 0;
  par0->u = c.u0;
  par1->u = c.u1;
  if (n_seg % 2 == 1)
    n_seg++;
  const int h = n_seg / 2;
  int k = 0;
  // k runs on through both halves and the centre, so the points are stored in order from one end
  // of the edge to the other.
  auto put = [&](float u) {
    par[k] = u;
    coords[k] = c.at(u);
    k++;
  };
  // Places h - 1 points so that the h steps change evenly and the first is rr times the last. With
  // h = 3 and rr = 2, a is 4/9 and b is -1/18, so s is 4/9 and 7/9 and the steps are 4/9, 3/9 and
  // 2/9.
  auto half = [&](float rr, float from, float to) {
    const float a = 2.0f * rr / (float(h) * (rr + 1.0f));
    const float b = a * (1.0f - rr) / (2.0f * rr * float(h - 1));
    for (int i = 1; i <= h - 1; i++) {
      const float s = float(i) * a + float(i) * float(i - 1) * b;
      put((1.0f - s) * from + s * to);
    }
  };
  // With h = 1 there is nothing between end and centre, and b would divide by zero; r must be
  // positive because it is divided by as well.
  if (h > 1 && r > 0.0f)
    half(r, c.u0, c.um);
  if (h > 0)
    put(c.um);
  // The inverse ratio mirrors the first half. Four segments with r = 2 on a straight edge give
  // 1/3, 1/2 and 2/3.
  if (h > 1 && r > 0.0f)
    half(1.0f / r, c.um, c.u1);
  return 1;
}

int
gbl_sdv_ansys_bias(Edge *edge,
                   int n_seg,
                   float r,
                   float *par,
                   GeoSurfPar *par0,
                   GeoSurfPar *par1,
                   GeoPoint *coords)
{
  EdgeCurve c;
  if (!c.load(edge))
    return 0;
  par0->u = c.u0;
  par1->u = c.u1;
  const int n = n_seg;
  if (n <= 1)
    return 1;
  if (r < 0.0f)
    return 0;
  // C is the growth from one segment to the next and S the sum of its powers, which scales the
  // steps to fill L. For r = 4, n = 3 and L = 1, C is 2 and S is 7, so the points lie at 1/7 and
  // 3/7 and the segments are 1/7, 2/7 and 4/7.
  const double C = std::pow(double(r), 1.0 / double(n - 1));
  const float L = c.u1 - c.u0;
  double S = 0.0;
  for (int j = n - 1; j >= 0; j--)
    S += std::pow(C, double(j));
  float u = c.u0;
  for (int i = 0; i <= n - 2; i++) {
    u = u + float(double(L) * std::pow(C, double(i)) / S);
    par[i] = u;
    coords[i] = c.at(u);
  }
  return 1;
}

void
gbl_sdv_ve(GblSbdvCol *data)
{
  if (!data || !data->sbdv_data)
    return;
  GblKeepLevel keep;
  bool any = false;
  for (int i = 0; i < data->num_edges; i++) {
    SbdvData *s = &data->sbdv_data[i];
    Edge *e = reinterpret_cast<Edge *>(s->edge);
    if (!e)
      continue;
    // Set again for every edge, so that no request depends on the model the previous kernel call
    // left current.
    red_setmodel(SRG_MODEL);
    int ok = 0;
    if (s->sdv_opt == 0 && s->bias == 1) {
      ok = graded(s, true);
    } else if (s->sdv_opt == 0 && s->bias == 2) {
      ok = graded(s, false);
    } else if (s->sdv_opt == 0) {
      float r = size_ratio(s->ratio_seg);
      if (s->n_seg < 1)
        s->n_seg = 1;
      ok = red_sdv_ve(e, s->n_seg, &r, 0);
    } else {
      float r = 1.0f;
      const int n = count_by_length(e, s->len_seg);
      ok = n > 0 ? red_sdv_ve(e, n, &r, 0) : 0;
    }
    any = any || ok == 1;
  }
  if (any)
    gsw_BuildDisplayableObject(kSdvObject);
}

void
gbl_sdv_all_edges(int rflag)
{
  if (!gbl_confirmed(" Subdivide All Remaining Edges ?"))
    return;
  if (gbl_vldrcurr(GET_SDV_OPT, 0, 0) == 0) {
    int n = std::max(1, gbl_vldrcurr(GET_NUM_SEGS, 0, 0));
    int sizes[2] = {1, 1};
    gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
    float r = size_ratio(sizes);
    GblKeepLevel keep;
    red_sdv_all(n, &r, rflag);
  } else {
    float len = 1.0f;
    gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    std::vector<Edge *> edges;
    edges.reserve(100);
    gbl_each_edge([&](Edge *e) {
      if (rflag || !retained(e))
        edges.push_back(e);
      return true;
    });
    // The edges are collected before any is changed, so the walk over the model is over when
    // subdividing starts. The minimum test is made here, at each edge's turn, and skips those
    // already subdivided.
    for (Edge *e : edges) {
      red_setmodel(SRG_MODEL);
      if (!e->a_ptr || !sas_srg_edge(TST_MINSUBDV_SE, arg(e->a_ptr), 0, 0, 0))
        continue;
      float r = 1.0f;
      const int n = count_by_length(e, len);
      if (n > 0)
        red_sdv_ve(e, n, &r, 0);
    }
  }
  gsw_BuildDisplayableObject(kSdvObject);
}

void
gbl_sdv_all(void)
{
  gbl_sdv_all_edges(0);
}

void
gbl_sdv_all_retain(void)
{
  gbl_sdv_all_edges(1);
}

void
gbl_sdv_reset(void)
{
  if (!gbl_confirmed(" Reset All Edge Subdivisions ?"))
    return;
  {
    GblKeepLevel keep;
    red_sdv_reset();
  }
  gsw_BuildDisplayableObject(kSdvObject);
}

void
gbl_sdv_at_xyz(Edge *edge, int n_pts, GeoPoint *pts, int redraw)
{
  if (!edge || !pts || n_pts < 2)
    return;
  GblKeepLevel keep;
  red_setmodel(SRG_MODEL);
  // The parameters found for the two end points tell which way pts runs along the edge.
  GeoPointPar ua = 0, ub = 0;
  if (!segClstParToPt(edge, &pts[0], &ua) || !segClstParToPt(edge, &pts[n_pts - 1], &ub))
    return;
  const int m = n_pts - 1;
  // Points too near an end or to each other would leave segments of no length.
  const float tol = 0.001f * edge_length(edge) * 1.0001f;
  for (int i = 1; i < m; i++) {
    const float d0 = GeoDist(&pts[i], &pts[i - 1]);
    const float d1 = GeoDist(&pts[i], &pts[m]);
    if (d0 <= tol || d1 <= tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return;
    }
  }
  const float d = std::fabs(ua - ub);
  std::vector<float> par(size_t(m), 0.0f);
  std::vector<GeoPoint> xyz(static_cast<size_t>(m));
  std::vector<Vertex *> vts(size_t(m), nullptr);
  for (int i = 1; i <= m - 1; i++) {
    // The parameters are spread evenly by index, while the true positions travel in xyz. With m =
    // 4, ends at 0 and 1 give 0.25, 0.5, 0.75; ends at 1 and 0 give the same values falling.
    par[size_t(i - 1)] = ub > ua ? ua + d * float(i) / float(m) : ub + d * float(m - i) / float(m);
    xyz[size_t(i - 1)] = pts[i];
  }
  GeoSurfPar p0{ua, 0}, p1{ub, 0};
  // Points that run against the edge are turned round, so the kernel gets rising parameters with
  // p0 the lower end. Only m - 1 entries are reversed because the last slot is unused.
  if (ub < ua) {
    std::reverse(par.begin(), par.begin() + (m - 1));
    std::reverse(xyz.begin(), xyz.begin() + (m - 1));
    std::swap(p0, p1);
  }
  const int ok = red_sdv_se_at_parcoords(edge, m, par.data(), p0, p1, xyz.data(), vts.data());
  if (ok && redraw)
    gsw_BuildDisplayableObject(kSdvObject);
}

void
gbl_sdv_se(Edge *edge, int n)
{
  if (!edge)
    return;
  float one = 1.0f;
  int ok = 0;
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    // A count below 1 is taken as one segment.
    ok = red_sdv_ve(edge, std::max(1, n), &one, 0);
  }
  if (ok == 1)
    gsw_BuildDisplayableObject(kSdvObject);
}
