// The modeler's command-line passes, the availability of its menu options over scripted
// selections, and the menu records the start-up puts up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Main/zar_models.h"
#include "Main/zar_red.h"
#include "Main/zar_select.h"
#include "Main/zar_startup.h"
#include "Men/zr_men.h"
#include "Uik/uik_global.h"

// Checks the command-line passes, the exit question and the menu records without opening a window.
// Word lists become an argv through argv_of and go to the two parsing functions. For the menus,
// add_model and select write plain numbers into the global model table and selection, and
// available() then asks the options of zr_root_menus which of them are on. The handles are never
// sent a message, so any nonzero number serves. These globals outlast a test, so the fixture's
// TearDown has to clear them.
OdcObject gbl_win_mgr = 0;

namespace {

/// Appends an open model of the given handles to the table and makes it current.
void
add_model(OdcObject geom, OdcObject window)
{
  // Grows the table two records at a time. From the empty state 0 == 0 holds and realloc of a null
  // pointer allocates, so the first model makes room for 2 and the third for 4.
  if (num_mods == mods_alloced) {
    mods_alloced += 2;
    mod_tbl =
        static_cast<ZarModelRec *>(realloc(mod_tbl, size_t(mods_alloced) * sizeof(ZarModelRec)));
  }
  mod_tbl[num_mods] = {geom, window, 0, 0};
  // Takes the old count as the index and then raises it: the first model gets index 0, the second
  // index 1, and the latest is current.
  focus_model = num_mods++;
}

// The capacity must go back to 0 together with the pointer; otherwise the next add_model would
// skip the allocation and write through null.
void
clear_models()
{
  free(mod_tbl);
  mod_tbl = nullptr;
  num_mods = mods_alloced = 0;
  focus_model = 0;
}

// The pointers lead into the strings of the caller, which must outlive the result and stay
// unchanged. The closing null matches a real argv and is not part of the count, so callers pass
// words.size() and not the size of the vector.
std::vector<char *>
argv_of(std::vector<std::string> &words)
{
  std::vector<char *> v;
  for (auto &w : words)
    v.push_back(w.data());
  v.push_back(nullptr);
  return v;
}

TEST(ZarCommandLine, FirstPassTable)
{
  // One command line and all that the first pass should report for it; missing holds the
  // complaints about options that stand last without their value.
  struct Case {
    std::vector<std::string> args;
    bool mag_given;
    float mag;
    bool sync, err, echo_given;
    std::string echo;
    bool noecho;
    std::vector<std::string> missing;
  };
  // With "-mf -sync" the factor stays 0.05 and counts as not given, yet sync is set, because the
  // value word is read again as an option. "-echo -noecho" likewise gives both a file name and the
  // noecho flag. A name of 300 letters is kept to its first 255.
  const std::vector<Case> cases = {
      {{}, false, 0.05f, false, false, false, "", false, {}},
      {{"-mf", "0.5", "-sync", "-err"}, true, 0.5f, true, true, false, "", false, {}},
      {{"-echo", "/no/such/dir/log", "-noecho"},
       false,
       0.05f,
       false,
       false,
       true,
       "/no/such/dir/log",
       true,
       {}},
      // Whole, case-sensitive words; other words are ignored.
      {{"-SYNC", "-errx", "-f", "a.mod", "-xyz"}, false, 0.05f, false, false, false, "", false, {}},
      // A value that is no number leaves the factor; the value word is tested again.
      {{"-mf", "-sync"}, false, 0.05f, true, false, false, "", false, {}},
      {{"-echo", "-noecho"}, false, 0.05f, false, false, true, "-noecho", true, {}},
      // An option given last without its value is reported and ignored.
      {{"-mf"}, false, 0.05f, false, false, false, "", false, {"zar: -mf needs a value; ignored"}},
      {{"-noecho", "-echo"},
       false,
       0.05f,
       false,
       false,
       false,
       "",
       true,
       {"zar: -echo needs a value; ignored"}},
      {{"-echo", std::string(300, 'e')},
       false,
       0.05f,
       false,
       false,
       true,
       std::string(255, 'e'),
       false,
       {}},
  };
  for (const Case &c : cases) {
    // The first word is the program's name, which the passes do not treat as an option.
    std::vector<std::string> words{"zar"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char *> v = argv_of(words);
    const ZarFirstPass p = zar_first_pass(int(words.size()), v.data());
    // Labels a failure with its arguments, each cut to 20 characters so that the 300-letter name
    // does not flood the output.
    std::string where;
    for (auto &a : c.args)
      where += a.substr(0, 20) + " ";
    EXPECT_EQ(p.mag_given, c.mag_given) << where;
    EXPECT_FLOAT_EQ(p.mag, c.mag) << where;
    EXPECT_EQ(p.sync, c.sync) << where;
    EXPECT_EQ(p.err, c.err) << where;
    EXPECT_EQ(p.echo_given, c.echo_given) << where;
    EXPECT_EQ(p.echo_name, c.echo) << where;
    EXPECT_EQ(p.noecho, c.noecho) << where;
    EXPECT_EQ(p.missing, c.missing) << where;
  }
}

TEST(ZarCommandLine, ScriptFilesInOrderAndAMissingLastValue)
{
  // Two names are followed by an -f with nothing after it: the names come back in order, and the
  // last option is reported instead of being read past the end.
  std::vector<std::string> words{"zar", "-f", "a.mod", "-noecho", "-f", "b.mod", "-f"};
  std::vector<char *> v = argv_of(words);
  std::vector<std::string> missing;
  EXPECT_EQ(zar_script_files(int(words.size()), v.data(), &missing),
            (std::vector<std::string>{"a.mod", "b.mod"}));
  EXPECT_EQ(missing, std::vector<std::string>{"zar: -f needs a value; ignored"});
  // "-f" takes the next word whatever it is.
  std::vector<std::string> w2{"zar", "-f", "-f", "c.mod"};
  std::vector<char *> v2 = argv_of(w2);
  // The list for complaints may be null.
  EXPECT_EQ(zar_script_files(int(w2.size()), v2.data(), nullptr), std::vector<std::string>{"-f"});
}

TEST(ZarExit, QuestionNamesTheCount)
{
  EXPECT_EQ(zar_exit_question(2), "Unsaved changes in 2 model(s). End anyway?");
}

/// A scripted selection of the counts given, in the model of index sel_model.
class ZarAvail : public ::testing::Test {
protected:
  // Runs after each test because there is no SetUp to prepare the state.
  void TearDown() override
  {
    *select_info = {};
    // Index 0 is a real model, so clearing to zero is not enough; -1 stands for none.
    select_info->select_model = -1;
    select_info->segment = -1;
    cut_info->num_cut = 0;
    // Only set to 0, not freed, because the tests store a bare number here and not an object.
    radial_edge = 0;
    clear_models();
  }
  // Fills in the counts alone and leaves the list of selected items untouched, so the predicates
  // tested through it must work from the counts. The total is kept equal to their sum.
  static void select(int np, int nc, int ns, int ng, int model = 0)
  {
    select_info->num_point = np;
    select_info->num_curve = nc;
    select_info->num_surface = ns;
    select_info->num_group = ng;
    select_info->num_selected = np + nc + ns + ng;
    select_info->select_model = model;
  }
  /// The labels of the options of the root menus available now (titles left out).
  static std::set<std::string> available()
  {
    std::set<std::string> on;
    // The menu list ends with a null entry. Options are read from 1 because 0 is the title, and an
    // option without an avail function is always on. A label found in two menus appears once in
    // the set.
    for (UikCluster const *m = zr_root_menus; *m; ++m)
      for (unsigned i = 1; i < (*m)->num_opts; ++i) {
        const UikOptionRec *o = (*m)->opts[i];
        if (!o->avail || o->avail(o->print_name))
          on.insert(o->print_name);
      }
    return on;
  }
};

TEST_F(ZarAvail, NoModelLeavesOnlyReadingMakingEndingAndTranslating)
{
  // Twelve labels: reading, making, ending and nine translators. The comparison is exact, so any
  // other option that is on without a model fails the test.
  const std::set<std::string> expected = {
      "Read ZAR Model File ...", "Create New Model",     "end",
      "Translate STI GEOM3D",    "Translate SDRC-IDEAS", "Translate NASTRAN",
      "Translate PATRAN",        "Translate ABAQUS",     "Translate MARC K6",
      "Translate DIANA",         "Translate ANSYS .cdb", "Translate ANSYS .igs"};
  EXPECT_EQ(available(), expected);
  // A model whose window was closed counts as none.
  add_model(11, 12);
  EXPECT_TRUE(available().count("Write ZAR Model File ..."));
  // The record stays in the table and num_mods stays 1, so the predicates have to look at this
  // flag and not only at the count.
  mod_tbl[0].removed = 1;
  EXPECT_EQ(available(), expected);
}

TEST_F(ZarAvail, SelectionPredicatesOverScriptedCounts)
{
  // Index 0 is both the current model and the default model of select(), so the selection is in
  // focus for each case.
  add_model(11, 12);
  struct Case {
    int np, nc, ns, ng;
    std::vector<std::string> on, off;
  };
  // The counts run points, curves, surfaces, groups, and only the labels listed are checked. One
  // point with two curves turns on "Congruent Edges At Point"; adding a group turns it off but
  // leaves "Merge Curves" on. Five groups beside three points do not disturb the three-point
  // commands.
  const std::vector<Case> cases = {
      {2,
       1,
       0,
       0,
       {"Cartesian Distance", "Create A Curve", "Point Information", "Split Curve", "Cut",
        "Sweep/Extrude"},
       {"Congruent Edges At Point", "Angle Between Pts", "Merge Curves", "Create A Circular Arc"}},
      {1, 2, 0, 0, {"Congruent Edges At Point", "Merge Curves"}, {"Cartesian Distance"}},
      {1, 2, 0, 1, {"Merge Curves"}, {"Congruent Edges At Point"}},
      {0, 0, 2, 0, {"Merge Surfaces", "Reverse Patch Geometry"}, {"Overlay Curve on Face"}},
      {0, 1, 2, 0, {"Reverse Patch Geometry"}, {"Merge Surfaces"}},
      {2, 0, 1, 0, {"Overlay Curve on Face", "Cartesian Distance"}, {"Merge Surfaces"}},
      {3,
       0,
       0,
       5,
       {"Angle Between Pts", "Create A Patch By Corners", "Create Planar Polygon"},
       {"Cartesian Distance"}},
      {5, 0, 0, 0, {"Create A Circular Arc"}, {"Create A Patch By Corners", "Angle Between Pts"}},
      {0, 0, 0, 0, {"Select All"}, {"Clear Selection", "Copy", "Group", "Paste"}},
  };
  for (const Case &c : cases) {
    select(c.np, c.nc, c.ns, c.ng);
    const std::set<std::string> on = available();
    for (const auto &l : c.on)
      EXPECT_TRUE(on.count(l)) << l << " with " << c.np << c.nc << c.ns << c.ng;
    for (const auto &l : c.off)
      EXPECT_FALSE(on.count(l)) << l << " with " << c.np << c.nc << c.ns << c.ng;
  }
}

TEST_F(ZarAvail, ThreeCurvesPointsTruthTable)
{
  for (int nc = 0; nc <= 6; ++nc)
    for (int np = 0; np <= 6; ++np) {
      select(np, nc, 0, 0);
      // Of the 49 pairs tried, 7 are true: three curves with three points, and four, five or six
      // curves with either three or four points.
      const bool want =
          (nc == 3 && np == 3) || (nc == 4 && np == 4) || (nc > 3 && (np == 3 || np == 4));
      // The predicate returns a number, so it is turned into a truth value before it is compared.
      EXPECT_EQ(Zar3CurvesPointsAvail() != 0, want) << "nc " << nc << " np " << np;
    }
  // Exactly the cases worth naming.
  select(3, 3, 0, 0);
  EXPECT_TRUE(Zar3CurvesPointsAvail());
  // Four points need more than three curves.
  select(4, 3, 0, 0);
  EXPECT_FALSE(Zar3CurvesPointsAvail());
  select(3, 5, 0, 0);
  EXPECT_TRUE(Zar3CurvesPointsAvail());
}

TEST_F(ZarAvail, FocusCutBufferAndRadialEdge)
{
  add_model(11, 12);
  add_model(21, 22); // current: 1
  // The selection lies in model 0 while model 1 is current, so a selection exists but is not in
  // focus until the focus moves to 0.
  select(1, 0, 0, 0, 0);
  EXPECT_TRUE(ZarSelectAvail());
  EXPECT_FALSE(ZarSelectInFocus()) << "the selection is in another model";
  focus_model = 0;
  EXPECT_TRUE(ZarSelectInFocus());
  EXPECT_FALSE(ZarCutAvail());
  cut_info->num_cut = 1;
  EXPECT_TRUE(ZarCutAvail());
  EXPECT_TRUE(available().count("Paste Special"));
  EXPECT_FALSE(ZarREDAvail());
  // Any nonzero handle counts as a database.
  radial_edge = 77;
  EXPECT_TRUE(available().count("Extract Geometry Features"));
}

TEST(ZarMenus, SevenRootMenusInStartUpOrderEveryOptionBound)
{
  std::vector<std::string> titles;
  int options = 0;
  for (UikCluster const *m = zr_root_menus; *m; ++m) {
    titles.emplace_back((*m)->print_name);
    // Stops the test at once, because the loop below reads through this pointer.
    ASSERT_NE((*m)->opts, nullptr);
    // Starts at 0, unlike available(), so the titles must have a binding and a help text too.
    for (unsigned i = 0; i < (*m)->num_opts; ++i) {
      const UikOptionRec *o = (*m)->opts[i];
      ASSERT_NE(o->binding, nullptr) << (*m)->print_name << " option " << i;
      EXPECT_NE(o->help_text, nullptr);
      // The binding's type decides the cast: only a BindList binding is a UikBindListRec with a
      // count of its own.
      if (o->binding->type == BindList) {
        // The popup list and the bind list have one length, "Cancel" last.
        const auto *bl = static_cast<const UikBindListRec *>(o->binding);
        unsigned n = 0;
        // The popup labels end with a null entry, so n is their number and n - 1 the place of
        // "Cancel".
        while (o->sub_options && o->sub_options[n])
          ++n;
        EXPECT_EQ(n, bl->num_binds) << o->print_name;
        EXPECT_STREQ(o->sub_options[n - 1], "Cancel");
      }
      ++options;
    }
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"ZAR Main Menu", "Edit Options", "Create Menu", "Sweep Menu",
                                      "Info Menu", "Modify Menu", "FEM to ZAR Menu"}));
  // One term for each menu in the order of the titles above, titles counted in: 62 options in all.
  EXPECT_EQ(options, 9 + 9 + 10 + 7 + 5 + 9 + 13);
  EXPECT_EQ(DisplayMenu.num_opts, 7u);
}

} // namespace
