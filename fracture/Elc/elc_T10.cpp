// The 10-node tetrahedron (T10): shape functions and their derivatives, integration points, faces
// and natural coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 10-node quadratic tetrahedron on r, s, t >= 0, u = 1 - r - s - t >= 0: around the face t = 0
// corner and mid-side nodes alternately from (1, 0, 0) (0 to 5), the mid-edges towards the
// apex (6 to 8), then the apex (0, 0, 1).

namespace {

constexpr elc::NodePos kNodes[10] = {
    {1, 0, 0},   {0.5, 0.5, 0}, {0, 1, 0},     {0, 0.5, 0}, {0, 0, 0},
    {0.5, 0, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}, {0, 0, 0.5}, {0, 0, 1},
};
constexpr ElcFaceDesc kFaces[4] = {
    {3, {0, 2, 9, 0}},
    {3, {2, 4, 9, 0}},
    {3, {4, 0, 9, 0}},
    {3, {0, 4, 2, 0}},
};

// Volume coordinates 0 = r, 1 = s, 2 = t, 3 = u and their gradients in (r, s, t).
constexpr double kGrad[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, -1, -1}};

// Node i is a corner with coordinate a (b < 0) or a mid-edge node between corners a and b.
struct Node {
  int a, b;
};
constexpr Node kDef[10] = {{0, -1}, {0, 1}, {1, -1}, {1, 3}, {3, -1},
                           {3, 0},  {0, 2}, {1, 2},  {3, 2}, {2, -1}};

// Hessian slots rr, ss, tt, rs, rt, st as index pairs.
constexpr int kPair[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};

void
volume_coords(double r, double s, double t, double L[4])
{
  L[0] = r;
  L[1] = s;
  L[2] = t;
  L[3] = 1.0 - r - s - t;
}

} // namespace

int
NumNodesT10()
{
  return 10;
}

int
NumCornersT10()
{
  return 4;
}

int
NumFacesT10()
{
  return 4;
}

int
FaceMapT10(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncT10(double r, double s, double t, double *shape)
{
  double L[4];
  volume_coords(r, s, t, L);
  for (int i = 0; i < 10; i++) {
    const Node &n = kDef[i];
    shape[i] = n.b < 0 ? L[n.a] * (2.0 * L[n.a] - 1.0) : 4.0 * L[n.a] * L[n.b];
  }
  return 1;
}

int
ShapeFuncDerivT10(double r, double s, double t, double *dr, double *ds, double *dt)
{
  double L[4];
  volume_coords(r, s, t, L);
  double *d[3] = {dr, ds, dt};
  for (int i = 0; i < 10; i++) {
    const Node &n = kDef[i];
    for (int k = 0; k < 3; k++)
      d[k][i] = n.b < 0 ? (4.0 * L[n.a] - 1.0) * kGrad[n.a][k]
                        : 4.0 * (kGrad[n.a][k] * L[n.b] + L[n.a] * kGrad[n.b][k]);
  }
  return 1;
}

int
ShapeFunc2ndDerivT10(double,
                     double,
                     double,
                     double *drr,
                     double *dss,
                     double *dtt,
                     double *drs,
                     double *drt,
                     double *dst)
{
  double *h[6] = {drr, dss, dtt, drs, drt, dst};
  for (int i = 0; i < 10; i++) {
    const Node &n = kDef[i];
    for (int k = 0; k < 6; k++) {
      int p = kPair[k][0], q = kPair[k][1];
      h[k][i] = n.b < 0 ? 4.0 * kGrad[n.a][p] * kGrad[n.a][q]
                        : 4.0 * (kGrad[n.a][p] * kGrad[n.b][q] + kGrad[n.a][q] * kGrad[n.b][p]);
    }
  }
  return 1;
}

// No rule, like the linear tetrahedron: nothing written, answer 1.
int
GaussValsT10(int, double *, double *, double *, double *)
{
  return 1;
}

int
NatCoordInsideT10(double r, double s, double t)
{
  return NatCoordInsideT4(r, s, t);
}

int
NatCoordAtNodeT10(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 10, i, r, s, t);
}

int
get_dataT10(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_T10 = {
    NumNodesT10,           NumCornersT10,     NumFacesT10,          FaceMapT10,
    ShapeFuncT10,          ShapeFuncDerivT10, ShapeFunc2ndDerivT10, GaussValsT10,
    ClosestPointInElement, NatCoordInsideT10, NatCoordAtNodeT10,    get_dataT10,
};
