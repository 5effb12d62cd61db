// The analysis pages without a display: availability over the program states, the page hooks,
// the initial values through ".mrp" files, mapped from a coarse mesh onto the analysis model,
// and the per-layer edge files of a two-layer shell.
#include <gtest/gtest.h>

// The topology kernel comes in with the fixtures: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Ait/test/ait_fixture.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_analpage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Pos/pos.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#ifndef GBL_ANAL_GOLDEN_DIR
#define GBL_ANAL_GOLDEN_DIR "."
#endif

namespace {

template <class T>
T *
cells(size_t n)
{
  return static_cast<T *>(utl_calloc(n, sizeof(T)));
}

// A raw result mesh of quadrilaterals on z = 0 over [0, nx] x [0, ny] (unit cells), numbered
// from first_node and first_elem, with two node values and one element-node value per point
// from the fields.
struct Field {
  float (*node0)(float, float);
  float (*node1)(float, float);
  float (*elem0)(float, float);
};

elcHandle *
grid_mesh(int nx, int ny, float tol, const Field &f, int first_node = 10, int first_elem = 7)
{
  elcHandle *m = cells<elcHandle>(1);
  m->tol = tol;
  m->num_nodes = (nx + 1) * (ny + 1);
  m->num_elems = nx * ny;
  m->num_fvs_per_node = 2;
  m->num_fvs_per_elem = 1;
  m->node_resp_code = cells<int>(2);
  m->node_resp_code[0] = DISPL_X;
  m->node_resp_code[1] = DISPL_Y;
  m->elem_resp_code = cells<int>(1);
  m->elem_resp_code[0] = SIGMA_XX;
  m->node_info = cells<elcNodeInfo>(static_cast<size_t>(m->num_nodes));
  m->node_resp = cells<elcNodeResp>(static_cast<size_t>(m->num_nodes));
  const auto num = [&](int i, int j) { return first_node + j * (nx + 1) + i; };
  for (int j = 0; j <= ny; j++)
    for (int i = 0; i <= nx; i++) {
      const int k = j * (nx + 1) + i;
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      m->node_info[k] = {num(i, j), {x, y, 0}};
      m->node_resp[k].node_num = num(i, j);
      m->node_resp[k].real_resp = 1;
      m->node_resp[k].resp_value = cells<float>(2);
      m->node_resp[k].resp_value[0] = f.node0(x, y);
      m->node_resp[k].resp_value[1] = f.node1(x, y);
    }
  m->elem_info = cells<elcElemInfo>(static_cast<size_t>(m->num_elems));
  m->elem_resp = cells<elcElemResp>(static_cast<size_t>(m->num_elems));
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++) {
      const int e = j * nx + i;
      elcElemInfo &el = m->elem_info[e];
      el.elem_num = first_elem + e;
      el.elem_type = Q4;
      el.num_nodes = 4;
      el.connectivity = cells<int>(4);
      const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      elcElemResp &r = m->elem_resp[e];
      r.elem_num = el.elem_num;
      r.num_nodes = 4;
      r.real_resp = 1;
      r.resp_value = cells<float *>(4);
      for (int c = 0; c < 4; c++) {
        el.connectivity[c] = num(corner[c][0], corner[c][1]);
        r.resp_value[c] = cells<float>(1);
        r.resp_value[c][0] =
            f.elem0(static_cast<float>(corner[c][0]), static_cast<float>(corner[c][1]));
      }
    }
  return m;
}

float
lin_a(float x, float y)
{
  return 2.0f * x - 3.0f * y + 1.0f;
}
float
lin_b(float x, float y)
{
  return -0.5f * x + 4.0f * y;
}
float
lin_c(float x, float y)
{
  return 10.0f + x + 0.25f * y;
}
constexpr Field kLinear{lin_a, lin_b, lin_c};

std::string
slurp(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GblAnalPage : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    elc_Init();
    saved_batch_ = batch_run;
    batch_run = 1;
    host_prompt_preset(nullptr);
  }
  void TearDown() override
  {
    host_prompt_preset(nullptr);
    for (const std::string &f : made_)
      std::remove(f.c_str());
    batch_run = saved_batch_;
    Ait::TearDown();
  }
  static void model_read()
  {
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  }
  static void set_type(int type)
  {
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  }
  std::string path(const std::string &leaf)
  {
    const std::string p =
        std::string(::testing::TempDir()) + "/gbl_anal_" + std::to_string(getpid()) + leaf;
    made_.push_back(p);
    return p;
  }
  int saved_batch_ = 0;
  std::vector<std::string> made_;
};

} // namespace

// The analysis commands need a model read and no dangling edges on the three upper levels;
// neither the analysis tables nor the analysis type matter.
TEST_F(GblAnalPage, AvailabilityTruthTable)
{
  struct Row {
    const char *state;
    int set_code; // program-state flag set after the model is read (-1 none)
    int model;    // 0 empty model, 1 a model read
    int expected;
  };
  const Row rows[] = {
      {"no model", -1, 0, 0},
      {"a model without analysis tables", -1, 1, 1},
      {"nothing read since the reset", SET_OPEN_MODEL, 1, 0},
      {"dangling geometry edges", SET_GEO_DNGEDGES, 1, 0},
      {"dangling subdomain edges", SET_SDM_DNGEDGES, 1, 0},
      {"dangling subregion edges", SET_SRG_DNGEDGES, 1, 0},
  };
  for (const Row &r : rows) {
    gbl_vldrreset();
    if (r.model)
      model_read();
    if (r.set_code >= 0)
      gbl_vldrcurr(static_cast<Gbl_message>(r.set_code), 0, 0);
    EXPECT_EQ(gbl_avail_analpage(), r.expected) << r.state;
  }
  // Boundary-element results and the STAGS analysis type leave it available.
  gbl_vldrreset();
  pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}});
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 1.0f; });
  model_read();
  set_type(0);
  EXPECT_EQ(gbl_avail_analpage(), 1) << "boundary-element results";
  set_type(2);
  EXPECT_EQ(gbl_avail_analpage(), 1) << "STAGS analysis type";
  EXPECT_EQ(gbl_trdwn_analpage(), 1);
}

// Build-ups change nothing with an empty model; the analysis page works at the subregion level,
// its other pages at the mesh level; a command entry on the active page leaves the levels.
TEST_F(GblAnalPage, HooksSetLevelsAndPages)
{
  const auto state = [] {
    return std::vector<int>{static_cast<int>(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0)),
                            static_cast<int>(gbl_vldrcurr(GET_SURFTYPE, 0, 0)),
                            static_cast<int>(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0))};
  };
  const std::vector<int> before = state();
  gbl_bldup_analpage();
  gbl_bldup_analpage_msh();
  EXPECT_EQ(state(), before) << "empty model";

  model_read();
  gbl_bldup_analpage();
  EXPECT_EQ(state(), (std::vector<int>{SRG, SRG, kGblAnalPage}));
  gbl_bldup_analpage_msh();
  EXPECT_EQ(state(), (std::vector<int>{MSH, MSH, kGblAnalSTAGSInpPage}));
  gbl_bldup_analcmd();
  EXPECT_EQ(state(), (std::vector<int>{SRG, SRG, kGblAnalPage}));
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_bldup_analcmd();
  EXPECT_EQ(state()[0], GEO) << "already on the analysis page";
  gbl_bldup_stags_analcmd();
  EXPECT_EQ(state(), (std::vector<int>{MSH, MSH, kGblAnalSTAGSInpPage}));
}

// Written, then read back as the initial values: the same nodes, elements and values; a
// cancelled prompt or a damaged file leaves the held values as they were.
TEST_F(GblAnalPage, InitialValuesThroughAFile)
{
  const std::string file = path("init.mrp");
  host_prompt_preset(file.c_str());
  EXPECT_EQ(gbl_anal_WriteMRP(), 0) << "no initial values";
  EXPECT_NE(access(file.c_str(), F_OK), 0);

  AitSetInitialValues(grid_mesh(2, 1, 0.05f, kLinear));
  ASSERT_EQ(gbl_anal_WriteMRP(), 1);
  const std::string first = slurp(file);
  ASSERT_FALSE(first.empty());

  AitSetInitialValues(grid_mesh(1, 1, 0.5f, kLinear, 1, 1));
  ASSERT_EQ(gbl_anal_ReadMRP(), 1);
  elcHandle *held = nullptr;
  ASSERT_EQ(AitGetInitialValues(&held), 1);
  EXPECT_FLOAT_EQ(held->tol, 0.05f);
  ASSERT_EQ(held->num_nodes, 6);
  ASSERT_EQ(held->num_elems, 2);
  EXPECT_EQ(held->elem_info[1].elem_num, 8);
  EXPECT_EQ(held->elem_info[1].connectivity[2], 15);
  for (int k = 0; k < 6; k++) {
    const Elc3DVect &p = held->node_info[k].coords;
    EXPECT_EQ(held->node_info[k].node_num, 10 + k);
    EXPECT_FLOAT_EQ(held->node_resp[k].resp_value[0], lin_a(p.x, p.y));
    EXPECT_FLOAT_EQ(held->node_resp[k].resp_value[1], lin_b(p.x, p.y));
  }
  EXPECT_FLOAT_EQ(held->elem_resp[1].resp_value[2][0], lin_c(2, 1));
  // Written again, the file is the same.
  ASSERT_EQ(gbl_anal_WriteMRP(), 1);
  EXPECT_EQ(slurp(file), first);

  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_anal_ReadMRP(), 0) << "cancelled";
  // A file whose element names a node it lacks is refused.
  const std::string bad = path("bad.mrp");
  elcHandle *broken = grid_mesh(1, 1, 0.05f, kLinear);
  broken->elem_info[0].connectivity[2] = 99;
  FILE *fp = std::fopen(bad.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(mrpWrite(fp, 1, broken), 1);
  std::fclose(fp);
  mrpFreeRep(broken);
  host_prompt_preset(bad.c_str());
  EXPECT_EQ(gbl_anal_ReadMRP(), 0) << "damaged";
  ASSERT_EQ(AitGetInitialValues(&held), 1);
  EXPECT_EQ(held->num_nodes, 6) << "held values unchanged";
}

// A linear field on a coarse mesh mapped onto the finer analysis model is reproduced at every
// node and element node; a face outside the coarse mesh takes the nearest node's values and is
// counted.
TEST_F(GblAnalPage, MapReproducesALinearFieldAndCountsOutsidePoints)
{
  // Eight faces of a quarter unit over [0, 2] x [0, 1], and one face beyond x = 3.
  std::vector<std::vector<float>> faces;
  for (int j = 0; j < 2; j++)
    for (int i = 0; i < 4; i++) {
      const float x0 = 0.5f * static_cast<float>(i), y0 = 0.5f * static_cast<float>(j);
      faces.push_back({x0, y0, 0, x0 + 0.5f, y0, 0, x0 + 0.5f, y0 + 0.5f, 0, x0, y0 + 0.5f, 0});
    }
  faces.push_back({3, 0, 0, 4, 0, 0, 4, 1, 0, 3, 1, 0});
  pos_fixture_faces(faces);
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 0.0f; });
  model_read();

  EXPECT_EQ(gbl_anal_MapMRP(), 0) << "no initial values";
  AitSetInitialValues(grid_mesh(2, 1, 0.0f, kLinear));
  elcHandle *held = nullptr;
  ASSERT_EQ(AitGetInitialValues(&held), 1);
  int outside = -1;
  elcHandle *m = gbl_anal_map_mesh(held, &outside);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(held->hash_created, 0) << "the held mesh is left raw";
  ASSERT_EQ(m->num_nodes, aitElc->num_nodes);
  ASSERT_EQ(m->num_elems, aitElc->num_elems);
  EXPECT_EQ(m->num_fvs_per_node, 2);
  EXPECT_EQ(m->node_resp_code[1], DISPL_Y);
  EXPECT_EQ(m->elem_resp_code[0], SIGMA_XX);
  int beyond = 0;
  for (int k = 0; k < m->num_nodes; k++) {
    const Elc3DVect &p = m->node_info[k].coords;
    EXPECT_EQ(m->node_info[k].node_num, aitElc->node_info[k + 1].node_num);
    // Beyond the coarse mesh the nearest coarse node is on x = 2 at the same height.
    const float x = p.x > 2.5f ? 2.0f : p.x;
    beyond += p.x > 2.5f;
    EXPECT_NEAR(m->node_resp[k].resp_value[0], lin_a(x, p.y), 1e-5) << k;
    EXPECT_NEAR(m->node_resp[k].resp_value[1], lin_b(x, p.y), 1e-5) << k;
  }
  EXPECT_EQ(beyond, 4);
  EXPECT_EQ(outside, beyond) << "every outside node counted";
  for (int e = 0; e < m->num_elems; e++) {
    const elcElemInfo &el = m->elem_info[e];
    ASSERT_EQ(el.num_nodes, aitElc->elem_info[e + 1].num_nodes);
    for (int j = 0; j < el.num_nodes; j++) {
      const Elc3DVect &p = aitElc->node_info[el.connectivity[j]].coords;
      const float x = p.x > 2.5f ? 2.0f : p.x;
      EXPECT_NEAR(m->elem_resp[e].resp_value[j][0], lin_c(x, p.y), 1e-5) << e << " " << j;
    }
  }
  mrpFreeRep(m);

  // The command writes the mapped mesh, which reads back with the analysis model's numbers.
  const std::string file = path("mapped.mrp");
  host_prompt_preset(file.c_str());
  ASSERT_EQ(gbl_anal_MapMRP(), 1);
  FILE *fp = std::fopen(file.c_str(), "r");
  ASSERT_NE(fp, nullptr);
  elcHandle *back = nullptr;
  EXPECT_EQ(mrpRead(fp, 1, &back), 1);
  std::fclose(fp);
  EXPECT_EQ(back->num_nodes, aitElc->num_nodes);
  EXPECT_EQ(back->num_crk_elems, 0);
  mrpFreeRep(back);
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_anal_MapMRP(), 0) << "no file chosen";
}

// Three separate faces picked along y = 0: the first and last with a second layer, the middle
// one without. Layer 1 joins all six picks; layer 2 only the pairs on the two-layer faces,
// numbered by their pair index (1 and 5). Both files read back as result meshes.
TEST_F(GblAnalPage, EdgeFilesOfATwoLayerShell)
{
  const std::vector<Face *> g = pos_fixture_faces({{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                                                   {2, 0, 0, 3, 0, 0, 3, 1, 0, 2, 1, 0},
                                                   {4, 0, 0, 5, 0, 0, 5, 1, 0, 4, 1, 0}});
  pos_fixture_layers(g[0], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_layers(g[2], {{0, 0, 1}, {.1f, 1, .5f}});
  pos_fixture_fill(2, [](const Elc3DVect &p, int code, int) {
    return static_cast<float>(code) + p.x + 10.0f * p.z;
  });
  set_type(2);
  model_read();
  std::vector<VtData> picks;
  for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
    const int nd = pos_fixture_node(x, 0, 0);
    ASSERT_NE(nd, 0) << x;
    picks.push_back({AitGetMSHVert(nd), MSH});
  }
  gblVtCollection vts{static_cast<int>(picks.size()), picks.data()};

  const std::string base = path("edge");
  made_.push_back(base + ".ly#1.mrp");
  made_.push_back(base + ".ly#2.mrp");
  host_prompt_preset(base.c_str());
  ASSERT_EQ(gbl_anal_WriteEdgeMRP(&vts), 1);
  for (int layer = 1; layer <= 2; layer++) {
    const std::string written = base + ".ly#" + std::to_string(layer) + ".mrp";
    const std::string golden =
        std::string(GBL_ANAL_GOLDEN_DIR) + "/gbl_anal_edge_ly" + std::to_string(layer) + ".mrp";
    EXPECT_EQ(slurp(written), slurp(golden)) << layer;
    FILE *fp = std::fopen(written.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    elcHandle *m = nullptr;
    EXPECT_EQ(mrpRead(fp, 1, &m), 1) << layer;
    std::fclose(fp);
    EXPECT_EQ(m->num_elems, layer == 1 ? 5 : 2);
    EXPECT_EQ(m->num_nodes, layer == 1 ? 6 : 4);
    EXPECT_EQ(m->elem_info[m->num_elems - 1].elem_num, 5);
    for (int k = 0; k < m->num_nodes; k++) {
      const Elc3DVect &p = m->node_info[k].coords;
      EXPECT_NEAR(m->node_resp[k].resp_value[0],
                  static_cast<float>(m->node_resp_code[0]) + p.x + 10.0f * p.z, 1e-4);
    }
    mrpFreeRep(m);
  }
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_anal_WriteEdgeMRP(&vts), 0) << "no file chosen";
}
