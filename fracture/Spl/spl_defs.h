#ifndef SPL_DEFS_H
#define SPL_DEFS_H

// Cubic B-spline curves, bicubic B-spline patches and cubic triangular Bezier patches: their
// records, evaluation with derivatives and normals, the Newton searches on them (line
// intersections, closest points, plane and curve), the side curves of patches, and the
// interpolating control nets that pass through given points.
//
// Arguments go by address, numbers included. Parameters handed to an evaluator are in/out: one
// lying outside the range by no more than 1.0e5 is moved onto the nearer end of the range and
// written back; one further out fails with an information message of facility "SPL". Records
// and their arrays belong to their creator; nothing here allocates for the caller.

#include "Geo/geo_defs.h"

/// End condition of a net: ordinary knots; one reflected point at each end; the end point and
/// end knots repeated (clamped to the end points).
enum Spl_bdy_cond : int { FREE_END_NET = 0, PSEUDO_END_NET = 1, MULTIPLE_END_NET = 2 };

/// Cubic B-spline curve. n is the index of the last control point; u holds n+3 knots for
/// FREE_END_NET (range [u[2], u[n]]), n+1 for the others (range [u[0], u[n]]).
struct Spl_crv {
  Spl_bdy_cond bound_cond;
  int n;
  float *u;
  GeoPoint *coords;
  float step_size;
};

/// Bicubic B-spline patch: n, m are the last control-point indices in u and v; the net holds
/// (n+1)·(m+1) points, u index fastest: P(i, j) = coords[(n+1)·j + i].
struct Spl_qua {
  Spl_bdy_cond bound_cond;
  int n;
  int m;
  float *u;
  float *v;
  GeoPoint *coords;
  float step_size_u;
  float step_size_v;
};

/// Cubic triangular Bezier patch: the point of u-degree i and v-degree j is coords[B(i) + j]
/// with B = 0, 4, 7, 9; corners 0 at (u, v) = (0, 0), 3 at (0, 1) and 9 at (1, 0).
struct Spl_tri {
  GeoPoint *coords;
  float step_size;
};

// ---- Curves ----

/// The curve point at *uevl into spl_val[3]; 0 (spl_val untouched) for a rejected parameter.
int spl_evl_crv(
    Spl_bdy_cond *bound_cond, float *uevl, float *u, float coords[][3], int *n, float *spl_val);
/// The point and its first and second parameter derivatives (3 floats each); 0 as above.
int spl_evl_crv_der(Spl_bdy_cond *bound_cond,
                    float *uevl,
                    float *u,
                    float coords[][3],
                    int *n,
                    float *spl_val,
                    float *der_u,
                    float *der_u2);
/// Snaps and checks *uevl, finds its span and fills the span's six local knots and four local
/// control points; 0 with BAD_EVLCRV_PARAM when the parameter is out of range.
int spl_reduce_can_crv(Spl_bdy_cond *bound_cond,
                       float *uevl,
                       float *u,
                       float coords[][3],
                       int *n,
                       float *u_loc,
                       float *x_loc,
                       float *y_loc,
                       float *z_loc);
/// The point of a span in canonical form.
void spl_can_crv(float *uevl, float *u_loc, float *x, float *y, float *z, float *spl_val);
/// The point and both derivatives of a span in canonical form.
void spl_can_full_crv(float *uevl,
                      float *u_loc,
                      float *x,
                      float *y,
                      float *z,
                      float *spl_val,
                      float *der_u,
                      float *der_u2);

// ---- Bicubic patches ----

/// The point into spl_val; with *norm_flag 1 also the unit normal Su × Sv into norm. 0 for a
/// rejected parameter (nothing written) or a null normal (NULL_EVLQUA_NORMAL; point written).
int spl_evl_qua(Spl_bdy_cond *bound_cond,
                int *norm_flag,
                float *uevl,
                float *vevl,
                float *u,
                float *v,
                float coords[][3],
                int *n,
                int *m,
                float *spl_val,
                float *norm);
/// The point, the partial derivatives and the unit normal; 0 as spl_evl_qua.
int spl_evl_qua_jac(Spl_bdy_cond *bound_cond,
                    float *uevl,
                    float *vevl,
                    float *u,
                    float *v,
                    float coords[][3],
                    int *n,
                    int *m,
                    float *spl_val,
                    float *der_u,
                    float *der_v,
                    float *norm);
/// Snapping, check, span search and canonical form (local knots, 4 × 4 local net);
/// 0 with BAD_EVLQUA_PARAM when a parameter is out of range.
int spl_reduce_can_qua(Spl_bdy_cond *bound_cond,
                       float *uevl,
                       float *vevl,
                       float *u,
                       float *v,
                       float coords[][3],
                       int *n,
                       int *m,
                       float *u_loc,
                       float *v_loc,
                       float x_loc[][4],
                       float y_loc[][4],
                       float z_loc[][4]);
/// Canonical form of span (uintvl, vintvl) next to the edges of a PSEUDO_END_NET net.
void spl_pseudo_end(int uintvl,
                    int vintvl,
                    float *u,
                    float *v,
                    float coords[][3],
                    int *n,
                    int *m,
                    float *u_loc,
                    float *v_loc,
                    float x_loc[][4],
                    float y_loc[][4],
                    float z_loc[][4]);
/// Canonical form of span (uintvl, vintvl) next to the edges of a MULTIPLE_END_NET net.
void spl_multiple_end(int uintvl,
                      int vintvl,
                      float *u,
                      float *v,
                      float coords[][3],
                      int *n,
                      int *m,
                      float *u_loc,
                      float *v_loc,
                      float x_loc[][4],
                      float y_loc[][4],
                      float z_loc[][4]);
/// The point of a span in canonical form.
void spl_can_qua(float *uevl,
                 float *vevl,
                 float *u_loc,
                 float *v_loc,
                 float x[][4],
                 float y[][4],
                 float z[][4],
                 float *spl_val);
/// The point and both partial derivatives of a span in canonical form.
void spl_can_full_qua(float *uevl,
                      float *vevl,
                      float *u_loc,
                      float *v_loc,
                      float x[][4],
                      float y[][4],
                      float z[][4],
                      float *spl_val,
                      float *der_u,
                      float *der_v);

// ---- Triangular patches ----

/// The point into spl_val; with *norm_flag 1 also the unit normal. 0 for a rejected parameter
/// (BAD_EVLTRI_PARAM, nothing written) or a null normal (NULL_EVLTRI_NORMAL; point written).
/// u + v is not tested: beyond the edge w = 0 the polynomial is extended.
int spl_evl_tri(
    int *norm_flag, float *uevl, float *vevl, float coords[][3], float *spl_val, float *norm);
/// The point, the partial derivatives in u and v (w = 1 − u − v) and the unit normal.
int spl_evl_tri_jac(float *uevl,
                    float *vevl,
                    float coords[][3],
                    float *spl_val,
                    float *der_u,
                    float *der_v,
                    float *norm);

// ---- Searches (damped Newton, at most 81 steps; 0 means no hit, outputs then unusable) ----

/// Where the line pierces the patch: pt = d + *par_line·e at the patch parameters *par_surf.
int spl_intsct_line_qua(
    GeoLine *line, Spl_qua *qua, GeoPoint *pt, GeoPointPar *par_line, GeoSurfPar *par_surf);
/// The patch point closest to pt, with its parameters.
int spl_clst_pt_qua(Spl_qua *qua, GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par_surf);
/// Where the line pierces the triangular patch.
int spl_intsct_line_tri(
    GeoLine *line, Spl_tri *tri, GeoPoint *pt, GeoPointPar *par_line, GeoSurfPar *par_surf);
/// The triangular-patch point closest to pt, with its parameters.
int spl_clst_pt_tri(Spl_tri *tri, GeoPoint *pt, GeoPoint *clst_pt, GeoSurfPar *par_surf);
/// Where the curve crosses the plane: pt, its curve parameter and its plane parameters.
int spl_intsct_plan_crv(
    GeoPlane *plane, Spl_crv *crv, GeoPoint *pt, GeoPointPar *par_crv, GeoSurfPar *par_plan);
/// The curve point closest to pt, its parameter and the unit tangent there; 0 at once for a
/// closed curve (equal end points).
int spl_clst_pt_crv(
    Spl_crv *crv, GeoPoint *pt, GeoPoint *clst_pt, GeoPointPar *par_crv, GeoPoint *tang_dir);

// ---- Tests and net functions ----

/// 1 when every inner span end lies within |*offset| · chord of the chord (one span: 1 at once);
/// 0 otherwise, and 0 for a chord shorter than 5.0e-7.
int spl_i_strght_crv(Spl_crv *crv, float *offset);
/// Least-squares plane of an (n+1)·(m+1) net, oriented with the patch normal; 0, plane
/// untouched, when no plane could be fitted.
int spl_get_qua_lstsqrplane(int *n, int *m, GeoPoint *pts, GeoNormPlane *plane);
/// The same for the ten points of a triangular net.
int spl_get_tri_lstsqrplane(GeoPoint *pts, GeoNormPlane *plane);
/// Box of the net's points: x-min, x-max, y-min, y-max, z-min, z-max.
void spl_get_qua_bndbox(int *n, int *m, GeoPoint *pts, float *bndbox);
void spl_get_tri_bndbox(GeoPoint *pts, float *bndbox);
/// Fills crv (caller-allocated knots and points) with side 0..3 of the patch: u-min, v-max,
/// u-max backwards, v-min backwards. Another side leaves crv untouched.
void spl_get_qua_bdy(Spl_qua *qua, int side, Spl_crv *crv);
/// Fills crv (4 knots, 4 points) with side 0..2 of the triangle as a cubic Bezier over [0, 3].
void spl_get_tri_bdy(Spl_tri *tri, int side, Spl_crv *crv);

// ---- Interpolating nets and parameter maps (counts at least 1; caller provides outputs) ----

/// Knots u[0..np+4] = −2 .. np+2 and control points coords[0..np+2] of the FREE_END_NET curve
/// (n = np+2) through points[0..np] at the parameters 0 .. np.
void spl_get_crv_net(int *np, float points[][3], float *u, float coords[][3]);
/// Knots and (np+3)·(mp+3) control net of the FREE_END_NET patch (n = np+2, m = mp+2) through
/// the (np+1)·(mp+1) grid at the integer parameters.
void spl_get_qua_net(int *np, int *mp, float points[][3], float *u, float *v, float coords[][3]);
/// The ten control points of the Bezier triangle through ten points at the thirds of its grid.
void spl_get_tri_net(float points[][3], float coords[][3]);
/// The (n+1)·(m+1) grid, its boundary from the 2·(n+m) points of bdry (sides 0, 1, 2, 3 in
/// turn) and its inner points by bilinear blending (Coons).
void spl_gen_bimap(int *n, int *m, float bdry[][3], float net[][3]);
/// The ten-point triangle grid from its nine boundary points, with the centre point filled.
void spl_gen_trimap(float bdry[][3], float net[][3]);

#endif
