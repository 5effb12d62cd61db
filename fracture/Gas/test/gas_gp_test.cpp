/*
 * Checks the table of group properties, where each property has a name, a layer count and a nested
 * table of layers. The tests cover the entry a reset makes, the defaults of new layers, the
 * special reading of key 0, the mapping between keys and positions, and the message for each kind
 * of missing key. Layers are numbered from 0 and positions from 1.
 */
#include "Gas/gas_gp.h"

#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"
#include "gas_test_util.h"

#include <cstring>
#include <functional>

namespace {

using GasGp = GasTest;

gasLP
riveted_layer(void)
{
  // Apart from mp_num each field is non-zero, so any field that a read clears can be told from one
  // it keeps.
  gasLP l{};
  l.geo_type = 1;
  l.thickness = 0.05f;
  l.offset = 0.01f;
  l.mp_num = 0;
  l.conn_low_layer = 2;
  l.low_rp_num = 3;
  l.low_adh_num = 4;
  l.dist_paral = 1.5f;
  l.dist_perpen = 2.5f;
  l.num_rivet_rows = 4;
  l.space_row = 0.75f;
  l.rivets_each_row = 6;
  l.space_column = 0.5f;
  return l;
}

// The same spring key is expected in both low_rp_num and low_adh_num, as a new layer uses the
// first spring for both.
void
expect_new_layer(const gasLP &l, int mp_num, int spring)
{
  EXPECT_EQ(l.geo_type, 0);
  EXPECT_EQ(l.thickness, 0.036f);
  EXPECT_EQ(l.offset, 0.0f);
  EXPECT_EQ(l.mp_num, mp_num);
  EXPECT_EQ(l.conn_low_layer, 0);
  EXPECT_EQ(l.low_rp_num, spring);
  EXPECT_EQ(l.low_adh_num, spring);
  EXPECT_EQ(l.num_rivet_rows, 0);
  EXPECT_EQ(l.rivets_each_row, 0);
  EXPECT_EQ(l.dist_paral, 0.0f);
  EXPECT_EQ(l.space_column, 0.0f);
}

TEST_F(GasGp, ResetHoldsGeomSet1WithOneLayerOnSteelAndSpring1)
{
  int n;
  EXPECT_EQ(gas_GetNumGPs(&n), 1);
  EXPECT_EQ(gas_ValidGPNum(), 0);
  EXPECT_STREQ(gas_GetGPName(0), "geom_set_1");
  EXPECT_EQ(gas_GetGPNumLayers(0), 1);
  gasLP l{};
  ASSERT_TRUE(gas_GetGPs(0, 0, &l));
  expect_new_layer(l, 0, 0);
}

TEST_F(GasGp, NewPropertyMakesItsLayersFromTheFirstMaterialAndSpring)
{
  // With "steel" and "spring_1" gone the first keys are those of the entries added next.
  gasMatProps m{};
  gas_DefaultMP(&m);
  int mkey;
  // Added while key 0 is still taken, so the new material cannot get that key; the spring below is
  // handled likewise.
  gas_AddMPs(&m, 0, nullptr, &mkey);
  gas_DeleteMPs(0);
  gasSpring s{};
  int skey;
  gas_AddSprings(&s, &skey);
  gas_DeleteSprings(0);

  int key;
  gas_NewGPs("skin", 3, &key);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(gas_GetGPNumLayers(key), 3);
  for (int layer = 0; layer < 3; layer++) {
    gasLP l{};
    ASSERT_TRUE(gas_GetGPs(key, layer, &l)) << layer;
    expect_new_layer(l, mkey, skey);
  }
  gasLP l{};
  // Three layers have the keys 0 to 2, so 3 is the first one missing.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetGPs(key, 3, &l)); }),
            "tblGET: Invalid data with key of 3.\n");
}

TEST_F(GasGp, KeyZeroReadsWithSharedNodesWhateverItStores)
{
  int other;
  gas_NewGPs("skin", 1, &other);
  const gasLP stored = riveted_layer();
  gasLP in = stored;
  ASSERT_TRUE(gas_SetGPs(0, 0, &in));
  // The same layer under another key serves as a control: it must come back unchanged.
  ASSERT_TRUE(gas_SetGPs(other, 0, &in));

  gasLP zero{};
  ASSERT_TRUE(gas_GetGPs(0, 0, &zero));
  // Geometry type, thickness, offset and material survive; the connection, rivet and spacing
  // fields are cleared, and both spring numbers fall back to the first valid spring.
  gasLP expected = stored;
  expected.conn_low_layer = 0;
  expected.low_rp_num = expected.low_adh_num = gas_ValidSpringNum();
  expected.dist_paral = expected.dist_perpen = 0;
  expected.num_rivet_rows = expected.rivets_each_row = 0;
  expected.space_row = expected.space_column = 0;
  // A byte comparison is sound because the record is 52 bytes of four-byte fields, without
  // padding.
  EXPECT_EQ(std::memcmp(&zero, &expected, sizeof(gasLP)), 0);

  gasLP plain{};
  ASSERT_TRUE(gas_GetGPs(other, 0, &plain));
  EXPECT_EQ(std::memcmp(&plain, &stored, sizeof(gasLP)), 0);
}

TEST_F(GasGp, PositionsCountFromOneInKeyOrder)
{
  int a, b, c;
  gas_NewGPs("a", 1, &a);
  gas_NewGPs("b", 1, &b);
  gas_NewGPs("c", 1, &c);
  // Freeing a closes the gap in positions but not in keys: b moves from position 3 to 2 and c from
  // 4 to 3.
  ASSERT_TRUE(gas_FreeGPs(a));

  struct {
    int key, slot;
    bool found;
  } const slots[] = {{0, 1, true}, {b, 2, true}, {c, 3, true}, {a, 1, false}, {-1, 1, false}};
  // A key that is not found still sets the slot to 1, so only the return value tells it from the
  // first entry.
  for (const auto &s : slots) {
    int slot = -7;
    EXPECT_EQ(gas_GetSlotGPs(s.key, &slot), s.found ? gasTrue : gasFalse) << s.key;
    EXPECT_EQ(slot, s.slot) << s.key;
  }
  struct {
    int slot, key;
    bool in_range;
  } const keys[] = {{1, 0, true}, {3, c, true}, {0, 0, false}, {4, 0, false}};
  for (const auto &k : keys) {
    int key = -7;
    EXPECT_EQ(gas_GetGpnumGPs(k.slot, &key), k.in_range ? gasTrue : gasFalse) << k.slot;
    EXPECT_EQ(key, k.key) << k.slot;
  }
}

TEST_F(GasGp, RenameAndLayerCountLeaveTheLayers)
{
  ASSERT_TRUE(gas_SetGPName(0, "web"));
  EXPECT_STREQ(gas_GetGPName(0), "web");
  EXPECT_TRUE(gas_ReferenceGPName("web"));
  EXPECT_FALSE(gas_ReferenceGPName("geom_set_1"));
  // Changes the stored number alone: no layers are created, and asking for layer 2 fails although
  // the count is 4.
  ASSERT_TRUE(gas_SetGPNumLayers(0, 4));
  EXPECT_EQ(gas_GetGPNumLayers(0), 4);
  gasLP l{};
  EXPECT_TRUE(gas_GetGPs(0, 0, &l));
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetGPs(0, 2, &l)); }),
            "tblGET: Invalid data with key of 2.\n");
}

TEST_F(GasGp, KeysNotInUseAreReported)
{
  gasLP l = riveted_layer();
  struct {
    const char *what;
    std::function<void()> op;
    const char *line;
  } const cases[] = {
      {"name", [] { EXPECT_STREQ(gas_GetGPName(3), ""); }, "tblGET: Invalid data with key of 3.\n"},
      {"count", [] { EXPECT_EQ(gas_GetGPNumLayers(3), 0); },
       "tblGET: Invalid data with key of 3.\n"},
      {"rename", [] { EXPECT_FALSE(gas_SetGPName(3, "x")); },
       "tblGET: Invalid data with key of 3.\n"},
      {"layer", [&] { EXPECT_FALSE(gas_SetGPs(0, 1, &l)); }, "tblREPLACE: Invalid key of 1.\n"},
      {"free", [] { EXPECT_FALSE(gas_FreeGPs(3)); }, "tblDELETE: Invalid data with key of 3.\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(stdout_of(c.op), c.line) << c.what;
  // The refused calls must not have touched the existing layer.
  gasLP got{};
  ASSERT_TRUE(gas_GetGPs(0, 0, &got));
  EXPECT_EQ(got.thickness, 0.036f);
}

} // namespace
