// Echo globals of a host program without a user interface: tests and batch drivers link this
// module in place of the interactive program's start-up.
#include "Utl/utl_echo.h"

FILE *echo_file = nullptr;
int print_echo = 1;
int batch_run = 0;
