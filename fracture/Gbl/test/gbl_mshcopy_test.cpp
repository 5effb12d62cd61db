// The copy of a face mesh onto other faces of a cube: the class chosen from the source's edge
// data, and a target meshed with the source's counts.
#include "Gbl/gbl_mshcopy.h"

#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

TEST(GblMshCopy, ClassFromTheEdgeCounts)
{
  struct Case {
    int n;
    int counts[4];
    float ratios[4];
    int cls;
  } cases[] = {
      {3, {4, 4, 4}, {1, 1, 1}, 2},          {3, {4, 4, 6}, {1, 1, 1}, 3},
      {3, {4, 6, 4}, {1, 1, 1}, 3},          {3, {2, 4, 6}, {1, 1, 1}, 5},
      {4, {3, 5, 3, 5}, {1, 2, 1, 2}, 1},    {4, {3, 5, 3, 6}, {1, 1, 1, 1}, 5},
      {4, {3, 5, 3, 5}, {1, 2, 1, 0.5f}, 5}, {5, {2, 2, 2, 2}, {1, 1, 1, 1}, 5},
  };
  for (const Case &c : cases)
    EXPECT_EQ(gbl_msh_classify(c.n, c.counts, c.ratios), c.cls)
        << c.n << " edges, " << c.counts[0] << " " << c.counts[1] << " " << c.counts[2];
}

class GblMshCopyCube : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    RedEdit::reset();
    gblResetMeshParams();
    std::vector<Face *> geo;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &geo, nullptr), 1);
  }
  void TearDown() override
  {
    gblResetMeshParams();
    RedEdit::TearDown();
  }
  static std::vector<Edge *> edges_of(Face *f)
  {
    int n = 0;
    red_g_nef(f, &n);
    std::vector<Edge *> e(size_t(n), nullptr);
    red_g_eflist(f, e.data(), n);
    return e;
  }
  static Map_pnt pick(Face *f)
  {
    Map_pnt m{};
    m.face = f;
    m.f_type = SRG;
    m.c_tol = 1e-3f;
    return m;
  }
  static int mesh_class(Face *f)
  {
    return int(reinterpret_cast<intptr_t>(
        sas_srg_face(GET_MESH_CLASS, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
  }
};

TEST_F(GblMshCopyCube, TheOppositeFaceGetsTheSourcesCounts)
{
  std::vector<Face *> srg = red_hier_faces(SRG_MODEL);
  ASSERT_EQ(srg.size(), 6u);
  Face *src = srg[0];
  std::vector<Edge *> se = edges_of(src);
  ASSERT_EQ(se.size(), 4u);
  // The face sharing no edge with the source is the opposite one.
  Face *tgt = nullptr;
  for (Face *f : srg) {
    std::vector<Edge *> fe = edges_of(f);
    bool shares = false;
    for (Edge *e : fe)
      shares = shares || std::find(se.begin(), se.end(), e) != se.end();
    if (!shares)
      tgt = f;
  }
  ASSERT_NE(tgt, nullptr);

  std::vector<SbdvData> req;
  for (size_t i = 0; i < se.size(); i++) {
    SbdvData s{};
    s.edge = reinterpret_cast<char *>(se[i]);
    s.n_seg = i % 2 == 0 ? 3 : 5;
    s.ratio_seg[0] = s.ratio_seg[1] = 1;
    req.push_back(s);
  }
  GblSbdvCol col = {int(req.size()), req.data()};
  gbl_sdv_ve(&col);
  gbl_vldrcurr(SET_ELEM_TYPE, 3, 0);
  Map_pnt p = pick(src);
  gblPtCollection one = {1, &p};
  // An unmeshed face stands on the mesh level as one face; its mesh replaces it.
  const size_t unmeshed_level = red_hier_faces(MSH_MODEL).size();
  ASSERT_EQ(gbl_msh_bimap(&one), 1);
  const size_t source_level = red_hier_faces(MSH_MODEL).size();
  EXPECT_EQ(source_level - unmeshed_level + 1, 15u) << "3 by 5 quadrilaterals";

  Map_pnt unmeshed[] = {pick(tgt), pick(src)};
  gblPtCollection none = {2, unmeshed};
  EXPECT_EQ(gbl_msh_copy(&none), 0) << "a source without a mesh does nothing";

  Map_pnt picks[] = {pick(src), pick(tgt)};
  gblPtCollection copy = {2, picks};
  EXPECT_EQ(gbl_msh_copy(&copy), 1);
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size() - source_level + 1, 15u) << "the source's counts";
  EXPECT_EQ(mesh_class(tgt), 1) << "mapped bilinearly, as the source";
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

// A source meshed by the automatic meshing, which maps a four-sided face without recording a
// mesh class, is copied like one meshed by the mapped command: what counts is its mesh. The
// target's edges fit the source's already, turned by a quarter in the edge lists: they are
// kept, so the four sides keep their meshes and the mesh level only gains the target's.
TEST_F(GblMshCopyCube, ASourceMeshedAutomaticallyIsCopied)
{
  // Edges along x in 3 and along y in 5, so that the top and the bottom are both 3 by 5.
  std::vector<SbdvData> req;
  for (Edge *e : red_hier_edges(SRG_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_setmodel(SRG_MODEL);
    red_g_ve(e, &v1, &v2);
    GeoPoint p{}, q{};
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v1->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v2->a_ptr), reinterpret_cast<Sas_arg>(&q), 0, 0);
    SbdvData s{};
    s.edge = reinterpret_cast<char *>(e);
    s.n_seg = std::fabs(p.x - q.x) > 0.5f ? 3 : std::fabs(p.y - q.y) > 0.5f ? 5 : 2;
    s.ratio_seg[0] = s.ratio_seg[1] = 1;
    req.push_back(s);
  }
  GblSbdvCol col = {int(req.size()), req.data()};
  gbl_sdv_ve(&col);
  gbl_vldrcurr(SET_ELEM_TYPE, 3, 0);
  gbl_msh_auto();
  Face *bottom = nullptr, *top = nullptr;
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    float z = 0;
    int nv = 0;
    red_setmodel(SRG_MODEL);
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(size_t(nv), nullptr);
    red_g_vflist(f, v.data(), nv);
    bool flat = nv > 0;
    for (size_t i = 0; i < v.size(); i++) {
      GeoPoint p{};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v[i]->a_ptr), reinterpret_cast<Sas_arg>(&p), 0,
                 0);
      flat = flat && (i == 0 || std::fabs(p.z - z) < 1e-5f);
      z = p.z;
    }
    if (flat)
      (z < 0.5f ? bottom : top) = f;
  }
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(top, nullptr);
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(red_d_srgmesh(top), 1);
  const size_t before = red_hier_faces(MSH_MODEL).size();
  Map_pnt picks[] = {pick(bottom), pick(top)};
  gblPtCollection copy = {2, picks};
  EXPECT_EQ(gbl_msh_copy(&copy), 1);
  EXPECT_EQ(red_hier_faces(MSH_MODEL).size() - before + 1, 15u) << "the source's 3 by 5";
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

} // namespace
