#ifndef CRK_LIB_NCL_INT_H
#define CRK_LIB_NCL_INT_H

// What the insertion of the current flaw shares with its tests: the tolerance rule, the marker
// of a run end that is to lie on the model surface, the record of the geometry level that lets
// a failed insertion take back every vertex, edge and face it made, and a hook that makes one
// step fail.

#include "Gbl/gbl_chk.h"
#include "Red/red_defs.h"

#include <vector>

/// The insertion tolerance from the smallest distance between two control points and the
/// model half size: half the distance, at most 0.01 times the half size, at least 1e-5.
float crk_ncl_tolerance(float min_dist, float half_size);
/// The region tolerance of an insertion tolerance: a tenth of it, or all of it at the floor.
float crk_ncl_region_tolerance(float tol);
/// The smallest distance between two different points, at most twice the half size.
float crk_ncl_min_distance(int n, const GeoPoint *pts, float half_size);

/// The points of a classified run that stay: from the front, while below half the count, a
/// point is dropped when it and the next lie in the outer region; from the back likewise above
/// half the count. The run then starts and ends with at most one point outside.
void crk_ncl_trim_run(int n, const Reg_pnt *run, Region *outer, int *first, int *last);

/// The face of a run point that is to be moved onto the model surface; no real face.
Face *crk_ncl_surface_end(void);

/// The vertices, edges and faces of the geometry level when the record was taken, and which
/// edges were straight lines.
struct CrkNclRecord {
  std::vector<Vertex *> verts;
  std::vector<Edge *> edges;
  std::vector<Face *> faces;
  std::vector<Edge *> straight;
  int pool[RED_NUM_KINDS] = {}; ///< ids issued per kind
};
/// Takes the record of the geometry level now.
void crk_ncl_record(CrkNclRecord *rec);
/// Removes every vertex, edge and face of the geometry level that the record does not hold,
/// the edges split at a removed vertex joined again (straight where they were); 1 when the
/// level again holds exactly the recorded entities.
int crk_ncl_restore(const CrkNclRecord &rec);

/// The steps of an insertion that a test can make fail.
enum CrkNclStep : int { CRK_NCL_NO_STEP = 0, CRK_NCL_FACE_STEP = 1, CRK_NCL_INITIATE_STEP = 2 };
/// Makes the next insertions fail at the step (CRK_NCL_NO_STEP for none), as if that step had
/// failed.
void crk_ncl_fail_at(CrkNclStep step);

#endif
