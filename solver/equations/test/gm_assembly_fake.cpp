/*
 * Answers the assembly's two pairing queries from a shared PairingFake, through a test's own
 * function when one is set and by a default otherwise.
 */
#include "equations/test/gm_assembly_fake.h"

#include "equations/gm_assembly.h"

PairingFake &
pairing_fake()
{
  static PairingFake fake;
  return fake;
}

void
reset_pairing_fake(int equation_count)
{
  PairingFake &f = pairing_fake();
  f = PairingFake{};
  f.equation_count = equation_count;
}

int
identify_equation(int dof, const int *equation_map, int *equation)
{
  PairingFake &f = pairing_fake();
  f.equation_calls++;
  if (f.equation) {
    int found = f.equation(dof, equation_map, equation);
    if (found)
      f.paired[dof] = *equation;
    return found;
  }
  // Equations count from 1 and negative map entries are skipped: with equation 1 eliminated and 2
  // given out, the next answer is 3.
  for (int e = 1; e <= f.equation_count; e++)
    if (equation_map[e] >= 0 && !f.given.count(e)) {
      f.given.insert(e);
      f.paired[dof] = e;
      *equation = e;
      return 1;
    }
  return 0;
}

void
identify_dofslist(int dof, const int *dof_map, int *count, int *list)
{
  PairingFake &f = pairing_fake();
  *count = 0;
  if (f.dofslist)
    f.dofslist(dof, dof_map, count, list);
}
