// The distinct regions that a list of wire edges passes through.
#include "CrkObj/crk_sup.h"

#include "Utl/utl_mm.h"

#include <algorithm>

// Collects regions in the order first met, skipping edges whose first use is not a wire use in a
// shell. *n_reg is the capacity of *regions on entry and the count on return; the array grows by
// 10.
int
crk_lib_NumRegionsOfEdges(int n_edges, Edge **edges, int *n_reg, Region ***regions)
{
  int cap = *n_reg, count = 0;
  for (int i = 0; i < n_edges; i++) {
    Edge *e = edges[i];
    Edgeuse *eu = e ? e->eeu_ptr : nullptr;
    if (!eu || eu->upptr != SHELL || !eu->up.eus_ptr)
      continue;
    Region *r = eu->up.eus_ptr->sr_ptr;
    if (!r || std::find(*regions, *regions + count, r) != *regions + count)
      continue;
    if (count == cap) {
      cap += 10;
      *regions = static_cast<Region **>(utl_realloc(*regions, sizeof(Region *) * cap));
    }
    (*regions)[count++] = r;
  }
  *n_reg = count;
  return 1;
}
