// Kernel integrals of the current element at one field point: projection and classification of
// the point, choice of the rule and the far-field or near-field integration.
#include "element/ce_dispatch.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_fan.h"
#include "element/ce_geometry.h"
#include "element/ce_projection.h"
#include "element/ce_tent.h"
#include "element/itab.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cstdio>

namespace {

constexpr int MAX_NESTING = 2;

// The off-element table of the displacement kernels (U, P, M, V, V - D and the thermal ones),
// whose plain fan rules give way to the estimated sinh rule.
constexpr int ESTIMATED_TABLE = 12;

struct LastRule {
  int table, code, order1, order2;
};

struct DispatchState {
  int depth_sijks;
  int depth_piks;
  int depth_viks;
  int depth_viks_dijks;
  int depth_g_h;
  LastRule last;
};

constinit thread_local DispatchState g_disp = {};
TUL_THREAD_STATE(g_disp);

// One row of the entry table.
struct Row {
  int table_on;
  int table_off;
  CeAccumulate near_integrand;
  CeFarIntegrand far_integrand;
  int values;
  int fan;
};

constexpr Row row_sijk = {3, 11, accumulate_dijk_and_sijk, ce_far_sijk, 27, CE_REG_TAYLOR};
constexpr Row row_pik = {4, 12, accumulate_uik_and_pik, ce_far_pik, 9, CE_REG_VALUE};
constexpr Row row_vik = {4, 12, accumulate_mik_and_vik, ce_far_vik, 9, CE_REG_VALUE};
constexpr Row row_vik_dijk = {4, 12, accumulate_vik_and_dijk, ce_far_vik_dijk, 9, CE_REG_VALUE};
constexpr Row row_g = {22, 21, accumulate_g_and_h, ce_far_g_h, 1, CE_REG_VALUE};
constexpr Row row_el_fl = {22, 21, accumulate_els_and_fls, ce_far_els_fls, 3, CE_REG_NONE};
constexpr Row row_gl = {22, 21, accumulate_gls, ce_far_gls, 3, CE_REG_NONE};
constexpr Row row_hl = {22, 21, accumulate_hls, ce_far_hls, 9, CE_REG_NONE};

void
choose(const Row &r,
       const double x[3],
       const double uv[2],
       const double *distance,
       int *position,
       double *out1,
       double *out2)
{
  ce_choose_integrator(x, uv, distance, position, out1, out2, &r.table_on, &r.table_off,
                       r.near_integrand, r.far_integrand, &r.values, &r.fan);
}

void
clear(double *out, int count)
{
  for (int i = 0; out && i < count; i++)
    out[i] = 0.0;
}

// A point so far from the element that even a lower bound of its distance (from the
// centroid less the element's reach) falls in the first band of the off-element table, and
// that band integrates by the far set: the projection would give position 2 and a distance in
// the same band, so the rule is known without it. Writes the bound into *distance.
bool
beyond_first_band(const Row &r, const double x[3], double *distance)
{
  const CeGeometry &g = *ce_geometry();
  double threshold = 0.0, from_centroid = 0.0;
  int code = 0;
  if (!itab_first_rule(&r.table_off, &threshold, &code) || code != 1 || !(g.largest_edge > 0.0))
    return false;
  v3_dist(x, g.centroid, &from_centroid);
  const double bound = from_centroid - g.reach;
  if (!(bound > 0.0) || bound / g.largest_edge < threshold)
    return false;
  *distance = bound;
  return true;
}

// Steps shared by the entries: clear, project, select, check the position. Returns the
// position and the projection's (u, v).
int
integrate(const Row &r, int values, const double x[3], double *out1, double *out2, double uv[2])
{
  const int nodes = ce_current()->nodes;
  clear(out1, nodes * values);
  clear(out2, nodes * values);
  double point[3], distance = 0.0;
  int position = 3, edge = 0;
  if (beyond_first_band(r, x, &distance)) {
    position = 2;
    uv[0] = uv[1] = 0.0;
  } else {
    ce_project_to_bounded_element(x, point, uv, &distance, &position, &edge);
  }
  const int projected = position;
  choose(r, x, uv, &distance, &position, out1, out2);
  if (position != projected)
    std::fprintf(tul_output(), " ERROR: position altered!! %d %d\n", projected, position);
  return position;
}

// Raises a nesting counter; false (with the message) when it would exceed the limit.
bool
enter(int &depth, const char *message, int values, double *out1, double *out2)
{
  if (++depth > MAX_NESTING) {
    std::fprintf(tul_output(), "%s\n", message);
    const int nodes = ce_current()->nodes;
    clear(out1, nodes * values);
    clear(out2, nodes * values);
    --depth;
    return false;
  }
  return true;
}

void
add(double *out, const double *part, int count)
{
  for (int i = 0; i < count; i++)
    out[i] += part[i];
}

} // namespace

void
ce_last_rule(int *table, int *code, int *order1, int *order2)
{
  *table = g_disp.last.table;
  *code = g_disp.last.code;
  *order1 = g_disp.last.order1;
  *order2 = g_disp.last.order2;
}

void
ce_choose_integrator(const double x[3],
                     const double uv[2],
                     const double *distance,
                     int *position,
                     double *out1,
                     double *out2,
                     const int *table_on,
                     const int *table_off,
                     CeAccumulate near_integrand,
                     CeFarIntegrand far_integrand,
                     const int *values,
                     const int *fan)
{
  int code = 0, order1 = 0, order2 = 0;
  if (*position == 0) {
    const double ratio = 0.0, zero = 0.0;
    if (!itab_lookup(table_on, &ratio, &code, &order1, &order2))
      return;
    g_disp.last = LastRule{*table_on, code, order1, order2};
    integrate_in_triangles(x, uv, &zero, &code, &order1, &order2, out1, out2, near_integrand,
                           values, fan);
    return;
  }
  if (*position == 3) {
    const int order = 24;
    std::fprintf(tul_output(), " Using default %d integration %d %d\n", order, 3, 3);
    g_disp.last = LastRule{-1, 1, order, 0};
    ce_reset_far_order(&order);
    far_integrand(x, out1, out2);
    return;
  }
  const double ratio = *distance / ce_geometry()->largest_edge;
  if (!itab_lookup(table_off, &ratio, &code, &order1, &order2))
    return;
  g_disp.last = LastRule{*table_off, code, order1, order2};
  if (code == 1) {
    ce_reset_far_order(&order1);
    far_integrand(x, out1, out2);
    return;
  }
  const int plain = CE_REG_NONE;
  // The plain product rules of the displacement kernels' table take the same orders whatever
  // the distance within their band and whatever the size of each right triangle, and
  // over-integrate most of them: off the element the fan takes the sinh rule with its orders
  // chosen per triangle and ray instead. Quarter-point elements keep the table's rule (their
  // map squeezes the distance across the front, which the substitution does not follow), and
  // so do the other tables (the traction kernels' holds fitted product rules).
  if (*table_off == ESTIMATED_TABLE && *distance > 0.0 &&
      (code == 0 || code == 2 || code == -1 || code == -2) && ce_geometry()->quarter_edges == 0) {
    const int estimated = CE_FAN_SINH_ESTIMATED;
    integrate_in_triangles(x, uv, distance, &estimated, &order1, &order2, out1, out2,
                           near_integrand, values, &plain);
    return;
  }
  integrate_in_triangles(x, uv, distance, &code, &order1, &order2, out1, out2, near_integrand,
                         values, &plain);
}

void
ce_choose_sijk(const double x[3],
               const double uv[2],
               const double *distance,
               int *position,
               double *d,
               double *s)
{
  choose(row_sijk, x, uv, distance, position, d, s);
}

void
ce_choose_pik(const double x[3],
              const double uv[2],
              const double *distance,
              int *position,
              double *u,
              double *p)
{
  choose(row_pik, x, uv, distance, position, u, p);
}

void
ce_choose_Vik(const double x[3],
              const double uv[2],
              const double *distance,
              int *position,
              double *m,
              double *v)
{
  choose(row_vik, x, uv, distance, position, m, v);
}

void
ce_choose_Vik_Dijk(const double x[3],
                   const double uv[2],
                   const double *distance,
                   int *position,
                   double *unused,
                   double *vd)
{
  choose(row_vik_dijk, x, uv, distance, position, unused, vd);
}

void
ce_choose_g(const double x[3],
            const double uv[2],
            const double *distance,
            int *position,
            double *g,
            double *h)
{
  choose(row_g, x, uv, distance, position, g, h);
}

void
ce_choose_el_fl(const double x[3],
                const double uv[2],
                const double *distance,
                int *position,
                double *e,
                double *f)
{
  choose(row_el_fl, x, uv, distance, position, e, f);
}

void
ce_choose_gl(const double x[3],
             const double uv[2],
             const double *distance,
             int *position,
             double *gl,
             double *unused)
{
  choose(row_gl, x, uv, distance, position, gl, unused);
}

void
ce_choose_hl(const double x[3],
             const double uv[2],
             const double *distance,
             int *position,
             double *hl,
             double *unused)
{
  choose(row_hl, x, uv, distance, position, hl, unused);
}

int
ce_sijks(const double x[3], const double approach[3], double *d, double *s)
{
  if (!enter(g_disp.depth_sijks, " recursion in ce_sijks !!!", 27, d, s))
    return 3;
  double uv[2];
  const int position = integrate(row_sijk, 27, x, d, s, uv);
  if (position == 0) {
    const int n = 27 * ce_current()->nodes;
    double dt[27 * CE_MAX_NODES], st[27 * CE_MAX_NODES];
    const LastRule chosen = g_disp.last;
    ce_oriented_tent_integrals(uv, approach, dt, st);
    g_disp.last = chosen;
    add(d, dt, n);
    add(s, st, n);
  }
  --g_disp.depth_sijks;
  return position;
}

int
ce_sijk_fields(const double x[3], CeAccumulate near_integrand, CeFarIntegrand far_integrand)
{
  const Row r = {row_sijk.table_on, row_sijk.table_off, near_integrand,
                 far_integrand,     row_sijk.values,    row_sijk.fan};
  double point[3], uv[2], distance = 0.0;
  int position = 3, edge = 0;
  ce_project_to_bounded_element(x, point, uv, &distance, &position, &edge);
  choose(r, x, uv, &distance, &position, nullptr, nullptr);
  return position;
}

int
ce_sijk_fields_on_element(const double x[3],
                          const double uv[2],
                          CeAccumulate near_integrand,
                          CeFarIntegrand far_integrand)
{
  const Row r = {row_sijk.table_on, row_sijk.table_off, near_integrand,
                 far_integrand,     row_sijk.values,    row_sijk.fan};
  const double zero = 0.0;
  int position = 0;
  choose(r, x, uv, &zero, &position, nullptr, nullptr);
  return position;
}

int
ce_piks_with_tent(const double x[3],
                  const double approach[3],
                  const int *tent,
                  const int *include,
                  const int *mode,
                  const int *second,
                  double *u,
                  double *p)
{
  if (!enter(g_disp.depth_piks, " recursion in ce_piks !!!", 9, u, p))
    return 3;
  double uv[2];
  const int position = integrate(row_pik, 9, x, u, p, uv);
  if (position == 0 && *tent == 1) {
    double pt[9 * CE_MAX_NODES];
    const LastRule chosen = g_disp.last;
    ce_oriented_piks_tent_integrals(uv, x, approach, pt, include, mode, second);
    g_disp.last = chosen;
    add(p, pt, 9 * ce_current()->nodes);
  }
  --g_disp.depth_piks;
  return position;
}

int
ce_viks_with_tent(const double x[3],
                  const double approach[3],
                  const int *tent,
                  const int *include,
                  const int *mode,
                  const int *second,
                  double *m,
                  double *v)
{
  if (!enter(g_disp.depth_viks, " recursion in ce_piks !!!", 9, m, v))
    return 3;
  double uv[2];
  const int position = integrate(row_vik, 9, x, m, v, uv);
  if (position == 0 && *tent == 1) {
    double vt[9 * CE_MAX_NODES];
    const LastRule chosen = g_disp.last;
    ce_oriented_viks_tent_integrals(uv, x, approach, vt, include, mode, second);
    g_disp.last = chosen;
    add(v, vt, 9 * ce_current()->nodes);
  }
  --g_disp.depth_viks;
  return position;
}

int
ce_viks_with_dijks(const double x[3], double *vd)
{
  if (!enter(g_disp.depth_viks_dijks, " recursion in ce_piks !!!", 9, nullptr, vd))
    return 3;
  double uv[2];
  const int position = integrate(row_vik_dijk, 9, x, nullptr, vd, uv);
  --g_disp.depth_viks_dijks;
  return position;
}

int
ce_g_h_with_tent(const double x[3], double *g, double *h)
{
  if (!enter(g_disp.depth_g_h, " recursion in ce_piks !!!", 1, g, h))
    return 3;
  double uv[2];
  const int position = integrate(row_g, 1, x, g, h, uv);
  --g_disp.depth_g_h;
  return position;
}

int
ce_el_fl(const double x[3], double *e, double *f)
{
  double uv[2];
  return integrate(row_el_fl, 3, x, e, f, uv);
}

int
ce_gl(const double x[3], double *gl)
{
  double uv[2];
  return integrate(row_gl, 3, x, gl, nullptr, uv);
}

int
ce_hl(const double x[3], double *hl)
{
  double uv[2];
  return integrate(row_hl, 9, x, hl, nullptr, uv);
}
