// The spring and stress-strain sheet tables.
#include "Gas/gas_spring.h"

#include "Gas/gas_int.h"

#include <cstddef>
#include <cstdio>

// Value entries: their memory image is the entry of the model file.
static_assert(sizeof(gasSpring) == 88 && offsetof(gasSpring, rg_scale) == 36 &&
              offsetof(gasSpring, sheet_table) == 64);
// A 32-byte name and a 4-byte count put stress at 36; twelve 4-byte floats take 48 bytes, so
// strain starts at 84 and the entry ends at 132. Changing gasMaxSheetPoints or the order of the
// fields breaks this layout and with it the model file.
static_assert(sizeof(gasSpdSheet) == 132 && offsetof(gasSpdSheet, stress) == 36 &&
              offsetof(gasSpdSheet, strain) == 84);

namespace {

// Two independent tables, each with its own flag, so either can be reset without touching the
// other.
struct SpringState {
  tblHandle springs;
  bool springs_initialised;
  tblHandle sheets;
  bool sheets_initialised;
};

// Constant initialisation gives the flags their false before any code runs, so the first reset
// does not call tblFREE on a null handle.
constinit SpringState st{nullptr, false, nullptr, false};

// Springs and sheets share every operation; they differ in their table and their texts.
template <class E>
void
reset(tblHandle *table, bool *initialised, int growth)
{
  // Only a table made by an earlier reset is freed; the first call just notes that one exists from
  // now on.
  if (*initialised)
    tblFREE(table);
  else
    *initialised = true;
  tblINIT(table, sizeof(E), growth);
}

// The handle is passed by value, so the table must have been created by its reset before the first
// add.
template <class E>
void
add(tblHandle table, E *entry, int *key)
{
  gas_mark_changed();
  E copy = gas_named_copy(*entry);
  *key = gas_tb_add(table, copy);
}

template <class E>
gasBoolean
set(tblHandle table, E *entry, int key)
{
  // The mark comes before the key is checked, so a failed replacement also marks the model
  // changed.
  gas_mark_changed();
  E copy = gas_named_copy(*entry);
  return gas_tb_replace(table, copy, key) ? gasTrue : gasFalse;
}

gasBoolean
delete_key(tblHandle table, int key)
{
  gas_mark_changed();
  // This has to be asked before the deletion, since afterwards the key is out of use in either
  // case.
  bool used = gas_tb_entry(table, key) != nullptr;
  tblDELETE(table, key); // reports a key not in use
  return used ? gasTrue : gasFalse;
}

template <class E>
gasBoolean
from_name(tblHandle table, const char *name, int *key, const char *message)
{
  // A negative result means no match. The Reference...Name functions make the same search but
  // print nothing, so they suit a mere test whether a name is taken.
  int found = gas_tb_find_name<E>(table, name);
  if (found < 0) {
    std::fputs(message, stdout);
    return gasFalse;
  }
  *key = found;
  return gasTrue;
}

// On an empty table *key is overwritten with -1, whereas the functions for the next key leave it
// alone at the end.
gasBoolean
first(tblHandle table, int *key)
{
  *key = gas_tb_first(table);
  return *key >= 0 ? gasTrue : gasFalse;
}

template <class E>
gasBoolean
by_position(tblHandle table, int slot, int *key)
{
  // Slots count from 1 and positions from 0; the predicate accepts every entry. With keys 0, 2 and
  // 5 in use, slot 2 gives key 2, while slot 4 finds nothing and gives key 0 with gasFalse.
  int found = gas_tb_key_at<E>(table, slot - 1, [](const E &) { return true; });
  *key = found >= 0 ? found : gas_tb_first(table);
  return found >= 0 ? gasTrue : gasFalse;
}

} // namespace

// Returns the address of the handle, not the handle, because a reset frees the table and creates
// another one in the same variable.
tblHandle *
gas_table_spring(void)
{
  return &st.springs;
}

tblHandle *
gas_table_spdsheet(void)
{
  return &st.sheets;
}

void
gas_InitSprings(void)
{
  reset<gasSpring>(&st.springs, &st.springs_initialised, gas_growth_spring);
  // Zero-filling also sets the six components to type 0, "elastic i", and their sheet to key 0,
  // the key that gas_InitSpdSheets gives "data_1".
  gasSpring def{};
  gas_copy_name(def.name, "spring_1");
  def.elem_type = 0;
  def.rg_scale = 1000000.0f;
  int key;
  // This is the ordinary add, so a reset marks the model changed as well.
  gas_AddSprings(&def, &key);
  // A fresh table is expected to hand out key 0 first; another key is only reported, and the entry
  // stays.
  if (key != 0)
    std::fputs("InitSpringTB(): spring_num returned is not equal to zero.\n", stdout);
}

void
gas_AddSprings(gasSpring *entry, int *key)
{
  add(st.springs, entry, key);
}

gasBoolean
gas_SetSprings(gasSpring *entry, int key)
{
  return set(st.springs, entry, key);
}

gasBoolean
gas_DeleteSprings(int key)
{
  return delete_key(st.springs, key);
}

gasBoolean
gas_GetSprings(int key, gasSpring *entry)
{
  return gas_tb_get(st.springs, key, entry, sizeof(*entry)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSpringFromName(const char *name, int *key)
{
  return from_name<gasSpring>(st.springs, name, key, "gas_GetSpringFromName: invalid name \n");
}

gasBoolean
gas_GetFirstSpring(int *key)
{
  return first(st.springs, key);
}

gasBoolean
gas_GetNextSpring(int *key)
{
  return gas_tb_next(st.springs, key) ? gasTrue : gasFalse;
}

int
gas_GetNumSprings(int *num)
{
  *num = gas_tb_count(st.springs);
  return *num;
}

int
gas_ValidSpringNum(void)
{
  return gas_tb_first(st.springs);
}

gasBoolean
gas_ReferenceSpringName(const char *name)
{
  return gas_tb_find_name<gasSpring>(st.springs, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSpringnumSprings(int slot, int *key)
{
  return by_position<gasSpring>(st.springs, slot, key);
}

void
gas_InitSpdSheets(void)
{
  reset<gasSpdSheet>(&st.sheets, &st.sheets_initialised, gas_growth_spdsheet);
  // num_vals is 0 here, so the default sheet exists as a valid key but has no points in use.
  gasSpdSheet def{};
  gas_copy_name(def.name, "data_1");
  int key;
  gas_AddSpdSheets(&def, &key);
  if (key != 0)
    std::fputs("InitSpdSheetTB(): spdsheet_num is not equal to zero.\n", stdout);
}

void
gas_AddSpdSheets(gasSpdSheet *entry, int *key)
{
  add(st.sheets, entry, key);
}

gasBoolean
gas_SetSpdSheets(gasSpdSheet *entry, int key)
{
  return set(st.sheets, entry, key);
}

gasBoolean
gas_DeleteSpdSheets(int key)
{
  return delete_key(st.sheets, key);
}

gasBoolean
gas_GetSpdSheets(int key, gasSpdSheet *entry)
{
  return gas_tb_get(st.sheets, key, entry, sizeof(*entry)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSpdSheetFromName(const char *name, int *key)
{
  return from_name<gasSpdSheet>(st.sheets, name, key, "gas_GetSpdSheetFromName: invalid name \n");
}

gasBoolean
gas_GetFirstSpdSheet(int *key)
{
  return first(st.sheets, key);
}

gasBoolean
gas_GetNextSpdSheet(int *key)
{
  return gas_tb_next(st.sheets, key) ? gasTrue : gasFalse;
}

int
gas_GetNumSpdSheets(int *num)
{
  *num = gas_tb_count(st.sheets);
  return *num;
}

int
gas_ValidSpdSheetNum(void)
{
  return gas_tb_first(st.sheets);
}

gasBoolean
gas_ReferenceSpdSheetName(const char *name)
{
  return gas_tb_find_name<gasSpdSheet>(st.sheets, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSpdSheetnumSpdSheets(int slot, int *key)
{
  return by_position<gasSpdSheet>(st.sheets, slot, key);
}
