// The crack definition pages: their page callbacks, the refreshes after a crack edit, shell,
// surface, symmetry-plane and library-flaw cracks, crack codes marked by hand, and the deletion
// of a crack-front subvolume. Cracks are reached only through their selectors.
#include "Gbl/gbl_crkncl.h"

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "CrkObj/crk_subcrk.h"
#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_defcrk.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::send;

// Displayable objects: the five levels are 0 to 4, the crack features 5.
constexpr DspObj kGeoObject = 0;
constexpr DspObj kSdmObject = 1;
constexpr DspObj kCrackObject = 5;
constexpr int kLevels = 5;
// The feature view of the crack-front subvolumes.
constexpr gswFeatureIndex kSubVolumeView = 3;

// A short text on the message line and a longer one by the echo rule.
void
refuse(const char *shown, const char *echoed)
{
  if (shown)
    hook(Info, shown);
  if (echoed)
    utl_echo_printf("%s\n", echoed);
}

bool
model_loaded(void)
{
  // Only the answer 1 means an empty database, so any other answer counts as a loaded model.
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

void
crack_page_settings(void)
{
  // No GblKeepLevel guards this on purpose of effect: the geometry level stays current after the
  // return, together with the surface type and the active page.
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblCrkNclPage, 0);
}

// The refresh after a shell crack edit.
void
shell_refresh(void)
{
  // The check runs first, then an open default segment is closed, because the crack features are
  // built from scratch here. UpdateCrackDisplay pairs the two calls the same way: update in an
  // open segment, build without one.
  gbl_update_homog_data();
  if (gsw_tst_defsegopen())
    gsw_close_defseg();
  gsw_BuildDisplayableObject(kCrackObject);
}

// A new surface or symmetry-plane crack of the class, initiated by the message: it answers
// "isCrackValid" or is freed again, and the display follows an initiated one. The command's
// answer: the initiator's, but 0 for a crack that was freed.
int
new_valid_crack(OdcClass cls, const char *initiate, OdcArg a1, OdcArg a2 = 0, OdcArg a3 = 0)
{
  const OdcObject crk = OdcObject(OdcSendFactoryMsg(cls, "new", 0, 0, 0, 0, 0));
  if (!crk)
    return 0;
  const int initiated = send(crk, initiate, a1, a2, a3) ? 1 : 0;
  int r = initiated;
  // The validity question is put even when the initiator answered 0, so a half-made crack is freed
  // too. After "free" the object must not be sent anything more.
  if (send(crk, "isCrackValid") == 0) {
    send(crk, "free");
    r = 0;
  }
  // This tests the initiator's answer, not r. With initiated 1 and an invalid crack, the command
  // answers 0 but the display is still refreshed, since the initiator has already run on the
  // model.
  if (initiated)
    UpdateCrackDisplay();
  return r;
}

// The crack of a vertex, when it lies on one.
OdcObject
crack_of_vertex(Vertex *v)
{
  OdcObject crk = 0;
  if (v && sas_VtIsPartOfCrk(v) && sas_GetCrkGeoVt(v, &crk) && crk)
    return crk;
  return 0;
}

bool
is_tip(VtxPnt *vt)
{
  // A null pick or a pick without a vertex gets the same refusal as a vertex that is no tip, so
  // callers may dereference vt->vertex once this answers true.
  if (vt && vt->vertex && sas_VtIsTip(vt->vertex))
    return true;
  refuse("Vertex not a crack tip", "The vertex chosen is not a crack tip.");
  return false;
}

// Marks every entity of the collections with a category and side (-1 leaves it); the last
// marker's answer, 0 when no entity was given.
int
mark(gblFaceCollection *faces, gblEdgeCollection *edges, gblVtCollection *vts, int cat, int side)
{
  // Each marker overwrites r, so answers of 0 and then 1 give 1. Faces go first, then edges, then
  // vertices, which means that the vertices decide the answer of a mixed selection. A category
  // code belongs to one kind of entity, so callers with several collections pass -1 for cat and
  // change only the side.
  int r = 0;
  bool any = false;
  if (faces)
    for (int i = 0; i < faces->num_faces; i++)
      if (faces->face_data[i].face) {
        r = red_def_crkface(faces->face_data[i].face, cat, side);
        any = true;
      }
  if (edges)
    for (int i = 0; i < edges->num_edges; i++)
      if (edges->edge_data[i].edge) {
        r = red_def_crkedge(edges->edge_data[i].edge, cat, side);
        any = true;
      }
  if (vts)
    for (int i = 0; i < vts->num_vts; i++)
      if (vts->vt_data[i].vt) {
        r = red_def_crkvert(vts->vt_data[i].vt, cat, side);
        any = true;
      }
  // Entries with a null entity are skipped above; a selection made only of those leaves the
  // display alone.
  if (!any)
    return 0;
  UpdateCrackDisplay();
  return r;
}

} // namespace

// ---- Page callbacks ----

void
gbl_bldup_crknclpage(void)
{
  // With an empty database nothing is set, not even the active page.
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(kGeoObject);
  crack_page_settings();
}

void
gbl_bldup_crknclcmd(void)
{
  gsw_UpdateDisplayableObject(kGeoObject);
  // The settings are applied only when the page is not yet the active one, so a level or surface
  // type chosen while it is active survives the next command.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblCrkNclPage)
    crack_page_settings();
}

int
gbl_trdwn_crknclpage(void)
{
  // The answer is that of the homogeneity check; the display refresh after it cannot change it.
  const int r = gbl_update_homog_data();
  UpdateCrackDisplay();
  return r;
}

// ---- Refreshes ----

void
UpdateCrackDisplay(void)
{
  // The homogeneity check below makes the geometry level current.
  GblKeepLevel level;
  gsw_ResetFeatures();
  if (gsw_tst_defsegopen()) {
    // An open default segment takes updates and a closed one needs builds, except for object 1,
    // which is updated in both cases.
    gsw_UpdateDisplayableObject(kGeoObject);
    gsw_UpdateDisplayableObject(kSdmObject);
    gsw_UpdateDisplayableObject(kCrackObject);
  } else {
    gsw_BuildDisplayableObject(kGeoObject);
    gsw_UpdateDisplayableObject(kSdmObject);
    gsw_BuildDisplayableObject(kCrackObject);
  }
  // Only the dangling-edge flag follows here, and without a message. The dangling-face flag and
  // the error reports belong to gbl_update_homog_data.
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
}

int
gbl_update_homog_data(void)
{
  // An empty database answers 0 and leaves both flags as they were.
  if (!model_loaded())
    return 0;
  GblKeepLevel level;
  int r = 1;
  if (gbl_chk_homogfaces(GEO)) {
    gbl_vldrcurr(CLR_GEO_DNGEDGES, 0, 0);
  } else {
    gbl_vldrcurr(SET_GEO_DNGEDGES, 0, 0);
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
    r = 0;
  }
  // Homogeneous regions do not undo a face failure: r is still 0 when the first check failed, and
  // that is what goes back.
  if (gbl_chk_homogregions(GEO)) {
    gbl_vldrcurr(CLR_GEO_DNGFACES, 0, 0);
    return r;
  }
  gbl_vldrcurr(SET_GEO_DNGFACES, 0, 0);
  // In a shell topology, regions that are not homogeneous are no error: the flag is set, but no
  // message follows and the face check alone decides the answer. With homogeneous faces that gives
  // 1 for a shell and 0 for a solid.
  if (gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    return r;
  err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
  return 0;
}

int
gbl_ncl_update_display(void)
{
  UpdateCrackDisplay();
  return gbl_update_homog_data();
}

// ---- Shell cracks ----

int
gbl_ncl_shellcrk(ShellCrkDsc *dsc)
{
  if (!dsc)
    return 0;
  GblKeepLevel level;
  const OdcObject crk = OdcObject(OdcSendFactoryMsg(ShellCrkClass, "new", 0, 0, 0, 0, 0));
  const int r = crk && send(crk, "initiate", arg(dsc)) ? 1 : 0;
  if (r)
    UpdateCrackDisplay();
  // This refresh also runs after a failed initiation, when UpdateCrackDisplay was skipped.
  shell_refresh();
  return r;
}

int
gbl_grow_shellcrk(ShellCrkDsc *dsc)
{
  if (!dsc)
    return 0;
  GblKeepLevel level;
  // The crack at the end vertex wins over the one at the beginning. With v_begin on crack A and
  // v_end on crack B, B grows; with only v_begin on a crack, A does.
  OdcObject crk = crack_of_vertex(dsc->v_begin);
  if (const OdcObject at_end = crack_of_vertex(dsc->v_end))
    crk = at_end;
  const int r = crk && send(crk, "grow", arg(dsc)) ? 1 : 0;
  shell_refresh();
  return r;
}

int
gbl_grow_virgin_shellcrk(VtxPnt *vt)
{
  // This test must come before the lookup below, which reads vt->vertex without checking it again.
  if (!is_tip(vt))
    return 0;
  GblKeepLevel level;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(vt->vertex, &crk) || !crk)
    return 0;
  if (!send(crk, "extend", arg(vt->vertex)))
    return 0;
  UpdateCrackDisplay();
  return 1;
}

int
gbl_show_inc_shellcrk(VtxPnt *vt)
{
  if (!is_tip(vt))
    return 0;
  GblKeepLevel level;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoVt(vt->vertex, &crk) || !crk)
    return 0;
  return send(crk, "showGrowthInc", arg(vt->vertex)) ? 1 : 0;
}

int
gbl_extend_shellcrk(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  int r = 0;
  Edge *e = edges && edges->num_edges > 0 ? edges->edge_data[0].edge : nullptr;
  OdcObject crk = 0;
  // Only the first edge of the collection counts, and it must be an open-boundary edge that
  // belongs to a crack. Otherwise r stays 0.
  if (e && sas_GetDCedge(e) == eOpenBdry && sas_GetCrkGeoEdge(e, &crk) && crk) {
    // The crack grows at a tip: the end of the mouth edge that is one.
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    // When both ends are tips, the first vertex of the edge is taken.
    Vertex *tip = a && sas_VtIsTip(a) ? a : (b && sas_VtIsTip(b) ? b : nullptr);
    if (tip) {
      r = send(crk, "extend", arg(tip)) ? 1 : 0;
      if (r)
        UpdateCrackDisplay();
    }
  }
  // The flags are renewed even when nothing grew; the check's own answer is dropped in favour of
  // the growth's.
  gbl_update_homog_data();
  return r;
}

// ---- Library flaws ----

int
gbl_ncl_read_simple_flaw(void)
{
  crk_lib_ReadFlaw(0, nullptr);
  return 1;
}

int
gbl_ncl_read_flaw(void)
{
  return crk_lib_ReadFlawFile(0, nullptr);
}

int
gbl_ncl_show_flaw(void)
{
  crk_lib_ShowFlaw();
  return 1;
}

int
gbl_ncl_add_flaw(void)
{
  GblKeepLevel level;
  // The answer is kept before the flaw is cleared, and the clearing happens whether or not the
  // nucleation succeeded.
  const int r = crk_lib_Nucleate();
  crk_lib_ClearFlaw();
  UpdateCrackDisplay();
  gbl_update_homog_data();
  return r;
}

// ---- Surface and symmetry-plane cracks ----

int
gbl_ncl_partthrucrk(CrkNclDsc *dsc)
{
  if (!dsc || !dsc->v_corners)
    return 0;
  GblKeepLevel level;
  // The descriptor must supply at least two corners. The front struct borrows dsc->frntpts, and
  // both locals are passed by address, so they are valid only until this function returns.
  Vertex *corners[2] = {dsc->v_corners[0].vertex, dsc->v_corners[1].vertex};
  Intrp_pts front{};
  front.n = dsc->n_frntseg;
  front.points = dsc->frntpts;
  return new_valid_crack(SurfCrkClass, "initiatePartThru", arg(dsc), arg(corners), arg(&front));
}

int
gbl_ncl_pennysurfcrk(CrkNclDsc *dsc)
{
  // Fewer than four crack edges are refused. Exactly four take the second entry of v_list as the
  // corner; five or more take an end of the picked middle edge.
  if (!dsc || dsc->n_crke <= 3)
    return 0;
  Vertex *corner = nullptr;
  if (dsc->n_crke == 4) {
    corner = dsc->v_list ? dsc->v_list[1] : nullptr;
  } else {
    Vertex *a = nullptr, *b = nullptr;
    if (dsc->midcrkept.edge)
      red_g_ve(dsc->midcrkept.edge, &a, &b);
    // The ratio picks the end: 0.7 gives b, while 0.5 or less gives a. Without an edge both are
    // null and the command is refused below.
    corner = dsc->midcrkept.ratio > 0.5f ? b : a;
  }
  if (!corner)
    return 0;
  GblKeepLevel level;
  Intrp_pts front{};
  front.n = dsc->n_frntseg;
  front.points = dsc->frntpts;
  return new_valid_crack(SurfCrkClass, "initiatePennySurf", arg(dsc), arg(corner), arg(&front));
}

int
gbl_ncl_surfloopcrk(CrkNclDsc *dsc)
{
  if (!dsc)
    return 0;
  GblKeepLevel level;
  Intrp_pts front{};
  // The point count comes from the crack edges, not from n_frntseg as in the other surface cracks:
  // six edges need seven entries in frntpts.
  front.n = dsc->n_crke + 1;
  front.points = dsc->frntpts;
  return new_valid_crack(SurfCrkClass, "initiateSurfLoop", arg(dsc), arg(&front));
}

int
gbl_ncl_symmetrycrack(gblFaceCollection *faces,
                      gblEdgeCollection *crk_edges,
                      gblEdgeCollection *frt_edges)
{
  GblKeepLevel level;
  return new_valid_crack(SymCrkClass, "initiate", arg(faces), arg(crk_edges), arg(frt_edges));
}

// ---- Crack codes ----

int
gbl_def_crkface(gblFaceCollection *faces)
{
  GblKeepLevel level;
  // The side of -1 leaves each face's side code alone. The edge and vertex commands below work the
  // same way, with a category of their own kind.
  return mark(faces, nullptr, nullptr, fSurf, -1);
}
int
gbl_def_crknonface(gblFaceCollection *faces)
{
  GblKeepLevel level;
  return mark(faces, nullptr, nullptr, fNot, -1);
}
int
gbl_def_crksurfedge(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  return mark(nullptr, edges, nullptr, eSurf, -1);
}
int
gbl_def_crkfrntedge(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  return mark(nullptr, edges, nullptr, eFrntBdry, -1);
}
int
gbl_def_crkopenedge(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  return mark(nullptr, edges, nullptr, eOpenBdry, -1);
}
int
gbl_def_crkbrnchedge(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  return mark(nullptr, edges, nullptr, eBranch, -1);
}
int
gbl_def_crknonedge(gblEdgeCollection *edges)
{
  GblKeepLevel level;
  return mark(nullptr, edges, nullptr, eNot, -1);
}
int
gbl_def_crksurfvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(nullptr, nullptr, vts, vSurf, -1);
}
int
gbl_def_crkfrntvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(nullptr, nullptr, vts, vFrntBdry, -1);
}
int
gbl_def_crkopenvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(nullptr, nullptr, vts, vOpenBdry, -1);
}
int
gbl_def_crktipvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  // A tip vertex is stored under the mixed-boundary category.
  return mark(nullptr, nullptr, vts, vMixedBdry, -1);
}
int
gbl_def_crkbrnchvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(nullptr, nullptr, vts, vBranch, -1);
}
int
gbl_def_crknonvert(gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(nullptr, nullptr, vts, vNot, -1);
}
int
gbl_def_crkotherside(gblFaceCollection *faces, gblEdgeCollection *edges, gblVtCollection *vts)
{
  GblKeepLevel level;
  // Here the category is the one left alone and only the side changes, which is why all three
  // kinds can share one call.
  return mark(faces, edges, vts, -1, sOther);
}
int
gbl_def_crknoside(gblFaceCollection *faces, gblEdgeCollection *edges, gblVtCollection *vts)
{
  GblKeepLevel level;
  return mark(faces, edges, vts, -1, sNot);
}

int
gbl_merge_crkfaces(EdgPnt *pick)
{
  Edge *e = pick ? pick->edge : nullptr;
  // An edge that is no main-side surface edge answers 1: there is nothing to merge, and that is
  // not a failure.
  if (!e || sas_GetDSedge(e) != sMain || sas_GetDCedge(e) != eSurf)
    return 1;
  GblKeepLevel level;
  const int n = red_g_nfe_unique(e);
  // The count is tested before the faces are fetched because f has room for two. An edge with one
  // or three distinct faces is refused without a message.
  if (n != 2)
    return 0;
  Face *f[2] = {nullptr, nullptr};
  red_g_f_on_e(e, f, 2);
  if (!f[0] || !f[1] || sas_GetDSface(f[0]) != sMain || sas_GetDSface(f[1]) != sMain)
    return 0;
  if (!red_mrg_crkf(e)) {
    refuse("Failed to merge crack faces", "gbl_merge_crkfaces: Failed to merge crack faces.");
    return 0;
  }
  UpdateCrackDisplay();
  return 1;
}

// ---- Crack-front subvolume ----

int
gbl_del_crkfrtreg(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !gbl_crk::is_front_edge(dsc->frt_edge)) {
    refuse("Edge is not a crack front", "gbl_crkncl_del_subvol: edge is not a crack front");
    return 0;
  }
  {
    // The inner block ends the level guard early, so the caller's level is back before the display
    // is rebuilt.
    GblKeepLevel level;
    red_setmodel(GEO_MODEL);
    send(OdcObject(dsc->crk_obj), "delSubVolume");
  }
  gsw_close_defseg();
  for (DspObj o = 0; o < kLevels; o++) {
    // The segment state is tested again on every pass, since it selects between update and build
    // for each object.
    if (gsw_tst_defsegopen())
      gsw_UpdateDisplayableObject(o);
    else
      gsw_BuildDisplayableObject(o);
  }
  gsw_BuildFeatureView(kSubVolumeView);
  gsw_PresentFeatureView();
  // A second guard is needed because the homogeneity checks make the geometry level current. Both
  // flags are set directly here, so no error message appears as it would through
  // gbl_update_homog_data.
  GblKeepLevel level;
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
  gbl_vldrcurr(gbl_chk_homogregions(GEO) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES, 0, 0);
  // The shell flag is cleared only when the model is found closed; it is never set here.
  if (gbl_chk_closemodel() == 1 && gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  return 1;
}
