/*
 * Checks the camera arithmetic on plain numbers, without a display. The fixture opens a view on a
 * sphere of radius 1 at the origin with an angle of 35 degrees, and the tests send it update
 * codes. They compare the double-precision state behind the handle, the float record and the mask
 * of changed fields. Magnification factors and default axis are process-wide, so they are reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Vsp/vsp.h"

namespace {

// Camera distance of the fixture's view: 1 / tan(17.5 degrees) = 3.17 plus the radius 1, about
// 4.17. The radian constant matches the one in the code under test, otherwise the tight tolerances
// would fail.
const double d0 = 1 + 1 / std::tan(17.5 * 0.017453293);

class Vsp : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Comes before VspInit, which already reads the default axis.
    vsp_reset_settings();
    TdgVertex c = {0, 0, 0};
    h = VspInit(&c, 1, 35, &rec, &mask);
  }
  void TearDown() override
  {
    VspFreeHandle(h);
    vsp_reset_settings();
  }
  void step(VspUpdateType code, double amount)
  {
    VspViewSpec(h, code, amount, &rec, &mask);
  }
  VspHandle h = nullptr;
  TdgCameraAtts rec{};
  TdgFlags mask = 0;
};

void
expect_near(const DVertex &v, double x, double y, double z, double tol = 1e-9)
{
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

TEST_F(Vsp, InitGivesTheSphereView)
{
  expect_near(h->cam, 0, 0, d0);
  expect_near(h->up, 0, 1, 0);
  EXPECT_NEAR(h->front, d0 - 1.25, 1e-12);
  EXPECT_NEAR(h->back, d0 + 1.25, 1e-12);
  EXPECT_EQ(mask, 0x5Fu);
  EXPECT_FLOAT_EQ(rec.cam.z, float(d0));
  EXPECT_FLOAT_EQ(rec.fov, 35.0f);
  EXPECT_FLOAT_EQ(rec.up.y, 1.0f);
}

// A new default axis has no effect on an open view until VspReset. For y the up vector is +x,
// because +y would lie along the line of sight.
TEST_F(Vsp, ResetFollowsTheDefaultAxis)
{
  VspSetDefView(X_AXIS);
  TdgVertex c = {1, 2, 3};
  VspReset(h, &c, 1, 35, &rec, &mask);
  expect_near(h->cam, 1 + d0, 2, 3);
  expect_near(h->up, 0, 0, 1);
  VspSetDefView(Y_AXIS);
  VspReset(h, &c, 1, 35, &rec, &mask);
  expect_near(h->cam, 1, 2 + d0, 3);
  expect_near(h->up, 1, 0, 0);
  expect_near(h->ObjCenter, 1, 2, 3);
}

// A positive turn about x carries +z to +y and +y to -z. The tolerance is wider here because the
// rounded radian constant misses a right angle by about 4e-8.
TEST_F(Vsp, ObjectRotationTurnsAboutTheCentre)
{
  step(0, 90);
  expect_near(h->cam, 0, d0, 0, 1e-6);
  expect_near(h->up, 0, 0, -1, 1e-6);
  EXPECT_EQ(mask, 0x13u);
}

// Codes 3-5 move camera and reference against the axis, 12-14 along the line of sight, up
// and screen right.
TEST_F(Vsp, TranslationSigns)
{
  const double tr = 1.0 * d0 * 0.01;
  struct Case {
    VspUpdateType code;
    double dx, dy, dz;
  } cases[] = {{3, -tr, 0, 0},  {4, 0, -tr, 0}, {5, 0, 0, -tr},
               {12, 0, 0, -tr}, {13, 0, tr, 0}, {14, tr, 0, 0}};
  for (const Case &c : cases) {
    TdgVertex o = {0, 0, 0};
    VspReset(h, &o, 1, 35, &rec, &mask);
    step(c.code, 1.0);
    SCOPED_TRACE(c.code);
    expect_near(h->cam, c.dx, c.dy, d0 + c.dz, 1e-9);
    expect_near(h->ref, c.dx, c.dy, c.dz, 1e-9);
    EXPECT_EQ(mask, 0x03u);
  }
}

TEST_F(Vsp, ZoomStepIsCappedAtATenth)
{
  step(20, 1e6);
  EXPECT_NEAR(h->cam.z, 0.9 * d0, 1e-12);
  EXPECT_EQ(mask, 0x0Du);
  double z = h->cam.z;
  step(20, -1e6);
  EXPECT_NEAR(h->cam.z, 1.1 * z, 1e-12);
}

// The camera is 0.00005 from the reference, inside the 0.0001 limit on all axes. The step becomes
// 0, yet the mask still reports camera and planes.
TEST_F(Vsp, ZoomWithCoincidentCameraChangesNothing)
{
  TdgCameraAtts a{};
  a.cam = {0, 0, 0.00005f};
  a.ref = {0, 0, 0};
  VspSetView(h, &a, 0x03);
  VspState before = *h;
  step(20, 5);
  EXPECT_EQ(mask, 0x0Du);
  expect_near(h->cam, before.cam.x, before.cam.y, before.cam.z, 0);
  EXPECT_EQ(h->front, before.front);
  EXPECT_EQ(h->back, before.back);
}

// Steps are capped at 0.417 here and the gap eps is about 0.021. From 2.9216 the front plane takes
// seven steps to about 0.0015, which is below eps, and stops there without being clamped. Starting
// at 0.1 instead, one step would pass the camera, so the plane is set to eps.
TEST_F(Vsp, PlaneStepsStopAtTheGap)
{
  const double eps = 0.005 * d0;
  for (int i = 0; i < 1000; ++i)
    step(19, 100); // back towards the camera
  EXPECT_NEAR(h->back, h->front + eps, 1e-12);
  step(19, 100);
  EXPECT_EQ(mask, 0u);

  TdgVertex o = {0, 0, 0};
  VspReset(h, &o, 1, 35, &rec, &mask);
  for (int i = 0; i < 1000; ++i)
    step(18, -100); // front away from the camera
  EXPECT_NEAR(h->front, h->back - eps, 1e-12);
  step(18, -100);
  EXPECT_EQ(mask, 0u);

  VspReset(h, &o, 1, 35, &rec, &mask);
  for (int i = 0; i < 100; ++i)
    step(18, 100); // front towards the camera
  EXPECT_GT(h->front, 0);
  EXPECT_LE(h->front, eps);
  TdgCameraAtts a{};
  a.front = 0.1f;
  VspSetView(h, &a, 0x04);
  step(18, 100); // 0.1 minus a tenth of the distance
  EXPECT_DOUBLE_EQ(h->front, eps);
}

// Each step keeps 0.9 of the distance until, after about 100 steps, it falls below 0.0001 and the
// zoom stands still. Front must stay below back all the way.
TEST_F(Vsp, ZoomingInKeepsTheBackPlaneBehind)
{
  for (int i = 0; i < 400; ++i) {
    step(20, 1e6);
    ASSERT_LT(h->front, h->back) << "step " << i;
  }
  double eps = 0.005 * std::fabs(h->cam.z - h->ref.z);
  EXPECT_NEAR(h->front, eps, 1e-6);
}

TEST_F(Vsp, SetViewTakesOnlyFlaggedFields)
{
  TdgCameraAtts a{};
  a.cam = {1, 2, 3};
  a.ref = {4, 5, 6};
  a.up = {1, 0, 0};
  a.front = 7;
  a.back = 8;
  VspSetView(h, &a, 0x0F);
  expect_near(h->cam, 1, 2, 3);
  expect_near(h->ref, 4, 5, 6);
  expect_near(h->up, 0, 1, 0);
  EXPECT_EQ(h->front, 7);
  EXPECT_EQ(h->back, 8);
  VspSetView(h, &a, 0x10);
  expect_near(h->up, 1, 0, 0);
}

TEST_F(Vsp, UpStaysUnitAfterRandomRotations)
{
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> code(0, 17);
  std::uniform_real_distribution<double> amount(-50, 50);
  for (int i = 0; i < 1000; ++i) {
    VspUpdateType c = VspUpdateType(code(rng));
    if (c >= 3 && c <= 5)
      continue;
    step(c, amount(rng));
    double len = std::sqrt(h->up.x * h->up.x + h->up.y * h->up.y + h->up.z * h->up.z);
    ASSERT_NEAR(len, 1.0, 1e-12) << "after code " << c;
  }
}

TEST_F(Vsp, BadCallsPrintAndChangeNothing)
{
  VspState before = *h;
  testing::internal::CaptureStdout();
  // A value no update returns, so an unwanted write to the mask would show.
  mask = 0x77;
  step(21, 1);
  VspViewSpec(nullptr, 0, 1, &rec, &mask);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "VspViewSpec: Nonexistent Type \nMust execute VspInit before VspViewSpec\n");
  EXPECT_EQ(mask, 0x77u);
  EXPECT_EQ(h->cam.z, before.cam.z);
}

TEST_F(Vsp, MagnificationFactorsRoundTrip)
{
  float f = 3.5f, g = 0;
  VspSetRotMagFac(&f);
  VspGetRotMagFac(&g);
  EXPECT_EQ(g, 3.5f);
  f = 0.25f;
  VspSetTranMagFac(&f);
  VspGetTranMagFac(&g);
  EXPECT_EQ(g, 0.25f);
  // An amount of 10 times the factor 3.5 is 35 degrees; the camera rises from +z towards +y.
  step(6, 10); // 35 degrees about the screen horizontal
  EXPECT_NEAR(std::atan2(h->cam.y, h->cam.z), 35 * 0.017453293, 1e-9);
}

} // namespace
