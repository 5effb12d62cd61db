// The crack definition commands that make a crack of each kind on the real crack classes:
// part-through, corner (penny-shaped) and surface-loop cracks on prisms and cubes, shell cracks
// on a plate (along its edges, then into the bare faces), a flaw from a simple flaw file, two
// crack faces merged into one, and the fitted new front of a through crack saved as a ".fit"
// file. Each leaves one crack of its class and a model that passes the kernel's checks.

#include "CrkObj/test/crk_shell_fixture.h"

#include "CrkObj/crk_flawshape.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/crk_subcrk.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/test/red_check.h"
#include "Red/test/red_prism_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace crk_shell_test;

long
type_of(OdcObject crk)
{
  return send(crk, "typeOf");
}

OdcObject
only_crack()
{
  int n = 0;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 1);
  OdcObject crk = 0;
  if (n >= 1)
    gas_GetCRK(gas_CrknumOfSlot(1), &crk);
  return crk;
}

std::string
read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GblCrkKinds : public CrkShell {
protected:
  void SetUp() override
  {
    CrkShell::SetUp();
    host_prompt_preset(nullptr);
  }
  void TearDown() override
  {
    host_prompt_preset(nullptr);
    CrkShell::TearDown();
  }
  // A model built by the test counts as one in memory for the refreshes.
  static void loaded()
  {
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    red_setmodel(GEO_MODEL);
  }
  // The prism over the polygon (Part of the fixture of the crack classes' own tests).
  void prism(const std::vector<std::pair<float, float>> &poly)
  {
    reset();
    crk_SetClasses();
    poly_ = poly;
    for (const RedBlockFace &f : red_prism_faces(poly)) {
      Face *gf = nullptr;
      ASSERT_EQ(red_block_add(f, &gf), 1);
    }
    check_all("prism");
    loaded();
  }
  Vertex *prism_vertex(size_t i) const
  {
    red_setmodel(GEO_MODEL);
    return vertex_at(GEO, poly_[i].first, poly_[i].second, 0.5f);
  }
  // The request of the line at mid-height over n edges from prism point `from`.
  CrkNclDsc line(size_t from, size_t n)
  {
    edges_.clear();
    inner_.clear();
    for (size_t i = from; i < from + n; i++) {
      const GeoPoint p = xyz(prism_vertex(i)), q = xyz(prism_vertex(i + 1));
      const float seg[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
      red_setmodel(GEO_MODEL);
      edges_.push_back(edge_at(GEO, seg));
      EXPECT_NE(edges_.back(), nullptr) << i;
      if (i > from)
        inner_.push_back(prism_vertex(i));
    }
    CrkNclDsc d{};
    d.n_crke = int(n);
    d.e_list = edges_.data();
    d.v_list = inner_.data();
    d.v_begin.vertex = prism_vertex(from);
    d.v_end.vertex = prism_vertex(from + n);
    return d;
  }
  // An arc of radius 1 about (1, 0) at mid-height, from (1, 1) round to (0, 0), 24 segments.
  static std::vector<float> corner_arc()
  {
    std::vector<float> arc;
    for (int k = 0; k <= 24; k++) {
      const double t = M_PI / 2 * (1 + k / 24.0);
      arc.insert(arc.end(), {float(1 + std::cos(t)), float(std::sin(t)), 0.5f});
    }
    return arc;
  }
  static void expect_surface_crack(const char *what)
  {
    SCOPED_TRACE(what);
    const OdcObject crk = only_crack();
    ASSERT_NE(crk, 0);
    // The surface-crack class, whose cracks are three-dimensional ones.
    EXPECT_EQ(static_cast<OdcCorePart *>(OdcObjectInstance(crk))->klass, SurfCrkClass);
    EXPECT_EQ(type_of(crk), 1);
    EXPECT_EQ(send(crk, "getNumFronts"), 1);
    EXPECT_EQ(send(crk, "closedFront", 0), 0);
    EXPECT_EQ(send(crk, "isCrackValid"), 1);
    check_all(what);
  }
  std::vector<std::pair<float, float>> poly_;
  std::vector<Edge *> edges_;
  std::vector<Vertex *> inner_;
};

// The square with the mid-side points at its corner (1, 0): A (0, 0), M1 (0.5, 0), B (1, 0),
// M2 (1, 0.5), C (1, 1), D (0, 1).
const std::vector<std::pair<float, float>> kSquare = {{0, 0},    {0.5f, 0}, {1, 0},
                                                      {1, 0.5f}, {1, 1},    {0, 1}};

TEST_F(GblCrkKinds, PartThroughAndCornerCracksOnAPrism)
{
  // Part-through on M1, B, M2, C with the corners B and M2.
  prism(kSquare);
  CrkNclDsc d = line(1, 3);
  std::vector<float> through = {1, 1, 0.5f, 0.6f, 0.75f, 0.5f, 0.4f, 0.35f, 0.5f, 0.5f, 0, 0.5f};
  VtxPnt corners[2] = {{inner_[0], GEO, 0, 0, 0}, {inner_[1], GEO, 0, 0, 0}};
  d.v_corners = corners;
  d.n_frntseg = 3;
  d.frntpts = through.data();
  ASSERT_EQ(gbl_ncl_partthrucrk(&d), 1);
  expect_surface_crack("part-through");

  // The corner crack on four mouth edges A .. C takes the second listed vertex, B.
  prism(kSquare);
  d = line(0, 4);
  ASSERT_EQ(inner_.size(), 3u);
  std::vector<float> arc = corner_arc();
  d.n_frntseg = 24;
  d.frntpts = arc.data();
  ASSERT_EQ(gbl_ncl_pennysurfcrk(&d), 1);
  expect_surface_crack("corner, four edges");
  Vertex *b = prism_vertex(2);
  EXPECT_TRUE(sas_VtIsPartOfCrk(b));
}

// Five mouth edges: the corner is an end of the picked middle edge, the first at a pick ratio of
// 0.5 and the second above it. On the edge M1 - B only B can be the corner (M1 is the first
// inner vertex of the line), so the ratio decides between a corner crack and a refusal that
// leaves the model as it was.
TEST_F(GblCrkKinds, CornerCrackTakesTheEndOfThePickedEdgeByItsRatio)
{
  const std::vector<std::pair<float, float>> poly = {{0, 0},     {0.5f, 0}, {1, 0}, {1, 0.5f},
                                                     {1, 0.75f}, {1, 1},    {0, 1}};
  for (float ratio : {0.5f, 0.51f}) {
    SCOPED_TRACE(ratio);
    prism(poly);
    ASSERT_FALSE(HasFailure());
    CrkNclDsc d = line(0, 5);
    Edge *picked = edges_[1];
    Vertex *first = nullptr, *second = nullptr;
    red_g_ve(picked, &first, &second);
    Vertex *b = prism_vertex(2);
    ASSERT_TRUE(first == b || second == b);
    Vertex *chosen = ratio > 0.5f ? second : first;
    d.midcrkept.edge = picked;
    d.midcrkept.ratio = ratio;
    std::vector<float> arc = corner_arc();
    d.n_frntseg = 24;
    d.frntpts = arc.data();
    const std::string before = red_topology_text();
    testing::internal::CaptureStdout();
    const int r = gbl_ncl_pennysurfcrk(&d);
    testing::internal::GetCapturedStdout();
    if (chosen == b) {
      ASSERT_EQ(r, 1);
      expect_surface_crack("corner at B");
      EXPECT_TRUE(sas_VtIsPartOfCrk(b));
    } else {
      EXPECT_EQ(r, 0);
      int n = 0;
      gas_GetNumCRKs(&n);
      EXPECT_EQ(n, 0);
      EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    }
  }
}

// A surface loop along three sides of a square drawn on the cube's bottom, the front 0.3 deep:
// the command hands the crack one front point per chain vertex.
TEST_F(GblCrkKinds, SurfaceLoopCrackOnACube)
{
  cube();
  crk_SetClasses();
  loaded();
  Face *bottom = faces_[0];
  const float sq[4][2] = {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}};
  for (int i = 0; i < 3; i++) {
    Map_pnt seg[2] = {pt(bottom, sq[i][0], sq[i][1], 0), pt(bottom, sq[i + 1][0], sq[i + 1][1], 0)};
    Edge *ne = nullptr;
    Face *nf = nullptr;
    ASSERT_EQ(red_a_ge(seg, &ne, &nf), 1);
    red_setmodel(GEO_MODEL);
  }
  std::vector<Edge *> chain;
  for (int i = 0; i < 3; i++) {
    const float seg[6] = {sq[i][0], sq[i][1], 0, sq[i + 1][0], sq[i + 1][1], 0};
    chain.push_back(edge_at(GEO, seg));
    ASSERT_NE(chain.back(), nullptr);
  }
  // The front points in the order the chain check gives the chain's vertices.
  std::vector<Edge *> probe = chain;
  std::vector<Vertex *> v(4, nullptr);
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  ASSERT_EQ(red_chk_crkedgeloop(3, probe.data(), v.data(), &vb, &ve, &state), 1);
  std::vector<float> lifted;
  for (Vertex *x : v)
    lifted.insert(lifted.end(), {xyz(x).x, xyz(x).y, 0.3f});
  CrkNclDsc d{};
  d.n_crke = 3;
  d.e_list = chain.data();
  std::vector<Vertex *> loop_v(4, nullptr);
  d.v_list = loop_v.data();
  d.frntpts = lifted.data();
  ASSERT_EQ(gbl_ncl_surfloopcrk(&d), 1);
  expect_surface_crack("surface loop");
  for (Edge *e : chain)
    EXPECT_TRUE(sas_EdgeIsPartOfCrk(e));
}

// A shell crack from the plate's free edge at (0, 1) along existing edges to (2, 1), grown
// along the edge to (3, 1), its growth increment shown, then cracked into the bare face ahead
// of its tip by the dialog's angle and increment, and extended once more from its mouth edge.
TEST_F(GblCrkKinds, ShellCrackAlongEdgesThenIntoTheFaces)
{
  plate(4);
  loaded();
  red_setmodel(GEO_MODEL);
  std::vector<Edge *> chain = {edge(0, 1, 1, 1), edge(1, 1, 2, 1)};
  std::vector<Face *> side = {quad(0, 0), quad(1, 0)};
  ShellCrkDsc d{2, chain.data(), 2, side.data(), vertex(0, 1), vertex(2, 1)};
  ASSERT_EQ(gbl_ncl_shellcrk(&d), 1);
  check_all("initiated");
  const OdcObject crk = only_crack();
  ASSERT_NE(crk, 0);
  EXPECT_EQ(type_of(crk), 0);
  ShellCrkPart *p = ShellCrkData(crk);
  EXPECT_EQ(p->end_vt[1], vertex(2, 1));
  EXPECT_EQ(p->is_tip[1], 1u);
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0), 0);

  // Along the edge (2, 1) - (3, 1): the tip moves on.
  red_setmodel(GEO_MODEL);
  Edge *on = edge(2, 1, 3, 1);
  Face *below = quad(2, 0);
  ShellCrkDsc g{1, &on, 1, &below, vertex(2, 1), vertex(3, 1)};
  ASSERT_EQ(gbl_grow_shellcrk(&g), 1);
  check_all("grown");
  EXPECT_EQ(p->end_vt[1], vertex(3, 1));
  float length = 0;
  send(crk, "crackLength", ptr(&length));
  EXPECT_FLOAT_EQ(length, 3.0f);

  // The increment at the tip is shown and taken down again.
  const float k[4] = {1, 0, 0, 0};
  send(crk, "setSif", 1, ptr(k));
  VtxPnt tip{p->end_vt[1], GEO, 3, 1, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_show_inc_shellcrk(&tip), 1);
  testing::internal::GetCapturedStdout();
  host_PressFinish();

  // Into the face ahead by 0.5 at 30 degrees (turned towards -y): the tip lands at
  // (3 + 0.5 cos 30, 1 - 0.5 sin 30).
  DgbShellCrkProp turn{};
  turn.prop_angle = 30;
  turn.crack_inc = 0.5f;
  turn.nexp = 2;
  host_crk_dialog_shell_preset(&turn);
  testing::internal::CaptureStdout();
  const int grown = gbl_grow_virgin_shellcrk(&tip);
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_EQ(grown, 1) << said;
  check_all("virgin");
  ASSERT_NE(p->end_vt[1], nullptr);
  EXPECT_NEAR(at(p->end_vt[1]).x, 3 + 0.5f * std::cos(float(M_PI) / 6), 1e-4f);
  EXPECT_NEAR(at(p->end_vt[1]).y, 1 - 0.5f * std::sin(float(M_PI) / 6), 1e-4f);
  EXPECT_EQ(p->is_tip[1], 1u);
  send(crk, "crackLength", ptr(&length));
  EXPECT_NEAR(length, 3.5f, 1e-5f);

  // Extended again from the mouth edge that ends at the tip, by 0.2 straight on.
  red_setmodel(GEO_MODEL);
  Edge *mouth = nullptr;
  for (Edge *x : edges_of(GEO_MODEL))
    if (sas_GetDCedge(x) == eOpenBdry && (start_of(x) == p->end_vt[1] || far_of(x) == p->end_vt[1]))
      mouth = x;
  ASSERT_NE(mouth, nullptr);
  EdgeData ed{mouth, GEO};
  gblEdgeCollection edges{1, &ed};
  DgbShellCrkProp ahead{};
  ahead.prop_angle = 0;
  ahead.crack_inc = 0.2f;
  ahead.nexp = 2;
  host_crk_dialog_shell_preset(&ahead);
  send(crk, "setSif", 1, ptr(k));
  testing::internal::CaptureStdout();
  const int extended = gbl_extend_shellcrk(&edges);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(extended, 1) << out;
  check_all("extended");
  send(crk, "crackLength", ptr(&length));
  EXPECT_NEAR(length, 3.7f, 1e-4f);
  EXPECT_EQ(p->is_tip[1], 1u);
  EXPECT_EQ(only_crack(), crk);
}

// An embedded elliptical flaw read from a simple flaw file through the file box: inserted at
// once in the cube, one three-dimensional crack with a closed front. The flaw stays current:
// shown and inserted again in a fresh cube. Then the flaw of a description file.
TEST_F(GblCrkKinds, FlawFromASimpleFileIsInserted)
{
  const std::string file = testing::TempDir() + "gbl_crk_kinds_flaw.txt";
  std::ofstream(file) << "FullEllipse 0.2 0.1\nTranslation: 0.5 0.5 0.5\n";
  auto expect_flaw_crack = [](const char *what) {
    SCOPED_TRACE(what);
    check_all(what);
    const OdcObject crk = only_crack();
    ASSERT_NE(crk, 0);
    EXPECT_EQ(type_of(crk), 1);
    EXPECT_EQ(send(crk, "getNumFronts"), 1);
    EXPECT_EQ(send(crk, "closedFront", 0), 1);
  };
  cube();
  crk_SetClasses();
  loaded();
  crk_lib_DiscardFlaw();
  // A cancelled file box reads nothing.
  EXPECT_EQ(gbl_ncl_read_simple_flaw(), 1);
  EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0);
  host_prompt_preset(file.c_str());
  EXPECT_EQ(gbl_ncl_read_simple_flaw(), 1);
  host_prompt_preset(nullptr);
  expect_flaw_crack("read");

  cube();
  crk_SetClasses();
  loaded();
  ASSERT_GT(crk_lib_flaw().nctrl_pts, 0);
  EXPECT_EQ(gbl_ncl_show_flaw(), 1);
  ASSERT_EQ(gbl_ncl_add_flaw(), 1);
  expect_flaw_crack("added");

  // The same flaw point by point from a description file, read through the file box (which
  // drops the current flaw first) and inserted by the add command.
  ArbCrackPointDesc desc = FullEllipsePoints(0.2f, 0.1f, 24, 0);
  ASSERT_NE(desc, nullptr);
  int axis[3] = {0, 1, 2};
  float angle[3] = {0, 0, 0}, trans[3] = {0.5f, 0.5f, 0.5f};
  ArbPlaceTemplate(desc, axis, angle, 0, trans);
  const std::string described = testing::TempDir() + "gbl_crk_kinds_flaw_all.txt";
  ASSERT_EQ(ArbWriteFlawData(desc, 1, described.c_str()), 1);
  ArbFreeCrackPointDesc(desc);
  cube();
  crk_SetClasses();
  loaded();
  EXPECT_EQ(gbl_ncl_read_flaw(), 0); // the box cancelled
  EXPECT_EQ(crk_lib_flaw().nctrl_pts, 0);
  host_prompt_preset(described.c_str());
  ASSERT_EQ(gbl_ncl_read_flaw(), 1);
  host_prompt_preset(nullptr);
  int n = 0;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 0); // read, not inserted
  ASSERT_EQ(gbl_ncl_add_flaw(), 1);
  expect_flaw_crack("described");
  crk_lib_DiscardFlaw();
  std::remove(file.c_str());
  std::remove(described.c_str());
}

// Two adjacent cells of the box's interior square torn as one crack, then merged across the
// crack-surface edge between them: one face a side, the crack and its front kept.
TEST_F(GblCrkKinds, TwoCrackFacesMergeAcrossTheirEdge)
{
  reset();
  crk_SetClasses();
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  loaded();
  FaceData fd[2] = {{p, GEO}, {q, GEO}};
  gblFaceCollection col{2, fd};
  testing::internal::CaptureStdout();
  const int made = gbl_ncl_3Dcrk(&col);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(made, 1);
  const OdcObject crk = only_crack();
  int faces_before = 0;
  red_NumCrackFaces(crk, &faces_before);
  // The edge at y = 0.5 between the cells, on the main side.
  red_setmodel(GEO_MODEL);
  Edge *e = edge_at(GEO, {1, 0.5f, 0.25f, 1, 0.5f, 0.75f});
  ASSERT_NE(e, nullptr);
  if (sas_GetDSedge(e) != sMain)
    e = sas_GetMateEdge(e);
  ASSERT_EQ(sas_GetDCedge(e), eSurf);
  EdgPnt pick{e, GEO, 1, 0.5f, 0.5f, 0.5f};
  ASSERT_EQ(gbl_merge_crkfaces(&pick), 1);
  check_all("merged");
  int faces_after = 0;
  red_NumCrackFaces(crk, &faces_after);
  EXPECT_EQ(faces_after, faces_before - 1);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(edge_at(GEO, {1, 0.5f, 0.25f, 1, 0.5f, 0.75f}), nullptr);
  EXPECT_EQ(send(crk, "getNumFronts"), 1);
}

// The through crack on the strip y < 0.2 of the box's interior square, its front from z = 0 to
// z = 1 at y = 0.2 cut into 24 steps; new points on the straight line x = 1.1 are fitted back
// onto that line, and the fit dialog's Save writes them as 28 lines (a golden file).
TEST_F(GblCrkKinds, FittedNewFrontOfAThroughCrackIsSaved)
{
  reset();
  crk_SetClasses();
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  loaded();
  FaceData fd{red_midsquare_cell(0, 0.2f, 0, 1), GEO};
  ASSERT_NE(fd.face, nullptr);
  gblFaceCollection col{1, &fd};
  testing::internal::CaptureStdout();
  const int made = gbl_ncl_3Dcrk(&col);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(made, 1);
  const OdcObject crk = only_crack();
  ASSERT_EQ(send(crk, "closedFront", 0), 0);
  // The one front, as the crack page finds it without a pick.
  OdcObject found = 0;
  Edge *front = nullptr;
  Vertex *tip = nullptr;
  ASSERT_EQ(gbl_crk_crkobj(&found, &front, &tip), 1);
  ASSERT_EQ(found, crk);
  // The front's 25 points, as the factors' computation lays them out.
  ThreeDCrkData(crk)->crk_options->n_sdv = 24;
  int np = 0;
  std::vector<int> end_pos(64);
  ASSERT_EQ(send(crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data())), 1);
  ASSERT_EQ(np, 25);
  ASSERT_EQ(send(crk, "getNumSubdvPts", ptr(front)), 24);
  std::vector<GeoPoint> pts(25);
  std::vector<LocBasis> frames(25);
  ASSERT_EQ(send(crk, "getSubdvPts", ptr(front), ptr(pts.data()), ptr(frames.data())), 1);
  for (int i = 0; i < 25; i++) {
    EXPECT_NEAR(pts[size_t(i)].x, 1, 1e-5f);
    EXPECT_NEAR(pts[size_t(i)].y, 0.2f, 1e-5f);
  }
  std::vector<GeoPoint> moved = pts;
  for (GeoPoint &g : moved)
    g.x += 0.1f;
  float max_ext = 0.1f;
  ASSERT_EQ(send(crk, "setNewFrtPts", ptr(front), ptr(&max_ext), ptr(moved.data())), 1);

  gbl_crk_show_set(crk, front);
  DgbPoly poly{};
  poly.poly_type = 0;
  poly.fixed_order = 2;
  poly.use_fit = 1;
  const std::string fit = testing::TempDir() + "gbl_crk_kinds_through.fit";
  std::remove(fit.c_str());
  host_prompt_preset(fit.c_str());
  ASSERT_EQ(gbl_save_crk_front_helper(&poly), 1);
  const std::string text = read_file(fit);
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line))
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "-1 FITCOORD");
  EXPECT_EQ(lines[1], "# Coordinates of Fitted Crack Front Points");
  EXPECT_EQ(lines[27], "-1 END");
  // Every fitted point on the moved line, in front order, within the crack's tolerance along it
  // (the points within it of the faces z = 0 and z = 1 are put on them).
  const float tol = ThreeDCrkData(crk)->tolerance;
  ASSERT_GT(tol, 0);
  for (int i = 0; i < 25; i++) {
    SCOPED_TRACE(i);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(lines[size_t(i) + 2].c_str(), "%f %f %f", &x, &y, &z), 3);
    EXPECT_NEAR(x, moved[size_t(i)].x, 1e-4f);
    EXPECT_NEAR(y, moved[size_t(i)].y, 1e-4f);
    EXPECT_NEAR(z, moved[size_t(i)].z, tol);
  }
  // GBL_UPDATE_GOLDEN=1 writes the golden instead.
  const std::string golden = std::string(GBL_CRK_GOLDEN_DIR) + "/through_24.fit";
  if (std::getenv("GBL_UPDATE_GOLDEN"))
    std::ofstream(golden) << text;
  EXPECT_EQ(text, read_file(golden));
  std::remove(fit.c_str());
  gbl_crk_show_set(0, nullptr);
}

} // namespace
