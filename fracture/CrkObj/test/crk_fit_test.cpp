#include "CrkObj/crk_fit.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Diagnostics echoed while f runs (no echo file: they go to standard output). The allocator
// announces its first arena on standard output, so it is woken up before the capture.
template <class F>
std::string
echo_of(F f)
{
  utl_free(utl_calloc(1, 1));
  echo_file = nullptr;
  print_echo = 1;
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

double
dist(const GeoPoint &a, const GeoPoint &b)
{
  return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                   double(a.z - b.z) * (a.z - b.z));
}

// Segments over consecutive runs of pts; run k holds counts[k] points and shares its first
// point with the end of run k - 1. The float arrays live in the caller's storage.
struct Segments {
  std::vector<std::vector<float>> xyz;
  std::vector<HermSegment> segs;
};

Segments
make_segments(const std::vector<GeoPoint> &pts, const std::vector<int> &counts)
{
  Segments s;
  s.xyz.resize(3 * counts.size());
  int start = 0;
  for (size_t k = 0; k < counts.size(); k++) {
    float len = 0.0f;
    for (int j = 0; j < counts[k]; j++) {
      const GeoPoint &p = pts[size_t(start + j)];
      s.xyz[3 * k].push_back(p.x);
      s.xyz[3 * k + 1].push_back(p.y);
      s.xyz[3 * k + 2].push_back(p.z);
      if (j > 0)
        len += float(dist(p, pts[size_t(start + j - 1)]));
    }
    start += counts[k] - 1;
    s.segs.push_back({counts[k], nullptr, nullptr, nullptr, len});
  }
  for (size_t k = 0; k < counts.size(); k++) {
    s.segs[k].x = s.xyz[3 * k].data();
    s.segs[k].y = s.xyz[3 * k + 1].data();
    s.segs[k].z = s.xyz[3 * k + 2].data();
  }
  return s;
}

void
free_herm(HermPoly &hp)
{
  utl_free(hp.x_coef);
  utl_free(hp.y_coef);
  utl_free(hp.z_coef);
  utl_free(hp.len);
}

// Fits the points (runs of counts) and evaluates the fit at them; the largest deviation.
double
herm_fit_error(const std::vector<GeoPoint> &pts, const std::vector<int> &counts, int closed)
{
  Segments s = make_segments(pts, counts);
  HermPoly hp{};
  EXPECT_EQ(DetermineHermPolyCoefs(int(counts.size()), s.segs.data(), &hp, closed), 1);
  std::vector<GeoPoint> out(pts.size());
  EvaluateHermPoly(int(counts.size()), s.segs.data(), &hp, out.data());
  free_herm(hp);
  double err = 0.0;
  for (size_t i = 0; i < pts.size(); i++)
    err = std::fmax(err, dist(pts[i], out[i]));
  return err;
}

// Coefficients of an exact polynomial space curve of order p (p <= 5).
GeoPoint
exact_coef(int i)
{
  const GeoPoint c[6] = {{1.0f, -2.0f, 0.5f},  {3.0f, 1.0f, -1.0f}, {-2.0f, 0.5f, 2.0f},
                         {1.5f, -1.0f, 0.25f}, {-0.5f, 2.0f, 1.0f}, {0.75f, -0.5f, -1.5f}};
  return c[i];
}

TEST(CrkFit, PolynomialFitsRecoverExactPolynomialsAndInterpolateAtFullOrder)
{
  for (int order = 0; order <= 5; order++) {
    std::vector<GeoPoint> coefs(size_t(order) + 1);
    for (int i = 0; i <= order; i++)
      coefs[size_t(i)] = exact_coef(i);
    // Least squares through more points than needed gives the curve back; with n = order + 1
    // it interpolates. A line through points of a line (order 1) is among the cases.
    for (int n : {order + 1, order + 4, 3 * order + 7}) {
      std::vector<GeoPoint> pts(static_cast<size_t>(n)), fit(size_t(order) + 1),
          back(static_cast<size_t>(n));
      EvaluatePolyAll(n, order, coefs.data(), pts.data());
      ASSERT_EQ(FitPolyToCoords(order, n, pts.data(), fit.data()), 1) << order << " " << n;
      EvaluatePolyAll(n, order, fit.data(), back.data());
      for (int k = 0; k < n; k++) {
        const double scale = std::fmax(1.0, dist(pts[size_t(k)], {0, 0, 0}));
        EXPECT_LT(dist(pts[size_t(k)], back[size_t(k)]) / scale, 1e-6)
            << "order " << order << " n " << n << " k " << k;
      }
      for (int i = 0; order <= 2 && i <= order; i++)
        EXPECT_NEAR(fit[size_t(i)].y, coefs[size_t(i)].y, 1e-4) << order << " " << n;
    }
  }
  // Points that lie on no polynomial are interpolated at full order too.
  for (int n = 2; n <= 6; n++) {
    std::vector<GeoPoint> pts(static_cast<size_t>(n)), fit(static_cast<size_t>(n)),
        back(static_cast<size_t>(n));
    for (int k = 0; k < n; k++)
      pts[size_t(k)] = {std::cos(0.7f * k), std::sin(0.7f * k), std::exp(-0.3f * k)};
    ASSERT_EQ(FitPolyToCoords(n - 1, n, pts.data(), fit.data()), 1);
    EvaluatePolyAll(n, n - 1, fit.data(), back.data());
    for (int k = 0; k < n; k++)
      EXPECT_LT(dist(pts[size_t(k)], back[size_t(k)]), 1e-6) << n << " " << k;
  }
}

TEST(CrkFit, PolynomialEvaluationUsesTheUniformParameter)
{
  const GeoPoint coefs[3] = {{0, 1, 2}, {1, 0, 0}, {0, 0, 1}}; // (u, 1, 2 + u^2)
  GeoPoint out[5];
  EvaluatePolyAll(5, 2, coefs, out);
  for (int k = 0; k < 5; k++) {
    const float u = k / 4.0f;
    EXPECT_FLOAT_EQ(out[k].x, u);
    EXPECT_FLOAT_EQ(out[k].y, 1.0f);
    EXPECT_FLOAT_EQ(out[k].z, 2.0f + u * u);
  }
  GeoPoint one;
  EvaluatePolyAll(1, 2, coefs, &one); // a single point sits at u = 0
  EXPECT_FLOAT_EQ(one.z, 2.0f);
  const float u = 1.5f;
  EvaluatePoly(2, coefs, &u, &one);
  EXPECT_FLOAT_EQ(one.z, 4.25f);
}

TEST(CrkFit, PolynomialOfTooHighAnOrderIsRefused)
{
  const unsigned base = get_alloc_cnt();
  const GeoPoint pts[3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
  GeoPoint coefs[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  int r = -1;
  const std::string out = echo_of([&] { r = FitPolyToCoords(3, 3, pts, coefs); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "Polynomial order must be <= num_coords-1 \n");
  EXPECT_EQ(coefs[0].x, 9.0f);
  EXPECT_EQ(FitPolyToCoords(-1, 3, pts, coefs), 0);
  EXPECT_EQ(get_alloc_cnt(), base);
}

TEST(CrkFit, HermiteFitReproducesLinesExactlyAndConvergesOnACurve)
{
  // Consecutive intervals share one tangent coefficient per unit of their local parameter, so
  // a curve is reproduced where its intervals are equally long. A straight line spaced
  // unevenly inside intervals of equal length is linear in chord length: reproduced exactly.
  std::vector<GeoPoint> line;
  for (int k = 0; k < 13; k++) {
    const float t = 0.1f * k + 0.02f * (k % 4);
    line.push_back({1.0f + 2.0f * t, -1.0f + t, 0.5f - 2.0f * t});
  }
  EXPECT_LT(herm_fit_error(line, {13}, 0), 1e-5);
  EXPECT_LT(herm_fit_error(line, {5, 5, 5}, 0), 1e-5);

  // A helix sampled at equal steps: the error falls like h^4 as the intervals halve.
  auto helix = [](int n) {
    std::vector<GeoPoint> p;
    for (int k = 0; k < n; k++) {
      const float t = 3.0f * float(k) / float(n - 1);
      p.push_back({std::cos(t), std::sin(t), 0.4f * t});
    }
    return p;
  };
  const double coarse = herm_fit_error(helix(33), std::vector<int>(4, 9), 0);
  const double fine = herm_fit_error(helix(33), std::vector<int>(8, 5), 0);
  EXPECT_LT(coarse, 1e-3);
  EXPECT_LT(fine, coarse / 8.0);
}

TEST(CrkFit, HermiteEvaluationWritesSharedEndsOnce)
{
  std::vector<GeoPoint> pts;
  for (int k = 0; k < 11; k++)
    pts.push_back({float(k), 0.1f * k * k, 0.0f});
  Segments s = make_segments(pts, {5, 4, 4}); // 5 + 3 + 3 = 11 points
  HermPoly hp{};
  ASSERT_EQ(DetermineHermPolyCoefs(3, s.segs.data(), &hp, 0), 1);
  std::vector<GeoPoint> out(12, GeoPoint{-99.0f, -99.0f, -99.0f});
  EvaluateHermPoly(3, s.segs.data(), &hp, out.data());
  EXPECT_EQ(out[11].x, -99.0f); // exactly 11 written
  EXPECT_LT(dist(out[10], pts[10]), 0.2);
  // The interval's ends are its nodes; a parameter along interval 1 lands between them.
  for (int i = 0; i < 3; i++) {
    GeoPoint a, b;
    const float zero = 0.0f;
    ASSERT_EQ(EvaluateHermPolyAtPar(i, &hp, &zero, &a), 1);
    ASSERT_EQ(EvaluateHermPolyAtPar(i, &hp, &hp.len[i], &b), 1);
    EXPECT_FLOAT_EQ(a.x, float(hp.x_coef[2 * i]));
    EXPECT_FLOAT_EQ(b.y, float(hp.y_coef[2 * i + 2]));
  }
  GeoPoint p{5, 5, 5};
  const float c = 1.0f;
  EXPECT_EQ(EvaluateHermPolyAtPar(3, &hp, &c, &p), 0);
  EXPECT_EQ(EvaluateHermPolyAtPar(-1, &hp, &c, &p), 0);
  EXPECT_EQ(p.x, 5.0f);
  free_herm(hp);
}

TEST(CrkFit, ClosedHermiteFitClosesInPositionAndTangent)
{
  // A closed front on an ellipse, first point repeated at the end, in four runs.
  std::vector<GeoPoint> pts;
  for (int k = 0; k <= 16; k++) {
    const float a = 6.2831853f * k / 16.0f;
    pts.push_back({2.0f * std::cos(a), std::sin(a), 0.3f * std::sin(2 * a)});
  }
  pts.back() = pts.front();
  Segments s = make_segments(pts, {5, 5, 5, 5});
  HermPoly hp{};
  ASSERT_EQ(DetermineHermPolyCoefs(4, s.segs.data(), &hp, 1), 1);
  std::vector<GeoPoint> out(pts.size());
  EvaluateHermPoly(4, s.segs.data(), &hp, out.data());
  EXPECT_LT(dist(out.front(), out.back()), 1e-5);
  for (const double *c : {hp.x_coef, hp.y_coef, hp.z_coef}) {
    EXPECT_NEAR(c[8], c[0], 1e-9);
    EXPECT_NEAR(c[9], c[1], 1e-9);
  }
  for (size_t i = 0; i < pts.size(); i++)
    EXPECT_LT(dist(pts[i], out[i]), 0.05) << i;
  free_herm(hp);
}

TEST(CrkFit, HermiteSegmentWithAllPointsAtItsStartIsSingular)
{
  const unsigned base = get_alloc_cnt();
  const std::vector<GeoPoint> pts(4, GeoPoint{1.0f, 2.0f, 3.0f});
  Segments s = make_segments(pts, {4});
  ASSERT_EQ(s.segs[0].len, 0.0f);
  HermPoly hp{};
  int r = -1;
  const std::string out = echo_of([&] { r = DetermineHermPolyCoefs(1, s.segs.data(), &hp, 0); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "HermPoly : singular matrix\n");
  free_herm(hp); // the caller frees the arrays of a failed fit too
  EXPECT_EQ(get_alloc_cnt(), base);

  HermPoly none{};
  EXPECT_EQ(DetermineHermPolyCoefs(0, s.segs.data(), &none, 0), 0);
  EXPECT_EQ(none.x_coef, nullptr);
}

TEST(CrkFit, FitSumsCountEveryPointOrOnlyTheEnds)
{
  const GeoPoint actual[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  GeoPoint fitted[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  float crv = -1, end = -1;
  EvaluateCrvFit(4, actual, fitted, &crv);
  EvaluateEndFit(4, actual, fitted, &end);
  EXPECT_EQ(crv, 0.0f);
  EXPECT_EQ(end, 0.0f);
  fitted[1].y = 3.0f; // interior: seen by the curve sum only
  fitted[3].z = 2.0f; // end
  fitted[0].x = 1.0f; // start
  EvaluateCrvFit(4, actual, fitted, &crv);
  EvaluateEndFit(4, actual, fitted, &end);
  EXPECT_FLOAT_EQ(crv, 9.0f + 4.0f + 1.0f);
  EXPECT_FLOAT_EQ(end, 4.0f + 1.0f);
}

TEST(CrkFit, RunningSmootherKeepsLinesAndDampsAZigZag)
{
  {
    const float csi[5] = {0.0f, 0.1f, 0.35f, 0.6f, 1.0f};
    float eta[5];
    for (int i = 0; i < 5; i++)
      eta[i] = 2.0f - 3.0f * csi[i];
    Linear3PtRunAvg(5, csi, eta);
    for (int i = 0; i < 5; i++)
      EXPECT_NEAR(eta[i], 2.0f - 3.0f * csi[i], 1e-6) << i;
  }
  {
    // eta = (-1)^i on csi = i: every interior value becomes the mean of its three neighbours,
    // -(-1)^i / 3, and the ends follow the flat line through the new values beside them: 1/9.
    float csi[7], eta[7];
    for (int i = 0; i < 7; i++) {
      csi[i] = float(i);
      eta[i] = (i % 2) ? -1.0f : 1.0f;
    }
    Linear3PtRunAvg(7, csi, eta);
    EXPECT_NEAR(eta[0], 1.0 / 9.0, 1e-6);
    EXPECT_NEAR(eta[6], 1.0 / 9.0, 1e-6);
    for (int i = 1; i < 6; i++)
      EXPECT_NEAR(eta[i], (i % 2) ? 1.0 / 3.0 : -1.0 / 3.0, 1e-6) << i;
  }
  {
    const float csi[4] = {0, 1, 2, 3};
    float eta[4] = {1, -1, 1, -1};
    const std::string out = echo_of([&] { EXPECT_EQ(Linear3PtRunAvg(4, csi, eta), 1); });
    EXPECT_EQ(out, "Not enough points available for smoothing ! \n");
    EXPECT_EQ(eta[1], -1.0f);
  }
  {
    // Coincident abscissae take the mean instead of a line that does not exist.
    const float csi[5] = {0, 0, 0, 1, 2};
    float eta[5] = {1, 2, 3, 4, 5};
    Linear3PtRunAvg(5, csi, eta);
    for (float v : eta)
      EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(eta[1], 2.0f);
  }
}

TEST(CrkFit, LinearFitAndCoefficientOfDetermination)
{
  const float x[4] = {0, 1, 2, 4}, y[4] = {1, 3, 5, 9};
  float a = 0, b = 0;
  ASSERT_EQ(LinearFit(x, y, 4, &a, &b), 1);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 2.0f);
  a = b = 7;
  const std::string out = echo_of([&] { EXPECT_EQ(LinearFit(x, y, 1, &a, &b), 0); });
  EXPECT_EQ(out, "Not enough points for linear fit ! \n");
  const float same[3] = {2, 2, 2};
  EXPECT_EQ(LinearFit(same, y, 3, &a, &b), 0);
  EXPECT_EQ(a, 7.0f);

  const float actual[3] = {1, 2, 3}, half[3] = {1, 2, 2}, mean[3] = {2, 2, 2};
  EXPECT_FLOAT_EQ(R_Squared(3, actual, actual), 1.0f);
  EXPECT_FLOAT_EQ(R_Squared(3, actual, half), 0.5f);
  EXPECT_FLOAT_EQ(R_Squared(3, actual, mean), 0.0f);
}

} // namespace
