// The mesher's range tree: the k-d tree of front-face boxes with its build, insertions, removals
// and queries.
#include "Msh3D/kelvo_range_tree.h"

#include "Msh3D/kelvo_bucket_tree.h"
#include "Msh3D/kelvo_tree_int.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// Two trees hold the same entries. The set tree (see kelvo_bucket_tree.h) answers the queries:
// every query is a set query, whose answer does not depend on a layout. The node tree is the
// balanced k-d tree of single entries, built from the set given to InitRangeTree and then
// edited entry by entry; it is laid out only when its root is asked for, or when the set tree
// cannot follow the edits as a plain set: the list it is to be built from and every edit since
// are kept and played back then, which gives the very tree an immediate build and the same
// edits would have given. From then on it follows every edit itself.
//
// Client data that the set tree cannot follow as a plain set (negative, given twice, given again
// after a removal, removed with another box than they were given with) make the node tree answer
// every query until the next build, since its answer then depends on its layout.

namespace {

constexpr int kCacheNodes = 1000;
constexpr int kResultStep = 5000;
// A node tree with more than one inactive entry for every kCompactRatio active ones (and at
// least kCompactMin of them) is rebuilt from its active entries before the next query: inactive
// entries still make the queries walk through them, and they gather where queries are made,
// along the front. A node tree not laid out is to be built from the active entries instead
// once the edits kept for it outnumber its build list, which bounds the memory they take.
constexpr int kCompactRatio = 2;
constexpr int kCompactMin = 256;
// The set tree holds no inactive entries, but its boxes keep the room of the removed ones: it
// is built anew from its entries once more than kSetRebuild removals have been made since its
// build for every entry it holds.
constexpr int kSetRebuild = 2;

struct RangeNodeCache {
  RangeNodeCache *next;
  RangeNode entries[kCacheNodes];
};

struct RangeTreeState {
  RangeNode *root;
  RangeNodeCache *CacheList;
  int FreeList;
  int *result;
  int result_size;
  int alloca_size;
  // Boxes of the entries retired since the tree was built (see RetireFromRangeTree).
  RangeCoord *retired_min;
  RangeCoord *retired_max;
  int retired_size;
  int retired_alloc;
  int entries;           // entries, active or not (the node tree has one node each)
  int active;            // active entries
  RangeNodeCache *spare; // caches of an earlier tree, taken again before any new one
};

constinit RangeTreeState tree = {nullptr, nullptr, -1, nullptr, 0, 0,      nullptr,
                                 nullptr, 0,       0,  0,       0, nullptr};

// An entry of the set tree: a box and its client datum.
struct BoxEntry {
  double lo[3], hi[3];
  int id;
};

struct BoxTraits {
  static constexpr int kLeafEntries = 16;
  static constexpr bool kPoints = false;
  static const double *lo(const BoxEntry &e)
  {
    return e.lo;
  }
  static const double *hi(const BoxEntry &e)
  {
    return e.hi;
  }
  static double key(const BoxEntry &e, int axis)
  {
    return (e.lo[axis] + e.hi[axis]) * 0.5;
  }
};

// An edit of the node tree made while it was not laid out.
struct Edit {
  BoxEntry entry;
  bool add;
};

struct Sets {
  kelvo_tree::BucketTree<BoxEntry, BoxTraits> set;
  bool set_usable = true;        // false: the node tree answers every query
  bool laid_out = false;         // the node tree follows every edit
  std::vector<BoxEntry> pending; // the node tree's build list while it is not laid out
  std::vector<Edit> edits;       // and the edits since, in their order
  kelvo_tree::BuildStamps given; // the data given to the set since its build
  int set_removed = 0;           // removals from it since its build (it holds tree.active)
};

Sets &
sets()
{
  static Sets t;
  return t;
}

BoxEntry
box_entry(const double min[3], const double max[3], int client_data)
{
  BoxEntry e;
  for (int k = 0; k < 3; k++) {
    e.lo[k] = min[k];
    e.hi[k] = max[k];
  }
  e.id = client_data;
  return e;
}

void
copy3(double dst[3], const double src[3])
{
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

void
midpoint(const double min[3], const double max[3], double mid[3])
{
  for (int k = 0; k < 3; k++)
    mid[k] = (min[k] + max[k]) * 0.5;
}

// Moves an entry (box, midpoint, datum and state) from one node into another.
void
take_entry(RangeNode *dst, const RangeNode *src)
{
  copy3(dst->min, src->min);
  copy3(dst->max, src->max);
  copy3(dst->mid, src->mid);
  dst->c_data = src->c_data;
  dst->active = src->active;
}

RangeNode *
NewRangeNode(const double min[3], const double max[3], const double mid[3], int c_data)
{
  if (tree.FreeList < 0) {
    RangeNodeCache *cache = tree.spare;
    if (cache)
      tree.spare = cache->next;
    else
      cache =
          static_cast<RangeNodeCache *>(kelvo_tree::checked(std::malloc(sizeof(RangeNodeCache))));
    cache->next = tree.CacheList;
    tree.CacheList = cache;
    tree.FreeList = kCacheNodes - 1;
  }
  RangeNode *node = &tree.CacheList->entries[tree.FreeList--];
  node->llink = node->rlink = nullptr;
  node->c_data = c_data;
  node->active = 1;
  copy3(node->min, min);
  copy3(node->max, max);
  copy3(node->mid, mid);
  copy3(node->gmin, min);
  copy3(node->gmax, max);
  return node;
}

void
ChildRangeBounds(RangeNode *node)
{
  const RangeNode *l = node->llink, *r = node->rlink;
  if (l && r) {
    for (int k = 0; k < 3; k++) {
      node->gmin[k] = l->gmin[k] < r->gmin[k] ? l->gmin[k] : r->gmin[k];
      node->gmax[k] = l->gmax[k] > r->gmax[k] ? l->gmax[k] : r->gmax[k];
    }
  } else if (l || r) {
    const RangeNode *c = l ? l : r;
    copy3(node->gmin, c->gmin);
    copy3(node->gmax, c->gmax);
  }
}

void
widen(double gmin[3], double gmax[3], const double min[3], const double max[3])
{
  for (int k = 0; k < 3; k++) {
    if (min[k] < gmin[k])
      gmin[k] = min[k];
    if (max[k] > gmax[k])
      gmax[k] = max[k];
  }
}

void
refresh(RangeNode *node)
{
  ChildRangeBounds(node);
  widen(node->gmin, node->gmax, node->min, node->max);
}

// An entry of a build: its box, midpoint and datum in one record, so that a swap moves one.
struct BuildEntry {
  RangeCoord min, max, mid;
  int id;
};

int
RangeMedian(const BuildEntry *s, int n, int axis)
{
  return kelvo_tree::median(n, [&](int i) { return s[i].mid[axis]; });
}

int
RangeSplitList(BuildEntry *s, int n, int axis)
{
  return kelvo_tree::split(
      n, [&](int i) { return s[i].mid[axis]; },
      [&](int i, int j) {
        BuildEntry t = s[i];
        s[i] = s[j];
        s[j] = t;
      },
      [&](int count) { return RangeMedian(s, count, axis); });
}

RangeNode *
BuildInitialRangeTree(BuildEntry *s, int n, int level)
{
  int d = RangeSplitList(s, n, level % 3);
  RangeNode *node = NewRangeNode(s[d].min, s[d].max, s[d].mid, s[d].id);
  if (d > 0)
    node->llink = BuildInitialRangeTree(s, d, level + 1);
  if (d < n - 1)
    node->rlink = BuildInitialRangeTree(s + d + 1, n - d - 1, level + 1);
  refresh(node);
  return node;
}

// As the point tree's insertion, keyed by the midpoint and without the duplicate check.
void
AddToRangeTreeRec(RangeNode *node, const RangeNode &entry, int depth)
{
  int k = depth % 3;
  double key = entry.mid[k];
  if (node->llink && node->rlink) {
    AddToRangeTreeRec(key < node->mid[k] ? node->llink : node->rlink, entry, depth + 1);
  } else if (!node->llink) {
    if (key < node->mid[k]) {
      node->llink = NewRangeNode(entry.min, entry.max, entry.mid, entry.c_data);
    } else {
      node->llink = NewRangeNode(node->min, node->max, node->mid, node->c_data);
      node->llink->active = node->active;
      take_entry(node, &entry);
    }
  } else if (!(key < node->mid[k])) {
    node->rlink = NewRangeNode(entry.min, entry.max, entry.mid, entry.c_data);
  } else {
    node->rlink = NewRangeNode(node->min, node->max, node->mid, node->c_data);
    node->rlink->active = node->active;
    RangeNode *left = node->llink;
    if (key > left->mid[k]) {
      take_entry(node, &entry);
    } else {
      take_entry(node, left);
      take_entry(left, &entry);
      widen(left->gmin, left->gmax, entry.min, entry.max);
    }
  }
  refresh(node);
}

// Set when the last removal found its entry still active.
constinit bool removed_active = false;

void
deactivate(RangeNode *node)
{
  removed_active = node->active != 0;
  node->active = 0;
  ChildRangeBounds(node);
}

void
note_retired(const double min[3], const double max[3])
{
  if (tree.retired_size == tree.retired_alloc) {
    tree.retired_alloc = tree.retired_alloc ? 2 * tree.retired_alloc : 1024;
    size_t bytes = static_cast<size_t>(tree.retired_alloc) * sizeof(RangeCoord);
    tree.retired_min =
        static_cast<RangeCoord *>(kelvo_tree::checked(std::realloc(tree.retired_min, bytes)));
    tree.retired_max =
        static_cast<RangeCoord *>(kelvo_tree::checked(std::realloc(tree.retired_max, bytes)));
  }
  copy3(tree.retired_min[tree.retired_size], min);
  copy3(tree.retired_max[tree.retired_size], max);
  tree.retired_size++;
}

// Follows the build order by midpoint; insertions may have left the entry elsewhere.
bool
RemoveFromRangeTreeRecCheap(RangeNode *node, const double mid[3], int c_data, int depth)
{
  if (node->c_data == c_data) {
    deactivate(node);
    return true;
  }
  int k = depth % 3;
  bool found = false;
  if (node->llink && node->mid[k] >= mid[k])
    found = RemoveFromRangeTreeRecCheap(node->llink, mid, c_data, depth + 1);
  if (!found && node->rlink && mid[k] >= node->mid[k])
    found = RemoveFromRangeTreeRecCheap(node->rlink, mid, c_data, depth + 1);
  if (found)
    refresh(node);
  return found;
}

bool
box_within(const double min[3], const double max[3], const RangeNode *n)
{
  for (int k = 0; k < 3; k++) {
    if (!(min[k] >= n->gmin[k] && max[k] <= n->gmax[k]))
      return false;
  }
  return true;
}

// Every active entry's box lies inside the boxes of all its ancestors, so this finds it
// wherever an insertion put it.
bool
RemoveFromRangeTreeRecFull(RangeNode *node, const double min[3], const double max[3], int c_data)
{
  if (node->c_data == c_data) {
    deactivate(node);
    return true;
  }
  bool found = false;
  if (node->llink && box_within(min, max, node->llink))
    found = RemoveFromRangeTreeRecFull(node->llink, min, max, c_data);
  if (!found && node->rlink && box_within(min, max, node->rlink))
    found = RemoveFromRangeTreeRecFull(node->rlink, min, max, c_data);
  if (found)
    refresh(node);
  return found;
}

void
append_result(int c_data)
{
  if (tree.result_size == tree.alloca_size) {
    tree.alloca_size += kResultStep;
    tree.result = static_cast<int *>(kelvo_tree::checked(
        std::realloc(tree.result, static_cast<size_t>(tree.alloca_size) * sizeof(int))));
  }
  tree.result[tree.result_size++] = c_data;
}

bool
boxes_meet(const double amin[3], const double amax[3], const double bmin[3], const double bmax[3])
{
  return bmin[0] <= amax[0] && amin[0] <= bmax[0] && bmin[1] <= amax[1] && amin[1] <= bmax[1] &&
         bmin[2] <= amax[2] && amin[2] <= bmax[2];
}

void
prefetch_bounds(const RangeNode *node)
{
  if (!node)
    return;
  __builtin_prefetch(node->gmin);
  __builtin_prefetch(reinterpret_cast<const char *>(node + 1) - 1);
}

// Children are entered only when their box meets the query box (see the point tree).
void
QueryRangeTreeRec(const RangeNode *node, const double imin[3], const double imax[3])
{
  // The boxes of both children are asked for at once: the nodes lie all over memory.
  prefetch_bounds(node->llink);
  prefetch_bounds(node->rlink);
  if (node->active && boxes_meet(node->min, node->max, imin, imax))
    append_result(node->c_data);
  if (node->llink && boxes_meet(node->llink->gmin, node->llink->gmax, imin, imax))
    QueryRangeTreeRec(node->llink, imin, imax);
  if (node->rlink && boxes_meet(node->rlink->gmin, node->rlink->gmax, imin, imax))
    QueryRangeTreeRec(node->rlink, imin, imax);
}

bool
finite_box(const double min[3], const double max[3])
{
  return kelvo_tree::finite3(min) && kelvo_tree::finite3(max);
}

void
free_caches(RangeNodeCache *cache)
{
  while (cache) {
    RangeNodeCache *next = cache->next;
    std::free(cache);
    cache = next;
  }
}

// Drops every node; their caches are kept for the next build (the tree compacts itself often).
void
retire_nodes()
{
  RangeNodeCache *cache = tree.CacheList;
  while (cache) {
    RangeNodeCache *next = cache->next;
    cache->next = tree.spare;
    tree.spare = cache;
    cache = next;
  }
  tree.root = nullptr;
  tree.CacheList = nullptr;
  tree.FreeList = -1;
}

void
free_nodes()
{
  retire_nodes();
  free_caches(tree.spare);
  tree.spare = nullptr;
}

// The build list, kept between builds and grown to room for at least num entries.
BuildEntry *
scratch(int num)
{
  static BuildEntry *list = nullptr;
  static int room = 0;
  if (num > room) {
    std::free(list);
    room = num > 2 * room ? num : 2 * room;
    list = static_cast<BuildEntry *>(
        kelvo_tree::checked(std::malloc(static_cast<size_t>(room) * sizeof(BuildEntry))));
  }
  return list;
}

// Builds the tree over the first n entries of s (which it reorders).
void
build(BuildEntry *s, int n)
{
  if (n > 0)
    tree.root = BuildInitialRangeTree(s, n, 0);
}

// The active entries in tree order (node, left, right); room bounds the list.
void
gather_active(const RangeNode *node, BuildEntry *s, int room, int *n)
{
  if (node->active && *n < room) {
    BuildEntry &e = s[(*n)++];
    copy3(e.min, node->min);
    copy3(e.max, node->max);
    copy3(e.mid, node->mid);
    e.id = node->c_data;
  }
  if (node->llink)
    gather_active(node->llink, s, room, n);
  if (node->rlink)
    gather_active(node->rlink, s, room, n);
}

// Rebuilds the node tree from its active entries (it has one node per entry, so a list with
// room for all its entries fits the active ones).
void
compact_nodes()
{
  int room = tree.entries > 0 ? tree.entries : 1;
  BuildEntry *s = scratch(room);
  int n = 0;
  if (tree.root)
    gather_active(tree.root, s, room, &n);
  retire_nodes();
  build(s, n);
}

void
insert_node(const BoxEntry &e)
{
  RangeNode entry{};
  copy3(entry.min, e.lo);
  copy3(entry.max, e.hi);
  midpoint(e.lo, e.hi, entry.mid);
  entry.c_data = e.id;
  entry.active = 1;
  if (!tree.root)
    tree.root = NewRangeNode(entry.min, entry.max, entry.mid, e.id);
  else
    AddToRangeTreeRec(tree.root, entry, 0);
}

// Deactivates the node of the entry; whether it was active is left in removed_active.
void
remove_node(const double min[3], const double max[3], int c_data)
{
  removed_active = false;
  if (!tree.root)
    return;
  double mid[3];
  midpoint(min, max, mid);
  if (!RemoveFromRangeTreeRecCheap(tree.root, mid, c_data, 0))
    RemoveFromRangeTreeRecFull(tree.root, min, max, c_data);
}

// Lays the node tree out from its build list and the edits since, unless it is laid out.
void
lay_out()
{
  Sets &t = sets();
  if (t.laid_out)
    return;
  retire_nodes();
  int n = static_cast<int>(t.pending.size());
  BuildEntry *s = scratch(n > 0 ? n : 1);
  for (int i = 0; i < n; i++) {
    const BoxEntry &e = t.pending[static_cast<size_t>(i)];
    copy3(s[i].min, e.lo);
    copy3(s[i].max, e.hi);
    midpoint(e.lo, e.hi, s[i].mid);
    s[i].id = e.id;
  }
  build(s, n);
  for (const Edit &edit : t.edits) {
    if (edit.add)
      insert_node(edit.entry);
    else
      remove_node(edit.entry.lo, edit.entry.hi, edit.entry.id);
  }
  t.laid_out = true;
  std::vector<BoxEntry>().swap(t.pending);
  std::vector<Edit>().swap(t.edits);
}

// From now until the next build the node tree answers every query.
void
give_up_set()
{
  lay_out();
  sets().set_usable = false;
}

// The node tree not laid out is to be built from the active entries from now on, its edits
// forgotten: what a compaction of the laid-out tree would give, at the cost of a copy.
void
restart_pending()
{
  Sets &t = sets();
  t.pending.clear();
  t.set.for_each([&](const BoxEntry &e) { t.pending.push_back(e); });
  t.edits.clear();
  tree.entries = tree.active;
}

void
keep_edit(const Edit &edit)
{
  Sets &t = sets();
  t.edits.push_back(edit);
  if (t.set_usable && t.edits.size() > std::max(t.pending.size(), static_cast<size_t>(kCompactMin)))
    restart_pending();
}

// Compacts the node tree when it is laid out and holds too many inactive entries; rebuilds the
// set tree when too many removals have left its boxes wide.
void
compact()
{
  Sets &t = sets();
  int inactive = tree.entries - tree.active;
  if (t.laid_out && inactive >= kCompactMin && kCompactRatio * inactive > tree.active) {
    compact_nodes();
    tree.entries = tree.active;
  }
  if (t.set_usable && t.set_removed >= kCompactMin && t.set_removed > kSetRebuild * tree.active) {
    // The data removed before stay marked as given: giving one again hands the answers to the
    // node tree, which is never wrong.
    t.set.rebuild();
    t.set_removed = 0;
  }
}

// Removes (or retires) the entry with client_data; true when it was active.
bool
remove_entry(const double min[3], const double max[3], int client_data)
{
  Sets &t = sets();
  bool removed = false;
  if (t.set_usable) {
    const BoxEntry *held = t.set.find(client_data);
    if (held && (std::memcmp(held->lo, min, sizeof held->lo) != 0 ||
                 std::memcmp(held->hi, max, sizeof held->hi) != 0)) {
      give_up_set(); // found or not by the search along the box's way
    } else if (held) {
      t.set.remove(client_data);
      t.set_removed++;
      removed = true;
    }
  }
  if (t.laid_out) {
    remove_node(min, max, client_data);
    if (!t.set_usable)
      removed = removed_active;
  } else {
    keep_edit(Edit{box_entry(min, max, client_data), false});
  }
  tree.active -= removed;
  return removed;
}

// A query of the set tree, or of the node tree while the set tree does not follow the data.
int *
run_query(const double imin[3], const double imax[3], int *size, bool near)
{
  if (!tree.result) {
    // Not cleared: the query writes every entry it hands out.
    tree.result = static_cast<int *>(
        kelvo_tree::checked(std::malloc(static_cast<size_t>(kResultStep) * sizeof(int))));
    tree.alloca_size = kResultStep;
  }
  tree.result_size = 0;
  compact();
  if (sets().set_usable && near)
    sets().set.query_near(imin, imax, append_result);
  else if (sets().set_usable)
    sets().set.query(imin, imax, append_result);
  else if (tree.root)
    QueryRangeTreeRec(tree.root, imin, imax);
  *size = tree.result_size;
  return tree.result;
}

} // namespace

void
InitRangeTree(int num, const RangeCoord *min, const RangeCoord *max, const int *client_data)
{
  CleanRangeTree();
  if (num <= 0)
    return;
  Sets &t = sets();
  t.pending.clear();
  t.pending.reserve(static_cast<size_t>(num));
  bool plain = true; // client data the set tree can follow: not negative, each given once
  t.given.next_build();
  for (int i = 0; i < num; i++) {
    if (!finite_box(min[i], max[i]))
      continue;
    t.pending.push_back(box_entry(min[i], max[i], client_data[i]));
    plain = plain && t.given.give_new(client_data[i]);
  }
  tree.entries = tree.active = static_cast<int>(t.pending.size());
  if (plain) {
    t.set.build(t.pending.data(), static_cast<int>(t.pending.size()));
    t.set_removed = 0;
  } else {
    t.set_usable = false;
    lay_out();
  }
}

void
CleanRangeTree(void)
{
  free_nodes();
  tree.entries = tree.active = 0;
  std::free(tree.retired_min);
  std::free(tree.retired_max);
  tree.retired_min = tree.retired_max = nullptr;
  std::free(tree.result);
  tree.result = nullptr;
  tree.result_size = tree.alloca_size = 0;
  tree.retired_size = tree.retired_alloc = 0;
  Sets &t = sets();
  t.set.release();
  std::vector<BoxEntry>().swap(t.pending);
  std::vector<Edit>().swap(t.edits);
  t.given.release();
  t.set_usable = true; // an empty set, with the node tree still to lay out from nothing
  t.laid_out = false;
  t.set_removed = 0;
}

void
AddToRangeTree(const double min[3], const double max[3], int client_data)
{
  if (!finite_box(min, max))
    return;
  Sets &t = sets();
  const BoxEntry e = box_entry(min, max, client_data);
  // Whether a removal finds this entry or an older one of the same datum depends on the layout.
  if (t.set_usable && (client_data < 0 || t.given.given(client_data)))
    give_up_set();
  tree.entries++;
  tree.active++;
  if (t.set_usable) {
    t.given.give(client_data);
    t.set.add(e);
  }
  if (t.laid_out)
    insert_node(e);
  else
    keep_edit(Edit{e, true});
}

void
RemoveFromRangeTree(const double min[3], const double max[3], int client_data)
{
  remove_entry(min, max, client_data);
}

void
RetireFromRangeTree(const double min[3], const double max[3], int client_data)
{
  if (remove_entry(min, max, client_data))
    note_retired(min, max);
}

void
ForgetRetiredInRangeTree(void)
{
  tree.retired_size = 0;
}

int
CountRetiredInRangeTree(const double imin[3], const double imax[3])
{
  int n = 0;
  for (int i = 0; i < tree.retired_size; i++)
    n += boxes_meet(tree.retired_min[i], tree.retired_max[i], imin, imax);
  return n;
}

int *
QueryRangeTree(const double imin[3], const double imax[3], int *size)
{
  return run_query(imin, imax, size, false);
}

int *
QueryRangeTreeNear(const double imin[3], const double imax[3], int *size)
{
  return run_query(imin, imax, size, true);
}

void
QueryCleanRangeTree(void)
{
  // The list is kept for the next query, which writes it anew: the mesher asks one for every
  // node it tries.
  tree.result_size = 0;
}

const RangeNode *
RangeTreeRoot(void)
{
  lay_out();
  return tree.root;
}
