// Look-ups of the materials, springs and data tables by key and by name for the attribute
// pages, and the change mark of attribute edits.
#include "Gbl/gbl_sim_int.h"

#include <cstring>

#include "Gas/gas_mp.h"
#include "Gas/gas_spring.h"
#include "Gbl/gbl_vldrcurr.h"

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

const char *
gbl_sim_spring_name(int key)
{
  static gasSpring e;
  e = gasSpring{};
  return gbl_sim_in_use(key, gas_GetFirstSpring, gas_GetNextSpring) && gas_GetSprings(key, &e)
             ? e.name
             : "";
}

const char *
gbl_sim_spdsheet_name(int key)
{
  static gasSpdSheet e;
  e = gasSpdSheet{};
  return gbl_sim_in_use(key, gas_GetFirstSpdSheet, gas_GetNextSpdSheet) && gas_GetSpdSheets(key, &e)
             ? e.name
             : "";
}

int
gbl_sim_spring_first(void)
{
  return gas_ValidSpringNum();
}

int
gbl_sim_spdsheet_first(void)
{
  return gas_ValidSpdSheetNum();
}

// The tables' own look-ups print a line for an unknown name; a name the user typed that fits
// nothing falls back to the first entry without one.
int
gbl_sim_spring_key_of(const char *name)
{
  int key = -1;
  for (bool more = gas_GetFirstSpring(&key); more && name; more = gas_GetNextSpring(&key))
    if (std::strncmp(gbl_sim_spring_name(key), name, sizeof(gasString32) - 1) == 0)
      return key;
  return gbl_sim_spring_first();
}

int
gbl_sim_spdsheet_key_of(const char *name)
{
  int key = -1;
  for (bool more = gas_GetFirstSpdSheet(&key); more && name; more = gas_GetNextSpdSheet(&key))
    if (std::strncmp(gbl_sim_spdsheet_name(key), name, sizeof(gasString32) - 1) == 0)
      return key;
  return gbl_sim_spdsheet_first();
}

void
gbl_sim_changed(void)
{
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
}
