#include "Msh3D/kelvo_point_tree.h"

#include "Msh3D/kelvo_tree_int.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCacheNodes = 1000;
constexpr int kResultStep = 5000;

struct PointNodeCache {
  PointNodeCache *next;
  PointNode entries[kCacheNodes];
};

struct PointTreeState {
  PointNode *root;
  PointNodeCache *CacheList; // newest cache first
  int FreeList;              // next free entry of the newest cache; -1 when none
  int *result;
  int result_size;
  int alloca_size;
  PointNodeCache *spare; // caches of an earlier tree, taken again before any new one
};

constinit PointTreeState tree = {nullptr, nullptr, -1, nullptr, 0, 0, nullptr};

// A point of the build with its datum, in one place so that a swap moves one record.
struct BuildEntry {
  double pt[3];
  int id;
};

void
copy3(double dst[3], const double src[3])
{
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

PointNode *
NewPointNode(const double pt[3], int c_data)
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
BuildInitialPointTree(BuildEntry *pts, int n, int level)
{
  int d = PointSplitList(pts, n, level % 3);
  PointNode *node = NewPointNode(pts[d].pt, pts[d].id);
  if (d > 0)
    node->llink = BuildInitialPointTree(pts, d, level + 1);
  if (d < n - 1)
    node->rlink = BuildInitialPointTree(pts + d + 1, n - d - 1, level + 1);
  refresh(node);
  return node;
}

// Gives the caches of the tree back for the next build instead of releasing them.
void
retire_nodes()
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

// An insertion that finds no place below takes over a node: the node's own entry moves into
// the new child so that the new entry can sit on the side its key belongs to.
void
AddToPointTreeRec(PointNode *node, const double pt[3], int c_data, int depth)
{
  int k = depth % 3;
  if (node->c_data == c_data || (node->llink && node->llink->c_data == c_data) ||
      (node->rlink && node->rlink->c_data == c_data))
    return;
  if (node->llink && node->rlink) {
    AddToPointTreeRec(pt[k] < node->pt[k] ? node->llink : node->rlink, pt, c_data, depth + 1);
  } else if (!node->llink) {
    if (pt[k] < node->pt[k]) {
      node->llink = NewPointNode(pt, c_data);
    } else {
      node->llink = NewPointNode(node->pt, node->c_data);
      node->llink->active = node->active;
      copy3(node->pt, pt);
      node->c_data = c_data;
      node->active = 1;
    }
  } else if (!(pt[k] < node->pt[k])) {
    node->rlink = NewPointNode(pt, c_data);
  } else {
    node->rlink = NewPointNode(node->pt, node->c_data);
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

} // namespace

void
InitPointTree(int num, const PointCoord *pts, const int *client_data)
{
  // The nodes of the old tree are kept for the new one: the mesher builds anew many times.
  retire_nodes();
  if (num <= 0) {
    CleanPointTree();
    return;
  }
  // The scratch list is kept between builds too, grown when a build needs more.
  static BuildEntry *scratch = nullptr;
  static int scratch_room = 0;
  if (num > scratch_room) {
    std::free(scratch);
    scratch_room = num > 2 * scratch_room ? num : 2 * scratch_room;
    scratch = static_cast<BuildEntry *>(
        kelvo_tree::checked(std::malloc(static_cast<size_t>(scratch_room) * sizeof(BuildEntry))));
  }
  int n = 0;
  for (int i = 0; i < num; i++) {
    if (!kelvo_tree::finite3(pts[i]))
      continue;
    copy3(scratch[n].pt, pts[i]);
    scratch[n++].id = client_data[i];
  }
  if (n > 0)
    tree.root = BuildInitialPointTree(scratch, n, 0);
}

void
CleanPointTree(void)
{
  free_caches(tree.CacheList);
  free_caches(tree.spare);
  tree.root = nullptr;
  tree.CacheList = nullptr;
  tree.spare = nullptr;
  tree.FreeList = -1;
}

void
AddToPointTree(const double pt[3], int client_data)
{
  if (!kelvo_tree::finite3(pt))
    return;
  if (!tree.root)
    tree.root = NewPointNode(pt, client_data);
  else
    AddToPointTreeRec(tree.root, pt, client_data, 0);
}

void
RemoveFromPointTree(const double pt[3], int client_data)
{
  if (tree.root)
    RemoveFromPointTreeRec(tree.root, pt, client_data);
}

int *
QueryPointTree(const double imin[3], const double imax[3], int *size)
{
  // A result the caller did not release is reused rather than lost.
  if (!tree.result) {
    // Not cleared: the query writes every entry it hands out.
    tree.result = static_cast<int *>(
        kelvo_tree::checked(std::malloc(static_cast<size_t>(kResultStep) * sizeof(int))));
    tree.alloca_size = kResultStep;
  }
  tree.result_size = 0;
  if (tree.root)
    QueryPointTreeRec(tree.root, imin, imax);
  *size = tree.result_size;
  return tree.result;
}

void
QueryCleanPointTree(void)
{
  std::free(tree.result);
  tree.result = nullptr;
  tree.result_size = 0;
  tree.alloca_size = 0;
}

void
PrintPointTree(void)
{
  if (tree.root)
    PrintPointTreeRec(tree.root, 0);
}

const PointNode *
PointTreeRoot(void)
{
  return tree.root;
}
