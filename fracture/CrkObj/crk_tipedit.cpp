// Crack-front operations that edit the model or draw: new edges at tips, and the highlight of
// a list of front edges. They sit apart from the front walks, which the crack objects use
// everywhere, so that only the programs that edit or draw need the editing and display services.

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_geoadd.h"
#include "Gsw/gsw_Hilight.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_echo.h"

using namespace crksup;

void
HiliteEdgeLST(lstHandle edgeLST)
{
  std::vector<Edge *> edges = list_items<Edge *>(edgeLST);
  if (!edges.empty())
    gsw_hilite_edges(static_cast<int>(edges.size()), edges.data());
}

int
AddEdgeToRegion(float *tol, Map_pnt *pt0, Map_pnt *pt1, Region *reg, Edge **con_edge)
{
  KeepLevel keep;
  set_level(GEO);
  Map_pnt pts[2] = {*pt0, *pt1};
  CreateEdgeDsc dsc{};
  dsc.reg.region = reg;
  dsc.reg.r_type = GEO;
  dsc.n_points = 2;
  dsc.pts = pts;
  Edge *e = nullptr;
  if (!GblCreateNewEdge(&dsc, tol, &e) || !e) {
    utl_echo_printf("AddEdgToRegion:  Error adding new crack edge.\n");
    return 0;
  }
  *con_edge = e;
  return 1;
}

int
AddEdgeOnFace(Vertex *v_oldtip, Vertex *v_newtip, Face *face, float *tol, Edge **edge)
{
  KeepLevel keep;
  set_level(GEO);
  Fgeomdesc_attr *d = surf_desc(face);
  Map_pnt pts[2]{};
  float ratio[2] = {1, 1};
  if (d && d->geo_func && d->geo_func->maptol_func)
    d->geo_func->maptol_func(d, ratio);
  Vertex *vs[2] = {v_oldtip, v_newtip};
  for (int i = 0; i < 2; i++) {
    Map_pnt &m = pts[i];
    GeoPoint p = xyz(vs[i]);
    GeoSurfPar uv{0, 0};
    float t = *tol;
    sgClstParToPt(face, &p, &uv, &t);
    m.face = face;
    m.f_type = GEO;
    m.c_tol = *tol;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    m.u = uv.u;
    m.v = uv.v;
    m.mu_tol = 2 * ratio[0] * *tol;
    m.mv_tol = 2 * ratio[1] * *tol;
    m.vt = vs[i];
  }
  if (!GblAddNewEdge(pts, edge)) {
    utl_echo_printf("CreateTipEdge:  Error adding edge.\n");
    return 0;
  }
  return 1;
}
