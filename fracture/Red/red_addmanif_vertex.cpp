// Vertices placed on a face or alone in a region on the geometry, subdomain or subregion level
// and copied to every level below with the same point, each copy announced and linked to the one
// above. On a crack face the same vertex is also made on the mate face and the two are paired.

#include "Red/red_addmanif.h"

#include "Red/red_crk.h"
#include "Red/red_delmanif.h"
#include "Red/red_genops.h"
#include "Red/red_hedit_int.h"
#include "Red/red_nmanif.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"

namespace {

char *
c(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

// Points the map point at face f of level lv, its parametric tolerances from the surface's
// ratios; with project, the point is moved onto the surface (kept as it was when it is too far).
void
place(int lv, Map_pnt *p, Face *f, bool project)
{
  p->face = f;
  p->f_type = static_cast<Hchy_level>(lv);
  Fgeomdesc_attr *d = rh_fdesc(f);
  float ratio[2] = {1.0f, 1.0f};
  if (d && d->geo_func && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  p->mu_tol = ratio[0] * p->c_tol;
  p->mv_tol = ratio[1] * p->c_tol;
  if (project && d && d->geo_func && d->geo_func->proxmty_func) {
    Map_pnt q = *p;
    if (d->geo_func->proxmty_func(d, &q) != 0)
      *p = q;
  }
}

// A vertex at the point on face `where` (the point placed there first) or in region `where`.
int
make_vertex(int lv, Desc_type type, Map_pnt *point, char *where, bool project, Vertex **v)
{
  rh_level(lv);
  if (type == FACE) {
    Face *f = reinterpret_cast<Face *>(where);
    place(lv, point, f, project);
    return red_add_vf(point, v, f);
  }
  return red_add_vr(point, v, reinterpret_cast<Region *>(where));
}

bool
known_type(Desc_type type, const char *where)
{
  return (type == FACE || type == REGION) && where;
}

// The carry-down member of level lv (SDM .. MSH): the copy of the parent vertex, then the next
// level's copy through the child of `where`.
int
carry(int lv, Desc_type type, Map_pnt *point, Vertex *parent, char *where)
{
  if (!known_type(type, where) || !parent)
    return 0;
  Vertex *v = nullptr;
  if (!make_vertex(lv, type, point, where, false, &v))
    return 0;
  rh_make(lv, VERTEX, v);
  red_lvl_link_pair(static_cast<Hchy_level>(lv - 1), VERTEX, c(parent), c(v));
  if (lv == MSH)
    return 1;
  char *next = red_lvl_child(static_cast<Hchy_level>(lv), type, where);
  return next ? carry(lv + 1, type, point, v, next) : 0;
}

// The entry of the SDM or SRG level on face or region `where`: the vertex with the parent of
// `where` as its own, copied below. *made gets the vertex once it exists.
int
entry_one(int lv, Desc_type type, Map_pnt *point, char *where, bool project, Vertex **made)
{
  *made = nullptr;
  const Hchy_level L = static_cast<Hchy_level>(lv);
  // An SDM face inside a GEO region has that region as parent.
  const Desc_type kind =
      type == FACE && red_lvl_parent_kind(L, FACE, where) == FACE ? FACE : REGION;
  char *parent = red_lvl_parent(L, type, where);
  Vertex *v = nullptr;
  if (!make_vertex(lv, type, point, where, project, &v))
    return 0;
  *made = v;
  rh_make(lv, VERTEX, v);
  red_lvl_set_parent(L, VERTEX, c(v), kind, parent);
  char *next = red_lvl_child(L, type, where);
  return next ? carry(lv + 1, type, point, v, next) : 0;
}

// The face's crack mate, for a face on one side of a crack (a face on a symmetric crack side
// has none).
Face *
mate_face(Face *f)
{
  return sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
}

int
entry_sdm_srg(int lv, Desc_type type, Map_pnt *point, Vertex **v_out, char *where)
{
  if (!known_type(type, where))
    return 0;
  Vertex *v = nullptr;
  int ok = entry_one(lv, type, point, where, true, &v);
  if (!v)
    return 0;
  *v_out = v;
  Face *mf = type == FACE ? mate_face(reinterpret_cast<Face *>(where)) : nullptr;
  if (!mf)
    return ok;
  // The same parameters on the mate face: both faces share one surface.
  Map_pnt mp = *point;
  Vertex *m = nullptr;
  const int mate_ok = entry_one(lv, FACE, &mp, c(mf), false, &m);
  if (!m)
    return 0;
  if (ok != 1 || mate_ok != 1)
    return 0;
  sas_SetMateVt(v, m);
  sas_SetMateVt(m, v);
  sas_SetDSvt(v, sMain);
  sas_SetDSvt(m, sOther);
  sas_SetDCvt(v, vSurf);
  sas_SetDCvt(m, vSurf);
  rh_level(lv);
  return 1;
}

// The GEO vertex on face or region `where`: made, announced, the SDM refinement there removed,
// then copied below.
int
geo_one(Desc_type type, Map_pnt *point, char *where, Vertex **made)
{
  *made = nullptr;
  Vertex *v = nullptr;
  if (!make_vertex(GEO, type, point, where, type == FACE, &v))
    return 0;
  *made = v;
  rh_make(GEO, VERTEX, v);
  const int cleared = type == FACE ? red_d_sdmarea(reinterpret_cast<Face *>(where))
                                   : red_d_sdmregion(reinterpret_cast<Region *>(where));
  rh_level(GEO);
  if (!cleared)
    return 0;
  char *sdm = red_lvl_child(GEO, type, where);
  return sdm ? carry(SDM, type, point, v, sdm) : 0;
}

} // namespace

int
red_a_gv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_geo, char *where)
{
  (void)level;
  if (!known_type(type, where))
    return 0;
  rh_level(GEO);
  Vertex *v = nullptr;
  const int ok = geo_one(type, point, where, &v);
  if (!v)
    return 0;
  *v_geo = v;
  Face *mf = type == FACE ? mate_face(reinterpret_cast<Face *>(where)) : nullptr;
  if (!mf)
    return ok;
  Map_pnt mp = *point;
  rh_level(GEO);
  Vertex *m = nullptr;
  const int mate_ok = geo_one(FACE, &mp, c(mf), &m);
  rh_level(GEO);
  if (!m || ok != 1 || mate_ok != 1)
    return 0;
  red_SetGeoHeirVertCode(v, m, vSurf);
  rh_level(GEO);
  return 1;
}

int
red_a_dv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_sdm, char *where)
{
  (void)level;
  return entry_sdm_srg(SDM, type, point, v_sdm, where);
}

int
red_a_sv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_srg, char *where)
{
  (void)level;
  return entry_sdm_srg(SRG, type, point, v_srg, where);
}

int
red_a_hdv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *geo_v, char *where)
{
  (void)level;
  return carry(SDM, type, point, geo_v, where);
}

int
red_a_hsv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *sdm_v, char *where)
{
  (void)level;
  return carry(SRG, type, point, sdm_v, where);
}

int
red_a_hvv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *srg_v, char *where)
{
  (void)level;
  return carry(SDV, type, point, srg_v, where);
}

int
red_a_hmv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *sdv_v, char *where)
{
  (void)level;
  return carry(MSH, type, point, sdv_v, where);
}
