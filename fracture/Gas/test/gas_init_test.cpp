/*
 * Runs the simulation-table operations in sequence and checks which of them mark the model
 * changed, then checks what a full reset leaves in the tables and which keys the
 * gbl_sim_SetCurrTables functions return. The first test is one long chain: its cases share the
 * local records and a single key, so each step works on what earlier steps stored. The fixture
 * calls gas_init before each test, so the tables start from their defaults with key 0 taken in
 * most of them. Changes and printed text are observed through changes_model and stdout_of.
 */
#include "Gas/gas_init.h"

#include "Gas/gas_crk.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_int.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_rivet.h"
#include "Gas/gas_spring.h"
#include "Gas/test/test_crack.h"
#include "Gbl/gbl_sim_tables.h"
#include "Utl/utl_mm.h"
#include "gas_test_util.h"

#include <cstring>
#include <functional>

namespace {

using GasInit = GasTest;

// The order of the cases matters. Each group adds an entry, uses it and then deletes it, and the
// resets come last because they discard whatever the groups left behind.
TEST_F(GasInit, EveryChangeAndNothingElseMarksTheModelChanged)
{
  gasMatProps mat{};
  gasCoordSys cs{};
  gasSpring spring{};
  gasSpdSheet sheet{};
  gasRivet_ort rivet{};
  gasLP layer{};
  // The adds write key and the gets, sets and deletes after them read it. With steel at 0 after
  // the reset, gas_AddMPs stores 1 here, and gas_DeleteMPs later removes that same 1 before the
  // next group overwrites key.
  int key = 0, num = 0;
  gasString32 name;
  gasMatProps *temps = nullptr;
  OdcObject crack = 0;

  struct {
    const char *op;
    std::function<void()> run;
    bool changes;
  } const cases[] = {
      // materials
      {"gas_DefaultMP", [&] { gas_DefaultMP(&mat); }, false},
      {"gas_AddMPs", [&] { gas_AddMPs(&mat, 0, nullptr, &key); }, true},
      {"gas_GetMPs", [&] { gas_GetMPs(key, &mat); }, false},
      {"gas_SetMPs", [&] { gas_SetMPs(&mat, 0, nullptr, key); }, true},
      {"gas_GetMPs_Temp",
       [&] {
         // The call allocates the array behind temps and leaves freeing it to the caller. The
         // array alone is released, since the property records its elements point to still belong
         // to the table.
         gas_GetMPs_Temp(mat, &num, &temps);
         utl_free(temps);
       },
       false},
      {"gas_ReferenceMPName", [&] { gas_ReferenceMPName("steel"); }, false},
      {"gas_GetMatnumMPs", [&] { gas_GetMatnumMPs(2, &num); }, false},
      {"gas_DeleteMPs", [&] { gas_DeleteMPs(key); }, true},
      // group properties
      {"gas_NewGPs", [&] { gas_NewGPs("skin", 2, &key); }, true},
      {"gas_GetGPs", [&] { gas_GetGPs(key, 1, &layer); }, false},
      {"gas_SetGPs", [&] { gas_SetGPs(key, 1, &layer); }, true},
      {"gas_SetGPName", [&] { gas_SetGPName(key, "web"); }, false},
      {"gas_SetGPNumLayers", [&] { gas_SetGPNumLayers(key, 3); }, false},
      {"gas_FreeGPs", [&] { gas_FreeGPs(key); }, true},
      // coordinate systems
      {"gas_DefaultCS", [&] { gas_DefaultCS(&cs); }, false},
      {"gas_AddCS", [&] { gas_AddCS(&cs, &key); }, true},
      {"gas_SetCS", [&] { gas_SetCS(&cs, key); }, false},
      {"gas_GetCSName_num", [&] { gas_GetCSName_num(key, name); }, false},
      {"gas_DeleteCS", [&] { gas_DeleteCS(key); }, true},
      // springs and sheets
      {"gas_AddSprings", [&] { gas_AddSprings(&spring, &key); }, true},
      {"gas_SetSprings", [&] { gas_SetSprings(&spring, key); }, true},
      {"gas_GetSprings", [&] { gas_GetSprings(key, &spring); }, false},
      {"gas_DeleteSprings", [&] { gas_DeleteSprings(key); }, true},
      {"gas_AddSpdSheets", [&] { gas_AddSpdSheets(&sheet, &key); }, true},
      {"gas_SetSpdSheets", [&] { gas_SetSpdSheets(&sheet, key); }, true},
      {"gas_GetSpdSheetFromName", [&] { gas_GetSpdSheetFromName("data_1", &num); }, false},
      {"gas_DeleteSpdSheets", [&] { gas_DeleteSpdSheets(key); }, true},
      // rivet orientations
      {"gas_AddRivet_orts undefined", [&] { gas_AddRivet_orts(&rivet, &key); }, false},
      {"gas_AddRivet_orts defined",
       [&] {
         // The case before this one passed the same record with rivet_ort 0, which stores nothing
         // and sets key to -1. Setting the field makes the second add succeed, and
         // gas_GetRivet_orts then has a valid key to read.
         rivet.rivet_ort = 1;
         gas_AddRivet_orts(&rivet, &key);
       },
       true},
      {"gas_GetRivet_orts", [&] { gas_GetRivet_orts(key, &rivet); }, false},
      // cracks
      {"crack new", [&] { crack = test_crack_new(gasThreeDCrack, nullptr); }, false},
      {"gas_UniqueCRKName", [&] { gas_UniqueCRKName(gasThreeDCrack); }, false},
      {"gas_RemoveCRK", [&] { gas_RemoveCRK(crack); }, false},
      {"gas_AddCRK", [&] { gas_AddCRK(gasSymCrack, crack); }, false},
      // resets: the defaults are added through operations that mark the change
      {"gas_InitRivet_orts", [] { gas_InitRivet_orts(); }, false},
      {"gas_InitCRK", [] { gas_InitCRK(); }, false},
      {"gas_InitMPs", [] { gas_InitMPs(); }, true},
      {"gas_init", [] { gas_init(); }, true},
  };
  for (const auto &c : cases) {
    // A changing case leaves this flag cleared. Without setting it again for each case, the next
    // operation that changes nothing would read 0 and fail.
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    std::string out;
    bool changed = changes_model([&] { out = stdout_of(c.run); });
    EXPECT_EQ(changed, c.changes) << c.op;
    // The one notification also invalidates the analysis tables, and nothing else does.
    EXPECT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), c.changes ? 0 : 1) << c.op;
    // A call with a key that is not in use prints a line such as "tblGET: Invalid data with key of
    // 1.", so empty output also confirms that the key handed from case to case was good.
    EXPECT_EQ(out, "") << c.op;
  }
}

// Puts an extra entry in each of the seven tables and deletes two of the defaults, so a reset that
// skipped a table would show up as a wrong count or a wrong first key.
TEST_F(GasInit, ResetReturnsEveryTableToItsDefaults)
{
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  int key;
  gas_AddMPs(&mat, 0, nullptr, &key);
  gas_NewGPs("skin", 2, &key);
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  gas_AddCS(&cs, &key);
  gasSpring spring{};
  gas_AddSprings(&spring, &key);
  gasSpdSheet sheet{};
  gas_AddSpdSheets(&sheet, &key);
  gasRivet_ort rivet{};
  // An orientation with rivet_ort 0 is not stored. The table would then be empty before the reset
  // and its expected count of 0 would prove nothing.
  rivet.rivet_ort = 1;
  gas_AddRivet_orts(&rivet, &key);
  test_crack_new(gasShellCrack, nullptr);
  // Leave the referenced tables without their first keys: the reset must refill them before
  // the default group-property layer takes them.
  gas_DeleteMPs(0);
  gas_DeleteSprings(0);

  gas_init();

  // The handles are fetched after gas_init, so the checks look at the tables the reset left in
  // place.
  struct {
    const char *table;
    tblHandle tb;
    int entries;
    int growth;
  } const tables[] = {
      {"materials", *gas_table_mp(), 1, 1},
      {"group properties", *gas_table_gp(), 1, 10},
      {"coordinate systems", *gas_table_cs(), 1, 1},
      {"springs", *gas_table_spring(), 1, 5},
      {"sheets", *gas_table_spdsheet(), 1, 5},
      {"rivet orientations", *gas_table_rivet_ort(), 0, 5},
      {"cracks", *gas_table_crk(), 0, 5},
  };
  for (const auto &t : tables) {
    EXPECT_EQ(gas_tb_count(t.tb), t.entries) << t.table;
    // The first key of a filled table is 0 after a reset, and -1 stands for a table with no
    // entries.
    EXPECT_EQ(gas_tb_first(t.tb), t.entries ? 0 : -1) << t.table;
    EXPECT_EQ(t.tb->alloc_size, t.growth) << t.table;
  }
  gasMatProps steel{};
  ASSERT_TRUE(gas_GetMPs(0, &steel));
  EXPECT_STREQ(steel.name, "steel");
  // The stored layer, not the key-0 reading of gas_GetGPs.
  const gasGPs *gp = gas_tb_at<gasGPs>(*gas_table_gp(), 0);
  // Stops the test before gp->layerTB is read through a null pointer.
  ASSERT_NE(gp, nullptr);
  const gasLP *layer = gas_tb_at<gasLP>(gp->layerTB, 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->mp_num, 0);
  EXPECT_EQ(layer->low_rp_num, 0);
  EXPECT_EQ(layer->low_adh_num, 0);
}

// Covers both outcomes: with the default deleted, the next key in use is returned, and with the
// table emptied the answer is -1.
TEST_F(GasInit, PagesTakeTheFirstKeysOfTheirTables)
{
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  int key;
  gas_AddMPs(&mat, 0, nullptr, &key);
  // Steel held key 0 and the added material got 1, so after this deletion 1 is the first key left.
  gas_DeleteMPs(0);
  EXPECT_EQ(gbl_sim_SetCurrTablesMP(), key);
  // The reset leaves a single group-property entry, so freeing key 0 empties the table.
  gas_FreeGPs(0);
  EXPECT_EQ(gbl_sim_SetCurrTablesGP(), -1);
  gasSpdSheet sheet{};
  gas_AddSpdSheets(&sheet, &key);
  gas_DeleteSpdSheets(0);
  EXPECT_EQ(gbl_sim_SetCurrTablesAU(), key);
}

} // namespace
