/*
 * Runs the dialogs for the solver, finite element and STAGS settings with scripted clicks, and
 * checks the records and parameter files that result. Steps are queued with xth::at before each
 * blocking call and run while the dialog waits, so their times must follow the order in which
 * sub-dialogs open and close. Import and Export take their file name from dgbp::answer, where an
 * empty name means cancel. Several tests call a dialog twice on the same record to see what an
 * earlier Accept, Cancel or Export left in it.
 */
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Dgb/dgb_anal.h"
#include "Dgb/dgb_runstags.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/test/dgb_prompts.h"
#include "Dgb/test/dgb_xhelp.h"
#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbRun = dgbp::PromptTest;
using dgbp::slurp;

// The temporary stream is destroyed at the end of the statement, so the file is complete and
// closed before a dialog opens it.
void
spill(const std::string &name, const char *text)
{
  std::ofstream(name, std::ios::binary) << text;
}

// Allocated with utl_malloc because the test releases the record's strings with utl_free at its
// end.
char *
owned(const char *text)
{
  char *p = static_cast<char *>(utl_malloc(unsigned(strlen(text) + 1)));
  strcpy(p, text);
  return p;
}

int
selected(int i)
{
  return VyxTogBoxSelected(item(i));
}

TEST_F(DgbRun, SolverExportWritesTheChosenOptionsInRecordOrder)
{
  const std::string name = "dgb_run_tul_export.txt";
  char deck[] = "wing.tul";
  DgbRunTUL run = {deck, 0, 0, 0, 0, 0, 0};
  xth::at(300, [] {
    // The six option boxes are the even items 4 to 14; choice 1 turns each on.
    for (int i = 4; i <= 14; i += 2)
      tick(i, 1);
  });
  xth::at(900, [&] {
    shoot("dgb_run_tul");
    dgbp::answer = name;
    press("Export");
  });
  xth::at(1400, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingRunTUL(&run), 0);
  // The expected file is the one the writer test compares with, although the deck name differs
  // there, so the deck name is not part of the text.
  EXPECT_EQ(slurp(name), slurp(std::string(DGB_GOLDEN_DIR) + "/tul_params_all_on.txt"));
  // Export stores the dialog's values into the record before writing, also before a Cancel.
  EXPECT_EQ(run.solv + run.core + run.quad + run.flex + run.conform + run.stress_out, 6);
  remove(name.c_str());
}

TEST_F(DgbRun, SolverImportThenCancelKeepsTheImportedValues)
{
  const std::string name = "dgb_run_tul_import.txt";
  spill(name, "TUL_Parameters\nSolver: 1\nIn_Memory: 0\nLinear_Elements: 1\nFlex_Sets: 0\n"
              "Conforming_Integration: 1\nStress_Output: 1\n");
  char deck[] = "wing.tul";
  // Each option starts as the opposite of what the file holds, so every field must change for the
  // comparison below to succeed.
  DgbRunTUL run = {deck, 0, 1, 0, 1, 0, 0};
  int shown_solver = -1, shown_quad = -1;
  xth::at(300, [&] {
    dgbp::answer = name;
    press("Import");
  });
  xth::at(800, [&] {
    shown_solver = selected(4);
    shown_quad = selected(10);
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingRunTUL(&run), 0);
  EXPECT_EQ(shown_solver, 1);
  EXPECT_EQ(shown_quad, 1);
  const DgbRunTUL want = {deck, 1, 0, 1, 0, 1, 1};
  // Comparing the whole record also covers the deck pointer, which Import must leave alone.
  EXPECT_EQ(memcmp(&run, &want, sizeof run), 0);

  // Accept hands back the typed deck name; a cancelled prompt changes nothing.
  xth::at(300, [] {
    retype(item(2), "fuselage.tul");
    // With an empty answer the prompt cancels, so the name just typed and the options imported
    // earlier must survive the second Import.
    dgbp::answer.clear();
    press("Import");
  });
  xth::at(800, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingRunTUL(&run), 1);
  EXPECT_STREQ(run.tul_file, "fuselage.tul");
  EXPECT_EQ(run.quad, 1);
  remove(name.c_str());
}

TEST_F(DgbRun, FiniteElementFileRoundTripsThroughTheDialog)
{
  const std::string in = "dgb_run_fem_in.txt", out = "dgb_run_fem_out.txt";
  // The path contains a blank, so a reader that stops at the first space would give only
  // "/opt/fe".
  const char *text = "FEM_Parameters\nANSYS_executable: /opt/fe prog/v18/bin/fe\n"
                     "Product_license: struct\nModel: bracket.cdb\nMemory: 2048\n"
                     "Database_memory: 512\nWrite_material: 1\nWrite_CS: 0\nSolver: 2\n";
  spill(in, text);
  DgbRunFEM fem = {};
  fem.executable = owned("fe");
  fem.license = owned("none");
  fem.solver_tol = 1e-8f;
  std::string shown_path;
  xth::at(300, [&] {
    dgbp::answer = in;
    press("Import");
  });
  xth::at(800, [&] {
    shown_path = text_of(item(2));
    shoot("dgb_run_fem");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingRunFEM(&fem), 1);
  EXPECT_EQ(shown_path, "/opt/fe prog/v18/bin/fe");
  EXPECT_STREQ(fem.executable, "/opt/fe prog/v18/bin/fe");
  EXPECT_STREQ(fem.model, "bracket.cdb");
  EXPECT_EQ(fem.memory, 2048);
  EXPECT_EQ(fem.db_mem, 512);
  EXPECT_EQ(fem.out_mat, 1);
  EXPECT_EQ(fem.solver, 2);
  EXPECT_FLOAT_EQ(fem.solver_tol, 1e-8f) << "only the batch file carries it";

  xth::at(300, [&] {
    dgbp::answer = out;
    press("Export");
  });
  xth::at(800, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingRunFEM(&fem), 0);
  // The exported text equals the imported one byte for byte, which covers Write_CS as well, a
  // value without a check of its own.
  EXPECT_EQ(slurp(out), text);
  // The record's strings stay its own: freeing them is the caller's part.
  utl_free(fem.executable);
  utl_free(fem.license);
  utl_free(fem.model);
  remove(in.c_str());
  remove(out.c_str());
}

// The record keeps the file pointer, so the caller's array must outlive it. Members not set here
// start at 0 or null.
DgbRunSTAGS
stags_defaults(char *file)
{
  DgbRunSTAGS s = {};
  s.start_load_factor = 0.01f;
  s.load_factor_incre = 0.01f;
  s.max_load_factor = 1.0f;
  s.cpu_time = 2700;
  s.step_cut = 20;
  s.ctoa_angle = 6.0f;
  s.part_through_layer = 1;
  s.file_name = file;
  return s;
}

TEST_F(DgbRun, PlasticTableTakesTheCompletePairs)
{
  char file[] = "panel";
  DgbRunSTAGS s = stags_defaults(file);
  std::string title;
  xth::at(300, [] {
    shoot("dgb_run_stags");
    tick(3, 1);
  });
  xth::at(900, [&] {
    // The sub-dialog is recognised by its title, which is the widget name of its first item.
    title = XtName(item(0));
    dgbx::fill_row(1, {"100", "0.001"});
    dgbx::fill_row(2, {"150"}); // only a stress
    dgbx::fill_row(3, {"200", "0.002"});
    dgbx::fill_row(4, {"300", "0.003"});
    shoot("dgb_run_stags_plastic");
    press("Accept");
  });
  xth::at(1500, [] {
    retype(item(11), "panel2");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingRunSTAGS(&s), 1);
  EXPECT_EQ(title, "Stress/Strain Curve Data");
  EXPECT_EQ(s.material, 1);
  // Row 2 has no strain and is dropped, and the later pairs close up: rows 1, 3 and 4 become
  // entries 0, 1 and 2. The ASSERT guards the indexing below.
  ASSERT_EQ(s.num_vals, 3);
  EXPECT_FLOAT_EQ(s.stress[0], 100.0f);
  EXPECT_FLOAT_EQ(s.stress[1], 200.0f);
  EXPECT_FLOAT_EQ(s.strain[1], 0.002f);
  EXPECT_FLOAT_EQ(s.stress[2], 300.0f);
  EXPECT_STREQ(s.file_name, "panel2");

  // The table opens with the pairs it gave; Cancel keeps them.
  std::string first;
  xth::at(300, [] { tick(3, 1); });
  xth::at(900, [&] {
    // Row 3 now shows 300, so the table reopens with the closed-up pairs and not with the rows as
    // they were typed.
    first = dgbx::cell(3, 1);
    dgbx::fill_row(5, {"400", "0.004"});
    // Closes the table only and throws away the new fourth pair; the main dialog still needs its
    // own Accept.
    press("Cancel");
  });
  xth::at(1500, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingRunSTAGS(&s), 1);
  EXPECT_EQ(first, "300.000000");
  EXPECT_EQ(s.num_vals, 3);
}

TEST_F(DgbRun, SolutionChoicesOpenTheirOptions)
{
  char file[] = "panel";
  DgbRunSTAGS s = stags_defaults(file);
  int geom_shown = -1, nonlin_shown = -1;
  std::string cpu_shown;
  xth::at(300, [] { tick(4, 1); });
  xth::at(900, [&] {
    geom_shown = selected(1);
    press("Cancel");
  });
  // The sub-dialog before this one was cancelled, so its non-corotational setting must not show up
  // when the non-linear choice opens.
  xth::at(1400, [] { tick(4, 2); });
  xth::at(2000, [&] {
    nonlin_shown = selected(1);
    cpu_shown = text_of(item(9));
    retype(item(9), "3600");
  });
  xth::at(2600, [] { press("Accept"); });
  xth::at(3100, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingRunSTAGS(&s), 0);
  EXPECT_EQ(geom_shown, 1) << "geom-linear opens non-corotational";
  EXPECT_EQ(nonlin_shown, 0) << "non-linear opens the record's choice";
  EXPECT_EQ(cpu_shown, "2700");
  EXPECT_EQ(s.cpu_time, 3600) << "kept by the accepted sub-dialog despite the main Cancel";
  EXPECT_EQ(s.corotation, 0);
  // The main Cancel discards the solution choice itself, unlike the CPU time that the sub-dialog
  // had already stored.
  EXPECT_EQ(s.solution, 0);
}

TEST_F(DgbRun, CheckBoxesOpenTheirSubDialogOnlyWhenTicked)
{
  char file[] = "panel";
  DgbRunSTAGS s = stags_defaults(file);
  std::string sub_title, after_untick;
  xth::at(300, [] { tick(7, 0); });
  xth::at(900, [&] {
    sub_title = XtName(item(0));
    retype(item(2), "7.5");
  });
  xth::at(1400, [] { press("Accept"); });
  // The second click unticks the box; seeing the main dialog's title afterwards shows that no
  // sub-dialog opened.
  xth::at(1900, [] { tick(7, 0); });
  xth::at(2500, [&] {
    after_untick = XtName(item(0));
    tick(5, 0);
  });
  xth::at(3100, [] {
    // The six constraints are the even items 2 to 12, so item i sets fix[(i - 2) / 2]: item 2
    // gives fix[0] and item 12 gives fix[5].
    tick(2, 1);  // "Dispacement X" fixed
    tick(12, 1); // "Rotation Z" fixed
  });
  xth::at(3600, [] { press("Accept"); });
  xth::at(4100, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingRunSTAGS(&s), 1);
  EXPECT_EQ(sub_title, "CTOA OPTIONS");
  EXPECT_EQ(after_untick, "WRITE CPLR/STAGS FILE COMMAND LINE");
  EXPECT_EQ(s.CTOA_criterion, 0);
  // Unticking clears the criterion flag but keeps the angle accepted before it.
  EXPECT_FLOAT_EQ(s.ctoa_angle, 7.5f);
  EXPECT_EQ(s.global_contraint, 1);
  const int fixed[6] = {1, 0, 0, 0, 0, 1};
  EXPECT_EQ(memcmp(s.fix, fixed, sizeof fixed), 0);
}

} // namespace
