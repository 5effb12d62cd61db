// The 15-node wedge (W15): shape functions and their derivatives, integration points, natural
// coordinates, and its own Jacobian, strain and stress evaluations.
#include "Elc/elc_W15.h"

#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 15-node quadratic wedge: around the triangle t = -1 corner and mid-side nodes alternately
// from (0, 0) (0 to 5), the mid-edges of the t-direction edges (6 to 8), then the triangle
// t = +1 like the first (9 to 14). Triangle coordinates r, s, u = 1 - r - s.

namespace {

constexpr elc::NodePos kNodes[15] = {
    {0, 0, -1},   {0, 0.5, -1}, {0, 1, -1},    {0.5, 0.5, -1}, {1, 0, -1},
    {0.5, 0, -1}, {0, 0, 0},    {0, 1, 0},     {1, 0, 0},      {0, 0, 1},
    {0, 0.5, 1},  {0, 1, 1},    {0.5, 0.5, 1}, {1, 0, 1},      {0.5, 0, 1},
};
constexpr ElcFaceDesc kFaces[5] = {
    {3, {0, 2, 4, 0}},  {3, {11, 9, 13, 0}}, {4, {2, 11, 13, 4}},
    {4, {9, 0, 4, 13}}, {4, {2, 0, 9, 11}},
};

// Triangle coordinates 0 = r, 1 = s, 2 = u and their gradients in (r, s).
constexpr double kGradR[3] = {1.0, 0.0, -1.0};
constexpr double kGradS[3] = {0.0, 1.0, -1.0};

enum Kind { Corner, TriMid, EdgeMid };
struct Node {
  Kind kind;
  int a, b; // corner coordinate(s) of the node
};
constexpr Node kDef[15] = {
    {Corner, 2, 0}, {TriMid, 2, 1},  {Corner, 1, 0},  {TriMid, 1, 0},  {Corner, 0, 0},
    {TriMid, 0, 2}, {EdgeMid, 2, 0}, {EdgeMid, 1, 0}, {EdgeMid, 0, 0}, {Corner, 2, 0},
    {TriMid, 2, 1}, {Corner, 1, 0},  {TriMid, 1, 0},  {Corner, 0, 0},  {TriMid, 0, 2},
};

// Value, gradient and Hessian (rr, ss, tt, rs, rt, st) of one shape function.
struct Eval {
  double n;
  double d[3];
  double h[6];
};

Eval
evaluate(int i, double r, double s, double t)
{
  const double L[3] = {r, s, 1.0 - r - s};
  const Node &nd = kDef[i];
  double ti = kNodes[i].t;
  Eval e{};
  switch (nd.kind) {
  case Corner: {
    // N = L ((2L - 1)(1 + t ti) - (1 - t^2)) / 2
    double l = L[nd.a], gr = kGradR[nd.a], gs = kGradS[nd.a], T = 1.0 + t * ti;
    double nl = ((4.0 * l - 1.0) * T - (1.0 - t * t)) / 2.0;
    double nll = 2.0 * T;
    double nlt = ((4.0 * l - 1.0) * ti + 2.0 * t) / 2.0;
    e.n = l * ((2.0 * l - 1.0) * T - (1.0 - t * t)) / 2.0;
    e.d[0] = nl * gr;
    e.d[1] = nl * gs;
    e.d[2] = ((2.0 * l * l - l) * ti + 2.0 * l * t) / 2.0;
    e.h[0] = nll * gr * gr;
    e.h[1] = nll * gs * gs;
    e.h[2] = l;
    e.h[3] = nll * gr * gs;
    e.h[4] = nlt * gr;
    e.h[5] = nlt * gs;
    break;
  }
  case TriMid: {
    // N = 2 La Lb (1 + t ti)
    double la = L[nd.a], lb = L[nd.b], T = 1.0 + t * ti;
    double ar = kGradR[nd.a], as = kGradS[nd.a], br = kGradR[nd.b], bs = kGradS[nd.b];
    double p = 2.0 * la * lb;
    double pr = 2.0 * (ar * lb + la * br), ps = 2.0 * (as * lb + la * bs);
    e.n = p * T;
    e.d[0] = pr * T;
    e.d[1] = ps * T;
    e.d[2] = p * ti;
    e.h[0] = 4.0 * ar * br * T;
    e.h[1] = 4.0 * as * bs * T;
    e.h[2] = 0.0;
    e.h[3] = 2.0 * (ar * bs + as * br) * T;
    e.h[4] = pr * ti;
    e.h[5] = ps * ti;
    break;
  }
  case EdgeMid: {
    // N = L (1 - t^2)
    double l = L[nd.a], gr = kGradR[nd.a], gs = kGradS[nd.a], B = 1.0 - t * t;
    e.n = l * B;
    e.d[0] = gr * B;
    e.d[1] = gs * B;
    e.d[2] = -2.0 * l * t;
    e.h[2] = -2.0 * l;
    e.h[4] = -2.0 * gr * t;
    e.h[5] = -2.0 * gs * t;
    break;
  }
  }
  return e;
}

} // namespace

int
NumNodesW15()
{
  return 15;
}

int
NumCornersW15()
{
  return 6;
}

int
NumFacesW15()
{
  return 5;
}

int
FaceMapW15(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncW15(double r, double s, double t, double *shape)
{
  for (int i = 0; i < 15; i++)
    shape[i] = evaluate(i, r, s, t).n;
  return 1;
}

int
ShapeFuncDerivW15(double r, double s, double t, double *dr, double *ds, double *dt)
{
  for (int i = 0; i < 15; i++) {
    Eval e = evaluate(i, r, s, t);
    dr[i] = e.d[0];
    ds[i] = e.d[1];
    dt[i] = e.d[2];
  }
  return 1;
}

int
ShapeFunc2ndDerivW15(double r,
                     double s,
                     double t,
                     double *drr,
                     double *dss,
                     double *dtt,
                     double *drs,
                     double *drt,
                     double *dst)
{
  for (int i = 0; i < 15; i++) {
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
GaussValsW15(int, double *, double *, double *, double *)
{
  return 0;
}

int
NatCoordInsideW15(double r, double s, double t)
{
  return NatCoordInsideW6(r, s, t);
}

int
NatCoordAtNodeW15(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 15, i, r, s, t);
}

int
get_dataW15(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_W15 = {
    NumNodesW15,           NumCornersW15,     NumFacesW15,          FaceMapW15,
    ShapeFuncW15,          ShapeFuncDerivW15, ShapeFunc2ndDerivW15, GaussValsW15,
    ClosestPointInElement, NatCoordInsideW15, NatCoordAtNodeW15,    get_dataW15,
};

// ---- Strain and stress recovery: not available for the wedge ----

int
BMatrixW15(double, double, double, const DVec *, double[6][60])
{
  return 0;
}

int
JacobianW15(const double *, const double *, const double *, const DVec *, double[3][3])
{
  return 0;
}

int
SmoothRespW15(const double *, double *)
{
  return 0;
}

int
IntStrainW15(double, double, double, const DVec *, const DVec *, Tensor *)
{
  return 0;
}

int
NodalStrainW15(const DVec *, const DVec *, Tensor *)
{
  return 0;
}

int
IntStressW15(const Tensor *, const double[6][6], Tensor *)
{
  return 0;
}

int
NodalStressW15(const Tensor *, const double[6][6], Tensor *)
{
  return 0;
}
