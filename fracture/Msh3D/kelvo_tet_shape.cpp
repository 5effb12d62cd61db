// Shape and volume of tetrahedra and the improvement of a mesh by 2-3 face swaps and 3-2 edge
// swaps.
#include "Msh3D/kelvo_tet_shape.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Inverse of the edge matrix of the regular tetrahedron of unit edge, row by row.
constexpr double kWinv[3][3] = {
    {1.0, -0.577350269, -0.408248291}, {0.0, 1.154700539, -0.408248291}, {0.0, 0.0, 1.224744872}};

// The two tetrahedra of a 3-2 swap as places in its node list (edge e0, e1, then the ring).
constexpr int N3_0[4] = {2, 3, 4, 0};
constexpr int N3_1[4] = {3, 2, 4, 1};
constexpr int N3_0r[4] = {3, 2, 4, 0};
constexpr int N3_1r[4] = {2, 3, 4, 1};

constexpr double kFaceSwapLimit = 0.4;
constexpr double kEdgeSwapLimit = 0.5;
constexpr double kEdgeSwapMinVolume = 0.00001;

// The candidate order of the swaps: faces and edges are taken by the sum of their ids modulo
// 500, newest first for equal values: the conflict rule depends on that order.
constexpr int kSwapOrderChains = 500;

int
chain_of(long long sum)
{
  // the same remainder; an unsigned one is cheaper
  if (sum >= 0)
    return static_cast<int>(static_cast<unsigned long long>(sum) % kSwapOrderChains);
  return static_cast<int>(sum % kSwapOrderChains);
}

double
det3(const double m[3][3])
{
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

const double *
pos(Msh3DBdryNodeList node_list, int v)
{
  return node_list[v].coord;
}

int
measure(Msh3DBdryNodeList node_list, const int t[4], double *vol, double *shp)
{
  return Msh3DTetShapeMeasure(pos(node_list, t[0]), pos(node_list, t[1]), pos(node_list, t[2]),
                              pos(node_list, t[3]), vol, shp);
}

int
flavor(Msh3DBdryNodeList node_list, int a, int b, int c, int d)
{
  double coords[4][3];
  const int v[4] = {a, b, c, d};
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 3; k++)
      coords[i][k] = node_list[v[i]].coord[k];
  return t4_elem_flavor(coords);
}

struct FaceKeyHash {
  size_t operator()(const std::array<int, 3> &f) const
  {
    std::uint64_t h = static_cast<std::uint32_t>(f[0]);
    h = h * 0x100000001B3ull ^ static_cast<std::uint32_t>(f[1]);
    h = h * 0x100000001B3ull ^ static_cast<std::uint32_t>(f[2]);
    return static_cast<size_t>(h * 0x9E3779B97F4A7C15ull >> 13);
  }
};

std::array<int, 3>
sorted3(int a, int b, int c)
{
  // a sorting network: the order std::sort gives, in three steps
  if (a > b)
    std::swap(a, b);
  if (b > c)
    std::swap(b, c);
  if (a > b)
    std::swap(a, b);
  return {a, b, c};
}

// The boundary faces or edges by their sorted ids (the third 0 for an edge), in one array probed
// linearly: made once per pass, without an allocation per entry.
class KeySet {
public:
  explicit KeySet(size_t n)
  {
    size_t size = 16;
    while (size < 2 * n)
      size *= 2;
    slots_.assign(size, Slot{});
  }
  void insert(const std::array<int, 3> &k)
  {
    for (size_t i = FaceKeyHash()(k) & mask();; i = (i + 1) & mask()) {
      Slot &s = slots_[i];
      if (!s.used) {
        s = {k, 1};
        return;
      }
      if (s.key == k)
        return;
    }
  }
  bool has(const std::array<int, 3> &k) const
  {
    for (size_t i = FaceKeyHash()(k) & mask();; i = (i + 1) & mask()) {
      const Slot &s = slots_[i];
      if (!s.used)
        return false;
      if (s.key == k)
        return true;
    }
  }

private:
  struct Slot {
    std::array<int, 3> key{};
    int used = 0;
  };
  size_t mask() const
  {
    return slots_.size() - 1;
  }
  std::vector<Slot> slots_;
};

std::array<int, 3>
edge_key(int a, int b)
{
  return {std::min(a, b), std::max(a, b), 0};
}

// The nodes of the boundary faces or edges: a face or edge with a node off the boundary is not
// one of them, which a look at a small array settles before any probe of the set.
class BoundaryNodes {
public:
  void mark(int v)
  {
    if (v < 0) {
      negative_ = true;
      return;
    }
    if (static_cast<size_t>(v) >= on_.size())
      on_.resize(static_cast<size_t>(v) + 1, 0);
    on_[static_cast<size_t>(v)] = 1;
  }
  bool all(const int *v, int n) const
  {
    for (int i = 0; i < n; i++) {
      if (v[i] < 0 ? !negative_
                   : static_cast<size_t>(v[i]) >= on_.size() || !on_[static_cast<size_t>(v[i])])
        return false;
    }
    return true;
  }

private:
  std::vector<unsigned char> on_;
  bool negative_ = false; // some boundary id is negative: such ids are not sorted out
};

// Conflicts between candidate swaps that share a tetrahedron: of two, the one with the smaller
// smallest shape goes (the later one on equal values). Walking, for each standing record, only
// the later records that share one of its tetrahedra (through per-tetrahedron lists, ascending)
// gives the same outcome as comparing every pair in order.
template <class Rec, class Tets>
void
settle_conflicts(std::vector<Rec> &recs, Tets tets_of)
{
  // The records of each tetrahedron, ascending, in one array: by_tet[start[t]] on.
  const int num = static_cast<int>(recs.size());
  int top = -1;
  for (int i = 0; i < num; i++)
    for (int t : tets_of(recs[i]))
      top = std::max(top, t);
  std::vector<int> start(static_cast<size_t>(top) + 2, 0);
  for (int i = 0; i < num; i++)
    for (int t : tets_of(recs[i]))
      start[static_cast<size_t>(t) + 1]++;
  for (size_t t = 1; t < start.size(); t++)
    start[t] += start[t - 1];
  std::vector<int> by_tet(static_cast<size_t>(start.back()));
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < num; i++)
      for (int t : tets_of(recs[i]))
        by_tet[static_cast<size_t>(fill[static_cast<size_t>(t)]++)] = i;
  }
  std::vector<int> later;
  for (int i = 0; i < num; i++) {
    if (!recs[i].flag)
      continue;
    later.clear();
    for (int t : tets_of(recs[i]))
      for (int k = start[static_cast<size_t>(t)]; k < start[static_cast<size_t>(t) + 1]; k++)
        if (by_tet[static_cast<size_t>(k)] > i)
          later.push_back(by_tet[static_cast<size_t>(k)]);
    std::sort(later.begin(), later.end());
    later.erase(std::unique(later.begin(), later.end()), later.end());
    for (int j : later) {
      if (!recs[j].flag)
        continue;
      if (recs[i].min_shape >= recs[j].min_shape) {
        recs[j].flag = 0;
      } else {
        recs[i].flag = 0;
        break;
      }
    }
  }
}

// The largest node id of the element array, −1 for none.
int
largest_id(int num_elems, const int *elements)
{
  int top = -1;
  for (size_t i = 0; i < 4 * static_cast<size_t>(num_elems); i++)
    top = std::max(top, elements[i]);
  return top;
}

// The nodes of the live tetrahedra whose shape is not above a limit (NaN counting as not). A
// face or an edge of which some node is not among them belongs to no such tetrahedron; all of
// its tetrahedra are above the limit, so that the first test of the checks, that the smallest
// of their shapes by fmin is not above it, fails. Its rows, all alike, can be left out of the
// grouping without touching any group that can pass. Negative ids count as such nodes.
class PoorNodes {
public:
  PoorNodes(int num_elems, const int *elements, const double *elem_shape, double limit)
  {
    const int top = largest_id(num_elems, elements);
    on_.assign(static_cast<size_t>(top) + 1, 0);
    for (int e = 0; e < num_elems; e++) {
      const int *t = elements + 4 * static_cast<size_t>(e);
      if (t[0] >= 0 && !(elem_shape[e] > limit))
        for (int k = 0; k < 4; k++)
          if (t[k] >= 0)
            on_[static_cast<size_t>(t[k])] = 1;
    }
  }
  bool all(const int *v, int n) const
  {
    for (int i = 0; i < n; i++)
      if (v[i] >= 0 && !on_[static_cast<size_t>(v[i])])
        return false;
    return true;
  }

private:
  std::vector<unsigned char> on_;
};

// A row of a face or an edge: its key (the ids, smallest first; the third 0 for an edge) and
// its tetrahedron. A row's place in the array is its sequence, the order it was made in.
struct KeyRow {
  int a, b, c;
  int tet;
};

// One of the first three rows of a group.
struct Member {
  int seq;
  int tet;
};

// Groups the rows 0 to count - 1, their ids in lo..hi, by key: a count of each first id puts
// the rows of one first id together, in row order; among them a mark of the last first id each
// second id met leads to the few groups of that pair, so that each row finds its group without
// a sort. Each group is visited once with its size and its first three rows in row order: the
// groups and their rows are those of a sort of the rows by key and row order; only the order in
// which the groups are visited differs, and the visitors do not depend on it.
template <class Visit>
void
group_rows(const KeyRow *rows, int count, int lo, int hi, Visit visit)
{
  if (count == 0)
    return;
  const auto slot = [lo](int v) { return static_cast<size_t>(static_cast<long long>(v) - lo); };
  const size_t range = slot(hi) + 1;
  struct Tail {
    int b, c;
    Member m;
  };
  std::vector<int> end(range, 0);
  for (int s = 0; s < count; s++)
    end[slot(rows[s].a)]++;
  int sum = 0;
  for (int &e : end) {
    const int c = e;
    e = sum;
    sum += c;
  }
  std::unique_ptr<Tail[]> tails(new Tail[static_cast<size_t>(count)]);
  for (int s = 0; s < count; s++) {
    const KeyRow &r = rows[s];
    tails[static_cast<size_t>(end[slot(r.a)]++)] = {r.b, r.c, {s, r.tet}};
  }
  // Per second id: the first id whose rows last met it (from 1 on) and the newest group of the
  // pair; the groups of a pair are linked through next.
  std::vector<size_t> met(range, 0);
  std::vector<int> newest(range);
  struct Group {
    int c;
    int next;
    int size;
    Member m[3];
  };
  std::vector<Group> groups;
  size_t b = 0;
  for (size_t v = 0; v < range; v++) {
    const auto e = static_cast<size_t>(end[v]);
    if (e - b == 1) {
      visit(1, &tails[b].m);
    } else if (e > b) {
      groups.clear();
      for (size_t i = b; i < e; i++) {
        const Tail &t = tails[i];
        const size_t k = slot(t.b);
        const int head = met[k] == v + 1 ? newest[k] : -1;
        int g = head;
        while (g >= 0 && groups[static_cast<size_t>(g)].c != t.c)
          g = groups[static_cast<size_t>(g)].next;
        if (g < 0) {
          g = static_cast<int>(groups.size());
          groups.push_back({t.c, head, 0, {}});
          met[k] = v + 1;
          newest[k] = g;
        }
        Group &grp = groups[static_cast<size_t>(g)];
        if (grp.size < 3)
          grp.m[grp.size] = t.m;
        grp.size++;
      }
      for (const Group &g : groups)
        visit(g.size, g.m);
    }
    b = e;
  }
}

// The order in which the candidates are taken: by swap-order chain, newest (last made) first
// within a chain. Noting the rows as they are made gives each its rank in its chain; once all
// are noted, the place of a row follows from its chain and rank, so that only the rows that
// are candidates need to be put in order.
class SwapOrder {
public:
  /// The rank of the next row, of this id sum, in its chain.
  int note(long long sum)
  {
    return count_[slot(sum)]++;
  }
  /// Once all rows are noted.
  void close()
  {
    int sum = 0;
    for (size_t k = 0; k < count_.size(); k++) {
      start_[k] = sum;
      sum += count_[k];
    }
  }
  /// The place of the row of this id sum and rank.
  int place(long long sum, int rank) const
  {
    const size_t k = slot(sum);
    return start_[k] + count_[k] - 1 - rank;
  }

private:
  // chain_of lies in (-kSwapOrderChains, kSwapOrderChains)
  static size_t slot(long long sum)
  {
    return static_cast<size_t>(chain_of(sum) + kSwapOrderChains - 1);
  }
  std::array<int, 2 * kSwapOrderChains - 1> count_{}, start_{};
};

// Grows the element and shape arrays to room for count tetrahedra; the element array keeps the
// run's capacity record, since it is the array the element append grows.
void
grow_arrays(int count, int **elements, double **elem_shape)
{
  Msh3DRunState &run = msh3d_run_state();
  if (count > run.num_elem_alloced) {
    *elements =
        static_cast<int *>(utl_realloc(*elements, sizeof(int) * 4 * static_cast<size_t>(count)));
    run.num_elem_alloced = count;
  }
  *elem_shape =
      static_cast<double *>(utl_realloc(*elem_shape, sizeof(double) * static_cast<size_t>(count)));
}

bool
live(const int *t)
{
  return t[0] >= 0;
}

// The edges of a set of tetrahedra, through the tetrahedra of each node (ascending node ids in
// one array): a node's list is short and in one place, so a lookup walks a few entries.
class MeshEdges {
public:
  MeshEdges(int num_elems, const int *elements)
  {
    const int top = largest_id(num_elems, elements);
    start_.assign(static_cast<size_t>(top) + 2, 0);
    for (int e = 0; e < num_elems; e++) {
      const int *t = elements + 4 * static_cast<size_t>(e);
      if (live(t))
        for (int k = 0; k < 4; k++)
          start_[static_cast<size_t>(t[k]) + 1]++;
    }
    for (size_t v = 1; v < start_.size(); v++)
      start_[v] += start_[v - 1];
    tets_.resize(start_.back());
    std::vector<size_t> fill(start_.begin(), start_.end() - 1);
    for (int e = 0; e < num_elems; e++) {
      const int *t = elements + 4 * static_cast<size_t>(e);
      if (live(t))
        for (int k = 0; k < 4; k++)
          tets_[fill[static_cast<size_t>(t[k])]++] = e;
    }
    elements_ = elements;
  }
  /// True when some tetrahedron has both nodes.
  bool has(int p, int q) const
  {
    if (p < 0 || q < 0 || static_cast<size_t>(p) + 1 >= start_.size())
      return false;
    for (size_t i = start_[static_cast<size_t>(p)]; i < start_[static_cast<size_t>(p) + 1]; i++) {
      const int *t = elements_ + 4 * static_cast<size_t>(tets_[i]);
      if (t[0] == q || t[1] == q || t[2] == q || t[3] == q)
        return true;
    }
    return false;
  }

private:
  std::vector<size_t> start_;
  std::vector<int> tets_;
  const int *elements_ = nullptr;
};

// ---- 2-3 face swap ----

int
Msh3DTetCheckFaceSwap(Msh3DBdryNodeList node_list,
                      const std::array<int, 3> &face,
                      int E0,
                      int E1,
                      const int *elements,
                      const double *elem_shape,
                      const MeshEdges &edges,
                      SwapFace *rec)
{
  double m = std::fmin(elem_shape[E0], elem_shape[E1]);
  if (m > kFaceSwapLimit)
    return 0;
  const int a0 = face[0], a1 = face[1], a2 = face[2];
  auto apex = [&](int e) {
    const int *t = elements + 4 * static_cast<size_t>(e);
    for (int k = 0; k < 4; k++)
      if (t[k] != a0 && t[k] != a1 && t[k] != a2)
        return t[k];
    return -1;
  };
  int p = apex(E0), q = apex(E1);
  if (p < 0 || q < 0 || p == q)
    return 0;
  if (edges.has(p, q))
    return 0;
  int o = flavor(node_list, a1, a0, p, q);
  if (flavor(node_list, a0, a2, p, q) != o || flavor(node_list, a2, a1, p, q) != o)
    return 0;
  const int turns[2][3][2] = {{{a1, a0}, {a0, a2}, {a2, a1}}, {{a0, a1}, {a2, a0}, {a1, a2}}};
  const auto &turn = turns[o == 1 ? 0 : 1];
  double lowest = 1.0;
  for (int i = 0; i < 3; i++) {
    int *t = rec->new_elem[i];
    t[0] = turn[i][0];
    t[1] = turn[i][1];
    t[2] = p;
    t[3] = q;
    double vol = 0.0, shp = 0.0;
    // A new tetrahedron must also be positive: a mesh that held an inverted one could
    // otherwise trade it for another.
    if (!measure(node_list, t, &vol, &shp) || shp < m || !(shp > 0.0))
      return 0;
    rec->shape[i] = shp;
    lowest = std::fmin(lowest, shp);
  }
  rec->flag = 1;
  rec->elem[0] = E0;
  rec->elem[1] = E1;
  rec->min_shape = lowest;
  return 1;
}

// ---- 3-2 edge swap ----

int
Msh3DTetCheckEdgeSwap(Msh3DBdryNodeList node_list,
                      int e0,
                      int e1,
                      const int T[3],
                      const int *elements,
                      const double *elem_shape,
                      SwapEdge *rec)
{
  double m = std::fmin(elem_shape[T[0]], std::fmin(elem_shape[T[1]], elem_shape[T[2]]));
  if (m > kEdgeSwapLimit)
    return 0;
  int list[6] = {e0, e1};
  int count = 2;
  for (int i = 0; i < 3; i++) {
    const int *t = elements + 4 * static_cast<size_t>(T[i]);
    for (int k = 0; k < 4; k++) {
      bool known = false;
      for (int j = 0; j < count && !known; j++)
        known = list[j] == t[k];
      if (known)
        continue;
      if (count == 5)
        return 0; // a sixth distinct node
      list[count++] = t[k];
    }
  }
  if (count != 5)
    return 0;
  bool forward = flavor(node_list, list[2], list[3], list[4], list[0]) == 1;
  const int *maps[2] = {forward ? N3_0 : N3_0r, forward ? N3_1 : N3_1r};
  double lowest = 1.0;
  for (int i = 0; i < 2; i++) {
    int *t = rec->new_elem[i];
    for (int k = 0; k < 4; k++)
      t[k] = list[maps[i][k]];
    double vol = 0.0, shp = 0.0;
    if (!measure(node_list, t, &vol, &shp) || shp < m || vol < kEdgeSwapMinVolume)
      return 0;
    rec->shape[i] = shp;
    lowest = std::fmin(lowest, shp);
  }
  rec->flag = 1;
  rec->ecnt = 3;
  for (int i = 0; i < 3; i++)
    rec->elem[i] = T[i];
  rec->new_cnt = 2;
  rec->min_shape = lowest;
  return 1;
}

} // namespace

int
t4_elem_flavor(const double coords[4][3])
{
  double a[3], b[3], c[3];
  for (int k = 0; k < 3; k++) {
    a[k] = coords[1][k] - coords[0][k];
    b[k] = coords[2][k] - coords[0][k];
    c[k] = coords[3][k] - coords[0][k];
  }
  // (a x b) . c: six times the signed volume.
  const double d = (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] +
                   (a[0] * b[1] - a[1] * b[0]) * c[2];
  return d > 0.0 ? 1 : 2;
}

// The inverse Frobenius condition number of the map from the regular tetrahedron, with the sign
// of the volume (Freitag and Knupp's mean-ratio family of measures).
int
Msh3DTetShapeMeasure(const double P0[3],
                     const double P1[3],
                     const double P2[3],
                     const double P3[3],
                     double *vol,
                     double *shp)
{
  double A[3][3];
  for (int k = 0; k < 3; k++) {
    A[k][0] = P1[k] - P0[k];
    A[k][1] = P2[k] - P0[k];
    A[k][2] = P3[k] - P0[k];
  }
  double d = det3(A);
  double len = std::sqrt(A[0][0] * A[0][0] + A[1][0] * A[1][0] + A[2][0] * A[2][0]);
  if (!(len * 1e-12 <= std::fabs(d)))
    return 0;
  double sign = d / std::fabs(d);
  double S[3][3], norm = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      S[i][j] = A[i][0] * kWinv[0][j] + A[i][1] * kWinv[1][j] + A[i][2] * kWinv[2][j];
      norm += S[i][j] * S[i][j];
    }
  double ds = det3(S);
  if (ds == 0.0 || !std::isfinite(ds))
    return 0;
  double inv_norm = 0.0;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // cofactor (j, i) over det: entry (i, j) of the inverse
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      double cof = S[r0][c0] * S[r1][c1] - S[r0][c1] * S[r1][c0];
      double e = cof / ds;
      inv_norm += e * e;
    }
  *vol = d / 6.0;
  *shp = sign * 3.0 / (std::sqrt(norm) * std::sqrt(inv_norm));
  return 1;
}

int
Msh3DTetShape(int num_elems, const int *elements, double *elem_shape, int pflag)
{
  Msh3DBdryNodeList node_list = msh3d_run_state().node_list;
  int counts[10] = {};
  double minimum = 1.0;
  int min_elem = 0;
  for (int i = 0; i < num_elems; i++) {
    const int *t = elements + 4 * static_cast<size_t>(i);
    if (!live(t))
      continue;
    double vol = 0.0, shp = 0.0;
    // A degenerate tetrahedron has no shape worth the name: it counts as the worst, 0.
    if (!measure(node_list, t, &vol, &shp))
      shp = 0.0;
    elem_shape[i] = shp;
    if (shp < minimum) {
      minimum = shp;
      min_elem = i;
    }
    int bin = 0;
    if (shp >= 0.9)
      bin = 9;
    else
      for (int k = 8; k >= 1; k--)
        if (shp >= 0.1 * k) {
          bin = k;
          break;
        }
    counts[bin]++;
  }
  if (pflag == 1) {
    for (int k = 0; k < 10; k++)
      utl_echo_printf("\tnumber of elements in range [%3.1f to %3.1f]: %d\n", k * 0.1,
                      (k + 1) * 0.1, counts[k]);
    utl_echo_printf("\tminimum shape: %f for element: %d\n\n", minimum, min_elem);
  }
  return 1;
}

// The candidates are taken by id sum modulo 500 (0 to 499), newest first for equal values, the
// order the conflict rule depends on. The rows of the faces are grouped by face through their
// smallest id (see group_rows), and the candidates among them put in that order by their
// places (see SwapOrder).
int
Msh3DTetFaceSwap(Msh3DBdryNodeList node_list,
                 TavoHashFaceTable bdry_faces,
                 int *num_elements,
                 int **elements,
                 double **elem_shape)
{
  const int n = *num_elements;
  const int *E = *elements;
  // The boundary faces, taken from the table once: a set answers for each face in one probe.
  int nb = 0, *bf = nullptr;
  if (bdry_faces)
    TavoHashFaceRetrieveAll(bdry_faces, &nb, &bf);
  KeySet boundary(static_cast<size_t>(nb));
  BoundaryNodes on_boundary;
  if (bf) {
    for (int i = 0; i < nb; i++) {
      boundary.insert({bf[4 * i + 1], bf[4 * i + 2], bf[4 * i + 3]});
      for (int k = 1; k <= 3; k++)
        on_boundary.mark(bf[4 * i + k]);
    }
    utl_free(bf);
  }
  // One row per face of each live tetrahedron (boundary faces left out), in ascending
  // tetrahedron, then local face, with its rank in the swap order; only the rows of faces of
  // poor tetrahedra (see PoorNodes) are kept, in that order.
  const size_t most = 4 * static_cast<size_t>(n);
  std::unique_ptr<KeyRow[]> rows(new KeyRow[most]);
  std::unique_ptr<int[]> rank(new int[most]);
  SwapOrder order;
  const PoorNodes poor(n, E, *elem_shape, kFaceSwapLimit);
  int count = 0, lo = 0, hi = -1;
  for (int i = 0; i < n; i++) {
    const int *t = E + 4 * static_cast<size_t>(i);
    if (!live(t))
      continue;
    for (const auto &f : TetFaces) {
      std::array<int, 3> key = sorted3(t[f[0]], t[f[1]], t[f[2]]);
      if (on_boundary.all(key.data(), 3) && boundary.has(key))
        continue;
      // Every row takes its place in the order, kept or not.
      const int r = order.note(static_cast<long long>(key[0]) + key[1] + key[2]);
      if (!poor.all(key.data(), 3))
        continue;
      lo = count == 0 ? key[0] : std::min(lo, key[0]);
      hi = count == 0 ? key[2] : std::max(hi, key[2]);
      rows[static_cast<size_t>(count)] = {key[0], key[1], key[2], i};
      rank[static_cast<size_t>(count)] = r;
      count++;
    }
  }
  order.close();
  auto face_of = [&](int s) {
    const KeyRow &r = rows[static_cast<size_t>(s)];
    return std::array<int, 3>{r.a, r.b, r.c};
  };
  // The rows whose face has exactly two tetrahedra (in ascending order), with their place. The
  // check's first test, on the shapes of the two, is made here as well: most faces fail it,
  // and so never need a place.
  struct Candidate {
    int place;
    int seq;
    int first, second;
  };
  std::vector<Candidate> cands;
  const double *shape = *elem_shape;
  group_rows(rows.get(), count, lo, hi, [&](int size, const Member *m) {
    if (size != 2)
      return;
    const int first = m[0].tet, second = m[1].tet;
    if (std::fmin(shape[second], shape[first]) > kFaceSwapLimit)
      return;
    for (int k = 0; k < 2; k++) {
      const KeyRow &r = rows[static_cast<size_t>(m[k].seq)];
      cands.push_back({order.place(static_cast<long long>(r.a) + r.b + r.c,
                                   rank[static_cast<size_t>(m[k].seq)]),
                       m[k].seq, first, second});
    }
  });
  std::sort(cands.begin(), cands.end(),
            [](const Candidate &x, const Candidate &y) { return x.place < y.place; });
  const MeshEdges edges(n, E);

  std::vector<SwapFace> recs;
  // A passing check writes every field it leaves to the caller, so one record cleared once
  // serves all the checks.
  SwapFace rec{};
  for (const Candidate &c : cands) {
    rec.face = c.place;
    // Newest first, as the table returns them.
    if (Msh3DTetCheckFaceSwap(node_list, face_of(c.seq), c.second, c.first, E, shape, edges,
                              &rec)) {
      recs.push_back(rec);
    }
  }
  rows.reset();
  rank.reset();
  settle_conflicts(recs, [](const SwapFace &s) {
    return std::array<int, 2>{s.elem[0], s.elem[1]};
  });

  int standing = 0;
  for (const SwapFace &s : recs)
    standing += s.flag;
  if (standing == 0)
    return 0;
  grow_arrays(n + standing, elements, elem_shape);
  int *el = *elements;
  double *sh = *elem_shape;
  int made = n;
  for (const SwapFace &s : recs) {
    if (!s.flag)
      continue;
    const int at[3] = {s.elem[0], s.elem[1], made};
    for (int i = 0; i < 3; i++) {
      for (int k = 0; k < 4; k++)
        el[4 * static_cast<size_t>(at[i]) + k] = s.new_elem[i][k];
      sh[at[i]] = s.shape[i];
    }
    made++;
  }
  *num_elements = made;
  return standing;
}

int
Msh3DTetEdgeSwap(Msh3DBdryNodeList node_list,
                 TavoHashEdgeTable bdry_edges,
                 int *num_elements,
                 int **elements,
                 double **elem_shape)
{
  const int n = *num_elements;
  int *E = *elements;
  int nb = 0, *be = nullptr;
  if (bdry_edges)
    TavoHashEdgeRetrieveAll(bdry_edges, &nb, &be);
  KeySet boundary(static_cast<size_t>(nb));
  BoundaryNodes on_boundary;
  if (be) {
    for (int i = 0; i < nb; i++) {
      boundary.insert(edge_key(be[3 * i + 1], be[3 * i + 2]));
      on_boundary.mark(be[3 * i + 1]);
      on_boundary.mark(be[3 * i + 2]);
    }
    utl_free(be);
  }
  // One row per edge of each live tetrahedron (boundary edges left out), made, kept and
  // ordered as for the faces; with its rank and its first id as stored.
  struct Extra {
    int rank;
    int first;
  };
  const size_t most = 6 * static_cast<size_t>(n);
  std::unique_ptr<KeyRow[]> rows(new KeyRow[most]);
  std::unique_ptr<Extra[]> extra(new Extra[most]);
  SwapOrder order;
  const PoorNodes poor(n, E, *elem_shape, kEdgeSwapLimit);
  int count = 0, lo = 0, hi = -1;
  for (int i = 0; i < n; i++) {
    const int *t = E + 4 * static_cast<size_t>(i);
    if (!live(t))
      continue;
    for (const auto &e : TetEdges) {
      int a = t[e[0]], b = t[e[1]];
      const int ab[2] = {a, b};
      if (on_boundary.all(ab, 2) && boundary.has(edge_key(a, b)))
        continue;
      const int r = order.note(static_cast<long long>(a) + b);
      if (!poor.all(ab, 2))
        continue;
      const int low = std::min(a, b), high = std::max(a, b);
      lo = count == 0 ? low : std::min(lo, low);
      hi = count == 0 ? high : std::max(hi, high);
      rows[static_cast<size_t>(count)] = {low, high, 0, i};
      extra[static_cast<size_t>(count)] = {r, a};
      count++;
    }
  }
  order.close();
  // The rows whose edge has exactly three tetrahedra (in ascending order), with their place;
  // the check's first test made here, as for the faces.
  struct Candidate {
    int place;
    int seq;
    int tet[3];
  };
  std::vector<Candidate> cands;
  const double *shape = *elem_shape;
  group_rows(rows.get(), count, lo, hi, [&](int size, const Member *m) {
    if (size != 3)
      return;
    const int t0 = m[0].tet, t1 = m[1].tet, t2 = m[2].tet;
    if (std::fmin(shape[t2], std::fmin(shape[t1], shape[t0])) > kEdgeSwapLimit)
      return;
    for (int k = 0; k < 3; k++) {
      const KeyRow &r = rows[static_cast<size_t>(m[k].seq)];
      cands.push_back({order.place(static_cast<long long>(r.a) + r.b,
                                   extra[static_cast<size_t>(m[k].seq)].rank),
                       m[k].seq,
                       {t0, t1, t2}});
    }
  });
  std::sort(cands.begin(), cands.end(),
            [](const Candidate &x, const Candidate &y) { return x.place < y.place; });

  std::vector<SwapEdge> recs;
  // As for the faces; the places a check never writes (the fourth tetrahedra and shapes) stay
  // cleared.
  SwapEdge rec{};
  for (const Candidate &c : cands) {
    rec.edge = c.place;
    const int T[3] = {c.tet[2], c.tet[1], c.tet[0]}; // newest first
    const KeyRow &r = rows[static_cast<size_t>(c.seq)];
    const int a = extra[static_cast<size_t>(c.seq)].first, b = a == r.a ? r.b : r.a;
    if (Msh3DTetCheckEdgeSwap(node_list, a, b, T, E, shape, &rec)) {
      recs.push_back(rec);
    }
  }
  rows.reset();
  extra.reset();
  settle_conflicts(recs, [](const SwapEdge &s) {
    return std::array<int, 3>{s.elem[0], s.elem[1], s.elem[2]};
  });

  int made = 0;
  double *sh = *elem_shape;
  for (const SwapEdge &s : recs) {
    if (!s.flag)
      continue;
    for (int i = 0; i < 2; i++) {
      for (int k = 0; k < 4; k++)
        E[4 * static_cast<size_t>(s.elem[i]) + k] = s.new_elem[i][k];
      sh[s.elem[i]] = s.shape[i];
    }
    for (int k = 0; k < 4; k++)
      E[4 * static_cast<size_t>(s.elem[2]) + k] = -1;
    made++;
  }
  return made;
}
