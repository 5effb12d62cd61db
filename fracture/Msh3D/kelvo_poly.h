#ifndef KELVO_POLY_H
#define KELVO_POLY_H

// Cavity polyhedra: closed sets of front faces (the cavity list) gathered around a face, the
// cavity opened around a badly shaped tetrahedron, and the face predicates of back-tracking.
// Elements are int quadruples in the caller's array; a deleted one holds four −1.

#include "Msh3D/kelvo_advn_frt3d.h"

/// Room, in triangles, of the face table a caller gives Msh3DElemPoly.
constexpr int MSH3D_ELEM_POLY_FACES = 1000;

/// File-level state of the cavity code. adj_elem_dele holds every tetrahedron deleted since the
/// last Msh3DElemPoly (rows: element number, its four nodes), num_elem_deleted rows of
/// adj_elem_room; num_elem_created counts those deleted by enlargement in reshaping mode;
/// elem_mark is the element count when the hole was opened. node_poly and corre belong to the
/// cavity being re-meshed by back-tracking.
struct Msh3DCavityState {
  Msh3DAdjElemRec *adj_elem_dele = nullptr;
  int adj_elem_room = 0;
  int num_elem_deleted = 0;
  int num_elem_created = 0;
  int elem_mark = 0;
  int node_poly = -1;
  int corre = 0;
};
Msh3DCavityState &msh3d_cavity_state(void);
/// Frees the deleted-element table and the node-set tables; the end of a run calls it.
void msh3d_cavity_release(void);
/// Appends a row (elem, verts) to adj_elem_dele, growing it.
void msh3d_cavity_record(int elem, const int verts[4]);

/// Work arrays of a cavity search: the front faces and nodes connected to the seed. They grow
/// as needed; start from a zeroed record and give it back with msh3d_poly_work_free.
struct Msh3DPolyWork {
  Msh3DBdryFace *face_face = nullptr;
  int *face_node = nullptr;
  int nface_face = 0;
  int nface_node = 0;
  int face_room = 0;
  int node_room = 0;
};
void msh3d_poly_work_free(Msh3DPolyWork *work);

/// Clears the counts, collects the front connected to face and builds the cavity list around
/// it with growth and closure (face must be on the front; shp is not read).
void Msh3DFindPoly(Msh3DBdryFace face, Msh3DPolyWork *work, int shp);
/// The lighter rebuild: every face reached across edges from face.
void Msh3DRecoPoly(Msh3DBdryFace face, Msh3DPolyWork *work, int shp);
/// Flood fill over shared nodes (an explicit stack): appends every front face connected to face
/// and their nodes that are not in the work arrays yet.
void Msh3DFindPolyNodes(Msh3DBdryFace face, Msh3DPolyWork *work);
void Msh3DRecoPolyNodes(Msh3DBdryFace face, Msh3DPolyWork *work);
/// The two builds from the nodes in work; the cavity list is appended to.
void Msh3DFindPolyBuild(Msh3DBdryFace face, Msh3DPolyWork *work);
void Msh3DRecoPolyBuild(Msh3DBdryFace face, Msh3DPolyWork *work);
/// The flood fill that pushes every connected front face onto the cavity list.
void Msh3DFindPolyOld(Msh3DBdryFace face, Msh3DPolyWork *work);

/// 1 when element ielem is badly shaped for step: it is deleted with its neighbours (all kept in
/// adj_elem_dele) and the hole's boundary, normals inward, goes to faces (*nfaces triangles).
/// 0 when acceptable, deleted, or when the hole exceeds MSH3D_ELEM_POLY_FACES (nothing deleted).
int Msh3DElemPoly(int ielem, int nelems, int *elems, int *nfaces, int *faces, int step);
/// 1 when node node_indx lies in front of every cavity face and its fans cross none. *visi null:
/// report mode (failures counted in the faces' use, the most blocking non-input face to *visi);
/// else 0 at the first failure. debug, print, elem, nelem and dsp are not read.
int Msh3DCheckPoly(Msh3DBdryNodeList node_list,
                   int node_indx,
                   int debug,
                   int print,
                   int *elem,
                   int nelem,
                   Msh3DBdryFace *visi,
                   int dsp);
/// Deletes the non-input members of pairs of cavity faces with equal vertices from the cavity
/// and the front, then rebuilds the cavity from the first face kept (none kept: empty cavity).
void Msh3DDelRepeatedFace(void);

int Msh3DEqualFaces(const int face1[3], const int face2[3]);
/// 1 when an input face has exactly the vertices verts; face is not read.
int Msh3DBoundaryFace(Msh3DBdryFace face, const int verts[3]);
/// 0 when one of the first nelem elements has all three of verts, else 1; face is not read.
int Msh3DNoElemFace(Msh3DBdryFace face, const int verts[3], const int *elem, int nelem);
/// 1 when an element with all of verts has another face that is an input face and no cavity
/// face.
int Msh3DCreationFace(const int verts[3], const int *elem, int nelem);
/// 1 and the front face in *face when a front face has the vertices verts; else 0.
int Msh3DVerifFace(const int verts[3], Msh3DBdryFace *face);

/// Node of a compact list: its index in the node table and its place in the list.
struct Msh3DId {
  int id;
  int pos;
};
/// Finds node_index among the first *count ids, or appends it (with its coordinates, three
/// doubles per entry in coords); writes its place into corner of face face_number of faces.
/// The arrays must have room for one more entry.
void Msh3DPushNode(Msh3DId *ids,
                   double *coords,
                   int *faces,
                   int *count,
                   int face_number,
                   int node_index,
                   int corner);

int Msh3DStarPoly(void);
int Msh3DVisiPoly(void);

#endif
