#ifndef KELVO_HASH_H
#define KELVO_HASH_H

// Face and edge hash tables of the tetrahedral mesher: which client items (input faces,
// tetrahedra) carry a triangle or an edge given by node ids. 16384 chains, chosen by a
// multiplicative hash of the sorted ids (TavoHashChain), so that the faces and edges of a mesh,
// whose ids lie close together, spread over all chains; a face matches in any vertex order, an
// edge in either order; duplicates are kept, newest first in their chain. Ids whose sum is
// negative are refused by every operation. Storage comes from utl_calloc; whoever creates a
// table frees it with its free operation.

constexpr int TAVO_HASH_CHAINS = 1 << 14;

/// The chain of a face (n = 3) or an edge (n = 2) with the given ids in any order, or -1 when
/// their sum is negative.
int TavoHashChain(const int *ids, int n);

struct TavoHashFaceRec {
  int key;          ///< the client item
  int key_array[3]; ///< the node ids, sorted ascending
  TavoHashFaceRec *next;
};
typedef TavoHashFaceRec *TavoHashFace;

struct TavoHashFaceTableRec {
  int cur_num; ///< insertions made (deletions do not lower it)
  TavoHashFace table[TAVO_HASH_CHAINS];
};
typedef TavoHashFaceTableRec *TavoHashFaceTable;

struct TavoHashEdgeRec {
  int key;
  int key_array[2]; ///< the node ids in the order given
  TavoHashEdgeRec *next;
};
typedef TavoHashEdgeRec *TavoHashEdge;

struct TavoHashEdgeTableRec {
  int cur_num;
  TavoHashEdge table[TAVO_HASH_CHAINS];
};
typedef TavoHashEdgeTableRec *TavoHashEdgeTable;

// ---- Faces ----

TavoHashFaceTable TavoNewHashFaceTable(void);
/// Stores key with the sorted ids at the head of its chain; returns the raised cur_num, or 0
/// (nothing stored) when the ids sum to a negative number.
int TavoHashFaceInsert(TavoHashFaceTable table, int key, const int array[3]);
/// The key of the first entry with these three ids (any order), or −1.
int TavoHashFaceSame(TavoHashFaceTable table, const int array[3]);
/// Number of entries with these ids, 3 meaning three or more; with one or two their keys go to
/// key in chain order, with three or more key is left unwritten.
int TavoHashFaceRetrieve(TavoHashFaceTable table, int key[2], const int array[3]);
/// Number of entries n; *retrieved receives n rows (key, three sorted ids) in chain order of
/// chains 0 to 499, from utl_calloc for the caller to utl_free, or null when n is 0.
int TavoHashFaceRetrieveAll(TavoHashFaceTable table, int *num_retrieved, int **retrieved);
/// Unlinks and frees the first entry with this key and these ids: 1; none: 0.
int TavoHashFaceDelete(TavoHashFaceTable table, int key, const int array[3]);
/// Frees every entry and the table; a null table does nothing.
void TavoHashFaceFree(TavoHashFaceTable table);

// ---- Edges ----

TavoHashEdgeTable TavoNewHashEdgeTable(void);
int TavoHashEdgeInsert(TavoHashEdgeTable table, int key, const int array[2]);
int TavoHashEdgeSame(TavoHashEdgeTable table, const int array[2]);
/// As the face retrieve with room for three keys: 4 means four or more, key left unwritten.
int TavoHashThreeEdgeRetrieve(TavoHashEdgeTable table, int key[3], const int array[2]);
/// Up to ten keys in chain order; at an eleventh match the walk stops with the first ten
/// written and 11 ("more than ten") returned.
int TavoHashEdgeRetrieve(TavoHashEdgeTable table, int key[10], const int array[2]);
/// Rows of three ints: key, then the two ids as stored.
int TavoHashEdgeRetrieveAll(TavoHashEdgeTable table, int *num_retrieved, int **retrieved);
int TavoHashEdgeDelete(TavoHashEdgeTable table, int key, const int array[2]);
void TavoHashEdgeFree(TavoHashEdgeTable table);

#endif
