#ifndef RED_GEOM_INT_H
#define RED_GEOM_INT_H

// Shared by the geometry operations of edges and faces and the generated surfaces only: access
// to vertex positions and vertex-use parameters, curve ranges and evaluation, point lists.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>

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

/// The position a map point carries, and a position written into it.
inline GeoPoint
red_geom_xyz_of(const Map_pnt *coords)
{
  return GeoPoint{coords->x, coords->y, coords->z};
}
inline void
red_geom_set_xyz(Map_pnt *coords, const GeoPoint &p)
{
  coords->x = p.x;
  coords->y = p.y;
  coords->z = p.z;
}

inline int
red_geom_ceil(float x)
{
  return static_cast<int>(std::ceil(x));
}

/// The new-edge point list of n segments along the straight parameter line between the two
/// map points coords[0] and coords[1], clamped into [u0, u1] × [v0, v1] and evaluated by
/// eval; 0 with an empty list when an evaluation is refused.
template <typename Eval>
int
red_geom_sample_param_line(
    Map_pnt *coords, int n, float u0, float u1, float v0, float v1, Eval eval, Intrp_pts *pts)
{
  pts->n = n;
  pts->m = 0;
  pts->points = red_geom_alloc_pts(n + 1);
  for (int i = 0; i <= n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n);
    float u = (1.0f - f) * coords[0].u + f * coords[1].u;
    float v = (1.0f - f) * coords[0].v + f * coords[1].v;
    u = std::clamp(u, u0, u1);
    v = std::clamp(v, v0, v1);
    GeoPoint p;
    if (!eval(u, v, &p)) {
      utl_free(pts->points);
      pts->points = nullptr;
      pts->n = 0;
      return 0;
    }
    red_geom_set_pt(pts->points, i, p);
  }
  return 1;
}

// Saves the global tolerance, sets a tight one and puts the saved one back when it goes.
class RedTightTolerance {
public:
  RedTightTolerance()
  {
    GeoGetTolerance(&saved_);
    GeoSetTolerance(1e-12f);
  }
  ~RedTightTolerance()
  {
    GeoSetTolerance(saved_);
  }
  RedTightTolerance(const RedTightTolerance &) = delete;
  RedTightTolerance &operator=(const RedTightTolerance &) = delete;

private:
  float saved_ = 0.0f;
};

#endif
