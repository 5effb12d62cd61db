#ifndef KELVO_BUCKET_TREE_H
#define KELVO_BUCKET_TREE_H

// The set trees of the point tree and the range tree: k-d trees of buckets that answer "which
// entries meet this closed box" in no particular order. The nodes lie in one array, each with
// a box containing the boxes of its entries, and each leaf holds up to a few dozen entries in
// an array of its own, so a query walks a few nodes and reads its entries in runs instead of
// one scattered node an entry. What a query reads of an entry (its box in floats, and its
// datum) lies in a second array beside it, in half the room or less: only the entries found
// there are read in full, and a near query, for a caller that tests the boxes itself, reads
// no full entry at all.
//
// An insertion goes down by the splits into a leaf, widening the boxes on its way; a leaf that
// has grown to several times its size is split in place. A removal moves the leaf's last entry
// into the removed one's place. Boxes never shrink: they stay conservative, which is all a
// query needs. Entries are followed by their client datum, which must not be negative and is
// held at most once.
//
// Traits gives an entry's box (lo, hi) and its key on an axis (the value the splits compare).

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace kelvo_tree {

/// The largest float not above v (the lowest float for v below every float or not a number).
inline float
float_below(double v)
{
  if (!(v >= -FLT_MAX))
    return -INFINITY;
  if (v >= FLT_MAX)
    return FLT_MAX;
  float f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, -INFINITY) : f;
}

/// The smallest float not below v (the highest float for v above every float or not a number).
inline float
float_above(double v)
{
  if (!(v <= FLT_MAX))
    return INFINITY;
  if (v <= -FLT_MAX)
    return -FLT_MAX;
  float f = static_cast<float>(v);
  return static_cast<double>(f) < v ? std::nextafter(f, INFINITY) : f;
}

/// The float nearest to v, infinite beyond the floats. The rounding keeps the order (a <= b
/// gives float_near(a) <= float_near(b)), so a box that meets another in doubles meets it in
/// floats too.
inline float
float_near(double v)
{
  if (v > FLT_MAX)
    return INFINITY;
  if (v < -FLT_MAX)
    return -INFINITY;
  return static_cast<float>(v);
}

/// Which client data were given to a tree since its build: each build starts a new stamp, so
/// that forgetting them all costs nothing.
class BuildStamps {
public:
  void next_build()
  {
    ++stamp_;
  }
  bool given(int id) const
  {
    return static_cast<size_t>(id) < given_.size() && given_[static_cast<size_t>(id)] == stamp_;
  }
  void give(int id)
  {
    if (static_cast<size_t>(id) >= given_.size())
      given_.resize(static_cast<size_t>(id) + 1 + given_.size() / 2, 0);
    given_[static_cast<size_t>(id)] = stamp_;
  }
  /// Gives id; false when a set cannot follow it: negative, or given already.
  bool give_new(int id)
  {
    if (id < 0)
      return false;
    bool fresh = !given(id);
    give(id);
    return fresh;
  }
  void release()
  {
    std::vector<int>().swap(given_);
  }

private:
  std::vector<int> given_; // by client datum: the stamp of the build it was last given by
  int stamp_ = 0;          // or after
};

template <class Entry, class Traits> class BucketTree {
public:
  /// Builds the tree over a copy of the n entries of list.
  void build(const Entry *list, int n)
  {
    work_.assign(list, list + n);
    build_work();
  }

  /// Builds the tree anew over the entries it holds, with boxes as tight as they can be.
  void rebuild()
  {
    work_.clear();
    for_each([&](const Entry &e) { work_.push_back(e); });
    build_work();
  }

  void add(const Entry &e)
  {
    if (nodes_.empty()) {
      build(&e, 1);
      return;
    }
    int at = 0, depth = 0;
    for (;;) {
      Node &n = node(at);
      widen(n, Traits::lo(e), Traits::hi(e));
      if (n.link < 0)
        break;
      at = first_child(n) + (Traits::key(e, n.link & 3) < n.split ? 0 : 1);
      depth++;
    }
    const int leaf = leaf_of(node(at));
    Leaf &l = leaves_[static_cast<size_t>(leaf)];
    place(e.id, leaf, static_cast<int>(l.entries.size()));
    l.entries.push_back(e);
    l.keys.push_back(key_of(e));
    if (static_cast<int>(l.entries.size()) >= l.split_at && depth < kMaxDepth / 2)
      split_leaf(at, depth);
  }

  void remove(int id)
  {
    const Where w = where_of(id);
    if (w.leaf < 0)
      return;
    Leaf &l = leaves_[static_cast<size_t>(w.leaf)];
    std::vector<Entry> &entries = l.entries;
    entries[static_cast<size_t>(w.slot)] = entries.back();
    entries.pop_back();
    l.keys[static_cast<size_t>(w.slot)] = l.keys.back();
    l.keys.pop_back();
    if (w.slot < static_cast<int>(entries.size()))
      where_[static_cast<size_t>(entries[static_cast<size_t>(w.slot)].id)].slot = w.slot;
    where_[static_cast<size_t>(id)] = Where{-1, -1};
  }

  /// The entry held for id, or null.
  const Entry *find(int id) const
  {
    const Where w = where_of(id);
    if (w.leaf < 0)
      return nullptr;
    return &leaves_[static_cast<size_t>(w.leaf)].entries[static_cast<size_t>(w.slot)];
  }

  /// Calls hit(id) for every entry whose box meets the closed box, leaf by leaf in the order of
  /// the walk (left before right).
  template <class Hit> void query(const double imin[3], const double imax[3], Hit hit) const
  {
    walk<true>(imin, imax, hit);
  }

  /// As query, and for some entries more whose boxes lie within a float's rounding of the box:
  /// for a caller that tests the boxes of what it is given itself.
  template <class Hit> void query_near(const double imin[3], const double imax[3], Hit hit) const
  {
    walk<false>(imin, imax, hit);
  }

  /// Calls f(entry) for every entry, leaf by leaf.
  template <class F> void for_each(F f) const
  {
    for (const Node &n : nodes_)
      if (n.link < 0)
        for (const Entry &e : leaves_[static_cast<size_t>(leaf_of(n))].entries)
          f(e);
  }

  void release()
  {
    std::vector<Node, LineAligned<Node>>().swap(nodes_);
    std::vector<Leaf>().swap(leaves_);
    std::vector<Where>().swap(where_);
    std::vector<Entry>().swap(work_);
    leaves_used_ = 0;
  }

private:
  static constexpr int kLeafEntries = Traits::kLeafEntries;
  // Deep enough for any balanced build; a leaf deeper than half of it is no longer split.
  static constexpr int kMaxDepth = 126;

  // What a query reads of an entry: its box (or point) in floats and its datum, in half the
  // room of the entry or less, so that the entries a query passes over take half the cache
  // lines. Only the entries whose floats meet the box are looked up in full.
  struct BoxKey {
    float lo[3], hi[3];
    int id;
  };
  struct PointKey {
    float at[3];
    int id;
  };
  static constexpr bool kPoints = Traits::kPoints;
  using Key = std::conditional_t<kPoints, PointKey, BoxKey>;

  static Key key_of(const Entry &e)
  {
    Key k;
    for (int i = 0; i < 3; i++) {
      if constexpr (kPoints) {
        k.at[i] = float_near(Traits::lo(e)[i]);
      } else {
        k.lo[i] = float_near(Traits::lo(e)[i]);
        k.hi[i] = float_near(Traits::hi(e)[i]);
      }
    }
    k.id = e.id;
    return k;
  }

  static bool key_meets(const Key &k, const float qlo[3], const float qhi[3])
  {
    if constexpr (kPoints)
      return (qlo[0] <= k.at[0]) & (k.at[0] <= qhi[0]) & (qlo[1] <= k.at[1]) & (k.at[1] <= qhi[1]) &
             (qlo[2] <= k.at[2]) & (k.at[2] <= qhi[2]);
    else
      return (k.lo[0] <= qhi[0]) & (qlo[0] <= k.hi[0]) & (k.lo[1] <= qhi[1]) & (qlo[1] <= k.hi[1]) &
             (k.lo[2] <= qhi[2]) & (qlo[2] <= k.hi[2]);
  }

  template <bool kExact, class Hit>
  void walk(const double imin[3], const double imax[3], Hit hit) const
  {
    if (nodes_.empty())
      return;
    float qlo[3], qhi[3];
    for (int k = 0; k < 3; k++) {
      qlo[k] = float_near(imin[k]);
      qhi[k] = float_near(imax[k]);
    }
    // The walk gathers the leaves it meets before reading any: their entries lie in arrays of
    // their own all over memory, and fetched together they arrive together instead of one
    // leaf's wait after another's.
    constexpr int kGather = 32;
    const Leaf *gather[kGather];
    int gathered = 0;
    // The keys that meet the box are picked out without branches, a run of them at a time
    // (which of them meet is as good as random), and handed out in their order afterwards.
    constexpr int kRun = 64;
    int picked[kRun];
    auto read = [&]() {
      for (int i = 0; i < gathered; i++) {
        const Key *keys = gather[i]->keys.data();
        const int n = static_cast<int>(gather[i]->keys.size());
        for (int from = 0; from < n; from += kRun) {
          const int to = std::min(n, from + kRun);
          int count = 0;
          for (int j = from; j < to; j++) {
            picked[count] = j;
            count += key_meets(keys[j], qlo, qhi);
          }
          for (int p = 0; p < count; p++) {
            const int j = picked[p];
            if constexpr (kExact) {
              const Entry &e = gather[i]->entries[static_cast<size_t>(j)];
              if (!meets(Traits::lo(e), Traits::hi(e), imin, imax))
                continue;
            }
            hit(keys[j].id);
          }
        }
      }
      gathered = 0;
    };
    int stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node &n = node(stack[--top]);
      if (!node_meets(n, imin, imax))
        continue;
      if (n.link < 0) {
        const Leaf &leaf = leaves_[static_cast<size_t>(leaf_of(n))];
        if (leaf.keys.empty())
          continue;
        if (gathered == kGather)
          read();
        gather[gathered++] = &leaf;
        const char *p = reinterpret_cast<const char *>(leaf.keys.data());
        const char *last = reinterpret_cast<const char *>(leaf.keys.data() + leaf.keys.size()) - 1;
        for (int line = 0; line < 4 && p <= last; line++, p += 64)
          __builtin_prefetch(p);
        continue;
      }
      stack[top++] = first_child(n) + 1;
      stack[top++] = first_child(n);
    }
    read();
  }

  // A node is 32 bytes, and the two children of a node lie side by side in one cache line: a
  // query that goes down both sides reads one line for them. The boxes are kept in floats
  // rounded outwards (a box that contains the entries' boxes is all a query needs), and so is
  // the split, rounded down: it only routes insertions, which widen the boxes they pass
  // whichever way they go.
  struct Node {
    float lo[3], hi[3];
    float split; // internal: left below the split on the axis, right at or above it
    int link;    // internal: first child × 4 + axis (the second child follows the first);
                 // leaf: −1 − the index of its entries
  };
  static_assert(sizeof(Node) == 32);
  // The node array starts on a cache line, and the root has the first pair to itself.
  template <class T> struct LineAligned {
    using value_type = T;
    LineAligned() = default;
    template <class U> LineAligned(const LineAligned<U> &) {}
    T *allocate(size_t n)
    {
      return static_cast<T *>(::operator new (n * sizeof(T), std::align_val_t{64}));
    }
    void deallocate(T *p, size_t)
    {
      ::operator delete (p, std::align_val_t{64});
    }
    template <class U> bool operator==(const LineAligned<U> &) const
    {
      return true;
    }
  };

  Node &node(int i)
  {
    return nodes_[static_cast<size_t>(i)];
  }
  const Node &node(int i) const
  {
    return nodes_[static_cast<size_t>(i)];
  }
  static int first_child(const Node &n)
  {
    return n.link >> 2;
  }
  static int leaf_of(const Node &n)
  {
    return -1 - n.link;
  }
  // A new pair of nodes; the index of the first.
  int new_pair()
  {
    const int first = static_cast<int>(nodes_.size());
    nodes_.resize(nodes_.size() + 2, Node{});
    return first;
  }
  struct Leaf {
    std::vector<Key> keys;      // by slot: what a query reads
    std::vector<Entry> entries; // by slot
    int split_at = 0;           // the size at which an insertion splits the leaf
  };
  struct Where {
    int leaf, slot;
  };

  static void widen(double lo[3], double hi[3], const double elo[3], const double ehi[3])
  {
    for (int k = 0; k < 3; k++) {
      if (elo[k] < lo[k])
        lo[k] = elo[k];
      if (ehi[k] > hi[k])
        hi[k] = ehi[k];
    }
  }

  static void widen(Node &node, const double elo[3], const double ehi[3])
  {
    for (int k = 0; k < 3; k++) {
      if (elo[k] < node.lo[k])
        node.lo[k] = float_below(elo[k]);
      if (ehi[k] > node.hi[k])
        node.hi[k] = float_above(ehi[k]);
    }
  }

  static bool node_meets(const Node &node, const double imin[3], const double imax[3])
  {
    return (node.lo[0] <= imax[0]) & (imin[0] <= node.hi[0]) & (node.lo[1] <= imax[1]) &
           (imin[1] <= node.hi[1]) & (node.lo[2] <= imax[2]) & (imin[2] <= node.hi[2]);
  }

  static bool
  meets(const double lo[3], const double hi[3], const double imin[3], const double imax[3])
  {
    return lo[0] <= imax[0] && imin[0] <= hi[0] && lo[1] <= imax[1] && imin[1] <= hi[1] &&
           lo[2] <= imax[2] && imin[2] <= hi[2];
  }

  // Builds the tree over the entries of work_.
  void build_work()
  {
    for (int i = 0; i < leaves_used_; i++) {
      Leaf &leaf = leaves_[static_cast<size_t>(i)];
      for (const Entry &e : leaf.entries)
        where_[static_cast<size_t>(e.id)] = Where{-1, -1};
      leaf.entries.clear();
      leaf.keys.clear();
    }
    nodes_.clear();
    leaves_used_ = 0;
    if (!work_.empty()) {
      new_pair();
      build_rec(0, work_.data(), static_cast<int>(work_.size()), 0);
    }
  }

  // Where the entry of id lies; leaf −1 when the tree holds none.
  Where where_of(int id) const
  {
    if (id < 0 || static_cast<size_t>(id) >= where_.size())
      return Where{-1, -1};
    return where_[static_cast<size_t>(id)];
  }

  void place(int id, int leaf, int slot)
  {
    if (static_cast<size_t>(id) >= where_.size())
      where_.resize(static_cast<size_t>(id) + 1 + where_.size() / 2, Where{-1, -1});
    where_[static_cast<size_t>(id)] = Where{leaf, slot};
  }

  int new_leaf()
  {
    if (static_cast<size_t>(leaves_used_) == leaves_.size())
      leaves_.emplace_back();
    return leaves_used_++;
  }

  // Lays the n entries of list out below the node at, which exists already.
  void build_rec(int at, Entry *list, int n, int depth)
  {
    Node node{};
    double lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
      lo[k] = Traits::lo(list[0])[k];
      hi[k] = Traits::hi(list[0])[k];
    }
    double klo[3], khi[3]; // the extent of the keys
    for (int k = 0; k < 3; k++)
      klo[k] = khi[k] = Traits::key(list[0], k);
    for (int i = 1; i < n; i++) {
      widen(lo, hi, Traits::lo(list[i]), Traits::hi(list[i]));
      for (int k = 0; k < 3; k++) {
        double v = Traits::key(list[i], k);
        klo[k] = std::min(klo[k], v);
        khi[k] = std::max(khi[k], v);
      }
    }
    for (int k = 0; k < 3; k++) {
      node.lo[k] = float_below(lo[k]);
      node.hi[k] = float_above(hi[k]);
    }
    int axis = 0;
    for (int k = 1; k < 3; k++)
      if (khi[k] - klo[k] > khi[axis] - klo[axis])
        axis = k;
    if (n <= kLeafEntries || khi[axis] == klo[axis] || depth >= kMaxDepth) {
      const int index = new_leaf();
      node.link = -1 - index;
      Leaf &leaf = leaves_[static_cast<size_t>(index)];
      leaf.entries.assign(list, list + n);
      leaf.keys.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; i++)
        leaf.keys[static_cast<size_t>(i)] = key_of(list[i]);
      leaf.split_at = std::max(4 * kLeafEntries, 2 * n);
      for (int i = 0; i < n; i++)
        place(list[i].id, index, i);
      this->node(at) = node;
      return;
    }
    const int half = n / 2;
    std::nth_element(list, list + half, list + n, [axis](const Entry &a, const Entry &b) {
      return Traits::key(a, axis) < Traits::key(b, axis);
    });
    // Entries equal to the split value go right, as the insertions do.
    const double split = Traits::key(list[half], axis);
    int left = static_cast<int>(
        std::partition(list, list + half,
                       [&](const Entry &e) { return Traits::key(e, axis) < split; }) -
        list);
    double at_split = split;
    if (left == 0) {
      // The whole lower half lies at the split: the entries at it go left, and the split moves
      // up to the lowest entry above it (there is one, the keys having a width on this axis).
      left = static_cast<int>(
          std::partition(list, list + n,
                         [&](const Entry &e) { return Traits::key(e, axis) <= split; }) -
          list);
      at_split = Traits::key(list[left], axis);
      for (int i = left + 1; i < n; i++)
        at_split = std::min(at_split, Traits::key(list[i], axis));
    }
    node.split = float_below(at_split);
    const int first = new_pair();
    node.link = first * 4 + axis;
    this->node(at) = node;
    build_rec(first, list, left, depth + 1);
    build_rec(first + 1, list + left, n - left, depth + 1);
  }

  // The leaf at node at becomes a subtree of leaves over its entries. Its own array stays with
  // it when the entries cannot be split (all keys equal); it then waits for twice the size.
  void split_leaf(int at, int depth)
  {
    const int leaf = leaf_of(node(at));
    std::vector<Entry> entries;
    entries.swap(leaves_[static_cast<size_t>(leaf)].entries);
    std::vector<Key> keys;
    keys.swap(leaves_[static_cast<size_t>(leaf)].keys);
    const int n = static_cast<int>(entries.size());
    build_rec(at, entries.data(), n, depth);
    if (node(at).link < 0) {
      // Not split: the node took a new leaf; the old one's array comes back to it.
      const int fresh = leaf_of(node(at));
      leaves_[static_cast<size_t>(leaf)].entries.swap(leaves_[static_cast<size_t>(fresh)].entries);
      leaves_[static_cast<size_t>(leaf)].keys.swap(leaves_[static_cast<size_t>(fresh)].keys);
      leaves_[static_cast<size_t>(leaf)].split_at = 2 * n;
      node(at).link = -1 - leaf;
      for (int i = 0; i < n; i++)
        place(leaves_[static_cast<size_t>(leaf)].entries[static_cast<size_t>(i)].id, leaf, i);
      leaves_used_--;
      return;
    }
    // The old leaf's array is free now; it is kept, empty, until the next build.
  }

  std::vector<Node, LineAligned<Node>> nodes_; // in pairs from the first
  std::vector<Leaf> leaves_;                   // kept with their arrays from one build to the next
  int leaves_used_ = 0;
  std::vector<Where> where_; // by client datum
  std::vector<Entry> work_;  // the list of a build, which reorders it
};

} // namespace kelvo_tree

#endif
