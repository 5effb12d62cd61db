#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Tdg/test/tdg_test_util.h"

using namespace tdgt;

namespace {

class TdgRender : public CtxTest {
protected:
  void SetUp() override
  {
    CtxTest::SetUp();
    TdgSetWindowSize(c, 0, 0, 200, 100);
  }
  std::vector<TdgPolyDescr> lists()
  {
    TdgPolyDescr *d;
    TdgScreenVert *v;
    int n;
    tdg_render_lists(&d, &v, &n);
    verts = v;
    return std::vector<TdgPolyDescr>(d, d + n);
  }
  TdgScreenVert *verts = nullptr;
};

// Built-in lights sit at the clip points (0, 0, 1), (-1, -1, 1) and (1, 1, 1): under the
// default camera all three light directions are perpendicular to the normal (1, -1, 0) / sqrt 2
// and parallel enough to +z to light a face-on polygon with |N . L| known in closed form.
TEST_F(TdgRender, LightingPicksTheRampLevel)
{
  // The light points are (0, 0, 1), (-h, -h, 1), (h, h, 1) on the front plane (z = 1) with h
  // the half height there; the centre of the view volume, at Z/W = 0, is (0, 0, 0.5).
  double h = std::tan(17.5 * M_PI / 180);
  struct Case {
    const char *what;
    std::vector<TdgVertex> v;
    int level;
  } cases[] = {
      {"facing no light", {{0.2f, 0.2f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0.5f}}, 18},
      {"face on", square(0, 0, 0, 0.1f), 0},
  };
  double l1 = 0.5 / std::sqrt(2 * h * h + 0.25); // |N . L1| = |N . L2| for N = (0, 0, 1)
  double shade = 0.1 + 0.4 + 2 * 0.25 * l1;
  cases[1].level = 20 - int(shade * 20);
  for (const Case &k : cases) {
    TdgErase(c);
    polygon(c, k.v);
    TdgXRequestTraversal(c);
    auto d = lists();
    ASSERT_EQ(d.size(), 1u) << k.what;
    EXPECT_EQ(d[0].indx, k.level) << k.what << " shade " << d[0].shade;
  }
}

TEST_F(TdgRender, PolygonsAreClippedToTheViewVolume)
{
  // Beyond the back plane (distance 4 > 3): dropped.
  polygon(c, square(0, 0, -2, 0.2f));
  TdgXRequestTraversal(c);
  EXPECT_EQ(lists().size(), 0u);

  // Larger than the view: clipped to the whole drawing.
  TdgErase(c);
  polygon(c, square(0, 0, 0, 50));
  TdgXRequestTraversal(c);
  auto d = lists();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].num_vert, 4u);
  EXPECT_EQ(d[0].min_x, 0);
  EXPECT_EQ(d[0].max_x, 200);
  EXPECT_EQ(d[0].min_y, 0);
  EXPECT_EQ(d[0].max_y, 100);

  // A triangle through the front plane (z = 1) gets two vertices on that plane.
  TdgErase(c);
  polygon(c, {{-0.1f, 0, 0.5f}, {0.1f, 0, 0.5f}, {0, 0.05f, 1.5f}});
  TdgXRequestTraversal(c);
  d = lists();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].num_vert, 4u);
  int on_front = 0;
  for (unsigned i = 0; i < 4; ++i)
    on_front += std::fabs(verts[d[0].vert_ptr + i].z - 1) < 1e-5;
  EXPECT_EQ(on_front, 2);
  EXPECT_NEAR(d[0].max_z, 1, 1e-5);
}

TEST_F(TdgRender, ManyVerticesAndEveryClipPlane)
{
  // A 300-vertex star sticking out of the drawing on all sides and through both planes.
  std::vector<TdgVertex> v;
  for (int i = 0; i < 300; ++i) {
    double t = 2 * M_PI * i / 300;
    double r = i % 2 ? 0.2 : 3.0;
    v.push_back({float(r * std::cos(t)), float(r * std::sin(t)), float(2.5 * std::sin(3 * t))});
  }
  polygon(c, v);
  TdgXRequestTraversal(c);
  auto d = lists();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_GE(d[0].num_vert, 3u);
  for (unsigned i = 0; i < d[0].num_vert; ++i) {
    const TdgScreenVert &s = verts[d[0].vert_ptr + i];
    EXPECT_LE(s.x, 200);
    EXPECT_LE(s.y, 100);
    EXPECT_LE(std::fabs(s.z), 1 + 1e-5);
  }
}

TEST_F(TdgRender, DepthOfProjectedPolygons)
{
  // Z/W of a face-on square at world z under the default camera (front 1, back 3, eye at 2).
  auto zw = [](double z) {
    double e = 2 - z; // distance from the eye
    return -2 + 3 / e;
  };
  EXPECT_NEAR(zw(1), 1, 1e-9);
  EXPECT_NEAR(zw(-1), -1, 1e-9);
  float zs[] = {0.9f, -0.9f, 0.0f, -0.95f, 0.5f};
  for (float z : zs)
    polygon(c, square(0, 0, z, 0.05f));
  TdgXRequestTraversal(c);
  auto d = lists();
  ASSERT_EQ(d.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(d[i].min_z, zw(zs[i]), 1e-5);
    EXPECT_EQ(d[i].min_z, d[i].max_z);
  }
}

TEST_F(TdgRender, BaseColoursWithoutADisplay)
{
  TdgColor def = tdg_poly_color(0) ? tdg_poly_color(0)->c : TdgColor{};
  polygon(c, square(0, 0, 0, 1));
  ASSERT_EQ(tdg_num_poly_colors(), 1) << "ramp 0 is made with the first polygon";
  int pixels = tdg_num_poly_alloced();
  EXPECT_EQ(pixels, 20);
  def = tdg_poly_color(0)->c;
  polygon(c, square(0, 0, 0, 1), &def);
  EXPECT_EQ(tdg_num_poly_alloced(), pixels) << "the default colour allocates nothing";
  TdgColor red{1, 0, 0};
  EXPECT_EQ(_TdgXBaseColor(c, &red), 20);
  TdgColor near{1, std::nextafter(0.0f, 1.0f), 0};
  EXPECT_EQ(_TdgXBaseColor(c, &near), 40) << "an almost-equal colour is a colour of its own";
  EXPECT_EQ(_TdgXBaseColor(c, &red), 20);
  // Far more colours than a fixed table would hold.
  for (int i = 0; i < 30; ++i) {
    TdgColor g{0, float(i) / 30, 0.5f};
    EXPECT_EQ(_TdgXBaseColor(c, &g), 60 + 20 * i);
  }
  EXPECT_EQ(_TdgGetResources()->cur_quantum, 20);
  EXPECT_EQ(_TdgXPSShade(20), 1.0f);
}

} // namespace
