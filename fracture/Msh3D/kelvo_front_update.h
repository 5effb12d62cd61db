#ifndef KELVO_FRONT_UPDATE_H
#define KELVO_FRONT_UPDATE_H

// Element append, the front update around a new tetrahedron (main loop and cavity variants)
// and the candidate heap with its solid-angle key. Elements are int quadruples (base face's
// three nodes, then the apex) in an array the caller owns and releases with utl_free.

#include "Msh3D/kelvo_advn_frt3d.h"

/// One heap entry: smaller values come out first.
struct Msh3DHeapEntry {
  double value;
  int indx;
};
typedef Msh3DHeapEntry *Msh3DHeap;

/// The heap's file-level state: entry 0 is the root, its one child is entry 1, entry i ≥ 1 has
/// the children 2i and 2i + 1; heap_last is −1 when empty.
struct Msh3DHeapState {
  Msh3DHeap the_heap = nullptr;
  int alloced_size = 0;
  int heap_last = -1;
};
Msh3DHeapState &msh3d_heap_state(void);

/// Appends (face's three nodes, node_indx) and raises *num_elems; the array grows by 5000
/// elements (capacity num_elem_alloced of the run; 0 means a fresh array, the old one unread).
void Msh3DAddElem(int *num_elems, int **elements, Msh3DBdryFace face, int node_indx);
/// Front update after the tetrahedron (face, node_indx): each side face closes against the
/// opposite front face or enters the front, range tree and adjacency lists; flags and point
/// tree follow. face, already off the front, goes back to the pool. num_elems is not read.
void Msh3DAddFaces(Msh3DBdryFace face, Msh3DBdryNodeList node_list, int node_indx, int *num_elems);
/// The cavity variant: face is still on the front and in the cavity list and is deleted from
/// both; side faces close or enter the front and the cavity list; no tree is touched. poly and
/// num_elems are not read.
void Msh3DAddPolyFaces(Msh3DPolyFace poly,
                       Msh3DBdryFace face,
                       Msh3DBdryNodeList node_list,
                       int node_indx,
                       int *num_elems);

/// Empties the heap with room for size entries, reusing the array when it is large enough.
void Msh3DHeapInit(int size);
/// Frees the array.
void Msh3DHeapDelete(void);
/// Adds an entry; a full heap grows (the callers size it to their candidate count).
void Msh3DHeapInsert(double value, int indx);
/// Removes the smallest entry: its indx, and its value through value; empty: −1, nothing stored.
int Msh3DHeapExtract(double *value);

/// Solid angle under which node indx sees triangle (v0, v1, v2): positive in front of face
/// (the side r_x_s points to), negative behind, 0 within a tenth of the face's ideal height
/// of its plane or for a face of no area.
double Msh3DHeapSolidAngle(
    Msh3DBdryFace face, Msh3DBdryNodeList node_list, int v0, int v1, int v2, int indx);
/// Corner term of the solid angle: the dihedral angle along r1 between the planes through a
/// and through b, by the side of N.
double
Msh3DHeapSolidEdge(const double a[3], const double b[3], const double r1[3], const double N[3]);
/// Variant on the run's node table without a cut-off; its sign is the opposite (positive
/// behind the triangle (v0, v1, v2)).
double Msh3DHeapSolidAngleTria(int v0, int v1, int v2, int indx);

#endif
