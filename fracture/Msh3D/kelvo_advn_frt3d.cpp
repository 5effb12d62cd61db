// Working storage of the tetrahedral mesher: the block pools of its records, the front with
// its order index, the cavity and test lists, and their release at the end of a run.
#include "Msh3D/kelvo_advn_frt3d.h"

#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_intersect.h"
#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

constinit Msh3DRunState run;

constexpr double kKeyTol = 1e-12; // keys closer than this count as equal

// ---- Block pools ----
// Every record type has a `next` link. A block's first record is never handed out: its link
// holds the previous newest block, so the blocks form a chain from the block pointer.

template <class Rec>
Rec *
pool_take(Rec *&free_list, Rec *&block_ptr)
{
  if (!free_list) {
    auto *block = static_cast<Rec *>(utl_malloc(sizeof(Rec) * MSH3D_POOL_BLOCK));
    if (!block)
      return nullptr;
    block[0].next = block_ptr;
    block_ptr = block;
    for (int i = 1; i < MSH3D_POOL_BLOCK - 1; i++)
      block[i].next = &block[i + 1];
    block[MSH3D_POOL_BLOCK - 1].next = free_list;
    free_list = &block[1];
  }
  Rec *rec = free_list;
  free_list = rec->next;
  *rec = Rec{}; // records come back used; hand them out cleared
  return rec;
}

template <class Rec>
void
pool_give(Rec *&free_list, Rec *rec)
{
  if (!rec)
    return;
  rec->next = free_list;
  free_list = rec;
}

// Frees every block; false (and nothing changed) when the pool never took one.
template <class Rec>
bool
pool_release(Rec *&free_list, Rec *&block_ptr)
{
  if (!block_ptr)
    return false;
  Rec *block = block_ptr;
  while (block) {
    Rec *older = block[0].next;
    utl_free(block);
    block = older;
  }
  free_list = nullptr;
  block_ptr = nullptr;
  return true;
}

// ---- The order index of the front ----
// The front in list order cut into blocks, each with the largest key it holds, so that a sorted
// insertion over the whole front finds the first face whose key lies above a bound without
// walking every face before it. Kept only while the front changes by sorted insertions alone
// (building the input front); any other change drops it.

struct OrderBlock {
  std::vector<Msh3DBdryFace> faces; // in list order
  std::vector<double> keys;         // their keys, side by side: the search reads no face record
  double max_key = -HUGE_VAL;
};

struct OrderIndex {
  bool on = false;
  bool inserting = false; // the sorted insertion is linking a face it will record itself
  std::vector<OrderBlock *> blocks;
  std::unordered_map<Msh3DBdryFace, OrderBlock *> block_of;
};

OrderIndex order_index;

constexpr size_t kOrderBlockMax = 512; // a block this full is split in two

void
order_drop()
{
  for (OrderBlock *b : order_index.blocks)
    delete b;
  order_index.blocks.clear();
  order_index.block_of.clear();
  order_index.on = false;
}

// The first face in list order whose key is above bound, or null.
Msh3DBdryFace
order_first_above(double bound)
{
  for (OrderBlock *b : order_index.blocks) {
    if (!(b->max_key > bound))
      continue;
    for (size_t i = 0; i < b->keys.size(); i++)
      if (b->keys[i] > bound)
        return b->faces[i];
  }
  return nullptr;
}

// Records face, just linked behind before (null: at the head).
void
order_record(Msh3DBdryFace face, Msh3DBdryFace before)
{
  OrderIndex &x = order_index;
  size_t bi = 0, at = 0;
  if (before) {
    OrderBlock *b = x.block_of.at(before);
    bi = static_cast<size_t>(std::find(x.blocks.begin(), x.blocks.end(), b) - x.blocks.begin());
    at = static_cast<size_t>(std::find(b->faces.begin(), b->faces.end(), before) -
                             b->faces.begin()) +
         1;
  } else if (x.blocks.empty()) {
    x.blocks.push_back(new OrderBlock);
  }
  OrderBlock *b = x.blocks[bi];
  b->faces.insert(b->faces.begin() + static_cast<std::ptrdiff_t>(at), face);
  b->keys.insert(b->keys.begin() + static_cast<std::ptrdiff_t>(at), face->key);
  b->max_key = std::max(b->max_key, face->key);
  x.block_of[face] = b;
  if (b->faces.size() < kOrderBlockMax)
    return;
  auto *half = new OrderBlock;
  const auto mid = static_cast<std::ptrdiff_t>(b->faces.size() / 2);
  half->faces.assign(b->faces.begin() + mid, b->faces.end());
  half->keys.assign(b->keys.begin() + mid, b->keys.end());
  b->faces.erase(b->faces.begin() + mid, b->faces.end());
  b->keys.erase(b->keys.begin() + mid, b->keys.end());
  b->max_key = half->max_key = -HUGE_VAL;
  for (double k : b->keys)
    b->max_key = std::max(b->max_key, k);
  for (double k : half->keys)
    half->max_key = std::max(half->max_key, k);
  for (Msh3DBdryFace f : half->faces)
    x.block_of[f] = half;
  x.blocks.insert(x.blocks.begin() + static_cast<std::ptrdiff_t>(bi) + 1, half);
}

// ---- Front links ----

// Links face in between before and after, which must be neighbours (null: the head or the tail).
void
link_between(Msh3DBdryFace face, Msh3DBdryFace before, Msh3DBdryFace after)
{
  if (order_index.on && !order_index.inserting)
    order_drop();
  face->prev = before;
  face->next = after;
  if (before)
    before->next = face;
  else
    run.bdry_stack = face;
  if (after)
    after->prev = face;
  else
    run.bdry_tail = face;
}

// Unlinks a face of the front and clears its links; a face that is not linked into the front
// is left alone, so that the front cannot be cut by mistake.
void
unlink_face(Msh3DBdryFace face)
{
  bool linked = face->prev ? face->prev->next == face : run.bdry_stack == face;
  if (!linked)
    return;
  if (order_index.on)
    order_drop();
  if (face->prev)
    face->prev->next = face->next;
  else
    run.bdry_stack = face->next;
  if (face->next)
    face->next->prev = face->prev;
  else
    run.bdry_tail = face->prev;
  face->next = face->prev = nullptr;
}

Msh3DBdryFace
next_with_use(Msh3DBdryFace from, int use)
{
  while (from && from->use != use)
    from = from->next;
  return from;
}

// The level marks move off a face that leaves the front. Both may rest on one face (a face
// marked first of use 1 that failed again and was marked first of use 2): both move, or the one
// left would name a face off the front, and the next face pushed before it would cut the front.
void
move_marks_past(Msh3DBdryFace face)
{
  if (face == run.bdry_use1)
    run.bdry_use1 = next_with_use(face->next, face->use);
  if (face == run.bdry_use2)
    run.bdry_use2 = next_with_use(face->next, face->use);
}

// True when target lies behind start on the front.
bool
lies_behind(Msh3DBdryFace start, Msh3DBdryFace target)
{
  for (Msh3DBdryFace f = start->next; f; f = f->next)
    if (f == target)
      return true;
  return false;
}

bool
keys_tie(double a, double b)
{
  return std::fabs(a - b) < kKeyTol;
}

} // namespace

Msh3DRunState &
msh3d_run_state(void)
{
  return run;
}

int
msh3d_grown_room(int room, int quantum)
{
  long long half = (static_cast<long long>(room) / 2 + quantum - 1) / quantum * quantum;
  return static_cast<int>(room + std::max<long long>(quantum, half));
}

// ---- Faces and cavity entries ----

Msh3DBdryFace
Msh3DPushBdryFace(Msh3DBdryNodeRec *node_list, int A, int B, int C, int use, int layer)
{
  Msh3DBdryFace face = Msh3DFaceAlloc();
  face->verts[0] = A;
  face->verts[1] = B;
  face->verts[2] = C;
  face->use = use;
  face->layer = layer;
  face->rgn[0] = face->rgn[1] = -1;
  const double *a = node_list[A].coord, *b = node_list[B].coord, *c = node_list[C].coord;
  for (int k = 0; k < 3; k++) {
    face->center[k] = (a[k] + b[k] + c[k]) / 3.0;
    face->max[k] = std::fmax(a[k], std::fmax(b[k], c[k]));
    face->min[k] = std::fmin(a[k], std::fmin(b[k], c[k]));
    face->r[k] = b[k] - a[k];
    face->s[k] = c[k] - a[k];
    face->t[k] = c[k] - b[k];
  }
  const double *r = face->r, *s = face->s;
  face->r_x_s[0] = r[1] * s[2] - r[2] * s[1];
  face->r_x_s[1] = r[2] * s[0] - r[0] * s[2];
  face->r_x_s[2] = r[0] * s[1] - r[1] * s[0];
  const double *n = face->r_x_s;
  face->rs_dot_v1 = n[0] * a[0] + n[1] * a[1] + n[2] * a[2];
  face->area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
  Msh3DFaceUnitNormal(face, a);
  // Level-inserted faces get their key too: a later sorted insertion (a hole re-pushed while
  // push_version is 0, or a re-sort) compares with the keys of every face in its window.
  face->key = face->area;
  if (run.push_version)
    Msh3DBdryPushCorre(face);
  else
    Msh3DBdryPushSmall(face);
  return face;
}

void
Msh3DFaceUnitNormal(Msh3DBdryFace face, const double first[3])
{
  // The crossing tests take every front face they meet through GeoCrossNorm of its corners,
  // which is r_x_s normalised: done once here, bit for bit the same.
  const double *n = face->r_x_s;
  for (int k = 0; k < 3; k++)
    face->unit_n[k] = n[k];
  double len = msh3d::GeoNorm(face->unit_n);
  face->unit_na = msh3d::GeoDot(face->unit_n, first);
  // The clearance test measures along r_x_s over its length, which unit_n is unless GeoNorm
  // left a short normal as it was; then the test works it out itself.
  face->clearance = 0.0;
  if (len > 0.0 && face->area > 0.0 && face->unit_n[0] == n[0] / len &&
      face->unit_n[1] == n[1] / len && face->unit_n[2] == n[2] / len)
    face->clearance = Msh3DClearance(face->area);
}

Msh3DPolyFace
Msh3DPushPolyFace(Msh3DBdryFace face)
{
  Msh3DPolyFace poly = Msh3DPolyFaceAlloc();
  poly->face = face;
  Msh3DPolyPush(poly);
  return poly;
}

// ---- Pools ----

Msh3DBdryFace
Msh3DFaceAlloc(void)
{
  return pool_take(run.bdry_free, run.bdry_block_ptr);
}

void
Msh3DBdryFree(Msh3DBdryFace face)
{
  pool_give(run.bdry_free, face);
}

void
Msh3DFaceFreeAll(void)
{
  order_drop();
  if (!pool_release(run.bdry_free, run.bdry_block_ptr))
    return;
  run.bdry_stack = run.bdry_tail = run.bdry_try = run.bdry_cursor = nullptr;
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
}

Msh3DBdryFace
Msh3DTestAlloc(void)
{
  return pool_take(run.test_free, run.test_block_ptr);
}

void
Msh3DTestFree(Msh3DBdryFace face)
{
  pool_give(run.test_free, face);
}

void
Msh3DTestFreeAll(void)
{
  if (!pool_release(run.test_free, run.test_block_ptr))
    return;
  run.test_tail = run.test_cursor = nullptr;
}

Msh3DPolyFace
Msh3DPolyFaceAlloc(void)
{
  return pool_take(run.poly_free, run.poly_block_ptr);
}

void
Msh3DPolyFree(Msh3DPolyFace poly)
{
  pool_give(run.poly_free, poly);
}

void
Msh3DPolyFaceFreeAll(void)
{
  if (!pool_release(run.poly_free, run.poly_block_ptr))
    return;
  run.poly_stack = run.poly_tail = run.poly_cursor = nullptr;
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
}

Msh3DAdjFace
Msh3DAdjFaceAlloc(void)
{
  return pool_take(run.adj_free, run.adj_block_ptr);
}

void
Msh3DAdjFree(Msh3DAdjFace adj)
{
  pool_give(run.adj_free, adj);
}

void
Msh3DAdjFreeAll(void)
{
  pool_release(run.adj_free, run.adj_block_ptr);
}

Msh3DAdjIniFace
Msh3DAdjIniFaceAlloc(void)
{
  return pool_take(run.adj_ini_free, run.adj_ini_block_ptr);
}

void
Msh3DAdjIniFree(Msh3DAdjIniFace adj)
{
  pool_give(run.adj_ini_free, adj);
}

void
Msh3DAdjIniFreeAll(void)
{
  pool_release(run.adj_ini_free, run.adj_ini_block_ptr);
}

Msh3DAdjElem
Msh3DAdjElemAlloc(void)
{
  return pool_take(run.adj_elem_free, run.adj_elem_block_ptr);
}

void
Msh3DAdjElemFree(Msh3DAdjElem adj)
{
  pool_give(run.adj_elem_free, adj);
}

void
Msh3DAdjElemFreeAll(void)
{
  pool_release(run.adj_elem_free, run.adj_elem_block_ptr);
}

void
Msh3DNodeFreeAll(void)
{
  if (run.node_list)
    utl_free(run.node_list);
  run.node_list = nullptr;
  run.node_alloc = 0;
}

void
Msh3DAdjNodeFreeAll(void)
{
  Msh3DNodeFreeAll();
}

void
Msh3DRangeFreeAll(void)
{
  if (run.adtreehash)
    utl_free(run.adtreehash);
  run.adtreehash = nullptr;
  run.adtreesize = 0;
  CleanRangeTree();
}

void
Msh3DPointFreeAll(void)
{
  CleanPointTree();
}

// ---- The front ----

void
Msh3DBdryPush(Msh3DBdryFace face)
{
  link_between(face, run.bdry_tail, nullptr);
}

void
Msh3DBdryPushFront(Msh3DBdryFace face)
{
  link_between(face, nullptr, run.bdry_stack);
}

// The front holds three levels: use 0, then use 1 from bdry_use1, then use 2 from bdry_use2.
// A face goes in front of the first face of the next level, unless that face is the tail.
void
Msh3DBdryPushCorre(Msh3DBdryFace face)
{
  run.bdry_try = nullptr;
  if (face->use == 0 && run.bdry_use1 && run.bdry_use1 != run.bdry_tail)
    run.bdry_try = run.bdry_use1;
  if (face->use == 1 && run.bdry_use2 && run.bdry_use2 != run.bdry_tail)
    run.bdry_try = run.bdry_use2;
  if (run.bdry_try)
    link_between(face, run.bdry_try->prev, run.bdry_try);
  else
    link_between(face, run.bdry_tail, nullptr);
}

// The window of the sorted insertion runs from behind bdry_last (or the head) to in front of
// its end mark (or the tail). An end mark that does not lie behind bdry_last leaves an empty
// window right behind bdry_last, so that new faces always stay behind the initial front.
void
Msh3DBdryPushSmall(Msh3DBdryFace face)
{
  double key = face->area;
  face->key = key;

  Msh3DBdryFace end = nullptr;
  if (face->layer != 0)
    end = run.bdry_use1 ? run.bdry_use1 : run.bdry_use2;
  run.bdry_try = end;

  Msh3DBdryFace before = run.bdry_last;                   // null: from the head
  Msh3DBdryFace after = end && end->prev ? end : nullptr; // null: to the tail
  if (before && after && !lies_behind(before, after))
    after = before->next;
  Msh3DBdryFace head = before ? before->next : run.bdry_stack;

  // The index stands for the whole front, so it serves a window that is the whole front.
  const bool indexed = order_index.on && !before && !after;
  order_index.inserting = indexed;
  if (head == after || head->key > key || keys_tie(head->key, key)) {
    link_between(face, before, head);
  } else {
    Msh3DBdryFace tail = after ? after->prev : run.bdry_tail;
    if (key > tail->key || keys_tie(key, tail->key)) {
      link_between(face, tail, after);
    } else {
      Msh3DBdryFace from = head;
      if (indexed) {
        // A face whose key and whose successor's key both lie this far below key neither ties
        // with it nor brackets it, so the walk from the head would pass every face up to the
        // one before the first key above the bound. The margin covers the rounding of the
        // bound itself.
        Msh3DBdryFace above = order_first_above(key - 2 * kKeyTol - 4e-16 * std::fabs(key));
        from = !above ? tail : above->prev ? above->prev : head;
      }
      bool placed = false;
      for (Msh3DBdryFace cur = from; cur != tail; cur = cur->next) {
        if (keys_tie(cur->key, key)) {
          link_between(face, cur->prev, cur);
          placed = true;
          break;
        }
        if (cur->key < key && key < cur->next->key) {
          link_between(face, cur, cur->next);
          placed = true;
          break;
        }
      }
      if (!placed)
        link_between(face, tail, after);
    }
  }
  if (indexed) {
    order_record(face, face->prev);
    order_index.inserting = false;
  }

  if (face->layer != 0) {
    if (face->use == 1 && face->next == run.bdry_use1)
      run.bdry_use1 = face;
    if (face->use == 2 && face->next == run.bdry_use2)
      run.bdry_use2 = face;
  }
}

void
Msh3DBdryOrderIndex(int on)
{
  order_drop();
  if (!on)
    return;
  order_index.on = true;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    order_record(f, f->prev);
}

// The faces from the tail back to bdry_try are all taken off first and then put back one by one,
// in the order they were taken off, so that a face put back at the tail is not taken again.
void
Msh3DBdryPushBack(int *face_number)
{
  int moved = 0;
  Msh3DBdryFace stop = run.bdry_try;
  if (stop && stop != run.bdry_stack) {
    Msh3DBdryFace first = nullptr, last = nullptr, f;
    do {
      f = run.bdry_tail;
      unlink_face(f);
      if (f == run.bdry_try)
        run.bdry_try = nullptr;
      if (last)
        last->next = f;
      else
        first = f;
      last = f;
      moved++;
    } while (f != stop);
    for (f = first; f;) {
      Msh3DBdryFace next = f->next;
      f->next = nullptr;
      Msh3DBdryPushSmall(f);
      f = next;
    }
  }
  *face_number = moved;
}

Msh3DBdryFace
Msh3DBdryPop(void)
{
  Msh3DBdryFace head = run.bdry_stack;
  if (!head)
    return nullptr;
  move_marks_past(head);
  unlink_face(head);
  return head;
}

Msh3DBdryFace
Msh3DBdryPopCorre(Msh3DBdryFace face)
{
  unlink_face(face);
  return face;
}

void
Msh3DBdryDelete(Msh3DBdryFace face)
{
  move_marks_past(face);
  unlink_face(face);
  Msh3DBdryFree(face);
}

void
Msh3DBdryReset(void)
{
  run.bdry_cursor = run.bdry_stack;
}

Msh3DBdryFace
Msh3DBdryNext(void)
{
  Msh3DBdryFace face = run.bdry_cursor;
  if (face)
    run.bdry_cursor = face->next;
  return face;
}

// ---- The cavity list ----

void
Msh3DPolyPush(Msh3DPolyFace poly)
{
  poly->next = nullptr;
  poly->prev = run.poly_tail;
  if (run.poly_tail)
    run.poly_tail->next = poly;
  else
    run.poly_stack = poly;
  run.poly_tail = poly;
}

Msh3DPolyFace
Msh3DPolyPop(void)
{
  return run.poly_stack;
}

void
Msh3DPolyDelete(Msh3DBdryFace face)
{
  Msh3DPolyReset();
  for (Msh3DPolyFace poly = Msh3DPolyNext(); poly; poly = Msh3DPolyNext()) {
    if (poly->face != face)
      continue;
    if (poly->prev)
      poly->prev->next = poly->next;
    else
      run.poly_stack = poly->next;
    if (poly->next)
      poly->next->prev = poly->prev;
    else
      run.poly_tail = poly->prev;
    Msh3DPolyFree(poly);
    return;
  }
}

void
Msh3DPolyReset(void)
{
  run.poly_cursor = run.poly_stack;
}

Msh3DPolyFace
Msh3DPolyNext(void)
{
  Msh3DPolyFace poly = run.poly_cursor;
  if (poly)
    run.poly_cursor = poly->next;
  return poly;
}

// ---- The test list ----

Msh3DBdryFace
Msh3DTestPush(void)
{
  Msh3DBdryFace rec = Msh3DTestAlloc();
  rec->next = nullptr;
  rec->prev = run.test_tail;
  if (run.test_tail)
    run.test_tail->next = rec;
  run.test_tail = rec;
  if (!run.test_cursor)
    run.test_cursor = rec;
  return rec;
}
