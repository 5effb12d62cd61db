/*
 * Implements the fixtures that the spline tests share. The builders compute control points for
 * which the spline equals a chosen polynomial, fill the vectors and then bind the record to them.
 * The eval shorthands take parameters by value and turn the evaluators' result code into a bool.
 * Message registration runs once before the tests, and EchoCapture redirects the global echo
 * stream so that reports can be read back as text.
 */
#include "spl_test_util.h"

#include "Err/err_vldr.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The SPL messages are registered once per test process, as the program does at start-up.
class SplEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    err_vldr();
  }
};

// The initializer runs before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership; it must not be deleted here.
testing::Environment *const spl_env = testing::AddGlobalTestEnvironment(new SplEnvironment);

float (*as_triples(GeoPoint *p))[3]
{
  return reinterpret_cast<float(*)[3]>(p);
}

} // namespace

namespace spltest {

void
Curve::bind()
{
  // Call after the last change of size, as growth can move the storage. Moving the whole Curve
  // keeps these pointers valid because the vectors hand over their buffers.
  crv.u = knots.data();
  crv.coords = pts.data();
}

void
Patch::bind()
{
  qua.u = u.data();
  qua.v = v.data();
  qua.coords = pts.data();
}

void
Triangle::bind()
{
  tri.coords = pts.data();
}

float
Quadric::z(float x, float y) const
{
  return c0 + cx * x + cy * y + cxx * x * x + cxy * x * y + cyy * y * y;
}

float
Quadric::zx(float x, float y) const
{
  return cx + 2 * cxx * x + cxy * y;
}

float
Quadric::zy(float x, float y) const
{
  return cy + cxy * x + 2 * cyy * y;
}

// The control point of local knots (g − h, g, g + h) is the blossom of the polynomial there:
// x ↦ g, x² ↦ g² − h²/3, x³ ↦ g³ − g·h², and products of the two directions factor.
Patch
quadric_patch(const Quadric &q, int n, int m, float u0, float hu, float v0, float hv)
{
  Patch p;
  p.qua.bound_cond = FREE_END_NET;
  p.qua.n = n;
  p.qua.m = m;
  p.qua.step_size_u = hu;
  p.qua.step_size_v = hv;
  for (int i = 0; i <= n + 2; ++i)
    p.u.push_back(u0 + hu * static_cast<float>(i - 2));
  for (int j = 0; j <= m + 2; ++j)
    p.v.push_back(v0 + hv * static_cast<float>(j - 2));
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      // The middle one of the three knots of control point i is u[i + 1] = u0 + hu·(i − 1). Below,
      // h is the same for v, not a spacing.
      float g = u0 + hu * static_cast<float>(i - 1);
      float h = v0 + hv * static_cast<float>(j - 1);
      // The square terms need the correction, the cross term does not: with g = 1 and hu = 0.5, g²
      // becomes 1 − 0.25/3 ≈ 0.917.
      float z = q.c0 + q.cx * g + q.cy * h + q.cxx * (g * g - hu * hu / 3) + q.cxy * g * h +
                q.cyy * (h * h - hv * hv / 3);
      p.pts.push_back(GeoPoint{g, h, z});
    }
  p.bind();
  return p;
}

Curve
cubic_curve(int n, float t0, float h)
{
  Curve c;
  c.crv.bound_cond = FREE_END_NET;
  c.crv.n = n;
  c.crv.step_size = h;
  for (int i = 0; i <= n + 2; ++i)
    c.knots.push_back(t0 + h * static_cast<float>(i - 2));
  for (int i = 0; i <= n; ++i) {
    float g = t0 + h * static_cast<float>(i - 1);
    // For t0 = 0, h = 1, i = 3 this gives g = 2 and the point (2, 11/3, 6).
    c.pts.push_back(GeoPoint{g, g * g - h * h / 3, g * g * g - g * h * h});
  }
  c.bind();
  return c;
}

// Control point (i, j) of a cubic triangle is the blossom at i copies of (1, 0), j of (0, 1)
// and the rest (0, 0): u ↦ i/3, u² ↦ i(i−1)/6, u·v ↦ i·j/6.
Triangle
quadric_triangle(const Quadric &q)
{
  Triangle t;
  t.pts.resize(10);
  const int row[4] = {0, 4, 7, 9};
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j) {
      float fi = static_cast<float>(i), fj = static_cast<float>(j);
      // The u² term i(i − 1)/6 is 0, 0, 1/3, 1 for i = 0 to 3.
      float z = q.c0 + q.cx * fi / 3 + q.cy * fj / 3 + q.cxx * fi * (fi - 1) / 6 +
                q.cxy * fi * fj / 6 + q.cyy * fj * (fj - 1) / 6;
      t.pts[row[i] + j] = GeoPoint{fi / 3, fj / 3, z};
    }
  t.tri.step_size = 1.0f / 3.0f;
  t.bind();
  return t;
}

bool
eval_crv(Spl_crv &c, float t, GeoPoint *p, GeoPoint *d1, GeoPoint *d2)
{
  // Without d1 the point-only evaluator runs, and a d2 passed alone is ignored.
  if (!d1)
    return spl_evl_crv(&c.bound_cond, &t, c.u, as_triples(c.coords), &c.n, &p->x) == 1;
  GeoPoint dd;
  return spl_evl_crv_der(&c.bound_cond, &t, c.u, as_triples(c.coords), &c.n, &p->x, &d1->x,
                         d2 ? &d2->x : &dd.x) == 1;
}

bool
eval_qua(Spl_qua &q, float u, float v, GeoPoint *p, GeoPoint *du, GeoPoint *dv, GeoPoint *nrm)
{
  // Scratch targets for outputs the caller left out. The normal is computed regardless, so a null
  // normal makes this return false even if nrm was not requested.
  GeoPoint a, b, c;
  return spl_evl_qua_jac(&q.bound_cond, &u, &v, q.u, q.v, as_triples(q.coords), &q.n, &q.m, &p->x,
                         du ? &du->x : &a.x, dv ? &dv->x : &b.x, nrm ? &nrm->x : &c.x) == 1;
}

bool
eval_tri(Spl_tri &t, float u, float v, GeoPoint *p, GeoPoint *du, GeoPoint *dv, GeoPoint *nrm)
{
  GeoPoint a, b, c;
  return spl_evl_tri_jac(&u, &v, as_triples(t.coords), &p->x, du ? &du->x : &a.x,
                         dv ? &dv->x : &b.x, nrm ? &nrm->x : &c.x) == 1;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  return GeoDist(&a, &b);
}

EchoCapture::EchoCapture() : file_(tmpfile()), saved_(echo_file)
{
  // The initializer list has already saved the old stream, so captures may nest if they end in
  // reverse order.
  echo_file = file_;
  print_echo = 1;
}

EchoCapture::~EchoCapture()
{
  // Restored before the close so that echo_file does not refer to a closed stream.
  echo_file = saved_;
  if (file_)
    fclose(file_);
}

std::string
EchoCapture::text()
{
  std::string s;
  if (!file_)
    return s;
  // Reading to the end leaves the position there, so later echo is appended and another call
  // returns the full text again.
  fflush(file_);
  rewind(file_);
  // An int holds EOF apart from the byte 0xFF.
  for (int c; (c = fgetc(file_)) != EOF;)
    s.push_back(static_cast<char>(c));
  return s;
}

} // namespace spltest
