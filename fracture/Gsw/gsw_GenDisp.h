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
/// 1 while the default segment for transient drawing is open, else 0.
int gsw_tst_defsegopen(void);

#endif
