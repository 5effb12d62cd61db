#ifndef ZR_MAIN_ZAR_CURVE_EDIT_H
#define ZR_MAIN_ZAR_CURVE_EDIT_H

// The split of one curve of the current model at a point, and the curve commands that take
// object lists and that no menu option binds.
#include "Geo/geo_pick.h"
#include "Main/zar_select.h"
#include "Odcp/odc_defs.h"

/// Splits the curve of the current model where it passes nearest *point (moved onto the
/// curve): 1 with the two pieces added and the curve deleted and freed; 0, nothing changed,
/// when the curve cannot place the point strictly between its ends.
int SplitCurve(OdcObject curve, GeoCoord *point, OdcObject *first, OdcObject *second);
/// The polynomial curve of that order fitted through the listed objects' locations, added to
/// the focus window's model; fewer than two objects, or an order below 1 or not below their
/// number, are reported on standard output.
void ZarDefinePoly(float *order, ZarObjList objects);
/// A point of the focus window's model where the first curve meets the first patch.
void ZarIntersect(ZarObjList curves, ZarObjList patches);
/// The polynomial piece of the one listed curve between its crossings with one or two patches
/// (one patch serves as both), with a point at each crossing.
void ZarSpanningCrv(ZarObjList curves, ZarObjList patches);
/// The segment count that "In Equal Segments" offers goes back to 3.
void zar_curve_edit_reset(void);

#endif
