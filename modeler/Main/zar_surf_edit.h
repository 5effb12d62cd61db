#ifndef ZR_MAIN_ZAR_SURF_EDIT_H
#define ZR_MAIN_ZAR_SURF_EDIT_H

// The patch command that no menu option binds, and the tolerance the node commands remember.

/// Switches the drawn normal mark of every selected patch of the current model (the geometry
/// stays); 1 when it ran.
int ZarReversePatchColor(void);
/// The tolerance "Delete Duplicate Nodes" offers goes back to 0.
void zar_surf_edit_reset(void);

#endif
