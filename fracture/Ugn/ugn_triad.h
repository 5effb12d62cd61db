#ifndef UGN_TRIAD_H
#define UGN_TRIAD_H

// The crack-initiation triad in the modelling window: the frame's hook of the post-processing,
// drawn through the display the program links (the interface's own, or the headless host's
// stand-ins): a segment holding the triad, switched on, with a Finish button that removes both.
// Library fr_ugn_triad.

/// Installs the triad hook of the post-processing (pos_set_triad_hook): the program at start-up,
/// the headless run whenever it sets its state up.
void ugn_triad_install(void);

#endif
