#ifndef ZR_TRN_SHELL_H
#define ZR_TRN_SHELL_H

// The records and steps of the boundary-shell extraction of the modeler's mesh translators:
// elements as read from a connectivity file, the faces, edges and nodes derived from them, and
// the writers of the resulting model. The lists are caller-allocated; each step fills a list
// and its count. The fracture program has records of the same names with other layouts, hence
// the namespace.

#include "Trn/Trn_Hash.h"

#include <cstdio>

namespace zr_trn {

/// Most node numbers of one element.
inline constexpr int kConnNodes = 20;

/// One element as read: num_nodes selects its kind (4, 5, 6, 8 or 10 have faces).
struct Conn3d {
  int num_nodes;
  int nodes[kConnNodes];
};
/// One face of 3 or 4 nodes in its element's face order; nodes[0] = -1 marks it removed.
struct Conn2d {
  int num_nodes;
  int nodes[4];
};
/// One edge, smaller node first; nodes[0] = -1 marks it removed.
struct Conn1d {
  int nodes[2];
};
/// A node's coordinates, indexed by node number; used 1 once a node line gave them.
struct Coords {
  int used;
  double coord[3];
};
/// One triangle of a split quadrilateral: the quadrilateral's index in the unique-face list,
/// split 1 (diagonal q0-q2) or 2 (q1-q3), its nodes ascending; nodes[0] = -1 once matched.
struct TriFace {
  int indx;
  int type;
  int nodes[3];
};

/// Most faces one element adds (so num_elems * kMaxElemFaces bounds the full face list).
inline constexpr int kMaxElemFaces = 6;

/// Appends every face of every element (by the face tables of its kind) to full_faces and
/// inserts it into face_list under its index.
void BuildFullFaces(
    int num_elems, const Conn3d *conn, int *num_faces, Conn2d *full_faces, TrnHashTable face_list);
/// The faces used by one element only, with the quadrilaterals that triangles of other
/// elements cover (wholly or in half) resolved; unique_faces holds num_faces entries.
/// Faces of full_faces are marked on the way.
void BuildUniqueFaces(int num_faces,
                      Conn2d *full_faces,
                      TrnHashTable face_list,
                      int *num_unique,
                      Conn2d *unique_faces);
/// The edges of the faces (4 per face at most), smaller node first.
void BuildFullEdges(int num_unique,
                    const Conn2d *unique_faces,
                    int *num_edges,
                    Conn1d *full_edges,
                    TrnHashTable edge_list);
/// The edges once each (a visit removes one other copy); full_edges are marked on the way.
void BuildUniqueEdges(int num_edges,
                      Conn1d *full_edges,
                      TrnHashTable edge_list,
                      int *num_unique,
                      Conn1d *unique_edges);
/// The end nodes of the edges (2 per edge); a negative one is reported and skipped.
void BuildFullNodes(int num_unique,
                    const Conn1d *unique_edges,
                    int *num_nodes,
                    int *full_nodes,
                    TrnHashTable node_list);
/// The nodes once each in first-use order (node 0 included); full_nodes are marked on the way.
void BuildUniqueNodes(
    int num_nodes, int *full_nodes, TrnHashTable node_list, int *num_unique, int *unique_nodes);

/// The points, lines and patches of the shell as an XDR model on fd: 1, or 0 when the stream
/// refused it or a face has neither 3 nor 4 nodes ("Invalid patch %d" by the echo rule).
/// coords is indexed by node number and must hold every node of the lists.
int WriteZarXdrFile(FILE *fd,
                    int dim,
                    int num_faces,
                    const Conn2d *unique_faces,
                    int num_edges,
                    const Conn1d *unique_edges,
                    int num_nodes,
                    const int *unique_nodes,
                    const Coords *coords);
/// The same items as a model script on fd: 1, or 0 when the stream refused it.
int WriteZarFile(FILE *fd,
                 int dim,
                 int num_faces,
                 const Conn2d *unique_faces,
                 int num_edges,
                 const Conn1d *unique_edges,
                 int num_nodes,
                 const int *unique_nodes,
                 const Coords *coords);

} // namespace zr_trn

#endif
