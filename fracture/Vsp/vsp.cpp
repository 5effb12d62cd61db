// View state: update codes turned into camera moves on a double-precision state.
#include "Vsp/vsp.h"

#include <cmath>
#include <cstdio>

#include "Utl/utl_mm.h"

// Indexed by update code, so the order must follow the cases of VspViewSpec.
const char *const vsp_update_labels[21] = {
    "X Rotate", "Y Rotate", "Z Rotate", "X Trans ", "Y Trans ", "Z Trans ", "H Rotate",
    "V Rotate", "A Rotate", "H Trans",  "V Trans ", "A Trans ", "Forward",  "Move Up ",
    "Move R-L", "Look Up",  "Look R-L", "  Spin  ", " Front ",  "  Back  ", "  Zoom  "};

namespace {

// Degrees to radians, the constant every stored view was computed with.
constexpr double deg_to_rad = 0.017453293;

// Shared by all views: a new factor applies to the next update of whichever view comes first.
struct Settings {
  float rot_factor;
  float tran_factor;
  VspDefView default_view;
};
constinit Settings S = {1.0f, 0.01f, Z_AXIS};

// A 3 x 4 matrix: rotation in the first three columns, translation in the last.
typedef double Mat34[3][4];

double
distance(const DVertex &a, const DVertex &b)
{
  double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

DVertex
add(const DVertex &a, const DVertex &b, double f)
{
  return {a.x + b.x * f, a.y + b.y * f, a.z + b.z * f};
}

// The axis is brought to unit length first, and a zero axis skips the division. The signs make a
// positive angle about +x carry +z to +y and +y to -z; the directions of all rotation codes rest
// on this.
void
build_rotate(double angle, DVertex u, Mat34 m)
{
  double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  if (len > 0) {
    u.x /= len;
    u.y /= len;
    u.z /= len;
  }
  double c = std::cos(angle * deg_to_rad), s = std::sin(angle * deg_to_rad), t = 1 - c;
  double ux = u.x, uy = u.y, uz = u.z;
  double r[3][4] = {{ux * ux + (1 - ux * ux) * c, ux * uy * t + uz * s, ux * uz * t - uy * s, 0},
                    {ux * uy * t - uz * s, uy * uy + (1 - uy * uy) * c, uy * uz * t + ux * s, 0},
                    {ux * uz * t + uy * s, uy * uz * t - ux * s, uz * uz + (1 - uz * uz) * c, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = r[i][j];
}

void
build_translate(const DVertex &t, Mat34 m)
{
  double r[3][4] = {{1, 0, 0, t.x}, {0, 1, 0, t.y}, {0, 0, 1, t.z}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      m[i][j] = r[i][j];
}

void
Transform(Mat34 m, DVertex *p)
{
  DVertex q = *p;
  p->x = m[0][0] * q.x + m[0][1] * q.y + m[0][2] * q.z + m[0][3];
  p->y = m[1][0] * q.x + m[1][1] * q.y + m[1][2] * q.z + m[1][3];
  p->z = m[2][0] * q.x + m[2][1] * q.y + m[2][2] * q.z + m[2][3];
}

// Moves through_pt to the origin, turns, and moves back, so the order of the three steps matters.
// Turning (0, 0, 3) by 90 degrees about x through (0, 0, 1) goes via (0, 0, 2) and (0, 2, 0) to
// (0, 2, 1).
void
RotateGeneral(double angle, const DVertex &rot_line, const DVertex &through_pt, DVertex *point)
{
  Mat34 m;
  build_translate({-through_pt.x, -through_pt.y, -through_pt.z}, m);
  Transform(m, point);
  build_rotate(angle, rot_line, m);
  Transform(m, point);
  build_translate(through_pt, m);
  Transform(m, point);
}

void
RotateOrigin(double angle, const DVertex &rot_line, DVertex *point)
{
  Mat34 m;
  build_rotate(angle, rot_line, m);
  Transform(m, point);
}

// up is a direction, so it turns about the origin. Scaling it back to length 1 keeps rounding
// errors from building up over many small rotations.
void
rotate_up(double angle, const DVertex &axis, DVertex *up)
{
  RotateOrigin(angle, axis, up);
  double updist = std::sqrt(up->x * up->x + up->y * up->y + up->z * up->z);
  if (updist > 0) {
    up->x /= updist;
    up->y /= updist;
    up->z /= updist;
  }
}

TdgVertex
to_float(const DVertex &v)
{
  return {float(v.x), float(v.y), float(v.z)};
}

DVertex
to_double(const TdgVertex &v)
{
  return {v.x, v.y, v.z};
}

// Fields without a bit in mask keep the caller's values. Narrowing to float happens here alone, so
// its error never feeds back into the state.
void
report(const VspState &s, TdgFlags mask, TdgCameraAtts *rec)
{
  if (!rec)
    return;
  if (mask & 0x01)
    rec->cam = to_float(s.cam);
  if (mask & 0x02)
    rec->ref = to_float(s.ref);
  if (mask & 0x04)
    rec->front = float(s.front);
  if (mask & 0x08)
    rec->back = float(s.back);
  if (mask & 0x10)
    rec->up = to_float(s.up);
  if (mask & 0x40)
    rec->fov = float(s.fov);
}

// Serves codes 18, 19 and 20. A positive amount brings a plane nearer to the camera, or the camera
// nearer to ref. At distance 4 and factor 0.01 an amount of 10 gives inc = 0.4, which is also the
// cap of a tenth of the distance.
TdgFlags
generic_update(VspState &s, VspUpdateType code, double amount, double cam_to_ref)
{
  double char_length = cam_to_ref;
  double inc = amount * char_length * double(S.tran_factor);
  if (std::fabs(inc) > 0.1 * char_length)
    inc = inc < 0 ? -0.1 * char_length : 0.1 * char_length;
  // With camera and reference practically in one place there is no usable direction, so nothing
  // moves.
  if (std::fabs(s.ref.x - s.cam.x) < 0.0001 && std::fabs(s.ref.y - s.cam.y) < 0.0001 &&
      std::fabs(s.ref.z - s.cam.z) < 0.0001)
    inc = 0;
  double eps_dist = 0.005 * cam_to_ref;
  if (code == 18) {
    // Front moves away while it is more than eps_dist short of back, and nearer while it is beyond
    // eps_dist. A refused step returns 0, so no field is reported as changed.
    if ((inc < 0 && s.front + eps_dist < s.back) || (inc > 0 && s.front > eps_dist)) {
      s.front -= inc;
      if (s.front <= 0)
        s.front = eps_dist;
      // One step may be larger than the gap: stop at it rather than pass the far plane.
      if (inc < 0 && s.front > s.back - eps_dist)
        s.front = s.back - eps_dist;
      return 0x04;
    }
    return 0;
  }
  if (code == 19) {
    // Back may move away without limit; towards the camera it stops eps_dist behind front.
    if (inc < 0 || s.back > s.front + eps_dist) {
      s.back -= inc;
      if (inc > 0 && s.back < s.front + eps_dist)
        s.back = s.front + eps_dist;
      return 0x08;
    }
    return 0;
  }
  DVertex zoomline = {(s.ref.x - s.cam.x), (s.ref.y - s.cam.y), (s.ref.z - s.cam.z)};
  if (cam_to_ref > 0)
    zoomline = {zoomline.x / cam_to_ref, zoomline.y / cam_to_ref, zoomline.z / cam_to_ref};
  s.cam = add(s.cam, zoomline, inc);
  // Planes are distances from the camera, so both shrink by the amount it advances and stay put in
  // space: 2.75 and 5.25 become 2.35 and 4.85 after an advance of 0.4. Once front is down to
  // eps_dist, zooming in moves the camera alone.
  if (inc < 0 || s.front > eps_dist) {
    s.front -= inc;
    s.back -= inc;
    if (s.front <= 0)
      s.front = eps_dist;
    if (s.back <= 0)
      s.back = eps_dist;
    // Coincident planes would leave an empty view volume; keep the far plane behind.
    if (s.front == s.back)
      s.back = s.front + eps_dist;
  }
  return 0x0D;
}

} // namespace

VspHandle
VspInit(TdgVertex *center,
        double half_space,
        double pers_angle,
        TdgCameraAtts *camera_spec,
        TdgFlags *camera_flags)
{
  // VspFreeHandle releases this. center must not be null, since VspReset fills the state only when
  // it has one.
  auto *s = static_cast<VspHandle>(utl_malloc(sizeof(VspState)));
  VspReset(s, center, half_space, pers_angle, camera_spec, camera_flags);
  return s;
}

void
VspReset(VspHandle view,
         TdgVertex *center,
         double half_space,
         double pers_angle,
         TdgCameraAtts *camera_spec,
         TdgFlags *camera_flags)
{
  if (!view || !center) {
    puts("Must execute VspInit before VspReset");
    return;
  }
  VspState &s = *view;
  s.ref = to_double(*center);
  s.fov = pers_angle;
  // At this distance half_space just fills half the view angle. Adding half_space again lets the
  // near side of the sphere fit as well: radius 1 at 35 degrees gives 3.17 + 1 = 4.17.
  double dis_out = half_space / std::tan(pers_angle / 2 * deg_to_rad);
  switch (S.default_view) {
  case X_AXIS:
    s.up = {0, 0, 1};
    s.cam = {s.ref.x + dis_out + half_space, s.ref.y, s.ref.z};
    break;
  case Y_AXIS:
    s.up = {1, 0, 0};
    s.cam = {s.ref.x, s.ref.y + dis_out + half_space, s.ref.z};
    break;
  default:
    s.up = {0, 1, 0};
    s.cam = {s.ref.x, s.ref.y, s.ref.z + dis_out + half_space};
    break;
  }
  double cam_to_ref = distance(s.cam, s.ref);
  // The planes leave a quarter of the radius spare on both sides, here about 2.92 and 5.42. Front
  // is positive as long as the tangent of half the angle is below 4.
  s.front = cam_to_ref - 1.25 * half_space;
  s.back = cam_to_ref + 1.25 * half_space;
  // Later moves leave this point alone; codes 0 to 2 turn about it even after ref has wandered
  // off.
  s.ObjCenter = s.ref;
  TdgFlags mask = 0x5F;
  report(s, mask, camera_spec);
  if (camera_flags)
    *camera_flags = mask;
}

void
VspViewSpec(VspHandle view,
            VspUpdateType update,
            double amount,
            TdgCameraAtts *camera_spec,
            TdgFlags *camera_flags)
{
  if (!view) {
    puts("Must execute VspInit before VspViewSpec");
    return;
  }
  if (update > 20) {
    puts("VspViewSpec: Nonexistent Type ");
    return;
  }
  VspState &s = *view;
  // Distance and axes are taken from the view before the update, so the parts of one step agree
  // with each other. tr grows with the distance, which keeps the apparent motion alike near and
  // far, and unlike the zoom it has no cap.
  double cam_to_ref = distance(s.cam, s.ref);
  double rot = double(S.rot_factor) * amount;
  double tr = amount * cam_to_ref * double(S.tran_factor);
  DVertex axial = {0, 0, 0};
  if (cam_to_ref > 0)
    axial = {(s.ref.x - s.cam.x) / cam_to_ref, (s.ref.y - s.cam.y) / cam_to_ref,
             (s.ref.z - s.cam.z) / cam_to_ref};
  const DVertex u = s.up;
  // Line of sight crossed with up gives screen right: (0, 0, -1) and (0, 1, 0) give (1, 0, 0).
  const DVertex scr_hor = {axial.y * u.z - axial.z * u.y, axial.z * u.x - axial.x * u.z,
                           axial.x * u.y - axial.y * u.x};
  static const DVertex world_axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TdgFlags mask = 0;
  switch (update) {
  case 0:
  case 1:
  case 2: {
    const DVertex &a = world_axis[update];
    RotateGeneral(rot, a, s.ObjCenter, &s.cam);
    // ref turns too, since translations may have moved it off ObjCenter.
    RotateGeneral(rot, a, s.ObjCenter, &s.ref);
    rotate_up(rot, a, &s.up);
    mask = 0x13;
    break;
  }
  case 3:
    // The camera goes against the axis, so the model appears to move along it. Codes 9 to 11
    // subtract for the same reason, whereas 12 to 14 add and move the viewer.
    s.ref.x -= tr;
    s.cam.x -= tr;
    mask = 0x03;
    break;
  case 4:
    s.ref.y -= tr;
    s.cam.y -= tr;
    mask = 0x03;
    break;
  case 5:
    s.ref.z -= tr;
    s.cam.z -= tr;
    mask = 0x03;
    break;
  case 6:
  case 7:
  case 8: {
    // The camera orbits ref, which stays fixed. For code 8 the axis runs through the camera, so in
    // effect just up turns.
    const DVertex a = update == 6 ? scr_hor : update == 7 ? u : axial;
    RotateGeneral(rot, a, s.ref, &s.cam);
    rotate_up(rot, a, &s.up);
    mask = 0x11;
    break;
  }
  case 9:
  case 10:
  case 11: {
    const DVertex a = update == 9 ? scr_hor : update == 10 ? u : axial;
    s.ref = add(s.ref, a, -tr);
    s.cam = add(s.cam, a, -tr);
    mask = 0x03;
    break;
  }
  case 12:
  case 13:
  case 14: {
    const DVertex a = update == 12 ? axial : update == 13 ? u : scr_hor;
    s.cam = add(s.cam, a, tr);
    s.ref = add(s.ref, a, tr);
    mask = 0x03;
    break;
  }
  case 15:
    // The camera stays in place and ref swings around it, as when turning one's head.
    RotateGeneral(rot, scr_hor, s.cam, &s.ref);
    rotate_up(rot, scr_hor, &s.up);
    mask = 0x12;
    break;
  case 16:
    // The axis is up itself, so up needs no turn and is not in the mask.
    RotateGeneral(rot, u, s.cam, &s.ref);
    mask = 0x02;
    break;
  case 17:
    rotate_up(rot, axial, &s.up);
    mask = 0x10;
    break;
  default:
    mask = generic_update(s, update, amount, cam_to_ref);
    break;
  }
  report(s, mask, camera_spec);
  if (camera_flags)
    *camera_flags = mask;
}

// The angle of view is not taken over: bit 0x40 has no effect here, and fov changes through
// VspReset alone. Up is stored as given, without scaling to length 1.
void
VspSetView(VspHandle view, TdgCameraAtts *camera_spec, TdgFlags camera_flags)
{
  if (!view || !camera_spec) {
    puts("Must execute VspInit before VspSetView");
    return;
  }
  if (camera_flags & 0x01)
    view->cam = to_double(camera_spec->cam);
  if (camera_flags & 0x02)
    view->ref = to_double(camera_spec->ref);
  if (camera_flags & 0x04)
    view->front = camera_spec->front;
  if (camera_flags & 0x08)
    view->back = camera_spec->back;
  if (camera_flags & 0x10)
    view->up = to_double(camera_spec->up);
}

void
VspFreeHandle(VspHandle view)
{
  if (view)
    utl_free(view);
}

void
VspSetDefView(VspDefView view)
{
  // Read by VspReset, so an open view keeps its direction until then.
  S.default_view = view;
}

void
VspSetRotMagFac(float *factor)
{
  // factor must not be null; the other three accessors need a valid pointer too.
  S.rot_factor = *factor;
}

void
VspGetRotMagFac(float *factor)
{
  *factor = S.rot_factor;
}

void
VspSetTranMagFac(float *factor)
{
  S.tran_factor = *factor;
}

void
VspGetTranMagFac(float *factor)
{
  *factor = S.tran_factor;
}

void
vsp_reset_settings(void)
{
  // Must agree with the initial value of S. Open views keep their camera.
  S = Settings{1.0f, 0.01f, Z_AXIS};
}
