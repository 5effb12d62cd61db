#ifndef KELVO_ADVN_FRT3D_H
#define KELVO_ADVN_FRT3D_H

// Working state of the tetrahedral mesher, shared by its source files and never included from
// another module: the node table, the run variables, the front (a doubly linked list of faces),
// the cavity list, the test list, the node adjacency lists and the block pools all records come
// from. One run at a time uses the single set of lists; nothing here is re-entrant.

struct Msh3DBdryFaceRec;
typedef Msh3DBdryFaceRec *Msh3DBdryFace;

/// A front face at a node (list `faces` of the node, newest first).
struct Msh3DAdjFaceRec {
  Msh3DAdjFaceRec *next;
  Msh3DBdryFace face;
};
typedef Msh3DAdjFaceRec *Msh3DAdjFace;
typedef Msh3DAdjFaceRec *Msh3DAdjFaceList;

/// Copy of an input boundary face at a node, with its unnormalised normal.
struct Msh3DAdjIniFaceRec {
  Msh3DAdjIniFaceRec *next;
  int verts[3];
  double r_x_s[3];
};
typedef Msh3DAdjIniFaceRec *Msh3DAdjIniFace;
typedef Msh3DAdjIniFaceRec *Msh3DAdjIniFaceList;

/// A tetrahedron at a node; also the row type of the table of deleted elements.
struct Msh3DAdjElemRec {
  Msh3DAdjElemRec *next;
  int elem;
  int verts[4];
};
typedef Msh3DAdjElemRec *Msh3DAdjElem;
typedef Msh3DAdjElemRec *Msh3DAdjElemList;

/// One node of the node table. The fields the candidate search and the validity tests read of
/// every node they meet come first, together, so that they mostly share one cache line.
struct Msh3DBdryNodeRec {
  double coord[3]; ///< coordinates
  Msh3DAdjFaceList faces;
  int active_flag; ///< 0 not a candidate, 1 input or created node, 2 interior node given
  int real_id;     ///< caller's id (input node) or int_offset + index (created node)
  int mates[4];    ///< count, then up to three coincident partners
  Msh3DAdjElemList elems;
  Msh3DAdjIniFaceList ifaces;
};
typedef Msh3DBdryNodeRec *Msh3DBdryNodeList;

/// A triangular face of the front, of the cavity or of the test list. The fields the validity
/// tests read of every front face they meet (vertices to the clearance) lie together after the
/// links. The geometry is that of the nodes when the face was pushed, with the run's
/// kelvo_version of then.
struct Msh3DBdryFaceRec {
  // What the validity test reads of every front face it meets comes first, in 128 bytes: the
  // vertices and the box, then the plane and the clearance with the centre they are measured
  // from.
  int verts[3]; ///< node indices; r_x_s points into the volume still to mesh
  int use;      ///< failed attempts: 0, 1 or 2
  double min[3];
  double max[3];
  double unit_n[3]; ///< r_x_s through msh3d::GeoNorm: the plane the crossing tests use
  double unit_na;   ///< unit_n · first node
  double clearance; ///< the clearance a node keeps from the face; 0 when not worked out
  double center[3];
  Msh3DBdryFaceRec *next; ///< successor; the free-list link while the record is free
  Msh3DBdryFaceRec *prev; ///< predecessor, null at the head
  double area;            ///< |r_x_s| / 2
  double r_x_s[3];        ///< r × s, not normalised
  double rs_dot_v1;       ///< r_x_s · first node (the plane constant)
  double key;             ///< ordering key of the sorted insertion
  int adtreeindx;         ///< id in the range tree and in adtreehash
  int layer;              ///< 0 input boundary (or re-pushed cavity boundary), 1 made here
  double r[3];            ///< second node − first node
  double s[3];            ///< third node − first node
  double t[3];            ///< third node − second node
  int rgn[2];             ///< region numbers on the two sides (always −1, −1 here)
};

/// An entry of the cavity list, pointing at a face that is on the front at the same time.
struct Msh3DPolyFaceRec {
  Msh3DPolyFaceRec *next;
  Msh3DPolyFaceRec *prev;
  Msh3DBdryFace face;
};
typedef Msh3DPolyFaceRec *Msh3DPolyFace;

/// Every file-level variable of a mesher run. Run variables are reset at the start of a run;
/// the list and pool variables by the release-all operations; Msh3D_errno and Msh3D_err_msg
/// keep the last failure across runs.
struct Msh3DRunState {
  int int_octree = 0;
  double ref_factor = 0.0;
  double tol_factor = 0.0;
  double tol_inters = 0.0;
  int kelvo_version = 0;
  int push_version = 0;
  int int_offset = 0;
  Msh3DBdryNodeRec *node_list = nullptr;
  int node_alloc = 0;
  int node_quantum = 1000;
  int nbdrynode = 0;
  int nintnode = 0;
  Msh3DBdryFace *adtreehash = nullptr;
  int adtreesize = 0;
  int adtreeindx = 0;
  int startid = 0;
  int num_elem_alloced = 0;
  int Msh3D_errno = 0;
  char Msh3D_err_msg[80] = {};
  int gbl_quit = 0;

  // The front.
  Msh3DBdryFace bdry_stack = nullptr;
  Msh3DBdryFace bdry_tail = nullptr;
  Msh3DBdryFace bdry_cursor = nullptr;
  Msh3DBdryFace bdry_use1 = nullptr;
  Msh3DBdryFace bdry_use2 = nullptr;
  Msh3DBdryFace bdry_last = nullptr;
  Msh3DBdryFace bdry_try = nullptr;

  // The cavity list and the test list.
  Msh3DPolyFace poly_stack = nullptr;
  Msh3DPolyFace poly_tail = nullptr;
  Msh3DPolyFace poly_cursor = nullptr;
  Msh3DBdryFace test_tail = nullptr;
  Msh3DBdryFace test_cursor = nullptr;

  // Pools: free lists and the newest block of each.
  Msh3DBdryFace bdry_free = nullptr;
  Msh3DBdryFace test_free = nullptr;
  Msh3DPolyFace poly_free = nullptr;
  Msh3DAdjFace adj_free = nullptr;
  Msh3DAdjIniFace adj_ini_free = nullptr;
  Msh3DAdjElem adj_elem_free = nullptr;
  Msh3DBdryFace bdry_block_ptr = nullptr;
  Msh3DBdryFace test_block_ptr = nullptr;
  Msh3DPolyFace poly_block_ptr = nullptr;
  Msh3DAdjFace adj_block_ptr = nullptr;
  Msh3DAdjIniFace adj_ini_block_ptr = nullptr;
  Msh3DAdjElem adj_elem_block_ptr = nullptr;
};

/// The mesher's one run state (a static record of this module).
Msh3DRunState &msh3d_run_state(void);

/// The room a growing table (node table, element array, range-tree slots) takes next: one
/// quantum more, or half its room in whole quanta when that is more, so that the copies of a
/// growing table add up to a bounded multiple of its final size.
int msh3d_grown_room(int room, int quantum);

/// Records per pool block; the first record of a block links the blocks, so one fewer is usable.
constexpr int MSH3D_POOL_BLOCK = 5000;

// ---- Faces and cavity entries ----

/// A new front face (A, B, C) with its geometry from node_list and key = area, inserted by the
/// sorted insertion while push_version is 0 and by the level insertion otherwise.
Msh3DBdryFace
Msh3DPushBdryFace(Msh3DBdryNodeRec *node_list, int A, int B, int C, int use, int layer);
/// Sets unit_n, unit_na and clearance of a face whose r_x_s and area are set; first is the
/// position of its first vertex.
void Msh3DFaceUnitNormal(Msh3DBdryFace face, const double first[3]);
/// A new cavity entry for face, appended to the cavity list.
Msh3DPolyFace Msh3DPushPolyFace(Msh3DBdryFace face);

// ---- Pools: take a cleared record, give one back, release all blocks ----
// A release-all of a pool that never took a block changes nothing, its resets included.

Msh3DBdryFace Msh3DFaceAlloc(void);
void Msh3DBdryFree(Msh3DBdryFace face);
/// Also clears bdry_stack, bdry_tail, bdry_try, bdry_cursor, bdry_last, bdry_use1, bdry_use2.
void Msh3DFaceFreeAll(void);
Msh3DBdryFace Msh3DTestAlloc(void);
void Msh3DTestFree(Msh3DBdryFace face);
/// Also clears test_tail and test_cursor.
void Msh3DTestFreeAll(void);
Msh3DPolyFace Msh3DPolyFaceAlloc(void);
void Msh3DPolyFree(Msh3DPolyFace poly);
/// Also clears poly_stack, poly_tail, poly_cursor, bdry_last, bdry_use1, bdry_use2.
void Msh3DPolyFaceFreeAll(void);
Msh3DAdjFace Msh3DAdjFaceAlloc(void);
void Msh3DAdjFree(Msh3DAdjFace adj);
void Msh3DAdjFreeAll(void);
Msh3DAdjIniFace Msh3DAdjIniFaceAlloc(void);
void Msh3DAdjIniFree(Msh3DAdjIniFace adj);
void Msh3DAdjIniFreeAll(void);
/// Null when a new block cannot be had.
Msh3DAdjElem Msh3DAdjElemAlloc(void);
void Msh3DAdjElemFree(Msh3DAdjElem adj);
void Msh3DAdjElemFreeAll(void);

/// Free node_list (when set) and clear it and its capacity.
void Msh3DNodeFreeAll(void);
void Msh3DAdjNodeFreeAll(void);
/// Free adtreehash (when set) and clear it; empty the range tree.
void Msh3DRangeFreeAll(void);
/// Empty the point tree.
void Msh3DPointFreeAll(void);

// ---- The front ----

void Msh3DBdryPush(Msh3DBdryFace face);
void Msh3DBdryPushFront(Msh3DBdryFace face);
/// Level insertion: before the first face of the next use level, else at the tail.
void Msh3DBdryPushCorre(Msh3DBdryFace face);
/// Sorted insertion by area (ties within 1e-12) inside the window the marks allow.
void Msh3DBdryPushSmall(Msh3DBdryFace face);
/// On: an index of the front in list order serves the sorted insertions whose window is the
/// whole front, giving the same places as the walk from the head in far fewer steps; any other
/// change of the front drops it. Off: drops it. For building a large front by sorted insertion.
void Msh3DBdryOrderIndex(int on);
/// Re-sorts the faces from bdry_try to the tail; their number goes to *face_number (0 when
/// bdry_try is null or the head).
void Msh3DBdryPushBack(int *face_number);
/// Unlinks the head (null when the front is empty) and moves bdry_use1/bdry_use2 past it.
Msh3DBdryFace Msh3DBdryPop(void);
/// Unlinks face from any place; bdry_use1 and bdry_use2 are left as they are.
Msh3DBdryFace Msh3DBdryPopCorre(Msh3DBdryFace face);
/// Moves the use marks past face, unlinks it and gives it back to the face pool.
void Msh3DBdryDelete(Msh3DBdryFace face);
void Msh3DBdryReset(void);
/// The cursor face (null at the end); the cursor moves on first, so it may be deleted.
Msh3DBdryFace Msh3DBdryNext(void);

// ---- The cavity list ----

void Msh3DPolyPush(Msh3DPolyFace poly);
/// The head entry, left in the list; null when the list is empty.
Msh3DPolyFace Msh3DPolyPop(void);
/// Unlinks and gives back the entry of face, found by a cursor walk; none found: no change
/// but the cursor.
void Msh3DPolyDelete(Msh3DBdryFace face);
void Msh3DPolyReset(void);
Msh3DPolyFace Msh3DPolyNext(void);

// ---- The test list ----

/// A new test record appended behind test_tail (and test_cursor when that is null).
Msh3DBdryFace Msh3DTestPush(void);

#endif
