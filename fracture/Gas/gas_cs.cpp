// The coordinate-system table: the user frames, their default entry, names and look-ups.
#include "Gas/gas_cs.h"

#include "Gas/gas_int.h"
#include "Utl/utl_mm.h"

#include <cstring>

namespace {

struct CsState {
  tblHandle table;
  bool initialised;
};

constinit CsState cs{nullptr, false};

// Filter for gas_tb_key_at that accepts each entry, so slots count all frames.
bool
any_entry(const gasCoordSys &)
{
  return true;
}

} // namespace

tblHandle *
gas_table_cs(void)
{
  return &cs.table;
}

void
gas_InitCS(void)
{
  if (cs.initialised) {
    // The entries hold the only pointers the table has to their records, so the records are freed
    // before the table.
    gas_tb_each<gasCoordSys>(cs.table, [](int, gasCoordSys &e) {
      csFree(e.cs_handle);
      return true;
    });
    tblFREE(&cs.table);
  } else {
    cs.initialised = true;
  }
  tblINIT(&cs.table, sizeof(gasCoordSys), gas_growth_cs);

  gasCoordSys def{};
  csInit(&def.cs_handle);
  gas_copy_name(def.name, "default coord sys");
  int key;
  // Added first to the fresh table. The record in def is not freed here, because the stored entry
  // goes on using it until the next reset. Going through gas_AddCS also marks the model changed.
  gas_AddCS(&def, &key);
}

// Prepares the caller's entry and adds nothing to the table. cs_handle is overwritten, so the
// entry should not hold a record that is still needed.
void
gas_DefaultCS(gasCoordSys *entry)
{
  gas_copy_name(entry->name, "local coord sys");
  csInit(&entry->cs_handle);
}

void
gas_AddCS(gasCoordSys *entry, int *key)
{
  gas_mark_changed();
  gasCoordSys copy = gas_named_copy(*entry);
  *key = gas_tb_add(cs.table, copy);
}

gasBoolean
gas_DeleteCS(int key)
{
  gas_mark_changed();
  // Checked before the deletion, since afterwards the key can no longer show whether it was in
  // use.
  bool used = gas_tb_entry(cs.table, key) != nullptr;
  tblDELETE(cs.table, key); // reports a key not in use
  return used ? gasTrue : gasFalse;
}

gasBoolean
gas_SetCS(gasCoordSys *entry, int key)
{
  gasCoordSys copy = gas_named_copy(*entry);
  return gas_tb_replace(cs.table, copy, key) ? gasTrue : gasFalse;
}

// The copy is bytewise, so its cs_handle is the very pointer the table holds; the caller must not
// pass it to csFree.
gasBoolean
gas_GetCS(int key, gasCoordSys *entry)
{
  return gas_tb_get(cs.table, key, entry, sizeof(*entry)) ? gasTrue : gasFalse;
}

gasBoolean
gas_GetFirstCS(int *key)
{
  *key = gas_tb_first(cs.table);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetNextCS(int *key)
{
  return gas_tb_next(cs.table, key) ? gasTrue : gasFalse;
}

int
gas_GetNumCS(int *num)
{
  *num = gas_tb_count(cs.table);
  return *num;
}

int
gas_ValidCSNum(void)
{
  return gas_tb_first(cs.table);
}

gasBoolean
gas_ReferenceCSName(const char *name)
{
  return gas_tb_find_name<gasCoordSys>(cs.table, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetCSFromName(const char *name, int *key)
{
  int found = gas_tb_find_name<gasCoordSys>(cs.table, name);
  if (found < 0)
    return gasFalse;
  *key = found;
  return gasTrue;
}

// An out-of-range slot still sets *key, to the lowest key or -1, so the return value alone tells a
// hit from the fallback.
gasBoolean
gas_GetCSnumCS(int slot, int *key)
{
  int found = gas_tb_key_at<gasCoordSys>(cs.table, slot - 1, any_entry);
  *key = found >= 0 ? found : gas_tb_first(cs.table);
  return found >= 0 ? gasTrue : gasFalse;
}

// Has no fallback, unlike gas_GetCSnumCS: a slot out of range yields key -1, no entry, and
// gasFalse with name untouched.
gasBoolean
gas_GetCSName(int slot, char *name)
{
  const gasCoordSys *e =
      gas_tb_at<gasCoordSys>(cs.table, gas_tb_key_at<gasCoordSys>(cs.table, slot - 1, any_entry));
  if (!e)
    return gasFalse;
  std::memcpy(name, e->name, sizeof(gasString32));
  return gasTrue;
}

// Takes a table key where gas_GetCSName takes a slot. name needs room for a full gasString32.
gasBoolean
gas_GetCSName_num(int key, char *name)
{
  gasCoordSys e;
  if (!gas_GetCS(key, &e))
    return gasFalse;
  std::memcpy(name, e.name, sizeof(gasString32));
  return gasTrue;
}

void
csInit(csHandle **record)
{
  *record = static_cast<csHandle *>(utl_malloc(sizeof(csHandle))); // zero-filled
}

// Accepts null. The caller's pointer is not cleared, so it must not be used again.
void
csFree(csHandle *record)
{
  if (record)
    utl_free(record);
}
