#ifndef MSH_FACE_H
#define MSH_FACE_H

// Common ground of the face generators: the face being meshed (its tolerances, the face whose
// geometry places the nodes, the subdivision face that receives the elements), the tolerance of
// a subregion face, the mapping between its parameters and model space, the clearing of the
// volume meshes beside a face and the insertion of one element. One face at a time.

#include "Red/red_defs.h"

/// Sets the coordinate tolerance of the face being meshed to *tol.
void msh_set_tolerance(float *tol);
/// *tol = 0.01 x the shortest subdivision segment of the SRG face (1e28 without one); a
/// zero-length segment prints "edge %d length=0" and is skipped.
void msh_get_tolerance(Face *f_srg, float *tol);
/// The model-space point of the current face at (u, v).
void msh_map_to_3D(float *u, float *v, float *x, float *y, float *z);
/// The parameters of the current face's point nearest to (x, y, z); 1, else 0 with u, v kept.
int msh_map_to_UV(float *x, float *y, float *z, float *u, float *v);
/// Deletes the volume meshes of the regions on both sides of the SRG face, never the outside's.
void msh_clear_volume(Face *f_srg);
/// Adds one element of n nodes (parameters of the current face, a known vertex or null per
/// node) to the current subdivision face, in the order given; the insertion's result.
int msh_put_elem2d(int *n_nodes, float (*coords)[2], Vertex **bdry_vts);
/// Makes srg_face and sdv_face current (with srg_face's tolerances) and adds one element.
int
msh_add_elem2d(Face *srg_face, Face *sdv_face, int *n_nodes, float (*coords)[2], Vertex **bdry_vts);

#endif
