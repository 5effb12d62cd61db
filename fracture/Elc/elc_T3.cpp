// The 3-node triangle (T3): shape functions and their derivatives, integration points and natural
// coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 3-node triangle on r, s >= 0, r + s <= 1.

namespace {

constexpr elc::NodePos kNodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
constexpr ElcFaceDesc kFaces[1] = {{3, {0, 1, 2, 0}}};

// The four-point triangle rule (degree 3). Its weights are those of the unit-area form; they
// are halved once written so that they sum to the area 0.5 of the natural triangle.
constexpr double kGr[4] = {0.333333333333333, 0.6, 0.2, 0.2};
constexpr double kGs[4] = {0.333333333333333, 0.2, 0.6, 0.2};
constexpr double kGw[4] = {-0.5625, 0.520833333333333, 0.520833333333333, 0.520833333333333};

} // namespace

int
NumNodesT3()
{
  return 3;
}

int
NumCornersT3()
{
  return 3;
}

int
NumFacesT3()
{
  return 1;
}

int
FaceMapT3(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncT3(double r, double s, double, double *shape)
{
  shape[0] = 1.0 - r - s;
  shape[1] = r;
  shape[2] = s;
  return 1;
}

int
ShapeFuncDerivT3(double, double, double, double *dr, double *ds, double *)
{
  dr[0] = -1.0;
  dr[1] = 1.0;
  dr[2] = 0.0;
  ds[0] = -1.0;
  ds[1] = 0.0;
  ds[2] = 1.0;
  return 1;
}

int
ShapeFunc2ndDerivT3(
    double, double, double, double *drr, double *dss, double *, double *drs, double *, double *)
{
  for (int i = 0; i < 3; i++) {
    drr[i] = 0.0;
    dss[i] = 0.0;
    drs[i] = 0.0;
  }
  return 1;
}

int
GaussValsT3(int order, double *gr, double *gs, double *gt, double *w)
{
  if (order != 4)
    return 0;
  for (int k = 0; k < 4; k++) {
    gr[k] = kGr[k];
    gs[k] = kGs[k];
    gt[k] = 0.0;
    w[k] = kGw[k] / 2.0;
  }
  return 1;
}

int
NatCoordInsideT3(double r, double s, double)
{
  return r > -0.001 && s > -0.001 && r + s < 1.001 ? 1 : 0;
}

int
NatCoordAtNodeT3(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 3, i, r, s, t);
}

int
get_dataT3(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_T3 = {
    NumNodesT3,          NumCornersT3,     NumFacesT3,
    FaceMapT3,           ShapeFuncT3,      ShapeFuncDerivT3,
    ShapeFunc2ndDerivT3, GaussValsT3,      ClosestPointOnElement,
    NatCoordInsideT3,    NatCoordAtNodeT3, get_dataT3,
};
