// The keypad collector and the edge subdivision collector run by test commands through the
// command interpreter: values reported by the keypad, Rubout while a keypad is shown, edges
// picked in a drawing area at the pixels where their midpoints project, UnSelect and Finish.
#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

// Xlib declares a type called Region. Renaming it while the Xt header is read turns that type into
// XRegion and leaves the name Region free for the program's own headers.
#define Region XRegion
#include <X11/IntrinsicP.h>
#undef Region

#include <X11/StringDefs.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Col/col_subdv.h"
#include "Dgb/test/dgb_drive.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_mshsurfpage.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_chk_fixture.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Tdg/tdg_lists.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Utl/utl_echo.h"

#include "Msh/msh_mapped.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_defs.h"
#include "Xtk/key.h"
#include "Xtk/tdgraphics.h"
#include "Xtk/test/xtest_host.h"

namespace {

// Size of the drawing area in pixels. click_at scales projected points by the same two numbers, so
// widget and arithmetic must stay together.
constexpr int W = 300, H = 300;

std::vector<std::string> heard;
void
record(MsgCode code, const char *text)
{
  heard.push_back(std::to_string(int(code)) + " " + (text ? text : ""));
}

/// What the test commands received, in order of their calls.
std::vector<std::vector<float>> values;
// One inner vector for each run of the command, so a run that received no edges still shows up as
// an empty entry.
std::vector<std::vector<SbdvData>> requests;

// Test command for keypads: each argument is the address of a float, and the values are copied out
// while the command runs.
int
values_appl(const Argument *args, int n)
{
  std::vector<float> v;
  for (int i = 0; i < n; i++)
    v.push_back(*reinterpret_cast<const float *>(args[i]));
  values.push_back(v);
  return 0;
}

int
requests_appl(const Argument *args, int n)
{
  if (n < 1)
    return 0;
  const auto *c = reinterpret_cast<const GblSbdvCol *>(args[0]);
  // Copies the entries, so the checks do not depend on how long the collector's record lives. A
  // count of 0 makes an empty copy.
  requests.emplace_back(c->sbdv_data, c->sbdv_data + c->num_edges);
  return 0;
}

// Fixture that opens a real toplevel with a drawing area and a camera. A test calls start, feeds
// button events or keypad values, and then reads what the test commands left in values and
// requests and what the message hook left in heard.
class ColSubdv : public GblModel {
protected:
  void SetUp() override
  {
    GblModel::SetUp();
    // Highlights are not drawn while this flag is set, and one test sets it, so each test begins
    // with it cleared.
    batch_run = 0;
    values.clear();
    requests.clear();
    heard.clear();
    uikglobal.gbl_message = record;
    tdg_reset_library();
    ASSERT_TRUE(xth::open(1100, 800));
    xth::watchdog(50);
    area = XtVaCreateManagedWidget("modelingWindow", tdGraphicsWidgetClass, toplevel, "width", W,
                                   "height", H, nullptr);
    xth::pump();
    ctx = reinterpret_cast<TdgCtxPtr>(XtGetTdGraphicsCtx(reinterpret_cast<TdGraphicsWidget>(area)));
    ASSERT_NE(ctx, nullptr);
    TdgCameraAtts a{};
    // Looks at the centre of the unit cube from the side where x, y and z are large. The edges the
    // tests click all bound the face z = 1, which faces this camera. The eye is about 3.29 from
    // the centre.
    a.cam = {2.2f, 1.8f, 3.0f};
    a.ref = {0.5f, 0.5f, 0.5f};
    a.up = {0, 1, 0};
    a.front = 1.5f;
    a.back = 5.5f;
    a.fov = 35;
    TdgFlags f = 0x5F;
    ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
    gsw_Init();
    gsw_SetDefaultColors();
    gsw_set_colormode(DEFAULT_COLOR);
  }
  void TearDown() override
  {
    // A test that stops at a failed ASSERT can leave its command waiting. It is ended here while
    // its widgets still exist, before the display closes.
    if (CmdFrame *f = uik_test_active_command())
      UikCmdQuit(f);
    ctx = nullptr;
    xth::close();
    GblModel::TearDown();
  }

  /// Starts a test command of the collectors, one argument each.
  void start(CmdApplFunc appl, std::vector<ColObj *> collectors)
  {
    // The command goes on collecting after start returns, and its record points into args_. Both
    // are therefore members of the fixture, and a second start may come only once the previous
    // command has ended.
    args_.clear();
    for (ColObj *c : collectors)
      args_.push_back({c, nullptr});
    cmd_ = UikCommandRec{
        {Command}, unsigned(args_.size()), appl, nullptr, nullptr, "Test", nullptr, args_.data()};
    UikInterpCmd(&cmd_, nullptr, nullptr, 0);
    xth::pump();
  }

  /// The keypad that is up, or null.
  Widget keypad()
  {
    Widget k = XtNameToWidget(toplevel, "*keypad");
    // Xt destroys widgets in two phases, so a lookup by name can still find one that is on its way
    // out. Such a keypad counts as gone.
    return k && !k->core.being_destroyed ? k : nullptr;
  }
  /// The value reported by the keypad's enter key.
  void enter(float v)
  {
    Widget k = keypad();
    ASSERT_NE(k, nullptr);
    // Runs the keypad's callbacks directly with the address of the value, in place of clicking its
    // digits. The address is valid only during this call, so a receiver has to copy the float.
    XtCallCallbacks(k, XtNcallback, &v);
    xth::pump();
  }
  int keypads()
  {
    // Counts children of the toplevel that have a widget named keypad directly below them and are
    // not being destroyed. Unlike keypad, which returns one match, this shows whether an old
    // keypad stayed up beside a new one.
    int n = 0;
    CompositeWidget c = reinterpret_cast<CompositeWidget>(toplevel);
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      n += !c->composite.children[i]->core.being_destroyed &&
           XtNameToWidget(c->composite.children[i], "keypad") != nullptr;
    return n;
  }

  /// A pick at the pixel where the model point projects.
  void click_at(float x, float y, float z)
  {
    float m[4][4];
    TdgInqCameraMatrix(ctx, m);
    // The point is a row vector multiplied from the left, so the translation sits in row 3 of the
    // matrix. Wc is the homogeneous divisor and must not be 0, which holds for points in front of
    // the eye.
    double X = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    double Y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    double Wc = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    // Maps the range -1 to 1 onto the window. Pixel rows grow downwards, hence the reversed sign
    // for Y: with both quotients 0.5 the pixel is x = 225 and y = 75.
    const int px = int(std::lround((X / Wc + 1) * W / 2));
    const int py = int(std::lround((1 - Y / Wc) * H / 2));
    // The stamp grows with every event sent, so press and release carry increasing times as events
    // from a server would.
    xth::send_button(area, ButtonPress, 1, px, py, ++stamp_);
    xth::send_button(area, ButtonRelease, 1, px, py, ++stamp_);
    xth::pump();
  }
  void press_named(const char *name)
  {
    Widget b = XtNameToWidget(toplevel, name);
    ASSERT_NE(b, nullptr) << name;
    xth::click(b, 5, 5);
    xth::pump();
  }
  int shown_segments()
  {
    // Counts the references in the drawing that are switched on and have a structure, leaving out
    // the context's default ones. What remains is the preview and echo drawn by the collector.
    int n = 0;
    for (TdgXStructNode *s = tdg_structures(ctx); s; s = s->next) {
      if (s->type != TdgXRefNode)
        continue;
      auto *ref = reinterpret_cast<TdgXStructRef *>(s);
      n += !tdg_is_default_ref(ctx, ref) && ref->on && ref->structure;
    }
    return n;
  }
  /// Reads the geometry file of the block beside the scripted runs.
  void load_block()
  {
    FILE *fd = std::fopen(COL_BLOCK_FILE, "rb");
    ASSERT_NE(fd, nullptr) << COL_BLOCK_FILE;
    const int ok = gbl_readgeom(fd);
    // Closed before the result is checked, because a failed ASSERT returns from the function at
    // once.
    std::fclose(fd);
    ASSERT_EQ(ok, 1) << gbl_readgeom_fault();
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  }
  /// The text lines of the message box that is up.
  static std::vector<std::string> message_lines()
  {
    std::vector<std::string> out;
    // The box goes by one of two names; with neither up the result is empty.
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    if (!box)
      box = XtNameToWidget(toplevel, "message");
    if (!box)
      return out;
    char **text = nullptr;
    // The widget hands out a null-terminated array of lines. They are copied, so the result stays
    // usable after the box is closed.
    XtVaGetValues(box, "vyxText", &text, nullptr);
    for (int i = 0; text && text[i]; i++)
      out.emplace_back(text[i]);
    return out;
  }
  void set_segments(int n)
  {
    gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  }

  Widget area = nullptr;
  UikCommandRec cmd_{};
  std::vector<ColRec> args_;
  Time stamp_ = 1000;
};

TEST_F(ColSubdv, KeypadDeliversTheValueAndTwoKeypadsDeliverInOrder)
{
  start(values_appl, {&Keypad});
  // The hook stores the message code, a blank and the text, so the leading 0 is the code.
  EXPECT_EQ(heard.back(), "0 Enter a value on keypad");
  enter(3.7f);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0][0], 3.7f) << "the value as entered; the command truncates";
  EXPECT_EQ(keypads(), 0) << "the keypad goes once the value is delivered";

  // The arguments are collected one after the other: the second keypad appears only when the first
  // has delivered, and one keypad at most is up.
  start(values_appl, {&Keypad, &Keypad});
  enter(2);
  EXPECT_EQ(keypads(), 1) << "the second keypad";
  enter(7);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1], (std::vector<float>{2, 7}));
  EXPECT_EQ(keypads(), 0);
}

TEST_F(ColSubdv, RuboutWhileAKeypadIsShownStepsBackOrRestartsTheFirst)
{
  start(values_appl, {&Keypad, &Keypad});
  enter(5);
  ASSERT_NE(uik_test_active_command(), nullptr);
  // The second keypad is up at this point and 5 is already held. Rubout gives up both, so two
  // further values are needed; had the 5 been kept, the command would have run with 5 and 8.
  UikCmdRubout(uik_test_active_command());
  xth::pump();
  EXPECT_EQ(keypads(), 1) << "the first argument is collected again, on a keypad of its own";
  enter(8);
  enter(9);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], (std::vector<float>{8, 9})) << "the rubbed-out value is gone";

  // With a single argument there is no earlier one to return to, so Rubout starts the same
  // argument over.
  start(values_appl, {&Keypad});
  UikCmdRubout(uik_test_active_command());
  xth::pump();
  EXPECT_EQ(keypads(), 1) << "the keypad is restarted";
  enter(4);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1], std::vector<float>{4});
}

TEST_F(ColSubdv, RequestsTakeTheOptionsOfTheirPickAndARepickRenewsThem)
{
  build_box();
  // The level decides which kind of edge a pick finds: geometry edges here, mesh edges in the test
  // with more than a thousand requests.
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  Edge *a = geo_edge_at(0.5f, 0, 1), *b = geo_edge_at(1, 0.5f, 1);
  ASSERT_TRUE(a && b && a != b);

  set_segments(4);
  start(requests_appl, {&SubdvEdges});
  EXPECT_TRUE(ColPickHolder() != nullptr);
  click_at(0.5f, 0, 1);
  EXPECT_EQ(shown_segments(), 1) << "the points of the picked edge are shown at once";
  // Changed between the two picks, so a collector that read the option only at Finish would report
  // 6 for both edges instead of 4 and 6.
  set_segments(6);
  click_at(1, 0.5f, 1);
  press_named("commandFinish");
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].size(), 2u);
  EXPECT_EQ(requests[0][0].edge, reinterpret_cast<char *>(a));
  EXPECT_EQ(requests[0][0].n_seg, 4);
  EXPECT_EQ(requests[0][1].edge, reinterpret_cast<char *>(b));
  EXPECT_EQ(requests[0][1].n_seg, 6);
  EXPECT_EQ(shown_segments(), 0) << "the preview and the echo go with the command";

  set_segments(4);
  start(requests_appl, {&SubdvEdges});
  click_at(0.5f, 0, 1);
  set_segments(6);
  // The second pick of the same edge replaces its options and adds no entry: one request remains,
  // with 6 segments in place of 4.
  click_at(0.5f, 0, 1);
  EXPECT_EQ(shown_segments(), 1) << "the preview redrawn in its one segment";
  press_named("commandFinish");
  ASSERT_EQ(requests.size(), 2u);
  ASSERT_EQ(requests[1].size(), 1u) << "one request for the edge picked twice";
  EXPECT_EQ(requests[1][0].edge, reinterpret_cast<char *>(a));
  EXPECT_EQ(requests[1][0].n_seg, 6);
}

// Three picks and two UnSelects leave the first edge, so removal runs from the end of the list.
// The second half presses UnSelect on an empty list and expects Finish to run the command all the
// same, with a count of 0.
TEST_F(ColSubdv, UnSelectDropsTheLastRequestsAndAnEmptyFinishGivesNone)
{
  build_box();
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  start(requests_appl, {&SubdvEdges});
  click_at(0.5f, 0, 1);
  click_at(1, 0.5f, 1);
  click_at(0.5f, 1, 1);
  press_named("commandUnSelect");
  EXPECT_EQ(heard.back(), "0 Previously added edge removed from list.");
  press_named("commandUnSelect");
  press_named("commandFinish");
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].size(), 1u);
  EXPECT_EQ(requests[0][0].edge, reinterpret_cast<char *>(geo_edge_at(0.5f, 0, 1)));

  start(requests_appl, {&SubdvEdges});
  press_named("commandUnSelect");
  press_named("commandFinish");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].empty()) << "a record of count 0";
}

TEST_F(ColSubdv, AMissSaysSoAndKeepsWaiting)
{
  build_box();
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  start(requests_appl, {&SubdvEdges});
  // A pixel near the window's corner, where nothing of the box is drawn.
  xth::send_button(area, ButtonPress, 1, 3, 3, ++stamp_);
  xth::send_button(area, ButtonRelease, 1, 3, 3, ++stamp_);
  xth::pump();
  ASSERT_GE(heard.size(), 2u);
  // A miss gives two messages, the complaint and then the prompt again, so the complaint is the
  // last but one.
  EXPECT_EQ(heard[heard.size() - 2], "0 A line was not found at this location.  Try again or Quit");
  EXPECT_EQ(heard.back(), "0 Hit FINISH when all the lines are collected.");
  EXPECT_TRUE(XtTdGraphicsIsArmed(reinterpret_cast<TdGraphicsWidget>(area)));
  // Quitting must also release the pick: afterwards no collector holds it and nothing of the echo
  // is left in the drawing.
  UikCmdQuit(uik_test_active_command());
  xth::pump();
  EXPECT_EQ(ColPickHolder(), nullptr);
  EXPECT_EQ(shown_segments(), 0);
}

TEST_F(ColSubdv, ShowEdgeSubdivisionGivesTheEdgesCountAndRatio)
{
  load_block();
  red_setmodel(SRG_MODEL);
  Edge *e = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  ASSERT_NE(e, nullptr);
  float one = 1.0f;
  // Five equal segments, which the message box has to report as count 5 and ratio 1.
  ASSERT_EQ(red_sdv_ve(e, 5, &one, 0), 1);
  std::vector<std::string> lines;
  // Scheduled before the call, because gbl_sdv_get_cur puts up its box and waits for it. The
  // handler reads the lines while the box is there and then clicks its first child to close it,
  // which lets the call return.
  xth::at(300, [&] {
    lines = message_lines();
    Widget box = XtNameToWidget(toplevel, "acknowledge");
    ASSERT_NE(box, nullptr);
    xth::click(xth::nth_child(box, 0), 5, 5);
  });
  EdgPnt pick{};
  pick.edge = e;
  pick.e_type = SRG;
  EXPECT_EQ(gbl_sdv_get_cur(&pick), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Current edge subdivision data:",
                                             "5 segments with ratio 1.000000"}));
}

TEST_F(ColSubdv, ACancelledLengthDialogStillSwitchesToSubdivisionByLength)
{
  float len = 2.5f;
  // Option 0 and bias 2 are set on purpose to differ from the expected 1 and 0, so the checks
  // after Cancel see a real change. The length travels as an address in the integer argument.
  gbl_vldrcurr(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  gbl_vldrcurr(SET_SDV_BIAS, 2, 0);
  xth::at(300, [] { dgbt::press("Cancel"); });
  EXPECT_EQ(gbl_set_lensdvs(), 1);
  float now = 0;
  gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&now), 0);
  EXPECT_EQ(now, 2.5f) << "the length as it was";
  EXPECT_EQ(gbl_vldrcurr(GET_SDV_OPT, 0, 0), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_SDV_BIAS, 0, 0), 0) << "the bias cleared";

  // A length of zero accepted changes nothing; a positive one is the new length.
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  struct Case {
    const char *typed;
    int result;
    float length;
    int opt;
  } cases[] = {{"0", 0, 2.5f, 0}, {"0.75", 1, 0.75f, 1}};
  // The cases depend on their order. The zero of the first is refused and leaves 2.5, which is why
  // the second dialog also opens on 2.5 before 0.75 replaces it.
  for (const Case &c : cases) {
    std::string field;
    xth::at(300, [&] {
      Widget f = dgbt::item(1);
      ASSERT_NE(f, nullptr);
      field = dgbt::text_of(f);
      dgbt::retype(f, c.typed);
      dgbt::press("Accept");
    });
    EXPECT_EQ(gbl_set_lensdvs(), c.result) << c.typed;
    gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&now), 0);
    EXPECT_FLOAT_EQ(now, c.length) << c.typed;
    EXPECT_EQ(gbl_vldrcurr(GET_SDV_OPT, 0, 0), c.opt) << c.typed;
    // Searching backwards from position 0 tests for a prefix, so trailing digits in the field do
    // not matter.
    EXPECT_EQ(field.rfind("2.5", 0), 0u) << "preset to the current length: " << field;
  }
}

TEST_F(ColSubdv, SubdivisionDialogStoresOnlyPositiveValuesOnAccept)
{
  int sizes[2] = {2, 7};
  gbl_vldrcurr(SET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
  xth::at(300, [] { dgbt::press("Cancel"); });
  // Cancel gives 0 and the number of segments is still 4, the value that the 9 typed below has to
  // replace.
  EXPECT_EQ(gbl_sdv_db(), 0);
  EXPECT_EQ(gbl_vldrcurr(GET_NUM_SEGS, 0, 0), 4);

  // The number 9 is stored; a first size of 0 keeps both sizes, a length of 0 the length.
  xth::at(300, [] {
    dgbt::retype(dgbt::item(7), "9");
    dgbt::retype(dgbt::item(9), "0");
    dgbt::retype(dgbt::item(11), "3");
    dgbt::retype(dgbt::item(14), "0");
    dgbt::press("Accept");
  });
  EXPECT_EQ(gbl_sdv_db(), 1);
  EXPECT_EQ(gbl_vldrcurr(GET_NUM_SEGS, 0, 0), 9);
  int now[2] = {0, 0};
  gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(now), 0);
  // The sizes are taken as a pair. The 3 typed for the last size is dropped together with the
  // refused 0, so 2 and 7 both remain.
  EXPECT_EQ(now[0], 2);
  EXPECT_EQ(now[1], 7);
  float len = 0;
  gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
  EXPECT_EQ(len, 1.0f);
  EXPECT_EQ(gbl_vldrcurr(GET_SDV_OPT, 0, 0), 0);
  EXPECT_EQ(gbl_vldrcurr(GET_SDV_BIAS, 0, 0), 0);
}

/// The subregion edges in the kernel's order (the list is a ring).
std::vector<Edge *>
srg_edges()
{
  // The walk needs the subregion model to be current and leaves it so for the caller. FIRST and
  // NEXT share the kernel's position, so no other edge walk may run in between.
  red_setmodel(SRG_MODEL);
  std::vector<Edge *> out;
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = first; e;) {
    out.push_back(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  return out;
}

int
segments_of(Edge *e)
{
  // The count comes back as the result itself, not behind an address, hence the cast through an
  // integer.
  return int(reinterpret_cast<intptr_t>(
      sas_srg_edge(GET_NSEG_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)));
}

// Past the first thousand requests the list grows and keeps what it held: a unit square meshed
// in 24 by 24 quadrilaterals and 1005 of its mesh edges picked one by one at their midpoints,
// seen closely from straight above, the number of segments changed before the thousandth.
TEST_F(ColSubdv, MoreThanAThousandRequestsKeepTheirOrderAndOptions)
{
  ASSERT_EQ(add_face({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), 1);
  constexpr int n = 24;
  float one = 1.0f;
  red_setmodel(SRG_MODEL);
  // Each side gets 24 segments before the face is meshed; the mapped mesh then has 24 by 24 cells.
  red_sdv_all(n, &one, 1);
  Map_pnt pt{};
  pt.face = reinterpret_cast<Face *>(red_g_b(FIRST, FACE));
  pt.f_type = SRG;
  int corner_flag = 0, kind = 4, tri_opt = 1;
  Vertex *corners[4] = {};
  ASSERT_EQ(msh_srg_bimap(&pt, &corner_flag, &kind, &tri_opt, corners), 1);
  gbl_vldrcurr(SET_HCHY_LEVEL, MSH, 0);
  // The mesh edge at each midpoint, edges along x first, row by row.
  red_setmodel(MSH_MODEL);
  std::vector<Edge *> all;
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = first; e;) {
    all.push_back(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  // 25 rows and 25 columns of 24 edges each, 1200 in all. Another count would mean that the mesh
  // is not the regular grid the picks rely on.
  ASSERT_EQ(all.size(), size_t(2 * n * (n + 1)));
  auto edge_at = [&](float x, float y) -> Edge * {
    for (Edge *e : all) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      GeoPoint p{}, q{};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(a->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(b->a_ptr), reinterpret_cast<Sas_arg>(&q), 0, 0);
      // Midpoints of different edges differ by at least half a cell, about 0.021, in one
      // coordinate. The tolerance of 0.0001 therefore absorbs rounding and still matches one edge
      // at most.
      if (std::fabs((p.x + q.x) / 2 - x) < 1e-4f && std::fabs((p.y + q.y) / 2 - y) < 1e-4f)
        return e;
    }
    return nullptr;
  };
  struct Pick {
    float x, y;
    Edge *edge;
  };
  std::vector<Pick> picks;
  for (int j = 0; j <= n; j++)
    for (int i = 0; i < n; i++)
      picks.push_back({(i + 0.5f) / n, float(j) / n, nullptr});
  for (int i = 0; i <= n; i++)
    for (int j = 0; j < n; j++)
      picks.push_back({float(i) / n, (j + 0.5f) / n, nullptr});
  // Keeps the 600 edges along x and 405 of those along y. The number is a multiple of 3, so the
  // loop below, which looks one pick ahead at the start of each group of three, stays inside the
  // list.
  picks.resize(1005);
  for (Pick &p : picks) {
    p.edge = edge_at(p.x, p.y);
    ASSERT_NE(p.edge, nullptr) << p.x << " " << p.y;
  }

  // The preview of every request, redrawn after each pick, is left out (no highlight is drawn
  // while the batch flag is set): the other tests show it.
  set_segments(4);
  start(requests_appl, {&SubdvEdges});
  batch_run = 1;
  for (size_t k = 0; k < picks.size(); k++) {
    // Index 999 is the thousandth pick, so 999 requests carry 4 segments and the last six carry 7.
    if (k == 999)
      set_segments(7);
    // Three neighbours along a row seen from straight above the middle one, about 70 pixels
    // a cell, so that the edges beside each midpoint lie far outside the pick's aperture.
    if (k % 3 == 0) {
      const Pick &mid = picks[k + 1];
      TdgCameraAtts cam{};
      cam.cam = {mid.x, mid.y, 2.0f};
      cam.ref = {mid.x, mid.y, 0.0f};
      cam.up = {0, 1, 0};
      cam.front = 1.0f;
      cam.back = 3.0f;
      // At a distance of 2 a field of 5 degrees spans about 0.175, so a cell of 1/24 covers about
      // 72 of the 300 pixels. The outer two of the three midpoints then fall near pixels 78 and
      // 222, inside the window.
      cam.fov = 5;
      TdgFlags flags = 0x5F;
      ASSERT_EQ(TdgCamera(ctx, &cam, &flags), 1);
    }
    click_at(picks[k].x, picks[k].y, 0);
  }
  batch_run = 0;
  press_named("commandFinish");
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].size(), picks.size());
  // Mismatches are counted, so a shifted list gives one failed check and not a thousand.
  int wrong_edge = 0, wrong_count = 0;
  for (size_t k = 0; k < picks.size(); k++) {
    wrong_edge += requests[0][k].edge != reinterpret_cast<char *>(picks[k].edge);
    wrong_count += requests[0][k].n_seg != (k < 999 ? 4 : 7);
  }
  EXPECT_EQ(wrong_edge, 0);
  EXPECT_EQ(wrong_count, 0);
}

// One segment set by the user: the edges keep it through the subdivision of all remaining
// edges, which takes only edges still at their minimum subdivision.
TEST_F(ColSubdv, OneSegmentEdgesAreTheUsersAndStayThroughSubdivideAll)
{
  build_box();
  std::vector<Edge *> edges = srg_edges();
  ASSERT_EQ(edges.size(), 12u);
  float one = 1.0f;
  red_setmodel(SRG_MODEL);
  // The first edge starts with 3 segments and the second at its minimum, so the command has to
  // bring one back to a single segment and mark the other as the user's without changing its
  // count.
  ASSERT_EQ(red_sdv_ve(edges[0], 3, &one, 0), 1);
  SbdvData picked[2] = {};
  picked[0].edge = reinterpret_cast<char *>(edges[0]);
  picked[1].edge = reinterpret_cast<char *>(edges[1]);
  GblSbdvCol two = {2, picked};
  gbl_1sdv_ve(&two);
  // Chosen again so that the next call works on the subregions whichever model the command left
  // current.
  red_setmodel(SRG_MODEL);
  red_sdv_all(4, &one, 1);
  for (size_t i = 0; i < edges.size(); i++)
    EXPECT_EQ(segments_of(edges[i]), i < 2 ? 1 : 4) << i;

  // The comparison sorts parameters ascending.
  float u[] = {0.5f, -1.0f, 0.25f, 0.5f, 2.0f};
  // qsort passes untyped const pointers while CompareUCoord takes plain float pointers, so the
  // lambda only converts. The repeated 0.5 also exercises equal values.
  std::qsort(u, 5, sizeof(float), [](const void *a, const void *b) {
    return CompareUCoord(static_cast<float *>(const_cast<void *>(a)),
                         static_cast<float *>(const_cast<void *>(b)));
  });
  EXPECT_EQ(std::vector<float>(u, u + 5), (std::vector<float>{-1.0f, 0.25f, 0.5f, 0.5f, 2.0f}));
}

// "set meshing paramaters": the dialog opens on the defaults of the model's kind as flagged
// (a shell flag is not checked against the model here), Cancel keeps the record and Accept
// stores it as the user's, which a new model keeps.
TEST_F(ColSubdv, MeshingParametersDialogStoresItsRecordOnlyOnAccept)
{
  build_box();
  struct Case {
    bool shell;
    float ref, bdry;
  } cases[] = {{false, 1.25f, 0.75f}, {true, 1.0f, 0.7f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shell ? "shell" : "solid");
    // Each round starts from the defaults, so the dialog shows those of the flag set on the next
    // line: 1.25 and 0.75 for a solid, 1.0 and 0.7 for a shell.
    gblResetMeshParams();
    gbl_vldrcurr(c.shell ? SET_SHELL_TOPOLOGY : CLR_SHELL_TOPOLOGY, 0, 0);
    std::string ref, bdry;
    xth::at(300, [&] {
      ref = dgbt::text_of(dgbt::item(4));
      bdry = dgbt::text_of(dgbt::item(6));
      dgbt::retype(dgbt::item(4), "2.5");
      dgbt::press("Cancel");
    });
    EXPECT_EQ(gbl_msh_DgbSetParams(), 0);
    // An empty text would make std::stof throw, so the test stops here if the handler did not
    // reach the fields.
    ASSERT_FALSE(ref.empty());
    EXPECT_FLOAT_EQ(std::stof(ref), c.ref);
    EXPECT_FLOAT_EQ(std::stof(bdry), c.bdry);
    dgbArbMesh now{};
    gblGetMeshParamsRecord(&now);
    EXPECT_FLOAT_EQ(now.ref_factor, c.ref) << "cancelled";
  }
  // The shell flag of the last round is still set. Accept therefore stores the typed 1.4 together
  // with the shell's boundary factor 0.7, and both must outlast the reset that follows.
  xth::at(300, [] {
    dgbt::retype(dgbt::item(4), "1.4");
    dgbt::press("Accept");
  });
  EXPECT_EQ(gbl_msh_DgbSetParams(), 1);
  gbl_vldrreset();
  dgbArbMesh now{};
  gblGetMeshParamsRecord(&now);
  EXPECT_FLOAT_EQ(now.ref_factor, 1.4f);
  EXPECT_FLOAT_EQ(now.bdry_factor, 0.7f);
  // The accepted record survives a model reset, so it would otherwise reach the tests that run
  // later.
  gblResetMeshParams();
}

/// The lines and the title of the data box that is up; empty when none is.
std::vector<std::string>
data_box(std::string *title = nullptr)
{
  Widget l = XtNameToWidget(toplevel, "list");
  // A box in its destroy phase counts as closed. The title is then left as the caller had it.
  if (!l || l->core.being_destroyed)
    return {};
  if (title) {
    char *head = nullptr;
    XtVaGetValues(l, "vyxListHead", &head, nullptr);
    *title = head ? head : "";
  }
  return xth::get_strings(l, "vyxList");
}

TEST_F(ColSubdv, DataBoxesShowTheSettingsAfterEveryCommand)
{
  gbl_bldup_sdvpage();
  xth::pump();
  std::string title;
  std::vector<std::string> lines = data_box(&title);
  EXPECT_EQ(title, "     ACTIVE SUBDIVISION DATA     ");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "Number of Subdivisions = 4");
  // The value is passed by address, as a keypad delivers it, and 6.9 has to be cut to 6, not
  // rounded to 7.
  float six = 6.9f;
  gbl_set_numsdvs(&six);
  xth::pump();
  EXPECT_EQ(data_box()[2], "Number of Subdivisions = 6");
  // Unequal sizes first, so the ratio of one shows as a change: both lines then read 3.
  int sizes[2] = {2, 7};
  gbl_vldrcurr(SET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
  gbl_unit_sdvratio();
  xth::pump();
  lines = data_box();
  EXPECT_EQ(lines[4], "First segment = 3");
  EXPECT_EQ(lines[5], "Last segment  = 3");
  EXPECT_EQ(gbl_trdwn_sdvpage(), 1);
  xth::pump();
  EXPECT_TRUE(data_box().empty()) << "the box goes with the page";

  gbl_bldup_mshsurfpage();
  xth::pump();
  EXPECT_EQ(data_box(&title).size(), 5u);
  EXPECT_EQ(title, "ACTIVE SURFACE MESHING DATA");
  // The box has to follow the setting without being rebuilt by the test, which only lets the
  // pending events run before it reads the lines.
  gbl_set_elemtype(0);
  xth::pump();
  EXPECT_EQ(data_box()[1], "   3-noded triangles");
  gbl_set_elemtype(1);
  xth::pump();
  EXPECT_EQ(data_box(), (std::vector<std::string>{"Element type for surface meshing:",
                                                  "   4-noded quads    ", "   ", "   ", "   "}));
  gbl_set_elemtype(2);
  gbl_set_diagopt(4);
  xth::pump();
  EXPECT_EQ(data_box()[1], "   4-noded quads    ") << "the cancel entries change nothing";
  EXPECT_EQ(gbl_trdwn_mshsurfpage(), 1);
  xth::pump();
  EXPECT_TRUE(data_box().empty());
}

} // namespace
