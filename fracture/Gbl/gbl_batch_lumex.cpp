// The lumex batch mode: a whole load-case propagation job with ANSYS from one sectioned input
// file (new job or restart), ending with the stress-intensity history file.
#include "Gbl/gbl_batch_int.h"
#include "Gbl/gbl_batch_status.h"
#include "Gbl/gbl_lumex_input.h"
#include "Gbl/gbl_lumex_loop.h"
#include "Gbl/gbl_vldr_batch.h"

#include "CrkObj/crk_lib.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Msh/msh_addvol.h"
#include "Utl/utl_echo.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Null gives an empty string. The cast to unsigned char is required because tolower is undefined
// for negative char values other than EOF.
std::string
lower(const char *s)
{
  std::string out = s ? s : "";
  for (char &c : out)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads a model and brings the current-model flags in line with it. On failure it returns before
// the flags are touched.
bool
settle_read(const std::string &fys)
{
  int vers[2] = {0, 0};
  if (gbl_read_fys(fys.c_str(), vers, 0) != 1)
    return false;
  // A file of version 3.2 is taken as it is; any other, such as 3.1, must first pass
  // Reestablish_Consistency.
  if (!(vers[0] == 3 && vers[1] == 2) && Reestablish_Consistency(vers) != 1)
    return false;
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  // The shell flag follows the geometry just read: cleared for a closed model, set otherwise.
  gbl_vldrcurr(gbl_chk_closemodel() == 1 ? CLR_SHELL_TOPOLOGY : SET_SHELL_TOPOLOGY, 0, 0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  return true;
}

bool
write_model(const std::string &fys)
{
  if (gbl_write_fys(fys.c_str(), "", 0) == 1)
    return true;
  utl_echo_printf("Error writing VELDRIX file:  %s\n", fys.c_str());
  return false;
}

/// The history file: per solid crack its name, then K_I against the mid-front advance.
bool
write_history(FILE *fp)
{
  // Write errors are gathered so that one failed line does not keep the later ones from being
  // tried. K_I is the first column and the advance the second. Only front 0 of each crack is
  // listed, and a crack without history leaves just its heading.
  bool bad = false;
  for (OdcObject crk : gbl_crk::solid_cracks()) {
    const char *name = reinterpret_cast<const char *>(gbl_crk::send(crk, "nameOf"));
    bad |= std::fprintf(fp, "%s:  K1 vs delta_a (at mid crack front)\n", name ? name : "") < 0;
    CrkObjEdgeDsc dsc{long(crk), reinterpret_cast<Edge *>(gbl_crk::send(crk, "getTipEdge", 0)),
                      reinterpret_cast<Vertex *>(gbl_crk::send(crk, "getTipVertex", 0))};
    int num = 0;
    float *ki = nullptr, *da = nullptr;
    if (gbl_sif_hist_auto(&dsc, &num, &ki, &da) && ki && da)
      for (int k = 0; k < num; k++)
        bad |= std::fprintf(fp, "%f  %f\n", double(ki[k]), double(da[k])) < 0;
  }
  return !bad;
}

} // namespace

// Order of work: options, input file, then either a new job (convert, add cracks, mesh) or a
// restart from a saved step, then the propagation loop and the history. Failures before the loop
// return at once with their own status; a failure of the loop itself is kept and returned after
// the history is written.
int
gbl_vldr_batch_LUMEX(int argc, char **argv)
{
  // Set before anything else so that code testing batch_run, such as gbl_auto_PropagateAllCrks,
  // opens no message boxes.
  batch_run = 1;
  std::string job, echo_name, input, output;
  int restart_step = 0, restart_kind = 0;
  int at = -1;
  for (int i = 0; i < argc; i++)
    if (argv[i] && lower(argv[i]) == "-lumex") {
      at = i;
      break;
    }
  if (at >= 0) {
    // pos is moved past the options to the input name, by 2 for an option with a value and by 1
    // for a flag, so options must come before the file names. For "-lumex -j plate -n in out" it
    // goes 1, 3, 4: the input is argument 4 and the output argument 5, counting -lumex as 0.
    int pos = at + 1;
    for (int i = at + 1; i < argc; i++) {
      const std::string w = lower(argv[i]);
      const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
      if (w == "-restart" || w == "-r" || w == "-full_restart" || w == "-f") {
        // Kind 1 grows the crack of the saved step before the loop starts; kind 2 meshes that step
        // again without growing it.
        restart_kind = w == "-restart" || w == "-r" ? 1 : 2;
        char *end = nullptr;
        const long s = next ? std::strtol(next, &end, 10) : 0;
        // Rejects a missing value, one with no digits, and trailing text such as "12a". A number
        // too large for long is clamped by strtol and then fails the upper limit.
        if (!next || end == next || *end || s < 1 || s > 100000) {
          std::printf("The restart step after %s must be a whole number from 1 to 100000.\n",
                      argv[i]);
          gbl_batch_print_statuses();
          return GblBatchInvalid;
        }
        restart_step = int(s);
        pos += 2;
      } else if (w == "-job" || w == "-j" || w == "-echo" || w == "-e") {
        if (next)
          (w == "-job" || w == "-j" ? job : echo_name) = next;
        pos += 2;
      } else if (w == "-noecho" || w == "-n") {
        print_echo = 0;
        pos += 1;
      }
    }
    if (pos < argc && argv[pos])
      input = argv[pos];
    if (pos + 1 < argc && argv[pos + 1])
      output = argv[pos + 1];
  }
  if (input.empty()) {
    std::printf("Invalid batch keywords:\nUse -Lumex followed by \n followed by the input file "
                "name\n followed by the output file name\n");
    gbl_batch_print_statuses();
    return GblBatchInvalid;
  }
  // The default output name uses the job name of the command line alone, as the input file has not
  // been read yet. A job named only in the file gets no history file by default.
  if (output.empty() && !job.empty())
    output = job + ".vdxout";
  if (!echo_name.empty()) {
    echo_file = std::fopen(echo_name.c_str(), "w");
    if (!echo_file && print_echo) {
      std::printf("Error/Info messages being sent to stdout\n");
      std::fflush(stdout);
    }
  }
  // Closes the echo file on every return below, and clears the global pointer so that nothing
  // prints to a closed file.
  struct EchoCloser {
    ~EchoCloser()
    {
      if (echo_file) {
        std::fclose(echo_file);
        echo_file = nullptr;
      }
    }
  } echo_closer;
  gbl_vldrinit();
  FILE *fp = std::fopen(input.c_str(), "r");
  if (!fp) {
    utl_echo_printf("Error opening file: %s\n", input.c_str());
    return GblBatchInput;
  }
  GblLumexInput in;
  if (!job.empty())
    in.job = job;
  const int read = gbl_lumex_read(fp, &in);
  // Closed before the result is looked at, so the failure path needs no close of its own.
  std::fclose(fp);
  if (read != 1 || gbl_lumex_check(in) != 1)
    return GblBatchInput;
  job = in.job;
  if (gbl_auto_SetCrkGrowth(&in.prop) != 1) {
    utl_echo_printf("Error reading crack growth parameters.\n");
    return GblBatchInput;
  }
  GblLumexJob run;
  run.mint = in.mint;
  run.resid_depth = in.resid_depth;
  run.resid_stress = in.resid_stress;
  run.load_cases = in.load_cases;
  // A pointer into the local input, not a copy: in must live as long as run is used.
  run.frac = &in.frac;
  run.extns = in.delete_exts;
  if (in.local_model.empty()) {
    utl_echo_printf(restart_step == 0 ? "local .cdb file name not provided!\n"
                                      : "local model file name not provided!\n");
    return GblBatchInput;
  }
  // The name without its extension: "plate.cdb" gives "plate".
  const std::string base = gbl_batch_split_name(in.local_model, {"cdb"}).base;
  int status = GblBatchDone;
  if (restart_step == 0) {
    if (job.empty())
      job = base;
    run.base_name = job;
    if (gbl_fem_ConvertFE(2, in.local_model.c_str(), in.facets, in.components, in.load_cases,
                          job.c_str(), 1) != 1) {
      utl_echo_printf("Error converting ansys model:  %s\n", in.local_model.c_str());
      return GblBatchImport;
    }
    const std::string fys = job + ".fys";
    if (!write_model(fys))
      return GblBatchWrite;
    // The converted model is written, cleared from memory and read back, so that a new job goes
    // through the same settle_read as a restart.
    gbl_vldrreset();
    if (!settle_read(fys)) {
      utl_echo_printf("Error reading VELDRIX file:  %s\n", fys.c_str());
      return GblBatchModel;
    }
    gbl_set_cur_file_name(base.c_str());
    for (ArbCrackInfo &c : in.cracks)
      if (crk_lib_CreateFlaw(&c) == 0) {
        utl_echo_printf("Error adding crack\n");
        return GblBatchInput;
      }
    if (!write_model(fys))
      return GblBatchWrite;
    const DgbAutoProp &p = gbl_auto_state()->auto_prop;
    gbl_set_elemtype(0);
    gblSetMeshParams(1, p.surf_trans, p.surf_bdry, 0, 1);
    gbl_msh_auto();
    // This write is what the remeshing below falls back on: each ReadBack returns to the model
    // with its cracks and surface mesh.
    if (!write_model(fys))
      return GblBatchWrite;
    int front_flag = 0;
    // One crack with a front region is enough to take the front-region path for the whole model.
    for (const ArbCrackInfo &c : in.cracks)
      front_flag |= c.front_region != 0;
    const int shell = p.vol_mesh == 0 ? 1 : 0;
    DgbAutoProp &ap = gbl_auto_state()->auto_prop;
    // Without a list of element counts, 24 is used.
    const int k = ap.num_elems ? ap.num_elems[0] : 24;
    // -1 means not meshed yet, so a model without front regions goes directly to the fallback.
    int remesh = -1;
    if (front_flag) {
      int chop = 0;
      msh3d_set_factor(&ap.vol_mesh_trans);
      remesh = gbl_auto_Remesh_FEM(&chop, k, &ap.surf_trans, &ap.surf_bdry, &ap.vol_mesh_trans,
                                   ap.surf_mesh_size, shell);
      // The failed attempt may have changed the model, so it is read back before the second
      // attempt with chop at 2. If that gives -1 too, the model is read back again for the
      // fallback.
      if (remesh == -1) {
        if (gbl_auto_ReadBack(fys.c_str()) != 1)
          return GblBatchModel;
        chop = 2;
        remesh = gbl_auto_Remesh_FEM(&chop, k, &ap.surf_trans, &ap.surf_bdry, &ap.vol_mesh_trans,
                                     ap.surf_mesh_size, shell);
        if (remesh == -1 && gbl_auto_ReadBack(fys.c_str()) != 1)
          return GblBatchModel;
      }
    }
    if (remesh == -1) {
      int chop = -1;
      // The fallback meshes without the front regions, so the M-integral is turned off for the
      // run.
      run.mint = 0;
      gbl_auto_Remesh_TUL(k, 1, &ap.surf_trans, &ap.surf_bdry, ap.surf_mesh_size);
      remesh = gbl_auto_Remesh_FEM(&chop, k, &ap.surf_trans, &ap.surf_bdry, &ap.vol_mesh_trans,
                                   ap.surf_mesh_size, shell);
    }
    if (remesh == 0) {
      // The model written before the remesh stays as it was.
      utl_echo_printf("Failed to add subvolume(s) and remesh.\n");
      return GblBatchRemesh;
    }
    if (!write_model(fys))
      return GblBatchWrite;
    run.front_region = front_flag;
    if (gbl_auto_SetFEM(&in.ansys) != 1) {
      utl_echo_printf("Error reading ANSYS control parameters.\n");
      return GblBatchInput;
    }
    if (gbl_auto_RunLumex(run) == 0) {
      utl_echo_printf("Error completing automated crack growth!\n");
      // No return here: the history of the steps that did finish is still written below.
      status = gbl_batch_loop_status();
    }
  } else {
    run.base_name = job.empty() ? base : job;
    if (gbl_fem_ConvertFE(2, in.local_model.c_str(), in.facets, in.components, in.load_cases,
                          run.base_name.c_str(), 0) != 1) {
      utl_echo_printf("Error converting ansys model:  %s\n", in.local_model.c_str());
      return GblBatchImport;
    }
    gbl_set_cur_file_name(base.c_str());
    // The step number is not padded: job "plate" at step 5 reads "plate_STEP_5.fys", unlike the
    // info names of gbl_auto_InfoName.
    const std::string fys = run.base_name + "_STEP_" + std::to_string(restart_step) + ".fys";
    gbl_vldrreset();
    if (!settle_read(fys)) {
      utl_echo_printf("Error reading VELDRIX file:  %s\n", fys.c_str());
      return GblBatchModel;
    }
    GblAutoState *s = gbl_auto_state();
    // The run goes on from the restart step to the file's last step.
    in.prop.cur_step = restart_step;
    // The parameters were already set once before the restart step was put into them, so they are
    // set again with it.
    if (gbl_auto_SetCrkGrowth(&in.prop) != 1) {
      utl_echo_printf("Error reading crack growth parameters.\n");
      return GblBatchInput;
    }
    s->cur_step = restart_step;
    if (gbl_auto_SetFEM(&in.ansys) != 1) {
      utl_echo_printf("Error reading ANSYS control parameters.\n");
      return GblBatchInput;
    }
    run.front_region = in.front_region_last;
    if (restart_kind == 1) {
      if (gbl_auto_GrowOneLumex(run) == 0) {
        utl_echo_printf("Error growing crack!\n");
        // Leaves without writing a history, unlike a failure inside the loop below.
        return gbl_batch_loop_status();
      }
    } else {
      gbl_auto_MeshLumex(run.base_name, run.mint, run.front_region);
    }
    if (gbl_auto_RunLumex(run) == 0) {
      utl_echo_printf("Error completing automated crack growth!\n");
      status = gbl_batch_loop_status();
    }
  }
  if (!output.empty()) {
    utl_echo_printf("\nSave SIF history:\n");
    FILE *out = std::fopen(output.c_str(), "w");
    if (!out) {
      utl_echo_printf("\nError opening file (%s)\n", output.c_str());
      // An output error is reported only if the run itself succeeded; otherwise the earlier
      // status, which tells more, is kept.
      return status == GblBatchDone ? GblBatchWrite : status;
    }
    const bool ok = write_history(out);
    // fclose comes first in the test so that the file is closed in either case. Its result counts
    // because buffered text may fail to reach the disk only at that point.
    if (std::fclose(out) != 0 || !ok)
      return status == GblBatchDone ? GblBatchWrite : status;
  }
  return status;
}
