/*
 * Checks the boundary-condition tables for models, faces, edges and vertices, together with the
 * table of condition sets, through their public functions. The tests rely on the fixture to start
 * from reset tables, then add conditions and read them back by key and layer. Several cases fix
 * what happens outside the normal range: key -1, a missing layer, a slot out of range, an unknown
 * name. Others fix which calls mark the model changed, observed through changes_model, and which
 * text is printed, captured by stdout_of.
 */
#include "Gas/gas_bc.h"

#include "gas_test_util.h"

#include <cstring>

using GasBc = GasTest;

// The set table is the exception to an empty start: it holds one entry under key 0, the bc_setid
// that new layers carry.
TEST_F(GasBc, ResetLeavesEmptyConditionsAndTheDefaultSet)
{
  int n;
  EXPECT_EQ(gas_GetNumModelBCs(&n), 0);
  EXPECT_EQ(gas_GetNumFaceBCs(&n), 0);
  EXPECT_EQ(gas_GetNumEdgeBCs(&n), 0);
  EXPECT_EQ(gas_GetNumVertBCs(&n), 0);
  EXPECT_EQ(gas_GetNumBCSet(&n), 1);
  EXPECT_EQ(gas_ValidBCSetNum(), 0);
  gasBCSet set;
  ASSERT_TRUE(gas_GetBCSet(0, &set));
  EXPECT_STREQ(set.name, "default BC set");
}

TEST_F(GasBc, NewFaceConditionHasDefaultLayers)
{
  int key;
  EXPECT_TRUE(changes_model([&] { gas_NewFaceBCs("load", 3, &key); }));
  EXPECT_EQ(gas_GetFaceBCNumLayers(key), 3);
  for (int layer = 0; layer < 3; layer++) {
    gasFaceBCs l;
    ASSERT_TRUE(gas_GetFaceBCs(key, layer, &l));
    for (int c = 0; c < 6; c++) {
      EXPECT_EQ(l.force[c], gasTrue);
      EXPECT_EQ(l.unif_val[c], 0);
    }
    EXPECT_EQ(l.cs_num, -1);
    EXPECT_EQ(l.mrp_num, -1);
    EXPECT_EQ(l.bc_setid, 0);
  }
  // A layer that the table does not hold answers failure, even when the count says more.
  gas_SetFaceBCNumLayers(key, 5);
  // Three layers exist but the count now says 5, so layer 4 is within the count and still absent.
  // The 77 shows that the failed call leaves the caller's record alone, and the message names the
  // layer, not the condition.
  gasFaceBCs l{};
  l.local = 77;
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetFaceBCs(key, 4, &l)); }),
            "tblGET: Invalid data with key of 4.\n");
  EXPECT_EQ(l.local, 77);
  EXPECT_EQ(gas_GetFaceBCNumLayers(key), 5);
}

// Key -1 is answered with success and default values whatever the layer. The records start with
// other values (zeros, or 9 in model_bc), so the expected ones must come from the call.
TEST_F(GasBc, KeyMinusOneStandsForNoCondition)
{
  gasVtBCs v{};
  ASSERT_TRUE(gas_GetVtBCs(-1, 3, &v));
  EXPECT_EQ(v.force[5], gasTrue);
  EXPECT_EQ(v.cs_num, -1);
  gasModelBCs m{};
  m.model_bc = 9;
  ASSERT_TRUE(gas_GetModelBCs(-1, 0, &m));
  EXPECT_EQ(m.model_bc, 0);
  EXPECT_EQ(m.mrp_num, -1);
  EXPECT_STREQ(gas_GetVertBCName(-1), "no vertex boundary condition");
  EXPECT_STREQ(gas_GetModelBCName(-1), "no model boundary condition");
  EXPECT_STREQ(gas_GetFaceBCName(-1), "no face boundary condition");
  EXPECT_STREQ(gas_GetEdgeBCName(-1), "no edge boundary condition");
  EXPECT_EQ(gas_GetEdgeBCNumLayers(-1), 1);
}

TEST_F(GasBc, AddNamesEntriesAndModelSetIgnoresTheLayer)
{
  gasEdgeBCs e{};
  e.local = 1;
  e.unif_val[2] = 4.5f;
  int key;
  gas_AddEdgeBCs(&e, &key);
  // The entry was added without a name, so this text is the one the table supplies.
  EXPECT_STREQ(gas_GetEdgeBCName(key), "no name given");
  EXPECT_EQ(gas_GetEdgeBCNumLayers(key), 1);
  gasEdgeBCs back;
  ASSERT_TRUE(gas_GetEdgeBCs(key, 0, &back));
  EXPECT_EQ(back.unif_val[2], 4.5f);

  int mk;
  gas_NewModelBCs("spin", &mk);
  gasModelBCs m{};
  m.model_bc = 1;
  m.rotation[2] = 3;
  // A model condition has a single record: written with layer 5, it is read back with layer 7.
  EXPECT_TRUE(changes_model([&] { EXPECT_TRUE(gas_SetModelBCs(mk, 5, &m)); }));
  gasModelBCs got;
  ASSERT_TRUE(gas_GetModelBCs(mk, 7, &got));
  EXPECT_EQ(got.rotation[2], 3);
  // Renaming does not mark the model changed, unlike setting or freeing the condition.
  EXPECT_FALSE(changes_model([&] { gas_SetModelBCName(mk, "turn"); }));
  EXPECT_STREQ(gas_GetModelBCName(mk), "turn");
  // The second argument selects the kind of condition searched: 3 finds the model condition, 2
  // does not, and 7 answers true even for a name that was never given.
  EXPECT_TRUE(gas_ReferenceBCName("turn", 3));
  EXPECT_FALSE(gas_ReferenceBCName("turn", 2));
  EXPECT_TRUE(gas_ReferenceBCName("anything", 7));
  EXPECT_TRUE(changes_model([&] { gas_FreeModelBCs(mk); }));
  int n;
  EXPECT_EQ(gas_GetNumModelBCs(&n), 0);
}

TEST_F(GasBc, PositionsAndZeroValues)
{
  int a, b, key;
  gas_NewVertBCs("a", 1, &a);
  gas_NewVertBCs("b", 2, &b);
  EXPECT_TRUE(gas_GetBcnumVertBCs(2, &key));
  EXPECT_EQ(key, b);
  // key still holds b, so the -1 shows that a bad slot overwrites it. The spring table differs:
  // there a bad slot gives the lowest key.
  EXPECT_FALSE(gas_GetBcnumVertBCs(0, &key));
  EXPECT_EQ(key, -1);
  EXPECT_FALSE(gas_GetBcnumVertBCs(3, &key));
  EXPECT_EQ(key, -1);
  // The bound is strict and applies to the magnitude: 9e-7 counts as zero, 1e-6 and -1e-6 do not.
  float v[] = {9e-7f, 1e-6f, -1e-6f, 0};
  EXPECT_TRUE(gas_ZeroVal(&v[0]));
  EXPECT_FALSE(gas_ZeroVal(&v[1]));
  EXPECT_FALSE(gas_ZeroVal(&v[2]));
  EXPECT_TRUE(gas_ZeroVal(&v[3]));
}

TEST_F(GasBc, SetsKeepTheDefaultAndFindByName)
{
  bool changed;
  // Deleting set 0 is refused with a message, yet it marks the model changed; the count below
  // stays 1.
  EXPECT_EQ(stdout_of([&] { changed = changes_model([] { gas_DeleteBCSet(0); }); }),
            "Cannot delete defaut BC set\n");
  EXPECT_TRUE(changed);
  int n;
  EXPECT_EQ(gas_GetNumBCSet(&n), 1);
  gasBCSet set{};
  std::strcpy(set.name, "case 2");
  int key;
  gas_AddBCSet(&set, &key);
  int found = -5;
  EXPECT_TRUE(gas_GetBCSetFromName("case 2", &found));
  EXPECT_EQ(found, key);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetBCSetFromName("none", &found)); }),
            "gas_GetBCSetFromName: invalid name \n");
  char name[32];
  EXPECT_TRUE(gas_GetBCSetName(2, name));
  EXPECT_STREQ(name, "case 2");
  // Only two sets exist, but slot 9 still returns true, with the name of the default set.
  EXPECT_TRUE(gas_GetBCSetName(9, name));
  EXPECT_STREQ(name, "default BC set");
}
