// The mesh translation and IGES import commands on a virtual display with the program's own
// file boxes: each option on a mesh file of its program opens a window titled with the model
// file, a cancelled box or a broken file opens none, and screenshots of translated models.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/StringDefs.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Col/zr_winmgr.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/zr_dgb.h"
#include "Main/test/mesh_fixtures.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_translate.h"
#include "Main/zar_windows.h"
#include "Men/zr_men.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

// What the program's own globals file defines.
Widget dial_widget = nullptr;
TdgCtxPtr ctx = nullptr;
OdcObject gbl_win_mgr = 0;
void
ResetModView(struct _VyxTdgView *)
{}

namespace {

using namespace zrt::mesh;

OdcReturnVal
send(OdcObject t, OdcMsg m, OdcArg a1 = 0)
{
  return OdcSendMsg(t, m, a1, 0, 0, 0, 0, 0);
}

/// Answers the file box that is up: the name, or Cancel for an empty one.
void
answer_file_box(const std::string &name)
{
  // The box is found by its widget path below toplevel and its callbacks are called directly, so
  // no typing or clicking is simulated. A missing box is recorded as a failure and the function
  // returns, since there is nothing to answer.
  Widget scroll = XtNameToWidget(toplevel, "frame.filescroll");
  if (!scroll) {
    ADD_FAILURE() << "no file box";
    return;
  }
  // An empty name becomes index -1 with a null string, which is how a cancel reaches the callback;
  // any other name goes with index 0. The record points into the caller's string, which therefore
  // has to live until the callbacks return.
  VyxScrollboxCallbackRec rec{name.empty() ? -1 : 0,
                              name.empty() ? nullptr : const_cast<char *>(name.c_str()), 0, 0, 0};
  XtCallCallbacks(scroll, XtNcallback, &rec);
}

// Messages the program sends through uikglobal.gbl_message while a test runs, each kept as the
// code number, a space and the text. It lives outside the fixture because the hook is a plain
// function pointer, so SetUp has to empty it for each test.
std::vector<std::string> hook;
void
record(MsgCode code, const char *text)
{
  hook.push_back(std::to_string(int(code)) + " " + text);
}

// Gives each test its own display, window manager, selection, cut buffer, empty model table and
// temporary directory. The program keeps this state in globals, so SetUp saves what it replaces
// and TearDown puts it back.
class ZarImportX : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1300, 1000, {"*TdGraphics.background: black"}));
    // The commands wait in modal loops, so a box that nobody answers would hang the run without
    // this limit.
    xth::watchdog(120);
    gbl_win_mgr = OdcSendFactoryMsg(WinMgrClass, "new", 0, 0, 0, 0, 0);
    MakeSelectDgb(ZarDisplayCallback, nullptr, ZarWireframeCallback, nullptr);
    ShowSelectDgb();
    saved_select_ = select_info;
    saved_cut_ = cut_info;
    select_info = ZarSelectInit();
    cut_info = ZarCutInit();
    zar_models_reset();
    hook.clear();
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    std::string tmpl = ::testing::TempDir() + "zr_importx_XXXXXX";
    // mkdtemp replaces the X characters in place and needs a writable, null-terminated buffer, so
    // the template is copied into a vector first. The slash added afterwards lets dir_ + tail form
    // a path.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = std::string(name.data()) + "/";
    saved_cwd_ = std::filesystem::current_path();
    // The translators write tmp_conn.mod into the current directory; moving here keeps it out of
    // the source tree and lets the test find it under dir_.
    std::filesystem::current_path(dir_);
    xth::pump();
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook_;
    // A removed model has no geometry left to free but may still have a window, so the two are
    // tested separately. This has to come before zar_models_reset, while num_mods and the table
    // still lead to the objects.
    for (int i = 0; i < num_mods; ++i) {
      if (!mod_tbl[i].removed && mod_tbl[i].geom)
        send(mod_tbl[i].geom, "free");
      if (mod_tbl[i].window)
        send(mod_tbl[i].window, "free");
    }
    zar_models_reset();
    ZarCutClear(cut_info);
    utl_free(select_info->selected);
    utl_free(select_info);
    utl_free(cut_info->cut);
    utl_free(cut_info);
    select_info = saved_select_;
    cut_info = saved_cut_;
    send(gbl_win_mgr, "free");
    gbl_win_mgr = 0;
    // The process leaves the directory before it is deleted. The error_code form of remove_all
    // does not throw, so a failed cleanup does not fail the test.
    std::filesystem::current_path(saved_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    xth::clear_watchdog();
    xth::close();
  }
  // Makes an input file from another file when copy is given, otherwise from text, and returns its
  // full path. copy_file refuses an existing target, so the tails used within one test must
  // differ.
  std::string put(const std::string &tail, const std::string &text, const std::string &copy)
  {
    if (!copy.empty()) {
      std::filesystem::copy_file(copy, dir_ + tail);
      // copy_file carries the permissions over, so a read-only source would give a read-only copy
      // without this.
      std::filesystem::permissions(dir_ + tail, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    } else {
      FILE *f = std::fopen((dir_ + tail).c_str(), "wb");
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return dir_ + tail;
  }
  /// Runs the command with the file box answered by name.
  static int through_box(int (*command)(void), const std::string &name)
  {
    // The answer is scheduled before the command starts, because the command does not return until
    // its box is answered. The name is captured by value, as the lambda runs later from the event
    // loop.
    xth::at(150, [name] { answer_file_box(name); });
    const int ran = command();
    xth::pump_for(50);
    return ran;
  }
  static std::string title(int index)
  {
    auto w = reinterpret_cast<Widget>(send(mod_tbl[index].window, "getWidget"));
    char *text = nullptr;
    if (w)
      XtVaGetValues(w, "vyxLabel", &text, nullptr);
    return text ? text : "";
  }
  static Widget area(int index)
  {
    auto w = reinterpret_cast<Widget>(send(mod_tbl[index].window, "getWidget"));
    return w ? XtNameToWidget(w, "tdg") : nullptr;
  }
  /// The model's window drawn and kept as a screenshot; whether anything was drawn.
  static bool shot(int index, const char *name)
  {
    send(mod_tbl[index].window, "raiseWindow");
    xth::pump_for(200);
    const xth::Capture c = xth::capture(area(index));
    xth::screenshot(c, name);
    // The corner pixel stands for the background, and the first pixel that differs from it proves
    // that something was drawn. The model must therefore leave the corner free.
    const uint32_t bg = c.at(0, 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if (c.at(x, y) != bg)
          return true;
    return false;
  }

  std::string dir_;
  std::filesystem::path saved_cwd_;
  UikGblMessage saved_hook_ = nullptr;
  SelectInfo saved_select_ = nullptr;
  CutInfo saved_cut_ = nullptr;
};

TEST_F(ZarImportX, EachOptionOpensAWindowTitledWithItsModelFile)
{
  if (!std::filesystem::exists(std::string(ZR_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  // Each row fills either text or copy, which decides how put makes the file. A null screenshot
  // skips the drawing check for that row.
  const struct {
    const char *what;
    int (*command)(void);
    std::string file, text, copy;
    const char *screenshot;
  } options[] = {
      {"I-DEAS", ZarUniversalIdeas, "box.unv", "", kTrnData + "/gmsh/box_hex.unv", nullptr},
      {"ANSYS", ZarAnsys, "beam.cdb", "", kShared + "/ansys-cdb/HexBeam.cdb", "zar_ansys_beam"},
      {"NASTRAN", ZarNastran, "box.bdf", "", kTrnData + "/gmsh/box_tet_small.bdf",
       "zar_nastran_box"},
      {"PATRAN", ZarPatran, "cube.pat", patran_cube(), "", nullptr},
      {"ABAQUS", ZarAbaqus, "box.inp", "", kTrnData + "/gmsh/box_c3d8.inp", nullptr},
      {"MARC", ZarMarc, "cube.dat", kMarcCube, "", nullptr},
      {"DIANA", ZarDiana, "cube.dia", kDianaCube, "", nullptr},
  };
  for (const auto &o : options) {
    SCOPED_TRACE(o.what);
    const std::string name = put(o.file, o.text, o.copy);
    testing::internal::CaptureStdout();
    const int ran = through_box(o.command, name);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ran, 1) << said;
    // Models stay open from row to row, so the newest is the last entry: index 0 after the first
    // row and 6 after the last, which gives the count of 7 below.
    const int index = num_mods - 1;
    EXPECT_EQ(title(index), name + ".zar");
    for (const std::string &f : {name + ".conn", name + ".zar", dir_ + "tmp_conn.mod"})
      EXPECT_TRUE(std::filesystem::exists(f)) << f;
    int patches = 0;
    OdcSendMsg(mod_tbl[index].geom, "numberOfSurfaces", OdcPtrToArg(&patches), 0, 0, 0, 0, 0);
    EXPECT_GT(patches, 0);
    if (o.screenshot) {
      EXPECT_TRUE(shot(index, o.screenshot));
    }
  }
  EXPECT_EQ(num_mods, 7);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(hook.empty()) << hook.front();
  // Codes without a reader put up no file box (one would hold the call until the watchdog).
  EXPECT_EQ(TranslateToZAR(3), 0);
  EXPECT_EQ(TranslateToZAR(4), 0);
}

TEST_F(ZarImportX, StiMaterialsChosenInTheMaterialDialog)
{
  const std::string name = put("two.sti", kSti, "");
  xth::at(150, [name] { answer_file_box(name); });
  // Scheduled later than the file box answer, because the material dialog comes up only after a
  // file has been chosen.
  xth::at(700, [] {
    VyxSpreadSheetSetText(dgbt::item(1), 1, 1, "2");
    dgbt::press("Accept");
  });
  testing::internal::CaptureStdout();
  const int ran = ZarStiGeom3d();
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ran, 1) << said;
  // Material 2 alone: one cube of six faces.
  int patches = 0;
  OdcSendMsg(mod_tbl[0].geom, "numberOfSurfaces", OdcPtrToArg(&patches), 0, 0, 0, 0, 0);
  EXPECT_EQ(patches, 6);
  EXPECT_EQ(title(0), name + ".zar");
}

TEST_F(ZarImportX, CancelledBoxesAndBrokenFilesOpenNothing)
{
  // A good model is opened first, so that the failures that follow have a table entry, a focus and
  // a drawing they could disturb.
  const std::string good = put("cube.dat", kMarcCube, "");
  testing::internal::CaptureStdout();
  ASSERT_EQ(through_box(ZarMarc, good), 1);
  // The element refers to nodes 2, 3 and 4, but only node 1 is defined.
  const std::string broken =
      put("broken.inp", "*NODE\n1,0,0,0\n*ELEMENT,TYPE=C3D4\n1,1,2,3,4\n", "");
  // A cancel returns 0 without a message, whereas the broken file below returns 0 with exactly
  // one.
  EXPECT_EQ(through_box(ZarAbaqus, ""), 0);
  EXPECT_EQ(through_box(ZarIges, ""), 0);
  EXPECT_TRUE(hook.empty());
  EXPECT_EQ(through_box(ZarAbaqus, broken), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(hook.size(), 1u);
  // rfind with start position 0 can match only at the beginning, so this checks that the recorded
  // code is Caution.
  EXPECT_EQ(hook[0].rfind(std::to_string(int(Caution)) + " ", 0), 0u);
  EXPECT_NE(hook[0].find(broken), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(broken + ".conn"));
  EXPECT_FALSE(std::filesystem::exists(broken + ".zar"));
  // The program goes on with its model.
  EXPECT_EQ(num_mods, 1);
  EXPECT_EQ(focus_model, 0);
  EXPECT_EQ(ZarShowAll(), 1);
  EXPECT_TRUE(shot(0, "zar_marc_cube_after_failures"));
}

TEST_F(ZarImportX, IgesFilesOpenTheirScriptAndDamagedOnesCaution)
{
  if (!std::filesystem::exists(std::string(ZR_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const std::string name = put("face.igs", "", kShared + "/iges/bug24012_face.igs");
  testing::internal::CaptureStdout();
  ASSERT_EQ(through_box(ZarIges, name), 1);
  ASSERT_EQ(num_mods, 1);
  // An IGES file is titled with the .mod script made from it, unlike the mesh formats, whose
  // windows carry the .zar name.
  EXPECT_EQ(title(0), name + ".mod");
  EXPECT_TRUE(std::filesystem::exists(name + ".mod"));
  EXPECT_EQ(ZarShowAll(), 1);
  EXPECT_TRUE(shot(0, "zar_iges_face"));

  const std::string bad = put("bad.igs", "", kShared + "/iges/bad_header.igs");
  EXPECT_EQ(through_box(ZarIges, bad), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(num_mods, 1);
  EXPECT_FALSE(std::filesystem::exists(bad + ".mod"));
  ASSERT_EQ(hook.size(), 1u);
  EXPECT_NE(hook[0].find(bad), std::string::npos);
}

} // namespace
