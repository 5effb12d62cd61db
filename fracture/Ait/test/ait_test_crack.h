#ifndef AIT_TEST_CRACK_H
#define AIT_TEST_CRACK_H

// A crack class for the rebuild tests: it answers "typeOf" with the type it was made with and
// records every other selector the rebuild sends it.

#include "Odcp/odc_object.h"

#include <string>

ODC_DECLARE_CLASS(AitTestCrack);

/// A crack of the type, entered in the crack table.
OdcObject ait_test_crack_new(int type);
/// The selectors received since it was made, each followed by a space.
std::string ait_test_crack_log(OdcObject crack);

#endif
