// Edges drawn between two points of one face on the geometry, subdomain, subregion or mesh
// level and copied to every level below with the same points, each copy announced and linked
// to the one above. What a lower level drew in the face is cleared first; a copy refused on the
// subdomain or subregion level is retried once after the area there was deleted. The cheap
// refusals (points on two faces, a self-loop) come before anything is cleared, so that a
// mistaken pick keeps the user's refinement.

#include "Red/red_addmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_facefunc.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_hedit_int.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Red/red_split.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

char *
c(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

// One level's share of an edit: end vertices and found flags, the edge, the face it was drawn
// in and the face cut off.
struct LevelEdit {
  Vertex *v[2] = {nullptr, nullptr};
  int found[2] = {0, 0};
  Edge *e = nullptr;
  Face *constf = nullptr;
  Face *newf = nullptr;
};

// Inserts the edge on level lv; an edge made from point 1 is turned to run from point 0.
int
insert(int lv, Map_pnt *coords, LevelEdit *x)
{
  rh_level(lv);
  Orient dir = SAME;
  if (!red_a_manife(coords, &x->e, &dir, x->found, x->v, &x->constf, &x->newf))
    return 0;
  if (dir == OPPOSITE)
    red_chg_edgedir(x->e);
  return 1;
}

void
copy_face_geometry(Face *to, Face *from)
{
  sas_face(CPY_F_GEOTYPE, go_arg(to->a_ptr), go_arg(from->a_ptr), 0, 0);
}

void
halve(Map_pnt *coords)
{
  for (int i = 0; i < 2; i++) {
    coords[i].c_tol *= 0.5f;
    coords[i].mu_tol *= 0.5f;
    coords[i].mv_tol *= 0.5f;
  }
}

// The face of level lv that the points lie in (their own face when they name that level).
Face *
level_face(int lv, const Map_pnt *coords)
{
  if (coords[0].f_type == lv)
    return coords[0].face;
  rh_level(lv);
  Map_pnt p = coords[0];
  p.u = 0.5f * (coords[0].u + coords[1].u);
  p.v = 0.5f * (coords[0].v + coords[1].v);
  p.vt = nullptr;
  Face *f = nullptr;
  return red_chk_face(&p, &f) == 1 ? f : nullptr;
}

// ---- Copies to the levels below ----

// Copies the edge ue of level up (GEO or SDM) to the next level; x gets the lower share.
int
copy_one(int up,
         Map_pnt *coords,
         Vertex **uv,
         const int *found,
         Edge *ue,
         Face *ucf,
         Face *unf,
         LevelEdit *x)
{
  const int lo = up + 1;
  const Hchy_level U = static_cast<Hchy_level>(up);
  for (int i = 0; i < 2; i++) {
    x->found[i] = found[i];
    x->v[i] = found[i] ? rh_child(up, VERTEX, uv[i]) : nullptr;
    if (found[i] && !x->v[i])
      return 0;
  }
  if (!insert(lo, coords, x))
    return 0;
  sas_edge(CPY_E_GEOTYPE, go_arg(x->e->a_ptr), go_arg(ue->a_ptr), 0, 0);
  rh_make(lo, EDGE, x->e);
  red_lvl_link_pair(U, EDGE, c(ue), c(x->e));
  for (int i = 0; i < 2; i++) {
    if (found[i])
      continue;
    // A vertex new above may already stand on this level: it is linked, not announced.
    if (!x->found[i])
      rh_make(lo, VERTEX, x->v[i]);
    red_lvl_link_pair(U, VERTEX, c(uv[i]), c(x->v[i]));
  }
  if (x->newf) {
    copy_face_geometry(x->newf, x->constf);
    rh_make(lo, FACE, x->newf);
    if (unf)
      red_lvl_link_pair(U, FACE, c(unf), c(x->newf));
    else
      red_lvl_set_parent(static_cast<Hchy_level>(lo), FACE, c(x->newf), FACE, c(ucf));
  }
  red_lvl_link_pair(U, FACE, c(ucf), c(x->constf));
  if (unf) {
    if (up == GEO)
      red_chg_hierptraddgeof(ucf, unf, x->constf);
    else
      red_chg_hierptraddsdmf(ucf, unf, x->constf);
  }
  return 1;
}

// Calls the copy to the next level and, when it is refused, deletes the area of the next level
// inside the constraint face and tries once more, telling the user.
int
copy_with_retry(int (*copy)(Map_pnt *, Vertex **, int *, Edge *, Face *, Face *),
                int (*clear)(Face *),
                const char *told,
                Map_pnt *coords,
                LevelEdit *x,
                int *found)
{
  if (copy(coords, x->v, found, x->e, x->constf, x->newf))
    return 1;
  if (!clear(x->constf))
    return 0;
  red_edit_refuse(told);
  return copy(coords, x->v, found, x->e, x->constf, x->newf);
}

// The minimum subdivision of a new SRG edge (its answer is not the edit's).
void
minimum_subdivision(Edge *srg)
{
  Egeomfunc *ops = rh_edge_ops(srg);
  int n = 1;
  if (ops && ops->minsubdv_func)
    ops->minsubdv_func(reinterpret_cast<Edge_attrib *>(srg->a_ptr), &n);
  float one = 1.0f;
  red_sdv_ve(srg, n, &one, 1);
}

} // namespace

int
red_a_hde(Map_pnt *coords,
          Vertex **geo_verts,
          int *found_verts,
          Edge *geo_newe,
          Face *geo_constf,
          Face *geo_newf)
{
  LevelEdit x;
  if (!copy_one(GEO, coords, geo_verts, found_verts, geo_newe, geo_constf, geo_newf, &x))
    return 0;
  return copy_with_retry(red_a_hse, red_d_srgarea, "SRG_AREA_DELETED", coords, &x, found_verts);
}

int
red_a_hse(Map_pnt *coords,
          Vertex **sdm_verts,
          int *found_verts,
          Edge *sdm_newe,
          Face *sdm_constf,
          Face *sdm_newf)
{
  LevelEdit x;
  if (!copy_one(SDM, coords, sdm_verts, found_verts, sdm_newe, sdm_constf, sdm_newf, &x))
    return 0;
  halve(coords);
  return red_a_hve(coords, x.v, found_verts, x.e, x.constf, x.newf);
}

int
red_a_hve(Map_pnt *coords,
          Vertex **srg_verts,
          int *found_verts,
          Edge *srg_newe,
          Face *srg_constf,
          Face *srg_newf)
{
  LevelEdit d, m;
  for (int i = 0; i < 2; i++) {
    d.found[i] = m.found[i] = found_verts[i];
    if (found_verts[i]) {
      d.v[i] = rh_child(SRG, VERTEX, srg_verts[i]);
      m.v[i] = rh_child(SDV, VERTEX, d.v[i]);
      if (!d.v[i] || !m.v[i])
        return 0;
    }
  }
  rh_level(SDV);
  if (Face *sdv_cf = rh_child(SRG, FACE, srg_constf)) {
    const int st = red_d_mesharea(sdv_cf);
    if (st < 0)
      return 0;
    if (st == 1)
      red_edit_refuse("MSH_AREA_DELETED");
  }
  if (!insert(SDV, coords, &d) || !insert(MSH, coords, &m))
    return 0;
  rh_make(SDV, EDGE, d.e);
  rh_make(MSH, EDGE, m.e);
  red_lvl_link_pair(SRG, EDGE, c(srg_newe), c(d.e));
  red_lvl_link_pair(SDV, EDGE, c(d.e), c(m.e));
  for (int i = 0; i < 2; i++) {
    if (found_verts[i])
      continue;
    if (!d.found[i])
      rh_make(SDV, VERTEX, d.v[i]);
    if (!m.found[i])
      rh_make(MSH, VERTEX, m.v[i]);
    red_lvl_link_pair(SRG, VERTEX, c(srg_verts[i]), c(d.v[i]));
    red_lvl_link_pair(SDV, VERTEX, c(d.v[i]), c(m.v[i]));
  }
  if (d.newf && m.newf) {
    copy_face_geometry(d.newf, d.constf);
    rh_make(SDV, FACE, d.newf);
    copy_face_geometry(m.newf, m.constf);
    rh_make(MSH, FACE, m.newf);
    if (srg_newf)
      red_lvl_link_pair(SRG, FACE, c(srg_newf), c(d.newf));
    red_lvl_link_pair(SDV, FACE, c(d.newf), c(m.newf));
    red_lvl_link_pair(SRG, FACE, c(srg_constf), c(d.constf));
    red_lvl_link_pair(SDV, FACE, c(d.constf), c(m.constf));
  } else if (srg_newf) {
    sas_srg_face(SET_S_V_PTR, go_arg(srg_newf->a_ptr), go_arg(d.constf), 0, 0);
  }
  minimum_subdivision(srg_newe);
  return 1;
}

// ---- Entries ----

namespace {

void
set_crack_number(Edge *e, Sas_arg num)
{
  sas_geo_edge(SET_CRKNUM, go_arg(e->a_ptr), num, 0, 0);
}

// The GEO edge and cut-off face take the constraint face's crack number, and so do their mates.
void
geo_records(LevelEdit *x)
{
  const Sas_arg num =
      reinterpret_cast<Sas_arg>(sas_geo_face(GET_CRKNUM, go_arg(x->constf->a_ptr), 0, 0, 0));
  rh_make(GEO, EDGE, x->e);
  set_crack_number(x->e, num);
  if (sas_EdgeHasMate(x->e)) {
    if (Edge *mate = sas_GetMateEdge(x->e))
      set_crack_number(mate, num);
  } else {
    int count = 4;
    Edge **list = static_cast<Edge **>(utl_malloc(sizeof(Edge *) * 4));
    if (list) {
      sas_EdgeGetBranchMates(x->e, nullptr, &count, &list);
      for (int i = 0; i < count; i++)
        if (list[i] != x->e)
          set_crack_number(list[i], num);
      utl_free(list);
    }
  }
  for (int i = 0; i < 2; i++)
    if (!x->found[i])
      rh_make(GEO, VERTEX, x->v[i]);
  if (x->newf) {
    copy_face_geometry(x->newf, x->constf);
    rh_make(GEO, FACE, x->newf);
    sas_geo_face(CPY_ATTRIBUTE, go_arg(x->newf->a_ptr), go_arg(x->constf->a_ptr), 0, 0);
    sas_geo_face(SET_CRKNUM, go_arg(x->newf->a_ptr), num, 0, 0);
    if (Face *mate = sas_GetMateFace(x->newf))
      sas_geo_face(SET_CRKNUM, go_arg(mate->a_ptr), num, 0, 0);
  }
}

// The SDM edge, its new vertices and face take the parent of the constraint face: the GEO face
// it refines, or the GEO region it lies in (the edge then marked split with no faces).
void
sdm_records(LevelEdit *x)
{
  rh_make(SDM, EDGE, x->e);
  for (int i = 0; i < 2; i++)
    if (!x->found[i])
      rh_make(SDM, VERTEX, x->v[i]);
  if (x->newf) {
    copy_face_geometry(x->newf, x->constf);
    rh_make(SDM, FACE, x->newf);
  }
  const Desc_type k = rh_pkind(SDM, FACE, x->constf) == FACE ? FACE : REGION;
  char *parent = rh_parent(SDM, FACE, x->constf);
  red_lvl_set_parent(SDM, EDGE, c(x->e), k, parent);
  for (int i = 0; i < 2; i++)
    if (!x->found[i])
      red_lvl_set_parent(SDM, VERTEX, c(x->v[i]), k, parent);
  if (x->newf)
    red_lvl_set_parent(SDM, FACE, c(x->newf), k, parent);
  if (k == REGION)
    sas_sdm_edge(SET_SPLIT_DE, go_arg(x->e->a_ptr), 0, 0, 0);
}

void
srg_records(LevelEdit *x)
{
  char *sdm = rh_parent(SRG, FACE, x->constf);
  rh_make(SRG, EDGE, x->e);
  red_lvl_set_parent(SRG, EDGE, c(x->e), FACE, sdm);
  for (int i = 0; i < 2; i++)
    if (!x->found[i]) {
      rh_make(SRG, VERTEX, x->v[i]);
      red_lvl_set_parent(SRG, VERTEX, c(x->v[i]), FACE, sdm);
    }
  if (x->newf) {
    copy_face_geometry(x->newf, x->constf);
    rh_make(SRG, FACE, x->newf);
    red_lvl_set_parent(SRG, FACE, c(x->newf), FACE, sdm);
  }
}

// The point's vertex, or one it maps onto; otherwise a nearby edge of the level is split at the
// point first (on this level and below) and the point snapped onto it.
int
find_or_split(int top, Map_pnt *pt, Vertex **v, int *found)
{
  rh_level(top);
  if (pt->vt) {
    *v = pt->vt;
    *found = 1;
    return 1;
  }
  red_chk_mapverts(1, pt, v, found);
  if (*found)
    return 1;
  Map_pnt p = *pt;
  Edge *e = nullptr;
  int near_edge = 0;
  Face *f = nullptr;
  red_chk_ef(&p, &e, &near_edge, &f);
  if (!near_edge || !e)
    return 1;
  float ratio = 0;
  if (!red_chk_ratiouv(e, e->eeu_ptr->euvu_ptr->vuv_ptr, &p, &ratio))
    return 0;
  EdgPnt ep{e, static_cast<Hchy_level>(top), p.x, p.y, p.z, ratio};
  int ok;
  if (top == GEO) {
    Edge *ne = nullptr;
    Vertex *nv = nullptr;
    ok = red_spt_ge(&ep, &ne, &nv);
  } else {
    ok = top == SDM ? red_spt_de(&ep) : red_spt_se(&ep);
  }
  if (ok != 1)
    return 0;
  // The split vertex is found by the point's mapping in the insertion.
  pt->x = p.x;
  pt->y = p.y;
  pt->z = p.z;
  pt->u = p.u;
  pt->v = p.v;
  rh_level(top);
  return 1;
}

// The entry of the GEO, SDM and SRG levels.
int
add_edge(int top, Map_pnt *coords, Edge **out_e, Face **out_f)
{
  if (coords[0].face != coords[1].face) {
    red_edit_refuse("NOT_ON_SAME_SURF");
    return 0;
  }
  if (coords[0].vt && coords[1].vt) {
    const float du = std::fabs(coords[0].u - coords[1].u);
    const float dv = std::fabs(coords[0].v - coords[1].v);
    const float bu = top == SDM && du == 0 ? coords[0].mu_tol : 0.1f * du;
    const float bv = top == SDM && dv == 0 ? coords[0].mv_tol : 0.1f * dv;
    if (bu < coords[1].mu_tol)
      coords[1].mu_tol = bu;
    if (bv < coords[1].mv_tol)
      coords[1].mv_tol = bv;
  }
  if ((coords[0].vt && coords[0].vt == coords[1].vt) ||
      (std::fabs(coords[0].u - coords[1].u) <= coords[1].mu_tol &&
       std::fabs(coords[0].v - coords[1].v) <= coords[1].mv_tol)) {
    red_edit_refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  Face *pf = level_face(top, coords);
  if (!pf)
    return 0;
  if (top == GEO ? !red_d_sdmarea(pf) : top == SDM ? !red_d_srgarea(pf) : red_d_srgmesh(pf) < 0)
    return 0;
  LevelEdit x;
  for (int i = 0; i < 2; i++)
    if (!find_or_split(top, &coords[i], &x.v[i], &x.found[i]))
      return 0;
  if (!insert(top, coords, &x))
    return 0;
  Fgeomdesc_attr *desc = rh_fdesc(coords[0].face);
  Geo_type type = FREE_GEOT;
  Intrp_pts pts{0, 0, nullptr};
  if (desc && desc->geo_func && desc->geo_func->edgedesc_func)
    desc->geo_func->edgedesc_func(desc, coords, &type, &pts);
  sas_edge(SET_E_GEOTYPE, go_arg(x.e->a_ptr), type, go_arg(&pts), 0);
  if (pts.points)
    utl_free(pts.points);
  int ok;
  switch (top) {
  case GEO:
    geo_records(&x);
    ok = copy_with_retry(red_a_hde, red_d_sdmarea, "SDM_AREA_DELETED", coords, &x, x.found);
    break;
  case SDM:
    sdm_records(&x);
    ok = copy_with_retry(red_a_hse, red_d_srgarea, "SRG_AREA_DELETED", coords, &x, x.found);
    break;
  default:
    srg_records(&x);
    halve(coords);
    ok = red_a_hve(coords, x.v, x.found, x.e, x.constf, x.newf);
    break;
  }
  if (ok != 1)
    return 0;
  *out_e = x.e;
  *out_f = x.newf;
  return 1;
}

int
add_lines(int (*add)(Map_pnt *, Edge **, Face **),
          int n_edges,
          MapLine *lines,
          int *found_edges,
          Edge **e_list)
{
  for (int i = 0; i < n_edges; i++) {
    if (found_edges[i])
      continue;
    Map_pnt pts[2] = {lines[i].pt0, lines[i].pt1};
    Face *nf = nullptr;
    if (!add(pts, &e_list[i], &nf))
      return 0;
    lines[i].pt0 = pts[0];
    lines[i].pt1 = pts[1];
  }
  return 1;
}

} // namespace

int
red_a_ge(Map_pnt *coords, Edge **newe, Face **newf)
{
  return add_edge(GEO, coords, newe, newf);
}

int
red_a_de(Map_pnt *coords, Edge **newe, Face **newf)
{
  return add_edge(SDM, coords, newe, newf);
}

int
red_a_se(Map_pnt *coords, Edge **srg_edge, Face **srg_face)
{
  return add_edge(SRG, coords, srg_edge, srg_face);
}

int
red_a_mge(int n_edges, MapLine *lines, int *found_edges, Edge **e_list)
{
  return add_lines(red_a_ge, n_edges, lines, found_edges, e_list);
}

int
red_a_mde(int n_edges, MapLine *lines, int *found_edges, Edge **e_list)
{
  return add_lines(red_a_de, n_edges, lines, found_edges, e_list);
}

int
red_a_me(Map_pnt *coords)
{
  if (coords[0].face != coords[1].face) {
    red_edit_refuse("NOT_ON_SAME_SURF");
    return 0;
  }
  LevelEdit x;
  if (!insert(MSH, coords, &x))
    return 0;
  char *sdv = rh_parent(MSH, FACE, x.constf);
  rh_make(MSH, EDGE, x.e);
  red_lvl_set_parent(MSH, EDGE, c(x.e), FACE, sdv);
  for (int i = 0; i < 2; i++)
    if (!x.found[i]) {
      rh_make(MSH, VERTEX, x.v[i]);
      red_lvl_set_parent(MSH, VERTEX, c(x.v[i]), FACE, sdv);
    }
  if (x.newf) {
    copy_face_geometry(x.newf, x.constf);
    rh_make(MSH, FACE, x.newf);
    red_lvl_set_parent(MSH, FACE, c(x.newf), FACE, sdv);
    rh_set_elem_type(x.constf);
    rh_set_elem_type(x.newf);
  }
  if (sdv)
    sas_sdv_face(SET_MESH_FLAG, go_arg(reinterpret_cast<Face *>(sdv)->a_ptr), 0, 0, 0);
  return 1;
}

// ---- Mesh faces ----

int
red_a_mf(int num_verts, Map_pnt *coords, Vertex **bdry_vts, Face *sdv_face)
{
  if (num_verts < 1 || !sdv_face)
    return 0;
  const size_t n = static_cast<size_t>(num_verts);
  std::vector<Edge *> edges(n, nullptr);
  std::vector<Vertex *> verts(n, nullptr);
  std::vector<int> found_e(n, 0), found_v(n, 0);
  // Grown by the loop insertion as it needs: an element may close its loop more than five times.
  Red_face_list split{nullptr, 0};
  int n_split = 0;
  Face *f = nullptr;
  rh_level(MSH);
  const int st = red_a_genloop(num_verts, coords, bdry_vts, edges.data(), found_e.data(),
                               verts.data(), found_v.data(), &split, &n_split, &f);
  if (st != 1 || !f) {
    if (split.f)
      utl_free(split.f);
    return st;
  }
  char *sdv = c(sdv_face);
  const bool existing = f->a_ptr && sas_face(GET_HCHYDATADESC, go_arg(f->a_ptr), 0, 0, 0) &&
                        sas_msh_face(GET_M_F_TYPE, go_arg(f->a_ptr), 0, 0, 0);
  if (!existing) {
    for (size_t i = 0; i < n; i++) {
      if (!found_e[i] && edges[i]) {
        rh_make(MSH, EDGE, edges[i]);
        red_lvl_set_parent(MSH, EDGE, c(edges[i]), FACE, sdv);
      }
      if (!found_v[i] && verts[i]) {
        rh_make(MSH, VERTEX, verts[i]);
        red_lvl_set_parent(MSH, VERTEX, c(verts[i]), FACE, sdv);
      }
    }
    copy_face_geometry(f, sdv_face);
    rh_make(MSH, FACE, f);
    rh_set_elem_type(f);
    red_lvl_set_parent(MSH, FACE, c(f), FACE, sdv);
    sas_sdv_face(SET_MESH_FLAG, go_arg(sdv_face->a_ptr), 0, 0, 0);
  }
  for (int i = 0; i < n_split; i++) {
    Face *s = split.f[i];
    if (!rh_alive(s) || s == f)
      continue;
    if (!rh_fdesc(s))
      copy_face_geometry(s, sdv_face);
    if (!sas_face(GET_HCHYDATADESC, go_arg(s->a_ptr), 0, 0, 0))
      rh_make(MSH, FACE, s);
    rh_set_elem_type(s);
    red_lvl_set_parent(MSH, FACE, c(s), FACE, sdv);
  }
  if (split.f)
    utl_free(split.f);
  return 1;
}

// ---- Links after a face cut ----

namespace {

// The mean (u, v) of the first loop of f: inside a convex face, off its boundary.
Map_pnt
inner_point(Face *f)
{
  Map_pnt p{};
  Faceuse *fu = f->ffu_ptr;
  Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
  if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
    return p;
  Edgeuse *e0 = lu->dwn.lueu_ptr;
  double su = 0, sv = 0;
  int k = 0;
  for (Edgeuse *eu = e0; eu && k < 100000000;) {
    const GeoSurfPar q = go_uv(eu->euvu_ptr);
    su += q.u;
    sv += q.v;
    k++;
    eu = eu->fwd.lueu_cw == e0 ? nullptr : eu->fwd.lueu_cw;
  }
  p.u = static_cast<float>(su / k);
  p.v = static_cast<float>(sv / k);
  return p;
}

Map_pnt
edge_mid(Edge *e)
{
  Map_pnt p{};
  Vertexuse *a = nullptr, *b = nullptr;
  red_g_vue(e, &a, &b);
  const GeoSurfPar pa = go_uv(a), pb = go_uv(b);
  p.u = 0.5f * (pa.u + pb.u);
  p.v = 0.5f * (pa.v + pb.v);
  return p;
}

Map_pnt
vertex_point(Vertex *v)
{
  Map_pnt p{};
  const GeoSurfPar q = go_uv(v->vvu_ptr);
  p.u = q.u;
  p.v = q.v;
  return p;
}

void
move_inside(int lo, Face *constf_hi, Face *newf_hi, Face *constf_lo)
{
  rh_level(lo);
  const Sas_message set = lo == SDM ? SET_D_G_PTR : SET_S_D_PTR;
  auto in = [&](Map_pnt p) {
    p.face = newf_hi;
    return red_i_finclsn(&p, newf_hi) == 1;
  };
  for (Face *f : rh_faces(lo))
    if (f != constf_lo && rh_inside(lo, FACE, f, constf_hi) && in(inner_point(f)))
      (lo == SDM ? sas_sdm_face : sas_srg_face)(set, go_arg(f->a_ptr), go_arg(newf_hi), 0, 0);
  for (Edge *e : rh_edges(lo))
    if (rh_inside(lo, EDGE, e, constf_hi) && in(edge_mid(e)))
      (lo == SDM ? sas_sdm_edge : sas_srg_edge)(set, go_arg(e->a_ptr), go_arg(newf_hi), 0, 0);
  for (Vertex *v : rh_verts(lo))
    if (rh_inside(lo, VERTEX, v, constf_hi) && v->vvu_ptr && in(vertex_point(v)))
      (lo == SDM ? sas_sdm_vertex : sas_srg_vertex)(set, go_arg(v->a_ptr), go_arg(newf_hi), 0, 0);
  rh_level(lo);
}

} // namespace

void
red_chg_hierptraddgeof(Face *constf_geo, Face *newf_geo, Face *constf_sdm)
{
  move_inside(SDM, constf_geo, newf_geo, constf_sdm);
}

void
red_chg_hierptraddsdmf(Face *constf_sdm, Face *newf_sdm, Face *constf_srg)
{
  move_inside(SRG, constf_sdm, newf_sdm, constf_srg);
}
