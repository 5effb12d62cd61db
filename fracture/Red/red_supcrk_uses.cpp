// Which edges and vertices of a crack are torn, and the uses of each that go to the new copy on
// every level: the four-use rule, the uses around an edge from one crack region to the next,
// the vertex choice and the vertex uses that follow the new edge copies; and the same use lists
// around a chain of shell edges.

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

namespace {

// Bounds the pointer walks below, so that a ring which never comes back to its start ends after
// 65536 steps instead of looping for ever.
constexpr int kWalkMax = 1 << 16;

// Null for a use that does not hang under a loop, such as a wire edge's use under a shell; callers
// test for null to pass over such uses.
Faceuse *
faceuse_of(const Edgeuse *eu)
{
  return eu && eu->upptr == LOOPUSE && eu->up.eulu_ptr ? eu->up.eulu_ptr->lufu_ptr : nullptr;
}

Region *
region_of(const Faceuse *fu)
{
  return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
}

// Tests both sides of the face, since its two uses may lie in shells of different regions.
bool
face_at_region(const Faceuse *fu, const Region *r)
{
  return fu && (region_of(fu) == r || region_of(fu->fufu_mate_ptr) == r);
}

// Every use of the edge, in the order of red_g_eue.
std::vector<Edgeuse *>
all_uses(Edge *e)
{
  std::vector<Edgeuse *> out;
  int n = 0;
  red_g_neue(e, &n);
  Edgeuse *x = nullptr;
  for (int k = 0; k < n; k++) {
    red_g_eue(e, k == 0 ? FIRST : NEXT, &x);
    if (!x)
      break;
    out.push_back(x);
  }
  return out;
}

// The uses of the vertex in ring order.
std::vector<Vertexuse *>
vertex_uses(Vertex *v)
{
  // The ring is copied out first, so a caller can work through the vector without following
  // vu_next itself. A null vertex, or one with no use, gives an empty vector.
  std::vector<Vertexuse *> out;
  Vertexuse *first = v ? v->vvu_ptr : nullptr, *x = first;
  for (int k = 0; x && k < kWalkMax; k++) {
    out.push_back(x);
    x = x->vu_next;
    if (x == first)
      break;
  }
  return out;
}

bool
has_end(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  if (e)
    red_g_ve(e, &a, &b);
  // The test on v keeps a null vertex from matching the null ends left when e is null.
  return v && (a == v || b == v);
}

template <class T>
bool
listed(T *const *list, int n, const T *x)
{
  for (int i = 0; i < n; i++)
    if (list[i] == x)
      return true;
  return false;
}

int
tear_index(const TearEdge *t, int n, const Edge *e)
{
  for (int i = 0; i < n; i++)
    if (t[i].edge == e)
      return i;
  return -1;
}

Face *
collection_face(const gblFaceCollection *col, int i)
{
  return col->face_data[i].face;
}

// The vertex uses on the edges of one level, and the images of the edges and the vertex one
// level down; the count of the level above is each level's capacity.
void
vertex_uses_down(Vertex *v, std::vector<Edge *> &edges, int *n, Vertexuse **const lists[5])
{
  // The uses of a level are gathered before edges and v are replaced by their images, because
  // rh_child is given the level the entity stands on. The caller's vector is overwritten on the
  // way and ends up holding the MSH edges; an edge without an image stays null from there down.
  for (int lv = GEO; lv <= MSH; lv++) {
    rh_level(lv);
    // n goes in as the capacity and comes out as the count. With room for 6 at GEO and 4 uses
    // found there, SDM stores at most 4.
    red_GetVertexUses(v, static_cast<int>(edges.size()), edges.data(), n, lists[lv]);
    if (lv == MSH)
      break;
    for (Edge *&e : edges)
      e = e ? rh_child(lv, EDGE, e) : nullptr;
    v = rh_child(lv, VERTEX, v);
  }
}

} // namespace

// ---- Solid tearing ----

int
red_GetNumOutFUs(Edge **edges, TearFlag *flags, int n_edges)
{
  // red_tear_face leaves the torn face and its copy with one OUTSIDE use apiece. If no other face
  // there has one, an edge between two torn faces counts 4 and is flagged TEAR, while an edge on a
  // single torn face counts 2 and is NOTEAR. A count above 4 ends the call with 0, the flags of
  // the earlier edges already written.
  for (int i = 0; i < n_edges; i++) {
    int outside = 0;
    for (Edgeuse *eu : all_uses(edges[i])) {
      const Faceuse *fu = faceuse_of(eu);
      outside += fu && fu->orientation == OUTSIDE;
    }
    if (outside > 4)
      return 0;
    flags[i] = outside == 4 ? TEAR : NOTEAR;
  }
  return 1;
}

// Finds the use of e on the side of f1 that lies in r1, then turns around the edge from its radial
// partner, face by face, up to a face that bounds r2. The uses come out in the order of the radial
// positions plan_tear builds in red_tear.cpp, which reads the first and last entries as the ends
// of the group to move. eu needs room for one use per face around e.
int
red_GetEdgeUses(
    Hchy_level level, Edge *e, Region *r1, Region *r2, Face *f1, Edgeuse **eu, int *n_eu_new)
{
  // The model numbers stand one above the hierarchy level numbers, hence the added 1.
  red_setmodel(static_cast<M_sub_type>(level + 1));
  Faceuse *fu = f1 ? f1->ffu_ptr : nullptr;
  Loopuse *lu = nullptr;
  if (fu && region_of(fu) == r1)
    lu = fu->fulu_ptr;
  else if (fu && region_of(fu->fufu_mate_ptr) == r1)
    lu = fu->fufu_mate_ptr->fulu_ptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return 0;
  Edgeuse *e0 = nullptr, *x = lu->dwn.lueu_ptr;
  for (int k = 0; x && k < kWalkMax; k++) {
    if (x->eue_ptr == e) {
      e0 = x;
      break;
    }
    x = x->fwd.lueu_cw;
    if (x == lu->dwn.lueu_ptr)
      break;
  }
  if (!e0)
    return 0;
  // The partner across the gap from e0 begins the walk; uses that hang under no loop are stepped
  // over to reach a face.
  Edgeuse *nb = e0->eueu_radial_ptr;
  for (int k = 0; nb && nb != e0 && nb->upptr != LOOPUSE && k < kWalkMax; k++)
    nb = nb->eueu_radial_ptr;
  if (!nb)
    return 0;
  // Decided once for the whole walk. If the first face reached does not look into r1, nothing is
  // collected and the call still returns 1, with a count of 0.
  const bool take = region_of(faceuse_of(nb)) == r1;
  int counted = 0, n = 0;
  for (int k = 0; nb && nb != e0 && nb != e0->eueu_mate_ptr && k < kWalkMax; k++) {
    if (const Faceuse *nfu = faceuse_of(nb)) {
      counted++;
      if (take)
        eu[n++] = nb;
      // The face that ends the walk has already been stored. The first face cannot end it, even
      // when it bounds r2: with faces F1, F2, F3 after the start face and r2 at both F1 and F2,
      // the list holds the uses on F1 and F2.
      if (face_at_region(nfu, r2) && counted > 1)
        break;
    }
    // The mate is the other side of the same face, and its radial partner lies on the next face. A
    // full turn arrives at e0's mate, which the loop condition catches.
    nb = nb->eueu_mate_ptr ? nb->eueu_mate_ptr->eueu_radial_ptr : nullptr;
  }
  *n_eu_new = n;
  return 1;
}

// Picks the start face and the two regions on GEO, then repeats red_GetEdgeUses with their images
// on each level down to MSH. n_eu is rewritten per level, so on success it holds the MSH count,
// and MSH is left as the current model.
int
red_GetHierEdgeUses(gblFaceCollection *face_col,
                    Region **newr,
                    Face **f_start,
                    Region **r1,
                    Region **r2,
                    Edge *e,
                    int *n_eu,
                    Edgeuse **geo_eu,
                    Edgeuse **sdm_eu,
                    Edgeuse **srg_eu,
                    Edgeuse **sdv_eu,
                    Edgeuse **msh_eu)
{
  red_setmodel(GEO_MODEL);
  Region *first_region = reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
  const std::vector<Face *> around = rh_faces_around(e);
  for (Face *f : around) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  const int nf = face_col ? face_col->num_faces : 0;
  int start = -1;
  // The order around the edge decides, not the order of the collection. The index found also
  // selects the region, so newr must run parallel to face_data.
  for (std::size_t a = 0; a < around.size() && start < 0; a++)
    for (int i = 0; i < nf; i++)
      if (collection_face(face_col, i) == around[a]) {
        start = i;
        break;
      }
  if (start < 0)
    return 0;
  Face *fs = collection_face(face_col, start);
  Face *fs_mate = sas_GetMateFace(fs);
  Region *ra = newr[start], *rb = nullptr;
  // r2 is chosen in three steps: the new region of another collection face at e, else the region
  // of a face already in the crack, else the model's first region. The mate of the start face is
  // barred from the second step because it belongs to the same tear.
  for (std::size_t a = 0; a < around.size() && !rb; a++) {
    if (around[a] == fs)
      continue;
    for (int i = 0; i < nf; i++)
      if (collection_face(face_col, i) == around[a]) {
        rb = newr[i];
        break;
      }
  }
  for (std::size_t a = 0; a < around.size() && !rb; a++) {
    Face *f = around[a];
    if (f != fs && f != fs_mate && sas_FaceIsPartOfCrk(f))
      rb = region_of(f->ffu_ptr);
  }
  if (!rb)
    rb = first_region;
  *f_start = fs;
  *r1 = ra;
  *r2 = rb;
  Edgeuse **const lists[5] = {geo_eu, sdm_eu, srg_eu, sdv_eu, msh_eu};
  for (int lv = GEO; lv <= MSH; lv++) {
    if (!red_GetEdgeUses(static_cast<Hchy_level>(lv), e, ra, rb, fs, lists[lv], n_eu))
      return 0;
    if (lv == MSH)
      break;
    // Edge, regions and start face go down together, since the next level's search compares them
    // with one another. A missing image ends the call, with the lists of the upper levels already
    // filled.
    e = rh_child(lv, EDGE, e);
    ra = rh_child(lv, REGION, ra);
    rb = rh_child(lv, REGION, rb);
    fs = rh_child(lv, FACE, fs);
    if (!e || !ra || !rb || !fs)
      return 0;
  }
  return 1;
}

// Adds v once an edge other than cur_e that ends there is already TORN. In a chain of edges 0, 1,
// 2 with 0 torn and cur_e 1, the vertex shared by 0 and 1 is added; the one shared by 1 and 2 has
// to wait until 1 is torn and 2 is current. A vertex already listed keeps its flag.
void
red_GetVertexToTear(
    Vertex *v, TearEdge *t_edges, int n_edges, int cur_e, TearVertex *t_verts, int *n_v)
{
  int n = *n_v;
  bool added = false;
  for (Vertexuse *vu : vertex_uses(v)) {
    if (vu->upptr != EDGEUSE || !vu->up.vueu_ptr)
      continue;
    const int i = tear_index(t_edges, n_edges, vu->up.vueu_ptr->eue_ptr);
    if (i < 0 || i == cur_e || t_edges[i].flag != TORN)
      continue;
    bool known = false;
    for (int k = 0; k < n; k++)
      known = known || t_verts[k].vertex == v;
    if (!known) {
      t_verts[n].vertex = v;
      t_verts[n].flag = TEAR;
      n++;
      added = true;
    }
    break;
  }
  if (!added)
    return;
  TearVertex &t = t_verts[n - 1];
  // The vertex is listed either way, but its flag drops to NOTEAR if a listed edge that stays
  // whole, or an edge coded eFrntBdry, ends there.
  for (int i = 0; i < n_edges; i++)
    if (t_edges[i].flag == NOTEAR && has_end(t_edges[i].edge, v)) {
      t.flag = NOTEAR;
      break;
    }
  if (t.flag == TEAR)
    for (Edge *e : rh_edges_at(v))
      if (sas_GetDCedge(e) == eFrntBdry) {
        t.flag = NOTEAR;
        break;
      }
  *n_v = n;
}

int
red_GetAdjEdgeUseOnVertex(Vertex *v, Edge *e, int *n, Edge **e_list)
{
  int added = 0;
  for (Edgeuse *eu : all_uses(e)) {
    if (eu->upptr != LOOPUSE)
      continue;
    // A use that starts at v meets its neighbour at v behind it in the loop; one that runs into v
    // meets it ahead.
    const bool starts = eu->euvu_ptr && eu->euvu_ptr->vuv_ptr == v;
    Edgeuse *nb = starts ? eu->bck.lueu_ccw : eu->fwd.lueu_cw;
    Edge *ne = nb ? nb->eue_ptr : nullptr;
    if (!ne || !has_end(ne, v) || listed(e_list, *n, ne))
      continue;
    // Of two mated edges just one may enter the list, which keeps the set from crossing to the
    // other side of the crack.
    Edge *mate = sas_GetMateEdge(ne);
    if (mate && listed(e_list, *n, mate))
      continue;
    e_list[(*n)++] = ne;
    added = 1;
  }
  return added;
}

// Grows a set of edges at v from the mate of a torn edge, through loops that share an edge, until
// a sweep adds nothing. n holds the capacity of e_list on entry and the count on return; with no
// torn edge at v the count is 0.
void
red_GetGeoEdgesOnVertex(Vertex *v, TearEdge *t_edges, int n_edges, int *n, Edge **e_list)
{
  red_setmodel(GEO_MODEL);
  Edge *start = nullptr;
  for (int i = 0; i < n_edges && !start; i++)
    if (t_edges[i].flag == TORN && has_end(t_edges[i].edge, v))
      start = t_edges[i].edge;
  std::vector<Edge *> set;
  if (start) {
    if (Edge *mate = sas_GetMateEdge(start))
      start = mate;
    // Every edge of the set is an edge at v, each with one entry per use at most.
    int room = 1;
    for (Vertexuse *vu : vertex_uses(v))
      room += vu->upptr == EDGEUSE;
    set.assign(static_cast<std::size_t>(room), nullptr);
    set[0] = start;
    int count = 1;
    for (int sweep = 0; sweep < kWalkMax; sweep++) {
      // Edges added during a sweep are expanded in the next one. The vector was sized beforehand,
      // so the pointer handed to the callee stays valid as the count rises.
      const int before = count;
      int grew = 0;
      for (int i = 0; i < before; i++)
        grew |= red_GetAdjEdgeUseOnVertex(v, set[static_cast<std::size_t>(i)], &count, set.data());
      if (!grew)
        break;
    }
    set.resize(static_cast<std::size_t>(count));
  }
  // A set larger than the capacity leaves both n and e_list as they came in.
  if (static_cast<int>(set.size()) > *n)
    return;
  for (std::size_t i = 0; i < set.size(); i++)
    e_list[i] = set[i];
  *n = static_cast<int>(set.size());
}

// Takes uses in ring order and stops quietly at the capacity given in n. Uses not under an edge
// use are left out, as red_tear_vertex refuses them when it divides a vertex that has edges.
void
red_GetVertexUses(Vertex *v, int n_edges, Edge **e_list, int *n, Vertexuse **vu)
{
  const int cap = *n;
  int found = 0;
  for (Vertexuse *x : vertex_uses(v)) {
    if (found >= cap)
      break;
    if (x->upptr == EDGEUSE && x->up.vueu_ptr && listed(e_list, n_edges, x->up.vueu_ptr->eue_ptr))
      vu[found++] = x;
  }
  *n = found;
}

// n must come in as the room in geo_vu, and the lower lists are limited by the counts found above
// them.
int
red_GetHierVertexUses(TearEdge *t_edges,
                      int n_edges,
                      Vertex *v,
                      int *n,
                      Vertexuse **geo_vu,
                      Vertexuse **sdm_vu,
                      Vertexuse **srg_vu,
                      Vertexuse **sdv_vu,
                      Vertexuse **msh_vu)
{
  red_setmodel(GEO_MODEL);
  for (Edge *e : rh_edges_at(v)) {
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
  }
  // Counted after the red_sqz_hge calls, so the size fits the edges that stand at v now.
  int cap = static_cast<int>(rh_edges_at(v).size());
  std::vector<Edge *> edges(static_cast<std::size_t>(cap > 0 ? cap : 1), nullptr);
  red_setmodel(GEO_MODEL);
  red_GetGeoEdgesOnVertex(v, t_edges, n_edges, &cap, edges.data());
  edges.resize(static_cast<std::size_t>(cap));
  Vertexuse **const lists[5] = {geo_vu, sdm_vu, srg_vu, sdv_vu, msh_vu};
  vertex_uses_down(v, edges, n, lists);
  return 1;
}

// ---- Shell through-cracks ----

int
red_GetEdgeUses_Shell(
    Hchy_level level, Edge *e, int, Face **, Face *f_start, Edgeuse **eu, int *n_eu)
{
  *n_eu = 0;
  red_setmodel(static_cast<M_sub_type>(level + 1));
  if (!e || !e->eeu_ptr)
    return 0;
  // With at most one face there is nothing to divide between two edges, so the entry use and its
  // mate are both given; eu therefore needs at least two slots.
  if (red_g_nfe_unique(e) <= 1) {
    eu[0] = e->eeu_ptr;
    eu[1] = e->eeu_ptr->eueu_mate_ptr;
    *n_eu = 2;
    return 1;
  }
  Faceuse *fu = f_start ? f_start->ffu_ptr : nullptr;
  Edgeuse *found = nullptr;
  Loopuse *lu0 = fu ? fu->fulu_ptr : nullptr, *lu = lu0;
  // Goes through all loops of the face use, so an edge on an inner loop is found too.
  for (int a = 0; lu && !found && a < kWalkMax; a++) {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
      Edgeuse *x = lu->dwn.lueu_ptr;
      for (int k = 0; x && k < kWalkMax; k++) {
        if (x->eue_ptr == e) {
          found = x;
          break;
        }
        x = x->fwd.lueu_cw;
        if (x == lu->dwn.lueu_ptr)
          break;
      }
    }
    lu = lu->fulu_next;
    if (lu == lu0)
      break;
  }
  if (!found)
    return 0;
  Edgeuse *stop = found->eueu_mate_ptr;
  Edgeuse *x = found->eueu_radial_ptr;
  int n = 0;
  for (int k = 0; x && x != stop && k < kWalkMax; k++) {
    eu[n++] = x;
    x = x->eueu_mate_ptr ? x->eueu_mate_ptr->eueu_radial_ptr : nullptr;
  }
  *n_eu = n;
  return 1;
}

int
red_GetHierEdgeUses_Shell(Edge *e,
                          int n_faces,
                          Face **faces,
                          Face **f_start,
                          int *n_eu,
                          Edgeuse **geo_eu,
                          Edgeuse **sdm_eu,
                          Edgeuse **srg_eu,
                          Edgeuse **sdv_eu,
                          Edgeuse **msh_eu)
{
  red_setmodel(GEO_MODEL);
  const std::vector<Face *> around = rh_faces_around(e);
  for (Face *f : around) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  Face *fs = nullptr;
  for (Face *f : around)
    if (!fs && listed(faces, n_faces, f))
      fs = f;
  if (!fs)
    return 0;
  *f_start = fs;
  Edgeuse **const lists[5] = {geo_eu, sdm_eu, srg_eu, sdv_eu, msh_eu};
  // Takes the counts of the lower levels, so that n_eu keeps the GEO count for the caller.
  int own = 0;
  for (int lv = GEO; lv <= MSH; lv++) {
    if (!red_GetEdgeUses_Shell(static_cast<Hchy_level>(lv), e, n_faces, faces, fs, lists[lv],
                               lv == GEO ? n_eu : &own))
      return 0;
    if (lv == MSH)
      break;
    e = rh_child(lv, EDGE, e);
    fs = rh_child(lv, FACE, fs);
    if (!e || !fs)
      return 0;
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

// Walks from face to face around v, starting at the first listed edge that ends there, and
// collects the edges crossed. With face F1 between edges s and a, and F2 between a and a free edge
// b, the result is s, a, b. e_out needs room for the edges at v.
int
red_GetEdgesForVertex_Shell(Vertex *v, int n_edges, Edge **e_list, int *n, Edge **e_out)
{
  Edge *start = nullptr;
  for (int i = 0; i < n_edges && !start; i++)
    if (has_end(e_list[i], v))
      start = e_list[i];
  if (!start)
    return 0;
  // The start edge's mate is barred from the walk, which would otherwise pass to the far side of
  // the crack.
  Edge *never = sas_GetMateEdge(start);
  int count = 0;
  e_out[count++] = start;
  std::vector<Face *> visited;
  // Compares faces, not face uses, so the other side of a face just crossed does not count as a
  // new one.
  auto seen_face = [&](const Face *f) {
    for (Face *x : visited)
      if (x == f)
        return true;
    return false;
  };
  auto usable = [&](Edgeuse *nb) -> Edge * {
    Edge *c = nb ? nb->eue_ptr : nullptr;
    return c && c != never && has_end(c, v) ? c : nullptr;
  };
  Edgeuse *cur = start->eeu_ptr;
  for (int k = 0; cur && cur->upptr == LOOPUSE && k < kWalkMax; k++) {
    visited.push_back(faceuse_of(cur)->fuf_ptr);
    Edge *cand = usable(cur->bck.lueu_ccw);
    if (!cand)
      cand = usable(cur->fwd.lueu_cw);
    if (!cand || listed(e_out, count, cand))
      break;
    Edge *cm = sas_GetMateEdge(cand);
    if (cm && listed(e_out, count, cm))
      break;
    e_out[count++] = cand;
    Edgeuse *next = nullptr;
    // Goes on through the first use on a face not yet visited; where several faces meet at the
    // edge, just one branch is followed. Finding none ends the walk at a free edge or after a full
    // turn.
    for (Edgeuse *x : all_uses(cand)) {
      const Faceuse *fu = faceuse_of(x);
      if (fu && !seen_face(fu->fuf_ptr)) {
        next = x;
        break;
      }
    }
    cur = next;
  }
  *n = count;
  return 1;
}

int
red_GetHierVertexUses_Shell(Vertex *v,
                            int n_edges,
                            Edge **e_list,
                            int *n,
                            Vertexuse **geo_vu,
                            Vertexuse **sdm_vu,
                            Vertexuse **srg_vu,
                            Vertexuse **sdv_vu,
                            Vertexuse **msh_vu)
{
  red_setmodel(GEO_MODEL);
  for (Edge *e : rh_edges_at(v)) {
    // A refusal stops the call before any use list is written, though edges earlier in the loop
    // have already been through red_sqz_hge.
    if (!red_sqz_hge(e))
      return 0;
    red_setmodel(GEO_MODEL);
  }
  const int room = static_cast<int>(rh_edges_at(v).size());
  std::vector<Edge *> edges(static_cast<std::size_t>(room > 0 ? room : 1), nullptr);
  int found = 0;
  if (!red_GetEdgesForVertex_Shell(v, n_edges, e_list, &found, edges.data()))
    return 0;
  edges.resize(static_cast<std::size_t>(found));
  Vertexuse **const lists[5] = {geo_vu, sdm_vu, srg_vu, sdv_vu, msh_vu};
  vertex_uses_down(v, edges, n, lists);
  red_setmodel(GEO_MODEL);
  return 1;
}
