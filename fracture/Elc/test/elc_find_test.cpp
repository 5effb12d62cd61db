#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Elc/test/elc_mixed_mesh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// Point location on a seeded mixed mesh against a reference that classifies every listed
// element itself and applies the selection rule on its own.

namespace {

struct Answer {
  int found = 0;
  int idx = -1;
  int cls = -1;
  GeoPoint clst{};
};

bool
in_box(const elcElemInfo &e, const GeoPoint &p, float tol)
{
  return e.min.x - tol <= p.x && p.x <= e.max.x + tol && e.min.y - tol <= p.y &&
         p.y <= e.max.y + tol && e.min.z - tol <= p.z && p.z <= e.max.z + tol;
}

int
class_of(elcHandle *m, int idx, const GeoPoint &p, GeoPoint *clst)
{
  const ElementClass &c = elem_class[m->elem_info[idx].elem_type];
  NatCoord nat;
  const int st = c.point_in_element(m, idx, p, clst, &nat);
  if (st < 1)
    return -1;
  return st <= 2 ? c.nat_coord_inside(nat.r, nat.s, nat.t) : st;
}

// The rule: the first candidate, then any later one at most as far that is on a node, inside,
// near the boundary while the choice is neither, or projected while the choice is projected.
Answer
reference(elcHandle *m, const GeoPoint &p, const std::vector<int> &numbers)
{
  Answer best;
  float best_d = 0;
  for (int num : numbers) {
    const int idx = num - 1;
    GeoPoint clst;
    const int cls = class_of(m, idx, p, &clst);
    if (cls < 0)
      continue;
    const float d = (clst.x - p.x) * (clst.x - p.x) + (clst.y - p.y) * (clst.y - p.y) +
                    (clst.z - p.z) * (clst.z - p.z);
    bool take = !best.found;
    if (best.found && best_d >= d)
      take = cls == 4 || cls == 1 || (cls == 2 && best.cls != 1 && best.cls != 4) ||
             (cls == 3 && best.cls == 3);
    if (!take)
      continue;
    const bool replaced = best.found;
    best = {1, idx, cls, clst};
    best_d = d;
    if (replaced && cls == 4 && d == 0)
      break;
  }
  return best;
}

std::vector<int>
scan_order(elcHandle *m, const GeoPoint &p, float tol)
{
  std::vector<int> out;
  for (int i = 0; i < m->num_elems; i++)
    if (in_box(m->elem_info[i], p, tol))
      out.push_back(m->elem_info[i].elem_num);
  return out;
}

std::vector<int>
tree_order(elcHandle *m, const GeoPoint &p, float tol)
{
  int n = 0;
  KDTreeData *items = nullptr;
  kdtree_point_query(m->kdtree, p, &tol, &n, &items);
  std::vector<int> out;
  for (int i = 0; i < n; i++)
    out.push_back(items[i].id);
  if (items)
    utl_free(items);
  return n ? out : scan_order(m, p, tol);
}

Answer
located(elcHandle *m, const GeoPoint &p, float tol, int search_flag)
{
  Answer a;
  elcElemInfo fe;
  NatCoord nat;
  a.found = elc_find_element(p, m, &fe, &a.idx, &a.clst, &nat, &tol, 0, search_flag);
  if (a.found) {
    GeoPoint again;
    a.cls = class_of(m, a.idx, p, &again);
    EXPECT_EQ(fe.elem_num, a.idx + 1);
  }
  return a;
}

using elc_test::Rng;

// A natural point strictly inside the domain of a class.
void
inside_nat(Mesh_type t, Rng &rng, double n[3])
{
  const double a = 0.05 + 0.9 * rng.uniform(), b = 0.05 + 0.9 * rng.uniform(),
               c = 0.05 + 0.9 * rng.uniform();
  switch (t) {
  case L2:
    n[0] = a, n[1] = 0, n[2] = 0;
    return;
  case T3:
  case T6: {
    const double w = a + b > 1 ? 1 - 1e-3 : 1.0;
    n[0] = a * (1 - b) * w, n[1] = b * (1 - a) * w, n[2] = 0;
    return;
  }
  case Q4:
  case Q8:
    n[0] = 2 * a - 1, n[1] = 2 * b - 1, n[2] = 0;
    return;
  case W6:
  case W15:
    n[0] = a * (1 - b), n[1] = b * (1 - a), n[2] = 2 * c - 1;
    return;
  case T4:
  case T10:
    n[0] = a / 3, n[1] = b / 3, n[2] = c / 3;
    return;
  default:
    n[0] = 2 * a - 1, n[1] = 2 * b - 1, n[2] = 2 * c - 1;
  }
}

GeoPoint
map_point(elcHandle *m, int idx, const double n[3])
{
  const elcElemInfo &e = m->elem_info[idx];
  double N[20] = {};
  elem_class[e.elem_type].shape_func(n[0], n[1], n[2], N);
  double x[3] = {0, 0, 0};
  for (int i = 0; i < e.num_nodes; i++) {
    const Elc3DVect &c = m->node_info[e.connectivity[i]].coords;
    x[0] += N[i] * c.x;
    x[1] += N[i] * c.y;
    x[2] += N[i] * c.z;
  }
  return {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
}

GeoPoint
node_point(elcHandle *m, int nd)
{
  const Elc3DVect &c = m->node_info[nd].coords;
  return {c.x, c.y, c.z};
}

} // namespace

class ElcFind : public testing::TestWithParam<uint32_t> {};

TEST_P(ElcFind, TreeScanAndReferenceAgreeOnASeededMixedMesh)
{
  elc_Init();
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  elc_test::MixedMeshOptions opt;
  opt.n = 8;
  opt.seed = GetParam();
  elcHandle *m = elc_test::mixed_mesh(opt);
  ASSERT_GT(m->num_elems, 1800);
  std::map<int, int> kinds;
  for (int i = 0; i < m->num_elems; i++)
    kinds[m->elem_info[i].elem_type]++;
  for (Mesh_type t : {L2, T3, T6, Q4, Q8, B8, B20, W6, W15, P5, P13, T4, T10})
    EXPECT_GT(kinds[t], 0) << etype_table[t].type;
  std::vector<KDTreeData> items;
  for (int i = 0; i < m->num_elems; i++) {
    const elcElemInfo &e = m->elem_info[i];
    items.push_back({e.elem_num, {e.min.x, e.min.y, e.min.z}, {e.max.x, e.max.y, e.max.z}});
  }
  kdtree_create(static_cast<int>(items.size()), items.data(), 4, &m->kdtree);
  m->kdtree_created = 1;

  Rng rng{2024 + GetParam()};
  const float tol = m->tol;
  int counts[6] = {};
  int found_inside = 0, inside_queries = 0, tree_misses = 0, order_dependent = 0;
  for (int q = 0; q < 1200; q++) {
    GeoPoint p;
    const int kind = q % 4;
    const int idx = static_cast<int>(rng.next() % m->num_elems);
    const elcElemInfo &e = m->elem_info[idx];
    if (kind == 0) {
      double n[3];
      inside_nat(e.elem_type, rng, n);
      p = map_point(m, idx, n);
      inside_queries++;
    } else if (kind == 1) {
      p = node_point(m, e.connectivity[rng.next() % e.num_nodes]);
    } else if (kind == 2) {
      // Middle of two corners of one element: on an edge or a face it shares.
      const int nc = elem_class[e.elem_type].num_corners();
      const GeoPoint a = node_point(m, e.connectivity[rng.next() % nc]);
      const GeoPoint b = node_point(m, e.connectivity[rng.next() % nc]);
      p = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    } else {
      // Just outside one side of the meshed cube, by less than the tolerance or a little more.
      const float off = static_cast<float>((rng.uniform() * 3 - 0.5) * tol);
      p = {static_cast<float>(opt.n * rng.uniform()), static_cast<float>(opt.n * rng.uniform()),
           static_cast<float>(opt.n * rng.uniform())};
      const int axis = rng.next() % 3;
      const bool high = rng.next() % 2;
      const float bound = high ? static_cast<float>(opt.n) + 0.07f : -0.07f;
      (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = high ? bound + off : bound - off;
    }
    SCOPED_TRACE(testing::Message() << "query " << q << " at " << p.x << " " << p.y << " " << p.z);
    const Answer tree = located(m, p, tol, 1);
    const Answer scan = located(m, p, tol, 0);
    const Answer ref_tree = reference(m, p, tree_order(m, p, tol));
    const Answer ref_scan = reference(m, p, scan_order(m, p, tol));
    ASSERT_EQ(tree.found, ref_tree.found);
    ASSERT_EQ(scan.found, ref_scan.found);
    if (tree.found) {
      EXPECT_EQ(tree.idx, ref_tree.idx);
      EXPECT_EQ(tree.cls, ref_tree.cls);
    }
    if (scan.found) {
      EXPECT_EQ(scan.idx, ref_scan.idx);
      EXPECT_EQ(scan.cls, ref_scan.cls);
    }
    // The tree descends into a child only when the point lies inside the child's bounds
    // without the tolerance, so it may miss a box that holds the point only within the
    // tolerance; where it lists the same elements as the scan the answers must agree.
    std::vector<int> ts = tree_order(m, p, tol), ss = scan_order(m, p, tol);
    std::sort(ts.begin(), ts.end());
    std::sort(ss.begin(), ss.end());
    // A point made inside an element is found at that point (possibly by a neighbour that
    // it also touches).
    if (kind == 0 && scan.found) {
      const double e2 = (scan.clst.x - p.x) * (scan.clst.x - p.x) +
                        (scan.clst.y - p.y) * (scan.clst.y - p.y) +
                        (scan.clst.z - p.z) * (scan.clst.z - p.z);
      if (e2 < 1e-8)
        found_inside++;
    }
    if (ts != ss) {
      tree_misses++;
      continue;
    }
    ASSERT_EQ(tree.found, scan.found);
    if (!tree.found)
      continue;
    // The two passes list the same elements in different orders, and the choice depends on
    // the order (a point inside a solid and a little off a shell: the first of the two
    // stays). Where both choose the same class they choose the same point.
    const double d = std::sqrt((tree.clst.x - scan.clst.x) * (tree.clst.x - scan.clst.x) +
                               (tree.clst.y - scan.clst.y) * (tree.clst.y - scan.clst.y) +
                               (tree.clst.z - scan.clst.z) * (tree.clst.z - scan.clst.z));
    if (tree.cls == scan.cls)
      EXPECT_LT(d, 1e-3) << tree.idx << " " << scan.idx;
    else
      order_dependent++;
    if (tree.cls >= 0 && tree.cls <= 4)
      counts[tree.cls]++;
  }
  // Every kind of answer occurs, and the points made inside elements are found inside.
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_GT(counts[3], 0);
  EXPECT_GT(counts[4], 0);
  EXPECT_EQ(found_inside, inside_queries);
  EXPECT_LT(tree_misses, 120);
  EXPECT_LT(order_dependent, 60);
  mrpFreeRep(m);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ElcFind, testing::Values(12345u, 777u, 4242u));
