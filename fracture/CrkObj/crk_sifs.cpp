// Stress intensity factors along one front of a three-dimensional crack by displacement
// correlation: the factors at a row of front points from the opening of the crack faces a
// short distance behind each point, the repair of points without an opening, the treatment of
// the two ends of an open front, plots, averages and the history step.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_matprops.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_crk.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

using namespace crksup;

namespace {

constexpr double kThetaBehind = 3.141592654; // on the crack face behind the front
constexpr int kGeomChainRoom = 10, kMeshChainRoom = 100;

bool
failed_k(float k)
{
  return std::fabs(k - kCrkFailedK) <= 0.01f;
}

ThreeDCrkPart *
part_of(OdcObject o)
{
  return ThreeDCrkData(o);
}

bool
valid_front(const ThreeDCrkPart *p, int frt)
{
  return p && frt >= 0 && frt < p->num_fronts && frt < p->alloc_fronts;
}

float
front_length(OdcObject obj, Edge *frt_edge)
{
  float len = 0.0f;
  OdcSendMsg(obj, "crackFrontLength", OdcPtrToArg(frt_edge), OdcPtrToArg(&len), 0, 0, 0, 0);
  return len;
}

// The start tip of the front, where the normalised distance starts.
GeoPoint
tip_point(const ThreeDCrkPart *p, int frt)
{
  return p->end_bdry_vt[frt] ? xyz(p->end_bdry_vt[frt]) : GeoPoint{0, 0, 0};
}

void
set_failed(SifResp &r, int i)
{
  r.ki[i] = r.kii[i] = r.kiii[i] = kCrkFailedK;
  r.cd_dist[i] = 0.0f;
  r.cd_points[i] = r.pt_list[i];
}

// Stores the sample of point i and its factors, or marks the point failed; true when good.
bool
store_sample(SifResp &r,
             int i,
             const CrkPointMat &m,
             int count,
             float step,
             GeoPoint sample,
             const LocPoint &cd,
             bool need_distance)
{
  float k[3];
  if (count > 0 && (!need_distance || step > 0.0f) &&
      crk_dc_point_sifs(&m, &r.loc_triad[i], &cd, step, k)) {
    r.cd_points[i] = sample;
    r.cd_disp[i] = cd;
    r.cd_dist[i] = step;
    r.ki[i] = k[0];
    r.kii[i] = k[1];
    r.kiii[i] = k[2];
    return true;
  }
  set_failed(r, i);
  return false;
}

bool
material_at(OdcObject obj, Edge *edge, GeoPoint pt, CrkPointMat *m)
{
  return Crk_MatProps(obj, edge, pt, &m->mtype, m->emod, m->nu, m->gmod, m->kic, m->angles,
                      &m->temp) == 1;
}

void
keep_material(SifResp &r, int i, const CrkPointMat &m)
{
  r.emod[i] = m.emod[0];
  r.nu[i] = m.nu[0];
  r.temp[i] = m.temp;
}

void
mark_points(int n, const GeoPoint *pts)
{
  if (n <= 0)
    return;
  std::vector<TdgVertex> v(static_cast<size_t>(n));
  for (int i = 0; i < n; i++)
    v[static_cast<size_t>(i)] = {pts[i].x, pts[i].y, pts[i].z};
  gsw_hilite_pts(n, v.data());
}

// The chain of mesh edges behind the front, with room for room edges to start with.
struct Chain {
  Edge **edges = nullptr;
  int n = 0;
  /// No chain at all for room 0.
  Chain(OdcObject obj, int frt, int room)
  {
    if (room <= 0)
      return;
    edges = static_cast<Edge **>(utl_calloc(room, sizeof(Edge *)));
    n = room;
    if (!GetCrkMeshCDEdges(obj, frt, &edges, &n))
      n = 0;
  }
  ~Chain()
  {
    if (edges)
      utl_free(edges);
  }
  Chain(const Chain &) = delete;
  Chain &operator=(const Chain &) = delete;
};

// The mesh front edges of front frt in order from its start tip, and their vertices (the start
// vertex first); on the mesh level, which is left again on return.
struct MeshWalk {
  std::vector<Edge *> edges;
  std::vector<Vertex *> verts;
};

bool
walk_mesh_front(const ThreeDCrkPart *p, int frt, MeshWalk *w)
{
  KeepLevel keep;
  const std::vector<Edge *> geo_edges = list_items<Edge *>(p->fronts[frt].frontELST);
  Vertex *start = mesh_vertex_of(p->end_bdry_vt[frt]);
  set_level(MSH);
  if (!start || geo_edges.empty())
    return false;
  const std::vector<Edge *> all = level_edges();
  Vertex *v = start;
  Edge *taken = nullptr;
  // Bounded by the level's edges: a walk that never closes stops there.
  for (size_t step = 0; step <= all.size(); step++) {
    const std::vector<Edge *> around = edges_at(v);
    size_t from = 0;
    if (!taken) {
      from = around.size();
      for (size_t j = 0; j < around.size(); j++) {
        const sasTopEntity t = geo_parent(around[j]);
        if (t.type == EDGE && t.top.e == geo_edges.front()) {
          from = j;
          break;
        }
      }
    }
    Edge *next = nullptr;
    for (size_t j = from; j < around.size(); j++)
      if (around[j] != taken && sas_GetDCedge(around[j]) == eFrntBdry) {
        next = around[j];
        break;
      }
    if (!next)
      break;
    w->edges.push_back(next);
    w->verts.push_back(v);
    taken = next;
    v = other_end(next, v);
    if (v == start)
      break;
  }
  w->verts.push_back(v);
  return !w->edges.empty();
}

GeoPoint
direction_along(Edge *e, Vertex *from)
{
  return unit(sub(xyz(other_end(e, from)), xyz(from)));
}

bool
face_normal(Face *face, GeoPoint pt, GeoPoint *n)
{
  sgCoordSys sys{};
  if (!face || !sgUnitTriadAtPt(face, &pt, &sys) || norm(sys.n3) == 0.0f)
    return false;
  *n = sys.n3;
  return true;
}

Face *
crack_face_at(OdcObject obj, GeoPoint pt, Edge *edge, float tol)
{
  Face *f = nullptr;
  if (!OdcSendMsg(obj, "getCrkFaceFromPt", OdcPtrToArg(&pt), OdcPtrToArg(edge), OdcPtrToArg(&tol),
                  OdcPtrToArg(&f), 0, 0))
    return nullptr;
  return f;
}

void
reverse_failed_frames(SifResp &r, int n)
{
  for (int i = 0; i < n; i++)
    if (failed_k(r.ki[i])) {
      r.loc_triad[i].e1 = scale(r.loc_triad[i].e1, -1);
      r.loc_triad[i].e3 = scale(r.loc_triad[i].e3, -1);
    }
}

// The first step of the search across the crack for the opening's sample, in tolerances.
constexpr float kSampleStepOverTolerance = 2.0f;
// The points of a filled front that are marked: its start.
constexpr int kMarkedStartPoints = 2;

GeoPoint
midpoint(GeoPoint a, GeoPoint b)
{
  return scale(add(a, b), 0.5f);
}

// The model edge that a mesh edge lies on, or null.
Edge *
parent_edge(Edge *me)
{
  redPushModel();
  set_level(MSH);
  const sasTopEntity t = geo_parent(me);
  redPopModel();
  return t.type == EDGE ? t.top.e : nullptr;
}

// The i-th point of a fill along the mesh's front: a mesh-edge midpoint with the edge's
// direction, or a node with the mean direction of the edges beside it (the last node of an open
// front that of its edge). The walk of a closed front ends where it began: its first node and
// that node again at the end lie between the last edge and the first, and take their mean
// direction, as every other node does.
struct FillPoint {
  Edge *me;        ///< the mesh edge the point belongs to
  Vertex *va, *vb; ///< its ends in the walk's order
  bool last_node;  ///< the front's last node, the end of the last edge
  GeoPoint pt, tangent;
};

FillPoint
fill_point(const MeshWalk &w, int i, bool nodes)
{
  const int m = static_cast<int>(w.edges.size());
  const bool closed = m > 1 && w.verts.size() == size_t(m) + 1 && w.verts.front() == w.verts.back();
  FillPoint fp{};
  fp.last_node = nodes && i == m;
  fp.me = w.edges[static_cast<size_t>(fp.last_node ? m - 1 : i)];
  fp.va = w.verts[static_cast<size_t>(fp.last_node ? m - 1 : i)];
  fp.vb = w.verts[static_cast<size_t>(fp.last_node ? m : i + 1)];
  if (!nodes) {
    Vertex *v1, *v2;
    ends(fp.me, &v1, &v2);
    fp.pt = midpoint(xyz(v1), xyz(v2));
    fp.tangent = unit(sub(xyz(v2), xyz(v1)));
  } else if (fp.last_node) {
    fp.pt = xyz(fp.vb);
    fp.tangent = direction_along(fp.me, fp.va);
    if (closed)
      fp.tangent = unit(add(fp.tangent, direction_along(w.edges.front(), w.verts.front())));
  } else {
    fp.pt = xyz(fp.va);
    fp.tangent = direction_along(fp.me, fp.va);
    if (i > 0)
      fp.tangent = unit(add(
          direction_along(w.edges[static_cast<size_t>(i - 1)], w.verts[static_cast<size_t>(i - 1)]),
          fp.tangent));
    else if (closed)
      fp.tangent = unit(
          add(direction_along(w.edges.back(), w.verts[static_cast<size_t>(m - 1)]), fp.tangent));
  }
  return fp;
}

// The crack face's normal at the point; at a node where it has none, at the middle of the
// node's edge; else the previous point's, which lends its normal only when it had one of its
// own or borrowed one. False when none is found.
bool
point_normal(Face *face, const FillPoint &fp, bool nodes, const SifResp &r, int i, GeoPoint *e2)
{
  bool framed = face_normal(face, fp.pt, e2);
  if (!framed && nodes && !fp.last_node)
    framed = face_normal(face, midpoint(xyz(fp.va), xyz(fp.vb)), e2);
  if (!framed && i > 0 && norm(r.loc_triad[i - 1].e2) > 0.0f) {
    *e2 = r.loc_triad[i - 1].e2;
    framed = true;
  }
  return framed;
}

// The opening sampled across the crack from the point (which the search may move) along the
// chain of mesh edges; answers how many frames the search reversed.
int
sample_opening(OdcObject self,
               SifResp &r,
               int i,
               GeoPoint *pt,
               Edge *parent,
               const Chain &chain,
               float tol,
               const CrkPointMat &mat,
               bool midpoints)
{
  GeoPoint sample = *pt;
  LocPoint cd{};
  float step = kSampleStepOverTolerance * tol, t_tol = tol;
  int count = 0;
  const int reversed = IntersectMeshEdges(self, pt, parent, chain.n, chain.edges, &t_tol, &count,
                                          &step, &sample, &cd, &r.loc_triad[i]);
  store_sample(r, i, mat, count, step, sample, cd, midpoints);
  return reversed;
}

// The point's normalised distance along the front from its start tip: nodes from 0 at the
// first to 1 at the last, midpoints from the tip.
float
arc_coordinate(const SifResp &r,
               const MeshWalk &w,
               int i,
               bool nodes,
               bool last_node,
               GeoPoint pt,
               GeoPoint tip,
               float L)
{
  if (nodes)
    return i == 0      ? 0.0f
           : last_node ? 1.0f
                       : r.csi[i - 1] + dist(xyz(w.verts[static_cast<size_t>(i - 1)]), pt) / L;
  return i == 0 ? dist(pt, tip) / L : r.csi[i - 1] + dist(pt, r.pt_list[i - 1]) / L;
}

// The fill of the mesh-edge midpoints (nodes false) or of the mesh nodes (nodes true).
int
fill_mesh(OdcObject self, int frt, Edge *frt_edge, bool nodes)
{
  ThreeDCrkPart *p = part_of(self);
  if (!valid_front(p, frt))
    return 0;
  if (p->sif_resp[frt].n_sdv != 0)
    FreeSifResp(self, frt);
  const float tol = p->tolerance;
  const float L = front_length(self, frt_edge);
  MeshWalk w;
  if (!walk_mesh_front(p, frt, &w) || L <= 0.0f)
    return 0;
  const int m = static_cast<int>(w.edges.size());
  // Around a closed front the midpoints end on the first one again, as the nodes and the points
  // on the model's edges do: the growth takes the last point of a closed front for its first.
  const bool closed_mids =
      !nodes && m > 1 && w.verts.size() == size_t(m) + 1 && w.verts.front() == w.verts.back();
  const int npts = nodes || closed_mids ? m + 1 : m;
  if (!AllocSifResp(self, frt, npts))
    return 0;
  SifResp &r = p->sif_resp[frt];
  const GeoPoint tip = xyz(w.verts.front());
  Chain chain(self, frt, kMeshChainRoom);
  KeepLevel keep;
  set_level(GEO);
  int reversed = 0;
  std::vector<Edge *> parents;
  for (int i = 0; i < npts; i++) {
    const bool last_node = nodes && i == m;
    const int at = closed_mids && i == m ? 0 : i;
    Edge *parent = parent_edge(w.edges[static_cast<size_t>(last_node ? m - 1 : at)]);
    if (!parent)
      return 0;
    if (at == i)
      parents.push_back(parent);
    FillPoint fp = fill_point(w, at, nodes);
    r.pt_list[i] = fp.pt;
    r.edge_list[i] = parent;
    CrkPointMat mat{};
    if (!material_at(self, parent, fp.pt, &mat))
      return 0;
    keep_material(r, i, mat);
    Face *face = crack_face_at(self, fp.pt, parent, tol);
    if (!face)
      return 0;
    GeoPoint e2{0, 0, 0};
    const bool framed = point_normal(face, fp, nodes, r, i, &e2);
    r.loc_triad[i].e2 = e2;
    r.loc_triad[i].e3 = fp.tangent;
    GetSurfVector(&r.loc_triad[i]);
    if (!framed)
      set_failed(r, i);
    else
      reversed += sample_opening(self, r, i, &fp.pt, parent, chain, tol, mat, !nodes);
    r.csi[i] = arc_coordinate(r, w, i, nodes, last_node, fp.pt, tip, L);
  }
  // The repeat of the first midpoint closes the front, as the last node does.
  if (!nodes && (closed_mids || r.csi[npts - 1] > 1.0f))
    r.csi[npts - 1] = 1.0f;
  r.n_sdv = npts - 1;
  if (reversed > 0)
    reverse_failed_frames(r, nodes ? m : npts);
  mark_points(std::min(kMarkedStartPoints, r.n_sdv + 1), r.pt_list);
  gsw_hilite_edges(m, parents.data());
  if (!nodes)
    mark_points(m, r.cd_points);
  r.sif_avail = CrkTrue;
  return 1;
}

// The samples at the mesh's front nodes, in the order of the front, without the failed ones.
struct NodeSamples {
  bool closed = false; ///< the front closes on itself: the first node follows the last
  std::vector<GeoPoint> pts, cd_points;
  std::vector<LocPoint> cd_disp;
  std::vector<float> cd_dist, k[3];
};

// A node whose opening was read farther behind the front than this factor times the median
// distance of the nodes about it did not find the first row's inner side (a ray through a mesh
// vertex can miss both edges that end there and meet the next row); its neighbours stand in for
// it. The median is taken over the node and the kNodeWindow nodes on each side, as the first row
// widens and narrows along a graded front: towards an ellipse's ends of the major axis on a coarse
// mesh it is nearly twice as deep as over the front's middle, and the nodes there, read well, were
// dropped against the median over the whole front.
constexpr float kNodeDistanceFactor = 1.8f;
constexpr int kNodeWindow = 2;

bool
node_samples(OdcObject self, int frt, Edge *frt_edge, NodeSamples *out)
{
  if (!fill_mesh(self, frt, frt_edge, true))
    return false;
  const SifResp &r = part_of(self)->sif_resp[frt];
  // A closed front's walk ends on the node it started from: that node is kept once.
  out->closed = r.n_sdv > 1 && dist(r.pt_list[0], r.pt_list[r.n_sdv]) == 0.0f;
  std::vector<int> read;
  for (int i = 0; i < (out->closed ? r.n_sdv : r.n_sdv + 1); i++)
    if (!failed_k(r.ki[i]) && r.cd_dist[i] > 0.0f)
      read.push_back(i);
  const int n = static_cast<int>(read.size());
  if (n < 2)
    return false;
  std::vector<float> d;
  for (int j = 0; j < n; j++) {
    d.clear();
    for (int o = -kNodeWindow; o <= kNodeWindow; o++) {
      int at = j + o;
      if (out->closed)
        at = (at % n + n) % n;
      else if (at < 0 || at >= n)
        continue;
      d.push_back(r.cd_dist[read[static_cast<size_t>(at)]]);
    }
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.size() / 2), d.end());
    const float median = d[d.size() / 2];
    const int i = read[static_cast<size_t>(j)];
    if (!(r.cd_dist[i] <= kNodeDistanceFactor * median))
      continue;
    out->pts.push_back(r.pt_list[i]);
    out->cd_points.push_back(r.cd_points[i]);
    out->cd_disp.push_back(r.cd_disp[i]);
    out->cd_dist.push_back(r.cd_dist[i]);
    out->k[0].push_back(r.ki[i]);
    out->k[1].push_back(r.kii[i]);
    out->k[2].push_back(r.kiii[i]);
  }
  return out->pts.size() >= 2;
}

template <typename T>
T
lerp(const T &a, const T &b, float t)
{
  return a + t * (b - a);
}

GeoPoint
lerp(const GeoPoint &a, const GeoPoint &b, float t)
{
  return add(a, scale(sub(b, a), t));
}

LocPoint
lerp(const LocPoint &a, const LocPoint &b, float t)
{
  return {lerp(a.u, b.u, t), lerp(a.v, b.v, t), lerp(a.w, b.w, t)};
}

// Each point of the geometric front takes the factors (and the sample) interpolated along the
// mesh's front between the two nodes it lies between, sampled there before the points. Behind a
// curved front the inner side of the first row of elements is a chord between its nodes, while the
// elements' mid-side nodes on the front lie on the curve: between the nodes the row is deeper than
// at them by the chord's rise, and along an element's middle its quarter points no longer give the
// opening the square root of the distance. On a penny cut into sixteen, the factors read between
// the nodes were up to 1.8 % below those at the nodes, where the opening is read across the element
// sides that carry the quarter points.
void
from_node_samples(SifResp &r, const NodeSamples &s)
{
  const size_t n_seg = s.closed ? s.pts.size() : s.pts.size() - 1;
  for (int i = 0; i <= r.n_sdv; i++) {
    const GeoPoint q = r.pt_list[i];
    float best = 0.0f, at = 0.0f;
    size_t seg = s.pts.size();
    for (size_t j = 0; j < n_seg; j++) {
      const size_t j1 = (j + 1) % s.pts.size();
      const GeoPoint d = sub(s.pts[j1], s.pts[j]);
      const float l2 = dot(d, d);
      const float t = l2 > 0.0f ? std::clamp(dot(sub(q, s.pts[j]), d) / l2, 0.0f, 1.0f) : 0.0f;
      const float off = dist(lerp(s.pts[j], s.pts[j1], t), q);
      if (seg == s.pts.size() || off < best) {
        best = off;
        at = t;
        seg = j;
      }
    }
    if (seg == s.pts.size())
      return;
    const size_t seg1 = (seg + 1) % s.pts.size();
    float *k[3] = {r.ki, r.kii, r.kiii};
    for (int m = 0; m < 3; m++)
      k[m][i] = lerp(s.k[m][seg], s.k[m][seg1], at);
    r.cd_points[i] = lerp(s.cd_points[seg], s.cd_points[seg1], at);
    r.cd_disp[i] = lerp(s.cd_disp[seg], s.cd_disp[seg1], at);
    r.cd_dist[i] = lerp(s.cd_dist[seg], s.cd_dist[seg1], at);
  }
}

} // namespace

int
crk_dc_point_sifs(const CrkPointMat *m, const LocBasis *b, const LocPoint *cd, float r, float k[3])
{
  if (m->mtype == CRK_MAT_ISOTROPIC) {
    const float e = m->emod[0], nu = m->nu[0];
    k[0] = Crk_DcCdSif(1, &cd->v, &r, &e, &nu, 0);
    k[1] = Crk_DcCdSif(2, &cd->u, &r, &e, &nu, 0);
    k[2] = Crk_DcCdSif(3, &cd->w, &r, &e, &nu, 0);
    return 1;
  }
  double E[3], nu[3], G[3], ang[3];
  for (int i = 0; i < 3; i++) {
    E[i] = m->emod[i];
    nu[i] = m->nu[i];
    G[i] = m->gmod[i];
    ang[i] = m->angles[i];
  }
  double Tm[3][3], S[6][6];
  FindTransformationMatrix(ang, Tm);
  if (!OrthotropicComplianceMatrix(E, nu, G, Tm, S))
    return 0;
  const GeoPoint rows[3] = {b->e1, b->e2, b->e3};
  double R[3][3];
  for (int i = 0; i < 3; i++) {
    R[i][0] = rows[i].x;
    R[i][1] = rows[i].y;
    R[i][2] = rows[i].z;
  }
  // The symmetry case and the plane-strain reduction belong to the material as the front sees
  // it: an oblique or curved front makes a material with a symmetry plane a coupled one.
  double Sr[6][6], Spr[6][6];
  RotateOrthoComplianceMatrix(R, S, Sr);
  ComputePlaneStrainCompliance(Sr, Spr);
  const int sym = DetermineSymmetryPlanes(Sr);
  double D[3][3];
  fcomplex mu[3], bs[3];
  if (sym == CRK_SYM_ISOTROPIC) {
    AssembleIsotropicDispMtx(r, kThetaBehind, Sr, D);
  } else if (sym == CRK_SYM_PLANE_Z) {
    if (!ComputeMusSymZ(Spr, mu))
      return 0;
    ComputeBs(mu, kThetaBehind, bs);
    AssembleSymZDispMtx(r, bs, mu, Spr, D);
  } else {
    if (!ComputeMus(Spr, mu))
      return 0;
    fcomplex lamb[3], pm[3][3], n_inv[3][3];
    ComputeLambdas(mu, Spr, lamb);
    ComputePMtx(mu, lamb, Spr, pm);
    ComputeNInverse(mu, lamb, n_inv);
    ComputeBs(mu, kThetaBehind, bs);
    AssembleGeneralDispMtx(r, bs, pm, n_inv, D);
  }
  const double det = D[0][0] * (D[1][1] * D[2][2] - D[1][2] * D[2][1]) -
                     D[0][1] * (D[1][0] * D[2][2] - D[1][2] * D[2][0]) +
                     D[0][2] * (D[1][0] * D[2][1] - D[1][1] * D[2][0]);
  double scale_d = 0.0;
  for (auto &row : D)
    for (double v : row)
      scale_d = std::fmax(scale_d, std::fabs(v));
  if (!std::isfinite(det) || scale_d == 0.0 ||
      std::fabs(det) <= 1e-12 * scale_d * scale_d * scale_d)
    return 0;
  double inv[3][3];
  Invert3x3(D, inv);
  const float half[3] = {cd->u / 2.0f, cd->v / 2.0f, cd->w / 2.0f};
  for (int i = 0; i < 3; i++) {
    float s = 0.0f;
    for (int j = 0; j < 3; j++)
      s += static_cast<float>(inv[i][j]) * half[j];
    k[i] = s;
  }
  return 1;
}

void
crk_repair_failed_points(int n_sdv, LocBasis *triad, float *ki, float *kii, float *kiii)
{
  for (int i = 0; i <= n_sdv; i++) {
    if (!failed_k(ki[i]))
      continue;
    Crk_OrientSurfVec(n_sdv, triad, ki, i);
    float avg = 0.0f;
    Crk_AverageK(n_sdv, ki, i, &avg);
    ki[i] = avg;
    Crk_AverageK(n_sdv, kii, i, &avg);
    kii[i] = avg;
    Crk_AverageK(n_sdv, kiii, i, &avg);
    kiii[i] = avg;
  }
}

void
crk_treat_front_ends(int option, int n, const float *csi, float *ki, float *kii, float *kiii)
{
  float *arrays[3] = {ki, kii, kiii};
  if (option == 1) {
    std::printf("Use neighbor SIFs at ends of crack front\n");
    if (n < 1)
      return;
    for (float *k : arrays) {
      k[0] = k[1];
      k[n] = k[n - 1];
    }
  } else if (option == 2) {
    std::printf("Extrapolate SIFs at ends of crack front\n");
    // Two inner points on each side, with distinct positions, are what a line needs.
    if (n < 2 || csi[2] == csi[1] || csi[n - 2] == csi[n - 1])
      return;
    for (float *k : arrays) {
      k[0] = k[2] - (k[2] - k[1]) / (csi[2] - csi[1]) * (csi[2] - csi[0]);
      k[n] = k[n - 2] - (k[n - 2] - k[n - 1]) / (csi[n - 2] - csi[n - 1]) * (csi[n - 2] - csi[n]);
    }
  } else {
    utl_echo_printf("Retain computed SIFs at ends of crack front\n");
  }
}

OdcReturnVal
FillSifsAtMeshPts(ODC_METHOD_PARAMS)
{
  return fill_mesh(self, static_cast<int>(a1), static_cast<Edge *>(OdcArgToPtr(a2)), false);
}

OdcReturnVal
FillSifsAtNodes(ODC_METHOD_PARAMS)
{
  return fill_mesh(self, static_cast<int>(a1), static_cast<Edge *>(OdcArgToPtr(a2)), true);
}

OdcReturnVal
FillSifsAtGeomPts(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = part_of(self);
  const int frt = static_cast<int>(a1);
  auto *frt_edge = static_cast<Edge *>(OdcArgToPtr(a2));
  const int sif_flag = static_cast<int>(a3);
  if (!valid_front(p, frt))
    return 0;
  const int n_edges = p->fronts[frt].frontELST ? lstSIZE(p->fronts[frt].frontELST) : 0;
  std::vector<int> end_pos(static_cast<size_t>(n_edges + 1));
  int np = 0;
  if (!OdcSendMsg(self, "fillCrackFrontPoints", frt, OdcPtrToArg(&np), OdcPtrToArg(end_pos.data()),
                  1, 0, 0))
    return 0;
  SifResp &r = p->sif_resp[frt];
  float samp_tol = 0.1f * p->tolerance;
  const float L = front_length(self, frt_edge);
  const GeoPoint tip = tip_point(p, frt);
  const bool stepping = sif_flag != 0;
  Chain chain(self, frt, stepping ? 0 : kGeomChainRoom);
  int failed = 0;
  for (int i = 0; i <= r.n_sdv; i++) {
    CrkPointMat mat{};
    if (!material_at(self, r.edge_list[i], r.pt_list[i], &mat))
      return 0;
    keep_material(r, i, mat);
    GeoPoint pt = r.pt_list[i], sample = pt;
    LocPoint cd{};
    int count = 0;
    float step = 0.0f, t_tol = samp_tol;
    if (stepping || chain.n == 0) {
      step = 0.5f * p->tolerance;
      TakeStepOnFace(self, &pt, r.edge_list[i], &t_tol, &count, &step, &sample, &cd,
                     &r.loc_triad[i]);
    } else {
      step = 1.1f * p->tolerance;
      IntersectMeshEdges(self, &pt, r.edge_list[i], chain.n, chain.edges, &t_tol, &count, &step,
                         &sample, &cd, &r.loc_triad[i]);
    }
    if (!store_sample(r, i, mat, count, step, sample, cd, false))
      failed++;
    r.csi[i] = i == 0 ? dist(r.pt_list[0], tip) / L
                      : r.csi[i - 1] + dist(r.pt_list[i], r.pt_list[i - 1]) / L;
  }
  if (r.csi[r.n_sdv] > 1.0f)
    r.csi[r.n_sdv] = 1.0f;
  mark_points(r.n_sdv + 1, r.cd_points);
  if (failed > (r.n_sdv + 1) / 2 && !stepping)
    return FillSifsAtGeomPts(self, msg, frt, a2, 1, 0, 0, 0);
  r.sif_avail = CrkTrue;
  return 1;
}

int
ComputeSifs(OdcObject obj, OdcMsg msg, Edge *edge, int frt)
{
  ThreeDCrkPart *p = part_of(obj);
  if (!valid_front(p, frt) || !p->crk_options)
    return 0;
  DgbCrkOpt &opt = *p->crk_options;
  const OdcArg e = OdcPtrToArg(edge);
  bool fall_back = opt.pt_opt == 0;
  if (opt.pt_opt != 0) {
    if (p->num_verts == 0 || p->num_edges == 0) {
      utl_echo_printf("ThreeDCrk:ComputeSifs -> Invalid mesh nodes and edges.\n");
      fall_back = true;
    } else if (!FillSifsAtMeshPts(obj, msg, frt, e, 0, 0, 0, 0)) {
      utl_echo_printf("ThreeDCrk:ComputeSifs -> Error computing sif's.\n");
      fall_back = true;
    }
  }
  if (fall_back) {
    NodeSamples nodes;
    const bool at_nodes =
        p->num_verts != 0 && p->num_edges != 0 && node_samples(obj, frt, edge, &nodes);
    if (!FillSifsAtGeomPts(obj, msg, frt, e, 0, 0, 0, 0)) {
      utl_echo_printf("ThreeDCrk:ComputeSifs -> Error computing sif's.\n");
      return 0;
    }
    if (at_nodes)
      from_node_samples(p->sif_resp[frt], nodes);
    if (opt.pt_opt != 0)
      utl_echo_printf("ThreeDCrk:ComputeSifs -> sif's computed at geometry points.\n");
  }
  SifResp &r = p->sif_resp[frt];
  const int n = r.n_sdv;
  crk_repair_failed_points(n, r.loc_triad, r.ki, r.kii, r.kiii);
  if (!OdcSendMsg(obj, "closedFront", frt, 0, 0, 0, 0, 0))
    crk_treat_front_ends(opt.end_sifs_option, n, r.csi, r.ki, r.kii, r.kiii);
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(obj, "nameOf", 0, 0, 0, 0, 0, 0));
  float *modes[3] = {r.kiii, r.kii, r.ki};
  for (int smooth = 0; smooth < 2; smooth++)
    if (smooth == 0 ? opt.plt : opt.pltsmooth)
      for (int k = 0; k < 3; k++)
        Crk_PlotKs(smooth, 3 - k, n + 1, modes[k], r.csi, name ? name : "", frt, opt.pt_opt);
  if (opt.avg_Ks) {
    float s[3] = {0, 0, 0};
    for (int i = 0; i <= n; i++) {
      s[0] += r.ki[i];
      s[1] += r.kii[i];
      s[2] += r.kiii[i];
    }
    for (float &v : s)
      v /= static_cast<float>(n + 1);
    utl_echo_printf("K_I=%f  K_II=%f  K_III=%f\n", s[0], s[1], s[2]);
    char line[160];
    std::snprintf(line, sizeof line, "K_I=%f  K_II=%f  K_III=%f", s[0], s[1], s[2]);
    const char *lines[] = {"Average Stress Intensity Factor Along Crack Front:", " ", line,
                           nullptr};
    DgbBlockingMessage(lines, nullptr);
  }
  if (opt.save_sifs)
    SaveSIFHistory(obj, "saveSIFHistory", 0, 0, 0, 0, 0, 0);
  return 1;
}

OdcReturnVal
GetSifs(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  ThreeDCrkPart *p = part_of(self);
  red_setmodel(GEO_MODEL);
  int frt = -1;
  if (!p || !p->crk_options ||
      !OdcSendMsg(self, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(&frt), 0, 0, 0, 0))
    return 0;
  if (!DgbBlockingCrkSIFOpt(p->crk_options))
    return 0;
  OdcSendMsg(self, "setNumCrkFrntElems", 0, 0, 0, 0, 0, 0);
  return ComputeSifs(self, msg, edge, frt);
}

OdcReturnVal
GetSifsAuto(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  const auto *options = static_cast<const DgbCrkOpt *>(OdcArgToPtr(a2));
  ThreeDCrkPart *p = part_of(self);
  red_setmodel(GEO_MODEL);
  int frt = -1;
  if (!p || !p->crk_options || !options ||
      !OdcSendMsg(self, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(&frt), 0, 0, 0, 0))
    return 0;
  *p->crk_options = *options;
  return ComputeSifs(self, msg, edge, frt);
}
