// The fracture program started under a virtual display, watched from another client: where
// its fixed windows stand, the colours of its first message and of the modelling window, its
// echo and resource options.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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
  VeldrixRun(const std::vector<std::string> &args, const std::string &user_resources = "")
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
    std::remove((home_ + "/Veldrix").c_str());
    std::remove(out_.c_str());
    rmdir(home_.c_str());
  }
  std::string output() const { return xth::slurp(out_); }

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
  int green_pixels(Window rem) const { return xth::count(capture(rem), 0x007722); }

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
  void SetUp() override { ASSERT_TRUE(xth::open(1, 1)); }
  void TearDown() override { xth::close(); }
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

} // namespace
