#ifndef RED_GEOM_INT_H
#define RED_GEOM_INT_H

// Shared by the geometry operations of edges and faces and the generated surfaces only: access
// to vertex positions and vertex-use parameters, curve ranges and evaluation, point lists.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Spl/spl_defs.h"

/// The two end vertices of an edge: the tails of its entry use and of that use's mate.
void red_geom_edge_verts(Edge *e, Vertex **v1, Vertex **v2);
/// Position of a vertex (GET_XYZ).
void red_geom_vertex_xyz(Vertex *v, GeoPoint *pt);
/// Surface parameters of a vertex use (GET_UV).
void red_geom_vu_uv(Vertexuse *vu, GeoSurfPar *par);
/// Positions of an edge's first and second vertex.
void red_geom_edge_ends(Edge_attrib *e_att, GeoPoint *p0, GeoPoint *p1);

/// Parameter range of a curve: [u[2], u[n]] for FREE_END_NET, else [u[0], u[n]].
void red_geom_crv_range(const Spl_crv *crv, float *u_min, float *u_max);
/// Net size of a curve: n − 2 for FREE_END_NET, else n.
int red_geom_crv_netsize(const Spl_crv *crv);
/// The curve point at parameter t; 0 when the evaluator refuses it.
int red_geom_crv_eval(Spl_crv *crv, float t, GeoPoint *pt);
/// The curve point at fraction f of its parameter range.
int red_geom_crv_eval_frac(Spl_crv *crv, float f, GeoPoint *pt);
/// The B-spline curve of a B-spline edge, or null.
Spl_crv *red_geom_edge_curve(Edge_attrib *e_att);

/// Point i of a list of three floats per point.
inline GeoPoint
red_geom_pt(const float *points, int i)
{
  return GeoPoint{points[3 * i], points[3 * i + 1], points[3 * i + 2]};
}
inline void
red_geom_set_pt(float *points, int i, const GeoPoint &p)
{
  points[3 * i] = p.x;
  points[3 * i + 1] = p.y;
  points[3 * i + 2] = p.z;
}
/// A zero-filled list of count points from the program allocator.
float *red_geom_alloc_pts(int count);

/// Patch evaluation at (u, v) with an optional unit normal; 0 when refused.
int red_geom_qua_eval(Spl_qua *qua, float u, float v, GeoPoint *pt, GeoPoint *normal);
int red_geom_tri_eval(Spl_tri *tri, float u, float v, GeoPoint *pt, GeoPoint *normal);

#endif
