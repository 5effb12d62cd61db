// Rings and rosettes of sample points around a crack front, the J-integral from finite-element
// displacements at the rosette points, the solver child run and the crack-closure arithmetic.
#include "CrkObj/crk_jint.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/jint.h"
#include "CrkObj/test/crk_fem_double.h"
#include "CrkObj/test/crk_penny_fixture.h"
#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Host/host_pending.h"
#include "Host/host_value_dialogs.h"
#include "Pos/test/pos_ait_fixture.h"
#include "Red/red_adj.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Sas/sas_sgquery.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace crk_penny;
using crksup::add;
using crksup::dist;
using crksup::scale;
using crksup::unit;

namespace {

constexpr float kE = 2.0e5f, kNu = 0.3f;

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// In-plane polar place (r, angle in degrees) of q about p in frame b.
void
polar(const GeoPoint &p, const LocBasis &b, const GeoPoint &q, float *r, float *deg)
{
  const GeoPoint d = sub(q, p);
  const float x = dot(d, b.e1), y = dot(d, b.e2);
  *r = std::sqrt(x * x + y * y);
  float a = std::atan2(y, x) * 180.0f / static_cast<float>(M_PI);
  *deg = a < 0 ? a + 360 : a;
}

// Same angle on the circle (0 and 360 alike).
float
angle_gap(float a, float b)
{
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

class CrkJint : public CrkPennyFixture {
protected:
  void SetUp() override
  {
    if (penny) {
      CrkPennyShape s;
      s.sides = 12; // every side takes three points at least: the plots keep 64
      s.side = sMain;
      build(s);
    } else {
      CrkThroughShape s;
      s.side = sMain;
      s.mate_gap = mate_gap;
      build(s);
    }
    ASSERT_EQ(send(crk, "fillFrontLists"), 1);
    ASSERT_EQ(send(crk, "setCrackTolerance"), 1);
    ASSERT_EQ(send(crk, "setNumCrkFrntElems"), 1);
    gasMatProps mp{};
    ASSERT_EQ(gas_GetMPs(0, &mp), gasTrue);
    mp.mp_handle->mat_type = 0;
    mp.mp_handle->E11 = kE;
    mp.mp_handle->v12 = kNu;
    lstHandle el = nullptr;
    send(crk, "getFrontELST", 0, ptr(&el));
    ASSERT_NE(el, nullptr);
    lstPtr d = nullptr;
    lstRETRIEVE(el, lstFIRST(el), &d);
    edge = *reinterpret_cast<Edge **>(d);
    host_value_answers(nullptr, 0);
    host_value_dialogs_accept(1);
    host_jint_options_preset(nullptr);
    jint_SetPlnMode(JINT_PLANE_STRAIN);
    elc_Init();
  }
  void TearDown() override
  {
    crk_set_test_mrp(nullptr);
    host_prompt_preset(nullptr);
    jint_SetPlnMode(JINT_PLANE_STRAIN);
    CrkPennyFixture::TearDown();
  }
  ThreeDCrkPart *part()
  {
    return ThreeDCrkData(crk);
  }
  SifResp &resp()
  {
    return part()->sif_resp[0];
  }
  // The front's points lie at x = +-1 with the crack on |x| < 1.
  static bool into_crack(const GeoPoint &p, const LocBasis &b)
  {
    return dot(b.e1, GeoPoint{-p.x, 0, 0}) > 0;
  }
  int grids(int loc, int *count, JPts **g, bool sym = false)
  {
    const DgbCrkJIntOpt opt{loc, 4, 0.05f, 1, 0};
    host_jint_options_preset(&opt);
    return sym ? static_cast<int>(SymCrkGetFEMJIntegralPts(crk, "getFEMJIntegralPts", ptr(edge),
                                                           ptr(count), ptr(g), 0, 0, 0))
               : send(crk, "getFEMJIntegralPts", ptr(edge), ptr(count), ptr(g));
  }
  Edge *edge = nullptr;
  bool penny = false;
  float mate_gap = 0.0f;
};

TEST_F(CrkJint, RingsHoldTheirAngleStepsAndTheFilesMatchTheirGoldens)
{
  struct Case {
    float step;
    int per_ring;
  };
  for (const Case c : {Case{50, 6}, Case{180, 1}, Case{45, 7}}) {
    SCOPED_TRACE(c.step);
    const double answers[] = {4, c.step, 0.05};
    host_value_answers(answers, 3);
    host_prompt_preset("jint_rings");
    ASSERT_EQ(send(crk, "getPtsAroundCrkFrt", ptr(edge)), 1);
    const int n = resp().n_sdv + 1;
    std::ifstream in("jint_rings.pts");
    std::string line;
    int ring = -1, count = 0, points = 0;
    while (std::getline(in, line)) {
      if (line.rfind("front point number ", 0) == 0) {
        EXPECT_EQ(std::atoi(line.c_str() + 19), ++ring);
        count = 0;
        continue;
      }
      float x, y, z;
      if (ring < 0 || std::sscanf(line.c_str(), " %f %f %f", &x, &y, &z) != 3)
        continue;
      float r, a;
      polar(resp().pt_list[ring], resp().loc_triad[ring], GeoPoint{x, y, z}, &r, &a);
      EXPECT_NEAR(r, 0.05f, 1e-5f);
      EXPECT_LT(angle_gap(a, c.step * ++count), 1e-2f);
      points++;
    }
    EXPECT_EQ(ring, n - 1);
    EXPECT_EQ(points, n * c.per_ring);
    const std::string tul = slurp("jint_rings.pts.tul");
    EXPECT_EQ(tul.rfind("cd_dump_stress_at_points\n" + std::to_string(n * c.per_ring) + "\n", 0),
              0u);
    EXPECT_NE(tul.find("jint_rings.pts.tul.pt_stress\n"), std::string::npos);
    if (c.step == 45) {
      EXPECT_EQ(slurp("jint_rings.pts"), slurp(CRK_GOLDEN_DIR "/jint_rings.pts"));
      EXPECT_EQ(tul, slurp(CRK_GOLDEN_DIR "/jint_rings.pts.tul"));
    }
  }
  // A step above 180 leaves no ring point; nothing is asked for a file.
  const double wide[] = {4, 200, 0.05};
  host_value_answers(wide, 3);
  EXPECT_EQ(send(crk, "getPtsAroundCrkFrt", ptr(edge)), 0);
  EXPECT_EQ(host_value_dialog_calls(), 2);
  std::remove("jint_rings.pts");
  std::remove("jint_rings.pts.tul");
}

TEST_F(CrkJint, RosettesSitWhereTheOptionsSayWithTheirAnglesIntoTheCrack)
{
  // Mid-element: one rosette a mesh front edge; mesh nodes: one a mesh front vertex; geometry
  // points: the front's subdivision points.
  struct Case {
    int loc;
    bool sym;
    int count;
  };
  const int segs = CrkThroughShape{}.segments;
  for (const Case c :
       {Case{0, false, segs}, Case{2, false, segs + 1}, Case{1, false, 0}, Case{1, true, 0}}) {
    SCOPED_TRACE(c.loc * 10 + c.sym);
    int count = -1;
    JPts *g = nullptr;
    ASSERT_EQ(grids(c.loc, &count, &g, c.sym), 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(count, c.count ? c.count : resp().n_sdv + 1);
    EXPECT_EQ(part()->crk_options->n_sdv, c.loc == 1 ? 4 : count - 1 + (c.loc == 0));
    const int rays = c.sym ? 5 : 9;
    for (int i = 0; i < count; i++) {
      const JPts &j = g[i];
      EXPECT_FLOAT_EQ(j.radius, 0.05f);
      EXPECT_TRUE(into_crack(j.pts[0], j.triad));
      for (int k = 0; k < rays; k++)
        for (int ring = 0; ring < 2; ring++) {
          float r, a;
          polar(j.pts[0], j.triad, j.pts[1 + k + ring * rays], &r, &a);
          EXPECT_NEAR(r, ring ? 0.05f : 0.0125f, 1e-5f);
          EXPECT_LT(angle_gap(a, kJintRingAngles[k]), 1e-2f);
        }
      for (int k = 0; k + 1 < rays; k++) {
        const GeoPoint m = scale(add(j.pts[1 + rays + k], j.pts[2 + rays + k]), 0.5f);
        EXPECT_LT(dist(m, j.pts[1 + 2 * rays + k]), 1e-6f);
      }
    }
    utl_free(g);
  }
  // Cancel, or a radius of 0, builds nothing.
  int count = 7;
  JPts *g = nullptr;
  const DgbCrkJIntOpt flat{1, 4, 0.0f, 1, 0};
  host_jint_options_preset(&flat);
  EXPECT_EQ(send(crk, "getFEMJIntegralPts", ptr(edge), ptr(&count), ptr(&g)), 0);
  host_value_dialogs_accept(0);
  EXPECT_EQ(send(crk, "getFEMJIntegralPts", ptr(edge), ptr(&count), ptr(&g)), 0);
  EXPECT_EQ(g, nullptr);
}

// ---- The finite-element results at the rosette points: every rosette point a node of a slab of
// 6-node wedges around its front point, valued by the plane-strain near-tip field.

struct TipField {
  double KI, KII;
  // Displacement in the rosette's frame (x ahead of the front, y the crack normal) at polar
  // (r, phi) with phi from -180 (face at node 1) to 180 (face at node 9).
  GeoPoint at(double r, double phi_deg) const
  {
    const double mu = kE / (2 * (1 + kNu)), kappa = 3 - 4 * kNu, t = phi_deg * M_PI / 180;
    const double f = std::sqrt(r / (2 * M_PI)) / (2 * mu);
    const double c = std::cos(t / 2), s = std::sin(t / 2);
    const double ux = f * (KI * c * (kappa - 1 + 2 * s * s) + KII * s * (kappa + 1 + 2 * c * c));
    const double uy = f * (KI * s * (kappa + 1 - 2 * c * c) - KII * c * (kappa - 1 - 2 * s * s));
    return {static_cast<float>(ux), static_cast<float>(uy), 0};
  }
};

elcHandle *
rosette_mesh(const JPts *g, int count, const TipField &field, int drop_grid = -1)
{
  const float slab = 1e-3f;
  const int nn = count * 54, per = 32, ne = count * per;
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = nn;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(nn, sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(nn, sizeof(elcNodeResp)));
  m->num_fvs_per_node = 4;
  m->node_resp_code = static_cast<int *>(utl_calloc(4, sizeof(int)));
  for (int c = 0; c < 3; c++)
    m->node_resp_code[c] = c + 1;
  m->node_resp_code[3] = 200;
  m->num_elems = ne;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(ne, sizeof(elcElemInfo)));
  m->num_crk_elems = count * 8;
  m->crk_elems = static_cast<int *>(utl_calloc(count * 8, sizeof(int)));
  m->crk_elem_flags = static_cast<int *>(utl_calloc(count * 8, sizeof(int)));
  int crk_k = 0;
  for (int i = 0; i < count; i++) {
    const JPts &j = g[i];
    // The rosette's frame: x ahead of the front (against e1), y the normal.
    const GeoPoint ex = scale(j.triad.e1, -1), ey = j.triad.e2, ez = unit(cross(ex, ey));
    for (int k = 0; k < 27; k++) {
      double r = 0, phi = 0;
      if (k >= 1 && k <= 18) {
        r = k <= 9 ? j.radius / 4 : j.radius;
        phi = 180 - kJintRingAngles[(k - 1) % 9];
      } else if (k >= 19) {
        r = j.radius * std::cos(M_PI / 8);
        phi = 180 - (kJintRingAngles[k - 19] + kJintRingAngles[k - 18]) / 2;
      }
      const GeoPoint u = k == 0 ? GeoPoint{0, 0, 0} : field.at(r, phi);
      const GeoPoint d = add(scale(ex, u.x), scale(ey, u.y));
      for (int layer = 0; layer < 2; layer++) {
        const int node = i * 54 + layer * 27 + k;
        const GeoPoint p = add(j.pts[k], scale(ez, layer ? -slab : slab));
        m->node_info[node] = {node + 1, {p.x, p.y, p.z}};
        m->node_resp[node].node_num = node + 1;
        m->node_resp[node].real_resp = 1;
        auto *v = static_cast<float *>(utl_calloc(4, sizeof(float)));
        v[0] = d.x, v[1] = d.y, v[2] = d.z;
        m->node_resp[node].resp_value = v;
      }
    }
    for (int e = 0; e < 8; e++) {
      const int tris[4][3] = {{0, e + 1, e + 2},
                              {e + 1, 10 + e, 19 + e},
                              {e + 1, 19 + e, e + 2},
                              {e + 2, 19 + e, 11 + e}};
      for (int t = 0; t < 4; t++) {
        const int idx = i * per + e * 4 + t;
        auto *conn = static_cast<int *>(utl_calloc(6, sizeof(int)));
        for (int layer = 0; layer < 2; layer++)
          for (int c = 0; c < 3; c++)
            conn[layer * 3 + c] = i * 54 + layer * 27 + tris[t][c] + 1;
        // A hole in the mesh: the sector whose outer chord holds point 22 has no elements, so
        // that point alone finds none.
        const Mesh_type type = i == drop_grid && e == 3 ? NO_ELEMENT : W6;
        m->elem_info[idx] = {idx + 1, type, 1, 6, conn, {}, {}};
        if (e == 0 || e == 7) {
          m->crk_elems[crk_k] = idx;
          m->crk_elem_flags[crk_k++] = e == 0 ? 3 : 4;
        }
      }
    }
  }
  m->num_crk_elems = crk_k;
  m->tol = 1e-4f;
  gas_HashMRP(&m);
  return m;
}

TEST_F(CrkJint, FiniteElementJIntegralGivesTheFieldsFactorsAndFailsOnlyWhereAQueryFails)
{
  const TipField field{40.0, 15.0};
  int count = 0;
  JPts *g = nullptr;
  ASSERT_EQ(grids(1, &count, &g), 1);
  ASSERT_GE(count, 3);
  crk_set_test_mrp(rosette_mesh(g, count, field, count / 2));
  host_dialog.plots = 0;
  ASSERT_EQ(send(crk, "computeFEMJIntegral", ptr(edge), count, ptr(g)), 1);
  ASSERT_EQ(host_dialog.plots, 4);
  // Plot order: K_II and K_I of the domain integral, then of the correlation.
  const float *kii = host_dialog.plot_y[0], *ki = host_dialog.plot_y[1];
  const float *dc_ii = host_dialog.plot_y[2], *dc_i = host_dialog.plot_y[3];
  EXPECT_STREQ(host_dialog.plot_titles[1], host_dialog.plot_titles[0]);
  for (int i = 0; i < count; i++) {
    SCOPED_TRACE(i);
    if (i == count / 2) {
      // The point whose chord node was moved away: all four values 0.
      EXPECT_EQ(ki[i], 0.0f);
      EXPECT_EQ(kii[i], 0.0f);
      EXPECT_EQ(dc_i[i], 0.0f);
      EXPECT_EQ(dc_ii[i], 0.0f);
      continue;
    }
    EXPECT_NEAR(ki[i], field.KI, 0.02 * field.KI);
    EXPECT_NEAR(kii[i], field.KII, 0.02 * field.KII);
    EXPECT_NEAR(dc_i[i], field.KI, 0.02 * field.KI);
    EXPECT_NEAR(dc_ii[i], field.KII, 0.02 * field.KII);
    // Frames and points now in frame coordinates: point 10 lies behind the tip.
    EXPECT_LT(g[i].pts[10].x - g[i].pts[0].x, -0.04f);
  }
  const float *csi = resp().csi;
  EXPECT_GE(csi[0], 0.0f);
  for (int i = 1; i < count; i++)
    EXPECT_GT(csi[i], csi[i - 1]);
  EXPECT_LE(csi[count - 1], 1.0f);
  // Without results nothing is computed.
  crk_set_test_mrp(nullptr);
  EXPECT_EQ(send(crk, "computeFEMJIntegral", ptr(edge), count, ptr(g)), 0);
  utl_free(g);
}

class CrkJintPenny : public CrkJint {
protected:
  CrkJintPenny()
  {
    penny = true;
  }
};

TEST_F(CrkJintPenny, PennyInTensionGivesSneddonsFactorAlongItsFront)
{
  // Near the front of a penny of radius 1 under tension sigma the opening field is the plane-strain
  // mode I field of K_I = 2 sigma sqrt(a / pi).
  const double sigma = 100, KI = 2 * sigma * std::sqrt(1.0 / M_PI);
  int count = 0;
  JPts *g = nullptr;
  ASSERT_EQ(grids(1, &count, &g), 1);
  ASSERT_GE(count, 8);
  ASSERT_LE(count, 64);
  crk_set_test_mrp(rosette_mesh(g, count, TipField{KI, 0}));
  host_dialog.plots = 0;
  ASSERT_EQ(send(crk, "computeFEMJIntegral", ptr(edge), count, ptr(g)), 1);
  ASSERT_EQ(host_dialog.plots, 4);
  for (int i = 0; i < count; i++) {
    EXPECT_NEAR(host_dialog.plot_y[1][i], KI, 0.02 * KI) << i;
    EXPECT_NEAR(host_dialog.plot_y[0][i], 0, 0.02 * KI) << i;
  }
  utl_free(g);
}

TEST_F(CrkJint, RingCentreMovesTowardTheEdgeMiddleAndGivesUpOutsideTheSolid)
{
  // The fixture has no solid: every ring lies outside it, so the move gives up after its bound.
  GeoPoint p, p1;
  segLineEndPts(edge, &p, &p1);
  LocBasis b{{p.x > 0 ? -1.0f : 1.0f, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  GeoPoint ring[15];
  testing::internal::CaptureStdout();
  EXPECT_EQ(MovePtOffTip(&p, &b, edge, ring, 0.05, 0.04), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("after 50 moves"), std::string::npos);
  // The ring still went round the moved centre in the edge's frame.
  const GeoPoint centre = scale(add(ring[10], ring[14]), 0.5f);
  for (int k = 0; k < 15; k++) {
    float r, a;
    polar(centre, b, ring[k], &r, &a);
    EXPECT_NEAR(r, 0.05f, 1e-5f);
    EXPECT_LT(angle_gap(a, kJintTulAngles[k]), 1e-2f);
  }
  EXPECT_GT(dist(centre, p), 0.0f);
}

// ---- The console road of the solver evaluation. The fixture has no solid and no analysis
// model: the end rings cannot move inward and no crack-face displacement is found, so every
// point of the evaluation is reported failed.

class CrkJintConsole : public CrkJint {
protected:
  // Runs the method with these console answers on standard input; its output in out.
  int run(const char *sel, const char *answers)
  {
    FILE *in = std::tmpfile();
    std::fputs(answers, in);
    std::rewind(in);
    FILE *saved = stdin;
    stdin = in;
    testing::internal::CaptureStdout();
    const int rc = send(crk, sel, ptr(edge));
    out = testing::internal::GetCapturedStdout();
    stdin = saved;
    std::fclose(in);
    return rc;
  }
  static int count(const std::string &text, const std::string &what)
  {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      n++;
    return n;
  }
  std::string out;
};

TEST_F(CrkJintConsole, JIntegralPointsFileAndItsDisplacementsRoundTrip)
{
  const double answers[] = {4};
  host_value_answers(answers, 1);
  host_prompt_preset("jint_ring");
  ASSERT_EQ(run("getJIntegralPts", ""), 1);
  const int n = resp().n_sdv + 1;
  EXPECT_EQ(count(out, "MovePtOffTip"), 2);
  EXPECT_EQ(slurp("jint_ring.tulpts"), slurp(CRK_GOLDEN_DIR "/jint_ring.tulpts"));
  EXPECT_EQ(slurp("jint_ring.tulpts")
                .rfind("cd_dump_disp_at_points\n" + std::to_string(15 * n) + "\n", 0),
            0u);

  // Displacement records in the file's order; the front is rebuilt to the file's count.
  {
    std::ofstream f("jint_ring.tul.pt_disp");
    f << "points at " << 15 * n << " disp\n";
    for (int k = 0; k < 15 * n; k++)
      f << "p " << k << " 0 0 0 u " << 0.001 * k << " 0 0\n";
  }
  EXPECT_EQ(run("computeJIntegral", "jint_ring\n"), 0);
  EXPECT_NE(out.find("n_sdv=" + std::to_string(n) + "\n"), std::string::npos);
  EXPECT_EQ(count(out, "emod=200000 nu=0.3\n"), n);
  EXPECT_EQ(count(out, "K1=999.900000, K2=999.900000, K3=999.900000\n"), n);
  EXPECT_NE(out.find("0.014 0 0\n"), std::string::npos);
  EXPECT_FLOAT_EQ(resp().emod[n - 1], kE);
  // A record short or a count that is no multiple of 15: refused before any factor.
  {
    std::ofstream f("jint_ring.tul.pt_disp");
    f << "points at 74 disp\n";
  }
  EXPECT_EQ(run("computeJIntegral", "jint_ring\n"), 0);
  EXPECT_EQ(out.find("K1="), std::string::npos);
  EXPECT_EQ(run("computeJIntegral", "missing_file\n"), 0);
  EXPECT_NE(out.find("Error opening file missing_file.tul.pt_disp\n"), std::string::npos);
  std::remove("jint_ring.tulpts");
  std::remove("jint_ring.tul.pt_disp");
}

TEST_F(CrkJintConsole, CrackClosurePointsFileAndAFrontWithoutOpeningsFails)
{
  ASSERT_EQ(run("getUCCIPts", "4\n8\n0.04\nucci\n"), 1);
  const int n = resp().n_sdv + 1;
  EXPECT_EQ(slurp("ucci.tul"), slurp(CRK_GOLDEN_DIR "/ucci.tul"));
  EXPECT_EQ(
      slurp("ucci.tul").rfind("cd_dump_stress_at_points\n" + std::to_string(16 * n) + "\n", 0), 0u);
  // An answer that is not a number keeps the subdivisions; the line's excess is dropped.
  {
    std::ofstream f("ucci.tul.pt_stress");
    f << "stress at " << 16 * n << " points\n";
    for (int k = 0; k < 16 * n; k++)
      f << "0 0 0 0 0 0 " << 100 + k << " 0 0\n";
  }
  const std::string longline(120, '9');
  EXPECT_EQ(run("computeUCCI", ("many\n8 " + longline + "\n0.04\nucci\n").c_str()), 0);
  EXPECT_EQ(part()->crk_options->n_sdv, 4);
  EXPECT_EQ(count(out, "Point on front: "), n);
  EXPECT_EQ(
      count(out, "Mode I, II, and III SIFS:   999.90000000,   999.90000000,   999.90000000\n"), n);
  // The file must hold two points an interval at every front point.
  EXPECT_EQ(run("computeUCCI", "4\n7\n0.04\nucci\n"), 0);
  EXPECT_EQ(out.find("Point on front"), std::string::npos);
  EXPECT_EQ(run("getUCCIPts", "4\n0\n"), 0);
  std::remove("ucci.tul");
  std::remove("ucci.tul.pt_stress");
}

// ---- The solver child run.

class CrkJintRun : public testing::Test {
protected:
  void SetUp() override
  {
    old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (std::string(CRK_TUL_STANDIN_DIR) + ":" + old_path).c_str(), 1);
    setenv("CRK_TUL_EXPECT", "tul_gauss dump jint bar.tulpts.tul foo.l.tulout", 1);
  }
  void TearDown() override
  {
    setenv("PATH", old_path.c_str(), 1);
    unsetenv("CRK_TUL_EXPECT");
    unsetenv("CRK_TUL_STATUS");
  }
  // Runs the method with these console answers on standard input.
  int run(const char *answers)
  {
    FILE *in = std::tmpfile();
    std::fputs(answers, in);
    std::rewind(in);
    FILE *saved = stdin;
    stdin = in;
    testing::internal::CaptureStdout();
    const int rc = static_cast<int>(DoJIntegralTUL(0, "doJIntegralTUL", 0, 0, 0, 0, 0, 0));
    out = testing::internal::GetCapturedStdout();
    stdin = saved;
    std::fclose(in);
    return rc;
  }
  std::string old_path, out;
};

TEST_F(CrkJintRun, SolverStartsWithItsWordsAndItsStatusDecides)
{
  EXPECT_EQ(run("foo.l.tulout\nbar.tulpts\n"), 1);
  EXPECT_NE(out.find("Finished computing displacements!"), std::string::npos);
  // Other words (the stand-in checks them) or a failing solver: 0 without a message.
  EXPECT_EQ(run("other.l.tulout\nbar.tulpts\n"), 0);
  setenv("CRK_TUL_STATUS", "1", 1);
  EXPECT_EQ(run("foo.l.tulout\nbar.tulpts\n"), 0);
  EXPECT_EQ(out.find("Finished"), std::string::npos);
  // No answers: nothing starts.
  EXPECT_EQ(run(""), 0);
}

// ---- The crack-closure arithmetic on the exact near-tip field.

TEST(CrkUcci, ExactFieldGivesItsFactorsInEveryWindowWithNoDeviation)
{
  const int n_integ = 14;
  const float ell = 0.7f, E = kE, nu = kNu;
  const double K[3] = {50, 20, 10}, h = double(ell) / n_integ;
  for (int num = 8; num <= n_integ; num++) {
    const double da = num * double(ell) / n_integ;
    std::vector<UCCI_data> st(n_integ), dp(n_integ);
    for (int m = 0; m < 3; m++) {
      const double p = m < 2 ? 1 - double(nu) * nu : 1 + double(nu);
      for (int s = 0; s < n_integ; s++)
        for (int k = 0; k < 2; k++) {
          const double x = (s + (k == 0 ? 0.2113248 : 0.7886751)) * h;
          double sg, dl;
          field1(x, K[m], da, p, E, &sg, &dl);
          st[s].val[m][k] = sg;
          // The opening that pairs with x: record s + n_integ - num.
          const int r = s + n_integ - num;
          if (r >= 0 && r < n_integ)
            dp[r].val[m][k] = dl;
        }
    }
    for (int i1 = int(0.25 * num); i1 <= int(0.4285714285714286 * num); i1++) {
      SCOPED_TRACE(num * 100 + i1);
      const int i2 = num - i1;
      double fmult = 0, k[3], rms[3], mixed = -1;
      get_mult1(i1, i2, num, da, &fmult);
      get_sif(i1, i2, num, n_integ, ell, nu, E, fmult, st.data(), dp.data(), k);
      for (int m = 0; m < 3; m++)
        EXPECT_NEAR(k[m], K[m], 2e-5 * K[m]);
      deviation(i1, i2, num, n_integ, ell, nu, E, fmult, k, st.data(), dp.data(), rms, &mixed);
      // In percent: what is left is the part in 1e5 of the integral of fmult.
      for (int m = 0; m < 3; m++)
        EXPECT_LT(rms[m], 5e-3);
      EXPECT_LT(mixed, 5e-3);
    }
  }
}

TEST(CrkUcci, StressRotationAndCosines)
{
  // Axes e1 = x, e3 = z, e2 = -y (rows 1, 2, 3; the last one of length 2) of the stress
  // (xx, yy, zz, xy, yz, zx).
  const double axes[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -2, 0}};
  double dc[3][3];
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      direction_cosine(axes[r][0], axes[r][1], axes[r][2], c == 0, c == 1, c == 2, &dc[r][c]);
  EXPECT_DOUBLE_EQ(dc[2][1], -1.0);
  double sigma[6] = {1, 2, 3, 4, 5, 6}, str[3];
  stress_transform(dc, sigma, str);
  EXPECT_DOUBLE_EQ(str[0], 2);  // yy
  EXPECT_DOUBLE_EQ(str[1], -4); // (-y, x): -xy
  EXPECT_DOUBLE_EQ(str[2], -5); // (z, -y): -yz
}

// ---- The console road on a crack with both faces in the analysis tables: the through crack's
// strip (the main side) over a copy of it 1e-3 below (the other side), mesh face for mesh face.
// The two faces carry the exact near-tip field of one front; the point files carry it too.

struct ExactTip {
  double KI, KII, KIII;
  // Displacement in the frame (x ahead of the front, y the crack normal, z along the front) at
  // polar (r, phi), phi from -180 (the main face) to 180 (the other face); plane strain.
  GeoPoint local(double r, double phi_deg) const
  {
    const GeoPoint u = TipField{KI, KII}.at(r, phi_deg);
    const double mu = kE / (2 * (1 + kNu));
    const double w = 2 * KIII / mu * std::sqrt(r / (2 * M_PI)) * std::sin(phi_deg * M_PI / 360);
    return {u.x, u.y, static_cast<float>(w)};
  }
  // The same in global coordinates about a front point of frame b (e1 into the crack).
  GeoPoint global(const LocBasis &b, double r, double phi_deg) const
  {
    const GeoPoint ex = scale(b.e1, -1), ey = b.e2, ez = unit(cross(ex, ey));
    const GeoPoint u = local(r, phi_deg);
    return add(add(scale(ex, u.x), scale(ey, u.y)), scale(ez, u.z));
  }
};

class CrkJintMated : public CrkJintConsole {
protected:
  static constexpr float kGap = 1e-3f;
  CrkJintMated()
  {
    mate_gap = kGap;
  }
  // Fills the analysis tables: on each face, behind the front of point 0's frame, the face's
  // displacement of the exact field at radius R scaled with the distance from the front
  // (linear, so that the elements give it exactly at every point of the faces), or with the
  // exact square root when sqrt_faces is set; 0 near the other front. Both faces also slide
  // by shear * y along x.
  void fill_faces(const ExactTip &tip, float R, bool sqrt_faces, float shear = 0)
  {
    const LocBasis b = resp().loc_triad[0];
    const float front_x = resp().pt_list[0].x;
    std::array<int, 3> codes{};
    for (int k = 0; k < 3; k++)
      codes[k] = aitElc->node_resp_code[k];
    pos_fixture_fill(0, [&](const Elc3DVect &c, int code, int) {
      const int k = static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
      if (k == 3 || c.x * front_x <= 0)
        return 0.0f;
      const double behind = std::fabs(front_x) - std::fabs(c.x);
      const GeoPoint u = c.z < -kGap / 2 ? tip.global(b, R, 180) : tip.global(b, R, -180);
      const double f = sqrt_faces ? std::sqrt(std::max(behind, 0.0) / R) : behind / R;
      return static_cast<float>(f * (k == 0   ? u.x
                                     : k == 1 ? u.y
                                              : u.z) +
                                (k == 0 ? shear * c.y : 0));
    });
    int bem = 0;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
  }
  // Takes the mates away from the mesh faces with a corner at y >= y0: there a face query
  // finds one side only.
  static void unmate_from(float y0)
  {
    red_setmodel(MSH_MODEL);
    for (Face *f : red_hier_faces(MSH_MODEL)) {
      Face *mate = sas_GetMateFace(f);
      int n = 0;
      red_g_nvf(f, &n);
      std::vector<Vertex *> vs(static_cast<size_t>(n));
      red_g_vflist(f, vs.data(), n);
      if (mate &&
          std::any_of(vs.begin(), vs.end(), [&](Vertex *v) { return red_q_xyz(v).y >= y0; })) {
        sas_SetMateFace(f, nullptr);
        sas_SetMateFace(mate, nullptr);
      }
    }
    red_setmodel(GEO_MODEL);
  }
  // The factors of each front point in the method's output, in the format's order.
  std::vector<std::array<double, 3>> factors(const char *format) const
  {
    std::vector<std::array<double, 3>> found;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      std::array<double, 3> k{};
      if (std::sscanf(line.c_str(), format, &k[0], &k[1], &k[2]) == 3)
        found.push_back(k);
    }
    return found;
  }
};

// Every end ring moves inward on the first try once a solid (a cube far around the strip)
// holds the rings; the cube's elements lie far from every query.
void
add_solid_around()
{
  for (RedBlockFace f : red_block_faces(RedBlock::Cube)) {
    for (float &c : f.corners)
      c = 6 * c - 3;
    Face *g = nullptr;
    ASSERT_EQ(red_block_add(f, &g), 1);
  }
}

TEST_F(CrkJintMated,
       SolverJIntegralOfTheExactFieldGivesItsFactorsAndFailsWhereARingOrAFaceIsMissing)
{
  const ExactTip tip{40, 15, 10};
  const double answers[] = {4, 4};
  host_value_answers(answers, 2);
  host_prompt_preset("jint_mated");
  ASSERT_EQ(run("getJIntegralPts", ""), 1);
  const int n = resp().n_sdv + 1;
  const float R = part()->tolerance;
  ASSERT_GE(n, 3);
  // A straight front: every point has point 0's frame.
  for (int i = 1; i < n; i++)
    EXPECT_LT(dist(resp().loc_triad[i].e2, resp().loc_triad[0].e2), 1e-6f);
  // The ring values of the field at the centres of the rings in the points file: the front
  // point, or where the end ring was moved to. The faces slide by shear * y along x, the same
  // at every point of a ring (the rings stand across the front): that leaves the factors
  // alone where a grid stands on its ring's centre, and not elsewhere.
  const float shear = 2e-5f;
  auto write_disp = [&] {
    std::ifstream pts("jint_mated.tulpts");
    std::string line;
    std::getline(pts, line);
    std::getline(pts, line);
    std::vector<GeoPoint> ring(static_cast<size_t>(15 * n));
    for (GeoPoint &q : ring)
      ASSERT_TRUE(pts >> q.x >> q.y >> q.z);
    std::ofstream f("jint_mated.tul.pt_disp");
    f << "points at " << 15 * n << " disp\n";
    char rec[160];
    for (int i = 0; i < n; i++) {
      const float y = 0.5f * (ring[15 * i + 10].y + ring[15 * i + 14].y);
      for (int k = 0; k < 15; k++) {
        GeoPoint u = tip.global(resp().loc_triad[i], R, 180 - kJintTulAngles[k]);
        u.x += shear * y;
        std::snprintf(rec, sizeof rec, "p %d 0 0 0 u %.9g %.9g %.9g\n", 15 * i + k, u.x, u.y, u.z);
        f << rec;
      }
    }
  };
  fill_faces(tip, R, false, shear);
  write_disp();
  // The rosette of the exact field in its own frame: what the files and the tables must give.
  GeoPoint lp[27], ld[27];
  for (int k = 0; k < 27; k++) {
    const double r = k == 0 ? 0 : k <= 9 ? R / 4 : R;
    const double theta = k == 0    ? 0
                         : k <= 18 ? kJintRingAngles[(k - 1) % 9]
                                   : kJintTulAngles[k - 12];
    const double phi = (180 - theta) * M_PI / 180;
    lp[k] = {static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)), 0};
    ld[k] = k == 0 ? GeoPoint{0, 0, 0} : tip.local(r, 180 - theta);
  }
  double G[2], ref[3], DC[3];
  T6Jintegral(lp, ld, kE, kNu, R, G, ref, DC);
  // The domain integral over the eight quadratic sectors is itself 0.51 % (K_I) and 0.21 %
  // (K_II) above the field's factors: its quadratic interpolation of the field over 45 degrees.
  EXPECT_NEAR(ref[0], tip.KI, 0.01 * tip.KI);
  EXPECT_NEAR(ref[1], tip.KII, 0.01 * tip.KII);
  // Points whose factors must be those of the rosette, K_III (by correlation) the field's;
  // the others fail.
  auto expect_factors = [&](const std::vector<bool> &good) {
    const auto K = factors("K1=%lf, K2=%lf, K3=%lf");
    ASSERT_EQ(K.size(), good.size());
    for (size_t i = 0; i < K.size(); i++) {
      SCOPED_TRACE(i);
      if (!good[i]) {
        for (double k : K[i])
          EXPECT_DOUBLE_EQ(k, 999.9);
        continue;
      }
      EXPECT_NEAR(K[i][0], ref[0], 1e-5 * tip.KI);
      EXPECT_NEAR(K[i][1], ref[1], 1e-5 * tip.KI);
      EXPECT_NEAR(K[i][2], tip.KIII, 1e-5 * tip.KIII);
    }
  };
  std::vector<bool> good(static_cast<size_t>(n), true);
  // No solid: the end points' rings cannot be moved into one, those two fail.
  good.front() = good.back() = false;
  EXPECT_EQ(run("computeJIntegral", "jint_mated\n"), 0);
  expect_factors(good);

  // In a solid the end rings move inward along the front (the points file has them off the
  // strip's edge) and the end points' grids follow them.
  add_solid_around();
  ASSERT_EQ(run("getJIntegralPts", ""), 1);
  EXPECT_EQ(out.find("MovePtOffTip"), std::string::npos);
  {
    std::ifstream in("jint_mated.tulpts");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    for (int k = 0; k < 15; k++) {
      float x, y, z;
      ASSERT_TRUE(in >> x >> y >> z);
      EXPECT_GT(y, resp().pt_list[0].y);
      EXPECT_LT(y, resp().pt_list[1].y);
    }
  }
  fill_faces(tip, R, false, shear);
  write_disp();
  good.front() = good.back() = true;
  EXPECT_EQ(run("computeJIntegral", "jint_mated\n"), 1);
  expect_factors(good);

  // Without the other face from the last interior point on, the points there fail; the end
  // point's query finds the one face only as well.
  ASSERT_GT(resp().pt_list[n - 1].y, resp().pt_list[0].y);
  unmate_from(resp().pt_list[n - 2].y - 1e-4f);
  fill_faces(tip, R, false, shear);
  EXPECT_EQ(run("computeJIntegral", "jint_mated\n"), 0);
  good[static_cast<size_t>(n) - 2] = good.back() = false;
  expect_factors(good);
  std::remove("jint_mated.tulpts");
  std::remove("jint_mated.tul.pt_disp");
}

TEST_F(CrkJintMated, CrackClosureOfTheExactFieldGivesItsFactorsToTheFacesInterpolation)
{
  // Ten intervals of the mesh's size behind the front and ahead of it.
  const int n_integ = 10;
  const double ell = 0.4, h = ell / n_integ;
  const ExactTip tip{40, 15, 10};
  ASSERT_EQ(run("getUCCIPts", "4\n10\n0.4\nucci_mated\n"), 1);
  const int n = resp().n_sdv + 1;
  // The faces carry the square-root field at their nodes; between nodes the elements
  // interpolate it linearly, which limits the factors to a few parts in 10^4 here (the
  // stresses come exact from the file, the openings in single precision from the tables).
  fill_faces(tip, part()->tolerance, true);
  {
    std::ofstream f("ucci_mated.tul.pt_stress");
    f << "stress at " << n * 2 * n_integ << " points\n";
    char rec[256];
    for (int i = 0; i < n; i++) {
      const LocBasis &b = resp().loc_triad[i];
      const float e[3] = {b.e1.x, b.e1.y, b.e1.z}, nm[3] = {b.e2.x, b.e2.y, b.e2.z},
                  t[3] = {b.e3.x, b.e3.y, b.e3.z};
      for (int j = 0; j < n_integ; j++)
        for (double g : {0.2113248, 0.7886751}) {
          // sigma_yy, sigma_xy and sigma_yz of the field on the plane ahead, in global axes.
          const double c = 1 / std::sqrt(2 * M_PI * (j + g) * h);
          double S[3][3];
          for (int p = 0; p < 3; p++)
            for (int q = 0; q < 3; q++)
              S[p][q] = c * (tip.KI * nm[p] * nm[q] + tip.KII * (e[p] * nm[q] + nm[p] * e[q]) +
                             tip.KIII * (t[p] * nm[q] + nm[p] * t[q]));
          std::snprintf(rec, sizeof rec, "0 0 0 %.9g %.9g %.9g %.9g %.9g %.9g\n", S[0][0], S[0][1],
                        S[0][2], S[1][1], S[1][2], S[2][2]);
          f << rec;
        }
    }
  }
  EXPECT_EQ(run("computeUCCI", "4\n10\n0.4\nucci_mated\n"), 1);
  const auto K = factors("Mode I, II, and III SIFS: %lf, %lf, %lf");
  ASSERT_EQ(static_cast<int>(K.size()), n);
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(K[i][0], tip.KI, 1e-3 * tip.KI);
    EXPECT_NEAR(K[i][1], tip.KII, 1e-3 * tip.KII);
    EXPECT_NEAR(K[i][2], tip.KIII, 1e-3 * tip.KIII);
  }
  // Without the other face along the strip's far edge, the front point there fails alone; its
  // neighbour keeps its own factors.
  ASSERT_GT(resp().pt_list[n - 1].y, resp().pt_list[0].y);
  unmate_from(resp().pt_list[n - 1].y - 1e-4f);
  fill_faces(tip, part()->tolerance, true);
  EXPECT_EQ(run("computeUCCI", "4\n10\n0.4\nucci_mated\n"), 0);
  const auto F = factors("Mode I, II, and III SIFS: %lf, %lf, %lf");
  ASSERT_EQ(static_cast<int>(F.size()), n);
  for (int i = 0; i < n; i++)
    for (int m = 0; m < 3; m++)
      EXPECT_DOUBLE_EQ(F[i][m], i == n - 1 ? 999.9 : K[i][m]) << i << " " << m;
  std::remove("ucci_mated.tul");
  std::remove("ucci_mated.tul.pt_stress");
}

} // namespace
