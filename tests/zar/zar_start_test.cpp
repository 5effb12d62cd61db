// The modeler started under a virtual display, watched from another client: where its title
// bar, view panel, selection panel, collection list and menus stand, the model windows of its
// "-f" scripts and of "testMenu", and how "end" ends it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Xtk/test/xtest_host.h"

extern char **environ;

namespace {

// Position and size as X reports them: x and y are relative to the parent window, w and h leave
// out the border.
struct Box {
  int x, y, w, h;
};

std::string
describe(const std::vector<Box> &boxes)
{
  std::ostringstream s;
  for (const Box &b : boxes)
    s << "(" << b.x << "," << b.y << " " << b.w << "x" << b.h << ") ";
  return s.str();
}

/// One run of the modeler in a home directory of its own, ended when the test ends.
class ZarRun {
public:
  ZarRun(const std::vector<std::string> &args,
         const std::string &user_resources = "",
         const std::vector<std::pair<std::string, std::string>> &files = {})
  {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/zar_home_XXXXXX";
    home_ = mkdtemp(tmpl);
    if (!user_resources.empty())
      std::ofstream(home_ + "/Zar") << user_resources;
    for (const auto &[name, text] : files) {
      std::ofstream(home_ + "/" + name) << text;
      made_.push_back(home_ + "/" + name);
    }
    out_ = home_ + "/out.txt";
    std::vector<std::string> env_store;
    // The inherited HOME is dropped before the new one is appended; with both present, a lookup
    // would normally find the first, and the modeler would use the real home directory.
    for (char **e = environ; *e; ++e)
      if (std::string(*e).rfind("HOME=", 0) != 0)
        env_store.emplace_back(*e);
    env_store.push_back("HOME=" + home_);
    // The pointers are taken only once env_store is complete: a later push_back could move the
    // strings and leave them dangling. The argv list below follows the same rule, and both end in
    // a null pointer.
    std::vector<char *> env;
    for (auto &s : env_store)
      env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> all{ZAR_PROGRAM};
    // A leading "@" stands for the run's home directory, whose name is not known to the caller:
    // "@a.mod" becomes home_ + "/a.mod".
    for (const std::string &a : args)
      all.push_back(a.rfind("@", 0) == 0 ? home_ + "/" + a.substr(1) : a);
    std::vector<char *> argv;
    for (auto &s : all)
      argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The order matters: stdout is opened on the file first, then stderr is made a copy of it, so
    // output() returns both streams.
    posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addchdir_np(&fa, home_.c_str());
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), env.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~ZarRun()
  {
    // The guard is essential: kill(-1, ...) would signal every process the user may signal. pid_
    // is -1 when the spawn failed or wait_exit has already collected the program.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    // rmdir removes only an empty directory, so the files go first, after the program has ended. A
    // test that makes the modeler write further files has to delete them itself.
    for (const std::string &f : made_)
      std::remove(f.c_str());
    std::remove((home_ + "/Zar").c_str());
    std::remove(out_.c_str());
    rmdir(home_.c_str());
  }
  std::string output() const
  {
    return xth::slurp(out_);
  }
  const std::string &home() const
  {
    return home_;
  }

  /// The layout manager's window once at least `kids` children stand; 0 after 15 seconds.
  Window wait_started(size_t kids = 11)
  {
    // 300 tries of 50 ms make the 15 seconds. The default of 11 children is seven menus, the title
    // bar, two panels and the collection list; a test that expects model windows adds one for
    // each.
    for (int tries = 0; tries < 300; ++tries) {
      Window rem = find_rem(xth::display());
      if (rem && children(rem).size() >= kids) {
        // Let the last panels settle.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return rem;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  /// The exit status once the program ended by itself within the seconds given; -1 if not.
  int wait_exit(int seconds)
  {
    // Twenty polls of 50 ms make one second.
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The process is collected here, so its number may be reused; clearing pid_ keeps the
        // destructor from signalling a stranger.
        pid_ = -1;
        // Death by signal is reported as in a shell, for example 143 for SIGTERM (15), so it can't
        // pass for a status of 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  // Only viewable windows are returned, so unmapped ones count neither for wait_started nor for
  // the layout checks. The order is X's stacking order, not the position on screen, which is why
  // menus() sorts.
  std::vector<Box> children(Window rem) const
  {
    Display *d = xth::display();
    std::vector<Box> boxes;
    Window root_w, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, rem, &root_w, &parent, &kids, &n))
      return boxes;
    for (unsigned i = 0; i < n; i++) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
        boxes.push_back({a.x, a.y, a.width, a.height});
    }
    if (kids)
      XFree(kids);
    return boxes;
  }
  Box geometry(Window w) const
  {
    XWindowAttributes a{};
    XGetWindowAttributes(xth::display(), w, &a);
    return {a.x, a.y, a.width, a.height};
  }
  xth::Capture capture(Window w) const
  {
    Box b = geometry(w);
    return xth::capture(w, b.w, b.h);
  }

private:
  // Looks among the root's direct children for a window of class "Zar" and returns that window's
  // first child. The result is 0 while the outer window exists without a child, so wait_started
  // keeps polling.
  Window find_rem(Display *d) const
  {
    Window root_w, parent, *kids = nullptr;
    unsigned n = 0;
    XSync(d, False);
    if (!XQueryTree(d, DefaultRootWindow(d), &root_w, &parent, &kids, &n))
      return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; i++) {
      XClassHint hint{};
      if (XGetClassHint(d, kids[i], &hint)) {
        if (hint.res_class && std::string(hint.res_class) == "Zar") {
          Window r2, p2, *sub = nullptr;
          unsigned m = 0;
          if (XQueryTree(d, kids[i], &r2, &p2, &sub, &m) && m > 0)
            found = sub[0];
          if (sub)
            XFree(sub);
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    }
    if (kids)
      XFree(kids);
    return found;
  }

  std::string home_, out_;
  std::vector<std::string> made_;
  pid_t pid_ = -1;
};

class ZarStart : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The display is opened before a test body creates its ZarRun, whose window queries need it.
    // The run is local to the body, so it is destroyed before TearDown closes the display.
    ASSERT_TRUE(xth::open(1, 1));
  }
  void TearDown() override
  {
    xth::close();
  }
};

bool
has_box(const std::vector<Box> &boxes, auto pred)
{
  for (const Box &b : boxes)
    if (pred(b))
      return true;
  return false;
}

/// The menus along the top, left to right (the title bar stands right of them).
std::vector<Box>
menus(const std::vector<Box> &boxes)
{
  std::vector<Box> m;
  // The title bar also stands at y = 10, so the height tells them apart: only boxes taller than 60
  // pixels are taken as menus.
  for (const Box &b : boxes)
    if (b.y == 10 && b.h > 60)
      m.push_back(b);
  std::sort(m.begin(), m.end(), [](const Box &p, const Box &q) { return p.x < q.x; });
  return m;
}

constexpr uint32_t kGreyed = 0xb22222;    // FireBrick: an option that is not available
constexpr uint32_t kAvailable = 0x191970; // MidnightBlue

/// For each option row of the menu (the title row left out): 1 when its label is drawn in the
/// available colour only, 0 in the greyed colour only, -1 otherwise.
std::vector<int>
row_states(const xth::Capture &c, const Box &menu, int rows)
{
  std::vector<int> states;
  // Rows are taken as equally high, with rows counting the title: a menu 180 pixels high with 9
  // rows gives 20 each, and option 1 covers offsets 20 to 39. The result has rows - 1 entries.
  const int h = menu.h / rows;
  for (int r = 1; r < rows; ++r) {
    const int grey = xth::count(c, kGreyed, nullptr, menu.x, menu.y + r * h, menu.w, h);
    const int blue = xth::count(c, kAvailable, nullptr, menu.x, menu.y + r * h, menu.w, h);
    // A row showing both colours, or neither, gives -1, so it matches no expected state and the
    // comparison fails.
    states.push_back(grey == 0 && blue > 0 ? 1 : grey > 0 && blue == 0 ? 0 : -1);
  }
  return states;
}

/// Presses and releases button 1 at (x, y) of the window.
void
click_at(Window w, int x, int y)
{
  Display *d = xth::display();
  int rx = 0, ry = 0;
  Window child = 0;
  // The fake motion event takes root coordinates, so the point is translated from the window's own
  // first.
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  // The release is delayed by 30 ms after the press.
  XTestFakeButtonEvent(d, 1, False, 30);
  XSync(d, False);
}

/// A model window: the resources make it 600 by 600 pixels, more than any panel.
int
model_windows(const std::vector<Box> &boxes)
{
  // The limit of 550 leaves some slack below the 600 pixels asked for.
  return int(std::count_if(boxes.begin(), boxes.end(),
                           [](const Box &b) { return b.w >= 550 && b.h >= 550; }));
}

TEST_F(ZarStart, PanelsAndMenusStandWhereTheirConstraintsPutThem)
{
  ZarRun run({});
  Window rem = run.wait_started();
  ASSERT_NE(rem, 0u) << run.output();
  const Box r = run.geometry(rem);
  const std::vector<Box> kids = run.children(rem);
  const std::string all = describe(kids);
  // Right-hand constraints are checked on the right edge, x + w: in a window 1000 pixels wide it
  // must lie at 950, whatever the panel's own width.
  EXPECT_TRUE(has_box(kids, [&](const Box &b) { return b.y == 10 && b.x + b.w == r.w - 50; }))
      << "no title bar 50 pixels from the right, 10 from the top: " << all;
  EXPECT_TRUE(has_box(kids, [&](const Box &b) { return b.y == 50 && b.x + b.w == r.w - 50; }))
      << "no selection panel 50 from the right and the top: " << all;
  EXPECT_TRUE(has_box(kids, [](const Box &b) { return b.y == 350; }))
      << "no view panel 350 from the top: " << all;
  // Here it is the upper left corner that is compared, 150 pixels in from both edges.
  EXPECT_TRUE(has_box(kids, [&](const Box &b) { return b.x == r.w - 150 && b.y == r.h - 150; }))
      << "no collection list at 150 from the right and bottom edges: " << all;
  EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](const Box &b) { return b.y == 10; }), 8)
      << "seven menus and the title bar along the top: " << all;
  EXPECT_EQ(model_windows(kids), 0) << all;
  const xth::Capture c = run.capture(rem);
  xth::screenshot(c, "zar_start");
  // Labels of options that are not available are greyed: reading, making and ending are
  // available, and so is every translation; what needs a model or a selection is not.
  const std::vector<Box> m = menus(kids);
  ASSERT_EQ(m.size(), 7u) << all;
  // Nine rows are the title and eight options; the last option is "end", which another test
  // clicks.
  EXPECT_EQ(row_states(c, m[0], 9), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(row_states(c, m[1], 9), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row_states(c, m[6], 13), (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(run.output().find("HANDLER"), std::string::npos) << run.output();
}

const char *const kSquare = "define point a = { 0 0 0 }\n"
                            "define point b = { 1 0 0 }\n"
                            "define point c = { 1 1 0 }\n"
                            "define line ab = { a b }\n";

TEST_F(ZarStart, EveryScriptOpensAWindowAndAMissingOneOpensNone)
{
  // The four -f options cover a good script, a missing one, another good one and a last -f without
  // a value, which must only produce the notice checked below.
  ZarRun run({"-f", "@a.mod", "-f", "@nothere.mod", "-f", "@b.mod", "-f"}, "",
             {{"a.mod", kSquare}, {"b.mod", kSquare}});
  // 13 children are the usual 11 plus the two model windows.
  Window rem = run.wait_started(13);
  ASSERT_NE(rem, 0u) << run.output();
  // Gives a wrongly opened third window time to show before exactly two are counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::vector<Box> kids = run.children(rem);
  EXPECT_EQ(model_windows(kids), 2) << describe(kids);
  const xth::Capture c = run.capture(rem);
  xth::screenshot(c, "zar_two_models");
  const std::vector<Box> m = menus(kids);
  ASSERT_EQ(m.size(), 7u) << describe(kids);
  EXPECT_EQ(row_states(c, m[0], 9), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}))
      << "a model makes every option of the main menu available";
  const std::string out = run.output();
  EXPECT_NE(out.find("zar: -f needs a value; ignored"), std::string::npos) << out;
}

TEST_F(ZarStart, EchoFileAndTheNoticeWhenItCannotBeMade)
{
  {
    // Each run lives in a block of its own and is ended before the next starts; otherwise find_rem
    // could pick up the window of the earlier run, which has the same class.
    ZarRun run({"-echo", "/nonexistent/dir/log"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_NE(run.output().find("Error/Info messages being sent to stdout"), std::string::npos);
  }
  {
    // The same unusable path as above, but the later -noecho must keep the notice away; the other
    // options must not stop the start.
    ZarRun run({"-echo", "/nonexistent/dir/log", "-noecho", "-mf", "2", "-sync", "-err"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_EQ(run.output().find("Error/Info messages being sent to stdout"), std::string::npos);
  }
  {
    // A file that can be made receives the diagnostics; nothing is noticed.
    ZarRun run({"-echo", "@echo.txt", "-f", "@missing.mod"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_EQ(run.output().find("Error/Info messages being sent to stdout"), std::string::npos);
    struct stat st {};
    EXPECT_EQ(stat((run.home() + "/echo.txt").c_str(), &st), 0);
    // The modeler made this file, so it is not in made_; left in place, it would keep the
    // destructor from removing the directory.
    std::remove((run.home() + "/echo.txt").c_str());
  }
  {
    // -echo comes last and so has no value; neither it nor the unknown option may prevent the
    // start.
    ZarRun run({"-unknown", "-echo"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_NE(run.output().find("zar: -echo needs a value; ignored"), std::string::npos)
        << run.output();
  }
}

TEST_F(ZarStart, EndWithoutUnsavedModelsEndsAtOnceWithStatusZero)
{
  ZarRun run({});
  Window rem = run.wait_started();
  ASSERT_NE(rem, 0u) << run.output();
  const std::vector<Box> m = menus(run.children(rem));
  ASSERT_EQ(m.size(), 7u);
  // Row 0 is the title, so row 8 is the last of nine. Half a row more hits its middle: with rows
  // of 20 pixels the click lands 170 below the menu's top.
  const int row = m[0].h / 9;
  click_at(rem, m[0].x + m[0].w / 2, m[0].y + 8 * row + row / 2);
  // Only an exit by itself with status 0 passes: a timeout gives -1 and a crash 128 plus the
  // signal number.
  EXPECT_EQ(run.wait_exit(10), 0) << run.output();
}

} // namespace
