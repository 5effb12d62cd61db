// A driver of the advancing front made only of the sizing octree, the front update, the
// candidate search and validity tests and the new-node insertion (with the trees, hashes and
// predicates below them): the mesher's main loop without back-tracking and without the volume,
// shape and optimality checks. Faces that fail at use 2 stay on the front; what stays is
// compared with a saved residual front, the input of cavity back-tracking.

#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_corre_poly.h"
#include "Msh3D/kelvo_new_node.h"
#include "kelvo_front_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef MSH3D_TEST_DATA
#define MSH3D_TEST_DATA "."
#endif

namespace {

using namespace kelvo_fixture;

struct Outcome {
  int failed = 0; // 1: a valid node outside the octree cube, or the front ran empty at a rebuild
  std::vector<std::array<int, 4>> tets;
  int node_count = 0;
  std::vector<P3> nodes;
  std::vector<F3> residual;
  int back_tracked = -1; // result of cavity back-tracking, when it ran
};

int
front_count()
{
  int n = 0;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    n++;
  return n;
}

// With back_track set, what the advance leaves goes to cavity back-tracking.
Outcome
advance(const Surface &s, double ref_factor, bool back_track = false)
{
  Outcome out;
  start_run(s, ref_factor);
  Msh3DRunState &run = msh3d_run_state();
  const int initial = static_cast<int>(s.nodes.size());
  int n = initial, stage = 0, num_elems = 0;
  int *elems = nullptr;
  Msh3DHeapInit(1);

  while (Msh3DBdryFace F = Msh3DBdryPop()) {
    if (F->use == 0 && stage == 0)
      stage = 1;
    if (F->use == 1 && stage == 1) {
      stage = 2;
      if (front_count() == 0) {
        out.failed = 1;
        Msh3DBdryPush(F);
        break;
      }
      // The face being closed goes into the tree too: when it fails again it returns to the
      // front, and a face missing from the tree is invisible to the crossing tests.
      rebuild_trees(n, F);
    }
    if (F->use == 2 && stage == 2)
      stage = 3;

    double P[3];
    Msh3DTreeNode(F, 1, P);
    double rho = 0;
    for (int k = 0; k < 3; k++)
      rho += (P[k] - F->center[k]) * (P[k] - F->center[k]);
    rho = std::sqrt(rho);
    double kf = F->use == 0 ? 1.5 : 3.0, lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
      lo[k] = P[k] - kf * rho;
      hi[k] = P[k] + kf * rho;
    }
    int hits = 0;
    int *ids = QueryPointTree(lo, hi, &hits);
    Msh3DHeapInit(hits);
    for (int h = 0; h < hits; h++) {
      int id = ids[h];
      if (id >= n || !run.node_list[id].active_flag)
        continue;
      const double *c = run.node_list[id].coord;
      double d[3] = {c[0] - F->center[0], c[1] - F->center[1], c[2] - F->center[2]};
      double delta = d[0] * F->r_x_s[0] + d[1] * F->r_x_s[1] + d[2] * F->r_x_s[2];
      if (!(delta > 0))
        continue;
      if (F->use == 0) {
        double e = std::sqrt((c[0] - P[0]) * (c[0] - P[0]) + (c[1] - P[1]) * (c[1] - P[1]) +
                             (c[2] - P[2]) * (c[2] - P[2]));
        if (!(e < rho))
          continue;
        double omega =
            Msh3DHeapSolidAngle(F, run.node_list, F->verts[0], F->verts[1], F->verts[2], id);
        if (omega != 0)
          Msh3DHeapInsert(-omega, id);
      } else {
        Msh3DHeapInsert((d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / delta, id);
      }
    }
    QueryCleanPointTree();

    int node = -1;
    double key = 0;
    for (int N; (N = Msh3DHeapExtract(&key)) >= 0;) {
      if (N == F->verts[0] || N == F->verts[1] || N == F->verts[2])
        continue;
      if (!Msh3DCheckValid(F, run.node_list, N, initial, -1, 0, nullptr, 0) ||
          !Msh3DCheckTrans(F, run.node_list, N, initial, -1, 0, nullptr, 0))
        continue;
      node = N;
      double key2 = 0;
      int M = Msh3DHeapExtract(&key2);
      if (M >= 0 && key2 == key) {
        const double *a = run.node_list[N].coord, *b = run.node_list[M].coord;
        if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
          node = Msh3DDetNode(F, run.node_list, N, M);
      }
      break;
    }

    if (node < 0) {
      int slot = 1;
      for (int L = 1; L <= (F->use == 0 ? 1 : 2) && node < 0; L++) {
        int in_front = F->use == 0 ? Msh3DInsertNewNodesBar(F, &n, 1, &slot, nullptr)
                                   : Msh3DInsertNewNodesAdj(F, &n, L, &slot, nullptr, 0);
        int debug = F->use == 0 ? -1 : L;
        if (in_front && Msh3DCheckValid(F, run.node_list, n - 1, -1, debug, 0, nullptr, 0)) {
          if (!Msh3DCheckInbox(F, run.node_list, n - 1)) {
            out.failed = 1;
            break;
          }
          node = n - 1;
        }
      }
      if (node < 0 && slot == 2) {
        n--;
        run.nintnode--;
      }
      if (out.failed) {
        Msh3DBdryPush(F);
        break;
      }
    }

    if (node >= 0) {
      run.startid++;
      if (run.startid % 4500 == 0)
        rebuild_trees(n, F);
      Msh3DAddElem(&num_elems, &elems, F, node);
      Msh3DAddFaces(F, run.node_list, node, &num_elems);
      continue;
    }
    if (F->use == 2) {
      Msh3DBdryPush(F);
      if (back_track)
        out.back_tracked = Msh3DCorrePoly(&n, &num_elems, &elems, 1, 1, 0, 1);
      break;
    }
    F->use++;
    if (F->use == 1 && !run.bdry_use1)
      run.bdry_use1 = F;
    if (F->use == 2 && !run.bdry_use2)
      run.bdry_use2 = F;
    Msh3DBdryPush(F);
  }

  for (int e = 0; e < num_elems; e++)
    if (elems[4 * e] >= 0) // enlargements of back-tracking delete elements
      out.tets.push_back({elems[4 * e], elems[4 * e + 1], elems[4 * e + 2], elems[4 * e + 3]});
  out.node_count = n;
  for (int i = 0; i < n; i++)
    out.nodes.push_back(coord(i));
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    out.residual.push_back({f->verts[0], f->verts[1], f->verts[2]});
  if (out.back_tracked < 0)
    expect_front_consistent(n);
  if (elems)
    utl_free(elems);
  release_run();
  return out;
}

// Every tet is positively oriented; the tets and the residual front tile the volume: their
// volumes add up, and every tet face is met once more from the other side, by another tet, by
// an input face or by a residual face, each in the opposite orientation.
void
expect_valid_tiling(const Surface &s, const Outcome &out)
{
  std::map<std::array<int, 3>, int> open; // oriented face -> count, normalised rotation
  auto key = [](int a, int b, int c) {
    if (b < a && b < c)
      return std::array<int, 3>{b, c, a};
    if (c < a && c < b)
      return std::array<int, 3>{c, a, b};
    return std::array<int, 3>{a, b, c};
  };
  auto add = [&](int a, int b, int c) {
    auto rev = key(a, c, b);
    auto it = open.find(rev);
    if (it != open.end()) {
      if (--it->second == 0)
        open.erase(it);
    } else {
      open[key(a, b, c)]++;
    }
  };
  double total = 0;
  for (const auto &t : out.tets) {
    double v = vol6(out.nodes[t[0]], out.nodes[t[1]], out.nodes[t[2]], out.nodes[t[3]]);
    EXPECT_GT(v, 0.0);
    total += v;
    // The faces of (a, b, c, d) oriented into the tet.
    add(t[0], t[1], t[2]);
    add(t[0], t[3], t[1]);
    add(t[1], t[3], t[2]);
    add(t[2], t[3], t[0]);
  }
  // Input faces point into the volume; residual faces into what is left, so both close the
  // tets' faces from the outside.
  for (const F3 &f : s.faces)
    add(f[0], f[2], f[1]);
  for (const F3 &f : out.residual)
    add(f[0], f[1], f[2]);
  EXPECT_TRUE(open.empty()) << open.size() << " faces are not matched";
  double left = 0;
  for (const F3 &f : out.residual)
    left += vol6(out.nodes[f[0]], out.nodes[f[1]], out.nodes[f[2]], {0, 0, 0});
  double whole = enclosed_vol6(s);
  EXPECT_NEAR(total + left, whole, 1e-9 * whole);
}

std::string
format_front(const Outcome &out)
{
  std::ostringstream o;
  o.precision(17);
  o << "nodes " << out.node_count << "\n";
  for (const P3 &p : out.nodes)
    o << p[0] << " " << p[1] << " " << p[2] << "\n";
  o << "faces " << out.residual.size() << "\n";
  for (const F3 &f : out.residual)
    o << f[0] << " " << f[1] << " " << f[2] << "\n";
  return o.str();
}

// The residual front is compared with its fixture; with KELVO_WRITE_FIXTURES set it is written.
void
expect_residual_fixture(const std::string &name, const Outcome &out)
{
  std::string path = std::string(MSH3D_TEST_DATA) + "/" + name + "_residual.txt";
  std::string text = out.residual.empty() ? std::string() : format_front(out);
  if (std::getenv("KELVO_WRITE_FIXTURES")) {
    if (text.empty()) {
      std::remove(path.c_str());
    } else {
      std::ofstream(path) << text;
    }
    return;
  }
  std::ifstream in(path);
  std::stringstream saved;
  if (in)
    saved << in.rdbuf();
  // Token by token, numbers to a relative 1e-12, so that a different rounding of the created
  // nodes' coordinates does not count as a different front.
  std::istringstream a(text), b(saved.str());
  std::string ta, tb;
  int token = 0;
  while (true) {
    bool more_a = static_cast<bool>(a >> ta), more_b = static_cast<bool>(b >> tb);
    ASSERT_EQ(more_a, more_b) << name << ": residual front and " << path << " differ in length";
    if (!more_a)
      break;
    token++;
    if (ta == tb)
      continue;
    char *end_a = nullptr, *end_b = nullptr;
    double x = std::strtod(ta.c_str(), &end_a), y = std::strtod(tb.c_str(), &end_b);
    ASSERT_TRUE(*end_a == 0 && *end_b == 0 &&
                std::fabs(x - y) <= 1e-12 * std::fmax(1, std::fabs(x)))
        << name << ": token " << token << " is " << ta << ", " << path << " has " << tb;
  }
}

struct Shape {
  const char *name;
  Surface (*make)();
  size_t max_residual;
};

const Shape kShapes[] = {
    {"cube", [] { return cube_surface(2); }, 16},
    {"octahedron", [] { return octahedron_surface(); }, 16},
    {"icosphere", [] { return icosphere_surface(1); }, 24},
    // Finer boundaries leave a few faces that only back-tracking can close.
    {"cube4", [] { return cube_surface(4); }, 32},
    {"icosphere2", [] { return icosphere_surface(2); }, 48},
};

class Msh3DDriver : public ::testing::TestWithParam<Shape> {};

TEST_P(Msh3DDriver, FillsWithPositiveTetsOrLeavesASmallResidualFront)
{
  const Shape &shape = GetParam();
  Surface s = shape.make();
  Outcome out = advance(s, 0.4);
  ASSERT_EQ(out.failed, 0);
  EXPECT_GT(out.tets.size(), 0u);
  if (std::getenv("KELVO_DRIVER_STATS"))
    std::printf("%s: %zu tets, %d nodes (%zu input), %zu residual faces\n", shape.name,
                out.tets.size(), out.node_count, s.nodes.size(), out.residual.size());
  EXPECT_LE(out.residual.size(), shape.max_residual);
  expect_valid_tiling(s, out);
  expect_residual_fixture(shape.name, out);

  // The run is deterministic.
  Outcome again = advance(s, 0.4);
  EXPECT_EQ(again.tets, out.tets);
  EXPECT_EQ(again.residual, out.residual);
}

// Back-tracking takes over where the advance stops and finishes the mesh.
TEST_P(Msh3DDriver, BackTrackingClosesWhatTheAdvanceLeaves)
{
  const Shape &shape = GetParam();
  Surface s = shape.make();
  Outcome out = advance(s, 0.4, true);
  ASSERT_EQ(out.failed, 0);
  if (out.back_tracked >= 0) {
    EXPECT_EQ(out.back_tracked, 1);
  }
  EXPECT_TRUE(out.residual.empty()) << out.residual.size() << " faces left";
  expect_valid_tiling(s, out);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Msh3DDriver, ::testing::ValuesIn(kShapes), [](const auto &info) {
  return std::string(info.param.name);
});

} // namespace
