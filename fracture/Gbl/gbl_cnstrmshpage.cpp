// The mesh construction page: its hooks, the hand edits of mesh edges and points, the element
// type and node coordinate reports; and the clearing of surface meshes of picked or all faces
// together with the volume meshes resting on them.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_cnstrmshpage.h"
#include "Gbl/gbl_sdvpage.h"

#include <cstdio>
#include <vector>

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Msh/msh_face.h"
#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"
#include "Sas/sas_defs.h"

using gbl_fem_detail::arg;
using gbl_fem_detail::level_faces;

namespace {

constexpr DspObj kMshObject = 4;

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  gbl_vldrcurr(SET_SURFTYPE, SRG, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblCstrMshSurfPage, 0);
}

/// An edit redraws the mesh level only when it was made.
int
edited(int result)
{
  if (result != 1)
    return 0;
  gsw_BuildDisplayableObject(kMshObject);
  return 1;
}

/// The volume meshes beside the subregion face and then its surface mesh.
void
clear_face(Face *f)
{
  if (!f)
    return;
  msh_clear_volume(f);
  red_d_srgmesh(f);
}

const char *
type_mnemonic(int type)
{
  switch (type) {
  case 2:
    return "ATT_T3_ELEM";
  case 3:
    return "ATT_Q4_ELEM";
  case 4:
    return "ATT_T6_ELEM";
  case 5:
    return "ATT_Q8_ELEM";
  case 8:
    return "ATT_QT5_ELEM";
  default:
    return "ATT_NOT_AN_BEMELM";
  }
}

} // namespace

void
gbl_bldup_cstrmshsurfpage(void)
{
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(kMshObject);
  page_settings();
}

int
gbl_trdwn_cstrmshsurfpage(void)
{
  return 1;
}

int
gbl_avail_cstrmshsurfpage(void)
{
  return gbl_mesh_pages_avail();
}

void
gbl_bldup_cstrmshcmd(void)
{
  gsw_UpdateDisplayableObject(kMshObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblCstrMshSurfPage)
    page_settings();
}

int
gbl_add_me(Map_pnt *line)
{
  return line ? edited(red_a_me(line)) : 0;
}

int
gbl_del_me(EdgPnt *pt)
{
  return pt && pt->edge ? edited(red_d_me(pt->edge)) : 0;
}

int
gbl_del_mv(Map_pnt *pt)
{
  return pt ? edited(red_d_mv(pt)) : 0;
}

int
gbl_move_mv(Map_pnt *from, Map_pnt *to)
{
  return from && to ? edited(red_move_mv(from, to)) : 0;
}

int
gbl_dsp_bemelmtype(Map_pnt *pt)
{
  Face *f = nullptr;
  Mesh_f_type type{};
  if (!pt || !gbl_chk_bemelmtype(pt, &f, &type) || !f || !f->a_ptr)
    return 0;
  sas_msh_face(SET_M_F_TYPE, arg(f->a_ptr), static_cast<Sas_arg>(type), 0, 0);
  err_assert_error(ERR_INFORMATION, type_mnemonic(int(type)), nullptr, ERR_NO_PARAM);
  return int(type);
}

void
gbl_dsp_nodecoord(VtxPnt *vt)
{
  if (!vt || !vt->vertex)
    return;
  const GeoPoint p = gbl_vertex_xyz(vt->vertex);
  std::printf("vertex (%d):  %f %f  %f\n", int(vt->vertex->cnt), double(p.x), double(p.y),
              double(p.z));
  std::fflush(stdout);
}

void
gbl_dsp_topofacecnt(Face *f)
{
  if (!f)
    return;
  std::printf("face (%d)\n", int(f->cnt));
  std::fflush(stdout);
}

void
gbl_dsp_topovertcnt(VtxPnt *vt)
{
  if (!vt || !vt->vertex)
    return;
  std::printf("vertex (%d)\n", int(vt->vertex->cnt));
  std::fflush(stdout);
}

int
gbl_msh_deleteFaces(gblFaceCollection *faces)
{
  if (faces && faces->face_data && faces->num_faces > 0) {
    GblKeepLevel keep;
    for (int i = 0; i < faces->num_faces; ++i)
      clear_face(faces->face_data[i].face);
  }
  gsw_BuildDisplayableObject(kMshObject);
  return 1;
}

int
gbl_msh_delete_allFaces(void)
{
  if (!gbl_confirmed(" Clear All Mesh Faces ?"))
    return 0;
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    const std::vector<Face *> faces = level_faces();
    for (Face *f : faces) {
      clear_face(f);
      // Clearing works on other levels; the walk goes on at the subregion level.
      red_setmodel(SRG_MODEL);
    }
  }
  gsw_BuildDisplayableObject(kMshObject);
  return 1;
}
