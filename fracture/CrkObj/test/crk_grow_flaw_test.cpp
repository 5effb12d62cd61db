// Cracks inserted from flaw records into the unit cube: one growth step of a straight through
// crack and of quarter-circle corner cracks with prescribed stress intensity factors, grown on
// the automatic road and checked in the model, the steps that are refused, and the factors
// along an embedded ellipse and a surface half-ellipse whose faces carry the exact opening under
// tension.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_sifs.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/test/crk_fem_double.h"
#include "CrkObj/test/crk_grow_fixture.h"
#include "CrkObj/test/crk_penny_model.h"
#include "CrkObj/test/crk_send.h"
#include "Dgb/dgb_params.h"
#include "Elc/elc_sup.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_crk_dialogs.h"
#include "Host/host_pending.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_check.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using crk_test::ptr;

float
gap(const GeoPoint &a, const GeoPoint &b)
{
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Distance from p to the polyline through pts.
float
to_polyline(const GeoPoint &p, const std::vector<GeoPoint> &pts)
{
  float best = 1e30f;
  for (size_t i = 0; i + 1 < pts.size(); i++) {
    const GeoPoint &a = pts[i], &b = pts[i + 1];
    const GeoPoint ab{b.x - a.x, b.y - a.y, b.z - a.z};
    const float len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    best = std::min(best, gap(p, GeoPoint{a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z}));
  }
  return best;
}

void
check_step(const char *step)
{
  EXPECT_EQ(red_check_report(), "") << step;
}

// The surface-mesh edge below a model edge.
Edge *
srg_of(Edge *geo)
{
  auto *sdm =
      reinterpret_cast<Edge *>(sas_geo_edge(GET_G_D_PTR, red_hier_arg(geo->a_ptr), 0, 0, 0));
  return sdm ? reinterpret_cast<Edge *>(
                   sas_sdm_edge(GET_D_S_PTR, red_hier_arg(sdm->a_ptr), 0, 0, 0))
             : nullptr;
}

int
n_seg(Edge *srg)
{
  return static_cast<int>(
      reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, red_hier_arg(srg->a_ptr), 0, 0, 0)));
}

float
ratio(Edge *srg)
{
  const auto *r = reinterpret_cast<const float *>(
      sas_srg_edge(GET_RATIO_SE, red_hier_arg(srg->a_ptr), 0, 0, 0));
  return r ? *r : 0.0f;
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint q{};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&q), 0, 0);
  return q;
}

// Whether two edges join the same two points.
bool
same_ends(Edge *a, Edge *b)
{
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(a, &a0, &a1);
  red_g_ve(b, &b0, &b1);
  const GeoPoint p0 = xyz_of(a0), p1 = xyz_of(a1), q0 = xyz_of(b0), q1 = xyz_of(b1);
  const float d = 1e-5f;
  return (gap(p0, q0) < d && gap(p1, q1) < d) || (gap(p0, q1) < d && gap(p1, q0) < d);
}

// Segments of the old front edge on the surface mesh before a growth step.
constexpr int kFrontSegs = 24;

std::vector<Face *>
crack_faces(OdcObject crk)
{
  red_setmodel(GEO_MODEL);
  int n = 0;
  red_NumCrackFaces(crk, &n);
  std::vector<Face *> out(static_cast<size_t>(n));
  if (n > 0)
    red_GetCrackFaces(crk, n, out.data());
  return out;
}

std::vector<GeoPoint>
face_corners(Face *f)
{
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex *> vs(static_cast<size_t>(n));
  red_g_vflist(f, vs.data(), n);
  std::vector<GeoPoint> out;
  for (Vertex *v : vs) {
    GeoPoint q{};
    sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&q), 0, 0);
    out.push_back(q);
  }
  return out;
}

struct FlawCase {
  const char *name;
  const char *type;
  float len[4];
  float reach; ///< distance of the old front from the axis of its growth
  float (*reach_of)(const GeoPoint &);
  float ext = 0.1f;
  int n_sdv = 8;
};

const FlawCase kCases[] = {
    {"through",
     "ThroughCrk",
     {0.3f, 0.3f, 0.3f, 1.0f},
     0.3f,
     [](const GeoPoint &p) { return p.y; }},
    {"corner",
     "QrtrEllipse",
     {0.3f, 0.3f, 0, 0},
     0.3f,
     [](const GeoPoint &p) { return std::hypot(p.x, p.y); }},
    // The new front leaves the cube through the faces x = 1 and y = 1: its ends join the old
    // tips across the block edges on the model surface.
    {"corner past the block edges",
     "QrtrEllipse",
     {0.85f, 0.85f, 0, 0},
     0.85f,
     [](const GeoPoint &p) { return std::hypot(p.x, p.y); },
     0.25f,
     16},
};

constexpr float kTol = 0.01f;

class CrkGrowFlaw : public CrkGrowFixture {
protected:
  void TearDown() override
  {
    host_crk_dialog_presets(nullptr);
    crk_set_test_mrp(nullptr);
    crk_lib_DiscardFlaw();
    CrkGrowFixture::TearDown();
  }
  // A fresh unit cube with the flaw inserted at `at`, as the batch mode inserts it; the new
  // crack.
  static OdcObject insert(const char *type, const float len[4], GeoPoint at, int num_pts)
  {
    gbl_vldrreset();
    crk_SetClasses();
    EXPECT_EQ(red_block_build(RedBlock::Cube, nullptr, check_step), 1);
    ArbCrackInfo info{};
    std::snprintf(info.crack_type, sizeof info.crack_type, "%s", type);
    std::copy(len, len + 4, info.crk_len);
    info.trans[0] = at.x;
    info.trans[1] = at.y;
    info.trans[2] = at.z;
    for (int i = 0; i < 3; i++)
      info.rot_axis[i] = i;
    info.num_pts = num_pts;
    EXPECT_EQ(crk_lib_CreateFlaw(&info), 1);
    OdcObject crk = 0;
    EXPECT_TRUE(gas_GetCRKFromName("ThreeDCrack_0", &crk));
    return crk;
  }
  // The case's flaw at the middle of the cube's edge along z; its tolerance set to kTol.
  static OdcObject insert(const FlawCase &c)
  {
    OdcObject crk = insert(c.type, c.len, GeoPoint{0, 0, 0.5f}, 24);
    if (crk)
      ThreeDCrkData(crk)->tolerance = kTol;
    return crk;
  }
  static FrontData front_record(OdcObject crk)
  {
    FrontData f;
    f.r = &ThreeDCrkData(crk)->sif_resp[0];
    f.n = f.r->n_sdv + 1;
    f.pts = f.r->pt_list;
    f.edges = f.r->edge_list;
    return f;
  }
  // The front's points, n_sdv steps.
  static FrontData front(OdcObject crk, int n_sdv)
  {
    ThreeDCrkData(crk)->crk_options->n_sdv = n_sdv;
    int np = 0;
    std::vector<int> end_pos(64);
    EXPECT_EQ(crk_send(crk, "fillCrackFrontPoints", 0, ptr(&np), ptr(end_pos.data()), 0), 1);
    return front_record(crk);
  }
  // Pure mode I along the front (K_I = ki(position along the front), 1 without it), the
  // maximum hoop stress direction, an extension of ext at the largest K_I and the new front
  // fitted to the model: the new points.
  //
  // Road 1 is the automatic propagation's; road 0 the interactive commands', through the
  // dialogs with the same choices. A positive order fixes the fit's order, 0 lets the
  // automatic road choose it.
  static std::vector<GeoPoint> fit(OdcObject crk,
                                   FrontData &f,
                                   float ext,
                                   float (*ki)(float) = nullptr,
                                   int road = 1,
                                   int order = 0)
  {
    Edge *edge = f.edges[1];
    // The values are stored at points the store fills anew, with frames whose e1 points out
    // of the crack.
    std::vector<SifVec> k(static_cast<size_t>(f.n), SifVec{{1, 0, 0}});
    for (int i = 0; ki && i < f.n; i++)
      k[static_cast<size_t>(i)].mode[0] = ki(static_cast<float>(i) / static_cast<float>(f.n - 1));
    EXPECT_EQ(crk_send(crk, "setSifs", 0, ptr(edge), f.n, ptr(k.data())), 1);
    f = front_record(crk);
    int dir_model = CrkSigmaMax;
    DgbCrkExtPOW law{ext, 2, 0};
    std::vector<GeoPoint> pts(static_cast<size_t>(f.n));
    if (road == 0) {
      const DgbCrkModel model{CrkSigmaMax, 0};
      DgbPoly poly{};
      poly.poly_type = 0;
      poly.fixed_order = order;
      poly.use_fit = 1;
      poly.edge_division = 1;
      const HostCrkDialogPresets presets{&model, &law, nullptr, nullptr, &poly};
      host_crk_dialog_presets(&presets);
      float max_ext = 0, max_sif = 0;
      EXPECT_EQ(crk_send(crk, "getExtDir", ptr(edge), ptr(&max_ext), ptr(&max_sif)), 1);
      EXPECT_EQ(crk_send(crk, "getNewFrtPts", ptr(edge), ptr(pts.data())), 1);
      int division = 0;
      EXPECT_EQ(crk_send(crk, "showNewFront", ptr(edge), ptr(pts.data()), ptr(&division)), 1);
      EXPECT_EQ(division, 1);
      host_crk_dialog_presets(nullptr);
      return pts;
    }
    EXPECT_EQ(crk_send(crk, "getExtDirAuto", ptr(edge), ptr(&dir_model), ptr(&law)), 1);
    double mx = 0, mn = 0;
    EXPECT_EQ(crk_send(crk, "getMaxMinExtension", ptr(edge), ptr(&mx), ptr(&mn)), 1);
    EXPECT_EQ(crk_send(crk, "setExtFrtPtsAuto", ptr(edge), ptr(&law), ptr(&mx)), 1);
    EXPECT_EQ(crk_send(crk, "getNewFrtPts", ptr(edge), ptr(pts.data())), 1);
    DgbAutoProp prop{};
    prop.poly_order = order;
    EXPECT_EQ(crk_send(crk, "showNewFrontAuto", ptr(edge), ptr(pts.data()), ptr(&prop)), 1);
    return pts;
  }
};

// Each flaw grows by one band on either road; the model passes every check, the new front
// runs through the fitted points at the requested extension, and the surface-mesh divisions
// set before the step are there again after it.
TEST_F(CrkGrowFlaw, OneStepGrowsOneBandThroughTheFittedPoints)
{
  for (const FlawCase &c : kCases) {
    std::string grown[2];
    for (int road : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (road ? " automatic" : " interactive"));
      OdcObject crk = insert(c);
      ASSERT_NE(crk, 0u);
      const std::vector<Face *> old_faces = crack_faces(crk);
      FrontData f = front(crk, c.n_sdv);
      ASSERT_GE(f.n, 5);
      for (int i = 0; i < f.n; i++)
        ASSERT_NEAR(c.reach_of(f.pts[i]), c.reach, 1e-3f) << i;
      const std::vector<GeoPoint> pts = fit(crk, f, c.ext, nullptr, road, 4);
      float largest = 0;
      for (int i = 0; i < f.n; i++)
        largest = std::max(largest, gap(pts[static_cast<size_t>(i)], f.pts[i]));
      EXPECT_NEAR(largest, c.ext, kTol);
      // The fitted points from the first located one to the last, the new front's points.
      std::vector<int> located;
      for (int i = 0; i < f.n; i++)
        if (f.r->fit_pts[i].pt.face || f.r->fit_bdry[i])
          located.push_back(i);
      ASSERT_GE(located.size(), 2u);
      std::vector<GeoPoint> fitted;
      for (int i = located.front(); i <= located.back(); i++)
        fitted.push_back({f.r->fit_pts[i].pt.x, f.r->fit_pts[i].pt.y, f.r->fit_pts[i].pt.z});
      // The old front's surface-mesh division, which the new front takes over and the old
      // front edge, inside the crack after the step, keeps; and a graded division of the
      // mouth edge at one tip, on both its sides, which stays.
      Edge *old_front = f.edges[1];
      ASSERT_NE(srg_of(old_front), nullptr);
      float one = 1, two = 2;
      red_setmodel(SRG_MODEL);
      ASSERT_EQ(red_sdv_ve(srg_of(old_front), kFrontSegs, &one, 0), 1);
      std::vector<Edge *> graded;
      for (Edge *e : red_hier_edges(GEO_MODEL))
        if (sas_GetDCedge(e) == eOpenBdry && (graded.empty() || same_ends(e, graded.front())))
          graded.push_back(e);
      ASSERT_EQ(graded.size(), 2u);
      red_setmodel(SRG_MODEL);
      for (Edge *e : graded)
        ASSERT_EQ(red_sdv_ve(srg_of(e), 5, &two, 0), 1);
      red_setmodel(GEO_MODEL);
      const float front_avg = segLength(old_front) / static_cast<float>(kFrontSegs);
      ThreeDCrkData(crk)->sif_hist_saved = 1;

      ASSERT_EQ(crk_send(crk, "growCrack", ptr(f.edges[1]), road, 1), 1);
      check_step("grown");
      EXPECT_EQ(red_hier_report(), "");
      EXPECT_EQ(ThreeDCrkData(crk)->sif_hist_saved, 0);
      ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
      EXPECT_EQ(crk_send(crk, "getNumFronts"), 1);
      // Divisions: the graded mouth as it was, every front edge with the old front's count,
      // every other crack edge with as many segments of the old front's length as it holds.
      red_setmodel(GEO_MODEL);
      for (Edge *e : red_hier_edges(GEO_MODEL)) {
        const DCedge cat = sas_GetDCedge(e);
        if (cat != eSurf && cat != eOpenBdry && cat != eFrntBdry)
          continue;
        Edge *srg = srg_of(e);
        ASSERT_NE(srg, nullptr);
        const bool is_graded = std::find(graded.begin(), graded.end(), e) != graded.end();
        const int want = is_graded ? 5
                         : cat == eFrntBdry || e == old_front
                             ? kFrontSegs
                             : static_cast<int>(segLength(e) / front_avg);
        if (want < 1)
          continue;
        EXPECT_EQ(n_seg(srg), want) << cat << " " << segLength(e);
        EXPECT_EQ(ratio(srg), is_graded ? 2.0f : 1.0f) << cat << " " << segLength(e);
      }
      EXPECT_EQ(n_seg(srg_of(old_front)), kFrontSegs);
      for (Edge *e : crksup::list_items<Edge *>(ThreeDCrkData(crk)->fronts[0].frontELST)) {
        ASSERT_NE(srg_of(e), nullptr);
        EXPECT_EQ(n_seg(srg_of(e)), kFrontSegs);
      }
      // One more band: the old crack faces and new ones, each from the old front to the new.
      const std::vector<Face *> now = crack_faces(crk);
      int n_new = 0;
      for (Face *face : old_faces)
        EXPECT_NE(std::find(now.begin(), now.end(), face), now.end());
      for (Face *face : now) {
        if (std::find(old_faces.begin(), old_faces.end(), face) != old_faces.end())
          continue;
        n_new++;
        float lo = 1e30f, hi = 0;
        for (const GeoPoint &p : face_corners(face)) {
          lo = std::min(lo, c.reach_of(p));
          hi = std::max(hi, c.reach_of(p));
        }
        EXPECT_NEAR(lo, c.reach, kTol);
        EXPECT_NEAR(hi, c.reach + c.ext, kTol);
      }
      EXPECT_GT(n_new, 0);
      // The new front: through the fitted points, everywhere at the requested extension.
      FrontData g = front(crk, 64);
      std::vector<GeoPoint> line(g.pts, g.pts + g.n);
      for (size_t i = 0; i < fitted.size(); i++)
        EXPECT_LT(to_polyline(fitted[i], line), kTol) << i;
      for (int i = 0; i < g.n; i++)
        EXPECT_NEAR(c.reach_of(g.pts[i]), c.reach + c.ext, kTol) << i;
      grown[road] = red_hier_snapshot();
    }
    EXPECT_EQ(red_text_diff(grown[0], grown[1]).substr(0, 600), "") << c.name;
  }
}

// New points of the through crack that run out of the cube at both ends: in a model of one
// region the points are put into it, the fit meets the faces x = 0 and x = 1, and the located
// ends move in to the points nearest those faces, the points beyond them free. The crack then
// grows by the band up to the faces.
TEST_F(CrkGrowFlaw, OvershootingPointsAreFreeAndTheEndsMoveIn)
{
  OdcObject crk = insert(kCases[0]);
  ASSERT_NE(crk, 0u);
  FrontData f = front(crk, 11);
  ASSERT_EQ(f.n, 12);
  std::vector<GeoPoint> pts(static_cast<size_t>(f.n));
  for (int i = 0; i < f.n; i++)
    pts[static_cast<size_t>(i)] = {-0.2f + 1.4f * static_cast<float>(i) / 11, 0.4f, 0.5f};
  host_dialog.answer = 0;
  const int asked = host_dialog.messages;
  RedMessageLog log;
  DgbAutoProp prop{};
  prop.poly_order = 2;
  ASSERT_EQ(crk_send(crk, "showNewFrontAuto", ptr(f.edges[1]), ptr(pts.data()), ptr(&prop)), 1);
  EXPECT_TRUE(log.said("Points in multiple regions."));
  EXPECT_EQ(host_dialog.messages, asked + 1);
  EXPECT_STREQ(host_dialog.first_line, "New crack front points fall in multiple regions.");
  std::vector<int> located;
  for (int i = 0; i < f.n; i++)
    if (f.r->fit_pts[i].pt.face || f.r->fit_bdry[i])
      located.push_back(i);
  auto nearest = [&](float x) {
    int best = 0;
    for (int i = 1; i < f.n; i++)
      if (std::fabs(pts[static_cast<size_t>(i)].x - x) <
          std::fabs(pts[static_cast<size_t>(best)].x - x))
        best = i;
    return best;
  };
  ASSERT_EQ(located, (std::vector<int>{nearest(0), nearest(1)}));
  const GeoPoint a{f.r->fit_pts[located[0]].pt.x, f.r->fit_pts[located[0]].pt.y,
                   f.r->fit_pts[located[0]].pt.z};
  const GeoPoint b{f.r->fit_pts[located[1]].pt.x, f.r->fit_pts[located[1]].pt.y,
                   f.r->fit_pts[located[1]].pt.z};
  EXPECT_LT(gap(a, GeoPoint{0, 0.4f, 0.5f}), kTol);
  EXPECT_LT(gap(b, GeoPoint{1, 0.4f, 0.5f}), kTol);
  Region *outer = red_hier_regions(GEO_MODEL).front();
  for (int i = 0; i < f.n; i++) {
    const bool out = i < located[0] || i > located[1];
    EXPECT_EQ(f.r->fit_pts[i].reg == outer, out) << i;
  }

  ASSERT_EQ(crk_send(crk, "growCrack", ptr(f.edges[1]), 1, 0), 1);
  check_step("grown");
  EXPECT_EQ(red_hier_report(), "");
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  FrontData g = front(crk, 16);
  EXPECT_NEAR(g.pts[0].x + g.pts[g.n - 1].x, 1, kTol);
  EXPECT_NEAR(std::fabs(g.pts[0].x - g.pts[g.n - 1].x), 1, kTol);
  for (int i = 0; i < g.n; i++)
    EXPECT_NEAR(g.pts[i].y, 0.4f, kTol) << i;
}

// The block [-2, 2] x [0, 2] x [-2, 2] read from a geometry file whose face y = 0 is given as
// two halves meeting along z = 0, and a half-disc surface crack of radius a in the plane z = 0
// whose mouth lies on that edge of the model.
std::string
edge_mouth_geometry(float a, int sides)
{
  std::string g = "0.0001\n";
  auto face = [&](const char *name, const std::vector<GeoPoint> &p) {
    g += std::string(name) + " 1\n" + std::to_string(p.size()) + "\n";
    for (const GeoPoint &q : p)
      g += std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z) + "\n";
  };
  face("bottom", {{2, 0, -2}, {2, 2, -2}, {-2, 2, -2}, {-2, 0, -2}});
  face("front_lo", {{-2, 0, 0}, {-a, 0, 0}, {a, 0, 0}, {2, 0, 0}, {2, 0, -2}, {-2, 0, -2}});
  face("front_hi", {{-2, 0, 2}, {2, 0, 2}, {2, 0, 0}, {a, 0, 0}, {-a, 0, 0}, {-2, 0, 0}});
  face("left", {{-2, 2, -2}, {-2, 2, 2}, {-2, 0, 2}, {-2, 0, 0}, {-2, 0, -2}});
  face("right", {{2, 0, 2}, {2, 2, 2}, {2, 2, -2}, {2, 0, -2}, {2, 0, 0}});
  face("back", {{2, 2, -2}, {2, 2, 2}, {-2, 2, 2}, {-2, 2, -2}});
  face("top", {{-2, 2, 2}, {2, 2, 2}, {2, 0, 2}, {-2, 0, 2}});
  g += "surface 7\n" + std::to_string(sides + 1) + "\n";
  for (int i = 0; i <= sides; i++) {
    const double t = M_PI * i / sides;
    g += std::to_string(a * std::cos(t)) + " " + std::to_string(a * std::sin(t)) + " 0\n";
  }
  return g + "END -1\n";
}

// A surface crack whose mouth is an edge of the model grows its tips along that edge: the
// pieces of the edge between the old and the new tips bound the new crack faces.
TEST_F(CrkGrowFlaw, TipsGrowAlongTheModelEdgeThatCarriesTheMouth)
{
  constexpr float kA = 0.5f, kExt = 0.1f;
  gbl_vldrreset();
  crk_SetClasses();
  const std::string text = edge_mouth_geometry(kA, 16);
  FILE *fd = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  ASSERT_NE(fd, nullptr);
  ASSERT_EQ(gbl_readgeom(fd), 1);
  std::fclose(fd);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  check_step("read");
  OdcObject crk = 0;
  ASSERT_TRUE(gas_GetCRKFromName("ThreeDCrack_0", &crk));
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(crk_send(crk, "getNumFronts"), 1);
  ThreeDCrkData(crk)->tolerance = kTol;
  const size_t old_faces = crack_faces(crk).size();
  FrontData f = front(crk, 8);
  auto radius = [](const GeoPoint &p) { return std::hypot(p.x, p.y); };
  for (int i = 0; i < f.n; i++)
    ASSERT_NEAR(radius(f.pts[i]), kA, 3e-3f) << i; // chords of the polygon
  fit(crk, f, kExt);
  ASSERT_EQ(crk_send(crk, "growCrack", ptr(f.edges[1]), 1, 0), 1);
  check_step("grown");
  EXPECT_EQ(red_hier_report(), "");
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  EXPECT_EQ(crk_send(crk, "getNumFronts"), 1);
  EXPECT_GT(crack_faces(crk).size(), old_faces);
  FrontData g = front(crk, 32);
  for (int i = 0; i < g.n; i++)
    EXPECT_NEAR(radius(g.pts[i]), kA + kExt, kTol) << i;
  // Both tips moved along the mouth's edge, which now ends the crack at +-(a + ext).
  for (const GeoPoint &tip : {g.pts[0], g.pts[g.n - 1]}) {
    EXPECT_NEAR(std::fabs(tip.x), kA + kExt, kTol);
    EXPECT_NEAR(tip.y, 0, 1e-4f);
    EXPECT_NEAR(tip.z, 0, 1e-4f);
  }
}

// Every refused step answers 0 and leaves the model, the crack's faces and its front as they
// were: growth without a fit, a fit with one located point, a new front that leaves the body
// between its ends (through the face ahead of a through crack, where it bulges out), and
// tearing a face of the model's skin.
TEST_F(CrkGrowFlaw, RefusedStepsLeaveTheModelAsItWas)
{
  const FlawCase deep{"deep",
                      "ThroughCrk",
                      {0.9f, 0.9f, 0.9f, 1.0f},
                      0.9f,
                      [](const GeoPoint &p) { return p.y; },
                      0.15f,
                      16};
  struct Case {
    const char *name;
    void (*prepare)(OdcObject crk, FrontData &f);
    const char *message;
  };
  const Case cases[] = {
      {"no fit", [](OdcObject, FrontData &) {}, nullptr},
      {"one located point",
       [](OdcObject crk, FrontData &f) {
         fit(crk, f, 0.05f);
         for (int i = 1; i < f.n; i++) {
           f.r->fit_pts[i].pt.face = nullptr;
           f.r->fit_bdry[i] = CrkFalse;
         }
       },
       "Error adding new front edges\n"},
      {"leaves the body",
       [](OdcObject crk, FrontData &f) {
         fit(crk, f, 0.15f, [](float u) { return 1 + std::sin(static_cast<float>(M_PI) * u); });
         // The ends stay inside, on the faces x = 0 and x = 1; the middle is out beyond y = 1.
         EXPECT_LT(f.r->fit_pts[0].pt.y, 1.0f);
         EXPECT_GT(f.r->fit_pts[f.n / 2].pt.y, 1.04f);
       },
       "No crack front edges added\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OdcObject crk = insert(deep);
    ASSERT_NE(crk, 0u);
    FrontData f = front(crk, deep.n_sdv);
    c.prepare(crk, f);
    const std::vector<Face *> faces = crack_faces(crk);
    const std::string before = red_hier_snapshot();
    RedMessageLog log;
    EXPECT_EQ(crk_send(crk, "growCrack", ptr(f.edges[1]), 1, 1), 0);
    if (c.message) {
      EXPECT_TRUE(log.said(c.message));
    }
    check_step(c.name);
    EXPECT_EQ(red_hier_report(), "");
    EXPECT_EQ(red_text_diff(before, red_hier_snapshot()).substr(0, 600), "");
    EXPECT_EQ(crack_faces(crk), faces);
    EXPECT_EQ(crk_send(crk, "fillFrontLists"), 1);
    EXPECT_EQ(crk_send(crk, "getNumFronts"), 1);
  }

  // A face of the cube's skin cannot be torn.
  OdcObject crk = insert(deep);
  ASSERT_NE(crk, 0u);
  Region *outer = red_hier_regions(GEO_MODEL).front();
  Face *skin = nullptr;
  for (Face *face : red_hier_faces(GEO_MODEL)) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(face, &a, &b);
    if (a == outer || b == outer) {
      skin = face;
      break;
    }
  }
  ASSERT_NE(skin, nullptr);
  const std::vector<Face *> faces = crack_faces(crk);
  RedMessageLog log;
  std::vector<FaceData> bad{FaceData{skin, GEO}};
  gblFaceCollection col{1, bad.data()};
  EXPECT_EQ(crk_send(crk, "tearMoreFaces", ptr(&col), 0), 0);
  EXPECT_TRUE(log.said("Error propagating the crack\n"));
  check_step("skin");
  EXPECT_EQ(red_hier_report(), "");
  EXPECT_EQ(crack_faces(crk), faces);
}

// ---- K on an inserted elliptical flaw ----

constexpr float kE = 2.0e5f, kNu = 0.3f, kSigma = 100.0f;

// Meshes the crack's faces in triangles after cutting every edge into n_seg.
void
mesh_crack_faces(OdcObject crk, int n_seg)
{
  float one = 1.0f;
  red_sdv_all(n_seg, &one, 1);
  const mshQtreeParams qt = {1.0f, 0.7f, 1};
  const mshMergeParams mp = {1.5f, 1.8f};
  const mshDisplayParams dp = {mshFalse, mshFalse, mshFalse};
  for (Face *f : crack_faces(crk)) {
    const std::vector<GeoPoint> cs = face_corners(f);
    GeoPoint c{0, 0, 0};
    for (const GeoPoint &q : cs)
      c = {c.x + q.x / cs.size(), c.y + q.y / cs.size(), c.z + q.z / cs.size()};
    Face *srg = red_level_face_at(SRG, f, c.x, c.y, c.z);
    ASSERT_NE(srg, nullptr);
    msh_Init(ALL_TRIS, &qt, &mp, &dp, mshTrue, mshSurfPt);
    float tol = 0;
    msh_get_tolerance(srg, &tol);
    Map_pnt p = red_face_point(f, c.x, c.y, c.z, 100 * tol);
    p.face = srg;
    p.f_type = SRG;
    ASSERT_EQ(msh_srg_ArbitraryRegion(&p, mshFalse, mshFalse, 1, mshFalse, mshFalse, 0, nullptr),
              1);
  }
}

// Readies the crack for the factors by displacement correlation in the material kE, kNu.
void
prepare_factors(OdcObject crk)
{
  elc_Init();
  elc_SetMateElemFunc(AitGetMateElements);
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(crk_send(crk, "setCrackTolerance"), 1);
  ASSERT_EQ(crk_send(crk, "setNumCrkFrntElems"), 1);
  ASSERT_EQ(static_cast<OdcObject>(OdcSendMsg(crk, "setMeshCdPoints", 0, 0, 0, 0, 0, 0)), crk);
  gasMatProps mat{};
  ASSERT_EQ(gas_GetMPs(0, &mat), gasTrue);
  mat.mp_handle->mat_type = 0;
  mat.mp_handle->E11 = kE;
  mat.mp_handle->v12 = kNu;
}

// Prescribes through the result mesh the opening of an elliptical crack of semi-axes sx, sy
// (along x and y, centred at centre) under remote tension by Green and Sneddon's solution: the
// jump from the main face to its mate, half on each, along the normal n.
void
open_ellipse(GeoPoint centre, float sx, float sy, GeoPoint n)
{
  const double a = std::max(sx, sy), b = std::min(sx, sy);
  const double ek = std::comp_ellint_2(std::sqrt(1.0 - b * b / (a * a)));
  const float cn = static_cast<float>(4 * (1 - kNu * kNu) * kSigma * b / (kE * ek));
  const auto half_jump = [=](GeoPoint p, float s) {
    const float dx = (p.x - centre.x) / sx, dy = (p.y - centre.y) / sy;
    const float g = dx * dx + dy * dy;
    const float w = g < 1 ? s * cn * std::sqrt(1 - g) / 2 : 0.0f;
    return GeoPoint{w * n.x, w * n.y, w * n.z};
  };
  const CrkField mate = [=](GeoPoint p) { return half_jump(p, 1); };
  crk_set_test_mrp(
      crk_faces_result_mesh([=](GeoPoint p) { return half_jump(p, -1); }, &mate, nullptr));
  int fem = 1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fem), 0);
}

// Irwin's factor under remote tension kSigma at the front point p of the elliptical crack of
// semi-axes sx, sy (along x and y) centred at centre, at the parametric angle of the point.
double
irwin_ki(GeoPoint centre, float sx, float sy, GeoPoint p)
{
  const double a = std::max(sx, sy), b = std::min(sx, sy);
  // E(k), k^2 = 1 - (b/a)^2.
  const double ek = std::comp_ellint_2(std::sqrt(1.0 - b * b / (a * a)));
  const double dx = (p.x - centre.x) / sx, dy = (p.y - centre.y) / sy;
  const double c_minor = sx < sy ? dx : dy, c_major = sx < sy ? dy : dx;
  return kSigma * std::sqrt(M_PI * b) / ek *
         std::pow(c_minor * c_minor + (b / a) * (b / a) * c_major * c_major, 0.25);
}

// The embedded ellipse with a/b = 2 inserted from its flaw record at the middle of the cube,
// its faces meshed and opened by Green and Sneddon's solution under remote tension: the
// factors along the front are Irwin's, times the curvature term of the opening at each point's
// sample distance (sqrt(1 - r / 2 b_local), b_local the opening's local radius along the
// sampling direction; the mesh is too coarse for samples at 0.01 b), within 1%. (Irwin's
// factor itself, at samples within 0.01 b, on a flat ellipse graded towards its front:
// CrkSifsPenny.GradedEllipseGivesIrwinsFactorItselfAtSamplesCloseToTheFront.)
TEST_F(CrkGrowFlaw, EllipseOpenedUnderTensionGivesIrwinsFactor)
{
  const GeoPoint centre{0.5f, 0.5f, 0.5f};
  const float len[4] = {0.2f, 0.1f, 0, 0};
  OdcObject crk = insert("FullEllipse", len, centre, 64);
  ASSERT_NE(crk, 0u);
  mesh_crack_faces(crk, 24);
  check_step("meshed");
  prepare_factors(crk);
  // The semi-axes from the front, the crack normal from a crack face.
  FrontData f = front(crk, 64);
  float sx = 0, sy = 0;
  for (int i = 0; i < f.n; i++) {
    sx = std::max(sx, std::fabs(f.pts[i].x - centre.x));
    sy = std::max(sy, std::fabs(f.pts[i].y - centre.y));
  }
  const float a = std::max(sx, sy), b = std::min(sx, sy);
  ASSERT_NEAR(a, 0.2f, 1e-4f);
  ASSERT_NEAR(b, 0.1f, 1e-4f);
  Face *face = crack_faces(crk).front();
  sgCoordSys sys{};
  ASSERT_EQ(sgUnitTriadAtPt(face, const_cast<GeoPoint *>(&centre), &sys), sgTrue);
  open_ellipse(centre, sx, sy, sys.n3);
  DgbCrkOpt opt{0, 48, 0, 0, 0, 0, 0};
  ASSERT_EQ(crk_send(crk, "getSifsAuto", ptr(f.edges[1]), ptr(&opt)), 1);
  const SifResp &r = ThreeDCrkData(crk)->sif_resp[0];
  ASSERT_EQ(r.sif_avail, CrkTrue);
  for (int i = 0; i <= r.n_sdv; i++) {
    const GeoPoint p = r.pt_list[i];
    const double dx = (p.x - centre.x) / sx, dy = (p.y - centre.y) / sy;
    // Irwin's factor at the point, and the opening's curvature term at the sample distance.
    const double irwin = irwin_ki(centre, sx, sy, p);
    const double gx = 2 * dx / sx, gy = 2 * dy / sy, gn = std::hypot(gx, gy);
    const double q = (gx * gx / (sx * sx) + gy * gy / (sy * sy)) / (gn * gn);
    const double b_local = gn / (2 * q);
    ASSERT_GT(r.cd_dist[i], 0) << i;
    EXPECT_LT(r.cd_dist[i], 0.1f * b) << i;
    const double want = irwin * std::sqrt(1 - r.cd_dist[i] / (2 * b_local));
    EXPECT_NEAR(r.ki[i], want, 0.01 * want) << i << " r " << r.cd_dist[i];
    EXPECT_LT(std::fabs(r.kii[i]), 0.01 * want) << i;
    EXPECT_LT(std::fabs(r.kiii[i]), 0.01 * want) << i;
  }
}

// The embedded ellipse inserted as above from its default 128 control points, its four crack
// faces meshed in rows along the front (768 front segments, a first row 0.008 b wide) and opened
// by Green and Sneddon's solution: the insertion's own faces and front take the mesh, the model
// checks pass, the crack tolerance is the rows' scale, and at every point of the closed front the
// opening is sampled through the first row, in the plane normal to the front, at 0.008 b up to
// 0.01 b from it, and gives Irwin's factor itself within 1 %. The crack faces are cubic triangles
// that fall short of the front by up to 0.03 b near the ends of the major axis; the samples there
// must not follow them along the front.
TEST_F(CrkGrowFlaw, EllipseMeshedInRowsGivesIrwinsFactorThroughItsFirstRow)
{
  const GeoPoint centre{0.5f, 0.5f, 0.5f};
  const float len[4] = {0.2f, 0.1f, 0, 0};
  OdcObject crk = insert("FullEllipse", len, centre, 128);
  ASSERT_NE(crk, 0u);
  const float b = 0.1f, ring = 0.008f * b;
  CrkFrontRows rows;
  rows.front_segments = 192;
  rows.ring = ring;
  rows.offset_depth = 0.25f * b;
  const std::vector<Face *> faces = crack_faces(crk);
  ASSERT_EQ(faces.size(), 4u);
  for (Face *f : faces)
    ASSERT_TRUE(crk_mesh_front_rows(f, rows));
  check_step("meshed in rows");
  prepare_factors(crk);
  EXPECT_EQ(ThreeDCrkData(crk)->num_front_elems, 4 * rows.front_segments);
  EXPECT_GT(ThreeDCrkData(crk)->tolerance, ring);
  FrontData f = front(crk, 64);
  float sx = 0, sy = 0;
  for (int i = 0; i < f.n; i++) {
    sx = std::max(sx, std::fabs(f.pts[i].x - centre.x));
    sy = std::max(sy, std::fabs(f.pts[i].y - centre.y));
  }
  ASSERT_NEAR(std::max(sx, sy), 0.2f, 1e-4f);
  ASSERT_NEAR(std::min(sx, sy), b, 1e-4f);
  sgCoordSys sys{};
  ASSERT_EQ(sgUnitTriadAtPt(faces.front(), const_cast<GeoPoint *>(&centre), &sys), sgTrue);
  open_ellipse(centre, sx, sy, sys.n3);
  DgbCrkOpt opt{0, 48, 0, 0, 0, 0, 0};
  ASSERT_EQ(crk_send(crk, "getSifsAuto", ptr(f.edges[1]), ptr(&opt)), 1);
  const SifResp &r = ThreeDCrkData(crk)->sif_resp[0];
  ASSERT_EQ(r.sif_avail, CrkTrue);
  ASSERT_EQ(r.n_sdv, 48);
  for (int i = 0; i <= r.n_sdv; i++) {
    const GeoPoint p = r.pt_list[i];
    EXPECT_GE(r.cd_dist[i], 0.999f * ring) << i;
    EXPECT_LE(r.cd_dist[i], 0.01f * b) << i;
    const GeoPoint s = r.cd_points[i], e3 = r.loc_triad[i].e3;
    const float along = (s.x - p.x) * e3.x + (s.y - p.y) * e3.y + (s.z - p.z) * e3.z;
    EXPECT_LT(std::fabs(along), 0.02f * r.cd_dist[i]) << i;
    const double irwin = irwin_ki(centre, sx, sy, p);
    EXPECT_NEAR(r.ki[i], irwin, 0.01 * irwin) << i << " at " << p.x << " " << p.y;
  }
}

// The surface half-ellipse (depth 0.2 into the cube, half width 0.1 along its mouth on the face
// y = 0)
// inserted from its flaw record, its faces meshed and opened symmetrically about the plane of
// its deepest point (Green and Sneddon's opening of the whole ellipse, on the half inside the
// cube): the factors at the front points mirrored about the deepest point agree within 1 %.
TEST_F(CrkGrowFlaw, SurfaceHalfEllipseGivesFactorsSymmetricAboutItsDeepestPoint)
{
  const GeoPoint mouth{0.5f, 0, 0.5f};
  const float len[4] = {0.2f, 0.1f, 0, 0};
  OdcObject crk = insert("HalfEllipse", len, mouth, 64);
  ASSERT_NE(crk, 0u);
  mesh_crack_faces(crk, 24);
  check_step("meshed");
  prepare_factors(crk);
  FrontData f = front(crk, 64);
  float sx = 0, sy = 0;
  for (int i = 0; i < f.n; i++) {
    sx = std::max(sx, std::fabs(f.pts[i].x - mouth.x));
    sy = std::max(sy, f.pts[i].y);
  }
  ASSERT_GT(sx, 0.05f);
  ASSERT_GT(sy, 0.05f);
  sgCoordSys sys{};
  GeoPoint inside{mouth.x, 0.5f * sy, mouth.z};
  ASSERT_EQ(sgUnitTriadAtPt(crack_faces(crk).front(), &inside, &sys), sgTrue);
  open_ellipse(mouth, sx, sy, sys.n3);
  DgbCrkOpt opt{0, 48, 0, 0, 0, 0, 0};
  ASSERT_EQ(crk_send(crk, "getSifsAuto", ptr(f.edges[1]), ptr(&opt)), 1);
  const SifResp &r = ThreeDCrkData(crk)->sif_resp[0];
  ASSERT_EQ(r.sif_avail, CrkTrue);
  ASSERT_GE(r.n_sdv, 48);
  for (int i = 0; i <= r.n_sdv / 2; i++) {
    const int j = r.n_sdv - i;
    const GeoPoint p = r.pt_list[i], q = r.pt_list[j];
    // The points lie mirrored about the plane x = mouth.x of the deepest point.
    ASSERT_NEAR(p.x - mouth.x, mouth.x - q.x, 1e-3f) << i;
    ASSERT_NEAR(p.y, q.y, 1e-3f) << i;
    ASSERT_GT(r.ki[i], 0) << i;
    EXPECT_NEAR(r.ki[i], r.ki[j], 0.01 * std::max(r.ki[i], r.ki[j]))
        << i << " at " << p.x << " " << p.y;
  }
}

// ---- The donut: a crack with two closed fronts

// The embedded donut of rings ri and ro about the middle of the cube, in the plane z = 0.5, both
// rings fronts, inserted from a simple flaw file.
OdcObject
insert_donut(float ri, float ro)
{
  gbl_vldrreset();
  crk_SetClasses();
  EXPECT_EQ(red_block_build(RedBlock::Cube, nullptr, check_step), 1);
  char dir[] = "/tmp/crk_donut_XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/donut.flaw";
  if (FILE *fp = std::fopen(file.c_str(), "w")) {
    std::fprintf(fp, "DonutCrk %g %g %g %g 0 0\nTranslation: 0.5 0.5 0.5\n", ri, ro, ri, ro);
    std::fclose(fp);
  }
  crk_lib_ReadFlaw(1, file.c_str());
  std::remove(file.c_str());
  rmdir(dir);
  OdcObject crk = 0;
  EXPECT_TRUE(gas_GetCRKFromName("ThreeDCrack_0", &crk));
  return crk;
}

// The points of front frt, n_sdv steps.
FrontData
front_points(OdcObject crk, int frt, int n_sdv)
{
  ThreeDCrkData(crk)->crk_options->n_sdv = n_sdv;
  int np = 0;
  std::vector<int> end_pos(64);
  EXPECT_EQ(crk_send(crk, "fillCrackFrontPoints", frt, ptr(&np), ptr(end_pos.data()), 0), 1);
  FrontData f;
  f.r = &ThreeDCrkData(crk)->sif_resp[frt];
  f.n = f.r->n_sdv + 1;
  f.pts = f.r->pt_list;
  f.edges = f.r->edge_list;
  return f;
}

float
radius(const GeoPoint &p)
{
  return std::hypot(p.x - 0.5f, p.y - 0.5f);
}

// The radius of the points of front frt, and how far the farthest lies from it.
float
front_radius(OdcObject crk, int frt, float *spread)
{
  const FrontData f = front_points(crk, frt, 32);
  float lo = 1e30f, hi = 0;
  for (int i = 0; i < f.n; i++) {
    lo = std::min(lo, radius(f.pts[i]));
    hi = std::max(hi, radius(f.pts[i]));
    EXPECT_NEAR(f.pts[i].z, 0.5f, 1e-4f) << i;
  }
  *spread = hi - lo;
  return 0.5f * (lo + hi);
}

// One growth step of front frt by an even extension ext from n_sdv points of equal K_I: the
// direction and extension by the power law, the new front's points (in *pts) shown and the
// crack grown through them.
void
grow_evenly(OdcObject crk, int frt, int n_sdv, float ext, std::vector<GeoPoint> *pts)
{
  FrontData f = front_points(crk, frt, n_sdv);
  Edge *edge = f.edges[1];
  std::vector<SifVec> k(static_cast<size_t>(f.n), SifVec{{1, 0, 0}});
  ASSERT_EQ(crk_send(crk, "setSifs", frt, ptr(edge), f.n, ptr(k.data())), 1);
  int dir_model = CrkSigmaMax;
  DgbCrkExtPOW law{ext, 2, 0};
  pts->assign(static_cast<size_t>(f.n), GeoPoint{});
  ASSERT_EQ(crk_send(crk, "getExtDirAuto", ptr(edge), ptr(&dir_model), ptr(&law)), 1);
  double mx = 0, mn = 0;
  ASSERT_EQ(crk_send(crk, "getMaxMinExtension", ptr(edge), ptr(&mx), ptr(&mn)), 1);
  ASSERT_EQ(crk_send(crk, "setExtFrtPtsAuto", ptr(edge), ptr(&law), ptr(&mx)), 1);
  ASSERT_EQ(crk_send(crk, "getNewFrtPts", ptr(edge), ptr(pts->data())), 1);
  DgbAutoProp prop{};
  ASSERT_EQ(crk_send(crk, "showNewFrontAuto", ptr(edge), ptr(pts->data()), ptr(&prop)), 1);
  ASSERT_EQ(crk_send(crk, "growCrack", ptr(edge), 1, 1), 1);
}

// Both rings of the donut are fronts: two closed fronts whose lengths are the rings', each with
// its factors. Its faces meshed and opened by the jump c0 sqrt((r - ri)(ro - r)), the factor by
// displacement correlation at either front, sampled at s from it, is E c0 sqrt(2 pi L) /
// (8 (1 - nu^2)) sqrt(1 - s / L) with L = ro - ri, within 1.5 %.
TEST_F(CrkGrowFlaw, DonutHasTwoFrontsWithFactorsAtBoth)
{
  const float ri = 0.1f, ro = 0.15f, L = ro - ri;
  OdcObject crk = insert_donut(ri, ro);
  ASSERT_NE(crk, 0u);
  check_step("inserted");
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(crk_send(crk, "getNumFronts"), 2);
  float total = 0;
  ASSERT_EQ(crk_send(crk, "totalFrontLength", ptr(&total)), 1);
  EXPECT_NEAR(total, 2 * M_PI * (ri + ro), 2e-3 * total);
  float radii[2];
  for (int frt = 0; frt < 2; frt++) {
    EXPECT_EQ(crk_send(crk, "closedFront", frt), 1) << frt;
    float spread = 0;
    radii[frt] = front_radius(crk, frt, &spread);
    EXPECT_LT(spread, 1e-3f) << frt;
  }
  EXPECT_NEAR(std::min(radii[0], radii[1]), ri, 1e-3f);
  EXPECT_NEAR(std::max(radii[0], radii[1]), ro, 1e-3f);

  mesh_crack_faces(crk, 24);
  check_step("meshed");
  prepare_factors(crk);
  const GeoPoint inside{0.5f + 0.5f * (ri + ro), 0.5f, 0.5f};
  sgCoordSys sys{};
  Face *face = nullptr;
  for (Face *f : crack_faces(crk))
    if (sgUnitTriadAtPt(f, const_cast<GeoPoint *>(&inside), &sys) == sgTrue) {
      face = f;
      break;
    }
  ASSERT_NE(face, nullptr);
  const GeoPoint n = sys.n3;
  const float c0 = 1e-3f;
  const auto half_jump = [=](GeoPoint p, float s) {
    const float r = radius(p);
    const float g = (r - ri) * (ro - r);
    const float w = g > 0 ? s * c0 * std::sqrt(g) / 2 : 0.0f;
    return GeoPoint{w * n.x, w * n.y, w * n.z};
  };
  const CrkField mate = [=](GeoPoint p) { return half_jump(p, 1); };
  crk_set_test_mrp(
      crk_faces_result_mesh([=](GeoPoint p) { return half_jump(p, -1); }, &mate, nullptr));
  int fem = 1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fem), 0);
  const double k0 = kE * c0 * std::sqrt(2 * M_PI * L) / (8 * (1 - kNu * kNu));
  for (int frt = 0; frt < 2; frt++) {
    SCOPED_TRACE(frt);
    FrontData f = front_points(crk, frt, 48);
    DgbCrkOpt opt{0, 48, 0, 0, 0, 0, 0};
    ASSERT_EQ(crk_send(crk, "getSifsAuto", ptr(f.edges[1]), ptr(&opt)), 1);
    const SifResp &r = ThreeDCrkData(crk)->sif_resp[frt];
    ASSERT_EQ(r.sif_avail, CrkTrue);
    ASSERT_GE(r.n_sdv, 48);
    for (int i = 0; i <= r.n_sdv; i++) {
      ASSERT_GT(r.cd_dist[i], 0) << i;
      EXPECT_LT(r.cd_dist[i], 0.2f * L) << i;
      const double want = k0 * std::sqrt(1 - r.cd_dist[i] / L);
      EXPECT_NEAR(r.ki[i], want, 0.015 * want) << i << " r " << r.cd_dist[i];
    }
  }
}

// One growth step of each front in turn: the inner ring moves in and the outer out by the
// extension, the model passes every check, and the crack keeps its two closed fronts.
TEST_F(CrkGrowFlaw, DonutGrowsBothFrontsOneStep)
{
  const float ri = 0.1f, ro = 0.15f, ext = 0.02f;
  OdcObject crk = insert_donut(ri, ro);
  ASSERT_NE(crk, 0u);
  ThreeDCrkData(crk)->tolerance = kTol;
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(crk_send(crk, "getNumFronts"), 2);
  float spread = 0;
  const int inner = front_radius(crk, 0, &spread) < front_radius(crk, 1, &spread) ? 0 : 1;
  for (int ring : {inner, 1 - inner}) {
    SCOPED_TRACE(ring == inner ? "inner" : "outer");
    ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
    ASSERT_EQ(crk_send(crk, "getNumFronts"), 2);
    // The ring's front now: the one of its radius.
    const float want_r = ring == inner ? ri : ro;
    int frt = -1;
    for (int j = 0; j < 2; j++)
      if (std::fabs(front_radius(crk, j, &spread) - want_r) < 2e-3f)
        frt = j;
    ASSERT_GE(frt, 0);
    std::vector<GeoPoint> pts;
    ASSERT_NO_FATAL_FAILURE(grow_evenly(crk, frt, 32, ext, &pts));
    for (const GeoPoint &q : pts)
      EXPECT_NEAR(radius(q), ring == inner ? ri - ext : ro + ext, 1e-3f);
    check_step("grown");
    EXPECT_EQ(red_hier_report(), "");
  }
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  ASSERT_EQ(crk_send(crk, "getNumFronts"), 2);
  float radii[2];
  for (int frt = 0; frt < 2; frt++) {
    EXPECT_EQ(crk_send(crk, "closedFront", frt), 1) << frt;
    radii[frt] = front_radius(crk, frt, &spread);
    EXPECT_LT(spread, kTol) << frt;
  }
  EXPECT_NEAR(std::min(radii[0], radii[1]), ri - ext, kTol);
  EXPECT_NEAR(std::max(radii[0], radii[1]), ro + ext, kTol);
}

// The outer ring of the donut grown by an even extension from 24 points (six to each of its
// four front edges, one at each vertex): the grown front is the circle of the grown radius
// within a thousandth of it all along, next to its vertices too, sampled at eight times the
// points' density. The spline of each new front edge, free at its ends, fell inside the circle
// over its end intervals by 0.35 % of the radius, and each vertex stood out of the front.
TEST_F(CrkGrowFlaw, GrownClosedFrontKeepsItsCircleNextToItsVertices)
{
  const float ri = 0.1f, ro = 0.15f, ext = 0.02f;
  OdcObject crk = insert_donut(ri, ro);
  ASSERT_NE(crk, 0u);
  ThreeDCrkData(crk)->tolerance = kTol;
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  float spread = 0;
  const int outer = front_radius(crk, 0, &spread) > front_radius(crk, 1, &spread) ? 0 : 1;
  std::vector<GeoPoint> pts;
  ASSERT_NO_FATAL_FAILURE(grow_evenly(crk, outer, 24, ext, &pts));
  check_step("grown");
  ASSERT_EQ(crk_send(crk, "fillFrontLists"), 1);
  int grown = -1;
  for (int frt = 0; frt < 2; frt++)
    if (front_radius(crk, frt, &spread) > ro)
      grown = frt;
  ASSERT_GE(grown, 0);
  const FrontData g = front_points(crk, grown, 192);
  float worst = 0;
  for (int i = 0; i < g.n; i++)
    worst = std::max(worst, std::fabs(radius(g.pts[i]) - (ro + ext)));
  EXPECT_LT(worst, 1e-3f * (ro + ext));
}

} // namespace
