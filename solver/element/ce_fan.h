#ifndef CE_FAN_H
#define CE_FAN_H

// Near-field integration over the current element as a fan of triangles in the parametric
// plane, all with their apex at the projection of the field point. Each fan triangle is split
// at the foot of the perpendicular from the apex onto its edge into two signed right
// triangles (or taken whole), and each receives a right-triangle rule whose radial coordinate
// starts at the apex (element/ce_quadrature.h), so that the kernels' growth near the apex is
// cancelled by the rule's Jacobian. Arguments by address; nothing is allocated.

#include "element/ce_kernels.h"

/// Points of one edge's fan at most; a right triangle that would exceed it is dropped.
constexpr int CE_FAN_MAX_POINTS = 5400;
/// Points handed to the integrand per call.
constexpr int CE_FAN_CHUNK = 1000;

/// Regularisation modes: the shape arrays handed to the integrand (first multiplies the
/// first kernel of the pair, second the second one). N0, N0_u, N0_v at the apex.
enum CeRegularisation : int {
  CE_REG_NONE = 0,   ///< N, N
  CE_REG_VALUE = 1,  ///< N, N - N0
  CE_REG_TAYLOR = 2, ///< N - N0, N - N0 - (N0_u (u - u0) + N0_v (v - v0))
  CE_REG_PARAM = 3,  ///< as 2, derivatives taken in (u, v)
};

/// Right-triangle codes of the sinh rules for a field point off the element
/// (element/ce_quadrature.h): fixed orders order1 (along the rays) by order2 (along the
/// base), or orders estimated per triangle and ray.
constexpr int CE_FAN_SINH = 3;
constexpr int CE_FAN_SINH_ESTIMATED = 4;

/// Integrates integrand over the fan about apex (u, v) for the field point x at distance from
/// the element: code < 0 one triangle per edge, else two right triangles; |code| selects the
/// right-triangle rule (8, 9, 10, 12, 3 and 4 the sinh rules, or 0..2 the plain rule; any
/// other is reported and the plain rule used). out_a and out_b (node count times values, either may
/// be null) are cleared first. Edges through the apex are skipped.
void integrate_in_triangles(const double x[3],
                            const double apex[2],
                            const double *distance,
                            const int *code,
                            const int *order1,
                            const int *order2,
                            double *out_a,
                            double *out_b,
                            CeAccumulate integrand,
                            const int *values,
                            const int *mode);

/// The two shape arrays of count points for the apex (u0, v0): point p's (u, v) at uv[2 p],
/// its N at n[k + ld p]; first and second are written likewise. An array that is a plain copy
/// of N in the mode (first in modes 0 and 1, second in mode 0) may be n itself. A mode outside
/// 0..3 is a counted error (" regularize_shapes: Illegal regop ") and leaves the arrays
/// unwritten.
void regularize_shapes(const double apex[2],
                       const int *mode,
                       const int *nodes,
                       const int *ld,
                       const int *count,
                       const double *uv,
                       const double *n,
                       double *first,
                       double *second);

#endif
