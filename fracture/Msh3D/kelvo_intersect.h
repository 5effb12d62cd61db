#ifndef KELVO_INTERSECT_H
#define KELVO_INTERSECT_H

// Intersection and orientation predicates of the tetrahedral mesher. Points are double[3];
// normals passed in are unit vectors. They read the run's tol_inters and kelvo_version and
// allocate nothing. The geometry library has primitives of the same names with a fixed
// tolerance; these differ on purpose, so they live in namespace msh3d.

#include "Msh3D/kelvo_advn_frt3d.h"

#include <cmath>

namespace msh3d {

/// |v|; v is scaled to unit length unless |v| is below 1e-12 (kelvo_version non-zero) or 1e-7
/// (version 0), when it is left unchanged.
double GeoNorm(double v[3]);
/// n = (b − a) × (c − a) passed through GeoNorm; returns n.
double *GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]);
// Inline: the validity check calls it for every corner of every candidate face.
inline double
GeoDot(const double u[3], const double v[3])
{
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}
/// n = (b − a) × (c − a), not normalised; returns n.
double *GeoCross(const double a[3], const double b[3], const double c[3], double n[3]);
double *TripleCrossProd(const double a[3], const double b[3], const double c[3], double n[3]);
/// out = a × b; returns out.
double *GeoCrossProd(const double a[3], const double b[3], double out[3]);
double *CrossProd(const double a[3], const double b[3], double out[3]);

/// 1 when p and q differ by less than tol_inters in every coordinate.
int GeoTriSegIntersectCheck(const double p[3], const double q[3]);
/// 1 and the crossing point in p when the segments p1–q1 and p2–q2 (taken as coplanar) cross;
/// 0 when they do not or count as parallel (p untouched).
int GeoSegSegIntersect(
    const double p1[3], const double q1[3], const double p2[3], const double q2[3], double p[3]);
/// 1 when the segment u–v does not cross triangle abc (unit normal n), 0 when it does; meeting
/// the triangle only at a corner (within tol_inters) is no crossing; dir is not read.
int GeoTriSegIntersect(int dir,
                       const double n[3],
                       const double a[3],
                       const double b[3],
                       const double c[3],
                       const double u[3],
                       const double v[3]);
/// n · x − na: the signed distance GeoTriSegIntersect measures from the plane of its triangle
/// (na = n · a), in the one form every caller shares, so that a distance computed ahead is the
/// very value the test would compute.
inline double
GeoPlaneDist(const double n[3], double na, const double x[3])
{
  return GeoDot(n, x) - na;
}
/// GeoTriSegIntersect with du, dv the GeoPlaneDist of u and v from the plane (n, n · a).
int GeoTriSegIntersectD(const double n[3],
                        const double a[3],
                        const double b[3],
                        const double c[3],
                        const double u[3],
                        const double v[3],
                        double du,
                        double dv);
/// The length below which GeoNorm leaves a vector as it is, by the run's kelvo_version.
double GeoNormZero(void);
/// GeoTriSegIntersectD with the run's tol_inters (eps) and GeoNormZero() (zero) passed in, for
/// callers that test many segments in a row.
int GeoTriSegIntersectD(const double n[3],
                        const double a[3],
                        const double b[3],
                        const double c[3],
                        const double u[3],
                        const double v[3],
                        double du,
                        double dv,
                        double eps,
                        double zero);
/// True when GeoTriSegIntersectD returns 1 from the plane distances alone (the segment stays on
/// one side of the plane, and not both ends within eps of it); false settles nothing.
inline bool
GeoTriSegApart(double du, double dv, double eps)
{
  // Without branches: callers test many segments in a row, and the outcomes mix.
  return !((std::fabs(du) < eps) & (std::fabs(dv) < eps)) & (du * dv >= 0.0);
}
/// 1 when triangles abc and uvw do not cross, 0 when they do; edge k of abc (of uvw) is not
/// tested when p[k] (q[k]) is non-zero.
int GeoTriIntersect(int dir,
                    const double abc_n[3],
                    const double a[3],
                    const double b[3],
                    const double c[3],
                    const int p[3],
                    const double uvw_n[3],
                    const double u[3],
                    const double v[3],
                    const double w[3],
                    const int q[3]);

/// n · p − n · (coordinates of node id in node_list).
double PtDistPlane(int id, const double n[3], const double p[3]);
/// 1 when PtDistPlane is < 0 (Below) or > 0 (Above).
int PtBelowHalfPlane(int id, const double n[3], const double p[3]);
int PtAboveHalfPlane(int id, const double n[3], const double p[3]);
/// 1 when p lies in the closed tetrahedron of face and node node_indx.
int PtInsideElement(Msh3DBdryFace face, int node_indx, const double p[3]);
/// Sign (−1, 0 or 1) of ((b − a) × (c − a)) · (d − a), exact wherever the products of three
/// coordinates neither overflow nor underflow (any mesh):
/// positive when d lies on the side of the plane abc that its normal (b − a) × (c − a) points to.
int GeoOrientSign(const double a[3], const double b[3], const double c[3], const double d[3]);
/// 1 when node fnodeid is among the coincident partners (mates) of node nnodeid.
int CheckHasElement(int nnodeid, int fnodeid);

} // namespace msh3d

/// GeoTriIntersect reduced to 0 (the triangles cross) or 1.
int Msh3DTmp7(int dir,
              const double abc_n[3],
              const double a[3],
              const double b[3],
              const double c[3],
              const int p[3],
              const double uvw_n[3],
              const double u[3],
              const double v[3],
              const double w[3],
              const int q[3]);

#endif
