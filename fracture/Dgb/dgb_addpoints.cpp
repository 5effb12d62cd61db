// The fracture program's points dialog: the shared points sheet with its own title.
#include "Dgb/dgb_addpoints.h"
#include "Dgb/dgb_choose.h"

int
DgbBlockingAddPoints(int *count, GeoPoint **points)
{
  static const DgbAddPointsLook look = {"Type in Points and Select Accept to Add to Model", 5};
  return dgb_add_points_run(look, count, points);
}
