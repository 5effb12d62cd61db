#include "Gobj/gobj_int.h"

#include "Gobj/SplCrv.h"
#include "Gobj/zar_xdr.h"

#include "Odcp/odc_object.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T>
T *
item(OdcObject self, const char *ref)
{
  return reinterpret_cast<T *>(OdcSendMsg(self, ref, 0, 0, 0, 0, 0, 0));
}

} // namespace

OdcReturnVal
gobj_is_in_oct_tree(ODC_METHOD_PARAMS)
{
  return static_cast<OdcReturnVal>(*item<int>(self, "&added_to_oct_tree"));
}

OdcReturnVal
gobj_set_in_oct_tree(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&added_to_oct_tree") = 1;
  return self;
}

OdcReturnVal
gobj_clear_in_oct_tree(ODC_METHOD_PARAMS)
{
  *item<int>(self, "&added_to_oct_tree") = 0;
  return self;
}

OdcReturnVal
gobj_get_centroid(ODC_METHOD_PARAMS)
{
  *gobj_arg<GeoCoord>(a1) = *item<GeoCoord>(self, "&centroid");
  return self;
}

void
gobj_copy_record_name(char *field, const char *name)
{
  const size_t n = name ? std::strlen(name) : 0;
  const size_t k = n > size_t(kZarNameMax) ? size_t(kZarNameMax) : n;
  if (k)
    std::memcpy(field, name, k);
  field[k] = '\0';
}

void
gobj_put_record_name(FILE *fd, const char *name)
{
  std::fprintf(fd, "%.*s", kZarNameMax, name ? name : "");
}

int
gobj_hit_point(const GeoPickRec *pick, const GeoCoord &pt, float factor, float *coord)
{
  GeoCoord foot;
  GeoPointPar t = 0.0f;
  GeoClstPtLine(&pick->vector, &pt, &foot, &t);
  const float tol = pick->tol[0] + (pick->tol[1] - pick->tol[0]) * t;
  if (factor * tol >= GeoDist(&pt, &foot)) {
    *coord = t;
    return 1;
  }
  return 0;
}

int
gobj_hit_segment(const GeoPickRec *pick, const GeoCoord &p0, const GeoCoord &p1, float *coord)
{
  GeoLine seg, perp;
  GeoGenLine(&p0, &p1, &seg);
  GeoPointPar ts = 0.0f, tv = 0.0f, tp = 0.0f;
  if (GeoPerpLine(&seg, &pick->vector, &perp, &ts, &tv, &tp) != GeoValid)
    return 0;
  const float dist = std::fabs(tp) * GeoVecLen(&perp.e);
  if (dist <= (1.0f - tv) * pick->tol[0] + tv * pick->tol[1] && ts >= 0.0f && ts <= 1.0f) {
    *coord = tv;
    return 1;
  }
  return 0;
}

bool
gobj_in_box(const float eqns[6][4], const GeoCoord &p)
{
  for (int i = 0; i < 6; ++i)
    if (eqns[i][0] * p.x + eqns[i][1] * p.y + eqns[i][2] * p.z + eqns[i][3] > 0.0f)
      return false;
  return true;
}

void
gobj_mirror_value(float *c, float value, int *on_plane)
{
  const float delta = 2.0f * (value - *c);
  if (delta != 0.0f)
    *on_plane = 0;
  *c = *c + delta;
}

float *
gobj_axis_coord(GeoCoord *p, int axis)
{
  return axis == 0 ? &p->x : axis == 1 ? &p->y : &p->z;
}

void
gobj_rotate_sets(OdcObject line, float angle, std::initializer_list<std::span<GeoCoord>> sets)
{
  GeoCoord dir, ref;
  gobj_line_axis(line, &dir, &ref);
  for (std::span<GeoCoord> set : sets)
    for (GeoCoord &p : set)
      RotateAboutAxis(&p, &ref, &dir, angle, &p);
}

void
gobj_mirror_sets(int axis, float value, int *on_plane, std::initializer_list<std::span<GeoCoord>> sets)
{
  *on_plane = 1;
  if (axis < 0 || axis > 2)
    return;
  for (std::span<GeoCoord> set : sets)
    for (GeoCoord &p : set)
      gobj_mirror_value(gobj_axis_coord(&p, axis), value, on_plane);
}

void
gobj_line_axis(OdcObject line, GeoCoord *dir, GeoCoord *ref)
{
  float u = 0.0f;
  *dir = GeoCoord{0.0f, 0.0f, 0.0f};
  *ref = GeoCoord{0.0f, 0.0f, 0.0f};
  OdcSendMsg(line, "tangent", OdcPtrToArg(&u), OdcPtrToArg(dir), 0, 0, 0, 0);
  OdcSendMsg(line, "getReference", OdcPtrToArg(ref), 0, 0, 0, 0, 0);
}

void
gobj_put_point(FILE *fd, const char *format, const GeoCoord &p)
{
  std::fprintf(fd, format, static_cast<double>(p.x), static_cast<double>(p.y),
               static_cast<double>(p.z));
}
