// The side test of the points file's crack vertices.

#include "Gbl/gbl_stags.h"

#include "Ait/test/ait_fixture.h"
#include "Geo/geo_defs.h"
#include "Red/test/red_shell_fixture.h"

#include <cmath>

namespace {

class GblStags : public Ait {};

// The corner node (0, 0) of a plate of 2 by 2: its one element has its centroid at (0.5, 0.5).
TEST_F(GblStags, SideOfTheFirstElementAgainstThePlaneOfNormalAndTangent)
{
  std::vector<Face *> faces;
  ASSERT_EQ(red_shell_plate_build(2, &faces, nullptr), 1);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  rebuild(0);
  aitNode corner = 0;
  int nn = 0;
  AitGetNumNodes(&nn);
  for (aitNode nd = 1; nd <= nn; nd++) {
    Ait3DVect p{};
    AitGetCoord(nd, &p);
    if (p.x == 0 && p.y == 0)
      corner = nd;
  }
  ASSERT_NE(corner, 0);
  const float r = 1 / std::sqrt(2.0f);
  struct Case {
    const char *name;
    Ait3DVect normal, tangent;
    int side;
  };
  const Case cases[] = {
      {"plane normal +y, centroid above", {0, 0, 1}, {1, 0, 0}, 1},
      {"plane normal -y, centroid below", {0, 0, 1}, {-1, 0, 0}, 2},
      {"normal turned over", {0, 0, -1}, {1, 0, 0}, 2},
      {"centroid on the plane", {0, 0, 1}, {r, r, 0}, 1},
  };
  // A coarse global tolerance would call every centroid here on the plane; the test uses its
  // own and puts the global one back.
  float saved = 0;
  GeoGetTolerance(&saved);
  GeoSetTolerance(1.0f);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NodeOnLeftSide(corner, &c.normal, &c.tangent), c.side);
    float tol = 0;
    GeoGetTolerance(&tol);
    EXPECT_EQ(tol, 1.0f);
  }
  GeoSetTolerance(saved);
}

} // namespace
