#ifndef HOST_DISPLAY_H
#define HOST_DISPLAY_H

// Display segments, displayable objects, the coordinate triad and the Finish button of a host
// without a display:
// each call is counted and draws nothing, so batch runs and tests can check what a command
// would have shown. The segment calls have the graphics library's signatures; a program links
// either that library or this stand-in (library fr_host_display), never both.

#include "Geo/geo_defs.h"
#include "Gsw/gsw_GenDisp.h"

struct TdgCtx;
typedef struct TdgCtx *TdgCtxPtr;
typedef struct _TdgSegRec *TdgSegment;

/// The graphics context of the modeling window; the program's start-up defines it.
extern TdgCtxPtr ctx;

/// A new segment for a null handle, else the given one emptied; null while one is open.
TdgSegment TdgOpenSegment(TdgCtxPtr gc, TdgSegment handle);
void TdgCloseSegment(TdgCtxPtr gc);
/// Shown or hidden; a null handle does nothing.
void TdgOnSegment(TdgCtxPtr gc, TdgSegment handle);
void TdgOffSegment(TdgCtxPtr gc, TdgSegment handle);
/// Releases the segment; a null handle does nothing.
void TdgFreeSegment(TdgCtxPtr gc, TdgSegment handle);

/// A triad: lines from pts[0] to each of pts[1], pts[2], pts[3].
void gsw_DisplayTriad(const GeoPoint *pts);

/// Shows a Finish button whose press calls finish_func(client_data); its record in
/// *finish_data. CancelFinish removes the button and frees the record.
void SetupFinish(void (*finish_func)(void *), void *client_data, void **finish_data);
void CancelFinish(void **finish_data);

struct _VyxTdgView;
/// The modelling window's view and title: remembered, nothing shown. A null view leaves the
/// remembered one.
void ResetModView(struct _VyxTdgView *view);
void ResetModName(char *name);

/// What the stand-ins were asked to do.
struct HostDisplayRecord {
  int live_segments; ///< segments opened and not freed
  int open;          ///< 1 while a segment is open
  int visible;       ///< segments switched on and not off
  int triads;        ///< triads drawn
  int hilite_calls;  ///< gsw_hilite_pts calls
  int hilite_pts;    ///< markers those calls were given, in all
  int hilite_edges;  ///< edges given to gsw_hilite_edges, in all
  GeoPoint last_triad[4];
  int dspobj_updates; ///< gsw_UpdateDisplayableObject calls
  int dspobj_builds;  ///< gsw_BuildDisplayableObject calls
  int last_dspobj;    ///< the object of the last of those calls
  int defseg_open;    ///< what gsw_tst_defsegopen answers (a test sets it)
  int live_finish;    ///< Finish buttons shown and not cancelled
  void (*finish_func)(void *);
  void *finish_client;
  int view_resets;                ///< ResetModView calls
  const struct _VyxTdgView *view; ///< the view last given (the caller's record)
  int label_resets;               ///< ResetModName calls
  char label[80];                 ///< the title last given
  int hilite_faces;               ///< gsw_hilite_face calls
  int hilite_msh_faces;           ///< gsw_hilite_msh_face calls
  int hilite_vts;                 ///< vertices given to gsw_hilite_vts, in all
  int hilite_regions;             ///< gsw_hilite_region calls
  const void *last_region;        ///< the region of the last of those
  int face_systems;               ///< gsw_dsp_FaceSys calls
  int edge_systems;               ///< gsw_dsp_EdgeSys calls
  int tip_systems;                ///< gsw_dsp_CrackTipSys calls
};
extern HostDisplayRecord host_display;

/// Presses the Finish button last shown, when one is; 1 when one was pressed.
int host_PressFinish();

#endif
