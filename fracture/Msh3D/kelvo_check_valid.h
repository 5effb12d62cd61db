#ifndef KELVO_CHECK_VALID_H
#define KELVO_CHECK_VALID_H

// Ideal points of a front face and the tests that decide whether a node may close it. They
// read the node table, the front, the range tree and the octree box and change nothing; the
// tests return 1 for valid and 0 for invalid.

#include "Msh3D/kelvo_advn_frt3d.h"

/// Writes centre + (octree size at the centre / debug) × unit normal into node; no octree or a
/// face without a normal: the centre itself.
void Msh3DTreeNode(Msh3DBdryFace face, int debug, double node[3]);
/// Writes centre + (0.901 × side of the equilateral triangle of face's area / debug) × unit
/// normal into node; a face without a normal gives the centre.
void Msh3DFindNode(Msh3DBdryFace face, int debug, double node[3]);

/// Geometric validity of the tetrahedron (face, node_indx): no new face crosses a front face
/// near it, clearance (debug not −1), no front node inside, no front face between
/// face and the node about an edge of face, the version-0 rule against
/// node_bdry, no degenerate new face. print, elem and nelem are not read.
int Msh3DCheckValid(Msh3DBdryFace face,
                    Msh3DBdryNodeList node_list,
                    int node_indx,
                    int node_bdry,
                    int debug,
                    int print,
                    int *elem,
                    int nelem);
/// Size transition at use 0: the largest new face may be at most 5 times the largest front face
/// at the node (a node without front faces fails). print: a rejection is reported on standard
/// output. Faces of use 1 or 2 always pass.
int Msh3DCheckTrans(Msh3DBdryFace face,
                    Msh3DBdryNodeList node_list,
                    int node_indx,
                    int node_bdry,
                    int debug,
                    int print,
                    int *elem,
                    int nelem);
/// 1 when the node lies in the closed octree cube gmin..gmax.
int Msh3DCheckInbox(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
/// Of two coincident candidates, the first whose input faces all see face's centre strictly on
/// their inner side (a node without input faces qualifies); neither: −1.
int Msh3DDetNode(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int next_indx);

/// The clearance Msh3DTmp3 asks of a node from a face of the given area.
double Msh3DClearance(double area);
/// Clearance of node_indx from the front face face (bface is not read); debug −1: always 1.
/// A face whose record holds a clearance is measured with it and its unit_n.
int Msh3DTmp3(
    Msh3DBdryFace face, Msh3DBdryFace bface, Msh3DBdryNodeList node_list, int node_indx, int debug);
/// No third vertex of a front face sharing an edge of face lies inside the tetrahedron
/// (face, node_indx); every face on the edge counts, as the front may touch itself there.
int Msh3DTmp4(Msh3DBdryFace face, int node_indx);
/// 1 unless node_indx lies, about an edge of face, beyond the next front face on that edge (the
/// side decided by exact signs), or when a new side face is on the front already with the same
/// orientation; a node not strictly in front of face is left to the other tests.
int Msh3DCheckWedge(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);
/// Version-0 rule: at use 0 a tetrahedron of nodes all below node_bdry is refused.
int Msh3DTmp9(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int node_bdry);
/// Every new face has an area of at least 1e-9 (absolute).
int Msh3DTmp10(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx);

#endif
