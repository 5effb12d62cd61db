// Frames per second of a full redraw of a segment of 100k triangles (a wavy sheet) and of one of
// 100k vectors, with the shares of transformation and clipping, depth sorting and filling.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Tdg/tdg_int.h"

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

// Redraws n times and returns the rate; the elapsed seconds go out through the pointer so that the
// caller can turn the phase times into shares.
double
frames(TdgCtxPtr c, int n, double *seconds)
{
  Display *dpy = XtDisplay(c->widget);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i)
    TdgUpdateDisplay(c);
  // XSync waits until the server has handled the requests sent so far. Without it the clock would
  // stop while drawing could still be queued.
  XSync(dpy, False);
  *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return n / *seconds;
}

} // namespace

int
main(int argc, char **argv)
{
  XtAppContext app;
  String fallback[] = {const_cast<String>("*tdgUsePixmap: True"), nullptr};
  Widget shell = XtOpenApplication(&app, "veldrix", nullptr, 0, &argc, argv, fallback,
                                   applicationShellWidgetClass, nullptr, 0);
  if (!shell)
    return 1;
  Arg args[2];
  // The same two arguments size the shell and then the area, which keeps both equal to the 800 x
  // 800 given to TdgMakeTDGWindow.
  XtSetArg(args[0], XtNwidth, 800);
  XtSetArg(args[1], XtNheight, 800);
  XtSetValues(shell, args, 2);
  Widget area = XtCreateManagedWidget("area", widgetClass, shell, args, 2);
  // Realizing creates the X windows; before it, XtWindow(area) has no window to return.
  XtRealizeWidget(shell);
  toplevel = shell;
  TdgCtxPtr c = TdgMakeTDGWindow(XtDisplay(area), XtWindow(area), area, 0, 0, 800, 800,
                                 area->core.background_pixel);
  TdgCameraAtts cam = tdg_initial_camera();
  cam.cam = {1.2f, 1.0f, 2.0f};
  cam.front = 1.0f;
  cam.back = 5.0f;
  TdgFlags f = 0x0D;
  TdgCamera(c, &cam, &f);

  // 100k triangles: a 224 x 224 grid of quads split in two, over [-1, 1]^2.
  const int g = 224;
  // The product of sine and cosine lies within [-1, 1], so the height stays within 0.15 of zero.
  auto height = [](double x, double y) { return float(0.15 * std::sin(4 * x) * std::cos(3 * y)); };
  TdgSegment tri = TdgOpenSegment(c, nullptr);
  int n_tri = 0;
  for (int i = 0; i < g; ++i)
    for (int j = 0; j < g; ++j) {
      // Neighbouring quads compute a shared edge with the same expression: x1 for i equals x0 for
      // i + 1, so the sheet has no gaps. The last x1 is -1 + 2 * 224 / 224 = 1.
      double x0 = -1 + 2.0 * i / g, x1 = -1 + 2.0 * (i + 1) / g;
      double y0 = -1 + 2.0 * j / g, y1 = -1 + 2.0 * (j + 1) / g;
      TdgVertex a{float(x0), float(y0), height(x0, y0)}, b{float(x1), float(y0), height(x1, y0)},
          cc{float(x1), float(y1), height(x1, y1)}, d{float(x0), float(y1), height(x0, y1)};
      // Both triangles share the diagonal a-cc and run round in the same sense. In all, 2 * 224 *
      // 224 gives 100352 triangles.
      TdgVertex t1[3] = {a, b, cc}, t2[3] = {a, cc, d};
      int three = 3;
      TdgPolygon(c, &three, t1, nullptr, nullptr);
      TdgPolygon(c, &three, t2, nullptr, nullptr);
      n_tri += 2;
    }
  TdgCloseSegment(c);
  TdgOnSegment(c, tri);

  *tdg_render_times() = {};
  double sec;
  int n = 10;
  double fps = frames(c, n, &sec);
  TdgRenderTimes t = *tdg_render_times();
  // What the three phases leave over, such as the wait in XSync, is printed as the rest.
  double other = sec - t.transform - t.sort - t.fill;
  printf("triangles %d: %.2f frames/s (%.1f ms/frame); transform+clip %.0f%%, sort %.0f%%, "
         "fill %.0f%%, rest %.0f%%\n",
         n_tri, fps, 1000 * sec / n, 100 * t.transform / sec, 100 * t.sort / sec,
         100 * t.fill / sec, 100 * other / sec);
  // Switched off so that the vector run does not draw the triangles as well; the segment is freed
  // at the end.
  TdgOffSegment(c, tri);

  // 100k vectors in pair mode: the same grid's edges.
  TdgSegment vec = TdgOpenSegment(c, nullptr);
  std::vector<TdgVertex> v;
  // The grid yields 224 * 224 = 50176 different edges along x. From k = 50176 on, j wraps to 0 and
  // the edges repeat, so nearly all are drawn twice.
  for (int k = 0; k < 100000; ++k) {
    int i = k % g, j = (k / g) % g;
    double x0 = -1 + 2.0 * i / g, x1 = -1 + 2.0 * (i + 1) / g, y0 = -1 + 2.0 * j / g;
    v.push_back({float(x0), float(y0), height(x0, y0)});
    v.push_back({float(x1), float(y0), height(x1, y0)});
  }
  int nv = int(v.size());
  TdgVector(c, &nv, v.data(), nullptr, nullptr);
  TdgCloseSegment(c);
  TdgOnSegment(c, vec);
  fps = frames(c, n, &sec);
  printf("vectors 100000: %.2f frames/s (%.1f ms/frame)\n", fps, 1000 * sec / n);
  // The segments go before the context, which TdgFreeSegment still takes as an argument.
  TdgFreeSegment(c, vec);
  TdgFreeSegment(c, tri);
  TdgDestroyCtx(c);
  XtDestroyApplicationContext(app);
  return 0;
}
