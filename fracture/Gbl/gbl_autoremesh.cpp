// The remeshing after crack growth, without a user in the loop: the subregion edges near the
// cracks subdivided again, the crack faces and the surface remeshed with retries of the
// meshing factors, the face check, and for the finite-element route the crack-front
// subvolumes and the volume mesh.
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_autosdv.h"

#include "CrkObj/crk_sup.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_auto_int.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkfrtreg.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_mshqual.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Msh/msh_face.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_collect.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using gbl_auto::ends_of;
using gbl_auto::KeepLevel;
using gbl_auto::xyz;

using gbl_crk::arg;
using gbl_crk::send;

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

using gbl_crk::solid_cracks;

float
front_length(OdcObject crk)
{
  float l = 0;
  send(crk, "totalFrontLength", arg(&l));
  return l;
}

// The elements along the crack's fronts: the caller's count, the crack's own, or with one
// crack the step's entry of the element table; small counts take the fallback.
int
front_elements(OdcObject crk, int num_pts, int n_cracks, int fallback)
{
  int n = num_pts > 0 ? num_pts : int(send(crk, "getNumCrkFrntElems"));
  const GblAutoState *s = gbl_auto_state();
  if (n_cracks == 1 && s->auto_prop.num_elem_opt) {
    const int k = gbl_auto_StepElements(s->cur_step);
    const int last = gbl_auto_StepElements(1 << 30);
    n = k > 0 ? k : last;
  }
  return n <= 1 ? fallback : n;
}

double
dist(GeoPoint p, GeoPoint q)
{
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

bool
min_subdivision(Edge *e)
{
  return e && e->a_ptr &&
         reinterpret_cast<intptr_t>(sas_srg_edge(TST_MINSUBDV_SE, a(e->a_ptr), 0, 0, 0)) == 1;
}

int
nseg(Edge *e)
{
  return e && e->a_ptr
             ? int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(e->a_ptr), 0, 0, 0)))
             : 0;
}

Edge *
geo_parent_edge(Edge *srg)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetSrgEdgeParentEntity(srg, GEO, &p);
  return p.type == EDGE ? p.top.e : nullptr;
}

Face *
geo_parent_face(Face *srg)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetSrgFaceParentEntity(srg, GEO, &p);
  return p.type == FACE ? p.top.f : nullptr;
}

bool
template_edge(Edge *geo)
{
  return geo && geo->a_ptr &&
         reinterpret_cast<intptr_t>(sas_geo_edge(GET_TMPL, a(geo->a_ptr), 0, 0, 0)) == 1;
}

bool
retained(Face *geo)
{
  return geo && geo->a_ptr &&
         reinterpret_cast<intptr_t>(sas_geo_face(GET_RETAIN, a(geo->a_ptr), 0, 0, 0)) == 1;
}

std::vector<Face *>
faces_around(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face *> out(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_f_on_e(e, out.data(), n);
  return out;
}

void
subdivide(Edge *e, int n, float ratio, int flag)
{
  red_sdv_ve(e, n, &ratio, flag);
}

// A one-point collection standing for a subregion face.
void
mesh_one(Face *f, int (*mesher)(gblPtCollection *))
{
  Map_pnt mp{};
  gbl_mappt_face(SRG, f, &mp);
  gblPtCollection col{1, &mp};
  mesher(&col);
}

struct ListedFace {
  Face *f;
  FaceClass c;
  float target;
};

// Classifies and orders the faces (fronts first), gathers the distinct edges of their first
// loops and subdivides each face to its target; edges still at their least subdivision start
// at 4 segments and stay open to change, the others are fixed.
void
subdivide_listed(std::vector<ListedFace> &faces, bool all_open)
{
  for (ListedFace &lf : faces)
    gbl_auto_ClassifyFace(lf.f, &lf.c);
  std::stable_sort(faces.begin(), faces.end(), [](const ListedFace &x, const ListedFace &y) {
    auto group = [](FaceClass c) {
      return c == 4 || c == 5 || c == 7 ? 0 : c == 2 || c == 3 || c == 6 ? 1 : 2;
    };
    return group(x.c) < group(y.c);
  });
  std::vector<FaceData> data;
  for (const ListedFace &lf : faces)
    data.push_back(FaceData{lf.f, SRG});
  gblFaceCollection col{int(data.size()), data.data()};
  int n_edges = 0;
  red_GetNumEdgesOnFaces(&col, &n_edges);
  std::vector<Edge *> edges(size_t(n_edges > 0 ? n_edges : 1), nullptr);
  if (n_edges > 0 && red_GetAllEdgesOnFaces(&col, n_edges, edges.data()) != 1)
    n_edges = 0;
  std::vector<int> marks(size_t(n_edges > 0 ? n_edges : 1), 1);
  for (int i = 0; i < n_edges; i++)
    if (all_open || min_subdivision(edges[size_t(i)])) {
      subdivide(edges[size_t(i)], 4, 1.0f, 1);
      marks[size_t(i)] = 0;
    }
  red_setmodel(SRG_MODEL);
  for (const ListedFace &lf : faces)
    gbl_auto_SubdivideEdges(lf.f, lf.c, lf.target, edges.data(), marks.data(), n_edges);
}

// The unit vector from a vertex of an edge towards its other end.
GeoPoint
direction(Edge *e, Vertex *from)
{
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  const GeoPoint p = xyz(from), q = xyz(from == v0 ? v1 : v0);
  const double l = dist(p, q);
  return l > 0 ? GeoPoint{float((q.x - p.x) / l), float((q.y - p.y) / l), float((q.z - p.z) / l)}
               : GeoPoint{0, 0, 0};
}

// The listed edges off the fronts at v that continue e beyond v (running the other way from
// it), the straightest first.
std::vector<Edge *>
continuing_edges(Edge *e, Vertex *v, const std::vector<Edge *> &edges)
{
  const GeoPoint d = direction(e, v);
  std::vector<std::pair<double, Edge *>> found;
  for (Edge *o : red_vertex_edges(v)) {
    if (o == e || std::find(edges.begin(), edges.end(), o) == edges.end() ||
        sas_GetDCedge(o) == eFrntBdry || nseg(o) < 1)
      continue;
    const GeoPoint od = direction(o, v);
    const double dot = d.x * od.x + d.y * od.y + d.z * od.z;
    if (dot <= -0.9)
      found.emplace_back(dot, o);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto &x, const auto &y) { return x.first < y.first; });
  std::vector<Edge *> out;
  for (const auto &f : found)
    out.push_back(f.second);
  return out;
}

bool
on_front(Vertex *v)
{
  const std::vector<Edge *> at = red_vertex_edges(v);
  return std::any_of(at.begin(), at.end(), [](Edge *o) { return sas_GetDCedge(o) == eFrntBdry; });
}

Vertex *
far_end(Edge *e, Vertex *v)
{
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  return v == v0 ? v1 : v0;
}

double
edge_length(Edge *e)
{
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  return v0 && v1 ? dist(xyz(v0), xyz(v1)) : 0;
}

// A crack-face edge regraded behind a band.
struct Regrade {
  Edge *e;
  int n0; ///< its count before
  double len;
  bool at0;                  ///< the finer segments lie at its first end
  double fine;               ///< the segment of the edge it continues, at that end
  std::vector<Edge *> chain; ///< rows from that edge to the one on the front (empty: none)
  double behind;             ///< the chain's length: the distance from the front to its near end
  double size;               ///< the crack's element size the rows grade up to
  int n;
  float ratio;
};

// The count of an edge: its regrade's when it has one.
int
planned_count(Edge *e, const std::vector<Regrade> &out)
{
  for (const Regrade &r : out)
    if (r.e == e)
      return r.n;
  return nseg(e);
}

// The step d of m segments continuing linearly from the finer one beside the edge: fine, then
// fine + d, fine + 2 d, ... over the edge's length.
double
grading_step(const Regrade &r, int m)
{
  return m > 1 ? 2 * (r.len - m * r.fine) / (double(m) * (m + 1)) : r.len - r.fine;
}

// Segments continuing linearly from the finer one beside the edge: fine, then f, f + d, ...,
// with each step d = f - fine; the ratio of first over last from the edge's first end, 1 for
// one segment. False when the segments would not grow.
bool
continued_grading(const Regrade &r, int m, float *ratio)
{
  const double d = grading_step(r, m);
  if (!(d > 0))
    return false;
  const double f = r.fine + d, l = f + (m - 1) * d;
  *ratio = m > 1 ? float(r.at0 ? f / l : l / f) : 1.0f;
  return true;
}

// The segment of an edge at its end away from the front: the last of its regrade from the
// front, else its mean.
double
outer_segment(Edge *e, const std::vector<Regrade> &out)
{
  for (const Regrade &r : out)
    if (r.e == e && !r.chain.empty() && r.n > 1 && r.ratio != 1.0f)
      return r.fine + r.n * grading_step(r, r.n);
  return edge_length(e) / std::max(planned_count(e, out), 1);
}

// Whether the regrades from the front turn the loop of a face odd where the others leave it
// even.
bool
odd_by_regrades(const std::vector<Edge *> &loop, const std::vector<Regrade> &out)
{
  int with = 0, without = 0;
  for (Edge *e : loop) {
    const int n = planned_count(e, out);
    with += n;
    without += n;
    for (const Regrade &r : out)
      if (r.e == e && !r.chain.empty())
        without += r.n0 - n;
  }
  return without % 2 == 0 && with % 2 == 1;
}

// Crack-face edges at their least cut that continue an edge of much finer segments (the band
// and the rows of the strips grown before it) are graded up from that fine size, so that the
// rows behind a band do not jump from its width to the crack's element size at once.
//
// An edge whose fine side leads through a chain of rows to a front takes the rows a first
// meshing would give it: from the band's width at the front the segments grade linearly up to
// the crack's element size (the faces' target, or the edge's own cut when longer), their count
// over the distance from the front to the edge's far end fitted with the mean of the two sizes;
// the edge takes what the chain's rows leave of that count, never fewer than it has, its
// segments continuing linearly from the finer one beside it. Such counts may turn odd: a face
// whose loop would turn odd has those edges take one segment more, and the two opposite sides
// of a four-sided face keep one count, so that each face keeps the even loop the quadrilateral
// mesher needs and its map.
//
// Any other such edge (fine at both ends, as a mouth between two tips, or a fine side that
// leads to no front) is graded from the finer end: segments from the fine size w to the last
// one with the mean (w + uniform) / 2, the count kept even when it was.
void
grade_behind_bands(const std::vector<ListedFace> &faces)
{
  std::vector<Edge *> edges;
  for (const ListedFace &lf : faces)
    for (Edge *e : red_face_edges(lf.f))
      if (std::find(edges.begin(), edges.end(), e) == edges.end())
        edges.push_back(e);
  auto target_of = [&faces](Edge *e) {
    double t = 0;
    for (const ListedFace &lf : faces) {
      const std::vector<Edge *> fe = red_face_edges(lf.f);
      if (lf.target > 0 && std::find(fe.begin(), fe.end(), e) != fe.end() &&
          (t == 0 || lf.target < t))
        t = lf.target;
    }
    return t;
  };
  std::vector<Regrade> out;
  for (Edge *e : edges) {
    const int n = nseg(e);
    if (n < 1 || sas_GetDCedge(e) == eFrntBdry || !min_subdivision(e))
      continue;
    Vertex *ends[2];
    ends_of(e, &ends[0], &ends[1]);
    if (!ends[0] || !ends[1] || ends[0] == ends[1])
      continue;
    const double len = dist(xyz(ends[0]), xyz(ends[1]));
    const double uniform = len / n;
    double fine[2] = {0, 0};
    Edge *next[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; k++)
      for (Edge *o : continuing_edges(e, ends[k], edges)) {
        const double seg = edge_length(o) / nseg(o);
        if (seg > 0 && (fine[k] == 0 || seg < fine[k])) {
          fine[k] = seg;
          next[k] = o;
        }
      }
    // With fine segments at both ends the finer one leads.
    const bool ok0 = fine[0] > 0 && 2 * fine[0] < uniform;
    const bool ok1 = fine[1] > 0 && 2 * fine[1] < uniform;
    if (!ok0 && !ok1)
      continue;
    if (ok0 && ok1 && fine[0] == fine[1])
      continue;
    const bool at0 = ok0 && (!ok1 || fine[0] < fine[1]);
    const double w = at0 ? fine[0] : fine[1];
    Regrade r{e, n, len, at0, w, {}, 0, 0, n, 1.0f};
    // The chain of rows towards the front, each the straightest continuation of the one before.
    bool reached = false;
    if (!(ok0 && ok1)) {
      Vertex *at = ends[at0 ? 0 : 1];
      for (Edge *c = next[at0 ? 0 : 1]; c && r.chain.size() < edges.size();) {
        r.chain.push_back(c);
        r.behind += edge_length(c);
        Vertex *v = far_end(c, at);
        if ((reached = on_front(v)))
          break;
        const std::vector<Edge *> more = continuing_edges(c, v, edges);
        c = more.empty() || std::find(r.chain.begin(), r.chain.end(), more[0]) != r.chain.end()
                ? nullptr
                : more[0];
        at = v;
      }
    }
    if (!reached) {
      r.chain.clear();
      r.behind = 0;
      int m = int(std::ceil(2 * len / (w + uniform) - 1e-4));
      if (n % 2 == 0 && m % 2 == 1)
        m++;
      const double last = 2 * len / m - w;
      if (m <= n || !(last > w))
        continue;
      r.n = m;
      r.ratio = float(at0 ? w / last : last / w);
    } else {
      r.size = std::max(target_of(e), uniform);
    }
    out.push_back(r);
  }
  // Nearer the front first, so that a chain counts the rows its edges take.
  std::stable_sort(out.begin(), out.end(),
                   [](const Regrade &x, const Regrade &y) { return x.behind < y.behind; });
  for (Regrade &r : out) {
    if (r.chain.empty())
      continue;
    r.fine = outer_segment(r.chain.front(), out);
    Edge *band = r.chain.back();
    const double w = edge_length(band) / std::max(planned_count(band, out), 1);
    int rows = 0;
    for (Edge *c : r.chain)
      rows += planned_count(c, out);
    const double x = r.behind + r.len;
    const int m = std::max(int(std::ceil(2 * x / (w + std::max(r.size, w)) - 1e-4)) - rows, r.n0);
    float ratio = 1.0f;
    if (continued_grading(r, m, &ratio)) {
      r.n = m;
      r.ratio = ratio;
    }
  }
  // A regrade of a chain to another count.
  auto regrade = [&out](Edge *e, int m) {
    for (Regrade &r : out) {
      float ratio = 1.0f;
      if (r.e == e && !r.chain.empty() && r.n != m && m >= 1 && continued_grading(r, m, &ratio)) {
        r.n = m;
        r.ratio = ratio;
        return true;
      }
    }
    return false;
  };
  auto shares_end = [](Edge *a, Edge *b) {
    Vertex *a0, *a1, *b0, *b1;
    ends_of(a, &a0, &a1);
    ends_of(b, &b0, &b1);
    return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
  };
  for (int pass = 0, changed = 1; changed && pass < 8; pass++) {
    changed = 0;
    for (const ListedFace &lf : faces) {
      const std::vector<Edge *> fe = red_face_edges(lf.f);
      if (fe.size() == 4)
        for (size_t i = 0; i < 3; i++)
          for (size_t j = i + 1; j < 4; j++) {
            const int a = planned_count(fe[i], out), b = planned_count(fe[j], out);
            if (shares_end(fe[i], fe[j]) || a == b || nseg(fe[i]) != nseg(fe[j]))
              continue;
            // The smaller side is raised; one that keeps its count brings the other back to it.
            Edge *lo = a < b ? fe[i] : fe[j], *hi = a < b ? fe[j] : fe[i];
            changed |= regrade(lo, std::max(a, b)) || regrade(hi, std::min(a, b));
          }
      if (odd_by_regrades(fe, out))
        for (Regrade &r : out)
          if (!r.chain.empty() && std::find(fe.begin(), fe.end(), r.e) != fe.end() &&
              r.n % 2 != r.n0 % 2)
            changed |= regrade(r.e, r.n + 1);
    }
  }
  // A face whose loop the passes left odd has its edges keep their counts.
  for (bool reverted = true; reverted;) {
    reverted = false;
    for (const ListedFace &lf : faces) {
      const std::vector<Edge *> fe = red_face_edges(lf.f);
      if (odd_by_regrades(fe, out))
        for (Regrade &r : out)
          if (!r.chain.empty() && r.n != r.n0 && std::find(fe.begin(), fe.end(), r.e) != fe.end()) {
            r.n = r.n0;
            r.ratio = 1.0f;
            reverted = true;
          }
    }
  }
  for (const Regrade &r : out)
    if (r.n != r.n0 || r.ratio != 1.0f)
      subdivide(r.e, r.n, r.ratio, 1);
}

// The edges that run from a crack tip into the body get their graded subdivision.
void
grade_tip_edges()
{
  std::vector<Edge *> tips;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    if (sas_GetDCedge(e) != eNot)
      continue;
    Vertex *v0, *v1;
    ends_of(e, &v0, &v1);
    auto at_tip = [](Vertex *v) {
      const DCvt c = v ? sas_GetDCvt(v) : vNot;
      return c == vOpenBdry || c == vMixedBdry;
    };
    if (at_tip(v0) || at_tip(v1))
      tips.push_back(e);
  }
  for (Edge *e : tips) {
    int n = 4;
    float ratio = 1.0f;
    gbl_auto_DetermineEdgeSdv(e, &n, &ratio);
    subdivide(e, n, ratio, 1);
  }
}

void
set_params(float f, float b)
{
  gblSetMeshParams(1, f, b, 0, 1);
}

} // namespace

int
gbl_auto_ChkFREEFace(void)
{
  KeepLevel keep;
  for (Face *f : red_level_ring<Face>(MSH_MODEL, FACE)) {
    Mesh_f_type t{};
    red_chk_bemface(f, &t);
    if (int(t) == 0)
      return 0;
  }
  return 1;
}

int
gbl_auto_SdvMeshAdj(int surf_size)
{
  KeepLevel keep;
  const int nsdv = surf_size == 3 ? 3 : 2;
  struct Mouth {
    Face *f;
    Edge *e;
    OdcObject crk;
  };
  std::vector<Mouth> mouths;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    if (sas_GetDCedge(e) != eOpenBdry)
      continue;
    Edge *g = geo_parent_edge(e);
    if (!g || template_edge(g))
      continue;
    OdcObject crk = 0;
    sas_GetCrkGeoEdge(g, &crk);
    for (Face *f : faces_around(e))
      if (sas_GetDCface(f) == fNot &&
          std::none_of(mouths.begin(), mouths.end(), [f](const Mouth &m) { return m.f == f; }))
        mouths.push_back({f, e, crk});
  }
  for (const Mouth &m : mouths) {
    red_setmodel(SRG_MODEL);
    float mlen = 0;
    if (m.crk)
      send(m.crk, "crackMouthLength", arg(&mlen));
    Vertex *t0 = nullptr, *t1 = nullptr;
    if (m.crk)
      send(m.crk, "getTipVertices", 0, arg(&t0), arg(&t1));
    red_setmodel(SRG_MODEL);
    const GeoPoint T0 = xyz(t0), T1 = xyz(t1);
    const int ms = std::max(nseg(m.e), 1);
    const double len = segLength(m.e) / ms;
    std::vector<Face *> listed;
    for (Edge *e : red_face_edges(m.f)) {
      Edge *g = geo_parent_edge(e);
      if ((g && template_edge(g)) || sas_GetDCedge(e) != eNot || nseg(e) > 1)
        continue;
      bool keep_mesh = false;
      for (Face *f : faces_around(e))
        keep_mesh = keep_mesh || retained(geo_parent_face(f));
      if (keep_mesh)
        continue;
      Vertex *v0, *v1;
      ends_of(e, &v0, &v1);
      const double elen = segLength(e);
      const double d[4] = {dist(xyz(v0), T0), dist(xyz(v0), T1), dist(xyz(v1), T0),
                           dist(xyz(v1), T1)};
      auto near = [&](double lim) {
        return std::any_of(std::begin(d), std::end(d), [lim](double x) { return x <= lim; });
      };
      const bool refine = surf_size == 1   ? elen > 2 * len && near(2 * mlen)
                          : surf_size == 2 ? elen > 1.5 * len && near(4 * mlen)
                                           : elen > len;
      if (!refine)
        continue;
      for (Face *f : faces_around(e))
        if (f != m.f && sas_GetDCface(f) == fNot)
          listed.push_back(f);
      subdivide(e, elen > 2 * mlen && near(2 * mlen) ? 2 * nsdv : nsdv, 1.0f, 1);
    }
    for (Face *f : listed) {
      int nv = 0;
      red_g_nvf(f, &nv);
      if (nv <= 4)
        mesh_one(f, gbl_msh_nopoints_ArbReg);
    }
    mesh_one(m.f, gbl_msh_auto_ArbReg);
    gbl_msh_correct_one(m.f);
  }
  return 1;
}

int
gbl_auto_Remesh_TUL(int num_pts, int all_tris, float *surf_trans, float *surf_bdry, int surf_size)
{
  red_setmodel(SRG_MODEL);
  if (red_chk_nonmanifold(SRG_MODEL) != 1)
    return 0;
  const std::vector<OdcObject> cracks = solid_cracks();
  const int nc = int(cracks.size());
  for (OdcObject crk : cracks) {
    int flag = 0;
    float radius = 0;
    send(crk, "getFrontRegion", arg(&flag), arg(&radius));
    if (!(radius > 0))
      radius = 0;
    const std::vector<Face *> faces = gbl_crk_main_faces(crk, SRG);
    const int n = front_elements(crk, num_pts, nc, 24);
    float w = front_length(crk) / float(n);
    if (radius < w)
      w = radius;
    red_setmodel(SRG_MODEL);
    for (Face *f : faces) {
      FaceClass c = 0;
      gbl_auto_ClassifyFace(f, &c);
      if (c == 4 || c == 5 || c == 7)
        gbl_auto_AddSRGFace(f, w);
    }
  }
  std::vector<ListedFace> listed;
  for (OdcObject crk : cracks) {
    const int n = front_elements(crk, num_pts, nc, 4);
    const float target = front_length(crk) / float(n + 1);
    for (Face *f : gbl_crk_main_faces(crk, SRG))
      listed.push_back({f, 0, target});
  }
  red_setmodel(SRG_MODEL);
  subdivide_listed(listed, false);
  red_setmodel(SRG_MODEL);
  grade_behind_bands(listed);
  grade_tip_edges();
  red_setmodel(SRG_MODEL);
  if (all_tris == 1) {
    gblSetMeshSpace(1);
    set_params(*surf_trans, *surf_bdry);
    std::vector<Face *> crack_faces;
    for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE))
      if (sas_GetDSface(f) == sMain)
        crack_faces.push_back(f);
    for (Face *f : crack_faces) {
      float tol = 0;
      msh_get_tolerance(f, &tol);
      msh_auto_arbitrary(f, tol);
      gbl_msh_correct_one(f);
    }
  }
  if (surf_size != 0)
    gbl_auto_SdvMeshAdj(surf_size);
  red_setmodel(SRG_MODEL);
  set_params(1.3f, 0.8f);
  gbl_msh_auto_retain();
  if (!gbl_auto_ChkFREEFace()) {
    set_params(1.45f, 1.0f);
    gbl_msh_auto_retain();
  }
  red_setmodel(SRG_MODEL);
  return gbl_auto_ChkFREEFace();
}

int
gbl_auto_Remesh_FEM(int *chop,
                    int num_front_elems,
                    float *surf_trans,
                    float *surf_bdry,
                    float *vol_trans,
                    int surf_size,
                    int shell_flag)
{
  const std::vector<OdcObject> cracks = solid_cracks();
  if (*chop != -1) {
    gbl_set_elemtype(1);
    float max_radius = 0;
    for (OdcObject crk : cracks) {
      int flag = 0;
      float radius = 0;
      double sum = 0;
      int count = 0;
      {
        KeepLevel keep;
        red_setmodel(GEO_MODEL);
        send(crk, "getFrontRegion", arg(&flag), arg(&radius));
        if (flag == 0 || flag == 2)
          continue;
        if (!(radius > 0)) {
          radius = 0;
          max_radius = 0;
        }
        const int nf = gbl_crk::num_fronts(crk);
        for (int q = 0; q < nf; q++) {
          Vertex *tips[2] = {nullptr, nullptr};
          send(crk, "getTipVertices", q, arg(&tips[0]), arg(&tips[1]));
          for (Vertex *t : tips)
            for (Edge *e : t ? red_vertex_edges(t) : std::vector<Edge *>{}) {
              const DCedge c = sas_GetDCedge(e);
              const DSentity side = sas_GetDSedge(e);
              if (side == sMain && (c == eOpenBdry || c == eSurf)) {
                sum += segLength(e);
                count++;
              }
            }
        }
      }
      int num_sdv = num_front_elems;
      if (num_sdv == 0) {
        num_sdv = int(send(crk, "getNumCrkFrntElems"));
        if (num_sdv <= 3)
          num_sdv = 24;
      }
      const float L = front_length(crk);
      const float sdv_len = L / float(num_sdv);
      // Without surface edges at the tips the element length along the front stands in.
      if (radius == 0)
        radius = count > 0 ? std::min(float(sum / count) / 2, sdv_len) : sdv_len;
      int nsdv =
          num_front_elems != 0 ? num_front_elems : std::min(num_sdv, 1 + nearest_int(L, radius));
      const int nf = gbl_crk::num_fronts(crk);
      for (int q = 0; q < nf; q++) {
        // An edge of this front: the crack's first front edge stands for its first front only.
        Edge *edge = nullptr;
        Vertex *t0 = nullptr, *t1 = nullptr;
        lstHandle elst = nullptr;
        send(crk, "getFrontELST", q, arg(&elst));
        if (elst && lstSIZE(elst) > 0) {
          lstPtr d = nullptr;
          lstRETRIEVE(elst, lstFIRST(elst), &d);
          edge = d ? *reinterpret_cast<Edge **>(d) : nullptr;
        }
        if (!edge)
          return -1;
        send(crk, "getTipVertices", q, arg(&t0), arg(&t1));
        CrkObjEdgeDsc dsc{long(crk), edge, t0};
        if (!gbl_add_crkfrtreg_auto(&dsc, &radius, &nsdv, chop))
          return -1;
        max_radius = std::max(max_radius, radius);
      }
    }
    gbl_set_elemtype(0);
    {
      KeepLevel keep;
      std::vector<std::pair<Edge *, float>> taken;
      for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
        if (sas_GetDSedge(e) != sMain)
          continue;
        Edge *g = geo_parent_edge(e);
        OdcObject crk = 0;
        if (!g || sas_GetCrkGeoEdge(g, &crk) == 0 || !crk || !min_subdivision(e))
          continue;
        int num_sdv = int(send(crk, "getNumCrkFrntElems"));
        if (num_sdv == 0)
          num_sdv = 24;
        const float L = front_length(crk);
        const float r = 2 * max_radius > L / float(num_sdv) ? L / float(num_sdv) : max_radius;
        taken.push_back({e, r});
      }
      red_setmodel(SRG_MODEL);
      const float t = gbl_auto_state()->auto_prop.transition;
      for (auto [e, r] : taken) {
        int n = 1 + nearest_int(segLength(e), r);
        n = int(float(n) * t + 0.5f);
        if (n > 1)
          subdivide(e, n, 1.0f, 1);
      }
      std::vector<Edge *> near;
      for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
        Edge *g = geo_parent_edge(e);
        if (!g || template_edge(g) || sas_EdgeIsPartOfCrk(e) != 0)
          continue;
        Vertex *v0, *v1;
        ends_of(g, &v0, &v1);
        bool take = false;
        for (Vertex *v : {v0, v1}) {
          if (!v)
            continue;
          take = take || sas_VtIsPartOfCrk(v) != 0;
          for (Edge *o : red_vertex_edges(v))
            take = take || (o != g && template_edge(o));
        }
        if (take)
          near.push_back(e);
      }
      red_setmodel(SRG_MODEL);
      for (Edge *e : near) {
        int n = 4;
        float ratio = 1.0f;
        gbl_auto_DetermineEdgeSdv(e, &n, &ratio);
        subdivide(e, n, ratio, 1);
      }
    }
    if (surf_size != 0)
      gbl_auto_SdvMeshAdj(surf_size);
    set_params(*surf_trans, *surf_bdry);
    for (OdcObject crk : cracks) {
      KeepLevel keep;
      std::vector<Face *> srg;
      for (Face *m : red_level_ring<Face>(MSH_MODEL, FACE)) {
        if (sas_FaceIsPartOfCrkObj(m, crk) == 0 || sas_GetDSface(m) != sMain || !m->a_ptr)
          continue;
        Face *sdv = reinterpret_cast<Face *>(sas_msh_face(GET_M_V_PTR, a(m->a_ptr), 0, 0, 0));
        if (!sdv || !sdv->a_ptr)
          continue;
        Mesh_f_type t{};
        red_chk_bemface(m, &t);
        const bool meshed =
            reinterpret_cast<intptr_t>(sas_sdv_face(TST_MESH_FLAG, a(sdv->a_ptr), 0, 0, 0)) == 1;
        if (meshed && int(t) != 0)
          continue;
        Face *s = reinterpret_cast<Face *>(sas_sdv_face(GET_V_S_PTR, a(sdv->a_ptr), 0, 0, 0));
        if (s && std::find(srg.begin(), srg.end(), s) == srg.end())
          srg.push_back(s);
      }
      red_setmodel(SRG_MODEL);
      for (Face *f : srg) {
        float tol = 0;
        msh_get_tolerance(f, &tol);
        msh_auto_arbitrary(f, tol);
      }
    }
  }
  float f = *surf_trans, b = *surf_bdry;
  set_params(f, b);
  gblSetMeshSurfSize(surf_size);
  gblSetMeshSpace(1);
  gbl_msh_auto();
  int status = 0;
  for (int k = 0; k < 3; k++) {
    status = gbl_auto_ChkFREEFace();
    if (status)
      break;
    // The factors are sizes: the ladder down ends before a rung would take one of them to
    // (or, by rounding, next to) zero.
    constexpr float kLeastFactor = 0.01f;
    if (!(f - 0.1f >= kLeastFactor) || !(b - 0.05f >= kLeastFactor))
      break;
    f -= 0.1f;
    b -= 0.05f;
    set_params(f, b);
    gbl_msh_auto();
  }
  if (!status) {
    f = *surf_trans;
    b = *surf_bdry;
    for (int k = 0; k < 3; k++) {
      status = gbl_auto_ChkFREEFace();
      if (status)
        break;
      f += 0.1f;
      b += 0.05f;
      set_params(f, b);
      gbl_msh_auto();
    }
  }
  gbl_msh_correct(1);
  if (shell_flag == 1)
    return status;
  if (!status)
    return 0;
  float v = *vol_trans;
  for (int k = 0; k < 3; k++) {
    if (gbl_msh3d_automatic() == 1)
      return 1;
    gbl_msh_correct(1);
    v += 0.1f;
    msh3d_set_factor(&v);
  }
  return 0;
}

int
gbl_auto_InitMesh(void)
{
  red_setmodel(SRG_MODEL);
  if (gbl_auto_ChkFREEFace())
    return 1;
  red_setmodel(SRG_MODEL);
  if (red_chk_nonmanifold(SRG_MODEL) != 1)
    return 0;
  std::vector<ListedFace> listed;
  for (OdcObject crk : solid_cracks()) {
    const float target = front_length(crk) / 25.0f;
    for (Face *f : gbl_crk_main_faces(crk, SRG))
      listed.push_back({f, 0, target});
  }
  red_setmodel(SRG_MODEL);
  subdivide_listed(listed, true);
  grade_tip_edges();
  std::vector<Edge *> others;
  for (Face *f : red_level_ring<Face>(SRG_MODEL, FACE)) {
    Face *g = geo_parent_face(f);
    if (!g || retained(g) || sas_FaceIsPartOfCrk(g) != 0)
      continue;
    for (Edge *e : red_face_edges(f)) {
      Edge *ge = geo_parent_edge(e);
      if (!ge || sas_GetDCedge(ge) != eNot)
        continue;
      Vertex *v0, *v1;
      ends_of(ge, &v0, &v1);
      if (!v0 || !v1 || sas_GetDCvt(v0) != vNot || sas_GetDCvt(v1) != vNot)
        continue;
      for (Face *o : faces_around(e)) {
        Face *og = o != f ? geo_parent_face(o) : nullptr;
        if (og && !retained(og) && std::find(others.begin(), others.end(), e) == others.end())
          others.push_back(e);
      }
    }
  }
  red_setmodel(SRG_MODEL);
  for (Edge *e : others)
    if (min_subdivision(e))
      subdivide(e, 4, 1.0f, 0);
  set_params(1.3f, 0.8f);
  gbl_msh_auto();
  if (!gbl_auto_ChkFREEFace()) {
    set_params(1.45f, 1.0f);
    gbl_msh_auto();
  }
  red_setmodel(SRG_MODEL);
  return gbl_auto_ChkFREEFace();
}
