// The tetrahedral mesher's run: input checks, the boundary-contraction main loop with its choice
// of nodes, the output arrays, and the error, phase times and sliver figures of the last run.
#include "Msh3D/kelvo_gene_msh3d.h"

#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_bdry_oct3d.h"
#include "Msh3D/kelvo_cavity_int.h"
#include "Msh3D/kelvo_check_valid.h"
#include "Msh3D/kelvo_check_volum.h"
#include "Msh3D/kelvo_corre_poly.h"
#include "Msh3D/kelvo_front_update.h"
#include "Msh3D/kelvo_hash.h"
#include "Msh3D/kelvo_new_node.h"
#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_poly.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Msh3D/kelvo_sliver.h"
#include "Msh3D/kelvo_smooth.h"
#include "Msh3D/kelvo_tet_shape.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kFullRebuild = 4500;
constexpr int kStaleCheck = 100;
constexpr const char *kNoFaces = "\n\t Error: no faces on stack - refine surface mesh. ";
constexpr const char *kBackTrackMsg = "Msh3DBdryContraction : Insertion of new nodes wasn't enough";

Msh3DPhaseTimes phase_times;
bool front_by_area = false; // the input faces go onto the front sorted by area alone
Msh3DSliverStats sliver_stats;

// The nodes that can be active, in ascending order: those active at the last build of the point
// tree and every node made since (from active_upto on). In the main loop a node only becomes
// active when it is made, or as the apex of a new tetrahedron, which is an active candidate or
// a new node; a node without front faces never comes back. So these hold every active node, and
// the rebuild and the stale-tree test need not scan the whole node table.
std::vector<int> active_ids;
int active_upto = 0;
std::vector<int> spare_ids; // the list of the build before, its room kept for the next one

void
reset_active(int node_count)
{
  active_ids.resize(static_cast<size_t>(node_count));
  for (int i = 0; i < node_count; i++)
    active_ids[static_cast<size_t>(i)] = i;
  active_upto = node_count;
}

// Calls f(i) for every node i below node_count that may be active, in ascending order, until f
// returns false.
template <class F>
void
for_maybe_active(int node_count, F f)
{
  if (node_count < active_upto) { // not seen in the main loop; scan everything then
    for (int i = 0; i < node_count; i++)
      if (!f(i))
        return;
    return;
  }
  // The node records of the ids lie far apart: fetched some ahead.
  constexpr size_t kAhead = 16;
  const Msh3DBdryNodeRec *nodes = msh3d_run_state().node_list;
  const size_t count = active_ids.size();
  for (size_t j = 0; j < count; j++) {
    if (j + kAhead < count)
      __builtin_prefetch(&nodes[active_ids[j + kAhead]]);
    if (!f(active_ids[j]))
      return;
  }
  for (int i = active_upto; i < node_count; i++)
    if (!f(i))
      return;
}

double
clock_now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds the seconds from its creation to its end of scope to one phase.
class PhaseTimer {
public:
  explicit PhaseTimer(double *phase) : phase_(phase), start_(clock_now()) {}
  ~PhaseTimer()
  {
    *phase_ += clock_now() - start_;
  }
  PhaseTimer(const PhaseTimer &) = delete;
  PhaseTimer &operator=(const PhaseTimer &) = delete;

private:
  double *phase_;
  double start_;
};

void
set_error(int number, const char *text)
{
  Msh3DRunState &run = msh3d_run_state();
  run.Msh3D_errno = number;
  std::snprintf(run.Msh3D_err_msg, sizeof run.Msh3D_err_msg, "%s", text);
}

// A refused input: the reason goes to the error record and, by the echo rule, to the user.
int
refuse(const char *text)
{
  set_error(MSH3D_ERR_INPUT, text);
  utl_echo_printf("%s\n", text);
  return 0;
}

double
edge2(const double *a, const double *b)
{
  double d = 0.0;
  for (int k = 0; k < 3; k++)
    d += (b[k] - a[k]) * (b[k] - a[k]);
  return d;
}

// The surface must be one the front can close: finite coordinates, faces of three distinct
// nodes with an area, every node on a face, no face twice, every directed edge matched by the
// reverse one as often as it occurs (closed and consistently oriented), and normals that point
// into a volume of positive size. Anything else would leave the front open for ever or give
// tetrahedra that overlap.
int
check_input(int num_node, int num_face, double **nodes, int **faces)
{
  if (num_node < 4 || num_face < 4 || !nodes || !faces)
    return refuse("Msh3DGeneration : input has too few nodes or faces");
  for (int i = 0; i < num_node; i++) {
    if (!nodes[i])
      return refuse("Msh3DGeneration : input node without coordinates");
    for (int k = 0; k < 3; k++)
      if (!std::isfinite(nodes[i][k]))
        return refuse("Msh3DGeneration : input node coordinate is not finite");
  }
  std::vector<char> used(static_cast<size_t>(num_node), 0);
  std::unordered_map<std::uint64_t, int> directed; // (a, b) minus (b, a) occurrences
  directed.reserve(static_cast<size_t>(num_face) * 3);
  std::vector<std::array<int, 3>> sorted;
  sorted.reserve(static_cast<size_t>(num_face));
  double vol6 = 0.0;
  for (int j = 0; j < num_face; j++) {
    const int *f = faces[j];
    if (!f)
      return refuse("Msh3DGeneration : input face without nodes");
    for (int k = 0; k < 3; k++)
      if (f[k] < 0 || f[k] >= num_node)
        return refuse("Msh3DGeneration : input face node out of range");
    if (f[0] == f[1] || f[1] == f[2] || f[2] == f[0])
      return refuse("Msh3DGeneration : input face with a repeated node");
    const double *a = nodes[f[0]], *b = nodes[f[1]], *c = nodes[f[2]];
    double r[3], s[3], n[3];
    for (int k = 0; k < 3; k++) {
      r[k] = b[k] - a[k];
      s[k] = c[k] - a[k];
    }
    n[0] = r[1] * s[2] - r[2] * s[1];
    n[1] = r[2] * s[0] - r[0] * s[2];
    n[2] = r[0] * s[1] - r[1] * s[0];
    double n2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    double longest = std::fmax(edge2(a, b), std::fmax(edge2(b, c), edge2(c, a)));
    // Twice the area against the square of the longest edge: below this the corners lie on a
    // line as far as double arithmetic can tell.
    if (!(std::sqrt(n2) > 1e-12 * longest))
      return refuse("Msh3DGeneration : input face without area");
    vol6 += n[0] * a[0] + n[1] * a[1] + n[2] * a[2];
    for (int k = 0; k < 3; k++) {
      used[static_cast<size_t>(f[k])] = 1;
      int p = f[k], q = f[(k + 1) % 3];
      int lo = std::min(p, q), hi = std::max(p, q);
      std::uint64_t key = (static_cast<std::uint64_t>(lo) << 32) | static_cast<std::uint32_t>(hi);
      directed[key] += p < q ? 1 : -1;
    }
    std::array<int, 3> t{f[0], f[1], f[2]};
    std::sort(t.begin(), t.end());
    sorted.push_back(t);
  }
  for (int i = 0; i < num_node; i++)
    if (!used[static_cast<size_t>(i)])
      return refuse("Msh3DGeneration : input node on no face");
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    return refuse("Msh3DGeneration : input face given twice");
  for (const auto &e : directed)
    if (e.second != 0)
      return refuse("Msh3DGeneration : input surface is open or not consistently oriented");
  // Normals into the volume give a positive enclosed volume (-Σ n·a / 6 with inward normals).
  if (!(-vol6 > 0.0))
    return refuse("Msh3DGeneration : input face normals do not point into the volume");
  return 1;
}

// Whether the front holds fewer than limit faces: the walk stops at the limit, so the test costs
// no more than the local counts it is compared with.
bool
front_below(int limit)
{
  int c = 0;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f && c < limit; f = f->next)
    c++;
  return c < limit;
}

// Brings both trees to what a build from the live entries gives: the range tree to the faces
// on the front (and extra, a face off the front that may return to it), the point tree to the
// active nodes. False when there is no face on the front.
//
// The point tree is built anew: the order of its query results depends on its layout, and the
// candidates enter the heap in that order. The range tree need not be: its active entries are
// always the front faces and the face being closed, its queries are used as sets (the validity
// test passes only when every face found passes), and its self-compaction keeps it balanced.
// Forgetting the retired boxes and dropping the face being closed (unless it is extra) leaves
// exactly the entries and counts of a build from the front, at no cost that grows with it.
bool
rebuild_trees(int node_count, Msh3DBdryFace closing, Msh3DBdryFace extra)
{
  Msh3DRunState &run = msh3d_run_state();
  PhaseTimer timer(&phase_times.rebuilds);
  if (!run.bdry_stack)
    return false;
  ForgetRetiredInRangeTree();
  if (closing && closing != extra)
    RemoveFromRangeTree(closing->min, closing->max, closing->adtreeindx);
  // One walk over the node records: each active node goes to the tree as it is met. The node
  // records lie far apart, and are fetched ahead.
  std::vector<int> &pids = spare_ids;
  pids.clear();
  pids.reserve(active_ids.size() + static_cast<size_t>(std::max(node_count - active_upto, 0)));
  BeginPointTree(static_cast<int>(pids.capacity()));
  for_maybe_active(node_count, [&](int i) {
    const Msh3DBdryNodeRec &rec = run.node_list[i];
    if (rec.active_flag) {
      pids.push_back(i);
      AppendToPointTree(rec.coord, i);
    }
    return true;
  });
  EndPointTree();
  active_ids.swap(pids);
  active_upto = node_count;
  return true;
}

int
no_faces_on_stack()
{
  std::printf("%s\n", kNoFaces);
  std::fflush(stdout);
  set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : no faces on stack");
  return 0;
}

// Everything a run holds, given back; the element array and the outputs belong to the caller.
void
release_run(TavoHashFaceTable *face_table, TavoHashEdgeTable *edge_table)
{
  Msh3DRunState &run = msh3d_run_state();
  if (*face_table)
    TavoHashFaceFree(*face_table);
  if (*edge_table)
    TavoHashEdgeFree(*edge_table);
  *face_table = nullptr;
  *edge_table = nullptr;
  Msh3DHeapDelete();
  Msh3DPolyFaceFreeAll();
  Msh3DFaceFreeAll();
  Msh3DTestFreeAll();
  Msh3DAdjFreeAll();
  Msh3DAdjIniFreeAll();
  Msh3DAdjElemFreeAll();
  Msh3DAdjNodeFreeAll();
  Msh3DRangeFreeAll();
  Msh3DPointFreeAll();
  msh3d_cavity_release();
  run.poly_stack = run.poly_tail = run.poly_cursor = nullptr;
  run.bdry_stack = run.bdry_tail = run.bdry_cursor = run.bdry_try = nullptr;
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
  run.test_tail = run.test_cursor = nullptr;
  std::vector<int>().swap(active_ids);
  std::vector<int>().swap(spare_ids);
  active_upto = 0;
  run.adtreeindx = 0;
  run.num_elem_alloced = 0;
  run.push_version = 0;
  run.startid = 0;
}

double
dist(const double *a, const double *b)
{
  return std::sqrt(edge2(a, b));
}

// Fills the heap with the candidates of the tree's query; false when a key is not a number, so
// that the heap's order no longer follows the keys. The unordered query gives the same
// candidates as the ordered one, in another order.
bool
fill_heap(Msh3DBdryFace F, int n, const double P[3], double rho, bool ordered)
{
  Msh3DRunState &run = msh3d_run_state();
  // A face's first try takes the nodes within rho of P (in front of it), a retry every node in
  // front of it in the box of half-width 3 rho. The first try's nodes lie in the box of
  // half-width rho: a node whose distance comes out below rho differs from P by less than rho
  // in each coordinate, since the computed distance is at least each computed difference. The
  // box's bounds are taken a step outwards from their rounded values to hold every such node.
  double lo[3], hi[3];
  for (int k = 0; k < 3; k++) {
    if (F->use == 0) {
      lo[k] = std::nextafter(P[k] - rho, -HUGE_VAL);
      hi[k] = std::nextafter(P[k] + rho, HUGE_VAL);
    } else {
      lo[k] = P[k] - 3.0 * rho;
      hi[k] = P[k] + 3.0 * rho;
    }
  }
  int hits = 0;
  // The near query may add nodes just outside the box: they are left out below, as the box
  // leaves them out (the tree holds each node at its coordinates in the table).
  int *ids = ordered ? QueryPointTree(lo, hi, &hits) : QueryPointTreeSetNear(lo, hi, &hits);
  Msh3DHeapInit(hits);
  bool numbers = true;
  constexpr int kAhead = 8; // the nodes found lie all over the node table: fetched ahead
  for (int h = 0; h < hits && h < kAhead; h++)
    if (ids[h] >= 0 && ids[h] < n)
      __builtin_prefetch(run.node_list[ids[h]].coord);
  for (int h = 0; h < hits; h++) {
    if (h + kAhead < hits && ids[h + kAhead] >= 0 && ids[h + kAhead] < n)
      __builtin_prefetch(run.node_list[ids[h + kAhead]].coord);
    int id = ids[h];
    if (id >= n || !run.node_list[id].active_flag)
      continue;
    const double *c = run.node_list[id].coord;
    if (!(lo[0] <= c[0] && c[0] <= hi[0] && lo[1] <= c[1] && c[1] <= hi[1] && lo[2] <= c[2] &&
          c[2] <= hi[2]))
      continue;
    double d[3] = {c[0] - F->center[0], c[1] - F->center[1], c[2] - F->center[2]};
    double delta = d[0] * F->r_x_s[0] + d[1] * F->r_x_s[1] + d[2] * F->r_x_s[2];
    if (!(delta > 0))
      continue;
    double key;
    if (F->use == 0) {
      if (!(dist(c, P) < rho))
        continue;
      double omega =
          Msh3DHeapSolidAngle(F, run.node_list, F->verts[0], F->verts[1], F->verts[2], id);
      if (omega == 0)
        continue;
      key = -omega;
    } else {
      key = (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / delta;
    }
    numbers = numbers && !std::isnan(key);
    Msh3DHeapInsert(key, id);
  }
  QueryCleanPointTree();
  return numbers;
}

// Whether candidate N closes F by the tests, which only read the front and the node table: their
// answer for a candidate does not depend on which candidates were asked before.
bool
closes(Msh3DBdryFace F, int initial, int N)
{
  Msh3DRunState &run = msh3d_run_state();
  // The cheap size-transition test goes before the crossing tests against the front, which
  // cost the most and fail on many of the candidates it turns down.
  return Msh3DCheckVolum(F, run.node_list, N) && Msh3DCheckShape(F, run.node_list, N) &&
         Msh3DCheckTrans(F, run.node_list, N, initial, -1, 0, nullptr, 0) &&
         Msh3DCheckValid(F, run.node_list, N, initial, -1, 0, nullptr, 0);
}

bool
coincide(int a, int b)
{
  const Msh3DBdryNodeList nodes = msh3d_run_state().node_list;
  const double *p = nodes[a].coord, *q = nodes[b].coord;
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

bool
corner_of(Msh3DBdryFace F, int N)
{
  return N == F->verts[0] || N == F->verts[1] || N == F->verts[2];
}

// The first candidate of the heap that closes F; −1 when none stands, −2 when a pair of
// coincident candidates leaves neither.
//
// The candidates come out of the heap by their keys; among candidates of one key, in an order
// that follows the order they went in. With settle, the heap was filled in an order of no
// meaning, and *depends tells whether the answer could differ for another order of the
// candidates that share the key of the one that stands: when another of them closes F too, or
// one lies at its very point (the pair is then settled by which of the two comes first). Each
// candidate of the key is looked at for that; when none does, the one that stands is the
// answer in any order.
int
pick_candidate(Msh3DBdryFace F, int initial, bool settle, bool *depends)
{
  static std::vector<int> group; // the candidates of the current key, as they came out
  *depends = false;
  group.clear();
  double key = 0, group_key = 0;
  for (int N; (N = Msh3DHeapExtract(&key)) >= 0;) {
    if (group.empty() || key != group_key) {
      group.clear();
      group_key = key;
    }
    group.push_back(N);
    if (corner_of(F, N))
      continue;
    if (!closes(F, initial, N))
      continue;
    double key2 = 0;
    int M = Msh3DHeapExtract(&key2);
    if (!settle) {
      if (M >= 0 && key2 == key && coincide(N, M)) {
        int chosen = Msh3DDetNode(F, msh3d_run_state().node_list, N, M);
        return chosen >= 0 ? chosen : -2;
      }
      return N;
    }
    const size_t stands = group.size() - 1;
    for (; M >= 0 && key2 == key; M = Msh3DHeapExtract(&key2))
      group.push_back(M);
    for (size_t i = 0; i < group.size() && !*depends; i++)
      *depends = i != stands && coincide(group[i], N);
    for (size_t i = stands + 1; i < group.size() && !*depends; i++) {
      *depends = !corner_of(F, group[i]) && closes(F, initial, group[i]);
    }
    return N;
  }
  return -1;
}

// The main loop's search for an existing node that closes F, with the heap of candidates; −1
// when none stands, −2 when a pair of coincident candidates leaves neither.
//
// The tests that turn candidates down do not depend on the order they are asked in, so the
// order the candidates went into the heap matters only among candidates of one key. The
// unordered query, which needs no balanced tree, is enough unless the answer depends on that
// order (or a key is not a number); the search is then made again with the order of the
// tree's query.
int
existing_node(Msh3DBdryFace F, int n, int initial, const double P[3], double rho)
{
  bool depends = false;
  if (fill_heap(F, n, P, rho, false)) {
    int node = pick_candidate(F, initial, true, &depends);
    if (!depends)
      return node;
  }
  fill_heap(F, n, P, rho, true);
  return pick_candidate(F, initial, false, &depends);
}

// A new node for F: the slot is opened once and given back when no position is accepted.
// A position outside the octree cube cannot belong to the volume, so it is refused like any
// other invalid position and the next one is tried. Only when no octree was ever built is
// there no cube to insert into at all, and then the run cannot go on.
// Returns the node, −1 when none, −2 when a valid node finds no octree cube.
int
new_node(Msh3DBdryFace F, int *n)
{
  Msh3DRunState &run = msh3d_run_state();
  int slot = 1, node = -1;
  bool outside = false;
  const int tries = F->use == 0 ? 1 : 2;
  for (int L = 1; L <= tries && node < 0 && !outside; L++) {
    int in_front = F->use == 0 ? Msh3DInsertNewNodesBar(F, n, 1, &slot, nullptr)
                               : Msh3DInsertNewNodesAdj(F, n, L, &slot, nullptr, 0);
    // A node behind F would make an inverted tetrahedron, whatever the crossing tests say.
    if (!in_front)
      continue;
    if (F->use == 0 && !Msh3DCheckOptim(F, run.node_list, *n - 1))
      continue;
    if (!Msh3DCheckValid(F, run.node_list, *n - 1, -1, F->use == 0 ? -1 : L, 0, nullptr, 0))
      continue;
    if (!Msh3DCheckInbox(F, run.node_list, *n - 1)) {
      if (msh3d_oct_state().root == nullptr) {
        outside = true;
        break;
      }
      continue;
    }
    node = *n - 1;
  }
  if (node < 0 && slot == 2) {
    (*n)--;
    run.nintnode--;
  }
  return outside ? -2 : node;
}

// Stale-tree test every 100 tetrahedra while a retried face is closed: a local query that
// returns more entries than there are live ones shows the tree is full of dead entries.
void
stale_check(Msh3DBdryFace F, int node, int n)
{
  Msh3DRunState &run = msh3d_run_state();
  const double *c = run.node_list[node].coord;
  double lo[3], hi[3];
  for (int k = 0; k < 3; k++) {
    lo[k] = std::fmin(F->min[k], c[k]);
    hi[k] = std::fmax(F->max[k], c[k]);
  }
  int hits = 0;
  QueryRangeTree(lo, hi, &hits);
  QueryCleanRangeTree();
  // Retired entries (the base faces of the tetrahedra made since the last build) are dead too.
  hits += CountRetiredInRangeTree(lo, hi);
  bool rebuild = front_below(hits);
  double P[3];
  Msh3DTreeNode(F, 1, P);
  double rho = dist(P, F->center);
  for (int k = 0; k < 3; k++) {
    lo[k] = P[k] - 3.0 * rho;
    hi[k] = P[k] + 3.0 * rho;
  }
  QueryPointTreeSet(lo, hi, &hits);
  QueryCleanPointTree();
  // Fewer active nodes than hits; the count stops once it reaches the hits.
  int active = 0;
  for_maybe_active(n, [&](int i) {
    active += run.node_list[i].active_flag != 0;
    return active < hits;
  });
  if (rebuild || active < hits)
    rebuild_trees(n, F, nullptr);
}

// Spreads the low 21 bits of x to every third bit.
uint64_t
spread3(uint64_t x)
{
  x &= 0x1fffff;
  x = (x | x << 32) & 0x1f00000000ffffull;
  x = (x | x << 16) & 0x1f0000ff0000ffull;
  x = (x | x << 8) & 0x100f00f00f00f00full;
  x = (x | x << 4) & 0x10c30c30c30c30c3ull;
  x = (x | x << 2) & 0x1249249249249249ull;
  return x;
}

// The order the input faces go onto the front: by size class (the area's binary exponent taken
// in steps of two, a factor of two in edge length), then by the Morton code of the centre in
// the box of the nodes, then by number.
std::vector<int>
front_order(const Msh3DBdryNodeList nodes, int num_face, int **faces)
{
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int j = 0; j < num_face; j++)
    for (int k = 0; k < 3; k++)
      for (int d = 0; d < 3; d++) {
        lo[d] = std::fmin(lo[d], nodes[faces[j][k]].coord[d]);
        hi[d] = std::fmax(hi[d], nodes[faces[j][k]].coord[d]);
      }
  double scale = 0;
  for (int d = 0; d < 3; d++)
    scale = std::fmax(scale, hi[d] - lo[d]);
  scale = scale > 0 ? double(0x1fffff) / scale : 0;
  struct Key {
    int size_class;
    uint64_t code;
    int face;
  };
  std::vector<Key> keys(static_cast<size_t>(num_face));
  for (int j = 0; j < num_face; j++) {
    const double *a = nodes[faces[j][0]].coord, *b = nodes[faces[j][1]].coord,
                 *c = nodes[faces[j][2]].coord;
    const double r[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double t[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {r[1] * t[2] - r[2] * t[1], r[2] * t[0] - r[0] * t[2],
                         r[0] * t[1] - r[1] * t[0]};
    const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
    int exponent = 0;
    if (area > 0 && std::isfinite(area))
      std::frexp(area, &exponent);
    uint64_t code = 0;
    for (int d = 0; d < 3; d++) {
      const double centre = (a[d] + b[d] + c[d]) / 3.0;
      const double q = std::fmin(std::fmax((centre - lo[d]) * scale, 0.0), double(0x1fffff));
      code |= spread3(static_cast<uint64_t>(q)) << d;
    }
    // floor(exponent / 2), also for negative exponents.
    const int size_class = exponent >= 0 ? exponent / 2 : -((1 - exponent) / 2);
    keys[static_cast<size_t>(j)] = {size_class, code, j};
  }
  std::sort(keys.begin(), keys.end(), [](const Key &x, const Key &y) {
    if (x.size_class != y.size_class)
      return x.size_class < y.size_class;
    if (x.code != y.code)
      return x.code < y.code;
    return x.face < y.face;
  });
  std::vector<int> order(static_cast<size_t>(num_face));
  for (int j = 0; j < num_face; j++)
    order[static_cast<size_t>(j)] = keys[static_cast<size_t>(j)].face;
  return order;
}

} // namespace

void
Msh3DError(int *number, char **text)
{
  Msh3DRunState &run = msh3d_run_state();
  if (number)
    *number = run.Msh3D_errno;
  if (text)
    *text = run.Msh3D_err_msg;
}

int
Msh3DGeneration(int ver,
                int oct,
                double ref_factor,
                double tol,
                int offset,
                int num_node,
                int num_face,
                double **nodes,
                int *tnodes,
                int **faces,
                int *num_gen_nodes,
                double **generated_nodes,
                int **tgenerated_nodes,
                int *num_elems,
                int **elems)
{
  Msh3DRunState &run = msh3d_run_state();
  phase_times = Msh3DPhaseTimes{};
  const double t_start = clock_now();
  if (!num_gen_nodes || !generated_nodes || !tgenerated_nodes || !num_elems || !elems)
    return refuse("Msh3DGeneration : missing output argument");
  *num_elems = 0;
  *elems = nullptr;
  if (*num_gen_nodes < 0 || (*num_gen_nodes > 0 && !*generated_nodes))
    return refuse("Msh3DGeneration : bad count of given interior nodes");
  if (!check_input(num_node, num_face, nodes, faces))
    return 0;
  if (*num_gen_nodes > 0)
    for (int i = 0; i < 3 * *num_gen_nodes; i++)
      if (!std::isfinite((*generated_nodes)[i]))
        return refuse("Msh3DGeneration : given interior node coordinate is not finite");
  run.int_octree = oct;
  run.ref_factor = ref_factor;
  run.tol_factor = tol;
  const double checks = clock_now() - t_start;
  double octree = 0;
  if (oct) {
    PhaseTimer timer(&octree);
    if (!Msh3DInternalNodes(num_node, num_face, nodes, faces, num_gen_nodes, generated_nodes))
      return refuse("Msh3DGeneration : the sizing octree could not be built");
  } else {
    *num_gen_nodes = 0;
  }
  const int given = *num_gen_nodes;
  front_by_area = false;
  int ok = Msh3DBdryContraction(ver, offset, num_node, num_face, nodes, tnodes, faces,
                                num_gen_nodes, generated_nodes, tgenerated_nodes, num_elems, elems);
  // The advance and its back-tracking can fail on one visiting order and not on the other; the
  // second run starts from the same input and the same octree.
  if (!ok && run.Msh3D_errno != MSH3D_ERR_INPUT && *num_gen_nodes == given) {
    if (*elems)
      utl_free(*elems);
    *elems = nullptr;
    *num_elems = 0;
    utl_echo_printf("\nTetrahedral meshing again, the front sorted by area:\n");
    front_by_area = true;
    ok = Msh3DBdryContraction(ver, offset, num_node, num_face, nodes, tnodes, faces, num_gen_nodes,
                              generated_nodes, tgenerated_nodes, num_elems, elems);
    front_by_area = false;
  }
  phase_times.setup += checks;
  phase_times.octree = octree;
  return ok;
}

const Msh3DPhaseTimes &
Msh3DLastPhaseTimes(void)
{
  return phase_times;
}

const Msh3DSliverStats &
Msh3DLastSliverStats(void)
{
  return sliver_stats;
}

int
Msh3DBdryContraction(int ver,
                     int offset,
                     int num_node,
                     int num_face,
                     double **nodes,
                     int *tnodes,
                     int **faces,
                     int *num_gen_nodes,
                     double **generated_nodes,
                     int **tgenerated_nodes,
                     int *num_elems,
                     int **elems)
{
  Msh3DRunState &run = msh3d_run_state();
  phase_times = Msh3DPhaseTimes{};
  sliver_stats = Msh3DSliverStats{};
  double t_phase = clock_now();
  TavoHashFaceTable face_table = nullptr;
  TavoHashEdgeTable edge_table = nullptr;
  // A previous run that broke off in a caller's test leaves nothing behind either.
  release_run(&face_table, &edge_table);

  // 1. Announce and reset.
  utl_echo_printf("\nInitialize Tetrahedral Meshing:\n");
  run.kelvo_version = ver;
  run.int_offset = offset;
  *num_elems = 0;
  run.num_elem_alloced = 0;
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
  const int given = *num_gen_nodes;
  run.nintnode = given;
  run.nbdrynode = num_node;

  // 2. Node table and point tree.
  const int initial = num_node + given;
  run.node_alloc = initial;
  run.node_list = static_cast<Msh3DBdryNodeRec *>(
      utl_malloc(sizeof(Msh3DBdryNodeRec) * static_cast<size_t>(initial)));
  for (int i = 0; i < initial; i++) {
    Msh3DBdryNodeRec &rec = run.node_list[i];
    rec = Msh3DBdryNodeRec{};
    if (i < num_node) {
      rec.real_id = tnodes ? tnodes[i] : i;
      for (int k = 0; k < 3; k++)
        rec.coord[k] = nodes[i][k];
      rec.active_flag = 1;
    } else {
      int g = i - num_node;
      rec.real_id = *tgenerated_nodes ? (*tgenerated_nodes)[g] : offset + i;
      for (int k = 0; k < 3; k++)
        rec.coord[k] = (*generated_nodes)[3 * g + k];
      rec.active_flag = 2;
    }
  }
  {
    std::vector<double> pts(static_cast<size_t>(initial) * 3);
    std::vector<int> ids(static_cast<size_t>(initial));
    for (int i = 0; i < initial; i++) {
      for (int k = 0; k < 3; k++)
        pts[3 * static_cast<size_t>(i) + k] = run.node_list[i].coord[k];
      ids[static_cast<size_t>(i)] = i;
    }
    InitPointTree(initial, reinterpret_cast<const PointCoord *>(pts.data()), ids.data());
    reset_active(initial);
  }

  // 3. The front, the hash tables of the input faces and the range tree.
  face_table = TavoNewHashFaceTable();
  edge_table = TavoNewHashEdgeTable();
  run.push_version = 0;
  run.startid = 0;
  run.adtreesize = num_face;
  run.adtreeindx = 0;
  run.adtreehash = static_cast<Msh3DBdryFace *>(
      utl_calloc(static_cast<size_t>(num_face), sizeof(Msh3DBdryFace)));
  {
    std::vector<double> mins, maxs;
    std::vector<int> ids;
    // The input faces go onto the front smallest size class first and, within a class, in the
    // order of a space-filling curve through their centres, each at the tail: the faces made
    // from them follow in the same order, so that consecutive steps work side by side.
    // A run that failed that way goes again with the faces sorted by area alone (the sorted
    // insertion, smallest first): the two orders leave different fronts to the back-tracking.
    std::vector<int> order(static_cast<size_t>(num_face));
    if (front_by_area) {
      for (int j = 0; j < num_face; j++)
        order[static_cast<size_t>(j)] = j;
      Msh3DBdryOrderIndex(1);
    } else {
      order = front_order(run.node_list, num_face, faces);
      run.push_version = 1;
    }
    for (int j : order) {
      const int *f = faces[j];
      Msh3DBdryFace face = Msh3DPushBdryFace(run.node_list, f[0], f[1], f[2], 0, 0);
      face->adtreeindx = run.adtreeindx;
      mins.insert(mins.end(), face->min, face->min + 3);
      maxs.insert(maxs.end(), face->max, face->max + 3);
      ids.push_back(face->adtreeindx);
      run.adtreehash[run.adtreeindx++] = face;
      TavoHashFaceInsert(face_table, j, f);
      const int e[3][2] = {{f[0], f[1]}, {f[1], f[2]}, {f[2], f[0]}};
      for (const auto &edge : e)
        TavoHashEdgeInsert(edge_table, j, edge);
    }
    if (front_by_area)
      Msh3DBdryOrderIndex(0);
    run.push_version = 0;
    InitRangeTree(num_face, reinterpret_cast<const RangeCoord *>(mins.data()),
                  reinterpret_cast<const RangeCoord *>(maxs.data()), ids.data());
  }
  run.push_version = run.kelvo_version;
  run.bdry_last = run.kelvo_version == 1 ? nullptr : run.bdry_tail;

  // 4. Adjacency and the intersection tolerance.
  double shortest = 10000000.0;
  for (Msh3DBdryFace f = run.bdry_stack; f; f = f->next)
    for (int k = 0; k < 3; k++) {
      int v = f->verts[k];
      Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
      adj->face = f;
      adj->next = run.node_list[v].faces;
      run.node_list[v].faces = adj;
      Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
      for (int j = 0; j < 3; j++) {
        ini->verts[j] = f->verts[j];
        ini->r_x_s[j] = f->r_x_s[j];
      }
      ini->next = run.node_list[v].ifaces;
      run.node_list[v].ifaces = ini;
      shortest = std::fmin(
          shortest, dist(run.node_list[v].coord, run.node_list[f->verts[(k + 1) % 3]].coord));
    }
  run.tol_inters = 0.001 * shortest;
  // Six times the volume the input encloses, its faces' normals pointing into it.
  double enclosed6 = 0;
  for (int j = 0; j < num_face; j++) {
    const double *a = nodes[faces[j][0]], *b = nodes[faces[j][1]], *c = nodes[faces[j][2]];
    enclosed6 -= a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  enclosed6 = std::fabs(enclosed6);

  // 5. Main loop.
  phase_times.setup = clock_now() - t_phase;
  t_phase = clock_now();
  utl_echo_printf("\nForming Tetrahedral Elements:\n");
  int n = initial, stage = 0;
  // Every step either makes a tetrahedron or raises a face's use, and a face of use 2 that
  // fails ends the loop, so the steps are bounded by the tetrahedra made; a run that makes an
  // absurd number of them for its boundary is taken to be lost.
  const long long elem_limit = 2000LL * (num_face + initial) + 1000000LL;
  // Nor can the tetrahedra of a sound front fill more than the volume enclosed: a front that
  // has crossed itself would go on filling until the step limit, in memory without bound.
  double made6 = 0;
  auto fail = [&]() {
    release_run(&face_table, &edge_table);
    return 0;
  };
  Msh3DHeapInit(1);
  while (Msh3DBdryFace F = Msh3DBdryPop()) {
    if (run.kelvo_version == 0 && F == run.bdry_last)
      run.bdry_last = nullptr;
    if (F->use == 0 && stage == 0)
      stage = 1;
    if (F->use == 1 && stage == 1) {
      stage = 2;
      // The face being closed goes into the range tree as well: should it fail again it is
      // back on the front, and a face missing from the tree is missed by the crossing tests.
      if (!rebuild_trees(n, F, F)) {
        Msh3DBdryPush(F);
        no_faces_on_stack();
        return fail();
      }
    }
    if (F->use == 2 && stage == 2)
      stage = 3;

    double P[3];
    Msh3DTreeNode(F, 1, P);
    double rho = dist(P, F->center);
    int node = existing_node(F, n, initial, P, rho);
    if (node == -1) {
      node = new_node(F, &n);
      if (node == -2) {
        Msh3DBdryPush(F);
        set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : new node outside the octree box");
        return fail();
      }
    } else if (node == -2) {
      node = -1;
      node = new_node(F, &n);
      if (node == -2) {
        Msh3DBdryPush(F);
        set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : new node outside the octree box");
        return fail();
      }
    }

    if (node >= 0) {
      run.startid++;
      if (run.startid % kFullRebuild == 0) {
        if (!rebuild_trees(n, F, nullptr)) {
          Msh3DBdryPush(F);
          no_faces_on_stack();
          return fail();
        }
      } else if (run.startid % kStaleCheck == 0 && F->use > 0) {
        if (!run.bdry_stack) {
          Msh3DBdryPush(F);
          no_faces_on_stack();
          return fail();
        }
        stale_check(F, node, n);
      }
      Msh3DAddElem(num_elems, elems, F, node);
      {
        const double *a = run.node_list[F->verts[0]].coord, *d = run.node_list[node].coord;
        made6 +=
            F->r_x_s[0] * (d[0] - a[0]) + F->r_x_s[1] * (d[1] - a[1]) + F->r_x_s[2] * (d[2] - a[2]);
      }
      Msh3DAddFaces(F, run.node_list, node, num_elems);
      if (made6 > enclosed6 * (1 + 1e-9)) {
        set_error(MSH3D_ERR_MESHING,
                  "Msh3DBdryContraction : the elements fill more than the enclosed volume");
        return fail();
      }
      if (run.gbl_quit != 0 && *num_elems == run.gbl_quit) {
        Msh3DBdryDump(run.node_list);
        return fail();
      }
      if (*num_elems > elem_limit) {
        set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : too many elements for the boundary");
        return fail();
      }
      continue;
    }
    if (F->use == 2) {
      Msh3DBdryPush(F);
      PhaseTimer timer(&phase_times.backtrack);
      kelvo_cavity::ElemScope scope; // the cavity searches walk the tetrahedra of a node
      if (!Msh3DCorrePoly(&n, num_elems, elems, 1, 1, 0, 1)) {
        set_error(MSH3D_ERR_BACKTRACK, kBackTrackMsg);
        return fail();
      }
      break;
    }
    F->use++;
    if (F->use == 1 && !run.bdry_use1)
      run.bdry_use1 = F;
    if (F->use == 2 && !run.bdry_use2)
      run.bdry_use2 = F;
    Msh3DBdryPush(F);
  }
  if (run.bdry_stack) {
    set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : the front was not closed");
    return fail();
  }
  run.bdry_last = run.bdry_use1 = run.bdry_use2 = nullptr;
  std::vector<int>().swap(active_ids);
  std::vector<int>().swap(spare_ids);
  active_upto = 0;
  phase_times.main_loop = clock_now() - t_phase;

  // 6. Quality.
  t_phase = clock_now();
  utl_echo_printf("Improving Tetrahedral Element Quality:\n");
  int from = run.nbdrynode, last_from = from, shape_flag = 0, step = 0;
  do {
    Msh3DSmooth(n, from, *num_elems, *elems);
    last_from = from;
    from = n;
    if (!Msh3DShapePoly(&n, num_elems, elems, &shape_flag, &step, 0, 0))
      return fail();
  } while (shape_flag);
  phase_times.smooth_reshape = clock_now() - t_phase;
  t_phase = clock_now();
  {
    double *shape = static_cast<double *>(
        utl_calloc(static_cast<size_t>(std::max(*num_elems, 1)), sizeof(double)));
    // Each swap writes the shapes of the tetrahedra it makes, measured as a pass measures them,
    // so the array stays current without a pass between the swaps; the pass below measures the
    // smoothed mesh.
    Msh3DTetShape(*num_elems, *elems, shape, 0);
    Msh3DTetFaceSwap(run.node_list, face_table, num_elems, elems, &shape);
    Msh3DTetEdgeSwap(run.node_list, edge_table, num_elems, elems, &shape);
    phase_times.swaps = clock_now() - t_phase;
    t_phase = clock_now();
    Msh3DSmooth(n, last_from, *num_elems, *elems);
    phase_times.smooth_reshape += clock_now() - t_phase;
    t_phase = clock_now();
    // The smoothing leaves slivers that neither it nor the swaps above can mend.
    const int before = *num_elems;
    Msh3DSliverRemoval(n, run.nbdrynode, num_elems, elems, &sliver_stats);
    if (*num_elems > before) {
      utl_free(shape);
      shape = static_cast<double *>(
          utl_calloc(static_cast<size_t>(std::max(*num_elems, 1)), sizeof(double)));
    }
    phase_times.slivers = clock_now() - t_phase;
    t_phase = clock_now();
    utl_echo_printf("\nTetrahedral Element Shape Measures (1.0 is best): \n");
    Msh3DTetShape(*num_elems, *elems, shape, 1);
    utl_free(shape);
  }
  TavoHashFaceFree(face_table);
  TavoHashEdgeFree(edge_table);
  face_table = nullptr;
  edge_table = nullptr;

  // 7. Compaction.
  int *E = *elems;
  int live = 0;
  for (int i = 0; i < n; i++)
    run.node_list[i].active_flag = 0;
  for (int e = 0; e < *num_elems; e++) {
    const int *t = E + 4 * static_cast<size_t>(e);
    if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[3] < 0)
      continue;
    int *d = E + 4 * static_cast<size_t>(live);
    for (int k = 0; k < 4; k++) {
      d[k] = t[k];
      run.node_list[t[k]].active_flag = 1;
    }
    live++;
  }
  std::vector<int> new_index(static_cast<size_t>(n), -1);
  int kept = 0;
  for (int i = 0; i < n; i++) {
    if (!run.node_list[i].active_flag)
      continue;
    new_index[static_cast<size_t>(i)] = kept;
    if (kept != i)
      for (int k = 0; k < 3; k++)
        run.node_list[kept].coord[k] = run.node_list[i].coord[k];
    kept++;
  }
  // The numbering of the output needs every input node in place: a mesh that lost one does not
  // fill the surface it was given.
  for (int i = 0; i < num_node; i++)
    if (new_index[static_cast<size_t>(i)] != i) {
      set_error(MSH3D_ERR_MESHING, "Msh3DBdryContraction : an input node is on no element");
      *num_elems = live;
      return fail();
    }
  for (int e = 0; e < 4 * live; e++)
    E[e] = new_index[static_cast<size_t>(E[e])];
  n = kept;
  *num_elems = live;

  // 8. Output.
  const int interior = n - num_node;
  if (interior > 0 || given == 0) {
    size_t doubles = 3 * static_cast<size_t>(std::max(interior, 1));
    double *out =
        given > 0 ? static_cast<double *>(utl_realloc(*generated_nodes, sizeof(double) * doubles))
                  : static_cast<double *>(utl_malloc(sizeof(double) * doubles));
    // Every interior node is written from the compacted table: given nodes that no element
    // uses are gone, and smoothing may have moved the others.
    for (int i = 0; i < interior; i++)
      for (int k = 0; k < 3; k++)
        out[3 * static_cast<size_t>(i) + k] = run.node_list[num_node + i].coord[k];
    *generated_nodes = out;
  }
  *num_gen_nodes = interior;
  int *tgen = nullptr;
  if (interior > 0) {
    tgen = static_cast<int *>(utl_calloc(static_cast<size_t>(interior), sizeof(int)));
    *tgenerated_nodes = tgen;
  }
  for (int e = 0; e < 4 * live; e++) {
    int b = E[e];
    if (b < num_node) {
      E[e] = tnodes ? tnodes[b] : b;
    } else {
      E[e] = offset + b;
      tgen[b - num_node] = offset + b;
      run.node_list[b].real_id = offset + b;
    }
  }

  // 9. Release.
  release_run(&face_table, &edge_table);
  phase_times.extraction = clock_now() - t_phase;
  return 1;
}
