#ifndef DGB_ADDPOINTS_H
#define DGB_ADDPOINTS_H

// The points dialog shared by the programs' own entries: a sheet of X, Y, Z rows with the
// buttons "Import", "Add", "Delete", "Clear", "Accept" and "Cancel", made once at (100, 200)
// under toplevel with the look of the first entry that opens it.
#include "Geo/geo_defs.h"

/// What an entry sets: the title line and the width of the three entry fields in characters.
struct DgbAddPointsLook {
  const char *title;
  int entry_size;
};

/// The sheet is filled with the given points; on "Accept" 1 with the array reallocated to the
/// sheet's points and the count set; on "Cancel" 0 with both unchanged.
int dgb_add_points_run(const DgbAddPointsLook &look, int *count, GeoPoint **points);

#endif
