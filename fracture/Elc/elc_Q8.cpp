// The 8-node quadrilateral (Q8): shape functions and their derivatives, integration points and
// natural coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 8-node serendipity quadrilateral on -1 <= r, s <= 1; corners and mid-side nodes alternate
// around the element from the corner (-1, -1).

namespace {

// Evaluates the quadratic quadrilateral by sorting nodes on the zeros in this table: r = 0 marks a
// mid-side node on s = -1 or 1, s = 0 one on r = -1 or 1, and the rest are corners. The shape
// functions and both derivative orders use the same three cases, so they must change together.
constexpr elc::NodePos kNodes[8] = {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0},
                                    {1, 1, 0},   {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0}};
// Corners only, which are the even node numbers here.
constexpr ElcFaceDesc kFaces[1] = {{4, {0, 2, 4, 6}}};

} // namespace

int
NumNodesQ8()
{
  return 8;
}

int
NumCornersQ8()
{
  return 4;
}

int
NumFacesQ8()
{
  return 1;
}

int
FaceMapQ8(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

// At the centre each corner gives -0.25 and each mid-side node 0.5, so the sum is 1.
int
ShapeFuncQ8(double r, double s, double, double *shape)
{
  for (int i = 0; i < 8; i++) {
    double ri = kNodes[i].r, si = kNodes[i].s;
    double a = 1.0 + r * ri, b = 1.0 + s * si;
    // The exact comparison works because the table holds exact zeros.
    if (ri == 0.0)
      shape[i] = (1.0 - r * r) * b / 2.0;
    else if (si == 0.0)
      shape[i] = a * (1.0 - s * s) / 2.0;
    else
      shape[i] = a * b * (r * ri + s * si - 1.0) / 4.0;
  }
  return 1;
}

int
ShapeFuncDerivQ8(double r, double s, double, double *dr, double *ds, double *)
{
  for (int i = 0; i < 8; i++) {
    double ri = kNodes[i].r, si = kNodes[i].s;
    double a = 1.0 + r * ri, b = 1.0 + s * si;
    if (ri == 0.0) {
      dr[i] = -r * b;
      ds[i] = (1.0 - r * r) * si / 2.0;
    } else if (si == 0.0) {
      dr[i] = ri * (1.0 - s * s) / 2.0;
      ds[i] = -a * s;
    } else {
      double q = r * ri + s * si - 1.0;
      // Product rule: a and q both have the r-derivative ri, which leaves q + a as the common
      // factor.
      dr[i] = ri * b * (q + a) / 4.0;
      ds[i] = si * a * (q + b) / 4.0;
    }
  }
  return 1;
}

int
ShapeFunc2ndDerivQ8(
    double r, double s, double, double *drr, double *dss, double *, double *drs, double *, double *)
{
  for (int i = 0; i < 8; i++) {
    double ri = kNodes[i].r, si = kNodes[i].s;
    double a = 1.0 + r * ri, b = 1.0 + s * si;
    if (ri == 0.0) {
      drr[i] = -b;
      dss[i] = 0.0;
      drs[i] = -r * si;
    } else if (si == 0.0) {
      drr[i] = 0.0;
      dss[i] = -a;
      drs[i] = -ri * s;
    } else {
      double q = r * ri + s * si - 1.0;
      // The factor ri * ri is 1 at a corner, so the sign drops out.
      drr[i] = b / 2.0;
      dss[i] = a / 2.0;
      drs[i] = ri * si * (q + a + b) / 4.0;
    }
  }
  return 1;
}

// No volume or surface rule is supplied: the answer is 0 and the arrays stay untouched.
int
GaussValsQ8(int, double *, double *, double *, double *)
{
  return 0;
}

// The natural square is the same as that of Q4, so the tolerance of 0.001 applies here too.
int
NatCoordInsideQ8(double r, double s, double t)
{
  return NatCoordInsideQ4(r, s, t);
}

int
NatCoordAtNodeQ8(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 8, i, r, s, t);
}

int
get_dataQ8(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_Q8 = {
    NumNodesQ8,          NumCornersQ8,     NumFacesQ8,
    FaceMapQ8,           ShapeFuncQ8,      ShapeFuncDerivQ8,
    ShapeFunc2ndDerivQ8, GaussValsQ8,      ClosestPointOnElement,
    NatCoordInsideQ8,    NatCoordAtNodeQ8, get_dataQ8,
};
