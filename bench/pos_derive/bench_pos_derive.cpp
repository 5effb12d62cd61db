// Derived stresses at stored element nodes: for n seeded random stress tensors (a tenth of them
// with repeated principal stresses), the principal stresses, von Mises stress and strain energy
// density, as a result reader computes them per element node. Prints element nodes per second.
// Usage: bench_pos_derive [element nodes] (default 1000000).

#include "Pos/pos_sup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

int
main(int argc, char **argv)
{
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000L;
  if (n < 1) {
    std::fprintf(stderr, "bench_pos_derive: the count must be positive\n");
    return 1;
  }
  std::mt19937 gen(2026);
  std::uniform_real_distribution<float> u(-500.0f, 500.0f);
  std::vector<float> str(6 * n);
  for (long i = 0; i < n; i++) {
    float *s = &str[6 * i];
    for (int j = 0; j < 6; j++)
      s[j] = u(gen);
    if (i % 10 == 0) { // equal-biaxial
      s[1] = s[0];
      s[2] = s[3] = s[4] = s[5] = 0.0f;
    }
  }
  const float e_mod = 2.1e5f, nu = 0.3f;
  double check = 0.0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < n; i++) {
    const float *s = &str[6 * i];
    float p[3], vm, sed;
    pos_PrincipalStress(s, p);
    pos_vonMisesStress(s, &vm);
    pos_StrainEnergyDensity(s, &e_mod, &nu, &sed);
    check += p[2] + vm + sed;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("element nodes: %ld  time: %.3f s  element nodes per second: %.3g  (check %g)\n", n,
              secs, n / secs, check);
  return 0;
}
