// The view dial: per-window records, the current window, and every path by which the user
// moves a view (panel buttons, mouse drags, the view-direction dialog).
#include "Vsp/dial.h"

#include <X11/IntrinsicP.h>

#include <X11/StringDefs.h>

#include <cmath>
#include <cstring>

#include "Utl/utl_mm.h"
#include "Xtk/button.h"
#include "Xtk/dialog.h"
#include "Xtk/label.h"
#include "Xtk/view.h"
#include "Xtk/xtk_host.h"

namespace {

// Slots 0 to 2 rotate about the screen axes, 3 and 7 move the front and back planes, 4 and 5
// translate, 6 zooms. DialZoomOut relies on the zoom being in slot 6.
constexpr VspUpdateType def_bind[8] = {6, 7, 8, 18, 9, 10, 20, 19};

// One instance serves every window. viewatts and viewflags hold the result of the last update,
// whichever record it was for, so camera_to has to run before another record is worked on.
struct DialState {
  DialStruct *cur_dial_stuff;
  TdgCameraAtts viewatts;
  TdgFlags viewflags;
  float step;
  Widget widget_init; // the panel that has the dial's callback
  DialSpy spy;
};
constinit DialState D = {nullptr, {}, 0, 0.05f, nullptr, nullptr};

VspHandle
handle(DialStruct *d)
{
  return reinterpret_cast<VspHandle>(d->vsp_handle);
}

// Leaves the changed fields in viewatts and their bits in viewflags, replacing the bits of the
// update before; the window is not told until camera_to runs.
void
apply(DialStruct *d, VspUpdateType code, double amount)
{
  VspViewSpec(handle(d), code, amount, &D.viewatts, &D.viewflags);
  if (D.spy)
    D.spy(code, amount);
}

// The working camera follows the window that becomes current, so that an option applied next
// starts from that window's own view.
void
load_viewatts(DialStruct *d)
{
  VspHandle h = handle(d);
  D.viewatts.cam = {float(h->cam.x), float(h->cam.y), float(h->cam.z)};
  D.viewatts.ref = {float(h->ref.x), float(h->ref.y), float(h->ref.z)};
  D.viewatts.up = {float(h->up.x), float(h->up.y), float(h->up.z)};
  D.viewatts.front = float(h->front);
  D.viewatts.back = float(h->back);
  D.viewatts.fov = float(h->fov);
}

// The panel is bound only while it lives: at the end of a run it may go before the windows.
void
panel_gone(Widget, XtPointer, XtPointer)
{
  D.widget_init = nullptr;
}

// The panel receives pointers into the record itself, so a switch to another record has to bind
// again. A panel without DialSetup's callback, or one being destroyed, is left alone.
void
bind_panel(DialStruct *d)
{
  if (!dial_widget || !d || dial_widget != D.widget_init || dial_widget->core.being_destroyed)
    return;
  const char *labels[9];
  char *entries[9];
  for (int n = 0; n < 8; ++n) {
    VspUpdateType code = d->data[n].type;
    labels[n] = code <= 20 ? vsp_update_labels[code] : "";
    entries[n] = reinterpret_cast<char *>(&d->data[n]);
  }
  labels[8] = nullptr;
  entries[8] = nullptr;
  XtVaSetValues(dial_widget, "viewLabels", labels, "viewData", entries, nullptr);
}

void
camera_to(TdgCtxPtr c)
{
  if (c)
    TdgCamera(c, &D.viewatts, &D.viewflags);
}

// The index of a choice becomes in_plane: 1 to 3 are the positive axes, 4 to 6 the negative ones.
// DialDisplayOption computes sign and axis from this order.
const char *plane_choices[] = {"no change", "+x_axis", "+y_axis", "+z_axis",
                               "-x_axis",   "-y_axis", "-z_axis", nullptr};
int default_plane = 0;
Arg title_args[1] = {{"vyxJustify", 2}};
Arg choice_args[4] = {{"vyxToggleType", 0},
                      {"vyxOrientation", 2},
                      {"vyxList", reinterpret_cast<XtArgVal>(plane_choices)},
                      {"vyxFacetWidth", 0}};
VyxDialogItem option_items[] = {
    {1, 1, 1, 1, "View model from:", &vyxLabelWidgetClass, 0, nullptr, title_args, 1},
    {1, 2, 1, 7, "", &vyxTogBoxWidgetClass, offsetof(VspOpt, in_plane),
     reinterpret_cast<char *>(&default_plane), choice_args, 4},
};
VyxDialogOnce option_once;

} // namespace

char *
DialSetup(TdgCtxPtr ctx, VspSetupData *view)
{
  auto *d = static_cast<DialStruct *>(utl_malloc(sizeof(DialStruct)));
  for (int n = 0; n < 8; ++n)
    d->data[n] = {def_bind[n], ctx, char(n)};
  VyxTdgView def = {{0, 0, 0}, 1.0f, 35.0f};
  const VyxTdgView &v = view ? *view : def;
  TdgVertex center = {v.center[0], v.center[1], v.center[2]};
  d->vsp_handle = reinterpret_cast<char *>(
      VspInit(&center, v.half_space, v.pers_angle, &D.viewatts, &D.viewflags));
  camera_to(ctx);
  D.cur_dial_stuff = d;
  // A second window on the same panel must not add the callback again, or one click would step
  // twice.
  if (dial_widget && D.widget_init != dial_widget) {
    XtAddCallback(dial_widget, "viewFunc", DialCallback, nullptr);
    XtAddCallback(dial_widget, XtNdestroyCallback, panel_gone, nullptr);
    D.widget_init = dial_widget;
  }
  bind_panel(d);
  return reinterpret_cast<char *>(d);
}

void
DialGrabFocus(TdgCtxPtr, DialStruct *dial)
{
  if (!dial)
    return;
  D.cur_dial_stuff = dial;
  load_viewatts(dial);
  bind_panel(dial);
}

void
DialFree(DialStruct *dial)
{
  if (!dial)
    return;
  VspFreeHandle(handle(dial));
  // When another record is current, the panel is bound to it again, so that its entries do not
  // point into the memory freed below.
  if (D.cur_dial_stuff == dial)
    D.cur_dial_stuff = nullptr;
  else
    bind_panel(D.cur_dial_stuff);
  utl_free(dial);
}

void
DialReset(DialStruct *dial, VspSetupData *view)
{
  if (!dial || !view)
    return;
  TdgVertex center = {view->center[0], view->center[1], view->center[2]};
  VspReset(handle(dial), &center, view->half_space, view->pers_angle, &D.viewatts, &D.viewflags);
  camera_to(dial->data[0].ctx);
}

void
DialSetView(TdgCameraAtts *camera, TdgFlags flags)
{
  if (!D.cur_dial_stuff || !camera)
    return;
  VspSetView(handle(D.cur_dial_stuff), camera, flags);
  D.viewatts = *camera;
}

void
DialGetCurrentCtx(TdgCtxPtr *ctx)
{
  if (D.cur_dial_stuff && ctx)
    *ctx = D.cur_dial_stuff->data[0].ctx;
}

void
DialSetMagFac(float *factor)
{
  if (factor)
    D.step = *factor;
}

void
DialCallback(Widget, XtPointer, XtPointer call_data)
{
  DialStruct *d = D.cur_dial_stuff;
  auto *pass = static_cast<VyxViewCallData *>(call_data);
  if (!d || !pass || !pass->data)
    return;
  // A step of 0.05 makes a click worth 10, a step of 0.1 makes it 20.
  float delta = pass->plus_minus ? 200.0f * D.step : -200.0f * D.step;
  // The clicked entry supplies just the slot number; code and context come from the current
  // record.
  int n = reinterpret_cast<DialData *>(pass->data)->num;
  if (n < 0 || n > 7)
    return;
  apply(d, d->data[n].type, delta);
  camera_to(d->data[n].ctx);
}

void
DialZoomOut(void)
{
  DialStruct *d = D.cur_dial_stuff;
  if (!d)
    return;
  // At the default step and translation factor this is -10 * 0.01 = -0.1 of the viewing distance,
  // the largest retreat one zoom update allows.
  apply(d, d->data[6].type, -200.0f * D.step);
  camera_to(d->data[6].ctx);
}

void
DialFitView(void)
{
  ResetModView(nullptr);
}

void
MouseViewControl(Widget, XtPointer, XtPointer call_data)
{
  DialStruct *d = D.cur_dial_stuff;
  auto *c = static_cast<VyxDragCallbackData>(call_data);
  if (!d || !c)
    return;
  D.viewflags = 0;
  TdgFlags all = 0;
  // Window y grows downwards, so dy is turned to be positive for an upward drag. From (100, 100)
  // to (110, 90) both are 10: codes 9 and 10 get 0.5 each, while code 8 or 20 gets 1.0 from the
  // sum.
  float dx = float(c->ur_x - c->ll_x), dy = float(c->ll_y - c->ur_y);
  auto step = [&](VspUpdateType code, float amount) {
    apply(d, code, amount);
    all |= D.viewflags;
  };
  if (c->shift && c->ctrl)
    step(8, (dx + dy) * 0.05f);
  else if (c->shift) {
    step(6, float(c->ur_y - c->ll_y) * 0.05f);
    step(7, dx * 0.05f);
  } else if (c->ctrl)
    step(20, (dx + dy) * 0.05f);
  else {
    step(9, dx * 0.05f);
    step(10, dy * 0.05f);
  }
  // The fields written by the first of two updates must reach the window too.
  D.viewflags = all;
  camera_to(d->data[0].ctx);
}

void
MouseCutPlaneControl(Widget, XtPointer, XtPointer call_data)
{
  DialStruct *d = D.cur_dial_stuff;
  auto *c = static_cast<VyxDragCallbackData>(call_data);
  if (!d || !c)
    return;
  D.viewflags = 0;
  // The signs are opposite to those of MouseViewControl: 10 pixels right and 10 up give -1.0,
  // which pushes the chosen plane away from the camera.
  float amount = (float(c->ll_x - c->ur_x) + float(c->ur_y - c->ll_y)) * 0.05f;
  if (c->shift && !c->ctrl)
    apply(d, 18, amount);
  else if (c->ctrl && !c->shift)
    apply(d, 19, amount);
  // Also reached with no modifier or with both; viewflags is then still 0, so the window redraws
  // with its camera unchanged.
  camera_to(d->data[0].ctx);
}

int
VspBlockingOption(VspOpt *opt)
{
  if (!opt || !VyxDialogOnceMake(&option_once, "VSP_OPT", option_items, 2, 650, 50))
    return 0;
  return VyxDialogOnceRun(&option_once, reinterpret_cast<char *>(opt));
}

void
DialDisplayOption(void)
{
  DialStruct *d = D.cur_dial_stuff;
  if (!d)
    return;
  VspOpt opt = {0};
  D.viewflags = 0;
  if (!VspBlockingOption(&opt) || opt.in_plane < 1 || opt.in_plane > 6)
    return;
  TdgCameraAtts &a = D.viewatts;
  // Measured before cam is overwritten. Keeping the distance lets front and back, which count from
  // the camera, enclose the same depth around ref. Choice 5 gives sign -1 and axis (5 - 1) % 3 =
  // 1, so the camera lands at ref.y - dist.
  float dx = a.cam.x - a.ref.x, dy = a.cam.y - a.ref.y, dz = a.cam.z - a.ref.z;
  float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  float sign = opt.in_plane <= 3 ? 1.0f : -1.0f;
  int axis = (opt.in_plane - 1) % 3;
  a.cam = a.ref;
  if (axis == 0)
    a.cam.x += sign * dist;
  else if (axis == 1)
    a.cam.y += sign * dist;
  else
    a.cam.z += sign * dist;
  // When looking along y, an up of +y would be parallel to the line of sight and leave the screen
  // without a horizontal.
  a.up = axis == 1 ? TdgVertex{0, 0, 1} : TdgVertex{0, 1, 0};
  D.viewflags |= 0x7F;
  DialSetView(&a, D.viewflags);
  camera_to(d->data[0].ctx);
}

void
dial_set_spy(DialSpy spy)
{
  D.spy = spy;
}

DialStruct *
dial_current(void)
{
  return D.cur_dial_stuff;
}
