// The crack objects of the modeler's geometry-level faces, edges and vertices. The modeler
// keeps no crack objects: the crack number of a GEO face or edge is kept (0 once set, -1 when
// removed), and every query answers that no crack object is recorded.

#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_int.h"

#include <vector>

namespace {

// Narrows each entity to an attribute record that reaches the geometry level, then sends
// crack-number requests through sas_geo_face or sas_geo_edge; a null entity or one without such a
// record is passed over silently. The queries drop the reply and leave the caller's OdcObject
// unwritten, and the setters ignore the object they are given.
template <class G>
bool
at_geo_level(const G *g)
{
  // GEO_FACE and GEO_EDGE are both 1, so the cast lets one test serve both enums; data must also
  // be set because the geometry-level record hangs from it.
  return g && g->data && static_cast<int>(g->sub_type) == 1;
}

const Face_attrib *
geo_face(Face *f)
{
  const Face_attrib *g = f ? reinterpret_cast<const Face_attrib *>(f->a_ptr) : nullptr;
  return at_geo_level(g) ? g : nullptr;
}

const Edge_attrib *
geo_edge(Edge *e)
{
  const Edge_attrib *g = e ? reinterpret_cast<const Edge_attrib *>(e->a_ptr) : nullptr;
  return at_geo_level(g) ? g : nullptr;
}

void
read_crknum(Edge *e)
{
  if (const Edge_attrib *g = geo_edge(e))
    sas_geo_edge(GET_CRKNUM, sas_a(g), 0, 0, 0);
}

} // namespace

sasBoolean
sas_GetCrkGeoFace(Face *f, OdcObject *)
{
  if (const Face_attrib *g = geo_face(f))
    sas_geo_face(GET_CRKNUM, sas_a(g), 0, 0, 0);
  return 0;
}

sasBoolean
sas_GetCrkGeoEdge(Edge *e, OdcObject *)
{
  read_crknum(e);
  return 0;
}

sasBoolean
sas_GetCrkGeoVt(Vertex *v, OdcObject *)
{
  if (!sas_VtIsPartOfCrk(v))
    return 0;
  int n = 0;
  red_g_nev(v, &n);
  if (n < 1)
    return 0;
  std::vector<Edge *> edges(static_cast<size_t>(n));
  red_g_evlist(v, edges.data(), n);
  // An edge on the main or symmetric side wins wherever it stands in the list: with sides {sOther,
  // sMain} the second edge is read. The sOther pass runs only when this one finds nothing, so at
  // most one edge is read.
  for (Edge *e : edges) {
    const DSentity side = sas_GetDSedge(e);
    if (sas_GetDCedge(e) != eNot && (side == sMain || side == sSymm)) {
      read_crknum(e);
      return 0;
    }
  }
  for (Edge *e : edges)
    if (sas_GetDCedge(e) != eNot && sas_GetDSedge(e) == sOther) {
      read_crknum(e);
      break;
    }
  return 0;
}

void
sas_SetCrkGeoFace(Face *f, OdcObject)
{
  if (const Face_attrib *g = geo_face(f))
    sas_geo_face(SET_CRKNUM, sas_a(g), 0, 0, 0);
}

void
sas_SetCrkGeoEdge(Edge *e, OdcObject)
{
  if (const Edge_attrib *g = geo_edge(e))
    sas_geo_edge(SET_CRKNUM, sas_a(g), 0, 0, 0);
}

void
sas_RemoveCrkGeoFace(Face *f)
{
  if (const Face_attrib *g = geo_face(f))
    sas_geo_face(SET_CRKNUM, sas_a(g), -1, 0, 0);
}

void
sas_RemoveCrkGeoEdge(Edge *e)
{
  if (const Edge_attrib *g = geo_edge(e))
    sas_geo_edge(SET_CRKNUM, sas_a(g), -1, 0, 0);
}

sasBoolean
sas_FaceIsPartOfCrkObj(Face *, OdcObject)
{
  return 0;
}

sasBoolean
sas_EdgeIsPartOfCrkObj(Edge *, OdcObject)
{
  return 0;
}

sasBoolean
sas_VtIsPartOfCrkObj(Vertex *, OdcObject)
{
  return 0;
}

int
sas_chk_crksexist(void)
{
  if (sas_surf_st.crack_surf == 1)
    return 1;
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  // NEXT takes no edge, so the walk relies on the position red_g_b keeps since FIRST; it ends on
  // null or on returning to the first edge.
  for (Edge *e = first; e;) {
    // An edge without a record counts as code 0 and does not match.
    const intptr_t code = e->a_ptr ? sas_n(sas_edge(GET_FRAC_CODE, sas_a(e->a_ptr), 0, 0, 0)) : 0;
    if (code == 258 || code == 2)
      return 1;
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  return 0;
}
