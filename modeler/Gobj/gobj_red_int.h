#ifndef GOBJ_RED_INT_H
#define GOBJ_RED_INT_H

// Shared by the files of the radial-edge database only: the found-object list, the walks over
// the kernel's entities, positions and directions of kernel entities, the loops of bounding
// chains and the selectors each file provides to the class table.

#include "Gobj/RadialEdge.h"

#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <vector>

// ---- The found-object list ----

/// Appends the object unless it is listed already (0 is ignored).
void red_found_add(OdcObject obj);
/// Empties (and frees) the list.
void red_found_clear(void);
/// The list itself and its count.
OdcObject *red_found_list(int *count);

// ---- The kernel's entities ----

/// Every face, edge or vertex of the current model in ring order (none without a model).
std::vector<Face *> red_all_faces(void);
std::vector<Edge *> red_all_edges(void);
std::vector<Vertex *> red_all_vertices(void);
/// The position of a vertex.
GeoPoint red_vt_xyz(Vertex *v);
/// The two end vertices of an edge.
void red_edge_ends(Edge *e, Vertex **v0, Vertex **v1);
/// The other end of e from v (null when v is no end of e).
Vertex *red_other_end(Edge *e, Vertex *v);
/// The edges and the distinct faces at a vertex.
std::vector<Edge *> red_vt_edges(Vertex *v);
std::vector<Face *> red_vt_faces(Vertex *v);
/// The distinct faces around an edge.
std::vector<Face *> red_edge_faces(Edge *e);
/// The length of an edge by its geometry.
float red_edge_length(Edge *e);
/// The unit direction of e at v: from the point of e close to v towards v.
GeoPoint red_edge_dir(Edge *e, Vertex *v);
/// 1 when two directions are parallel or anti-parallel within the angle (radians).
int red_straight(const GeoPoint &d1, const GeoPoint &d2, float angle);
/// The modeler object stored on a face, edge or vertex (0 when none).
OdcObject red_face_obj(Face *f);
void red_set_face_obj(Face *f, OdcObject obj);

// ---- Loops of bounding chains ----

enum EdgeDir { FORWARD = 0, REVERSE = 1 };

/// One loop of chains.
struct BoundLoop {
  int num_edges;
  KeyEdge **loop_edges; ///< program allocator
  EdgeDir *direction;   ///< program allocator
  float loop_length;
};

/// One chain during the search with the chains it was entered from.
struct LoopEdge {
  KeyEdge *edge;
  int alloc_skip;
  int num_skip;
  KeyEdge **skip;
};

/// One entry of the search stack.
struct LoopStack {
  KeyEdge *cur_edge;
  EdgeDir direction;
  Vertex *cur_vt;
};

/// Most steps of one search from a start chain.
inline constexpr int kRedLoopSteps = 5000;

/// The closed loops of three or four chains around faces: *n_loops in, the capacity of *loops
/// (at least 1); out, the accepted loops (the array may be replaced by a larger one). 1.
int RED_CreateLoops(int n_chains, KeyEdge *chains, int *n_loops, BoundLoop **loops);
/// Frees the arrays of the loops and the loop array.
void RED_FreeLoops(int n_loops, BoundLoop *loops);
/// The sum of the chain's edge lengths.
float RED_KeyEdgeLength(const KeyEdge *chain);
/// Steps the last loop search took (for the tests of the step limit).
int RED_LastSearchSteps(void);

// ---- Selectors of the class, by file ----

OdcReturnVal red_hilight_key_features(ODC_METHOD_PARAMS);
OdcReturnVal red_extract_features(ODC_METHOD_PARAMS);
OdcReturnVal red_merge_zar_edges(ODC_METHOD_PARAMS);
OdcReturnVal red_traverse_patches(ODC_METHOD_PARAMS);
OdcReturnVal red_remove_patches(ODC_METHOD_PARAMS);

/// Frees the chain arrays of the receiver's stored chains and empties its lists.
void red_clear_features(RadialEdgePart &r);

#endif
