#ifndef GBL_VLDRCURR_H
#define GBL_VLDRCURR_H

// The global program state behind one dispatcher. Every subsystem sets, tests, clears or gets
// one item through gbl_vldrcurr with a message code and two pointer-wide arguments; codes
// that take a pointer (102 to 105, 140, 141, 145, 146) pass it in the first argument.

#include "Utl/utl_state.h"

#include <cstdint>

/// Performs one message on the state and returns its answer (1 for the setters). An invalid
/// code makes the information report INVALID_MESSAGE_ERR and answers 0; a null pointer or an
/// object outside 0 to 6, where a code needs one, answers 0. Either way nothing changes.
int gbl_vldrcurr(Gbl_message message, intptr_t arg1, intptr_t arg2);

/// Start-up of the program state: registers the program's messages, then resets. Runs once.
void gbl_vldrinit(void);

/// Empties the model and returns the whole state to its defaults.
void gbl_vldrreset(void);

#endif
