// Stress intensity factors from a real finite-element solution: the penny of radius 1 in the
// block [-5, 5]^3 opened by a remote tension of 100, meshed with its front tube, written, solved
// by CalculiX behind the ANSYS stand-in through the propagation loop, its results read back and
// the factors found by the interaction integral on the tube's rings, against the closed form
// K_I = 2 sigma sqrt(a / pi); and the semicircular surface crack in the same way against the
// Newman-Raju equation.

#include "CrkObj/crk_sifs.h"
#include "CrkObj/crk_threed.h"
#include "Err/err_vldr.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_tul_fixture.h"
#include "Host/host_crk_dialogs.h"
#include "Msh/msh_addvol.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/lst.h"
#include "Utl/utl_mm.h"
#include "e2e_newman_raju.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kSigma = 100.0;
constexpr double kPi = 3.14159265358979323846;

// What the growth stage of the loop saw: the factors of every front point where the crack
// keeps them, the FE model's size, the material at the front and the side of the crack plane
// the main crack side's elements lie on, read while the step's results are loaded.
struct Seen {
  std::vector<SifVec> sifs;
  std::vector<GeoPoint> pts;
  int nodes = 0;
  int elems = 0;
  int mint = 0;
  double nu = 0;
  double main_side[3] = {0, 0, 0}; ///< the mean centre of the main side's crack elements
};
Seen seen;

// The mean centre of the elements owning a face of the main crack side.
void
main_side_centre(double c[3])
{
  int n = 0;
  c[0] = c[1] = c[2] = 0;
  for (int i = 0; i < gbl_fem.num_faces; i++) {
    const gblElemFace &f = gbl_fem.face_table[i];
    if (f.num_incid_elems != 1 || f.parent_type != FACE || !f.parent_ptr ||
        sas_GetDSface(reinterpret_cast<Face *>(f.parent_ptr)) != sMain)
      continue;
    const mshEl3d &e = gbl_fem.elem_table[f.incid_elems[0].elem];
    for (int k = 0; k < e.num_nodes; k++) {
      const mshPt3d &p = gbl_fem.global_nodes[e.vec_nodes[k]].coord;
      c[0] += double(p.x) / e.num_nodes, c[1] += double(p.y) / e.num_nodes,
          c[2] += double(p.z) / e.num_nodes;
    }
    n++;
  }
  for (int k = 0; k < 3 && n > 0; k++)
    c[k] /= n;
}

// The factors as the loop's interaction-integral pass takes and keeps them: the front from its
// tip vertex, the values set at the crack's front nodes.
int
factors_at_growth(const char *, int)
{
  seen.nodes = gbl_fem.num_global_nodes;
  seen.elems = gbl_fem.num_elems;
  main_side_centre(seen.main_side);
  OdcObject crk = 0;
  if (gas_GetCRK(gas_GetFirst(), &crk) != gasTrue)
    return 0;
  auto *tip = reinterpret_cast<Vertex *>(OdcSendMsg(crk, "getTipVertex", 0, 0, 0, 0, 0, 0));
  Edge *edge = gbl_crk_tip_front_edge(tip);
  OdcSendMsg(crk, "setTipVertex", 0, OdcPtrToArg(edge), OdcPtrToArg(tip), 0, 0, 0);
  int n = 0;
  SifVec *s = nullptr;
  seen.mint = gbl_fem_compute_Mintegral(crk, 0, edge, 2, 1, &n, &s);
  if (seen.mint == 1 && s) {
    seen.sifs.assign(s, s + n);
    if (OdcSendMsg(crk, "setSifsAtNodes", 0, OdcPtrToArg(edge), n, OdcPtrToArg(s), 0, 0)) {
      const SifResp &r = ThreeDCrkData(crk)->sif_resp[0];
      seen.pts.assign(r.pt_list, r.pt_list + r.n_sdv + 1);
      if (r.nu)
        seen.nu = r.nu[0];
    }
    utl_free(s);
  }
  return 1;
}

// The mean radius of the first crack's front vertices about the penny's axis.
double
front_radius()
{
  OdcObject crk = 0;
  if (gas_GetCRK(gas_GetFirst(), &crk) != gasTrue)
    return 0;
  lstHandle l = nullptr;
  OdcSendMsg(crk, "getFrontELST", 0, OdcPtrToArg(&l), 0, 0, 0, 0);
  double sum = 0;
  int n = 0;
  for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    Edge *e = d ? *reinterpret_cast<Edge **>(d) : nullptr;
    Vertex *a = nullptr, *b = nullptr;
    if (e)
      red_g_ve(e, &a, &b);
    if (a) {
      const GeoPoint q = gbl_vertex_xyz(a);
      sum += std::sqrt(double(q.x) * q.x + double(q.y) * q.y);
      n++;
    }
  }
  return n ? sum / n : 0;
}

// Per step: the mean front radius and the factors, then the real growth.
struct StepSeen {
  double radius;
  std::vector<SifVec> sifs;
};
std::vector<StepSeen> steps_seen;

int
factors_then_grow(const char *name, int front_region)
{
  seen = Seen{};
  factors_at_growth(name, front_region);
  steps_seen.push_back({front_radius(), seen.sifs});
  return gbl_auto_PropagateAllCrks(name, front_region);
}

int
keep_mesh(int *, int, float *, float *, float *, int, int)
{
  return 1;
}

int
no_surface_remesh(int, int, float *, float *, int)
{
  return 1;
}

// The boundary-element factors of the same crack and load: the bundled penny's job run by the
// headless run with our own direct solver, the front's points and K_I by displacement
// correlation read from the result file it keeps.
struct BemFront {
  std::vector<GeoPoint> pts;
  std::vector<double> ki;
};

void
read_section(std::istream &in, const std::string &name, int columns, std::vector<double> *out)
{
  std::string line;
  while (std::getline(in, line) && line.rfind("-1 " + name, 0) != 0) {
  }
  while (std::getline(in, line) && line.rfind("-1 END", 0) != 0) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream words(line);
    for (int c = 0; c < columns; c++) {
      double v = 0;
      if (words >> v)
        out->push_back(v);
    }
  }
}

void
run_bem_penny(const fs::path &dir, BemFront *front)
{
  fs::create_directories(dir);
  for (const char *name : {"penny.job", "penny.dat"})
    fs::copy_file(fs::path(GBL_EXAMPLES_DIR) / name, dir / name);
  gbl_tul_write((dir / "penny.job").string(),
                gbl_tul_read((dir / "penny.job").string()) + "save_info yes\n");
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  std::string out;
  const int status = gbl_tul_solver({GBL_FR_RUN, "penny.job"}, &out);
  fs::current_path(back);
  ASSERT_EQ(status, 0) << out;
  std::ifstream in(dir / "penny_STEP_1_STEP_01_lc_01_DCor_crk_0_frt_0.info");
  ASSERT_TRUE(in.good()) << out;
  std::vector<double> xyz;
  read_section(in, "FRTCOORD", 3, &xyz);
  read_section(in, "MISIF", 1, &front->ki);
  ASSERT_EQ(xyz.size(), 3 * front->ki.size());
  ASSERT_GE(front->ki.size(), 9u);
  for (size_t i = 0; i < front->ki.size(); i++)
    front->pts.push_back(GeoPoint{float(xyz[3 * i]), float(xyz[3 * i + 1]), float(xyz[3 * i + 2])});
}

class GblFemPenny : public ::GblTul {
protected:
  void SetUp() override
  {
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      err_vldr();
      started = true;
    }
    GblTul::SetUp();
    host_crk_dialogs_accept(1);
    dir_ = fs::temp_directory_path() / ("gbl_fem_penny_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    unsetenv("FR_STANDIN_MODE");
    seen = Seen{};
    // The loop leaves its tetrahedral factor in force: every case meshes its first model with
    // the mesher's own, whatever ran before it in the process.
    saved_factor_ = msh3d_get_factor();
    float first = 0.4f;
    msh3d_set_factor(&first);
  }
  void TearDown() override
  {
    gbl_auto_fem_stages_reset();
    gbl_auto_reset();
    gbl_fem_done();
    fs::current_path(old_cwd_);
    if (!HasFailure())
      fs::remove_all(dir_);
    host_crk_dialogs_accept(1);
    msh3d_set_factor(&saved_factor_);
    GblTul::TearDown();
  }

  // The bundled penny: the block [-5, 5]^3 with the penny of radius 1 in the plane z = 0 under
  // a remote uniaxial tension sigma along (0, cos beta, sin beta), beta the angle between the
  // load and the crack plane: the faces z = +-5 and y = +-5 carry the tractions of the uniform
  // stress sigma t t (at beta = 90 degrees the top and bottom alone, pulled apart by sigma), and
  // three bottom corners hold the block against rigid motion.
  static void build_penny(float tube_radius, double beta = kPi / 2, bool tilt = false)
  {
    std::string text = gbl_tul_read(std::string(GBL_EXAMPLES_DIR) + "/penny.dat");
    ASSERT_FALSE(text.empty());
    if (tilt) {
      const size_t at = text.find("penny 10\n");
      ASSERT_NE(at, std::string::npos);
      text = text.substr(0, at) +
             "penny 10\n0 0 0\n1 0 0\n0 0.70710678 0.70710678\n-1 0 0\n0 -0.70710678 "
             "-0.70710678\nEND -1\n";
    }
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    const double ty = std::cos(beta), tz = std::sin(beta);
    for (int axis : {1, 2}) {
      const double along = axis == 2 ? tz : ty;
      if (std::fabs(along) < 1e-9)
        continue;
      for (float side : {-5.0f, 5.0f}) {
        std::vector<Face *> faces = gbl_tul_faces_on(axis, side);
        ASSERT_EQ(faces.size(), 1u) << axis << " " << side;
        gasFaceBCs r = gbl_tul_free_face();
        const double s = (side > 0 ? kSigma : -kSigma) * along;
        if (std::fabs(ty) > 1e-9)
          r.unif_val[1] = float(s * ty);
        r.unif_val[2] = float(s * tz);
        gbl_tul_give_face(faces[0], r);
      }
    }
    ASSERT_NO_FATAL_FAILURE(
        hold_and_mesh({Hold{-5, -5, -5, {true, true, true}}, Hold{5, -5, -5, {false, true, true}},
                       Hold{-5, 5, -5, {false, false, true}}},
                      tube_radius));
  }

  // The semicircular surface crack of radius a = 1 of the fixture's file in the block [-5, 5] x
  // [0, t] x [-5, 5], the whole crack one face behind its front. The faces z = +-5 pull it open
  // by sigma; three corners of the bottom hold the block.
  static void build_surface(float tube_radius, double t, int sides)
  {
    const std::string text = gbl_tul_surface_crack_file(t, sides);
    std::string out;
    ASSERT_EQ(gbl_tul_read_geom(text, &out), 1) << out;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    for (float side : {-5.0f, 5.0f}) {
      std::vector<Face *> f = gbl_tul_faces_on(2, side);
      ASSERT_EQ(f.size(), 1u) << side;
      gasFaceBCs r = gbl_tul_free_face();
      r.unif_val[2] = side > 0 ? float(kSigma) : float(-kSigma);
      gbl_tul_give_face(f[0], r);
    }
    const float ft = float(t);
    ASSERT_NO_FATAL_FAILURE(
        hold_and_mesh({Hold{-5, 0, -5, {true, true, true}}, Hold{5, 0, -5, {false, true, true}},
                       Hold{-5, ft, -5, {false, false, true}}},
                      tube_radius));
  }

  // A corner of the block held in the directions marked.
  struct Hold {
    float x, y, z;
    bool fixed[3];
  };

  // The holds given, the crack's tube radius set and the model meshed with its tube.
  static void hold_and_mesh(const std::vector<Hold> &holds, float tube_radius)
  {
    for (const Hold &h : holds) {
      Vertex *at = nullptr;
      for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
        const GeoPoint p = gbl_vertex_xyz(v);
        if (std::fabs(p.x - h.x) < 1e-3f && std::fabs(p.y - h.y) < 1e-3f &&
            std::fabs(p.z - h.z) < 1e-3f)
          at = v;
      }
      ASSERT_NE(at, nullptr);
      gasVtBCs r{};
      r.cs_num = -1;
      for (int c = 0; c < 6; c++)
        r.force[c] = c < 3 && h.fixed[c] ? gasFalse : gasTrue;
      int key = -1;
      gas_AddVertBCs(&r, &key);
      ASSERT_NE(sas_geo_vertex(ADD_BC, red_hier_arg(at->a_ptr), key, 0, 0), nullptr);
    }
    OdcObject crk = 0;
    ASSERT_EQ(gas_GetCRK(gas_GetFirst(), &crk), gasTrue);
    float radius = tube_radius;
    OdcSendMsg(crk, "setFrontRegion", 1, OdcPtrToArg(&radius), 0, 0, 0, 0);
    int chop = 0;
    float st = 1.3f, sb = 0.8f, vt = 1.0f;
    testing::internal::CaptureStdout();
    const int ok = gbl_auto_Remesh_FEM(&chop, 0, &st, &sb, &vt, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
  }

  // The loop set to run steps first .. stop - 1 with the ANSYS stand-in.
  static void set_loop(int first, int stop)
  {
    gbl_set_cur_file_name("penny");
    GblAutoState *s = gbl_auto_state();
    s->model_selected = 1;
    s->auto_prop.cur_step = first;
    s->auto_prop.num_steps = stop;
    static const std::string exe = std::string(GBL_STANDIN_DIR) + "/ansys81";
    DgbRunFEM fem{};
    fem.executable = const_cast<char *>(exe.c_str());
    fem.license = const_cast<char *>("lic");
    fem.model = const_cast<char *>("");
    fem.solver = 1;
    ASSERT_EQ(gbl_auto_SetFEM(&fem), 1);
  }

  /// The loop's growth settings for steps 1 to 4 of the penny: a uniform maximum extension of
  /// max_da by the power law, 24 front points, the first mesh's element count, the volume
  /// remeshed with the loop's own factors.
  void set_growth(float max_da)
  {
    ext_ = {max_da};
    elems_ = {0};
    DgbAutoProp p{};
    p.num_steps = 4;
    p.cur_step = 1;
    p.tot_steps = 4;
    p.num_geom_pts = 24;
    p.dir_model = 0;
    p.power = 2;
    p.n_max_values = 1;
    p.max_ext_values = ext_.data();
    p.transition = 1.0f;
    p.n_elem_values = 1;
    p.num_elems = elems_.data();
    p.vol_mesh = 1;
    p.surf_trans = 1.3f;
    p.surf_bdry = 0.8f;
    p.vol_mesh_trans = 0.45f;
    ASSERT_EQ(gbl_auto_SetCrkGrowth(&p), 1);
  }

  std::vector<float> ext_;
  std::vector<int> elems_;
  fs::path dir_, old_cwd_;
  float saved_factor_ = 0.4f;
};

TEST_F(GblFemPenny, CalculixFactorsMatchTheClosedForm)
{
  ASSERT_NO_FATAL_FAILURE(build_penny(0.2f));
  ASSERT_NO_FATAL_FAILURE(set_loop(1, 1));
  GblAutoFemStages *st = gbl_auto_fem_stages();
  st->grow = factors_at_growth;
  st->remesh_fem = keep_mesh;
  st->remesh_tul = no_surface_remesh;
  const auto t0 = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  const int r = gbl_auto_RunFEM();
  const std::string out = testing::internal::GetCapturedStdout();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(seen.mint, 1) << out;
  ASSERT_GE(seen.sifs.size(), 9u);
  const double exact = 2 * kSigma * std::sqrt(1.0 / kPi);
  double worst_i = 0, worst_mix = 0;
  for (size_t i = 0; i < seen.sifs.size(); i++) {
    const SifVec &k = seen.sifs[i];
    SCOPED_TRACE("front point " + std::to_string(i));
    if (std::getenv("GBL_PENNY_TABLE"))
      std::printf("%2zu %9.3f %8.3f %8.3f\n", i, k.mode[0], k.mode[1], k.mode[2]);
    worst_i = std::fmax(worst_i, std::fabs(k.mode[0] - exact) / exact);
    worst_mix = std::fmax(worst_mix, std::fmax(std::fabs(k.mode[1]), std::fabs(k.mode[2])) / exact);
    EXPECT_NEAR(k.mode[0], exact, 0.03 * exact);
    EXPECT_LT(std::fabs(k.mode[1]), 0.02 * k.mode[0]);
    EXPECT_LT(std::fabs(k.mode[2]), 0.02 * k.mode[0]);
  }
  std::printf("penny: %d nodes, %d elements, %zu front points, worst K_I error %.2f%%, "
              "worst |K_II|,|K_III| %.2f%% of K_I, loop step %.1f s\n",
              seen.nodes, seen.elems, seen.sifs.size(), 100 * worst_i, 100 * worst_mix, secs);
  const std::string log = gbl_tul_read("penny_STEP_1_ccx.log");
  const size_t at = log.find("Total CalculiX Time");
  if (at != std::string::npos)
    std::printf("penny: %s\n", log.substr(at, log.find('\n', at) - at).c_str());

  // The boundary-element K_I of the same crack and load at the same front points, point by
  // point where the crack keeps its values: within 3 %.
  ASSERT_EQ(seen.pts.size(), seen.sifs.size());
  BemFront bem;
  ASSERT_NO_FATAL_FAILURE(run_bem_penny(dir_ / "bem", &bem));
  double worst_bem = 0;
  for (size_t i = 0; i < seen.pts.size(); i++) {
    SCOPED_TRACE("front point " + std::to_string(i));
    const GeoPoint &p = seen.pts[i];
    size_t near = 0;
    double best = 1e30;
    for (size_t j = 0; j < bem.pts.size(); j++) {
      const double d = std::hypot(p.x - bem.pts[j].x, p.y - bem.pts[j].y, p.z - bem.pts[j].z);
      if (d < best)
        best = d, near = j;
    }
    ASSERT_LT(best, 0.02);
    const double fem = seen.sifs[i].mode[0], be = bem.ki[near];
    worst_bem = std::fmax(worst_bem, std::fabs(fem - be) / be);
    EXPECT_NEAR(fem, be, 0.03 * be) << "boundary-element point " << near;
  }
  std::printf("penny: worst K_I difference to the boundary-element K_I %.2f%%\n", 100 * worst_bem);
}

// The penny inclined at 45 degrees to a remote uniaxial tension sigma along the unit vector t,
// the crack's unit normal n, beta the angle between the load and the crack plane (n . t =
// sin beta): the crack plane carries the normal stress sigma sin^2 b and the shear tau = sigma
// sin b cos b. For a penny of radius a in an infinite body (Kassir and Sih, 1966; Tada, Paris
// and Irwin, The Stress Analysis of Cracks Handbook, penny-shaped crack under uniform shear):
//   K_I   = 2 / pi sigma sin^2 b sqrt(pi a),
//   K_II  = 4 / (pi (2 - nu)) tau sqrt(pi a) cos theta,
//   K_III = 4 (1 - nu) / (pi (2 - nu)) tau sqrt(pi a) sin theta,
// theta measured round the front from the shear's direction. Their signs are those of the local
// shear stresses in the frame at the front point: x the outward normal r of the front in the
// crack plane, y = +-n with the main crack side on -y, z = x cross y; so K_II = c2 sigma (x .
// t)(y . t) and K_III = c3 sigma (y . t)(z . t), c2 and c3 the factors of tau above. Each factor
// within 5 % of its largest closed-form value. Two ways to the same angle: the penny turned
// 45 degrees about x under the bundled tension of the faces z = +-5, and the flat penny under
// the tension along (0, 1, 1) / sqrt 2, the faces z = +-5 and y = +-5 carrying its tractions.
TEST_F(GblFemPenny, InclinedPennyMatchesTheClosedForms)
{
  const double c = std::sqrt(0.5);
  struct Case {
    const char *name;
    bool tilt;
    double beta; ///< of the load against the plane z = 0
    double n[3], t[3];
  };
  const Case cases[] = {
      {"penny turned about x", true, kPi / 2, {0, -c, c}, {0, 0, 1}},
      {"tension along (0, 1, 1)", false, kPi / 4, {0, 0, 1}, {0, c, c}},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.name);
    if (&cs != cases) {
      TearDown();
      SetUp();
    }
    ASSERT_NO_FATAL_FAILURE(build_penny(0.2f, cs.beta, cs.tilt));
    ASSERT_NO_FATAL_FAILURE(set_loop(1, 1));
    GblAutoFemStages *st = gbl_auto_fem_stages();
    st->grow = factors_at_growth;
    st->remesh_fem = keep_mesh;
    st->remesh_tul = no_surface_remesh;
    testing::internal::CaptureStdout();
    const int r = gbl_auto_RunFEM();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 1) << out;
    ASSERT_EQ(seen.mint, 1) << out;
    ASSERT_GE(seen.sifs.size(), 9u);
    ASSERT_EQ(seen.pts.size(), seen.sifs.size());
    ASSERT_GT(seen.nu, 0.0);
    auto dot = [](const double *u, const double *v) {
      return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    const double side = dot(seen.main_side, cs.n);
    ASSERT_GT(std::fabs(side), 1e-3);
    const double nu = seen.nu, root = std::sqrt(kPi * 1.0), nt = dot(cs.n, cs.t);
    const double c2 = 4 / (kPi * (2 - nu)) * root, c3 = 4 * (1 - nu) / (kPi * (2 - nu)) * root;
    const double tau = kSigma * nt * std::sqrt(1 - nt * nt);
    const double peak[3] = {2 / kPi * kSigma * nt * nt * root, c2 * tau, c3 * tau};
    double worst[3] = {0, 0, 0};
    for (size_t i = 0; i < seen.sifs.size(); i++) {
      SCOPED_TRACE("front point " + std::to_string(i));
      const double p[3] = {seen.pts[i].x, seen.pts[i].y, seen.pts[i].z};
      const double pn = dot(p, cs.n);
      double x[3], y[3], z[3];
      for (int k = 0; k < 3; k++)
        x[k] = p[k] - pn * cs.n[k], y[k] = (side > 0 ? -1 : 1) * cs.n[k];
      const double rho = std::sqrt(dot(x, x));
      ASSERT_GT(rho, 0.5);
      for (double &v : x)
        v /= rho;
      z[0] = x[1] * y[2] - x[2] * y[1], z[1] = x[2] * y[0] - x[0] * y[2],
      z[2] = x[0] * y[1] - x[1] * y[0];
      const double want[3] = {peak[0], c2 * kSigma * dot(x, cs.t) * dot(y, cs.t),
                              c3 * kSigma * dot(y, cs.t) * dot(z, cs.t)};
      const SifVec &k = seen.sifs[i];
      if (std::getenv("GBL_PENNY_TABLE"))
        std::printf("%2zu (%6.3f %6.3f %6.3f) %8.3f %8.3f %8.3f   %8.3f %8.3f %8.3f\n", i, p[0],
                    p[1], p[2], k.mode[0], k.mode[1], k.mode[2], want[0], want[1], want[2]);
      for (int m = 0; m < 3; m++) {
        worst[m] = std::fmax(worst[m], std::fabs(k.mode[m] - want[m]) / peak[m]);
        EXPECT_NEAR(k.mode[m], want[m], 0.05 * peak[m]) << "mode " << m + 1;
      }
    }
    std::printf("inclined penny, %s: nu %.3f, %d nodes, worst errors K_I %.2f%%, K_II %.2f%%, "
                "K_III %.2f%% of their largest values\n",
                cs.name, nu, seen.nodes, 100 * worst[0], 100 * worst[1], 100 * worst[2]);
  }
}

// Three steps of growth by the loop with CalculiX and the real remeshing: the old tube is taken
// out, the front grown, a new tube built around the grown front and solved at every step; the
// radius grows by the step's maximum extension (the extension law gives every point of a
// uniform front the maximum), here longer than the tube radius (0.25 against 0.2; the steps
// shorter than it are the next test's). The first two steps' factors are within 3 % (2.2 % and
// 2.3 % at worst). The third front, of radius 1.5 on the 24 elements of the first, has elements
// about twice as long as the tube radius (the tube builder warns past 1.3) and is low by up to
// 3.8 %, the values of every front node at that node (6.4 % before the mesher raised its worst
// tetrahedra): it is held to 5 %.
TEST_F(GblFemPenny, ThreeStepsGrowTheRadiusByTheMaximumExtension)
{
  ASSERT_NO_FATAL_FAILURE(build_penny(0.2f));
  ASSERT_NO_FATAL_FAILURE(set_loop(1, 4));
  const float max_da = 0.25f;
  ASSERT_NO_FATAL_FAILURE(set_growth(max_da));
  steps_seen.clear();
  gbl_auto_fem_stages()->grow = factors_then_grow;
  const auto t0 = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  const int r = gbl_auto_RunFEM();
  const std::string out = testing::internal::GetCapturedStdout();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(steps_seen.size(), 3u) << out;
  const double final_radius = front_radius();
  for (size_t k = 0; k < steps_seen.size(); k++) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    const StepSeen &st = steps_seen[k];
    ASSERT_FALSE(st.sifs.empty());
    const double exact = 2 * kSigma * std::sqrt(st.radius / kPi);
    double worst = 0;
    for (const SifVec &v : st.sifs) {
      worst = std::fmax(worst, std::fabs(v.mode[0] - exact) / exact);
      EXPECT_NEAR(v.mode[0], exact, (k < 2 ? 0.03 : 0.05) * exact);
    }
    const double next = k + 1 < steps_seen.size() ? steps_seen[k + 1].radius : final_radius;
    EXPECT_NEAR(next - st.radius, max_da, 0.05 * max_da);
    std::printf("step %zu: radius %.4f, worst K_I error %.2f%%, growth %.4f\n", k + 1, st.radius,
                100 * worst, next - st.radius);
  }
  std::printf("three steps: %.1f s\n", secs);
  // The history holds one entry per step, each with the one front and its points, the step's
  // interaction-integral factors.
  OdcObject crk = 0;
  ASSERT_EQ(gas_GetCRK(gas_GetFirst(), &crk), gasTrue);
  Edge *edge = nullptr;
  OdcSendMsg(crk, "getFrontEdge", OdcPtrToArg(&edge), 0, 0, 0, 0, 0);
  FatigData *hist = nullptr;
  int count = 0;
  ASSERT_NE(OdcSendMsg(crk, "getSIFHistory", OdcPtrToArg(edge), OdcPtrToArg(&hist),
                       OdcPtrToArg(&count), 0, 0, 0),
            0);
  ASSERT_EQ(count, int(steps_seen.size()));
  ASSERT_NE(hist, nullptr);
  for (int k = 0; k < count; k++) {
    SCOPED_TRACE("history entry " + std::to_string(k));
    const FatigData &h = hist[k];
    EXPECT_EQ(h.n_frt, 1);
    ASSERT_EQ(h.n_pts, int(steps_seen[size_t(k)].sifs.size()));
    ASSERT_NE(h.Ki, nullptr);
    double mean = 0, seen_mean = 0;
    for (int i = 0; i < h.n_pts; i++)
      mean += h.Ki[i] / h.n_pts;
    for (const SifVec &v : steps_seen[size_t(k)].sifs)
      seen_mean += v.mode[0] / double(steps_seen[size_t(k)].sifs.size());
    EXPECT_NEAR(mean, seen_mean, 0.01 * seen_mean);
  }
}

// Growth steps of a / 20, shorter than the tube radius of 0.2: each step leaves a strip 0.05
// wide between the old and the new front, which the tube builder merges with the crack face
// behind it, so that the new front gets its tube and the factors stay interaction-integral
// ones. Three steps: K_I at every front within 3 % of 2 sigma sqrt(a / pi) at its radius (2.7 %
// at worst), and the mean radius grown by the step within 5 % every step, the last too (99.3 %
// of it at least): a start node framed one-sidedly stepped aside and out of the plane, with a
// spurious K_II there, and the tetrahedra round a grown tube were coarser than the loop asks
// for, which cost 3 % of K_I by the third step.
TEST_F(GblFemPenny, StepsShorterThanTheTubeKeepTheirTubes)
{
  ASSERT_NO_FATAL_FAILURE(build_penny(0.2f));
  ASSERT_NO_FATAL_FAILURE(set_loop(1, 4));
  const float max_da = 0.05f;
  ASSERT_NO_FATAL_FAILURE(set_growth(max_da));
  steps_seen.clear();
  gbl_auto_fem_stages()->grow = factors_then_grow;
  testing::internal::CaptureStdout();
  const int r = gbl_auto_RunFEM();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(r, 1) << out;
  EXPECT_EQ(out.find("crack front region not built"), std::string::npos) << out;
  EXPECT_EQ(gbl_auto_state()->compute_MInt, 1);
  ASSERT_EQ(steps_seen.size(), 3u) << out;
  const double final_radius = front_radius();
  for (size_t k = 0; k < steps_seen.size(); k++) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    const StepSeen &st = steps_seen[k];
    ASSERT_EQ(st.sifs.size(), 25u);
    const double exact = 2 * kSigma * std::sqrt(st.radius / kPi);
    double lo = 1e30, hi = 0;
    for (const SifVec &v : st.sifs) {
      lo = std::fmin(lo, v.mode[0]);
      hi = std::fmax(hi, v.mode[0]);
      EXPECT_NEAR(v.mode[0], exact, 0.03 * exact);
    }
    const double next = k + 1 < steps_seen.size() ? steps_seen[k + 1].radius : final_radius;
    EXPECT_NEAR(next - st.radius, max_da, 0.05 * max_da);
    std::printf("step %zu: radius %.4f, K_I %.2f..%.2f against %.2f (%.1f%%..%.1f%%), growth "
                "%.4f\n",
                k + 1, st.radius, lo, hi, exact, 100 * (lo / exact - 1), 100 * (hi / exact - 1),
                next - st.radius);
  }
}

// The semicircular surface crack (a = c = 1, a / t = 0.2, the block 10 a wide), its whole
// crack one face behind the front of 32 edges: the tube builder gives every front edge a face
// of its own behind it before the strips are cut, and K_I from the interaction integral on the
// CalculiX solution follows the Newman-Raju equation within 5 % at the parametric angles 10 to
// 170 degrees, K_II and K_III small beside it. The worst points are the polygon's vertices,
// where the front turns by 5.6 degrees: 3.2 % low there, 1.9 % at worst at the nodes between
// them (with 16 sides the vertices are 4.7 % low).
TEST_F(GblFemPenny, SurfaceCrackMatchesNewmanRaju)
{
  constexpr double kA = 1, kT = 5, kB = 5;
  ASSERT_NO_FATAL_FAILURE(build_surface(0.2f, kT, 32));
  ASSERT_NO_FATAL_FAILURE(set_loop(1, 1));
  GblAutoFemStages *st = gbl_auto_fem_stages();
  st->grow = factors_at_growth;
  st->remesh_fem = keep_mesh;
  st->remesh_tul = no_surface_remesh;
  const auto t0 = std::chrono::steady_clock::now();
  testing::internal::CaptureStdout();
  const int r = gbl_auto_RunFEM();
  const std::string out = testing::internal::GetCapturedStdout();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(seen.mint, 1) << out;
  ASSERT_EQ(seen.pts.size(), seen.sifs.size());
  double worst = 0, worst_mix = 0;
  int checked = 0;
  for (size_t i = 0; i < seen.sifs.size(); i++) {
    const GeoPoint &p = seen.pts[i];
    const double phi = std::atan2(p.y / kA, p.x / kA), deg = phi * 180 / kPi;
    const SifVec &k = seen.sifs[i];
    const double want = newman_raju(kSigma, kA, kA, kT, kB, phi <= kPi / 2 ? phi : kPi - phi);
    if (std::getenv("GBL_PENNY_TABLE"))
      std::printf("%2zu %7.2f deg %9.3f %8.3f %8.3f  NR %9.3f\n", i, deg, k.mode[0], k.mode[1],
                  k.mode[2], want);
    if (deg < 10 || deg > 170)
      continue;
    SCOPED_TRACE("front point " + std::to_string(i) + " at " + std::to_string(deg) + " degrees");
    worst = std::fmax(worst, std::fabs(k.mode[0] - want) / want);
    worst_mix = std::fmax(worst_mix, std::fmax(std::fabs(k.mode[1]), std::fabs(k.mode[2])) / want);
    EXPECT_NEAR(k.mode[0], want, 0.05 * want);
    EXPECT_LT(std::fabs(k.mode[1]), 0.05 * k.mode[0]);
    EXPECT_LT(std::fabs(k.mode[2]), 0.05 * k.mode[0]);
    checked++;
  }
  EXPECT_GE(checked, 16);
  std::printf("surface crack: %d nodes, %d elements, %zu front points (%d checked), worst K_I "
              "error %.2f%%, worst |K_II|,|K_III| %.2f%% of K_I, loop step %.1f s\n",
              seen.nodes, seen.elems, seen.sifs.size(), checked, 100 * worst, 100 * worst_mix,
              secs);
  const std::string log = gbl_tul_read("penny_STEP_1_ccx.log");
  const size_t at = log.find("Total CalculiX Time");
  if (at != std::string::npos)
    std::printf("surface crack: %s\n", log.substr(at, log.find('\n', at) - at).c_str());
}

} // namespace
