// Renumbering of nodes or elements for a smaller bandwidth or profile: the bandwidth graph and its
// level structures, Cuthill-McKee and its reverse, Gibbs-Poole-Stockmeyer, and the driver that
// reads the connectivity and hands back the new numbers.
#include "Ait/ait_reorder.h"

#include "Ait/ait_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// ---- The bandwidth graph (one at a time)

struct Graph {
  int nvtx;
  Tvtx *vtx;
  int vroot, uroot;
  int *lv, *lu; ///< levels from vroot and uroot (from 0)
  int fol;      ///< the first vertex met on the deepest level of the last search
  int *queue;
  int front, tail;
};
constinit Graph g = {};

void
release(void *p)
{
  if (p)
    utl_free(p);
}

void
queue_open(int n)
{
  release(g.queue);
  g.queue = static_cast<int *>(utl_calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(int)));
  g.front = g.tail = 0;
}
void
queue_reopen(void)
{
  g.front = g.tail = 0;
}
void
enqueue(int v)
{
  g.queue[g.tail++] = v;
}
int
dequeue(void)
{
  return g.queue[g.front++];
}
bool
queue_empty(void)
{
  return g.front == g.tail;
}
void
queue_close(void)
{
  release(g.queue);
  g.queue = nullptr;
  g.front = g.tail = 0;
}

void
free_lists(void)
{
  for (int v = 0; g.vtx && v < g.nvtx; v++)
    for (Tadj *a = g.vtx[v].edg; a;) {
      Tadj *next = a->next;
      utl_free(a);
      a = next;
    }
}

bool
joined(int a, int b)
{
  for (const Tadj *e = g.vtx[a].edg; e; e = e->next)
    if (e->to == b)
      return true;
  return false;
}

void
join(int a, int b)
{
  auto *e = static_cast<Tadj *>(utl_malloc(sizeof(Tadj)));
  e->to = b;
  e->from = a;
  e->next = nullptr;
  // Appended, so that the lists keep the order in which the neighbours were met.
  Tadj **tail = &g.vtx[a].edg;
  while (*tail)
    tail = &(*tail)->next;
  *tail = e;
  g.vtx[a].degree++;
}

// Every list by increasing degree of the neighbour, equal degrees in their order; numbers
// cleared.
void
sortadj(void)
{
  for (int v = 0; v < g.nvtx; v++) {
    std::vector<Tadj *> list;
    for (Tadj *e = g.vtx[v].edg; e; e = e->next)
      list.push_back(e);
    std::stable_sort(list.begin(), list.end(), [](const Tadj *a, const Tadj *b) {
      return g.vtx[a->to].degree < g.vtx[b->to].degree;
    });
    g.vtx[v].edg = list.empty() ? nullptr : list[0];
    for (size_t i = 0; i < list.size(); i++)
      list[i]->next = i + 1 < list.size() ? list[i + 1] : nullptr;
    g.vtx[v].visited = 0;
  }
}

// Breadth-first levels (from 1) from root over the unnumbered vertices; 0 for those not met.
// Answers the depth; fol becomes the first vertex met on the deepest level.
int
lbfs(int root, int *level)
{
  std::fill(level, level + g.nvtx, 0);
  queue_reopen();
  level[root] = 1;
  enqueue(root);
  int depth = 1;
  g.fol = root;
  while (!queue_empty()) {
    const int v = dequeue();
    for (const Tadj *e = g.vtx[v].edg; e; e = e->next) {
      const int w = e->to;
      if (level[w] || g.vtx[w].visited)
        continue;
      level[w] = level[v] + 1;
      if (level[w] > depth) {
        depth = level[w];
        g.fol = w;
      }
      enqueue(w);
    }
  }
  return depth;
}

// The two ends of a pseudo-diameter of the part holding the unnumbered vertex of smallest
// degree; its depth, 0 when every vertex is numbered. lv holds the levels from vroot.
int
pseudoperipherical(void)
{
  int start = -1;
  for (int v = 0; v < g.nvtx; v++)
    if (!g.vtx[v].visited && (start < 0 || g.vtx[v].degree < g.vtx[start].degree))
      start = v;
  if (start < 0)
    return 0;
  g.vroot = start;
  int depth = lbfs(g.vroot, g.lv);
  // Each search moves to the far end; the depth is bounded by the vertex count.
  for (int guard = 0; guard <= g.nvtx; guard++) {
    g.uroot = g.vroot;
    g.vroot = g.fol;
    const int d = lbfs(g.vroot, g.lv);
    if (d <= depth) {
      depth = d;
      break;
    }
    depth = d;
  }
  return depth;
}

// Level - 1 of every vertex of the part from root (-1 outside it).
void
computelevel(int root, int *level)
{
  lbfs(root, level);
  for (int v = 0; v < g.nvtx; v++)
    level[v] -= 1;
}

int
width_of(const int *level, int k)
{
  std::vector<int> size(static_cast<size_t>(k), 0);
  int w = 0;
  for (int v = 0; v < g.nvtx; v++)
    if (level[v] >= 0 && level[v] < k)
      w = std::max(w, ++size[static_cast<size_t>(level[v])]);
  return w;
}

// True when the levels from uroot are the narrower (also on a tie).
bool
findsmallerwidth(int k)
{
  return width_of(g.lu, k) <= width_of(g.lv, k);
}

// The connected parts of the vertices flagged in free_v, largest first (stable).
std::vector<std::vector<int>>
conected(const std::vector<char> &free_v)
{
  std::vector<std::vector<int>> parts;
  std::vector<char> seen(static_cast<size_t>(g.nvtx), 0);
  Tcomponent *list = nullptr, **tail = &list;
  for (int v = 0; v < g.nvtx; v++) {
    if (!free_v[static_cast<size_t>(v)] || seen[static_cast<size_t>(v)])
      continue;
    auto *c = static_cast<Tcomponent *>(utl_malloc(sizeof(Tcomponent)));
    c->root = v;
    c->next = nullptr;
    *tail = c;
    tail = &c->next;
  }
  for (Tcomponent *c = list; c; c = c->next) {
    if (seen[static_cast<size_t>(c->root)])
      continue;
    std::vector<int> part{c->root};
    seen[static_cast<size_t>(c->root)] = 1;
    for (size_t i = 0; i < part.size(); i++)
      for (const Tadj *e = g.vtx[part[i]].edg; e; e = e->next)
        if (free_v[static_cast<size_t>(e->to)] && !seen[static_cast<size_t>(e->to)]) {
          seen[static_cast<size_t>(e->to)] = 1;
          part.push_back(e->to);
        }
    parts.push_back(std::move(part));
  }
  while (list) {
    Tcomponent *next = list->next;
    utl_free(list);
    list = next;
  }
  std::stable_sort(parts.begin(), parts.end(),
                   [](const auto &a, const auto &b) { return a.size() > b.size(); });
  return parts;
}

// Largest level the part would make under the given levels.
int
setlevel(const std::vector<int> &part,
         const std::vector<int> &size,
         const int *lev,
         bool reversed,
         int k)
{
  std::vector<int> add(size.size(), 0);
  for (int v : part)
    add[static_cast<size_t>(std::clamp(reversed ? k - 1 - lev[v] : lev[v], 0, k - 1))]++;
  int h = 0;
  for (size_t l = 0; l < size.size(); l++)
    if (add[l])
      h = std::max(h, size[l] + add[l]);
  return h;
}

// The GPS level of every vertex of the part; answers whether the first part took the
// reversed levels from uroot (-1 when there was no part).
int
newlevel(int k, bool prefer_u, std::vector<int> *level)
{
  std::vector<int> size(static_cast<size_t>(k), 0);
  std::vector<char> free_v(static_cast<size_t>(g.nvtx), 0);
  for (int v = 0; v < g.nvtx; v++) {
    if (g.lv[v] < 0)
      continue;
    if (g.lv[v] == k - 1 - g.lu[v]) {
      (*level)[static_cast<size_t>(v)] = g.lv[v];
      size[static_cast<size_t>(g.lv[v])]++;
    } else {
      free_v[static_cast<size_t>(v)] = 1;
    }
  }
  int first = -1;
  for (const std::vector<int> &part : conected(free_v)) {
    const int h0 = setlevel(part, size, g.lv, false, k);
    const int l0 = setlevel(part, size, g.lu, true, k);
    const bool take_u = l0 < h0 || (l0 == h0 && prefer_u);
    if (first < 0)
      first = take_u ? 1 : 0;
    for (int v : part) {
      const int l = std::clamp(take_u ? k - 1 - g.lu[v] : g.lv[v], 0, k - 1);
      (*level)[static_cast<size_t>(v)] = l;
      size[static_cast<size_t>(l)]++;
    }
  }
  return first;
}

// Consecutive blocks of numbers per level from next + 1; breadth-first from vroot each vertex
// takes the next free number of its level. Answers the last number given.
int
renumber(int k, const std::vector<int> &level, int next)
{
  std::vector<int> start(static_cast<size_t>(k) + 1, 0);
  for (int v = 0; v < g.nvtx; v++)
    if (g.lv[v] >= 0)
      start[static_cast<size_t>(level[static_cast<size_t>(v)]) + 1]++;
  start[0] = next + 1;
  for (int l = 1; l <= k; l++)
    start[static_cast<size_t>(l)] += start[static_cast<size_t>(l) - 1];
  std::vector<char> seen(static_cast<size_t>(g.nvtx), 0);
  queue_reopen();
  enqueue(g.vroot);
  seen[static_cast<size_t>(g.vroot)] = 1;
  int last = next;
  while (!queue_empty()) {
    const int v = dequeue();
    g.vtx[v].visited = start[static_cast<size_t>(level[static_cast<size_t>(v)])]++;
    last = std::max(last, g.vtx[v].visited);
    for (const Tadj *e = g.vtx[v].edg; e; e = e->next)
      if (!seen[static_cast<size_t>(e->to)] && g.lv[e->to] >= 0) {
        seen[static_cast<size_t>(e->to)] = 1;
        enqueue(e->to);
      }
  }
  return last;
}

void
reverse_numbers(void)
{
  for (int v = 0; v < g.nvtx; v++)
    g.vtx[v].visited = g.nvtx - g.vtx[v].visited + 1;
}

int *
result_from_zero(void)
{
  auto *r =
      static_cast<int *>(utl_calloc(static_cast<size_t>(g.nvtx > 0 ? g.nvtx : 1), sizeof(int)));
  for (int v = 0; v < g.nvtx; v++)
    r[v] = g.vtx[v].visited - 1;
  return r;
}

void
cuthill_mckee(void)
{
  sortadj();
  int next = 0;
  while (pseudoperipherical()) {
    queue_reopen();
    g.vtx[g.uroot].visited = ++next;
    enqueue(g.uroot);
    while (!queue_empty()) {
      const int v = dequeue();
      for (const Tadj *e = g.vtx[v].edg; e; e = e->next)
        if (!g.vtx[e->to].visited) {
          g.vtx[e->to].visited = ++next;
          enqueue(e->to);
        }
    }
  }
}

// GPS over every part; 1 when the last part's first level part took the reversed levels.
bool
gps(void)
{
  sortadj();
  int next = 0;
  bool kept = false;
  std::vector<int> level(static_cast<size_t>(g.nvtx), 0);
  for (int k = pseudoperipherical(); k > 0; k = pseudoperipherical()) {
    if (g.vtx[g.uroot].degree < g.vtx[g.vroot].degree)
      std::swap(g.uroot, g.vroot);
    computelevel(g.vroot, g.lv);
    computelevel(g.uroot, g.lu);
    const bool prefer_u = findsmallerwidth(k);
    kept = newlevel(k, prefer_u, &level) == 1;
    next = renumber(k, level, next);
  }
  return kept;
}

// ---- The analysis tables as graphs

struct Conn {
  std::vector<std::vector<int>> nodes; ///< 1..E, node numbers of each element
};

bool
read_conn(Conn *c)
{
  if (!ait.nodes || !ait.elems || ait.num_elems < 1)
    return false;
  c->nodes.assign(static_cast<size_t>(ait.num_elems) + 1, {});
  std::vector<int> buf(AIT_MAX_ELEM_NODES);
  for (aitElem k = 1; k <= ait.num_elems; k++) {
    int count = 0;
    if (AitGetConnectivity(k, &count, buf.data()) != 1)
      continue;
    for (int j = 0; j < count && j < AIT_MAX_ELEM_NODES; j++)
      if (ait_node_ok(buf[static_cast<size_t>(j)]))
        c->nodes[static_cast<size_t>(k)].push_back(buf[static_cast<size_t>(j)]);
  }
  return true;
}

// Elements of every node (1..N), in element order, once each.
std::vector<std::vector<int>>
elems_of_nodes(const Conn &c)
{
  std::vector<std::vector<int>> about(static_cast<size_t>(ait.num_nodes) + 1);
  for (size_t k = 1; k < c.nodes.size(); k++)
    for (int n : c.nodes[k]) {
      auto &list = about[static_cast<size_t>(n)];
      if (list.empty() || list.back() != static_cast<int>(k))
        list.push_back(static_cast<int>(k));
    }
  return about;
}

int *
ordered(int algorithm)
{
  int *r = nullptr;
  switch (algorithm) {
  case 1:
    r = RedRCM();
    break;
  case 2:
    r = RedGPS();
    break;
  case 3:
    r = RedRGPS();
    break;
  case 4:
    r = RedNGPS();
    break;
  default:
    r = RedCM();
    break;
  }
  return r;
}

int *
run_driver(int algorithm)
{
  int bw = 0, pr = 0;
  RedComputeBP(&bw, &pr);
  utl_echo_printf("\nInitial: bandwidth = %d   profile = %d\n", bw, pr);
  int *r = ordered(algorithm);
  RedComputeBP(&bw, &pr);
  utl_echo_printf("\n bandwidth = %d   profile = %d\n", bw, pr);
  const int n = g.nvtx;
  RedEndGraph();
  for (int i = 0; r && i < n; i++)
    r[i] += 1;
  return r;
}

// Sloan rows of ragged neighbour lists, 1-based, entry 0 the item itself.
int *
sloan_of(const std::vector<std::vector<int>> &nbrs)
{
  const int n = static_cast<int>(nbrs.size()) - 1;
  std::vector<std::vector<int>> rows(nbrs.size());
  std::vector<const int *> ptrs(nbrs.size(), nullptr);
  std::vector<int> num_col(nbrs.size(), 0);
  for (int i = 1; i <= n; i++) {
    rows[static_cast<size_t>(i)].push_back(i);
    rows[static_cast<size_t>(i)].insert(rows[static_cast<size_t>(i)].end(),
                                        nbrs[static_cast<size_t>(i)].begin(),
                                        nbrs[static_cast<size_t>(i)].end());
    ptrs[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].data();
    num_col[static_cast<size_t>(i)] = static_cast<int>(nbrs[static_cast<size_t>(i)].size());
  }
  std::vector<int> renum(static_cast<size_t>(n) + 1, 0);
  if (!profmin(n, num_col.data(), ptrs.data(), renum.data()))
    return nullptr;
  auto *r = static_cast<int *>(utl_calloc(static_cast<size_t>(n), sizeof(int)));
  for (int i = 1; i <= n; i++)
    r[i - 1] = renum[static_cast<size_t>(i)];
  return r;
}

void
add_once(std::vector<int> *list, int v)
{
  if (std::find(list->begin(), list->end(), v) == list->end())
    list->push_back(v);
}

// ---- Sloan's profile reduction (S. W. Sloan, "A Fortran program for profile and wavefront
// reduction", 1989)

struct Sloan {
  int n;
  const int *deg;
  const int *const *adj;
  const int *renum;
  int nbr(int i, int j) const
  {
    return adj[i][j + 1];
  }
};

// Rooted level structure over the unnumbered items of the root's part; levels from 1 into
// level. Stops once a level reaches abandon items (answers false then).
bool
rootls(const Sloan &s,
       int root,
       int abandon,
       std::vector<int> *level,
       int *depth,
       int *width,
       std::vector<int> *last)
{
  std::fill(level->begin(), level->end(), 0);
  std::vector<int> cur{root};
  (*level)[static_cast<size_t>(root)] = 1;
  *depth = 1;
  *width = 1;
  if (abandon <= 1)
    return false;
  for (;;) {
    std::vector<int> nxt;
    for (int v : cur)
      for (int j = 0; j < s.deg[v]; j++) {
        const int w = s.nbr(v, j);
        if ((*level)[static_cast<size_t>(w)] || s.renum[w])
          continue;
        (*level)[static_cast<size_t>(w)] = *depth + 1;
        nxt.push_back(w);
      }
    if (nxt.empty())
      break;
    *width = std::max(*width, static_cast<int>(nxt.size()));
    if (*width >= abandon)
      return false;
    ++*depth;
    cur = std::move(nxt);
  }
  *last = cur;
  return true;
}

// Insertion sort of the items by degree.
void
isorti(const Sloan &s, std::vector<int> *items)
{
  for (size_t i = 1; i < items->size(); i++) {
    const int v = (*items)[i];
    size_t j = i;
    while (j > 0 && s.deg[(*items)[j - 1]] > s.deg[v]) {
      (*items)[j] = (*items)[j - 1];
      j--;
    }
    (*items)[j] = v;
  }
}

// Start and end of a pseudo-diameter; dist holds every item's distance from the end (from 0,
// -1 outside the part).
void
diamtr(const Sloan &s, int *start, int *end, std::vector<int> *dist)
{
  int st = 0;
  for (int i = 1; i <= s.n; i++)
    if (!s.renum[i] && (!st || s.deg[i] < s.deg[st]))
      st = i;
  std::vector<int> level(static_cast<size_t>(s.n) + 1, 0), scratch = level;
  int e = st;
  for (int guard = 0; guard <= s.n; guard++) {
    int depth = 0, width = 0;
    std::vector<int> last;
    rootls(s, st, s.n + 2, &level, &depth, &width, &last);
    isorti(s, &last);
    std::vector<int> kept;
    for (int v : last)
      if (kept.empty() || s.deg[kept.back()] != s.deg[v])
        kept.push_back(v);
    int best = s.n + 2;
    int deeper = 0;
    e = st;
    for (int v : kept) {
      int d = 0, w = 0;
      std::vector<int> l2;
      if (!rootls(s, v, best, &scratch, &d, &w, &l2))
        continue;
      if (d > depth) {
        deeper = v;
        break;
      }
      if (w < best) {
        best = w;
        e = v;
      }
    }
    if (!deeper)
      break;
    st = deeper;
  }
  int d = 0, w = 0;
  std::vector<int> l2;
  rootls(s, e, s.n + 2, &level, &d, &w, &l2);
  for (int i = 0; i <= s.n; i++)
    (*dist)[static_cast<size_t>(i)] = level[static_cast<size_t>(i)] - 1;
  *start = st;
  *end = e;
}

enum Status : int { Inactive = 0, Preactive = 1, Active = 2, Numbered = 3 };

// Numbers the part of start by Sloan's priorities from next + 1; answers the last number.
int
numbers(const Sloan &s, int *renum, int start, const std::vector<int> &dist, int next)
{
  constexpr int W1 = 1, W2 = 2;
  std::vector<int> prio(static_cast<size_t>(s.n) + 1, 0);
  std::vector<int> status(static_cast<size_t>(s.n) + 1, Inactive);
  for (int i = 1; i <= s.n; i++)
    if (dist[static_cast<size_t>(i)] >= 0 && !renum[i])
      prio[static_cast<size_t>(i)] = W1 * dist[static_cast<size_t>(i)] - W2 * (s.deg[i] + 1);
  std::vector<int> queue{start};
  status[static_cast<size_t>(start)] = Preactive;
  auto raise = [&](int v) { prio[static_cast<size_t>(v)] += W2; };
  auto queue_if_inactive = [&](int v) {
    if (status[static_cast<size_t>(v)] == Inactive) {
      status[static_cast<size_t>(v)] = Preactive;
      queue.push_back(v);
    }
  };
  while (!queue.empty()) {
    size_t at = 0;
    for (size_t q = 1; q < queue.size(); q++)
      if (prio[static_cast<size_t>(queue[q])] > prio[static_cast<size_t>(queue[at])])
        at = q;
    const int i = queue[at];
    queue.erase(queue.begin() + static_cast<long>(at));
    if (status[static_cast<size_t>(i)] == Preactive)
      for (int j = 0; j < s.deg[i]; j++) {
        const int w = s.nbr(i, j);
        raise(w);
        queue_if_inactive(w);
      }
    renum[i] = ++next;
    status[static_cast<size_t>(i)] = Numbered;
    for (int j = 0; j < s.deg[i]; j++) {
      const int w = s.nbr(i, j);
      if (status[static_cast<size_t>(w)] != Preactive)
        continue;
      status[static_cast<size_t>(w)] = Active;
      raise(w);
      for (int m = 0; m < s.deg[w]; m++) {
        const int x = s.nbr(w, m);
        if (status[static_cast<size_t>(x)] == Numbered)
          continue;
        raise(x);
        queue_if_inactive(x);
      }
    }
  }
  return next;
}

// Profile of the numbering num[1..n] (the identity when null).
int
ait_profil(const Sloan &s, const int *num)
{
  auto at = [num](int i) { return num ? num[i] : i; };
  int profile = s.n;
  for (int i = 1; i <= s.n; i++) {
    int low = at(i);
    for (int j = 0; j < s.deg[i]; j++)
      low = std::min(low, at(s.nbr(i, j)));
    profile += at(i) - low;
  }
  return profile;
}

// "reorder.dat" with the new numbers, replaced only when complete.
bool
write_reorder(const int *nw, long n)
{
  const char *name = "reorder.dat";
  const std::string tmp = std::string(name) + ".tmp";
  FILE *fp = std::fopen(tmp.c_str(), "w");
  if (!fp) {
    utl_echo_printf("Cannot open %s for writing.\n", name);
    return false;
  }
  bool ok = true;
  for (long k = 0; ok && k < n; k++)
    ok = std::fprintf(fp, "%d\n", nw[k]) > 0;
  ok = std::fflush(fp) == 0 && ok;
  ok = std::fclose(fp) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), name) != 0) {
    std::remove(tmp.c_str());
    utl_echo_printf("Cannot write %s.\n", name);
    return false;
  }
  return true;
}

// A permutation of 1..n: every new number once.
bool
is_permutation(const int *nw, long n)
{
  std::vector<char> seen(static_cast<size_t>(n) + 1, 0);
  for (long k = 0; k < n; k++) {
    if (nw[k] < 1 || nw[k] > n || seen[static_cast<size_t>(nw[k])])
      return false;
    seen[static_cast<size_t>(nw[k])] = 1;
  }
  return true;
}

template <typename T>
void
permute(T *table, const int *nw, long n)
{
  std::vector<T> old(table + 1, table + n + 1);
  for (long k = 1; k <= n; k++)
    table[nw[k - 1]] = old[static_cast<size_t>(k - 1)];
}

// The layers of a face or of a node stack are numbered consecutively from the number the mesh
// entity carries, so only tables of single layers can be moved item by item.
bool
tables_movable(void)
{
  if (!ait.nodes || !ait.elems || !aitElc || aitElc->hash_created || aitElc->kdtree_created)
    return false;
  for (long k = 1; k <= ait.num_nodes; k++)
    if (ait.nodes[k].num_layers > 1) {
      utl_echo_printf("Renumbering of layered shells is not supported.\n");
      return false;
    }
  for (long k = 1; k <= ait.num_elems; k++)
    if (ait.elems[k].layer_num != 0) {
      utl_echo_printf("Renumbering of layered shells is not supported.\n");
      return false;
    }
  return true;
}

// The Sloan ordering of n items once "reorder.dat" holds it; null (nothing written) when the
// tables cannot move or the ordering fails.
int *
written_order(int *(*order)(void), long n)
{
  if (!tables_movable())
    return nullptr;
  int *nw = order();
  if (!nw || !is_permutation(nw, n) || !write_reorder(nw, n)) {
    release(nw);
    return nullptr;
  }
  return nw;
}

} // namespace

// ---- The bandwidth graph

int
RedInitGraph(int nvtx)
{
  if (nvtx < 0)
    return 0;
  RedEndGraph();
  g.nvtx = nvtx;
  const size_t n = static_cast<size_t>(nvtx > 0 ? nvtx : 1);
  g.vtx = static_cast<Tvtx *>(utl_calloc(n, sizeof(Tvtx)));
  g.lv = static_cast<int *>(utl_calloc(n, sizeof(int)));
  g.lu = static_cast<int *>(utl_calloc(n, sizeof(int)));
  for (int v = 0; v < nvtx; v++)
    g.vtx[v].visited = v + 1;
  queue_open(nvtx);
  return 1;
}

void
RedEndGraph(void)
{
  free_lists();
  release(g.vtx);
  release(g.lv);
  release(g.lu);
  queue_close();
  g = Graph{};
}

int
RedAddElement(int n, const int *incidence)
{
  if (!g.vtx || !incidence)
    return n;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      const int a = incidence[i], b = incidence[j];
      if (a == b || a < 0 || b < 0 || a >= g.nvtx || b >= g.nvtx || joined(a, b))
        continue;
      join(a, b);
    }
  return n;
}

void
RedComputeBP(int *bandwidth, int *profile)
{
  int bw = 0, pr = 0;
  for (int v = 0; g.vtx && v < g.nvtx; v++) {
    int m = g.vtx[v].visited;
    for (const Tadj *e = g.vtx[v].edg; e; e = e->next)
      m = std::min(m, g.vtx[e->to].visited);
    const int d = g.vtx[v].visited - m;
    bw = std::max(bw, d + 1);
    pr += d;
  }
  if (bandwidth)
    *bandwidth = bw;
  if (profile)
    *profile = g.vtx ? pr + g.nvtx : 0;
}

int *
RedCM(void)
{
  if (!g.vtx)
    return nullptr;
  cuthill_mckee();
  return result_from_zero();
}

int *
RedRCM(void)
{
  if (!g.vtx)
    return nullptr;
  cuthill_mckee();
  reverse_numbers();
  return result_from_zero();
}

int *
RedGPS(void)
{
  if (!g.vtx)
    return nullptr;
  if (!gps())
    reverse_numbers();
  return result_from_zero();
}

int *
RedRGPS(void)
{
  if (!g.vtx)
    return nullptr;
  gps();
  reverse_numbers();
  return result_from_zero();
}

int *
RedNGPS(void)
{
  if (!g.vtx)
    return nullptr;
  gps();
  return result_from_zero();
}

// ---- Drivers over the analysis tables

int *
reorder_nodes(int algorithm)
{
  Conn c;
  if (!read_conn(&c))
    return nullptr;
  RedInitGraph(static_cast<int>(ait.num_nodes));
  for (size_t k = 1; k < c.nodes.size(); k++) {
    std::vector<int> inc;
    for (int n : c.nodes[k])
      inc.push_back(n - 1);
    RedAddElement(static_cast<int>(inc.size()), inc.data());
  }
  return run_driver(algorithm);
}

int *
reorder_elems(int algorithm)
{
  Conn c;
  if (!read_conn(&c))
    return nullptr;
  RedInitGraph(static_cast<int>(ait.num_elems));
  for (const std::vector<int> &elems : elems_of_nodes(c)) {
    std::vector<int> inc;
    for (int e : elems)
      inc.push_back(e - 1);
    RedAddElement(static_cast<int>(inc.size()), inc.data());
  }
  return run_driver(algorithm);
}

int *
reorder_elems_Sloan(void)
{
  Conn c;
  if (!read_conn(&c))
    return nullptr;
  const std::vector<std::vector<int>> about = elems_of_nodes(c);
  std::vector<std::vector<int>> nbrs(static_cast<size_t>(ait.num_elems) + 1);
  for (size_t i = 1; i < nbrs.size(); i++) {
    for (int n : c.nodes[i])
      for (int j : about[static_cast<size_t>(n)])
        if (j != static_cast<int>(i))
          add_once(&nbrs[i], j);
    std::sort(nbrs[i].begin(), nbrs[i].end());
  }
  return sloan_of(nbrs);
}

int *
reorder_nodes_Sloan(void)
{
  Conn c;
  if (!read_conn(&c))
    return nullptr;
  std::vector<std::vector<int>> nbrs(static_cast<size_t>(ait.num_nodes) + 1);
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(int)));
  for (aitNode p = 1; p <= ait.num_nodes; p++) {
    if (AitGetElemsAboutNode(p, list) != 1)
      continue;
    for (lstPos pos = lstFIRST(list); pos && pos != lstEND(list); pos = lstNEXT(list, pos)) {
      lstPtr d = nullptr;
      lstRETRIEVE(list, pos, &d);
      const int e = d ? *reinterpret_cast<int *>(d) : 0;
      if (e < 1 || e > ait.num_elems)
        continue;
      for (int n : c.nodes[static_cast<size_t>(e)])
        if (n != p)
          add_once(&nbrs[static_cast<size_t>(p)], n);
    }
  }
  lstFREE(&list);
  return sloan_of(nbrs);
}

int
profmin(int n, const int *num_col, const int *const *ndstk, int *renum)
{
  if (n < 0 || (n > 0 && (!num_col || !ndstk || !renum)))
    return 0;
  for (int i = 1; i <= n; i++) {
    if (num_col[i] < 0 || (num_col[i] > 0 && !ndstk[i]))
      return 0;
    for (int j = 1; j <= num_col[i]; j++)
      if (ndstk[i][j] < 1 || ndstk[i][j] > n || ndstk[i][j] == i)
        return 0;
  }
  for (int i = 0; i <= n; i++)
    renum[i] = 0;
  const Sloan s{n, num_col, ndstk, renum};
  std::vector<int> dist(static_cast<size_t>(n) + 1, -1);
  int next = 0;
  while (next < n) {
    int start = 0, end = 0;
    diamtr(s, &start, &end, &dist);
    next = numbers(s, renum, start, dist, next);
  }
  const int old_profile = ait_profil(s, nullptr);
  const int new_profile = ait_profil(s, renum);
  // An ordering that gains nothing keeps the numbering the caller has.
  if (old_profile <= new_profile)
    for (int i = 1; i <= n; i++)
      renum[i] = i;
  utl_echo_printf("Old profile: %d    New profile: %d\n", old_profile, new_profile);
  return 1;
}

// ---- Applying an ordering to the tables

int
AitReorderNodes(void)
{
  const long n = ait.num_nodes;
  int *nw = written_order(reorder_nodes_Sloan, n);
  if (!nw)
    return 0;
  permute(ait.nodes, nw, n);
  permute(aitElc->node_info, nw, n);
  for (long k = 1; k <= n; k++)
    aitElc->node_info[k].node_num = static_cast<int>(k);
  if (aitElc->node_resp) {
    permute(aitElc->node_resp, nw, n);
    for (long k = 1; k <= n; k++)
      aitElc->node_resp[k].node_num = static_cast<int>(k);
  }
  for (int e = 1; aitElc->elem_info && e <= aitElc->num_elems; e++) {
    elcElemInfo &ei = aitElc->elem_info[e];
    for (int j = 0; ei.connectivity && j < ei.num_nodes; j++)
      if (ei.connectivity[j] >= 1 && ei.connectivity[j] <= n)
        ei.connectivity[j] = nw[ei.connectivity[j] - 1];
  }
  // A mesh entity carries the number of its layer-0 node.
  AitOnLevel on(MSH_MODEL);
  for (long k = 1; k <= n; k++) {
    const aitNodeMapping &m = ait.nodes[k];
    if (!m.top || m.layer_num != 0)
      continue;
    if (m.type == VERTEX)
      sas_msh_vertex(SET_NODE_NUM, ait_a(static_cast<Vertex *>(m.top)->a_ptr), k, 0, 0);
    else if (m.type == EDGE)
      sas_msh_edge(SET_NODE_NUM, ait_a(static_cast<Edge *>(m.top)->a_ptr), k, 0, 0);
  }
  ait_index_nodes();
  release(nw);
  return 1;
}

int
AitReorderElements(void)
{
  const long n = ait.num_elems;
  int *nw = written_order(reorder_elems_Sloan, n);
  if (!nw)
    return 0;
  permute(ait.elems, nw, n);
  permute(aitElc->elem_info, nw, n);
  for (long k = 1; k <= n; k++)
    aitElc->elem_info[k].elem_num = static_cast<int>(k);
  if (aitElc->elem_resp) {
    permute(aitElc->elem_resp, nw, n);
    for (long k = 1; k <= n; k++)
      aitElc->elem_resp[k].elem_num = static_cast<int>(k);
  }
  if (aitCrkElem.elem_info && aitCrkElem.num_elems == n) {
    permute(aitCrkElem.elem_info, nw, n);
    for (long k = 1; k <= n; k++) {
      aitCrkElemInfo &c = aitCrkElem.elem_info[k];
      c.num = k;
      if (c.mate >= 1 && c.mate <= n)
        c.mate = nw[c.mate - 1];
    }
  }
  for (int i = 0; aitElc->crk_elems && i < aitElc->num_crk_elems; i++)
    if (aitElc->crk_elems[i] >= 1 && aitElc->crk_elems[i] <= n)
      aitElc->crk_elems[i] = nw[aitElc->crk_elems[i] - 1];
  AitOnLevel on(MSH_MODEL);
  for (long k = 1; k <= n; k++) {
    const aitElemMapping &m = ait.elems[k];
    if (m.top && m.type == FACE && m.layer_num == 0)
      sas_msh_face(SET_BEMELEM_NUM, ait_a(static_cast<Face *>(m.top)->a_ptr), k, 0, 0);
  }
  release(nw);
  return 1;
}

void
AitReorderShellElements(void)
{}
