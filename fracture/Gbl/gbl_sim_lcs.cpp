// The local systems of the geometry-level faces and edges: shown all at once on their pages,
// reversed, rotated about the normal and reset; one face's or edge's system shown alone, and
// the local system at a crack tip.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_sim_int.h"

#include <cstdint>

#include "Dgb/dgb_csys.h"
#include "Gsw/gsw_DspFunc.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"
#include "Xtk/xtk_host.h"

namespace {

// The one state all the pages here share. The display functions set face_C_on and edge_C_on to 1
// and the off functions set them back to 0; the page builders read them to decide whether to draw.
struct LocalSystems {
  GblSimDisplay all_faces, all_edges, one_face, one_edge, one_tip;
  int face_C_on;
  int edge_C_on;
  float rot_ang; ///< the last rotation entered
};
constinit LocalSystems lcs{};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Works for faces and edges alike because both carry a_ptr and their handlers take the same calls.
// The handler returns the flag in a pointer-sized value, hence the cast through intptr_t before
// narrowing.
template <class E>
int
opposite(Sas_handler h, E *x)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(h(GET_OPPOSITE, arg(x->a_ptr), 0, 0, 0)));
}

template <class E>
void
set_opposite(Sas_handler h, E *x, int flag)
{
  h(SET_OPPOSITE, arg(x->a_ptr), flag, 0, 0);
}

// A flag of 1 becomes 0 and any other value becomes 1; a null entity is skipped.
template <class E>
void
toggle(Sas_handler h, E *x)
{
  if (x)
    set_opposite(h, x, opposite(h, x) == 1 ? 0 : 1);
}

// The handler writes the angle through the pointer; it stays 0 if nothing is written.
float
rotation(Face *f)
{
  float a = 0.0f;
  sas_geo_face(GET_ROTANG, arg(f->a_ptr), arg(&a), 0, 0);
  return a;
}

void
set_rotation(Face *f, float a)
{
  sas_geo_face(SET_ROTANG, arg(f->a_ptr), arg(&a), 0, 0);
}

// The segment reopened when it exists (its old contents replaced), else a new one.
TdgSegment
reopen(GblSimDisplay &d)
{
  return TdgOpenSegment(ctx, d.seg);
}

void
display_face_systems(void)
{
  // Both early returns leave face_C_on as it was, so a page whose first drawing did not happen
  // tries again when next built.
  if (red_i_emptydb())
    return;
  TdgSegment seg = reopen(lcs.all_faces);
  if (!seg)
    return;
  lcs.all_faces.seg = seg;
  // The face walk restores the current level by itself, so the push and set here are what keep the
  // geometry level current while the systems are drawn.
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Face *f : gbl_sim_geo_faces()) {
    GeoSurfPar par{};
    sgParCenter(f, &par);
    gsw_dsp_FaceSys(f, &par);
  }
  redPopModel();
  gbl_sim_display_show(seg);
  lcs.face_C_on = 1;
}

void
off_face_systems(void)
{
  gbl_sim_display_off(&lcs.all_faces);
  lcs.face_C_on = 0;
}

void
display_edge_systems(void)
{
  if (red_i_emptydb())
    return;
  TdgSegment seg = reopen(lcs.all_edges);
  if (!seg)
    return;
  lcs.all_edges.seg = seg;
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Edge *e : gbl_sim_geo_edges()) {
    GeoPointPar t = 0.0f;
    segParCenter(e, &t);
    gsw_dsp_EdgeSys(e, &t);
  }
  redPopModel();
  gbl_sim_display_show(seg);
  lcs.edge_C_on = 1;
}

void
off_edge_systems(void)
{
  gbl_sim_display_off(&lcs.all_edges);
  lcs.edge_C_on = 0;
}

// Calls f once per point that has a face, not once per distinct face: with two points on one face,
// a rotation of 30 adds 60 and a reversal cancels out. A null collection does nothing.
template <class F>
void
for_each_point_face(gblPtCollection *points, F f)
{
  if (!points)
    return;
  for (int i = 0; i < points->num_pts; i++)
    if (Face *face = points->pt_data[i].face)
      f(face);
}

} // namespace

// ---- Switch-off functions ----

void
OffAllFcs(void *)
{
  gbl_sim_display_off(&lcs.all_faces);
}
// The ignored argument gives these functions the form SetupFinish takes for a button's callback,
// so direct callers pass nullptr.
void
OffOneFcs(void *)
{
  gbl_sim_display_off(&lcs.one_face);
}
void
OffAllEcs(void *)
{
  gbl_sim_display_off(&lcs.all_edges);
}
void
OffOneEcs(void *)
{
  gbl_sim_display_off(&lcs.one_edge);
}
void
OffOneTcs(void *)
{
  gbl_sim_display_off(&lcs.one_tip);
}

// ---- Pages ----

void
gbl_bldup_CSFace(void)
{
  gbl_bldup_simpage();
  if (lcs.face_C_on != 1)
    display_face_systems();
}

int
gbl_trdwn_CSFace(void)
{
  gbl_trdwn_simpage();
  off_face_systems();
  return 1;
}

void
gbl_bldup_CSEdge(void)
{
  gbl_bldup_simpage();
  if (lcs.edge_C_on != 1)
    display_edge_systems();
}

int
gbl_trdwn_CSEdge(void)
{
  gbl_trdwn_simpage();
  off_edge_systems();
  return 1;
}

// ---- Faces ----

void
gbl_sim_ReverseFaceNormal(gblPtCollection *points)
{
  for_each_point_face(points, [](Face *f) { toggle(sas_geo_face, f); });
  gbl_sim_changed();
  display_face_systems();
}

void
gbl_sim_RotateFaceSys(gblPtCollection *points)
{
  // The dialog edits a copy, so cancelling leaves the last accepted angle in place.
  float angle = lcs.rot_ang;
  if (!DgbBlockingRotation(&angle))
    return;
  lcs.rot_ang = angle;
  // The angle is added to what each face already has: 30 followed by 45 gives 75. The sum is not
  // wrapped to a full turn here.
  for_each_point_face(points, [angle](Face *f) { set_rotation(f, rotation(f) + angle); });
  gbl_sim_changed();
  display_face_systems();
}

void
gbl_sim_ResetFaceSys(void)
{
  if (!gbl_sim_ask(" Reset All Face Systems ?", "Ok", "Cancel"))
    return;
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Face *f : gbl_sim_geo_faces()) {
    set_opposite(sas_geo_face, f, 0);
    set_rotation(f, 0.0f);
  }
  redPopModel();
  gbl_sim_changed();
  // Switching off first clears face_C_on, so it is 1 afterwards only if the redraw succeeded.
  off_face_systems();
  display_face_systems();
}

// ---- Edges ----

void
gbl_sim_ReverseEdgeTangent(gblEdgeCollection *edges)
{
  if (!edges)
    return;
  for (int i = 0; i < edges->num_edges; i++) {
    Edge *e = edges->edge_data[i].edge;
    if (!e)
      continue;
    toggle(sas_geo_edge, e);
    // Edges that are mates of the chosen one are toggled with it. Each is flipped from its own
    // current flag, not set to match the chosen edge.
    if (sas_EdgeHasMate(e)) {
      toggle(sas_geo_edge, sas_GetMateEdge(e));
    } else if (sas_EdgeHasBranchMate(e)) {
      // The count goes in as 4, the room allocated, and is then used as the number of entries to
      // walk.
      int count = 4;
      auto **list = static_cast<Edge **>(utl_malloc(sizeof(Edge *) * 4));
      sas_EdgeGetBranchMates(e, nullptr, &count, &list);
      // The chosen edge was already toggled above; toggling it again from the list would undo the
      // reversal.
      for (int k = 0; k < count; k++)
        if (list[k] != e)
          toggle(sas_geo_edge, list[k]);
      utl_free(list);
    }
  }
  gbl_sim_changed();
  display_edge_systems();
}

void
gbl_sim_ResetEdgeSys(void)
{
  if (!gbl_sim_ask(" Reset All Edge Systems ?", "Ok", "Cancel"))
    return;
  redPushModel();
  red_setmodel(GEO_MODEL);
  for (Edge *e : gbl_sim_geo_edges())
    set_opposite(sas_geo_edge, e, 0);
  redPopModel();
  gbl_sim_changed();
  off_edge_systems();
  display_edge_systems();
}

// ---- One system at a time ----

void
ShowFaceLocalCoordSys(Face *face)
{
  // The old display goes first, even when face is null. The slot is shared with
  // gbl_sim_PresentOneFaceCS, so either call replaces what the other showed. No Finish button is
  // set up here; the display stays until it is removed or replaced.
  RemoveFaceLocalCoordSys();
  // The null test comes before the open, so no segment is left open for a missing face.
  if (!face || !(lcs.one_face.seg = gbl_sim_display_open()))
    return;
  GeoSurfPar par{};
  sgParCenter(face, &par);
  gsw_dsp_FaceSys(face, &par);
  gbl_sim_display_show(lcs.one_face.seg);
}

void
RemoveFaceLocalCoordSys(void)
{
  OffOneFcs(nullptr);
}

void
ShowEdgeLocalCoordSys(Edge *edge)
{
  RemoveEdgeLocalCoordSys();
  if (!edge || !(lcs.one_edge.seg = gbl_sim_display_open()))
    return;
  GeoPointPar t = 0.0f;
  segParCenter(edge, &t);
  gsw_dsp_EdgeSys(edge, &t);
  gbl_sim_display_show(lcs.one_edge.seg);
}

void
RemoveEdgeLocalCoordSys(void)
{
  OffOneEcs(nullptr);
}

void
gbl_sim_PresentOneFaceCS(Map_pnt *point)
{
  OffOneFcs(nullptr);
  if (!point || !point->face || !(lcs.one_face.seg = gbl_sim_display_open()))
    return;
  // Drawn at the picked parameters, not at the face centre as in ShowFaceLocalCoordSys.
  GeoSurfPar par{point->u, point->v};
  gsw_dsp_FaceSys(point->face, &par);
  gbl_sim_display_show(lcs.one_face.seg);
  // The button handle is kept beside the segment so that gbl_sim_display_off can remove both,
  // whether called by the button or by the next display.
  SetupFinish(OffOneFcs, nullptr, &lcs.one_face.finish);
}

void
gbl_sim_PresentOneEdgeCS(EdgPnt *point)
{
  OffOneEcs(nullptr);
  if (!point || !point->edge || !(lcs.one_edge.seg = gbl_sim_display_open()))
    return;
  // The pick holds a ratio along the edge, while the drawing call takes the edge's own parameter.
  GeoPointPar t = segRatioToPar(point->edge, &point->ratio);
  gsw_dsp_EdgeSys(point->edge, &t);
  gbl_sim_display_show(lcs.one_edge.seg);
  SetupFinish(OffOneEcs, nullptr, &lcs.one_edge.finish);
}

void
gbl_sim_PresentCrackTipCS(VtxPnt *point)
{
  // Tested before the old display is switched off, so a wrong pick leaves the crack tip system
  // already shown in place.
  if (!point || !point->vertex || !sas_VtIsTip(point->vertex)) {
    utl_echo_printf("The vertex chosen is not a crack tip.\n");
    return;
  }
  OffOneTcs(nullptr);
  if (!(lcs.one_tip.seg = gbl_sim_display_open()))
    return;
  gsw_dsp_CrackTipSys(point->vertex);
  gbl_sim_display_show(lcs.one_tip.seg);
  SetupFinish(OffOneTcs, nullptr, &lcs.one_tip.finish);
}
