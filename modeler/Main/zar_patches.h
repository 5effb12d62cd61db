#ifndef ZR_MAIN_ZAR_PATCHES_H
#define ZR_MAIN_ZAR_PATCHES_H

// The patch-making support shared with the radial-edge commands and the surface merge, and the
// two list commands that no menu option binds.
#include "Geo/geo_pick.h"
#include "Main/zar_select.h"
#include "Odcp/odc_object.h"

/// Orders four points as a quadrilateral whose diagonals cross within both segments (of
/// several such orders the one whose diagonals pass nearest wins): 1 with out[4], else 0.
int FindQuadCorners(GeoCoord p0, GeoCoord p1, GeoCoord p2, GeoCoord p3, GeoCoord out[4]);
/// A patch of the current model from a closed loop of three or four curves joined within their
/// smallest tolerance; the array is reordered into loop order. *patch: the new patch, an equal
/// one the model already held, else 0. With message 1 a coincident patch is reported and a
/// new one redrawn and marked changed; an open loop is reported always. 1 for a new patch.
int Zar_PatchByCurves(int count, OdcObject *curves, OdcObject *patch, int message);
/// A patch bounded by a loop of the curves whose corners are the given points (three or four
/// of them met by the loop); curve ends on other model points divide a side. As
/// Zar_PatchByCurves for *patch, message and the answer.
int Zar_PatchByCurvesCorners(
    int ncurves, OdcObject *curves, int npoints, OdcObject *points, OdcObject *patch, int message);
/// Reports that patches from a grid are not available and does nothing else.
void ZarDefinePatchByGrid(float *nu, float *nv, ZarObjList objects);
/// The cubic triangular patch through the ten listed points, added to the model of the focus
/// window unless an equal patch is there already.
void ZarDefineTriPatchByGrid(ZarObjList objects);

#endif
