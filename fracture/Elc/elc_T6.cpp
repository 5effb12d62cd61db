// The 6-node triangle (T6): shape functions and their derivatives, integration points and natural
// coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 6-node quadratic triangle on r, s >= 0, r + s <= 1; corners and mid-side nodes alternate
// around the element from the corner (1, 0).

namespace {

constexpr elc::NodePos kNodes[6] = {{1, 0, 0},   {0.5, 0.5, 0}, {0, 1, 0},
                                    {0, 0.5, 0}, {0, 0, 0},     {0.5, 0, 0}};
constexpr ElcFaceDesc kFaces[1] = {{3, {0, 2, 4, 0}}};

// Area coordinates 0 = r, 1 = s, 2 = u = 1 - r - s, and their gradients in (r, s).
constexpr double kGradR[3] = {1.0, 0.0, -1.0};
constexpr double kGradS[3] = {0.0, 1.0, -1.0};

// Node i is a corner with coordinate a (b < 0) or a mid-side node between corners a and b.
struct Node {
  int a, b;
};
constexpr Node kDef[6] = {{0, -1}, {0, 1}, {1, -1}, {1, 2}, {2, -1}, {0, 2}};

void
area_coords(double r, double s, double L[3])
{
  L[0] = r;
  L[1] = s;
  L[2] = 1.0 - r - s;
}

} // namespace

int
NumNodesT6()
{
  return 6;
}

int
NumCornersT6()
{
  return 3;
}

int
NumFacesT6()
{
  return 1;
}

int
FaceMapT6(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncT6(double r, double s, double, double *shape)
{
  double L[3];
  area_coords(r, s, L);
  for (int i = 0; i < 6; i++) {
    const Node &n = kDef[i];
    shape[i] = n.b < 0 ? L[n.a] * (2.0 * L[n.a] - 1.0) : 4.0 * L[n.a] * L[n.b];
  }
  return 1;
}

int
ShapeFuncDerivT6(double r, double s, double, double *dr, double *ds, double *)
{
  double L[3];
  area_coords(r, s, L);
  for (int i = 0; i < 6; i++) {
    const Node &n = kDef[i];
    if (n.b < 0) {
      double f = 4.0 * L[n.a] - 1.0;
      dr[i] = f * kGradR[n.a];
      ds[i] = f * kGradS[n.a];
    } else {
      dr[i] = 4.0 * (kGradR[n.a] * L[n.b] + L[n.a] * kGradR[n.b]);
      ds[i] = 4.0 * (kGradS[n.a] * L[n.b] + L[n.a] * kGradS[n.b]);
    }
  }
  return 1;
}

int
ShapeFunc2ndDerivT6(
    double, double, double, double *drr, double *dss, double *, double *drs, double *, double *)
{
  for (int i = 0; i < 6; i++) {
    const Node &n = kDef[i];
    if (n.b < 0) {
      drr[i] = 4.0 * kGradR[n.a] * kGradR[n.a];
      dss[i] = 4.0 * kGradS[n.a] * kGradS[n.a];
      drs[i] = 4.0 * kGradR[n.a] * kGradS[n.a];
    } else {
      drr[i] = 8.0 * kGradR[n.a] * kGradR[n.b];
      dss[i] = 8.0 * kGradS[n.a] * kGradS[n.b];
      drs[i] = 4.0 * (kGradR[n.a] * kGradS[n.b] + kGradS[n.a] * kGradR[n.b]);
    }
  }
  return 1;
}

int
GaussValsT6(int, double *, double *, double *, double *)
{
  return 0;
}

int
NatCoordInsideT6(double r, double s, double t)
{
  return NatCoordInsideT3(r, s, t);
}

int
NatCoordAtNodeT6(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 6, i, r, s, t);
}

int
get_dataT6(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_T6 = {
    NumNodesT6,          NumCornersT6,     NumFacesT6,
    FaceMapT6,           ShapeFuncT6,      ShapeFuncDerivT6,
    ShapeFunc2ndDerivT6, GaussValsT6,      ClosestPointOnElement,
    NatCoordInsideT6,    NatCoordAtNodeT6, get_dataT6,
};
