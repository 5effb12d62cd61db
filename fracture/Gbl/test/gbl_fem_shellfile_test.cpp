// The shell form of the neutral FE file and its crack-face normals, written through the
// command's prompt from a surface-meshed cube, against golden files, and read back with the
// solid file by the ANSYS deck writer.

#include "CrkObj/test/crk_shell_fixture.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Trn/Trn_AnsysIo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using crk_shell_test::CrkShell;

class GblFemShellFile : public CrkShell {
protected:
  void SetUp() override
  {
    CrkShell::SetUp();
    char tmpl[] = "/tmp/gbl_femshell_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_NE(getcwd(home_, sizeof home_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    host_prompt_preset(nullptr);
  }
  void TearDown() override
  {
    host_prompt_preset(nullptr);
    gbl_fem_done();
    EXPECT_EQ(chdir(home_), 0);
    // A failed test leaves its files to look at.
    if (!HasFailure()) {
      for (const char *f : {"cube.v1.fem", "cube.v1.sfem", "cube.v1.nrm", "cube.v1.scdb"})
        std::remove((dir_ + "/" + f).c_str());
      rmdir(dir_.c_str());
    }
    CrkShell::TearDown();
  }
  std::string dir_;
  char home_[4096] = {};
};

std::string
slurp(const std::string &name)
{
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int
count_of(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// The unit cube surface-meshed with one quadrilateral per side and not volume-meshed is a
// quadratic shell model of 20 nodes and 6 elements. A cancelled prompt writes nothing; the name
// "cube.v1" gives the solid file, the shell file and the normals file (empty: no crack) under
// that whole base name; the ANSYS deck writer reads both files into one deck of the shell's
// nodes and elements.
TEST_F(GblFemShellFile, CubeShellThroughTheCommand)
{
  const int n[3] = {1, 1, 1};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_output_fem_shell(), 0);
  host_prompt_preset("cube.v1");
  const int ok = gbl_output_fem_shell();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ok, 1) << out;
  const std::string golden = std::string(GBL_STAGS_GOLDEN_DIR) + "/cube_shell";
  EXPECT_EQ(slurp("cube.v1.fem"), slurp(golden + ".fem"));
  EXPECT_EQ(slurp("cube.v1.sfem"), slurp(golden + ".sfem"));
  std::ifstream nrm("cube.v1.nrm");
  EXPECT_TRUE(nrm.good()) << "the normals file is written";
  EXPECT_EQ(slurp("cube.v1.nrm"), "");
  testing::internal::CaptureStdout();
  const int cdb =
      ans_convert_fem_cdb(1, "cube.v1.fem", 1, "cube.v1.sfem", 1, "cube.v1.scdb", 0, -1);
  const std::string cdb_out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(cdb, 1) << cdb_out;
  const std::string deck = slurp("cube.v1.scdb");
  EXPECT_NE(deck.find("NUMOFF,NODE,20\nNUMOFF,ELEM,6\n"), std::string::npos) << deck;
  EXPECT_EQ(count_of(deck, "      5      1      1      0      0      0      0      8      0"), 6);
}

} // namespace
