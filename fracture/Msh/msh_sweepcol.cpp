// Node columns of a swept volume mesh and its wedges and hexahedra: the boundary rings layer by
// layer, the sweep parameter of each layer, one column per source vertex (along the existing
// mesh line on the boundary, blended inside), and the element stacks.

#include "Msh/msh_sweep.h"

#include "Msh/msh_addvol.h"
#include "Msh/msh_int.h"
#include "Red/red_adj.h"
#include "Red/red_inq.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The fitted plane of one ring, the same for every interior point placed on it.
struct RingPlane {
  int valid;
  GeoNormPlane plane;
};
// The running point number of the sweep's columns (reset by the volume sweep), and the ring
// planes while the columns are being built.
struct SweepColState {
  int sweep_pt_idx;
  RingPlane *planes;
  int num_planes;
};
constinit SweepColState col_state{0, nullptr, 0};

// Fits the plane of ring i's points (the module's own fit first, then the library's, which
// places the points) at the tolerance of 1e-6.
RingPlane
fit_ring(const SwpData *sd, int i)
{
  const int n = sd->size_ring_bdry;
  float saved = 0;
  GeoGetTolerance(&saved);
  GeoSetTolerance(1e-6f);
  GeoPlanEqn own{};
  MshLstSquaresPlane(n, sd->ring[i].pt, &own);
  RingPlane rp{0, {}};
  GeoPlanEqn eqn{};
  if (GeoLstSqrPlanEqn(&n, sd->ring[i].pt, &eqn) == GeoValid) {
    rp.valid = 1;
    GeoPlanEqnToParPlan(&eqn, &rp.plane);
  }
  GeoSetTolerance(saved);
  return rp;
}

// The ring planes live while the columns of one sweep are built.
class RingPlanes {
public:
  explicit RingPlanes(const SwpData *sd)
  {
    col_state.planes =
        static_cast<RingPlane *>(utl_calloc(size_t(sd->num_rings), sizeof(RingPlane)));
    col_state.num_planes = sd->num_rings;
    for (int i = 0; i < sd->num_rings; ++i)
      col_state.planes[i] = fit_ring(sd, i);
  }
  ~RingPlanes()
  {
    utl_free(col_state.planes);
    col_state.planes = nullptr;
    col_state.num_planes = 0;
  }
  RingPlanes(const RingPlanes &) = delete;
  RingPlanes &operator=(const RingPlanes &) = delete;
};

// A ring never holds more points than this.
constexpr int kRingLimit = 500;

// The position of v in the vertex list, or -1.
int
vertex_position(const std::unordered_map<Vertex *, int> &pos, Vertex *v)
{
  const auto it = pos.find(v);
  return it == pos.end() ? -1 : it->second;
}

void
set_column_point(SwpData *sd, int s, int layer, const GeoPoint &p, int id)
{
  sd->pt_list[s].pt[layer] = p;
  sd->pt_list[s].idx[layer] = col_state.sweep_pt_idx++;
  sd->vt_cnt[s][layer] = id;
}

// The first use at v_start that starts there, lies in the shell and whose radial partner is
// a boundary-ring use; null when the vertex is not on the boundary.
Edgeuse *
boundary_use_at(Vertex *v_start, Shell *shell)
{
  Edge *e0 = nullptr;
  red_g_ev(v_start, FIRST, &e0);
  const int limit = red_pool_count(EDGE) + 1;
  Edge *e = e0;
  for (int k = 0; e && k < limit; ++k) {
    Edgeuse *eu0 = nullptr;
    red_g_eue(e, FIRST, &eu0);
    Edgeuse *eu = eu0;
    for (int j = 0; eu && j < red_pool_count(EDGEUSE) + 1; ++j) {
      if (msh_vol_eu_start(eu) == v_start && red_i_vus(eu->euvu_ptr, shell) == 1 && on_swpbdry(eu))
        return eu;
      red_g_eue(e, NEXT, &eu);
      if (eu == eu0)
        break;
    }
    red_g_ev(v_start, NEXT, &e);
    if (e == e0)
      break;
  }
  return nullptr;
}

// The column of a boundary vertex along its mesh line, bounded by the layer count.
int
line_column(SwpData *sd, int s, Vertex *v_start, Vertex *v_dest, Edgeuse *first)
{
  set_column_point(sd, s, 0, msh_vol_xyz(v_start), v_start->cnt);
  Edgeuse *eu = first;
  for (int layer = 1; layer < sd->num_rings; ++layer) {
    Vertex *v = msh_vol_eu_end(eu);
    if (!v)
      return 0;
    set_column_point(sd, s, layer, msh_vol_xyz(v), v->cnt);
    if (v == v_dest)
      return layer == sd->num_rings - 1;
    if (!g_nexteuinline(eu, &eu))
      return 0;
  }
  return 0;
}

} // namespace

void
msh_sweep_reset_points(void)
{
  col_state.sweep_pt_idx = 0;
}

int
alloc_sweepdata(SwpData *sd)
{
  const int nr = sd->num_rings, ns = sd->size_ring, nf = sd->num_fuA;
  if (nr < 1 || ns < 1 || nf < 1)
    return 0;
  auto get = [](size_t n, size_t size) { return utl_calloc(n, size); };
  sd->s_par = static_cast<float *>(get(size_t(nr), sizeof(float)));
  sd->vt_index = static_cast<VtIndex *>(get(size_t(ns), sizeof(VtIndex)));
  sd->fu_index = static_cast<FuIndex *>(get(size_t(nf), sizeof(FuIndex)));
  sd->ring = static_cast<PtsList *>(get(size_t(nr), sizeof(PtsList)));
  for (int i = 0; i < nr; ++i)
    sd->ring[i].pt = static_cast<GeoPoint *>(get(size_t(ns), sizeof(GeoPoint)));
  sd->pt_list = static_cast<PtsList *>(get(size_t(ns), sizeof(PtsList)));
  sd->vt_cnt = static_cast<int **>(get(size_t(ns), sizeof(int *)));
  for (int i = 0; i < ns; ++i) {
    sd->pt_list[i].pt = static_cast<GeoPoint *>(get(size_t(nr), sizeof(GeoPoint)));
    sd->pt_list[i].idx = static_cast<int *>(get(size_t(nr), sizeof(int)));
    sd->vt_cnt[i] = static_cast<int *>(get(size_t(nr), sizeof(int)));
  }
  sd->wtA = static_cast<float *>(get(size_t(ns), sizeof(float)));
  sd->wtB = static_cast<float *>(get(size_t(ns), sizeof(float)));
  return 1;
}

void
free_sweepdata(SwpData *sd)
{
  if (sd->ring)
    for (int i = 0; i < sd->num_rings; ++i)
      utl_free(sd->ring[i].pt);
  if (sd->pt_list)
    for (int i = 0; i < sd->size_ring; ++i) {
      utl_free(sd->pt_list[i].pt);
      utl_free(sd->pt_list[i].idx);
    }
  if (sd->vt_cnt)
    for (int i = 0; i < sd->size_ring; ++i)
      utl_free(sd->vt_cnt[i]);
  utl_free(sd->s_par);
  utl_free(sd->vt_index);
  utl_free(sd->fu_index);
  utl_free(sd->ring);
  utl_free(sd->pt_list);
  utl_free(sd->vt_cnt);
  utl_free(sd->wtA);
  utl_free(sd->wtB);
  sd->s_par = nullptr;
  sd->vt_index = nullptr;
  sd->fu_index = nullptr;
  sd->ring = nullptr;
  sd->pt_list = nullptr;
  sd->vt_cnt = nullptr;
  sd->wtA = sd->wtB = nullptr;
}

int
msh3d_sweep_data(
    Region * /*r_sdm*/, Vertex ** /*vA*/, Vertex ** /*vB*/, Faceuse **fuA, int len_fuA, SwpData *sd)
{
  if (len_fuA < 1 || !sd->euA_bdry || !sd->euB_bdry)
    return 0;
  int nsegs = 0;
  if (!trav_to_v(sd->euB_bdry->fwd.lueu_cw, msh_vol_eu_start(sd->euA_bdry), &nsegs))
    return 0;
  // Distinct vertices in order of first appearance; a face with more than four vertices
  // would not fit the per-face tables, so it stops the sweep here.
  std::vector<Vertex *> verts;
  std::unordered_map<Vertex *, int> pos_of;
  std::vector<FuIndex> faces(static_cast<size_t>(len_fuA));
  for (int f = 0; f < len_fuA; ++f) {
    Face *face = fuA[f]->fuf_ptr;
    int n = 0;
    red_g_nvf(face, &n);
    if (n != 3 && n != 4) {
      utl_echo_printf("Can only sweep 3 or 4 noded elements.\n");
      return 0;
    }
    Vertex *fv[4] = {};
    red_g_vflist(face, fv, n);
    faces[size_t(f)] = FuIndex{fuA[f], n, {0, 0, 0, 0}};
    for (int k = 0; k < n; ++k) {
      const auto [it, added] = pos_of.emplace(fv[k], int(verts.size()));
      if (added)
        verts.push_back(fv[k]);
      faces[size_t(f)].vt_index[k] = it->second;
    }
  }
  sd->num_fuA = len_fuA;
  sd->num_rings = nsegs + 1;
  sd->size_ring = int(verts.size());
  if (!alloc_sweepdata(sd))
    return 0;
  for (int i = 0; i < sd->size_ring; ++i)
    sd->vt_index[i] = VtIndex{verts[size_t(i)], i};
  for (int f = 0; f < len_fuA; ++f)
    sd->fu_index[f] = faces[size_t(f)];
  return 1;
}

namespace {

// The boundary vertices of every layer, and the front of a crack-tip rosette on the source.
struct CrkRings {
  std::vector<std::vector<Vertex *>> vts;
  std::vector<Vertex **> rows;
  int tip_pos = -1;
  int crk_cnt = 0;
};

constinit int rosette_refused = 0;

// The front vertex on the source ring (the last one of front or mixed category) and the
// number of main-side crack vertices after it. The spokes need the front, two crack rings and
// two spokes; a source without them is refused here, before any column is placed.
bool
find_front(SwpData *sd, CrkRings *crk)
{
  const int n = sd->size_ring_bdry;
  crk->tip_pos = -1;
  for (int k = 0; k < n; ++k) {
    const DCvt c = sas_GetDCvt(crk->vts[0][size_t(k)]);
    if (c == vFrntBdry || c == vMixedBdry)
      crk->tip_pos = k;
  }
  crk->crk_cnt = 0;
  if (crk->tip_pos >= 0)
    for (int k = 1; k < n; ++k)
      crk->crk_cnt += sas_GetDSvt(crk->vts[0][size_t((crk->tip_pos + k) % n)]) == sMain;
  if (crk->tip_pos < 0 || crk->crk_cnt < 2 || n - 2 * crk->crk_cnt < 2 || sd->num_rings < 2) {
    utl_echo_printf("Source face of a crack-front sweep needs a front vertex, two crack rings "
                    "and two spokes.\n");
    rosette_refused = 1;
    return false;
  }
  return true;
}

// The rosette of a crack-front source on layer 0 of the ring vertices: the front line, the
// radii of the crack rings along the main crack face and the angles of the spokes about the
// front, measured from the outermost main-side crack vertex. Needs a front vertex, two crack
// rings, two spokes and two layers.
class Rosette {
public:
  Rosette(Vertex ***ring_vts, int n, int crk_cnt, int tip_pos)
      : vts_(ring_vts), n_(n), crk_cnt_(crk_cnt), tip_pos_(tip_pos), t0_(at(0, 0)),
        radius_(size_t(crk_cnt) + 1, 0.0f), spoke_(size_t(n - 2 * crk_cnt) + 1, 0.0f)
  {
    for (int k = 1; k <= crk_cnt; ++k) {
      const GeoPoint p = at(0, k);
      radius_[size_t(k)] = GeoDist(&t0_, &p);
    }
    const GeoPoint t1 = at(1, 0);
    GeoPoint front_dir{0, 0, 0};
    GeoDiffVec(&t1, &t0_, &front_dir);
    GeoPoint t0e{t0_.x + front_dir.x, t0_.y + front_dir.y, t0_.z + front_dir.z};
    GeoGenLine(&t0_, &t0e, &front_);
    const GeoPoint ref = at(0, crk_cnt);
    for (size_t j = 1; j < spoke_.size(); ++j)
      spoke_[j] = angle(ref, at(0, crk_cnt + int(j)));
  }
  // Vertex k after the front on layer l, cyclically over the ring.
  GeoPoint at(int layer, int k) const
  {
    return msh_vol_xyz(vts_[layer][((tip_pos_ + k) % n_ + n_) % n_]);
  }
  // The crack ring rho of p by its distance from the front (1 with a single inner ring) and its
  // spoke sigma by its angle about the front; each is 1 where nothing matches. True when p lies
  // on a ring (the single inner one included) and on a spoke.
  bool locate(const GeoPoint &p, int *rho_out, int *sigma_out) const
  {
    const float tol_r = (radius_[2] - radius_[1]) / 2, d = GeoDist(&t0_, &p);
    int ring = 0;
    for (int k = 1; k <= crk_cnt_ && !ring; ++k)
      if (radius_[size_t(k)] - tol_r <= d && d <= radius_[size_t(k)] + tol_r)
        ring = k;
    const int rho = crk_cnt_ == 2 || !ring ? 1 : ring;
    const float a = angle(at(0, rho), p), tol_a = std::fabs(spoke_[1] - spoke_[2]) / 4;
    int sigma = 0;
    for (size_t j = 1; j < spoke_.size() && !sigma; ++j)
      if (std::fabs(a - spoke_[j]) <= tol_a)
        sigma = int(j);
    if (rho_out)
      *rho_out = rho;
    if (sigma_out)
      *sigma_out = sigma ? sigma : 1;
    return ring && sigma;
  }

private:
  float angle(const GeoPoint &from, const GeoPoint &to) const
  {
    GeoPoint a{0, 0, 0}, b{0, 0, 0};
    GeoDiffVec(&from, &t0_, &a);
    GeoDiffVec(&to, &t0_, &b);
    return GeoAngVecAboutLine(&front_, &a, &b);
  }
  Vertex ***vts_;
  int n_, crk_cnt_, tip_pos_;
  GeoPoint t0_;
  GeoLine front_{};
  std::vector<float> radius_, spoke_;
};

int gen_ringdata(Faceuse **fuA, int len_fuA, SwpData *sd, CrkRings *crk);

} // namespace

int
msh_sweep_rosette_refused(void)
{
  return rosette_refused;
}

int
msh3d_gen_ringdata(Faceuse **fuA, int len_fuA, SwpData *sd)
{
  return gen_ringdata(fuA, len_fuA, sd, nullptr);
}

int
msh3d_gen_ringdata_crkfrt(Faceuse **fuA, int len_fuA, SwpData *sd)
{
  rosette_refused = 0;
  CrkRings crk;
  return gen_ringdata(fuA, len_fuA, sd, &crk);
}

namespace {

int
gen_ringdata(Faceuse **fuA, int len_fuA, SwpData *sd, CrkRings *crk)
{
  // The ring's room is one point per source vertex; a ring longer than that cannot be a
  // boundary of the source mesh.
  const int room = std::min(sd->size_ring, kRingLimit);
  if (crk) {
    crk->vts.assign(size_t(sd->num_rings), std::vector<Vertex *>(size_t(room), nullptr));
    for (auto &row : crk->vts)
      crk->rows.push_back(row.data());
  }
  int n0 = 0;
  Edgeuse *eu = sd->euA_bdry;
  do {
    if (n0 == room)
      return 0;
    if (crk)
      crk->vts[0][size_t(n0)] = msh_vol_eu_start(eu);
    sd->ring[0].pt[n0++] = msh_vol_xyz(msh_vol_eu_start(eu));
    if (!g_euinline(eu, &eu, 1))
      return 0;
  } while (eu != sd->euA_bdry);
  sd->size_ring_bdry = n0;

  Edgeuse *running = sd->euA_bdry->fwd.lueu_cw;
  for (int i = 1; i < sd->num_rings; ++i) {
    if (!running)
      return 0;
    Edgeuse *start = running->fwd.lueu_cw, *cur = start;
    int n = 0;
    do {
      if (n == room || !cur)
        return 0;
      if (crk)
        crk->vts[size_t(i)][size_t(n)] = msh_vol_eu_end(cur);
      sd->ring[i].pt[n++] = msh_vol_xyz(msh_vol_eu_end(cur));
      if (!g_euinline(cur, &cur, 0))
        return 0;
    } while (cur != start);
    if (n != n0)
      return 0;
    if (i + 1 < sd->num_rings && !g_nexteuinline(running, &running))
      return 0;
  }

  if (crk && !find_front(sd, crk))
    return 0;

  // Sweep parameter: arc length of the ring centroids.
  std::vector<GeoPoint> c(size_t(sd->num_rings));
  for (int i = 0; i < sd->num_rings; ++i)
    GeoCentroid(&sd->size_ring_bdry, sd->ring[i].pt, &c[size_t(i)]);
  std::vector<float> seg(size_t(sd->num_rings), 0.0f);
  float total = 0;
  for (int i = 0; i + 1 < sd->num_rings; ++i)
    total += seg[size_t(i)] = GeoDist(&c[size_t(i)], &c[size_t(i + 1)]);
  sd->s_par[0] = 0;
  float run = 0;
  for (int i = 0; i + 2 < sd->num_rings; ++i) {
    run += seg[size_t(i)];
    sd->s_par[i + 1] = total > 0 ? run / total : float(i + 1) / float(sd->num_rings - 1);
  }
  sd->s_par[sd->num_rings - 1] = 1;

  // Columns, face use by face use. A vertex of several face uses would get the same column
  // again under fresh point numbers; the elements only compare point numbers for equality,
  // so the first column serves every face use and the mesh is the same.
  std::unordered_map<Vertex *, int> pos_of;
  for (int i = 0; i < sd->size_ring; ++i)
    pos_of.emplace(sd->vt_index[i].vt, i);
  std::vector<char> done(static_cast<size_t>(sd->size_ring), 0);
  const RingPlanes planes(sd);
  struct Column {
    int s;
    Vertex *v_start, *v_dest;
    Edgeuse *bdry; ///< the boundary-ring use whose mesh line the column follows, or null
  };
  std::vector<Column> columns;
  for (int f = 0; f < len_fuA; ++f) {
    Faceuse *fu = fuA[f];
    Shell *shell = fu->fus_ptr;
    Loopuse *lu = fu->fulu_ptr;
    Edgeuse *eu0 = nullptr;
    red_g_eulu(lu, FIRST, &eu0);
    Edgeuse *e = eu0;
    for (int k = 0; e && k < 5; ++k) {
      Vertex *v_start = msh_vol_eu_start(e);
      Edgeuse *partner = msh_eu_mark(e);
      Vertex *v_dest = msh_vol_eu_end(partner);
      const int s = vertex_position(pos_of, v_start);
      if (s < 0 || !v_dest)
        return 0;
      if (!done[size_t(s)]) {
        done[size_t(s)] = 1;
        columns.push_back({s, v_start, v_dest, boundary_use_at(v_start, shell)});
      }
      red_g_eulu(lu, NEXT, &e);
      if (e == eu0)
        break;
    }
  }
  // The spokes hold the inner columns only of a source that is a rosette: every inner vertex
  // at the radius of a crack ring and in the direction of a spoke. Any other source (a crack-tip
  // template within a free mesh, say) has its inner columns blended like those of every sweep;
  // on a spoke they would be pulled off their own places.
  bool on_spokes = crk != nullptr;
  if (crk) {
    const Rosette rosette(crk->rows.data(), sd->size_ring_bdry, crk->crk_cnt, crk->tip_pos);
    for (const Column &c : columns)
      if (!c.bdry && !rosette.locate(msh_vol_xyz(c.v_start), nullptr, nullptr))
        on_spokes = false;
  }
  for (const Column &c : columns) {
    if (c.bdry) {
      Edgeuse *first = c.bdry->eueu_radial_ptr->fwd.lueu_cw;
      if (!line_column(sd, c.s, c.v_start, c.v_dest, first))
        return 0;
    } else if (on_spokes) {
      if (!compute_path_crkfrt(c.v_start, c.v_dest, c.s, sd, crk->rows.data(), crk->crk_cnt,
                               crk->tip_pos))
        return 0;
    } else {
      compute_path(sd, c.v_start, c.v_dest, c.s);
    }
  }
  return 1;
}

} // namespace

void
compute_path(SwpData *sd, Vertex *v_start, Vertex *v_dest, int s)
{
  const int last = sd->num_rings - 1;
  const GeoPoint pA = msh_vol_xyz(v_start), pB = msh_vol_xyz(v_dest);
  set_column_point(sd, s, 0, pA, v_start->cnt);
  set_column_point(sd, s, last, pB, v_dest->cnt);
  GeoPoint rA{0, 0, 0}, rB{0, 0, 0};
  compute_interp_params(&pA, sd->size_ring_bdry, sd->ring[0].pt, sd->wtA, &rA);
  compute_interp_params(&pB, sd->size_ring_bdry, sd->ring[last].pt, sd->wtB, &rB);
  for (int i = 1; i < last; ++i) {
    GeoPoint q{0, 0, 0};
    interp_pt(sd, i, sd->s_par[i], &rA, &rB, &q);
    set_column_point(sd, s, i, q, -1);
  }
}

int
compute_path_crkfrt(Vertex *v_start,
                    Vertex *v_dest,
                    int s,
                    SwpData *sd,
                    Vertex ***ring_vts,
                    int crk_cnt,
                    int tip_pos)
{
  const int n = sd->size_ring_bdry, last = sd->num_rings - 1;
  if (tip_pos < 0 || tip_pos >= n || crk_cnt < 2 || n - 2 * crk_cnt < 2 || last < 1)
    return 0;
  const Rosette rosette(ring_vts, n, crk_cnt, tip_pos);
  const GeoPoint pA = msh_vol_xyz(v_start), pB = msh_vol_xyz(v_dest);
  int rho = 1, sigma = 1;
  rosette.locate(pA, &rho, &sigma);
  set_column_point(sd, s, 0, pA, v_start->cnt);
  set_column_point(sd, s, last, pB, v_dest->cnt);
  for (int l = 1; l < last; ++l) {
    const GeoPoint tl = rosette.at(l, 0), sl = rosette.at(l, crk_cnt + sigma);
    GeoPoint dir{0, 0, 0}, unit{0, 0, 0};
    GeoDiffVec(&sl, &tl, &dir);
    const float len = GeoVecLen(&dir);
    GeoVecNormalize(&dir, &unit);
    const float f = float(rho) * len / float(crk_cnt);
    set_column_point(sd, s, l, GeoPoint{tl.x + f * unit.x, tl.y + f * unit.y, tl.z + f * unit.z},
                     -1);
  }
  return 1;
}

void
compute_interp_params(const GeoPoint *p, int n, const GeoPoint *ring, float *wt, GeoPoint *resid)
{
  float sum = 0;
  for (int j = 0; j < n; ++j) {
    const float d = GeoDist(p, &ring[j]);
    wt[j] = d > 0 ? 1.0f / d : 0.0f;
    sum += wt[j];
  }
  for (int j = 0; j < n; ++j)
    wt[j] = sum > 0 ? wt[j] / sum : 0.0f;
  GeoPoint b{0, 0, 0};
  apply_wts(n, ring, wt, &b);
  GeoDiffVec(p, &b, resid);
}

void
apply_wts(int n, const GeoPoint *pts, const float *wt, GeoPoint *out)
{
  GeoPoint sum{0, 0, 0};
  for (int j = 0; j < n; ++j) {
    sum.x += wt[j] * pts[j].x;
    sum.y += wt[j] * pts[j].y;
    sum.z += wt[j] * pts[j].z;
  }
  *out = sum;
}

void
interp_pt(SwpData *sd, int i, float s, const GeoPoint *rA, const GeoPoint *rB, GeoPoint *out)
{
  GeoLine line;
  GeoGenLine(rA, rB, &line);
  GeoPoint r{0, 0, 0};
  GeoPointPar t = s;
  GeoEvalLine(&t, &line, &r);
  const int n = sd->size_ring_bdry;
  std::vector<float> w(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j)
    w[size_t(j)] = sd->wtA[j] + s * (sd->wtB[j] - sd->wtA[j]);
  GeoPoint q{0, 0, 0};
  apply_wts(n, sd->ring[i].pt, w.data(), &q);
  GeoSumVec(&q, &r, &q);

  const RingPlane rp =
      col_state.planes && i < col_state.num_planes ? col_state.planes[i] : fit_ring(sd, i);
  if (rp.valid) {
    float saved = 0;
    GeoGetTolerance(&saved);
    GeoSetTolerance(1e-6f);
    GeoSurfPar par{0, 0};
    GeoPoint p = q;
    GeoClstPtNormPlane(&rp.plane, &p, &q, &par);
    GeoSetTolerance(saved);
  }
  *out = q;
}

namespace {

GeoPoint
node_xyz(mshMesh3dHandle mesh, int k)
{
  const mshMesh3dPt &p = mesh->coo_nodes[k];
  return GeoPoint{p.x, p.y, p.z};
}

// 0 when the first vertical edge P0 - P[nv] is within 1e-5 long; else 1 when the base P0 ..
// P[nv-1] runs clockwise seen from the top (its area normal points away from the top layer),
// else 2. The area normal is summed over the whole base, so a non-convex quadrilateral is
// judged by its area and not by the angle at one corner, which would turn it inside out.
int
flavor(mshMesh3dHandle mesh, const int *vec_nodes, int nv)
{
  const GeoPoint p0 = node_xyz(mesh, vec_nodes[0]);
  GeoPoint up = node_xyz(mesh, vec_nodes[nv]);
  GeoDiffVec(&up, &p0, &up);
  if (GeoVecLen(&up) <= 1e-5f)
    return 0;
  GeoPoint normal{0, 0, 0}, lift{0, 0, 0};
  for (int k = 0; k < nv; ++k) {
    const GeoPoint a = node_xyz(mesh, vec_nodes[k]), b = node_xyz(mesh, vec_nodes[(k + 1) % nv]);
    const GeoPoint t = node_xyz(mesh, vec_nodes[k + nv]);
    GeoPoint c{0, 0, 0};
    GeoCrossProd(&a, &b, &c);
    GeoSumVec(&normal, &c, &normal);
    lift.x += (t.x - a.x) / float(nv);
    lift.y += (t.y - a.y) / float(nv);
    lift.z += (t.z - a.z) / float(nv);
  }
  return GeoDotProd(&normal, &lift) < 0 ? 1 : 2;
}

} // namespace

int
w6_elem_flavor(mshMesh3dHandle mesh, const int *vec_nodes)
{
  return flavor(mesh, vec_nodes, 3);
}

int
b8_elem_flavor(mshMesh3dHandle mesh, const int *vec_nodes)
{
  return flavor(mesh, vec_nodes, 4);
}

int
msh3d_sweep_facetoface(Region * /*r_sdm*/,
                       float * /*tol*/,
                       SwpData *sd,
                       mshMesh3dHandle mesh,
                       int *nd_num,
                       int *el_num)
{
  // Point numbers are dense from 0, so the node of a point number is found by direct index
  // rather than by searching the nodes made so far; the numbering is the same.
  int max_pt = -1;
  for (int s = 0; s < sd->size_ring; ++s)
    for (int l = 0; l < sd->num_rings; ++l)
      max_pt = std::max(max_pt, sd->pt_list[s].idx[l]);
  std::vector<int> node_of_pt(static_cast<size_t>(max_pt + 1), -1);
  const int room = mesh->num_nodes;
  static const int tri_order[3] = {0, 2, 1};
  static const int quad_order[4] = {0, 3, 2, 1};
  for (int f = 0; f < sd->num_fuA; ++f) {
    const FuIndex &fi = sd->fu_index[f];
    const int nv = fi.num_vts;
    const int *order = nv == 3 ? tri_order : quad_order;
    for (int l = 0; l + 1 < sd->num_rings; ++l) {
      if (*el_num >= mesh->num_elems || (nv != 3 && nv != 4))
        return 0;
      mshEl3d &el = mesh->con_elems[*el_num];
      el.num_nodes = 2 * nv;
      for (int c = 0; c < 2 * nv; ++c) {
        const int s = fi.vt_index[order[c % nv]];
        const int layer = l + c / nv;
        const int pt = sd->pt_list[s].idx[layer];
        if (pt < 0 || pt >= int(node_of_pt.size()))
          return 0;
        int &node = node_of_pt[size_t(pt)];
        if (node < 0) {
          if (*nd_num >= room)
            return 0;
          node = (*nd_num)++;
        }
        mshMesh3dPt &np = mesh->coo_nodes[node];
        const GeoPoint &p = sd->pt_list[s].pt[layer];
        np.vt_cnt = sd->vt_cnt[s][layer];
        np.x = p.x;
        np.y = p.y;
        np.z = p.z;
        el.vec_nodes[c] = node;
      }
      const int fl =
          nv == 3 ? w6_elem_flavor(mesh, el.vec_nodes) : b8_elem_flavor(mesh, el.vec_nodes);
      if (fl == 0)
        return 0;
      if (fl == 2) {
        const int a = 1, b = nv == 3 ? 2 : 3;
        std::swap(el.vec_nodes[a], el.vec_nodes[b]);
        std::swap(el.vec_nodes[a + nv], el.vec_nodes[b + nv]);
      }
      ++*el_num;
    }
  }
  return 1;
}

int
MshLstSquaresPlane(int num_pts, const GeoPoint *pts, GeoPlanEqn *plan_eqn)
{
  if (num_pts < 1)
    return 0;
  GeoPoint c{0, 0, 0};
  GeoCentroid(&num_pts, pts, &c);
  float m[3][3] = {};
  for (int k = 0; k < num_pts; ++k) {
    const float d[3] = {pts[k].x - c.x, pts[k].y - c.y, pts[k].z - c.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        m[i][j] += d[i] * d[j];
  }
  float ev[3], vec[3][3];
  EigenValues3x3(m, ev, vec);
  int low = 0;
  for (int i = 1; i < 3; ++i)
    if (ev[i] < ev[low])
      low = i;
  plan_eqn->a = vec[0][low];
  plan_eqn->b = vec[1][low];
  plan_eqn->c = vec[2][low];
  // The plane a x + b y + c z + d = 0 through the centroid.
  plan_eqn->d = -(plan_eqn->a * c.x + plan_eqn->b * c.y + plan_eqn->c * c.z);
  return 1;
}

// Cyclic Jacobi method for symmetric matrices (as in the classic Numerical Recipes "jacobi").
void
EigenValues3x3(const float a_in[3][3], float d[3], float v[3][3])
{
  float a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      a[i][j] = a_in[i][j];
      v[i][j] = i == j ? 1.0f : 0.0f;
    }
  float b[3], z[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    b[i] = d[i] = a[i][i];
  for (int sweep = 1; sweep <= 50; ++sweep) {
    float sm = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (sm == 0.0f)
      return;
    const float tresh = sweep < 5 ? 0.2f * sm / 9.0f : 0.0f;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        const float g = 100.0f * std::fabs(a[p][q]);
        if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
            std::fabs(d[q]) + g == std::fabs(d[q])) {
          a[p][q] = 0.0f;
        } else if (std::fabs(a[p][q]) > tresh) {
          float h = d[q] - d[p], t;
          if (std::fabs(h) + g == std::fabs(h)) {
            t = a[p][q] / h;
          } else {
            const float theta = 0.5f * h / a[p][q];
            t = 1.0f / (std::fabs(theta) + std::sqrt(1.0f + theta * theta));
            if (theta < 0.0f)
              t = -t;
          }
          const float c = 1.0f / std::sqrt(1 + t * t), s = t * c, tau = s / (1.0f + c);
          h = t * a[p][q];
          z[p] -= h;
          z[q] += h;
          d[p] -= h;
          d[q] += h;
          a[p][q] = 0.0f;
          auto rotate = [s, tau](float &x, float &y) {
            const float gg = x, hh = y;
            x = gg - s * (hh + gg * tau);
            y = hh + s * (gg - hh * tau);
          };
          for (int j = 0; j < p; ++j)
            rotate(a[j][p], a[j][q]);
          for (int j = p + 1; j < q; ++j)
            rotate(a[p][j], a[j][q]);
          for (int j = q + 1; j < 3; ++j)
            rotate(a[p][j], a[q][j]);
          for (int j = 0; j < 3; ++j)
            rotate(v[j][p], v[j][q]);
        }
      }
    for (int p = 0; p < 3; ++p) {
      b[p] += z[p];
      d[p] = b[p];
      z[p] = 0.0f;
    }
  }
}
