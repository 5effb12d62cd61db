// Automatic meshing of every face of five-level blocks: the method chosen per face against the
// decision table, the unstructured attempts and their retries, the closing message, and the
// whole boundary checked closed and conforming by the face mesh checker.

#include "Msh/msh_auto.h"
#include "Gbl/gbl_meshparams.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Msh/msh_mapped.h"
#include "Msh/test/msh_face_check.h"
#include "Msh/test/msh_slit_fixture.h"
#include "Red/red_addmanif.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace mshcheck;

namespace {

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

Face *
geo_of(Face *srg)
{
  sasTopEntity e{};
  e.type = MODEL;
  sas_GetSrgFaceParentEntity(srg, GEO, &e);
  return e.type == FACE ? e.top.f : nullptr;
}

bool
meshed(Face *srg)
{
  return sas_sdv_face(TST_MESH_FLAG, a(sdv_of(srg)->a_ptr), 0, 0, 0) != nullptr;
}

intptr_t
mesh_class(Face *srg)
{
  return reinterpret_cast<intptr_t>(sas_srg_face(GET_MESH_CLASS, a(srg->a_ptr), 0, 0, 0));
}

// The segment counts of the face's loop edges, in loop order.
std::vector<int>
loop_counts(Face *srg)
{
  std::vector<int> n;
  red_setmodel(SRG_MODEL);
  std::vector<Loop *> loops = msh_loops_from_outer(srg);
  if (loops.size() != 1)
    return n;
  for (Vertexuse *vu : msh_loop_uses(loops[0]))
    n.push_back(int(reinterpret_cast<intptr_t>(
        sas_srg_edge(GET_NSEG_SE, a(vu->up.vueu_ptr->eue_ptr->a_ptr), 0, 0, 0))));
  return n;
}

// The method the decision table gives a face of convex corners, and its element count for
// the kind by the closed forms (0 for the unstructured method).
struct Expected {
  MshAutoMethod method = MshAutoMethod::Free;
  int elems = 0;
};

Expected
expected(Face *srg, int kind)
{
  const std::vector<int> n = loop_counts(srg);
  Expected e;
  if (n.size() == 4 && n[0] == n[2] && n[1] == n[3]) {
    e.method = MshAutoMethod::Bilinear;
    e.elems = n[0] * n[1] * (kind == 3 ? 2 : 1);
  } else if (n.size() == 3 && n[0] == n[1] && n[1] == n[2]) {
    e.method = MshAutoMethod::Triangular;
    e.elems = kind == 3 ? n[0] * n[0] : n[0] * (n[0] + 1) / 2;
  } else if (n.size() == 3 && (n[0] == n[1] || n[1] == n[2] || n[0] == n[2])) {
    e.method = MshAutoMethod::Collapsed;
    const int s = n[0] == n[1] ? n[0] : n[2], b = n[0] + n[1] + n[2] - 2 * s;
    e.elems = kind == 3 ? b * (2 * s - 1) : b * s;
  }
  return e;
}

const char *
name(MshAutoMethod m)
{
  switch (m) {
  case MshAutoMethod::Bilinear:
    return "bilinear";
  case MshAutoMethod::Triangular:
    return "triangular";
  case MshAutoMethod::Collapsed:
    return "collapsed";
  case MshAutoMethod::Free:
    return "unstructured";
  default:
    return "failed";
  }
}

// Messages that reach the user, with the meshing parameters in force at each.
struct Heard {
  std::string text;
  float ref, bdry;
  mshGenType gen;
  mshBoolean cart;
};
std::vector<Heard> heard;

// The meshing parameters in force.
Heard
params_now(const char *text)
{
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean cart, tmpl;
  mshIntFunc fn;
  int layers;
  gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &tmpl, &layers);
  return {text, qt.ref_factor, qt.bdry_factor, gen, cart};
}

void
listen(MsgCode, const char *text)
{
  heard.push_back(params_now(text));
}

class MshAuto : public RedEdit {
protected:
  void SetUp() override
  {
    RedEdit::SetUp();
    gblResetMeshParams();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = listen;
    heard.clear();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_;
    gblResetMeshParams();
    RedEdit::TearDown();
  }
  void build(RedBlock b, int n)
  {
    reset();
    gblResetMeshParams();
    geo_.clear();
    ASSERT_EQ(red_block_build(b, &geo_, nullptr), 1);
    float one = 1.0f;
    red_sdv_all(n, &one, 1);
  }
  // Every SRG edge of the GEO face's first SRG face in loop order gets the counts.
  void counts(Face *srg, const std::vector<int> &c)
  {
    red_setmodel(SRG_MODEL);
    std::vector<Vertexuse *> uses = msh_loop_uses(msh_loops_from_outer(srg).at(0));
    float one = 1.0f;
    for (size_t i = 0; i < c.size(); ++i)
      ASSERT_EQ(red_sdv_ve(uses[i]->up.vueu_ptr->eue_ptr, c[i], &one, 0), 1);
  }
  bool said(const std::string &text) const
  {
    for (const Heard &h : heard)
      if (h.text == text)
        return true;
    return false;
  }
  // msh_automatic, then: every face meshed by the method of the table, the mapped ones with the
  // closed-form element counts, each face mesh sound, and the whole boundary closed and
  // conforming; the quality per method printed. The number of faces of each method.
  std::map<MshAutoMethod, int> run(int kind, const std::string &what)
  {
    std::map<MshAutoMethod, int> by;
    int opt = 1;
    EXPECT_EQ(msh_automatic(&kind, &opt, 0), 0) << what;
    EXPECT_TRUE(said("All surfaces meshed successfully")) << what;
    check(what.c_str());
    int n = 0;
    const MshAutoFace *log = msh_automatic_log(&n);
    std::map<MshAutoMethod, MeshReport> quality;
    std::vector<Face *> sdv;
    for (int i = 0; i < n; ++i) {
      Face *f = log[i].f_srg;
      const Expected e = expected(f, kind);
      EXPECT_EQ(name(log[i].method), std::string(name(e.method))) << what << " face " << i;
      EXPECT_TRUE(meshed(f)) << what;
      EXPECT_EQ(mesh_class(f), e.method == MshAutoMethod::Free ? 5 : 0) << what;
      const MeshReport r = check_mesh(sdv_of(f), geo_of(f));
      if (e.method != MshAutoMethod::Free) {
        EXPECT_EQ(r.elems, e.elems) << what << " face " << i;
      }
      EXPECT_EQ(r.wrong_turn, 0) << what;
      EXPECT_LT(r.off_face, 1e-3) << what;
      quality[log[i].method].add(r);
      ++by[log[i].method];
      sdv.push_back(sdv_of(f));
    }
    const ShellReport s = check_shell(sdv);
    EXPECT_EQ(s.fault(), "") << what;
    EXPECT_GT(s.twice, 0) << what;
    for (const auto &[m, r] : quality)
      r.print(what + ", " + name(m));
    return by;
  }
  std::vector<Face *> geo_;
  UikGblMessage saved_ = nullptr;
};

// Boxes with equal counts are bilinear everywhere; one top edge of another count makes the two
// faces on it unstructured; the wedge's triangles are triangular with equal sides, collapsed
// with two, unstructured with none; over both element kinds.
TEST_F(MshAuto, BlocksAreMeshedByTheTableAndClose)
{
  struct Case {
    RedBlock block;
    int n;
    int face;                ///< GEO face whose SRG face gets the counts, -1 none
    std::vector<int> counts; ///< its loop edges' counts
    int kind;
    std::map<MshAutoMethod, int> by;
  } cases[] = {
      {RedBlock::Cube, 2, -1, {}, 4, {{MshAutoMethod::Bilinear, 6}}},
      {RedBlock::Cube, 3, -1, {}, 3, {{MshAutoMethod::Bilinear, 6}}},
      {RedBlock::Box2x1x1, 4, -1, {}, 4, {{MshAutoMethod::Bilinear, 6}}},
      {RedBlock::Cube, 4, 5, {6}, 4, {{MshAutoMethod::Bilinear, 4}, {MshAutoMethod::Free, 2}}},
      {RedBlock::Cube, 4, 5, {6}, 3, {{MshAutoMethod::Bilinear, 4}, {MshAutoMethod::Free, 2}}},
      {RedBlock::WedgeBezierEnd,
       2,
       -1,
       {},
       4,
       {{MshAutoMethod::Bilinear, 3}, {MshAutoMethod::Triangular, 2}}},
      {RedBlock::WedgeBezierEnd,
       4,
       -1,
       {},
       3,
       {{MshAutoMethod::Bilinear, 3}, {MshAutoMethod::Triangular, 2}}},
      {RedBlock::WedgeBezierEnd,
       4,
       3,
       {2},
       4,
       {{MshAutoMethod::Bilinear, 2},
        {MshAutoMethod::Collapsed, 1},
        {MshAutoMethod::Triangular, 1},
        {MshAutoMethod::Free, 1}}},
      {RedBlock::WedgeBezierEnd,
       6,
       3,
       {2, 4},
       3,
       {{MshAutoMethod::Bilinear, 1}, {MshAutoMethod::Triangular, 1}, {MshAutoMethod::Free, 3}}},
  };
  for (const Case &c : cases) {
    const std::string what = std::string(c.block == RedBlock::Cube       ? "cube"
                                         : c.block == RedBlock::Box2x1x1 ? "box"
                                                                         : "wedge") +
                             " n=" + std::to_string(c.n) + " kind " + std::to_string(c.kind) +
                             (c.face >= 0 ? " with other counts" : "");
    build(c.block, c.n);
    if (c.face >= 0) {
      Face *srg = red_level_face_at(SRG, geo_[size_t(c.face)], c.face == 5 ? 0.5f : 0.0f,
                                    c.face == 5 ? 0.5f : 0.25f, c.face == 5 ? 1.0f : 0.25f);
      ASSERT_NE(srg, nullptr);
      counts(srg, c.counts);
    }
    heard.clear();
    EXPECT_EQ(run(c.kind, what), c.by) << what;
  }
}

// The cracked block: the top holds a torn slit; its face is meshed unstructured with templates
// at both tips, the other five bilinearly, and the boundary closes with the slit's two flanks
// used once each.
TEST_F(MshAuto, CrackedBlockGetsTemplatesAtEveryTip)
{
  for (int space : {0, 1}) {
    const std::string what = space ? "cracked block, plane space" : "cracked block, parameters";
    reset();
    gblResetMeshParams();
    MshSlitFace s;
    ASSERT_EQ(msh_slit_build(RedBlock::Cube, 12, true, &s), 1);
    gblSetMeshParams(1, 1.25f, 0.75f, 1, 0);
    gblSetMeshTemplates(1, 1);
    gblSetMeshSpace(space);
    heard.clear();
    const std::map<MshAutoMethod, int> by = run(3, what);
    const std::map<MshAutoMethod, int> want = {{MshAutoMethod::Bilinear, 5},
                                               {MshAutoMethod::Free, 1}};
    EXPECT_EQ(by, want) << what;
    const ShellReport sh = check_shell([] {
      std::vector<Face *> v;
      for (Face *f : red_hier_faces(SDV_MODEL))
        v.push_back(f);
      return v;
    }());
    EXPECT_EQ(sh.once_crack, 2 * 12) << what << ": the slit's two flanks of 12, once each";
    for (Vertex *tip : s.tip)
      EXPECT_EQ(elements_near(s.sdv, xyz_of(tip), 1.2 * 0.5 / 12), 32) << what;
  }
}

// Faces skipped: already meshed (a second run changes nothing and succeeds), retained (unless
// rflag), on the other side of a crack.
TEST_F(MshAuto, SkippedFaces)
{
  build(RedBlock::Cube, 2);
  Face *top = red_level_face_at(SRG, geo_[5], 0.5f, 0.5f, 1.0f);
  Face *bottom = red_level_face_at(SRG, geo_[0], 0.5f, 0.5f, 0.0f);
  ASSERT_TRUE(top && bottom);
  sas_geo_face(SET_RETAIN, a(geo_[5]->a_ptr), reinterpret_cast<Sas_arg>(intptr_t{1}), 0, 0);
  sas_SetDSface(sdv_of(bottom), sOther);
  int kind = 4, opt = 1;
  EXPECT_EQ(msh_automatic(&kind, &opt, 0), 0);
  EXPECT_TRUE(said("All surfaces meshed successfully"));
  EXPECT_FALSE(meshed(top));
  EXPECT_FALSE(meshed(bottom));
  int n = 0;
  msh_automatic_log(&n);
  EXPECT_EQ(n, 4);
  // The checker finds the gap a face left out of the surface leaves: its eight boundary sides.
  std::vector<Face *> all_but_top;
  for (Face *f : red_hier_faces(SDV_MODEL))
    if (f != sdv_of(top))
      all_but_top.push_back(f);
  const ShellReport gap = check_shell(all_but_top);
  EXPECT_EQ(gap.once_other, 4 * 2);
  EXPECT_NE(gap.fault(), "");
  // Everything meshed that may be: a second run meets no face.
  const std::string before = red_hier_shape();
  heard.clear();
  EXPECT_EQ(msh_automatic(&kind, &opt, 0), 0);
  EXPECT_TRUE(said("All surfaces meshed successfully"));
  msh_automatic_log(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(red_text_diff(before, red_hier_shape()), "");
  // rflag takes the retained face too; the other side of the crack stays.
  EXPECT_EQ(msh_automatic(&kind, &opt, 1), 0);
  EXPECT_TRUE(meshed(top));
  EXPECT_FALSE(meshed(bottom));
  check("skipped faces");
}

// A face that cannot be meshed (a dangling SRG edge on the top): the unstructured attempts
// fail, the retries run through their factors, the parameters are the user's again afterwards,
// and the face is counted in the closing message.
TEST_F(MshAuto, FailedFacesAreRetriedAndCounted)
{
  build(RedBlock::Cube, 4);
  Map_pnt p[2] = {red_face_point(geo_[5], 0.0f, 0.5f, 1, 1e-3f),
                  red_face_point(geo_[5], 0.5f, 0.5f, 1, 1e-3f)};
  Edge *e = nullptr;
  Face *f = nullptr;
  ASSERT_EQ(red_a_se(p, &e, &f), 1);
  float one = 1.0f;
  red_sdv_all(4, &one, 1);
  Face *top = red_level_face_at(SRG, geo_[5], 0.5f, 0.2f, 1.0f);
  ASSERT_NE(top, nullptr);
  const std::string refused = "Dangling edge on face; cannot mesh this face";

  // The user's settings: quadrilaterals, factors 1.0 and 0.5, Cartesian angles, parameter space.
  gblSetMeshParams(0, 1.0f, 0.5f, 1, 0);
  gblSetMeshSpace(0);
  red_setmodel(SRG_MODEL);
  msh_set_face_tolerances(top);
  heard.clear();
  EXPECT_EQ(msh_auto_arbitrary(top, msh_face_state.c_tol), 0);
  EXPECT_EQ(heard.size(), 1u) << "parameter space: one attempt";
  // Plane space: the plane attempt, then once in parameter space.
  gblSetMeshSpace(1);
  heard.clear();
  EXPECT_EQ(msh_auto_arbitrary(top, msh_face_state.c_tol), 0);
  EXPECT_EQ(heard.size(), 2u) << "plane space: a second attempt in parameters";
  gblSetMeshSpace(0);

  for (int factor : {1, -1}) {
    heard.clear();
    EXPECT_EQ(msh_retry_arbitrary(top, msh_face_state.c_tol, factor), 0);
    // Finer, the fifth factor would be 0: the retries stop at the floor of 0.1.
    const size_t tries = factor > 0 ? 5u : 4u;
    ASSERT_EQ(heard.size(), tries) << factor;
    for (size_t k = 0; k < tries; ++k) {
      EXPECT_EQ(heard[k].text, refused);
      EXPECT_NEAR(heard[k].ref, 1.0f + factor * 0.2f * float(k + 1), 1e-5) << factor << k;
      EXPECT_NEAR(heard[k].bdry, 0.5f + factor * 0.1f * float(k + 1), 1e-5) << factor << k;
      EXPECT_EQ(heard[k].gen, ALL_TRIS);
      EXPECT_EQ(heard[k].cart, mshFalse);
    }
    const Heard after = params_now("");
    EXPECT_EQ(after.ref, 1.0f);
    EXPECT_EQ(after.bdry, 0.5f);
    EXPECT_EQ(after.gen, ALL_QUADS) << "the user's element shape again";
    EXPECT_EQ(after.cart, mshTrue) << "the user's Cartesian angles again";
    EXPECT_EQ(gblGetAutoMeshFlag(), 0);
  }

  heard.clear();
  int kind = 4, opt = 1;
  EXPECT_EQ(msh_automatic(&kind, &opt, 0), 1);
  EXPECT_TRUE(said("Mesh generation failed for 1 SRG faces."));
  EXPECT_FALSE(said("All surfaces meshed successfully"));
  // One attempt, five coarser, four finer (down to the floor), one more in the second pass.
  int refusals = 0;
  for (const Heard &h : heard)
    refusals += h.text == refused;
  EXPECT_EQ(refusals, 11);
  EXPECT_FALSE(meshed(top));
  check("failed face");
}

// Quadrilaterals asked of the unstructured generator: a face whose mesh comes out with
// triangles all the same (a corner near 180 degrees split, or a retry in triangles) is counted
// in a line of its own after the closing message, which stays the success text when every face
// was meshed. The count is checked against the meshes themselves.
TEST_F(MshAuto, FacesMeshedInTrianglesWhereQuadrilateralsWereAskedAreCounted)
{
  struct Case {
    RedBlock block;
    int n;
    int face;
    std::vector<int> counts;
  } cases[] = {{RedBlock::Cube, 4, 5, {6}},
               {RedBlock::WedgeBezierEnd, 4, 3, {2}},
               {RedBlock::WedgeBezierEnd, 6, 3, {2, 4}},
               {RedBlock::WedgeBezierEnd, 5, 3, {3}}};
  int seen = 0;
  for (const Case &c : cases) {
    const std::string what = std::to_string(c.n) + " with other counts";
    build(c.block, c.n);
    Face *srg = red_level_face_at(SRG, geo_[size_t(c.face)], c.face == 5 ? 0.5f : 0.0f,
                                  c.face == 5 ? 0.5f : 0.25f, c.face == 5 ? 1.0f : 0.25f);
    ASSERT_NE(srg, nullptr);
    counts(srg, c.counts);
    gblSetMeshParams(0, 1.0f, 0.5f, 0, 0); // quadrilaterals
    heard.clear();
    int kind = 4, opt = 1;
    EXPECT_EQ(msh_automatic(&kind, &opt, 0), 0) << what;
    EXPECT_TRUE(said("All surfaces meshed successfully")) << what;
    int n = 0;
    const MshAutoFace *log = msh_automatic_log(&n);
    int with_triangles = 0;
    for (int i = 0; i < n; ++i) {
      if (log[i].method != MshAutoMethod::Free)
        continue;
      int tris = 0;
      red_setmodel(MSH_MODEL);
      for (Face *e : mesh_faces(sdv_of(log[i].f_srg))) {
        size_t corners = 0;
        for (Loop *l : msh_loops_from_outer(e))
          corners += msh_loop_uses(l).size();
        tris += corners == 3;
      }
      EXPECT_EQ(log[i].triangles, tris) << what << " face " << i;
      with_triangles += tris > 0;
    }
    const std::string line = std::to_string(with_triangles) +
                             " SRG faces meshed with triangles where quadrilaterals were asked.";
    EXPECT_EQ(said(line), with_triangles > 0) << what;
    bool any_count = false;
    for (const Heard &h : heard)
      any_count = any_count || h.text.find("where quadrilaterals were asked") != std::string::npos;
    EXPECT_EQ(any_count, with_triangles > 0) << what;
    seen += with_triangles;
    check(what.c_str());
  }
  EXPECT_GT(seen, 0) << "no case showed the count";
}

} // namespace
