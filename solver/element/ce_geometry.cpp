// Geometry of the current element: its set-up from the mesh, the map from parameters to space
// with tangents, normal and Jacobian, the local frame and the Taylor gradients.
#include "element/ce_geometry.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_kernels.h"
#include "element/ce_lanes_int.h"
#include "element/ce_projection.h"
#include "element/ce_quadrature.h"
#include "element/ce_shape.h"
#include "element/ce_singular.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int VEC_CHUNK = 1000;

struct GeometryState {
  CeGeometry geo;
  // Scratch of the vectorised evaluation: derivative values of one chunk of points.
  double chunk_nu[VEC_CHUNK * CE_MAX_NODES];
  double chunk_nv[VEC_CHUNK * CE_MAX_NODES];
  // The rule of the far set before it is evaluated on the element.
  double rule_uv[2 * CE_MAX_FAR_POINTS];
  double rule_w[CE_MAX_FAR_POINTS];
};

// The quarter-point settings start as the driver sets them at start-up.
GeometryState *
make_state()
{
  GeometryState *s = new GeometryState();
  s->geo.quarter_flag = 1;
  s->geo.quarter_detect = 0.3;
  s->geo.quarter_place = 0.25;
  return s;
}

constinit thread_local TulHeapState<GeometryState> t_state;

GeometryState &
state()
{
  return t_state.get(make_state);
}
TUL_HEAP_THREAD_STATE(state, GeometryState);

const int one = 1;
const int two = 2;
const int max_nodes = CE_MAX_NODES;

inline double
dot(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void
cross(const double *a, const double *b, double *c)
{
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// out = sum of w_k x_k over the current element's nodes.
inline void
combine(const CeCurrent &ce, const double *w, double *out)
{
  double s[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < ce.nodes; k++)
    for (int a = 0; a < 3; a++)
      s[a] += w[k] * ce.xyz[k][a];
  for (int a = 0; a < 3; a++)
    out[a] = s[a];
}

void
shapes_at(int type, const double uv[2], double *n, double *nu, double *nv)
{
  vec_eval_element(&type, &one, uv, &two, &max_nodes, n);
  vec_eval_element_tangents(&type, &one, uv, &two, &max_nodes, nu, nv);
}

// Corner positions (0-based) of edge e (1-based) of a kind table.
inline void
edge_corners(const CeKindTable &t, int e, int *a, int *b)
{
  *a = t.corners[e - 1] - 1;
  *b = t.corners[e] - 1;
}

// Moves each mid-side node that lies near a corner of its edge to the quarter point, or with
// the flag off every mid-side node to the middle of its edge; only the current element's copy
// of the coordinates changes.
void
adjust_quarter_points(CeCurrent &ce, const CeKindTable &t)
{
  state().geo.quarter_edges = 0;
  int near[4] = {0, 0, 0, 0};
  state().geo.traction = CeTractionShapes{};
  if (t.nodes == t.edges)
    return;
  const double detect = state().geo.quarter_detect;
  const double p = state().geo.quarter_place;
  for (int e = 1; e <= t.edges; e++) {
    int a, b;
    edge_corners(t, e, &a, &b);
    double *mid = ce.xyz[t.midside[e - 1] - 1];
    const double *xa = ce.xyz[a];
    const double *xb = ce.xyz[b];
    if (!state().geo.quarter_flag) {
      for (int i = 0; i < 3; i++)
        mid[i] = 0.5 * (xa[i] + xb[i]);
      continue;
    }
    double foot[3], s;
    project_point_to_line_segment(mid, xa, xb, foot, &s);
    if (s < detect) {
      for (int i = 0; i < 3; i++)
        mid[i] = (1.0 - p) * xa[i] + p * xb[i];
    } else if (s > 1.0 - detect) {
      for (int i = 0; i < 3; i++)
        mid[i] = p * xa[i] + (1.0 - p) * xb[i];
    }
    if ((s < detect || s > 1.0 - detect) && p != 0.5) {
      state().geo.quarter_edges++;
      near[e - 1] = s < detect ? 1 : 2;
    }
  }
  ce_find_traction_front(t, near, ce.traction_front, &state().geo.traction);
}

void
size_checks(int element)
{
  FILE *out = tul_output();
  const double largest = state().geo.largest_edge, smallest = state().geo.smallest_edge;
  const double ratio = smallest > 0.0 ? largest / smallest : HUGE_VAL;
  if (ratio > 20.0)
    fprintf(out, " WARNING: Element %d ratio = %.10g\n", element, ratio);
  // Before a model is finished there is no tolerance to compare with.
  if (cd_model()->tolerance > 0.0) {
    double multiple;
    cd_scale_size_to_tol(smallest, &multiple);
    if (multiple < 10.0) {
      fprintf(out, " WARNING: Element %d\n", element);
      fprintf(out, "    smallest edge size %.10g\n", smallest);
      fprintf(out, "    is only %.10g times the geometric tolerance\n", multiple);
    }
  }
}

// Normal and Jacobian from the tangents; a zero normal is left as it is.
inline double
normal_of(const double *xu, const double *xv, double *normal)
{
  cross(xu, xv, normal);
  const double jac = std::sqrt(dot(normal, normal));
  if (jac > 0.0)
    for (int a = 0; a < 3; a++)
      normal[a] /= jac;
  return jac;
}

// A Jacobian at most this fraction of the square of the element's size is zero: the tangents
// cancelled to rounding (a quarter-point node) or the element is degenerate there. A sound
// element, even one of edge ratio 1,000, stays many orders above it.
constexpr double ZERO_JACOBIAN = 1e-8;

inline double
zero_jacobian(const CeCurrent &ce)
{
  return ZERO_JACOBIAN * ce.size * ce.size;
}

inline double
length(const double *a)
{
  return std::sqrt(dot(a, a));
}

// The elements and nodes whose degenerate normal has been reported: each is reported once.
std::mutex g_warned_mutex;
std::set<std::pair<int, int>> g_warned;

// Reports the zero normal of the current element at (u, v) in one line naming the element and
// the node (or the point when (u, v) is no node), once per element and node of a mesh.
void
warn_zero_normal(const CeCurrent &ce, const double uv[2])
{
  const CeKindTable *t = ce_kind_table(ce.type);
  int position = 0;
  for (int k = 0; t && k < t->nodes; k++)
    if (std::fabs(t->uv[k][0] - uv[0]) <= 1e-12 && std::fabs(t->uv[k][1] - uv[1]) <= 1e-12)
      position = k + 1;
  const int node = position == 0                  ? 0
                   : ce.global[position - 1] != 0 ? ce.global[position - 1]
                                                  : position;
  if (ce.element != 0) {
    const std::lock_guard<std::mutex> lock(g_warned_mutex);
    if (!g_warned.insert({ce.element, node}).second)
      return;
  }
  FILE *out = tul_output();
  if (position != 0)
    fprintf(out, " Warning: Zero length normal vector at element %d node %d\n", ce.element, node);
  else
    fprintf(out, " Warning: Zero length normal vector at element %d, u %.10g v %.10g\n", ce.element,
            uv[0], uv[1]);
}

// The limit of the unit normal as (u, v) is approached from inside the element, along the line
// from the element's centroid, where X_u x X_v vanishes because a mid-side node sits at a
// quarter point: the Jacobian of the quarter-point map is zero by construction at the nodes of
// the edge the quarter points face, while the surface is regular there. The element with its
// mid-side nodes moved to the middles of their edges must be regular at (u, v); otherwise the
// element is degenerate there (zero area, repeated nodes) and there is no limit: false.
//
// With d the direction into the element, X_u(p + e d) = X_u + e a + O(e^2) and
// X_v(p + e d) = X_v + e b + O(e^2), a and b the derivatives of the tangents along d, so
// X_u x X_v = e (a x X_v + X_u x b) + e^2 a x b + O(e^2 |X_u| + e^2 |X_v|). The first term that
// does not vanish gives the normal: the first where one tangent vanishes (a node of the faced
// edge), the second where both do (a corner between two quarter-point edges). e1 receives the
// limit direction of X_u (the tangent where it does not vanish).
bool
limiting_normal(const CeCurrent &ce,
                const double uv[2],
                const double xu[3],
                const double xv[3],
                double normal[3],
                double e1[3])
{
  const CeKindTable *t = ce_kind_table(ce.type);
  const double zero = zero_jacobian(ce);
  if (!t || t->nodes == t->edges || !(zero > 0.0))
    return false;
  double n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  shapes_at(ce.type, uv, n, nu, nv);
  // The same element with its mid-side nodes in the middles of their edges.
  CeCurrent mid = ce;
  for (int e = 1; e <= t->edges; e++) {
    int a, b;
    edge_corners(*t, e, &a, &b);
    for (int i = 0; i < 3; i++)
      mid.xyz[t->midside[e - 1] - 1][i] = 0.5 * (ce.xyz[a][i] + ce.xyz[b][i]);
  }
  double mu[3], mv[3], mn[3];
  combine(mid, nu, mu);
  combine(mid, nv, mv);
  cross(mu, mv, mn);
  if (!(length(mn) > zero))
    return false;

  double nuu[CE_MAX_NODES], nvv[CE_MAX_NODES], nuv[CE_MAX_NODES];
  vec_eval_element_second(&ce.type, &one, uv, &two, &max_nodes, nuu, nvv, nuv);
  double xuu[3], xvv[3], xuv[3];
  combine(ce, nuu, xuu);
  combine(ce, nvv, xvv);
  combine(ce, nuv, xuv);
  const double d[2] = {t->centroid[0] - uv[0], t->centroid[1] - uv[1]};
  const double dl = std::hypot(d[0], d[1]);
  if (!(dl > 0.0))
    return false;
  double a[3], b[3];
  for (int i = 0; i < 3; i++) {
    a[i] = (d[0] * xuu[i] + d[1] * xuv[i]) / dl;
    b[i] = (d[0] * xuv[i] + d[1] * xvv[i]) / dl;
  }
  double first[3], c1[3], c2[3];
  cross(a, xv, c1);
  cross(xu, b, c2);
  for (int i = 0; i < 3; i++)
    first[i] = c1[i] + c2[i];
  double second[3];
  cross(a, b, second);
  const double *lead = length(first) > zero ? first : length(second) > zero ? second : nullptr;
  if (!lead)
    return false;
  const double l = length(lead);
  for (int i = 0; i < 3; i++)
    normal[i] = lead[i] / l;
  // The limit direction of X_u, in the plane normal to the limit normal.
  const double *along = length(xu) > std::sqrt(zero) ? xu : a;
  double p[3];
  const double s = dot(along, normal);
  for (int i = 0; i < 3; i++)
    p[i] = along[i] - s * normal[i];
  double pl = length(p);
  if (!(pl > 0.0)) {
    // X_u has no direction of its own within the plane: any direction in the plane serves.
    double q[3];
    cross(normal, length(xv) > std::sqrt(zero) ? xv : b, q);
    cross(q, normal, p);
    pl = length(p);
  }
  for (int i = 0; i < 3; i++)
    e1[i] = pl > 0.0 ? p[i] / pl : 0.0;
  return pl > 0.0;
}

} // namespace

const CeGeometry *
ce_geometry(void)
{
  return &state().geo;
}

void
ce_forget_normal_warnings(void)
{
  const std::lock_guard<std::mutex> lock(g_warned_mutex);
  g_warned.clear();
}

namespace {

// Calls f(array of from, array of to, doubles per point) for each point array of the far set.
template <typename From, typename To, typename F>
void
for_far_arrays(From &from, To &to, F f)
{
  f(from.uv[0], to.uv[0], 2);
  f(from.w, to.w, 1);
  f(from.xyz[0], to.xyz[0], 3);
  f(from.normal[0], to.normal[0], 3);
  f(from.jac, to.jac, 1);
  f(from.n[0], to.n[0], 8);
  f(from.nu[0], to.nu[0], 8);
  f(from.nv[0], to.nv[0], 8);
  f(from.xu[0], to.xu[0], 3);
  f(from.xv[0], to.xv[0], 3);
  f(from.wj, to.wj, 1);
}

// Doubles per point of the far set's arrays.
constexpr size_t FAR_POINT_DOUBLES = 2 + 1 + 3 + 3 + 1 + 8 + 8 + 8 + 3 + 3 + 1;

// Copies the geometry with the first `count` far-set points only: the rest is never read.
void
copy_geometry(const CeGeometry &from, CeGeometry &to)
{
  const CeFarSet &f = from.far;
  CeFarSet &t = to.far;
  to.type_code = from.type_code;
  for (int k = 0; k < 8; k++)
    to.local[k] = from.local[k];
  to.largest_edge = from.largest_edge;
  to.smallest_edge = from.smallest_edge;
  for (int a = 0; a < 3; a++) {
    to.centroid[a] = from.centroid[a];
    to.centroid_normal[a] = from.centroid_normal[a];
  }
  to.centroid_jac = from.centroid_jac;
  to.reach = from.reach;
  to.quarter_flag = from.quarter_flag;
  to.quarter_detect = from.quarter_detect;
  to.quarter_place = from.quarter_place;
  to.quarter_edges = from.quarter_edges;
  to.traction = from.traction;
  t.kind = f.kind;
  t.order = f.order;
  t.count = f.count;
  const size_t n = static_cast<size_t>(f.count < 0 ? 0 : f.count);
  for_far_arrays(f, t, [n](const double *a, double *b, size_t per) {
    std::memcpy(b, a, n * per * sizeof(double));
  });
}

// The far sets of the elements and rules met last on this thread. A far set is a function of
// the element's kind and nodes and of the rule's points and weights alone, and the integration
// of one element asks for the sets of a few orders by turns (one per distance band of the
// collocation points): a set asked for again is copied back as it was built.
constexpr int FAR_CACHE_SETS = 4;

struct CachedFarSet {
  int used = 0;
  int type = 0, nodes = 0, kind = 0, order = 0, count = 0, built = 0;
  double xyz[CE_MAX_NODES][3] = {};
  std::vector<double> rule;   // the rule's points (2 count) and weights (count)
  std::vector<double> points; // the set's arrays one after the other, built points each
};

struct FarCache {
  int next = 0;
  CachedFarSet sets[FAR_CACHE_SETS];
};

thread_local FarCache g_far_cache;

bool
far_set_matches(const CachedFarSet &c,
                const CeCurrent &ce,
                int kind,
                int order,
                int count,
                const double *uv,
                const double *w)
{
  const size_t n = static_cast<size_t>(count);
  return c.used && c.type == ce.type && c.nodes == ce.nodes && c.kind == kind && c.order == order &&
         c.count == count &&
         std::memcmp(c.xyz, ce.xyz, sizeof(double) * 3 * size_t(ce.nodes)) == 0 &&
         std::memcmp(c.rule.data(), uv, sizeof(double) * 2 * n) == 0 &&
         std::memcmp(c.rule.data() + 2 * n, w, sizeof(double) * n) == 0;
}

// The far set of the rule (uv, w) of count points on the current element, from the cache when
// it was built before, else built and stored.
void
far_set_of_rule(int kind, int order, const double *uv, const double *w, int count)
{
  const CeCurrent &ce = *ce_current();
  CeFarSet &f = state().geo.far;
  for (const CachedFarSet &c : g_far_cache.sets)
    if (count >= 0 && far_set_matches(c, ce, kind, order, count, uv, w)) {
      f.kind = kind;
      f.order = order;
      f.count = c.built;
      const double *from = c.points.data();
      const size_t n = static_cast<size_t>(c.built);
      for_far_arrays(f, f, [&from, n](double *, double *to, size_t per) {
        std::memcpy(to, from, n * per * sizeof(double));
        from += n * per;
      });
      return;
    }
  fill_gauss_point_structure(&kind, &order, uv, w, &count);
  if (count < 0)
    return;
  CachedFarSet &c = g_far_cache.sets[g_far_cache.next];
  g_far_cache.next = (g_far_cache.next + 1) % FAR_CACHE_SETS;
  const size_t n = static_cast<size_t>(count), built = static_cast<size_t>(f.count);
  c.used = 1;
  c.type = ce.type;
  c.nodes = ce.nodes;
  c.kind = kind;
  c.order = order;
  c.count = count;
  c.built = f.count;
  std::memcpy(c.xyz, ce.xyz, sizeof c.xyz);
  c.rule.assign(uv, uv + 2 * n);
  c.rule.insert(c.rule.end(), w, w + n);
  c.points.resize(built * FAR_POINT_DOUBLES);
  double *to = c.points.data();
  for_far_arrays(f, f, [&to, built](double *from, double *, size_t per) {
    std::memcpy(to, from, built * per * sizeof(double));
    to += built * per;
  });
}

} // namespace

void
ce_save_element(CeSavedElement *saved)
{
  saved->current = *ce_current();
  copy_geometry(state().geo, saved->geometry);
}

void
ce_restore_element(const CeSavedElement *saved)
{
  *ce_current() = saved->current;
  copy_geometry(saved->geometry, state().geo);
}

// A bound on the distance of the element's points from c. The quadratic shapes are the linear
// ones plus, per edge, a bubble of at most 1 times the mid-side node's offset from the middle
// of its edge (and the linear shapes are weights that sum to 1), so the element lies within the
// farthest corner plus the sum of the offsets.
double
element_reach(const CeCurrent &ce, const CeKindTable &t, const double c[3])
{
  double reach = 0.0;
  for (int e = 1; e <= t.edges; e++) {
    int a, b;
    edge_corners(t, e, &a, &b);
    double d;
    v3_dist(ce.xyz[a], c, &d);
    reach = std::fmax(reach, d);
  }
  if (t.nodes == t.edges)
    return reach;
  for (int e = 1; e <= t.edges; e++) {
    int a, b;
    edge_corners(t, e, &a, &b);
    const double *mid = ce.xyz[t.midside[e - 1] - 1];
    double off = 0.0;
    for (int i = 0; i < 3; i++) {
      const double o = mid[i] - 0.5 * (ce.xyz[a][i] + ce.xyz[b][i]);
      off += o * o;
    }
    reach += std::sqrt(off);
  }
  return reach;
}

void
element_sizes(const double (*xyz)[3], const int *type, double *largest, double *smallest)
{
  const CeKindTable *t = ce_kind_table(*type);
  if (!t)
    return;
  double lo = HUGE_VAL, hi = 0.0;
  for (int e = 1; e <= t->edges; e++) {
    int a, b;
    edge_corners(*t, e, &a, &b);
    double d;
    v3_dist(xyz[a], xyz[b], &d);
    lo = std::fmin(lo, d);
    hi = std::fmax(hi, d);
  }
  *largest = hi;
  *smallest = lo;
}

int
ce_setup_element(const int *element,
                 const int *nodes,
                 const double (*coords)[3],
                 const int *far_order,
                 const int *node_count,
                 const int *type)
{
  if (!int_range_ok(*type, 1, CE_KINDS, "element type ", "ce_setup_element"))
    return 0;
  const CeKindTable &t = *ce_kind_table(*type);
  if (!int_match(*node_count, t.nodes, "nodes", "ce_setup_element"))
    return 0;

  CeCurrent &ce = *ce_current();
  ce.type = *type;
  ce.nodes = t.nodes;
  ce.element = *element;
  state().geo.type_code = 10 * *type;
  for (int k = 0; k < CE_MAX_NODES; k++) {
    const bool used = k < t.nodes;
    state().geo.local[k] = used ? k + 1 : 0;
    ce.global[k] = (used && *element != 0) ? nodes[k] : 0;
    for (int a = 0; a < 3; a++)
      ce.xyz[k][a] = used ? coords[nodes[k]][a] : 0.0;
  }

  adjust_quarter_points(ce, t);

  element_sizes(ce.xyz, type, &state().geo.largest_edge, &state().geo.smallest_edge);
  ce.size = state().geo.largest_edge;
  size_checks(*element);

  if (!ce_uv_to_cartesian(t.centroid, state().geo.centroid, state().geo.centroid_normal,
                          &state().geo.centroid_jac)) {
    // Warned already; the set-up goes on with the degenerate element.
  }
  for (int a = 0; a < 3; a++)
    ce.centre[a] = state().geo.centroid[a];
  state().geo.reach = element_reach(ce, t, state().geo.centroid);

  ce_set_far_gauss(far_order);

  // The nodes are the first points a later projection finds.
  double uv[CE_MAX_NODES][2];
  for (int k = 0; k < t.nodes; k++) {
    uv[k][0] = t.uv[k][0];
    uv[k][1] = t.uv[k][1];
  }
  ps_delete();
  ps_add_n_xyz_uv_points(&t.nodes, &ce.xyz[0][0], &uv[0][0]);
  return 1;
}

void
set_quarter_point_flag(const int *flag, const double *detect, const double *place)
{
  state().geo.quarter_flag = *flag;
  state().geo.quarter_detect = *detect;
  state().geo.quarter_place = *place;
}

int
setup_std_gauss_coords(const int *type,
                       const int *order,
                       int *kind,
                       int *order_check,
                       double *uv,
                       double *w,
                       int *count)
{
  *count = 0;
  if (!int_range_ok(*type, 1, CE_KINDS, "element type", "setup_std_gauss_coords"))
    return 0;
  if (*type == 1) {
    FILE *out = tul_output();
    *order_check = 1;
    if (*order < 3) {
      fprintf(out, " m_param = %d in gauss setup??\n", *order);
      *order_check = 0;
    }
    // Any rule number but those of the smaller rules gives the 12-point rule of degree 6.
    const int rule = 5;
    double area[3 * 12];
    int n = 0;
    triangular_gauss_points(&rule, area, w, &n);
    if (n < 12)
      fprintf(out, " Triangle gauss points %d\n", n);
    for (int p = 0; p < n; p++) {
      uv[2 * p] = area[3 * p];
      uv[2 * p + 1] = area[3 * p + 1];
    }
    *kind = 3;
    *count = n;
    return 1;
  }
  if (!gauss_quadri(order, uv, w, &two))
    return 0;
  *kind = 2;
  *order_check = 1;
  *count = *order * *order;
  return 1;
}

void
fill_gauss_point_structure(
    const int *kind, const int *order, const double *uv, const double *w, const int *count)
{
  const CeCurrent &ce = *ce_current();
  CeFarSet &f = state().geo.far;
  f.kind = *kind;
  f.order = *order;
  f.count = 0;
  const int type = ce.type;
  const int m = *count < CE_MAX_FAR_POINTS ? *count : CE_MAX_FAR_POINTS;
  for (int p = 0; p < m; p++) {
    const double *st = uv + 2 * p;
    if (type == 3) {
      // The square maps onto the triangle: u = (1 - s) / 2, v = (1 + s)(1 - t) / 4. The
      // element's own 6-node functions give the surface, the one the near field integrates
      // over; their derivatives along s and t follow by the chain rule.
      f.uv[p][0] = 0.5 * (1.0 - st[0]);
      f.uv[p][1] = 0.25 * (1.0 + st[0]) * (1.0 - st[1]);
      double nu[CE_MAX_NODES], nv[CE_MAX_NODES];
      shapes_at(type, f.uv[p], f.n[p], nu, nv);
      const double us = -0.5, vs = 0.25 * (1.0 - st[1]), vt = -0.25 * (1.0 + st[0]);
      for (int k = 0; k < ce.nodes; k++) {
        f.nu[p][k] = nu[k] * us + nv[k] * vs;
        f.nv[p][k] = nv[k] * vt;
      }
    } else {
      shapes_at(type, st, f.n[p], f.nu[p], f.nv[p]);
      f.uv[p][0] = st[0];
      f.uv[p][1] = st[1];
    }
    for (int k = ce.nodes; k < CE_MAX_NODES; k++)
      f.n[p][k] = f.nu[p][k] = f.nv[p][k] = 0.0;
    f.w[p] = w[p];
    combine(ce, f.n[p], f.xyz[p]);
    combine(ce, f.nu[p], f.xu[p]);
    combine(ce, f.nv[p], f.xv[p]);
    double jac = normal_of(f.xu[p], f.xv[p], f.normal[p]);
    // The triangle rule's weights sum to 1 while the parametric triangle has area 1/2.
    if (type == 1)
      jac *= 0.5;
    f.jac[p] = jac;
    f.wj[p] = w[p] * jac;
  }
  f.count = m;
}

void
ce_set_far_gauss(const int *order)
{
  double *uv = state().rule_uv, *w = state().rule_w;
  const int type = ce_current()->type;
  int kind = 0, check = 0, count = 0;
  // The largest Gauss rule (48 points) gives 2,304 points, within the set's capacity.
  if (!setup_std_gauss_coords(&type, order, &kind, &check, uv, w, &count)) {
    state().geo.far.kind = 0;
    state().geo.far.order = *order;
    state().geo.far.count = 0;
    return;
  }
  far_set_of_rule(kind, *order, uv, w, count);
}

void
ce_reset_far_order(const int *order)
{
  if (*order * *order != state().geo.far.count)
    ce_set_far_gauss(order);
}

void
ce_uv_to_xyz(const double uv[2], double xyz[3])
{
  const CeCurrent &ce = *ce_current();
  double n[CE_MAX_NODES];
  vec_eval_element(&ce.type, &one, uv, &two, &max_nodes, n);
  combine(ce, n, xyz);
}

void
ce_uv_to_ni(const double uv[2], double n[8], double nu[8], double nv[8])
{
  shapes_at(ce_current()->type, uv, n, nu, nv);
}

int
ce_uv_to_xyz_ni(const double uv[2],
                double xyz[3],
                double normal[3],
                double *jac,
                double n[8],
                double nu[8],
                double nv[8])
{
  const CeCurrent &ce = *ce_current();
  shapes_at(ce.type, uv, n, nu, nv);
  double xu[3], xv[3];
  combine(ce, n, xyz);
  combine(ce, nu, xu);
  combine(ce, nv, xv);
  *jac = normal_of(xu, xv, normal);
  if (*jac > zero_jacobian(ce))
    return 1;
  double e1[3];
  if (limiting_normal(ce, uv, xu, xv, normal, e1))
    return 1;
  warn_zero_normal(ce, uv);
  return 0;
}

int
ce_uv_to_cartesian(const double uv[2], double xyz[3], double normal[3], double *jac)
{
  double n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  return ce_uv_to_xyz_ni(uv, xyz, normal, jac, n, nu, nv);
}

void
ce_uv_to_xyz_tangents(const double uv[2], double xyz[3], double tangents[6], double second[9])
{
  const CeCurrent &ce = *ce_current();
  double n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  double nuu[CE_MAX_NODES], nvv[CE_MAX_NODES], nuv[CE_MAX_NODES];
  shapes_at(ce.type, uv, n, nu, nv);
  vec_eval_element_second(&ce.type, &one, uv, &two, &max_nodes, nuu, nvv, nuv);
  combine(ce, n, xyz);
  combine(ce, nu, tangents);
  combine(ce, nv, tangents + 3);
  combine(ce, nuu, second);
  combine(ce, nvv, second + 3);
  combine(ce, nuv, second + 6);
}

int
ce_uv_to_q(const double uv[2],
           double xyz[3],
           double xu[3],
           double xv[3],
           double n[8],
           double nu[8],
           double nv[8],
           double frame[9])
{
  const CeCurrent &ce = *ce_current();
  shapes_at(ce.type, uv, n, nu, nv);
  combine(ce, n, xyz);
  combine(ce, nu, xu);
  combine(ce, nv, xv);
  double *e1 = frame, *e2 = frame + 3, *e3 = frame + 6;
  const double lu = std::sqrt(dot(xu, xu));
  for (int a = 0; a < 3; a++)
    e1[a] = lu > 0.0 ? xu[a] / lu : 0.0;
  const double jac = normal_of(xu, xv, e3);
  if (jac > zero_jacobian(ce)) {
    cross(e3, e1, e2);
    return 1;
  }
  double limit_e3[3], limit_e1[3];
  if (limiting_normal(ce, uv, xu, xv, limit_e3, limit_e1)) {
    for (int a = 0; a < 3; a++) {
      e1[a] = limit_e1[a];
      e3[a] = limit_e3[a];
    }
    cross(e3, e1, e2);
    return 1;
  }
  cross(e3, e1, e2);
  warn_zero_normal(ce, uv);
  return 0;
}

int
ce_uv_to_xyz_taylor_tang(const double uv[2],
                         double xyz[3],
                         double frame[9],
                         double xu[3],
                         double xv[3],
                         double *table,
                         const int *ld)
{
  const int nodes = ce_current()->nodes;
  double n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  const int framed = ce_uv_to_q(uv, xyz, xu, xv, n, nu, nv, frame);
  const double a1 = dot(xu, frame), a2 = dot(xu, frame + 3);
  const double b1 = dot(xv, frame), b2 = dot(xv, frame + 3);
  const double det = a1 * b2 - a2 * b1;
  double *g1 = table + *ld, *g2 = table + 2 * *ld;
  const bool degenerate = !framed || dot(xu, xu) == 0.0 || dot(xv, xv) == 0.0 || det == 0.0;
  for (int k = 0; k < nodes; k++) {
    table[k] = n[k];
    g1[k] = degenerate ? 0.0 : (b2 * nu[k] - a2 * nv[k]) / det;
    g2[k] = degenerate ? 0.0 : (-b1 * nu[k] + a1 * nv[k]) / det;
  }
  // Where a tangent vanishes with the frame formed (a front node of a quarter-point element,
  // where the in-plane gradient is unbounded) the gradients stay zero without a word; where the
  // frame could not be formed the zero normal was named once in one line by ce_uv_to_q.
  return degenerate ? 0 : 1;
}

int
ce_uv_to_xyz_taylor(
    const double uv[2], double xyz[3], double frame[9], double n[8], double grad[16])
{
  double table[3 * CE_MAX_NODES], xu[3], xv[3];
  const int ok = ce_uv_to_xyz_taylor_tang(uv, xyz, frame, xu, xv, table, &max_nodes);
  for (int k = 0; k < ce_current()->nodes; k++) {
    n[k] = table[k];
    grad[2 * k] = table[CE_MAX_NODES + k];
    grad[2 * k + 1] = table[2 * CE_MAX_NODES + k];
  }
  return ok;
}

int
ce_uv_to_param_taylor(const double uv[2],
                      double xyz[3],
                      double frame[9],
                      double *table,
                      const int *ld,
                      const double a[3],
                      const double b[3])
{
  double xu[3], xv[3];
  const int ok = ce_uv_to_xyz_taylor_tang(uv, xyz, frame, xu, xv, table, ld);
  const double a1 = dot(a, frame), a2 = dot(a, frame + 3);
  const double b1 = dot(b, frame), b2 = dot(b, frame + 3);
  double *c1 = table + *ld, *c2 = table + 2 * *ld;
  for (int k = 0; k < ce_current()->nodes; k++) {
    const double g1 = c1[k], g2 = c2[k];
    c1[k] = g1 * a1 + g2 * a2;
    c2[k] = g1 * b1 + g2 * b2;
  }
  return ok;
}

void
ce_uv_to_phi(const double uv[2], double *phi)
{
  const CeCurrent &ce = *ce_current();
  double n[CE_MAX_NODES];
  vec_eval_element(&ce.type, &one, uv, &two, &max_nodes, n);
  double s = 0.0;
  for (int k = 0; k < ce.nodes; k++)
    s += n[k] * ce.phi[k];
  *phi = s;
}

namespace {

// combine for L points at once, one a lane: w holds each point's CE_MAX_NODES values.
template <typename V, int L>
[[gnu::always_inline]] inline void
combine_lanes(const CeCurrent &ce, const double *w, int points, V out[3])
{
  V s[3] = {};
  for (int k = 0; k < ce.nodes; k++) {
    V wk;
    for (int l = 0; l < L; l++)
      wk[l] = w[(l < points ? l : points - 1) * CE_MAX_NODES + k];
    for (int a = 0; a < 3; a++)
      s[a] += wk * ce.xyz[k][a];
  }
  for (int a = 0; a < 3; a++)
    out[a] = s[a];
}

// The 8 x 8 block of eight points' CE_MAX_NODES values turned over: column k holds node k's
// value of every point, one a lane.
[[gnu::always_inline]] inline void
transpose8(const double *w, Lanes8 column[CE_MAX_NODES])
{
  static_assert(CE_MAX_NODES == 8, "one point's values fill one register");
  Lanes8 r[8], t[8], u[8];
  for (int l = 0; l < 8; l++)
    std::memcpy(&r[l], w + l * CE_MAX_NODES, sizeof r[l]);
  for (int l = 0; l < 8; l += 2) {
    t[l] = __builtin_shufflevector(r[l], r[l + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    t[l + 1] = __builtin_shufflevector(r[l], r[l + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
  for (int l = 0; l < 8; l += 4)
    for (int i = 0; i < 2; i++) {
      u[l + i] = __builtin_shufflevector(t[l + i], t[l + i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      u[l + i + 2] = __builtin_shufflevector(t[l + i], t[l + i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  for (int i = 0; i < 4; i++) {
    column[i] = __builtin_shufflevector(u[i], u[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    column[i + 4] = __builtin_shufflevector(u[i], u[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// combine_lanes for a full register of eight points on n, nu and nv together: the same sums in
// the same order per lane, with the values turned over in registers in place of lane by lane
// and the nine sums interleaved.
[[gnu::always_inline]] inline void
combine_three_full(const CeCurrent &ce,
                   const double *n,
                   const double *nu,
                   const double *nv,
                   Lanes8 x[3],
                   Lanes8 xu[3],
                   Lanes8 xv[3])
{
  Lanes8 cn[CE_MAX_NODES], cu[CE_MAX_NODES], cv[CE_MAX_NODES];
  transpose8(n, cn);
  transpose8(nu, cu);
  transpose8(nv, cv);
  Lanes8 s[3] = {}, su[3] = {}, sv[3] = {};
  for (int k = 0; k < ce.nodes; k++)
    for (int a = 0; a < 3; a++) {
      s[a] += cn[k] * ce.xyz[k][a];
      su[a] += cu[k] * ce.xyz[k][a];
      sv[a] += cv[k] * ce.xyz[k][a];
    }
  for (int a = 0; a < 3; a++) {
    x[a] = s[a];
    xu[a] = su[a];
    xv[a] = sv[a];
  }
}

// The first `points` lanes of the positions x and tangents xu, xv stored as points first, ...:
// the position, the unit normal xu x xv (the cross product itself where it vanishes) and its
// length, the Jacobian. by_reciprocal: the normal is the product by the length's reciprocal, one
// division a register, instead of the quotient by the length.
template <typename V, int L, bool by_reciprocal>
[[gnu::always_inline]] inline void
store_points(const V x[3],
             const V xu[3],
             const V xv[3],
             int first,
             int points,
             double *xyz,
             double *normals,
             double *jac)
{
  V c[3];
  c[0] = xu[1] * xv[2] - xu[2] * xv[1];
  c[1] = xu[2] * xv[0] - xu[0] * xv[2];
  c[2] = xu[0] * xv[1] - xu[1] * xv[0];
  const V d = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  V j;
  for (int l = 0; l < L; l++)
    j[l] = std::sqrt(d[l]);
  V q[3];
  if constexpr (by_reciprocal) {
    const V inverse = 1.0 / j;
    for (int a = 0; a < 3; a++)
      q[a] = c[a] * inverse;
  } else {
    for (int a = 0; a < 3; a++)
      q[a] = c[a] / j;
  }
  for (int l = 0; l < points; l++) {
    const long p = first + l;
    jac[p] = j[l];
    for (int a = 0; a < 3; a++) {
      xyz[3 * p + a] = x[a][l];
      normals[3 * p + a] = j[l] > 0.0 ? q[a][l] : c[a][l];
    }
  }
}

// Points, normals and Jacobians of count points from their shape values n and derivatives nu,
// nv, L points at a time: each lane takes the operations of combine and normal_of in their
// order.
template <typename V, int L>
[[gnu::always_inline]] inline void
xyz_normals_lanes(const CeCurrent &ce,
                  int count,
                  const double *n,
                  const double *nu,
                  const double *nv,
                  double *xyz,
                  double *normals,
                  double *jac)
{
  for (int first = 0; first < count; first += L) {
    const int points = count - first < L ? count - first : L;
    const long at = static_cast<long>(first) * CE_MAX_NODES;
    V x[3], xu[3], xv[3];
    if constexpr (L == 8) {
      if (points == 8) {
        combine_three_full(ce, n + at, nu + at, nv + at, x, xu, xv);
      } else {
        combine_lanes<V, L>(ce, n + at, points, x);
        combine_lanes<V, L>(ce, nu + at, points, xu);
        combine_lanes<V, L>(ce, nv + at, points, xv);
      }
    } else {
      combine_lanes<V, L>(ce, n + at, points, x);
      combine_lanes<V, L>(ce, nu + at, points, xu);
      combine_lanes<V, L>(ce, nv + at, points, xv);
    }
    store_points<V, L, false>(x, xu, xv, first, points, xyz, normals, jac);
  }
}

__attribute__((target("avx512f,fma"))) void
xyz_normals_wide(const CeCurrent &ce,
                 int count,
                 const double *n,
                 const double *nu,
                 const double *nv,
                 double *xyz,
                 double *normals,
                 double *jac)
{
  xyz_normals_lanes<Lanes8, 8>(ce, count, n, nu, nv, xyz, normals, jac);
}

__attribute__((target("avx2,fma"))) void
xyz_normals_mid(const CeCurrent &ce,
                int count,
                const double *n,
                const double *nu,
                const double *nv,
                double *xyz,
                double *normals,
                double *jac)
{
  xyz_normals_lanes<Lanes4, 4>(ce, count, n, nu, nv, xyz, normals, jac);
}

void
xyz_normals_narrow(const CeCurrent &ce,
                   int count,
                   const double *n,
                   const double *nu,
                   const double *nv,
                   double *xyz,
                   double *normals,
                   double *jac)
{
  xyz_normals_lanes<Lanes2, 2>(ce, count, n, nu, nv, xyz, normals, jac);
}

// The map of an 8- or 6-node element as polynomials in (u, v): the position's coefficients of
// the monomials 1, u, v, u^2, u v, v^2, u^2 v, u v^2 (the last two zero on the 6-node
// element), and those of its two tangents, 1, u, v, u^2, u v, v^2 each. Written from the
// shape functions expanded in the monomials, so that a point's position and tangents take a
// few products each in place of a sum over the nodes of each of the three.
struct PolynomialMap {
  bool valid;
  int type, nodes;
  double xyz[CE_MAX_NODES][3]; // the nodes the coefficients belong to
  double x[8][3], xu[6][3], xv[6][3];
};

// The thread's map of the last element asked for; it starts empty on every thread.
thread_local PolynomialMap g_polynomial = {};

// Monomial coefficients of the 8-node functions (corners at u, v = -1, 1, mid-sides after).
constexpr double q8_monomials[8][8] = {
    {-0.25, 0, 0, 0.25, 0.25, 0.25, -0.25, -0.25},
    {-0.25, 0, 0, 0.25, -0.25, 0.25, -0.25, 0.25},
    {-0.25, 0, 0, 0.25, 0.25, 0.25, 0.25, 0.25},
    {-0.25, 0, 0, 0.25, -0.25, 0.25, 0.25, -0.25},
    {0.5, 0, -0.5, -0.5, 0, 0, 0.5, 0},
    {0.5, 0.5, 0, 0, 0, -0.5, 0, -0.5},
    {0.5, 0, 0.5, -0.5, 0, 0, -0.5, 0},
    {0.5, -0.5, 0, 0, 0, -0.5, 0, 0.5},
};
// Those of the 6-node functions (w = 1 - u - v; corners u, v, w, then uv, vw, wu).
constexpr double t6_monomials[6][8] = {
    {0, -1, 0, 2, 0, 0, 0, 0}, {0, 0, -1, 0, 0, 2, 0, 0},  {1, -3, -3, 2, 4, 2, 0, 0},
    {0, 0, 0, 0, 4, 0, 0, 0},  {0, 0, 4, 0, -4, -4, 0, 0}, {0, 4, 0, -4, -4, 0, 0, 0},
};

// The polynomial map of the current element, or null for the types without one (their maps
// are sums over the nodes' shape values).
const PolynomialMap *
polynomial_map(const CeCurrent &ce)
{
  const double(*m)[8] = ce.type == 4 && ce.nodes == 8   ? q8_monomials
                        : ce.type == 3 && ce.nodes == 6 ? t6_monomials
                                                        : nullptr;
  if (!m)
    return nullptr;
  PolynomialMap &p = g_polynomial;
  const size_t bytes = sizeof(double) * 3 * size_t(ce.nodes);
  if (p.valid && p.type == ce.type && p.nodes == ce.nodes && std::memcmp(p.xyz, ce.xyz, bytes) == 0)
    return &p;
  p.valid = true;
  p.type = ce.type;
  p.nodes = ce.nodes;
  std::memcpy(p.xyz, ce.xyz, bytes);
  for (int a = 0; a < 3; a++) {
    double c[8] = {};
    for (int k = 0; k < ce.nodes; k++)
      for (int i = 0; i < 8; i++)
        c[i] += m[k][i] * ce.xyz[k][a];
    for (int i = 0; i < 8; i++)
      p.x[i][a] = c[i];
    // d/du of c1 u + c3 u^2 + c4 uv + c6 u^2 v + c7 u v^2, and d/dv of c2 v + c4 uv + c5 v^2 +
    // c6 u^2 v + c7 u v^2, in the monomials 1, u, v, u^2, uv, v^2.
    const double du[6] = {c[1], 2.0 * c[3], c[4], 0.0, 2.0 * c[6], c[7]};
    const double dv[6] = {c[2], c[4], 2.0 * c[5], c[6], 2.0 * c[7], 0.0};
    for (int i = 0; i < 6; i++) {
      p.xu[i][a] = du[i];
      p.xv[i][a] = dv[i];
    }
  }
  return &p;
}

// Points, normals and Jacobians of count points (point p's (u, v) at uv[p stride]) from the
// polynomial map, L points at a time.
template <typename V, int L>
[[gnu::always_inline]] inline void
polynomial_normals_lanes(const PolynomialMap &m,
                         int count,
                         const double *uv,
                         int stride,
                         double *xyz,
                         double *normals,
                         double *jac)
{
  for (int first = 0; first < count; first += L) {
    const int points = count - first < L ? count - first : L;
    V u, v;
    for (int l = 0; l < L; l++) {
      const long p = first + (l < points ? l : points - 1);
      u[l] = uv[p * stride];
      v[l] = uv[p * stride + 1];
    }
    const V uu = u * u, uvp = u * v, vv = v * v;
    V x[3], xu[3], xv[3];
    for (int a = 0; a < 3; a++) {
      x[a] = m.x[0][a] + m.x[1][a] * u + m.x[2][a] * v + m.x[3][a] * uu + m.x[4][a] * uvp +
             m.x[5][a] * vv + m.x[6][a] * (uu * v) + m.x[7][a] * (u * vv);
      xu[a] = m.xu[0][a] + m.xu[1][a] * u + m.xu[2][a] * v + m.xu[3][a] * uu + m.xu[4][a] * uvp +
              m.xu[5][a] * vv;
      xv[a] = m.xv[0][a] + m.xv[1][a] * u + m.xv[2][a] * v + m.xv[3][a] * uu + m.xv[4][a] * uvp +
              m.xv[5][a] * vv;
    }
    store_points<V, L, true>(x, xu, xv, first, points, xyz, normals, jac);
  }
}

__attribute__((target("avx512f,fma"))) void
polynomial_normals_wide(const PolynomialMap &m,
                        int count,
                        const double *uv,
                        int stride,
                        double *xyz,
                        double *normals,
                        double *jac)
{
  polynomial_normals_lanes<Lanes8, 8>(m, count, uv, stride, xyz, normals, jac);
}

__attribute__((target("avx2,fma"))) void
polynomial_normals_mid(const PolynomialMap &m,
                       int count,
                       const double *uv,
                       int stride,
                       double *xyz,
                       double *normals,
                       double *jac)
{
  polynomial_normals_lanes<Lanes4, 4>(m, count, uv, stride, xyz, normals, jac);
}

void
polynomial_normals_narrow(const PolynomialMap &m,
                          int count,
                          const double *uv,
                          int stride,
                          double *xyz,
                          double *normals,
                          double *jac)
{
  polynomial_normals_lanes<Lanes2, 2>(m, count, uv, stride, xyz, normals, jac);
}

} // namespace

void
vec_ce_uv_to_xyz_ni(const int *count,
                    const double *uv,
                    const int *stride,
                    double *n,
                    double *xyz,
                    double *normals,
                    double *jac)
{
  const CeCurrent &ce = *ce_current();
  if (!vec_eval_element(&ce.type, count, uv, stride, &max_nodes, n))
    return;
  const int width = ce_register_width();
  if (const PolynomialMap *m = polynomial_map(ce)) {
    if (width == 8)
      polynomial_normals_wide(*m, *count, uv, *stride, xyz, normals, jac);
    else if (width == 4)
      polynomial_normals_mid(*m, *count, uv, *stride, xyz, normals, jac);
    else
      polynomial_normals_narrow(*m, *count, uv, *stride, xyz, normals, jac);
    return;
  }
  for (int first = 0; first < *count; first += VEC_CHUNK) {
    const int m = *count - first < VEC_CHUNK ? *count - first : VEC_CHUNK;
    const double *chunk_uv = uv + static_cast<long>(first) * *stride;
    vec_eval_element_tangents(&ce.type, &m, chunk_uv, stride, &max_nodes, state().chunk_nu,
                              state().chunk_nv);
    const double *chunk_n = n + static_cast<long>(first) * CE_MAX_NODES;
    if (width == 8)
      xyz_normals_wide(ce, m, chunk_n, state().chunk_nu, state().chunk_nv, xyz + 3L * first,
                       normals + 3L * first, jac + first);
    else if (width == 4)
      xyz_normals_mid(ce, m, chunk_n, state().chunk_nu, state().chunk_nv, xyz + 3L * first,
                      normals + 3L * first, jac + first);
    else
      xyz_normals_narrow(ce, m, chunk_n, state().chunk_nu, state().chunk_nv, xyz + 3L * first,
                         normals + 3L * first, jac + first);
  }
}

void
ce_uv_of_node(const int *node, double uv[2])
{
  const CeCurrent &ce = *ce_current();
  const CeKindTable *t = ce_kind_table(ce.type);
  if (!t || *node < 1 || *node > t->nodes) {
    uv[0] = uv[1] = 0.0;
    return;
  }
  uv[0] = t->uv[*node - 1][0];
  uv[1] = t->uv[*node - 1][1];
}

int
ce_edge_param(const int *edge, const double *t, double uv[2])
{
  const CeKindTable *k = ce_kind_table(ce_current()->type);
  const int edges = k ? k->edges : 0;
  if (!int_range_ok(*edge, 1, edges, "edge", "ce_edge_param"))
    return 0;
  int a, b;
  edge_corners(*k, *edge, &a, &b);
  for (int i = 0; i < 2; i++)
    uv[i] = (1.0 - *t) * k->uv[a][i] + *t * k->uv[b][i];
  return 1;
}

void
ce_uv_on_edge(const int *edge, const double uv[2], int *flag)
{
  *flag = 0;
  const CeKindTable *k = ce_kind_table(ce_current()->type);
  if (!k || *edge < 1 || *edge > k->edges)
    return;
  int a, b;
  edge_corners(*k, *edge, &a, &b);
  const double *p0 = k->uv[a], *p1 = k->uv[b];
  const double c = (p1[0] - p0[0]) * (uv[1] - p0[1]) - (p1[1] - p0[1]) * (uv[0] - p0[0]);
  *flag = std::fabs(c) <= 1e-6;
}
