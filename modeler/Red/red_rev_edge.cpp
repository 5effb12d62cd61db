// The reversal of a collection of edges on the modeler's kernel: each is first merged with the
// split pieces it belongs to, then its uses are reversed.

#include "Red/red_locate.h"
#include "Red/red_split_geo.h"
#include "Red/red_sup.h"

int
red_rev_edge(gblEdgeCollection *edges)
{
  if (!edges || !edges->edge_data)
    return 1;
  for (int i = 0; i < edges->num_edges; i++) {
    Edge *e = edges->edge_data[i].edge;
    // A squeeze may merge the edge into a neighbour: only a surviving edge is reversed.
    if (e && red_sqz_ge(e) && !red_chk_deldesc(reinterpret_cast<Gendesc *>(e)))
      red_reverse_eu_on_ge(e);
  }
  return 1;
}
