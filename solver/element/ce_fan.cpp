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
  // One right triangle's rule before it is mapped.
  double rule_points[2 * PQT_MAX_POINTS];
  double rule_weights[PQT_MAX_POINTS];
};

struct FanState {
  FanRequest request;
  FanBuffer buffer;
};

constinit thread_local FanState g_fan = {};
TUL_THREAD_STATE(g_fan);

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
// already hold the factor xi.
void
pt_edge_st_quad_setup(const double apex[2],
                      int edge,
                      double t0,
                      double t1,
                      double sign,
                      int count,
                      const double *points,
                      const double *weights,
                      int start)
{
  FanBuffer &buf = g_fan.buffer;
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
  vec_ce_uv_to_xyz_ni(&count, buf.uv[start], &two, buf.n[start], buf.xyz[start],
                      buf.normal[start], buf.jac + start);
  for (int p = 0; p < count; p++)
    buf.weight[start + p] = c * sign * buf.jac[start + p] * weights[p];
  buf.count = start + count;
  if (count == 1) {
    echo_v3_array("pt_edge X ", buf.xyz[start], 1);
    echo_v3_array("pt_edge N ", buf.normal[start], 1);
    std::fprintf(tul_output(), " pt_edge W  %.10g\n", buf.weight[start]);
  }
}

// The points of one edge: every right triangle with a base longer than the tolerance.
void
right_triangle_quad_setup(int edge, const RightTriangle *tri, int count)
{
  const FanRequest &rq = g_fan.request;
  FanBuffer &buf = g_fan.buffer;
  buf.count = 0;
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
    const RightTriangleRule rule = flat ? pqt_conv_graded_rule : rq.rule;
    int n = 0;
    if (!rule(&rq.order1, &rq.order2, buf.rule_weights, buf.rule_points, &n) || n <= 0)
      continue;
    if (buf.count + n > CE_FAN_MAX_POINTS) {
      std::fprintf(tul_output(), " QUAD POINT LIMIT EXCEEDED !! %d %d\n", buf.count + n,
                   CE_FAN_MAX_POINTS);
      continue;
    }
    pt_edge_st_quad_setup(rq.apex_uv, edge, t.t0, t.t1, t.sign, n, buf.rule_points,
                          buf.rule_weights, buf.count);
  }
}

// Two right triangles split at the foot of the perpendicular from the apex point onto the
// edge's curve continued past its corners; when the foot lies beyond a corner, the negative
// triangle cancels the part outside the fan triangle.
void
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
  right_triangle_quad_setup(edge, tri, 2);
}

// The whole fan triangle of the edge under one rule.
void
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
  right_triangle_quad_setup(edge, tri, 1);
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
  const FanRequest &rq = g_fan.request;
  FanBuffer &buf = g_fan.buffer;
  const CeCurrent &ce = *ce_current();
  double apex_xyz[3], apex_normal[3], apex_jac;
  ce_uv_to_cartesian(rq.apex_uv, apex_xyz, apex_normal, &apex_jac);
  clear(out_a, ce.nodes * rq.values);
  clear(out_b, ce.nodes * rq.values);
  int edges = 0;
  ce_query_edges(&edges);
  for (int e = 1; e <= edges; e++) {
    int on_edge = 0;
    ce_uv_on_edge(&e, rq.apex_uv, &on_edge);
    if (on_edge)
      continue;
    if (single)
      ce_single_triangle(e, apex_xyz);
    else
      ce_integration_triangles(e, apex_xyz);
    if (buf.count == 0)
      continue;
    regularize_shapes(rq.apex_uv, &rq.mode, &ce.nodes, &max_nodes, &buf.count, &buf.uv[0][0],
                      &buf.n[0][0], &buf.first[0][0], &buf.second[0][0]);
    for (int first = 0; first < buf.count; first += CE_FAN_CHUNK) {
      const int m = buf.count - first < CE_FAN_CHUNK ? buf.count - first : CE_FAN_CHUNK;
      rq.integrand(rq.x, &m, &ce.nodes, &max_nodes, buf.xyz[first], buf.normal[first],
                   buf.weight + first, buf.second[first], buf.first[first], out_a, out_b);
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
      for (int k = 0; k < nn; k++) {
        f[k] = np[k];
        s[k] = np[k];
      }
      break;
    case CE_REG_VALUE:
      for (int k = 0; k < nn; k++) {
        f[k] = np[k];
        s[k] = np[k] - n0[k];
      }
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
  FanRequest &rq = g_fan.request;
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
