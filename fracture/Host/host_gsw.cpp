// The rest of the model display's names in a host without a display: each does nothing, so
// that a program without the graphics library links the layers that store and call them.
// (The displayable objects, the default-segment test, the triad and the point markers are
// counted in host_display.cpp; the face and region highlights and the local-system triads
// here, in the same record.)
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Gsw/gsw_Primtvs.h"
#include "Host/host_display.h"

#include <initializer_list>

// The two marker size calls below do nothing, so this ratio stays at 0.01 unless other code
// assigns it.
float RATIO_MARKER_SIZE = 0.01f;

void
gsw_SetDefaultColors(void)
{}
void
gsw_SetColor(gswColorMode, const char *)
{}
void
gsw_set_colormode(gswColorMode)
{}
void
gsw_open_vecbuff(TdgCtxPtr)
{}
void
gsw_close_vecbuff(void)
{}
void
gsw_vectors(gswVectMode, int, TdgVertex *)
{}
void
gsw_point(TdgVertex *)
{}
void
gsw_linedir(TdgVertex *)
{}
void
gsw_polygon(TdgCtxPtr, gswPolyMode, int, TdgVertex *, TdgVertex *)
{}
void
gsw_FlushDisplay(void)
{}
void
gsw_increase_marker_size(void)
{}
void
gsw_decrease_marker_size(void)
{}

void
gsw_dsp_planarface(struct f_attrib *)
{}
void
gsw_dsp_splquaface(struct f_attrib *)
{}
void
gsw_dsp_spltriface(struct f_attrib *)
{}
void
gsw_dsp_lineedge(struct e_attrib *)
{}
void
gsw_dsp_splcrv(struct e_attrib *)
{}
void
gsw_dsp_vert(struct v_attrib *)
{}
void
gsw_dsp_sdvvert(struct v_attrib *)
{}
void
gsw_dsp_plansurf(struct fgeomdesc_attr *)
{}
void
gsw_dsp_splqua(struct fgeomdesc_attr *)
{}
void
gsw_dsp_spltri(struct fgeomdesc_attr *)
{}
void
gsw_dsp_poly(GeoPoly *)
{}
void
gsw_DisplayLine(GeoPoint *, float *)
{}
// Only the call is counted. The face and the surface parameters are not read, so a test learns how
// often a system was asked for, not where.
void
gsw_dsp_FaceSys(Face *, GeoSurfPar *)
{
  host_display.face_systems++;
}
void
gsw_dsp_EdgeSys(Edge *, GeoPointPar *)
{
  host_display.edge_systems++;
}
void
gsw_dsp_CrackTipSys(Vertex *)
{
  host_display.tip_systems++;
}
// Leaves tip_systems alone: growth vectors are not counted with the crack tip systems.
void
gsw_dsp_CrackTipGrowVec(Vertex *, GeoPoint *)
{}
void
gsw_dsp_srgedir(Edge *)
{}
void
gsw_dsp_plane(float *, GeoPlane *)
{}
void
gsw_dsp_MrpMesh(struct elcHandle *, int, float, int)
{}

void
gsw_Init(void)
{}
void
gsw_Reset(void)
{}
// The answer is fixed: a level passed to gsw_AlterCoreView or gsw_PresentCoreView is not
// remembered.
Hchy_level
gsw_QueryCoreViewModel(void)
{
  return GEO;
}
// Reports vertices, edges and faces as switched off, whatever gsw_AlterCoreView was given before.
// A null pointer is skipped, so a caller may ask for just some of the three.
void
gsw_QueryCoreView(Hchy_level, int *v_on, int *e_on, int *f_on)
{
  for (int *p : {v_on, e_on, f_on})
    if (p)
      *p = 0;
}
void
gsw_AlterCoreView(Hchy_level, int, int, int)
{}
void
gsw_BuildCoreView(Hchy_level)
{}
void
gsw_PresentCoreView(Hchy_level, int)
{}
void
gsw_GenerateCoreView(TdgCtxPtr, Hchy_level, gswTopType)
{}

void
gsw_InitFeatures(void)
{}
void
gsw_ResetFeatures(void)
{}
// Every feature reads as off, also after gsw_AlterFeatureView, and a null pointer is accepted.
void
gsw_QueryFeatureView(gswFeatureIndex, int *on)
{
  if (on)
    *on = 0;
}
void
gsw_AlterFeatureView(gswFeatureIndex, int)
{}
void
gsw_BuildFeatureView(gswFeatureIndex)
{}
void
gsw_PresentFeatureView(void)
{}
void
gsw_InitDefaultSegment(void)
{}
void
gsw_ResetDefaultSegment(void)
{}
// Does not touch host_display.defseg_open, so gsw_tst_defsegopen goes on answering the value a
// test stored there.
void
gsw_open_defseg(void)
{}
void
gsw_close_defseg(void)
{}
void
gsw_clr_defseg(void)
{}
void
gsw_flush_defseg(void)
{}

void
gsw_HilightPts(TdgCtxPtr, int, TdgVertex *)
{}
void
gsw_HilightSegs(TdgCtxPtr, int, TdgVertex *)
{}
void
gsw_hilite_mypts(int, TdgVertex *)
{}
// Adds the number of vertices, not of calls: 3 and then 2 give 5. A negative count adds nothing,
// and the array is not read.
void
gsw_hilite_vts(int num_v, Vertex **)
{
  host_display.hilite_vts += num_v > 0 ? num_v : 0;
}
void
gsw_hilite_face(Face *)
{
  host_display.hilite_faces++;
}
// Despite the matching name, the hilite_faces counter is not raised here; it counts calls of
// gsw_hilite_face.
void
gsw_hilite_faces(int, Face **)
{}
void
gsw_hilite_faceid(Face *)
{}
void
gsw_hilite_msh_face(Face *)
{
  host_display.hilite_msh_faces++;
}
// The region pointer is kept for comparison only. It is neither copied nor owned, and a null
// region is counted and stored like the others.
void
gsw_hilite_region(Hchy_level, Region *r)
{
  host_display.hilite_regions++;
  host_display.last_region = r;
}
void
gsw_hilite_esdv(SbdvData *)
{}
