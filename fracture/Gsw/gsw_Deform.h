#ifndef GSW_DEFORM_H
#define GSW_DEFORM_H

// The analysed mesh of the results window: element outlines undeformed and deformed by a
// magnification of the displacements, spring and rivet lines, the boundary lines (mesh edges
// on geometry edges) and filled deformed elements, each drawn into the segment the caller has
// open in ctx. The element filter takes three masks of 4 words (material slots, geometric-
// property slots, shell layers); a mask of four zero words restricts nothing.

#include "Gsw/gsw_tdg.h"

#include "Ait/ait.h"
#include "Red/red_defs.h"

/// Mask bit of material or property slot i (1..64): bit (i-1) mod 32 of word (i-1) div 16.
/// 0 for a slot outside 1..64.
int gsw_SlotSelected(const int *mask, int slot);
/// Mask bit of shell layer L (0..63): bit L mod 32 of word L div 16. 0 outside 0..63.
int gsw_LayerSelected(const int *mask, int layer);
/// 1 when element el passes the masks (a selected material shows the element whatever the
/// other masks say), else 0.
int gsw_ChkElement(aitElem el, int *mp_chk, int *gp_chk, int *ly_chk);
/// The undeformed outlines of the elements passing the masks, then the spring (rivet option 3)
/// and rivet (option 2) lines of every node.
void gsw_UndeformMesh(TdgCtxPtr ctx, int *mp_chk, int *gp_chk, int *ly_chk);
/// The mesh edges lying on geometry edges, undeformed.
void gsw_UndeformBdryMesh(TdgCtxPtr ctx);
/// The deformed outlines. An element with a node without response values is left out; the
/// others are drawn and one message tells how many were left out.
void gsw_DeformMesh(TdgCtxPtr ctx, float *factor, int *mp_chk, int *gp_chk, int *ly_chk);
/// The deformed boundary lines; an edge whose node has no position or response is left out.
void gsw_DeformBdryMesh(TdgCtxPtr ctx, float *factor);
/// Each deformed element as one flat polygon in the current colour mode; elements left out as
/// in gsw_DeformMesh.
void gsw_DeformSolidMesh(TdgCtxPtr ctx, float *factor, int *mp_chk, int *gp_chk, int *ly_chk);
/// Appends the line between the end vertices of a mesh edge to the open vector buffer.
void gsw_dsp_edge(Edge *e);
/// Appends the displaced line of a mesh edge; nothing when an end has no node position or
/// response.
void gsw_dsp_defedge(Edge *e, float *factor);
/// Adds factor x disp[0..2] to the point.
void gsw_GetPointResponse(float *factor, float *disp, TdgVertex *line);

#endif
