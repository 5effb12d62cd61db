/*
 * Tests the camera functions by projecting known points through the matrices they return and
 * comparing the results with values worked out from the camera geometry. The fixture supplies the
 * context c, on which each camera test sets or reads a camera. Other tests check that flags select
 * single fields, that a refused camera leaves the context as it was, and that matrix inversion
 * handles pivoting and singular input. Warnings from the toolkit are collected in a shared list
 * while the refusal test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Tdg/test/tdg_test_util.h"

namespace {

// A homogeneous point; x, y and z must be divided by w before they are compared with clip plane
// values.
struct H {
  double x, y, z, w;
};

// Multiplies the row vector (x, y, z, 1) by the matrix, so translation sits in row 3. Doubles keep
// the test's own rounding below that of the float matrix.
H
apply(const float (*m)[4], double x, double y, double z)
{
  return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0],
          x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
          x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2],
          x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3]};
}

std::vector<std::string> warnings;

// Keeps the default message text instead of printing it, so a test can count the warnings.
void
record_warning(String, String, String, String deflt, String *, Cardinal *)
{
  warnings.push_back(deflt ? deflt : "");
}

class TdgCam : public tdgt::CtxTest {};

TEST_F(TdgCam, DefaultCameraMapsAxisPointsToTheClipPlanes)
{
  float m[4][4];
  TdgInqCameraMatrix(c, m);
  H r = apply(m, 0, 0, 0);
  EXPECT_NEAR(r.x / r.w, 0, 1e-6);
  EXPECT_NEAR(r.y / r.w, 0, 1e-6);
  EXPECT_GT(r.z / r.w, -1);
  EXPECT_LT(r.z / r.w, 1);
  H f = apply(m, 0, 0, 1); // distance 1 from the eye at (0, 0, 2)
  EXPECT_NEAR(f.z / f.w, 1, 1e-5);
  H b = apply(m, 0, 0, -1); // distance 3
  EXPECT_NEAR(b.z / b.w, -1, 1e-5);
  // The visible height at distance 2 under a 35 degree field is 2 * 2 * tan(17.5 degrees), about
  // 1.26.
  EXPECT_NEAR(TdgInqCharacteristicSize(c), 4 * std::tan(17.5 * M_PI / 180), 1e-6);
}

// For cameras all around: the front and back planes at Z/W = +1 and -1, the reference point on
// the axis, the visible height at the reference point from Y/W -1 to +1 with up pointing up,
// and the inverse times the matrix the identity.
TEST_F(TdgCam, RandomCamerasProjectAndInvert)
{
  // The fixed seed gives the same sequence of cameras on each run, so the index k in a failure
  // message can be reproduced.
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> u(-5, 5), pos(0.2f, 3), fov(5, 120);
  for (int k = 0; k < 200; ++k) {
    TdgCameraAtts a{};
    a.cam = {u(rng), u(rng), u(rng)};
    a.ref = {u(rng), u(rng), u(rng)};
    double dx = a.cam.x - a.ref.x, dy = a.cam.y - a.ref.y, dz = a.cam.z - a.ref.z;
    double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With eye and reference almost together the line of sight is poorly defined and rounding
    // would swamp the tolerances.
    if (dist < 0.5)
      continue;
    // With factors from 0.2 to 3, front falls between about 0.06 and 0.86 of the distance and back
    // between 1.2 and 4 times it, so the reference point lies between the planes.
    a.front = float(dist * pos(rng) / 3.5);
    a.back = float(dist + dist * pos(rng));
    a.up = {u(rng), u(rng), u(rng)};
    a.fov = fov(rng);
    a.perspective = 1;
    // 127 sets bits 0 to 6, one for each of the seven camera fields.
    TdgFlags all = 127;
    ASSERT_EQ(TdgCamera(c, &a, &all), 1) << k;
    float m[4][4], inv[4][4];
    TdgInqCameraMatrix(c, m);
    TdgInqInvCameraMatrix(c, inv);

    double ex = -dx / dist, ey = -dy / dist, ez = -dz / dist; // line of sight
    H f = apply(m, a.cam.x + ex * a.front, a.cam.y + ey * a.front, a.cam.z + ez * a.front);
    H b = apply(m, a.cam.x + ex * a.back, a.cam.y + ey * a.back, a.cam.z + ez * a.back);
    EXPECT_NEAR(f.z / f.w, 1, 1e-3) << k;
    EXPECT_NEAR(b.z / b.w, -1, 1e-3) << k;
    H r = apply(m, a.ref.x, a.ref.y, a.ref.z);
    EXPECT_NEAR(r.x / r.w, 0, 1e-4) << k;
    EXPECT_NEAR(r.y / r.w, 0, 1e-4) << k;
    // Up made perpendicular to the line of sight, half the visible height above the reference.
    double ud = a.up.x * ex + a.up.y * ey + a.up.z * ez;
    // Subtracting the part of up that runs along the sight leaves the part that appears vertical
    // on screen.
    double px = a.up.x - ud * ex, py = a.up.y - ud * ey, pz = a.up.z - ud * ez;
    double pl = std::sqrt(px * px + py * py + pz * pz);
    double half = TdgInqCharacteristicSize(c) / 2;
    H t = apply(m, a.ref.x + px / pl * half, a.ref.y + py / pl * half, a.ref.z + pz / pl * half);
    EXPECT_NEAR(t.y / t.w, 1, 1e-3) << k;
    EXPECT_NEAR(t.x / t.w, 0, 1e-3) << k;

    float id[4][4];
    // The looser float tolerance allows for the rounding of both the inversion and the product.
    premult(inv, m, id);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(id[i][j], i == j ? 1.0 : 0.0, 1e-5) << k << " " << i << j;

    // The rotation part takes the direction to the eye onto +z and up onto +y.
    float rot[4][4];
    TdgInqRotationMatrix(c, rot);
    H e = apply(rot, -ex, -ey, -ez);
    H v = apply(rot, px / pl, py / pl, pz / pl);
    // apply() adds row 3 as for a point; taking it off again leaves the pure rotation of a
    // direction.
    EXPECT_NEAR(e.z - rot[3][2], 1, 1e-5) << k;
    EXPECT_NEAR(v.y - rot[3][1], 1, 1e-5) << k;
  }
}

TEST_F(TdgCam, AxisAlignedViewsPickTheZeroAngles)
{
  // Looking down the y axis: beta 0 and theta 90 degrees; up (0, 0, -1) is then +y already.
  TdgCameraAtts a = tdg_initial_camera();
  a.cam = {0, 5, 0};
  a.up = {0, 0, -1};
  // Bit 0 selects the eye and bit 4 the up vector; the other camera fields keep their values.
  TdgFlags f = 0x11;
  ASSERT_EQ(TdgCamera(c, &a, &f), 1);
  float rot[4][4];
  TdgInqRotationMatrix(c, rot);
  // beta = 0, theta = +90: X has cos 0, sin 1; phi = 0 since up maps to +y already.
  EXPECT_NEAR(rot[0][0], 1, 1e-6);
  // Row 1 is the image of the y axis: the direction to the eye, +y, must land on +z. Row 2 then
  // has to send -z, the up vector, to +y.
  EXPECT_NEAR(rot[1][2], 1, 1e-6);
  EXPECT_NEAR(rot[2][1], -1, 1e-6);
  EXPECT_NEAR(rot[1][1], 0, 1e-6);

  // Seen from the opposite side, up is reversed too, so that the roll angle is again zero.
  a.cam = {0, -5, 0};
  a.up = {0, 0, 1};
  ASSERT_EQ(TdgCamera(c, &a, &f), 1);
  TdgInqRotationMatrix(c, rot);
  EXPECT_NEAR(rot[1][2], -1, 1e-6) << "theta = -90 degrees";
  EXPECT_NEAR(rot[0][0], 1, 1e-6) << "beta = 0, phi = 0";
}

TEST_F(TdgCam, FrontFlagChangesOnlyFrontAndRedraws)
{
  TdgCamRec before = c->camera;
  // The eye and field of view in the block differ from the current camera on purpose: only bit 2
  // is set, so they must be ignored.
  TdgCameraAtts a{};
  a.cam = {9, 9, 9};
  a.fov = 90;
  a.front = 0.5f;
  TdgFlags f = 4;
  long t = tdg_traversal_count();
  ASSERT_EQ(TdgCamera(c, &a, &f), 1);
  // One accepted change must ask for exactly one redraw.
  EXPECT_EQ(tdg_traversal_count(), t + 1);
  EXPECT_EQ(c->camera.front, 0.5f);
  EXPECT_EQ(c->camera.cam.z, before.cam.z);
  EXPECT_EQ(c->camera.fov, before.fov);
  EXPECT_EQ(c->camera.back, before.back);
  float m[4][4];
  TdgInqCameraMatrix(c, m);
  // The eye is at z = 2, so a front distance of 0.5 puts the plane at z = 1.5.
  H p = apply(m, 0, 0, 1.5);
  EXPECT_NEAR(p.z / p.w, 1, 1e-5) << "the matrix follows the new front plane";
}

TEST_F(TdgCam, UnusableCamerasAreRefused)
{
  XtSetWarningMsgHandler(record_warning);
  // The flags of each case select just the fields that make it unusable; the remaining fields come
  // from the camera already in the context.
  struct Case {
    const char *what;
    TdgFlags flags;
    TdgCameraAtts a;
  } cases[] = {
      {"front equal to back", 0x0C, {{}, {}, 2, 2, {}, 1, 35}},
      {"fov 0", 0x40, {{}, {}, 1, 3, {}, 1, 0}},
      {"fov 180", 0x40, {{}, {}, 1, 3, {}, 1, 180}},
      {"eye on reference", 0x03, {{1, 1, 1}, {1, 1, 1}, 1, 3, {}, 1, 35}},
      {"up along the line of sight", 0x10, {{}, {}, 1, 3, {0, 0, -3}, 1, 35}},
      {"front 0", 0x04, {{}, {}, 0, 3, {}, 1, 35}},
      {"nan", 0x01, {{NAN, 0, 1}, {}, 1, 3, {}, 1, 35}},
  };
  for (Case &k : cases) {
    warnings.clear();
    // Camera, matrix and redraw count are recorded before the call, since a refusal must change
    // none of them. Comparing bytes demands exact equality, without a tolerance.
    TdgCamRec before = c->camera;
    float m0[4][4], m1[4][4];
    TdgInqCameraMatrix(c, m0);
    long t = tdg_traversal_count();
    EXPECT_EQ(TdgCamera(c, &k.a, &k.flags), 0) << k.what;
    EXPECT_EQ(warnings.size(), 1u) << k.what;
    EXPECT_EQ(memcmp(&before, &c->camera, sizeof before), 0) << k.what;
    TdgInqCameraMatrix(c, m1);
    EXPECT_EQ(memcmp(m0, m1, sizeof m0), 0) << k.what;
    EXPECT_EQ(tdg_traversal_count(), t) << k.what;
  }
  // Removes the recording handler so that later tests do not add to the list.
  XtSetWarningMsgHandler(nullptr);
}

TEST(TdgInv, SingularMatrixIsReported)
{
  // Row 1 is twice row 0, so the determinant is zero and no inverse exists.
  float a[4][4] = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float b[4][4];
  EXPECT_EQ(inv_mat(a, b), 0);
  float g[4][4] = {{0, 0, 2, 0}, {1, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 4}}; // needs pivoting
  float g0[4][4], gi[4][4], id[4][4];
  // The copy preserves the original for the product below, as inv_mat takes its input through a
  // non-const array.
  memcpy(g0, g, sizeof g);
  EXPECT_EQ(inv_mat(g, gi), 1);
  premult(g0, gi, id);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_FLOAT_EQ(id[i][j], i == j ? 1 : 0);
}

} // namespace
