#ifndef TBL_H
#define TBL_H

// The slot table: fixed-size entries addressed by stable keys, and its file form.

#include <cstdio>

struct AttItemDesc;

/// Slot table: fixed-size entries in one array, addressed by a stable key (the slot index).
/// Keys survive the adding and deleting of other entries; freed slots are reused, the slot
/// freed last first. A pointer into the table lives only until the next growth (tblADD on a
/// full table), tblCLEAR, tblREAD or tblFREE. Whoever makes a table frees it with tblFREE.
///
/// Record files. Entries go through their record descriptor (Att/AttIo.h): the binary form
/// stores each entry as the descriptor's binary image padded to a multiple of 8 bytes (the
/// stored entry size, that of the 32-bit layout), whatever the entry's size in memory; the
/// ASCII form stores the items of the used entries. Reading keeps the table's own entry size
/// in memory, raised to the descriptor's record size when that is larger. A stored binary
/// entry shorter than the descriptor's image (an older layout) fills the items inside it and
/// leaves the rest zero; stored bytes past the image are ignored.

typedef long tblKey;
typedef long tblSlot;
typedef char *tblPtr;

enum tblBoolean : int { tblFalse = 0, tblTrue = 1 };

struct tblState {
  int alloc_size;          ///< initial capacity and the slots added at each growth
  int entry_size;          ///< bytes per entry in memory, a multiple of 8
  int cur_alloc;           ///< slots
  int num_entries;         ///< used slots
  tblSlot first_free_slot; ///< head of the free chain, -1 when every slot is used
  tblPtr data_list;        ///< cur_alloc entries of entry_size bytes
  tblSlot *free_list;      ///< per slot: -2 used, else the next free slot or -1
  int data_size;           ///< bytes copied in from callers: the size given to tblINIT
};

typedef tblState *tblHandle;

/// An empty table of alloc_size slots (at least 1), entry_size rounded up to a multiple of 8.
/// tblADD and tblREPLACE copy entry_size bytes as given here, unrounded, and zero the rest.
void tblINIT(tblHandle *table, int entry_size, int alloc_size);
/// Frees the table and sets the handle to null; a null handle does nothing.
void tblFREE(tblHandle *table);
/// Drops every entry; the table goes back to alloc_size free slots.
void tblCLEAR(tblHandle table);
int tblSIZE(tblHandle table);
/// Makes room for at least `slots` slots in one growth, so that a caller about to add many
/// entries does not grow the table step by step; the keys handed out later are those the
/// steps would give (the free slots first, then the new ones in ascending order).
void tblRESERVE(tblHandle table, int slots);
/// Copies the caller's record into the slot freed last (growing a full table) and gives its
/// key; null data adds a zero entry.
tblBoolean tblADD(tblHandle table, tblPtr data, tblKey *out_key);
/// Copies the record over the entry of a valid key; otherwise prints a warning and changes
/// nothing.
tblBoolean tblREPLACE(tblHandle table, tblPtr data, tblKey key);
/// Frees the slot of a valid key (its bytes stay); otherwise prints a warning.
tblBoolean tblDELETE(tblHandle table, tblKey key);
/// A pointer to the entry of a valid key, inside the table; otherwise prints a warning.
tblBoolean tblGET(tblHandle table, tblKey key, tblPtr *data);
/// tblTrue when 0 <= key < cur_alloc and the slot is in use.
tblBoolean tblVALIDKEY(tblHandle table, tblKey key);
/// The used slot of lowest key; tblFalse for an empty table.
tblBoolean tblFIRST(tblHandle table, tblPtr *data, tblKey *key);
/// The used slot of lowest key above *key; tblFalse, with nothing changed, when none is left.
tblBoolean tblNEXT(tblHandle table, tblPtr *data, tblKey *key);
/// Writes the table at the file's position; tblFalse after a failed write (reported).
tblBoolean tblWRITE(FILE *fp, tblHandle table, tblBoolean ascii, const AttItemDesc *desc);
/// Replaces the contents by a table read at the file's position; tblFalse on a short or bad
/// file (reported), and then the table is left empty.
tblBoolean tblREAD(FILE *fp, tblHandle table, tblBoolean ascii, const AttItemDesc *desc);
/// A new table with the same header values and copies of the entries and the free list.
tblBoolean tblCOPY(tblHandle table, tblHandle *copy);
/// The in-memory record size a descriptor describes, rounded up to a multiple of 8.
tblBoolean tblGetDescSize(const AttItemDesc *desc, int *size);

#endif
