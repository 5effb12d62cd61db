// The volume meshing page and the mesh construction page on surface-meshed blocks, headless:
// their hooks, the highlights of unmeshed regions and non-triangle faces, the hand edits of
// the mesh level, the element type report and the clearing of surface meshes.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Elc/elc_defs.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_cnstrmshpage.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_msh3dpage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_display.h"
#include "Host/host_pending.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

std::vector<std::string> messages;
void
record_message(MsgCode, const char *text)
{
  messages.push_back(text ? text : "");
}

int window_stand_in;

class GblMeshPages : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    RedEdit::reset();
    gbl_vldrreset();
    host_dialog = HostDialogRecord{};
    host_display = HostDisplayRecord{};
    *gbl_mesher() = gbl_real_mesher();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_message;
    messages.clear();
    saved_ctx_ = ctx;
    ctx = reinterpret_cast<TdgCtxPtr>(&window_stand_in);
  }
  void TearDown() override
  {
    gbl_trdwn_msh3dpage();
    ctx = saved_ctx_;
    uikglobal.gbl_message = saved_hook_;
    if (echo_file)
      std::fclose(echo_file);
    echo_file = nullptr;
    host_dialog = HostDialogRecord{};
    *gbl_mesher() = gbl_real_mesher();
    gbl_vldrreset();
    RedEdit::TearDown();
  }
  /// The echo output of fn.
  template <class Fn> std::string echoed(Fn fn)
  {
    echo_file = std::tmpfile();
    const int saved = print_echo;
    print_echo = 1;
    fn();
    std::string out;
    std::rewind(echo_file);
    for (int c; (c = std::fgetc(echo_file)) != EOF;)
      out += char(c);
    std::fclose(echo_file);
    echo_file = nullptr;
    print_echo = saved;
    return out;
  }
  static void model_loaded()
  {
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    for (Gbl_message m : {CLR_OPEN_MODEL, CLR_GEO_DNGEDGES, CLR_GEO_DNGFACES, CLR_SDM_DNGEDGES,
                          CLR_SDM_DNGFACES, CLR_SRG_DNGEDGES})
      gbl_vldrcurr(m, 0, 0);
  }
  void (*saved_hook_)(MsgCode, const char *) = nullptr;
  TdgCtxPtr saved_ctx_ = nullptr;
};

/// The face of the level whose vertices all lie on the plane coordinate[axis] == value.
Face *
face_on(M_sub_type level, int axis, float value)
{
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(size_t(nv), nullptr);
    red_g_vflist(f, v.data(), nv);
    bool all = nv > 0;
    for (Vertex *x : v) {
      GeoPoint p{};
      sas_vertex(GET_XYZ, a(x->a_ptr), a(&p), 0, 0);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      all = all && std::fabs(c - value) < 1e-5f;
    }
    if (all)
      return f;
  }
  return nullptr;
}

/// A point on the geometry face, mapped as a pick would.
Map_pnt
point_on(Face *geo_face, float x, float y, float z)
{
  return red_face_point(geo_face, x, y, z, 1e-3f);
}

int
meshed_count(const std::vector<Region *> &regions)
{
  int n = 0;
  for (Region *r : regions)
    n += mshvol::volume_meshed(r) ? 1 : 0;
  return n;
}

// ---- Volume page

TEST_F(GblMeshPages, VolumePageHooksSetTheLevelsAndAvailabilityOnlyAnswers)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  EXPECT_EQ(gbl_avail_msh3dpage(), 0) << "no model";
  gbl_bldup_msh3dpage();
  EXPECT_NE(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblMshVolPage) << "nothing without a model";
  model_loaded();
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  EXPECT_EQ(gbl_avail_msh3dpage(), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO) << "availability changed the pick level";
  gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
  EXPECT_EQ(gbl_avail_msh3dpage(), 0) << "a dangling face of the subdomain level";
  gbl_vldrcurr(CLR_SDM_DNGFACES, 0, 0);
  gbl_bldup_msh3dpage();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SDM);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), SDM);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblMshVolPage);
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_bldup_msh3dcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO) << "the page is active: levels kept";
  gbl_vldrcurr(SET_ACTIVE_PAGE, 6, 0);
  gbl_bldup_msh3dcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SDM);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblMshVolPage);
}

TEST_F(GblMeshPages, UnmeshedRegionsAreCountedHighlightedAndCleared)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  model_loaded();
  const std::vector<Region *> inner = mshvol::inner_regions();
  ASSERT_EQ(inner.size(), 1u);
  int count = -1;
  const int segments = host_display.live_segments;
  EXPECT_EQ(echoed([&] { count = gbl_msh_hilite_unRegions(); }), "1 of 1 regions unmeshed\n");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(host_display.live_segments, segments + 1);
  EXPECT_EQ(host_display.live_finish, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Unmeshed regions hilighted");
  // A second run replaces the highlight; its Finish removes it.
  gbl_msh_hilite_unRegions();
  EXPECT_EQ(host_display.live_segments, segments + 1);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_segments, segments);
  EXPECT_EQ(host_display.live_finish, 0);

  // Everything meshed: "Automatic" again only redraws; the highlight says all are meshed.
  EXPECT_EQ(gbl_msh3d_automatic(), 1);
  EXPECT_EQ(meshed_count(inner), 1);
  const int builds = host_display.dspobj_builds;
  EXPECT_EQ(gbl_msh3d_automatic(), 1);
  EXPECT_GT(host_display.dspobj_builds, builds) << "redrawn";
  messages.clear();
  const int asked = host_dialog.messages;
  EXPECT_EQ(echoed([&] { count = gbl_msh_hilite_unRegions(); }), "0 of 1 regions unmeshed\n");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(host_display.live_segments, segments);
  EXPECT_EQ(host_display.live_finish, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(host_dialog.messages, asked + 1) << "acknowledged in a box";
  EXPECT_STREQ(host_dialog.first_line, "All regions are meshed!");

  // "all Regions" answered with Cancel keeps every volume mesh; Ok clears them.
  host_dialog.answer = 1;
  gbl_msh3d_autodelete();
  EXPECT_EQ(meshed_count(inner), 1);
  host_dialog.answer = 0;
  gbl_msh3d_autodelete();
  EXPECT_EQ(meshed_count(inner), 0);
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(GblMeshPages, OnlyTheUnmeshedOfThreeRegionsAreHighlighted)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Box3x1x1Thirds, n, 4), 1);
  model_loaded();
  const std::vector<Region *> inner = mshvol::inner_regions();
  ASSERT_EQ(inner.size(), 3u);
  RegData middle{inner[1], SDM};
  ASSERT_EQ(gbl_msh3d_trimap(&middle), 1);
  ASSERT_EQ(meshed_count(inner), 1);
  const int lit = host_display.hilite_regions;
  EXPECT_EQ(echoed([] { gbl_msh_hilite_unRegions(); }), "2 of 3 regions unmeshed\n");
  EXPECT_EQ(host_display.hilite_regions, lit + 2);
  EXPECT_NE(host_display.last_region, inner[1]) << "the meshed region was highlighted";
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_PressFinish(), 1);
}

TEST_F(GblMeshPages, NonTriangleFacesAreHighlightedWithoutAMessageWhenThereAreNone)
{
  const int n[3] = {2, 2, 2};
  struct Case {
    int kind;
    bool found;
  } cases[] = {{3, false}, {4, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, c.kind), 1);
    model_loaded();
    messages.clear();
    const int segments = host_display.live_segments;
    gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
    const int count = gbl_msh3d_nontri_faces();
    EXPECT_EQ(count > 0, c.found);
    if (c.found) {
      EXPECT_EQ(count, 6 * 4) << "every quadrilateral of the six faces";
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(host_display.live_finish, c.found ? 1 : 0);
    EXPECT_EQ(host_display.live_segments, segments + (c.found ? 1 : 0));
    EXPECT_EQ(gbl_trdwn_msh3dpage(), 1);
    EXPECT_EQ(host_display.live_finish, 0) << "the tear-down removes the highlight";
    EXPECT_EQ(host_display.live_segments, segments);
    RedEdit::reset();
  }
}

// ---- Mesh construction page

TEST_F(GblMeshPages, ConstructionHooksAndRefusedEditsLeaveTheDisplay)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  model_loaded();
  gbl_bldup_cstrmshsurfpage();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), MSH);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblCstrMshSurfPage);
  EXPECT_EQ(gbl_avail_cstrmshsurfpage(), 1);
  EXPECT_EQ(gbl_trdwn_cstrmshsurfpage(), 1);

  Face *bottom = face_on(GEO_MODEL, 2, 0), *top = face_on(GEO_MODEL, 2, 1);
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(top, nullptr);
  const std::string before = red_hier_snapshot();
  const int builds = host_display.dspobj_builds;
  // A mesh vertex on the face's boundary cannot go; a point cannot move to another face.
  Map_pnt corner = point_on(bottom, 0.5f, 0, 0);
  EXPECT_EQ(gbl_del_mv(&corner), 0);
  Map_pnt centre = point_on(bottom, 0.5f, 0.5f, 0), away = point_on(top, 0.5f, 0.5f, 1);
  EXPECT_EQ(gbl_move_mv(&centre, &away), 0);
  EXPECT_EQ(host_display.dspobj_builds, builds) << "a refused edit redrew";
  EXPECT_TRUE(red_hier_snapshot() == before) << "a refused edit changed the model";

  // The element under the point is a four-node face.
  Map_pnt inside = point_on(bottom, 0.25f, 0.25f, 0);
  EXPECT_EQ(gbl_dsp_bemelmtype(&inside), 3);

  // A mesh edge across one quadrilateral, between two of its mesh vertices.
  MapLine line{point_on(bottom, 0, 0, 0), point_on(bottom, 0.5f, 0.5f, 0)};
  ASSERT_EQ(gbl_add_me(&line.pt0), 1);
  EXPECT_EQ(host_display.dspobj_builds, builds + 1);
  EXPECT_EQ(host_display.last_dspobj, 4);
  EXPECT_FALSE(red_hier_snapshot() == before);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

TEST_F(GblMeshPages, FacesClearedWithTheVolumeMeshesBesideThem)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  model_loaded();
  ASSERT_EQ(gbl_msh3d_automatic(), 1);
  const std::vector<Region *> inner = mshvol::inner_regions();
  ASSERT_EQ(meshed_count(inner), 1);
  // Cancel keeps every mesh.
  host_dialog.answer = 1;
  EXPECT_EQ(gbl_msh_delete_allFaces(), 0);
  EXPECT_EQ(meshed_count(inner), 1);
  const std::string kept = red_hier_snapshot();
  // One face: its surface mesh and the volume mesh beside it go.
  Face *bottom = face_on(SRG_MODEL, 2, 0);
  ASSERT_NE(bottom, nullptr);
  FaceData fd{bottom, SRG};
  gblFaceCollection faces{1, &fd};
  const int builds = host_display.dspobj_builds;
  EXPECT_EQ(gbl_msh_deleteFaces(&faces), 1);
  EXPECT_EQ(host_display.dspobj_builds, builds + 1);
  EXPECT_EQ(meshed_count(inner), 0);
  EXPECT_FALSE(red_hier_snapshot() == kept);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  // Again on the face now without a surface mesh: nothing left to clear, nothing broken.
  EXPECT_EQ(gbl_msh_deleteFaces(&faces), 1);
  host_dialog.answer = 0;
  EXPECT_EQ(gbl_msh_delete_allFaces(), 1);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  // Every surface mesh gone: the automatic mesher finds nothing to mesh.
  EXPECT_EQ(gbl_msh3d_automatic(), 0);
}

// A face without a surface mesh beside a region that holds a volume mesh (one stored for the
// region after the face's mesh was removed, as an imported mesh is): clearing the face still
// deletes that volume mesh, and the other faces keep their meshes.
TEST_F(GblMeshPages, FaceWithoutSurfaceMeshStillClearsTheVolumeMeshBesideIt)
{
  const int n[3] = {2, 2, 2};
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  model_loaded();
  const std::vector<Region *> inner = mshvol::inner_regions();
  ASSERT_EQ(inner.size(), 1u);
  Face *bottom = face_on(SRG_MODEL, 2, 0);
  ASSERT_NE(bottom, nullptr);
  red_setmodel(MSH_MODEL);
  const size_t mesh_faces = red_hier_faces(MSH_MODEL).size();
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_d_srgmesh(bottom), 1);
  // The bottom's four quadrilaterals give way to the one face that stands for it unmeshed.
  red_setmodel(MSH_MODEL);
  ASSERT_EQ(red_hier_faces(MSH_MODEL).size(), mesh_faces - 3);
  // One tetrahedron stored as the region's volume mesh.
  mshMesh3dHandle tet = mshNewRep(4, 1);
  const float p[4][3] = {
      {0.2f, 0.2f, 0.2f}, {0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.2f, 0.2f, 0.8f}};
  for (int i = 0; i < 4; ++i)
    tet->coo_nodes[i] = mshMesh3dPt{i, -1, p[i][0], p[i][1], p[i][2]};
  tet->con_elems[0].elm_type = T4;
  tet->con_elems[0].num_nodes = 4;
  for (int i = 0; i < 4; ++i)
    tet->con_elems[0].vec_nodes[i] = i;
  int key = -1;
  gas_AddMSH(gasFalse, "imported", tet, &key);
  red_setmodel(SDM_MODEL);
  sas_sdm_region(SET_FEMDOMAIN_NUM, a(inner[0]->a_ptr), key, 0, 0);
  auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, a(inner[0]->a_ptr), 0, 0, 0));
  red_setmodel(SRG_MODEL);
  auto *sdv = reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, a(srg->a_ptr), 0, 0, 0));
  red_setmodel(SDV_MODEL);
  sas_sdv_region(SET_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0);
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(meshed_count(inner), 1);
  ASSERT_NE(mshvol::stored_mesh(inner[0]), nullptr);

  FaceData fd{bottom, SRG};
  gblFaceCollection faces{1, &fd};
  const int builds = host_display.dspobj_builds;
  EXPECT_EQ(gbl_msh_deleteFaces(&faces), 1);
  EXPECT_EQ(host_display.dspobj_builds, builds + 1);
  EXPECT_EQ(meshed_count(inner), 0);
  EXPECT_EQ(mshvol::stored_mesh(inner[0]), nullptr);
  red_setmodel(MSH_MODEL);
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size(), mesh_faces - 3) << "the other faces keep theirs";
  red_setmodel(SRG_MODEL);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

} // namespace
