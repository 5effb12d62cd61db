#ifndef GBL_FEM_HASH_H
#define GBL_FEM_HASH_H

// Maps from integer counts (vertex ids) to indices, for numbering the nodes of a mesh by the
// topological entities they stand on. The table grows with its contents, so a lookup stays
// constant time however many entries it holds.

struct HashGlobalCntRec;
typedef HashGlobalCntRec *HashGlobalCntTable;

/// An empty table; the caller frees it with HashGlobalCntFree.
HashGlobalCntTable NewHashGlobalCntTable(void);
/// The index stored for cnt: a count already present keeps its first index, else (cnt, index)
/// is added and index returned. A null table or a negative count stores nothing and gives -1.
int HashGlobalCntInsert(HashGlobalCntTable tbl, int cnt, int index);
/// The index stored for cnt, or -1 when absent (also for a null table).
int HashGlobalCntRetrieve(HashGlobalCntTable tbl, int cnt);
/// Releases the table; null is ignored.
void HashGlobalCntFree(HashGlobalCntTable tbl);

#endif
