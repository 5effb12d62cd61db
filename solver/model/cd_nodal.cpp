// Element-node results: displacements, tractions, potentials and fluxes set and read, nodal
// displacements smoothed over the uses of a node, and the surface stress at element nodes.
#include "model/cd_nodal.h"

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_queries.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>

namespace {

// The upper bound is the highest element number defined, so a number below it that was never given
// nodes still passes.
bool
element_ok(int element, const char *routine)
{
  return int_range_ok(element, 1, cd_model()->element_count, "element", routine) != 0;
}

// The bound is the array capacity of 8, not the element's own node count, so a value can be stored
// at a position the element does not use.
bool
position_ok(int position, const char *routine)
{
  return int_range_ok(position, 1, CD_MAX_ELEMENT_NODES, "shape", routine) != 0;
}

// The constants are read afresh from the current domain on each call, so the region must be chosen
// before anything that ends up here. With G = 1 and nu = 0.25, lambda is 0.5 / 0.5 = 1. The
// divisor vanishes at nu = 0.5.
void
current_lame(double *lambda, double *mu)
{
  const CdDomain *d = cd_domain();
  *mu = d->G;
  *lambda = 2.0 * d->G * d->nu / (1.0 - 2.0 * d->nu);
}

} // namespace

void
cd_define_displacement(int element, int position, const double u[3])
{
  if (element_ok(element, "cd_define_displacement") &&
      position_ok(position, "cd_define_displacement"))
    v3_copy(u, cd_model()->u[element][position - 1]);
}

void
cd_define_traction(int element, int position, const double t[3])
{
  if (element_ok(element, "cd_define_traction") && position_ok(position, "cd_define_traction"))
    v3_copy(t, cd_model()->t[element][position - 1]);
}

void
cd_define_uniform_displacement(int element, const double u[3])
{
  if (!element_ok(element, "cd_define_uniform_displacement"))
    return;
  // All eight slots are filled whatever the element's node count, so no stale value stays behind
  // in the unused ones.
  for (int k = 0; k < CD_MAX_ELEMENT_NODES; k++)
    v3_copy(u, cd_model()->u[element][k]);
}

void
cd_define_uniform_traction(int element, const double t[3])
{
  if (!element_ok(element, "cd_define_uniform_traction"))
    return;
  for (int k = 0; k < CD_MAX_ELEMENT_NODES; k++)
    v3_copy(t, cd_model()->t[element][k]);
}

// Displacements are stored per element position, not per node, so one node has as many copies as
// it has uses. The walk needs the use table, in which the uses of a node are consecutive from
// first_use to last_use.
void
cd_define_nodal_displacement(int node, const double u[3])
{
  CdModel *m = cd_model();
  if (!int_range_ok(node, 1, m->node_count, "node", "cd_define_nodal_displacement"))
    return;
  if (!node_in_use(node))
    return;
  for (int use = m->first_use[node]; use <= m->last_use[node]; use++)
    v3_copy(u, m->u[m->use_element[use]][m->use_position[use] - 1]);
}

// Unlike the setter, this gives zero without a report for a bad number. Only the first use is
// read, so the result stands for the whole node only while its uses agree, as they do after
// cd_average_nodal_u.
void
cd_get_nodal_displacement(int node, double u[3])
{
  const CdModel *m = cd_model();
  v3_zero(u);
  if (node < 1 || node > m->node_count || !node_in_use(node))
    return;
  const int use = m->first_use[node];
  v3_copy(m->u[m->use_element[use]][m->use_position[use] - 1], u);
}

void
cd_zero_all_tractions(void)
{
  const double zero[3] = {0.0, 0.0, 0.0};
  for (int e = 1; e <= cd_model()->element_count; e++)
    cd_define_uniform_traction(e, zero);
}

void
cd_zero_all_displacements(void)
{
  const double zero[3] = {0.0, 0.0, 0.0};
  for (int e = 1; e <= cd_model()->element_count; e++)
    cd_define_uniform_displacement(e, zero);
}

// The potential follows the field at each node, but the flux is constant over an element because
// it uses the single normal at (u, v) = (0, 0). With p = 1, s = 2, g = (1, 0, 0), a node at x = 3
// gets phi = 7, and an element with normal (1, 0, 0) gets q = 2.
void
cd_linear_phi_field(double p, double s, const double g[3])
{
  CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++) {
    // Choosing the element makes it the current one, which ce_uv_to_cartesian works on. An element
    // that cannot be chosen keeps its old phi and q.
    if (m->node_counts[e] <= 0 || !cd_choose_element(e))
      continue;
    const double uv0[2] = {0.0, 0.0};
    double xyz[3], n[3], jac, dot;
    ce_uv_to_cartesian(uv0, xyz, n, &jac);
    v3_dot(n, g, &dot);
    for (int k = 0; k < m->node_counts[e]; k++) {
      double gx;
      v3_dot(g, m->xyz[m->nodes[e][k]], &gx);
      m->q[e][k] = s * dot;
      m->phi[e][k] = s * gx + p;
    }
  }
  FILE *out = tul_output();
  fprintf(out, " ************************************ \n");
  fprintf(out, "   All nodal potentials set to linear variation \n");
  fprintf(out, "      phi(x,y,z) = %12.3f + %12.3f*x +%12.3f*y +%12.3f*z\n", p, s * g[0], s * g[1],
          s * g[2]);
}

// Works in place, so the separate values of a node's uses are lost. For uses 1, 2 and 6, mode 0
// gives 3 to all three; with another mode, and only the first two on crack elements, all three get
// 1.5, and the change reported is 4.5.
void
cd_average_nodal_u(int mode)
{
  CdModel *m = cd_model();
  double largest[3] = {0.0, 0.0, 0.0};
  for (int node = 1; node <= m->node_count; node++) {
    if (!node_in_use(node))
      continue;
    double all[3] = {0.0, 0.0, 0.0}, crack[3] = {0.0, 0.0, 0.0};
    int n_all = 0, n_crack = 0;
    for (int use = m->first_use[node]; use <= m->last_use[node]; use++) {
      const int e = m->use_element[use];
      const double *u = m->u[e][m->use_position[use] - 1];
      for (int a = 0; a < 3; a++)
        all[a] += u[a];
      n_all++;
      if (crack_element(e)) {
        for (int a = 0; a < 3; a++)
          crack[a] += u[a];
        n_crack++;
      }
    }
    double mean[3];
    for (int a = 0; a < 3; a++)
      mean[a] = (mode != 0 && n_crack > 0) ? crack[a] / n_crack : all[a] / n_all;
    // This second pass must wait until the mean is complete, since it overwrites the values the
    // mean is made of.
    for (int use = m->first_use[node]; use <= m->last_use[node]; use++) {
      double *u = m->u[m->use_element[use]][m->use_position[use] - 1];
      for (int a = 0; a < 3; a++) {
        const double change = std::fabs(mean[a] - u[a]);
        if (change > largest[a])
          largest[a] = change;
        u[a] = mean[a];
      }
    }
  }
  // The three figures are found axis by axis and may come from different nodes.
  echo_v3_array("Max u adjustment ", largest, 1);
}

// Inactive elements are skipped, so leftover values there cannot fail the check. It stops at the
// first bad value, so a call counts at most one error however many values are bad.
int
cd_check_finite_solution(void)
{
  const CdModel *m = cd_model();
  for (int e = 1; e <= m->element_count; e++) {
    if (m->active[e] != 1)
      continue;
    for (int k = 0; k < m->node_counts[e]; k++)
      for (int kind = 0; kind < 2; kind++)
        for (int a = 0; a < 3; a++) {
          const double v = kind == 0 ? m->u[e][k][a] : m->t[e][k][a];
          if (std::isfinite(v))
            continue;
          char text[160];
          snprintf(text, sizeof text,
                   "non-finite %s %d at position %d of element %d (node %d) in the solution",
                   kind == 0 ? "displacement" : "traction", a + 1, k + 1, e, m->nodes[e][k]);
          mark_error_s(text);
          return 0;
        }
  }
  return 1;
}

void
cd_dump_dof_range(void)
{
  // Inactive elements take part here, unlike in cd_check_finite_solution. A NaN fails both
  // comparisons and so never shows in the table. With no element nodes at all, the starting limits
  // and element 0 are printed.
  const CdModel *m = cd_model();
  const double big = static_cast<double>(1e30f);
  double lo[2][3], hi[2][3];
  int lo_e[2][3] = {}, hi_e[2][3] = {};
  for (int kind = 0; kind < 2; kind++)
    for (int a = 0; a < 3; a++) {
      lo[kind][a] = big;
      hi[kind][a] = -big;
    }
  for (int e = 1; e <= m->element_count; e++) {
    for (int k = 0; k < m->node_counts[e]; k++)
      for (int a = 0; a < 3; a++) {
        const double v[2] = {m->u[e][k][a], m->t[e][k][a]};
        for (int kind = 0; kind < 2; kind++) {
          // Strict comparisons keep the first element that reaches an extreme when later ones
          // equal it.
          if (v[kind] < lo[kind][a]) {
            lo[kind][a] = v[kind];
            lo_e[kind][a] = e;
          }
          if (v[kind] > hi[kind][a]) {
            hi[kind][a] = v[kind];
            hi_e[kind][a] = e;
          }
        }
      }
  }
  FILE *out = tul_output();
  fprintf(out, "     DISPLACEMENT AND TRACTION RANGE   \n");
  fprintf(out, "   xyz   e%14s   e%14s   e%14s   e%14s\n", "umin", "umax", "pmin", "pmax");
  for (int a = 0; a < 3; a++)
    fprintf(out, "  %3d%4d%15.5E%4d%15.5E%4d%15.5E%4d%15.5E\n", a + 1, lo_e[0][a], lo[0][a],
            hi_e[0][a], hi[0][a], lo_e[1][a], lo[1][a], hi_e[1][a], hi[1][a]);
}

// The result is linear in n, which is not normalised here. With lambda = mu = 1 and only g[0] =
// 0.001, n = (1, 0, 0) gives t[0] = 0.001 + 0.002 = 0.003, and n = (0, 1, 0) gives t[1] = 0.001.
void
cd_linear_traction(const double g[9], const double n[3], double t[3])
{
  double lambda, mu;
  current_lame(&lambda, &mu);
  const double trace = g[0] + g[4] + g[8];
  for (int l = 0; l < 3; l++) {
    double sym = 0.0;
    for (int j = 0; j < 3; j++)
      sym += (g[l + 3 * j] + g[j + 3 * l]) * n[j];
    t[l] = lambda * trace * n[l] + mu * sym;
  }
}

// The traction on a unit axis vector is the matching column of the stress tensor, so three calls
// fill it, with column p starting at sigma + 3 p.
void
cd_linear_stress_tensor(const double g[9], double sigma[9])
{
  for (int p = 0; p < 3; p++) {
    double e[3] = {0.0, 0.0, 0.0};
    e[p] = 1.0;
    cd_linear_traction(g, e, sigma + 3 * p);
  }
}

// Builds the gradient in the local frame and then turns it to global axes. Differentiating the
// shape functions gives only the two tangential columns; the normal column comes from the
// tractions through Hooke's law. The frame must be orthonormal, since its transpose serves as its
// inverse, and the table's derivatives must be along e1 and e2.
void
apply_bmnks_cmnks_phi(int count,
                      int ld,
                      const double *table,
                      const double frame[9],
                      const double (*u)[3],
                      const double (*t)[3],
                      double phi,
                      double g[9])
{
  double lambda, mu;
  current_lame(&lambda, &mu);
  const double l2m = lambda + 2.0 * mu;
  double l[9] = {};
  for (int k = 0; k < count; k++) {
    const double nk = table[k], d1 = table[k + ld], d2 = table[k + 2 * ld];
    double w[3], tau[3];
    m3_atx(frame, u[k], w); // frame columns e1, e2, n: w_i = e_i . u
    m3_atx(frame, t[k], tau);
    for (int i = 0; i < 3; i++) {
      l[i] += d1 * w[i];
      l[i + 3] += d2 * w[i];
    }
    // Hooke's law solved for the normal derivatives: shear traction over mu is du_i/dn +
    // du_n/ds_i, and the normal traction is (lambda + 2 mu) du_n/dn + lambda times the in-plane
    // stretches.
    l[6] += nk * tau[0] / mu - d1 * w[2];
    l[7] += nk * tau[1] / mu - d2 * w[2];
    l[8] += nk * tau[2] / l2m - lambda / l2m * (d1 * w[0] + d2 * w[1]);
  }
  // Removes the free expansion alpha phi from the diagonal, so that cd_linear_traction yields the
  // stress with no thermal term of its own. Here c is lambda / mu. With nu = 0.25, c = 1 and l[8]
  // gains 5/3 - 1 = 2/3 of alpha phi while l[0] and l[4] lose all of it; for zero u and t the
  // normal stress then comes out zero, as it must.
  const double alpha = cd_domain()->alpha;
  if (alpha != 0.0) {
    const double nu = cd_domain()->nu;
    const double c = 2.0 * nu / (1.0 - 2.0 * nu);
    const double ap = alpha * phi;
    l[0] -= ap;
    l[4] -= ap;
    l[8] += ap * (3.0 * c + 2.0) / (c + 2.0) - ap;
  }
  // G = R L R^T takes the local gradient to global axes.
  double rl[9], ft[9];
  m3_ab(frame, l, rl);
  m3_transpose(frame, ft);
  m3_ab(rl, ft, g);
}

// The element number is not checked, and the result is 0 when both sides are exterior.
int
cd_stress_region(int element)
{
  const CdModel *m = cd_model();
  return m->regions[element][0] != 0 ? m->regions[element][0] : m->regions[element][1];
}

void
cd_surface_stress(int element, const double uv[2], double point[3], double sigma[9])
{
  const CdModel *m = cd_model();
  const int n = ce_current()->nodes;
  double frame[9], shape[CE_MAX_NODES], grad[2 * CE_MAX_NODES];
  ce_uv_to_xyz_taylor(uv, point, frame, shape, grad);
  double table[3 * CE_MAX_NODES];
  // The gradients arrive as pairs per node, while apply_bmnks_cmnks_phi wants three columns of
  // length n: values, then derivatives along e1, then along e2.
  for (int k = 0; k < n; k++) {
    table[k] = shape[k];
    table[k + n] = grad[2 * k];
    table[k + 2 * n] = grad[2 * k + 1];
  }
  double phi = 0.0;
  ce_uv_to_phi(uv, &phi);
  double g[9];
  apply_bmnks_cmnks_phi(n, n, table, frame, m->u[element], m->t[element], phi, g);
  cd_linear_stress_tensor(g, sigma);
}

// The element and region are chosen first because cd_surface_stress relies on both being current.
// On failure count, points and stresses are left untouched; on success both arrays need room for
// the element's node count.
int
cd_nodal_stress(int element, int region, int *count, double (*points)[3], double (*stresses)[9])
{
  if (!cd_choose_element(element))
    return 0;
  if (!cd_choose_region(region))
    return 0;
  const int n = ce_current()->nodes;
  double uv[CE_MAX_NODES][2];
  ce_query_uv_nodes(uv);
  for (int i = 0; i < n; i++)
    cd_surface_stress(element, uv[i], points[i], stresses[i]);
  *count = n;
  return 1;
}

// Sums U t - P u over the nodes, overwriting r. Each node has a 3 x 3 column-major block, so node
// j = 1, row i = 2, column k = 1 is entry 9 + 2 + 3 = 14.
void
cd_uikpk_pikuk(int element, const double *u, const double *p, double r[3])
{
  const CdModel *m = cd_model();
  for (int i = 0; i < 3; i++) {
    double sum = 0.0;
    for (int j = 0; j < m->node_counts[element]; j++)
      for (int k = 0; k < 3; k++)
        sum +=
            u[9 * j + i + 3 * k] * m->t[element][j][k] - p[9 * j + i + 3 * k] * m->u[element][j][k];
    r[i] = sum;
  }
}

// The same sum with 27 values per node: nine result components for each direction k. Node j = 1, k
// = 2, component i = 4 is entry 27 + 18 + 4 = 49.
void
cd_dijkpk_sijkuk(int element, const double *d, const double *s, double r[9])
{
  const CdModel *m = cd_model();
  for (int i = 0; i < 9; i++) {
    double sum = 0.0;
    for (int j = 0; j < m->node_counts[element]; j++)
      for (int k = 0; k < 3; k++)
        sum += d[27 * j + 9 * k + i] * m->t[element][j][k] -
               s[27 * j + 9 * k + i] * m->u[element][j][k];
    r[i] = sum;
  }
}

// The scalar counterpart, with one kernel value per node: flux takes the place of traction and
// potential that of displacement.
void
cd_gp_hu(int element, const double *g, const double *h, double *r)
{
  const CdModel *m = cd_model();
  double sum = 0.0;
  for (int j = 0; j < m->node_counts[element]; j++)
    sum += g[j] * m->q[element][j] - h[j] * m->phi[element][j];
  *r = sum;
}

void
cd_del_gp_hu(int element, const double *a, const double *b, double r[3])
{
  const CdModel *m = cd_model();
  for (int i = 0; i < 3; i++) {
    double sum = 0.0;
    for (int j = 0; j < m->node_counts[element]; j++)
      sum += a[3 * j + i] * m->q[element][j] - b[3 * j + i] * m->phi[element][j];
    r[i] = sum;
  }
}

// Potential and flux are scalars, so nine values per node are enough here, against 27 in
// cd_dijkpk_sijkuk.
void
cd_mijq_vijt(int element, const double *mq, const double *v, double r[9])
{
  const CdModel *m = cd_model();
  for (int i = 0; i < 9; i++) {
    double sum = 0.0;
    for (int j = 0; j < m->node_counts[element]; j++)
      sum += mq[9 * j + i] * m->q[element][j] - v[9 * j + i] * m->phi[element][j];
    r[i] = sum;
  }
}

// The read position advances by six per element node and elements without nodes take up nothing,
// so values needs six times the sum of the node counts. After a first element with 8 nodes, the
// next one starts at entry 48.
void
cd_define_disp_and_traction(const double *values)
{
  CdModel *m = cd_model();
  int k = 0;
  for (int e = 1; e <= m->element_count; e++)
    for (int j = 0; j < m->node_counts[e]; j++) {
      v3_copy(values + k, m->u[e][j]);
      v3_copy(values + k + 3, m->t[e][j]);
      k += 6;
    }
}

// Moving every node by v moves their mean by v, so the centroids are shifted rather than
// recomputed.
void
cd_translate(const double v[3])
{
  CdModel *m = cd_model();
  for (int node = 1; node <= m->node_count; node++)
    v3_sum(m->xyz[node], v, m->xyz[node]);
  for (int e = 1; e <= m->element_count; e++)
    if (m->node_counts[e] > 0)
      v3_sum(m->centroid[e], v, m->centroid[e]);
}

// With s = 2, an identity map and x0 = (1, 0, 0), a node at x = 3 goes to 7. The centroids are the
// plain mean of all the element's nodes, so their loop must run after every node has moved.
void
cd_linear_map(const double x0[3], double s, const double map[9])
{
  CdModel *m = cd_model();
  for (int node = 1; node <= m->node_count; node++) {
    double y[3];
    m3_ax(map, m->xyz[node], y);
    for (int a = 0; a < 3; a++)
      m->xyz[node][a] = x0[a] + s * y[a];
  }
  for (int e = 1; e <= m->element_count; e++) {
    const int n = m->node_counts[e];
    if (n <= 0)
      continue;
    double c[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < n; j++)
      v3_sum(c, m->xyz[m->nodes[e][j]], c);
    const double w = 1.0 / n;
    v3_scale(&w, c, m->centroid[e]);
  }
}

// The scale s enters twice, separately: through g for the traction and directly in the
// displacement, which uses the unscaled gradient. The traction is taken from the normal at (0, 0)
// and given to all the element's nodes. If the region cannot be switched to, the displacements are
// already set and the old tractions stay.
void
cd_linear_displacement_field(const double x0[3], double s, const double gradient[9])
{
  CdModel *m = cd_model();
  double g[9];
  for (int i = 0; i < 9; i++)
    g[i] = s * gradient[i];
  for (int e = 1; e <= m->element_count; e++) {
    const int n = m->node_counts[e];
    if (n <= 0 || !cd_choose_element(e))
      continue;
    for (int j = 0; j < n; j++) {
      double y[3];
      m3_ax(gradient, m->xyz[m->nodes[e][j]], y);
      for (int a = 0; a < 3; a++)
        m->u[e][j][a] = x0[a] + s * y[a];
    }
    // Side A's region gives the constants of the traction on the element's normal.
    if (!cd_switch_to_region(cd_stress_region(e)))
      continue;
    const double uv0[2] = {0.0, 0.0};
    double xyz[3], normal[3], jac, t[3];
    ce_uv_to_cartesian(uv0, xyz, normal, &jac);
    cd_linear_traction(g, normal, t);
    for (int j = 0; j < n; j++)
      v3_copy(t, m->t[e][j]);
  }
}

// The two tests are independent so that a first value can set both ends when min starts very large
// and max very small. A NaN changes neither.
void
update_min_max(double value, int index, double *min, int *min_index, double *max, int *max_index)
{
  if (value < *min) {
    *min = value;
    *min_index = index;
  }
  if (value > *max) {
    *max = value;
    *max_index = index;
  }
}
