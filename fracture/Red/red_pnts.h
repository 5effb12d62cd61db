#ifndef RED_PNTS_H
#define RED_PNTS_H

// The point records that the editing operations, the geometry operations of faces and edges and
// their callers hand each other: picked points on faces, edges and vertices, corner lists and
// interpolation grids. Plain records; whoever fills `points` of a list made for someone else
// hands its ownership over with it (freed with utl_free).

#include "Red/red_defs.h"

/// A point on a face: its face and level, model tolerance, position, parametric tolerances,
/// surface parameters and a picked vertex (or null).
typedef struct _map_pnt {
  Face *face;
  Hchy_level f_type;
  float c_tol;
  float x, y, z;
  float mu_tol, mv_tol;
  float u, v;
  Vertex *vt;
} Map_pnt;

/// The two end points of one edge to be drawn.
typedef struct _map_line {
  Map_pnt pt0, pt1;
} MapLine;

/// A point on an edge with its edge ratio (0 at the first vertex, 1 at the second).
typedef struct _edg_pnt {
  Edge *edge;
  Hchy_level e_type;
  float x, y, z;
  float ratio;
} EdgPnt;

/// A picked vertex.
typedef struct _vtx_pnt {
  Vertex *vertex;
  Hchy_level v_type;
  float x, y, z;
} VtxPnt;

/// Corner points of a face or polygon in boundary order, three floats each.
typedef struct _tplgy_pts {
  int n_verts;
  float *points;
} Tplgy_pts;

/// An edge point list (n intervals, n+1 points), a face grid ((n+1)·(m+1) points, the first
/// index fastest) or the ten control points of a Bezier triangle; three floats per point.
typedef struct _intrp_pts {
  int n, m;
  float *points;
} Intrp_pts;

#endif
