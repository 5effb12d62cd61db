#ifndef MSH_DEFS_H
#define MSH_DEFS_H

// Records shared by the planar unstructured mesher (front end, triangulator, quadtree points)
// and the mesh adjacency store. A mesher point and a store point have one layout: the crack-tip
// templates copy one into the other.

#include "Utl/lst.h"
#include "Utl/tbl.h"

#include <cstddef>

struct vertex_desc;

enum mshBoolean : int { mshFalse = 0, mshTrue = 1 };
enum mdbBoolean : int { mdbFalse = 0, mdbTrue = 1 };

/// Element shape of a mesh: triangles only, or quadrilaterals only.
enum mshGenType : int { ALL_TRIS = 0, ALL_QUADS = 1 };

/// Point kinds of mesher and store points.
enum : int {
  MSH_PT_INTERIOR = 0,     ///< free interior point
  MSH_PT_FIXED_BDRY = 1,   ///< boundary point that never moves
  MSH_PT_MOVABLE_BDRY = 2, ///< boundary point that may move (crack-tip template ring)
  MSH_PT_TEMPLATE_CORE = 3 ///< fixed point of a crack-tip template's core
};

/// One mesher point in a plane or in face parameters.
struct mshPt {
  float u, v;
  vertex_desc *vt; ///< the topological vertex the point stands for, or null
  int m_type_msh;  ///< point kind
};
typedef mshPt *mshPtList;

/// One point of the caller's vertex table that the adjacency store reads and moves.
struct mdbPt {
  float u, v;
  vertex_desc *vt;
  int m_type_mdb;
};
static_assert(sizeof(mshPt) == sizeof(mdbPt) && offsetof(mshPt, vt) == offsetof(mdbPt, vt) &&
                  offsetof(mshPt, m_type_msh) == offsetof(mdbPt, m_type_mdb),
              "mesher and store points share one layout");

/// Entry of the mesher's vertex table (slot table keyed by vertex number).
struct mshVtTBEntry {
  mshPt vt;
};

/// A directed edge between two vertex keys; a boundary is a list of them.
struct mshEdge {
  tblKey nd0, nd1;
};
struct mshBdry {
  lstHandle edge_list;
};

/// Where the second triangle of a quadrilateral lies relative to the base edge's triangle.
enum mshSide : int { TAIL = 0, TIP = 1 };

struct mshPt3d {
  float x, y, z;
};
/// Model-space point of a plane point; 1 on success.
typedef int (*mshIntFunc)(mshPt *pt, mshPt3d *out);

struct mshQtreeParams {
  float ref_factor;   ///< boundary cell size over boundary edge length
  float bdry_factor;  ///< least distance of a point from the boundary, over its cell size
  int pts_at_corners; ///< 1: points at cell corners, else at cell centres
};

struct mshMergeParams {
  float quad_cutoff;    ///< largest shape measure of an acceptable quadrilateral
  float polygon_cutoff; ///< largest shape measure of an acceptable merged polygon
};

struct mshDisplayParams {
  mshBoolean major_steps;
  mshBoolean qtree_construction;
  mshBoolean bdry_contraction;
};

/// One output element: node indices (from 0) into the mesh's node array, in element order.
struct mshElemConn {
  int local_id;
  int num_nodes;
  int nodenum[8];
};

/// One point of a surface mesh of mesh-level entities: a vertex (type 0) or the mid-side node
/// of an edge (type 1), its node number and the entity's id.
struct mshMesh2dPt {
  int local_id;
  int vt_cnt;
  int type;
  float x, y, z;
};

/// A surface mesh of mesh-level faces; whoever builds it owns both arrays (utl_free).
struct mshMesh2d {
  int num_nodes;
  int num_elems;
  mshMesh2dPt *coo_nodes;
  mshElemConn *con_elems;
};

/// The mesher's output; its arrays belong to the mesher until msh_Free.
struct mshMesh {
  int num_nodes;
  int num_elems;
  mshPtList nodal_coord;
  mshElemConn *elemconn;
};

// ---- Mesh adjacency store ----

typedef tblKey mdbFace; ///< key of a face in the store; -1 for none
typedef tblKey mdbVt;   ///< key of a vertex in the caller's vertex table

struct mdbSlotIndex;
struct mdbState {
  tblHandle faceTB;         ///< mdbFTBEntry per face, keyed by face key
  int num_slots;            ///< vertex buckets
  lstHandle *adjFace;       ///< num_slots lists of mdbSlotData; vertex v in bucket v % num_slots
  mdbSlotIndex *slot_index; ///< the bucket entry of every vertex, by key (the store's own)
};
typedef mdbState *mdbMesh;

/// A face: its loop, a list of mdbFaceStruct in the order the vertices were given.
struct mdbFTBEntry {
  lstHandle face_info;
};

/// One loop entry: the edge from tail to the next entry's tail, and the face across it.
struct mdbFaceStruct {
  tblKey tail;
  tblKey rt_face; ///< -1 on the mesh boundary
};

/// A vertex used by at least one face.
struct mdbSlotData {
  tblKey vt;
  int private_number;  ///< dense number of the edge table, -1 until numbered
  lstHandle adj_faces; ///< mdbFace keys, in the order the faces were added
};

struct mdbEdge {
  mdbVt v0, v1;
};

/// A vertex key of one vertex table and the key of the same point in another.
struct mdbMapVt {
  mdbVt v_in, v_out;
};

#endif
