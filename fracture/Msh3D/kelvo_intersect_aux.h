#ifndef KELVO_INTERSECT_AUX_H
#define KELVO_INTERSECT_AUX_H

// The older face-crossing predicates of the tetrahedral mesher, beside the ones its validity
// tests use (kelvo_intersect.h): tests with their own tolerances, the face-against-face tests by
// node identity and plane intersection lines, and their small helpers. Nothing in the meshing
// run calls them; the tests hold them to the predicates in use. Node indices are into the run's
// node_list; all results are 1 for "no crossing" and 0 for a crossing unless said otherwise.

#include "Msh3D/kelvo_advn_frt3d.h"

/// For the edge n0–n1 against face: 1 when the edge is one of the face's edges, 2 when it has
/// no vertex of the face; with exactly one shared vertex, 0 when the edge runs from it into the
/// face (its far end within area × tol_factor of the plane, strictly inside the corner's angle),
/// else 1.
int Msh3DTmp1(Msh3DBdryFace face, int n0, int n1, double area);
/// Segment u–v against face: 0 when it meets the face, with the plane side test, the line
/// parameter (0..1) and the barycentric bounds each widened by tol_factor; a bound whose
/// denominator is below 1e-7 in magnitude is not applied.
int Msh3DTmp2(Msh3DBdryFace face, const double u[3], const double v[3]);
/// For the tetrahedron of face and node: exists[k] = 1 when its new face on edge k of face
/// (that edge reversed, then node) is already on the front or in the test list, by vertex set;
/// returns how many are.
int Msh3DTmp5(Msh3DBdryFace face, int node, int exists[3]);
/// Segment u–v against triangle abc (normal n, any length): 0 when it pierces the closed
/// triangle, with end points within 0.0001 of the plane taken as on it; a segment lying in the
/// plane is no crossing. The in-triangle test drops the largest component of n.
int Msh3DTmp6(const double n[3],
              const double a[3],
              const double b[3],
              const double c[3],
              const double u[3],
              const double v[3]);
/// Whether node lies over face on the side its normal points to: 1 when node − first vertex =
/// α r + β s + γ n̂ with α, β ≥ 0, α + β ≤ 1 and γ > 0; 0 otherwise, also when the system's
/// determinant is below 0.00005 in magnitude. coef (may be null) receives (α, β, γ) on 1.
int Msh3DTmp8(Msh3DBdryFace face, int node, double coef[3]);
/// Cramer's rule for the dim × dim system (dim 2 or 3) m x = rhs, m given by rows: 1 with x,
/// or 0 and x untouched when |det m| < 0.00005 or dim is neither.
int Msh3DTmp8Cramer(int dim, const double m[3][3], const double rhs[3], double x[3]);

namespace msh3d {

/// Coplanar faces f1 and f2 against each other: 0 when they overlap in more than vertices they
/// share (the same node, or a partner in its mates), 1 otherwise.
int FaceIntersectCoPlanar(Msh3DBdryFace f1, Msh3DBdryFace f2);
/// Faces f1 and f2 against each other: coplanar faces by FaceIntersectCoPlanar, others by the
/// pieces of the line where the planes meet that each face covers: 0 when those overlap beyond
/// tol_inters away from shared vertices, 1 otherwise.
int FaceIntersect(Msh3DBdryFace f1, Msh3DBdryFace f2);
/// For segments p–a and p–b from a common point p and a third p–q, in a plane of normal n:
/// 1 when q − p lies strictly inside the convex angle from a − p to b − p (signs of the cross
/// products along n), else 0.
int CheckInPlaneIntsct(
    const double n[3], const double p[3], const double a[3], const double b[3], const double q[3]);
/// The points where the edges of face meet the plane n · x = d (n need not be unit); a vertex
/// within tol_inters of the plane counts once, and a face lying in the plane gives none. Returns
/// how many were written to pts (0, 1 or 2).
int IntersectFaceWithPlane(Msh3DBdryFace face, const double n[3], double d, double pts[2][3]);
/// The point common to the planes n_k · x = d_k with det the determinant of the rows n_1, n_2,
/// n_3 (Cramer's rule); 0 and x untouched when det is 0.
int ThreePlaneIntersect(const double n1[3],
                        double d1,
                        const double n2[3],
                        double d2,
                        const double n3[3],
                        double d3,
                        double det,
                        double x[3]);
/// Segment p0–p1 against triangle abc with tolerance tol (in the plane and in the barycentric
/// bounds): 1 and the line parameter in *t when it meets it, else 0 and *t untouched. A normal
/// shorter than 1e-12 is used as it is.
int LineFaceIntersect(const double p0[3],
                      const double p1[3],
                      const double a[3],
                      const double b[3],
                      const double c[3],
                      double tol,
                      double *t);
/// Always 0.
int CheckCross(void);

} // namespace msh3d

#endif
