#ifndef GAS_INT_H
#define GAS_INT_H

// Shared by the files of the simulation tables and their tests only: the common pattern of
// every table over its slot table, the change notification, and each table's slot table for
// the model-file section.

#include "Gas/gas_defs.h"
#include "Utl/tbl.h"

/// Marks the model changed (SET_CHANGES_MADE), as every changing table operation must.
void gas_mark_changed(void);

/// Copies at most 31 characters of text into name and terminates it; null text gives "".
void gas_copy_name(gasString32 name, const char *text);
/// Whether a stored name equals text byte for byte; a null text equals nothing.
bool gas_name_equals(const char *stored, const char *text);

/// Lowest used key, -1 for an empty (or missing) table.
int gas_tb_first(tblHandle tb);
/// The next used key above *key into *key and true; false and *key unchanged when none.
bool gas_tb_next(tblHandle tb, int *key);
/// Number of used slots.
int gas_tb_count(tblHandle tb);
/// The entry of a used key inside the table, or null (no message).
void *gas_tb_entry(tblHandle tb, int key);
/// Copies the entry of key into out and true; false after the slot table's message for a key
/// not in use, out unchanged.
bool gas_tb_get(tblHandle tb, int key, void *out, int size);
/// Adds a copy of data (the table's entry size of bytes) and returns its key.
int gas_tb_add_bytes(tblHandle tb, const void *data);
/// Copies data (the table's entry size of bytes) over the entry of key; the slot table's
/// message and false for a key not in use.
bool gas_tb_replace_bytes(tblHandle tb, const void *data, int key);

/// An entry as the slot table copies it: its size rounded up to 8 bytes, the tail zero.
template <class E> struct gas_padded {
  E entry;
  char tail[8];
};

/// Adds a copy of entry and returns its key.
template <class E>
int
gas_tb_add(tblHandle tb, const E &entry)
{
  gas_padded<E> buf{};
  buf.entry = entry;
  return gas_tb_add_bytes(tb, &buf);
}

/// Overwrites the entry of key; the slot table's message and false for a key not in use.
template <class E>
bool
gas_tb_replace(tblHandle tb, const E &entry, int key)
{
  gas_padded<E> buf{};
  buf.entry = entry;
  return gas_tb_replace_bytes(tb, &buf, key);
}

template <class E>
E *
gas_tb_at(tblHandle tb, int key)
{
  return static_cast<E *>(gas_tb_entry(tb, key));
}

/// Calls f(key, entry) for every used slot in ascending key order; f may delete the slot it
/// is given (the walk goes on above it), and may end the walk by returning false.
template <class E, class F>
void
gas_tb_each(tblHandle tb, F f)
{
  for (int key = gas_tb_first(tb); key >= 0;) {
    if (!f(key, *gas_tb_at<E>(tb, key)))
      return;
    if (!gas_tb_next(tb, &key))
      return;
  }
}

/// Key of the first entry (key order) for which pred holds, or -1.
template <class E, class P>
int
gas_tb_find(tblHandle tb, P pred)
{
  int found = -1;
  gas_tb_each<E>(tb, [&](int key, E &e) {
    if (!pred(e))
      return true;
    found = key;
    return false;
  });
  return found;
}

/// Key of the first entry of that name, or -1.
template <class E>
int
gas_tb_find_name(tblHandle tb, const char *name)
{
  return gas_tb_find<E>(tb, [name](const E &e) { return gas_name_equals(e.name, name); });
}

/// Key of the entry at position pos (0 the first) among the entries for which pred holds, in
/// key order; -1 when there are not so many.
template <class E, class P>
int
gas_tb_key_at(tblHandle tb, int pos, P pred)
{
  if (pos < 0)
    return -1;
  int n = 0;
  return gas_tb_find<E>(tb, [&](const E &e) { return pred(e) && n++ == pos; });
}

/// Copies the entry, terminating its name, so that every stored name is a text of at most 31
/// characters whatever the caller's bytes.
template <class E>
E
gas_named_copy(const E &entry)
{
  E copy = entry;
  copy.name[sizeof(gasString32) - 1] = '\0';
  return copy;
}

// Each table's slot table, for the model-file section, which reads and writes them in place.
tblHandle *gas_table_mp(void);
tblHandle *gas_table_gp(void);
tblHandle *gas_table_cs(void);
tblHandle *gas_table_spring(void);
tblHandle *gas_table_spdsheet(void);
tblHandle *gas_table_rivet_ort(void);
tblHandle *gas_table_crk(void);
tblHandle *gas_table_modelbc(void);
tblHandle *gas_table_facebc(void);
tblHandle *gas_table_edgebc(void);
tblHandle *gas_table_vertbc(void);
tblHandle *gas_table_bcset(void);
tblHandle *gas_table_group(void);
tblHandle *gas_table_cohsurf(void);
tblHandle *gas_table_mrp(void);
tblHandle *gas_table_msh(void);

// Growth steps of the tables (also their first capacity; they travel with the model file).
inline constexpr int gas_growth_mp = 1;
inline constexpr int gas_growth_gp = 10;
inline constexpr int gas_growth_cs = 1;
inline constexpr int gas_growth_spring = 5;
inline constexpr int gas_growth_spdsheet = 5;
inline constexpr int gas_growth_rivet_ort = 5;
inline constexpr int gas_growth_crk = 5;
inline constexpr int gas_growth_bc = 1;
inline constexpr int gas_growth_bcset = 1;
inline constexpr int gas_growth_group = 10;
inline constexpr int gas_growth_cohsurf = 10;
inline constexpr int gas_growth_mrp = 10;
inline constexpr int gas_growth_msh = 10;

#endif
