// The "PolyCrv" class: the vector polynomial curve fitted by least squares or given by its
// coefficients, its evaluation, report, display, duplication and script line.
#include "Gobj/PolyCrv.h"

#include "Gobj/gobj_int.h"

#include "Odcp/odc_object.h"
#include "Utl/mtx.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <vector>

// Builds a polynomial curve from points or from ready coefficients and answers queries by summing
// its powers. Construction runs through make, which allocates the coefficient array, after which
// refit or a plain copy fills it and sets the centroid to C(0.5). Evaluation, tolerance, display,
// hit test and reparametrisation all go through at, so they agree on the same points. The
// coefficient array belongs to the instance: duplicate gives the copy its own and free releases
// it.
void
DetermineCoefs(
    int order, int n, const GeoCoord *coords, double *xcoef, double *ycoef, double *zcoef)
{
  // Zeroing comes before the size test, so a call with too few points still leaves defined
  // coefficients.
  for (int k = 0; k <= order; ++k)
    xcoef[k] = ycoef[k] = zcoef[k] = 0.0;
  if (order < 0 || n < order + 1)
    return;
  DeterminePolyCoefs(order, n, coords, xcoef, ycoef, zcoef);
}

namespace {

PolyCrvRec &
rec_of(OdcObject obj)
{
  return *static_cast<PolyCrvRec *>(OdcObjectInstance(obj));
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

// The powers come from pow in double and the sum stays in float, so that a curve read back
// from its coefficients evaluates to the very same points.
GeoCoord
at(const PolyCrvPart &p, float u)
{
  GeoCoord c{0.0f, 0.0f, 0.0f};
  // At u = 0 the power for k = 0 is 1 and the others are 0, so the curve starts exactly at
  // coefs[0].
  for (int k = 0; k <= p.order; ++k) {
    const auto w = static_cast<float>(std::pow(static_cast<double>(u), k));
    c.x += p.coefs[k].x * w;
    c.y += p.coefs[k].y * w;
    c.z += p.coefs[k].z * w;
  }
  return c;
}

// Replaces the coefficients by the least-squares fit through the n points.
void
refit(PolyCrvPart &p, int n, const GeoCoord *pts)
{
  // The order must be set and coefs must already hold order + 1 vectors; refit overwrites them in
  // place and never resizes.
  const auto m = size_t(p.order + 1);
  std::vector<double> x(m), y(m), z(m);
  DetermineCoefs(p.order, n, pts, x.data(), y.data(), z.data());
  for (size_t k = 0; k < m; ++k)
    p.coefs[k] = {static_cast<float>(x[k]), static_cast<float>(y[k]), static_cast<float>(z[k])};
  // The centroid is stored rather than computed on demand, so whatever changes the coefficients
  // has to renew it.
  p.centroid = at(p, 0.5f);
}

OdcObject
make(OdcObject factory, int order, int num_coords, const char *name)
{
  // GeoObject gets a count but no coordinates, since here the count only sizes the object.
  const OdcObject obj =
      OdcSendSuper(factory, &PolyCrvFactoryRec, "new", num_coords, 0, P(name), 0, 0);
  if (!obj)
    return 0;
  PolyCrvPart &p = rec_of(obj).poly;
  p.order = order;
  // The array is only allocated here; the caller must fill it and set the centroid before the
  // object is used.
  p.coefs = gobj_new_points(size_t(order + 1));
  p.added_to_oct_tree = 0;
  return obj;
}

OdcReturnVal
pc_new(ODC_METHOD_PARAMS)
{
  const int order = static_cast<int>(a1), n = static_cast<int>(a2);
  const auto *pts = gobj_arg<const GeoCoord>(a3);
  // A polynomial of order k has k + 1 coefficients, so order 3 needs at least 4 points. The
  // refusal comes before any object is made, so nothing has to be released.
  if (order < 0 || n < order + 1 || !pts) {
    utl_echo_printf("Polynomial order must be <= num_coords-1 \n");
    return 0;
  }
  const OdcObject obj = make(self, order, n + 2, gobj_arg<const char>(a4));
  if (obj)
    refit(rec_of(obj).poly, n, pts);
  return obj;
}

OdcReturnVal
pc_new_from_coefs(ODC_METHOD_PARAMS)
{
  const int order = static_cast<int>(a1);
  const auto *coefs = gobj_arg<const GeoCoord>(a2);
  if (order < 0 || !coefs)
    return 0;
  const OdcObject obj = make(self, order, order + 1, gobj_arg<const char>(a3));
  if (obj) {
    PolyCrvPart &p = rec_of(obj).poly;
    // The vectors are copied, so the caller keeps its own array.
    for (int k = 0; k <= order; ++k)
      p.coefs[k] = coefs[k];
    p.centroid = at(p, 0.5f);
  }
  return obj;
}

OdcReturnVal
pc_tolerance(ODC_METHOD_PARAMS)
{
  const PolyCrvPart &p = rec_of(self).poly;
  // The tolerance is the chord over the first 1/200 of the parameter range. A straight curve of
  // order 1 and length 10 gives 0.05.
  const GeoCoord a = at(p, 0.005f), b = at(p, 0.0f);
  *gobj_arg<float>(a1) = GeoDist(&a, &b);
  return self;
}

OdcReturnVal
pc_get_num_segments(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(rec_of(self).gobj.num_c - 1);
}

OdcReturnVal
pc_order(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(rec_of(self).poly.order);
}

OdcReturnVal
pc_evaluate(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a2) = at(rec_of(self).poly, *gobj_arg<const float>(a1));
  return self;
}

OdcReturnVal
pc_report(ODC_METHOD_PARAMS)
{
  const PolyCrvPart &p = rec_of(self).poly;
  std::printf("POLY CURVE\t%d\n", p.order);
  for (int k = 0; k <= p.order; ++k)
    gobj_put_point(stdout, "%16.9g %16.9g %16.9g\n", p.coefs[k]);
  return self;
}

OdcReturnVal
pc_display(ODC_METHOD_PARAMS)
{
  const PolyCrvRec &r = rec_of(self);
  const int n = 4 * static_cast<int>(r.gobj.num_c);
  std::vector<GeoCoord> pts(size_t(n > 0 ? n : 0));
  // Dividing by n - 1 puts the last point at u = 1. With 7 coordinates there are 28 points at u =
  // i / 27.
  for (int i = 0; i < n; ++i)
    pts[size_t(i)] = at(r.poly, n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
  OdcSendMsg(static_cast<OdcObject>(a1), "addVectors", 1, n, P(pts.data()), 0, 0, 0);
  return self;
}

OdcReturnVal
pc_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &PolyCrvClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (copy) {
    const PolyCrvPart &p = rec_of(self).poly;
    PolyCrvPart &c = rec_of(copy).poly;
    c.order = p.order;
    // The copy needs its own array, because pc_free releases coefs for each instance and a shared
    // pointer would be released twice.
    c.coefs = gobj_copy_array(p.coefs, size_t(p.order + 1));
    c.centroid = p.centroid;
    c.added_to_oct_tree = 0;
  }
  return copy;
}

OdcReturnVal
pc_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const PolyCrvRec &r = rec_of(self);
  std::fprintf(fd, "define poly %s = {\n", gobj_name_or_empty(r.gobj));
  for (int k = 0; k <= r.poly.order; ++k) {
    gobj_put_point(fd, "\t{ %16.9g %16.9g %16.9g }", r.poly.coefs[k]);
    // The last coefficient closes the brace and leaves the line open, so that the superclass can
    // add its part before the final newline.
    std::fputs(k < r.poly.order ? "\n" : "\n\t} ", fd);
  }
  OdcSendSuper(self, &PolyCrvClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
pc_hit_test(ODC_METHOD_PARAMS)
{
  const auto *pick = gobj_arg<const GeoPickRec>(a1);
  const PolyCrvPart &p = rec_of(self).poly;
  // The start point is tried first and wins if both ends are hit. The caller's float is written
  // only on a hit whose t lies within 0..1.
  for (const float u : {0.0f, 1.0f}) {
    float t = 0.0f;
    if (gobj_hit_point(pick, at(p, u), 1.0f, &t) && t >= 0.0f && t <= 1.0f) {
      *gobj_arg<float>(a2) = t;
      return 1;
    }
  }
  return 0;
}

// Arc-length reparametrisation over 999 chords: the new points lie at equal arc lengths, and
// the refitted polynomial of the same order passes through them at u = k / order.
OdcReturnVal
pc_uniform_param(ODC_METHOD_PARAMS)
{
  PolyCrvPart &p = rec_of(self).poly;
  const int order = p.order;
  // A constant curve has no length to share out, and order 0 would make the divisions by order
  // below fail.
  if (order < 1)
    return self;
  constexpr int kChords = 999;
  std::vector<GeoCoord> samples(kChords + 1);
  for (int i = 0; i <= kChords; ++i)
    samples[size_t(i)] = at(p, static_cast<float>(i) / static_cast<float>(kChords));
  double total = 0.0;
  for (int i = 1; i <= kChords; ++i)
    total += GeoDist(&samples[size_t(i - 1)], &samples[size_t(i)]);
  std::vector<GeoCoord> pts(size_t(order + 1));
  pts[0] = samples[0];
  double acc = 0.0;
  int k = 1;
  for (int i = 1; i <= kChords && k < order; ++i) {
    acc += GeoDist(&samples[size_t(i - 1)], &samples[size_t(i)]);
    // Takes the first sample at or past each target length, so a point may overshoot by up to one
    // chord. For order 3 the targets are 1/3 and 2/3 of the total. One chord can meet several
    // targets, hence the inner loop; at zero total length the first chord meets them all.
    while (k < order && acc >= total * k / order)
      pts[size_t(k++)] = samples[size_t(i)];
  }
  // Fills any target the summed length did not reach, so no entry stays unset.
  for (; k < order; ++k)
    pts[size_t(k)] = samples[kChords];
  // The last point is pinned to C(1), as pts[0] is to C(0), so the ends do not depend on the
  // summed lengths.
  pts[size_t(order)] = samples[kChords];
  // With order + 1 points the fit has as many unknowns as conditions, which is why it interpolates
  // them.
  refit(p, order + 1, pts.data());
  return self;
}

OdcReturnVal
pc_free(ODC_METHOD_PARAMS)
{
  PolyCrvPart &p = rec_of(self).poly;
  // The array must go before the superclass call, since p lies inside the instance that call
  // disposes of.
  if (p.coefs)
    utl_free(p.coefs);
  p.coefs = nullptr;
  return OdcSendSuper(self, &PolyCrvClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry pc_sels[] = {
    {"tolerance", pc_tolerance},
    {"getNumSegments", pc_get_num_segments},
    {"order", pc_order},
    {"evaluate", pc_evaluate},
    {"report", pc_report},
    {"display", pc_display},
    {"duplicate", pc_duplicate},
    {"script", pc_script},
    {"hitTest", pc_hit_test},
    {"uniformParam", pc_uniform_param},
    {"free", pc_free},
    {"getCentroid", gobj_get_centroid},
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
};

// Base of the offsets below, which count from the start of the instance record and not of the
// part.
constexpr int kPart = static_cast<int>(offsetof(PolyCrvRec, poly));
const OdcInstItem pc_items[] = {
    {"order", kPart + static_cast<int>(offsetof(PolyCrvPart, order))},
    {"coefs", kPart + static_cast<int>(offsetof(PolyCrvPart, coefs))},
    {"centroid", kPart + static_cast<int>(offsetof(PolyCrvPart, centroid))},
    {"added_to_oct_tree", kPart + static_cast<int>(offsetof(PolyCrvPart, added_to_oct_tree))},
};

const OdcSelEntry pc_factory_sels[] = {{"new", pc_new}, {"newFromCoefs", pc_new_from_coefs}};

} // namespace

ODC_DEFINE_CLASS(PolyCrv,
                 "PolyCrv",
                 GeoObject,
                 sizeof(PolyCrvRec),
                 pc_sels,
                 std::size(pc_sels),
                 pc_items,
                 std::size(pc_items),
                 pc_factory_sels,
                 std::size(pc_factory_sels));
