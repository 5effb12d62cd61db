// The five level models and the external faces: a face added on the geometry level is added
// with the same points on every level below, its copies share one face geometry descriptor,
// and every new region, face, edge and vertex is linked to its copies above and below.

#include "Red/red_addmanif.h"

#include "Red/red_euler.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_incl.h"
#include "Red/red_locate.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Picks the column of kLevelHandler. Anything other than REGION, FACE or EDGE lands in the vertex
// column, so callers must pass one of the four entity kinds; EDGE gives 2, the third handler of
// each level's row.
int
kind_slot(Desc_type kind)
{
  switch (kind) {
  case REGION:
    return 0;
  case FACE:
    return 1;
  case EDGE:
    return 2;
  default:
    return 3;
  }
}

// Handlers per level and kind (region, face, edge, vertex).
const Sas_handler kLevelHandler[5][4] = {
    {sas_geo_region, sas_geo_face, sas_geo_edge, sas_geo_vertex},
    {sas_sdm_region, sas_sdm_face, sas_sdm_edge, sas_sdm_vertex},
    {sas_srg_region, sas_srg_face, sas_srg_edge, sas_srg_vertex},
    {sas_sdv_region, sas_sdv_face, sas_sdv_edge, sas_sdv_vertex},
    {sas_msh_region, sas_msh_face, sas_msh_edge, sas_msh_vertex}};

// Indexed by the upper level of a pair. There are four entries for five levels because MSH has
// nothing below it, so an index past SDV is out of range.
const Sas_message kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
const Sas_message kGetDown[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};

// The level of an entity's record (0 while it has none): every generic record starts with it.
int
level_of_record(Attr_ptr a)
{
  // The 0 for a missing record can never equal the lv + 1 that the link readers compare with, so
  // an entity without a record simply reads as having no link.
  return a ? *reinterpret_cast<const int32_t *>(a) : 0;
}

// The up link of an entity of level lv (SDM to MSH): the requests, and whether it carries the
// parent's kind (read with kind).
struct UpLink {
  Sas_message set, get;
  // When this is false, the kind member keeps its default and must not be used;
  // red_lvl_parent_kind tests the flag first.
  bool with_kind;
  Sas_message kind = GET_D_UPPTR;
};

// Kinds whose parent may be of another kind use a set request that also takes the parent's kind.
// An SDM face made by a subdomain cut, for instance, has a REGION as its parent, so SDM faces
// carry the kind, while an SDM region does not need it. The pointer and the kind are read back by
// two separate requests. GEO has no up link and must not be passed, as it would fall into the MSH
// branch.
UpLink
up_link(Hchy_level lv, Desc_type kind)
{
  switch (lv) {
  case SDM:
    return kind == REGION ? UpLink{SET_D_G_PTR, GET_D_G_PTR, false}
                          : UpLink{SET_D_UPPTR, GET_D_G_PTR, true, GET_D_UPPTR};
  case SRG:
    return kind == REGION || kind == FACE ? UpLink{SET_S_D_PTR, GET_S_D_PTR, false}
                                          : UpLink{SET_S_UPPTR, GET_S_D_PTR, true, GET_S_UPPTR};
  case SDV:
    return kind == VERTEX ? UpLink{SET_V_UPPTR, GET_V_S_PTR, true, GET_V_UPPTR}
                          : UpLink{SET_V_S_PTR, GET_V_S_PTR, false};
  default:
    return kind == REGION ? UpLink{SET_M_V_PTR, GET_M_V_PTR, false}
                          : UpLink{SET_M_UPPTR, GET_M_V_PTR, true, GET_M_UPPTR};
  }
}

const Sas_message kMakeModel[5] = {MAKE_GEO_MODEL, MAKE_SDM_MODEL, MAKE_SRG_MODEL, MAKE_SDV_MODEL,
                                   MAKE_MSH_MODEL};
const Sas_message kMakeRegion[5] = {MAKE_GEO_REGION, MAKE_SDM_REGION, MAKE_SRG_REGION,
                                    MAKE_SDV_REGION, MAKE_MSH_REGION};

// Model values run one above the level index, so they cannot be used interchangeably with lv.
M_sub_type
model_of(int lv)
{
  return static_cast<M_sub_type>(lv + 1);
}

} // namespace

int
rh_corner_map_points(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  switch (type) {
  case PLAN_FACE:
    return red_vtxparvalplan(vts, pts, coords);
  case BSPL_FACE:
    return red_vtxparvalbspl(vts, pts, coords);
  case BZIE_FACE:
    return red_vtxparvalbzie(vts, pts, coords);
  default:
    return 0;
  }
}

// Fills coords first and computes cp only when that returned 1; on any other status cp is left
// untouched and the status is passed on. The final else can only mean BZIE_FACE, since
// rh_corner_map_points has already turned other types away with 0.
int
rh_corner_parameters(Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords, GeoPoint *cp)
{
  const int ok = rh_corner_map_points(type, vts, pts, coords);
  if (ok != 1)
    return ok;
  if (type == PLAN_FACE)
    red_constrpntplan(vts, pts, cp);
  else if (type == BSPL_FACE)
    red_constrpntbspl(vts, pts, cp);
  else
    red_constrpntbzie(vts, pts, cp);
  return ok;
}

// Finds the SDM region holding cp, then follows its links up to GEO and down to MSH. A return of 1
// vouches for r[SDM] alone; the other entries are whatever the links gave. SDM is selected as the
// current model and the earlier one is not restored.
int
rh_region_copies_at(GeoPoint cp, Region *r[5])
{
  red_setmodel(SDM_MODEL);
  float cpf[3] = {cp.x, cp.y, cp.z};
  // Cleared so that the test below cannot mistake a value left by the caller for a search result.
  r[SDM] = nullptr;
  red_chk_region(cpf, &r[SDM]);
  if (!r[SDM])
    return 0;
  r[GEO] =
      reinterpret_cast<Region *>(red_lvl_parent(SDM, REGION, reinterpret_cast<char *>(r[SDM])));
  // Each step starts from the entry just written, so the order must be downward; a null entry
  // makes the ones below it null too.
  for (int lv = SDM; lv < MSH; lv++)
    r[lv + 1] = reinterpret_cast<Region *>(
        red_lvl_child(static_cast<Hchy_level>(lv), REGION, reinterpret_cast<char *>(r[lv])));
  return 1;
}

// Returns the copy one level down. The result is null for a null entity, for MSH, and when the
// record's own level is not lv + 1, which keeps an entity of another level from being sent to the
// wrong handler.
char *
red_lvl_child(Hchy_level lv, Desc_type kind, char *ent)
{
  if (!ent || lv < GEO || lv > SDV)
    return nullptr;
  Attr_ptr a = red_attr_of(kind, ent);
  if (level_of_record(a) != lv + 1)
    return nullptr;
  return kLevelHandler[lv][kind_slot(kind)](kGetDown[lv], go_arg(a), 0, 0, 0);
}

char *
red_lvl_parent(Hchy_level lv, Desc_type kind, char *ent)
{
  if (!ent || lv < SDM || lv > MSH)
    return nullptr;
  Attr_ptr a = red_attr_of(kind, ent);
  if (level_of_record(a) != lv + 1)
    return nullptr;
  return kLevelHandler[lv][kind_slot(kind)](up_link(lv, kind).get, go_arg(a), 0, 0, 0);
}

// Falls back to the entity's own kind when the link carries none or the record is not of this
// level, so getting the same kind back does not prove that a parent exists.
Desc_type
red_lvl_parent_kind(Hchy_level lv, Desc_type kind, char *ent)
{
  if (!ent || lv < SDM || lv > MSH)
    return kind;
  Attr_ptr a = red_attr_of(kind, ent);
  const UpLink up = up_link(lv, kind);
  if (!up.with_kind || level_of_record(a) != lv + 1)
    return kind;
  // The handler returns the kind in its pointer-typed result, hence the step through intptr_t.
  return static_cast<Desc_type>(
      reinterpret_cast<intptr_t>(kLevelHandler[lv][kind_slot(kind)](up.kind, go_arg(a), 0, 0, 0)));
}

// Unlike the readers above, this checks neither null nor level, so the entity's record must
// already have been made. The argument positions depend on the request: with a kind, the kind
// comes first and the parent second; without one, the parent moves to first place and parent_kind
// is dropped.
void
red_lvl_set_parent(Hchy_level lv, Desc_type kind, char *ent, Desc_type parent_kind, char *parent)
{
  const UpLink up = up_link(lv, kind);
  Sas_arg rec = go_arg(red_attr_of(kind, ent));
  if (up.with_kind)
    kLevelHandler[lv][kind_slot(kind)](up.set, rec, parent_kind, go_arg(parent), 0);
  else
    kLevelHandler[lv][kind_slot(kind)](up.set, rec, go_arg(parent), 0, 0);
}

// Writes both directions, so the two levels cannot disagree: the upper entity's down pointer, then
// the lower one's up pointer at level lv + 1. lv must lie in GEO to SDV.
void
red_lvl_link_pair(Hchy_level lv, Desc_type kind, char *upper, char *lower)
{
  kLevelHandler[lv][kind_slot(kind)](kSetDown[lv], go_arg(red_attr_of(kind, upper)), go_arg(lower),
                                     0, 0);
  red_lvl_set_parent(static_cast<Hchy_level>(lv + 1), kind, lower, kind, upper);
}

void
red_lvl_link(Desc_type kind, char *const ent[5])
{
  for (int lv = GEO; lv < MSH; lv++)
    red_lvl_link_pair(static_cast<Hchy_level>(lv), kind, ent[lv], ent[lv + 1]);
}

// Starts an empty database with one model and one region per level. The regions are linked only
// after the loop, because each link needs the records of both neighbours.
void
red_a_mr(void)
{
  char *free_r[5];
  for (int lv = GEO; lv <= MSH; lv++) {
    Model *m = nullptr;
    Region *r = nullptr;
    red_m_mr(&m, &r);
    sas_model(kMakeModel[lv], go_arg(m->a_ptr), 0, 0, 0);
    sas_region(kMakeRegion[lv], go_arg(r->a_ptr), 0, 0, 0);
    free_r[lv] = reinterpret_cast<char *>(r);
  }
  red_lvl_link(REGION, free_r);
}

// Corner values are computed before anything is added, so unusable input returns its status with
// no model changed. After that the face goes into each level's region, gets its records and links,
// and any region it closed off is registered.
int
red_a_gextf(float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Face **f)
{
  const int n = vts ? vts->n_verts : 0;
  if (n < 1)
    return 0;
  const std::size_t nn = static_cast<std::size_t>(n);
  std::vector<Map_pnt> coords(nn, Map_pnt{});
  GeoPoint cp{0, 0, 0};
  const int status = rh_corner_parameters(type, vts, pts, coords.data(), &cp);
  if (status != 1)
    return status;
  // Set after the corner points are filled in, so that filling them cannot overwrite the
  // tolerance.
  for (Map_pnt &c : coords)
    c.c_tol = tol;
  if (red_i_emptydb())
    red_a_mr();

  // The region of the face, searched on the subdomain level, and its copies.
  Region *r[5] = {};
  if (!rh_region_copies_at(cp, r))
    return 0;

  std::vector<Edge *> edges[5];
  std::vector<Vertex *> verts[5];
  // An entry left at 0 marks that side's edge (fe) or that corner's vertex (fv) as new; only those
  // get records and links later.
  std::vector<int> fe[5], fv[5];
  Face *nf[5] = {};
  Region *nr[5] = {};
  Shell *constsh[5] = {}, *ns[5] = {};
  for (int lv = GEO; lv <= MSH; lv++) {
    red_setmodel(model_of(lv));
    edges[lv].assign(nn, nullptr);
    verts[lv].assign(nn, nullptr);
    fe[lv].assign(nn, 0);
    fv[lv].assign(nn, 0);
    const int ok =
        red_a_genextf(n, coords.data(), r[lv], edges[lv].data(), fe[lv].data(), verts[lv].data(),
                      fv[lv].data(), &nf[lv], &nr[lv], &constsh[lv], &ns[lv]);
    if (ok != 1)
      return ok;
  }

  *f = nf[GEO];
  // The GEO flags decide for all levels, which relies on each level having reused or created the
  // same sides and corners.
  rh_new_face_records(GEO, nf, type, vts, pts, coords.data(), n, edges, fe[GEO].data(), verts,
                      fv[GEO].data(), nullptr);
  // A null nr[GEO] means no region was split off, and the work is done. *f is already set here,
  // even if the region step returns 0.
  if (nr[GEO] && !rh_new_regions(GEO, r, nr, constsh, ns, nullptr))
    return 0;
  return 1;
}

Sas_message
rh_make_request(int lv, Desc_type kind)
{
  return kind == REGION ? kMakeRegion[lv] : rh_make_entity_request(lv, kind);
}

// Entries from top to MSH must be filled in nf and, for n sides, in edges and verts. With n of 0
// only the face is handled and coords and the flags may be null, as the loop crack does. r_geo is
// read only when top is not GEO.
void
rh_new_face_records(Hchy_level top,
                    Face *const nf[5],
                    Geo_type type,
                    Tplgy_pts *vts,
                    Intrp_pts *pts,
                    Map_pnt *coords,
                    int n,
                    const std::vector<Edge *> edges[5],
                    const int *fe_top,
                    const std::vector<Vertex *> verts[5],
                    const int *fv_top,
                    Region *r_geo)
{
  const std::size_t nn = static_cast<std::size_t>(n);
  // Entities of a subdomain cut stand for the GEO region they lie in, not for a GEO entity.
  auto link_down = [&](Desc_type kind, char *const ent[5]) {
    if (top == GEO) {
      red_lvl_link(kind, ent);
      return;
    }
    // Only the up side is written: r_geo's down pointer stays with the SDM region it already has.
    red_lvl_set_parent(SDM, kind, ent[SDM], REGION, reinterpret_cast<char *>(r_geo));
    for (int lv = SDM; lv < MSH; lv++)
      red_lvl_link_pair(static_cast<Hchy_level>(lv), kind, ent[lv], ent[lv + 1]);
  };

  // The face: one descriptor for the copies.
  sas_face(SET_F_GEOTYPE, go_arg(nf[top]->a_ptr), type, go_arg(pts), go_arg(vts));
  rh_make(top, FACE, nf[top]);
  for (int lv = top + 1; lv <= MSH; lv++) {
    sas_face(CPY_F_GEOTYPE, go_arg(nf[lv]->a_ptr), go_arg(nf[top]->a_ptr), 0, 0);
    rh_make(lv, FACE, nf[lv]);
  }
  char *fl[5] = {};
  for (int lv = top; lv <= MSH; lv++)
    fl[lv] = reinterpret_cast<char *>(nf[lv]);
  link_down(FACE, fl);

  // New edges and vertices.
  auto *desc =
      reinterpret_cast<Fgeomdesc_attr *>(sas_face(GET_F_GEOMDESC, go_arg(nf[top]->a_ptr), 0, 0, 0));
  for (std::size_t i = 0; i < nn; i++) {
    if (!fe_top[i]) {
      // Side i runs from corner i to the next, wrapping at the end: with four corners, side 3
      // joins corners 3 and 0.
      MapLine line{coords[i], coords[(i + 1) % nn]};
      Intrp_pts ep{0, 0, nullptr};
      // This type with no points is what the edge gets when the face's descriptor offers no
      // edgedesc_func.
      Geo_type et = FREE_GEOT;
      if (desc && desc->geo_func && desc->geo_func->edgedesc_func)
        desc->geo_func->edgedesc_func(desc, &line.pt0, &et, &ep);
      Edge *et_top = edges[top][i];
      sas_edge(SET_E_GEOTYPE, go_arg(et_top->a_ptr), et, go_arg(&ep), 0);
      if (ep.points)
        utl_free(ep.points);
      rh_make(top, EDGE, et_top);
      for (int lv = top + 1; lv <= MSH; lv++) {
        Edge *e = edges[lv][i];
        // Geometry is handed down one level at a time, so the loop must ascend: SRG copies what
        // SDM has just received. SDV and MSH edges get a record but no geometry here.
        if (lv <= SRG)
          sas_edge(CPY_E_GEOTYPE, go_arg(e->a_ptr), go_arg(edges[lv - 1][i]->a_ptr), 0, 0);
        rh_make(lv, EDGE, e);
      }
      char *el[5] = {};
      for (int lv = top; lv <= MSH; lv++)
        el[lv] = reinterpret_cast<char *>(edges[lv][i]);
      link_down(EDGE, el);
    }
    // Tested apart from the side, since a new edge can end at an existing vertex.
    if (!fv_top[i]) {
      char *vl[5] = {};
      for (int lv = top; lv <= MSH; lv++) {
        rh_make(lv, VERTEX, verts[lv][i]);
        vl[lv] = reinterpret_cast<char *>(verts[lv][i]);
      }
      link_down(VERTEX, vl);
    }
  }
}

// A split must have happened on every level from top to MSH; one null nr entry returns 0 before
// any link is written.
int
rh_new_regions(Hchy_level top,
               Region *const r[5],
               Region *const nr[5],
               Shell *const constsh[5],
               Shell *const ns[5],
               Region *r_geo)
{
  char *rl[5] = {};
  for (int lv = top; lv <= MSH; lv++) {
    if (!nr[lv])
      return 0;
    sas_region(kMakeRegion[lv], go_arg(nr[lv]->a_ptr), 0, 0, 0);
    rl[lv] = reinterpret_cast<char *>(nr[lv]);
  }
  if (top == GEO) {
    red_lvl_link(REGION, rl);
  } else {
    // A subdomain cut: the new SDM region lies in the same GEO region as the one it was cut
    // from.
    red_lvl_set_parent(SDM, REGION, rl[SDM], REGION, reinterpret_cast<char *>(r_geo));
    for (int lv = SDM; lv < MSH; lv++)
      red_lvl_link_pair(static_cast<Hchy_level>(lv), REGION, rl[lv], rl[lv + 1]);
  }
  for (int lv = top; lv <= MSH; lv++) {
    red_setmodel(model_of(lv));
    red_chglkshells(r[lv], nr[lv], constsh[lv], ns[lv]);
  }
  red_setmodel(model_of(top));
  float box[6];
  // Measured after the shells are reassigned, and on the top level only; the copies below have the
  // same points and take the same box.
  red_chk_bndbox(r[top], box);
  for (int lv = top; lv <= MSH; lv++)
    sas_region(SET_REGION_BOX, go_arg(r[lv]->a_ptr), go_arg(box), 0, 0);
  // The buffer is reused, so the old region's box has to be stored on all levels before this call.
  red_chk_bndbox(nr[top], box);
  for (int lv = top; lv <= MSH; lv++)
    sas_region(SET_REGION_BOX, go_arg(nr[lv]->a_ptr), go_arg(box), 0, 0);
  return 1;
}
