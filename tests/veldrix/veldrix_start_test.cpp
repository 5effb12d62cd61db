// The fracture program started under a virtual display, watched from another client: where
// its fixed windows stand, the colours of its first message and of the modelling window, its
// echo and resource options; and one run driven by clicks and keys from that client, from the
// first menu through the file boxes to the end of the program.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Xtk/test/xtest_host.h"

extern char **environ;

namespace {

struct Box {
  int x, y, w, h;
};

/// One run of the program in a home directory of its own, ended when the test ends.
class VeldrixRun {
public:
  /// With in_home, the program works in its home directory.
  VeldrixRun(const std::vector<std::string> &args,
             const std::string &user_resources = "",
             bool in_home = false)
  {
    char tmpl[] = "/tmp/veldrix_home_XXXXXX";
    home_ = mkdtemp(tmpl);
    if (!user_resources.empty())
      std::ofstream(home_ + "/Veldrix") << user_resources;
    out_ = home_ + "/out.txt";
    std::vector<std::string> env_store;
    for (char **e = environ; *e; ++e)
      if (std::string(*e).rfind("HOME=", 0) != 0)
        env_store.emplace_back(*e);
    env_store.push_back("HOME=" + home_);
    std::vector<char *> env;
    for (auto &s : env_store)
      env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> all{VELDRIX_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &s : all)
      argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    if (in_home)
      posix_spawn_file_actions_addchdir_np(&fa, home_.c_str());
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), env.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  ~VeldrixRun()
  {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  std::string output() const
  {
    return xth::slurp(out_);
  }
  const std::string &home() const
  {
    return home_;
  }
  /// The program's exit status once it ended within the time (ms), else -1.
  int wait_exit(int ms)
  {
    for (int t = 0; t < ms && pid_ > 0; t += 50) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

  /// The layout manager's window once the program's windows and its first message stand;
  /// 0 after 10 seconds.
  Window wait_started()
  {
    Display *d = xth::display();
    for (int tries = 0; tries < 200; ++tries) {
      Window rem = find_rem(d);
      if (rem && children(rem).size() >= 4 && green_pixels(rem) > 0)
        return rem;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  /// Geometry of the manager's child windows, relative to the manager.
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
  int green_pixels(Window rem) const
  {
    return xth::count(capture(rem), 0x007722);
  }

private:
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
        if (hint.res_class && std::string(hint.res_class) == "Veldrix" &&
            kids[i] != XtWindow(xth::shell())) {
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
  pid_t pid_ = -1;
};

class VeldrixStart : public ::testing::Test {
protected:
  void SetUp() override
  {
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

TEST_F(VeldrixStart, FixedWindowsStandWhereTheirConstraintsPutThem)
{
  VeldrixRun run({});
  Window rem = run.wait_started();
  ASSERT_NE(rem, 0u) << run.output();
  const Box r = run.geometry(rem);
  const std::vector<Box> kids = run.children(rem);
  EXPECT_TRUE(has_box(kids, [&](const Box &b) { return b.y == 10 && b.x + b.w == r.w - 10; }))
      << "no title bar 10 pixels from the right and top edges";
  EXPECT_TRUE(has_box(kids, [](const Box &b) { return b.y == 250; })) << "no view panel at 250";
  Box modeling{};
  for (const Box &b : kids)
    if (b.x == 10 && b.y == 280)
      modeling = b;
  ASSERT_GT(modeling.w, 20) << "no modelling window 10 from the left and 280 from the top";

  xth::Capture c = run.capture(rem);
  xth::screenshot(c, "veldrix_start");
  // The drawing area's black background in the middle of the modelling window.
  EXPECT_EQ(c.at(modeling.x + modeling.w / 2, modeling.y + modeling.h / 2), 0x000000u);
  // The first message in the information colour in the lower half, at the left.
  XRectangle green{};
  ASSERT_GT(xth::count(c, 0x007722, &green), 0);
  EXPECT_GT(green.y, r.h / 2);
  EXPECT_LT(green.x, r.w / 2);
  EXPECT_EQ(run.output().find("HANDLER"), std::string::npos);
}

TEST_F(VeldrixStart, UserResourceFileOverridesTheBuiltInLines)
{
  VeldrixRun run({}, "*viewSpec.vertDist: 123\n");
  Window rem = run.wait_started();
  ASSERT_NE(rem, 0u) << run.output();
  const std::vector<Box> kids = run.children(rem);
  EXPECT_TRUE(has_box(kids, [](const Box &b) { return b.y == 123; }));
  EXPECT_FALSE(has_box(kids, [](const Box &b) { return b.y == 250; }));
}

TEST_F(VeldrixStart, AMagnificationFactorThatIsNoNumberWarnsNamingIt)
{
  VeldrixRun run({}, "*magFactor: abc\n");
  ASSERT_NE(run.wait_started(), 0u) << run.output();
  const std::string out = run.output();
  EXPECT_NE(out.find("abc"), std::string::npos) << out;
  EXPECT_NE(out.find("Float"), std::string::npos) << out;
}

TEST_F(VeldrixStart, EchoOptions)
{
  {
    VeldrixRun run({"-echo", "/nonexistent/x"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_NE(run.output().find("Error/Info messages being sent to stdout"), std::string::npos);
  }
  {
    VeldrixRun run({"-echo"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_EQ(run.output().find("Error/Info messages being sent to stdout"), std::string::npos);
  }
  {
    // Honoured after the first argument: a synchronous connection, and the toolkit's own
    // options.
    VeldrixRun run({"-noecho", "-sync", "-err"});
    ASSERT_NE(run.wait_started(), 0u) << run.output();
    EXPECT_EQ(run.output().find("veldrix.exe -help"), std::string::npos);
  }
}

/// Children of a window that are mapped, with their geometry relative to it.
std::vector<std::pair<Window, Box>>
mapped_children(Window w)
{
  Display *d = xth::display();
  std::vector<std::pair<Window, Box>> out;
  Window root_w, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root_w, &parent, &kids, &n))
    return out;
  for (unsigned i = 0; i < n; i++) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
      out.push_back({kids[i], {a.x, a.y, a.width, a.height}});
  }
  if (kids)
    XFree(kids);
  return out;
}

/// The mapped child of the manager whose corner stands at (x, y), or 0.
Window
child_at(Window rem, int x, int y)
{
  for (auto &[w, b] : mapped_children(rem))
    if (b.x == x && b.y == y)
      return w;
  return 0;
}

/// The same, waited for up to 10 seconds.
Window
wait_child_at(Window rem, int x, int y)
{
  for (int tries = 0; tries < 200; ++tries) {
    if (Window w = child_at(rem, x, y))
      return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

/// A button-1 click through the server at (x, y) of the window.
void
click_in(Window w, int x, int y)
{
  Display *d = xth::display();
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST_F(VeldrixStart, DrivenFromOutsideReadsAGeometryFileWritesAModelFileAndEnds)
{
  VeldrixRun run({}, "", true);
  std::filesystem::copy_file(VELDRIX_SCRIPTS "/box.dat", run.home() + "/box.dat");
  Window rem = run.wait_started();
  ASSERT_NE(rem, 0u) << run.output();
  Window menu = wait_child_at(rem, 10, 10);
  ASSERT_NE(menu, 0u) << "no first menu at (10, 10)";
  const Box m = run.geometry(menu);
  // Ten options of one height: "Read Geometry File" is the second.
  click_in(menu, m.w / 2, m.h * 3 / 20);
  Window box = wait_child_at(rem, 150, 100);
  ASSERT_NE(box, 0u) << "no file box at (150, 100)";
  // The box's scroll box: its list of the working directory's geometry files (box.dat alone),
  // the scroll bar, then Accept and Cancel below.
  std::vector<std::pair<Window, Box>> parts = mapped_children(box);
  ASSERT_EQ(parts.size(), 1u);
  Window scroll = parts[0].first;
  Window list = 0, accept = 0;
  for (auto &[w, b] : mapped_children(scroll)) {
    if (b.x == 5 && b.y == 5)
      list = w;
    if (b.x == 5 && b.y > 5)
      accept = w;
  }
  ASSERT_TRUE(list && accept);
  click_in(list, 20, 8);
  click_in(accept, 10, 10);
  for (int tries = 0; tries < 200 && child_at(rem, 150, 100) != 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(child_at(rem, 150, 100), 0u) << "the file box stays up";
  // "Write VELDRIX File": the output box, with a field for the name.
  click_in(menu, m.w / 2, m.h * 9 / 20);
  box = wait_child_at(rem, 150, 100);
  ASSERT_NE(box, 0u) << "no output box at (150, 100)";
  // Its scroll box: the list, the prompt, the field preset to the model name, Accept, Cancel.
  parts = mapped_children(box);
  ASSERT_EQ(parts.size(), 1u);
  Window field = 0;
  accept = 0;
  for (auto &[w, b] : mapped_children(parts[0].first)) {
    if (b.x == 5 && b.h < 30 && b.w > 60 && b.y > 205)
      field = w;
    if (b.x == 5 && b.w < 60 && b.y > 205)
      accept = w;
  }
  ASSERT_TRUE(field && accept);
  // A click past the text puts the cursor at its end; the preset "box" goes key by key.
  click_in(field, run.geometry(field).w - 6, 12);
  for (int k = 0; k < 3; k++) {
    xth::key(XK_BackSpace, true);
    xth::key(XK_BackSpace, false);
  }
  xth::type("m1");
  XSync(xth::display(), False);
  click_in(accept, 10, 10);
  const std::string written = run.home() + "/m1.fys";
  for (int tries = 0; tries < 100 && !std::filesystem::exists(written); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(written)) << run.output();
  EXPECT_NE(xth::slurp(written).find("This file contains red & att data"), std::string::npos);
  Display *d = xth::display();
  xth::screenshot(xth::capture(DefaultRootWindow(d), DisplayWidth(d, DefaultScreen(d)),
                               DisplayHeight(d, DefaultScreen(d))),
                  "veldrix_smoke_screen");
  // "end" on the model just written ends the program at once.
  click_in(menu, m.w / 2, m.h * 19 / 20);
  EXPECT_EQ(run.wait_exit(10000), 0) << run.output();
}

} // namespace
