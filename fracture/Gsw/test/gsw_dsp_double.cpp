// Stand-ins for the display operations in test programs of the layers that store them: each
// counts its calls in a slot of its own (so that no two share an address) and draws nothing.

#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_DspFunc.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"

/// Calls of each stand-in, in the order of the header's declarations.
int gsw_dsp_double_calls[10];

void
gsw_dsp_planarface(struct f_attrib *)
{
  gsw_dsp_double_calls[0]++;
}

void
gsw_dsp_splquaface(struct f_attrib *)
{
  gsw_dsp_double_calls[1]++;
}

void
gsw_dsp_spltriface(struct f_attrib *)
{
  gsw_dsp_double_calls[2]++;
}

void
gsw_dsp_lineedge(struct e_attrib *)
{
  gsw_dsp_double_calls[3]++;
}

void
gsw_dsp_splcrv(struct e_attrib *)
{
  gsw_dsp_double_calls[4]++;
}

void
gsw_dsp_vert(struct v_attrib *)
{
  gsw_dsp_double_calls[5]++;
}

void
gsw_dsp_sdvvert(struct v_attrib *)
{
  gsw_dsp_double_calls[6]++;
}

void
gsw_dsp_plansurf(struct fgeomdesc_attr *)
{
  gsw_dsp_double_calls[7]++;
}

void
gsw_dsp_splqua(struct fgeomdesc_attr *)
{
  gsw_dsp_double_calls[8]++;
}

void
gsw_dsp_spltri(struct fgeomdesc_attr *)
{
  gsw_dsp_double_calls[9]++;
}

/// Calls of the program start and reset of the model display.
int gsw_init_double_calls;
int gsw_reset_double_calls;

void
gsw_Init(void)
{
  gsw_init_double_calls++;
}

void
gsw_Reset(void)
{
  gsw_reset_double_calls++;
}

/// Calls of the two highlight stand-ins: points, edges.
int gsw_hilite_double_calls[2];

void
gsw_hilite_pts(int, TdgVertex *)
{
  gsw_hilite_double_calls[0]++;
}

void
gsw_hilite_edges(int, Edge **)
{
  gsw_hilite_double_calls[1]++;
}

/// Calls of the displayable-object stand-ins: updates, builds. No default segment is open.
int gsw_dspobj_double_calls[2];

void
gsw_UpdateDisplayableObject(DspObj)
{
  gsw_dspobj_double_calls[0]++;
}

void
gsw_BuildDisplayableObject(DspObj)
{
  gsw_dspobj_double_calls[1]++;
}

int
gsw_tst_defsegopen(void)
{
  return 0;
}

/// Calls of gsw_clr_defseg.
int gsw_defseg_double_calls;

void
gsw_clr_defseg(void)
{
  gsw_defseg_double_calls++;
}

// The default segment's opening and flush and the second highlight style draw nothing either
// (the crack page's fit preview, which the real dialogs reach, uses them).
void
gsw_open_defseg(void)
{}

void
gsw_flush_defseg(void)
{}

void
gsw_hilite_mypts(int, TdgVertex *)
{}

// The refreshes after a crack edit close the default segment and rebuild the crack features and
// the subvolume view; nothing is drawn.
void
gsw_close_defseg(void)
{}

void
gsw_ResetFeatures(void)
{}

void
gsw_BuildFeatureView(gswFeatureIndex)
{}

void
gsw_PresentFeatureView(void)
{}
