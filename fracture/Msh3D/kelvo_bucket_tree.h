#ifndef KELVO_BUCKET_TREE_H
#define KELVO_BUCKET_TREE_H

// The set trees of the point tree and the range tree: k-d trees of buckets that answer "which
// entries meet this closed box" in no particular order. The nodes lie in one array, each with
// a box containing the boxes of its entries, and each leaf holds up to a few dozen entries in
// an array of its own, so a query walks a few nodes and reads its entries in runs instead of
// one scattered node an entry.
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
      Node &node = nodes_[static_cast<size_t>(at)];
      widen(node, Traits::lo(e), Traits::hi(e));
      if (node.leaf >= 0)
        break;
      at = Traits::key(e, node.axis) < node.split ? node.left : node.right;
      depth++;
    }
    const int leaf = nodes_[static_cast<size_t>(at)].leaf;
    Leaf &l = leaves_[static_cast<size_t>(leaf)];
    place(e.id, leaf, static_cast<int>(l.entries.size()));
    l.entries.push_back(e);
    if (static_cast<int>(l.entries.size()) >= l.split_at && depth < kMaxDepth / 2)
      split_leaf(at, depth);
  }

  void remove(int id)
  {
    const Where w = where_of(id);
    if (w.leaf < 0)
      return;
    std::vector<Entry> &entries = leaves_[static_cast<size_t>(w.leaf)].entries;
    entries[static_cast<size_t>(w.slot)] = entries.back();
    entries.pop_back();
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
    if (nodes_.empty())
      return;
    // The walk gathers the leaves it meets before reading any: their entries lie in arrays of
    // their own all over memory, and fetched together they arrive together instead of one
    // leaf's wait after another's.
    constexpr int kGather = 32;
    const Entry *first[kGather], *end[kGather];
    int gathered = 0;
    auto read = [&]() {
      for (int i = 0; i < gathered; i++)
        for (const Entry *e = first[i]; e != end[i]; e++)
          if (meets(Traits::lo(*e), Traits::hi(*e), imin, imax))
            hit(e->id);
      gathered = 0;
    };
    int stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node &node = nodes_[static_cast<size_t>(stack[--top])];
      if (!node_meets(node, imin, imax))
        continue;
      if (node.leaf >= 0) {
        const std::vector<Entry> &entries = leaves_[static_cast<size_t>(node.leaf)].entries;
        if (entries.empty())
          continue;
        if (gathered == kGather)
          read();
        first[gathered] = entries.data();
        end[gathered] = entries.data() + entries.size();
        const char *p = reinterpret_cast<const char *>(first[gathered]);
        const char *last = reinterpret_cast<const char *>(end[gathered]) - 1;
        for (int line = 0; line < 4 && p <= last; line++, p += 64)
          __builtin_prefetch(p);
        gathered++;
        continue;
      }
      stack[top++] = node.right;
      stack[top++] = node.left;
    }
    read();
  }

  /// Calls f(entry) for every entry, leaf by leaf.
  template <class F> void for_each(F f) const
  {
    for (const Node &node : nodes_)
      if (node.leaf >= 0)
        for (const Entry &e : leaves_[static_cast<size_t>(node.leaf)].entries)
          f(e);
  }

  void release()
  {
    std::vector<Node>().swap(nodes_);
    std::vector<Leaf>().swap(leaves_);
    std::vector<Where>().swap(where_);
    std::vector<Entry>().swap(work_);
    leaves_used_ = 0;
  }

private:
  static constexpr int kLeafEntries = Traits::kLeafEntries;
  // Deep enough for any balanced build; a leaf deeper than half of it is no longer split.
  static constexpr int kMaxDepth = 126;

  // The node boxes are kept in floats rounded outwards, which makes a node 48 bytes instead of
  // 72: a box that contains the entries' boxes is all a query needs.
  struct Node {
    float lo[3], hi[3];
    double split; // internal: left below the split on the axis, right at or above it
    int axis;
    int left, right; // internal: the children
    int leaf;        // leaf: index of its entries; −1 for an internal node
  };
  struct Leaf {
    std::vector<Entry> entries;
    int split_at = 0; // the size at which an insertion splits the leaf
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
    return node.lo[0] <= imax[0] && imin[0] <= node.hi[0] && node.lo[1] <= imax[1] &&
           imin[1] <= node.hi[1] && node.lo[2] <= imax[2] && imin[2] <= node.hi[2];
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
    }
    nodes_.clear();
    leaves_used_ = 0;
    if (!work_.empty()) {
      nodes_.push_back(Node{});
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
    node.leaf = -1;
    int axis = 0;
    for (int k = 1; k < 3; k++)
      if (khi[k] - klo[k] > khi[axis] - klo[axis])
        axis = k;
    if (n <= kLeafEntries || khi[axis] == klo[axis] || depth >= kMaxDepth) {
      node.leaf = new_leaf();
      Leaf &leaf = leaves_[static_cast<size_t>(node.leaf)];
      leaf.entries.assign(list, list + n);
      leaf.split_at = std::max(4 * kLeafEntries, 2 * n);
      for (int i = 0; i < n; i++)
        place(list[i].id, node.leaf, i);
      nodes_[static_cast<size_t>(at)] = node;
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
    node.axis = axis;
    node.split = split;
    if (left == 0) {
      // The whole lower half lies at the split: the entries at it go left, and the split moves
      // up to the lowest entry above it (there is one, the keys having a width on this axis).
      left = static_cast<int>(
          std::partition(list, list + n,
                         [&](const Entry &e) { return Traits::key(e, axis) <= split; }) -
          list);
      node.split = Traits::key(list[left], axis);
      for (int i = left + 1; i < n; i++)
        node.split = std::min(node.split, Traits::key(list[i], axis));
    }
    node.left = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{});
    node.right = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{});
    nodes_[static_cast<size_t>(at)] = node;
    build_rec(node.left, list, left, depth + 1);
    build_rec(node.right, list + left, n - left, depth + 1);
  }

  // The leaf at node at becomes a subtree of leaves over its entries. Its own array stays with
  // it when the entries cannot be split (all keys equal); it then waits for twice the size.
  void split_leaf(int at, int depth)
  {
    const int leaf = nodes_[static_cast<size_t>(at)].leaf;
    std::vector<Entry> entries;
    entries.swap(leaves_[static_cast<size_t>(leaf)].entries);
    const int n = static_cast<int>(entries.size());
    build_rec(at, entries.data(), n, depth);
    if (nodes_[static_cast<size_t>(at)].leaf >= 0) {
      // Not split: the node took a new leaf; the old one's array comes back to it.
      const int fresh = nodes_[static_cast<size_t>(at)].leaf;
      leaves_[static_cast<size_t>(leaf)].entries.swap(leaves_[static_cast<size_t>(fresh)].entries);
      leaves_[static_cast<size_t>(leaf)].split_at = 2 * n;
      nodes_[static_cast<size_t>(at)].leaf = leaf;
      for (int i = 0; i < n; i++)
        place(leaves_[static_cast<size_t>(leaf)].entries[static_cast<size_t>(i)].id, leaf, i);
      leaves_used_--;
      return;
    }
    // The old leaf's array is free now; it is kept, empty, until the next build.
  }

  std::vector<Node> nodes_;
  std::vector<Leaf> leaves_; // kept with their arrays from one build to the next
  int leaves_used_ = 0;
  std::vector<Where> where_; // by client datum
  std::vector<Entry> work_;  // the list of a build, which reorders it
};

} // namespace kelvo_tree

#endif
