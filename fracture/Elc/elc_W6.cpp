// The 6-node wedge (W6): shape functions and their derivatives, integration points, faces and the
// natural-coordinate inside test.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 6-node wedge: the triangle r, s >= 0, u = 1 - r - s >= 0 swept over -1 <= t <= 1; nodes 0 to
// 2 on the triangle t = -1 at the corners s, r, u, then 3 to 5 likewise on t = +1. Its inside
// test serves W15 as well.

namespace {

constexpr elc::NodePos kNodes[6] = {{0, 1, -1}, {1, 0, -1}, {0, 0, -1},
                                    {0, 1, 1},  {1, 0, 1},  {0, 0, 1}};
constexpr ElcFaceDesc kFaces[5] = {
    {3, {0, 1, 2, 0}}, {3, {4, 3, 5, 0}}, {4, {1, 4, 5, 2}}, {4, {4, 1, 0, 3}}, {4, {3, 0, 2, 5}},
};

// Triangle coordinate of each node's corner: 0 = r, 1 = s, 2 = u; gradients in (r, s).
constexpr int kCorner[6] = {1, 0, 2, 1, 0, 2};
constexpr double kGradR[3] = {1.0, 0.0, -1.0};
constexpr double kGradS[3] = {0.0, 1.0, -1.0};

double
tri_coord(int k, double r, double s)
{
  return k == 0 ? r : k == 1 ? s : 1.0 - r - s;
}

} // namespace

int
NumNodesW6()
{
  return 6;
}

int
NumCornersW6()
{
  return 6;
}

int
NumFacesW6()
{
  return 5;
}

int
FaceMapW6(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncW6(double r, double s, double t, double *shape)
{
  for (int i = 0; i < 6; i++)
    shape[i] = tri_coord(kCorner[i], r, s) * (1.0 + t * kNodes[i].t) / 2.0;
  return 1;
}

int
ShapeFuncDerivW6(double r, double s, double t, double *dr, double *ds, double *dt)
{
  for (int i = 0; i < 6; i++) {
    int k = kCorner[i];
    double ti = kNodes[i].t, T = 1.0 + t * ti;
    dr[i] = kGradR[k] * T / 2.0;
    ds[i] = kGradS[k] * T / 2.0;
    dt[i] = tri_coord(k, r, s) * ti / 2.0;
  }
  return 1;
}

int
ShapeFunc2ndDerivW6(double,
                    double,
                    double,
                    double *drr,
                    double *dss,
                    double *dtt,
                    double *drs,
                    double *drt,
                    double *dst)
{
  for (int i = 0; i < 6; i++) {
    int k = kCorner[i];
    double ti = kNodes[i].t;
    drr[i] = 0.0;
    dss[i] = 0.0;
    dtt[i] = 0.0;
    drs[i] = 0.0;
    drt[i] = kGradR[k] * ti / 2.0;
    dst[i] = kGradS[k] * ti / 2.0;
  }
  return 1;
}

// The wedge has no integration rule: it writes nothing and still answers 1, which is what the
// table has always given for it; only the surface rules are ever asked for.
int
GaussValsW6(int, double *, double *, double *, double *)
{
  return 1;
}

int
NatCoordInsideW6(double r, double s, double t)
{
  const double L[3] = {r, s, 1.0 - r - s};
  int near = 0;
  for (double v : L) {
    if (!(v > -0.001 && v < 1.001))
      return 0;
    if (v < 0.05 || v > 0.95)
      near = 1;
  }
  if (!(t > -1.001 && t < 1.001))
    return 0;
  if (t - 0.05 < -1.0 || t + 0.05 > 1.0)
    near = 1;
  return near ? 2 : 1;
}

int
NatCoordAtNodeW6(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 6, i, r, s, t);
}

int
get_dataW6(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_W6 = {
    NumNodesW6,          NumCornersW6,     NumFacesW6,
    FaceMapW6,           ShapeFuncW6,      ShapeFuncDerivW6,
    ShapeFunc2ndDerivW6, GaussValsW6,      ClosestPointInElement,
    NatCoordInsideW6,    NatCoordAtNodeW6, get_dataW6,
};
