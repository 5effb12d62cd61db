// Subregion faces next to the cracks and the segment counts of their edges for the remeshing
// after growth, and the crack-face conditions carried over to the grown faces.
#include "Gbl/gbl_autosdv.h"

#include "CrkObj/crk_sup.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_auto_int.h"
#include "Gbl/gbl_crk_int.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Brackets a switch of the current level.
struct KeepLevel {
  KeepLevel() { redPushModel(); }
  ~KeepLevel() { redPopModel(); }
  KeepLevel(const KeepLevel &) = delete;
  KeepLevel &operator=(const KeepLevel &) = delete;
};

void
ends_of(Edge *e, Vertex **v0, Vertex **v1)
{
  *v0 = *v1 = nullptr;
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  if (!eu)
    return;
  if (eu->euvu_ptr)
    *v0 = eu->euvu_ptr->vuv_ptr;
  if (eu->eueu_mate_ptr && eu->eueu_mate_ptr->euvu_ptr)
    *v1 = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
}

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

double
chord(Edge *e)
{
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  const GeoPoint p = xyz(v0), q = xyz(v1);
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

std::vector<Edge *>
edges_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> out(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_evlist(v, out.data(), n);
  return out;
}

int
nseg_of(Edge *e)
{
  return e && e->a_ptr
             ? int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(e->a_ptr), 0, 0, 0)))
             : 0;
}

// Whether the SRG edge's GEO parent is an edge of a crack-front template.
bool
template_parent(Edge *e)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetSrgEdgeParentEntity(e, GEO, &p);
  return p.type == EDGE && p.top.e && p.top.e->a_ptr &&
         reinterpret_cast<intptr_t>(sas_geo_edge(GET_TMPL, a(p.top.e->a_ptr), 0, 0, 0)) == 1;
}

int
group_of(FaceClass c)
{
  if (c == 4 || c == 5 || c == 7)
    return 0;
  if (c == 2 || c == 3 || c == 6)
    return 1;
  return 2;
}

// The mean first-segment length at v of the edges that qualify, the sum divided by the count
// plus one.
template <class Pred>
float
mean_first_length(Vertex *v, Pred qualifies)
{
  double sum = 0;
  int count = 0;
  for (Edge *e : edges_at(v)) {
    if (!qualifies(e))
      continue;
    float len = 0;
    gbl_auto_DetermineEdgeLength(e, v, &len);
    sum += len;
    count++;
  }
  return float(sum / (count + 1));
}

bool
holds_condition(Face *f, int bc_num)
{
  const int n =
      int(reinterpret_cast<intptr_t>(sas_geo_face(GET_NUMBC, a(f->a_ptr), 0, 0, 0)));
  for (int i = 0; i < n; i++)
    if (int(reinterpret_cast<intptr_t>(sas_geo_face(GET_BC, a(f->a_ptr), i, 0, 0))) == bc_num)
      return true;
  return false;
}

} // namespace

namespace gbl_auto {

int
graded_count(double big, double small, double len)
{
  if (!(small > 0) || !(big > 0))
    return 1;
  if (small >= len)
    return 1;
  // Equal sizes never fall below the smaller one: the uniform count instead.
  if (big - small <= 1e-9 * big)
    return int(std::ceil(len / small));
  const double slope = (small - big) / (len - small);
  double sum = big, last = big;
  int sizes = 1;
  // The sizes fall by at least slope * big per step, so the loop ends; the bound only guards
  // against values no model gives.
  while (last >= small && sizes < 100000) {
    last = big + slope * sum;
    sum += last;
    sizes++;
  }
  return sizes + 2;
}

std::vector<int>
share_counts(const std::vector<double> &lengths, int n)
{
  const size_t m = lengths.size();
  std::vector<int> k(m, 0);
  if (m == 0)
    return k;
  double total = 0;
  for (double l : lengths)
    total += l;
  int sum = 0;
  for (size_t i = 0; i < m; i++) {
    k[i] = nearest_int(float(lengths[i] * n), float(total));
    sum += k[i];
  }
  for (size_t j = 0; sum > n; j = (j + 1) % m, sum--)
    k[j]--;
  for (size_t j = 0; sum < n; j = (j + 1) % m, sum++)
    k[j]++;
  for (int &x : k)
    x = std::max(x, 1);
  return k;
}

} // namespace gbl_auto

int
nearest_int(float num, float den)
{
  if (num == 0.0f || den == 0.0f)
    return 0;
  const double q = double(num) / double(den);
  const double i = std::floor(q);
  return int(q - i > 0.5 ? i + 1 : i);
}

int
gbl_auto_ClassifyFace(Face *f, FaceClass *f_class)
{
  KeepLevel keep;
  red_setmodel(SRG_MODEL);
  int loops = 0, n = 0;
  red_g_nlf(f, &loops);
  red_g_nef(f, &n);
  std::vector<Edge *> edges(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, edges.data(), n);
  int front = 0, mouth = 0;
  for (Edge *e : edges) {
    const DCedge c = sas_GetDCedge(e);
    front += c == eFrntBdry;
    mouth += c == eOpenBdry;
  }
  FaceClass c = 0;
  if (loops > 1)
    c = 1;
  else if (front > 0)
    c = n == 4 ? 4 : n == 3 ? 5 : n > 4 ? 7 : 0;
  else if (mouth == 0)
    c = n == 4 ? 2 : n == 3 ? 3 : n > 4 ? 6 : 0;
  *f_class = c;
  return 1;
}

int
gbl_auto_OrderFaceByClass(Face **f_list, FaceClass *f_class, int n_faces)
{
  if (n_faces <= 1)
    return 1;
  std::vector<std::pair<Face *, FaceClass>> v;
  for (int i = 0; i < n_faces; i++)
    v.push_back({f_list[i], f_class[i]});
  std::stable_sort(v.begin(), v.end(), [](const auto &x, const auto &y) {
    return group_of(x.second) < group_of(y.second);
  });
  for (int i = 0; i < n_faces; i++) {
    f_list[i] = v[size_t(i)].first;
    f_class[i] = v[size_t(i)].second;
  }
  return 1;
}

int
gbl_auto_CurEdgeSdv(Edge *e, int *n_seg, float *ratio)
{
  *n_seg = nseg_of(e);
  const float *r = e && e->a_ptr ? reinterpret_cast<const float *>(
                                       sas_srg_edge(GET_RATIO_SE, a(e->a_ptr), 0, 0, 0))
                                 : nullptr;
  *ratio = r ? *r : 1.0f;
  return 1;
}

int
gbl_auto_DetermineEdgeLength(Edge *e, Vertex *vt, float *len)
{
  *len = 0;
  if (!e || !vt || !vt->a_ptr)
    return 0;
  Vertex *sdv = reinterpret_cast<Srgvert_attr *>(vt->a_ptr)->vv_ptr;
  if (!sdv)
    return 0;
  for (Edge *se : edges_at(sdv)) {
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetSdvEdgeParentEntity(se, SRG, &p);
    if (p.type == EDGE && p.top.e == e) {
      *len = float(chord(se));
      return 1;
    }
  }
  return 0;
}

int
gbl_auto_DetermineEdgeSdv(Edge *e, int *n_seg, float *ratio)
{
  *n_seg = 4;
  *ratio = 1.0f;
  Vertex *v0, *v1;
  ends_of(e, &v0, &v1);
  if (!v0 || !v1)
    return 0;
  const DCvt c0 = sas_GetDCvt(v0);
  const bool tip_first = c0 == vOpenBdry || c0 == vMixedBdry;
  Vertex *tip = tip_first ? v0 : v1, *other = tip_first ? v1 : v0;
  const float begin = mean_first_length(tip, [](Edge *x) {
    const DCedge c = sas_GetDCedge(x);
    return c == eOpenBdry || c == eFrntBdry || template_parent(x);
  });
  const float end = mean_first_length(other, [](Edge *x) { return nseg_of(x) >= 1; });
  if (!(begin > 0) || !(end > 0))
    return 0;
  float r = tip_first ? begin / end : end / begin;
  *ratio = std::clamp(r, 0.05f, 20.0f);
  const double len = segLength(e);
  const double big = std::max(begin, end), small = std::min(begin, end);
  if (small >= len) {
    *n_seg = 1;
    *ratio = 1.0f;
    return 1;
  }
  *n_seg = gbl_auto::graded_count(big, small, len);
  return 1;
}

int
gbl_auto_SubdivideSegment(EdgeSegment *edge_seg,
                          int seg,
                          float size_frtsdv,
                          float *ratio,
                          Edge **e_list,
                          int *e_sdv,
                          int n_edges,
                          int *given_nsdv)
{
  EdgeSegment &s = edge_seg[seg];
  auto mark_of = [&](Edge *e) -> int * {
    for (int i = 0; i < n_edges; i++)
      if (e_list[i] == e)
        return &e_sdv[i];
    return nullptr;
  };
  bool fixed = false;
  for (int i = 0; i < s.num_edges; i++)
    if (int *m = mark_of(s.edges[i]); m && *m == 1)
      fixed = true;
  if (fixed) {
    int sum = 0;
    for (int i = 0; i < s.num_edges; i++) {
      int n = 0;
      gbl_auto_CurEdgeSdv(s.edges[i], &n, ratio);
      sum += n;
    }
    if (*given_nsdv == 0)
      *given_nsdv = sum;
    return 1;
  }
  std::vector<double> lens;
  double total = 0;
  for (int i = 0; i < s.num_edges; i++) {
    lens.push_back(chord(s.edges[i]));
    total += lens.back();
  }
  int n = std::max(nearest_int(float(total), size_frtsdv), 1);
  if (*given_nsdv > 0)
    n = *given_nsdv;
  else
    *given_nsdv = n;
  const std::vector<int> k = gbl_auto::share_counts(lens, n);
  for (int i = 0; i < s.num_edges; i++) {
    red_sdv_ve(s.edges[i], k[size_t(i)], ratio, 1);
    if (int *m = mark_of(s.edges[i]))
      *m = 1;
  }
  return 1;
}

int
gbl_auto_DuplicateFaceBC(lstHandle faceLST, Face *bc_face, int bc_num)
{
  for (lstPos p = lstFIRST(faceLST); p && p != lstEND(faceLST); p = lstNEXT(faceLST, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(faceLST, p, &d);
    Face *f = d ? *reinterpret_cast<Face **>(d) : nullptr;
    // A face that holds the condition already (from an earlier step) is not given it twice.
    if (!f || f == bc_face || !f->a_ptr || holds_condition(f, bc_num))
      continue;
    if (!sas_geo_face(ADD_BC, a(f->a_ptr), bc_num, 0, 0)) {
      std::printf("Cannot attach more than 6 bc's to a face\n");
      std::fflush(stdout);
    }
  }
  return 1;
}

int
gbl_auto_ApplyBCs(void)
{
  KeepLevel keep;
  int num = 0;
  gas_GetNumCRKs(&num);
  lstHandle faces = nullptr;
  lstINIT(&faces, sizeof(Face *));
  for (int slot = 1; slot <= num; slot++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) != gasTrue || !crk)
      continue;
    const int type = int(gbl_crk::send(crk, "typeOf"));
    if (type < 1 || type > 3)
      continue;
    FillMainFaceLST(crk, GEO, faces);
    red_setmodel(GEO_MODEL);
    for (lstPos p = lstFIRST(faces); p && p != lstEND(faces); p = lstNEXT(faces, p)) {
      lstPtr d = nullptr;
      lstRETRIEVE(faces, p, &d);
      Face *f = d ? *reinterpret_cast<Face **>(d) : nullptr;
      if (!f || !f->a_ptr)
        continue;
      const int bc = int(reinterpret_cast<intptr_t>(sas_geo_face(GET_BC, a(f->a_ptr), 0, 0, 0)));
      if (bc != -1) {
        gbl_auto_DuplicateFaceBC(faces, f, bc);
        break;
      }
    }
  }
  lstFREE(&faces);
  return 1;
}
