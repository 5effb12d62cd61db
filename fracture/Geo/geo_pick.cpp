// The hit test of a pick line against a list of coordinates.
#include "Geo/geo_pick.h"

int
GeoPickCoords(const GeoPickRec *pick, const GeoCoord *coords, unsigned n, float *par)
{
  for (unsigned k = 0; k < n; ++k) {
    GeoCoord closest;
    GeoPointPar t;
    GeoClstPtLine(&pick->vector, &coords[k], &closest, &t);
    // A range test, so that a line without length (t not a number) hits nothing.
    if (!(t >= 0.0f && t <= 1.0f))
      continue;
    const float tol = pick->tol[0] + (pick->tol[1] - pick->tol[0]) * t;
    if (GeoDist(&coords[k], &closest) <= tol) {
      *par = t;
      return 1;
    }
  }
  return 0;
}
