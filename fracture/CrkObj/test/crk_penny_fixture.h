#ifndef CRK_PENNY_FIXTURE_H
#define CRK_PENNY_FIXTURE_H

// The meshed penny crack of crk_penny_model.h as a test fixture, with small vector helpers.

#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_penny_model.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace crk_penny {

inline OdcArg
ptr(const void *p)
{
  return OdcPtrToArg(p);
}

inline int
send(OdcObject c, const char *sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return static_cast<int>(OdcSendMsg(c, sel, a1, a2, a3, a4, 0, 0));
}

inline float
len(const GeoPoint &a)
{
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

inline float
dot(const GeoPoint &a, const GeoPoint &b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline GeoPoint
cross(const GeoPoint &a, const GeoPoint &b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline GeoPoint
diff(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace crk_penny

class CrkPennyFixture : public testing::Test {
protected:
  /// Builds the penny (program state reset, crack classes installed, boundary-element analysis
  /// type with empty tables).
  void build(const CrkPennyShape &shape);
  void TearDown() override;
  GeoPoint at(Vertex *v);

  static constexpr float kRadius = 1.0f;
  CrkPennyShape shape;
  Face *geo = nullptr;
  OdcObject crk = 0;
  int mesh_front_verts = 0;
  std::vector<Edge *> front_edges, inner_edges;
};

#endif
