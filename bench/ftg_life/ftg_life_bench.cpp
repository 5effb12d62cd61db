// Integrates the life of a centre crack in a wide plate (K = S sqrt(pi a), S = 100 MPa,
// a from 1 to 10 mm, Paris C = 1e-11, n = 3: about 776,600 cycles) cycle by cycle through a
// spectrum of one cycle (0, 1), without and with Willenborg retardation, and prints the
// cycles per second of each.
#include "Ftg/FtgIntegrate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int
main()
{
  std::vector<double> a, K;
  for (int i = 0; i < 50; i++) {
    a.push_back(0.001 + 0.009 * i / 49);
    K.push_back(100 * std::sqrt(3.14159265358979323846 * a.back()));
  }
  FtgKvsADataRec hist{};
  hist.num_pts = 50;
  hist.a = a.data();
  hist.K = K.data();
  std::string text = "1 1 1\n1 1\n1 b\n1 1\n1 e\n0 1\n";
  FILE *fp = fmemopen(text.data(), text.size(), "r");
  FtgSpectrum sp = nullptr;
  if (!fp || !FtgReadSpectrum(fp, &sp))
    return 1;
  std::fclose(fp);
  FtgParisDataRec paris{};
  paris.C = 1e-11f;
  paris.n = 3;
  paris.ys = 500;
  for (int retard : {0, 1}) {
    float N[100], len[100];
    int n = 100;
    const auto t0 = std::chrono::steady_clock::now();
    const int r = FtgSpectrumParisLife(&hist, nullptr, nullptr, sp, 0.001, &paris, retard, 0, 1e9,
                                       &n, N, len);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r != FTG_LIFE_DONE)
      return 1;
    std::printf("%-18s %9.0f cycles  %.3f s  %.3g cycles/s\n",
                retard ? "Willenborg" : "no retardation", double(N[n - 1]), s, N[n - 1] / s);
  }
  FtgFreeSpectrum(sp);
  return 0;
}
