// The load-case propagation loop with ANSYS, its restart from results on disk and its restart
// by remeshing, with the command file that solves every load case of a step.
#include "Gbl/gbl_lumex_loop.h"

#include "Gas/gas_crk.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_autosdv.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Msh/msh_delvol.h"
#include "Red/red_chk.h"
#include "Red/red_defs.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Utl/utl_echo.h"

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds the common stem of a step's files: base "plate" and step 3 give "plate_STEP_3", to which
// callers add the extension. The loop and both restarts take their names from here, so a change to
// the pattern makes results already on disk unreachable for a restart.
std::string
step_name(const std::string &base, int step)
{
  return base + "_STEP_" + std::to_string(step);
}

// Text after the last dot, compared case-sensitively by the deck writer: "wing.v2.cdb" gives
// "cdb", a name without a dot gives an empty string.
std::string
last_word(const std::string &s)
{
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

// Keeps a sticky failure flag, so a long run of lines can be written without a test after each one
// and judged once at the end. It does not own fp. Buffered output may fail only when flushed,
// which is why callers also test fclose.
struct Writer {
  FILE *fp;
  bool bad = false;
  void line(const char *text)
  {
    bad |= std::fprintf(fp, "%s\n", text) < 0;
  }
  // The arguments go straight to fprintf, so they must match the format exactly and strings must
  // be passed as c_str(). The line break is added here, not in the format.
  template <class... A> void f(const char *fmt, A... a)
  {
    bad |= std::fprintf(fp, fmt, a...) < 0;
    bad |= std::fputc('\n', fp) == EOF;
  }
};

// Node ids are zero-based in memory and one-based in the command file: node_id 0 is written as
// "F,1,FX,...". A zero component still gets its line.
void
force_lines(Writer &w, const std::vector<NodalForce> &forces)
{
  for (const NodalForce &n : forces) {
    w.f("F,%d,FX,%f", n.node_id + 1, double(n.force[0]));
    w.f("F,%d,FY,%f", n.node_id + 1, double(n.force[1]));
    w.f("F,%d,FZ,%f", n.node_id + 1, double(n.force[2]));
  }
}

/// The stage of a failure for the exit status of the batch mode.
void
stage(GblAutoStage st)
{
  gbl_auto_state()->failed_stage = st;
}

// Two stages: the solver listing .dsp is converted to .ffr when translate is set, then the .ffr is
// read into the model. Without translate an existing .ffr is read as it stands. The load case
// index lc is zero-based.
bool
import_results(const std::string &dsp, const std::string &ffr, int lc, int shell, bool translate)
{
  if (translate && ans_convert_results(1, dsp.c_str(), 0, "", 0, "", 1, ffr.c_str()) != 1) {
    utl_echo_printf("Failed to read results file: %s\n", dsp.c_str());
    return false;
  }
  FILE *fp = std::fopen(ffr.c_str(), "r");
  if (!fp) {
    std::printf("File %s could not be opened \n", ffr.c_str());
    std::fflush(stdout);
    return false;
  }
  const int ok = gbl_input_fem_results(ffr.c_str(), fp, lc, shell);
  // Closed before the answer is looked at, so a failed import does not leave the file open.
  std::fclose(fp);
  if (ok != 1) {
    utl_echo_printf("Failed to import the FE results file %s\n", ffr.c_str());
    return false;
  }
  return true;
}

/// The results of step `name` imported and the cracks grown (all load cases, then the growth
/// over the sequence); false after the message of the failing stage.
bool
results_and_growth(const GblLumexJob &job,
                   const std::string &base,
                   const std::string &name,
                   int shell,
                   bool translate_always)
{
  const int L = int(job.load_cases.size());
  stage(GblAutoStageImport);
  if (L == 0) {
    // Without load cases the deck prints a single name.dsp, and it is converted whatever
    // translate_always says.
    if (!import_results(name + ".dsp", name + ".ffr", 0, shell, true))
      return false;
    stage(GblAutoStageGrowth);
    if (gbl_auto_PropagateAllCrks(name.c_str(), job.front_region) == 0) {
      utl_echo_printf("Failed to propagate crack(s). \n");
      return false;
    }
  } else {
    // k is one-based to match the "_lc_k" names the deck writes, while the import and the K
    // calculation take k - 1: the second case is read from "_lc_2" and stored as index 1.
    for (int k = 1; k <= L; k++) {
      const std::string lc = name + "_lc_" + std::to_string(k);
      bool translate = translate_always;
      // On a restart an .ffr already on disk is used as it is, and the .dsp is converted only
      // where the .ffr is missing.
      if (!translate) {
        FILE *probe = std::fopen((lc + ".ffr").c_str(), "r");
        translate = !probe;
        if (probe)
          std::fclose(probe);
      }
      stage(GblAutoStageImport);
      if (!import_results(lc + ".dsp", lc + ".ffr", k - 1, shell, translate))
        return false;
      // The K values of a case are computed right after its import; growth follows once all cases
      // have gone through, since it works over the whole sequence.
      gbl_auto_KsForAllCrks(k - 1, base.c_str());
    }
    stage(GblAutoStageGrowth);
    if (gbl_auto_PropCrk_LoadCase(base.c_str(), L, job.frac, job.front_region) == 0) {
      utl_echo_printf("Failed to grow cracks\n");
      return false;
    }
  }
  utl_echo_printf("Crack(s) successfully propagated.\n");
  return true;
}

/// The remesh ladder after growth, the model of `restore` read back before each retry; its
/// last answer.
int
remesh_ladder(const GblLumexJob &job, int step, const std::string &restore, int shell)
{
  GblAutoState *s = gbl_auto_state();
  DgbAutoProp &p = s->auto_prop;
  const int k = gbl_auto_StepElements(step);
  int chop = 0, answer = 0;
  // Up to three attempts, stopping at the first answer of 1: chop 0, then chop 2, then chop -1
  // after a surface remesh by gbl_auto_Remesh_TUL. Callers treat 0 as failure; another answer than
  // 0 or 1 counts as a finished step after which the run stops.
  if (job.front_region == 1) {
    answer = gbl_auto_Remesh_FEM(&chop, k, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                                 p.surf_mesh_size, shell);
    s->compute_MInt = job.mint;
    if (answer != 1) {
      // A failed attempt may leave the model half changed, so the next one starts from the saved
      // file. If that cannot be read there is nothing to retry on.
      if (gbl_auto_ReadBack(restore.c_str()) != 1)
        return 0;
      chop = 2;
      answer = gbl_auto_Remesh_FEM(&chop, k, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                                   p.surf_mesh_size, shell);
    }
    if (answer != 1) {
      if (gbl_auto_ReadBack(restore.c_str()) != 1)
        return 0;
      chop = -1;
      gbl_auto_Remesh_TUL(k, 1, &p.surf_trans, &p.surf_bdry, p.surf_mesh_size);
      answer = gbl_auto_Remesh_FEM(&chop, k, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                                   p.surf_mesh_size, shell);
      // The interaction integral stays off for the step that follows this last resort. The next
      // call with front_region 1 sets it back to the job's flag.
      s->compute_MInt = 0;
    }
  } else {
    // Any other front_region goes straight to the last resort, with a single attempt and no
    // read-back.
    s->compute_MInt = 0;
    chop = -1;
    gbl_auto_Remesh_TUL(k, 1, &p.surf_trans, &p.surf_bdry, p.surf_mesh_size);
    answer = gbl_auto_Remesh_FEM(&chop, k, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                                 p.surf_mesh_size, shell);
  }
  return answer;
}

// Extensions come without the dot: "cdb" removes "plate_STEP_2.cdb". Files with a load case
// suffix, such as "plate_STEP_2_lc_1.dsp", are not matched. A file that is not there is passed
// over silently.
void
delete_step_files(const std::string &name, const std::vector<std::string> &extns)
{
  for (const std::string &e : extns)
    std::remove((name + "." + e).c_str());
}

// Falls back on the current file name when the job has none. The callers change that file name to
// a step name later, so the base must be fetched once, before they do.
std::string
loop_base(const GblLumexJob &job)
{
  return gbl_auto_BaseName(job.base_name.empty() ? gbl_get_cur_file_name() : job.base_name.c_str());
}

} // namespace

// Writes the same force lines as the deck, for the separate .lstp files. An empty list writes
// nothing and still returns 1. The caller opens and closes fp.
int
gbl_auto_WriteLumexForces(FILE *fp, const std::vector<NodalForce> &forces)
{
  Writer w{fp};
  force_lines(w, forces);
  return w.bad ? 0 : 1;
}

// Writes the ANSYS command file of one step. file_option 0 gives the full deck (join the models,
// solve, print displacements), 1 gives a call of the Z_FRAC macro, and any other value gives the
// common head alone, which also returns 1. The result is 0 for a null fp or a failed write; fp
// stays open for the caller. The size of forces is the number of load cases.
int
gbl_auto_WriteLumexAcf(FILE *fp,
                       const std::string &base,
                       int step,
                       const std::string &title,
                       const std::vector<std::vector<NodalForce>> &forces,
                       const DgbRunFEM &fem,
                       int shell_flag)
{
  if (!fp)
    return 0;
  Writer w{fp};
  const std::string name = step_name(base, step);
  const int L = int(forces.size());
  w.line("/BATCH,LIST");
  if (shell_flag)
    w.f("Z_MESH,'%s','scdb'", name.c_str());
  w.f("/FIL,%s", name.c_str());
  w.f("/CONFIG,NOELDBW,%d", 1);
  w.f("/CONFIG,NPROC,%d", fem.processors);
  w.line("/NOPR");
  w.line("/FORMAT,9,G,20,12");
  // The macro receives just the base, step and number of load cases; the forces reach it through
  // the .lstp files that gbl_auto_RunLumex writes for this option.
  if (fem.file_option == 1) {
    w.f("Z_FRAC,'%s',%d,%d", base.c_str(), step, L);
    w.line("fini");
    w.line("/EXIT,nosav");
    return w.bad ? 0 : 1;
  }
  if (fem.file_option != 0)
    return w.bad ? 0 : 1;
  // A std::string must not be built from a null pointer, so an absent model becomes an empty name.
  const std::string model = fem.model ? fem.model : "";
  // Joining needs both a model name and a positive connect. With connect 0 the model is not read
  // at all and the step's own mesh is solved alone.
  const bool merge = !model.empty() && fem.connect > 0;
  const double tol = fem.merge_tol;
  w.f("/TITLE, %s", title.c_str());
  if (!merge) {
    w.line("/PREP7");
  } else {
    // The extension picks the command: "db" is resumed and "cdb" is read as input. For other
    // extensions neither line is written, though the joining commands still follow.
    const std::string kind = last_word(model);
    if (kind == "db")
      w.f("resum,%s", model.c_str());
    else if (kind == "cdb")
      w.f("/INPUT,%s", model.c_str());
    w.line("/PREP7");
    // Must come before the step's mesh is read: the component takes the nodes present now, which
    // are those of the user's model.
    w.line("cm,ansys_part,node");
    w.f("nummrg,node,%f,,sele,", tol);
    // The merge above merely selected nodes that already coincide within the user's model. They
    // are kept as cp_nodes, empty when the command reported a status, so the final merge can leave
    // them apart. ansys_surf then holds the exterior nodes of that model.
    for (const char *t :
         {"ar21=_status", "*if,ar21,ne,0,then", "  nsel,none", "*endif", "cm,cp_nodes,node",
          "allsel,all,all", "nsel,r,ext", "cm,ansys_surf,node", "allsel,all,all"})
      w.line(t);
  }
  if (fem.shape_check == 0)
    w.line("SHPP,OFF");
  w.f("/INPUT,%s.cdb", name.c_str());
  w.line("/PREP7");
  // Whatever is not in ansys_part belongs to the step's mesh and becomes veldrix_part. Its
  // exterior nodes without crack_nodes are matched against ansys_surf, and those that coincide
  // become vdx_surf. Leaving out crack_nodes keeps the crack faces from being joined. That
  // component is not created here, so it must come in with the models.
  if (merge) {
    for (const char *t : {"cmsel,u,ansys_part", "cm,veldrix_part,node", "cmsel,u,crack_nodes",
                          "nsel,r,ext", "cmsel,a,ansys_surf"})
      w.line(t);
    w.f("nummrg,node,%f,,sele,low", tol);
    w.line("cmsel,u,ansys_surf");
    w.line("cm,vdx_surf,node");
  }
  // Acts on the vdx_surf nodes still selected: the attached elements lose their midside nodes on
  // edges with both corners selected, then the nodes no longer used by those elements are deleted.
  // modmsh,nocheck has to surround this because ANSYS otherwise guards nodes tied to meshed
  // geometry.
  if (!model.empty() && fem.connect == 1)
    for (const char *t :
         {"esln", "emid,remove,both", "modmsh,nocheck", "nsle,u", "ndele,all,all", "modmsh,check"})
      w.line(t);
  // This merge has no "sele", so it really joins the two surfaces, keeping the lower node number.
  // Taking cp_nodes out first preserves coincident nodes the user's model had on purpose or by
  // contact.
  if (merge) {
    for (const char *t :
         {"allsel,all,all", "cmsel,s,vdx_surf", "cmsel,a,ansys_surf", "cmsel,u,cp_nodes"})
      w.line(t);
    w.f("nummrg,node,%f,,,low", tol);
  }
  // The merges leave a narrow selection, and ANSYS solves what is selected, so everything must be
  // selected again.
  w.line("allsel,all,all");
  w.line("/SOLU");
  // 1 is SPARSE, 2 is FRONT and 0 is PCG, with a tolerance only if positive: 1e-6 gives
  // "eqslv,PCG,1e-06". Other values write no line and leave the choice to ANSYS.
  if (fem.solver == 1)
    w.line("eqslv,SPARSE");
  else if (fem.solver == 2)
    w.line("eqslv,FRONT");
  else if (fem.solver == 0) {
    if (fem.solver_tol > 0)
      w.f("eqslv,PCG,%g", double(fem.solver_tol));
    else
      w.line("eqslv,PCG");
  }
  w.line("antype,static,new");
  if (fem.solver_kuse != 0)
    w.line("kuse,1");
  if (L == 0) {
    w.line("solve");
  } else {
    // Each case goes into its own load step file, and fdele clears the forces before the next;
    // without it case 2 would also carry the forces of case 1. Three cases end in "lssolve,1,3,1".
    for (const std::vector<NodalForce> &f : forces) {
      force_lines(w, f);
      w.line("LSWRITE,");
      w.line("fdele,all,all,");
    }
    w.f("lssolve,%d,%d,%d", 1, L, 1);
  }
  for (const char *t : {"fini", "save", "/PREP7", "resum"})
    w.line(t);
  // Limits the printed displacements to nodes of the step's mesh, so those of the user's model
  // stay out of the .dsp files.
  if (merge)
    w.line("cmsel,,veldrix_part");
  w.line("/POST1");
  w.line("rsys,0");
  if (L == 0) {
    w.line("set,last");
    w.f("/OUTPUT,%s,dsp", name.c_str());
    w.line("prnsol,dof");
    w.line("/OUTPUT");
  } else {
    // Load steps are read back in the order they were written, so the k-th set belongs to forces[k
    // - 1]. The output names must match those results_and_growth opens.
    for (int k = 1; k <= L; k++) {
      w.line(k == 1 ? "set,first" : "set,next");
      w.f("/OUTPUT,%s_lc_%d,dsp", name.c_str(), k);
      w.line("prnsol,dof");
      w.line("/OUTPUT");
    }
  }
  w.line("fini");
  w.line("/EXIT,nosav");
  return w.bad ? 0 : 1;
}

// Runs steps from auto_prop.cur_step up to tot_steps. A pass saves the model, writes mesh and
// command files, solves, imports results, grows the cracks, remeshes and saves the next step's
// .fys. Returns 1 when the final model was saved and reloaded, which includes an early stop on an
// incomplete remesh. On 0, failed_stage tells where it stopped and solver_status holds the
// solver's exit status, if any.
int
gbl_auto_RunLumex(const GblLumexJob &job)
{
  GblAutoState *s = gbl_auto_state();
  // Early returns report this stage; the stage moves on as work proceeds and becomes
  // GblAutoStageNone only at the end.
  s->failed_stage = GblAutoStageSettings;
  s->solver_status = -1;
  const int shell = s->auto_prop.vol_mesh == 0 ? 1 : 0;
  s->compute_MInt = job.mint;
  if (s->model_selected != 1) {
    gbl_crk::hook(cLear, "");
    gbl_crk::hook(Info, "No crack growth model defined.");
    utl_echo_printf("No crack growth model.\n");
    return 0;
  }
  if (s->FEM_selected != 1) {
    gbl_crk::hook(cLear, "");
    gbl_crk::hook(Info, "No ANSYS control defined.");
    utl_echo_printf("No ANSYS control.\n");
    return 0;
  }
  const DgbRunFEM &fem = s->auto_FEM;
  const std::string base = loop_base(job);
  const std::string title = job.base_name.empty() ? base : job.base_name;
  s->cur_step = s->auto_prop.cur_step;
  const int first = s->cur_step;
  const int total = s->auto_prop.tot_steps;
  s->failed_stage = GblAutoStageName;
  // Tested with step total + 1 before any file is written, so the step number has at least as many
  // digits as the last one needed: with 9 steps the name tried ends in "_STEP_10".
  if (base.empty() || int(step_name(base, total + 1).size()) > 255) {
    utl_echo_printf("Model name %s is too long for the step files\n", base.c_str());
    return 0;
  }
  // Words of the command file that come from the user, checked before any file is written.
  for (const std::string &word : {base, std::string(fem.model ? fem.model : "")})
    if (!gbl_auto_AnsysWordOk(word.c_str())) {
      utl_echo_printf("gbl_auto_RunLumex: the name \"%s\" may hold only letters, digits, \"_\", "
                      "\"-\", \".\" and \"/\", and not begin with \"/\"\n",
                      word.c_str());
      return 0;
    }
  // Job "plate" gives "plate_vdx"; without a job name the stem is "tmp_vdx". It is handed to the
  // load case routine.
  const std::string stem =
      (job.base_name.empty() ? std::string("tmp") : gbl_auto_BaseName(job.base_name.c_str())) +
      "_vdx";
  int remesh = 1;
  for (;;) {
    const int n = s->cur_step;
    const std::string name = step_name(base, n);
    const std::string fys = name + ".fys";
    stage(GblAutoStageSave);
    if (gbl_auto_SaveAndReload(fys.c_str()) != 1)
      return 0;
    gbl_set_cur_file_name(name.c_str());
    gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
    ResidStressData residual{};
    std::vector<int> vt;
    std::vector<float> rs;
    std::vector<GeoPoint> nrm;
    if (!job.resid_depth.empty())
      gbl_residual_stress_on_crack(int(job.resid_depth.size()), job.resid_depth.data(),
                                   job.resid_stress.data(), &residual, &vt, &rs, &nrm);
    stage(GblAutoStageDeck);
    const std::string femf = name + ".fem", sfem = name + ".sfem";
    if (gbl_fem_initialize(1, shell) != 1) {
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
    std::vector<CrackResid> crk_res;
    if (!job.resid_depth.empty())
      gbl_fem_apply_residual(residual, &crk_res);
    std::vector<Constraint> cst;
    // The temporary string behind c_str() lives until the end of this call expression, so the
    // pointer must not be kept in a variable for later use.
    gbl_fem_apply_constraints(
        job.base_name.empty() ? nullptr : gbl_auto_BaseName(job.base_name.c_str()).c_str(), &cst);
    int written = gbl_write_femFmt(fp, name.c_str(), 1, int(crk_res.size()), crk_res.data(),
                                   int(cst.size()), cst.data());
    // fclose stands first so the file is closed even when writing failed; with the operands
    // swapped, the short circuit would skip it.
    if (std::fclose(fp) != 0 || written != 1) {
      utl_echo_printf("Failed to write the FE file %s\n", femf.c_str());
      return 0;
    }
    // A shell run writes two mesh files and converts them together into the .scdb that the deck's
    // Z_MESH line names; otherwise the .fem alone becomes the .cdb.
    if (shell) {
      fp = std::fopen(sfem.c_str(), "w");
      if (!fp) {
        utl_echo_printf("File %s could not be opened \n", sfem.c_str());
        return 0;
      }
      written = gbl_write_femShellFmt(fp, name.c_str(), 1, int(crk_res.size()), crk_res.data(),
                                      int(cst.size()), cst.data());
      if (std::fclose(fp) != 0 || written != 1) {
        utl_echo_printf("Failed to write the FE file %s\n", sfem.c_str());
        return 0;
      }
      ans_convert_fem_cdb(1, femf.c_str(), 1, sfem.c_str(), 1, (name + ".scdb").c_str(),
                          fem.out_mat, fem.out_cs);
    } else {
      ans_convert_fem_cdb(1, femf.c_str(), 0, "", 1, (name + ".cdb").c_str(), fem.out_mat,
                          fem.out_cs);
    }
    std::vector<std::vector<NodalForce>> forces(job.load_cases.size());
    for (size_t k = 0; k < job.load_cases.size(); k++)
      gbl_fem_apply_load_case(int(k), job.load_cases, &forces[k], stem.c_str());
    const std::string acf = name + ".acf";
    fp = std::fopen(acf.c_str(), "w");
    if (!fp) {
      utl_echo_printf("File %s could not be opened \n", acf.c_str());
      return 0;
    }
    const int acf_ok = gbl_auto_WriteLumexAcf(fp, base, n, title, forces, fem, shell);
    if (std::fclose(fp) != 0 || acf_ok != 1) {
      utl_echo_printf("File %s could not be opened \n", acf.c_str());
      return 0;
    }
    // Upper-case "_LC_" marks these force files, unlike the lower-case "_lc_" of the result files.
    if (fem.file_option == 1)
      for (size_t k = 0; k < forces.size(); k++) {
        const std::string lstp = name + "_LC_" + std::to_string(k + 1) + ".lstp";
        fp = std::fopen(lstp.c_str(), "w");
        if (!fp) {
          utl_echo_printf("File %s could not be opened \n", lstp.c_str());
          return 0;
        }
        const int ok = gbl_auto_WriteLumexForces(fp, forces[k]);
        if (std::fclose(fp) != 0 || ok != 1) {
          utl_echo_printf("File %s could not be opened \n", lstp.c_str());
          return 0;
        }
      }
    const std::vector<std::string> argv = gbl_auto_AnsysArgv(&fem, name.c_str());
    int status = -1;
    stage(GblAutoStageSolverStatus);
    if (gbl_child_run_wait(argv, &status, "gbl_auto_RunLumex",
                           "Failed trying to execute ANSYS from VELDRIX !") != 1) {
      // Turns the wait status into one number: no status gives -1, exit code 3 gives 3, and death
      // by signal 9 gives 128 + 9 = 137, as shells report it.
      s->solver_status = status == -1          ? -1
                         : WIFEXITED(status)   ? WEXITSTATUS(status)
                         : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                               : -1;
      if (status == -1)
        stage(GblAutoStageSolverStart);
      utl_echo_printf("ANSYS failed at step %d with status %d\n", n, s->solver_status);
      return 0;
    }
    s->solver_status = 0;
    // Conversion is forced because the solver has just written new listings, and an .ffr left from
    // an earlier run must not be taken for them.
    if (!results_and_growth(job, base, name, shell, true))
      return 0;
    gbl_auto_ApplyBCs();
    const std::string next = step_name(base, n + 1) + ".fys";
    stage(GblAutoStageSave);
    // Saved before remeshing, because the ladder reads this file back when an attempt fails.
    if (gbl_write_fys(next.c_str(), "", 0) != 1)
      return 0;
    // The last step needs no new mesh: from step 0 with total 3, steps 0, 1 and 2 are solved and
    // the grown model is left as step 3.
    if (n + 1 == total) {
      s->cur_step = n + 1;
      gbl_fem_done();
      delete_step_files(name, job.extns);
      utl_echo_printf("Completed step %d\n", n);
      break;
    }
    stage(GblAutoStageRemesh);
    remesh = remesh_ladder(job, n, next, shell);
    // The second write replaces the file saved before remeshing, so the next step starts from the
    // new mesh.
    if (remesh == 0 || gbl_write_fys(next.c_str(), "", 0) != 1) {
      utl_echo_printf("Failed to rebuild mesh after crack growth\n");
      return 0;
    }
    gbl_fem_done();
    delete_step_files(name, job.extns);
    utl_echo_printf("Completed step %d\n", n);
    s->cur_step = n + 1;
    // An answer other than 1 ends the run with this step counted. The >= also ends a run started
    // at or past total, which the equality test above misses: from 5 with total 5 one step is
    // done, then 6 >= 5 stops it.
    if (remesh != 1 || s->cur_step >= total)
      break;
  }
  s->auto_prop.cur_step = s->cur_step;
  utl_echo_printf("\nCompleted %d step(s) of propagation.\n", s->cur_step - first);
  const std::string final_name = step_name(base, s->cur_step);
  gbl_set_cur_file_name(final_name.c_str());
  stage(GblAutoStageSave);
  const int read = gbl_auto_SaveAndReload((final_name + ".fys").c_str());
  if (read != 1)
    return 0;
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  s->failed_stage = GblAutoStageNone;
  return read;
}

// Continues from solver results already on disk for step auto_prop.cur_step, without solving:
// import, growth, remesh, save as the next step. Returns the ladder's answer, or 0 on failure.
int
gbl_auto_GrowOneLumex(const GblLumexJob &job)
{
  GblAutoState *s = gbl_auto_state();
  s->failed_stage = GblAutoStageImport;
  // Regions past the first that are no crack regions and have no FE domain number come from
  // the shell import.
  int import_shell = 0;
  {
    redPushModel();
    red_setmodel(SDM_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    Region *first = m ? m->mr_ptr : nullptr;
    int count = 0;
    // The regions form a ring, so the walk ends on coming back to the first; the count bounds it
    // should the ring never close.
    for (Region *r = first; r && count < 100000000; count++) {
      if (r != first && !red_chk_reg_is_crk(r)) {
        // The attribute call hands a number back in a pointer-sized value, hence the cast before
        // comparing with -1.
        const intptr_t dom = reinterpret_cast<intptr_t>(
            sas_sdm_region(GET_FEMDOMAIN_NUM, reinterpret_cast<Sas_arg>(r->a_ptr), 0, 0, 0));
        if (dom == -1)
          import_shell = 1;
      }
      r = r->mr_next;
      if (r == first)
        break;
    }
    redPopModel();
  }
  s->compute_MInt = job.mint;
  const std::string base = loop_base(job);
  const int n = s->auto_prop.cur_step;
  s->cur_step = n;
  const std::string name = step_name(base, n);
  if (!results_and_growth(job, base, name, import_shell, false))
    return 0;
  const int shell = s->auto_prop.vol_mesh == 0 ? 1 : 0;
  gbl_auto_ApplyBCs();
  const std::string next = step_name(base, n + 1) + ".fys";
  stage(GblAutoStageSave);
  if (gbl_write_fys(next.c_str(), "", 0) != 1)
    return 0;
  stage(GblAutoStageRemesh);
  const int remesh = remesh_ladder(job, n, next, shell);
  if (remesh == 0 || gbl_write_fys(next.c_str(), "", 0) != 1) {
    utl_echo_printf("Failed to rebuild mesh after crack growth\n");
    return 0;
  }
  gbl_fem_done();
  delete_step_files(name, job.extns);
  // Advanced only after everything succeeded, so a failed call leaves auto_prop.cur_step at the
  // same step.
  s->auto_prop.cur_step = n + 1;
  s->cur_step = n + 1;
  utl_echo_printf("Ready to analyse step %d\n", n + 1);
  s->failed_stage = GblAutoStageNone;
  return remesh;
}

// Reads the .fys of the current step, remeshes if needed and saves under the same name; no cracks
// grow and the step number stays. Returns 1 without rewriting the file when the model already
// assembles.
int
gbl_auto_MeshLumex(const std::string &base_name, int mint, int front_region)
{
  GblAutoState *s = gbl_auto_state();
  const int shell = s->auto_prop.vol_mesh == 0 ? 1 : 0;
  s->compute_MInt = mint;
  // Carries just the fields that loop_base and remesh_ladder read; the rest keep their defaults.
  GblLumexJob job;
  job.base_name = base_name;
  job.mint = mint;
  job.front_region = front_region;
  const std::string base = loop_base(job);
  const int n = s->auto_prop.cur_step;
  s->cur_step = n;
  const std::string name = step_name(base, n);
  const std::string fys = name + ".fys";
  if (gbl_auto_ReadBack(fys.c_str()) != 1)
    return 0;
  gbl_set_cur_file_name(name.c_str());
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  bool needed = false;
  // Crack slots count from 1, and a slot without a crack object is skipped.
  auto drop_subvolumes = [front_region]() {
    int nc = 0;
    gas_GetNumCRKs(&nc);
    for (int slot = 1; slot <= nc; slot++) {
      OdcObject crk = 0;
      if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) != gasTrue || !crk)
        continue;
      gbl_crk::send(crk, "delSubVolume");
      if (front_region == 1)
        gbl_crk::send(crk, "setFrontRegionFlag", 1);
    }
  };
  if (shell) {
    redPushModel();
    red_setmodel(SDM_MODEL);
    Model *m = nullptr;
    red_getcurrmodel(&m);
    Region *first = m ? m->mr_ptr : nullptr;
    bool templates_go = false;
    // Collected first, so the ring walk is over before any mesh is deleted.
    std::vector<Region *> regions;
    int count = 0;
    for (Region *r = first; r && count < 100000000; count++) {
      regions.push_back(r);
      r = r->mr_next;
      if (r == first)
        break;
    }
    for (Region *r : regions) {
      sasTopEntity p{};
      sas_GetSdmRegionParentEntity(r, GEO, &p);
      // The type test must come first, because top.r is meaningful only when the parent is a
      // region.
      const bool front = p.type == REGION && red_chk_reg_is_crkfrt(p.top.r);
      const intptr_t dom = reinterpret_cast<intptr_t>(
          sas_sdm_region(GET_FEMDOMAIN_NUM, reinterpret_cast<Sas_arg>(r->a_ptr), 0, 0, 0));
      // The first region, crack regions and crack-front regions keep their mesh; the others lose
      // it. A front region without a domain number forces a remesh.
      if (r == first || red_chk_reg_is_crk(r) || front) {
        if (front && dom == -1)
          templates_go = true;
        continue;
      }
      msh3d_delete(r);
    }
    redPopModel();
    if (templates_go) {
      drop_subvolumes();
      needed = true;
    }
  }
  // Assembling serves as a trial: success means the mesh is usable as it is, failure leads to a
  // remesh.
  if (!needed) {
    if (gbl_fem_initialize(1, shell) == 1) {
      gbl_fem_done();
      return 1;
    }
    drop_subvolumes();
    needed = true;
  }
  const int answer = remesh_ladder(job, n, fys, shell);
  // Written only for a nonzero answer, so a failed remesh leaves the step's file as it was read.
  if (answer != 0)
    gbl_write_fys(fys.c_str(), "", 0);
  else
    utl_echo_printf("Failed to remesh\n");
  gbl_fem_done();
  return answer;
}
