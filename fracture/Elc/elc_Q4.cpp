// The 4-node quadrilateral (Q4): shape functions and their derivatives, integration points and
// natural coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 4-node bilinear quadrilateral on the square -1 <= r, s <= 1.

namespace {

// Evaluates the bilinear quadrilateral from this one table of nodal signs, which drives the shape
// functions, both orders of derivatives and the node lookup. The table elc_Q4 gathers the
// functions. The third coordinate is ignored, and derivative arrays involving it are never
// written.
constexpr elc::NodePos kNodes[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
constexpr ElcFaceDesc kFaces[1] = {{4, {0, 1, 2, 3}}};

// 2 x 2 Gauss-Legendre, s running fastest.
constexpr double kA = 0.577350269189626;
constexpr double kGr[4] = {-kA, -kA, kA, kA};
constexpr double kGs[4] = {-kA, kA, -kA, kA};

} // namespace

int
NumNodesQ4()
{
  return 4;
}

int
NumCornersQ4()
{
  return 4;
}

int
NumFacesQ4()
{
  return 1;
}

int
FaceMapQ4(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

// Each factor is 2 at its own node and 0 on the opposite side, hence the division by 4: at r = s =
// 0 every entry is 0.25.
int
ShapeFuncQ4(double r, double s, double, double *shape)
{
  for (int i = 0; i < 4; i++)
    shape[i] = (1.0 + r * kNodes[i].r) * (1.0 + s * kNodes[i].s) / 4.0;
  return 1;
}

int
ShapeFuncDerivQ4(double r, double s, double, double *dr, double *ds, double *)
{
  for (int i = 0; i < 4; i++) {
    dr[i] = kNodes[i].r * (1.0 + s * kNodes[i].s) / 4.0;
    ds[i] = (1.0 + r * kNodes[i].r) * kNodes[i].s / 4.0;
  }
  return 1;
}

int
ShapeFunc2ndDerivQ4(
    double, double, double, double *drr, double *dss, double *, double *drs, double *, double *)
{
  for (int i = 0; i < 4; i++) {
    drr[i] = 0.0;
    dss[i] = 0.0;
    drs[i] = kNodes[i].r * kNodes[i].s / 4.0;
  }
  return 1;
}

// Success is answered with 1, not with the number of points as in GaussValsB8. An order other than
// 4 gives 0 and writes nothing.
int
GaussValsQ4(int order, double *gr, double *gs, double *gt, double *w)
{
  if (order != 4)
    return 0;
  for (int k = 0; k < 4; k++) {
    gr[k] = kGr[k];
    gs[k] = kGs[k];
    gt[k] = 0.0;
    // Four unit weights sum to 4, the area of the natural square.
    w[k] = 1.0;
  }
  return 1;
}

// Gives only 0 or 1, without the near-boundary answer 2 of the brick. Q8 and QT5 share this test.
int
NatCoordInsideQ4(double r, double s, double)
{
  return r > -1.001 && r < 1.001 && s > -1.001 && s < 1.001 ? 1 : 0;
}

int
NatCoordAtNodeQ4(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 4, i, r, s, t);
}

int
get_dataQ4(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_Q4 = {
    NumNodesQ4,          NumCornersQ4,     NumFacesQ4,
    FaceMapQ4,           ShapeFuncQ4,      ShapeFuncDerivQ4,
    ShapeFunc2ndDerivQ4, GaussValsQ4,      ClosestPointOnElement,
    NatCoordInsideQ4,    NatCoordAtNodeQ4, get_dataQ4,
};
