// Singular parts of the kernel integrals when the field point lies on the current element,
// found from the integrals over a tent of faces that closes the element.
#include "element/ce_tent.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
#include "element/ce_lanes_int.h"
#include "element/ce_projection.h"
#include "model/cd_bodyload.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <cmath>
#include <cstdio>

// The tent closes the current element E by faces (apex, c_(e+1), c_e), one per edge, so that E
// and the tent bound a volume on the side opposite the normal. The faces of a quadratic
// element are quadratic triangles that share E's curved edges, so the surface is closed
// exactly. For a field u whose
// boundary integral identity is known in closed form the integral over E then follows from
// the integrals over the faces, where the field point lies at a finite distance:
//   P: for a rigid translation, the integral of P over a closed surface is -I from inside and
//      0 from outside;
//   D, S: for a linear field L of stress sigma_L, the integral of D t_L - S L over a closed
//      surface is sigma_L from inside and 0 from outside.
// The field point reaches E from inside the tent volume when approach . n >= 0.
// The fan takes out of D and S the value and the parametric first-order Taylor term of the
// shape functions at x; the linear field of the identity has the traction sigma_L n(y) and
// the value L(y), which on a curved (or non-affine) element differ from those by terms of one
// order higher. The element's integral of that difference is only weakly singular and is
// taken by the fan itself, so that what is added back is exactly what was taken out.

namespace {

// Nested tents cannot arise (the faces never hold the field point), but the copies are kept
// as a stack so that a deeper call could not overwrite an outer one.
constexpr int SAVE_DEPTH = 3;

struct TentState {
  CeSavedElement saved[SAVE_DEPTH];
  int depth;
  int normal_side;
  int other_side;
};

constinit thread_local TulHeapState<TentState> t_tent;

TentState &
tent()
{
  return t_tent.get();
}
TUL_HEAP_THREAD_STATE(tent, TentState);

const int one = 1;
const int three = 3;
const int type_triangle = 1;
const int face_order = 4;
const int face_nodes[3] = {0, 1, 2};
const int table_ld = CE_MAX_NODES;

bool
push_element()
{
  if (tent().depth >= SAVE_DEPTH) {
    mark_error_s(" tent nesting too deep ");
    return false;
  }
  ce_save_element(&tent().saved[tent().depth++]);
  ps_push();
  return true;
}

void
pop_element()
{
  ps_pop();
  ce_restore_element(&tent().saved[--tent().depth]);
}

// A quadratic face (apex, a, b) whose edge from a to b passes through mid: the element's own
// curved edge, so that the tent closes a curved element exactly.
void
make_curved_face(const double apex[3], const double a[3], const double b[3], const double mid[3])
{
  double face[6][3];
  for (int i = 0; i < 3; i++) {
    face[0][i] = apex[i];
    face[1][i] = a[i];
    face[2][i] = b[i];
    face[3][i] = 0.5 * (apex[i] + a[i]);
    face[4][i] = mid[i];
    face[5][i] = 0.5 * (b[i] + apex[i]);
  }
  const int element = 0, six = 6, type = 3;
  static const int nodes[6] = {0, 1, 2, 3, 4, 5};
  ce_setup_element(&element, nodes, face, &face_order, &six, &type);
}

void
make_face(const double apex[3], const double a[3], const double b[3])
{
  double face[3][3];
  for (int i = 0; i < 3; i++) {
    face[0][i] = apex[i];
    face[1][i] = a[i];
    face[2][i] = b[i];
  }
  const int element = 0;
  ce_setup_element(&element, face_nodes, face, &face_order, &three, &type_triangle);
}

// Which edges of the current element hold (u, v); the corner count.
int
edges_through(const double uv[2], int on_edge[4])
{
  int edges = 0;
  ce_query_edges(&edges);
  for (int e = 1; e <= edges; e++)
    ce_uv_on_edge(&e, uv, &on_edge[e - 1]);
  return edges;
}

using FaceIntegral = void (*)(const double x[3], double *sum);

void
face_pik(const double x[3], double *sum)
{
  const int tent = 1, include = 1, mode = 0, second = 0;
  const double approach[3] = {0.0, 0.0, 1.0};
  double u[9 * 6], p[9 * 6];
  ce_piks_with_tent(x, approach, &tent, &include, &mode, &second, u, p);
  for (int k = 0; k < ce_current()->nodes; k++)
    for (int i = 0; i < 9; i++)
      sum[i] += p[9 * k + i];
}

void
face_vik(const double x[3], double *sum)
{
  double vd[9 * 6];
  ce_viks_with_dijks(x, vd);
  for (int k = 0; k < ce_current()->nodes; k++)
    for (int i = 0; i < 9; i++)
      sum[i] += vd[9 * k + i];
}

// The 3 x 3 sum of a kernel over the tent faces with apex x - t.
void
tent_sum(
    FaceIntegral integral, const double uv[2], const double x[3], const double t[3], double sum[9])
{
  for (int i = 0; i < 9; i++)
    sum[i] = 0.0;
  int on_edge[4] = {};
  const int edges = edges_through(uv, on_edge);
  double corner[4][3], mid[4][3];
  const CeCurrent &ce = *ce_current();
  const bool curved = ce.nodes > edges;
  for (int e = 0; e < edges; e++)
    for (int a = 0; a < 3; a++) {
      corner[e][a] = ce.xyz[e][a];
      mid[e][a] = curved ? ce.xyz[edges + e][a] : 0.0;
    }
  // Without a tent vector there is no tent: its faces would hold x.
  if (t[0] == 0.0 && t[1] == 0.0 && t[2] == 0.0)
    return;
  const double apex[3] = {x[0] - t[0], x[1] - t[1], x[2] - t[2]};
  if (!push_element())
    return;
  for (int e = 0; e < edges; e++) {
    if (on_edge[e])
      continue;
    if (curved)
      make_curved_face(apex, corner[(e + 1) % edges], corner[e], mid[e]);
    else
      make_face(apex, corner[(e + 1) % edges], corner[e]);
    integral(x, sum);
  }
  pop_element();
}

// The P and V tent vector at x. An approach vector that tells no side, zero (the caller of a
// nodal point passes none) or tangent to the surface, would put the apex on x or into the
// tangent plane, where the faces run through x and their integrals are singular. The apex then
// goes along the normal, pointed by a fixed rule that does not depend on the normal's sign, so
// that two coincident elements of opposite normals (the faces of a crack) share it and their
// tent sums cancel. A degenerate element without a normal gets no tent vector (zero).
void
tent_vector_at(const double approach[3], const double normal[3], double size, double t[3])
{
  double c, vv;
  v3_dot(approach, normal, &c);
  v3_dot(approach, approach, &vv);
  if (std::fabs(c) > 1e-9 * std::sqrt(vv)) {
    tent_vector_from_approach_vector(&one, approach, normal, &size, t);
    return;
  }
  // An orthonormal frame in general position: of the normal's three components in it, the first
  // of magnitude 0.5 or more (one always is) fixes the sign.
  static const double frame[3][3] = {
      {2.0 / 7.0, 3.0 / 7.0, 6.0 / 7.0},
      {3.0 / 7.0, -6.0 / 7.0, 2.0 / 7.0},
      {6.0 / 7.0, 2.0 / 7.0, -3.0 / 7.0},
  };
  double sign = 0.0;
  for (int a = 0; a < 3 && sign == 0.0; a++) {
    double g;
    v3_dot(frame[a], normal, &g);
    if (std::fabs(g) >= 0.5)
      sign = g > 0.0 ? 1.0 : -1.0;
  }
  for (int a = 0; a < 3; a++)
    t[a] = sign * size * normal[a];
}

// Q with Q(a, i) = e_a(i), for m3_nsijkq to take local blocks to global axes.
void
to_global_q(const double frame[9], double q[9])
{
  m3_transpose(frame, q);
}

void
rotate_blocks(const double q[9], int count, double *blocks)
{
  double tmp[27 * CE_MAX_NODES];
  m3_nsijkq(&count, blocks, q, tmp);
  for (int i = 0; i < 27 * count; i++)
    blocks[i] = tmp[i];
}

// The linear fields of the D and S identity, one per node k of the element E at x, in E's
// local frame at x: L_k(y) = N_k w_k + G_k r with r = y - x and G_k = B_k w_k + C_k t_k, its
// traction A_k(n) w_k + T_k(n) t_k on the plane of normal n. Integrands over the current
// element add its share of the integral of D t_L - S L into d (the coefficient of t_k) and s
// (minus that of w_k), 27 values per node: with the element E itself current, less what the
// fan takes out (D times N_k t_k, S times N_k and its parametric Taylor term), first - second
// of the fan's arrays being that Taylor term.
struct LinearFields {
  double origin[3];
  double frame[9]; // rows e1, e2, e3: local = frame (y - origin)
  int nodes;
  double n0[CE_MAX_NODES];
  double table[3 * CE_MAX_NODES];
  double b[CE_MAX_NODES][27];
  double c[CE_MAX_NODES][27];
  bool less_fan;
  double d[27 * CE_MAX_NODES];
  double s[27 * CE_MAX_NODES];
};

constinit thread_local LinearFields g_fields = {};
TUL_THREAD_STATE(g_fields);

void
linear_fields_setup(const double origin[3], const double frame[9], const double *table)
{
  LinearFields &f = g_fields;
  f.nodes = ce_current()->nodes;
  for (int a = 0; a < 3; a++)
    f.origin[a] = origin[a];
  for (int i = 0; i < 9; i++)
    f.frame[i] = frame[i];
  for (int i = 0; i < 3 * CE_MAX_NODES; i++)
    f.table[i] = table[i];
  for (int k = 0; k < f.nodes; k++) {
    f.n0[k] = table[k];
    form_bmnks_cmnks(table, table_ld, k + 1, f.b[k], f.c[k]);
  }
}

void
linear_fields_clear(bool less_fan)
{
  g_fields.less_fan = less_fan;
  for (int i = 0; i < 27 * CE_MAX_NODES; i++)
    g_fields.d[i] = g_fields.s[i] = 0.0;
}

// Points of one block of linear_fields_integrand: their kernels, operators and linear field
// values are laid out component by component, so that the sums over the points take a
// register of points at a time.
constexpr int FIELD_BLOCK = 64;

typedef double FieldLanes2 __attribute__((vector_size(16), may_alias));
typedef double FieldLanes4 __attribute__((vector_size(32), may_alias));

// The sums of the points of one call (see linear_fields_integrand), each as L partial sums.
template <typename V> struct FieldSums {
  V d_z[27], d_x[27], d_y[27]; // w kd[ij, c] Z[c, c2] (X, Y) at ij + 9 c2
  V s_r[81];                   // w ks[ij, c] r_j at ij + 9 (c + 3 j)
  V s_diag[27 * CE_MAX_NODES]; // per node: w ks[ij, c2] L_k[c2]
};

// Sum over p < padded of a[p] b[p] into acc, L points a time.
template <typename V, int L>
[[gnu::always_inline]] inline V
products(V acc, const double *a, const double *b, int padded)
{
  for (int p = 0; p < padded; p += L)
    acc += *reinterpret_cast<const V *>(a + p) * *reinterpret_cast<const V *>(b + p);
  return acc;
}

template <typename V, int L>
[[gnu::always_inline]] inline void
linear_fields_lanes(const LinearFields &f,
                    int count,
                    int ld,
                    const double *xyz,
                    const double *normals,
                    const double *weights,
                    const double *second,
                    const double *first,
                    double d_z[27],
                    double d_x[27],
                    double d_y[27],
                    double s_r[81],
                    double *s_diag)
{
  static_assert(FIELD_BLOCK % L == 0);
  const int node_count = f.nodes;
  const double origin[3] = {0.0, 0.0, 0.0};
  // X, Y, Z from the conversion of two unit nodes.
  constexpr int unit_ld = 2;
  const double unit_table[3 * unit_ld] = {1.0, 0.0, 1.0, 0.0, 0.0, 1.0};
  const double diag = f.less_fan ? 1.0 : 0.0;
  FieldSums<V> sum = {};
  alignas(64) double kd[27][FIELD_BLOCK], ks[27][FIELD_BLOCK];
  alignas(64) double ops[27][FIELD_BLOCK]; // X at 0, Y at 9, Z at 18 (c + 3 c2 each)
  alignas(64) double r[3][FIELD_BLOCK];
  alignas(64) double lk[3 * CE_MAX_NODES][FIELD_BLOCK]; // L_k[c2] at 3 k + c2
  double local_y[3 * FIELD_BLOCK], local_n[3 * FIELD_BLOCK];
  for (int begin = 0; begin < count; begin += FIELD_BLOCK) {
    const int m = count - begin < FIELD_BLOCK ? count - begin : FIELD_BLOCK;
    const int padded = (m + L - 1) / L * L;
    for (int i = 0; i < m; i++) {
      const int p = begin + i;
      double q[3];
      for (int a = 0; a < 3; a++)
        q[a] = xyz[3 * p + a] - f.origin[a];
      for (int a = 0; a < 3; a++) {
        const double *e = f.frame + 3 * a;
        local_y[3 * i + a] = e[0] * q[0] + e[1] * q[1] + e[2] * q[2];
        local_n[3 * i + a] =
            e[0] * normals[3 * p] + e[1] * normals[3 * p + 1] + e[2] * normals[3 * p + 2];
        r[a][i] = local_y[3 * i + a];
      }
    }
    ce_dijk_sijk_points(origin, m, local_y, local_n, FIELD_BLOCK, kd[0], ks[0]);
    const unsigned long long start = ce_phase_clock();
    for (int i = 0; i < m; i++) {
      double aw[18], at[18];
      cd_pbc_traction_conversion(local_n + 3 * i, unit_table, unit_ld, 2, aw, at);
      for (int o = 0; o < 9; o++) {
        ops[o][i] = aw[o];
        ops[9 + o][i] = aw[9 + o];
        ops[18 + o][i] = at[o];
      }
      // With the fan's correction the node's traction loses n0_k on the diagonal.
      for (int c = 0; c < 3; c++)
        ops[18 + 4 * c][i] -= diag;
    }
    ce_phase_add(CE_PHASE_TRACTION_CONVERSION, ce_phase_clock() - start);
    for (int i = 0; i < m; i++) {
      const double w = weights[begin + i];
      for (int o = 0; o < 27; o++) {
        kd[o][i] *= w;
        ks[o][i] *= w;
      }
    }
    // The diagonal of the displacement per unit w_k: n0_k + (B_k r)_cc, or with the fan's
    // correction (B_k r)_cc less the Taylor term of the shape value.
    for (int k = 0; k < node_count; k++)
      for (int c2 = 0; c2 < 3; c2++) {
        const double *b = f.b[k] + c2 + 9 * c2;
        for (int i = 0; i < m; i++) {
          const long at = k + long(begin + i) * ld;
          double l = f.less_fan ? -(first[at] - second[at]) : f.n0[k];
          for (int j = 0; j < 3; j++)
            l += b[3 * j] * r[j][i];
          lk[3 * k + c2][i] = l;
        }
      }
    // The lanes past the block's points add nothing.
    for (int i = m; i < padded; i++) {
      for (int o = 0; o < 27; o++)
        kd[o][i] = ks[o][i] = ops[o][i] = 0.0;
      for (int a = 0; a < 3; a++)
        r[a][i] = 0.0;
      for (int o = 0; o < 3 * node_count; o++)
        lk[o][i] = 0.0;
    }
    for (int c2 = 0; c2 < 3; c2++)
      for (int ij = 0; ij < 9; ij++) {
        const int o = ij + 9 * c2;
        for (int c = 0; c < 3; c++) {
          const double *k = kd[ij + 9 * c];
          sum.d_z[o] = products<V, L>(sum.d_z[o], k, ops[18 + c + 3 * c2], padded);
          sum.d_x[o] = products<V, L>(sum.d_x[o], k, ops[c + 3 * c2], padded);
          sum.d_y[o] = products<V, L>(sum.d_y[o], k, ops[9 + c + 3 * c2], padded);
        }
      }
    for (int j = 0; j < 3; j++)
      for (int c = 0; c < 3; c++)
        for (int ij = 0; ij < 9; ij++) {
          const int o = ij + 9 * (c + 3 * j);
          sum.s_r[o] = products<V, L>(sum.s_r[o], ks[ij + 9 * c], r[j], padded);
        }
    for (int k = 0; k < node_count; k++)
      for (int c2 = 0; c2 < 3; c2++)
        for (int ij = 0; ij < 9; ij++) {
          const int o = 27 * k + ij + 9 * c2;
          sum.s_diag[o] = products<V, L>(sum.s_diag[o], ks[ij + 9 * c2], lk[3 * k + c2], padded);
        }
  }
  auto total = [](const V &v) {
    double t = 0.0;
    for (int l = 0; l < L; l++)
      t += v[l];
    return t;
  };
  for (int o = 0; o < 27; o++) {
    d_z[o] = total(sum.d_z[o]);
    d_x[o] = total(sum.d_x[o]);
    d_y[o] = total(sum.d_y[o]);
  }
  for (int o = 0; o < 81; o++)
    s_r[o] = total(sum.s_r[o]);
  for (int o = 0; o < 27 * node_count; o++)
    s_diag[o] = total(sum.s_diag[o]);
}

__attribute__((target("avx2,fma"))) void
linear_fields_mid(const LinearFields &f,
                  int count,
                  int ld,
                  const double *xyz,
                  const double *normals,
                  const double *weights,
                  const double *second,
                  const double *first,
                  double d_z[27],
                  double d_x[27],
                  double d_y[27],
                  double s_r[81],
                  double *s_diag)
{
  linear_fields_lanes<FieldLanes4, 4>(f, count, ld, xyz, normals, weights, second, first, d_z, d_x,
                                      d_y, s_r, s_diag);
}

void
linear_fields_narrow(const LinearFields &f,
                     int count,
                     int ld,
                     const double *xyz,
                     const double *normals,
                     const double *weights,
                     const double *second,
                     const double *first,
                     double d_z[27],
                     double d_x[27],
                     double d_y[27],
                     double s_r[81],
                     double *s_diag)
{
  linear_fields_lanes<FieldLanes2, 2>(f, count, ld, xyz, normals, weights, second, first, d_z, d_x,
                                      d_y, s_r, s_diag);
}

void
linear_fields_integrand(const double x[3],
                        const int *count,
                        const int *nodes,
                        const int *ld,
                        const double *xyz,
                        const double *normals,
                        const double *weights,
                        const double *second,
                        const double *first,
                        double *out1,
                        double *out2)
{
  (void)x;
  (void)nodes;
  (void)out1;
  (void)out2;
  LinearFields &f = g_fields;
  // The node's operators are linear in its table values: A_k = q_k X + s_k Y and T_k = n0_k Z
  // with X, Y, Z of the normal alone, and the field's displacements are linear in r. So the
  // sums over the points are taken once for all nodes, of the kernels times X, Y, Z and r,
  // and combined with each node's values at the end; only the diagonal of the displacement
  // per unit w_k, which the fan's Taylor term corrects point by point, is summed per node.
  const int node_count = f.nodes;
  double d_z[27], d_x[27], d_y[27], s_r[81], s_diag[27 * CE_MAX_NODES];
  if (*count <= 0)
    return;
  // Registers of eight take the loops of four as well.
  if (ce_register_width() >= 4)
    linear_fields_mid(f, *count, *ld, xyz, normals, weights, second, first, d_z, d_x, d_y, s_r,
                      s_diag);
  else
    linear_fields_narrow(f, *count, *ld, xyz, normals, weights, second, first, d_z, d_x, d_y, s_r,
                         s_diag);
  for (int k = 0; k < node_count; k++) {
    const double n0 = f.n0[k], qk = f.table[table_ld + k], sk_value = f.table[2 * table_ld + k];
    double *dk = f.d + 27 * k, *sk = f.s + 27 * k;
    const double *sd = s_diag + 27 * k;
    for (int c2 = 0; c2 < 3; c2++)
      for (int ij = 0; ij < 9; ij++) {
        double dv = n0 * d_z[ij + 9 * c2];
        double sv = sd[ij + 9 * c2] - qk * d_x[ij + 9 * c2] - sk_value * d_y[ij + 9 * c2];
        for (int j = 0; j < 3; j++)
          for (int c = 0; c < 3; c++) {
            const double m = s_r[ij + 9 * (c + 3 * j)];
            dv -= f.c[k][c + 3 * j + 9 * c2] * m;
            if (c != c2)
              sv += f.b[k][c + 3 * j + 9 * c2] * m;
          }
        dk[ij + 9 * c2] += dv;
        sk[ij + 9 * c2] += sv;
      }
  }
}

void
linear_fields_far(const double x[3], double *out1, double *out2)
{
  const CeCurrent &ce = *ce_current();
  const CeFarSet &far = ce_geometry()->far;
  const int chunk = 1000;
  for (int first = 0; first < far.count; first += chunk) {
    const int m = far.count - first < chunk ? far.count - first : chunk;
    linear_fields_integrand(x, &m, &ce.nodes, &table_ld, far.xyz[first], far.normal[first],
                            far.wj + first, far.n[first], far.n[first], out1, out2);
  }
}

} // namespace

void
tent_vector_from_approach_vector(
    const int *orient, const double v[3], const double n[3], const double *size, double t[3])
{
  if (*orient != 1) {
    for (int a = 0; a < 3; a++)
      t[a] = v[a];
    return;
  }
  double c;
  v3_dot(v, n, &c);
  const double s = c >= 0.0 ? *size : -*size;
  for (int a = 0; a < 3; a++)
    t[a] = s * v[a];
}

void
ce_pik_tent_integrals(const double uv[2], const double x[3], const double t[3], double sum[9])
{
  tent_sum(face_pik, uv, x, t, sum);
}

void
ce_vik_tent_integrals(const double uv[2], const double x[3], const double t[3], double sum[9])
{
  tent_sum(face_vik, uv, x, t, sum);
}

void
ce_oriented_piks_tent_integrals(const double uv[2],
                                const double x[3],
                                const double approach[3],
                                double *p,
                                const int *include,
                                const int *mode,
                                const int *second)
{
  const int nodes = ce_current()->nodes;
  double n0[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  ce_uv_to_ni(uv, n0, nu, nv);
  double sum[9] = {};
  if (*mode == 2) {
    if (*second == 1 && *include != 1)
      sum[0] = sum[4] = sum[8] = -1.0;
  } else {
    double xyz[3], normal[3], jac, t[3];
    ce_uv_to_cartesian(uv, xyz, normal, &jac);
    tent_vector_at(approach, normal, ce_geometry()->largest_edge, t);
    ce_pik_tent_integrals(uv, x, t, sum);
    double c;
    v3_dot(approach, normal, &c);
    if (c >= 0.0 && *include == 1)
      for (int i = 0; i < 9; i += 4)
        sum[i] += 1.0;
  }
  for (int k = 0; k < nodes; k++)
    for (int i = 0; i < 9; i++)
      p[9 * k + i] = -n0[k] * sum[i];
}

void
ce_oriented_viks_tent_integrals(const double uv[2],
                                const double x[3],
                                const double approach[3],
                                double *v,
                                const int *include,
                                const int *mode,
                                const int *second)
{
  (void)include;
  (void)second;
  const int nodes = ce_current()->nodes;
  double n0[CE_MAX_NODES], nu[CE_MAX_NODES], nv[CE_MAX_NODES];
  ce_uv_to_ni(uv, n0, nu, nv);
  double sum[9] = {};
  if (*mode != 2) {
    double xyz[3], normal[3], jac, t[3];
    ce_uv_to_cartesian(uv, xyz, normal, &jac);
    tent_vector_at(approach, normal, ce_geometry()->largest_edge, t);
    ce_vik_tent_integrals(uv, x, t, sum);
  }
  for (int k = 0; k < nodes; k++)
    for (int i = 0; i < 9; i++)
      v[9 * k + i] = -n0[k] * sum[i];
}

void
ce_local_linear_stress(const double uv[2], double *d, double *s)
{
  const int nodes = ce_current()->nodes;
  double x0[3], frame[9], xu[3], xv[3], table[3 * CE_MAX_NODES] = {};
  ce_uv_to_xyz_taylor_tang(uv, x0, frame, xu, xv, table, &table_ld);
  cd_linear_sigmaijk(table, table_ld, nodes, d, s);
}

// Node k's linear field has the value N_k w_k at x, the in-plane gradient of N_k times w_k
// and the normal derivative of the traction N_k t_k (gradient B_k w_k + C_k t_k). The tent
// faces' share of the closed-surface integral of D t_L - S L is integrated over the faces in
// the local frame at x, where x lies off them; the element's own share of the difference
// between the fields and what the fan takes out is integrated by the fan and taken off the
// tent shares (stress = D . t - S . w).
void
ce_tent_integrals(const double uv[2], double *d_tent, double *s_tent, double *d_lin, double *s_lin)
{
  const CeCurrent &ce = *ce_current();
  const int nodes = ce.nodes;
  double x0[3], frame[9], xu[3], xv[3], table[3 * CE_MAX_NODES] = {};
  ce_uv_to_xyz_taylor_tang(uv, x0, frame, xu, xv, table, &table_ld);
  const double h = ce_geometry()->largest_edge;

  int on_edge[4] = {};
  const int edges = edges_through(uv, on_edge);
  const bool curved = nodes > edges;
  double corner[4][3], mid[4][3] = {};
  for (int e = 0; e < edges; e++) {
    double r[3], q[3];
    v3_sub(ce.xyz[e], x0, r);
    for (int a = 0; a < 3; a++)
      v3_dot(frame + 3 * a, r, &corner[e][a]);
    if (!curved)
      continue;
    v3_sub(ce.xyz[edges + e], x0, q);
    for (int a = 0; a < 3; a++)
      v3_dot(frame + 3 * a, q, &mid[e][a]);
  }
  for (int e = 0; e < edges; e++)
    if (on_edge[e]) {
      ce_dump();
      mark_error_i(" tent integration on edge ", e + 1);
    }

  const int n27 = 27 * nodes;
  const double apex[3] = {0.0, 0.0, -0.5 * h};
  const double origin[3] = {0.0, 0.0, 0.0};
  const double axes[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  linear_fields_setup(origin, axes, table);
  linear_fields_clear(false);
  if (push_element()) {
    for (int e = 0; e < edges; e++) {
      if (on_edge[e])
        continue;
      const double *a = corner[(e + 1) % edges], *b = corner[e];
      if (curved)
        make_curved_face(apex, a, b, mid[e]);
      else
        make_face(apex, a, b);
      ce_sijk_fields(origin, linear_fields_integrand, linear_fields_far);
    }
    pop_element();
  }
  for (int i = 0; i < n27; i++) {
    d_tent[i] = g_fields.d[i];
    s_tent[i] = g_fields.s[i];
  }
  linear_fields_setup(x0, frame, table);
  linear_fields_clear(true);
  ce_sijk_fields_on_element(x0, uv, linear_fields_integrand, linear_fields_far);
  for (int i = 0; i < n27; i++) {
    d_tent[i] += g_fields.d[i];
    s_tent[i] += g_fields.s[i];
  }

  double q[9];
  to_global_q(frame, q);
  rotate_blocks(q, nodes, d_tent);
  rotate_blocks(q, nodes, s_tent);
  cd_linear_sigmaijk(table, table_ld, nodes, d_lin, s_lin);
  rotate_blocks(q, nodes, d_lin);
  rotate_blocks(q, nodes, s_lin);
}

void
ce_oriented_tent_integrals(const double uv[2], const double approach[3], double *d, double *s)
{
  const int n27 = 27 * ce_current()->nodes;
  double dt[27 * CE_MAX_NODES], st[27 * CE_MAX_NODES];
  double dl[27 * CE_MAX_NODES], sl[27 * CE_MAX_NODES];
  ce_tent_integrals(uv, dt, st, dl, sl);
  double xyz[3], normal[3], jac, c;
  ce_uv_to_cartesian(uv, xyz, normal, &jac);
  v3_dot(approach, normal, &c);
  const bool inside = c >= 0.0;
  if (inside)
    tent().normal_side++;
  else
    tent().other_side++;
  for (int i = 0; i < n27; i++) {
    d[i] = (inside ? dl[i] : 0.0) - dt[i];
    s[i] = (inside ? sl[i] : 0.0) - st[i];
  }
}

void
ce_tent_side_counts(int *normal_side, int *other_side)
{
  *normal_side = tent().normal_side;
  *other_side = tent().other_side;
}
