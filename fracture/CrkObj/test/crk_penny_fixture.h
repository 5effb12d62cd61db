#ifndef CRK_PENNY_FIXTURE_H
#define CRK_PENNY_FIXTURE_H

// A meshed penny crack: a flat polygonal disk face of unit radius in the plane z = 0, held on all
// five levels, its edges subdivided and the face meshed in triangles, with the crack codes set on
// the geometry and the mesh levels. The disk is the crack's only face, on the symmetry side or
// on the main side; its boundary is the crack's one closed front.

#include "CrkObj/crk_threed.h"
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

/// The shape of a penny: polygon sides, segments per side, crack side of the disk.
struct CrkPennyShape {
  int sides = 48;
  int segments = 2;
  DSentity side = sSymm;
};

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

private:
  void code();
};

#endif
