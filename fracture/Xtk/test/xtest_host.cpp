/*
 * Drives real Xt widgets on a live X display and reads back what they drew. One shared State holds
 * the application context, display and shell; open() fills it and close() empties it, so input,
 * pumping and pixel probes belong between the two. XTest input goes through the server and is then
 * pumped into the widgets, while send_button() dispatches directly. X errors and uncaught toolkit
 * warnings become test failures through the installed handlers. A detached thread ends the process
 * when a deadline passes, whatever the main thread is doing.
 */
#include <gtest/gtest.h>

#include "Xtk/test/xtest_host.h"

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

#include "Xtk/rem.h"
#include "Xtk/xtk_host.h"

namespace xth {
namespace {

// The pointers in fallback refer to the characters owned by resource_lines, so the two are rebuilt
// together and the lines must stay unchanged while Xt may read them. scripted counts the run_fn()
// calls in progress.
struct State {
  XtAppContext app = nullptr;
  Display *dpy = nullptr;
  Widget shell = nullptr;
  bool catching = false;
  int scripted = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> resource_lines;
  std::vector<String> fallback;
};

State &
st()
{
  static State s;
  return s;
}

const char *const base_fallback[] = {
    "*TdGraphics.background:\tblack",     "*minThreshold:\t        0.1",
    "*maxThreshold:\t        1.0",        "*tdgLight0:\t        0.0 0.0 -1.0",
    "*tdgLight1:\t       -1.0 -0.5 -1.0", "*tdgLight2:\t        1.0 0.5 -1.0",
    "*tdgUsePixmap:             True",    "*vyxColorFile: /usr/share/X11/rgb.txt",
};

// Returning lets the program go on after the failure is recorded; Xlib's default handler would
// exit the process.
int
x_error(Display *dpy, XErrorEvent *e)
{
  char text[256];
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  ADD_FAILURE() << "X error: " << text << " (request " << int(e->request_code) << "."
                << int(e->minor_code) << ")";
  return 0;
}

// Builds "name/type/class: text", with the toolkit's default message as the format. Parameters
// past the tenth are dropped, and unused slots stay null.
void
xt_warning(String name, String type, String cls, String deflt, String *params, Cardinal *nparams)
{
  char text[1024];
  String p[10] = {};
  for (Cardinal i = 0; i < *nparams && i < 10; ++i)
    p[i] = params[i];
  snprintf(text, sizeof text, deflt ? deflt : "", p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7],
           p[8], p[9]);
  std::string msg = std::string(name ? name : "") + "/" + (type ? type : "") + "/" +
                    (cls ? cls : "") + ": " + text;
  if (st().catching)
    st().warnings.push_back(msg);
  else
    ADD_FAILURE() << "toolkit warning: " << msg;
}

void
xt_warning_plain(String msg)
{
  if (st().catching)
    st().warnings.push_back(msg ? msg : "");
  else
    ADD_FAILURE() << "toolkit warning: " << (msg ? msg : "");
}

// Owns the function allocated by at() and deletes it after the call. The counter is not a flag
// because fn may run a nested loop in which another timeout fires: the depth goes 1, 2, 1, and
// pump() stays passive until the outer function ends.
void
run_fn(XtPointer data, XtIntervalId *)
{
  auto *fn = static_cast<std::function<void()> *>(data);
  // Input made here is left to the loop that is running: pumping would take its events.
  ++st().scripted;
  (*fn)();
  --st().scripted;
  delete fn;
}

// The watchdog runs on a thread of its own, so that it ends a test however the test hangs: in a
// nested event loop, in a wait for the server or outside the toolkit. Every test has a limit
// (FR_TEST_LIMIT seconds, 60 by default: below the limit of the test runner); watchdog() sets a
// shorter one for a nested loop.
class Watchdog {
public:
  // Members are initialised in the order of their declaration, so thread_ must stay last: run()
  // uses the mutex, the condition and the deadline at once.
  Watchdog() : thread_([this] { run(); })
  {
    thread_.detach();
  }
  // Replaces any earlier deadline and wakes the thread to wait for the new one. Only the pointer
  // what is kept, so the text must outlive the deadline; the callers here pass string literals.
  void arm(std::chrono::steady_clock::time_point deadline, const char *what)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    deadline_ = deadline;
    what_ = what;
    wake_.notify_all();
  }
  void disarm()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    deadline_.reset();
    wake_.notify_all();
  }

private:
  // The mutex is held except while waiting, so arm() and disarm() can change the deadline only
  // during a wait. Each wake-up goes back to the top and reads the deadline anew.
  void run()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (!deadline_) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, *deadline_) == std::cv_status::no_timeout)
        continue;
      // The deadline may have been moved or cleared between the timeout and the relocking of the
      // mutex, so it is tested again before the process is ended.
      if (deadline_ && std::chrono::steady_clock::now() >= *deadline_)
        fire();
    }
  }
  void fire()
  {
    // The main thread may be anywhere: only the name of the test and the exit are safe here.
    std::string name = "(no test)";
    if (const auto *t = ::testing::UnitTest::GetInstance()->current_test_info())
      name = std::string(t->test_suite_name()) + "." + t->name();
    fprintf(stderr, "[  FAILED  ] %s: watchdog: %s\n", name.c_str(), what_);
    // _exit() skips the stdio flush as well as static destructors, so pending output has to be
    // written first.
    fflush(nullptr);
    _exit(1);
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  const char *what_ = "";
  std::thread thread_;
};

Watchdog &
dog()
{
  static Watchdog *d = new Watchdog; // never destroyed: the thread outlives static destruction
  return *d;
}

// Unset, non-numeric, zero and negative values all give 60: "abc" becomes 0 through atoi and so
// falls back.
int
test_limit()
{
  const char *e = getenv("FR_TEST_LIMIT");
  int s = e ? atoi(e) : 0;
  return s > 0 ? s : 60;
}

// The zero time point means that no test is running; watchdog() and clear_watchdog() test for it.
std::chrono::steady_clock::time_point test_deadline;

// Arms the watchdog for each test of the program and disarms it when the test ends.
class TestLimit : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo &) override
  {
    test_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(test_limit());
    dog().arm(test_deadline, "the test did not end within its limit");
  }
  void OnTestEnd(const ::testing::TestInfo &) override
  {
    test_deadline = {};
    dog().disarm();
  }
};

// Initialising this constant registers the listener before main() runs. The listener list takes
// ownership of the object.
const bool limit_installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestLimit);
  return true;
}();

} // namespace

bool
open(Dimension width, Dimension height, const std::vector<std::string> &resources)
{
  State &s = st();
  if (s.app)
    close();
  // All lines are in place before any pointer to them is taken, since growing the vector could
  // move the strings.
  s.resource_lines.assign(std::begin(base_fallback), std::end(base_fallback));
  s.resource_lines.insert(s.resource_lines.end(), resources.begin(), resources.end());
  s.fallback.clear();
  for (auto &l : s.resource_lines)
    s.fallback.push_back(const_cast<String>(l.c_str()));
  s.fallback.push_back(nullptr);
  s.warnings.clear();
  s.catching = false;

  XtToolkitInitialize();
  s.app = XtCreateApplicationContext();
  // Xt reads the fallback resources while opening the display, so they must be set before
  // XtOpenDisplay(). The warning handlers go in early too and thus cover the opening itself.
  XtAppSetFallbackResources(s.app, s.fallback.data());
  XtAppSetWarningMsgHandler(s.app, xt_warning);
  XtAppSetWarningHandler(s.app, xt_warning_plain);
  int argc = 1;
  char prog[] = "veldrix";
  char *argv[] = {prog, nullptr};
  s.dpy = XtOpenDisplay(s.app, nullptr, "veldrix", "Veldrix", nullptr, 0, &argc, argv);
  if (!s.dpy) {
    ADD_FAILURE() << "cannot open the display";
    // With app null again, a later close() does nothing and a later open() starts afresh.
    XtDestroyApplicationContext(s.app);
    s.app = nullptr;
    return false;
  }
  XSetErrorHandler(x_error);
  int ev, er, maj, min;
  // On this failure the context stays in State, so close() or the next open() still releases it.
  if (!XTestQueryExtension(s.dpy, &ev, &er, &maj, &min)) {
    ADD_FAILURE() << "the display has no XTest extension";
    return false;
  }
  s.shell = XtVaAppCreateShell("veldrix", "Veldrix", applicationShellWidgetClass, s.dpy, nullptr);
  Arg args[2];
  Cardinal n = 0;
  XtSetArg(args[n], XtNwidth, width);
  ++n;
  XtSetArg(args[n], XtNheight, height);
  ++n;
  toplevel = XtCreateManagedWidget("rem", realEstMngrWidgetClass, s.shell, args, n);
  XtRealizeWidget(s.shell);
  pump();
  return toplevel != nullptr;
}

// Destroying the shell takes toplevel and the other descendants with it. The context goes last
// because that also closes its display, after which dpy is no longer valid.
void
close()
{
  State &s = st();
  if (!s.app)
    return;
  clear_watchdog();
  if (s.shell)
    XtDestroyWidget(s.shell);
  s.shell = nullptr;
  toplevel = nullptr;
  XtDestroyApplicationContext(s.app);
  s.app = nullptr;
  s.dpy = nullptr;
}

XtAppContext
app()
{
  return st().app;
}

Display *
display()
{
  return st().dpy;
}

Widget
shell()
{
  return st().shell;
}

void
pump()
{
  State &s = st();
  if (s.scripted) {
    XSync(s.dpy, False);
    return;
  }
  // Handling events can send requests that cause further events, so each round syncs again and the
  // loop ends only when a sync brings nothing. The limit counts rounds, not single events.
  for (int round = 0; round < 10000; ++round) {
    XSync(s.dpy, False);
    XtInputMask m = XtAppPending(s.app);
    if (!m)
      return;
    while ((m = XtAppPending(s.app)) != 0)
      XtAppProcessEvent(s.app, m);
  }
  ADD_FAILURE() << "events kept coming";
}

void
pump_for(int ms)
{
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Handles what came due during the last sleep.
  pump();
}

// XTest takes screen positions, so the widget's coordinates are first translated to the root
// window. The widget must be realized.
void
move_to(Widget w, int x, int y)
{
  Display *dpy = display();
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, XtWindow(w), DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
  pump();
}

// Acts wherever the pointer is, so move_to() comes first, as in click().
void
press(unsigned button)
{
  XTestFakeButtonEvent(display(), button, True, CurrentTime);
  pump();
}

void
release(unsigned button)
{
  XTestFakeButtonEvent(display(), button, False, CurrentTime);
  pump();
}

void
click(Widget w, int x, int y, unsigned button)
{
  move_to(w, x, y);
  press(button);
  release(button);
}

void
key(KeySym sym, bool down)
{
  Display *dpy = display();
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), down ? True : False, CurrentTime);
  pump();
}

// Letters and digits are their own keysym names; space, period and minus are not and are mapped by
// hand. The text should keep to these characters. "A" becomes Shift down, A down, A up, Shift up,
// because a keycode alone carries no case.
void
type(const char *text)
{
  for (const char *c = text; *c; ++c) {
    char name[2] = {*c, 0};
    KeySym sym = XStringToKeysym(name);
    if (*c == ' ')
      sym = XK_space;
    else if (*c == '.')
      sym = XK_period;
    else if (*c == '-')
      sym = XK_minus;
    bool shift = (*c >= 'A' && *c <= 'Z');
    if (shift)
      key(XK_Shift_L, true);
    key(sym, true);
    key(sym, false);
    if (shift)
      key(XK_Shift_L, false);
  }
}

// Bypasses the server queue, so the handlers have run on return and the time stamp is exactly the
// one given, which suits tests of click timing.
void
send_button(Widget w, int type, unsigned button, int x, int y, Time time)
{
  Display *dpy = display();
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xbutton.type = type;
  e.xbutton.display = dpy;
  e.xbutton.window = XtWindow(w);
  e.xbutton.root = DefaultRootWindow(dpy);
  e.xbutton.time = time;
  e.xbutton.x = x;
  e.xbutton.y = y;
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, XtWindow(w), e.xbutton.root, x, y, &rx, &ry, &child);
  e.xbutton.x_root = rx;
  e.xbutton.y_root = ry;
  e.xbutton.button = button;
  e.xbutton.same_screen = True;
  // A release reports its own button as still held: button 3 gives Button1Mask << 2, which is
  // Button3Mask.
  if (type == ButtonRelease)
    e.xbutton.state = Button1Mask << (button - 1);
  XtDispatchEvent(&e);
}

void
at(int ms, std::function<void()> fn)
{
  XtAppAddTimeOut(app(), ms, run_fn, new std::function<void()>(std::move(fn)));
}

// The earlier deadline wins: with 50 seconds of the test's limit left, watchdog(100) still fires
// after 50.
void
watchdog(int seconds)
{
  (void)limit_installed;
  auto d = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // No test limit where no test start was told (a death test's child process).
  if (test_deadline != std::chrono::steady_clock::time_point{})
    d = std::min(d, test_deadline);
  dog().arm(d, "a nested event loop did not end");
}

// Restores the deadline fixed at the start of the test, so clearing does not grant extra time.
void
clear_watchdog()
{
  if (::testing::UnitTest::GetInstance()->current_test_info() &&
      test_deadline != std::chrono::steady_clock::time_point{})
    dog().arm(test_deadline, "the test did not end within its limit");
  else
    dog().disarm();
}

void
catch_warnings(bool on)
{
  st().catching = on;
}

std::vector<std::string>
take_warnings()
{
  std::vector<std::string> w;
  w.swap(st().warnings);
  return w;
}

// Xt copies as many bytes as the resource has, so the named resource must be of int size.
int
get_int(Widget w, const char *name)
{
  int v = -12345;
  XtVaGetValues(w, name, &v, nullptr);
  return v;
}

Widget
nth_child(Widget w, Cardinal i)
{
  CompositeWidget c = reinterpret_cast<CompositeWidget>(w);
  return i < c->composite.num_children ? c->composite.children[i] : nullptr;
}

std::vector<std::string>
get_strings(Widget w, const char *name)
{
  char **list = nullptr;
  XtVaGetValues(w, name, &list, nullptr);
  std::vector<std::string> v;
  for (int i = 0; list && list[i]; ++i)
    v.emplace_back(list[i]);
  return v;
}

// X colour channels have 16 bits and the high byte of each is kept: red 0xFFFF, green 0x8000, blue
// 0 give 0xFF8000.
uint32_t
rgb_of(Pixel p, Colormap cmap)
{
  Display *dpy = display();
  XColor c;
  c.pixel = p;
  XQueryColor(dpy, cmap ? cmap : DefaultColormap(dpy, DefaultScreen(dpy)), &c);
  return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

// The area must lie inside the drawable, or the server answers with an error. A failed read gives
// an empty 0 x 0 capture.
Capture
capture(Drawable d, int width, int height, Colormap cmap)
{
  Display *dpy = display();
  XSync(dpy, False);
  Capture c;
  XImage *img = XGetImage(dpy, d, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!img) {
    ADD_FAILURE() << "cannot read the drawable back";
    return c;
  }
  c.width = width;
  c.height = height;
  c.rgb.resize(size_t(width) * size_t(height));
  // XQueryColor() is a round trip to the server, so each distinct pixel value is asked for once.
  std::map<unsigned long, uint32_t> cache;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      auto it = cache.find(p);
      if (it == cache.end())
        it = cache.emplace(p, rgb_of(p, cmap)).first;
      c.rgb[size_t(y) * size_t(width) + size_t(x)] = it->second;
    }
  XDestroyImage(img);
  return c;
}

Capture
capture(Widget w)
{
  return capture(XtWindow(w), w->core.width, w->core.height, w->core.colormap);
}

int
count(const Capture &c, uint32_t rgb, XRectangle *box, int x, int y, int w, int h)
{
  if (w == 0 || h == 0) {
    x = y = 0;
    w = c.width;
    h = c.height;
  }
  // The bounds start inverted, so the first match sets all four. Matches from x = 3 to x = 7 give
  // a width of 7 - 3 + 1 = 5.
  int n = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int j = y; j < y + h && j < c.height; ++j)
    for (int i = x; i < x + w && i < c.width; ++i)
      if (i >= 0 && j >= 0 && c.at(i, j) == rgb) {
        ++n;
        x0 = std::min(x0, i);
        y0 = std::min(y0, j);
        x1 = std::max(x1, i);
        y1 = std::max(y1, j);
      }
  if (box && n) {
    box->x = short(x0);
    box->y = short(y0);
    box->width = static_cast<unsigned short>(x1 - x0 + 1);
    box->height = static_cast<unsigned short>(y1 - y0 + 1);
  }
  return n;
}

namespace {

// Table-driven CRC-32, with the table built on the first call. The complement on entry and exit
// lets an earlier result be passed as crc to continue a sum.
uint32_t
crc32(const unsigned char *p, size_t n, uint32_t crc = 0)
{
  static uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    made = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i)
    crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void
put32(std::vector<unsigned char> &v, uint32_t x)
{
  v.push_back(static_cast<unsigned char>(x >> 24));
  v.push_back(static_cast<unsigned char>(x >> 16));
  v.push_back(static_cast<unsigned char>(x >> 8));
  v.push_back(static_cast<unsigned char>(x));
}

// The length counts the data alone, while the checksum covers type and data, hence the skip of
// four bytes. type must have four characters.
void
chunk(FILE *f, const char *type, const std::vector<unsigned char> &data)
{
  std::vector<unsigned char> v;
  put32(v, uint32_t(data.size()));
  v.insert(v.end(), type, type + 4);
  v.insert(v.end(), data.begin(), data.end());
  put32(v, crc32(v.data() + 4, v.size() - 4));
  fwrite(v.data(), 1, v.size(), f);
}

} // namespace

bool
screenshot(const Capture &c, const char *name)
{
  std::string dir = FR_ARTEFACTS_DIR;
  // The result is not checked, since the directory may already exist; if it cannot be used,
  // fopen() fails below.
  mkdir(dir.c_str(), 0777);
  std::string path = dir + "/" + name + ".png";
  FILE *f = fopen(path.c_str(), "wb");
  if (!f)
    return false;
  static const unsigned char sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  fwrite(sig, 1, 8, f);
  std::vector<unsigned char> ihdr;
  put32(ihdr, uint32_t(c.width));
  put32(ihdr, uint32_t(c.height));
  // Eight bits per channel, RGB colour, standard compression and filter methods, no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(f, "IHDR", ihdr);
  // Image rows (filter 0, RGB) in stored deflate blocks: no compression library needed.
  std::vector<unsigned char> raw;
  for (int y = 0; y < c.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < c.width; ++x) {
      uint32_t p = c.at(x, y);
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  size_t off = 0;
  // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465, the second
  // marked as last. The body runs once even for no data, because the stream needs a final block.
  do {
    size_t len = std::min<size_t>(65535, raw.size() - off);
    bool last = off + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<unsigned char>(len));
    z.push_back(static_cast<unsigned char>(len >> 8));
    z.push_back(static_cast<unsigned char>(~len));
    z.push_back(static_cast<unsigned char>(~len >> 8));
    z.insert(z.end(), raw.begin() + long(off), raw.begin() + long(off + len));
    off += len;
  } while (off < raw.size());
  // Adler-32 of the uncompressed bytes, which ends the zlib stream.
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk(f, "IDAT", z);
  chunk(f, "IEND", {});
  // The flush reports write errors, and fclose() stands first below so that the file is closed
  // even after a failed flush.
  bool ok = fflush(f) == 0;
  return fclose(f) == 0 && ok;
}

std::string
slurp(const std::string &name)
{
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for the program to end; argv needs at least the program name, which is looked up in PATH.
// Death by a signal also gives -1.
int
run(const std::vector<std::string> &argv, const std::string &out_file)
{
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of descriptor 1: both streams then share one file offset and do not
  // overwrite each other.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  std::vector<char *> args;
  for (const std::string &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

// The version call serves as the probe: any result but 0 counts as not installed. For "a.ps" the
// log is "a.ps.gs.log".
int
ghostscript(const std::string &file)
{
  if (run({"gs", "--version"}, "/dev/null") != 0)
    return -2;
  return run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", file},
             file + ".gs.log");
}

} // namespace xth
