#ifndef ZR_GEOM_COMP_H
#define ZR_GEOM_COMP_H

// "GeomComp": the container of a model's items (points, curves, patches, groups). It draws
// them into one display segment of a model window, with a colour per kind sent only when it
// changes, and answers the window's pick line and pick box by asking every item. Messages:
//
//   factory "new" () -> handle
//   "free"                           frees every item, the item table and the container
//   "validDataExists" -> 1 when it holds an item
//   "add" (OdcObject) -> the object  appended by its class (Point; Line, ArcCrv, SplCrv;
//                                    BzaPatch, SplPatch, PlnPatch; Group); others not added
//   "addPoint"/"addCurve"/"addSurface"/"addGroup" (OdcObject) -> the object, appended
//   "delete"/"deletePoint"/... (OdcObject)  removes its first item (of that kind); the object
//                                    is not freed
//   "forAll" (OdcMsg msg, char *param)   sends msg (param) to every item
//   "itemList" -> OdcObject *        new array of the items ended by 0; the caller frees it
//   "setDispScale" (OdcObject win)   fits the window's view to the items; none: no change
//   "setVtFactor" (int)  "setSurfaceType" (int)
//   "setDefaultColor" (GeoFlag what 1..4, GeoColor *)  colour of points, curves, exterior
//                                    patches or groups
//   "setObjColor" (OdcObject item, GeoColor *)  gives the item's first entry a colour of its own
//   "display" (GeoFlag what, OdcObject win)
//   "hitTest"/"hitCentroid" (GeoFlag what, TdgPickVector *, OdcObject *hit_obj, float *dist)
//                                    -> 1 with the hit and its line parameter, else 0
//   "hitBox" (int what, GeoPickBox, int pick_type) -> OdcObject *: the items inside, ended by
//                                    0, in one list shared by all containers and reused by the
//                                    next call; never freed by the caller
// Items are visited in the slot order of the item table: a slot freed by a deletion is filled
// by the next addition.

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"
#include "Utl/tbl.h"

/// Kind of a model item.
enum GeoType : int { GeoTypePoint = 1, GeoTypeCurve = 2, GeoTypeSurface = 3, GeoTypeGroup = 4 };

/// Display flag word: which kinds to draw or pick.
typedef int GeoFlag;
inline constexpr GeoFlag GeoFlagPoints = 1, GeoFlagCurves = 2, GeoFlagSurfaces = 4,
                         GeoFlagNormals = 8, GeoFlagGroups = 16;

struct _GeoColor {
  float red, green, blue; ///< 0 to 1
};
typedef _GeoColor GeoColor;

/// A drawing point of the graphics window.
struct TdgVertex {
  float x, y, z;
};

/// A pick line of the graphics window: near and far point, tolerance at each end.
struct _TdgPickVector {
  TdgVertex p0, p1;
  float t0, t1;
};
typedef _TdgPickVector TdgPickVector;

/// The eight corners of a pick box: front/back, lower/upper, left/right.
struct _GeoPickBoxRec {
  GeoPoint fll, flr, fur, ful, bll, blr, bur, bul;
};
typedef _GeoPickBoxRec *GeoPickBox;

/// One entry of the item table.
struct _gcmItem {
  int obj_type; ///< GeoType
  OdcObject obj;
  int color_set; ///< non-zero: the item's own colour is used
  GeoColor color;
};
typedef _gcmItem gcmItem;

struct GeomCompPart {
  tblHandle itemTBL;
  int pt_num, line_num, crv_num, group_num;
  int seg; ///< the display segment; -1 before the first "display"
  int vertex_seg, edge_seg, surf_seg, group_seg;
  int vt_factor;
  GeoColor point_color, curve_color, surface_color, inter_surface_color, group_color;
  int surf_type;
};

/// The instance record; the model class appends its part.
struct GeomCompRec {
  OdcCorePart core;
  GeomCompPart gcomp;
};

ODC_DECLARE_CLASS(GeomComp); // GeomCompClassRec, GeomCompFactoryRec, GeomCompClass

/// The plane through three points: (a, b, c) = (pt1 - pt0) x (pt2 - pt0), not normalised,
/// d = -(a, b, c) . pt0.
void PlaneEqn(const GeoPoint *pt0, const GeoPoint *pt1, const GeoPoint *pt2, float eqn[4]);

#endif
