#ifndef HASH_H
#define HASH_H

/// Number hash: maps external numbers (node or element numbers of a file) to dense internal
/// numbers 0, 1, 2, ... in the order of first insertion. External numbers must not be
/// negative. Whoever makes a table frees it with HashFree; memory comes from utl_malloc.

/// One entry of a chain.
struct _HashDataRec {
  int ext_num;
  int int_num;
  _HashDataRec *next;
};
typedef _HashDataRec *HashData;

inline constexpr int HASH_TABLE_SIZE = 500;

struct _HashTableRec {
  int cur_num;                     ///< the next internal number to give
  HashData table[HASH_TABLE_SIZE]; ///< chain heads, by ext_num modulo the size
};
typedef _HashTableRec *HashTable;

/// An empty table.
HashTable NewHashTable(void);
/// The internal number of ext_num; a new number gets the next internal number. A negative
/// number is refused with -1 (nothing is inserted).
int HashInsert(HashTable tbl, int ext_num);
/// The internal number of ext_num, or -1 when it was never inserted.
int HashRetrieve(HashTable tbl, int ext_num);
/// Frees every entry and the table; null is ignored.
void HashFree(HashTable tbl);

#endif
