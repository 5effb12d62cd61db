#ifndef KDTREE_H
#define KDTREE_H

/// Bounding-box kd-tree: indexes axis-aligned boxes, each with an integer id, so that the boxes
/// holding a point (within a tolerance) are found without testing every box. Boxes are copied
/// into the tree; memory comes from utl_malloc. Whoever builds a tree frees it with
/// kdtree_free. Process-wide state: the leaf capacity of the tree being built, the bounding
/// box of the last tree built and the running node number.

#include "Geo/geo_defs.h"

/// One box.
struct KDTreeData {
  int id;
  GeoPoint min; ///< lowest corner
  GeoPoint max; ///< highest corner
};

/// One node: a leaf holds its boxes, an inner node two children and no boxes.
struct KDTreeEntry {
  int num_pnts;
  KDTreeData *pnts;
  KDTreeEntry *lchild;
  KDTreeEntry *rchild;
  int cutType;          ///< 0 cut along x, 1 along y, 2 along z
  GeoPoint leaf_bnd[2]; ///< lowest and highest corners of every box below the node
  int leaf_id;          ///< running number of the node over all trees of the process, from 0
};

/// Builds a tree over npts boxes with at most npl boxes a leaf where a cut separates them and
/// stores its root (null for npts below 1). pts is reordered.
void kdtree_create(int npts, KDTreeData *pts, int npl, KDTreeEntry **root);
/// Copies of the boxes holding pt within tol, into a new array (*rpts, released with
/// utl_free); count 0 and a null array when none. A null root finds nothing.
void kdtree_point_query(KDTreeEntry *root, GeoPoint pt, float *tol, int *nrpts, KDTreeData **rpts);
/// Copies of all boxes, each node's own before its left and then its right subtree, into a new
/// array (also when empty; released with utl_free).
void kdtree_return_all(KDTreeEntry *root, int *nrpts, KDTreeData **rpts);
/// Removes every box with pt's id from the node where pt's box belongs; boxes of the nodes are
/// not updated.
void kdtree_del_entry(KDTreeEntry *root, KDTreeData pt);
/// Frees all nodes and their boxes; null is ignored.
void kdtree_free(KDTreeEntry *root);
/// Does nothing.
void kdtree_print_tree(KDTreeEntry *root);

/// -1 when a lies wholly before b along x (y, z): b's lowest value above a's highest; else 1.
int LeftToRightCmp(const KDTreeData *a, const KDTreeData *b);
int BottomToTopCmp(const KDTreeData *a, const KDTreeData *b);
int BackToFrontCmp(const KDTreeData *a, const KDTreeData *b);

/// The bounding box of the last tree built (lowest, highest corner).
void kdtree_last_bounds(GeoPoint bounds[2]);

#endif
