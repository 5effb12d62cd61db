#ifndef KELVO_RANGE_TREE_H
#define KELVO_RANGE_TREE_H

// The mesher's range tree: a k-d tree of axis-aligned boxes keyed by their midpoints, each with
// an integer client datum (a front face's range id). It works like the point tree; there is one
// range tree at a time, it uses the C library's allocator and its query results belong to it.
// Its queries are answered by a tree of buckets over the same entries; the k-d tree of single
// entries is laid out when its root is asked for (see the source).

typedef double RangeCoord[3];

/// One node of the k-d tree; the root is exposed for checks and debugging only.
struct RangeNode {
  RangeNode *llink;
  RangeNode *rlink;
  int c_data;
  int active;
  RangeCoord min; ///< the entry's box
  RangeCoord max;
  RangeCoord mid; ///< the box midpoint, the key of the splits
  double gmin[3]; ///< box containing the boxes of the subtree's active entries
  double gmax[3];
};

/// Builds the tree over num boxes (arrays copied, not changed), releasing a previous tree
/// first. Boxes with a coordinate that is not finite are left out; num ≤ 0 gives no tree.
void InitRangeTree(int num, const RangeCoord *min, const RangeCoord *max, const int *client_data);
/// Releases every node and the retired boxes; a second call releases nothing.
void CleanRangeTree(void);
/// Inserts one entry (also when client_data is already present); a box that is not finite is
/// ignored.
void AddToRangeTree(const double min[3], const double max[3], int client_data);
/// Marks the entry with client_data inactive, searching by midpoint first and by box
/// containment when that fails; min and max must be its box. Unknown data changes nothing.
void RemoveFromRangeTree(const double min[3], const double max[3], int client_data);
/// As RemoveFromRangeTree, for an entry that has gone dead but whose box is still to be counted
/// by CountRetiredInRangeTree until the tree is next built: queries no longer return it nor
/// descend for it. Entries that are unknown or already inactive are not counted.
void RetireFromRangeTree(const double min[3], const double max[3], int client_data);
/// The number of entries retired since the tree was built (or since the retired boxes were
/// last forgotten) whose box meets the closed query box.
int CountRetiredInRangeTree(const double imin[3], const double imax[3]);
/// Forgets the retired boxes, as a build from the active entries would: the tree then answers
/// every query and count exactly as that build would, without the cost of building it.
void ForgetRetiredInRangeTree(void);
/// The client data of the active entries whose box meets the closed query box, in no particular
/// order, and their number in *size; the array lives until QueryCleanRangeTree. When the
/// inactive entries far outnumber the active ones the query first rebuilds the trees from the
/// active entries (retired boxes are kept): the result set stays, the layout and order change.
int *QueryRangeTree(const double imin[3], const double imax[3], int *size);
/// As QueryRangeTree, and may add active entries whose box lies within a float's rounding of
/// the query box: for a caller that tests the box of every entry it is given itself.
int *QueryRangeTreeNear(const double imin[3], const double imax[3], int *size);
/// Ends the use of the last query's array; the tree keeps it for the next query.
void QueryCleanRangeTree(void);
/// The root of the k-d tree, laid out now from its build and the edits since if need be; from
/// then on it follows every edit until the next build.
const RangeNode *RangeTreeRoot(void);

#endif
