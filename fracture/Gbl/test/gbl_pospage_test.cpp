// The post-processing page without a display: its availability over the program states, the
// response prints of each analysis type and the OpenDX model file, from plain meshes and from
// the analysis tables of small meshed faces.
#include <gtest/gtest.h>

// The topology kernel comes in with the fixtures: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Ait/test/ait_fixture.h"
#include "Col/col_pick.h"
#include "CrkObj/test/crk_penny_model.h"
#include "Elc/elc_defs.h"
#include "Gbl/gbl_pospage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Host/host_lists.h"
#include "Host/host_value_dialogs.h"
#include "Pos/pos.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

namespace {

std::string
write_to_string(const std::vector<std::array<float, 3>> &pos,
                const std::vector<std::array<int, 3>> &tri,
                const std::vector<std::array<int, 4>> &quad,
                const std::vector<std::optional<float>> &data,
                int *status)
{
  FILE *fp = std::tmpfile();
  *status = gbl_dx_write_model(fp, pos, tri, quad, data);
  std::rewind(fp);
  std::string out;
  for (int c; (c = std::fgetc(fp)) != EOF;)
    out.push_back(static_cast<char>(c));
  std::fclose(fp);
  return out;
}

std::vector<std::string>
lines_of(const std::string &text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    out.push_back(l);
  return out;
}

} // namespace

// Object numbers, connection components and the data object for each element kind, the value of
// a node without the chosen response printed as a plain zero.
TEST(GblDxModel, ObjectsFollowTheElementKindsPresent)
{
  const std::vector<std::array<float, 3>> pos = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}};
  const std::vector<std::optional<float>> data = {1.5f, std::nullopt, -2.25e-7f, 1234567.0f};
  const std::string positions =
      "object 1 class array type float rank 1 shape 3 items 4 data follows\n"
      "0.000000 0.000000 0.000000\n"
      "1.000000 0.000000 0.000000\n"
      "1.000000 1.000000 0.000000\n"
      "0.000000 1.000000 0.500000\n"
      "attribute \"dep\" string \"positions\"\n";
  const std::string tris = "class array type int rank 1 shape 3 items 2 data follows\n"
                           "0 1 2\n0 2 3\n"
                           "attribute \"element type\" string \"triangles\"\n"
                           "attribute \"ref\" string \"positions\"\n";
  const std::string quads = "class array type int rank 1 shape 4 items 1 data follows\n"
                            "0 3 1 2\n"
                            "attribute \"element type\" string \"quads\"\n"
                            "attribute \"ref\" string \"positions\"\n";
  const std::string values = "class array type float rank 0 items 4 data follows\n"
                             "         1.5\n0.000000\n   -2.25e-07\n 1.23457e+06\n"
                             "attribute \"dep\" string \"positions\"\n"
                             "object \"gear\" class field\n"
                             "  component \"positions\" value 1\n";
  struct Case {
    const char *name;
    std::vector<std::array<int, 3>> tri;
    std::vector<std::array<int, 4>> quad;
    std::string expected;
  } cases[] = {
      {"triangles",
       {{0, 1, 2}, {0, 2, 3}},
       {},
       positions + "object 2 " + tris + "object 3 " + values +
           "  component \"connections_tri\" value 2\n  component \"data\" value 3\nend\n"},
      {"quadrilaterals",
       {},
       {{0, 3, 1, 2}},
       positions + "object 2 " + quads + "object 3 " + values +
           "  component \"connections_quad\" value 2\n  component \"data\" value 3\nend\n"},
      {"mixed",
       {{0, 1, 2}, {0, 2, 3}},
       {{0, 3, 1, 2}},
       positions + "object 2 " + tris + "object 3 " + quads + "object 4 " + values +
           "  component \"connections_tri\" value 2\n"
           "  component \"connections_quad\" value 3\n"
           "  component \"data\" value 4\nend\n"},
  };
  for (const Case &c : cases) {
    int status = -1;
    EXPECT_EQ(write_to_string(pos, c.tri, c.quad, data, &status), c.expected) << c.name;
    EXPECT_EQ(status, 1) << c.name;
  }
  // No element: the positions only, and a failure.
  int status = -1;
  EXPECT_EQ(write_to_string(pos, {}, {}, data, &status), positions);
  EXPECT_EQ(status, 0);
}

namespace {

class GblPosPage : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    saved_batch_ = batch_run;
    batch_run = 1;
    host_lists_reset();
    host_value_dialogs_accept(1);
    host_value_answers(nullptr, 0);
  }
  void TearDown() override
  {
    host_prompt_preset(nullptr);
    host_lists_reset();
    host_value_dialogs_accept(1);
    batch_run = saved_batch_;
    Ait::TearDown();
  }
  static void set_type(int type)
  {
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  }
  // A unit square and a separate triangle, both at z = 0, with boundary-element values: node
  // values code + x + 2y + 3z, element-node values the same plus 100 times the element.
  static void build()
  {
    pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {2, 0, 0, 3, 0, 0, 2, 1, 0}});
    pos_fixture_fill(0, [](const Elc3DVect &p, int code, int elem) {
      return static_cast<float>(code) + p.x + 2 * p.y + 3 * p.z + 100.0f * elem;
    });
    set_type(0);
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  }
  std::string path(const char *leaf) const
  {
    return std::string(::testing::TempDir()) + "/gbl_pos_" + std::to_string(getpid()) + leaf;
  }
  int saved_batch_ = 0;
};

} // namespace

TEST_F(GblPosPage, AvailableOnlyWithAModelResultsAndValidTables)
{
  EXPECT_EQ(gbl_avail_pospage(), 0) << "no model";
  build();
  ASSERT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 1);
  EXPECT_EQ(gbl_avail_pospage(), 1) << "boundary-element results";
  set_type(2);
  EXPECT_EQ(gbl_avail_pospage(), 1) << "STAGS results";
  set_type(-1);
  EXPECT_EQ(gbl_avail_pospage(), 0) << "no analysis type";
  set_type(0);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  EXPECT_EQ(gbl_avail_pospage(), 0) << "analysis tables not valid";
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  gbl_vldrcurr(SET_OPEN_MODEL, 0, 0);
  EXPECT_EQ(gbl_avail_pospage(), 0) << "nothing read";
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_avail_pospage(), 0) << "dangling subregion edges";
}

// Each analysis type prints its own range of the buffers; unset slots are left out; only STAGS
// prints element lines, thirteen per layer.
TEST_F(GblPosPage, PrintFormatsPerAnalysisType)
{
  float values[25];
  int codes[25];
  for (int i = 0; i < 25; i++) {
    values[i] = static_cast<float>(i) + 0.5f;
    codes[i] = DISPL_X;
  }
  auto printed = [&](auto &&print) {
    testing::internal::CaptureStdout();
    print();
    return lines_of(testing::internal::GetCapturedStdout());
  };
  const struct {
    int type;
    size_t node_lines, elem_lines;
  } cases[] = {{0, 21, 0}, {1, 17, 0}, {2, 6, 14}, {4, 12, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(printed([&] { gbl_PrintNodalResponse(c.type, values, codes); }).size(), c.node_lines)
        << c.type;
    EXPECT_EQ(printed([&] { gbl_PrintElemResponse(c.type, 1, 17, values, codes); }).size(),
              c.elem_lines)
        << c.type;
  }
  const auto node = printed([&] { gbl_PrintNodalResponse(2, values, codes); });
  EXPECT_EQ(node[0], "DISPL_X..........: +5.00000e-01");
  const auto elem = printed([&] { gbl_PrintElemResponse(2, 1, 17, values, codes); });
  EXPECT_EQ(elem[0], "Layer : 2  (Element number: 17)");
  EXPECT_EQ(elem[1], "DISPL_X..........: +6.50000e+00");
  EXPECT_EQ(printed([&] { gbl_PrintElemResponse(2, 0, -1, values, codes); })[0], "Layer : 1  ");
  codes[3] = -1;
  EXPECT_EQ(printed([&] { gbl_PrintNodalResponse(2, values, codes); }).size(), 5u);
}

// The model file from the analysis tables: displaced positions, the quadrilateral's nodes in the
// order 0, 3, 1, 2, and the chosen element response at each node.
TEST_F(GblPosPage, ModelFileFromTheAnalysisTables)
{
  build();
  const double mag = 2.0;
  host_value_answers(&mag, 1);
  host_scroll_list_answer(6); // SIGMA_XX, an element-node response
  const std::string file = path("model.dx");
  host_prompt_preset(file.c_str());
  ASSERT_EQ(gbl_pos_DataExplorer(0), 1);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::vector<std::string> l = lines_of(ss.str());
  std::remove(file.c_str());
  const int n = aitElc->num_nodes;
  ASSERT_EQ(n, 7);
  ASSERT_GE(l.size(), static_cast<size_t>(n + 1));
  EXPECT_EQ(l[0], "object 1 class array type float rank 1 shape 3 items 7 data follows");
  std::vector<int> elem_of(static_cast<size_t>(n + 1), 0);
  std::string tri_line, quad_line;
  for (int e = 1; e <= aitElc->num_elems; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    const int *c = ei.connectivity;
    for (int j = 0; j < ei.num_nodes; j++)
      elem_of[static_cast<size_t>(c[j])] = e;
    char buf[64];
    if (ei.num_nodes == 4) {
      std::snprintf(buf, sizeof buf, "%d %d %d %d", c[0] - 1, c[3] - 1, c[1] - 1, c[2] - 1);
      quad_line = buf;
    } else {
      std::snprintf(buf, sizeof buf, "%d %d %d", c[0] - 1, c[1] - 1, c[2] - 1);
      tri_line = buf;
    }
  }
  size_t data_at = 0;
  for (size_t i = 0; i < l.size(); i++) {
    if (l[i] == "object 4 class array type float rank 0 items 7 data follows")
      data_at = i + 1;
  }
  ASSERT_GT(data_at, 0u);
  EXPECT_NE(std::find(l.begin(), l.end(), quad_line), l.end()) << quad_line;
  EXPECT_NE(std::find(l.begin(), l.end(), tri_line), l.end()) << tri_line;
  EXPECT_EQ(l.back(), "end");
  for (int nd = 1; nd <= n; nd++) {
    const Elc3DVect p = aitElc->node_info[nd].coords;
    const float s = p.x + 2 * p.y + 3 * p.z;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(l[static_cast<size_t>(nd)].c_str(), "%f %f %f", &x, &y, &z), 3);
    EXPECT_NEAR(x, p.x + mag * (static_cast<int>(DISPL_X) + s), 1e-5) << nd;
    EXPECT_NEAR(y, p.y + mag * (static_cast<int>(DISPL_Y) + s), 1e-5) << nd;
    EXPECT_NEAR(z, p.z + mag * (static_cast<int>(DISPL_Z) + s), 1e-5) << nd;
    const float expected = static_cast<float>(static_cast<int>(SIGMA_XX)) + s +
                           100.0f * elem_of[static_cast<size_t>(nd)];
    EXPECT_NEAR(std::stof(l[data_at + static_cast<size_t>(nd - 1)]), expected, 1e-3) << nd;
  }
}

// Cancelling the response chooser or the magnification writes no file and answers 0, as does
// the choice 4 and a file box that is cancelled.
TEST_F(GblPosPage, EveryCancelWritesNothing)
{
  build();
  const std::string file = path("cancel.dx");
  host_prompt_preset(file.c_str());
  host_scroll_list_answer(-1);
  EXPECT_EQ(gbl_pos_DataExplorer(0), 0);
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "chooser cancelled";
  EXPECT_EQ(host_value_dialog_calls(), 0) << "no magnification asked after a cancel";
  host_scroll_list_answer(0);
  host_value_dialogs_accept(0);
  EXPECT_EQ(gbl_pos_DataExplorer(0), 0);
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "magnification cancelled";
  host_value_dialogs_accept(1);
  EXPECT_EQ(gbl_pos_DataExplorer(4), 0);
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "choice 4";
}

// The averaged node values of a picked mesh vertex, with its node number and position.
TEST_F(GblPosPage, NodalAverageAtAPickedVertex)
{
  build();
  const int nd = pos_fixture_node(1, 1, 0);
  ASSERT_GT(nd, 0);
  VtxPnt vt{AitGetMSHVert(nd), MSH, 1, 1, 0};
  ASSERT_NE(vt.vertex, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_pos_NodalAvg(&vt), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string expected =
      "\nMesh Node smoothed response data   (Node Number: " + std::to_string(nd) +
      ")\n"
      "   X................: +1.00000e+00\n"
      "   Y................: +1.00000e+00\n"
      "   Z................: +0.00000e+00\n"
      "DISPL_X..........: +4.00000e+00\n"
      "DISPL_Y..........: +5.00000e+00\n"
      "DISPL_Z..........: +6.00000e+00\n";
  EXPECT_EQ(out.substr(0, expected.size()), expected);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  testing::internal::CaptureStdout();
  gbl_pos_NodalAvg(&vt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing without valid tables";
}

// A crack-mouth vertex prints its node, position and three displacements; other vertices none.
TEST_F(GblPosPage, CrackMouthLinesOfTheOtherSide)
{
  build();
  const int nd = pos_fixture_node(1, 1, 0);
  Vertex *v = AitGetMSHVert(nd);
  ASSERT_NE(v, nullptr);
  sas_SetDSvt(v, sOther);
  sas_SetDCvt(v, vOpenBdry);
  testing::internal::CaptureStdout();
  gbl_pos_crk_disp();
  const std::vector<std::string> l = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_EQ(l.size(), 2u);
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "Crack mouth node displacements: Node#    X    Y    Z    X-Disp    Y-Disp    Z-Disp"
                " %d  1.00000e+00 1.00000e+00 0.00000e+00  4.00000e+00  5.00000e+00  6.00000e+00 ",
                nd);
  EXPECT_EQ(l[1], expected);
}

TEST(GblDxModel, CrackFrontIsAChainOfSegments)
{
  FILE *fp = std::tmpfile();
  gbl_dx_write_front(fp, {{0, 0, 0}, {1, 0.5f, 0}, {2, 0, -1}});
  std::rewind(fp);
  std::string out;
  for (int c; (c = std::fgetc(fp)) != EOF;)
    out.push_back(static_cast<char>(c));
  std::fclose(fp);
  EXPECT_EQ(out, "object 1 class array type float rank 1 shape 3 items 3 data follows\n"
                 "0.000000 0.000000 0.000000\n1.000000 0.500000 0.000000\n"
                 "2.000000 0.000000 -1.000000\n"
                 "attribute \"dep\" string \"positions\"\n"
                 "object 2 class array type int rank 1 shape 2 items 2 data follows\n"
                 "0 1\n1 2\n"
                 "attribute \"ref\" string \"positions\"\n"
                 "attribute \"element type\" string \"lines\"\n"
                 "object \"gear\" class field\n"
                 "  component \"positions\" value 1\n"
                 "  component \"connections\" value 2\n"
                 "end\n");
}

// Without a front tip, or with the magnification cancelled, no crack-front file is left.
TEST_F(GblPosPage, CrackFrontFileLeftOutWithoutAFrontOrOnCancel)
{
  build();
  const std::string file = path("front.dx");
  host_prompt_preset(file.c_str());
  testing::internal::CaptureStdout();
  gbl_pos_crkfrtpos();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "no front tip";
  host_value_dialogs_accept(0);
  gbl_pos_crkfrtpos();
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "magnification cancelled";
}

// A front from its tip along front-boundary edges, displaced by the magnification.
TEST_F(GblPosPage, CrackFrontFileFollowsTheFrontFromItsTip)
{
  build();
  Vertex *a = AitGetMSHVert(pos_fixture_node(0, 0, 0));
  Vertex *b = AitGetMSHVert(pos_fixture_node(1, 0, 0));
  Vertex *c = AitGetMSHVert(pos_fixture_node(1, 1, 0));
  ASSERT_TRUE(a && b && c);
  Edge *ab = edge_between(a, b), *bc = edge_between(b, c);
  ASSERT_TRUE(ab && bc);
  sas_SetDCvt(a, vMixedBdry);
  sas_SetDCedge(ab, eFrntBdry);
  sas_SetDCedge(bc, eFrntBdry);
  const double mag = 0.5;
  host_value_answers(&mag, 1);
  const std::string file = path("front2.dx");
  host_prompt_preset(file.c_str());
  gbl_pos_crkfrtpos();
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::remove(file.c_str());
  const std::vector<std::string> l = lines_of(ss.str());
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[0], "object 1 class array type float rank 1 shape 3 items 3 data follows");
  // Node values code + x + 2y + 3z: DISPL_X 1, DISPL_Y 2, DISPL_Z 3 plus that sum.
  EXPECT_EQ(l[1], "0.500000 1.000000 1.500000");
  EXPECT_EQ(l[2], "2.000000 1.500000 2.000000");
  EXPECT_EQ(l[3], "3.000000 3.500000 3.000000");
  EXPECT_EQ(l[5], "object 2 class array type int rank 1 shape 2 items 2 data follows");
  EXPECT_EQ(l[6], "0 1");
}

namespace {

// The lines of what f prints on standard output.
template <class F>
std::vector<std::string>
printed_by(F f)
{
  testing::internal::CaptureStdout();
  f();
  return lines_of(testing::internal::GetCapturedStdout());
}

std::string
joined(const std::vector<std::string> &l)
{
  std::string out;
  for (const std::string &x : l)
    out += x + "\n";
  return out;
}

size_t
count_of(const std::vector<std::string> &l, const std::string &line)
{
  return static_cast<size_t>(std::count(l.begin(), l.end(), line));
}

size_t
index_of(const std::vector<std::string> &l, const std::string &line, size_t from = 0)
{
  for (size_t i = from; i < l.size(); i++)
    if (l[i] == line)
      return i;
  return l.size();
}

} // namespace

// The page's hooks: nothing for an empty model; otherwise the mesh drawing, the geometry levels
// and the page, which the command entry sets only when another page is active.
TEST_F(GblPosPage, HooksSetTheMeshDrawingLevelsAndPage)
{
  auto state = [] {
    return std::vector<int>{gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0),
                            gbl_vldrcurr(GET_SURFTYPE, 0, 0)};
  };
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  host_display.last_dspobj = -1;
  gbl_bldup_pospage();
  EXPECT_EQ(state(), (std::vector<int>{3, MSH, gbl_vldrcurr(GET_SURFTYPE, 0, 0)})) << "empty";
  EXPECT_EQ(host_display.last_dspobj, -1);
  build();
  gbl_vldrcurr(SET_SURFTYPE, MSH, 0);
  gbl_bldup_pospage();
  EXPECT_EQ(state(), (std::vector<int>{kGblPosPage, GEO, GEO}));
  EXPECT_EQ(host_display.last_dspobj, 4);
  EXPECT_EQ(gbl_trdwn_pospage(), 1);
  // The command entry on the page keeps the levels a command left; from another page it sets
  // them and the page.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  host_display.last_dspobj = -1;
  gbl_bldup_poscmd();
  EXPECT_EQ(state(), (std::vector<int>{kGblPosPage, MSH, GEO}));
  EXPECT_EQ(host_display.last_dspobj, 4);
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_bldup_poscmd();
  EXPECT_EQ(state(), (std::vector<int>{kGblPosPage, GEO, GEO}));
}

// A point on the square of boundary-element results: its coordinates and the node values of the
// linear field there; on a crack pair also the values of the other side.
TEST_F(GblPosPage, SurfacePointOfBoundaryElementResults)
{
  elc_Init();
  const float gap = 0.1f;
  const std::vector<Face *> g = pos_fixture_faces(
      {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 0, gap, 1, 0, gap, 1, 1, gap, 0, 1, gap}});
  pos_fixture_crack_pair(g[0], g[1]);
  pos_fixture_fill(0, [](const Elc3DVect &p, int code, int elem) {
    return static_cast<float>(code) + p.x + 2 * p.y + 3 * p.z + 100.0f * elem;
  });
  set_type(0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  Map_pnt pt{};
  pt.face = g[0];
  pt.f_type = GEO;
  pt.x = 0.5f;
  pt.y = 0.25f;
  int r = -1;
  const std::vector<std::string> l = printed_by([&] { r = gbl_pos_SurfPoint(&pt); });
  EXPECT_EQ(r, 0);
  ASSERT_GE(l.size(), 8u) << joined(l);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1].rfind("Surface Point Information (number of layers: ", 0), 0u) << l[1];
  EXPECT_EQ(l[2], "   X................: +5.00000e-01");
  EXPECT_EQ(l[3], "   Y................: +2.50000e-01");
  EXPECT_EQ(l[4], "   Z................: +0.00000e+00");
  // DISPL_X, _Y and _Z: their codes 1, 2, 3 plus x + 2y.
  EXPECT_EQ(l[5], "DISPL_X..........: +2.00000e+00");
  EXPECT_EQ(l[6], "DISPL_Y..........: +3.00000e+00");
  EXPECT_EQ(l[7], "DISPL_Z..........: +4.00000e+00");
  EXPECT_EQ(count_of(l, "Layer : 1  "), 0u) << "no element lists but for STAGS";
  // The other side lies gap above: its field is 3 gap larger. Its heading ends without a line
  // end, as that of the nodal average does.
  EXPECT_EQ(count_of(l, "Other Crack Face InformationDISPL_X..........: +2.30000e+00"), 1u)
      << joined(l);

  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  EXPECT_TRUE(printed_by([&] { r = gbl_pos_SurfPoint(&pt); }).empty());
  EXPECT_EQ(r, 0);
}

// STAGS results of a square of two joined layers, the second 0.1 above the first: the point's
// element list of each layer, thirteen values each, and the node list of each layer.
TEST_F(GblPosPage, SurfacePointAndMeshNodeOfTwoShellLayers)
{
  elc_Init();
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}});
  pos_fixture_layers(g[0], {{0, 0, 1}, {0.1f, 1, 0.5f}});
  pos_fixture_fill(2, [](const Elc3DVect &p, int code, int elem) {
    return static_cast<float>(code) + p.x + 2 * p.y + 100.0f * elem;
  });
  set_type(2);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  ASSERT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 1);
  const int e0 = pos_fixture_elem(0.5f, 0.5f, 0, 0), e1 = pos_fixture_elem(0.5f, 0.5f, 0, 1);
  ASSERT_TRUE(e0 && e1);

  Map_pnt pt{};
  pt.face = g[0];
  pt.f_type = GEO;
  pt.x = 0.5f;
  pt.y = 0.25f;
  const std::vector<std::string> s = printed_by([&] { gbl_pos_SurfPoint(&pt); });
  ASSERT_GE(s.size(), 3u) << joined(s);
  EXPECT_EQ(s[1], "Surface Point Information (number of layers: 2)");
  EXPECT_EQ(s[2], "Layer : 1  ") << "the layers are joined";
  EXPECT_EQ(s[6], "DISPL_X..........: +2.00000e+00");
  // Two element lists, "Layer : 1" and "Layer : 2", and the second layer's node list after its
  // own layer line.
  EXPECT_EQ(count_of(s, "Layer : 1  "), 2u);
  EXPECT_EQ(count_of(s, "Layer : 2  "), 2u);
  const size_t second = index_of(s, "Layer : 2  ");
  ASSERT_LT(second + 1, s.size());
  EXPECT_EQ(s[second + 1].rfind("DISPL_X..........: ", 0), 0u) << s[second + 1];
  const size_t last = index_of(s, "Layer : 2  ", second + 1);
  ASSERT_LT(last + 13, s.size() + 1);
  EXPECT_EQ(s.size() - last - 1, 13u) << "thirteen element values";

  // The element node at the corner (1, 1) of the first layer's element, per layer.
  const int nd = pos_fixture_node(1, 1, 0);
  ASSERT_GT(nd, 0);
  gblMshFaceVertex fv{AitGetMSHFace(e0), VtxPnt{AitGetMSHVert(nd), MSH, 1, 1, 0}};
  ASSERT_TRUE(fv.mshface && fv.mshvertex.vertex);
  const std::vector<std::string> m = printed_by([&] { EXPECT_EQ(gbl_pos_ElemNode(&fv), 0); });
  ASSERT_GE(m.size(), 3u) << joined(m);
  EXPECT_EQ(m[1], "Mesh Node on Element Information (number of layers: 2)");
  char line[80];
  for (const auto &[layer, elem] : {std::pair{1, e0}, std::pair{2, e1}}) {
    std::snprintf(line, sizeof line, "Layer : %d  (Element number: %d)", layer, elem);
    EXPECT_EQ(count_of(m, line), 1u) << line;
  }
  std::snprintf(line, sizeof line, "   (Node Number: %d)", nd);
  EXPECT_TRUE(count_of(m, line) == 1u || count_of(m, std::string("Layer : 1  ") + line) == 1u)
      << line;
  // The node's values: code 1 plus x + 2y at (1, 1).
  EXPECT_EQ(count_of(m, "DISPL_X..........: +4.00000e+00"), 1u);

  // The nodal average of a STAGS node: per layer the node, the layer, the elements about it.
  VtxPnt vt{AitGetMSHVert(nd), MSH, 1, 1, 0};
  const std::vector<std::string> a = printed_by([&] { gbl_pos_NodalAvg(&vt); });
  EXPECT_EQ(count_of(a, "Number of Elements Around Node: 1 "), 2u);
  EXPECT_EQ(count_of(a, "Layer : 1  "), 2u) << "the layer line and its element list";
  EXPECT_EQ(count_of(a, "Layer : 2  "), 2u);
}

// The frame of crack initiation at the element node of greatest tension: at the node that
// position names in the element's node list; none without positive tension or for STAGS
// results.
TEST_F(GblPosPage, CrackInitiationAtTheNodeOfGreatestTension)
{
  pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {2, 0, 0, 3, 0, 0, 2, 1, 0}});
  for (const auto &[at_x, at_y] :
       {std::pair{2.0f, 0.0f}, std::pair{3.0f, 0.0f}, std::pair{1.0f, 1.0f}}) {
    pos_fixture_fill(0, [x = at_x, y = at_y](const Elc3DVect &p, int code, int elem) {
      if (code != SIGMA_1)
        return code == SIGMA_XX && elem > 0 ? 10.0f : 0.0f;
      return elem > 0 && p.x == x && p.y == y ? 50.0f : elem > 0 ? 1.0f : 0.0f;
    });
    set_type(0);
    const std::vector<std::string> l = printed_by([] { EXPECT_EQ(gbl_pos_crk_init(), 0); });
    char origin[96];
    std::snprintf(origin, sizeof origin, "Origin for crack initiation: x=%f  y=%f  z=%f",
                  static_cast<double>(at_x), static_cast<double>(at_y), 0.0);
    EXPECT_EQ(count_of(l, origin), 1u) << origin;
  }
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 0.0f; });
  set_type(0);
  const std::vector<std::string> none = printed_by([] { gbl_pos_crk_init(); });
  EXPECT_EQ(none, (std::vector<std::string>{"Maximum tension is 0.0",
                                            "Possibly no stress data available!"}));
  set_type(2);
  EXPECT_TRUE(printed_by([] { gbl_pos_crk_init(); }).empty());
}

// The crack front of a penny of eight sides: its closed front walked once round from the first
// front vertex and closed by that vertex again, each vertex displaced by the magnification times
// its displacements (node values code
// + x + 2y + 3z, so that the points on the unit circle can be recovered), against a golden file.
TEST_F(GblPosPage, CrackFrontFileOfThePenny)
{
  CrkPennyShape shape;
  shape.sides = 8;
  shape.segments = 1;
  CrkPennyModel penny;
  ASSERT_TRUE(crk_penny_build(shape, &penny));
  pos_fixture_fill(0, [](const Elc3DVect &p, int code, int elem) {
    return static_cast<float>(code) + p.x + 2 * p.y + 3 * p.z + 100.0f * elem;
  });
  set_type(0);
  ASSERT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 1);
  const double mag = 0.5;
  host_value_answers(&mag, 1);
  const std::string file = path("penny.dx");
  host_prompt_preset(file.c_str());
  gbl_pos_crkfrtpos();
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::remove(file.c_str());
  const std::string text = ss.str();
  std::ifstream g(std::string(GBL_POS_GOLDEN_DIR) + "/gbl_penny_front.dx");
  std::stringstream gs;
  gs << g.rdbuf();
  EXPECT_EQ(text, gs.str()) << text;
  // Every point is a front corner moved by 0.5 (code + x + 2y): z = 0.5 (3 + s).
  const std::vector<std::string> l = lines_of(text);
  ASSERT_GE(l.size(), 12u);
  EXPECT_EQ(l[0], "object 1 class array type float rank 1 shape 3 items 9 data follows");
  EXPECT_EQ(l[9], l[1]) << "the line closes";
  EXPECT_EQ(l[11], "object 2 class array type int rank 1 shape 2 items 8 data follows");
  for (size_t i = 1; i <= 8; i++) {
    float X = 0, Y = 0, Z = 0;
    ASSERT_EQ(std::sscanf(l[i].c_str(), "%f %f %f", &X, &Y, &Z), 3) << l[i];
    const float s = 2 * Z - 3, x = X - 0.5f * (1 + s), y = Y - 0.5f * (2 + s);
    EXPECT_NEAR(std::hypot(x, y), 1.0f, 1e-5f) << l[i];
    EXPECT_NEAR(x + 2 * y, s, 1e-5f) << l[i];
  }
}
