// Closed-surface identities through the dispatcher, the fan and the tent terms:
//   sum over all elements of the P integrals (tents included) = -I from inside, 0 outside;
//   sum of D . t - S . u of a linear field = its stress from inside, 0 outside.
// On a cube of flat 4-node elements and on an octahedral sphere of curved 6-node elements.
#include "element/ce_tent.h"
#include "element/ce_dispatch.h"

#include "kernel_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<double, 9>; // column-major, (i, j) at i + 3 j

struct Element {
  int type;
  Points xyz;
};
using Mesh = std::vector<Element>;

Points
corner_points(const Vec &o, const Vec &a, const Vec &b, double s0, double t0, double s1, double t1)
{
  Points p;
  const double st[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  for (const auto &q : st)
    p.push_back({o[0] + q[0] * a[0] + q[1] * b[0], o[1] + q[0] * a[1] + q[1] * b[1],
                 o[2] + q[0] * a[2] + q[1] * b[2]});
  return p;
}

/// The unit cube [0, 1]^3, each face n by n 4-node elements, normals outward.
Mesh
cube(int n)
{
  struct Face {
    Vec o, a, b;
  };
  const Face faces[6] = {
      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  Mesh m;
  for (const Face &f : faces)
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        m.push_back({2, corner_points(f.o, f.a, f.b, double(i) / n, double(j) / n,
                                      double(i + 1) / n, double(j + 1) / n)});
  return m;
}

/// The unit sphere as the eight octants of an octahedron, 6-node triangles with every node on
/// the sphere, normals outward.
Mesh
octahedral_sphere()
{
  Mesh m;
  for (int sx : {1, -1})
    for (int sy : {1, -1})
      for (int sz : {1, -1}) {
        std::vector<double> c1{double(sx), 0, 0}, c2{0, double(sy), 0}, c3{0, 0, double(sz)};
        if (sx * sy * sz < 0)
          std::swap(c1, c2);
        Points p = {c1, c2, c3};
        for (int e = 0; e < 3; e++) {
          const auto &a = p[e], &b = p[(e + 1) % 3];
          std::vector<double> mid{a[0] + b[0], a[1] + b[1], a[2] + b[2]};
          const double l = std::sqrt(mid[0] * mid[0] + mid[1] * mid[1] + mid[2] * mid[2]);
          for (double &v : mid)
            v /= l;
          p.push_back(mid);
        }
        m.push_back({3, p});
      }
  return m;
}

void
make(const Element &e)
{
  ASSERT_TRUE(make_element(e.type, e.xyz, 8));
}

/// Sum over the mesh of every node's P block at x. The free term belongs to the point once:
/// only the first element that holds x includes it.
Mat
p_sum(const Mesh &mesh, const Vec &x, const Vec &approach)
{
  Mat sum{};
  const int tent = 1, mode = 0, second = 0;
  int include = 1;
  for (const Element &e : mesh) {
    make(e);
    double u[9 * CE_MAX_NODES], p[9 * CE_MAX_NODES];
    int position = -1;
    captured([&] {
      position =
          ce_piks_with_tent(x.data(), approach.data(), &tent, &include, &mode, &second, u, p);
    });
    if (position == 0)
      include = 0;
    for (int k = 0; k < ce_current()->nodes; k++)
      for (int i = 0; i < 9; i++)
        sum[i] += p[9 * k + i];
  }
  return sum;
}

/// A linear displacement field u = A y + c, its stress and traction.
struct LinearField {
  Mat a;
  Vec c;
  Vec u(const double *y) const
  {
    Vec r = c;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        r[i] += a[i + 3 * j] * y[j];
    return r;
  }
  Mat stress() const
  {
    const double mu = lame_mu(), lambda = lame_lambda();
    const double div = a[0] + a[4] + a[8];
    Mat s{};
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        s[i + 3 * j] = (i == j ? lambda * div : 0.0) + mu * (a[i + 3 * j] + a[j + 3 * i]);
    return s;
  }
};

/// Sum over the mesh of D . t - S . u at x for the nodal values of the field.
Mat
ds_sum(const Mesh &mesh, const Vec &x, const Vec &approach, const LinearField &f)
{
  const Mat sigma = f.stress();
  Mat sum{};
  for (const Element &e : mesh) {
    make(e);
    double d[27 * CE_MAX_NODES], s[27 * CE_MAX_NODES];
    captured([&] { ce_sijks(x.data(), approach.data(), d, s); });
    const CeCurrent &ce = *ce_current();
    for (int k = 0; k < ce.nodes; k++) {
      const int node = k + 1;
      double uv[2], xyz[3], n[3], jac;
      ce_uv_of_node(&node, uv);
      ce_uv_to_cartesian(uv, xyz, n, &jac);
      const Vec u = f.u(ce.xyz[k]);
      Vec t{};
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          t[i] += sigma[i + 3 * j] * n[j];
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          for (int c = 0; c < 3; c++) {
            const int at = 27 * k + j + 3 * i + 9 * c;
            sum[i + 3 * j] += d[at] * t[c] - s[at] * u[c];
          }
    }
  }
  return sum;
}

Vec
unit(Vec v)
{
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

Vec
neg(const Vec &v)
{
  return {-v[0], -v[1], -v[2]};
}

void
expect_matrix(const Mat &got, const Mat &want, double tol, const char *what)
{
  for (int i = 0; i < 9; i++)
    EXPECT_NEAR(got[i], want[i], tol) << what << " entry " << i;
}

const Mat identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const Mat minus_identity = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
const Mat zero{};

class CeTent : public ::testing::Test {
protected:
  void SetUp() override
  {
    kernel_setup(2.0);
    precise_tables();
  }
};

struct SurfacePoint {
  const char *name;
  Vec x;
  Vec outward; ///< the direction of travel when leaving the body through x
};

TEST_F(CeTent, CubeRigidTranslationIdentityOfP)
{
  const Mesh mesh = cube(2);
  expect_matrix(p_sum(mesh, {0.4, 0.55, 0.45}, {0, 0, 1}), minus_identity, 1e-10, "inside");
  expect_matrix(p_sum(mesh, {1.6, 0.3, 0.7}, {0, 0, 1}), zero, 1e-10, "outside");
  const SurfacePoint points[] = {
      {"cube corner", {0, 0, 0}, unit({-1, -1, -1})},
      {"cube edge", {0.5, 0, 0}, unit({0, -1, -1})},
      {"face node", {0.5, 0.5, 1}, {0, 0, 1}},
      {"element interior", {1, 0.3, 0.8}, {1, 0, 0}},
  };
  for (const SurfacePoint &s : points) {
    // Reaching x from inside the body moves along the outward direction.
    expect_matrix(p_sum(mesh, s.x, s.outward), minus_identity, 1e-10, s.name);
    expect_matrix(p_sum(mesh, s.x, neg(s.outward)), zero, 1e-10, s.name);
  }
}

TEST_F(CeTent, CubeLinearFieldIdentityOfDAndS)
{
  const Mesh mesh = cube(2);
  const LinearField f{{0.3, -0.2, 0.5, 0.1, 0.7, -0.4, 0.25, 0.15, -0.6}, {0.2, -0.1, 0.3}};
  const Mat sigma = f.stress();
  expect_matrix(ds_sum(mesh, {0.4, 0.55, 0.45}, {0, 0, 1}, f), sigma, 1e-10, "inside");
  expect_matrix(ds_sum(mesh, {1.6, 0.3, 0.7}, {0, 0, 1}, f), zero, 1e-10, "outside");
  const SurfacePoint points[] = {
      {"bottom interior", {0.25, 0.3, 0}, {0, 0, -1}},
      {"side interior", {1, 0.6, 0.8}, {1, 0, 0}},
  };
  for (const SurfacePoint &s : points) {
    expect_matrix(ds_sum(mesh, s.x, s.outward, f), sigma, 1e-10, s.name);
    expect_matrix(ds_sum(mesh, s.x, neg(s.outward), f), zero, 1e-10, s.name);
  }
}

TEST_F(CeTent, SphereRigidTranslationIdentityOfP)
{
  const Mesh mesh = octahedral_sphere();
  expect_matrix(p_sum(mesh, {0.1, -0.2, 0.15}, {0, 0, 1}), minus_identity, 1e-10, "inside");
  expect_matrix(p_sum(mesh, {1.5, 0.4, -0.3}, {0, 0, 1}), zero, 1e-10, "outside");
  // An element's interior point: X(1/3, 1/3) of the first octant.
  make(mesh[0]);
  double uv[2] = {1.0 / 3.0, 1.0 / 3.0}, xi[3], ni[3], jac;
  ce_uv_to_cartesian(uv, xi, ni, &jac);
  const double m = 1.0 / std::sqrt(2.0);
  const SurfacePoint points[] = {
      {"vertex", {1, 0, 0}, {1, 0, 0}},
      {"mid-side node", {m, m, 0}, {m, m, 0}},
      {"element interior", {xi[0], xi[1], xi[2]}, {ni[0], ni[1], ni[2]}},
  };
  for (const SurfacePoint &s : points) {
    expect_matrix(p_sum(mesh, s.x, s.outward), minus_identity, 1e-10, s.name);
    expect_matrix(p_sum(mesh, s.x, neg(s.outward)), zero, 1e-10, s.name);
  }
}

TEST_F(CeTent, SphereRigidFieldsIdentityOfDAndS)
{
  // Rigid motions carry no stress: inside, outside, and for a translation on the surface.
  const Mesh mesh = octahedral_sphere();
  const LinearField rigid{{0, 0.3, -0.2, -0.3, 0, 0.5, 0.2, -0.5, 0}, {0.4, -0.7, 0.2}};
  const LinearField shift{{}, {0.4, -0.7, 0.2}};
  expect_matrix(ds_sum(mesh, {0.1, -0.2, 0.15}, {0, 0, 1}, rigid), zero, 1e-10, "inside");
  expect_matrix(ds_sum(mesh, {1.5, 0.4, -0.3}, {0, 0, 1}, rigid), zero, 1e-10, "outside");
  make(mesh[0]);
  double uv[2] = {1.0 / 3.0, 1.0 / 3.0}, xi[3], ni[3], jac;
  ce_uv_to_cartesian(uv, xi, ni, &jac);
  const Vec x{xi[0], xi[1], xi[2]}, n{ni[0], ni[1], ni[2]};
  expect_matrix(ds_sum(mesh, x, n, shift), zero, 1e-10, "surface, from inside");
  expect_matrix(ds_sum(mesh, x, neg(n), shift), zero, 1e-10, "surface, from outside");
}

TEST_F(CeTent, SphereLinearFieldIdentityOfDAndSOnTheSurface)
{
  // On curved elements the linear part of a field leaves the tangent plane, so what the fan
  // takes out and what the tent adds back must agree beyond first order. Fields without stress
  // (the shape functions carry a linear displacement exactly, but not the turning traction of
  // a stressed field); points inside an element: its centre, towards a corner and next to a
  // mid-side node.
  const Mesh mesh = octahedral_sphere();
  struct Field {
    const char *name;
    LinearField f;
  };
  const Field fields[] = {
      {"rotation", {{0, 0.3, -0.2, -0.3, 0, 0.5, 0.2, -0.5, 0}, {}}},
      {"rotation and shift", {{0, -0.6, 0.1, 0.6, 0, -0.25, -0.1, 0.25, 0}, {0.3, 0.2, -0.5}}},
  };
  struct At {
    const char *name;
    int element;
    double uv[2];
  };
  const At points[] = {
      {"centre", 0, {1.0 / 3.0, 1.0 / 3.0}},
      {"towards a corner", 3, {0.7, 0.15}},
      {"next to a mid-side node", 5, {0.45, 0.4}},
  };
  for (const At &at : points) {
    make(mesh[at.element]);
    double xi[3], ni[3], jac;
    ce_uv_to_cartesian(at.uv, xi, ni, &jac);
    const Vec x{xi[0], xi[1], xi[2]}, n{ni[0], ni[1], ni[2]};
    for (const Field &f : fields) {
      const std::string what = std::string(f.name) + " at " + at.name;
      expect_matrix(ds_sum(mesh, x, n, f.f), f.f.stress(), 1e-10, (what + ", inside").c_str());
      expect_matrix(ds_sum(mesh, x, neg(n), f.f), zero, 1e-10, (what + ", outside").c_str());
    }
  }
}

TEST_F(CeTent, FreeTermFlagsOfThePTent)
{
  // On one flat element: the include flag adds I to the tent sum from the normal's side
  // (each node receives -N_k (tent + I)); mode 2 drops the tent for -I or 0.
  make({2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
  const double uv[2] = {0.2, -0.3};
  double x[3];
  ce_uv_to_xyz(uv, x);
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  double n0[8], nu[8], nv[8];
  ce_uv_to_ni(uv, n0, nu, nv);
  auto tent = [&](const double *approach, int include, int mode, int second) {
    double p[36];
    captured(
        [&] { ce_oriented_piks_tent_integrals(uv, x, approach, p, &include, &mode, &second); });
    return std::vector<double>(p, p + 36);
  };
  const auto with = tent(up, 1, 0, 0), without = tent(up, 0, 0, 0);
  const auto below = tent(down, 1, 0, 0), below_without = tent(down, 0, 0, 0);
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < 9; i++) {
      EXPECT_NEAR(with[9 * k + i] - without[9 * k + i], -n0[k] * identity[i], 1e-14);
      // From the other side the identity is not added.
      EXPECT_EQ(below[9 * k + i], below_without[9 * k + i]);
    }
  const auto minus = tent(up, 0, 2, 1), none = tent(up, 1, 2, 1);
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < 9; i++) {
      EXPECT_NEAR(minus[9 * k + i], n0[k] * identity[i], 1e-15);
      EXPECT_EQ(none[9 * k + i], 0.0);
    }
}

bool
all_finite(const std::vector<double> &v)
{
  for (double a : v)
    if (!std::isfinite(a))
      return false;
  return true;
}

TEST_F(CeTent, ZeroApproachAtACrackFrontCornerGivesASoundTent)
{
  // A nodal point at a crack front: x is corner 1 of a face element and of its coincident mate
  // (reversed node order, opposite normal), and its caller passes the zero vector. The tents
  // of the two faces must be finite and cancel, leaving the identity of the face that includes
  // it. Flat 3-node faces and curved 6-node faces.
  struct Case {
    const char *name;
    Element face, mate;
  };
  const std::vector<double> c1{0, 0, 0}, c2{1, 0, 0}, c3{0, 1, 0.2};
  const std::vector<double> m12{0.5, 0, 0.1}, m23{0.5, 0.5, 0.25}, m31{0, 0.5, 0.15};
  const Case cases[] = {
      {"3-node", {1, {c1, c2, c3}}, {1, {c1, c3, c2}}},
      {"6-node", {3, {c1, c2, c3, m12, m23, m31}}, {3, {c1, c3, c2, m31, m23, m12}}},
  };
  const double zero_approach[3] = {0, 0, 0};
  const double uv[2] = {1, 0}; // node 1
  for (const Case &c : cases) {
    auto tent = [&](const Element &e, int include) {
      make(e);
      double x[3], p[9 * 6];
      ce_uv_to_xyz(uv, x);
      const int mode = 0, second = 0;
      const int errors = error_count();
      const std::string text = captured([&] {
        ce_oriented_piks_tent_integrals(uv, x, zero_approach, p, &include, &mode, &second);
      });
      EXPECT_EQ(text, "") << c.name;
      EXPECT_EQ(error_count(), errors) << c.name;
      return std::vector<double>(p, p + 9 * ce_current()->nodes);
    };
    const auto own = tent(c.face, 1), other = tent(c.mate, 0);
    ASSERT_TRUE(all_finite(own)) << c.name;
    ASSERT_TRUE(all_finite(other)) << c.name;
    double tent_size = 0;
    for (int i = 0; i < 9; i++) {
      EXPECT_NEAR(own[i] + other[i], -identity[i], 1e-9) << c.name << " entry " << i;
      tent_size += std::fabs(other[i]);
    }
    // The tent sum itself is not trivial.
    EXPECT_GT(tent_size, 1e-3) << c.name;
    // The other nodes have no shape value at x.
    for (size_t i = 9; i < own.size(); i++) {
      EXPECT_EQ(own[i], 0.0) << c.name;
      EXPECT_EQ(other[i], 0.0) << c.name;
    }
  }
}

TEST_F(CeTent, DAndSTentOnAnEdgeIsACountedError)
{
  make({2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
  const double uv[2] = {1.0, 0.3}, approach[3] = {0, 0, 1};
  double d[27 * 4], s[27 * 4];
  const int before = error_count();
  const std::string text = captured([&] { ce_oriented_tent_integrals(uv, approach, d, s); });
  EXPECT_EQ(error_count(), before + 1);
  EXPECT_NE(text.find(" tent integration on edge "), std::string::npos);
  // The element current before is current again.
  EXPECT_EQ(ce_current()->type, 2);
  EXPECT_EQ(ce_current()->xyz[2][0], 1.0);
}

TEST_F(CeTent, TentVectorFollowsTheApproachSide)
{
  const double n[3] = {0, 0, 1}, v[3] = {0.6, 0, 0.8}, w[3] = {0.6, 0, -0.8}, s = 2.0;
  double t[3];
  const int on = 1, off = 0;
  tent_vector_from_approach_vector(&on, v, n, &s, t);
  EXPECT_DOUBLE_EQ(t[2], 1.6);
  tent_vector_from_approach_vector(&on, w, n, &s, t);
  EXPECT_DOUBLE_EQ(t[0], -1.2);
  EXPECT_DOUBLE_EQ(t[2], 1.6);
  tent_vector_from_approach_vector(&off, w, n, &s, t);
  EXPECT_DOUBLE_EQ(t[2], -0.8);
}

} // namespace
