#ifndef ZAR_HASH_H
#define ZAR_HASH_H

// The name table of a model: names of its items mapped to their object handles. Names and
// nodes are copies in the table's own blocks (C library storage) and are never removed one
// by one; the whole table goes with FreeHashTbl.

typedef long ZarSignature;

/// One name of the table, in a chain of its bucket.
struct _ZarNodeRec {
  _ZarNodeRec *next;
  ZarSignature sig; ///< hash of the name; its low ten bits are the bucket
  int object;       ///< the object entered under the name
  char *name;       ///< the table's own copy
};
typedef _ZarNodeRec *ZarNode;

struct _ZarHashTable {
  ZarNode *nodeTable;              ///< 1024 bucket heads
  char *tableList;                 ///< newest block; its first word links the block before
  unsigned int neverFreeTableSize; ///< bytes left in the newest block
  char *neverFreeTable;            ///< start of those bytes
};
typedef _ZarHashTable *ZarHashTbl;

/// An empty table; whoever makes it frees it with FreeHashTbl.
ZarHashTbl NewHashTbl(void);
/// Enters name with object, or gives a name already present the new object; a NULL name
/// changes nothing. The name is copied.
void HashObject(ZarHashTbl tbl, const char *name, int object);
/// The object entered under name; 0 when the name is absent or NULL.
int FetchObject(ZarHashTbl tbl, const char *name);
/// Frees every block of the table, leaving it without names.
void PermFree(ZarHashTbl tbl);
/// Frees the blocks, the buckets and the record.
void FreeHashTbl(ZarHashTbl tbl);

#endif
