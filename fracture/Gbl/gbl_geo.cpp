// Geometry-level services of the geometry page.
#include "Gbl/gbl_geo.h"

#include "Err/err_pckg.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_split.h"
#include "Sas/sas_fraccode.h"

#include <initializer_list>

void
gbl_display_refresh(int level)
{
  if (gsw_tst_defsegopen())
    gsw_UpdateDisplayableObject(level);
  else
    gsw_BuildDisplayableObject(level);
}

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
gbl_spt_ge(EdgPnt *edge_pt)
{
  Edge *e = edge_pt->edge;
  float len = 0.0f;
  gbl_geo_edge_length(e, &len);
  const float tol = 0.001f * len;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  const GeoPoint p{edge_pt->x, edge_pt->y, edge_pt->z};
  for (Vertex *v : {v1, v2}) {
    const GeoPoint q = gbl_vertex_xyz(v);
    if (v && GeoDist(&p, &q) < tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  // The crack object is looked up before the split changes the edge.
  OdcObject crk = 0;
  const bool front = sas_GetDCedge(e) == eFrntBdry && sas_GetCrkGeoEdge(e, &crk);
  Edge *new_edge = nullptr;
  Vertex *new_vertex = nullptr;
  if (!red_spt_ge(edge_pt, &new_edge, &new_vertex))
    return 0;
  if (front)
    OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0);
  gbl_display_refresh(GEO);
  return 1;
}

void
gbl_geo_state_update(void)
{
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
  gbl_vldrcurr(gbl_chk_homogregions(GEO) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES, 0, 0);
  if (gbl_chk_closemodel() == 1 && gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
}
