// The crack page's commands on the real crack: the bundled penny (radius a = 1, remote tension
// sigma = 100) solved by our own direct solver, against K_I = 2 sigma sqrt(a / pi); the batch
// ".SIFs" file against its golden; one growth step of all fronts, the grown
// model checked by the kernel and read back from its model file.

#include "CrkObj/crk_threed.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_crkcuts.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_fys_crack.h"
#include "Host/host_crk_dialogs.h"
#include "Host/host_dialogs.h"
#include "Host/host_pending.h"
#include "Host/host_run.h"
#include "Host/host_value_dialogs.h"
#include "Host/test/host_run_fixture.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSigma = 100, kA = 1;

std::string
read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int
count_lines(const std::string &text)
{
  int n = 0;
  for (char c : text)
    n += c == '\n';
  return n;
}

// The numbers of a file are the solver's: a change of the solver's integration moves their last
// digits without changing what they are worth. A file is held to its golden word for word, and
// number for number within the noise its section allows (absolute, by section and column) or six
// digits. GBL_UPDATE_GOLDEN=1 writes the golden instead.
using Noise = std::function<double(const std::string &section, int column)>;

bool
as_number(const std::string &word, double *v)
{
  char *end = nullptr;
  *v = std::strtod(word.c_str(), &end);
  return !word.empty() && end && *end == '\0';
}

void
expect_golden(const std::string &text, const std::string &name, const Noise &noise)
{
  const std::string golden = std::string(GBL_CRK_GOLDEN_DIR) + "/" + name;
  if (std::getenv("GBL_UPDATE_GOLDEN")) {
    std::ofstream(golden) << text;
    return;
  }
  std::istringstream got(text), want(read_file(golden));
  std::string g, w, section;
  int line = 0;
  while (true) {
    const bool more_g = bool(std::getline(got, g)), more_w = bool(std::getline(want, w));
    ASSERT_EQ(more_g, more_w) << name << ": line count differs after line " << line;
    if (!more_g)
      break;
    line++;
    std::istringstream gl(g), wl(w);
    std::vector<std::string> gw, ww;
    for (std::string t; gl >> t;)
      gw.push_back(t);
    for (std::string t; wl >> t;)
      ww.push_back(t);
    ASSERT_EQ(gw.size(), ww.size()) << name << " line " << line << ": " << g;
    if (ww.size() >= 2 && ww[0] == "-1")
      section = ww[1];
    for (size_t i = 0; i < ww.size(); i++) {
      double a = 0, b = 0;
      if (as_number(gw[i], &a) && as_number(ww[i], &b))
        EXPECT_LE(std::fabs(a - b), std::max(1e-6 * std::fabs(b), noise(section, int(i))))
            << name << " line " << line << " word " << i << ": " << g;
      else
        EXPECT_EQ(gw[i], ww[i]) << name << " line " << line << ": " << g;
    }
  }
}

int
fronts_in_table(int *cracks)
{
  int fronts = 0;
  gas_GetNumCRKs(cracks);
  for (int s = 1; s <= *cracks; s++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(s), &crk) == gasTrue)
      fronts += static_cast<int>(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0));
  }
  return fronts;
}

// The mesh elements of the crack plane within the radius, each by its corner coordinates (to a
// tenth of a micrometre, sorted), in sorted order.
std::vector<std::vector<std::array<long, 3>>>
crack_elements_within(double r)
{
  GblKeepLevel keep;
  std::vector<std::vector<std::array<long, 3>>> out;
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    red_setmodel(MSH_MODEL);
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(static_cast<size_t>(n > 0 ? n : 0), nullptr);
    if (n > 0)
      red_g_vflist(f, vs.data(), n);
    std::vector<std::array<long, 3>> corners;
    bool inside = n > 0;
    for (Vertex *v : vs) {
      const GeoPoint p = gbl_vertex_xyz(v);
      inside = inside && std::fabs(p.z) < 1e-5 && std::hypot(p.x, p.y) <= r + 1e-5;
      corners.push_back({std::lround(p.x * 1e7), std::lround(p.y * 1e7), std::lround(p.z * 1e7)});
    }
    if (!inside)
      continue;
    std::sort(corners.begin(), corners.end());
    out.push_back(corners);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class GblCrkPenny : public HostRun {};

TEST_F(GblCrkPenny, SifsFilesAndGrowthOnTheSolvedPenny)
{
  use_real_solver();
  host_write(at("penny.job"), red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.job"));
  host_write(at("penny.dat"), red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.dat"));
  HostJob job;
  std::string error;
  ASSERT_EQ(host_job_read(at("penny.job").c_str(), &job, &error), 1) << error;
  // The run stops after the SIFs, with the solved model and its results in memory, when the
  // front's result file cannot be written: a directory stands in its place.
  for (const char *info : {"penny_STEP_1_STEP_01_lc_01_DCor_crk_0_frt_0.info",
                           "penny_STEP_1_STEP_01_lc_01_DCor_crk_1_frt_0.info"})
    ASSERT_EQ(mkdir(at(info).c_str(), 0755), 0);
  job.save_info = 1;
  const DgbCrkExtPOW pow = job.ext;
  HostRunReport report{};
  ASSERT_EQ(host_run_job(&job, &report), HostExitSifs);
  const double exact = 2 * kSigma * std::sqrt(kA / kPi);
  // The results belong to the model in memory; the headless run leaves the model flagged as
  // changed by the attributes its stages made, which the interactive program's save clears.
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);

  // The one front is taken without a pick, with its first tip.
  int n_fronts = 0;
  ASSERT_EQ(gbl_num_crack_fronts(&n_fronts), 1);
  ASSERT_EQ(n_fronts, 1);
  CrkObjEdgeDsc dsc{};
  OdcObject crk = 0;
  ASSERT_EQ(gbl_crk_crkobj(&crk, &dsc.frt_edge, &dsc.frt_tip), 1);
  dsc.crk_obj = long(crk);
  const ThreeDCrkPart *part = ThreeDCrkData(crk);
  ASSERT_NE(part, nullptr);
  auto check_ki = [&](const char *what) {
    SCOPED_TRACE(what);
    const SifResp &r = part->sif_resp[0];
    ASSERT_TRUE(r.sif_avail);
    ASSERT_GE(r.n_sdv, 20);
    for (int i = 0; i <= r.n_sdv; i++)
      EXPECT_NEAR(r.ki[i], exact, 0.02 * exact) << "point " << i;
  };
  // The user takes the points on the geometry edges, 24 subdivisions.
  DgbCrkOpt on_geometry{};
  on_geometry.n_sdv = 24;
  host_dialog.crk_sif_answer = &on_geometry;
  ASSERT_EQ(gbl_sif_all_dc(), 1) << host_dialog.first_line;
  check_ki("all fronts");
  ASSERT_EQ(gbl_sif_dc(&dsc), 1);
  check_ki("one front");

  // The measures of the penny: area pi a^2 and front length 2 pi a, within 1%.
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_crk_area(&dsc), 1);
  ASSERT_EQ(gbl_crk_frtlen(&dsc), 1);
  const std::string measures = testing::internal::GetCapturedStdout();
  float area = 0, length = 0;
  int front_no = -1;
  ASSERT_EQ(std::sscanf(measures.c_str(), "Crack area is %g\nCrack front %d has length of %f",
                        &area, &front_no, &length),
            3)
      << measures;
  EXPECT_NEAR(area, kPi * kA * kA, 0.01 * kPi * kA * kA);
  EXPECT_EQ(front_no, 0);
  EXPECT_NEAR(length, 2 * kPi * kA, 0.01 * 2 * kPi * kA);
  // One saved step of the history: one entry for the one front, plotted at sqrt(area).
  ASSERT_EQ(OdcSendMsg(crk, "saveSIFHistory", 0, 0, 0, 0, 0, 0), 1u);
  FatigData *steps = nullptr;
  int n_steps = 0;
  OdcSendMsg(crk, "getSIFHistory", OdcPtrToArg(dsc.frt_edge), OdcPtrToArg(&steps),
             OdcPtrToArg(&n_steps), 0, 0, 0);
  ASSERT_EQ(n_steps, 1);
  EXPECT_EQ(steps[0].n_frt, 1);
  ASSERT_EQ(gbl_sif_hist_maxKvsArea(&dsc), 1);
  const GblSifHistState &hist = gbl_sif_hist_state();
  ASSERT_EQ(hist.sif_hist.n_pts, 1);
  EXPECT_FLOAT_EQ(hist.sif_hist.x_a[0], std::sqrt(steps[0].area));
  EXPECT_NEAR(hist.sif_hist.y_K[0], exact, 0.02 * exact);

  // The front's result file, named after the model, against its golden.
  const std::string info = std::string(gbl_get_cur_file_name()) + "_crk_0_frt_0.info";
  std::remove(info.c_str());
  ASSERT_EQ(gbl_file_crk_info(&dsc), 1);
  // K within 1e-4 of K_I, the openings within 1e-4 of the largest.
  const double k_noise = 1e-4 * exact;
  expect_golden(read_file(info), "penny_frt_0.info", [&](const std::string &section, int) {
    return section == "MISIF" || section == "MIISIF" || section == "MIIISIF" ? k_noise
           : section == "CRKDISPL"                                           ? 2.5e-10
                                                                             : 0.0;
  });

  // The opening volume of the penny, 16 (1 - nu^2) sigma a^3 / (3 E), and the crack's name
  // (after the result file, which holds the volume last measured).
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_crk_volume(&dsc), 1);
  ASSERT_EQ(gbl_crk_name(&dsc), 1);
  const std::string volume_and_name = testing::internal::GetCapturedStdout();
  float volume = 0;
  char name[64] = "";
  ASSERT_EQ(
      std::sscanf(volume_and_name.c_str(), "Crack volume is %g\nCrack name is %63s", &volume, name),
      2)
      << volume_and_name;
  const double nu = report.poisson, young = report.young;
  ASSERT_GT(young, 0);
  const double cov = 16 * (1 - nu * nu) * kSigma * kA * kA * kA / (3 * young);
  EXPECT_NEAR(volume, cov, 0.02 * cov) << "E " << young << " nu " << nu;
  EXPECT_STREQ(name, static_cast<const char *>(OdcArgToPtr(
                         static_cast<OdcArg>(OdcSendMsg(crk, "nameOf", 0, 0, 0, 0, 0, 0)))));
  EXPECT_EQ(std::string(name).rfind("ThreeDCrack_", 0), 0u) << name;

  // The batch file: a header, the points, a header, the frames.
  const std::string base = at("penny_STEP_1");
  ASSERT_EQ(gbl_auto_ComputeSifs(base.c_str(), "tulout", -1, 24), 1);
  const std::string sifs = read_file(base + ".SIFs");
  const int n = part->sif_resp[0].n_sdv;
  EXPECT_EQ(n, 24);
  EXPECT_EQ(count_lines(sifs), 1 + (n + 1) + 1 + (n + 1));
  EXPECT_EQ(sifs.rfind("Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos\n", 0),
            0u);
  // The table's columns 1 to 3 are K_I, K_II and K_III.
  expect_golden(sifs, "penny.SIFs", [&](const std::string &, int column) {
    return column >= 1 && column <= 3 ? k_noise : 0.0;
  });
  check_ki("batch");
  host_dialog.crk_sif_answer = nullptr;

  // Finite-element results on the penny meshed for boundary elements only: no FE model can be
  // assembled to hold ABAQUS results or an FE results file, so both are refused, no ".SIFs"
  // file is begun, and the solver's factors stay on the crack.
  struct FeCase {
    const char *ext;
    int res_type;
  };
  for (const FeCase &c : {FeCase{"fil", 2}, FeCase{"ffr", 0}}) {
    SCOPED_TRACE(c.ext);
    const std::string fe = at("fe");
    std::remove((fe + ".ffr").c_str());
    host_write(fe + "." + c.ext, "not a results file\n");
    testing::internal::CaptureStdout();
    const int r = gbl_auto_ComputeSifs(fe.c_str(), c.ext, c.res_type, 24);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("No volume mesh in region"), std::string::npos) << said;
    EXPECT_EQ(r, 0);
    EXPECT_EQ(gbl_auto_ComputeSifsFailure(), GblSifsFailResults);
    EXPECT_FALSE(host_exists(fe + ".SIFs"));
    check_ki(c.ext);
  }

  // The gates on the real results.
  // A change makes the tables stale: no results; tables built again for the changed model
  // still are not its results.
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
  EXPECT_EQ(gbl_sif_dc(&dsc), 0);
  EXPECT_STREQ(host_dialog.first_line, "No results available!");
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  EXPECT_EQ(gbl_sif_all_dc(), 0);
  EXPECT_STREQ(host_dialog.first_line, "Model has been modified!");
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);

  // New points for all fronts: one front, so the crack's own law; the point of the largest
  // K_I advances by max_da, every point stays in the crack plane.
  const DgbCrkModel model{job.dir_model, 0};
  DgbPoly poly{};
  poly.edge_division = job.edge_division;
  const HostCrkDialogPresets presets{&model, &pow, nullptr, nullptr, &poly};
  host_crk_dialog_presets(&presets);
  host_value_answers(nullptr, 0);
  ASSERT_EQ(gbl_get_new_front_all(), 1);
  EXPECT_EQ(host_value_dialog_calls(), 0); // no maximum extension asked for one front
  const SifResp &r = part->sif_resp[0];
  ASSERT_TRUE(r.ext_avail);
  int top = 0;
  for (int i = 0; i <= r.n_sdv; i++)
    if (r.ki[i] > r.ki[top])
      top = i;
  const GeoPoint &p = r.pt_list[top], &q = r.new_pts[top];
  EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y, q.z - p.z), pow.max_da, 1e-4);
  for (int i = 0; i <= r.n_sdv; i++)
    EXPECT_NEAR(r.new_pts[i].z, 0, 0.05 * pow.max_da) << "point " << i;

  // A closed front is fitted without the fit dialog: its Save button has nothing to save.
  gbl_crk_show_set(crk, gbl_crk_tip_front_edge(reinterpret_cast<Vertex *>(
                            OdcSendMsg(crk, "getTipVertex", 0, 0, 0, 0, 0, 0))));
  host_prompt_preset(at("penny.fit").c_str());
  EXPECT_EQ(gbl_save_crk_front_helper(&poly), 0);
  host_prompt_preset(nullptr);

  // One growth step; the grown model passes the kernel's checks and reads back the same. The
  // crack-face edges off the new front keep their cuts through it, those that ended on the old
  // front too; the strip between the fronts is cut in rows of the old front's first row (the
  // job's front size), none of its edges left whole; the inner crack faces (within half the
  // radius), which the growth does not reach, keep their elements.
  const float first_row = gbl_crk_first_row(crk);
  EXPECT_NEAR(first_row, job.front_size, 0.05 * job.front_size);
  GblCrkCuts before, after;
  gbl_crk_record_cuts(&before);
  const auto inner = crack_elements_within(0.5);
  EXPECT_FALSE(inner.empty());
  ASSERT_EQ(gbl_prg_all_crks(), 1);
  EXPECT_NEAR(gbl_crk_first_row(crk), first_row, 0.3 * first_row);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  EXPECT_TRUE(crack_elements_within(0.5) == inner);
  gbl_crk_record_cuts(&after);
  auto same = [](const GeoPoint &p, const GeoPoint &q) {
    return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < 1e-5;
  };
  auto flat = [](const GblCrkCut &c) { return std::fabs(c.a.z) < 1e-4 && std::fabs(c.b.z) < 1e-4; };
  int kept = 0, left_front = 0;
  for (const GblCrkCut &b : before.cuts) {
    if (!flat(b))
      continue;
    for (const GblCrkCut &c : after.cuts)
      if (!c.at_tip && ((same(b.a, c.a) && same(b.b, c.b)) || (same(b.a, c.b) && same(b.b, c.a)))) {
        EXPECT_EQ(c.n, b.n) << b.a.x << " " << b.a.y << " to " << b.b.x << " " << b.b.y;
        EXPECT_EQ(c.minsubdv, b.minsubdv);
        kept++;
        left_front += b.at_tip ? 1 : 0;
      }
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(left_front, 0);
  for (const GblCrkCut &c : after.cuts)
    if (flat(c) && c.at_tip) {
      EXPECT_GT(c.n, 1) << c.a.x << " " << c.a.y << " to " << c.b.x << " " << c.b.y;
    }
  int cracks = 0;
  const int fronts = fronts_in_table(&cracks);
  EXPECT_EQ(cracks, 1);
  EXPECT_EQ(fronts, 1);
  const std::vector<size_t> edges{red_hier_edges(GEO_MODEL).size()};
  ASSERT_EQ(gbl_write_fys(at("grown.fys").c_str(), "", 0), 1);
  gbl_vldrreset();
  int vers[2] = {0, 0};
  ASSERT_EQ(gbl_read_fys(at("grown.fys").c_str(), vers, 0), 1);
  int cracks_read = 0;
  EXPECT_EQ(fronts_in_table(&cracks_read), fronts);
  EXPECT_EQ(cracks_read, cracks);
  EXPECT_EQ(std::vector<size_t>{red_hier_edges(GEO_MODEL).size()}, edges);
  // The grown crack through the model file in both forms keeps its front vertex by vertex.
  gbl_fys_crack::expect_crack_round_trip("grown");
}

// Two propagation steps of the penny with the real solver: the crack keeps one history entry
// per step, the front at radius a and a + max_da. The largest K_I against sqrt(area) follows
// 2 sigma sqrt(a / pi) at both radii; the batch curve takes the mid-front K_I against the
// distance between the middle points of the steps; the mode-II check prints one line a step.
TEST_F(GblCrkPenny, HistoryOverTwoGrowthSteps)
{
  use_real_solver();
  host_write(at("penny.job"),
             red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.job") + "steps 2\n");
  host_write(at("penny.dat"), red_file_bytes(std::string(GBL_EXAMPLES_DIR) + "/penny.dat"));
  HostJob job;
  std::string error;
  ASSERT_EQ(host_job_read(at("penny.job").c_str(), &job, &error), 1) << error;
  testing::internal::CaptureStdout();
  const int status = host_run_job(&job, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, HostExitOk) << out;
  const double da = job.ext.max_da;

  int n_fronts = 0;
  ASSERT_EQ(gbl_num_crack_fronts(&n_fronts), 1);
  CrkObjEdgeDsc dsc{};
  OdcObject crk = 0;
  ASSERT_EQ(gbl_crk_crkobj(&crk, &dsc.frt_edge, &dsc.frt_tip), 1);
  dsc.crk_obj = long(crk);
  FatigData *steps = nullptr;
  int n_steps = 0;
  OdcSendMsg(crk, "getSIFHistory", OdcPtrToArg(dsc.frt_edge), OdcPtrToArg(&steps),
             OdcPtrToArg(&n_steps), 0, 0, 0);
  ASSERT_EQ(n_steps, 2);
  const double radius[2] = {kA, kA + da};
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(steps[k].n_frt, 1);
    EXPECT_NEAR(steps[k].area, kPi * radius[k] * radius[k], 0.01 * kPi * radius[k] * radius[k]);
  }

  ASSERT_EQ(gbl_sif_hist_maxKvsArea(&dsc), 1);
  const GblSifHistState &hist = gbl_sif_hist_state();
  ASSERT_EQ(hist.sif_hist.n_pts, 2);
  EXPECT_EQ(hist.sif_hist_avail, 1);
  for (int k = 0; k < 2; k++) {
    SCOPED_TRACE(k);
    const double ki = 2 * kSigma * std::sqrt(radius[k] / kPi);
    EXPECT_NEAR(hist.sif_hist.x_a[k], std::sqrt(kPi) * radius[k],
                0.01 * std::sqrt(kPi) * radius[k]);
    // The largest of the front's values, a little above the mean.
    EXPECT_NEAR(hist.sif_hist.y_K[k], ki, 0.03 * ki);
  }
  EXPECT_GT(hist.sif_hist.y_K[1], hist.sif_hist.y_K[0]);

  int num = 0;
  float *ki = nullptr, *adv = nullptr;
  ASSERT_EQ(gbl_sif_hist_auto(&dsc, &num, &ki, &adv), 1);
  ASSERT_EQ(num, 2);
  EXPECT_EQ(adv[0], 0.0f);
  // The closed front's list may start at another of its vertices after a step: the history
  // follows the entry nearest the first step's middle one, so the advance is the radial one.
  EXPECT_NEAR(adv[1], da, 0.05 * da);
  EXPECT_EQ(ki[0], steps[0].Ki[steps[0].n_pts / 2]);
  EXPECT_NEAR(ki[1], 2 * kSigma * std::sqrt((kA + da) / kPi), 0.03 * ki[1]);
  EXPECT_EQ(gbl_sif_hist_state().sif_hist_avail, 0);

  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_sif_hist_SIF_error(&dsc), 1);
  const std::string check = testing::internal::GetCapturedStdout();
  EXPECT_EQ(check.find("Step 2"), std::string::npos) << check;
  float k1 = 0, k2 = 0, k3 = 0;
  ASSERT_EQ(std::sscanf(check.substr(check.find("Step 1:")).c_str(),
                        "Step 1: K_1_avg=%f  K_2_avg=%f  K_3_avg=%f", &k1, &k2, &k3),
            3)
      << check;
  EXPECT_NEAR(k1, 2 * kSigma * std::sqrt((kA + da) / kPi), 0.02 * k1);
  EXPECT_NEAR(k2, 0, 0.02 * k1);
  EXPECT_NEAR(k3, 0, 0.02 * k1);
}

} // namespace
