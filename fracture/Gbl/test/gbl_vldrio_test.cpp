// The file prompts and the first menu's file commands through the host's preset file boxes and
// dialogs: the names a chosen file gives, model files written and read back in both forms,
// refused files that leave the model in memory alone, failed writes, the end of the program,
// and the topology checks of the main page.
#include "Gbl/gbl_vldrio.h"
#include "Gbl/test/gbl_tul_fixture.h"

#include "Gas/gas_bc.h"
#include "Gas/gas_group.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_main.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Host/host_display.h"
#include "Host/host_pending.h"
#include "Red/red_defs.h"
#include "Red/red_euler.h"
#include "Uik/uik_global.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_said;

void
say(MsgCode, const char *text)
{
  g_said.emplace_back(text ? text : "");
}

std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void
spill(const std::string &path, const std::string &text)
{
  std::ofstream(path, std::ios::binary) << text;
}

/// The program around every test runs in a scratch directory of its own, with the host's file
/// boxes cancelling and its dialogs answering their first button.
class GblVldrio : public GblTul {
protected:
  void SetUp() override
  {
    GblTul::SetUp();
    char tmpl[] = "/tmp/gbl_vldrio_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    saved_ = uikglobal;
    uikglobal.gbl_message = say;
    g_said.clear();
    host_prompt_preset(nullptr);
    host_dialog = HostDialogRecord{};
    host_display = HostDisplayRecord{};
    gbl_set_cur_file_name("vldr");
    gbl_fys_set_date("Tue Dec 29 05:00:00 2026");
  }
  void TearDown() override
  {
    gbl_fys_set_date(nullptr);
    host_prompt_preset(nullptr);
    uikglobal = saved_;
    gbl_set_cur_file_name("vldr");
    EXPECT_EQ(chdir(cwd_), 0);
    // The scratch tree is this test's alone.
    std::error_code ec;
    for (const char *locked : {"locked", "m1.fys"})
      std::filesystem::permissions(dir_ + "/" + locked, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
    GblTul::TearDown();
  }

  /// Answers the next file boxes with the name.
  static void choose(const char *name)
  {
    host_prompt_preset(name);
  }
  /// Reads the text as a geometry file through the first menu's command.
  int read_geom(const std::string &name, const std::string &text)
  {
    spill(name, text);
    choose(name.c_str());
    return gbl_read_geom();
  }
  static int faces(Hchy_level level)
  {
    return int(red_hier_faces(M_sub_type(level + 1)).size());
  }
  static int flag(Gbl_message m)
  {
    return gbl_vldrcurr(m, 0, 0);
  }
  static bool said(const std::string &text)
  {
    for (const std::string &s : g_said)
      if (s.find(text) != std::string::npos)
        return true;
    return false;
  }
  static bool reported(const std::string &tag)
  {
    for (const std::string &r : gbl_tul_reports())
      if (r.find(tag) != std::string::npos)
        return true;
    return false;
  }
  static int count_reports(const std::string &tag)
  {
    int n = 0;
    for (const std::string &r : gbl_tul_reports())
      n += r.find(tag) != std::string::npos;
    return n;
  }

  std::string dir_;
  char cwd_[4096] = {};
  UikGlobalStuff saved_{};
};

/// The cube without its top: an open set of patches.
std::string
open_box_file()
{
  std::string text = "0.0001\n";
  int k = 0;
  const std::vector<RedBlockFace> all = red_block_faces(RedBlock::Cube);
  for (size_t i = 0; i + 1 < all.size(); i++)
    text += gbl_tul_planar("f" + std::to_string(k++), 1, all[i].corners);
  return text + "END -1\n";
}

TEST_F(GblVldrio, ModelFileNamesFromTheChosenName)
{
  mkdir("dir", 0755);
  spill("exists.fys.old", "x");
  struct Case {
    IOtype io;
    int ascii;
    const char *chosen, *file, *model;
  };
  const Case cases[] = {
      {INPUT, 0, "dir/part.fys", "dir/part.fys", "dir/part"},
      {INPUT, 0, "part", "part.fys", "part"},
      {INPUT, 0, "part.b", "part.b.fys", "part.b"},
      {INPUT, 0, "part.fys.old", "part.fys.old.fys", "part.old"},
      {INPUT, 0, "exists.fys.old", "exists.fys.old", "exists.old"}, // an existing file as chosen
      {INPUT, 0, "../d/part.fys", "../d/part.fys", "../d/part"},
      {INPUT, 1, "part", "part.afys", "part"},
      {INPUT, 1, "part.fys", "part.fys.afys", "part.fys"},
      {OUTPUT, 0, "m1", "m1.fys", "m1"},
      {OUTPUT, 1, "a..b.afys", "a..b.afys", "a.b"},
      {OUTPUT, 0, "exists.fys.old", "exists.fys.old.fys", "exists.old"}, // only reads take it whole
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen);
    choose(c.chosen);
    char model[80] = "unchanged";
    IOfile req{model, c.io, c.ascii, nullptr};
    const char *file = gbl_get_file(&req);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file, c.file);
    EXPECT_STREQ(model, c.model);
  }

  // Cancel answers nothing and leaves the name; a name longer than 79 characters is refused.
  char model[80] = "unchanged";
  IOfile req{model, OUTPUT, 0, nullptr};
  choose(nullptr);
  EXPECT_EQ(gbl_get_file(&req), nullptr);
  EXPECT_STREQ(model, "unchanged");
  const std::string long_name(80, 'n');
  choose(long_name.c_str());
  EXPECT_EQ(gbl_get_file(&req), nullptr);
  EXPECT_STREQ(model, "unchanged");
  EXPECT_TRUE(said("File name too long (at most 79 characters)"));

  // The output prompt shows the current model name in its request.
  gbl_set_cur_file_name("base");
  g_said.clear();
  choose("x");
  req.file_name = gbl_get_cur_file_name();
  EXPECT_STREQ(gbl_get_file(&req), "x.fys");
  EXPECT_TRUE(said("Enter .fys file name [ base ] "));
  EXPECT_STREQ(gbl_get_cur_file_name(), "x");
}

TEST_F(GblVldrio, OutputAndInputPrompts)
{
  struct Case {
    const char *extn, *chosen, *file;
  };
  const Case cases[] = {{"mrp", "a.b", "a.b.mrp"},
                        {"mrp", "a.mrp", "a.mrp"},
                        {"mrp", "a", "a.mrp"},
                        {nullptr, "plain.txt", "plain.txt"}};
  gbl_set_cur_file_name("model");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen);
    g_said.clear();
    choose(c.chosen);
    FILE *fp = nullptr;
    char fname[GBL_FILE_NAME_ROOM] = "";
    ASSERT_EQ(gbl_getopen_outputfile(c.extn, &fp, fname, 1), 1);
    EXPECT_STREQ(fname, c.file);
    gbl_close_userfile(fp);
    struct stat st;
    EXPECT_EQ(stat(c.file, &st), 0);
    EXPECT_TRUE(said(c.extn ? "Enter .mrp file name [ model ] " : "Enter file name [ model ] "));
  }

  // Cancelled prompts open nothing; a file that cannot be opened is reported.
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM] = "";
  choose(nullptr);
  EXPECT_EQ(gbl_getopen_userfile("dat", &fp, fname, 0), 0);
  EXPECT_EQ(gbl_getopen_outputfile("mrp", &fp, fname, 0), 0);
  EXPECT_FALSE(reported("FILE_OPEN_ERR"));
  choose("missing.dat");
  EXPECT_EQ(gbl_getopen_userfile("dat", &fp, fname, 0), 0);
  EXPECT_TRUE(reported("FILE_OPEN_ERR"));
  choose("no/such/dir/out");
  EXPECT_EQ(gbl_getopen_outputfile("mrp", &fp, fname, 0), 0);

  // A file the user may only read is read all the same.
  spill("ro.txt", "text\n");
  chmod("ro.txt", 0444);
  choose("ro.txt");
  ASSERT_EQ(gbl_getopen_userfile(nullptr, &fp, fname, 1), 1);
  char line[16] = "";
  EXPECT_NE(std::fgets(line, sizeof line, fp), nullptr);
  EXPECT_STREQ(line, "text\n");
  gbl_close_userfile(fp);
}

TEST_F(GblVldrio, GeometryFileGivesAFiveLevelModel)
{
  EXPECT_EQ(gbl_avail_mainpage(), 0);
  const std::string box = gbl_tul_block_file(RedBlock::Cube);
  spill("box.dat", box);
  chmod("box.dat", 0444); // read-only files are read
  choose("box.dat");
  ASSERT_EQ(gbl_read_geom(), 1);
  for (int lv = GEO; lv <= MSH; lv++)
    EXPECT_EQ(faces(Hchy_level(lv)), 6) << lv;
  EXPECT_STREQ(gbl_get_cur_file_name(), "box");
  EXPECT_STREQ(host_display.label, "box");
  ASSERT_NE(host_display.view, nullptr);
  const float *v = reinterpret_cast<const float *>(host_display.view);
  EXPECT_NEAR(v[0], 0.5f, 1e-5);
  EXPECT_NEAR(v[1], 0.5f, 1e-5);
  EXPECT_NEAR(v[2], 0.5f, 1e-5);
  EXPECT_NEAR(v[3], 0.5f, 1e-5);
  EXPECT_EQ(v[4], 30.0f);
  EXPECT_EQ(flag(TST_SHELL_TOPOLOGY), 0);
  EXPECT_EQ(flag(TST_EMPTY_DATABASE), 0);
  EXPECT_EQ(flag(TST_OPEN_MODEL), 0);
  EXPECT_EQ(gbl_avail_mainpage(), 1);
  EXPECT_GE(host_display.dspobj_updates, 6);
  EXPECT_FALSE(said("Assuming that shell-topology exists."));

  // An open set of patches is read as a shell.
  g_said.clear();
  ASSERT_EQ(read_geom("../open.box.dat", open_box_file()), 1);
  EXPECT_EQ(faces(GEO), 5);
  EXPECT_STREQ(gbl_get_cur_file_name(), "../open");
  EXPECT_EQ(flag(TST_SHELL_TOPOLOGY), 1);
  EXPECT_TRUE(said("Assuming that shell-topology exists."));
  EXPECT_TRUE(reported("RDGEOM_OPENSOLID"));
  std::remove("../open.box.dat");

  // Damaged files: a bad kind and a truncated body give their message and stay as they were.
  struct Bad {
    const char *name, *tag;
    std::string text;
  };
  const Bad bad[] = {{"kind.dat", "RDGEOM_BADTYPE", "0.0001\nf0 99\n4\n0 0 0\n"},
                     {"cut.dat", "RDGEOM_EOF", box.substr(0, box.size() / 2)}};
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.name);
    GblTul::restart();
    EXPECT_EQ(read_geom(b.name, b.text), 0);
    EXPECT_TRUE(reported(b.tag));
    EXPECT_EQ(slurp(b.name), b.text);
  }
}

// Read from a geometry file, written in one form, read back and written again: the files of
// each form agree byte for byte, and every read gives the model that was written.
TEST_F(GblVldrio, ModelFilesRoundTripInBothForms)
{
  // Two retained faces (a group) and a face condition go with the model.
  std::string text = "0.0001 Version_3\n";
  const std::vector<RedBlockFace> block = red_block_faces(RedBlock::Box2x1x1);
  for (size_t i = 0; i < block.size(); i++)
    text += gbl_tul_planar("f" + std::to_string(i), 1, block[i].corners, i == 1 || i == 4);
  text += "END  -1\n";
  ASSERT_EQ(read_geom("box.dat", text), 1);
  const int want = faces(GEO);
  const std::vector<Face *> bottom = gbl_tul_faces_on(2, 0.0f);
  ASSERT_FALSE(bottom.empty());
  gbl_tul_give_face(bottom[0], gbl_tul_free_face());
  auto counts = [] {
    int groups = 0, face_bcs = 0;
    gas_GetNumGroup(&groups);
    gas_GetNumFaceBCs(&face_bcs);
    gasGroup g{};
    const int members = gas_GetGroup(0, &g) && g.handle ? g.handle->num_face : -1;
    return std::vector<int>{groups, face_bcs, members};
  };
  const std::vector<int> tables = counts();
  EXPECT_EQ(tables, (std::vector<int>{1, 1, 2}));
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);

  choose("m1");
  ASSERT_EQ(gbl_output_fys(), 1);
  EXPECT_STREQ(gbl_get_cur_file_name(), "m1");
  EXPECT_STREQ(host_display.label, "m1");
  EXPECT_EQ(flag(TST_CHANGES_MADE), 0);

  struct Step {
    int (*read)(void);
    const char *file;
    int (*write)(void);
    const char *as;
  };
  const Step steps[] = {{gbl_input_fys, "m1.fys", gbl_output_fys, "m2"},
                        {gbl_input_fys, "m2.fys", gbl_output_fys, "m3"},
                        {gbl_input_fys, "m3.fys", gbl_output_afys, "a1"},
                        {gbl_input_afys, "a1.afys", gbl_output_fys, "m4"},
                        {gbl_input_fys, "m4.fys", gbl_output_afys, "a2"}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.file);
    choose(s.file);
    ASSERT_EQ(s.read(), 1);
    EXPECT_EQ(faces(GEO), want);
    EXPECT_EQ(faces(MSH), want);
    EXPECT_EQ(counts(), tables);
    EXPECT_EQ(flag(TST_EMPTY_DATABASE), 0);
    choose(s.as);
    ASSERT_EQ(s.write(), 1);
  }
  const std::string m1 = slurp("m1.fys");
  ASSERT_FALSE(m1.empty());
  EXPECT_EQ(slurp("m3.fys"), m1);
  EXPECT_EQ(slurp("m4.fys"), m1);
  EXPECT_EQ(slurp("a2.afys"), slurp("a1.afys"));

  // A read-only model file is read.
  chmod("m1.fys", 0444);
  choose("m1.fys");
  EXPECT_EQ(gbl_input_fys(), 1);
}

// Files the command would refuse after replacing the model are refused from their header
// first, and the model in memory, its flags and its name stay.
TEST_F(GblVldrio, RefusedModelFilesLeaveTheModel)
{
  ASSERT_EQ(read_geom("box.dat", gbl_tul_block_file(RedBlock::Cube)), 1);
  choose("good");
  ASSERT_EQ(gbl_output_fys(), 1);
  choose("good");
  ASSERT_EQ(gbl_output_afys(), 1);
  ASSERT_EQ(read_geom("box2.dat", gbl_tul_block_file(RedBlock::Box2x1x1)), 1);
  const int want = faces(GEO);
  ASSERT_NE(want, 0);

  std::string v4 = slurp("good.fys");
  ASSERT_GT(v4.size(), 206u);
  v4[203] = '0';
  v4[204] = '4';
  spill("v4.fys", v4);
  std::string cut = slurp("good.fys");
  cut.resize(cut.size() * 2 / 3);
  spill("cut.fys", cut);
  std::string marker = slurp("good.fys");
  marker[520] ^= 0x20;
  spill("marker.fys", marker);

  struct Case {
    int (*read)(void);
    const char *file, *tag;
    bool kept; // refused from the header: the model stays
  };
  const Case cases[] = {
      {gbl_input_afys, "good.fys", "WRONG_FORM", true},
      {gbl_input_fys, "good.afys", "WRONG_FORM", true},
      {gbl_input_fys, "v4.fys", "ERR_CONSISTENCY", true},
      {gbl_input_fys, "missing.fys", "FILE_OPEN_ERR", true},
      {gbl_input_fys, "cut.fys", "ERR_READING", false},
      {gbl_input_fys, "marker.fys", "ERR_READING", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = slurp(c.file);
    if (faces(GEO) != want) {
      ASSERT_EQ(read_geom("box2.dat", gbl_tul_block_file(RedBlock::Box2x1x1)), 1);
    }
    GblTul::restart_reports();
    choose(c.file);
    EXPECT_EQ(c.read(), 0);
    EXPECT_TRUE(reported(c.tag));
    EXPECT_EQ(slurp(c.file), before);
    if (c.kept) {
      EXPECT_EQ(faces(GEO), want);
      EXPECT_EQ(flag(TST_EMPTY_DATABASE), 0);
      EXPECT_STREQ(gbl_get_cur_file_name(), "box2");
    }
  }
}

TEST_F(GblVldrio, ChangedModelIsReplacedOnlyWhenTheUserAgrees)
{
  ASSERT_EQ(read_geom("box.dat", gbl_tul_block_file(RedBlock::Box2x1x1)), 1);
  choose("m");
  ASSERT_EQ(gbl_output_fys(), 1);
  const int want = faces(GEO);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
  spill("cube.dat", gbl_tul_block_file(RedBlock::Cube));

  struct Cmd {
    int (*run)(void);
    const char *file;
  };
  const Cmd cmds[] = {{gbl_read_geom, "cube.dat"}, {gbl_input_fys, "m.fys"}};
  for (const Cmd &c : cmds) {
    SCOPED_TRACE(c.file);
    host_dialog.messages = 0;
    host_dialog.answer = 1; // Cancel
    choose(c.file);
    c.run();
    EXPECT_EQ(host_dialog.messages, 1);
    EXPECT_STREQ(host_dialog.first_line, "Discard the changes to the current model?");
    EXPECT_EQ(faces(GEO), want);
    EXPECT_EQ(flag(TST_CHANGES_MADE), 1);
  }
  host_dialog.answer = 0; // Ok
  choose("cube.dat");
  EXPECT_EQ(gbl_read_geom(), 1);
  EXPECT_EQ(faces(GEO), 6);
  // A model unchanged since it was written is replaced without a question.
  choose("cube");
  ASSERT_EQ(gbl_output_fys(), 1);
  host_dialog.messages = 0;
  choose("m.fys");
  EXPECT_EQ(gbl_input_fys(), 1);
  EXPECT_EQ(host_dialog.messages, 0);
  EXPECT_EQ(faces(GEO), want);
}

TEST_F(GblVldrio, WritesWithoutAModelOrThatFail)
{
  choose("none");
  EXPECT_EQ(gbl_output_fys(), 0);
  for (const std::string &s : g_said)
    EXPECT_EQ(s, "");
  EXPECT_TRUE(gbl_tul_reports().empty());
  struct stat st;
  EXPECT_NE(stat("none.fys", &st), 0);

  ASSERT_EQ(read_geom("box.dat", gbl_tul_block_file(RedBlock::Cube)), 1);
  choose("keep");
  ASSERT_EQ(gbl_output_fys(), 1);
  const std::string kept = slurp("keep.fys");
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
  if (geteuid() != 0) { // permissions do not stop the superuser
    mkdir("locked", 0755);
    chmod("locked", 0555);
    choose("locked/m");
    EXPECT_EQ(gbl_output_fys(), 0);
    EXPECT_TRUE(reported("ERR_WRITING"));
    EXPECT_EQ(flag(TST_CHANGES_MADE), 1);
    chmod("locked", 0755);
  }
  // A name that stands for a directory is refused, and the earlier file stays.
  mkdir("keep.dir.fys", 0755);
  GblTul::restart_reports();
  choose("keep.dir.fys");
  EXPECT_EQ(gbl_output_fys(), 0);
  EXPECT_TRUE(reported("ERR_WRITING"));
  EXPECT_EQ(flag(TST_CHANGES_MADE), 1);
  EXPECT_EQ(slurp("keep.fys"), kept);
}

using GblVldrioDeathTest = GblVldrio;

TEST_F(GblVldrioDeathTest, EndOfProgram)
{
  // The child of each end is forked where the test stands, in its scratch directory.
  GTEST_FLAG_SET(death_test_style, "fast");
  // Unchanged: ends at once.
  EXPECT_EXIT(gbl_end_veldr(), testing::ExitedWithCode(0), "");

  ASSERT_EQ(read_geom("box.dat", gbl_tul_block_file(RedBlock::Cube)), 1);
  gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);

  // Cancel returns to the program.
  host_dialog.end_answer = 0;
  EXPECT_EQ(gbl_end_veldr(), 0);
  EXPECT_EQ(host_dialog.end_dialogs, 1);
  EXPECT_TRUE(said("Database was changed.  To return to model Hit Cancel.\n"));
  EXPECT_TRUE(said("Program will end after saving the file if Accept is hit.\n"));

  // Accept with save and a cancelled prompt: nothing was saved, so the program goes on.
  host_dialog.end_answer = 1;
  host_dialog.end_save = 1;
  choose(nullptr);
  EXPECT_EQ(gbl_end_veldr(), 0);
  EXPECT_EQ(flag(TST_CHANGES_MADE), 1);
  EXPECT_EQ(faces(GEO), 6);
  EXPECT_TRUE(said("Nothing was saved"));

  // Accept with save and a name: written, then the end.
  choose("saved");
  host_dialog.end_ascii = 1;
  EXPECT_EXIT(gbl_end_veldr(), testing::ExitedWithCode(0), "");
  struct stat st;
  EXPECT_EQ(stat("saved.afys", &st), 0);
  // Accept without save ends too.
  host_dialog.end_save = 0;
  EXPECT_EXIT(gbl_end_veldr(), testing::ExitedWithCode(0), "");
}

TEST_F(GblVldrio, MainPageChecksTheTopologyWhenLeft)
{
  // No model: nothing is checked, set or reported.
  EXPECT_EQ(gbl_trdwn_mainpage(), 1);
  EXPECT_TRUE(gbl_tul_reports().empty());
  EXPECT_EQ(flag(TST_GEO_DNGEDGES), 0);
  gbl_bldup_mainpage();
  EXPECT_NE(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblMainPage);

  // A closed block passes.
  ASSERT_EQ(read_geom("box.dat", gbl_tul_block_file(RedBlock::Cube)), 1);
  gbl_bldup_mainpage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblMainPage);
  EXPECT_EQ(gbl_trdwn_mainpage(), 1);
  EXPECT_TRUE(gbl_tul_reports().empty());

  // A vertex loop in a geometry-level face is a dangling edge there: reported once, the
  // geometry level's flag set and the later levels' flags left as they were.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Vertex *lone = nullptr;
  Loop *loop = nullptr;
  ASSERT_EQ(red_m_vl(red_hier_faces(GEO_MODEL).front(), &lone, &loop), 1);
  redPopModel();
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  GblTul::restart_reports();
  EXPECT_EQ(gbl_trdwn_mainpage(), 0);
  EXPECT_EQ(count_reports("NOT_HOMOGFACES"), 1);
  EXPECT_FALSE(reported("NOT_HOMOGREGNS"));
  EXPECT_EQ(flag(TST_GEO_DNGEDGES), 1);
  EXPECT_EQ(flag(TST_SDM_DNGEDGES), 0);
  EXPECT_EQ(flag(TST_SRG_DNGEDGES), 1);
  EXPECT_EQ(flag(TST_GEO_DNGFACES), 0);

  // An open box read as a shell: its faces have the one region on both sides, which sets the
  // geometry level's dangling-face flag without a report; the face checks pass and clear the
  // dangling-edge flags.
  ASSERT_EQ(read_geom("open.dat", open_box_file()), 1);
  gbl_vldrcurr(SET_SDM_DNGEDGES, 0, 0);
  GblTul::restart_reports();
  EXPECT_EQ(gbl_trdwn_mainpage(), 1);
  EXPECT_TRUE(gbl_tul_reports().empty());
  EXPECT_EQ(flag(TST_GEO_DNGEDGES), 0);
  EXPECT_EQ(flag(TST_SDM_DNGEDGES), 0);
  EXPECT_EQ(flag(TST_GEO_DNGFACES), 0); // the test of a shell's flag answers 0
  gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  EXPECT_EQ(flag(TST_GEO_DNGFACES), 1);

  // The same model taken for a solid: the dangling faces are reported, once.
  gbl_vldrcurr(CLR_GEO_DNGFACES, 0, 0);
  GblTul::restart_reports();
  EXPECT_EQ(gbl_trdwn_mainpage(), 0);
  EXPECT_EQ(count_reports("NOT_HOMOGREGNS"), 1);
  EXPECT_EQ(count_reports("NOT_HOMOGFACES"), 0);
  EXPECT_EQ(flag(TST_GEO_DNGFACES), 1);
}

} // namespace
