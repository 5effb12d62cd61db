#ifndef SPL_INT_H
#define SPL_INT_H

// What the files of the spline module share: the parameter snapping, the span search and the
// local knots of the end conditions, used alike by curves and by each direction of a patch.

#include "Spl/spl_defs.h"

namespace spl {

/// Parameters outside the range by no more than this are moved onto the range (1.0e5 is meant:
/// callers rely on far-off parameters being evaluated at the ends).
constexpr float TOLER = 100000.0f;

/// The parameter range [lo, hi] of one direction with last control-point index n.
inline void
range(Spl_bdy_cond cond, const float *knots, int n, float *lo, float *hi)
{
  *lo = cond == FREE_END_NET ? knots[2] : knots[0];
  *hi = knots[n];
}

/// Moves *par onto [lo, hi] when it lies outside by no more than TOLER; true when it is then
/// inside (a NaN never is).
inline bool
snap(float *par, float lo, float hi)
{
  if (lo - TOLER <= *par && *par <= lo)
    *par = lo;
  else if (hi <= *par && *par <= hi + TOLER)
    *par = hi;
  return *par >= lo && *par <= hi;
}

/// Span of a parameter inside the range: a parameter on an interior knot belongs to the span on
/// its left. FREE_END_NET spans k = 2 .. n−1 are [u[k], u[k+1]]; the others k = 1 .. n are
/// [u[k−1], u[k]].
inline int
span(Spl_bdy_cond cond, const float *knots, int n, float par)
{
  if (cond == FREE_END_NET) {
    int k = 2;
    while (k < n - 1 && knots[k + 1] < par)
      ++k;
    return k;
  }
  int k = 1;
  while (k < n && knots[k] < par)
    ++k;
  return k;
}

/// The six local knots of span k of a PSEUDO_END_NET or MULTIPLE_END_NET direction: the end
/// spans extend the knots linearly or repeat them; elsewhere the span positions k−3 .. k+2.
void end_knots(Spl_bdy_cond cond, int k, const float *knots, int n, float loc[6]);

/// The coordinates of a GeoPoint array as the float triples that the evaluators take.
inline float (*triples(GeoPoint *pts))[3]
{
  return reinterpret_cast<float(*)[3]>(pts);
}

} // namespace spl

#endif
