#ifndef TRN_HASH_H
#define TRN_HASH_H

// Keyed hash of small node sets (a face, an edge or a single node: 1 to 4 node numbers, none
// negative) stored under an integer key, used to find another stored set with the same nodes
// in any order. A key array holds n in element 0 and the n node numbers in elements 1 .. n.
// The bucket of a set in a table of TRN_HASH_SIZE buckets is the sum of its nodes modulo
// TRN_HASH_SIZE; a table sized to the records it will hold mixes the sorted nodes instead. No
// order of the nodes changes either. Records come from the program-wide allocator; the table
// owns them and TrnHashFree frees all.

inline constexpr int TRN_HASH_SIZE = 500;
/// Most nodes of one set.
inline constexpr int TRN_HASH_MAX_NODES = 4;

struct _TrnHashDataRec {
  int key;
  int key_array[TRN_HASH_MAX_NODES + 1]; ///< n, then the n nodes ascending
  _TrnHashDataRec *next;
};
typedef _TrnHashDataRec *TrnHashData;

struct _TrnHashTableRec {
  int cur_num;        ///< records inserted so far; deletions do not lower it
  int size;           ///< buckets of table
  int mixed;          ///< 0: the bucket is the node sum modulo size; 1: a mix of the nodes
  TrnHashData *table; ///< size bucket heads
};
typedef _TrnHashTableRec *TrnHashTable;

/// An empty table of TRN_HASH_SIZE buckets; freed with TrnHashFree.
TrnHashTable TrnNewHashTable(void);
/// An empty table with about one bucket per record for expected records (at least
/// TRN_HASH_SIZE buckets, at most 2^27), so that a search stays short whatever the mesh;
/// freed with TrnHashFree.
TrnHashTable TrnNewHashTableSized(long expected);
/// Stores the set under key unless the bucket holds that key with the same set; the caller's
/// nodes are sorted ascending when a record is made. Answers cur_num after the call.
int TrnHashInsert(TrnHashTable tbl, int key, int *key_array);
/// The first record of the set's bucket stored under key (the nodes are not compared), or null.
TrnHashData TrnHashRetrieve(TrnHashTable tbl, int key, int *key_array);
/// Compares with the first record of bucket indx only: -1 for an empty bucket, 0 when its key
/// or node count differs or a node differs, 1 when equal (the caller's nodes are then sorted).
int TrnHashEqual(TrnHashTable tbl, int indx, int key, int *key_array);
/// The key of the newest record of another key holding the same set, or -1; *indx receives
/// the set's bucket. The caller's nodes are sorted unless the bucket is empty.
int TrnHashDuplicate(TrnHashTable tbl, int key, int *key_array, int *indx);
/// Unlinks and frees the first record of bucket indx stored under key; none: nothing happens.
void TrnHashDelete(TrnHashTable tbl, int key, int indx);
/// Frees every record and the table; null is ignored.
void TrnHashFree(TrnHashTable tbl);

#endif
