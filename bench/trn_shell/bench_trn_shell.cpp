// Converts hexahedral blocks of n^3 unit elements to geometry files and reports the time of
// each size and its growth over the previous one (sizes as arguments; 20 40 60 by default).
// The face, edge and node searches run in tables sized to the mesh, so the time should grow
// with the element count; with the former fixed 500 buckets it grew with its square.

#include "Trn/Trn.h"
#include "trn_fem_fixture.h"

#include "Utl/utl_echo.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

int
main(int argc, char **argv)
{
  std::vector<int> sizes = {20, 40, 60};
  if (argc > 1) {
    sizes.clear();
    for (int i = 1; i < argc; i++)
      sizes.push_back(std::atoi(argv[i]));
  }
  print_echo = 0;
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string out = "/tmp/bench_trn_shell_" + std::to_string(getpid()) + ".dat";
  double last = 0;
  long last_elems = 0;
  std::printf("%8s %10s %12s %10s %14s\n", "n", "elements", "faces", "seconds", "growth");
  for (int n : sizes) {
    const TestMesh m = trn_hex_block(n, n, n);
    TrnFem fem(m);
    const auto t0 = std::chrono::steady_clock::now();
    const int ok = Trn_ConnToShell(fem.get(), out.c_str());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
      std::fprintf(stderr, "conversion of %d^3 failed\n", n);
      return 1;
    }
    const long elems = static_cast<long>(n) * n * n;
    char growth[64] = "";
    if (last > 0)
      std::snprintf(growth, sizeof growth, "x%.1f (mesh x%.1f)", s / last,
                    double(elems) / double(last_elems));
    std::printf("%8d %10ld %12ld %10.3f %14s\n", n, elems, 6L * n * n, s, growth);
    last = s;
    last_elems = elems;
  }
  unlink(out.c_str());
  return 0;
}
