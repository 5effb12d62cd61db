// Access helpers of the geometry operations: vertex positions and vertex-use parameters go
// through the attribute requests, curves and patches through the spline evaluators; and the
// angle picks of the corner search.

#include "Red/red_geom_int.h"

#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

float (*as_rows(GeoPoint *p))[3]
{
  // Views an array of points as rows of three floats for the spline evaluators, which relies on
  // GeoPoint being x, y, z with no padding.
  return reinterpret_cast<float(*)[3]>(p);
}

} // namespace

void
red_geom_edge_verts(Edge *e, Vertex **v1, Vertex **v2)
{
  red_g_ve(e, v1, v2);
}

void
red_geom_vertex_xyz(Vertex *v, GeoPoint *pt)
{
  // The request writes the position through pt, passed as an integer argument; v itself must not
  // be null.
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(pt), 0, 0);
}

void
red_geom_vu_uv(Vertexuse *vu, GeoSurfPar *par)
{
  sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(par), 0, 0);
}

void
red_geom_edge_ends(Edge_attrib *e_att, GeoPoint *p0, GeoPoint *p1)
{
  Vertex *v1, *v2;
  red_geom_edge_verts(e_att->e_ptr, &v1, &v2);
  red_geom_vertex_xyz(v1, p0);
  red_geom_vertex_xyz(v2, p1);
}

void
red_geom_crv_range(const Spl_crv *crv, float *u_min, float *u_max)
{
  *u_min = crv->bound_cond == FREE_END_NET ? crv->u[2] : crv->u[0];
  *u_max = crv->u[crv->n];
}

int
red_geom_crv_netsize(const Spl_crv *crv)
{
  // Undoes the + 2 that a free-ended curve carries in n: a curve through 8 intervals stores 10 and
  // gives back 8.
  return crv->bound_cond == FREE_END_NET ? crv->n - 2 : crv->n;
}

int
red_geom_crv_eval(Spl_crv *crv, float t, GeoPoint *pt)
{
  float val[3];
  // The evaluator takes its inputs by address, so it gets local copies of the type and size. *pt
  // is written only when it accepts t.
  Spl_bdy_cond bc = crv->bound_cond;
  int n = crv->n;
  if (!spl_evl_crv(&bc, &t, crv->u, as_rows(crv->coords), &n, val))
    return 0;
  *pt = GeoPoint{val[0], val[1], val[2]};
  return 1;
}

int
red_geom_crv_eval_frac(Spl_crv *crv, float f, GeoPoint *pt)
{
  float u0, u1;
  red_geom_crv_range(crv, &u0, &u1);
  // Blending the range ends keeps f = 0 at u[2] for a free-ended curve: a range of 2 to 10 with f
  // = 0.25 evaluates at 4.
  return red_geom_crv_eval(crv, u0 * (1.0f - f) + u1 * f, pt);
}

Spl_crv *
red_geom_edge_curve(Edge_attrib *e_att)
{
  // The type test must come before the cast, since data is read as a Spl_crv only for a B-spline
  // edge.
  if (!e_att || !e_att->geo_ptr || e_att->geo_ptr->geo_type != BSPL_EDGE)
    return nullptr;
  return reinterpret_cast<Spl_crv *>(e_att->geo_ptr->data);
}

float *
red_geom_alloc_pts(int count)
{
  return static_cast<float *>(utl_calloc(static_cast<size_t>(count) * 3, sizeof(float)));
}

int
red_geom_qua_eval(Spl_qua *qua, float u, float v, GeoPoint *pt, GeoPoint *normal)
{
  Spl_bdy_cond bc = qua->bound_cond;
  // The flag asks for a normal only when the caller gave a place for one; nrm is passed either
  // way, so the evaluator never receives the null pointer.
  int flag = normal ? 1 : 0;
  int n = qua->n, m = qua->m;
  float val[3], nrm[3] = {0, 0, 0};
  if (!spl_evl_qua(&bc, &flag, &u, &v, qua->u, qua->v, as_rows(qua->coords), &n, &m, val, nrm))
    return 0;
  *pt = GeoPoint{val[0], val[1], val[2]};
  if (normal)
    *normal = GeoPoint{nrm[0], nrm[1], nrm[2]};
  return 1;
}

int
red_geom_tri_eval(Spl_tri *tri, float u, float v, GeoPoint *pt, GeoPoint *normal)
{
  int flag = normal ? 1 : 0;
  float val[3], nrm[3] = {0, 0, 0};
  if (!spl_evl_tri(&flag, &u, &v, as_rows(tri->coords), val, nrm))
    return 0;
  *pt = GeoPoint{val[0], val[1], val[2]};
  if (normal)
    *normal = GeoPoint{nrm[0], nrm[1], nrm[2]};
  return 1;
}

void
GetStepSizeFromKnots(const float *u, const float *v, GeoSurfPar *step)
{
  // Only the first knot interval is read, so the result holds for the whole vector only if the
  // knots are evenly spaced.
  step->u = u[1] - u[0];
  step->v = v[1] - v[0];
}

void
GetSmallestAngle(const float *angles, int n, float *smallest, int *slot)
{
  // Angles compare by magnitude and ties keep the lower slot: -0.2, 0.5, 0.2 gives 0.2 at slot 0.
  // An empty list also reports slot 0, with angle 0.
  int best = 0;
  for (int i = 1; i < n; i++)
    if (std::fabs(angles[i]) < std::fabs(angles[best]))
      best = i;
  *smallest = n > 0 ? std::fabs(angles[best]) : 0.0f;
  *slot = best;
}

int
CompareSlots(const int *a, const int *b)
{
  // Comparing rather than subtracting keeps the order right where a difference would overflow int.
  return *a < *b ? -1 : *a > *b ? 1 : 0;
}
