// Cracked models through the model file: a crack read from a geometry file, written in both
// forms and read back, keeps its fronts and their vertices, and the third write is the second.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_threed.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Gbl/test/gbl_fys_crack.h"

namespace {

using namespace gbl_fys_crack;

class GblFysCrack : public GblModel {
protected:
  void load(const char *name)
  {
    // As at start-up: the crack table reads the cracks through their classes.
    crk_SetClasses();
    const std::string path = std::string(FR_GBL_GROUP_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  }
};

TEST_F(GblFysCrack, CrackedBoxFromItsGeometryFileSurvivesTheModelFile)
{
  load("cracked_box.dat");
  const std::vector<CrackShape> cracks = crack_shapes();
  ASSERT_EQ(cracks.size(), 1u);
  ASSERT_GE(cracks[0].fronts.size(), 1u);
  EXPECT_GE(cracks[0].fronts[0].size(), 2u);
  expect_crack_round_trip("cracked box");
}

} // namespace
