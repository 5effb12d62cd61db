#ifndef CE_PROJECTION_H
#define CE_PROJECTION_H

// Locating a field point relative to the current element: a small set of known points, the
// projection onto the element's edges, the Newton projection onto its surface, and the
// parametric domain tests. Arguments by address; nothing is allocated.
//
// Position codes: 0 on the element; 1 on its surface outside the parametric domain; 2 off the
// surface, beyond an edge, or farther than 1.5 element sizes from the start; 3 the projection
// failed; -1 while projecting. The same-point and zero-distance tests use the model's
// geometric tolerance (model/cd_mesh.h).

// ---- point set -------------------------------------------------------------------------------
// Up to 100 points, each a position and parameters (u, v, w), in a stack of up to 100 frames;
// only the points added since the top frame was pushed are visible.

constexpr int PS_MAX_POINTS = 100;
constexpr int PS_MAX_FRAMES = 100;

/// Empties the set and the stack.
void ps_init(void);
/// Empties the top frame.
void ps_delete(void);
/// Opens a new, empty top frame; a full stack prints " PS module: stack overflow" and does
/// nothing.
void ps_push(void);
/// Drops the top frame and its points; an empty stack prints " PS module: stack underflow".
void ps_pop(void);
/// Adds a point to the top frame; a full set prints " Point set size exceeded -- ignoring
/// input " and drops it.
void ps_add_point(const double xyz[3], const double uvw[3]);
/// Adds count points: positions xyz[3 k], parameters uv[2 k] (w = 1 - u - v).
void ps_add_n_xyz_uv_points(const int *count, const double *xyz, const double *uv);
/// The visible point nearest to x (the first of equal ones) into xyz and uvw; its distance.
/// An empty top frame gives -1 and leaves xyz and uvw unchanged.
double ps_find_closest_point(const double x[3], double xyz[3], double uvw[3]);
/// Lists the visible points.
void ps_show(void);

// ---- projection onto the current element -----------------------------------------------------

/// Nearest point of the element to x, as used by the integrators: point, its (u, v), the
/// distance, the position code and the edge whose point was chosen (0 when the surface point
/// was).
void ce_project_to_bounded_element(
    const double x[3], double point[3], double uv[2], double *distance, int *position, int *edge);
/// Newton projection of x onto the element's surface from (u, v); point, uv and distance give
/// the start and receive the result. Position 3 when it does not converge (the first failure
/// of a run is reported as a counted error); the result then is the start when the end point
/// is farther than the start.
void ce_project0(const double x[3], double point[3], double uv[2], double *distance, int *position);
/// ce_project0 started from (u, v) = (0, 0).
void ce_project(const double x[3], double point[3], double uv[2], double *distance, int *position);
/// Projection of x onto the element's curve from the parameters start to end: t in [0, 1] when
/// bounded, else the curve may be followed past its end points.
void ce_project_to_segment(const double x[3],
                           const double start[2],
                           const double end[2],
                           const int *bounded,
                           double point[3],
                           double uv[2],
                           double *distance,
                           double *t);
/// ce_project_to_segment along edge 1..edges of the element; an edge out of range is a counted
/// range error and leaves the outputs unchanged.
void ce_project_to_edge(const double x[3],
                        const int *edge,
                        const int *bounded,
                        double point[3],
                        double uv[2],
                        double *distance,
                        double *t);
/// The nearest point to x on the element's edges (bounded); ties keep the lower edge.
void ce_nearest_edge_point(
    const double x[3], double point[3], double uv[2], double *distance, int *edge);
/// (u, v) clamped into the element's parametric domain; in and out may be the same array.
void ce_adjust_uv(const double in[2], double out[2]);
/// Replaces a (u, v) outside the domain by the nearest edge point to x; point and distance
/// receive the point used.
void ce_adjust_uv_to_element(const double x[3], double uv[2], double point[3], double *distance);
/// code 0 when (u, v) lies in the parametric domain (with a margin of 1e-5), else 1; a current
/// type outside 1..4 is a counted error and gives 1.
void ce_evaluate_position(const double uv[2], int *code);

#endif
