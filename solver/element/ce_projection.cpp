// Location of a field point against the current element: known points, projection onto its
// edges and its surface, and the parametric domain tests.
#include "element/ce_projection.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

struct StoredPoint {
  double xyz[3];
  double uvw[3];
};

struct ProjectionState {
  StoredPoint points[PS_MAX_POINTS];
  int count;                      // points in all frames
  int frame_start[PS_MAX_FRAMES]; // first point of each pushed frame
  int depth;                      // pushed frames; 0: only the base frame
  int failure_reported;           // the first failed Newton projection of the run was listed
};

constinit thread_local ProjectionState g_proj = {};
TUL_THREAD_STATE(g_proj);

inline int
top_start()
{
  return g_proj.depth == 0 ? 0 : g_proj.frame_start[g_proj.depth - 1];
}

inline double
dot(const double *a, const double *b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double
dist(const double *a, const double *b)
{
  double d;
  v3_dist(a, b, &d);
  return d;
}

inline void
copy3(const double *a, double *b)
{
  b[0] = a[0];
  b[1] = a[1];
  b[2] = a[2];
}

inline void
copy2(const double *a, double *b)
{
  b[0] = a[0];
  b[1] = a[1];
}

// Position and tangents of the current element at (u, v).
void
point_and_tangents(const double uv[2], double x[3], double xu[3], double xv[3])
{
  const CeCurrent &ce = *ce_current();
  double n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  ce_uv_to_ni(uv, n, nu, nv);
  for (int a = 0; a < 3; a++) {
    double s = 0.0, su = 0.0, sv = 0.0;
    for (int k = 0; k < ce.nodes; k++) {
      s += n[k] * ce.xyz[k][a];
      su += nu[k] * ce.xyz[k][a];
      sv += nv[k] * ce.xyz[k][a];
    }
    x[a] = s;
    xu[a] = su;
    xv[a] = sv;
  }
}

// Corner parameters of edge e (1-based); 0 when the edge is out of range (reported).
int
edge_ends(int edge, const char *routine, double start[2], double end[2])
{
  const CeKindTable *t = ce_kind_table(ce_current()->type);
  const int edges = t ? t->edges : 0;
  if (!int_range_ok(edge, 1, edges, "edge", routine))
    return 0;
  copy2(t->uv[t->corners[edge - 1] - 1], start);
  copy2(t->uv[t->corners[edge] - 1], end);
  return 1;
}

void
list_failure(const double x[3],
             const double point[3],
             const double uv[2],
             const double tangents[6],
             const double second[9],
             const double step[2])
{
  FILE *out = tul_output();
  echo_v3_array("Pxyz ", x, 1);
  echo_v3_array("Qxyz ", point, 1);
  fprintf(out, " uv %.10g %.10g\n", uv[0], uv[1]);
  echo_v3_array("Xu ", tangents, 1);
  echo_v3_array("Xv ", tangents + 3, 1);
  echo_v3_array("Xuu ", second, 1);
  echo_v3_array("Xvv ", second + 3, 1);
  echo_v3_array("Xuv ", second + 6, 1);
  fprintf(out, " last step %.10g %.10g\n", step[0], step[1]);
  ce_dump();
  ps_show();
}

} // namespace

// ---- point set -------------------------------------------------------------------------------

void
ps_init(void)
{
  g_proj.count = 0;
  g_proj.depth = 0;
}

void
ps_delete(void)
{
  g_proj.count = top_start();
}

void
ps_push(void)
{
  if (g_proj.depth >= PS_MAX_FRAMES) {
    fprintf(tul_output(), " PS module: stack overflow\n");
    return;
  }
  g_proj.frame_start[g_proj.depth++] = g_proj.count;
}

void
ps_pop(void)
{
  if (g_proj.depth == 0) {
    fprintf(tul_output(), " PS module: stack underflow\n");
    return;
  }
  g_proj.count = g_proj.frame_start[--g_proj.depth];
}

void
ps_add_point(const double xyz[3], const double uvw[3])
{
  if (g_proj.count >= PS_MAX_POINTS) {
    fprintf(tul_output(), " Point set size exceeded -- ignoring input \n");
    return;
  }
  StoredPoint &p = g_proj.points[g_proj.count++];
  copy3(xyz, p.xyz);
  copy3(uvw, p.uvw);
}

void
ps_add_n_xyz_uv_points(const int *count, const double *xyz, const double *uv)
{
  for (int k = 0; k < *count; k++) {
    const double uvw[3] = {uv[2 * k], uv[2 * k + 1], 1.0 - uv[2 * k] - uv[2 * k + 1]};
    ps_add_point(xyz + 3 * k, uvw);
  }
}

double
ps_find_closest_point(const double x[3], double xyz[3], double uvw[3])
{
  int best = -1;
  double best_d2 = 0.0;
  for (int k = top_start(); k < g_proj.count; k++) {
    double d2;
    v3_dist2(x, g_proj.points[k].xyz, &d2);
    if (best < 0 || d2 < best_d2) {
      best = k;
      best_d2 = d2;
    }
  }
  if (best < 0)
    return -1.0;
  copy3(g_proj.points[best].xyz, xyz);
  copy3(g_proj.points[best].uvw, uvw);
  return std::sqrt(best_d2);
}

void
ps_show(void)
{
  FILE *out = tul_output();
  const int first = top_start();
  fprintf(out, " Point set summary: %d vectors \n", g_proj.count - first);
  for (int k = first; k < g_proj.count; k++) {
    const StoredPoint &p = g_proj.points[k];
    fprintf(out, " %lf %lf %lf     %lf %lf %lf \n", p.xyz[0], p.xyz[1], p.xyz[2], p.uvw[0],
            p.uvw[1], p.uvw[2]);
  }
}

// ---- parametric domain -----------------------------------------------------------------------

void
ce_evaluate_position(const double uv[2], int *code)
{
  constexpr double lo = -0.00001, hi = 1.00001;
  const int type = ce_current()->type;
  const double u = uv[0], v = uv[1];
  switch (type) {
  case 1:
  case 3: {
    const double w = 1.0 - u - v;
    const bool inside = u >= lo && u <= hi && v >= lo && v <= hi && w >= lo && w <= hi;
    *code = inside ? 0 : 1;
    return;
  }
  case 2:
  case 4:
    *code = (std::fabs(u) <= hi && std::fabs(v) <= hi) ? 0 : 1;
    return;
  default:
    int_range_ok(type, 1, CE_KINDS, "element type", "ce_evaluate_position");
    *code = 1;
    return;
  }
}

void
ce_adjust_uv(const double in[2], double out[2])
{
  double u = in[0], v = in[1];
  switch (ce_current()->type) {
  case 1:
  case 3:
    if (u + v > 1.0) {
      v = (v + 1.0 - u) / 2.0;
      u = 1.0 - v;
    }
    u = std::fmin(std::fmax(u, 0.0), 1.0);
    v = std::fmin(std::fmax(v, 0.0), 1.0);
    break;
  case 2:
  case 4:
    u = std::fmin(std::fmax(u, -1.0), 1.0);
    v = std::fmin(std::fmax(v, -1.0), 1.0);
    break;
  default:
    break;
  }
  out[0] = u;
  out[1] = v;
}

// ---- projections -----------------------------------------------------------------------------

void
ce_project_to_segment(const double x[3],
                      const double start[2],
                      const double end[2],
                      const int *bounded,
                      double point[3],
                      double uv[2],
                      double *distance,
                      double *t)
{
  const double d[2] = {end[0] - start[0], end[1] - start[1]};
  double p0[3], p1[3], foot[3], s;
  ce_uv_to_xyz(start, p0);
  ce_uv_to_xyz(end, p1);
  project_point_to_line_segment(x, p0, p1, foot, &s);
  double at[2], xs[3], xu[3], xv[3];
  // Gauss-Newton on the squared distance along the curve, started from the chord's foot.
  if (s >= 0.00001 && s <= 0.99999) {
    for (int it = 0; it < 19; it++) {
      at[0] = start[0] + s * d[0];
      at[1] = start[1] + s * d[1];
      point_and_tangents(at, xs, xu, xv);
      double g[3], r[3];
      for (int a = 0; a < 3; a++) {
        g[a] = xu[a] * d[0] + xv[a] * d[1];
        r[a] = xs[a] - x[a];
      }
      const double gr = dot(g, r), gg = dot(g, g);
      double step;
      if (std::fabs(gr) >= std::fabs(gg))
        step = s < 0.5 ? 0.001 : -0.001;
      else
        step = gr / gg;
      double next = s - step;
      if (*bounded)
        next = std::fmin(std::fmax(next, 0.0), 1.0);
      const bool done = std::fabs(next - s) <= 0.00001;
      s = next;
      if (done)
        break;
    }
  }
  uv[0] = start[0] + s * d[0];
  uv[1] = start[1] + s * d[1];
  ce_uv_to_xyz(uv, point);
  *distance = dist(x, point);
  *t = s;
}

void
ce_project_to_edge(const double x[3],
                   const int *edge,
                   const int *bounded,
                   double point[3],
                   double uv[2],
                   double *distance,
                   double *t)
{
  double start[2], end[2];
  if (!edge_ends(*edge, "ce_project_to_edge", start, end))
    return;
  ce_project_to_segment(x, start, end, bounded, point, uv, distance, t);
}

void
ce_nearest_edge_point(const double x[3], double point[3], double uv[2], double *distance, int *edge)
{
  int edges;
  ce_query_edges(&edges);
  const int bounded = 1;
  int best = 0;
  double best_d = 0.0;
  for (int e = 1; e <= edges; e++) {
    double p[3], puv[2], d, t;
    ce_project_to_edge(x, &e, &bounded, p, puv, &d, &t);
    if (best == 0 || d < best_d) {
      best = e;
      best_d = d;
      copy3(p, point);
      copy2(puv, uv);
    }
  }
  if (best == 0)
    return;
  *distance = best_d;
  *edge = best;
}

namespace {

// Samples of the bounded element on a parameter grid: true with the nearest sample when even
// the distance less the grid's spacing exceeds the element size h, so the point lies outside
// the near field (every start-up rule integrates by the far set beyond one element size).
bool
far_from_element(const double x[3], double h, double point[3], double uv[2], double *distance)
{
  constexpr int steps = 16;
  const bool triangle = ce_current()->type == 1 || ce_current()->type == 3;
  const double lo = triangle ? 0.0 : -1.0, span = triangle ? 1.0 : 2.0;
  double best = -1.0;
  for (int i = 0; i <= steps; i++)
    for (int j = 0; j <= steps; j++) {
      const double s[2] = {lo + span * i / steps, lo + span * j / steps};
      if (triangle && i + j > steps)
        continue;
      double p[3];
      ce_uv_to_xyz(s, p);
      const double d = dist(x, p);
      if (best < 0.0 || d < best) {
        best = d;
        copy3(p, point);
        copy2(s, uv);
      }
    }
  *distance = best;
  return best - h / steps > h;
}

// The direction out of the element across edge (at its point uv) in the tangent plane there:
// the image of the parametric direction from the centroid, less its part along the edge. A
// curved element's centroid can lie off the element (the middle of a wide arc), where the
// direction from it misjudges which side of the edge a point lies; it stays the direction
// where the tangents all but vanish (the front side of a quarter-point element).
void
across_edge(const double uv[2], int edge, double outward[3])
{
  const CeKindTable *t = ce_kind_table(ce_current()->type);
  double start[2], end[2], uvc[2];
  if (!t || edge < 1 || edge > t->edges ||
      !edge_ends(edge, "ce_project_to_bounded_element", start, end))
    return;
  ce_centroid_uv(uvc);
  const double e[2] = {end[0] - start[0], end[1] - start[1]};
  const double ee = e[0] * e[0] + e[1] * e[1];
  if (ee <= 0.0)
    return;
  double d[2] = {uv[0] - uvc[0], uv[1] - uvc[1]};
  const double along = (d[0] * e[0] + d[1] * e[1]) / ee;
  d[0] -= along * e[0];
  d[1] -= along * e[1];
  double x[3], tan[6], sec[9];
  ce_uv_to_xyz_tangents(uv, x, tan, sec);
  double out[3];
  for (int a = 0; a < 3; a++)
    out[a] = tan[a] * d[0] + tan[3 + a] * d[1];
  const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  if (std::sqrt(dot(out, out)) < 0.01 * ce_current()->size * dl)
    return;
  copy3(out, outward);
}

// One tangent of (u, v) shorter than a hundredth of the element size: the mapping is all but
// singular there (the front side of a quarter-point element).
bool
degenerate_tangent(const double tan[6], double h)
{
  const double lu = std::sqrt(dot(tan, tan)), lv = std::sqrt(dot(tan + 3, tan + 3));
  return std::fmin(lu, lv) < 0.01 * h;
}

// The current element's parameter domain is the square [-1, 1]^2 (types 2 and 4) and not the
// triangle u, v >= 0, u + v <= 1.
bool
current_is_square()
{
  return ce_current()->type == 2 || ce_current()->type == 4;
}

// The squared distance from x has a direction of negative curvature at the settled point (a
// saddle, not a nearest point): on a quarter-point element the map's squeeze across the front
// makes the distance stationary on the front side beside a point inside the element.
bool
not_a_minimum(const double x[3], const double xs[3], const double tan[6], const double sec[9])
{
  double r[3];
  for (int a = 0; a < 3; a++)
    r[a] = xs[a] - x[a];
  const double *xu = tan, *xv = tan + 3, *xuu = sec, *xvv = sec + 3, *xuv = sec + 6;
  const double f11 = dot(xu, xu) + dot(r, xuu), f12 = dot(xu, xv) + dot(r, xuv),
               f22 = dot(xv, xv) + dot(r, xvv);
  return f11 < 0.0 || f22 < 0.0 || f11 * f22 - f12 * f12 < 0.0;
}

// The settled point lies on a side of the parameter domain while the distance still falls along
// that side (the side's tangent far from square to the distance vector): the clamp has taken a
// Newton step that points out across the side, a stall and not the nearest point. On the
// straight front side of a quarter-point triangle the map's squeeze leaves the distance
// stationary across the side, and the step can point straight out at a side point beside the
// nearest one.
bool
stalled_on_side(const double x[3], const double xs[3], const double uv[2], const double tan[6])
{
  constexpr double on = 1e-12;
  const double u = uv[0], v = uv[1];
  const bool quad = current_is_square();
  // The parametric direction along the one side the point lies on.
  const bool side_u = quad ? std::fabs(u) >= 1.0 - on : u <= on;
  const bool side_v = quad ? std::fabs(v) >= 1.0 - on : v <= on;
  const bool side_w = !quad && u + v >= 1.0 - on;
  // At a corner the nearest point can stay with the distance falling along both sides.
  if (side_u + side_v + side_w != 1)
    return false;
  const double along[2] = {side_u ? 0.0 : 1.0, side_v ? 0.0 : (side_w ? -1.0 : 1.0)};
  double r[3], t[3];
  for (int a = 0; a < 3; a++) {
    r[a] = xs[a] - x[a];
    t[a] = tan[a] * along[0] + tan[3 + a] * along[1];
  }
  const double rr = std::sqrt(dot(r, r)), tt = std::sqrt(dot(t, t));
  return rr > 0.0 && tt > 0.0 && std::fabs(dot(r, t)) > 1e-3 * rr * tt;
}

} // namespace

void
ce_project0(const double x[3], double point[3], double uv[2], double *distance, int *position)
{
  *position = -1;
  const double h = ce_current()->size;
  double start[2], cur[2], xs[3], tan[6], sec[9];
  copy2(uv, start);
  copy2(uv, cur);
  ce_uv_to_xyz_tangents(cur, xs, tan, sec);
  const double d0 = dist(x, xs);
  if (d0 > 1.5 * h) {
    copy3(xs, point);
    *distance = d0;
    *position = 2;
    return;
  }

  double uvc[2];
  ce_centroid_uv(uvc);
  int k = 0;
  double step[2] = {0.0, 0.0}, step_sum = 0.0;
  // Newton's method on the squared distance over (u, v) from cur; the full Hessian gives way to
  // the Gauss-Newton matrix for good once its coupling term dominates or after 13 steps.
  auto newton = [&]() {
    bool gauss_newton = false;
    k = 0;
    do {
      const double *xu = tan, *xv = tan + 3, *xuu = sec, *xvv = sec + 3, *xuv = sec + 6;
      double r[3];
      for (int a = 0; a < 3; a++)
        r[a] = xs[a] - x[a];
      const double g1 = dot(r, xu), g2 = dot(r, xv);
      double h11 = dot(xu, xu), h12 = dot(xu, xv), h22 = dot(xv, xv);
      if (!gauss_newton) {
        const double f11 = h11 + dot(r, xuu), f12 = h12 + dot(r, xuv), f22 = h22 + dot(r, xvv);
        if (k < 13 && std::fabs(f12) <= std::fmin(std::fabs(f11), std::fabs(f22))) {
          h11 = f11;
          h12 = f12;
          h22 = f22;
        } else {
          gauss_newton = true;
        }
      }
      const double det = h11 * h22 - h12 * h12;
      const double a = h22 * g1 - h12 * g2;
      const double b = h11 * g2 - h12 * g1;
      // On a side of the parameter domain where the distance falls outwards, the nearest point
      // lies along that side: Newton in the other coordinate alone (the clamp would take the
      // outward part anyway, and the long outward step must not stall the search).
      const bool quad = current_is_square();
      const double lo = quad ? -1.0 : 0.0;
      const bool out_u = (cur[0] <= lo && g1 > 0.0) || (quad && cur[0] >= 1.0 && g1 < 0.0);
      const bool out_v = (cur[1] <= lo && g2 > 0.0) || (quad && cur[1] >= 1.0 && g2 < 0.0);
      const bool big = std::fabs(a) >= std::fabs(det) || std::fabs(b) >= std::fabs(det);
      if (big && out_v != out_u && (out_v ? h11 : h22) > 0.0) {
        step[0] = out_v ? g1 / h11 : 0.0;
        step[1] = out_u ? g2 / h22 : 0.0;
      } else if (big) {
        step[0] = 0.01 * (uvc[0] - cur[0]);
        step[1] = 0.01 * (uvc[1] - cur[1]);
      } else {
        step[0] = a / det;
        step[1] = b / det;
      }
      const double len = std::sqrt(step[0] * step[0] + step[1] * step[1]);
      if (len > 0.25) {
        step[0] *= 0.25 / len;
        step[1] *= 0.25 / len;
      }
      const double before[2] = {cur[0], cur[1]};
      cur[0] -= step[0];
      cur[1] -= step[1];
      ce_adjust_uv(cur, cur);
      ce_uv_to_xyz_tangents(cur, xs, tan, sec);
      k++;
      // Convergence is judged on the move actually made: where the nearest point is a corner
      // (or lies on an edge), the clamp absorbs the outward part of every Newton step, which
      // would otherwise never shrink.
      step[0] = before[0] - cur[0];
      step[1] = before[1] - cur[1];
      step_sum = std::fabs(step[0]) + std::fabs(step[1]);
    } while (k < 29 && step_sum > 1e-8);
  };
  newton();

  double far_point[3], far_uv[2], far_d = 0.0;
  const bool unsettled = step_sum > 1e-6;
  const bool far = unsettled && far_from_element(x, h, far_point, far_uv, &far_d);
  if (unsettled && !far) {
    // Next to a corner whose tangents vanish (the front corner of a quarter-point element) the
    // steps from the element's start shrink too slowly to settle: start again from the nearest
    // sample of the element's parameter grid.
    copy2(far_uv, cur);
    ce_uv_to_xyz_tangents(cur, xs, tan, sec);
    newton();
  }

  if (!far && step_sum <= 1e-6 && !cd_zero_distance(dist(x, xs)) &&
      (degenerate_tangent(tan, h) || not_a_minimum(x, xs, tan, sec) ||
       stalled_on_side(x, xs, cur, tan))) {
    // Along the front side of a quarter-point element one tangent all but vanishes, or the
    // squeeze of the map makes the distance stationary there without a minimum or stalls the
    // clamped steps on it, so the search can settle on that side although the point lies
    // inside the element: search again from the nearest sample and from halfway to the
    // centroid, and keep the nearest settled end.
    double best_uv[2] = {cur[0], cur[1]}, best_d = dist(x, xs);
    int best_k = k;
    double sample_point[3], sample_uv[2], sample_d;
    far_from_element(x, h, sample_point, sample_uv, &sample_d);
    const double halfway[2] = {0.5 * (cur[0] + uvc[0]), 0.5 * (cur[1] + uvc[1])};
    for (const double *from : {static_cast<const double *>(sample_uv), halfway}) {
      copy2(from, cur);
      ce_uv_to_xyz_tangents(cur, xs, tan, sec);
      newton();
      const double dn = dist(x, xs);
      if (step_sum <= 1e-6 && dn < best_d) {
        copy2(cur, best_uv);
        best_d = dn;
        best_k = k;
      }
    }
    copy2(best_uv, cur);
    ce_uv_to_xyz_tangents(cur, xs, tan, sec);
    k = best_k;
    step_sum = 0.0;
  }

  const double d = dist(x, xs);
  int code = 2;
  if (cd_zero_distance(d))
    ce_evaluate_position(cur, &code);

  if (far) {
    // Outside the near field of every rule only the distance matters: an unsettled foot point
    // there is no error, and the nearest sample stands for the element's nearest point.
    *position = 2;
    copy3(far_point, point);
    copy2(far_uv, uv);
    *distance = far_d;
    return;
  } else if (step_sum > 1e-6) {
    if (!g_proj.failure_reported) {
      g_proj.failure_reported = 1;
      mark_error_i(" ce_project: fail ", k);
      list_failure(x, xs, cur, tan, sec, step);
    }
    *position = 3;
    if (d > d0) {
      // Back to the start, whose point and distance belong together.
      ce_uv_to_xyz(start, point);
      copy2(start, uv);
      *distance = d0;
      return;
    }
  } else {
    *position = code;
  }
  copy3(xs, point);
  copy2(cur, uv);
  *distance = d;
}

void
ce_project(const double x[3], double point[3], double uv[2], double *distance, int *position)
{
  uv[0] = 0.0;
  uv[1] = 0.0;
  ce_uv_to_xyz(uv, point);
  *distance = dist(x, point);
  ce_project0(x, point, uv, distance, position);
}

void
ce_project_to_bounded_element(
    const double x[3], double point[3], double uv[2], double *distance, int *position, int *edge)
{
  double r[3] = {}, ruvw[3] = {};
  const double dr = ps_find_closest_point(x, r, ruvw);
  const bool have_r = dr >= 0.0;
  if (have_r && cd_same_point(x, r)) {
    copy3(r, point);
    copy2(ruvw, uv);
    *distance = 0.0;
    *position = 0;
    *edge = 0;
    return;
  }

  double b[3], buv[2], db = 0.0;
  int eb = 0;
  ce_nearest_edge_point(x, b, buv, &db, &eb);
  copy3(b, point);
  copy2(buv, uv);
  *distance = db;
  *edge = eb;
  if (cd_same_point(x, b)) {
    *position = 0;
    return;
  }
  const double *c = ce_current()->centre;
  double outward[3], beyond[3];
  for (int a = 0; a < 3; a++) {
    outward[a] = b[a] - c[a];
    beyond[a] = x[a] - b[a];
  }
  double uvc[2], q[3], quv[2], dq, t;
  ce_centroid_uv(uvc);
  const int bounded = 1;
  auto segment_start = [&]() {
    ce_project_to_segment(x, uvc, buv, &bounded, q, quv, &dq, &t);
    if (have_r && dq > dr) {
      copy3(r, q);
      copy2(ruvw, quv);
      dq = dr;
    }
  };
  if (dot(outward, beyond) > 0.0) {
    // Beyond the edge as seen from the centroid. On a curved element the centroid can lie off
    // the element (the middle of a wide arc) and misjudge a point on the element next to a
    // corner: where the direction across the edge in the tangent plane disagrees, a quiet
    // search decides, and only a point it finds on the element counts as on it.
    double across[3] = {outward[0], outward[1], outward[2]};
    across_edge(buv, eb, across);
    if (dot(across, beyond) < 0.0) {
      segment_start();
      const int reported = g_proj.failure_reported;
      g_proj.failure_reported = 1;
      int pos = 3, code = 1;
      ce_project0(x, q, quv, &dq, &pos);
      g_proj.failure_reported = reported;
      ce_evaluate_position(quv, &code);
      if (pos == 0 && code == 0 && cd_zero_distance(dq)) {
        copy3(q, point);
        copy2(quv, uv);
        *distance = dq;
        *position = 0;
        *edge = 0;
        return;
      }
    }
    *position = 2;
    return;
  }

  segment_start();
  int pos;
  ce_project0(x, q, quv, &dq, &pos);
  if (pos == 3) {
    *position = 3;
    return;
  }
  int code;
  ce_evaluate_position(quv, &code);
  if (code == 0 && (cd_same_point(q, b) || dq <= 1.01 * db)) {
    copy3(q, point);
    copy2(quv, uv);
    *distance = dq;
    *position = pos;
    *edge = 0;
    return;
  }

  FILE *out = tul_output();
  fprintf(out, " Unexpected result from followup projection: %d\n", code);
  fprintf(out, " Puv ,dP %.10g %.10g %.10g\n", buv[0], buv[1], db);
  fprintf(out, " Quv ,dQ %.10g %.10g %.10g\n", quv[0], quv[1], dq);
  fprintf(out, "  TRYING AGAIN FROM CENTER: \n");
  double p2[3], uv2[2], d2;
  int pos2;
  ce_project(x, p2, uv2, &d2, &pos2);
  if (pos2 != 3)
    ce_dump();
  *position = pos2;
}

void
ce_adjust_uv_to_element(const double x[3], double uv[2], double point[3], double *distance)
{
  int code;
  ce_evaluate_position(uv, &code);
  if (code != 0) {
    int edge = 0;
    ce_nearest_edge_point(x, point, uv, distance, &edge);
    return;
  }
  ce_uv_to_xyz(uv, point);
  *distance = dist(x, point);
}
