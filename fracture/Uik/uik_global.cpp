// The interaction kernel's process-wide hooks and their start values: messages echoed to
// standard output, every other hook empty.
#include "Uik/uik_global.h"

#include "Utl/utl_echo.h"

void
uik_echo_message(MsgCode, const char *text)
{
  utl_echo_printf("%s\n", text ? text : "");
}

UikGlobalStuff uikglobal = {
    0, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, uik_echo_message, nullptr,
};
