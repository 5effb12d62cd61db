#ifndef GBL_FEM_HASH_H
#define GBL_FEM_HASH_H

// Look-up tables of the finite-element assembly, keyed by integer ids: entities by id, volume-
// mesh nodes by (mesh, index), mid-side nodes and edges by their unordered end pair, faces by
// their vertex set, and ids to indices. Every table grows with its contents, so a look-up stays
// constant time however many entries it holds. Keys are non-negative.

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

/// Entity by id; cur_num counts insertions and is the next insertion index.
struct HashPtrRec;
typedef HashPtrRec *HashPtrTable;
/// An empty table; the caller frees it with HashPtrFree.
HashPtrTable NewHashPtrTable(void);
/// -1 when cnt is present (nothing changes), else the new entry's insertion index.
int HashPtrInsert(HashPtrTable tbl, int cnt, char *ptr);
/// The pointer stored for cnt, or null.
char *HashPtrRetrieve(HashPtrTable tbl, int cnt);
/// Removes the entry of cnt: 1, or 0 when absent; the insertion count is not lowered.
int HashPtrDelete(HashPtrTable tbl, int cnt);
/// Releases the table; null is ignored.
void HashPtrFree(HashPtrTable tbl);

/// Volume-mesh node (mesh number, local index) to its insertion index.
struct HashNodeRec;
typedef HashNodeRec *HashNodeTable;
HashNodeTable NewHashNodeTable(void);
/// The stored index when present, else the new entry's insertion index.
int HashNodeInsert(HashNodeTable tbl, int msh, int num);
/// The stored index, or -1.
int HashNodeRetrieve(HashNodeTable tbl, int msh, int num);
void HashNodeFree(HashNodeTable tbl);

/// Mid-side node by (mesh number, unordered pair of end nodes).
struct HashMidNodeRec;
typedef HashMidNodeRec *HashMidNodeTable;
HashMidNodeTable NewHashMidNodeTable(void);
/// The stored value when the key is present, else num (stored).
int HashMidNodeInsert(HashMidNodeTable tbl, int msh, int nd0, int nd1, int num);
/// The stored value, or -1.
int HashMidNodeRetrieve(HashMidNodeTable tbl, int msh, int nd0, int nd1);
void HashMidNodeFree(HashMidNodeTable tbl);

/// Edge by the unordered pair of its vertex ids.
struct HashEdgeVtsRec;
typedef HashEdgeVtsRec *HashEdgeVtsTable;
HashEdgeVtsTable NewHashEdgeVtsTable(void);
/// The stored edge when the pair is present, else et (stored).
char *HashEdgeVtsInsert(HashEdgeVtsTable tbl, int vt0, int vt1, char *et);
/// The stored edge, or null.
char *HashEdgeVtsRetrieve(HashEdgeVtsTable tbl, int vt0, int vt1);
void HashEdgeVtsFree(HashEdgeVtsTable tbl);

/// Face by the set of its 3 or 4 vertex ids; both calls sort the caller's vts ascending in
/// place. A set of 3 never matches one of 4.
struct HashFaceVtsRec;
typedef HashFaceVtsRec *HashFaceVtsTable;
HashFaceVtsTable NewHashFaceVtsTable(void);
/// The stored face when the set is present, else ft (stored); null, storing nothing, for nvt
/// outside 3..4.
char *HashFaceVtsInsert(HashFaceVtsTable tbl, int nvt, int *vts, char *ft);
/// The stored face, or null.
char *HashFaceVtsRetrieve(HashFaceVtsTable tbl, int nvt, int *vts);
void HashFaceVtsFree(HashFaceVtsTable tbl);

/// Parent-face id to a face-table index.
struct HashFaceParentRec;
typedef HashFaceParentRec *HashFaceParentTable;
HashFaceParentTable NewHashFaceParentTable(void);
/// The stored index when cnt is present, else index (stored).
int HashFaceParentInsert(HashFaceParentTable tbl, int cnt, int index);
/// The stored index, or -1.
int HashFaceParentRetrieve(HashFaceParentTable tbl, int cnt);
void HashFaceParentFree(HashFaceParentTable tbl);

/// A set of ids, walked with HashIDFirst and HashIDNext.
struct HashIDEntry {
  int id;
  HashIDEntry *next;
};
struct HashIDRec;
typedef HashIDRec *HashIDTable;
HashIDTable NewHashIDTable(void);
/// id; a present id is not entered twice.
int HashIDInsert(HashIDTable tbl, int id);
/// The first entry and its bucket: 1, or 0 for a null or empty table.
int HashIDFirst(HashIDTable tbl, HashIDEntry **entry, int *bucket);
/// Steps to the next entry (along the chain, then the following buckets): 1, or 0 at the end.
/// The table must not change between the calls of one walk.
int HashIDNext(HashIDTable tbl, HashIDEntry **entry, int *bucket);
void HashIDFree(HashIDTable tbl);

#endif
