/*
 * Exercises the material table: default values, look-up by key, name and position, replacement,
 * deletion, iteration and the sharing of property records. A material is a base entry with ref_mat
 * 0 plus temperature entries with ref_mat 1 and the same name, and all of them take keys from one
 * table. The helpers material and add_material build such groups, the base getting the key before
 * its records when the keys are fresh. Property records are reached through mp_handle and are
 * shared between the table and the copies it gives out, so a write through a copy reaches the
 * stored material.
 */
#include "Gas/gas_mp.h"

#include "Utl/utl_mm.h"
#include "gas_test_util.h"

#include <cstring>
#include <vector>

namespace {

using GasMp = GasTest;

// Builds an entry on top of the defaults. gas_DefaultMP gives each entry a property record of its
// own, so the writes below affect no other material. Once the entry is added the table looks after
// that record; an entry that is not stored has to be released with mpFree.
gasMatProps
material(const char *name, int ref_mat, float ref_temp, float e11)
{
  gasMatProps m{};
  gas_DefaultMP(&m);
  std::snprintf(m.name, sizeof(m.name), "%s", name);
  m.mp_handle->ref_mat = ref_mat;
  m.mp_handle->ref_temp = ref_temp;
  m.mp_handle->E11 = e11;
  return m;
}

// Adds a base material with temperature records at the given temperatures; returns its key.
int
add_material(const char *name, std::vector<float> temps)
{
  gasMatProps base = material(name, 0, 70.0f, 1.0e7f);
  std::vector<gasMatProps> recs;
  // E11 falls with the temperature, for example 9999900 at 100 degrees, so the records of one
  // material differ in more than ref_temp.
  for (float t : temps)
    recs.push_back(material(name, 1, t, 1.0e7f - t));
  int key = -1;
  // The vector ends with this function, but the property records its elements point to live on in
  // the table. An empty list passes a count of 0.
  gas_AddMPs(&base, static_cast<int>(recs.size()), recs.data(), &key);
  return key;
}

// Collects the keys in iteration order, temperature records included. The first call already
// yields a key, hence the do loop; gas_GetNextMP then advances key in place and returns false at
// the last one. An empty table gives an empty vector.
std::vector<int>
all_keys()
{
  std::vector<int> keys;
  int key;
  if (gas_GetFirstMP(&key))
    do
      keys.push_back(key);
    while (gas_GetNextMP(&key));
  return keys;
}

TEST_F(GasMp, ResetHoldsOnlySteelWithTheNewMaterialValues)
{
  // The count comes back both as the return value and through the pointer. Starting from -1 shows
  // that the pointer was really written.
  int n = -1;
  EXPECT_EQ(gas_GetNumMPs(&n), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 1);
  EXPECT_EQ(gas_ValidMPNum(), 0);
  gasMatProps steel{};
  ASSERT_TRUE(gas_GetMPs(0, &steel));
  EXPECT_STREQ(steel.name, "steel");
  ASSERT_NE(steel.mp_handle, nullptr);

  const mpHandle &r = *steel.mp_handle;
  struct {
    const char *field;
    float value, expected;
  } const floats[] = {
      {"E11", r.E11, 29000000.0f},
      {"E22", r.E22, 0},
      {"E33", r.E33, 0},
      {"G12", r.G12, 11000000.0f},
      {"G23", r.G23, 0},
      {"G31", r.G31, 0},
      {"v12", r.v12, 0.32f},
      {"v23", r.v23, 0},
      {"v13", r.v13, 0},
      {"sigma_eff", r.sigma_eff, 36000.0f},
      {"kIc1", r.kIc1, 100.0f},
      {"kIc2", r.kIc2, 0},
      {"CTOAc1", r.CTOAc1, 0},
      {"CTOAc2", r.CTOAc2, 0},
      {"CTOAc1_Init", r.CTOAc1_Init, 0},
      {"CTOAc2_Init", r.CTOAc2_Init, 0},
      {"density", r.density, 7860.0f},
      {"alpha11", r.alpha11, 1.3e-7f},
      {"alpha22", r.alpha22, 1.3e-7f},
      {"alpha33", r.alpha33, 1.3e-7f},
      {"therm_cond11", r.therm_cond11, 1.4e-4f},
      {"therm_cond22", r.therm_cond22, 1.4e-4f},
      {"therm_cond33", r.therm_cond33, 1.4e-4f},
      {"spec_heat", r.spec_heat, 40.5f},
      {"enthalpy", r.enthalpy, 0},
      {"ref_temp", r.ref_temp, 70.0f},
  };
  // Exact comparison works because both sides come from float constants and no arithmetic lies
  // between them.
  for (const auto &f : floats)
    EXPECT_EQ(f.value, f.expected) << f.field;
  EXPECT_EQ(r.mat_type, 0);
  EXPECT_EQ(r.harden_num, 0);
  EXPECT_EQ(r.ref_mat, 0);
  EXPECT_EQ(r.cs_num, 0);
}

TEST_F(GasMp, DefaultMaterialIsNamedMatHashWithItsOwnRecord)
{
  gasMatProps a{}, b{};
  gas_DefaultMP(&a);
  gas_DefaultMP(&b);
  EXPECT_STREQ(a.name, "mat_#");
  EXPECT_NE(a.mp_handle, b.mp_handle);
  EXPECT_EQ(a.mp_handle->E11, 29000000.0f);
  // These entries were not added to a table, so the test releases their records itself. The null
  // call checks that mpFree accepts a null pointer.
  mpFree(a.mp_handle);
  mpFree(b.mp_handle);
  mpFree(nullptr);
}

// Steel has key 0, the base material 1 and its two records 2 and 3. That makes two materials by
// gas_GetNumMPs but four entries by gas_GetNumMPsTotal.
TEST_F(GasMp, TemperatureRecordsCountOnlyInTotalsAndIteration)
{
  int alu = add_material("alu", {100.0f, 200.0f});
  EXPECT_EQ(alu, 1);
  int n;
  EXPECT_EQ(gas_GetNumMPs(&n), 2);
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 4);
  EXPECT_EQ(all_keys(), (std::vector<int>{0, 1, 2, 3}));

  gasMatProps base{};
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  gasMatProps *temps = nullptr;
  int num = -1;
  EXPECT_EQ(gas_GetMPs_Temp(base, &num, &temps), 2);
  ASSERT_EQ(num, 2);
  EXPECT_EQ(temps[0].mp_handle->ref_temp, 100.0f);
  EXPECT_EQ(temps[1].mp_handle->ref_temp, 200.0f);
  gasMatProps stored{};
  ASSERT_TRUE(gas_GetMPs(2, &stored));
  EXPECT_EQ(temps[0].mp_handle, stored.mp_handle); // copies share the table's records
  utl_free(temps);

  int key = -1;
  EXPECT_TRUE(gas_GetMPFromName("alu", &key));
  EXPECT_EQ(key, alu);
  EXPECT_TRUE(gas_ReferenceMPName("alu"));
  // Names must match in case and in full length: "Alu" and the prefix "al" both find nothing.
  EXPECT_FALSE(gas_ReferenceMPName("Alu"));
  EXPECT_FALSE(gas_GetMPFromName("al", &key));
}

// The temperature record is added first and gets the lower key, so a look-up that stopped at the
// first equal name would return temp_key instead of base_key.
TEST_F(GasMp, NameLookUpSkipsTemperatureRecordsOfTheSameName)
{
  gasMatProps temp = material("ti", 1, 300.0f, 1.0f);
  gasMatProps base = material("ti", 0, 70.0f, 1.0f);
  int temp_key, base_key, found = -1;
  gas_AddMPs(&temp, 0, nullptr, &temp_key);
  gas_AddMPs(&base, 0, nullptr, &base_key);
  ASSERT_LT(temp_key, base_key);
  EXPECT_TRUE(gas_GetMPFromName("ti", &found));
  EXPECT_EQ(found, base_key);
}

// Keys are steel 0, alu 1, its temperature record 2 and ti 3. Positions skip the record, so
// position 3 is key 3 and position 4 is out of range.
TEST_F(GasMp, ByPositionCountsBaseMaterialsFromOne)
{
  int alu = add_material("alu", {100.0f});
  int ti = add_material("ti", {});
  struct {
    int slot;
    int key;
    bool in_range;
  } const cases[] = {{1, 0, true},  {2, alu, true}, {3, ti, true},
                     {0, 0, false}, {4, 0, false},  {-2, 0, false}};
  for (const auto &c : cases) {
    // The odd starting value shows that the output is written on failure too: a position out of
    // range returns false and stores key 0.
    int key = -7;
    EXPECT_EQ(gas_GetMatnumMPs(c.slot, &key), c.in_range ? gasTrue : gasFalse) << c.slot;
    EXPECT_EQ(key, c.key) << c.slot;
  }

  // The reverse direction, from key to position. A temperature record such as key 2 and the
  // unknown key 99 both return false and store position 1.
  struct {
    int key;
    int slot;
    bool base;
  } const slots[] = {
      {0, 1, true}, {alu, 2, true}, {alu + 1, 1, false}, {ti, 3, true}, {99, 1, false}};
  for (const auto &s : slots) {
    int slot = -7;
    EXPECT_EQ(gas_GetSlotMPs(s.key, &slot), s.base ? gasTrue : gasFalse) << s.key;
    EXPECT_EQ(slot, s.slot) << s.key;
  }
}

TEST_F(GasMp, SetReplacesOnlyThatMaterialsTemperatureRecords)
{
  int alu = add_material("alu", {100.0f, 200.0f}); // keys 1, 2, 3
  int ti = add_material("ti", {500.0f});           // keys 4, 5
  gasMatProps base{};
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  // base shares the stored property record, so this write reaches the table at once. The set then
  // passes the same record back, and its value must survive the replacement, as the last check
  // shows.
  base.mp_handle->E11 = 1.05e7f;
  gasMatProps fresh = material("alu", 1, 300.0f, 9.0e6f);
  EXPECT_TRUE(gas_SetMPs(&base, 1, &fresh, alu));

  int n;
  // Six entries existed: steel, three for alu and two for ti. Two alu records give way to one,
  // which leaves five.
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 5);
  gasMatProps *temps = nullptr;
  int num;
  gas_GetMPs_Temp(base, &num, &temps);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(temps[0].mp_handle->ref_temp, 300.0f);
  utl_free(temps);
  gasMatProps ti_base{};
  ASSERT_TRUE(gas_GetMPs(ti, &ti_base));
  gas_GetMPs_Temp(ti_base, &num, &temps);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(temps[0].mp_handle->ref_temp, 500.0f);
  utl_free(temps);
  gasMatProps again{};
  ASSERT_TRUE(gas_GetMPs(alu, &again));
  EXPECT_EQ(again.mp_handle->E11, 1.05e7f);
}

// Only key 0 is in use, so key 4 is refused with a printed line and the model stays unmarked.
TEST_F(GasMp, SetOfAKeyNotInUseReportsAndChangesNothing)
{
  gasMatProps m = material("ghost", 0, 70.0f, 1.0f);
  bool changed = true;
  std::string out =
      stdout_of([&] { changed = changes_model([&] { gas_SetMPs(&m, 0, nullptr, 4); }); });
  EXPECT_EQ(out, "tblREPLACE: Invalid key of 4.\n");
  EXPECT_FALSE(changed);
  int n;
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 1);
  // The table refused the entry, so its property record is still the test's to release.
  mpFree(m.mp_handle);
}

TEST_F(GasMp, DeleteRemovesTheMaterialWithItsRecordsAndReusesTheLastKey)
{
  int alu = add_material("alu", {100.0f, 200.0f}); // keys 1, 2, 3
  gasMatProps copy{};
  ASSERT_TRUE(gas_GetMPs(alu, &copy));
  EXPECT_TRUE(gas_DeleteMPs(alu));
  int n;
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 1);
  EXPECT_FALSE(gas_ReferenceMPName("alu"));
  // The base's record stays alive for copies taken before the deletion.
  EXPECT_EQ(copy.mp_handle->E11, 1.0e7f);

  gasMatProps m = material("new", 0, 70.0f, 1.0f);
  int key;
  gas_AddMPs(&m, 0, nullptr, &key);
  // Deletion freed keys 1, 2 and 3, and the next add takes the one freed last, so new keys do not
  // necessarily grow.
  EXPECT_EQ(key, 3);
}

TEST_F(GasMp, GetOfADeletedKeyReportsItAndLeavesTheEntry)
{
  int alu = add_material("alu", {});
  gas_DeleteMPs(alu);
  gasMatProps out{};
  // A recognisable name shows that a failed get writes nothing into the caller's entry.
  std::strcpy(out.name, "untouched");
  gasBoolean ok = gasTrue;
  EXPECT_EQ(stdout_of([&] { ok = gas_GetMPs(alu, &out); }),
            "tblGET: Invalid data with key of 1.\n");
  EXPECT_FALSE(ok);
  EXPECT_STREQ(out.name, "untouched");
  EXPECT_EQ(stdout_of([] { EXPECT_FALSE(gas_DeleteMPs(7)); }),
            "tblDELETE: Invalid data with key of 7.\n");
}

// On the highest key the step returns false and leaves key as it was. Once both materials are
// deleted, the first-key functions give -1.
TEST_F(GasMp, IterationEndsOnTheHighestKeyAndAnEmptyTableHasNone)
{
  add_material("alu", {});
  int key = 1;
  EXPECT_FALSE(gas_GetNextMP(&key));
  EXPECT_EQ(key, 1);

  gas_DeleteMPs(0);
  gas_DeleteMPs(1);
  EXPECT_EQ(gas_ValidMPNum(), -1);
  EXPECT_FALSE(gas_GetFirstMP(&key));
  EXPECT_EQ(key, -1);
  // With no material left, a position out of range stores -1, where a table that still has steel
  // stores 0.
  EXPECT_FALSE(gas_GetMatnumMPs(1, &key));
  EXPECT_EQ(key, -1);
}

TEST_F(GasMp, LongNamesKeepTheirTerminator)
{
  gasMatProps m{};
  gas_DefaultMP(&m);
  // Fills all 32 characters. The stored name is cut to 31 plus the terminator, while the name
  // passed to a look-up is not cut, so 32 characters find nothing.
  std::memset(m.name, 'x', sizeof(m.name)); // no NUL at all
  int key;
  gas_AddMPs(&m, 0, nullptr, &key);
  gasMatProps stored{};
  ASSERT_TRUE(gas_GetMPs(key, &stored));
  EXPECT_EQ(std::strlen(stored.name), 31u);
  EXPECT_TRUE(gas_ReferenceMPName(std::string(31, 'x').c_str()));
  EXPECT_FALSE(gas_ReferenceMPName(std::string(32, 'x').c_str()));
}

// Two temperature entries point to one property record. Deleting the first material must leave the
// record alive for the second, and the reset must release it once.
TEST_F(GasMp, ARecordSharedByTwoMaterialsIsReleasedOnlyWithTheLastEntry)
{
  int alu = add_material("alu", {100.0f});
  gasMatProps base{};
  ASSERT_TRUE(gas_GetMPs(alu, &base));
  gasMatProps *temps = nullptr;
  int num;
  gas_GetMPs_Temp(base, &num, &temps);
  ASSERT_EQ(num, 1);
  mpHandle *shared = temps[0].mp_handle;
  // A copy of the material under a new name that reuses the temperature record.
  gasMatProps copy = material("alu2", 0, 70.0f, 1.0f);
  // Renames the entry in the caller's array; the entry stored for "alu" keeps its name. The
  // mp_handle is left as it is, which is what makes the two materials share the record.
  std::strcpy(temps[0].name, "alu2");
  int key;
  gas_AddMPs(&copy, 1, temps, &key);
  utl_free(temps);

  ASSERT_TRUE(gas_DeleteMPs(alu));
  EXPECT_EQ(shared->ref_temp, 100.0f); // still held by "alu2"
  gas_init(); // a second release of the shared record would end the process
  int n;
  EXPECT_EQ(gas_GetNumMPsTotal(&n), 1);
}

} // namespace
