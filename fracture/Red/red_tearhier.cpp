// Tears of GEO vertices, edges and faces carried down to the mesh level: each level is torn
// with the kernel's tear operator on the children of the level above, and the new entity gets
// its level record, its links, and its coordinates or geometry before the next level starts.

#include "Red/red_tearhier.h"

#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/red_crk.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_tear.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <vector>

namespace {

// Ceiling for the walks round pointer rings below: a ring that never comes back to its first entry
// ends after 1 << 20 = 1048576 steps instead of looping forever.
constexpr int kWalkMax = 1 << 20;

// Asks for the first region of whichever model is selected at the time, so the caller must select
// the level first; red_tear_gf does so with GEO_MODEL.
Region *
outside_region(void)
{
  return reinterpret_cast<Region *>(red_g_b(FIRST, REGION));
}

// Every use of an edge, alternating mate and radial steps from its reference use.
std::vector<Edgeuse *>
uses_of(Edge *e)
{
  // With a first use a whose mate is b, b's radial c and c's mate d, the steps give a, b, c, d;
  // when d's radial is a again the walk ends with four entries. A null edge, or an edge with no
  // uses, gives an empty vector, and a null link ends the walk early.
  std::vector<Edgeuse *> out;
  Edgeuse *first = e ? e->eeu_ptr : nullptr, *x = first;
  bool to_mate = true;
  for (int k = 0; x && k < kWalkMax; k++) {
    out.push_back(x);
    x = to_mate ? x->eueu_mate_ptr : x->eueu_radial_ptr;
    to_mate = !to_mate;
    if (x == first)
      break;
  }
  return out;
}

// The owner pointer is read as a loop use only after upptr says it is one. An edge use that hangs
// directly in a shell therefore gives null, which callers take as "not in a face".
Faceuse *
faceuse_of(Edgeuse *eu)
{
  return eu && eu->upptr == LOOPUSE && eu->up.eulu_ptr ? eu->up.eulu_ptr->lufu_ptr : nullptr;
}

// The (u, v) a new vertex copy gets: a free shell vertex (0, 0), a vertex loop the (u, v) of
// the torn vertex's first use; a vertex on edges keeps what its moved uses carry.
void
vertex_parcoords(Vertex *v, Vertex *nv)
{
  // The whole ring of the copy's uses is scanned before anything is chosen, because one edge use
  // anywhere in it decides the matter: parameters are then left alone even if a loop use was seen
  // too.
  bool on_edge = false, in_loop = false;
  Vertexuse *first = nv->vvu_ptr, *x = first;
  for (int k = 0; x && k < kWalkMax; k++) {
    on_edge = on_edge || x->upptr == EDGEUSE;
    in_loop = in_loop || x->upptr == LOOPUSE;
    x = x->vu_next;
    if (x == first)
      break;
  }
  if (on_edge)
    return;
  if (!in_loop)
    red_set_shvt_parcoords(nv);
  else
    red_set_lpvt_parcoords(nv, go_uv(v->vvu_ptr));
}

void
copy_xyz(Vertex *from, Vertex *to)
{
  const GeoPoint p = go_xyz(from);
  go_set_xyz(to, p.x, p.y, p.z);
}

// The uses of v (level lv) that start the listed edges' uses, appended up to cap.
bool
collect_vertex_uses(Vertex *v, Edge *e, Vertexuse **list, int *n, int cap)
{
  // The walk returns the uses of both directions of the edge, so those starting at its other end
  // are dropped here. False means the list was full; the entries stored up to then stay, and *n
  // counts them.
  for (Edgeuse *eu : uses_of(e)) {
    if (!eu->euvu_ptr || eu->euvu_ptr->vuv_ptr != v)
      continue;
    if (*n >= cap)
      return false;
    list[(*n)++] = eu->euvu_ptr;
  }
  return true;
}

// The uses of e (level lv) that hang in a face use of one of the faces.
void
collect_edge_uses(Edge *e, const std::vector<Face *> &faces, Edgeuse **list, int *n, int cap)
{
  // The list holds at most cap entries. Null faces are skipped, since red_tr_ge leaves a null
  // where a face has no child on this level, and the break lists a use once even if the same face
  // is given twice.
  for (Edgeuse *eu : uses_of(e)) {
    Faceuse *fu = faceuse_of(eu);
    if (!fu || *n >= cap)
      continue;
    for (Face *f : faces)
      if (f && fu->fuf_ptr == f) {
        list[(*n)++] = eu;
        break;
      }
  }
}

// The vertex tear of level lv (SDM .. MSH); lists[0] is this level's list.
int
tear_vertex_level(int lv, Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **const *lists)
{
  // pv and pnewv live on level lv - 1, while lists[0] holds uses of level lv. The copy made here
  // becomes pnewv of the next call, and lists + 1 moves to that level's uses. One n_vu serves
  // every level, so each list needs that many entries. A 0 from a deeper level leaves the levels
  // above torn.
  rh_level(lv);
  Vertex *v = rh_child(lv - 1, VERTEX, pv);
  if (!v)
    return 0;
  Vertex *nv = nullptr;
  if (!red_tear_vertex(v, lists[0], n_vu, &nv))
    return 0;
  rh_make(lv, VERTEX, nv);
  red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), VERTEX, reinterpret_cast<char *>(pnewv),
                    reinterpret_cast<char *>(nv));
  copy_xyz(v, nv);
  vertex_parcoords(v, nv);
  if (lv == MSH)
    return 1;
  return tear_vertex_level(lv + 1, v, nv, n_vu, lists + 1);
}

// The region relink after a level lv tear merged two regions: the killed region's child takes
// the kept region as its parent, the killed region's parent (where it still lives) the kept
// one as its child.
void
relink_regions(
    int lv, int rkill, Region *r1, Region *r2, Region *c1, Region *c2, char *p1, char *p2)
{
  // With flag 0 no region died and all links still hold. With flag 1, r2 is kept: c1 gets r2 as
  // its parent and p1 gets r2 as its child; flag 2 mirrors this with r1, c2 and p2.
  if (rkill != 1 && rkill != 2)
    return;
  Region *kept = rkill == 1 ? r2 : r1;
  Region *child = rkill == 1 ? c1 : c2;
  char *parent = rkill == 1 ? p1 : p2;
  if (lv < MSH && child && rh_alive(child))
    red_lvl_set_parent(static_cast<Hchy_level>(lv + 1), REGION, reinterpret_cast<char *>(child),
                       REGION, reinterpret_cast<char *>(kept));
  // GEO is the top level, so red_tear_ge passes null parents and this branch is skipped there.
  if (lv > GEO && parent && rh_alive(parent))
    red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), REGION, parent,
                      reinterpret_cast<char *>(kept));
}

void
wire_parcoords(Edge *e, Edge *ne)
{
  // Only a copy that ended up as a wire edge needs parameters set here.
  if (!rh_is_wire(ne))
    return;
  Edgeuse *eu = e->eeu_ptr;
  // The mate of an edge use starts at the opposite end, so its start vertex use carries the
  // parameters of the far end. Adding 0.5 before the cast rounds to the nearest integer: a stored
  // 3.9999 gives 4, where a bare cast would give 3.
  const GeoSurfPar far = go_uv(eu && eu->eueu_mate_ptr ? eu->eueu_mate_ptr->euvu_ptr : nullptr);
  red_set_nm_eparcoords(ne, static_cast<int>(far.u + 0.5f));
}

// Unlike the vertex and face descents, e, f_start, r1 and r2 already belong to level lv; only
// pnewe is from the level above. The same n_eu is used with each level's list.
int
tear_edge_level(int lv,
                Edge *e,
                Edge *pnewe,
                Face *f_start,
                Region *r1,
                Region *r2,
                int n_eu,
                Edgeuse **const *lists)
{
  if (!e)
    return 0;
  Edge *ce = nullptr;
  Face *cf = nullptr;
  Region *c1 = nullptr, *c2 = nullptr;
  if (lv < MSH) {
    // Children and parents are fetched before the tear, because it may destroy r1 or r2 and their
    // links could not be followed afterwards.
    ce = rh_child(lv, EDGE, e);
    cf = f_start ? rh_child(lv, FACE, f_start) : nullptr;
    c1 = rh_child(lv, REGION, r1);
    c2 = rh_child(lv, REGION, r2);
  }
  char *p1 = rh_parent(lv, REGION, r1), *p2 = rh_parent(lv, REGION, r2);
  rh_level(lv);
  Edge *ne = nullptr;
  int rkill = 0;
  if (!red_tear_edge(e, f_start, r1, r2, lists[0], n_eu, &ne, &rkill))
    return 0;
  // This has to precede the next level: that call reads the parents of c1 and c2 again and must
  // find the kept region there, not the destroyed one.
  relink_regions(lv, rkill, r1, r2, c1, c2, p1, p2);
  rh_make(lv, EDGE, ne);
  // The type is handed down from copy to copy: the GEO copy takes it from the torn edge, the SDM
  // copy from the GEO copy, the SRG copy from the SDM copy. SDV and MSH copies get none here.
  if (lv <= SRG)
    sas_edge(CPY_E_GEOTYPE, go_arg(ne->a_ptr), go_arg(pnewe->a_ptr), 0, 0);
  red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), EDGE, reinterpret_cast<char *>(pnewe),
                    reinterpret_cast<char *>(ne));
  wire_parcoords(e, ne);
  if (lv == MSH)
    return 1;
  return tear_edge_level(lv + 1, ce, ne, cf, c1, c2, n_eu, lists + 1);
}

void
store_region_box(Region *r)
{
  float box[6];
  red_chk_bndbox(r, box);
  sas_region(SET_REGION_BOX, go_arg(r->a_ptr), go_arg(box), 0, 0);
}

// pf, pnewf and pnewr are on level lv - 1. geo_face is passed down unchanged, so each level's copy
// takes its type straight from that one face.
int
tear_face_level(int lv, Face *pf, Face *pnewf, Face *geo_face, Region *pnewr)
{
  rh_level(lv);
  Face *f = rh_child(lv - 1, FACE, pf);
  if (!f)
    return 0;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  if (!red_tear_face(f, &nf, &nl, &ns, &nr))
    return 0;
  sas_face(CPY_F_GEOTYPE, go_arg(nf->a_ptr), go_arg(geo_face->a_ptr), 0, 0);
  rh_make(lv, FACE, nf);
  sas_region(rh_make_request(lv, REGION), go_arg(nr->a_ptr), 0, 0, 0);
  red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), FACE, reinterpret_cast<char *>(pnewf),
                    reinterpret_cast<char *>(nf));
  red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), REGION, reinterpret_cast<char *>(pnewr),
                    reinterpret_cast<char *>(nr));
  // The new face needs its parameters before the region box is computed, since that face bounds
  // the new region.
  if (!red_set_face(f, nf))
    return 0;
  store_region_box(nr);
  if (lv == MSH)
    return 1;
  return tear_face_level(lv + 1, f, nf, geo_face, nr);
}

// Five lists of one kind from the program allocator, freed together.
template <class T> struct LevelLists {
  // Both arrays are indexed directly by level, GEO to MSH, and n[lv] counts the filled entries of
  // l[lv].
  T **l[5] = {};
  int n[5] = {};
  bool ok = true;
  explicit LevelLists(int cap)
  {
    for (T **&x : l) {
      // At least one entry is requested, because an allocation of zero size may return null and
      // would be mistaken for a failure when cap is 0.
      x = static_cast<T **>(utl_calloc(static_cast<std::size_t>(cap > 0 ? cap : 1), sizeof(T *)));
      ok = ok && x;
    }
  }
  ~LevelLists()
  {
    for (T **x : l)
      utl_free(x);
  }
  // A copy would hold the same five pointers, and both destructors would free them.
  LevelLists(const LevelLists &) = delete;
  LevelLists &operator=(const LevelLists &) = delete;
};

} // namespace

// ---- Vertices ----

int
red_tear_gv(Vertex *vertex,
            int n_vu,
            Vertexuse **geo_vu,
            Vertexuse **sdm_vu,
            Vertexuse **srg_vu,
            Vertexuse **sdv_vu,
            Vertexuse **msh_vu,
            Vertex **newv)
{
  red_setmodel(GEO_MODEL);
  Vertex *nv = nullptr;
  if (!red_tear_vertex(vertex, geo_vu, n_vu, &nv))
    return 0;
  const RhSplitMark mark = rh_split_mark(GEO);
  if (mark.h(mark.tst, go_arg(vertex->a_ptr), 0, 0, 0))
    mark.h(mark.clr, go_arg(vertex->a_ptr), 0, 0, 0);
  rh_make(GEO, VERTEX, nv);
  copy_xyz(vertex, nv);
  vertex_parcoords(vertex, nv);
  *newv = nv;
  // *newv is already set at this point, so a caller can receive a valid GEO copy together with a
  // return of 0. red_tr_gv relies on that when it tests nv rather than the result.
  if (!red_tear_hdv(vertex, nv, n_vu, sdm_vu, srg_vu, sdv_vu, msh_vu))
    return 0;
  // The descent selects one level after another, so GEO is selected again for the caller.
  red_setmodel(GEO_MODEL);
  return 1;
}

int
red_tear_hdv(Vertex *pv,
             Vertex *pnewv,
             int n_vu,
             Vertexuse **sdm_vu,
             Vertexuse **srg_vu,
             Vertexuse **sdv_vu,
             Vertexuse **msh_vu)
{
  // The order must follow the levels from the starting one down, since the recursion moves on one
  // entry per level. The three entry points below start lower with shorter arrays; pv and pnewv
  // are always one level above the start.
  Vertexuse **const lists[4] = {sdm_vu, srg_vu, sdv_vu, msh_vu};
  return tear_vertex_level(SDM, pv, pnewv, n_vu, lists);
}

int
red_tear_hsv(
    Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **srg_vu, Vertexuse **sdv_vu, Vertexuse **msh_vu)
{
  Vertexuse **const lists[3] = {srg_vu, sdv_vu, msh_vu};
  return tear_vertex_level(SRG, pv, pnewv, n_vu, lists);
}

int
red_tear_hvv(Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **sdv_vu, Vertexuse **msh_vu)
{
  Vertexuse **const lists[2] = {sdv_vu, msh_vu};
  return tear_vertex_level(SDV, pv, pnewv, n_vu, lists);
}

int
red_tear_hmv(Vertex *pv, Vertex *pnewv, int n_vu, Vertexuse **msh_vu)
{
  Vertexuse **const lists[1] = {msh_vu};
  return tear_vertex_level(MSH, pv, pnewv, n_vu, lists);
}

int
red_tr_gv(Vertex *vertex, Edge **edge_list, int n_edges)
{
  OdcObject crk = static_cast<OdcObject>(-1);
  red_setmodel(GEO_MODEL);
  // The crack is looked up while the vertex is still whole; the same value then numbers the pair
  // and refreshes the codes after the tear.
  sas_GetCrkGeoVt(vertex, &crk);
  int cap = 0;
  red_g_nvuv(vertex, &cap);
  LevelLists<Vertexuse> L(cap);
  if (!L.ok)
    return 0;
  for (int i = 0; i < n_edges; i++) {
    Vertex *v = vertex;
    Edge *e = edge_list[i];
    // Vertex and edge go down in step. If either has no child, the descent ends for this edge
    // only, and the other edges still add their uses to the lower lists.
    for (int lv = GEO; lv <= MSH && v && e; lv++) {
      rh_level(lv);
      if (!collect_vertex_uses(v, e, L.l[lv], &L.n[lv], cap) && lv == GEO)
        return 0;
      if (lv < MSH) {
        v = rh_child(lv, VERTEX, v);
        e = rh_child(lv, EDGE, e);
      }
    }
  }
  red_setmodel(GEO_MODEL);
  Vertex *nv = nullptr;
  const int ok =
      red_tear_gv(vertex, L.n[GEO], L.l[GEO], L.l[SDM], L.l[SRG], L.l[SDV], L.l[MSH], &nv);
  // Without a GEO copy there is no pair to number or code.
  if (nv) {
    red_setmodel(GEO_MODEL);
    red_SetGeoVtCrkNum(vertex, nv, crk);
    red_SetAllCrackCodes(crk);
  }
  return ok;
}

// ---- Edges ----

int
red_tear_ge(Edge *edge,
            Face *f_start,
            Region *r1,
            Region *r2,
            int n_eu,
            Edgeuse **geo_eu,
            Edgeuse **sdm_eu,
            Edgeuse **srg_eu,
            Edgeuse **sdv_eu,
            Edgeuse **msh_eu,
            Edge **newe,
            int *rkill_flag)
{
  red_setmodel(GEO_MODEL);
  if (!red_sqz_hge(edge))
    return 0;
  red_setmodel(GEO_MODEL);
  // Fetched before the tear for the same reason as in tear_edge_level: r1 or r2 may not outlive
  // it.
  Edge *ce = rh_child(GEO, EDGE, edge);
  Face *cf = f_start ? rh_child(GEO, FACE, f_start) : nullptr;
  Region *c1 = rh_child(GEO, REGION, r1), *c2 = rh_child(GEO, REGION, r2);
  *rkill_flag = 0;
  Edge *ne = nullptr;
  if (!red_tear_edge(edge, f_start, r1, r2, geo_eu, n_eu, &ne, rkill_flag))
    return 0;
  relink_regions(GEO, *rkill_flag, r1, r2, c1, c2, nullptr, nullptr);
  rh_make(GEO, EDGE, ne);
  sas_edge(CPY_E_GEOTYPE, go_arg(ne->a_ptr), go_arg(edge->a_ptr), 0, 0);
  wire_parcoords(edge, ne);
  *newe = ne;
  if (!red_tear_hde(ce, ne, cf, c1, c2, n_eu, sdm_eu, srg_eu, sdv_eu, msh_eu))
    return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int
red_tear_hde(Edge *e,
             Edge *pnewe,
             Face *f_start,
             Region *r1,
             Region *r2,
             int n_eu,
             Edgeuse **sdm_eu,
             Edgeuse **srg_eu,
             Edgeuse **sdv_eu,
             Edgeuse **msh_eu)
{
  // e, f_start and the regions are SDM entities here, while pnewe is the GEO copy. The entry
  // points below keep this offset: pnewe is one level above everything else.
  Edgeuse **const lists[4] = {sdm_eu, srg_eu, sdv_eu, msh_eu};
  return tear_edge_level(SDM, e, pnewe, f_start, r1, r2, n_eu, lists);
}

int
red_tear_hse(Edge *e,
             Edge *pnewe,
             Face *f_start,
             Region *r1,
             Region *r2,
             int n_eu,
             Edgeuse **srg_eu,
             Edgeuse **sdv_eu,
             Edgeuse **msh_eu)
{
  Edgeuse **const lists[3] = {srg_eu, sdv_eu, msh_eu};
  return tear_edge_level(SRG, e, pnewe, f_start, r1, r2, n_eu, lists);
}

int
red_tear_hve(Edge *e,
             Edge *pnewe,
             Face *f_start,
             Region *r1,
             Region *r2,
             int n_eu,
             Edgeuse **sdv_eu,
             Edgeuse **msh_eu)
{
  Edgeuse **const lists[2] = {sdv_eu, msh_eu};
  return tear_edge_level(SDV, e, pnewe, f_start, r1, r2, n_eu, lists);
}

int
red_tear_hme(
    Edge *e, Edge *pnewe, Face *f_start, Region *r1, Region *r2, int n_eu, Edgeuse **msh_eu)
{
  Edgeuse **const lists[1] = {msh_eu};
  return tear_edge_level(MSH, e, pnewe, f_start, r1, r2, n_eu, lists);
}

int
red_tr_ge(Edge *edge, gblFaceCollection *face_col)
{
  red_setmodel(GEO_MODEL);
  // This comes before the uses are gathered, so that the lists are built from the edge as
  // red_sqz_hge leaves it.
  if (!red_sqz_hge(edge))
    return 0;
  red_setmodel(GEO_MODEL);
  int cap = 0;
  red_g_neue(edge, &cap);
  LevelLists<Edgeuse> L(cap);
  if (!L.ok)
    return 0;
  const int nf = face_col ? face_col->num_faces : 0;
  std::vector<Face *> faces(static_cast<std::size_t>(nf > 0 ? nf : 0), nullptr);
  for (int i = 0; i < nf; i++)
    faces[static_cast<std::size_t>(i)] = face_col->face_data[i].face;
  Edge *e = edge;
  for (int lv = GEO; lv <= MSH && e; lv++) {
    rh_level(lv);
    collect_edge_uses(e, faces, L.l[lv], &L.n[lv], cap);
    if (lv < MSH) {
      // The faces are replaced by their children together with the edge, so each level compares
      // its uses with faces of that same level.
      e = rh_child(lv, EDGE, e);
      for (Face *&f : faces)
        f = f ? rh_child(lv, FACE, f) : nullptr;
    }
  }
  red_setmodel(GEO_MODEL);
  Region *r = nullptr;
  Edgeuse *first = edge->eeu_ptr;
  // A wire edge torn without faces takes the region of the shell it hangs in; otherwise the region
  // comes from the face use of the edge's first use. If neither applies, r stays null.
  if (first && first->upptr == SHELL && nf == 0) {
    r = first->up.eus_ptr ? first->up.eus_ptr->sr_ptr : nullptr;
  } else if (Faceuse *fu = faceuse_of(first)) {
    r = fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr;
  }
  Edge *ne = nullptr;
  int rkill = 0;
  // Read from the collection again because the faces vector has been moved down the levels by now.
  // Passing r as both regions means the tear is not asked to join two.
  Face *f_start = nf > 0 ? face_col->face_data[0].face : nullptr;
  return red_tear_ge(edge, f_start, r, r, L.n[MSH], L.l[GEO], L.l[SDM], L.l[SRG], L.l[SDV],
                     L.l[MSH], &ne, &rkill);
}

// ---- Faces ----

int
red_set_face(Face *f, Face *newf)
{
  Faceuse *fu = f->ffu_ptr;
  // The outline is read from the first loop, so a face whose first loop is a lone vertex, or that
  // has no loop, is refused before anything is changed.
  if (!fu || !fu->fulu_ptr || fu->fulu_ptr->downptr != EDGEUSE || !fu->fulu_ptr->dwn.lueu_ptr)
    return 0;
  const Orient orient = fu->orientation == OUTSIDE ? INSIDE : OUTSIDE;
  Loopuse *lu = fu->fulu_ptr;
  Vertex *v0 = red_eu_tail(lu->dwn.lueu_ptr);
  // Both loops are made to start at matching corners, because the points below are handed over as
  // a plain sequence whose first entry belongs to start.
  red_setfirst_vl(v0, lu->lul_ptr);
  Vertex *start = v0;
  // At a crack, v0 may have a coincident partner, and the new face may use that one instead. If
  // none is found on newf, v0 itself is kept.
  if (sas_VtHasMate(v0) || sas_VtHasBranchMate(v0)) {
    if (Vertex *on = sas_GetBranchVtOnFace(v0, newf))
      start = on;
  }
  Faceuse *nfu = newf->ffu_ptr;
  if (nfu && nfu->fulu_ptr)
    red_setfirst_vl(start, nfu->fulu_ptr->lul_ptr);
  std::vector<Map_pnt> pts;
  Edgeuse *first = lu->dwn.lueu_ptr, *x = first;
  // One point per edge use, taken at its start vertex: a four-sided loop gives four points, the
  // first being that of v0.
  for (int k = 0; x && k < kWalkMax; k++) {
    Map_pnt p{};
    const GeoSurfPar uv = go_uv(x->euvu_ptr);
    p.u = uv.u;
    p.v = uv.v;
    pts.push_back(p);
    x = x->fwd.lueu_cw;
    if (x == first)
      break;
  }
  if (!red_set_fparcoords(newf, orient, start, static_cast<int>(pts.size()), pts.data()))
    return 0;
  rh_store_box(newf);
  return 1;
}

int
red_tear_gf(Face *face, Face **newf, Loop **newl, Shell **news, Region **newr)
{
  red_setmodel(GEO_MODEL);
  // A face on the outer boundary is refused before any refinement below it is removed.
  Region *r1 = nullptr, *r2 = nullptr;
  // A face inside a single region gives r1 == r2, which is allowed; the removal below then runs
  // once for that region.
  red_g_rf(face, &r1, &r2);
  if (!r1 || !r2 || r1 == outside_region() || r2 == outside_region())
    return 0;
  std::vector<Edge *> edges;
  {
    int n = 0;
    red_g_nef(face, &n);
    edges.assign(static_cast<std::size_t>(n > 0 ? n : 0), nullptr);
    // An empty vector may have a null data pointer, so the list is requested only when there are
    // edges.
    if (n > 0)
      red_g_eflist(face, edges.data(), n);
  }
  const RhSplitMark mark = rh_split_mark(GEO);
  for (Edge *e : edges) {
    if (!red_sqz_hge(e))
      return 0;
    red_setmodel(GEO_MODEL);
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // Neighbouring edges share a vertex, so it can come up twice; the test keeps the clear request
    // from being sent again once the mark is gone.
    for (Vertex *v : {v1, v2})
      if (v && mark.h(mark.tst, go_arg(v->a_ptr), 0, 0, 0))
        mark.h(mark.clr, go_arg(v->a_ptr), 0, 0, 0);
  }
  // The refinement of the face and of the regions on both sides goes before the tear, so
  // red_tear_face works on a GEO face whose old lower-level area has been removed.
  if (!red_d_sdmarea(face))
    return 0;
  red_setmodel(GEO_MODEL);
  if (!red_d_locsdmregion(face, r1))
    return 0;
  red_setmodel(GEO_MODEL);
  if (r2 != r1 && !red_d_locsdmregion(face, r2))
    return 0;
  red_setmodel(GEO_MODEL);
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  if (!red_tear_face(face, &nf, &nl, &ns, &nr))
    return 0;
  sas_face(CPY_F_GEOTYPE, go_arg(nf->a_ptr), go_arg(face->a_ptr), 0, 0);
  rh_make(GEO, FACE, nf);
  sas_region(rh_make_request(GEO, REGION), go_arg(nr->a_ptr), 0, 0, 0);
  *newf = nf;
  *newl = nl;
  *news = ns;
  *newr = nr;
  // The four out pointers are already filled here, so they name the new GEO entities even when
  // this step or the descent returns 0.
  if (!red_set_face(face, nf))
    return 0;
  store_region_box(nr);
  sas_geo_region(SET_MATNUM, go_arg(nr->a_ptr), -1, 0, 0);
  if (!red_tear_hdf(face, nf, face, nr))
    return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int
red_tear_hdf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr)
{
  // The face entry points differ only in their starting level; pf, pnewf and pnewr belong to the
  // level above it, and geo_face is the source of the type throughout.
  return tear_face_level(SDM, pf, pnewf, geo_face, pnewr);
}

int
red_tear_hsf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr)
{
  return tear_face_level(SRG, pf, pnewf, geo_face, pnewr);
}

int
red_tear_hvf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr)
{
  return tear_face_level(SDV, pf, pnewf, geo_face, pnewr);
}

int
red_tear_hmf(Face *pf, Face *pnewf, Face *geo_face, Region *pnewr)
{
  return tear_face_level(MSH, pf, pnewf, geo_face, pnewr);
}

int
red_tr_gf(Face *face)
{
  Face *nf = nullptr;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  Region *nr = nullptr;
  // The new entities are not handed back; the caller learns only whether the tear was completed on
  // all levels.
  return red_tear_gf(face, &nf, &nl, &ns, &nr);
}
