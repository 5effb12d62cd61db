// The finite-element model asked of models without volume meshes: a model of the geometry level
// alone and an empty one are refused before anything is read; models read from geometry files,
// unmeshed or with their faces meshed, are refused as solids and give shells of their faces
// where every face is a triangle or quadrilateral.

#include "Gbl/gbl_fem.h"

#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Host/host_dialogs.h"
#include "Red/red_defs.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Uik/uik_global.h"
#include "Utl/test/echo_capture.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_messages;

void
record_message(MsgCode, const char *text)
{
  g_messages.push_back(text ? text : "");
}

class GblFemUnmeshed : public GblTul {
protected:
  void SetUp() override
  {
    GblTul::SetUp();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_message;
    g_messages.clear();
  }
  void TearDown() override
  {
    gbl_fem_done();
    uikglobal.gbl_message = saved_;
    host_prompt_preset(nullptr);
    GblTul::TearDown();
  }
  static void fresh()
  {
    restart();
    g_messages.clear();
  }
  UikGblMessage saved_ = nullptr;
};

bool
messaged(const std::string &text)
{
  for (const std::string &m : g_messages)
    if (m.find(text) != std::string::npos)
      return true;
  return false;
}

// Reads the file through the menu command; with mesh_faces every edge is cut in two and every
// face meshed with quadrilaterals.
void
read_fixture(const std::string &path, bool mesh_faces)
{
  host_prompt_preset(path.c_str());
  ASSERT_EQ(gbl_read_geom(), 1) << path;
  host_prompt_preset(nullptr);
  if (!mesh_faces)
    return;
  gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  gbl_sdv_all();
  gbl_set_elemtype(1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_auto(), 0) << "no face left unmeshed";
  testing::internal::GetCapturedStdout();
}

std::string
case_name(const char *file, bool faces_meshed, int init_flag, int shell_flag)
{
  return std::string(file) + (faces_meshed ? ", faces meshed" : ", geometry only") + ", flag " +
         std::to_string(init_flag) + ", shell " + std::to_string(shell_flag);
}

// Without its subdomain and mesh levels a model has nothing to assemble: the assembly says so
// and answers 0 before it switches to a level that is not there or reads a geometry record as
// a record of another level.
TEST_F(GblFemUnmeshed, ModelWithoutItsLowerLevelsIsRefused)
{
  for (bool geometry_level : {true, false})
    for (int shell_flag : {0, 1})
      for (int init_flag : {1, 0, 3}) {
        SCOPED_TRACE(std::string(geometry_level ? "geometry level only" : "empty model") +
                     ", flag " + std::to_string(init_flag) + ", shell " +
                     std::to_string(shell_flag));
        fresh();
        Model *before = nullptr;
        if (geometry_level) {
          red_build_cube(GEO_MODEL, [](const char *) {});
          red_getcurrmodel(&before);
          ASSERT_NE(before, nullptr);
        }
        testecho::Capture echo;
        EXPECT_EQ(gbl_fem_initialize(init_flag, shell_flag), 0);
        EXPECT_EQ(echo.text(), "gbl_fem_initialize:  The model has no subdomain or mesh level.\n");
        EXPECT_EQ(g_messages, std::vector<std::string>{"No mesh level to assemble"});
        EXPECT_EQ(gbl_tul_reports(), std::vector<std::string>{}) << "no level warning";
        EXPECT_EQ(gbl_fem_initialized, -1);
        EXPECT_EQ(gbl_fem.num_global_nodes + gbl_fem.num_elems + gbl_fem.num_shell_elems, 0);
        Model *after = nullptr;
        red_getcurrmodel(&after);
        EXPECT_EQ(after, before);
      }
}

// Read from geometry files, nothing has a volume mesh: a solid model is refused at its nodes
// and the topology is left as it was.
TEST_F(GblFemUnmeshed, SolidWithoutVolumeMeshesIsRefusedAtItsNodes)
{
  for (const char *file : {GBL_VELDRIX_SCRIPTS "/cube.dat", GBL_EXAMPLES_DIR "/penny.dat"})
    for (bool faces_meshed : {false, true})
      for (int init_flag : {1, 0, 3}) {
        SCOPED_TRACE(case_name(file, faces_meshed, init_flag, 0));
        fresh();
        read_fixture(file, faces_meshed);
        testecho::Capture echo;
        EXPECT_EQ(gbl_fem_initialize(init_flag, 0), 0);
        EXPECT_NE(echo.text().find("gbl_fem_initialize:  Invalid nodes.\n"), std::string::npos)
            << echo.text();
        EXPECT_TRUE(messaged("Invalid nodes")) << testing::PrintToString(g_messages);
        EXPECT_EQ(gbl_fem_initialized, -1);
        EXPECT_EQ(red_check_report(), "");
      }
}

// A shell model takes the one region's bounding faces on the mesh level: the six sides of the
// cube read alone, the quadrilaterals and triangles of the faces once they are meshed. The
// penny's crack faces read alone are no triangles or quadrilaterals: no element can be made of
// them, and rather than a shell without its crack nothing is assembled.
TEST_F(GblFemUnmeshed, ShellOfTheMeshLevelFacesOrNone)
{
  struct Case {
    const char *file;
    bool faces_meshed;
    int elems; ///< 0: refused
  };
  const Case cases[] = {
      {GBL_VELDRIX_SCRIPTS "/cube.dat", false, 6},
      {GBL_VELDRIX_SCRIPTS "/cube.dat", true, 24},
      {GBL_EXAMPLES_DIR "/penny.dat", false, 0},
      {GBL_EXAMPLES_DIR "/penny.dat", true, 80},
  };
  for (const Case &c : cases)
    for (int init_flag : {1, 0, 3}) {
      SCOPED_TRACE(case_name(c.file, c.faces_meshed, init_flag, 1));
      fresh();
      read_fixture(c.file, c.faces_meshed);
      g_messages.clear();
      testecho::Capture echo;
      testing::internal::CaptureStdout();
      const int answer = gbl_fem_initialize(init_flag, 1);
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_EQ(red_check_report(), "");
      if (!c.elems) {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(gbl_fem_initialized, -1);
        EXPECT_EQ(g_messages,
                  std::vector<std::string>{"Shell region has faces without a surface mesh"});
        EXPECT_EQ(echo.text(),
                  "gbl_fem_initialize:  16 faces of the shell region have no surface mesh.\n");
        EXPECT_NE(printed.find("gbl_femio_shell_mesh: error in mesh\n"), std::string::npos);
        continue;
      }
      ASSERT_EQ(answer, 1);
      EXPECT_EQ(gbl_fem_initialized, init_flag);
      EXPECT_EQ(printed.find("error in mesh"), std::string::npos) << printed;
      const bool quad = init_flag == 1 || init_flag == 3;
      ASSERT_EQ(gbl_fem.num_shell_elems, c.elems);
      EXPECT_EQ(int(red_hier_faces(MSH_MODEL).size()), c.elems) << "every face an element";
      for (int e = 0; e < gbl_fem.num_shell_elems; e++) {
        const int n = gbl_fem.shell_elems[e].num_nodes;
        EXPECT_TRUE(quad ? n == 6 || n == 8 : n == 3 || n == 4) << e << ": " << n;
      }
      const int verts = int(red_hier_vertices(MSH_MODEL).size());
      const int edges = int(red_hier_edges(MSH_MODEL).size());
      EXPECT_EQ(gbl_fem.num_shell_nodes, verts + (quad ? edges : 0));
      EXPECT_EQ(gbl_fem.num_elems, 0);
      gbl_fem_done();
    }
}

} // namespace
