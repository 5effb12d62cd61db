// The crack definition commands on the real crack classes and kernel-built models: the choice
// among new crack, propagation, branch and merge; the refusals that leave the model as it was;
// the marking commands byte by byte; the surface-crack corner rule; the deletion of a front
// region; and the segment walk over a long ring of faces.

#include "Gbl/gbl_crkncl.h"
#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_defcrk.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> said;

void
record(MsgCode, const char *text)
{
  said.push_back(text ? text : "");
}

int
crack_count()
{
  int n = 0;
  gas_GetNumCRKs(&n);
  return n;
}

OdcObject
crack_at(int slot)
{
  OdcObject crk = 0;
  gas_GetCRK(gas_CrknumOfSlot(slot), &crk);
  return crk;
}

long
msg(OdcObject crk, const char *sel, OdcArg a1 = 0)
{
  return long(OdcSendMsg(crk, sel, a1, 0, 0, 0, 0, 0));
}

struct Faces {
  std::vector<FaceData> data;
  gblFaceCollection col{0, nullptr};
  explicit Faces(const std::vector<Face *> &f)
  {
    for (Face *x : f)
      data.push_back(FaceData{x, GEO});
    col = gblFaceCollection{int(data.size()), data.data()};
  }
};

class GblCrkNcl : public testing::Test {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      started = true;
    }
    gbl_vldrreset();
    said.clear();
    saved_hook = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook;
    gbl_vldrreset();
  }
  static void check(const char *step)
  {
    EXPECT_EQ(red_check_report(), "") << "after " << step;
    EXPECT_EQ(red_hier_report(), "") << "after " << step;
  }
  // The two-region box with its middle square cut into cells; *p and *q the two embedded ones.
  void box()
  {
    Face *sq = nullptr;
    ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
    ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
    red_setmodel(GEO_MODEL);
  }
  bool said_has(const std::string &t)
  {
    for (const std::string &s : said)
      if (s == t)
        return true;
    return false;
  }
  Face *p = nullptr, *q = nullptr;
  UikGblMessage saved_hook = nullptr;
};

TEST_F(GblCrkNcl, NewCrackThenPropagationThenRefusals)
{
  box();
  ASSERT_FALSE(HasFailure());
  // Nothing collected: 0, nothing said.
  gblFaceCollection empty{0, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&empty), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(said.empty());

  // Faces sharing no edge: refused before a crack exists.
  Face *left = red_midsquare_cell(0, 0.2f, 0, 1), *right = red_midsquare_cell(0.8f, 1, 0, 1);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  const std::string before = red_topology_text();
  Faces apart({left, right});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&apart.col), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_new_3Dcrk: Collected faces not all adjacent.\n");
  EXPECT_TRUE(said_has("Collected faces not all adjacent"));
  EXPECT_EQ(crack_count(), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");

  // An uncracked model: a new crack on p, its four edges one closed front.
  Faces one({p});
  ASSERT_EQ(gbl_ncl_3Dcrk(&one.col), 1);
  check("new crack");
  ASSERT_EQ(crack_count(), 1);
  const OdcObject crk = crack_at(1);
  EXPECT_EQ(sas_GetDCface(p), fSurf);
  EXPECT_EQ(sas_GetDSface(p), sMain);
  EXPECT_EQ(msg(crk, "getNumFronts"), 1);
  int n_front = 0;
  OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&n_front), 0, 0, 0, 0);
  EXPECT_EQ(n_front, 4);

  // The same face again: refused, nothing changed.
  const std::string cracked = red_topology_text();
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&one.col), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "A collected face is already part of a crack surface.\n");
  EXPECT_EQ(red_text_diff(cracked, red_topology_text()), "");

  // q touches the crack only along its front: the front propagates over q.
  Faces next({q});
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_ncl_3Dcrk(&next.col), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Propagating crack front\n");
  check("propagation");
  EXPECT_EQ(crack_count(), 1);
  EXPECT_EQ(sas_GetDCface(q), fSurf);
  OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&n_front), 0, 0, 0, 0);
  EXPECT_EQ(n_front, 6);
  Edge *shared[4] = {};
  int n_edges = 0;
  red_g_nef(p, &n_edges);
  ASSERT_EQ(n_edges, 4);
  red_g_eflist(p, shared, 4);
  int surface_edges = 0;
  for (Edge *e : shared)
    surface_edges += sas_GetDCedge(e) == eSurf ? 1 : 0;
  EXPECT_EQ(surface_edges, 1);
}

TEST_F(GblCrkNcl, FacesTouchingTwoCracksAreNotMerged)
{
  box();
  ASSERT_FALSE(HasFailure());
  Face *top_right = red_midsquare_cell(0.5f, 0.8f, 0.75f, 1);
  ASSERT_NE(top_right, nullptr);
  Faces a({p}), b({top_right});
  ASSERT_EQ(gbl_new_3Dcrk(&a.col), 1);
  ASSERT_EQ(gbl_new_3Dcrk(&b.col), 1);
  ASSERT_EQ(crack_count(), 2);
  const std::string before = red_topology_text();
  Faces between({q});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&between.col), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Merging cracks\nCannot merge crack objects yet\n");
  EXPECT_TRUE(said_has("Cannot merge crack objects yet"));
  EXPECT_EQ(crack_count(), 2);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

// Each marking command changes the one byte it names (category or side) of every collected
// entity and leaves the other byte as it was.
TEST_F(GblCrkNcl, MarkingCommandsChangeOneCodeByte)
{
  box();
  ASSERT_FALSE(HasFailure());
  Face *f = red_midsquare_cell(0, 0.2f, 0, 1);
  Edge *es[4] = {};
  red_g_eflist(f, es, 4);
  Edge *e = es[0];
  Vertex *v = nullptr, *w = nullptr;
  red_g_ve(e, &v, &w);
  FaceData fd{f, GEO};
  EdgeData ed{e, GEO};
  VtData vd{v, GEO};
  gblFaceCollection fc{1, &fd};
  gblEdgeCollection ec{1, &ed};
  gblVtCollection vc{1, &vd};

  using FaceCmd = int (*)(gblFaceCollection *);
  using EdgeCmd = int (*)(gblEdgeCollection *);
  using VtCmd = int (*)(gblVtCollection *);
  struct FaceCase {
    FaceCmd cmd;
    int cat;
  };
  for (const FaceCase &c : {FaceCase{gbl_def_crkface, fSurf}, FaceCase{gbl_def_crknonface, fNot}}) {
    red_def_crkface(f, c.cat == fSurf ? fNot : fSurf, sOther);
    ASSERT_EQ(c.cmd(&fc), 1);
    EXPECT_EQ(sas_GetDCface(f), c.cat);
    EXPECT_EQ(sas_GetDSface(f), sOther);
  }
  struct EdgeCase {
    EdgeCmd cmd;
    int cat;
  };
  for (const EdgeCase &c :
       {EdgeCase{gbl_def_crksurfedge, eSurf}, EdgeCase{gbl_def_crkfrntedge, eFrntBdry},
        EdgeCase{gbl_def_crkopenedge, eOpenBdry}, EdgeCase{gbl_def_crkbrnchedge, eBranch},
        EdgeCase{gbl_def_crknonedge, eNot}}) {
    SCOPED_TRACE(c.cat);
    red_def_crkedge(e, c.cat == eNot ? eSurf : eNot, sOther);
    ASSERT_EQ(c.cmd(&ec), 1);
    EXPECT_EQ(sas_GetDCedge(e), c.cat);
    EXPECT_EQ(sas_GetDSedge(e), sOther);
  }
  struct VtCase {
    VtCmd cmd;
    int cat;
  };
  for (const VtCase &c :
       {VtCase{gbl_def_crksurfvert, vSurf}, VtCase{gbl_def_crkfrntvert, vFrntBdry},
        VtCase{gbl_def_crkopenvert, vOpenBdry}, VtCase{gbl_def_crktipvert, vMixedBdry},
        VtCase{gbl_def_crkbrnchvert, vBranch}, VtCase{gbl_def_crknonvert, vNot}}) {
    SCOPED_TRACE(c.cat);
    red_def_crkvert(v, c.cat == vNot ? vSurf : vNot, sOther);
    ASSERT_EQ(c.cmd(&vc), 1);
    EXPECT_EQ(sas_GetDCvt(v), c.cat);
    EXPECT_EQ(sas_GetDSvt(v), sOther);
  }
  // The side commands: faces, edges and vertices, category kept.
  red_def_crkface(f, fSurf, sMain);
  red_def_crkedge(e, eSurf, sMain);
  red_def_crkvert(v, vSurf, sMain);
  ASSERT_EQ(gbl_def_crkotherside(&fc, &ec, &vc), 1);
  EXPECT_EQ(sas_GetDSface(f), sOther);
  EXPECT_EQ(sas_GetDSedge(e), sOther);
  EXPECT_EQ(sas_GetDSvt(v), sOther);
  EXPECT_EQ(sas_GetDCface(f), fSurf);
  EXPECT_EQ(sas_GetDCedge(e), eSurf);
  EXPECT_EQ(sas_GetDCvt(v), vSurf);
  // No side: the side byte 0, which on a crack-surface entity reads as the symmetric side.
  ASSERT_EQ(gbl_def_crknoside(&fc, &ec, &vc), 1);
  for (int side : {int(sas_GetDSface(f)), int(sas_GetDSedge(e)), int(sas_GetDSvt(v))})
    EXPECT_TRUE(side == sNot || side == sSymm) << side;
  EXPECT_EQ(sas_GetDCface(f), fSurf);
  EXPECT_EQ(sas_GetDCedge(e), eSurf);
  EXPECT_EQ(sas_GetDCvt(v), vSurf);
  // Nothing collected: 0.
  gblEdgeCollection none{0, nullptr};
  EXPECT_EQ(gbl_def_crksurfedge(&none), 0);
}

// Deleting the front region of a real crack's front edge restores the caller's level and
// leaves every level consistent; an edge off the front is refused.
TEST_F(GblCrkNcl, FrontRegionDeletionKeepsTheModelConsistent)
{
  box();
  ASSERT_FALSE(HasFailure());
  Faces one({p});
  ASSERT_EQ(gbl_new_3Dcrk(&one.col), 1);
  const OdcObject crk = crack_at(1);
  Edge *edges[4] = {};
  red_g_eflist(p, edges, 4);
  ASSERT_EQ(sas_GetDCedge(edges[0]), eFrntBdry);
  msg(crk, "setFrontRegionFlag", 1);
  red_setmodel(SDM_MODEL);
  Model *sdm = nullptr;
  red_getcurrmodel(&sdm);
  CrkObjEdgeDsc d{long(crk), edges[0], nullptr};
  EXPECT_EQ(gbl_del_crkfrtreg(&d), 1);
  Model *now = nullptr;
  red_getcurrmodel(&now);
  EXPECT_EQ(now, sdm);
  EXPECT_EQ(msg(crk, "getFrontRegionFlag"), 0);
  check("front region deleted");
  Face *other = red_midsquare_cell(0, 0.2f, 0, 1);
  Edge *off[4] = {};
  red_g_eflist(other, off, 4);
  Edge *plain = nullptr;
  for (Edge *e : off)
    if (sas_GetDCedge(e) == eNot)
      plain = e;
  ASSERT_NE(plain, nullptr);
  d.frt_edge = plain;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_del_crkfrtreg(&d), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(said_has("Edge is not a crack front"));
}

// The penny-shaped surface crack refuses three or fewer mouth edges at once, and a failed
// initiation leaves no crack and the model as it was.
TEST_F(GblCrkNcl, PennySurfaceCrackRefusalsLeaveTheModel)
{
  box();
  ASSERT_FALSE(HasFailure());
  const std::string before = red_topology_text();
  CrkNclDsc d{};
  d.n_crke = 3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_pennysurfcrk(&d), 0);
  // Five mouth edges, a middle edge with no front points: the initiation fails.
  Face *f = red_midsquare_cell(0, 0.2f, 0, 1);
  Edge *es[4] = {};
  red_g_eflist(f, es, 4);
  d.n_crke = 5;
  d.midcrkept.edge = es[0];
  d.midcrkept.ratio = 0.51f;
  d.n_frntseg = 0;
  d.frntpts = nullptr;
  EXPECT_EQ(gbl_ncl_pennysurfcrk(&d), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(crack_count(), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
}

// A ring of faces, each sharing an edge with the next: the segment walk reaches all of them
// from one, on a stack that holds 80 bytes a face (8 MB for a ring of 100,000 faces), which a
// call per face would overflow. The kernel makes each face in time that grows with the shell,
// so the ring is kept small and the stack scaled with it.
void *
walk_on_small_stack(void *arg)
{
  auto *w = static_cast<std::pair<gblFaceCollection *, std::vector<int> *> *>(arg);
  gblFaceCollection *col = w->first;
  Face **list = nullptr;
  int count = 0;
  gbl_GetAdjBranchFaces(col->face_data[0].face, col, nullptr, 0, &list, &count);
  w->second->push_back(count);
  w->second->push_back(count > 0 && list[0] == col->face_data[0].face ? 1 : 0);
  w->second->push_back(count > 0 && list[count - 1] == col->face_data[col->num_faces - 1].face);
  utl_free(list);
  return nullptr;
}

TEST_F(GblCrkNcl, SegmentWalkOverALongRingOfFaces)
{
  const char *env = std::getenv("GBL_RING_FACES");
  const int n = env ? std::atoi(env) : 4000;
  ASSERT_GT(n, 2);
  RedFixture fx = red_build_model(GEO_MODEL);
  // A strip of n quads in the plane z = 0: vertex pairs at x = i, edges across and along.
  std::vector<float> xyz;
  for (int i = 0; i <= n; i++)
    for (float y : {0.0f, 1.0f}) {
      xyz.push_back(float(i));
      xyz.push_back(y);
      xyz.push_back(0);
    }
  const RedStepCheck none = [](const char *) {};
  red_build_vertices(fx, xyz, none);
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i <= n; i++)
    pairs.push_back({2 * i, 2 * i + 1}); // across: e[i]
  for (int i = 0; i < n; i++) {
    pairs.push_back({2 * i, 2 * i + 2});     // bottom: e[n + 1 + 2 i]
    pairs.push_back({2 * i + 1, 2 * i + 3}); // top
  }
  red_build_edges(fx, pairs, none);
  std::vector<FaceData> data;
  for (int i = 0; i < n; i++) {
    ASSERT_EQ(red_build_face(fx, {n + 1 + 2 * i, i + 1, n + 2 + 2 * i, i}, none), 1) << i;
    data.push_back(FaceData{fx.f.back(), GEO});
  }
  gblFaceCollection col{n, data.data()};

  std::vector<int> out;
  std::pair<gblFaceCollection *, std::vector<int> *> w{&col, &out};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  const size_t stack = std::max<size_t>(size_t(PTHREAD_STACK_MIN), size_t(n) * 80);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack), 0);
  pthread_t t;
  ASSERT_EQ(pthread_create(&t, &attr, walk_on_small_stack, &w), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], n);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 1);

  // A branch edge in the middle stops the walk there.
  Face **list = nullptr;
  int count = 0;
  Edge *middle = fx.e[size_t(n / 2)];
  gbl_GetAdjBranchFaces(fx.f[0], &col, &middle, 1, &list, &count);
  EXPECT_EQ(count, n / 2);
  utl_free(list);
}

// The faces of the model whose vertices all satisfy the test.
std::vector<Face *>
faces_where(bool (*on)(const GeoPoint &))
{
  std::vector<Face *> out;
  gbl_each_face([&](Face *f) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> v(size_t(n > 0 ? n : 0));
    if (n > 0)
      red_g_vflist(f, v.data(), n);
    bool all = n > 0;
    for (Vertex *x : v)
      all = all && on(gbl_vertex_xyz(x));
    if (all)
      out.push_back(f);
    return true;
  });
  return out;
}

// Three faces at one edge make a branching crack: one segment each. A collected face that
// no segment reaches fails the command, and no crack survives; so does a refused start.
TEST_F(GblCrkNcl, BranchingFacesAtAnEdge)
{
  RedFixture fx = red_build_edge_blocks(GEO_MODEL, [](const char *) {});
  red_setmodel(GEO_MODEL);
  Edge *shared = fx.e[10];
  std::vector<Face *> around(size_t(red_g_nfe_unique(shared)));
  ASSERT_EQ(around.size(), 4u);
  red_g_f_on_e(shared, around.data(), 4);
  // The cube's two faces at the edge and the second block's face on y = 1 (f[7]); its face on
  // y = 2 touches none of them.
  std::vector<Face *> at_edge;
  for (Face *f : around)
    if (f != fx.f[7] && f != fx.f[8])
      at_edge.push_back(f);
  ASSERT_EQ(at_edge.size(), 2u);
  at_edge.push_back(fx.f[7]);
  const std::vector<Face *> far = faces_where([](const GeoPoint &p) { return p.y > 1.99f; });
  ASSERT_EQ(far.size(), 1u);
  const std::string before = red_topology_text();

  Faces stray({at_edge[0], at_edge[1], at_edge[2], far[0]});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&stray.col), 0);
  std::string out = testing::internal::GetCapturedStdout();
  // (The blocks have the geometry level only: the kernel notes each other level it is asked for.)
  EXPECT_EQ(out.rfind("New branching crack!\n", 0), 0u) << out;
  EXPECT_NE(out.find("\nFace does not belong to a single branch segment of the crack.\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(said_has("New branching crack"));
  EXPECT_EQ(crack_count(), 0);
  EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  // The collector's record is read only: every face is still in it.
  for (const FaceData &d : stray.data)
    EXPECT_NE(d.face, nullptr);

  // The three faces alone: each its own segment; the crack class refuses to start on a face of
  // the model's boundary, so the new crack is freed again.
  Faces three(at_edge);
  testing::internal::CaptureStdout();
  const int r = gbl_ncl_3Dcrk(&three.col);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("New branching crack!\n", 0), 0u) << out;
  if (r == 0) {
    EXPECT_EQ(crack_count(), 0);
    EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
  } else {
    EXPECT_EQ(crack_count(), 1);
    check("branching crack");
  }
}

// A branching crack at the edge z = 0.25 of the embedded cell p, where p, the cell below it and
// a wing in the left half meet; the cell below reaches the bottom face of the left half, which
// the kernel cannot tear (it bounds the model). The crack would start on one of the interior
// faces and the refusal come at a later tear: the command answers 0 and leaves the model as it
// was. The three interior faces alone then make the crack.
TEST_F(GblCrkNcl, RefusedBranchTearLeavesTheModel)
{
  box();
  ASSERT_FALSE(HasFailure());
  Face *below = red_midsquare_cell(0.2f, 0.5f, 0, 0.25f), *wing = nullptr;
  ASSERT_NE(below, nullptr);
  ASSERT_EQ(
      red_plane_quad_add(
          GEO_MODEL, {1, 0.2f, 0.25f, 0.5f, 0.2f, 0.25f, 0.5f, 0.5f, 0.25f, 1, 0.5f, 0.25f}, &wing),
      1);
  red_setmodel(GEO_MODEL);
  check("wing");
  const std::vector<Face *> bottom =
      faces_where([](const GeoPoint &g) { return g.z < 0.01f && g.x < 1.01f; });
  ASSERT_EQ(bottom.size(), 1u);
  const std::string before = red_topology_text();

  Faces four({p, below, wing, bottom[0]});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&four.col), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("New branching crack!\n", 0), 0u) << out;
  EXPECT_NE(out.find("gbl_new_branch_crk: A collected face lies on the model's boundary.\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(said_has("Crack faces must lie inside the model"));
  EXPECT_EQ(crack_count(), 0) << "no crack survives";
  EXPECT_TRUE(red_topology_text() == before) << "the topology is unchanged";
  for (Face *f : {p, below, wing})
    EXPECT_FALSE(sas_FaceIsPartOfCrk(f));
  check("refused branching crack");

  // The three interior faces alone make the branching crack.
  Faces three({p, below, wing});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&three.col), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(crack_count(), 1);
  for (Face *f : {p, below, wing})
    EXPECT_TRUE(sas_FaceIsPartOfCrk(f));
  check("branching crack");
}

// Faces that touch a crack along an edge of its surface add a branch segment to that crack.
TEST_F(GblCrkNcl, FacesAtASurfaceEdgeAddABranchSegment)
{
  box();
  ASSERT_FALSE(HasFailure());
  Faces one({p});
  ASSERT_EQ(gbl_new_3Dcrk(&one.col), 1);
  // The edge p shares with q marked a crack-surface edge by hand.
  Edge *ep[4] = {}, *eq[4] = {};
  red_g_eflist(p, ep, 4);
  red_g_eflist(q, eq, 4);
  Edge *common = nullptr;
  for (Edge *a : ep)
    for (Edge *b : eq)
      if (a == b)
        common = a;
  ASSERT_NE(common, nullptr);
  red_def_crkedge(common, eSurf, -1);
  Faces next({q});
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_ncl_3Dcrk(&next.col), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "New branch crack segment\n");
  EXPECT_EQ(crack_count(), 1);
}

// Every refusal leaves the caller's level current.
TEST_F(GblCrkNcl, RefusalsKeepTheCurrentLevel)
{
  box();
  ASSERT_FALSE(HasFailure());
  Face *left = red_midsquare_cell(0, 0.2f, 0, 1), *right = red_midsquare_cell(0.8f, 1, 0, 1);
  Edge *es[4] = {};
  red_g_eflist(left, es, 4);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(es[0], &a, &b);
  gblFaceCollection empty{0, nullptr};
  Faces apart({left, right});
  CrkObjEdgeDsc off{0, es[0], nullptr};
  VtxPnt plain{a, GEO, 0, 0, 0};
  EdgPnt pick{es[0], GEO, 0, 0, 0, 0.5f};
  CrkNclDsc few{};
  few.n_crke = 3;
  struct Case {
    const char *what;
    std::function<int()> run;
  };
  const Case cases[] = {
      {"empty collection", [&] { return gbl_ncl_3Dcrk(&empty); }},
      {"faces apart", [&] { return gbl_ncl_3Dcrk(&apart.col); }},
      {"new crack apart", [&] { return gbl_new_3Dcrk(&apart.col); }},
      {"branch crack apart", [&] { return gbl_new_branch_crk(&apart.col, 1, es); }},
      {"merge", [&] { return gbl_merge_3Dcrk(); }},
      {"front region off the front", [&] { return gbl_del_crkfrtreg(&off); }},
      {"growth at a plain vertex", [&] { return gbl_grow_virgin_shellcrk(&plain); }},
      {"increment at a plain vertex", [&] { return gbl_show_inc_shellcrk(&plain); }},
      {"penny with three edges", [&] { return gbl_ncl_pennysurfcrk(&few); }},
      {"marking nothing", [&] { return gbl_def_crkface(&empty); }},
      {"maximum K off the front", [&] { return gbl_sif_hist_maxKvsArea(&off); }},
      {"mode II off the front", [&] { return gbl_sif_hist_SIF_error(&off); }},
      {"file info off the front", [&] { return gbl_file_crk_info(&off); }},
      {"name off the front", [&] { return gbl_crk_name(&off); }},
      {"front length off the front", [&] { return gbl_crk_frtlen(&off); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    red_setmodel(SRG_MODEL);
    Model *srg = nullptr;
    red_getcurrmodel(&srg);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.run(), 0);
    testing::internal::GetCapturedStdout();
    Model *now = nullptr;
    red_getcurrmodel(&now);
    EXPECT_EQ(now, srg);
  }
  // A plain edge is not merged: nothing to do, 1, level kept.
  red_setmodel(SRG_MODEL);
  Model *srg = nullptr;
  red_getcurrmodel(&srg);
  EXPECT_EQ(gbl_merge_crkfaces(&pick), 1);
  Model *now = nullptr;
  red_getcurrmodel(&now);
  EXPECT_EQ(now, srg);
  EXPECT_EQ(crack_count(), 0);
}

// The pages' callbacks and the homogeneity refresh.
TEST_F(GblCrkNcl, PageCallbacksAndHomogeneity)
{
  // Without a model: the build-up changes nothing, the refresh answers 0.
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_bldup_crknclpage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 3);
  EXPECT_EQ(gbl_update_homog_data(), 0);
  box();
  ASSERT_FALSE(HasFailure());
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
  gbl_bldup_crknclpage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblCrkNclPage);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_bldup_crknclcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblCrkNclPage);
  // The closed two-region box is homogeneous: both flags clear, 1.
  gbl_vldrcurr(SET_GEO_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_trdwn_crknclpage(), 1);
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGEDGES, 0, 0), 0);
  EXPECT_EQ(gbl_vldrcurr(TST_GEO_DNGFACES, 0, 0), 0);
  // The flaw library's hook leaves its caller's level current.
  red_setmodel(SRG_MODEL);
  Model *srg = nullptr;
  red_getcurrmodel(&srg);
  EXPECT_EQ(gbl_ncl_update_display(), 1);
  Model *now = nullptr;
  red_getcurrmodel(&now);
  EXPECT_EQ(now, srg);
}

// The geometry edge between two points, found by position.
Edge *
edge_between(const GeoPoint &a, const GeoPoint &b)
{
  red_setmodel(GEO_MODEL);
  auto near = [](const GeoPoint &p, const GeoPoint &q) {
    return std::abs(p.x - q.x) + std::abs(p.y - q.y) + std::abs(p.z - q.z) < 1e-4f;
  };
  Edge *found = nullptr;
  gbl_each_edge([&](Edge *e) {
    Vertex *u = nullptr, *w = nullptr;
    red_g_ve(e, &u, &w);
    const GeoPoint pu = gbl_vertex_xyz(u), pw = gbl_vertex_xyz(w);
    if ((near(pu, a) && near(pw, b)) || (near(pu, b) && near(pw, a)))
      found = e;
    return !found;
  });
  return found;
}

// A symmetry-plane crack on the cube's bottom: one crack of that class with its one front; a
// closed mouth is refused, the new crack freed and the model left as it was.
TEST_F(GblCrkNcl, SymmetryPlaneCrackOnACubeFace)
{
  const GeoPoint c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  struct Run {
    std::vector<int> mouth, front;
    int result;
  };
  for (const Run &run : {Run{{3}, {0, 1, 2}, 1}, Run{{0, 1, 2, 3}, {0}, 0}}) {
    SCOPED_TRACE(run.result);
    gbl_vldrreset();
    std::vector<Face *> faces;
    ASSERT_EQ(red_block_build(RedBlock::Cube, &faces, nullptr), 1);
    red_setmodel(GEO_MODEL);
    Face *bottom = nullptr;
    for (Face *f : faces) {
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex *> v(static_cast<size_t>(n), nullptr);
      red_g_vflist(f, v.data(), n);
      bool low = n == 4;
      for (Vertex *x : v)
        low = low && std::abs(gbl_vertex_xyz(x).z) < 1e-5f;
      if (low)
        bottom = f;
    }
    ASSERT_NE(bottom, nullptr);
    auto collect = [&](const std::vector<int> &sides) {
      std::vector<EdgeData> out;
      for (int i : sides)
        out.push_back(EdgeData{edge_between(c[i], c[(i + 1) % 4]), GEO});
      return out;
    };
    std::vector<EdgeData> mouth = collect(run.mouth), front = collect(run.front);
    for (const EdgeData &d : mouth)
      ASSERT_NE(d.edge, nullptr);
    FaceData fd{bottom, GEO};
    gblFaceCollection fc{1, &fd};
    gblEdgeCollection mc{int(mouth.size()), mouth.data()}, frc{int(front.size()), front.data()};
    const std::string before = red_topology_text();
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_ncl_symmetrycrack(&fc, &mc, &frc), run.result);
    testing::internal::GetCapturedStdout();
    if (run.result) {
      ASSERT_EQ(crack_count(), 1);
      const OdcObject crk = crack_at(1);
      EXPECT_EQ(msg(crk, "typeOf"), 4);
      EXPECT_EQ(msg(crk, "getNumFronts"), 1);
      EXPECT_TRUE(sas_FaceIsPartOfCrkObj(bottom, crk));
      check("symmetry crack");
    } else {
      EXPECT_EQ(crack_count(), 0);
      EXPECT_EQ(red_text_diff(before, red_topology_text()), "");
    }
  }
}

} // namespace
