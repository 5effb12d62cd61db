// The interaction-integral driver reached through a crack: the front edge found in the FE
// model's edge table by its crack codes, crack and front, the wedge ring on its elements, the
// main crack face in the face table, and the front chained from the node on the first tip
// vertex, whichever corner of the edge that is.

#include "CrkObj/crk_sifs.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_crk_record.h"
#include "Gbl/test/gbl_mint_ring.h"
#include "Red/test/red_build.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using gbl_mint_test::RingModel;

class GblFemMintCrack : public testing::Test {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started)
      gbl_vldrinit();
    started = true;
    rec_clear();
    cube_ = red_build_cube(GEO_MODEL, [](const char *) {});
  }
  void TearDown() override
  {
    gbl_fem_dsp_mrp_done();
    gbl_fem = GblFemModel{};
    rec_clear();
  }

  // The one-edge ring model with its front edge, tips and main face tied to the cube's
  // entities, and a crack whose front is that edge from tip first to tip last.
  OdcObject tie(RingModel &m, Vertex *first, Vertex *last)
  {
    Edge *edge = cube_.e[0];
    Face *main_face = cube_.f[0];
    sas_SetDCedge(edge, eFrntBdry);
    sas_SetDCvt(cube_.v[0], vMixedBdry);
    sas_SetDCvt(cube_.v[1], vMixedBdry);
    sas_SetDSface(main_face, sMain);
    RecCrack script;
    script.fronts.push_back(RecFront{});
    script.fronts[0].edge = edge;
    script.fronts[0].first = first;
    script.fronts[0].last = last;
    const OdcObject crk = rec_crack_new(script);
    sas_SetCrkGeoEdge(edge, crk);
    m.nodes[size_t(m.edges[0][0])].parent_type = VERTEX;
    m.nodes[size_t(m.edges[0][0])].parent_ptr = reinterpret_cast<char *>(cube_.v[0]);
    m.nodes[size_t(m.edges[0][1])].parent_type = VERTEX;
    m.nodes[size_t(m.edges[0][1])].parent_ptr = reinterpret_cast<char *>(cube_.v[1]);
    // One edge-table entry per wedge on the front edge, and one face-table entry per wedge
    // face on the main crack side.
    edges_.clear();
    faces_.clear();
    for (int w : m.rings[0]) {
      gblElemEdge e{};
      e.num_nodes = 3;
      for (int k = 0; k < 3; k++)
        e.nodes[k] = m.edges[0][size_t(k)];
      e.num_incid_elems = 1;
      e.incid_elems[0] = EIncid{w, 6};
      e.parent_type = EDGE;
      e.parent_ptr = reinterpret_cast<char *>(edge);
      e.elem_type = 1;
      edges_.push_back(e);
      for (int f : {2, 4}) {
        int pos[8];
        EXPECT_EQ(gbl_fem_face_nodes(W15, f, pos), 8);
        gblElemFace face{};
        face.num_nodes = 8;
        bool on_main = false;
        for (int k = 0; k < 8; k++) {
          face.nodes[k] = m.elems[size_t(w)].vec_nodes[pos[k]];
          on_main = on_main || (k % 2 == 0 && m.main_nodes.count(face.nodes[k]));
        }
        face.num_incid_elems = 1;
        face.incid_elems[0] = EIncid{w, f};
        face.parent_type = on_main ? FACE : -1;
        face.parent_ptr = on_main ? reinterpret_cast<char *>(main_face) : nullptr;
        face.elem_type = 1;
        faces_.push_back(face);
      }
    }
    return crk;
  }

  void install(RingModel &m)
  {
    m.install();
    gbl_fem.num_edges = int(edges_.size());
    gbl_fem.edge_table = edges_.data();
    gbl_fem.num_faces = int(faces_.size());
    gbl_fem.face_table = faces_.data();
  }

  static std::vector<std::array<float, 3>> factors(OdcObject crk)
  {
    int n = 0;
    SifVec *s = nullptr;
    testing::internal::CaptureStdout();
    const int r = gbl_fem_compute_Mintegral(crk, 0, nullptr, 2, 1, &n, &s);
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::array<float, 3>> k;
    EXPECT_EQ(r, 1) << out;
    for (int i = 0; r && i < n; i++)
      k.push_back({s[i].mode[0], s[i].mode[1], s[i].mode[2]});
    if (s)
      utl_free(s);
    return k;
  }

  RedFixture cube_;
  std::vector<gblElemEdge> edges_;
  std::vector<gblElemFace> faces_;
};

TEST_F(GblFemMintCrack, OneEdgeFrontFromEitherTip)
{
  RingModel m;
  m.n = 1;
  m.K[0] = 1, m.K[1] = 0.5, m.K[2] = -0.7;
  m.build();
  const OdcObject crk = tie(m, cube_.v[0], cube_.v[1]);
  install(m);
  const auto k = factors(crk);
  ASSERT_EQ(k.size(), 2u);
  for (const auto &v : k) {
    EXPECT_NEAR(v[0], 1.0, 0.05);
    EXPECT_NEAR(v[1], 0.5, 0.05);
    EXPECT_NEAR(v[2], -0.7, 0.05);
  }
  // The first tip on the second corner of the edge: the same values from that end.
  rec_crack(crk).fronts[0].first = cube_.v[1];
  rec_crack(crk).fronts[0].last = cube_.v[0];
  const auto back = factors(crk);
  ASSERT_EQ(back.size(), 2u);
  for (int c = 0; c < 3; c++) {
    EXPECT_FLOAT_EQ(back[0][size_t(c)], k[1][size_t(c)]);
    EXPECT_FLOAT_EQ(back[1][size_t(c)], k[0][size_t(c)]);
  }
}

} // namespace
