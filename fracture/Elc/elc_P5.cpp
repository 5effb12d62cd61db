// The 5-node pyramid (P5), built on the 8-node brick: shape functions and their derivatives,
// integration points, faces and natural coordinates.
#include "Elc/elc_int.h"
#include "Elc/elc_sup.h"

#include <initializer_list>

// 5-node pyramid: a B8 brick whose face r = -1 is collapsed into the apex (node 4). Its base
// is the face r = +1 with the brick's nodes 0 to 3. Every array is evaluated as the brick's
// eight entries, then entry 4 becomes the sum of entries 4 to 7; entries 5 to 7 are work
// space, so callers pass at least 8 entries.

namespace {

constexpr elc::NodePos kNodes[5] = {
    {1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {-1, 0, 0},
};
constexpr ElcFaceDesc kFaces[5] = {
    {4, {0, 1, 2, 3}}, {3, {0, 4, 1, 0}}, {3, {0, 3, 4, 0}}, {3, {1, 4, 2, 0}}, {3, {2, 4, 3, 0}},
};

void
collapse(double *v)
{
  v[4] = v[4] + v[5] + v[6] + v[7];
}

} // namespace

int
NumNodesP5()
{
  return 5;
}

int
NumCornersP5()
{
  return 5;
}

int
NumFacesP5()
{
  return 5;
}

int
FaceMapP5(const ElcFaceDesc **faces)
{
  *faces = kFaces;
  return 1;
}

int
ShapeFuncP5(double r, double s, double t, double *shape)
{
  ShapeFuncB8(r, s, t, shape);
  collapse(shape);
  return 1;
}

int
ShapeFuncDerivP5(double r, double s, double t, double *dr, double *ds, double *dt)
{
  ShapeFuncDerivB8(r, s, t, dr, ds, dt);
  collapse(dr);
  collapse(ds);
  collapse(dt);
  return 1;
}

int
ShapeFunc2ndDerivP5(double r,
                    double s,
                    double t,
                    double *drr,
                    double *dss,
                    double *dtt,
                    double *drs,
                    double *drt,
                    double *dst)
{
  ShapeFunc2ndDerivB8(r, s, t, drr, dss, dtt, drs, drt, dst);
  for (double *v : {drr, dss, dtt, drs, drt, dst})
    collapse(v);
  return 1;
}

int
GaussValsP5(int order, double *gr, double *gs, double *gt, double *w)
{
  return GaussValsB8(order, gr, gs, gt, w);
}

int
NatCoordInsideP5(double r, double s, double t)
{
  return NatCoordInsideB8(r, s, t);
}

int
NatCoordAtNodeP5(int i, double *r, double *s, double *t)
{
  return elc::node_at(kNodes, 5, i, r, s, t);
}

int
get_dataP5(Region *, ElcFlag *, ElcDataBlock *)
{
  return 1;
}

const ElementClass elc_P5 = {
    NumNodesP5,          NumCornersP5,     NumFacesP5,
    FaceMapP5,           ShapeFuncP5,      ShapeFuncDerivP5,
    ShapeFunc2ndDerivP5, GaussValsP5,      ClosestPointInElement,
    NatCoordInsideP5,    NatCoordAtNodeP5, get_dataP5,
};
