// The 8-node brick (B8): shape functions and their derivatives, integration points, faces and
// the natural-coordinate inside test.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 8-node trilinear brick on the cube -1 <= r, s, t <= 1, layered along r: the face r = +1
// first (nodes 0 to 3), then the face r = -1 (4 to 7), each counter-clockwise in (s, t) from
// (-1, -1). Its integration rules and inside test serve B20, P5 and P13 as well.

namespace {

constexpr elc::NodePos kNodes[8] = {{1, -1, -1},  {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
                                    {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};
constexpr ElcFaceDesc kFaces[6] = {
    {4, {0, 1, 2, 3}}, {4, {4, 5, 1, 0}}, {4, {2, 1, 5, 6}},
    {4, {3, 2, 6, 7}}, {4, {6, 5, 4, 7}}, {4, {7, 4, 0, 3}},
};

// Gauss-Legendre abscissae and the products of the one-dimensional weights 5/9 and 8/9 by the
// number of zero coordinates of a point of the 27-point rule.
constexpr double kA2 = 0.577350269189626;
constexpr double kA3 = 0.774596669241483;
constexpr double kW3[4] = {0.17146776406036, 0.27434842249657, 0.43895747599451, 0.70233196159122};

} // namespace

int
NumNodesB8()
{
  return 8;
}

int
NumCornersB8()
{
  return 8;
}

int
NumFacesB8()
{
  return 6;
}

int
FaceMapB8(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncB8(double r, double s, double t, double *shape)
{
  for (int i = 0; i < 8; i++)
    shape[i] = (1.0 + r * kNodes[i].r) * (1.0 + s * kNodes[i].s) * (1.0 + t * kNodes[i].t) / 8.0;
  return 1;
}

int
ShapeFuncDerivB8(double r, double s, double t, double *dr, double *ds, double *dt)
{
  for (int i = 0; i < 8; i++) {
    double ri = kNodes[i].r, si = kNodes[i].s, ti = kNodes[i].t;
    double a = 1.0 + r * ri, b = 1.0 + s * si, c = 1.0 + t * ti;
    dr[i] = ri * b * c / 8.0;
    ds[i] = a * si * c / 8.0;
    dt[i] = a * b * ti / 8.0;
  }
  return 1;
}

int
ShapeFunc2ndDerivB8(double r,
                    double s,
                    double t,
                    double *drr,
                    double *dss,
                    double *dtt,
                    double *drs,
                    double *drt,
                    double *dst)
{
  for (int i = 0; i < 8; i++) {
    double ri = kNodes[i].r, si = kNodes[i].s, ti = kNodes[i].t;
    drr[i] = 0.0;
    dss[i] = 0.0;
    dtt[i] = 0.0;
    drs[i] = ri * si * (1.0 + t * ti) / 8.0;
    drt[i] = ri * ti * (1.0 + s * si) / 8.0;
    dst[i] = si * ti * (1.0 + r * ri) / 8.0;
  }
  return 1;
}

// Points run with r outermost from + to -, then t from - to +, then s innermost from - to +.
int
GaussValsB8(int order, double *gr, double *gs, double *gt, double *w)
{
  if (order == 27) {
    const double c[3] = {-kA3, 0.0, kA3};
    int k = 0;
    for (int i = 2; i >= 0; i--)
      for (int j = 0; j < 3; j++)
        for (int l = 0; l < 3; l++) {
          gr[k] = c[i];
          gt[k] = c[j];
          gs[k] = c[l];
          w[k] = kW3[(i == 1) + (j == 1) + (l == 1)];
          k++;
        }
    return 27;
  }
  const double c[2] = {-kA2, kA2};
  int k = 0;
  for (int i = 1; i >= 0; i--)
    for (int j = 0; j < 2; j++)
      for (int l = 0; l < 2; l++) {
        gr[k] = c[i];
        gt[k] = c[j];
        gs[k] = c[l];
        w[k] = 1.0;
        k++;
      }
  return 8;
}

int
NatCoordInsideB8(double r, double s, double t)
{
  const double x[3] = {r, s, t};
  int near = 0;
  for (double v : x) {
    if (!(v > -1.001 && v < 1.001))
      return 0;
    if (v - 0.05 < -1.0 || v + 0.05 > 1.0)
      near = 1;
  }
  return near ? 2 : 1;
}

int
NatCoordAtNodeB8(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 8, i, r, s, t);
}

int
get_dataB8(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_B8 = {
    NumNodesB8,          NumCornersB8,     NumFacesB8,
    FaceMapB8,           ShapeFuncB8,      ShapeFuncDerivB8,
    ShapeFunc2ndDerivB8, GaussValsB8,      ClosestPointInElement,
    NatCoordInsideB8,    NatCoordAtNodeB8, get_dataB8,
};
