// The modeler's least-squares plane of a geometry-level face: nine surface samples, the plane
// through those sampled, its origin and first axis from the face's corners, turned to agree
// with the face's local frame at the centre of its parameter box.

#include "Red/red_facefunc.h"

#include "Red/red_geom_int.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

#include <cstdint>
#include <cstdio>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The surface point at (u, v): 1, or 0 when the evaluator refuses it.
int
surface_at(Geo_type type, Fgeomdesc_attr *desc, float u, float v, GeoPoint *pt)
{
  // A planar face is evaluated from its stored origin and two axes and cannot be refused; the
  // spline kinds pass on their evaluator's answer.
  switch (type) {
  case PLAN_FACE: {
    const GeoPoly *poly = reinterpret_cast<const GeoPoly *>(desc->data);
    const GeoPlane plane{poly->a, poly->u, poly->v};
    const GeoSurfPar par{u, v};
    GeoEvalPlane(&par, &plane, pt);
    return 1;
  }
  case BSPL_FACE:
    return red_geom_qua_eval(reinterpret_cast<Spl_qua *>(desc->data), u, v, pt, nullptr);
  case BZIE_FACE:
    return red_geom_tri_eval(reinterpret_cast<Spl_tri *>(desc->data), u, v, pt, nullptr);
  default:
    return 0;
  }
}

// The point moved onto the plane along its normal.
GeoPoint
onto(const GeoNormPlane &plane, const GeoPoint &p)
{
  GeoPoint to;
  // A second point one normal away from p gives the line that is cut with the plane. If the cut is
  // not valid, p itself is returned unmoved.
  GeoVecLinComb(1.0f, &p, 1.0f, &plane.n, &to);
  GeoLine line;
  GeoGenLine(&p, &to, &line);
  const GeoPlane pl{plane.a, plane.u, plane.v};
  GeoPoint out = p;
  GeoPointPar t;
  GeoSurfPar par;
  if (GeoIntscLinePlane(&line, &pl, &out, &t, &par) != GeoValid)
    out = p;
  return out;
}

void
turn(GeoPoint *v)
{
  const float minus = -1.0f;
  GeoProdScalVec(v, &minus, v);
}

} // namespace

// Fits the plane, then replaces its origin and axes in turn: the normal's sign is settled first
// because v is later built from n and u. The caller's plane is written only at the end, so the
// early refusals leave it untouched.
int
red_lst_sqr_plane(Face *face, GeoNormPlane *plane)
{
  if (!face || !face->a_ptr)
    return 0;
  const Sas_arg att = arg(face->a_ptr);
  const Geo_type type = reinterpret_cast<const Face_attrib *>(face->a_ptr)->geo_type;
  if (type != PLAN_FACE && type != BSPL_FACE && type != BZIE_FACE)
    return 0;
  float box[4];
  sas_face(GET_FACE_BOX, att, arg(box), 0, 0);
  Fgeomdesc_attr *desc = reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, att, 0, 0, 0));
  if (!desc || !desc->data)
    return 0;
  const float u0 = box[0], u1 = box[1], v0 = box[2], v1 = box[3];
  const float um = 0.5f * (u0 + u1), vm = 0.5f * (v0 + v1);
  // Corners come first, then side middles, then the centre. Index 0 must stay (u0, v0), as its
  // projection becomes the plane's origin.
  const GeoSurfPar at[9] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {um, v0},
                            {u1, vm}, {um, v1}, {u0, vm}, {um, vm}};
  GeoPoint samples[9];
  int n = 0;
  // The first refused point ends the sampling, and n then counts the good ones before it: a
  // refusal at index 4 leaves the four corners to fit.
  for (; n < 9; ++n) {
    if (!surface_at(type, desc, at[n].u, at[n].v, &samples[n])) {
      printf("Error evaluating surface at u=%f and v=%f\n", static_cast<double>(at[n].u),
             static_cast<double>(at[n].v));
      break;
    }
  }
  if (n < 1)
    return 0;
  GeoPlanEqn eqn{};
  GeoStatus fitted;
  {
    RedTightTolerance tight;
    fitted = GeoLstSqrPlanEqn(&n, samples, &eqn);
  }
  GeoNormPlane fit{};
  GeoPlanEqnToParPlan(&eqn, &fit);
  fit.a = onto(fit, samples[0]);

  sgCoordSys frame{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  GeoSurfPar centre{um, vm};
  sgLocalSys(face, &centre, &frame);
  // A fitted plane has no preferred side, so the local frame at the box centre decides which way n
  // points.
  if (GeoDotProd(&fit.n, &frame.n3) < 0.0f)
    turn(&fit.n);
  GeoPoint corner;
  const int corner_ok = surface_at(type, desc, u1, v0, &corner);
  if (corner_ok) {
    // The first axis follows the v = v0 side of the box, from the projected (u0, v0) to the
    // projected (u1, v0). If both project to one point its length is zero and normalizing is
    // skipped.
    const GeoPoint proj = onto(fit, corner);
    GeoDiffVec(&proj, &fit.a, &fit.u);
    if (GeoDotProd(&fit.u, &frame.n1) < 0.0f)
      turn(&fit.u);
    if (GeoVecLen(&fit.u) > 0.0f)
      GeoVecNormalize(&fit.u, &fit.u);
  }
  GeoCrossProd(&fit.n, &fit.u, &fit.v);
  if (GeoVecLen(&fit.v) > 0.0f)
    GeoVecNormalize(&fit.v, &fit.v);
  *plane = fit;
  if (type == PLAN_FACE)
    return fitted == GeoValid ? 1 : 0;
  return corner_ok;
}
