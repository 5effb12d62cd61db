// The mesh translation and IGES import commands without a display: every translation option on
// a mesh file of its program, the connectivity-file commands, cancelled and failed imports.
#include "Main/test/command_fixture.h"
#include "Main/test/mesh_fixtures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Main/zar_translate.h"

// These tests run the mesh and IGES import commands with scripted answers in place of dialogs,
// then check the return value, the model table, the files left behind and the logged cautions. A
// test puts its input in the test directory, sets the answer the file box will give, runs the
// command with stdout captured, and looks at the newest model. Successful imports are also
// compared with the script they write, read back into a separate model. The answers, filters, box
// counter and hook lines are shared globals, so they are set or cleared before the command whose
// effect is measured.
int ZarStiGeom3d(void);
int ZarUniversalIdeas(void);
int ZarNastran(void);
int ZarPatran(void);
int ZarAbaqus(void);
int ZarMarc(void);
int ZarDiana(void);
int ZarAnsys(void);
int ZarIges(void);

namespace {

using zrt::slurp;

using namespace zrt::mesh;

struct Option {
  const char *what;
  int (*command)(void);
  std::string file; ///< the input's name in the test directory
  // Used only when copy is empty; input() writes it as the file's whole content.
  std::string text; ///< its text, or
  std::string copy; ///< the file it is copied from
  // Zero means the count is not pinned and the test only asks for more than zero surfaces. The
  // single-cube inputs expect 6, one per outer face.
  int patches;      ///< boundary faces of the mesh
};

// Adds two helpers to the command fixture: one places an option's input in the test directory, the
// other compares an imported model with the script written beside it.
class ZarImport : public zrt::CommandTest {
protected:
  std::string input(const Option &o)
  {
    if (!o.copy.empty()) {
      std::filesystem::copy_file(o.copy, dir_ + o.file);
      // copy_file carries the source's permissions over, so a read-only source would otherwise
      // give a copy its owner cannot write.
      std::filesystem::permissions(dir_ + o.file, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
      return dir_ + o.file;
    }
    return write(o.file, o.text);
  }
  /// The window's model and the model script "tmp_conn.mod" of the same translation hold the
  /// same items (their names aside): the same kinds at the same sample points.
  void expect_model_is_the_shell(int index)
  {
    const OdcObject script = new_model();
    // This global is raised only for the read and must return to 0 before the next import runs.
    // The read is checked with EXPECT rather than ASSERT, so a failure still reaches the reset and
    // the free below.
    model_from_file = 1;
    EXPECT_TRUE(read_script(script, slurp(dir_ + "tmp_conn.mod"), "tmp_conn"));
    model_from_file = 0;
    // The comparison is exact, with no tolerance, so both models must hold bit-for-bit equal
    // sample coordinates apart from signed zero.
    EXPECT_EQ(shapes(mod_tbl[index].geom), shapes(script));
    msg(script, "free");
  }
  /// Every item as its kind and sample points, in one order.
  static std::vector<std::vector<float>> shapes(OdcObject model)
  {
    std::vector<std::vector<float>> out;
    for (const ItemView &v : items_of(model)) {
      // The kind goes first, so sorting groups by kind and then by coordinates. An item with two
      // samples becomes 1 + 2 * 3 = 7 floats.
      std::vector<float> shape{float(v.kind)};
      for (const GeoCoord &p : v.samples)
        shape.insert(shape.end(), {p.x, p.y, p.z});
      out.push_back(shape);
    }
    // The two models may list their items in different orders; sorting makes the comparison
    // independent of that while still counting duplicates.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ZarImport, EveryOptionOpensTheBoundaryModelOfItsMesh)
{
  if (!std::filesystem::exists(std::string(ZR_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const std::vector<Option> options = {
      {"STI GEOM3D", ZarStiGeom3d, "two.sti", kSti, "", 12},
      {"I-DEAS", ZarUniversalIdeas, "box.unv", "", kTrnData + "/gmsh/box_hex.unv", 0},
      {"ANSYS", ZarAnsys, "beam.cdb", "", kShared + "/ansys-cdb/HexBeam.cdb", 0},
      {"NASTRAN", ZarNastran, "box.bdf", "", kTrnData + "/gmsh/box_tet_small.bdf", 0},
      {"PATRAN", ZarPatran, "cube.pat", patran_cube(), "", 6},
      {"ABAQUS", ZarAbaqus, "box.inp", "", kTrnData + "/gmsh/box_c3d8.inp", 0},
      {"MARC", ZarMarc, "cube.dat", kMarcCube, "", 6},
      {"DIANA", ZarDiana, "cube.dia", kDianaCube, "", 6},
  };
  for (const Option &o : options) {
    SCOPED_TRACE(o.what);
    const std::string name = input(o);
    // Answers the material question of the STI GEOM3D import. The failure test leaves this unset
    // and expects the same input to be refused.
    zrt::sti_materials = {0};
    zrt::file_answer = name.c_str();
    const int before = num_mods;
    // A marker no command is expected to set: without it, an empty filter left by an earlier pass
    // could not be told from one this command set.
    zrt::file_filter = "?";
    testing::internal::CaptureStdout();
    const int ran = o.command();
    // The capture ends before the first assertion, so an early return leaves none open, and the
    // program's output can be shown with the failure.
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ran, 1) << said;
    EXPECT_EQ(zrt::file_filter, o.command == ZarAnsys ? "cdb" : "");
    ASSERT_EQ(num_mods, before + 1);
    // Indices start at zero, so the new model sits at the old count: on the first pass before is
    // 0, num_mods becomes 1 and the focus is 0.
    EXPECT_EQ(focus_model, before);
    EXPECT_TRUE(std::filesystem::exists(name + ".conn"));
    EXPECT_TRUE(std::filesystem::exists(name + ".zar"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "tmp_conn.mod"));
    EXPECT_GT(count_of(before, "numberOfSurfaces"), 0);
    if (o.patches) {
      EXPECT_EQ(count_of(before, "numberOfSurfaces"), o.patches);
    }
    expect_model_is_the_shell(before);
    // The streamed front() is evaluated only when the check fails, that is, when there is a line
    // to show.
    EXPECT_TRUE(zrt::hook_lines().empty()) << zrt::hook_lines().front();
  }
  // The earlier models are all still open.
  for (int i = 0; i < num_mods; ++i)
    EXPECT_NE(zar_model_at(i), nullptr);
}

TEST_F(ZarImport, OtherCodesAndCancelledBoxesDoNothing)
{
  for (int code : {3, 4, 10, -1}) {
    EXPECT_EQ(TranslateToZAR(code), 0);
  }
  EXPECT_EQ(zrt::file_boxes, 0) << "codes without a reader open no file box";
  zrt::file_answer = nullptr;
  for (auto *command : {ZarAbaqus, ZarAnsys, ZarIges, ZarConn3DToMod}) {
    EXPECT_EQ(command(), 0);
  }
  // One box for each of the four commands: a cancelled box is not asked again.
  EXPECT_EQ(zrt::file_boxes, 4);
  EXPECT_EQ(num_mods, 0);
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(zrt::hook_lines().empty());
}

TEST_F(ZarImport, FailedTranslationsCautionAndOpenNothing)
{
  // A good model first: the failures leave it open.
  const std::string good =
      write("good.dat", "COORDINATES\n3, 8, 0, 1\n" + kCubeNodes +
                            "CONNECTIVITY\n1 0 1\n1, 7, 1, 4, 3, 2, 5, 8, 7, 6\n");
  zrt::file_answer = good.c_str();
  testing::internal::CaptureStdout();
  ASSERT_EQ(ZarMarc(), 1);
  // Taken after the good import, so the listing already includes the files that import produced.
  const std::vector<std::string> after_good = files();

  // The element refers to nodes 1 to 4 but only node 1 is defined. The ANSYS case reuses this file
  // as text that is not in its format.
  const std::string broken = write("broken.inp", "*NODE\n1,0,0,0\n*ELEMENT,TYPE=C3D4\n1,1,2,3,4\n");
  const std::string missing = dir_ + "missing.inp";
  const std::string sti = write("cancel.sti", kSti);
  const struct {
    const char *what;
    int (*command)(void);
    std::string name;
    const char *caution;
    bool names_input;
  } cases[] = {
      {"element without nodes", ZarAbaqus, broken, "could not be translated", true},
      {"no such file", ZarAbaqus, missing, "Could not open the selected file", false},
      {"materials cancelled", ZarStiGeom3d, sti, "could not be translated", true},
      {"not an archive", ZarAnsys, broken, "could not be translated", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared on each pass so that the size check below counts this command's cautions alone.
    zrt::hook_lines().clear();
    zrt::file_answer = c.name.c_str();
    EXPECT_EQ(c.command(), 0);
    ASSERT_EQ(zrt::hook_lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the Caution number and a space.
    EXPECT_EQ(zrt::hook_lines()[0].rfind(std::to_string(int(Caution)) + " ", 0), 0u);
    EXPECT_NE(zrt::hook_lines()[0].find(c.caution), std::string::npos) << zrt::hook_lines()[0];
    if (c.names_input) {
      EXPECT_NE(zrt::hook_lines()[0].find(c.name), std::string::npos) << "names the input";
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(num_mods, 1);
  EXPECT_EQ(focus_model, 0);
  std::vector<std::string> expected = after_good;
  // Only the inputs written by this test are added: missing.inp must not appear, and broken.inp
  // counts once though two cases use it. Sorting restores the order in which files() is compared.
  for (const char *f : {"broken.inp", "cancel.sti"})
    expected.push_back(f);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected) << "a failed translation leaves no file";
}

TEST_F(ZarImport, ConnectivityFilesOfSolidsShellsAndTheOlderLayout)
{
  // Each element line gives a number, a node count and the nodes. The solid shows 6 outer faces,
  // while each of the two triangles is a patch of its own. The older layout lists the same cube
  // with the last two nodes of each face swapped.
  const struct {
    const char *what;
    int (*command)(void);
    std::string conn;
    int patches;
  } cases[] = {
      {"solid", ZarConn3DToMod, "1 8 8\n1 8 1 4 3 2 5 8 7 6\n" + kCubeNodes, 6},
      {"shell", ZarConn2DToMod, "2 4 4 2\n1 3 1 2 3\n2 3 1 3 4\n" + kCubeNodes.substr(0, 32), 2},
      {"older layout", ZarOldConn3D, "1 8 8\n1 8 1 2 4 3 5 6 8 7\n" + kCubeNodes, 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Five letters keep the names distinct and free of spaces: solid.conn, shell.conn and
    // older.conn.
    const std::string name = write(std::string(c.what).substr(0, 5) + ".conn", c.conn);
    // The queued answer serves the first box; a second box falls back to file_answer, which is
    // null and so cancels. That is why the older layout still succeeds with two boxes counted.
    zrt::file_answers = {name};
    zrt::file_answer = nullptr; // the older layout's stress listing box is cancelled
    zrt::file_boxes = 0;
    testing::internal::CaptureStdout();
    const int ran = c.command();
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ran, 1) << said;
    if (c.command != ZarOldConn3D) {
      EXPECT_EQ(zrt::file_filter, "conn");
    }
    EXPECT_TRUE(std::filesystem::exists(name + ".zar"));
    EXPECT_EQ(count_of(num_mods - 1, "numberOfSurfaces"), c.patches);
    EXPECT_EQ(zrt::file_boxes, c.command == ZarOldConn3D ? 2 : 1);
  }
  // A connectivity file without elements makes no model and opens nothing.
  const std::string empty = write("empty.conn", "0 0 0\n");
  zrt::file_answers = {empty};
  zrt::hook_lines().clear();
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZarConn3DToMod(), 0);
  testing::internal::GetCapturedStdout();
  // Still the three models of the loop above.
  EXPECT_EQ(num_mods, 3);
  ASSERT_EQ(zrt::hook_lines().size(), 1u);
  EXPECT_NE(zrt::hook_lines()[0].find(empty), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(empty + ".zar"));
}

TEST_F(ZarImport, IgesFilesBecomeAScriptBesideThemAndAWindow)
{
  if (!std::filesystem::exists(std::string(ZR_SHARED_DATA)))
    GTEST_SKIP() << "no files of other programs beside the checkout";
  const std::string name = dir_ + "face.igs";
  std::filesystem::copy_file(kShared + "/iges/bug24012_face.igs", name);
  zrt::file_answer = name.c_str();
  testing::internal::CaptureStdout();
  ASSERT_EQ(ZarIges(), 1);
  EXPECT_EQ(zrt::file_filter, "igs,iges");
  ASSERT_EQ(num_mods, 1);
  EXPECT_TRUE(std::filesystem::exists(name + ".mod"));
  // Surfaces and curves are summed because either kind is enough to show that geometry arrived.
  EXPECT_GT(count_of(0, "numberOfSurfaces") + count_of(0, "numberOfCurves"), 0);
  // The window's model is the script's.
  const OdcObject script = new_model();
  EXPECT_TRUE(read_script(script, slurp(name + ".mod"), "iges"));
  // Items are paired by name here, with a tolerance of 1e-6, unlike the nameless exact comparison
  // used for the meshes.
  expect_same_items_by_name(items_of(mod_tbl[0].geom), items_of(script), 1e-6f);
  msg(script, "free");

  // A damaged file: a caution, no script and no window.
  const std::string bad = dir_ + "bad.igs";
  std::filesystem::copy_file(kShared + "/iges/bad_header.igs", bad);
  zrt::file_answer = bad.c_str();
  EXPECT_EQ(ZarIges(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(num_mods, 1);
  EXPECT_FALSE(std::filesystem::exists(bad + ".mod"));
  // The lines are not cleared between the two imports, so a single line also shows that the good
  // import logged nothing.
  ASSERT_EQ(zrt::hook_lines().size(), 1u);
  EXPECT_NE(zrt::hook_lines()[0].find(bad), std::string::npos);
  // The full listing shows that neither import leaves any other file in the directory.
  EXPECT_EQ(files(), (std::vector<std::string>{"bad.igs", "face.igs", "face.igs.mod"}));
}

} // namespace
