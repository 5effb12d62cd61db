#ifndef KELVO_BDRY_OCT3D_H
#define KELVO_BDRY_OCT3D_H

// The sizing octree of the tetrahedral mesher: built on the closed boundary triangulation, it
// gives the local element size at a point (the side of the empty octant holding it). There is
// one tree at a time; its cells come from a block pool of the program allocator. Cells carry no
// coordinates: a cell's box follows from the root cube by halving along the path.

/// Octant k of a cell: bit 0 set = upper half in x, bit 1 = upper in y, bit 2 = upper in z.
struct Msh3DOctTreeRec {
  Msh3DOctTreeRec *child[8]; ///< null: an empty octant; child[0] links the pool's free records
  Msh3DOctTreeRec *parent;   ///< null at the root
  int flags;                 ///< bit k: octant k excluded from sizing (classification only)
  int marks;                 ///< 0 when created
};
typedef Msh3DOctTreeRec *Msh3DOctTree;

/// A cell of the tree's compact copy, which the size queries of a mesher run walk: the cells
/// in breadth-first order, each with its children next to one another in octant order, so that
/// a descent reads a few small records rather than a cell record a level.
struct Msh3DOctFlatCell {
  unsigned first;      ///< index of the first child present
  unsigned char child; ///< bit k: octant k has a child
  unsigned char flags; ///< Msh3DOctTreeRec::flags
};

/// Records per pool block; the first record of a block links the blocks.
constexpr int MSH3D_OCT_BLOCK = 100;
/// Deepest level a cell may have (root 0). Faces so small that they would refine further stop
/// there: cell sides below 2^-40 of the cube carry no meaningful element size.
constexpr int MSH3D_OCT_MAX_LEVEL = 40;

/// File-level state of the tree. gmin/gmax is the root cube (it also bounds node insertion);
/// bmin/bmax the bounding box of the input nodes.
struct Msh3DOctState {
  Msh3DOctTree root = nullptr;
  double gmin[3] = {};
  double gmax[3] = {};
  double bmin[3] = {};
  double bmax[3] = {};
  Msh3DOctTree oct_free = nullptr;
  Msh3DOctTree oct_block_ptr = nullptr;
  int nodes_alloced = 0;
  int refused_faces = 0; ///< faces the last build left out (bad index, not finite, no area)
  /// Compact copy of root made by the last Msh3DInternalNodes (null: none); dropped by any
  /// change through this file's functions and used only while root is still flat_root.
  Msh3DOctFlatCell *flat = nullptr;
  Msh3DOctTree flat_root = nullptr;
};

/// The tree's one state record (a static record of this file).
Msh3DOctState &msh3d_oct_state(void);

/// Releases the previous tree, then builds a new one from the faces with the run's ref_factor
/// and sets the four boxes; the last two arguments are not touched. Faces with an index out of
/// range, a coordinate that is not finite or no area are left out: 0 then (the tree is still
/// built from the rest). No node with finite coordinates: no tree, zero boxes, 0. Else 1.
int Msh3DInternalNodes(int num_node,
                       int num_face,
                       const double *const *nodes,
                       const int *const *faces,
                       int *num_gen_nodes,
                       double **generated_nodes);
/// The element size at face_center, with the centre of its empty octant and the level of the
/// cell holding it (root 1). No tree: 0.0 and both outputs untouched.
double Msh3DOptimalNodes(const double face_center[3], double tree_center[3], int *tree_level);

/// Inserts one face (its area and centroid) below tree, a cell of the given level (root 0)
/// with box [min, max]; tree may be null and is created when the face refines it. Returns the
/// cell (null when none was created).
Msh3DOctTree Msh3DBdryOct(Msh3DOctTree tree,
                          Msh3DOctTree parent,
                          int level,
                          const double min[3],
                          const double max[3],
                          double area,
                          const double centroid[3],
                          double factor);
/// Balancing pass over tree (of the given level) and everything below it.
void Msh3DTransOct(Msh3DOctTree tree, int level);
/// The deepest existing cell across tree's face in direction dir (0..5: +x +y +z −x −y −z),
/// with its level in *c_level and, when it is coarser than tree, the octant at that spot in
/// *octant (else −1); null at the cube's boundary. level is tree's level.
Msh3DOctTree Msh3DOctNeighbor(Msh3DOctTree tree, int level, int dir, int *c_level, int *octant);
/// Size descent from tree (box [min, max], the given level) to the empty octant holding pt.
double Msh3DOctSize(Msh3DOctTree tree,
                    const double min[3],
                    const double max[3],
                    int level,
                    const double pt[3],
                    double tree_center[3],
                    int *tree_level);

/// A cleared cell from the pool (never null).
Msh3DOctTree Msh3DOctAlloc(void);
/// Gives one cell back to the pool; null is ignored.
void Msh3DOctFree(Msh3DOctTree cell);
/// Releases every block and empties the pool; the tree is gone, so root becomes null.
void Msh3DOctFreeAll(void);

#endif
