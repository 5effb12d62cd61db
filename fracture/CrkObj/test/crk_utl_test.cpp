/*
 * Checks the crack utilities from the conversion of openings into stress intensity factors to the
 * plot of the results. The early groups call their functions directly with closed-form answers;
 * the shape function group builds nodes from parametric positions and integrates over them with
 * the face rules. The finite-element group builds a small two-sided crack mesh, hangs it on the
 * shared pointer crk_test_mrp, sets the global analysis type and then asks for the opening at a
 * point. That pointer and the global settings outlive a single test, so the fixture resets both
 * around each one. An environment prepares the allocator and the element library before the first
 * test runs.
 */
#include "CrkObj/crk_utl.h"

#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_pending.h"
#include "Red/test/red_crack_fixture.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The result mesh that the finite-element queries read. A test hands its mesh over by setting this
// pointer and the fixture frees it, so a test that installs a second mesh must free the first
// itself.
extern elcHandle *crk_test_mrp;

namespace {

class ArenaEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    utl_free(utl_malloc(1));
    elc_Init();
  }
};

// Registration happens during static initialisation, ahead of the test run. GoogleTest takes
// ownership of the environment, so it is not deleted here.
testing::Environment *const arena_env = testing::AddGlobalTestEnvironment(new ArenaEnvironment);

constexpr double kTwoPi = 6.283185307179586;

GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint c;
  GeoCrossProd(&a, &b, &c);
  return c;
}

// A tolerance of 0 asks for equality; callers use it where the expected vector is a plain copy, a
// negation or an exact half sum.
void
expect_near(const GeoPoint &a, const GeoPoint &b, float tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// ---- Displacement correlation and energy release rate.

TEST(CrkUtlSif, PlaneStrainFactorsFollowTheNearFrontLaw)
{
  struct Case {
    float e, nu, r, delta;
  };
  // The rows include a negative opening, a zero and a negative Poisson's ratio, and distances on
  // both sides of 1.
  const Case cases[] = {{2.1e5f, 0.3f, 0.01f, 1.0e-4f},
                        {7.0e4f, 0.33f, 0.5f, -3.0e-3f},
                        {1.0f, 0.0f, 1.0f, 1.0f},
                        {3.0e7f, 0.45f, 2.0e-3f, 2.5e-6f},
                        {1.0e3f, -0.2f, 4.0f, 0.75f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "E " << c.e << " nu " << c.nu << " r " << c.r);
    const double root = std::sqrt(kTwoPi / c.r);
    const double k_open = root * c.e * c.delta / (8.0 * (1.0 - c.nu * c.nu));
    const double k_tear = root * c.e * c.delta / (8.0 * (1.0 + c.nu));
    for (int mode : {1, 2, 3}) {
      const double want = mode == 3 ? k_tear : k_open;
      const float k = Crk_DcCdSif(mode, &c.delta, &c.r, &c.e, &c.nu, 0);
      EXPECT_NEAR(k, want, 1e-5 * std::fabs(want)) << "mode " << mode;
      // The sign must survive: the second row closes by 3.0e-3 and has to give a negative factor,
      // not its magnitude.
      EXPECT_EQ(std::signbit(k), std::signbit(c.delta));
    }
    // The opening that the factor predicts gives the factor back.
    const float k1 = Crk_DcCdSif(1, &c.delta, &c.r, &c.e, &c.nu, 0);
    const double delta_back = 8.0 * (1.0 - c.nu * c.nu) * k1 * std::sqrt(c.r / kTwoPi) / c.e;
    EXPECT_NEAR(delta_back, c.delta, 1e-5 * std::fabs(c.delta));
  }
}

TEST(CrkUtlSif, PlaneStressUsesItsOwnLawAndDegenerateInputGivesZero)
{
  const float e = 2.0e5f, nu = 0.3f, r = 0.02f, delta = 1.0e-4f;
  const double root = std::sqrt(kTwoPi / r);
  for (int mode : {1, 2})
    EXPECT_NEAR(Crk_DcCdSif(mode, &delta, &r, &e, &nu, 1), root * e * delta / 8.0,
                1e-5 * root * e * delta / 8.0);
  EXPECT_NEAR(Crk_DcCdSif(3, &delta, &r, &e, &nu, 1), root * e * delta / (8.0 * (1.0 + nu)), 1e-3);
  const float one = 1.0f, zero = 0.0f;
  // With nu = 1 the term 1 - nu^2 vanishes, and on the next line r = 0 sits under the root. Both
  // would divide by zero, and the functions must answer exactly 0 instead of infinity.
  EXPECT_EQ(Crk_DcCdSif(1, &delta, &r, &e, &one, 0), 0.0f);
  EXPECT_EQ(Crk_DcCdSif(3, &delta, &zero, &e, &nu, 0), 0.0f);
}

TEST(CrkUtlSif, EnergyReleaseRateRoundTrips)
{
  for (int flag : {0, 1})
    for (float k : {0.5f, 12.0f, 300.0f}) {
      const float e = 7.0e4f, nu = 0.25f;
      const float g = Crk_SifToG(k, e, nu, flag);
      // Flag 1 is plane stress and leaves out 1 - nu^2, here 0.9375. For k = 300 that gives 90000
      // / 70000 = 1.2857 with flag 1 and 1.2054 with flag 0.
      EXPECT_NEAR(g, (flag == 1 ? 1.0f : 1.0f - nu * nu) * k * k / e, 1e-6f * k * k);
      EXPECT_NEAR(Crk_GToSif(g, e, nu, flag), k, 1e-5f * k);
    }
  // A zero modulus, and nu = 1 in the inverse, are again divisions by zero that must come back as
  // 0.
  EXPECT_EQ(Crk_SifToG(3.0f, 0.0f, 0.3f, 0), 0.0f);
  EXPECT_EQ(Crk_GToSif(3.0f, 1.0f, 1.0f, 0), 0.0f);
}

// ---- Frames.

TEST(CrkUtlFrame, BuiltFramesAreRightHandedAndRotationsRoundTrip)
{
  const GeoPoint dirs[] = {{1, 0, 0}, {0.3f, -2, 0.1f}, {-1, 1, 1}};
  const GeoPoint tangs[] = {{0, 0, 3}, {1, 0.2f, -0.5f}, {1, -1, 2}};
  const GeoPoint refs[] = {{0, 1, 0}, {0, 0, -1}};
  for (const GeoPoint &d : dirs)
    for (const GeoPoint &t : tangs)
      for (const GeoPoint &ref : refs) {
        // A tangent normal to the direction, as along a front.
        const float along = GeoDotProd(&t, &d) / GeoDotProd(&d, &d);
        // Takes the part along d out of t. For d = (1, 0, 0) and t = (1, 0.2, -0.5), along is 1
        // and the rest is (0, 0.2, -0.5).
        const GeoPoint tn{t.x - along * d.x, t.y - along * d.y, t.z - along * d.z};
        LocBasis b;
        ASSERT_EQ(Crk_LocBasis(&d, &ref, &tn, &b), 1);
        // The reference only picks the side of the normal. Zero has to pass: with direction x,
        // tangent z and reference -z, a normal to both lies along y, square to the reference.
        EXPECT_GE(GeoDotProd(&b.e2, &ref), 0.0f);
        expect_near(cross(b.e1, b.e2), b.e3, 1e-5f);
        // A zero origin reduces Crk_RotToGlobalBasis to a pure rotation, so that it must undo
        // Crk_RotToLocBasis.
        const GeoPoint v{0.7f, -1.3f, 2.9f}, origin{0, 0, 0};
        GeoPoint loc, back;
        Crk_RotToLocBasis(&b, &v, &loc);
        Crk_RotToGlobalBasis(&b, &origin, &loc, &back);
        expect_near(back, v, 1e-5f);
        // A local offset lands at the origin plus the offset along the axes.
        const GeoPoint o{5, 6, 7}, unit_e2{0, 1, 0};
        Crk_RotToGlobalBasis(&b, &o, &unit_e2, &back);
        expect_near(back, {o.x + b.e2.x, o.y + b.e2.y, o.z + b.e2.z}, 1e-5f);
      }
}

TEST(CrkUtlFrame, FlippedNormalBetweenTwoGoodOnesIsRepaired)
{
  // The pair (0, 1) points apart; a = 1 > b = -1, so the second takes the mean of its
  // neighbours.
  LocBasis t[3] = {};
  t[0].e2 = {0, 1, 0};
  t[1].e2 = {0, -1, 0};
  t[2].e2 = {0, 1, 0};
  ASSERT_EQ(Crk_ChkNullNormal(3, nullptr, t), 1);
  expect_near(t[1].e2, {0, 1, 0}, 0);
  expect_near(t[0].e2, {0, 1, 0}, 0);

  // A first normal that flips against the rest is negated.
  LocBasis u[4] = {};
  u[0].e2 = {0, 0, -1};
  // The tilt of 0.2 tells a negated first normal from a copy of its neighbour, which would be (0,
  // 0.2, 1).
  u[1].e2 = {0, 0.2f, 1};
  u[2].e2 = {0, 0, 1};
  u[3].e2 = {0, -0.1f, 1};
  ASSERT_EQ(Crk_ChkNullNormal(4, nullptr, u), 1);
  expect_near(u[0].e2, {0, 0, 1}, 0);
}

TEST(CrkUtlFrame, NullNormalsAndTangentsTakeTheirNeighbours)
{
  LocBasis t[3] = {};
  t[0].e2 = {0, 0, 1};
  t[2].e2 = {0, 0, 1};
  ASSERT_EQ(Crk_ChkNullNormal(3, nullptr, t), 1);
  expect_near(t[1].e2, {0, 0, 1}, 0);

  // The outermost non-null normals are averaged, not the nearest.
  LocBasis w[5] = {};
  w[0].e2 = {1, 0, 0};
  w[1].e2 = {0, 1, 0};
  w[3].e2 = {0, 1, 0};
  w[4].e2 = {0, 0, 1};
  ASSERT_EQ(Crk_ChkNullNormal(5, nullptr, w), 1);
  // The mean of w[0] and w[4]; the nearer pair would have given (0, 1, 0). The result is not
  // scaled back to unit length.
  expect_near(w[2].e2, {0.5f, 0, 0.5f}, 0);

  // With no good normal to borrow from, the repair must report failure.
  LocBasis none[3] = {};
  EXPECT_EQ(Crk_ChkNullNormal(3, nullptr, none), 0);

  // Entry 0 has a good tangent on one side only and takes it whole; entry 2 lies between two and
  // takes their mean.
  GeoPoint tang[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
  ASSERT_EQ(Crk_ChkNullTang(4, nullptr, tang), 1);
  expect_near(tang[0], {1, 0, 0}, 0);
  expect_near(tang[2], {0.5f, 0.5f, 0}, 0);
  GeoPoint nulls[2] = {};
  EXPECT_EQ(Crk_ChkNullTang(2, nullptr, nulls), 0);
}

// ---- Failed points.

TEST(CrkUtlRepair, FailedPointsAverageTheirGoodNeighbours)
{
  struct Case {
    std::vector<float> k;
    int pos;
    float want;
  };
  // The value 999.9 marks a failed point, whereas 0 is a good value and is averaged like others.
  // In the last row the point at 2 looks past the failed one at 1 and takes (10 + 30) / 2 = 20.
  const Case cases[] = {
      {{10, 999.9f, 20}, 1, 15}, {{10, 999.9f}, 1, 10}, {{999.9f, 999.9f, 20}, 0, 20},
      {{0, 999.9f, 0}, 1, 0},    {{7, 8, 9}, 1, 8},     {{10, 999.9f, 999.9f, 30}, 2, 20},
  };
  for (const Case &c : cases) {
    float avg = -1;
    // The first argument is the last index, not the number of points; Crk_OrientSurfVec below
    // takes it the same way, 2 for three entries.
    Crk_AverageK(static_cast<int>(c.k.size()) - 1, c.k.data(), c.pos, &avg);
    EXPECT_FLOAT_EQ(avg, c.want) << "pos " << c.pos;
  }

  LocBasis t[3] = {};
  t[0].e1 = {1, 0, 0};
  t[1].e1 = {-1, 0.1f, 0};
  t[2].e1 = {1, 0, 0};
  // Only point 2 is good, so the vector at point 1 is turned to agree with it: (-1, 0.1, 0)
  // against (1, 0, 0) has a negative dot product and is negated. Without a good point, as in the
  // second call, the vector stays as it was.
  const float k[3] = {999.9f, 999.9f, 5};
  Crk_OrientSurfVec(2, t, k, 1);
  expect_near(t[1].e1, {1, -0.1f, 0}, 0);
  const float none[3] = {999.9f, 999.9f, 999.9f};
  Crk_OrientSurfVec(2, t, none, 0);
  expect_near(t[0].e1, {1, 0, 0}, 0);
}

// ---- Shape functions, rules, areas and volumes.

const int kTypes[] = {T3, Q4, T6, Q8, T6F, Q8F};

int
nodes_of(int type)
{
  return type == T3 ? 3 : type == Q4 ? 4 : (type == T6 || type == T6F) ? 6 : 8;
}

// Parametric positions of the nodes in the crack-face orders.
std::vector<CrkElemPar>
node_pars(int type)
{
  // The order runs along t first, and in the quadratic types corners and mid-side nodes alternate.
  // Index 3 is therefore the middle of the slanted side in T6 and of the side t = 1 in Q8, which
  // the curved-face test relies on.
  switch (type) {
  case T3:
    return {{0, 0}, {0, 1}, {1, 0}};
  case Q4:
    return {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  case T6:
  case T6F:
    return {{0, 0}, {0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {1, 0}, {0.5f, 0}};
  default:
    return {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  }
}

TEST(CrkUtlShape, FunctionsInterpolateTheNodesAndDerivativesAreExact)
{
  for (int type : kTypes) {
    SCOPED_TRACE(type);
    const std::vector<CrkElemPar> nodes = node_pars(type);
    const int n = nodes_of(type);
    ASSERT_EQ(static_cast<int>(nodes.size()), n);
    float f[8], ds[8], dt[8];
    for (int i = 0; i < n; i++) {
      ASSERT_EQ(Crk_ElemShape(type, &nodes[i], f, ds, dt), 1);
      for (int j = 0; j < n; j++)
        EXPECT_NEAR(f[j], i == j ? 1.0f : 0.0f, 1e-6f) << "node " << i << " function " << j;
    }
    // The point lies inside both parametric domains: 0.21 + 0.17 is below 1, as the triangle
    // needs.
    const CrkElemPar p{0.21f, 0.17f};
    // Central differences in single precision: a rounding error near 1e-7 in a function grows to
    // about 5e-5 when divided by 2h = 0.002, well below the tolerance of 2e-3.
    const float h = 1e-3f;
    float fp[8], fm[8], tmp1[8], tmp2[8];
    ASSERT_EQ(Crk_ElemShape(type, &p, f, ds, dt), 1);
    float sum = 0;
    for (int j = 0; j < n; j++)
      sum += f[j];
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    const CrkElemPar ps{p.s + h, p.t}, ms{p.s - h, p.t}, pt{p.s, p.t + h}, mt{p.s, p.t - h};
    Crk_ElemShape(type, &ps, fp, tmp1, tmp2);
    Crk_ElemShape(type, &ms, fm, tmp1, tmp2);
    for (int j = 0; j < n; j++)
      EXPECT_NEAR(ds[j], (fp[j] - fm[j]) / (2 * h), 2e-3f);
    Crk_ElemShape(type, &pt, fp, tmp1, tmp2);
    Crk_ElemShape(type, &mt, fm, tmp1, tmp2);
    for (int j = 0; j < n; j++)
      EXPECT_NEAR(dt[j], (fp[j] - fm[j]) / (2 * h), 2e-3f);
  }
  const CrkElemPar p{0, 0};
  float f[8], ds[8], dt[8];
  EXPECT_EQ(Crk_ElemShape(L2, &p, f, ds, dt), 0);
  // Room for nine points: a pair of coordinates and one weight for each.
  double c[18], w[9];
  EXPECT_EQ(Crk_GaussData(B8, c, w), 0);
}

// Integral of the field over the element with nodes x, by the face rules.
double
integrate(int type, const std::vector<GeoPoint> &x, const std::vector<float> &field)
{
  double c[18], w[9];
  const int ng = Crk_GaussData(type, c, w);
  double sum = 0;
  for (int g = 0; g < ng; g++) {
    const CrkElemPar p{static_cast<float>(c[2 * g]), static_cast<float>(c[2 * g + 1])};
    float f[8], ds[8], dt[8];
    EXPECT_EQ(Crk_ElemShape(type, &p, f, ds, dt), 1);
    double value = 1;
    // An empty field stands for the constant 1, so the integral is then the area.
    if (!field.empty()) {
      value = 0;
      for (size_t j = 0; j < x.size(); j++)
        value += f[j] * field[j];
    }
    sum += w[g] * Crk_SurfJacobian(static_cast<int>(x.size()), x.data(), ds, dt) * value;
  }
  // Seven points mark the triangle's rule. Its weights add up to 1 while the parametric triangle
  // has area 1/2, hence the halving.
  return ng == 7 ? sum / 2 : sum;
}

// Nodes placed at the parametric positions, mapped by map.
template <class Map>
std::vector<GeoPoint>
place(int type, Map map)
{
  std::vector<GeoPoint> x;
  for (const CrkElemPar &p : node_pars(type))
    x.push_back(map(p.s, p.t));
  return x;
}

TEST(CrkUtlShape, FlatAndCurvedFacesHaveTheirAnalyticAreas)
{
  const auto unit_q = [](float s, float t) { return GeoPoint{(s + 1) / 2, (t + 1) / 2, 0}; };
  const auto unit_t = [](float s, float t) { return GeoPoint{s, t, 0}; };
  EXPECT_NEAR(integrate(Q4, place(Q4, unit_q), {}), 1.0, 1e-6);
  EXPECT_NEAR(integrate(T3, place(T3, unit_t), {}), 0.5, 1e-6);
  // A tilted, stretched unit square: area 2 * sqrt(2).
  const auto tilted = [](float s, float t) { return GeoPoint{s + 1, (t + 1) / 2, (t + 1) / 2}; };
  for (int type : {Q4, Q8, Q8F})
    EXPECT_NEAR(integrate(type, place(type, tilted), {}), 2 * std::sqrt(2.0), 1e-5);
  for (float a : {0.1f, 0.25f, -0.2f}) {
    // The mid-side node of the long side pushed out by a along the normal: a parabolic arc
    // adds two thirds of chord times bulge.
    std::vector<GeoPoint> t6 = place(T6, unit_t);
    // Moving the node by a in both x and y is a bulge of a sqrt(2) on a chord of sqrt(2), which
    // adds 2/3 * 2a = 4a/3. For a = 0.1 the area is 0.6333; a negative a takes area away.
    t6[3] = {0.5f + a, 0.5f + a, 0};
    EXPECT_NEAR(integrate(T6, t6, {}), 0.5 + 4.0 * a / 3.0, 1e-5);
    std::vector<GeoPoint> q8 = place(Q8, unit_q);
    // Here the chord is 1, so the gain is 2a/3: 1.1667 for a = 0.25.
    q8[3] = {0.5f, 1 + a, 0};
    EXPECT_NEAR(integrate(Q8, q8, {}), 1.0 + 2.0 * a / 3.0, 1e-5);
  }
}

TEST(CrkUtlShape, LinearOpeningGivesTheExactVolume)
{
  // Opening 0.02 + 0.01 x + 0.03 y over the unit square: 0.02 + 0.005 + 0.015.
  const auto unit_q = [](float s, float t) { return GeoPoint{(s + 1) / 2, (t + 1) / 2, 0}; };
  for (int type : {Q4, Q8}) {
    const std::vector<GeoPoint> x = place(type, unit_q);
    std::vector<float> cod;
    for (const GeoPoint &p : x)
      cod.push_back(0.02f + 0.01f * p.x + 0.03f * p.y);
    EXPECT_NEAR(integrate(type, x, cod), 0.04, 1e-7);
  }
  // Over the unit triangle: 0.02 / 2 + 0.01 / 6 + 0.03 / 6.
  const auto unit_t = [](float s, float t) { return GeoPoint{s, t, 0}; };
  for (int type : {T3, T6}) {
    const std::vector<GeoPoint> x = place(type, unit_t);
    std::vector<float> cod;
    for (const GeoPoint &p : x)
      cod.push_back(0.02f + 0.01f * p.x + 0.03f * p.y);
    EXPECT_NEAR(integrate(type, x, cod), 0.01 + 0.04 / 6.0, 1e-7);
  }
}

// ---- Plot.

TEST(CrkUtlPlot, TitlesNameTheFrontAndSmoothingLeavesTheValues)
{
  // Cleared so that the plot count below starts from zero.
  host_dialog = {};
  const float k[6] = {1, 5, 2, 6, 3, 7}, d[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
  // There is no mode 4: the call must fail before it reaches the plot dialog.
  EXPECT_EQ(Crk_PlotKs(0, 4, 6, k, d, "ThreeDCrack_0", 1, 0), 0);
  EXPECT_EQ(host_dialog.plots, 0);
  // The first argument turns smoothing on, the second is the mode, and the last two give the
  // front's number and choose geometry points (0) or mesh nodes (1) for the title.
  ASSERT_EQ(Crk_PlotKs(1, 2, 6, k, d, "ThreeDCrack_0", 1, 0), 1);
  EXPECT_STREQ(host_dialog.plot_title, "ThreeDCrack_0  (Crack Front #1) 6 geometry points ");
  EXPECT_STREQ(host_dialog.plot_subtitle, " Mode II - Smoothed Stress Intensity Factors");
  EXPECT_EQ(host_dialog.plot_points, 6);
  // Smoothing would pull this zigzag peak down, so an unchanged 5 shows that the caller's array
  // was not overwritten.
  EXPECT_EQ(k[1], 5.0f);
  ASSERT_EQ(Crk_PlotKs(0, 3, 6, k, d, "c", 2, 1), 1);
  EXPECT_STREQ(host_dialog.plot_title, "c  (Crack Front #2) mesh nodes ");
  EXPECT_STREQ(host_dialog.plot_subtitle, " Mode III Stress Intensity Factors");
}

// ---- The opening at a point from finite-element results.

// Two coincident Q4 crack faces over the unit square at z = 0, the main side (flag 3) and the
// other side (flag 4), each with nodes of its own; node displacements from the two fields.
elcHandle *
crack_mesh(const std::function<GeoPoint(GeoPoint)> &main_d,
           const std::function<GeoPoint(GeoPoint)> &other_d)
{
  // The mesh comes from utl_calloc piece by piece because mrpFreeRep releases it later; the zeroed
  // memory also leaves the fourth response value of each node at 0.
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = 8;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(8, sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(8, sizeof(elcNodeResp)));
  m->num_fvs_per_node = 4;
  m->node_resp_code = static_cast<int *>(utl_calloc(4, sizeof(int)));
  for (int c = 0; c < 4; c++)
    m->node_resp_code[c] = c + 1;
  const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 8; i++) {
    // Nodes 0 to 3 and 4 to 7 share positions through i % 4 but are separate nodes, so that each
    // side can move on its own.
    const GeoPoint p{xy[i % 4][0], xy[i % 4][1], 0};
    m->node_info[i] = {i + 1, {p.x, p.y, p.z}};
    const GeoPoint d = i < 4 ? main_d(p) : other_d(p);
    m->node_resp[i].node_num = i + 1;
    m->node_resp[i].real_resp = 1;
    m->node_resp[i].resp_value = static_cast<float *>(utl_calloc(4, sizeof(float)));
    m->node_resp[i].resp_value[0] = d.x;
    m->node_resp[i].resp_value[1] = d.y;
    m->node_resp[i].resp_value[2] = d.z;
  }
  m->num_elems = 2;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(2, sizeof(elcElemInfo)));
  // Element and node numbers count from 1, so the elements hold nodes 1 to 4 and 5 to 8. The crack
  // element list below holds positions counted from 0.
  for (int e = 0; e < 2; e++) {
    m->elem_info[e] = {e + 1, Q4, 1, 4, static_cast<int *>(utl_calloc(4, sizeof(int))), {}, {}};
    for (int k = 0; k < 4; k++)
      m->elem_info[e].connectivity[k] = 4 * e + k + 1;
  }
  m->num_crk_elems = 2;
  m->crk_elems = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->crk_elem_flags = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->crk_elems[0] = 0;
  m->crk_elems[1] = 1;
  m->crk_elem_flags[0] = 3;
  m->crk_elem_flags[1] = 4;
  m->tol = 0.01f;
  // Hashing comes last, once nodes, elements and crack flags are in place. It takes the address of
  // the handle, so m is returned as it stands after the call.
  EXPECT_EQ(gas_HashMRP(&m), gasTrue);
  return m;
}

class CrkUtlFem : public testing::Test {
protected:
  void SetUp() override
  {
    gbl_vldrreset();
    // Type 1 selects the finite-element results; the setter receives the address of the value cast
    // to an integer.
    int fem = 1;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fem), 0);
  }
  void TearDown() override
  {
    if (crk_test_mrp)
      mrpFreeRep(crk_test_mrp);
    // Cleared after the release so that the next test neither queries nor frees this mesh again.
    crk_test_mrp = nullptr;
    gbl_vldrreset();
  }
};

// e1 along x, e2 the face normal z, e3 = e1 x e2 = -y.
const LocBasis kFrame{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};

GeoPoint
main_field(GeoPoint p)
{
  // The main side moves too, so a query that read one side instead of the difference would miss
  // the expected opening.
  return {0.01f + 0.002f * p.x, -0.003f * p.y, -0.004f - 0.001f * p.x};
}

// The other side moves by the main side's field plus an opening, sliding and tearing that
// vary linearly over the face.
GeoPoint
jump(GeoPoint p)
{
  return {0.001f * (1 + p.y), 0.005f + 0.002f * p.x - 0.001f * p.y, -0.0005f * p.x};
}

GeoPoint
other_field(GeoPoint p)
{
  const GeoPoint a = main_field(p), j = jump(p);
  return {a.x + j.x, a.y + j.y, a.z + j.z};
}

TEST_F(CrkUtlFem, OpeningSlidingAndTearingAreExactForALinearField)
{
  crk_test_mrp = crack_mesh(main_field, other_field);
  for (GeoPoint p : {GeoPoint{0.3f, 0.6f, 0}, GeoPoint{0.9f, 0.1f, 0}, GeoPoint{0.5f, 0.5f, 0}}) {
    LocPoint cd{9, 9, 9};
    GeoPoint q = p;
    ASSERT_EQ(Crk_GetPointCds(nullptr, &q, &kFrame, &cd), 1);
    const GeoPoint j = jump(p);
    // At (0.3, 0.6) the jump is (0.0016, 0.005, -0.00015). In the frame u is its x part, v its z
    // part along e2, and w its y part negated because e3 is -y, which gives 0.0016, -0.00015 and
    // -0.005.
    EXPECT_NEAR(cd.u, j.x, 1e-6f);
    EXPECT_NEAR(cd.v, j.z, 1e-6f);
    EXPECT_NEAR(cd.w, -j.y, 1e-6f);
    expect_near(q, p, 0);
  }
}

TEST_F(CrkUtlFem, AFailedQueryGivesNoOpening)
{
  crk_test_mrp = crack_mesh(main_field, other_field);
  // Off the mesh the query finds no element: the point must come back failed, not as an
  // opening against an undefined displacement.
  GeoPoint far{5, 5, 5};
  LocPoint cd{9, 9, 9};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Crk_GetPointCds_Fem(nullptr, &far, &kFrame, &cd), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Crk_GetPointCds: error getting MRP value on crack Main side\n");
  // The failed call must overwrite the starting 9s, so that a caller who ignores the return value
  // reads no opening.
  EXPECT_EQ(cd.u, 0.0f);
  EXPECT_EQ(cd.v, 0.0f);
  EXPECT_EQ(cd.w, 0.0f);
}

TEST_F(CrkUtlFem, OtherAnalysisTypesAndMissingResultsAreRefused)
{
  GeoPoint q{0.4f, 0.4f, 0};
  LocPoint cd{9, 9, 9};
  // A type that is neither boundary-element nor finite-element, so the dispatching call has no
  // road to choose.
  int none = -1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Crk_GetPointCds(nullptr, &q, &kFrame, &cd), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "crk_utl: analysis type not BEM or FEM\n");
  EXPECT_EQ(cd.v, 0.0f);
  // No result mesh and no analysis mesh: neither road has an answer.
  EXPECT_EQ(Crk_GetPointCds_Fem(nullptr, &q, &kFrame, &cd), 0);
  EXPECT_EQ(Crk_GetPointCds_Ait(nullptr, &q, &kFrame, &cd), 0);
}

TEST_F(CrkUtlFem, SymmetryPlaneFaceKeepsTheSignOfItsOpening)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, [](const char *) {});
  Face *sym = pair.main_f;
  // Category fSurf with side byte 0: the symmetric side.
  sas_face(SET_FRAC_CODE, reinterpret_cast<Sas_arg>(sym->a_ptr), 0x0001, 0, 0);
  for (float dz : {-0.002f, 0.003f}) {
    SCOPED_TRACE(dz);
    // Both sides get the same field, so their difference is zero and the opening can only come
    // from mirroring the one face: -2 dz, which is 0.004 for dz = -0.002 and -0.006 for 0.003. The
    // in-plane parts 0.1 and 0.2 must leave no sliding or tearing.
    const auto field = [dz](GeoPoint) { return GeoPoint{0.1f, 0.2f, dz}; };
    if (crk_test_mrp)
      mrpFreeRep(crk_test_mrp);
    crk_test_mrp = crack_mesh(field, field);
    GeoPoint q{0.5f, 0.5f, 0};
    LocPoint cd{9, 9, 9};
    ASSERT_EQ(Crk_GetPointCds_Fem(sym, &q, &kFrame, &cd), 1);
    // e2 points out of the solid: a face moving against it moves into the solid and opens.
    EXPECT_NEAR(cd.v, -2 * dz, 1e-7f);
    EXPECT_EQ(cd.u, 0.0f);
    EXPECT_EQ(cd.w, 0.0f);
  }
}

} // namespace
