// The list forms of the adjacency queries and the first face around an edge: they fill an
// array the caller sized with the matching count and never store more than it holds. In a
// configuration with list diagnostics a list too short for the items found, and a tail vertex
// off the edge, are reported by one line on standard output.

#include "Red/red_adj.h"

#include "Red/red_adj_int.h"
#include "Red/red_config.h"

#include <cstdio>
#include <vector>

namespace {

void
say(const char *text)
{
  if constexpr (red_list_diagnostics)
    puts(text);
}

constexpr const char *kTailOff = "given tail vertex does not exist on given edge";
constexpr const char *kFacesOnEdge = "Wrong number of faces in:  red_g_felist ";

// Stores the distinct items up to n; a further one is reported by `overflow`.
template <class T>
void
fill(const RedDistinct<T> &seen, T **list, int n, const char *overflow)
{
  const int have = static_cast<int>(seen.items.size());
  for (int i = 0; i < n && i < have; i++)
    list[i] = seen.items[static_cast<size_t>(i)];
  if (have > n && n >= 0)
    say(overflow);
}

// The distinct entities that an iterator at a vertex yields: FIRST, then NEXT as often as the
// vertex has uses less one; nothing when FIRST finds none, unless keep_null_first (then the
// first answer is the first entry, null or not).
template <class T>
void
at_vertex(Vertex *v,
          void (*iter)(Vertex *, Query_type, T **),
          T **list,
          int n,
          const char *overflow,
          bool keep_null_first)
{
  RedDistinct<T> seen;
  T *x = nullptr;
  iter(v, FIRST, &x);
  if (x || keep_null_first) {
    seen.add(x);
    int nvu = 0;
    red_g_nvuv(v, &nvu);
    for (int i = 1; i < nvu; i++) {
      x = nullptr;
      iter(v, NEXT, &x);
      if (x)
        seen.add(x);
    }
  }
  fill(seen, list, n, overflow);
}

// Every loop of the face, from FIRST by NEXT until a null loop or the first comes back; inside
// each loop every result of the loop's iterator until its first comes back.
template <class T>
void
over_face(Face *f, void (*iter)(Loop *, Query_type, T **), T **list, int n, const char *overflow)
{
  int k = 0;
  Loop *first = nullptr;
  red_g_lf(f, FIRST, &first);
  Loop *l = first;
  while (l) {
    T *x0 = nullptr;
    iter(l, FIRST, &x0);
    T *x = x0;
    long guard = red_walk_limit();
    while (x && guard-- > 0) {
      if (k >= n) {
        if (overflow)
          say(overflow);
        return;
      }
      list[k++] = x;
      iter(l, NEXT, &x);
      if (x == x0)
        break;
    }
    red_g_lf(f, NEXT, &l);
    if (l == first)
      break;
  }
}

} // namespace

void
red_g_eflist(Face *f, Edge **e_list, int n)
{
  over_face<Edge>(f, red_g_el, e_list, n, nullptr);
}

void
red_g_vflist(Face *f, Vertex **v_list, int n)
{
  over_face<Vertex>(f, red_g_vl, v_list, n, "Wrong number of vertices on face.");
}

void
red_g_evlist(Vertex *v, Edge **e_list, int n)
{
  RedDistinct<Edge> seen;
  Vertexuse *first = nullptr;
  red_g_vuv(v, FIRST, &first);
  Vertexuse *vu = first;
  long guard = red_walk_limit();
  while (vu && guard-- > 0) {
    if (vu->upptr == EDGEUSE)
      seen.add(vu->up.vueu_ptr->eue_ptr);
    red_g_vuv(v, NEXT, &vu);
    if (vu == first)
      break;
  }
  fill(seen, e_list, n, "Wrong number of edges in:  red_g_evlist ");
}

void
red_g_fvlist(Vertex *v, Face **f_list, int n)
{
  at_vertex<Face>(v, red_g_fv, f_list, n, "red_g_fvlist:  Wrong number of faces.", false);
}

void
red_g_lvlist(Vertex *v, Loop **l_list, int n)
{
  at_vertex<Loop>(v, red_g_lv, l_list, n, "red_g_lvlist:  Wrong number of loops.",
                  red_vertex_lists_keep_null_first);
}

void
red_g_svlist(Vertex *v, Shell **s_list, int n)
{
  at_vertex<Shell>(v, red_g_sv, s_list, n, "red_g_svlist:  Wrong number of shells.",
                   red_vertex_lists_keep_null_first);
}

void
red_g_rvlist(Vertex *v, Region **r_list, int n)
{
  at_vertex<Region>(v, red_g_rv_new, r_list, n, "red_g_rvlist:  Wrong number of regions.",
                    red_vertex_lists_keep_null_first);
}

void
red_g_f_on_e(Edge *e, Face **f_list, int nf)
{
  if (!red_face_edge(e))
    return;
  RedDistinct<Face> seen;
  Edgeuse *start = e->eeu_ptr;
  Edgeuse *eu = start;
  long guard = red_walk_limit();
  while (eu && static_cast<int>(seen.items.size()) <= nf && guard-- > 0) {
    if (Face *f = red_eu_face(eu))
      seen.add(f);
    eu = eu->eueu_mate_ptr ? eu->eueu_mate_ptr->eueu_radial_ptr : nullptr;
    if (eu == start || eu == start->eueu_mate_ptr)
      break;
  }
  fill(seen, f_list, nf, kFacesOnEdge);
}

void
red_g_felist(Edge *e, Vertex *tail_v, Face **f_list, Loop **l_list, int nf)
{
  if (!red_face_edge(e))
    return;
  int k = 0;
  Edgeuse *start = e->eeu_ptr;
  Edgeuse *eu = start;
  long guard = red_walk_limit();
  while (eu && guard-- > 0) {
    if (tail_v && red_eu_tail(eu) != tail_v) {
      if (!eu->eueu_mate_ptr || red_eu_tail(eu->eueu_mate_ptr) != tail_v) {
        say(kTailOff);
        break;
      }
      eu = eu->eueu_mate_ptr;
    }
    Face *f = red_eu_face(eu);
    bool listed = false;
    for (int i = 0; i < k; i++)
      listed = listed || f_list[i] == f;
    if (f && !listed && k >= nf) {
      say(kFacesOnEdge);
      break;
    }
    if (f && !listed) {
      f_list[k] = f;
      l_list[k] = red_eu_lu(eu)->lul_ptr;
      k++;
    }
    eu = eu->eueu_mate_ptr ? eu->eueu_mate_ptr->eueu_radial_ptr : nullptr;
    if (eu == start || eu == start->eueu_mate_ptr)
      break;
  }
}

void
red_g_relist(Edge *e, Region **r_list, int n)
{
  const int nf = red_g_nfe_unique(e);
  if (nf <= 0)
    return;
  std::vector<Face *> faces(static_cast<size_t>(nf), nullptr);
  std::vector<Loop *> loops(static_cast<size_t>(nf), nullptr);
  red_g_felist(e, nullptr, faces.data(), loops.data(), nf);
  RedDistinct<Region> seen;
  for (Face *f : faces) {
    if (!f)
      continue;
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    if (r1)
      seen.add(r1);
    if (r2)
      seen.add(r2);
  }
  fill(seen, r_list, n, "red_g_relist:  Wrong number of regions.");
}

void
red_g_fefirst(Edge *e, Vertex *tail_v, Face **f_first)
{
  if (!red_face_edge(e))
    return;
  Edgeuse *eu = e->eeu_ptr;
  if (!tail_v || red_eu_tail(eu) == tail_v)
    *f_first = red_eu_face(eu);
  else if (eu->eueu_mate_ptr && red_eu_tail(eu->eueu_mate_ptr) == tail_v)
    *f_first = red_eu_face(eu->eueu_mate_ptr);
  else
    say(kTailOff);
}

namespace {

// A list form's entities as a vector: count, fill, and drop the null entries of a short fill.
template <class T, class X>
std::vector<T *>
as_vector(X *x, void (*count)(X *, int *), void (*fill)(X *, T **, int))
{
  int n = 0;
  count(x, &n);
  std::vector<T *> out(static_cast<size_t>(n > 0 ? n : 0), nullptr);
  if (n > 0)
    fill(x, out.data(), n);
  std::erase(out, nullptr);
  return out;
}

} // namespace

std::vector<Edge *>
red_face_edges(Face *f)
{
  return as_vector(f, red_g_nef, red_g_eflist);
}

std::vector<Vertex *>
red_face_vertices(Face *f)
{
  return as_vector(f, red_g_nvf, red_g_vflist);
}

std::vector<Edge *>
red_vertex_edges(Vertex *v)
{
  return as_vector(v, red_g_nev, red_g_evlist);
}
