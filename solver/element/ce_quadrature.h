#ifndef CE_QUADRATURE_H
#define CE_QUADRATURE_H

// Quadrature rules of the element integrators: Gauss-Legendre rules, triangle rules in area
// coordinates, tensor products over the square, and the product rules over a right triangle
// with a radial coordinate used by the near-field fan. Arguments by address; the rules are
// computed into caller arrays (nothing is allocated).

/// Largest one-dimensional rule any generator returns (the 48-point Gauss rule).
constexpr int PQT_MAX_1D = 48;
/// Largest right-triangle rule (48 by 48); point arrays hold 2 doubles (xi, eta) per point.
constexpr int PQT_MAX_POINTS = PQT_MAX_1D * PQT_MAX_1D;

/// n-point Gauss-Legendre rule on [-1, 1] into x[n], w[n], ascending, for n = 1..6, 8, 10, 12,
/// 24, 48. Any other n: " Unsupported Gauss Request " through the error count, 0, no points.
int gauss(const int *n, double *x, double *w);

/// Triangle rule number rule: count points as area coordinates (L1, L2, L3) in points[3 count]
/// and weights summing to 1. Rules 1 (1 point), 2 (3), 3 (7, with the vertices), 4 (7, degree 5),
/// 6 (4, negative centroid weight); any other number gives the 12-point rule of degree 6.
void triangular_gauss_points(const int *rule, double *points, double *weights, int *count);

/// Tensor product of the n-point rule (x, w): point (x_i, x_j), weight w_i w_j, i outer. Point p
/// is written at points[p stride], points[p stride + 1]; weights[p] for p < n^2.
void gauss_quadri_01(const int *n,
                     const double *x,
                     const double *w,
                     double *points,
                     double *weights,
                     const int *stride);
/// The same for the n-point Gauss-Legendre rule over [-1, 1]^2; 0 for an unsupported n.
int gauss_quadri(const int *n, double *points, double *weights, const int *stride);

// ---- one-dimensional rules on [0, 1] ---------------------------------------------------------

/// Gauss rule on [0, 1]: x = (x_i + 1) / 2, weight w_i / 2; count = n. 0 for an unsupported n.
int getpg0q_unit(const int *n, double *x, double *w, int *count);
/// Gauss rule on [0, 1] for x f(x): as getpg0q_unit with each weight multiplied by its x.
int getpg0q_u(const int *n, double *x, double *w, int *count);
/// Angular rule along the base of a right triangle of height/base ratio a: theta_max =
/// atan(1 / a), theta_i = (x_i + 1) theta_max / 2, abscissa a tan(theta_i), weight
/// a (theta_max / 2) w_i / cos^2(theta_i). 0 for an unsupported n.
int get_triangle_polar(const int *n, const double *a, double *x, double *w, int *count);
/// Rule on [0, 1] of table `table` at the ratio, by the code found: 5, 15, 17 the fitted rules,
/// -1 the angular rule, any other the Gauss rule of order order1; flag the fitted rule's
/// interpolation status (else 0). 0 (count 0) when there is no rule or the generator fails.
int getpgq_tab(const int *table, const double *ratio, int *flag, double *x, double *w, int *count);

// ---- right-triangle rules --------------------------------------------------------------------
// The triangle is described by pqt_set_triangle: d the distance of the field point from the
// element, A the height (apex to the foot on the edge), B the base along the edge. Rule points
// are (xi, eta) in [0, 1]^2, xi from the apex to the base, eta along the base from the foot;
// the radial factor xi is part of the weights. Each rule writes count points into points[2
// count] and weights[count] (at most PQT_MAX_POINTS) and returns 0 (count 0) on failure.

void pqt_set_triangle(const double *d, const double *a, const double *b);
/// Plain rule: order1 Gauss points in xi (outer), order2 in eta, weight xi_i w_i w_j / 4.
int
pqt_conv_rule(const int *order1, const int *order2, double *weights, double *points, int *count);
/// The plain rule with order2 Gauss points on each of the panels [0, e], [e, 4 e], [4 e, 16 e],
/// ... [.., 1] along the base, e = A / B: for flat triangles, whose integrand peaks at the foot
/// within e. 0 (count 0) when B is not positive.
int pqt_conv_graded_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count);
/// Product rule: outer rule along the base from table order2, inner fitted x / r^7 rule of
/// order order1 along each ray.
int pqt_sdivr7_pqu_tabv(
    const int *order1, const int *order2, double *weights, double *points, int *count);
/// Looks up table order1 at A/B, reports the rule found and applies the plain rule with its
/// orders.
int
pqt_AdivB_rule(const int *order1, const int *order2, double *weights, double *points, int *count);
/// Product rule: outer rule along the base from table order2, inner rule from table order1.
int pqt_AdivB_utab_vtab(
    const int *order1, const int *order2, double *weights, double *points, int *count);
/// Independent rules: xi from table order1, eta from table order2, both at A/B; weight
/// xi_i w_i w_j.
int pqt_AdivB_simple_utab_vtab(
    const int *order1, const int *order2, double *weights, double *points, int *count);
/// The independent rules of pqt_AdivB_simple_utab_vtab on a grid of panels graded towards the
/// apex and the foot: the xi rule on each of the panels [0, e], [e, 4 e], ... [.., 1] along the
/// ray and Gauss points of the eta rule's count on the same panels along the base (e = 4^-5,
/// fewer panels where the point limit needs it). For a point on a quarter-point element,
/// whose map squeezes the distance across the front (it grows with the square of the
/// parameter) but not along it: the kernel then varies on a scale that shrinks towards the
/// rays leaving the front, next to the apex and next to the foot.
int pqt_AdivB_simple_graded_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count);

/// Near-field rule for a field point off the element (d > 0), in the sinh-substituted
/// coordinates that spread the points by the distance: along the base eta = (h / B) sinh(T u),
/// h = sqrt(d^2 + A^2), T = asinh(B / h), and along each ray xi = (d / R) sinh(S t), R the
/// in-plane distance from the apex to the base point, S = asinh(R / d); Gauss rules in u and t
/// on [0, 1]. In these coordinates the kernels' near singularity (r = 0 at the complex points
/// at distance d, or h, from the apex, or the foot) lies a fixed distance pi / 2 away from the
/// real line, so an n-point rule converges at a rate set by T (or S) alone. order1 and order2
/// are the ray's and the base's point counts (1..PQT_MAX_1D). 0 (count 0) when d or B is not
/// positive or an order is out of range.
int
pqt_sinh_rule(const int *order1, const int *order2, double *weights, double *points, int *count);
/// The rule of pqt_sinh_rule with the point counts chosen per direction from the length of the
/// substituted interval, T or S, for a relative quadrature error of the kernels below 1e-10
/// (at most 6e-11 measured on flat, curved, stretched and collapsed elements; at most
/// PQT_MAX_1D points a direction). A direction whose singularity lies at least its own length
/// away takes plain Gauss points, of a count from the ellipse of analyticity through it.
/// Where the plain rule of order1 by order2 (pqt_conv_rule; the table's orders) has fewer
/// points, that rule is taken instead.
int pqt_sinh_estimated_rule(
    const int *order1, const int *order2, double *weights, double *points, int *count);
/// Points the estimated sinh rule takes along a direction whose substituted interval is
/// length long (1..PQT_MAX_1D).
int pqt_sinh_order(double length);

#endif
