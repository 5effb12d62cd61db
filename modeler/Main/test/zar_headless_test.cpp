// The model table's commands, the edit commands and the point and curve commands without a
// display: model windows that draw nothing, scripted file boxes and dialogs, and the model
// objects themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Gobj/test/dat_reader.h"
#include "Host/test/zr_window_fake.h"
#include "Main/test/model_fixture.h"
#include "Main/test/zar_headless_host.h"
#include "Main/zar_models.h"
#include "Main/zar_patches.h"
#include "Main/zar_points.h"
#include "Main/zar_select.h"
#include "Uik/uik_global.h"

// The commands, as the menu tables bind them (their header brings the toolkit along).
int ZarNewModel(void);
int ZarReadModel(void);
int ZarReadXdrModel(void);
int ZarWriteModel(void);
int ZarWriteXdrModel(void);
// The argument picks the kind of geometry file: the tests below use 0 for a solid and 1 for a
// shell, and expect any other kind, tried with 2, to return 0.
int ZarWriteFSYSFile(int);
int ZarWritePtsFile(void);
int ZarSelectAll(void);
int ZarClear(void);
int ZarCut(void);
int ZarCopy(void);
int ZarPaste(void);
// 0 shifts the pasted copies by the coordinates dialog, 1 turns them by the rotation dialog; the
// tests expect 2 to be refused with 0.
int ZarPasteSpecial(int);
int ZarGroup(void);
int ZarUnGroup(void);
int ZarAddVertices(void);
int ZarFileVertices(void);
int ZarAddCurve(void);
int ZarDefineLineSegments(void);
int ZarDefineArc(void);
int ZarModelAvail(void);
int ZarDefinePatchByCorners(void);
int ZarDefinePatchByCurves(void);
int ZarDefinePatchByCurvesCorners(void);
int ZarDefinePlanarPoly(void);

namespace {

// Counts on from one select() call to the next in the arc test, so points added to the same model
// get different names: a0, a1, a2, then a3 and so on.
int num_names_ = 0;
std::vector<std::string> hook_lines;
// Installed as uikglobal.gbl_message by the fixture. Code and text are joined by one space, so
// code 1 with "Cannot read" is stored as "1 Cannot read", and tests compare whole lines in the
// order they arrived.
void
record(MsgCode code, const char *text)
{
  hook_lines.push_back(std::to_string(int(code)) + " " + text);
}

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string instead of an error.
std::string
slurp(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A fresh model table, selection, cut buffer and window manager for every test.
class ZarModels : public ::testing::Test {
protected:
  // The commands work on globals, so the values found here are saved before they are replaced, and
  // TearDown puts the hook, the selection and the cut buffer back. The message hook goes in first,
  // so that anything said during the rest of the setup is recorded as well.
  void SetUp() override
  {
    zrt::reset();
    hook_lines.clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    // The process id keeps test programs running at the same time apart. Tests in one process
    // share the prefix, which is why each removes its files at the end.
    dir_ = ::testing::TempDir() + "zr_models_" + std::to_string(getpid()) + "_";
  }
  // Objects are released before the tables that lead to them: the loop reaches models and windows
  // through mod_tbl and num_mods, so zar_models_reset() has to come after it.
  void TearDown() override
  {
    for (int i = 0; i < num_mods; ++i) {
      // A model marked removed has had its geometry dealt with by the command that closed it. The
      // window is tested on its own, because a test that frees a window itself sets the entry to 0
      // to prevent a second free here.
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        msg(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        msg(mod_tbl[i].window, "free");
    }
    zar_models_reset();
    // The buffer's contents are cleared while cut_info is still whole; its array and the record
    // itself are released further down, before the saved pointer is put back.
    ZarCutClear(cut_info);
    for (auto *info : {select_info}) {
      utl_free(info->selected);
      utl_free(info);
    }
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    msg(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    uikglobal.gbl_message = saved_hook_;
    for (const std::string &f : files_)
      std::remove(f.c_str());
  }
  /// A file name of this test, removed afterwards.
  std::string file(const std::string &tail)
  {
    files_.push_back(dir_ + tail);
    return files_.back();
  }
  // The stream is a temporary that closes at the end of its statement, so the text is completely
  // on disk before the path is returned.
  std::string write(const std::string &tail, const std::string &text)
  {
    const std::string path = file(tail);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  /// A new model whose window holds the focus.
  static int new_model_in_focus()
  {
    // The new model is the last entry of the table, so its index is num_mods - 1. Grabbing the
    // focus matters because commands such as ZarPaste and the write commands act on the focus
    // model.
    EXPECT_EQ(ZarNewModel(), 1);
    focus(num_mods - 1);
    return num_mods - 1;
  }
  static void focus(int index)
  {
    msg(mod_tbl[index].window, "grabFocus");
  }
  static OdcObject geom(int index)
  {
    return mod_tbl[index].geom;
  }
  // Adds the point directly to the geometry, without a command, so it is not selected, and a test
  // that looks at the dirty flag sees what the command under test did. The address passed is that
  // of the parameter p, which is gone once this function returns.
  static OdcObject add_point(int index, GeoCoord p, const char *name)
  {
    const OdcObject pt = OdcSendFactoryMsg(PointClass, "new", P(&p), P(name), 0, 0, 0);
    msg(geom(index), "addPoint", pt);
    return pt;
  }
  // Keeps the order of selection. An object without a name gives an empty string, so the result
  // has one entry for each selected item.
  static std::vector<std::string> selected_names()
  {
    std::vector<std::string> out;
    for (int i = 0; i < select_info->num_selected; ++i) {
      auto *n = reinterpret_cast<const char *>(msg(select_info->selected[i], "name"));
      out.emplace_back(n ? n : "");
    }
    return out;
  }
  // The order is points, curves, surfaces, groups; {0, 4, 0, 0} means four curves and nothing
  // else.
  static std::vector<int> counts()
  {
    int np, nc, ns, ng;
    ZarSelectGetNumbers(select_info, &np, &nc, &ns, &ng);
    return {np, nc, ns, ng};
  }

  std::string dir_;
  std::vector<std::string> files_;
  UikGblMessage saved_hook_ = nullptr;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST(ZarCheckExtension, NamesGetTheExtensionUnlessTheyEndInItExactly)
{
  struct Case {
    const char *name, *ext, *out;
  };
  // The match is case-sensitive and looks only at the end, so "a.MOD" gains a second suffix.
  // Another extension is added and not exchanged: "a.mod" with "zar" gives "a.mod.zar". The dot in
  // "dir.v2/a" lies in the directory part and does not count as a suffix.
  const Case cases[] = {
      {"a", "mod", "a.mod"},
      {"a.mod", "mod", "a.mod"},
      {"a.MOD", "mod", "a.MOD.mod"},
      {"a.b.mod", "mod", "a.b.mod"},
      {"a", "zar", "a.zar"},
      {"a.mod", "zar", "a.mod.zar"},
      {"a.MOD", "zar", "a.MOD.zar"},
      {"a.b.mod", "zar", "a.b.mod.zar"},
      {"dir.v2/a", "dat", "dir.v2/a.dat"},
  };
  for (const Case &c : cases) {
    char out[256];
    ASSERT_EQ(ZarCheckExtension(c.name, c.ext, out), 1) << c.name;
    EXPECT_STREQ(out, c.out) << c.name << " " << c.ext;
  }
  char out[256];
  // 252 characters and ".mod" make 256, which leaves no room for the closing null in the 256-byte
  // buffer; the call refuses and leaves an empty string. With 251 the name, the suffix and the
  // null fill the buffer exactly.
  EXPECT_EQ(ZarCheckExtension(std::string(252, 'n').c_str(), "mod", out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(ZarCheckExtension(std::string(251, 'n').c_str(), "mod", out), 1);
}

TEST_F(ZarModels, ClassesSortIntoTheFiveKinds)
{
  const OdcObject m = every_kind_model();
  std::vector<int> kinds;
  // itemList returns an array that ends in a null object. The caller frees the array with
  // utl_free, while the items stay with the model.
  auto *items = reinterpret_cast<OdcObject *>(msg(m, "itemList"));
  for (OdcObject *o = items; *o; ++o)
    kinds.push_back(ZarClassify(*o));
  utl_free(items);
  // P1, L1, C1, A1, A2, A3, Q1 (a polynomial curve is no curve kind), S1-S3, G1, P2.
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 2, 2, 2, 2, 0, 3, 3, 3, 4, 1}));
  // A model is itself an object but none of the kinds 1 point, 2 curve, 3 surface or 4 group, so
  // it gets 0, as the polynomial curve does.
  EXPECT_EQ(ZarClassify(m), 0);
  msg(m, "free");
}

// Each failing read happens while model 0 holds the focus. A read that has already parsed some
// items, as with bad.mod and its valid first point, must still leave no half-made table entry
// behind.
TEST_F(ZarModels, FailedReadsKeepTheCurrentModelAndTheNextIndex)
{
  const int first = new_model_in_focus();
  ASSERT_EQ(first, 0);
  EXPECT_EQ(mods_alloced, 2);
  const OdcObject full = every_kind_model();
  std::string xdr = xdr_of(full);
  msg(full, "free");
  const std::string empty = write("empty.mod", "");
  const std::string bad =
      write("bad.mod", "define point a = { 0 0 0 }\n\ndefine point b = { 1 x }\n");
  // Half of the bytes: the file opens and starts correctly but ends too early, so this failure
  // comes from reading, whereas missing.zar fails at opening. The two are reported differently,
  // one through the hook and one in the printed output.
  const std::string cut = write("cut.zar", xdr.substr(0, xdr.size() / 2));
  const std::string none = dir_ + "missing.zar";
  struct Case {
    std::string name;
    int mode;
    std::string out, hook;
  };
  const Case cases[] = {
      {empty, 0, "No valid data in model!\n", ""},
      {bad, 0, "Input File Syntax Error at or near line 4\n", ""},
      {cut, 1, "", "1 Cannot read XDR model file " + cut},
      {none, 1, "Could not open the model file " + none + "\n", ""},
  };
  for (const Case &c : cases) {
    hook_lines.clear();
    int got = 0;
    // A failed read returns -1, while a successful one returns the index of the new model, as the
    // read of good.mod below does with 2.
    const std::string out = echo_of([&] { got = ZarReadModelHelp(c.name.c_str(), c.mode); });
    EXPECT_EQ(got, -1) << c.name;
    // An empty expected text is found at position 0, so the row for the cut file puts no condition
    // on the output; its message is checked through the hook instead.
    EXPECT_NE(out.find(c.out), std::string::npos) << c.name << ": " << out;
    if (!c.hook.empty()) {
      EXPECT_EQ(hook_lines, std::vector<std::string>{c.hook});
    }
    EXPECT_EQ(focus_model, first) << c.name;
    EXPECT_EQ(num_mods, 1) << c.name;
  }
  // The next models get the next indices; the third grows the table from two to four.
  EXPECT_EQ(new_model_in_focus(), 1);
  EXPECT_EQ(mods_alloced, 2);
  const std::string good = write("good.mod", "define point a = { 0 0 0 }\n");
  EXPECT_EQ(ZarReadModelHelp(good.c_str(), 0), 2);
  EXPECT_EQ(mods_alloced, 4);
  EXPECT_EQ(focus_model, 2);
  // A model just read matches its file, so it starts out unchanged.
  EXPECT_EQ(mod_tbl[2].dirty, 0);
}

TEST_F(ZarModels, ScriptAndXdrFilesWrittenAndReadBackAgree)
{
  const OdcObject source = every_kind_model();
  const std::string text = script_of(source);
  msg(source, "free");
  // The script text of the full model is the yardstick for the whole test: later files are
  // compared with it byte for byte.
  const std::string original = write("every.mod", text);
  zrt::file_answer = original.c_str();
  EXPECT_EQ(ZarReadModel(), 1);
  ASSERT_EQ(num_mods, 1);
  // The flag is expected to be down again once the read command has finished.
  EXPECT_EQ(model_from_file, 0);

  // A name without suffix gets ".mod"; a ".mod" name chosen for the XDR file gets ".zar".
  const std::string plain = file("copy"), script = file("copy.mod"), binary = file("copy.mod.zar");
  zrt::file_answer = plain.c_str();
  // Raised by hand, so that a 0 afterwards can only come from the write.
  mod_tbl[0].dirty = 1;
  EXPECT_EQ(ZarWriteModel(), 1);
  EXPECT_EQ(mod_tbl[0].dirty, 0);
  // The box returns "copy.mod", the script just written. Since the XDR command adds its own
  // suffix, the binary data go to "copy.mod.zar", and the comparison of the script with the text
  // after this write shows that it was not overwritten.
  zrt::file_answer = script.c_str();
  mod_tbl[0].dirty = 1;
  EXPECT_EQ(ZarWriteXdrModel(), 1);
  EXPECT_EQ(mod_tbl[0].dirty, 0);
  EXPECT_EQ(slurp(script), text);

  zrt::file_answer = script.c_str();
  EXPECT_EQ(ZarReadModel(), 1);
  zrt::file_answer = binary.c_str();
  EXPECT_EQ(ZarReadXdrModel(), 1);
  // Model 0 comes from every.mod, model 1 from the script copy and model 2 from the binary copy.
  ASSERT_EQ(num_mods, 3);
  // Tolerance 0: a script read back has to give the same numbers exactly, not just close ones.
  expect_same_items(items_of(geom(0)), items_of(geom(1)), 0.0f);
  // The binary file has no record of a polynomial curve: Q1 is left out, with a warning.
  std::vector<ItemView> without_polynomial = items_of(geom(0));
  std::erase_if(without_polynomial, [](const ItemView &v) { return v.path == "Q1"; });
  // Compared by name because leaving out Q1 moves the items behind it one place forward in the
  // list.
  expect_same_items_by_name(without_polynomial, items_of(geom(2)), 1e-6f);

  // The scripts of the two read-back models, and the XDR file of the XDR-read one.
  const std::string again = file("again.mod"), from_xdr = file("from_xdr.mod"),
                    xdr_again = file("again.zar");
  // Setting the index directly is enough to choose the model that the write commands take.
  focus_model = 1;
  zrt::file_answer = again.c_str();
  EXPECT_EQ(ZarWriteModel(), 1);
  focus_model = 2;
  zrt::file_answer = from_xdr.c_str();
  EXPECT_EQ(ZarWriteModel(), 1);
  zrt::file_answer = xdr_again.c_str();
  EXPECT_EQ(ZarWriteXdrModel(), 1);
  // Script to model to script gives back the same bytes, so writing loses nothing that reading
  // needs. The line below asks the same of the binary format, where Q1 was already gone after the
  // first pass.
  EXPECT_EQ(slurp(again), text);
  EXPECT_EQ(slurp(xdr_again), slurp(binary));
  zrt::file_answer = from_xdr.c_str();
  EXPECT_EQ(ZarReadModel(), 1);
  expect_same_items_by_name(without_polynomial, items_of(geom(3)), 1e-6f);

  // A file that cannot be made: said through the hook, the model stays changed.
  mod_tbl[1].dirty = 1;
  focus_model = 1;
  // The directory does not exist, so the file cannot be created whatever the rights of the user
  // are.
  const std::string nowhere = dir_ + "no/such/dir/x.mod";
  zrt::file_answer = nowhere.c_str();
  hook_lines.clear();
  const std::string out = echo_of([] { EXPECT_EQ(ZarWriteModel(), 0); });
  EXPECT_NE(out.find("Could not open the model file " + nowhere), std::string::npos) << out;
  ASSERT_EQ(hook_lines.size(), 1u);
  // Only the message code and the space after it are compared; the wording is left open.
  EXPECT_EQ(hook_lines[0].substr(0, 2), "1 ");
  EXPECT_EQ(mod_tbl[1].dirty, 1);
  // Cancelled boxes write nothing.
  zrt::file_answer = nullptr;
  EXPECT_EQ(ZarWriteModel(), 0);
  EXPECT_EQ(ZarReadModel(), 0);
  // Three models from the first reads and one from from_xdr.mod; the cancelled read added none.
  EXPECT_EQ(num_mods, 4);
}

TEST_F(ZarModels, GeometryFilesOfTheFocusModelAsSolidAndShell)
{
  const int m = new_model_in_focus();
  // The corners of each face turn so that the normal points out of the cube. For the bottom the
  // first two edges are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1), which is
  // downward. A face with its corners reversed would point inward and no longer match its
  // neighbours.
  const std::vector<std::vector<GeoCoord>> cube = {
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
  };
  const char *const names[] = {"bottom", "top", "front", "back", "left", "right"};
  // The bits of i are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z. So P6 is (0, 1, 1)
  // and P7 is (1, 1, 1).
  for (int i = 0; i < 8; ++i)
    add_point(m, {float(i & 1), float(i >> 1 & 1), float(i >> 2)},
              ("P" + std::to_string(i)).c_str());
  for (int f = 0; f < 6; ++f)
    msg(geom(m), "addSurface",
        OdcSendFactoryMsg(PlnPatchClass, "new", 4, P(cube[size_t(f)].data()), P(names[f]), 0, 0));
  const std::string solid = file("box.dat"), shell = file("shell.dat");
  zrt::file_answer = dir_ == "" ? nullptr : (dir_ + "box").c_str();
  const std::string box_base = dir_ + "box";
  zrt::file_answer = box_base.c_str();
  EXPECT_EQ(ZarWriteFSYSFile(0), 1);
  zrt::file_answer = shell.c_str();
  EXPECT_EQ(ZarWriteFSYSFile(1), 1);
  EXPECT_EQ(ZarWriteFSYSFile(2), 0);
  const std::string data = std::string(ZR_GOBJ_TEST_DATA) + "/";
  // Compared byte for byte with stored files, so a change in number format or item order shows up
  // here even when the geometry stays the same. The checks on the parsed file that follow look at
  // the geometry alone.
  EXPECT_EQ(slurp(solid), slurp(data + "box_solid.dat"));
  EXPECT_EQ(slurp(shell), slurp(data + "box_shell.dat"));
  DatFile read;
  std::string why;
  ASSERT_TRUE(dat_read(slurp(solid), &read, &why)) << why;
  EXPECT_TRUE(dat_one_closed_region(read, &why)) << why;
  EXPECT_EQ(read.faces.size(), 6u);
  // The vector-field file of the focus model.
  const std::string field_base = dir_ + "field", field = file("field.mrep");
  zrt::file_answer = field_base.c_str();
  EXPECT_EQ(ZarWriteVecFldFile(), 1);
  const std::string vectors = slurp(field);
  // rfind from position 0 can match only at the very start, which makes this a test of the prefix.
  EXPECT_EQ(vectors.rfind("%+ Mrep File\n6 8 3 0 0\n", 0), 0u) << vectors; // 6 faces, 8 points
  EXPECT_NE(vectors.find("~name P7 8\n"), std::string::npos) << vectors;
  // The points file of the current model holds its eight points; the model stays unsaved.
  const std::string points_base = dir_ + "corners", points = file("corners.mod");
  zrt::file_answer = points_base.c_str();
  mod_tbl[m].dirty = 1;
  EXPECT_EQ(ZarWritePtsFile(), 1);
  EXPECT_EQ(mod_tbl[m].dirty, 1);
  const std::string corners = slurp(points);
  std::istringstream rows(corners);
  std::vector<GeoCoord> read_back;
  // The loop ends at the first row that does not yield three numbers, so a malformed row shows as
  // too few points in the check below.
  for (GeoCoord p{}; rows >> p.x >> p.y >> p.z;)
    read_back.push_back(p);
  ASSERT_EQ(read_back.size(), 8u) << corners;
  // No coordinate is above 1, so a sum of 3 is reached by P7 at (1, 1, 1) alone. Finding it at
  // index 7 shows that the last point is also written last.
  EXPECT_FLOAT_EQ(read_back[7].x + read_back[7].y + read_back[7].z, 3.0f);
}

TEST_F(ZarModels, CutCopyPasteGroupAndUngroupOnTheSelection)
{
  const int m = new_model_in_focus();
  select_info->select_model = m;
  const OdcObject a = add_point(m, {0, 0, 0}, "a"), b = add_point(m, {1, 0, 0}, "b"),
                  c = add_point(m, {2, 0, 0}, "c");
  // Toggling twice restores the counts; adding only once keeps one entry.
  ZarSelectAdd(select_info, a);
  ZarSelectAddExclusive(select_info, b);
  EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0, 0}));
  ZarSelectAddExclusive(select_info, b);
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0}));
  // Point a is still selected, so this call changes nothing, where the exclusive variant would
  // have taken a out.
  ZarSelectAddOnlyOnce(select_info, a);
  EXPECT_EQ(select_info->num_selected, 1);

  // Cut, then paste twice: two sets of new names, the buffer kept.
  ZarSelectAdd(select_info, b);
  ZarSelectAdd(select_info, a); // a twice: cut once
  ASSERT_EQ(ZarCut(), 1);
  EXPECT_EQ(cut_info->num_cut, 2);
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(mod_tbl[m].dirty, 1);
  EXPECT_EQ(ZarPaste(), 1);
  const std::vector<std::string> first = selected_names();
  // Pasting again into the same model adds to the selection: two copies after the first paste,
  // four after the second.
  EXPECT_EQ(ZarPaste(), 1);
  const std::vector<std::string> both = selected_names();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(cut_info->num_cut, 2);
  // Compares each pair once. Equal names would mean that the second paste reused those of the
  // first.
  for (size_t i = 0; i < both.size(); ++i)
    for (size_t j = i + 1; j < both.size(); ++j)
      EXPECT_NE(both[i], both[j]);
  int points = 0;
  msg(geom(m), "numberOfPoints", P(&points));
  // Three points less the two that were cut leave c, and two pastes of two copies bring the total
  // to 5.
  EXPECT_EQ(points, 5);

  // Copy of one point selected twice, then paste shifted by (1, 0, 0): one copy, selected.
  ZarClear();
  ZarSelectAdd(select_info, c);
  ZarSelectAdd(select_info, c);
  EXPECT_EQ(ZarCopy(), 1);
  EXPECT_EQ(cut_info->num_cut, 1);
  zrt::translation = {1, 0, 0};
  // The copy starts from the place of c, (2, 0, 0), so the shift by 1 puts its x at 3.
  EXPECT_EQ(ZarPasteSpecial(0), 1);
  ASSERT_EQ(select_info->num_selected, 1);
  GeoCoord moved{};
  msg(select_info->selected[0], "location", P(&moved));
  EXPECT_FLOAT_EQ(moved.x, 3.0f);
  // Turned by 90 degrees about z: (2, 0, 0) goes to (0, 2, 0).
  zrt::turn_degrees = 90;
  zrt::turn_axis = 2;
  // The turn applies to the buffer, where c still is at (2, 0, 0), and not to the shifted copy at
  // (3, 0, 0); with the latter y would come out as 3.
  EXPECT_EQ(ZarPasteSpecial(1), 1);
  msg(select_info->selected[0], "location", P(&moved));
  // Compared with a tolerance, since the cosine of 90 degrees does not come out as exactly 0 in
  // floating point.
  EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.y, 2.0f, 1e-5f);
  zrt::dialogs_accept = 0;
  EXPECT_EQ(ZarPasteSpecial(0), 0);
  // The earlier paste had left its copy selected, so a cancelled paste makes nothing and yet
  // clears the selection.
  EXPECT_EQ(select_info->num_selected, 0);
  zrt::dialogs_accept = 1;
  EXPECT_EQ(ZarPasteSpecial(2), 0);

  // Group of one does nothing; of three leaves the group selected; nested ungroup moves up.
  ZarClear();
  ZarSelectAdd(select_info, c);
  EXPECT_EQ(ZarGroup(), 0);
  // Returns 1 even though nothing matches, and c, selected just before, is dropped.
  EXPECT_EQ(ZarSelectAll(), 1); // the dialog's mask is 0 without a panel: nothing
  EXPECT_EQ(select_info->num_selected, 0);
  const OdcObject d = add_point(m, {5, 5, 5}, "d"), e = add_point(m, {6, 5, 5}, "e");
  ZarSelectAdd(select_info, c);
  ZarSelectAdd(select_info, d);
  ZarSelectAdd(select_info, e);
  std::vector<int> shown;
  // A lambda without captures converts to the plain function pointer this hook needs, so it can
  // reach only globals such as hook_lines. The fixture does not restore this hook, so it is set
  // back to null right after the call.
  zar_select_show_counts = [](int np, int nc, int ns, int ng) {
    (void)np, (void)nc, (void)ns;
    hook_lines.push_back("groups " + std::to_string(ng));
  };
  ASSERT_EQ(ZarGroup(), 1);
  zar_select_show_counts = nullptr;
  EXPECT_EQ(hook_lines.back(), "groups 1");
  ASSERT_EQ(select_info->num_selected, 1);
  const OdcObject inner = select_info->selected[0];
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 1}));
  // A second level is built from here: f and the inner group are joined into an outer group, so
  // that ungrouping the inner one has somewhere to move its members.
  const OdcObject f = add_point(m, {9, 9, 9}, "f");
  ZarSelectAdd(select_info, f);
  ASSERT_EQ(ZarGroup(), 1);
  const OdcObject outer = select_info->selected[0];
  ZarClear();
  // Ungroup the inner group: its members go into the outer one.
  ZarSelectAdd(select_info, inner);
  ASSERT_EQ(ZarUnGroup(), 1);
  EXPECT_EQ(selected_names(), (std::vector<std::string>{"c", "d", "e"}));
  for (OdcObject o : {c, d, e})
    EXPECT_EQ(msg(o, "getGroup"), outer);
  auto *members = reinterpret_cast<OdcObject *>(msg(outer, "itemList"));
  int n = 0;
  for (OdcObject *o = members; *o; ++o)
    ++n;
  utl_free(members);
  // The outer group held f and the inner group. With the inner group dissolved, its three members
  // take its place, so the count goes from 2 to 4 and not to 5.
  EXPECT_EQ(n, 4); // f, c, d, e
}

// The buffers' listings and a selection given as a list of objects.
TEST_F(ZarModels, BuffersListTheirItemsAndAListBecomesTheSelection)
{
  const int m = new_model_in_focus();
  const OdcObject a = add_point(m, {0, 0, 0}, "a"), b = add_point(m, {1, 0, 0}, "b");
  testing::internal::CaptureStdout();
  ZarSelectPrint(select_info);
  ZarCutPrint(cut_info);
  // Neither text ends in a newline when its buffer is empty, so the two run together.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Select Buffer is EmptyCut Buffer is Empty");

  OdcObject two[] = {b, a};
  _ZarObjList list{2, two};
  ZarSelectSome(&list);
  // The selection follows the order of the list, b before a, and not the order in which the points
  // were added to the model.
  EXPECT_EQ(selected_names(), (std::vector<std::string>{"b", "a"}));
  // The test does not set select_model itself, so the value comes from the call.
  EXPECT_EQ(select_info->select_model, m);
  testing::internal::CaptureStdout();
  ZarSelectPrint(select_info);
  const std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(listed.rfind("Select Buffer has 2 items\n", 0), 0u) << listed;
  EXPECT_NE(listed.find("\tb\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\ta\n"), std::string::npos) << listed;

  ASSERT_EQ(ZarCopy(), 1);
  testing::internal::CaptureStdout();
  ZarCutPrint(cut_info);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Cut Buffer has 2 items\n", 0), 0u);

  // An empty list clears the selection.
  _ZarObjList none{0, nullptr};
  ZarSelectSome(&none);
  EXPECT_EQ(select_info->num_selected, 0);
}

TEST_F(ZarModels, PasteIntoAnotherWindowSelectsOnlyTheCopiesThere)
{
  const int a = new_model_in_focus();
  const OdcObject p = add_point(a, {1, 2, 3}, "p");
  select_info->select_model = a;
  ZarSelectAdd(select_info, p);
  EXPECT_EQ(ZarCopy(), 1);
  // Point p is selected in model a when the paste goes to model b. Within one window a paste adds
  // to the selection, but here the old entry has to go, since a selection belongs to a single
  // model.
  ZarSelectAdd(select_info, p);
  const int b = new_model_in_focus();
  EXPECT_EQ(ZarPaste(), 1);
  EXPECT_EQ(ZarSelectGetModel(select_info), b);
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_NE(select_info->selected[0], p);
  EXPECT_EQ(mod_tbl[b].dirty, 1);
  // Copying leaves its source unchanged, so only the receiving model counts as modified.
  EXPECT_EQ(mod_tbl[a].dirty, 0);
}

TEST_F(ZarModels, PointFilesTypedPointsAndCurvesThroughSelectedPoints)
{
  const int m = new_model_in_focus();
  struct Case {
    std::string text;
    int points;
    bool error;
  };
  // Each row tells how many points get in before the reader stops. In the third row the first line
  // is good and the second has two numbers, so 1 point is added and the good line after it is not
  // reached.
  const Case cases[] = {
      {"0 0 0\n1 0 0\n1 1 0.5\n", 3, false},
      {"0 0 0\n1 0 0\n\n", 2, true},    // an empty last line
      {"0 0 0\n1 0\n2 2 2\n", 1, true}, // two numbers
      // A line longer than 254 characters is refused, not read in pieces.
      {"5 5 5\n1 2 3" + std::string(260, ' ') + "4 5 6\n", 1, true},
  };
  int before = 0;
  for (const Case &c : cases) {
    // The running total makes the file name differ from row to row: pts0, pts3, pts5 and pts6.
    // This relies on each row adding at least one point.
    const std::string f = write("pts" + std::to_string(before), c.text);
    zrt::file_answer = f.c_str();
    mod_tbl[m].dirty = 0;
    const std::string out = echo_of([] { ZarFileVertices(); });
    int now = 0;
    msg(geom(m), "numberOfPoints", P(&now));
    // The model keeps the points of earlier rows, so the gain is counted and not the total.
    EXPECT_EQ(now - before, c.points) << c.text;
    EXPECT_EQ(out.find("error reading the vertex file " + f) != std::string::npos, c.error) << out;
    // The points of the lines before a bad one stay, and they changed the model.
    EXPECT_EQ(mod_tbl[m].dirty, c.points > 0 ? 1 : 0);
    before = now;
  }
  const std::string none = dir_ + "none.pts";
  zrt::file_answer = none.c_str();
  EXPECT_NE(echo_of([] { ZarFileVertices(); }).find("Could not open the vertex file " + none),
            std::string::npos);
  // The points come through the scripted points dialog, which copies them into the command's
  // array.
  zrt::typed_points = {{4, 4, 4}, {5, 5, 5}};
  EXPECT_EQ(ZarAddVertices(), 1);
  int now = 0;
  msg(geom(m), "numberOfPoints", P(&now));
  EXPECT_EQ(now, before + 2);

  // Two selected points: a straight line from the first to the second in selection order.
  const OdcObject p = add_point(m, {3, 0, 0}, "p"), q = add_point(m, {0, 0, 3}, "q");
  select_info->select_model = m;
  // q is selected before p although it was created after it. The line therefore has to start at
  // (0, 0, 3) and end at (3, 0, 0), which the checks on start.z and end.x confirm.
  ZarSelectAdd(select_info, q);
  ZarSelectAdd(select_info, p);
  int curves = 0;
  EXPECT_EQ(ZarAddCurve(), 1);
  msg(geom(m), "numberOfCurves", P(&curves));
  ASSERT_EQ(curves, 1);
  auto *items = reinterpret_cast<OdcObject *>(msg(geom(m), "itemList"));
  OdcObject line = 0;
  // The model holds a single curve at this point, so the last match is the new line.
  for (OdcObject *o = items; *o; ++o)
    if (ZarClassify(*o) == 2)
      line = *o;
  utl_free(items);
  GeoCoord start{}, end{};
  // Parameter 0 gives the start of a line and 1 its end. The message takes the address of the
  // parameter, hence the two variables.
  float u0 = 0, u1 = 1;
  msg(line, "evaluate", P(&u0), P(&start));
  msg(line, "evaluate", P(&u1), P(&end));
  EXPECT_FLOAT_EQ(start.z, 3.0f);
  EXPECT_FLOAT_EQ(end.x, 3.0f);
  EXPECT_EQ(select_info->num_selected, 2) << "the selection stays";

  // n points on a line give n - 1 segments, which become the selection.
  ZarClear();
  // Shuffled on purpose: the command has to sort the points along the line before it joins
  // neighbours. The farthest pair is x = 0 and x = 4, at indices 1 and 2, so the chain starts at
  // 0, and segment i runs from x = i to x = i + 1.
  const float xs[] = {2, 0, 4, 1, 3};
  for (int i = 0; i < 5; ++i)
    ZarSelectAdd(select_info, add_point(m, {xs[i], 7, 0}, ("s" + std::to_string(i)).c_str()));
  EXPECT_EQ(ZarDefineLineSegments(), 1);
  EXPECT_EQ(counts(), (std::vector<int>{0, 4, 0, 0}));
  for (int i = 0; i < 4; ++i) {
    GeoCoord s{}, t{};
    msg(select_info->selected[i], "evaluate", P(&u0), P(&s));
    msg(select_info->selected[i], "evaluate", P(&u1), P(&t));
    EXPECT_FLOAT_EQ(s.x, float(i)) << i;
    EXPECT_FLOAT_EQ(t.x, float(i + 1)) << i;
  }
}

TEST(ZarSortCoords, ChainsFromTheOuterPointOfLowerIndexAndDropsCoincidentOnes)
{
  struct Case {
    std::vector<GeoCoord> in;
    std::vector<float> xs; ///< the chain's x coordinates
  };
  // The two points farthest apart are the ends of the chain, and the one that comes first in the
  // input starts it. In the second row these are 4 at index 0 and 0 at index 2, so the chain runs
  // downward: 4, 3, 1, 0.
  const Case cases[] = {
      // Five collinear points, shuffled: the farthest pair is (0, 4) at indices 1 and 2.
      {{{2, 0, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3, 4}},
      {{{4, 0, 0}, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}}, {4, 3, 1, 0}},
      // A point given twice appears once.
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}},
      {{{5, 0, 0}, {5, 0, 0}}, {5}},
      {{{7, 1, 1}}, {7}},
  };
  for (const Case &c : cases) {
    // SortCoords allocates the chain and the caller frees it with utl_free. The count it returns
    // can be below the number of points passed in, because coincident ones are dropped, so the
    // loop below must use n.
    GeoCoord *chain = nullptr;
    const int n = SortCoords(int(c.in.size()), c.in.data(), &chain);
    std::vector<float> xs;
    for (int i = 0; i < n; ++i)
      xs.push_back(chain[i].x);
    utl_free(chain);
    EXPECT_EQ(xs, c.xs);
  }
  EXPECT_EQ(EqualPointCoords({1, 2, 3}, {1, 2, 3}), 1);
  // The comparison is exact, without a tolerance: a difference of 0.0001 in one coordinate already
  // makes two points different.
  EXPECT_EQ(EqualPointCoords({1, 2, 3}, {1, 2, 3.0001f}), 0);
}

TEST_F(ZarModels, ArcsByTheEqualDistanceRule)
{
  const int m = new_model_in_focus();
  select_info->select_model = m;
  // Puts new points into the model for each selection and leaves the old ones there. The order of
  // pts is the order of selection, on which the arc rule depends.
  auto select = [&](std::vector<GeoCoord> pts) {
    ZarClear();
    for (size_t i = 0; i < pts.size(); ++i)
      ZarSelectAdd(select_info, add_point(m, pts[i], ("a" + std::to_string(num_names_++)).c_str()));
  };
  auto curves = [&] {
    int n = 0;
    msg(geom(m), "numberOfCurves", P(&n));
    return n;
  };
  // |P0 P1| = 1, |P1 P2| = 1.01, |P2 P0| = 1.5: an arc about P1.
  const float c = (1.0f + 1.0201f - 2.25f) / (2.0f * 1.01f); // cosine of the angle at P1
  // By the law of cosines c is -0.2299 / 2.02, about -0.114, and s about 0.993. The third point is
  // then near (-0.115, 1.003), which is 1.01 from P1 and 1.5 from P0. The two shorter distances
  // differ by 1 percent and must still count as equal.
  const float s = std::sqrt(1.0f - c * c);
  select({{1, 0, 0}, {0, 0, 0}, {1.01f * c, 1.01f * s, 0}});
  EXPECT_EQ(ZarDefineArc(), 1);
  EXPECT_EQ(curves(), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  // An equilateral triangle asks for the centre; Cancel makes nothing.
  select({{0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(3.0f) / 2.0f, 0}});
  // All three distances are equal here, so the points alone do not tell which of them is the
  // centre, and the command has to ask.
  zrt::dialogs_accept = 0;
  EXPECT_EQ(ZarDefineArc(), 0);
  EXPECT_EQ(zrt::centre_dialogs, 1);
  EXPECT_EQ(curves(), 1);
  zrt::dialogs_accept = 1;
  struct Failure {
    std::vector<GeoCoord> pts;
    std::string said;
  };
  // The second row has distances 1, 2.24 and 3.16, no two of them equal. The third has 1, 1 and 2,
  // so an equal pair exists, and the case fails because the points lie on one line. Each row must
  // reach its own message.
  const Failure failures[] = {
      {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
       "This is not a valid selection for creating a circular arc. / There are not three "
       "unique points in the selection."},
      {{{0, 0, 0}, {1, 0, 0}, {3, 1, 0}},
       "This is not a valid selection for creating a circular arc. / To be valid, two of the "
       "first three points in the selection"},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       "This is not a valid selection for creating a circular arc. / The first three points in "
       "the selection are colinear.  These"},
  };
  for (const Failure &f : failures) {
    zrt::message_boxes.clear();
    select(f.pts);
    EXPECT_EQ(ZarDefineArc(), 0);
    // Compares the whole list, so a failure has to show exactly one box.
    EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{f.said});
  }
  EXPECT_EQ(curves(), 1);
}

TEST_F(ZarModels, ClosingTheOnlyWindowLeavesNoModel)
{
  const int m = new_model_in_focus();
  EXPECT_EQ(ZarModelAvail(), 1);
  select_info->select_model = m;
  ZarSelectAdd(select_info, add_point(m, {0, 0, 0}, "p"));
  msg(mod_tbl[m].window, "free");
  msg(gbl_win_mgr, "removeWindow", mod_tbl[m].window);
  // Set to 0 by hand, so that neither the command nor TearDown sends a message to the freed
  // window.
  mod_tbl[m].window = 0;
  // The argument is a table index carried in a pointer, so null means model 0, the one made above.
  // The value 5 further down is an index beyond the single entry and is reported instead of being
  // used.
  ZarDestroyWindow(nullptr);
  EXPECT_EQ(mod_tbl[m].removed, 1);
  EXPECT_EQ(select_info->num_selected, 0);
  // -1 stands for no focus model, and ZarModelAvail then gives 0.
  EXPECT_EQ(focus_model, -1);
  EXPECT_EQ(ZarModelAvail(), 0);
  EXPECT_NE(echo_of([] {
              ZarDestroyWindow(reinterpret_cast<void *>(5));
            }).find("Trying to Destroy Bad Window Number"),
            std::string::npos);
}

} // namespace

namespace {

// The selector is the name of a message that writes a number through the pointer. Starting from -1
// keeps a message that wrote nothing from passing as a count of 0.
int
item_count(OdcObject model, const char *selector)
{
  int n = -1;
  msg(model, selector, P(&n));
  return n;
}

// The line belongs to the model once it is added. A test that wants to be rid of it has to send
// deleteCurve to the model first and then free the line.
OdcObject
add_line(OdcObject model, GeoCoord a, GeoCoord b, const char *name)
{
  const OdcObject ln = OdcSendFactoryMsg(LineClass, "new", P(&a), P(&b), P(name), 0, 0);
  msg(model, "addCurve", ln);
  return ln;
}

/// The volume the faces enclose (each face a fan from its first vertex).
double
enclosed_volume(const DatFile &file)
{
  // Adds up the signed volumes a . (b x c) / 6 of the tetrahedra from the origin to each triangle.
  // For the top of the unit cube both triangles give 1/6, so the face gives 1/3; the three faces
  // through the origin give 0, and the other three add up to 1. Inward faces turn the sign round.
  // The products are taken in double to limit rounding.
  double v = 0.0;
  for (const DatFace &f : file.faces)
    for (size_t i = 1; i + 1 < f.loop.size(); ++i) {
      const GeoCoord &a = f.loop[0], &b = f.loop[i], &c = f.loop[i + 1];
      v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
            double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
            double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
           6.0;
    }
  return v;
}

// These texts are the first two lines of a message box joined by " / ", as the scripted message
// dialog stores them. Further lines of a box are not recorded, which is why some sentences stop
// halfway.
const char *const kBadPts = "This is not a valid selection for creating a surface patch. / "
                            "To be valid, the selection must contain 3 or 4 unique";
const char *const kCoincident = "No patch was added because the new patch would have / "
                                "been coincident with an already existing patch.";
const char *const kBadCrvs = "This is not a valid selection for creating a surface patch. / "
                             "The selected curves do not form a 3 or 4 sided closed region.";
const char *const kBadCorners = "This is not a valid selection for creating a surface patch. / "
                                "The selected curves and corners do not match.";

} // namespace

TEST(FindQuadCorners, OrdersByCrossingDiagonalsAndRefusesNonConvexFours)
{
  struct Case {
    GeoCoord in[4];
    int found;
    GeoCoord out[4];
  };
  // The first input stays first, its partner across the diagonal goes to third place, and the
  // earlier of the other two becomes second. In the second row the partner of (0, 0, 0) is (1, 1,
  // 0), so the inputs come out in the order 0, 2, 1, 3.
  const Case cases[] = {
      // Already in border order, a bow tie, and the other bow tie.
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       1,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
       1,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
       1,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      // A dart: the fourth point inside the triangle of the others.
      {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}, 0, {}},
      // A skew four whose diagonals pass 0.2 apart still orders.
      {{{0, 0, 0}, {1, 1, 0.2f}, {1, 0, 0}, {0, 1, 0.2f}},
       1,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.2f}, {0, 1, 0.2f}}},
  };
  for (const Case &c : cases) {
    GeoCoord out[4] = {};
    ASSERT_EQ(FindQuadCorners(c.in[0], c.in[1], c.in[2], c.in[3], out), c.found);
    // A refused four skips the loop, as its row holds no expected corners.
    for (int i = 0; c.found && i < 4; ++i) {
      EXPECT_FLOAT_EQ(out[i].x, c.out[i].x) << i;
      EXPECT_FLOAT_EQ(out[i].y, c.out[i].y) << i;
      EXPECT_FLOAT_EQ(out[i].z, c.out[i].z) << i;
    }
  }
}

TEST_F(ZarModels, PatchesByCornersFromTheSelectedPoints)
{
  const int m = new_model_in_focus();
  struct Case {
    std::vector<GeoCoord> pts;
    // made serves as the return value, the gain in surfaces and the dirty flag alike, since a
    // command that makes nothing must not mark the model as changed.
    int made, curves_added;
    std::vector<std::string> said;
  };
  // The rows lie apart along x, so no patch shares a side with that of an earlier row and the
  // number of new curves stays 3 or 4. The last row has three points but only two different
  // places, which is below the minimum of 3.
  const Case cases[] = {
      // Two of four coincide exactly: a triangle from the three distinct ones.
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 3, {}},
      // Four in any order make the quadrilateral with four sides.
      {{{5, 0, 0}, {6, 1, 0}, {6, 0, 0}, {5, 1, 0}}, 1, 4, {}},
      {{{10, 0, 0}, {14, 0, 0}, {10, 4, 0}, {11, 1, 0}}, 0, 0, {kBadPts}},
      {{{20, 0, 0}, {21, 0, 0}, {20, 0, 0}}, 0, 0, {kBadPts}},
  };
  int k = 0;
  for (const Case &c : cases) {
    ZarSelectClear(select_info);
    for (const GeoCoord &p : c.pts)
      ZarSelectAdd(select_info, add_point(m, p, ("c" + std::to_string(k++)).c_str()));
    // Counted after the points are in and before the command runs, so that only the effect of the
    // command is measured.
    const int surfaces = item_count(geom(m), "numberOfSurfaces");
    const int curves = item_count(geom(m), "numberOfCurves");
    zrt::message_boxes.clear();
    mod_tbl[m].dirty = 0;
    EXPECT_EQ(ZarDefinePatchByCorners(), c.made);
    EXPECT_EQ(zrt::message_boxes, c.said);
    EXPECT_EQ(item_count(geom(m), "numberOfSurfaces"), surfaces + c.made);
    EXPECT_EQ(item_count(geom(m), "numberOfCurves"), curves + c.curves_added);
    EXPECT_EQ(mod_tbl[m].dirty, c.made);
    EXPECT_EQ(select_info->num_selected, int(c.pts.size())); // the selection stays
  }
  // The triangle runs through its corners in selection order: its sides join them in turn.
  GeoCoord a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  for (const auto &[p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
    OdcObject side = 0;
    GeoCoord s = p, e = q;
    EXPECT_EQ(msg(geom(m), "joiningCurve", P(&s), P(&e), P(&side)), 1u);
  }
  // The same quadrilateral again: refused as coincident, nothing added.
  ZarSelectClear(select_info);
  // These are new point objects at the places of the second row, taken in another order.
  // Coincidence is therefore a matter of location and not of which points were picked.
  for (GeoCoord p : {GeoCoord{5, 0, 0}, GeoCoord{6, 0, 0}, GeoCoord{6, 1, 0}, GeoCoord{5, 1, 0}})
    ZarSelectAdd(select_info, add_point(m, p, ("d" + std::to_string(k++)).c_str()));
  const int surfaces = item_count(geom(m), "numberOfSurfaces");
  const int curves = item_count(geom(m), "numberOfCurves");
  zrt::message_boxes.clear();
  EXPECT_EQ(ZarDefinePatchByCorners(), 0);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kCoincident});
  EXPECT_EQ(item_count(geom(m), "numberOfSurfaces"), surfaces);
  // The command must find the match without leaving side curves of the refused patch in the model.
  EXPECT_EQ(item_count(geom(m), "numberOfCurves"), curves);
}

TEST_F(ZarModels, PatchesByALoopOfCurvesInAnyOrderAndOrientation)
{
  const int m = new_model_in_focus();
  const OdcObject g = geom(m);
  // The unit square's sides, out of order and two of them running backwards.
  const OdcObject right = add_line(g, {1, 0, 0}, {1, 1, 0}, "right");
  const OdcObject left = add_line(g, {0, 0, 0}, {0, 1, 0}, "left");
  const OdcObject bottom = add_line(g, {1, 0, 0}, {0, 0, 0}, "bottom");
  const OdcObject top = add_line(g, {1, 1, 0}, {0, 1, 0}, "top");
  for (OdcObject c : {right, left, bottom, top})
    ZarSelectAdd(select_info, c);
  EXPECT_EQ(ZarDefinePatchByCurves(), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_EQ(item_count(g, "numberOfSurfaces"), 1);
  EXPECT_EQ(mod_tbl[m].dirty, 1);
  // The selection keeps the order in which it was picked, although the loop has to be sorted to
  // find the patch.
  EXPECT_EQ(selected_names(), (std::vector<std::string>{"right", "left", "bottom", "top"}));
  // Again: the existing patch is handed back and reported.
  OdcObject loop[4] = {top, bottom, left, right}, patch = 0;
  EXPECT_EQ(Zar_PatchByCurves(4, loop, &patch, 1), 0);
  // The call returns 0 because nothing was made, yet patch is set, so a caller must not take a
  // filled patch as proof of a new one.
  EXPECT_NE(patch, 0u);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kCoincident});
  // The loop came back in loop order: each curve meets the next.
  EXPECT_EQ(loop[0], top);
  EXPECT_EQ(loop[1], left);
  EXPECT_EQ(loop[2], bottom);
  EXPECT_EQ(loop[3], right);
  // A gap above the smallest tolerance (0.001 of the unit sides) leaves an open loop, and a
  // gap within it closes.
  struct Gap {
    float gap;
    int made;
  };
  for (const Gap gp : {Gap{0.01f, 0}, Gap{0.0004f, 1}}) {
    const float x = 10.0f;
    // A triangle whose third side ends at (10, gap, 0) instead of (10, 0, 0). A gap of 0.01 is
    // above 0.001 and stays open, while 0.0004 is below it and closes.
    OdcObject sides[3] = {add_line(g, {x, 0, 0}, {x + 1, 0, 0}, "s0"),
                          add_line(g, {x + 1, 0, 0}, {x, 1, 0}, "s1"),
                          add_line(g, {x, 1, 0}, {x, gp.gap, 0}, "s2")};
    zrt::message_boxes.clear();
    const int before = item_count(g, "numberOfSurfaces");
    OdcObject made = 0;
    EXPECT_EQ(Zar_PatchByCurves(3, sides, &made, 0), gp.made) << gp.gap;
    EXPECT_EQ(item_count(g, "numberOfSurfaces"), before + gp.made);
    EXPECT_EQ(zrt::message_boxes,
              gp.made ? std::vector<std::string>{} : std::vector<std::string>{kBadCrvs});
    for (OdcObject s : sides)
      if (!gp.made) {
        // The lines of the open loop are taken out, since the next round adds lines at nearly the
        // same places. They leave the model before they are freed. Lines of a loop that was made
        // stay, because the patch now rests on them.
        msg(g, "deleteCurve", s);
        msg(s, "free");
      }
  }
}

TEST_F(ZarModels, PatchesByCurvesAndCornersWithSidesOfSeveralCurves)
{
  const int m = new_model_in_focus();
  const OdcObject g = geom(m);
  const GeoCoord c0{0, 0, 0}, c1{2, 0, 0}, c2{2, 2, 0}, c3{0, 2, 0}, mid{1, 0, 0};
  const OdcObject corners[4] = {add_point(m, c0, "k0"), add_point(m, c1, "k1"),
                                add_point(m, c2, "k2"), add_point(m, c3, "k3")};
  // A model point where two curves meet between corners. It is not selected, but without such a
  // point the halves of the bottom side are not joined, as the stray end further down shows.
  add_point(m, mid, "between");
  // Five curves for four sides: the bottom is made of b0 from (0, 0, 0) to the middle and b1 from
  // (2, 0, 0) to the middle. They are neither in loop order nor all in the same direction, so the
  // command has to sort and turn them.
  const OdcObject curves[5] = {add_line(g, c3, c2, "t"), add_line(g, c0, mid, "b0"),
                               add_line(g, c1, c2, "r"), add_line(g, c1, mid, "b1"),
                               add_line(g, c3, c0, "l")};
  for (OdcObject c : curves)
    ZarSelectAdd(select_info, c);
  for (OdcObject p : corners)
    ZarSelectAdd(select_info, p);
  EXPECT_EQ(ZarDefinePatchByCurvesCorners(), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  ASSERT_EQ(item_count(g, "numberOfSurfaces"), 1);
  EXPECT_EQ(mod_tbl[m].dirty, 1);
  // The same once more: the equal patch is reported.
  EXPECT_EQ(ZarDefinePatchByCurvesCorners(), 0);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kCoincident});
  EXPECT_EQ(item_count(g, "numberOfSurfaces"), 1);

  // A curve end on no corner and no model point.
  const GeoCoord stray{11, 0, 0}, d0{10, 0, 0}, d1{12, 0, 0}, d2{12, 2, 0}, d3{10, 2, 0};
  // Another square, ten units away. Its bottom is split at (11, 0, 0), where the model has no
  // point yet.
  OdcObject pts[4] = {add_point(m, d0, "e0"), add_point(m, d1, "e1"), add_point(m, d2, "e2"),
                      add_point(m, d3, "e3")};
  OdcObject loop[5] = {add_line(g, d0, stray, "u0"), add_line(g, stray, d1, "u1"),
                       add_line(g, d1, d2, "u2"), add_line(g, d2, d3, "u3"),
                       add_line(g, d3, d0, "u4")};
  zrt::message_boxes.clear();
  OdcObject patch = 0;
  EXPECT_EQ(Zar_PatchByCurvesCorners(5, loop, 4, pts, &patch, 0), 0);
  // Unlike the coincident case of a loop of curves, a refused loop leaves patch at 0.
  EXPECT_EQ(patch, 0u);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kBadCorners});
  // With the point there the loop closes: three corners of the four given are too few sides
  // only when a corner is missed, so all four make the patch.
  add_point(m, stray, "e_mid");
  zrt::message_boxes.clear();
  EXPECT_EQ(Zar_PatchByCurvesCorners(5, loop, 4, pts, &patch, 0), 1);
  EXPECT_NE(patch, 0u);
  EXPECT_TRUE(zrt::message_boxes.empty());
  // A loop that does not come back to its first corner.
  OdcObject open[3] = {loop[2], loop[3], loop[4]};
  // The three sides lead from (12, 0, 0) by (12, 2, 0) and (10, 2, 0) to (10, 0, 0), which is two
  // units short of the start.
  OdcObject from[3] = {pts[1], pts[2], pts[0]};
  zrt::message_boxes.clear();
  EXPECT_EQ(Zar_PatchByCurvesCorners(3, open, 3, from, &patch, 1), 0);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kBadCorners});
}

TEST_F(ZarModels, PlanarPolygonsThroughEveryDistinctPoint)
{
  const int m = new_model_in_focus();
  const GeoCoord hexagon[6] = {{2, 0, 0},  {1, 1.7f, 0},   {-1, 1.7f, 0},
                               {-2, 0, 0}, {-1, -1.7f, 0}, {1, -1.7f, 0}};
  for (int i = 0; i < 6; ++i)
    ZarSelectAdd(select_info, add_point(m, hexagon[i], ("h" + std::to_string(i)).c_str()));
  // A seventh point at the place of the third, under another name. It must not become a vertex, so
  // the polygon still has six.
  ZarSelectAdd(select_info, add_point(m, hexagon[2], "again"));
  EXPECT_EQ(ZarDefinePlanarPoly(), 1);
  ASSERT_EQ(item_count(geom(m), "numberOfSurfaces"), 1);
  EXPECT_TRUE(zrt::message_boxes.empty());
  // The polygon holds the six points in order: its record in the model's script.
  const std::string path = file("hex.mod");
  FILE *fd = std::fopen(path.c_str(), "w");
  ASSERT_NE(fd, nullptr);
  msg(geom(m), "script", P(fd));
  // Closed before the file is read back, since the text may still be in the buffer of the stream.
  std::fclose(fd);
  const std::string script = slurp(path);
  const size_t line = script.find("define pln_patch");
  std::istringstream words(line == std::string::npos ? script : script.substr(line));
  std::vector<float> numbers;
  for (std::string w; words >> w;) {
    char *end = nullptr;
    const float v = std::strtof(w.c_str(), &end);
    // A word counts as a number only when strtof used all of it and at least one character, so
    // names such as h0 and braces are skipped.
    if (end && *end == 0 && end != w.c_str())
      numbers.push_back(v);
  }
  // Stops the test before the subtraction below, which in an unsigned type would wrap round to a
  // huge index if there were fewer than 18 numbers.
  ASSERT_GE(numbers.size(), 18u) << script;
  // Six vertices of three coordinates are the last 18 numbers of the record, so numbers that come
  // earlier in it do not matter.
  const size_t first = numbers.size() - 18;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(numbers[first + 3 * i], hexagon[i].x) << i;
    EXPECT_FLOAT_EQ(numbers[first + 3 * i + 1], hexagon[i].y) << i << script;
  }
  ZarSelectClear(select_info);
  for (int i = 0; i < 6; ++i)
    ZarSelectAdd(select_info, add_point(m, hexagon[i], ("r" + std::to_string(i)).c_str()));
  // The same again is coincident; two distinct points make nothing and say nothing.
  EXPECT_EQ(ZarDefinePlanarPoly(), 0);
  EXPECT_EQ(zrt::message_boxes, std::vector<std::string>{kCoincident});
  ZarSelectClear(select_info);
  // q2 repeats q0, so three selected points leave two different ones, too few for a polygon.
  ZarSelectAdd(select_info, add_point(m, {5, 5, 5}, "q0"));
  ZarSelectAdd(select_info, add_point(m, {6, 5, 5}, "q1"));
  ZarSelectAdd(select_info, add_point(m, {5, 5, 5}, "q2"));
  zrt::message_boxes.clear();
  EXPECT_EQ(ZarDefinePlanarPoly(), 0);
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_EQ(item_count(geom(m), "numberOfSurfaces"), 1);
}

TEST_F(ZarModels, ABoxOfPatchesByCornersIsOneClosedRegionInItsGeometryFile)
{
  const int m = new_model_in_focus();
  OdcObject corner[8];
  for (int i = 0; i < 8; ++i)
    corner[i] = add_point(m, {float(i & 1), float(i >> 1 & 1), float(i >> 2)},
                          ("P" + std::to_string(i)).c_str());
  // Each face's corners run anticlockwise seen from outside.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto &f : faces) {
    // For the bottom the corners are picked as 0, 3, 2, 1. Ordering keeps the first, puts its
    // diagonal partner 3 in third place and gives 0, 2, 3, 1 again, so the outward turn of the
    // table survives.
    ZarSelectClear(select_info);
    // Picked across a diagonal: the command orders them.
    for (int k : {f[0], f[2], f[1], f[3]})
      ZarSelectAdd(select_info, corner[k]);
    ASSERT_EQ(ZarDefinePatchByCorners(), 1);
  }
  EXPECT_TRUE(zrt::message_boxes.empty());
  EXPECT_EQ(item_count(geom(m), "numberOfSurfaces"), 6);
  // Six faces of four sides are 24; with each edge used twice, 12 curves remain. More would mean
  // that a patch made a side of its own next to an existing one.
  EXPECT_EQ(item_count(geom(m), "numberOfCurves"), 12); // each edge shared by two patches
  const std::string base = dir_ + "made_box", path = file("made_box.dat");
  zrt::file_answer = base.c_str();
  ASSERT_EQ(ZarWriteFSYSFile(0), 1);
  DatFile read;
  std::string why;
  ASSERT_TRUE(dat_read(slurp(path), &read, &why)) << why;
  ASSERT_EQ(read.faces.size(), 6u) << slurp(path);
  EXPECT_TRUE(dat_one_closed_region(read, &why)) << why << slurp(path);
  // The blended sides put the corners within float rounding (1.5e-8) of the cube's.
  EXPECT_NEAR(std::fabs(enclosed_volume(read)), 1.0, 1e-6) << slurp(path);
}
