#ifndef ZR_BZAPATCH_H
#define ZR_BZAPATCH_H

// "BzaPatch": the three-sided patch of a model, the cubic triangular Bezier patch through ten
// points. Parameters u, v >= 0 with u + v <= 1; the points are numbered row by row in u, v
// increasing within a row: 0 (0,0), 1 (0,1/3), 2 (0,2/3), 3 (0,1), 4 (1/3,0), 5 (1/3,1/3),
// 6 (1/3,2/3), 7 (2/3,0), 8 (2/3,1/3), 9 (1,0). The GeoObject coordinates are the ten control
// points. It answers the patch protocol of PlnPatch.h with these differences:
//   factory "new" (GeoCoord pts[10], char *name) -> handle, 0 without points;
//     "xDR_Read" (ZarPatchClass *) -> handle, or 0 unless it holds ten points
//   "insertExtraPoints" (int n, int *numbers)  edge points 1, 2, 4, 6, 7 or 8
//   "normal" (float *u, float *v, GeoCoord *), "interpPoints" (GeoCoord **, int *n): the ten
//     points; caller frees
//   "corners": points 0, 3, 9; "reverse": swaps the roles of v and w

#include "Gobj/GeoObject.h"

struct BzaPatchPart {
  int interior;
  int material;
  int normal_dir;
  int num_coord;           ///< 10
  GeoCoordList coord_list; ///< owned copy of the ten points
  GeoCoord centroid;       ///< the point at (0.5, 0.5) at creation, on the edge w = 0
  int added_to_oct_tree;
  int num_pts;    ///< extra boundary points
  int *extra_pts; ///< owned point numbers
};
struct BzaPatchRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  BzaPatchPart bza;
};

ODC_DECLARE_CLASS(BzaPatch);

/// Bisection of the crossing chord [sp, fp] of curve on the patch to within tol: 1 with the
/// crossing in *coord and its curve parameter in *par_val; 0, nothing written, when the patch
/// is lost (neither half crosses) or the bracket cannot be halved further.
int BzaIntersectRec(double sp,
                    double fp,
                    OdcObject curve,
                    const BzaPatchRec *bza,
                    GeoCoord *coord,
                    float *par_val,
                    double tol);

#endif
