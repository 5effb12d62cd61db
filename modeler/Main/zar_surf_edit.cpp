// The commands that edit patches and points of the current model: merging two four-sided
// patches along a shared side, pulling curve ends onto a point, finding and merging points
// closer than a tolerance, and reversing or marking the selected patches.
#include "Main/zar_surf_edit.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/zr_dgb.h"
#include "Geo/geo_defs.h"
#include "Gobj/GeoCurve.h"
#include "Main/zar_models.h"
#include "Main/zar_patches.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

// Runs the editing commands on the model in focus and on the objects selected in it. Each command
// looks up the model, picks the selected objects of the kind it needs, sends messages to the
// geometry, then redraws and shows the selection again; 0 means it had nothing to work on, was
// cancelled or gave up. Merging works from copies of the patch boundaries and from short-lived
// curves and points, which scoped records release. The two node commands share a remembered
// tolerance, so finding the nearest pair first sets what the merge dialog offers.
ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);
ODC_DECLARE_CLASS(SplCrv);

namespace {

struct {
  float equiv_tol; ///< set by "Find Nearest Nodes", offered by "Delete Duplicate Nodes"
} state = {0.0f};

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

// A null answer becomes an empty string, so the name handed to a factory message is never a null
// pointer.
const char *
unique(OdcObject model, OdcMsg selector)
{
  auto name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, selector))));
  return name ? name : "";
}

const char *const no_merge_patch[] = {"Patches cannot be merged.", nullptr};
const char *const equal_nodes[] = {"Curves attached to 'equal' nodes are hilighted.",
                                   "Patches using these curves might need to be recreated.",
                                   nullptr};
const char *const ok_label[] = {"OK", nullptr};

// A model without a window is skipped, so commands can call this unconditionally.
void
redraw(const ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", O(m.window));
}

// Returns its own list in selection order, which stays usable after the selection is cleared. As
// used here, kind 1 is points, 2 curves and 3 patches.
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

/// A patch's boundary curves as point lists, released with the record.
struct Bounds {
  int num = 0;
  GeoCurve *curves = nullptr;
  explicit Bounds(OdcObject patch)
  {
    send(patch, "boundCurves", P(&num), P(&curves));
  }
  // The destructor frees the arrays, so a copy would free them twice.
  Bounds(const Bounds &) = delete;
  Bounds &operator=(const Bounds &) = delete;
  ~Bounds()
  {
    for (int i = 0; i < num && curves; ++i)
      if (curves[i].pts)
        utl_free(curves[i].pts);
    if (curves)
      utl_free(curves);
  }
};

// The comparison is strict: a distance exactly equal to tol does not count as near.
bool
near(const GeoCoord &a, const GeoCoord &b, float tol)
{
  return GeoDist(&a, &b) < tol;
}

/// The objects a merge makes for the loop walk only; freed with the record.
struct Temporaries {
  std::vector<OdcObject> curves, points;
  Temporaries() = default;
  Temporaries(const Temporaries &) = delete;
  Temporaries &operator=(const Temporaries &) = delete;
  // Runs on every way out of the merge, so the early returns there need no clean-up of their own.
  ~Temporaries()
  {
    for (OdcObject o : curves)
      send(o, "free");
    for (OdcObject o : points)
      send(o, "free");
  }
};

/// The same message to every selected patch; the model changed when there was one.
int
each_patch(OdcMsg message, int arg, bool with_arg)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  const std::vector<OdcObject> patches = selected_of_kind(3);
  for (OdcObject p : patches)
    if (with_arg)
      send(p, message, OdcArg(arg));
    else
      send(p, message);
  // An empty list still redraws and returns 1, but leaves the model's changed mark alone.
  if (!patches.empty())
    m->dirty = 1;
  ZarSelectOffDisplay(select_info);
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}

} // namespace

void
zar_surf_edit_reset(void)
{
  state.equiv_tol = 0.0f;
}

int
ZarMergeFace(void)
{
  ZarModel m = zar_model_at(focus_model);
  const std::vector<OdcObject> patches = selected_of_kind(3);
  if (!m || patches.size() < 2)
    return 0;
  // Only the first two selected patches take part, and the tolerance of the first serves for both.
  const OdcObject p = patches[0], q = patches[1];
  float tol = 0.0f;
  send(p, "tolerance", P(&tol));
  const Bounds bp(p), bq(q);
  if (bp.num != 4 || bq.num != 4)
    return 0;

  // Finds the first pair of sides with equal point counts whose ends meet, in the same or opposite
  // direction. Only the end points are compared, not the points between them. Setting si ends both
  // loops.
  int si = -1, sj = -1;
  for (int i = 0; i < 4 && si < 0; ++i)
    for (int j = 0; j < 4 && si < 0; ++j) {
      const GeoCurve &ci = bp.curves[i], &cj = bq.curves[j];
      if (ci.npts != cj.npts || ci.npts < 1)
        continue;
      const GeoCoord &a = ci.pts[0], &b = ci.pts[ci.npts - 1];
      const GeoCoord &c = cj.pts[0], &d = cj.pts[cj.npts - 1];
      if ((near(a, c, tol) && near(b, d, tol)) || (near(a, d, tol) && near(b, c, tol))) {
        si = i;
        sj = j;
      }
    }
  if (si < 0) {
    DgbBlockingMessage(no_merge_patch, ok_label);
    return 0;
  }

  Temporaries temp;
  // Three sides of each patch remain once the shared one is skipped, giving six curves for the
  // outline. Two points make a line, more make a spline.
  for (const auto &[bounds, shared] : {std::pair{&bp, si}, std::pair{&bq, sj}})
    for (int i = 0; i < 4; ++i) {
      if (i == shared)
        continue;
      const GeoCurve &c = bounds->curves[i];
      if (c.npts < 2)
        return 0;
      const char *name = unique(m->geom, "uniqueCurveName");
      temp.curves.push_back(
          c.npts == 2
              ? OdcSendFactoryMsg(LineClass, "new", P(&c.pts[0]), P(&c.pts[1]), P(name), 0, 0)
              : OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(c.npts), P(c.pts), P(name), 0, 0));
      if (!temp.curves.back())
        return 0;
    }

  const GeoCurve &edge = bp.curves[si];
  const GeoCoord &e0 = edge.pts[0], &e1 = edge.pts[edge.npts - 1];
  // Collects the corners of the merged patch: those of p and q not on an end of the shared side.
  // For unit squares side by side, sharing x = 1, p gives (0,0) and (0,1), and q gives (2,0) and
  // (2,1). A third such corner on one patch ends the merge with 0.
  for (const OdcObject patch : {p, q}) {
    int n = 0;
    GeoCoord corners[4];
    send(patch, "corners", P(&n), P(corners));
    int off_edge = 0;
    for (int k = 0; k < n && k < 4; ++k) {
      if (GeoDist(&corners[k], &e0) <= tol || GeoDist(&corners[k], &e1) <= tol)
        continue;
      if (++off_edge > 2 || temp.points.size() >= 4)
        return 0;
      temp.points.push_back(OdcSendFactoryMsg(PointClass, "new", P(&corners[k]),
                                              P(unique(m->geom, "uniquePointName")), 0, 0, 0));
    }
  }

  OdcObject merged = 0;
  Zar_PatchByCurvesCorners(int(temp.curves.size()), temp.curves.data(), int(temp.points.size()),
                           temp.points.data(), &merged, 1);
  // Without a resulting patch the selection stays as it was, though the command still returns 1.
  if (merged) {
    ZarSelectClear(select_info);
    ZarSelectOffDisplay(select_info);
    ZarSelectAdd(select_info, merged);
    redraw(*m);
    ZarSelectDisplay(select_info);
  }
  return 1;
}

int
ZarCongruentEdges(void)
{
  ZarModel m = zar_model_at(focus_model);
  const std::vector<OdcObject> curves = selected_of_kind(2), points = selected_of_kind(1);
  if (!m || curves.empty() || points.empty())
    return 0;
  // Every selected curve is passed on, but only the first selected point is the target; further
  // points are ignored.
  send(m->geom, "congruentEdges", OdcArg(curves.size()), P(curves.data()), O(points[0]));
  m->dirty = 1;
  ZarSelectOffDisplay(select_info);
  ZarSelectClear(select_info);
  redraw(*m);
  return 1;
}

int
ZarNearestNodes(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  OdcObject pair[2] = {0, 0};
  float dist = 0.0f;
  send(m->geom, "nearestPoints", P(pair), P(&dist));
  // Without two distinct points the command stops before the remembered tolerance changes.
  if (!pair[0] || !pair[1] || pair[0] == pair[1])
    return 0;
  // The small margin puts the offered tolerance just above the gap: a distance of 0.25 is offered
  // as 0.251.
  state.equiv_tol = dist + 0.001f;
  char value[64];
  std::snprintf(value, sizeof value, "%16.9g", double(dist));
  const std::string first = std::string("Closest pair of nodes is : ") + value;
  // The array holds a pointer into first, so that string must live until the dialog returns.
  const char *const lines[] = {first.c_str(), "Closest nodes will be hilighted.", nullptr};
  DgbBlockingMessage(lines, ok_label);
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  ZarSelectSetModel(select_info, focus_model);
  ZarSelectAdd(select_info, pair[0]);
  ZarSelectAdd(select_info, pair[1]);
  ZarSelectDisplay(select_info);
  return 1;
}

int
ZarDeleteDuplicateNodes(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  char text[] = "tolerance for nodal equivalence";
  DgbTolerance rec{text, state.equiv_tol};
  // Cancelling keeps both the remembered tolerance and the model unchanged.
  if (!DgbBlockingtolerance(&rec))
    return 0;
  state.equiv_tol = rec.tol_value;
  ZarSelectSetModel(select_info, focus_model);
  // The selection is emptied before the points are merged, so it carries no handles over from
  // before the merge.
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  // The message takes an address; a local copy keeps the remembered value out of its reach.
  float tol = state.equiv_tol;
  send(m->geom, "makePointsEqual", P(&tol));
  DgbBlockingMessage(equal_nodes, ok_label);
  m->dirty = 1;
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}

int
ZarReversePatch(void)
{
  return each_patch("reverse", 0, false);
}

int
ZarInteriorPatch(void)
{
  return each_patch("setInteriorFlag", 1, true);
}

int
ZarExteriorPatch(void)
{
  return each_patch("setInteriorFlag", 0, true);
}

int
ZarReversePatchColor(void)
{
  return each_patch("reverseNormal", 0, false);
}
