// The crack opening at a point by the analysis type of the program state, and its
// finite-element road through the result mesh of the host (a file of its own, so that the
// libraries that only measure cracks need no result mesh).

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/crk_utl_int.h"
#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_pending.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr float kDefaultTol = 0.01f;

} // namespace

int
Crk_GetPointCds(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd)
{
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (type == 0)
    return Crk_GetPointCds_Ait(f, point, loc_basis, point_cd);
  if (type == 1) {
    if (Crk_GetPointCds_Fem(f, point, loc_basis, point_cd))
      return 1;
    return Crk_GetPointCds_Ait(f, point, loc_basis, point_cd);
  }
  *point_cd = {0, 0, 0};
  std::printf("crk_utl: analysis type not BEM or FEM\n");
  return 0;
}

int
Crk_GetPointCds_Fem(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd)
{
  *point_cd = {0, 0, 0};
  elcHandle *mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp)
    return 0;
  float tol = mrp->tol > 0.0f ? mrp->tol : kDefaultTol;
  float val[MRP_MAX_NODE_VALUES + MRP_MAX_ELEM_VALUES] = {};
  // A side whose query fails has no displacement: the point is reported failed so that the
  // callers repair it instead of taking an opening against an undefined value.
  if (!mrpQuery(mrp, *point, &tol, val, 3, 1)) {
    std::printf("Crk_GetPointCds: error getting MRP value on crack Main side\n");
    return 0;
  }
  const GeoPoint d_main{val[0], val[1], val[2]};
  if (crk_on_symmetry_side(f)) {
    crk_symmetric_opening(loc_basis, d_main, point_cd);
    return 1;
  }
  tol = mrp->tol > 0.0f ? mrp->tol : kDefaultTol;
  if (!mrpQuery(mrp, *point, &tol, val, 4, 1)) {
    std::printf("Crk_GetPointCds: error getting MRP value on crack Other side\n");
    return 0;
  }
  const GeoPoint d_mate{val[0], val[1], val[2]};
  crk_pair_opening(loc_basis, d_main, d_mate, point_cd);
  return 1;
}
