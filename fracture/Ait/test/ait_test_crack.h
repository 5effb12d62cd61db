#ifndef AIT_TEST_CRACK_H
#define AIT_TEST_CRACK_H

// A crack class for the rebuild and response tests: it answers "typeOf" with the type it was
// made with, "numTips" with 2 and "setSif" for ends 0 and 1 (keeping the values), and records
// every other selector sent to it.

#include "Odcp/odc_object.h"

#include <string>

ODC_DECLARE_CLASS(AitTestCrack);

/// A crack of the type, entered in the crack table.
OdcObject ait_test_crack_new(int type);
/// The selectors received since it was made, each followed by a space.
std::string ait_test_crack_log(OdcObject crack);

/// Its name ("nameOf").
std::string ait_test_crack_name(OdcObject crack);
/// The four factors last given to the end by "setSif" (zeros before).
const float *ait_test_crack_sif(OdcObject crack, int end);

#endif
