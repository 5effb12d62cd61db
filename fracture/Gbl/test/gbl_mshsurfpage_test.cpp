// The surface meshing page's highlights on the subdivided and meshed unit cube, headless: the
// unmeshed faces, the quality at a picked mesh vertex and the low-quality vertices of the whole
// mesh, each against what the quality service finds, with their Finish buttons, the dialog's
// Cancel and the page's tear-down.

#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_mshsurfpage.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_msh_fixture.h"
#include "Host/host_display.h"
#include "Host/host_pending.h"
#include "Host/host_value_dialogs.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

namespace {

std::vector<std::string> said;
void
record_message(MsgCode, const char *text)
{
  said.push_back(text ? text : "");
}

int window_stand_in;

class GblMshSurfPage : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    RedEdit::reset();
    gbl_vldrreset();
    gblResetMeshParams();
    host_dialog = HostDialogRecord{};
    host_display = HostDisplayRecord{};
    host_value_dialogs_accept(1);
    host_value_answers(nullptr, 0);
    *gbl_mesher() = gbl_real_mesher();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record_message;
    said.clear();
    saved_ctx_ = ctx;
    ctx = reinterpret_cast<TdgCtxPtr>(&window_stand_in);
  }
  void TearDown() override
  {
    gbl_trdwn_mshsurfpage();
    gbl_msh_set_rsd_cutoff(80.0f);
    host_value_dialogs_accept(1);
    host_value_answers(nullptr, 0);
    ctx = saved_ctx_;
    uikglobal.gbl_message = saved_hook_;
    host_dialog = HostDialogRecord{};
    gblResetMeshParams();
    gbl_vldrreset();
    RedEdit::TearDown();
  }
  /// The cube with every subregion edge cut in two and the first `meshed` faces meshed.
  static void cube_with_meshed_faces(size_t meshed)
  {
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
    gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
    gbl_sdv_all();
    std::vector<Map_pnt> picks;
    for (Face *f : red_hier_faces(SRG_MODEL)) {
      if (picks.size() == meshed)
        break;
      Map_pnt m{};
      m.face = f;
      m.f_type = SRG;
      m.c_tol = 1e-3f;
      picks.push_back(m);
    }
    gblPtCollection some = {int(picks.size()), picks.data()};
    if (!picks.empty()) {
      ASSERT_EQ(gbl_msh_bimap(&some), 1);
    }
  }
  static void move_to(Vertex *v, float x, float y, float z)
  {
    GeoPoint p{x, y, z};
    sas_vertex(SET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  }
  /// The bad mesh vertices at the cutoff and the faces around them, in all, by the service.
  static void bad_by_service(float cutoff, int *vertices, int *faces)
  {
    *vertices = *faces = 0;
    for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
      int nf = 0;
      Face **list = nullptr;
      gbl_msh_quality_about_vt(cutoff, v, &nf, &list, nullptr);
      utl_free(list);
      *vertices += nf > 0;
      *faces += nf;
    }
  }
  void (*saved_hook_)(MsgCode, const char *) = nullptr;
  TdgCtxPtr saved_ctx_ = nullptr;
};

// The hooks of the mesh copy page: nothing without a model, else the mesh level shown and the
// subregion level and the surface meshing page set.
TEST_F(GblMshSurfPage, MeshCopyHooksNeedAModel)
{
  gbl_vldrcurr(SET_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, 0, 0);
  host_display = HostDisplayRecord{};
  gbl_bldup_mshcopypage();
  EXPECT_EQ(host_display.dspobj_updates, 0);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), GEO);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 0);

  cube_with_meshed_faces(1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  host_display = HostDisplayRecord{};
  gbl_bldup_mshcopypage();
  EXPECT_EQ(host_display.dspobj_updates, 1);
  EXPECT_EQ(host_display.last_dspobj, 4);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), SRG);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 6);
  EXPECT_EQ(gbl_trdwn_mshcopypage(), 1);
}

} // namespace

TEST_F(GblMshSurfPage, UnmeshedFacesAreHighlightedUntilFinish)
{
  struct Case {
    size_t meshed;   ///< faces meshed before the command
    int highlighted; ///< subregion faces highlighted
  } cases[] = {{0, 6}, {1, 5}, {6, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.meshed);
    RedEdit::reset();
    gbl_vldrreset();
    host_display = HostDisplayRecord{};
    host_dialog = HostDialogRecord{};
    cube_with_meshed_faces(c.meshed);
    const int segments = host_display.live_segments;
    host_dialog.messages = 0;
    EXPECT_EQ(gbl_msh_hilite_unFaces(), 1);
    EXPECT_EQ(host_display.hilite_faces, c.highlighted);
    if (c.highlighted > 0) {
      EXPECT_EQ(host_display.live_finish, 1);
      EXPECT_EQ(host_display.live_segments, segments + 1);
      EXPECT_EQ(host_dialog.messages, 0);
      // A second run replaces the highlight; Finish removes it.
      EXPECT_EQ(gbl_msh_hilite_unFaces(), 1);
      EXPECT_EQ(host_display.live_segments, segments + 1);
      EXPECT_EQ(host_display.live_finish, 1);
      EXPECT_EQ(host_PressFinish(), 1);
    } else {
      EXPECT_EQ(host_dialog.messages, 1);
      EXPECT_STREQ(host_dialog.first_line, "All faces are meshed!");
    }
    EXPECT_EQ(host_display.live_finish, 0);
    EXPECT_EQ(host_display.live_segments, segments);
    EXPECT_EQ(host_display.visible, 0);
  }
  // The page's tear-down takes a pending highlight down.
  RedEdit::reset();
  gbl_vldrreset();
  host_display = HostDisplayRecord{};
  cube_with_meshed_faces(0);
  gbl_msh_hilite_unFaces();
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(gbl_trdwn_mshsurfpage(), 1);
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_display.live_segments, 0);
}

TEST_F(GblMshSurfPage, QualityAtAVertexHighlightsWhatTheTestFinds)
{
  meshed_cube(2, false);
  Vertex *v = msh_vertex_at(0.5f, 0.5f, 1.0f);
  ASSERT_NE(v, nullptr);
  Face *srg = srg_face_of(v);
  ASSERT_NE(srg, nullptr);
  // Four equal squares, then the middle vertex lifted into kinks of about 30 degrees.
  for (float z : {1.0f, 1.3f}) {
    SCOPED_TRACE(z);
    move_to(v, 0.5f, 0.5f, z);
    host_display = HostDisplayRecord{};
    int nf = 0;
    Face **faces = nullptr;
    gbl_msh_quality_about_vt(gbl_msh_rsd_cutoff(), v, &nf, &faces, srg);
    utl_free(faces);
    VtxPnt pick{v, MSH, 0.5f, 0.5f, z};
    EXPECT_EQ(gbl_msh_quality_at_vt(&pick), 1);
    EXPECT_EQ(host_display.hilite_vts, nf > 0 ? 1 : 0);
    EXPECT_EQ(host_display.hilite_msh_faces, nf);
    EXPECT_EQ(nf > 0, z > 1.0f);
  }
}

TEST_F(GblMshSurfPage, LowQualityMeshAsksForTheCutoffAndHighlightsUntilFinish)
{
  // Right triangles, the middle one of the top face moved near a corner: areas hundreds of
  // times apart around it.
  gbl_set_elemtype(0);
  gbl_set_diagopt(0);
  meshed_cube(2, false);
  Vertex *v = msh_vertex_at(0.5f, 0.5f, 1.0f);
  ASSERT_NE(v, nullptr);
  move_to(v, 0.02f, 0.02f, 1.0f);
  // Cancel: no statistics, no highlight, the cutoff kept.
  host_value_dialogs_accept(0);
  EXPECT_EQ(gbl_msh_hilite_quality(), 0);
  EXPECT_EQ(host_value_dialog_calls(), 1);
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_display.hilite_vts, 0);
  EXPECT_EQ(gbl_msh_rsd_cutoff(), 80.0f);
  // A cutoff that is no positive number is refused.
  host_value_dialogs_accept(1);
  const double bad[] = {-5.0};
  host_value_answers(bad, 1);
  EXPECT_EQ(gbl_msh_hilite_quality(), 0);
  EXPECT_EQ(gbl_msh_rsd_cutoff(), 80.0f);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "The cutoff must be a positive number.");
  EXPECT_EQ(host_display.live_finish, 0);

  // Accepted: the cutoff is kept and every vertex the service finds bad is highlighted.
  const double cutoff[] = {50.0};
  host_value_answers(cutoff, 1);
  int vertices = 0, faces = 0;
  bad_by_service(50.0f, &vertices, &faces);
  ASSERT_GT(vertices, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_hilite_quality(), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nSurface Mesh Statistics:\n\n"), std::string::npos) << out;
  EXPECT_EQ(gbl_msh_rsd_cutoff(), 50.0f);
  EXPECT_EQ(host_display.hilite_vts, vertices);
  EXPECT_EQ(host_display.hilite_msh_faces, faces);
  EXPECT_EQ(host_display.live_finish, 1);
  EXPECT_EQ(host_display.live_segments, 1);
  EXPECT_EQ(host_display.visible, 1);
  EXPECT_EQ(host_PressFinish(), 1);
  EXPECT_EQ(host_display.live_finish, 0);
  EXPECT_EQ(host_display.live_segments, 0);
  EXPECT_EQ(host_display.visible, 0);
}
