#include "krylov/test/kry_backend_test.h"
#include "ooc_iter/ooc_iter_file.h"
#include "ooc_iter/ooc_iter_state.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

char g_dir[] = "/tmp/kry_ooc_XXXXXX";
pid_t g_owner = 0;

// Only the process that made the directory removes it (death tests exit in children).
void
remove_dir(void)
{
  if (getpid() == g_owner)
    rmdir(g_dir);
}

} // namespace

void
backend_setup(int n)
{
  static std::string deck;
  if (deck.empty()) {
    ASSERT_NE(mkdtemp(g_dir), nullptr);
    g_owner = getpid();
    atexit(remove_dir);
    deck = std::string(g_dir) + "/deck.tul";
  }
  mm_set_scratch_directory(deck.c_str());
  ooc_iter_set_buffer_bytes(16.0 * n * 4); // several blocks and cache flushes
}

void
backend_cases(int *n, double **a, int *ncases, double **cases)
{
  OocIterState &s = ooc_iter_state();
  *n = s.n;
  *a = nullptr;
  *ncases = s.ncases;
  *cases = s.cases;
}
