// Cracked models through the model file: a crack read from a geometry file, written in both
// forms and read back, keeps its fronts and their vertices, and the third write is the first
// byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Utl/lst.h"

namespace {

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Per crack in table order: its type, then per front the positions of its vertices.
struct CrackShape {
  int type = -1;
  std::vector<std::vector<GeoPoint>> fronts;
};

std::vector<CrackShape>
crack_shapes()
{
  std::vector<CrackShape> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject crk = 0;
    if (!gas_GetCRK(gas_CrknumOfSlot(slot), &crk))
      continue;
    CrackShape s;
    s.type = static_cast<int>(OdcSendMsg(crk, "typeOf", 0, 0, 0, 0, 0, 0));
    const int nf = static_cast<int>(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0));
    for (int f = 0; f < nf; f++) {
      lstHandle vl = nullptr;
      OdcSendMsg(crk, "getFrontVLST", f, OdcPtrToArg(&vl), 0, 0, 0, 0);
      std::vector<GeoPoint> pts;
      if (vl)
        for (lstPos p = lstFIRST(vl); p && p != lstEND(vl); p = lstNEXT(vl, p)) {
          lstPtr d = nullptr;
          lstRETRIEVE(vl, p, &d);
          if (d)
            pts.push_back(gbl_vertex_xyz(*reinterpret_cast<Vertex **>(d)));
        }
      s.fronts.push_back(pts);
    }
    out.push_back(s);
  }
  return out;
}

class GblFysCrack : public GblModel {
protected:
  void load(const char *name)
  {
    // As at start-up: the crack table reads the cracks through their classes.
    crk_SetClasses();
    const std::string path = std::string(FR_GBL_GROUP_GEOM_DIR) + "/" + name;
    FILE *fd = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fd, nullptr) << path;
    const int ok = gbl_readgeom(fd);
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << path << ": " << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  }

  /// The model in memory written in both forms, read back, written and read again: same
  /// cracks, fronts and front vertices, and the third write equal to the first.
  void expect_round_trip(const char *title)
  {
    const std::vector<CrackShape> before = crack_shapes();
    ASSERT_FALSE(before.empty());
    gbl_fys_set_date("Tue Dec 29 00:00:00 2026  \n");
    const std::string base = "/tmp/gbl_fys_crack_" + std::to_string(getpid());
    for (int ascii : {0, 1}) {
      SCOPED_TRACE(ascii ? "ASCII" : "binary");
      const std::string a = base + (ascii ? "_a.afys" : "_a.fys");
      const std::string b = base + (ascii ? "_b.afys" : "_b.fys");
      const std::string c = base + (ascii ? "_c.afys" : "_c.fys");
      int vers[2];
      ASSERT_EQ(gbl_write_fys(a.c_str(), title, ascii), 1);
      gbl_vldrreset();
      ASSERT_EQ(gbl_read_fys(a.c_str(), vers, ascii), 1) << messages();
      ASSERT_EQ(gbl_write_fys(b.c_str(), title, ascii), 1);
      gbl_vldrreset();
      ASSERT_EQ(gbl_read_fys(b.c_str(), vers, ascii), 1) << messages();
      const std::vector<CrackShape> after = crack_shapes();
      ASSERT_EQ(after.size(), before.size());
      for (size_t k = 0; k < after.size(); k++) {
        EXPECT_EQ(after[k].type, before[k].type) << "crack " << k;
        ASSERT_EQ(after[k].fronts.size(), before[k].fronts.size()) << "crack " << k;
        for (size_t f = 0; f < after[k].fronts.size(); f++) {
          const auto &p = before[k].fronts[f], &q = after[k].fronts[f];
          ASSERT_EQ(q.size(), p.size()) << "crack " << k << " front " << f;
          for (size_t i = 0; i < p.size(); i++) {
            EXPECT_NEAR(q[i].x, p[i].x, 1e-6) << k << " " << f << " " << i;
            EXPECT_NEAR(q[i].y, p[i].y, 1e-6) << k << " " << f << " " << i;
            EXPECT_NEAR(q[i].z, p[i].z, 1e-6) << k << " " << f << " " << i;
          }
        }
      }
      ASSERT_EQ(gbl_write_fys(c.c_str(), title, ascii), 1);
      // The crack table keeps each crack's live object handle, which alternates between two
      // slots of the object table from one read to the next; every other byte is the same.
      EXPECT_TRUE(slurp(c) == slurp(a)) << "the third write is the first";
      for (const std::string &p : {a, b, c}) {
        unlink(p.c_str());
        unlink((p + ".bck").c_str());
      }
    }
    gbl_fys_set_date(nullptr);
  }
};

TEST_F(GblFysCrack, CrackedBoxFromItsGeometryFileSurvivesTheModelFile)
{
  load("cracked_box.dat");
  const std::vector<CrackShape> cracks = crack_shapes();
  ASSERT_EQ(cracks.size(), 1u);
  ASSERT_GE(cracks[0].fronts.size(), 1u);
  EXPECT_GE(cracks[0].fronts[0].size(), 2u);
  expect_round_trip("cracked box");
}

} // namespace
