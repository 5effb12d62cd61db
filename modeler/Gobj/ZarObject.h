#ifndef ZR_ZAROBJECT_H
#define ZR_ZAROBJECT_H

// "ZarObject": one open model, a GeomComp whose items are the model's points, curves, patches
// and groups, with a name table, an octree, name generation, the merge distance of
// "addUniquePoint", a cutting plane and the group ids of a binary model file. It owns its items
// (freed with it), its strings, its object buffer, its group-id table, its name table and its
// octree. Messages (each answers the model unless stated):
//
//   factory "new" () -> an empty model
//   "add" (item) -> container's answer; "addPoint" (point) -> point; "addSurface" (patch)
//     -> patch; "addGroup" (group, int id) -> group; "addCurve" (curve) -> curve, or 0 for a
//     duplicate (kept by the sender); "addUniquePoint" (point) -> 1, or 0 when an item point
//     lies closer than the merge distance (the point stays with the sender)
//   "getObject" (char *name) -> the item of that name still in the model (or its groups), or 0
//   "getGroup" (int id) -> the first group added with id, else the model itself
//   "duplicateCurve" (curve, float *tol, OdcObject *dup) -> 1 with *dup, else 0 (always 0
//     while model_from_file is set)
//   "setAddTol" (double *), "setVersionNumber" (int), "setNamePrefix" (char *),
//   "setItemNumber" (GeoType, int), "setItemName" (GeoType, char *): kinds 1..3 only
//   "uniquePointName" / "uniqueCurveName" / "uniqueSurfaceName" -> char *: see UniqueName
//   "numberOfPoints" / "numberOfCurves" / "numberOfSurfaces" (int *): items directly in the
//     model; "numberOfObjects" (int *) adds every non-group item, groups counted through
//   "setDisplayType" (GeoFlag), "getDisplayType" -> GeoFlag, "setIgesMode" (int),
//   "setCurMaterial" (int)
//   "xDR_Write" (Zar_ClassDesc *): the description of the items, each container's items kind
//     by kind (groups, points, curves, patches), polynomial curves left out with a warning;
//   "xDR_Read" (Zar_ClassDesc *) -> the model, or 0 (model unchanged) when a record is refused;
//     a group record names its containing group's grp_id (0 for the model)
//   "script" (FILE *), "scriptPts" (FILE *), "free"
//   "delete" / "deletePoint" / "deleteCurve" / "deleteSurface" / "deleteGroup" (item): the
//     container's removal; the octree box goes stale and a point or curve leaves the octree
// Queries over the items directly in the model (groups searched where stated; coordinates
// that travel "by value" come by pointer):
//   "duplicatePoint" (GeoCoord *, float *tol, OdcObject *dup) -> 1 or 0 (no groups)
//   "duplicatePatch" (patch, OdcObject *dup) -> 1 or 0: groups too, the walk going on past a
//     group that finds none; 0 while model_from_file is set; in IGES mode an equal patch of
//     another material is turned interior and the answer is 0
//   "locatePoint" (GeoCoord *, float *tol) -> point or 0: the octree, then duplicatePoint
//   "findCurve" (GeoCoord pts[3]: mid, start, end; float *tol) -> curve or 0
//   "joiningCurve" (GeoCoord *, GeoCoord *, OdcObject *curve) -> 1 or 0 (groups too)
//   "endPoints" (curve, OdcObject *start, OdcObject *end) -> 1 when both are found
//   "obtainJoinedCurves" (float *x, float *y, float *z, OdcObject **list, float *tol) -> count;
//     the list comes from the program allocator and the sender frees it
//   "nearestPoints" (OdcObject pair[2], float *dist): every ordered pair, groups refused with
//     a message; "octTreeNearestPoints" (pair, float *dist) through the octree
//   "makePointsEqual" (float *tol): of close points the first stays, the others are deleted
//     and freed, the curves ending on them moved onto it and selected (ZarSelectAdd)
//   "congruentEdges" (int n, OdcObject curves[n], point): the nearer end of each onto the point
//   "octTreeBndBox" (), "insertInOctTree" (): size and fill the octree with points and curves
//   "addSurfaceToRED" (radial-edge object) -> 0 without patches, else its answer (1 or -1):
//     exterior patches first, interior ones only after a 1; -1 when there is no exterior one
// Files and display:
//   "printFSYSFile" (FILE *, int mode 0 solid or 1 thin shell): the geometry file
//   "printVecFldFile" (FILE *): the vector-field file of the points and patch corners
//   "display" (window): the container's display with the display flags
// Constructions (the new patch tail: an equal patch already in the model wins, the new one is
// freed and the answer is 0 with the existing one in *duplicate, which may be null):
//   "addPatchByCorners" (int n 3 or 4, GeoCoord corners[n], char *name, OdcObject *duplicate)
//     -> patch or 0: the curves joining consecutive corners are its sides, missing ones are
//     made as lines of the model (they stay whatever the outcome)
//   "addPatchByCurves" (int n 3 or 4, OdcObject curves[n], char *name, OdcObject *duplicate)
//   "addPatchByCurvesAndCorners" (PatchData *, char *name, OdcObject *duplicate): 4 or 3
//     single-curve sides, or sides of several curves (QuadPath.h) -> patch or 0
//   "addPlanarPolygon" (int n, GeoCoord points[n], char *name, OdcObject *duplicate)
//   "createCurve" (int type 0, EllipseData *, int *count, OdcObject **points) -> 1 with the
//     points added (a list from the program allocator the sender frees), or 0 with *count 0
//   "addPlaneCoef" (double *a, *b, *c, *d), "addPlanePoints" (GeoCoord *p0, *p1, *p2),
//   "addPlaneLinePoint" (line, point), "deletePlane": the cutting plane (the object buffer
//     emptied); "doCuttingPlane": a point (unnamed) where the plane strictly cuts each line of
//     the model, printed; "addCuttingPlane" (plane object, the model then owns it),
//     "deleteCuttingPlane"
// Transformations of the listed objects that are items directly in the model (others are
// passed over); the copying ones replace each handled entry of the list by its copy:
//   "translate" (int n, OdcObject objs[n], GeoCoord *), "translateAxis" (n, objs, line,
//     float *radians): in place
//   "mirror" (n, objs, int axis 0..2, float *value): copies reflected in coordinate = value; an
//     item lying in the plane, or a patch equal to one of the model, keeps its entry
//   "sweep" (n, objs, GeoCoord *), "sweepAxis" (n, objs, line, float *radians): points give
//     lines (arcs) to their moved copies, curves side patches, patches reversed caps, groups
//     their own sweeps; points first, then curves, so that the sides find their lines

#include "Gobj/GeoCurve.h"
#include "Gobj/GeomComp.h"
#include "Gobj/zarhash.h"

#include "Geo/geo_defs.h"

/// A growable list of objects that the buffer owns.
struct ObjBufRec {
  int num_alloced;
  int num_obj;
  OdcObject *list;
};
typedef ObjBufRec *ObjBuf;

/// A group with the id it was added under.
struct Grp {
  int id;
  OdcObject obj;
};
typedef Grp *GrpPtr;

/// xmin, ymin, zmin, xmax, ymax, zmax.
typedef float BndBox[6];

struct ZarObjectPart {
  int version;
  char *name_prefix; ///< owned
  int cur_point, cur_curve, cur_surface;
  char *point_name, *curve_name, *surface_name; ///< owned base names
  int plane_seg;
  int has_plane;
  GeoPlanEqn plane;
  ObjBuf cut_buf;
  OdcObject cutting_plane; ///< owned once attached
  ZarHashTbl hash_tbl;
  int dsp_type; ///< GeoFlag
  int iges_mode;
  int cur_material;
  double add_tol;
  int num_grp;
  GrpPtr grp_id;
  OdcObject oct_tree;
  BndBox boundingbox;
  int boundingbox_set;
};
struct ZarObjectRec {
  OdcCorePart core;
  GeomCompPart gcomp;
  ZarObjectPart zar;
};

ODC_DECLARE_CLASS(ZarObject); // ZarObjectClassRec, ZarObjectFactoryRec, ZarObjectClass

/// "prefix_name_number", each part with its "_" left out when empty, in one buffer shared by
/// every model and overwritten by the next call; prefix and name are cut (with a message) so
/// that the whole fits 131 characters. Whoever keeps the name copies it.
char *UniqueName(const char *prefix, const char *name, int number);

/// A new buffer with room for 10 objects; freed with ObjClear and utl_free of list and buffer.
ObjBuf ObjInit(void);
/// Appends obj, growing the room by 10 when full; the buffer then owns it.
void ObjAdd(ObjBuf buf, OdcObject obj);
/// Sends "free" to every object of the buffer and empties it, keeping the room.
void ObjClear(ObjBuf buf);
/// The count, and in *list the buffer's own array (not a copy).
int ObjGet(ObjBuf buf, OdcObject **list);

/// The arc's points, quarter turn by quarter turn (the ends of consecutive quarters both listed),
/// into a new array from the program allocator that the caller frees: 1, or 0 with a message on
/// standard output for an angle outside 0..360 or a negative count.
int CreateEllipse(EllipseData *data, int *count, GeoCoord **points);
/// n points at equal arc length on the ellipse from start to end (radians), the first at start
/// and the last at end; points has room for n. n below 2: the start alone, or nothing.
void GenerateEllipsePoints(int n, GeoCoord *points, double a, double b, double start, double end);
/// Adds to the model a translated copy (named anew) of every listed point, curve and patch that
/// is an item directly in it; groups and other objects are passed over, the list stays.
OdcObject TranslateObjects(OdcObject model, int n, OdcObject *objects, GeoCoord *translation);

/// 1 when the end pairs agree within |test[0] - test[1]| / 1000, *direction 0 in the same
/// order, 1 reversed; else 0 with *direction unchanged.
int TestEndPoints(const GeoCoord test[2], const GeoCoord current[2], int *direction);
/// 1 when the curves agree within |new(0) - new(1)| / 1000 at 21 samples, existing run
/// backwards for direction 1.
int TestCurvePoints(OdcObject new_curve, OdcObject existing, int direction);

#endif
