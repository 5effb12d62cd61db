// Whole runs of job files: a crack-free block under uniform tension through the real direct
// solver (the stress at every element node against the exact uniform field, the saved model
// read back with the same counts on all five levels, the save that may not replace a file), a
// stand-in solver that records its words and fails, and the table of refusals, each with its
// message and exit status, the inputs untouched and no later file written.

#include "Host/host_run.h"
#include "Host/test/host_run_fixture.h"

#include "Ait/ait.h"
#include "Gas/gas_mp.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_sbdv.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_hedit.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

namespace {

constexpr float kPull = 1000.0f;

// The unit cube held by rollers on x = 0, y = 0 and z = 0 and pulled along x on x = 1.
std::string
tension_job(const std::string &more)
{
  return "# the unit cube under uniform tension along x\n"
         "geometry cube.dat\n"
         "mesh_size 0.5\n"
         "bc face 0 0.5 0.5 u=0 t=0 t=0\n"
         "bc face 0.5 0 0.5 t=0 u=0 t=0\n"
         "bc face 0.5 0.5 0 t=0 t=0 u=0\n"
         "bc face 1 0.5 0.5 t=1000 t=0 t=0\n" +
         more;
}

// The same job with another mesh size.
std::string
tension_job_sized(const std::string &size)
{
  std::string job = tension_job("");
  const std::string key = "mesh_size 0.5";
  return job.replace(job.find(key), key.size(), "mesh_size " + size);
}

std::string
cube_file()
{
  return host_box_records(0, 1, 0, 1, 0, 1) + "END -1\n";
}

// Entity counts of all five levels, regions, faces, edges and vertices each.
std::vector<size_t>
level_counts()
{
  std::vector<size_t> n;
  for (int l = GEO_MODEL; l <= MSH_MODEL; l++) {
    const auto level = static_cast<M_sub_type>(l);
    n.push_back(red_hier_regions(level).size());
    n.push_back(red_hier_faces(level).size());
    n.push_back(red_hier_edges(level).size());
    n.push_back(red_hier_vertices(level).size());
  }
  return n;
}

int
analysis_type()
{
  int type = -2;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type;
}

// Solved and imported: sigma along x at every node of every element, the traction sigma n.
void
expect_uniform_tension(int quad)
{
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  ASSERT_GT(ne, 0);
  const double s = kPull, tol = 2e-3 * s;
  for (aitElem e = 1; e <= ne; e++) {
    int cnt = 0, conn[AIT_MAX_ELEM_NODES];
    AitGetConnectivity(e, &cnt, conn);
    Ait3DVect nrm{};
    AitGetNormal(e, &nrm);
    for (int i = 0; i < cnt; i++) {
      float *v = nullptr;
      int *codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, i, &v, &codes), 1);
      EXPECT_NEAR(v[0], s * nrm.x, tol) << "quad " << quad << " element " << e;
      EXPECT_NEAR(v[1], 0, tol);
      EXPECT_NEAR(v[2], 0, tol);
      const double sigma[6] = {s, 0, 0, 0, 0, 0};
      for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[3 + k], sigma[k], tol) << "quad " << quad << " element " << e << " " << k;
    }
  }
  // The displacement along x at the pulled end: s / E.
  gasMatProps steel{};
  ASSERT_TRUE(gas_GetMPs(0, &steel));
  const double young = steel.mp_handle->E11;
  for (aitNode n = 1; n <= nn; n++) {
    Ait3DVect p{};
    AitGetCoord(n, &p);
    float *v = nullptr;
    int *codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(n, &v, &codes), 1);
    EXPECT_NEAR(v[0], s * p.x / young, 1e-3 * s / young) << "node " << n;
  }
}

TEST_F(HostRun, CrackFreeBlockIsSolvedSavedAndReadBack)
{
  struct Case {
    const char *element, *order;
    int quad;
  } cases[] = {{"tri", "linear", 0}, {"quad", "quadratic", 1}};
  use_real_solver();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.element);
    const std::string job = std::string("cube_") + c.element + ".job";
    const std::string stem = at(std::string("cube_") + c.element + "_STEP_");
    host_write(at("cube.dat"), cube_file());
    host_write(at(job),
               tension_job(std::string("element ") + c.element + "\norder " + c.order + "\n"));
    const HostRunResult r = run(job);
    ASSERT_EQ(r.status, HostExitOk) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    // The solver's command line and output go to the run's log.
    const std::string log = red_file_bytes(stem + "1.log");
    EXPECT_NE(log.find(std::string("tul_gauss ") + (c.quad ? "quad " : "") + "-file " + "cube_" +
                       c.element + "_STEP_1.tul \n"),
              std::string::npos)
        << log;
    EXPECT_EQ(r.out.find("tul_gauss"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" 0 crack fronts, material E 2.9e+07 nu 0.32\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(analysis_type(), 0);
    expect_uniform_tension(c.quad);
    EXPECT_EQ(red_check_report(), "");
    EXPECT_EQ(red_hier_report(), "");
    for (const char *ext : {"1.tul", c.quad ? "1.q.tulout" : "1.l.tulout", "2.fys"})
      EXPECT_TRUE(host_exists(stem + ext)) << ext;
    EXPECT_FALSE(host_exists(stem + "2.fys.bck"));

    // The saved model reads back with the same counts on every level.
    const std::vector<size_t> before = level_counts();
    EXPECT_GT(before[4 * 4 + 1], 6u) << "mesh faces";
    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys((stem + "2.fys").c_str(), vers, 0), 1);
    EXPECT_EQ(level_counts(), before);
    EXPECT_EQ(red_check_report(), "");
  }
}

// The run's mesh of a crack-free block is the one the subdivision and meshing services give
// when asked by hand with the job's size: every edge by length, every face automatically.
TEST_F(HostRun, MeshIsTheSubdivisionAndMeshingServicesOne)
{
  use_real_solver();
  host_write(at("block.dat"), host_box_records(0, 2, 0, 1, 0, 1) + "END -1\n");
  for (const char *element : {"quad", "tri"}) {
    SCOPED_TRACE(element);
    const std::string job = std::string("block_") + element + ".job";
    host_write(at(job), std::string("geometry block.dat\nmesh_size 0.5\n"
                                    "bc face 0 0.5 0.5 u=0 t=0 t=0\n"
                                    "bc face 1 0 0.5 t=0 u=0 t=0\n"
                                    "bc face 1 0.5 0 t=0 t=0 u=0\n"
                                    "bc face 2 0.5 0.5 t=100 t=0 t=0\n"
                                    "order linear\nelement ") +
                            element + "\n");
    const HostRunResult r = run(job);
    ASSERT_EQ(r.status, HostExitOk) << r.err << r.out;
    const std::string by_run = red_hier_shape();
    const std::vector<size_t> counts = level_counts();

    gbl_vldrreset();
    gblResetMeshParams();
    FILE *fd = std::fopen(at("block.dat").c_str(), "rb");
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(gbl_readgeom(fd), 1);
    std::fclose(fd);
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    float len = 0.5f;
    gbl_vldrcurr(SET_SDV_OPT, 1, 0);
    gbl_vldrcurr(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
    gbl_sdv_all();
    gblSetMeshParams(std::string(element) == "tri", 1.25f, 0.75f, 1, 1);
    gbl_set_elemtype(std::string(element) == "tri" ? 0 : 1);
    gbl_set_diagopt(0);
    EXPECT_EQ(gbl_msh_auto(), 0);
    EXPECT_EQ(level_counts(), counts);
    EXPECT_TRUE(red_hier_shape() == by_run) << "the meshes differ";
    EXPECT_EQ(red_check_report(), "");
  }
}

// The run's mesh of a cracked job is the one the subdivision and meshing services give from the
// run's own cuts: every edge cut as the run cut it (uniform cuts by the subdivision service,
// graded ones with the run's grading), the crack faces that take no map (all front or no front)
// meshed free as arbitrary regions, then every face automatically. The penny of the examples
// (crack and front sizes, rows graded from the front, the first rows then held front_size behind
// the fronts) and the surface crack of the end-to-end cases (its mouth between two tips); the
// run stops at its failing solver, after the mesh.
TEST_F(HostRun, CrackedMeshesAreTheSubdivisionAndMeshingServicesOnes)
{
  struct Case {
    const char *dir, *name;
  } cases[] = {{HOST_EXAMPLES_DIR, "penny"}, {HOST_E2E_DIR, "surface"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stem = std::string(c.dir) + "/" + c.name;
    host_write(at(std::string(c.name) + ".dat"), red_file_bytes(stem + ".dat"));
    host_write(at(std::string(c.name) + ".job"), red_file_bytes(stem + ".job"));
    use_stand_in(1);
    const HostRunResult r = run(std::string(c.name) + ".job");
    ASSERT_EQ(r.status, HostExitSolverStatus) << r.err << r.out;
    const std::string by_run = red_hier_shape();
    const std::vector<size_t> counts = level_counts();
    // The run's cuts, edge by edge in ring order: segments and grading.
    struct Cut {
      int n;
      float ratio;
    };
    std::vector<Cut> cuts;
    red_setmodel(SRG_MODEL);
    for (Edge *e : red_hier_edges(SRG_MODEL)) {
      const int n = e->a_ptr ? int(reinterpret_cast<intptr_t>(
                                   sas_srg_edge(GET_NSEG_SE, red_hier_arg(e->a_ptr), 0, 0, 0)))
                             : 0;
      const float *ratio = e->a_ptr ? reinterpret_cast<const float *>(sas_srg_edge(
                                          GET_RATIO_SE, red_hier_arg(e->a_ptr), 0, 0, 0))
                                    : nullptr;
      cuts.push_back({n, ratio ? *ratio : 1.0f});
    }

    gbl_vldrreset();
    gblResetMeshParams();
    FILE *fd = std::fopen(at(std::string(c.name) + ".dat").c_str(), "rb");
    ASSERT_NE(fd, nullptr);
    ASSERT_EQ(gbl_readgeom(fd), 1);
    std::fclose(fd);
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    mshQtreeParams qt;
    mshMergeParams mp;
    mshDisplayParams dp;
    mshGenType gen;
    mshBoolean cart, templates;
    mshIntFunc fn;
    int layers = 1;
    gblGetMeshParams(&qt, &mp, &dp, &gen, &cart, &fn, &templates, &layers);
    gblSetMeshParams(0, qt.ref_factor, qt.bdry_factor, cart == mshTrue, 1);
    gblSetMeshTemplates(1, layers);
    red_setmodel(SRG_MODEL);
    const std::vector<Edge *> edges = red_hier_edges(SRG_MODEL);
    ASSERT_EQ(edges.size(), cuts.size());
    for (size_t i = 0; i < edges.size(); i++) {
      Edge *e = edges[i];
      red_setmodel(SRG_MODEL);
      if (!e->a_ptr || sas_GetDSedge(e) == sOther || cuts[i].n <= 1)
        continue;
      if (cuts[i].ratio == 1.0f) {
        SbdvData req{reinterpret_cast<char *>(e), 0, 0, 1.0f, cuts[i].n, {1, 1}};
        GblSbdvCol col{1, &req};
        gbl_sdv_ve(&col);
      } else {
        float ratio = cuts[i].ratio;
        ASSERT_EQ(red_sdv_ve(e, cuts[i].n, &ratio, 0), 1);
      }
    }
    red_setmodel(SRG_MODEL);
    std::vector<Map_pnt> free_faces;
    for (Face *f : red_hier_faces(SRG_MODEL)) {
      if (!f->a_ptr || !sas_FaceIsPartOfCrk(f) || sas_GetDSface(f) == sOther)
        continue;
      int n = 0, fronts = 0;
      red_g_nef(f, &n);
      std::vector<Edge *> fe(size_t(std::max(n, 0)));
      if (n > 0)
        red_g_eflist(f, fe.data(), n);
      for (Edge *e : fe)
        fronts += sas_GetDCedge(e) == eFrntBdry;
      if (n == 0 || (fronts != 0 && fronts != n))
        continue;
      Map_pnt m{};
      m.face = f;
      m.f_type = SRG;
      m.c_tol = 1e-3f;
      free_faces.push_back(m);
    }
    gbl_set_elemtype(1);
    gbl_set_diagopt(0);
    gblPtCollection all = {int(free_faces.size()), free_faces.data()};
    testing::internal::CaptureStdout();
    if (!free_faces.empty())
      gbl_msh_auto_ArbReg(&all);
    const int left = gbl_msh_automatic(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(left, 0);
    // The penny's job gives a front size of 0.05: its first row is held that far behind the
    // front.
    if (std::string(c.name) == "penny")
      host_hold_first_rows(0.05);
    EXPECT_EQ(level_counts(), counts);
    EXPECT_TRUE(red_hier_shape() == by_run) << "the meshes differ";
    EXPECT_EQ(red_check_report(), "");
  }
}

// The cube with every face's corners listed the other way round (anticlockwise seen from
// outside) is read reversed, saying so, and pulled the way the load pulls it.
TEST_F(HostRun, CubeListedTheOtherWayRoundIsPulledTheRightWay)
{
  std::istringstream in(cube_file());
  std::string reversed, line;
  std::getline(in, line);
  reversed += line + "\n";
  while (std::getline(in, line)) {
    reversed += line + "\n";
    if (line.rfind("END", 0) == 0)
      break;
    std::string count;
    std::getline(in, count);
    reversed += count + "\n";
    std::vector<std::string> corners(std::stoul(count));
    for (std::string &c : corners)
      std::getline(in, c);
    reversed += corners[0] + "\n";
    for (size_t k = corners.size() - 1; k >= 1; k--)
      reversed += corners[k] + "\n";
  }
  ASSERT_NE(reversed, cube_file());
  use_real_solver();
  host_write(at("cube.dat"), reversed);
  host_write(at("cube.job"), tension_job("element tri\n"));
  const HostRunResult r = run("cube.job");
  ASSERT_EQ(r.status, HostExitOk) << r.err << r.out;
  EXPECT_NE(r.out.find("gbl_readgeom: the faces of cube.dat run the other way round; read "
                       "reversed.\n"),
            std::string::npos)
      << r.out;
  expect_uniform_tension(0);
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(HostRun, SavedModelIsNotReplacedUnlessTheJobSaysSo)
{
  use_real_solver();
  host_write(at("cube.dat"), cube_file());
  host_write(at("cube.job"), tension_job(""));
  ASSERT_EQ(run("cube.job").status, HostExitOk);
  const std::string saved = red_file_bytes(at("cube_STEP_2.fys"));
  ASSERT_NE(saved, "");
  std::remove(at("cube_STEP_1.tul").c_str());
  // Refused before any work: no deck, the saved model as it was.
  const HostRunResult again = run("cube.job");
  EXPECT_EQ(again.status, HostExitSave);
  EXPECT_EQ(again.err, "fr_run: cube_STEP_2.fys exists; the job does not allow replacing it "
                       "(overwrite yes)\n");
  EXPECT_FALSE(host_exists(at("cube_STEP_1.tul")));
  EXPECT_EQ(red_file_bytes(at("cube_STEP_2.fys")), saved);
  // Allowed: the old model is kept as the backup.
  host_write(at("cube.job"), tension_job("overwrite yes\n"));
  const HostRunResult allowed = run("cube.job");
  EXPECT_EQ(allowed.status, HostExitOk) << allowed.err;
  EXPECT_EQ(red_file_bytes(at("cube_STEP_2.fys.bck")), saved);
}

// The solver is a child started on an argument vector: a stand-in first on the search path
// records exactly its words; its status 1 ends the run with the solver-status code, nothing
// imported and nothing saved.
TEST_F(HostRun, FailingSolverIsReportedAndNothingIsImportedOrSaved)
{
  for (int quad : {0, 1}) {
    SCOPED_TRACE(quad);
    use_stand_in(1);
    host_write(at("cube.dat"), cube_file());
    host_write(at("cube.job"), tension_job(quad ? "order quadratic\n" : ""));
    std::remove(at("args").c_str());
    const HostRunResult r = run("cube.job");
    EXPECT_EQ(r.status, HostExitSolverStatus);
    EXPECT_EQ(r.err, "fr_run: tul_gauss ended with status 1\n");
    EXPECT_EQ(red_file_bytes(at("args")),
              std::string("tul_gauss\n") + (quad ? "quad\n" : "") + "-file\ncube_STEP_1.tul\n");
    char name[80] = {};
    gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
    EXPECT_EQ(std::string(name).find("tulout"), std::string::npos) << name;
    float *v = nullptr;
    int *codes = nullptr;
    EXPECT_NE(AitGetNodeResponse(1, &v, &codes), 1) << "no responses without an import";
    EXPECT_FALSE(host_exists(at("cube_STEP_2.fys")));
  }
}

TEST_F(HostRun, RefusalsGiveTheirStageStatusAndWriteNothingLater)
{
  enum Solver { Real, None, Silent };
  struct Case {
    const char *what;
    std::string job, geometry;
    Solver solver;
    int status;
    std::string err;
    std::vector<std::string> absent;
  };
  const std::vector<std::string> all = {"job_STEP_1.tul", "job_STEP_1.log", "job_STEP_1.l.tulout",
                                        "job_STEP_2.fys"};
  // Cracks in the unit cube, checked before anything is meshed: a penny (centre, four rim
  // points) in the plane z = 0.5 or y = 0.5, and a square polygon crack.
  auto penny_z = [](const char *name, float x, float y, float r) {
    std::ostringstream s;
    s << name << " 10\n"
      << x << " " << y << " 0.5\n"
      << x + r << " " << y << " 0.5\n"
      << x << " " << y + r << " 0.5\n"
      << x - r << " " << y << " 0.5\n"
      << x << " " << y - r << " 0.5\n";
    return s.str();
  };
  const std::string box = host_box_records(0, 1, 0, 1, 0, 1);
  const std::string crossing = "second 10\n0.55 0.5 0.55\n0.75 0.5 0.55\n0.55 0.5 0.75\n"
                               "0.35 0.5 0.55\n0.55 0.5 0.35\n";
  const std::string interface = "mid 4\n4\n0.5 0 0\n0.5 1 0\n0.5 1 1\n0.5 0 1\n";
  const std::string sticking = "square 7\n4\n0.2 0.2 0.5\n1.3 0.2 0.5\n1.3 0.8 0.5\n0.2 0.8 0.5\n";
  const std::vector<std::string> after_deck = {"job_STEP_1.l.tulout", "job_STEP_2.fys"};
  const std::vector<Case> cases = {
      {"missing geometry file", "geometry nothere.dat\n", "", Real, HostExitRead,
       "fr_run: cannot open geometry file nothere.dat: No such file or directory\n", all},
      {"bad kind", tension_job(""), host_box_records(0, 1, 0, 1, 0, 1) + "g 12\n4\nEND -1\n", Real,
       HostExitRead, "fr_run: geometry file cube.dat refused\n", all},
      {"condition point on no entity", tension_job("bc face 5 5 5 u=0 t=0 t=0\n"), cube_file(),
       Real, HostExitConditions,
       "fr_run: line 8: the point (5, 5, 5) lies on no face of the model\n", all},
      {"condition vertex on no vertex", tension_job("bc vertex 0.5 0.5 0 u=0 u=0 u=0\n"),
       cube_file(), Real, HostExitConditions,
       "fr_run: line 8: the point (0.5, 0.5, 0) lies on no vertex of the model\n", all},
      {"no solver on the search path", tension_job(""), cube_file(), None, HostExitSolverStart,
       "fr_run: tul_gauss not found on the search path (PATH)\n", after_deck},
      {"missing results file", tension_job(""), cube_file(), Silent, HostExitImport,
       "fr_run: the results job_STEP_1.l.tulout (or .q.tulout) could not be imported\n",
       after_deck},
      {"unknown job keyword", tension_job("sif_point 12\n"), cube_file(), Real, HostExitJob,
       "fr_run: job file job.job refused: line 8: unknown keyword \"sif_point\"\n", all},
      {"crack cutting a face", tension_job(""),
       box + penny_z("penny", 0.9f, 0.5f, 0.2f) + "END -1\n", Real, HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"penny\" crosses face \"f3\" at (1, 0.5, "
       "0.5)\n",
       all},
      {"crack larger than the block", tension_job(""),
       box + penny_z("big", 0.5f, 0.5f, 2.0f) + "END -1\n", Real, HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"big\" crosses face \"f", all},
      {"polygon crack sticking out", tension_job(""), box + sticking + "END -1\n", Real,
       HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"square\" crosses face \"f3\" at (1, ", all},
      {"two embedded cracks crossing", tension_job(""),
       box + penny_z("first", 0.5f, 0.5f, 0.3f) + crossing + "END -1\n", Real, HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"second\" crosses crack \"first\" at (",
       all},
      {"crack mouth inside a face", tension_job(""),
       box + "notch 7\n3\n0.7 0 0.5\n0.5 0.3 0.5\n0.3 0 0.5\nEND -1\n", Real, HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"notch\": its point (0.7, 0, 0.5) lies "
       "outside the solid or on one of its faces\n",
       all},
      {"crack crossing an interface", tension_job(""),
       box + interface + penny_z("penny", 0.45f, 0.5f, 0.2f) + "END -1\n", Real, HostExitRead,
       "fr_run: geometry file cube.dat refused: crack \"penny\" crosses face \"mid\" at (0.5, ",
       all},
      {"front size on a crack whose faces are not mapped into rows",
       tension_job("front_size 0.05\n"),
       box + "square 7\n4\n0.3 0.3 0.5\n0.7 0.3 0.5\n0.7 0.7 0.5\n0.3 0.7 0.5\nEND -1\n", Silent,
       HostExitImport,
       "fr_run: warning: crack 0: front_size 0.05 is not honoured: its crack faces are not "
       "mapped "
       "into rows along the front, the first row is the crack-tip template's\n",
       after_deck},
      {"system larger than the memory", tension_job_sized("0.001"), cube_file(), Real, HostExitMesh,
       " equations: its system needs ", all},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir());
    std::filesystem::create_directories(dir() + "/bin");
    if (c.solver == Real)
      use_real_solver();
    else if (c.solver == None)
      use_no_solver();
    else
      use_stand_in(0);
    host_write(at("job.job"), c.job);
    if (!c.geometry.empty())
      host_write(at("cube.dat"), c.geometry);
    const HostRunResult r = run("job.job");
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(red_file_bytes(at("job.job")), c.job);
    if (!c.geometry.empty()) {
      EXPECT_EQ(red_file_bytes(at("cube.dat")), c.geometry);
    }
    for (const std::string &f : c.absent)
      EXPECT_FALSE(host_exists(at(f))) << f;
  }
}

// The points of a front whose factors stand far off their neighbours': a smooth front (K_I of a
// surface crack, lower at its two ends, and small K_II, K_III) gives none, whatever its size and
// sign; a spike of any mode, two neighbouring spikes, a block of wild values as a broken solve
// gave them, and a value that is not finite are named; points without an opening are neither
// judged nor judges.
TEST(HostRunStages, ScatteredFactorsAlongAFront)
{
  constexpr double kPi = 3.14159265358979323846;
  const int n = 41;
  std::vector<float> ki(n), kii(n), kiii(n), r(n, 0.04f);
  for (int i = 0; i < n; i++) {
    const double phi = kPi * i / (n - 1);
    ki[size_t(i)] = float(80 + 30 * std::sin(phi));
    kii[size_t(i)] = float(2 * std::cos(3 * phi));
    kiii[size_t(i)] = float(4 * std::cos(phi));
  }
  r.front() = r.back() = 0;
  using Edit = std::vector<std::pair<int, float>>;
  struct Case {
    const char *what;
    std::vector<float> *mode;
    Edit edits;
    std::vector<int> named;
    double scale = 1;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"smooth", &ki, {}, {}},
      {"smooth, a thousand times smaller and of the other sign", &ki, {}, {}, -1e-3},
      {"a spike of K_I", &ki, {{12, 350}}, {12}},
      {"a dip of K_I", &ki, {{30, 40}}, {30}},
      {"two neighbouring spikes", &ki, {{20, 300}, {21, 320}}, {20, 21}},
      {"a spike of K_II", &kii, {{7, 60}}, {7}},
      {"a spike of K_III", &kiii, {{33, -70}}, {33}},
      {"not finite", &ki, {{5, nan}}, {5}},
      {"wild values",
       &ki,
       {{13, 681}, {14, -381}, {15, 957}, {16, 9848}, {17, 7005}, {18, 624}},
       {13, 14, 15, 16, 17, 18}},
      {"a spike at a point without an opening", &ki, {{0, 900}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> k[3] = {ki, kii, kiii};
    for (std::vector<float> &m : k)
      for (float &v : m)
        v = float(v * c.scale);
    std::vector<float> &edited = k[c.mode == &ki ? 0 : c.mode == &kii ? 1 : 2];
    for (auto [i, v] : c.edits)
      edited[size_t(i)] = v;
    EXPECT_EQ(host_scattered_points(k[0], k[1], k[2], r), c.named);
  }
  // A closed front of 24 segments under shear: K_II and K_III turn by 15 degrees from point to
  // point, K_I is noise about zero.
  std::vector<float> s1(25), s2(25), s3(25), sr(25, 0.04f);
  for (int i = 0; i < 25; i++) {
    const double th = 2 * kPi * i / 24;
    s1[size_t(i)] = float(0.3 * std::sin(7 * th));
    s2[size_t(i)] = float(110 * std::cos(th));
    s3[size_t(i)] = float(-80 * std::sin(th));
  }
  EXPECT_TRUE(host_scattered_points(s1, s2, s3, sr).empty());
  s3[9] = 0;
  EXPECT_EQ(host_scattered_points(s1, s2, s3, sr), std::vector<int>{9});
  // Too few points with an opening to judge.
  const std::vector<float> few = {80, 500, 80, 80}, zero(4, 0), read(4, 0.04f);
  EXPECT_TRUE(host_scattered_points(few, zero, zero, read).empty());
}

TEST(HostRunStages, NamesAndTheSearchPath)
{
  EXPECT_STREQ(host_stage_name(HostStageRead), "read");
  EXPECT_STREQ(host_stage_name(HostStageSave), "save");
  EXPECT_STREQ(host_stage_name(HostStageCount), "");
  EXPECT_STREQ(host_stage_name(-1), "");
  EXPECT_EQ(host_on_path("sh"), 1);
  EXPECT_EQ(host_on_path("/bin/sh"), 1);
  EXPECT_EQ(host_on_path("no_such_program_here"), 0);
  EXPECT_EQ(host_on_path(""), 0);
}

} // namespace
