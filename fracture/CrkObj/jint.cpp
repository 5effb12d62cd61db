// Two-dimensional contour integrals around a crack tip by the domain method: the J-integral over
// quarter-point 6-node triangles and 3-node triangles, and the J, T-stress and nonlinear J of
// 4-node quadrilaterals for shell cracks.
#include "CrkObj/jint.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Read by the 6-node triangle routines both for the element moduli and for turning G into K, so it
// must be set before they are called and must not change during a call. The 3-node triangles use
// plane strain and the quadrilaterals plane stress whatever it holds.
int g_prob_type = JINT_PLANE_STRAIN;

// C11, C12 and mu are the in-plane stiffnesses, with mu multiplying the engineering shear strain.
// kappa is the Kolosov constant of the near-tip displacements, and Eprime links energy to
// intensity through K * K = G * Eprime.
struct PlaneMaterial {
  double C11, C12, mu, kappa, Eprime;
};

// Any mode other than JINT_PLANE_STRESS gives plane strain, where nu = 0.5 divides by zero. With E
// = 1 and nu = 0.25, mu is 0.4 in both modes; plane strain gives C11 = 1.2, C12 = 0.4, kappa = 2
// and Eprime = 1.067, and plane stress gives C11 = 1.067, C12 = 0.267, kappa = 2.2 and Eprime = 1.
PlaneMaterial
plane_material(double E, double nu, int mode)
{
  PlaneMaterial m;
  m.mu = E / (2.0 * (1.0 + nu));
  if (mode == JINT_PLANE_STRESS) {
    m.C11 = E / (1.0 - nu * nu);
    m.C12 = nu * E / (1.0 - nu * nu);
    m.kappa = (3.0 - nu) / (1.0 + nu);
    m.Eprime = E;
  } else {
    m.C11 = E * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu));
    m.C12 = E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
    m.kappa = 3.0 - 4.0 * nu;
    m.Eprime = E / (1.0 - nu * nu);
  }
  return m;
}

// The quantities of one integration point of an n-node element: weight times detJ, the
// displacement and weight-function gradients, and the interpolated position and displacement.
struct PointData {
  // Keeps the sign of detJ, so an element whose nodes run clockwise contributes with the opposite
  // sign. The sums rely on counter-clockwise nodes.
  double fact;
  double ux, uy, vx, vy;
  double qx, qy;
  double x, y, u, v;
};

enum class Kind { T6, T3, Q4 };

// Calls visit(PointData) for each integration point with a non-zero Jacobian determinant (a
// point where the element is degenerate carries no derivatives and is left out).
template <typename Visit>
void
for_each_point(
    Kind kind, const double coords[][2], const double disps[][2], const double q[], Visit visit)
{
  // Sized for the largest case, four points here and six nodes in the arrays below; a kind with
  // more of either needs larger arrays.
  double pts[4][2], w[4];
  int n, npts;
  switch (kind) {
  case Kind::T6:
    n = 6;
    npts = jint_T6Rule(pts, w);
    break;
  case Kind::T3:
    n = 3;
    npts = jint_T3Rule(pts, w);
    break;
  default:
    n = 4;
    npts = jint_Q4Rule(pts, w);
    break;
  }
  for (int p = 0; p < npts; p++) {
    double N[6], dNdr[6], dNds[6], dNdx[6], dNdy[6];
    if (kind == Kind::T6)
      jint_T6Shape(pts[p][0], pts[p][1], N, dNdr, dNds);
    else if (kind == Kind::T3)
      jint_T3Shape(pts[p][0], pts[p][1], N, dNdr, dNds);
    else
      jint_Q4Shape(pts[p][0], pts[p][1], N, dNdr, dNds);
    double detJ;
    if (!jint_GlobalDerivs(n, coords, dNdr, dNds, &detJ, dNdx, dNdy))
      continue;
    PointData d = {w[p] * detJ, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < n; k++) {
      d.ux += dNdx[k] * disps[k][0];
      d.uy += dNdy[k] * disps[k][0];
      d.vx += dNdx[k] * disps[k][1];
      d.vy += dNdy[k] * disps[k][1];
      d.qx += dNdx[k] * q[k];
      d.qy += dNdy[k] * q[k];
      d.x += N[k] * coords[k][0];
      d.y += N[k] * coords[k][1];
      d.u += N[k] * disps[k][0];
      d.v += N[k] * disps[k][1];
    }
    visit(d);
  }
}

// Linear J integrand at a point.
double
j_linear(const PointData &d, const PlaneMaterial &m)
{
  // gxy is the engineering shear strain, without the factor one half, so txy * gxy enters the
  // energy density W once and not twice.
  const double exx = d.ux, eyy = d.vy, gxy = d.uy + d.vx;
  const double sxx = m.C11 * exx + m.C12 * eyy, syy = m.C12 * exx + m.C11 * eyy, txy = m.mu * gxy;
  const double W = 0.5 * (sxx * exx + syy * eyy + txy * gxy);
  // Domain form of J for a crack that extends along x, which is why only the x derivatives of the
  // displacement appear and W goes with qx alone. An element over which q is constant has no q
  // gradient and adds nothing.
  return ((sxx * d.ux + txy * d.vx - W) * d.qx + (txy * d.ux + syy * d.vx) * d.qy) * d.fact;
}

// Green strains, second stresses and first stresses of the displacement gradient.
struct NonlinearState {
  double E11, E22, E12;
  double S11, S22, S12;
  double P11, P12, P21, P22;
};

NonlinearState
nonlinear_state(double ux, double uy, double vx, double vy, const PlaneMaterial &m)
{
  NonlinearState s;
  // The quadratic terms keep a rigid rotation from reading as stretch: a quarter turn has ux = -1
  // and vx = 1, and -1 + 0.5 * (1 + 1) = 0.
  s.E11 = ux + 0.5 * (ux * ux + vx * vx);
  s.E22 = vy + 0.5 * (uy * uy + vy * vy);
  s.E12 = uy + vx + 0.5 * (ux * uy + vx * vy);
  s.S11 = m.C11 * s.E11 + m.C12 * s.E22;
  s.S22 = m.C12 * s.E11 + m.C11 * s.E22;
  s.S12 = m.mu * s.E12;
  // F is the identity plus the displacement gradient and the first stresses are F times S, so for
  // very small gradients P approaches S.
  const double F11 = 1.0 + ux, F12 = uy, F21 = vx, F22 = 1.0 + vy;
  s.P11 = F11 * s.S11 + F12 * s.S12;
  s.P12 = F11 * s.S12 + F12 * s.S22;
  s.P21 = F21 * s.S11 + F22 * s.S12;
  s.P22 = F21 * s.S12 + F22 * s.S22;
  return s;
}

// ux and vx are passed apart from d so that a caller can give superposed gradients, while the q
// gradient and the weight still come from the point itself.
double
j_nonlinear(const NonlinearState &s, double ux, double vx, const PointData &d)
{
  const double W = 0.5 * (s.S11 * s.E11 + s.S22 * s.E22 + s.S12 * s.E12);
  return ((s.P11 * ux + s.P12 * vx - W) * d.qx + (s.P21 * ux + s.P22 * vx) * d.qy) * d.fact;
}

// The Betti auxiliary field at (r, theta): stresses and displacements.
struct BettiField {
  double sxx, syy, txy, u, v;
};

BettiField
betti_field(double r, double theta, const PlaneMaterial &m)
{
  BettiField f;
  // Stresses grow as 1/r^2 and displacements as 1/r towards the tip. At theta = pi or -pi, syy is
  // proportional to 1 - 1 = 0 and sin(4 theta) = 0, so the crack faces carry no traction, provided
  // that they lie on the negative x axis.
  const double a = 1.0 / (2.0 * kPi * r * r);
  f.sxx = (std::cos(2 * theta) + std::cos(4 * theta)) * a;
  f.syy = (std::cos(2 * theta) - std::cos(4 * theta)) * a;
  f.txy = std::sin(4 * theta) * a;
  const double b = 1.0 / (8.0 * kPi * m.mu * r);
  f.u = -(m.kappa * std::cos(theta) + std::cos(3 * theta)) * b;
  f.v = -(-m.kappa * std::sin(theta) + std::sin(3 * theta)) * b;
  return f;
}

// The point-force auxiliary field of the superposed J at (r, theta): stresses and gradients.
struct EshelbyField {
  double sxx, syy, txy, ux, uy, vx, vy;
};

EshelbyField
eshelby_field(double r, double theta, double E, double nu, const PlaneMaterial &m)
{
  EshelbyField f;
  const double c = std::cos(theta), s = std::sin(theta);
  // A purely radial stress of -cos(theta) / (pi r), the field of a unit force along x at the tip.
  // On the crack faces syy and txy vanish.
  f.sxx = -c * c * c / (kPi * r);
  f.syy = -c * s * s / (kPi * r);
  f.txy = -c * c * s / (kPi * r);
  // ux and vx are written with kappa and mu, uy and vy with E and nu. The two forms belong to one
  // strain field only when m holds the plane stress constants.
  f.ux = -(m.kappa * c + std::cos(3 * theta)) / (8.0 * kPi * m.mu * r);
  f.uy = -s * (c * c + 1.0 + nu * c * c) / (kPi * E * r);
  f.vx = -(-m.kappa * s + std::sin(3 * theta)) / (8.0 * kPi * m.mu * r);
  f.vy = c * (nu * c * c - s * s) / (kPi * E * r);
  return f;
}

// Polar coordinates of a point relative to the tip; false at the tip itself, where the
// auxiliary fields are unbounded and the point is left out.
bool
polar(const PointData &d, double *r, double *theta)
{
  *r = std::sqrt(d.x * d.x + d.y * d.y);
  // The negated comparison also rejects a NaN radius. The coordinates must already be relative to
  // a tip at the origin, since no tip position is subtracted here.
  if (!(*r > 0.0))
    return false;
  *theta = std::atan2(d.y, d.x);
  return true;
}

// Sum over the integration points of a quadrilateral (plane stress) of f(point, r, theta,
// material), the polar coordinates taken about the tip; a point at the tip is left out.
template <typename F>
double
q4_tip_sum(const double coords[4][2],
           const double disps[4][2],
           const double q[4],
           double E,
           double nu,
           F f)
{
  // Does not follow g_prob_type: these sums are for shells, and eshelby_field depends on plane
  // stress constants.
  const PlaneMaterial m = plane_material(E, nu, JINT_PLANE_STRESS);
  double sum = 0;
  for_each_point(Kind::Q4, coords, disps, q, [&](const PointData &d) {
    double r, theta;
    if (polar(d, &r, &theta))
      sum += f(d, r, theta, m);
  });
  return sum;
}

// Betti's reciprocal work density with the stresses (s11, s12; s21, s22) of the actual field.
double
betti_term(const PointData &d, const BettiField &a, double s11, double s12, double s21, double s22)
{
  // Unlike the J integrands, this one uses the displacements themselves and not just their
  // gradients, which is why PointData carries u and v.
  return ((s11 * a.u + s12 * a.v - a.sxx * d.u - a.txy * d.v) * d.qx +
          (s21 * a.u + s22 * a.v - a.txy * d.u - a.syy * d.v) * d.qy) *
         d.fact;
}

// Maps a node of the full rosette to its mirror image across the crack line. Node 0 is the tip, 1
// to 9 are the quarter points, 10 to 18 the outer corners and 19 to 26 the outer mid-side nodes,
// each ring running from one crack face to the other. So 1 pairs with 9, 10 with 18 and 19 with
// 26, while 5 and 14 lie on the axis and map to themselves.
int
mirror_of(int k)
{
  if (k == 0)
    return 0;
  if (k <= 9)
    return 10 - k;
  if (k <= 18)
    return 28 - k;
  return 45 - k;
}

double
distance(const GeoPoint &a, double bx, double by, double bz)
{
  const double dx = double(a.x) - bx, dy = double(a.y) - by, dz = double(a.z) - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

void
jint_SetPlnMode(int mode)
{
  g_prob_type = mode;
}

int
jint_GetPlnMode(void)
{
  return g_prob_type;
}

// Nodes alternate corner and mid-side: 0, 2 and 4 are the corners at r = 1, s = 1 and t = 1, and
// 1, 3 and 5 lie between them. Callers that build elements must list their nodes in this order,
// with the tip first.
void
jint_T6Shape(double r, double s, double N[6], double dNdr[6], double dNds[6])
{
  const double t = 1.0 - r - s;
  N[0] = r * (2 * r - 1);
  N[1] = 4 * r * s;
  N[2] = s * (2 * s - 1);
  N[3] = 4 * s * t;
  N[4] = t * (2 * t - 1);
  N[5] = 4 * r * t;
  dNdr[0] = 4 * r - 1;
  dNds[0] = 0;
  dNdr[1] = 4 * s;
  dNds[1] = 4 * r;
  dNdr[2] = 0;
  dNds[2] = 4 * s - 1;
  // t depends on both r and s with slope -1, so terms in t contribute to both derivatives with the
  // sign reversed.
  dNdr[3] = -4 * s;
  dNds[3] = 4 * t - 4 * s;
  dNdr[4] = -(4 * t - 1);
  dNds[4] = -(4 * t - 1);
  dNdr[5] = 4 * t - 4 * r;
  dNds[5] = -4 * r;
}

// Node 0 sits at r = 1, node 1 at s = 1 and node 2 at the parametric origin. The derivatives are
// constant, so strains and the q gradient are uniform over the element.
void
jint_T3Shape(double r, double s, double N[3], double dNdr[3], double dNds[3])
{
  N[0] = r;
  N[1] = s;
  N[2] = 1 - r - s;
  dNdr[0] = 1;
  dNds[0] = 0;
  dNdr[1] = 0;
  dNds[1] = 1;
  dNdr[2] = -1;
  dNds[2] = -1;
}

// Nodes run counter-clockwise from (-1, -1); coords, disps and q of a quadrilateral must follow
// the same order.
void
jint_Q4Shape(double r, double s, double N[4], double dNdr[4], double dNds[4])
{
  N[0] = 0.25 * (1 - r) * (1 - s);
  N[1] = 0.25 * (1 + r) * (1 - s);
  N[2] = 0.25 * (1 + r) * (1 + s);
  N[3] = 0.25 * (1 - r) * (1 + s);
  dNdr[0] = -0.25 * (1 - s);
  dNds[0] = -0.25 * (1 - r);
  dNdr[1] = 0.25 * (1 - s);
  dNds[1] = -0.25 * (1 + r);
  dNdr[2] = 0.25 * (1 + s);
  dNds[2] = 0.25 * (1 + r);
  dNdr[3] = -0.25 * (1 + s);
  dNds[3] = 0.25 * (1 - r);
}

int
jint_T6Rule(double pts[4][2], double w[4])
{
  // The centroid has a negative weight. The weights still add up to the area of the reference
  // triangle: -0.28125 + 3 * 25/96 = 0.5.
  const double rule[4][3] = {{1.0 / 3.0, 1.0 / 3.0, -0.28125},
                             {0.6, 0.2, 25.0 / 96.0},
                             {0.2, 0.6, 25.0 / 96.0},
                             {0.2, 0.2, 25.0 / 96.0}};
  for (int p = 0; p < 4; p++) {
    pts[p][0] = rule[p][0];
    pts[p][1] = rule[p][1];
    w[p] = rule[p][2];
  }
  return 4;
}

// Three interior points with weights that add up to 0.5. The linear J integrand is constant over a
// 3-node triangle, so there the rule gives that constant times the element area.
int
jint_T3Rule(double pts[3][2], double w[3])
{
  const double rule[3][2] = {
      {2.0 / 3.0, 1.0 / 6.0}, {1.0 / 6.0, 2.0 / 3.0}, {1.0 / 6.0, 1.0 / 6.0}};
  for (int p = 0; p < 3; p++) {
    pts[p][0] = rule[p][0];
    pts[p][1] = rule[p][1];
    w[p] = 1.0 / 6.0;
  }
  return 3;
}

int
jint_Q4Rule(double pts[4][2], double w[4])
{
  // The two-point Gauss rule in each direction; the unit weights add up to 4, the area of the
  // reference square.
  const double g = 1.0 / std::sqrt(3.0);
  const double rule[4][2] = {{-g, -g}, {-g, g}, {g, -g}, {g, g}};
  for (int p = 0; p < 4; p++) {
    pts[p][0] = rule[p][0];
    pts[p][1] = rule[p][1];
    w[p] = 1.0;
  }
  return 4;
}

int
jint_GlobalDerivs(int n,
                  const double coords[][2],
                  const double dNdr[],
                  const double dNds[],
                  double *detJ,
                  double dNdx[],
                  double dNdy[])
{
  double j11 = 0, j12 = 0, j21 = 0, j22 = 0;
  for (int k = 0; k < n; k++) {
    j11 += dNdr[k] * coords[k][0];
    j12 += dNdr[k] * coords[k][1];
    j21 += dNds[k] * coords[k][0];
    j22 += dNds[k] * coords[k][1];
  }
  *detJ = j11 * j22 - j12 * j21;
  // On a zero determinant dNdx and dNdy stay unset, so a caller must test the result before using
  // them. A negative determinant is accepted and its sign passes on through detJ.
  if (*detJ == 0.0)
    return 0;
  // Inverse of the matrix with rows (dx/dr, dy/dr) and (dx/ds, dy/ds), which turns parametric
  // derivatives into derivatives in x and y.
  const double i11 = j22 / *detJ, i12 = -j12 / *detJ, i21 = -j21 / *detJ, i22 = j11 / *detJ;
  for (int k = 0; k < n; k++) {
    dNdx[k] = i11 * dNdr[k] + i12 * dNds[k];
    dNdy[k] = i21 * dNdr[k] + i22 * dNds[k];
  }
  return 1;
}

double
JT6ElemContrib(const double coords[6][2], const double disps[6][2], double E, double nu)
{
  // q falls linearly from 1 at the tip to 0 on the outer edge. Nodes 1 and 5 are quarter points, a
  // quarter of the way out, hence 1 - 0.25 = 0.75. Node 0 must therefore be the tip.
  static const double q[6] = {1.0, 0.75, 0.0, 0.0, 0.0, 0.75};
  const PlaneMaterial m = plane_material(E, nu, g_prob_type);
  double sum = 0;
  for_each_point(Kind::T6, coords, disps, q, [&](const PointData &d) { sum += j_linear(d, m); });
  return sum;
}

double
JT3ElemContrib(const double coords[3][2], const double disps[3][2], double E, double nu)
{
  // Node 0 must be the tip; q drops to zero at the other two nodes.
  static const double q[3] = {1.0, 0.0, 0.0};
  const PlaneMaterial m = plane_material(E, nu, JINT_PLANE_STRAIN);
  double sum = 0;
  for_each_point(Kind::T3, coords, disps, q, [&](const PointData &d) { sum += j_linear(d, m); });
  return sum;
}

double
JQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  const PlaneMaterial m = plane_material(E, nu, JINT_PLANE_STRESS);
  double sum = 0;
  for_each_point(Kind::Q4, coords, disps, q, [&](const PointData &d) { sum += j_linear(d, m); });
  return sum;
}

double
JQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  const PlaneMaterial m = plane_material(E, nu, JINT_PLANE_STRESS);
  double sum = 0;
  for_each_point(Kind::Q4, coords, disps, q, [&](const PointData &d) {
    const NonlinearState s = nonlinear_state(d.ux, d.uy, d.vx, d.vy, m);
    sum += j_nonlinear(s, d.ux, d.vx, d);
  });
  return sum;
}

double
TBettiQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  return q4_tip_sum(coords, disps, q, E, nu,
                    [](const PointData &d, double r, double theta, const PlaneMaterial &m) {
                      const BettiField a = betti_field(r, theta, m);
                      const double exx = d.ux, eyy = d.vy, gxy = d.uy + d.vx;
                      const double sxx = m.C11 * exx + m.C12 * eyy;
                      const double syy = m.C12 * exx + m.C11 * eyy, txy = m.mu * gxy;
                      // The linear stress tensor is symmetric, so txy fills both shear arguments.
                      return betti_term(d, a, sxx, txy, txy, syy);
                    });
}

double
TBettiQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  return q4_tip_sum(coords, disps, q, E, nu,
                    [](const PointData &d, double r, double theta, const PlaneMaterial &m) {
                      const BettiField a = betti_field(r, theta, m);
                      const NonlinearState s = nonlinear_state(d.ux, d.uy, d.vx, d.vy, m);
                      return betti_term(d, a, s.P11, s.P12, s.P21, s.P22);
                    });
}

double
TEshelbyQ4ElemContrib(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  return q4_tip_sum(coords, disps, q, E, nu,
                    [E, nu](const PointData &d, double r, double theta, const PlaneMaterial &m) {
                      // The result is the J of the actual and auxiliary fields added together.
                      // Since J is quadratic, it holds the J of each field as well as their cross
                      // terms, not the cross terms alone.
                      const EshelbyField a = eshelby_field(r, theta, E, nu, m);
                      const double ux = d.ux + a.ux, vx = d.vx + a.vx;
                      const double exx = d.ux, eyy = d.vy, gxy = d.uy + d.vx;
                      const double sxx = m.C11 * exx + m.C12 * eyy + a.sxx,
                                   syy = m.C12 * exx + m.C11 * eyy + a.syy,
                                   txy = m.mu * gxy + a.txy;
                      // The auxiliary strains come straight from the auxiliary gradients, so W is
                      // formed from the summed stresses and the summed strains.
                      const double Exx = exx + a.ux, Eyy = eyy + a.vy, Gxy = gxy + a.uy + a.vx;
                      const double W = 0.5 * (sxx * Exx + syy * Eyy + txy * Gxy);
                      return ((sxx * ux + txy * vx - W) * d.qx + (txy * ux + syy * vx) * d.qy) *
                             d.fact;
                    });
}

double
TEshelbyQ4ElemContrib_GN(
    const double coords[4][2], const double disps[4][2], const double q[4], double E, double nu)
{
  return q4_tip_sum(coords, disps, q, E, nu,
                    [E, nu](const PointData &d, double r, double theta, const PlaneMaterial &m) {
                      const EshelbyField a = eshelby_field(r, theta, E, nu, m);
                      // The state is taken from the actual gradients first and the auxiliary field
                      // is then added linearly. Passing summed gradients to nonlinear_state would
                      // bring in products of the two fields. The same auxiliary stress goes into S
                      // and P, since that field is treated as a small-strain one.
                      NonlinearState s = nonlinear_state(d.ux, d.uy, d.vx, d.vy, m);
                      s.S11 += a.sxx;
                      s.S22 += a.syy;
                      s.S12 += a.txy;
                      s.P11 += a.sxx;
                      s.P12 += a.txy;
                      s.P21 += a.txy;
                      s.P22 += a.syy;
                      s.E11 += a.ux;
                      s.E22 += a.vy;
                      s.E12 += a.uy + a.vx;
                      return j_nonlinear(s, d.ux + a.ux, d.vx + a.vx, d);
                    });
}

void
T6Jintegral(const GeoPoint pts[JINT_ROSETTE_NODES],
            const GeoPoint disp[JINT_ROSETTE_NODES],
            float E,
            float nu,
            float r,
            double G[2],
            double K[3],
            double DC[3])
{
  (void)r;
  const double e = E, v = nu;
  const PlaneMaterial m = plane_material(e, v, g_prob_type);
  G[0] = G[1] = 0.0;
  for (int mode = 0; mode < 2; mode++) {
    double sep[JINT_ROSETTE_NODES][2];
    for (int k = 0; k < JINT_ROSETTE_NODES; k++) {
      const int j = mirror_of(k);
      const double uk = disp[k].x, vk = disp[k].y, uj = disp[j].x, vj = disp[j].y;
      if (k == 0) {
        sep[k][0] = mode == 0 ? uk : 0.0;
        sep[k][1] = mode == 0 ? 0.0 : vk;
      } else if (mode == 0) {
        sep[k][0] = 0.5 * (uk + uj);
        sep[k][1] = 0.5 * (vk - vj);
      } else {
        sep[k][0] = 0.5 * (uk - uj);
        sep[k][1] = 0.5 * (vk + vj);
      }
    }
    const int axis = mode == 0 ? 1 : 0;
    const double sign = sep[18][axis] - sep[10][axis] < 0.0 ? -1.0 : 1.0;
    double sum = 0.0;
    for (int el = 0; el < 8; el++) {
      // Tip, quarter point, outer corner, outer mid-side, next outer corner, next quarter point,
      // as jint_T6Shape orders them. Neighbouring triangles share an edge, and the last one ends
      // at nodes 9 and 18 on the far face.
      const int nodes[6] = {0, el + 1, 10 + el, 19 + el, 11 + el, el + 2};
      double c[6][2], u[6][2];
      for (int k = 0; k < 6; k++) {
        c[k][0] = pts[nodes[k]].x;
        c[k][1] = pts[nodes[k]].y;
        u[k][0] = sep[nodes[k]][0];
        u[k][1] = sep[nodes[k]][1];
      }
      sum += JT6ElemContrib(c, u, e, v);
    }
    G[mode] = sum;
    // The absolute value keeps the root defined when the sum comes out negative; G keeps the sum
    // as it is.
    K[mode] = sign * std::sqrt(std::fabs(sum) * m.Eprime);
  }
  // The outer nodes of the two faces may lie slightly apart, so the crack-face length L runs from
  // the tip to the point midway between them. L must not be zero.
  const double mx = 0.5 * (double(pts[10].x) + pts[18].x),
               my = 0.5 * (double(pts[10].y) + pts[18].y),
               mz = 0.5 * (double(pts[10].z) + pts[18].z);
  const double L = distance(pts[0], mx, my, mz);
  // The face jump behaves as a * sqrt(r) + b * r. Four times the jump at r = L/4 minus the jump at
  // L cancels b and leaves a * sqrt(L). With a = b = L = 1 the jumps are 0.75 and 2, and 4 * 0.75
  // - 2 = 1. The factor f turns this into K.
  const double f = std::sqrt(2.0 * kPi / L) * m.mu / (m.kappa + 1.0);
  auto jump = [&](auto comp) {
    return 4.0 * (comp(disp[9]) - comp(disp[1])) - (comp(disp[18]) - comp(disp[10]));
  };
  DC[0] = f * jump([](const GeoPoint &p) { return double(p.y); });
  DC[1] = f * jump([](const GeoPoint &p) { return double(p.x); });
  // Anti-plane sliding: the face jump of w is 4 K_III sqrt(r / 2 pi) / mu.
  DC[2] = K[2] =
      m.mu / 4.0 * std::sqrt(2.0 * kPi / L) * jump([](const GeoPoint &p) { return double(p.z); });
}

void
T6Jintegral_Sym(const GeoPoint pts[JINT_HALF_ROSETTE_NODES],
                const GeoPoint disp[JINT_HALF_ROSETTE_NODES],
                float E,
                float nu,
                float r,
                double G[1],
                double K[1],
                double DC[1])
{
  (void)r;
  const double e = E, v = nu;
  const PlaneMaterial m = plane_material(e, v, g_prob_type);
  double sum = 0.0;
  for (int el = 0; el < 4; el++) {
    // Node order as in the full ring, with shorter rings: quarter points 1 to 5, outer corners 6
    // to 10 and outer mid-side nodes 11 to 14.
    const int nodes[6] = {0, el + 1, 6 + el, 11 + el, 7 + el, el + 2};
    double c[6][2], u[6][2];
    for (int k = 0; k < 6; k++) {
      c[k][0] = pts[nodes[k]].x;
      c[k][1] = pts[nodes[k]].y;
      u[k][0] = disp[nodes[k]].x;
      u[k][1] = disp[nodes[k]].y;
    }
    sum += JT6ElemContrib(c, u, e, v);
  }
  // The mirrored half contributes the same amount, so the sum is doubled before K is taken from
  // it.
  G[0] = 2.0 * sum;
  K[0] = std::sqrt(std::fabs(G[0]) * m.Eprime);
  const double L = distance(pts[0], pts[6].x, pts[6].y, pts[6].z);
  // d1 and d2 are the full openings at the corner and the quarter point: twice the face's
  // displacement away from the symmetry plane relative to the tip's, with its sign, so that a
  // face pressed onto the plane reads as closed.
  const double side = double(pts[6].y) - double(pts[0].y) < 0.0 ? -1.0 : 1.0;
  const double d1 = 2.0 * side * (double(disp[6].y) - double(disp[0].y)),
               d2 = 2.0 * side * (double(disp[1].y) - double(disp[0].y));
  // Same extrapolation as in T6Jintegral. Its factor expects full openings, which is why d1 and d2
  // already hold twice the motion of the face.
  DC[0] = std::sqrt(2.0 * kPi / L) * m.mu / (m.kappa + 1.0) * (4.0 * d2 - d1);
}

// Takes displacements that the caller has already separated by mode, as
// disps[mode][node][component]. Only the tip and the nodes 1 to 9 around it are read, and only
// their first two components.
void
T3Jintegral(const double coords[][3],
            const double disps[3][18][3],
            double E,
            double nu,
            double G[3],
            double K[3])
{
  for (int mode = 0; mode < 3; mode++) {
    double sum = 0.0;
    for (int el = 0; el < 8; el++) {
      const int nodes[3] = {0, el + 1, el + 2};
      double c[3][2], u[3][2];
      for (int k = 0; k < 3; k++) {
        c[k][0] = coords[nodes[k]][0];
        c[k][1] = coords[nodes[k]][1];
        u[k][0] = disps[mode][nodes[k]][0];
        u[k][1] = disps[mode][nodes[k]][1];
      }
      sum += JT3ElemContrib(c, u, E, nu);
    }
    G[mode] = sum;
    // E / (1 - nu * nu) is the plane strain modulus, matching the fixed choice in JT3ElemContrib,
    // so jint_SetPlnMode has no effect here. K is never negative: the direction of opening or
    // sliding is not recovered.
    K[mode] = std::sqrt(E * std::fabs(sum) / (1.0 - nu * nu));
  }
}
