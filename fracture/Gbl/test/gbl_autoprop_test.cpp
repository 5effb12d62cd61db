// The propagation settings: expansion of the per-step tables, the control files written by the
// dialogs' exports read back, and refused files that change nothing.
#include "Gbl/gbl_autoprop.h"

#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_crk_dialogs.h"
#include "Red/red_defs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test works on the one settings record behind gbl_auto_state(), so the fixture resets it
// before and after the test body and deletes the files whose names path() handed out.
class GblAutoProp : public ::testing::Test {
protected:
  void SetUp() override
  {
    gbl_auto_reset();
  }
  void TearDown() override
  {
    gbl_auto_reset();
    for (const std::string &f : files_)
      std::remove(f.c_str());
  }
  // The process id keeps test programs running side by side from sharing files. Within one process
  // the same stem gives the same file, so a test needs a different stem for each file it keeps.
  std::string path(const char *stem)
  {
    std::string p = ::testing::TempDir() + "gbl_autoprop_" + std::to_string(getpid()) + "_" + stem;
    // The name is noted before any file exists. A name that is never written is fine too:
    // std::remove then fails and its result is ignored, which lets a test ask for the path of a
    // missing file.
    files_.push_back(p);
    return p;
  }
  std::string spill(const char *stem, const std::string &text)
  {
    const std::string p = path(stem);
    FILE *fp = std::fopen(p.c_str(), "w");
    std::fputs(text.c_str(), fp);
    std::fclose(fp);
    return p;
  }
  std::vector<std::string> files_;
};

// A record with its own tables of the given values.
struct Record {
  // Value-initialised, so a field the constructor does not set, such as sif_opt or min_extension,
  // starts at zero.
  DgbAutoProp p{};
  std::vector<float> ext;
  std::vector<int> elems;
  // Takes the tables by value and points p at the members' storage, so p is usable while this
  // Record lives and its vectors are not resized. A copied Record would still point at the
  // source's tables; the tests build each one in place.
  Record(int steps,
         int ext_opt,
         std::vector<float> e,
         float ext_slope,
         int elem_opt,
         std::vector<int> n,
         float elem_slope)
      : ext(std::move(e)), elems(std::move(n))
  {
    p.num_steps = steps;
    p.cur_step = 1;
    p.tot_steps = steps;
    p.num_geom_pts = 24;
    p.power = 1;
    p.max_ext_opt = ext_opt;
    // This counts the values given, not the steps: three values over six steps give 3 here, and
    // the setter does the expansion.
    p.n_max_values = int(ext.size());
    // The pointer comes from the member, since the argument e has already been moved from.
    p.max_ext_values = ext.data();
    p.max_slope = ext_slope;
    p.poly_order = 4;
    p.transition = 1;
    p.num_elem_opt = elem_opt;
    p.n_elem_values = int(elems.size());
    p.num_elems = elems.data();
    p.elem_slope = elem_slope;
    p.surf_trans = 1.3f;
    p.surf_bdry = 0.8f;
    p.vol_mesh_trans = 0.45f;
    p.end_sifs_option = 1;
  }
};

TEST_F(GblAutoProp, TablesExpandByTheirOptions)
{
  struct Case {
    int steps, ext_opt;
    std::vector<float> ext;
    float ext_slope;
    int elem_opt;
    std::vector<int> elems;
    float elem_slope;
    std::vector<float> want_ext;
    std::vector<int> want_elems;
  };
  // Under the linear options entry i is the first value plus i times the slope. With four steps
  // the last extension is 0.01 + 3 * 0.01 = 0.04; the counts 12.5 and 17.5 are stored as 12 and
  // 17.
  const Case cases[] = {
      // User table of three extensions over six steps: the third repeats.
      {6,
       2,
       {0.1f, 0.2f, 0.3f},
       0,
       3,
       {8, 9},
       0,
       {0.1f, 0.2f, 0.3f, 0.3f, 0.3f, 0.3f},
       {8, 9, 9, 9, 9, 9}},
      // Linear extension; linear element counts truncated toward zero.
      {4, 1, {0.01f}, 0.01f, 2, {10}, 2.5f, {0.01f, 0.02f, 0.03f, 0.04f}, {10, 12, 15, 17}},
      // Constant extension; element option 0 leaves the remesher its own count after entry 0.
      {3, 0, {0.05f}, 0, 0, {10}, 0, {0.05f, 0.05f, 0.05f}, {10, 0, 0}},
      // Constant element count.
      {3, 0, {0.05f}, 0, 1, {7}, 0, {0.05f, 0.05f, 0.05f}, {7, 7, 7}},
  };
  for (const Case &c : cases) {
    Record r(c.steps, c.ext_opt, c.ext, c.ext_slope, c.elem_opt, c.elems, c.elem_slope);
    ASSERT_EQ(gbl_auto_SetCrkGrowth(&r.p), 1);
    const GblAutoState *s = gbl_auto_state();
    EXPECT_EQ(s->model_selected, 1);
    // The count of given values survives the expansion: the first case keeps 3 although its table
    // now has six entries.
    EXPECT_EQ(s->auto_prop.n_max_values, int(c.ext.size()));
    for (size_t i = 0; i < c.want_ext.size(); i++)
      EXPECT_FLOAT_EQ(s->auto_prop.max_ext_values[i], c.want_ext[i])
          << "steps " << c.steps << " i " << i;
    for (size_t i = 0; i < c.want_elems.size(); i++)
      EXPECT_EQ(s->auto_prop.num_elems[i], c.want_elems[i]) << "steps " << c.steps << " i " << i;
    // The caller's tables are copied, not taken.
    EXPECT_NE(s->auto_prop.max_ext_values, r.ext.data());
  }
}

TEST_F(GblAutoProp, StepLookupReadsItsEntryThenTheLast)
{
  Record r(4, 1, {0.01f}, 0.01f, 2, {10}, 2.5f);
  ASSERT_EQ(gbl_auto_SetCrkGrowth(&r.p), 1);
  // Steps are counted from 0 here, so 2 reads the third entry, 0.01 + 2 * 0.01. Step 9 lies past
  // the four entries and gets the last.
  EXPECT_FLOAT_EQ(gbl_auto_StepMaxExtension(2), 0.03f);
  EXPECT_FLOAT_EQ(gbl_auto_StepMaxExtension(9), 0.04f);
  EXPECT_EQ(gbl_auto_StepElements(1), 12);
  EXPECT_EQ(gbl_auto_StepElements(40), 17);
  // A step count raised past the expanded tables (without the setters) still reads inside them.
  gbl_auto_state()->auto_prop.num_steps = 40;
  // Step 30 is below the raised count of 40 but far past the four entries, so a bound taken from
  // num_steps alone would not hold it inside the table.
  EXPECT_FLOAT_EQ(gbl_auto_StepMaxExtension(30), 0.04f);
  EXPECT_EQ(gbl_auto_StepElements(30), 17);
}

TEST_F(GblAutoProp, ExportedGrowthFileReadsBackIntoTheSameRecord)
{
  Record r(5, 2, {0.02f, 0.025f}, 0.5f, 3, {12, 14, 16}, 1.5f);
  // The values set from here on differ from zero and from what the constructor gave, so a field
  // dropped on the way through the file shows up.
  r.p.cur_step = 2;
  r.p.sif_opt = 1;
  r.p.dir_model = 3;
  r.p.power = 2.5f;
  r.p.poly_type = 1;
  r.p.save_info = 1;
  r.p.min_extension = 0.001f;
  r.p.surf_mesh_size = 2;
  r.p.surf_trans = 1.375f;
  r.p.end_sifs_option = 2;
  const std::string file = path("growth");
  FILE *fp = std::fopen(file.c_str(), "w");
  // The writer gets the record directly and the shared state is still as reset, so what is checked
  // below has come through the file.
  dgb_write_growth_params(fp, &r.p);
  std::fclose(fp);
  ASSERT_EQ(gbl_auto_ReadCrkGrowth(file.c_str()), 1);
  const GblAutoState *s = gbl_auto_state();
  const DgbAutoProp &p = s->auto_prop;
  EXPECT_EQ(s->model_selected, 1);
  EXPECT_EQ(p.cur_step, 2);
  EXPECT_EQ(p.num_steps, 5);
  EXPECT_EQ(p.tot_steps, 5);
  EXPECT_EQ(p.sif_opt, 1);
  EXPECT_EQ(p.dir_model, 3);
  EXPECT_FLOAT_EQ(p.power, 2.5f);
  EXPECT_EQ(p.poly_type, 1);
  EXPECT_EQ(p.save_info, 1);
  EXPECT_FLOAT_EQ(p.min_extension, 0.001f);
  EXPECT_EQ(p.surf_mesh_size, 2);
  EXPECT_FLOAT_EQ(p.surf_trans, 1.375f);
  EXPECT_EQ(p.end_sifs_option, 2);
  // The file carries the two given values, and reading expands them again to five entries. Option
  // 2 repeats the last value, so entry 4 is 0.025 and the slope of 0.5 plays no part.
  ASSERT_EQ(p.n_max_values, 2);
  EXPECT_FLOAT_EQ(p.max_ext_values[1], 0.025f);
  EXPECT_FLOAT_EQ(p.max_ext_values[4], 0.025f);
  ASSERT_EQ(p.n_elem_values, 3);
  EXPECT_EQ(p.num_elems[2], 16);
  EXPECT_EQ(p.num_elems[4], 16);
}

TEST_F(GblAutoProp, RefusedFilesChangeNoSettingAndNoFlag)
{
  Record r(3, 0, {0.05f}, 0, 1, {7}, 0);
  ASSERT_EQ(gbl_auto_SetCrkGrowth(&r.p), 1);
  const std::string good = path("good");
  FILE *fp = std::fopen(good.c_str(), "w");
  // Steps, extension and element count all differ from the installed record (8, 0.5 and 9 against
  // 3, 0.05 and 7), so a partly applied file would be seen.
  Record other(8, 0, {0.5f}, 0, 1, {9}, 0);
  dgb_write_growth_params(fp, &other.p);
  std::fclose(fp);
  std::string text;
  {
    FILE *in = std::fopen(good.c_str(), "r");
    char buf[256];
    while (std::fgets(buf, sizeof buf, in))
      text += buf;
    std::fclose(in);
  }
  std::string word = text;
  // The 11 is the length of "Exponent: 1", the line written for a power of 1. If the writer's
  // wording changes, find gives npos and replace throws.
  word.replace(word.find("Exponent: 1"), 11, "Exponent: x");
  // Three ways to fail: text that ends before the polynomial type, a letter where a number
  // belongs, and a file that was never created.
  const std::string cases[] = {
      spill("early", text.substr(0, text.find("Polynomial_Type"))),
      spill("word", word),
      path("missing"),
  };
  for (const std::string &f : cases) {
    EXPECT_EQ(gbl_auto_ReadCrkGrowth(f.c_str()), 0) << f;
    const GblAutoState *s = gbl_auto_state();
    EXPECT_EQ(s->auto_prop.num_steps, 3) << f;
    EXPECT_FLOAT_EQ(s->auto_prop.max_ext_values[2], 0.05f) << f;
    EXPECT_EQ(s->auto_prop.num_elems[2], 7) << f;
  }
  // Nothing read yet: a refused file leaves every flag at 0.
  gbl_auto_reset();
  // The setter had raised model_selected earlier, so only after the reset does a 0 show that a
  // refused read leaves the flag down.
  EXPECT_EQ(gbl_auto_ReadCrkGrowth(cases[1].c_str()), 0);
  EXPECT_EQ(gbl_auto_SetTUL(cases[2].c_str()), 0);
  EXPECT_EQ(gbl_auto_ReadFEM(cases[2].c_str()), 0);
  const GblAutoState *s = gbl_auto_state();
  EXPECT_EQ(s->model_selected, 0);
  EXPECT_EQ(s->TUL_selected, 0);
  EXPECT_EQ(s->FEM_selected, 0);
}

TEST_F(GblAutoProp, ZeroStepCountAnswersZero)
{
  // Both tables still hold one value, which leaves the step count of 0 as the reason for the
  // refusal.
  Record r(0, 0, {0.05f}, 0, 1, {7}, 0);
  const std::string f = path("zero");
  FILE *fp = std::fopen(f.c_str(), "w");
  dgb_write_growth_params(fp, &r.p);
  std::fclose(fp);
  EXPECT_EQ(gbl_auto_ReadCrkGrowth(f.c_str()), 0);
  EXPECT_EQ(gbl_auto_state()->model_selected, 0);
}

TEST_F(GblAutoProp, RunFilesSetTheirRecordsAndFlags)
{
  const std::string tul =
      spill("tul", "TUL_Parameters\nSolver: 0\nIn_Memory: 1\nLinear_Elements: 0\nFlex_Sets: 1\n"
                   "Conforming_Integration: 0\nStress_Output: 0\n");
  ASSERT_EQ(gbl_auto_SetTUL(tul.c_str()), 1);
  // The pointer is fetched once and read after the later calls, so those calls have to fill the
  // same record in place.
  GblAutoState *s = gbl_auto_state();
  EXPECT_EQ(s->TUL_selected, 1);
  EXPECT_EQ(s->auto_TUL.solv, 0);
  EXPECT_EQ(s->auto_TUL.core, 1);
  EXPECT_EQ(s->auto_TUL.flex, 1);
  EXPECT_EQ(s->auto_TUL.stress_out, 0);

  // These fields, apart from the executable, have no line in the file read below. They must keep
  // these values while the file's own entries replace the rest.
  DgbRunFEM before{};
  before.solver_tol = 1e-8f;
  before.solver_kuse = 3;
  before.connect = 1;
  before.merge_tol = 1e-4f;
  before.shape_check = 1;
  before.file_option = 2;
  char exe[] = "old";
  before.executable = exe;
  ASSERT_EQ(gbl_auto_SetFEM(&before), 1);
  // The name has to be a copy: exe ends with the test body, while the state lives on until
  // TearDown resets it.
  EXPECT_NE(s->auto_FEM.executable, exe);
  const std::string fem = spill(
      "fem", "FEM_Parameters\nANSYS_executable: ans\nProduct_license: prf\nModel: part.cdb\n"
             "Memory: 512\nDatabase_memory: 256\nWrite_material: 1\nWrite_CS: 0\nSolver: 2\n");
  ASSERT_EQ(gbl_auto_ReadFEM(fem.c_str()), 1);
  EXPECT_EQ(s->FEM_selected, 1);
  EXPECT_STREQ(s->auto_FEM.executable, "ans");
  EXPECT_STREQ(s->auto_FEM.model, "part.cdb");
  EXPECT_EQ(s->auto_FEM.memory, 512);
  EXPECT_EQ(s->auto_FEM.solver, 2);
  EXPECT_FLOAT_EQ(s->auto_FEM.solver_tol, 1e-8f);
  EXPECT_EQ(s->auto_FEM.solver_kuse, 3);
  EXPECT_EQ(s->auto_FEM.connect, 1);
  EXPECT_FLOAT_EQ(s->auto_FEM.merge_tol, 1e-4f);
  EXPECT_EQ(s->auto_FEM.shape_check, 1);
  EXPECT_EQ(s->auto_FEM.file_option, 2);
}

TEST_F(GblAutoProp, DialogInstallsDefaultsOnceAndCancelChangesNothing)
{
  ASSERT_EQ(gbl_auto_CrkGrowth(), 1);
  const GblAutoState *s = gbl_auto_state();
  EXPECT_EQ(s->model_selected, 1);
  EXPECT_EQ(s->auto_prop.num_geom_pts, 24);
  EXPECT_FLOAT_EQ(s->auto_prop.max_ext_values[0], 0.01f);
  EXPECT_EQ(s->auto_prop.num_elems[0], 10);
  EXPECT_FLOAT_EQ(s->auto_prop.vol_mesh_trans, 0.45f);
  // Later runs of the dialog start from the values there.
  gbl_auto_state()->auto_prop.num_geom_pts = 30;
  ASSERT_EQ(gbl_auto_CrkGrowth(), 1);
  EXPECT_EQ(s->auto_prop.num_geom_pts, 30);
  // The answer given to the dialogs is not part of what the fixture resets, so it is put back to 1
  // below. The check in between is an EXPECT, which lets the test go on to that line even if it
  // fails.
  host_crk_dialogs_accept(0);
  gbl_auto_state()->auto_prop.num_geom_pts = 31;
  EXPECT_EQ(gbl_auto_CrkGrowth(), 0);
  host_crk_dialogs_accept(1);
  EXPECT_EQ(s->auto_prop.num_geom_pts, 31);
  EXPECT_EQ(s->model_selected, 1);
}

} // namespace

namespace {

TEST_F(GblAutoProp, PagesAreAvailableForAReadModelAndMakeThemselvesActive)
{
  // The setup call runs once per process, even if the test is repeated; gbl_vldrreset then gives
  // each run its starting state.
  static bool started = false;
  if (!started) {
    gbl_vldrinit();
    started = true;
  }
  gbl_vldrreset();
  // The reset leaves no model read: the page stays as it was.
  EXPECT_EQ(gbl_avail_autoProppage(), 0);
  // Page 3 is a marker: building the unavailable page still answers 1 but must leave this number
  // in place.
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  EXPECT_EQ(gbl_bldup_autoProppage(), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 3);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  EXPECT_EQ(gbl_avail_autoProppage(), 1);
  // Either dangling flag alone makes the page unavailable. The cast relies on the enum placing
  // each clearing message two after its setting one; reordering Gbl_message would break this loop.
  for (Gbl_message dangling : {SET_GEO_DNGEDGES, SET_GEO_DNGFACES}) {
    gbl_vldrcurr(dangling, 0, 0);
    EXPECT_EQ(gbl_avail_autoProppage(), 0);
    gbl_vldrcurr(static_cast<Gbl_message>(dangling + 2), 0, 0);
  }
  // Starting from MSH makes the change visible: building the available page sets page 10 and moves
  // the level to GEO.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  gbl_bldup_autoProppage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 10);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  // A command of the active page leaves the level alone and answers the page.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  EXPECT_EQ(gbl_bldup_autoPropcmd(), 10);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), MSH);
  EXPECT_EQ(gbl_trdwn_autoProppage(), 1);
  EXPECT_EQ(gbl_init_autoProp(), 1);
  gbl_close_autoProp();
}

} // namespace
