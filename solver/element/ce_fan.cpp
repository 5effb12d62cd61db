// Near-field integration over the current element as a fan of triangles about the projection of
// the field point, each split into two right triangles.
#include "element/ce_fan.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"
#include "element/ce_projection.h"
#include "element/ce_quadrature.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using RightTriangleRule = int (*)(const int *, const int *, double *, double *, int *);

// One request: the apex, the rule and the integrand.
struct FanRequest {
  double apex_uv[2];
  double x[3];
  double distance;
  int code;
  int order1;
  int order2;
  CeAccumulate integrand;
  int values;
  int mode;
  RightTriangleRule rule;
};

// Where one edge's points go: the fan buffer, or a stored fan of the cache below. The shape
// arrays that are plain copies of the shape values (first in modes 0 and 1, second in mode 0)
// are the shape values themselves.
struct FanPoints {
  double (*xyz)[3];
  double (*normal)[3];
  double *weight;
  double (*n)[CE_MAX_NODES];
  double (*first)[CE_MAX_NODES];
  double (*second)[CE_MAX_NODES];
};

// One right triangle of an edge whose rule is taken and whose points are still to be mapped:
// its rule at rule_points[2 at], rule_weights[at].
struct StagedTriangle {
  double t0, t1, sign;
  int count;
  int at;
};

// Two right triangles' rules at most are staged at once.
static_assert(CE_FAN_MAX_POINTS >= 2 * PQT_MAX_POINTS);

// The points of one edge's fan, 8 node slots per point.
struct FanBuffer {
  int count;
  double uv[CE_FAN_MAX_POINTS][2];
  double xyz[CE_FAN_MAX_POINTS][3];
  double normal[CE_FAN_MAX_POINTS][3];
  double jac[CE_FAN_MAX_POINTS];
  double weight[CE_FAN_MAX_POINTS];
  double n[CE_FAN_MAX_POINTS][CE_MAX_NODES];
  double first[CE_FAN_MAX_POINTS][CE_MAX_NODES];
  double second[CE_FAN_MAX_POINTS][CE_MAX_NODES];
  // The rules of one edge's right triangles before they are mapped.
  int staged;
  StagedTriangle triangle[2];
  double rule_points[2 * CE_FAN_MAX_POINTS];
  double rule_weights[CE_FAN_MAX_POINTS];
};

struct FanState {
  FanRequest request;
  FanBuffer buffer;
  // The traction shapes of one chunk on an element with a singular front side.
  double traction_first[CE_FAN_CHUNK][CE_MAX_NODES];
};

constinit thread_local TulHeapState<FanState> t_fan;

FanState &
fan()
{
  return t_fan.get();
}
TUL_HEAP_THREAD_STATE(fan, FanState);

// The mapped points of an edge (positions, normals, weights) and its regularised shape arrays
// are a function of the element's nodes, the apex, the edge, its right triangles' ends and
// rules, and the regularisation mode alone. Collocation points off the element whose
// projection falls on the same corner or edge point, and rules that do not depend on the
// distance, give the same edges again: the cache keeps the most recent edges of the current
// element, matched on the exact bits of all those inputs, and hands a stored edge to the
// integrand as it was computed. It is the thread's own and starts empty on every thread.
constexpr int FAN_CACHE_POINTS = 16384;
constexpr int FAN_CACHE_EDGES = 64;

struct CachedEdge {
  int used;
  int edge, mode, staged, count, at;
  double apex[2];
  StagedTriangle triangle[2];
};

struct FanCache {
  // The element the stored edges belong to.
  int valid;
  int type, nodes, width;
  double xyz[CE_MAX_NODES][3];
  int next_edge, next_point;
  CachedEdge edges[FAN_CACHE_EDGES];
  double rule_points[FAN_CACHE_POINTS][2];
  double rule_weights[FAN_CACHE_POINTS];
  double xyz_of[FAN_CACHE_POINTS][3];
  double normal[FAN_CACHE_POINTS][3];
  double weight[FAN_CACHE_POINTS];
  // The shape values, or the first array where it is not a copy of them (mode 2 and 3).
  double first[FAN_CACHE_POINTS][CE_MAX_NODES];
  double second[FAN_CACHE_POINTS][CE_MAX_NODES];
};

thread_local std::unique_ptr<FanCache> g_fan_cache;

bool
same_bits(const void *a, const void *b, size_t bytes)
{
  return std::memcmp(a, b, bytes) == 0;
}

// The cache for the current element: emptied when the element's nodes (or the register width
// of the geometry loops) differ from those of the stored edges.
FanCache &
fan_cache_for_element()
{
  if (!g_fan_cache) {
    // Left uninitialised but for the marks: the points are written before they are read.
    g_fan_cache.reset(new FanCache);
    g_fan_cache->valid = 0;
  }
  FanCache &c = *g_fan_cache;
  const CeCurrent &ce = *ce_current();
  const int width = ce_register_width();
  const size_t bytes = sizeof(double) * 3 * size_t(ce.nodes);
  if (c.valid && c.type == ce.type && c.nodes == ce.nodes && c.width == width &&
      same_bits(c.xyz, ce.xyz, bytes))
    return c;
  c.valid = 1;
  c.type = ce.type;
  c.nodes = ce.nodes;
  c.width = width;
  std::memcpy(c.xyz, ce.xyz, bytes);
  c.next_edge = 0;
  c.next_point = 0;
  for (CachedEdge &e : c.edges)
    e.used = 0;
  return c;
}

// The stored edge matching the staged triangles of edge, or null.
const CachedEdge *
find_edge(const FanCache &c, const double apex[2], int edge, int mode)
{
  const FanBuffer &buf = fan().buffer;
  for (const CachedEdge &e : c.edges) {
    if (!e.used || e.edge != edge || e.mode != mode || e.staged != buf.staged ||
        e.count != buf.count || !same_bits(e.apex, apex, sizeof e.apex))
      continue;
    bool same = true;
    for (int i = 0; same && i < buf.staged; i++) {
      const StagedTriangle &a = e.triangle[i], &b = buf.triangle[i];
      same = a.count == b.count && same_bits(&a.t0, &b.t0, sizeof a.t0) &&
             same_bits(&a.t1, &b.t1, sizeof a.t1) && same_bits(&a.sign, &b.sign, sizeof a.sign) &&
             same_bits(c.rule_points[e.at + a.at], buf.rule_points + 2 * b.at,
                       sizeof(double) * 2 * size_t(a.count)) &&
             same_bits(c.rule_weights + e.at + a.at, buf.rule_weights + b.at,
                       sizeof(double) * size_t(a.count));
    }
    if (same)
      return &e;
  }
  return nullptr;
}

// Room for the staged edge: the next slot and the next run of points, dropping the stored
// edges they overlap. Records the key; the points are filled by the caller.
CachedEdge &
store_edge(FanCache &c, const double apex[2], int edge, int mode)
{
  const FanBuffer &buf = fan().buffer;
  if (c.next_point + buf.count > FAN_CACHE_POINTS)
    c.next_point = 0;
  const int at = c.next_point;
  c.next_point += buf.count;
  for (CachedEdge &e : c.edges)
    if (e.used && e.at < at + buf.count && at < e.at + e.count)
      e.used = 0;
  CachedEdge &e = c.edges[c.next_edge];
  c.next_edge = (c.next_edge + 1) % FAN_CACHE_EDGES;
  e.used = 1;
  e.edge = edge;
  e.mode = mode;
  e.staged = buf.staged;
  e.count = buf.count;
  e.at = at;
  e.apex[0] = apex[0];
  e.apex[1] = apex[1];
  for (int i = 0; i < buf.staged; i++) {
    e.triangle[i] = buf.triangle[i];
    const StagedTriangle &t = buf.triangle[i];
    std::memcpy(c.rule_points[at + t.at], buf.rule_points + 2 * t.at,
                sizeof(double) * 2 * size_t(t.count));
    std::memcpy(c.rule_weights + at + t.at, buf.rule_weights + t.at,
                sizeof(double) * size_t(t.count));
  }
  return e;
}

// The arrays of mode in the fan buffer.
FanPoints
buffer_points(int mode)
{
  FanBuffer &buf = fan().buffer;
  if (mode == CE_REG_NONE)
    return {buf.xyz, buf.normal, buf.weight, buf.n, buf.n, buf.n};
  if (mode == CE_REG_VALUE)
    return {buf.xyz, buf.normal, buf.weight, buf.n, buf.n, buf.second};
  return {buf.xyz, buf.normal, buf.weight, buf.n, buf.first, buf.second};
}

// The arrays of a stored edge; in modes 2 and 3 the shape values stay in the buffer.
FanPoints
cached_points(FanCache &c, const CachedEdge &e)
{
  FanPoints p = {c.xyz_of + e.at, c.normal + e.at, c.weight + e.at,
                 c.first + e.at,  c.first + e.at,  c.second + e.at};
  if (e.mode == CE_REG_NONE)
    p.second = p.first;
  else if (e.mode != CE_REG_VALUE)
    p.n = fan().buffer.n;
  return p;
}

const int max_nodes = CE_MAX_NODES;
/// Height over base below which a right triangle of a point on the element is flat.
constexpr double FLAT_TRIANGLE_RATIO = 0.02;
const int two = 2;

// One right triangle of an edge's fan: the sub-edge from the edge point at t0 to that at t1.
struct RightTriangle {
  double t0, t1;
  double a; // height: apex point to the foot
  double b; // base: foot to the end of the sub-edge
  double sign;
};

void
edge_point(int edge, double t, double xyz[3])
{
  double uv[2];
  if (!ce_edge_param(&edge, &t, uv))
    return;
  ce_uv_to_xyz(uv, xyz);
}

// Maps rule points (xi, eta) into the buffer: (u, v) = apex + xi (a + eta b) with a = P0 - apex
// and b = P1 - P0; the parametric Jacobian of the map is xi (a x b), and the rule's weights
// already hold the factor xi. Positions, normals and weights go to out at start.
void
pt_edge_st_quad_setup(const double apex[2],
                      int edge,
                      double t0,
                      double t1,
                      double sign,
                      int count,
                      const double *points,
                      const double *weights,
                      int start,
                      const FanPoints &out)
{
  FanBuffer &buf = fan().buffer;
  double p0[2], p1[2];
  if (!ce_edge_param(&edge, &t0, p0) || !ce_edge_param(&edge, &t1, p1))
    return;
  const double a[2] = {p0[0] - apex[0], p0[1] - apex[1]};
  const double b[2] = {p1[0] - p0[0], p1[1] - p0[1]};
  const double c = a[0] * b[1] - a[1] * b[0];
  for (int p = 0; p < count; p++) {
    const double xi = points[2 * p], eta = points[2 * p + 1];
    buf.uv[start + p][0] = apex[0] + xi * (a[0] + eta * b[0]);
    buf.uv[start + p][1] = apex[1] + xi * (a[1] + eta * b[1]);
  }
  vec_ce_uv_to_xyz_ni(&count, buf.uv[start], &two, out.n[start], out.xyz[start], out.normal[start],
                      buf.jac + start);
  for (int p = 0; p < count; p++)
    out.weight[start + p] = c * sign * buf.jac[start + p] * weights[p];
  buf.count = start + count;
  if (count == 1) {
    echo_v3_array("pt_edge X ", out.xyz[start], 1);
    echo_v3_array("pt_edge N ", out.normal[start], 1);
    std::fprintf(tul_output(), " pt_edge W  %.10g\n", out.weight[start]);
  }
}

// Maps the staged right triangles of edge into out, one after the other.
void
map_staged(int edge, const FanPoints &out)
{
  const FanRequest &rq = fan().request;
  FanBuffer &buf = fan().buffer;
  buf.count = 0;
  for (int i = 0; i < buf.staged; i++) {
    const StagedTriangle &t = buf.triangle[i];
    pt_edge_st_quad_setup(rq.apex_uv, edge, t.t0, t.t1, t.sign, t.count, buf.rule_points + 2 * t.at,
                          buf.rule_weights + t.at, buf.count, out);
  }
}

// The rules of one edge: every right triangle with a base longer than the tolerance, staged
// (buf.count counts their points). A rule of a single point is echoed when it is mapped, so
// that edge is mapped into the buffer at once, in the order of the messages; false then.
bool
right_triangle_quad_setup(int edge, const RightTriangle *tri, int count)
{
  const FanRequest &rq = fan().request;
  FanBuffer &buf = fan().buffer;
  buf.count = 0;
  buf.staged = 0;
  bool staging = true;
  for (int i = 0; i < count; i++) {
    const RightTriangle &t = tri[i];
    if (cd_zero_distance(t.b))
      continue;
    pqt_set_triangle(&rq.distance, &t.a, &t.b);
    // A point on the element close to an edge, in a slender element or next to the front side
    // of a quarter-point element (whose map is far shorter across the front than along it),
    // lies at a small fraction of the base from the foot of a flat right triangle: the kernel
    // peaks at the foot within that fraction, which the plain rule's Gauss points along the
    // base miss. The base is then cut into panels growing from the foot, each with the plain
    // rule's order (split triangles only, whose base starts at the foot).
    const bool flat = rq.distance == 0.0 && rq.code >= 0 && rq.rule == pqt_conv_rule &&
                      t.a < FLAT_TRIANGLE_RATIO * t.b;
    // A point on a quarter-point element: the map's squeeze across the front makes the
    // integrand vary on scales the table's rules do not resolve (pqt_AdivB_simple_graded_rule).
    const bool graded = rq.distance == 0.0 && rq.rule == pqt_AdivB_simple_utab_vtab &&
                        ce_geometry()->quarter_edges > 0;
    const RightTriangleRule rule =
        flat ? pqt_conv_graded_rule : (graded ? pqt_AdivB_simple_graded_rule : rq.rule);
    int n = 0;
    double *points = buf.rule_points + 2 * buf.count, *weights = buf.rule_weights + buf.count;
    if (!rule(&rq.order1, &rq.order2, weights, points, &n) || n <= 0)
      continue;
    if (buf.count + n > CE_FAN_MAX_POINTS) {
      std::fprintf(tul_output(), " QUAD POINT LIMIT EXCEEDED !! %d %d\n", buf.count + n,
                   CE_FAN_MAX_POINTS);
      continue;
    }
    buf.triangle[buf.staged++] = StagedTriangle{t.t0, t.t1, t.sign, n, buf.count};
    buf.count += n;
    if (n == 1 && staging) {
      map_staged(edge, buffer_points(rq.mode));
      staging = false;
    } else if (!staging) {
      const StagedTriangle &s = buf.triangle[buf.staged - 1];
      pt_edge_st_quad_setup(rq.apex_uv, edge, s.t0, s.t1, s.sign, s.count, points, weights, s.at,
                            buffer_points(rq.mode));
    }
  }
  return staging;
}

// Two right triangles split at the foot of the perpendicular from the apex point onto the
// edge's curve continued past its corners; when the foot lies beyond a corner, the negative
// triangle cancels the part outside the fan triangle. The rules are staged as by
// right_triangle_quad_setup.
bool
ce_integration_triangles(int edge, const double apex_xyz[3])
{
  double foot[3], foot_uv[2], height = 0.0, t = 0.0;
  const int unbounded = 0;
  ce_project_to_edge(apex_xyz, &edge, &unbounded, foot, foot_uv, &height, &t);
  double c1[3], c2[3], b1, b2;
  edge_point(edge, 0.0, c1);
  edge_point(edge, 1.0, c2);
  v3_dist(foot, c1, &b1);
  v3_dist(foot, c2, &b2);
  const RightTriangle tri[2] = {{t, 0.0, height, b1, -1.0}, {t, 1.0, height, b2, 1.0}};
  return right_triangle_quad_setup(edge, tri, 2);
}

// The whole fan triangle of the edge under one rule, staged likewise.
bool
ce_single_triangle(int edge, const double apex_xyz[3])
{
  double foot[3], foot_uv[2], height = 0.0, t = 0.0;
  const int unbounded = 0;
  ce_project_to_edge(apex_xyz, &edge, &unbounded, foot, foot_uv, &height, &t);
  double c1[3], c2[3], base;
  edge_point(edge, 0.0, c1);
  edge_point(edge, 1.0, c2);
  v3_dist(c1, c2, &base);
  const RightTriangle tri[1] = {{0.0, 1.0, height, base, 1.0}};
  return right_triangle_quad_setup(edge, tri, 1);
}

void
clear(double *out, int count)
{
  if (!out)
    return;
  for (int i = 0; i < count; i++)
    out[i] = 0.0;
}

void
accumulate_in_triangles(bool single, double *out_a, double *out_b)
{
  const FanRequest &rq = fan().request;
  FanBuffer &buf = fan().buffer;
  const CeCurrent &ce = *ce_current();
  // Only the apex's position is needed: its normal may vanish (a quarter-point node).
  double apex_xyz[3];
  ce_uv_to_xyz(rq.apex_uv, apex_xyz);
  clear(out_a, ce.nodes * rq.values);
  clear(out_b, ce.nodes * rq.values);
  int edges = 0;
  ce_query_edges(&edges);
  FanCache *cache = nullptr;
  // On an element with a singular front side the traction kernels take the traction shapes,
  // formed from the plain shape values of the first array (modes 0 and 1). The Taylor modes
  // subtract the apex's values, which are infinite on the front side: the traction equation
  // is not collocated on such an element (it has no coincident partner).
  const CeTractionShapes &traction = ce_geometry()->traction;
  const bool singular = traction.active && ce_traction_kernels(rq.integrand);
  if (singular && rq.mode != CE_REG_NONE && rq.mode != CE_REG_VALUE) {
    mark_error_i(" traction-singular element met by a Taylor-regularised integral ", ce.element);
    return;
  }
  for (int e = 1; e <= edges; e++) {
    int on_edge = 0;
    ce_uv_on_edge(&e, rq.apex_uv, &on_edge);
    if (on_edge)
      continue;
    const bool staged =
        single ? ce_single_triangle(e, apex_xyz) : ce_integration_triangles(e, apex_xyz);
    if (buf.count == 0)
      continue;
    FanPoints points = buffer_points(rq.mode);
    bool regularised = false;
    if (staged) {
      // A mode outside 0..3 is reported by regularize_shapes on every call: never stored.
      if (rq.mode >= CE_REG_NONE && rq.mode <= CE_REG_PARAM && buf.count <= FAN_CACHE_POINTS) {
        if (!cache)
          cache = &fan_cache_for_element();
        if (const CachedEdge *hit = find_edge(*cache, rq.apex_uv, e, rq.mode)) {
          points = cached_points(*cache, *hit);
          regularised = true;
        } else {
          points = cached_points(*cache, store_edge(*cache, rq.apex_uv, e, rq.mode));
        }
      }
      if (!regularised)
        map_staged(e, points);
    }
    if (!regularised)
      regularize_shapes(rq.apex_uv, &rq.mode, &ce.nodes, &max_nodes, &buf.count, &buf.uv[0][0],
                        &points.n[0][0], &points.first[0][0], &points.second[0][0]);
    for (int first = 0; first < buf.count; first += CE_FAN_CHUNK) {
      const int m = buf.count - first < CE_FAN_CHUNK ? buf.count - first : CE_FAN_CHUNK;
      const double *shapes = points.first[first];
      if (singular) {
        ce_traction_shapes(traction, ce.nodes, m, max_nodes, shapes, &fan().traction_first[0][0]);
        shapes = &fan().traction_first[0][0];
      }
      rq.integrand(rq.x, &m, &ce.nodes, &max_nodes, points.xyz[first], points.normal[first],
                   points.weight + first, points.second[first], shapes, out_a, out_b);
    }
  }
}

} // namespace

void
regularize_shapes(const double apex[2],
                  const int *mode,
                  const int *nodes,
                  const int *ld,
                  const int *count,
                  const double *uv,
                  const double *n,
                  double *first,
                  double *second)
{
  if (*mode < CE_REG_NONE || *mode > CE_REG_PARAM) {
    mark_error_i(" regularize_shapes: Illegal regop ", *mode);
    return;
  }
  // Modes 2 and 3 both take the parametric derivatives: the tangent-plane gradients of the
  // Taylor form projected on X_u and X_v are the same numbers.
  const int nn = *nodes, l = *ld;
  double n0[CE_MAX_NODES] = {}, du[CE_MAX_NODES] = {}, dv[CE_MAX_NODES] = {};
  if (*mode != CE_REG_NONE)
    ce_uv_to_ni(apex, n0, du, dv);
  // One loop per mode, so that each runs without a branch per value.
  for (int p = 0; p < *count; p++) {
    const double *np = n + static_cast<long>(p) * l;
    double *f = first + static_cast<long>(p) * l, *s = second + static_cast<long>(p) * l;
    switch (*mode) {
    case CE_REG_NONE:
      if (f != np)
        for (int k = 0; k < nn; k++)
          f[k] = np[k];
      if (s != np)
        for (int k = 0; k < nn; k++)
          s[k] = np[k];
      break;
    case CE_REG_VALUE:
      if (f != np)
        for (int k = 0; k < nn; k++)
          f[k] = np[k];
      for (int k = 0; k < nn; k++)
        s[k] = np[k] - n0[k];
      break;
    default: {
      const double dx = uv[2 * p] - apex[0], dy = uv[2 * p + 1] - apex[1];
      for (int k = 0; k < nn; k++) {
        f[k] = np[k] - n0[k];
        s[k] = np[k] - n0[k] - (du[k] * dx + dv[k] * dy);
      }
      break;
    }
    }
  }
}

void
integrate_in_triangles(const double x[3],
                       const double apex[2],
                       const double *distance,
                       const int *code,
                       const int *order1,
                       const int *order2,
                       double *out_a,
                       double *out_b,
                       CeAccumulate integrand,
                       const int *values,
                       const int *mode)
{
  FanRequest &rq = fan().request;
  rq.apex_uv[0] = apex[0];
  rq.apex_uv[1] = apex[1];
  for (int a = 0; a < 3; a++)
    rq.x[a] = x[a];
  rq.distance = *distance;
  rq.code = *code;
  rq.order1 = *order1;
  rq.order2 = *order2;
  rq.integrand = integrand;
  rq.values = *values;
  rq.mode = *mode;
  switch (*code < 0 ? -*code : *code) {
  case 8:
    rq.rule = pqt_sdivr7_pqu_tabv;
    break;
  case 9:
    rq.rule = pqt_AdivB_rule;
    break;
  case 10:
    rq.rule = pqt_AdivB_utab_vtab;
    break;
  case 12:
    rq.rule = pqt_AdivB_simple_utab_vtab;
    break;
  case CE_FAN_SINH:
    rq.rule = pqt_sinh_rule;
    break;
  case CE_FAN_SINH_ESTIMATED:
    rq.rule = pqt_sinh_estimated_rule;
    break;
  case 0:
  case 1:
  case 2:
    rq.rule = pqt_conv_rule;
    break;
  default:
    std::fprintf(tul_output(), " Unknown qtype %d in integrate_in_triangles \n", *code);
    rq.rule = pqt_conv_rule;
    break;
  }
  accumulate_in_triangles(*code < 0, out_a, out_b);
}
