#ifndef GBL_FYS_FIXTURE_H
#define GBL_FYS_FIXTURE_H

// A model of all five levels with geometry, attributes of every level, simulation tables naming
// geometry-level entities and a crack pair, for the tests of the model file.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/test/red_build.h"

#include <gtest/gtest.h>

#include <string>

/// Ids of what the tests look at after reading.
struct GblFysIds {
  int middle, top, bottom, curved, ring_vertex, cut_region;
  int msh_face, sdv_face_of_msh;
};

/// Builds the model and its tables into the reset program state.
GblFysIds gbl_fys_build_model(const RedStepCheck &check);
/// The position of a vertex.
GeoPoint gbl_fys_xyz(Vertex *v);
/// The date every save of the tests stamps.
inline constexpr char gbl_fys_test_date[] = "Tue Mar  4 10:20:30 2031";

/// A reset program state, saves stamped with gbl_fys_test_date, and a directory of the test's
/// own (removed with what it holds afterwards).
class GblFysTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::string path(const char *n) const
  {
    return dir_ + "/" + n;
  }
  static void check(const char *step);

  std::string dir_;
};

/// The bytes of a file ("" when it cannot be read); writes a file with the bytes.
std::string gbl_fys_slurp(const std::string &path);
void gbl_fys_spit(const std::string &path, const std::string &bytes);

#endif
