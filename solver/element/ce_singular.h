#ifndef CE_SINGULAR_H
#define CE_SINGULAR_H

// Traction shapes of an element whose traction is singular along one side: the side of a
// quadratic element on a crack front, where the two edges that leave it carry quarter points.
// Ahead of a front the traction grows as 1 / sqrt(rho) (rho the distance from the front);
// the quarter-point map makes sqrt(rho / L) the parameter s that runs from 0 on the front side
// to 1 on the far side, so the traction of node k is interpolated by N_k c_k / s: c_k = s_k,
// the node's own s, off the front (the shape is 1 at its node, as N_k is) and c_k = 1 on the
// front, where the nodal value is the coefficient T of t = T sqrt(L / rho). The shapes take
// constant and linear fields in s exactly besides the singular one. Only the integrals of the
// traction kernels (U of the displacement equation, D of the stress) use them; displacements
// keep N_k.

struct CeKindTable;

/// The traction shapes of the current element.
struct CeTractionShapes {
  int active;   ///< 1: the element's traction is interpolated by N_k c_k / s
  int triangle; ///< 1: the lines of constant front parameter run to the far corner
  double s[8];  ///< s at each node (storage order)
  double c[8];  ///< the factor c_k
  double uv[8][2];
  double across[2]; ///< parametric step from the front side to the far side (quadrilateral)
  double apex[2];   ///< the far corner's parameters (triangle)
};

/// Finds the front side of an element of kind table t from the quarter points of its edges:
/// near[e - 1] is 1 where the mid-side node of edge e (corner e to corner e + 1) was moved next
/// to its first corner, 2 next to its second, 0 where it stays. Active only when requested,
/// for a quadratic element with exactly one side whose two neighbouring edges carry their
/// quarter points next to that side's corners and whose other edges carry none.
void ce_find_traction_front(const CeKindTable &t,
                            const int near[4],
                            int requested,
                            CeTractionShapes *shapes);

/// The traction shapes of count points of the current element from their plain shape values
/// n (node k of point p at n[k + ld p]) into out (same layout). The point's parameters and s
/// are sums of N_k times their nodal values (exact: both are linear in the parameters). In
/// place of s the factor takes sqrt(rho / L), with rho the point's distance from the front
/// point of its line across the element and L that line's length: on an element whose map is
/// quarter-point all along the front the two agree, and where a curved front leaves the map a
/// small term linear in s (rho no longer s^2 L right at the front) the shapes keep to the
/// integrable 1 / sqrt(rho). A point on the front side itself gets 0: the rules never sample
/// it.
void ce_traction_shapes(
    const CeTractionShapes &shapes, int nodes, int count, int ld, const double *n, double *out);

#endif
