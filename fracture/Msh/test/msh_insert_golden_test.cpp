// Element insertion pinned to the byte: the topology section of the model file after meshing
// is compared with a golden copy, so that any change to how elements are written into the
// model (the searches for existing vertices and faces, the order of the rings, the ids) shows
// up as a difference. Two models: a block whose top is cut into k x k subregion faces meshed
// automatically (mapped and unstructured faces side by side, shared boundaries between them),
// and a slit face meshed unstructured with templates at both tips in both spaces (coincident
// vertices on the two flanks). Set MSH_WRITE_GOLDEN=1 to write the golden files anew.

#include "Gbl/gbl_meshparams.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_auto.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_locate.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void
quiet(MsgCode, const char *)
{}

std::string
golden_path(const std::string &name)
{
  return std::string(MSH_TEST_DATA) + "/" + name;
}

// Compares the topology section with the golden file of that name (or writes it).
void
expect_golden(const std::string &name, const std::string &text)
{
  const std::string path = golden_path(name);
  if (const char *w = std::getenv("MSH_WRITE_GOLDEN"); w && *w == '1') {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string want = ss.str();
  EXPECT_EQ(text.size(), want.size()) << name;
  EXPECT_EQ(red_text_diff(want, text).substr(0, 4000), "") << name;
}

class MshInsertGolden : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = quiet;
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
    gblResetMeshParams();
    RedEdit::TearDown();
  }
  UikGblMessage saved_ = nullptr;
};

// An SRG edge on the top between two points (z = 1).
bool
segment(Face *top, float x0, float y0, float x1, float y1)
{
  Map_pnt p[2] = {red_face_point(top, x0, y0, 1, 1e-4f), red_face_point(top, x1, y1, 1, 1e-4f)};
  Edge *e = nullptr;
  Face *f = nullptr;
  return red_a_se(p, &e, &f) == 1;
}

// The top of a unit block cut into k x k faces, every SRG edge in two segments but those on
// the grid line x = 5 h, in three: the faces beside it are meshed unstructured, the others
// bilinearly.
TEST_F(MshInsertGolden, GridTopMeshedAutomatically)
{
  const int k = 6;
  reset();
  gblResetMeshParams();
  std::vector<Face *> faces;
  ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
  Face *top = faces[5];
  const float h = 1.0f / float(k);
  for (int j = 1; j < k; ++j)
    for (int i = 0; i < k; ++i) {
      ASSERT_TRUE(segment(top, i * h, j * h, (i + 1) * h, j * h));
      ASSERT_TRUE(segment(top, j * h, i * h, j * h, (i + 1) * h));
    }
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  red_setmodel(SRG_MODEL);
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    GeoPoint p0{}, p1{};
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v0->a_ptr), reinterpret_cast<Sas_arg>(&p0), 0, 0);
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v1->a_ptr), reinterpret_cast<Sas_arg>(&p1), 0, 0);
    if (p0.z > 0.999f && p1.z > 0.999f && std::fabs(p0.x - p1.x) < 1e-5f &&
        std::fabs(p0.x * float(k) - 5.0f) < 1e-3f)
      red_sdv_ve(e, 3, &one, 0);
  }
  int kind = 4, opt = 1;
  gblSetMeshParams(1, 1.25f, 0.75f, 1, 1);
  EXPECT_EQ(msh_automatic(&kind, &opt, 0), 0);
  check("grid top meshed");
  expect_golden("insert_grid_top.txt", red_topology_text());

  // The searches with the scope of one face open answer as the walks of the whole model, on
  // a lattice over the whole top: inside the face, on its sides and corners, beyond it.
  Face *sdv = red_level_face_at(SDV, top, 2.5f * h, 2.5f * h, 1);
  ASSERT_NE(sdv, nullptr);
  struct Answer {
    Vertex *v = nullptr;
    int found = 0;
    float u = 0, v_par = 0;
    Face *face = nullptr;
    int in_face = 0;
    bool operator==(const Answer &o) const
    {
      return v == o.v && found == o.found && u == o.u && v_par == o.v_par && face == o.face &&
             in_face == o.in_face;
    }
  };
  auto ask = [&](float x, float y) {
    red_setmodel(MSH_MODEL);
    Answer a;
    Map_pnt p = red_face_point(top, x, y, 1, 1e-3f);
    red_chk_mapverts(1, &p, &a.v, &a.found);
    a.u = p.u;
    a.v_par = p.v;
    Map_pnt q = red_face_point(top, x, y, 1, 1e-3f);
    a.in_face = red_chk_face(&q, &a.face);
    return a;
  };
  const int steps = 4 * k;
  auto lattice = [&] {
    std::vector<Answer> out;
    for (int i = 0; i <= steps; ++i)
      for (int j = 0; j <= steps; ++j)
        out.push_back(ask(float(i) / steps, float(j) / steps));
    return out;
  };
  auto same = [&](const std::vector<Answer> &a, const std::vector<Answer> &b, const char *what) {
    ASSERT_EQ(a.size(), b.size());
    int hits = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_TRUE(a[i] == b[i]) << what << " at " << i / (steps + 1) << ", " << i % (steps + 1);
      hits += a[i].found;
    }
    EXPECT_GT(hits, 0) << what;
  };
  const std::vector<Answer> whole = lattice();
  std::vector<Answer> scoped, after;
  {
    RedMfScope scope(sdv);
    scoped = lattice();
    // Deleting the face's mesh kills faces under the open scope: it is built anew.
    EXPECT_EQ(red_d_mesharea(sdv), 1);
    after = lattice();
  }
  same(scoped, whole, "meshed");
  same(after, lattice(), "mesh deleted");
}

// The slit face in its parameters and in its plane, quadrilateral templates of one layer.
TEST_F(MshInsertGolden, SlitFaceMeshedWithTemplates)
{
  for (bool planar : {false, true}) {
    reset();
    MshSlitFace s;
    ASSERT_EQ(msh_slit_build(planar ? RedBlock::Cube : RedBlock::CubeBsplTop, 10, true, &s), 1);
    const mshQtreeParams qt = {1.0f, 0.7f, 1};
    const mshMergeParams mp = {1.5f, 1.8f};
    const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
    msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
    Map_pnt p = msh_slit_pick(s, 0.5f, 0.2f);
    gblPtCollection none = {0, nullptr};
    const int ok =
        planar ? msh_surf_PlanarUV(&p, &none, 0, mshTrue, mshTrue, 1)
               : msh_srg_ArbitraryRegion(&p, mshTrue, mshTrue, 1, mshFalse, mshFalse, 0, nullptr);
    EXPECT_EQ(ok, 1) << planar;
    check("slit face meshed");
    expect_golden(planar ? "insert_slit_plane.txt" : "insert_slit_param.txt", red_topology_text());
  }
}

} // namespace
