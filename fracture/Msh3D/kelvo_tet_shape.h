#ifndef KELVO_TET_SHAPE_H
#define KELVO_TET_SHAPE_H

// Quality of tetrahedra and their improvement by local reconnection. Tetrahedra are int
// quadruples of node indices into the run's node table; a first entry −1 marks a deleted one.
// The shape array holds one double per tetrahedron. Arrays belong to the caller (utl_free).

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_hash.h"

/// Faces of a tetrahedron by local node, normals into it.
constexpr int TetFaces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
/// Edges of a tetrahedron by local node.
constexpr int TetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

/// A candidate 2-3 face swap.
struct SwapFace {
  int flag;
  int face;
  int elem[2];
  int new_elem[3][4];
  double shape[3];
  double min_shape;
};

/// A candidate 3-2 edge swap.
struct SwapEdge {
  int flag;
  int edge;
  int ecnt;
  int elem[4];
  int new_cnt;
  int new_elem[4][4];
  double shape[4];
  double min_shape;
};

/// Signed volume and shape (1 regular, towards 0 flat, negative inverted) of (P0, P1, P2, P3):
/// 1; a degenerate tetrahedron (|det| < 1e-12 × |P1 − P0|): 0 with both outputs unchanged.
int Msh3DTetShapeMeasure(const double P0[3],
                         const double P1[3],
                         const double P2[3],
                         const double P3[3],
                         double *vol,
                         double *shp);
/// 1 when ((C1 − C0) × (C2 − C0)) · (C3 − C0) > 0, else 2.
int t4_elem_flavor(const double coords[4][3]);
/// Writes the shape of every live tetrahedron (0 for a degenerate one) into elem_shape; pflag 1
/// prints the ten-bin histogram and the minimum by the echo rule. Always 1.
int Msh3DTetShape(int num_elems, const int *elements, double *elem_shape, int pflag);
/// One pass of 2-3 swaps of faces not in bdry_faces; both arrays may move; the count grows by
/// one per swap. The shape array must be current; it stays so, the new tetrahedra getting the
/// shapes a pass would give them. Returns the number of swaps.
int Msh3DTetFaceSwap(Msh3DBdryNodeList node_list,
                     TavoHashFaceTable bdry_faces,
                     int *num_elements,
                     int **elements,
                     double **elem_shape);
/// One pass of 3-2 swaps of edges not in bdry_edges; the count is unchanged, the third
/// tetrahedron of a swap gets −1 in all four places. The shape array stays current as for the
/// face swaps. Returns the number of swaps.
int Msh3DTetEdgeSwap(Msh3DBdryNodeList node_list,
                     TavoHashEdgeTable bdry_edges,
                     int *num_elements,
                     int **elements,
                     double **elem_shape);

#endif
