#include "CrkObj/test/crk_penny_model.h"

#include "CrkObj/crk_threed.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"

#include <cmath>
#include <cstdint>

namespace {

void
code(const CrkPennyShape &shape, CrkPennyModel *m)
{
  Face *geo = m->geo;
  OdcObject crk = m->crk;
  int &mesh_front_verts = m->mesh_front_verts;
  std::vector<Edge *> &inner_edges = m->inner_edges, &front_edges = m->front_edges;
  const DSentity side = shape.side;
  sas_SetCrkGeoFace(geo, crk);
  sas_SetDCface(geo, fSurf);
  sas_SetDSface(geo, side);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    sas_SetCrkGeoEdge(e, crk);
    sas_SetDCedge(e, eFrntBdry);
    sas_SetDSedge(e, side);
  }
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    sas_SetDCvt(v, vFrntBdry);
    sas_SetDSvt(v, side);
  }
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    sas_SetDCvt(v, t.type == FACE ? vSurf : vFrntBdry);
    sas_SetDSvt(v, side);
    if (t.type != FACE)
      mesh_front_verts++;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    sas_SetDCedge(e, t.type == FACE ? eSurf : eFrntBdry);
    sas_SetDSedge(e, side);
    (t.type == FACE ? inner_edges : front_edges).push_back(e);
  }
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  red_setmodel(GEO_MODEL);
}

} // namespace

bool
crk_penny_build(const CrkPennyShape &s, CrkPennyModel *m)
{
  *m = CrkPennyModel{};
  gbl_vldrreset();
  crk_SetClasses();
  RedBlockFace disk{PLAN_FACE, {}, {}, 0, 0};
  for (int i = s.sides - 1; i >= 0; i--) {
    const double a = 2 * M_PI * i / s.sides;
    disk.corners.insert(disk.corners.end(),
                        {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f});
  }
  if (red_block_add(disk, &m->geo) != 1)
    return false;
  float one = 1.0f;
  red_sdv_all(s.segments, &one, 1);
  Face *srg = red_level_face_at(SRG, m->geo, 0, 0, 0);
  if (!srg)
    return false;
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
  float tol = 0;
  msh_get_tolerance(srg, &tol);
  Map_pnt p = red_face_point(m->geo, 0.1f, 0.05f, 0, 100 * tol);
  p.face = srg;
  p.f_type = SRG;
  if (msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr) != 1)
    return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  code(s, m);
  // The analysis tables of the mesh, with boundary-element storage and no results.
  elc_Init();
  elc_SetMateElemFunc(AitGetMateElements);
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 0.0f; });
  int bem = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
  return m->crk != 0;
}

