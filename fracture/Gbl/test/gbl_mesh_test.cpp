// The subdivision, meshing, subregion-edge, mesh-quality and volume-meshing services of the
// program state on five-level blocks: closed forms of the gradings and measures, the arguments
// the meshers receive (through recording meshers), the real meshers' results checked by the
// kernel's consistency checks, and the refusals that leave the model as it was.

#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_srg.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_msh_fixture.h"
#include "Host/host_pending.h"
#include "Msh/msh_arbreg.h"
#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

int
nseg(Edge *e)
{
  return int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a(e->a_ptr), 0, 0, 0)));
}

float
length_of(Edge *e)
{
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  GeoPoint p{}, q{};
  sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
  sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
  return GeoDist(&p, &q);
}

// The summed area of the mesh faces (each a fan from its first vertex): the surface's area
// when they cover it once, more when some fold over others.
double
mesh_area()
{
  double sum = 0;
  red_setmodel(MSH_MODEL);
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> vs(size_t(std::max(nv, 0)));
    if (nv < 3)
      continue;
    red_g_vflist(f, vs.data(), nv);
    std::vector<GeoPoint> p(vs.size());
    for (size_t k = 0; k < vs.size(); k++)
      sas_vertex(GET_XYZ, a(vs[k]->a_ptr), a(&p[k]), 0, 0);
    for (size_t k = 1; k + 1 < p.size(); k++) {
      const double u[3] = {p[k].x - p[0].x, p[k].y - p[0].y, p[k].z - p[0].z};
      const double w[3] = {p[k + 1].x - p[0].x, p[k + 1].y - p[0].y, p[k + 1].z - p[0].z};
      sum += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) +
                             std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                             std::pow(u[0] * w[1] - u[1] * w[0], 2));
    }
  }
  red_setmodel(SRG_MODEL);
  return sum;
}

class GblMesh : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    RedEdit::reset();
    gblResetMeshParams();
    // The questions are answered by the host's message dialog: "Ok" unless a test says.
    host_dialog = HostDialogRecord{};
    *gbl_mesher() = gbl_real_mesher();
  }
  void TearDown() override
  {
    host_dialog = HostDialogRecord{};
    *gbl_mesher() = gbl_real_mesher();
    gblResetMeshParams();
    RedEdit::TearDown();
  }
  std::vector<Face *> block(RedBlock b)
  {
    std::vector<Face *> geo;
    EXPECT_EQ(red_block_build(b, &geo, nullptr), 1);
    return geo;
  }
  static void all_levels_sound(const char *step)
  {
    SCOPED_TRACE(step);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
  }
};

// ---- Subdivision

TEST_F(GblMesh, GradingsMatchTheirClosedForms)
{
  block(RedBlock::Cube);
  Edge *e = red_hier_edges(SRG_MODEL).at(0);
  struct Case {
    bool centre;
    int n;
    float r;
    std::vector<float> par;
  } cases[] = {
      {true, 4, 1.0f / 3.0f, {0.125f, 0.5f, 0.875f}},
      {true, 4, 1.0f, {0.25f, 0.5f, 0.75f}},
      {true, 5, 1.0f, {1 / 6.0f, 2 / 6.0f, 0.5f, 4 / 6.0f, 5 / 6.0f}},
      {true, 1, 1.0f, {0.5f}},
      {false, 3, 0.25f, {4 / 7.0f, 6 / 7.0f}},
      {false, 1, 0.25f, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.centre ? "centre " : "geometric ") << c.n);
    std::vector<float> par(8, -1.0f);
    std::vector<GeoPoint> pts(8);
    GeoSurfPar p0{9, 9}, p1{9, 9};
    const int ok = c.centre ? gbl_sdv_center_bias(e, c.n, c.r, par.data(), &p0, &p1, pts.data())
                            : gbl_sdv_ansys_bias(e, c.n, c.r, par.data(), &p0, &p1, pts.data());
    ASSERT_EQ(ok, 1);
    EXPECT_FLOAT_EQ(p0.u, 0.0f);
    EXPECT_FLOAT_EQ(p1.u, 1.0f);
    for (size_t i = 0; i < c.par.size(); i++)
      EXPECT_NEAR(par[i], c.par[i], 1e-6) << i;
    EXPECT_EQ(par[c.par.size()], -1.0f) << "one point too many";
  }
  float par[4];
  GeoPoint pts[4];
  GeoSurfPar p0{}, p1{};
  EXPECT_EQ(gbl_sdv_ansys_bias(e, 3, -1.0f, par, &p0, &p1, pts), 0);
}

TEST_F(GblMesh, PickedEdgesAreSubdividedByTheirRequests)
{
  block(RedBlock::Cube);
  std::vector<Edge *> edges = red_hier_edges(SRG_MODEL);
  ASSERT_GE(edges.size(), 6u);
  const float len = length_of(edges[0]);
  // By length: L / len_seg of 2.4, 2.5 and 0.3 give 2, 3 and 1 segments.
  struct Case {
    SbdvData req;
    int segments, stored;
  } cases[] = {
      {{nullptr, 1, 0, len / 2.4f, 0, {1, 1}}, 2, 0},
      {{nullptr, 1, 0, len / 2.5f, 0, {1, 1}}, 3, 0},
      {{nullptr, 1, 0, len / 0.3f, 0, {1, 1}}, 1, 0},
      {{nullptr, 0, 0, 1.0f, 0, {1, 1}}, 1, 1},
      {{nullptr, 0, 1, 1.0f, 5, {1, 3}}, 6, 6},
      {{nullptr, 0, 2, 1.0f, 3, {1, 4}}, 3, 3},
  };
  std::vector<SbdvData> reqs;
  for (size_t i = 0; i < std::size(cases); i++) {
    cases[i].req.edge = reinterpret_cast<char *>(edges[i]);
    reqs.push_back(cases[i].req);
  }
  GblSbdvCol col = {int(reqs.size()), reqs.data()};
  gbl_sdv_ve(&col);
  all_levels_sound("subdivided");
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nseg(edges[i]), cases[i].segments);
    if (cases[i].req.sdv_opt == 0) {
      EXPECT_EQ(reqs[i].n_seg, cases[i].stored);
    }
  }
}

TEST_F(GblMesh, AllRemainingResetAndPointsAlongAnEdge)
{
  block(RedBlock::Cube);
  std::vector<Edge *> edges = red_hier_edges(SRG_MODEL);
  SbdvData keep{reinterpret_cast<char *>(edges[0]), 0, 0, 1.0f, 2, {1, 1}};
  GblSbdvCol col = {1, &keep};
  gbl_sdv_ve(&col);
  // By number with a bias set: the bias is not applied, the edge already done stays.
  gbl_vldrcurr(SET_NUM_SEGS, 3, 0);
  gbl_vldrcurr(SET_SDV_BIAS, 1, 0);
  gbl_sdv_all();
  EXPECT_EQ(host_dialog.messages, 1);
  all_levels_sound("all remaining");
  EXPECT_EQ(nseg(edges[0]), 2);
  for (size_t i = 1; i < edges.size(); i++)
    EXPECT_EQ(nseg(edges[i]), 3) << i;
  // By length, with a retained face: its edges are left alone unless asked for.
  host_dialog.answer = 0;
  gbl_sdv_reset();
  std::vector<Face *> geo = red_hier_faces(GEO_MODEL);
  sas_geo_face(SET_RETAIN, a(geo[0]->a_ptr), Sas_arg(1), 0, 0);
  float quarter = length_of(edges[0]) / 4.0f;
  gbl_vldrcurr(SET_SDV_OPT, 1, 0);
  gbl_vldrcurr(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&quarter), 0);
  gbl_sdv_all();
  int kept_at_one = 0;
  for (Edge *e : edges)
    kept_at_one += nseg(e) == 1;
  EXPECT_EQ(kept_at_one, 4) << "the retained face's four edges";
  gbl_sdv_all_retain();
  for (Edge *e : edges)
    EXPECT_EQ(nseg(e), 4);
  all_levels_sound("by length");
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  gbl_sdv_reset();
  gbl_sdv_all();
  // Not confirmed: nothing changes.
  host_dialog.answer = 1;
  gbl_sdv_reset();
  EXPECT_EQ(nseg(edges[1]), 3);
  host_dialog.answer = 0;
  gbl_sdv_reset();
  all_levels_sound("reset");
  for (Edge *e : edges)
    EXPECT_EQ(nseg(e), 1);

  // Points along an edge; one a thousandth of the length from an end is refused.
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(edges[1], &v1, &v2);
  GeoPoint p{}, q{};
  sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
  sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
  auto at = [&](float t) {
    return GeoPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
  };
  const std::string before = red_hier_snapshot();
  GeoPoint near_end[3] = {p, at(0.001f), q};
  gbl_sdv_at_xyz(edges[1], 3, near_end, 1);
  EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
  GeoPoint pts[4] = {p, at(0.2f), at(0.7f), q};
  gbl_sdv_at_xyz(edges[1], 4, pts, 1);
  all_levels_sound("at points");
  EXPECT_EQ(nseg(edges[1]), 3);
  gbl_sdv_se(edges[2], 5);
  EXPECT_EQ(nseg(edges[2]), 5);
}

// ---- Surface meshing through a recording mesher

struct MapCall {
  int corner_flag, n, diag;
};
std::vector<MapCall> map_calls;
int fail_first = 0;
int
rec_bimap(Map_pnt *, int *flag, int *n, int *diag, Vertex **)
{
  map_calls.push_back({*flag, *n, *diag});
  *flag = 1;
  return int(map_calls.size()) > fail_first ? 1 : 0;
}
int
rec_transmap(Map_pnt *, int *flag, int *n, Vertex **)
{
  map_calls.push_back({*flag, *n, -1});
  *flag = 1;
  return 1;
}
struct ArbCall {
  int layers, given, just, n_pts;
  mshBoolean tips;
};
std::vector<ArbCall> arb_calls;
mshQtreeParams last_qt;
int
rec_arbitrary(Map_pnt *,
              mshBoolean tips,
              mshBoolean,
              int numlay,
              mshBoolean given,
              mshBoolean just,
              int n,
              mshPt *)
{
  arb_calls.push_back({numlay, given == mshTrue, just == mshTrue, n, tips});
  return 1;
}
void
rec_init(mshGenType,
         const mshQtreeParams *qt,
         const mshMergeParams *,
         const mshDisplayParams *,
         mshBoolean,
         mshIntFunc)
{
  last_qt = *qt;
}
int
rec_automatic(int *, int *, int)
{
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart, tips;
  mshIntFunc fn;
  int layers;
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  last_qt = qt;
  return 0;
}

TEST_F(GblMesh, MappedCommandsPassTheirArguments)
{
  block(RedBlock::Cube);
  gbl_mesher()->bimap = rec_bimap;
  gbl_mesher()->bimapcoll = rec_bimap;
  gbl_mesher()->transmap = rec_transmap;
  Map_pnt picks[3] = {};
  gblPtCollection faces = {3, picks};
  for (int type : {2, 3}) {
    gbl_set_elemtype(type == 2 ? 0 : 1);
    gbl_set_elemtype(2); // the cancel entry changes nothing
    gbl_set_diagopt(2);
    map_calls.clear();
    fail_first = 1;
    EXPECT_EQ(gbl_msh_bimap(&faces), 0); // the first face fails, the others are still meshed
    ASSERT_EQ(map_calls.size(), 3u);
    for (const MapCall &c : map_calls) {
      EXPECT_EQ(c.corner_flag, 0);
      EXPECT_EQ(c.n, type == 2 ? 3 : 4);
      EXPECT_EQ(c.diag, 3);
    }
    fail_first = 0;
    map_calls.clear();
    EXPECT_EQ(gbl_msh_transmap(&faces), 1);
    for (const MapCall &c : map_calls)
      EXPECT_EQ(c.n, 5);
    map_calls.clear();
    VtxPnt corners[4] = {};
    EXPECT_EQ(gbl_msh_bimapcollcorn(&picks[0], corners), 1);
    ASSERT_EQ(map_calls.size(), 1u);
    EXPECT_EQ(map_calls[0].corner_flag, 1);
  }
}

TEST_F(GblMesh, FreeMeshingParametersReachTheMesher)
{
  block(RedBlock::Cube);
  gbl_mesher()->arbitrary = rec_arbitrary;
  gbl_mesher()->init = rec_init;
  gbl_mesher()->automatic = rec_automatic;
  gblSetMeshSpace(0);
  Face *srg = red_hier_faces(SRG_MODEL).at(0);
  Map_pnt pick{};
  pick.face = srg;
  pick.f_type = SRG;
  pick.c_tol = 1e-3f;
  for (int layers : {0, 5}) {
    arb_calls.clear();
    gblSetMeshTemplates(1, layers);
    gblPtCollection one = {1, &pick};
    gbl_msh_auto_ArbReg(&one);
    ASSERT_EQ(arb_calls.size(), 1u);
    EXPECT_EQ(arb_calls[0].layers, layers == 0 ? 1 : 3);
  }
  // Current plus extra points on a face without a mesh: only the extra points.
  arb_calls.clear();
  Map_pnt pts[3] = {pick, pick, pick};
  gblPtCollection three = {3, pts};
  gbl_msh_curplus_ArbReg(&three);
  ASSERT_EQ(arb_calls.size(), 1u);
  EXPECT_EQ(arb_calls[0].n_pts, 2);
  EXPECT_EQ(arb_calls[0].just, 1);

  // The stored parameters are the next automatic meshing's, with no confirmation asked.
  gblResetMeshParams();
  EXPECT_EQ(gblSetMeshParams(1, 1.3f, 0.8f, 0, 1), 1);
  host_dialog.messages = 0;
  EXPECT_EQ(gbl_msh_auto(), 0);
  EXPECT_EQ(host_dialog.messages, 0);
  EXPECT_FLOAT_EQ(last_qt.ref_factor, 1.3f);
  EXPECT_FLOAT_EQ(last_qt.bdry_factor, 0.8f);
}

TEST_F(GblMesh, EachModelGetsItsOwnFreeMeshingDefaults)
{
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart, tips;
  mshIntFunc fn;
  int layers;
  // A shell model after a solid one: the shell's defaults, not those of the first model.
  gbl_vldrreset();
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  EXPECT_EQ(gen, ALL_TRIS);
  gbl_vldrreset();
  Face *open_face = nullptr;
  red_block_add(red_block_faces(RedBlock::Cube)[0], &open_face);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  EXPECT_EQ(gen, ALL_QUADS);
  EXPECT_EQ(tips, mshTrue);
  EXPECT_EQ(gblGetMeshSpace(), 0);
  // Parameters set since the last reset outlive it once.
  gblSetMeshParams(1, 1.3f, 0.8f, 1, 0);
  gbl_vldrreset();
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  EXPECT_FLOAT_EQ(qt.ref_factor, 1.3f);
  gbl_vldrreset();
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tips, &layers);
  EXPECT_FLOAT_EQ(qt.ref_factor, 1.25f);
}

// ---- Real meshers

// The cube and the two halves of the box [0, 2] x [0, 1] x [0, 1] (their interface face
// between them) meshed face by face by bilinear mapping with the corners found and with the
// corners given (each face's four vertices in loop order), free with generated points, and
// automatically: every level sound, the mesh faces covering the surface exactly once.
TEST_F(GblMesh, BlocksAreMeshedFaceByFaceAndAutomatically)
{
  for (RedBlock b : {RedBlock::Cube, RedBlock::Box2x1x1Halves}) {
    for (int how = 0; how < 4; how++) {
      SCOPED_TRACE(testing::Message() << "block " << int(b) << " method " << how);
      RedEdit::reset();
      gblResetMeshParams();
      std::vector<Face *> geo = block(b);
      gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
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
      if (how == 0) {
        EXPECT_EQ(gbl_msh_bimap(&all), 1);
      } else if (how == 1) {
        gbl_msh_auto_ArbReg(&all);
      } else if (how == 2) {
        EXPECT_EQ(gbl_msh_auto(), 0);
      } else {
        for (Map_pnt &m : picks) {
          red_setmodel(SRG_MODEL);
          int nv = 0;
          red_g_nvf(m.face, &nv);
          ASSERT_EQ(nv, 4);
          Vertex *vs[4] = {};
          red_g_vflist(m.face, vs, 4);
          VtxPnt corners[4] = {};
          for (int k = 0; k < 4; k++) {
            GeoPoint p{};
            sas_vertex(GET_XYZ, a(vs[k]->a_ptr), a(&p), 0, 0);
            corners[k] = VtxPnt{vs[k], SRG, p.x, p.y, p.z};
          }
          EXPECT_EQ(gbl_msh_bimapcorn(&m, corners), 1);
        }
      }
      all_levels_sound("meshed");
      EXPECT_GT(red_hier_faces(MSH_MODEL).size(), picks.size());
      EXPECT_NEAR(mesh_area(), b == RedBlock::Cube ? 6.0 : 10.0, 1e-4);
      const float q = gbl_msh_quality_one_face(picks[0].face);
      EXPECT_TRUE(std::isfinite(q));
      if (how == 0 || how == 3) {
        EXPECT_NEAR(q, 0.0f, 1e-3);
      }
    }
  }
}

// ---- Subregion edges

TEST_F(GblMesh, SubregionEdgesAddSplitMergeAndGo)
{
  std::vector<Face *> geo = block(RedBlock::Cube);
  const std::string start = red_hier_shape();
  Face *b = geo[0];
  Map_pnt s[2] = {red_face_point(b, 0, 0.5f, 0, 1e-3f), red_face_point(b, 1, 0.5f, 0, 1e-3f)};
  Edge *e = nullptr;
  Face *f = nullptr;
  ASSERT_EQ(GblAddSe(s, &e, &f), 1);
  all_levels_sound("added");
  ASSERT_NE(e, nullptr);
  const std::string added = red_hier_shape();
  for (float t : {0.02f, 0.98f}) {
    SCOPED_TRACE(t);
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_setmodel(SRG_MODEL);
    red_g_ve(e, &v1, &v2);
    GeoPoint p{}, q{};
    sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
    sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
    EdgPnt ep{e, SRG, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), t};
    ASSERT_EQ(GblSptSe(&ep), 1);
    all_levels_sound("split");
    ASSERT_EQ(GblUnsptSe(&ep), 1);
    all_levels_sound("merged");
    EXPECT_EQ(red_hier_shape(), added);
  }
  EdgPnt outside{e, SRG, 0, 0, 0, 1.5f};
  EXPECT_EQ(GblSptSe(&outside), 0);
  EXPECT_EQ(red_hier_shape(), added);
  ASSERT_EQ(GblDelSe(e), 1);
  all_levels_sound("deleted");
  EXPECT_EQ(red_hier_shape(), start);
}

// ---- Quality measures

struct FakeVertex {
  Vertex v{};
  Vertex_attrib att{};
  FakeVertex(float x, float y, float z)
  {
    att.x_coord = x;
    att.y_coord = y;
    att.z_coord = z;
    v.a_ptr = reinterpret_cast<char *>(&att);
  }
};

TEST_F(GblMesh, ElementMeasuresAndStatistics)
{
  const float s = 2.0f;
  FakeVertex t0(0, 0, 0), t1(s, 0, 0), t2(s / 2, s * std::sqrt(3.0f) / 2, 0);
  Vertex *tri[3] = {&t0.v, &t1.v, &t2.v};
  float len[4], area = 0, aspect = 0;
  ASSERT_EQ(gbl_msh_tri_area(tri, 3, len, &area, &aspect), 1);
  EXPECT_NEAR(aspect, 2.0f, 1e-5);
  EXPECT_NEAR(area, std::sqrt(3.0f) * s * s / 2, 1e-5);
  EXPECT_FLOAT_EQ(len[0], s);
  // Degenerate elements: finite measures, counted as bad by their aspect.
  FakeVertex z0(0, 0, 0), z1(1, 0, 0), z2(2, 0, 0), z3(3, 0, 0), q3(0, 1, 0);
  Vertex *flat[3] = {&z0.v, &z1.v, &z2.v};
  gbl_msh_tri_area(flat, 3, len, &area, &aspect);
  EXPECT_TRUE(std::isfinite(aspect));
  EXPECT_GT(aspect, 1000.0f);
  Vertex *quad[4] = {&z0.v, &z1.v, &z3.v, &q3.v}; // three sides that form no triangle
  gbl_msh_tri_area(quad, 4, len, &area, &aspect);
  EXPECT_TRUE(std::isfinite(aspect));
  // Statistics: one value gives none and leaves the outputs.
  const float one[1] = {3.0f};
  float m = -1, sd = -1, rsd = -1, lo = -1, hi = -1;
  EXPECT_EQ(gbl_msh_stats(one, 1, &m, &sd, &rsd, &lo, &hi), 0);
  EXPECT_EQ(m, -1.0f);
  const float vals[4] = {1, 2, 3, 4};
  ASSERT_EQ(gbl_msh_stats(vals, 4, &m, &sd, &rsd, &lo, &hi), 1);
  EXPECT_FLOAT_EQ(m, 2.5f);
  EXPECT_NEAR(sd, std::sqrt(5.0f / 3.0f), 1e-6);
  EXPECT_NEAR(rsd, std::sqrt(5.0f / 3.0f) / 2.5f * 100.0f, 1e-4);
  EXPECT_EQ(lo, 1.0f);
  EXPECT_EQ(hi, 4.0f);
  GeoPoint u{1, 0, 0}, v{0, 0, 0}, w{0, 1, 0};
  EXPECT_NEAR(gbl_msh_included_angle(&u, &v, &w), 90.0f, 1e-4);
}

void
move_to(Vertex *v, float x, float y, float z)
{
  GeoPoint p{x, y, z};
  sas_vertex(SET_XYZ, a(v->a_ptr), a(&p), 0, 0);
}

// The vertices the test finds bad at the cutoff, each of its faces' subregion face.
int
bad_vertices(float cutoff)
{
  int bad = 0;
  for (Vertex *v : red_hier_vertices(MSH_MODEL)) {
    int nf = 0;
    Face **faces = nullptr;
    gbl_msh_quality_about_vt(cutoff, v, &nf, &faces, nullptr);
    utl_free(faces);
    bad += nf > 0;
  }
  return bad;
}

TEST_F(GblMesh, VertexTestAtAMovedVertex)
{
  struct Case {
    bool triangles;
    float x, y, z;
    bool bad, kink;
  } cases[] = {
      {false, 0.5f, 0.5f, 1.0f, false, false},  // four equal squares
      {false, 0.5f, 0.5f, 1.01f, false, false}, // kinks of about a degree
      {false, 0.5f, 0.5f, 1.3f, true, true},    // kinks of about 30 degrees
      {true, 0.5f, 0.5f, 1.0f, false, false},   // equal right triangles
      {true, 0.02f, 0.02f, 1.0f, true, false},  // areas hundreds of times apart
  };
  bool built_triangles = false;
  Vertex *v = nullptr;
  Face *srg = nullptr;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.triangles << ": " << c.x << " " << c.y << " " << c.z);
    if (!v || c.triangles != built_triangles) {
      RedEdit::reset();
      gblResetMeshParams();
      gbl_set_elemtype(c.triangles ? 0 : 1);
      gbl_set_diagopt(0);
      meshed_cube(2, false);
      built_triangles = c.triangles;
      v = msh_vertex_at(0.5f, 0.5f, 1.0f);
      ASSERT_NE(v, nullptr);
      srg = srg_face_of(v);
      ASSERT_NE(srg, nullptr);
    }
    move_to(v, c.x, c.y, c.z);
    int nf = -1;
    Face **faces = nullptr;
    const int kink = gbl_msh_quality_about_vt(80.0f, v, &nf, &faces, srg);
    ASSERT_NE(faces, nullptr);
    utl_free(faces);
    EXPECT_EQ(kink, c.kink ? 1 : 0);
    EXPECT_EQ(nf > 0, c.bad);
    // Without the subregion face no kink is looked for.
    faces = nullptr;
    EXPECT_EQ(gbl_msh_quality_about_vt(80.0f, v, &nf, &faces, nullptr), 0);
    utl_free(faces);
  }
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint p{};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  return p;
}

// The vertex test just either side of its thresholds, on the centre vertex of the cube's top
// face (four squares of side 0.5). Areas: the far corner of one square moved so that its
// measured triangle (its first three vertices) has F times the area of the other three, whose
// relative standard deviation is 200 (F - 1) / (F + 3) percent: 78.8 at F = 3.6 and 81.5 at
// F = 3.75 around the cutoff 80. Kinks: the half x < 0.5 of the top turned rigidly about the
// line x = 0.5, z = 1, so that only the angle between the normals changes (15 degrees allowed).
TEST_F(GblMesh, VertexTestAtItsCutoffAndKinkAngle)
{
  gbl_set_elemtype(1);
  meshed_cube(2, false);
  Vertex *c = msh_vertex_at(0.5f, 0.5f, 1.0f);
  ASSERT_NE(c, nullptr);
  Face *top = srg_face_of(c);
  ASSERT_NE(top, nullptr);
  auto test = [&](Face *srg, int *kink) {
    int nf = -1;
    Face **faces = nullptr;
    *kink = gbl_msh_quality_about_vt(80.0f, c, &nf, &faces, srg);
    utl_free(faces);
    return nf > 0;
  };

  // The square whose far corner is among its first three vertices, and that triangle.
  red_setmodel(MSH_MODEL);
  int nf = 0;
  red_g_nfv(c, &nf);
  ASSERT_EQ(nf, 4);
  std::vector<Face *> squares(4, nullptr);
  red_g_fvlist(c, squares.data(), 4);
  Vertex *corner = nullptr, *p = nullptr, *q = nullptr;
  for (Face *f : squares) {
    Vertex *l[4] = {};
    int nv = 0;
    red_g_nvf(f, &nv);
    ASSERT_EQ(nv, 4);
    red_g_vflist(f, l, 4);
    int ic = 0;
    while (ic < 4 && l[ic] != c)
      ic++;
    ASSERT_LT(ic, 4);
    const int ik = (ic + 2) % 4;
    if (ik == 3)
      continue;
    corner = l[ik];
    p = l[(ik + 1) % 3];
    q = l[(ik + 2) % 3];
    break;
  }
  ASSERT_NE(corner, nullptr) << "no square measures its far corner";
  const GeoPoint k0 = xyz_of(corner), pp = xyz_of(p), pq = xyz_of(q);
  const GeoPoint mid{(pp.x + pq.x) / 2, (pp.y + pq.y) / 2, (pp.z + pq.z) / 2};
  struct AreaCase {
    float factor;
    bool bad;
  } areas[] = {{1.0f, false}, {3.6f, false}, {3.75f, true}, {1000.0f, true}};
  for (const AreaCase &ac : areas) {
    SCOPED_TRACE(testing::Message() << "area factor " << ac.factor);
    move_to(corner, mid.x + ac.factor * (k0.x - mid.x), mid.y + ac.factor * (k0.y - mid.y),
            mid.z + ac.factor * (k0.z - mid.z));
    int kink = -1;
    EXPECT_EQ(test(nullptr, &kink), ac.bad);
    EXPECT_EQ(kink, 0);
  }
  move_to(corner, k0.x, k0.y, k0.z);

  // The vertices of the top at x = 0, turned about the line through the centre.
  std::vector<Vertex *> left;
  for (float y : {0.0f, 0.5f, 1.0f})
    left.push_back(msh_vertex_at(0, y, 1));
  for (Vertex *v : left)
    ASSERT_NE(v, nullptr);
  struct KinkCase {
    float degrees;
    bool kink;
  } kinks[] = {{10, false}, {14, false}, {16, true}, {20, true}, {-20, true}};
  for (const KinkCase &kc : kinks) {
    SCOPED_TRACE(testing::Message() << kc.degrees << " degrees");
    const float t = kc.degrees * float(M_PI) / 180.0f;
    for (Vertex *v : left)
      move_to(v, 0.5f - 0.5f * std::cos(t), xyz_of(v).y, 1.0f + 0.5f * std::sin(t));
    int kink = -1;
    EXPECT_EQ(test(top, &kink), kc.kink);
    EXPECT_EQ(kink, kc.kink ? 1 : 0);
    EXPECT_FALSE(test(nullptr, &kink)) << "the squares keep their shape";
  }
}

TEST_F(GblMesh, WholeMeshStatisticsOfAMappedCube)
{
  meshed_cube(2, false);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_msh_quality(1, 80.0f), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  // 24 squares of side 0.5: every length 0.5, area measure 2 x 0.25, aspect 1.
  for (const char *line :
       {"\nSurface Mesh Statistics:\n\n", "minimum mesh edge length = 0.500000 \n",
        "maximum mesh edge length = 0.500000 \n", "avgerage mesh edge length = 0.500000 \n",
        "minimum quad face area = 0.500000 \n", "avgerage quad face aspect ratio = 1.000000 \n",
        "relative standard deviation = 0.000000 \n\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin\n" << out;
  EXPECT_EQ(out.find("triangle"), std::string::npos);
  EXPECT_EQ(out.find("not meshed"), std::string::npos);
  int n_in = 0, n_bd = 0;
  Vertex **in = nullptr, **bd = nullptr;
  Face *top = srg_face_of(msh_vertex_at(0.5f, 0.5f, 1.0f));
  gbl_msh_interior_vts_on_face(top, &n_in, &in);
  gbl_msh_bdry_vts_on_face(top, &n_bd, &bd);
  EXPECT_EQ(n_in, 1);
  EXPECT_EQ(n_bd, 8);
  utl_free(in);
  utl_free(bd);
}

// The free mesher, failing on the calls told, else the real one.
int fail_calls = 0;
int
failing_arbitrary(Map_pnt *pt,
                  mshBoolean tips,
                  mshBoolean quads,
                  int numlay,
                  mshBoolean given,
                  mshBoolean just,
                  int n,
                  mshPt *pts)
{
  if (fail_calls > 0) {
    fail_calls--;
    return 0;
  }
  return msh_srg_ArbitraryRegion(pt, tips, quads, numlay, given, just, n, pts);
}
int
failing_planar(
    Map_pnt *pt, gblPtCollection *in, int just, mshBoolean tips, mshBoolean quads, int numlay)
{
  if (fail_calls > 0) {
    fail_calls--;
    return 0;
  }
  return msh_surf_PlanarUV(pt, in, just, tips, quads, numlay);
}

TEST_F(GblMesh, CorrectionKeepsOrRestoresFreeMeshes)
{
  meshed_cube(4, true);
  all_levels_sound("free meshed");
  const int bad0 = bad_vertices(80.0f);
  const size_t faces0 = red_hier_faces(MSH_MODEL).size();
  // Asked through the confirmation hook; not confirmed, nothing changes.
  host_dialog.messages = 0;
  host_dialog.answer = 1;
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(gbl_msh_auto_correct(), 0);
  EXPECT_EQ(host_dialog.messages, 1);
  EXPECT_EQ(red_hier_snapshot(), before);
  host_dialog.answer = 0;
  host_dialog.messages = 0;
  EXPECT_EQ(gbl_msh_correct(1), 1);
  EXPECT_EQ(host_dialog.messages, 0);
  all_levels_sound("corrected");
  EXPECT_LE(bad_vertices(80.0f), bad0);
  EXPECT_GT(red_hier_faces(MSH_MODEL).size(), 0u);
  (void)faces0;

  // A remesh that fails brings the earlier mesh back.
  Face *srg = red_hier_faces(SRG_MODEL).at(0);
  int n_in = 0;
  Vertex **in = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n_in, &in);
  utl_free(in);
  ASSERT_GT(n_in, 0);
  // Make one interior vertex bad so that the face is remeshed.
  Vertex *v = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n_in, &in);
  v = in[0];
  utl_free(in);
  red_setmodel(MSH_MODEL);
  Face *around = nullptr;
  red_g_fv(v, FIRST, &around);
  ASSERT_NE(around, nullptr);
  int nv = 0;
  red_g_nvf(around, &nv);
  std::vector<Vertex *> fv(size_t(nv), nullptr);
  red_g_vflist(around, fv.data(), nv);
  Vertex *w = fv[0] == v ? fv[1] : fv[0];
  GeoPoint p{}, q{};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  sas_vertex(GET_XYZ, a(w->a_ptr), a(&q), 0, 0);
  move_to(v, p.x + 0.95f * (q.x - p.x), p.y + 0.95f * (q.y - p.y), p.z + 0.95f * (q.z - p.z));
  gbl_mesher()->arbitrary = failing_arbitrary;
  gbl_mesher()->planar = failing_planar;
  fail_calls = 2; // the plane try and its fall-back in the parameters
  gbl_msh_correct_one(srg);
  EXPECT_EQ(fail_calls, 0) << "the face was not remeshed";
  all_levels_sound("restored");
  int n_after = 0;
  gbl_msh_interior_vts_on_face(srg, &n_after, &in);
  utl_free(in);
  EXPECT_EQ(n_after, n_in);
}

// Moves the first interior mesh vertex of the face the fraction t of the way to a vertex of a
// mesh face around it (a worse element every time).
void
squeeze_first_interior(Face *srg, float t)
{
  int n = 0;
  Vertex **in = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n, &in);
  Vertex *v = n > 0 ? in[0] : nullptr;
  utl_free(in);
  if (!v)
    return;
  red_setmodel(MSH_MODEL);
  Face *around = nullptr;
  red_g_fv(v, FIRST, &around);
  int nv = 0;
  red_g_nvf(around, &nv);
  std::vector<Vertex *> fv(size_t(nv), nullptr);
  red_g_vflist(around, fv.data(), nv);
  Vertex *w = fv[0] == v ? fv[1] : fv[0];
  GeoPoint p{}, q{};
  sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
  sas_vertex(GET_XYZ, a(w->a_ptr), a(&q), 0, 0);
  move_to(v, p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z));
}

// The free mesher whose first mesh comes out worse than any before it.
int worse_calls = 0;
int last_n = -1;
bool last_just = false;
int
worse_arbitrary(Map_pnt *pt,
                mshBoolean tips,
                mshBoolean quads,
                int numlay,
                mshBoolean given,
                mshBoolean just,
                int n,
                mshPt *pts)
{
  last_n = n;
  last_just = just == mshTrue;
  const int ok = msh_srg_ArbitraryRegion(pt, tips, quads, numlay, given, just, n, pts);
  if (ok && worse_calls > 0) {
    worse_calls--;
    squeeze_first_interior(pt->face, 0.999f);
  }
  return ok;
}

std::vector<GeoPoint>
interior_points(Face *srg)
{
  int n = 0;
  Vertex **in = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n, &in);
  std::vector<GeoPoint> out;
  for (int i = 0; i < n; i++) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, a(in[i]->a_ptr), a(&p), 0, 0);
    out.push_back(p);
  }
  utl_free(in);
  return out;
}

TEST_F(GblMesh, WorseCorrectionIsReplacedByTheEarlierPoints)
{
  meshed_cube(4, true);
  gblSetMeshSpace(0);
  Face *srg = red_hier_faces(SRG_MODEL).at(0);
  squeeze_first_interior(srg, 0.95f);
  const std::vector<GeoPoint> kept = interior_points(srg);
  ASSERT_FALSE(kept.empty());
  gbl_mesher()->arbitrary = worse_arbitrary;
  worse_calls = 1;
  gbl_msh_correct_one(srg);
  EXPECT_EQ(worse_calls, 0) << "the face was not remeshed";
  all_levels_sound("corrected back");
  // Meshed again with only the earlier interior points, every one of them.
  EXPECT_TRUE(last_just);
  EXPECT_EQ(last_n, int(kept.size()));
  EXPECT_EQ(interior_points(srg).size(), kept.size());
}

// ---- Volume meshing through a recording mesher

std::vector<float> tols;
int left_unmeshed = 0;
int
rec_trimap3d(float *tol, Region *, int, Vertex **)
{
  tols.push_back(*tol);
  return 1;
}
int
rec_automatic3d(float *tol)
{
  tols.push_back(*tol);
  return left_unmeshed;
}
int
rec_arbmesh3d(float *tol, Region *, int, int)
{
  tols.push_back(*tol);
  return 1;
}

TEST_F(GblMesh, VolumeCommandsGetTheModelTolerance)
{
  block(RedBlock::Box2x1x1);
  gbl_mesher()->trimap3d = rec_trimap3d;
  gbl_mesher()->automatic3d = rec_automatic3d;
  gbl_mesher()->arbmesh3d = rec_arbmesh3d;
  // A model box of half size 50.
  float box[6] = {-50, 50, 0, 20, 0, 10};
  red_setmodel(GEO_MODEL);
  sas_geo_model(SET_GMODEL_BOX, a(red_hier_model(GEO_MODEL)->a_ptr), a(box), 0, 0);
  tols.clear();
  Region *r = red_hier_regions(SDM_MODEL).back();
  RegData reg{r, SDM};
  EXPECT_EQ(gbl_msh3d_trimap(&reg), 1);
  gbl_msh3d_arbmesh(&reg);
  left_unmeshed = 2;
  EXPECT_EQ(gbl_msh3d_automatic(), 0);
  left_unmeshed = 0;
  EXPECT_EQ(gbl_msh3d_automatic(), 1);
  ASSERT_EQ(tols.size(), 4u);
  for (float t : tols)
    EXPECT_FLOAT_EQ(t, 5e-5f);
  RegData wrong{r, SRG};
  EXPECT_EQ(gbl_msh3d_delete(&wrong), 0);
}

// ---- Volume meshing with the real meshers

std::vector<Face *>
sdm_faces_on(int axis, float value)
{
  std::vector<Face *> out;
  red_setmodel(SDM_MODEL);
  for (Face *f : red_hier_faces(SDM_MODEL)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(size_t(nv), nullptr);
    red_g_vflist(f, v.data(), nv);
    bool all = nv > 0;
    for (Vertex *x : v) {
      GeoPoint p{};
      sas_vertex(GET_XYZ, a(x->a_ptr), a(&p), 0, 0);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      all = all && std::fabs(c - value) < 1e-5f;
    }
    if (all)
      out.push_back(f);
  }
  return out;
}

Edge *
sdm_edge_between(GeoPoint p, GeoPoint q)
{
  red_setmodel(SDM_MODEL);
  for (Edge *e : red_hier_edges(SDM_MODEL)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    GeoPoint a1{}, a2{};
    sas_vertex(GET_XYZ, a(v1->a_ptr), a(&a1), 0, 0);
    sas_vertex(GET_XYZ, a(v2->a_ptr), a(&a2), 0, 0);
    if ((GeoDist(&a1, &p) < 1e-5f && GeoDist(&a2, &q) < 1e-5f) ||
        (GeoDist(&a1, &q) < 1e-5f && GeoDist(&a2, &p) < 1e-5f))
      return e;
  }
  return nullptr;
}

TEST_F(GblMesh, RegionsMeshedByMapSweepAndTetrahedra)
{
  const int n[3] = {2, 2, 2};
  // Trilinear map between the eight corners given.
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Cube, n, 4), 1);
  Region *r = mshvol::inner_regions().at(0);
  std::vector<VtxPnt> corners;
  for (Vertex *v : red_hier_vertices(SDM_MODEL))
    corners.push_back({v, SDM, 0, 0, 0});
  ASSERT_EQ(corners.size(), 8u);
  VtsReg picked{{r, SDM}, corners.data()};
  ASSERT_EQ(gbl_msh3d_trimapcorn(&picked), 1);
  mshvol::VolumeReport rep = mshvol::check_volume(r);
  EXPECT_EQ(rep.fault(), "");
  EXPECT_EQ(rep.hexes, 8);
  EXPECT_EQ(rep.bad_jacobian, 0);
  EXPECT_EQ(gbl_msh3d_automatic(), 1) << "nothing left to mesh";
  RegData reg{r, SDM};
  ASSERT_EQ(gbl_msh3d_delete(&reg), 1);
  EXPECT_FALSE(mshvol::volume_meshed(r));
  all_levels_sound("volume cleared");

  // A sweep from the bottom to the top along one chain edge.
  SweptMeshDsc bad{};
  std::vector<Face *> src = sdm_faces_on(2, 0), tgt = sdm_faces_on(2, 1), side = sdm_faces_on(0, 0);
  Edge *chain = sdm_edge_between({0, 0, 0}, {0, 0, 1});
  ASSERT_FALSE(src.empty());
  ASSERT_FALSE(tgt.empty());
  ASSERT_NE(chain, nullptr);
  // Source and target that do not face each other are refused, the model as it was (the
  // automatic flag keeps the target's mesh, which the mesher otherwise offers to clear first).
  bad = {int(src.size()), src.data(), int(side.size()), side.data(), 1, &chain, nullptr, 1};
  const std::string before = red_hier_snapshot();
  EXPECT_EQ(gbl_msh3d_sweep(&bad), 0);
  const std::string after = red_hier_snapshot();
  EXPECT_TRUE(after == before) << "the model changed";
  SweptMeshDsc dsc{int(src.size()), src.data(), int(tgt.size()), tgt.data(), 1, &chain, nullptr, 0};
  ASSERT_EQ(gbl_msh3d_sweep(&dsc), 1);
  rep = mshvol::check_volume(r);
  EXPECT_EQ(rep.fault(), "");
  EXPECT_EQ(rep.bad_jacobian, 0);
  EXPECT_EQ(rep.hexes, 8);
  // Written, read back and written again: the volume mesh stays, the later writes agree.
  gbl_fys_set_date("29-Dec-2026 00:00:00");
  const std::string dir = testing::TempDir();
  std::string bytes[3];
  for (int k = 0; k < 3; k++) {
    const std::string f = dir + "gbl_mesh_" + std::to_string(k) + ".fys";
    ASSERT_EQ(gbl_write_fys(f.c_str(), "volume", 0), 1);
    bytes[k] = red_file_bytes(f);
    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(f.c_str(), vers, 0), 1);
    r = mshvol::inner_regions().at(0);
    rep = mshvol::check_volume(r);
    EXPECT_EQ(rep.fault(), "") << k;
    EXPECT_EQ(rep.hexes, 8) << k;
    std::remove(f.c_str());
    std::remove((f + ".bck").c_str());
  }
  gbl_fys_set_date(nullptr);
  EXPECT_FALSE(bytes[2].empty());
  EXPECT_TRUE(bytes[1] == bytes[2]) << "the third write differs from the second";

  // Tetrahedra in a block of triangles.
  ASSERT_EQ(mshvol::build_meshed_block(RedBlock::Box2x1x1, n, 3), 1);
  r = mshvol::inner_regions().at(0);
  reg = {r, SDM};
  gbl_msh3d_arbmesh(&reg);
  rep = mshvol::check_volume(r);
  EXPECT_EQ(rep.fault(), "");
  EXPECT_GT(rep.tets, 0);
  EXPECT_EQ(rep.bad_jacobian, 0);
  // Cleared after the confirmation; the automatic meshing leaves no region unmeshed.
  gbl_msh3d_autodelete();
  EXPECT_FALSE(mshvol::volume_meshed(r));
  EXPECT_EQ(gbl_msh3d_automatic(), 1);
  EXPECT_TRUE(mshvol::volume_meshed(r));
  all_levels_sound("volumes");
}

// The faces of the level whose vertices all lie on the plane x = value.
std::vector<Face *>
faces_at_x(M_sub_type level, float value)
{
  std::vector<Face *> out;
  red_setmodel(level);
  for (Face *f : red_hier_faces(level)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    std::vector<Vertex *> v(size_t(nv), nullptr);
    red_g_vflist(f, v.data(), nv);
    bool all = nv > 0;
    for (Vertex *x : v)
      all = all && std::fabs(xyz_of(x).x - value) < 1e-5f;
    if (all)
      out.push_back(f);
  }
  return out;
}

// A prism (a right triangle of legs 1 swept 1 along x, its far end a flat triangular patch) by
// the general sweep from the end at x = 0 to the one at x = 1 along the chain edge on the x
// axis: the target's mesh is cleared and copied from the source, and every source face becomes
// a column of elements, one per segment along x, that fills the volume 1/2. The sides keep
// quadrilaterals; a source mapped in triangles gives wedges only.
TEST_F(GblMesh, PrismSweptFromItsSourceToItsTarget)
{
  struct Case {
    bool triangles;
    int along_x;
  } cases[] = {{false, 3}, {true, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.triangles ? "triangles" : "quadrilaterals"));
    const int n[3] = {c.along_x, 2, 2};
    // The slanted sides of the two ends (in no axis direction) get the count of the others.
    const std::vector<mshvol::EdgeCount> slanted = {{{0, 0.5f, 0.5f}, 2}, {{1, 0.5f, 0.5f}, 2}};
    ASSERT_EQ(mshvol::build_meshed_block(RedBlock::WedgeBezierEnd, n, 4, slanted), 1);
    if (c.triangles) {
      std::vector<Face *> end = faces_at_x(SRG_MODEL, 0);
      ASSERT_EQ(end.size(), 1u);
      red_setmodel(SRG_MODEL);
      ASSERT_EQ(red_d_srgmesh(end[0]), 1);
      gbl_set_elemtype(0);
      Map_pnt pick{};
      pick.face = end[0];
      pick.f_type = SRG;
      pick.c_tol = 1e-3f;
      gblPtCollection one = {1, &pick};
      ASSERT_EQ(gbl_msh_trimap(&one), 1);
    }
    Region *r = mshvol::inner_regions().at(0);
    std::vector<Face *> src = faces_at_x(SDM_MODEL, 0), tgt = faces_at_x(SDM_MODEL, 1);
    Edge *chain = sdm_edge_between({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(src.size(), 1u);
    ASSERT_EQ(tgt.size(), 1u);
    ASSERT_NE(chain, nullptr);
    const size_t columns = faces_at_x(MSH_MODEL, 0).size();
    ASSERT_GT(columns, 0u);
    SweptMeshDsc dsc{1, src.data(), 1, tgt.data(), 1, &chain, nullptr, 0};
    ASSERT_EQ(gbl_msh3d_sweep(&dsc), 1);
    EXPECT_EQ(faces_at_x(MSH_MODEL, 1).size(), columns) << "the target carries the source's mesh";
    const mshvol::VolumeReport rep = mshvol::check_volume(r);
    EXPECT_EQ(rep.fault(), "");
    EXPECT_EQ(rep.bad_jacobian, 0);
    EXPECT_EQ(size_t(rep.elems), columns * size_t(c.along_x));
    EXPECT_EQ(rep.wedges + rep.hexes, rep.elems);
    if (c.triangles) {
      EXPECT_EQ(rep.hexes, 0);
    }
    EXPECT_NEAR(rep.volume, 0.5, 1e-5);
    all_levels_sound("prism swept");
  }
}

// ---- Refusals

TEST_F(GblMesh, RefusalsLeaveTheModelAsItWas)
{
  std::vector<Face *> geo = block(RedBlock::Cube);
  gbl_vldrcurr(SET_NUM_SEGS, 2, 0);
  gbl_sdv_all();
  // A face of five edges: one of the cube's faces after a split of its edge.
  Edge *e = red_hier_edges(SRG_MODEL).at(0);
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_setmodel(SRG_MODEL);
  red_g_ve(e, &v1, &v2);
  GeoPoint p{}, q{};
  sas_vertex(GET_XYZ, a(v1->a_ptr), a(&p), 0, 0);
  sas_vertex(GET_XYZ, a(v2->a_ptr), a(&q), 0, 0);
  EdgPnt half{e, SRG, (p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2, 0.5f};
  ASSERT_EQ(GblSptSe(&half), 1);
  Face *five = nullptr;
  red_setmodel(SRG_MODEL);
  for (Face *f : red_hier_faces(SRG_MODEL)) {
    int ne = 0;
    red_g_nef(f, &ne);
    if (ne == 5)
      five = f;
  }
  ASSERT_NE(five, nullptr);
  Map_pnt pick{};
  pick.face = five;
  pick.f_type = SRG;
  pick.c_tol = 1e-3f;
  gblPtCollection one = {1, &pick};
  Face *other = geo[0] == five ? geo[1] : geo[0];
  struct Case {
    const char *what;
    int (*run)(gblPtCollection *, Face *);
  } cases[] = {
      {"transition map of a face whose sides are all equal",
       [](gblPtCollection *c, Face *) { return gbl_msh_transmap(c); }},
      {"triangular map of a face of five edges",
       [](gblPtCollection *c, Face *) { return gbl_msh_trimap(c); }},
      {"subregion edge between points of two faces",
       [](gblPtCollection *c, Face *o) {
         Map_pnt s[2] = {c->pt_data[0], red_face_point(o, 0.5f, 0.5f, 0, 1e-3f)};
         s[0].x = s[0].y = 0.5f;
         s[0].z = 1.0f;
         Edge *ne = nullptr;
         Face *nf = nullptr;
         return GblAddSe(s, &ne, &nf);
       }},
      {"split outside the edge",
       [](gblPtCollection *, Face *) {
         Edge *x = red_hier_edges(SRG_MODEL).at(1);
         EdgPnt out{x, SRG, 0, 0, 0, -0.25f};
         return GblSptSe(&out);
       }},
      {"free mesh whose mesher fails",
       [](gblPtCollection *c, Face *) {
         fail_calls = 2;
         gbl_mesher()->arbitrary = failing_arbitrary;
         gbl_mesher()->planar = failing_planar;
         const int r = gbl_msh_nopoints_ArbReg(c);
         *gbl_mesher() = gbl_real_mesher();
         return r;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = red_hier_snapshot();
    EXPECT_EQ(c.run(&one, other), 0);
    EXPECT_TRUE(red_hier_snapshot() == before) << "the model changed";
    all_levels_sound(c.what);
  }
}

} // namespace
