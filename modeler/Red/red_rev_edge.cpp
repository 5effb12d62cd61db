// The reversal of a collection of edges on the modeler's kernel: each is first merged with the
// split pieces it belongs to, then the edge that carries it afterwards has its uses reversed,
// once however many pieces of it the collection names.

#include "Red/red_geo_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split_geo.h"
#include "Red/red_sup.h"

#include <algorithm>
#include <vector>

namespace {

bool
freed(Edge *e)
{
  return red_chk_deldesc(reinterpret_cast<Gendesc *>(e)) != 0;
}

// e and the edges joined to it through split vertices that lie between exactly two edges: the
// pieces the squeeze may merge it with.
std::vector<Edge *>
split_run(Edge *e)
{
  std::vector<Edge *> run{e};
  Vertex *ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  for (Vertex *v : ends) {
    Edge *cur = e;
    for (int guard = 0; v && rg_is_split(v) && guard < (1 << 20); guard++) {
      Edge *a = nullptr, *b = nullptr;
      if (!red_i_homogvert(v, &a, &b))
        break;
      Edge *next = a == cur ? b : a;
      if (!next || std::find(run.begin(), run.end(), next) != run.end())
        break;
      run.push_back(next);
      Vertex *n0 = nullptr, *n1 = nullptr;
      red_g_ve(next, &n0, &n1);
      v = n0 == v ? n1 : n0;
      cur = next;
    }
  }
  return run;
}

} // namespace

int
red_rev_edge(gblEdgeCollection *edges)
{
  if (!edges || !edges->edge_data)
    return 1;
  std::vector<Edge *> reversed;
  for (int i = 0; i < edges->num_edges; i++) {
    Edge *e = edges->edge_data[i].edge;
    // A piece merged away by the squeeze of an earlier entry is reversed with its survivor.
    if (!e || freed(e))
      continue;
    const std::vector<Edge *> run = split_run(e);
    if (!red_sqz_ge(e))
      continue;
    // The squeeze keeps one edge of the run, not necessarily e: that edge now runs along e.
    for (Edge *k : run)
      if (!freed(k) && std::find(reversed.begin(), reversed.end(), k) == reversed.end()) {
        red_reverse_eu_on_ge(k);
        reversed.push_back(k);
      }
  }
  return 1;
}
