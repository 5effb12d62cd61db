// The information commands of the modeler (the coordinates of a point, the distance of two
// points, the angle at a point, curves sampled into a file or into new points) and the switches
// that show or hide the points, curves and patches of the focus window's model.
#include "Main/zar_info.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_pick.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

ODC_DECLARE_CLASS(Point);

namespace {

constexpr size_t kNameRoom = 256;
/// Points added from the sample dialog are refused this close to a point of the model.
constexpr double kAddTolerance = 0.00001;
/// The display-type bits of points, curves and patch surfaces.
constexpr int kShowPoints = 1, kShowCurves = 2, kShowPatches = 4;

/// The coordinates "Point Information" showed last.
GeoCoord coord{0, 0, 0};
/// The segment count "Evaluate Curve" offers next: the last one accepted, 2 at start.
int num_pts = 2;

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, 0, 0, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

const char *const ok_label[] = {"OK", nullptr};

void
tell(const std::string &line)
{
  const char *lines[] = {line.c_str(), nullptr};
  DgbBlockingMessage(lines, ok_label);
}

/// The selected objects of one kind, in selection order.
std::vector<OdcObject>
selected_of_kind(int kind)
{
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  std::vector<OdcObject> out;
  for (int i = 0; i < n; ++i)
    if (ZarClassify(array[i]) == kind)
      out.push_back(array[i]);
  return out;
}

GeoCoord
location(OdcObject point)
{
  GeoCoord p{0, 0, 0};
  send(point, "location", P(&p));
  return p;
}

/// The curve at n + 1 evenly spaced parameters from its start to its end.
std::vector<GeoPoint>
samples(OdcObject curve, int n)
{
  std::vector<GeoPoint> out(size_t(n) + 1);
  for (int k = 0; k <= n; ++k) {
    float u = float(k) / float(n);
    GeoPoint p{0, 0, 0};
    send(curve, "evaluate", P(&u), P(&p));
    out[size_t(k)] = p;
  }
  return out;
}

/// The samples as the evaluation file; a file that cannot be written is said on standard
/// output.
void
write_samples(const char *name, const std::vector<GeoPoint> &pts)
{
  FILE *fd = std::string(name).size() < kNameRoom ? std::fopen(name, "w") : nullptr;
  if (!fd) {
    std::printf("Could not open the file %s\n", name);
    return;
  }
  for (const GeoPoint &p : pts)
    std::fprintf(fd, "%16.9g %16.9g %16.9g\n", double(p.x), double(p.y), double(p.z));
  const bool failed = std::ferror(fd) != 0;
  if (std::fclose(fd) != 0 || failed)
    std::printf("Could not write the file %s\n", name);
}

/// Offers the samples in the points dialog; the accepted points join the model unless one lies
/// within the add tolerance of a point it holds.
void
add_samples(ZarModelRec &m, const std::vector<GeoPoint> &pts)
{
  int count = int(pts.size());
  auto *points = static_cast<GeoPoint *>(utl_calloc(pts.size() + 1, sizeof(GeoPoint)));
  for (size_t i = 0; i < pts.size(); ++i)
    points[i] = pts[i];
  if (DgbBlockingAddPoints(&count, &points)) {
    const double tol = kAddTolerance;
    send(m.geom, "setAddTol", P(&tol));
    for (int i = 0; i < count; ++i) {
      const auto *name = reinterpret_cast<const char *>(send(m.geom, "uniquePointName"));
      const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&points[i]), P(name), 0, 0, 0);
      if (!send(m.geom, "addUniquePoint", static_cast<OdcArg>(pt)))
        send(pt, "free");
    }
    m.dirty = 1;
  }
  utl_free(points);
}

/// Sets or clears bits of the focus window's model's display type, redrawn when asked.
int
switch_display(int bits, bool on, bool redraw = true)
{
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return 0;
  const int type = int(send(m->geom, "getDisplayType"));
  send(m->geom, "setDisplayType", on ? (type | bits) : (type & ~bits));
  if (redraw && m->window)
    send(m->geom, "display", static_cast<OdcArg>(m->window));
  return 1;
}

} // namespace

void
zar_info_reset(void)
{
  coord = {0, 0, 0};
  num_pts = 2;
}

int
ZarShowVertices(void)
{
  const std::vector<OdcObject> points = selected_of_kind(1);
  if (points.empty())
    return 0;
  coord = location(points[0]);
  // The dialog shows the point; what is typed there is never applied.
  DgbCoordinates shown{coord.x, coord.y, coord.z};
  DgbBlockingCoordinates(&shown);
  return 1;
}

int
ZarCartesianDistance(void)
{
  const std::vector<OdcObject> points = selected_of_kind(1);
  if (points.size() < 2)
    return 0;
  const GeoCoord a = location(points[0]), b = location(points[1]);
  char text[64];
  std::snprintf(text, sizeof text, "%16.9g", double(GeoDist(&a, &b)));
  tell(std::string("Cartesian Distance is : ") + text);
  return 1;
}

int
ZarAngleBtwnPts(void)
{
  if (!select_info || select_info->num_selected != 3)
    return 0;
  const std::vector<OdcObject> points = selected_of_kind(1);
  if (points.size() != 3)
    return 0;
  const GeoCoord vertex = location(points[0]), a = location(points[1]), b = location(points[2]);
  const double degrees = double(GeoAngPtAboutPt(&vertex, &a, &b)) * 180.0 / 3.141592654;
  char text[64];
  std::snprintf(text, sizeof text, "%16.9g degrees", degrees);
  tell(std::string("Angle is : ") + text);
  return 1;
}

int
ZarEvaluateCrv(int index)
{
  if (index != 0 && index != 1)
    return 0;
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  for (OdcObject curve : selected_of_kind(2)) {
    int n = num_pts;
    if (!DgbBlockingNumberSegments(&n))
      return 0;
    if (n < 1) {
      // No sample spacing exists for fewer than one segment.
      tell("The number of segments must be at least 1.");
      return 0;
    }
    num_pts = n;
    const std::vector<GeoPoint> pts = samples(curve, n);
    if (index == 0) {
      const char *chosen = BlockingFileBoxOutput(nullptr, nullptr);
      if (!chosen)
        return 0;
      write_samples(chosen, pts);
    } else {
      add_samples(*m, pts);
    }
  }
  std::fflush(stdout);
  if (m->window)
    send(m->geom, "display", static_cast<OdcArg>(m->window));
  return 1;
}

int
ZarVertexOn(void)
{
  return switch_display(kShowPoints, true);
}

int
ZarVertexOff(void)
{
  return switch_display(kShowPoints, false);
}

int
ZarEdgeOn(void)
{
  return switch_display(kShowCurves, true);
}

int
ZarEdgeOff(void)
{
  return switch_display(kShowCurves, false);
}

int
ZarPatchOn(void)
{
  return switch_display(kShowPatches, true);
}

int
ZarPatchOff(void)
{
  return switch_display(kShowPatches, false);
}

int
ZarOffVertices(void)
{
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return 0;
  send(m->geom, "setDisplayType", kShowCurves);
  return 1;
}
