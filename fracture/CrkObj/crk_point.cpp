// The "Point" class: one named point, its factory, location, display and script line.
#include "CrkObj/crk_point.h"

#include "CrkObj/crk_int.h"
#include "Gsw/gsw_Hilight.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

namespace {

// Gives the instance record behind a handle; the cast holds only for handles of this class or a
// subclass, whose record starts with the same parts. Callers test the result for null before
// reading it.
PointRec *
rec(OdcObject obj)
{
  return static_cast<PointRec *>(OdcObjectInstance(obj));
}

OdcReturnVal
point_new(ODC_METHOD_PARAMS)
{
  // The superclass takes a point count first, so the caller's (point, name) goes on as (1, point,
  // name).
  return OdcSendSuper(self, &PointFactoryRec, "new", 1, a1, a2, 0, 0);
}

OdcReturnVal
point_display(ODC_METHOD_PARAMS)
{
  // The modelling window is the one window of this program that shows points.
  const PointRec *r = rec(self);
  // Without coordinates nothing is drawn, yet the handle is still returned.
  if (r && r->gobj.coords) {
    const GeoPoint &p = r->gobj.coords[0];
    TdgVertex v = {p.x, p.y, p.z};
    gsw_hilite_pts(1, &v);
  }
  return self;
}

const OdcSelEntry point_sels[] = {
    {"location", Location},
    {"display", point_display},
    {"script", Script},
};

// The offset counts from the start of PointRec, so it includes the core and GeoObject parts.
const OdcInstItem point_items[] = {
    {"empty", static_cast<int>(offsetof(PointRec, point.empty))},
};

const OdcSelEntry point_factory_sels[] = {{"new", point_new}};

} // namespace

ODC_DEFINE_CLASS(Point,
                 "Point",
                 GeoObject,
                 sizeof(PointRec),
                 point_sels,
                 std::size(point_sels),
                 point_items,
                 std::size(point_items),
                 point_factory_sels,
                 std::size(point_factory_sels));

OdcReturnVal
Location(ODC_METHOD_PARAMS)
{
  const PointRec *r = rec(self);
  auto *point = static_cast<GeoPoint *>(OdcArgToPtr(a1));
  // On a null argument or missing coordinates *point keeps its old value, and the returned handle
  // does not show this.
  if (r && point && r->gobj.coords)
    *point = r->gobj.coords[0];
  return self;
}

OdcReturnVal
Script(ODC_METHOD_PARAMS)
{
  const PointRec *r = rec(self);
  auto *fd = static_cast<FILE *>(OdcArgToPtr(a1));
  // %g keeps six significant digits, so 1234.5678 is written as 1234.57. The stream stays open for
  // the caller.
  if (r && fd && r->gobj.coords)
    std::fprintf(fd, "define point %s = { %g %g %g }\n", r->gobj.name ? r->gobj.name : "",
                 static_cast<double>(r->gobj.coords[0].x), static_cast<double>(r->gobj.coords[0].y),
                 static_cast<double>(r->gobj.coords[0].z));
  return self;
}
