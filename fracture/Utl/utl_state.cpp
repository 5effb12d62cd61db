// The lower layers' way to the program state: the installed dispatcher and the call through it.
#include "Utl/utl_state.h"

namespace {

UtlStateDispatch installed = nullptr;

} // namespace

void
utl_set_state_dispatch(UtlStateDispatch dispatch)
{
  installed = dispatch;
}

int
utl_state(Gbl_message message, intptr_t arg1, intptr_t arg2)
{
  return installed ? installed(message, arg1, arg2) : 0;
}
