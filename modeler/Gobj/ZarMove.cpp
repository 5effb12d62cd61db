// The model's transformations: moving and turning items in place, mirrored and translated
// copies, and the sweeps that build the surfaces between an item and its moved copy.

#include "Gobj/ZarObject.h"

#include "Gobj/PlnPatch.h"
#include "Gobj/Point.h"
#include "Gobj/SplCrv.h"
#include "Gobj/gobj_int.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfTurn = 3.141592653589793;
// Turns this close to a half turn have no shorter arc: the two ends lie opposite.
constexpr double kHalfTurnBand = 1e-3;

// The kind of the object's entry among the items directly in the model, 0 when it has none.
int
item_kind(OdcObject self, OdcObject obj)
{
  int kind = 0;
  gobj_for_items(gobj_model(self).gcomp, [&](const gcmItem &item, tblKey) {
    if (item.obj == obj)
      kind = item.obj_type;
    return kind == 0;
  });
  return kind;
}

const char *
unique_name(OdcObject self, int kind)
{
  const char *sel = kind == GeoTypePoint   ? "uniquePointName"
                    : kind == GeoTypeCurve ? "uniqueCurveName"
                                           : "uniqueSurfaceName";
  return reinterpret_cast<const char *>(gobj_send(self, sel));
}

OdcObject
copy_of(OdcObject self, OdcObject item, int kind)
{
  return static_cast<OdcObject>(gobj_send(item, "duplicate", gobj_ptr(unique_name(self, kind))));
}

// A curve the model refuses as equal to one of its own is freed, and that curve answered in
// its place: nothing is left that no one owns.
OdcObject
keep_curve(OdcObject self, OdcObject curve)
{
  if (!curve || gobj_send(self, "addCurve", gobj_obj(curve)))
    return curve;
  float tol = 0.0f;
  gobj_send(curve, "tolerance", gobj_ptr(&tol));
  OdcObject existing = 0;
  gobj_send(self, "duplicateCurve", gobj_obj(curve), gobj_ptr(&tol), gobj_ptr(&existing));
  gobj_send(curve, "free");
  return existing;
}

// A moved cap or a mirrored patch joins the model unless an equal patch is there already.
bool
keep_patch(OdcObject self, OdcObject patch)
{
  OdcObject dup = 0;
  if (gobj_send(self, "duplicatePatch", gobj_obj(patch), gobj_ptr(&dup))) {
    gobj_send(patch, "free");
    return false;
  }
  gobj_send(self, "addSurface", gobj_obj(patch));
  return true;
}

void
side_patch(OdcObject self, int n, GeoCoord *corners)
{
  const char *name = unique_name(self, GeoTypeSurface);
  OdcObject dup = 0;
  zo_add_patch_by_corners(self, "addPatchByCorners", n, gobj_ptr(corners), gobj_ptr(name),
                          gobj_ptr(&dup), 0, 0);
}

// The patch's boundary vertices in the order its loop runs: every vertex of a planar polygon,
// the corners of the others.
std::vector<GeoCoord>
loop_vertices(OdcObject patch)
{
  if (gobj_send(patch, "isKindOf", gobj_ptr(PlnPatchClass))) {
    GeoCoord *pts = nullptr;
    int n = 0;
    gobj_send(patch, "interpPoints", gobj_ptr(&pts), gobj_ptr(&n));
    std::vector<GeoCoord> out(pts, pts + (pts && n > 0 ? n : 0));
    if (pts)
      utl_free(pts);
    return out;
  }
  int n = 0;
  GeoCoord corners[4];
  gobj_send(patch, "corners", gobj_ptr(&n), gobj_ptr(corners));
  return std::vector<GeoCoord>(corners, corners + (n > 0 && n <= 4 ? n : 0));
}

// 1 when the loop runs from s to e between two consecutive vertices, -1 from e to s, else 0.
int
runs_along(const std::vector<GeoCoord> &loop, const GeoCoord &s, const GeoCoord &e, float tol)
{
  for (size_t k = 0; k < loop.size(); ++k) {
    const GeoCoord &a = loop[k], &b = loop[(k + 1) % loop.size()];
    if (gobj_within(a, s, tol) && gobj_within(b, e, tol))
      return 1;
    if (gobj_within(a, e, tol) && gobj_within(b, s, tol))
      return -1;
  }
  return 0;
}

// The side of a curve of the list, oriented against the listed patches of the model.
void
side_patch_of(
    OdcObject self, int n, const OdcObject *objs, OdcObject curve, int count, GeoCoord *corners)
{
  float tol = 0.0f;
  gobj_send(curve, "tolerance", gobj_ptr(&tol));
  std::vector<OdcObject> patches;
  for (int i = 0; i < n; ++i)
    if (item_kind(self, objs[i]) == GeoTypeSurface)
      patches.push_back(objs[i]);
  gobj_orient_side(corners, count, gobj_curve_at(curve, 0.0f), gobj_curve_at(curve, 1.0f), tol,
                   patches.data(), static_cast<int>(patches.size()));
  side_patch(self, count, corners);
}

void
replace(OdcObject *entry, OdcObject by)
{
  if (by)
    *entry = by;
}

} // namespace

void
gobj_orient_side(GeoCoord *corners,
                 int count,
                 const GeoCoord &s,
                 const GeoCoord &e,
                 float tol,
                 const OdcObject *patches,
                 int npatches)
{
  const int side = runs_along(std::vector<GeoCoord>(corners, corners + count), s, e, tol);
  int loop = 0;
  for (int i = 0; i < npatches && loop == 0; ++i)
    loop = runs_along(loop_vertices(patches[i]), s, e, tol);
  if (side != 0 && side == loop)
    for (int a = 1, b = count - 1; a < b; ++a, --b)
      std::swap(corners[a], corners[b]);
}

OdcReturnVal
zo_translate(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a2);
  for (int i = 0; i < static_cast<int>(a1); ++i)
    if (item_kind(self, objs[i]))
      gobj_send(objs[i], "translate", a3);
  return self;
}

OdcReturnVal
zo_translate_axis(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a2);
  for (int i = 0; i < static_cast<int>(a1); ++i)
    if (item_kind(self, objs[i]))
      gobj_send(objs[i], "rotateAxis", a3, a4);
  return self;
}

// Mirrored patches are turned, so that a mirrored solid faces outwards as its original does.
OdcReturnVal
zo_mirror(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a2);
  for (int i = 0; i < static_cast<int>(a1); ++i) {
    const int kind = item_kind(self, objs[i]);
    if (!kind)
      continue;
    const OdcObject copy = kind == GeoTypeGroup
                               ? static_cast<OdcObject>(gobj_send(objs[i], "duplicate"))
                               : copy_of(self, objs[i], kind);
    if (!copy)
      continue;
    // A group leaves the flag as it was when no member moves.
    int on_plane = 1;
    gobj_send(copy, "mirror", a3, a4, gobj_ptr(&on_plane));
    if (on_plane) {
      gobj_send(copy, "free");
      continue;
    }
    switch (kind) {
    case GeoTypePoint:
      gobj_send(self, "addPoint", gobj_obj(copy));
      objs[i] = copy;
      break;
    case GeoTypeCurve:
      replace(&objs[i], keep_curve(self, copy));
      break;
    case GeoTypeGroup:
      gobj_send(self, "addGroup", gobj_obj(copy), 0);
      objs[i] = copy;
      break;
    default:
      // A reflection turns a closed solid's faces inwards: the copy is turned back.
      gobj_send(copy, "reverse");
      if (keep_patch(self, copy))
        objs[i] = copy;
      break;
    }
  }
  return self;
}

OdcReturnVal
zo_sweep(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a2);
  for (int i = 0; i < static_cast<int>(a1); ++i) {
    const OdcObject item = objs[i];
    const int kind = item_kind(self, item);
    if (kind == GeoTypeGroup) {
      replace(&objs[i], static_cast<OdcObject>(gobj_send(item, "sweep", a3, gobj_obj(self), 0)));
      continue;
    }
    if (!kind)
      continue;
    const OdcObject copy = copy_of(self, item, kind);
    if (!copy)
      continue;
    gobj_send(copy, "translate", a3);
    if (kind == GeoTypePoint) {
      gobj_send(self, "addPoint", gobj_obj(copy));
      const GeoCoord from = gobj_location(item), to = gobj_location(copy);
      keep_curve(self, OdcSendFactoryMsg(LineClass, "new", gobj_ptr(&from), gobj_ptr(&to),
                                         gobj_ptr(unique_name(self, GeoTypeCurve)), 0, 0));
      objs[i] = copy;
    } else if (kind == GeoTypeCurve) {
      GeoCoord corners[4] = {gobj_curve_at(item, 0.0f), gobj_curve_at(item, 1.0f),
                             gobj_curve_at(copy, 1.0f), gobj_curve_at(copy, 0.0f)};
      const OdcObject kept = keep_curve(self, copy);
      side_patch_of(self, static_cast<int>(a1), objs, item, 4, corners);
      replace(&objs[i], kept);
    } else {
      gobj_send(copy, "reverse");
      if (keep_patch(self, copy))
        objs[i] = copy;
    }
  }
  return self;
}

OdcReturnVal
zo_sweep_axis(ODC_METHOD_PARAMS)
{
  auto *objs = gobj_arg<OdcObject>(a2);
  const auto line = static_cast<OdcObject>(a3);
  const float angle = *gobj_arg<const float>(a4);
  const GeoCoord a = gobj_curve_at(line, 0.0f), b = gobj_curve_at(line, 1.0f);
  GeoLine axis;
  GeoGenLine(&a, &b, &axis);
  auto foot = [&](const GeoCoord &p) {
    GeoCoord f{0.0f, 0.0f, 0.0f};
    GeoPointPar t = 0.0f;
    GeoClstPtLine(&axis, &p, &f, &t);
    return f;
  };
  auto on_axis = [&](const GeoCoord &p) {
    const GeoCoord f = foot(p);
    return GeoDist(&p, &f) == 0.0f;
  };
  for (int i = 0; i < static_cast<int>(a1); ++i) {
    const OdcObject item = objs[i];
    const int kind = item_kind(self, item);
    if (kind == GeoTypeGroup) {
      replace(&objs[i],
              static_cast<OdcObject>(gobj_send(item, "sweepAxis", a3, a4, gobj_obj(self), 0)));
      continue;
    }
    if (kind == GeoTypePoint) {
      const GeoCoord p = gobj_location(item), f = foot(p);
      if (GeoDist(&p, &f) == 0.0f)
        continue;
      const OdcObject copy = copy_of(self, item, kind);
      gobj_send(copy, "rotateAxis", a3, a4);
      gobj_send(self, "addPoint", gobj_obj(copy));
      const GeoCoord p2 = gobj_location(copy);
      const char *name = unique_name(self, GeoTypeCurve);
      if (keep_curve(self, gobj_sweep_arc(line, angle, p, p2, f, name)))
        objs[i] = copy;
    } else if (kind == GeoTypeCurve) {
      const GeoCoord s = gobj_curve_at(item, 0.0f), e = gobj_curve_at(item, 1.0f);
      const bool s_on = on_axis(s), e_on = on_axis(e);
      if (s_on && e_on && gobj_send(item, "isKindOf", gobj_ptr(LineClass)))
        continue;
      const OdcObject copy = copy_of(self, item, kind);
      gobj_send(copy, "rotateAxis", a3, a4);
      const GeoCoord s2 = gobj_curve_at(copy, 0.0f), e2 = gobj_curve_at(copy, 1.0f);
      const OdcObject kept = keep_curve(self, copy);
      if (s_on || e_on) {
        GeoCoord corners[3] = {s_on ? e : s, e2, s2};
        side_patch_of(self, static_cast<int>(a1), objs, item, 3, corners);
      } else {
        GeoCoord corners[4] = {s, e, e2, s2};
        side_patch_of(self, static_cast<int>(a1), objs, item, 4, corners);
      }
      replace(&objs[i], kept);
    } else if (kind == GeoTypeSurface) {
      const OdcObject copy = copy_of(self, item, kind);
      gobj_send(copy, "rotateAxis", a3, a4);
      gobj_send(copy, "reverse");
      if (keep_patch(self, copy))
        objs[i] = copy;
    }
  }
  return self;
}

OdcObject
TranslateObjects(OdcObject model, int n, OdcObject *objects, GeoCoord *translation)
{
  for (int i = 0; i < n; ++i) {
    const int kind = item_kind(model, objects[i]);
    if (kind != GeoTypePoint && kind != GeoTypeCurve && kind != GeoTypeSurface)
      continue;
    const OdcObject copy = copy_of(model, objects[i], kind);
    if (!copy)
      continue;
    gobj_send(copy, "translate", gobj_ptr(translation));
    if (kind == GeoTypeCurve)
      keep_curve(model, copy);
    else
      gobj_send(model, kind == GeoTypePoint ? "addPoint" : "addSurface", gobj_obj(copy));
  }
  return model;
}

// A turn of more than half a turn reaches the image the long way round; its swept curves do
// too, so the arc joining a point to its image must follow them or the side patches fold back.
OdcObject
gobj_sweep_arc(OdcObject line,
               float angle,
               const GeoCoord &p,
               const GeoCoord &p2,
               const GeoCoord &centre,
               const char *name)
{
  GeoCoord first = p, last = p2, c = centre;
  const double turn = std::fmod(std::fabs(static_cast<double>(angle)), kTwoPi);
  if (turn > kHalfTurn + kHalfTurnBand)
    return OdcSendFactoryMsg(ArcCrvClass, "newBigArc", gobj_ptr(&first), gobj_ptr(&last),
                             gobj_ptr(&c), gobj_ptr(name), 0);
  if (turn < kHalfTurn - kHalfTurnBand)
    return OdcSendFactoryMsg(ArcCrvClass, "new", gobj_ptr(&first), gobj_ptr(&last), gobj_ptr(&c),
                             gobj_ptr(name), 0);
  GeoCoord dir, ref, unit, mid;
  gobj_line_axis(line, &dir, &ref);
  if (GeoVecLen(&dir) == 0.0f)
    return 0;
  GeoVecNormalize(&dir, &unit);
  RotateAboutAxis(&first, &c, &unit, 0.5f * angle, &mid);
  return OdcSendFactoryMsg(ArcCrvClass, "new180Arc", gobj_ptr(&first), gobj_ptr(&last),
                           gobj_ptr(&c), gobj_ptr(&mid), gobj_ptr(name));
}
