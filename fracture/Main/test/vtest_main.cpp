// A scripted run of the fracture program: vtest_main <script>. The program starts with echoing
// off in a scratch directory of its own, and the script is played in its event loop.
#include "Main/main_startup.h"
#include "Main/test/vtest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int
main(int count, char **vector)
{
  if (count != 2) {
    std::fprintf(stderr, "usage: vtest_main <script>\n");
    return 2;
  }
  char resolved[4096];
  if (!realpath(vector[1], resolved)) {
    std::fprintf(stderr, "vtest: no script %s\n", vector[1]);
    return 2;
  }
  char tmpl[] = "/tmp/veldrix_vtest_XXXXXX";
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0)
    return 2;
  static char a0[] = "veldrix", a1[] = "-noecho";
  static char *v[] = {a0, a1, nullptr};
  XtAppContext app = veldrix_startup(2, v);
  if (!vtest_start(app, resolved, tmpl))
    return 2;
  XtAppMainLoop(app);
}
