#ifndef CRK_PENNY_FIXTURE_H
#define CRK_PENNY_FIXTURE_H

// The meshed penny crack of crk_penny_model.h as a test fixture, with the module's vector helpers.

#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_penny_model.h"
#include "CrkObj/test/crk_send.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace crk_penny {

using crk_test::ptr;
using crk_test::send;

using crksup::cross;
using crksup::dot;
using crksup::norm;
using crksup::sub;

} // namespace crk_penny

class CrkPennyFixture : public testing::Test {
protected:
  /// Builds the penny (program state reset, crack classes installed, boundary-element analysis
  /// type with empty tables).
  void build(const CrkPennyShape &shape);
  /// The same for a through crack of a plate.
  void build(const CrkThroughShape &shape);
  /// The same for a penny graded towards its front.
  void build(const CrkGradedPennyShape &shape);
  void TearDown() override;
  GeoPoint at(Vertex *v);
  void adopt(const CrkPennyModel &m);

  static constexpr float kRadius = 1.0f;
  CrkPennyShape shape;
  Face *geo = nullptr;
  OdcObject crk = 0;
  int mesh_front_verts = 0;
  std::vector<Edge *> front_edges, inner_edges;
};

#endif
