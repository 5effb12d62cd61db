// The face-use flood of the five-level configuration with its trace of crack sides, and its
// enclosure test of a new face; the bodies are shared (red_shell_flood.cpp).

#include "Red/red_shell.h"

#include "Red/red_int.h"
#include "Sas/sas_fraccode.h"

#include <cstdio>

namespace {

// Null for a side other than these two, so the callers print no side line.
const char *
side_text(DSentity side)
{
  return side == sMain ? "sMain" : side == sOther ? "sOther" : nullptr;
}

// Runs before the flood negates the id: a marking flood prints 7 here and leaves -7 behind.
void
trace_enter(Faceuse *fu)
{
  printf("Enter:");
  printf("faceuse = %d with orientation = %d\n", static_cast<int>(fu->cnt),
         static_cast<int>(fu->orientation));
  printf("face = %d\n", fu->fuf_ptr ? static_cast<int>(fu->fuf_ptr->cnt) : 0);
  if (const char *side = side_text(sas_GetDSface(fu->fuf_ptr)))
    printf("face is %s crack face\n", side);
}

// Called ahead of the test whether to enter adj, so a neighbour already marked is printed too,
// with a negative id.
void
trace_adjacent(Faceuse *adj, Edgeuse *eu)
{
  printf("adj faceuse = %d with orientation = %d\n", static_cast<int>(adj->cnt),
         static_cast<int>(adj->orientation));
  printf("adj face = %d\n", adj->fuf_ptr ? static_cast<int>(adj->fuf_ptr->cnt) : 0);
  if (const char *side = side_text(sas_GetDSface(adj->fuf_ptr)))
    printf("adj face is %s crack face\n", side);
  printf("common edge = %d\n", eu->eue_ptr ? static_cast<int>(eu->eue_ptr->cnt) : 0);
  if (const char *side = side_text(sas_GetDSedge(eu->eue_ptr)))
    printf("edge is %s\n", side);
}

constexpr RedFloodTrace kTrace = {trace_enter, trace_adjacent};

} // namespace

// A non-null s gets each face use reached linked in front of its ring, which is not emptied here;
// a caller rebuilding s clears the entry first.
void
red_traverse_fu_shell(Faceuse *fu, Shell *s, int mark_flag, int pflag)
{
  red_fu_flood(fu, s, mark_flag, pflag == 1 ? &kTrace : nullptr);
}

// Only the marking flood is traced; the one that restores the ids after a 0 result runs silently.
int
red_i_enclose(Face *newf, Shell *s, int pflag)
{
  return red_fu_enclose(newf, s, pflag == 1 ? &kTrace : nullptr);
}
