#ifndef SPL_TEST_UTIL_H
#define SPL_TEST_UTIL_H

// Fixtures shared by the spline tests: exact polynomial nets (built from the blossoms of the
// polynomials, so that the splines reproduce them exactly), evaluation shorthands and a capture
// of the echo output in which the error package prints its reports.

#include "Spl/spl_defs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace spltest {

/// Curves and patches with their own storage (movable, never copied).
struct Curve {
  Curve() = default;
  Curve(Curve &&) = default;
  Curve(const Curve &) = delete; // the record points into the vectors
  Spl_crv crv{};
  std::vector<float> knots;
  std::vector<GeoPoint> pts;
  void bind();
};

struct Patch {
  Patch() = default;
  Patch(Patch &&) = default;
  Patch(const Patch &) = delete; // the record points into the vectors
  Spl_qua qua{};
  std::vector<float> u, v;
  std::vector<GeoPoint> pts;
  void bind();
};

struct Triangle {
  Triangle() = default;
  Triangle(Triangle &&) = default;
  Triangle(const Triangle &) = delete; // the record points into the vectors
  Spl_tri tri{};
  std::vector<GeoPoint> pts;
  void bind();
};

/// z = c0 + cx·x + cy·y + cxx·x² + cxy·x·y + cyy·y² over x = u, y = v.
struct Quadric {
  float c0, cx, cy, cxx, cxy, cyy;
  float z(float x, float y) const;
  float zx(float x, float y) const;
  float zy(float x, float y) const;
};

/// FREE_END_NET patch with uniform knots u[i] = u0 + hu·(i − 2), v[j] = v0 + hv·(j − 2) over
/// n+1 × m+1 control points, equal to (u, v, q(u, v)) everywhere on its domain.
Patch quadric_patch(const Quadric &q, int n, int m, float u0, float hu, float v0, float hv);

/// FREE_END_NET curve with uniform knots t[i] = t0 + h·(i − 2) equal to (t, t², t³).
Curve cubic_curve(int n, float t0, float h);

/// Triangle equal to (u, v, q(u, v)).
Triangle quadric_triangle(const Quadric &q);

/// Shorthands over the record forms.
bool eval_crv(Spl_crv &c, float t, GeoPoint *p, GeoPoint *d1 = nullptr, GeoPoint *d2 = nullptr);
bool eval_qua(Spl_qua &q,
              float u,
              float v,
              GeoPoint *p,
              GeoPoint *du = nullptr,
              GeoPoint *dv = nullptr,
              GeoPoint *nrm = nullptr);
bool eval_tri(Spl_tri &t,
              float u,
              float v,
              GeoPoint *p,
              GeoPoint *du = nullptr,
              GeoPoint *dv = nullptr,
              GeoPoint *nrm = nullptr);

float dist(const GeoPoint &a, const GeoPoint &b);

/// Collects what the error package echoes while it lives.
class EchoCapture {
public:
  EchoCapture();
  ~EchoCapture();
  std::string text();

private:
  FILE *file_;
  FILE *saved_;
};

} // namespace spltest

#endif
