// Crack-front curves as point lists: a circular arc through two end points under a mid point,
// an elliptical arc about a centre, and the inner lines that split the surface of a crack with
// a given outer front into patches.

#include "Red/red_gensurf.h"

#include "Spl/spl_defs.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

GeoPoint
sub(const GeoPoint &a, const GeoPoint &b)
{
  return GeoPoint{a.x - b.x, a.y - b.y, a.z - b.z};
}

GeoPoint
scaled(const GeoPoint &a, float s)
{
  return GeoPoint{a.x * s, a.y * s, a.z * s};
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  GeoPoint d = sub(a, b);
  return GeoVecLen(&d);
}

// Intervals of an arc by its swept angle: 8 up to 90 degrees, then 16, 24 and 32 for each
// further quarter.
int
arc_intervals(float span)
{
  const float deg = span / kPi * 180.0f;
  if (deg <= 90.0f)
    return 8;
  if (deg <= 180.0f)
    return 16;
  if (deg <= 270.0f)
    return 24;
  return 32;
}

// The curve through an arc's points is a cubic spline with free ends, which near the arc's ends
// falls inside the true arc: on an ellipse at the ends of its major axis, where the curvature is
// largest, by up to a twelfth of a front size of a fortieth of the major axis on a 1:3 ellipse
// through a circle's count of points; on a circle by 1.9e-3 of its radius half-way between the
// first two points, which pulled the front's mid-side nodes there a twentieth of a front size
// of a thirtieth of the radius inside the crack, and K_I at the arc's ends 0.6 % below K_I
// elsewhere. Every elliptical arc, a circle's included, takes kArcRefine times the points.
constexpr int kArcRefine = 4;

// The arc of the local plane from the first end (at angle ang0 about the centre) downwards to
// the second; point k at angle ang0 - k·step is given by at(angle).
template <class At>
int
fill_arc(const GeoPoint &p0,
         const GeoPoint &p1,
         const GeoSurfPar &centre,
         const GeoSurfPar &q0,
         const GeoSurfPar &q1,
         At at,
         Intrp_pts *out,
         int refine = 1)
{
  const float ang0 = angu(&centre, &q0), ang1 = angu(&centre, &q1);
  const float span = ang0 > ang1 ? ang0 - ang1 : 2 * kPi - (ang1 - ang0);
  const int n = refine * arc_intervals(span);
  const float step = span / static_cast<float>(n);
  auto *pts = static_cast<float *>(utl_calloc(static_cast<std::size_t>(n + 1) * 3, sizeof(float)));
  if (!pts)
    return 0;
  auto put = [&](int k, const GeoPoint &p) {
    pts[3 * k] = p.x;
    pts[3 * k + 1] = p.y;
    pts[3 * k + 2] = p.z;
  };
  put(0, p0);
  for (int k = 1; k < n; k++)
    put(k, at(ang0 - static_cast<float>(k) * step));
  put(n, p1);
  out->n = n;
  out->points = pts;
  return 1;
}

} // namespace

float
angu(const GeoSurfPar *pt0, const GeoSurfPar *pt1)
{
  const float du = pt1->u - pt0->u, dv = pt1->v - pt0->v;
  if (du == 0 && dv == 0)
    return 0;
  float a = std::atan2(dv, du);
  if (a < 0)
    a += 2 * kPi;
  return a;
}

int
red_gen_circrkfrnt(GeoPoint *p0, GeoPoint *p1, GeoPoint *midpt, float toler, Intrp_pts *frntpts)
{
  const float chord = dist(*p1, *p0);
  if (5 * std::fabs(toler) > std::fabs(chord))
    return 0;
  const GeoLine line{*p0, sub(*p1, *p0)};
  GeoPoint foot{0, 0, 0};
  GeoPointPar t = 0;
  GeoClstPtLine(&line, midpt, &foot, &t);
  const float sagitta = dist(*midpt, foot);
  if (5 * std::fabs(toler) > sagitta)
    return 0;
  const GeoPlane plane{*p0, scaled(sub(*p1, *p0), 1 / chord),
                       scaled(sub(*midpt, foot), 1 / sagitta)};
  const float r = (chord * chord / 4 + sagitta * sagitta) / (2 * sagitta);
  const GeoSurfPar centre{chord / 2, sagitta - r};
  auto at = [&](float phi) {
    const GeoSurfPar q{centre.u + r * std::cos(phi), centre.v + r * std::sin(phi)};
    GeoPoint p{0, 0, 0};
    GeoEvalPlane(&q, &plane, &p);
    return p;
  };
  return fill_arc(*p0, *p1, centre, GeoSurfPar{0, 0}, GeoSurfPar{chord, 0}, at, frntpts);
}

int
red_gen_elpscrkfrnt(
    GeoPoint *p0, GeoPoint *p1, GeoPoint *center, GeoPoint *normal, float toler, Intrp_pts *frntpts)
{
  const float r0 = dist(*center, *p0), r1 = dist(*center, *p1);
  if (toler > dist(*p1, *p0) || toler > r0 || toler > r1)
    return 0;
  const GeoPoint a = scaled(sub(*p1, *center), 1 / r1);
  const GeoPoint b0 = scaled(sub(*p0, *center), 1 / r0);
  GeoPoint w{0, 0, 0};
  GeoCrossProd(&a, &b0, &w);
  if (GeoVecLen(&w) < toler) {
    // The three points on one line: the plane comes from the normal alone, and without one
    // there is no plane.
    const float len = GeoVecLen(normal);
    if (!(len > 0))
      return 0;
    w = scaled(*normal, 1 / len);
  }
  GeoPoint b{0, 0, 0};
  GeoCrossProd(&w, &a, &b);
  const GeoPlane plane{*center, a, b};
  const GeoPoint d0 = sub(*p0, *center);
  const GeoSurfPar q0{GeoDotProd(&d0, &a), GeoDotProd(&d0, &b)};
  auto at = [&](float phi) {
    const GeoSurfPar q{r1 * std::cos(phi), r0 * std::sin(phi)};
    GeoPoint p{0, 0, 0};
    GeoEvalPlane(&q, &plane, &p);
    return p;
  };
  return fill_arc(*p0, *p1, GeoSurfPar{0, 0}, q0, GeoSurfPar{r1, 0}, at, frntpts, kArcRefine);
}

int
red_gen_intbziefrntlines(int n_patchs,
                         GeoPoint *center,
                         GeoPoint *intp0,
                         GeoPoint *intp1,
                         Intrp_pts *extfrntpts,
                         Intrp_pts *intfrntpts)
{
  int N = extfrntpts ? extfrntpts->n : 0;
  if (n_patchs < 1 || N < 1 || !extfrntpts->points)
    return 0;
  const float intr0 = dist(*center, *intp0), intr1 = dist(*center, *intp1);
  std::vector<float> inner(static_cast<std::size_t>(N + 1) * 3, 0.0f);
  auto put = [&](int k, const GeoPoint &p) {
    inner[static_cast<std::size_t>(3 * k)] = p.x;
    inner[static_cast<std::size_t>(3 * k + 1)] = p.y;
    inner[static_cast<std::size_t>(3 * k + 2)] = p.z;
  };
  put(0, *intp0);
  put(N, *intp1);
  for (int k = 1; k < N; k++) {
    const float s = static_cast<float>(k) / static_cast<float>(N);
    const float ri = (1 - s) * intr0 + s * intr1;
    const float *o = extfrntpts->points + 3 * k;
    const GeoPoint outer{o[0], o[1], o[2]};
    const float re = dist(*center, outer);
    const float ratio = ri / re;
    if (!(ratio < 1))
      return 0;
    put(k, GeoPoint{(1 - ratio) * center->x + ratio * outer.x,
                    (1 - ratio) * center->y + ratio * outer.y,
                    (1 - ratio) * center->z + ratio * outer.z});
  }
  std::vector<float> knots(static_cast<std::size_t>(N + 5), 0.0f);
  std::vector<float> net(static_cast<std::size_t>(N + 3) * 3, 0.0f);
  auto rows = [](std::vector<float> &v) { return reinterpret_cast<float(*)[3]>(v.data()); };
  spl_get_crv_net(&N, rows(inner), knots.data(), rows(net));
  int c = static_cast<int>(std::floor(static_cast<float>(N) / static_cast<float>(n_patchs) + 0.5f));
  if (c < 3)
    c = 3;
  // Every line is evaluated before any is handed over, so that a failure leaves the caller's
  // records untouched.
  std::vector<float *> lines(static_cast<std::size_t>(n_patchs), nullptr);
  auto free_lines = [&] {
    for (float *l : lines)
      utl_free(l);
  };
  for (int p = 0; p < n_patchs; p++) {
    const float lo =
        static_cast<float>(N) * (1 - static_cast<float>(p + 1) / static_cast<float>(n_patchs));
    const float hi =
        static_cast<float>(N) * (1 - static_cast<float>(p) / static_cast<float>(n_patchs));
    auto *pts =
        static_cast<float *>(utl_calloc(static_cast<std::size_t>(c + 1) * 3, sizeof(float)));
    lines[static_cast<std::size_t>(p)] = pts;
    if (!pts) {
      free_lines();
      return 0;
    }
    for (int j = 0; j <= c; j++) {
      float t = lo + (hi - lo) * static_cast<float>(j) / static_cast<float>(c);
      Spl_bdy_cond bc = FREE_END_NET;
      int n = N + 2;
      if (!spl_evl_crv(&bc, &t, knots.data(), rows(net), &n, pts + 3 * j)) {
        free_lines();
        return 0;
      }
    }
  }
  for (int p = 0; p < n_patchs; p++) {
    intfrntpts[p].n = c;
    intfrntpts[p].points = lines[static_cast<std::size_t>(p)];
  }
  return 1;
}
