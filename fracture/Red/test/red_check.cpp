// The kernel's consistency checker for the tests: the invariants the model-file reader also
// insists on, reported line by line.

#include "Red/test/red_check.h"

#include "Red/red_int.h"

std::string
red_check_report(void)
{
  return red_check_report_only(RED_CHECK_ALL);
}

std::string
red_check_report_only(unsigned checks)
{
  return red_verify_report(checks, 50);
}
