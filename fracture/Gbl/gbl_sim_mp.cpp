// The material table as the material page sees it: the active material, look-ups by name and
// key, and the batch reader's overwrite of the active material.
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cstdio>

#include "Gas/gas_mp.h"
#include "Gbl/gbl_sim_tables.h"

namespace {

bool
is_base_key(int key)
{
  gasMatProps e{};
  return gbl_sim_in_use(key, gas_GetFirstMP, gas_GetNextMP) && gas_GetMPs(key, &e) &&
         e.mp_handle && e.mp_handle->ref_mat == 0;
}

} // namespace

bool
gbl_sim_in_use(int key, gasBoolean (*first)(int *), gasBoolean (*next)(int *))
{
  int k = -1;
  for (bool more = key >= 0 && first(&k); more && k <= key; more = next(&k))
    if (k == key)
      return true;
  return false;
}

const char *
gbl_sim_mp_name(int key)
{
  static gasMatProps e;
  e = gasMatProps{};
  return gbl_sim_in_use(key, gas_GetFirstMP, gas_GetNextMP) && gas_GetMPs(key, &e) ? e.name : "";
}

// A key that is no base material (a temperature record or a free slot) gives way to the next
// base key above it, else to the first base material.
int
gbl_sim_mp_active(void)
{
  int &cur = gbl_sim_cur.cur_matnum;
  if (is_base_key(cur))
    return cur;
  int key = -1, first = -1;
  for (bool more = gas_GetFirstMP(&key); more; more = gas_GetNextMP(&key)) {
    if (!is_base_key(key))
      continue;
    if (first < 0)
      first = key;
    if (key > cur) {
      cur = key;
      return cur;
    }
  }
  cur = first;
  return cur;
}

int
gbl_sim_mp_first(void)
{
  int key = -1;
  return gas_GetMatnumMPs(1, &key) ? key : -1;
}

int
gbl_sim_mp_key_of(const char *name)
{
  int key = -1;
  if (name && gas_GetMPFromName(name, &key))
    return key;
  return gbl_sim_mp_first();
}

int
gbl_sim_SetMP(int kind, const char *name, const float *temperature, const float *E,
              const float *nu, const float *density)
{
  if (kind < 0 || kind > 3)
    return 0;
  const int key = gbl_sim_mp_active();
  gasMatProps entry{};
  if (key < 0 || !gas_GetMPs(key, &entry) || !entry.mp_handle)
    return 0;
  // Storing the base under its old name first drops that name's temperature records; the
  // second store then drops any of the new name.
  if (!gas_SetMPs(&entry, 0, nullptr, key))
    return 0;
  mpHandle *h = entry.mp_handle;
  h->mat_type = kind;
  h->ref_mat = 0;
  h->cs_num = 0;
  if (temperature)
    h->ref_temp = *temperature;
  if (E)
    h->E11 = *E;
  if (nu)
    h->v12 = *nu;
  if (density)
    h->density = *density;
  if (name)
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
  if (!gas_SetMPs(&entry, 0, nullptr, key))
    return 0;
  gbl_sim_cur.cur_matnum = key;
  return 1;
}
