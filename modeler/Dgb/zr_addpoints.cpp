// The modeler's entry to the shared points dialog: its own title and wider entry fields.
#include "Dgb/dgb_addpoints.h"
#include "Dgb/zr_dgb.h"

int
DgbBlockingAddPoints(int *count, GeoPoint **points)
{
  static const DgbAddPointsLook look = {"Type in Point Coordinates and Select Accept", 16};
  return dgb_add_points_run(look, count, points);
}
