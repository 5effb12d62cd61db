/*
 * Derives a model class from ZarObject with one extra message that builds a planar patch and adds
 * it to the receiving model.
 */
#include "sweep_model.h"

#include "Gobj/PlnPatch.h"
#include "Gobj/ZarObject.h"
#include "Gobj/gobj_int.h"

#include <iterator>

namespace {

OdcReturnVal
sm_add_patch_by_corners(ODC_METHOD_PARAMS)
{
  // Count, corners and name are passed on unchanged. A null patch is not added, and the caller
  // gets the null back.
  const OdcObject patch = OdcSendFactoryMsg(PlnPatchClass, "new", a1, a2, a3, 0, 0);
  if (patch)
    OdcSendMsg(self, "addSurface", static_cast<OdcArg>(patch), 0, 0, 0, 0, 0);
  return patch;
}

const OdcSelEntry sm_sels[] = {{"addPatchByCorners", sm_add_patch_by_corners}};

} // namespace

ODC_DEFINE_CLASS(SweepModel,
                 "SweepModel",
                 ZarObject,
                 sizeof(ZarObjectRec),
                 sm_sels,
                 std::size(sm_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

OdcObject
new_sweep_model()
{
  return OdcSendFactoryMsg(SweepModelClass, "new", 0, 0, 0, 0, 0);
}
