#include "CrkObj/crk_basis.h"

#include <gtest/gtest.h>

TEST(CrkBasis, ComponentsAlongTheFrameAxes)
{
  // A frame turned 90 degrees about z: e1 = y, e2 = -x, e3 = z.
  const LocBasis b{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
  const GeoPoint in{1, 2, 3};
  GeoPoint out;
  Crk_RotToLocBasis(&b, &in, &out);
  EXPECT_FLOAT_EQ(out.x, 2);
  EXPECT_FLOAT_EQ(out.y, -1);
  EXPECT_FLOAT_EQ(out.z, 3);
}
