// The 13-node pyramid (P13), built on the 20-node brick: shape functions, integration points,
// natural coordinates, Jacobian, strain and stress evaluations.
#include "Elc/elc_P13.h"

#include "Elc/elc_B20.h"
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

#include <initializer_list>

// 13-node pyramid: a B20 brick whose face r = -1 is collapsed into the apex (node 12). Nodes 0
// to 11 are the brick's (8 to 11 now the mid-points of the slanted edges). Every array is
// evaluated as the brick's twenty entries, then entry 12 becomes the sum of entries 12 to 19;
// entries 13 to 19 are work space, so callers pass 20 entries.

namespace {

constexpr elc::NodePos kNodes[13] = {
    {1, -1, -1}, {1, 0, -1},  {1, 1, -1}, {1, 1, 0}, {1, 1, 1},  {1, 0, 1},  {1, -1, 1},
    {1, -1, 0},  {0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}, {-1, 0, 0},
};
constexpr ElcFaceDesc kFaces[5] = {
    {4, {0, 2, 4, 6}},  {3, {0, 12, 2, 0}}, {3, {0, 6, 12, 0}},
    {3, {2, 12, 4, 0}}, {3, {4, 12, 6, 0}},
};

void
collapse(double *v)
{
  double sum = 0.0;
  for (int k = 12; k < 20; k++)
    sum += v[k];
  v[12] = sum;
}

constinit elc::SmoothSource p13_smooth = {
    "smooth_P13.dat",
    "elc_P13, SmoothRespP13:  can not open\n",
    "elc_P13, SmoothRespP13:  problem\n",
    0,
    {},
};

} // namespace

int
NumNodesP13()
{
  return 13;
}

int
NumCornersP13()
{
  return 5;
}

int
NumFacesP13()
{
  return 5;
}

int
FaceMapP13(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncP13(double r, double s, double t, double *shape)
{
  ShapeFuncB20(r, s, t, shape);
  collapse(shape);
  return 1;
}

int
ShapeFuncDerivP13(double r, double s, double t, double *dr, double *ds, double *dt)
{
  ShapeFuncDerivB20(r, s, t, dr, ds, dt);
  collapse(dr);
  collapse(ds);
  collapse(dt);
  return 1;
}

int
ShapeFunc2ndDerivP13(double r,
                     double s,
                     double t,
                     double *drr,
                     double *dss,
                     double *dtt,
                     double *drs,
                     double *drt,
                     double *dst)
{
  ShapeFunc2ndDerivB20(r, s, t, drr, dss, dtt, drs, drt, dst);
  for (double *v : {drr, dss, dtt, drs, drt, dst})
    collapse(v);
  return 1;
}

int
GaussValsP13(int order, double *gr, double *gs, double *gt, double *w)
{
  return GaussValsB8(order, gr, gs, gt, w);
}

int
NatCoordInsideP13(double r, double s, double t)
{
  return NatCoordInsideB8(r, s, t);
}

int
NatCoordAtNodeP13(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 13, i, r, s, t);
}

int
get_dataP13(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_P13 = {
    NumNodesP13,           NumCornersP13,     NumFacesP13,          FaceMapP13,
    ShapeFuncP13,          ShapeFuncDerivP13, ShapeFunc2ndDerivP13, GaussValsP13,
    ClosestPointInElement, NatCoordInsideP13, NatCoordAtNodeP13,    get_dataP13,
};

// ---- Strain and stress recovery ----

// Entries 13 to 19 of the derivative arrays are work space of the collapse, not nodes: the
// sums run over the pyramid's own 13 nodes, the apex carrying the collapsed face.

int
JacobianP13(
    const double *dr, const double *ds, const double *dt, const DVec *coord, double jac[3][3])
{
  elc::jacobian(13, dr, ds, dt, coord, jac);
  return 1;
}

int
BMatrixP13(double r, double s, double t, const DVec *coord, double b_matrix[6][60])
{
  double dr[20], ds[20], dt[20];
  ShapeFuncDerivP13(r, s, t, dr, ds, dt);
  return elc::b_matrix(13, dr, ds, dt, coord, b_matrix);
}

int
IntStrainP13(double r, double s, double t, const DVec *disp, const DVec *coord, Tensor *strain)
{
  double b[6][60];
  if (!BMatrixP13(r, s, t, coord, b))
    return 0;
  elc::strain_of(13, b, disp, strain);
  return 1;
}

int
SmoothRespP13(const double *rgp, double *rnd)
{
  return elc::smooth_resp(&p13_smooth, rgp, rnd);
}

int
NodalStrainP13(const DVec *disp, const DVec *coord, Tensor *strain)
{
  return elc::nodal_strain(IntStrainP13, SmoothRespP13, disp, coord, strain);
}

int
IntStressP13(const Tensor *strain, const double d_matrix[6][6], Tensor *stress)
{
  return IntStressB20(strain, d_matrix, stress);
}

int
NodalStressP13(const Tensor *strain, const double d_matrix[6][6], Tensor *stress)
{
  return NodalStressB20(strain, d_matrix, stress);
}
