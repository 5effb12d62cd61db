/*
 * Tests the principal stress frame and the crack initiation output built on it. Frames are judged
 * by the properties they must have rather than by stored vectors, because repeated principal
 * stresses leave the directions open. Printed text is caught by redirecting the echo, and the
 * display is observed through the counters in host_display. The echo file, the display and the
 * triad hook are shared by all tests, so each test puts back what it changes and removes the
 * triads it drew.
 */
#include "Pos/pos_crkinit.h"

#include "Gbl/gbl_transrot.h"
#include "Host/host_display.h"
#include "Ugn/ugn_triad.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Runs fn with the echo going into a temporary file; what was written.
template <class F>
std::string
captured(F fn)
{
  // The echo goes back to its former file before the text is read, so later output does not land
  // in a closed file.
  FILE *f = std::tmpfile();
  FILE *saved = echo_file;
  echo_file = f;
  fn();
  echo_file = saved;
  std::string out;
  std::rewind(f);
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(f)) != EOF;)
    out.push_back(static_cast<char>(c));
  std::fclose(f);
  return out;
}

// Checks order, the eigenvector equation, unit length, right angles and handedness. The last is
// needed because the axes x, y, -z pass all the others, while x cross y is +z.
void
expect_frame(const float *s, const char *what)
{
  float p[3], e[3][3];
  pos_PStressDir(s, p, e[0], e[1], e[2], nullptr);
  // Spreads the six values xx, yy, zz, xy, xz, yz into the full symmetric matrix.
  const double m[3][3] = {{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}};
  // The largest component sets the tolerance, so one relative bound serves small and large
  // stresses. The floor of 1e-30 keeps it above zero for the zero tensor.
  double scale = 0;
  for (int i = 0; i < 6; i++)
    scale = std::max(scale, double(std::fabs(s[i])));
  EXPECT_GE(p[0], p[1]) << what;
  EXPECT_GE(p[1], p[2]) << what;
  for (int k = 0; k < 3; k++) {
    for (int i = 0; i < 3; i++) {
      double ae = 0;
      for (int j = 0; j < 3; j++)
        ae += m[i][j] * e[k][j];
      ASSERT_TRUE(std::isfinite(e[k][i])) << what;
      EXPECT_NEAR(ae, p[k] * e[k][i], 2e-4 * std::max(scale, 1e-30)) << what << " axis " << k;
    }
    // For the zero tensor the eigenvector equation holds even with zero vectors; this product test
    // is what rejects them.
    for (int l = 0; l < 3; l++) {
      const double d = e[k][0] * e[l][0] + e[k][1] * e[l][1] + e[k][2] * e[l][2];
      EXPECT_NEAR(d, k == l ? 1.0 : 0.0, 1e-5) << what;
    }
  }
  // e1 x e2 = e3.
  EXPECT_NEAR(e[0][1] * e[1][2] - e[0][2] * e[1][1], e[2][0], 1e-5) << what;
  EXPECT_NEAR(e[0][2] * e[1][0] - e[0][0] * e[1][2], e[2][1], 1e-5) << what;
  EXPECT_NEAR(e[0][0] * e[1][1] - e[0][1] * e[1][0], e[2][2], 1e-5) << what;
}

} // namespace

TEST(PosCrkInit, PrincipalFrameOfFullAndDegenerateTensors)
{
  // The fixed seed repeats the same tensors on each run with a given standard library.
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (float mag : {1e-3f, 1.0f, 1e3f})
    for (int k = 0; k < 100; k++) {
      float s[6];
      for (float &v : s)
        v = mag * u(gen);
      expect_frame(s, "random");
    }
  // Cases with two or three equal principal stresses, where a solver can return no usable vector
  // for the repeated value. A complete frame is still expected.
  const float cases[][6] = {{100, 0, 0, 0, 0, 0},
                            {0, 0, -50, 0, 0, 0},
                            {7, 7, 0, 0, 0, 0},
                            {-3, -3, -3, 0, 0, 0},
                            {0, 0, 0, 0, 0, 0},
                            {5, 5, 0, 0, 0, 0},
                            // equal-biaxial in a turned plane: 25 (x+y)/sqrt2 and z
                            {12.5f, 12.5f, 25, 12.5f, 0, 0}};
  for (const auto &s : cases)
    expect_frame(s, "degenerate");

  float p[3], e1[3], e2[3], e3[3];
  // A single largest stress fixes e1 up to its sign; the check also pins the sign to +x.
  const float uni[6] = {100, 0, 0, 0, 0, 0};
  pos_PStressDir(uni, p, e1, e2, e3, nullptr);
  EXPECT_FLOAT_EQ(p[0], 100);
  EXPECT_FLOAT_EQ(e1[0], 1);
}

// Compares the printed frame with pos_PStressDir's own result, then reads the angles back and
// rebuilds the axes from them.
TEST(PosCrkInit, PrintsTheFrameAndItsAnglesRebuildIt)
{
  ugn_triad_install();
  const float s[6] = {30, -10, 5, 8, -4, 6};
  const GeoPoint pt{1, 2, 3};
  const std::string out = captured([&] { pos_crk_init(pt, s); });
  float p[3], e1[3], e2[3], e3[3];
  pos_PStressDir(s, p, e1, e2, e3, nullptr);
  char expect[512];
  std::snprintf(expect, sizeof expect,
                "Sigma_1: (%lg) %lg %lg %lg \nSigma_2: (%lg) %lg %lg %lg \n"
                "Sigma_3: (%lg) %lg %lg %lg \n\nOrigin for crack initiation: x=%f  y=%f  z=%f\n",
                p[0], e1[0], e1[1], e1[2], p[1], e2[0], e2[1], e2[2], p[2], e3[0], e3[1], e3[2],
                pt.x, pt.y, pt.z);
  // rfind with position 0 matches only at the start, so this means that the output begins with the
  // expected text.
  ASSERT_EQ(out.rfind(expect, 0), 0u) << out;
  float a, b, g;
  // Parsing starts right behind the matched text, and a result of 3 means all three angles were
  // read.
  ASSERT_EQ(std::sscanf(out.c_str() + std::string(expect).size(),
                        "Rotation:  about_z=%f, about_y=%f, about_x=%f\n", &a, &b, &g),
            3)
      << out;
  // Rx(a) Ry(b) Rz(g) has the rows e2, e3, e1.
  const double d2r = 3.141592653589793 / 180.0;
  const double ca = std::cos(a * d2r), sa = std::sin(a * d2r), cb = std::cos(b * d2r),
               sb = std::sin(b * d2r), cg = std::cos(g * d2r), sg = std::sin(g * d2r);
  // The product written out. With all angles zero it is the identity, so e2, e3 and e1 would lie
  // along x, y and z.
  const double r[3][3] = {{cb * cg, -cb * sg, sb},
                          {sa * sb * cg + ca * sg, -sa * sb * sg + ca * cg, -sa * cb},
                          {-ca * sb * cg + sa * sg, ca * sb * sg + sa * cg, ca * cb}};
  const float *rows[3] = {e2, e3, e1};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      EXPECT_NEAR(r[i][j], rows[i][j], 1e-4) << i << j;
  // The triad runs from the point along e2, e3, e1.
  EXPECT_FLOAT_EQ(host_display.last_triad[3].x, pt.x + e1[0]);
  // Triad point 3 ends the e1 axis and point 1 the e2 axis, each one unit from the origin point.
  EXPECT_FLOAT_EQ(host_display.last_triad[1].z, pt.z + e2[2]);
  OffTriadSegment(nullptr);

  // Comparing text also rejects negative zeros, which would print as -0.
  const float uni[6] = {100, 0, 0, 0, 0, 0};
  const std::string u = captured([&] { pos_crk_init({0, 0, 0}, uni); });
  EXPECT_EQ(u.rfind("Sigma_1: (100) 1 0 0 \nSigma_2: (0) 0 1 0 \nSigma_3: (0) 0 0 1 \n", 0), 0u)
      << u;
  EXPECT_EQ(u.find("nan"), std::string::npos) << u;
  OffTriadSegment(nullptr);
}

TEST(PosCrkInit, OneTriadAtATimeUntilFinish)
{
  ugn_triad_install();
  const float s[6] = {1, 2, 3, 0, 0, 0};
  // The triad counter runs on across tests, so the check is against its value at the start.
  const int triads = host_display.triads;
  captured([&] {
    pos_crk_init({0, 0, 0}, s);
    pos_crk_init({1, 0, 0}, s);
  });
  EXPECT_EQ(host_display.triads, triads + 2);
  // Two triads were drawn but one segment remains: the second call replaced the first.
  EXPECT_EQ(host_display.live_segments, 1);
  EXPECT_EQ(host_display.visible, 1);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_display.open, 0);
  ASSERT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.visible, 0);
  EXPECT_EQ(host_display.live_finish, 0);
  // Nothing left for a second press or a direct call to remove.
  EXPECT_EQ(host_PressFinish(), 0);
  // Removing again after Finish must leave the counters at zero.
  OffTriadSegment(nullptr);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.live_finish, 0);
}

TEST(PosCrkInit, BoundaryElementVariantPrintsMouthAndFront)
{
  // sigma_1 along x, the surface plane z = 0: mouth along e1 x n = -y, front along e1 x m.
  const float s[6] = {100, 0, 0, 0, 0, 0};
  const std::string out = captured([&] { pos_crk_init_BEM({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, s); });
  // With normal z, e1 x n is x cross z, or -y, so the first mouth point lies 0.01 along -y and the
  // second opposite. Crossing x with -y gives -z, hence the front point at z = -0.01. The text
  // pins both order and sign.
  EXPECT_NE(out.find("crk_mouth_points: (0.000000 -0.010000 0.000000)  (0.000000 0.010000 "
                     "0.000000) \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("crk_front_point: (0.000000 0.000000 -0.010000) \n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("\nTranslation: x=0.000000  y=0.000000  z=0.000000\nRotation:  "),
            std::string::npos)
      << out;
}

// Without a display's hook the frame is printed and nothing is shown or left to remove.
TEST(PosCrkInit, WithoutADisplayTheFrameIsOnlyPrinted)
{
  // The hook is shared by all tests, so it is installed again at the end of this one.
  pos_set_triad_hook(nullptr);
  const float s[6] = {1, 2, 3, 0, 0, 0};
  const int triads = host_display.triads;
  const int segments = host_display.live_segments;
  const std::string out = captured([&] { pos_crk_init({0, 0, 0}, s); });
  EXPECT_NE(out.find("Origin for crack initiation: x=0.000000  y=0.000000  z=0.000000\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Rotation:"), std::string::npos) << out;
  EXPECT_EQ(host_display.triads, triads);
  EXPECT_EQ(host_display.live_segments, segments);
  // Compared with zero instead of a starting value, which relies on earlier tests having removed
  // their triads.
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_PressFinish(), 0);
  OffTriadSegment(nullptr);
  ugn_triad_install();
}
