// The crack page's commands against a crack that answers from a script and logs what it is
// sent: which front a pick names, the gates, the order of the messages, and the refusals that
// must leave a front as it was.

#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_crk_record.h"
#include "Host/host_dialogs.h"
#include "Host/host_pending.h"
#include "Host/host_value_dialogs.h"
#include "Red/red_adj.h"
#include "Red/test/red_build.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Messages the program sent through its message hook, oldest first. SetUp empties the list, and
// tests that look for one command's message also clear it just before running that command, so
// that an earlier case cannot satisfy the search.
std::vector<std::string> said;

// Stands in for the program's message function while a test runs; SetUp installs it and TearDown
// puts the saved one back.
void
record(MsgCode, const char *text)
{
  // A null text is kept as an empty string, because a std::string must not be built from a null
  // pointer; the message still counts as one entry.
  said.push_back(text ? text : "");
}

// Returns the whole file, or an empty string when it cannot be opened, so a missing file shows up
// as a failed comparison and not as an error of its own.
std::string
read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the command under test opens the file.
void
write_file(const std::string &path, const std::string &text)
{
  std::ofstream(path) << text;
}

// True when the text occurs inside a recorded message; a test can therefore give only the fixed
// part of a message that also carries a file name or a count.
bool
said_has(const std::string &text)
{
  for (const std::string &s : said)
    if (s.find(text) != std::string::npos)
      return true;
  return false;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int
count_lines(const std::string &text)
{
  int n = 0;
  for (char c : text)
    n += c == '\n';
  return n;
}

// Each test starts from a freshly built cube in the geometry model, no recorded cracks, an empty
// message list and a state in which the result gates are open. A test then closes the gate it is
// about. The cracks are doubles whose fronts lie on edges of the cube, so edges and vertices are
// named by their cube index.
class GblCrkPage : public testing::Test {
protected:
  void SetUp() override
  {
    // The program is initialised once per process; later calls of SetUp only reset it.
    static bool started = false;
    if (!started) {
      gbl_vldrinit();
      started = true;
    }
    // The reset has to come before the cube is built and before the flags below are set, since it
    // returns the program to the state with no model read.
    gbl_vldrreset();
    rec_clear();
    cube = red_build_cube(GEO_MODEL, [](const char *) {});
    said.clear();
    saved_hook = uikglobal.gbl_message;
    uikglobal.gbl_message = record;
    host_dialog = HostDialogRecord{};
    host_prompt_preset(nullptr);
    dir = testing::TempDir() + "gbl_crkpage_" + std::to_string(getpid());
    std::string cmd = dir;
    // The directory may already be there, because the batch dump test calls SetUp again for each
    // of its cases. The process number in the name keeps test programs running at the same time
    // apart.
    ASSERT_TRUE(mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST);
    // Boundary-element results that are valid for the model.
    int bem = 0;
    // The setting takes the address of the analysis type, passed as an integer, and not the type
    // itself. The type is 0 for boundary elements, 1 for finite elements and -1 for no analysis.
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
    gbl_vldrcurr(SET_AIT_VALID, 0, 0);
    gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
    // Taken last, so that it is the model current when the test body begins; level_unchanged
    // compares against it.
    red_getcurrmodel(&model);
  }
  void TearDown() override
  {
    uikglobal.gbl_message = saved_hook;
    host_prompt_preset(nullptr);
    // The dialog record can hold a pointer to a local variable of the test that has just ended,
    // such as the answer to the SIF options, so it is emptied here too.
    host_dialog = HostDialogRecord{};
    rec_clear();
    // The error code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  Edge *e(int i)
  {
    return cube.e[size_t(i)];
  }
  Vertex *v(int i)
  {
    return cube.v[size_t(i)];
  }
  // A front on edge i from vertex a to vertex b.
  RecFront front(int i, int a, int b)
  {
    RecFront f;
    f.edge = e(i);
    f.first = v(a);
    f.last = v(b);
    // Five values belong to four subdivisions: a front with n subdivisions has n + 1 points, both
    // ends included. A test that changes one of the two sets the other to match.
    f.ki.assign(5, 1.0f);
    return f;
  }
  // Two cracks of two fronts each: A on the bottom edges 0 and 2, B on the top edges 4 and 6.
  void two_cracks()
  {
    RecCrack a, b;
    a.fronts = {front(0, 0, 1), front(2, 2, 3)};
    b.type = 2;
    b.fronts = {front(4, 4, 5), front(6, 6, 7)};
    // The order of creation is the order in the crack table, so commands on all fronts meet edges
    // 0, 2, 4 and 6 in that order.
    crk_a = rec_crack_new(a);
    crk_b = rec_crack_new(b);
  }
  // Builds the descriptor a mouse pick would give. The edge and tip are not checked against the
  // crack, which lets a test pass an edge that is no front at all.
  CrkObjEdgeDsc pick(OdcObject crk, int edge, int tip)
  {
    return CrkObjEdgeDsc{long(crk), e(edge), v(tip)};
  }
  std::string path(const char *name)
  {
    return dir + "/" + name;
  }
  // Commands may switch the current model while they work but must put the caller's back, on
  // refusal as well as on success. This compares the model pointer with the one seen at the end of
  // SetUp.
  void level_unchanged()
  {
    Model *now = nullptr;
    red_getcurrmodel(&now);
    EXPECT_EQ(now, model);
  }

  RedFixture cube;
  Model *model = nullptr;
  OdcObject crk_a = 0, crk_b = 0;
  UikGblMessage saved_hook = nullptr;
  std::string dir;
};

// ---- The page

TEST_F(GblCrkPage, PageIsAvailableForAReadModelAndMakesItselfActive)
{
  // The reset leaves no model read.
  EXPECT_EQ(gbl_avail_crkpage(), 0);
  // With no model read, building the page must do nothing, so the active page set here is still in
  // place afterwards.
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_bldup_crkpage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 3);
  // The page needs both flags cleared: a database that is not empty and a model that is not open.
  // Dangling subregion edges, set further down, take the page away again.
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
  EXPECT_EQ(gbl_avail_crkpage(), 1);
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_avail_crkpage(), 0);
  gbl_vldrcurr(CLR_SRG_DNGEDGES, 0, 0);
  // The level starts at the mesh so that the page's switch to the geometry can be seen.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  gbl_bldup_crkpage();
  EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), kGblCrkPage);
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), GEO);
  // A command of the active page leaves the settings alone.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  gbl_bldup_crkcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), MSH);
  // With another page active the same command does enter the crack page, and the level goes from
  // mesh to geometry.
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  gbl_bldup_crkcmd();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
  EXPECT_EQ(gbl_trdwn_crkpage(), 1);
}

// The two-dimensional page: available for any model in memory, even one still open or with
// dangling subregion edges; it sets the levels and never makes itself the active page.
TEST_F(GblCrkPage, TwoDimensionalPageSetsTheGeometryLevelOnly)
{
  EXPECT_EQ(gbl_avail_2dcrkpage(), 0);
  // For an empty database the build-up leaves the level at the mesh.
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  gbl_bldup_2dcrkpage();
  EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), MSH);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_vldrcurr(SET_OPEN_MODEL, 0, 0);
  gbl_vldrcurr(SET_SRG_DNGEDGES, 0, 0);
  EXPECT_EQ(gbl_avail_2dcrkpage(), 1);
  gbl_vldrcurr(CLR_SRG_DNGEDGES, 0, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, 3, 0);
  // Both entries, the page and the command, must behave alike, so each starts again from the mesh
  // level and surface type.
  for (void (*enter)(void) : {gbl_bldup_2dcrkpage, gbl_bldup_2dcrkcmd}) {
    gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
    gbl_vldrcurr(SET_SURFTYPE, MSH, 0);
    enter();
    EXPECT_EQ(gbl_vldrcurr(GET_HCHY_LEVEL, 0, 0), GEO);
    EXPECT_EQ(gbl_vldrcurr(GET_SURFTYPE, 0, 0), GEO);
    EXPECT_EQ(gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0), 3);
  }
  EXPECT_EQ(gbl_trdwn_2dcrkpage(), 1);
}

// ---- Front resolution

TEST_F(GblCrkPage, OneFrontIsTakenWithoutAPickAndWithItsFirstTip)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1)};
  crk_a = rec_crack_new(a);
  // A symmetry-plane crack's front is not counted.
  RecCrack sym;
  sym.type = 4;
  sym.fronts = {front(6, 6, 7)};
  rec_crack_new(sym);
  int n = -1;
  ASSERT_EQ(gbl_num_crack_fronts(&n), 1);
  EXPECT_EQ(n, 1);
  OdcObject crk = 0;
  Edge *edge = nullptr;
  Vertex *tip = nullptr;
  ASSERT_EQ(gbl_crk_crkobj(&crk, &edge, &tip), 1);
  EXPECT_EQ(crk, crk_a);
  EXPECT_EQ(edge, e(0));
  EXPECT_EQ(tip, v(0));
}

// Follows a picked edge to its crack in three situations: an edge that is a front, an edge of no
// front, and an open boundary edge that carries its crack as an attribute.
TEST_F(GblCrkPage, APickedEdgeNamesItsCrackAndFront)
{
  two_cracks();
  int n = -1;
  gbl_num_crack_fronts(&n);
  EXPECT_EQ(n, 4);
  OdcObject crk = 0;
  Vertex *tip = nullptr;
  EdgPnt p{e(6), GEO, 0, 0, 0, 0.5f};
  ASSERT_EQ(gbl_crk_hitedge(&p, &crk, &tip), 1);
  EXPECT_EQ(crk, crk_b);
  // The tip is the first vertex of the front on edge 6, as two_cracks made it.
  EXPECT_EQ(tip, v(6));
  // An edge of no front.
  sas_SetDCedge(e(8), eSurf);
  EdgPnt none{e(8), GEO, 0, 0, 0, 0.5f};
  // Both outputs are cleared first, so that what the front pick above left in them cannot be taken
  // for a result of the refused pick.
  crk = 0;
  tip = nullptr;
  EXPECT_EQ(gbl_crk_hitedge(&none, &crk, &tip), 0);
  EXPECT_EQ(crk, 0u);
  EXPECT_EQ(gbl_crk_edge_init(&none, &crk), 0);
  // An open crack boundary edge gives its crack without a tip.
  sas_SetDCedge(e(9), eOpenBdry);
  sas_SetCrkGeoEdge(e(9), crk_a);
  EdgPnt open{e(9), GEO, 0, 0, 0, 0.5f};
  // A vertex is put in beforehand, so the null found afterwards proves that the call clears the
  // tip and does not merely leave it alone.
  tip = v(3);
  ASSERT_EQ(gbl_crk_hitedge(&open, &crk, &tip), 1);
  EXPECT_EQ(crk, crk_a);
  EXPECT_EQ(tip, nullptr);
  ASSERT_EQ(gbl_crk_edge_init(&open, &crk), 1);
  // The tip pick must be an end of the edge.
  VtxPnt end{v(7), GEO, 0, 0, 0}, other{v(0), GEO, 0, 0, 0};
  EXPECT_EQ(gbl_crk_hitvt(e(6), &end), 1);
  EXPECT_EQ(gbl_crk_hitvt(e(6), &other), 0);
}

// ---- Gates and refusals

TEST_F(GblCrkPage, GatesRefuseWithTheirMessages)
{
  two_cracks();
  struct Case {
    const char *name;
    int analysis;
    bool ait_valid, changed;
    const char *message; // of the DC gate
  };
  // The rows fix which refusal wins. Boundary elements need valid tables and finite elements need
  // a result mesh, and both are missed with the first message. With no analysis at all, missing
  // tables are not reported and the change of the model is.
  const Case cases[] = {
      {"no boundary-element tables", 0, false, false, "No results available!"},
      {"no finite-element results", 1, true, false, "No results available!"},
      {"model changed", 0, true, true, "Model has been modified!"},
      {"no analysis, changed", -1, false, true, "Model has been modified!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    int type = c.analysis;
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    if (c.changed)
      gbl_vldrcurr(SET_CHANGES_MADE, 0, 0);
    else
      gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
    // The validity flag is set after the change flag, because marking the model as changed makes
    // the tables stale. In the other order the row with valid tables and a changed model would be
    // refused for missing results instead.
    gbl_vldrcurr(c.ait_valid ? SET_AIT_VALID : CLR_AIT_VALID, 0, 0);
    // Each command builds its own descriptor, so nothing one of them writes into it can reach the
    // next.
    const std::vector<std::pair<const char *, std::function<int()>>> commands = {
        {"dc",
         [&] {
           CrkObjEdgeDsc d = pick(crk_a, 0, 0);
           return gbl_sif_dc(&d);
         }},
        {"read",
         [&] {
           CrkObjEdgeDsc d = pick(crk_a, 0, 0);
           return gbl_sif_read(&d);
         }},
        {"all dc", [] { return gbl_sif_all_dc(); }},
    };
    for (auto &[name, run] : commands) {
      SCOPED_TRACE(name);
      host_dialog.messages = 0;
      rec_log().clear();
      EXPECT_EQ(run(), 0);
      // Exactly one message: a command on all fronts must refuse once, not once for each front.
      EXPECT_EQ(host_dialog.messages, 1);
      EXPECT_STREQ(host_dialog.first_line, c.message);
      EXPECT_EQ(rec_selectors(0), "");
      level_unchanged();
    }
    // The M-integral: boundary elements are refused on standard output, finite elements
    // without a result mesh by the dialog.
    for (int all = 0; all < 2; all++) {
      host_dialog.messages = 0;
      testing::internal::CaptureStdout();
      CrkObjEdgeDsc d = pick(crk_a, 0, 0);
      EXPECT_EQ(all ? gbl_sif_all_Mintegral() : gbl_sif_Mintegral(&d), 0);
      const std::string out = testing::internal::GetCapturedStdout();
      // For boundary elements this refusal comes before the other gates: the row without tables
      // and the row with a changed model both get the same line on standard output and no dialog.
      if (c.analysis == 0) {
        EXPECT_EQ(out, "M-integral not implemented for BEM\n");
        EXPECT_EQ(host_dialog.messages, 0);
      } else {
        EXPECT_STREQ(host_dialog.first_line, c.message);
      }
      level_unchanged();
    }
  }
}

TEST_F(GblCrkPage, MIntegralWithoutAFiniteElementBranchComputesNothing)
{
  two_cracks();
  int fe = 1;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&fe), 0);
  EXPECT_EQ(gbl_fem_mrp_exists(), 0);
  int n = 0;
  // Starts as null, so that finding it null after the call shows no factors were handed out.
  SifVec *s = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_compute_Mintegral(crk_a, 0, e(0), 2, 1, &n, &s), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_fem_compute_Mintegral: no FEM mrp results\n");
  EXPECT_EQ(s, nullptr);
}

TEST_F(GblCrkPage, SingleFrontCommandsNeedAFrontEdge)
{
  two_cracks();
  // Edge 8 belongs to neither crack and is classed as a surface edge, so every command below has
  // to refuse the descriptor although its crack handle is good.
  sas_SetDCedge(e(8), eSurf);
  CrkObjEdgeDsc d = pick(crk_a, 8, 0);
  // A file name is preset so that the commands which read a file are not refused merely because
  // their file box was cancelled.
  host_prompt_preset(path("never.txt").c_str());
  EXPECT_EQ(gbl_sif_show(&d), 0);
  EXPECT_EQ(gbl_sif_dc(&d), 0);
  EXPECT_EQ(gbl_sif_read(&d), 0);
  EXPECT_EQ(gbl_get_new_front(&d), 0);
  EXPECT_EQ(gbl_read_crack_inc(&d), 0);
  EXPECT_EQ(gbl_read_crack_pts(&d), 0);
  EXPECT_EQ(gbl_prg_crk_front(&d), 0);
  EXPECT_EQ(rec_selectors(0), "");
}

// ---- SIFs

TEST_F(GblCrkPage, DisplacementCorrelationOfOneFrontSetsTheTipFirst)
{
  two_cracks();
  // Picks the second front of the crack by its last vertex. Its default tip would be vertex 6, so
  // finding vertex 7 afterwards shows that the picked tip was really passed on.
  CrkObjEdgeDsc d = pick(crk_b, 6, 7);
  ASSERT_EQ(gbl_sif_dc(&d), 1);
  EXPECT_EQ(rec_selectors(crk_b), "getFrontFromEdge setTipVertex getSifs ");
  EXPECT_EQ(rec_crack(crk_b).fronts[1].tip, v(7));
  rec_log().clear();
  // Showing the factors sends the one display message and computes nothing again.
  ASSERT_EQ(gbl_sif_show(&d), 1);
  EXPECT_EQ(rec_selectors(crk_b), "displaySifs ");
}

TEST_F(GblCrkPage, AllFrontsAreComputedInTableAndFrontOrderWithKeptOptions)
{
  two_cracks();
  EXPECT_EQ(gbl_crk_options(), nullptr);
  // No answer is preset for the options dialog, so this run uses the defaults checked below: point
  // option 1, 24 subdivisions, nothing saved.
  ASSERT_EQ(gbl_sif_all_dc(), 1);
  std::vector<Edge *> edges;
  const DgbCrkOpt *opt = nullptr;
  // The log is read for the order of the fronts and for the options they were given: the first
  // argument of the message is the front edge, the second the address of the options.
  for (const RecCall &c : rec_log())
    if (c.sel == "getSifsAuto") {
      edges.push_back(static_cast<Edge *>(OdcArgToPtr(c.a[0])));
      opt = static_cast<const DgbCrkOpt *>(OdcArgToPtr(c.a[1]));
    }
  EXPECT_EQ(edges, (std::vector<Edge *>{e(0), e(2), e(4), e(6)}));
  ASSERT_NE(opt, nullptr);
  // The same object, not an equal copy: the cracks are handed the address of the options the
  // program keeps.
  EXPECT_EQ(opt, gbl_crk_options());
  EXPECT_EQ(opt->pt_opt, 1);
  EXPECT_EQ(opt->n_sdv, 24);
  EXPECT_EQ(opt->save_sifs, 0);
  EXPECT_EQ(rec_selectors(crk_a),
            "typeOf getNumFronts getTipVertex getSifsAuto getTipVertex getSifsAuto ");
  // The options are asked for once for all four fronts.
  EXPECT_EQ(host_dialog.crk_sif_opts, 1);
  // The choice of the first run is shown by the second.
  DgbCrkOpt chosen{};
  // The other members stay zero, so the point option becomes 0 as well as the subdivisions 12. The
  // run after the next has no preset answer, and still having 12 and 0 there, not 24 and 1, proves
  // the choice was kept.
  chosen.n_sdv = 12;
  host_dialog.crk_sif_answer = &chosen;
  ASSERT_EQ(gbl_sif_all_dc(), 1);
  host_dialog.crk_sif_answer = nullptr;
  ASSERT_EQ(gbl_sif_all_dc(), 1);
  EXPECT_EQ(gbl_crk_options()->n_sdv, 12);
  EXPECT_EQ(gbl_crk_options()->pt_opt, 0);
  // The program reset forgets them.
  gbl_vldrreset();
  EXPECT_EQ(gbl_crk_options(), nullptr);
}

TEST_F(GblCrkPage, UserSifFilesAreCheckedWholeBeforeTheFrontIsTouched)
{
  two_cracks();
  struct Case {
    const char *name, *text, *message;
  };
  // The limits are 2 and 10000 points, both allowed, so 1 and 10001 are the nearest refused
  // counts. The short file promises 3 points, which is 9 numbers, and holds 8. A null text means
  // that no file is written.
  const Case cases[] = {
      {"one point", "1\n1 2 3\n", "points, not between 2 and 10000"},
      {"too many", "10001\n1 2 3\n", "points, not between 2 and 10000"},
      {"short", "3\n1 2 3\n4 5 6\n7 8\n", "holds fewer values than its 3 points"},
      {"no count", "x\n", "does not start with its number of points"},
      {"missing", nullptr, "Could not open file "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = path(c.name);
    std::remove(file.c_str());
    if (c.text)
      write_file(file, c.text);
    host_prompt_preset(file.c_str());
    said.clear();
    rec_log().clear();
    CrkObjEdgeDsc d = pick(crk_a, 0, 0);
    EXPECT_EQ(gbl_sif_read(&d), 0);
    EXPECT_TRUE(said_has(c.message));
    EXPECT_EQ(rec_selectors(0), "");
    // These are the values the front was made with: five factors of 1 and four subdivisions.
    EXPECT_EQ(rec_crack(crk_a).fronts[0].ki, std::vector<float>(5, 1.0f));
    EXPECT_EQ(rec_crack(crk_a).fronts[0].n_sdv, 4);
    level_unchanged();
  }
  // A sound file: the front takes count - 1 subdivisions and the values in order.
  write_file(path("good"), "3 1 0 0\n2 0.5 0\n3 0 0.25\n");
  host_prompt_preset(path("good").c_str());
  CrkObjEdgeDsc d = pick(crk_a, 2, 3);
  ASSERT_EQ(gbl_sif_read(&d), 1);
  EXPECT_EQ(rec_crack(crk_a).fronts[1].ki, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(rec_crack(crk_a).fronts[1].n_sdv, 2);
  EXPECT_EQ(rec_crack(crk_a).fronts[1].tip, v(3));
  // A cancelled file box.
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_sif_read(&d), 0);
}

TEST_F(GblCrkPage, BatchSifsWriteOneBlockPerSolidFrontAndFailWhenAnyFrontFails)
{
  two_cracks();
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  // Without results nothing is written.
  const std::string base = path("nothere");
  testing::internal::CaptureStdout();
  // The arguments are the name without extension, the extension, the kind of results (-1 for the
  // boundary-element file) and the number of subdivisions.
  EXPECT_EQ(gbl_auto_ComputeSifs(base.c_str(), "tulout", -1, 24), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed attempting to read tulout file"),
            std::string::npos);
  EXPECT_FALSE(std::ifstream(base + ".SIFs").good());
  // A finite-element results file that is not there; an ANSYS listing, which is not read.
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_ComputeSifs(path("fe").c_str(), "ffr", 0, 24), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not open the selected file"),
            std::string::npos);
  // The listing exists, though empty, so the refusal is about its kind and not about a missing
  // file.
  write_file(path("fe.dsp"), "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_ComputeSifs(path("fe").c_str(), "dsp", 1, 24), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ANSYS not done yet\n");
  // A name too long for the program's file names.
  const std::string long_name(80, 'a');
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_ComputeSifs(long_name.c_str(), "tulout", -1, 24), 0);
  // The capture only keeps the output off the console; the test holds the command to its status
  // and to the unchanged level.
  testing::internal::GetCapturedStdout();
  level_unchanged();
}

// The finite-element kinds of the batch computation refused before the FE model is assembled or
// a ".SIFs" file begun: a results file that is not there, one of no kind the computation reads,
// and an ANSYS listing.
TEST_F(GblCrkPage, BatchSifsRefuseFiniteElementResultsTheyCannotRead)
{
  two_cracks();
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  struct Case {
    const char *name, *ext;
    // The kind of results goes with the extension: 0 for an FE results file, 1 for an ANSYS
    // listing, 2 for ABAQUS.
    int res_type;
    bool present;
    const char *said; // the start of what is printed
    GblSifsFailure failure;
  };
  // A file of a kind that is not read is there on disk, yet gives the same message as a file that
  // is missing.
  const Case cases[] = {
      {"no FE results file", "ffr", 0, false, "Could not open the selected file (",
       GblSifsFailResults},
      {"no ABAQUS results file", "fil", 2, false, "Could not open the selected file (",
       GblSifsFailResults},
      {"a kind not read", "xyz", 0, true, "Could not open the selected file (", GblSifsFailResults},
      {"ANSYS listing", "dsp", 1, true, "ANSYS not done yet", GblSifsFailResults},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string base = path("fe");
    const std::string results = base + "." + c.ext;
    // All cases share one base name, so a file left by an earlier case must not make a missing
    // file look present.
    std::remove(results.c_str());
    if (c.present)
      write_file(results, "not a results file\n");
    testing::internal::CaptureStdout();
    const int r = gbl_auto_ComputeSifs(base.c_str(), c.ext, c.res_type, 24);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 0);
    // A search from the end limited to position 0 is a test for a prefix: the message goes on with
    // a file name that the case does not spell out.
    EXPECT_EQ(out.rfind(c.said, 0), 0u) << out;
    EXPECT_EQ(gbl_auto_ComputeSifsFailure(), c.failure);
    EXPECT_FALSE(std::ifstream(base + ".SIFs").good());
    EXPECT_EQ(rec_selectors(0), "");
    level_unchanged();
    std::remove(results.c_str());
  }
}

TEST_F(GblCrkPage, BatchDumpFailsWhenAnyFrontFailsAndSkipsSymmetryPlaneCracks)
{
  struct Case {
    const char *name;
    bool first_fails, last_fails, only_symmetry, not_a_number;
    int status, blocks; // blocks: fronts printed (the double prints before it answers)
  };
  // With four fronts, a first crack that cannot be computed loses its two blocks, and the second
  // crack still prints two. A failed printing leaves all four, since the double writes before it
  // answers. A factor that is no number stops only its own front before printing, which leaves
  // three. An early failure must survive later successes in the status.
  const Case cases[] = {
      {"all computed", false, false, false, false, 1, 4},
      {"first crack fails, last succeeds", true, false, false, false, 0, 2},
      {"last crack's printing fails", false, true, false, false, 0, 4},
      {"only a symmetry-plane crack", false, false, true, false, 1, 0},
      {"a factor of the second front is no number", false, false, false, true, 0, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    rec_clear();
    // Gives every case a new cube and an empty crack table, so cracks of the case before are not
    // dumped again.
    SetUp();
    if (c.only_symmetry) {
      RecCrack sym;
      sym.type = 4;
      sym.fronts = {front(0, 0, 1)};
      rec_crack_new(sym);
    } else {
      two_cracks();
      // An entry in answers replaces what the double returns for that message, here a failure for
      // each front of the crack.
      if (c.first_fails)
        rec_crack(crk_a).answers["getSifsAuto"] = 0;
      if (c.last_fails)
        rec_crack(crk_b).answers["printSifsAuto"] = 0;
      if (c.not_a_number)
        rec_crack(crk_a).fronts[1].ki = {1.0f, std::nanf(""), 1.0f};
    }
    const std::string file = path("dump.SIFs");
    FILE *fp = std::fopen(file.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    DgbCrkOpt opt{};
    opt.n_sdv = 24;
    testing::internal::CaptureStdout();
    EXPECT_EQ(gbl_crk_dump_sifs(fp, &opt), c.status);
    // This is the captured standard output and hides the file's list of messages inside the loop.
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("are not numbers") != std::string::npos, c.not_a_number) << said;
    // Closing flushes the buffered text, which has to happen before the file is read back and its
    // lines counted.
    std::fclose(fp);
    EXPECT_EQ(count_lines(read_file(file)), c.blocks);
  }
}

// ---- New fronts

TEST_F(GblCrkPage, OneMaximumExtensionIsScaledByTheLargestKI)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1), front(2, 2, 3)};
  // The largest K_I over both fronts is 2, so a point advances by 0.5 * K_I / 2. The first front
  // gets 0.25, 0.5, 0.25 and the second 0.125, 0.25, 0.125. These are exact in binary, so the
  // vectors can be compared for equality.
  a.fronts[0].ki = {1, 2, 1};
  a.fronts[1].ki = {0.5f, 1, 0.5f};
  for (RecFront &f : a.fronts) {
    f.n_sdv = 2;
    f.sifs = true;
  }
  crk_a = rec_crack_new(a);
  const double max_ext = 0.5;
  host_value_answers(&max_ext, 1);
  ASSERT_EQ(gbl_get_new_front_all(), 1);
  // One question serves both fronts; asking per front would scale each by its own largest value.
  EXPECT_EQ(host_value_dialog_calls(), 1);
  EXPECT_EQ(rec_crack(crk_a).fronts[0].ext_values, (std::vector<float>{0.25f, 0.5f, 0.25f}));
  EXPECT_EQ(rec_crack(crk_a).fronts[1].ext_values, (std::vector<float>{0.125f, 0.25f, 0.125f}));
}

TEST_F(GblCrkPage, NewFrontsForAllAreRefusedWithoutSifsOrPositiveKI)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1), front(2, 2, 3)};
  // Only the first front has its factors, and one front without them is enough to refuse the whole
  // command.
  a.fronts[0].sifs = true;
  crk_a = rec_crack_new(a);
  ASSERT_EQ(gbl_get_new_front_all(), 0);
  EXPECT_STREQ(host_dialog.first_line, " SIFs must be computed for every crack front");
  rec_crack(crk_a).fronts[1].sifs = true;
  // With no positive K_I there is no largest value to scale the advance by, so the command must
  // stop before it asks any front for its directions.
  for (RecFront &f : rec_crack(crk_a).fronts)
    f.ki.assign(5, -1.0f);
  rec_log().clear();
  ASSERT_EQ(gbl_get_new_front_all(), 0);
  EXPECT_STREQ(host_dialog.first_line, "No crack growth: no front has a positive K_I");
  EXPECT_EQ(rec_selectors(crk_a).find("getExtDir"), std::string::npos);
}

TEST_F(GblCrkPage, IncrementAndPointFilesAreCheckedWholeFirst)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1)};
  a.fronts[0].sifs = true;
  crk_a = rec_crack_new(a);
  RecFront &f = rec_crack(crk_a).fronts[0];
  struct Case {
    const char *name, *text;
    int (*command)(CrkObjEdgeDsc *);
    const char *message;
  };
  // The front has 5 points, and an increment file must give exactly that count. A points file
  // brings its own count, then one extension, then three coordinates for each point: the short one
  // promises 3 points and holds 2.
  const Case cases[] = {
      {"inc count", "4\n0.1 0.1 0.1 0.1\n", gbl_read_crack_inc,
       "match number of points on crack front \n"},
      {"inc short", "5\n0.1 0.1\n", gbl_read_crack_inc, "holds fewer values than its 5 points"},
      {"pts one", "1\n0.1\n0 0 0\n", gbl_read_crack_pts, "points, not between 2 and 10000"},
      {"pts many", "20000\n0.1\n", gbl_read_crack_pts, "points, not between 2 and 10000"},
      {"pts short", "3\n0.1\n0 0 0\n1 1 1\n", gbl_read_crack_pts,
       "holds fewer values than its 3 points"},
      {"pts no ext", "3\n", gbl_read_crack_pts, "holds fewer values than its 3 points"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path(c.name), c.text);
    host_prompt_preset(path(c.name).c_str());
    said.clear();
    rec_log().clear();
    CrkObjEdgeDsc d = pick(crk_a, 0, 0);
    EXPECT_EQ(c.command(&d), 0);
    EXPECT_TRUE(said_has(c.message));
    // The names of messages that change a front contain "set", so one search covers them all;
    // messages that only ask are allowed.
    EXPECT_EQ(rec_selectors(crk_a).find("set"), std::string::npos) << rec_selectors(crk_a);
    EXPECT_EQ(f.n_sdv, 4);
    EXPECT_TRUE(f.sifs);
    EXPECT_FALSE(f.ext);
    level_unchanged();
  }
  // The count of an increment file that does not match is reported in three lines.
  write_file(path("inc24"), "24\n");
  host_prompt_preset(path("inc24").c_str());
  said.clear();
  CrkObjEdgeDsc d = pick(crk_a, 0, 0);
  EXPECT_EQ(gbl_read_crack_inc(&d), 0);
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 3], "Number of points in file (24) does not \n");
  // Sound files.
  write_file(path("inc"), "5\n0.1 0.2 0.3 0.2 0.1\n");
  host_prompt_preset(path("inc").c_str());
  ASSERT_EQ(gbl_read_crack_inc(&d), 1);
  EXPECT_EQ(f.ext_values, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.2f, 0.1f}));
  // Unlike the increment file, this one may change the number of points: 3 points turn the 4
  // subdivisions into 2, and the single extension 0.25 is given to each point.
  write_file(path("pts"), "3\n0.25\n0 0 0\n0.5 0 0\n1 0 0\n");
  host_prompt_preset(path("pts").c_str());
  ASSERT_EQ(gbl_read_crack_pts(&d), 1);
  EXPECT_EQ(f.n_sdv, 2);
  ASSERT_EQ(f.new_pts.size(), 3u);
  EXPECT_EQ(f.new_pts[1].x, 0.5f);
  EXPECT_EQ(f.ext_values, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

// ---- Growth

TEST_F(GblCrkPage, GrowingAllFrontsRestoresEachAndFindsTheTipsAgain)
{
  // One crack of two fronts; each grows onto the parallel top edge, and once both have grown
  // the crack numbers its fronts the other way round with their ends reversed.
  RecCrack a;
  a.fronts = {front(0, 0, 1), front(2, 2, 3)};
  // The vertices of the grown front are given in reverse, so its first vertex is not the one above
  // the old front's first vertex.
  a.fronts[0].grow_edge = e(4);
  a.fronts[0].grow_first = v(5);
  a.fronts[0].grow_last = v(4);
  a.fronts[1].grow_edge = e(6);
  a.fronts[1].grow_first = v(7);
  a.fronts[1].grow_last = v(6);
  for (RecFront &f : a.fronts) {
    f.sifs = f.ext = true;
    // The old and the new points differ in every coordinate, so the x of a point shown later tells
    // which list it came from: 1 for old, 4 for new.
    f.pts.assign(5, GeoPoint{1, 2, 3});
    f.new_pts.assign(5, GeoPoint{4, 5, 6});
  }
  crk_a = rec_crack_new(a);
  ASSERT_EQ(gbl_prg_all_crks(), 1);
  level_unchanged();
  const std::string s = rec_selectors(crk_a);
  // Every front is saved before the first growth.
  const size_t first_growth = s.find("growCrack");
  ASSERT_NE(first_growth, std::string::npos);
  std::string before = s.substr(0, first_growth);
  // Counts how often the text occurs, going on one character after each hit.
  auto count = [](const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
      n++;
    return n;
  };
  EXPECT_EQ(count(before, "getSubdvPts"), 3); // both fronts, then the growing one again
  // Each front is restored with its saved new points before it grows.
  EXPECT_EQ(count(s, "setNewFrtPts"), 2);
  ASSERT_EQ(rec_crack(crk_a).shown.size(), 2u);
  for (const GeoPoint &p : rec_crack(crk_a).shown)
    EXPECT_EQ(p.x, 4.0f);
  EXPECT_EQ(count(s, "growCrack"), 2);
  // The grown fronts, now numbered the other way round, take as tips the ends joined to the
  // old tips v0 and v2.
  const RecCrack &c = rec_crack(crk_a);
  ASSERT_EQ(c.fronts.size(), 2u);
  EXPECT_EQ(c.fronts[0].edge, e(6));
  // Vertex 6 is the last vertex of this grown front. Simply taking the first one would give vertex
  // 7, and keeping tips by front number would mix up the two fronts.
  EXPECT_EQ(c.fronts[0].tip, v(6));
  EXPECT_EQ(c.fronts[1].edge, e(4));
  EXPECT_EQ(c.fronts[1].tip, v(4));
}

TEST_F(GblCrkPage, GrowthIsRefusedWithoutNewPoints)
{
  two_cracks();
  // One front of the four has new points; growing all of them needs new points on each.
  rec_crack(crk_a).fronts[0].ext = true;
  EXPECT_EQ(gbl_prg_all_crks(), 0);
  EXPECT_STREQ(host_dialog.first_line, " New crack front points must be computed ");
  level_unchanged();
  // One front of several without new points: Quit stops, Continue reaches the picked front.
  host_dialog.answer = 1;
  CrkObjEdgeDsc d = pick(crk_a, 2, 2);
  EXPECT_EQ(gbl_prg_crk_front(&d), 0);
  EXPECT_STREQ(host_dialog.first_line, " Multiple cracks or crack fronts exist! ");
  host_dialog.answer = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_prg_crk_front(&d), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "New front points must be computed before propagating\n");
  EXPECT_EQ(rec_selectors(crk_a).find("growCrack"), std::string::npos);
  level_unchanged();
}

// A front with a crack-front subvolume loses it before the front lists are rebuilt and the
// front grows; the level is the caller's afterwards.
TEST_F(GblCrkPage, GrowthDeletesTheFrontRegionFirst)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1)};
  a.fronts[0].n_sdv = 2;
  a.fronts[0].sifs = a.fronts[0].ext = true;
  a.fronts[0].pts.assign(3, GeoPoint{});
  a.fronts[0].new_pts.assign(3, GeoPoint{});
  a.fronts[0].grow_edge = e(4);
  a.fronts[0].grow_first = v(4);
  a.fronts[0].grow_last = v(5);
  // Makes the double report that the front has a subvolume, which is what leads to the deletion.
  a.answers["getFrontRegionFlag"] = 1;
  crk_a = rec_crack_new(a);
  CrkObjEdgeDsc d = pick(crk_a, 0, 0);
  ASSERT_EQ(gbl_prg_crk_front(&d), 1);
  const std::string sels = rec_selectors(crk_a);
  // The space after the name closes it, so a longer message name beginning the same way does not
  // match.
  const size_t del = sels.find("delSubVolume ");
  ASSERT_NE(del, std::string::npos) << sels;
  EXPECT_LT(del, sels.find("fillFrontLists "));
  EXPECT_LT(del, sels.find("growCrack "));
  level_unchanged();
}

TEST_F(GblCrkPage, SavingTheFitWritesTheFittedFront)
{
  RecCrack a;
  a.fronts = {front(0, 0, 1)};
  a.fronts[0].n_sdv = 24;
  a.fronts[0].sifs = a.fronts[0].ext = true;
  a.fronts[0].pts.assign(25, GeoPoint{});
  a.fronts[0].new_pts.assign(25, GeoPoint{});
  a.fronts[0].grow_edge = e(4);
  a.fronts[0].grow_first = v(4);
  a.fronts[0].grow_last = v(5);
  crk_a = rec_crack_new(a);
  DgbPoly poly{};
  // Nothing has been grown or shown yet, so there is no front to fit; the growth below is what
  // sets the front this command works on.
  EXPECT_EQ(gbl_save_crk_front_helper(&poly), 0); // no front shown yet
  CrkObjEdgeDsc d = pick(crk_a, 0, 0);
  ASSERT_EQ(gbl_prg_crk_front(&d), 1);
  EXPECT_EQ(gbl_crk_show_obj(), crk_a);
  // The grown front keeps the subdivision the fit dialog saw for the shown front.
  rec_crack(crk_a).fronts[0].n_sdv = 24;
  // The growth has used up the extension state of the front, so the test puts back what the fit
  // needs: 24 subdivisions, 25 new points, and the edge the program now holds as the shown one.
  rec_crack(crk_a).fronts[0].ext = true;
  rec_crack(crk_a).fronts[0].new_pts.assign(25, GeoPoint{});
  rec_crack(crk_a).fronts[0].edge = gbl_crk_show_edge();
  // A null name is a cancelled file box: nothing is saved even though the front can now be fitted.
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_save_crk_front_helper(&poly), 0);
  const std::string fit = path("front.fit");
  host_prompt_preset(fit.c_str());
  ASSERT_EQ(gbl_save_crk_front_helper(&poly), 1);
  const std::string text = read_file(fit);
  // Two heading lines, 25 points and the end line make 28.
  EXPECT_EQ(count_lines(text), 28);
  EXPECT_EQ(text.substr(0, 60), "-1 FITCOORD\n# Coordinates of Fitted Crack Front Points\n  0.0");
  EXPECT_NE(text.find("  3.000000\t6.000000\t0.500000\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "-1 END\n");
  EXPECT_EQ(text, read_file(std::string(GBL_CRK_GOLDEN_DIR) + "/fitted_24.fit"));
  // A file that cannot be written.
  host_prompt_preset(path("no/such/dir.fit").c_str());
  // With the echo switched on, the failure to open the file appears on standard output, where the
  // exact line can be compared.
  print_echo = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_save_crk_front_helper(&poly), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error opening file " + path("no/such/dir.fit") + "\n");
}

} // namespace
