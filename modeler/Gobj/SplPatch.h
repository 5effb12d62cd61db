#ifndef ZR_SPLPATCH_H
#define ZR_SPLPATCH_H

// "SplPatch": the four-sided patch of a model, the uniform bicubic B-spline that interpolates a
// grid of num_u x num_v points (both at least 2, u fastest); its parameters u, v run 0..1 and
// grid point (i, j) lies at (i / (num_u - 1), j / (num_v - 1)). The GeoObject coordinates are
// its control net, (num_u + 2) x (num_v + 2) points in rows of num_u + 2. It answers the patch
// protocol of PlnPatch.h with these differences:
//   factory "new" (int num_u, int num_v, GeoCoord *grid, char *name) -> handle, or 0 for a
//     grid smaller than 2 x 2 or without points; "xDR_Read" (ZarPatchClass *) -> handle or 0
//   "insertExtraPoints" (int n, int *pairs)   n (u index, v index) pairs of grid points
//   "normal" (float *u, float *v, GeoCoord *), "interpPoints" (GeoCoord **, int *n_seg_u,
//     int *n_seg_v): the grid, v outer; caller frees
//   "lineIntersect" (GeoCoord *pt0, GeoCoord *pt1, float *t, GeoSurfPar *par) -> 1 where the
//     segment crosses the patch (t 0 at pt0, 1 at pt1), else 0 and "No hit surface"
//   "corners": (0,0), (0,1), (1,1), (1,0); "maxAndMin": the box of the inner control net
//   "reverse": turns the u direction

#include "Gobj/GeoObject.h"

struct SplPatchPart {
  float *u;       ///< owned knots, num_u + 4: -2 .. num_u + 1
  float *v;       ///< owned knots, num_v + 4
  int num_segs_u; ///< num_u - 1
  int num_segs_v; ///< num_v - 1
  int extnd_u;    ///< num_u + 1, the last net column
  int extnd_v;    ///< num_v + 1, the last net row
  int interior;
  int material;
  int normal_dir;
  int num_coord;           ///< num_u x num_v
  GeoCoordList coord_list; ///< owned copy of the grid
  int num_u, num_v;
  GeoCoord centroid; ///< the point at (0.5, 0.5) at creation
  int added_to_oct_tree;
  int num_pts;    ///< extra boundary points
  int *extra_pts; ///< owned, 2 x num_pts ints: (u index, v index)
};
struct SplPatchRec {
  OdcCorePart core;
  GeoObjectPart gobj;
  SplPatchPart spl;
};

ODC_DECLARE_CLASS(SplPatch);

/// Bisection of the crossing chord [sp, fp] of curve on the patch to within tol: 1 with the
/// crossing in *coord and its curve parameter in *par_val; 0, nothing written, when the patch
/// is lost (neither half crosses, after "SplPatch:Intersect : Lost the surface (%e)") or the
/// bracket cannot be halved further.
int SplIntersectRec(double sp,
                    double fp,
                    OdcObject curve,
                    const SplPatchRec *spl,
                    GeoCoord *coord,
                    float *par_val,
                    double tol);

#endif
