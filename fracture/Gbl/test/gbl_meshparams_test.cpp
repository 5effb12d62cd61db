// The free-meshing parameters: defaults of shell and solid models, the clamped layer count and
// what the setter stores.

#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/msh_arbreg.h"

#include <gtest/gtest.h>

namespace {

// Receives the eight outputs of one gblGetMeshParams call, so a test can check them as a single
// snapshot.
struct Read {
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart;
  mshIntFunc func;
  mshBoolean tips;
  int layers;
};

Read
read()
{
  // Zeroed first, so a field the getter leaves alone reads as 0 or null, not as stack garbage.
  Read r{};
  gblGetMeshParams(&r.qt, &r.mp, &r.dp, &r.gen, &r.cart, &r.func, &r.tips, &r.layers);
  return r;
}

TEST(GblMeshParams, DefaultsOfShellAndSolidModels)
{
  for (bool shell : {true, false}) {
    // The parameters outlive a test, so each pass resets them before choosing the topology;
    // otherwise the solid pass would start from the shell values.
    gbl_vldrreset();
    gblResetMeshParams();
    gbl_vldrcurr(shell ? SET_SHELL_TOPOLOGY : CLR_SHELL_TOPOLOGY, 0, 0);
    EXPECT_EQ(gblGetMeshSpace(), 0);
    const Read r = read();
    EXPECT_EQ(r.gen, shell ? ALL_QUADS : ALL_TRIS);
    EXPECT_FLOAT_EQ(r.qt.ref_factor, shell ? 1.0f : 1.25f);
    EXPECT_FLOAT_EQ(r.qt.bdry_factor, shell ? 0.7f : 0.75f);
    EXPECT_EQ(r.qt.pts_at_corners, 1);
    EXPECT_FLOAT_EQ(r.mp.quad_cutoff, 1.5f);
    EXPECT_FLOAT_EQ(r.mp.polygon_cutoff, shell ? 1.8f : 2.0f);
    EXPECT_EQ(r.dp.major_steps, mshFalse);
    EXPECT_EQ(r.cart, mshTrue);
    EXPECT_EQ(r.func, &mshSurfPt);
    EXPECT_EQ(r.tips, shell ? mshTrue : mshFalse);
    EXPECT_EQ(r.layers, 1);
    // The space was 0 before the read; for a solid model it is 1 afterwards, so reading the
    // parameters also changes this state.
    EXPECT_EQ(gblGetMeshSpace(), shell ? 0 : 1);
  }
  gbl_vldrreset();
  gblResetMeshParams();
}

TEST(GblMeshParams, SetterStoresItsFields)
{
  gbl_vldrreset();
  gblResetMeshParams();
  EXPECT_EQ(gblSetMeshParams(1, 2.0f, 0.5f, 0, 1), 1);
  const Read r = read();
  EXPECT_EQ(r.gen, ALL_TRIS);
  EXPECT_FLOAT_EQ(r.qt.ref_factor, 2.0f);
  EXPECT_FLOAT_EQ(r.qt.bdry_factor, 0.5f);
  EXPECT_EQ(r.cart, mshFalse);
  // A null func replaces the default &mshSurfPt, alongside cart turning false.
  EXPECT_EQ(r.func, nullptr);
  gblSetMeshSpace(1);
  EXPECT_EQ(gblGetMeshSpace(), 1);
  gblResetMeshParams();
}

} // namespace
