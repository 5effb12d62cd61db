// Planar point and segment operations in the parameter plane of a face.
#include "Geo/geo_defs.h"

#include <cmath>

namespace {

// Answers length, angle and nearest-point questions about 2D segments, working from the
// end-minus-start vector of a segment. Results go out through the last pointer. Zero lengths in
// the angle and short segments in the nearest-point search get fixed answers instead of a division
// by 0.
g2dPt
direction(const g2dSeg &s)
{
  return {s.p1.x - s.p0.x, s.p1.y - s.p0.y};
}

} // namespace

void
g2dXProd(const g2dSeg *s0, const g2dSeg *s1, float *out)
{
  g2dPt d0 = direction(*s0), d1 = direction(*s1);
  *out = d0.x * d1.y - d1.x * d0.y;
}

void
g2dDotProd(const g2dSeg *s0, const g2dSeg *s1, float *out)
{
  g2dPt d0 = direction(*s0), d1 = direction(*s1);
  *out = d0.x * d1.x + d0.y * d1.y;
}

void
g2dLen(const g2dSeg *seg, float *out)
{
  float len2;
  g2dLen2(seg, &len2);
  *out = std::sqrt(len2);
}

void
g2dLen2(const g2dSeg *seg, float *out)
{
  g2dPt d = direction(*seg);
  *out = d.x * d.x + d.y * d.y;
}

void
g2dMidPoint(const g2dSeg *seg, g2dPt *out)
{
  *out = g2dPt{(seg->p0.x + seg->p1.x) / 2.0f, (seg->p0.y + seg->p1.y) / 2.0f};
}

void
g2dCentroid(const g2dPt *pts, int n, g2dPt *out)
{
  float sx = 0.0f, sy = 0.0f;
  for (int i = 0; i < n; ++i) {
    sx += pts[i].x;
    sy += pts[i].y;
  }
  *out = g2dPt{sx / static_cast<float>(n), sy / static_cast<float>(n)};
}

void
g2dIncAngle(const g2dPt *p0, const g2dPt *p1, const g2dPt *p2, float *out)
{
  // Both segments start at the middle point p1, so the result is the angle at that corner: (1,0),
  // (0,0), (0,1) gives 90.
  g2dSeg s0 = {*p1, *p0};
  g2dSeg s1 = {*p1, *p2};
  float l0, l1, d;
  g2dLen(&s0, &l0);
  g2dLen(&s1, &l1);
  float prod = l0 * l1;
  if (prod == 0.0f) {
    *out = 0.0f;
    return;
  }
  g2dDotProd(&s0, &s1, &d);
  float c = d / prod;
  // Rounding can push the cosine just past 1 or -1, where acos gives NaN.
  if (c > 1.0f)
    c = 1.0f;
  if (c < -1.0f)
    c = -1.0f;
  *out = std::acos(c) * 57.29577951f;
}

void
g2dClstPtLine(const g2dSeg *seg, const g2dPt *pt, g2dPt *out)
{
  g2dPt d = direction(*seg);
  float len2 = d.x * d.x + d.y * d.y;
  if (len2 < 0.0001f) {
    *out = g2dPt{0.0f, 0.0f};
    return;
  }
  // s is not clamped, so the foot may fall outside the segment. For (0,0)-(4,0) and the point
  // (1,3), s is 4/16 and the foot is (1,0).
  float s = -((seg->p0.x - pt->x) * d.x + (seg->p0.y - pt->y) * d.y) / len2;
  *out = g2dPt{seg->p0.x + s * d.x, seg->p0.y + s * d.y};
}
