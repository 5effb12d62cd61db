// The older face-crossing predicates of the tetrahedral mesher and their small helpers.
#include "Msh3D/kelvo_intersect_aux.h"

#include "Msh3D/kelvo_intersect.h"

#include <cmath>

// These predicates read only the vertices of the faces they are given and the coordinates of
// the run's node table, so that a face's stored geometry plays no part in their answers.

namespace {

using msh3d::CheckHasElement;
using msh3d::GeoDot;

// Returns a pointer straight into the run's node table, not a copy; node is not range-checked.
const double *
coord(int node)
{
  return msh3d_run_state().node_list[node].coord;
}

void
sub(const double a[3], const double b[3], double out[3])
{
  for (int k = 0; k < 3; k++)
    out[k] = a[k] - b[k];
}

// out must not be the same array as a or b, because out[0] is written before a[0] and b[0] are
// read for the other components.
void
cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double
det3(const double r0[3], const double r1[3], const double r2[3])
{
  double c[3];
  cross(r1, r2, c);
  return GeoDot(r0, c);
}

// The same node, or coincident partners recorded in either node's mates.
bool
same_node(int i, int j)
{
  return i == j || CheckHasElement(i, j) || CheckHasElement(j, i);
}

// The face's vertex that is node n (by identity or mates), or -1.
int
vertex_of(Msh3DBdryFace face, int n)
{
  // Vertices are tried in order, so if two of them match n, the lower index is returned.
  for (int k = 0; k < 3; k++)
    if (same_node(face->verts[k], n))
      return k;
  return -1;
}

// The unit normal (r × s through GeoNorm) of the face's current vertices.
void
unit_normal(Msh3DBdryFace face, double n[3])
{
  msh3d::GeoCrossNorm(coord(face->verts[0]), coord(face->verts[1]), coord(face->verts[2]), n);
}

// Barycentric coordinates (of b and c) of x in the triangle abc from the 2 × 2 normal equations;
// false when their determinant is below limit in magnitude.
bool
barycentric(const double a[3],
            const double b[3],
            const double c[3],
            const double x[3],
            double limit,
            double *beta,
            double *gamma)
{
  // Solves x = a + beta·r + gamma·s in the least-squares sense, so an offset of x along the normal
  // drops out. For a = (0,0,0), b = (2,0,0), c = (0,2,0), x = (1,0.5,3): den = 16, wr = 2, ws = 1,
  // hence beta = 0.5 and gamma = 0.25.
  double r[3], s[3], w[3];
  sub(b, a, r);
  sub(c, a, s);
  sub(x, a, w);
  const double d00 = GeoDot(r, r), d01 = GeoDot(r, s), d11 = GeoDot(s, s);
  const double den = d00 * d11 - d01 * d01;
  // den equals |r × s|², four times the squared area, so limit is not a length and scales with the
  // fourth power of the face size.
  if (std::fabs(den) < limit)
    return false;
  const double wr = GeoDot(w, r), ws = GeoDot(w, s);
  *beta = (d11 * wr - d01 * ws) / den;
  *gamma = (d00 * ws - d01 * wr) / den;
  return true;
}

bool
same_vertex_set(const int a[3], const int b[3])
{
  // The search runs one way, from a into b, which settles equality when the three ids in a are
  // distinct. Ids are compared as they are; mates do not count here.
  for (int i = 0; i < 3; i++) {
    bool found = false;
    for (int j = 0; j < 3 && !found; j++)
      found = a[i] == b[j];
    if (!found)
      return false;
  }
  return true;
}

// Whether x lies strictly inside the triangle abc of unit normal n, more than eps from each
// edge line.
bool
strictly_inside(const double n[3],
                const double a[3],
                const double b[3],
                const double c[3],
                const double x[3],
                double eps)
{
  const double *tri[3] = {a, b, c};
  for (int k = 0; k < 3; k++) {
    double w[3];
    // For x in the plane, w comes out as n or −n, so the dot product is near 1 or −1. On an edge
    // line the cross product is too short for GeoNorm to scale, stays near zero and fails the
    // test. n must match the winding a, b, c.
    msh3d::GeoCrossNorm(x, tri[k], tri[(k + 1) % 3], w);
    if (!(GeoDot(n, w) > eps))
      return false;
  }
  return true;
}

} // namespace

// Returns 1 when the segment n0–n1 is an edge of the face or leaves its one shared vertex without
// entering the corner, 0 when it runs into that corner in the plane, and 2 when neither end
// belongs to the face, which leaves the question open.
int
Msh3DTmp1(Msh3DBdryFace face, int n0, int n1, double area)
{
  const int k0 = vertex_of(face, n0), k1 = vertex_of(face, n1);
  if (k0 >= 0 && k1 >= 0)
    return 1;
  if (k0 < 0 && k1 < 0)
    return 2;
  const int k = k0 >= 0 ? k0 : k1;
  const double *P = coord(face->verts[k]);
  const double *A = coord(face->verts[(k + 1) % 3]);
  const double *B = coord(face->verts[(k + 2) % 3]);
  const double *Q = coord(k0 >= 0 ? n1 : n0);
  double n[3], d[3];
  unit_normal(face, n);
  sub(Q, P, d);
  // n is a unit vector, so this is the distance of Q from the face plane. Beyond the limit the
  // segment leaves the plane and meets the face only at P.
  if (std::fabs(GeoDot(n, d)) > area * msh3d_run_state().tol_factor)
    return 1;
  return msh3d::CheckInPlaneIntsct(n, P, A, B, Q) ? 0 : 1;
}

// Returns 1 for no crossing and 0 for a crossing. The tolerance widens the face, so a segment that
// just touches an edge or corner counts as crossing, unlike in GeoTriSegIntersect.
int
Msh3DTmp2(Msh3DBdryFace face, const double u[3], const double v[3])
{
  const double tol = msh3d_run_state().tol_factor;
  const double *A = coord(face->verts[0]), *B = coord(face->verts[1]), *C = coord(face->verts[2]);
  double n[3], w[3];
  unit_normal(face, n);
  sub(u, A, w);
  const double du = GeoDot(n, w);
  sub(v, A, w);
  const double dv = GeoDot(n, w);
  if ((du > tol && dv > tol) || (du < -tol && dv < -tol))
    return 1;
  // When du and dv differ by less than 1e-7, dividing by den would be unstable, so u itself is the
  // point tested against the triangle.
  double x[3] = {u[0], u[1], u[2]};
  const double den = du - dv;
  if (std::fabs(den) >= 1e-7) {
    // With du = 2 and dv = −1, den is 3 and t = 2/3: the plane is met two thirds of the way from u
    // to v.
    const double t = du / den;
    if (t < -tol || t > 1.0 + tol)
      return 1;
    for (int k = 0; k < 3; k++)
      x[k] = u[k] + t * (v[k] - u[k]);
  }
  double beta, gamma;
  // A face too thin for barycentric coordinates is reported as crossed.
  if (!barycentric(A, B, C, x, 1e-7, &beta, &gamma))
    return 0;
  return beta < -tol || gamma < -tol || 1.0 - beta - gamma < -tol ? 1 : 0;
}

// For each edge k of the face, sets exists[k] when the triangle of that edge and node is already
// present, either among the faces attached to node or in the list from test_cursor onwards.
// Returns how many of the three exist, 0 to 3.
int
Msh3DTmp5(Msh3DBdryFace face, int node, int exists[3])
{
  const Msh3DRunState &run = msh3d_run_state();
  int count = 0;
  for (int k = 0; k < 3; k++) {
    const int cand[3] = {face->verts[(k + 1) % 3], face->verts[k], node};
    bool found = false;
    for (Msh3DAdjFace adj = run.node_list[node].faces; adj && !found; adj = adj->next)
      found = adj->face && same_vertex_set(adj->face->verts, cand);
    for (Msh3DBdryFace t = run.test_cursor; t && !found; t = t->next)
      found = same_vertex_set(t->verts, cand);
    exists[k] = found ? 1 : 0;
    count += exists[k];
  }
  return count;
}

// Returns 1 for no crossing and 0 for a crossing. n has to be a unit vector for kPlaneTol to act
// as a distance.
int
Msh3DTmp6(const double n[3],
          const double a[3],
          const double b[3],
          const double c[3],
          const double u[3],
          const double v[3])
{
  constexpr double kPlaneTol = 0.0001;
  double w[3];
  sub(u, a, w);
  double du = GeoDot(n, w);
  sub(v, a, w);
  double dv = GeoDot(n, w);
  // Snapping a near-zero distance to exactly 0 makes t exactly 0 or 1 below, so an end lying on
  // the plane is itself the point tested.
  if (std::fabs(du) < kPlaneTol)
    du = 0.0;
  if (std::fabs(dv) < kPlaneTol)
    dv = 0.0;
  // This also keeps du − dv away from zero below: equal distances are either both 0 or have a
  // positive product.
  if ((du == 0.0 && dv == 0.0) || du * dv > 0.0)
    return 1;
  const double t = du / (du - dv);
  double x[3];
  for (int k = 0; k < 3; k++)
    x[k] = u[k] + t * (v[k] - u[k]);
  // Projected on the coordinate plane across the largest normal component, where the triangle
  // keeps the largest share of its area.
  int drop = 0;
  for (int k = 1; k < 3; k++)
    if (std::fabs(n[k]) > std::fabs(n[drop]))
      drop = k;
  const int i = (drop + 1) % 3, j = (drop + 2) % 3;
  const double *tri[3] = {a, b, c};
  // Mixed signs put x outside, whichever way the triangle winds; a zero counts for neither sign,
  // so a point on an edge is a crossing. For the triangle (0,0), (4,0), (0,4), the point (1,1)
  // gives 4, 8, 4 and returns 0, while (5,1) gives 4, then −8, and returns 1.
  bool pos = false, neg = false;
  for (int e = 0; e < 3; e++) {
    const double *p = tri[e], *q = tri[(e + 1) % 3];
    const double s = (q[i] - p[i]) * (x[j] - p[j]) - (q[j] - p[j]) * (x[i] - p[i]);
    pos = pos || s > 0.0;
    neg = neg || s < 0.0;
  }
  return pos && neg ? 1 : 0;
}

int
Msh3DTmp8Cramer(int dim, const double m[3][3], const double rhs[3], double x[3])
{
  if (dim == 2) {
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Written as a negated >= so that a NaN determinant is rejected too. On failure x is left
    // untouched.
    if (!(std::fabs(det) >= 0.00005))
      return 0;
    // x must not be rhs here, since rhs[0] is read again for x[1]. x[2] is not written.
    x[0] = (rhs[0] * m[1][1] - m[0][1] * rhs[1]) / det;
    x[1] = (m[0][0] * rhs[1] - rhs[0] * m[1][0]) / det;
    return 1;
  }
  if (dim != 3)
    return 0;
  const double det = det3(m[0], m[1], m[2]);
  if (!(std::fabs(det) >= 0.00005))
    return 0;
  // Solved into a local array first, so x is written only once all three components are known.
  double sol[3];
  for (int col = 0; col < 3; col++) {
    double c[3][3];
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++)
        c[r][k] = k == col ? rhs[r] : m[r][k];
    sol[col] = det3(c[0], c[1], c[2]) / det;
  }
  for (int k = 0; k < 3; k++)
    x[k] = sol[k];
  return 1;
}

// Expresses node − A as x0·r + x1·s + x2·n. Returns 1 when the node projects into the face, edges
// included, and lies strictly on the side its normal points to. With A = (0,0,0), B = (2,0,0), C =
// (0,2,0) and the node at (1,0.5,3), the coefficients are 0.5, 0.25 and 3.
int
Msh3DTmp8(Msh3DBdryFace face, int node, double coef[3])
{
  const double *A = coord(face->verts[0]), *B = coord(face->verts[1]), *C = coord(face->verts[2]);
  double r[3], s[3], n[3], rhs[3];
  sub(B, A, r);
  sub(C, A, s);
  unit_normal(face, n);
  sub(coord(node), A, rhs);
  // Columns r, s and the unit normal.
  const double m[3][3] = {{r[0], s[0], n[0]}, {r[1], s[1], n[1]}, {r[2], s[2], n[2]}};
  double x[3];
  // The determinant is twice the face area because n is a unit vector, so faces with an area below
  // 0.000025 return 0.
  if (!Msh3DTmp8Cramer(3, m, rhs, x))
    return 0;
  if (!(x[0] >= 0.0 && x[1] >= 0.0 && x[0] + x[1] <= 1.0 && x[2] > 0.0))
    return 0;
  // coef may be null, and is written only on success.
  if (coef)
    for (int k = 0; k < 3; k++)
      coef[k] = x[k];
  return 1;
}

namespace msh3d {

// Returns 1 when the direction from p to q lies strictly between those to a and b; the distance to
// q plays no part. With p at the origin, a = (1,0,0), b = (0,1,0) and n = (0,0,1), q = (1,1,0)
// gives 1, and q = (2,0,0), along an edge, gives 0.
int
CheckInPlaneIntsct(
    const double n[3], const double p[3], const double a[3], const double b[3], const double q[3])
{
  double ea[3], eb[3], eq[3], w[3];
  sub(a, p, ea);
  sub(b, p, eb);
  sub(q, p, eq);
  cross(ea, eb, w);
  const double s_ab = GeoDot(n, w);
  cross(ea, eq, w);
  const double s_aq = GeoDot(n, w);
  cross(eq, eb, w);
  const double s_qb = GeoDot(n, w);
  // Comparing against the sign of s_ab makes the answer the same for n and −n. A corner with no
  // area gives 0.
  if (s_ab > 0.0)
    return s_aq > 0.0 && s_qb > 0.0 ? 1 : 0;
  if (s_ab < 0.0)
    return s_aq < 0.0 && s_qb < 0.0 ? 1 : 0;
  return 0;
}

int
IntersectFaceWithPlane(Msh3DBdryFace face, const double n[3], double d, double pts[2][3])
{
  // Scaled by |n| because s[k] grows with it, so n need not be a unit vector.
  const double eps = msh3d_run_state().tol_inters * std::sqrt(GeoDot(n, n));
  const double *P[3] = {coord(face->verts[0]), coord(face->verts[1]), coord(face->verts[2])};
  double s[3];
  int on = 0;
  for (int k = 0; k < 3; k++) {
    s[k] = GeoDot(n, P[k]) - d;
    // Snapped vertices make the product test on their edges zero, so a vertex on the plane is not
    // recorded a second time as an edge crossing.
    if (std::fabs(s[k]) <= eps) {
      s[k] = 0.0;
      on++;
    }
  }
  // A face lying in the plane gives 0 points, the same answer as a face that misses it.
  if (on == 3)
    return 0;
  int count = 0;
  for (int k = 0; k < 3 && count < 2; k++) {
    if (s[k] == 0.0) {
      for (int c = 0; c < 3; c++)
        pts[count][c] = P[k][c];
      count++;
    }
  }
  for (int k = 0; k < 3 && count < 2; k++) {
    const int l = (k + 1) % 3;
    if (s[k] * s[l] < 0.0) {
      // With s[k] = 1 and s[l] = −3, t = 0.25, a quarter of the way from vertex k to vertex l.
      const double t = s[k] / (s[k] - s[l]);
      for (int c = 0; c < 3; c++)
        pts[count][c] = P[k][c] + t * (P[l][c] - P[k][c]);
      count++;
    }
  }
  return count;
}

// Cramer's rule for the planes n·x = d. The caller supplies det, which must be n1 · (n2 × n3);
// only an exact 0 is refused, so near-parallel planes are for the caller to screen.
int
ThreePlaneIntersect(const double n1[3],
                    double d1,
                    const double n2[3],
                    double d2,
                    const double n3[3],
                    double d3,
                    double det,
                    double x[3])
{
  if (det == 0.0)
    return 0;
  const double d[3] = {d1, d2, d3};
  const double *rows[3] = {n1, n2, n3};
  double sol[3];
  for (int col = 0; col < 3; col++) {
    double c[3][3];
    for (int r = 0; r < 3; r++)
      for (int k = 0; k < 3; k++)
        c[r][k] = k == col ? d[r] : rows[r][k];
    sol[col] = det3(c[0], c[1], c[2]) / det;
  }
  for (int k = 0; k < 3; k++)
    x[k] = sol[k];
  return 1;
}

int
LineFaceIntersect(const double p0[3],
                  const double p1[3],
                  const double a[3],
                  const double b[3],
                  const double c[3],
                  double tol,
                  double *t)
{
  double r[3], s[3], n[3], w[3];
  sub(b, a, r);
  sub(c, a, s);
  cross(r, s, n);
  const double len = std::sqrt(GeoDot(n, n));
  if (len >= 1e-12)
    for (int k = 0; k < 3; k++)
      n[k] /= len;
  sub(p0, a, w);
  const double d0 = GeoDot(n, w);
  sub(p1, a, w);
  const double d1 = GeoDot(n, w);
  // Equal distances cover a segment parallel to the plane and a triangle whose normal is zero, and
  // keep the division below defined.
  if ((d0 > tol && d1 > tol) || (d0 < -tol && d1 < -tol) || d0 == d1)
    return 0;
  double tt = d0 / (d0 - d1);
  // An end within tol of the plane can put the crossing just off the segment: d0 = 0.01, d1 = 1
  // with tol = 0.05 gives about −0.01, which becomes 0.
  tt = tt < 0.0 ? 0.0 : tt > 1.0 ? 1.0 : tt;
  double x[3];
  for (int k = 0; k < 3; k++)
    x[k] = p0[k] + tt * (p1[k] - p0[k]);
  double beta, gamma;
  if (!barycentric(a, b, c, x, 0.0, &beta, &gamma))
    return 0;
  // tol serves here as a fraction of the triangle, not as a distance. t is set only when 1 is
  // returned.
  if (beta < -tol || gamma < -tol || 1.0 - beta - gamma < -tol)
    return 0;
  *t = tt;
  return 1;
}

// Returns 1 when two faces in one plane do not overlap and 0 when they do. Vertices are matched by
// identity or mates, so contact along shared nodes is not an overlap.
int
FaceIntersectCoPlanar(Msh3DBdryFace f1, Msh3DBdryFace f2)
{
  const double eps = msh3d_run_state().tol_inters;
  // shared[i] = the vertex of f2 that vertex i of f1 is, or -1.
  int shared1[3], shared2[3] = {-1, -1, -1}, nshared = 0;
  for (int i = 0; i < 3; i++) {
    shared1[i] = vertex_of(f2, f1->verts[i]);
    if (shared1[i] >= 0) {
      shared2[shared1[i]] = i;
      nshared++;
    }
  }
  if (nshared == 3)
    return 1;
  Msh3DBdryFace f[2] = {f1, f2};
  const int *sh[2] = {shared1, shared2};
  double n[2][3];
  unit_normal(f1, n[0]);
  unit_normal(f2, n[1]);
  // The second pass swaps the roles of the faces, since either may hold a vertex of the other.
  for (int side = 0; side < 2; side++) {
    Msh3DBdryFace g = f[side], h = f[1 - side];
    const double *G[3] = {coord(g->verts[0]), coord(g->verts[1]), coord(g->verts[2])};
    const double *H[3] = {coord(h->verts[0]), coord(h->verts[1]), coord(h->verts[2])};
    // A vertex of g that is not h's, strictly inside h.
    for (int i = 0; i < 3; i++)
      if (sh[side][i] < 0 && strictly_inside(n[1 - side], H[0], H[1], H[2], G[i], eps))
        return 0;
    // At a shared vertex, an edge of h that runs into g's corner.
    for (int i = 0; i < 3; i++) {
      const int j = sh[side][i];
      if (j < 0)
        continue;
      for (int m = 1; m < 3; m++) {
        const int q = (j + m) % 3;
        // An edge of h that ends on another vertex of g is an edge of both faces and cannot enter
        // the corner.
        if (vertex_of(g, h->verts[q]) >= 0)
          continue;
        if (CheckInPlaneIntsct(n[side], G[i], G[(i + 1) % 3], G[(i + 2) % 3], H[q]))
          return 0;
      }
    }
  }
  // Edges with no vertex in common that cross.
  for (int i = 0; i < 3; i++) {
    const int i1 = (i + 1) % 3;
    for (int j = 0; j < 3; j++) {
      const int j1 = (j + 1) % 3;
      // Edges with a common node meet there by construction, which must not be taken for a
      // crossing.
      if (same_node(f1->verts[i], f2->verts[j]) || same_node(f1->verts[i], f2->verts[j1]) ||
          same_node(f1->verts[i1], f2->verts[j]) || same_node(f1->verts[i1], f2->verts[j1]))
        continue;
      double x[3];
      if (GeoSegSegIntersect(coord(f1->verts[i]), coord(f1->verts[i1]), coord(f2->verts[j]),
                             coord(f2->verts[j1]), x))
        return 0;
    }
  }
  return 1;
}

int
FaceIntersect(Msh3DBdryFace f1, Msh3DBdryFace f2)
{
  const double eps = msh3d_run_state().tol_inters;
  double n1[3], n2[3], line[3], w[3];
  unit_normal(f1, n1);
  unit_normal(f2, n2);
  cross(n1, n2, line);
  const double *A1 = coord(f1->verts[0]), *A2 = coord(f2->verts[0]);
  // The squared length of n1 × n2 is the squared sine of the angle between the planes. Below eps
  // they count as parallel, and only their offset decides between coplanar and apart.
  if (GeoDot(line, line) < eps) {
    sub(A2, A1, w);
    if (std::fabs(GeoDot(n1, w)) < eps)
      return FaceIntersectCoPlanar(f1, f2);
    return 1;
  }
  int nshared = 0;
  for (int i = 0; i < 3; i++)
    nshared += vertex_of(f2, f1->verts[i]) >= 0;
  // Faces on one edge, not in one plane, meet along that edge only.
  if (nshared >= 2)
    return 1;
  double p1[2][3], p2[2][3];
  // Each face is cut by the plane of the other, so both sets of points lie on the line common to
  // the two planes. A face with no points cannot meet the other.
  const int c1 = IntersectFaceWithPlane(f1, n2, GeoDot(n2, A2), p1);
  const int c2 = IntersectFaceWithPlane(f2, n1, GeoDot(n1, A1), p2);
  if (c1 == 0 || c2 == 0)
    return 1;
  // With a unit direction, the projections below are true lengths along the line and can be
  // compared with eps.
  GeoNorm(line);
  double lo1 = GeoDot(line, p1[0]), hi1 = lo1, lo2 = GeoDot(line, p2[0]), hi2 = lo2;
  if (c1 == 2) {
    const double t = GeoDot(line, p1[1]);
    lo1 = std::fmin(lo1, t);
    hi1 = std::fmax(hi1, t);
  }
  if (c2 == 2) {
    const double t = GeoDot(line, p2[1]);
    lo2 = std::fmin(lo2, t);
    hi2 = std::fmax(hi2, t);
  }
  // Intervals [0, 2] and [1.5, 3] overlap by 0.5 and the faces cross. Contact at a single point,
  // such as one shared vertex, gives 0 and does not count.
  const double overlap = std::fmin(hi1, hi2) - std::fmax(lo1, lo2);
  return overlap > eps ? 0 : 1;
}

int
CheckCross(void)
{
  return 0;
}

} // namespace msh3d
