// The "Point" class: a named point of a model, its location, hit test, display, duplication,
// script lines and record.
#include "Gobj/Point.h"

#include "Gobj/gobj_int.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"

#include <cstddef>
#include <iterator>

namespace {

// Implements the point as a thin layer over GeoObject: the coordinate and the name live in the
// superclass part, and this part adds just the octree flag. Both factory methods end in make,
// which has GeoObject build the instance and then clears the flag. The instance methods read
// coordinate 0 and hand it to a caller's buffer, a window, a script file or a record. The tables
// at the end bind the selector strings to these functions for the class definition.
PointRec &
rec_of(OdcObject obj)
{
  return *static_cast<PointRec *>(OdcObjectInstance(obj));
}

OdcObject
make(OdcObject factory, const GeoCoord *pt, const char *name)
{
  // The count 1 tells GeoObject that pt addresses a single coordinate.
  const OdcObject obj =
      OdcSendSuper(factory, &PointFactoryRec, "new", 1, OdcPtrToArg(pt), OdcPtrToArg(name), 0, 0);
  if (obj)
    rec_of(obj).point.added_to_oct_tree = 0;
  return obj;
}

OdcReturnVal
pt_new(ODC_METHOD_PARAMS)
{
  return make(self, gobj_arg<const GeoCoord>(a1), gobj_arg<const char>(a2));
}

// Rebuilds a point from the coordinate and name of its record; the group that pt_xdr_write stores
// is not read back here.
OdcReturnVal
pt_xdr_read(ODC_METHOD_PARAMS)
{
  const auto *rec = gobj_arg<const ZarPointClass>(a1);
  return make(self, &rec->point, rec->name);
}

// "getCentroid" and "location" alike: the point's one coordinate.
OdcReturnVal
point_location(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a1) = rec_of(self).gobj.coords[0];
  return self;
}

OdcReturnVal
pt_hit_centroid(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(gobj_hit_point(
      gobj_arg<const GeoPickRec>(a1), rec_of(self).gobj.coords[0], 10.0f, gobj_arg<float>(a2)));
}

OdcReturnVal
point_display(ODC_METHOD_PARAMS)
{
  OdcSendMsg(static_cast<OdcObject>(a1), "addPoints", 1, OdcPtrToArg(rec_of(self).gobj.coords), 0,
             0, 0, 0);
  return self;
}

OdcReturnVal
pt_duplicate(ODC_METHOD_PARAMS)
{
  // The superclass makes the copy under the name in a1. The flag is then cleared, since a new copy
  // has not been entered in an octree even if its source has.
  const OdcObject copy = OdcSendSuper(self, &PointClassRec, "duplicate", a1, 0, 0, 0, 0);
  if (copy)
    rec_of(copy).point.added_to_oct_tree = 0;
  return copy;
}

OdcReturnVal
pt_script(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  const GeoObjectPart &g = rec_of(self).gobj;
  // The pieces must go out in this order: the definition head, the coordinate, whatever GeoObject
  // adds, then the newline that ends the line.
  std::fprintf(fd, "define point %s = ", gobj_name_or_empty(g));
  gobj_put_point(fd, "{ %16.9g %16.9g %16.9g } ", g.coords[0]);
  OdcSendSuper(self, &PointClassRec, "script", a1, 0, 0, 0, 0);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
pt_script_pts(ODC_METHOD_PARAMS)
{
  FILE *fd = gobj_arg<FILE>(a1);
  gobj_put_point(fd, "%16.9g %16.9g %16.9g", rec_of(self).gobj.coords[0]);
  std::fputs("\n", fd);
  return self;
}

OdcReturnVal
pt_xdr_write(ODC_METHOD_PARAMS)
{
  auto *rec = gobj_arg<ZarPointClass>(a1);
  const GeoObjectPart &g = rec_of(self).gobj;
  gobj_copy_record_name(rec->name, g.name);
  rec->point = g.coords[0];
  // The group comes from the caller, because the point's own part keeps none.
  rec->group = static_cast<int>(a2);
  return self;
}

OdcReturnVal
pt_free(ODC_METHOD_PARAMS)
{
  return OdcSendSuper(self, &PointClassRec, "free", 0, 0, 0, 0, 0);
}

const OdcSelEntry pt_sels[] = {
    {"isInOctTree", gobj_is_in_oct_tree},
    {"setInOctTree", gobj_set_in_oct_tree},
    {"clearInOctTree", gobj_clear_in_oct_tree},
    {"getCentroid", point_location},
    {"location", point_location},
    {"hitCentroid", pt_hit_centroid},
    {"display", point_display},
    {"duplicate", pt_duplicate},
    {"script", pt_script},
    {"scriptPts", pt_script_pts},
    {"xDR_Write", pt_xdr_write},
    {"free", pt_free},
};
// Adding or removing a selector means changing this count too.
static_assert(std::size(pt_sels) == 12);

// Item offsets count from the start of the whole instance record, so the offset of the part is
// added to that of the field.
constexpr int kPart = static_cast<int>(offsetof(PointRec, point));
const OdcInstItem pt_items[] = {
    {"added_to_oct_tree", kPart + static_cast<int>(offsetof(PointPart, added_to_oct_tree))},
};

const OdcSelEntry pt_factory_sels[] = {{"new", pt_new}, {"xDR_Read", pt_xdr_read}};

} // namespace

ODC_DEFINE_CLASS(Point,
                 "Point",
                 GeoObject,
                 sizeof(PointRec),
                 pt_sels,
                 std::size(pt_sels),
                 pt_items,
                 std::size(pt_items),
                 pt_factory_sels,
                 std::size(pt_factory_sels));
