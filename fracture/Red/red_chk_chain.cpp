// Checks of picked edge lists: one continuous chain or closed loop, the region the edges lie
// on, and whether a patch type fits the edges and corners.

#include "Red/red_chk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <vector>

namespace {

void
info(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// A vertex of the chain with the (at most two) list edges met at it.
struct ChainVert {
  Vertex *v;
  Edge *e0, *e1;
};

ChainVert *
find(std::vector<ChainVert> &table, const Vertex *v)
{
  for (ChainVert &c : table)
    if (c.v == v)
      return &c;
  return nullptr;
}

Vertex *
far_end(Edge *e, const Vertex *v)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  return v1 == v ? v2 : v1;
}

bool
any_mate(int n, Edge *const *e_list)
{
  for (int i = 0; i < n; i++)
    if (sas_EdgeHasMate(e_list[i]))
      return true;
  return false;
}

// The chain is broken; reported only when no crack edge is involved, since crack chains are
// retried on their mates.
int
discontinuous(int n, Edge *const *e_list)
{
  if (!any_mate(n, e_list))
    info("DISCONT_CRKE_CHAIN");
  return 0;
}

Region *
shell_region(const Faceuse *fu)
{
  return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

bool
is_wire(const Edge *e)
{
  return e->eeu_ptr && e->eeu_ptr->upptr == SHELL;
}

// Whether the edge touches the region: a wire edge through its shell, any other edge through
// the shells of the face uses of all its uses.
bool
touches(Edge *e, const Region *r)
{
  if (!e->eeu_ptr)
    return false;
  if (is_wire(e))
    return e->eeu_ptr->up.eus_ptr && e->eeu_ptr->up.eus_ptr->sr_ptr == r;
  int count = 0;
  red_g_neue(e, &count);
  Edgeuse *eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  for (int i = 0; i < count && eu; i++) {
    if (eu->upptr == LOOPUSE && shell_region(eu->up.eulu_ptr->lufu_ptr) == r)
      return true;
    red_g_eue(e, NEXT, &eu);
  }
  return false;
}

bool
all_touch(int n, const EdgeData *edge_data, const Region *r)
{
  for (int i = 0; i < n; i++)
    if (!edge_data[i].edge || !touches(edge_data[i].edge, r))
      return false;
  return true;
}

} // namespace

int
red_chk_continchain(int n, Edge **e_list, Vertex **v_begin, Vertex **v_end)
{
  if (n < 1 || !e_list)
    return 0;
  std::vector<ChainVert> table;
  table.reserve(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; i++) {
    Vertex *ends[2] = {nullptr, nullptr};
    red_g_ve(e_list[i], &ends[0], &ends[1]);
    for (Vertex *v : ends) {
      ChainVert *c = find(table, v);
      if (c && c->e1) {
        info("CROSS_CRKE_CHAIN");
        return 0;
      }
      if (c)
        c->e1 = e_list[i];
      else
        table.push_back({v, e_list[i], nullptr});
    }
  }
  const int nv = static_cast<int>(table.size());
  if (nv > n + 1 || nv < n)
    return discontinuous(n, e_list);

  Vertex *vb = nullptr, *ve = nullptr;
  Edge *first = e_list[0];
  int status;
  if (nv == n + 1) {
    const ChainVert *b = nullptr, *e = nullptr;
    for (const ChainVert &c : table)
      if (!c.e1) {
        if (!b)
          b = &c;
        else if (!e)
          e = &c;
      }
    if (!b || !e)
      return discontinuous(n, e_list);
    vb = b->v;
    ve = e->v;
    first = b->e0;
    status = 1;
  } else {
    Vertex *v2 = nullptr;
    red_g_ve(first, &vb, &v2);
    ve = vb;
    status = -1;
  }

  // Walk the chain from its first edge; a path and a separate loop, or two loops, reach the
  // end before every edge was met.
  std::vector<Edge *> order{first};
  Vertex *at = far_end(first, vb);
  Edge *prev = first;
  while (at != ve && static_cast<int>(order.size()) < n) {
    const ChainVert *c = find(table, at);
    Edge *next = c ? (c->e0 == prev ? c->e1 : c->e0) : nullptr;
    if (!next)
      break;
    order.push_back(next);
    at = far_end(next, at);
    prev = next;
  }
  if (at != ve || static_cast<int>(order.size()) != n)
    return discontinuous(n, e_list);
  for (int i = 0; i < n; i++)
    e_list[i] = order[static_cast<size_t>(i)];
  *v_begin = vb;
  *v_end = ve;
  return status;
}

int
red_chk_face_edges(int n, EdgeData *edge_data, Vertex **v_begin, Vertex **v_end)
{
  if (n < 1 || !edge_data)
    return 0;
  std::vector<Edge *> given(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    given[static_cast<size_t>(i)] = edge_data[i].edge;
  std::vector<Edge *> list = given;
  int status = red_chk_continchain(n, list.data(), v_begin, v_end);
  if (status == 0) {
    bool replaced = false;
    for (Edge *&e : given)
      if (sas_EdgeHasMate(e)) {
        e = sas_GetMateEdge(e);
        replaced = true;
      }
    if (replaced) {
      list = given;
      status = red_chk_continchain(n, list.data(), v_begin, v_end);
    }
  }
  if (status != -1)
    return 0;
  const bool forward = n < 2 || (list[0] == given[0] && list[1] == given[1]);
  for (int i = 0; i < n; i++)
    edge_data[i].edge = list[static_cast<size_t>(forward ? i : n - 1 - i)];
  return 1;
}

int
red_chk_reg_edges(int n, EdgeData *edge_data, Region **region)
{
  if (n < 1 || !edge_data || !region)
    return 0;
  if (*region)
    return all_touch(n, edge_data, *region) ? 1 : 0;

  for (int i = 0; i < n; i++) {
    Edge *e = edge_data[i].edge;
    if (e && is_wire(e)) {
      Region *candidate = e->eeu_ptr->up.eus_ptr ? e->eeu_ptr->up.eus_ptr->sr_ptr : nullptr;
      if (!candidate || !all_touch(n, edge_data, candidate))
        return 0;
      *region = candidate;
      return 1;
    }
  }

  // No wire edge: the first edge's face must lie inside one region.
  Edge *e0 = edge_data[0].edge;
  if (!e0 || !e0->eeu_ptr || e0->eeu_ptr->upptr != LOOPUSE)
    return 0;
  Faceuse *fu = e0->eeu_ptr->up.eulu_ptr->lufu_ptr;
  Region *r = shell_region(fu);
  if (!r || r != shell_region(fu->fufu_mate_ptr))
    return 0;
  for (int i = 1; i < n; i++) {
    Edge *e = edge_data[i].edge;
    if (!e || !e->eeu_ptr || e->eeu_ptr->upptr != LOOPUSE)
      return 0;
    Faceuse *u = e->eeu_ptr->up.eulu_ptr->lufu_ptr;
    if (shell_region(u) != r && shell_region(u->fufu_mate_ptr) != r)
      return 0;
  }
  *region = r;
  return 1;
}

int
red_chk_patch(int n_edges, EdgeData *edge_data, int n_corners, int *face_type)
{
  switch (*face_type) {
  case -1:
    if (n_edges >= 3 && n_corners == 3)
      *face_type = 2;
    else if (n_edges >= 4 && n_corners == 4)
      *face_type = 1;
    else
      return 0;
    return 1;
  case 0:
    if (n_edges != 3 && n_edges != 4)
      return 0;
    for (int i = 0; i < n_edges; i++) {
      Edge *e = edge_data[i].edge;
      if (!e || !e->a_ptr ||
          sas_edge(GET_E_GEOTYPE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0) !=
              reinterpret_cast<char *>(LINE_EDGE))
        return 0;
    }
    return 1;
  case 1:
    return n_corners == 4 ? 1 : 0;
  case 2:
    return n_corners == 3 ? 1 : 0;
  default:
    return 1;
  }
}
