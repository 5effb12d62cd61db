// The ABAQUS shell deck of a cantilever plate written, run through the ABAQUS stand-in and read
// back through the commands' prompts, against beam theory.

#include "Ait/ait.h"
#include "CrkObj/test/crk_shell_fixture.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_abaqus.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Red/test/red_shell_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using crk_shell_test::CrkShell;

class GblFemShellDeck : public CrkShell {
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
    if (!HasFailure())
      std::filesystem::remove_all(dir_);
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

// A strip of ten unit quadrilaterals along x, of thickness 0.1 and modulus 200000 with no
// lateral contraction, clamped along its edge x = 0 and under a uniform pressure p: the deck of
// quadratic elements written through the shell deck command, run through the stand-in and read
// back by the shell results command gives the cantilever's tip deflection p L^4 / (8 E I) of
// beam theory within 3%.
TEST_F(GblFemShellDeck, CantileverStripDeckFromTheModel)
{
  reset();
  crk_SetClasses();
  std::vector<Face *> faces;
  ASSERT_EQ(red_shell_plate_build(10, 1, &faces, nullptr), 1);
  const float young = 200000, thick = 0.1f, p = 1e-4f, length = 10;
  int gp = 0;
  gas_NewGPs("strip_gp", 1, &gp);
  gasLP lp{};
  ASSERT_EQ(gas_GetGPs(gp, 0, &lp), gasTrue);
  lp.thickness = thick;
  ASSERT_EQ(gas_SetGPs(gp, 0, &lp), gasTrue);
  gasMatProps mat{};
  ASSERT_EQ(gas_GetMPs(lp.mp_num, &mat), gasTrue);
  ASSERT_NE(mat.mp_handle, nullptr);
  mat.mp_handle->E11 = young;
  mat.mp_handle->v12 = 0;
  for (Face *f : red_hedit_test::faces_of(GEO))
    sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
  // The clamp: every component of the edge x = 0 held at zero.
  gasEdgeBCs clamp{};
  clamp.cs_num = -1;
  clamp.mrp_num = -1;
  for (gasBoolean &f : clamp.force)
    f = gasFalse;
  int key = -1;
  gas_AddEdgeBCs(&clamp, &key);
  Edge *root = edge(0, 0, 0, 1);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(sas_geo_edge(ADD_BC, reinterpret_cast<Sas_arg>(root->a_ptr), key, 0, 0), nullptr);
  // The pressure on every face, in the faces' own frames.
  gasFaceBCs press{};
  press.local = 1;
  press.cs_num = -1;
  press.mrp_num = -1;
  for (gasBoolean &f : press.force)
    f = gasTrue;
  press.unif_val[0] = p;
  for (Face *f : red_hedit_test::faces_of(GEO)) {
    int k = -1;
    gas_AddFaceBCs(&press, &k);
    ASSERT_NE(sas_geo_face(ADD_BC, reinterpret_cast<Sas_arg>(f->a_ptr), k, 0, 0), nullptr);
  }
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  const char *old_path = std::getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", (std::string(GBL_STANDIN_DIR) + ":" + saved_path).c_str(), 1);
  unsetenv("FR_STANDIN_MODE");
  testing::internal::CaptureStdout();
  host_prompt_preset("strip");
  const int written = write_abaqusSHELLinp(1);
  host_prompt_preset("strip.inp");
  const int ran = written ? run_abaqus(0) : 0;
  host_prompt_preset("strip.fil");
  const int read = ran ? read_abaqusSHELLfil() : 0;
  const std::string out = testing::internal::GetCapturedStdout();
  setenv("PATH", saved_path.c_str(), 1);
  ASSERT_EQ(written, 1) << out;
  ASSERT_EQ(ran, 1) << out << slurp("strip_ccx.log") << slurp("strip.inp");
  ASSERT_EQ(read, 1) << out;
  // The deflection at the free end, as the results command stored it for each analysis node
  // (the third slot: the displacement along z).
  int nn = 0;
  AitGetNumNodes(&nn);
  double tip = 0;
  int at_tip = 0;
  for (int nd = 1; nd <= nn; ++nd) {
    Ait3DVect c{};
    AitGetCoord(nd, &c);
    float *values = nullptr;
    int *codes = nullptr;
    if (std::fabs(c.x - length) < 1e-4f) {
      ASSERT_EQ(AitGetNodeResponse(nd, &values, &codes), 1) << nd;
      tip += values[2];
      ++at_tip;
    }
  }
  ASSERT_GT(at_tip, 0);
  tip /= at_tip;
  const double inertia = 1.0 * thick * thick * thick / 12;
  const double beam = p * 1.0 * std::pow(length, 4) / (8 * young * inertia);
  EXPECT_NEAR(std::fabs(tip) / beam, 1.0, 0.03) << tip << " against " << beam << "\n"
                                                << slurp("strip.inp");
}

} // namespace
