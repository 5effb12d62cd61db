// The model file: a model of several levels written and read back in both forms, and damaged
// files refused.

#include "Gbl/gbl_fys.h"
#include "Gbl/test/gbl_fys_fixture.h"

#include "Att/att_mm.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_file.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The file without its two dates, which differ from one save to the next.
std::string
undated(std::string bytes)
{
  // The dates fill bytes 209 to 258, each 24 characters and a newline. Shorter input is returned
  // unchanged, as replace would throw for a start past the end.
  if (bytes.size() > 259)
    bytes.replace(209, 50, 50, '-');
  return bytes;
}

Sas_arg
rec(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Adds the smaller model these tests save, with links and one crack code but no tables or MSH
// level. build() expects reset state, which SetUp gives once and a loop must restore itself.
class GblFys : public GblFysTest {
protected:
  // Four levels: a tetrahedron at GEO and SRG, a cube at SDM and SDV, with GEO faces linked
  // down to SDM faces and the GEO region to the SDM region.
  void build()
  {
    RedFixture geo = red_build_tetrahedron(GEO_MODEL, check);
    RedFixture sdm = red_build_cube(SDM_MODEL, check);
    red_build_tetrahedron(SRG_MODEL, check);
    red_build_cube(SDV_MODEL, check);
    // The tetrahedron's four faces pair with the first four of the cube. SDM is built beforehand
    // because the links store the addresses of its faces.
    for (size_t i = 0; i < geo.f.size(); i++)
      sas_geo_face(SET_G_D_PTR, rec(geo.f[i]->a_ptr), rec(sdm.f[i]), 0, 0);
    sas_geo_region(SET_G_D_PTR, rec(geo.regions[0]->a_ptr), rec(sdm.regions[0]), 0, 0);
    sas_face(SET_FRAC_CODE, rec(geo.f[1]->a_ptr), 0x0101, 0, 0);
  }
};

TEST_F(GblFys, WriteReadWriteIsByteIdenticalInBothForms)
{
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    gbl_vldrreset();
    build();
    ASSERT_EQ(gbl_write_fys(path("a").c_str(), "", ascii), 1);
    const std::string first = gbl_fys_slurp(path("a"));
    ASSERT_GT(first.size(), 546u);
    // The file type takes 10 bytes from 193 and the version 6 from 203, which brings the dates to
    // 209.
    EXPECT_EQ(first.compare(193, 16, " FS State\n03.02\n"), 0);
    EXPECT_EQ(first[259], ascii ? 'F' : 'U');
    // The marker is 34 bytes long and follows the 512-byte header, so the data starts at 546.
    EXPECT_EQ(first.compare(512, 34, "This file contains red & att data\n"), 0);

    gbl_vldrreset();
    // Starting from -1 shows that the read itself filled in both numbers.
    int vers[2] = {-1, -1};
    ASSERT_EQ(gbl_read_fys(path("a").c_str(), vers, ascii), 1);
    EXPECT_EQ(vers[0], 3);
    EXPECT_EQ(vers[1], 2);
    EXPECT_EQ(red_check_report(), "");

    // The links read back are addresses again: GEO face to SDM face.
    redPushModel();
    // red_g_b walks the current model, which is shared state, so the level is selected between a
    // push and a pop.
    red_setmodel(GEO_MODEL);
    Face *gf = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
    ASSERT_NE(gf, nullptr);
    Face *df = reinterpret_cast<Face *>(sas_geo_face(GET_G_D_PTR, rec(gf->a_ptr), 0, 0, 0));
    ASSERT_NE(df, nullptr);
    // The record's pointer back to its own face shows that the link reached a real descriptor and
    // not a leftover id.
    EXPECT_EQ(reinterpret_cast<Face_attrib *>(df->a_ptr)->f_ptr, df);
    EXPECT_EQ(reinterpret_cast<Face_attrib *>(df->a_ptr)->sub_type, SDM_FACE);
    int nef = 0;
    red_g_nef(gf, &nef);
    EXPECT_EQ(nef, 3);
    redPopModel();

    ASSERT_EQ(gbl_write_fys(path("b").c_str(), "", ascii), 1);
    EXPECT_EQ(undated(gbl_fys_slurp(path("b"))), undated(first));
  }
  testing::internal::CaptureStdout();
  red_mem_rpt();
  const std::string rpt = testing::internal::GetCapturedStdout();
  EXPECT_NE(rpt.find("\nDescriptor type : VERTEXUSE\nAllocated packets : "), std::string::npos);
  EXPECT_NE(rpt.find("\nGrand Totals::\n"), std::string::npos);
}

TEST_F(GblFys, SavingOverAFileKeepsABackupAndNoTemporary)
{
  build();
  ASSERT_EQ(gbl_write_fys(path("a").c_str(), "first", 0), 1);
  const std::string old = gbl_fys_slurp(path("a"));
  ASSERT_EQ(gbl_write_fys(path("a").c_str(), "second", 0), 1);
  EXPECT_EQ(gbl_fys_slurp(path("a.bck")), old);
  // The title begins at byte 33; the space after "second" is its padding.
  EXPECT_EQ(gbl_fys_slurp(path("a")).compare(33, 7, "second "), 0);
  // The directory does not exist, so the save must fail and add no name to the count below.
  EXPECT_EQ(gbl_write_fys((dir_ + "/missing/x.fys").c_str(), "", 0), 0);
  int entries = 0;
  if (DIR *d = opendir(dir_.c_str())) {
    while (dirent *de = readdir(d))
      entries += de->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 2) << "only the file and its backup";
}

TEST_F(GblFys, DamagedFilesAreRefused)
{
  build();
  ASSERT_EQ(gbl_write_fys(path("a").c_str(), "", 0), 1);
  const std::string good = gbl_fys_slurp(path("a"));
  struct Case {
    const char *name;
    std::string bytes;
    const char *said;
  };
  std::string bad_id = good;
  // The first MODEL record: kind count, 11 headers, block kind, field count, id, m_next.
  const size_t m_next = 546 + 4 + 11 * 16 + 4 + 4 + 4;
  // 999 is 0x03E7, stored low byte first. The explicit length 4 keeps the two zero bytes, at which
  // a plain literal would end.
  bad_id.replace(m_next, 4, std::string("\xe7\x03\x00\x00", 4)); // 999
  std::string v1 = good;
  v1.replace(203, 6, "01.05\n");
  std::string v0 = good;
  // Spoils the first byte of the identifier, so the file no longer counts as having a header.
  v0[0] = '0';
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), ""},
      {"id out of range", bad_id, "damaged topology section"},
      {"version 1", v1, "Cannot restart from Version 0 or 1 files."},
      {"no header", v0, "Files from version 0 cannot be read into the current VELDRIX version.\n"},
      {"no marker", good.substr(0, 530), ""},
  };
  // Each case starts from reset state, so the final check judges only what the refused read left
  // behind. The marker case is cut at 530, 18 bytes into the marker.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gbl_fys_spit(path("bad"), c.bytes);
    gbl_vldrreset();
    int vers[2];
    testing::internal::CaptureStdout();
    const int r = gbl_read_fys(path("bad").c_str(), vers, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 0);
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(red_check_report(), "");
  }
}

} // namespace
