// PostScript hard copies: one redraw in hard-copy mode writes a one-page file in quarter points.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Tdg/tdg_int.h"

namespace {

// Writes one redraw as PostScript, with the state of the copy in progress held in the single
// record H. The entry points go through run, which sets the mode and requests a traversal; during
// it TdgHardCopyOn opens a temporary file and writes the header, TdgHCVector and TdgHCPolygon add
// the drawing, and TdgHardCopyOff finishes the file and renames it. Output calls do nothing while
// no file is open. A write error sets a flag that lasts until the next run, so it is enough to
// test it at the end.
struct HardCopy {
  unsigned hardcopy_mode;
  unsigned hardcopy_in_color;
  unsigned hardcopy_poly_outline;
  FILE *HCfd;
  // These point at locals of run and are valid only during its traversal.
  std::string *name, *tmp;
  TdgColor outline;
  int vpl, vpb, vpw, vph;
  float sx, sy, tx, ty;
  bool failed;
};
constinit HardCopy H = {0, 0, 0, nullptr, nullptr, nullptr, {0, 0, 0}, 0,
                        0, 0, 0, 0,       0,       0,       0,         false};

void out(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

void
out(const char *fmt, ...)
{
  if (!H.HCfd)
    return;
  va_list ap;
  va_start(ap, fmt);
  if (vfprintf(H.HCfd, fmt, ap) < 0)
    H.failed = true;
  va_end(ap);
}

int
map_x(int x)
{
  return int(float(x) * H.sx + H.tx);
}

int
map_y(int y)
{
  return int(float(y) * H.sy + H.ty);
}

void
viewport(TdgCtxPtr ctx)
{
  double a = 4.0 * ctx->height, b = 4.0 * ctx->width;
  if (a <= 0)
    a = 4;
  if (b <= 0)
    b = 4;
  // Fits the picture to the page width first and, if that is too tall, to the height. A 400 by 400
  // window gives vph 1872 and vpb 648; a 300 by 600 one would need 3744, so it gets vph 2592, vpw
  // 1296 and vpl 576.
  H.vph = int(a * 1872 / b);
  if (H.vph > 2592) {
    H.vpw = int(b * 2592 / a);
    H.vph = 2592;
    H.vpb = 288;
    H.vpl = int(1224 - H.vpw / 2.0);
  } else {
    H.vpb = int(1584 - H.vph / 2.0);
    H.vpl = 288;
    H.vpw = 1872;
  }
  H.sx = float(H.vpw / b);
  // Negative because X counts y downwards and PostScript upwards; ty then puts row 0 at the top of
  // the viewport.
  H.sy = float(-H.vph / a);
  H.tx = 0;
  H.ty = float(H.vph);
}

void
prolog()
{
  out("/box { newpath moveto lineto lineto lineto closepath} def\n");
  out("/~v { newpath moveto lineto stroke } def\n");
  out("/~vc { setrgbcolor ~v } def\n");
  out("/~vbw { 0.0 setgray ~v } def\n");
  for (int n = 3; n <= 12; ++n) {
    if (n == 3) {
      out("/~p3 { newpath moveto lineto lineto closepath fill } def \n");
    } else {
      out("/~p%d { newpath moveto\n", n);
      int words = n - 1, first = words > 9 ? 9 : words;
      out("      ");
      for (int i = 0; i < first; ++i)
        out(" lineto");
      if (n <= 7) {
        out(" closepath fill } def \n");
      } else {
        out("\n");
        if (words > 9) {
          out("      ");
          for (int i = 9; i < words; ++i)
            out(" lineto");
          out("\n");
        }
        out("       closepath fill } def \n");
      }
    }
    out("/~p%dc { setrgbcolor ~p%d } def \n", n, n);
    out("/~p%dbw { setgray ~p%d } def \n", n, n);
  }
  // Any other vertex count: the count on top of the vertices (and below nothing else).
  out("/~pn { 1 sub 3 1 roll newpath moveto { lineto } repeat closepath fill } def \n");
  // The count lies above the colour, so the roll moves it below r, g and b before setrgbcolor
  // consumes them.
  out("/~pnc { 4 1 roll setrgbcolor ~pn } def \n");
  out("/~pnbw { exch setgray ~pn } def \n");
}

void
header()
{
  out("%%!PS-Adobe-1.0\n%%PSPict-1.1\n%%%%DocumentFonts: Helvetica\n%%%%Title: Tdg Hardcopy\n");
  out("%%%%Creator: VELDRIX\n%%%%Pages: 1\n");
  // Converts quarter points to whole points, one point inside the frame: the 400 by 400 window
  // gives 73 163 539 629.
  out("%%%%BoundingBox: %d %d %d %d\n", H.vpl / 4 + 1, H.vpb / 4 + 1, (H.vpl + H.vpw) / 4 - 1,
      (H.vpb + H.vph) / 4 - 1);
  out("%%%%EndComments\n%%%%BeginProlog\n");
  prolog();
  out("%%%%EndProlog\n%%%%Page: 0 1\ngsave\n0.25 0.25 scale\n4 setlinewidth\n");
  int r = H.vpl + H.vpw, t = H.vpb + H.vph;
  // The frame is in page coordinates, so it has to come before the translate that moves the origin
  // to the viewport corner used by map_x and map_y.
  out("%d %d %d %d %d %d %d %d box clip stroke\n", r, H.vpb, r, t, H.vpl, t, H.vpl, H.vpb);
  if (H.hardcopy_in_color)
    out("%d %d %d %d %d %d %d %d 0.0 0.0 0.0 ~p4c\n", r, H.vpb, r, t, H.vpl, t, H.vpl, H.vpb);
  out("%d %d translate\n", H.vpl, H.vpb);
}

// The outline style asks its format and colour on the terminal; an answer that is not a
// number (or a closed input) counts as gray and ends the questions.
void
ask_outline_format()
{
  fputs("Outline polygons: hardcopy format (0) B/W, (1) color : ", stdout);
  fflush(stdout);
  int format = 0;
  if (scanf("%d", &format) != 1)
    format = 0;
  H.hardcopy_in_color = format != 0;
  if (!H.hardcopy_in_color)
    return;
  fputs("Outline color: [enter red,green,blue then return] : ", stdout);
  fflush(stdout);
  TdgColor c;
  if (scanf("%f %f %f", &c.r, &c.g, &c.b) == 3)
    H.outline = c;
}

// Only a final lower-case ".ps" counts: "a.ps" stays, "a.b" becomes "a.b.ps".
std::string
ps_name(const char *chosen)
{
  std::string n = chosen;
  size_t dot = n.rfind('.');
  if (dot != std::string::npos && n.compare(dot + 1, std::string::npos, "ps") == 0)
    return n;
  return n + ".ps";
}

void
discard()
{
  if (H.HCfd)
    fclose(H.HCfd);
  H.HCfd = nullptr;
  if (H.tmp)
    remove(H.tmp->c_str());
}

int
run(TdgCtxPtr ctx, unsigned color, unsigned outline)
{
  if (!ctx)
    return 0;
  H.hardcopy_mode = 1;
  // For outlines the colour choice is left to ask_outline_format, which runs during the traversal.
  if (!outline)
    H.hardcopy_in_color = color;
  H.hardcopy_poly_outline = outline;
  H.failed = false;
  std::string name, tmp;
  H.name = &name;
  H.tmp = &tmp;
  TdgXRequestTraversal(ctx);
  H.hardcopy_mode = 0;
  H.hardcopy_poly_outline = 0;
  H.name = H.tmp = nullptr;
  // The name stays empty when the box was cancelled or no file was opened.
  return !name.empty() && !H.failed;
}

} // namespace

int
tdg_hardcopy_mode()
{
  return int(H.hardcopy_mode);
}

int
tdg_hardcopy_in_color()
{
  return int(H.hardcopy_in_color);
}

int
TdgHardCopy(TdgContext *ctx)
{
  return run(ctx, 0, 0);
}

int
TdgHardCopyInColor(TdgContext *ctx)
{
  return run(ctx, 1, 0);
}

int
TdgHardCopyPolyOutline(TdgContext *ctx)
{
  return run(ctx, 0, 1);
}

int
TdgHardCopyOn(TdgCtxPtr ctx)
{
  if (!ctx || !H.hardcopy_mode || !H.name)
    return 0;
  if (H.hardcopy_poly_outline)
    ask_outline_format();
  const char *chosen = BlockingFileBoxOutput("ps", nullptr);
  if (!chosen || !*chosen)
    return 0;
  std::string name = ps_name(chosen);
  // The file is written beside its final name and takes that name only when complete.
  std::string tmp = name + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd >= 0) {
    // mkstemp creates the file readable by its owner only, so the usual mode is restored: a mask
    // of 022 gives 0644. umask can be read only by setting it, hence the second call.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!f) {
    if (fd >= 0) {
      close(fd);
      remove(tmp.c_str());
    }
    printf("Cannot open hardcopy file (%s)\n", name.c_str());
    fflush(stdout);
    H.failed = true;
    return 0;
  }
  *H.name = name;
  *H.tmp = tmp;
  // Name and file are recorded only once opening has succeeded; viewport must precede header,
  // which prints its results.
  H.HCfd = f;
  viewport(ctx);
  header();
  return 1;
}

void
TdgHardCopyOff(TdgCtxPtr)
{
  if (!H.HCfd)
    return;
  out("grestore\nshowpage\n%%%%PageTrailer\n%%%%Trailer\n%%%%EOF\n");
  bool ok = !H.failed && fflush(H.HCfd) == 0 && !ferror(H.HCfd);
  // fclose stands first so that it runs even after an earlier error. It can itself report a failed
  // write, so the rename waits for it.
  ok = fclose(H.HCfd) == 0 && ok;
  H.HCfd = nullptr;
  if (ok && rename(H.tmp->c_str(), H.name->c_str()) == 0)
    return;
  printf("Cannot write hardcopy file (%s)\n", H.name->c_str());
  fflush(stdout);
  H.failed = true;
  discard();
}

void
TdgHCVector(int x0, int y0, int x1, int y1, TdgColor color)
{
  if (!H.HCfd)
    return;
  out("%d %d", map_x(x0), map_y(y0));
  if (H.hardcopy_in_color)
    out(" %d %d %.2f %.2f %.2f ~vc\n", map_x(x1), map_y(y1), color.r, color.g, color.b);
  else
    out(" %d %d ~vbw\n", map_x(x1), map_y(y1));
}

void
TdgHCPolygon(int n, XPoint *points, TdgShade shade, TdgColor color)
{
  if (!H.HCfd || n <= 0 || !points)
    return;
  // Pushed in reverse, so points[0] ends on top of the stack, where the procedure's moveto takes
  // it.
  for (int i = n - 1; i >= 0; --i)
    out("%d %d ", map_x(points[i].x), map_y(points[i].y));
  float s = std::fabs(shade);
  // This range must match the loop in prolog that defines the numbered procedures.
  bool named = n >= 3 && n <= 12;
  if (H.hardcopy_in_color) {
    if (H.hardcopy_poly_outline)
      out("%.2f %.2f %.2f ", 0.0, 0.0, 0.0);
    else
      out("%.2f %.2f %.2f ", color.r * s, color.g * s, color.b * s);
  } else {
    // Shades 0 to 1 map to grays 0.2 to 0.9. Outlined polygons are filled with white, or black in
    // colour, which covers what was painted before them.
    out("%.2f ", H.hardcopy_poly_outline ? 1.0 : s * 0.7 + 0.2);
  }
  if (named)
    out("~p%d%s\n", n, H.hardcopy_in_color ? "c" : "bw");
  else
    out("%d ~pn%s\n", n, H.hardcopy_in_color ? "c" : "bw");
  if (!H.hardcopy_poly_outline)
    return;
  int prev = n - 1;
  // For n = 4 this draws 3-2, 2-1 and 1-0, then at k = -1 the closing edge 0-3.
  for (int k = n - 2; k >= -1; --k) {
    int to = k >= 0 ? k : n - 1;
    int from = k >= 0 ? prev : 0;
    out("%d %d", map_x(points[from].x), map_y(points[from].y));
    if (H.hardcopy_in_color)
      out(" %d %d %.2f %.2f %.2f ~vc\n", map_x(points[to].x), map_y(points[to].y), H.outline.r,
          H.outline.g, H.outline.b);
    else
      out(" %d %d ~vbw\n", map_x(points[to].x), map_y(points[to].y));
    prev = k;
  }
}
