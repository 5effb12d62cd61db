// The subdomain page's hooks and commands: subdomain vertices on faces, edges across faces,
// faces from vertex circuits and edge chains that cut regions into subdomains, splits and
// joins of subdomain edges, the deletions, and the subdomain services no option binds (edges
// through points and between the vertices of a face, the splits of the services, the display
// of a face's normal).
#include "Gbl/gbl_sdmpage.h"

#include <algorithm>
#include <vector>

#include "CrkObj/crk_sup.h"
#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_tdg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif.h"
#include "Red/red_split.h"
#include "Ugn/ugn_choosers.h"

namespace {

// Each command here checks its arguments, makes the subdomain model current, calls the topology
// kernel (the red_ functions) and makes that model current again before going on. The commands
// bound to options then rebuild or refresh the display and recompute the dangling flags their edit
// can affect. The lower-case deletion commands work through a whole collection and do both once at
// the end. The Glb-style services skip some of these steps, so their callers have to supply them.
// The one piece of state kept in the file is the display segment of a face normal together with
// its pending Finish entry.
constexpr DspObj kSdmObject = 1;

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

// Storing the active page last is what lets gbl_bldup_sdmcmd skip these settings while the page is
// still current.
void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
  gbl_vldrcurr(SET_SURFTYPE, SDM, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblSdmPage, 0);
}

bool
shell_model()
{
  return gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) != 0;
}

/// Step 1 of the state update: the dangling-edge flag from the homogeneity of the faces.
void
update_dangling_edges()
{
  gbl_vldrcurr(gbl_chk_homogfaces(SDM) ? CLR_SDM_DNGEDGES : SET_SDM_DNGEDGES, 0, 0);
  red_setmodel(SDM_MODEL);
}

/// Step 2: the dangling-face flag from the homogeneity of the regions; false when they are not.
bool
update_dangling_faces()
{
  const bool homogeneous = gbl_chk_homogregions(SDM) != 0;
  gbl_vldrcurr(homogeneous ? CLR_SDM_DNGFACES : SET_SDM_DNGFACES, 0, 0);
  red_setmodel(SDM_MODEL);
  return homogeneous;
}

// The result of the region check is dropped, so face edits set the flag without raising
// NOT_HOMOGREGNS; gbl_add_sdm_vertex and the page teardown do raise it.
void
update_both()
{
  update_dangling_edges();
  update_dangling_faces();
}

// Null and a use count of zero both mean gone. The deletion loops rely on this, because an earlier
// deletion may already have taken a later entry.
bool
alive(const Vertex *v)
{
  return v && v->cnt > 0;
}

bool
alive(const Edge *e)
{
  return e && e->cnt > 0;
}

/// A tenthousandth of the model's half size.
float
model_tol()
{
  // A half size of 50 gives a tolerance of 0.005; if the size query writes nothing, the result is
  // 0.
  float c[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(c, &half);
  return 0.0001f * half;
}

// ---- The normal display ----

TdgSegment df_segment = nullptr;
// The handle SetupFinish fills in; non-null means a Finish entry is pending and has to be
// cancelled with the segment.
void *finish_df_segment = nullptr;

// Serves both as the Finish callback, hence the unused argument, and as a direct call. Both
// handles are null afterwards, so calling it again does nothing.
void
OffDfSegment(void *)
{
  if (df_segment && ctx) {
    TdgOffSegment(ctx, df_segment);
    TdgFreeSegment(ctx, df_segment);
  }
  df_segment = nullptr;
  if (finish_df_segment)
    CancelFinish(&finish_df_segment);
  finish_df_segment = nullptr;
}

} // namespace

// ---- Page hooks ----

void
gbl_bldup_sdmpage(void)
{
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(kSdmObject);
  page_settings();
}

int
gbl_trdwn_sdmpage(void)
{
  // The normal is taken off even when no model is loaded, so it cannot outlast the page.
  OffDfSegment(nullptr);
  if (!model_loaded())
    return 1;
  GblKeepLevel keep;
  int status = 1;
  if (!gbl_chk_homogfaces(SDM)) {
    gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
    status = 0;
  } else {
    gbl_vldrcurr(CLR_SDM_DNGEDGES, 0, 0);
    // The subregion faces are tested only once the subdomain faces have passed. One teardown
    // therefore raises NOT_HOMOGFACES at most once, and the subregion flag keeps its old value
    // when the subdomain test fails.
    if (!gbl_chk_homogfaces(SRG)) {
      gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
      status = 0;
    } else {
      gbl_vldrcurr(CLR_SRG_DNGEDGES, 0, 0);
    }
  }
  // Regions are tested whatever the faces gave, so both kinds of report can come from one call. A
  // shell model still gets the flag set, but neither a report nor a 0 status.
  if (!gbl_chk_homogregions(SDM)) {
    gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
    if (!shell_model()) {
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
      status = 0;
    }
  } else {
    gbl_vldrcurr(CLR_SDM_DNGFACES, 0, 0);
  }
  return status;
}

int
gbl_avail_sdmpage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) == 1 ||
      gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0) == 1 || gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0) == 1)
    return 0;
  return 1;
}

void
gbl_bldup_sdmcmd(void)
{
  gsw_UpdateDisplayableObject(kSdmObject);
  // The page settings are made again only when another page has become active since.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblSdmPage)
    page_settings();
}

// ---- Vertices ----

int
gbl_add_sdm_vertex(Map_pnt *point, float *tol, int chk_flag, Vertex **new_vt)
{
  if (!point || !tol)
    return 0;
  red_setmodel(SDM_MODEL);
  Vertex *v = nullptr;
  Edge *e = nullptr;
  // The search starts from the picked face. With a non-zero chk_flag nothing is looked up, so e
  // and r stay null and the placement has just this face to work with.
  Face *f = point->face;
  Region *r = nullptr;
  const int st = chk_flag == 0 ? gbl_chk_point(SDM, tol, point, &v, &e, &f, &r) : chk_flag;
  red_setmodel(SDM_MODEL);
  Vertex *made = nullptr;
  // What the shared placement code needs for this level: the kernel call that makes a vertex and
  // the function that splits an edge. Since that is gbl_spt_de, a split made here also gets its
  // near-end refusal and display rebuild.
  static const GblVertexLevel sdm = {SDM, red_a_dv, gbl_spt_de,
                                     "gbl_add_sdm_vertex: vertex not created\n"};
  if (!gbl_place_vertex(sdm, st, point, tol, e, f, r, &made)) {
    red_setmodel(SDM_MODEL);
    return 0;
  }
  if (new_vt)
    *new_vt = made;
  red_setmodel(SDM_MODEL);
  // Regions that are not homogeneous are only reported; the vertex stays and the call still
  // returns 1.
  if (!update_dangling_faces() && !shell_model())
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
  gbl_display_refresh(SDM);
  return 1;
}

int
gbl_add_dv(Map_pnt *point)
{
  if (!point || !point->face)
    return 0;
  red_setmodel(SDM_MODEL);
  // The shortest edge of the face, measured between its end vertices (1e9 when none can be).
  const float shortest = gbl_face_shortest_span(point->face);
  const bool measured = shortest < 1e9f;
  // With a model half size of 50 the tolerance starts at 0.005; a shortest edge of 2 makes it
  // 0.02, and a point c_tol of 0.01 then lowers it to 0.01. The point's own tolerance can only
  // tighten the result.
  float tol = model_tol();
  // A face without a measurable edge keeps the model's tolerance.
  if (measured && tol < shortest)
    tol = 0.01f * shortest;
  if (point->c_tol > 0 && point->c_tol < tol)
    tol = point->c_tol;
  Vertex *v = nullptr;
  return gbl_add_sdm_vertex(point, &tol, 0, &v);
}

int
gbl_add_ndv(gblPtCollection *pts)
{
  if (!pts || !pts->pt_data)
    return 0;
  int added = 0;
  for (int i = 1; i < pts->num_pts; i++) {
    // Placement may move the point onto an edge, so a copy is handed over and the collection keeps
    // its picked positions.
    Map_pnt copy = pts->pt_data[i];
    added += gbl_add_dv(&copy);
  }
  // One vertex placed is enough for 1; the entries that failed do not show in the result.
  return added > 0 ? 1 : 0;
}

int
gbl_del_dv(gblVtCollection *vts)
{
  if (!vts || !vts->vt_data)
    return 0;
  red_setmodel(SDM_MODEL);
  int ok = 1;
  for (int i = 0; i < vts->num_vts; i++) {
    Vertex *v = vts->vt_data[i].vt;
    // A vertex collected twice is gone the second time.
    if (!alive(v))
      continue;
    const int done = red_d_dv(v);
    red_setmodel(SDM_MODEL);
    // A refusal ends the loop, but the vertices deleted before it stay deleted, which is why the
    // refresh and the flag update below run in either case.
    if (done != 1) {
      gbl_info("A vertex could not be deleted. ");
      ok = 0;
      break;
    }
  }
  gbl_display_refresh(SDM);
  update_dangling_edges();
  return ok;
}

int
GblSptDe(EdgPnt *edge_pt)
{
  if (!edge_pt || !alive(edge_pt->edge))
    return 0;
  GblKeepLevel keep;
  red_setmodel(SDM_MODEL);
  return red_spt_de(edge_pt) == 1 ? 1 : 0;
}

int
gbl_spt_de(EdgPnt *edge_pt)
{
  if (!edge_pt || !alive(edge_pt->edge))
    return 0;
  red_setmodel(SDM_MODEL);
  // Tested before the kernel is called, so a refused split leaves the edge as it was.
  if (gbl_split_pt_near_end(edge_pt))
    return 0;
  const int ok = red_spt_de(edge_pt);
  red_setmodel(SDM_MODEL);
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSdmObject);
  return 1;
}

int
GblUnsptDe(EdgPnt *edge_pt)
{
  if (!edge_pt || !alive(edge_pt->edge))
    return 0;
  GblKeepLevel keep;
  red_setmodel(SDM_MODEL);
  // Only the edge is used; where on it the point lies makes no difference.
  return red_sqz_de(edge_pt->edge) == 1 ? 1 : 0;
}

int
gbl_unspt_de(EdgPnt *edge_pt)
{
  if (!edge_pt || !alive(edge_pt->edge))
    return 0;
  red_setmodel(SDM_MODEL);
  const int ok = red_sqz_de(edge_pt->edge);
  red_setmodel(SDM_MODEL);
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSdmObject);
  return 1;
}

int
gbl_add_ndv_edge(EdgPnt *edge_pt)
{
  // Passing gbl_spt_de gives every split from the points file the same near-end test and rebuild
  // as a picked one.
  return gbl_split_at_file_points(edge_pt, gbl_spt_de);
}

// ---- Edges ----

int
GblAddDe(Map_pnt *coords, Edge **sdm_edge, Face **sdm_face)
{
  if (!coords)
    return 0;
  red_setmodel(SDM_MODEL);
  Edge *e = nullptr;
  Face *f = nullptr;
  const int ok = red_a_de(coords, &e, &f);
  red_setmodel(SDM_MODEL);
  if (ok != 1)
    return 0;
  // The outputs are written only after success, and either may be null when the caller does not
  // need it.
  gsw_BuildDisplayableObject(kSdmObject);
  if (sdm_edge)
    *sdm_edge = e;
  if (sdm_face)
    *sdm_face = f;
  return 1;
}

int
gbl_add_de(Map_pnt *coords)
{
  Edge *e = nullptr;
  Face *f = nullptr;
  if (GblAddDe(coords, &e, &f) != 1)
    return 0;
  // The face flag is left alone here; only the homogeneity of the faces is checked again.
  update_dangling_edges();
  return 1;
}

int
gbl_del_de(gblEdgeCollection *edges)
{
  if (!edges || !edges->edge_data)
    return 0;
  red_setmodel(SDM_MODEL);
  int ok = 1;
  for (int i = 0; i < edges->num_edges; i++) {
    Edge *e = edges->edge_data[i].edge;
    // Deleting one edge can take others of the collection with it.
    if (!alive(e))
      continue;
    const int done = red_d_de(e);
    red_setmodel(SDM_MODEL);
    // Unlike gbl_del_dv, a refusal does not end the loop; it only turns the final result to 0.
    if (done != 1) {
      gbl_info("An edge could not be deleted. ");
      ok = 0;
    }
  }
  gbl_display_refresh(SDM);
  update_dangling_edges();
  return ok;
}

int
GblSdmCreateNewEdge(CreateEdgeDsc *edgeDSC, float *tol, Edge **edge)
{
  if (!edgeDSC || !tol || !edge)
    return 0;
  const int ok = gbl_create_edge_on(SDM, edgeDSC, tol, edge,
                                    {"GblSdmCreateNewEdge: First point not found in any region.",
                                     "GblSdmCreateNewEdge: Last point not found in any region.",
                                     "False status returned from GblSdmCreateNewEdge ! \n"});
  red_setmodel(SDM_MODEL);
  return ok;
}

int
gbl_sdm_EdgeBtwnVtsOnFace(Vertex *v0, Vertex *v1, Edge **edge)
{
  if (!v0 || !v1 || !edge)
    return 0;
  // The edges at v0 are counted first so that the array fits them exactly; a vertex without edges
  // ends the search here.
  int n = 0;
  red_g_nev(v0, &n);
  if (n <= 0)
    return 0;
  std::vector<Edge *> at0(static_cast<size_t>(n));
  red_g_evlist(v0, at0.data(), n);
  for (Edge *e : at0) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    // An edge may run either way between the two vertices, so both orders count; the first match
    // is returned.
    if ((a == v0 && b == v1) || (a == v1 && b == v0)) {
      *edge = e;
      return 1;
    }
  }
  return 0;
}

int
gbl_sdm_EdgeOnFace(Vertex *v0, Vertex *v1, float *tol, Edge **new_edge)
{
  if (!v0 || !v1 || !tol || !new_edge)
    return 0;
  red_setmodel(SDM_MODEL);
  Face *face = nullptr;
  // The common face is required even when an edge already joins the vertices, so two vertices
  // sharing no face give 0 before any edge is looked up.
  if (!VertsOnSameFace(v0, v1, &face) || !face)
    return 0;
  Edge *e = nullptr;
  if (gbl_sdm_EdgeBtwnVtsOnFace(v0, v1, &e)) {
    *new_edge = e;
    return 1;
  }
  // Both ends are mapped onto the face before the kernel is called, so a failed mapping changes
  // nothing.
  Map_pnt ends[2] = {Map_pnt{}, Map_pnt{}};
  if (!gbl_mapvt_face(SDM, face, v0, tol, &ends[0]) ||
      !gbl_mapvt_face(SDM, face, v1, tol, &ends[1]))
    return 0;
  Face *split = nullptr;
  const int ok = red_a_de(ends, &e, &split);
  red_setmodel(SDM_MODEL);
  if (ok != 1 || !e)
    return 0;
  *new_edge = e;
  return 1;
}

// ---- Faces ----

int
GblSdmAddNewFace(IntrFcBdyDsc *facedata, Face **face, int loc)
{
  if (!facedata || !face)
    return 0;
  const int ok = gbl_add_face_on(SDM, facedata, face, loc);
  red_setmodel(SDM_MODEL);
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSdmObject);
  update_both();
  return 1;
}

int
GblSdmCreateNewFace(CreateFaceDsc *faceDSC, Face **face, int loc)
{
  if (!faceDSC || !face)
    return 0;
  // The face type is passed on shifted by one, so a plane, 0 in the description, goes in as 1.
  // GblSdmAddNewFace is handed over as the function that adds the face, and it does the rebuild
  // and the flag updates.
  const int ok =
      gbl_create_face_on(SDM, faceDSC, faceDSC->face_type + 1, face, loc, GblSdmAddNewFace, nullptr,
                         "False status returned from GblSdmCreateNewFace !\n");
  red_setmodel(SDM_MODEL);
  return ok;
}

int
gbl_add_dfv(IntrFcBdyDsc *facedata)
{
  if (!facedata)
    return 0;
  red_setmodel(SDM_MODEL);
  Face *f = nullptr;
  if (GblSdmAddNewFace(facedata, &f, 0) != 1)
    return 0;
  gsw_BuildDisplayableObject(kSdmObject);
  update_both();
  return 1;
}

int
gbl_add_dfe(CreateFaceDsc *faceDSC)
{
  if (!faceDSC)
    return 0;
  red_setmodel(SDM_MODEL);
  Face *f = nullptr;
  return GblSdmCreateNewFace(faceDSC, &f, 0);
}

int
gbl_del_df(Map_pnt *point)
{
  if (!point || !point->face)
    return 0;
  red_setmodel(SDM_MODEL);
  const int ok = red_d_dintf(point->face);
  red_setmodel(SDM_MODEL);
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSdmObject);
  update_both();
  return 1;
}

// ---- The normal of a face ----

int
gbl_norm_df(Map_pnt *coords)
{
  if (!coords || !coords->face)
    return 0;
  // The previous normal goes first, so at most one is shown; it is gone even if the new one cannot
  // be computed.
  OffDfSegment(nullptr);
  GeoPoint ends[2] = {GeoPoint{0, 0, 0}, GeoPoint{0, 0, 0}};
  if (red_i_face_normal(coords->face, ends) != 1 || !ctx)
    return 0;
  // The line has to be drawn between opening and closing the segment to become part of it; the
  // segment is then switched on and Finish set to remove it.
  df_segment = TdgOpenSegment(ctx, nullptr);
  if (!df_segment)
    return 0;
  float red[3] = {1, 0, 0};
  gsw_DisplayLine(ends, red);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, df_segment);
  SetupFinish(OffDfSegment, nullptr, &finish_df_segment);
  return 1;
}
