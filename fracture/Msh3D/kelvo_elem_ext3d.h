#ifndef KELVO_ELEM_EXT3D_H
#define KELVO_ELEM_EXT3D_H

// Element extraction from a residual cavity: the front is cut down one tetrahedron at a time,
// at a convex vertex (three front faces), else at a convex edge (two faces), else over one face
// with a new node. Works on the run's front, adjacency lists and node table; elements are int
// quadruples appended to the caller's array (utl_free).

#include "Msh3D/kelvo_advn_frt3d.h"

/// 1 when the front ends empty (every element positive); 0 when no extraction is possible, an
/// extraction would give a tetrahedron that is not positive, or faces remain after 1000 passes.
/// gdb is not read.
int Msh3DDecomPoly(int *nnodes, int *nelems, int **elems, int gdb);

/// The first extractable vertex below nnodes (three front faces, convex) with its neighbours
/// in *v1, *v2, *v3; −1 when none.
int ExtractVert(int nnodes, Msh3DBdryNodeList node_list, int *v1, int *v2, int *v3);
/// 1 with the first convex edge (v1 < v2) whose new edge and faces cut nothing, its faces in
/// *f1, *f2; else 0.
int
ExtractEdge(Msh3DBdryNodeList node_list, Msh3DBdryFace *f1, Msh3DBdryFace *f2, int *v1, int *v2);
/// 1 with the first face and a new node placed over it (node slot appended to the table) that
/// cuts nothing; else 0 and no node is left behind.
int ExtractFace(Msh3DBdryNodeList node_list, Msh3DBdryFace *f1, int *v1, int *num_nodes);

/// Front updates; each returns the face the element is built on (null: a fifth face at v).
Msh3DBdryFace Msh3DCrt1FDelV(Msh3DBdryNodeList node_list, int v, int v1, int v2, int v3);
Msh3DBdryFace
Msh3DCrt2FDelE(Msh3DBdryNodeList node_list, Msh3DBdryFace f1, Msh3DBdryFace f2, int v1, int v2);
Msh3DBdryFace
Msh3DCrt3FDelF(Msh3DBdryNodeList node_list, Msh3DBdryFace f1, int node_indx, int *ni_indx);

/// Convexity of the edge (vi, vj) between f1 and f2: 1 convex, 0 flat or reflex.
int EConvex(int vi, int vj, Msh3DBdryFace f1, Msh3DBdryFace f2, Msh3DBdryNodeList node_list);
/// Segment (a, b) against face sharing a node: 0 cuts, 1 clear, 2 off the plane, 3 no node shared.
int CheckCase1(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int a, int b);
/// Segment (a, b) against face in general: 0 crosses, 1 clear.
int CheckCase2(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int a, int b);
/// 0 when node_indx lies within a tenth of the ideal height of front face face (next to bface
/// only when face is not bface's neighbour), else 1.
int CheckCase3(Msh3DBdryFace face, Msh3DBdryFace bface, Msh3DBdryNodeList node_list, int node_indx);

#endif
