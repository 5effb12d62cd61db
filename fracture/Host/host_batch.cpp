// The interactive program's hooks and services answered for a batch run: messages and errors
// printed, confirmations answered Ok, and the finite-element model left alone.
#include "Host/host_batch.h"

#include "Utl/utl_echo.h"

void
GblMessage(MsgCode code, const char *text)
{
  uik_echo_message(code, text);
}

void
GblError(const char *error_text)
{
  utl_echo_printf("%s\n", error_text ? error_text : "");
}

void
GblConfirm(void (*function)(void *), void *data)
{
  if (function)
    function(data);
}

void
host_batch_install(void)
{
  uikglobal.gbl_message = GblMessage;
  uikglobal.gbl_error = GblError;
  uikglobal.gbl_confirm = GblConfirm;
}
