// Diagnostics written by the echo rule.
#include "Utl/utl_echo.h"

#include <cstdarg>

void
utl_echo_printf(const char *fmt, ...)
{
  if (!print_echo)
    return;
  FILE *out = echo_file ? echo_file : stdout;
  va_list ap;
  va_start(ap, fmt);
  vfprintf(out, fmt, ap);
  va_end(ap);
  if (echo_file)
    fflush(echo_file);
}
