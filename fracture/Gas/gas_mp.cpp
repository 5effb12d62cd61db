// The material table: base entries, their temperature records, default, names and look-ups.
#include "Gas/gas_mp.h"

#include "Gas/gas_int.h"
#include "Utl/utl_mm.h"

namespace {

// Keeps materials in one slot table, where a base material and its temperature records are
// separate entries tied together only by an equal name. Entries hold pointers to property records,
// and copies handed to callers share those pointers, so releasing a record first needs a search
// for other holders. gas_InitMPs must run first, since it creates the table that the other calls
// walk. Adding, replacing and deleting mark the model changed, while look-ups walk the entries in
// key order.
struct MpState {
  tblHandle table;
  bool initialised;
};

constinit MpState mp{nullptr, false};

// An entry without a property record counts as a base material, so callers may read ref_mat only
// after their own null test.
bool
is_base(const gasMatProps &e)
{
  return !e.mp_handle || e.mp_handle->ref_mat == 0;
}

int
add_entry(const gasMatProps &e)
{
  return gas_tb_add(mp.table, gas_named_copy(e));
}

bool
held_by_an_entry(const mpHandle *rec)
{
  return gas_tb_find<gasMatProps>(mp.table,
                                  [rec](const gasMatProps &e) { return e.mp_handle == rec; }) >= 0;
}

// Temperature records handed back by gas_GetMPs_Temp share the table's property records, and
// a caller may add them again under another material: a record is released only once no
// entry holds it any more.
void
release_records(void)
{
  // The slot goes first, because the entry would otherwise be found as a holder of its own record.
  // With two entries sharing a record, the first pass finds the second entry and keeps the record;
  // the second pass finds none and frees it.
  gas_tb_each<gasMatProps>(mp.table, [](int key, gasMatProps &e) {
    mpHandle *rec = e.mp_handle;
    tblDELETE(mp.table, key);
    if (!held_by_an_entry(rec))
      mpFree(rec);
    return true;
  });
}

} // namespace

tblHandle *
gas_table_mp(void)
{
  return &mp.table;
}

void
gas_InitMPs(void)
{
  if (mp.initialised) {
    // Records are released while the table still exists, as the walk reads their pointers from its
    // slots.
    release_records();
    tblFREE(&mp.table);
  } else {
    mp.initialised = true;
  }
  tblINIT(&mp.table, sizeof(gasMatProps), gas_growth_mp);

  gasMatProps steel{};
  mpInit(&steel.mp_handle);
  gas_copy_name(steel.name, "steel");
  int key;
  gas_AddMPs(&steel, 0, nullptr, &key);
}

void
gas_DefaultMP(gasMatProps *entry)
{
  gas_copy_name(entry->name, "mat_#");
  mpInit(&entry->mp_handle);
}

gasBoolean
gas_GetFirstMP(int *key)
{
  *key = gas_tb_first(mp.table);
  return *key >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetNextMP(int *key)
{
  return gas_tb_next(mp.table, key) ? gasTrue : gasFalse;
}

int
gas_ValidMPNum(void)
{
  return gas_tb_first(mp.table);
}

int
gas_GetNumMPs(int *num)
{
  int n = 0;
  gas_tb_each<gasMatProps>(mp.table, [&n](int, gasMatProps &e) {
    n += is_base(e);
    return true;
  });
  *num = n;
  return n;
}

int
gas_GetNumMPsTotal(int *num)
{
  *num = gas_tb_count(mp.table);
  return *num;
}

gasBoolean
gas_ReferenceMPName(const char *name)
{
  return gas_tb_find_name<gasMatProps>(mp.table, name) >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetMPFromName(const char *name, int *key)
{
  // Temperature records carry the same name as their base, so the name alone could give the key of
  // one of them.
  int found = gas_tb_find<gasMatProps>(mp.table, [name](const gasMatProps &e) {
    return is_base(e) && gas_name_equals(e.name, name);
  });
  if (found < 0)
    return gasFalse;
  *key = found;
  return gasTrue;
}

gasBoolean
gas_GetMPs(int key, gasMatProps *entry)
{
  return gas_tb_get(mp.table, key, entry, sizeof(*entry)) ? gasTrue : gasFalse;
}

int
gas_GetMPs_Temp(gasMatProps base, int *num_temp, gasMatProps **temp_data)
{
  // The array is allocated even when no record matches, so the caller has to release it for a
  // count of 0 too.
  auto *list = static_cast<gasMatProps *>(utl_calloc(gasMaxTempRecords, sizeof(gasMatProps)));
  int n = 0;
  gas_tb_each<gasMatProps>(mp.table, [&](int, gasMatProps &e) {
    if (!is_base(e) && gas_name_equals(e.name, base.name))
      list[n++] = e;
    // Ends the walk once 20 entries are stored, before a further match could be written past the
    // array.
    return n < gasMaxTempRecords;
  });
  *num_temp = n;
  *temp_data = list;
  return n;
}

void
gas_AddMPs(gasMatProps *base, int num_temp, gasMatProps *temp_data, int *key)
{
  gas_mark_changed();
  *key = add_entry(*base);
  // Nothing links these entries to the base except their name, and a ref_mat other than 0 in their
  // records; the caller must have set both.
  for (int i = 0; i < num_temp; i++)
    add_entry(temp_data[i]);
}

gasBoolean
gas_SetMPs(gasMatProps *base, int num_temp, gasMatProps *temp_data, int key)
{
  gasMatProps copy = gas_named_copy(*base);
  // Replacing comes first so that an unknown key returns before any record is removed or the model
  // is marked changed.
  if (!gas_tb_replace(mp.table, copy, key))
    return gasFalse;
  gas_tb_each<gasMatProps>(mp.table, [&copy, key](int k, gasMatProps &e) {
    // The comparison uses the name just written, not the one the entry had before. The test on k
    // protects the new entry itself, even if its ref_mat is 1.
    if (k != key && e.mp_handle && e.mp_handle->ref_mat == 1 && gas_name_equals(e.name, copy.name))
      tblDELETE(mp.table, k);
    return true;
  });
  for (int i = 0; i < num_temp; i++)
    add_entry(temp_data[i]);
  gas_mark_changed();
  return gasTrue;
}

gasBoolean
gas_DeleteMPs(int key)
{
  gas_mark_changed();
  const gasMatProps *entry = gas_tb_at<gasMatProps>(mp.table, key);
  if (!entry) {
    tblDELETE(mp.table, key); // reports the key
    return gasFalse;
  }
  // The entry pointer leads into the slot about to be deleted, so name and record pointer are
  // copied out for the walk below.
  gasMatProps removed = *entry;
  tblDELETE(mp.table, key);
  // Matches by name alone, so giving the key of a temperature record removes its base material as
  // well.
  gas_tb_each<gasMatProps>(mp.table, [&removed](int k, gasMatProps &e) {
    if (gas_name_equals(e.name, removed.name)) {
      mpHandle *rec = e.mp_handle;
      tblDELETE(mp.table, k);
      if (rec != removed.mp_handle && !held_by_an_entry(rec))
        mpFree(rec);
    }
    return true;
  });
  return gasTrue;
}

gasBoolean
gas_GetMatnumMPs(int slot, int *key)
{
  // Slots count from 1 and positions from 0. With bases at keys 0 and 2 and a temperature record
  // at key 1, slot 2 becomes position 1 and gives key 2; slot 0 becomes -1 and falls back to the
  // lowest key.
  int found = gas_tb_key_at<gasMatProps>(mp.table, slot - 1, is_base);
  *key = found >= 0 ? found : gas_tb_first(mp.table);
  return found >= 0 ? gasTrue : gasFalse;
}

gasBoolean
gas_GetSlotMPs(int key, int *slot)
{
  int pos = 0;
  bool found = false;
  gas_tb_each<gasMatProps>(mp.table, [&](int k, gasMatProps &e) {
    // Only base entries advance the position, so the key of a temperature record is never found.
    if (is_base(e)) {
      pos++;
      found = k == key;
    }
    return !found;
  });
  *slot = found ? pos : 1;
  return found ? gasTrue : gasFalse;
}

// The zero left in ref_mat makes the new record a base material. The previous pointer in *record
// is overwritten, not released.
void
mpInit(mpHandle **record)
{
  auto *r = static_cast<mpHandle *>(utl_malloc(sizeof(mpHandle)));
  // utl_malloc zero-fills: only the non-zero values of a new material are set.
  r->mat_type = 0;
  r->E11 = 29000000.0f;
  r->G12 = 11000000.0f;
  r->v12 = 0.32f;
  r->sigma_eff = 36000.0f;
  r->kIc1 = 100.0f;
  r->density = 7860.0f;
  r->alpha11 = r->alpha22 = r->alpha33 = 1.3e-7f;
  r->therm_cond11 = r->therm_cond22 = r->therm_cond33 = 1.4e-4f;
  r->spec_heat = 40.5f;
  r->ref_temp = 70.0f;
  *record = r;
}

void
mpFree(mpHandle *record)
{
  if (record)
    utl_free(record);
}
