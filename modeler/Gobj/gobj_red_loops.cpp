// Loops of bounding chains: a depth-first search over the chains of the key features for closed
// loops of three or four chains around the faces of the database, one shortest loop per start
// chain, with per-chain lists of the chains already tried from, backtracking to the latest
// fork, a step limit and pruning against the shortest loop found.
#include "Gobj/gobj_red_int.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstring>

namespace {

// The search state of one call of RED_CreateLoops.
struct Search {
  // Start chains are taken from this array, and a chain's index in it is also its index in
  // loop_edges.
  int n_chains = 0;
  KeyEdge *chains = nullptr;
  std::vector<LoopEdge> loop_edges;
  std::vector<LoopStack> stack; // loop_stack; its size is top_of_stack
  size_t stack_size = 0;
  // Upper bound for the stack's length: first the sum of all chain lengths, then the shortest loop
  // found from the current start.
  float shortest = 0;
  // Counted over all find_loop calls of one start chain, so backtracking does not renew the
  // allowance.
  int steps = 0;
};

int g_last_steps = 0;

Vertex *
first_vt(const KeyEdge *c)
{
  return c->num_vts > 0 ? c->vts[0] : nullptr;
}

Vertex *
last_vt(const KeyEdge *c)
{
  return c->num_vts > 0 ? c->vts[c->num_vts - 1] : nullptr;
}

// The vertex where a walk along the chain ends, which is where the next chain has to attach.
Vertex *
far_vt(const KeyEdge *c, EdgeDir d)
{
  return d == FORWARD ? last_vt(c) : first_vt(c);
}

// The kernel edge of the chain at its end w: the last edge arriving there for the far end, the
// first one leaving for the near end.
Edge *
edge_at(const KeyEdge *c, bool at_first)
{
  if (c->num_vts < 2)
    return nullptr;
  // A chain of n vertices has n - 1 edges: with 4 vertices the last edge is edges[2].
  return at_first ? c->edges[0] : c->edges[c->num_vts - 2];
}

LoopEdge &
loop_edge(Search &s, const KeyEdge *c)
{
  // The index comes from pointer subtraction, so c must point into the chains array itself and not
  // to a copy of a chain.
  return s.loop_edges[static_cast<size_t>(c - s.chains)];
}

bool
skips(Search &s, const KeyEdge *c, const KeyEdge *t)
{
  const LoopEdge &le = loop_edge(s, c);
  for (int k = 0; k < le.num_skip; k++)
    if (le.skip[k] == t)
      return true;
  return false;
}

// Records that c was entered from t. A full list moves to a block four entries larger, for example
// from 10 to 14.
void
add_skip(Search &s, KeyEdge *c, KeyEdge *t)
{
  LoopEdge &le = loop_edge(s, c);
  if (le.num_skip == le.alloc_skip) {
    const int grown = le.alloc_skip + 4;
    auto *list =
        static_cast<KeyEdge **>(utl_calloc(static_cast<unsigned>(grown), sizeof(KeyEdge *)));
    std::memcpy(list, le.skip, sizeof(KeyEdge *) * static_cast<size_t>(le.num_skip));
    utl_free(le.skip);
    le.skip = list;
    le.alloc_skip = grown;
  }
  le.skip[le.num_skip++] = t;
}

bool
on_stack(const Search &s, const KeyEdge *c)
{
  for (const LoopStack &e : s.stack)
    if (e.cur_edge == c)
      return true;
  return false;
}

// Removes the chain from the tried-from lists of the chains not on the stack.
void
clear_skip_edges(Search &s, const KeyEdge *chain)
{
  for (LoopEdge &le : s.loop_edges) {
    // Chains still on the stack keep their entries, so the current path does not repeat a step it
    // has already tried.
    if (on_stack(s, le.edge))
      continue;
    int w = 0;
    for (int k = 0; k < le.num_skip; k++)
      if (le.skip[k] != chain)
        le.skip[w++] = le.skip[k];
    le.num_skip = w;
  }
}

bool
push_on_stack(Search &s, KeyEdge *c, EdgeDir d)
{
  // A refused push leaves the stack as it was, with the previous chain still on top.
  if (s.stack.size() >= s.stack_size)
    return false;
  s.stack.push_back(LoopStack{c, d, far_vt(c, d)});
  return true;
}

void
pop_off_stack(Search &s)
{
  if (!s.stack.empty())
    s.stack.pop_back();
}

bool
share_face(Edge *a, Edge *b)
{
  if (!a || !b)
    return false;
  const std::vector<Face *> fa = red_edge_faces(a), fb = red_edge_faces(b);
  for (Face *f : fa)
    if (std::find(fb.begin(), fb.end(), f) != fb.end())
      return true;
  return false;
}

bool
loop_closed(const Search &s)
{
  // Compares the end of the walk with the near end of the start chain, which is the first vertex
  // because starts are pushed FORWARD.
  return s.stack.size() >= 3 && s.stack.back().cur_vt == first_vt(s.stack.front().cur_edge);
}

float
stack_length(const Search &s)
{
  float sum = 0;
  for (const LoopStack &e : s.stack)
    sum += e.cur_edge->length;
  return sum;
}

// Extends the stack by one chain around a face from the top chain's far vertex.
bool
next_edge_in_loop(Search &s)
{
  const LoopStack top = s.stack.back();
  KeyEdge *t = top.cur_edge;
  Vertex *w = top.cur_vt;
  // A chain walked in reverse arrives at its first vertex, so its first edge is the one that
  // touches w.
  Edge *t_edge = edge_at(t, top.direction == REVERSE);
  for (int k = 0; k < s.n_chains; k++) {
    KeyEdge *c = &s.chains[k];
    if (c == t || c->num_vts < 2)
      continue;
    const bool starts = first_vt(c) == w;
    // Walking a chain backwards is allowed only while it belongs to at most one accepted loop. A
    // forward walk has no such limit.
    const bool ends = last_vt(c) == w && c->used <= 1;
    if (!(starts || ends) || skips(s, c, t))
      continue;
    if (!share_face(t_edge, edge_at(c, starts)))
      continue;
    // Recorded before the checks below, so a chain they reject is not tried again from t when t is
    // back on top.
    add_skip(s, c, t);
    if (!push_on_stack(s, c, starts ? FORWARD : REVERSE))
      return false;
    const Vertex *far = s.stack.back().cur_vt;
    // Rejects a path that returns to a vertex it already reached. The near end of the start chain
    // is not itself such an entry, so closing there stays possible.
    for (size_t e = 0; e + 1 < s.stack.size(); e++)
      if (s.stack[e].cur_vt == far)
        return false;
    if (stack_length(s) > s.shortest)
      return false;
    return true;
  }
  return false;
}

// A looser test than next_edge_in_loop: shared faces and the use count are not checked, so a fork
// reported here may still lead nowhere.
bool
other_path(Search &s, size_t p)
{
  const LoopStack &e = s.stack[p];
  for (int k = 0; k < s.n_chains; k++) {
    KeyEdge *c = &s.chains[k];
    if (c == e.cur_edge || c->num_vts < 2)
      continue;
    if ((first_vt(c) == e.cur_vt || last_vt(c) == e.cur_vt) && !skips(s, c, e.cur_edge))
      return true;
  }
  return false;
}

bool
back_to_last_fork(Search &s)
{
  if (s.stack.size() < 2)
    return false;
  // Starts just below the top: with three chains it tests entry 1, then entry 0. Cutting the stack
  // keeps the fork itself as the new top.
  for (size_t p = s.stack.size() - 1; p-- > 0;) {
    if (other_path(s, p)) {
      s.stack.resize(p + 1);
      return true;
    }
    clear_skip_edges(s, s.stack[p].cur_edge);
  }
  return false;
}

// One search from the current stack: 1 when the stack ends as a loop.
bool
find_loop(Search &s)
{
  while (true) {
    if ((s.stack.size() == 3 || s.stack.size() == 4) && loop_closed(s))
      return true;
    if (++s.steps > kRedLoopSteps)
      break;
    if (!next_edge_in_loop(s)) {
      // After a failure the top is either the chain just rejected or one with no continuation.
      // Dropping its name from the other lists lets them be entered from it again if another path
      // reaches it.
      clear_skip_edges(s, s.stack.back().cur_edge);
      pop_off_stack(s);
      if (s.stack.empty())
        break;
    }
  }
  return !s.stack.empty() && s.stack.size() <= 4 &&
         s.stack.back().cur_vt == first_vt(s.stack.front().cur_edge);
}

// Copies the path into arrays the loop owns. The chains are only pointed to, so they must outlive
// the loop.
BoundLoop
unload_stack(const Search &s)
{
  BoundLoop l{};
  l.num_edges = static_cast<int>(s.stack.size());
  l.loop_edges =
      static_cast<KeyEdge **>(utl_calloc(static_cast<unsigned>(l.num_edges), sizeof(KeyEdge *)));
  l.direction =
      static_cast<EdgeDir *>(utl_calloc(static_cast<unsigned>(l.num_edges), sizeof(EdgeDir)));
  for (int k = 0; k < l.num_edges; k++) {
    l.loop_edges[k] = s.stack[static_cast<size_t>(k)].cur_edge;
    l.direction[k] = s.stack[static_cast<size_t>(k)].direction;
    l.loop_length += l.loop_edges[k]->length;
  }
  return l;
}

void
free_loop(BoundLoop &l)
{
  if (l.loop_edges)
    utl_free(l.loop_edges);
  if (l.direction)
    utl_free(l.direction);
  // Zeroing the loop makes a second call on it harmless.
  l = BoundLoop{};
}

// Ignores order and direction. Together with the equal count tested by the caller, it recognises a
// loop found again from another start.
bool
contains_all(const BoundLoop &accepted, const BoundLoop &cand)
{
  for (int a = 0; a < accepted.num_edges; a++) {
    bool found = false;
    for (int c = 0; c < cand.num_edges && !found; c++)
      found = cand.loop_edges[c] == accepted.loop_edges[a];
    if (!found)
      return false;
  }
  return true;
}

} // namespace

float
RED_KeyEdgeLength(const KeyEdge *chain)
{
  float sum = 0;
  // A chain with fewer than two vertices has no edges and gets length 0.
  for (int k = 0; k + 1 < chain->num_vts; k++)
    sum += red_edge_length(chain->edges[k]);
  return sum;
}

// The largest count for any single start chain, not the sum. It reads kRedLoopSteps + 1 when the
// limit stopped a search.
int
RED_LastSearchSteps(void)
{
  return g_last_steps;
}

void
RED_FreeLoops(int n_loops, BoundLoop *loops)
{
  if (!loops)
    return;
  // Pass the number of accepted loops returned by RED_CreateLoops. The chains themselves are not
  // freed.
  for (int k = 0; k < n_loops; k++)
    free_loop(loops[k]);
  utl_free(loops);
}

int
RED_CreateLoops(int n_chains, KeyEdge *chains, int *n_loops, BoundLoop **loops)
{
  // A passed array must really hold this many loops and come from the program allocator, since it
  // may be freed when it grows.
  int capacity = std::max(*n_loops, 1);
  int accepted = 0;
  if (!*loops)
    *loops =
        static_cast<BoundLoop *>(utl_calloc(static_cast<unsigned>(capacity), sizeof(BoundLoop)));
  Search s;
  s.n_chains = n_chains;
  s.chains = chains;
  float total = 0;
  for (int k = 0; k < n_chains; k++) {
    // Overwrites the length stored in each chain, whereas the used counts are taken as the caller
    // left them.
    chains[k].length = RED_KeyEdgeLength(&chains[k]);
    total += chains[k].length;
  }
  s.loop_edges.resize(static_cast<size_t>(n_chains));
  for (int k = 0; k < n_chains; k++) {
    LoopEdge &le = s.loop_edges[static_cast<size_t>(k)];
    le.edge = &chains[k];
    le.alloc_skip = 10;
    le.num_skip = 0;
    le.skip = static_cast<KeyEdge **>(utl_calloc(10, sizeof(KeyEdge *)));
  }
  s.stack_size = static_cast<size_t>(n_chains);
  s.stack.reserve(s.stack_size);
  g_last_steps = 0;
  while (true) {
    KeyEdge *start = nullptr;
    // Unused chains come first, then those in one loop. Each pass raises the start's count or sets
    // it to -1, so the outer loop ends.
    for (int k = 0; k < n_chains && !start; k++)
      if (chains[k].used == 0 && chains[k].num_vts >= 2)
        start = &chains[k];
    for (int k = 0; k < n_chains && !start; k++)
      if (chains[k].used == 1 && chains[k].num_vts >= 2)
        start = &chains[k];
    if (!start)
      break;
    push_on_stack(s, start, FORWARD);
    s.shortest = total;
    s.steps = 0;
    std::vector<BoundLoop> candidates;
    int best = -1;
    while (true) {
      if (find_loop(s)) {
        candidates.push_back(unload_stack(s));
        const BoundLoop &c = candidates.back();
        // Only a strictly shorter loop replaces the best, so the first of equal length wins.
        if (best < 0 || c.loop_length < candidates[static_cast<size_t>(best)].loop_length) {
          best = static_cast<int>(candidates.size()) - 1;
          s.shortest = c.loop_length;
        }
      }
      if (s.steps > kRedLoopSteps || !back_to_last_fork(s))
        break;
    }
    g_last_steps = std::max(g_last_steps, s.steps);
    if (best < 0) {
      // Takes the chain out of the choice of starts, though loops from other starts may still run
      // through it.
      start->used = -1;
    } else {
      BoundLoop &cand = candidates[static_cast<size_t>(best)];
      bool duplicate = false;
      for (int a = 0; a < accepted && !duplicate; a++)
        duplicate = (*loops)[a].num_edges == cand.num_edges && contains_all((*loops)[a], cand);
      if (duplicate) {
        start->used = -1;
      } else {
        if (accepted == capacity) {
          const int grown = capacity + std::max(n_chains, 1);
          auto *list =
              static_cast<BoundLoop *>(utl_calloc(static_cast<unsigned>(grown), sizeof(BoundLoop)));
          std::memcpy(list, *loops, sizeof(BoundLoop) * static_cast<size_t>(accepted));
          // Frees only the outer array, because the copied entries still own the inner arrays.
          utl_free(*loops);
          *loops = list;
          capacity = grown;
        }
        for (int k = 0; k < cand.num_edges; k++) {
          KeyEdge *c = cand.loop_edges[k];
          // A chain marked -1 goes straight to 2, so it does not become a start again.
          c->used = c->used == -1 ? 2 : c->used + 1;
        }
        (*loops)[accepted++] = cand;
        // The accepted list now owns the arrays. Emptying the candidate keeps the cleanup below
        // from freeing them.
        cand = BoundLoop{};
        utl_echo_printf("Added loop %d to the list.\n", accepted);
      }
    }
    for (BoundLoop &c : candidates)
      free_loop(c);
    // The next start begins with no tried steps, while the list buffers are kept for reuse.
    for (LoopEdge &le : s.loop_edges)
      le.num_skip = 0;
    s.stack.clear();
  }
  for (LoopEdge &le : s.loop_edges)
    utl_free(le.skip);
  *n_loops = accepted;
  return 1;
}
