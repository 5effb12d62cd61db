// The 5-node transition quadrilateral (QT5): shape functions and their derivatives, integration
// points and natural coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 5-node transition quadrilateral on -1 <= r, s <= 1: a bilinear quadrilateral, corners first
// from (1, -1) counter-clockwise, with a fifth node in the middle of the side s = -1. The
// fifth function is a hat in r, so every expression takes its r <= 0 or r > 0 branch.

namespace {

constexpr elc::NodePos kNodes[5] = {{1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {0, -1, 0}};
constexpr ElcFaceDesc kFaces[1] = {{4, {0, 1, 2, 3}}};

} // namespace

int
NumNodesQT5()
{
  return 5;
}

int
NumCornersQT5()
{
  return 5;
}

int
NumFacesQT5()
{
  return 1;
}

int
FaceMapQT5(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncQT5(double r, double s, double, double *shape)
{
  double n4 = r <= 0.0 ? (1.0 + r) * (1.0 - s) / 2.0 : (1.0 - r) * (1.0 - s) / 2.0;
  shape[0] = (1.0 + r) * (1.0 - s) / 4.0 - n4 / 2.0;
  shape[1] = (1.0 + r) * (1.0 + s) / 4.0;
  shape[2] = (1.0 - r) * (1.0 + s) / 4.0;
  shape[3] = (1.0 - r) * (1.0 - s) / 4.0 - n4 / 2.0;
  shape[4] = n4;
  return 1;
}

int
ShapeFuncDerivQT5(double r, double s, double, double *dr, double *ds, double *)
{
  double n4r = r <= 0.0 ? (1.0 - s) / 2.0 : -(1.0 - s) / 2.0;
  double n4s = r <= 0.0 ? -(1.0 + r) / 2.0 : -(1.0 - r) / 2.0;
  dr[0] = (1.0 - s) / 4.0 - n4r / 2.0;
  ds[0] = -(1.0 + r) / 4.0 - n4s / 2.0;
  dr[1] = (1.0 + s) / 4.0;
  ds[1] = (1.0 + r) / 4.0;
  dr[2] = -(1.0 + s) / 4.0;
  ds[2] = (1.0 - r) / 4.0;
  dr[3] = -(1.0 - s) / 4.0 - n4r / 2.0;
  ds[3] = -(1.0 - r) / 4.0 - n4s / 2.0;
  dr[4] = n4r;
  ds[4] = n4s;
  return 1;
}

int
ShapeFunc2ndDerivQT5(
    double r, double, double, double *drr, double *dss, double *, double *drs, double *, double *)
{
  double n4rs = r <= 0.0 ? -0.5 : 0.5;
  for (int i = 0; i < 5; i++) {
    drr[i] = 0.0;
    dss[i] = 0.0;
  }
  drs[0] = -0.25 - n4rs / 2.0;
  drs[1] = 0.25;
  drs[2] = -0.25;
  drs[3] = 0.25 - n4rs / 2.0;
  drs[4] = n4rs;
  return 1;
}

int
GaussValsQT5(int, double *, double *, double *, double *)
{
  return 0;
}

int
NatCoordInsideQT5(double r, double s, double t)
{
  return NatCoordInsideQ4(r, s, t);
}

int
NatCoordAtNodeQT5(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 5, i, r, s, t);
}

int
get_dataQT5(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_QT5 = {
    NumNodesQT5,           NumCornersQT5,     NumFacesQT5,          FaceMapQT5,
    ShapeFuncQT5,          ShapeFuncDerivQT5, ShapeFunc2ndDerivQT5, GaussValsQT5,
    ClosestPointOnElement, NatCoordInsideQT5, NatCoordAtNodeQT5,    get_dataQT5,
};
