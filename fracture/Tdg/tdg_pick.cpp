// The context side of the drawing area: pick lines through the inverse camera, asynchronous
// picks, and showing the off-screen picture.
#include <X11/StringDefs.h>

#include <cmath>

#include "Tdg/tdg_int.h"
#include "Utl/utl_mm.h"
#include "Xtk/tdgraphics.h"

namespace {

// Treats the point as a row vector (x, y, z, 1) times the inverse camera matrix, then divides by
// the resulting w to get back to ordinary coordinates.
TdgVertex
unproject(const float (*inv)[4], float x, float y, float z)
{
  float v[4];
  for (int j = 0; j < 4; ++j)
    v[j] = x * inv[0][j] + y * inv[1][j] + z * inv[2][j] + inv[3][j];
  return {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
}

float
dist(const TdgVertex &a, const TdgVertex &b)
{
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Builds the line under a pixel by unprojecting it at z = 1 (start) and z = -1 (end). The
// tolerance is measured by unprojecting a second pixel tol rows lower and taking the distance at
// each end, so it follows the perspective.
void
pick_line(TdgContext *ctx, int px, int py, int tol, TdgPickVector *pick)
{
  float w = float(ctx->width > 0 ? ctx->width : 1), h = float(ctx->height > 0 ? ctx->height : 1);
  float a = w / h;
  // x is scaled by the aspect ratio because the view volume spans -a..a in x but -1..1 in y. In a
  // 400 x 200 window a is 2, and pixel (300, 50) becomes xn = 1, yn = 0.5.
  float xn = (2 * float(px) / w - 1) * a;
  float yn = 1 - 2 * float(py) / h;
  float yt = 1 - 2 * float(py + tol) / h;
  float inv[4][4];
  TdgInqInvCameraMatrix(ctx, inv);
  TdgVertex nr = unproject(inv, xn, yn, 1), fr = unproject(inv, xn, yn, -1);
  TdgVertex ns = unproject(inv, xn, yt, 1), fs = unproject(inv, xn, yt, -1);
  pick->p0 = nr;
  pick->p1 = fr;
  pick->t0 = dist(ns, nr);
  pick->t1 = dist(fs, fr);
}

} // namespace

void
TdgPickTransform(TdgContext *ctx, int *p_data, TdgPickVector *pick)
{
  if (!ctx || !p_data || !pick)
    return;
  pick_line(ctx, p_data[0], p_data[1], p_data[2], pick);
}

void
TdgPickTransformBox(TdgContext *ctx,
                    int ll_x,
                    int ll_y,
                    int ur_x,
                    int ur_y,
                    TdgPickVector *pick_ll,
                    TdgPickVector *pick_lr,
                    TdgPickVector *pick_ur,
                    TdgPickVector *pick_ul)
{
  if (!ctx)
    return;
  // Each corner gets a fixed tolerance of 7 pixels. A null output is skipped by the check in
  // TdgPickTransform.
  int c[4][3] = {{ll_x, ll_y, 7}, {ur_x, ll_y, 7}, {ur_x, ur_y, 7}, {ll_x, ur_y, 7}};
  TdgPickVector *out[4] = {pick_ll, pick_lr, pick_ur, pick_ul};
  for (int i = 0; i < 4; ++i)
    TdgPickTransform(ctx, c[i], out[i]);
}

void
TdgGetAsyncContin(Widget w, TdgContinData *c_data, unsigned *p_data)
{
  // Xt removes a callback by the pair of procedure and closure, so both must match the
  // registration. Removing it first makes the pick fire once.
  XtRemoveCallback(w, XtNcallback, reinterpret_cast<XtCallbackProc>(TdgGetAsyncContin), c_data);
  if (!c_data)
    return;
  if (p_data && c_data->ctx) {
    TdgPickVector pick;
    int px = int(p_data[0]), py = int(p_data[1]), tol = int(p_data[2]);
    pick_line(c_data->ctx, px, py, tol, &pick);
    float h = float(c_data->ctx->height > 0 ? c_data->ctx->height : 1);
    // Written as a negated comparison so that NaN is caught as well as zero. The substitute is the
    // tolerance in view units, where the window height counts as 2: tol 7 at height 700 gives
    // 0.02.
    if (!(pick.t0 > 0))
      pick.t0 = 2 * float(tol) / h;
    if (!(pick.t1 > 0))
      pick.t1 = 2 * float(tol) / h;
    if (c_data->func)
      c_data->func(&pick, c_data->data);
  }
  // The record is freed here even when no pick data came and the function was not called.
  utl_free(c_data);
}

void
TdgGetAsyncPick(TdgContext *ctx, VoidFun func, Address data)
{
  if (!ctx || !ctx->widget)
    return;
  auto *c = static_cast<TdgContinData *>(utl_malloc(sizeof(TdgContinData)));
  *c = {func, data, ctx};
  auto proc = reinterpret_cast<XtCallbackProc>(TdgGetAsyncContin);
  XtAddCallback(ctx->widget, XtNcallback, proc, c);
  // If arming fails, the registration is undone and the record freed here, since TdgGetAsyncContin
  // will not run for it.
  if (!XtTdGraphicsArm(reinterpret_cast<TdGraphicsWidget>(ctx->widget),
                       reinterpret_cast<char *>(c))) {
    XtRemoveCallback(ctx->widget, XtNcallback, proc, c);
    utl_free(c);
  }
}

void
TdgDisarmAsyncPick(TdgContext *ctx)
{
  if (!ctx || !ctx->widget)
    return;
  char *pending = XtTdGraphicsDisarm(reinterpret_cast<TdGraphicsWidget>(ctx->widget));
  if (pending)
    utl_free(pending);
}

// Shows the finished off-screen picture again without a new traversal, so it does nothing for a
// context without a pixmap.
void
TdgRedraw(TdgContext *ctx)
{
  Display *dpy = tdg_display(ctx);
  if (!dpy || !ctx->pixmap || !XtIsRealized(ctx->widget))
    return;
  XCopyArea(dpy, ctx->pixmap, XtWindow(ctx->widget), DefaultGC(dpy, 0), 0, 0, unsigned(ctx->width),
            unsigned(ctx->height), 0, 0);
}

void
TdgResize(TdgContext *)
{}

void
TdgSetWidget(TdgContext *ctx, Widget widget)
{
  if (ctx)
    ctx->widget = widget;
}
