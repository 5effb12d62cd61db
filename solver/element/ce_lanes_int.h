#ifndef CE_LANES_INT_H
#define CE_LANES_INT_H

// Register types of the integration loops that take several points or nodes at once, one a
// lane; shared by the files of this module, never included from another one.

/// Registers of two, four and eight doubles.
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes8 __attribute__((vector_size(64)));

/// The processor's time-stamp counter, the clock of the phase times (ce_phase_times); the time
/// of a phase is added by the thread that spent it.
#include <x86intrin.h>
inline unsigned long long
ce_phase_clock()
{
  return __rdtsc();
}
constexpr int CE_PHASE_KERNEL_SUMS = 0, CE_PHASE_TRACTION_CONVERSION = 1;
void ce_phase_add(int phase, unsigned long long ticks);

#endif
