// Interior points of the planar mesher from a quadtree refined near the region's boundary.
#include "Msh/mesh_qtree.h"

#include "Geo/geo_defs.h"
#include "Msh/mesh_geom.h"
#include "Utl/qtree.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kShortestEdge = 0.000001f;
// The bounds of the refinement: cells below a millionth of the face's square carry no more than
// rounding in single precision, and a face that needs more cells than this (some four million,
// a mesh of a few million elements, a quarter of a gigabyte of cells) has no sensible mesh
// either; past them the call fails instead of eating the machine's memory.
constexpr int kMaxDepth = 20;
constexpr long kMaxCells = 1L << 22;

struct MqtState {
  qtCell rootCell;
  g2dPt rootOrigin;
  float rootSize;
  float chk_tol;
  lstHandle edgeLIST;
  tblHandle vtTB;
  qtBoolean UserIPPlusAuto;
  lstHandle UPvtLST;
  mshBoolean disp_qtree_construction;
  long cells;    ///< cells made by the refinement to edge size
  bool too_fine; ///< the refinement met kMaxDepth or kMaxCells
};
MqtState st = {nullptr, {0.0f, 0.0f}, 0.0f,     0.001f, nullptr, nullptr,
               0,       nullptr,      mshFalse, 0,      false};

const mshPt *
pt_of(tblKey key)
{
  tblPtr data;
  tblGET(st.vtTB, key, &data);
  return &reinterpret_cast<mshVtTBEntry *>(data)->vt;
}

const mshEdge *
edge_at(lstHandle l, lstPos p)
{
  lstPtr d;
  lstRETRIEVE(l, p, &d);
  return reinterpret_cast<mshEdge *>(d);
}

// Refines towards the midpoint m of an edge of length len (Part of the edge-size refinement).
void
refine_to_edge(qtCell cell, g2dPt o, float s, const g2dPt &m, float tol, float limit, int depth)
{
  if (st.too_fine)
    return;
  if (qtLeaf(cell)) {
    if (!(s > limit))
      return;
    if (depth >= kMaxDepth || st.cells + 4 > kMaxCells) {
      st.too_fine = true;
      return;
    }
    qtDivide(cell);
    st.cells += 4;
  }
  const float h = 0.5f * s;
  const float mx = o.x + h, my = o.y + h;
  const bool skip_east = m.x <= mx - tol, skip_west = m.x >= mx + tol;
  const bool skip_north = m.y <= my - tol, skip_south = m.y >= my + tol;
  if (!skip_north && !skip_west)
    refine_to_edge(cell->NW, {o.x, o.y + h}, h, m, tol, limit, depth + 1);
  if (!skip_north && !skip_east)
    refine_to_edge(cell->NE, {o.x + h, o.y + h}, h, m, tol, limit, depth + 1);
  if (!skip_south && !skip_west)
    refine_to_edge(cell->SW, o, h, m, tol, limit, depth + 1);
  if (!skip_south && !skip_east)
    refine_to_edge(cell->SE, {o.x + h, o.y}, h, m, tol, limit, depth + 1);
}

// Points by square cells of side chk_tol: a point within chk_tol of another in both u and v
// lies in one of the nine cells around it.
struct NearIndex {
  std::unordered_map<std::int64_t, std::vector<g2dPt>> cells;
  static std::int64_t cell(float x)
  {
    // Far cells may share a number: only the test of the points themselves decides.
    const double c = std::floor(double(x) / st.chk_tol);
    return c > -1e9 && c < 1e9 ? static_cast<std::int64_t>(c) : 0;
  }
  static std::int64_t key(std::int64_t i, std::int64_t j)
  {
    return i * 4294967311LL + j;
  }
  void add(const g2dPt &p)
  {
    cells[key(cell(p.x), cell(p.y))].push_back(p);
  }
  bool holds_near(float u, float v) const;
};
NearIndex accepted_near, user_near;
// The user's fixed points (a row laid along a boundary) and the distance the quadtree's points
// keep from them.
std::vector<g2dPt> fixed_user;
float fixed_clearance = 0;

// Accepted points: a growing array of the program allocator.
struct Points {
  g2dPt *p;
  int n, room;
};

void
push(Points &pts, g2dPt q)
{
  if (pts.n == pts.room) {
    pts.room = pts.room ? 2 * pts.room : 64;
    pts.p = static_cast<g2dPt *>(utl_realloc(pts.p, sizeof(g2dPt) * pts.room));
  }
  pts.p[pts.n++] = q;
}

bool
near(const g2dPt &a, float u, float v)
{
  return std::fabs(a.x - u) < st.chk_tol && std::fabs(a.y - v) < st.chk_tol;
}

bool
NearIndex::holds_near(float u, float v) const
{
  if (cells.empty())
    return false;
  const std::int64_t i = cell(u), j = cell(v);
  for (std::int64_t di = -1; di <= 1; ++di)
    for (std::int64_t dj = -1; dj <= 1; ++dj) {
      const auto c = cells.find(key(i + di, j + dj));
      if (c != cells.end())
        for (const g2dPt &p : c->second)
          if (near(p, u, v))
            return true;
    }
  return false;
}

void
try_point(Points &pts, float u, float v, float s, float bdry_factor, bool dedup)
{
  if (dedup && accepted_near.holds_near(u, v))
    return;
  if (st.UserIPPlusAuto && user_near.holds_near(u, v))
    return;
  for (const g2dPt &f : fixed_user)
    if (std::hypot(f.x - u, f.y - v) < fixed_clearance)
      return;
  const g2dPt q = {u, v};
  if (mgmInRegionClear(&q, bdry_factor * s)) {
    push(pts, q);
    if (dedup)
      accepted_near.add(q);
  }
}

void
place(qtCell cell, g2dPt o, float s, bool corners, float bdry_factor, Points &pts)
{
  if (!qtLeaf(cell)) {
    const float h = 0.5f * s;
    place(cell->NW, {o.x, o.y + h}, h, corners, bdry_factor, pts);
    place(cell->NE, {o.x + h, o.y + h}, h, corners, bdry_factor, pts);
    place(cell->SW, o, h, corners, bdry_factor, pts);
    place(cell->SE, {o.x + h, o.y}, h, corners, bdry_factor, pts);
    return;
  }
  if (corners) {
    try_point(pts, o.x, o.y + s, s, bdry_factor, true);
    try_point(pts, o.x + s, o.y + s, s, bdry_factor, true);
    try_point(pts, o.x + s, o.y, s, bdry_factor, true);
    try_point(pts, o.x, o.y, s, bdry_factor, true);
  } else {
    try_point(pts, o.x + 0.5f * s, o.y + 0.5f * s, s, bdry_factor, false);
  }
}

void
release()
{
  if (st.rootCell)
    qtFreeSelf(st.rootCell);
  st.rootCell = nullptr;
  if (st.UPvtLST)
    lstFREE(&st.UPvtLST);
  st.UPvtLST = nullptr;
  st.UserIPPlusAuto = 0;
  std::unordered_map<std::int64_t, std::vector<g2dPt>>().swap(accepted_near.cells);
  std::unordered_map<std::int64_t, std::vector<g2dPt>>().swap(user_near.cells);
}

} // namespace

void
mqtInit(lstHandle bdry_edges, tblHandle verts, mshBoolean user_auto, int verts_intpts_offset)
{
  release();
  st.edgeLIST = bdry_edges;
  st.vtTB = verts;
  st.UserIPPlusAuto = user_auto ? 1 : 0;
  if (!user_auto)
    return;
  lstINIT(&st.UPvtLST, sizeof(mshVtTBEntry));
  // The user's points follow the boundary vertices contiguously.
  const int size = tblSIZE(verts);
  for (int k = verts_intpts_offset; k < size; ++k) {
    if (!tblVALIDKEY(verts, k))
      continue;
    tblPtr d;
    tblGET(verts, k, &d);
    lstINSERT(st.UPvtLST, d, lstEND(st.UPvtLST));
  }
}

int
mqtInteriorPts(const float *refinement_factor,
               const float *bdry_factor,
               int num_lev_diff,
               int quad_corners,
               mshBoolean,
               int *num_int_pts_generated,
               mshBoolean disp_qtree_build)
{
  st.disp_qtree_construction = disp_qtree_build;
  lstHandle edges = st.edgeLIST;
  // A factor that is not positive would divide the cells at an edge without end.
  if (!(*refinement_factor > 0.0f) || !edges || lstSIZE(edges) == 0) {
    release();
    return 0;
  }

  // 1. Bounding square centred on the bounding box.
  float lo_u = INFINITY, lo_v = INFINITY, hi_u = -INFINITY, hi_v = -INFINITY;
  for (lstPos p = lstFIRST(edges); p != lstEND(edges); p = lstNEXT(edges, p)) {
    const mshEdge *e = edge_at(edges, p);
    for (tblKey k : {e->nd0, e->nd1}) {
      const mshPt *q = pt_of(k);
      lo_u = std::fmin(lo_u, q->u);
      hi_u = std::fmax(hi_u, q->u);
      lo_v = std::fmin(lo_v, q->v);
      hi_v = std::fmax(hi_v, q->v);
    }
  }
  st.rootSize = std::fmax(hi_u - lo_u, hi_v - lo_v);
  st.rootOrigin = {0.5f * (lo_u + hi_u) - 0.5f * st.rootSize,
                   0.5f * (lo_v + hi_v) - 0.5f * st.rootSize};

  // 2.-3. A single leaf, refined to the size of every boundary edge.
  st.rootCell = qtMakeRoot();
  st.cells = 1;
  st.too_fine = false;
  for (lstPos p = lstFIRST(edges); p != lstEND(edges); p = lstNEXT(edges, p)) {
    const mshEdge *e = edge_at(edges, p);
    const mshPt *a = pt_of(e->nd0), *b = pt_of(e->nd1);
    const float len = std::hypot(b->u - a->u, b->v - a->v);
    if (len < kShortestEdge) {
      release();
      return 0;
    }
    const g2dPt m = {0.5f * (a->u + b->u), 0.5f * (a->v + b->v)};
    const float tol = len > 0.001f ? 0.03f * len : 0.0003f;
    refine_to_edge(st.rootCell, st.rootOrigin, st.rootSize, m, tol, *refinement_factor * len, 0);
    if (st.too_fine) {
      release();
      return 0;
    }
  }

  // 4. No leaf larger than the largest leaf at a boundary edge.
  float limit = 0.0f;
  for (lstPos p = lstFIRST(edges); p != lstEND(edges); p = lstNEXT(edges, p)) {
    const mshEdge *e = edge_at(edges, p);
    const mshPt *a = pt_of(e->nd0), *b = pt_of(e->nd1);
    const g2dPt m = {0.5f * (a->u + b->u), 0.5f * (a->v + b->v)};
    g2dPt o = st.rootOrigin;
    float size = st.rootSize;
    qtFindCell(&m, st.rootCell, &o, &size);
    limit = std::fmax(limit, size);
  }
  // The interior cells no larger than the limit: as bounded as the refinement.
  if (!(limit > 0.0f) ||
      double(st.rootSize / limit) * double(st.rootSize / limit) > double(kMaxCells)) {
    release();
    return 0;
  }
  qtEnforceSmallerThanGivenSize(st.rootCell, &st.rootSize, &limit);

  // 5. Balance.
  qtRefineToGivenLevelDiff(st.rootCell, st.rootCell, 0, num_lev_diff);

  // 6.-7. Points, appended in acceptance order.
  accepted_near.cells.clear();
  user_near.cells.clear();
  fixed_user.clear();
  if (st.UserIPPlusAuto) {
    lstHandle up = st.UPvtLST;
    for (lstPos p = lstFIRST(up); p != lstEND(up); p = lstNEXT(up, p)) {
      lstPtr d;
      lstRETRIEVE(up, p, &d);
      const mshPt &q = reinterpret_cast<mshVtTBEntry *>(d)->vt;
      user_near.add({q.u, q.v});
      if (fixed_clearance > 0 && q.m_type_msh == MSH_PT_FIXED_BDRY)
        fixed_user.push_back({q.u, q.v});
    }
  }
  Points pts = {nullptr, 0, 0};
  place(st.rootCell, st.rootOrigin, st.rootSize, quad_corners == 1, *bdry_factor, pts);
  tblRESERVE(st.vtTB, tblSIZE(st.vtTB) + pts.n);
  for (int i = 0; i < pts.n; ++i) {
    mshVtTBEntry entry = {{pts.p[i].x, pts.p[i].y, nullptr, MSH_PT_INTERIOR}};
    tblKey k;
    tblADD(st.vtTB, reinterpret_cast<tblPtr>(&entry), &k);
  }
  *num_int_pts_generated = pts.n;
  if (pts.p)
    utl_free(pts.p);

  // 8.
  release();
  return 1;
}

void
mqtSetFixedClearance(float distance)
{
  fixed_clearance = distance > 0 ? distance : 0;
}
