// Boundary-contraction triangulation of a planar region: the front, the search for the best
// vertex of each front edge, the crossing tests, and the optional pairing into quadrilaterals.
#include "Msh/mesh_geom.h"

#include "Msh/mdb.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kSamePos = 0.00001f;
constexpr float kTieAngle = 0.00035f;
constexpr tblKey kNone = -1;

// Front edges by their place in the queue: appended at the tail, taken from the head, and
// removed anywhere when an element closes them; a removed edge only loses its live flag.
struct FrontEdge {
  int nd0, nd1;
};

// A uniform grid over the bounding box of the run's points, cells about one point spacing.
struct Grid {
  double u0 = 0, v0 = 0, cell = 1;
  int nu = 0, nv = 0;
  int cu(double u) const
  {
    const double c = std::floor((u - u0) / cell);
    return !(c >= 0) ? 0 : c >= nu ? nu - 1 : static_cast<int>(c);
  }
  int cv(double v) const
  {
    const double c = std::floor((v - v0) / cell);
    return !(c >= 0) ? 0 : c >= nv ? nv - 1 : static_cast<int>(c);
  }
  // The point grid stores its cells in tiles of 4 by 4, tile row after tile row, so that the
  // few cells around a point mostly share a tile and its stretch of memory.
  size_t tiled(int i, int j) const
  {
    const size_t tiles_u = static_cast<size_t>(nu + 3) / 4;
    return ((static_cast<size_t>(j) / 4 * tiles_u + static_cast<size_t>(i) / 4) * 16) +
           static_cast<size_t>(j % 4) * 4 + static_cast<size_t>(i % 4);
  }
  size_t tiled_cells() const
  {
    return static_cast<size_t>(nu + 3) / 4 * (static_cast<size_t>(nv + 3) / 4) * 16;
  }
};

struct MgmState {
  tblHandle vtTB;
  int vtTB_reserved_offset;
  int num_int_pts;
  lstHandle rgn_bdry;
  // The front, a queue: the live entries of `front` from `front_head` on, in queue order.
  std::vector<FrontEdge> front;
  std::vector<char> front_live;
  size_t front_head;
  int front_count;
  // Per vertex key: the live front edges that start there, in queue order.
  std::vector<std::vector<int>> out_edges;
  // Per vertex key: an interior point not yet used by an element.
  std::vector<char> interior_left;
  tblHandle vt3dTB;
  mshBoolean map_func;
  mshIntFunc CartesianPtFunc;
  float quad_cutoff;
  float polygon_cutoff;
  mshBoolean display_alg;
  // Per boundary key: another boundary vertex lies at its position (the flanks of a slit), and
  // the first region-boundary edges ending and starting there (-1: none).
  char *twinned;
  int twinned_size;
  std::vector<int> bdry_in, bdry_out;
  std::vector<mshEdge> bdry_edges;
  // During a run the points do not move: a copy indexed by key spares the table lookups.
  mshPt *cache;
  char *cached;
  int cache_size;
  bool cache_on;
  // The run's points by grid cell (keys in ascending order within a cell), and the live front
  // edges by the cells their boxes cover (stale entries are dropped when met).
  Grid grid;
  std::vector<int> cell_first;
  std::vector<int> cell_keys;
  // The same points in the same order with their coordinates and whether each is still a
  // candidate (an interior point left or the start of a front edge), and the place of every
  // key in that order (-1: none): the searches read one cell's points one after the other.
  struct GridPt {
    float u, v;
    char live;
  };
  std::vector<GridPt> cell_pts;
  std::vector<int> grid_slot;
  std::vector<std::vector<int>> cell_edges;
  // In the three-dimensional angle mode, the run's points by cubic cells of their 3D points
  // (cells named by a hash of their indices); empty: no such grid.
  std::unordered_map<std::int64_t, std::vector<int>> cells3d;
  double cell3d;
  // The region boundary by grid cell and by horizontal strip, for the region test.
  bool region_index;
  Grid rgrid;
  std::vector<mshEdge> region_edges;
  std::vector<std::vector<int>> region_cells;
  std::vector<std::vector<int>> region_strips;
};
MgmState st = {};

const mshPt *
pt_of(tblKey key)
{
  if (st.cache_on)
    return key >= 0 && key < st.cache_size && st.cached[key] ? &st.cache[key] : nullptr;
  tblPtr data = nullptr;
  if (!tblVALIDKEY(st.vtTB, key))
    return nullptr;
  tblGET(st.vtTB, key, &data);
  return &reinterpret_cast<mshVtTBEntry *>(data)->vt;
}

const mshPt3d *
pt3d_of(tblKey key)
{
  tblPtr data = nullptr;
  if (!st.vt3dTB || !tblVALIDKEY(st.vt3dTB, key))
    return nullptr;
  tblGET(st.vt3dTB, key, &data);
  return reinterpret_cast<mshPt3d *>(data);
}

mshEdge *
edge_at(lstHandle l, lstPos p)
{
  lstPtr d;
  lstRETRIEVE(l, p, &d);
  return reinterpret_cast<mshEdge *>(d);
}

bool
same_pos_uv(float u, float v, const mshPt *b)
{
  return std::fabs(u - b->u) < kSamePos && std::fabs(v - b->v) < kSamePos;
}

bool
same_pos(const mshPt *a, const mshPt *b)
{
  return same_pos_uv(a->u, a->v, b);
}

float
cross(float ax, float ay, float bx, float by)
{
  return ax * by - ay * bx;
}

// p left of the line a -> b.
bool
left_of(const mshPt *a, const mshPt *b, float pu, float pv)
{
  return cross(b->u - a->u, b->v - a->v, pu - a->u, pv - a->v) > 0.0f;
}

float
angle_of(float ax, float ay, float az, float bx, float by, float bz)
{
  const float la = std::sqrt(ax * ax + ay * ay + az * az);
  const float lb = std::sqrt(bx * bx + by * by + bz * bz);
  if (!(la > 0.0f) || !(lb > 0.0f))
    return 0.0f;
  const float dot = ax * bx + ay * by + az * bz;
  const float prod = la * lb;
  float c;
  if (prod == 0.0f)
    c = dot > 0.0f ? 1.0f : -1.0f;
  else
    c = dot / prod;
  if (c > 1.0f)
    c = 1.0f;
  if (c < -1.0f)
    c = -1.0f;
  return std::acos(c);
}

// Included angle at p between the vectors to a and to b.
float
included_angle(tblKey p, tblKey a, tblKey b)
{
  if (st.map_func) {
    const mshPt3d *P = pt3d_of(p), *A = pt3d_of(a), *B = pt3d_of(b);
    if (P && A && B)
      return angle_of(A->x - P->x, A->y - P->y, A->z - P->z, B->x - P->x, B->y - P->y, B->z - P->z);
  }
  const mshPt *P = pt_of(p), *A = pt_of(a), *B = pt_of(b);
  return angle_of(A->u - P->u, A->v - P->v, 0.0f, B->u - P->u, B->v - P->v, 0.0f);
}

// Cosine of the included angle, as included_angle takes it before the arc cosine; 1 for a
// degenerate corner (angle 0).
float
cosine_at(tblKey p, tblKey a, tblKey b)
{
  float ax, ay, az = 0.0f, bx, by, bz = 0.0f;
  const mshPt3d *P3 = st.map_func ? pt3d_of(p) : nullptr;
  const mshPt3d *A3 = st.map_func ? pt3d_of(a) : nullptr;
  const mshPt3d *B3 = st.map_func ? pt3d_of(b) : nullptr;
  if (P3 && A3 && B3) {
    ax = A3->x - P3->x, ay = A3->y - P3->y, az = A3->z - P3->z;
    bx = B3->x - P3->x, by = B3->y - P3->y, bz = B3->z - P3->z;
  } else {
    const mshPt *P = pt_of(p), *A = pt_of(a), *B = pt_of(b);
    ax = A->u - P->u, ay = A->v - P->v, bx = B->u - P->u, by = B->v - P->v;
  }
  const float la = std::sqrt(ax * ax + ay * ay + az * az);
  const float lb = std::sqrt(bx * bx + by * by + bz * bz);
  const float dot = ax * bx + ay * by + az * bz;
  if (!(la > 0.0f) || !(lb > 0.0f))
    return 1.0f;
  if (la * lb == 0.0f)
    return dot > 0.0f ? 1.0f : -1.0f;
  return dot / (la * lb);
}

// Proper crossing of the segments p0-p1 and q0-q1: touching, collinear and shared ends are not.
float
lo(float a, float b)
{
  return a < b ? a : b;
}

float
hi(float a, float b)
{
  return a < b ? b : a;
}

bool
proper_cross(const mshPt *p0, const mshPt *p1, const mshPt *q0, const mshPt *q1)
{
  if (lo(p0->u, p1->u) >= hi(q0->u, q1->u) || lo(q0->u, q1->u) >= hi(p0->u, p1->u) ||
      lo(p0->v, p1->v) >= hi(q0->v, q1->v) || lo(q0->v, q1->v) >= hi(p0->v, p1->v))
    return false;
  const float dpu = p1->u - p0->u, dpv = p1->v - p0->v;
  const float dqu = q1->u - q0->u, dqv = q1->v - q0->v;
  const float s0 = cross(dpu, dpv, q0->u - p0->u, q0->v - p0->v);
  const float s1 = cross(dpu, dpv, q1->u - p0->u, q1->v - p0->v);
  const float t0 = cross(dqu, dqv, p0->u - q0->u, p0->v - q0->v);
  const float t1 = cross(dqu, dqv, p1->u - q0->u, p1->v - q0->v);
  return s0 * s1 < 0.0f && t0 * t1 < 0.0f;
}

// ---- The front ----

bool
valid_key(tblKey k)
{
  return k >= 0 && k < static_cast<tblKey>(st.out_edges.size());
}

// A vertex that is still a candidate: an interior point left or the start of a front edge.
bool
candidate(int k)
{
  return st.interior_left[k] || !st.out_edges[k].empty();
}

// Brings the grid's record of a key up to date after its candidacy may have changed.
void
refresh_candidate(tblKey k)
{
  if (k < 0 || k >= static_cast<tblKey>(st.grid_slot.size()) || !valid_key(k))
    return;
  const int slot = st.grid_slot[static_cast<size_t>(k)];
  if (slot >= 0)
    st.cell_pts[static_cast<size_t>(slot)].live = candidate(static_cast<int>(k)) ? 1 : 0;
}

// The cells of the grid that the box [u0, u1] x [v0, v1] touches.
struct CellRange {
  int i0, i1, j0, j1;
};

CellRange
cells_of(const Grid &g, double u0, double u1, double v0, double v1)
{
  return {g.cu(u0), g.cu(u1), g.cv(v0), g.cv(v1)};
}

void
index_edge(int seq)
{
  if (st.cell_edges.empty())
    return;
  const mshPt *A = pt_of(st.front[seq].nd0), *B = pt_of(st.front[seq].nd1);
  if (!A || !B)
    return;
  const CellRange r =
      cells_of(st.grid, lo(A->u, B->u), hi(A->u, B->u), lo(A->v, B->v), hi(A->v, B->v));
  for (int j = r.j0; j <= r.j1; ++j)
    for (int i = r.i0; i <= r.i1; ++i)
      st.cell_edges[st.grid.tiled(i, j)].push_back(seq);
}

void
front_append(const mshEdge &e)
{
  const int seq = static_cast<int>(st.front.size());
  st.front.push_back({static_cast<int>(e.nd0), static_cast<int>(e.nd1)});
  st.front_live.push_back(1);
  ++st.front_count;
  if (valid_key(e.nd0)) {
    st.out_edges[e.nd0].push_back(seq);
    refresh_candidate(e.nd0);
  }
  index_edge(seq);
}

void
front_remove(int seq)
{
  st.front_live[seq] = 0;
  --st.front_count;
  const int from = st.front[seq].nd0;
  if (!valid_key(from))
    return;
  std::vector<int> &out = st.out_edges[from];
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i] == seq) {
      out.erase(out.begin() + static_cast<long>(i));
      break;
    }
  refresh_candidate(from);
}

int
front_size()
{
  return st.front_count;
}

// The first front edge from -> to in queue order, by its place in *where.
bool
front_holds(tblKey from, tblKey to, int *where)
{
  if (valid_key(from)) {
    for (int seq : st.out_edges[from])
      if (st.front[seq].nd1 == to) {
        if (where)
          *where = seq;
        return true;
      }
    return false;
  }
  for (size_t i = st.front_head; i < st.front.size(); ++i)
    if (st.front_live[i] && st.front[i].nd0 == from && st.front[i].nd1 == to) {
      if (where)
        *where = static_cast<int>(i);
      return true;
    }
  return false;
}

// Whether front edge seq crosses c-a (unless ca) or c-b (unless bc) inside the box.
bool
edge_blocks(int seq,
            const mshPt *C,
            const mshPt *A,
            const mshPt *B,
            bool ca,
            bool bc,
            float min_u,
            float max_u,
            float min_v,
            float max_v)
{
  const mshPt *E0 = pt_of(st.front[seq].nd0), *E1 = pt_of(st.front[seq].nd1);
  if (hi(E0->u, E1->u) <= min_u || lo(E0->u, E1->u) >= max_u || hi(E0->v, E1->v) <= min_v ||
      lo(E0->v, E1->v) >= max_v)
    return false;
  if (!ca && proper_cross(C, A, E0, E1))
    return true;
  if (!bc && proper_cross(C, B, E0, E1))
    return true;
  return false;
}

// The new edges c -> a and b -> c of the triangle on base a -> b cross no front edge.
bool
no_cross(tblKey c, tblKey a, tblKey b)
{
  const bool ca = front_holds(c, a, nullptr), bc = front_holds(b, c, nullptr);
  if (ca && bc)
    return true;
  const mshPt *C = pt_of(c), *A = pt_of(a), *B = pt_of(b);
  // Only an edge whose box overlaps the box of the new edges can cross one of them.
  const float min_u = lo(C->u, lo(A->u, B->u)), max_u = hi(C->u, hi(A->u, B->u));
  const float min_v = lo(C->v, lo(A->v, B->v)), max_v = hi(C->v, hi(A->v, B->v));
  if (st.cell_edges.empty()) {
    for (size_t i = st.front_head; i < st.front.size(); ++i)
      if (st.front_live[i] &&
          edge_blocks(static_cast<int>(i), C, A, B, ca, bc, min_u, max_u, min_v, max_v))
        return false;
    return true;
  }
  // Every live edge is listed in each cell its box touches, so the cells of the box hold
  // every edge that can cross; edges closed since they were listed are dropped here.
  const CellRange r = cells_of(st.grid, min_u, max_u, min_v, max_v);
  for (int j = r.j0; j <= r.j1; ++j)
    for (int i = r.i0; i <= r.i1; ++i) {
      std::vector<int> &cell = st.cell_edges[st.grid.tiled(i, j)];
      for (size_t k = 0; k < cell.size();) {
        const int seq = cell[k];
        if (!st.front_live[seq]) {
          cell[k] = cell.back();
          cell.pop_back();
          continue;
        }
        if (edge_blocks(seq, C, A, B, ca, bc, min_u, max_u, min_v, max_v))
          return false;
        ++k;
      }
    }
  return true;
}

// The base edge's midpoint is left of both region-boundary edges at c.
bool
base_inside_wedge(tblKey c, const mshPt *A, const mshPt *B)
{
  const float mu = 0.5f * (A->u + B->u), mv = 0.5f * (A->v + B->v);
  if (c < 0 || c >= static_cast<tblKey>(st.bdry_in.size()) || st.bdry_in[c] < 0 ||
      st.bdry_out[c] < 0)
    return false;
  const mshEdge &in = st.bdry_edges[st.bdry_in[c]], &out = st.bdry_edges[st.bdry_out[c]];
  return left_of(pt_of(in.nd0), pt_of(in.nd1), mu, mv) &&
         left_of(pt_of(out.nd0), pt_of(out.nd1), mu, mv);
}

struct Search {
  tblKey a, b;
  const mshPt *A, *B;
  bool robust;
  tblKey apex;
  float best;
  bool skip_cos_valid; // skip_cos: the cosine of (best - tie window - margin)
  float skip_cos;
};

void
set_best(Search &s, tblKey c, float ang)
{
  s.apex = c;
  s.best = ang;
  const float lower = ang - kTieAngle - 0.0002f;
  s.skip_cos_valid = lower > 0.0f;
  s.skip_cos = s.skip_cos_valid ? std::cos(lower) : 1.0f;
}

// Whether the candidate c, at (u, v), may become the apex of the base edge at all, whatever the
// search has found so far.
bool
eligible_at(const Search &s, tblKey c, float u, float v)
{
  if (c == s.a || c == s.b || same_pos_uv(u, v, s.A) || same_pos_uv(u, v, s.B) ||
      !left_of(s.A, s.B, u, v))
    return false;
  // A flank vertex of a slit sees the base edge like its twin on the other flank; only the one
  // whose side of the slit holds the base edge may become the apex. Otherwise a twin that ties
  // with an apex elsewhere (cocircular candidates) could win from the wrong side.
  return !(c < st.twinned_size && st.twinned[c] && !base_inside_wedge(c, s.A, s.B));
}

// The candidate's point when it may become the apex (as eligible_at), else null.
const mshPt *
eligible(const Search &s, tblKey c)
{
  if (c == s.a || c == s.b)
    return nullptr;
  const mshPt *C = pt_of(c);
  return C && eligible_at(s, c, C->u, C->v) ? C : nullptr;
}

void
consider(Search &s, tblKey c)
{
  const mshPt *C = eligible(s, c);
  if (!C)
    return;
  // Most candidates see the base under an angle far below the best: their cosine tells, and
  // the arc cosine is spared. The margin keeps every tie and every larger angle.
  if (s.apex != kNone && s.skip_cos_valid && cosine_at(c, s.a, s.b) > s.skip_cos)
    return;
  const float ang = included_angle(c, s.a, s.b);
  if (std::fabs(ang - s.best) < kTieAngle) {
    if (s.apex == kNone)
      return;
    if (same_pos(C, pt_of(s.apex))) {
      if (base_inside_wedge(c, s.A, s.B))
        s.apex = c;
    } else if (no_cross(c, s.a, s.b)) {
      set_best(s, c, ang);
    }
  } else if (ang > s.best) {
    if (!s.robust || no_cross(c, s.a, s.b))
      set_best(s, c, ang);
  }
}

// Every candidate in the order of the search: the start of each front edge in queue order,
// then the interior points left, by key.
tblKey
scan_all(tblKey a, tblKey b, bool robust)
{
  Search s = {a, b, pt_of(a), pt_of(b), robust, kNone, 0.0f, false, 1.0f};
  for (size_t i = st.front_head; i < st.front.size(); ++i)
    if (st.front_live[i])
      consider(s, st.front[i].nd0);
  const tblKey first = st.vtTB_reserved_offset;
  for (tblKey k = first; k < first + st.num_int_pts; ++k)
    if (k < static_cast<tblKey>(st.interior_left.size()) && st.interior_left[k])
      consider(s, k);
  return s.apex;
}

double
sq(double x)
{
  return x * x;
}

// The index of the cubic cell holding a coordinate, bounded so that far cells share indices.
std::int64_t
cell3d_index(double x)
{
  const double c = std::floor(x / st.cell3d);
  const double bound = double(1 << 20) - 1;
  return c < -bound  ? static_cast<std::int64_t>(-bound)
         : c > bound ? static_cast<std::int64_t>(bound)
         : c == c    ? static_cast<std::int64_t>(c)
                     : 0;
}

std::int64_t
cell3d_key(std::int64_t i, std::int64_t j, std::int64_t k)
{
  const std::int64_t o = std::int64_t(1) << 20;
  return ((i + o) << 42) | ((j + o) << 21) | (k + o);
}

struct Seen {
  int key;
  float ang;
};

struct Visit {
  long order; // front edges by queue place, then interior points by key
  int key;
};

// The best apex without the scan of every candidate. The search above settles only on
// candidates that see the base edge under angles close to the best one: a candidate more
// than the tie window below every angle the search holds changes nothing, and a candidate
// more than the window above the one it holds takes its place whatever came before. So when
// the angles of the candidates fall apart into a top group and the rest with a gap wider
// than the window between them (and, with the crossing test, a top candidate that passes it),
// the search over the top group alone, in the same order, ends where the full search ends.
// The candidates seeing the base under at least an angle t lie in the disk through its ends
// whose arc on its left sees it under t; the grid gives the points of the disk's box. When no
// such gap shows among them the disk grows; when it would grow too far, every candidate is
// scanned.
tblKey
find_best_vertex(tblKey a, tblKey b, bool robust)
{
  const mshPt *A = pt_of(a), *B = pt_of(b);
  const bool in_space = st.map_func;
  if ((in_space ? st.cells3d.empty() : st.cell_first.empty()) || !A || !B)
    return scan_all(a, b, robust);
  const double du = double(B->u) - A->u, dv = double(B->v) - A->v;
  const double half = 0.5 * std::sqrt(du * du + dv * dv);
  if (!(half > 0.0))
    return scan_all(a, b, robust);
  // In space the points seeing the base under at least t lie in the ball about its midpoint
  // of radius |AB| / 2 cot(t / 2), the farthest reach of the arcs turned about the base.
  const mshPt3d *A3 = in_space ? pt3d_of(a) : nullptr, *B3 = in_space ? pt3d_of(b) : nullptr;
  if (in_space && (!A3 || !B3))
    return scan_all(a, b, robust);
  const double half3 = in_space
                           ? 0.5 * std::sqrt(sq(double(B3->x) - A3->x) + sq(double(B3->y) - A3->y) +
                                             sq(double(B3->z) - A3->z))
                           : 0.0;
  if (in_space && !(half3 > 0.0))
    return scan_all(a, b, robust);
  const double mu = 0.5 * (double(A->u) + B->u), mv = 0.5 * (double(A->v) + B->v);
  const double nu = -dv / (2 * half), nv = du / (2 * half); // unit normal to the left
  // The window and a margin for the rounding of the angles; the disk is taken for an angle
  // kMargin below t, so every candidate outside it sees the base under less than t.
  constexpr float kGap = kTieAngle + 0.0001f;
  constexpr double kMargin = 0.01;
  const Search probe = {a, b, A, B, robust, kNone, 0.0f, false, 1.0f};
  static std::vector<Seen> seen;
  static std::vector<Visit> visits;
  const size_t cells = static_cast<size_t>(st.grid.nu) * st.grid.nv;
  for (double t = 0.6; t >= 0.04; t *= 0.5) {
    const double tq = t - kMargin;
    seen.clear();
    if (!in_space) {
      const double radius = half / std::sin(tq);
      const double cu = mu + nu * half / std::tan(tq), cv = mv + nv * half / std::tan(tq);
      const double pad = 1e-6 * (1.0 + std::fabs(cu) + std::fabs(cv) + radius);
      const CellRange r = cells_of(st.grid, cu - radius - pad, cu + radius + pad, cv - radius - pad,
                                   cv + radius + pad);
      if (static_cast<size_t>(r.i1 - r.i0 + 1) * (r.j1 - r.j0 + 1) * 8 > cells)
        break;
      for (int j = r.j0; j <= r.j1; ++j)
        for (int i = r.i0; i <= r.i1; ++i) {
          const size_t cell = st.grid.tiled(i, j);
          for (int n = st.cell_first[cell]; n < st.cell_first[cell + 1]; ++n) {
            const MgmState::GridPt &P = st.cell_pts[static_cast<size_t>(n)];
            if (!P.live)
              continue;
            const int k = st.cell_keys[static_cast<size_t>(n)];
            // The test and the plane angle of included_angle() on the grid's copy of the point.
            if (!eligible_at(probe, k, P.u, P.v))
              continue;
            seen.push_back(
                {k, angle_of(A->u - P.u, A->v - P.v, 0.0f, B->u - P.u, B->v - P.v, 0.0f)});
          }
        }
    } else {
      const double reach = half3 / std::tan(0.5 * tq);
      const double m[3] = {0.5 * (double(A3->x) + B3->x), 0.5 * (double(A3->y) + B3->y),
                           0.5 * (double(A3->z) + B3->z)};
      const double pad = 1e-6 * (1.0 + std::fabs(m[0]) + std::fabs(m[1]) + std::fabs(m[2]) + reach);
      std::int64_t lo3[3], hi3[3];
      double count = 1;
      for (int d = 0; d < 3; ++d) {
        lo3[d] = cell3d_index(m[d] - reach - pad);
        hi3[d] = cell3d_index(m[d] + reach + pad);
        count *= double(hi3[d] - lo3[d] + 1);
      }
      if (count * 8 > double(st.cells3d.size()) && count > 512)
        break;
      for (std::int64_t i = lo3[0]; i <= hi3[0]; ++i)
        for (std::int64_t j = lo3[1]; j <= hi3[1]; ++j)
          for (std::int64_t k3 = lo3[2]; k3 <= hi3[2]; ++k3) {
            const auto c = st.cells3d.find(cell3d_key(i, j, k3));
            if (c == st.cells3d.end())
              continue;
            for (int k : c->second)
              if (candidate(k) && eligible(probe, k))
                seen.push_back({k, included_angle(k, a, b)});
          }
      // Far cells may share a name: a point met twice is kept once.
      std::sort(seen.begin(), seen.end(),
                [](const Seen &x, const Seen &y) { return x.key < y.key; });
      seen.erase(std::unique(seen.begin(), seen.end(),
                             [](const Seen &x, const Seen &y) { return x.key == y.key; }),
                 seen.end());
    }
    std::sort(seen.begin(), seen.end(), [](const Seen &x, const Seen &y) {
      return x.ang > y.ang || (x.ang == y.ang && x.key < y.key);
    });
    size_t top = 0;
    bool passes = !robust;
    const float floor_ang = static_cast<float>(t);
    for (size_t n = 0; n < seen.size() && seen[n].ang >= floor_ang + kGap; ++n) {
      if (!passes)
        passes = no_cross(seen[n].key, a, b);
      const float next = n + 1 < seen.size() ? std::max(seen[n + 1].ang, floor_ang) : floor_ang;
      if (passes && seen[n].ang - next >= kGap) {
        top = n + 1;
        break;
      }
    }
    if (top == 0)
      continue;
    visits.clear();
    for (size_t n = 0; n < top; ++n) {
      const int k = seen[n].key;
      for (int seq : st.out_edges[k])
        visits.push_back({seq, k});
      if (st.interior_left[k])
        visits.push_back({static_cast<long>(st.front.size()) + k, k});
    }
    std::sort(visits.begin(), visits.end(),
              [](const Visit &x, const Visit &y) { return x.order < y.order; });
    Search s = probe;
    for (const Visit &v : visits)
      consider(s, v.key);
    return s.apex;
  }
  return scan_all(a, b, robust);
}

// Second vertex of a quadrilateral on base a -> b with apex p, and its side; kNone for none.
tblKey
best_adj_triangle(tblKey a, tblKey b, tblKey p, mshSide *side)
{
  tblKey s0 = kNone, s1 = kNone;
  if (!front_holds(b, p, nullptr))
    s0 = find_best_vertex(p, b, true);
  if (!front_holds(p, a, nullptr))
    s1 = find_best_vertex(a, p, true);
  bool ok0 = false, ok1 = false;
  float m0 = 0.0f, m1 = 0.0f;
  if (s0 != kNone) {
    const tblKey q[4] = {a, b, s0, p};
    m0 = mgmPolygonShapeMeasure(q, 4);
    ok0 = st.quad_cutoff >= m0;
  }
  if (s1 != kNone) {
    const tblKey q[4] = {a, b, p, s1};
    m1 = mgmPolygonShapeMeasure(q, 4);
    ok1 = st.quad_cutoff >= m1;
  }
  if (ok1 && (!ok0 || m1 <= m0)) {
    *side = TAIL;
    return s1;
  }
  if (ok0) {
    *side = TIP;
    return s0;
  }
  return kNone;
}

void
drop_interior(tblKey key)
{
  if (key >= 0 && key < static_cast<tblKey>(st.interior_left.size())) {
    st.interior_left[key] = 0;
    refresh_candidate(key);
  }
}

bool
add_elem(mdbMesh mesh, tblKey a, tblKey b, tblKey p, tblKey s, mshSide side)
{
  tblKey loop[4] = {a, b, p, kNone};
  int n = 3;
  if (s != kNone) {
    n = 4;
    if (side == TIP) {
      loop[2] = s;
      loop[3] = p;
    } else {
      loop[3] = s;
    }
  }
  mdbFace f;
  if (!mdbAddFace(mesh, n, loop, &f))
    return false;
  drop_interior(p);
  if (s != kNone)
    drop_interior(s);
  for (int i = 1; i < n; ++i) {
    const tblKey from = loop[i], to = loop[(i + 1) % n];
    int where;
    if (front_holds(from, to, &where))
      front_remove(where);
    else
      front_append({to, from});
  }
  return true;
}

void
mark_twins()
{
  if (st.twinned)
    utl_free(st.twinned);
  st.twinned_size = st.vtTB_reserved_offset;
  st.twinned = static_cast<char *>(utl_calloc(st.twinned_size > 0 ? st.twinned_size : 1, 1));
  std::vector<tblKey> keys;
  for (tblKey k = 0; k < st.twinned_size; ++k)
    if (pt_of(k))
      keys.push_back(k);
  std::sort(keys.begin(), keys.end(), [](tblKey a, tblKey b) { return pt_of(a)->u < pt_of(b)->u; });
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size() && pt_of(keys[j])->u - pt_of(keys[i])->u < kSamePos; ++j)
      if (same_pos(pt_of(keys[i]), pt_of(keys[j])))
        st.twinned[keys[i]] = st.twinned[keys[j]] = 1;
  // The first region-boundary edges ending and starting at each boundary vertex.
  st.bdry_edges.clear();
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p))
    st.bdry_edges.push_back(*edge_at(r, p));
  st.bdry_in.assign(static_cast<size_t>(st.twinned_size), -1);
  st.bdry_out.assign(static_cast<size_t>(st.twinned_size), -1);
  for (size_t i = 0; i < st.bdry_edges.size(); ++i) {
    const mshEdge &e = st.bdry_edges[i];
    if (e.nd1 >= 0 && e.nd1 < st.twinned_size && st.bdry_in[e.nd1] < 0)
      st.bdry_in[e.nd1] = static_cast<int>(i);
    if (e.nd0 >= 0 && e.nd0 < st.twinned_size && st.bdry_out[e.nd0] < 0)
      st.bdry_out[e.nd0] = static_cast<int>(i);
  }
}

void
fill_cache()
{
  st.cache_on = false;
  int size = 0;
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(st.vtTB, &d, &k); ok; ok = tblNEXT(st.vtTB, &d, &k))
    size = static_cast<int>(k) + 1;
  if (size > st.cache_size) {
    st.cache = static_cast<mshPt *>(utl_realloc(st.cache, sizeof(mshPt) * size));
    st.cached = static_cast<char *>(utl_realloc(st.cached, static_cast<size_t>(size)));
  }
  st.cache_size = size > st.cache_size ? size : st.cache_size;
  for (int i = 0; i < st.cache_size; ++i)
    st.cached[i] = 0;
  for (tblBoolean ok = tblFIRST(st.vtTB, &d, &k); ok; ok = tblNEXT(st.vtTB, &d, &k)) {
    st.cache[k] = reinterpret_cast<mshVtTBEntry *>(d)->vt;
    st.cached[k] = 1;
  }
  st.cache_on = true;
}

// The grid of the run's points: cells of about one point each, over their bounding box.
void
build_grid()
{
  st.cell_first.clear();
  st.cell_keys.clear();
  st.cell_edges.clear();
  st.cell_pts.clear();
  st.grid_slot.clear();
  float lo_u = INFINITY, lo_v = INFINITY, hi_u = -INFINITY, hi_v = -INFINITY;
  int n = 0;
  for (int k = 0; k < st.cache_size; ++k)
    if (st.cached[k]) {
      const mshPt &p = st.cache[k];
      if (!std::isfinite(p.u) || !std::isfinite(p.v))
        return; // no grid: every search scans
      lo_u = lo(lo_u, p.u), hi_u = hi(hi_u, p.u), lo_v = lo(lo_v, p.v), hi_v = hi(hi_v, p.v);
      ++n;
    }
  if (n == 0)
    return;
  Grid &g = st.grid;
  const double wu = double(hi_u) - lo_u, wv = double(hi_v) - lo_v;
  const double side = std::max(wu, wv);
  if (!(side > 0.0))
    return;
  g.cell =
      std::max(std::sqrt(std::max(wu, side * 1e-3) * std::max(wv, side * 1e-3) / n), side / 4096);
  g.u0 = lo_u;
  g.v0 = lo_v;
  g.nu = static_cast<int>(std::min(4096.0, std::floor(wu / g.cell) + 1));
  g.nv = static_cast<int>(std::min(4096.0, std::floor(wv / g.cell) + 1));
  const size_t cells = g.tiled_cells();
  st.cell_first.assign(cells + 1, 0);
  std::vector<long> cell_of(static_cast<size_t>(st.cache_size), -1);
  for (int k = 0; k < st.cache_size; ++k)
    if (st.cached[k]) {
      cell_of[k] = static_cast<long>(g.tiled(g.cu(st.cache[k].u), g.cv(st.cache[k].v)));
      ++st.cell_first[static_cast<size_t>(cell_of[k]) + 1];
    }
  for (size_t c = 0; c < cells; ++c)
    st.cell_first[c + 1] += st.cell_first[c];
  st.cell_keys.resize(static_cast<size_t>(n));
  std::vector<int> fill(st.cell_first.begin(), st.cell_first.end() - 1);
  for (int k = 0; k < st.cache_size; ++k)
    if (cell_of[k] >= 0)
      st.cell_keys[fill[cell_of[k]]++] = k;
  st.cell_edges.assign(cells, {});
  st.cell_pts.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const mshPt &p = st.cache[st.cell_keys[static_cast<size_t>(i)]];
    st.cell_pts[static_cast<size_t>(i)] = {p.u, p.v, 0};
  }
}

// In the three-dimensional angle mode: the cubic cells of the 3D points, about one boundary
// edge long; none when a point has no finite 3D point or the boundary has no length.
void
build_grid3d()
{
  st.cells3d.clear();
  if (!st.map_func)
    return;
  double length = 0.0;
  int edges = 0;
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p)) {
    const mshPt3d *A = pt3d_of(edge_at(r, p)->nd0), *B = pt3d_of(edge_at(r, p)->nd1);
    if (!A || !B)
      return;
    length +=
        std::sqrt(sq(double(B->x) - A->x) + sq(double(B->y) - A->y) + sq(double(B->z) - A->z));
    ++edges;
  }
  st.cell3d = edges > 0 ? length / edges : 0.0;
  if (!(st.cell3d > 0.0) || !std::isfinite(st.cell3d))
    return;
  for (int k = 0; k < st.cache_size; ++k) {
    if (!st.cached[k])
      continue;
    const mshPt3d *P = pt3d_of(k);
    if (!P || !std::isfinite(P->x) || !std::isfinite(P->y) || !std::isfinite(P->z)) {
      st.cells3d.clear();
      return;
    }
    st.cells3d[cell3d_key(cell3d_index(P->x), cell3d_index(P->y), cell3d_index(P->z))].push_back(k);
  }
}

void
reset_run(mdbMesh mesh)
{
  fill_cache();
  mark_twins();
  build_grid();
  tblKey room = st.cache_size;
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p))
    room = std::max({room, edge_at(r, p)->nd0 + 1, edge_at(r, p)->nd1 + 1});
  st.out_edges.assign(static_cast<size_t>(room), {});
  st.grid_slot.clear();
  st.front.clear();
  st.front_live.clear();
  st.front_head = 0;
  st.front_count = 0;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p))
    front_append(*edge_at(r, p));
  st.interior_left.assign(static_cast<size_t>(room), 0);
  for (int i = 0; i < st.num_int_pts; ++i) {
    const tblKey k = st.vtTB_reserved_offset + i;
    if (k >= 0 && k < room)
      st.interior_left[k] = 1;
  }
  // A candidate without a grid cell would be missed by the searches over the grid.
  for (tblKey k = 0; k < room && !st.cell_first.empty(); ++k)
    if ((k >= st.cache_size || !st.cached[k]) && st.interior_left[k]) {
      st.cell_first.clear();
      st.cell_edges.clear();
    }
  if (!st.cell_first.empty()) {
    st.grid_slot.assign(static_cast<size_t>(room), -1);
    for (size_t i = 0; i < st.cell_keys.size(); ++i)
      st.grid_slot[static_cast<size_t>(st.cell_keys[i])] = static_cast<int>(i);
    for (size_t i = 0; i < st.cell_keys.size(); ++i)
      st.cell_pts[i].live = candidate(st.cell_keys[i]) ? 1 : 0;
  }
  build_grid3d();
  mdbClearMesh(mesh);
  // A triangulation of v points has fewer than 2 v triangles: the store grows once.
  tblRESERVE(mesh->faceTB, 2 * st.cache_size + 2);
}

mshBoolean
triangulate(mdbMesh mesh, bool robust, bool make_quads)
{
  reset_run(mesh);
  while (front_size() > 0) {
    while (!st.front_live[st.front_head])
      ++st.front_head;
    const FrontEdge base = st.front[st.front_head];
    st.front_live[st.front_head] = 0;
    --st.front_count;
    if (valid_key(base.nd0)) {
      std::vector<int> &out = st.out_edges[base.nd0];
      const auto at = std::find(out.begin(), out.end(), static_cast<int>(st.front_head));
      if (at != out.end())
        out.erase(at);
      refresh_candidate(base.nd0);
    }
    ++st.front_head;
    const tblKey apex = find_best_vertex(base.nd0, base.nd1, robust);
    if (apex == kNone)
      return mgmError("mgmTriangulate", "Could not find a vert for base edge.");
    mshSide side = TAIL;
    tblKey second = kNone;
    if (make_quads)
      second = best_adj_triangle(base.nd0, base.nd1, apex, &side);
    if (!add_elem(mesh, base.nd0, base.nd1, apex, second, side))
      return mgmError("mgmTriangulate", "Unsuccessful attempt to add an element.");
  }
  return mshTrue;
}

// The ray from the point towards smaller u crosses the segment a-b (the region test's rule).
bool
ray_crosses(const g2dPt *pt, const mshPt *A, const mshPt *B)
{
  const float lo = std::fmin(A->v, B->v), hi = std::fmax(A->v, B->v);
  if (A->v == B->v || !(pt->y >= lo && pt->y < hi))
    return false;
  if (A->u == B->u)
    return A->u < pt->x;
  const float u = A->u + (pt->y - A->v) * (B->u - A->u) / (B->v - A->v);
  return u <= pt->x;
}

// Distance from the point to the segment a-b.
float
segment_distance(const g2dPt *pt, const mshPt *A, const mshPt *B)
{
  const float du = B->u - A->u, dv = B->v - A->v;
  const float len2 = du * du + dv * dv;
  const float t = len2 > 0.0f ? ((pt->x - A->u) * du + (pt->y - A->v) * dv) / len2 : -1.0f;
  if (t >= 0.0f && t <= 1.0f)
    return std::hypot(pt->x - (A->u + t * du), pt->y - (A->v + t * dv));
  return std::fmin(std::hypot(pt->x - A->u, pt->y - A->v), std::hypot(pt->x - B->u, pt->y - B->v));
}

// The region boundary by cell (each edge in the cells its box touches) and by strip (each
// edge that is not horizontal in the rows its v range touches), cells about one edge long.
void
build_region_index()
{
  st.region_index = true;
  st.region_edges.clear();
  st.region_cells.clear();
  st.region_strips.clear();
  lstHandle r = st.rgn_bdry;
  if (!r)
    return;
  float lo_u = INFINITY, lo_v = INFINITY, hi_u = -INFINITY, hi_v = -INFINITY;
  double length = 0.0;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p)) {
    const mshEdge *e = edge_at(r, p);
    const mshPt *A = pt_of(e->nd0), *B = pt_of(e->nd1);
    if (!A || !B || !std::isfinite(A->u) || !std::isfinite(A->v) || !std::isfinite(B->u) ||
        !std::isfinite(B->v)) {
      st.region_edges.clear();
      return; // the plain test, edge by edge
    }
    st.region_edges.push_back(*e);
    lo_u = lo(lo_u, lo(A->u, B->u)), hi_u = hi(hi_u, hi(A->u, B->u));
    lo_v = lo(lo_v, lo(A->v, B->v)), hi_v = hi(hi_v, hi(A->v, B->v));
    length += std::hypot(double(B->u) - A->u, double(B->v) - A->v);
  }
  const size_t n = st.region_edges.size();
  const double side = std::max(double(hi_u) - lo_u, double(hi_v) - lo_v);
  if (n == 0 || !(side > 0.0))
    return;
  Grid &g = st.rgrid;
  g.cell = std::max(length / n, side / 2048);
  g.u0 = lo_u;
  g.v0 = lo_v;
  g.nu = static_cast<int>(std::min(2048.0, std::floor((double(hi_u) - lo_u) / g.cell) + 1));
  g.nv = static_cast<int>(std::min(2048.0, std::floor((double(hi_v) - lo_v) / g.cell) + 1));
  st.region_cells.assign(static_cast<size_t>(g.nu) * g.nv, {});
  st.region_strips.assign(static_cast<size_t>(g.nv), {});
  for (size_t i = 0; i < n; ++i) {
    const mshPt *A = pt_of(st.region_edges[i].nd0), *B = pt_of(st.region_edges[i].nd1);
    const CellRange c = cells_of(g, lo(A->u, B->u), hi(A->u, B->u), lo(A->v, B->v), hi(A->v, B->v));
    for (int j = c.j0; j <= c.j1; ++j) {
      if (A->v != B->v)
        st.region_strips[j].push_back(static_cast<int>(i));
      for (int k = c.i0; k <= c.i1; ++k)
        st.region_cells[static_cast<size_t>(j) * g.nu + k].push_back(static_cast<int>(i));
    }
  }
}

} // namespace

mshBoolean
mgmError(const char *routine, const char *text)
{
  utl_echo_printf("\nError occurred in MeshGeom file, routine: %s().\n", routine);
  utl_echo_printf("\tFailing message: %s\n", text);
  return mshFalse;
}

void
mgmInit(tblHandle vert_table,
        lstHandle bdry,
        int vtTB_entries,
        float quad_cut,
        float poly_cut,
        mshBoolean mapfunc_flag,
        mshIntFunc func,
        mshBoolean disp_alg)
{
  mgmFree();
  st.vtTB = vert_table;
  st.rgn_bdry = bdry;
  st.vtTB_reserved_offset = vtTB_entries;
  st.num_int_pts = 0;
  st.quad_cutoff = quad_cut;
  st.polygon_cutoff = poly_cut;
  st.map_func = mapfunc_flag;
  st.CartesianPtFunc = func;
  st.display_alg = disp_alg;
  st.region_index = false;
}

mshBoolean
mgmInitAfterIntPts(int number_int_pts)
{
  st.num_int_pts = number_int_pts;
  if (!st.map_func)
    return mshTrue;
  if (st.vt3dTB)
    tblFREE(&st.vt3dTB);
  tblINIT(&st.vt3dTB, sizeof(mshPt3d), 200);
  tblRESERVE(st.vt3dTB, tblSIZE(st.vtTB));
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(st.vtTB, &data, &key); ok; ok = tblNEXT(st.vtTB, &data, &key)) {
    mshPt3d p = {0.0f, 0.0f, 0.0f};
    if (st.CartesianPtFunc)
      st.CartesianPtFunc(&reinterpret_cast<mshVtTBEntry *>(data)->vt, &p);
    tblKey k3;
    tblADD(st.vt3dTB, reinterpret_cast<tblPtr>(&p), &k3);
    if (k3 != key)
      return mgmError("mgmInitAfterIntPts", "vtTB not contiguous as expected.");
  }
  return mshTrue;
}

mshBoolean
mgmInitWithIntPts(int number_int_pts, const mshPt3d *xyz_coords, int num_xyz)
{
  st.num_int_pts = number_int_pts;
  if (st.vt3dTB)
    tblFREE(&st.vt3dTB);
  tblINIT(&st.vt3dTB, sizeof(mshPt3d), 200);
  tblRESERVE(st.vt3dTB, num_xyz);
  for (int i = 0; i < num_xyz; ++i) {
    mshPt3d p = xyz_coords[i];
    tblKey k3;
    tblADD(st.vt3dTB, reinterpret_cast<tblPtr>(&p), &k3);
  }
  return mshTrue;
}

mshBoolean
mgmTriangulation(mdbMesh mesh, mshBoolean make_quads)
{
  const bool first = triangulate(mesh, false, make_quads);
  st.cache_on = false;
  if (first)
    return mshTrue;
  const bool second = triangulate(mesh, true, make_quads);
  st.cache_on = false;
  if (second)
    return mshTrue;
  // No partial mesh survives a failure.
  mdbClearMesh(mesh);
  return mgmError("mgmTriangulation", "The more robust algorithm failed.");
}

void
mgmResetVtTB(tblHandle vert_table)
{
  st.vtTB = vert_table;
}

void
mgmFree(void)
{
  // The vectors give their memory back too: a large face must not keep it after its run.
  std::vector<FrontEdge>().swap(st.front);
  std::vector<char>().swap(st.front_live);
  st.front_head = 0;
  st.front_count = 0;
  std::vector<std::vector<int>>().swap(st.out_edges);
  std::vector<char>().swap(st.interior_left);
  std::vector<int>().swap(st.bdry_in);
  std::vector<int>().swap(st.bdry_out);
  std::vector<mshEdge>().swap(st.bdry_edges);
  std::vector<int>().swap(st.cell_first);
  std::vector<int>().swap(st.cell_keys);
  std::vector<MgmState::GridPt>().swap(st.cell_pts);
  std::vector<int>().swap(st.grid_slot);
  std::vector<std::vector<int>>().swap(st.cell_edges);
  std::unordered_map<std::int64_t, std::vector<int>>().swap(st.cells3d);
  st.region_index = false;
  std::vector<mshEdge>().swap(st.region_edges);
  std::vector<std::vector<int>>().swap(st.region_cells);
  std::vector<std::vector<int>>().swap(st.region_strips);
  if (st.vt3dTB)
    tblFREE(&st.vt3dTB);
  if (st.twinned)
    utl_free(st.twinned);
  if (st.cache)
    utl_free(st.cache);
  if (st.cached)
    utl_free(st.cached);
  st.cache = nullptr;
  st.cached = nullptr;
  st.cache_size = 0;
  st.cache_on = false;
  st.vt3dTB = nullptr;
  st.twinned = nullptr;
  st.twinned_size = 0;
}

float
mgmPolygonShapeMeasure(const tblKey *vts, int num_vts)
{
  if (num_vts > 10)
    return 2.0f;
  constexpr float kHalfPi = 1.570796327f;
  float worst = 0.0f;
  for (int i = 0; i < num_vts; ++i) {
    const tblKey v = vts[i], nx = vts[(i + 1) % num_vts], pv = vts[(i + num_vts - 1) % num_vts];
    float ang = included_angle(v, nx, pv);
    const mshPt *V = pt_of(v), *N = pt_of(nx), *P = pt_of(pv);
    if (!left_of(N, P, V->u, V->v))
      ang = 6.283185308f - ang;
    const float dev = std::fabs(ang - kHalfPi);
    if (dev > worst)
      worst = dev;
  }
  return 1.0f + worst / kHalfPi;
}

mshBoolean
mgmPolygonAcceptable(float shape_meas)
{
  return st.polygon_cutoff >= shape_meas ? mshTrue : mshFalse;
}

mshBoolean
mgmInRegion(const g2dPt *pt, float *dist_to_bdry)
{
  int crossings = 0;
  float best = INFINITY;
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p)) {
    const mshEdge *e = edge_at(r, p);
    const mshPt *A = pt_of(e->nd0), *B = pt_of(e->nd1);
    if (ray_crosses(pt, A, B))
      ++crossings;
    const float d = segment_distance(pt, A, B);
    if (d < best)
      best = d;
  }
  if (dist_to_bdry)
    *dist_to_bdry = best;
  return crossings % 2 == 1 ? mshTrue : mshFalse;
}

mshBoolean
mgmInRegionClear(const g2dPt *pt, float min_dist)
{
  if (!st.region_index)
    build_region_index();
  if (st.region_strips.empty()) {
    float d;
    return mgmInRegion(pt, &d) && d >= min_dist ? mshTrue : mshFalse;
  }
  // Only an edge whose v range holds the point's v can cross its ray, and such an edge is
  // listed in the point's strip.
  int crossings = 0;
  for (int i : st.region_strips[st.rgrid.cv(pt->y)])
    if (ray_crosses(pt, pt_of(st.region_edges[i].nd0), pt_of(st.region_edges[i].nd1)))
      ++crossings;
  if (crossings % 2 == 0)
    return mshFalse;
  if (!(min_dist > 0.0f))
    return mshTrue;
  // An edge nearer than min_dist has its nearest point, and so its box, within min_dist of
  // the point in each coordinate: it is listed in a cell of that square.
  const double reach =
      double(min_dist) * 1.001 + 1e-6 * (1.0 + std::fabs(pt->x) + std::fabs(pt->y));
  const CellRange c =
      cells_of(st.rgrid, pt->x - reach, pt->x + reach, pt->y - reach, pt->y + reach);
  for (int j = c.j0; j <= c.j1; ++j)
    for (int i = c.i0; i <= c.i1; ++i)
      for (int e : st.region_cells[static_cast<size_t>(j) * st.rgrid.nu + i])
        if (segment_distance(pt, pt_of(st.region_edges[e].nd0), pt_of(st.region_edges[e].nd1)) <
            min_dist)
          return mshFalse;
  return mshTrue;
}

void
mgmLegLength2(const mshPt *pt, const mshEdge *edge, float *len_squared)
{
  const mshPt *A = pt_of(edge->nd0), *B = pt_of(edge->nd1);
  const float au = pt->u - A->u, av = pt->v - A->v, bu = pt->u - B->u, bv = pt->v - B->v;
  *len_squared = au * au + av * av + bu * bu + bv * bv;
}

int
mgmCrossAlternate(const g2dSeg *seg0, const g2dSeg *seg1)
{
  const g2dPt &p0 = seg0->p0, &p1 = seg0->p1, &q0 = seg1->p0, &q1 = seg1->p1;
  if (std::fmin(p0.x, p1.x) >= std::fmax(q0.x, q1.x) ||
      std::fmin(q0.x, q1.x) >= std::fmax(p0.x, p1.x) ||
      std::fmin(p0.y, p1.y) >= std::fmax(q0.y, q1.y) ||
      std::fmin(q0.y, q1.y) >= std::fmax(p0.y, p1.y))
    return 0;
  const float dpx = p1.x - p0.x, dpy = p1.y - p0.y, dqx = q1.x - q0.x, dqy = q1.y - q0.y;
  const float det = cross(dpx, dpy, dqx, dqy);
  if (std::fabs(det) < 0.00001f)
    return 0;
  const float s = cross(q0.x - p0.x, q0.y - p0.y, dqx, dqy) / det;
  const float t = cross(q0.x - p0.x, q0.y - p0.y, dpx, dpy) / det;
  return s > 0.0f && s < 1.0f && t > 0.0f && t < 1.0f ? 1 : 0;
}

mshBoolean
mgmIsInternalVt(int vt_key)
{
  return vt_key >= st.vtTB_reserved_offset ? mshTrue : mshFalse;
}
