#ifndef HOST_TRIAD_H
#define HOST_TRIAD_H

// The crack-initiation triad on the display of a host without one: the frame's hook of the
// post-processing drawn through the display stand-ins (a segment holding the triad, switched
// on, with a Finish button that removes both). Library fr_host_run.

/// Installs the triad hook of the post-processing (pos_set_triad_hook); the headless run does
/// so whenever it sets its state up.
void host_triad_install(void);

#endif
