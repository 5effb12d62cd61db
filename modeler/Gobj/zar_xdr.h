#ifndef ZR_ZAR_XDR_H
#define ZR_ZAR_XDR_H

// The item records of the binary model file, as the item classes fill them ("xDR_Write") and
// are made from them (factory "xDR_Read"). Arrays in a record come from the program allocator
// and belong to the record once handed over.

#include "Geo/geo_pick.h"

/// Longest name a record holds; longer names are cut.
constexpr int kZarNameMax = 79;

struct ZarPointClass {
  char name[80];
  GeoCoord point;
  int group;
};

/// curve_type 0 a line (its two end points), 1 a spline curve (its interpolation points).
struct ZarCurveClass {
  char name[80];
  int curve_type;
  int num_coord;
  GeoCoord *coords;
  int group;
  GeoCoord centroid;
};

/// patch_type 0 planar polygon, 1 triangular patch, 2 spline patch; group -1 for an item
/// directly in the model, else the grp_id of its group record.
struct ZarPatchClass {
  char name[80];
  int patch_type;
  int num_coord;
  GeoCoord *coords;
  int num_u;
  int num_v;
  int num_extra;
  int *extra_pts;
  int group;
  int material;
  int interior;
  int normal_dir;
  GeoCoord centroid;
};

struct ZarGroupClass {
  char name[80];
  int group;  ///< handle of the containing group, 0 directly in the model (not read back)
  int grp_id; ///< the group's own id, matched by the item records' group
};

/// A whole model as the binary file holds it; the description owns its arrays and every
/// record's arrays (program allocator).
struct Zar_ClassDesc {
  int version;
  int num_groups;
  int num_points;
  int num_curves;
  int num_patches;
  ZarGroupClass *groups;
  ZarPointClass *points;
  ZarCurveClass *curves;
  ZarPatchClass *patches;
};

#endif
