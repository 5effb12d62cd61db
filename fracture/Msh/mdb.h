#ifndef MDB_H
#define MDB_H

// Mesh adjacency store: a planar mesh of polygonal faces kept as vertex loops with the face
// across every edge, and the faces around every vertex. Vertices are keys of a vertex table of
// mdbPt that the caller owns. The records (msh_defs.h) are walked directly by callers, who
// only read them: the store keeps its own compact copy of every loop of three or four
// vertices, and adding a face reads the loops around from there.
// Not re-entrant: the operations share scratch buffers kept for the life of the program.

#include "Msh/msh_defs.h"

/// A new empty store: faces grow by est_num_elems, est_num_nodes vertex buckets. mdbFalse,
/// with a message and *mesh untouched, for fewer than one bucket. Free with mdbFreeMesh.
mdbBoolean mdbNewMesh(mdbMesh *mesh, int est_num_elems, int est_num_nodes);
/// Frees the store and sets the handle to null; a null handle does nothing.
void mdbFreeMesh(mdbMesh *mesh);
/// Removes all faces and vertices; the bucket count stays.
void mdbClearMesh(mdbMesh mesh);
/// Adds a face over the loop vt_key[0..num_vts); refused (message, mdbFalse, no change) when it
/// repeats a directed edge of a face in the store or has fewer than three vertices.
mdbBoolean mdbAddFace(mdbMesh mesh, int num_vts, const tblKey *vt_key, mdbFace *newf_key);
/// Removes a face; a key that names no face is refused with a message.
mdbBoolean mdbDeleteFace(mdbMesh mesh, mdbFace face);
/// Replaces two faces by their union over their first shared edge; the result's key in
/// *newf_key. On any refusal mdbFalse, a message, and the store as it was.
mdbBoolean mdbMerge2Faces(mdbMesh mesh, mdbFace f1, mdbFace f2, mdbFace *newf_key);
/// mdbTrue when vt is a vertex of face, with the position of its loop entry in *pos.
mdbBoolean mdbVtAdjFace(mdbMesh mesh, mdbVt vt, mdbFace face, lstPos *pos);
/// mdbTrue when an edge of face has adj_face across it, with that edge's entry in *pos.
mdbBoolean mdbFaceAdjFace(mdbMesh mesh, mdbFace adj_face, mdbFace face, lstPos *pos);
/// mdbTrue when some face uses vt, with its list of faces (owned by the store) in *adj.
mdbBoolean mdbVtPresent(mdbMesh mesh, mdbVt vt, lstHandle *adj);
/// mdbFalse when an edge starting at vt lies on the mesh boundary; else (also unused) mdbTrue.
mdbBoolean mdbInternalVt(mdbMesh mesh, mdbVt vt);
int mdbNumFaces(mdbMesh mesh);
int mdbNumVts(mdbMesh mesh);
/// Vertices of the face; 0 for -1 or a key that names no face.
int mdbNumVtsOnFace(mdbMesh mesh, mdbFace face);
int mdbNumFacesAdjVt(mdbMesh mesh, mdbVt vt);
/// mdbTrue when every triangle and quadrilateral turns counter-clockwise in vtTB's (u, v).
mdbBoolean mdbConsistent(mdbMesh mesh, tblHandle vtTB);
/// Five passes moving kind-0 vertices (and kind 2 with semiflag) to the mean of the vertices of
/// their faces; a vertex of an unknown kind ends the smoothing there.
void mdbCentroidSmooth(mdbMesh mesh, tblHandle vtTB, int semiflag);
/// A new slot table of mdbEdge, one per distinct edge; the caller frees it with tblFREE.
void mdbEdgeTable(mdbMesh mesh, tblHandle *edge_table);
/// Prints the loop of a face on standard output.
void mdbDumpFaceInfo(mdbMesh mesh, mdbFace face);
/// Writes the store's two-line failure report by the echo rule; returns mdbFalse.
mdbBoolean mdbError(const char *routine, const char *text);

#endif
