/*
 * Checks the tables of groups and cohesive surfaces: unique names, name length, look-up by
 * position and empty new records. Creating an entry returns 1, or 0 with a message if the name is
 * taken. Positions count from 0 here, not from 1 as for coordinate systems and group properties.
 */
#include "Gas/gas_group.h"

#include "gas_test_util.h"

#include <string>

using GasGroup = GasTest;

TEST_F(GasGroup, NewGroupRefusesATakenNameAndStillMarksTheModel)
{
  int n;
  EXPECT_EQ(gas_GetNumGroup(&n), 0);
  EXPECT_EQ(gas_GetNumCohSurf(&n), 0);
  gasGroup g;
  int key;
  ASSERT_EQ(gas_NewGroup("wing", &g, &key), 1);
  EXPECT_EQ(g.handle->num_reg + g.handle->num_face + g.handle->num_edge + g.handle->num_vert, 0);
  EXPECT_EQ(g.handle->faces, nullptr);
  int again = -7;
  bool changed;
  EXPECT_EQ(stdout_of([&] {
              // Even the refused call marks the model as changed, while the caller's key keeps its
              // -7.
              changed = changes_model([&] { EXPECT_EQ(gas_NewGroup("wing", &g, &again), 0); });
            }),
            "Group name already exists\n");
  EXPECT_TRUE(changed);
  EXPECT_EQ(again, -7);
  EXPECT_EQ(gas_GetNumGroup(&n), 1);
}

TEST_F(GasGroup, LongNamesKeepTheirTerminator)
{
  const std::string long_name(40, 'q');
  gasGroup g;
  int key;
  ASSERT_EQ(gas_NewGroup(long_name.c_str(), &g, &key), 1);
  char *name;
  ASSERT_TRUE(gas_GetGroupName(key, &name));
  // The name field holds 32 bytes, so 31 of the 40 characters remain before the NUL.
  EXPECT_EQ(std::string(name), long_name.substr(0, 31));
}

TEST_F(GasGroup, PositionsCountFromZero)
{
  gasGroup g;
  int a, b, key;
  gas_NewGroup("a", &g, &a);
  gas_NewGroup("b", &g, &b);
  EXPECT_EQ(gas_GetGroupnumGroup(0, &key), 1);
  EXPECT_EQ(key, a);
  EXPECT_EQ(gas_GetGroupnumGroup(1, &key), 1);
  EXPECT_EQ(key, b);
  // Out of range above or below, the call returns 0 yet still writes the first key.
  EXPECT_EQ(gas_GetGroupnumGroup(2, &key), 0);
  EXPECT_EQ(key, a);
  EXPECT_EQ(gas_GetGroupnumGroup(-1, &key), 0);
  EXPECT_EQ(key, a);
  EXPECT_TRUE(changes_model([&] { gas_DeleteGroup(a); }));
  char *name;
  // Asking for the name of a deleted group fails without printing anything.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetGroupName(a, &name)); }), "");
}

TEST_F(GasGroup, NewCohesiveSurfaceIsEmpty)
{
  gasCohSurf c;
  int key;
  ASSERT_EQ(gas_NewCohSurf("glue", &c, &key), 1);
  EXPECT_EQ(c.cohsurf_handle->num_face, 0);
  EXPECT_EQ(c.cohsurf_handle->mat.beta, 0);
  EXPECT_EQ(c.cohsurf_handle->mat.sigma_crit, 0);
  EXPECT_EQ(stdout_of([&] { gas_NewCohSurf("glue", &c, &key); }),
            "Cohesive surface name already exists\n");
  EXPECT_EQ(gas_GetCohSurfnumCohSurf(0, &key), 1);
}
