#ifndef MSH_AUTO_H
#define MSH_AUTO_H

// Face meshing without further input: one SRG face by the unstructured generators with their
// fallbacks and retries, or every unmeshed SRG face of the model with the method its boundary
// allows (mapped where the corners and counts suit a map, unstructured elsewhere).

#include "Red/red_defs.h"

/// Unstructured mesh of the face with the program's meshing parameters, in plane space when
/// that is chosen, a plane-space failure tried once more in parameter space. 1, else 0.
int msh_auto_arbitrary(Face *f_srg, float c_tol);
/// Up to five further unstructured attempts with the quadtree factors moved by factor x 0.2
/// and factor x 0.1 each time (factor +1 coarser, -1 finer), all triangles, none with a
/// refinement factor below 0.1; every meshing parameter it changed is stored back afterwards.
/// The last attempt's result.
int msh_retry_arbitrary(Face *f_srg, float c_tol, int factor);
/// The unstructured mesh of one SRG face with the face's own tolerances: msh_auto_arbitrary,
/// then the coarser and the finer retries while it fails. 1 when one of them meshed it, else 0.
int msh_free_face(Face *f_srg);
/// Meshes every SRG face whose SDV face is unmeshed, not on the other side of a crack and (unless
/// rflag) not retained: mapped (bilinear, triangular, collapsed) where the boundary allows, else
/// unstructured with retries; a second pass tries the faces left once more. Reports "All surfaces
/// meshed successfully" or "Mesh generation failed for N SRG faces." on the message line, then,
/// when quadrilaterals were asked, the count of faces meshed with triangles all the same; the
/// number of faces left unmeshed.
int msh_automatic(int *elem_type, int *tri_opt, int rflag);

/// Which method meshed each face in the last msh_automatic call, in the order they were met.
enum class MshAutoMethod { Bilinear, Triangular, Collapsed, Free, Failed };
struct MshAutoFace {
  Face *f_srg;
  MshAutoMethod method;
  double seconds;    ///< time spent on the face in both passes
  int triangles = 0; ///< triangles of its unstructured mesh
};
/// The faces meshed (or failed) by the last msh_automatic call.
const MshAutoFace *msh_automatic_log(int *n);

#endif
