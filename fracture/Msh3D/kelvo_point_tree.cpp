// The mesher's point tree: the k-d tree of node points with its build, insertions, removals and
// queries.
#include "Msh3D/kelvo_point_tree.h"

#include "Msh3D/kelvo_bucket_tree.h"
#include "Msh3D/kelvo_tree_int.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Two trees hold the same entries. The ordered tree is the one whose layout the queries in tree
// order follow: built balanced from the set given to InitPointTree and then edited entry by
// entry. Its build is the expensive part, so it is laid out only when its root is asked for, or
// an ordered query comes once the set tree has stopped following the edits: the set it was to
// be built from and every insertion and removal since are kept and played back then, which
// gives the very tree an immediate build and the same edits would have given. While the set tree
// follows the edits, an ordered query takes its entries from the set tree and their order from
// a layout split only as far as their places (see LazyTree).
//
// The set tree answers the unordered queries. Its layout is free, so it is not built anew with
// each InitPointTree but brought to the new set, and built again only when it has been edited
// often since its last build. It follows the entries by client datum; client data that it
// cannot follow as a plain set (negative, given twice, inserted again after a removal, removed
// at another point than they were given with) make the ordered tree answer every query until
// the next build, since its answer then depends on its layout. A datum given again at the point
// the set tree holds it changes nothing in the set, so after one the set tree goes on following
// the data, and the next build brings it to its list instead of building it anew.

namespace {

constexpr int kCacheNodes = 1000;
constexpr int kResultStep = 5000;

struct PointNodeCache {
  PointNodeCache *next;
  PointNode entries[kCacheNodes];
};

// The nodes of one tree.
struct PointTreeState {
  PointNode *root;
  PointNodeCache *CacheList; // newest cache first
  int FreeList;              // next free entry of the newest cache; -1 when none
  PointNodeCache *spare;     // caches of an earlier tree, taken again before any new one
};

// A point of the build with its datum, in one place so that a swap moves one record.
struct BuildEntry {
  double pt[3];
  int id;
};

// An edit of the ordered tree made while it was not built.
struct Edit {
  double pt[3];
  int id;
  bool add;
};

void copy3(double dst[3], const double src[3]);

// The set tree of the points (see kelvo_bucket_tree.h): a point is a box of no extent.
struct PointTraits {
  static constexpr int kLeafEntries = 24;
  static constexpr bool kPoints = true;
  static const double *lo(const BuildEntry &e)
  {
    return e.pt;
  }
  static const double *hi(const BuildEntry &e)
  {
    return e.pt;
  }
  static double key(const BuildEntry &e, int axis)
  {
    return e.pt[axis];
  }
};
using BucketTree = kelvo_tree::BucketTree<BuildEntry, PointTraits>;

int PointSplitList(BuildEntry *pts, int n, int axis);

// The order of the ordered tree's queries, without its whole layout. A node of the ordered tree
// is split, as the build splits it, only when an entry of its list is looked for; an insertion
// that comes to a node not split yet waits there, in the order it came, and goes on when the
// node is split. A node is changed only by the insertions that come through it and by those
// that end at its parent, so this gives each entry the very place the whole layout and the
// same insertions give it. Removals only mark entries, never move them: the layout does not
// follow them, and the entries found come from the set tree.
//
// Used while every insertion since the build is of a datum the tree does not hold (the set tree
// follows exactly those edits), so an insertion never meets the entry it brings.
class LazyTree {
public:
  void start(const std::vector<BuildEntry> &list)
  {
    work_ = list;
    nodes_.clear();
    waiting_.clear();
    std::fill(where_.begin(), where_.end(), -1);
    if (work_.empty())
      return;
    nodes_.push_back(unsplit(-1, false, 0, static_cast<int>(work_.size()), 0));
    for (const BuildEntry &e : work_)
      place(e.id, 0);
  }

  bool holds(int id) const
  {
    return id >= 0 && static_cast<size_t>(id) < where_.size() &&
           where_[static_cast<size_t>(id)] >= 0;
  }

  // A datum the tree holds comes again only where the insertion meets it and changes nothing:
  // it is left as it is.
  void insert(const double pt[3], int id)
  {
    if (holds(id))
      return;
    if (nodes_.empty()) {
      Node root = leaf(-1, false, pt, id, 0);
      nodes_.push_back(root);
      place(id, 0);
      return;
    }
    arrive(0, pt, id);
  }

  // Whether inserting the datum at pt would meet the entry that holds it already, at the node
  // reached or one of its children, and so change nothing. Only the nodes on the insertion's
  // way and their children are split.
  bool meets(const double pt[3], int id)
  {
    if (nodes_.empty())
      return false;
    for (int x = 0;;) {
      split(x);
      const int l = nodes_[static_cast<size_t>(x)].left, r = nodes_[static_cast<size_t>(x)].right;
      if (nodes_[static_cast<size_t>(x)].id == id)
        return true;
      if (l >= 0)
        split(l);
      if (r >= 0)
        split(r);
      if ((l >= 0 && nodes_[static_cast<size_t>(l)].id == id) ||
          (r >= 0 && nodes_[static_cast<size_t>(r)].id == id))
        return true;
      if (l < 0 || r < 0)
        return false; // the insertion stops at this node and makes a second entry
      const Node &node = nodes_[static_cast<size_t>(x)];
      x = pt[node.level % 3] < node.pt[node.level % 3] ? l : r;
    }
  }

  // Puts the n data, entries of the tree, into the order of the tree's walk: node, left, right.
  // False, with the data as they were, when one of them is not an entry.
  bool order(int *ids, int n)
  {
    for (int i = 0; i < n; i++)
      if (!holds(ids[i]))
        return false;
    if (n < 2)
      return true;
    paths_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
      std::vector<unsigned char> &path = paths_[static_cast<size_t>(i)];
      path.clear();
      for (int x = locate(ids[i]); nodes_[static_cast<size_t>(x)].parent >= 0;
           x = nodes_[static_cast<size_t>(x)].parent)
        path.push_back(nodes_[static_cast<size_t>(x)].is_right);
      std::reverse(path.begin(), path.end());
    }
    rank_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
      rank_[static_cast<size_t>(i)] = i;
    // A path that is the start of another is its ancestor's, which comes first.
    std::sort(rank_.begin(), rank_.end(), [&](int a, int b) {
      const std::vector<unsigned char> &pa = paths_[static_cast<size_t>(a)],
                                       &pb = paths_[static_cast<size_t>(b)];
      return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
    });
    sorted_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
      sorted_[static_cast<size_t>(i)] = ids[rank_[static_cast<size_t>(i)]];
    std::copy(sorted_.begin(), sorted_.end(), ids);
    return true;
  }

  void release()
  {
    std::vector<BuildEntry>().swap(work_);
    std::vector<Node>().swap(nodes_);
    std::vector<Waiting>().swap(waiting_);
    std::vector<int>().swap(where_);
    std::vector<std::vector<unsigned char>>().swap(paths_);
  }

private:
  struct Node {
    double pt[3]; // split: the entry
    int id;
    int left, right, parent; // −1: none
    int level;
    int begin, count; // not split: the list, in the work array
    int first, last;  // not split: the insertions waiting, −1 when none
    bool split;
    bool is_right; // the right child of its parent
  };
  struct Waiting {
    double pt[3];
    int id;
    int next;
  };

  static Node unsplit(int parent, bool is_right, int begin, int count, int level)
  {
    Node n{};
    n.id = -1;
    n.left = n.right = -1;
    n.parent = parent;
    n.level = level;
    n.begin = begin;
    n.count = count;
    n.first = n.last = -1;
    n.split = false;
    n.is_right = is_right;
    return n;
  }

  static Node leaf(int parent, bool is_right, const double pt[3], int id, int level)
  {
    Node n = unsplit(parent, is_right, 0, 0, level);
    copy3(n.pt, pt);
    n.id = id;
    n.split = true;
    return n;
  }

  void place(int id, int node)
  {
    if (static_cast<size_t>(id) >= where_.size())
      where_.resize(static_cast<size_t>(id) + 1 + where_.size() / 2, -1);
    where_[static_cast<size_t>(id)] = node;
  }

  void set_entry(int x, const double pt[3], int id)
  {
    copy3(nodes_[static_cast<size_t>(x)].pt, pt);
    nodes_[static_cast<size_t>(x)].id = id;
    place(id, x);
  }

  // A new child of x holding the entry; its index.
  int grow(int x, bool is_right, const double pt[3], int id)
  {
    const int at = static_cast<int>(nodes_.size());
    nodes_.push_back(leaf(x, is_right, pt, id, nodes_[static_cast<size_t>(x)].level + 1));
    place(id, at);
    if (is_right)
      nodes_[static_cast<size_t>(x)].right = at;
    else
      nodes_[static_cast<size_t>(x)].left = at;
    return at;
  }

  // An insertion coming to node x: down by the splits while both children are there, then
  // where the node lacks one, as the tree's own insertion does.
  void arrive(int x, const double pt[3], int id)
  {
    for (;;) {
      Node &node = nodes_[static_cast<size_t>(x)];
      if (!node.split) {
        const int w = static_cast<int>(waiting_.size());
        Waiting q;
        copy3(q.pt, pt);
        q.id = id;
        q.next = -1;
        waiting_.push_back(q);
        if (node.last >= 0)
          waiting_[static_cast<size_t>(node.last)].next = w;
        else
          node.first = w;
        node.last = w;
        place(id, x);
        return;
      }
      const int k = node.level % 3;
      const bool below = pt[k] < node.pt[k];
      if (node.left >= 0 && node.right >= 0) {
        x = below ? node.left : node.right;
        continue;
      }
      if (node.left < 0) {
        if (below) {
          grow(x, false, pt, id);
        } else {
          double old[3];
          copy3(old, node.pt);
          const int old_id = node.id;
          grow(x, false, old, old_id);
          set_entry(x, pt, id);
        }
        return;
      }
      if (!below) {
        grow(x, true, pt, id);
        return;
      }
      // Only a left child, and the new entry belongs left: the node's entry moves right, and
      // the node takes the larger of the new entry and its left child's.
      double old[3];
      copy3(old, node.pt);
      const int old_id = node.id, l = node.left;
      grow(x, true, old, old_id);
      split(l);
      const Node &left = nodes_[static_cast<size_t>(l)];
      if (pt[k] > left.pt[k]) {
        set_entry(x, pt, id);
      } else {
        double lp[3];
        copy3(lp, left.pt);
        const int lid = left.id;
        set_entry(x, lp, lid);
        set_entry(l, pt, id);
      }
      return;
    }
  }

  // Splits node x's list as the build does and lets the insertions waiting there go on.
  void split(int x)
  {
    if (nodes_[static_cast<size_t>(x)].split)
      return;
    const Node node = nodes_[static_cast<size_t>(x)];
    BuildEntry *list = work_.data() + node.begin;
    const int m = node.count;
    const int d = PointSplitList(list, m, node.level % 3);
    {
      Node &n = nodes_[static_cast<size_t>(x)];
      n.split = true;
      n.count = 0;
      n.first = n.last = -1;
    }
    set_entry(x, list[d].pt, list[d].id);
    if (d > 0) {
      const int at = static_cast<int>(nodes_.size());
      nodes_.push_back(unsplit(x, false, node.begin, d, node.level + 1));
      nodes_[static_cast<size_t>(x)].left = at;
      for (int i = 0; i < d; i++)
        place(list[i].id, at);
    }
    if (d < m - 1) {
      const int at = static_cast<int>(nodes_.size());
      nodes_.push_back(unsplit(x, true, node.begin + d + 1, m - d - 1, node.level + 1));
      nodes_[static_cast<size_t>(x)].right = at;
      for (int i = d + 1; i < m; i++)
        place(list[i].id, at);
    }
    for (int w = node.first; w >= 0;) {
      const Waiting q = waiting_[static_cast<size_t>(w)];
      arrive(x, q.pt, q.id);
      w = q.next;
    }
  }

  // The node whose entry the datum is, splitting the nodes on its way.
  int locate(int id)
  {
    for (;;) {
      const int x = where_[static_cast<size_t>(id)];
      if (nodes_[static_cast<size_t>(x)].split)
        return x;
      split(x);
    }
  }

  std::vector<BuildEntry> work_; // the build list, split in place as the build splits it
  std::vector<Node> nodes_;
  std::vector<Waiting> waiting_;
  std::vector<int> where_; // by datum: its node (split: its entry; else in its list or waiting)
  std::vector<std::vector<unsigned char>> paths_;
  std::vector<int> rank_, sorted_;
};

// What the trees know of one client datum. The stamp lies with the set tree's record, so that
// a build reads one record a datum.
struct Member {
  double pt[3];
  int given;   ///< the stamp of the last build it was given to the ordered tree by, or after
  bool active; ///< an entry of the set
  bool in_set; ///< given to the set tree since its build (active or not)
};

struct Trees {
  PointTreeState ordered;
  BucketTree set;
  bool ordered_built;
  std::vector<BuildEntry> pending; // the ordered tree's build list while it is not built
  std::vector<Edit> edits;         // and the edits since, in their order
  bool set_usable;                 // false: the ordered tree answers every query
  // The set tree and the members hold the data given since the set tree's build and not
  // removed, as a set, also while the ordered tree answers: the next build then brings the set
  // tree to its list instead of building it anew.
  bool set_followed;
  LazyTree lazy;               // the ordered tree's order while it is not built
  bool lazy_on;                // lazy follows the build and the insertions since
  std::vector<Member> members; // by client datum
  int set_live;                // active entries of the set tree
  int set_edits;               // insertions and removals since the set tree was built
  int stamp;                   // of the ordered tree's build (see Member::given); from 1
  // The build being given (BeginPointTree to EndPointTree): the points appended, whether their
  // data are a plain set so far, and of the list the entries the set tree holds at their point
  // and whether it holds one elsewhere or held one before.
  int appended;
  bool plain;
  int kept;
  bool held_elsewhere;
  int *result;
  int result_size;
  int alloca_size;
};

Trees &
trees()
{
  static Trees t = {{nullptr, nullptr, -1, nullptr},
                    {},
                    true,
                    {},
                    {},
                    false,
                    false,
                    {},
                    false,
                    {},
                    0,
                    0,
                    0,
                    0,
                    true,
                    0,
                    false,
                    nullptr,
                    0,
                    0};
  return t;
}

void
copy3(double dst[3], const double src[3])
{
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

bool
same3(const double a[3], const double b[3])
{
  return std::memcmp(a, b, 3 * sizeof(double)) == 0;
}

PointNode *
NewPointNode(PointTreeState &tree, const double pt[3], int c_data)
{
  if (tree.FreeList < 0) {
    PointNodeCache *cache = tree.spare;
    if (cache)
      tree.spare = cache->next;
    else
      cache =
          static_cast<PointNodeCache *>(kelvo_tree::checked(std::malloc(sizeof(PointNodeCache))));
    cache->next = tree.CacheList;
    tree.CacheList = cache;
    tree.FreeList = kCacheNodes - 1;
  }
  PointNode *node = &tree.CacheList->entries[tree.FreeList--];
  node->llink = node->rlink = nullptr;
  node->c_data = c_data;
  node->active = 1;
  copy3(node->pt, pt);
  copy3(node->gmin, pt);
  copy3(node->gmax, pt);
  return node;
}

// The node's box from its children's boxes; a leaf keeps its box.
void
ChildPointBounds(PointNode *node)
{
  const PointNode *l = node->llink, *r = node->rlink;
  if (l && r) {
    for (int k = 0; k < 3; k++) {
      node->gmin[k] = l->gmin[k] < r->gmin[k] ? l->gmin[k] : r->gmin[k];
      node->gmax[k] = l->gmax[k] > r->gmax[k] ? l->gmax[k] : r->gmax[k];
    }
  } else if (l || r) {
    const PointNode *c = l ? l : r;
    copy3(node->gmin, c->gmin);
    copy3(node->gmax, c->gmax);
  }
}

void
widen(double gmin[3], double gmax[3], const double p[3])
{
  for (int k = 0; k < 3; k++) {
    if (p[k] < gmin[k])
      gmin[k] = p[k];
    if (p[k] > gmax[k])
      gmax[k] = p[k];
  }
}

void
refresh(PointNode *node)
{
  ChildPointBounds(node);
  widen(node->gmin, node->gmax, node->pt);
}

int
PointMedian(const BuildEntry *pts, int n, int axis)
{
  return kelvo_tree::median(n, [&](int i) { return pts[i].pt[axis]; });
}

int
PointSplitList(BuildEntry *pts, int n, int axis)
{
  return kelvo_tree::split(
      n, [&](int i) { return pts[i].pt[axis]; },
      [&](int i, int j) {
        BuildEntry t = pts[i];
        pts[i] = pts[j];
        pts[j] = t;
      },
      [&](int count) { return PointMedian(pts, count, axis); });
}

PointNode *
BuildInitialPointTree(PointTreeState &tree, BuildEntry *pts, int n, int level)
{
  int d = PointSplitList(pts, n, level % 3);
  PointNode *node = NewPointNode(tree, pts[d].pt, pts[d].id);
  if (d > 0)
    node->llink = BuildInitialPointTree(tree, pts, d, level + 1);
  if (d < n - 1)
    node->rlink = BuildInitialPointTree(tree, pts + d + 1, n - d - 1, level + 1);
  refresh(node);
  return node;
}

// Gives the caches of the tree back for the next build instead of releasing them.
void
retire_nodes(PointTreeState &tree)
{
  PointNodeCache *cache = tree.CacheList;
  while (cache) {
    PointNodeCache *next = cache->next;
    cache->next = tree.spare;
    tree.spare = cache;
    cache = next;
  }
  tree.root = nullptr;
  tree.CacheList = nullptr;
  tree.FreeList = -1;
}

void
free_caches(PointNodeCache *cache)
{
  while (cache) {
    PointNodeCache *next = cache->next;
    std::free(cache);
    cache = next;
  }
}

void
release(PointTreeState &tree)
{
  free_caches(tree.CacheList);
  free_caches(tree.spare);
  tree = PointTreeState{nullptr, nullptr, -1, nullptr};
}

// Builds the tree over the list, which the build reorders.
void
build(PointTreeState &tree, BuildEntry *list, int n)
{
  retire_nodes(tree);
  if (n > 0)
    tree.root = BuildInitialPointTree(tree, list, n, 0);
}

// An insertion that finds no place below takes over a node: the node's own entry moves into
// the new child so that the new entry can sit on the side its key belongs to.
void
AddToPointTreeRec(PointTreeState &tree, PointNode *node, const double pt[3], int c_data, int depth)
{
  int k = depth % 3;
  if (node->c_data == c_data || (node->llink && node->llink->c_data == c_data) ||
      (node->rlink && node->rlink->c_data == c_data))
    return;
  if (node->llink && node->rlink) {
    AddToPointTreeRec(tree, pt[k] < node->pt[k] ? node->llink : node->rlink, pt, c_data, depth + 1);
  } else if (!node->llink) {
    if (pt[k] < node->pt[k]) {
      node->llink = NewPointNode(tree, pt, c_data);
    } else {
      node->llink = NewPointNode(tree, node->pt, node->c_data);
      node->llink->active = node->active;
      copy3(node->pt, pt);
      node->c_data = c_data;
      node->active = 1;
    }
  } else if (!(pt[k] < node->pt[k])) {
    node->rlink = NewPointNode(tree, pt, c_data);
  } else {
    node->rlink = NewPointNode(tree, node->pt, node->c_data);
    node->rlink->active = node->active;
    PointNode *left = node->llink;
    if (pt[k] > left->pt[k]) {
      copy3(node->pt, pt);
      node->c_data = c_data;
      node->active = 1;
    } else {
      copy3(node->pt, left->pt);
      node->c_data = left->c_data;
      node->active = left->active;
      copy3(left->pt, pt);
      left->c_data = c_data;
      left->active = 1;
      widen(left->gmin, left->gmax, pt);
    }
  }
  refresh(node);
}

void
add(PointTreeState &tree, const double pt[3], int c_data)
{
  if (!tree.root)
    tree.root = NewPointNode(tree, pt, c_data);
  else
    AddToPointTreeRec(tree, tree.root, pt, c_data, 0);
}

bool
inside(const double p[3], const double lo[3], const double hi[3])
{
  return lo[0] <= p[0] && p[0] <= hi[0] && lo[1] <= p[1] && p[1] <= hi[1] && lo[2] <= p[2] &&
         p[2] <= hi[2];
}

bool
RemoveFromPointTreeRec(PointNode *node, const double pt[3], int c_data)
{
  if (node->c_data == c_data) {
    node->active = 0;
    ChildPointBounds(node);
    return true;
  }
  bool found = false;
  if (node->llink && inside(pt, node->llink->gmin, node->llink->gmax))
    found = RemoveFromPointTreeRec(node->llink, pt, c_data);
  if (!found && node->rlink && inside(pt, node->rlink->gmin, node->rlink->gmax))
    found = RemoveFromPointTreeRec(node->rlink, pt, c_data);
  if (found)
    refresh(node);
  return found;
}

void
remove(PointTreeState &tree, const double pt[3], int c_data)
{
  if (tree.root)
    RemoveFromPointTreeRec(tree.root, pt, c_data);
}

void
append_result(int c_data)
{
  Trees &t = trees();
  if (t.result_size == t.alloca_size) {
    t.alloca_size += kResultStep;
    t.result = static_cast<int *>(kelvo_tree::checked(
        std::realloc(t.result, static_cast<size_t>(t.alloca_size) * sizeof(int))));
  }
  t.result[t.result_size++] = c_data;
}

bool
box_meets(const double gmin[3], const double gmax[3], const double imin[3], const double imax[3])
{
  return gmax[0] >= imin[0] && imax[0] >= gmin[0] && gmax[1] >= imin[1] && imax[1] >= gmin[1] &&
         gmax[2] >= imin[2] && imax[2] >= gmin[2];
}

void
prefetch_bounds(const PointNode *node)
{
  if (!node)
    return;
  __builtin_prefetch(node->gmin);
  __builtin_prefetch(reinterpret_cast<const char *>(node + 1) - 1);
}

// A child is entered only when its own box meets the query box on every axis; each box covers
// the active entries below it, so no hit is missed and fewer subtrees are walked than by a
// test on the split axis alone.
void
QueryPointTreeRec(const PointNode *node, const double imin[3], const double imax[3])
{
  // The boxes of both children are asked for at once: the nodes lie all over memory.
  prefetch_bounds(node->llink);
  prefetch_bounds(node->rlink);
  if (node->active && inside(node->pt, imin, imax))
    append_result(node->c_data);
  if (node->llink && box_meets(node->llink->gmin, node->llink->gmax, imin, imax))
    QueryPointTreeRec(node->llink, imin, imax);
  if (node->rlink && box_meets(node->rlink->gmin, node->rlink->gmax, imin, imax))
    QueryPointTreeRec(node->rlink, imin, imax);
}

// An empty result for a query of either tree.
void
start_result()
{
  Trees &t = trees();
  // A result the caller did not release is reused rather than lost.
  if (!t.result) {
    // Not cleared: the query writes every entry it hands out.
    t.result = static_cast<int *>(
        kelvo_tree::checked(std::malloc(static_cast<size_t>(kResultStep) * sizeof(int))));
    t.alloca_size = kResultStep;
  }
  t.result_size = 0;
}

int *
query(const PointTreeState &tree, const double imin[3], const double imax[3], int *size)
{
  Trees &t = trees();
  start_result();
  if (tree.root)
    QueryPointTreeRec(tree.root, imin, imax);
  *size = t.result_size;
  return t.result;
}

void
PrintPointTreeRec(const PointNode *node, int depth)
{
  for (int i = 0; i < depth; i++)
    std::fputs("    ", stdout);
  if (node->active)
    std::printf("%d : %g %g %g\n", node->c_data, node->pt[0], node->pt[1], node->pt[2]);
  else
    std::printf("%d : inactive\n", node->c_data);
  if (node->llink)
    PrintPointTreeRec(node->llink, depth + 1);
  if (node->rlink)
    PrintPointTreeRec(node->rlink, depth + 1);
}

// An edit of the ordered tree: made at once when it is laid out, else kept for the layout.
void
edit_ordered(const double pt[3], int c_data, bool insertion)
{
  Trees &t = trees();
  if (t.ordered_built) {
    if (insertion)
      add(t.ordered, pt, c_data);
    else
      remove(t.ordered, pt, c_data);
    return;
  }
  Edit e;
  copy3(e.pt, pt);
  e.id = c_data;
  e.add = insertion;
  t.edits.push_back(e);
  if (t.lazy_on && insertion)
    t.lazy.insert(pt, c_data);
}

// The set tree's entries in the box, as the query result.
void
query_set(const double imin[3], const double imax[3], bool near = false)
{
  start_result();
  if (near)
    trees().set.query_near(imin, imax, append_result);
  else
    trees().set.query(imin, imax, append_result);
}

// Builds the ordered tree from the kept list and plays the edits back.
void
ensure_ordered()
{
  Trees &t = trees();
  if (t.ordered_built)
    return;
  build(t.ordered, t.pending.data(), static_cast<int>(t.pending.size()));
  for (const Edit &e : t.edits) {
    if (e.add)
      add(t.ordered, e.pt, e.id);
    else
      remove(t.ordered, e.pt, e.id);
  }
  t.ordered_built = true;
  t.pending.clear();
  t.edits.clear();
  t.lazy_on = false;
}

// Whether the edits since the build are removals only, which leave the layout as it is.
bool
no_insertions()
{
  for (const Edit &e : trees().edits)
    if (e.add)
      return false;
  return true;
}

// From now until the next build the ordered tree answers every query.
void
give_up_set()
{
  Trees &t = trees();
  ensure_ordered();
  t.set_usable = false;
}

Member &
member(int id)
{
  Trees &t = trees();
  if (static_cast<size_t>(id) >= t.members.size())
    t.members.resize(static_cast<size_t>(id) + 1 + t.members.size() / 2,
                     Member{{0, 0, 0}, 0, false, false});
  return t.members[static_cast<size_t>(id)];
}

// Whether the datum was given to the ordered tree since its build.
bool
given(int id)
{
  const Trees &t = trees();
  return id >= 0 && static_cast<size_t>(id) < t.members.size() &&
         t.members[static_cast<size_t>(id)].given == t.stamp;
}

// Brings the set tree to the entries of the list: entries that differ are inserted or removed,
// unless the set tree is not in use, would have to take a datum it held before, or has been
// edited more often than it has entries (its queries then slow down, with the removed entries it
// still walks and the chains the insertions grow); then it is built from the list. The layout of
// the set tree changes no result, only the time: with the mesher's rebuilds, its builds cost more
// than the queries gain from them once it is built at less than that. kept: the entries of the
// list the set tree holds at their point; held_elsewhere: the set tree holds or held a datum of
// the list at another point (both found as the list was given).
void
follow_set(const BuildEntry *list, int n, int kept, bool held_elsewhere)
{
  Trees &t = trees();
  bool rebuild = !t.set_followed || held_elsewhere;
  if (!rebuild) {
    // Data the set tree holds that the list does not: out. Data of the list it does not hold:
    // in. A datum was never given twice to the set tree, which makes these plain set edits.
    if (kept < t.set_live) {
      for (size_t id = 0; id < t.members.size(); id++) {
        Member &m = t.members[id];
        if (m.active && m.given != t.stamp) {
          m.active = false;
          t.set.remove(static_cast<int>(id));
          t.set_live--;
          t.set_edits++;
        }
      }
    }
    for (int i = 0; i < n && kept < n; i++) {
      Member &m = member(list[i].id);
      if (m.active)
        continue;
      m.active = m.in_set = true;
      copy3(m.pt, list[i].pt);
      t.set.add(list[i]);
      t.set_live++;
      t.set_edits++;
      kept++;
    }
    rebuild = t.set_edits > t.set_live;
  }
  t.set_usable = t.set_followed = true;
  if (!rebuild)
    return;
  for (Member &m : t.members)
    m.active = m.in_set = false;
  for (int i = 0; i < n; i++) {
    Member &m = member(list[i].id);
    m.active = m.in_set = true;
    copy3(m.pt, list[i].pt);
  }
  t.set.build(list, n);
  t.set_live = n;
  t.set_edits = 0;
}

// Starts the lazy layout from the build list and the insertions since, unless it follows them.
LazyTree &
lazy_layout()
{
  Trees &t = trees();
  if (!t.lazy_on) {
    t.lazy.start(t.pending);
    t.lazy_on = true;
    for (const Edit &e : t.edits)
      if (e.add)
        t.lazy.insert(e.pt, e.id);
  }
  return t.lazy;
}

} // namespace

void
BeginPointTree(int room)
{
  Trees &t = trees();
  // The nodes of the old tree are kept for the new one: the mesher builds anew many times.
  retire_nodes(t.ordered);
  t.edits.clear();
  t.lazy_on = false;
  t.pending.clear();
  if (room > 0)
    t.pending.reserve(static_cast<size_t>(room));
  t.stamp++;
  t.appended = 0;
  t.plain = true;
  t.kept = 0;
  t.held_elsewhere = false;
}

void
AppendToPointTree(const double pt[3], int client_data)
{
  Trees &t = trees();
  t.appended++;
  if (!kelvo_tree::finite3(pt))
    return;
  BuildEntry e;
  copy3(e.pt, pt);
  e.id = client_data;
  t.pending.push_back(e);
  // A set cannot follow a datum that is negative or given twice.
  if (client_data < 0) {
    t.plain = false;
    return;
  }
  Member &m = member(client_data);
  t.plain = t.plain && m.given != t.stamp;
  m.given = t.stamp;
  if (t.plain) {
    // What follow_set asks of each entry of the list, asked while the datum's record is at
    // hand; it only reads the set tree's part of it.
    if (m.active && same3(m.pt, pt))
      t.kept++;
    else if (m.active || m.in_set)
      t.held_elsewhere = true;
  }
}

void
EndPointTree(void)
{
  Trees &t = trees();
  if (t.appended <= 0) {
    CleanPointTree();
    return;
  }
  t.ordered_built = false;
  if (!t.plain) {
    t.set_usable = t.set_followed = false;
    ensure_ordered();
    return;
  }
  follow_set(t.pending.data(), static_cast<int>(t.pending.size()), t.kept, t.held_elsewhere);
}

void
InitPointTree(int num, const PointCoord *pts, const int *client_data)
{
  BeginPointTree(num);
  for (int i = 0; i < num; i++)
    AppendToPointTree(pts[i], client_data[i]);
  EndPointTree();
}

void
CleanPointTree(void)
{
  Trees &t = trees();
  release(t.ordered);
  t.set.release();
  t.lazy.release();
  t.lazy_on = false;
  std::vector<BuildEntry>().swap(t.pending);
  std::vector<Edit>().swap(t.edits);
  std::vector<Member>().swap(t.members);
  std::free(t.result);
  t.result = nullptr;
  t.result_size = t.alloca_size = 0;
  t.ordered_built = true; // an empty tree, built
  t.set_usable = t.set_followed = false;
  t.set_live = t.set_edits = 0;
}

void
AddToPointTree(const double pt[3], int client_data)
{
  Trees &t = trees();
  if (!kelvo_tree::finite3(pt))
    return;
  if (t.set_usable && client_data >= 0 && !t.ordered_built && member(client_data).active &&
      same3(member(client_data).pt, pt) && no_insertions()) {
    // Given again at its point before the tree has changed its layout, as the mesher gives a
    // node it has just built the tree with: whether the tree takes it as a second entry follows
    // the way the insertion goes through the layout.
    if (lazy_layout().meets(pt, client_data)) {
      edit_ordered(pt, client_data, true);
      return;
    }
  }
  // Whether a tree takes a datum it holds already depends on where the insertion meets the old
  // entry. As a set nothing changes when the datum is held at this very point: the set tree
  // goes on following the data, for the next build.
  if (t.set_followed && (client_data < 0 || given(client_data) || member(client_data).in_set)) {
    give_up_set();
    if (client_data < 0 || !member(client_data).active || !same3(member(client_data).pt, pt))
      t.set_followed = false;
    edit_ordered(pt, client_data, true);
    return;
  }
  if (t.set_followed) {
    Member &m = member(client_data);
    m.active = m.in_set = true;
    m.given = t.stamp;
    copy3(m.pt, pt);
    BuildEntry e;
    copy3(e.pt, pt);
    e.id = client_data;
    t.set.add(e);
    t.set_live++;
    t.set_edits++;
  }
  edit_ordered(pt, client_data, true);
}

void
RemoveFromPointTree(const double pt[3], int client_data)
{
  Trees &t = trees();
  if (t.set_followed && client_data >= 0 && static_cast<size_t>(client_data) < t.members.size()) {
    Member &m = t.members[static_cast<size_t>(client_data)];
    if (m.active && !same3(m.pt, pt)) {
      give_up_set(); // found or not by the search along the point's way
      t.set_followed = false;
    } else if (m.active) {
      m.active = false;
      t.set.remove(client_data);
      t.set_live--;
      t.set_edits++;
    }
  }
  edit_ordered(pt, client_data, false);
}

int *
QueryPointTree(const double imin[3], const double imax[3], int *size)
{
  Trees &t = trees();
  if (t.ordered_built || !t.set_usable) {
    ensure_ordered();
    return query(t.ordered, imin, imax, size);
  }
  // The set tree finds the entries, the ordered tree's layout as far as needed orders them:
  // the set tree has followed every edit as a plain set.
  LazyTree &lazy = lazy_layout();
  query_set(imin, imax);
  if (!lazy.order(t.result, t.result_size)) {
    // The trees do not hold the same data: the laid-out tree answers from now on.
    give_up_set();
    t.set_followed = false;
    return query(t.ordered, imin, imax, size);
  }
  *size = t.result_size;
  return t.result;
}

int *
QueryPointTreeSet(const double imin[3], const double imax[3], int *size)
{
  Trees &t = trees();
  if (!t.set_usable)
    return QueryPointTree(imin, imax, size);
  query_set(imin, imax);
  *size = t.result_size;
  return t.result;
}

int *
QueryPointTreeSetNear(const double imin[3], const double imax[3], int *size)
{
  Trees &t = trees();
  if (!t.set_usable)
    return QueryPointTree(imin, imax, size);
  query_set(imin, imax, true);
  *size = t.result_size;
  return t.result;
}

void
QueryCleanPointTree(void)
{
  // The list is kept for the next query, which writes it anew.
  trees().result_size = 0;
}

void
PrintPointTree(void)
{
  ensure_ordered();
  if (trees().ordered.root)
    PrintPointTreeRec(trees().ordered.root, 0);
}

const PointNode *
PointTreeRoot(void)
{
  ensure_ordered();
  return trees().ordered.root;
}
