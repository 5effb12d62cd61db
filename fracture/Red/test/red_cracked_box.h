#ifndef RED_CRACKED_BOX_H
#define RED_CRACKED_BOX_H

// The fixture of the tests of vertex and face edits on a crack: the two-region box with its
// interior square torn on every level and coded as one crack whose rim is front.

#include "Gas/test/test_crack.h"
#include "Gbl/gbl_fys.h"
#include "Red/red_crk.h"
#include "Red/red_tearhier.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"

#include <unistd.h>

#include <string>
#include <vector>

namespace red_hedit_test {

class RedCrackedBox : public RedLevelEdit {
protected:
  /// sq_ the main face of the crack, copy_ the other side.
  void cracked()
  {
    reset();
    ASSERT_EQ(red_two_region_build(&sq_, nullptr, nullptr), 1);
    ASSERT_EQ(red_tr_gf(sq_), 1);
    red_setmodel(GEO_MODEL);
    for (Face *g : faces_of(GEO))
      if (g != sq_ && rh_fdesc(g) == rh_fdesc(sq_))
        copy_ = g;
    ASSERT_NE(copy_, nullptr);
    const OdcObject crk = test_crack_new(gasThreeDCrack, nullptr);
    red_SetGeoFaceCrkNum(sq_, copy_, crk);
    int n = 0;
    red_g_nef(sq_, &n);
    std::vector<Edge *> rim(static_cast<size_t>(n), nullptr);
    red_g_eflist(sq_, rim.data(), n);
    for (Edge *e : rim) {
      sas_SetCrkGeoEdge(e, crk);
      sas_SetDCedge(e, eFrntBdry);
    }
    ASSERT_EQ(red_SetAllCrackCodes(crk), 1);
    ASSERT_EQ(sas_GetMateFace(sq_), copy_);
    check_all("cracked");
  }
  /// A GEO edge drawn with red_a_ge between two points of the main crack face (x = 1).
  Edge *crack_edge(float y0, float z0, float y1, float z1)
  {
    red_setmodel(GEO_MODEL);
    Map_pnt pts[2] = {red_face_point(sq_, 1, y0, z0, 1e-3f), red_face_point(sq_, 1, y1, z1, 1e-3f)};
    Edge *e = nullptr;
    Face *f = nullptr;
    return red_a_ge(pts, &e, &f) == 1 ? e : nullptr;
  }
  /// The model written to a model file (binary, then ASCII) and read back gives the same five
  /// levels, and written again the same bytes (unless same_bytes is false: the objects of the
  /// test crack class come back under names of their own).
  void expect_round_trip(const char *name, bool same_bytes = true)
  {
    char tmpl[] = "/tmp/red_hvface_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/a", again = dir + "/b";
    gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
    const std::string snap = red_hier_snapshot();
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(ascii);
      ASSERT_EQ(gbl_write_fys(path.c_str(), name, ascii), 1);
      reset();
      test_crack_register_reader();
      int vers[2] = {0, 0};
      ASSERT_EQ(gbl_read_fys(path.c_str(), vers, ascii), 1);
      check_all("read");
      EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
      ASSERT_EQ(gbl_write_fys(again.c_str(), name, ascii), 1);
      if (same_bytes) {
        EXPECT_EQ(slurp(path), slurp(again));
      }
    }
    gbl_fys_set_date(nullptr);
    for (const std::string &f : {path, path + ".bck", again, again + ".bck"})
      unlink(f.c_str());
    rmdir(dir.c_str());
  }
  Face *sq_ = nullptr, *copy_ = nullptr;
};

} // namespace red_hedit_test

#endif
