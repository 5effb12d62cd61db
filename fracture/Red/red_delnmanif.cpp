// Removal of a wire edge of the current level.

#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_kill.h"

int
red_del_nm_e(Edge *e)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  bool on_face = false;
  if (v2 && v2->vvu_ptr) {
    Vertexuse *vu = v2->vvu_ptr;
    do {
      if (vu->upptr == EDGEUSE && red_eu_lu(vu->up.vueu_ptr))
        on_face = true;
      vu = vu->vu_next;
    } while (vu && vu != v2->vvu_ptr && !on_face);
  }
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  // The kill's own answer: a refused kill is not reported as done.
  return red_k_e(e, on_face ? v2 : v1, nullptr, &nl, &ns);
}
