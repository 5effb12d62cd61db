#include "Msh3D/kelvo_smooth.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_tet_shape.h"
#include "Utl/utl_mm.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr int kPasses = 4;

using Tet = std::array<int, 4>;

// The worst shape of the tetrahedra around a node, with the positions of nodes; a degenerate
// tetrahedron counts as 0.
double
worst_shape(Msh3DBdryNodeList nodes, const Tet *around, const Tet *end)
{
  double worst = 1.0;
  for (const Tet *a = around; a != end; a++) {
    double vol = 0.0, shp = 0.0;
    const int *v = a->data();
    if (!Msh3DTetShapeMeasure(nodes[v[0]].coord, nodes[v[1]].coord, nodes[v[2]].coord,
                              nodes[v[3]].coord, &vol, &shp))
      shp = 0.0;
    worst = std::fmin(worst, shp);
  }
  return worst;
}

void
clear_elem_lists(Msh3DBdryNodeList nodes, int num_nodes)
{
  for (int i = 0; i < num_nodes; i++) {
    Msh3DAdjElem a = nodes[i].elems;
    while (a) {
      Msh3DAdjElem next = a->next;
      Msh3DAdjElemFree(a);
      a = next;
    }
    nodes[i].elems = nullptr;
  }
}

} // namespace

int
Msh3DSmooth(int num_nodes, int bdr_nodes, int num_elems, const int *elements)
{
  Msh3DRunState &run = msh3d_run_state();
  Msh3DBdryNodeList nodes = run.node_list;
  if (num_nodes <= 0 || !nodes)
    return 1;
  if (bdr_nodes < 0)
    bdr_nodes = 0;
  auto *smoo_list = static_cast<Msh3DBdryNodeRec *>(
      utl_malloc(sizeof(Msh3DBdryNodeRec) * static_cast<size_t>(num_nodes)));
  for (int i = 0; i < num_nodes; i++)
    for (int k = 0; k < 3; k++)
      smoo_list[i].coord[k] = nodes[i].coord[k];

  clear_elem_lists(nodes, num_nodes);
  for (int e = 0; e < num_elems; e++) {
    const int *t = elements + 4 * static_cast<size_t>(e);
    if (t[0] < 0)
      continue;
    for (int j = 0; j < 4; j++) {
      if (t[j] < 0 || t[j] >= num_nodes)
        continue;
      Msh3DAdjElem a = Msh3DAdjElemAlloc();
      if (!a)
        continue;
      a->elem = e;
      for (int k = 0; k < 4; k++)
        a->verts[k] = t[k];
      a->next = nodes[t[j]].elems;
      nodes[t[j]].elems = a;
    }
  }

  // The same lists in one array, node after node, each in its list's order (the newest
  // tetrahedron first): the passes walk them many times and find them in one place.
  std::vector<size_t> first(static_cast<size_t>(num_nodes) + 1, 0);
  for (int q = 0; q < num_nodes; q++)
    for (Msh3DAdjElem a = nodes[q].elems; a; a = a->next)
      first[static_cast<size_t>(q) + 1]++;
  for (int q = 0; q < num_nodes; q++)
    first[static_cast<size_t>(q) + 1] += first[static_cast<size_t>(q)];
  std::vector<Tet> tets(first.back());
  for (int q = 0; q < num_nodes; q++) {
    size_t at = first[static_cast<size_t>(q)];
    for (Msh3DAdjElem a = nodes[q].elems; a; a = a->next)
      tets[at++] = {a->verts[0], a->verts[1], a->verts[2], a->verts[3]};
  }

  Msh3DBdryFaceRec f{}; // the consistency test reads the face's vertices only
  for (int pass = 0; pass < kPasses; pass++) {
    for (int q = bdr_nodes; q < num_nodes; q++) {
      const Tet *around = tets.data() + first[static_cast<size_t>(q)];
      const Tet *end = tets.data() + first[static_cast<size_t>(q) + 1];
      if (around == end)
        continue;
      double sum[3] = {0.0, 0.0, 0.0};
      int n = 0;
      for (const Tet *a = around; a != end; a++)
        for (int k = 0; k < 4; k++) {
          int r = (*a)[k];
          if (r == q)
            continue;
          for (int c = 0; c < 3; c++)
            sum[c] += nodes[r].coord[c] - nodes[q].coord[c];
          n++;
        }
      double old_min = worst_shape(nodes, around, end);
      if (n == 0)
        continue;
      for (int c = 0; c < 3; c++)
        smoo_list[q].coord[c] = nodes[q].coord[c] + sum[c] / n;

      bool consistent = true;
      for (const Tet *a = around; a != end && consistent; a++) {
        f.verts[0] = (*a)[0];
        f.verts[1] = (*a)[1];
        f.verts[2] = (*a)[2];
        consistent = Msh3DCheckConsi(&f, smoo_list, (*a)[3]) != 0;
      }
      double new_min = consistent ? worst_shape(smoo_list, around, end) : 0.0;
      if (!consistent || old_min > new_min)
        for (int c = 0; c < 3; c++)
          smoo_list[q].coord[c] = nodes[q].coord[c];
    }
    for (int i = 0; i < num_nodes; i++)
      for (int k = 0; k < 3; k++)
        nodes[i].coord[k] = smoo_list[i].coord[k];
  }
  utl_free(smoo_list);
  return 1;
}
