// The camera of a context and its transformation matrix, for row vectors: CTM = T Y X Z S P
// (translation to the reference point, rotations bringing the eye onto +z and the up vector
// onto +y, uniform scale, perspective with Z/W = +1 on the front plane and -1 on the back one).
#include <cmath>
#include <cstring>
#include <utility>

#include <X11/IntrinsicP.h>

#include "Tdg/tdg_int.h"
#include "Xtk/rem.h"

namespace {

// Turns a camera record into the matrix that takes world row vectors to clip space, and answers
// queries about it. TdgCamera merges the flagged fields into a copy, screens it with
// camera_usable, builds a trial matrix with _TdgCompCtm and checks that inv_mat can invert it.
// Camera and matrix are then stored together before the redraw, so a refused camera changes
// nothing. The rotation query derives its angles anew from the stored record, while the inverse
// query starts from the stored matrix.
constexpr double deg = 0.017453293;

void
identity(float (*m)[4])
{
  memset(m, 0, sizeof(float) * 16);
  for (int i = 0; i < 4; ++i)
    m[i][i] = 1;
}

struct Angles {
  double beta, theta, phi;
};

// Rotation angles of a camera; zero_dist is the magnitude below which a pair of components
// counts as zero.
Angles
camera_angles(const TdgCamRec &c, double zero_dist, bool exact_zero)
{
  double dx = double(c.cam.x) - c.ref.x, dy = double(c.cam.y) - c.ref.y,
         dz = double(c.cam.z) - c.ref.z;
  // atan2 of two tiny values would return rounding noise as an angle, so such a pair yields 0. An
  // eye at (0, 5, 0) above the origin gets beta 0, tz 0 and theta 90 degrees.
  auto zero = [&](double a, double b) {
    return exact_zero ? (a == 0 && b == 0)
                      : (std::fabs(a) <= zero_dist && std::fabs(b) <= zero_dist);
  };
  Angles r{};
  r.beta = zero(dx, dz) ? 0 : std::atan2(dx, dz);
  // Each angle depends on the turns before it: theta needs the line of sight after the beta turn,
  // and phi needs the up vector after both.
  double tz = dx * std::sin(r.beta) + dz * std::cos(r.beta);
  r.theta = zero(dy, tz) ? 0 : std::atan2(dy, tz);
  double upz = c.up.x * std::sin(r.beta) + c.up.z * std::cos(r.beta);
  double upx = c.up.x * std::cos(r.beta) - c.up.z * std::sin(r.beta);
  double upy = c.up.y * std::cos(r.theta) - upz * std::sin(r.theta);
  r.phi = zero(upx, upy) ? 0 : std::atan2(upx, upy);
  return r;
}

void
rotations(const Angles &a, float (*Y)[4], float (*X)[4], float (*Z)[4])
{
  identity(Y);
  identity(X);
  identity(Z);
  Y[0][0] = Y[2][2] = float(std::cos(a.beta));
  Y[0][2] = float(std::sin(a.beta));
  Y[2][0] = float(-std::sin(a.beta));
  X[1][1] = X[2][2] = float(std::cos(a.theta));
  X[1][2] = float(std::sin(a.theta));
  X[2][1] = float(-std::sin(a.theta));
  Z[0][0] = Z[1][1] = float(std::cos(a.phi));
  Z[0][1] = float(std::sin(a.phi));
  Z[1][0] = float(-std::sin(a.phi));
}

// A camera the projection can use: finite entries, distinct planes, a real field of view, the
// eye away from the reference point and an up vector off the line of sight.
bool
camera_usable(const TdgCamRec &c)
{
  double dx = double(c.cam.x) - c.ref.x, dy = double(c.cam.y) - c.ref.y,
         dz = double(c.cam.z) - c.ref.z;
  double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(dist > 1e-6) || !std::isfinite(dist))
    return false;
  // Equal planes or a front of 0 would divide by zero in _TdgCompCtm. A NaN plane distance passes
  // these comparisons and is stopped by the finite test in TdgCamera.
  if (!(c.fov > 0 && c.fov < 180) || !(c.front != 0) || !(c.back != 0) || c.front == c.back)
    return false;
  double ux = c.up.x, uy = c.up.y, uz = c.up.z;
  double ulen = std::sqrt(ux * ux + uy * uy + uz * uz);
  if (!(ulen > 0))
    return false;
  double cx = uy * dz - uz * dy, cy = uz * dx - ux * dz, cz = ux * dy - uy * dx;
  // The cross product's length is ulen * dist * sin(angle), so this bounds the sine alone,
  // whatever the length of up. Looking straight down with up (0, 1, 0) gives 0 and is refused.
  return std::sqrt(cx * cx + cy * cy + cz * cz) > 1e-6 * ulen * dist;
}

} // namespace

TdgCamRec
tdg_initial_camera()
{
  TdgCamRec c{};
  c.cam = {0, 0, 2};
  c.ref = {0, 0, 0};
  c.front = 1;
  c.back = 3;
  c.up = {0, 1, 0};
  c.perspective = 1;
  c.fov = 35;
  return c;
}

// Stores a times b in c; c must be neither operand, because its entries are written while a and b
// are still being read.
void
premult(float (*a)[4], float (*b)[4], float (*c)[4])
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += a[i][k] * b[k][j];
      c[i][j] = s;
    }
}

void
_TdgCompCtm(TdgCamRec *camera, float (*ctm)[4])
{
  const TdgCamRec &c = *camera;
  double dx = double(c.cam.x) - c.ref.x, dy = double(c.cam.y) - c.ref.y,
         dz = double(c.cam.z) - c.ref.z;
  double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (dist <= 1e-6)
    dist = 1e-6;
  double zd = dist * 1e-6;
  double t = std::tan(c.fov / 2 * deg);
  // 1 / s is the world height visible at the reference point, so that height becomes 1 after
  // scaling.
  double s = 1 / (t * 2 * dist);
  double F = c.front * s, B = c.back * s, D = dist * s, SF = t * F;

  float P[4][4], Sm[4][4], X[4][4], Y[4][4], Z[4][4], T[4][4];
  identity(P);
  identity(Sm);
  identity(T);
  // These two make W equal t times the scaled depth from the eye. With the initial camera W is
  // 0.25 on the front plane and 0.75 on the back one, where Z comes out as 0.25 and -0.75.
  double p23 = -SF / F, p33 = SF * D / F;
  P[2][3] = float(p23);
  P[3][3] = float(p33);
  P[2][2] = float(p23 * (2 / (F / B - 1) + 1));
  P[3][2] = float(p33 + (2 * SF / (F / B - 1)) * (D / F - 1));
  Sm[0][0] = Sm[1][1] = Sm[2][2] = float(s);
  rotations(camera_angles(c, zd, false), Y, X, Z);
  T[3][0] = -c.ref.x;
  T[3][1] = -c.ref.y;
  T[3][2] = -c.ref.z;

  // Multiplied from right to left, with a and b taking turns as the target.
  float a[4][4], b[4][4];
  premult(Sm, P, a);
  premult(Z, a, b);
  premult(X, b, a);
  premult(Y, a, b);
  premult(T, b, ctm);
}

// Gauss-Jordan elimination with full pivoting, carried out in double precision.
int
inv_mat(float (*af)[4], float (*bf)[4])
{
  // On success the inverse is in bf and af holds working values with its columns still permuted,
  // so callers pass a copy. On failure bf is the identity and af is untouched.
  double a[4][4], b[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = af[i][j];
      b[i][j] = i == j;
    }
  identity(bf);
  int ipiv[4] = {0, 0, 0, 0};
  for (int step = 0; step < 4; ++step) {
    double big = 0;
    int irow = -1, icol = -1;
    for (int j = 0; j < 4; ++j) {
      if (ipiv[j] == 1)
        continue;
      for (int k = 0; k < 4; ++k) {
        if (ipiv[k] == 0) {
          // With >= a remainder of zeros still names a pivot, which the test for 0 below rejects.
          // NaN fails the comparison, and if nothing else is left icol stays -1.
          if (std::fabs(a[j][k]) >= big) {
            big = std::fabs(a[j][k]);
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          return 0;
        }
      }
    }
    if (icol < 0)
      return 0;
    ++ipiv[icol];
    if (irow != icol)
      for (int l = 0; l < 4; ++l) {
        std::swap(a[irow][l], a[icol][l]);
        std::swap(b[irow][l], b[icol][l]);
      }
    double piv = a[icol][icol];
    if (piv == 0 || !std::isfinite(piv))
      return 0;
    double pivinv = 1 / piv;
    a[icol][icol] = 1;
    for (int l = 0; l < 4; ++l) {
      a[icol][l] *= pivinv;
      b[icol][l] *= pivinv;
    }
    for (int ll = 0; ll < 4; ++ll) {
      if (ll == icol)
        continue;
      double dum = a[ll][icol];
      a[ll][icol] = 0;
      for (int l = 0; l < 4; ++l) {
        a[ll][l] -= a[icol][l] * dum;
        b[ll][l] -= b[icol][l] * dum;
      }
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      af[i][j] = float(a[i][j]);
      bf[i][j] = float(b[i][j]);
    }
  return 1;
}

int
TdgCamera(TdgCtxPtr ctx, TdgCameraAtts *att_block, TdgFlags *att_flags)
{
  if (!ctx || !att_block || !att_flags)
    return 0;
  TdgCamRec c = ctx->camera;
  TdgFlags f = *att_flags;
  if (f & 0x01)
    c.cam = att_block->cam;
  if (f & 0x02)
    c.ref = att_block->ref;
  if (f & 0x04)
    c.front = att_block->front;
  if (f & 0x08)
    c.back = att_block->back;
  if (f & 0x10)
    c.up = att_block->up;
  if (f & 0x20)
    c.perspective = att_block->perspective;
  if (f & 0x40)
    c.fov = att_block->fov;

  float m[4][4], work[4][4], inv[4][4];
  bool ok = camera_usable(c);
  if (ok) {
    _TdgCompCtm(&c, m);
    for (int i = 0; i < 16 && ok; ++i)
      ok = std::isfinite(m[i / 4][i % 4]);
    // inv_mat overwrites its input, so it works on a copy and m stays intact for the context. Only
    // its success matters here; inv is not used further.
    memcpy(work, m, sizeof m);
    ok = ok && inv_mat(work, inv);
  }
  if (!ok) {
    String params[1] = {const_cast<String>("TdgCamera")};
    Cardinal n = 1;
    const char *text = "%s: the camera gives no usable view (planes, field of view, eye, up "
                       "vector); the current camera is kept";
    if (ctx->widget)
      XtAppWarningMsg(XtWidgetToApplicationContext(ctx->widget), "badCamera", "tdgCamera",
                      "TdgError", text, params, &n);
    else
      XtWarningMsg("badCamera", "tdgCamera", "TdgError", text, params, &n);
    return 0;
  }
  ctx->camera = c;
  memcpy(ctx->ctm, m, sizeof m);
  TdgXRequestTraversal(ctx);
  VyxTdgRedrawAxis(ctx->widget);
  return 1;
}

void
TdgSetWindowSize(TdgCtxPtr ctx, int, int, int width, int height)
{
  if (!ctx)
    return;
  ctx->width = width;
  ctx->height = height;
  Display *dpy = tdg_display(ctx);
  if (!dpy)
    return;
  if (ctx->pixmap) {
    XFreePixmap(dpy, ctx->pixmap);
    ctx->pixmap = 0;
  }
  Window win = XtWindow(ctx->widget);
  // X rejects a pixmap with a zero side, so an empty window is its own drawable. New pixmaps have
  // undefined contents, hence the fill.
  if (_TdgGetResources()->use_pixmap && width > 0 && height > 0) {
    ctx->pixmap = XCreatePixmap(dpy, win, unsigned(width), unsigned(height),
                                unsigned(ctx->widget->core.depth));
    if (ctx->pixmap_gc)
      XFillRectangle(dpy, ctx->pixmap, ctx->pixmap_gc, 0, 0, unsigned(width), unsigned(height));
  }
  ctx->drawable = ctx->pixmap ? ctx->pixmap : win;
}

void
TdgGetWindowSize(TdgCtxPtr ctx, int *width, int *height)
{
  if (!ctx)
    return;
  if (width)
    *width = ctx->width;
  if (height)
    *height = ctx->height;
}

void
TdgInqCameraMatrix(TdgContext *ctx, float (*m)[4])
{
  memcpy(m, ctx->ctm, sizeof ctx->ctm);
}

void
TdgInqInvCameraMatrix(TdgContext *ctx, float (*inv)[4])
{
  float a[4][4];
  memcpy(a, ctx->ctm, sizeof a);
  if (!inv_mat(a, inv))
    identity(inv);
}

// The product Y X Z alone, without translation, scale or projection. Only exact zeros collapse an
// angle here, so a nearly vertical view can differ from the rotation inside the stored matrix.
void
TdgInqRotationMatrix(TdgContext *ctx, float (*rot)[4])
{
  float Y[4][4], X[4][4], Z[4][4], a[4][4];
  rotations(camera_angles(ctx->camera, 0, true), Y, X, Z);
  premult(X, Z, a);
  premult(Y, a, rot);
}

// The initial camera gives 2 * 2 * tan(17.5 degrees), about 1.26.
float
TdgInqCharacteristicSize(TdgContext *ctx)
{
  const TdgCamRec &c = ctx->camera;
  float dx = c.cam.x - c.ref.x, dy = c.cam.y - c.ref.y, dz = c.cam.z - c.ref.z;
  float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  return 2 * d * std::tan(c.fov / 2 * float(deg));
}

void
tdg_inq_camera(TdgContext *ctx, TdgCameraAtts *camera)
{
  if (ctx && camera)
    *camera = ctx->camera;
}
