#ifndef ZR_GROUP_H
#define ZR_GROUP_H

// "Group": a named set of model items (points, curves, patches and other groups) lying in a
// model or in another group. It owns its members ("free" frees them) and visits them in the
// slot order of its item table (a freed slot is reused by the next addition). Coordinates that
// travel "by value" come by pointer, as every floating argument does. Messages (each answers
// the group unless stated):
//
//   factory "new" () -> a group without name, grp_id its own handle
//   factory "xDR_Read" (ZarGroupClass *) -> a group named after the record, directly in a model
//   "add" (item) -> the item by its class, or 0 for a class that is no item kind
//   "addPoint" / "addCurve" / "addSurface" / "addGroup" (item) -> the item, without a test
//   "delete" / "deletePoint" / "deleteCurve" / "deleteSurface" (item): first entry (of the
//     kind) removed, the item not freed; member groups are not searched
//   "nearestPoints" (OdcObject pair[2], float *) closest pair of point members (unchanged with
//     fewer than two); "makePointsEqual" (float *) refuses with a message
//   "octTreeBndBox" (float box[6]) widens the box to the point members, groups through
//   "insertInOctTree" (octree, int num) -> 0: points and curves not yet registered
//   "duplicatePatch" (patch, OdcObject *dup) -> 1 or 0; "duplicateCurve" (curve, float *tol,
//     OdcObject *dup) -> 1 or 0; "duplicatePoint" (GeoCoord *, float *tol, OdcObject *dup)
//     -> 1 or 0 (point members only)
//   "maxAndMin" (GeoCoord *max, GeoCoord *min): unchanged for an empty group
//   "tolerance" (float *) the smallest of 0.01 and the patch members' tolerances
//   "forAll" (OdcMsg, char *param) -> 0; "itemList" -> a new 0-ended array, caller frees
//   "display" (win, int surface, int normals, int type); "script" (FILE *)
//   "duplicate" (char *name, not read) -> a copy without name; member copies keep their names
//   "translate" (GeoCoord *), "rotateAxis" (line, float *angle), "mirror" (int axis,
//     float *value, int *on_plane: set 0 when a member moves, else left as it was)
//   "numberOfObjects" / "numberOfSurfaces" / "numberOfCurves" / "numberOfPoints" (int *):
//     add the members' count (groups through) to the caller's value
//   "addSurfaceToRED" (int *next, OdcObject *ext, int *nint, OdcObject *intf) -> 1: appends
//     every patch (groups through) to the caller's lists, which have room for all
//   "hitTest" (GeoPick, float *dist) -> 1 or 0; "hitBox" (float eqns[6][4], int) -> 1 or 0
//   "joiningCurve" (GeoCoord *, GeoCoord *, OdcObject *curve) -> 1 or 0
//   "endPoints" (curve, OdcObject *pt0, OdcObject *pt1) -> 1 when both are found
//   "sweep" (GeoCoord *trans, model, int nested) / "sweepAxis" (line, float *angle, model,
//     int nested) -> the new group (0 when "sweep" misses a curve's end points); the outermost
//     sweep (nested 0) adds it to the model, a nested one hands it to the outer new group only;
//     side patches stay items of the model alone
//   "setGroup" (group), "getGroup" -> group, "name" -> char * or null, "setName" (char *)
//   "equalTo" (OdcObject) -> 1 when it is this group
//   "xDR_Write" (Zar_ClassDesc *, int grp): its record (group grp, the number of the record of
//     the group that holds it, 0 for the model; grp_id its own record number) and its members'
//     records under that number
//   "printFSYSFile" (FILE *, int mode, int *first, int interior pass): its patches
//   "free"

#include "Odcp/odc_object.h"
#include "Utl/tbl.h"

/// One member of a group.
struct GroupItem {
  int obj_type; ///< GeoType
  OdcObject obj;
};

struct GroupPart {
  char *name; ///< owned; null when unnamed
  tblHandle itemTBL;
  OdcObject group; ///< the containing group, 0 directly in the model
  int grp_id;      ///< its own handle
};

struct GroupRec {
  OdcCorePart core;
  GroupPart grp;
};

ODC_DECLARE_CLASS(Group); // GroupClassRec, GroupFactoryRec, GroupClass

#endif
