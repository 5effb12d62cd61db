// The command file of a load-case step against golden files: no load case, two and three, the
// macro call of file option 1 with its force files, the user's model merged or not, connected
// by removal (1) or by merging only (2), and the shell model meshed by ANSYS.
#include "Gbl/gbl_lumex_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string
written(const std::vector<std::vector<NodalForce>> &forces, const DgbRunFEM &fem, int shell)
{
  FILE *fp = std::tmpfile();
  EXPECT_EQ(gbl_auto_WriteLumexAcf(fp, "plate", 3, "plate_job", forces, fem, shell), 1);
  std::rewind(fp);
  std::string out;
  for (int c; (c = std::fgetc(fp)) != EOF;)
    out.push_back(char(c));
  std::fclose(fp);
  return out;
}

std::string
golden(const std::string &name)
{
  std::ifstream in(std::string(GBL_LUMEX_GOLDEN_DIR) + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

DgbRunFEM
settings(const char *model, int connect, int file_option)
{
  DgbRunFEM f{};
  f.executable = const_cast<char *>("ansys81");
  f.license = const_cast<char *>("prf");
  f.model = const_cast<char *>(model);
  f.processors = 2;
  f.solver = 0;
  f.solver_tol = 1e-8f;
  f.solver_kuse = 1;
  f.connect = connect;
  f.merge_tol = 0.0001f;
  f.shape_check = 0;
  f.file_option = file_option;
  return f;
}

TEST(GblLumexAcf, Goldens)
{
  const std::vector<NodalForce> lc1 = {{0, {1.5f, 0, -2}}, {9, {0, 3, 0}}};
  const std::vector<NodalForce> lc2 = {{4, {0, 0, 10}}};
  const std::vector<NodalForce> lc3 = {};
  struct Case {
    const char *golden;
    std::vector<std::vector<NodalForce>> forces;
    DgbRunFEM fem;
    int shell;
  };
  const Case cases[] = {
      {"lumex_lc0.acf", {}, settings("", 0, 0), 0},
      {"lumex_lc2_merge_connect1.acf", {lc1, lc2}, settings("global.cdb", 1, 0), 0},
      {"lumex_lc3_merge_connect2_shell.acf", {lc1, lc2, lc3}, settings("global.db", 2, 0), 1},
      {"lumex_lc2_option1.acf", {lc1, lc2}, settings("global.cdb", 2, 1), 0},
      {"lumex_option2.acf", {lc1}, settings("", 0, 2), 1},
  };
  for (const Case &c : cases) {
    const std::string text = written(c.forces, c.fem, c.shell);
    if (std::getenv("GBL_LUMEX_WRITE_GOLDENS"))
      std::ofstream(std::string(GBL_LUMEX_GOLDEN_DIR) + "/" + c.golden) << text;
    EXPECT_EQ(text, golden(c.golden)) << c.golden;
  }
  // The force file of option 1: three lines a node, the node counted from 1.
  FILE *fp = std::tmpfile();
  ASSERT_EQ(gbl_auto_WriteLumexForces(fp, lc1), 1);
  std::rewind(fp);
  char buf[512] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, fp);
  std::fclose(fp);
  EXPECT_EQ(std::string(buf, n), "F,1,FX,1.500000\nF,1,FY,0.000000\nF,1,FZ,-2.000000\n"
                                 "F,10,FX,0.000000\nF,10,FY,3.000000\nF,10,FZ,0.000000\n");
}

} // namespace
