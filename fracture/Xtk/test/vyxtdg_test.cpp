/*
 * Tests the framed graphics window: its grips, menu bar, drawing area, plot, legend and axis
 * triad. Each test opens an X host in a scratch directory, since the menu entries write and read
 * files by relative names. Helpers press buttons and entries as a user would, and file boxes are
 * answered by a timer set beforehand or through the host's file_answer. Handlers store what they
 * get in one shared record, which SetUp resets; the checks then read that record, widget geometry,
 * private parts, captured pixels or the files written.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Xtk/command.h"
#include "Xtk/command_int.h"
#include "Xtk/field.h"
#include "Xtk/levels.h"
#include "Xtk/list_int.h"
#include "Xtk/scrollbox.h"
#include "Xtk/tdgraphics_int.h"
#include "Xtk/test/xtest_host.h"
#include "Xtk/vyxtdg.h"
#include "Xtk/vyxtdg_int.h"

namespace {

void
spit(const std::string &name, const std::string &text)
{
  // The temporary stream is closed at the end of the statement, so the file is complete on return.
  // An existing file of that name is replaced.
  std::ofstream(name) << text;
}

VyxTdgPart &
part(Widget w)
{
  // The cast is unchecked, so w must be a graphics window widget.
  return reinterpret_cast<VyxTdgRec *>(w)->tdg;
}

Widget
child_named(Widget parent, const char *name, WidgetClass wc = nullptr)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(parent);
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget k = c->composite.children[i];
    // A menu button and its pulldown carry the same name, for example "View", so the name alone
    // would give whichever comes first. The class tells them apart; without one the first match is
    // returned, and null if there is none.
    if (!strcmp(XtName(k), name) && (!wc || XtIsSubclass(k, wc)))
      return k;
  }
  return nullptr;
}

bool
viewable(Widget w)
{
  // An unrealized widget has no window to ask the server about. IsViewable also demands that the
  // ancestors are mapped, so a mapped child of a hidden menu does not pass.
  if (!XtIsRealized(w))
    return false;
  XWindowAttributes a;
  XGetWindowAttributes(xth::display(), XtWindow(w), &a);
  return a.map_state == IsViewable;
}

TdgCameraAtts
camera_of(Widget win)
{
  TdgCameraAtts c;
  tdg_inq_camera(XtGetTdgCtx(win), &c);
  return c;
}

void
set_camera(Widget win, TdgVertex eye, TdgVertex up = {0, 1, 0})
{
  // The camera looks at the origin with planes at distances 1 and 3. The up vector must not lie
  // along the line of sight, so views along y pass their own.
  TdgCameraAtts a{};
  a.cam = eye;
  a.ref = {0, 0, 0};
  a.up = up;
  a.front = 1;
  a.back = 3;
  a.fov = 35;
  TdgFlags f = 0x5F;
  TdgCamera(XtGetTdgCtx(win), &a, &f);
  xth::pump();
}

struct Reports {
  int selects = 0;
  std::vector<VyxPickCallbackData> picks;
  std::vector<VyxDragCallbackDataRec> drags;
  std::vector<XtVyxMenuData> choices;
  std::vector<std::string> tags;
} rep;

void
on_select(Widget, XtPointer, XtPointer)
{
  ++rep.selects;
}
void
on_pick(Widget, XtPointer, XtPointer call)
{
  rep.picks.push_back(*static_cast<VyxPickCallbackData *>(call));
}
void
on_drag(Widget, XtPointer, XtPointer call)
{
  rep.drags.push_back(*static_cast<VyxDragCallbackDataRec *>(call));
}
void
on_choice(Widget, XtPointer client, XtPointer call)
{
  rep.choices.push_back(*static_cast<XtVyxMenuData *>(call));
  // The client data must be a non-null string here, since it goes straight into a std::string.
  rep.tags.push_back(static_cast<char *>(client));
}
void
close_pressed(Widget grip, XtPointer client, XtPointer)
{
  // The tag is recorded before the window is destroyed. The grip itself is passed on, and the
  // window around it is the one that goes.
  rep.tags.push_back(static_cast<char *>(client));
  VyxTdgDestroy(grip);
}

class GraphicsWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    rep = Reports();
    ASSERT_TRUE(xth::open(900, 700));
    // The old directory is remembered before the change, so that TearDown can return to it.
    // mkdtemp fills in the X characters of dir_ in place.
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    snprintf(dir_, sizeof dir_, "/tmp/vyxtdg_%d_XXXXXX", int(getpid()));
    ASSERT_NE(mkdtemp(dir_), nullptr);
    ASSERT_EQ(chdir(dir_), 0);
  }
  void TearDown() override
  {
    // The answer is global to the host and would otherwise carry over into the next test.
    xth::file_answer = nullptr;
    xth::close();
    // Leave the scratch directory before deleting it, so the process does not stay in a directory
    // that is gone.
    EXPECT_EQ(chdir(old_cwd_), 0);
    xth::run({"rm", "-rf", dir_}, "/dev/null");
  }
  Widget window(std::vector<Arg> args, int width = 420, int height = 420, const char *name = "win")
  {
    // The vector is the function's own copy, so the common settings are appended to the caller's
    // without changing them.
    args.push_back({"type", 12});
    args.push_back({XtNwidth, width});
    args.push_back({XtNheight, height});
    args.push_back({"vyxLabel", reinterpret_cast<XtArgVal>("Modeling Window")});
    Widget w = XtCreateManagedWidget(name, vyxTdgWidgetClass, toplevel, args.data(),
                                     Cardinal(args.size()));
    // Handling the pending events here means callers get a window that is realized and laid out.
    xth::pump();
    return w;
  }
  Widget menu(Widget win, const char *label)
  {
    return child_named(win, label, vyxMenuWidgetClass);
  }
  /// Opens the pulldown and presses its entry.
  void choose(Widget win, const char *label, const char *entry)
  {
    // The first click opens the pulldown, since its entries can be pressed only while it is shown.
    // For an entry that asks for a file through the box, answer_file_box() must have been called
    // before, because the answer comes from a timer while the box is up.
    xth::click(child_named(win, label, vyxCommandWidgetClass), 5, 5);
    Widget e = child_named(menu(win, label), entry);
    ASSERT_NE(e, nullptr) << entry;
    xth::click(e, 5, 5);
    xth::pump();
  }
  /// The camera box of "Save as ..." or "Reset from ...", answered from a timer: a typed name
  /// (output box) or the only entry listed (input box); NULL cancels.
  void answer_file_box(const char *name)
  {
    // The lambda keeps only the pointer, so the name must live until the timer fires; string
    // literals do.
    xth::at(300, [name] {
      Widget box = XtNameToWidget(toplevel, "filebox.filescroll");
      ASSERT_NE(box, nullptr);
      if (!name) {
        xth::click(XtNameToWidget(box, "Cancel"), 5, 5);
        return;
      }
      CompositeWidget c = reinterpret_cast<CompositeWidget>(box);
      // The same steps serve both boxes: the name goes into whatever text field there is, and then
      // the first list entry is selected.
      for (Cardinal i = 0; i < c->composite.num_children; ++i)
        if (XtIsSubclass(c->composite.children[i], vyxFieldWidgetClass))
          VyxFieldSetText(c->composite.children[i], name);
      VyxScrollBoxSetSelected(box, 0);
      xth::click(XtNameToWidget(box, "Accept"), 5, 5);
    });
  }
  char old_cwd_[4096];
  // Room enough: the fixed text and the X characters take 19 bytes, and the process number adds at
  // most ten digits.
  char dir_[64];
};

TEST_F(GraphicsWindow, DefaultWindowHasGripsViewAndASeededArea)
{
  Widget win = window({});
  for (const char *g : {"closeGrip", "axisGrip", "resizeGrip"}) {
    Widget grip = XtNameToWidget(win, g);
    ASSERT_NE(grip, nullptr) << g;
    EXPECT_EQ(grip->core.width, 21);
    EXPECT_EQ(grip->core.height, 21);
  }
  EXPECT_NE(child_named(win, "View", vyxCommandWidgetClass), nullptr);
  EXPECT_NE(menu(win, "View"), nullptr);
  // The pulldown and the axis triad exist from the start but stay hidden until their button or
  // grip is pressed.
  EXPECT_FALSE(viewable(menu(win, "View")));
  EXPECT_FALSE(viewable(XtNameToWidget(win, "axis")));
  Widget area = XtNameToWidget(win, "tdg");
  ASSERT_NE(area, nullptr);
  VyxTdgViewPtr v = reinterpret_cast<TdGraphicsRec *>(area)->tdgraphics.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->center[0], 0.0f);
  EXPECT_EQ(v->center[1], 0.0f);
  EXPECT_EQ(v->center[2], 0.0f);
  EXPECT_EQ(v->half_space, 1.0f);
  EXPECT_EQ(v->pers_angle, 35.0f);
  // The window answers for its area's context; the layout manager for the selected window.
  ASSERT_NE(XtGetTdgCtx(win), nullptr);
  EXPECT_EQ(XtGetTdgCtx(win), reinterpret_cast<TdGraphicsRec *>(area)->tdgraphics.tdg_ctx);
  // The query takes the window widget; given the drawing area itself it answers null, even though
  // the area holds the context.
  EXPECT_EQ(XtGetTdgCtx(area), nullptr);
  // Selecting the window makes its context the active one that the layout manager reports.
  ASSERT_EQ(VyxRemGrabSelect(win), 1);
  xth::pump();
  EXPECT_EQ(GetActiveContext(toplevel), XtGetTdgCtx(win));

  // A shaded cube seen from a corner.
  set_camera(win, {1.3f, 1.0f, 1.6f});
  TdgCtxPtr c = XtGetTdgCtx(win);
  const float h = 0.35f;
  TdgVertex p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                    {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  // Corner indices of the cube's faces, counter-clockwise as seen from outside. The loop copies
  // them out because TdgPolygon reads its vertices from one array.
  int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                     {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (auto &q : faces) {
    TdgVertex f[4] = {p[q[0]], p[q[1]], p[q[2]], p[q[3]]};
    int n = 4;
    TdgPolygonAtts pa{};
    pa.poly_color = {0.3f, 0.6f, 1.0f};
    TdgFlags pf = 1u << 1;
    TdgPolygon(c, &n, f, &pa, &pf);
  }
  TdgUpdateDisplay(c);
  xth::click(XtNameToWidget(win, "axisGrip"), 5, 5);
  xth::pump();
  EXPECT_TRUE(viewable(XtNameToWidget(win, "axis")));
  EXPECT_TRUE(xth::screenshot(xth::capture(win), "vyxtdg_model_window"));
}

TEST_F(GraphicsWindow, BodyIsSharedBetweenAreaAndPlot)
{
  // Body width 400: the window's facets (5) and spaces (2) on both sides.
  Widget win = window({{"vyxHasXYPlot", True}}, 400 + 2 * (5 + 2), 300);
  Widget area = XtNameToWidget(win, "tdg"), plot = XtNameToWidget(win, "xy_plot");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(plot, nullptr);
  // The facet of 5 and the space of 2 put the body at x = 7, and the plot follows the area after a
  // gap of 2.
  EXPECT_EQ(area->core.x, 7);
  EXPECT_EQ(area->core.width, 202);
  EXPECT_EQ(plot->core.x, area->core.x + 202 + 2);
  EXPECT_EQ(plot->core.width, 199);
  EXPECT_EQ(plot->core.y, area->core.y);
  EXPECT_NE(child_named(win, "File", vyxCommandWidgetClass), nullptr);
  // The axis triad sits on the area's top-left corner.
  EXPECT_EQ(XtNameToWidget(win, "axis")->core.x, area->core.x);
  EXPECT_EQ(XtNameToWidget(win, "axis")->core.y, area->core.y);
  // Without graphics there is no area, axis grip or View button, and the plot takes the whole
  // body: 414 - 14 = 400.
  Widget only = window({{"vyxHasXYPlot", True}, {"vyxHasGraphics", False}}, 414, 300, "plot");
  EXPECT_EQ(XtNameToWidget(only, "tdg"), nullptr);
  EXPECT_EQ(XtNameToWidget(only, "axisGrip"), nullptr);
  EXPECT_EQ(child_named(only, "View"), nullptr);
  EXPECT_EQ(XtNameToWidget(only, "xy_plot")->core.width, 400);
}

TEST_F(GraphicsWindow, MenuBarEntriesShowOneAtATimeAndReportChoices)
{
  Widget win = window({});
  const char *mesh_strings[] = {"one", "two", nullptr};
  ASSERT_EQ(VyxTdgAddMenu(win, "Mesh", on_choice, const_cast<char *>("mesh"),
                          const_cast<char **>(mesh_strings), nullptr),
            1);
  struct Rec {
    float f;
  } rec{2.5f};
  static float def = 1.0f;
  VyxDialogItem items[] = {
      {1, 1, 1, 1, "value", &vyxFloatFieldWidgetClass, offsetof(Rec, f), (char *)&def, nullptr, 0}};
  int accepted = 0;
  // The handler below is passed as a plain function pointer, so its lambda cannot capture; the
  // static pointer lets it reach the local counter.
  static int *acc = nullptr;
  acc = &accepted;
  ASSERT_EQ(VyxTdgAddDialog(
                win, "Options",
                [](Widget, XtPointer, XtPointer call) {
                  ++*acc;
                  EXPECT_NE(call, nullptr);
                },
                nullptr, items, 1, reinterpret_cast<char *>(&rec)),
            1);
  xth::pump();
  Widget view = child_named(win, "View", vyxCommandWidgetClass);
  Widget mesh = child_named(win, "Mesh", vyxCommandWidgetClass);
  Widget opts = child_named(win, "Options", vyxCommandWidgetClass);
  ASSERT_NE(opts, nullptr);
  // The buttons stand in a row on the menu band.
  EXPECT_EQ(mesh->core.y, view->core.y);
  EXPECT_GT(mesh->core.x, view->core.x + view->core.width);
  xth::click(view, 5, 5);
  EXPECT_TRUE(viewable(menu(win, "View")));
  // Pressing another button closes the open pulldown. View has index 0 and Mesh 1, which
  // cur_pulldown shows; pressing Mesh again closes it and sets -1.
  xth::click(mesh, 5, 5);
  EXPECT_FALSE(viewable(menu(win, "View")));
  EXPECT_TRUE(viewable(menu(win, "Mesh")));
  EXPECT_EQ(part(win).cur_pulldown, 1);
  xth::click(mesh, 5, 5);
  EXPECT_FALSE(viewable(menu(win, "Mesh")));
  EXPECT_EQ(part(win).cur_pulldown, -1);
  choose(win, "Mesh", "two");
  ASSERT_EQ(rep.choices.size(), 1u);
  // Entries count from 0, so "two" is number 1.
  EXPECT_EQ(rep.choices[0].men_but, 1);
  EXPECT_EQ(rep.tags[0], "mesh");
  EXPECT_FALSE(viewable(menu(win, "Mesh")));
  // The dialog is loaded from the record when shown and copies back on Accept.
  xth::click(opts, 5, 5);
  Widget dialog = XtNameToWidget(win, "dialog");
  ASSERT_TRUE(viewable(dialog));
  // The record is zeroed after the dialog has loaded it. Accept must bring back 2.5, the loaded
  // value, and not 0 or the default 1.
  rec.f = 0;
  xth::click(XtNameToWidget(dialog, "Accept"), 5, 5);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(rec.f, 2.5f);
  EXPECT_FALSE(viewable(dialog));
  // A full bar takes no more.
  for (int i = 3; i < VYX_TDG_MAX_PULLDOWNS; ++i)
    EXPECT_EQ(
        VyxTdgAddMenu(win, "more", nullptr, nullptr, const_cast<char **>(mesh_strings), nullptr),
        1);
  // View, Mesh and Options hold places 0 to 2, so the loop from 3 fills the rest and the next
  // request is answered with 0.
  EXPECT_EQ(
      VyxTdgAddMenu(win, "full", nullptr, nullptr, const_cast<char **>(mesh_strings), nullptr), 0);
}

TEST_F(GraphicsWindow, PicksAndDragsOfTheAreaAreReissued)
{
  Widget win = window({{"vyxPickBox", True}});
  XtAddCallback(win, "selectCallback", on_select, nullptr);
  XtAddCallback(win, "pickCallback", on_pick, nullptr);
  XtAddCallback(win, "btn3DragCallback", on_drag, nullptr);
  Widget area = XtNameToWidget(win, "tdg");
  // The window passes the pick on in its own record type, still in pixels of the area, and the
  // press also raises the select callback.
  xth::click(area, 30, 40);
  ASSERT_EQ(rep.picks.size(), 1u);
  EXPECT_EQ(rep.picks[0].x, 30);
  EXPECT_EQ(rep.picks[0].y, 40);
  EXPECT_EQ(rep.picks[0].tol, 7);
  EXPECT_GE(rep.selects, 1);
  xth::move_to(area, 50, 50);
  xth::press(3);
  xth::move_to(area, 70, 40);
  xth::release(3);
  xth::pump();
  ASSERT_FALSE(rep.drags.empty());
  // In a drag record ll is the press point and ur the current pointer; they are not sorted into
  // corners.
  EXPECT_EQ(rep.drags.back().ll_x, 50);
  EXPECT_EQ(rep.drags.back().ll_y, 50);
  EXPECT_EQ(rep.drags.back().ur_x, 70);
  EXPECT_EQ(rep.drags.back().ur_y, 40);
  EXPECT_EQ(rep.drags.back().shift, 0);
}

TEST_F(GraphicsWindow, CameraFilesSaveAndRestoreTheView)
{
  // The file boxes wait for an answer, so a watchdog covers the test. It is cleared at the end so
  // that it does not reach into later tests.
  xth::watchdog(30);
  Widget win = window({});
  set_camera(win, {0.3f, 1.7f, 2.2f}, {0, 0.2f, 1});
  // Read back from the context, so that the expected text is built from the stored values.
  TdgCameraAtts a = camera_of(win);
  answer_file_box("front");
  choose(win, "View", "Save as ...");
  char expect[512];
  // The file has seven lines: eye, reference point, front distance, back distance, up vector, the
  // perspective switch as an integer and the field of view. A stored eye of 0.3, 1.7, 2.2 gives
  // "0.3 1.7 2.2" as the first line.
  snprintf(expect, sizeof expect, "%g %g %g\n%g %g %g\n%g\n%g\n%g %g %g\n%d\n%g\n", a.cam.x,
           a.cam.y, a.cam.z, a.ref.x, a.ref.y, a.ref.z, a.front, a.back, a.up.x, a.up.y, a.up.z,
           int(a.perspective), a.fov);
  EXPECT_EQ(xth::slurp("front.cam"), expect);
  EXPECT_FALSE(viewable(menu(win, "View")));

  // "Reset" with nothing saved leaves the camera; reading the file back restores it.
  set_camera(win, {0, 0, 2});
  choose(win, "View", "Reset");
  EXPECT_EQ(camera_of(win).cam.z, 2.0f);
  answer_file_box("front.cam");
  choose(win, "View", "Reset from ...");
  TdgCameraAtts b = camera_of(win);
  // %g writes six significant digits, so the values read back are compared with a relative margin.
  // The extra 1e-6 keeps a margin even for an x near zero.
  EXPECT_NEAR(b.cam.x, a.cam.x, 1e-5 * std::abs(a.cam.x) + 1e-6);
  EXPECT_NEAR(b.cam.y, a.cam.y, 1e-5 * std::abs(a.cam.y));
  EXPECT_NEAR(b.cam.z, a.cam.z, 1e-5 * std::abs(a.cam.z));
  EXPECT_NEAR(b.up.y, a.up.y, 1e-5);
  EXPECT_NEAR(b.fov, a.fov, 1e-4);

  // The name given with its extension is not extended again; Cancel writes nothing.
  remove("front.cam");
  answer_file_box("side.cam");
  choose(win, "View", "Save as ...");
  EXPECT_TRUE(std::ifstream("side.cam").good());
  EXPECT_FALSE(std::ifstream("side.cam.cam").good());
  remove("side.cam");
  answer_file_box(nullptr);
  choose(win, "View", "Save as ...");
  struct stat st;
  EXPECT_NE(stat("default.cam", &st), 0);

  // "Save" keeps the camera for "Reset".
  choose(win, "View", "Save");
  // The eye is almost on the y axis, so up is z here; the usual y would run nearly along the line
  // of sight.
  set_camera(win, {0, 2, 0.01f}, {0, 0, 1});
  choose(win, "View", "Reset");
  EXPECT_NEAR(camera_of(win).cam.x, a.cam.x, 1e-6);
  EXPECT_NEAR(camera_of(win).cam.z, a.cam.z, 1e-6);
  xth::clear_watchdog();
}

TEST_F(GraphicsWindow, TruncatedAndForeignCameraFilesAreRefused)
{
  xth::watchdog(30);
  Widget win = window({});
  set_camera(win, {0, 0, 2});
  // Four files to refuse: one that stops after the third of seven lines, one without numbers, one
  // whose front distance 3 lies behind its back distance 1, and one with a field of view of 180,
  // where the tangent of the half-angle has no finite value.
  struct Case {
    const char *name, *text;
  } cases[] = {{"cut.cam", "1 2 3\n0 0 0\n1\n"},
               {"foreign.cam", "%!PS-Adobe-1.0\nshowpage\n"},
               {"bad.cam", "1 2 3\n0 0 0\n3\n1\n0 1 0\n0\n35\n"},
               {"wide.cam", "1 2 3\n0 0 0\n1\n3\n0 1 0\n0\n180\n"}};
  for (const Case &k : cases) {
    spit(k.name, k.text);
    answer_file_box(k.name);
    testing::internal::CaptureStdout();
    choose(win, "View", "Reset from ...");
    std::string out = testing::internal::GetCapturedStdout();
    // The refusal must name the file, and the camera must remain as it was set above.
    EXPECT_NE(out.find(k.name), std::string::npos) << k.name;
    EXPECT_EQ(camera_of(win).cam.z, 2.0f) << k.name;
    EXPECT_EQ(camera_of(win).fov, 35.0f) << k.name;
    // Removed at once because the answer takes the first entry listed; a leftover file could be
    // chosen in the next round.
    remove(k.name);
  }
  xth::clear_watchdog();
}

TEST_F(GraphicsWindow, HardCopiesRunInGhostscript)
{
  Widget win = window({});
  set_camera(win, {1, 1, 2});
  TdgVertex tri[3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
  int n = 3;
  TdgPolygonAtts pa{};
  pa.poly_color = {1, 0.5f, 0};
  TdgFlags pf = 1u << 1;
  TdgPolygon(XtGetTdgCtx(win), &n, tri, &pa, &pf);
  TdgUpdateDisplay(XtGetTdgCtx(win));
  struct Case {
    const char *entry, *name;
  } cases[] = {{"Hardcopy (B/W)", "bw"},
               {"Hardcopy (color)", "color"},
               {"Hardcopy (polygon outline)", "outline"}};
  for (const Case &k : cases) {
    xth::file_answer = k.name;
    // Standard input is swapped for a pipe holding one line, as the hard copy reads an answer from
    // there. Two bytes fit into the pipe, so the write does not block, and with the write end
    // closed a further read meets end of file instead of waiting.
    int saved = dup(0), p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(write(p[1], "0\n", 2), 2);
    close(p[1]);
    dup2(p[0], 0);
    close(p[0]);
    // Drops an end-of-file mark that stdio may still hold for stdin, which could stop it from
    // reading the new pipe.
    clearerr(stdin);
    testing::internal::CaptureStdout();
    choose(win, "View", k.entry);
    testing::internal::GetCapturedStdout();
    // The original input is put back before the checks, so that a failed one cannot leave the pipe
    // in place.
    dup2(saved, 0);
    close(saved);
    clearerr(stdin);
    std::string file = std::string(k.name) + ".ps";
    ASSERT_TRUE(std::ifstream(file).good()) << file;
    int gs = xth::ghostscript(file);
    // The result -2 means that the interpreter is missing; the test is then skipped, not failed.
    if (gs == -2)
      GTEST_SKIP() << "ghostscript is not installed";
    EXPECT_EQ(gs, 0) << xth::slurp(file + ".gs.log");
  }
}

TEST_F(GraphicsWindow, DisplayVectorsTwiceTogglesVectorsAndItsMark)
{
  Widget win = window({});
  set_camera(win, {0, 0, 2});
  TdgCtxPtr c = XtGetTdgCtx(win);
  TdgVertex v[2] = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
  int n = 2;
  TdgVectAtts va{};
  va.color_src = TdgSrcVector;
  va.vect_color = {0, 1, 0};
  TdgFlags vf = 3;
  TdgVector(c, &n, v, &va, &vf);
  TdgUpdateDisplay(c);
  xth::pump();
  Widget area = XtNameToWidget(win, "tdg");
  // Counts the pixels that are not black, which here are those of the drawn vector.
  auto lit = [&] {
    xth::Capture cap = xth::capture(area);
    return int(cap.rgb.size()) - xth::count(cap, 0x000000);
  };
  int shown = lit();
  EXPECT_GT(shown, 20);
  Widget m = menu(win, "View");
  Widget control = child_named(m, "Display control");
  ASSERT_NE(control, nullptr);
  Widget list = reinterpret_cast<CommandRec *>(control)->command.popup_widget;
  ASSERT_NE(list, nullptr);
  // Display control is entry 7 of the menu. Its first two sub-options start out marked and the
  // third does not.
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 7, 0), 1);
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 7, 1), 1);
  EXPECT_EQ(XtVyxMenuGetPopupChk(m, 7, 2), 0);
  for (int round = 0; round < 2; ++round) {
    xth::click(child_named(win, "View", vyxCommandWidgetClass), 5, 5);
    xth::move_to(control, 10, 5);
    xth::press(1);
    xth::release(1);
    ASSERT_TRUE(viewable(list));
    ListPart &l = reinterpret_cast<ListRec *>(list)->list;
    // Aims three pixels above the stored y of the first string, to hit that row.
    xth::click(list, 20, l.list_string_y[0] - 3);
    xth::pump();
    // The first round clears the mark and blanks the area; the second sets the mark and must light
    // as many pixels as before. Either choice also closes the pulldown.
    EXPECT_EQ(XtVyxMenuGetPopupChk(m, 7, 0), round == 0 ? 0 : 1);
    EXPECT_EQ(lit(), round == 0 ? 0 : shown) << round;
    EXPECT_FALSE(viewable(m));
  }
}

TEST_F(GraphicsWindow, SelectMessageOnAPlotWindowChangesOnlyTheTitle)
{
  Widget win = window({{"vyxHasXYPlot", True}, {"vyxHasGraphics", False}}, 420, 300);
  XtAddCallback(win, "selectCallback", on_select, nullptr);
  xth::pump();
  auto send = [&](int byte) {
    XEvent e{};
    // The command is the first byte of a client message: 2 selects and 1 deselects. With an empty
    // event mask the server sends it to the client that created the window, which is this process.
    e.xclient.type = ClientMessage;
    e.xclient.display = xth::display();
    e.xclient.window = XtWindow(win);
    e.xclient.format = 8;
    e.xclient.data.b[0] = char(byte);
    XSendEvent(xth::display(), XtWindow(win), False, NoEventMask, &e);
    xth::pump();
  };
  // The layout manager selects a new selectable window; start from a deselected one.
  send(1);
  // Creation may already have raised the select callback, so counting starts after the
  // deselection.
  rep.selects = 0;
  xth::Capture before = xth::capture(win);
  send(2);
  EXPECT_EQ(rep.selects, 1);
  EXPECT_EQ(part(win).selected, 1);
  xth::Capture after = xth::capture(win);
  VyxTdgPart &t = part(win);
  int changed = 0, outside = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x)
      if (before.at(x, y) != after.at(x, y)) {
        ++changed;
        // The bounds are strict, so a changed pixel on the edge of the title rectangle counts as
        // outside.
        bool in_title = x > t.label_x && x < t.label_x + t.label_width && y > t.label_y &&
                        y < t.label_y + t.label_height;
        outside += !in_title;
      }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(outside, 0);
  send(1);
  // Deselecting reports nothing, and the image must return to the earlier one pixel for pixel.
  EXPECT_EQ(rep.selects, 1);
  EXPECT_EQ(xth::capture(win), before);
}

TEST_F(GraphicsWindow, CloseGripDestroysItsWindowOnly)
{
  Widget a = window({}, 300, 300, "a");
  Widget b = window({}, 300, 300, "b");
  Widget bare = window({{"vyxHasClose", False}}, 300, 300, "bare");
  // A window without a close grip has nothing to hang the callback on and answers 0, so the null
  // tag is not used.
  EXPECT_EQ(VyxTdgAddDestroyCallback(bare, close_pressed, nullptr), 0);
  ASSERT_EQ(VyxTdgAddDestroyCallback(a, close_pressed, const_cast<char *>("closed a")), 1);
  xth::click(XtNameToWidget(a, "closeGrip"), 5, 5);
  // Xt puts off freeing a widget destroyed inside a callback until the event has been dispatched,
  // so the lookups come after the events are handled.
  xth::pump();
  EXPECT_EQ(rep.tags, std::vector<std::string>{"closed a"});
  EXPECT_EQ(XtNameToWidget(toplevel, "a"), nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "b"), b);
  EXPECT_EQ(XtNameToWidget(toplevel, "bare"), bare);
  // A widget outside any graphics window destroys nothing.
  VyxTdgDestroy(toplevel);
  xth::pump();
  EXPECT_EQ(XtNameToWidget(toplevel, "b"), b);
}

TEST_F(GraphicsWindow, AxisTriadFollowsTheCamera)
{
  Widget win = window({});
  set_camera(win, {0, 0, 2});
  xth::click(XtNameToWidget(win, "axisGrip"), 5, 5);
  xth::pump();
  Widget axis = XtNameToWidget(win, "axis");
  ASSERT_TRUE(viewable(axis));
  constexpr uint32_t ink = 0xFF7200;
  // 100 x 100: origin (50, 50), axes 25 long.
  xth::Capture c = xth::capture(axis);
  // The samples lie 12 pixels from the origin, about half way along an axis of 25. Screen y grows
  // downwards, so "up" is 38; the opposite points must be free, which rules out a reversed axis.
  EXPECT_EQ(c.at(62, 50), ink) << "X to the right";
  EXPECT_EQ(c.at(50, 38), ink) << "Y up";
  EXPECT_NE(c.at(38, 50), ink);
  EXPECT_NE(c.at(50, 62), ink);
  // From +x with y up, X points at the viewer and Z to the left.
  set_camera(win, {2, 0, 0});
  // A capture is a snapshot, so a new one is taken after the camera has moved.
  c = xth::capture(axis);
  EXPECT_EQ(c.at(38, 50), ink) << "Z to the left";
  EXPECT_EQ(c.at(50, 38), ink) << "Y up";
  EXPECT_NE(c.at(62, 50), ink);
  xth::screenshot(c, "vyxtdg_axis_triad");
  // The grip hides it again.
  xth::click(XtNameToWidget(win, "axisGrip"), 5, 5);
  EXPECT_FALSE(viewable(axis));
}

} // namespace

namespace {

TEST_F(GraphicsWindow, FilePulldownWritesThePlotDataAndPostscript)
{
  float x[] = {0, 1, 2.5f}, y[] = {10, 20, 15};
  Widget win = window({{"vyxHasXYPlot", True},
                       {"vyxHasGraphics", False},
                       {"vyxXYNumPoints", 3},
                       {"vyxXValues", reinterpret_cast<XtArgVal>(x)},
                       {"vyxYValues", reinterpret_cast<XtArgVal>(y)},
                       {"vyxTitle", reinterpret_cast<XtArgVal>("Load (kN)")}},
                      420, 320);
  // A name without extension gets one, here "curve.xy", while "curve.ps" below is used as it
  // stands.
  xth::file_answer = "curve";
  choose(win, "File", "ASCII");
  EXPECT_EQ(xth::slurp("curve.xy"), "0 10\n1 20\n2.5 15\n");
  xth::file_answer = "curve.ps";
  choose(win, "File", "PostScript");
  std::string ps = xth::slurp("curve.ps");
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n0 0 translate\n/line {", 0),
            0u);
  // Parentheses delimit PostScript strings, so those in the title must be written with a
  // backslash.
  EXPECT_NE(ps.find("(Load \\(kN\\)) show\n"), std::string::npos);
  // The expected ending is 16 characters long, 7 for the first line and 9 for the second.
  EXPECT_EQ(ps.substr(ps.size() - 16), "stroke\nshowpage\n");
  EXPECT_FALSE(std::ifstream("curve.ps.ps").good());
  int gs = xth::ghostscript("curve.ps");
  if (gs != -2) {
    EXPECT_EQ(gs, 0) << xth::slurp("curve.ps.gs.log");
  }
  // New data reach the plot through the window.
  float y2[] = {1, 2, 3};
  // Only the y values are replaced, so the next file pairs them with the old x values 0, 1 and
  // 2.5.
  XtVaSetValues(win, "vyxYValues", y2, nullptr);
  xth::file_answer = "again.xy";
  choose(win, "File", "ASCII");
  EXPECT_EQ(xth::slurp("again.xy"), "0 1\n1 2\n2.5 3\n");
  // A file that cannot be made is said and nothing is written.
  xth::file_answer = "no/such/dir/curve";
  testing::internal::CaptureStdout();
  choose(win, "File", "ASCII");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file no/such/dir/curve.xy\n");
}

TEST_F(GraphicsWindow, LegendComesAndGoesWithTheContourSwitch)
{
  Widget win = window({}, 500, 420);
  Widget area = XtNameToWidget(win, "tdg");
  int full = area->core.width;
  Pixel colors[] = {0xff0000, 0x00ff00, 0x0000ff};
  float values[] = {0, 1, 2, 3};
  // The values bound the colour bands, so there is one more value than colours: 4 for 3 here, and
  // 3 for 2 in the later change.
  XtVaSetValues(win, "vyxHasContour", True, "vyxTdgNumCon", 3, "vyxTdgNumVals", 4,
                "vyxTdgConColors", colors, "vyxTdgConVals", values, "vyxNewContourData", True,
                nullptr);
  xth::pump();
  Widget legend = XtNameToWidget(win, "contour");
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(xth::get_int(legend, "vyxFacetWidth"), 5);
  // The legend stands to the left of the area, which gives up the legend's width and a gap of 2
  // and moves right by as much.
  EXPECT_EQ(area->core.width, full - legend->core.width - 2);
  EXPECT_EQ(area->core.x, legend->core.x + legend->core.width + 2);
  float more[] = {-1, 0, 1};
  Pixel two[] = {0x111111, 0x222222};
  XtVaSetValues(win, "vyxTdgNumCon", 2, "vyxTdgNumVals", 3, "vyxTdgConColors", two, "vyxTdgConVals",
                more, nullptr);
  int n = 0;
  float *v = nullptr;
  Pixel *c = nullptr;
  // The legend itself is asked, which shows that data set on the window is passed on to it.
  XtDPGetLevelInfo(legend, &n, &v, &c);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(v[0], -1.0f);
  EXPECT_TRUE(xth::screenshot(xth::capture(win), "vyxtdg_legend_window"));
  // Switching the contour off removes the legend and gives the area its full width back.
  XtVaSetValues(win, "vyxHasContour", False, nullptr);
  xth::pump();
  EXPECT_EQ(XtNameToWidget(win, "contour"), nullptr);
  EXPECT_EQ(area->core.width, full);
}

} // namespace
