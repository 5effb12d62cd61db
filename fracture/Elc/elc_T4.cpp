// The 4-node tetrahedron (T4): shape functions and their derivatives, integration points, faces
// and the natural-coordinate inside test.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 4-node tetrahedron on r, s, t >= 0, u = 1 - r - s - t >= 0; nodes at the corners r, s, u, t.
// Its inside test serves T10 as well.

namespace {

constexpr elc::NodePos kNodes[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
constexpr ElcFaceDesc kFaces[4] = {
    {3, {0, 1, 3, 0}},
    {3, {1, 2, 3, 0}},
    {3, {2, 0, 3, 0}},
    {3, {0, 2, 1, 0}},
};

} // namespace

int
NumNodesT4()
{
  return 4;
}

int
NumCornersT4()
{
  return 4;
}

int
NumFacesT4()
{
  return 4;
}

int
FaceMapT4(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncT4(double r, double s, double t, double *shape)
{
  shape[0] = r;
  shape[1] = s;
  shape[2] = 1.0 - r - s - t;
  shape[3] = t;
  return 1;
}

int
ShapeFuncDerivT4(double, double, double, double *dr, double *ds, double *dt)
{
  static constexpr double gr[4] = {1, 0, -1, 0}, gs[4] = {0, 1, -1, 0}, gt[4] = {0, 0, -1, 1};
  for (int i = 0; i < 4; i++) {
    dr[i] = gr[i];
    ds[i] = gs[i];
    dt[i] = gt[i];
  }
  return 1;
}

int
ShapeFunc2ndDerivT4(double,
                    double,
                    double,
                    double *drr,
                    double *dss,
                    double *dtt,
                    double *drs,
                    double *drt,
                    double *dst)
{
  for (int i = 0; i < 4; i++) {
    drr[i] = 0.0;
    dss[i] = 0.0;
    dtt[i] = 0.0;
    drs[i] = 0.0;
    drt[i] = 0.0;
    dst[i] = 0.0;
  }
  return 1;
}

// The tetrahedron has no integration rule: it writes nothing and still answers 1, which is
// what the table has always given for it; only the surface rules are ever asked for.
int
GaussValsT4(int, double *, double *, double *, double *)
{
  return 1;
}

int
NatCoordInsideT4(double r, double s, double t)
{
  const double L[4] = {r, s, t, 1.0 - r - s - t};
  int near = 0;
  for (double v : L) {
    if (!(v > -0.001 && v < 1.001))
      return 0;
    if (v < 0.05 || v > 0.95)
      near = 1;
  }
  return near ? 2 : 1;
}

int
NatCoordAtNodeT4(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 4, i, r, s, t);
}

int
get_dataT4(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_T4 = {
    NumNodesT4,          NumCornersT4,     NumFacesT4,
    FaceMapT4,           ShapeFuncT4,      ShapeFuncDerivT4,
    ShapeFunc2ndDerivT4, GaussValsT4,      ClosestPointInElement,
    NatCoordInsideT4,    NatCoordAtNodeT4, get_dataT4,
};
