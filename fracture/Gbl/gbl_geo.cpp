// Geometry-level services of the geometry page, and the placing of a vertex and the closeness
// test of a split that the subdomain level shares.
#include "Gbl/gbl_geo.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geo_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_split.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// Updates the level's displayable object in place while a segment definition is open, and builds
// it otherwise.
void
gbl_display_refresh(int level)
{
  if (gsw_tst_defsegopen())
    gsw_UpdateDisplayableObject(level);
  else
    gsw_BuildDisplayableObject(level);
}

// Returns 0 and leaves *length untouched when the edge has no descriptor or its geometry has no
// length function, so callers must preset the value.
int
gbl_geo_edge_length(Edge *edge, float *length)
{
  Egeomdesc_attr *d = gbl_edge_desc(edge);
  if (!d || !d->geo_func->len_func)
    return 0;
  *length = d->geo_func->len_func(reinterpret_cast<Edge_attrib *>(edge->a_ptr));
  return 1;
}

int
gbl_split_pt_near_end(EdgPnt *edge_pt)
{
  Edge *e = edge_pt->edge;
  float len = 0.0f;
  gbl_geo_edge_length(e, &len);
  // The limit is a thousandth of the edge's length: on an edge 50 long, a point nearer than 0.05
  // to an end is refused. When no length is available, len stays 0 and the strict comparison below
  // never holds, so the split goes ahead.
  const float tol = 0.001f * len;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  const GeoPoint p{edge_pt->x, edge_pt->y, edge_pt->z};
  for (Vertex *v : {v1, v2}) {
    const GeoPoint q = gbl_vertex_xyz(v);
    if (v && GeoDist(&p, &q) < tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return 1;
    }
  }
  return 0;
}

// Splits a geometry edge at the given point. It also serves gbl_place_vertex as the geometry
// level's split callback, which learns only success or failure, not the new vertex.
int
gbl_spt_ge(EdgPnt *edge_pt)
{
  Edge *e = edge_pt->edge;
  if (gbl_split_pt_near_end(edge_pt))
    return 0;
  // The crack object is looked up before the split changes the edge.
  OdcObject crk = 0;
  const bool front = sas_GetDCedge(e) == eFrntBdry && sas_GetCrkGeoEdge(e, &crk);
  Edge *new_edge = nullptr;
  Vertex *new_vertex = nullptr;
  if (!red_spt_ge(edge_pt, &new_edge, &new_vertex))
    return 0;
  // Sent only after a successful split, and only if the edge was a front edge with a crack object;
  // otherwise crk means nothing.
  if (front)
    OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  gbl_display_refresh(GEO);
  return 1;
}

// Rechecks the model after a topology change. The edge and face flags are set or cleared to match
// the checks, while the shell flag is only ever cleared here.
void
gbl_geo_state_update(void)
{
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
  gbl_vldrcurr(gbl_chk_homogregions(GEO) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES, 0, 0);
  if (gbl_chk_closemodel() == 1 && gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
}

// Measures straight end-to-end distances, not lengths along curved edges. The result stays 1e9
// when no edge has both end vertices.
float
gbl_face_shortest_span(Face *face)
{
  float shortest = 1e9f;
  int n = 0;
  red_g_nef(face, &n);
  if (n <= 0)
    return shortest;
  std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
  red_g_eflist(face, edges.data(), n);
  for (Edge *e : edges) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (!v1 || !v2)
      continue;
    const GeoPoint p = gbl_vertex_xyz(v1), q = gbl_vertex_xyz(v2);
    shortest = std::min(shortest, GeoDist(&p, &q));
  }
  return shortest;
}

// Carries out the placement that status selects, using the level's own add and split functions.
// *made is written only on success.
int
gbl_place_vertex(const GblVertexLevel &lv,
                 int status,
                 Map_pnt *point,
                 float *tol,
                 Edge *e,
                 Face *f,
                 Region *r,
                 Vertex **made)
{
  const M_sub_type model = gblGetModelType(lv.level);
  red_setmodel(model);
  Vertex *v = nullptr;
  switch (status) {
  case 0:
    gbl_info(lv.not_created);
    return 0;
  case 3:
    if (!f || lv.add(FACE, lv.level, point, &v, reinterpret_cast<char *>(f)) != 1) {
      gbl_info("Vertex could not be added to face.");
      return 0;
    }
    break;
  case 1:
    if (!r || lv.add(REGION, lv.level, point, &v, reinterpret_cast<char *>(r)) != 1) {
      gbl_info("Vertex could not be added to region.");
      return 0;
    }
    break;
  case 5: {
    gbl_info("Splitting edge to add vertex. ");
    GeoPoint q{point->x, point->y, point->z};
    EdgPnt ep{};
    if (!e || gbl_i_clstpt_edge(lv.level, tol, e, &q, &ep, 0) != 1 || lv.split(&ep) != 1)
      return 0;
    // The split callback also runs display code, so the level's model is made current again before
    // the search. The new vertex is then found by its position.
    red_setmodel(model);
    GeoPoint sp{ep.x, ep.y, ep.z};
    VtxPnt vp{};
    if (gbl_clstpt_vertex(lv.level, tol, &sp, &vp, 0) != 1 || !vp.vertex)
      return 0;
    v = vp.vertex;
    break;
  }
  case 6: {
    gbl_info("Vertex already exists. ");
    GeoPoint q{point->x, point->y, point->z};
    VtxPnt vp{};
    if (gbl_clstpt_vertex(lv.level, tol, &q, &vp, 0) != 1 || !vp.vertex)
      return 0;
    v = vp.vertex;
    break;
  }
  default:
    return 0;
  }
  *made = v;
  // The caller's point moves onto the vertex actually used: a pick at (2, 0, 0.01) resolved to a
  // vertex at (2, 0, 0) comes back as (2, 0, 0).
  if (status == 5 || status == 6) {
    const GeoPoint p = gbl_vertex_xyz(v);
    point->x = p.x;
    point->y = p.y;
    point->z = p.z;
  }
  red_setmodel(model);
  return 1;
}

int
gbl_add_vertex(Map_pnt *point, float *tol, int chk_flag, Vertex **new_vt)
{
  static const GblVertexLevel geo = {GEO, red_a_gv, gbl_spt_ge,
                                     "gbl_add_vertex: vertex not created\n"};
  red_setmodel(GEO_MODEL);
  Vertex *v = nullptr;
  Edge *e = nullptr;
  Face *f = point->face;
  Region *r = nullptr;
  // A chk_flag of 3 skips the classification and adds straight to point->face, which must then be
  // non-null.
  const int st = chk_flag == 3 ? 3 : gbl_chk_point(GEO, tol, point, &v, &e, &f, &r);
  Vertex *made = nullptr;
  if (!gbl_place_vertex(geo, st, point, tol, e, f, r, &made))
    return 0;
  *new_vt = made;
  gbl_geo_state_update();
  gbl_display_refresh(GEO);
  return 1;
}
