// What the simulation tables share: the change notice, names, and the walking, counting and
// filling of a table's slots.
#include "Gas/gas_int.h"

#include "Utl/utl_state.h"

#include <cstring>

void
gas_mark_changed(void)
{
  utl_state(SET_CHANGES_MADE, 0, 0);
}

void
gas_copy_name(gasString32 name, const char *text)
{
  size_t n = text ? strnlen(text, sizeof(gasString32) - 1) : 0;
  std::memcpy(name, text ? text : "", n);
  std::memset(name + n, 0, sizeof(gasString32) - n);
}

bool
gas_name_equals(const char *stored, const char *text)
{
  // A stored name is bounded by its field even should it lack its NUL.
  return text && strnlen(text, sizeof(gasString32)) < sizeof(gasString32) &&
         std::strncmp(stored, text, sizeof(gasString32)) == 0;
}

int
gas_tb_first(tblHandle tb)
{
  tblPtr data;
  tblKey key;
  if (!tb || !tblFIRST(tb, &data, &key))
    return -1;
  return static_cast<int>(key);
}

bool
gas_tb_next(tblHandle tb, int *key)
{
  tblPtr data;
  tblKey k = *key;
  if (!tb || !tblNEXT(tb, &data, &k))
    return false;
  *key = static_cast<int>(k);
  return true;
}

int
gas_tb_count(tblHandle tb)
{
  return tb ? static_cast<int>(tblSIZE(tb)) : 0;
}

void *
gas_tb_entry(tblHandle tb, int key)
{
  tblPtr data;
  if (!tb || !tblVALIDKEY(tb, key) || !tblGET(tb, key, &data))
    return nullptr;
  return data;
}

bool
gas_tb_get(tblHandle tb, int key, void *out, int size)
{
  tblPtr data;
  if (!tblGET(tb, key, &data))
    return false;
  std::memcpy(out, data, static_cast<size_t>(size));
  return true;
}

int
gas_tb_add_bytes(tblHandle tb, const void *data)
{
  tblKey key;
  tblADD(tb, static_cast<tblPtr>(const_cast<void *>(data)), &key);
  return static_cast<int>(key);
}

bool
gas_tb_replace_bytes(tblHandle tb, const void *data, int key)
{
  return tblREPLACE(tb, static_cast<tblPtr>(const_cast<void *>(data)), key) == tblTrue;
}
