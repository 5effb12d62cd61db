// Values inside a region from the solved boundary values: displacements, stresses and potentials
// at field points, with the source terms of the body loads.
#include "model/cd_points.h"

#include "base/tul_error.h"
#include "element/ce_dispatch.h"
#include "element/ce_fan.h"
#include "element/ce_geometry.h"
#include "element/ce_projection.h"
#include "equations/gm_facade.h"
#include "model/cd_colloc.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_queries.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cstdio>

namespace {

// Rule tables of the potential kernels (on and off the element), as the dispatcher's G and H.
constexpr int potential_table_on = 22;
constexpr int potential_table_off = 21;

// grad G and grad H of the current element at x, through the dispatcher's rule selection.
void
del_g_h(const double x[3], double *grad_g, double *grad_h)
{
  const int n = ce_current()->nodes;
  for (int i = 0; i < 3 * n; i++)
    grad_g[i] = grad_h[i] = 0.0;
  double point[3], uv[2], distance = 0.0;
  int position = 3, edge = 0;
  ce_project_to_bounded_element(x, point, uv, &distance, &position, &edge);
  const int values = 3, fan = CE_REG_NONE;
  ce_choose_integrator(x, uv, &distance, &position, grad_g, grad_h, &potential_table_on,
                       &potential_table_off, accumulate_del_g_and_h, ce_far_del_g_h, &values, &fan);
}

// The boundary integrals of one element at one point, added with sign s.
void
add_element(int q,
            double s,
            const double x[3],
            const double approach[3],
            int flags,
            bool thermal,
            double u[3],
            double sigma[9],
            double *phi,
            double gradient[3])
{
  if (flags & CD_BI_DISPLACEMENT) {
    double uk[9 * CE_MAX_NODES], pk[9 * CE_MAX_NODES], r[3];
    const int off = 0;
    ce_piks_with_tent(x, approach, &off, &off, &off, &off, uk, pk);
    cd_uikpk_pikuk(q, uk, pk, r);
    if (thermal) {
      double e[3 * CE_MAX_NODES], f[3 * CE_MAX_NODES], rt[3];
      ce_el_fl(x, e, f);
      cd_del_gp_hu(q, f, e, rt); // E pairs with the potential, F with the flux
      for (int a = 0; a < 3; a++)
        r[a] -= rt[a];
    }
    for (int a = 0; a < 3; a++)
      u[a] += s * r[a];
  }
  if (flags & CD_BI_STRESS) {
    double d[27 * CE_MAX_NODES], sk[27 * CE_MAX_NODES], r[9];
    ce_sijks(x, approach, d, sk);
    cd_dijkpk_sijkuk(q, d, sk, r);
    if (thermal) {
      double mk[9 * CE_MAX_NODES], v[9 * CE_MAX_NODES], rt[9];
      const int off = 0;
      ce_viks_with_tent(x, approach, &off, &off, &off, &off, mk, v);
      cd_mijq_vijt(q, mk, v, rt);
      for (int i = 0; i < 9; i++)
        r[i] -= rt[i];
    }
    for (int i = 0; i < 9; i++)
      sigma[i] += s * r[i];
  }
  if (flags & CD_BI_POTENTIAL) {
    double g[CE_MAX_NODES], h[CE_MAX_NODES], r = 0.0;
    ce_g_h_with_tent(x, g, h);
    cd_gp_hu(q, g, h, &r);
    *phi += s * r;
  }
  if (flags & CD_BI_GRADIENT) {
    double gg[3 * CE_MAX_NODES], gh[3 * CE_MAX_NODES], r[3];
    del_g_h(x, gg, gh);
    cd_del_gp_hu(q, gg, gh, r);
    for (int a = 0; a < 3; a++)
      gradient[a] += s * r[a];
  }
}

} // namespace

int
cd_bi(int count,
      const double (*points)[3],
      const double (*directions)[3],
      double (*u)[3],
      double (*sigma)[9],
      int flags,
      double *phi,
      double (*gradient)[3],
      int region)
{
  if (count < 0 || region < 1 || region > CD_MAX_REGIONS || !cd_choose_region(region))
    return 0;
  const CdModel *m = cd_model();
  const bool thermal = cd_domain()->alpha > 0.0;
  for (int i = 0; i < count; i++) {
    if (u)
      v3_zero(u[i]);
    if (sigma)
      for (double &v : sigma[i])
        v = 0.0;
    if (phi)
      phi[i] = 0.0;
    if (gradient)
      v3_zero(gradient[i]);
  }
  if (!u)
    flags &= ~CD_BI_DISPLACEMENT;
  if (!sigma)
    flags &= ~CD_BI_STRESS;
  if (!gradient)
    flags &= ~CD_BI_GRADIENT;
  // The temperature at a point enters its stress: it is kept in phi when the caller gives one.
  int needed = flags & ~CD_BI_POTENTIAL;
  if (phi && ((flags & CD_BI_POTENTIAL) || (thermal && (flags & CD_BI_STRESS))))
    needed |= CD_BI_POTENTIAL;
  const double none[3] = {0.0, 0.0, 0.0};
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    const int s = region_orientation(region, q);
    if (s == 0 || !cd_choose_element(q) || !cd_switch_to_region(region))
      continue;
    for (int i = 0; i < count; i++) {
      double ui[3] = {}, si[9] = {}, gi[3] = {}, unused = 0.0;
      double *pi = phi ? &phi[i] : &unused;
      add_element(q, s, points[i], directions ? directions[i] : none, needed, thermal, ui, si, pi,
                  gi);
      for (int a = 0; a < 3; a++) {
        if (flags & CD_BI_DISPLACEMENT)
          u[i][a] += ui[a];
        if (flags & CD_BI_GRADIENT)
          gradient[i][a] += gi[a];
      }
      if (flags & CD_BI_STRESS)
        for (int k = 0; k < 9; k++)
          sigma[i][k] += si[k];
    }
  }
  if (thermal && (flags & CD_BI_STRESS)) {
    // The stress of the temperature itself: -alpha 2 mu (1 + nu) / (1 - 2 nu) T on the
    // diagonal, with T the potential's own boundary integral at the point.
    const CdDomain *d = cd_domain();
    const double c = d->alpha * 2.0 * d->G * (1.0 + d->nu) / (1.0 - 2.0 * d->nu);
    for (int i = 0; i < count; i++) {
      double t = phi ? phi[i] : 0.0;
      if (!phi) {
        // The potential was not kept per point: evaluate it alone.
        double one[1] = {0.0};
        cd_bi(1, points + i, directions ? directions + i : nullptr, nullptr, nullptr,
              CD_BI_POTENTIAL, one, nullptr, region);
        t = one[0];
      }
      for (int a = 0; a < 3; a++)
        sigma[i][4 * a] -= c * t;
    }
  }
  return 1;
}

int
cd_bi_at_points(int count,
                const double (*points)[3],
                int region,
                double (*u)[3],
                double (*sigma)[9],
                double *phi)
{
  return cd_bi(count, points, nullptr, u, sigma,
               CD_BI_DISPLACEMENT | CD_BI_STRESS | CD_BI_POTENTIAL, phi, nullptr, region);
}

int
cd_stress_at_points(int count, const double (*points)[3], int region, double (*sigma)[9])
{
  return cd_bi(count, points, nullptr, nullptr, sigma, CD_BI_STRESS, nullptr, nullptr, region);
}

int
cd_disp_at_points(int count, const double (*points)[3], int region, double (*u)[3])
{
  return cd_bi(count, points, nullptr, u, nullptr, CD_BI_DISPLACEMENT, nullptr, nullptr, region);
}

int
cd_ut_at_points(int count,
                const double (*points)[3],
                const double (*normals)[3],
                int region,
                double (*u)[3],
                double (*t)[3])
{
  for (int i = 0; i < count; i++) {
    double sigma[1][9];
    if (!cd_bi(1, points + i, normals + i, u + i, sigma, CD_BI_DISPLACEMENT | CD_BI_STRESS, nullptr,
               nullptr, region))
      return 0;
    m3_ax(sigma[0], normals[i], t[i]);
  }
  return count >= 0;
}

int
cd_phi_at_points(
    int count, const double (*points)[3], int region, double *phi, double (*gradient)[3])
{
  return cd_bi(count, points, nullptr, nullptr, nullptr, CD_BI_POTENTIAL | CD_BI_GRADIENT, phi,
               gradient, region);
}

int
cd_u_at_nodes(int count, const int *nodes, double fraction, double (*u)[3])
{
  const CdModel *m = cd_model();
  for (int i = 0; i < count; i++) {
    const int node = nodes[i];
    if (node < 1 || node > m->node_count || !node_in_use(node))
      return 0;
    const int e = m->use_element[m->first_use[node]];
    double v[3], cosine = 1.0;
    cd_vector_from_node(node, v, &cosine);
    // The node normal points towards side B of its elements (counter-clockwise seen from
    // there): side A's region lies behind it.
    const int region = cd_stress_region(e);
    const double sign = region == m->regions[e][0] ? -fraction : fraction;
    double x[1][3];
    for (int a = 0; a < 3; a++)
      x[0][a] = m->xyz[node][a] + sign * v[a];
    if (!cd_disp_at_points(1, x, region, u + i))
      return 0;
  }
  return 1;
}

namespace {

// For every active source element q (made current) and every point of type whose region
// lies on a side of q (sign s): add(q, element, point, s) gives the right side of the point's
// three equations in case 1.
template <typename Terms>
void
add_source_terms(int type, Terms terms)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0 || !cd_choose_element(q))
      continue;
    for (int r = 1; r <= m->element_count; r++) {
      if (m->active[r] <= 0)
        continue;
      for (int p = 0; p < c->count[r]; p++) {
        int s = 0;
        if (!colloc_element_check(p + 1, r, type, q, &s))
          continue;
        double sum[3] = {0.0, 0.0, 0.0};
        terms(q, r, p, sum);
        for (int a = 0; a < 3; a++)
          gm_add_to_rhs(1, c->eqns[r][p][a], -s * sum[a]);
      }
    }
  }
}

} // namespace

void
cd_add_rotation_u_terms(void)
{
  add_source_terms(0, [](int q, int r, int p, double sum[3]) {
    double gl[3 * CE_MAX_NODES];
    ce_gl(cd_colloc()->xyz[r][p], gl);
    for (int j = 0; j < cd_model()->node_counts[q]; j++)
      for (int a = 0; a < 3; a++)
        sum[a] += gl[3 * j + a];
  });
}

void
cd_add_rotation_p_terms(void)
{
  add_source_terms(1, [](int q, int r, int p, double sum[3]) {
    double hl[9 * CE_MAX_NODES];
    ce_hl(cd_colloc()->xyz[r][p], hl);
    for (int j = 0; j < cd_model()->node_counts[q]; j++) {
      double hn[3];
      m3_ax(hl + 9 * j, cd_colloc()->normal[r][p], hn);
      v3_sum(sum, hn, sum);
    }
  });
}

int
cd_colloc_stresses(int element, int *count, double (*points)[3], double (*sigma)[9])
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  if (element < 1 || element > m->element_count || m->active[element] <= 0 ||
      c->count[element] <= 0 || !cd_choose_element(element))
    return 0;
  for (int p = 0; p < c->count[element]; p++) {
    if (!cd_choose_region(c->region[element][p]))
      return 0;
    cd_surface_stress(element, c->uv[element][p], points[p], sigma[p]);
  }
  *count = c->count[element];
  return 1;
}
