// The subregion page's hooks and its commands: subregion vertices added on faces (one or
// several), found or made by splitting an edge, and removed; subregion edges added across a
// face, deleted, split and joined again.
#include "Gbl/gbl_srgpage.h"

#include <initializer_list>

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geo_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_srg.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"
#include "Red/red_split.h"

namespace {

// Turns the subregion page's picks into edits of the SRG level and keeps the display in step with
// them. The commands test their input, make SRG_MODEL current and pass the change to a topology
// operator; after a delete, split or join they select SRG_MODEL again before the display is
// rebuilt. Adding a vertex and deleting edges also recompute the outline state, and leaving the
// page recomputes it once more.
constexpr DspObj kSrgObject = 2;

void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, SRG, 0);
  gbl_vldrcurr(SET_SURFTYPE, SRG, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblSrgPage, 0);
}

void
not_homogeneous()
{
  err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
}

} // namespace

// ---- Page hooks ----

void
gbl_bldup_srgpage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return;
  gsw_UpdateDisplayableObject(kSrgObject);
  page_settings();
}

int
gbl_trdwn_srgpage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return 1;
  // gbl_del_sv, gbl_spt_se and gbl_unspt_se do not call the state update themselves, so an outline
  // left open by them is noticed here.
  if (!gbl_srg_state_update()) {
    not_homogeneous();
    return 0;
  }
  return 1;
}

int
gbl_avail_srgpage(void)
{
  for (Gbl_message m : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_GEO_DNGFACES,
                        TST_SDM_DNGEDGES, TST_SDM_DNGFACES})
    if (gbl_vldrcurr(m, 0, 0) == 1)
      return 0;
  return 1;
}

void
gbl_bldup_srgcmd(void)
{
  gsw_UpdateDisplayableObject(kSrgObject);
  // With the page already active its level and surface type are left alone, so repeated commands
  // do not set them again.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblSrgPage)
    page_settings();
}

// ---- Vertices ----

int
gbl_add_srg_vertex(Map_pnt *point, float *tol, Vertex **new_vt)
{
  // The split entry is gbl_spt_se, so a vertex made by splitting an edge obeys the same near-end
  // refusal as a direct split.
  static const GblVertexLevel srg = {SRG, red_a_sv, gbl_spt_se,
                                     "gbl_add_srg_vertex: vertex not created\n"};
  if (!point || !tol || !new_vt)
    return 0;
  red_setmodel(SRG_MODEL);
  Vertex *v = nullptr;
  Edge *e = nullptr;
  Face *f = point->face;
  Region *r = nullptr;
  const int status = gbl_chk_point(SRG, tol, point, &v, &e, &f, &r);
  Vertex *made = nullptr;
  if (!gbl_place_vertex(srg, status, point, tol, e, f, r, &made))
    return 0;
  *new_vt = made;
  // An open outline is only reported: the vertex stays and the result is still 1.
  if (!gbl_srg_state_update())
    not_homogeneous();
  gbl_display_refresh(SRG);
  return 1;
}

int
gbl_add_sv(Map_pnt *point)
{
  if (!point || !point->face)
    return 0;
  red_setmodel(SRG_MODEL);
  // A shortest span of 2.0 gives 0.02; a point tolerance of 0.005 then replaces it, while 0.05 or
  // 0 leaves it at 0.02.
  float tol = 0.01f * gbl_face_shortest_span(point->face);
  if (point->c_tol > 0 && point->c_tol < tol)
    tol = point->c_tol;
  Vertex *v = nullptr;
  return gbl_add_srg_vertex(point, &tol, &v);
}

int
gbl_add_nsv(gblPtCollection *pts)
{
  if (!pts || !pts->pt_data)
    return 0;
  int added = 0;
  for (int i = 1; i < pts->num_pts; i++) {
    // Placing a vertex may move the point, so a copy is passed and the collection keeps the picked
    // coordinates.
    Map_pnt copy = pts->pt_data[i];
    added += gbl_add_sv(&copy);
  }
  return added > 0 ? 1 : 0;
}

int
gbl_del_sv(VtxPnt *vt_pnt)
{
  if (!vt_pnt || !vt_pnt->vertex)
    return 0;
  red_setmodel(SRG_MODEL);
  const int done = red_d_hsv(vt_pnt->vertex);
  red_setmodel(SRG_MODEL);
  if (done != 1)
    return 0;
  gsw_BuildDisplayableObject(kSrgObject);
  return 1;
}

// ---- Edges ----

int
gbl_add_se(Map_pnt *coords)
{
  Edge *e = nullptr;
  Face *f = nullptr;
  return GblAddSe(coords, &e, &f);
}

int
gbl_del_se(gblEdgeCollection *edges)
{
  if (!edges || !edges->edge_data)
    return 0;
  int ok = 1;
  for (int i = 0; i < edges->num_edges; i++) {
    Edge *e = edges->edge_data[i].edge;
    // An edge taken along by an earlier deletion keeps its freed, negative id.
    if (!e || e->cnt <= 0)
      continue;
    // Selected before each deletion rather than once, so that the next one starts on this level
    // whatever the last operator left current.
    red_setmodel(SRG_MODEL);
    if (red_d_se(e) != 1) {
      gbl_info("An edge could not be deleted. ");
      ok = 0;
    }
  }
  red_setmodel(SRG_MODEL);
  gbl_display_refresh(SRG);
  gbl_srg_state_update();
  return ok;
}

int
gbl_spt_se(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(SRG_MODEL);
  // Tested before the operator runs, so a refused point leaves the edge whole.
  if (gbl_split_pt_near_end(edge_pt))
    return 0;
  const int done = red_spt_se(edge_pt);
  red_setmodel(SRG_MODEL);
  if (done != 1)
    return 0;
  gsw_BuildDisplayableObject(kSrgObject);
  return 1;
}

int
gbl_unspt_se(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(SRG_MODEL);
  const int done = red_sqz_se(edge_pt->edge);
  red_setmodel(SRG_MODEL);
  if (done != 1)
    return 0;
  gsw_BuildDisplayableObject(kSrgObject);
  return 1;
}

int
gbl_add_nsv_edge(EdgPnt *edge_pt)
{
  return gbl_split_at_file_points(edge_pt, gbl_spt_se);
}
