#ifndef GSW_GENDISP_H
#define GSW_GENDISP_H

// The displayable objects through which commands keep the modelling window up to date: the
// views of the five model levels (0 GEO to 4 MSH) and the feature objects (5 cracks, 6 the
// finite-element volume mesh). While a batch mode runs they draw nothing.

/// Number of a displayable object.
typedef int DspObj;

/// Shows the object, rebuilding it first when it is stale.
void gsw_UpdateDisplayableObject(DspObj dsp_obj);
/// Marks the object (and, for a level view, the views of all lower levels) stale and shows it
/// rebuilt.
void gsw_BuildDisplayableObject(DspObj dsp_obj);

/// Age of a displayable object, kept in the program state.
enum DspAge : int { OLD = 0, NEW = 1 };
/// A feature view: 0 crack faces, 1 crack edges, 2 crack vertices, 3 volume mesh.
typedef int gswFeatureIndex;

/// Creates the four feature segments empty and off.
void gsw_InitFeatures(void);
/// Empties and hides the feature segments and sets the feature flags from the resources.
void gsw_ResetFeatures(void);
/// The feature's flag; an index outside 0..3 answers 0.
void gsw_QueryFeatureView(gswFeatureIndex f_idx, int *on);
/// Sets the feature's flag (ignored outside 0..3); builds and shows nothing.
void gsw_AlterFeatureView(gswFeatureIndex f_idx, int on);
/// Rebuilds the feature's segment when the feature exists.
void gsw_BuildFeatureView(gswFeatureIndex f_idx);
/// Hides every feature segment, then shows those whose flag is set.
void gsw_PresentFeatureView(void);

// The default segment: the display layer's own segment of the modelling window for the
// transient drawing of commands (highlights, new fronts); a program reset closes and frees it.

/// No segment, not open.
void gsw_InitDefaultSegment(void);
/// Hides and frees the segment when there is one; an open segment is closed first.
void gsw_ResetDefaultSegment(void);
/// Opens the segment emptied (made on first use); another open segment of the window is
/// closed first.
void gsw_open_defseg(void);
/// Closes it and shows what was drawn.
void gsw_close_defseg(void);
/// Hides it; an open segment stays open.
void gsw_clr_defseg(void);
/// Shows what was drawn so far at once and re-opens the segment empty.
void gsw_flush_defseg(void);
/// 1 while the default segment for transient drawing is open, else 0.
int gsw_tst_defsegopen(void);

#endif
