#ifndef LST_H
#define LST_H

/// Singly linked list of fixed-size entries, each a private copy of the caller's bytes.
/// A position designates the entry after it: the first position is a stub inside the list,
/// the end position is the last entry and designates nothing.

typedef char *lstPtr;

struct lstPoolState;
/// Room that lists made in it take their states and entries from, released all at once.
typedef lstPoolState *lstPool;

struct lstEntry {
  lstPtr data;    ///< the entry's own copy
  lstEntry *next; ///< null for the last entry
};

struct lstState {
  int entry_size; ///< bytes copied per entry
  int num_entries;
  lstEntry first_stub;  ///< carries no data; its next is the first entry
  lstEntry *last_entry; ///< the end position; &first_stub when the list is empty
  lstPool pool;         ///< where the state and the entries come from; null: the allocator
};

typedef lstState *lstHandle;
typedef lstEntry *lstPos;

enum lstBoolean : int { lstFalse = 0, lstTrue = 1 };
/// Compares the caller's data with an entry's data; lstTrue when they count as equal.
typedef lstBoolean (*lstBooleanFunc)(lstPtr data, lstPtr entry_data);

/// Makes an empty list of entries of entry_size bytes; free it with lstFREE.
void lstINIT(lstHandle *list, int entry_size);
/// lstINIT with the state and every entry taken from pool (the allocator's own for a null
/// pool or entries beyond 256 bytes). Such a list works as any other; what it frees goes back
/// to the pool for its next lists.
void lstINIT_IN(lstHandle *list, int entry_size, lstPool pool);
/// Deletes every entry and the list; a null handle does nothing; *list is not cleared.
void lstFREE(lstHandle *list);
/// An empty pool; release it with lstPoolFREE.
void lstPoolINIT(lstPool *pool);
/// Gives back the pool's room, and with it every list made in it that is not yet freed (their
/// handles are then dangling); sets *pool to null. A null handle does nothing.
void lstPoolFREE(lstPool *pool);
/// Deletes every entry; the list stays usable.
void lstCLEAR(lstHandle list);
/// Copies entry_size bytes of data into a new entry after pos, which then designates it.
void lstINSERT(lstHandle list, lstPtr data, lstPos pos);
/// lstINSERT unless lstINLIST finds an entry equal to data.
void lstINSERT_UNIQUE(lstHandle list, lstPtr data, lstPos pos, lstBooleanFunc compareFunc);
/// The first position whose entry compares equal to data, through *fndPos; else lstFalse
/// and *fndPos untouched.
lstBoolean lstINLIST(lstHandle list, lstPtr data, lstBooleanFunc compareFunc, lstPos *fndPos);
/// Removes the entry pos designates, data included; nothing at the end position.
void lstDELETE(lstHandle list, lstPos pos);
/// The data of the entry pos designates (owned by the list, changeable in place), or null at
/// the end position.
void lstRETRIEVE(lstHandle list, lstPos pos, lstPtr *data);
lstPos lstFIRST(lstHandle list);
/// The position after pos; null after the end position.
lstPos lstNEXT(lstHandle list, lstPos pos);
/// The position after pos, or the first position instead of the end position.
lstPos lstCIRC_NEXT(lstHandle list, lstPos pos);
/// The end position; equal to lstFIRST when the list is empty.
lstPos lstEND(lstHandle list);
/// The position whose successor is given_pos; the end position when there is none.
lstPos lstPREVIOUS(lstHandle list, lstPos given_pos);
/// The position designating entry slot_num (1-based); the end position when out of range.
lstPos lstNUM(lstHandle list, int slot_num);
/// The 1-based number of the entry given_pos designates; 0 at the end or outside the list.
int lstSLOT(lstHandle list, lstPos given_pos);
int lstSIZE(lstHandle list);

#endif
