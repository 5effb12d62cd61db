// The crack objects of geometry-level faces, edges and vertices: the crack table key each
// GEO face and edge keeps as its crack number, and the crack of a vertex found through its
// crack edges; and the test for cracks in the geometry model.

#include "Gas/gas_crk.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"
#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

constexpr OdcObject kNoCrack = static_cast<OdcObject>(-1);

// A GEO face or edge with its level record; others have no crack number.
template <class G>
bool
at_geo_level(const G *g, int geo_sub_type)
{
  return g && g->data && static_cast<int>(g->sub_type) == geo_sub_type;
}

gasTag
crknum_of(Face *f)
{
  const Face_attrib *g = f ? reinterpret_cast<const Face_attrib *>(f->a_ptr) : nullptr;
  if (!at_geo_level(g, GEO_FACE))
    return -1;
  return static_cast<gasTag>(sas_n(sas_geo_face(GET_CRKNUM, sas_a(g), 0, 0, 0)));
}

gasTag
crknum_of(Edge *e)
{
  const Edge_attrib *g = e ? reinterpret_cast<const Edge_attrib *>(e->a_ptr) : nullptr;
  if (!at_geo_level(g, GEO_EDGE))
    return -1;
  return static_cast<gasTag>(sas_n(sas_geo_edge(GET_CRKNUM, sas_a(g), 0, 0, 0)));
}

void
set_crknum(Face *f, gasTag tag)
{
  const Face_attrib *g = f ? reinterpret_cast<const Face_attrib *>(f->a_ptr) : nullptr;
  if (at_geo_level(g, GEO_FACE))
    sas_geo_face(SET_CRKNUM, sas_a(g), tag, 0, 0);
}

void
set_crknum(Edge *e, gasTag tag)
{
  const Edge_attrib *g = e ? reinterpret_cast<const Edge_attrib *>(e->a_ptr) : nullptr;
  if (at_geo_level(g, GEO_EDGE))
    sas_geo_edge(SET_CRKNUM, sas_a(g), tag, 0, 0);
}

sasBoolean
lookup(gasTag tag, OdcObject *crk)
{
  if (tag == -1)
    return 0;
  OdcObject obj = kNoCrack;
  if (gas_GetCRK(tag, &obj) != gasTrue)
    return 0;
  *crk = obj;
  return 1;
}

// The crack number that decides a vertex's crack: the first crack edge on the main or the
// symmetric side, else the first on the other side when it has a number. False without one.
bool
vertex_crknum(Vertex *v, gasTag *tag)
{
  int n = 0;
  red_g_nev(v, &n);
  if (n < 1)
    return false;
  Edge **edges = static_cast<Edge **>(utl_malloc(static_cast<size_t>(n) * sizeof(Edge *)));
  red_g_evlist(v, edges, n);
  bool found = false;
  for (int i = 0; i < n && !found; i++) {
    const DSentity side = sas_GetDSedge(edges[i]);
    if (sas_GetDCedge(edges[i]) != eNot && (side == sMain || side == sSymm)) {
      *tag = crknum_of(edges[i]);
      found = true;
    }
  }
  for (int i = 0; i < n && !found; i++) {
    if (sas_GetDCedge(edges[i]) != eNot && sas_GetDSedge(edges[i]) == sOther) {
      *tag = crknum_of(edges[i]);
      found = *tag != -1;
      break;
    }
  }
  utl_free(edges);
  return found;
}

} // namespace

sasBoolean
sas_GetCrkGeoFace(Face *f, OdcObject *crk)
{
  *crk = kNoCrack;
  return lookup(crknum_of(f), crk);
}

sasBoolean
sas_GetCrkGeoEdge(Edge *e, OdcObject *crk)
{
  *crk = kNoCrack;
  return lookup(crknum_of(e), crk);
}

sasBoolean
sas_GetCrkGeoVt(Vertex *v, OdcObject *crk)
{
  *crk = kNoCrack;
  if (!sas_VtIsPartOfCrk(v))
    return 0;
  Vertex *searched = v;
  if (sas_VtHasMate(v) && sas_GetDSvt(v) == sOther)
    searched = sas_GetMateVt(v);
  gasTag tag = -1;
  if (!vertex_crknum(searched, &tag))
    return 0;
  return lookup(tag, crk);
}

void
sas_SetCrkGeoFace(Face *f, OdcObject crk)
{
  set_crknum(f, gas_GetCRKtag(crk));
}

void
sas_SetCrkGeoEdge(Edge *e, OdcObject crk)
{
  set_crknum(e, gas_GetCRKtag(crk));
}

void
sas_RemoveCrkGeoFace(Face *f)
{
  set_crknum(f, -1);
}

void
sas_RemoveCrkGeoEdge(Edge *e)
{
  set_crknum(e, -1);
}

sasBoolean
sas_FaceIsPartOfCrkObj(Face *f, OdcObject crk)
{
  OdcObject own;
  return sas_FaceIsPartOfCrk(f) && sas_GetCrkGeoFace(f, &own) && own == crk;
}

sasBoolean
sas_EdgeIsPartOfCrkObj(Edge *e, OdcObject crk)
{
  OdcObject own;
  return sas_EdgeIsPartOfCrk(e) && sas_GetCrkGeoEdge(e, &own) && own == crk;
}

sasBoolean
sas_VtIsPartOfCrkObj(Vertex *v, OdcObject crk)
{
  OdcObject own;
  return sas_VtIsPartOfCrk(v) && sas_GetCrkGeoVt(v, &own) && own == crk;
}

int
sas_chk_crksexist(void)
{
  if (sas_surf_st.crack_surf == 1)
    return 1;
  redPushModel();
  red_setmodel(GEO_MODEL);
  // Without a geometry model the current model stays what it was: its edges are not asked.
  Model *geo = nullptr;
  red_getcurrmodel(&geo);
  int found = 0;
  Edge *first =
      red_model_level(geo) == GEO_MODEL ? reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE)) : nullptr;
  Edge *e = first;
  while (e) {
    const intptr_t code = e->a_ptr ? sas_n(sas_edge(GET_FRAC_CODE, sas_a(e->a_ptr), 0, 0, 0)) : 0;
    if (code == 0x0102 || code == 0x0002) {
      found = 1;
      break;
    }
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  redPopModel();
  return found;
}
