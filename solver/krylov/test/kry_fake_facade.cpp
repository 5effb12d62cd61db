// Stands in for the equation-system facade's cluster query: the dense ids of a node and of its
// neighbour nodes, handed out in descending order so that an unsorted list is noticed.
#include "equations/gm_facade.h"

#include <algorithm>
#include <functional>

int g_fake_dense_size = 0;
int g_fake_cluster_calls = 0;

void
get_connectivity(int i, int *count, int *centre, int *list)
{
  g_fake_cluster_calls++;
  *count = 0;
  int id = i - 1;
  if (id < 0 || id >= g_fake_dense_size || id % 3 != 0) {
    *centre = -1;
    return;
  }
  int node = id / 3, nodes = g_fake_dense_size / 3;
  for (int q = std::min(nodes - 1, node + 1); q >= std::max(0, node - 1); q--)
    for (int c = 2; c >= 0; c--)
      list[(*count)++] = 3 * q + c;
  *centre = id;
}

void
sh_srt(int n, int *a)
{
  std::sort(a, a + n);
}
