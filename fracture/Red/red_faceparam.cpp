// Construction parameters of new faces (corner parameters, construction point and normal per
// face type), the normal of an existing face from its loops, and the least-squares plane of a
// geometry-level face.

#include "Red/red_facefunc.h"

#include "Err/err_pckg.h"
#include "Red/red_gensurf.h"
#include "Red/red_geom_int.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <vector>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

void
report(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// Saves the global tolerance, sets a tight one and puts the saved one back when it goes.
class TightTolerance {
public:
  TightTolerance()
  {
    GeoGetTolerance(&saved_);
    GeoSetTolerance(1e-12f);
  }
  ~TightTolerance()
  {
    GeoSetTolerance(saved_);
  }
  TightTolerance(const TightTolerance &) = delete;
  TightTolerance &operator=(const TightTolerance &) = delete;

private:
  float saved_ = 0.0f;
};

bool
matches(const GeoPoint &a, const GeoPoint &b, float tol)
{
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

void
set_map(Map_pnt *mp, const GeoPoint &p, float u, float v)
{
  mp->x = p.x;
  mp->y = p.y;
  mp->z = p.z;
  mp->u = u;
  mp->v = v;
}

int
normal_of(int n, const GeoPoint *pts, GeoPoint *normal)
{
  GeoPoint nrm;
  if (GeoPolyNormal(&n, pts, &nrm) != GeoValid) {
    *normal = GeoPoint{0, 0, 0};
    return 0;
  }
  *normal = nrm;
  return 1;
}

// Walks the comparison sequence: each candidate is compared with the next unmatched corner;
// `corner` marks candidates that must match.
struct Matcher {
  Tplgy_pts *vts;
  Map_pnt *coords;
  float tol;
  int next = 0;

  bool offer(const GeoPoint &p, float u, float v)
  {
    if (next >= vts->n_verts)
      return false;
    if (!matches(red_geom_pt(vts->points, next), p, tol))
      return false;
    set_map(&coords[next], p, u, v);
    ++next;
    return true;
  }
};

} // namespace

// ---- Corner parameters ----

int
red_vtxparvalplan(Tplgy_pts *vts, Intrp_pts *, Map_pnt *coords)
{
  GeoNormPlane frame;
  int n = vts->n_verts;
  const GeoPoint *pts = reinterpret_cast<const GeoPoint *>(vts->points);
  if (n < 3 || GeoGenPoly(&n, pts, &frame) != GeoValid) {
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const GeoPoint p = pts[i];
    coords[i].x = p.x;
    coords[i].y = p.y;
    coords[i].z = p.z;
    if (GeoIsOnPlane(&p, &frame) != GeoTrue) {
      report("NON_PLANAR_POLYGON");
      return 0;
    }
    GeoPoint d;
    GeoDiffVec(&p, &frame.a, &d);
    coords[i].u = GeoDotProd(&d, &frame.u);
    coords[i].v = GeoDotProd(&d, &frame.v);
  }
  return 1;
}

int
red_vtxparvalbspl(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  if (np < 1 || mp < 1 || !pts->points) {
    report("CORNER_ISNOT_VERT");
    return 0;
  }
  GeoSurfPar step;
  red_gen_bsplstepsize(vts, pts, &step);
  auto grid = [&](int i, int j) { return red_geom_pt(pts->points, w * j + i); };
  const GeoPoint g00 = grid(0, 0), g10 = grid(1, 0), g01 = grid(0, 1);
  Matcher match{vts, coords, 0.0005f * (GeoDist(&g00, &g10) + GeoDist(&g00, &g01))};
  const float su = step.u, sv = step.v;
  const float fnp = static_cast<float>(np), fmp = static_cast<float>(mp);

  // The four sides in turn; the first point of each is a corner.
  for (int side = 0; side < 4; ++side) {
    const int len = side % 2 == 0 ? mp : np;
    for (int k = 0; k < len; ++k) {
      int i, j;
      switch (side) {
      case 0:
        i = 0, j = k;
        break;
      case 1:
        i = k, j = mp;
        break;
      case 2:
        i = np, j = mp - k;
        break;
      default:
        i = np - k, j = 0;
        break;
      }
      float u = static_cast<float>(i) * su, v = static_cast<float>(j) * sv;
      if (i == np)
        u = fnp * su;
      if (j == mp)
        v = fmp * sv;
      const bool hit = match.offer(grid(i, j), u, v);
      if (k == 0 && !hit) {
        report("CORNER_ISNOT_VERT");
        return 0;
      }
    }
  }
  if (match.next != vts->n_verts) {
    report("WRNG_NUMB_TOPOL_PT");
    return 0;
  }
  return 1;
}

int
red_vtxparvalbzie(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  static constexpr int kWalk[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  static constexpr int kRow[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
  static constexpr int kRowStart[4] = {0, 4, 7, 9};
  if (!pts->points || pts->n < 10) {
    report("CORNER_ISNOT_VERT");
    return 0;
  }
  const GeoPoint p0 = red_geom_pt(pts->points, 0), p1 = red_geom_pt(pts->points, 1),
                 p4 = red_geom_pt(pts->points, 4);
  Matcher match{vts, coords, 0.0005f * (GeoDist(&p0, &p1) + GeoDist(&p0, &p4))};
  for (int idx : kWalk) {
    const int r = kRow[idx], k = idx - kRowStart[r];
    const bool hit = match.offer(red_geom_pt(pts->points, idx), static_cast<float>(r) / 3.0f,
                                 static_cast<float>(k) / 3.0f);
    if ((idx == 0 || idx == 3 || idx == 9) && !hit) {
      report("CORNER_ISNOT_VERT");
      return 0;
    }
  }
  return 1;
}

// ---- Construction points ----

void
red_constrpntplan(Tplgy_pts *vts, Intrp_pts *, GeoPoint *cnstrpt)
{
  int n = vts->n_verts;
  if (n < 1) {
    *cnstrpt = GeoPoint{0, 0, 0};
    return;
  }
  GeoCentroid(&n, reinterpret_cast<const GeoPoint *>(vts->points), cnstrpt);
}

void
red_constrpntbspl(Tplgy_pts *, Intrp_pts *pts, GeoPoint *cnstrpt)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  const int i0 = np / 2, j0 = mp / 2, i1 = i0 + np % 2, j1 = j0 + mp % 2;
  const GeoPoint q[4] = {
      red_geom_pt(pts->points, w * j0 + i0), red_geom_pt(pts->points, w * j0 + i1),
      red_geom_pt(pts->points, w * j1 + i0), red_geom_pt(pts->points, w * j1 + i1)};
  int four = 4;
  GeoCentroid(&four, q, cnstrpt);
}

void
red_constrpntbzie(Tplgy_pts *, Intrp_pts *pts, GeoPoint *cnstrpt)
{
  *cnstrpt = red_geom_pt(pts->points, 5);
}

// ---- Construction normals ----

int
red_constrnormplan(Tplgy_pts *vts, Intrp_pts *, GeoPoint *normal)
{
  if (vts->n_verts < 3 ||
      !normal_of(vts->n_verts, reinterpret_cast<const GeoPoint *>(vts->points), normal)) {
    *normal = GeoPoint{0, 0, 0};
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}

int
red_constrnormbspl(Tplgy_pts *, Intrp_pts *pts, GeoPoint *normal)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  const int ci = static_cast<int>(std::ceil(0.75f * static_cast<float>(np)));
  const int cj = static_cast<int>(std::ceil(0.75f * static_cast<float>(mp)));
  const GeoPoint q[4] = {red_geom_pt(pts->points, 0), red_geom_pt(pts->points, w * cj),
                         red_geom_pt(pts->points, w * cj + ci), red_geom_pt(pts->points, ci)};
  TightTolerance tight;
  return normal_of(4, q, normal);
}

int
red_constrnormbzie(Tplgy_pts *, Intrp_pts *pts, GeoPoint *normal)
{
  const GeoPoint q[4] = {red_geom_pt(pts->points, 1), red_geom_pt(pts->points, 3),
                         red_geom_pt(pts->points, 8), red_geom_pt(pts->points, 5)};
  TightTolerance tight;
  return normal_of(4, q, normal);
}

// ---- Normal of an existing face ----

int
red_faceconstrnorm(Face *f, GeoPoint *normal)
{
  std::vector<GeoPoint> pts;
  if (f && f->ffu_ptr && f->ffu_ptr->fulu_ptr) {
    constexpr int kMaxWalk = 1 << 24;
    Loopuse *lu0 = f->ffu_ptr->fulu_ptr, *lu = lu0;
    int nl = 0;
    do {
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
        Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
        int ne = 0;
        do {
          GeoPoint p;
          red_geom_vertex_xyz(eu->euvu_ptr->vuv_ptr, &p);
          pts.push_back(p);
          eu = eu->fwd.lueu_cw;
        } while (eu && eu != eu0 && ++ne < kMaxWalk);
      }
      lu = lu->fulu_next;
    } while (lu && lu != lu0 && ++nl < kMaxWalk);
  }
  if (pts.size() < 3 || !normal_of(static_cast<int>(pts.size()), pts.data(), normal)) {
    *normal = GeoPoint{0, 0, 0};
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}

// ---- Least-squares plane ----

namespace {

// The surface point at (u, v), optionally with the unit normal and the unit u tangent.
int
surface_at(Geo_type type,
           Fgeomdesc_attr *desc,
           float u,
           float v,
           GeoPoint *pt,
           GeoPoint *normal,
           GeoPoint *u_tan)
{
  switch (type) {
  case PLAN_FACE: {
    GeoPoly *poly = reinterpret_cast<GeoPoly *>(desc->data);
    const GeoPlane plane{poly->a, poly->u, poly->v};
    const GeoSurfPar par{u, v};
    GeoEvalPlane(&par, &plane, pt);
    if (normal)
      *normal = poly->n;
    if (u_tan)
      *u_tan = poly->u;
    return 1;
  }
  case BSPL_FACE: {
    Spl_qua *qua = reinterpret_cast<Spl_qua *>(desc->data);
    if (!u_tan)
      return red_geom_qua_eval(qua, u, v, pt, normal);
    Spl_bdy_cond bc = qua->bound_cond;
    int n = qua->n, m = qua->m;
    float val[3], du[3], dv[3], nrm[3];
    if (!spl_evl_qua_jac(&bc, &u, &v, qua->u, qua->v, reinterpret_cast<float(*)[3]>(qua->coords),
                         &n, &m, val, du, dv, nrm))
      return 0;
    *pt = GeoPoint{val[0], val[1], val[2]};
    if (normal)
      *normal = GeoPoint{nrm[0], nrm[1], nrm[2]};
    const GeoPoint t{du[0], du[1], du[2]};
    GeoVecNormalize(&t, u_tan);
    return 1;
  }
  case BZIE_FACE: {
    Spl_tri *tri = reinterpret_cast<Spl_tri *>(desc->data);
    if (!u_tan)
      return red_geom_tri_eval(tri, u, v, pt, normal);
    float val[3], du[3], dv[3], nrm[3];
    if (!spl_evl_tri_jac(&u, &v, reinterpret_cast<float(*)[3]>(tri->coords), val, du, dv, nrm))
      return 0;
    *pt = GeoPoint{val[0], val[1], val[2]};
    if (normal)
      *normal = GeoPoint{nrm[0], nrm[1], nrm[2]};
    const GeoPoint t{du[0], du[1], du[2]};
    GeoVecNormalize(&t, u_tan);
    return 1;
  }
  default:
    return 0;
  }
}

// The face's local frame at (u, v): n3 the unit normal (reversed on faces marked opposite),
// n1 the unit u tangent turned about n3 by the face's rotation angle.
int
local_frame(
    Face *face, Geo_type type, Fgeomdesc_attr *desc, float u, float v, GeoPoint *n1, GeoPoint *n3)
{
  GeoPoint pt;
  if (!surface_at(type, desc, u, v, &pt, n3, n1))
    return 0;
  const Sas_arg att = arg(face->a_ptr);
  if (reinterpret_cast<intptr_t>(sas_geo_face(GET_OPPOSITE, att, 0, 0, 0)) != 0) {
    const float minus = -1.0f;
    GeoProdScalVec(n3, &minus, n3);
  }
  float angle = 0.0f;
  sas_geo_face(GET_ROTANG, att, arg(&angle), 0, 0);
  if (angle != 0.0f)
    GeoRotateAxis(n3, &angle, n1, n1);
  return 1;
}

// The point projected onto the plane along its normal.
GeoPoint
project(const GeoNormPlane &plane, const GeoPoint &p)
{
  GeoPoint d;
  GeoDiffVec(&p, &plane.a, &d);
  const float s = -GeoDotProd(&d, &plane.n);
  GeoPoint out;
  GeoVecLinComb(1.0f, &p, s, &plane.n, &out);
  return out;
}

} // namespace

int
red_lst_sqr_plane(Face *face, GeoNormPlane *plane)
{
  if (!face || !face->a_ptr)
    return 0;
  const Sas_arg att = arg(face->a_ptr);
  const Face_attrib *f_att = reinterpret_cast<const Face_attrib *>(face->a_ptr);
  const Geo_type type = f_att->geo_type;
  if (type != PLAN_FACE && type != BSPL_FACE && type != BZIE_FACE)
    return 0;
  float box[4];
  sas_face(GET_FACE_BOX, att, arg(box), 0, 0);
  Fgeomdesc_attr *desc = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, att, 0, 0, 0));
  if (!desc || !desc->data)
    return 0;
  const float u0 = box[0], u1 = box[1], v0 = box[2], v1 = box[3];
  const float um = 0.5f * (u0 + u1), vm = 0.5f * (v0 + v1);
  const GeoSurfPar at[9] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {um, v0},
                            {u1, vm}, {um, v1}, {u0, vm}, {um, vm}};
  GeoPoint samples[9];
  int n = 0;
  while (n < 9 && surface_at(type, desc, at[n].u, at[n].v, &samples[n], nullptr, nullptr))
    ++n;
  if (n < 3)
    return 0;
  GeoPlanEqn eqn;
  {
    TightTolerance tight;
    if (GeoLstSqrPlanEqn(&n, samples, &eqn) != GeoValid)
      return 0;
  }
  GeoNormPlane fit;
  GeoPlanEqnToParPlan(&eqn, &fit);
  fit.a = project(fit, samples[0]);

  GeoPoint n1, n3;
  const bool framed = local_frame(face, type, desc, um, vm, &n1, &n3) != 0;
  if (framed && GeoDotProd(&n3, &fit.n) < 0.0f) {
    const float minus = -1.0f;
    GeoProdScalVec(&fit.n, &minus, &fit.n);
  }
  GeoPoint corner;
  int ok = surface_at(type, desc, u1, v0, &corner, nullptr, nullptr);
  if (ok) {
    const GeoPoint proj = project(fit, corner);
    GeoDiffVec(&proj, &fit.a, &fit.u);
    if (framed && GeoDotProd(&n1, &fit.u) < 0.0f) {
      const float minus = -1.0f;
      GeoProdScalVec(&fit.u, &minus, &fit.u);
    }
    const float len = GeoVecLen(&fit.u);
    if (len > 0.0f)
      GeoVecNormalize(&fit.u, &fit.u);
  }
  GeoCrossProd(&fit.n, &fit.u, &fit.v);
  if (GeoVecLen(&fit.v) > 0.0f)
    GeoVecNormalize(&fit.v, &fit.v);
  *plane = fit;
  return ok && framed ? 1 : 0;
}

int
red_facefunc_get_order(
    Fgeomdesc_attr *fdesc, Geo_type f_type, GeoSurfPar *par0, GeoSurfPar *par1, int *order)
{
  switch (f_type) {
  case PLAN_FACE:
    *order = 1;
    return 1;
  case BZIE_FACE:
    *order = 3;
    return 1;
  case BSPL_FACE: {
    if (!fdesc || !fdesc->data)
      return 0;
    const Spl_qua *qua = reinterpret_cast<const Spl_qua *>(fdesc->data);
    const bool more_in_v = std::fabs(par1->v - par0->v) > std::fabs(par1->u - par0->u);
    *order = more_in_v ? qua->n + 1 : qua->m + 1;
    return 1;
  }
  default:
    return 0;
  }
}
