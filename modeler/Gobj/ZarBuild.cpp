// The model's constructions: patches from corners, from loops of curves and as planar polygons,
// the points of an elliptic arc, and the cutting plane with the points where it cuts lines.

#include "Gobj/ZarObject.h"

#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/QuadPath.h"
#include "Gobj/TriPath.h"
#include "Gobj/gobj_int.h"

#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Samples of the polyline that measures an elliptic segment.
constexpr int kEllipseSteps = 10000;

// The tail every new patch goes through: an equal patch already in the model wins (the new one
// is freed, the answer is 0 and the sender learns the existing one); otherwise it is added.
OdcReturnVal
patch_tail(OdcObject self, OdcObject patch, OdcArg duplicate)
{
  if (!patch)
    return 0;
  OdcObject unused = 0;
  OdcObject *dup = duplicate ? gobj_arg<OdcObject>(duplicate) : &unused;
  if (gobj_send(self, "duplicatePatch", gobj_obj(patch), gobj_ptr(dup))) {
    gobj_send(patch, "free");
    return 0;
  }
  gobj_send(self, "addSurface", gobj_obj(patch));
  return patch;
}

OdcObject
new_loop(int sides)
{
  return OdcSendFactoryMsg(sides == 4 ? QuadPathClass : TriPathClass, "new", gobj_ptr("tmp_path"),
                           0, 0, 0, 0);
}

// Enters the curves in order; the first refusal frees the loop and answers false.
bool
fill_loop(OdcObject loop, const OdcObject *curves, int n)
{
  for (int i = 0; i < n; ++i)
    if (!gobj_send(loop, "addCurve", gobj_obj(curves[i]))) {
      gobj_send(loop, "free");
      return false;
    }
  return true;
}

// The patch of a loop of n single curves, or 0 when the loop refuses one.
OdcObject
blend_curves(const OdcObject *curves, int n, const char *name)
{
  const OdcObject loop = new_loop(n);
  if (!loop || !fill_loop(loop, curves, n))
    return 0;
  const auto patch = static_cast<OdcObject>(gobj_send(loop, "blendPatch", gobj_ptr(name)));
  gobj_send(loop, "free");
  return patch;
}

} // namespace

// The sender's name usually lives in the shared buffer of a unique-name request, which naming
// the edge lines overwrites: it is copied first. A new line that the model refuses as a
// duplicate still serves as a side and is freed afterwards, as it belongs to nobody.
OdcReturnVal
zo_add_patch_by_corners(ODC_METHOD_PARAMS)
{
  const int n = static_cast<int>(a1);
  auto *corners = gobj_arg<GeoCoord>(a2);
  if ((n != 3 && n != 4) || !corners)
    return 0;
  const std::string name = a3 ? gobj_arg<const char>(a3) : "";
  OdcObject sides[4] = {0, 0, 0, 0};
  std::vector<OdcObject> refused;
  for (int i = 0; i < n; ++i) {
    GeoCoord *from = &corners[i], *to = &corners[(i + 1) % n];
    if (gobj_send(self, "joiningCurve", gobj_ptr(from), gobj_ptr(to), gobj_ptr(&sides[i])) &&
        sides[i])
      continue;
    const auto *line_name = reinterpret_cast<const char *>(gobj_send(self, "uniqueCurveName"));
    sides[i] = OdcSendFactoryMsg(LineClass, "new", gobj_ptr(from), gobj_ptr(to),
                                 gobj_ptr(line_name), 0, 0);
    if (!gobj_send(self, "addCurve", gobj_obj(sides[i])))
      refused.push_back(sides[i]);
  }
  const OdcObject patch = blend_curves(sides, n, name.c_str());
  for (const OdcObject line : refused)
    gobj_send(line, "free");
  return patch_tail(self, patch, a4);
}

OdcReturnVal
zo_add_patch_by_curves(ODC_METHOD_PARAMS)
{
  const int n = static_cast<int>(a1);
  const auto *curves = gobj_arg<const OdcObject>(a2);
  if ((n != 3 && n != 4) || !curves)
    return 0;
  return patch_tail(self, blend_curves(curves, n, gobj_arg<const char>(a3)), a4);
}

OdcReturnVal
zo_add_patch_by_curves_and_corners(ODC_METHOD_PARAMS)
{
  const auto *data = gobj_arg<const PatchData>(a1);
  const char *name = gobj_arg<const char>(a2);
  if (!data || !data->curves)
    return 0;
  const int sides = data->ncorner, ncrv = data->ncrv;
  if ((sides == 4 && ncrv == 4) || (sides == 3 && ncrv == 3))
    return patch_tail(self, blend_curves(data->curves, ncrv, name), a3);
  if (!((sides == 3 && ncrv > 3) || (sides == 4 && ncrv > 4)))
    return 0;
  const OdcObject loop = new_loop(sides);
  if (!loop)
    return 0;
  const auto patch = static_cast<OdcObject>(gobj_send(loop, "blendPatchData", a1, a2));
  gobj_send(loop, "free");
  return patch_tail(self, patch, a3);
}

OdcReturnVal
zo_add_planar_polygon(ODC_METHOD_PARAMS)
{
  return patch_tail(self, OdcSendFactoryMsg(PlnPatchClass, "new", a1, a2, a3, 0, 0), a4);
}

// Points refused by "addUniquePoint" are freed: they never reach the model.
OdcReturnVal
zo_create_curve(ODC_METHOD_PARAMS)
{
  int *count = gobj_arg<int>(a3);
  auto **list = gobj_arg<OdcObject *>(a4);
  *count = 0;
  GeoCoord *pts = nullptr;
  int m = 0;
  if (a1 != 0 || !CreateEllipse(gobj_arg<EllipseData>(a2), &m, &pts))
    return 0;
  auto *objs = static_cast<OdcObject *>(utl_calloc(size_t(m > 0 ? m : 1), sizeof(OdcObject)));
  int added = 0;
  for (int k = 0; k < m; ++k) {
    const auto *name = reinterpret_cast<const char *>(gobj_send(self, "uniquePointName"));
    const OdcObject pt =
        OdcSendFactoryMsg(PointClass, "new", gobj_ptr(&pts[k]), gobj_ptr(name), 0, 0, 0);
    if (gobj_send(self, "addUniquePoint", gobj_obj(pt)))
      objs[added++] = pt;
    else
      gobj_send(pt, "free");
  }
  utl_free(pts);
  *count = added;
  *list = objs;
  return 1;
}

// --- The cutting plane.

namespace {

// A new plane empties the object buffer.
GeoPlanEqn &
new_plane(OdcObject self)
{
  ZarObjectPart &z = gobj_model(self).zar;
  ObjClear(z.cut_buf);
  z.has_plane = 1;
  return z.plane;
}

} // namespace

OdcReturnVal
zo_add_plane_coef(ODC_METHOD_PARAMS)
{
  new_plane(self) = {static_cast<float>(*gobj_arg<const double>(a1)),
                     static_cast<float>(*gobj_arg<const double>(a2)),
                     static_cast<float>(*gobj_arg<const double>(a3)),
                     static_cast<float>(*gobj_arg<const double>(a4))};
  return self;
}

OdcReturnVal
zo_add_plane_points(ODC_METHOD_PARAMS)
{
  GeoGenPlanEqn(gobj_arg<const GeoCoord>(a1), gobj_arg<const GeoCoord>(a2),
                gobj_arg<const GeoCoord>(a3), &new_plane(self));
  return self;
}

OdcReturnVal
zo_add_plane_line_point(ODC_METHOD_PARAMS)
{
  const GeoCoord p0 = gobj_curve_at(static_cast<OdcObject>(a1), 0.0f);
  const GeoCoord p1 = gobj_curve_at(static_cast<OdcObject>(a1), 1.0f);
  const GeoCoord p2 = gobj_location(static_cast<OdcObject>(a2));
  GeoGenPlanEqn(&p0, &p1, &p2, &new_plane(self));
  return self;
}

OdcReturnVal
zo_delete_plane(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = gobj_model(self).zar;
  z.has_plane = 0;
  ObjClear(z.cut_buf);
  return self;
}

// The lines are gathered first: the points the cut adds must not enter the item table while it
// is being walked. Only straight lines are cut; a cut point refused as too close is freed.
OdcReturnVal
zo_do_cutting_plane(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = gobj_model(self).zar;
  std::vector<OdcObject> lines;
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj_type == GeoTypeCurve && gobj_class(item.obj) == LineClass)
      lines.push_back(item.obj);
    return true;
  });
  for (const OdcObject line : lines) {
    GeoCoord x{0.0f, 0.0f, 0.0f};
    if (!gobj_send(line, "intersectPlane", gobj_ptr(&z.plane), gobj_ptr(&x)))
      continue;
    const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", gobj_ptr(&x), gobj_ptr(""), 0, 0, 0);
    std::printf("Adding Point : %16.9g %16.9g %16.9g\n", static_cast<double>(x.x),
                static_cast<double>(x.y), static_cast<double>(x.z));
    if (!gobj_send(self, "addUniquePoint", gobj_obj(pt)))
      gobj_send(pt, "free");
  }
  return self;
}

// The model owns the plane object it is given; one given before is freed.
OdcReturnVal
zo_add_cutting_plane(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = gobj_model(self).zar;
  const auto plane = static_cast<OdcObject>(a1);
  if (z.cutting_plane && z.cutting_plane != plane)
    gobj_send(z.cutting_plane, "free");
  z.cutting_plane = plane;
  return self;
}

OdcReturnVal
zo_delete_cutting_plane(ODC_METHOD_PARAMS)
{
  ZarObjectPart &z = gobj_model(self).zar;
  if (z.cutting_plane) {
    gobj_send(z.cutting_plane, "free");
    z.cutting_plane = 0;
  }
  return self;
}

// --- The elliptic arc.

int
CreateEllipse(EllipseData *data, int *count, GeoCoord **points)
{
  if (!data)
    return 0;
  const double c = data->c;
  if (c < 0.0 || c > 360.0) {
    std::puts("Angle must be between 0 and 360 degrees.");
    return 0;
  }
  if (data->num_pts < 0) {
    std::puts("Number of points must be greater than 0.");
    return 0;
  }
  // Segments of at most about a quarter turn; the last may reach 105 degrees.
  const int k = c <= 105.0 ? 1 : c <= 195.0 ? 2 : c <= 285.0 ? 3 : 4;
  int per = data->num_pts, last = data->num_pts;
  if (k > 1) {
    per = static_cast<int>(data->num_pts * 90.0 / c);
    last = data->num_pts - per;
    if (last > per)
      last = per;
  }
  const int total = (k - 1) * per + last;
  auto *out = static_cast<GeoCoord *>(utl_calloc(size_t(total > 0 ? total : 1), sizeof(GeoCoord)));
  std::vector<GeoCoord> buffer(size_t(per > last ? per : last) + 1);
  int at = 0;
  for (int q = 0; q < k; ++q) {
    const int n = q + 1 < k ? per : last;
    const double start = q * kPi / 2.0;
    const double end = q + 1 < k ? (q + 1) * kPi / 2.0 : c * kPi / 180.0;
    GenerateEllipsePoints(n, buffer.data(), data->a, data->b, start, end);
    for (int i = 0; i < n; ++i)
      out[at++] = buffer[size_t(i)];
  }
  *count = total;
  *points = out;
  return 1;
}

// Equal arc lengths along a polyline of 10000 chords (chord-length reparametrisation): a point is
// placed at the first sample whose running length reaches its target, one point at most per sample.
// Samples are counted rather than stepped in angle, so that an empty arc ends and rounding never
// drops the last sample. n below 2 gives the start point alone (n 1) or nothing.
void
GenerateEllipsePoints(int n, GeoCoord *points, double a, double b, double start, double end)
{
  if (n <= 0)
    return;
  const double step = (end - start) / kEllipseSteps;
  auto sample = [&](int j) {
    const double t = start + j * step;
    return GeoCoord{static_cast<float>(b * std::cos(t)), static_cast<float>(a * std::sin(t)), 0.0f};
  };
  auto chord = [&](int j) {
    const double t0 = start + (j - 1) * step, t1 = start + j * step;
    return std::hypot(b * (std::cos(t1) - std::cos(t0)), a * (std::sin(t1) - std::sin(t0)));
  };
  double length = 0.0;
  for (int j = 1; j <= kEllipseSteps; ++j)
    length += chord(j);
  points[0] = sample(0);
  int i = 1;
  double s = 0.0;
  for (int j = 1; j <= kEllipseSteps && i < n; ++j) {
    s += chord(j);
    if (s >= i * length / (n - 1))
      points[i++] = sample(j);
  }
  for (; i < n; ++i)
    points[i] = sample(kEllipseSteps);
}
