// The commands that make surface patches in the current model from the selection: by three or
// four corner points, by a closed loop of curves, by a loop of curves through corner points, as
// a planar polygon; and the two list commands that no menu option binds.
#include "Main/zar_patches.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Geo/geo_defs.h"
#include "Gobj/QuadPath.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"

// The model classes are reached by their class handles alone: their headers and the toolkit's
// do not go together.
ODC_DECLARE_CLASS(BzaPatch);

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

OdcArg
O(OdcObject o)
{
  return static_cast<OdcArg>(o);
}

const char *
surface_name(OdcObject model)
{
  // A null answer becomes an empty string, so callers can pass the name on without a test.
  auto name =
      static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, "uniqueSurfaceName"))));
  return name ? name : "";
}

const char *const bad_patch_pts[] = {"This is not a valid selection for creating a surface patch.",
                                     "To be valid, the selection must contain 3 or 4 unique",
                                     "points, and if there are 4 points, they must define a",
                                     "convex quadrilateral.", nullptr};
const char *const coincident_pts[] = {"No patch was added because the new patch would have",
                                      "been coincident with an already existing patch.", nullptr};
const char *const bad_patch_crvs[] = {
    "This is not a valid selection for creating a surface patch.",
    "The selected curves do not form a 3 or 4 sided closed region.", nullptr};
const char *const bad_patch_crvs_corners[] = {
    "This is not a valid selection for creating a surface patch.",
    "The selected curves and corners do not match.", nullptr};
const char *const ok_label[] = {"OK", nullptr};

void
tell(const char *const *lines)
{
  DgbBlockingMessage(lines, ok_label);
}

// Marks the model changed even when it has no window to redraw, so call it only after something
// was really added.
void
redraw_changed(ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", O(m.window));
  m.dirty = 1;
}

GeoCoord
location(OdcObject point)
{
  GeoCoord p{0, 0, 0};
  send(point, "location", P(&p));
  return p;
}

// The parameter runs from 0 at the curve's start to 1 at its end. It is passed by address, which
// is why u is a local copy here.
GeoCoord
curve_end(OdcObject curve, float u)
{
  GeoCoord p{0, 0, 0};
  send(curve, "evaluate", P(&u), P(&p));
  return p;
}

float
single_distance(const GeoCoord &a, const GeoCoord &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// The locations of the selected points in selection order, a point at distance exactly 0
/// from one kept before skipped; the walk stops once limit points are kept (0: no limit).
std::vector<GeoCoord>
distinct_selected_points(size_t limit)
{
  std::vector<GeoCoord> kept;
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  for (int i = 0; i < n && (limit == 0 || kept.size() < limit); ++i) {
    if (ZarClassify(array[i]) != 1)
      continue;
    const GeoCoord p = location(array[i]);
    bool seen = false;
    // Only an exact match counts as seen, with no tolerance: points 0.001 apart are both kept.
    // Each candidate is compared with the points already kept, so the first of several equal ones
    // decides the position in the order.
    for (const GeoCoord &q : kept)
      if (single_distance(p, q) == 0.0f)
        seen = true;
    if (!seen)
      kept.push_back(p);
  }
  return kept;
}

/// The smallest "tolerance" of the curves.
float
smallest_tolerance(int count, const OdcObject *curves)
{
  float tol = 0.0f;
  for (int i = 0; i < count; ++i) {
    float t = 0.0f;
    send(curves[i], "tolerance", P(&t));
    // The first curve always sets the value, since the starting 0 would otherwise win against
    // every positive tolerance. With no curves the result is 0.
    if (i == 0 || t < tol)
      tol = t;
  }
  return tol;
}

} // namespace

int
FindQuadCorners(GeoCoord p0, GeoCoord p1, GeoCoord p2, GeoCoord p3, GeoCoord out[4])
{
  // The points are copied first, so out may be the array the arguments came from.
  const GeoCoord pts[4] = {p0, p1, p2, p3};
  // Each pairing of diagonals and the corner order it gives.
  struct Pairing {
    // a0-a1 and b0-b1 are the two diagonals. The order takes their ends alternately, a0, b0, a1,
    // b1, which walks round the outline instead of across it. Four points can be paired in just
    // these three ways.
    int a0, a1, b0, b1;
    int order[4];
  };
  const Pairing pairings[3] = {
      {0, 1, 2, 3, {0, 2, 1, 3}}, {0, 2, 1, 3, {0, 1, 2, 3}}, {0, 3, 1, 2, {0, 1, 3, 2}}};
  int found = -1;
  float best = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const Pairing &c = pairings[k];
    GeoLine d1{}, d2{}, perp{};
    GeoGenLine(&pts[c.a0], &pts[c.a1], &d1);
    GeoGenLine(&pts[c.b0], &pts[c.b1], &d2);
    GeoPointPar u = 0, v = 0, w = 0;
    // A pairing whose lines have no valid common perpendicular is passed over, not treated as an
    // error.
    if (GeoPerpLine(&d1, &d2, &perp, &u, &v, &w) != GeoValid)
      continue;
    // Both feet of the perpendicular must lie within the segments; diagonals that meet only when
    // extended do not belong to a convex outline. Written as a negated range test, it also rejects
    // a parameter that is not a number.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
      continue;
    GeoPoint on1{}, on2{};
    GeoEvalLine(&u, &d1, &on1);
    GeoEvalLine(&v, &d2, &on2);
    const float measure = GeoDist(&on1, &on2);
    // The measure is the gap between the diagonals, 0 for flat corners. Given (0,0), (1,1), (1,0),
    // (0,1), the first pairing crosses at u = v = 0.5 with gap 0, so the order is 0, 2, 1, 3:
    // (0,0), (1,0), (1,1), (0,1). The strict comparison keeps the earlier pairing on a tie.
    if (found < 0 || measure < best) {
      found = k;
      best = measure;
    }
  }
  if (found < 0)
    return 0;
  for (int i = 0; i < 4; ++i)
    out[i] = pts[pairings[found].order[i]];
  return 1;
}

int
ZarDefinePatchByCorners(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  std::vector<GeoCoord> corners = distinct_selected_points(4);
  // Only four corners need ordering, because any order of three goes round the triangle. Further
  // distinct points in the selection are ignored, as the walk stops at four.
  if (corners.size() == 4) {
    GeoCoord ordered[4];
    if (!FindQuadCorners(corners[0], corners[1], corners[2], corners[3], ordered)) {
      tell(bad_patch_pts);
      return 0;
    }
    corners.assign(ordered, ordered + 4);
  } else if (corners.size() < 3) {
    tell(bad_patch_pts);
    return 0;
  }
  const char *name = surface_name(m->geom);
  OdcObject existing = 0;
  const OdcReturnVal made = send(m->geom, "addPatchByCorners", OdcArg(corners.size()),
                                 P(corners.data()), P(name), P(&existing));
  if (!made) {
    tell(coincident_pts);
    return 0;
  }
  redraw_changed(*m);
  return 1;
}

int
Zar_PatchByCurves(int count, OdcObject *curves, OdcObject *patch, int message)
{
  *patch = 0;
  ZarModel m = zar_model_at(focus_model);
  if (!m || count < 3 || count > 4 || !curves)
    return 0;
  const float tol = smallest_tolerance(count, curves);
  // The first curve keeps its place and its direction; the loop grows from its end, and open is
  // the position the next curve has to touch.
  GeoCoord open = curve_end(curves[0], 1.0f);
  for (int i = 1; i < count; ++i) {
    int match = -1;
    GeoCoord far_end{};
    // Only curves from i on are searched, as those before it are already placed. Take A from P to
    // Q, B from R to P, C from Q to R: open is Q, B does not touch it, C does and changes places
    // with B; open becomes R, B starts there, and open ends at P.
    for (int j = i; j < count && match < 0; ++j) {
      const GeoCoord start = curve_end(curves[j], 0.0f), end = curve_end(curves[j], 1.0f);
      if (single_distance(start, open) <= tol) {
        match = j;
        far_end = end;
      } else if (single_distance(end, open) <= tol) {
        match = j;
        far_end = start;
      }
    }
    if (match < 0) {
      tell(bad_patch_crvs);
      return 0;
    }
    if (match != i)
      std::swap(curves[i], curves[match]);
    open = far_end;
  }
  // The chain is a loop only if its last free end comes back to the start of the first curve, P in
  // the example above.
  if (single_distance(curve_end(curves[0], 0.0f), open) > tol) {
    tell(bad_patch_crvs);
    return 0;
  }
  const char *name = surface_name(m->geom);
  OdcObject existing = 0;
  const auto made = static_cast<OdcObject>(
      send(m->geom, "addPatchByCurves", OdcArg(count), P(curves), P(name), P(&existing)));
  // No new patch: the caller gets the one the model reported, or 0, and can go on with it even
  // though the answer is 0.
  if (!made) {
    *patch = existing;
    if (message)
      tell(coincident_pts);
    return 0;
  }
  *patch = made;
  // With message 0 the model is neither redrawn nor marked changed; that is left to the caller.
  if (message)
    redraw_changed(*m);
  return 1;
}

int
ZarDefinePatchByCurves(void)
{
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  std::vector<OdcObject> curves;
  // The first four curves in selection order are taken and later ones ignored. Their order among
  // themselves does not matter, since the loop search rearranges the local array.
  for (int i = 0; i < n && curves.size() < 4; ++i)
    if (ZarClassify(array[i]) == 2)
      curves.push_back(array[i]);
  if (curves.size() < 3) {
    tell(bad_patch_crvs);
    return 0;
  }
  OdcObject patch = 0;
  return Zar_PatchByCurves(int(curves.size()), curves.data(), &patch, 1);
}

int
Zar_PatchByCurvesCorners(
    int ncurves, OdcObject *curves, int npoints, OdcObject *points, OdcObject *patch, int message)
{
  *patch = 0;
  ZarModel m = zar_model_at(focus_model);
  if (!m || ncurves < 1 || npoints < 1 || !curves || !points)
    return 0;
  const float tol = smallest_tolerance(ncurves, curves);
  // Entry i is the location of points[i], so a match found by position leads back to the point
  // object.
  std::vector<GeoCoord> given(static_cast<size_t>(npoints));
  for (int i = 0; i < npoints; ++i)
    given[size_t(i)] = location(points[i]);

  // The walk starts at points[0], so it opens both lists. vertices collects every point passed on
  // the loop, corners only the given ones, and nseg counts the curves on each side.
  std::vector<OdcObject> loop, vertices{points[0]}, corners{points[0]};
  std::vector<int> orient;
  int nseg[4] = {0, 0, 0, 0};
  int side_count = 1, side = 0, previous = -1;
  GeoCoord here = given[0];
  auto refuse = [] {
    tell(bad_patch_crvs_corners);
    return 0;
  };
  while (int(loop.size()) < ncurves) {
    int entered = -1, along = 0;
    GeoCoord far_end{};
    for (int j = 0; j < ncurves && entered < 0; ++j) {
      // The curve just walked ends at here and would match again at once, sending the walk
      // straight back.
      if (j == previous)
        continue;
      const GeoCoord start = curve_end(curves[j], 0.0f), end = curve_end(curves[j], 1.0f);
      // A curve touched at its start is walked along its own direction, one touched at its end
      // against it. The flag goes into orient at the same position as the curve in loop.
      if (single_distance(start, here) <= tol) {
        entered = j;
        along = OrientAlong;
        far_end = end;
      } else if (single_distance(end, here) <= tol) {
        entered = j;
        along = OrientAgainst;
        far_end = start;
      }
    }
    if (entered < 0)
      return refuse();
    loop.push_back(curves[entered]);
    orient.push_back(along);
    previous = entered;
    here = far_end;
    int corner = -1;
    for (int k = 0; k < npoints && corner < 0; ++k)
      if (single_distance(given[size_t(k)], here) <= tol)
        corner = k;
    if (corner >= 0) {
      vertices.push_back(points[corner]);
      // Coming back to the first point adds it a second time, so a full round may hold one corner
      // more than the points given.
      corners.push_back(points[corner]);
      // A loop of at most four sides: the side counts have room for four.
      if (int(corners.size()) > npoints + 1 || side >= 4)
        return refuse();
      // The side's count is stored and the next begins at 1, because a new side has at least one
      // curve.
      nseg[side++] = side_count;
      side_count = 1;
    } else {
      float t = tol;
      OdcObject found = 0;
      // A curve end that is not a given corner must lie on a point of the model, which becomes a
      // vertex inside the side. If there is none the loop is refused.
      if (!send(m->geom, "duplicatePoint", P(&here), P(&t), P(&found)) || !found)
        return refuse();
      vertices.push_back(found);
      ++side_count;
    }
  }
  // The walk must finish on the object it started from. For A-B, B-M, M-C, C-A with corners A, B,
  // C and a model point M, corners is A, B, C, A, vertices is A, B, M, C, A, and nseg is 1, 2, 1,
  // 0.
  if (corners.size() < 2 || corners.back() != corners.front())
    return refuse();
  // The closing copy of the first point is dropped from both lists, leaving four vertices and
  // three corners in that example.
  vertices.pop_back();
  corners.pop_back();
  const int ncorner = int(corners.size());
  if (ncorner != 3 && ncorner != 4)
    return refuse();

  // The record points into the local vectors, which therefore must not change or go away until the
  // message below has returned.
  PatchData data{};
  data.ncrv = int(loop.size());
  data.curves = loop.data();
  data.orient = orient.data();
  for (int k = 0; k < 4; ++k)
    data.nseg[k] = nseg[k];
  data.npts = int(vertices.size());
  data.points = vertices.data();
  data.ncorner = ncorner;
  data.corners = corners.data();
  const char *name = surface_name(m->geom);
  OdcObject existing = 0;
  const auto made = static_cast<OdcObject>(
      send(m->geom, "addPatchByCurvesAndCorners", P(&data), P(name), P(&existing)));
  if (made) {
    *patch = made;
    if (message)
      redraw_changed(*m);
    return 1;
  }
  // Without a new patch there are two cases: an equal one exists and is handed back, or the model
  // refused the loop.
  if (existing) {
    *patch = existing;
    if (message)
      tell(coincident_pts);
  } else if (message) {
    tell(bad_patch_crvs_corners);
  }
  return 0;
}

int
ZarDefinePatchByCurvesCorners(void)
{
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  std::vector<OdcObject> curves, points;
  // Selection order matters for the points: the first one selected is where the walk round the
  // loop begins. All selected curves must be used by the loop.
  for (int i = 0; i < n; ++i) {
    const int kind = ZarClassify(array[i]);
    if (kind == 2)
      curves.push_back(array[i]);
    else if (kind == 1)
      points.push_back(array[i]);
  }
  if (curves.empty() || points.empty()) {
    tell(bad_patch_crvs_corners);
    return 0;
  }
  OdcObject patch = 0;
  return Zar_PatchByCurvesCorners(int(curves.size()), curves.data(), int(points.size()),
                                  points.data(), &patch, 1);
}

int
ZarDefinePlanarPoly(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  std::vector<GeoCoord> pts = distinct_selected_points(0);
  // Fewer than three distinct points end the command without a message.
  if (pts.size() <= 2)
    return 0;
  const char *name = surface_name(m->geom);
  OdcObject existing = 0;
  if (!send(m->geom, "addPlanarPolygon", OdcArg(pts.size()), P(pts.data()), P(name),
            P(&existing))) {
    tell(coincident_pts);
    return 0;
  }
  redraw_changed(*m);
  return 1;
}

void
ZarDefinePatchByGrid(float *, float *, ZarObjList)
{
  std::fputs("Update Implementation \n", stdout);
}

void
ZarDefineTriPatchByGrid(ZarObjList objects)
{
  // A cubic triangular patch has rows of 4, 3, 2 and 1 control points, ten in all, so any other
  // number is refused. The points are passed on in list order, with equal ones kept.
  if (!objects || objects->number != 10 || !objects->list) {
    std::fputs("Must specify ten points for a triangular patch\n", stdout);
    return;
  }
  ZarModel m = zar_model_at(zar_focus_index());
  if (!m)
    return;
  const char *name = surface_name(m->geom);
  GeoCoord pts[10];
  for (int i = 0; i < 10; ++i)
    pts[i] = location(objects->list[i]);
  const OdcObject patch = OdcSendFactoryMsg(BzaPatchClass, "new", P(pts), P(name), 0, 0, 0);
  if (!patch)
    return;
  OdcObject existing = 0;
  // The patch must exist before it can be compared. An equal one in the model means the new object
  // is freed here; otherwise it is handed to the model, and only then is the model marked changed.
  if (send(m->geom, "duplicatePatch", O(patch), P(&existing)))
    send(patch, "free");
  else {
    send(m->geom, "addSurface", O(patch));
    m->dirty = 1;
  }
  if (m->window)
    send(m->geom, "display", O(m->window));
}
