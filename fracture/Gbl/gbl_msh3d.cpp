// Volume meshing services: trilinear maps, sweeps, tetrahedra and automatic meshing of the
// subdomain regions, and the clearing of volume meshes.

#include "Gbl/gbl_msh3d.h"

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gsw/gsw_GenDisp.h"

namespace {

// Runs one volume mesher from the table shared with the surface services and turns its answer into
// a plain result. Each run first gets a tolerance scaled to the model, then calls the mesher
// inside a GblKeepLevel scope, and touches the display only after that scope has closed.
constexpr DspObj kSdvObject = 3;
constexpr DspObj kMshObject = 4;

void
rebuild()
{
  gsw_BuildDisplayableObject(kMshObject);
  gsw_BuildFeatureView(3);
  gsw_PresentFeatureView();
}

// Both display objects are rebuilt even after a failed sweep, but the feature view only after a
// success. Counts and arrays are passed on unchecked, so each count must match its array.
int
sweep(SweptMeshDsc *d, bool crack_front)
{
  if (!d)
    return 0;
  float tol = gbl_msh3d_tolerance();
  GblMesher *m = gbl_mesher();
  int ok = 0;
  {
    GblKeepLevel keep;
    ok = (crack_front ? m->sweep3d_crkfrt : m->sweep3d)(&tol, d->num_src, d->src_face, d->num_tgt,
                                                        d->tgt_face, d->num_swp, d->swp_edge,
                                                        d->reg, d->flag);
  }
  gsw_BuildDisplayableObject(kSdvObject);
  gsw_BuildDisplayableObject(kMshObject);
  if (ok == 1) {
    gsw_BuildFeatureView(3);
    gsw_PresentFeatureView();
  }
  return ok == 1 ? 1 : 0;
}

} // namespace

// Follows the model's size: a half size of 500 gives 0.0005. It opens its own GblKeepLevel scope.
float
gbl_msh3d_tolerance(void)
{
  float center[3] = {0, 0, 0}, half = 0;
  {
    GblKeepLevel keep;
    gbl_chk_modelsize(center, &half);
  }
  return half * 1.0e-6f;
}

int
gbl_msh3d_trimap(RegData *reg)
{
  if (!reg || !reg->region)
    return 0;
  float tol = gbl_msh3d_tolerance();
  int ok = 0;
  {
    GblKeepLevel keep;
    ok = gbl_mesher()->trimap3d(&tol, reg->region, 0, nullptr);
  }
  if (ok == 1)
    rebuild();
  return ok == 1 ? 1 : 0;
}

int
gbl_msh3d_trimapcorn(VtsReg *reg)
{
  if (!reg || !reg->reg.region || !reg->vert)
    return 0;
  // The vert array must hold eight entries; their order reaches the mesher unchanged.
  Vertex *corners[8];
  for (int i = 0; i < 8; i++)
    corners[i] = reg->vert[i].vertex;
  float tol = gbl_msh3d_tolerance();
  int ok = 0;
  {
    GblKeepLevel keep;
    ok = gbl_mesher()->trimap3d(&tol, reg->reg.region, 1, corners);
  }
  if (ok == 1)
    rebuild();
  return ok == 1 ? 1 : 0;
}

int
gbl_msh3d_sweep(SweptMeshDsc *dsc)
{
  return sweep(dsc, false);
}

int
gbl_msh3d_sweep_crkfrt(SweptMeshDsc *dsc)
{
  return sweep(dsc, true);
}

// The mesher's result is dropped, so a caller cannot learn of a failure here.
void
gbl_msh3d_arbmesh(RegData *reg)
{
  if (!reg || !reg->region)
    return;
  float tol = gbl_msh3d_tolerance();
  {
    GblKeepLevel keep;
    gbl_mesher()->arbmesh3d(&tol, reg->region, 0, 0);
  }
  rebuild();
}

int
gbl_msh3d_automatic(void)
{
  float tol = gbl_msh3d_tolerance();
  int left = 0;
  {
    GblKeepLevel keep;
    left = gbl_mesher()->automatic3d(&tol);
  }
  // Runs even when regions are left, as others may have been meshed. With 2 left the result is 0.
  rebuild();
  return left == 0 ? 1 : 0;
}

int
gbl_msh3d_delete(RegData *reg)
{
  // A region of another level is refused before the mesher is called.
  if (!reg || !reg->region || reg->r_type != SDM)
    return 0;
  int ok = 0;
  {
    GblKeepLevel keep;
    ok = gbl_mesher()->delete3d(reg->region);
  }
  if (ok != 1)
    return 0;
  rebuild();
  return 1;
}

void
gbl_msh3d_autodelete(void)
{
  if (!gbl_confirmed(" Clear All Meshed Volumes ?"))
    return;
  {
    GblKeepLevel keep;
    gbl_mesher()->autodelete3d();
  }
  rebuild();
}
