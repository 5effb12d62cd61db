// The fracture program's least-squares plane of a geometry-level face: nine surface samples,
// the plane through them, turned to agree with the face's own frame.

#include "Red/red_facefunc.h"

#include "Red/red_geom_int.h"
#include "Sas/sas_defs.h"

#include <cstdint>

namespace {

// Fits a plane to points sampled over a face's parameter box and gives it in-plane axes.
// red_lst_sqr_plane draws its points from surface_at, then uses local_frame at the box centre only
// to choose the signs of the normal and the u axis, while project keeps the origin and the u axis
// in the plane. The v axis is the cross product of the other two, so both signs must be settled
// before it is built.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

} // namespace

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
    // Only the Jacobian evaluator yields the u derivative, so the plain one serves callers that
    // want no tangent.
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
  // The flag comes back as the return value itself, not through an argument. Reversing n3 before
  // the rotation below means that an opposite face turns its tangent about the reversed normal.
  if (reinterpret_cast<intptr_t>(sas_geo_face(GET_OPPOSITE, att, 0, 0, 0)) != 0) {
    const float minus = -1.0f;
    GeoProdScalVec(n3, &minus, n3);
  }
  // Starting from zero leaves the tangent unturned if the query writes nothing.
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
  // This is minus the signed distance from the plane, which holds only for a unit normal: a point
  // 3 above the plane gives s = -3 and lands on it.
  const float s = -GeoDotProd(&d, &plane.n);
  GeoPoint out;
  GeoVecLinComb(1.0f, &p, s, &plane.n, &out);
  return out;
}

} // namespace

// Once the fit succeeds *plane is written, even if the result is 0 because the corner or the local
// frame could not be evaluated; earlier refusals leave it untouched.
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
  // The corner (u0, v0) must stay first, since samples[0] becomes the plane's origin.
  const GeoSurfPar at[9] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {um, v0},
                            {u1, vm}, {um, v1}, {u0, vm}, {um, vm}};
  GeoPoint samples[9];
  int n = 0;
  // Sampling stops at the first failure, so samples[0] to samples[n - 1] are all valid.
  while (n < 9 && surface_at(type, desc, at[n].u, at[n].v, &samples[n], nullptr, nullptr))
    ++n;
  if (n < 3)
    return 0;
  GeoPlanEqn eqn;
  {
    // The block limits the guard to the fit, early return included.
    RedTightTolerance tight;
    if (GeoLstSqrPlanEqn(&n, samples, &eqn) != GeoValid)
      return 0;
  }
  GeoNormPlane fit;
  GeoPlanEqnToParPlan(&eqn, &fit);
  fit.a = project(fit, samples[0]);

  GeoPoint n1, n3;
  const bool framed = local_frame(face, type, desc, um, vm, &n1, &n3) != 0;
  // Without a local frame the fitted normal keeps whatever sign it came with.
  if (framed && GeoDotProd(&n3, &fit.n) < 0.0f) {
    const float minus = -1.0f;
    GeoProdScalVec(&fit.n, &minus, &fit.n);
  }
  GeoPoint corner;
  int ok = surface_at(type, desc, u1, v0, &corner, nullptr, nullptr);
  if (ok) {
    // The u axis runs from the origin to the projected (u1, v0) corner; both ends lie in the
    // plane, so the axis does too.
    const GeoPoint proj = project(fit, corner);
    GeoDiffVec(&proj, &fit.a, &fit.u);
    if (framed && GeoDotProd(&n1, &fit.u) < 0.0f) {
      const float minus = -1.0f;
      GeoProdScalVec(&fit.u, &minus, &fit.u);
    }
    // The length is zero when the corner projects onto the origin, and then there is no direction
    // to normalize.
    const float len = GeoVecLen(&fit.u);
    if (len > 0.0f)
      GeoVecNormalize(&fit.u, &fit.u);
  }
  // This order makes the frame right-handed: n = (0, 0, 1) and u = (1, 0, 0) give v = (0, 1, 0).
  GeoCrossProd(&fit.n, &fit.u, &fit.v);
  if (GeoVecLen(&fit.v) > 0.0f)
    GeoVecNormalize(&fit.v, &fit.v);
  *plane = fit;
  return ok && framed ? 1 : 0;
}
