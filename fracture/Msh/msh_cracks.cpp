// Crack-tip templates. A template is laid out on an integer grid around the tip P: x along the
// tangent t that points from the flank into the uncracked part, y along the normal N (t turned
// by +90 degrees), lateral steps of L, the length of the first flank segment. Behind the tip
// (x < 0) the grid follows the flank vertices; ahead of it the columns stand at the summed
// flank segment lengths. On the slit (x < 0, y = 0) every grid point exists twice: the upper
// copy is a vertex after the tip in loop order, the lower copy one before it.

#include "Msh/msh_cracks.h"

#include "Msh/mdb.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_loops.h"
#include "Red/red_adj.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/lst.h"
#include "Utl/tbl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TemplateStore {
  bool created;
  mdbMesh template_mesh;
  tblHandle template_vtTB;
  lstHandle v_list; ///< Vertex* of every tip and flank vertex of the current call
};
TemplateStore ts = {false, nullptr, nullptr, nullptr};

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Kinds of the points, as the free mesher and the store read them.
constexpr int kFree = MSH_PT_INTERIOR, kFixed = MSH_PT_FIXED_BDRY, kMovable = MSH_PT_MOVABLE_BDRY,
              kCore = MSH_PT_TEMPLATE_CORE;

struct V2 {
  float u, v;
};
V2
operator+(V2 a, V2 b)
{
  return {a.u + b.u, a.v + b.v};
}
V2
operator-(V2 a, V2 b)
{
  return {a.u - b.u, a.v - b.v};
}
V2
operator*(float s, V2 a)
{
  return {s * a.u, s * a.v};
}
float
norm(V2 a)
{
  return std::sqrt(a.u * a.u + a.v * a.v);
}
V2
unit(V2 a)
{
  const float l = norm(a);
  return l > 0.0f ? V2{a.u / l, a.v / l} : V2{0.0f, 0.0f};
}
V2
perp(V2 a)
{
  return {-a.v, a.u};
}
V2
at(const mdbPt &p)
{
  return {p.u, p.v};
}

// The frame of a template built from the NEXT side (upper flank) or the PREVIOUS side.
struct Frame {
  const mdbPt *tip;
  int n;
  V2 P, F[5], N[5], t;
  float len[5];
  float L;
  float ahead(int x) const
  {
    float a = 0.0f;
    for (int k = 0; k < x; ++k)
      a += len[k];
    return a;
  }
};

Frame
make_frame(const mdbPt *tip_pts, bool next_side, int n)
{
  Frame f{};
  f.tip = tip_pts;
  f.n = n;
  f.P = at(tip_pts[0]);
  f.F[0] = f.P;
  for (int k = 1; k <= n + 1; ++k)
    f.F[k] = at(tip_pts[next_side ? 2 * k : 2 * k - 1]);
  for (int k = 0; k <= n; ++k)
    f.len[k] = norm(f.F[k] - f.F[k + 1]);
  f.t = unit(f.P - f.F[1]);
  f.N[0] = perp(f.t);
  for (int k = 1; k <= n; ++k)
    f.N[k] = perp(unit(f.F[k] - f.F[k + 1]));
  f.N[n + 1] = f.N[n];
  f.L = f.len[0];
  return f;
}

// Position of grid point (x, y) off the slit (the slit copies are the loop's own vertices).
V2
grid_pos(const Frame &f, int x, int y)
{
  const float yl = static_cast<float>(y) * f.L;
  if (x < 0)
    return f.F[-x] + yl * f.N[-x];
  if (x == 0)
    return f.P + yl * f.N[0];
  return f.P + f.ahead(x) * f.t + yl * f.N[x];
}

// A grid point: its coordinates and, on the slit behind the tip, which copy (+1 upper, -1 lower).
struct GridPt {
  int x, y, copy;
};

// The nodes of ring k (k >= 1) in numbering order.
std::vector<GridPt>
ring_nodes(int k)
{
  std::vector<GridPt> r;
  r.push_back({-k, 0, +1});
  for (int y = 1; y <= k; ++y)
    r.push_back({-k, y, 0});
  for (int x = -k + 1; x <= k; ++x)
    r.push_back({x, k, 0});
  for (int y = k - 1; y >= -k; --y)
    r.push_back({k, y, 0});
  for (int x = k - 1; x >= -k; --x)
    r.push_back({x, -k, 0});
  for (int y = -k + 1; y <= -1; ++y)
    r.push_back({-k, y, 0});
  r.push_back({-k, 0, -1});
  return r;
}

int
ring_start(int k)
{
  return k == 0 ? 0 : (2 * k - 1) * (2 * k - 1) + (k - 1);
}

// Slot of a grid point; a slit point takes the copy on the side of the cell it belongs to.
int
slot_of(int x, int y, bool cell_above)
{
  const int k = std::max(std::abs(x), std::abs(y));
  if (k == 0)
    return 0;
  const int copy = (y == 0 && x < 0) ? (cell_above ? +1 : -1) : 0;
  const std::vector<GridPt> r = ring_nodes(k);
  for (size_t m = 0; m < r.size(); ++m)
    if (r[m].x == x && r[m].y == y && r[m].copy == copy)
      return ring_start(k) + static_cast<int>(m);
  return -1;
}

// The slots of a grid of rings 0..n+1, positioned in the frame; slit copies take the near-tip
// entries (upper: after the tip, lower: before it).
std::vector<mdbPt>
grid_points(const Frame &f, int rings)
{
  std::vector<mdbPt> pts(static_cast<size_t>(ring_start(rings + 1)));
  pts[0] = f.tip[0];
  for (int k = 1; k <= rings; ++k) {
    const std::vector<GridPt> r = ring_nodes(k);
    for (size_t m = 0; m < r.size(); ++m) {
      mdbPt &p = pts[static_cast<size_t>(ring_start(k)) + m];
      const GridPt &g = r[m];
      if (g.copy != 0) {
        p = f.tip[g.copy > 0 ? 2 * k : 2 * k - 1];
        continue;
      }
      const V2 q = grid_pos(f, g.x, g.y);
      p = {q.u, q.v, nullptr, kFree};
    }
  }
  return pts;
}

void
emit_cell(const std::vector<mdbVt> &keys, int x, int y)
{
  const bool above = y >= 0;
  const int c[4] = {slot_of(x, y, above), slot_of(x + 1, y, above), slot_of(x + 1, y + 1, above),
                    slot_of(x, y + 1, above)};
  mdbVt v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = keys[static_cast<size_t>(c[i])];
  AddTemplateMeshElem(4, v);
}

std::vector<mdbVt>
add_points(std::vector<mdbPt> &pts)
{
  std::vector<mdbVt> keys(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    keys[i] = AddTemplateMeshPt(&pts[i]);
  return keys;
}

// The one-layer slots of a half or triangular template: kinds first, then the five near-tip
// entries at the slots named (tip, two flank nodes, two front nodes).
std::vector<mdbPt>
one_layer_points(
    const Frame &f, int kind_inner, int kind_outer, const int (&slot)[5], const int (&entry)[5])
{
  std::vector<mdbPt> pts = grid_points(f, 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    pts[i].vt = nullptr;
    pts[i].m_type_mdb = i < 10 ? kind_inner : kind_outer;
  }
  for (int i = 0; i < 5; ++i)
    pts[static_cast<size_t>(slot[i])] = f.tip[entry[i]];
  return pts;
}

void
add_cells(const std::vector<mdbVt> &keys, const int (*cells)[2], int n)
{
  for (int i = 0; i < n; ++i)
    emit_cell(keys, cells[i][0], cells[i][1]);
}

void
add_tris(const std::vector<mdbVt> &keys, const int (*tris)[3], int n)
{
  for (int i = 0; i < n; ++i) {
    mdbVt v[3] = {keys[static_cast<size_t>(tris[i][0])], keys[static_cast<size_t>(tris[i][1])],
                  keys[static_cast<size_t>(tris[i][2])]};
    AddTemplateMeshElem(3, v);
  }
}

// The triangular templates move the eight corners: ring 1 towards the tip by 1/sqrt(2) (then
// at distance L along a straight flank), ring 2 to 1.5 times the ring-1 corner's offset.
void
tri_corners(const Frame &f, std::vector<mdbPt> &pts)
{
  static const int c1[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  static const int s1[4] = {2, 4, 6, 8}, s2[4] = {12, 16, 20, 24};
  for (int i = 0; i < 4; ++i) {
    const V2 d = grid_pos(f, c1[i][0], c1[i][1]) - f.P;
    const V2 a = f.P + static_cast<float>(M_SQRT1_2) * d, b = f.P + 1.5f * d;
    pts[static_cast<size_t>(s1[i])].u = a.u;
    pts[static_cast<size_t>(s1[i])].v = a.v;
    pts[static_cast<size_t>(s2[i])].u = b.u;
    pts[static_cast<size_t>(s2[i])].v = b.v;
  }
}

constexpr int kTriFull[32][3] = {
    {0, 2, 1},   {0, 3, 2},   {0, 4, 3},   {0, 5, 4},   {0, 6, 5},   {0, 7, 6},   {0, 8, 7},
    {0, 9, 8},   {1, 2, 11},  {1, 11, 10}, {2, 13, 12}, {2, 12, 11}, {3, 14, 13}, {3, 13, 2},
    {4, 15, 14}, {4, 14, 3},  {4, 17, 16}, {4, 16, 15}, {5, 18, 17}, {5, 17, 4},  {6, 19, 18},
    {6, 18, 5},  {6, 20, 19}, {6, 21, 20}, {7, 22, 21}, {7, 21, 6},  {8, 23, 22}, {8, 22, 7},
    {8, 24, 23}, {8, 25, 24}, {9, 25, 8},  {9, 26, 25}};
constexpr int kTriTop[16][3] = {{0, 2, 1},   {0, 3, 2},   {0, 4, 3},   {0, 5, 4},
                                {1, 2, 11},  {1, 11, 10}, {2, 13, 12}, {2, 12, 11},
                                {3, 14, 13}, {3, 13, 2},  {4, 15, 14}, {4, 14, 3},
                                {4, 17, 16}, {4, 16, 15}, {5, 18, 17}, {5, 17, 4}};
constexpr int kTriBottom[16][3] = {{0, 6, 5},   {0, 7, 6},   {0, 8, 7},   {0, 9, 8},
                                   {6, 19, 18}, {6, 18, 5},  {6, 20, 19}, {6, 21, 20},
                                   {7, 22, 21}, {7, 21, 6},  {8, 23, 22}, {8, 22, 7},
                                   {8, 24, 23}, {8, 25, 24}, {9, 25, 8},  {9, 26, 25}};

// Near-tip entries of the one-layer templates: tip, first and second flank node of the side
// the frame is built from, first and second front node.
constexpr int kTopSlots[5] = {0, 1, 10, 5, 18}, kTopEntries[5] = {0, 2, 4, 1, 3};
constexpr int kBottomSlots[5] = {0, 9, 26, 5, 18}, kBottomEntries[5] = {0, 1, 3, 2, 4};
constexpr int kFullSlots[5] = {0, 1, 10, 9, 26}, kFullEntries[5] = {0, 2, 4, 1, 3};

mdbPt
use_point(Vertexuse *vu, int kind)
{
  GeoSurfPar par{0.0f, 0.0f};
  sas_vertexuse(GET_UV, arg(vu->a_ptr), arg(&par), 0, 0);
  return {par.u, par.v, vu->vuv_ptr, kind};
}

bool
in_v_list(Vertex *v)
{
  for (lstPos p = lstFIRST(ts.v_list); p != lstEND(ts.v_list); p = lstNEXT(ts.v_list, p)) {
    lstPtr d;
    lstRETRIEVE(ts.v_list, p, &d);
    if (*reinterpret_cast<Vertex **>(d) == v)
      return true;
  }
  return false;
}

void
append_v_list(Vertex *v)
{
  lstINSERT(ts.v_list, reinterpret_cast<lstPtr>(&v), lstEND(ts.v_list));
}

std::vector<mdbVt>
face_loop(mdbMesh mesh, mdbFace f)
{
  return msh_store_face_loop(mesh, f, nullptr);
}

mdbPt *
store_point(tblHandle vtTB, mdbVt k)
{
  tblPtr d = nullptr;
  if (!tblVALIDKEY(vtTB, k))
    return nullptr;
  tblGET(vtTB, k, &d);
  return reinterpret_cast<mdbPt *>(d);
}

// Every vertex slot of the store, bucket by bucket, entry by entry.
template <class Fn>
void
each_store_vertex(mdbMesh mesh, Fn fn)
{
  for (int s = 0; s < mesh->num_slots; ++s) {
    lstHandle l = mesh->adjFace[s];
    if (!l)
      continue;
    for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
      lstPtr e;
      lstRETRIEVE(l, p, &e);
      fn(reinterpret_cast<mdbSlotData *>(e)->vt);
    }
  }
}

// Element faces of the store in key order (the order of adding), each as its corner points.
std::vector<std::vector<V2>>
store_elements(void)
{
  std::vector<std::vector<V2>> out;
  tblPtr d;
  tblKey f;
  for (tblBoolean ok = tblFIRST(ts.template_mesh->faceTB, &d, &f); ok;
       ok = tblNEXT(ts.template_mesh->faceTB, &d, &f)) {
    std::vector<V2> poly;
    for (mdbVt k : face_loop(ts.template_mesh, f))
      if (const mdbPt *p = store_point(ts.template_vtTB, k))
        poly.push_back(at(*p));
    out.push_back(poly);
  }
  return out;
}

// Separating-axis test of two convex polygons: true when they share more than a sliver.
bool
polygons_overlap(const std::vector<V2> &a, const std::vector<V2> &b, float eps)
{
  for (const std::vector<V2> *poly : {&a, &b}) {
    const std::vector<V2> &p = *poly;
    for (size_t i = 0; i < p.size(); ++i) {
      const V2 axis = unit(perp(p[(i + 1) % p.size()] - p[i]));
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (const V2 &q : a) {
        const float d = q.u * axis.u + q.v * axis.v;
        amin = std::min(amin, d);
        amax = std::max(amax, d);
      }
      for (const V2 &q : b) {
        const float d = q.u * axis.u + q.v * axis.v;
        bmin = std::min(bmin, d);
        bmax = std::max(bmax, d);
      }
      if (amax <= bmin + eps || bmax <= amin + eps)
        return false;
    }
  }
  return true;
}

// A face of the crack surface itself is bounded by its front and, for a crack that breaks the
// surface, its mouth: a tip there is the corner where the front ends on the model's surface, not
// the end of a slit across the face, and no ring of the template fits into it (a full template
// would cover the whole turn around a corner of a quarter turn). The tips get their templates on
// the faces the crack crosses; the crack's own faces are meshed freely.
bool
takes_templates(Face *f_msh)
{
  return !sas_FaceIsPartOfCrk(f_msh);
}

struct TipRec {
  Vertexuse *vu_tip;
  int half;
  mdbPt near_tip[9];
  int first_elem, end_elem; ///< positions of its elements in the order of adding
};

} // namespace

void
InitTemplateMesh(void)
{
  if (!ts.created) {
    mdbNewMesh(&ts.template_mesh, 75, 100);
    tblINIT(&ts.template_vtTB, sizeof(mdbPt), 100);
    ts.created = true;
    return;
  }
  mdbClearMesh(ts.template_mesh);
  tblCLEAR(ts.template_vtTB);
}

mdbVt
AddTemplateMeshPt(mdbPt *pt)
{
  tblKey k = -1;
  tblADD(ts.template_vtTB, reinterpret_cast<tblPtr>(pt), &k);
  return k;
}

void
AddTemplateMeshElem(int num_vts, mdbVt *vts)
{
  if (num_vts != 3 && num_vts != 4)
    return;
  mdbFace f;
  mdbAddFace(ts.template_mesh, num_vts, vts, &f);
}

mdbBoolean
CreateQuadTemplate(mdbPt *tip_pts, int numlay)
{
  const int n = std::clamp(numlay, 1, 3);
  const Frame f = make_frame(tip_pts, true, n);
  std::vector<mdbPt> pts = grid_points(f, n + 1);
  for (size_t i = 0; i < pts.size(); ++i) {
    const bool outer = static_cast<int>(i) >= ring_start(n + 1);
    const bool flank = pts[i].vt != nullptr;
    if (!flank)
      pts[i].m_type_mdb = outer ? kMovable : kCore;
  }
  const std::vector<mdbVt> keys = add_points(pts);
  static const int core[4][2] = {{-1, 0}, {0, 0}, {-1, -1}, {0, -1}};
  add_cells(keys, core, 4);
  for (int k = 1; k <= n; ++k) {
    const int K = k + 1;
    for (int y = 0; y <= K - 1; ++y)
      emit_cell(keys, -K, y);
    for (int x = -K + 1; x <= K - 1; ++x)
      emit_cell(keys, x, K - 1);
    for (int y = K - 2; y >= -K; --y)
      emit_cell(keys, K - 1, y);
    for (int x = K - 2; x >= -K; --x)
      emit_cell(keys, x, -K);
    for (int y = -K + 1; y <= -1; ++y)
      emit_cell(keys, -K, y);
  }
  return mdbTrue;
}

// Half templates mark the outer ring but its flank node movable, after the near-tip copies.
static void
mark_half_movable(std::vector<mdbPt> &pts)
{
  for (size_t i = 11; i <= 25; ++i)
    pts[i].m_type_mdb = kMovable;
}

mdbBoolean
CreateQuadTopTemplate(mdbPt *tip_pts, int)
{
  const Frame f = make_frame(tip_pts, true, 1);
  std::vector<mdbPt> pts = one_layer_points(f, kCore, kFixed, kTopSlots, kTopEntries);
  mark_half_movable(pts);
  const std::vector<mdbVt> keys = add_points(pts);
  static const int cells[8][2] = {{-1, 0}, {0, 0}, {-2, 0}, {-2, 1},
                                  {-1, 1}, {0, 1}, {1, 1},  {1, 0}};
  add_cells(keys, cells, 8);
  return mdbTrue;
}

mdbBoolean
CreateQuadBottomTemplate(mdbPt *tip_pts, int)
{
  const Frame f = make_frame(tip_pts, false, 1);
  std::vector<mdbPt> pts = one_layer_points(f, kCore, kFixed, kBottomSlots, kBottomEntries);
  mark_half_movable(pts);
  const std::vector<mdbVt> keys = add_points(pts);
  static const int cells[8][2] = {{-1, -1}, {0, -1},  {1, -1},  {1, -2},
                                  {0, -2},  {-1, -2}, {-2, -2}, {-2, -1}};
  add_cells(keys, cells, 8);
  return mdbTrue;
}

mdbBoolean
CreateTriTemplate(mdbPt *tip_pts, int)
{
  const Frame f = make_frame(tip_pts, true, 1);
  std::vector<mdbPt> pts = one_layer_points(f, kFixed, kFree, kFullSlots, kFullEntries);
  tri_corners(f, pts);
  add_tris(add_points(pts), kTriFull, 32);
  return mdbTrue;
}

mdbBoolean
CreateTriTopTemplate(mdbPt *tip_pts, int)
{
  const Frame f = make_frame(tip_pts, true, 1);
  std::vector<mdbPt> pts = one_layer_points(f, kFixed, kFree, kTopSlots, kTopEntries);
  tri_corners(f, pts);
  add_tris(add_points(pts), kTriTop, 16);
  return mdbTrue;
}

mdbBoolean
CreateTriBottomTemplate(mdbPt *tip_pts, int)
{
  const Frame f = make_frame(tip_pts, false, 1);
  std::vector<mdbPt> pts = one_layer_points(f, kFixed, kFree, kBottomSlots, kBottomEntries);
  tri_corners(f, pts);
  add_tris(add_points(pts), kTriBottom, 16);
  return mdbTrue;
}

mdbBoolean
CreateTemplate(mdbPt *tip_pts, mdbBoolean quad_template, int numlay, int Half)
{
  if (quad_template) {
    if (Half == MSH_TMPL_BOTTOM)
      return CreateQuadBottomTemplate(tip_pts, numlay);
    if (Half == MSH_TMPL_TOP)
      return CreateQuadTopTemplate(tip_pts, numlay);
    return CreateQuadTemplate(tip_pts, numlay);
  }
  if (Half == MSH_TMPL_BOTTOM)
    return CreateTriBottomTemplate(tip_pts, numlay);
  if (Half == MSH_TMPL_TOP)
    return CreateTriTopTemplate(tip_pts, numlay);
  return CreateTriTemplate(tip_pts, numlay);
}

void
CheckTemplates(Face *f_msh, mdbBoolean *tips_fnd, int *numtip)
{
  red_setmodel(MSH_MODEL);
  *tips_fnd = mdbFalse;
  *numtip = 0;
  if (!takes_templates(f_msh))
    return;
  for (Loop *l : msh_loops_from_outer(f_msh))
    for (Vertexuse *vu : msh_loop_uses(l))
      if (sas_VtIsTip(vu->vuv_ptr)) {
        *tips_fnd = mdbTrue;
        ++*numtip;
      }
}

int
AddTemplates(Face *f_msh,
             mdbBoolean quad_template,
             int numlay,
             int total_tips,
             Vertex **mv_bdry_vt_list,
             int *num_mv_brdy_vts)
{
  if (!ts.v_list)
    lstINIT(&ts.v_list, sizeof(Vertex *));
  else
    lstCLEAR(ts.v_list);
  numlay = std::clamp(numlay, 1, 3);
  InitTemplateMesh();
  red_setmodel(MSH_MODEL);
  *num_mv_brdy_vts = 0;

  // A refusal leaves the loops starting where they did.
  const std::vector<Loop *> loops =
      takes_templates(f_msh) ? msh_loops_from_outer(f_msh) : std::vector<Loop *>();
  std::vector<Edgeuse *> starts;
  for (Loop *l : loops)
    starts.push_back(l->llu_ptr && l->llu_ptr->downptr == EDGEUSE ? l->llu_ptr->dwn.lueu_ptr
                                                                  : nullptr);
  auto refuse = [&]() {
    for (size_t i = 0; i < loops.size(); ++i)
      if (starts[i])
        loops[i]->llu_ptr->dwn.lueu_ptr = starts[i];
    return 0;
  };
  std::vector<TipRec> tips;
  for (Loop *l : loops) {
    std::vector<Vertexuse *> found;
    for (Vertexuse *vu : msh_loop_uses(l)) {
      if (!sas_VtIsTip(vu->vuv_ptr))
        continue;
      found.push_back(vu);
      if (static_cast<int>(found.size()) == MSH_MAX_LOOP_TIPS)
        break;
    }
    std::vector<TipRec> loop_tips;
    for (Vertexuse *vu_tip : found) {
      Vertex *tip_v = vu_tip->vuv_ptr;
      red_setfirst_vl(tip_v, l);
      const std::vector<Vertexuse *> uses = msh_loop_uses(l);
      const int nv = static_cast<int>(uses.size());
      // The flank walks must not wrap around the loop: numlay + 1 distinct vertices on each
      // side of the tip.
      if (nv < 2 * (numlay + 1) + 1 || uses.empty() || uses[0]->vuv_ptr != tip_v)
        return refuse();
      TipRec t{};
      t.vu_tip = uses[0];
      t.half = MSH_TMPL_FULL;
      t.near_tip[0] = use_point(uses[0], kCore);
      append_v_list(tip_v);
      for (int i = 0; i <= numlay; ++i) {
        Vertexuse *vu = uses[static_cast<size_t>(nv - 1 - i)];
        t.near_tip[2 * i + 1] = use_point(vu, i == numlay ? kFixed : kCore);
        if (!sas_VtIsPartOfCrk(vu->vuv_ptr))
          t.half = MSH_TMPL_TOP;
        append_v_list(vu->vuv_ptr);
      }
      for (int i = 0; i <= numlay; ++i) {
        Vertexuse *vu = uses[static_cast<size_t>(i + 1)];
        t.near_tip[2 * i + 2] = use_point(vu, i == numlay ? kFixed : kCore);
        if (!sas_VtIsPartOfCrk(vu->vuv_ptr))
          t.half = MSH_TMPL_BOTTOM;
        append_v_list(vu->vuv_ptr);
      }
      loop_tips.push_back(t);
    }
    for (TipRec &t : loop_tips) {
      t.first_elem = mdbNumFaces(ts.template_mesh);
      if (!CreateTemplate(t.near_tip, quad_template, numlay, t.half))
        return refuse();
      t.end_elem = mdbNumFaces(ts.template_mesh);
      tips.push_back(t);
    }
  }
  if (static_cast<int>(tips.size()) != total_tips)
    return refuse();

  // Templates of tips closer together than their extent would lie on top of each other.
  const std::vector<std::vector<V2>> elems = store_elements();
  for (size_t i = 0; i < tips.size(); ++i)
    for (size_t j = i + 1; j < tips.size(); ++j) {
      const float L = std::min(norm(at(tips[i].near_tip[0]) - at(tips[i].near_tip[2])),
                               norm(at(tips[j].near_tip[0]) - at(tips[j].near_tip[2])));
      const float eps = 1e-4f * L;
      for (int a = tips[i].first_elem; a < tips[i].end_elem; ++a)
        for (int b = tips[j].first_elem; b < tips[j].end_elem; ++b)
          if (polygons_overlap(elems[static_cast<size_t>(a)], elems[static_cast<size_t>(b)], eps))
            return refuse();
    }

  // Emission: the template tables list corners counterclockwise in the (t, N) frame; the
  // model's faces run the other way, so every element goes in reversed.
  tblPtr d;
  tblKey fk;
  for (tblBoolean ok = tblFIRST(ts.template_mesh->faceTB, &d, &fk); ok;
       ok = tblNEXT(ts.template_mesh->faceTB, &d, &fk)) {
    const std::vector<mdbVt> keys = face_loop(ts.template_mesh, fk);
    int n = static_cast<int>(keys.size());
    float coords[4][2];
    Vertex *vts[4];
    for (int i = 0; i < n; ++i) {
      const mdbPt *p = store_point(ts.template_vtTB, keys[static_cast<size_t>(i)]);
      coords[n - 1 - i][0] = p->u;
      coords[n - 1 - i][1] = p->v;
      vts[n - 1 - i] = p->vt && in_v_list(p->vt) ? p->vt : nullptr;
    }
    if (!msh_put_elem2d(&n, coords, vts))
      return 0;
  }

  int result = 1;
  each_store_vertex(ts.template_mesh, [&](mdbVt k) {
    mdbPt *p = store_point(ts.template_vtTB, k);
    if (!p || p->m_type_mdb != kMovable)
      return;
    Vertex *found = nullptr;
    mdbPt q = *p;
    if (!mshFindVert(&q, &found)) {
      result = 0;
      return;
    }
    mv_bdry_vt_list[(*num_mv_brdy_vts)++] = found;
    *p = {p->u, p->v, found, kMovable};
  });
  return result;
}

void
FreeTemplate(mdbMesh *mesh, tblHandle *vtTB)
{
  if (*vtTB)
    tblFREE(vtTB);
  *vtTB = nullptr;
  mdbFreeMesh(mesh);
  *mesh = nullptr;
}

int
FindTemplateBdryVt(mdbMesh mesh, tblHandle vtTB, Vertex *vertex, mdbVt *vt_fnd)
{
  tblPtr d;
  tblKey f;
  for (tblBoolean ok = tblFIRST(mesh->faceTB, &d, &f); ok; ok = tblNEXT(mesh->faceTB, &d, &f))
    for (mdbVt k : face_loop(mesh, f)) {
      const mdbPt *p = store_point(vtTB, k);
      if (p && p->vt == vertex) {
        *vt_fnd = k;
        return 1;
      }
    }
  return 0;
}

int
FindTemplateCoreVt(lstHandle map_vlist, mdbVt vt, mdbVt *vt_fnd)
{
  for (lstPos p = lstFIRST(map_vlist); p != lstEND(map_vlist); p = lstNEXT(map_vlist, p)) {
    lstPtr d;
    lstRETRIEVE(map_vlist, p, &d);
    const mdbMapVt *m = reinterpret_cast<mdbMapVt *>(d);
    if (m->v_in == vt) {
      *vt_fnd = m->v_out;
      return 1;
    }
  }
  return 0;
}

namespace {

int
smooth_in(mdbMesh work,
          tblHandle *table,
          lstHandle map,
          const mshMesh &given,
          Vertex **mv_list,
          int num_bdry_vts)
{
  for (int i = 0; i < given.num_nodes; ++i) {
    mdbPt p = {given.nodal_coord[i].u, given.nodal_coord[i].v, given.nodal_coord[i].vt,
               given.nodal_coord[i].m_type_msh};
    tblKey k = -1;
    tblADD(*table, reinterpret_cast<tblPtr>(&p), &k);
    if (k != i)
      return 0;
  }
  for (int e = 0; e < given.num_elems; ++e) {
    const mshElemConn &c = given.elemconn[e];
    if (c.num_nodes > 4 || c.num_nodes < 3)
      return 0;
    tblKey keys[4];
    for (int j = 0; j < c.num_nodes; ++j)
      keys[j] = c.nodenum[j];
    mdbFace f;
    mdbAddFace(work, c.num_nodes, keys, &f);
  }
  if (!ts.created)
    return num_bdry_vts == 0 ? 1 : 0;
  int next_key = given.num_nodes;
  bool ok = true;
  each_store_vertex(ts.template_mesh, [&](mdbVt k) {
    const mdbPt *p = store_point(ts.template_vtTB, k);
    if (!ok || !p || p->m_type_mdb != kCore)
      return;
    mdbPt q = *p;
    tblKey nk = -1;
    tblADD(*table, reinterpret_cast<tblPtr>(&q), &nk);
    if (nk != next_key++) {
      ok = false;
      return;
    }
    mdbMapVt m = {k, nk};
    lstINSERT(map, reinterpret_cast<lstPtr>(&m), lstEND(map));
  });
  if (!ok)
    return 0;
  tblPtr d;
  tblKey fk;
  for (tblBoolean more = tblFIRST(ts.template_mesh->faceTB, &d, &fk); more;
       more = tblNEXT(ts.template_mesh->faceTB, &d, &fk)) {
    std::vector<tblKey> keys;
    for (mdbVt k : face_loop(ts.template_mesh, fk)) {
      const mdbPt *p = store_point(ts.template_vtTB, k);
      mdbVt w = -1;
      const int found = p && p->m_type_mdb == kCore
                            ? FindTemplateCoreVt(map, k, &w)
                            : (p && FindTemplateBdryVt(work, *table, p->vt, &w));
      if (!found)
        return 0;
      keys.push_back(w);
    }
    mdbFace f;
    mdbAddFace(work, static_cast<int>(keys.size()), keys.data(), &f);
  }
  tblHandle copy = nullptr;
  tblCOPY(*table, &copy);
  mdbCentroidSmooth(work, *table, 1);
  if (!mdbConsistent(work, *table)) {
    tblFREE(table);
    *table = copy;
    return 0;
  }
  tblFREE(&copy);
  for (int i = 0; i < num_bdry_vts; ++i) {
    const mdbPt *hit = nullptr;
    each_store_vertex(work, [&](mdbVt k) {
      const mdbPt *p = store_point(*table, k);
      if (!hit && p && p->m_type_mdb == kMovable && p->vt == mv_list[i])
        hit = p;
    });
    if (!hit)
      return 0;
    GeoSurfPar par = {hit->u, hit->v};
    mshUpdateUV(mv_list[i], &par);
  }
  return 1;
}

} // namespace

int
SmoothTemplateBdrys(mshMesh given_mesh, Vertex **mv_bdry_vt_list, int num_bdry_vts)
{
  mdbMesh work = nullptr;
  tblHandle table = nullptr;
  lstHandle map = nullptr;
  mdbNewMesh(&work, 75, 100);
  tblINIT(&table, sizeof(mdbPt), 100);
  lstINIT(&map, sizeof(mdbMapVt));
  const int r = smooth_in(work, &table, map, given_mesh, mv_bdry_vt_list, num_bdry_vts);
  mdbFreeMesh(&work);
  tblFREE(&table);
  lstFREE(&map);
  return r;
}
