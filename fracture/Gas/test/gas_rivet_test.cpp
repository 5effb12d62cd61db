/*
 * Checks that the rivet-orientation table stores an orientation only when rivet_ort is set, and
 * how look-ups of missing keys behave.
 */
#include "Gas/gas_rivet.h"

#include "Gas/gas_int.h"
#include "gas_test_util.h"

#include <cstring>

namespace {

using GasRivet = GasTest;

TEST_F(GasRivet, OnlyDefinedOrientationsAreStored)
{
  EXPECT_EQ(gas_tb_count(*gas_table_rivet_ort()), 0);
  gasRivet_ort r{};
  std::strcpy(r.name, "ort");
  int key = 5;
  EXPECT_FALSE(changes_model([&] { gas_AddRivet_orts(&r, &key); }));
  // The refused add overwrites the starting 5 with -1, a key that gas_GetRivet_orts later treats
  // as no orientation.
  EXPECT_EQ(key, -1);
  EXPECT_EQ(gas_tb_count(*gas_table_rivet_ort()), 0);

  r.rivet_ort = 1;
  for (int i = 0; i < 9; i++)
    r.rivet_ref[i] = static_cast<float>(i);
  EXPECT_TRUE(changes_model([&] { gas_AddRivet_orts(&r, &key); }));
  EXPECT_EQ(key, 0);
  gasRivet_ort got{};
  ASSERT_TRUE(gas_GetRivet_orts(0, &got));
  EXPECT_EQ(std::memcmp(&got, &r, sizeof(r)), 0);
}

// Key -1 fails without a message, while key 2, which is not in use, fails with one.
TEST_F(GasRivet, NoOrientationIsSilentAndAnUnknownKeyIsReported)
{
  gasRivet_ort got{};
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetRivet_orts(-1, &got)); }), "");
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(gas_GetRivet_orts(2, &got)); }),
            "tblGET: Invalid data with key of 2.\n");
}

} // namespace
