// The batch modes of the fracture program run from the command line without a display: model
// file conversion, stress intensity factors from stored results, and automatic propagation
// with the boundary-element solver or with ANSYS. Each answers its exit status.
#include "Gbl/gbl_batch_int.h"
#include "Gbl/gbl_batch_status.h"
#include "Gbl/gbl_vldr_batch.h"

#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fem_loadcase.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_fys_int.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

void
say(const char *text)
{
  // The text goes through "%s", so a percent sign in it prints as it stands.
  std::printf("%s", text);
  std::fflush(stdout);
}

/// The value after option word `word` (or `alt`), the last one given; "" when absent.
std::string
option(int argc, char **argv, const char *word, const char *alt = nullptr)
{
  std::string value;
  // Stops one short of argc, since the last word has no value after it. The value is not skipped:
  // in "-file -crack c.txt" the model becomes "-crack" and the crack file "c.txt".
  for (int i = 0; i + 1 < argc; i++)
    if (argv[i] && (std::strcmp(argv[i], word) == 0 || (alt && std::strcmp(argv[i], alt) == 0)))
      value = argv[i + 1] ? argv[i + 1] : "";
  return value;
}

bool
one_of(const std::string &part, const std::vector<std::string> &exts)
{
  for (const std::string &e : exts)
    if (part == e)
      return true;
  return false;
}

bool
has_step_word(const std::string &base)
{
  // A part after the first underscore-separated one that reads "STEP".
  size_t at = base.find('_');
  // Each pass tests the text between two underscores, case and all; the last part runs to the end.
  // "plate_STEP_3" matches at the first pass, while "STEP_3" does not, as its STEP stands before
  // the first underscore.
  while (at != std::string::npos) {
    const size_t next = base.find('_', at + 1);
    const std::string word = base.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    if (word == "STEP")
      return true;
    at = next;
  }
  return false;
}

void
settle_state(void)
{
  // An open model is no error here: it is marked as a shell and goes on. A mode that accepts only
  // solids must test gbl_chk_closemodel itself, as the -sifs mode does.
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  if (gbl_chk_closemodel() == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  else
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
}

/// Brings a model just read up to the current version; false when an update step fails.
bool
bring_up_to_date(int vers[2])
{
  // 3.2 is the version that needs no update. Any other goes through Reestablish_Consistency with
  // the version numbers the read filled in.
  if (vers[0] == 3 && vers[1] == 2)
    return true;
  if (Reestablish_Consistency(vers) != 1) {
    utl_echo_printf("The model could not be brought up to date from version %d.%d\n", vers[0],
                    vers[1]);
    return false;
  }
  return true;
}

/// The starting step of a crack-growth control file: the title word, a key word and the step.
bool
start_step(const std::string &file, int *step)
{
  std::ifstream in(file);
  if (!in) {
    std::printf("File %s could not be opened \n", file.c_str());
    std::fflush(stdout);
    return false;
  }
  std::string title, key;
  // The title must be one word, since the stream splits at blanks, and the key word is read but
  // not compared. Only the step is taken here; the modes pass the same file to
  // gbl_auto_ReadCrkGrowth later.
  if (!(in >> title >> key >> *step)) {
    say("Error reading crack growth parameters.\n");
    return false;
  }
  return true;
}

/// The status of a failed read of a control file that may be missing (4 either way).
int
usage(const char *const *lines)
{
  // The table must end in a null pointer, the only thing that stops this walk. The answer is
  // status 2, which the calling mode hands on as its own.
  for (const char *const *l = lines; *l; l++)
    say(*l);
  gbl_batch_print_statuses();
  return GblBatchInvalid;
}

/// The mode's common start: batch flag, the message hook silent but for the echo rule, the
/// program state initialised.
void
start_mode(void)
{
  batch_run = 1;
  gbl_vldrinit();
}

/// Reads model file `name` (ascii for ".afys") and settles the state; false, reported, when it
/// cannot be read.
bool
read_model(const std::string &name, bool ascii, bool settle)
{
  int vers[2] = {0, 0};
  // vers is filled by the read and decides whether the update runs. The update comes before
  // settling, so that the closed-solid check sees the model in its current form.
  if (gbl_read_fys(name.c_str(), vers, ascii ? 1 : 0) != 1)
    return false;
  if (!bring_up_to_date(vers))
    return false;
  if (settle)
    settle_state();
  return true;
}

/// The title of a model file as stored, trailing blanks cut; "" when it has no header.
std::string
stored_title(const std::string &name, bool ascii)
{
  ControlBlock cd{};
  cd.file_name = name.c_str();
  cd.formatted = ascii ? 1 : 0;
  HeaderBlock hd{};
  if (gbl_open_file(&cd, &hd) != 1)
    return "";
  std::string title;
  // strnlen bounds the copy at kTitleLen, for a title that fills its field and has no terminator.
  if (cd.header_exists)
    title.assign(hd.title, strnlen(hd.title, kTitleLen));
  gbl_close_file(&cd);
  while (!title.empty() && (title.back() == ' ' || title.back() == '\n' || title.back() == '\0'))
    title.pop_back();
  return title;
}

const char *const kTulUsage[] = {"Invalid batch keywords:\n",
                                 "Use -TUL followed by \n",
                                 " -file or -f ",
                                 " followed by the VELDRIX file name\n",
                                 " and -crack or -c ",
                                 " followed by the crack growth model file name\n",
                                 " and -tul ",
                                 " followed by the TUL parameters file name\n",
                                 nullptr};
const char *const kFemUsage[] = {"Invalid batch keywords:\n",
                                 "Use -FEM followed by \n",
                                 " -fys or -dat or -cdb",
                                 " followed by the VELDRIX file name\n",
                                 " and -flaw ",
                                 " followed by the intitial flaw file name\n",
                                 " and -crack ",
                                 " followed by the crack propagation file name\n",
                                 " and -ansys ",
                                 " followed by the ANSYS controls file name\n",
                                 " and -mat ",
                                 " followed by the material properties file name\n",
                                 nullptr};
const char *const kInUsage[] = {"Invalid batch keywords:\n",
                                "Use -in followed by the VELDRIX file name and then\n",
                                "use -out followed by the VELDRIX file name.\n", nullptr};
const char *const kSifsUsage[] = {
    "Invalid batch keywords:\n", "Use -sifs followed by the VELDRIX file name\n",
    "followed by -fem/-tul and the results file name.\n", "Optional: -npts 24\n", nullptr};

} // namespace

// ---- Shared helpers --------------------------------------------------------------------------

GblModelName
gbl_batch_split_name(const std::string &name, const std::vector<std::string> &exts)
{
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t dot = name.find('.', from);
    parts.push_back(name.substr(from, dot == std::string::npos ? dot : dot - from));
    if (dot == std::string::npos)
      break;
    from = dot + 1;
  }
  GblModelName out;
  // Parts are joined back into base up to the first one found in exts, which becomes kind; what
  // follows is dropped. "a.b.fys" gives base "a.b" and kind "fys". With no match base is the whole
  // name and kind its last part, so "plate" gives "plate" for both, and callers must compare kind
  // with what they accept.
  for (size_t i = 0; i < parts.size(); i++) {
    out.kind = parts[i];
    if (one_of(parts[i], exts))
      break;
    out.base += (i ? "." : "") + parts[i];
  }
  return out;
}

std::string
gbl_batch_step_base(const std::string &base, int step)
{
  // Steps 0 and 1 use the plain name; step 3 turns "plate" into "plate_STEP_3". A base that
  // already has a STEP part is kept even if its number differs from step, so the suffix is not
  // added twice.
  if (step > 1 && !has_step_word(base))
    return base + "_STEP_" + std::to_string(step);
  return base;
}

void
gbl_batch_print_statuses(void)
{
  say("Exit status: 0 done; 2 invalid keywords or options; 3 model file not read (or not a closed "
      "solid); 4 a control, parameter, material, facet, flaw or lumex input file refused; 5 model "
      "import or results translation failed; 6 the analysis program could not be started or "
      "ended with a non-zero status; 7 results not imported; 8 stress intensity factors not "
      "computed; 9 growth failed; 10 remesh failed; 11 a file not written.\n");
}

int
gbl_batch_loop_status(void)
{
  // Reads the stage that the propagation loop left in the shared state, so it has a meaning only
  // right after a loop that returned 0. With no stage recorded the answer is 0, done.
  switch (gbl_auto_state()->failed_stage) {
  case GblAutoStageNone:
    return GblBatchDone;
  case GblAutoStageSettings:
  case GblAutoStageName:
    return GblBatchInput;
  case GblAutoStageSave:
  case GblAutoStageDeck:
    return GblBatchWrite;
  case GblAutoStageSolverStart:
  case GblAutoStageSolverStatus:
    return GblBatchProgram;
  case GblAutoStageImport:
    return GblBatchResults;
  case GblAutoStageGrowth:
    return GblBatchGrowth;
  case GblAutoStageRemesh:
    return GblBatchRemesh;
  }
  return GblBatchGrowth;
}

// ---- -TUL ------------------------------------------------------------------------------------

int
gbl_vldr_batch_TUL(int argc, char **argv)
{
  batch_run = 1;
  const std::string model = option(argc, argv, "-file", "-f");
  const std::string crack = option(argc, argv, "-crack", "-c");
  const std::string tul = option(argc, argv, "-tul");
  if (model.empty() || crack.empty() || tul.empty())
    return usage(kTulUsage);
  start_mode();
  int step = 0;
  // The step has to be known before the model is read, because it is part of the model's file
  // name: with step 3, "-file plate.fys" reads plate_STEP_3.fys.
  if (!start_step(crack, &step))
    return GblBatchInput;
  const GblModelName mn = gbl_batch_split_name(model, {"fys", "afys"});
  const std::string base = gbl_batch_step_base(mn.base, step);
  // Only "afys" selects the ascii form; a name with no known extension is read as .fys.
  const bool ascii = mn.kind == "afys";
  const std::string file = base + (ascii ? ".afys" : ".fys");
  gbl_set_cur_file_name(base.c_str());
  std::printf("Reading VELDRIX file:  %s\n", file.c_str());
  std::fflush(stdout);
  if (!read_model(file, ascii, true))
    return GblBatchModel;
  gbl_set_cur_file_name(base.c_str());
  if (gbl_auto_ReadCrkGrowth(crack.c_str()) != 1) {
    say("Error reading crack growth parameters.\n");
    return GblBatchInput;
  }
  if (gbl_auto_SetTUL(tul.c_str()) != 1) {
    say("Error reading TUL parameters.\n");
    return GblBatchInput;
  }
  // The model's own front regions, or none, give the bands along the fronts.
  gbl_auto_state()->bands_as_given = 1;
  // The loop reports failure as 0 and leaves the stage in gbl_auto_state(), where
  // gbl_batch_loop_status picks it up.
  if (gbl_auto_RunTUL() == 0)
    return gbl_batch_loop_status();
  return GblBatchDone;
}

// ---- -FEM ------------------------------------------------------------------------------------

int
gbl_vldr_batch_FEM(int argc, char **argv)
{
  batch_run = 1;
  // The last of the three model options counts.
  std::string model;
  // option() takes at most two words, and separate calls could not tell which option came later.
  // The option word does not choose the format, the extension does: "-fys m.cdb" is converted as a
  // cdb model.
  for (int i = 0; i + 1 < argc; i++)
    if (argv[i] && (std::strcmp(argv[i], "-fys") == 0 || std::strcmp(argv[i], "-dat") == 0 ||
                    std::strcmp(argv[i], "-cdb") == 0))
      model = argv[i + 1] ? argv[i + 1] : "";
  const std::string facet = option(argc, argv, "-facet");
  const std::string flaw = option(argc, argv, "-flaw");
  const std::string crack = option(argc, argv, "-crack");
  const std::string ansys = option(argc, argv, "-ansys");
  const std::string mat = option(argc, argv, "-mat");
  if (model.empty())
    return usage(kFemUsage);
  start_mode();
  int step = 0;
  if (!crack.empty() && !start_step(crack, &step))
    return GblBatchInput;
  const GblModelName mn = gbl_batch_split_name(model, {"fys", "afys", "dat", "cdb"});
  const std::string base = gbl_batch_step_base(mn.base, step);
  std::string kind = mn.kind;
  gbl_set_cur_file_name(base.c_str());
  const std::string fys = base + ".fys";
  // A cdb or dat model is turned into base.fys first and kind is switched to "fys", so that these
  // inputs meet the others at the read below and go through the same update and settling.
  if (kind == "cdb") {
    std::vector<FacetInfo> facets;
    if (!facet.empty() && !gbl_fem_ReadFacets(facet.c_str(), &facets))
      return GblBatchInput;
    if (gbl_fem_ConvertFE(2, model.c_str(), facets, {}, {}, base.c_str(), 1) != 1) {
      utl_echo_printf("Error converting ansys model:  %s\n", model.c_str());
      return GblBatchImport;
    }
    if (gbl_write_fys(fys.c_str(), "", 0) != 1) {
      utl_echo_printf("Error writing VELDRIX file:  %s\n", fys.c_str());
      return GblBatchWrite;
    }
    kind = "fys";
  } else if (kind == "dat") {
    FILE *fd = std::fopen(model.c_str(), "r");
    if (!fd) {
      std::printf("Could not open the selected file (%s)\n", model.c_str());
      std::fflush(stdout);
      return GblBatchModel;
    }
    gbl_vldrreset();
    const int read = gbl_readgeom(fd);
    std::fclose(fd);
    if (read != 1) {
      std::printf("Error reading geometry file:  %s\n", model.c_str());
      std::fflush(stdout);
      return GblBatchModel;
    }
    gbl_readgeom_reversed(model.c_str());
    if (gbl_write_fys(fys.c_str(), "", 0) != 1) {
      utl_echo_printf("Error writing VELDRIX file:  %s\n", fys.c_str());
      return GblBatchWrite;
    }
    kind = "fys";
  }
  const bool ascii = kind == "afys";
  const std::string file = base + (ascii ? ".afys" : ".fys");
  if (!read_model(file, ascii, true)) {
    std::printf("Error reading VELDRIX file:  %s\n", file.c_str());
    std::fflush(stdout);
    return GblBatchModel;
  }
  gbl_set_cur_file_name(base.c_str());
  if (!mat.empty() && gbl_read_material(mat.c_str()) != 1)
    return GblBatchInput;
  if (!flaw.empty()) {
    // The flaw steps build on each other: the file fills the shared flaw record that
    // crk_lib_flaw() returns, crk_lib_Nucleate puts the flaw into the model, and gbl_auto_InitMesh
    // meshes the result. front_region therefore has to be set between the first two.
    if (crk_lib_ReadFlawFile(1, flaw.c_str()) != 1) {
      utl_echo_printf("Failed to read flaw from file:  %s\n", flaw.c_str());
      return GblBatchInput;
    }
    // The flaw description carries no crack-front region: the flaw gets the one every crack
    // grown by the finite-element loop gets, so that its first mesh has the crack-front
    // subvolume the M-integral of the loop needs.
    crk_lib_flaw().front_region = 1;
    if (crk_lib_Nucleate() != 1) {
      utl_echo_printf("Failed to create flaw in model! \n");
      return GblBatchInput;
    }
    if (gbl_auto_InitMesh() != 1) {
      utl_echo_printf("Failed to create initial mesh model! \n");
      return GblBatchRemesh;
    }
    // Saved before the remesh because this is the copy that the failure branch below reads back.
    // With the write moved after the remesh, that branch would return to the model from before the
    // flaw.
    if (gbl_write_fys(file.c_str(), "", ascii ? 1 : 0) != 1) {
      utl_echo_printf("Error writing VELDRIX file:  %s\n", file.c_str());
      return GblBatchWrite;
    }
    int chop = 0;
    float surf_trans = 1.3f, surf_bdry = 0.8f, vol_trans = 0.4f;
    const int remesh = gbl_auto_Remesh_FEM(&chop, 24, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
    if (remesh != 1) {
      // The half-edited model goes: the one written before the remesh comes back, unchanged.
      utl_echo_printf("Failed to add subvolume and remesh.\n");
      gbl_vldrreset();
      read_model(file, ascii, true);
      gbl_set_cur_file_name(base.c_str());
      return GblBatchRemesh;
    }
    if (gbl_write_fys(file.c_str(), "", ascii ? 1 : 0) != 1) {
      utl_echo_printf("Error writing VELDRIX file:  %s\n", file.c_str());
      return GblBatchWrite;
    }
  }
  // Growth needs both control files. With either one missing the mode ends as done, and its
  // product is the model file: "-cdb plate.cdb" alone leaves plate.fys.
  if (crack.empty() || ansys.empty()) {
    if (gbl_write_fys(file.c_str(), "", ascii ? 1 : 0) != 1) {
      utl_echo_printf("Error writing VELDRIX file:  %s\n", file.c_str());
      return GblBatchWrite;
    }
    utl_echo_printf("No crack growth model or ansys control given\n");
    return GblBatchDone;
  }
  if (gbl_auto_ReadCrkGrowth(crack.c_str()) != 1) {
    utl_echo_printf("Error reading crack growth parameters.\n");
    return GblBatchInput;
  }
  if (gbl_auto_ReadFEM(ansys.c_str()) != 1) {
    utl_echo_printf("Error reading ANSYS control parameters.\n");
    return GblBatchInput;
  }
  if (gbl_auto_RunFEM() == 0) {
    utl_echo_printf("Error completing automated crack growth!\n");
    return gbl_batch_loop_status();
  }
  return GblBatchDone;
}

// ---- -in / -out ------------------------------------------------------------------------------

int
gbl_vldr_batch_read_write(int argc, char **argv)
{
  batch_run = 1;
  const std::string in = option(argc, argv, "-in");
  const std::string out = option(argc, argv, "-out");
  if (in.empty() || out.empty())
    return usage(kInUsage);
  start_mode();
  const std::string in_kind = gbl_batch_split_name(in, {"fys", "afys"}).kind;
  // A name without a known extension comes back as its own last part and is refused, so "plate"
  // ends here with status 2. Both names are checked before any reading.
  if (in_kind != "fys" && in_kind != "afys") {
    utl_echo_printf("No file extension given!\n");
    return GblBatchInvalid;
  }
  const std::string out_kind = gbl_batch_split_name(out, {"fys", "afys"}).kind;
  if (out_kind != "fys" && out_kind != "afys") {
    utl_echo_printf("No file extension given!\n");
    return GblBatchInvalid;
  }
  const bool in_ascii = in_kind == "afys";
  utl_echo_printf("Reading VELDRIX file:  %s\n", in.c_str());
  if (!read_model(in, in_ascii, false))
    return GblBatchModel;
  // The model keeps its title through the conversion.
  const std::string title = stored_title(in, in_ascii);
  utl_echo_printf("Writing VELDRIX file:  %s\n", out.c_str());
  // The title was fetched before this write, so it survives even when -out names the same file as
  // -in. The output extension alone picks the form written: a.fys to b.afys gives ascii.
  if (gbl_write_fys(out.c_str(), title.c_str(), out_kind == "afys" ? 1 : 0) != 1)
    return GblBatchWrite;
  return GblBatchDone;
}

// ---- -sifs -----------------------------------------------------------------------------------

int
gbl_vldr_batch_compute_sifs(int argc, char **argv)
{
  batch_run = 1;
  const std::string model = option(argc, argv, "-sifs");
  std::string fem, tul;
  int npts = 24;
  bool npts_bad = false;
  // Scanned by hand rather than with option(), so that the value after -npts can be skipped. An
  // option word at the very end has no value and is ignored, which leaves npts at 24.
  for (int i = 0; i < argc; i++) {
    if (!argv[i])
      continue;
    if (std::strcmp(argv[i], "-npts") == 0 && i + 1 < argc && argv[i + 1]) {
      char *end = nullptr;
      const long v = std::strtol(argv[i + 1], &end, 10);
      // Refuses a value with no digits, with anything after the digits ("24x") or out of range.
      // The flag is set anew by each -npts, so the last one decides, and the mode ends before a
      // refused npts is used.
      npts_bad = end == argv[i + 1] || *end != '\0' || v < 1 || v > kGblCrkFilePointsMax;
      npts = int(v);
      i++; // the value of "-npts" is no option
    } else if (std::strcmp(argv[i], "-fem") == 0 && i + 1 < argc && argv[i + 1]) {
      fem = argv[i + 1];
    } else if (std::strcmp(argv[i], "-tul") == 0 && i + 1 < argc && argv[i + 1]) {
      tul = argv[i + 1];
    }
  }
  if (model.empty())
    return usage(kSifsUsage);
  if (npts_bad) {
    say("The value of -npts must be a whole number from 1 to 10000.\n");
    return GblBatchInvalid;
  }
  start_mode();
  const GblModelName mn = gbl_batch_split_name(model, {"fys", "afys"});
  const bool ascii = mn.kind == "afys";
  utl_echo_printf("Reading VELDRIX file:  %s.%s\n", mn.base.c_str(), mn.kind.c_str());
  // Read without settling: settle_state would take an open model as a shell, but this mode refuses
  // it below. For a closed solid the three calls after the check then set the same state.
  if (!read_model(model, ascii, false))
    return GblBatchModel;
  gbl_set_cur_file_name(mn.base.c_str());
  if (gbl_chk_closemodel() != 1) {
    utl_echo_printf("The model of %s is not a closed solid: no stress intensity factors\n",
                    model.c_str());
    return GblBatchModel;
  }
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  // With no results file the mode has only checked that the model reads and is a closed solid.
  if (fem.empty() && tul.empty())
    return GblBatchDone;
  // -fem wins when both options are given. The extension then has to fit the option, so a tulout
  // file under -fem keeps kind -2 and is refused.
  const bool is_fem = !fem.empty();
  const GblModelName rn = gbl_batch_split_name(is_fem ? fem : tul, {"fil", "dsp", "ffr", "tulout"});
  int kind = -2;
  std::string rbase = rn.base;
  if (is_fem) {
    kind = rn.kind == "fil" ? 2 : rn.kind == "dsp" ? 1 : rn.kind == "ffr" ? 0 : -2;
  } else if (rn.kind == "tulout") {
    kind = -1;
    // "R.l.tulout" and "R.q.tulout" name the same results as "R.tulout".
    const size_t n = rbase.size();
    // The length test keeps the index n - 2 valid and leaves at least one character: "R.l" has n =
    // 3 and shrinks to "R".
    if (n > 2 && rbase[n - 2] == '.' && (rbase[n - 1] == 'l' || rbase[n - 1] == 'q'))
      rbase.resize(n - 2);
  }
  if (kind == -2) {
    std::printf("The results file %s is of no kind this mode reads (.fil, .ffr with -fem; "
                ".tulout with -tul)\n",
                (is_fem ? fem : tul).c_str());
    std::fflush(stdout);
    return GblBatchInvalid;
  }
  if (gbl_auto_ComputeSifs(rbase.c_str(), rn.kind.c_str(), kind, npts) != 1) {
    // The reason is asked for right after the failed call. What is not results, translation or
    // writing falls to the default, status 8.
    switch (gbl_auto_ComputeSifsFailure()) {
    case GblSifsFailResults:
      return GblBatchResults;
    case GblSifsFailTranslate:
      return GblBatchImport;
    case GblSifsFailWrite:
      return GblBatchWrite;
    default:
      return GblBatchSifs;
    }
  }
  return GblBatchDone;
}
