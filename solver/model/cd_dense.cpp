#include "model/cd_dense.h"

#include "base/tul_error.h"
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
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

struct DenseState {
  double body[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][9];
  // Per node of the source element: the D and S blocks inserted for a point on that element.
  double temp_d[CD_MAX_ELEMENT_NODES][9];
  double temp_s[CD_MAX_ELEMENT_NODES][9];
};

constinit DenseState g_dense = {};

void
progress(int element, int every)
{
  if (element % every == 0)
    fprintf(tul_output(), " Element %d\n", element);
}

// The flags the P (and V) tent integrals take: the tent runs for points whose free term comes
// from it (free-term mode 1); the identity enters with the pass's tent flag; crack-front points
// (placement 2) take the free term on their own element only.
struct TentFlags {
  int tent;
  int include;
  int mode;
  int second;
};

TentFlags
tent_flags(int free_term, int placement, int pass_tent, bool own_element)
{
  return {free_term == 1 ? 1 : 0, pass_tent, placement, own_element ? 1 : 0};
}

template <typename Visit>
void
for_points_of_type(int type, Visit visit)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for (int r = 1; r <= m->element_count; r++) {
    if (m->active[r] <= 0)
      continue;
    for (int p = 0; p < c->count[r]; p++)
      if (c->type[r][p] == type)
        visit(r, p);
  }
}

// For source element q (current): every point of type whose region lies on a side of q.
template <typename Visit>
void
for_points_seeing(int q, int type, Visit visit)
{
  for_points_of_type(type, [&](int r, int p) {
    int s = 0;
    if (colloc_element_check(p + 1, r, type, q, &s))
      visit(r, p, static_cast<double>(s));
  });
}

} // namespace

const double *
cd_body_sum(int element, int point)
{
  return g_dense.body[element][point - 1];
}

int
cd_thermal_load_present(void)
{
  // Any heated region switches the thermal terms on, whichever region happens to be current.
  for (int r = 1; r <= CD_MAX_REGIONS; r++) {
    const CdRegion *reg = cd_region(r);
    if (reg->defined && reg->alpha > 0.0)
      return 1;
  }
  return 0;
}

void
cd_build_dense_part(int tent)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  print_logical("primary BIE integrals with tent flag", tent);
  for (int r = 1; r <= m->element_count; r++)
    if (m->active[r] > 0)
      for (int p = 0; p < c->count[r]; p++)
        for (double &v : g_dense.body[r][p])
          v = 0.0;

  double u[9 * CE_MAX_NODES], pk[9 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 10);
    if (!cd_choose_element(q))
      continue;
    const int nq = m->node_counts[q];
    for_points_seeing(q, 0, [&](int r, int p, double s) {
      const TentFlags f = tent_flags(c->free_term[r][p], c->placement[r][p], tent, q == r);
      ce_piks_with_tent(c->xyz[r][p], c->signed_normal[r][p], &f.tent, &f.include, &f.mode,
                        &f.second, u, pk);
      const int *eq = c->eqns[r][p];
      double *body = g_dense.body[r][p];
      for (int j = 0; j < nq; j++) {
        const double *uj = u + 9 * j, *pj = pk + 9 * j;
        for (int k = 0; k < 3; k++) {
          const int dt = c->dof_t[q][j][k], du = c->dof_u[q][j][k];
          for (int a = 0; a < 3; a++) {
            gm_add_to_coff(eq[a], dt, s * uj[a + 3 * k]);
            gm_add_to_coff(eq[a], du, -s * pj[a + 3 * k]);
            body[a + 3 * k] += s * pj[a + 3 * k];
          }
        }
      }
    });
  }
  if (tent)
    cd_add_weighted_dof(0);
  cd_add_body_sums(0);
  if (cd_thermal_load_present())
    cd_add_thermal_u_terms();
}

void
cd_insert_coffs(char kind, double scale, const double k[9], int element, int position,
                const int eqns[3])
{
  const CdColloc *c = cd_colloc();
  const int *dofs = kind == 'S' ? c->dof_u[element][position] : c->dof_t[element][position];
  double *sums = kind == 'S' ? g_dense.temp_s[position] : g_dense.temp_d[position];
  for (int a = 0; a < 3; a++)
    for (int b = 0; b < 3; b++) {
      gm_add_to_coff(eqns[a], dofs[b], scale * k[a + 3 * b]);
      sums[a + 3 * b] += scale * k[a + 3 * b];
    }
}

void
init_temp_iks(void)
{
  for (int j = 0; j < CD_MAX_ELEMENT_NODES; j++)
    for (int i = 0; i < 9; i++)
      g_dense.temp_d[j][i] = g_dense.temp_s[j][i] = 0.0;
}

void
show_temp_iks(int nodes)
{
  echo_kernels(" D coefficients on the own element", &g_dense.temp_d[0][0], nodes);
  echo_kernels(" S coefficients on the own element", &g_dense.temp_s[0][0], nodes);
}

const double *
cd_temp_iks(char kind, int position)
{
  return kind == 'S' ? g_dense.temp_s[position] : g_dense.temp_d[position];
}

void
cd_build_dense_tract(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  double d[27 * CE_MAX_NODES], sk[27 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 5);
    if (!cd_choose_element(q))
      continue;
    const int nq = m->node_counts[q];
    for_points_seeing(q, 1, [&](int r, int p, double s) {
      if (r == q)
        init_temp_iks();
      ce_sijks(c->xyz[r][p], c->signed_normal[r][p], d, sk);
      for (int j = 0; j < nq; j++) {
        double ks[9], kd[9];
        m3_sijkxj(sk + 27 * j, c->signed_normal[r][p], ks);
        m3_sijkxj(d + 27 * j, c->signed_normal[r][p], kd);
        cd_insert_coffs('S', -s, ks, q, j, c->eqns[r][p]);
        cd_insert_coffs('D', s, kd, q, j, c->eqns[r][p]);
      }
      if (r == q && debug_switch(CD_DEBUG_TEMP_IKS))
        show_temp_iks(nq);
    });
  }
  cd_add_weighted_dof(1);
  if (cd_thermal_load_present())
    new_add_thermal_p_parts(0);
}

void
cd_add_weighted_dof(int type)
{
  const CdColloc *c = cd_colloc();
  for_points_of_type(type, [&](int r, int p) {
    if (!cd_choose_element(r))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    const double o = region_orientation(c->region[r][p], r);
    for (int j = 0; j < cd_model()->node_counts[r]; j++)
      for (int a = 0; a < 3; a++) {
        if (type == 0)
          gm_add_to_coff(c->eqns[r][p][a], c->dof_u[r][j][a], -n[j]);
        else
          gm_add_to_coff(c->eqns[r][p][a], c->dof_t[r][j][a], -o * n[j]);
      }
  });
}

void
cd_add_body_sums(int type)
{
  const CdColloc *c = cd_colloc();
  for_points_of_type(type, [&](int r, int p) {
    if (c->free_term[r][p] != 2 || !cd_choose_element(r))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    const double *b = g_dense.body[r][p];
    for (int mpos = 0; mpos < cd_model()->node_counts[r]; mpos++) {
      if (n[mpos] == 0.0)
        continue;
      for (int k = 0; k < 3; k++)
        for (int a = 0; a < 3; a++)
          gm_add_to_coff(c->eqns[r][p][a], c->dof_u[r][mpos][k], n[mpos] * b[a + 3 * k]);
    }
  });
}

void
cd_add_thermal_u_terms(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  double e[3 * CE_MAX_NODES], f[3 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 10);
    if (!cd_choose_element(q))
      continue;
    for_points_seeing(q, 0, [&](int r, int p, double s) {
      ce_el_fl(c->xyz[r][p], e, f);
      double sum[3];
      // E carries the normal and pairs with the potential, F with the flux: the right side is
      // s (F q - E phi), which a uniformly heated free body expanding as alpha T x satisfies.
      cd_del_gp_hu(q, f, e, sum);
      for (int a = 0; a < 3; a++)
        gm_add_to_rhs(1, c->eqns[r][p][a], s * sum[a]);
    });
  }
}

void
new_add_thermal_p_parts(int tent)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  print_logical("primary BIE integrals with tent flag", tent);
  double mk[9 * CE_MAX_NODES], v[9 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 10);
    if (!cd_choose_element(q))
      continue;
    const int nq = m->node_counts[q];
    for_points_seeing(q, 1, [&](int r, int p, double s) {
      const TentFlags fl = tent_flags(c->free_term[r][p], c->placement[r][p], tent, q == r);
      ce_viks_with_tent(c->xyz[r][p], c->signed_normal[r][p], &fl.tent, &fl.include, &fl.mode,
                        &fl.second, mk, v);
      const double *n = c->normal[r][p];
      double sum[3] = {0.0, 0.0, 0.0};
      for (int j = 0; j < nq; j++) {
        double mn[3], vn[3];
        m3_ax(mk + 9 * j, n, mn);
        m3_ax(v + 9 * j, n, vn);
        for (int a = 0; a < 3; a++)
          sum[a] += mn[a] * m->q[q][j] - vn[a] * m->phi[q][j];
      }
      for (int a = 0; a < 3; a++)
        gm_add_to_rhs(1, c->eqns[r][p][a], s * sum[a]);
    });
  }
  cd_add_thermal_left_term();
}

void
cd_add_thermal_left_term(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for_points_of_type(1, [&](int r, int p) {
    if (!cd_choose_element(r) || !cd_switch_to_region(c->region[r][p]))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    double temperature = 0.0;
    for (int j = 0; j < m->node_counts[r]; j++)
      temperature += n[j] * m->phi[r][j];
    const CdDomain *d = cd_domain();
    const double coef = d->alpha * 2.0 * d->G * (1.0 + d->nu) / (1.0 - 2.0 * d->nu);
    const double o = region_orientation(c->region[r][p], r);
    for (int a = 0; a < 3; a++)
      gm_add_to_rhs(1, c->eqns[r][p][a], coef * temperature * o * c->normal[r][p][a]);
  });
}
