// Area deletion: the edges that a level drew inside a face of the level above (its interior
// edges), with the vertices and faces between them, are deleted in ring order until one face
// stands under the higher face again. Each deletion is carried down first with the right face
// as survivor; the first step that fails ends the walk with 0, so that a caller never goes on
// as though the area were gone while the levels disagree.

#include "Red/red_delmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_locate_scope.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_fraccode.h"

#include <vector>

// ---- Shared helpers of the level-by-level edits ----

namespace {

template <class T, class N>
std::vector<T *>
ring_of(T *first, N next)
{
  std::vector<T *> out;
  for (T *x = first; x && out.size() < 100000000u;) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

Model *
model_of_level(int lv)
{
  rh_level(lv);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

const Sas_message kMakeFace[5] = {MAKE_GEO_FACE, MAKE_SDM_FACE, MAKE_SRG_FACE, MAKE_SDV_FACE,
                                  MAKE_MSH_FACE};
const Sas_message kMakeEdge[5] = {MAKE_GEO_EDGE, MAKE_SDM_EDGE, MAKE_SRG_EDGE, MAKE_SDV_EDGE,
                                  MAKE_MSH_EDGE};
const Sas_message kMakeVertex[5] = {MAKE_GEO_VERTEX, MAKE_SDM_VERTEX, MAKE_SRG_VERTEX,
                                    MAKE_SDV_VERTEX, MAKE_MSH_VERTEX};

} // namespace

std::vector<Face *>
rh_faces(int lv)
{
  Model *m = model_of_level(lv);
  return ring_of(m ? m->mf_ptr : nullptr, [](Face *f) { return f->f_next; });
}

std::vector<Edge *>
rh_edges(int lv)
{
  Model *m = model_of_level(lv);
  return ring_of(m ? m->me_ptr : nullptr, [](Edge *e) { return e->e_next; });
}

std::vector<Vertex *>
rh_verts(int lv)
{
  Model *m = model_of_level(lv);
  return ring_of(m ? m->mv_ptr : nullptr, [](Vertex *v) { return v->v_next; });
}

bool
rh_alive(const void *d)
{
  return d && !red_chk_deldesc(reinterpret_cast<Gendesc *>(const_cast<void *>(d)));
}

Sas_message
rh_make_entity_request(int lv, Desc_type kind)
{
  return kind == FACE ? kMakeFace[lv] : kind == EDGE ? kMakeEdge[lv] : kMakeVertex[lv];
}

void
rh_make(int lv, Desc_type kind, void *ent)
{
  switch (kind) {
  case FACE:
    sas_face(kMakeFace[lv], go_arg(static_cast<Face *>(ent)->a_ptr), 0, 0, 0);
    break;
  case EDGE:
    sas_edge(kMakeEdge[lv], go_arg(static_cast<Edge *>(ent)->a_ptr), 0, 0, 0);
    break;
  default:
    sas_vertex(kMakeVertex[lv], go_arg(static_cast<Vertex *>(ent)->a_ptr), 0, 0, 0);
    break;
  }
}

void
rh_store_box(Face *f)
{
  float box[4];
  red_chk_parbndbox(f, box);
  sas_face(SET_FACE_BOX, go_arg(f->a_ptr), go_arg(box), 0, 0);
  red_scope_box_set(f);
}

Fgeomdesc_attr *
rh_fdesc(Face *f)
{
  return f && f->a_ptr ? reinterpret_cast<Fgeomdesc_attr *>(
                             sas_face(GET_F_GEOMDESC, go_arg(f->a_ptr), 0, 0, 0))
                       : nullptr;
}

void
rh_set_elem_type(Face *f)
{
  Mesh_f_type t{};
  red_chk_bemface(f, &t);
  sas_msh_face(SET_M_F_TYPE, go_arg(f->a_ptr), t, 0, 0);
}

RhSplitMark
rh_split_mark(int lv)
{
  switch (lv) {
  case GEO:
    return {sas_geo_vertex, TST_SPLIT_GV, GET_GV_GE0, GET_GV_GE1, CLR_SPLIT_GV};
  case SDM:
    return {sas_sdm_vertex, TST_SPLIT_DV, GET_DV_DE0, GET_DV_DE1, CLR_SPLIT_DV};
  default:
    return {sas_srg_vertex, TST_SPLIT_SV, GET_SV_SE0, GET_SV_SE1, CLR_SPLIT_SV};
  }
}

// ---- Area walks ----

namespace {

bool
is_other(Edge *e)
{
  return sas_GetDSedge(e) == sOther;
}

bool
is_other(Face *f)
{
  return sas_GetDSface(f) == sOther;
}

// The interior edges of hf on level lo (hf one level up) that the walks may delete.
std::vector<Edge *>
interior_edges(int lo, Face *hf)
{
  std::vector<Edge *> out;
  for (Edge *e : rh_edges(lo))
    if (rh_inside(lo, EDGE, e, hf) && !is_other(e))
      out.push_back(e);
  return out;
}

// A vertex that split an edge on its level loses the mark when one of its two edges went.
void
clear_split_mark(int lv, Vertex *v, Edge *gone)
{
  if (!rh_alive(v) || !v->a_ptr || lv < SDM || lv > SRG)
    return;
  const RhSplitMark q = rh_split_mark(lv);
  if (!q.h(q.tst, go_arg(v->a_ptr), 0, 0, 0))
    return;
  if (reinterpret_cast<Edge *>(q.h(q.get0, go_arg(v->a_ptr), 0, 0, 0)) == gone ||
      reinterpret_cast<Edge *>(q.h(q.get1, go_arg(v->a_ptr), 0, 0, 0)) == gone)
    q.h(q.clr, go_arg(v->a_ptr), 0, 0, 0);
}

// Carries the deletion of the lower-level edge e (level lo) further down with the survivor.
int
carry_down(int lo, Edge *e, Face *surv)
{
  if (lo == SDM)
    return red_d_hse(e, surv);
  if (lo == SRG)
    return red_d_hve(e, surv);
  return 1;
}

// Deletes one interior edge of level lo with its right face surviving: carried down first,
// then on lo; *surv becomes the right face when two faces merged.
int
delete_interior(int lo, Edge *e, Face **surv, bool repair_parents)
{
  rh_level(lo);
  Face *rf = nullptr, *lf = nullptr;
  Loop *rl = nullptr, *ll = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, &rf, &lf, &rl, &ll);
  if (!rf || !carry_down(lo, e, rf))
    return 0;
  rh_level(lo);
  int gone = 0;
  if (!red_d_genev(e, rf, &gone))
    return 0;
  if (gone) {
    *surv = rf;
    if (repair_parents && lf && lf != rf)
      red_chg_hierptrdelsdmf(rf, lf);
    rh_level(lo);
  }
  return 1;
}

// One face under hf again: its box, hf's down link and its up link.
void
link_survivor(int lo, Face *hf, Face *surv)
{
  if (!surv)
    return;
  rh_level(lo);
  rh_store_box(surv);
  red_lvl_link_pair(static_cast<Hchy_level>(lo - 1), FACE, reinterpret_cast<char *>(hf),
                    reinterpret_cast<char *>(surv));
}

// Deletes every interior edge of hf on level lo; *n_found the number there was.
int
whole_area(int lo, Face *hf, Face **surv, int *n_found)
{
  const std::vector<Edge *> list = interior_edges(lo, hf);
  *n_found = static_cast<int>(list.size());
  for (Edge *e : list) {
    rh_level(lo);
    // An edge the walk already removed (a crack mate taken with its main side) is skipped.
    if (!rh_alive(e) || !rh_inside(lo, EDGE, e, hf) || is_other(e))
      continue;
    if (!delete_interior(lo, e, surv, lo == SDM))
      return 0;
  }
  return 1;
}

// Whether the lower-level vertex lies on the higher edge eh or sits on one of its ends.
bool
touches(int lo, Vertex *v, Edge *eh, Vertex *h0, Vertex *h1)
{
  const Desc_type k = rh_pkind(lo, VERTEX, v);
  char *p = rh_parent(lo, VERTEX, v);
  return (k == EDGE && p == reinterpret_cast<char *>(eh)) ||
         (k == VERTEX && (p == reinterpret_cast<char *>(h0) || p == reinterpret_cast<char *>(h1)));
}

int
homog_face(int lo, Face *f, Vertex **v)
{
  *v = nullptr;
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  Loopuse *lu0 = fu ? fu->fulu_ptr : nullptr;
  int guard = 0;
  for (Loopuse *lu = lu0; lu && guard < 100000000;) {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
      Edgeuse *e0 = lu->dwn.lueu_ptr;
      for (Edgeuse *eu = e0; eu && guard < 100000000; guard++) {
        Edgeuse *nx = eu->fwd.lueu_cw;
        if (nx && nx != eu && nx->eue_ptr == eu->eue_ptr &&
            rh_pkind(lo, EDGE, eu->eue_ptr) == FACE) {
          *v = nx->euvu_ptr->vuv_ptr;
          return 0;
        }
        eu = nx == e0 ? nullptr : nx;
      }
    }
    lu = lu->fulu_next == lu0 ? nullptr : lu->fulu_next;
  }
  return 1;
}

// The first edge at v, or null.
Edge *
first_edge_at(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  if (n < 1)
    return nullptr;
  std::vector<Edge *> list(static_cast<size_t>(n));
  red_g_evlist(v, list.data(), n);
  return list[0];
}

// Removes dangling interior edges from the survivor until it is homogeneous.
int
homogenise(int lo, Face *surv)
{
  Vertex *v = nullptr;
  for (int guard = 0; guard < 10000000; guard++) {
    rh_level(lo);
    if (homog_face(lo, surv, &v) || !v)
      return 1;
    Edge *e = first_edge_at(v);
    if (!e || !carry_down(lo, e, surv))
      return 0;
    rh_level(lo);
    int gone = 0;
    if (!red_d_genev(e, surv, &gone))
      return 0;
  }
  return 0;
}

// The local deletion of the interior edges of f_hi (level lo - 1) touching its edge e_hi.
// *n_found the interior edges there were, *n_deleted those deleted.
int
local_area(int lo, Edge *e_hi, Face *f_hi, int *n_found, int *n_deleted)
{
  const std::vector<Edge *> list = interior_edges(lo, f_hi);
  *n_found = static_cast<int>(list.size());
  *n_deleted = 0;
  if (list.empty())
    return 1;
  Vertex *h0 = nullptr, *h1 = nullptr;
  red_g_ve(e_hi, &h0, &h1);
  Face *surv = nullptr;
  for (Edge *e : list) {
    rh_level(lo);
    if (!rh_alive(e) || !rh_inside(lo, EDGE, e, f_hi) || is_other(e))
      continue;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (!touches(lo, a, e_hi, h0, h1) && !touches(lo, b, e_hi, h0, h1))
      continue;
    if (!delete_interior(lo, e, &surv, lo == SDM))
      return 0;
    rh_level(lo);
    clear_split_mark(lo, a, e);
    clear_split_mark(lo, b, e);
    ++*n_deleted;
  }
  if (surv) {
    if (!homogenise(lo, surv))
      return 0;
    link_survivor(lo, f_hi, surv);
  }
  return 1;
}

// The region step: SDM interface faces next to the GEO face and the regions' volume meshes.
int
region_step(Face *geo_face)
{
  rh_level(GEO);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(geo_face, &r1, &r2);
  if (r1 && red_d_locsdmregion(geo_face, r1) != 1)
    return 0;
  rh_level(GEO);
  if (r2 && r2 != r1 && red_d_locsdmregion(geo_face, r2) != 1)
    return 0;
  rh_level(GEO);
  return 1;
}

bool
mesh_flag(Face *sdv)
{
  return sdv && sdv->a_ptr && sas_sdv_face(TST_MESH_FLAG, go_arg(sdv->a_ptr), 0, 0, 0);
}

bool
mesh_flag(Region *sdv)
{
  return sdv && sdv->a_ptr && sas_sdv_region(TST_MESH_FLAG, go_arg(sdv->a_ptr), 0, 0, 0);
}

// The mesh of the SDV face under an SDM face, when it carries one; 1, 0 on failure.
int
mesh_under_sdm(Face *sdm_face)
{
  Face *sdv = rh_child(SRG, FACE, rh_child(SDM, FACE, sdm_face));
  if (!mesh_flag(sdv))
    return 1;
  return red_d_mesharea(sdv) < 0 ? 0 : 1;
}

// An other-side face or edge stands for its main-side mate; a branch edge for the member on
// the face.
void
main_side(Face **f, Edge **e, bool face_too)
{
  if (face_too && is_other(*f))
    if (Face *m = sas_GetMateFace(*f))
      *f = m;
  if (is_other(*e)) {
    if (Edge *m = sas_GetMateEdge(*e))
      *e = m;
  } else if (sas_EdgeHasBranchMate(*e)) {
    if (Edge *m = sas_GetBranchEdgeOnFace(*e, *f))
      *e = m;
  }
}

// The SRG areas along the SDM edge in the SDM faces inside f_geo (other-side faces skipped
// when asked).
int
srg_areas_along(Edge *sdm_e, Face *f_geo, bool skip_other)
{
  rh_level(SDM);
  for (Face *f : rh_faces_around(sdm_e)) {
    if (!f->a_ptr || !sas_face(GET_HCHYDATADESC, go_arg(f->a_ptr), 0, 0, 0))
      continue;
    if (skip_other && is_other(f))
      continue;
    if (!rh_inside(SDM, FACE, f, f_geo))
      continue;
    if (!red_d_locsrgarea(sdm_e, f))
      return 0;
    rh_level(SDM);
  }
  return 1;
}

} // namespace

int
red_d_sdmarea(Face *face)
{
  if (!region_step(face) || !red_d_hsdmarea(face))
    return 0;
  Face *surv = nullptr;
  int n = 0;
  if (!whole_area(SDM, face, &surv, &n))
    return 0;
  link_survivor(SDM, face, surv);
  return 1;
}

int
red_d_hsdmarea(Face *f_geo)
{
  std::vector<Face *> inside;
  for (Face *f : rh_faces(SDM))
    if (rh_inside(SDM, FACE, f, f_geo))
      inside.push_back(f);
  for (Face *f : inside) {
    if (!red_d_srgarea(f))
      return 0;
    rh_level(SDM);
  }
  return 1;
}

int
red_d_locsdmarea(Edge *e_geo, Face *f_geo)
{
  main_side(&f_geo, &e_geo, true);
  if (!region_step(f_geo))
    return 0;
  int found = 0, deleted = 0;
  if (!local_area(SDM, e_geo, f_geo, &found, &deleted))
    return 0;
  if (deleted == 0)
    return red_d_hlocsdmarea(e_geo, f_geo);
  return 1;
}

int
red_d_hlocsdmarea(Edge *e_geo, Face *f_geo)
{
  Edge *sdm_e = rh_child(GEO, EDGE, e_geo);
  if (!sdm_e)
    return 1;
  if (!srg_areas_along(sdm_e, f_geo, false))
    return 0;
  rh_level(SDM);
  if (sas_GetDSedge(sdm_e) == sMain && sas_GetDCedge(sdm_e) == eOpenBdry) {
    Edge *mate = sas_GetMateEdge(sdm_e);
    return mate ? srg_areas_along(mate, f_geo, true) : 1;
  }
  if (sas_GetDCedge(sdm_e) == eBranch)
    for (Edge *x : rh_edge_ring(sdm_e))
      if (x != sdm_e && !srg_areas_along(x, f_geo, true))
        return 0;
  return 1;
}

int
red_d_srgarea(Face *sdm_face)
{
  Face *surv = nullptr;
  int n = 0;
  if (!whole_area(SRG, sdm_face, &surv, &n))
    return 0;
  if (n == 0)
    return mesh_under_sdm(sdm_face);
  link_survivor(SRG, sdm_face, surv);
  return 1;
}

int
red_d_locsrgarea(Edge *e_sdm, Face *f_sdm)
{
  main_side(&f_sdm, &e_sdm, true);
  int found = 0, deleted = 0;
  if (!local_area(SRG, e_sdm, f_sdm, &found, &deleted))
    return 0;
  if (found == 0)
    return mesh_under_sdm(f_sdm);
  return 1;
}

int
red_i_homogsdmface(Face *f, Vertex **v)
{
  return homog_face(SDM, f, v);
}

int
red_i_homogsrgface(Face *f, Vertex **v)
{
  return homog_face(SRG, f, v);
}

int
red_d_srgmesh(Face *f_srg)
{
  Face *sdv = rh_child(SRG, FACE, f_srg);
  if (!mesh_flag(sdv))
    return 0;
  return red_d_mesharea(sdv) < 0 ? -1 : 1;
}

int
red_d_mesharea(Face *sdv_face)
{
  rh_level(SDV);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(sdv_face, &r1, &r2);
  if (mesh_flag(r1) && red_d_volmesh(r1) != 1)
    return -1;
  if (r2 != r1 && mesh_flag(r2) && red_d_volmesh(r2) != 1)
    return -1;
  if (!mesh_flag(sdv_face))
    return 0;
  Face *surv = nullptr;
  int n = 0;
  if (!whole_area(MSH, sdv_face, &surv, &n))
    return -1;
  if (surv) {
    sas_msh_face(SET_M_F_TYPE, go_arg(surv->a_ptr), 0, 0, 0);
    link_survivor(MSH, sdv_face, surv);
  }
  sas_sdv_face(CLR_MESH_FLAG, go_arg(sdv_face->a_ptr), 0, 0, 0);
  return n > 0 ? 1 : 0;
}
