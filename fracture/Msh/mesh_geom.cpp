// Boundary-contraction triangulation of a planar region: the front, the search for the best
// vertex of each front edge, the crossing tests, and the optional pairing into quadrilaterals.
#include "Msh/mesh_geom.h"

#include "Msh/mdb.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kSamePos = 0.00001f;
constexpr float kTieAngle = 0.00035f;
constexpr tblKey kNone = -1;

struct MgmState {
  tblHandle vtTB;
  int vtTB_reserved_offset;
  int num_int_pts;
  lstHandle rgn_bdry;
  // The front, a queue of edges: head .. count - 1 of `edges` (owned).
  struct Front {
    mshEdge *edges;
    int head, count, room;
  } cur_bdry;
  lstHandle iv_list;
  tblHandle vt3dTB;
  mshBoolean map_func;
  mshIntFunc CartesianPtFunc;
  float quad_cutoff;
  float polygon_cutoff;
  mshBoolean display_alg;
  // Per boundary key: another boundary vertex lies at its position (the flanks of a slit).
  char *twinned;
  int twinned_size;
  // During a run the points do not move: a copy indexed by key spares the table lookups.
  mshPt *cache;
  char *cached;
  int cache_size;
  bool cache_on;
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
same_pos(const mshPt *a, const mshPt *b)
{
  return std::fabs(a->u - b->u) < kSamePos && std::fabs(a->v - b->v) < kSamePos;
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

void
front_append(const mshEdge &e)
{
  MgmState::Front &f = st.cur_bdry;
  if (f.count == f.room) {
    if (f.head > 0) { // reuse the room popped at the head
      std::memmove(f.edges, f.edges + f.head, sizeof(mshEdge) * (f.count - f.head));
      f.count -= f.head;
      f.head = 0;
    }
    if (f.count == f.room) {
      f.room = f.room ? 2 * f.room : 64;
      f.edges = static_cast<mshEdge *>(utl_realloc(f.edges, sizeof(mshEdge) * f.room));
    }
  }
  f.edges[f.count++] = e;
}

void
front_remove(int i)
{
  MgmState::Front &f = st.cur_bdry;
  std::memmove(f.edges + i, f.edges + i + 1, sizeof(mshEdge) * (f.count - i - 1));
  --f.count;
}

int
front_size()
{
  return st.cur_bdry.count - st.cur_bdry.head;
}

bool
front_holds(tblKey from, tblKey to, int *where)
{
  const MgmState::Front &f = st.cur_bdry;
  for (int i = f.head; i < f.count; ++i)
    if (f.edges[i].nd0 == from && f.edges[i].nd1 == to) {
      if (where)
        *where = i;
      return true;
    }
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
  const MgmState::Front &f = st.cur_bdry;
  for (int i = f.head; i < f.count; ++i) {
    const mshPt *E0 = pt_of(f.edges[i].nd0), *E1 = pt_of(f.edges[i].nd1);
    if (hi(E0->u, E1->u) <= min_u || lo(E0->u, E1->u) >= max_u || hi(E0->v, E1->v) <= min_v ||
        lo(E0->v, E1->v) >= max_v)
      continue;
    if (!ca && proper_cross(C, A, E0, E1))
      return false;
    if (!bc && proper_cross(C, B, E0, E1))
      return false;
  }
  return true;
}

// The base edge's midpoint is left of both region-boundary edges at c.
bool
base_inside_wedge(tblKey c, const mshPt *A, const mshPt *B)
{
  const float mu = 0.5f * (A->u + B->u), mv = 0.5f * (A->v + B->v);
  const mshEdge *in = nullptr, *out = nullptr;
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p)) {
    const mshEdge *e = edge_at(r, p);
    if (!in && e->nd1 == c)
      in = e;
    if (!out && e->nd0 == c)
      out = e;
  }
  if (!in || !out)
    return false;
  return left_of(pt_of(in->nd0), pt_of(in->nd1), mu, mv) &&
         left_of(pt_of(out->nd0), pt_of(out->nd1), mu, mv);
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

void
consider(Search &s, tblKey c)
{
  if (c == s.a || c == s.b)
    return;
  const mshPt *C = pt_of(c);
  if (!C || same_pos(C, s.A) || same_pos(C, s.B) || !left_of(s.A, s.B, C->u, C->v))
    return;
  // A flank vertex of a slit sees the base edge like its twin on the other flank; only the one
  // whose side of the slit holds the base edge may become the apex. Otherwise a twin that ties
  // with an apex elsewhere (cocircular candidates) could win from the wrong side.
  if (c < st.twinned_size && st.twinned[c] && !base_inside_wedge(c, s.A, s.B))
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

tblKey
find_best_vertex(tblKey a, tblKey b, bool robust)
{
  Search s = {a, b, pt_of(a), pt_of(b), robust, kNone, 0.0f, false, 1.0f};
  for (int i = st.cur_bdry.head; i < st.cur_bdry.count; ++i)
    consider(s, st.cur_bdry.edges[i].nd0);
  lstHandle iv = st.iv_list;
  for (lstPos p = lstFIRST(iv); p != lstEND(iv); p = lstNEXT(iv, p)) {
    lstPtr d;
    lstRETRIEVE(iv, p, &d);
    consider(s, *reinterpret_cast<tblKey *>(d));
  }
  return s.apex;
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
  lstHandle iv = st.iv_list;
  for (lstPos p = lstFIRST(iv); p != lstEND(iv); p = lstNEXT(iv, p)) {
    lstPtr d;
    lstRETRIEVE(iv, p, &d);
    if (*reinterpret_cast<tblKey *>(d) == key) {
      lstDELETE(iv, p);
      return;
    }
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

void
reset_run(mdbMesh mesh)
{
  fill_cache();
  mark_twins();
  st.cur_bdry.head = st.cur_bdry.count = 0;
  lstHandle r = st.rgn_bdry;
  for (lstPos p = lstFIRST(r); p != lstEND(r); p = lstNEXT(r, p))
    front_append(*edge_at(r, p));
  if (!st.iv_list)
    lstINIT(&st.iv_list, sizeof(tblKey));
  lstCLEAR(st.iv_list);
  for (int i = 0; i < st.num_int_pts; ++i) {
    tblKey k = st.vtTB_reserved_offset + i;
    lstINSERT(st.iv_list, reinterpret_cast<lstPtr>(&k), lstEND(st.iv_list));
  }
  mdbClearMesh(mesh);
}

mshBoolean
triangulate(mdbMesh mesh, bool robust, bool make_quads)
{
  reset_run(mesh);
  while (front_size() > 0) {
    const mshEdge base = st.cur_bdry.edges[st.cur_bdry.head++];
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
  st.cur_bdry = {nullptr, 0, 0, 0};
}

mshBoolean
mgmInitAfterIntPts(int number_int_pts)
{
  st.num_int_pts = number_int_pts;
  if (!st.iv_list)
    lstINIT(&st.iv_list, sizeof(tblKey));
  if (!st.map_func)
    return mshTrue;
  if (st.vt3dTB)
    tblFREE(&st.vt3dTB);
  tblINIT(&st.vt3dTB, sizeof(mshPt3d), 200);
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
  if (!st.iv_list)
    lstINIT(&st.iv_list, sizeof(tblKey));
  if (st.vt3dTB)
    tblFREE(&st.vt3dTB);
  tblINIT(&st.vt3dTB, sizeof(mshPt3d), 200);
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
  if (st.cur_bdry.edges)
    utl_free(st.cur_bdry.edges);
  st.cur_bdry = {nullptr, 0, 0, 0};
  if (st.iv_list)
    lstFREE(&st.iv_list);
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
  st.iv_list = nullptr;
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
    const float lo = std::fmin(A->v, B->v), hi = std::fmax(A->v, B->v);
    if (A->v != B->v && pt->y >= lo && pt->y < hi) {
      if (A->u == B->u) {
        if (A->u < pt->x)
          ++crossings;
      } else {
        const float u = A->u + (pt->y - A->v) * (B->u - A->u) / (B->v - A->v);
        if (u <= pt->x)
          ++crossings;
      }
    }
    const float du = B->u - A->u, dv = B->v - A->v;
    const float len2 = du * du + dv * dv;
    const float t = len2 > 0.0f ? ((pt->x - A->u) * du + (pt->y - A->v) * dv) / len2 : -1.0f;
    float d;
    if (t >= 0.0f && t <= 1.0f)
      d = std::hypot(pt->x - (A->u + t * du), pt->y - (A->v + t * dv));
    else
      d = std::fmin(std::hypot(pt->x - A->u, pt->y - A->v), std::hypot(pt->x - B->u, pt->y - B->v));
    if (d < best)
      best = d;
  }
  if (dist_to_bdry)
    *dist_to_bdry = best;
  return crossings % 2 == 1 ? mshTrue : mshFalse;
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
