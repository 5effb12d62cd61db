// The run dialogs of the solver and of the finite-element program, with the Import and Export
// of their parameter files.
#include "Dgb/dgb_anal.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Dgb/dgb_attr.h"
#include "Dgb/dgb_modal.h"
#include "Utl/utl_mm.h"

namespace {

// Runs two modal parameter dialogs, one for the solver and one for the finite-element program,
// each tied to its caller's record through a table of field offsets. The entry function makes its
// dialog once, notes the record in anal and hands over to run_anal, which shows the values, waits
// for set_flag and reads them back on Accept. While the dialog is up, the Import and Export
// callbacks reach the same record through anal. The solver's record receives the dialog's values
// directly, whereas the other goes through fem_take because it owns its strings.
int zero = 0;
char empty_text[] = "";
// The text items take the address of a char * variable, as their record fields are char * too; the
// address of the array itself would have a different type.
char *empty = empty_text;

const char *solvers[] = {"iterative", "direct", nullptr};
const char *memories[] = {"in_core", "out_of_core", nullptr};
const char *flexes[] = {"NO flex sets", "flex sets", nullptr};
const char *shapes[] = {"linear", "quadratic", nullptr};
const char *integrations[] = {"conforming if possible", "all non-conforming", nullptr};
const char *outputs[] = {"NO stress output", "stress output", nullptr};
const char *no_yes[] = {"no", "yes", nullptr};
const char *fem_solvers[] = {"PCG", "SPARSE", "FRONT", nullptr};

// Makes the three arguments that the DGB_BOX items declare with their count of 3. Xt keeps an
// argument's value as an XtArgVal, hence the cast of the list pointer.
#define CHOICE(list)                                                                               \
  {                                                                                                \
    {"vyxToggleType", 0}, {"vyxOrientation", 1},                                                   \
    {                                                                                              \
      "vyxList", (XtArgVal)list                                                                    \
    }                                                                                              \
  }
Arg solver_args[] = CHOICE(solvers);
Arg memory_args[] = CHOICE(memories);
Arg flex_args[] = CHOICE(flexes);
Arg shape_args[] = CHOICE(shapes);
Arg integration_args[] = CHOICE(integrations);
Arg output_args[] = CHOICE(outputs);
Arg mat_args[] = CHOICE(no_yes);
Arg cs_args[] = CHOICE(no_yes);
Arg fem_solver_args[] = CHOICE(fem_solvers);
#undef CHOICE

// Offset of a field from the start of the record. The dialog gets the record as a plain char *, so
// these offsets alone tie an item to its field; label items have no field and carry 0.
#define TU(f) int(offsetof(DgbRunTUL, f))
// The number of entries, 15, is repeated in DgbBlockingRunTUL and has to change with the table.
VyxDialogItem tul_items[] = {
    {1, 1, 3, 1, "TUL COMMAND LINE PARAMETERS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, ".tul file name", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", DGB_FIELD, TU(tul_file), (char *)&empty, dgb_field_args, 3},
    {1, 3, 1, 1, "solver type", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 2, 1, "", DGB_BOX, TU(solv), (char *)&zero, solver_args, 3},
    {1, 4, 1, 1, "solver memory", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 4, 2, 1, "", DGB_BOX, TU(core), (char *)&zero, memory_args, 3},
    {1, 5, 1, 1, "create flex matrix", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 5, 2, 1, "", DGB_BOX, TU(flex), (char *)&zero, flex_args, 3},
    {1, 6, 1, 1, "element shape functions", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 6, 2, 1, "", DGB_BOX, TU(quad), (char *)&zero, shape_args, 3},
    {1, 7, 1, 1, "element integration", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 7, 2, 1, "", DGB_BOX, TU(conform), (char *)&zero, integration_args, 3},
    {1, 8, 1, 1, "analysis results", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 8, 2, 1, "", DGB_BOX, TU(stress_out), (char *)&zero, output_args, 3},
};
#undef TU

#define FE(f) int(offsetof(DgbRunFEM, f))
// DgbBlockingRunFEM repeats the number of entries, 17. The text items point at char * fields,
// which is why fem_take has to sort out who owns the strings.
VyxDialogItem fem_items[] = {
    {1, 1, 4, 1, "FEM COMMAND LINE PARAMETERS", DGB_LABEL, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "ANSYS executable path:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", DGB_FIELD, FE(executable), (char *)&empty, dgb_field_args, 3},
    {1, 3, 1, 1, "ANSYS product license:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 3, 2, 1, "", DGB_FIELD, FE(license), (char *)&empty, dgb_field_args, 3},
    {1, 4, 2, 1, "ANSYS model (.db or .cdb):", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {2, 4, 2, 1, "", DGB_FIELD, FE(model), (char *)&empty, dgb_field_args, 3},
    {1, 5, 2, 1, "Total memory", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 5, 2, 1, "", DGB_IFIELD, FE(memory), (char *)&zero, dgb_field_args, 3},
    {1, 6, 2, 1, "Database memory:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 6, 2, 1, "", DGB_IFIELD, FE(db_mem), (char *)&zero, dgb_field_args, 3},
    {1, 7, 2, 1, "write material(s) to cdb:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 7, 2, 1, "", DGB_BOX, FE(out_mat), (char *)&zero, mat_args, 3},
    {1, 8, 2, 1, "write coord system(s) to cdb:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 8, 2, 1, "", DGB_BOX, FE(out_cs), (char *)&zero, cs_args, 3},
    {1, 9, 2, 1, "choose ANSYS solver:", DGB_LABEL, 0, nullptr, dgb_label_args, 1},
    {3, 9, 2, 1, "", DGB_BOX, FE(solver), (char *)&zero, fem_solver_args, 3},
};
#undef FE

// One result flag serves both dialogs: only one of them runs at a time.
struct {
  // 1 after Accept and -1 after Cancel, as given by the client data of the buttons.
  int flag;
  // The records of the latest calls, borrowed from the callers and not freed here.
  DgbRunTUL *tul;
  DgbRunFEM *fem;
  DgbOnce tul_once, fem_once;
} anal = {0, nullptr, nullptr, {nullptr, nullptr}, {nullptr, nullptr}};

void
set_flag(Widget, XtPointer client, XtPointer)
{
  anal.flag = int(reinterpret_cast<intptr_t>(client));
}

VyxButtonItem tul_buttons[] = {
    {"Import", TULImportCallback, nullptr},
    {"Export", TULExportCallback, nullptr},
    {"Accept", set_flag, (char *)intptr_t(1)},
    {"Cancel", set_flag, (char *)intptr_t(-1)},
};
VyxButtonItem fem_buttons[] = {
    {"Import", FEMImportCallback, nullptr},
    {"Export", FEMExportCallback, nullptr},
    {"Accept", set_flag, (char *)intptr_t(1)},
    {"Cancel", set_flag, (char *)intptr_t(-1)},
};

// Gives a new utl_malloc string that the caller must free; NULL becomes an empty string of one
// byte, so the result can be used as text either way.
char *
copy_text(const char *s)
{
  const size_t n = s ? strlen(s) : 0;
  char *p = static_cast<char *>(utl_malloc(unsigned(n + 1)));
  if (n)
    memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

void
replace_text(char **owned, const char *shown)
{
  // Copied before the old string is freed, because shown may point at that same string.
  char *fresh = copy_text(shown);
  utl_free(*owned);
  *owned = fresh;
}

// The dialog's values into the record, whose strings stay its own.
void
fem_take(Widget dialog, DgbRunFEM *fem)
{
  // Starts as a full copy, so fields without an item in the table keep their values when the whole
  // record is assigned back.
  DgbRunFEM shown = *fem;
  VyxDialogGetValues(dialog, reinterpret_cast<char *>(&shown));
  // The record's own pointers are saved because the assignment overwrites them with those in
  // shown, which after the read may belong to the dialog. They are then put back, so that
  // replace_text frees the right strings and stores copies.
  char *executable = fem->executable, *license = fem->license, *model = fem->model;
  *fem = shown;
  fem->executable = executable, fem->license = license, fem->model = model;
  replace_text(&fem->executable, shown.executable);
  replace_text(&fem->license, shown.license);
  replace_text(&fem->model, shown.model);
}

// The shared loop: load, run under the flag, read back on Accept.
template <class Take>
int
run_anal(DgbOnce &once, char *record, Take take)
{
  VyxDialogSetValues(once.dialog, record);
  // Any result but 1 leaves without calling take, so the values on display are not read into the
  // record.
  if (dgb_modal_loop(once.frame, once.dialog, &anal.flag) != 1)
    return 0;
  take();
  return 1;
}

} // namespace

int
DgbBlockingRunTUL(DgbRunTUL *run)
{
  if (!run || !dgb_modal_once(anal.tul_once, "DB", tul_items, 15, tul_buttons, 4, 250, 150))
    return 0;
  // Set before the loop starts, since the Import and Export callbacks are given no record and find
  // it here.
  anal.tul = run;
  Widget dialog = anal.tul_once.dialog;
  // Reads straight into the record, without the string handling of fem_take, so tul_file is not
  // copied here.
  return run_anal(anal.tul_once, reinterpret_cast<char *>(run),
                  [&] { VyxDialogGetValues(dialog, reinterpret_cast<char *>(run)); });
}

int
DgbBlockingRunFEM(DgbRunFEM *fem)
{
  if (!fem || !dgb_modal_once(anal.fem_once, "DB", fem_items, 17, fem_buttons, 4, 250, 150))
    return 0;
  anal.fem = fem;
  Widget dialog = anal.fem_once.dialog;
  // fem_take replaces the three strings with fresh copies, so the caller must not hold on to the
  // old pointers across this call.
  return run_anal(anal.fem_once, reinterpret_cast<char *>(fem), [&] { fem_take(dialog, fem); });
}

void
TULExportCallback(Widget, XtPointer, XtPointer)
{
  Widget dialog = anal.tul_once.dialog;
  if (!dialog || !anal.tul)
    return;
  dgb_modal_export("The solver parameter file could not be written:", [&](FILE *fp) {
    // The record is brought up to date first because the writer works from it, not from the
    // widgets. The exported values therefore stay in the record even if the dialog is then
    // cancelled.
    VyxDialogGetValues(dialog, reinterpret_cast<char *>(anal.tul));
    dgb_write_tul_params(fp, anal.tul);
  });
}

void
TULImportCallback(Widget, XtPointer, XtPointer)
{
  Widget dialog = anal.tul_once.dialog;
  if (!dialog || !anal.tul)
    return;
  dgb_modal_import([&](FILE *fp) {
    dgb_read_tul_params(fp, anal.tul);
    // Shows what was read; otherwise a later Accept would read the old widget values back over the
    // imported ones.
    VyxDialogSetValues(dialog, reinterpret_cast<char *>(anal.tul));
  });
}

void
FEMExportCallback(Widget, XtPointer, XtPointer)
{
  Widget dialog = anal.fem_once.dialog;
  if (!dialog || !anal.fem)
    return;
  dgb_modal_export("The finite-element parameter file could not be written:", [&](FILE *fp) {
    // Frees and replaces the record's strings as on Accept, so Export also changes the record.
    fem_take(dialog, anal.fem);
    dgb_write_fem_params(fp, anal.fem, 0);
  });
}

void
FEMImportCallback(Widget, XtPointer, XtPointer)
{
  Widget dialog = anal.fem_once.dialog;
  if (!dialog || !anal.fem)
    return;
  dgb_modal_import([&](FILE *fp) {
    dgb_read_fem_params(fp, anal.fem);
    // Refreshes the widgets from the record, for the same reason as in TULImportCallback.
    VyxDialogSetValues(dialog, reinterpret_cast<char *>(anal.fem));
  });
}
