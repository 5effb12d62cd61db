// A scripted run of the fracture program: vtest_main [--checks] <script>. The program starts
// echoing into a file of a scratch directory of its own, and the script is played in its event
// loop; with --checks the scripted runs' own menu stands beside the first menu.
#include "Main/main_startup.h"
#include "Main/test/vtest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int
main(int count, char **vector)
{
  const bool checks = count == 3 && std::string(vector[1]) == "--checks";
  if (count != 2 && !checks) {
    std::fprintf(stderr, "usage: vtest_main [--checks] <script>\n");
    return 2;
  }
  const char *script = vector[count - 1];
  char resolved[4096];
  if (!realpath(script, resolved)) {
    std::fprintf(stderr, "vtest: no script %s\n", script);
    return 2;
  }
  char tmpl[] = "/tmp/veldrix_vtest_XXXXXX";
  if (!mkdtemp(tmpl) || chdir(tmpl) != 0)
    return 2;
  // What the program echoes goes to a file of the scratch directory, for the "echoed" steps.
  static char a0[] = "veldrix", a1[] = "-echo";
  static std::string echo = std::string(tmpl) + "/echo.txt";
  static char *v[] = {a0, a1, echo.data(), nullptr};
  XtAppContext app = veldrix_startup(3, v);
  if (checks)
    vtest_open_checks();
  if (!vtest_start(app, resolved, tmpl))
    return 2;
  XtAppMainLoop(app);
}
