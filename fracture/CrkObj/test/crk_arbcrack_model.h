#ifndef CRK_ARBCRACK_MODEL_H
#define CRK_ARBCRACK_MODEL_H

// The unit cube as the model of the flaw template dialog's tests, kept apart from the X headers
// (whose Region would clash with the kernel's).

#include <string>

/// Resets the program state, installs the crack classes and builds the unit cube; false when a
/// face could not be added.
bool crk_arb_model_cube(void);
/// The number of cracks in the crack table.
int crk_arb_model_cracks(void);
/// The number of fronts of the named crack; -1 when there is no such crack.
int crk_arb_model_fronts(const char *name);
/// The kernel's invariant checks and the links between the five levels: "" when all pass.
std::string crk_arb_model_report(void);
/// All five levels as text, to tell whether something changed.
std::string crk_arb_model_snapshot(void);
/// Resets the program state.
void crk_arb_model_reset(void);

#endif
