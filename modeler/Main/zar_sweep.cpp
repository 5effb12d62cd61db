// The commands of the sweep menu: sweeping the selection along a vector or about an axis,
// moving or turning it, mirrored copies, points on an ellipse, and the curves derived from
// patches (their boundaries, and the curve on a patch between two points).
#include "Main/zar_sweep.h"

#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Dgb/zr_dgb.h"
#include "Gobj/GeoCurve.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_mm.h"

ODC_DECLARE_CLASS(Point);
ODC_DECLARE_CLASS(Line);
ODC_DECLARE_CLASS(SplCrv);

namespace {

constexpr double kPi = 3.141592653589793;

/// What the dialogs offer next: the last accepted vector, rotation and mirror plane.
struct {
  GeoCoord trans;
  DgbAxisRotate axis;
  DgbMirror mirror;
} state = {{0, 0, 0}, {0.0f, 0, {0, 0, 0}, {0, 0, 0}}, {0, 0.0f}};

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
unique(OdcObject model, OdcMsg selector)
{
  auto name = static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(model, selector))));
  return name ? name : "";
}

const char *const zero_rot_angle[] = {"This is not a valid setting for a sweep about an",
                                      "axis because an angle of zero was indicated.", nullptr};
const char *const ok_label[] = {"OK", nullptr};

void
redraw(const ZarModelRec &m)
{
  if (m.window)
    send(m.geom, "display", O(m.window));
}

std::vector<OdcObject>
selected_copy()
{
  OdcObject *array = nullptr;
  const int n = ZarSelectGet(select_info, &array);
  return std::vector<OdcObject>(array, array + n);
}

/// The selection in the order the model's transformations want it, or empty.
std::vector<OdcObject>
ordered_selection()
{
  const std::vector<OdcObject> picked = selected_copy();
  std::vector<OdcObject> ordered(picked.size());
  ordered.resize(size_t(OrderCollection(picked.data(), int(picked.size()), ordered.data())));
  return ordered;
}

/// After a transformation (or its cancellation): the model redrawn and the selection made the
/// list in its order.
void
reselect(const ZarModelRec &m, const std::vector<OdcObject> &list)
{
  redraw(m);
  ZarSelectOffDisplay(select_info);
  ZarSelectClear(select_info);
  for (OdcObject o : list)
    ZarSelectAdd(select_info, o);
  ZarSelectDisplay(select_info);
}

/// The vector dialog and then the model's message on the list: "sweep" or "translate".
void
along_vector(ZarModelRec &m, std::vector<OdcObject> &list, OdcMsg message)
{
  DgbCoordinates v{state.trans.x, state.trans.y, state.trans.z};
  if (!DgbBlockingCoordinates(&v))
    return;
  state.trans = {v.x, v.y, v.z};
  send(m.geom, message, OdcArg(list.size()), P(list.data()), P(&state.trans));
  m.dirty = 1;
}

/// The rotation dialog and then the model's message on the list: "sweepAxis" or
/// "translateAxis"; a zero angle is refused.
void
about_axis(ZarModelRec &m, std::vector<OdcObject> &list, OdcMsg message)
{
  DgbAxisRotate rec = state.axis;
  if (!DgbBlockingAxisRotate(&rec))
    return;
  state.axis = rec;
  if (rec.amount == 0.0f) {
    DgbBlockingMessage(zero_rot_angle, ok_label);
    return;
  }
  GeoCoord start{0, 0, 0}, end{0, 0, 0};
  switch (rec.axis) {
  case 0:
    end.x = 1;
    break;
  case 1:
    end.y = 1;
    break;
  case 2:
    end.z = 1;
    break;
  default:
    start = rec.pt1;
    end = rec.pt2;
    break;
  }
  const OdcObject line = OdcSendFactoryMsg(LineClass, "new", P(&start), P(&end), P(""), 0, 0);
  if (!line)
    return;
  float angle = static_cast<float>(rec.amount * kPi / 180.0);
  send(m.geom, message, OdcArg(list.size()), P(list.data()), O(line), P(&angle));
  send(line, "free");
  m.dirty = 1;
}

/// Sweep (1) or translate (0) by the sub-option index: 0 along a vector, 1 about an axis.
int
transform(int index, bool sweep)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || index < 0 || index > 1 || select_info->num_selected == 0)
    return 0;
  std::vector<OdcObject> list = ordered_selection();
  if (index == 0)
    along_vector(*m, list, sweep ? "sweep" : "translate");
  else
    about_axis(*m, list, sweep ? "sweepAxis" : "translateAxis");
  reselect(*m, list);
  return 1;
}

/// A curve of the model through the polyline: a line for two points, a spline for more;
/// fewer is reported and gives 0.
OdcObject
curve_through(OdcObject model, const GeoCurve &c)
{
  if (c.npts < 2) {
    std::printf("Invalid curve with %d points\n", c.npts);
    return 0;
  }
  const char *name = unique(model, "uniqueCurveName");
  if (c.npts == 2)
    return OdcSendFactoryMsg(LineClass, "new", P(&c.pts[0]), P(&c.pts[1]), P(name), 0, 0);
  return OdcSendFactoryMsg(SplCrvClass, "new", OdcArg(c.npts), P(c.pts), P(name), 0, 0);
}

/// The curve added to the model, or the equal curve the model holds already (the new one is
/// then freed: it would belong to no one); 0 when neither.
OdcObject
add_curve(OdcObject model, OdcObject curve)
{
  if (send(model, "addCurve", O(curve)))
    return curve;
  float tol = 0.0f;
  send(curve, "tolerance", P(&tol));
  OdcObject existing = 0;
  send(model, "duplicateCurve", O(curve), P(&tol), P(&existing));
  send(curve, "free");
  return existing;
}

} // namespace

int
OrderCollection(const OdcObject *objects, int count, OdcObject *out)
{
  int n = 0;
  for (int kind = 1; kind <= 4; ++kind)
    for (int i = 0; i < count; ++i)
      if (ZarClassify(objects[i]) == kind)
        out[n++] = objects[i];
  return n;
}

void
zar_sweep_reset(void)
{
  state.trans = {0, 0, 0};
  state.axis = {0.0f, 0, {0, 0, 0}, {0, 0, 0}};
  state.mirror = {0, 0.0f};
}

int
ZarSweep(int index)
{
  return transform(index, true);
}

int
ZarTranslate(int index)
{
  return transform(index, false);
}

int
ZarMirror(int)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || select_info->num_selected == 0)
    return 0;
  std::vector<OdcObject> list = ordered_selection();
  DgbMirror rec = state.mirror;
  if (DgbBlockingMirrorPlane(&rec)) {
    state.mirror = rec;
    send(m->geom, "mirror", OdcArg(list.size()), P(list.data()), OdcArg(rec.axis),
         P(&state.mirror.value));
    m->dirty = 1;
  }
  reselect(*m, list);
  return 1;
}

int
ZarGenerateCrv(int index)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || index != 0)
    return 0;
  DgbEllipse rec{24, 1.0f, 1.0f, 360.0f};
  if (DgbBlockingEllipse(&rec)) {
    EllipseData data{rec.num_pts, rec.a, rec.b, rec.c_deg};
    int count = 0;
    OdcObject *points = nullptr;
    send(m->geom, "createCurve", 0, P(&data), P(&count), P(&points));
    if (points)
      utl_free(points);
  }
  redraw(*m);
  return 1;
}

int
ZarFaceBoundCrv(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m)
    return 0;
  // The new curves are appended to the selection as they come: walk a copy of it.
  for (OdcObject patch : selected_copy()) {
    if (ZarClassify(patch) != 3)
      continue;
    int num = 0;
    GeoCurve *curves = nullptr;
    send(patch, "boundCurves", P(&num), P(&curves));
    for (int i = 0; i < num; ++i) {
      const OdcObject curve = curve_through(m->geom, curves[i]);
      if (const OdcObject kept = curve ? add_curve(m->geom, curve) : 0)
        ZarSelectAdd(select_info, kept);
      utl_free(curves[i].pts);
    }
    utl_free(curves);
    m->dirty = 1;
  }
  ZarSelectOffDisplay(select_info);
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}

int
ZarFaceOverlayCrv(void)
{
  ZarModel m = zar_model_at(focus_model);
  if (!m || select_info->num_selected != 3)
    return 0;
  OdcObject patch = 0;
  std::vector<GeoCoord> ends;
  for (OdcObject o : selected_copy()) {
    const int kind = ZarClassify(o);
    if (kind == 3)
      patch = o;
    else if (kind == 1) {
      GeoCoord p{0, 0, 0};
      send(o, "location", P(&p));
      ends.push_back(p);
    }
  }
  GeoCurve curve{0, nullptr};
  if (patch && ends.size() == 2 && send(patch, "overlayCurve", P(ends.data()), P(&curve))) {
    const OdcObject made = curve_through(m->geom, curve);
    if (made && curve.npts > 2) {
      for (int i = 1; i < curve.npts; ++i) {
        const OdcObject point = OdcSendFactoryMsg(PointClass, "new", P(&curve.pts[i]),
                                                  P(unique(m->geom, "uniquePointName")), 0, 0, 0);
        // A point the model refuses (one is there already) is no item: it is not selected.
        if (send(m->geom, "addUniquePoint", O(point)))
          ZarSelectAdd(select_info, point);
        else
          send(point, "free");
      }
    }
    if (const OdcObject kept = made ? add_curve(m->geom, made) : 0)
      ZarSelectAdd(select_info, kept);
    utl_free(curve.pts);
    m->dirty = 1;
  }
  ZarSelectOffDisplay(select_info);
  redraw(*m);
  ZarSelectDisplay(select_info);
  return 1;
}
