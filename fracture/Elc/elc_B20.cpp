// The 20-node brick (B20): shape functions and their derivatives, integration points, natural
// coordinates, and its own Jacobian, strain and stress evaluations.
#include "Elc/elc_B20.h"

#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"
#include "Err/err_pckg.h"

#include <cstdio>

// 20-node serendipity brick on the cube -1 <= r, s, t <= 1: around the face r = +1 corner and
// mid-side nodes alternately (0 to 7), the mid-edges of the r-direction edges (8 to 11), then
// the face r = -1 like the first (12 to 19).

namespace {

// The order is shared with the face, corner and mid-edge tables below, and evaluate() picks its
// formula by the zeros here. Reordering one table means reordering them all.
constexpr elc::NodePos kNodes[20] = {
    {1, -1, -1}, {1, 0, -1},  {1, 1, -1}, {1, 1, 0},  {1, 1, 1},   {1, 0, 1},    {1, -1, 1},
    {1, -1, 0},  {0, -1, -1}, {0, 1, -1}, {0, 1, 1},  {0, -1, 1},  {-1, -1, -1}, {-1, 0, -1},
    {-1, 1, -1}, {-1, 1, 0},  {-1, 1, 1}, {-1, 0, 1}, {-1, -1, 1}, {-1, -1, 0},
};
// Each face lists its four corner nodes, counterclockwise seen from outside the cube in natural
// coordinates. Nodes 18, 12, 0 and 6 of the first all have s = -1.
constexpr ElcFaceDesc kFaces[6] = {
    {4, {18, 12, 0, 6}}, {4, {12, 14, 2, 0}}, {4, {4, 2, 14, 16}},
    {4, {6, 4, 16, 18}}, {4, {6, 0, 2, 4}},   {4, {16, 14, 12, 18}},
};

// Value, gradient and Hessian (rr, ss, tt, rs, rt, st) of one serendipity function.
struct Eval {
  double n;
  double d[3];
  double h[6];
};

// Hessian slot of the mixed pair (p, q), p < q.
constexpr int
mixed_slot(int p, int q)
{
  // Gives (0,1) slot 3, (0,2) slot 4 and (1,2) slot 5. A swapped pair such as (1,0) would wrongly
  // land in slot 5, so callers sort the axes first.
  return p == 0 ? (q == 1 ? 3 : 4) : 5;
}

// Corner: N = a0 a1 a2 (x0 c0 + x1 c1 + x2 c2 - 2) / 8 with a_k = 1 + x_k c_k (c_k = +-1).
// Mid-edge with c_z = 0: N = (1 - x_z^2) a_e a_f / 4.
Eval
evaluate(int i, double r, double s, double t)
{
  const double x[3] = {r, s, t};
  const double c[3] = {kNodes[i].r, kNodes[i].s, kNodes[i].t};
  double a[3];
  for (int k = 0; k < 3; k++)
    a[k] = 1.0 + x[k] * c[k];
  Eval e{};
  // z is the axis along which a mid-edge node sits at 0, or -1 for a corner. Comparing with 0.0 is
  // exact because the table holds whole numbers.
  int z = c[0] == 0.0 ? 0 : c[1] == 0.0 ? 1 : c[2] == 0.0 ? 2 : -1;
  if (z < 0) {
    // At its own node every a is 2 and q is 3 - 2 = 1, so N = 8 * 1 / 8 = 1.
    double q = x[0] * c[0] + x[1] * c[1] + x[2] * c[2] - 2.0;
    e.n = a[0] * a[1] * a[2] * q / 8.0;
    for (int k = 0; k < 3; k++) {
      int p1 = (k + 1) % 3, p2 = (k + 2) % 3;
      // Product rule: both a_k and q change with slope c_k along axis k, which gives the factor
      // c_k (q + a_k). Differentiating again leaves c_k * 2 c_k = 2, hence the division by 4 in
      // the next line.
      e.d[k] = c[k] * a[p1] * a[p2] * (q + a[k]) / 8.0;
      e.h[k] = a[p1] * a[p2] / 4.0;
    }
    for (int p = 0; p < 3; p++)
      for (int q2 = p + 1; q2 < 3; q2++) {
        // The axes sum to 3, so this is the one left over: p = 0 and q2 = 2 give f = 1.
        int f = 3 - p - q2;
        e.h[mixed_slot(p, q2)] = c[p] * c[q2] * a[f] * (q + a[p] + a[q2]) / 8.0;
      }
    return e;
  }
  int p1 = (z + 1) % 3, p2 = (z + 2) % 3;
  // The bubble is 1 at the middle of the edge and 0 at both its ends, so the function vanishes at
  // the corner nodes.
  double bz = 1.0 - x[z] * x[z];
  e.n = bz * a[p1] * a[p2] / 4.0;
  e.d[z] = -2.0 * x[z] * a[p1] * a[p2] / 4.0;
  e.d[p1] = bz * c[p1] * a[p2] / 4.0;
  e.d[p2] = bz * a[p1] * c[p2] / 4.0;
  e.h[z] = -2.0 * a[p1] * a[p2] / 4.0;
  // N is linear along the two axes across the edge, so their pure second derivatives are zero.
  e.h[p1] = 0.0;
  e.h[p2] = 0.0;
  // The cyclic successor may be the smaller axis: z = 2 gives p1 = 0, which must be passed as (0,
  // 2).
  int lo = z < p1 ? z : p1, hi = z < p1 ? p1 : z;
  e.h[mixed_slot(lo, hi)] = -2.0 * x[z] * c[p1] * a[p2] / 4.0;
  lo = z < p2 ? z : p2;
  hi = z < p2 ? p2 : z;
  e.h[mixed_slot(lo, hi)] = -2.0 * x[z] * a[p1] * c[p2] / 4.0;
  lo = p1 < p2 ? p1 : p2;
  hi = p1 < p2 ? p2 : p1;
  e.h[mixed_slot(lo, hi)] = bz * c[p1] * c[p2] / 4.0;
  return e;
}

// Mutable state shared by all calls of SmoothRespB20: the zero flag means the matrix is not loaded
// yet, and the first successful read fills it.
constinit elc::SmoothSource b20_smooth = {
    "smooth_B20.dat",
    "elc_B20, SmoothRespB20:  can not open\n",
    "elc_B20, SmoothRespB20:  problem\n",
    0,
    {},
};

} // namespace

int
NumNodesB20()
{
  return 20;
}

int
NumCornersB20()
{
  return 8;
}

int
NumFacesB20()
{
  return 6;
}

int
FaceMapB20(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

// The twenty values sum to 1. At the centre each corner gives -0.25 and each mid-edge node 0.25,
// so -2 + 3 = 1.
int
ShapeFuncB20(double r, double s, double t, double *shape)
{
  for (int i = 0; i < 20; i++)
    shape[i] = evaluate(i, r, s, t).n;
  return 1;
}

int
ShapeFuncDerivB20(double r, double s, double t, double *dr, double *ds, double *dt)
{
  for (int i = 0; i < 20; i++) {
    Eval e = evaluate(i, r, s, t);
    dr[i] = e.d[0];
    ds[i] = e.d[1];
    dt[i] = e.d[2];
  }
  return 1;
}

int
ShapeFunc2ndDerivB20(double r,
                     double s,
                     double t,
                     double *drr,
                     double *dss,
                     double *dtt,
                     double *drs,
                     double *drt,
                     double *dst)
{
  for (int i = 0; i < 20; i++) {
    Eval e = evaluate(i, r, s, t);
    drr[i] = e.h[0];
    dss[i] = e.h[1];
    dtt[i] = e.h[2];
    drs[i] = e.h[3];
    drt[i] = e.h[4];
    dst[i] = e.h[5];
  }
  return 1;
}

int
GaussValsB20(int order, double *gr, double *gs, double *gt, double *w)
{
  // Both bricks use the same natural cube, so the points and weights of the 8-node brick serve
  // here unchanged.
  return GaussValsB8(order, gr, gs, gt, w);
}

int
NatCoordInsideB20(double r, double s, double t)
{
  return NatCoordInsideB8(r, s, t);
}

int
NatCoordAtNodeB20(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 20, i, r, s, t);
}

int
get_dataB20(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

// The entries are matched by position, so their order must follow the members of ElementClass.
const ElementClass elc_B20 = {
    NumNodesB20,           NumCornersB20,     NumFacesB20,          FaceMapB20,
    ShapeFuncB20,          ShapeFuncDerivB20, ShapeFunc2ndDerivB20, GaussValsB20,
    ClosestPointInElement, NatCoordInsideB20, NatCoordAtNodeB20,    get_dataB20,
};

// ---- Strain and stress recovery ----

namespace elc {

void
jacobian(int n,
         const double *dr,
         const double *ds,
         const double *dt,
         const DVec *coord,
         double jac[3][3])
{
  const double *d[3] = {dr, ds, dt};
  for (int row = 0; row < 3; row++) {
    double x = 0.0, y = 0.0, z = 0.0;
    for (int k = 0; k < n; k++) {
      x += d[row][k] * coord[k].x;
      y += d[row][k] * coord[k].y;
      z += d[row][k] * coord[k].z;
    }
    jac[row][0] = x;
    jac[row][1] = y;
    jac[row][2] = z;
  }
}

// The column offsets are fixed at 20 and 40 whatever n is, so n may not exceed 20; columns of
// absent nodes stay zero. On failure b is left untouched.
int
b_matrix(
    int n, const double *dr, const double *ds, const double *dt, const DVec *coord, double b[6][60])
{
  double jac[3][3], inv[3][3];
  jacobian(n, dr, ds, dt, coord, jac);
  // A collapsed or flat element has no strain at this point; zeros would pass for a state
  // without strain.
  if (GeodInvert3x3(jac, inv) != GeoValid)
    return 0;
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 60; j++)
      b[i][j] = 0.0;
  for (int k = 0; k < n; k++) {
    double g[3];
    // Chain rule: the inverse Jacobian turns the natural derivatives of node k into those along x,
    // y and z.
    for (int i = 0; i < 3; i++)
      g[i] = inv[i][0] * dr[k] + inv[i][1] * ds[k] + inv[i][2] * dt[k];
    b[0][k] = g[0];
    b[1][20 + k] = g[1];
    b[2][40 + k] = g[2];
    // Shear rows add both cross derivatives without halving, here du/dy + dv/dx, so the matrix
    // used for stresses must expect that form. Node 7 uses columns 7, 27 and 47.
    b[3][k] = g[1];
    b[3][20 + k] = g[0];
    b[4][k] = g[2];
    b[4][40 + k] = g[0];
    b[5][20 + k] = g[2];
    b[5][40 + k] = g[1];
  }
  return 1;
}

void
strain_of(int n, const double b[6][60], const DVec *disp, Tensor *strain)
{
  for (int i = 0; i < 6; i++) {
    double sum = 0.0;
    for (int k = 0; k < n; k++)
      sum += b[i][k] * disp[k].x + b[i][20 + k] * disp[k].y + b[i][40 + k] * disp[k].z;
    set_component(strain, i, sum);
  }
}

// Reads the whole matrix before keeping any of it, so that a short file leaves nothing half
// loaded and the next call reads the file again.
int
smooth_resp(SmoothSource *src, const double *rgp, double *rnd)
{
  if (!src->smooth_exists) {
    FILE *fp = fopen(src->file_name, "r");
    if (!fp) {
      err_direct_error(ERR_INFORMATION, "ELC", "FILE_OPEN_ERR", src->open_text,
                       "file with the smoothing data.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    double m[64];
    int got = 0;
    // Stops at the end of the file or at the first text that is not a number; numbers after the
    // 64th are not read.
    while (got < 64 && fscanf(fp, "%le", &m[got]) == 1)
      got++;
    fclose(fp);
    if (got < 64) {
      err_direct_error(ERR_INFORMATION, "ELC", "FILE_OPEN_ERR", src->read_text,
                       "reading file with the smoothing data.", nullptr, ERR_NO_PARAM);
      return 0;
    }
    for (int k = 0; k < 64; k++)
      src->Nsmooth[k] = m[k];
    src->smooth_exists = 1;
  }
  // Corner value p belongs to the node in the octant of Gauss point p; each mid-edge node
  // takes the mean of the two corners of its edge.
  static constexpr int corner_node[8] = {0, 2, 6, 4, 12, 14, 18, 16};
  // Each entry is the mid-edge node followed by its two corners: node 9 at (0, 1, -1) lies between
  // 2 and 14.
  static constexpr int mid_edge[12][3] = {
      {1, 0, 2},   {3, 2, 4},   {5, 4, 6},    {7, 6, 0},    {8, 0, 12},   {9, 2, 14},
      {10, 4, 16}, {11, 6, 18}, {13, 12, 14}, {15, 14, 16}, {17, 16, 18}, {19, 12, 18},
  };
  for (int p = 0; p < 8; p++) {
    double v = 0.0;
    // The matrix is stored by columns: p = 1 uses entries 1, 9, 17 up to 57. rgp is still being
    // read while rnd is written, so the two arrays must not overlap.
    for (int j = 0; j < 8; j++)
      v += src->Nsmooth[p + 8 * j] * rgp[j];
    rnd[corner_node[p]] = v;
  }
  // Needs all eight corners in place first. Corner values 10 and 14 give 12 between them.
  for (const auto &e : mid_edge)
    rnd[e[0]] = (rnd[e[1]] + rnd[e[2]]) / 2.0;
  return 1;
}

int
nodal_strain(int (*int_strain)(double, double, double, const DVec *, const DVec *, Tensor *),
             int (*smooth)(const double *, double *),
             const DVec *disp,
             const DVec *coord,
             Tensor *strain)
{
  double gr[27], gs[27], gt[27], w[27];
  // The return value is taken as the number of points; at_point and the fixed loops below rely on
  // it being 8. Point j must also match column j of the smoothing matrix.
  int n = GaussValsB8(8, gr, gs, gt, w);
  Tensor at_point[8];
  for (int j = 0; j < n; j++)
    if (!int_strain(gr[j], gs[j], gt[j], disp, coord, &at_point[j]))
      return 0;
  // Results are gathered locally and copied out after all six components succeed, so a failure
  // leaves the caller's array as it was.
  Tensor nodal[20];
  for (int c = 0; c < 6; c++) {
    double rgp[8], rnd[20];
    for (int j = 0; j < 8; j++)
      rgp[j] = component(at_point[j], c);
    if (!smooth(rgp, rnd))
      return 0;
    for (int k = 0; k < 20; k++)
      set_component(&nodal[k], c, rnd[k]);
  }
  for (int k = 0; k < 20; k++)
    strain[k] = nodal[k];
  return 1;
}

// The numbering matches the rows of the strain-displacement matrix, and set_component() must keep
// the same order. An index outside 0 to 4 falls through to yz.
double
component(const Tensor &v, int k)
{
  switch (k) {
  case 0:
    return v.xx;
  case 1:
    return v.yy;
  case 2:
    return v.zz;
  case 3:
    return v.xy;
  case 4:
    return v.xz;
  default:
    return v.yz;
  }
}

void
set_component(Tensor *v, int k, double x)
{
  switch (k) {
  case 0:
    v->xx = x;
    break;
  case 1:
    v->yy = x;
    break;
  case 2:
    v->zz = x;
    break;
  case 3:
    v->xy = x;
    break;
  case 4:
    v->xz = x;
    break;
  default:
    v->yz = x;
    break;
  }
}

} // namespace elc

int
JacobianB20(
    const double *dr, const double *ds, const double *dt, const DVec *coord, double jac[3][3])
{
  elc::jacobian(20, dr, ds, dt, coord, jac);
  return 1;
}

int
BMatrixB20(double r, double s, double t, const DVec *coord, double b_matrix[6][60])
{
  double dr[20], ds[20], dt[20];
  ShapeFuncDerivB20(r, s, t, dr, ds, dt);
  return elc::b_matrix(20, dr, ds, dt, coord, b_matrix);
}

int
IntStrainB20(double r, double s, double t, const DVec *disp, const DVec *coord, Tensor *strain)
{
  double b[6][60];
  if (!BMatrixB20(r, s, t, coord, b))
    return 0;
  elc::strain_of(20, b, disp, strain);
  return 1;
}

int
SmoothRespB20(const double *rgp, double *rnd)
{
  return elc::smooth_resp(&b20_smooth, rgp, rnd);
}

int
NodalStrainB20(const DVec *disp, const DVec *coord, Tensor *strain)
{
  return elc::nodal_strain(IntStrainB20, SmoothRespB20, disp, coord, strain);
}

int
IntStressB20(const Tensor *strain, const double d_matrix[6][6], Tensor *stress)
{
  // Each stress component needs all six strains, so the sums go into a local and the caller may
  // pass the same tensor for strain and stress.
  Tensor out;
  for (int i = 0; i < 6; i++) {
    double sum = 0.0;
    for (int j = 0; j < 6; j++)
      sum += d_matrix[i][j] * elc::component(*strain, j);
    elc::set_component(&out, i, sum);
  }
  *stress = out;
  return 1;
}

int
NodalStressB20(const Tensor *strain, const double d_matrix[6][6], Tensor *stress)
{
  for (int k = 0; k < 20; k++)
    IntStressB20(&strain[k], d_matrix, &stress[k]);
  return 1;
}
