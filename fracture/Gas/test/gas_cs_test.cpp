/*
 * Checks the table of coordinate systems through its public calls: what a reset leaves in it,
 * look-up by position, key and name, and storing and deleting. An entry holds a name and a pointer
 * to a separate csHandle record, so a fetched copy has its own name but shares the record. Keys
 * start at 0, while positions count from 1.
 */
#include "Gas/gas_cs.h"

#include "gas_test_util.h"

#include <cstring>

namespace {

using GasCs = GasTest;

int
add_cs(const char *name)
{
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  std::snprintf(cs.name, sizeof(cs.name), "%s", name);
  // Stays -1 if the add hands out no key. After a reset key 0 is taken, so the first call gives 1.
  int key = -1;
  gas_AddCS(&cs, &key);
  return key;
}

TEST_F(GasCs, ResetHoldsTheDefaultSystemWithAZeroRecord)
{
  int n;
  EXPECT_EQ(gas_GetNumCS(&n), 1);
  EXPECT_EQ(gas_ValidCSNum(), 0);
  gasCoordSys cs{};
  ASSERT_TRUE(gas_GetCS(0, &cs));
  EXPECT_STREQ(cs.name, "default coord sys");
  ASSERT_NE(cs.cs_handle, nullptr);
  csHandle zero{};
  EXPECT_EQ(std::memcmp(cs.cs_handle, &zero, sizeof(zero)), 0);
}

TEST_F(GasCs, DefaultEntryIsALocalSystemWithAZeroRecord)
{
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  EXPECT_STREQ(cs.name, "local coord sys");
  csHandle zero{};
  EXPECT_EQ(std::memcmp(cs.cs_handle, &zero, sizeof(zero)), 0);
  // This entry was never added to a table, so its record is freed here.
  csFree(cs.cs_handle);
  csFree(nullptr);
}

TEST_F(GasCs, ByPositionFromOneAndNameCopies)
{
  int second = add_cs("wing");
  struct {
    int slot;
    int key;
    bool in_range;
    const char *name; // the name gas_GetCSName copies, or null when it leaves it
  } const cases[] = {{0, 0, false, nullptr},
                     {1, 0, true, "default coord sys"},
                     {2, second, true, "wing"},
                     {3, 0, false, nullptr}};
  // Out of range, the key is overwritten with 0 but the name buffer is left alone; the -7 and
  // "untouched" presets tell the two apart.
  for (const auto &c : cases) {
    int key = -7;
    EXPECT_EQ(gas_GetCSnumCS(c.slot, &key), c.in_range ? gasTrue : gasFalse) << c.slot;
    EXPECT_EQ(key, c.key) << c.slot;
    gasString32 name = "untouched";
    std::string out = stdout_of(
        [&] { EXPECT_EQ(gas_GetCSName(c.slot, name), c.name ? gasTrue : gasFalse) << c.slot; });
    EXPECT_EQ(out, "") << c.slot;
    EXPECT_STREQ(name, c.name ? c.name : "untouched") << c.slot;
  }
}

TEST_F(GasCs, NameByKeyReportsAKeyNotInUse)
{
  int key = add_cs("wing");
  gasString32 name = "untouched";
  EXPECT_TRUE(gas_GetCSName_num(key, name));
  EXPECT_STREQ(name, "wing");
  std::strcpy(name, "untouched");
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetCSName_num(5, name)); }),
            "tblGET: Invalid data with key of 5.\n");
  EXPECT_STREQ(name, "untouched");
}

TEST_F(GasCs, LookUpByName)
{
  int key = add_cs("wing");
  int found = -1;
  EXPECT_TRUE(gas_GetCSFromName("wing", &found));
  EXPECT_EQ(found, key);
  EXPECT_TRUE(gas_ReferenceCSName("default coord sys"));
  found = -7;
  EXPECT_FALSE(gas_GetCSFromName("Wing", &found));
  EXPECT_EQ(found, -7);
  EXPECT_FALSE(gas_ReferenceCSName(nullptr));
}

TEST_F(GasCs, DeleteKeepsTheRecordForEarlierCopiesAndSetStoresTheEntry)
{
  int key = add_cs("wing");
  gasCoordSys cs{};
  ASSERT_TRUE(gas_GetCS(key, &cs));
  // Written straight into the shared record, while the new name lives in the copy and needs
  // gas_SetCS to reach the table.
  cs.cs_handle->type = 2;
  std::strcpy(cs.name, "wing2");
  EXPECT_TRUE(gas_SetCS(&cs, key));
  gasCoordSys again{};
  ASSERT_TRUE(gas_GetCS(key, &again));
  EXPECT_STREQ(again.name, "wing2");

  EXPECT_TRUE(gas_DeleteCS(key));
  EXPECT_EQ(cs.cs_handle->type, 2); // still a live record
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_SetCS(&cs, key)); }),
            "tblREPLACE: Invalid key of 1.\n");
  // Key 0 is the sole entry left, so nothing follows it and next keeps its value.
  int next = 0;
  EXPECT_FALSE(gas_GetNextCS(&next));
  EXPECT_EQ(next, 0);
  // Deleting the entry did not free the record, so the copy has to.
  csFree(cs.cs_handle);
}

} // namespace
