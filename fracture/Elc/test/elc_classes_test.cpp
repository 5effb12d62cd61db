/*
 * Checks the element classes reached through elem_class: shape functions with their first and
 * second derivatives, face maps, integration rules and inside tests. The table kClasses drives the
 * parameterized ElcClass tests, which test properties that hold for a whole class, such as unit
 * sums and closed surfaces. Plain tests further down compare single points, rules and margins with
 * fixed numbers. Buffers prefilled with NaN show how far a call wrote, and sample supplies
 * repeatable points for the numerical checks. elc_Init has to run before elem_class is used, so
 * the fixture calls it once and the plain tests call it themselves.
 */
#include "Elc/elc_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

// Selects the region that sample draws from and exact_integral integrates over. The pyramids P5
// and P13 use Cube because they are evaluated as bricks with one face collapsed onto the apex.
enum Domain { Line01, Triangle, Square, Cube, Prism, Tetra };

// The counts are kept apart because they can differ within one class. QT5 has 5 corners but 4
// distinct nodes in its face map, and L2 has 2 corners and no faces.
struct ClassCase {
  Mesh_type code;
  int dim;          // natural coordinates read: 1 line, 2 surface, 3 solid
  int written;      // entries of each array the class writes
  int corners;      // num_corners
  int face_corners; // distinct corner nodes of the face map
  int faces;
  Domain domain;
};

// P5 and P13 write 8 and 20 entries although their apex is function 4 and 12, so a caller's arrays
// must be sized by the written count and not by the node count.
const ClassCase kClasses[] = {
    {L2, 1, 2, 2, 0, 0, Line01},   {T3, 2, 3, 3, 3, 1, Triangle}, {Q4, 2, 4, 4, 4, 1, Square},
    {T6, 2, 6, 3, 3, 1, Triangle}, {Q8, 2, 8, 4, 4, 1, Square},   {QT5, 2, 5, 5, 4, 1, Square},
    {B8, 3, 8, 8, 8, 6, Cube},     {B20, 3, 20, 8, 8, 6, Cube},   {W6, 3, 6, 6, 6, 5, Prism},
    {W15, 3, 15, 6, 6, 5, Prism},  {P5, 3, 8, 5, 5, 5, Cube},     {P13, 3, 20, 5, 5, 5, Cube},
    {T4, 3, 4, 4, 4, 4, Tetra},    {T10, 3, 10, 4, 4, 4, Tetra},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the element name in
// failure messages instead of the raw bytes of the struct.
void
PrintTo(const ClassCase &c, std::ostream *os)
{
  *os << etype_table[c.code].type;
}

// The returned text becomes the suffix of the test name, so the table names of the listed types
// must be distinct and consist of characters GoogleTest accepts there.
std::string
case_name(const testing::TestParamInfo<ClassCase> &info)
{
  return etype_table[info.param.code].type;
}

// Must stay larger than the longest output, which is 27 integration points, so that untouched
// entries remain behind it for written_prefix to inspect.
constexpr int kRoom = 32;
// NaN compares unequal to itself, so it has to be detected with std::isnan. A NaN computed by an
// element class would therefore count as an entry that was not written.
const double kSentinel = std::numeric_limits<double>::quiet_NaN();

struct Arrays {
  double a[9][kRoom];
  Arrays()
  {
    for (auto &row : a)
      for (double &v : row)
        v = kSentinel;
  }
};

// Number of leading entries written, after checking that nothing past them was touched.
int
written_prefix(const double *v)
{
  // With 8 values written, n stops at 8 and entries 8 to 31 must still be NaN. A value found after
  // a gap gives -1, which matches no expected count.
  int n = 0;
  while (n < kRoom && !std::isnan(v[n]))
    n++;
  for (int k = n; k < kRoom; k++)
    if (!std::isnan(v[k]))
      return -1;
  return n;
}

// Random points well inside the natural domain (away from the QT5 kink at r = 0 as well).
std::vector<std::array<double, 3>>
sample(Domain d, int count)
{
  // The seed is fixed for a domain, so a failing point comes up again on the next run.
  std::mt19937 gen(12345u + static_cast<unsigned>(d));
  std::uniform_real_distribution<double> u01(0.02, 0.98), u11(-0.98, 0.98);
  std::vector<std::array<double, 3>> pts;
  // Rejection sampling: the continue statements inside the switch apply to this loop, so a
  // rejected point is dropped and drawn again without being counted.
  while (static_cast<int>(pts.size()) < count) {
    std::array<double, 3> p = {0, 0, 0};
    switch (d) {
    case Line01:
      p[0] = u01(gen);
      break;
    case Triangle:
      p = {u01(gen), u01(gen), 0};
      if (p[0] + p[1] > 0.98)
        continue;
      break;
    case Square:
      p = {u11(gen), u11(gen), 0};
      break;
    case Cube:
      p = {u11(gen), u11(gen), u11(gen)};
      break;
    case Prism:
      p = {u01(gen), u01(gen), u11(gen)};
      if (p[0] + p[1] > 0.98)
        continue;
      break;
    case Tetra:
      p = {u01(gen), u01(gen), u01(gen)};
      if (p[0] + p[1] + p[2] > 0.98)
        continue;
      break;
    }
    // Keeps r at least 1e-3 from zero. The difference test moves by 1e-5, so both of its
    // evaluations stay on the same side of the QT5 kink.
    if (std::fabs(p[0]) < 1e-3)
      continue;
    pts.push_back(p);
  }
  return pts;
}

class ElcClass : public testing::TestWithParam<ClassCase> {
protected:
  // Runs once before the first test of the suite, not once per parameter.
  static void SetUpTestSuite()
  {
    elc_Init();
  }
  const ElementClass &cls() const
  {
    return elem_class[GetParam().code];
  }
  int nodes() const
  {
    return etype_nnodes[GetParam().code][1];
  }
};

// The node coordinates and the shape functions check each other here: evaluating at node i must
// give 1 in entry i and 0 in the others, which also fixes the node numbering.
TEST_P(ElcClass, EachNodeFunctionIsOneAtItsNodeAndZeroAtTheOthers)
{
  const ClassCase &c = GetParam();
  for (int i = 0; i < nodes(); i++) {
    SCOPED_TRACE(i);
    // 9 lies outside the natural domains, so a coordinate the class fails to set shows up. Lines
    // must set s and t to zero, and surfaces must set t to zero.
    double r = 9, s = 9, t = 9;
    ASSERT_EQ(cls().nat_coord_at_node(i, &r, &s, &t), 1);
    if (c.dim < 2) {
      EXPECT_EQ(s, 0.0);
    }
    if (c.dim < 3) {
      EXPECT_EQ(t, 0.0);
    }
    double shape[20];
    ASSERT_EQ(cls().shape_func(r, s, t, shape), 1);
    for (int k = 0; k < nodes(); k++)
      EXPECT_NEAR(shape[k], k == i ? 1.0 : 0.0, 1e-13) << "function " << k;
  }
}

TEST_P(ElcClass, NodeIndexOutOfRangeWritesNothing)
{
  // nodes() is the first invalid index, which catches a bound that is off by one. The distinct
  // starting values show whether a coordinate was touched.
  for (int i : {-1, nodes(), 1000}) {
    double r = 7, s = 8, t = 9;
    EXPECT_EQ(cls().nat_coord_at_node(i, &r, &s, &t), 0);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(s, 8);
    EXPECT_EQ(t, 9);
  }
}

TEST_P(ElcClass, WritesExactlyItsEntriesOfTheArraysOfItsDimension)
{
  const ClassCase &c = GetParam();
  // The point need not lie in the domain, since just the extent of the writes matters. For the
  // tetrahedra t = -0.1 is outside, and the calls must still return 1.
  const double r = 0.2, s = 0.3, t = -0.1;
  Arrays v;
  ASSERT_EQ(cls().shape_func(r, s, t, v.a[0]), 1);
  EXPECT_EQ(written_prefix(v.a[0]), c.written);
  Arrays d;
  ASSERT_EQ(cls().shape_func_deriv(r, s, t, d.a[0], d.a[1], d.a[2]), 1);
  for (int k = 0; k < 3; k++)
    EXPECT_EQ(written_prefix(d.a[k]), k < c.dim ? c.written : 0) << "derivative " << k;
  // Second derivatives in the order rr, ss, tt, rs, rt, st; a surface has rr, ss, rs.
  Arrays h;
  ASSERT_EQ(cls().shape_func_2nd_deriv(r, s, t, h.a[0], h.a[1], h.a[2], h.a[3], h.a[4], h.a[5]), 1);
  const bool used[3][6] = {{true, false, false, false, false, false},
                           {true, true, false, true, false, false},
                           {true, true, true, true, true, true}};
  // For Q8 the row for dimension 2 expects 8 entries in slots 0, 1 and 3 and none in the slots
  // that involve t.
  for (int k = 0; k < 6; k++)
    EXPECT_EQ(written_prefix(h.a[k]), used[c.dim - 1][k] ? c.written : 0) << "second " << k;
  // Guards the fixed arrays of 20 doubles that the other tests pass to these functions.
  EXPECT_LE(c.written, 20);
}

TEST_P(ElcClass, ValuesSumToOneAndDerivativesToZero)
{
  const ClassCase &c = GetParam();
  for (const auto &p : sample(c.domain, 50)) {
    // These arrays are left uninitialized, so the loops below may read just the rows that a class
    // of this dimension writes. Sums of skipped rows stay at 0 and pass.
    double n[20], d[3][20], h[6][20];
    cls().shape_func(p[0], p[1], p[2], n);
    cls().shape_func_deriv(p[0], p[1], p[2], d[0], d[1], d[2]);
    cls().shape_func_2nd_deriv(p[0], p[1], p[2], h[0], h[1], h[2], h[3], h[4], h[5]);
    double sum = 0, dsum[3] = {0, 0, 0}, hsum[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < nodes(); i++) {
      sum += n[i];
      for (int k = 0; k < c.dim; k++)
        dsum[k] += d[k][i];
      for (int k = 0; k < 6; k++)
        if (c.dim == 3 || (c.dim == 2 && (k == 0 || k == 1 || k == 3)) || k == 0)
          hsum[k] += h[k][i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-13);
    for (double v : dsum)
      EXPECT_NEAR(v, 0.0, 1e-12);
    for (double v : hsum)
      EXPECT_NEAR(v, 0.0, 1e-12);
  }
}

TEST_P(ElcClass, DerivativesMatchCentralDifferences)
{
  const ClassCase &c = GetParam();
  // The truncation error of a central difference goes with the square of the step, about 1e-10,
  // and rounding adds roughly 1e-11. Both stay well below the tolerance of 1e-7.
  const double step = 1e-5;
  // Slot of the second derivative d2/dx_p dx_q.
  const int slot[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
  for (const auto &p : sample(c.domain, 20)) {
    double d[3][20], h[6][20];
    cls().shape_func_deriv(p[0], p[1], p[2], d[0], d[1], d[2]);
    cls().shape_func_2nd_deriv(p[0], p[1], p[2], h[0], h[1], h[2], h[3], h[4], h[5]);
    for (int q = 0; q < c.dim; q++) {
      double lo[3] = {p[0], p[1], p[2]}, hi[3] = {p[0], p[1], p[2]};
      lo[q] -= step;
      hi[q] += step;
      double nlo[20], nhi[20], dlo[3][20], dhi[3][20];
      cls().shape_func(lo[0], lo[1], lo[2], nlo);
      cls().shape_func(hi[0], hi[1], hi[2], nhi);
      cls().shape_func_deriv(lo[0], lo[1], lo[2], dlo[0], dlo[1], dlo[2]);
      cls().shape_func_deriv(hi[0], hi[1], hi[2], dhi[0], dhi[1], dhi[2]);
      for (int i = 0; i < nodes(); i++) {
        EXPECT_NEAR(d[q][i], (nhi[i] - nlo[i]) / (2 * step), 1e-7) << "dN" << i << "/dx" << q;
        // First derivatives are compared with differences of the values, and second ones with
        // differences of the first. A mixed term is reached from both directions: rt uses slot 4
        // for (0, 2) and for (2, 0).
        for (int pp = 0; pp < c.dim; pp++)
          EXPECT_NEAR(h[slot[pp][q]][i], (dhi[pp][i] - dlo[pp][i]) / (2 * step), 1e-7)
              << "d2N" << i << "/dx" << pp << "dx" << q;
      }
    }
  }
}

// Corner positions of a face in the unit element (node positions taken as coordinates).
std::array<double, 3>
position(const ElementClass &c, int node)
{
  // Starts at zero, so a lookup that writes nothing yields the origin.
  std::array<double, 3> x{};
  c.nat_coord_at_node(node, &x[0], &x[1], &x[2]);
  return x;
}

std::array<double, 3>
cross(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
  // Right-handed: (1,0,0) x (0,1,0) = (0,0,1), so a counter-clockwise loop in the (r, s) plane has
  // a positive third component.
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::array<double, 3>
sub(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double
dot(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TEST_P(ElcClass, FacesAreOutwardAndCloseTheElement)
{
  const ClassCase &c = GetParam();
  EXPECT_EQ(cls().num_faces(), c.faces);
  if (c.dim == 1) {
    // An arbitrary non-null address that is compared but not dereferenced. It shows that face_map
    // leaves the caller's pointer alone when a class has no faces.
    const ElcFaceDesc *keep = reinterpret_cast<const ElcFaceDesc *>(&c);
    const ElcFaceDesc *faces = keep;
    EXPECT_EQ(cls().face_map(&faces), 0);
    EXPECT_EQ(faces, keep);
    return;
  }
  const ElcFaceDesc *faces = nullptr;
  ASSERT_EQ(cls().face_map(&faces), 1);
  ASSERT_NE(faces, nullptr);

  // A set, so that the centre below weights a corner once however many faces share it. The apex of
  // a pyramid, for example, lies on four faces.
  std::set<int> corner_nodes;
  std::set<std::pair<int, int>> edges;
  std::array<double, 3> centre{};
  for (int f = 0; f < c.faces; f++)
    for (int k = 0; k < faces[f].nnode; k++)
      corner_nodes.insert(faces[f].nodes[k]);
  for (int node : corner_nodes) {
    auto x = position(cls(), node);
    for (int k = 0; k < 3; k++)
      centre[k] += x[k] / static_cast<double>(corner_nodes.size());
  }
  EXPECT_EQ(cls().num_corners(), c.corners);
  EXPECT_EQ(static_cast<int>(corner_nodes.size()), c.face_corners);

  for (int f = 0; f < c.faces; f++) {
    SCOPED_TRACE(f);
    const ElcFaceDesc &fd = faces[f];
    ASSERT_TRUE(fd.nnode == 3 || fd.nnode == 4);
    if (fd.nnode == 3) {
      EXPECT_EQ(fd.nodes[3], 0);
    }
    std::array<double, 3> x[4], fc{};
    for (int k = 0; k < fd.nnode; k++) {
      ASSERT_GE(fd.nodes[k], 0);
      ASSERT_LT(fd.nodes[k], nodes());
      x[k] = position(cls(), fd.nodes[k]);
      for (int j = 0; j < 3; j++)
        fc[j] += x[k][j] / fd.nnode;
      // Stores the edge with its direction. Two faces that walk a shared edge the same way, and so
      // have opposing orientations, make the insert fail.
      EXPECT_TRUE(edges.insert({fd.nodes[k], fd.nodes[(k + 1) % fd.nnode]}).second)
          << "edge used twice in one direction";
    }
    auto n = cross(sub(x[1], x[0]), sub(x[2], x[0]));
    if (fd.nnode == 4) {
      // A planar face, turning the same way at every corner.
      EXPECT_NEAR(dot(n, sub(x[3], x[0])), 0.0, 1e-12);
      // The corners must turn the way of the normal taken from the first three. A crossed order
      // such as 0-2-1-3 of a square turns both ways and fails, although it is planar.
      for (int k = 0; k < 4; k++)
        EXPECT_GT(dot(n, cross(sub(x[(k + 1) % 4], x[k]), sub(x[(k + 2) % 4], x[(k + 1) % 4]))),
                  0.0);
    }
    if (c.dim == 2) {
      EXPECT_GT(n[2], 0.0) << "counter-clockwise in (r, s)";
    } else {
      EXPECT_GT(dot(n, sub(fc, centre)), 0.0) << "normal points out";
    }
  }
  // A closed, consistently oriented surface: every edge is walked once each way.
  if (c.dim == 3) {
    // Together with the insert check above, this gives an edge exactly two faces. A brick has 6 x
    // 4 = 24 directed edges, which pair up into 12.
    for (const auto &e : edges)
      EXPECT_TRUE(edges.count({e.second, e.first})) << e.first << "-" << e.second;
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, ElcClass, testing::ValuesIn(kClasses), case_name);

// ---- Values at particular points ----

struct ValueCase {
  Mesh_type code;
  double r, s, t;
  std::vector<double> expected; // leading entries of the shape array
};

TEST(ElcShape, ValuesAtParticularPoints)
{
  elc_Init();
  // The centre values follow from the functions: a T10 corner gives 0.25 * (2 * 0.25 - 1) = -0.125
  // and a mid-edge 4 * 0.25 * 0.25 = 0.25, so 4 * -0.125 + 6 * 0.25 = 1.
  const double q = 0.25, c = -0.25, e = -0.125;
  const ValueCase cases[] = {
      // Serendipity brick at the centre: corners -1/4, mid-edges 1/4.
      {B20, 0, 0, 0, {c, q, c, q, c, q, c, q, q, q, q, q, c, q, c, q, c, q, c, q}},
      // Quadratic tetrahedron at the centroid: corners -1/8, mid-edges 1/4.
      {T10, 0.25, 0.25, 0.25, {e, q, e, q, e, q, q, q, q, e}},
      {QT5, 0, 0, 0, {0, 0.25, 0.25, 0, 0.5}},
      // The transition node's hat takes its r <= 0 branch at r = 0.
      {QT5, 0, -1, 0, {0, 0, 0, 0, 1}},
      {P5, -1, 0.9, 0.9, {0, 0, 0, 0, 1}},
      {T6, 1, 0, 0, {1, 0, 0, 0, 0, 0}},
      {L2, 0.25, 5, 5, {0.75, 0.25}},
  };
  for (const auto &vc : cases) {
    SCOPED_TRACE(etype_table[vc.code].type);
    double n[20];
    elem_class[vc.code].shape_func(vc.r, vc.s, vc.t, n);
    // Compares just the listed leading entries. The P5 row lists 5 values although the class
    // writes 8.
    for (size_t i = 0; i < vc.expected.size(); i++)
      EXPECT_NEAR(n[i], vc.expected[i], 1e-14) << "node " << i;
  }
}

TEST(ElcShape, CollapsedPyramidsAreOneAtTheApexOverTheWholeFace)
{
  elc_Init();
  for (double s : {-1.0, -0.4, 0.0, 0.7, 1.0})
    for (double t : {-1.0, 0.3, 1.0}) {
      // Sized for the 8 and 20 entries written, not for the 5 and 13 that are checked.
      double p5[8], p13[20];
      elem_class[P5].shape_func(-1, s, t, p5);
      elem_class[P13].shape_func(-1, s, t, p13);
      EXPECT_NEAR(p5[4], 1.0, 1e-14);
      EXPECT_NEAR(p13[12], 1.0, 1e-14);
      for (int i = 0; i < 4; i++)
        EXPECT_NEAR(p5[i], 0.0, 1e-14);
      for (int i = 0; i < 12; i++)
        EXPECT_NEAR(p13[i], 0.0, 1e-14);
    }
  double r, s, t;
  ASSERT_EQ(elem_class[P13].nat_coord_at_node(8, &r, &s, &t), 1);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(s, -1.0);
  EXPECT_EQ(t, -1.0);
}

TEST(ElcShape, TransitionHatSlopeTakesTheLeftBranchAtZero)
{
  elc_Init();
  for (double s : {-1.0, -0.5, 0.0, 0.8}) {
    double dr[5], ds[5];
    // A surface class does not write the t derivative, so a null pointer is accepted for it. At s
    // = -0.5 the slope is 0.75 here and -0.75 just right of zero.
    elem_class[QT5].shape_func_deriv(0.0, s, 0.0, dr, ds, nullptr);
    EXPECT_DOUBLE_EQ(dr[4], (1.0 - s) / 2.0);
    elem_class[QT5].shape_func_deriv(1e-9, s, 0.0, dr, ds, nullptr);
    EXPECT_DOUBLE_EQ(dr[4], -(1.0 - s) / 2.0);
  }
}

// ---- Integration rules ----

// Exact integral of r^a s^b t^c over a natural domain.
double
fact(int n)
{
  return n <= 1 ? 1.0 : n * fact(n - 1);
}

double
exact_integral(Domain d, int a, int b, int c)
{
  // Integral of x^k from -1 to 1: odd powers cancel, and k = 2 gives 2/3.
  auto line = [](int k) { return k % 2 ? 0.0 : 2.0 / (k + 1); };
  switch (d) {
  case Square:
    return line(a) * line(b) * (c == 0 ? 1.0 : 0.0);
  case Cube:
    return line(a) * line(b) * line(c);
  case Triangle:
    // Factorial formula for the unit triangle: a = b = 0 gives its area 1/2, and a = 1, b = 0
    // gives 1/6.
    return c == 0 ? fact(a) * fact(b) / fact(a + b + 2) : 0.0;
  default:
    // Reached for no row of kRules, because lines, prisms and tetrahedra appear there with 0
    // points and are skipped before integration.
    return 0.0;
  }
}

struct RuleCase {
  Mesh_type code;
  int order;
  // Not a reliable point count: Q4 returns 1 for its 4 points, B8 returns 8 for 8, and W6 returns
  // 1 while writing nothing.
  int result;
  int points; // 0: nothing written
  Domain domain;
  int degree; // exact for this degree (per variable on squares and cubes, total on triangles)
  double weight_sum;
};

const RuleCase kRules[] = {
    {Q4, 4, 1, 4, Square, 3, 4.0}, {T3, 4, 1, 4, Triangle, 3, 0.5}, {B8, 8, 8, 8, Cube, 3, 8.0},
    {B8, 4, 8, 8, Cube, 3, 8.0},   {B8, 27, 27, 27, Cube, 5, 8.0},  {B20, 27, 27, 27, Cube, 5, 8.0},
    {B20, 0, 8, 8, Cube, 3, 8.0},  {P5, 27, 27, 27, Cube, 5, 8.0},  {P13, 8, 8, 8, Cube, 3, 8.0},
    {Q4, 8, 0, 0, Square, 0, 0},   {T3, 3, 0, 0, Triangle, 0, 0},   {L2, 4, 0, 0, Line01, 0, 0},
    {T6, 4, 0, 0, Triangle, 0, 0}, {Q8, 4, 0, 0, Square, 0, 0},     {QT5, 4, 0, 0, Square, 0, 0},
    {W15, 8, 0, 0, Prism, 0, 0},   {W6, 8, 1, 0, Prism, 0, 0},      {T4, 4, 1, 0, Tetra, 0, 0},
    {T10, 27, 1, 0, Tetra, 0, 0},
};

TEST(ElcGauss, RulesPointsWeightsAndExactness)
{
  elc_Init();
  for (const auto &rc : kRules) {
    SCOPED_TRACE(std::string(etype_table[rc.code].type) + " order " + std::to_string(rc.order));
    Arrays g;
    EXPECT_EQ(elem_class[rc.code].gauss_vals(rc.order, g.a[0], g.a[1], g.a[2], g.a[3]), rc.result);
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(written_prefix(g.a[k]), rc.points);
    if (!rc.points)
      continue;
    double wsum = 0;
    for (int k = 0; k < rc.points; k++)
      wsum += g.a[3][k];
    EXPECT_NEAR(wsum, rc.weight_sum, 1e-13);
    const bool solid = rc.domain == Cube;
    // Every monomial within the degree is integrated exactly, and one just past it is not.
    auto quad = [&](int a, int b, int c) {
      double sum = 0;
      // std::pow(0, 0) is 1, so the zero t coordinates of a surface rule leave the sum unchanged
      // when c = 0.
      for (int k = 0; k < rc.points; k++)
        sum += g.a[3][k] * std::pow(g.a[0][k], a) * std::pow(g.a[1][k], b) * std::pow(g.a[2][k], c);
      return sum;
    };
    for (int a = 0; a <= rc.degree + 1; a++)
      for (int b = 0; b <= rc.degree + 1; b++)
        for (int c = 0; c <= (solid ? rc.degree + 1 : 0); c++) {
          // r^2 s^2 has total degree 4, so it is outside the triangle rule of degree 3 but inside
          // the Q4 rule, where both exponents count separately.
          bool within = rc.domain == Triangle ? a + b <= rc.degree
                                              : a <= rc.degree && b <= rc.degree && c <= rc.degree;
          if (within) {
            EXPECT_NEAR(quad(a, b, c), exact_integral(rc.domain, a, b, c), 1e-13)
                << a << " " << b << " " << c;
          }
        }
    // Confirms that the listed degree is the true limit. For Q4, r^4 gives 4/9 by the rule against
    // 4/5 exactly.
    EXPECT_GT(std::fabs(quad(rc.degree + 1, 0, 0) - exact_integral(rc.domain, rc.degree + 1, 0, 0)),
              1e-6);
    if (!solid) {
      for (int k = 0; k < rc.points; k++)
        EXPECT_EQ(g.a[2][k], 0.0);
    }
  }
}

TEST(ElcGauss, PointOrderOfTheRules)
{
  elc_Init();
  // 1/sqrt(3) and sqrt(0.6) to 15 digits. The comparisons below are exact, so these literals must
  // match the rule tables to the last bit.
  const double a = 0.577350269189626, c = 0.774596669241483;
  double r[27], s[27], t[27], w[27];

  ASSERT_EQ(elem_class[Q4].gauss_vals(4, r, s, t, w), 1);
  const double q4[4][2] = {{-a, -a}, {-a, a}, {a, -a}, {a, a}};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(r[k], q4[k][0]);
    EXPECT_EQ(s[k], q4[k][1]);
  }

  ASSERT_EQ(elem_class[T3].gauss_vals(4, r, s, t, w), 1);
  // The centroid weight is negative, so the other three must add up to 0.78125 for the total to be
  // 0.5.
  EXPECT_EQ(w[0], -0.28125);
  EXPECT_EQ(r[1], 0.6);
  EXPECT_EQ(s[1], 0.2);
  EXPECT_EQ(s[2], 0.6);

  // Bricks: r outermost from + to -, then t from - to +, s innermost from - to +.
  ASSERT_EQ(elem_class[B8].gauss_vals(8, r, s, t, w), 8);
  const double b8[8][3] = {{a, -a, -a},  {a, a, -a},  {a, -a, a},  {a, a, a},
                           {-a, -a, -a}, {-a, a, -a}, {-a, -a, a}, {-a, a, a}};
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(r[k], b8[k][0]);
    EXPECT_EQ(s[k], b8[k][1]);
    EXPECT_EQ(t[k], b8[k][2]);
    EXPECT_EQ(w[k], 1.0);
  }
  // The index is 9 * ir + 3 * it + is, with ir counted from the positive end. Point 13 = 9 + 3 + 1
  // is therefore the centre, with weight (8/9)^3 = 0.7023.
  ASSERT_EQ(elem_class[B8].gauss_vals(27, r, s, t, w), 27);
  EXPECT_EQ(r[0], c);
  EXPECT_EQ(s[0], -c);
  EXPECT_EQ(t[0], -c);
  EXPECT_EQ(s[1], 0.0);
  EXPECT_EQ(t[1], -c);
  EXPECT_EQ(s[3], -c);
  EXPECT_EQ(t[3], 0.0);
  EXPECT_EQ(r[26], -c);
  EXPECT_EQ(s[26], c);
  EXPECT_EQ(t[26], c);
  EXPECT_EQ(w[0], 0.17146776406036);
  EXPECT_EQ(w[1], 0.27434842249657);
  EXPECT_EQ(w[4], 0.43895747599451);
  EXPECT_EQ(w[13], 0.70233196159122);
  EXPECT_EQ(r[13], 0.0);
}

// ---- Inside tests ----

struct InsideCase {
  Mesh_type code;
  double r, s, t;
  // 0 is outside and 1 is inside. 2 appears in the solid rows for points near the boundary,
  // including those slightly past it but within the margin.
  int expected;
};

TEST(ElcInside, MarginsAndBands)
{
  elc_Init();
  // Pairs of rows enclose a limit: 1.0009 is accepted and 1.0011 rejected, while on B8 0.94 gives
  // 1 and 0.96 gives 2. Sloping faces depend on the sum, so W6 at (0.6, 0.6) is outside although
  // both values are below 1.
  const InsideCase cases[] = {
      {L2, 0.5, 5, 5, 1},          {L2, -0.0009, 0, 0, 1},     {L2, 1.0011, 0, 0, 0},
      {L2, -0.0011, 0, 0, 0},      {T3, 0.5, 0.5009, 0, 1},    {T3, 0.5, 0.5011, 0, 0},
      {T3, -0.0011, 0.2, 0, 0},    {T6, 0.2, -0.0009, 0, 1},   {T6, 0.2, -0.0011, 0, 0},
      {Q4, 1.0009, 0, 0, 1},       {Q4, -1.0011, 0, 0, 0},     {Q4, 0, 1.0011, 0, 0},
      {Q8, 0.99, -1.0009, 7, 1},   {QT5, 0, -1.0011, 0, 0},    {B8, 0, 0, 0, 1},
      {B8, 0.96, 0, 0, 2},         {B8, 1.0009, 0, 0, 2},      {B8, 1.0011, 0, 0, 0},
      {B8, 0, -0.96, 0, 2},        {B8, 0, 0, -1.0011, 0},     {B8, 0.94, -0.94, 0.94, 1},
      {B20, 0.5, 0.5, 0.97, 2},    {P5, -0.999, 0, 0, 2},      {P13, 0.3, 0.2, 0.1, 1},
      {W6, 0.6, 0.6, 0, 0},        {W6, 0.47, 0.47, 0, 1},     {W6, 0.3, 0.3, 0.96, 2},
      {W15, 0.3, 0.3, 0, 1},       {W15, 0.02, 0.3, 0, 2},     {W15, 0.3, 0.3, 1.0011, 0},
      {W6, -0.0011, 0.3, 0, 0},    {W6, 0.3, 0.3, -0.96, 2},   {T4, 0.5, 0.5, 0.5, 0},
      {T4, 0.3, 0.3, 0.38, 2},     {T4, 0.2, 0.2, 0.2, 1},     {T10, 0.2, 0.2, -0.0009, 2},
      {T10, 0.2, 0.2, -0.0011, 0}, {T10, 0.96, 0.01, 0.01, 2},
  };
  for (const auto &ic : cases)
    EXPECT_EQ(elem_class[ic.code].nat_coord_inside(ic.r, ic.s, ic.t), ic.expected)
        << etype_table[ic.code].type << " (" << ic.r << ", " << ic.s << ", " << ic.t << ")";
}

} // namespace
