/*
 * Checks the spring and data-sheet tables: the defaults after a reset, look-up by name and by
 * position, whole-record copies, and deletion. Both tables follow the same pattern, with keys from
 * 0, positions from 1 and a default entry at key 0. Records are compared byte by byte, so they are
 * zeroed before being filled.
 */
#include "Gas/gas_spring.h"

#include "gas_test_util.h"

#include <cstring>

namespace {

using GasSpring = GasTest;

TEST_F(GasSpring, ResetHoldsSpring1AndData1)
{
  int n;
  EXPECT_EQ(gas_GetNumSprings(&n), 1);
  EXPECT_EQ(gas_ValidSpringNum(), 0);
  gasSpring s{};
  ASSERT_TRUE(gas_GetSprings(0, &s));
  EXPECT_STREQ(s.name, "spring_1");
  EXPECT_EQ(s.elem_type, 0);
  EXPECT_EQ(s.rg_scale, 1000000.0f);
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(s.spring_type[i], 0);
    EXPECT_EQ(s.sheet_table[i], 0);
  }

  EXPECT_EQ(gas_GetNumSpdSheets(&n), 1);
  EXPECT_EQ(gas_ValidSpdSheetNum(), 0);
  gasSpdSheet d{};
  ASSERT_TRUE(gas_GetSpdSheets(0, &d));
  // The default sheet is all zeros apart from its name, so one comparison covers the points and
  // their count as well.
  gasSpdSheet expected{};
  std::strcpy(expected.name, "data_1");
  EXPECT_EQ(std::memcmp(&d, &expected, sizeof(d)), 0);
}

TEST_F(GasSpring, UnknownNamesPrintTheirLine)
{
  int key = -7;
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetSpringFromName("spring_2", &key)); }),
            "gas_GetSpringFromName: invalid name \n");
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetSpdSheetFromName("data_2", &key)); }),
            "gas_GetSpdSheetFromName: invalid name \n");
  // Neither failed look-up touched the caller's key, unlike look-ups by position, which store 0 on
  // failure.
  EXPECT_EQ(key, -7);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(gas_GetSpringFromName("spring_1", &key)); }), "");
  EXPECT_EQ(key, 0);
}

// Follows one spring through add, get, set and the deletion of its neighbour. The last elements of
// the arrays are filled so that a copy that stops short is noticed.
TEST_F(GasSpring, EntriesAreCopiedWholeAndFoundByPosition)
{
  gasSpring s{};
  std::strcpy(s.name, "rivet");
  s.elem_type = 1;
  s.spring_type[5] = 4;
  s.sheet_table[5] = 3;
  int key;
  gas_AddSprings(&s, &key);
  EXPECT_EQ(key, 1);
  gasSpring got{};
  ASSERT_TRUE(gas_GetSprings(key, &got));
  EXPECT_EQ(std::memcmp(&got, &s, sizeof(s)), 0);
  EXPECT_TRUE(gas_ReferenceSpringName("rivet"));

  struct {
    int slot, key;
    bool in_range;
  } const cases[] = {{1, 0, true}, {2, 1, true}, {0, 0, false}, {3, 0, false}};
  for (const auto &c : cases) {
    int k = -7;
    EXPECT_EQ(gas_GetSpringnumSprings(c.slot, &k), c.in_range ? gasTrue : gasFalse) << c.slot;
    EXPECT_EQ(k, c.key) << c.slot;
  }

  got.rg_scale = 2.0f;
  EXPECT_TRUE(gas_SetSprings(&got, key));
  // Deleting the default does not move the other spring: it keeps key 1, which becomes the first
  // valid key.
  EXPECT_TRUE(gas_DeleteSprings(0));
  EXPECT_EQ(gas_ValidSpringNum(), 1);
  int first;
  EXPECT_TRUE(gas_GetFirstSpring(&first));
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(gas_GetSprings(1, &got));
  EXPECT_EQ(got.rg_scale, 2.0f);
}

// Fills the point arrays up to gasMaxSheetPoints, so the comparison covers a sheet with no spare
// room.
TEST_F(GasSpring, SheetsHoldTwelvePoints)
{
  gasSpdSheet d{};
  std::strcpy(d.name, "curve");
  d.num_vals = gasMaxSheetPoints;
  for (int i = 0; i < gasMaxSheetPoints; i++) {
    d.stress[i] = 100.0f * i;
    d.strain[i] = 0.001f * i;
  }
  int key;
  gas_AddSpdSheets(&d, &key);
  gasSpdSheet got{};
  ASSERT_TRUE(gas_GetSpdSheets(key, &got));
  EXPECT_EQ(std::memcmp(&got, &d, sizeof(d)), 0);
  int found;
  EXPECT_TRUE(gas_GetSpdSheetFromName("curve", &found));
  EXPECT_EQ(found, key);
  // Positions start at 1, so the added sheet is number 2 behind "data_1".
  EXPECT_TRUE(gas_GetSpdSheetnumSpdSheets(2, &found));
  EXPECT_EQ(found, key);
  EXPECT_EQ(stdout_of([] { EXPECT_FALSE(gas_DeleteSpdSheets(9)); }),
            "tblDELETE: Invalid data with key of 9.\n");
}

} // namespace
