// The 2-node line (L2): shape functions and their derivatives, integration points and natural
// coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

// 2-node line on 0 <= r <= 1.

namespace {

// Interpolates linearly in r between two nodes and gathers the line's functions in the table
// elc_L2. The other two coordinates are ignored throughout, and the derivative functions leave the
// arrays for them unwritten.
constexpr elc::NodePos kNodes[2] = {{0, 0, 0}, {1, 0, 0}};

} // namespace

int
NumNodesL2()
{
  return 2;
}

int
NumCornersL2()
{
  return 2;
}

int
NumFacesL2()
{
  return 0;
}

// The answer 0 goes with the face count of 0; the caller's pointer is left as it was.
int
FaceMapL2(const ElcFaceDesc **)
{
  return 0;
}

int
ShapeFuncL2(double r, double, double, double *shape)
{
  shape[0] = 1.0 - r;
  shape[1] = r;
  return 1;
}

int
ShapeFuncDerivL2(double, double, double, double *dr, double *, double *)
{
  dr[0] = -1.0;
  dr[1] = 1.0;
  return 1;
}

int
ShapeFunc2ndDerivL2(
    double, double, double, double *drr, double *, double *, double *, double *, double *)
{
  drr[0] = 0.0;
  drr[1] = 0.0;
  return 1;
}

// No rule: the arrays stay untouched.
int
GaussValsL2(int, double *, double *, double *, double *)
{
  return 0;
}

// The ends carry a tolerance of 0.001, so r = 1.0005 still counts as inside.
int
NatCoordInsideL2(double r, double, double)
{
  return r > -0.001 && r < 1.001 ? 1 : 0;
}

int
NatCoordAtNodeL2(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 2, i, r, s, t);
}

int
get_dataL2(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_L2 = {
    NumNodesL2,         NumCornersL2,     NumFacesL2,          FaceMapL2,
    ShapeFuncL2,        ShapeFuncDerivL2, ShapeFunc2ndDerivL2, GaussValsL2,
    ClosestPointOnEdge, NatCoordInsideL2, NatCoordAtNodeL2,    get_dataL2,
};
