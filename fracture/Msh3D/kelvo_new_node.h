#ifndef KELVO_NEW_NODE_H
#define KELVO_NEW_NODE_H

// Creation of a node for a front face that no existing node closes. Each routine computes a
// position and writes it into one slot at the end of the node table: *a 1 opens a new slot
// (count and nintnode rise by one, *a becomes 2), any other value rewrites the last record, so
// repeated attempts for one face reuse one slot. The caller takes a refused node back.
// face_pop and dsp are not read; debug divides the offset of the ideal points.

#include "Msh3D/kelvo_advn_frt3d.h"

/// At the octree ideal point; 1 when the node lies in front of face, else 0.
int Msh3DInsertNewNodesBar(Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace face_pop);
/// At the mean of the face-only ideal points of face and of its neighbours across its edges;
/// 1 when in front of face.
int Msh3DInsertNewNodesAdj(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace face_pop, int dsp);
/// At the mean over the faces of the cavity list: of their ideal points (debug non-zero) or of
/// their vertices (debug 0); an empty cavity list gives face's own ideal point. Always 1.
int Msh3DInsertNewNodesPol(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace face_pop, int dsp);
/// At face's own ideal point; 1 when in front of face.
int Msh3DInsertNewNodesCen(Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace face_pop);
/// At the mean of the face-only ideal points of the cavity faces that are input faces (none:
/// face's own ideal point). Always 1.
int Msh3DInsertNewNodesBdr(
    Msh3DBdryFace face, int *n, int debug, int *a, Msh3DBdryFace face_pop, int dsp);
/// At the point p; 1 when in front of face.
int Msh3DInsertNewNodeAt(Msh3DBdryFace face, int *n, int *a, const double p[3]);
/// Gathers the front's distinct nodes; adds no node (n is not changed). Always 1.
int Msh3DInsertNewNodesOct(int *n);
/// 1 when the front holds a face, else 0; changes nothing.
int Msh3DInsertNewNodesKer(int *nl);

/// The front face other than face that uses both fid and sid (first found in fid's list), or
/// null; also null when its third vertex lies behind face.
Msh3DBdryFace Msh3DFindFace(Msh3DBdryFace face, int fid, int sid);

#endif
