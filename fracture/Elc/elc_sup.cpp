#include "Elc/elc_sup.h"

// Point location needs the result-mesh record, which this library does not hold yet. Until it
// does, every query answers "outside" and writes nothing, so a caller never reads a made-up
// closest point.

int
ClosestPointOnEdge(elcHandle *, int, GeoPoint, GeoPoint *, NatCoord *)
{
  return 0;
}

int
ClosestPointOnElement(elcHandle *, int, GeoPoint, GeoPoint *, NatCoord *)
{
  return 0;
}

int
ClosestPointInElement(elcHandle *, int, GeoPoint, GeoPoint *, NatCoord *)
{
  return 0;
}
