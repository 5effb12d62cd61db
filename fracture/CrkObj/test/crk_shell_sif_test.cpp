// Factors of a shell-crack tip: the crack-closure integral over the node results of the plate's
// analysis tables, the T-stress by displacement pairs, and the contour integrals with the mode
// separation under the exact near-tip field.

#include "CrkObj/crk_shell.h"

#include "Ait/ait.h"
#include "CrkObj/crk_basis.h"
#include "CrkObj/jint.h"
#include "CrkObj/test/crk_shell_fixture.h"
#include "CrkObj/test/crk_tip_field.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace red_hedit_test;
using crk_shell_test::CrkShell;
using crk_shell_test::ptr;
using crk_shell_test::send;
using crk_tip_field::kPi;
using crk_tip_field::TipField;

constexpr float kE = 200.0f, kNu = 0.3f, kT = 0.1f;

std::vector<std::string> g_messages;
void
keep_message(MsgCode, const char *text)
{
  g_messages.emplace_back(text);
}

// The number after label in the captured text (NaN when the label is missing).
double
value_after(const std::string &out, const std::string &label)
{
  const size_t at = out.find(label);
  return at == std::string::npos ? std::nan("") : std::atof(out.c_str() + at + label.size());
}

class CrkShellSif : public CrkShell {
protected:
  void SetUp() override
  {
    CrkShell::SetUp();
    saved_hook_ = uikglobal.gbl_message;
    g_messages.clear();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook_;
    CrkShell::TearDown();
  }
  // The plate of 4 with the crack (1, 2) - (3, 2), one layer of thickness kT of a material of
  // modulus kE, and analysis tables of the given type with response storage.
  OdcObject cracked(int anal_type)
  {
    plate(4);
    const OdcObject a = two_tip();
    int gp = 0;
    gas_NewGPs("plate_gp", 1, &gp);
    gasLP lp{};
    EXPECT_TRUE(gas_GetGPs(gp, 0, &lp));
    lp.thickness = kT;
    EXPECT_TRUE(gas_SetGPs(gp, 0, &lp));
    gasMatProps mat{};
    EXPECT_TRUE(gas_GetMPs(lp.mp_num, &mat));
    if (mat.mp_handle) {
      mat.mp_handle->E11 = kE;
      mat.mp_handle->v12 = kNu;
    }
    for (Face *f : faces_of(GEO))
      sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), gp, 0, 0);
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    AitSetGblAnalParams(0, anal_type);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    EXPECT_EQ(AitInitialize(aitSET), 1);
    return a;
  }
  static void row(int node, const float *values, int n)
  {
    std::vector<int> slots(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
      slots[static_cast<size_t>(i)] = i;
    ASSERT_EQ(AitDefineNodeResponse(node, n, slots.data(), values), 1) << node;
  }
  UikGblMessage saved_hook_ = nullptr;
};

// ---- Crack closure

struct Load {
  float F[6];     ///< force and moment at the tip node
  float gap[6];   ///< mate minus main of the pair behind it
  float rigid[6]; ///< motion the pair shares
};

// Fills the rows of the tip node and the pair behind the tip of end `end` (1 unless given),
// every other row zero, and answers the tip's MSH vertex.
Vertex *
load_tip(OdcObject a, const Load &L, float scale, int end = 1)
{
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = ChildVt(MSH, p->end_vt[end]);
  EXPECT_NE(tip, nullptr);
  FillPtLST(a, tip);
  const CrkPt *t = CSdataPtr(p, end, 1), *pair = CSdataPtr(p, end, 2);
  EXPECT_TRUE(t && pair && pair->main_nd != pair->mate_nd);
  if (!t || !pair)
    return tip;
  int nn = 0;
  AitGetNumNodes(&nn);
  const float zero[12] = {};
  for (int k = 1; k <= nn; k++) {
    const int slots[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    AitDefineNodeResponse(k, 12, slots, zero);
  }
  float tip_row[12] = {}, main_row[12] = {}, mate_row[12] = {};
  for (int i = 0; i < 6; i++) {
    tip_row[6 + i] = scale * L.F[i];
    main_row[i] = scale * (L.rigid[i] - 0.5f * L.gap[i]);
    mate_row[i] = scale * (L.rigid[i] + 0.5f * L.gap[i]);
  }
  const int slots[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(AitDefineNodeResponse(t->main_nd, 12, slots, tip_row), 1);
  EXPECT_EQ(AitDefineNodeResponse(pair->main_nd, 12, slots, main_row), 1);
  EXPECT_EQ(AitDefineNodeResponse(pair->mate_nd, 12, slots, mate_row), 1);
  return tip;
}

// The side of the crack line y = 2 on which the mesh elements of the node lie: +1 above, -1
// below, 0 when none has it.
int
elements_side(int node)
{
  red_setmodel(MSH_MODEL);
  float sum = 0;
  int n_faces = 0;
  for (Face *f : faces_of(MSH)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n));
    red_g_vflist(f, vs.data(), n);
    bool has = false;
    float y = 0;
    for (Vertex *v : vs) {
      has = has || static_cast<int>(reinterpret_cast<intptr_t>(sas_msh_vertex(
                       GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0))) == node;
      y += xyz(v).y / static_cast<float>(n);
    }
    if (has) {
      sum += y - 2.0f;
      n_faces++;
    }
  }
  red_setmodel(GEO_MODEL);
  return n_faces == 0 ? 0 : sum > 0 ? 1 : -1;
}

void
kmcc(OdcObject a, Vertex *tip, float K[4])
{
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeKMCC", ptr(tip), ptr(K)), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(CrkShellSif, OpeningLoadGivesModeOneFromTheClosureEnergy)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  const FracParam before{0, 0, 0, 0, 12.5f, 0.02f, 30.0f, 40.0f, 2.5f};
  p->frac_par[1] = before;
  // Force and gap along the shell-plane normal of the crack line (the global y axis), the
  // pair moved apart, each node towards its own elements.
  FillPtLST(a, ChildVt(MSH, p->end_vt[1]));
  const int main_side = elements_side(CSdataPtr(p, 1, 2)->main_nd);
  ASSERT_NE(main_side, 0);
  const float s = -static_cast<float>(main_side);
  const Load L{{0, 3.0f * s, 0, 0, 0, 0}, {0, 0.004f * s, 0, 0, 0, 0}, {0.01f, 0.02f, 0, 0, 0, 0}};
  Vertex *tip = load_tip(a, L, 1.0f);
  uikglobal.gbl_message = keep_message;
  float K[4] = {9, 9, 9, 9};
  kmcc(a, tip, K);
  // G = F gap / (2 da t) with da = 1.
  const float G = 3.0f * 0.004f / (2.0f * 1.0f * kT);
  EXPECT_NEAR(K[0], std::sqrt(G * kE), 1e-4f);
  EXPECT_EQ(K[1], 0.0f);
  EXPECT_EQ(K[2], 0.0f);
  EXPECT_EQ(K[3], 0.0f);
  float got[4] = {};
  ASSERT_EQ(send(a, "getSif", 1, ptr(got)), 1);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(got[i], K[i]);
  EXPECT_EQ(p->frac_par[1].T, before.T);
  EXPECT_EQ(p->frac_par[1].rc, before.rc);
  EXPECT_EQ(p->frac_par[1].KIc1, before.KIc1);
  EXPECT_EQ(p->frac_par[1].KIc2, before.KIc2);
  EXPECT_EQ(p->frac_par[1].nexp, before.nexp);
  ASSERT_EQ(g_messages.size(), 5u);
  EXPECT_EQ(g_messages[0], "Stress Intensity Factors for end-1 of crack: ShellCrack_0\n");
  char line[80];
  std::snprintf(line, sizeof line, "\tKI  = %f\n", static_cast<double>(K[0]));
  EXPECT_EQ(g_messages[1], line);
  EXPECT_EQ(g_messages[4], "\tk2  = 0.000000\n");
}

TEST_F(CrkShellSif, ResponseFileFactorsAreStoredAtTheirTips)
{
  const OdcObject a = cracked(2);
  ShellCrkPart *p = ShellCrkData(a);
  const FracParam before{0, 0, 0, 0, 12.5f, 0.02f, 30.0f, 40.0f, 2.5f};
  p->frac_par[0] = p->frac_par[1] = before;
  const std::string name =
      static_cast<const char *>(OdcArgToPtr(OdcSendMsg(a, "nameOf", 0, 0, 0, 0, 0, 0)));
  char dir[] = "/tmp/crk_rsp_XXXXXX", home[1024];
  ASSERT_NE(mkdtemp(dir), nullptr);
  ASSERT_NE(getcwd(home, sizeof home), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  OdcSendMsg(AitAO(), "setFsTag", 77, 0, 0, 0, 0, 0);
  FILE *fp = std::fopen("plate.rsp.lc1.cplr", "w");
  ASSERT_NE(fp, nullptr);
  std::fprintf(fp, "77\nSifBEGIN lc1 1\n%s 2\n 1 1.5 -2 0.25 4\n 0 5 6 7 8\ncpEND\n", name.c_str());
  std::fclose(fp);
  host_selector_preset("plate.rsp.lc1");
  const OdcReturnVal read = OdcSendMsg(AitAO(), "getSolution", 0, 0, 0, 0, 0, 0);
  host_selector_preset(nullptr);
  std::remove("plate.rsp.lc1.cplr");
  EXPECT_EQ(chdir(home), 0);
  rmdir(dir);
  ASSERT_EQ(read, 1u);
  const float want[2][4] = {{5, 6, 7, 8}, {1.5f, -2, 0.25f, 4}};
  for (int end = 0; end < 2; end++) {
    float got[4] = {};
    ASSERT_EQ(send(a, "getSif", end, ptr(got)), 1);
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(got[i], want[end][i]) << end << " " << i;
    EXPECT_EQ(p->frac_par[end].T, before.T);
    EXPECT_EQ(p->frac_par[end].nexp, before.nexp);
  }
}

// The crack opened geometrically at each tip: each node of the pair behind the tip moves away
// from the crack line towards its own elements. K_I is positive at both ends, sqrt(G E) with
// G = F gap / (2 da t).
TEST_F(CrkShellSif, GeometricOpeningGivesPositiveModeOneAtBothTips)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  for (int end : {0, 1}) {
    SCOPED_TRACE(end);
    ASSERT_NE(ChildVt(MSH, p->end_vt[end]), nullptr);
    FillPtLST(a, ChildVt(MSH, p->end_vt[end]));
    const CrkPt *pair = CSdataPtr(p, end, 2);
    ASSERT_NE(pair, nullptr);
    const int main_side = elements_side(pair->main_nd);
    ASSERT_NE(main_side, 0);
    ASSERT_EQ(elements_side(pair->mate_nd), -main_side);
    // Mate minus main along y: the mate moves to its side, the main node to its own.
    const float opening = 0.004f;
    const Load L{{0, -3.0f * main_side, 0, 0, 0, 0}, {0, -main_side * opening, 0, 0, 0, 0}, {}};
    float K[4] = {};
    kmcc(a, load_tip(a, L, 1.0f, end), K);
    const float G = 3.0f * opening / (2.0f * 1.0f * kT);
    EXPECT_NEAR(K[0], std::sqrt(G * kE), 1e-4f);
    // The growth angle of the opening tip: straight ahead in pure mode I.
    DgbShellCrkProp r{};
    r.obj = a;
    r.v_tip = reinterpret_cast<char *>(p->end_vt[end]);
    r.sif_KI = K[0];
    r.KIc1 = r.KIc2 = 1;
    r.nexp = 2;
    float angle = 7;
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(a, "sigMaxAngle", ptr(&r), ptr(&angle)), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(angle, 0.0f);
  }
}

TEST_F(CrkShellSif, ReversedLoadReversesEverySignAndNoGapGivesZeros)
{
  const OdcObject a = cracked(3);
  const Load L{{1.0f, 2.0f, -0.5f, 0.3f, 0.2f, -0.1f},
               {0.002f, 0.003f, -0.004f, 0.001f, 0.002f, 0.003f},
               {0, 0, 0, 0, 0, 0}};
  float K[4] = {}, R[4] = {};
  kmcc(a, load_tip(a, L, 1.0f), K);
  kmcc(a, load_tip(a, L, -1.0f), R);
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_GT(std::fabs(K[i]), 1e-3f);
    EXPECT_FLOAT_EQ(R[i], -K[i]);
  }
  // Both nodes of the pair move together.
  const Load still{{1.0f, 2.0f, -0.5f, 0.3f, 0.2f, -0.1f}, {}, {0.01f, 0.02f, 0.03f, 0, 0, 0}};
  kmcc(a, load_tip(a, still, 1.0f), K);
  for (float k : K)
    EXPECT_EQ(k, 0.0f);
}

TEST_F(CrkShellSif, ClosureRefusesResultsWithoutForces)
{
  // Six values a node: displacements and rotations only.
  const OdcObject a = cracked(2);
  Vertex *tip = ChildVt(MSH, ShellCrkData(a)->end_vt[1]);
  float K[4] = {7, 7, 7, 7};
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeKMCC", ptr(tip), ptr(K)), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("node results of 12 values per node are needed"), std::string::npos) << out;
  EXPECT_EQ(K[0], 7.0f);
  EXPECT_EQ(send(a, "getSif", 1, ptr(K)), 0);
}

TEST(CrkShellKfromG, RatesGiveTheFourFactorsAndNegativeRatesTheirMagnitude)
{
  const float E = 200.0f, nu = 0.3f;
  const float bend = 3.0f * E * (nu + 3.0f) / ((nu + 1.0f) * static_cast<float>(kPi));
  const float G[5] = {0.5f, 0.2f, 0.1f, 0.3f, 0.05f};
  float K[4];
  KfromG(G, &E, &nu, K);
  EXPECT_FLOAT_EQ(K[0], std::sqrt(0.5f * E));
  EXPECT_FLOAT_EQ(K[1], std::sqrt(0.2f * E));
  EXPECT_FLOAT_EQ(K[2], std::sqrt(0.3f * bend));
  EXPECT_FLOAT_EQ(K[3], std::sqrt(0.15f * bend));
  const float N[5] = {-0.5f, 0.2f, -0.1f, 0.3f, 0.05f};
  float M[4];
  testing::internal::CaptureStdout();
  KfromG(N, &E, &nu, M);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("KfromG(): G[0] = -0.500000 is negative!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("KfromG(): G[3] = -0.050000 is negative!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\tConverting to positive to allow sqrt computation."), std::string::npos);
  EXPECT_FLOAT_EQ(M[0], K[0]);
  EXPECT_FLOAT_EQ(M[3], std::sqrt(0.05f * bend));
}

// ---- T-stress by displacement pairs (end 1: the tip (3, 2), n1 along +x)

// Pair 0 below the crack line, pair 1 above, each along n1; displacement a uniform strain e
// along n1 plus a translation.
void
pairs(DispCorrData d[4], float e)
{
  const float x[4] = {2.4f, 2.5f, 2.8f, 2.9f}, y[4] = {1.9f, 2.1f, 1.9f, 2.1f};
  for (int i = 0; i < 4; i++)
    d[i] = {{x[i], y[i], 0}, {e * (x[i] - 3.0f) + 0.01f, 0.02f, 0.003f}};
}

TEST_F(CrkShellSif, DisplacementPairsGiveTheAxialStrainTimesE)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = p->end_vt[1];
  struct Case {
    const char *sel;
    float e, T;
  };
  const Case cases[] = {{"computeTdsp", 0.0f, 0.0f},
                        {"computeTdspGN", 0.0f, 0.0f},
                        {"computeTdsp", 1e-3f, kE * 1e-3f},
                        {"computeTdspGN", 1e-3f, kE * (1e-3f + 0.5e-6f)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sel);
    SCOPED_TRACE(c.e);
    p->frac_par[1].T = 99.0f;
    DispCorrData d[4];
    pairs(d, c.e);
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(a, c.sel, ptr(tip), ptr(d)), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(p->frac_par[1].T, c.T, 1e-3f * kE * 1e-3f + 1e-6f) << out;
    // The points come back local: relative to the tip along n1.
    EXPECT_NEAR(d[0].coord.x, -0.6f, 1e-5f);
    if (std::string(c.sel) == "computeTdsp") {
      EXPECT_NEAR(value_after(out, "T-Stress (Distance Formula) "), c.T, 1e-3) << out;
    }
    EXPECT_NEAR(value_after(out, "mid-x coordinates "), -0.4, 1e-5) << out;
  }
}

TEST_F(CrkShellSif, PairWithOneLocalXIsRefusedAndTLeftAlone)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  p->frac_par[1].T = 5.0f;
  DispCorrData d[4];
  pairs(d, 1e-3f);
  d[2].coord.x = d[0].coord.x;
  d[2].coord.y = 1.7f;
  for (const char *sel : {"computeTdsp", "computeTdspGN"}) {
    SCOPED_TRACE(sel);
    DispCorrData e[4] = {d[0], d[1], d[2], d[3]};
    testing::internal::CaptureStdout();
    EXPECT_EQ(send(a, sel, ptr(p->end_vt[1]), ptr(e)), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("zero length distance encoutered in T-Stress computation\n"),
              std::string::npos)
        << out;
    const bool gn = std::string(sel) == "computeTdspGN";
    EXPECT_NE(out.find(gn ? "ComputeTdspGN: return FALSE \n" : "ComputeTdsp: return FALSE \n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("for geometric nonlinear problems") != std::string::npos, gn);
    EXPECT_EQ(p->frac_par[1].T, 5.0f);
  }
  // Coincident points: refused before the distance formula divides by their distance.
  DispCorrData c[4] = {d[0], d[1], d[0], d[3]};
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeTdsp", ptr(p->end_vt[1]), ptr(c)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("T-Stress (Distance Formula)"),
            std::string::npos);
  // A vertex that is no end of the crack.
  EXPECT_EQ(send(a, "computeTdsp", ptr(vertex(0, 0)), ptr(d)), 0);
  EXPECT_EQ(p->frac_par[1].T, 5.0f);
}

// ---- Contours

// One ring of 4-node elements between radii r1 and r2 around end 1's tip, in its frame, filled
// with the field: element j spans [ta, tb] from theta = -pi, its mirror is element n - 1 - j.
// Nodes (r2, tb), (r1, tb), (r1, ta), (r2, ta) with q = 0, 1, 1, 0.
struct Contour {
  std::vector<El_ContourData> els;
  ContourData data{};
  std::vector<std::array<std::array<double, 2>, 4>> lc, ld; // local coordinates, displacements
};

TipField
plate_field(double KI, double KII, double T)
{
  TipField f;
  f.plane_stress = true;
  f.E = kE;
  f.nu = kNu;
  f.KI = KI;
  f.KII = KII;
  f.T = T;
  return f;
}

void
make_contour(OdcObject a, const TipField &f, int n, Contour *c)
{
  sgCoordSys s{};
  ASSERT_EQ(send(a, "tipCoordSys", ptr(ShellCrkData(a)->end_vt[1]), ptr(&s)), 1);
  const GeoPoint tip{3, 2, 0};
  // Thin, so that the bilinear elements follow the square-root field closely.
  const double r1 = 0.2, r2 = 0.25;
  c->els.assign(static_cast<size_t>(n), El_ContourData{});
  c->lc.resize(static_cast<size_t>(n));
  c->ld.resize(static_cast<size_t>(n));
  for (int j = 0; j < n; j++) {
    const double ta = -kPi + 2 * kPi * j / n, tb = -kPi + 2 * kPi * (j + 1) / n;
    const double rr[4] = {r2, r1, r1, r2}, tt[4] = {tb, tb, ta, ta};
    const float qq[4] = {0, 1, 1, 0};
    El_ContourData &el = c->els[static_cast<size_t>(j)];
    el.num_nodes = 4;
    for (int k = 0; k < 4; k++) {
      const double x = rr[k] * std::cos(tt[k]), y = rr[k] * std::sin(tt[k]);
      double u[3];
      f.at(rr[k], tt[k], u);
      auto global = [&s](double a, double b) {
        return GeoPoint{static_cast<float>(a * s.n1.x + b * s.n2.x),
                        static_cast<float>(a * s.n1.y + b * s.n2.y),
                        static_cast<float>(a * s.n1.z + b * s.n2.z)};
      };
      const GeoPoint g = global(x, y);
      el.coord[k] = {tip.x + g.x, tip.y + g.y, tip.z + g.z};
      el.disp[k] = global(u[0], u[1]);
      el.q[k] = qq[k];
      c->lc[static_cast<size_t>(j)][static_cast<size_t>(k)] = {x, y};
      c->ld[static_cast<size_t>(j)][static_cast<size_t>(k)] = {u[0], u[1]};
    }
  }
  c->data = {n, nullptr, c->els.data()};
}

// The sum of one element routine over the contour, from its local values.
double
contour_sum(const Contour &c,
            double (*fn)(const double[4][2], const double[4][2], const double[4], double, double))
{
  double sum = 0;
  for (size_t e = 0; e < c.els.size(); e++) {
    double co[4][2], di[4][2], q[4];
    for (int k = 0; k < 4; k++) {
      for (int x = 0; x < 2; x++) {
        co[k][x] = c.lc[e][static_cast<size_t>(k)][static_cast<size_t>(x)];
        di[k][x] = c.ld[e][static_cast<size_t>(k)][static_cast<size_t>(x)];
      }
      q[k] = c.els[e].q[k];
    }
    sum += fn(co, di, q, kE, kNu);
  }
  return sum;
}

TEST_F(CrkShellSif, ContourOfTheExactFieldGivesJKAndT)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = p->end_vt[1];
  TipField f = plate_field(1.0, 0.0, 10.0);
  Contour c;
  make_contour(a, f, 64, &c);

  p->frac_par[1].T = -1.0f;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "computeTint_PF", ptr(tip), ptr(&c.data)), 1);
  std::string out = testing::internal::GetCapturedStdout();
  const double J = value_after(out, "J-integral ");
  const double DJa = value_after(out, "J-integral (antisymmetric part) ");
  std::printf("J %g  DJa %g  KI %g  KII %g\n", J, DJa, static_cast<double>(p->frac_par[1].KI),
              static_cast<double>(p->frac_par[1].KII));
  EXPECT_NEAR(J, f.KI * f.KI / f.E, 0.02 * f.KI * f.KI / f.E) << out;
  EXPECT_LT(std::fabs(DJa), 1e-3 * J) << out;
  const double KI = p->frac_par[1].KI;
  EXPECT_NEAR(KI * KI, f.E * J, 0.02 * f.E * J) << out;
  EXPECT_NEAR(KI, f.KI, 0.02 * f.KI);
  EXPECT_NEAR(p->frac_par[1].KII, 0.0f, 0.05f);
  EXPECT_EQ(p->frac_par[1].T, -1.0f); // the point-force form stores no T

  const float ki = p->frac_par[1].KI, kii = p->frac_par[1].KII;
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "computeTint_BR", ptr(tip), ptr(&c.data)), 1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(p->frac_par[1].T, f.T, 0.02 * f.T) << out;
  EXPECT_EQ(p->frac_par[1].KI, ki);
  EXPECT_EQ(p->frac_par[1].KII, kii);
  EXPECT_NE(out.find("Crack Tip Locations 3  2  0\n"), std::string::npos) << out;
  const double sum = contour_sum(c, TBettiQ4ElemContrib);
  EXPECT_NEAR(p->frac_par[1].T, kE * sum, 1e-3 * std::fabs(kE * sum));

  // The nonlinear forms answer too; the point-force one stores nothing.
  const FracParam kept = p->frac_par[1];
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeTintGN_PF", ptr(tip), ptr(&c.data)), 1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("KI (GN) "), std::string::npos) << out;
  EXPECT_EQ(std::memcmp(&kept, &p->frac_par[1], sizeof kept), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeTintGN_BR", ptr(tip), ptr(&c.data)), 1);
  out = testing::internal::GetCapturedStdout();
  const double gn = contour_sum(c, TBettiQ4ElemContrib_GN);
  EXPECT_NEAR(p->frac_par[1].T, kE * gn, 1e-3 * std::fabs(kE * gn)) << out;

  // Mixed modes: the separation gives each factor its own part.
  f.KII = 0.5;
  make_contour(a, f, 64, &c);
  testing::internal::CaptureStdout();
  ASSERT_EQ(send(a, "computeTint_PF", ptr(tip), ptr(&c.data)), 1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(p->frac_par[1].KI, f.KI, 0.02 * f.KI) << out;
  EXPECT_NEAR(std::fabs(p->frac_par[1].KII), f.KII, 0.02 * f.KII) << out;
  EXPECT_NEAR(value_after(out, "J-integral "),
              value_after(out, "J-integral (symmetric part) ") +
                  value_after(out, "J-integral (antisymmetric part) "),
              1e-3 * value_after(out, "J-integral "))
      << out;
}

TEST_F(CrkShellSif, OddOrNonQuadContoursRefuseTheModeSeparation)
{
  const OdcObject a = cracked(3);
  ShellCrkPart *p = ShellCrkData(a);
  Vertex *tip = p->end_vt[1];
  Contour c;
  make_contour(a, plate_field(1.0, 0.0, 0.0), 64, &c);
  p->frac_par[1].KI = 3.0f;
  p->frac_par[1].KII = 4.0f;
  struct Case {
    int num_elems, bad_nodes;
    const char *why;
  };
  for (const Case &k : {Case{63, 4, "Selected element number is not an even number.\n"},
                        Case{64, 6, "Selected element is not a quad.\n"}}) {
    SCOPED_TRACE(k.why);
    c.data.num_elems = k.num_elems;
    c.els[5].num_nodes = k.bad_nodes;
    testing::internal::CaptureStdout();
    ASSERT_EQ(send(a, "computeTint_PF", ptr(tip), ptr(&c.data)), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("J-integral "), std::string::npos) << out;
    EXPECT_NE(out.find("T-Stress (Eshelby PF) "), std::string::npos) << out;
    EXPECT_NE(out.find(k.why), std::string::npos) << out;
    EXPECT_NE(out.find("No ModeSeparation is performed.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("KI "), std::string::npos) << out;
    EXPECT_EQ(p->frac_par[1].KI, 3.0f);
    EXPECT_EQ(p->frac_par[1].KII, 4.0f);
  }
  // More corners than a contour element holds: refused before any element is read.
  c.els[5].num_nodes = 9;
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(a, "computeTint_BR", ptr(tip), ptr(&c.data)), 0);
  testing::internal::GetCapturedStdout();
}

} // namespace
