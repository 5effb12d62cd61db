// Globals and host services of the interactive host, for test programs of the widget set.
// toplevel itself comes with the drawing area of the widget set.
#include "Xtk/test/xtest_host.h"

#include <cstring>

#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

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

// The output-file box of the program at its place; a test may preset the answer instead.
char *
BlockingFileBoxOutput(const char *extension, const char *defname)
{
  if (xth::file_answer)
    return const_cast<char *>(xth::file_answer);
  if (!toplevel)
    return nullptr;
  return VyxFileBoxOutput(toplevel, extension, defname, 150, 100);
}
