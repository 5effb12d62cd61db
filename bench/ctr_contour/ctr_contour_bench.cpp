// Patches banded per second over a 316 x 316 grid of quadrilaterals (about 100k) carrying a
// wavy field, first through a counting polygon function, then into a drawing context; and the
// frames per second of a full redraw of the contour.
// The topology kernel's Region is not the X region: the X headers come in with theirs renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include "Tdg/tdg_int.h"
#undef Region

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Ctr/ctr.h"

// The host's globals and services; toplevel comes with the widget set.
TdgCtxPtr ctx = nullptr;
Widget dial_widget = nullptr;

void
ResetModView(struct _VyxTdgView *)
{}

char *
BlockingFileBoxOutput(const char *, const char *)
{
  return nullptr;
}

namespace {

using Clock = std::chrono::steady_clock;

double
since(Clock::time_point t0)
{
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The data argument carries the address of a long. The vertices are ignored, so the first timing
// covers the banding and not any drawing.
void
count_polygon(char *data, unsigned, float (*)[3], unsigned)
{
  ++*reinterpret_cast<long *>(data);
}

} // namespace

int
main(int argc, char **argv)
{
  const int g = 316;
  std::vector<ConPatch> patches(size_t(g) * g);
  auto field = [](double x, double y) { return float(std::sin(5 * x) * std::cos(4 * y)); };
  for (int i = 0; i < g; ++i)
    for (int j = 0; j < g; ++j) {
      // The index runs fastest in j, the y direction: patch (1, 0) is number 316.
      ConPatch &p = patches[size_t(i) * g + j];
      p = {};
      p.vcnt = 4;
      p.type = Q4;
      // Corners go counterclockwise from the lower left over the square from -1 to 1, each cell
      // 2/316 wide. Neighbours compute a shared corner from the same expression, so positions and
      // field values agree exactly along common edges.
      const double x[4] = {-1 + 2.0 * i / g, -1 + 2.0 * (i + 1) / g, -1 + 2.0 * (i + 1) / g,
                           -1 + 2.0 * i / g};
      const double y[4] = {-1 + 2.0 * j / g, -1 + 2.0 * j / g, -1 + 2.0 * (j + 1) / g,
                           -1 + 2.0 * (j + 1) / g};
      for (int k = 0; k < 4; ++k) {
        p.vert[k] = {float(x[k]), float(y[k]), 0};
        p.value[k] = field(x[k], y[k]);
      }
    }
  // The field is a sine times a cosine, so its values stay within this range. Both banding passes
  // use the nband and first set here, reading the levels from levels + first.
  float range[2] = {-1, 1}, levels[11];
  int n = 0, ncolors = 0, first = 0, nband = 0;
  ConMakeLevels(range, 1, levels, &n, &ncolors, &first, &nband);

  long polygons = 0;
  auto t0 = Clock::now();
  // This pass needs no display, so its result is printed even when the shell cannot be opened
  // below.
  for (const ConPatch &p : patches)
    ConBandPatch(&p, unsigned(nband), levels + first, count_polygon,
                 reinterpret_cast<char *>(&polygons));
  const double band_s = since(t0);
  printf("banding: %zu patches, %ld band polygons in %.3f s: %.0f patches/s\n", patches.size(),
         polygons, band_s, double(patches.size()) / band_s);

  XtAppContext app;
  // Xt uses fallback resources only when it finds no application defaults file for the class.
  String fallback[] = {const_cast<String>("*tdgUsePixmap: True"), nullptr};
  Widget shell = XtOpenApplication(&app, "veldrix", nullptr, 0, &argc, argv, fallback,
                                   applicationShellWidgetClass, nullptr, 0);
  if (!shell) {
    printf("no display: redraw not measured\n");
    return 0;
  }
  Arg args[2];
  // The same two arguments size the shell and its child, so the area fills the 800 x 800 window.
  XtSetArg(args[0], XtNwidth, 800);
  XtSetArg(args[1], XtNheight, 800);
  XtSetValues(shell, args, 2);
  Widget area = XtCreateManagedWidget("area", widgetClass, shell, args, 2);
  XtRealizeWidget(shell);
  toplevel = shell;
  // XtWindow gives a valid window only once the shell has been realized, which is why the context
  // is made after that step.
  TdgCtxPtr c = TdgMakeTDGWindow(XtDisplay(area), XtWindow(area), area, 0, 0, 800, 800,
                                 area->core.background_pixel);
  TdgCameraAtts cam = tdg_initial_camera();
  // The patches lie in z = 0, a distance of 3 from the eye and so between the front and back
  // distances of 1 and 5.
  cam.cam = {0.0f, 0.0f, 3.0f};
  cam.front = 1.0f;
  cam.back = 5.0f;
  TdgFlags f = 0x0D;
  TdgCamera(c, &cam, &f);

  TdgSegment seg = TdgOpenSegment(c, nullptr);
  t0 = Clock::now();
  // The same patches and levels as in the counting pass, but the data argument now carries the
  // context for ConPoly; opening and closing the segment stay outside the timing.
  for (const ConPatch &p : patches)
    ConBandPatch(&p, unsigned(nband), levels + first, ConPoly, reinterpret_cast<char *>(c));
  const double draw_s = since(t0);
  TdgCloseSegment(c);
  TdgVisOnSegment(seg);
  printf("banding into the context: %.3f s: %.0f patches/s\n", draw_s,
         double(patches.size()) / draw_s);

  const int frames = 5;
  t0 = Clock::now();
  for (int i = 0; i < frames; ++i)
    TdgUpdateDisplay(c);
  // Xlib buffers requests, so without this wait the clock could stop before the server had handled
  // the frames. One sync serves all five.
  XSync(XtDisplay(area), False);
  const double redraw_s = since(t0);
  printf("redraw: %d frames in %.3f s: %.2f frames/s\n", frames, redraw_s, frames / redraw_s);
  TdgDestroyCtx(c);
  return 0;
}
