// The two questions of the equation-system facade about the assembly's numbering: the
// collocation equation that belongs with a dof, and the dofs around a dof's node. They live in
// a file of their own so that test binaries of the facade can define their own versions.
#include "base/tul_error.h"
#include "equations/gm_assembly.h"
#include "model/cd_colloc.h"
#include "model/cd_mesh.h"
#include "model/fs_flex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int max_list_nodes = 100;

struct DofPlace {
  int element;
  int position; ///< 1-based
  int axis;     ///< 0-based
  bool traction;
};

bool
find_dof(int dof, DofPlace *place)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  const int per_element = 6 * std::max(1, c->largest_nodes);
  // Dofs are handed out element by element in number order, so the element holding a dof is
  // never below dof / (6 n); inactive elements only move it further up.
  for (int pass = 0; pass < 2; pass++) {
    const int first = pass == 0 ? std::max(1, dof / per_element) : 1;
    const int last = pass == 0 ? m->element_count : std::max(1, dof / per_element) - 1;
    for (int e = first; e <= last; e++) {
      if (m->active[e] <= 0)
        continue;
      for (int k = 0; k < m->node_counts[e]; k++)
        for (int a = 0; a < 3; a++) {
          if (c->dof_u[e][k][a] == dof || c->dof_t[e][k][a] == dof) {
            *place = {e, k + 1, a, c->dof_t[e][k][a] == dof};
            return true;
          }
        }
    }
  }
  return false;
}

// Equation of axis of the first point at node on element (the second one for a traction dof
// of an interior element, which carries the point of side B there).
int
point_equation(int element, int node, int axis, bool traction)
{
  const CdColloc *c = cd_colloc();
  const CdModel *m = cd_model();
  const bool interior = m->regions[element][0] != 0 && m->regions[element][1] != 0;
  int skip = (traction && interior) ? 1 : 0;
  for (int p = 0; p < c->count[element]; p++) {
    if (c->node[element][p] != node)
      continue;
    if (skip-- > 0)
      continue;
    return c->eqns[element][p][axis];
  }
  return 0;
}

// The amplitude of a flexibility set belongs to no element node; its own equation is the
// delta equation that fixes it.
bool
flex_amplitude_equation(int dof, int *equation)
{
  int cursor, set, dim, eqns[3], dofs[3];
  fs_init_flex_set_loop(&cursor);
  while (fs_next_flex_set_data(&cursor, &set, eqns, dofs, &dim))
    for (int i = 0; i < dim; i++)
      if (dofs[i] == dof) {
        *equation = eqns[i];
        return true;
      }
  return false;
}

} // namespace

int
identify_equation(int dof, const int *, int *equation)
{
  if (flex_amplitude_equation(dof, equation))
    return 1;
  DofPlace place;
  if (!find_dof(dof, &place)) {
    fprintf(tul_output(), "Unable to find the dof %d\n", dof);
    fflush(tul_output());
    exit(1);
  }
  const CdModel *m = cd_model();
  const int node = m->nodes[place.element][place.position - 1];
  int use = 0;
  for (int u = m->first_use[node]; u <= m->last_use[node]; u++)
    if (m->use_element[u] == place.element && m->use_position[u] == place.position)
      use = u;
  if (use == 0)
    return 0;
  const int master = m->traction_sector[use];
  int eq = point_equation(m->use_element[master], node, place.axis, place.traction);
  for (int u = m->first_use[node]; eq == 0 && u <= m->last_use[node]; u++)
    if (m->traction_sector[u] == u)
      eq = point_equation(m->use_element[u], node, place.axis, place.traction);
  if (eq == 0)
    return 0;
  *equation = eq;
  return 1;
}

void
identify_dofslist(int dof, const int *dof_map, int *count, int *list)
{
  *count = 0;
  DofPlace place;
  if (!find_dof(dof, &place))
    return;
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  const int node = m->nodes[place.element][place.position - 1];
  const int centres[2] = {node, cd_node_face_mate(node, place.element)};
  int seen[max_list_nodes];
  int nseen = 0;
  bool full = false;
  for (int centre : centres) {
    if (centre == 0 || !node_in_use(centre))
      continue;
    for (int u = m->first_use[centre]; u <= m->last_use[centre] && !full; u++) {
      const int e = m->use_element[u];
      for (int k = 0; k < m->node_counts[e] && !full; k++) {
        const int q = m->nodes[e][k];
        if (std::find(seen, seen + nseen, q) != seen + nseen)
          continue;
        if (nseen == max_list_nodes) {
          full = true;
          break;
        }
        seen[nseen++] = q;
        for (int v = m->first_use[q]; v <= m->last_use[q]; v++) {
          const int ev = m->use_element[v], kv = m->use_position[v] - 1;
          for (int a = 0; a < 3; a++) {
            const int ids[2] = {dof_map[c->dof_u[ev][kv][a]], dof_map[c->dof_t[ev][kv][a]]};
            for (int id : ids) {
              if (id < 0)
                continue;
              if (*count == GM_DOFSLIST_CAPACITY) {
                full = true;
                break;
              }
              list[(*count)++] = id;
            }
          }
        }
      }
    }
  }
  // A neighbourhood larger than the list is cut off: the preconditioner then works on the
  // dofs nearest the centre, which the list holds first.
}
