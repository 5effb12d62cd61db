// Merging of two three-dimensional cracks: the receiver's faces and edges pass to the other
// crack, which survives, and the receiver frees itself.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup_int.h"
#include "Odcp/odc_object.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/red_nmanif.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <vector>

using namespace crksup;

OdcReturnVal
MergeCracks(ODC_METHOD_PARAMS)
{
  const auto other = static_cast<OdcObject>(a1);
  if (!other || other == self) {
    utl_echo_printf("ThreeDCrk.MergeCracks: no other crack to merge with.\n");
    return 0;
  }
  KeepLevel keep;
  set_level(GEO);
  // The receiver's main-side faces and the distinct edges on them.
  std::vector<Face *> faces;
  std::vector<Edge *> edges;
  for (Face *f : level_faces()) {
    if (!sas_FaceIsPartOfCrkObj(f, self) || sas_GetDSface(f) != sMain)
      continue;
    faces.push_back(f);
    for (Edge *e : edges_of(f))
      if (std::find(edges.begin(), edges.end(), e) == edges.end())
        edges.push_back(e);
  }
  for (Face *f : faces) {
    red_d_sdmarea(f);
    set_level(GEO);
  }
  for (Edge *e : edges) {
    red_sqz_hge(e);
    set_level(GEO);
  }
  if (!red_CrackCrackNormals(self, other)) {
    utl_echo_printf("ThreeDCrk.MergeCracks: the crack normals cannot be made consistent.\n");
    return 0;
  }
  red_ReplaceCrackNum(self, other);
  red_RemoveFaceSides(static_cast<int>(faces.size()), faces.data());
  red_RemoveEdgeSides(static_cast<int>(edges.size()), edges.data());
  OdcSendMsg(self, "free", 0, 0, 0, 0, 0, 0);
  return 1;
}
