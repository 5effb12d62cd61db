// Shape functions of the element types and of the collapsed triangles, with their first and
// second derivatives, at one point and over many points.
#include "element/ce_shape.h"

#include "base/tul_error.h"

namespace {

// Parametric corner positions of the quadrilaterals (also the signs in their functions).
constexpr double quad_u[4] = {-1, 1, 1, -1};
// Read with quad_u this gives the corners (-1,-1), (1,-1), (1,1), (-1,1), counterclockwise from
// the lower left. The Q4 and Q8 kernels and both collapse functions rely on this order.
constexpr double quad_v[4] = {-1, -1, 1, 1};

// Per-point kernels; each writes the node values at consecutive addresses.

inline void
t3_values(double u, double v, double *n)
{
  // The three values are the area coordinates, so node 1 lies at (1,0), node 2 at (0,1) and node 3
  // at the origin.
  n[0] = u;
  n[1] = v;
  n[2] = 1.0 - u - v;
}

// The functions are linear, so no point is needed. Each set sums to zero because the values sum to
// 1 everywhere.
inline void
t3_derivatives(double *nu, double *nv)
{
  nu[0] = 1.0;
  nu[1] = 0.0;
  nu[2] = -1.0;
  nv[0] = 0.0;
  nv[1] = 1.0;
  nv[2] = -1.0;
}

inline void
q4_values(double u, double v, double *n)
{
  // Each factor is 2 at the node's own corner and 0 on the side opposite, so the product is 0.25 *
  // 2 * 2 = 1 at its own node and 0 at the other three.
  for (int i = 0; i < 4; i++)
    n[i] = 0.25 * (1.0 + u * quad_u[i]) * (1.0 + v * quad_v[i]);
}

inline void
q4_derivatives(double u, double v, double *nu, double *nv)
{
  for (int i = 0; i < 4; i++) {
    nu[i] = 0.25 * quad_u[i] * (1.0 + v * quad_v[i]);
    nv[i] = 0.25 * quad_v[i] * (1.0 + u * quad_u[i]);
  }
}

inline void
q4_second(double *nuu, double *nvv, double *nuv)
{
  for (int i = 0; i < 4; i++) {
    nuu[i] = 0.0;
    nvv[i] = 0.0;
    // The only second derivative left in a bilinear function is the mixed one: 0.25, -0.25, 0.25,
    // -0.25 for the four corners at any point.
    nuv[i] = 0.25 * quad_u[i] * quad_v[i];
  }
}

inline void
t6_values(double u, double v, double *n)
{
  // Third area coordinate. It falls by 1 for a unit step in u or in v, which is where the minus
  // signs in t6_derivatives come from.
  const double w = 1.0 - u - v;
  n[0] = u * (2.0 * u - 1.0);
  n[1] = v * (2.0 * v - 1.0);
  n[2] = w * (2.0 * w - 1.0);
  // Mid-side nodes follow the sides 1-2, 2-3, 3-1. Node 4 at u = v = 0.5 gives 4 * 0.25 = 1, while
  // the corner functions vanish there.
  n[3] = 4.0 * u * v;
  n[4] = 4.0 * v * w;
  n[5] = 4.0 * w * u;
}

inline void
t6_derivatives(double u, double v, double *nu, double *nv)
{
  const double w = 1.0 - u - v;
  nu[0] = 4.0 * u - 1.0;
  nu[1] = 0.0;
  // Chain rule through w: the derivative of w (2w - 1) is 4w - 1, times dw/du = -1. The v
  // derivative is the same because w treats u and v alike.
  nu[2] = 1.0 - 4.0 * w;
  nu[3] = 4.0 * v;
  nu[4] = -4.0 * v;
  nu[5] = 4.0 * w - 4.0 * u;
  nv[0] = 0.0;
  nv[1] = 4.0 * v - 1.0;
  nv[2] = 1.0 - 4.0 * w;
  nv[3] = 4.0 * u;
  nv[4] = 4.0 * w - 4.0 * v;
  nv[5] = -4.0 * u;
}

inline void
t6_second(double *nuu, double *nvv, double *nuv)
{
  // Constants obtained by differentiating t6_derivatives once more, in node order. Each table sums
  // to zero, a quick check after any change.
  constexpr double uu[6] = {4, 0, 4, 0, 0, -8};
  constexpr double vv[6] = {0, 4, 4, 0, -8, 0};
  constexpr double uv[6] = {0, 0, 4, 4, -4, -4};
  for (int i = 0; i < 6; i++) {
    nuu[i] = uu[i];
    nvv[i] = vv[i];
    nuv[i] = uv[i];
  }
}

inline void
q8_values(double u, double v, double *n)
{
  for (int i = 0; i < 4; i++) {
    // Coordinates turned so that the node's own corner is at a = b = 1. The factor a + b - 1 is
    // zero on the line through the two neighbouring mid-side nodes, where the bilinear part alone
    // would not vanish. At the centre each corner gives -0.25 and each mid-side node 0.5, which
    // sums to 1.
    const double a = u * quad_u[i], b = v * quad_v[i];
    n[i] = 0.25 * (1.0 + a) * (1.0 + b) * (a + b - 1.0);
  }
  // Mid-side nodes 5 to 8 lie on v = -1, u = 1, v = 1 and u = -1, in that order.
  n[4] = 0.5 * (1.0 - u * u) * (1.0 - v);
  n[5] = 0.5 * (1.0 + u) * (1.0 - v * v);
  n[6] = 0.5 * (1.0 - u * u) * (1.0 + v);
  n[7] = 0.5 * (1.0 - u) * (1.0 - v * v);
}

inline void
q8_derivatives(double u, double v, double *nu, double *nv)
{
  for (int i = 0; i < 4; i++) {
    const double ui = quad_u[i], vi = quad_v[i];
    // With a = u ui and b = v vi, differentiating (1 + a)(a + b - 1) by a gives 2a + b; the
    // leading ui is the chain-rule factor.
    nu[i] = 0.25 * ui * (1.0 + v * vi) * (2.0 * u * ui + v * vi);
    nv[i] = 0.25 * vi * (1.0 + u * ui) * (u * ui + 2.0 * v * vi);
  }
  nu[4] = -u * (1.0 - v);
  nv[4] = -0.5 * (1.0 - u * u);
  nu[5] = 0.5 * (1.0 - v * v);
  nv[5] = -(1.0 + u) * v;
  nu[6] = -u * (1.0 + v);
  nv[6] = 0.5 * (1.0 - u * u);
  nu[7] = -0.5 * (1.0 - v * v);
  nv[7] = -(1.0 - u) * v;
}

inline void
q8_second(double u, double v, double *nuu, double *nvv, double *nuv)
{
  for (int i = 0; i < 4; i++) {
    const double ui = quad_u[i], vi = quad_v[i];
    // The sign ui enters twice and ui * ui = 1, so it drops out here, whereas the mixed derivative
    // keeps ui * vi.
    nuu[i] = 0.5 * (1.0 + v * vi);
    nvv[i] = 0.5 * (1.0 + u * ui);
    nuv[i] = 0.25 * ui * vi * (2.0 * u * ui + 2.0 * v * vi + 1.0);
  }
  nuu[4] = -(1.0 - v);
  nvv[4] = 0.0;
  nuv[4] = u;
  nuu[5] = 0.0;
  nvv[5] = -(1.0 + u);
  nuv[5] = -v;
  nuu[6] = -(1.0 + v);
  nvv[6] = 0.0;
  nuv[6] = -u;
  nuu[7] = 0.0;
  nvv[7] = -(1.0 - u);
  nuv[7] = v;
}

// Collapsed triangles: the quadrilateral's nodes on the side s = -1 (corners 1 and 4, and for
// the 8-node form the mid-side node 8) all become triangle node 1.
inline void
collapse_t3(const double *q, double *n)
{
  // Nodes that coincide share one nodal value, so their functions add. On s = -1 the sum is 1 for
  // every t and the other two functions are 0.
  n[0] = q[0] + q[3];
  n[1] = q[1];
  n[2] = q[2];
}

inline void
collapse_t6(const double *q, double *n)
{
  // The sum is linear with constant coefficients, so the same function serves values and
  // derivatives. At s = t = 0 it gives -0.25 - 0.25 + 0.5 = 0 for node 1, -0.25 for nodes 2 and 3
  // and 0.5 for the mid-side nodes, total 1.
  n[0] = q[0] + q[3] + q[7];
  n[1] = q[1];
  n[2] = q[2];
  // Quadrilateral nodes 5, 6, 7 sit on sides 1-2, 2-3 and 3-4; with corner 4 merged into node 1
  // they become the triangle's nodes 4, 5, 6 on sides 1-2, 2-3 and 3-1.
  n[3] = q[4];
  n[4] = q[5];
  n[5] = q[6];
}

inline long
at(int p, const int *stride)
{
  // The cast comes before the product, so the multiplication is done in long rather than int. With
  // stride 3, point 2 starts at index 6.
  return static_cast<long>(p) * *stride;
}

// Start of point p's column of nodal values. ld must be at least the node count or columns
// overlap; with a larger ld the entries past the last node are left untouched.
inline long
col(int p, const int *ld)
{
  return static_cast<long>(p) * *ld;
}

} // namespace

void
shape_3_lin(const double uv[2], double n[3], double nu[3], double nv[3])
{
  t3_values(uv[0], uv[1], n);
  t3_derivatives(nu, nv);
}

void
shape_4_lin(const double uv[2], double n[4], double nu[4], double nv[4])
{
  q4_values(uv[0], uv[1], n);
  q4_derivatives(uv[0], uv[1], nu, nv);
}

void
shape_6_qua(const double uv[2], double n[6], double nu[6], double nv[6])
{
  t6_values(uv[0], uv[1], n);
  t6_derivatives(uv[0], uv[1], nu, nv);
}

void
shape_8_qua(const double uv[2], double n[8], double nu[8], double nv[8])
{
  q8_values(uv[0], uv[1], n);
  q8_derivatives(uv[0], uv[1], nu, nv);
}

void
shape_6_qua_coll(const double st[2], double n[6], double ns[6], double nt[6])
{
  // Eight-node scratch arrays: the Q8 kernels write 8 entries, while the caller's arrays hold 6.
  double q[8], qs[8], qt[8];
  q8_values(st[0], st[1], q);
  q8_derivatives(st[0], st[1], qs, qt);
  collapse_t6(q, n);
  collapse_t6(qs, ns);
  collapse_t6(qt, nt);
}

void
eval_t3(const int *count, const double *uv, const int *stride, const int *ld, double *n)
{
  // A count of zero or less writes nothing, here and in the other many-point loops.
  for (int p = 0; p < *count; p++)
    t3_values(uv[at(p, stride)], uv[at(p, stride) + 1], n + col(p, ld));
}

void
eval_q4(const int *count, const double *uv, const int *stride, const int *ld, double *n)
{
  for (int p = 0; p < *count; p++)
    q4_values(uv[at(p, stride)], uv[at(p, stride) + 1], n + col(p, ld));
}

void
eval_t6(const int *count, const double *uv, const int *stride, const int *ld, double *n)
{
  for (int p = 0; p < *count; p++)
    t6_values(uv[at(p, stride)], uv[at(p, stride) + 1], n + col(p, ld));
}

void
eval_q8(const int *count, const double *uv, const int *stride, const int *ld, double *n)
{
  for (int p = 0; p < *count; p++)
    q8_values(uv[at(p, stride)], uv[at(p, stride) + 1], n + col(p, ld));
}

void
eval_t3c(const int *count, const double *st, const int *stride, const int *ld, double *n)
{
  double q[4];
  for (int p = 0; p < *count; p++) {
    q4_values(st[at(p, stride)], st[at(p, stride) + 1], q);
    collapse_t3(q, n + col(p, ld));
  }
}

void
eval_t6c(const int *count, const double *st, const int *stride, const int *ld, double *n)
{
  // Evaluating straight into the output would write 8 values into a column that may be only 6
  // long.
  double q[8];
  for (int p = 0; p < *count; p++) {
    q8_values(st[at(p, stride)], st[at(p, stride) + 1], q);
    collapse_t6(q, n + col(p, ld));
  }
}

// The points and stride are not read; they are accepted so that the call has the same form as for
// the other types. The constant derivatives are still repeated in every column.
void
deval_t3(const int *count, const double *, const int *, const int *ld, double *nu, double *nv)
{
  for (int p = 0; p < *count; p++)
    t3_derivatives(nu + col(p, ld), nv + col(p, ld));
}

void
deval_q4(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv)
{
  for (int p = 0; p < *count; p++)
    q4_derivatives(uv[at(p, stride)], uv[at(p, stride) + 1], nu + col(p, ld), nv + col(p, ld));
}

void
deval_t6(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv)
{
  for (int p = 0; p < *count; p++)
    t6_derivatives(uv[at(p, stride)], uv[at(p, stride) + 1], nu + col(p, ld), nv + col(p, ld));
}

void
deval_q8(
    const int *count, const double *uv, const int *stride, const int *ld, double *nu, double *nv)
{
  for (int p = 0; p < *count; p++)
    q8_derivatives(uv[at(p, stride)], uv[at(p, stride) + 1], nu + col(p, ld), nv + col(p, ld));
}

void
deval_t3c(
    const int *count, const double *st, const int *stride, const int *ld, double *ns, double *nt)
{
  double qs[4], qt[4];
  for (int p = 0; p < *count; p++) {
    q4_derivatives(st[at(p, stride)], st[at(p, stride) + 1], qs, qt);
    collapse_t3(qs, ns + col(p, ld));
    collapse_t3(qt, nt + col(p, ld));
  }
}

// On s = -1 all t derivatives are zero, since that whole side maps to node 1. A surface Jacobian
// built from these two tangents therefore vanishes there.
void
deval_t6c(
    const int *count, const double *st, const int *stride, const int *ld, double *ns, double *nt)
{
  double qs[8], qt[8];
  for (int p = 0; p < *count; p++) {
    q8_derivatives(st[at(p, stride)], st[at(p, stride) + 1], qs, qt);
    collapse_t6(qs, ns + col(p, ld));
    collapse_t6(qt, nt + col(p, ld));
  }
}

void
ddeval_t3(const int *count,
          const double *,
          const int *,
          const int *ld,
          double *nuu,
          double *nvv,
          double *nuv)
{
  for (int p = 0; p < *count; p++)
    for (int i = 0; i < 3; i++) {
      // Zeros are written explicitly, so the caller need not clear the arrays first.
      nuu[col(p, ld) + i] = 0.0;
      nvv[col(p, ld) + i] = 0.0;
      nuv[col(p, ld) + i] = 0.0;
    }
}

void
ddeval_q4(const int *count,
          const double *,
          const int *,
          const int *ld,
          double *nuu,
          double *nvv,
          double *nuv)
{
  for (int p = 0; p < *count; p++)
    q4_second(nuu + col(p, ld), nvv + col(p, ld), nuv + col(p, ld));
}

void
ddeval_t6(const int *count,
          const double *,
          const int *,
          const int *ld,
          double *nuu,
          double *nvv,
          double *nuv)
{
  for (int p = 0; p < *count; p++)
    t6_second(nuu + col(p, ld), nvv + col(p, ld), nuv + col(p, ld));
}

// Of the four types this is the one whose second derivatives vary with the point, so uv and stride
// are read here.
void
ddeval_q8(const int *count,
          const double *uv,
          const int *stride,
          const int *ld,
          double *nuu,
          double *nvv,
          double *nuv)
{
  for (int p = 0; p < *count; p++)
    q8_second(uv[at(p, stride)], uv[at(p, stride) + 1], nuu + col(p, ld), nvv + col(p, ld),
              nuv + col(p, ld));
}

int
vec_eval_element(const int *type,
                 const int *count,
                 const double *uv,
                 const int *stride,
                 const int *ld,
                 double *n)
{
  // The collapsed forms have no type number and must be called directly, as they take (s, t) and
  // not (u, v).
  switch (*type) {
  case 1:
    eval_t3(count, uv, stride, ld, n);
    return 1;
  case 2:
    eval_q4(count, uv, stride, ld, n);
    return 1;
  case 3:
    eval_t6(count, uv, stride, ld, n);
    return 1;
  case 4:
    eval_q8(count, uv, stride, ld, n);
    return 1;
  default:
    // The result of the check is not used: this branch is reached only for a type outside 1..4,
    // and the caller learns of it from the 0 returned.
    int_range_ok(*type, 1, 4, "element type", "vec_eval_element");
    return 0;
  }
}

int
vec_eval_element_tangents(const int *type,
                          const int *count,
                          const double *uv,
                          const int *stride,
                          const int *ld,
                          double *nu,
                          double *nv)
{
  switch (*type) {
  case 1:
    deval_t3(count, uv, stride, ld, nu, nv);
    return 1;
  case 2:
    deval_q4(count, uv, stride, ld, nu, nv);
    return 1;
  case 3:
    deval_t6(count, uv, stride, ld, nu, nv);
    return 1;
  case 4:
    deval_q8(count, uv, stride, ld, nu, nv);
    return 1;
  default:
    int_range_ok(*type, 1, 4, "element type", "vec_eval_element_tangents");
    return 0;
  }
}

int
vec_eval_element_second(const int *type,
                        const int *count,
                        const double *uv,
                        const int *stride,
                        const int *ld,
                        double *nuu,
                        double *nvv,
                        double *nuv)
{
  // The outputs are ordered uu, vv, uv throughout; swapping two of these pointers would still
  // compile.
  switch (*type) {
  case 1:
    ddeval_t3(count, uv, stride, ld, nuu, nvv, nuv);
    return 1;
  case 2:
    ddeval_q4(count, uv, stride, ld, nuu, nvv, nuv);
    return 1;
  case 3:
    ddeval_t6(count, uv, stride, ld, nuu, nvv, nuv);
    return 1;
  case 4:
    ddeval_q8(count, uv, stride, ld, nuu, nvv, nuv);
    return 1;
  default:
    int_range_ok(*type, 1, 4, "element type", "vec_eval_element_second");
    return 0;
  }
}
