// Point set, parametric domain tests and the projection of field points onto flat and curved
// elements.
#include "element/ce_projection.h"

#include "geom_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

double
dot(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Exactly X(u, v) = (u, v, u^2) over [-1, 1]^2 (the serendipity functions hold u^2).
Points
parabolic_q8()
{
  const double uv[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Points p;
  for (const auto &q : uv)
    p.push_back({q[0], q[1], q[0] * q[0]});
  return p;
}

// A flat triangle in z = 1 with straight-edged mid-side nodes.
Points
flat_t6()
{
  return with_midsides({{3, 0, 1}, {0, 2, 1}, {0, 0, 1}});
}

// The image of the element point q projects back onto q, silently.
void
expect_projects_onto_itself(const double q[2])
{
  double x[3], point[3], uv[2], d;
  ce_uv_to_xyz(q, x);
  int position = -9, edge = -1;
  const std::string text =
      captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
  EXPECT_EQ(text, "") << q[0] << " " << q[1];
  EXPECT_EQ(position, 0) << q[0] << " " << q[1];
  EXPECT_NEAR(d, 0.0, 1e-9) << q[0] << " " << q[1];
  EXPECT_NEAR(uv[0], q[0], 1e-6) << q[0] << " " << q[1];
  EXPECT_NEAR(uv[1], q[1], 1e-6) << q[0] << " " << q[1];
}

class CeProjectionTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    set_tolerance(3.0);
    const int on = 1;
    const double detect = 0.3, place = 0.25;
    set_quarter_point_flag(&on, &detect, &place);
  }
};

TEST_F(CeProjectionTest, PointSetFramesAndClosestPoints)
{
  ps_init();
  const double uvw[3] = {0.1, 0.2, 0.7};
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {2, 0, 0};
  double xyz[3] = {-9, -9, -9}, par[3] = {-9, -9, -9};
  const double x[3] = {0.5, 0, 0};
  EXPECT_EQ(ps_find_closest_point(x, xyz, par), -1.0);
  EXPECT_EQ(xyz[0], -9);
  ps_add_point(a, uvw);
  ps_add_point(b, uvw);
  // Equal distances: the first point wins.
  EXPECT_DOUBLE_EQ(ps_find_closest_point(x, xyz, par), 0.5);
  EXPECT_EQ(xyz[0], 0);
  EXPECT_EQ(par[2], 0.7);

  // A pushed frame hides the points below it until it is popped.
  ps_push();
  EXPECT_EQ(ps_find_closest_point(x, xyz, par), -1.0);
  const int two = 2;
  const double pts[6] = {2, 0, 0, 3, 0, 0}, uv[4] = {0.25, 0.5, 1, 0};
  ps_add_n_xyz_uv_points(&two, pts, uv);
  EXPECT_DOUBLE_EQ(ps_find_closest_point(x, xyz, par), 1.5);
  EXPECT_EQ(par[0], 0.25);
  EXPECT_EQ(par[2], 0.25);
  EXPECT_EQ(captured([] { ps_show(); }),
            " Point set summary: 2 vectors \n"
            " 2.000000 0.000000 0.000000     0.250000 0.500000 0.250000 \n"
            " 3.000000 0.000000 0.000000     1.000000 0.000000 0.000000 \n");
  ps_delete();
  EXPECT_EQ(ps_find_closest_point(x, xyz, par), -1.0);
  ps_add_point(c, uvw);
  ps_pop();
  EXPECT_DOUBLE_EQ(ps_find_closest_point(x, xyz, par), 0.5);

  // Capacities: points dropped past 100, frames past 100, pops below the base.
  std::string out = captured([&] {
    for (int k = 0; k < PS_MAX_POINTS; k++)
      ps_add_point(c, uvw);
  });
  EXPECT_EQ(out, " Point set size exceeded -- ignoring input \n"
                 " Point set size exceeded -- ignoring input \n");
  out = captured([] {
    ps_init();
    for (int k = 0; k <= PS_MAX_FRAMES; k++)
      ps_push();
    for (int k = 0; k <= PS_MAX_FRAMES; k++)
      ps_pop();
  });
  EXPECT_EQ(out, " PS module: stack overflow\n PS module: stack underflow\n");
  ps_init();
}

TEST_F(CeProjectionTest, DomainTestsAndClamps)
{
  const struct {
    int type;
    double u, v;
    int code;
    double cu, cv;
  } cases[] = {
      {1, 0.2, 0.3, 0, 0.2, 0.3},
      {1, -0.000009, 0.5, 0, 0, 0.5},
      {1, -0.00002, 0.5, 1, 0, 0.5},
      {1, 0.8, 0.8, 1, 0.5, 0.5},
      {1, 1.5, -0.2, 1, 1, 0},
      {1, -0.5, 1.2, 1, 0, 1},
      {3, 0.5, 0.500009, 0, 0.4999955, 0.5000045},
      {2, 1.000009, -1, 0, 1, -1},
      {2, 1.2, -3, 1, 1, -1},
      {4, 0.3, -0.4, 0, 0.3, -0.4},
  };
  for (const auto &c : cases) {
    Points xyz = c.type == 1 || c.type == 3
                     ? Points{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}
                     : Points{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    if (c.type > 2)
      xyz = with_midsides(xyz);
    ASSERT_EQ(make_element(c.type, xyz), 1);
    const double uv[2] = {c.u, c.v};
    int code = -7;
    ce_evaluate_position(uv, &code);
    EXPECT_EQ(code, c.code) << c.type << " " << c.u << "," << c.v;
    double out[2];
    ce_adjust_uv(uv, out);
    EXPECT_NEAR(out[0], c.cu, 1e-12) << c.type << " " << c.u << "," << c.v;
    EXPECT_NEAR(out[1], c.cv, 1e-12) << c.type << " " << c.u << "," << c.v;
  }
}

TEST_F(CeProjectionTest, BoundedProjectionOnAFlatElement)
{
  ASSERT_EQ(make_element(3, flat_t6()), 1);
  const struct {
    double x[3];
    int position, edge;
    double foot[3], distance;
  } cases[] = {
      // A node: found in the point set at once.
      {{0, 2, 1}, 0, 0, {0, 2, 1}, 0},
      // A point on an edge between nodes.
      {{0, 0.7, 1}, 0, 2, {0, 0.7, 1}, 0},
      // Inside the element, on it and above it.
      {{1, 0.5, 1}, 0, 0, {1, 0.5, 1}, 0},
      {{1, 0.5, 1.4}, 2, 0, {1, 0.5, 1}, 0.4},
      {{0.5, 1, 0.7}, 2, 0, {0.5, 1, 1}, 0.3},
      // Beyond an edge, on the far side from the centroid: the nearest edge point.
      {{-0.5, 1, 1.2}, 2, 2, {0, 1, 1}, std::sqrt(0.25 + 0.04)},
      {{1, -1, 1}, 2, 3, {1, 0, 1}, 1},
      {{3, 2, 1}, 2, 1, {27.0 / 13, 8.0 / 13, 1}, 0},
  };
  for (const auto &c : cases) {
    double point[3], uv[2], d = -1;
    int position = -9, edge = -9;
    ce_project_to_bounded_element(c.x, point, uv, &d, &position, &edge);
    EXPECT_EQ(position, c.position) << c.x[0] << "," << c.x[1] << "," << c.x[2];
    EXPECT_EQ(edge, c.edge) << c.x[0] << "," << c.x[1] << "," << c.x[2];
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(point[i], c.foot[i], 1e-9) << c.x[0] << "," << c.x[1] << "," << c.x[2];
    const double want_d =
        c.distance > 0 || c.position == 0
            ? c.distance
            : std::sqrt(std::pow(c.x[0] - c.foot[0], 2) + std::pow(c.x[1] - c.foot[1], 2));
    EXPECT_NEAR(d, want_d, 1e-9);
    // The parameters belong to the point given.
    double x[3];
    ce_uv_to_xyz(uv, x);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(x[i], point[i], 1e-12);
  }
}

TEST_F(CeProjectionTest, FootPointsOnACurvedElement)
{
  ASSERT_EQ(make_element(4, parabolic_q8()), 1);
  const double feet[][2] = {{0, 0}, {0.3, -0.2}, {-0.6, 0.7}, {0.85, 0.4}, {-0.2, -0.9}};
  for (const auto &f : feet) {
    for (double h : {0.0, 0.15, -0.1}) {
      // x off the surface along the normal at the foot (within the curvature radius 1/2).
      const double len = std::sqrt(1 + 4 * f[0] * f[0]);
      const double normal[3] = {-2 * f[0] / len, 0, 1 / len};
      const double x[3] = {f[0] + h * normal[0], f[1], f[0] * f[0] + h * normal[2]};
      double point[3], uv[2], d;
      int position, edge;
      ce_project_to_bounded_element(x, point, uv, &d, &position, &edge);
      EXPECT_EQ(position, h == 0 ? 0 : 2) << f[0] << "," << f[1] << " h " << h;
      EXPECT_EQ(edge, 0);
      EXPECT_NEAR(uv[0], f[0], 1e-7) << f[0] << "," << f[1] << " h " << h;
      EXPECT_NEAR(uv[1], f[1], 1e-7) << f[0] << "," << f[1] << " h " << h;
      EXPECT_NEAR(d, std::fabs(h), 1e-9);
      // The residual is orthogonal to the tangents at the foot.
      double xs[3], tan[6], sec[9], r[3];
      ce_uv_to_xyz_tangents(uv, xs, tan, sec);
      for (int i = 0; i < 3; i++)
        r[i] = x[i] - xs[i];
      EXPECT_NEAR(dot(r, tan), 0, 1e-9);
      EXPECT_NEAR(dot(r, tan + 3), 0, 1e-9);
    }
  }
  // Farther than 1.5 element sizes from the start: position 2 at once.
  const double far[3] = {0, 0, 5};
  double point[3], uv[2] = {0, 0}, d;
  int position;
  ce_uv_to_xyz(uv, point);
  d = 0;
  ce_project0(far, point, uv, &d, &position);
  EXPECT_EQ(position, 2);
  EXPECT_DOUBLE_EQ(d, 5);
}

TEST_F(CeProjectionTest, SegmentsAndEdges)
{
  ASSERT_EQ(make_element(4, parabolic_q8()), 1);
  // Off the curved edge 1 (y = -1, z = x^2) along its normal at x = 0.5.
  const double s2 = std::sqrt(0.5);
  const double x[3] = {0.5 - 0.1 * s2, -1, 0.25 + 0.1 * s2};
  const int e1 = 1, bounded = 1;
  double point[3], uv[2], d, t;
  ce_project_to_edge(x, &e1, &bounded, point, uv, &d, &t);
  EXPECT_NEAR(t, 0.75, 1e-5);
  EXPECT_NEAR(uv[0], 0.5, 2e-5);
  EXPECT_EQ(uv[1], -1);
  EXPECT_NEAR(d, 0.1, 1e-8);

  // Equidistant from all four edges: the lowest edge is kept.
  ASSERT_EQ(make_element(2, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}), 1);
  const double centre[3] = {0, 0, 0};
  int edge = 0;
  ce_nearest_edge_point(centre, point, uv, &d, &edge);
  EXPECT_EQ(edge, 1);
  EXPECT_DOUBLE_EQ(d, 1);
  EXPECT_DOUBLE_EQ(uv[1], -1);

  // An outside (u, v) is replaced by the nearest edge point; an inside one is kept.
  const double above[3] = {0.5, 0.5, 0.2};
  double out_uv[2] = {1.5, 0.5};
  ce_adjust_uv_to_element(above, out_uv, point, &d);
  EXPECT_DOUBLE_EQ(out_uv[0], 1);
  EXPECT_NEAR(out_uv[1], 0.5, 1e-12);
  double in_uv[2] = {0.25, 0.5};
  ce_adjust_uv_to_element(above, in_uv, point, &d);
  EXPECT_DOUBLE_EQ(in_uv[0], 0.25);
  EXPECT_NEAR(d, std::sqrt(0.0625 + 0.04), 1e-14);

  const int errors = error_count();
  const int e9 = 9;
  captured([&] { ce_project_to_edge(x, &e9, &bounded, point, uv, &d, &t); });
  EXPECT_EQ(error_count(), errors + 1);
}

// Nearest points at corners: the Newton steps point out of the domain and are clamped back,
// so the projection must settle on the corner without a counted failure.
TEST_F(CeProjectionTest, CornerFeetConvergeWithoutFailure)
{
  const int before = error_count();
  // Beyond corner 3 of a flat triangle, in its plane, straight from (u, v) = (0, 0).
  make_element(1, {{2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  const double beyond[3] = {-0.3, -0.2, 0};
  double point[3], uv[2], d;
  int position = -9;
  std::string text = captured([&] { ce_project(beyond, point, uv, &d, &position); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(uv[0], 0);
  EXPECT_EQ(uv[1], 0);
  EXPECT_NEAR(d, std::sqrt(0.13), 1e-14);

  // Off a curved element near corner 3 of X(u, v) = (u, v, u^2): both tangential components
  // of the residual point outward there, so the corner is the nearest point of the bounded
  // element, and x is on the centroid's side of it (the edge test does not settle it).
  ASSERT_EQ(make_element(4, parabolic_q8()), 1);
  const double corner[3] = {1, 1, 1};
  const double offsets[][3] = {{-0.3, 0.05, 0.2}, {-0.25, 0.01, 0.15}, {-0.5, 0.2, 0.27}};
  for (const auto &o : offsets) {
    const double x[3] = {corner[0] + o[0], corner[1] + o[1], corner[2] + o[2]};
    int edge = -1;
    text = captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
    EXPECT_EQ(text, "") << o[0];
    EXPECT_EQ(position, 2) << o[0];
    EXPECT_NEAR(uv[0], 1, 1e-9);
    EXPECT_NEAR(uv[1], 1, 1e-9);
    EXPECT_NEAR(d, std::sqrt(dot(o, o)), 1e-9);
    // The Newton projection alone, started inside the element, ends there too.
    uv[0] = uv[1] = 0.5;
    ce_uv_to_xyz(uv, point);
    d = 0;
    text = captured([&] { ce_project0(x, point, uv, &d, &position); });
    EXPECT_EQ(text, "") << o[0];
    EXPECT_EQ(position, 2) << o[0];
    EXPECT_NEAR(uv[0], 1, 1e-9);
    EXPECT_NEAR(uv[1], 1, 1e-9);
  }
  // A point on the surface at the corner itself is on the element.
  uv[0] = uv[1] = 0.5;
  ce_uv_to_xyz(uv, point);
  text = captured([&] { ce_project0(corner, point, uv, &d, &position); });
  EXPECT_EQ(position, 0);
  EXPECT_NEAR(d, 0, 1e-12);
  EXPECT_EQ(error_count(), before);
}

// A point on a quarter-point element next to its front corner, where both tangents vanish: the
// steps from the element's start shrink too slowly to settle in time, and the projection
// starts again from the nearest point of a parameter grid (a plane element of a cracked deck's
// symmetry plane, with the crack front at (1, 0, 0)).
TEST_F(CeProjectionTest, PointsNextToAQuarterPointCornerProjectOntoTheElement)
{
  set_tolerance(5.0); // the deck's largest coordinate
  ASSERT_EQ(make_element(4, {{0.97, 0, -0.3},
                             {1, 0, -0.3},
                             {1, 0, 0},
                             {0.97, 0, 0},
                             {0.985, 0, -0.3},
                             {1, 0, -0.075},
                             {0.9925, 0, 0},
                             {0.97, 0, -0.15}}),
            1);
  const int before = error_count();
  const double points[][3] = {
      {0.991654735, 0, -0.018810563}, {0.995, 0, -0.0002}, {0.9999, 0, -0.05}};
  for (const auto &x : points) {
    double point[3], uv[2], d;
    int position = -9, edge = -1;
    const std::string text =
        captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
    EXPECT_EQ(text, "") << x[0] << " " << x[2];
    EXPECT_EQ(position, 0) << x[0] << " " << x[2];
    EXPECT_NEAR(d, 0.0, 1e-9) << x[0] << " " << x[2];
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(point[a], x[a], 1e-9);
  }
  EXPECT_EQ(error_count(), before);
}

// A crack-face element whose whole side u = 1 lies on the front, with quarter points on both
// radial sides: along that side the radial tangent all but vanishes, the distance is flat, and
// a search that starts there (at the nearest side point) stalls on it. Points inside the
// element, as close to the front as the offset points of its nodes, still project onto it.
TEST_F(CeProjectionTest, PointsNextToAQuarterPointFrontSideProjectOntoTheElement)
{
  set_tolerance(5.0);
  ASSERT_EQ(make_element(4, {{0.97, 0, 0},
                             {1, 0, 0},
                             {1, 0.26, 0},
                             {0.97, 0.26, 0},
                             {0.9925, 0, 0},
                             {1, 0.13, 0},
                             {0.9925, 0.26, 0},
                             {0.97, 0.13, 0}}),
            1);
  const int before = error_count();
  const double uvs[][2] = {{0.0, -0.7746},  {0.2, 0.7746}, {0.6, 0.0},
                           {0.78, -0.7746}, {0.9, 0.5},    {-0.5, 0.9}};
  for (const auto &q : uvs)
    expect_projects_onto_itself(q);
  EXPECT_EQ(error_count(), before);
}

// A curved slender element of a crack face (an arc ring of 45 degrees between radii 0.92 and
// 0.97): a point inside the inner arc has its nearest point on that side, where the Newton step
// points out of the parameter domain; the search goes on along the side and settles.
TEST_F(CeProjectionTest, NearestPointsAlongASideSettle)
{
  set_tolerance(5.0);
  ASSERT_EQ(make_element(4, {{0.92, 0, 0},
                             {0.650538, 0.650538, 0},
                             {0.685894, 0.685894, 0},
                             {0.97, 0, 0},
                             {0.849969, 0.352069, 0},
                             {0.668216, 0.668216, 0},
                             {0.896163, 0.371203, 0},
                             {0.945, 0, 0}}),
            1);
  const int before = error_count();
  const double x[3] = {0.338590688, 0.259749475, 0};
  double point[3], uv[2] = {0, 0}, d;
  int position = -9, edge = -1;
  const std::string text =
      captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(uv[1], -1.0);
  // The inner side is the parabola through three points of the arc r = 0.92.
  const double r = std::hypot(x[0], x[1]);
  EXPECT_NEAR(d, 0.92 - r, 2e-3);
  EXPECT_LE(d, 0.92 - r);
  EXPECT_EQ(error_count(), before);
}

// On the same element the centroid of the nodes lies inside the inner arc, off the element:
// seen from there, points of the element next to its corners (where the offset collocation
// points of the corner nodes sit) look as if they lay beyond the nearest side. They project
// onto the element; a point beyond the outer arc in the plane, and one above the element next
// to a corner, still stay off it.
TEST_F(CeProjectionTest, PointsNextToTheCornersOfAWideArcProjectOntoIt)
{
  set_tolerance(5.0);
  ASSERT_EQ(make_element(4, {{0.92, 0, 0},
                             {0.650538, 0.650538, 0},
                             {0.685894, 0.685894, 0},
                             {0.97, 0, 0},
                             {0.849969, 0.352069, 0},
                             {0.668216, 0.668216, 0},
                             {0.896163, 0.371203, 0},
                             {0.945, 0, 0}}),
            1);
  const int before = error_count();
  const double uvs[][2] = {{-0.78, -0.78}, {0.78, -0.78}, {0.78, 0.78},
                           {-0.78, 0.78},  {0.95, -0.9},  {0.0, -0.95}};
  for (const auto &q : uvs)
    expect_projects_onto_itself(q);
  const double outside[][3] = {{0.70, 0.70, 0.0}, {0.93, 0.02, 0.05}};
  for (const auto &x : outside) {
    double point[3], uv[2], d;
    int position = -9, edge = -1;
    const std::string text =
        captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
    EXPECT_EQ(text, "") << x[0] << " " << x[2];
    EXPECT_EQ(position, 2) << x[0] << " " << x[2];
    EXPECT_GT(d, 0.004) << x[0] << " " << x[2];
  }
  EXPECT_EQ(error_count(), before);
}

// The same unsettled iteration for a point more than an element size (2) from the square:
// outside every near field, it is no error, and the nearest point and distance are those of
// the element (up to the sampling of its surface).
TEST_F(CeProjectionTest, UnsettledProjectionFarFromTheElementTakesTheFarField)
{
  make_element(2, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  const int before = error_count();
  const double cases[][4] = {{-3.2, 0.0, 0.0, 2.2}, {-3.3, 0.3, 0.2, 2.31}};
  for (const auto &c : cases) {
    double point[3] = {-0.5, 0, 0}, uv[2] = {-0.5, 0}, d = 2.7;
    int position = -9;
    const std::string text = captured([&] { ce_project0(c, point, uv, &d, &position); });
    EXPECT_EQ(text, "") << c[0];
    EXPECT_EQ(position, 2) << c[0];
    EXPECT_NEAR(d, std::sqrt((c[0] + 1) * (c[0] + 1) + c[2] * c[2]), 0.01) << c[0];
    EXPECT_NEAR(uv[0], -1.0, 1e-12) << c[0];
    EXPECT_NEAR(point[0], -1.0, 1e-12) << c[0];
  }
  EXPECT_EQ(error_count(), before);
}

// On a flat square, x lies more than a parameter unit past the edge u = -1 in the element's
// plane: every Newton step is too long, and the search goes on along that side, settling on
// it. Next to the front corner of a quarter-point element, off its plane, a projection can
// still fail to settle: it is reported once per run, gives position 3 and keeps the nearer of
// its start and end. Exits 0 when the projections behave.
void
project_without_convergence()
{
  make_element(2, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  const double x[3] = {-2.2, 0, 0};
  double point[3] = {0.5, 0, 0}, uv[2] = {0.5, 0}, d = 2.7;
  int position = -9;
  const int before = error_count();
  const std::string side = captured([&] { ce_project0(x, point, uv, &d, &position); });
  bool ok = position == 2 && side.empty() && error_count() == before && uv[0] == -1.0 &&
            std::fabs(uv[1]) < 1e-9 && std::fabs(d - 1.2) < 1e-12;

  set_tolerance(5.0);
  make_element(4, {{0.97, 0, -0.3},
                   {1, 0, -0.3},
                   {1, 0, 0},
                   {0.97, 0, 0},
                   {0.985, 0, -0.3},
                   {1, 0, -0.075},
                   {0.9925, 0, 0},
                   {0.97, 0, -0.15}});
  const double cases[2][5] = {{1.0060142543660544, -0.022117249561528326, -0.0078608413729168714,
                               -0.30388918952266186, 0.20468093510935126},
                              {0.95313438989833665, 0.027272223391231254, -0.23007493583954636,
                               0.56649671195377449, 0.71451001880434806}};
  std::string reports;
  for (const auto &c : cases) {
    double uv2[2] = {c[3], c[4]}, p2[3], d2;
    ce_uv_to_xyz(uv2, p2);
    d2 = std::sqrt((p2[0] - c[0]) * (p2[0] - c[0]) + (p2[1] - c[1]) * (p2[1] - c[1]) +
                   (p2[2] - c[2]) * (p2[2] - c[2]));
    const double start = d2;
    reports += captured([&] { ce_project0(c, p2, uv2, &d2, &position); });
    ok = ok && position == 3 && d2 <= start;
  }
  ok = ok && error_count() == before + 1 &&
       reports.rfind(" ERROR:  ce_project: fail 29\n Pxyz ", 0) == 0 &&
       reports.find(" last step ") != std::string::npos &&
       reports.find(" ERROR", 10) == std::string::npos;
  std::exit(ok ? 0 : 1);
}

// The failure report is made once per run, so it is checked in a process of its own.
TEST_F(CeProjectionTest, NonConvergenceIsReportedOnceAndGivesPosition3)
{
  EXPECT_EXIT(project_without_convergence(), ::testing::ExitedWithCode(0), "");
}

} // namespace

// A 6-node crack-face triangle standing on the front with its front side straight (on the
// chord between its front corners) and quarter points on the two sides leaving it. Started on
// the front side at the foot of a point inside the element, the clamped steps stalled on that
// side at a point 0.02 away, where the distance still fell along it; the point projects onto
// the element, from that start and through the bounded projection.
TEST_F(CeProjectionTest, PointsInsideAStraightFrontQuarterPointTriangleProjectOntoIt)
{
  set_tolerance(5.0);
  ASSERT_EQ(make_element(3, {{0, 1, 0},
                             {0.25881904510252074, 0.96592582628906831, 0},
                             {0, 0.97, 0},
                             {0.12940952255126037, 0.9829629131445341, 0},
                             {0.19411428382689055, 0.9669443697168012, 0},
                             {0, 0.9925, 0}}),
            1);
  const int before = error_count();
  const double x[3] = {0.052167435997639566, 0.98759791938054908, 0};
  double point[3], uv[2] = {0.79567344564592668, 0.20432655018711968}, d;
  int position = -9;
  ce_uv_to_xyz(uv, point);
  d = std::hypot(point[0] - x[0], point[1] - x[1], point[2] - x[2]);
  std::string text = captured([&] { ce_project0(x, point, uv, &d, &position); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(position, 0);
  EXPECT_NEAR(d, 0.0, 1e-9);
  int edge = -1;
  text = captured([&] { ce_project_to_bounded_element(x, point, uv, &d, &position, &edge); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(position, 0);
  EXPECT_NEAR(d, 0.0, 1e-9);
  // Points across the element, as near the front as the offset points of its nodes.
  const double uvs[][2] = {{0.78, 0.2}, {0.2, 0.78}, {0.43, 0.14}, {0.49, 0.49}, {0.1, 0.1}};
  for (const auto &q : uvs)
    expect_projects_onto_itself(q);
  EXPECT_EQ(error_count(), before);
}
