// Fundamental solutions of elasticity and of the potential problem at the integration points of
// the current element, accumulated into its per-node kernel integrals, with the phase times.
#include "element/ce_kernels.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_geometry.h"
#include "element/ce_lanes_int.h"
#include "model/cd_domain.h"
#include "model/ce_element.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Kelvin's fundamental solution of the isotropic elastic solid and its traction, stress and
// hypersingular derivatives as tabulated in Brebbia, Telles and Wrobel, "Boundary Element
// Techniques" (1984), with r = y - x taken from the field point to the integration point.

namespace {

// ---- phase times ------------------------------------------------------------------------------

// Ticks of each phase: those of threads that have ended, and each live thread's own.
std::atomic<unsigned long long> g_phase_ended[2] = {};
struct PhaseTicks {
  unsigned long long ticks[2] = {0, 0};
  ~PhaseTicks()
  {
    for (int i = 0; i < 2; i++)
      g_phase_ended[i].fetch_add(ticks[i], std::memory_order_relaxed);
  }
};
thread_local PhaseTicks g_phase_ticks;

// A kept worker hands its ticks over at the end of each run, as an ended thread does.
void
hand_over_phase_ticks(void)
{
  for (int i = 0; i < 2; i++) {
    g_phase_ended[i].fetch_add(g_phase_ticks.ticks[i], std::memory_order_relaxed);
    g_phase_ticks.ticks[i] = 0;
  }
}
[[maybe_unused]] const bool g_phase_hook = (tul_register_worker_end(hand_over_phase_ticks), true);

// The clock's rate: ticks and nanoseconds at the start of the program, against those when read.
struct PhaseOrigin {
  unsigned long long ticks;
  std::chrono::steady_clock::time_point time;
};
const PhaseOrigin g_phase_origin = {__rdtsc(), std::chrono::steady_clock::now()};

constexpr int FAR_CHUNK = 1000;

struct KernelState {
  // The two weighted shape arrays of one call, point by point (8 node slots per point).
  double weighted_first[CE_KERNEL_MAX_POINTS * CE_MAX_NODES];
  double weighted_second[CE_KERNEL_MAX_POINTS * CE_MAX_NODES];
  // The traction shapes of one far-set chunk on an element with a singular front side.
  double traction_first[1000 * CE_MAX_NODES];
  // Whether the last call's two shape arrays were one (its second weighted array then left
  // unfilled: the first stands for both).
  bool one_weighted;
};

constinit thread_local TulHeapState<KernelState> t_kern;

KernelState &
kern()
{
  return t_kern.get();
}
TUL_HEAP_THREAD_STATE(kern, KernelState);

struct LaneState {
  int narrow; // 1: two doubles a register whatever the processor has
};

constinit LaneState g_lanes = {0};

// Constants of the current domain, derived once per call.
struct Constants {
  double nu;
  double mu;
  double cu;       // U: 1 / (16 pi mu (1 - nu))
  double cp;       // P: -1 / (8 pi (1 - nu))
  double cd1, cd2; // D: (1 - 2 nu), 3 over 8 pi (1 - nu)
  double cs;       // S: mu / (4 pi (1 - nu))
  double lap[4];   // G, H, grad G, grad H: 1 / (4 pi)
  double ce;       // E, F: alpha (1 + nu) / (8 pi (1 - nu))
  double cv;       // M, V: mu alpha (1 + nu) / (4 pi (1 - nu))
  double beta;     // V - D: 2 mu alpha (1 + nu) / (1 - 2 nu)
  double cr;       // G_l: rho |omega|^2 / (16 pi mu (1 - nu))
};

Constants
domain_constants()
{
  const CdDomain &d = *cd_domain();
  Constants c{};
  c.nu = d.nu;
  c.mu = d.G;
  c.cu = d.u_coef;
  c.cp = d.p_coef;
  c.cd1 = (1.0 - 2.0 * d.nu) * d.d_coef;
  c.cd2 = 3.0 * d.d_coef;
  c.cs = d.G * d.s_coef;
  for (int i = 0; i < 4; i++)
    c.lap[i] = d.laplace[i];
  c.ce = d.alpha * (1.0 + d.nu) * d.d_coef;
  c.cv = d.G * d.alpha * (1.0 + d.nu) * d.s_coef;
  c.beta = 2.0 * d.G * d.alpha * (1.0 + d.nu) / (1.0 - 2.0 * d.nu);
  const double w2 = d.omega[0] * d.omega[0] + d.omega[1] * d.omega[1] + d.omega[2] * d.omega[2];
  c.cr = d.rho * w2 * d.u_coef;
  return c;
}

// Geometry of one integration point relative to the field point; T is a double, or a vector
// of doubles holding several points, one a lane, each lane computed as a double would be.
template <typename T> struct PtOf {
  T r[3];  // y - x
  T rh[3]; // r / |r|
  T n[3];  // unit normal at y
  T y[3];
  T rr, ir; // |r| and 1 / |r|
  T drdn;   // rh . n
  T rn;     // r . n
};
using Pt = PtOf<double>;

inline double
root(double v)
{
  return std::sqrt(v);
}

template <typename T>
[[gnu::always_inline]] inline T
root(T v)
{
  T r;
  for (int l = 0; l < int(sizeof(T) / sizeof(double)); l++)
    r[l] = std::sqrt(v[l]);
  return r;
}

template <typename T>
inline void
point_geometry(const double *x, const T *y, const T *n, PtOf<T> &g)
{
  T r2 = {};
  for (int a = 0; a < 3; a++) {
    g.y[a] = y[a];
    g.n[a] = n[a];
    g.r[a] = y[a] - x[a];
    r2 += g.r[a] * g.r[a];
  }
  g.rr = root(r2);
  g.ir = 1.0 / g.rr;
  g.drdn = T{};
  g.rn = T{};
  for (int a = 0; a < 3; a++) {
    g.rh[a] = g.r[a] * g.ir;
    g.drdn += g.rh[a] * n[a];
    g.rn += g.r[a] * n[a];
  }
}

inline double
kd(int a, int b)
{
  return a == b ? 1.0 : 0.0;
}

// ---- kernels of one point --------------------------------------------------------------------

struct EvalUP {
  static constexpr int v1 = 9, v2 = 9;
  template <typename T> void operator()(const PtOf<T> &g, const Constants &c, T *u, T *p) const
  {
    const double a = 3.0 - 4.0 * c.nu, b = 1.0 - 2.0 * c.nu;
    const T fu = c.cu * g.ir, fp = c.cp * g.ir * g.ir;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) {
        const T rr = g.rh[i] * g.rh[j];
        u[i + 3 * j] = fu * (a * kd(i, j) + rr);
        p[i + 3 * j] =
            fp * (g.drdn * (b * kd(i, j) + 3.0 * rr) + b * (g.n[i] * g.rh[j] - g.n[j] * g.rh[i]));
      }
  }
};

// U is symmetric to the bit ((i, j) and (j, i) are the same products), so its sums over the
// points are taken for one triangle and copied to the other.
template <typename Eval> constexpr bool first_symmetric = false;
template <> constexpr bool first_symmetric<EvalUP> = true;

// Kernels that take several points at once (PtOf of a vector).
template <typename Eval> constexpr bool by_points = false;
template <> constexpr bool by_points<EvalUP> = true;

// The component of a symmetric 3 x 3 block (i + 3 j) whose sums stand for component i.
constexpr int
lower_triangle(int i)
{
  const int row = i % 3, col = i / 3;
  return row >= col ? i : col + 3 * row;
}

template <typename T>
inline void
eval_d(const PtOf<T> &g, const Constants &c, T *d)
{
  const T ir2 = g.ir * g.ir;
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        d[j + 3 * i + 9 * k] =
            ir2 * (c.cd1 * (kd(k, i) * g.rh[j] + kd(k, j) * g.rh[i] - kd(i, j) * g.rh[k]) +
                   c.cd2 * g.rh[i] * g.rh[j] * g.rh[k]);
}

struct EvalDS {
  static constexpr int v1 = 27, v2 = 27;
  template <typename T> void operator()(const PtOf<T> &g, const Constants &c, T *d, T *s) const
  {
    eval_d(g, c, d);
    const double nu = c.nu, b = 1.0 - 2.0 * nu, e = 1.0 - 4.0 * nu;
    const T f = c.cs * g.ir * g.ir * g.ir;
    const T *rh = g.rh, *n = g.n;
    for (int k = 0; k < 3; k++)
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
          const T t1 = 3.0 * g.drdn *
                       (b * kd(i, j) * rh[k] + nu * (kd(i, k) * rh[j] + kd(j, k) * rh[i]) -
                        5.0 * rh[i] * rh[j] * rh[k]);
          const T t2 = 3.0 * nu * (n[i] * rh[j] * rh[k] + n[j] * rh[i] * rh[k]);
          const T t3 = b * (3.0 * n[k] * rh[i] * rh[j] + n[j] * kd(i, k) + n[i] * kd(j, k));
          const T t4 = -e * n[k] * kd(i, j);
          s[j + 3 * i + 9 * k] = f * (t1 + t2 + t3 + t4);
        }
  }
};

template <> constexpr bool by_points<EvalDS> = true;

struct EvalGH {
  static constexpr int v1 = 1, v2 = 1;
  void operator()(const Pt &g, const Constants &c, double *gk, double *hk) const
  {
    gk[0] = c.lap[0] * g.ir;
    hk[0] = -c.lap[1] * g.rn * g.ir * g.ir * g.ir;
  }
};

struct EvalDelGH {
  static constexpr int v1 = 3, v2 = 3;
  void operator()(const Pt &g, const Constants &c, double *dg, double *dh) const
  {
    const double ir3 = g.ir * g.ir * g.ir, ir5 = ir3 * g.ir * g.ir;
    const double r2 = g.rr * g.rr;
    for (int k = 0; k < 3; k++) {
      dg[k] = c.lap[2] * g.r[k] * ir3;
      dh[k] = c.lap[3] * (g.n[k] * r2 - 3.0 * g.r[k] * g.rn) * ir5;
    }
  }
};

struct EvalEF {
  static constexpr int v1 = 3, v2 = 3;
  void operator()(const Pt &g, const Constants &c, double *e, double *f) const
  {
    for (int k = 0; k < 3; k++) {
      e[k] = c.ce * (g.n[k] - g.rh[k] * g.drdn) * g.ir;
      f[k] = c.ce * g.rh[k];
    }
  }
};

// V, shared by the M/V and the paired V - D kernels.
inline void
eval_v(const Pt &g, const Constants &c, double *v)
{
  const double q = 1.0 / (1.0 - 2.0 * c.nu);
  const double fv = c.cv * g.ir * g.ir;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
      v[i + 3 * j] = fv * ((kd(i, j) * q - 3.0 * g.rh[i] * g.rh[j]) * g.drdn + g.rh[i] * g.n[j] +
                           g.rh[j] * g.n[i]);
}

struct EvalMV {
  static constexpr int v1 = 9, v2 = 9;
  void operator()(const Pt &g, const Constants &c, double *m, double *v) const
  {
    const double q = 1.0 / (1.0 - 2.0 * c.nu);
    const double fm = -c.cv * g.ir;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        m[i + 3 * j] = fm * (kd(i, j) * q - g.rh[i] * g.rh[j]);
    eval_v(g, c, v);
  }
};

struct EvalVD {
  static constexpr int v1 = 0, v2 = 9;
  void operator()(const Pt &g, const Constants &c, double *, double *vd) const
  {
    eval_v(g, c, vd);
    // beta sum over k of D_kij n_k, formed directly from the D kernel.
    const double ir2 = g.ir * g.ir;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) {
        const double dn = ir2 * (c.cd1 * (g.n[i] * g.rh[j] + g.n[j] * g.rh[i] - kd(i, j) * g.drdn) +
                                 c.cd2 * g.rh[i] * g.rh[j] * g.drdn);
        vd[i + 3 * j] -= c.beta * dn;
      }
  }
};

// The centrifugal load of a rotation about the third axis acts in the directions 1 and 2 only:
// y' and n' are y and n without their third components.
struct EvalGl {
  static constexpr int v1 = 3, v2 = 0;
  void operator()(const Pt &g, const Constants &c, double *gl, double *) const
  {
    const double nu = c.nu;
    const double ry = g.rh[0] * g.y[0] + g.rh[1] * g.y[1];
    for (int k = 0; k < 3; k++) {
      const double yk = k < 2 ? g.y[k] : 0.0, nk = k < 2 ? g.n[k] : 0.0;
      gl[k] = c.cr * (2.0 * (1.0 - nu) * yk * g.drdn - g.n[k] * ry - (1.0 - 2.0 * nu) * g.rr * nk);
    }
  }
};

// H_l: the gradient of the G_l displacement with respect to the field point, g(c, m) =
// du_c/dx_m, turned into stress by Hooke's law.
struct EvalHl {
  static constexpr int v1 = 9, v2 = 0;
  void operator()(const Pt &g, const Constants &c, double *hl, double *) const
  {
    const double nu = c.nu;
    const double yp[3] = {g.y[0], g.y[1], 0.0}, np[3] = {g.n[0], g.n[1], 0.0};
    const double ry = g.rh[0] * g.y[0] + g.rh[1] * g.y[1];
    double grad[3][3];
    for (int cc = 0; cc < 3; cc++)
      for (int m = 0; m < 3; m++)
        grad[cc][m] =
            c.cr * (-2.0 * (1.0 - nu) * yp[cc] * (g.n[m] - g.rh[m] * g.drdn) * g.ir +
                    g.n[cc] * (yp[m] - ry * g.rh[m]) * g.ir + (1.0 - 2.0 * nu) * np[cc] * g.rh[m]);
    const double trace = grad[0][0] + grad[1][1] + grad[2][2];
    const double l = 2.0 * nu / (1.0 - 2.0 * nu);
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        hl[i + 3 * j] = c.mu * (l * kd(i, j) * trace + grad[i][j] + grad[j][i]);
  }
};

// ---- diagnostics -----------------------------------------------------------------------------

void
print_values(const char *label, const double *v, int count)
{
  FILE *out = tul_output();
  fprintf(out, " %s", label);
  for (int i = 0; i < count; i++)
    fprintf(out, " %.10g", v[i]);
  fprintf(out, "\n");
}

// A kernel block of one point: 3 x 3 matrices as such, anything else as a list.
void
print_kernel(const char *label, const double *k, int values)
{
  if (values == 9 || values == 27)
    echo_kernels(label, k, values / 9);
  else
    print_values(label, k, values);
}

template <typename Eval>
void
diagnose(const char *l1,
         const char *l2,
         const Eval &eval,
         const Constants &c,
         const double *x,
         int count,
         int nodes,
         const double *xyz,
         const double *normals,
         const double *weights)
{
  FILE *out = tul_output();
  print_values("Weights ", weights, count);
  echo_v3_array("X ", xyz, count);
  echo_v3_array("N ", normals, count);
  for (int p = 0; p < count; p++) {
    Pt g;
    double k1[27] = {}, k2[27] = {};
    point_geometry(x, xyz + 3 * p, normals + 3 * p, g);
    eval(g, c, k1, k2);
    print_kernel(l1, k1, Eval::v1);
    print_kernel(l2, k2, Eval::v2);
  }
  const CdDomain &d = *cd_domain();
  print_values("Kernel params ", d.kernel, 12);
  const double more[3] = {d.E, d.nu, d.G};
  print_values("               ", more, 3);
  for (int which = 0; which < 2; which++) {
    fprintf(out, " %s\n", which == 0 ? "W_Nu " : "W_Np ");
    const double *w =
        which == 0 || kern().one_weighted ? kern().weighted_first : kern().weighted_second;
    for (int p = 0; p < count; p++)
      print_values("    ", w + p * CE_MAX_NODES, nodes);
  }
}

// ---- accumulation ----------------------------------------------------------------------------

// The arguments of one accumulation call.
struct Call {
  const double *x;
  int count, nodes, ld;
  const double *xyz, *normals, *weights, *second, *first;
  double *out1, *out2;
};

// The registers loaded from any double in memory.
typedef double Lanes2Any __attribute__((vector_size(16), aligned(8), may_alias));
typedef double Lanes4Any __attribute__((vector_size(32), aligned(8), may_alias));
typedef double Lanes8Any __attribute__((vector_size(64), aligned(8), may_alias));
template <int L> struct LanesOf;
template <> struct LanesOf<2> {
  using type = Lanes2;
  using any = Lanes2Any;
};
template <> struct LanesOf<4> {
  using type = Lanes4;
  using any = Lanes4Any;
};
template <> struct LanesOf<8> {
  using type = Lanes8;
  using any = Lanes8Any;
};

// The coordinates of points first .. first + L - 1 of v (x, y, z a point; past count the last
// point again) as three registers, one point a lane, gathered through memory: the compiler makes
// of it the loads that lane-by-lane stores give, without taking each store for a read of an
// unset register.
template <int L, typename Lanes>
[[gnu::always_inline]] inline void
gather_lanes(const double *v, int first, int count, Lanes out[3])
{
  alignas(64) double t[3][L];
  for (int l = 0; l < L; l++) {
    const int p = first + l < count ? first + l : count - 1;
    for (int a = 0; a < 3; a++)
      t[a][l] = v[3 * p + a];
  }
  for (int a = 0; a < 3; a++)
    std::memcpy(&out[a], t[a], sizeof(Lanes));
}

// The components whose sums a kernel of v values takes: all, or the lower triangle of each
// 3 x 3 block where the kernel is symmetric.
struct Components {
  int count;
  int index[27];
};

template <int V, bool Symmetric>
constexpr Components
summed_components()
{
  Components c{};
  for (int i = 0; i < V; i++)
    if (!Symmetric || lower_triangle(i) == i)
      c.index[c.count++] = i;
  return c;
}

// Points whose kernel values are held at once by the sums that take a node group at a time.
constexpr int BLOCK_POINTS = 64;

// Adds to the sums acc (component-major, groups node groups a component) of node group h the
// products of m points: weights w (CE_MAX_NODES doubles a point, L at h), kernel values kb
// (BLOCK_POINTS a component); chunk components at a time, held in registers, point after point.
template <int L, int chunk, int groups, const Components &K>
[[gnu::always_inline]] inline void
add_block_sums(typename LanesOf<L>::type *acc, int h, const double *kb, const double *w, int m)
{
  constexpr int count = K.count;
  constexpr const int *index = K.index;
  using Lanes = typename LanesOf<L>::type;
  // Through the type itself: a template argument would lose its alignment.
  using Any = typename LanesOf<L>::any;
#pragma GCC unroll 4
  for (int c0 = 0; c0 < count; c0 += chunk) {
    Lanes s[chunk];
#pragma GCC unroll 27
    for (int c = 0; c < chunk; c++)
      s[c] = acc[index[c0 + c] * groups + h];
    for (int p = 0; p < m; p++) {
      const Lanes a = *reinterpret_cast<const Any *>(w + p * CE_MAX_NODES);
#pragma GCC unroll 27
      for (int c = 0; c < chunk; c++)
        s[c] += a * kb[index[c0 + c] * BLOCK_POINTS + p];
    }
#pragma GCC unroll 27
    for (int c = 0; c < chunk; c++)
      acc[index[c0 + c] * groups + h] = s[c];
  }
}

template <int V, bool Symmetric>
constexpr Components components_of = summed_components<V, Symmetric>();

constexpr int
chunk_of(int count)
{
  return count % 9 == 0 ? 9 : count % 6 == 0 ? 6 : count % 3 == 0 ? 3 : 1;
}

// The sums of one call, L nodes at a time: the sums of a (component, node group) take their
// products in point order, each lane as a single sum would, so that the results do not depend
// on how the points are split over calls or threads.
template <typename Eval, int L>
[[gnu::always_inline]] inline void
accumulate_lanes(const Eval &eval, const Constants &c, const Call &call)
{
  constexpr int v1 = Eval::v1, v2 = Eval::v2;
  using Lanes = typename LanesOf<L>::type;
  constexpr int groups = CE_MAX_NODES / L;
  const double *x = call.x, *xyz = call.xyz, *normals = call.normals;
  const int count = call.count, nodes = call.nodes, ld = call.ld;
  // Node groups in use; the one group of a wide register needs no count.
  const int used = groups == 1 ? 1 : (nodes + L - 1) / L;
  double *wf = kern().weighted_first, *ws = kern().weighted_second;
  // With a register of all the node slots of a point, the weighted shape values are formed in
  // the register as the point's products are added; otherwise they are laid out beforehand,
  // once where both kernels take the same shapes (the far set off a crack front).
  const bool in_register = groups == 1 && ld == CE_MAX_NODES;
  const bool one_weighted =
      !in_register && ld == CE_MAX_NODES && v1 > 0 && v2 > 0 && call.first == call.second;
  kern().one_weighted = one_weighted;
  if (one_weighted)
    ws = wf;
  Lanes in_use = {};
  for (int l = 0; l < L; l++)
    in_use[l] = l < nodes ? 1.0 : 0.0;
  if (!in_register && ld == CE_MAX_NODES) {
    // A point's node slots a register or two at a time, the slots past the nodes cleared.
    using Any = typename LanesOf<L>::any;
    using Mask = decltype(in_use < in_use);
    Mask live[groups];
    for (int h = 0; h < groups; h++) {
      Lanes at = {};
      for (int l = 0; l < L; l++)
        at[l] = double(h * L + l);
      live[h] = at < double(nodes);
    }
    const Lanes zero = {};
    for (int p = 0; p < count; p++) {
      const double w = call.weights[p];
#pragma GCC unroll 4
      for (int h = 0; h < groups; h++) {
        const int at = p * CE_MAX_NODES + h * L;
        if constexpr (v1 > 0)
          *reinterpret_cast<Any *>(wf + at) =
              live[h] ? w * *reinterpret_cast<const Any *>(call.first + at) : zero;
        else
          *reinterpret_cast<Any *>(wf + at) = zero;
        if (one_weighted)
          continue;
        if constexpr (v2 > 0)
          *reinterpret_cast<Any *>(ws + at) =
              live[h] ? w * *reinterpret_cast<const Any *>(call.second + at) : zero;
        else
          *reinterpret_cast<Any *>(ws + at) = zero;
      }
    }
  } else if (!in_register) {
    for (int p = 0; p < count; p++)
      for (int k = 0; k < CE_MAX_NODES; k++) {
        const bool node = k < nodes;
        wf[k + p * CE_MAX_NODES] = v1 && node ? call.weights[p] * call.first[k + p * ld] : 0.0;
        ws[k + p * CE_MAX_NODES] = v2 && node ? call.weights[p] * call.second[k + p * ld] : 0.0;
      }
  }
  // Cleared a register at a time (a block clear costs more than these few stores).
  Lanes acc1[(v1 ? v1 : 1) * groups], acc2[(v2 ? v2 : 1) * groups];
#pragma GCC unroll 32
  for (Lanes &a : acc1)
    a = Lanes{};
#pragma GCC unroll 32
  for (Lanes &a : acc2)
    a = Lanes{};
  // Adds point p's products with its kernel values k1, k2.
  auto add = [&](int p, auto k1, auto k2) {
    Lanes a[groups], b[groups];
    using Any = typename LanesOf<L>::any;
    if (in_register) {
      const Lanes w = in_use * call.weights[p];
      if constexpr (v1 > 0)
        a[0] = w * *reinterpret_cast<const Any *>(call.first + p * CE_MAX_NODES);
      if constexpr (v2 > 0)
        b[0] = w * *reinterpret_cast<const Any *>(call.second + p * CE_MAX_NODES);
    } else {
      for (int h = 0; h < used; h++) {
        a[h] = *reinterpret_cast<const Any *>(wf + p * CE_MAX_NODES + h * L);
        b[h] = *reinterpret_cast<const Any *>(ws + p * CE_MAX_NODES + h * L);
      }
    }
    // Unrolled, the components' sums stay in registers.
#pragma GCC unroll 32
    for (int i = 0; i < v1; i++) {
      if constexpr (first_symmetric<Eval>)
        if (lower_triangle(i) != i)
          continue;
      const double ki = k1(i);
      for (int h = 0; h < used; h++)
        acc1[i * groups + h] += a[h] * ki;
    }
#pragma GCC unroll 32
    for (int i = 0; i < v2; i++) {
      const double ki = k2(i);
      for (int h = 0; h < used; h++)
        acc2[i * groups + h] += b[h] * ki;
    }
  };
  if constexpr (by_points<Eval> && groups > 1) {
    // The kernels of L points at a time, one a lane, for a block of points; then the sums of
    // the block a node group and a few components at a time, each still point after point,
    // so that the sums stay in registers.
    constexpr int n1 = v1 ? v1 : 1, n2 = v2 ? v2 : 1;
    using Any = typename LanesOf<L>::any;
    alignas(64) double kb1[n1 * BLOCK_POINTS], kb2[n2 * BLOCK_POINTS];
    for (int first = 0; first < count; first += BLOCK_POINTS) {
      const int m = count - first < BLOCK_POINTS ? count - first : BLOCK_POINTS;
      for (int f = 0; f < m; f += L) {
        Lanes y[3], n[3];
        gather_lanes<L>(xyz, first + f, count, y);
        gather_lanes<L>(normals, first + f, count, n);
        PtOf<Lanes> g;
        Lanes k1[n1], k2[n2];
        point_geometry(x, y, n, g);
        eval(g, c, k1, k2);
        for (int i = 0; i < v1; i++)
          *reinterpret_cast<Any *>(kb1 + i * BLOCK_POINTS + f) = k1[i];
        for (int i = 0; i < v2; i++)
          *reinterpret_cast<Any *>(kb2 + i * BLOCK_POINTS + f) = k2[i];
      }
      for (int h = 0; h < used; h++) {
        if constexpr (v1 > 0) {
          constexpr const Components &k = components_of<v1, first_symmetric<Eval>>;
          add_block_sums<L, chunk_of(k.count), groups, components_of<v1, first_symmetric<Eval>>>(
              acc1, h, kb1, wf + first * CE_MAX_NODES + h * L, m);
        }
        if constexpr (v2 > 0) {
          constexpr const Components &k = components_of<v2, false>;
          add_block_sums<L, chunk_of(k.count), groups, components_of<v2, false>>(
              acc2, h, kb2, ws + first * CE_MAX_NODES + h * L, m);
        }
      }
    }
  } else if constexpr (by_points<Eval>) {
    // The kernels of L points at a time, one a lane; their sums still point after point.
    for (int first = 0; first < count; first += L) {
      Lanes y[3], n[3];
      gather_lanes<L>(xyz, first, count, y);
      gather_lanes<L>(normals, first, count, n);
      PtOf<Lanes> g;
      Lanes k1[v1 ? v1 : 1], k2[v2 ? v2 : 1];
      point_geometry(x, y, n, g);
      eval(g, c, k1, k2);
      const int last = first + L < count ? first + L : count;
      for (int p = first; p < last; p++) {
        const int l = p - first;
        add(
            p, [&](int i) { return k1[i][l]; }, [&](int i) { return k2[i][l]; });
      }
    }
  } else {
    for (int p = 0; p < count; p++) {
      Pt g;
      double k1[v1 ? v1 : 1], k2[v2 ? v2 : 1];
      point_geometry(x, xyz + 3 * p, normals + 3 * p, g);
      eval(g, c, k1, k2);
      add(
          p, [&](int i) { return k1[i]; }, [&](int i) { return k2[i]; });
    }
  }
  for (int k = 0; k < nodes; k++) {
    for (int i = 0; i < v1; i++) {
      const int from = first_symmetric<Eval> ? lower_triangle(i) : i;
      call.out1[k * v1 + i] += acc1[from * groups + k / L][k % L];
    }
    for (int i = 0; i < v2; i++)
      call.out2[k * v2 + i] += acc2[i * groups + k / L][k % L];
  }
}

// The same sums eight nodes to a register where the processor has the wide registers, with
// products and sums fused; both forms agree to rounding.
template <typename Eval>
__attribute__((target("avx512f,fma"))) void
accumulate_wide(const Eval &eval, const Constants &c, const Call &call)
{
  accumulate_lanes<Eval, 8>(eval, c, call);
}

// Four nodes to a register where the processor has registers of four doubles and fused
// products and sums but not the wide ones; these agree with the others to rounding.
template <typename Eval>
__attribute__((target("avx2,fma"))) void
accumulate_mid(const Eval &eval, const Constants &c, const Call &call)
{
  accumulate_lanes<Eval, 4>(eval, c, call);
}

template <typename Eval>
void
accumulate_narrow(const Eval &eval, const Constants &c, const Call &call)
{
  accumulate_lanes<Eval, 2>(eval, c, call);
}

template <typename Eval>
void
accumulate(const Eval &eval,
           const char *l1,
           const char *l2,
           bool diagnosed,
           const double *x,
           int count,
           int nodes,
           int ld,
           const double *xyz,
           const double *normals,
           const double *weights,
           const double *second,
           const double *first,
           double *out1,
           double *out2)
{
  if (count > CE_KERNEL_MAX_POINTS) {
    fprintf(tul_output(), " Too many integration points in one kernel call: %d (at most %d)\n",
            count, CE_KERNEL_MAX_POINTS);
    fflush(tul_output());
    std::exit(100);
  }
  if (count <= 0 || nodes <= 0)
    return;
  const Constants c = domain_constants();
  const Call call = {x, count, nodes, ld, xyz, normals, weights, second, first, out1, out2};
  const unsigned long long start = ce_phase_clock();
  const int width = ce_register_width();
  if (width == 8)
    accumulate_wide(eval, c, call);
  else if (width == 4)
    accumulate_mid(eval, c, call);
  else
    accumulate_narrow(eval, c, call);
  ce_phase_add(CE_PHASE_KERNEL_SUMS, ce_phase_clock() - start);
  if (diagnosed && count <= 10)
    diagnose(l1, l2, eval, c, x, count, nodes, xyz, normals, weights);
}

// The far-field set, in chunks that the accumulation routines accept.
void
far_integral(CeAccumulate integrand,
             int v1,
             int v2,
             const char *l1,
             const char *l2,
             const double x[3],
             double *out1,
             double *out2)
{
  const CeCurrent &ce = *ce_current();
  const CeFarSet &f = ce_geometry()->far;
  for (int i = 0; out1 && i < ce.nodes * v1; i++)
    out1[i] = 0.0;
  for (int i = 0; out2 && i < ce.nodes * v2; i++)
    out2[i] = 0.0;
  const int ld = CE_MAX_NODES;
  static_assert(FAR_CHUNK * CE_MAX_NODES <= sizeof(kern().traction_first) / sizeof(double));
  const CeTractionShapes &traction = ce_geometry()->traction;
  const bool singular = traction.active && ce_traction_kernels(integrand);
  for (int first = 0; first < f.count; first += FAR_CHUNK) {
    const int m = f.count - first < FAR_CHUNK ? f.count - first : FAR_CHUNK;
    const double *shapes = f.n[first];
    if (singular) {
      ce_traction_shapes(traction, ce.nodes, m, ld, f.n[first], kern().traction_first);
      shapes = kern().traction_first;
    }
    integrand(x, &m, &ce.nodes, &ld, f.xyz[first], f.normal[first], f.wj + first, f.n[first],
              shapes, out1, out2);
  }
  if (debug_switch(CE_DEBUG_KERNELS)) {
    FILE *out = tul_output();
    fprintf(out, "  ************ FAR ***********  \n");
    fprintf(out, "pts %d\n", f.count);
    echo_v3_array("xyz ", x, 1);
    for (int k = 0; out1 && l1[0] && k < ce.nodes; k++)
      print_kernel(l1, out1 + k * v1, v1);
    for (int k = 0; out2 && l2[0] && k < ce.nodes; k++)
      print_kernel(l2, out2 + k * v2, v2);
  }
}

} // namespace

void
ce_phase_add(int phase, unsigned long long ticks)
{
  g_phase_ticks.ticks[phase] += ticks;
}

void
ce_phase_times(CePhaseTimes *times)
{
  const unsigned long long now = __rdtsc();
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                             g_phase_origin.time)
                        .count();
  const double seconds_per_tick =
      now > g_phase_origin.ticks ? 1e-9 * ns / double(now - g_phase_origin.ticks) : 0.0;
  double s[2];
  for (int i = 0; i < 2; i++)
    s[i] = seconds_per_tick *
           double(g_phase_ended[i].load(std::memory_order_relaxed) + g_phase_ticks.ticks[i]);
  times->kernel_sums = s[CE_PHASE_KERNEL_SUMS];
  times->traction_conversion = s[CE_PHASE_TRACTION_CONVERSION];
}

void
ce_reset_phase_times(void)
{
  for (int i = 0; i < 2; i++) {
    g_phase_ended[i].store(0, std::memory_order_relaxed);
    g_phase_ticks.ticks[i] = 0;
  }
}

void
accumulate_uik_and_pik(const double x[3],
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
  accumulate(EvalUP{}, "U ", "P ", true, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_dijk_and_sijk(const double x[3],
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
  accumulate(EvalDS{}, "D ", "S ", true, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_g_and_h(const double x[3],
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
  accumulate(EvalGH{}, "G ", "H ", true, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_del_g_and_h(const double x[3],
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
  accumulate(EvalDelGH{}, "DG ", "DH ", true, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_els_and_fls(const double x[3],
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
  accumulate(EvalEF{}, "E ", "F ", false, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_mik_and_vik(const double x[3],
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
  accumulate(EvalMV{}, "M ", "V ", true, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_vik_and_dijk(const double x[3],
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
  accumulate(EvalVD{}, "", "VD ", false, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_gls(const double x[3],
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
  accumulate(EvalGl{}, "GL ", "", false, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
accumulate_hls(const double x[3],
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
  accumulate(EvalHl{}, "HL ", "", false, x, *count, *nodes, *ld, xyz, normals, weights, second,
             first, out1, out2);
}

void
ce_set_register_width(int doubles)
{
  g_lanes.narrow = doubles == 2 ? 1 : 0;
}

int
ce_register_width(void)
{
  if (g_lanes.narrow)
    return 2;
  // The processor's answers do not change while the program runs: asked once.
  static const int widest = __builtin_cpu_supports("avx512f")                                 ? 8
                            : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? 4
                                                                                              : 2;
  return widest;
}

void
ce_far_pik(const double x[3], double *u, double *p)
{
  far_integral(accumulate_uik_and_pik, 9, 9, "U ", "P ", x, u, p);
}

void
ce_dijk_sijk_point(const double x[3], const double y[3], const double n[3], double *d, double *s)
{
  Pt g;
  point_geometry(x, y, n, g);
  EvalDS{}(g, domain_constants(), d, s);
}

namespace {

// D and S of count points, L at a time, one a lane.
template <typename Lanes, int L>
[[gnu::always_inline]] inline void
dijk_sijk_lanes(const double x[3],
                int count,
                const double *y,
                const double *n,
                int ld,
                double *d,
                double *s,
                const Constants &c)
{
  for (int first = 0; first < count; first += L) {
    Lanes yl[3], nl[3];
    gather_lanes<L>(y, first, count, yl);
    gather_lanes<L>(n, first, count, nl);
    PtOf<Lanes> g;
    point_geometry(x, yl, nl, g);
    Lanes kd[27], ks[27];
    EvalDS{}(g, c, kd, ks);
    const int last = first + L < count ? L : count - first;
    for (int i = 0; i < 27; i++)
      for (int l = 0; l < last; l++) {
        d[size_t(i) * size_t(ld) + size_t(first + l)] = kd[i][l];
        s[size_t(i) * size_t(ld) + size_t(first + l)] = ks[i][l];
      }
  }
}

__attribute__((target("avx2,fma"))) void
dijk_sijk_mid(const double x[3],
              int count,
              const double *y,
              const double *n,
              int ld,
              double *d,
              double *s,
              const Constants &c)
{
  dijk_sijk_lanes<Lanes4, 4>(x, count, y, n, ld, d, s, c);
}

void
dijk_sijk_narrow(const double x[3],
                 int count,
                 const double *y,
                 const double *n,
                 int ld,
                 double *d,
                 double *s,
                 const Constants &c)
{
  dijk_sijk_lanes<Lanes2, 2>(x, count, y, n, ld, d, s, c);
}

} // namespace

void
ce_dijk_sijk_points(
    const double x[3], int count, const double *y, const double *n, int ld, double *d, double *s)
{
  if (count <= 0)
    return;
  const Constants c = domain_constants();
  // Registers of eight take the loops of four as well.
  if (ce_register_width() >= 4)
    dijk_sijk_mid(x, count, y, n, ld, d, s, c);
  else
    dijk_sijk_narrow(x, count, y, n, ld, d, s, c);
}

void
ce_far_sijk(const double x[3], double *d, double *s)
{
  far_integral(accumulate_dijk_and_sijk, 27, 27, "D ", "S ", x, d, s);
}

void
ce_far_g_h(const double x[3], double *g, double *h)
{
  far_integral(accumulate_g_and_h, 1, 1, "G ", "H ", x, g, h);
}

void
ce_far_del_g_h(const double x[3], double *grad_g, double *grad_h)
{
  far_integral(accumulate_del_g_and_h, 3, 3, "DG ", "DH ", x, grad_g, grad_h);
}

void
ce_far_els_fls(const double x[3], double *e, double *f)
{
  far_integral(accumulate_els_and_fls, 3, 3, "E ", "F ", x, e, f);
}

void
ce_far_vik(const double x[3], double *m, double *v)
{
  far_integral(accumulate_mik_and_vik, 9, 9, "M ", "V ", x, m, v);
}

void
ce_far_vik_dijk(const double x[3], double *unused, double *vd)
{
  far_integral(accumulate_vik_and_dijk, 9, 9, "", "VD ", x, unused, vd);
}

void
ce_far_gls(const double x[3], double *gl, double *unused)
{
  far_integral(accumulate_gls, 3, 3, "GL ", "", x, gl, unused);
}

void
ce_far_hls(const double x[3], double *hl, double *unused)
{
  far_integral(accumulate_hls, 9, 9, "HL ", "", x, hl, unused);
}

bool
ce_traction_kernels(CeAccumulate integrand)
{
  return integrand == accumulate_uik_and_pik || integrand == accumulate_dijk_and_sijk;
}
