// Deletion of interface faces on every level with the regions on their two sides joined, of
// the subdomain cuts of a geometry region, of the volume mesh of a subdivision region, and of
// wire edges on every level.

#include "Red/red_nmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_delmanif.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_int.h"
#include "Red/red_locate.h"
#include "Red/red_nmanif_int.h"
#include "Red/red_orient.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mesh_type.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <vector>

namespace {

RedVolumeMeshDelete volume_mesh_delete = nullptr;

void
delete_volume_mesh(Region *r_sdm)
{
  if (volume_mesh_delete)
    volume_mesh_delete(r_sdm);
}

} // namespace

void
red_set_volume_mesh_delete(RedVolumeMeshDelete fn)
{
  volume_mesh_delete = fn;
}

namespace {

bool
dead(const void *d)
{
  return !d || red_chk_deldesc(reinterpret_cast<Gendesc *>(nm_ptr(d)));
}

// The copies of a face or region from level lv down to MSH.
template <class T>
void
copies_below(int lv, Desc_type kind, T *top, T *out[5])
{
  out[lv] = top;
  for (int l = lv; l < MSH; l++)
    out[l + 1] = out[l] ? nm_child(l, kind, out[l]) : nullptr;
}

// The edges of the first loop of f.
std::vector<Edge *>
first_loop_edges(Face *f)
{
  std::vector<Edge *> out;
  Loopuse *lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return out;
  Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
  const long limit = red_walk_limit();
  long k = 0;
  do {
    out.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu && eu != eu0 && ++k < limit);
  return out;
}

char *
face_desc(Face *f)
{
  return f && f->a_ptr ? sas_face(GET_F_GEOMDESC, go_arg(f->a_ptr), 0, 0, 0) : nullptr;
}

// Whether e is a manifold edge between two faces of one surface: the faces an interface had
// split and that its deletion leaves side by side.
bool
joins_one_surface(Edge *e)
{
  Face *f0 = nullptr, *f1 = nullptr;
  return !dead(e) && red_i_manife(e, &f0, &f1) == 1 && f0 && f1 && f0 != f1 &&
         face_desc(f0) == face_desc(f1);
}

// Whether the join of crack-face edge e waits for the other crack side: the edge goes together
// with its mate, which still bounds a face of the interface being taken apart (a crack-front
// subvolume touches both crack sides, and its faces on the other side go later).
bool
mate_still_bound(Edge *e)
{
  if ((go_ecode(e) & 0xff) != eSurf)
    return false;
  Edge *mate = sas_GetMateEdge(e);
  Face *f0 = nullptr, *f1 = nullptr;
  return mate && !dead(mate) && red_i_manife(mate, &f0, &f1) != 1;
}

// The surviving copy on a level: the first region's unless it was deleted, else the second's.
Region *
survivor(Region *a, Region *b)
{
  if (!dead(a))
    return a;
  return dead(b) ? nullptr : b;
}

// Links the surviving region copies of levels top..MSH pairwise from the bottom; a pair with a
// level that kept neither copy is skipped.
void
relink_survivors(int top, Region *const a[5], Region *const b[5], Region *surv[5])
{
  for (int lv = top; lv <= MSH; lv++)
    surv[lv] = survivor(a[lv], b[lv]);
  for (int lv = MSH - 1; lv >= top; lv--)
    if (surv[lv] && surv[lv + 1])
      red_lvl_link_pair(static_cast<Hchy_level>(lv), REGION, nm_ptr(surv[lv]),
                        nm_ptr(surv[lv + 1]));
}

// Stores the box of region r (computed on level lv) on r and its copies below.
void
store_box_down(int lv, Region *r)
{
  red_setmodel(nm_model(lv));
  float box[6];
  red_chk_bndbox(r, box);
  Region *c[5] = {};
  copies_below(lv, REGION, r, c);
  for (int l = lv; l <= MSH; l++)
    if (c[l])
      sas_region(SET_REGION_BOX, go_arg(c[l]->a_ptr), go_arg(box), 0, 0);
}

bool
is_cut_of(Face *f_sdm, Region *r_geo)
{
  return red_lvl_parent_kind(SDM, FACE, nm_ptr(f_sdm)) == REGION &&
         red_lvl_parent(SDM, FACE, nm_ptr(f_sdm)) == nm_ptr(r_geo) &&
         red_i_surfface(f_sdm, nullptr) == 1;
}

// The first SDM face in ring order that passes the test, or null.
template <class F>
Face *
first_sdm_face(F test)
{
  red_setmodel(SDM_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->mf_ptr)
    return nullptr;
  Face *f = m->mf_ptr;
  const long limit = red_walk_limit();
  long k = 0;
  do {
    if (test(f))
      return f;
    f = f->f_next;
  } while (f && f != m->mf_ptr && ++k < limit);
  return nullptr;
}

// Repeats: find the first SDM face passing the test and delete it with red_d_dintf; the scan
// starts afresh after each deletion, since a deletion kills faces and regions it would visit.
template <class F>
int
delete_sdm_faces(F test)
{
  const long limit = red_walk_limit();
  for (long k = 0; k < limit; k++) {
    Face *f = first_sdm_face(test);
    if (!f)
      return 1;
    if (!red_d_dintf(f))
      return 0;
  }
  return 0;
}

Edge *
wire_copy(int lv, Edge *e)
{
  return lv < MSH ? nm_child(lv, EDGE, e) : nullptr;
}

int (*const kNextWire[5])(Edge *) = {red_d_nm_hde, red_d_nm_hse, red_d_nm_hve, red_d_nm_hme,
                                     nullptr};

// One member of the wire-edge deletion chain on level lv.
int
delete_wire(int lv, Edge *e)
{
  red_setmodel(nm_model(lv));
  if (!e || !go_wire(e))
    return 0;
  if (lv == GEO && red_sqz_ge(&e) != 1)
    return 0;
  Edge *copy = wire_copy(lv, e);
  // A level without a copy below has nothing to carry down; its own edge still goes.
  if (copy) {
    if (lv == GEO) {
      if (!red_sqz_de(copy))
        return 0;
      copy = wire_copy(lv, e);
    } else if (lv == SDM) {
      if (!red_sqz_se(copy))
        return 0;
      copy = wire_copy(lv, e);
      if (!copy || !red_sqz_gen(copy))
        return 0;
    }
    if (!copy || !kNextWire[lv](copy))
      return 0;
  }
  red_setmodel(nm_model(lv));
  return red_del_nm_e(e);
}

} // namespace

int
nm_join_regions(Region *r1, Region *r2)
{
  if (Region *s = survivor(r1, r2)) {
    Region *sdm = nm_child(GEO, REGION, s);
    if (sdm)
      red_lvl_set_parent(SDM, REGION, nm_ptr(sdm), REGION, nm_ptr(s));
    store_box_down(GEO, s);
  }
  return red_sup_SetOutsideFU();
}

int
red_d_hgintf(Face *f_geo, int flag)
{
  if (!f_geo || !red_d_sdmarea(f_geo))
    return 0;
  Face *fc[5] = {};
  copies_below(GEO, FACE, f_geo, fc);
  Region *a[5] = {}, *b[5] = {};
  red_setmodel(GEO_MODEL);
  red_g_rf(f_geo, &a[GEO], &b[GEO]);
  copies_below(GEO, REGION, a[GEO], a);
  copies_below(GEO, REGION, b[GEO], b);
  for (int lv = MSH; lv >= SDM; lv--) {
    red_setmodel(nm_model(lv));
    if (!fc[lv] || !red_d_genf(fc[lv], flag))
      return 0;
  }
  if (a[GEO] != b[GEO]) {
    Region *surv[5] = {};
    relink_survivors(SDM, a, b, surv);
    // Both GEO regions lead to the same SDM region, whichever the GEO deletion keeps.
    if (!dead(a[SDM]))
      sas_geo_region(SET_G_D_PTR, go_arg(b[GEO]->a_ptr), go_arg(a[SDM]), 0, 0);
    else if (!dead(b[SDM]))
      sas_geo_region(SET_G_D_PTR, go_arg(a[GEO]->a_ptr), go_arg(b[SDM]), 0, 0);
  }
  return 1;
}

int
red_d_gintf(Face *f_geo)
{
  if (!f_geo)
    return 0;
  red_setmodel(GEO_MODEL);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f_geo, &r1, &r2);
  if (red_i_surfface(f_geo, nullptr) != 1) {
    red_edit_refuse("NOT_WHOLE_SURFACE");
    return 0;
  }
  const std::vector<Edge *> edges = first_loop_edges(f_geo);
  if (!red_d_hgintf(f_geo, 0))
    return 0;
  red_setmodel(GEO_MODEL);
  if (!red_d_genf(f_geo, 0))
    return 0;
  // Faces of one surface on either side of the square's edges become one again.
  for (Edge *e : edges)
    if (joins_one_surface(e) && !mate_still_bound(e) && red_d_ge(e) != 1)
      return 0;
  return r1 != r2 ? nm_join_regions(r1, r2) : 1;
}

int
red_d_hdintf(Face *f_sdm)
{
  if (!f_sdm || !red_d_srgarea(f_sdm))
    return 0;
  Face *fc[5] = {};
  copies_below(SDM, FACE, f_sdm, fc);
  Region *a[5] = {}, *b[5] = {};
  red_setmodel(SDM_MODEL);
  red_g_rf(f_sdm, &a[SDM], &b[SDM]);
  copies_below(SDM, REGION, a[SDM], a);
  copies_below(SDM, REGION, b[SDM], b);
  for (int lv = MSH; lv >= SRG; lv--) {
    red_setmodel(nm_model(lv));
    if (!fc[lv] || !red_d_genf(fc[lv], 0))
      return 0;
  }
  if (a[SDM] == b[SDM])
    return 1;
  Region *surv[5] = {};
  relink_survivors(SRG, a, b, surv);
  if (!surv[SRG])
    return 1;
  red_lvl_set_parent(SRG, REGION, nm_ptr(surv[SRG]), REGION, nm_ptr(a[SDM]));
  sas_sdm_region(SET_D_S_PTR, go_arg(a[SDM]->a_ptr), go_arg(surv[SRG]), 0, 0);
  sas_sdm_region(SET_D_S_PTR, go_arg(b[SDM]->a_ptr), go_arg(surv[SRG]), 0, 0);
  return 1;
}

int
red_d_dintf(Face *f_sdm)
{
  if (!f_sdm)
    return 0;
  if (red_lvl_parent_kind(SDM, FACE, nm_ptr(f_sdm)) != REGION) {
    red_edit_refuse("CHILD_FACE");
    return 0;
  }
  red_setmodel(SDM_MODEL);
  if (red_i_surfface(f_sdm, nullptr) != 1) {
    red_edit_refuse("NOT_WHOLE_SURFACE");
    return 0;
  }
  const std::vector<Edge *> edges = first_loop_edges(f_sdm);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f_sdm, &r1, &r2);
  if (!red_d_hdintf(f_sdm))
    return 0;
  red_setmodel(SDM_MODEL);
  if (!red_d_genf(f_sdm, 0))
    return 0;
  // The SDM edges the cut added on the faces around it, where those faces are one surface.
  for (Edge *e : edges) {
    if (dead(e) || red_lvl_parent_kind(SDM, EDGE, nm_ptr(e)) == EDGE ||
        !sas_sdm_edge(TST_SPLIT_DE, go_arg(e->a_ptr), 0, 0, 0) || !joins_one_surface(e))
      continue;
    if (red_d_de(e) != 1)
      return 0;
  }
  if (r1 == r2)
    return 1;
  Region *s = survivor(r1, r2);
  if (!s)
    return 1;
  auto *geo = reinterpret_cast<Region *>(red_lvl_parent(SDM, REGION, nm_ptr(s)));
  if (geo)
    sas_geo_region(SET_G_D_PTR, go_arg(geo->a_ptr), go_arg(s), 0, 0);
  Region *srg = nm_child(SDM, REGION, s);
  if (srg)
    red_lvl_set_parent(SRG, REGION, nm_ptr(srg), REGION, nm_ptr(s));
  store_box_down(SDM, s);
  return 1;
}

int
red_d_sdmregion(Region *r_geo)
{
  if (!r_geo)
    return 1;
  return delete_sdm_faces([&](Face *f) { return is_cut_of(f, r_geo); });
}

int
red_d_locsdmregion(Face *f_geo, Region *r_geo)
{
  if (!r_geo)
    return 1;
  delete_volume_mesh(nm_child(GEO, REGION, r_geo));
  // A cut touches the GEO face when a face on one of its edges stands for part of it.
  auto touches = [&](Face *f) {
    if (!is_cut_of(f, r_geo))
      return false;
    for (Edge *e : first_loop_edges(f)) {
      const int n = red_g_nfe_unique(e);
      std::vector<Face *> around(static_cast<std::size_t>(n), nullptr);
      if (n > 0)
        red_g_f_on_e(e, around.data(), n);
      for (Face *g : around)
        if (g && red_lvl_parent_kind(SDM, FACE, nm_ptr(g)) == FACE &&
            red_lvl_parent(SDM, FACE, nm_ptr(g)) == nm_ptr(f_geo))
          return true;
    }
    return false;
  };
  return delete_sdm_faces(touches);
}

int
red_d_regloccrk(Edge *e_geo)
{
  Edge *e_sdm = nm_child(GEO, EDGE, e_geo);
  if (!e_sdm)
    return 0;
  red_setmodel(SDM_MODEL);
  int n = 0, closed = 0;
  Edge **chain = nullptr;
  Vertex *vb = nullptr, *ve = nullptr;
  const int st = red_get_crkfront(e_sdm, &n, &chain, &vb, &ve, &closed);
  if (st != 1)
    return st;
  int result = 1;
  for (int i = 0; i < n && result == 1; i++) {
    const long limit = red_walk_limit();
    for (long k = 0; k < limit; k++) {
      red_setmodel(SDM_MODEL);
      const int nf = red_g_nfe_unique(chain[i]);
      std::vector<Face *> around(static_cast<std::size_t>(nf > 0 ? nf : 0), nullptr);
      if (nf > 0)
        red_g_f_on_e(chain[i], around.data(), nf);
      Face *plain = nullptr;
      for (Face *g : around)
        if (g && sas_GetDSface(g) == sNot && !plain)
          plain = g;
      if (!plain)
        break;
      const int d = red_d_dintf(plain);
      if (d != 1) {
        result = d;
        break;
      }
    }
  }
  utl_free(chain);
  return result;
}

int
red_d_volmesh(Region *r_sdv)
{
  if (!r_sdv || !r_sdv->a_ptr || !sas_sdv_region(TST_MESH_FLAG, go_arg(r_sdv->a_ptr), 0, 0, 0))
    return 1;
  auto *srg = reinterpret_cast<Region *>(red_lvl_parent(SDV, REGION, nm_ptr(r_sdv)));
  auto *sdm = srg ? reinterpret_cast<Region *>(red_lvl_parent(SRG, REGION, nm_ptr(srg))) : nullptr;
  delete_volume_mesh(sdm);
  // A volume mesh held on the mesh level: element faces with the SDV region as parent.
  auto element_face = [&](Face *f) {
    return red_lvl_parent_kind(MSH, FACE, nm_ptr(f)) == REGION &&
           red_lvl_parent(MSH, FACE, nm_ptr(f)) == nm_ptr(r_sdv);
  };
  auto first_msh = [&](auto test) -> Face * {
    red_setmodel(MSH_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    if (!m || !m->mf_ptr)
      return nullptr;
    Face *f = m->mf_ptr;
    const long limit = red_walk_limit();
    long k = 0;
    do {
      if (test(f))
        return f;
      f = f->f_next;
    } while (f && f != m->mf_ptr && ++k < limit);
    return nullptr;
  };
  bool any = false;
  const long limit = red_walk_limit();
  for (long k = 0; k < limit; k++) {
    Face *f = first_msh(element_face);
    if (!f)
      break;
    any = true;
    if (!red_d_genf(f, 0))
      return 0;
  }
  if (any) {
    red_setmodel(MSH_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    Region *home = nullptr;
    Region *r = m ? m->mr_ptr : nullptr;
    long k = 0;
    while (r && !home && k++ < limit) {
      if (red_lvl_parent(MSH, REGION, nm_ptr(r)) == nm_ptr(r_sdv))
        home = r;
      r = r->mr_next == m->mr_ptr ? nullptr : r->mr_next;
    }
    if (!home)
      return 0;
    sas_msh_region(SET_M_R_TYPE, go_arg(home->a_ptr), NO_ELEMENT, 0, 0);
    sas_sdv_region(SET_V_M_PTR, go_arg(r_sdv->a_ptr), go_arg(home), 0, 0);
  }
  sas_sdv_region(CLR_MESH_FLAG, go_arg(r_sdv->a_ptr), 0, 0, 0);
  return 1;
}

int
red_d_nm_ge(Edge *e)
{
  return delete_wire(GEO, e);
}

int
red_d_nm_hde(Edge *e)
{
  return delete_wire(SDM, e);
}

int
red_d_nm_hse(Edge *e)
{
  return delete_wire(SRG, e);
}

int
red_d_nm_hve(Edge *e)
{
  return delete_wire(SDV, e);
}

int
red_d_nm_hme(Edge *e)
{
  return delete_wire(MSH, e);
}
