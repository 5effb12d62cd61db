// The commands that replace curves of the current model by other curves: merging an open chain
// into one spline, splitting at a point or into equal pieces, cutting with a plane; and the
// list commands (polynomial fit, crossing with a patch, piece between patches) that no menu
// option binds. Curves a command replaces are deleted and freed by the command itself: the
// user's cut buffer stays as it was.
#include "Main/zar_curve_edit.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_defs.h"
#include "Main/zar_models.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(SplCrv);
ODC_DECLARE_CLASS(PolyCrv);
ODC_DECLARE_CLASS(Plane);

namespace {

/// The intervals of each piece of "In Equal Segments": a spline through five points.
constexpr int NPTS = 4;

struct {
  int num_seg; ///< offered by "In Equal Segments", the count last accepted
} state = {3};

OdcReturnVal
send(OdcObject target,
     OdcMsg selector,
     OdcArg a1 = 0,
     OdcArg a2 = 0,
     OdcArg a3 = 0,
     OdcArg a4 = 0,
     OdcArg a5 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, a5, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

OdcArg
O(OdcObject o)
{
  return static_cast<OdcArg>(o);
}

const char *
unique(OdcObject model, OdcMsg selector)
{
  auto name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, selector))));
  return name ? name : "";
}

const char *const bad_segments[] = {"The number of segments must be at least 1.", nullptr};
const char *const ok_label[] = {"OK", nullptr};

GeoCoord
curve_at(OdcObject curve, float u)
{
  GeoCoord p{0, 0, 0};
  send(curve, "evaluate", P(&u), P(&p));
  return p;
}

void
redraw(const ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", O(m.window));
}

/// The selected curves in selection order.
std::vector<OdcObject>
selected_curves()
{
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  std::vector<OdcObject> out;
  for (int i = 0; i < n; ++i)
    if (ZarClassify(array[i]) == 2)
      out.push_back(array[i]);
  return out;
}

/// A spline through the points under a new name of the model, not yet in it; 0 when none can be
/// made.
OdcObject
make_spline(OdcObject model, const std::vector<GeoCoord> &pts)
{
  return OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(pts.size()), P(pts.data()),
                           P(unique(model, "uniqueCurveName")), 0, 0);
}

/// The spline joins the model, parametrised by arc length; when the model holds an equal curve
/// already, that one stands for it and the spline is freed (0).
OdcObject
keep_spline(OdcObject model, OdcObject curve)
{
  if (!send(model, "addCurve", O(curve))) {
    send(curve, "free");
    return 0;
  }
  send(curve, "uniformParam");
  return curve;
}

OdcObject
add_point(OdcObject model, GeoCoord p)
{
  const OdcObject point =
      OdcSendFactoryMsg(PointClass, "new", P(&p), P(unique(model, "uniquePointName")), 0, 0, 0);
  send(model, "addPoint", O(point));
  return point;
}

/// A curve the command replaced leaves the model and is freed.
void
discard(OdcObject model, OdcObject curve)
{
  send(model, "delete", O(curve));
  send(curve, "free");
}

void
invalid_collection()
{
  std::fputs("Invalid collection of edges to merge./n", stdout);
  std::fflush(stdout);
}

/// Which curve touches the end p of curve i, by the first rule of the merge: -1 none, -2 two
/// different curves (the collection is then invalid).
int
touching(const std::vector<GeoCoord> &starts,
         const std::vector<GeoCoord> &ends,
         int i,
         const GeoCoord &p,
         float tol)
{
  int found = -1;
  for (int j = 0; j < int(starts.size()); ++j) {
    if (j == i)
      continue;
    const bool touch = GeoDist(&p, &starts[size_t(j)]) < tol || GeoDist(&p, &ends[size_t(j)]) < tol;
    if (!touch || j == found)
      continue;
    if (found >= 0)
      return -2;
    found = j;
  }
  return found;
}

} // namespace

void
zar_curve_edit_reset(void)
{
  state.num_seg = 3;
}

int
ZarMergeCrv(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  const std::vector<OdcObject> curves = selected_curves();
  const int n = int(curves.size());
  if (n == 0) {
    invalid_collection();
    return 0;
  }
  std::vector<GeoCoord> starts(static_cast<size_t>(n)), ends(static_cast<size_t>(n));
  float tol = 0.1f;
  for (int i = 0; i < n; ++i) {
    starts[size_t(i)] = curve_at(curves[size_t(i)], 0.0f);
    ends[size_t(i)] = curve_at(curves[size_t(i)], 1.0f);
    const float chord = GeoDist(&starts[size_t(i)], &ends[size_t(i)]);
    if (chord < tol)
      tol = chord;
  }
  tol *= 0.01f;

  std::vector<int> edge1(static_cast<size_t>(n)), edge2(static_cast<size_t>(n));
  int free_ends = 0;
  for (int i = 0; i < n; ++i) {
    edge1[size_t(i)] = touching(starts, ends, i, starts[size_t(i)], tol);
    edge2[size_t(i)] = touching(starts, ends, i, ends[size_t(i)], tol);
    if (edge1[size_t(i)] == -2 || edge2[size_t(i)] == -2 ||
        (edge1[size_t(i)] < 0 && edge2[size_t(i)] < 0)) {
      invalid_collection();
      return 0;
    }
    if (edge1[size_t(i)] < 0 || edge2[size_t(i)] < 0)
      ++free_ends;
  }
  if (free_ends == 0 || free_ends > 2) {
    invalid_collection();
    return 0;
  }

  // The chain from the first curve with a free end; one that leaves curves out (a closed
  // loop beside it) is no chain either.
  int current = 0;
  while (edge1[size_t(current)] >= 0 && edge2[size_t(current)] >= 0)
    ++current;
  std::vector<int> chain{current};
  for (int left = -1; int(chain.size()) <= n;) {
    const int e1 = edge1[size_t(current)], e2 = edge2[size_t(current)];
    const int next = e1 >= 0 && e1 != left ? e1 : e2 >= 0 && e2 != left ? e2 : -1;
    if (next < 0)
      break;
    left = current;
    current = next;
    chain.push_back(current);
  }
  if (int(chain.size()) != n) {
    invalid_collection();
    return 0;
  }

  // Orientation along the chain: 0 from parameter 0 to 1, 1 from 1 to 0.
  std::vector<int> orient(static_cast<size_t>(n), 0);
  for (int k = 0; k + 1 < n; ++k) {
    const size_t a = size_t(chain[size_t(k)]), b = size_t(chain[size_t(k) + 1]);
    const float d[4] = {GeoDist(&starts[a], &starts[b]), GeoDist(&starts[a], &ends[b]),
                        GeoDist(&ends[a], &starts[b]), GeoDist(&ends[a], &ends[b])};
    int best = 0;
    for (int q = 1; q < 4; ++q)
      if (d[q] < d[best])
        best = q;
    if (d[best] > tol) {
      std::puts("Edge end points do not match.");
      std::fflush(stdout);
      return 0;
    }
    if (k == 0)
      orient[size_t(k)] = best < 2 ? 1 : 0;
    orient[size_t(k) + 1] = best == 1 || best == 3 ? 1 : 0;
  }

  std::vector<GeoCoord> pts;
  pts.reserve(size_t(20 * n));
  for (int k = 0; k < n; ++k) {
    const OdcObject c = curves[size_t(chain[size_t(k)])];
    const bool back = orient[size_t(k)] == 1;
    if (k == 0)
      pts.push_back(curve_at(c, back ? 1.0f : 0.0f));
    if (static_cast<int>(send(c, "getNumSegments")) > 1)
      for (int s = 1; s <= 9; ++s)
        pts.push_back(curve_at(c, float(back ? 10 - s : s) / 10.0f));
    pts.push_back(curve_at(c, back ? 0.0f : 1.0f));
  }
  // Without the new curve the chain stays as it is.
  const OdcObject merged = make_spline(m->geom, pts);
  if (!merged)
    return 0;
  keep_spline(m->geom, merged);
  redraw(*m);
  m->dirty = 1;

  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  for (int k : chain)
    discard(m->geom, curves[size_t(k)]);
  redraw(*m);
  return 1;
}

int
ZarSplitCrvInSegments(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  int count = state.num_seg;
  if (!DgbBlockingNumberSegments(&count))
    return 0;
  // No pieces would replace the curves: refused before anything changes.
  if (count < 1) {
    DgbBlockingMessage(bad_segments, ok_label);
    return 0;
  }
  state.num_seg = count;
  std::vector<OdcObject> replaced;
  for (OdcObject c : selected_curves()) {
    send(c, "uniformParam");
    std::vector<OdcObject> pieces;
    std::vector<GeoCoord> ends;
    for (int i = 0; i < count; ++i) {
      std::vector<GeoCoord> pts{curve_at(c, float(i) / float(count))};
      for (int k = 1; k <= NPTS; ++k)
        pts.push_back(curve_at(c, float(NPTS * i + k) / float(NPTS * count)));
      if (i + 1 < count)
        ends.push_back(pts.back());
      pieces.push_back(make_spline(m->geom, pts));
    }
    // A curve keeps its place unless every piece could be made.
    bool whole = true;
    for (OdcObject piece : pieces)
      whole = whole && piece;
    if (!whole) {
      for (OdcObject piece : pieces)
        if (piece)
          send(piece, "free");
      continue;
    }
    // The curve leaves the model before its pieces come in: the model would refuse a single
    // piece as equal to it, and the curve would go with nothing in its place.
    send(m->geom, "delete", O(c));
    replaced.push_back(c);
    for (const GeoCoord &p : ends)
      add_point(m->geom, p);
    for (OdcObject piece : pieces)
      keep_spline(m->geom, piece);
    m->dirty = 1;
  }
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  for (OdcObject c : replaced)
    send(c, "free");
  redraw(*m);
  return 1;
}

int
SplitCurve(OdcObject curve, GeoCoord *point, OdcObject *first, OdcObject *second)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || !curve || !point)
    return 0;
  send(curve, "uniformParam");
  float t = 0.0f;
  if (!send(curve, "findParameter", P(point), P(&t)))
    return 0;
  // At an end one piece would have no length.
  const GeoCoord placed = curve_at(curve, t), start = curve_at(curve, 0.0f),
                 end = curve_at(curve, 1.0f);
  float tol = 0.0f;
  send(curve, "tolerance", P(&tol));
  if (!(t > 0.0f && t < 1.0f) || GeoDist(&placed, &start) <= tol || GeoDist(&placed, &end) <= tol)
    return 0;
  *point = placed;
  const int s = static_cast<int>(send(curve, "getNumSegments"));
  if (s < 1)
    return 0;
  std::vector<GeoCoord> a, b;
  for (int k = 0; k < s; ++k) {
    a.push_back(curve_at(curve, t * float(k) / float(s)));
    b.push_back(curve_at(curve, t + (1.0f - t) * float(k) / float(s)));
  }
  a.push_back(curve_at(curve, t));
  b.push_back(curve_at(curve, 1.0f));
  OdcObject one = make_spline(m->geom, a), two = make_spline(m->geom, b);
  if (!one || !two) {
    for (OdcObject piece : {one, two})
      if (piece)
        send(piece, "free");
    return 0;
  }
  one = keep_spline(m->geom, one);
  two = keep_spline(m->geom, two);
  if (first)
    *first = one;
  if (second)
    *second = two;
  discard(m->geom, curve);
  return 1;
}

int
ZarSplitCrvAtPoint(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  const OdcObject curve = n == 1 ? array[0] : 0;
  ZarSelectClear(select_info);
  if (!curve || ZarClassify(curve) != 2) {
    std::puts("Only one edge can be split at a point.");
    std::fflush(stdout);
    return 0;
  }
  const GeoCoord mid = curve_at(curve, 0.5f);
  DgbCoordinates typed{mid.x, mid.y, mid.z};
  if (!DgbBlockingCoordinates(&typed))
    return 0;
  GeoCoord at{typed.x, typed.y, typed.z};
  OdcObject one = 0, two = 0;
  if (!SplitCurve(curve, &at, &one, &two))
    return 0;
  const OdcObject point = add_point(m->geom, at);
  m->dirty = 1;
  ZarSelectAdd(select_info, point);
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}

int
ZarCutCurveWithPlane(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  if (uikglobal.gbl_message) {
    uikglobal.gbl_message(cLear, "");
    uikglobal.gbl_message(Info, "Define cutting plane using three points.");
  }
  int count = 0;
  GeoPoint *typed = nullptr;
  const int accepted = DgbBlockingAddPoints(&count, &typed);
  OdcObject plane = 0;
  if (accepted && count >= 3 && typed)
    plane = OdcSendFactoryMsg(PlaneClass, "new", P(&typed[0]), P(&typed[1]), P(&typed[2]),
                              P("CuttingPlane"), 0);
  if (typed)
    utl_free(typed);
  if (!plane)
    return 0;
  const std::vector<OdcObject> curves = selected_curves();
  ZarSelectClear(select_info);
  std::vector<OdcObject> made;
  for (OdcObject c : curves) {
    GeoCoord cut{0, 0, 0};
    float par = 0.0f;
    if (!send(plane, "intersect", O(c), P(&cut), P(&par)))
      continue;
    std::printf("Intersection point is  %f  %f  %f\n", cut.x, cut.y, cut.z);
    if (SplitCurve(c, &cut, nullptr, nullptr))
      made.push_back(add_point(m->geom, cut));
  }
  send(plane, "free");
  m->dirty = 1;
  for (OdcObject p : made)
    ZarSelectAdd(select_info, p);
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}

void
ZarDefinePoly(float *order, ZarObjList objects)
{
  if (!objects || objects->number < 2 || !objects->list || !order) {
    std::puts("Must specify at least two points");
    return;
  }
  // Below order 1 there is no curve to fit (and a negative order sizes nothing).
  if (!(std::isfinite(*order) && *order >= 1.0f && *order <= float(objects->number - 1))) {
    std::puts("The order must be at least 1 and below the number of points");
    return;
  }
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return;
  const char *name = unique(m->geom, "uniqueCurveName");
  std::vector<GeoCoord> pts(size_t(objects->number));
  for (int i = 0; i < objects->number; ++i)
    send(objects->list[i], "location", P(&pts[size_t(i)]));
  const OdcObject curve = OdcSendFactoryMsg(PolyCrvClass, "new", OdcArg(int(*order)),
                                            OdcArg(objects->number), P(pts.data()), P(name), 0);
  if (!curve)
    return;
  send(curve, "uniformParam");
  send(m->geom, "addCurve", O(curve));
  redraw(*m);
}

void
ZarIntersect(ZarObjList curves, ZarObjList patches)
{
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m || !curves || !patches || curves->number < 1 || patches->number < 1)
    return;
  GeoCoord hit{0, 0, 0}, unused{0, 0, 0};
  float par = 0.0f;
  if (send(patches->list[0], "intersect", O(curves->list[0]), P(&hit), P(&par), 0, P(&unused)))
    add_point(m->geom, hit);
  redraw(*m);
}

void
ZarSpanningCrv(ZarObjList curves, ZarObjList patches)
{
  if (!curves || curves->number != 1) {
    std::puts("Must specify one curve");
    return;
  }
  if (!patches || patches->number < 1 || patches->number > 2) {
    std::puts("Must specify one or two surfaces");
    return;
  }
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return;
  const OdcObject curve = curves->list[0];
  const OdcObject p1 = patches->list[0], p2 = patches->list[patches->number - 1];
  GeoCoord first{0, 0, 0}, second{0, 0, 0}, unused{0, 0, 0};
  float t1 = 0.0f, t2 = 0.0f;
  if (!send(p1, "intersect", O(curve), P(&first), P(&t1), 0, P(&unused)))
    return redraw(*m);
  add_point(m->geom, first);
  if (!send(p2, "intersect", O(curve), P(&second), P(&t2), 1, P(&first)))
    return redraw(*m);
  add_point(m->geom, second);
  if (t2 < t1)
    std::swap(t1, t2);
  const int k = static_cast<int>(send(curve, "order"));
  if (k >= 1) {
    std::vector<GeoCoord> pts;
    for (int i = 0; i <= k; ++i)
      pts.push_back(curve_at(curve, t1 + (t2 - t1) * float(i) / float(k)));
    const OdcObject piece =
        OdcSendFactoryMsg(PolyCrvClass, "new", OdcArg(k), OdcArg(k + 1), P(pts.data()),
                          P(unique(m->geom, "uniqueCurveName")), 0);
    if (piece)
      send(m->geom, "addCurve", O(piece));
  }
  redraw(*m);
}
