// A stand-in solver that fails one step of a propagation run: given the deck of step
// E2E_FAIL_STEP it ends with status 1; any other deck goes to the real solver E2E_REAL_SOLVER
// with the same words.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int
main(int argc, char **argv)
{
  const char *fail = std::getenv("E2E_FAIL_STEP");
  const char *real = std::getenv("E2E_REAL_SOLVER");
  if (!fail || !real)
    return 2;
  const std::string tag = std::string("_STEP_") + fail + ".tul";
  for (int i = 1; i < argc; i++) {
    const std::string w = argv[i];
    if (w.size() >= tag.size() && w.compare(w.size() - tag.size(), tag.size(), tag) == 0)
      return 1;
  }
  argv[0] = const_cast<char *>(real);
  execv(real, argv);
  return 127;
}
