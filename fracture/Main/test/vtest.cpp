// The player of scripted runs: the steps of a script, each started from an Xt timeout and
// watched by an alarm.
// The topology kernel comes in with the interpreters: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#define Region XRegion
#include <X11/IntrinsicP.h>
#undef Region

#include "Main/test/vtest.h"

#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

namespace {

struct Step {
  int line;
  std::string verb, arg;
};

struct Player {
  XtAppContext app = nullptr;
  std::string scratch;
  std::vector<Step> steps;
  size_t next = 0;
  int current_line = 0;
  int retries = 0;
};
Player player;

void
remove_scratch()
{
  if (player.scratch.empty())
    return;
  std::error_code ec;
  std::filesystem::remove_all(player.scratch, ec);
  player.scratch.clear();
}

[[noreturn]] void
fail(const Step &s, const std::string &why)
{
  std::fprintf(stderr, "vtest: line %d: %s %s: %s\n", s.line, s.verb.c_str(), s.arg.c_str(),
               why.c_str());
  std::fflush(nullptr);
  remove_scratch();
  std::_Exit(1);
}

void
timed_out(int)
{
  char text[64];
  const int n = std::snprintf(text, sizeof text, "vtest: line %d: step timed out\n",
                              player.current_line);
  (void)!write(2, text, size_t(n));
  _exit(1);
}

void run_step(XtPointer, XtIntervalId *);

void
schedule(unsigned long ms)
{
  XtAppAddTimeOut(player.app, ms, run_step, nullptr);
}

/// Tries the step again shortly (the widget it needs may not be up yet).
void
retry(const Step &s, const std::string &why)
{
  if (++player.retries > 150)
    fail(s, why);
  player.next--;
  schedule(50);
}

std::vector<Widget>
children(Widget w)
{
  std::vector<Widget> out;
  if (!w || !XtIsComposite(w))
    return out;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(w, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    out.push_back(kids[i]);
  return out;
}

std::string
trimmed(std::string s)
{
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  return s;
}

/// The open menu frames, deepest first.
void
open_frames(ClsterFrame *f, std::vector<ClsterFrame *> &out)
{
  for (unsigned i = 0; i < f->cluster->num_opts; i++)
    if (f->slots[i] && f->slots[i]->type == Cluster)
      open_frames(static_cast<ClsterFrame *>(f->slots[i]), out);
  out.push_back(f);
}

/// Presses the available option of the label in the open menus (deepest first), with the
/// entry of its popup list when one is given: false when there is none.
bool
press_option(const Step &s, const std::string &label, const std::string &entry)
{
  int n = 0;
  ClsterFrame *const *roots = uik_test_roots(&n);
  std::vector<ClsterFrame *> frames;
  for (int r = 0; r < n; r++)
    open_frames(roots[r], frames);
  for (ClsterFrame *f : frames) {
    for (unsigned i = 0; i < f->cluster->num_opts; i++) {
      if (!f->cluster->opt_strings || label != f->cluster->opt_strings[i] || !f->avail_data[i])
        continue;
      unsigned sub = 0;
      if (!entry.empty()) {
        char **list = f->cluster->opts[i]->sub_options;
        bool found = false;
        for (unsigned k = 0; list && list[k] && !found; k++)
          if (entry == list[k]) {
            sub = k;
            found = true;
          }
        if (!found)
          fail(s, "no entry \"" + entry + "\"");
      }
      schedule(100);
      UikClsterAction(i, f, sub);
      return true;
    }
  }
  return false;
}

void
press_menu(const Step &s)
{
  // A label may hold a '/' itself: the whole text is tried first.
  if (press_option(s, s.arg, ""))
    return;
  const size_t slash = s.arg.find('/');
  if (slash != std::string::npos && press_option(s, s.arg.substr(0, slash), s.arg.substr(slash + 1)))
    return;
  fail(s, "no available option of that label in the open menus");
}

void
answer_file(const Step &s)
{
  for (Widget frame : children(toplevel)) {
    if (std::strcmp(XtName(frame), "frame") != 0)
      continue;
    if (Widget scroll = XtNameToWidget(frame, "filescroll")) {
      static std::string name;
      name = s.arg;
      VyxScrollboxCallbackRec rec{0, name.data(), 0, 0, 0};
      schedule(100);
      XtCallCallbacks(scroll, XtNcallback, &rec);
      return;
    }
  }
  retry(s, "no file box is up");
}

void
press_dialog(const Step &s)
{
  for (Widget box : children(toplevel)) {
    if (std::strcmp(XtName(box), "message") != 0 || !XtIsManaged(box))
      continue;
    for (Widget b : children(box)) {
      char *label = nullptr;
      XtVaGetValues(b, "vyxLabel", &label, nullptr);
      if (!label || s.arg != label || !XtIsRealized(b))
        continue;
      Display *d = XtDisplay(b);
      Window child;
      int x = 0, y = 0;
      XTranslateCoordinates(d, XtWindow(b), DefaultRootWindow(d), int(b->core.width) / 2,
                            int(b->core.height) / 2, &x, &y, &child);
      XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
      XTestFakeButtonEvent(d, 1, True, CurrentTime);
      XTestFakeButtonEvent(d, 1, False, CurrentTime);
      XFlush(d);
      schedule(100);
      return;
    }
  }
  retry(s, "no dialog with the button \"" + s.arg + "\" is up");
}

void
expect_message(const Step &s)
{
  Widget frame = static_cast<Widget>(uikglobal.message_private);
  for (Widget scroll : children(frame)) {
    char **list = nullptr;
    XtVaGetValues(scroll, "vyxList", &list, nullptr);
    for (int i = 0; list && list[i]; i++)
      if (trimmed(list[i]) == trimmed(s.arg)) {
        schedule(10);
        return;
      }
  }
  retry(s, "the message area does not hold the line");
}

XImage *
window_image()
{
  Display *d = XtDisplay(toplevel);
  XSync(d, False);
  return XGetImage(d, XtWindow(toplevel), 0, 0, toplevel->core.width, toplevel->core.height,
                   AllPlanes, ZPixmap);
}

/// One channel of a pixel through its mask, scaled to 8 bits.
unsigned long
channel(unsigned long pixel, unsigned long mask)
{
  if (!mask)
    return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return ((pixel >> shift) & mask) * 255 / mask;
}

/// The colour of a pixel as rrggbb: from the image's masks on a true-colour screen, else from
/// the colour map.
unsigned long
rgb_at(XImage *img, int x, int y)
{
  const unsigned long pixel = XGetPixel(img, x, y);
  if (img->red_mask && img->green_mask && img->blue_mask)
    return channel(pixel, img->red_mask) << 16 | channel(pixel, img->green_mask) << 8 |
           channel(pixel, img->blue_mask);
  XColor c{};
  c.pixel = pixel;
  XQueryColor(XtDisplay(toplevel), toplevel->core.colormap, &c);
  return (unsigned long)(c.red >> 8) << 16 | (unsigned long)(c.green >> 8) << 8 | (c.blue >> 8);
}

void
screenshot(const Step &s)
{
  XImage *img = window_image();
  if (!img)
    fail(s, "no image of the window");
  const std::string path = std::string(FR_ARTEFACTS_DIR) + "/" + s.arg + ".ppm";
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) {
    XDestroyImage(img);
    fail(s, "cannot write " + path);
  }
  std::fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
  for (int y = 0; y < img->height; y++)
    for (int x = 0; x < img->width; x++) {
      const unsigned long p = rgb_at(img, x, y);
      const unsigned char px[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                   (unsigned char)p};
      std::fwrite(px, 1, 3, f);
    }
  std::fclose(f);
  XDestroyImage(img);
  schedule(10);
}

void
probe(const Step &s)
{
  int x = 0, y = 0;
  unsigned long want = 0;
  if (std::sscanf(s.arg.c_str(), "%d %d %lx", &x, &y, &want) != 3)
    fail(s, "wants <x> <y> <rrggbb>");
  XImage *img = window_image();
  if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) {
    if (img)
      XDestroyImage(img);
    fail(s, "outside the window");
  }
  const unsigned long got = rgb_at(img, x, y);
  XDestroyImage(img);
  if (got != want) {
    char text[64];
    std::snprintf(text, sizeof text, "the pixel is %06lx", got);
    retry(s, text);
    return;
  }
  schedule(10);
}

void
run_step(XtPointer, XtIntervalId *)
{
  if (player.next >= player.steps.size()) {
    std::printf("vtest: %zu steps done\n", player.steps.size());
    std::fflush(nullptr);
    remove_scratch();
    std::_Exit(0);
  }
  const Step &s = player.steps[player.next++];
  if (player.current_line != s.line)
    player.retries = 0;
  player.current_line = s.line;
  alarm(10);
  if (s.verb == "menu")
    press_menu(s);
  else if (s.verb == "file")
    answer_file(s);
  else if (s.verb == "dialog")
    press_dialog(s);
  else if (s.verb == "expect")
    expect_message(s);
  else if (s.verb == "shot")
    screenshot(s);
  else
    probe(s);
}

} // namespace

bool
vtest_start(XtAppContext app, const char *script_path, const char *scratch_dir)
{
  if (scratch_dir) {
    // Also when the program ends itself ("end").
    player.scratch = scratch_dir;
    std::atexit(remove_scratch);
  }
  std::ifstream in(script_path);
  if (!in) {
    std::fprintf(stderr, "vtest: cannot read %s\n", script_path);
    return false;
  }
  std::string dir = script_path;
  const size_t slash = dir.rfind('/');
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);
  std::string text;
  for (int line = 1; std::getline(in, text); line++) {
    if (text.empty() || text[0] == '#')
      continue;
    for (size_t at; (at = text.find("@DATA@")) != std::string::npos;)
      text.replace(at, 6, dir);
    const size_t sp = text.find(' ');
    Step s{line, text.substr(0, sp), sp == std::string::npos ? "" : text.substr(sp + 1)};
    static const char *const verbs[] = {"menu", "file", "dialog", "expect", "shot", "probe"};
    bool known = false;
    for (const char *v : verbs)
      known = known || s.verb == v;
    if (!known) {
      std::fprintf(stderr, "vtest: line %d: unknown step \"%s\"\n", line, s.verb.c_str());
      return false;
    }
    player.steps.push_back(s);
  }
  player.app = app;
  signal(SIGALRM, timed_out);
  schedule(200);
  return true;
}
