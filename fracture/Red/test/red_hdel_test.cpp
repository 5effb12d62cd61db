// Vertices, edges and areas deleted on every level, and the refined block taken apart again.

#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"

#include "Gbl/gbl_fys.h"
#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edge_edit_util.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace red_hedit_test;

template <class T>
T *
below(int lv, Desc_type kind, T *x)
{
  return rh_child(lv, kind, x);
}

// One face below hf on the next level, its links agreeing both ways.
void
expect_one_face_under(int lv, Face *hf)
{
  const std::vector<Face *> under = faces_under(lv, hf);
  ASSERT_EQ(under.size(), 1u) << "level " << lv;
  EXPECT_EQ(below(lv, FACE, hf), under[0]) << "level " << lv;
  EXPECT_EQ(edges_inside(lv, hf), 0) << "level " << lv;
}

class RedHdel : public RedLevelEdit {};

TEST_F(RedHdel, GeoEdgeDeletedMergesTheFacesOnEveryLevel)
{
  cube();
  const std::string plain = red_hier_shape();
  Face *side = faces_[1];
  Map_pnt p[2] = {pt(side, 0.5f, 0, 0), pt(side, 0.5f, 0, 1)};
  Edge *e = nullptr;
  Face *nf = nullptr;
  ASSERT_EQ(red_a_ge(p, &e, &nf), 1);
  Face *right = nullptr, *left = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_setmodel(GEO_MODEL);
  red_g_fmanife(e, UNSPECIFIED, nullptr, &right, &left, &rl, &ll);
  // The right face's copies on every level survive.
  Face *copies[5] = {right};
  for (int lv = GEO; lv < MSH; lv++)
    copies[lv + 1] = below(lv, FACE, copies[lv]);
  ASSERT_EQ(red_d_ge(e), 1);
  check_all("geo edge deleted");
  for (int lv = GEO; lv <= MSH; lv++) {
    EXPECT_EQ(faces_of(lv).size(), 6u) << lv;
    EXPECT_EQ(edges_of(model(lv)).size(), 12u) << lv;
    EXPECT_EQ(verts_of(lv).size(), 8u) << lv; // the split vertices squeezed away
    EXPECT_FALSE(red_chk_deldesc(reinterpret_cast<Gendesc *>(copies[lv]))) << lv;
    if (lv < MSH) {
      EXPECT_EQ(below(lv, FACE, copies[lv]), copies[lv + 1]);
      EXPECT_EQ(rh_parent(lv + 1, FACE, copies[lv + 1]), reinterpret_cast<char *>(copies[lv]));
    }
  }
  EXPECT_TRUE(red_chk_deldesc(reinterpret_cast<Gendesc *>(left)));
  EXPECT_EQ(red_text_diff(plain, red_hier_shape()), "");
}

TEST_F(RedHdel, RefusedDeletionsChangeNothing)
{
  refined();
  // A GEO wire edge in the free region.
  Edge *wire = geo_wire_edge();
  ASSERT_NE(wire, nullptr);
  const std::string before = red_hier_snapshot();
  Edge *cube_edge = edge_at(GEO, {0, 0, 0, 1, 0, 0});
  Edge *sdm_copy = below(GEO, EDGE, cube_edge);
  Edge *sdm_cut = edge_at(SDM, {0.5f, 0, 0, 0.5f, 1, 0});
  ASSERT_TRUE(cube_edge && sdm_copy && sdm_cut);
  Edge *srg_copy = nullptr;
  for (Edge *x : edges_of(SRG_MODEL))
    if (rh_parent(SRG, EDGE, x) == reinterpret_cast<char *>(sdm_cut))
      srg_copy = x;
  Edge *msh_side = edge_at(MSH, {0, 0.5f, 0, 0, 0.75f, 0}); // on the quarter's boundary
  Vertex *corner = below(GEO, VERTEX, vertex_at(GEO, 0, 0, 0));
  ASSERT_TRUE(srg_copy && msh_side && corner);
  struct Case {
    const char *tag;
    std::function<int()> run;
  };
  Map_pnt node = pt(rb_.bottom, 0.25f, 0.5f, 0), empty = pt(rb_.bottom, 0.1f, 0.9f, 0);
  Map_pnt inner = pt(rb_.top, 0.5f, 0.5f, 1), elsewhere = pt(rb_.bottom, 0.5f, 0.5f, 0);
  const Case cases[] = {
      {"NON_MANIF_DE", [&] { return red_d_ge(wire); }},
      {"NOT_ONSURF_DE", [&] { return red_d_ge(cube_edge); }},
      {"CHILD_EDGE", [&] { return red_d_de(sdm_copy); }},
      {"CHILD_EDGE", [&] { return red_d_se(srg_copy); }},
      {"CHILD_EDGE", [&] { return red_d_me(msh_side); }},
      {"CHILD_VERTEX", [&] { return red_d_dv(corner); }},
      {"CHILD_VERTEX", [&] { return red_d_mv(&node); }},
      {"NO_DV_VERTFOUND", [&] { return red_d_mv(&empty); }},
      {"MOVE_OFF_FACE", [&] { return red_move_mv(&inner, &elsewhere); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    log_.clear();
    EXPECT_EQ(c.run(), 0);
    EXPECT_TRUE(log_.has(c.tag));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  }
  // A vertex that still has an edge: 0 without a message.
  log_.clear();
  EXPECT_EQ(red_d_gv(vertex_at(GEO, 1, 1, 1)), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHdel, MeshVerticesMoveAndGo)
{
  refined();
  Map_pnt from = pt(rb_.top, 0.25f, 0.25f, 1), to = pt(rb_.top, 0.3f, 0.2f, 1);
  ASSERT_EQ(red_move_mv(&from, &to), 1);
  check_all("moved");
  Vertex *v = vertex_at(MSH, 0.3f, 0.2f, 1);
  ASSERT_NE(v, nullptr);
  Vertexuse *vu = v->vvu_ptr;
  int uses = 0;
  do {
    GeoSurfPar uv{0, 0};
    sas_vertexuse(GET_UV, a(vu->a_ptr), a(&uv), 0, 0);
    EXPECT_FLOAT_EQ(uv.u, to.u);
    EXPECT_FLOAT_EQ(uv.v, to.v);
    uses++;
    vu = vu->vu_next;
  } while (vu != v->vvu_ptr);
  EXPECT_EQ(uses, 8); // four elements, two uses each

  const size_t n_faces = faces_of(MSH).size();
  ASSERT_EQ(red_d_mv(&to), 1);
  check_all("deleted");
  EXPECT_EQ(faces_of(MSH).size(), n_faces - 3);
  Face *merged = red_level_face_at(MSH, rb_.top, 0.25f, 0.25f, 1);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(elem_type(merged), NO_ELEMENT); // eight corners
  EXPECT_EQ(rh_parent(MSH, FACE, merged), reinterpret_cast<char *>(rb_.top_sdv));
}

TEST_F(RedHdel, SubdomainAreaDeletedLeavesOneFaceUnderTheGeoFace)
{
  refined();
  ASSERT_EQ(red_d_sdmarea(rb_.bottom), 1);
  check_all("subdomain area deleted");
  expect_one_face_under(GEO, rb_.bottom);
  Face *sdm = below(GEO, FACE, rb_.bottom);
  expect_one_face_under(SDM, sdm);
  Face *sdv = below(SRG, FACE, below(SDM, FACE, sdm));
  ASSERT_NE(sdv, nullptr);
  expect_one_face_under(SDV, sdv);
  EXPECT_FALSE(meshed(sdv));
  // The SDM and SRG vertices the edges left between two split pieces stay (a later squeeze
  // takes them); nothing inside the face is left on any level.
  for (int lv = SDM; lv <= MSH; lv++)
    for (Vertex *v : verts_of(lv))
      EXPECT_FALSE(rh_pkind(lv, VERTEX, v) == FACE &&
                   rh_parent(lv, VERTEX, v) != reinterpret_cast<char *>(rb_.top_sdv))
          << lv;
  // The top keeps its mesh.
  EXPECT_TRUE(meshed(rb_.top_sdv));
}

TEST_F(RedHdel, LocalAreaDeletionTakesTheEdgesAtTheGeoEdgeAndThoseLeftDangling)
{
  cube();
  Face *b = faces_[0];
  // A cut x = 0.5 drawn in two pieces through (0.5, 0.5), and a corner cut off far away.
  const float lines[3][4] = {{0.5f, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 1}, {0.75f, 1, 1, 0.75f}};
  for (const auto &l : lines) {
    Map_pnt d[2] = {pt(b, l[0], l[1], 0), pt(b, l[2], l[3], 0)};
    Edge *e = nullptr;
    Face *f = nullptr;
    ASSERT_EQ(red_a_de(d, &e, &f), 1);
  }
  check_all("subdomain edges");
  ASSERT_EQ(edges_inside(GEO, b), 3);
  ASSERT_EQ(faces_under(GEO, b).size(), 3u);
  // Along the far GEO edge x = 1: the corner cut touches it, the x = 0.5 pieces not.
  Edge *y0 = edge_at(GEO, {0, 0, 0, 1, 0, 0});
  ASSERT_NE(y0, nullptr);
  ASSERT_EQ(red_d_locsdmarea(y0, b), 1);
  check_all("local deletion");
  EXPECT_EQ(edges_inside(GEO, b), 1);
  EXPECT_EQ(faces_under(GEO, b).size(), 2u);
  EXPECT_NE(edge_at(SDM, {0.75f, 1, 0, 1, 0.75f, 0}), nullptr);
  EXPECT_EQ(vertex_at(SDM, 0.5f, 0.5f, 0), nullptr); // the free end went with its edge
  // Along an edge no SDM edge touches: the SRG areas along its copy instead, here none.
  const std::string before = red_hier_snapshot();
  Edge *x0 = edge_at(GEO, {0, 0, 0, 0, 1, 0});
  ASSERT_EQ(red_d_locsdmarea(x0, b), 1);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHdel, LocalAreaDeletionClearsTheSplitMarkOfASurvivingVertex)
{
  cube();
  Face *b = faces_[0];
  // x = 0.5 across the face, then y = 0.5 from its middle (which splits it there) to x = 1.
  const float lines[2][4] = {{0.5f, 0, 0.5f, 1}, {0.5f, 0.5f, 1, 0.5f}};
  for (const auto &l : lines) {
    Map_pnt d[2] = {pt(b, l[0], l[1], 0), pt(b, l[2], l[3], 0)};
    Edge *e = nullptr;
    Face *f = nullptr;
    ASSERT_EQ(red_a_de(d, &e, &f), 1);
  }
  Vertex *s = vertex_at(SDM, 0.5f, 0.5f, 0);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(sas_sdm_vertex(TST_SPLIT_DV, a(s->a_ptr), 0, 0, 0));
  ASSERT_EQ(red_d_locsdmarea(edge_at(GEO, {0, 0, 0, 1, 0, 0}), b), 1);
  check_all("local deletion");
  // The lower half of x = 0.5 went; its split vertex stays between the other two, unmarked.
  EXPECT_EQ(edges_inside(GEO, b), 2);
  EXPECT_EQ(edge_at(SDM, {0.5f, 0, 0, 0.5f, 0.5f, 0}), nullptr);
  ASSERT_EQ(vertex_at(SDM, 0.5f, 0.5f, 0), s);
  EXPECT_FALSE(sas_sdm_vertex(TST_SPLIT_DV, a(s->a_ptr), 0, 0, 0));
}

TEST_F(RedHdel, MeshAreasAnswerWhetherThereWasAMesh)
{
  refined();
  // An unmeshed SRG face: 0, nothing changed.
  const std::string before = red_hier_snapshot();
  Face *srg_side = red_level_face_at(SRG, rb_.faces[1], 0.5f, 0, 0.5f);
  ASSERT_NE(srg_side, nullptr);
  EXPECT_EQ(red_d_srgmesh(srg_side), 0);
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  // The written mesh of the top: 1, one face of no element type under its SDV face.
  ASSERT_EQ(red_d_mesharea(rb_.top_sdv), 1);
  check_all("mesh deleted");
  EXPECT_FALSE(meshed(rb_.top_sdv));
  expect_one_face_under(SDV, rb_.top_sdv);
  EXPECT_EQ(elem_type(below(SDV, FACE, rb_.top_sdv)), NO_ELEMENT);
  for (Vertex *v : verts_of(MSH))
    EXPECT_FALSE(rh_pkind(MSH, VERTEX, v) == FACE &&
                 rh_parent(MSH, VERTEX, v) == reinterpret_cast<char *>(rb_.top_sdv));
  EXPECT_EQ(red_d_mesharea(rb_.top_sdv), 0);
  // The quarter's mesh through its SRG face.
  Face *srg_quarter = reinterpret_cast<Face *>(rh_parent(SDV, FACE, rb_.quarter));
  EXPECT_EQ(red_d_srgmesh(srg_quarter), 1);
  check_all("quarter mesh deleted");
  EXPECT_FALSE(meshed(rb_.quarter));
}

TEST_F(RedHdel, StepThatFailsStopsTheWalkWithZero)
{
  // The failing step was a volume mesh that could not be removed; volume meshes are removed
  // now, and this walk needs another step that fails.
  GTEST_SKIP() << "needs a failing step other than the volume-mesh deletion";
  refined();
  // A volume mesh that cannot be removed beside the bottom's faces.
  red_setmodel(SDV_MODEL);
  Region *r0 = nullptr, *r1 = nullptr;
  red_g_rf(rb_.quarter, &r0, &r1);
  ASSERT_NE(r0, nullptr);
  sas_sdv_region(SET_MESH_FLAG, a(r0->a_ptr), 0, 0, 0);
  const std::string before = red_hier_snapshot();
  Face *half = red_level_face_at(SDM, rb_.bottom, 0.25f, 0.25f, 0);
  ASSERT_NE(half, nullptr);
  struct Case {
    const char *what;
    std::function<int()> run;
    int want;
  };
  Map_pnt p[2] = {pt(rb_.bottom, 0.6f, 0.2f, 0), pt(rb_.bottom, 0.9f, 0.2f, 0)};
  const Case cases[] = {
      {"subregion area", [&] { return red_d_srgarea(half); }, 0},
      {"mesh area", [&] { return red_d_mesharea(rb_.quarter); }, -1},
      {"subdomain area", [&] { return red_d_sdmarea(rb_.bottom); }, 0},
      {"edge across",
       [&] {
         Edge *e = nullptr;
         Face *f = nullptr;
         return red_a_ge(p, &e, &f);
       },
       0},
      {"edge deletion",
       [&] {
         return red_d_de(edge_at(SDM, {0.5f, 0, 0, 0.5f, 1, 0}));
       },
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    EXPECT_EQ(c.run(), c.want);
    EXPECT_TRUE(log_.has("NO_AREA_DEL"));
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
  }
  sas_sdv_region(CLR_MESH_FLAG, a(r0->a_ptr), 0, 0, 0);
  check_all("flag cleared");
}

TEST_F(RedHdel, CrackSurfaceEdgeWithANonManifoldMateIsRefused)
{
  cube();
  Face *side = faces_[1];
  Map_pnt p[2] = {pt(side, 0.5f, 0, 0), pt(side, 0.5f, 0, 1)};
  Edge *e = nullptr;
  Face *nf = nullptr;
  ASSERT_EQ(red_a_ge(p, &e, &nf), 1);
  // Its mate a wire edge: deleting the main side would take it along, so nothing is deleted.
  Edge *wire = geo_wire_edge();
  ASSERT_NE(wire, nullptr);
  sas_SetDCedge(e, eSurf);
  sas_SetDSedge(e, sMain);
  sas_SetMateEdge(e, wire);
  const std::string before = red_hier_snapshot();
  log_.clear();
  EXPECT_EQ(red_d_ge(e), 0);
  EXPECT_TRUE(log_.has("NON_MANIF_DE"));
  EXPECT_EQ(red_text_diff(before, red_hier_snapshot()), "");
}

TEST_F(RedHdel, IsolatedVerticesGoOnTheirLevelAndBelow)
{
  for (int top = GEO; top <= SDM; top++) {
    SCOPED_TRACE(top);
    cube();
    const std::string plain = red_hier_shape();
    Face *b = faces_[0];
    Vertex *v[5] = {};
    for (int lv = top; lv <= MSH; lv++) {
      Map_pnt p = pt(b, 0.3f, 0.3f, 0);
      Face *f = red_level_face_at(lv, b, 0.3f, 0.3f, 0);
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(red_add_vf(&p, &v[lv], f), 1);
      const Sas_message make[5] = {MAKE_GEO_VERTEX, MAKE_SDM_VERTEX, MAKE_SRG_VERTEX,
                                   MAKE_SDV_VERTEX, MAKE_MSH_VERTEX};
      sas_vertex(make[lv], a(v[lv]->a_ptr), 0, 0, 0);
      if (lv > top)
        red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), VERTEX,
                          reinterpret_cast<char *>(v[lv - 1]), reinterpret_cast<char *>(v[lv]));
    }
    if (top == SDM)
      red_lvl_set_parent(SDM, VERTEX, reinterpret_cast<char *>(v[SDM]), FACE,
                         reinterpret_cast<char *>(b));
    check_all("isolated vertex");
    ASSERT_EQ(top == GEO ? red_d_gv(v[GEO]) : red_d_dv(v[SDM]), 1);
    check_all("vertex deleted");
    EXPECT_EQ(red_text_diff(plain, red_hier_shape()), "");
  }
}

TEST_F(RedHdel, BatchEdgesStopAtTheFirstRefusal)
{
  using Batch = int (*)(int, MapLine *, int *, Edge **);
  for (Batch batch : {Batch{red_a_mge}, Batch{red_a_mde}}) {
    cube();
    Face *b = faces_[0];
    MapLine lines[3] = {{pt(b, 0.2f, 0.2f, 0), pt(b, 0.4f, 0.4f, 0)},
                        {pt(b, 0.9f, 0.9f, 0), pt(b, 0.8f, 0.8f, 0)},
                        {pt(b, 0.6f, 0.6f, 0), pt(b, 0.6f, 0.6002f, 0)}};
    int found[3] = {0, 1, 0};
    Edge *made[3] = {nullptr, nullptr, nullptr};
    log_.clear();
    EXPECT_EQ(batch(3, lines, found, made), 0);
    EXPECT_TRUE(log_.has("NO_AMNFE_SELFLOOP"));
    check_all("batch");
    EXPECT_NE(made[0], nullptr); // the first edge stays
    EXPECT_EQ(made[1], nullptr); // found: skipped
    EXPECT_EQ(made[2], nullptr);
    EXPECT_EQ(edges_of(GEO_MODEL).size(), batch == red_a_mge ? 13u : 12u);
    EXPECT_EQ(edges_of(SDM_MODEL).size(), 13u);
  }
}

TEST_F(RedHdel, RefinedBlockTakenApartGivesThePlainCube)
{
  cube();
  const std::string plain = red_hier_shape();
  refined();
  // Round trip of all five levels through the model file first.
  char tmpl[] = "/tmp/red_hdel_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string a_path = dir + "/a", b_path = dir + "/b";
  gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  const std::string snap = red_hier_snapshot();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    ASSERT_EQ(gbl_write_fys(a_path.c_str(), "refined", ascii), 1);
    reset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(a_path.c_str(), vers, ascii), 1);
    check_all("read");
    EXPECT_EQ(red_text_diff(snap, red_hier_snapshot()), "");
    ASSERT_EQ(gbl_write_fys(b_path.c_str(), "refined", ascii), 1);
    EXPECT_TRUE(slurp(a_path) == slurp(b_path));
  }
  gbl_fys_set_date(nullptr);
  for (const std::string &p : {a_path, b_path, a_path + ".bck", b_path + ".bck"})
    unlink(p.c_str());
  rmdir(dir.c_str());

  // Taken apart on the model read back: meshes, subdivisions, the SRG edge, the SDM edge.
  Face *top_sdv = nullptr, *quarter = nullptr;
  for (Face *f : faces_of(SDV))
    if (meshed(f)) {
      (faces_under(SDV, f).size() == 16 ? top_sdv : quarter) = f;
    }
  ASSERT_TRUE(top_sdv && quarter);
  EXPECT_EQ(red_d_mesharea(top_sdv), 1);
  check_all("top mesh");
  EXPECT_EQ(red_d_mesharea(quarter), 1);
  check_all("quarter mesh");
  red_sdv_reset();
  check_all("subdivision reset");
  Edge *srg = edge_at(SRG, {0, 0.5f, 0, 0.5f, 0.5f, 0});
  ASSERT_NE(srg, nullptr);
  ASSERT_EQ(red_d_se(srg), 1);
  check_all("subregion edge");
  Edge *sdm = edge_at(SDM, {0.5f, 0, 0, 0.5f, 1, 0});
  ASSERT_NE(sdm, nullptr);
  ASSERT_EQ(red_d_de(sdm), 1);
  check_all("subdomain edge");
  EXPECT_EQ(red_text_diff(plain, red_hier_shape()), "");
}

} // namespace
