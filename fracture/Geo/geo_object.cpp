// The geometric object class: creation, tolerance, translation and rotation, hit test, extent,
// printing, duplication, release and name.
#include "Geo/geo_object.h"

#include "Utl/utl_mm.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The cast also holds for an instance of a subclass, provided its record starts with the same core
// and gobj parts as GeoObjectRec.
GeoObjectRec *
rec_of(OdcObject obj)
{
  return static_cast<GeoObjectRec *>(OdcObjectInstance(obj));
}

template <typename T>
T *
arg_ptr(OdcArg a)
{
  return static_cast<T *>(OdcArgToPtr(a));
}

// The extra byte takes the terminating zero: "crack tip" has 9 characters and gets 10 bytes. The
// name must not be null, which both methods that call fill check beforehand.
char *
copy_name(const char *name)
{
  const size_t n = std::strlen(name) + 1;
  char *copy = static_cast<char *>(utl_malloc(n));
  std::memcpy(copy, name, n);
  return copy;
}

// Fills a fresh (zero-filled) instance with num coordinates, copied from coords when given,
// and a copy of name.
void
fill(GeoObjectRec *rec, unsigned num, const GeoCoord *coords, const char *name)
{
  // The old pointers are overwritten, not freed, so an instance that already owns a name or
  // coordinates would leak them here.
  rec->gobj.name = copy_name(name);
  rec->gobj.num_c = num;
  rec->gobj.coords = nullptr;
  if (num > 0) {
    // The zeroed allocation is what gives coordinates of (0, 0, 0) when the caller passes a count
    // but no coords.
    rec->gobj.coords = static_cast<GeoCoordList>(utl_calloc(num, sizeof(GeoCoord)));
    if (coords)
      std::memcpy(rec->gobj.coords, coords, num * sizeof(GeoCoord));
  }
}

// --- Factory.

OdcReturnVal
geo_new(ODC_METHOD_PARAMS)
{
  const auto num = static_cast<unsigned>(a1);
  const auto *coords = arg_ptr<const GeoCoord>(a2);
  const auto *name = arg_ptr<const char>(a3);
  // The name is checked before the object exists, so a refusal leaves nothing half made to free.
  if (!name)
    return 0;
  // The search starts above GeoObject while self stays the receiver, so "new" sent to a subclass
  // makes an instance of that subclass.
  const OdcObject obj = OdcSendSuper(self, &GeoObjectFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  fill(rec_of(obj), num, coords, name);
  return obj;
}

// --- Instances.

OdcReturnVal
geo_tolerance(ODC_METHOD_PARAMS)
{
  // With fewer than two coordinates the distance is not computed, so coords[1] is never read past
  // the end. For (0,0,0) and (3,4,0) the result is 0.0001 x 5 = 0.0005.
  const GeoObjectPart &g = rec_of(self)->gobj;
  float *tol = arg_ptr<float>(a1);
  *tol = g.num_c < 2 ? 0.0f : 0.0001f * GeoDist(&g.coords[0], &g.coords[1]);
  return self;
}

OdcReturnVal
geo_translate(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = rec_of(self)->gobj;
  const GeoCoord *trans = arg_ptr<const GeoCoord>(a1);
  // trans is read again for each coordinate, so it must not point into this object's own list: the
  // vector would change once its own entry had been moved.
  for (unsigned k = 0; k < g.num_c; ++k)
    GeoSumVec(&g.coords[k], trans, &g.coords[k]);
  return self;
}

OdcReturnVal
geo_rotate(ODC_METHOD_PARAMS)
{
  std::fputs("not implemented yet", stdout);
  return self;
}

// The axis comes from the line object: its tangent at parameter 0, used as it comes back (the
// line gives a unit vector), and its reference point.
OdcReturnVal
geo_rotate_axis(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = rec_of(self)->gobj;
  // The line's handle is the argument value itself, whereas the angle arrives as a pointer to a
  // float.
  const auto line = static_cast<OdcObject>(a1);
  const float theta = *arg_ptr<const float>(a2);
  float u = 0.0f;
  GeoCoord n{0.0f, 0.0f, 0.0f}, p0{0.0f, 0.0f, 0.0f};
  OdcSendMsg(line, "tangent", OdcPtrToArg(&u), OdcPtrToArg(&n), 0, 0, 0, 0);
  OdcSendMsg(line, "getReference", OdcPtrToArg(&p0), 0, 0, 0, 0, 0);

  // Rotation matrix about the unit vector n. For n = (0,0,1) and a quarter turn, c = 0 and s = 1,
  // so the rows are (0,-1,0), (1,0,0), (0,0,1) and (1,0,0) turns to (0,1,0).
  const float c = std::cos(theta), s = std::sin(theta), t = 1.0f - c;
  const float r[3][3] = {
      {n.x * n.x + (1.0f - n.x * n.x) * c, n.x * n.y * t - n.z * s, n.x * n.z * t + n.y * s},
      {n.x * n.y * t + n.z * s, n.y * n.y + (1.0f - n.y * n.y) * c, n.y * n.z * t - n.x * s},
      {n.x * n.z * t - n.y * s, n.y * n.z * t + n.x * s, n.z * n.z + (1.0f - n.z * n.z) * c},
  };
  // Each point is turned relative to p0 and then put back. With p0 = (1,1,0) and a quarter turn
  // about z, (2,1,7) becomes (1,0,7), then (0,1,7), then (1,2,7).
  for (unsigned k = 0; k < g.num_c; ++k) {
    GeoCoord d, turned;
    GeoDiffVec(&g.coords[k], &p0, &d);
    GeoProdMatrVec(r, &d, &turned);
    GeoSumVec(&p0, &turned, &g.coords[k]);
  }
  return self;
}

OdcReturnVal
geo_hit_test(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = rec_of(self)->gobj;
  return GeoPickCoords(arg_ptr<const GeoPickRec>(a1), g.coords, g.num_c, arg_ptr<float>(a2));
}

OdcReturnVal
geo_max_and_min(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = rec_of(self)->gobj;
  if (g.num_c == 0)
    return 0;
  // Starting from the first coordinate instead of zero keeps the box right when the origin lies
  // outside it.
  GeoCoord hi = g.coords[0], lo = g.coords[0];
  for (unsigned k = 1; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k];
    if (p.x > hi.x)
      hi.x = p.x;
    if (p.y > hi.y)
      hi.y = p.y;
    if (p.z > hi.z)
      hi.z = p.z;
    if (p.x < lo.x)
      lo.x = p.x;
    if (p.y < lo.y)
      lo.y = p.y;
    if (p.z < lo.z)
      lo.z = p.z;
  }
  *arg_ptr<GeoCoord>(a1) = hi;
  *arg_ptr<GeoCoord>(a2) = lo;
  return self;
}

OdcReturnVal
geo_print_coords(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = rec_of(self)->gobj;
  FILE *fd = arg_ptr<FILE>(a1);
  for (unsigned k = 0; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k];
    // %g keeps six significant digits, so 1e6 comes out as 1e+06 and finer digits are lost to
    // anyone reading the text back.
    std::fprintf(fd, "\t{ %g, %g, %g }", static_cast<double>(p.x), static_cast<double>(p.y),
                 static_cast<double>(p.z));
    std::fputs(k + 1 < g.num_c ? ",\n" : "\n", fd);
  }
  return self;
}

OdcReturnVal
geo_duplicate(ODC_METHOD_PARAMS)
{
  const auto *name = arg_ptr<const char>(a1);
  if (!name)
    return 0;
  // The superclass makes the new instance, of the same class as self. Fields that a subclass adds
  // are not copied here.
  const OdcObject copy = OdcSendSuper(self, &GeoObjectClassRec, "duplicate", 0, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const GeoObjectPart &g = rec_of(self)->gobj;
  fill(rec_of(copy), g.num_c, g.coords, name);
  return copy;
}

OdcReturnVal
geo_free(ODC_METHOD_PARAMS)
{
  GeoObjectPart &g = rec_of(self)->gobj;
  if (g.coords)
    utl_free(g.coords);
  if (g.name)
    utl_free(g.name);
  g.coords = nullptr;
  g.name = nullptr;
  g.num_c = 0;
  // This must come last, because it gives up the instance that holds the fields cleared above.
  return OdcSendSuper(self, &GeoObjectClassRec, "free", 0, 0, 0, 0, 0);
}

// Hands out the owned string, not a copy: the caller must not free it, and it is gone after
// "free".
OdcReturnVal
geo_name(ODC_METHOD_PARAMS)
{
  return OdcPtrToRet(rec_of(self)->gobj.name);
}

const OdcSelEntry geo_sels[] = {
    {"tolerance", geo_tolerance},
    {"translate", geo_translate},
    {"rotate", geo_rotate},
    {"rotateAxis", geo_rotate_axis},
    {"hitTest", geo_hit_test},
    {"maxAndMin", geo_max_and_min},
    {"printCoords", geo_print_coords},
    {"duplicate", geo_duplicate},
    {"free", geo_free},
    {"name", geo_name},
};

// Offsets count from the start of the whole record, so the part's own offset is added to that of
// each field.
constexpr int kPartOffset = static_cast<int>(offsetof(GeoObjectRec, gobj));
const OdcInstItem geo_items[] = {
    {"name", kPartOffset + static_cast<int>(offsetof(GeoObjectPart, name))},
    {"num_c", kPartOffset + static_cast<int>(offsetof(GeoObjectPart, num_c))},
    {"coords", kPartOffset + static_cast<int>(offsetof(GeoObjectPart, coords))},
};

const OdcSelEntry geo_factory_sels[] = {{"new", geo_new}};

} // namespace

ODC_DEFINE_CLASS(GeoObject,
                 "GeoObject",
                 OdcObject,
                 sizeof(GeoObjectRec),
                 geo_sels,
                 std::size(geo_sels),
                 geo_items,
                 std::size(geo_items),
                 geo_factory_sels,
                 std::size(geo_factory_sels));
