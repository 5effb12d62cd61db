#ifndef UGN_GSW_H
#define UGN_GSW_H

// What the modelling window's menus keep for the model display: the view flags of the display
// resources with their converter, and the level the Model dialog shows. The model display's
// side of these (GswGetResources, SetDspObj) is declared in Gsw/gsw_host.h.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_host.h"

/// The Model dialog's value: the displayed level 0 (geometry) to 4 (mesh).
extern int model_DB_data;

/// Converter from String to "gswTopFlag" (register with XtAddConverter): the words "verts",
/// "edges" and "faces" in any case, separated by blanks or tabs, set the vertex, edge and face
/// flags of one static record (12 bytes); any other word gives a toolkit warning naming it
/// (lower-cased). A NULL source converts nothing.
void
CvtStringTogswTopFlag(XrmValuePtr args, Cardinal *num_args, XrmValuePtr fromVal, XrmValuePtr toVal);

/// The Features dialog's value: bits 0-6 vertices, edges, faces, crack vertices, crack edges,
/// crack faces, finite-element mesh.
extern int disp_DB_data;

/// The Model dialog's handler: the chosen level becomes the displayed one, then the feature
/// object is rebuilt.
void ModelHandler(Widget w, XtPointer client_data, XtPointer call_data);
/// The Display pulldown's handler (call data XtVyxMenuData *): 0 the Features dialog at the
/// pointer, 1 redraw, 2 bigger and 3 smaller vertex markers, each followed by a redraw.
void DisplayHandler(Widget w, XtPointer client_data, XtPointer call_data);
/// The Features dialog's "OK": the flags go to the displayed level and the feature views.
void DispDialogHandler(Widget w, XtPointer client_data, XtPointer call_data);

/// The displayable object of a level: SDM 1, SRG 2, SDV 3, MSH 4, anything else 0.
int GetDspObj(Hchy_level level);

#endif
