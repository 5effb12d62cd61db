#ifndef GAS_TEST_CRACK_H
#define GAS_TEST_CRACK_H

// A crack class for the tests of the crack table: it registers and unregisters itself as the
// crack classes of the program do, and counts the objects it freed.

#include "Gas/gas_defs.h"
#include "Odcp/odc_object.h"

ODC_DECLARE_CLASS(TestCrack);

/// "new" with the type and a name (null: gas_UniqueCRKName of the type).
OdcObject test_crack_new(gasCrkType type, const char *name);
/// Makes "free" of crack also free partner (0: nothing more).
void test_crack_set_partner(OdcObject crack, OdcObject partner);
/// Makes the class the reader of every crack type of a model file (its objects write nothing
/// of their own).
void test_crack_register_reader(void);
/// Objects freed by "free" since the start of the process.
int test_crack_frees(void);

#endif
