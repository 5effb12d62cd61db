// The facet file of an imported finite-element model, the import of an ANSYS model file as the
// current model, and the scaling of load-case forces to the load case's totals.
#include "Gbl/gbl_fem_loadcase.h"

#include "Dgb/dgb_services.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_batch_int.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldr_batch.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Red/red_locate.h"
#include "Trn/Trn_AnsysIo.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

/// Largest facet count, grid size and node number taken from a facet file.
constexpr int kMaxFacets = 100000;
// Bounds m and n before they are used in int arithmetic: with both at 10000 the highest node
// position reported, r * (m + 1) + c + 1, is 100020001, which still fits an int.
constexpr int kMaxGrid = 10000;

void
say(const std::string &text)
{
  std::printf("%s", text.c_str());
  std::fflush(stdout);
}

void
message(MsgCode code, const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(code, text);
}

// Each row is its own allocation, zero-filled by the trailing (). free_grid has to undo exactly
// this, row by row.
int **
new_grid(int rows, int cols)
{
  int **g = new int *[size_t(rows)];
  for (int r = 0; r < rows; r++)
    g[r] = new int[size_t(cols)]();
  return g;
}

// The row count is not stored: it is taken again as n + 1, so n must keep the value the grid was
// made with. The pointer is nulled, which makes a second call do nothing.
void
free_grid(FacetInfo *f)
{
  if (!f->node_ids)
    return;
  for (int r = 0; r <= f->n; r++)
    delete[] f->node_ids[r];
  delete[] f->node_ids;
  f->node_ids = nullptr;
}

// Closes the file on every return path. Code that closes the file earlier must set fp to null, or
// it would be closed twice.
struct FileCloser {
  FILE *fp;
  ~FileCloser()
  {
    if (fp)
      std::fclose(fp);
  }
};

} // namespace

// The grids hang on raw pointers, so emptying the vector alone would leak them; they are released
// first.
void
gbl_fem_free_facets(std::vector<FacetInfo> *facets)
{
  for (FacetInfo &f : *facets)
    free_grid(&f);
  facets->clear();
}

int
gbl_fem_ReadFacets(const char *facet_name, std::vector<FacetInfo> *facets)
{
  facets->clear();
  // No file name means no facets, which counts as success, unlike a name that cannot be opened.
  if (!facet_name)
    return 1;
  FileCloser in{std::fopen(facet_name, "r")};
  if (!in.fp) {
    say(std::string("Could not open the selected file (") + facet_name + ")\n");
    return 0;
  }
  char word[256];
  int count = 0;
  // The width 255 leaves room in word for the terminating zero. The word itself is read past and
  // never compared.
  if (std::fscanf(in.fp, "%255s %d", word, &count) != 2 || count < 0 || count > kMaxFacets) {
    say(std::string("Facet file ") + facet_name + ": no facet count\n");
    return 0;
  }
  for (int k = 0; k < count; k++) {
    int type = 0;
    if (std::fscanf(in.fp, "%255s %d", word, &type) != 2) {
      say("Facet file " + std::string(facet_name) + ": facet " + std::to_string(k + 1) +
          " has no surface type\n");
      gbl_fem_free_facets(facets);
      return 0;
    }
    if (type != 2) {
      // The numbers of a facet of another type cannot be skipped: the whole file is refused.
      say("Facet file " + std::string(facet_name) + ": facet " + std::to_string(k + 1) +
          " has surface type " + std::to_string(type) + ", which is not read (only type 2)\n");
      gbl_fem_free_facets(facets);
      return 0;
    }
    FacetInfo f{};
    // The sizes are checked before new_grid allocates from them.
    if (std::fscanf(in.fp, "%d %d", &f.m, &f.n) != 2 || f.m < 1 || f.n < 1 || f.m > kMaxGrid ||
        f.n > kMaxGrid) {
      say("Facet file " + std::string(facet_name) + ": facet " + std::to_string(k + 1) +
          " has no grid size from 1 to " + std::to_string(kMaxGrid) + "\n");
      gbl_fem_free_facets(facets);
      return 0;
    }
    // Sizes count intervals, nodes are one more each way: m = 2 and n = 1 give two rows of three
    // node numbers.
    f.node_ids = new_grid(f.n + 1, f.m + 1);
    // The facet joins the list before its numbers are read, so that a failure below frees this
    // grid along with the earlier ones. From here the list entry owns the grid and f only shares
    // the pointer.
    facets->push_back(f);
    for (int r = 0; r <= f.n; r++)
      for (int c = 0; c <= f.m; c++)
        if (std::fscanf(in.fp, "%d", &facets->back().node_ids[r][c]) != 1 ||
            facets->back().node_ids[r][c] < 0) {
          // The position is counted from 1 along the rows: with m = 2, row 1 and column 0 are
          // reported as node 4.
          say("Facet file " + std::string(facet_name) + ": facet " + std::to_string(k + 1) +
              " node " + std::to_string(r * (f.m + 1) + c + 1) + " is no node number\n");
          gbl_fem_free_facets(facets);
          return 0;
        }
  }
  return 1;
}

// Works in stages that hand over through files: the deck is read into fem, fem is written as the
// geometry file, and that file is read back as the current model. Each stage that fails ends the
// import with 0.
int
gbl_fem_ConvertFE(int file_type,
                  const char *name,
                  const std::vector<FacetInfo> &facets,
                  const std::vector<std::string> &components,
                  const std::vector<LoadCaseData> &load_cases,
                  const char *base_name,
                  int import_flag)
{
  std::vector<std::string> names = components;
  std::string file;
  if (name) {
    file = name;
  } else {
    // Without a name, another file type is turned down before the file box and before the reset,
    // so the current model survives.
    if (file_type != 2)
      return 0;
    const char *chosen = BlockingFileBox("cdb");
    // A cancelled box gives null or an empty name; returning here also leaves the current model
    // alone.
    if (!chosen || !*chosen)
      return 0;
    file = chosen;
    char component[256] = "";
    dgbName ask{component, const_cast<char *>("Component Name:")};
    if (DgbBlockingName(&ask) == 1 && component[0])
      names.emplace_back(component);
  }
  // Only now that a file is chosen does the model in memory go.
  gbl_vldrreset();
  if (file_type != 2) {
    say("Only ANSYS model files (.cdb) are translated\n");
    return 0;
  }
  FileCloser in{std::fopen(file.c_str(), "r")};
  if (!in.fp) {
    say("Could not open the selected file (" + file + ")");
    say("\n");
    return 0;
  }
  gbl_set_cur_file_name(file.c_str());
  // A base of "run1" gives the prefix "run1_vdx" and the geometry file "run1_vdx.dat"; a null or
  // empty base gives "tmp_vdx".
  const std::string stem = base_name && *base_name ? base_name : "tmp";
  const std::string prefix = stem + "_vdx";

  FEMData fem{};
  fem.num_facet = int(facets.size());
  // fem only borrows the caller's facets. free_model drops this pointer without freeing it.
  fem.facet = fem.num_facet ? const_cast<FacetInfo *>(facets.data()) : nullptr;
  // These pointers lead into the strings of names, which must not change until the translator has
  // returned.
  std::vector<const char *> cm;
  for (const std::string &c : names)
    cm.push_back(c.c_str());
  // The translator takes a writable array, so it gets a copy of the caller's constant list.
  std::vector<LoadCaseData> cases = load_cases;
  const int read =
      Trn_ReadAnsysCdb(in.fp, file.c_str(), &fem, int(cm.size()), cm.empty() ? nullptr : cm.data(),
                       int(cases.size()), cases.empty() ? nullptr : cases.data(), prefix.c_str());
  // Closed by hand as the deck is fully read; the null keeps the FileCloser from closing it again.
  std::fclose(in.fp);
  in.fp = nullptr;
  // Releases the arrays of the program allocator and resets fem, so nothing may be read from fem
  // afterwards.
  auto free_model = [&fem]() {
    if (fem.num_node && fem.node_info)
      utl_free(fem.node_info);
    if (fem.num_elem && fem.elem_info)
      utl_free(fem.elem_info);
    if (fem.num_cm && fem.cm_id)
      utl_free(fem.cm_id);
    fem = FEMData{};
  };
  if (read == 0) {
    free_model();
    return 0;
  }
  // Kept aside because free_model clears fem long before the material file name is built.
  const int mat_id = fem.mat_id;
  const std::string geom = stem + "_vdx.dat";
  // Needs the nodes and elements in fem, so it must run before free_model.
  if (Trn_ConnToShell(&fem, geom.c_str()) != 1) {
    free_model();
    return 0;
  }
  if (!cases.empty() && trn_load_case_mrp(int(cases.size()), cases.data(), prefix.c_str()) != 1) {
    free_model();
    say("The load cases of " + file + " could not be written as traction meshes\n");
    return 0;
  }
  free_model();
  // Opened before import_flag is looked at, so even a translation without import returns 1 only if
  // the geometry file can be opened.
  FileCloser g{std::fopen(geom.c_str(), "r")};
  if (!g.fp) {
    say("Error opening file\n");
    return 0;
  }
  if (import_flag != 1)
    return 1;
  const int status = gbl_readgeom(g.fp);
  std::fclose(g.fp);
  g.fp = nullptr;
  if (status != 1)
    return 0;
  gbl_readgeom_reversed(geom.c_str());
  // The translator names the material file after the deck's last component, in the prefix's
  // directory.
  const size_t slash = prefix.rfind('/');
  const size_t fslash = file.rfind('/');
  // With prefix "out/run1_vdx", file "decks/bar.cdb" and material 3 this gives
  // "out/bar.cdb_mat_3".
  const std::string mat_file = (slash == std::string::npos ? "" : prefix.substr(0, slash + 1)) +
                               (fslash == std::string::npos ? file : file.substr(fslash + 1)) +
                               "_mat_" + std::to_string(mat_id);
  gbl_read_material(mat_file.c_str());
  float center[3] = {0, 0, 0}, half = 0;
  red_chk_modelsize(center, &half);
  // A model that is not closed is taken as a shell, and the user is told through the message hook
  // and on the standard output.
  if (gbl_chk_closemodel() == 1) {
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  } else {
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    message(cLear, "");
    message(Info, "Assuming shell model topology");
    say("Assuming shell model topology\n");
  }
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  // A batch run has the complete model by now and skips only the display.
  if (batch_run)
    return status;
  gbl_show_new_model(center, half);
  return status;
}

int
gbl_fem_ConvertANSYS(void)
{
  return gbl_fem_ConvertFE(2, nullptr, {}, {}, {}, nullptr, 1);
}

int
gbl_fem_ConvertABAQUS(void)
{
  // Type 4 with a null name returns at the first check in gbl_fem_ConvertFE, with no file box and
  // no reset.
  return gbl_fem_ConvertFE(4, nullptr, {}, {}, {}, nullptr, 1);
}

void
gbl_fem_scale_forces(const double case_sum[3],
                     const double applied_sum[3],
                     std::vector<NodalForce> *forces)
{
  constexpr double kNegligible = 1e-6;
  const double case_r =
      std::sqrt(case_sum[0] * case_sum[0] + case_sum[1] * case_sum[1] + case_sum[2] * case_sum[2]);
  const double app_r = std::sqrt(applied_sum[0] * applied_sum[0] + applied_sum[1] * applied_sum[1] +
                                 applied_sum[2] * applied_sum[2]);
  // With case sums (100, 0, 0) and applied sums (80, 0, 0) x is scaled by 1.25, so a force of 20
  // becomes 25, while y and z are skipped. The comparisons use <= so that sums that are all zero
  // are skipped too and never divide by zero.
  for (int c = 0; c < 3; c++) {
    // A component in equilibrium (its sum rounding noise against the resultant) keeps its
    // consistent forces: a factor from two noise sums would be 0 or huge.
    if (std::fabs(case_sum[c]) <= kNegligible * case_r ||
        std::fabs(applied_sum[c]) <= kNegligible * app_r || case_sum[c] == applied_sum[c])
      continue;
    const double f = case_sum[c] / applied_sum[c];
    for (NodalForce &n : *forces)
      n.force[c] = float(double(n.force[c]) * f);
  }
}
