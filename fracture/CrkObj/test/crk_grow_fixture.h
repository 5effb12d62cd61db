#ifndef CRK_GROW_FIXTURE_H
#define CRK_GROW_FIXTURE_H

// Fixtures of the growth tests: front points with simple frames, and flat crack faces whose
// first front carries prescribed stress intensity factors.

#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_lamina_fixture.h"

#include <gtest/gtest.h>

#include <vector>

/// n points along y with e1 = x, e2 = z, e3 = y and no edges.
struct Points {
  std::vector<GeoPoint> pts;
  std::vector<Edge *> edges;
  std::vector<LocBasis> triads;
};
Points points(int n);

/// The arrays of one front's response record.
struct FrontData {
  int n = 0;
  GeoPoint *pts = nullptr;
  Edge **edges = nullptr;
  LocBasis *triads = nullptr;
  SifResp *r = nullptr;
};

class CrkGrowFixture : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  /// A 4 by 1 rectangle whose edge along y = 0 is the front, open edges elsewhere.
  static Lamina strip();
  /// Front frt of the crack subdivided into n_sdv + 1 points.
  static FrontData front_data(Lamina &l, int n_sdv);
  /// Writes the factors into the front's record and marks them available.
  static void set_sifs(FrontData &f,
                       const std::vector<float> &ki,
                       const std::vector<float> &kii = {},
                       const std::vector<float> &kiii = {});
};

int crk_send(OdcObject c,
             const char *sel,
             OdcArg a1 = 0,
             OdcArg a2 = 0,
             OdcArg a3 = 0,
             OdcArg a4 = 0,
             OdcArg a5 = 0);

#endif
