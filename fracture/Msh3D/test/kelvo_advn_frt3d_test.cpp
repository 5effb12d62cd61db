#include "Msh3D/kelvo_advn_frt3d.h"

#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Face = Msh3DBdryFace;

// Every test starts from and returns to empty lists and pools.
class Msh3DFront : public ::testing::Test {
protected:
  void SetUp() override
  {
    release_all();
  }
  void TearDown() override
  {
    release_all();
  }

  static void release_all()
  {
    Msh3DPolyFaceFreeAll();
    Msh3DFaceFreeAll();
    Msh3DTestFreeAll();
    Msh3DAdjFreeAll();
    Msh3DAdjIniFreeAll();
    Msh3DAdjElemFreeAll();
    Msh3DRunState &run = msh3d_run_state();
    run.push_version = 0;
    run.node_list = nullptr;
  }
};

// Nodes 0 = origin and 1 = (0, 1, 0); node 2 + i = (x_i, 0, 0), so face (0, 2 + i, 1) has area
// x_i / 2. The x values include pairs closer than the tie tolerance and pairs just outside it.
const std::vector<double> kX = {1.0,         1.0 + 1e-12, 1.0 + 3e-12, 2.0, 2.0,        3.0,
                                3.0 + 5e-13, 4.0,         6.0,         8.0, 8.0 + 4e-12};

std::vector<Msh3DBdryNodeRec>
make_nodes()
{
  std::vector<Msh3DBdryNodeRec> nodes(2 + kX.size());
  nodes[1].coord[1] = 1.0;
  for (size_t i = 0; i < kX.size(); i++)
    nodes[2 + i].coord[0] = kX[i];
  return nodes;
}

// ---- The reference model: the front as a plain vector with the ordering rules ----

struct Model {
  std::vector<Face> order;
  Face use1 = nullptr, use2 = nullptr, last = nullptr, try_ = nullptr;

  int index(Face f) const
  {
    auto it = std::find(order.begin(), order.end(), f);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  }
  Face at(int i) const
  {
    return i >= 0 && i < static_cast<int>(order.size()) ? order[i] : nullptr;
  }
  static bool tie(double a, double b)
  {
    return std::fabs(a - b) < 1e-12;
  }

  void push_small(Face f)
  {
    double key = f->area;
    Face end = f->layer ? (use1 ? use1 : use2) : nullptr;
    try_ = end;
    int start = last ? index(last) + 1 : 0;
    int stop = static_cast<int>(order.size());
    if (end && index(end) > 0)
      stop = index(end) >= start ? index(end) : start;
    int pos = -1;
    if (start >= stop || order[start]->area > key || tie(order[start]->area, key)) {
      pos = start;
    } else if (key > order[stop - 1]->area || tie(key, order[stop - 1]->area)) {
      pos = stop;
    } else {
      for (int i = start; i < stop - 1 && pos < 0; i++) {
        if (tie(order[i]->area, key))
          pos = i;
        else if (order[i]->area < key && key < order[i + 1]->area)
          pos = i + 1;
      }
      if (pos < 0)
        pos = stop;
    }
    order.insert(order.begin() + pos, f);
    if (f->layer) {
      Face next = at(pos + 1);
      if (f->use == 1 && next == use1)
        use1 = f;
      if (f->use == 2 && next == use2)
        use2 = f;
    }
  }

  void push_corre(Face f)
  {
    try_ = nullptr;
    Face tail = order.empty() ? nullptr : order.back();
    if (f->use == 0 && use1 && use1 != tail)
      try_ = use1;
    if (f->use == 1 && use2 && use2 != tail)
      try_ = use2;
    if (try_)
      order.insert(order.begin() + index(try_), f);
    else
      order.push_back(f);
  }

  void move_marks(Face f)
  {
    int i = index(f);
    auto next_same = [&](int use) {
      for (int j = i + 1; j < static_cast<int>(order.size()); j++)
        if (order[j]->use == use)
          return order[j];
      return static_cast<Face>(nullptr);
    };
    if (f == use1)
      use1 = next_same(f->use);
    else if (f == use2)
      use2 = next_same(f->use);
  }

  Face pop()
  {
    if (order.empty())
      return nullptr;
    Face f = order.front();
    move_marks(f);
    order.erase(order.begin());
    return f;
  }

  void remove(Face f) // Msh3DBdryDelete
  {
    move_marks(f);
    order.erase(order.begin() + index(f));
  }

  int push_back_resort()
  {
    Face stop = try_;
    if (!stop || index(stop) <= 0)
      return 0;
    std::vector<Face> taken;
    while (true) {
      Face f = order.back();
      order.pop_back();
      taken.push_back(f);
      if (f == try_)
        try_ = nullptr;
      if (f == stop)
        break;
    }
    for (Face f : taken)
      push_small(f);
    return static_cast<int>(taken.size());
  }
};

// The real front against the model: order, links both ways, head, tail and every mark.
void
expect_same(const Model &m, const char *where, int step)
{
  const Msh3DRunState &run = msh3d_run_state();
  std::vector<Face> walk;
  Face prev = nullptr;
  for (Face f = run.bdry_stack; f && walk.size() <= m.order.size(); f = f->next) {
    ASSERT_EQ(f->prev, prev) << where << " step " << step;
    walk.push_back(f);
    prev = f;
  }
  ASSERT_EQ(walk, m.order) << where << " step " << step;
  ASSERT_EQ(run.bdry_tail, m.order.empty() ? nullptr : m.order.back()) << where << " step " << step;
  ASSERT_EQ(run.bdry_use1, m.use1) << where << " step " << step;
  ASSERT_EQ(run.bdry_use2, m.use2) << where << " step " << step;
  ASSERT_EQ(run.bdry_last, m.last) << where << " step " << step;
  ASSERT_EQ(run.bdry_try, m.try_) << where << " step " << step;
}

// Random operation sequences shaped like a mesher run: pushes (sorted while push_version is 0,
// by level after), pops with the failure path (use raised, level marks set, pushed at the
// tail), deletions from anywhere, pop-and-repush, the version-0 mark bdry_last, re-sorting and
// cursor walks that delete as they go.
TEST_F(Msh3DFront, AgreesWithReferenceModelUnderRandomOperations)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  for (int seed = 1; seed <= 6; seed++) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick_x(0, static_cast<int>(kX.size()) - 1), op(0, 99);
    Model m;
    bool version0 = seed % 2 == 1; // version 0 keeps the sorted insertion for every face
    run.push_version = 0;
    // The input front.
    int n_input = 5 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n_input; i++) {
      Face f = Msh3DPushBdryFace(nodes.data(), 0, 2 + pick_x(rng), 1, 0, 0);
      m.push_small(f);
      ASSERT_EQ(f->key, f->area);
      expect_same(m, "input", i);
    }
    // Ascending areas, ties placed before their equals.
    for (size_t i = 1; i < m.order.size(); i++)
      ASSERT_LE(m.order[i - 1]->area, m.order[i]->area + 1e-12);
    if (version0) {
      run.bdry_last = run.bdry_tail;
      m.last = m.order.back();
    } else {
      run.push_version = 1;
    }
    for (int step = 0; step < 600; step++) {
      int o = op(rng);
      if (o < 30) { // a new face made by the mesher
        int use = static_cast<int>(rng() % 3);
        Face f = Msh3DPushBdryFace(nodes.data(), 0, 2 + pick_x(rng), 1, use, 1);
        if (run.push_version)
          m.push_corre(f);
        else
          m.push_small(f);
      } else if (o < 60) { // the main loop takes the head
        Face want = m.order.empty() ? nullptr : m.order.front();
        if (want == m.last)
          m.last = nullptr;
        Face f = Msh3DBdryPop();
        Face g = m.pop();
        ASSERT_EQ(f, want);
        ASSERT_EQ(g, want);
        if (!f)
          continue;
        if (f == run.bdry_last)
          run.bdry_last = nullptr;
        EXPECT_EQ(f->next, nullptr);
        EXPECT_EQ(f->prev, nullptr);
        if (f->use < 2 && rng() % 2) { // no node for it: one more try later
          f->use++;
          if (f->use == 1 && !run.bdry_use1)
            run.bdry_use1 = m.use1 = f;
          if (f->use == 2 && !run.bdry_use2)
            run.bdry_use2 = m.use2 = f;
          Msh3DBdryPush(f);
          m.order.push_back(f);
        } else {
          Msh3DBdryFree(f);
        }
      } else if (o < 72) { // a face closed against another one
        if (m.order.empty())
          continue;
        Face f = m.order[rng() % m.order.size()];
        if (f == m.last)
          continue; // the main loop never deletes the initial front's last face
        if (f == m.try_)
          m.try_ = run.bdry_try = nullptr;
        m.remove(f);
        Msh3DBdryDelete(f);
      } else if (o < 80) { // taken off anywhere and put back at the head or the tail
        if (m.order.empty())
          continue;
        Face f = m.order[rng() % m.order.size()];
        if (f == m.last)
          continue;
        ASSERT_EQ(Msh3DBdryPopCorre(f), f);
        EXPECT_EQ(f->next, nullptr);
        EXPECT_EQ(f->prev, nullptr);
        m.order.erase(m.order.begin() + m.index(f));
        if (rng() % 2) {
          Msh3DBdryPushFront(f);
          m.order.insert(m.order.begin(), f);
        } else {
          Msh3DBdryPush(f);
          m.order.push_back(f);
        }
      } else if (o < 86) { // re-sorting from the last insertion's mark
        if (m.try_ && m.index(m.try_) < 0)
          continue;
        int moved = -1;
        Msh3DBdryPushBack(&moved);
        ASSERT_EQ(moved, m.push_back_resort()) << "seed " << seed << " step " << step;
      } else if (o < 90) { // a cursor walk deleting every third face it passes
        Msh3DBdryReset();
        std::vector<Face> seen;
        int k = 0;
        for (Face f = Msh3DBdryNext(); f; f = Msh3DBdryNext()) {
          seen.push_back(f);
          if (++k % 3 == 0 && f != m.last) {
            if (f == m.try_)
              m.try_ = run.bdry_try = nullptr;
            m.remove(f);
            Msh3DBdryDelete(f);
          }
        }
        ASSERT_EQ(seen.size(), static_cast<size_t>(k));
      } else if (o < 92 && !version0) { // a hole re-pushed sorted, then level insertion again
        run.push_version = 0;
        Face f = Msh3DPushBdryFace(nodes.data(), 0, 2 + pick_x(rng), 1, 0, 0);
        m.push_small(f);
        run.push_version = 1;
      }
      SCOPED_TRACE(testing::Message() << "op " << o << " seed " << seed);
      expect_same(m, "run", step);
      if (HasFatalFailure())
        return;
    }
    release_all();
    EXPECT_EQ(run.bdry_stack, nullptr);
    EXPECT_EQ(run.bdry_tail, nullptr);
  }
}

// A large input front built through the order index lands exactly where the walk from the head
// puts every face: keys in random order with near ties (closer than 1e-12 and just beyond it,
// also at magnitudes where that is a few units in the last place), enough faces to split the
// index's blocks many times. Any other change of the front drops the index, and the sorted
// insertions after it walk again.
TEST_F(Msh3DFront, IndexedSortedInsertionAgreesWithTheWalk)
{
  std::vector<double> xs;
  for (double b : {0.25, 1.0, 1.5, 2.0, 7.0, 1000.0, 12345.678})
    for (double d : {0.0, 1e-12, 3e-12, -2.2e-12, 1.9e-12, 5e-13})
      xs.push_back(b + d);
  std::vector<Msh3DBdryNodeRec> nodes(2 + xs.size());
  nodes[1].coord[1] = 1.0;
  for (size_t i = 0; i < xs.size(); i++)
    nodes[2 + i].coord[0] = xs[i];
  std::mt19937 rng(17);
  Model m;
  Msh3DBdryOrderIndex(1);
  for (int i = 0; i < 4000; i++) {
    Face f = Msh3DPushBdryFace(nodes.data(), 0, 2 + static_cast<int>(rng() % xs.size()), 1, 0, 0);
    m.push_small(f);
  }
  expect_same(m, "indexed", 4000);
  if (HasFatalFailure())
    return;
  Face head = Msh3DBdryPop(); // drops the index
  m.pop();
  Msh3DBdryFree(head);
  for (int i = 0; i < 300; i++) {
    Face f = Msh3DPushBdryFace(nodes.data(), 0, 2 + static_cast<int>(rng() % xs.size()), 1, 0, 0);
    m.push_small(f);
  }
  expect_same(m, "after a pop", 300);
  Msh3DBdryOrderIndex(0);
}

TEST_F(Msh3DFront, SortedInsertionEdgeCases)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  // The first face into an empty front is head and tail.
  Face a = Msh3DPushBdryFace(nodes.data(), 0, 2 + 3, 1, 0, 0); // area 1
  EXPECT_EQ(run.bdry_stack, a);
  EXPECT_EQ(run.bdry_tail, a);
  // A key equal to the head's within 1e-12 goes before the head.
  Face b = Msh3DPushBdryFace(nodes.data(), 0, 2 + 4, 1, 0, 0); // area 1 as well
  EXPECT_EQ(run.bdry_stack, b);
  Face c = Msh3DPushBdryFace(nodes.data(), 0, 2 + 7, 1, 0, 0); // area 2: the tail
  EXPECT_EQ(run.bdry_tail, c);
  Face d = Msh3DPushBdryFace(nodes.data(), 0, 2 + 9, 1, 0, 0);  // 4
  Face e = Msh3DPushBdryFace(nodes.data(), 0, 2 + 10, 1, 0, 0); // 4 + 2e-12: not a tie
  EXPECT_EQ(d->next, e);
  Face g = Msh3DPushBdryFace(nodes.data(), 0, 2 + 5, 1, 0, 0); // 1.5 inside
  EXPECT_EQ(g->prev, a);
  EXPECT_EQ(g->next, c);
  Face h = Msh3DPushBdryFace(nodes.data(), 0, 2 + 6, 1, 0, 0); // 1.5 + 2.5e-13: before g
  EXPECT_EQ(h->next, g);
  // Behind bdry_last only: a small new face stays behind the initial front.
  run.bdry_last = run.bdry_tail;
  Face small = Msh3DPushBdryFace(nodes.data(), 0, 2 + 0, 1, 0, 1); // area 0.5
  EXPECT_EQ(small->prev, e);
  EXPECT_EQ(run.bdry_tail, small);
}

TEST_F(Msh3DFront, LevelInsertionAndMarks)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  run.push_version = 1;
  Face f0 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 0, 1);
  Face f1 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 1, 1);
  run.bdry_use1 = f1;
  // The only face of use 1 is the tail: a face of use 0 goes behind it.
  Face g0 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 0, 1);
  EXPECT_EQ(f1->next, g0);
  EXPECT_EQ(run.bdry_try, nullptr);
  // Now bdry_use1 is not the tail: the next face of use 0 goes in front of it.
  Face h0 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 0, 1);
  EXPECT_EQ(h0->next, f1);
  EXPECT_EQ(h0->prev, f0);
  EXPECT_EQ(run.bdry_try, f1);
  // When the mark is the head, the face becomes the head.
  Msh3DBdryDelete(f0);
  Msh3DBdryDelete(h0);
  EXPECT_EQ(run.bdry_stack, f1);
  Face k0 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 0, 1);
  EXPECT_EQ(run.bdry_stack, k0);
  // Use 2 always goes to the tail.
  Face u2 = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 2, 1);
  EXPECT_EQ(run.bdry_tail, u2);

  // Popping the face that is bdry_use1 moves the mark to the next face of use 1, or clears it.
  Msh3DBdryFace second = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 1, 1); // before nothing: tail
  EXPECT_EQ(run.bdry_tail, second);
  EXPECT_EQ(Msh3DBdryPop(), k0);
  EXPECT_EQ(Msh3DBdryPop(), f1);
  EXPECT_EQ(run.bdry_use1, second);
  EXPECT_EQ(Msh3DBdryPop(), g0);
  run.bdry_use2 = u2;
  EXPECT_EQ(Msh3DBdryPop(), u2);
  EXPECT_EQ(run.bdry_use2, nullptr);
  EXPECT_EQ(Msh3DBdryPop(), second);
  EXPECT_EQ(run.bdry_use1, nullptr);
  EXPECT_EQ(Msh3DBdryPop(), nullptr);
  EXPECT_EQ(run.bdry_stack, nullptr);
  EXPECT_EQ(run.bdry_tail, nullptr);
}

// A face that was marked first of use 1, failed again and was marked first of use 2 carries both
// marks: deleting it moves both, so that a face pushed before the use-2 mark afterwards is
// linked into the front and not in front of a face no longer on it.
TEST_F(Msh3DFront, BothMarksOnOneFaceMoveWhenItLeaves)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  run.push_version = 1;
  Face a = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 2, 1);
  Face b = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 2, 1);
  Face c = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 2, 1);
  run.bdry_use1 = run.bdry_use2 = a;
  Msh3DBdryDelete(a);
  EXPECT_EQ(run.bdry_use1, b);
  EXPECT_EQ(run.bdry_use2, b);
  run.bdry_use1 = nullptr;
  // A face of use 1 goes in front of the first face of use 2.
  Face d = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 1, 1);
  EXPECT_EQ(run.bdry_stack, d);
  EXPECT_EQ(d->next, b);
  EXPECT_EQ(b->prev, d);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_EQ(run.bdry_tail, c);
}

TEST_F(Msh3DFront, PushBdryFaceFillsTheGeometry)
{
  Msh3DBdryNodeRec nodes[3] = {};
  const double p[3][3] = {{1, 2, 3}, {4, 2, 3}, {1, 6, 5}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      nodes[i].coord[k] = p[i][k];
  Face f = Msh3DPushBdryFace(nodes, 0, 1, 2, 2, 1);
  EXPECT_EQ(f->verts[0], 0);
  EXPECT_EQ(f->verts[2], 2);
  EXPECT_EQ(f->use, 2);
  EXPECT_EQ(f->layer, 1);
  EXPECT_EQ(f->rgn[0], -1);
  EXPECT_EQ(f->rgn[1], -1);
  const double center[3] = {2, 10.0 / 3.0, 11.0 / 3.0}, mx[3] = {4, 6, 5}, mn[3] = {1, 2, 3};
  const double r[3] = {3, 0, 0}, s[3] = {0, 4, 2}, t[3] = {-3, 4, 2}, n[3] = {0, -6, 12};
  for (int k = 0; k < 3; k++) {
    EXPECT_DOUBLE_EQ(f->center[k], center[k]);
    EXPECT_EQ(f->max[k], mx[k]);
    EXPECT_EQ(f->min[k], mn[k]);
    EXPECT_EQ(f->r[k], r[k]);
    EXPECT_EQ(f->s[k], s[k]);
    EXPECT_EQ(f->t[k], t[k]);
    EXPECT_EQ(f->r_x_s[k], n[k]);
  }
  EXPECT_EQ(f->rs_dot_v1, 0 * 1 - 6 * 2 + 12 * 3);
  EXPECT_DOUBLE_EQ(f->area, std::sqrt(36.0 + 144.0) / 2);
}

// ---- Pools ----

template <class Rec>
Rec *
first_word(Rec *block)
{
  return block[0].next;
}

// Each pool hands out records 1 … 4999 of a block in address order; the 5000th record comes
// from a second block whose first record links the first block; release-all frees both.
template <class Rec>
void
check_pool(Rec *(*take)(), void (*give)(Rec *), void (*release)(), Rec *Msh3DRunState::*block)
{
  Msh3DRunState &run = msh3d_run_state();
  Rec *first = take();
  Rec *b1 = run.*block;
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(first, b1 + 1);
  EXPECT_EQ(first_word(b1), nullptr);
  Rec *r = first;
  for (int i = 2; i < MSH3D_POOL_BLOCK; i++) {
    Rec *next = take();
    ASSERT_EQ(next, r + 1) << i;
    r = next;
  }
  EXPECT_EQ(run.*block, b1); // 4999 records from the first block
  Rec *second = take();
  Rec *b2 = run.*block;
  EXPECT_NE(b2, b1);
  EXPECT_EQ(second, b2 + 1);
  EXPECT_EQ(first_word(b2), b1);
  // A record given back is the next one out, cleared.
  std::memset(static_cast<void *>(second), 0xAB, sizeof(Rec));
  give(second);
  give(first);
  EXPECT_EQ(take(), first);
  Rec *again = take();
  EXPECT_EQ(again, second);
  Rec zero{};
  EXPECT_EQ(std::memcmp(again, &zero, sizeof(Rec)), 0);
  release();
  EXPECT_EQ(run.*block, nullptr);
  release(); // nothing left: a no-op
}

// Tables grow by one quantum while they are small and by half their room (in whole quanta) once
// that is more, so that the total copying stays a bounded multiple of the final size.
TEST(Msh3DGrowth, RoomGrowsByAQuantumOrByHalfInWholeQuanta)
{
  const int cases[][3] = {// room, quantum, next room
                          {0, 1000, 1000},      {4, 1000, 1004},      {1000, 1000, 2000},
                          {2000, 1000, 3000},   {3000, 1000, 5000},   {5000, 5000, 10000},
                          {10000, 5000, 15000}, {15000, 5000, 25000}, {25000, 5000, 40000}};
  for (const auto &c : cases)
    EXPECT_EQ(msh3d_grown_room(c[0], c[1]), c[2]) << c[0] << " by " << c[1];
  long long copied = 0;
  int room = 5000;
  while (room < 10000000) {
    copied += room;
    room = msh3d_grown_room(room, 5000);
  }
  EXPECT_LT(copied, 4LL * room);
}

TEST_F(Msh3DFront, EveryPoolTakesASecondBlockAtThe5000thRecord)
{
  check_pool<Msh3DBdryFaceRec>(Msh3DFaceAlloc, Msh3DBdryFree, Msh3DFaceFreeAll,
                               &Msh3DRunState::bdry_block_ptr);
  check_pool<Msh3DBdryFaceRec>(Msh3DTestAlloc, Msh3DTestFree, Msh3DTestFreeAll,
                               &Msh3DRunState::test_block_ptr);
  check_pool<Msh3DPolyFaceRec>(Msh3DPolyFaceAlloc, Msh3DPolyFree, Msh3DPolyFaceFreeAll,
                               &Msh3DRunState::poly_block_ptr);
  check_pool<Msh3DAdjFaceRec>(Msh3DAdjFaceAlloc, Msh3DAdjFree, Msh3DAdjFreeAll,
                              &Msh3DRunState::adj_block_ptr);
  check_pool<Msh3DAdjIniFaceRec>(Msh3DAdjIniFaceAlloc, Msh3DAdjIniFree, Msh3DAdjIniFreeAll,
                                 &Msh3DRunState::adj_ini_block_ptr);
  check_pool<Msh3DAdjElemRec>(Msh3DAdjElemAlloc, Msh3DAdjElemFree, Msh3DAdjElemFreeAll,
                              &Msh3DRunState::adj_elem_block_ptr);
}

TEST_F(Msh3DFront, ReleaseAllResetsOnlyAPoolThatTookABlock)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  Face f = Msh3DPushBdryFace(nodes.data(), 0, 2, 1, 1, 1);
  run.bdry_use1 = run.bdry_use2 = run.bdry_last = f;
  Msh3DPolyFaceFreeAll(); // the cavity pool never took a block: nothing changes
  EXPECT_EQ(run.bdry_use1, f);
  EXPECT_EQ(run.bdry_last, f);
  Msh3DPushPolyFace(f);
  Msh3DPolyFaceFreeAll();
  EXPECT_EQ(run.poly_stack, nullptr);
  EXPECT_EQ(run.poly_tail, nullptr);
  EXPECT_EQ(run.poly_cursor, nullptr);
  EXPECT_EQ(run.bdry_use1, nullptr);
  EXPECT_EQ(run.bdry_use2, nullptr);
  EXPECT_EQ(run.bdry_last, nullptr);
  EXPECT_EQ(run.bdry_stack, f); // the front itself belongs to the face pool
  Msh3DBdryReset();
  Msh3DFaceFreeAll();
  EXPECT_EQ(run.bdry_stack, nullptr);
  EXPECT_EQ(run.bdry_tail, nullptr);
  EXPECT_EQ(run.bdry_cursor, nullptr);
  EXPECT_EQ(run.bdry_block_ptr, nullptr);
  EXPECT_EQ(run.bdry_free, nullptr);
}

// ---- Cavity list and test list ----

TEST_F(Msh3DFront, CavityListOperations)
{
  std::vector<Msh3DBdryNodeRec> nodes = make_nodes();
  Msh3DRunState &run = msh3d_run_state();
  Face a = Msh3DPushBdryFace(nodes.data(), 0, 2 + 0, 1, 0, 0); // areas 0.5, 1, 1.5, 2
  Face b = Msh3DPushBdryFace(nodes.data(), 0, 2 + 3, 1, 0, 0);
  Face c = Msh3DPushBdryFace(nodes.data(), 0, 2 + 5, 1, 0, 0);
  Face stranger = Msh3DPushBdryFace(nodes.data(), 0, 2 + 7, 1, 0, 0);

  // One entry: the pop returns it and leaves it in the list.
  Msh3DPolyFace pa = Msh3DPushPolyFace(a);
  EXPECT_EQ(pa->face, a);
  EXPECT_EQ(Msh3DPolyPop(), pa);
  EXPECT_EQ(Msh3DPolyPop(), pa);
  EXPECT_EQ(run.poly_stack, pa);
  EXPECT_EQ(run.poly_tail, pa);

  Msh3DPolyFace pb = Msh3DPushPolyFace(b);
  Msh3DPolyFace pc = Msh3DPushPolyFace(c);
  EXPECT_EQ(pa->next, pb);
  EXPECT_EQ(pc->prev, pb);
  EXPECT_EQ(run.poly_tail, pc);

  // A face no entry refers to: nothing changes but the cursor, which ran to the end.
  Msh3DPolyReset();
  Msh3DPolyDelete(stranger);
  EXPECT_EQ(run.poly_cursor, nullptr);
  EXPECT_EQ(run.poly_stack, pa);
  EXPECT_EQ(pa->next, pb);
  EXPECT_EQ(pb->next, pc);

  // Found: unlinked, and the cursor rests on the entry after it.
  Msh3DPolyDelete(b);
  EXPECT_EQ(run.poly_cursor, pc);
  EXPECT_EQ(pa->next, pc);
  EXPECT_EQ(pc->prev, pa);
  Msh3DPolyDelete(a);
  EXPECT_EQ(run.poly_stack, pc);
  EXPECT_EQ(pc->prev, nullptr);
  Msh3DPolyDelete(c);
  EXPECT_EQ(run.poly_stack, nullptr);
  EXPECT_EQ(run.poly_tail, nullptr);
  EXPECT_EQ(Msh3DPolyPop(), nullptr);
  // The cavity entries never touched the front.
  EXPECT_EQ(run.bdry_stack, a);
  EXPECT_EQ(run.bdry_tail, stranger);
}

TEST_F(Msh3DFront, TestListAppendsAndKeepsItsFirstRecord)
{
  Msh3DRunState &run = msh3d_run_state();
  Face t1 = Msh3DTestPush();
  EXPECT_EQ(run.test_cursor, t1);
  EXPECT_EQ(run.test_tail, t1);
  EXPECT_EQ(t1->next, nullptr);
  Face t2 = Msh3DTestPush();
  EXPECT_EQ(run.test_cursor, t1);
  EXPECT_EQ(run.test_tail, t2);
  EXPECT_EQ(t1->next, t2);
  EXPECT_EQ(t2->next, nullptr);
  Msh3DTestFreeAll();
  EXPECT_EQ(run.test_cursor, nullptr);
  EXPECT_EQ(run.test_tail, nullptr);
  EXPECT_EQ(run.bdry_stack, nullptr); // a separate pool from the front's
}

TEST_F(Msh3DFront, OtherReleasesClearTheirTables)
{
  Msh3DRunState &run = msh3d_run_state();
  run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_calloc(10, sizeof(Msh3DBdryNodeRec)));
  run.node_alloc = 10;
  Msh3DAdjNodeFreeAll();
  EXPECT_EQ(run.node_list, nullptr);
  EXPECT_EQ(run.node_alloc, 0);
  testing::internal::CaptureStdout();
  Msh3DNodeFreeAll(); // nothing left: no "free null" report
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  run.adtreehash = static_cast<Face *>(utl_calloc(4, sizeof(Face)));
  run.adtreesize = 4;
  RangeCoord lo[1] = {{0, 0, 0}}, hi[1] = {{1, 1, 1}};
  int ids[1] = {0};
  InitRangeTree(1, lo, hi, ids);
  PointCoord p[1] = {{0, 0, 0}};
  InitPointTree(1, p, ids);
  Msh3DRangeFreeAll();
  Msh3DPointFreeAll();
  EXPECT_EQ(run.adtreehash, nullptr);
  EXPECT_EQ(RangeTreeRoot(), nullptr);
  EXPECT_EQ(PointTreeRoot(), nullptr);
  Msh3DRangeFreeAll();
}

} // namespace
