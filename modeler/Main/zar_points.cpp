// The commands that add points (typed or read from a file) and curves through selected points
// (a curve, line segments, a circular arc) to the current model.
#include "Main/zar_points.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/zr_dgb.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_mm.h"

// The model classes are reached by their class handles alone: their headers and the toolkit's
// do not go together.
ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);
ODC_DECLARE_CLASS(SplCrv);
ODC_DECLARE_CLASS(ArcCrv);

namespace {

OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

const char *
unique(OdcObject model, OdcMsg selector)
{
  // The selector decides which kind of name the model is asked for; a null answer becomes an empty
  // string.
  auto name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, selector))));
  return name ? name : "";
}

const char *const mult_node_pick[] = {"This is not a valid selection for creating a circular arc.",
                                      "There are not three unique points in the selection.",
                                      nullptr};
const char *const bad_arc_pick[] = {"This is not a valid selection for creating a circular arc.",
                                    "To be valid, two of the first three points in the selection",
                                    "should be the same distance from the third, which is used",
                                    "as the center of the arc.  Try again with a new selection.",
                                    nullptr};
const char *const colinear_arc[] = {"This is not a valid selection for creating a circular arc.",
                                    "The first three points in the selection are colinear.  These",
                                    "three points specify an infinite number of possible arcs.",
                                    nullptr};
const char *const ok_label[] = {"OK", nullptr};

void
tell(const char *const *lines)
{
  DgbBlockingMessage(lines, ok_label);
}

/// The locations of the selected points, in selection order.
std::vector<GeoCoord>
selected_points()
{
  std::vector<GeoCoord> out;
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  // Objects other than points are skipped, and equal locations are kept: callers that need
  // distinct points sort them out themselves.
  for (int i = 0; i < n; ++i)
    if (ZarClassify(array[i]) == 1) {
      GeoCoord p{0, 0, 0};
      send(array[i], "location", P(&p));
      out.push_back(p);
    }
  return out;
}

// Does not redraw, so a caller adding many points draws once at the end. The name is requested for
// each point after the one before it has been added.
void
add_point(ZarModelRec &m, const GeoCoord &p)
{
  GeoCoord at = p;
  const OdcObject point =
      OdcSendFactoryMsg(PointClass, "new", P(&at), P(unique(m.geom, "uniquePointName")), 0, 0, 0);
  send(m.geom, "addPoint", static_cast<OdcArg>(point));
  m.dirty = 1;
}

void
redraw(const ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", static_cast<OdcArg>(m.window));
}

float
distance(const GeoCoord &a, const GeoCoord &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

int
EqualPointCoords(GeoCoord a, GeoCoord b)
{
  // Exact comparison of the coordinates, with no tolerance.
  return a.x == b.x && a.y == b.y && a.z == b.z ? 1 : 0;
}

int
SortCoords(int count, const GeoCoord *coords, GeoCoord **chain)
{
  *chain = nullptr;
  if (count <= 0 || !coords)
    return 0;
  // Orders the points as a path: it starts at one end of the farthest pair and goes on to the
  // nearest unused point each time. For x = 1, 5, 2, 0 the farthest pair is 5 and 0, so the chain
  // is 5, 2, 1, 0. The caller frees the chain with utl_free.
  const size_t n = size_t(count);
  // A full symmetric table, n times n floats, so memory grows with the square of the number of
  // points.
  std::vector<float> d(n * n, 0.0f);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      d[i * n + j] = d[j * n + i] = distance(coords[i], coords[j]);
  float farthest = 0.0f;
  size_t start = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (d[i * n + j] > farthest) {
        farthest = d[i * n + j];
        start = i;
      }
  auto *out = static_cast<GeoCoord *>(utl_calloc(n, sizeof(GeoCoord)));
  std::vector<bool> used(n, false);
  size_t length = 0, end = start;
  out[length++] = coords[start];
  used[start] = true;
  for (size_t consumed = 0; consumed + 1 < n; ++consumed) {
    // Twice the largest distance lies above every entry of the table, so any unused point can
    // qualify. When farthest is 0 nothing is below the limit, the loop ends at once and the chain
    // has length 1.
    float limit = 2.0f * farthest;
    size_t next = n;
    for (size_t k = 0; k < n; ++k)
      if (!used[k] && d[end * n + k] < limit) {
        limit = d[end * n + k];
        next = k;
      }
    if (next == n)
      break;
    used[next] = true;
    // A point at distance 0 from the chain's end is used up but not added. For x = 0, 0, 3 the
    // second 0 is dropped and the result is 0, 3 with length 2, so the length can be less than
    // count.
    if (limit == 0.0f)
      continue;
    out[length++] = coords[next];
    end = next;
  }
  *chain = out;
  return int(length);
}

int
ZarAddVertices(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  int count = 0;
  // The dialog gets the address of this pointer, so what is freed below is whatever it holds after
  // the dialog has closed.
  auto *points = static_cast<GeoPoint *>(utl_calloc(1, sizeof(GeoPoint)));
  const int accepted = DgbBlockingAddPoints(&count, &points);
  if (accepted) {
    for (int i = 0; i < count; ++i)
      add_point(*m, points[i]);
    redraw(*m);
  }
  utl_free(points);
  return accepted;
}

int
ZarFileVertices(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  const char *chosen = BlockingFileBox(nullptr);
  if (!chosen)
    return 0;
  char name[256];
  std::snprintf(name, sizeof name, "%s", chosen);
  FILE *fd = std::fopen(name, "r");
  if (!fd) {
    std::printf("Could not open the vertex file %s\n", name);
    return 0;
  }
  char line[255];
  while (std::fgets(line, sizeof line, fd)) {
    GeoCoord p{0, 0, 0};
    // A line too long for the buffer would be read in pieces, each taken for a point: it is
    // refused like any other line that holds no point.
    const size_t length = std::strlen(line);
    bool cut = false;
    // A full buffer without a newline is either part of a longer line or a last line of exactly
    // 254 characters. Reading one character further tells them apart: at the end of the file the
    // line is complete.
    if (length == sizeof line - 1 && line[length - 1] != '\n') {
      const int next = std::fgetc(fd);
      cut = next != EOF;
      if (cut)
        std::ungetc(next, fd);
    }
    // All three numbers must be present, so an empty line is refused too. Text after the third
    // number is ignored: "1 2 3 4" gives the point 1, 2, 3.
    if (cut || std::sscanf(line, "%f %f %f", &p.x, &p.y, &p.z) != 3) {
      std::printf("error reading the vertex file %s\n", name);
      // Points from the lines before the bad one stay in the model, which add_point has already
      // marked as changed.
      std::fclose(fd);
      return 0;
    }
    add_point(*m, p);
  }
  std::fclose(fd);
  m->dirty = 1;
  redraw(*m);
  return 1;
}

int
ZarAddCurve(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  std::vector<GeoCoord> pts = selected_points();
  if (pts.size() < 2)
    return 0;
  const char *name = unique(m->geom, "uniqueCurveName");
  OdcObject curve = 0;
  // Two points give a straight line in selection order. With more, SortCoords decides the order
  // along the curve and drops coincident points, so the order of selection does not shape it.
  if (pts.size() == 2) {
    curve = OdcSendFactoryMsg(LineClass, "new", P(&pts[0]), P(&pts[1]), P(name), 0, 0);
  } else {
    GeoCoord *chain = nullptr;
    const int n = SortCoords(int(pts.size()), pts.data(), &chain);
    curve = OdcSendFactoryMsg(SplCrvClass, "new", n, P(chain), P(name), 0, 0);
    utl_free(chain);
    if (curve)
      send(curve, "uniformParam");
  }
  if (!curve)
    return 0;
  // A curve the model accepts is left to it; one it refuses still belongs to this function and has
  // to be freed.
  if (!send(m->geom, "addCurve", static_cast<OdcArg>(curve)))
    send(curve, "free"); // an equal curve is in the model already
  redraw(*m);
  m->dirty = 1;
  return 1;
}

int
ZarDefineLineSegments(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  std::vector<GeoCoord> pts = selected_points();
  GeoCoord *chain = nullptr;
  const int n = SortCoords(int(pts.size()), pts.data(), &chain);
  // Too few distinct points end the command here, before the selection is touched.
  if (n <= 1) {
    utl_free(chain);
    return 0;
  }
  // The highlight is taken off while the selection still lists its objects; after the clear there
  // would be nothing left to go by. The locations were copied earlier, so the chain does not
  // depend on the selection.
  ZarSelectOffDisplay(select_info);
  ZarSelectClear(select_info);
  // A chain of n points gives n - 1 lines, each from one point to the next. The name is asked for
  // inside the loop, after the previous line was offered to the model.
  for (int k = 1; k < n; ++k) {
    const char *name = unique(m->geom, "uniqueCurveName");
    const OdcObject line =
        OdcSendFactoryMsg(LineClass, "new", P(&chain[k - 1]), P(&chain[k]), P(name), 0, 0);
    if (!send(m->geom, "addCurve", static_cast<OdcArg>(line))) {
      send(line, "free"); // an equal curve is in the model already
      continue;
    }
    // Only lines that were really added become the new selection; a refused one was freed above
    // and must not be listed.
    ZarSelectAdd(select_info, line);
  }
  utl_free(chain);
  redraw(*m);
  // Comes after the redraw so that the highlight is drawn over the new picture.
  ZarSelectDisplay(select_info);
  m->dirty = 1;
  return 1;
}

int
ZarDefineArc(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  std::vector<GeoCoord> kept;
  for (const GeoCoord &p : selected_points()) {
    // The first three distinct locations decide the arc; later points are ignored.
    if (kept.size() == 3)
      break;
    bool seen = false;
    for (const GeoCoord &k : kept)
      seen = seen || EqualPointCoords(k, p);
    if (!seen)
      kept.push_back(p);
  }
  if (kept.size() < 3) {
    tell(mult_node_pick);
    return 0;
  }
  const GeoCoord P3[3] = {kept[0], kept[1], kept[2]};
  const float d0 = distance(P3[0], P3[1]), d1 = distance(P3[1], P3[2]), d2 = distance(P3[2], P3[0]);
  // Distances count as equal within 2 percent of the shortest one. With distances 10, 10.1 and 15
  // the tolerance is 0.2, so the first two are equal and the third is not.
  const float tol = 0.02f * std::fmin(d0, std::fmin(d1, d2));
  auto equal = [tol](float a, float b) { return std::fabs(a - b) <= tol; };
  int centre = -1, first = -1, last = -1;
  // When all three distances agree any point could be the centre, so the user chooses. Cancelling
  // ends the command without a message, and a choice outside 0 to 2 is taken as 0.
  if (equal(d0, d1) && equal(d0, d2)) {
    DgbEqualCenter choice{0, P3[0], P3[1], P3[2]};
    if (!DgbBlockingEqualCenter(&choice))
      return 0;
    centre = choice.point < 0 || choice.point > 2 ? 0 : choice.point;
    // The other two points follow the centre in cyclic order: centre 2 gives first 0 and last 1.
    first = (centre + 1) % 3;
    last = (centre + 2) % 3;
  } else if (equal(d0, d1)) {
    // The centre is the point shared by the two equal distances: d0 joins points 0 and 1, d1 joins
    // 1 and 2, so it is point 1. The next two cases work the same way.
    centre = 1, first = 0, last = 2;
  } else if (equal(d0, d2)) {
    centre = 0, first = 1, last = 2;
  } else if (equal(d1, d2)) {
    centre = 2, first = 0, last = 1;
  } else {
    tell(bad_arc_pick);
    return 0;
  }
  GeoCoord a = P3[first], b = P3[last], c = P3[centre];
  const char *name = unique(m->geom, "uniqueCurveName");
  const OdcObject arc = OdcSendFactoryMsg(ArcCrvClass, "new", P(&a), P(&b), P(&c), P(name), 0);
  // The distance test does not rule out points on one line, such as a centre midway between the
  // other two; a null arc is reported as that case.
  if (!arc) {
    tell(colinear_arc);
    return 0;
  }
  if (!send(m->geom, "addCurve", static_cast<OdcArg>(arc)))
    send(arc, "free"); // an equal curve is in the model already
  redraw(*m);
  m->dirty = 1;
  return 1;
}
