// The seven standard flaw shapes built as flaw descriptions in the flaw's own plane, their
// front-edge types and curve-fit choices, the centroid, and the release of a description.
#include "CrkObj/crk_flawshape.h"

#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

ArbPoint
pt(double x, double y)
{
  return {x, y, 0.0};
}

ArbPoint
scaled(const ArbPoint &p, double s)
{
  return {p.x * s, p.y * s, p.z * s};
}

// Interior points of an edge: the arc's points from index first to last inclusive, upwards
// or downwards; a range that runs the other way is empty.
struct Run {
  // Borrowed, not owned: the vector must outlive the Run. That holds here because Builder::arc
  // copies the points while the generator's arc still exists. A Run without an arc gives an edge
  // with no interior points.
  const std::vector<ArbPoint> *arc = nullptr;
  int first = 0, last = -1;
  int step = 1;
};

Run
upwards(const std::vector<ArbPoint> &arc, int first, int last)
{
  return {&arc, first, last, 1};
}

// Used where an edge runs against the direction in which its arc was generated. With 16 points,
// downwards(arc, 14, 1) takes 14, 13, ... 1; with 2 points the range 0 down to 1 is empty.
Run
downwards(const std::vector<ArbPoint> &arc, int first, int last)
{
  return {&arc, first, last, -1};
}

// Collects control points and edges, then hands them over in the description's own arrays.
class Builder {
public:
  explicit Builder(int type) : type_(type) {}

  // Returns the index by which edges refer to the point. The order of calls matters: finish
  // averages the points added first for the centroid.
  int point(ArbPoint p, int location)
  {
    pts_.push_back({p, {0, 0, 0}, location});
    return int(pts_.size()) - 1;
  }
  // The reference is into pts_, so it holds only until the next call of point. The callers here
  // make a new value from it with scaled before adding another point.
  const ArbPoint &at(int i) const
  {
    return pts_[size_t(i)].coords;
  }

  void line(int p0, int p1, int location, int type = CRK_EDGE_LINE)
  {
    edges_.push_back({p0, p1, {}, location, type});
  }
  void arc(int p0, int p1, Run run, int location, int type)
  {
    Edge e{p0, p1, {}, location, type};
    if (run.arc) {
      const int step = run.step;
      const int n = int(run.arc->size());
      // Indices outside the arc are skipped, so a range that a small point count pushes past the
      // end shortens the edge instead of reading outside the vector.
      for (int i = run.first; step > 0 ? i <= run.last : i >= run.last; i += step)
        if (i >= 0 && i < n)
          e.intr.push_back((*run.arc)[size_t(i)]);
    }
    edges_.push_back(e);
  }

  // Copies the collected points and edges into arrays the description owns, so the Builder and its
  // vectors can go afterwards. The trans_ fields stay zero for the caller to fill. The centroid
  // uses the first centroid_points control points, or however many there are if fewer.
  ArbCrackPointDesc finish(int centroid_points)
  {
    auto *d = static_cast<ArbCrackPointDesc>(utl_calloc(1, sizeof(arbCrackPointsDescRec)));
    d->type = type_;
    d->num_ctrl_pts = int(pts_.size());
    d->ctrl_pts = static_cast<CtrlPoint *>(utl_calloc(pts_.size(), sizeof(CtrlPoint)));
    std::copy(pts_.begin(), pts_.end(), d->ctrl_pts);
    d->num_ctrl_edges = int(edges_.size());
    d->ctrl_edges = static_cast<CtrlEdge *>(utl_calloc(edges_.size(), sizeof(CtrlEdge)));
    for (size_t k = 0; k < edges_.size(); k++) {
      const Edge &e = edges_[k];
      CtrlEdge &c = d->ctrl_edges[k];
      c.ctrl_pt0 = e.p0;
      c.ctrl_pt1 = e.p1;
      c.location = e.location;
      c.edge_type = e.type;
      c.num_intr_pts = int(e.intr.size());
      // An edge without interior points keeps the null pointers of the zeroed array.
      // ArbFreeCrackPointDesc applies the same count test, so the count and the two arrays must
      // stay in step.
      if (c.num_intr_pts > 0) {
        c.intr_pts = static_cast<ArbPoint *>(utl_calloc(e.intr.size(), sizeof(ArbPoint)));
        c.trans_intr_pts = static_cast<ArbPoint *>(utl_calloc(e.intr.size(), sizeof(ArbPoint)));
        std::copy(e.intr.begin(), e.intr.end(), c.intr_pts);
      }
    }
    // Normal (0, 0, 1) with offset 0 is the plane z = 0, in which the generators place their
    // points.
    d->plane_eqn[2] = 1.0;
    ArbFlawCentroid(std::min(centroid_points, d->num_ctrl_pts), d->ctrl_pts, &d->plane_centroid);
    return d;
  }

private:
  struct Edge {
    int p0, p1;
    std::vector<ArbPoint> intr;
    int location, type;
  };
  int type_;
  std::vector<CtrlPoint> pts_;
  std::vector<Edge> edges_;
};

// An elliptic arc of n points (and the spare slot the placement may fill).
std::vector<ArbPoint>
ellipse_arc(int n, double a, double b, double t0, double t1)
{
  // At least one point remains even when n is 0 or negative, so front() and back() are valid on
  // the result. The extra slot is cut off again below.
  std::vector<ArbPoint> arc(size_t(std::max(n, 1) + 1));
  ArbGenEllip(n, arc.data(), a, b, t0, t1);
  arc.resize(size_t(std::max(n, 1)));
  return arc;
}

// Point i of an arc; a layout index that a point count too small for the layout puts outside
// the arc takes its nearest end.
const ArbPoint &
arc_point(const std::vector<ArbPoint> &arc, int i)
{
  return arc[size_t(std::clamp(i, 0, int(arc.size()) - 1))];
}

} // namespace

// k counts the points of the edge with both ends. There is no step down to a lower degree: fit 4
// with 7 points gives the spline, not a cubic.
int
ArbFrontEdgeType(int fit, int k)
{
  if (fit == 4 && k >= 8)
    return 4;
  if (fit == 3 && k >= 6)
    return 3;
  if (fit == 2 && k >= 4)
    return 2;
  if (fit == 1 && k >= 2)
    return 1;
  return CRK_EDGE_CURVE;
}

int
ArbCurveFitChoice(int index)
{
  return index >= 1 && index <= 3 ? index + 1 : CRK_EDGE_CURVE;
}

int
ArbHalfEllipseFaces(float a, float b)
{
  if (b > a) {
    // The ratio is below 1 here. a = 1, b = 4 gives 0.25 and 4 faces; a = 1, b = 25 gives 0.04 and
    // 6; a = 1, b = 3 gives 0.3333, just above the limit, and 2.
    const double ratio = double(a) / double(b);
    if (ratio > 0.05 && ratio <= 0.333)
      return 4;
    if (ratio <= 0.05)
      return 6;
  }
  return 2;
}

// The requested count only selects among fixed sizes: with 2 faces, 24 becomes 36 and 36 becomes
// 128. The results divide evenly by 4, and the 128 used for 6 faces also by 8, as the layouts in
// HalfEllipsePoints need.
int
ArbHalfEllipseCount(int n_face, int num_pts)
{
  if (n_face == 2)
    return num_pts <= 35 ? 36 : 128;
  if (n_face == 4)
    return num_pts <= 63 ? 64 : 128;
  return 128;
}

int
ArbToggleCount(int index)
{
  return index == 0 ? 36 : index == 1 ? 64 : 128;
}

void
ArbGenEllip(int num_pts, ArbPointList pts, double a, double b, double start_ang, double finish_ang)
{
  auto at = [&](double t) { return ArbPoint{b * std::cos(t), a * std::sin(t), 0.0}; };
  pts[0] = at(start_ang);
  const double step = (finish_ang - start_ang) / 10000.0;
  // Written as a negated comparison so that a NaN step is caught too. A finish angle at or below
  // the start would leave the walks below without a single step.
  if (num_pts < 2 || !(step > 0.0) || !std::isfinite(step)) {
    // No arc to walk: every point is the start.
    for (int i = 1; i < num_pts; i++)
      pts[i] = pts[0];
    return;
  }
  // The first walk measures the arc by summing short chords; the second repeats exactly the same
  // steps and drops a point whenever the running sum passes the next equal share.
  double length = 0.0;
  ArbPoint prev = pts[0];
  for (double t = start_ang + step; t <= finish_ang; t += step) {
    const ArbPoint p = at(t);
    length += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  double sum = 0.0;
  int i = 1;
  prev = pts[0];
  for (double t = start_ang + step; t <= finish_ang; t += step) {
    const ArbPoint p = at(t);
    sum += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
    // With 5 points on an arc of length 8 the thresholds are 2, 4, 6 and 8. At most one point is
    // placed per step.
    if (i < num_pts && sum >= i * length / (num_pts - 1))
      pts[i++] = p;
  }
  // The last point walked is the end of the arc: at num_pts - 1, or in the spare slot when the
  // last threshold was met at the final step (point num_pts - 1 is then that point already).
  // (Thresholds that rounding left unmet take the end as well.)
  for (int k = i; k <= num_pts - 1; k++)
    pts[k] = prev;
  if (i == num_pts)
    pts[num_pts] = prev;
}

void
ArbGenThrough(int num_pts, ArbPointList pts, double a, double b, double c, double d)
{
  auto at = [&](double t) {
    // The quadratic takes the value a at t = 0, b at 0.5 and c at 1. For a = 1, b = 2, c = 1 it is
    // 1 + 4t - 4t^2, which is 2 half way.
    return ArbPoint{d * t, a + (4 * b - 3 * a - c) * t + (2 * c + 2 * a - 4 * b) * t * t, 0.0};
  };
  pts[0] = at(0.0);
  if (num_pts < 2)
    return;
  constexpr double step = 0.0001;
  double length = 0.0;
  ArbPoint prev = pts[0];
  for (double t = step; t <= 1.0; t += step) {
    const ArbPoint p = at(t);
    length += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
  }
  double sum = 0.0;
  int i = 1;
  prev = pts[0];
  for (double t = step; t <= 1.0; t += step) {
    const ArbPoint p = at(t);
    sum += std::hypot(p.x - prev.x, p.y - prev.y);
    prev = p;
    // Only interior points are placed here; the loop below writes the end. Unlike ArbGenEllip,
    // this needs no spare slot.
    if (i < num_pts - 1 && sum >= i * length / (num_pts - 1))
      pts[i++] = p;
  }
  for (int k = i; k < num_pts; k++)
    pts[k] = prev;
}

void
ArbFlawCentroid(int num_pts, CtrlPointList pts, ArbPoint *centroid)
{
  *centroid = {0.0, 0.0, 0.0};
  // No points leaves the centroid at the origin and avoids a division by zero.
  if (num_pts <= 0)
    return;
  for (int i = 0; i < num_pts; i++) {
    centroid->x += pts[i].coords.x;
    centroid->y += pts[i].coords.y;
    centroid->z += pts[i].coords.z;
  }
  centroid->x /= num_pts;
  centroid->y /= num_pts;
  centroid->z /= num_pts;
}

void
ArbFreeCrackPointDesc(ArbCrackPointDesc desc)
{
  if (!desc)
    return;
  if (desc->num_ctrl_pts != 0)
    utl_free(desc->ctrl_pts);
  // The interior arrays go before ctrl_edges, because their pointers are stored in it.
  for (int k = 0; k < desc->num_ctrl_edges; k++)
    if (desc->ctrl_edges[k].num_intr_pts > 0) {
      utl_free(desc->ctrl_edges[k].intr_pts);
      utl_free(desc->ctrl_edges[k].trans_intr_pts);
    }
  if (desc->num_ctrl_edges != 0)
    utl_free(desc->ctrl_edges);
  utl_free(desc);
}

ArbCrackPointDesc
QrtrEllipsePoints(float a, float b, int num_pts, int fit)
{
  const double A = a, B = b;
  const int N = num_pts;
  const std::vector<ArbPoint> arc = ellipse_arc(N, A, B, 0.0, kPi / 2.0);
  Builder f(1);
  // The declarators run left to right, which fixes the indices 0, 1, 2: the end on the x axis, the
  // corner and the end on the y axis. Their mean, used as the centroid, is about (b/3, a/3).
  const int p0 = f.point(arc.front(), 1), p1 = f.point(pt(0, 0), 1), p2 = f.point(arc.back(), 1);
  f.line(p0, p1, 1);
  f.line(p1, p2, 1);
  // The arc was generated from p0 to p2 while the edge runs from p2 to p0, so its points are taken
  // backwards. Indices 0 and N - 1 are the control points themselves.
  f.arc(p2, p0, downwards(arc, N - 2, 1), 0, ArbFrontEdgeType(fit, N));
  return f.finish(3);
}

ArbCrackPointDesc
HalfEllipsePoints(float a, float b, int n_face, int num_pts, int fit)
{
  const double A = a, B = b;
  // For N = 128: h = 64 points per half, q = 32, e = 16 and j = 48.
  const int N = num_pts, h = N / 2, q = N / 4, e = N / 8, j = 3 * h / 4;
  const std::vector<ArbPoint> R = ellipse_arc(h, A, B, 0.0, kPi / 2.0);
  const std::vector<ArbPoint> L = ellipse_arc(h, A, B, kPi / 2.0, kPi);
  Builder f(2);
  const int p0 = f.point(R.front(), 1), p1 = f.point(pt(0, 0), 1), p2 = f.point(L.back(), 1);
  // The exact apex replaces the last point of R and the first of L, so both halves meet in one
  // control point. The first four points are the same in every layout, which keeps the centroid at
  // about (0, a/4) whatever n_face is.
  const int p3 = f.point(pt(0, A), 0);
  if (n_face == 4 || n_face == 6) {
    // R and L mirror each other, index i of R matching h - 1 - i of L. With N = 64, R[15] and
    // L[16] are therefore a symmetric pair.
    const int p4 = f.point(arc_point(R, q - 1), 0);
    const int p5 = f.point(scaled(f.at(p0), 0.5), 0);
    const int p6 = f.point(arc_point(L, q), 0);
    const int p7 = f.point(scaled(f.at(p2), 0.5), 0);
    if (n_face == 4) {
      const int tq = ArbFrontEdgeType(fit, q);
      f.line(p0, p5, 1);
      f.line(p5, p1, 1);
      f.line(p2, p7, 1);
      f.line(p7, p1, 1);
      // With N = 64 this takes L[30] to L[17], and the next edge L[15] to L[1]; L[16] is p6, which
      // joins them.
      f.arc(p2, p6, downwards(L, h - 2, q + 1), 0, tq);
      f.arc(p6, p3, downwards(L, q - 1, 1), 0, tq);
      f.arc(p0, p4, upwards(R, 1, q - 2), 0, tq);
      f.arc(p4, p3, upwards(R, q, h - 2), 0, tq);
      f.line(p3, p1, 0);
      f.line(p4, p5, 0, CRK_EDGE_MOUTH);
      f.line(p6, p7, 0, CRK_EDGE_MOUTH);
      return f.finish(4);
    }
    // The outer pair for six faces: with N = 128, R[15] and L[48] are symmetric, and their mouth
    // points lie at three quarters of b.
    const int p8 = f.point(arc_point(R, e - 1), 0);
    const int p9 = f.point(scaled(f.at(p0), 0.75), 0);
    const int p10 = f.point(arc_point(L, j), 0);
    const int p11 = f.point(scaled(f.at(p2), 0.75), 0);
    const int te = ArbFrontEdgeType(fit, e), tq = ArbFrontEdgeType(fit, q);
    f.line(p0, p9, 1);
    f.line(p9, p5, 1);
    f.line(p5, p1, 1);
    f.line(p2, p11, 1);
    f.line(p11, p7, 1);
    f.line(p7, p1, 1);
    f.arc(p2, p10, downwards(L, h - 2, j + 1), 0, te);
    f.arc(p10, p6, downwards(L, j - 1, q + 1), 0, te);
    f.arc(p6, p3, downwards(L, q - 1, 1), 0, tq);
    f.arc(p0, p8, upwards(R, 1, e - 2), 0, te);
    f.arc(p8, p4, upwards(R, e, q - 2), 0, te);
    f.arc(p4, p3, upwards(R, q, h - 2), 0, tq);
    f.line(p3, p1, 0);
    f.line(p4, p5, 0, CRK_EDGE_MOUTH);
    f.line(p6, p7, 0, CRK_EDGE_MOUTH);
    f.line(p8, p9, 0, CRK_EDGE_MOUTH);
    f.line(p10, p11, 0, CRK_EDGE_MOUTH);
    return f.finish(4);
  }
  const int th = ArbFrontEdgeType(fit, h);
  f.line(p0, p1, 1);
  f.line(p1, p2, 1);
  f.arc(p2, p3, downwards(L, h - 2, 1), 0, th);
  f.arc(p0, p3, upwards(R, 1, h - 2), 0, th);
  f.line(p3, p1, 0);
  return f.finish(4);
}

ArbCrackPointDesc
FullEllipsePoints(float a, float b, int num_pts, int fit)
{
  (void)fit;
  const double A = a, B = b;
  const int q = num_pts / 4;
  std::vector<ArbPoint> Q[4];
  for (int k = 0; k < 4; k++)
    Q[k] = ellipse_arc(q, A, B, k * kPi / 2.0, (k + 1) * kPi / 2.0);
  Builder f(3);
  const int p0 = f.point(pt(0, 0), 0), p1 = f.point(pt(B, 0), 0), p2 = f.point(pt(0, A), 0);
  const int p3 = f.point(pt(-B, 0), 0), p4 = f.point(pt(0, -A), 0);
  for (int p : {p1, p2, p3, p4})
    f.line(p0, p, 0);
  // The curved edges start on the x axis and end on the y axis, so the second and fourth quarters
  // are walked backwards.
  f.arc(p1, p2, upwards(Q[0], 1, q - 2), 0, CRK_EDGE_CURVE);
  f.arc(p3, p2, downwards(Q[1], q - 2, 1), 0, CRK_EDGE_CURVE);
  f.arc(p3, p4, upwards(Q[2], 1, q - 2), 0, CRK_EDGE_CURVE);
  f.arc(p1, p4, downwards(Q[3], q - 2, 1), 0, CRK_EDGE_CURVE);
  return f.finish(5);
}

ArbCrackPointDesc
PartEllipsePoints(float a, float b, float c, int num_pts, int fit)
{
  const double A = a, B = b, C = c;
  const int N = num_pts;
  // Each limit is a multiple of 90 plus 15, so a last piece of 15 degrees or less is merged into
  // the one before. 100 degrees is one arc; 130 degrees is 0 to 90 and 90 to 130.
  const int n = C <= 105.0 ? 1 : C <= 195.0 ? 2 : C <= 285.0 ? 3 : 4;
  std::vector<int> count(size_t(n), N);
  if (n > 1) {
    // An angle that is not a number (a file's readers pass it unchecked) gives empty arcs.
    const double share = 90.0 / C * N;
    const int m = std::isfinite(share) && share >= 0.0 && share <= N ? int(share) : 0;
    for (int k = 0; k < n - 1; k++)
      count[size_t(k)] = m;
    // For 130 degrees and N = 16 the share is 11.08, so m = 11 and the last arc gets 5. For 270
    // degrees m = 5, and the 11 left over are capped at 5.
    count[size_t(n - 1)] = std::min(N - m, m);
  }
  std::vector<std::vector<ArbPoint>> arcs(static_cast<size_t>(n));
  for (int k = 0; k < n; k++) {
    const double t1 = k == n - 1 ? C * kPi / 180.0 : (k + 1) * kPi / 2.0;
    arcs[size_t(k)] = ellipse_arc(count[size_t(k)], A, B, k * kPi / 2.0, t1);
  }
  Builder f(4);
  const int p0 = f.point(arcs[0].front(), 1), p1 = f.point(pt(0, 0), 1);
  const int p2 = f.point(arcs[size_t(n - 1)].back(), 1);
  std::vector<int> ends = {p2}; // the end of arc n-1, then of arcs n-2 down to 0 ... as P3..
  for (int k = n - 2; k >= 0; k--)
    ends.push_back(f.point(arcs[size_t(k)].back(), 0));
  f.line(p0, p1, 1);
  f.line(p1, p2, 1);
  for (int k = 0; k < n; k++) {
    const int arc = n - 1 - k, m = count[size_t(arc)];
    // Arc n - 1 - k is walked from its end to its start, which is the end of the previous arc,
    // ends[k + 1]. The first arc starts at p0 instead.
    const int to = k + 1 < n ? ends[size_t(k + 1)] : p0;
    f.arc(ends[size_t(k)], to, downwards(arcs[size_t(arc)], m - 2, 1), 0, ArbFrontEdgeType(fit, m));
  }
  // Starts at 1 because the radius to ends[0], which is p2, is already drawn as a surface edge.
  for (int k = 1; k < n; k++)
    f.line(ends[size_t(k)], p1, 0);
  return f.finish(n + 2);
}

ArbCrackPointDesc
ThroughPoints(float a, float b, float c, float d, int num_pts, int fit)
{
  const double A = a, B = b, C = c, D = d;
  const int N = std::max(num_pts, 1);
  std::vector<ArbPoint> par(static_cast<size_t>(N));
  ArbGenThrough(N, par.data(), A, B, C, D);
  Builder f(5);
  const int p0 = f.point(par.front(), 1), p1 = f.point(pt(0, 0), 1), p2 = f.point(pt(D, 0), 1);
  const int p3 = f.point(par.back(), 1);
  f.line(p0, p1, 1);
  f.line(p1, p2, 1);
  f.line(p2, p3, 1);
  f.arc(p3, p0, downwards(par, N - 2, 1), 0, ArbFrontEdgeType(fit, num_pts));
  return f.finish(4);
}

ArbCrackPointDesc
ExtHalfEllipsePoints(float a, float b, float c, int num_pts, int fit)
{
  const double A = a, B = b, C = c;
  const int h = num_pts / 2;
  // ellipse_arc takes the y semi-axis first, hence C before A. The quarters are built about the
  // origin and then moved out by half the flat width.
  std::vector<ArbPoint> R = ellipse_arc(h, C, A, 0.0, kPi / 2.0);
  std::vector<ArbPoint> L = ellipse_arc(h, C, A, kPi / 2.0, kPi);
  for (ArbPoint &p : R)
    p.x += B / 2.0;
  for (ArbPoint &p : L)
    p.x -= B / 2.0;
  Builder f(6);
  const int p0 = f.point(R.front(), 1), p1 = f.point(L.back(), 1);
  const int p2 = f.point(pt(B / 2.0, 0), 1), p3 = f.point(pt(-B / 2.0, 0), 1);
  const int p4 = f.point(R.back(), 0), p5 = f.point(pt(-B / 2.0, C), 0);
  const int th = ArbFrontEdgeType(fit, h);
  f.arc(p0, p4, upwards(R, 1, h - 2), 0, th);
  f.line(p4, p5, 0);
  f.arc(p1, p5, downwards(L, h - 2, 1), 0, th);
  f.line(p5, p3, 0);
  f.line(p4, p2, 0);
  f.line(p1, p3, 1);
  f.line(p0, p2, 1);
  f.line(p2, p3, 1);
  return f.finish(6);
}

ArbCrackPointDesc
DonutPoints(float a, float b, float c, float d, int inner, int outer, int num_pts, int fit)
{
  (void)fit;
  const double A = a, B = b, C = c, D = d;
  const int q = num_pts / 4;
  Builder f(7);
  const int li = inner == 1 ? 1 : 0, lo = outer == 1 ? 1 : 0;
  // Inner points become indices 0 to 3 and outer ones 4 to 7, in the same angular order. The
  // radial edges (i, i + 4) and the ring offset 4 * ring rely on this.
  const ArbPoint in[4] = {pt(C, 0), pt(0, A), pt(-C, 0), pt(0, -A)};
  const ArbPoint out[4] = {pt(D, 0), pt(0, B), pt(-D, 0), pt(0, -B)};
  for (const ArbPoint &p : in)
    f.point(p, li);
  for (const ArbPoint &p : out)
    f.point(p, lo);
  for (int i = 0; i < 4; i++)
    f.line(i, i + 4, 0);
  for (int ring = 0; ring < 2; ring++)
    for (int k = 0; k < 4; k++) {
      const double sa = ring == 0 ? A : B, sb = ring == 0 ? C : D;
      const std::vector<ArbPoint> arc = ellipse_arc(q, sa, sb, k * kPi / 2.0, (k + 1) * kPi / 2.0);
      const int base = 4 * ring;
      // The modulo closes the ring: for k = 3 the edge returns to the ring's first point.
      f.arc(base + k, base + (k + 1) % 4, upwards(arc, 1, q - 2), ring == 0 ? li : lo,
            CRK_EDGE_CURVE);
    }
  return f.finish(5);
}
