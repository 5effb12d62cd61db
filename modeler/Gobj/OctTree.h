#ifndef ZR_OCT_TREE_H
#define ZR_OCT_TREE_H

// "OctTree": an index of a model's points and curves by their centroids, in the cells of a
// cube (one scalar range for all axes). It lists objects and never owns them; objects answer
// "getCentroid" (GeoCoord *). Messages:
//
//   factory "new" () -> handle with an empty root cell
//   "maxLevel" -> int  the level the model uses for its largest models (3)
//   "setSize" (float box[6] = min x, y, z, max x, y, z)  the padded root cube
//   "checkBndBox" (float box[6]) -> 1 when the box lies strictly inside the padded cube
//   "refine" (int level, int num)   cells down to the level (1: the root alone), each with room
//                                   for num + 1 objects or more
//   "findCell" (GeoCoord *, float *s) -> ZarOctTree: the leaf of the point, *s its edge
//   "locatePoint"/"findCurve" (GeoCoord *) -> a point/curve whose centroid is exactly that
//                                   coordinate, else 0
//   "addZarObj" (OdcObject, GeoCoord *, int obj_type 1 point or 2 curve, int num)
//                                   -> the cell it went into; a leaf holding more than num
//                                   divides (to a bounded depth)
//   "nearestPoints" (OdcObject objs[2], float *dist)  the closest pair of points sharing a
//                                   leaf and their squared distance (0, 0, 1e30 when none)
//   "removeZarObj" (OdcObject)       marks its entries removed (kind -1); counts stay
//   "removeAllCells"                 an empty root again; "setSize" must follow
//   "free"

#include "Geo/geo_pick.h"
#include "Odcp/odc_object.h"

/// A cell; either no children or all eight. Allocated by the program allocator.
struct _ZarOctTreeRec {
  _ZarOctTreeRec *child[8];
  _ZarOctTreeRec *parent; ///< NULL for the root
  float size;             ///< edge length
  OdcObject *objs;        ///< listed objects; NULL until the cell is given arrays
  int *objs_type;         ///< 1 point, 2 curve, -1 removed
  int num_objs;           ///< entries used, removed ones included; 0 once divided
  int alloc_objs;         ///< room in objs and objs_type
};
typedef _ZarOctTreeRec *ZarOctTree;

struct OctTreePart {
  float bnd_min, bnd_max; ///< the padded root cube in every axis
  ZarOctTree root;
  float root_cell_size; ///< bnd_max - bnd_min
  GeoCoord origin;      ///< centre of the root cube
  int max_level;
};

struct OctTreeRec {
  OdcCorePart core;
  OctTreePart oct;
};

ODC_DECLARE_CLASS(OctTree); // OctTreeClassRec, OctTreeFactoryRec, OctTreeClass

#endif
