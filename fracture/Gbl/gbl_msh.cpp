// Surface meshing services: element type and diagonal option, mapped meshing of faces, faces
// meshed as arbitrary regions, and the automatic meshing of every unmeshed face.

#include "Gbl/gbl_msh.h"

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_delvol.h"
#include "Msh/msh_face.h"
#include "Msh/msh_mapped.h"
#include "Msh/msh_sweep.h"
#include "Red/red_delmanif.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdio>
#include <vector>

namespace {

// Carries a meshing request from a picked face to an entry of the mesher table and then rebuilds
// the mesh display object. Mapped requests go through map_face, arbitrary-region requests through
// mesh_one, which takes the planar or the parametric route by the meshing space. Element type,
// diagonal option and free-meshing parameters are read again for each run, so a changed option
// needs no other notice here. The commands close their GblKeepLevel scope before they rebuild the
// display; gbl_msh_IsoparArbReg and gbl_msh_PlanarArbReg open no such scope and rebuild nothing,
// so a direct caller does both.
constexpr DspObj kMshObject = 4;

// Filled by a function call during static initialization, so static initializers in other source
// files must not count on its entries.
GblMesher mesher = gbl_real_mesher();
void (*option_listener)(void) = nullptr;

void
options_changed()
{
  if (option_listener)
    option_listener();
}

// Any stored type other than 2 counts as quadrilateral, so the result is 3 or 4 nodes.
int
node_count(void)
{
  return gbl_vldrcurr(GET_ELEM_TYPE, 0, 0) == 2 ? 3 : 4;
}

enum class Map { Bilinear, Collapsed, Transition, Triangular };

// One face through its mapped mesher; corners hold 4 entries.
int
map_face(Map kind, Map_pnt *pt, int *corner_flag, Vertex **corners)
{
  int n = node_count();
  int diag = gbl_vldrcurr(GET_DIAG_OPT, 0, 0);
  // The mesher gets the address of a copy, so the caller's pick keeps its values whatever the
  // mesher writes.
  Map_pnt at = *pt;
  switch (kind) {
  case Map::Bilinear:
    return mesher.bimap(&at, corner_flag, &n, &diag, corners);
  case Map::Collapsed:
    return mesher.bimapcoll(&at, corner_flag, &n, &diag, corners);
  case Map::Transition: {
    // The transition map takes neither the element type nor the diagonal option; its node argument
    // is fixed.
    int five = 5;
    return mesher.transmap(&at, corner_flag, &five, corners);
  }
  case Map::Triangular:
    return mesher.trimap(&at, corner_flag, &n, corners);
  }
  return 0;
}

// A failure is remembered but does not stop the loop: with three faces and the second failing, the
// third is still meshed and the result is 0. A null or empty collection also gives 0, after the
// display rebuild.
int
map_faces(Map kind, gblPtCollection *faces)
{
  int all = 1;
  if (faces)
    for (int i = 0; i < faces->num_pts; i++) {
      GblKeepLevel keep;
      // Flag and corners are set afresh for each face because the mesher gets them by address and
      // could leave values behind for the next one.
      int corner_flag = 0;
      Vertex *corners[4] = {nullptr, nullptr, nullptr, nullptr};
      if (map_face(kind, &faces->pt_data[i], &corner_flag, corners) != 1)
        all = 0;
    }
  gsw_BuildDisplayableObject(kMshObject);
  return faces && faces->num_pts > 0 ? all : 0;
}

// The picked array must hold at least n_corners entries. With 3 corners the fourth pointer stays
// null. Unlike map_faces, this rebuilds the display only after a success.
int
map_corners(Map kind, Map_pnt *face, VtxPnt *picked, int n_corners)
{
  if (!face || !picked)
    return 0;
  Vertex *corners[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < n_corners; i++)
    corners[i] = picked[i].vertex;
  int corner_flag = 1;
  int ok = 0;
  {
    GblKeepLevel keep;
    ok = map_face(kind, face, &corner_flag, corners);
  }
  if (ok == 1)
    gsw_BuildDisplayableObject(kMshObject);
  return ok == 1 ? 1 : 0;
}

// Keeps the parameters together after init, because the template choice, the layer count and the
// element kind are needed again as arguments of the meshing call.
struct Params {
  mshQtreeParams qt;
  mshMergeParams merge;
  mshDisplayParams disp;
  mshGenType gen;
  mshBoolean map_flag;
  mshIntFunc map_func;
  mshBoolean templates;
  int layers;
};

// Must run before each arbitrary or planar call, since init is what hands the mesher the current
// factors and cutoffs.
Params
start_mesher()
{
  Params p{};
  gblGetMeshParams(&p.qt, &p.merge, &p.disp, &p.gen, &p.map_flag, &p.map_func, &p.templates,
                   &p.layers);
  mesher.init(p.gen, &p.qt, &p.merge, &p.disp, p.map_flag, p.map_func);
  return p;
}

// One face in the current meshing space with its interior points.
int
mesh_one(Map_pnt *face, int n_pts, Map_pnt *pts, int just_use_these)
{
  if (gblGetMeshSpace() == 1) {
    gblPtCollection interior = {n_pts, pts};
    return gbl_msh_PlanarArbReg(face, &interior, just_use_these);
  }
  return gbl_msh_IsoparArbReg(just_use_these ? mshTrue : mshFalse, face, n_pts, pts);
}

// No points are passed, so just_use_these decides alone: 1 means use only the empty list, 0 leaves
// the mesher free to generate points.
int
mesh_each(gblPtCollection *faces, int just_use_these)
{
  int result = 0;
  if (faces)
    for (int i = 0; i < faces->num_pts; i++) {
      GblKeepLevel keep;
      result = mesh_one(&faces->pt_data[i], 0, nullptr, just_use_these);
    }
  gsw_BuildDisplayableObject(kMshObject);
  return result;
}

// Entry 0 names the face and the rest are its interior points: with 4 entries, 3 points starting
// at pt_data + 1 are passed on. A single entry gives a count of 0.
int
mesh_picked(gblPtCollection *pts, int just_use_these)
{
  if (!pts || pts->num_pts < 1 || !pts->pt_data) {
    gsw_BuildDisplayableObject(kMshObject);
    return 0;
  }
  int result = 0;
  {
    GblKeepLevel keep;
    result = mesh_one(&pts->pt_data[0], pts->num_pts - 1, pts->pt_data + 1, just_use_these);
  }
  gsw_BuildDisplayableObject(kMshObject);
  return result;
}

} // namespace

// An entry added to GblMesher must be assigned here too, or it stays null and calling it crashes.
GblMesher
gbl_real_mesher(void)
{
  GblMesher m{};
  m.bimap = msh_srg_bimap;
  m.bimapcoll = msh_srg_bimapcoll;
  m.transmap = msh_srg_transmap;
  m.trimap = msh_srg_trimap;
  m.init = msh_Init;
  m.arbitrary = msh_srg_ArbitraryRegion;
  m.planar = msh_surf_PlanarUV;
  m.automatic = msh_automatic;
  m.trimap3d = msh3d_sdm_trimap;
  m.sweep3d = msh3d_sdm_sweep;
  m.sweep3d_crkfrt = msh3d_sdm_sweep_crkfrt;
  m.arbmesh3d = msh3d_sdm_arbmesh;
  m.automatic3d = msh3d_automatic;
  m.delete3d = msh3d_delete;
  m.autodelete3d = msh3d_autodelete;
  return m;
}

// Hands out the live table, not a copy: an entry replaced through this pointer is used by the next
// call here and in the volume services.
GblMesher *
gbl_mesher(void)
{
  return &mesher;
}

void
gbl_set_elemtype(int entry)
{
  if (entry != 0 && entry != 1)
    return;
  gbl_vldrcurr(SET_ELEM_TYPE, entry == 0 ? 2 : 3, 0);
  options_changed();
}

void
gbl_set_diagopt(int entry)
{
  if (entry < 0 || entry > 3)
    return;
  gbl_vldrcurr(SET_DIAG_OPT, entry + 1, 0);
  options_changed();
}

// There is one listener slot, so a new listener replaces the previous one.
void
gbl_msh_option_listener(void (*listener)(void))
{
  option_listener = listener;
}

int
gbl_msh_bimap(gblPtCollection *faces)
{
  return map_faces(Map::Bilinear, faces);
}

int
gbl_msh_bimapcoll(gblPtCollection *faces)
{
  return map_faces(Map::Collapsed, faces);
}

int
gbl_msh_transmap(gblPtCollection *faces)
{
  return map_faces(Map::Transition, faces);
}

int
gbl_msh_trimap(gblPtCollection *faces)
{
  return map_faces(Map::Triangular, faces);
}

int
gbl_msh_bimapcorn(Map_pnt *face, VtxPnt *corners)
{
  return map_corners(Map::Bilinear, face, corners, 4);
}

int
gbl_msh_bimapcollcorn(Map_pnt *face, VtxPnt *corners)
{
  return map_corners(Map::Collapsed, face, corners, 3);
}

int
gbl_msh_transcorn(Map_pnt *face, VtxPnt *corners)
{
  return map_corners(Map::Transition, face, corners, 4);
}

int
gbl_msh_trimapcorn(Map_pnt *face, VtxPnt *corners)
{
  return map_corners(Map::Triangular, face, corners, 3);
}

int
gbl_msh_IsoparArbReg(mshBoolean just_use_these, Map_pnt *face, int n_add_pts, Map_pnt *add_pts)
{
  if (!face)
    return 0;
  const Params p = start_mesher();
  std::vector<mshPt> pts;
  // A null add_pts is treated as no points, whatever the count says.
  for (int i = 0; add_pts && i < n_add_pts; i++) {
    mshPt q{};
    q.u = add_pts[i].u;
    q.v = add_pts[i].v;
    q.vt = nullptr;
    q.m_type_msh = 0;
    pts.push_back(q);
  }
  Map_pnt at = *face;
  // Points are declared as given even when the list is empty; the mesher then sees a count of 0
  // and a null pointer.
  return mesher.arbitrary(&at, p.templates, p.gen == ALL_QUADS ? mshTrue : mshFalse, p.layers,
                          mshTrue, just_use_these, int(pts.size()),
                          pts.empty() ? nullptr : pts.data());
}

int
gbl_msh_PlanarArbReg(Map_pnt *face, gblPtCollection *interior, int just_userpts)
{
  if (!face)
    return 0;
  const Params p = start_mesher();
  gblPtCollection none = {0, nullptr};
  gblPtCollection *in = interior ? interior : &none;
  Map_pnt at = *face;
  // Any non-zero result counts as success and is returned as 1.
  if (mesher.planar(&at, in, just_userpts, p.templates, p.gen == ALL_QUADS ? mshTrue : mshFalse,
                    p.layers))
    return 1;
  const char *text = "Meshing failed in planar space; now using parametric space";
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
  utl_echo_printf("%s\n", text);
  // The retry starts from the untouched face and runs start_mesher again. It uses only u and v of
  // the interior points, so these must be filled in even for a planar request.
  return gbl_msh_IsoparArbReg(just_userpts ? mshTrue : mshFalse, face, in->num_pts, in->pt_data);
}

int
gbl_msh_auto_ArbReg(gblPtCollection *faces)
{
  return mesh_each(faces, 0);
}

int
gbl_msh_nopoints_ArbReg(gblPtCollection *faces)
{
  return mesh_each(faces, 1);
}

int
gbl_msh_userplus_ArbReg(gblPtCollection *pts)
{
  return mesh_picked(pts, 0);
}

int
gbl_msh_useronly_ArbReg(gblPtCollection *pts)
{
  return mesh_picked(pts, 1);
}

int
gbl_msh_curplus_ArbReg(gblPtCollection *pts)
{
  if (!pts || pts->num_pts < 1 || !pts->pt_data) {
    gsw_BuildDisplayableObject(kMshObject);
    return 0;
  }
  Map_pnt face = pts->pt_data[0];
  std::vector<Map_pnt> list;
  {
    GblKeepLevel keep;
    int nv = 0;
    Vertex **vts = nullptr;
    gbl_msh_interior_vts_on_face(face.face, &nv, &vts);
    // A pick without a tolerance starts from the face's own.
    float c_tol = face.c_tol;
    // Written as a negated comparison so that a NaN tolerance is replaced as well as zero or a
    // negative one.
    if (!(c_tol > 0.0f))
      msh_get_tolerance(face.face, &c_tol);
    for (int i = 0; i < nv; i++) {
      GeoPoint xyz = gbl_vertex_xyz(vts[i]);
      float tol = c_tol;
      Map_pnt m{};
      bool mapped = false;
      // The tolerance doubles before each try and starts again for each vertex: from 0.01 the
      // tries run 0.02, 0.04 up to 10.24. A vertex still unmapped after ten tries is reported and
      // left out.
      for (int k = 0; k < 10 && !mapped; k++) {
        tol *= 2.0f;
        GeoPoint q = xyz;
        mapped = gbl_i_clstpt_face(SRG, &tol, face.face, &q, &m, 0) == 1;
      }
      if (mapped)
        list.push_back(m);
      else
        std::printf("error mapping mesh vertices to face\n");
    }
    utl_free(vts);
  }
  for (int i = 1; i < pts->num_pts; i++)
    list.push_back(pts->pt_data[i]);
  int result = 0;
  {
    GblKeepLevel keep;
    // The present vertices must already be in the list at this point, because the face's old mesh
    // is dropped before the new one is made. The final 1 then limits the mesher to the listed
    // points.
    red_d_srgmesh(face.face);
    result = mesh_one(&face, int(list.size()), list.empty() ? nullptr : list.data(), 1);
  }
  gsw_BuildDisplayableObject(kMshObject);
  return result;
}

int
gbl_msh_automatic(int rflag)
{
  // The question is asked only when both the flag and the batch mode are off. Declining returns
  // before any meshing or display work.
  if (!gblGetAutoMeshFlag() && !batch_run &&
      !gbl_confirmed(" Automatically Mesh All UnMeshed Faces ?"))
    return -1;
  int n = node_count();
  int diag = gbl_vldrcurr(GET_DIAG_OPT, 0, 0);
  int left = 0;
  {
    GblKeepLevel keep;
    left = mesher.automatic(&n, &diag, rflag);
  }
  gsw_BuildDisplayableObject(kMshObject);
  return left;
}

int
gbl_msh_auto(void)
{
  return gbl_msh_automatic(0);
}

int
gbl_msh_auto_retain(void)
{
  return gbl_msh_automatic(1);
}
