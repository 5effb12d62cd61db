// The automatic propagation loop with ANSYS: per step the model saved and read back, the
// neutral FE file, the ANSYS deck and command file, ANSYS in a child, the listing translated
// and imported, the growth, the remesh ladder through "tmp.fys", the crack-face conditions and
// the step's scratch files deleted, until the requested step or the first failure.
#include "Gbl/gbl_autofem.h"

#include "Dgb/dgb_Message.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_autosdv.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_loadcase.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Msh/msh_addvol.h"
#include "Trn/Trn_AnsysIo.h"
#include "Utl/utl_echo.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

GblAutoFemStages stages = {gbl_auto_PropagateAllCrks, gbl_auto_Remesh_FEM, gbl_auto_Remesh_TUL};

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds the wall time from its making to its end to one clock of the running step.
class FemClock {
public:
  explicit FemClock(GblAutoFemClock c) : c_(c), t0_(now()) {}
  ~FemClock()
  {
    gbl_auto_fem_clock_add(c_, now() - t0_);
  }
  FemClock(const FemClock &) = delete;
  FemClock &operator=(const FemClock &) = delete;

private:
  GblAutoFemClock c_;
  double t0_;
};

// One step's clocks from its beginning to its end, however it ends.
class StepClocks {
public:
  explicit StepClocks(int step)
  {
    gbl_auto_fem_step_begin(step);
  }
  ~StepClocks()
  {
    gbl_auto_fem_step_end();
  }
  StepClocks(const StepClocks &) = delete;
  StepClocks &operator=(const StepClocks &) = delete;
};

std::string
step_name(const std::string &base, int step)
{
  return base + "_STEP_" + std::to_string(step);
}

// The last dot-separated word of a name, "" without a dot.
std::string
last_word(const char *name)
{
  const std::string s = name ? name : "";
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

bool
ansys_word_refused(const char *what, const std::string &word)
{
  if (gbl_auto_AnsysWordOk(word.c_str()))
    return false;
  utl_echo_printf("gbl_auto_RunFEM: the %s \"%s\" may hold only letters, digits, \"_\", \"-\", "
                  "\".\" and \"/\", and not begin with \"/\"\n",
                  what, word.c_str());
  return true;
}

// The default run of ANSYS, installed before the run dialog when no settings were read.
void
install_defaults(GblAutoState *s)
{
  DgbRunFEM d = s->auto_FEM;
  d.executable = const_cast<char *>("ansys81");
  d.license = const_cast<char *>("prf");
  d.model = const_cast<char *>("");
  d.memory = 512;
  d.db_mem = 256;
  d.solver = 0;
  gbl_auto_SetFEM(&d);
  s->FEM_selected = 0;
}

} // namespace

GblAutoFemStages *
gbl_auto_fem_stages(void)
{
  return &stages;
}

void
gbl_auto_fem_stages_reset(void)
{
  stages = GblAutoFemStages{gbl_auto_PropagateAllCrks, gbl_auto_Remesh_FEM, gbl_auto_Remesh_TUL};
}

int
gbl_auto_AnsysWordOk(const char *word)
{
  if (!word || word[0] == '/')
    return 0;
  for (const char *p = word; *p; p++) {
    const char c = *p;
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.' || c == '/';
    if (!ok)
      return 0;
  }
  return 1;
}

int
gbl_auto_WriteAcf(FILE *fp, const char *step, const char *model, int solver)
{
  if (!fp || !step)
    return 0;
  int bad = 0;
  auto line = [&](const char *text) { bad |= std::fprintf(fp, "%s\n", text) < 0; };
  line("/BATCH,LIST");
  bad |= std::fprintf(fp, "/FIL,%s\n", step) < 0;
  bad |= std::fprintf(fp, "/CONFIG,NOELDBW,%d\n", 1) < 0;
  bad |= std::fprintf(fp, "/CONFIG,NPROC,%d\n", 1) < 0;
  line("/FORMAT,9,G,20,12");
  const std::string kind = last_word(model);
  if (kind == "db")
    bad |= std::fprintf(fp, "resum,%s\n", model) < 0;
  else if (kind == "cdb")
    bad |= std::fprintf(fp, "/INPUT,%s\n", model) < 0;
  line("/PREP7");
  line("cm,ansys_part,node");
  line("nsel,r,ext");
  line("cm,ansys_surf,node");
  bad |= std::fprintf(fp, "/INPUT,%s.cdb\n", step) < 0;
  for (const char *text :
       {"/PREP7", "cmsel,u,ansys_part", "cm,veldrix_part,node", "cmsel,u,crack_nodes", "nsel,r,ext",
        "cmsel,a,ansys_surf", "nummrg,node,1.0e-5,,sele,low", "cmsel,u,ansys_surf",
        "cm,vdx_surf,node", "esln", "emid,remove,both", "cmsel,a,ansys_surf",
        "nummrg,node,1.0e-5,,,low", "allsel,all,all", "/SOLU"})
    line(text);
  if (solver == 0)
    line("eqslv,PCG,1.0e-8");
  else if (solver == 1)
    line("eqslv,SPARSE,1.0e-8");
  else if (solver == 2)
    line("eqslv,FRONT");
  for (const char *text :
       {"solve", "fini", "save", "/PREP7", "resum", "cmsel,,veldrix_part", "/POST1", "set,last"})
    line(text);
  bad |= std::fprintf(fp, "/OUTPUT,%s,dsp\n", step) < 0;
  for (const char *text : {"prnsol,dof", "/OUTPUT", "fini", "/EXIT,nosav"})
    line(text);
  return bad ? 0 : 1;
}

std::vector<std::string>
gbl_auto_AnsysArgv(const DgbRunFEM *fem, const char *step)
{
  std::vector<std::string> argv = {fem->executable ? fem->executable : "", "-b", "-p",
                                   fem->license ? fem->license : ""};
  if (fem->memory > 0) {
    argv.push_back("-m");
    argv.push_back(std::to_string(fem->memory));
  }
  if (fem->db_mem > 0) {
    argv.push_back("-db");
    argv.push_back(std::to_string(fem->db_mem));
  }
  const std::string s = step ? step : "";
  for (const std::string &w : {std::string("-i"), s + ".acf", std::string("-o"), s + ".out"})
    argv.push_back(w);
  return argv;
}

int
gbl_auto_RunFEM(void)
{
  GblAutoState *s = gbl_auto_state();
  s->compute_MInt = 1;
  s->failed_stage = GblAutoStageSettings;
  gbl_auto_fem_times_clear();
  s->solver_status = -1;
  if (s->model_selected != 1) {
    gbl_crk::hook(cLear, "");
    gbl_crk::hook(Info, "No crack growth model selected.");
    const char *lines[] = {"Select crack growth model first!", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  if (s->FEM_selected != 1) {
    install_defaults(s);
    if (DgbBlockingRunFEM(&s->auto_FEM) != 1)
      return 0;
  }
  const DgbRunFEM &fem = s->auto_FEM;
  if (!fem.executable || !fem.executable[0] || !fem.license) {
    utl_echo_printf("gbl_auto_RunFEM: no ANSYS program or license set\n");
    return 0;
  }
  const std::string base = gbl_auto_BaseName(gbl_get_cur_file_name());
  s->cur_step = s->auto_prop.cur_step;
  const int first = s->cur_step;
  const int stop = s->auto_prop.num_steps;
  const int last = std::max(first + 1, stop);
  s->failed_stage = GblAutoStageName;
  if (base.empty() || int(step_name(base, last).size()) > kGblAutoStepNameMax) {
    utl_echo_printf("Model name %s is too long for the step files (at most %d characters with "
                    "\"_STEP_%d\")\n",
                    base.c_str(), kGblAutoStepNameMax, last);
    return 0;
  }
  // Words of the command file that come from the user, checked before any file is written.
  if (ansys_word_refused("job name", base) ||
      ansys_word_refused("ANSYS model name", fem.model ? fem.model : ""))
    return 0;
  float surf_trans = 1.3f, surf_bdry = 0.8f, vol_trans = 0.5f;
  int remesh = 0;
  do {
    const StepClocks clocks(s->cur_step);
    const std::string name = step_name(base, s->cur_step);
    const std::string fys = name + ".fys", femf = name + ".fem", cdb = name + ".cdb",
                      acf = name + ".acf", dsp = name + ".dsp", ffr = name + ".ffr";
    s->failed_stage = GblAutoStageSave;
    {
      const FemClock c(GblAutoFemFiles);
      if (gbl_auto_SaveAndReload(fys.c_str()) != 1)
        return 0;
    }
    gbl_set_cur_file_name(name.c_str());
    s->failed_stage = GblAutoStageDeck;
    int assembled = 0;
    {
      const FemClock c(GblAutoFemAssembly);
      assembled = gbl_fem_initialize(1, 0);
    }
    if (assembled != 1) {
      utl_echo_printf("Failed to initialize FEM database \n");
      return 0;
    }
    // The deck is opened only once the model is assembled: a refused assembly leaves the
    // previous deck as it was.
    FILE *fp = std::fopen(femf.c_str(), "w");
    if (!fp) {
      utl_echo_printf("File %s could not be opened \n", femf.c_str());
      return 0;
    }
    std::optional<FemClock> files(std::in_place, GblAutoFemFiles);
    // The nodes an imported ANSYS model holds fixed (its import wrote them beside the model
    // under the base name) stay fixed in every step's deck.
    std::vector<Constraint> cst;
    gbl_fem_apply_constraints(base.c_str(), &cst);
    const int written =
        gbl_write_femFmt(fp, name.c_str(), 1, 0, nullptr, int(cst.size()), cst.data());
    if (std::fclose(fp) != 0 || written != 1) {
      utl_echo_printf("Failed to write the FE file %s\n", femf.c_str());
      return 0;
    }
    ans_convert_fem_cdb(1, femf.c_str(), 0, "", 1, cdb.c_str(), fem.out_mat, fem.out_cs);
    fp = std::fopen(acf.c_str(), "w");
    if (!fp) {
      utl_echo_printf("File %s could not be opened \n", acf.c_str());
      return 0;
    }
    const int acf_ok = gbl_auto_WriteAcf(fp, name.c_str(), fem.model, fem.solver);
    if (std::fclose(fp) != 0 || acf_ok != 1) {
      utl_echo_printf("File %s could not be written \n", acf.c_str());
      return 0;
    }
    files.reset();
    const std::vector<std::string> argv = gbl_auto_AnsysArgv(&fem, name.c_str());
    int status = -1;
    s->failed_stage = GblAutoStageSolverStatus;
    int ran = 0;
    {
      const FemClock c(GblAutoFemRun);
      ran = gbl_child_run_wait(argv, &status, "gbl_auto_RunFEM",
                               "Failed trying to execute ANSYS from VELDRIX !");
    }
    if (ran != 1) {
      const int code = status == -1          ? -1
                       : WIFEXITED(status)   ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
      s->solver_status = code;
      s->failed_stage = status == -1 ? GblAutoStageSolverStart : GblAutoStageSolverStatus;
      if (const int sig = gbl_tul_interrupted()) {
        utl_echo_printf("Propagation stopped at step %d by signal %d, passed on to ANSYS\n",
                        s->cur_step, sig);
        // The program was asked to end while it waited: it does so now, as it would have.
        gbl_tul_honour_interrupt();
        return 0;
      }
      utl_echo_printf("ANSYS failed at step %d with status %d\n", s->cur_step, code);
      return 0;
    }
    s->solver_status = 0;
    s->failed_stage = GblAutoStageImport;
    std::optional<FemClock> import(std::in_place, GblAutoFemImport);
    if (ans_convert_results(1, dsp.c_str(), 0, "", 0, "", 1, ffr.c_str()) != 1) {
      utl_echo_printf("Failed to read results file: %s\n", dsp.c_str());
      return 0;
    }
    fp = std::fopen(ffr.c_str(), "r");
    if (!fp) {
      std::printf("File %s could not be opened \n", ffr.c_str());
      return 0;
    }
    const int imported = gbl_input_fem_results(ffr.c_str(), fp, 0, 0);
    std::fclose(fp);
    if (imported != 1) {
      utl_echo_printf("Failed to import the FE results file %s\n", ffr.c_str());
      return 0;
    }
    import.reset();
    s->failed_stage = GblAutoStageGrowth;
    int grown = 0;
    {
      const FemClock c(GblAutoFemGrowth);
      grown = stages.grow(name.c_str(), 1);
    }
    if (grown == 0) {
      utl_echo_printf("Failed to propagate crack(s). \n");
      return 0;
    }
    // The remesh ladder: with subvolumes, with chop 2, then surfaces only without subvolumes
    // (the factors of later steps by displacement correlation).
    s->failed_stage = GblAutoStageRemesh;
    std::optional<FemClock> remeshing(std::in_place, GblAutoFemRemesh);
    const int k = gbl_auto_StepElements(s->cur_step);
    int chop = 0;
    gbl_write_fys("tmp.fys", "", 0);
    // The remesher's first volume mesh takes the tetrahedral factor in force and raises the
    // loop's own factor only for its retries: the loop sets its factor first, so that the
    // tetrahedra round a grown front's tube are as fine at the first try as the loop asks.
    msh3d_set_factor(&vol_trans);
    remesh = stages.remesh_fem(&chop, k, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
    if (remesh == -1) {
      if (gbl_auto_ReadBack("tmp.fys") != 1)
        return 0;
      chop = 2;
      remesh = stages.remesh_fem(&chop, k, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
    }
    if (remesh == -1) {
      if (gbl_auto_ReadBack("tmp.fys") != 1)
        return 0;
      chop = -1;
      stages.remesh_tul(k, 1, &surf_trans, &surf_bdry, 0);
      remesh = stages.remesh_fem(&chop, k, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
      s->compute_MInt = 0;
    }
    if (remesh == 0) {
      utl_echo_printf("Failed to rebuild mesh after crack growth\n");
      return 0;
    }
    gbl_auto_ApplyBCs();
    remeshing.reset();
    gbl_fem_done();
    for (const char *ext : {"acf", "BCS", "esav", "fem", "full", "mntr", "out", "PVTS"})
      std::remove((name + "." + ext).c_str());
    s->cur_step++;
  } while (remesh == 1 && s->cur_step < stop);
  s->auto_prop.cur_step = s->cur_step;
  utl_echo_printf("\nCompleted %d step(s) of propagation.\n", s->cur_step);
  const std::string final_name = step_name(base, s->cur_step);
  gbl_set_cur_file_name(final_name.c_str());
  s->failed_stage = GblAutoStageSave;
  if (gbl_auto_SaveAndReload((final_name + ".fys").c_str()) != 1) {
    utl_echo_printf("Failed to write file: %s\n", (final_name + ".fys").c_str());
    return 0;
  }
  s->failed_stage = GblAutoStageNone;
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  return remesh;
}
