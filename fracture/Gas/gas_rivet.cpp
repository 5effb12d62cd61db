// The rivet-orientation table.
#include "Gas/gas_rivet.h"

#include "Gas/gas_int.h"

#include <cstddef>

// A value entry: its memory image is the entry of the model file.
static_assert(sizeof(gasRivet_ort) == 72 && offsetof(gasRivet_ort, rivet_ort) == 32 &&
              offsetof(gasRivet_ort, rivet_ref) == 36);

namespace {

struct RivetState {
  tblHandle table;
  bool initialised;
};

constinit RivetState rv{nullptr, false};

} // namespace

tblHandle *
gas_table_rivet_ort(void)
{
  return &rv.table;
}

void
gas_InitRivet_orts(void)
{
  if (rv.initialised)
    tblFREE(&rv.table);
  else
    rv.initialised = true;
  tblINIT(&rv.table, sizeof(gasRivet_ort), gas_growth_rivet_ort);
}

void
gas_AddRivet_orts(gasRivet_ort *entry, int *key)
{
  if (entry->rivet_ort == 0) {
    *key = -1;
    return;
  }
  gas_mark_changed();
  gasRivet_ort copy = gas_named_copy(*entry);
  *key = gas_tb_add(rv.table, copy);
}

gasBoolean
gas_GetRivet_orts(int key, gasRivet_ort *entry)
{
  // -1 is the face's "no orientation", not a fault worth a message.
  if (key == -1)
    return gasFalse;
  return gas_tb_get(rv.table, key, entry, sizeof(*entry)) ? gasTrue : gasFalse;
}
