#include "CrkObj/test/crk_penny_model.h"

#include "CrkObj/crk_threed.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_adj.h"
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

// The crack codes of a crack face whose geometry edges are coded already (fronts and open
// edges): its vertices from their edges, the mesh level from the parents of its entities.
void
code_from_edges(const CrkPennyShape &shape, CrkPennyModel *m)
{
  const DSentity side = shape.side;
  sas_SetCrkGeoFace(m->geo, m->crk);
  sas_SetDCface(m->geo, fSurf);
  sas_SetDSface(m->geo, side);
  for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
    int fronts = 0, n = 0;
    for (Edge *e : red_hier_edges(GEO_MODEL)) {
      Vertex *ends[2] = {};
      red_g_ve(e, &ends[0], &ends[1]);
      if (ends[0] != v && ends[1] != v)
        continue;
      n++;
      fronts += sas_GetDCedge(e) == eFrntBdry ? 1 : 0;
    }
    sas_SetDCvt(v, fronts == n ? vFrntBdry : fronts > 0 ? vMixedBdry : vOpenBdry);
    sas_SetDSvt(v, side);
  }
  red_setmodel(MSH_MODEL);
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshVtParentEntity(v, GEO, &t);
    DCvt cat = vSurf;
    if (t.type == VERTEX)
      cat = sas_GetDCvt(t.top.v);
    else if (t.type == EDGE)
      cat = sas_GetDCedge(t.top.e) == eFrntBdry ? vFrntBdry : vOpenBdry;
    sas_SetDCvt(v, cat);
    sas_SetDSvt(v, side);
    if (cat == vFrntBdry || cat == vMixedBdry)
      m->mesh_front_verts++;
  }
  for (Edge *e : red_hier_edges(MSH_MODEL)) {
    sasTopEntity t{};
    sas_GetMshEdgeParentEntity(e, GEO, &t);
    const DCedge cat = t.type == FACE ? eSurf : sas_GetDCedge(t.top.e);
    sas_SetDCedge(e, cat);
    sas_SetDSedge(e, side);
    (cat == eFrntBdry ? m->front_edges : m->inner_edges).push_back(e);
  }
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    sas_SetDCface(f, fSurf);
    sas_SetDSface(f, side);
  }
  red_setmodel(GEO_MODEL);
}

// Meshes the one face of the geometry level in triangles after cutting every edge into
// `segments`, and gives the crack its analysis tables (boundary-element storage, no results).
bool
mesh_and_tables(Face *geo, int segments)
{
  float one = 1.0f;
  red_sdv_all(segments, &one, 1);
  Face *srg = red_level_face_at(SRG, geo, 0, 0, 0);
  if (!srg)
    return false;
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
  float tol = 0;
  msh_get_tolerance(srg, &tol);
  Map_pnt p = red_face_point(geo, 0.1f, 0.05f, 0, 100 * tol);
  p.face = srg;
  p.f_type = SRG;
  return msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr) == 1;
}

void
empty_tables()
{
  elc_Init();
  elc_SetMateElemFunc(AitGetMateElements);
  pos_fixture_fill(0, [](const Elc3DVect &, int, int) { return 0.0f; });
  int bem = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
}

} // namespace

bool
crk_through_build(const CrkThroughShape &s, CrkPennyModel *m)
{
  *m = CrkPennyModel{};
  gbl_vldrreset();
  crk_SetClasses();
  const float a = s.half_length, h = 2 * a / s.cuts;
  RedBlockFace strip{PLAN_FACE, {}, {}, 0, 0};
  // Clockwise seen from +z, as the penny.
  for (int i = 0; i <= s.cuts; i++)
    strip.corners.insert(strip.corners.end(), {-a + i * h, h, 0.0f});
  for (int i = s.cuts; i >= 0; i--)
    strip.corners.insert(strip.corners.end(), {-a + i * h, 0.0f, 0.0f});
  if (red_block_add(strip, &m->geo) != 1 || !mesh_and_tables(m->geo, s.segments))
    return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  for (Edge *e : red_hier_edges(GEO_MODEL)) {
    Vertex *ends[2] = {};
    red_g_ve(e, &ends[0], &ends[1]);
    const GeoPoint p = red_q_xyz(ends[0]), q = red_q_xyz(ends[1]);
    const bool front = std::fabs(std::fabs(p.x) - a) < 1e-5f && std::fabs(p.x - q.x) < 1e-5f;
    sas_SetCrkGeoEdge(e, m->crk);
    sas_SetDCedge(e, front ? eFrntBdry : eOpenBdry);
    sas_SetDSedge(e, s.side);
  }
  code_from_edges(CrkPennyShape{0, s.segments, s.side}, m);
  empty_tables();
  return m->crk != 0;
}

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
  if (red_block_add(disk, &m->geo) != 1 || !mesh_and_tables(m->geo, s.segments))
    return false;
  m->crk = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  code(s, m);
  empty_tables();
  return m->crk != 0;
}

