#ifndef KELVO_POINT_TREE_H
#define KELVO_POINT_TREE_H

// The mesher's point tree: a k-d tree of points, each with an integer client datum (a node's
// index in the node table). Built balanced from a whole set, then kept up to date by single
// insertions and by removals that only mark an entry inactive. There is one point tree at a
// time; it uses the C library's allocator, and its query results belong to it.

typedef double PointCoord[3];

/// One node; the root is exposed for checks and debugging only.
struct PointNode {
  PointNode *llink; ///< left subtree, or null
  PointNode *rlink; ///< right subtree, or null
  int c_data;       ///< client datum
  int active;       ///< 1 the entry counts; 0 removed (the node stays as a splitter)
  PointCoord pt;
  double gmin[3]; ///< box containing the active points of the subtree (conservative)
  double gmax[3];
};

/// Builds the tree over num points (the arrays are copied, not changed), releasing a previous
/// tree first. Points with a coordinate that is not finite are left out; num ≤ 0 gives no tree.
/// The balanced layout is laid out only when the root is asked for, or an ordered query comes
/// once the data are no longer a plain set; its queries' order is always that of an immediate
/// build followed by the same edits.
void InitPointTree(int num, const PointCoord *pts, const int *client_data);
/// InitPointTree given point by point, for a caller whose points lie in records of its own:
/// BeginPointTree (room: the points to come, a hint), AppendToPointTree for each point in the
/// list's order, then EndPointTree, which builds the tree InitPointTree gives over the same list.
void BeginPointTree(int room);
void AppendToPointTree(const double pt[3], int client_data);
void EndPointTree(void);
/// Releases every node; a second call releases nothing.
void CleanPointTree(void);
/// Inserts one entry; nothing changes when the node reached or one of its children already
/// holds client_data (active or not), or when pt is not finite.
void AddToPointTree(const double pt[3], int client_data);
/// Marks the entry with client_data inactive; pt must be the point it was given with. An
/// unknown client datum changes nothing.
void RemoveFromPointTree(const double pt[3], int client_data);
/// The client data of the active entries with imin ≤ pt ≤ imax on every axis, in tree order
/// (node, left, right), and their number in *size. The array belongs to the tree and lives
/// until QueryCleanPointTree, which must come before the next query.
int *QueryPointTree(const double imin[3], const double imax[3], int *size);
/// The same entries as QueryPointTree in an order of no meaning, without laying out the tree;
/// the array lives until QueryCleanPointTree as well.
int *QueryPointTreeSet(const double imin[3], const double imax[3], int *size);
/// As QueryPointTreeSet, and may add active entries whose point lies within a float's rounding
/// of the box: for a caller that tests the point of every entry it is given itself.
int *QueryPointTreeSetNear(const double imin[3], const double imax[3], int *size);
/// Ends the use of the last query's array; the tree keeps it for the next query.
void QueryCleanPointTree(void);
/// Debug print on standard output, one line per node, indented four blanks per depth.
void PrintPointTree(void);
const PointNode *PointTreeRoot(void);

#endif
