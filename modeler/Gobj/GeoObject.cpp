// The "GeoObject" base class: name, coordinates, tolerance, moves, hit tests, extent, duplication,
// mirror and string attributes of every geometric item.
#include "Gobj/GeoObject.h"

#include "Gobj/gobj_int.h"

#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Holds what geometric items have in common, a name, an array of points, a group and string
// attributes, and gives default answers that work on the points alone. fill sets up this part for
// both creation and duplication, and gobj_free releases it. Derived classes reach these methods
// through OdcSendSuper and may give the points a meaning of their own, as BzaPatch does with its
// control net. Attributes sit in slots where name code 0 marks a free one; num_atts is one past
// the highest slot used, and num_alloc is the capacity.
constexpr int kAttGrowth = 5;
constexpr float kRadToDeg = 57.29577951308232f;

// Works for derived objects as well, provided their record begins with the core part and then this
// one, as BzaPatchRec does.
GeoObjectPart &
part_of(OdcObject obj)
{
  return static_cast<GeoObjectRec *>(OdcObjectInstance(obj))->gobj;
}

// Returns an owned copy that gobj_free releases; no name stays a null pointer.
char *
copy_name(const char *name)
{
  if (!name)
    return nullptr;
  const size_t n = std::strlen(name) + 1;
  auto *copy = static_cast<char *>(utl_malloc(n));
  std::memcpy(copy, name, n);
  return copy;
}

// Sets every field without freeing what was there, so it is meant for a fresh object. For a
// duplicate this replaces any pointers carried over from the source. Attributes and group start
// empty and are not copied.
void
fill(GeoObjectPart &g, unsigned num, const GeoCoord *coords, const char *name)
{
  g.name = copy_name(name);
  g.num_c = num;
  g.coords = nullptr;
  if (num > 0) {
    // Zeroed memory matters when a count comes without coordinates: a derived class can then fill
    // the points in itself, as BzaPatch does.
    g.coords = static_cast<GeoCoordList>(utl_calloc(num, sizeof(GeoCoord)));
    if (coords)
      std::memcpy(g.coords, coords, num * sizeof(GeoCoord));
  }
  g.num_atts = 0;
  g.num_alloc = 0;
  g.attributes = nullptr;
  g.group = 0;
}

// The first slot holding the attribute code, or -1.
int
find_att(const GeoObjectPart &g, Scode code)
{
  for (int i = 0; i < g.num_atts; ++i)
    if (g.attributes[i].att_name == code)
      return i;
  return -1;
}

// --- Factory.

OdcReturnVal
gobj_new(ODC_METHOD_PARAMS)
{
  const int num = static_cast<int>(a1);
  const OdcObject obj = OdcSendSuper(self, &GeoObjectFactoryRec, "new", 0, 0, 0, 0, 0);
  if (!obj)
    return 0;
  // A negative count is taken as 0, which gives an item without points.
  fill(part_of(obj), num > 0 ? static_cast<unsigned>(num) : 0u, gobj_arg<const GeoCoord>(a2),
       gobj_arg<const char>(a3));
  return obj;
}

// --- Geometry.

OdcReturnVal
gobj_tolerance(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  *gobj_arg<float>(a1) = g.num_c < 2 ? 0.0f : 0.001f * GeoDist(&g.coords[0], &g.coords[1]);
  return self;
}

OdcReturnVal
gobj_translate(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const auto *trans = gobj_arg<const GeoCoord>(a1);
  for (unsigned k = 0; k < g.num_c; ++k)
    GeoSumVec(&g.coords[k], trans, &g.coords[k]);
  return self;
}

OdcReturnVal
gobj_rotate(ODC_METHOD_PARAMS)
{
  std::puts("not implemented yet");
  return self;
}

// A line whose tangent has no length gives no axis: nothing is turned then.
OdcReturnVal
gobj_rotate_axis(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const auto line = static_cast<OdcObject>(a1);
  // The axis runs through the reference point along the tangent at parameter 0. The zero start
  // values matter: if the line fills in no tangent, the length test below ends the method.
  float u = 0.0f;
  GeoCoord n{0.0f, 0.0f, 0.0f}, p0{0.0f, 0.0f, 0.0f};
  OdcSendMsg(line, "tangent", OdcPtrToArg(&u), OdcPtrToArg(&n), 0, 0, 0, 0);
  OdcSendMsg(line, "getReference", OdcPtrToArg(&p0), 0, 0, 0, 0, 0);
  if (GeoVecLen(&n) == 0.0f)
    return self;
  // The angle arrives in radians and GeoRotateAxis takes degrees: 1.5707963 becomes 90.
  const float degrees = *gobj_arg<const float>(a2) * kRadToDeg;
  for (unsigned k = 0; k < g.num_c; ++k) {
    GeoCoord d;
    // Each point is turned as an offset from p0 and then put back, because the rotation is about
    // an axis through the origin.
    GeoDiffVec(&g.coords[k], &p0, &d);
    GeoRotateAxis(&n, &degrees, &d, &d);
    GeoSumVec(&p0, &d, &g.coords[k]);
  }
  return self;
}

OdcReturnVal
gobj_hit_test(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  return GeoPickCoords(gobj_arg<const GeoPickRec>(a1), g.coords, g.num_c, gobj_arg<float>(a2));
}

// Returns 1 only when all points are within all six planes. A positive value means outside and 0
// still counts as inside: for the plane {1, 0, 0, -2}, x = 3 gives 1 and fails, x = 2 gives 0 and
// passes. An item without points returns 1.
OdcReturnVal
gobj_hit_box(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const auto *eqns = gobj_arg<const float[4]>(a1);
  for (unsigned k = 0; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k];
    for (int i = 0; i < 6; ++i)
      if (eqns[i][0] * p.x + eqns[i][1] * p.y + eqns[i][2] * p.z + eqns[i][3] > 0.0f)
        return 0;
  }
  return 1;
}

OdcReturnVal
gobj_max_and_min(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  // Without points neither result is written, though self is still returned, so callers need to
  // set them beforehand.
  if (g.num_c == 0)
    return self;
  // Starting from the first point rather than from 0 keeps the box right when all coordinates are
  // negative or all positive.
  GeoCoord hi = g.coords[0], lo = g.coords[0];
  for (unsigned k = 1; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k];
    hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y, p.z > hi.z ? p.z : hi.z};
    lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y, p.z < lo.z ? p.z : lo.z};
  }
  *gobj_arg<GeoCoord>(a1) = hi;
  *gobj_arg<GeoCoord>(a2) = lo;
  return self;
}

OdcReturnVal
gobj_print_coords(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  for (unsigned k = 0; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k];
    // Nine significant digits are enough to read a float back unchanged.
    std::fprintf(fd, "\t{ %16.9g, %16.9g, %16.9g }", static_cast<double>(p.x),
                 static_cast<double>(p.y), static_cast<double>(p.z));
    std::fputs(k + 1 < g.num_c ? ",\n" : "\n", fd);
  }
  return self;
}

OdcReturnVal
gobj_duplicate(ODC_METHOD_PARAMS)
{
  const OdcObject copy = OdcSendSuper(self, &GeoObjectClassRec, "duplicate", 0, 0, 0, 0, 0);
  if (!copy)
    return 0;
  const GeoObjectPart &g = part_of(self);
  // The new name comes from the caller; the source's name is not carried over, and a null argument
  // leaves the copy unnamed.
  fill(part_of(copy), g.num_c, g.coords, gobj_arg<const char>(a1));
  return copy;
}

// Mirrors in the plane where the chosen axis (0 x, 1 y, 2 z) equals value. *on_plane stays 1 when
// no point moved, which includes an item without points and an axis out of range, where nothing is
// done.
OdcReturnVal
gobj_mirror(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const int axis = static_cast<int>(a1);
  const float value = *gobj_arg<const float>(a2);
  int *on_plane = gobj_arg<int>(a3);
  *on_plane = 1;
  if (axis < 0 || axis > 2)
    return self;
  for (unsigned k = 0; k < g.num_c; ++k) {
    float *c = axis == 0 ? &g.coords[k].x : axis == 1 ? &g.coords[k].y : &g.coords[k].z;
    // Adding twice the distance to the plane reflects the coordinate: with value 1 and coordinate
    // 3, delta is -4 and the result -1. It is 0 just for a point on the plane.
    const float delta = 2.0f * (value - *c);
    if (delta != 0.0f)
      *on_plane = 0;
    *c = *c + delta;
  }
  return self;
}

// --- String attributes.

OdcReturnVal
gobj_set_string_att(ODC_METHOD_PARAMS)
{
  GeoObjectPart &g = part_of(self);
  const Scode name = StringToScode(gobj_arg<const char>(a1));
  const Scode value = StringToScode(gobj_arg<const char>(a2));
  int slot = -1;
  if (g.num_atts == 0) {
    if (!g.attributes) {
      g.attributes = static_cast<AttsList>(utl_calloc(kAttGrowth, sizeof(_AttsList)));
      g.num_alloc = kAttGrowth;
    }
    slot = 0;
  } else {
    // A slot of the same name is taken at once; else the first free slot met on the way.
    int free_slot = -1;
    // The search goes on past a free slot because the same name may sit further along; stopping
    // early would store it twice.
    for (int i = 0; i < g.num_atts; ++i) {
      if (g.attributes[i].att_name == name) {
        slot = i;
        break;
      }
      if (free_slot < 0 && g.attributes[i].att_name == 0)
        free_slot = i;
    }
    if (slot < 0)
      slot = free_slot;
    if (slot < 0 && g.num_atts < g.num_alloc)
      slot = g.num_atts;
    if (slot < 0) {
      // Reached only when all slots are taken. After five names in slots 0 to 4, a sixth grows the
      // array to 10 and goes into slot 5, making num_atts 6.
      const int grown = g.num_alloc + kAttGrowth;
      g.attributes =
          static_cast<AttsList>(utl_realloc(g.attributes, size_t(grown) * sizeof(_AttsList)));
      // utl_realloc does not promise cleared memory, and a slot counts as free only with name code
      // 0.
      std::memset(g.attributes + g.num_alloc, 0, kAttGrowth * sizeof(_AttsList));
      slot = g.num_alloc;
      g.num_alloc = grown;
    }
  }
  g.attributes[slot].att_name = name;
  g.attributes[slot].att_type = 1;
  g.attributes[slot].value.att_obj = 0;
  g.attributes[slot].value.att_str = value;
  // Reusing a slot below num_atts leaves the count as it is.
  if (slot >= g.num_atts)
    g.num_atts = slot + 1;
  return self;
}

OdcReturnVal
gobj_rmv_string_att(ODC_METHOD_PARAMS)
{
  GeoObjectPart &g = part_of(self);
  // An unknown name has code 0 and may find a slot that is already free; clearing that again
  // changes nothing. The other slots keep their places and num_atts does not shrink.
  const int slot = find_att(g, FetchScode(gobj_arg<const char>(a1)));
  if (slot >= 0)
    g.attributes[slot] = _AttsList{};
  return self;
}

OdcReturnVal
gobj_get_string_att(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const Scode name = FetchScode(gobj_arg<const char>(a1));
  // A name never interned, and NULL, are in no slot: code 0 would read as a free slot.
  const int slot = name ? find_att(g, name) : -1;
  return slot < 0 ? 0 : OdcPtrToRet(ScodeToString(g.attributes[slot].value.att_str));
}

OdcReturnVal
gobj_has_string_att(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const Scode name = FetchScode(gobj_arg<const char>(a1));
  // Strings are compared by code, so the value goes through the same StringToScode as when it was
  // stored.
  const Scode value = StringToScode(gobj_arg<const char>(a2));
  for (int i = 0; name && i < g.num_atts; ++i)
    if (g.attributes[i].att_name == name && g.attributes[i].att_type == 1 &&
        g.attributes[i].value.att_str == value)
      return 1;
  return 0;
}

OdcReturnVal
gobj_script(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  FILE *fd = gobj_arg<FILE>(a1);
  if (g.num_atts <= 0)
    return self;
  std::fputs("{ ", fd);
  for (int i = 0; i < g.num_atts; ++i) {
    const _AttsList &a = g.attributes[i];
    // Removed attributes leave gaps, which are passed over. A single attribute color with value
    // red comes out as "{ {color red} }"; if all were removed, "{ }" remains.
    if (a.att_name == 0)
      continue;
    std::fprintf(fd, "{%s %s} ", ScodeToString(a.att_name), ScodeToString(a.value.att_str));
  }
  std::fputs("}", fd);
  return self;
}

// --- Life and plain queries.

OdcReturnVal
gobj_free(ODC_METHOD_PARAMS)
{
  GeoObjectPart &g = part_of(self);
  if (g.coords)
    utl_free(g.coords);
  if (g.name)
    utl_free(g.name);
  if (g.attributes)
    utl_free(g.attributes);
  // Clearing the part before passing "free" up leaves no pointer to released memory. The group is
  // only a handle and is not freed.
  g = GeoObjectPart{};
  return OdcSendSuper(self, &GeoObjectClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
gobj_name(ODC_METHOD_PARAMS)
{
  // This is the item's own string, not a copy: it ends with the item, and callers must not free
  // it.
  return OdcPtrToRet(part_of(self).name);
}

OdcReturnVal
gobj_set_group(ODC_METHOD_PARAMS)
{
  part_of(self).group = static_cast<OdcObject>(a1);
  return self;
}

OdcReturnVal
gobj_get_group(ODC_METHOD_PARAMS)
{
  return part_of(self).group;
}

// Compares points exactly and in order, with no tolerance; names, attributes and the precise class
// play no part. Two items without points are equal.
OdcReturnVal
gobj_equal_to(ODC_METHOD_PARAMS)
{
  const GeoObjectPart &g = part_of(self);
  const auto check = static_cast<OdcObject>(a1);
  // Only an item of this class family has coordinates to compare.
  if (!OdcSendMsg(check, "isKindOf", OdcPtrToArg(GeoObjectClass), 0, 0, 0, 0, 0))
    return 0;
  const auto *rec = static_cast<GeoObjectRec *>(OdcObjectInstance(check));
  if (rec->gobj.num_c != g.num_c)
    return 0;
  for (unsigned k = 0; k < g.num_c; ++k) {
    const GeoCoord &p = g.coords[k], &q = rec->gobj.coords[k];
    if (p.x != q.x || p.y != q.y || p.z != q.z)
      return 0;
  }
  return 1;
}

// A derived class overrides an entry by listing the same name in its own table.
const OdcSelEntry gobj_sels[] = {
    {"tolerance", gobj_tolerance},
    {"translate", gobj_translate},
    {"rotate", gobj_rotate},
    {"rotateAxis", gobj_rotate_axis},
    {"hitTest", gobj_hit_test},
    {"hitBox", gobj_hit_box},
    {"maxAndMin", gobj_max_and_min},
    {"printCoords", gobj_print_coords},
    {"duplicate", gobj_duplicate},
    {"mirror", gobj_mirror},
    {"setStringAtt", gobj_set_string_att},
    {"rmvStringAtt", gobj_rmv_string_att},
    {"getStringAtt", gobj_get_string_att},
    {"hasStringAtt", gobj_has_string_att},
    {"script", gobj_script},
    {"free", gobj_free},
    {"name", gobj_name},
    {"setGroup", gobj_set_group},
    {"getGroup", gobj_get_group},
    {"equalTo", gobj_equal_to},
};
static_assert(std::size(gobj_sels) == 20);

// Item offsets count from the start of the whole record, so the offset of this part is added to
// each field's.
constexpr int kPart = static_cast<int>(offsetof(GeoObjectRec, gobj));
const OdcInstItem gobj_items[] = {
    {"name", kPart + static_cast<int>(offsetof(GeoObjectPart, name))},
    {"num_c", kPart + static_cast<int>(offsetof(GeoObjectPart, num_c))},
    {"coords", kPart + static_cast<int>(offsetof(GeoObjectPart, coords))},
    {"num_atts", kPart + static_cast<int>(offsetof(GeoObjectPart, num_atts))},
    {"num_alloc", kPart + static_cast<int>(offsetof(GeoObjectPart, num_alloc))},
    {"attributes", kPart + static_cast<int>(offsetof(GeoObjectPart, attributes))},
    {"group", kPart + static_cast<int>(offsetof(GeoObjectPart, group))},
};

const OdcSelEntry gobj_factory_sels[] = {{"new", gobj_new}};

} // namespace

ODC_DEFINE_CLASS(GeoObject,
                 "GeoObject",
                 OdcObject,
                 sizeof(GeoObjectRec),
                 gobj_sels,
                 std::size(gobj_sels),
                 gobj_items,
                 std::size(gobj_items),
                 gobj_factory_sels,
                 std::size(gobj_factory_sels));
