// The geometry page's hooks and its vertex commands: vertices added on an edge, on a face, on
// one face several at once or at points in space, edges split and joined again, and vertices
// removed between two edges or deleted.
#include "Gbl/gbl_geopage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_geo_int.h"
#include "Gbl/gbl_group.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Red/red_split.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"

namespace {

bool
model_loaded()
{
  // Only a return of exactly 1 counts as an empty database; every other value is taken as a loaded
  // model.
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

// Shared by the page build-up and the per-command hook. Setting the active page here is what lets
// gbl_bldup_geocmd skip these settings on later commands.
void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblGeoPage, 0);
}

void
caution(const char *text)
{
  // The message callback may be unset, in which case the text is dropped silently.
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Caution, text);
}

/// A tenthousandth of the model's half size.
float
model_tol()
{
  float c[3] = {0, 0, 0}, half = 0;
  // The call fills c as well, but only half is used: a half size of 50 gives a tolerance of 0.005.
  gbl_chk_modelsize(c, &half);
  return 0.0001f * half;
}

Sas_arg
sarg(const void *p)
{
  return reinterpret_cast<Sas_arg>(const_cast<void *>(p));
}

bool
split_flag(Vertex *v)
{
  return sas_geo_vertex(TST_SPLIT_GV, sarg(v->a_ptr), 0, 0, 0) != nullptr;
}

void
clear_split(Vertex *v)
{
  sas_geo_vertex(CLR_SPLIT_GV, sarg(v->a_ptr), 0, 0, 0);
}

/// The crack object whose front the edge is, or 0.
OdcObject
front_crack(Edge *e)
{
  OdcObject crk = 0;
  // The crack is asked for only once the edge is classed as a front boundary, so callers may pass
  // any edge, null included, and test the result for 0.
  if (e && sas_GetDCedge(e) == eFrntBdry && sas_GetCrkGeoEdge(e, &crk))
    return crk;
  return 0;
}

} // namespace

// ---- Page hooks ----

void
gbl_bldup_geopage(void)
{
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(0);
  page_settings();
}

// Runs the edge checks, then the face checks, each on the geometry level first. The subdomain
// level is checked only when the geometry level passes, so after a geometry failure the subdomain
// flag keeps its earlier value. Without a model nothing is checked and 1 is returned.
int
gbl_trdwn_geopage(void)
{
  if (!model_loaded())
    return 1;
  int status = 1;
  if (!gbl_chk_homogfaces(GEO)) {
    gbl_vldrcurr(SET_GEO_DNGEDGES, 0, 0);
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
    status = 0;
  } else {
    gbl_vldrcurr(CLR_GEO_DNGEDGES, 0, 0);
    if (!gbl_chk_homogfaces(SDM)) {
      gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
      status = 0;
    } else {
      gbl_vldrcurr(CLR_SDM_DNGEDGES, 0, 0);
    }
  }
  // With shell topology a region failure still sets its dangling-face flag, but it raises no
  // report and leaves the status alone.
  const bool shell = gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) != 0;
  if (!gbl_chk_homogregions(GEO)) {
    gbl_vldrcurr(SET_GEO_DNGFACES, 0, 0);
    if (!shell) {
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
      status = 0;
    }
  } else {
    gbl_vldrcurr(CLR_GEO_DNGFACES, 0, 0);
    if (!gbl_chk_homogregions(SDM)) {
      gbl_vldrcurr(SET_SDM_DNGFACES, 0, 0);
      if (!shell) {
        err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
        status = 0;
      }
    } else {
      gbl_vldrcurr(CLR_SDM_DNGFACES, 0, 0);
    }
  }
  // A model found closed loses its shell mark only here, after the region checks, so those checks
  // still went by the mark as it stood on entry.
  if (gbl_chk_closemodel() == 1 && gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  red_setmodel(GEO_MODEL);
  return status;
}

int
gbl_avail_geopage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 || gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) == 1)
    return 0;
  return 1;
}

void
gbl_bldup_geocmd(void)
{
  gsw_UpdateDisplayableObject(0);
  // The display is updated before every command, but the levels are set again only when another
  // page was active.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblGeoPage)
    page_settings();
}

// ---- Splits ----

int
GblSptGe(EdgPnt *edge_pt, Edge **edge, Vertex **vt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  const double ratio = edge_pt->ratio;
  // Written as a negated range test so that a NaN ratio is refused too. 0.03 and 0.97 themselves
  // pass; 0.02 is refused.
  if (!(ratio >= 0.03 && ratio <= 0.97)) {
    err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
    return 0;
  }
  red_setmodel(GEO_MODEL);
  // Read before the split, while the edge is still the one the caller picked.
  const OdcObject crk = front_crack(edge_pt->edge);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  if (!red_spt_ge(edge_pt, &ne, &nv))
    return 0;
  if (crk)
    OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  gbl_display_refresh(GEO);
  // Both outputs are optional and are written only on success; after a refusal the caller's
  // variables are untouched.
  if (edge)
    *edge = ne;
  if (vt)
    *vt = nv;
  return 1;
}

int
gbl_unspt_ge(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(GEO_MODEL);
  // The crack object is looked up before the join replaces the edge.
  const OdcObject crk = front_crack(edge_pt->edge);
  // The join takes the edge by address, so it works on a local copy and the caller's edge_pt keeps
  // its pointer.
  Edge *e = edge_pt->edge;
  if (red_sqz_ge(&e) != 1)
    return 0;
  red_setmodel(GEO_MODEL);
  if (crk)
    OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  gbl_display_refresh(GEO);
  return 1;
}

int
gbl_add_gve(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  red_setmodel(GEO_MODEL);
  return gbl_spt_ge(edge_pt);
}

// ---- Vertices on faces and in regions ----

int
gbl_add_gvf(Map_pnt *point)
{
  if (!point || !point->face)
    return 0;
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_g_nef(point->face, &n);
  float shortest = 0;
  if (n > 0) {
    std::vector<Edge *> edges(static_cast<size_t>(n));
    red_g_eflist(point->face, edges.data(), n);
    shortest = segLength(edges[0]);
    for (Edge *e : edges)
      shortest = std::min(shortest, segLength(e));
  }
  float tol = model_tol();
  // This replaces the tolerance rather than taking a maximum. With a model tolerance of 0.01, a
  // shortest edge of 5 gives 0.05, while one of 0.02 gives 0.0002. A face without edges leaves
  // shortest at 0 and keeps the model tolerance.
  if (tol < shortest)
    tol = 0.01f * shortest;
  // The point's own tolerance can only tighten the result: 0.02 replaces 0.05, but 0.1 is ignored,
  // as is zero or a negative value.
  if (point->c_tol > 0 && point->c_tol < tol)
    tol = point->c_tol;
  Vertex *v = nullptr;
  return gbl_add_vertex(point, &tol, 3, &v);
}

int
gbl_add_ngvf(gblPtCollection *pts)
{
  if (!pts || !pts->pt_data)
    return 0;
  int added = 0;
  for (int i = 1; i < pts->num_pts; i++) {
    // gbl_add_gvf takes a pointer to non-const, so it is handed a copy and the collection stays as
    // picked.
    Map_pnt copy = pts->pt_data[i];
    added += gbl_add_gvf(&copy);
  }
  return added > 0 ? 1 : 0;
}

int
gbl_add_gvr(gblTdPtCollection *pts)
{
  if (!pts || !pts->pt_data)
    return 0;
  red_setmodel(GEO_MODEL);
  const float base = model_tol();
  int added = 0;
  for (int i = 0; i < pts->num_pts; i++) {
    Map_pnt m{};
    m.f_type = GEO;
    m.c_tol = base;
    m.x = pts->pt_data[i].x;
    m.y = pts->pt_data[i].y;
    m.z = pts->pt_data[i].z;
    // Set afresh for each point because it is passed by address; a change made for one point must
    // not carry over to the next.
    float tol = base;
    Vertex *v = nullptr;
    added += gbl_add_vertex(&m, &tol, 0, &v);
  }
  return added > 0 ? 1 : 0;
}

// ---- Removal ----

int
gbl_del_gve(VtxPnt *vt_pnt)
{
  if (!vt_pnt || !vt_pnt->vertex)
    return 0;
  red_setmodel(GEO_MODEL);
  Vertex *v = vt_pnt->vertex;
  int n = 0;
  red_g_nev(v, &n);
  if (n <= 0)
    return 0;
  std::vector<Edge *> edges(static_cast<size_t>(n));
  red_g_evlist(v, edges.data(), n);
  // An edge whose use hangs directly from a shell bounds no face. One such edge is enough to clear
  // the split flag, which sends the vertex to the plain removal below instead of the rejoining of
  // a split edge.
  for (Edge *e : edges)
    if (e && e->eeu_ptr && e->eeu_ptr->upptr == SHELL)
      clear_split(v);
  Vertexuse *vu = v->vvu_ptr;
  if (split_flag(v)) {
    // The up union may be read as an edge use only when upptr says so; the edge to rejoin is
    // reached through it.
    if (!vu || vu->upptr != EDGEUSE || !vu->up.vueu_ptr)
      return 0;
    EdgPnt ep{};
    ep.edge = vu->up.vueu_ptr->eue_ptr;
    ep.e_type = GEO;
    return gbl_unspt_ge(&ep);
  }
  if (red_d_gve(v) != 1) {
    gbl_info("Vertex not deleted. ");
    red_setmodel(GEO_MODEL);
    return 0;
  }
  red_setmodel(GEO_MODEL);
  gbl_display_refresh(GEO);
  return 1;
}

int
gbl_del_gv(gblVtCollection *vts)
{
  if (!vts || !vts->vt_data)
    return 0;
  red_setmodel(GEO_MODEL);
  int ok = 1;
  for (int i = 0; i < vts->num_vts; i++) {
    VtData one = vts->vt_data[i];
    // An empty entry is skipped and does not stop the run, unlike a refused deletion.
    if (!one.vt)
      continue;
    // Group membership goes only with the vertex itself: a refused deletion keeps it.
    if (red_d_gv(one.vt) != 1) {
      gbl_info("A vertex could not be deleted. ");
      ok = 0;
      break;
    }
    // The vertex is already deleted here, so the group code finds it by comparing pointers. It
    // asks for a crack mate only if the descriptor's id is still positive or no id lookup is
    // available.
    gblVtCollection gone{1, &one};
    gbl_group_del_gv(&gone);
    red_setmodel(GEO_MODEL);
  }
  red_setmodel(GEO_MODEL);
  // Runs after a refusal as well, since vertices earlier in the collection may already be gone.
  gbl_geo_state_update();
  gbl_display_refresh(GEO);
  return ok;
}

// Reads all points first, then splits the edge at each one through the given function. Returns 1
// if the splits add up to more than zero, so some points may fail without failing the command.
int
gbl_split_at_file_points(EdgPnt *edge_pt, GblSplitFunc split)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  gbl_info("Enter file name for points");
  const char *name = BlockingFileBox(nullptr);
  if (!name)
    return 0;
  FILE *in = std::fopen(name, "r");
  if (!in) {
    caution("Could not open selected file ");
    return 0;
  }
  std::vector<GeoPoint> pts;
  char line[131];
  while (std::fgets(line, sizeof line, in)) {
    GeoPoint p{};
    // The finite test is needed because %f also accepts "nan" and "inf". A blank or malformed line
    // ends the reading, but the points before it are still used; text after the third number is
    // ignored.
    if (std::sscanf(line, "%f %f %f", &p.x, &p.y, &p.z) != 3 || !std::isfinite(p.x) ||
        !std::isfinite(p.y) || !std::isfinite(p.z)) {
      caution("Error reading points from the file");
      break;
    }
    pts.push_back(p);
  }
  std::fclose(in);
  int done = 0;
  Edge *e = edge_pt->edge;
  for (GeoPoint p : pts) {
    float len = 0;
    // Measured again for each point, as a split in an earlier round can change the edge. The
    // search tolerance is a thousandth of the length: 0.02 for a length of 20.
    gbl_geo_edge_length(e, &len);
    float tol = 0.001f * len;
    EdgPnt ep{};
    // A point for which no place on the edge is found is passed over without a message.
    if (gbl_clstpt_edge(edge_pt->e_type, &tol, &p, &ep, 1) == 1 && ep.edge)
      done += split(&ep);
  }
  return done > 0 ? 1 : 0;
}

int
gbl_add_ngve(EdgPnt *edge_pt)
{
  return gbl_split_at_file_points(edge_pt, gbl_spt_ge);
}
