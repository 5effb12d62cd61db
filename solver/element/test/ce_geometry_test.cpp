// Geometry of the current element: mapping, tangents, normals, Jacobians and frames on flat
// and curved elements, quarter points, size warnings and the far-field point sets.
#include "element/ce_geometry.h"

#include "element/ce_projection.h"
#include "geom_fixture.h"
#include "vec/tul_vec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double
dot(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A flat element of each type in the tilted plane spanned by a and b through o; the T6 and Q8
// have straight edges, the Q4 is a general (non-parallelogram) quadrilateral.
const double o[3] = {0.5, -1.0, 2.0};
const double a_dir[3] = {0.6, 0.8, 0.0};
const double b_dir[3] = {-0.48, 0.36, 0.8};

std::vector<double>
in_plane(double s, double t)
{
  return {o[0] + s * a_dir[0] + t * b_dir[0], o[1] + s * a_dir[1] + t * b_dir[1],
          o[2] + s * a_dir[2] + t * b_dir[2]};
}

Points
flat_element(int type)
{
  const Points tri = {in_plane(2, 0), in_plane(0.5, 1.5), in_plane(0, 0)};
  const Points quad = {in_plane(0, 0), in_plane(2, 0), in_plane(2.5, 1.5), in_plane(-0.5, 1)};
  switch (type) {
  case 1:
    return tri;
  case 2:
    return quad;
  case 3:
    return with_midsides(tri);
  default:
    return with_midsides(quad);
  }
}

// Areas in the plane's coordinates (a and b are orthonormal).
double
flat_area(int type)
{
  if (type == 1 || type == 3)
    return 0.5 * 2 * 1.5;
  // Shoelace formula over (0,0), (2,0), (2.5,1.5), (-0.5,1).
  const double s[4] = {0, 2, 2.5, -0.5}, t[4] = {0, 0, 1.5, 1};
  double twice = 0;
  for (int i = 0; i < 4; i++)
    twice += s[i] * t[(i + 1) % 4] - s[(i + 1) % 4] * t[i];
  return 0.5 * twice;
}

// The Q8 on the surface z = x^2 over [-1, 1]^2 (x = u, y = v); the serendipity functions hold
// quadratics in u, so the element is exactly X(u, v) = (u, v, u^2).
Points
parabolic_q8()
{
  const double uv[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  Points p;
  for (const auto &q : uv)
    p.push_back({q[0], q[1], q[0] * q[0]});
  return p;
}

// The T6 on z = u^2 + u v over the unit triangle with x = u, y = v.
Points
parabolic_t6()
{
  const double uv[6][2] = {{1, 0}, {0, 1}, {0, 0}, {0.5, 0.5}, {0, 0.5}, {0.5, 0}};
  Points p;
  for (const auto &q : uv)
    p.push_back({q[0], q[1], q[0] * q[0] + q[0] * q[1]});
  return p;
}

class CeGeometryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    set_tolerance(10.0);
    const int on = 1;
    const double detect = 0.3, place = 0.25;
    set_quarter_point_flag(&on, &detect, &place);
  }
};

TEST_F(CeGeometryTest, FlatElementsMapNodesNormalsAndAreas)
{
  double normal[3];
  v3_cross_unit(a_dir, b_dir, normal);
  for (int type = 1; type <= 4; type++) {
    const Points xyz = flat_element(type);
    ASSERT_EQ(make_element(type, xyz, 6), 1) << type;
    const CeCurrent *ce = ce_current();
    EXPECT_EQ(ce->type, type);
    EXPECT_EQ(ce->nodes, static_cast<int>(xyz.size()));
    for (int k = 1; k <= ce->nodes; k++) {
      double uv[2], x[3];
      ce_uv_of_node(&k, uv);
      ce_uv_to_xyz(uv, x);
      for (int i = 0; i < 3; i++)
        EXPECT_NEAR(x[i], xyz[k - 1][i], 1e-14) << type << " node " << k;
    }
    // Normal everywhere the plane's normal; the far set integrates the area exactly.
    const CeGeometry *g = ce_geometry();
    EXPECT_EQ(g->type_code, 10 * type);
    EXPECT_NEAR(dot(g->centroid_normal, normal), 1.0, 1e-14) << type;
    double area = 0;
    for (int p = 0; p < g->far.count; p++) {
      area += g->far.wj[p];
      EXPECT_NEAR(dot(g->far.normal[p], normal), 1.0, 1e-14) << type;
    }
    EXPECT_NEAR(area, flat_area(type), 1e-13) << type;
    EXPECT_EQ(g->far.kind, type == 1 ? 3 : 2);
    EXPECT_EQ(g->far.count, type == 1 ? 12 : 36);
  }
  // The triangle's Jacobians are half of |X_u x X_v|: for the flat triangle 2 x 1.5 / 2.
  ASSERT_EQ(make_element(1, flat_element(1), 4), 1);
  const CeGeometry *g = ce_geometry();
  EXPECT_EQ(g->far.count, 12);
  for (int p = 0; p < g->far.count; p++)
    EXPECT_NEAR(g->far.jac[p], 1.5, 1e-14);
  EXPECT_NEAR(g->centroid_jac, 3.0, 1e-14);
}

TEST_F(CeGeometryTest, CurvedElementsHaveExactTangentsNormalsAndJacobians)
{
  ASSERT_EQ(make_element(4, parabolic_q8(), 24), 1);
  const double pts[][2] = {{0, 0}, {0.3, -0.7}, {-0.9, 0.5}, {1, 1}};
  for (const auto &uv : pts) {
    const double u = uv[0], v = uv[1];
    double x[3], normal[3], jac, n[8], nu[8], nv[8];
    ASSERT_EQ(ce_uv_to_xyz_ni(uv, x, normal, &jac, n, nu, nv), 1);
    const double len = std::sqrt(1 + 4 * u * u);
    EXPECT_NEAR(x[0], u, 1e-14);
    EXPECT_NEAR(x[1], v, 1e-14);
    EXPECT_NEAR(x[2], u * u, 1e-14);
    EXPECT_NEAR(jac, len, 1e-14);
    EXPECT_NEAR(normal[0], -2 * u / len, 1e-14);
    EXPECT_NEAR(normal[1], 0, 1e-14);
    EXPECT_NEAR(normal[2], 1 / len, 1e-14);
    double tan[6], sec[9];
    ce_uv_to_xyz_tangents(uv, x, tan, sec);
    const double expect_tan[6] = {1, 0, 2 * u, 0, 1, 0};
    const double expect_sec[9] = {0, 0, 2, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; i++)
      EXPECT_NEAR(tan[i], expect_tan[i], 1e-13);
    for (int i = 0; i < 9; i++)
      EXPECT_NEAR(sec[i], expect_sec[i], 1e-13);
  }
  // Surface area of z = x^2 over the square: 2 (sqrt 5 + asinh(2) / 2).
  const CeGeometry *g = ce_geometry();
  double area = 0;
  for (int p = 0; p < g->far.count; p++)
    area += g->far.wj[p];
  EXPECT_NEAR(area, 2 * (std::sqrt(5.0) + std::asinh(2.0) / 2), 1e-9);

  // Curved T6: tangents and second derivatives of X(u, v) = (u, v, u^2 + u v).
  ASSERT_EQ(make_element(3, parabolic_t6()), 1);
  const double uv[2] = {0.2, 0.5};
  double x[3], tan[6], sec[9];
  ce_uv_to_xyz_tangents(uv, x, tan, sec);
  const double expect_tan[6] = {1, 0, 2 * 0.2 + 0.5, 0, 1, 0.2};
  const double expect_sec[9] = {0, 0, 2, 0, 0, 0, 0, 0, 1};
  EXPECT_NEAR(x[2], 0.04 + 0.1, 1e-14);
  for (int i = 0; i < 6; i++)
    EXPECT_NEAR(tan[i], expect_tan[i], 1e-13);
  for (int i = 0; i < 9; i++)
    EXPECT_NEAR(sec[i], expect_sec[i], 1e-13);
}

// On any element, the interpolated linear field f = c . X has the surface gradient that is
// the projection of c on the tangent plane: (c . e1, c . e2) in the local frame.
TEST_F(CeGeometryTest, FramesAndTaylorGradientsReproduceLinearFields)
{
  const double c[3] = {0.7, -1.3, 2.1};
  const struct {
    int type;
    Points xyz;
  } elements[] = {
      {4, parabolic_q8()}, {3, parabolic_t6()}, {2, flat_element(2)}, {1, flat_element(1)}};
  const double pts[][2] = {{0.2, 0.3}, {0.5, 0.1}};
  for (const auto &el : elements) {
    ASSERT_EQ(make_element(el.type, el.xyz), 1);
    const int nodes = ce_current()->nodes;
    for (const auto &uv : pts) {
      double x[3], frame[9], xu[3], xv[3], table[30];
      const int ld = 10;
      ASSERT_EQ(ce_uv_to_xyz_taylor_tang(uv, x, frame, xu, xv, table, &ld), 1);
      const double *e1 = frame, *e2 = frame + 3, *e3 = frame + 6;
      EXPECT_NEAR(dot(e1, e1), 1, 1e-14);
      EXPECT_NEAR(dot(e2, e2), 1, 1e-14);
      EXPECT_NEAR(dot(e3, e3), 1, 1e-14);
      EXPECT_NEAR(dot(e1, e2), 0, 1e-14);
      EXPECT_NEAR(dot(e3, xu), 0, 1e-13);
      EXPECT_NEAR(dot(e3, xv), 0, 1e-13);
      EXPECT_NEAR(dot(e1, xu), std::sqrt(dot(xu, xu)), 1e-13);
      double s1 = 0, s2 = 0, f = 0;
      for (int k = 0; k < nodes; k++) {
        const double fk = dot(c, el.xyz[k].data());
        f += table[k] * fk;
        s1 += table[ld + k] * fk;
        s2 += table[2 * ld + k] * fk;
      }
      EXPECT_NEAR(f, dot(c, x), 1e-13) << el.type;
      EXPECT_NEAR(s1, dot(c, e1), 1e-12) << el.type;
      EXPECT_NEAR(s2, dot(c, e2), 1e-12) << el.type;

      // Along X_u and X_v the gradients give the parametric derivatives back.
      double ptable[30], n[8], nu[8], nv[8];
      ASSERT_EQ(ce_uv_to_param_taylor(uv, x, frame, ptable, &ld, xu, xv), 1);
      ce_uv_to_ni(uv, n, nu, nv);
      for (int k = 0; k < nodes; k++) {
        EXPECT_NEAR(ptable[ld + k], nu[k], 1e-12) << el.type;
        EXPECT_NEAR(ptable[2 * ld + k], nv[k], 1e-12) << el.type;
      }
      double n2[8], grad[16];
      ASSERT_EQ(ce_uv_to_xyz_taylor(uv, x, frame, n2, grad), 1);
      for (int k = 0; k < nodes; k++) {
        EXPECT_DOUBLE_EQ(n2[k], table[k]);
        EXPECT_DOUBLE_EQ(grad[2 * k + 1], table[2 * ld + k]);
      }
    }
  }
}

TEST_F(CeGeometryTest, QuarterPointsMoveOnlyMidsidesNearACorner)
{
  // A T6 whose mid-side nodes sit at the fraction f of each edge from its first corner (and
  // lifted off the chord by `lift`). Expected: the fraction after set-up, or negative for
  // "unchanged".
  const struct {
    int flag;
    double detect, place, f, lift, expect;
  } cases[] = {
      {1, 0.3, 0.25, 0.2, 0, 0.25},   {1, 0.3, 0.25, 0.8, 0, 0.75},
      {1, 0.3, 0.25, 0.5, 0, -1},     {1, 0.3, 0.25, 0.5, 0.1, -1},
      {1, 0.3, 0.25, 0.35, 0, -1},    {1, 0.3, 0.25, 0.29, 0.05, 0.25},
      {1, 0.3, 0.251, 0.1, 0, 0.251}, {0, 0.5, 0.5, 0.2, 0, 0.5},
      {0, 0.5, 0.5, 0.5, 0.1, 0.5},
  };
  const Points corners = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
  for (const auto &c : cases) {
    set_quarter_point_flag(&c.flag, &c.detect, &c.place);
    Points xyz = corners;
    for (int e = 0; e < 3; e++) {
      const std::vector<double> &a = corners[e], &b = corners[(e + 1) % 3];
      xyz.push_back({a[0] + c.f * (b[0] - a[0]), a[1] + c.f * (b[1] - a[1]), c.lift});
    }
    const Points given = xyz;
    ASSERT_EQ(make_element(3, xyz), 1);
    const CeCurrent *ce = ce_current();
    for (int e = 0; e < 3; e++) {
      const std::vector<double> &a = corners[e], &b = corners[(e + 1) % 3];
      for (int i = 0; i < 3; i++) {
        const double want = c.expect < 0 ? given[3 + e][i] : a[i] + c.expect * (b[i] - a[i]);
        EXPECT_NEAR(ce->xyz[3 + e][i], want, 1e-14)
            << "flag " << c.flag << " f " << c.f << " edge " << e + 1;
      }
      for (int i = 0; i < 3; i++)
        EXPECT_EQ(ce->xyz[e][i], corners[e][i]);
    }
  }
  // Linear elements are untouched whatever the flag.
  ASSERT_EQ(make_element(1, flat_element(1)), 1);
  EXPECT_EQ(ce_current()->xyz[1][0], flat_element(1)[1][0]);
}

TEST_F(CeGeometryTest, SizeWarningsAndRefusedSetUps)
{
  // Longest edge about 25 times the shortest: warned, and set up all the same.
  std::string out;
  ASSERT_EQ(make_element(1, {{0, 0, 0}, {25, 0, 0}, {25, 1, 0}}, 4, 12, &out), 1);
  EXPECT_EQ(out.rfind(" WARNING: Element 12 ratio = 25.0", 0), 0u) << out;
  EXPECT_NEAR(ce_geometry()->largest_edge, std::sqrt(626.0), 1e-12);
  EXPECT_NEAR(ce_geometry()->smallest_edge, 1.0, 1e-12);
  EXPECT_NEAR(ce_current()->size, std::sqrt(626.0), 1e-12);
  EXPECT_EQ(ce_current()->element, 12);

  // A smallest edge of a few tolerances (3e-7 here): three lines.
  ASSERT_EQ(make_element(2, {{0, 0, 0}, {1e-6, 0, 0}, {1e-6, 1e-6, 0}, {0, 1e-6, 0}}, 4, 5, &out),
            1);
  EXPECT_EQ(out, " WARNING: Element 5\n    smallest edge size 1e-06\n"
                 "    is only 3.333333333 times the geometric tolerance\n");

  // A wrong node count or type leaves the current element as it was.
  ASSERT_EQ(make_element(4, parabolic_q8()), 1);
  const CeCurrent before = *ce_current();
  const int errors = error_count();
  EXPECT_EQ(make_element(2, flat_element(1), 4, 9, &out), 0);
  EXPECT_NE(out.find("nodes"), std::string::npos) << out;
  EXPECT_EQ(make_element(5, flat_element(1), 4, 9, &out), 0);
  EXPECT_NE(out.find("element type "), std::string::npos) << out;
  EXPECT_EQ(error_count(), errors + 2);
  EXPECT_EQ(ce_current()->type, 4);
  EXPECT_EQ(ce_current()->element, before.element);
  EXPECT_EQ(ce_current()->xyz[7][2], before.xyz[7][2]);
}

TEST_F(CeGeometryTest, FarPointSets)
{
  // A triangle gets the 12-point rule whatever the order, an order below 3 with a message.
  std::string out;
  ASSERT_EQ(make_element(1, flat_element(1), 2, 7, &out), 1);
  EXPECT_EQ(out, " m_param = 2 in gauss setup??\n");
  EXPECT_EQ(ce_geometry()->far.count, 12);
  EXPECT_EQ(ce_geometry()->far.kind, 3);

  // Tensor-product sets: order squared points, the first index outer.
  ASSERT_EQ(make_element(2, flat_element(2), 3), 1);
  const CeFarSet &f = ce_geometry()->far;
  ASSERT_EQ(f.count, 9);
  EXPECT_EQ(f.uv[0][0], f.uv[1][0]);
  EXPECT_LT(f.uv[0][1], f.uv[1][1]);
  const int five = 5, three = 3;
  ce_reset_far_order(&five);
  EXPECT_EQ(f.count, 25);
  EXPECT_EQ(f.order, 5);
  ce_reset_far_order(&three);
  EXPECT_EQ(f.count, 9);

  // The collapsed T6 set maps the square onto the triangle: its (u, v) lie in the triangle
  // and the positions are those of the element there (straight edges).
  ASSERT_EQ(make_element(3, flat_element(3), 4), 1);
  ASSERT_EQ(f.count, 16);
  for (int p = 0; p < f.count; p++) {
    EXPECT_GE(f.uv[p][0], 0);
    EXPECT_GE(f.uv[p][1], 0);
    EXPECT_LE(f.uv[p][0] + f.uv[p][1], 1);
    double x[3];
    ce_uv_to_xyz(f.uv[p], x);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(f.xyz[p][i], x[i], 1e-13);
  }

  // An order without a Gauss rule leaves the set empty, with the error counted.
  const int errors = error_count();
  ASSERT_EQ(make_element(4, flat_element(4), 7), 1);
  EXPECT_EQ(f.count, 0);
  EXPECT_EQ(error_count(), errors + 1);
}

TEST_F(CeGeometryTest, EdgesNodesPotentialAndVectorisedEvaluation)
{
  ASSERT_EQ(make_element(1, flat_element(1)), 1);
  double uv[2] = {9, 9};
  const int e2 = 2, e4 = 4;
  const double quarter = 0.25;
  ASSERT_EQ(ce_edge_param(&e2, &quarter, uv), 1);
  EXPECT_DOUBLE_EQ(uv[0], 0);
  EXPECT_DOUBLE_EQ(uv[1], 0.75);
  const int errors = error_count();
  captured([&] { EXPECT_EQ(ce_edge_param(&e4, &quarter, uv), 0); });
  EXPECT_EQ(error_count(), errors + 1);
  EXPECT_DOUBLE_EQ(uv[1], 0.75);

  // Q4: (u, v) on edges, at a corner on both of its edges.
  ASSERT_EQ(make_element(2, flat_element(2)), 1);
  const struct {
    double u, v;
    int on[4];
  } cases[] = {{0.3, -1, {1, 0, 0, 0}}, {1, 0.2, {0, 1, 0, 0}},   {1, 1, {0, 1, 1, 0}},
               {-1, -1, {1, 0, 0, 1}},  {0.1, 0.2, {0, 0, 0, 0}}, {-1, 1 + 1e-7, {0, 0, 1, 1}}};
  for (const auto &c : cases)
    for (int e = 1; e <= 4; e++) {
      const double at[2] = {c.u, c.v};
      int flag = -1;
      ce_uv_on_edge(&e, at, &flag);
      EXPECT_EQ(flag, c.on[e - 1]) << c.u << "," << c.v << " edge " << e;
    }

  // The potential of a linear nodal field is interpolated exactly.
  ASSERT_EQ(make_element(4, parabolic_q8()), 1);
  double phi[8];
  for (int k = 0; k < 8; k++)
    phi[k] = 1 + 2 * ce_current()->xyz[k][0] - ce_current()->xyz[k][1];
  ASSERT_EQ(ce_define_phi(phi, 8), 1);
  const double at[2] = {0.4, -0.3};
  double value;
  ce_uv_to_phi(at, &value);
  EXPECT_NEAR(value, 1 + 0.8 + 0.3, 1e-14);

  // More points than one chunk: the same as one point at a time, on every type, and on a
  // warped Q8 (mid-side nodes off the plane of its twisted corners) far from the origin.
  Points warped = parabolic_q8();
  for (size_t k = 0; k < warped.size(); k++) {
    warped[k][2] += k < 4 ? 0.3 * warped[k][0] * warped[k][1] : 0.2 * double(k % 3) - 0.1;
    for (double &c : warped[k])
      c += 1000.0;
  }
  const struct {
    const char *name;
    int type;
    Points xyz;
    double scale; // the size of the coordinates
  } elements[] = {{"parabolic Q8", 4, parabolic_q8(), 1.0},
                  {"parabolic T6", 3, parabolic_t6(), 1.0},
                  {"Q4", 2, flat_element(2), 3.0},
                  {"T3", 1, flat_element(1), 3.0},
                  {"warped Q8 far out", 4, warped, 1000.0}};
  std::vector<double> pts;
  for (int i = 0; i < 50; i++)
    for (int j = 0; j < 50; j++) {
      pts.push_back(-1 + 2 * i / 49.0);
      pts.push_back(-1 + 2 * j / 49.0);
    }
  const int count = 2500, stride = 2;
  for (const auto &e : elements) {
    ASSERT_EQ(make_element(e.type, e.xyz), 1) << e.name;
    std::vector<double> n(8 * count), x(3 * count), normals(3 * count), jac(count);
    vec_ce_uv_to_xyz_ni(&count, pts.data(), &stride, n.data(), x.data(), normals.data(),
                        jac.data());
    for (int p = 0; p < count; p += 97) {
      double xs[3], ns[3], js, ni[8], nu[8], nv[8];
      ce_uv_to_xyz_ni(&pts[2 * p], xs, ns, &js, ni, nu, nv);
      EXPECT_NEAR(jac[p], js, 1e-14 * e.scale * std::fmax(1.0, js)) << e.name;
      for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(x[3 * p + i], xs[i], 1e-14 * e.scale) << e.name;
        EXPECT_NEAR(normals[3 * p + i], ns[i], 1e-14 * e.scale) << e.name;
      }
      for (int k = 0; k < ce_current()->nodes; k++)
        EXPECT_DOUBLE_EQ(n[8 * p + k], ni[k]) << e.name;
    }
    if (e.type == 4 && e.scale == 1.0) {
      EXPECT_NEAR(jac[count - 1], std::sqrt(5.0), 1e-13);
    }
  }
}

// The unit normal at (u, v) moved the fraction eps of the way to the element's centroid.
void
normal_inside(const double uv[2], double eps, double normal[3])
{
  double c[2], p[2], x[3], jac;
  ce_centroid_uv(c);
  for (int i = 0; i < 2; i++)
    p[i] = uv[i] + eps * (c[i] - uv[i]);
  ASSERT_EQ(ce_uv_to_cartesian(p, x, normal, &jac), 1);
  ASSERT_GT(jac, 0.0);
}

TEST_F(CeGeometryTest, QuarterPointNodesTakeTheLimitingNormalQuietly)
{
  ce_forget_normal_warnings();
  // Mid-side nodes at the quarter points next to the faced corners: a Q8 whose edges 2 and 4
  // have their quarter points next to edge 1 (the Jacobian vanishes along edge 1, at its three
  // nodes), and a T6 whose edges 1 and 3 have theirs next to corner 1 (both tangents vanish
  // there). Each flat in the tilted plane and curved (lifted off it by `lift` z^2-like).
  const struct {
    int type;
    Points corners;
    std::vector<std::pair<int, double>> midside; // per edge: fraction from its first corner
    std::vector<int> faced;                      // node positions where the Jacobian vanishes
  } cases[] = {
      {4,
       {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}},
       {{0, 0.5}, {1, 0.25}, {2, 0.5}, {3, 0.75}},
       {1, 2, 5}},
      {3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0.25}, {1, 0.5}, {2, 0.75}}, {1}},
  };
  for (const auto &c : cases)
    for (double lift : {0.0, 0.3}) {
      const size_t m = c.corners.size();
      Points xyz;
      for (const auto &p : c.corners)
        xyz.push_back(in_plane(p[0], p[1]));
      for (size_t e = 0; e < m; e++) {
        const double f = c.midside[e].second;
        const std::vector<double> &a = c.corners[e], &b = c.corners[(e + 1) % m];
        xyz.push_back(in_plane(a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])));
      }
      // Lift every node by lift * (s^2 + t^2) along the plane's normal: a curved surface.
      double pn[3] = {a_dir[1] * b_dir[2] - a_dir[2] * b_dir[1],
                      a_dir[2] * b_dir[0] - a_dir[0] * b_dir[2],
                      a_dir[0] * b_dir[1] - a_dir[1] * b_dir[0]};
      for (size_t k = 0; k < xyz.size(); k++) {
        double s = 0, t = 0;
        for (int i = 0; i < 3; i++) {
          s += (xyz[k][i] - o[i]) * a_dir[i];
          t += (xyz[k][i] - o[i]) * b_dir[i];
        }
        for (int i = 0; i < 3; i++)
          xyz[k][i] += lift * (s * s + t * t) * pn[i];
      }
      std::string out;
      ASSERT_EQ(make_element(c.type, xyz, 4, 7, &out), 1);
      for (int node : c.faced) {
        const std::string where = "type " + std::to_string(c.type) + " lift " +
                                  std::to_string(lift) + " node " + std::to_string(node);
        double uv[2], x[3], normal[3], jac = -1, n[8], nu[8], nv[8], frame[9], xu[3], xv[3];
        ce_uv_of_node(&node, uv);
        out = captured([&] {
          EXPECT_EQ(ce_uv_to_xyz_ni(uv, x, normal, &jac, n, nu, nv), 1) << where;
          EXPECT_EQ(ce_uv_to_q(uv, x, xu, xv, n, nu, nv, frame), 1) << where;
        });
        EXPECT_EQ(out, "") << where;
        // The in-plane gradient there is unbounded: whatever the Taylor table takes, no warning.
        out = captured([&] {
          double table[24], tu[3], tv[3], tframe[9];
          const int ld = 8;
          ce_uv_to_xyz_taylor_tang(uv, x, tframe, tu, tv, table, &ld);
        });
        EXPECT_EQ(out, "") << where;
        EXPECT_LT(jac, 1e-12) << where; // the map's Jacobian does vanish there
        // The limit: the normals inside converge to it linearly in the distance.
        double inside[3];
        double last = 1.0;
        for (double eps : {1e-2, 1e-3, 1e-4, 1e-5}) {
          normal_inside(uv, eps, inside);
          double diff = 0;
          for (int i = 0; i < 3; i++)
            diff += (inside[i] - normal[i]) * (inside[i] - normal[i]);
          diff = std::sqrt(diff);
          if (lift == 0.0)
            EXPECT_LT(diff, 1e-9) << where << " eps " << eps; // the rounding of the inside
          else
            EXPECT_LT(diff, 0.5 * last + 1e-9) << where << " eps " << eps;
          last = diff;
        }
        EXPECT_LT(last, 1e-4) << where;
        if (lift == 0.0) { // flat: the plane's normal
          for (int i = 0; i < 3; i++)
            EXPECT_NEAR(normal[i], pn[i] / std::sqrt(dot(pn, pn)), 1e-14) << where;
        }
        // The frame: e3 the limiting normal, orthonormal and right-handed.
        for (int i = 0; i < 3; i++)
          EXPECT_NEAR(frame[6 + i], normal[i], 1e-14) << where;
        for (int r = 0; r < 3; r++)
          for (int q = 0; q < 3; q++)
            EXPECT_NEAR(dot(frame + 3 * r, frame + 3 * q), r == q ? 1.0 : 0.0, 1e-13) << where;
        double e1xe2[3] = {frame[1] * frame[5] - frame[2] * frame[4],
                           frame[2] * frame[3] - frame[0] * frame[5],
                           frame[0] * frame[4] - frame[1] * frame[3]};
        EXPECT_GT(dot(e1xe2, frame + 6), 0.999) << where;
      }
    }
}

TEST_F(CeGeometryTest, DegenerateElementsWarnAndGoOn)
{
  ce_forget_normal_warnings();
  // Collinear nodes: zero normal at the centroid during set-up and at every point later, named
  // once for the element.
  std::string out;
  ASSERT_EQ(make_element(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 4, 3, &out), 1);
  EXPECT_EQ(out,
            " Warning: Zero length normal vector at element 3, u 0.3333333333 v 0.3333333333\n");
  const double uv[2] = {0.2, 0.2};
  double x[3], normal[3], jac, n[8], nu[8], nv[8], frame[9];
  out = captured([&] { EXPECT_EQ(ce_uv_to_xyz_ni(uv, x, normal, &jac, n, nu, nv), 0); });
  EXPECT_EQ(jac, 0.0);
  EXPECT_EQ(out, "");
  out = captured([&] {
    double xu[3], xv[3];
    EXPECT_EQ(ce_uv_to_q(uv, x, xu, xv, n, nu, nv, frame), 0);
  });
  EXPECT_EQ(out, "");
  // A Q8 with its first edge collapsed (corners 1 and 2 and their mid-side node repeated):
  // one line naming the element and the node, however often the node is evaluated.
  Points q8 = with_midsides({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  q8[0] = q8[1] = q8[4] = {2, 0, 0};
  ASSERT_EQ(make_element(4, q8, 4, 9, &out), 1);
  const int node = 2;
  double at[2];
  ce_uv_of_node(&node, at);
  out = captured([&] {
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(ce_uv_to_xyz_ni(at, x, normal, &jac, n, nu, nv), 0);
      double xu[3], xv[3];
      EXPECT_EQ(ce_uv_to_q(at, x, xu, xv, n, nu, nv, frame), 0);
    }
  });
  EXPECT_EQ(out, " Warning: Zero length normal vector at element 9 node " +
                     std::to_string(ce_current()->global[node - 1]) + "\n");
  ce_uv_to_xyz_ni(uv, x, normal, &jac, n, nu, nv);
  // The collinear element's later points stay unreported until the warnings are forgotten.
  ASSERT_EQ(make_element(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 4, 3, &out), 1);
  EXPECT_EQ(out, "");
  ce_forget_normal_warnings();
  ASSERT_EQ(make_element(1, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 4, 3, &out), 1);
  EXPECT_NE(out.find("Zero length normal vector at element 3"), std::string::npos) << out;
  out = captured([&] {
    double table[24], xu[3], xv[3];
    const int ld = 8;
    EXPECT_EQ(ce_uv_to_xyz_taylor_tang(uv, x, frame, xu, xv, table, &ld), 0);
    EXPECT_NEAR(table[0], 0.2, 1e-15);
    EXPECT_EQ(table[8], 0.0);
  });
  // Named already by the set-up's zero normal: no further line.
  EXPECT_EQ(out, "");
}

} // namespace

TEST_F(CeGeometryTest, EveryPointOfAnElementLiesWithinItsReach)
{
  // The far-field shortcut of the dispatch trusts the reach as a bound of the distance of the
  // element's points from its centroid: a grid of points on each element against it, straight
  // and curved, with quarter points, bent hard out of its plane and collapsed to a triangle.
  Points bent = with_midsides({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  bent[4][2] = 0.9;
  bent[5] = {2.6, 0.5, -0.4};
  bent[6][1] = 0.4;
  Points quarter = with_midsides({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  quarter[4][0] = 0.45;
  quarter[6][0] = 0.45;
  Points collapsed = with_midsides({{0, 0, 0}, {2, 0, 0}, {1, 1.5, 0.3}, {1, 1.5, 0.3}});
  collapsed[7] = {0.4, 0.8, 0.5};
  const struct {
    const char *name;
    int type;
    Points xyz;
  } cases[] = {
      {"flat T3", 1, flat_element(1)},
      {"flat Q4", 2, flat_element(2)},
      {"flat T6", 3, flat_element(3)},
      {"flat Q8", 4, flat_element(4)},
      {"parabolic Q8", 4, parabolic_q8()},
      {"parabolic T6", 3, parabolic_t6()},
      {"bent Q8", 4, bent},
      {"quarter-point Q8", 4, quarter},
      {"collapsed Q8", 4, collapsed},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(make_element(c.type, c.xyz));
    const CeGeometry &g = *ce_geometry();
    const bool triangle = c.type == 1 || c.type == 3;
    double farthest = 0.0;
    const int n = 40;
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++) {
        if (triangle && i + j > n)
          continue;
        const double uv[2] = {triangle ? double(i) / n : -1.0 + 2.0 * i / n,
                              triangle ? double(j) / n : -1.0 + 2.0 * j / n};
        double x[3], d;
        ce_uv_to_xyz(uv, x);
        v3_dist(x, g.centroid, &d);
        farthest = std::fmax(farthest, d);
      }
    EXPECT_LE(farthest, g.reach);
    // Straight edges: the bound is the farthest corner itself.
    if (c.name[0] == 'f' && c.name[1] == 'l')
      EXPECT_NEAR(g.reach, farthest, 1e-12 * g.reach);
    else
      EXPECT_LT(g.reach, 3.0 * farthest);
  }
}
