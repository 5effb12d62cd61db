// The automatic propagation loop with the boundary-element solver: per step the model saved
// and read back, the deck, the solver in a child, the results, the growth, the remesh and the
// crack-face conditions, until the requested step or the first failure. A failed step leaves
// the model of its start in memory; a signal that came while the solver ran ends the loop.
#include "Gbl/gbl_autorun.h"

#include "Dgb/dgb_Message.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autosdv.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkcuts.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Gbl/tul_stubs.h"
#include "Red/red_defs.h"
#include "Utl/utl_echo.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Adds the wall time from its making to its end to one stage of the loop's record.
class StageClock {
public:
  StageClock(GblAutoState *s, GblAutoStage stage)
      : s_(s), stage_(stage), t0_(std::chrono::steady_clock::now())
  {
    s_->failed_stage = stage;
  }
  ~StageClock()
  {
    s_->seconds[stage_] +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
  }
  StageClock(const StageClock &) = delete;
  StageClock &operator=(const StageClock &) = delete;

private:
  GblAutoState *s_;
  GblAutoStage stage_;
  std::chrono::steady_clock::time_point t0_;
};

std::string
step_name(const std::string &base, int step)
{
  return base + "_STEP_" + std::to_string(step);
}

bool
save_and_reload(const std::string &fys)
{
  return gbl_auto_SaveAndReload(fys.c_str()) == 1;
}

bool
write_deck(const std::string &deck, int quad)
{
  FILE *fp = std::fopen(deck.c_str(), "w");
  if (!fp) {
    utl_echo_printf("File %s could not be opened \n", deck.c_str());
    return false;
  }
  TUL_cd_set_file(fp);
  // The deck's interpolation order is the one the solver is told to use.
  const int ok = gbl_writetul(quad ? 1 : 0);
  TUL_cd_set_file(nullptr);
  const bool closed = std::fclose(fp) == 0;
  return ok == 1 && closed;
}

void stop_message(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// A step that stopped after its model was stored leaves that model in memory, read back from
// its file: nothing half grown or half remeshed, and none of the deck's numbering.
void
restore_step(const std::string &name)
{
  const std::string fys = name + ".fys";
  if (gbl_auto_ReadBack(fys.c_str()) == 1)
    stop_message("The model is that of %s\n", fys.c_str());
  else
    stop_message("%s could not be read back\n", fys.c_str());
}

// A stop of the loop: the text printed by the echo rule as given, and shown on the message line
// as an error without its line ends.
void
stop_message(const char *fmt, ...)
{
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  utl_echo_printf("%s", text);
  std::string line = text;
  line.erase(0, line.find_first_not_of('\n'));
  while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
    line.pop_back();
  gbl_crk::hook(Error, line.c_str());
}

// Each solid crack without a front-region radius takes the width of its mesh's first row along
// its fronts as that radius: the remeshing after every growth then lays a band of that width
// along the new fronts, so that the factors are read as far behind them as on the mesh the
// loop started from (without one the strip a step grows is a single row as wide as the
// growth). The front-region flag is kept.
void
band_from_first_rows()
{
  for (OdcObject crk : gbl_crk::solid_cracks()) {
    int flag = 0;
    float radius = 0;
    gbl_crk::send(crk, "getFrontRegion", gbl_crk::arg(&flag), gbl_crk::arg(&radius));
    if (radius > 0)
      continue;
    radius = gbl_crk_first_row(crk);
    if (radius > 0)
      gbl_crk::send(crk, "setFrontRegion", flag, gbl_crk::arg(&radius));
  }
}

} // namespace

int
gbl_auto_ReadBack(const char *fys)
{
  const int elem_type = gbl_vldrcurr(GET_ELEM_TYPE, 0, 0);
  gbl_vldrreset();
  int vers[2] = {0, 0};
  if (gbl_read_fys(fys, vers, 0) != 1)
    return 0;
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(SET_ELEM_TYPE, elem_type, 0);
  return 1;
}

int
gbl_auto_SaveAndReload(const char *fys)
{
  if (gbl_write_fys(fys, "", 0) != 1)
    return 0;
  return gbl_auto_ReadBack(fys);
}

std::string
gbl_auto_BaseName(const char *model_name)
{
  const std::string name = model_name ? model_name : "";
  const size_t slash = name.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  std::vector<std::string> words;
  for (size_t b = 0; b < file.size();) {
    size_t e = file.find('_', b);
    if (e == std::string::npos)
      e = file.size();
    if (e > b)
      words.push_back(file.substr(b, e - b));
    b = e + 1;
  }
  std::string base;
  for (const std::string &w : words) {
    if (w == "STEP")
      break;
    base += (base.empty() ? "" : "_") + w;
  }
  return dir + base;
}

int
gbl_auto_RunTUL(void)
{
  GblAutoState *s = gbl_auto_state();
  s->compute_MInt = 0;
  s->failed_stage = GblAutoStageSettings;
  s->solver_status = -1;
  for (double &t : s->seconds)
    t = 0;
  if (s->model_selected != 1) {
    gbl_crk::hook(cLear, "");
    gbl_crk::hook(Info, "No crack growth model selected.");
    const char *lines[] = {"Select crack growth model first!", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  if (s->TUL_selected != 1) {
    std::snprintf(s->tul_name, sizeof s->tul_name, "%s", "File name set automatically!");
    s->auto_TUL = DgbRunTUL{s->tul_name, 1, 0, 0, 0, 0, 1};
    if (DgbBlockingRunTUL(&s->auto_TUL) != 1)
      return 0;
  }
  const std::string base = gbl_auto_BaseName(gbl_get_cur_file_name());
  s->cur_step = s->auto_prop.cur_step;
  const int first = s->cur_step;
  const int stop = s->auto_prop.num_steps;
  // The longest name the run makes is the final model's; the solver takes no longer one.
  const int last = std::max(first + 1, stop);
  if (base.empty() || int(step_name(base, last).size()) > kGblAutoStepNameMax) {
    utl_echo_printf("Model name %s is too long for the step files (at most %d characters with "
                    "\"_STEP_%d\")\n",
                    base.c_str(), kGblAutoStepNameMax, last);
    s->failed_stage = GblAutoStageName;
    return 0;
  }
  if (s->bands_as_given == 0)
    band_from_first_rows();
  float surf_trans = 1.25f, surf_bdry = 0.8f;
  int remesh = 0;
  do {
    const std::string name = step_name(base, s->cur_step);
    bool ok = false;
    {
      const StageClock c(s, GblAutoStageSave);
      ok = save_and_reload(name + ".fys");
    }
    if (!ok)
      return 0;
    {
      const StageClock c(s, GblAutoStageDeck);
      ok = write_deck(name + ".tul", s->auto_TUL.quad);
    }
    if (!ok) {
      restore_step(name);
      return 0;
    }
    std::vector<std::string> argv;
    const std::string deck = name + ".tul";
    gbl_tul_argv(&s->auto_TUL, deck.c_str(), &argv);
    int status = -1;
    bool ran = false;
    {
      const StageClock c(s, GblAutoStageSolverStatus);
      ran = gbl_tul_run_wait(argv, &status) == 1;
    }
    if (!ran) {
      const int code = status == -1          ? -1
                       : WIFEXITED(status)   ? WEXITSTATUS(status)
                       : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                             : -1;
      s->solver_status = code;
      s->failed_stage = status == -1 ? GblAutoStageSolverStart : GblAutoStageSolverStatus;
      if (const int sig = gbl_tul_interrupted()) {
        stop_message("Propagation stopped at step %d by signal %d, passed on to the solver\n",
                     s->cur_step, sig);
        restore_step(name);
        // The program was asked to end while it waited: it does so now, as it would have.
        gbl_tul_honour_interrupt();
        return 0;
      }
      stop_message("Solver failed at step %d with status %d\n", s->cur_step, code);
      restore_step(name);
      return 0;
    }
    s->solver_status = 0;
    {
      const StageClock c(s, GblAutoStageImport);
      ok = gbl_input_tul_withname(name.c_str()) == 1;
    }
    if (!ok) {
      stop_message("Failed attempting to read tulout file\n");
      restore_step(name);
      return 0;
    }
    {
      const StageClock c(s, GblAutoStageGrowth);
      // The growth cuts the crack faces' edges anew: those it left in place keep their cuts.
      GblCrkCuts cuts;
      gbl_crk_record_cuts(&cuts);
      ok = gbl_auto_PropagateAllCrks(name.c_str(), 0) != 0;
      if (ok)
        gbl_crk_restore_cuts(&cuts);
    }
    if (!ok) {
      stop_message("Failed attempting to propagate crack(s). \n");
      restore_step(name);
      return 0;
    }
    {
      const StageClock c(s, GblAutoStageRemesh);
      remesh = gbl_auto_Remesh_TUL(0, 0, &surf_trans, &surf_bdry, 0);
    }
    if (remesh == 0) {
      stop_message("Failed attempting to rebuild mesh. \n");
      restore_step(name);
      return 0;
    }
    gbl_auto_ApplyBCs();
    s->cur_step++;
  } while (remesh == 1 && s->cur_step < stop);
  utl_echo_printf("\nCompleted %d step(s) of propagation.\n", s->cur_step - first);
  s->auto_prop.cur_step = s->cur_step;
  const std::string final_name = step_name(base, s->cur_step);
  gbl_set_cur_file_name(final_name.c_str());
  bool saved = false;
  {
    const StageClock c(s, GblAutoStageSave);
    saved = save_and_reload(final_name + ".fys");
  }
  if (!saved)
    return 0;
  s->failed_stage = GblAutoStageNone;
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  return remesh;
}
