// The surface meshing page: hooks of the page and of its mapped-mesh sub-page, the data box
// "ACTIVE SURFACE MESHING DATA", the free-meshing parameters dialog command, and the highlights
// of unmeshed faces and of badly meshed vertices, each with its Finish button.
// The topology kernel comes in with the interface: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_sdvpage.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sim_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_chk.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

namespace {

constexpr DspObj kMshObject = 4;
constexpr int kBoxX = -300, kBoxY = 620;

char msg0[] = "Element type for surface meshing:";
char msg2[] = "Diagonal option for bi-linear ";
char msg3[] = "mapping with triangular elements:";
char msg5[] = "   ";
char box_title[] = "ACTIVE SURFACE MESHING DATA";

/// The data box: its variable lines, the list and its window.
struct MshPage {
  char msg1[25];     ///< the element type
  char msg4[15];     ///< the diagonal option
  char *msg_list[6]; ///< five lines and the terminating null
  void *msh_msg_box; ///< the list window while box_setup is 1
  int box_setup;
};
MshPage page = {};

/// The page's highlight and the data display, each a retained segment with its Finish button.
GblSimDisplay hilite = {nullptr, nullptr};
GblSimDisplay data_display = {nullptr, nullptr};

/// The Finish action and the tear-down of the highlight. (The volume page's remover of its own
/// highlight carries the public name; this one is the surface page's.)
void
off_hilighting(void *)
{
  gbl_sim_display_off(&hilite);
}

/// A segment opened for a new highlight; null without the modelling window or while another
/// segment is open.
TdgSegment
open_hilite()
{
  return ctx ? gbl_sim_display_open() : nullptr;
}

/// Closes the highlight's segment and shows it.
void
show_hilite(TdgSegment seg)
{
  if (!seg)
    return;
  gbl_sim_display_show(seg);
  hilite.seg = seg;
}

/// The face drawn by the display function of its attribute.
void
draw_face(Face *f)
{
  auto draw = reinterpret_cast<Sas_face_dspfunc>(
      sas_face(GET_DSPFUNC, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0));
  if (draw)
    draw(reinterpret_cast<Face_attrib *>(f->a_ptr));
}

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, SRG, 0);
  gbl_vldrcurr(SET_SURFTYPE, SRG, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblMshSurfPage, 0);
}

// After the element type or the diagonal option changed.
void
refresh_box()
{
  gbl_bldmsg_msh();
  if (page.box_setup && page.msh_msg_box && !batch_run)
    ModifyList(page.msg_list, &page.msh_msg_box);
}

} // namespace

char **
gbl_bldmsg_msh(void)
{
  const int type = gbl_vldrcurr(GET_ELEM_TYPE, 0, 0);
  const int diag = gbl_vldrcurr(GET_DIAG_OPT, 0, 0);
  const bool tris = type == 2 || type == 4;
  const char *kind = type == 2   ? "   3-noded triangles"
                     : type == 3 ? "   4-noded quads    "
                     : type == 4 ? "   6-noded triangles"
                     : type == 5 ? "   8-noded quads    "
                                 : "";
  std::snprintf(page.msg1, sizeof page.msg1, "%s", kind);
  const char *how = diag == 1   ? "   Right"
                    : diag == 2 ? "   Left"
                    : diag == 3 ? "   Union Jack"
                    : diag == 4 ? "   Optimum"
                                : "   ";
  std::snprintf(page.msg4, sizeof page.msg4, "%s", tris ? how : "   ");
  page.msg_list[0] = msg0;
  page.msg_list[1] = page.msg1;
  page.msg_list[2] = tris ? msg2 : msg5;
  page.msg_list[3] = tris ? msg3 : msg5;
  page.msg_list[4] = page.msg4;
  page.msg_list[5] = nullptr;
  return page.msg_list;
}

void
gbl_bldup_mshsurfpage(void)
{
  if (model_loaded()) {
    gsw_UpdateDisplayableObject(kMshObject);
    page_settings();
  }
  gbl_msh_option_listener(refresh_box);
  gbl_bldmsg_msh();
  if (!page.box_setup) {
    page.box_setup = 1;
    if (!batch_run)
      SetupList(kBoxX, kBoxY, box_title, page.msg_list, &page.msh_msg_box);
  }
}

void
gbl_bldup_mappedmshsurfpage(void)
{
  if (model_loaded())
    page_settings();
}

int
gbl_trdwn_mshsurfpage(void)
{
  off_hilighting(nullptr);
  if (page.box_setup) {
    page.box_setup = 0;
    if (page.msh_msg_box)
      CancelList(&page.msh_msg_box);
    page.msh_msg_box = nullptr;
  }
  gbl_msh_option_listener(nullptr);
  return 1;
}

int
gbl_trdwn_mappedmshsurfpage(void)
{
  return 1;
}

int
gbl_avail_mshsurfpage(void)
{
  return gbl_mesh_pages_avail();
}

void
gbl_bldup_mshcmd(void)
{
  gsw_UpdateDisplayableObject(kMshObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblMshSurfPage)
    page_settings();
}

void
gbl_bldup_mshcopypage(void)
{
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(kMshObject);
  page_settings();
}

int
gbl_trdwn_mshcopypage(void)
{
  return 1;
}

int
gbl_msh_DgbSetParams(void)
{
  dgbArbMesh params{};
  gblGetMeshParamsRecord(&params);
  if (!DgbBlockingArbMesh(&params))
    return 0;
  gblSetMeshParamsRecord(&params);
  return 1;
}

// ---- Highlights ----

void
OffDataSegment(void)
{
  gbl_sim_display_off(&data_display);
}

int
gbl_msh_hilite_unFaces(void)
{
  off_hilighting(nullptr);
  TdgSegment seg = open_hilite();
  std::vector<Face *> unmeshed;
  unmeshed.reserve(10);
  {
    GblKeepLevel keep;
    red_setmodel(MSH_MODEL);
    gbl_each_face([&](Face *f) {
      Mesh_f_type type = NO_ELEMENT;
      red_chk_bemface(f, &type);
      if (type != NO_ELEMENT)
        return true;
      sasTopEntity p{};
      p.type = MODEL;
      sas_GetMshFaceParentEntity(f, SRG, &p);
      if (p.type == FACE && p.top.f) {
        bool listed = false;
        for (Face *g : unmeshed)
          listed = listed || g == p.top.f;
        if (!listed)
          unmeshed.push_back(p.top.f);
      }
      return true;
    });
  }
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    for (Face *f : unmeshed) {
      draw_face(f);
      gsw_hilite_face(f);
    }
  }
  show_hilite(seg);
  if (!unmeshed.empty()) {
    SetupFinish(off_hilighting, nullptr, &hilite.finish);
  } else {
    const char *const lines[] = {"All faces are meshed!", nullptr};
    DgbBlockingMessage(lines, nullptr);
    off_hilighting(nullptr);
  }
  return 1;
}

int
gbl_msh_hilite_quality(void)
{
  char label[] = "Relative Standard Deviation Cutoff";
  dgbFloatValue value = {gbl_msh_rsd_cutoff(), label};
  if (!DgbBlockingFloatValue(&value))
    return 0;
  // Below zero every vertex would be judged bad, and a NaN would judge none.
  if (!std::isfinite(value.float_value) || value.float_value <= 0.0f) {
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Info, "The cutoff must be a positive number.");
    return 0;
  }
  gbl_msh_set_rsd_cutoff(value.float_value);
  off_hilighting(nullptr);
  TdgSegment seg = open_hilite();
  gbl_msh_quality(1, value.float_value);
  show_hilite(seg);
  if (hilite.seg)
    SetupFinish(off_hilighting, nullptr, &hilite.finish);
  return 1;
}
