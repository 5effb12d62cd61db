// The solver deck: golden decks of a two-domain rotating block with linear and quadratic
// triangles and quadrilaterals, the boundary codes of surface, edge and point conditions, the
// refusals, and the menu command; the decks pass the solver's reader.

#include "Gbl/gbl_tulio.h"
#include "Gbl/test/gbl_tul_fixture.h"

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/tul_stubs.h"
#include "Host/host_dialogs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

struct Record {
  std::string keyword;
  std::string data;
};

std::vector<Record>
records_of(const std::string &deck)
{
  std::vector<Record> out;
  std::istringstream in(deck);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cd_", 0) == 0)
      out.push_back({line, ""});
    else if (!out.empty())
      out.back().data += (out.back().data.empty() ? "" : "\n") + line;
  }
  return out;
}

struct Bc {
  int elem, position, axis;
  char code;
  float value;
};

// The boundary records of each element, in deck order.
std::map<int, std::vector<Bc>>
bcs_of(const std::string &deck)
{
  std::map<int, std::vector<Bc>> out;
  int current = 0;
  for (const Record &r : records_of(deck)) {
    if (r.keyword == "cd_define_element")
      current = atoi(r.data.c_str());
    if (r.keyword != "cd_simple_bc")
      continue;
    Bc b{};
    EXPECT_EQ(
        sscanf(r.data.c_str(), " %d %d %d %c %g", &b.elem, &b.position, &b.axis, &b.code, &b.value),
        5);
    EXPECT_EQ(b.elem, current);
    out[current].push_back(b);
  }
  return out;
}

// The deck's element node lists.
std::map<int, std::vector<int>>
elements_of(const std::string &deck)
{
  std::map<int, std::vector<int>> out;
  for (const Record &r : records_of(deck)) {
    if (r.keyword != "cd_define_element")
      continue;
    std::istringstream in(r.data);
    int e = 0, n = 0;
    in >> e >> n;
    std::vector<int> nodes(static_cast<size_t>(n));
    for (int &v : nodes)
      in >> v;
    out[e] = nodes;
  }
  return out;
}

// Checks the order of the records: the domain, the body load once, the materials, the nodes,
// then per element its definition, regions, crack-front edges and boundary records, then the
// end. Returns the number of elements.
int
check_record_order(const std::string &deck, int domains, bool rotation)
{
  const std::vector<Record> rs = records_of(deck);
  size_t i = 0;
  EXPECT_EQ(rs.at(i++).keyword, "cd_clear_domain");
  EXPECT_EQ(rs[0].data, " 0");
  for (int d = 1; d <= domains; d++) {
    if (rotation && d == 1) {
      EXPECT_EQ(rs.at(i++).keyword, "cd_define_omega");
    }
    if (rotation) {
      EXPECT_EQ(rs.at(i).keyword, "cd_region_rho");
      EXPECT_EQ(atoi(rs.at(i++).data.c_str()), d);
    }
    EXPECT_EQ(rs.at(i).keyword, "cd_region_properties");
    EXPECT_EQ(atoi(rs.at(i++).data.c_str()), d);
  }
  int nodes = 0;
  while (i < rs.size() && rs[i].keyword == "cd_define_node")
    EXPECT_EQ(atoi(rs[i++].data.c_str()), ++nodes);
  int elems = 0;
  while (i < rs.size() && rs[i].keyword == "cd_define_element") {
    EXPECT_EQ(atoi(rs[i++].data.c_str()), ++elems);
    EXPECT_EQ(rs.at(i++).keyword, "cd_element_regions");
    while (i < rs.size() && rs[i].keyword == "cd_cf_edge")
      i++;
    while (i < rs.size() && rs[i].keyword == "cd_simple_bc")
      i++;
  }
  EXPECT_EQ(rs.at(i++).keyword, "cd_finish_domain");
  EXPECT_EQ(i, rs.size());
  return elems;
}

std::string
golden_path(const std::string &name)
{
  return std::string(GBL_TUL_GOLDEN_DIR) + "/" + name;
}

void
expect_golden(const std::string &name, const std::string &text)
{
  if (getenv("GBL_TUL_UPDATE_GOLDEN"))
    gbl_tul_write(golden_path(name), text);
  EXPECT_EQ(text, gbl_tul_read(golden_path(name))) << name;
}

// The solver reads the deck without a counted error (the dump mode stops before solving).
void
expect_solver_reads(const std::string &deck, int quad_flag)
{
  const std::string path = gbl_tul_path(quad_flag ? "read_q.tul" : "read_l.tul");
  gbl_tul_write(path, deck);
  std::string out;
  gbl_tul_solver({"tul_gauss", quad_flag ? "dumpq" : "dump", "-file", path}, &out);
  EXPECT_NE(out.find("cd_finish_domain returns errors = 0\n"), std::string::npos) << out;
  std::remove(path.c_str());
}

// The box [0, 2] x [0, 1] x [0, 1] as two domains split at x = 1, its end x = 0 two triangles.
std::string
two_domain_file()
{
  std::vector<RedBlockFace> faces = red_block_faces(RedBlock::Box2x1x1Halves);
  std::string text = "0.0001\n";
  int k = 0;
  for (size_t i = 0; i < faces.size(); i++) {
    const std::vector<float> &c = faces[i].corners;
    if (i == 2) {
      text += gbl_tul_planar("t0", 1, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
      text += gbl_tul_planar("t1", 1, {c[0], c[1], c[2], c[6], c[7], c[8], c[9], c[10], c[11]});
      continue;
    }
    text += gbl_tul_planar(std::string(1, 'q').append(std::to_string(k++)), 1, c);
  }
  text += gbl_tul_planar("mid", 4, {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1});
  return text + "END -1\n";
}

class GblTulio : public GblTul {};

TEST_F(GblTulio, GoldenDecksOfATwoDomainRotatingBlock)
{
  ASSERT_EQ(gbl_tul_read_geom(two_domain_file()), 1);
  gasModelBCs spin{};
  spin.model_bc = 1;
  spin.rotation[2] = 10.0f;
  spin.mrp_num = -1;
  gbl_tul_give_model(spin);
  // The far end held, so that the deck also carries displacement codes.
  gasFaceBCs held = gbl_tul_free_face();
  for (int k = 0; k < 3; k++)
    held.force[k] = gasFalse;
  ASSERT_EQ(gbl_tul_faces_on(0, 2).size(), 1u);
  gbl_tul_give_face(gbl_tul_faces_on(0, 2)[0], held);
  // The mesh face below the bottom of the right half as the main side of a crack, its first
  // edge on the front: the element gets one crack-front edge record.
  Face *bottom = nullptr;
  for (Face *g : gbl_tul_faces_on(2, 0))
    for (Face *f : red_hier_faces(MSH_MODEL)) {
      sasTopEntity p{};
      p.type = MODEL;
      sas_GetMshFaceParentEntity(f, GEO, &p);
      if (p.type == FACE && p.top.f == g &&
          gbl_vertex_xyz(f->ffu_ptr->fulu_ptr->dwn.lueu_ptr->euvu_ptr->vuv_ptr).x > 1.5f)
        bottom = f;
    }
  ASSERT_NE(bottom, nullptr);
  sas_SetDCface(bottom, fSurf);
  sas_SetDSface(bottom, sMain);
  sas_SetDCedge(bottom->ffu_ptr->fulu_ptr->dwn.lueu_ptr->eue_ptr, eFrntBdry);

  for (int quad : {0, 1}) {
    SCOPED_TRACE(quad);
    std::string deck;
    ASSERT_EQ(gbl_tul_write_deck(quad, &deck), 1);
    expect_golden(quad ? "two_domain_quad.tul" : "two_domain_linear.tul", deck);
    EXPECT_EQ(check_record_order(deck, 2, true), 12);
    const auto elems = elements_of(deck);
    const auto bcs = bcs_of(deck);
    int tri = 0, quadr = 0, between = 0;
    for (const auto &[e, nodes] : elems) {
      const size_t n = nodes.size();
      EXPECT_EQ(n, quad ? (n == 6 ? 6u : 8u) : (n == 3 ? 3u : 4u));
      (n == 3 || n == 6 ? tri : quadr)++;
      if (!bcs.count(e)) {
        between++;
        continue;
      }
      // One record per node position and axis; quadratic positions interleave corners and
      // mid-side nodes clockwise.
      const std::vector<Bc> &b = bcs.at(e);
      ASSERT_EQ(b.size(), 3 * n);
      std::vector<int> positions;
      for (size_t k = 0; k < b.size(); k += 3) {
        positions.push_back(b[k].position);
        for (int a = 0; a < 3; a++)
          EXPECT_EQ(b[k + a].axis, a + 1);
      }
      const std::map<size_t, std::vector<int>> order = {{3, {1, 3, 2}},
                                                        {4, {1, 4, 3, 2}},
                                                        {6, {1, 6, 3, 5, 2, 4}},
                                                        {8, {1, 8, 4, 7, 3, 6, 2, 5}}};
      EXPECT_EQ(positions, order.at(n));
    }
    EXPECT_EQ(tri, 2);
    EXPECT_EQ(quadr, 10);
    EXPECT_EQ(between, 1);
    int fronts = 0;
    for (const Record &r : records_of(deck))
      fronts += r.keyword == "cd_cf_edge";
    EXPECT_EQ(fronts, 1);
    expect_solver_reads(deck, quad);
  }
}

// Codes of one element face of the unit cube (one element per side) under a condition.
TEST_F(GblTulio, BoundaryCodesOfSurfaceEdgeAndPointConditions)
{
  // A free cube: traction code '4' of value 0 everywhere.
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube)), 1);
  std::string deck;
  ASSERT_EQ(gbl_tul_write_deck(0, &deck), 1);
  auto bcs = bcs_of(deck);
  ASSERT_EQ(bcs.size(), 6u);
  for (const auto &[e, b] : bcs)
    for (const Bc &r : b) {
      EXPECT_EQ(r.code, '4');
      EXPECT_EQ(r.value, 0.0f);
    }

  // A roller in the face's own frame: '8' with 0 along the normal, '4' in the plane.
  gasFaceBCs roller = gbl_tul_free_face();
  roller.local = 1;
  roller.force[0] = gasFalse;
  gbl_tul_give_face(gbl_tul_faces_on(0, 0)[0], roller);
  ASSERT_EQ(gbl_tul_write_deck(0, &deck), 1);
  bcs = bcs_of(deck);
  int rolled = 0;
  for (const auto &[e, b] : bcs) {
    std::vector<char> codes;
    for (const Bc &r : b)
      codes.push_back(r.code);
    if (codes[0] != '8')
      continue;
    rolled++;
    for (size_t k = 0; k < b.size(); k++) {
      EXPECT_EQ(b[k].code, k % 3 == 0 ? '8' : '4') << k;
      EXPECT_EQ(b[k].value, 0.0f);
    }
  }
  EXPECT_EQ(rolled, 1);

  // A global displacement of the edge between the faces y = 0 and z = 0: '3' with the values in
  // the element that comes first, '5' with 0 in the other, at the edge's two nodes.
  restart();
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube)), 1);
  Edge *edge = gbl_tul_edge_between({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(edge, nullptr);
  gasEdgeBCs moved{};
  moved.cs_num = -1;
  moved.mrp_num = -1;
  const float d[3] = {0.01f, 0.02f, 0.03f};
  for (int k = 0; k < 3; k++)
    moved.unif_val[k] = d[k];
  for (int k = 3; k < 6; k++)
    moved.force[k] = gasTrue;
  gbl_tul_give_edge(edge, moved);
  ASSERT_EQ(gbl_tul_write_deck(0, &deck), 1);
  bcs = bcs_of(deck);
  const auto elems = elements_of(deck);
  std::vector<int> on_edge; // elements holding both edge nodes, in element order
  int n0 = 0, n1 = 0;
  for (int n = 1; n <= 8; n++) {
    Ait3DVect p{};
    AitGetCoord(n, &p);
    if (p.y == 0 && p.z == 0)
      (p.x == 0 ? n0 : n1) = n;
  }
  ASSERT_TRUE(n0 && n1);
  for (const auto &[e, nodes] : elems)
    if (std::count(nodes.begin(), nodes.end(), n0) && std::count(nodes.begin(), nodes.end(), n1))
      on_edge.push_back(e);
  ASSERT_EQ(on_edge.size(), 2u);
  for (size_t which = 0; which < 2; which++) {
    const int e = on_edge[which];
    const std::vector<int> &nodes = elems.at(e);
    for (const Bc &r : bcs.at(e)) {
      const int node = nodes[static_cast<size_t>(r.position - 1)];
      if (node != n0 && node != n1) {
        EXPECT_EQ(r.code, '4');
        continue;
      }
      EXPECT_EQ(r.code, which == 0 ? '3' : '5') << e;
      EXPECT_FLOAT_EQ(r.value, which == 0 ? d[r.axis - 1] : 0.0f);
    }
  }
}

TEST_F(GblTulio, RefusedModelsWriteNothing)
{
  struct Case {
    const char *what;
    std::string file;
    std::string printed;
  };
  // A pentagonal prism: its end caps are no elements of the solver.
  std::string prism = "0.0001\n";
  {
    std::vector<std::vector<float>> bottom;
    for (int k = 0; k < 5; k++)
      bottom.push_back({std::cos(6.2831853f * k / 5), std::sin(6.2831853f * k / 5), 0});
    std::vector<float> b, t;
    for (int k = 4; k >= 0; k--)
      b.insert(b.end(), {bottom[k][0], bottom[k][1], 0});
    for (int k = 0; k < 5; k++)
      t.insert(t.end(), {bottom[k][0], bottom[k][1], 1});
    prism += gbl_tul_planar("bottom", 1, b);
    for (int k = 0; k < 5; k++) {
      const auto &p = bottom[k], &q = bottom[(k + 1) % 5];
      prism +=
          gbl_tul_planar("side", 1, {p[0], p[1], 0, q[0], q[1], 0, q[0], q[1], 1, p[0], p[1], 1});
    }
    prism += gbl_tul_planar("top", 1, t) + "END -1\n";
  }
  // A single square: no solid.
  const std::string lamina =
      "0.0001\n" + gbl_tul_planar("sq", 1, {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}) + "END -1\n";
  const std::vector<Case> cases = {
      {"pentagons", prism, ""},
      {"lamina", lamina, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    ASSERT_EQ(gbl_tul_read_geom(c.file), 1);
    std::string deck;
    testing::internal::CaptureStdout();
    const int ok = gbl_tul_write_deck(0, &deck);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(deck, "");
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
  }
  // The linear acceleration has no record in the deck: the model is refused.
  restart();
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube)), 1);
  gasModelBCs accel{};
  accel.model_bc = 2;
  accel.acceleration[2] = -9.81f;
  accel.mrp_num = -1;
  gbl_tul_give_model(accel);
  std::string deck;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_tul_write_deck(0, &deck), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("linear acceleration"), std::string::npos);
  EXPECT_EQ(deck, "");
}

TEST_F(GblTulio, RecordsWithoutAStreamWriteNothing)
{
  TUL_cd_set_file(nullptr);
  int errors = 7;
  TUL_cd_finish_domain(&errors);
  EXPECT_EQ(errors, 7);
  const std::string path = gbl_tul_path("stubs.tul");
  FILE *fp = fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  TUL_cd_set_file(fp);
  const int nodes[3] = {4, 5, 6};
  TUL_cd_define_element(3, 3, nodes);
  TUL_cd_element_regions(3, 0, 1);
  TUL_cd_simple_bc(3, 2, 1, '8', 0.5f);
  const float s[6][6] = {{1, 2, 3},    {0, 4, 5},       {0, 0, 6},
                         {0, 0, 0, 7}, {0, 0, 0, 0, 8}, {0, 0, 0, 0, 0, 9}};
  const float angles[3] = {10, 20, 30};
  TUL_cd_region_ortho_properties(2, s, angles);
  TUL_cd_finish_domain(&errors);
  TUL_cd_set_file(nullptr);
  fclose(fp);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(gbl_tul_read(path), "cd_define_element\n 3 3 4 5 6 \n"
                                "cd_element_regions\n 3 0 1 \n"
                                "cd_simple_bc\n 3 2 1 8 0.5\n"
                                "cd_orthotropic_properties\n 2 1 4 6 2 5 3\n7 8 9 10 20 30\n"
                                "cd_finish_domain\n");
  std::remove(path.c_str());
}

TEST_F(GblTulio, OrthotropicCompliance)
{
  mpHandle h{};
  h.E11 = 2;
  h.E22 = 4;
  h.E33 = 8;
  h.G12 = 0.5f;
  h.G23 = 0.25f;
  h.G31 = 0.125f;
  h.v12 = 0.2f;
  h.v13 = 0.4f;
  h.v23 = 0.8f;
  gasMatProps mat{&h, "ortho"};
  float s[6][6], angles[3];
  gbl_tulio_ortho_compliance(mat, s, angles);
  const float want[6][6] = {{0.5f, -0.1f, -0.2f, 0, 0, 0},
                            {-0.1f, 0.25f, -0.2f, 0, 0, 0},
                            {-0.2f, -0.2f, 0.125f, 0, 0, 0},
                            {0, 0, 0, 2, 0, 0},
                            {0, 0, 0, 0, 4, 0},
                            {0, 0, 0, 0, 0, 8}};
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      EXPECT_FLOAT_EQ(s[i][j], want[i][j]) << i << " " << j;
  EXPECT_EQ(angles[0], 0.0f);
}

TEST_F(GblTulio, MenuCommandWritesThroughTheOutputPrompt)
{
  EXPECT_EQ(gbl_output_tul(2), 1);
  EXPECT_EQ(gbl_output_tul(0), 0); // empty model
  ASSERT_EQ(gbl_tul_read_geom(gbl_tul_block_file(RedBlock::Cube)), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  const std::string base = gbl_tul_path("menu");
  host_prompt_preset(base.c_str());
  ASSERT_EQ(gbl_output_tul(1), 1);
  host_prompt_preset(nullptr);
  const std::string deck = gbl_tul_read(base + ".tul");
  EXPECT_EQ(check_record_order(deck, 1, false), 6);
  EXPECT_EQ(elements_of(deck).begin()->second.size(), 8u);
  std::remove((base + ".tul").c_str());
  // The writer's refusal is the command's answer.
  gasModelBCs accel{};
  accel.model_bc = 2;
  accel.mrp_num = -1;
  gbl_tul_give_model(accel);
  host_prompt_preset(base.c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_output_tul(0), 0);
  testing::internal::GetCapturedStdout();
  host_prompt_preset(nullptr);
  std::remove((base + ".tul").c_str());
}

} // namespace
