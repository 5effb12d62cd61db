// Globals of the interactive host for the picking-collector tests, which bring the program's own
// buttons, list windows and file boxes in place of the widget set's test host.
#include "Xtk/test/xtest_host.h"

TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;

namespace xth {
const char *file_answer = nullptr;
int reset_mod_view_calls = 0;
struct _VyxTdgView *reset_mod_view_last = nullptr;
} // namespace xth

void
ResetModView(struct _VyxTdgView *view)
{
  ++xth::reset_mod_view_calls;
  xth::reset_mod_view_last = view;
}
