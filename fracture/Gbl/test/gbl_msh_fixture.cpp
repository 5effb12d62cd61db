// The surface-meshed cube of the meshing and mesh-page tests.
#include "Gbl/test/gbl_msh_fixture.h"

#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The ASSERTs need a void function and return only from here: the caller keeps running after a
// failure.
void
meshed_cube(int n, bool free_mesh)
{
  std::vector<Face *> geo;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
  // The segment count must be set before gbl_sdv_all cuts the edges, and the cutting precedes
  // meshing.
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_sdv_all();
  std::vector<Map_pnt> picks;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-3f;
    picks.push_back(m);
  }
  gblPtCollection all = {int(picks.size()), picks.data()};
  if (free_mesh)
    gbl_msh_auto_ArbReg(&all);
  else
    ASSERT_EQ(gbl_msh_bimap(&all), 1);
}

Vertex *
msh_vertex_at(float x, float y, float z)
{
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
    // The three offsets are summed: 0.00006 off in both x and y gives 0.00012 and is no match.
    if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-4f)
      return v;
  }
  return nullptr;
}

Face *
srg_face_of(Vertex *msh_v)
{
  sasTopEntity e{};
  // Preset to a non-face type, so an entity left unfilled yields null.
  e.type = MODEL;
  sas_GetMshVtParentEntity(msh_v, SRG, &e);
  return e.type == FACE ? e.top.f : nullptr;
}
