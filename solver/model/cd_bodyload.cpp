// Particular solutions of the gravity and rotation body loads, and the elastic operators that
// turn nodal displacements and tractions on a surface into a traction or a stress.
#include "model/cd_bodyload.h"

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

struct Lame {
  double mu;
  double lambda;
};

// The current region's Lame constants.
Lame
current_lame()
{
  const CdDomain &d = *cd_domain();
  return {d.E / (2.0 * (1.0 + d.nu)), d.nu * d.E / ((1.0 + d.nu) * (1.0 - 2.0 * d.nu))};
}

inline double
delta(int a, int b)
{
  return a == b ? 1.0 : 0.0;
}

// Index of gradient component (m, j), 0-based, in the 9-vector order m fastest.
inline int
grad_index(int m, int j)
{
  return m + 3 * j;
}

// T_k (3 x 3): columns (N / mu) P(:, (1,3)), (N / mu) P(:, (2,3)), (N / (lambda + 2 mu))
// P(:, (3,3)), the traction of the node's local traction through the normal derivatives.
void
traction_of_traction(const double p[27], double n_k, const Lame &e, double t[9])
{
  const double f[3] = {n_k / e.mu, n_k / e.mu, n_k / (e.lambda + 2.0 * e.mu)};
  for (int c = 0; c < 3; c++)
    for (int l = 0; l < 3; l++)
      t[l + 3 * c] = f[c] * p[l + 3 * grad_index(c, 2)];
}

// C_k (9 x 3): the gradient of the node's local traction through the normal derivatives.
void
gradient_of_traction(double n_k, const Lame &e, double c[27])
{
  for (int i = 0; i < 27; i++)
    c[i] = 0.0;
  c[grad_index(0, 2) + 9 * 0] = n_k / e.mu;
  c[grad_index(1, 2) + 9 * 1] = n_k / e.mu;
  c[grad_index(2, 2) + 9 * 2] = n_k / (e.lambda + 2.0 * e.mu);
}

bool
all_finite(const double *v, int count)
{
  for (int i = 0; i < count; i++)
    if (!std::isfinite(v[i]))
      return false;
  return true;
}

// The parts of the node operators that depend on the normal alone. B_k (form_bmnk) holds the
// node's derivative shape values q, s and -r q, -r s, -q, -s in fixed places, so
// A_k = P B_k = q X + s Y with X = [P(:,1) - r P(:,9), P(:,2), P(:,3) - P(:,7)] and
// Y = [P(:,4), P(:,5) - r P(:,9), P(:,6) - P(:,8)] (columns of P in the gradient order), and
// T_k = N_k Z with Z the columns of traction_of_traction for a unit shape value.
struct NormalOperators {
  bool finite;
  double x[9], y[9], z[9];
  double p[27];
  double r;
};

void
normal_operators(const double p[27], bool p_finite, const Lame &e, NormalOperators *o)
{
  o->finite = p_finite;
  o->r = e.lambda / (e.lambda + 2.0 * e.mu);
  for (int i = 0; i < 27; i++)
    o->p[i] = p[i];
  const double r = o->r;
  for (int i = 0; i < 3; i++) {
    const double p8 = r * p[i + 3 * 8];
    o->x[i] = p[i] - p8;
    o->x[i + 3] = p[i + 3 * 1];
    o->x[i + 6] = p[i + 3 * 2] - p[i + 3 * 6];
    o->y[i] = p[i + 3 * 3];
    o->y[i + 3] = p[i + 3 * 4] - p8;
    o->y[i + 6] = p[i + 3 * 5] - p[i + 3 * 7];
  }
  traction_of_traction(p, 1.0, e, o->z);
}

// A_k and T_k of the node with shape value n_k and derivative values q, s.
inline void
node_operators_of(
    const NormalOperators &o, double n_k, double q, double s, double a[9], double t[9])
{
  if (!o.finite) {
    // A normal that is not a number: the full product, whose every entry it reaches.
    double b[27];
    form_bmnk(o.r, q, s, b);
    const int three = 3, nine = 9;
    mmult(o.p, b, a, &three, &three, &nine);
  } else {
    for (int i = 0; i < 9; i++)
      a[i] = q * o.x[i] + s * o.y[i];
  }
  for (int i = 0; i < 9; i++)
    t[i] = n_k * o.z[i];
}

void
node_operators(
    const double n[3], const double *table, int ld, int k, const Lame &e, double a[9], double t[9])
{
  double p[27];
  cd_form_plmn(n, p);
  NormalOperators o;
  normal_operators(p, all_finite(p, 27), e, &o);
  node_operators_of(o, table[k], table[ld + k], table[2 * ld + k], a, t);
}

} // namespace

int
gravity_field(int element, int position, double u[3], double t[3])
{
  if (!cd_choose_element(element))
    return 0;
  double uv[2], x[3], xu[3], xv[3], n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  double frame[9];
  ce_uv_of_node(&position, uv);
  ce_uv_to_q(uv, x, xu, xv, n, nu, nv, frame);
  ce_uv_to_xyz(uv, x);
  const CdDomain &d = *cd_domain();
  const Lame e = current_lame();
  const double w = d.rho * d.g;
  const double big_t = 2.0 * e.mu * (2.0 * e.mu + 3.0 * e.lambda);
  const double nz = frame[8];
  u[0] = -w * e.lambda * x[0] * x[2] / big_t;
  u[1] = -w * e.lambda * x[1] * x[2] / big_t;
  u[2] = w * (e.lambda + e.mu) * x[2] * x[2] / big_t +
         w * e.lambda * (x[0] * x[0] + x[1] * x[1]) / (2.0 * big_t);
  t[0] = 0.0;
  t[1] = 0.0;
  t[2] = w * x[2] * nz;
  return 1;
}

void
rotate_field(const double uv[2], const double frame[9], double u[3], double t[3])
{
  const CdDomain &d = *cd_domain();
  const double *om = d.omega;
  const double w2 = om[0] * om[0] + om[1] * om[1] + om[2] * om[2];
  if (w2 == 0.0) {
    v3_zero(u);
    v3_zero(t);
    return;
  }
  const Lame e = current_lame();
  const double mu = e.mu, lambda = e.lambda;
  const double len = std::sqrt(w2);
  const double k[3] = {om[0] / len, om[1] / len, om[2] / len};
  const double f = d.rho * w2 / (8.0 * (lambda + 2.0 * mu));
  const double a = mu * f / (lambda + mu);
  const double c = -f * (5.0 * lambda + 4.0 * mu) / (4.0 * (lambda + mu));

  // Axes (e1, e2, k), right-handed.
  double e1[3], e2[3];
  const double o = std::sqrt(k[0] * k[0] + k[1] * k[1]);
  if (o > 1e-20) {
    e1[0] = k[1] / o;
    e1[1] = -k[0] / o;
    e1[2] = 0.0;
    e2[0] = k[2] * k[0] / o;
    e2[1] = k[2] * k[1] / o;
    e2[2] = -o;
  } else {
    e1[0] = 1.0;
    e1[1] = 0.0;
    e1[2] = 0.0;
    e2[0] = 0.0;
    e2[1] = k[2] > 0.0 ? 1.0 : -1.0;
    e2[2] = 0.0;
  }

  double x[3];
  ce_uv_to_xyz(uv, x);
  double cc, dd, tt;
  v3_dot(x, e1, &cc);
  v3_dot(x, e2, &dd);
  v3_dot(x, k, &tt);
  const double r2 = cc * cc + dd * dd;

  const double radial = c * r2 - a * tt * tt;
  for (int i = 0; i < 3; i++)
    u[i] = radial * (cc * e1[i] + dd * e2[i]) + f * tt * r2 * k[i];

  const double l = lambda * ((f + 4.0 * c) * r2 - 2.0 * a * tt * tt);
  double s[9];
  s[0] = l + 2.0 * mu * (c * (3.0 * cc * cc + dd * dd) - a * tt * tt);
  s[4] = l + 2.0 * mu * (c * (3.0 * dd * dd + cc * cc) - a * tt * tt);
  s[8] = l + 2.0 * mu * f * r2;
  s[1] = s[3] = 4.0 * mu * c * cc * dd;
  s[2] = s[6] = 2.0 * mu * (f - a) * tt * cc;
  s[5] = s[7] = 2.0 * mu * (f - a) * tt * dd;
  const double r[9] = {e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], k[0], k[1], k[2]};
  double sigma[9];
  m3_abat(r, s, sigma);
  m3_ax(sigma, frame + 6, t);
}

int
rotate_post(double u[3], double t[3], int position, int element)
{
  if (!cd_choose_element(element))
    return 0;
  const CdModel &m = *cd_model();
  double uv[2];
  ce_uv_of_node(&position, uv);
  const int node = m.nodes[element][position - 1];
  int use = 0;
  cd_find_use(node, element, &use);
  if (use == 0)
    return 0;
  const int sector = m.traction_sector[use];
  const int region = exterior_element(element) ? region_el(element) : 0;
  double sum[3] = {0.0, 0.0, 0.0};
  for (int v = m.first_use[node]; v <= m.last_use[node]; v++) {
    if (m.traction_sector[v] != sector)
      continue;
    if (!cd_choose_element(m.use_element[v]))
      return 0;
    if (region != 0)
      cd_switch_to_region(region);
    double at[2], x[3], normal[3], jac;
    const int pos = m.use_position[v];
    ce_uv_of_node(&pos, at);
    ce_uv_to_cartesian(at, x, normal, &jac);
    v3_sum(sum, normal, sum);
  }
  // The particular solution belongs to the node as a point of element, which the loop above
  // need not have left current.
  if (!cd_choose_element(element))
    return 0;
  double x[3], xu[3], xv[3], n[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES], frame[9];
  ce_uv_to_q(uv, x, xu, xv, n, nu, nv, frame);
  v3_unit(sum, frame + 6);
  rotate_field(uv, frame, u, t);
  return 1;
}

void
cd_form_plmn(const double n[3], double p[27])
{
  const Lame e = current_lame();
  for (int j = 0; j < 3; j++)
    for (int m = 0; m < 3; m++)
      for (int l = 0; l < 3; l++)
        p[l + 3 * grad_index(m, j)] =
            e.lambda * n[l] * delta(m, j) + e.mu * (delta(l, m) * n[j] + delta(l, j) * n[m]);
}

void
form_bmnk(double r, double q, double s, double b[27])
{
  for (int i = 0; i < 27; i++)
    b[i] = 0.0;
  for (int m = 0; m < 3; m++) {
    b[grad_index(m, 0) + 9 * m] = q;
    b[grad_index(m, 1) + 9 * m] = s;
  }
  b[grad_index(0, 2) + 9 * 2] = -q;
  b[grad_index(1, 2) + 9 * 2] = -s;
  b[grad_index(2, 2) + 9 * 0] = -r * q;
  b[grad_index(2, 2) + 9 * 1] = -r * s;
}

void
cd_pbc_traction_conversion(
    const double n[3], const double *table, int ld, int count, double *a, double *t)
{
  const Lame e = current_lame();
  // P depends on the normal alone: one for all the nodes.
  double p[27];
  cd_form_plmn(n, p);
  NormalOperators o;
  normal_operators(p, all_finite(p, 27), e, &o);
  for (int k = 0; k < count; k++)
    node_operators_of(o, table[k], table[ld + k], table[2 * ld + k], a + 9 * k, t + 9 * k);
}

void
cd_linear_sigmaijk(const double *table, int ld, int count, double *d, double *s)
{
  const Lame e = current_lame();
  for (int p = 0; p < 3; p++) {
    const double n[3] = {delta(p, 0), delta(p, 1), delta(p, 2)};
    for (int k = 0; k < count; k++) {
      double a[9], t[9];
      node_operators(n, table, ld, k, e, a, t);
      for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) {
          d[27 * k + r + 3 * p + 9 * c] = t[r + 3 * c];
          s[27 * k + r + 3 * p + 9 * c] = -a[r + 3 * c];
        }
    }
  }
}

void
cd_pbcdijk_coffs(const double n[3],
                 const double *table,
                 int ld,
                 int count,
                 const double k[27],
                 double *u_part,
                 double *t_part)
{
  const Lame e = current_lame();
  const int nine = 9, three = 3;
  for (int node = 0; node < count; node++) {
    double a[9], t[9];
    node_operators(n, table, ld, node, e, a, t);
    mmult(k, a, u_part + 27 * node, &nine, &three, &three);
    mmult(k, t, t_part + 27 * node, &nine, &three, &three);
  }
}

void
cd_bcysijk_coffs(const double *table,
                 int ld,
                 int count,
                 const double *face_xyz,
                 int face_count,
                 const double *face_s,
                 double *u_part,
                 double *t_part)
{
  const Lame e = current_lame();
  // M (27 x 3) = S X^T with the face's S blocks as the columns of S and its node
  // coordinates as the columns of X; read as 9 x 9 it acts on displacement gradients.
  double mat[81];
  const int rows = 27, three = 3, nine = 9;
  m_abt(face_s, face_xyz, mat, &rows, &three, &rows, &rows, &face_count, &three);
  const double r = e.lambda / (e.lambda + 2.0 * e.mu);
  for (int k = 0; k < count; k++) {
    double b[27], c[27];
    form_bmnk(r, table[ld + k], table[2 * ld + k], b);
    gradient_of_traction(table[k], e, c);
    mmult(mat, b, u_part + 27 * k, &nine, &three, &nine);
    mmult(mat, c, t_part + 27 * k, &nine, &three, &nine);
  }
}

void
sijkl_checksum(const char *message, const double *blocks, int count, int message_length)
{
  double sum[27];
  m3_sum_sijkl(&count, blocks, sum);
  double norm2 = 0.0;
  for (double v : sum)
    norm2 += v * v;
  const double norm = std::sqrt(norm2);
  if (norm <= 1e-10)
    return;
  fprintf(tul_output(), "%.*s\n", message_length, message);
  fprintf(tul_output(), "  norm = %.10g\n", norm);
  echo_kernels(" ", sum, 3);
}

void
form_bmnks_cmnks(const double *table, int ld, int count, double b[27], double c[27])
{
  if (count < 1)
    return;
  const Lame e = current_lame();
  const int k = count - 1;
  form_bmnk(e.lambda / (e.lambda + 2.0 * e.mu), table[ld + k], table[2 * ld + k], b);
  gradient_of_traction(table[k], e, c);
}

void
cod_k(double cod1, double cod2, double cod3, double r, double *k1, double *k2, double *k3)
{
  const CdDomain &d = *cd_domain();
  const double pi = 4.0 * std::atan(1.0);
  const double f = std::sqrt(pi / (2.0 * r)) * d.E / (4.0 * (1.0 - d.nu * d.nu));
  *k1 = f * cod1;
  *k2 = f * cod2;
  *k3 = f * (1.0 + d.nu) * cod3;
}
