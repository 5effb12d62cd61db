// A crack started or grown from a collection of geometry faces: the faces torn into pairs, the
// edges with four outside uses torn and the others made front edges, the vertices where torn
// edges meet torn, on all five levels; then every code of the crack set and its main-side and
// front edges subdivided again; a growth keeps the meshes and cuts of the crack faces it does
// not reach.

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_orient.h"
#include "Red/red_tearhier.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace {

// A working list of the program allocator, freed on every path.
template <class T> struct Work {
  T *p = nullptr;
  explicit Work(int n)
  {
    p = static_cast<T *>(utl_calloc(static_cast<std::size_t>(n > 0 ? n : 1), sizeof(T)));
  }
  ~Work()
  {
    utl_free(p);
  }
  Work(const Work &) = delete;
  Work &operator=(const Work &) = delete;
  bool grow(int n)
  {
    void *q = utl_realloc(p, static_cast<std::size_t>(n) * sizeof(T));
    if (!q)
      return false;
    p = static_cast<T *>(q);
    return true;
  }
};

// Five use lists of one kind, each with room for cap entries.
template <class T> struct Levels {
  Work<T *> l[5];
  explicit Levels(int cap)
      : l{Work<T *>(cap), Work<T *>(cap), Work<T *>(cap), Work<T *>(cap), Work<T *>(cap)}
  {}
  bool ok() const
  {
    for (const Work<T *> &x : l)
      if (!x.p)
        return false;
    return true;
  }
};

// Whether the sorted list holds the item.
template <class T>
bool
listed(const std::vector<T *> &sorted, T *x)
{
  return std::binary_search(sorted.begin(), sorted.end(), x, std::less<T *>());
}

// The crack's main-side and front edges, but for those in the sorted list of kept ones.
std::vector<Edge *>
crack_edges_to_clear(OdcObject crk, const std::vector<Edge *> &kept = {})
{
  std::vector<Edge *> out;
  for (Edge *e : rh_edges(GEO))
    if (sas_EdgeIsPartOfCrkObj(e, crk) &&
        (sas_GetDSedge(e) == sMain || sas_GetDCedge(e) == eFrntBdry) && !listed(kept, e))
      out.push_back(e);
  return out;
}

// The crack's faces split in two: those the growth reaches (a vertex on the crack's front or
// on a face about to be torn), whose meshes go, and the others, which keep their meshes and
// whose edges (sorted) keep their cuts.
void
faces_reached(OdcObject crk,
              const gblFaceCollection *face_col,
              std::vector<Face *> *reached,
              std::vector<Edge *> *kept_edges)
{
  red_setmodel(GEO_MODEL);
  std::vector<Vertex *> reach;
  for (Edge *e : rh_edges(GEO))
    if (sas_EdgeIsPartOfCrkObj(e, crk) && sas_GetDCedge(e) == eFrntBdry) {
      Vertex *v1 = nullptr, *v2 = nullptr;
      red_g_ve(e, &v1, &v2);
      reach.push_back(v1);
      reach.push_back(v2);
    }
  for (int i = 0; face_col && i < face_col->num_faces; i++)
    for (Vertex *v : red_face_vertices(face_col->face_data[i].face))
      reach.push_back(v);
  std::sort(reach.begin(), reach.end(), std::less<Vertex *>());
  kept_edges->clear();
  for (Face *f : rh_faces(GEO)) {
    if (!sas_FaceIsPartOfCrkObj(f, crk))
      continue;
    const std::vector<Vertex *> vs = red_face_vertices(f);
    if (std::any_of(vs.begin(), vs.end(), [&reach](Vertex *v) { return listed(reach, v); })) {
      reached->push_back(f);
      continue;
    }
    for (Edge *e : red_face_edges(f))
      kept_edges->push_back(e);
  }
  std::sort(kept_edges->begin(), kept_edges->end(), std::less<Edge *>());
  kept_edges->erase(std::unique(kept_edges->begin(), kept_edges->end()), kept_edges->end());
}

// Entries of the per-face region array that named the killed region take the kept one.
void
patch_regions(Region **newr, int n, int rkill, Region *r1, Region *r2)
{
  Region *killed = rkill == 1 ? r1 : rkill == 2 ? r2 : nullptr;
  if (!killed)
    return;
  Region *kept = rkill == 1 ? r2 : r1;
  bool present = false;
  for (int i = 0; i < n; i++)
    present = present || newr[i] == killed;
  if (!present)
    return;
  for (int i = 0; i < n; i++)
    if (newr[i] == killed)
      newr[i] = kept;
}

int
tear_edges(
    OdcObject crk, gblFaceCollection *face_col, Region **newr, TearEdge *t_edges, int n_edges)
{
  const int nf = face_col->num_faces;
  for (int i = 0; i < n_edges; i++) {
    Edge *e = t_edges[i].edge;
    if (t_edges[i].flag == NOTEAR) {
      sas_SetCrkGeoEdge(e, crk);
      sas_SetDCedge(e, eFrntBdry);
      continue;
    }
    red_setmodel(GEO_MODEL);
    int cap = 0;
    red_g_neue(e, &cap);
    Levels<Edgeuse> L(cap);
    if (!L.ok())
      return 0;
    Face *f_start = nullptr;
    Region *r1 = nullptr, *r2 = nullptr;
    int n_eu = 0;
    if (!red_GetHierEdgeUses(face_col, newr, &f_start, &r1, &r2, e, &n_eu, L.l[0].p, L.l[1].p,
                             L.l[2].p, L.l[3].p, L.l[4].p))
      return 0;
    Edge *ne = nullptr;
    int rkill = 0;
    if (!red_tear_ge(e, f_start, r1, r2, n_eu, L.l[0].p, L.l[1].p, L.l[2].p, L.l[3].p, L.l[4].p,
                     &ne, &rkill))
      return 0;
    t_edges[i].flag = TORN;
    red_SetGeoEdgeCrkNum(e, ne, crk);
    patch_regions(newr, nf, rkill, r1, r2);
  }
  return 1;
}

int
tear_vertices(OdcObject crk, TearEdge *t_edges, int n_edges, TearVertex *t_verts, int n_v)
{
  for (int i = 0; i < n_v; i++) {
    if (t_verts[i].flag != TEAR)
      continue;
    Vertex *v = t_verts[i].vertex;
    red_setmodel(GEO_MODEL);
    int cap = 0;
    red_g_nvuv(v, &cap);
    Levels<Vertexuse> L(cap);
    if (!L.ok())
      return 0;
    int n = cap;
    if (!red_GetHierVertexUses(t_edges, n_edges, v, &n, L.l[0].p, L.l[1].p, L.l[2].p, L.l[3].p,
                               L.l[4].p))
      return 0;
    Vertex *nv = nullptr;
    if (!red_tear_gv(v, n, L.l[0].p, L.l[1].p, L.l[2].p, L.l[3].p, L.l[4].p, &nv))
      return 0;
    t_verts[i].flag = TORN;
    red_setmodel(GEO_MODEL);
    red_SetGeoVtCrkNum(v, nv, crk);
  }
  return 1;
}

int tear_crack(OdcObject crk, gblFaceCollection *face_col, const std::vector<Edge *> &kept);

} // namespace

int
red_ncl_crack(OdcObject crk, gblFaceCollection *face_col)
{
  red_setmodel(GEO_MODEL);
  const int nf = face_col ? face_col->num_faces : 0;
  for (int i = 0; i < nf; i++) {
    Face *f = face_col->face_data[i].face;
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
    gblFaceCollection one{1, &face_col->face_data[i]};
    int n = 0;
    red_GetNumEdgesOnFaces(&one, &n);
    std::vector<Edge *> edges(static_cast<std::size_t>(n > 0 ? n : 1), nullptr);
    red_GetAllEdgesOnFaces(&one, n, edges.data());
    for (int k = 0; k < n; k++) {
      red_sqz_hge(edges[static_cast<std::size_t>(k)]);
      red_setmodel(GEO_MODEL);
    }
  }
  return red_tear_crack(crk, face_col);
}

int
red_prop_crack(OdcObject crk, gblFaceCollection *face_col, int)
{
  std::vector<Face *> reached;
  std::vector<Edge *> kept;
  faces_reached(crk, face_col, &reached, &kept);
  for (Face *f : reached) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  for (Edge *e : crack_edges_to_clear(crk, kept)) {
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
  }
  return tear_crack(crk, face_col, kept);
}

int
red_tear_crack(OdcObject crk, gblFaceCollection *face_col)
{
  return tear_crack(crk, face_col, {});
}

namespace {

// Tears the collection into the crack; the kept edges (sorted) keep their cuts.
int
tear_crack(OdcObject crk, gblFaceCollection *face_col, const std::vector<Edge *> &kept)
{
  red_setmodel(GEO_MODEL);
  gblFaceCollection none{0, nullptr};
  if (!face_col)
    face_col = &none;
  const int nf = face_col->num_faces > 0 ? face_col->num_faces : 0;
  Work<Face *> newf(nf);
  Work<Loop *> newl(nf);
  Work<Shell *> news(nf);
  Work<Region *> newr(nf);
  if (!newf.p || !newl.p || !news.p || !newr.p)
    return 0;

  for (int i = 0; i < nf; i++) {
    Face *f = face_col->face_data[i].face;
    if (!red_tear_gf(f, &newf.p[i], &newl.p[i], &news.p[i], &newr.p[i]))
      return 0;
    red_SetGeoFaceCrkNum(f, newf.p[i], crk);
  }

  red_setmodel(GEO_MODEL);
  int n_edges = 0;
  red_GetNumEdgesOnFaces(face_col, &n_edges);
  Work<Edge *> edges(n_edges);
  Work<TearFlag> flags(n_edges);
  Work<TearEdge> t_edges(n_edges);
  if (!edges.p || !flags.p || !t_edges.p)
    return 0;
  red_GetAllEdgesOnFaces(face_col, n_edges, edges.p);
  if (!red_GetNumOutFUs(edges.p, flags.p, n_edges))
    return 0;
  for (int i = 0; i < n_edges; i++)
    t_edges.p[i] = TearEdge{edges.p[i], flags.p[i]};

  if (!tear_edges(crk, face_col, newr.p, t_edges.p, n_edges))
    return 0;

  red_setmodel(GEO_MODEL);
  int room = 4, n_v = 0;
  Work<TearVertex> t_verts(room);
  if (!t_verts.p)
    return 0;
  for (int i = 0; i < n_edges; i++) {
    if (t_edges.p[i].flag != TORN)
      continue;
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(t_edges.p[i].edge, &v1, &v2);
    for (Vertex *v : {v1, v2})
      red_GetVertexToTear(v, t_edges.p, n_edges, i, t_verts.p, &n_v);
    if (room - n_v < 2) {
      room += 4;
      if (!t_verts.grow(room))
        return 0;
    }
  }
  if (!tear_vertices(crk, t_edges.p, n_edges, t_verts.p, n_v))
    return 0;

  red_SetAllCrackCodes(crk);
  red_setmodel(GEO_MODEL);
  for (Edge *e : crack_edges_to_clear(crk, kept)) {
    red_SubdivGeoEdge(e);
    red_setmodel(GEO_MODEL);
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

} // namespace
