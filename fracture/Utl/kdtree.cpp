// The bounding-box kd-tree: building it over boxes with ids, and finding the boxes that hold a
// point within a tolerance.
#include "Utl/kdtree.h"

#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstring>

namespace {

// Sorts boxes along one axis, splits them around a pivot box and recurses with the next axis until
// a group fits in a leaf or cannot be separated. Each node records the bounds of its boxes;
// queries and deletion use these to choose the way down. Queries gather copies in a growing array
// that passes to the caller. The leaf capacity, last bounds and node counter are shared by the
// whole process without locking, so builds must not run at the same time.
struct KdState {
  int max_in_leaf;
  GeoPoint tree_bnd[2];
  int next_leaf_id;
};

constinit KdState kd{4, {{0, 0, 0}, {0, 0, 0}}, 0};

typedef int (*Order)(const KDTreeData *, const KDTreeData *);

constexpr Order orders[3] = {LeftToRightCmp, BottomToTopCmp, BackToFrontCmp};

KDTreeData *
new_boxes(int n)
{
  return static_cast<KDTreeData *>(utl_malloc(sizeof(KDTreeData) * static_cast<size_t>(n)));
}

// Needs at least one box, since the first one seeds both corners.
void
bounds_of(int n, const KDTreeData *boxes, GeoPoint bnd[2])
{
  bnd[0] = boxes[0].min;
  bnd[1] = boxes[0].max;
  for (int i = 1; i < n; i++) {
    bnd[0].x = std::min(bnd[0].x, boxes[i].min.x);
    bnd[0].y = std::min(bnd[0].y, boxes[i].min.y);
    bnd[0].z = std::min(bnd[0].z, boxes[i].min.z);
    bnd[1].x = std::max(bnd[1].x, boxes[i].max.x);
    bnd[1].y = std::max(bnd[1].y, boxes[i].max.y);
    bnd[1].z = std::max(bnd[1].z, boxes[i].max.z);
  }
}

// The number is taken before the children are built, so a parent's number is lower than those of
// its descendants.
KDTreeEntry *
new_node(int cut)
{
  auto *node = static_cast<KDTreeEntry *>(utl_calloc(1, sizeof(KDTreeEntry)));
  node->cutType = cut;
  node->leaf_id = kd.next_leaf_id++;
  return node;
}

// The leaf gets its own copy, which lets build free its scratch arrays and the caller reuse its
// input.
KDTreeEntry *
new_leaf(int n, const KDTreeData *boxes, int cut)
{
  KDTreeEntry *node = new_node(cut);
  node->num_pnts = n;
  node->pnts = new_boxes(n);
  std::memcpy(node->pnts, boxes, sizeof(KDTreeData) * static_cast<size_t>(n));
  bounds_of(n, boxes, node->leaf_bnd);
  return node;
}

// Top-down merge sort under an order that is not total: a box of the left half is taken only
// when it lies wholly before the next box of the right half.
void
merge_sort(KDTreeData *a, KDTreeData *work, int n, Order before)
{
  if (n < 2)
    return;
  // The left half takes the odd box: 5 boxes split into 3 and 2. Both halves can share work
  // because each is copied back before the next merge.
  const int nl = (n + 1) / 2;
  merge_sort(a, work, nl, before);
  merge_sort(a + nl, work, n - nl, before);
  int i = 0, j = nl, k = 0;
  while (i < nl && j < n)
    work[k++] = before(&a[i], &a[j]) == -1 ? a[i++] : a[j++];
  while (i < nl)
    work[k++] = a[i++];
  while (j < n)
    work[k++] = a[j++];
  std::memcpy(a, work, sizeof(KDTreeData) * static_cast<size_t>(n));
}

// Splits the sorted boxes at the pivot into those wholly before it (left) and the rest.
void
split(const KDTreeData *sorted,
      int n,
      int pivot,
      Order before,
      KDTreeData *left,
      int *nl,
      KDTreeData *right,
      int *nr)
{
  *nl = *nr = 0;
  // The pivot is compared like any other box and, not lying before itself, goes right.
  for (int i = 0; i < n; i++) {
    if (before(&sorted[i], &sorted[pivot]) == -1)
      left[(*nl)++] = sorted[i];
    else
      right[(*nr)++] = sorted[i];
  }
}

// With capacity 4 and five boxes spanning 0-1, 2-3, 4-5, 6-7 and 8-9 in x, the pivot is index 2.
// The two boxes ending before 4 go left and three go right, and each side becomes a leaf.
KDTreeEntry *
build(KDTreeData *boxes, int n, int cut)
{
  if (n <= 0)
    return nullptr;
  if (n <= kd.max_in_leaf)
    return new_leaf(n, boxes, cut);
  const Order before = orders[cut];
  KDTreeData *work = new_boxes(n);
  merge_sort(boxes, work, n, before);
  utl_free(work);

  // Both arrays have room for n boxes because either side may receive them all. A second split
  // resets the counts and overwrites them.
  KDTreeData *left = new_boxes(n);
  KDTreeData *right = new_boxes(n);
  int nl, nr;
  split(boxes, n, n / 2, before, left, &nl, right, &nr);
  // An empty left side means nothing lies wholly before the middle box, so a pivot at another
  // position is tried before giving up on this axis.
  if (nl == 0 && nr > kd.max_in_leaf)
    split(boxes, n, n / 3, before, left, &nl, right, &nr);
  else if (nr == 0 && nl > kd.max_in_leaf)
    split(boxes, n, 2 * n / 3, before, left, &nl, right, &nr);

  KDTreeEntry *node;
  if (nl > 0 && nr > 0) {
    node = new_node(cut);
    bounds_of(n, boxes, node->leaf_bnd);
    const int next = (cut + 1) % 3;
    node->lchild = build(left, nl, next);
    node->rchild = build(right, nr, next);
  } else {
    // No cut along this axis separates the boxes.
    node = new_leaf(n, boxes, cut);
  }
  utl_free(left);
  utl_free(right);
  return node;
}

bool
inside(const GeoPoint &p, const GeoPoint bnd[2])
{
  return p.x >= bnd[0].x && p.x <= bnd[1].x && p.y >= bnd[0].y && p.y <= bnd[1].y &&
         p.z >= bnd[0].z && p.z <= bnd[1].z;
}

bool
box_holds(const KDTreeData &b, const GeoPoint &p, float tol)
{
  return b.min.x - tol <= p.x && p.x <= b.max.x + tol && b.min.y - tol <= p.y &&
         p.y <= b.max.y + tol && b.min.z - tol <= p.z && p.z <= b.max.z + tol;
}

// Testing two opposite corners is enough, because both the box and the bounds are axis-aligned.
bool
box_within(const KDTreeData &b, const GeoPoint bnd[2])
{
  return inside(b.min, bnd) && inside(b.max, bnd);
}

struct Found {
  KDTreeData *boxes;
  int count;
  int room;
};

void
test_boxes(const KDTreeEntry *node, const GeoPoint &pt, float tol, Found *f)
{
  if (node->num_pnts == 0)
    return;
  // Makes room for the case that every box of the node matches, so the loop needs no check. With
  // 45 found, 5 to test and room 50, the room becomes 50 + 50 + 100 = 200.
  if (f->count + node->num_pnts >= f->room) {
    f->room += f->count + node->num_pnts + 100;
    f->boxes = static_cast<KDTreeData *>(
        utl_realloc(f->boxes, sizeof(KDTreeData) * static_cast<size_t>(f->room)));
  }
  for (int i = 0; i < node->num_pnts; i++)
    if (box_holds(node->pnts[i], pt, tol))
      f->boxes[f->count++] = node->pnts[i];
}

// Child bounds may overlap, so both sides can be searched. Inner nodes have no boxes and add
// nothing in test_boxes, which keeps these repeated calls from producing duplicates.
void
query(const KDTreeEntry *node, const GeoPoint &pt, float tol, Found *f)
{
  bool descended = false;
  if (node->lchild && inside(pt, node->lchild->leaf_bnd)) {
    test_boxes(node, pt, tol, f);
    query(node->lchild, pt, tol, f);
    descended = true;
  }
  if (node->rchild && inside(pt, node->rchild->leaf_bnd)) {
    test_boxes(node, pt, tol, f);
    query(node->rchild, pt, tol, f);
    descended = true;
  }
  if (!descended)
    test_boxes(node, pt, tol, f);
}

int
count_all(const KDTreeEntry *node)
{
  return node ? node->num_pnts + count_all(node->lchild) + count_all(node->rchild) : 0;
}

// The caller provides room for count_all(node) boxes; *n is the next free index across the whole
// walk.
void
collect_all(const KDTreeEntry *node, KDTreeData *out, int *n)
{
  if (!node)
    return;
  if (node->num_pnts > 0) {
    std::memcpy(out + *n, node->pnts, sizeof(KDTreeData) * static_cast<size_t>(node->num_pnts));
    *n += node->num_pnts;
  }
  collect_all(node->lchild, out, n);
  collect_all(node->rchild, out, n);
}

} // namespace

// The comparison is strict, so touching or overlapping boxes give 1 in both directions: spans 0-2
// and 2-3 are not separated. That makes it unfit as an ordering for std::sort.
int
LeftToRightCmp(const KDTreeData *a, const KDTreeData *b)
{
  return b->min.x > a->max.x ? -1 : 1;
}

int
BottomToTopCmp(const KDTreeData *a, const KDTreeData *b)
{
  return b->min.y > a->max.y ? -1 : 1;
}

int
BackToFrontCmp(const KDTreeData *a, const KDTreeData *b)
{
  return b->min.z > a->max.z ? -1 : 1;
}

void
kdtree_create(int npts, KDTreeData *pts, int npl, KDTreeEntry **root)
{
  // Stored for the recursion in build; values below 1 count as 1.
  kd.max_in_leaf = std::max(1, npl);
  *root = npts > 0 ? build(pts, npts, 0) : nullptr;
  // The bounds are copied, so kdtree_last_bounds still works after the tree is freed. An empty
  // build leaves the previous bounds in place.
  if (*root) {
    kd.tree_bnd[0] = (*root)->leaf_bnd[0];
    kd.tree_bnd[1] = (*root)->leaf_bnd[1];
  }
}

void
kdtree_point_query(KDTreeEntry *root, GeoPoint pt, float *tol, int *nrpts, KDTreeData **rpts)
{
  // The array starts with 50 places and may move as it grows, so it is handed out only after the
  // search ends.
  Found f{new_boxes(50), 0, 50};
  if (root)
    query(root, pt, *tol, &f);
  if (f.count == 0) {
    utl_free(f.boxes);
    f.boxes = nullptr;
  }
  *nrpts = f.count;
  *rpts = f.boxes;
}

void
kdtree_return_all(KDTreeEntry *root, int *nrpts, KDTreeData **rpts)
{
  const int n = count_all(root);
  // Asks for at least one box, so an empty tree also yields an array for the caller to release.
  KDTreeData *all = new_boxes(std::max(n, 1));
  int k = 0;
  collect_all(root, all, &k);
  *nrpts = k;
  *rpts = all;
}

void
kdtree_del_entry(KDTreeEntry *root, KDTreeData pt)
{
  KDTreeEntry *node = root;
  while (node) {
    // Left must be tried first. A box sent right reaches at least to the pivot's low side, beyond
    // every left box, so it cannot fit the left bounds; a left box may well fit the right ones.
    if (node->lchild && box_within(pt, node->lchild->leaf_bnd))
      node = node->lchild;
    else if (node->rchild && box_within(pt, node->rchild->leaf_bnd))
      node = node->rchild;
    else
      break;
  }
  if (!node)
    return;
  // Closes the gaps in place and keeps the order. A leaf that loses its last box stays in the tree
  // with count 0, which the queries skip.
  int kept = 0;
  for (int i = 0; i < node->num_pnts; i++)
    if (node->pnts[i].id != pt.id)
      node->pnts[kept++] = node->pnts[i];
  node->num_pnts = kept;
}

// Children go first because their pointers are in the node being freed.
void
kdtree_free(KDTreeEntry *root)
{
  if (!root)
    return;
  kdtree_free(root->lchild);
  kdtree_free(root->rchild);
  if (root->pnts)
    utl_free(root->pnts);
  utl_free(root);
}

void
kdtree_print_tree(KDTreeEntry *)
{}

void
kdtree_last_bounds(GeoPoint bounds[2])
{
  bounds[0] = kd.tree_bnd[0];
  bounds[1] = kd.tree_bnd[1];
}
