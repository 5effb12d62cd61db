// The node list of the STAGS points file: every mesh vertex with its node number, its crack
// flag and its coordinates; a vertex on a crack also with the shell normal at its node, the
// side of the crack its first element lies on and the crack's tangent there.

#include "Gbl/gbl_stags.h"

#include "Ait/ait.h"
#include "Geo/geo_defs.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <cstdint>
#include <vector>

namespace {

// The element about the node that its node-list lines are taken from; 0 when none is listed.
aitElem
first_elem_about(aitNode node)
{
  aitElem first = 0;
  lstHandle list = nullptr;
  lstINIT(&list, static_cast<int>(sizeof(int)));
  if (AitGetElemsAboutNode(node, list) == 1 && lstSIZE(list) > 0) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, lstFIRST(list), &d);
    first = *reinterpret_cast<int *>(d);
  }
  lstFREE(&list);
  return first;
}

sasTopEntity
geo_parent(Vertex *v)
{
  sasTopEntity e{};
  e.type = MODEL;
  e.top.v = nullptr;
  sas_GetMshVtParentEntity(v, GEO, &e);
  return e;
}

// The crack edge of a mesh vertex: its parent edge when that is on a crack, or, for a vertex
// parent, the parent of the first mesh edge about it whose parent is a crack edge; else null.
Edge *
crack_edge_of(Vertex *v, const sasTopEntity &parent)
{
  if (parent.type == EDGE)
    return parent.top.e && sas_EdgeIsPartOfCrk(parent.top.e) ? parent.top.e : nullptr;
  if (parent.type != VERTEX)
    return nullptr;
  int n = 0;
  red_g_nev(v, &n);
  if (n <= 0)
    return nullptr;
  std::vector<Edge *> edges(static_cast<size_t>(n), nullptr);
  red_g_evlist(v, edges.data(), n);
  for (Edge *e : edges) {
    if (!e)
      continue;
    sasTopEntity up{};
    up.type = MODEL;
    up.top.e = nullptr;
    sas_GetMshEdgeParentEntity(e, GEO, &up);
    if (up.type == EDGE && up.top.e && sas_EdgeIsPartOfCrk(up.top.e))
      return up.top.e;
  }
  return nullptr;
}

int
crack_flag(Vertex *v, const sasTopEntity &parent)
{
  if (parent.type == EDGE)
    return parent.top.e && sas_EdgeIsPartOfCrk(parent.top.e) ? 1 : 0;
  if (parent.type == VERTEX)
    return !sas_VtIsTip(v) && parent.top.v && sas_VtIsPartOfCrk(parent.top.v) ? 1 : 0;
  return 0;
}

GeoPoint
coord_of(aitNode node)
{
  Ait3DVect p{0, 0, 0};
  AitGetCoord(node, &p);
  return GeoPoint{p.x, p.y, p.z};
}

} // namespace

int
NodeOnLeftSide(aitNode node, const Ait3DVect *normal, const Ait3DVect *tangent)
{
  float saved = 0;
  GeoGetTolerance(&saved);
  GeoSetTolerance(0.0001f);
  const GeoPoint p = coord_of(node);
  const GeoPoint pn{p.x + normal->x, p.y + normal->y, p.z + normal->z};
  const GeoPoint pt{p.x + tangent->x, p.y + tangent->y, p.z + tangent->z};
  GeoPlanEqn plane{0, 0, 0, 0};
  GeoGenPlanEqn(&p, &pn, &pt, &plane);
  GeoPoint centroid{0, 0, 0};
  const aitElem elem = first_elem_about(node);
  int nodes[20] = {};
  int count = 0;
  if (elem > 0 && AitGetConnectivity(elem, &count, nodes) == 1 && count > 0) {
    if (count > 20)
      count = 20;
    if (count > 8) {
      std::printf("NodeOnLeftSide():  Element has more than 8 verts.\n");
      std::printf("                   Using first 8 for centroid computation.\n");
      count = 8;
    }
    for (int i = 0; i < count; i++) {
      const GeoPoint q = coord_of(nodes[i]);
      centroid.x += q.x / static_cast<float>(count);
      centroid.y += q.y / static_cast<float>(count);
      centroid.z += q.z / static_cast<float>(count);
    }
  }
  const GeoPtTest side = GeoSideofPlan(&plane, &centroid);
  GeoSetTolerance(saved);
  return side == GeoBelow ? 2 : 1;
}

void
gbl_write_nodes3(FILE *fp)
{
  if (!fp)
    return;
  AitInitialize(aitGET);
  int n = 0;
  AitGetNumNodes(&n);
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::fprintf(fp, "%d\n", n);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Vertex *first = m ? m->mv_ptr : nullptr;
  for (Vertex *v = first; v; v = v->v_next) {
    const aitNode nd = static_cast<aitNode>(reinterpret_cast<intptr_t>(
        sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0)));
    GeoPoint p{0, 0, 0};
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
    const sasTopEntity parent = geo_parent(v);
    const int crack = crack_flag(v, parent);
    std::fprintf(fp, "%d\t%d\t%f\t%f\t%f\t\n", static_cast<int>(nd), crack, p.x, p.y, p.z);
    if (crack) {
      Ait3DVect normal{0, 0, 0};
      const aitElem elem = first_elem_about(nd);
      if (elem > 0)
        AitGetElemNormal(elem, nd, &normal);
      std::fprintf(fp, "%f\t%f\t%f\t\n", normal.x, normal.y, normal.z);
      // Without a crack edge about the vertex there is no tangent: zeros, and the side is 1.
      GeoPoint tan{0, 0, 0};
      Edge *ce = crack_edge_of(v, parent);
      const bool has_tan = ce && segUnitTanAtPt(ce, &p, &tan) == sgTrue;
      if (!has_tan)
        tan = GeoPoint{0, 0, 0};
      const Ait3DVect t{tan.x, tan.y, tan.z};
      const int side = has_tan && elem > 0 ? NodeOnLeftSide(nd, &normal, &t) : 1;
      std::fprintf(fp, "%d\t%f\t%f\t%f\t\n", side, tan.x, tan.y, tan.z);
    }
    if (v->v_next == first)
      break;
  }
  redPopModel();
}
