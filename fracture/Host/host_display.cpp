// Display stand-ins of a host without a display.
#include "Host/host_display.h"

#include "Gsw/gsw_Hilight.h"

#include <cstdio>
#include <cstdlib>

// The on flag records whether this segment is counted in host_display.visible, so the two must
// change together.
struct _TdgSegRec {
  int on;
};

namespace {

struct FinishRec {
  void (*func)(void *);
  void *client;
};

} // namespace

HostDisplayRecord host_display = {};

// The modeling window's context: a host without a display has none, and its segment calls never
// read it.
TdgCtxPtr ctx = nullptr;

// The open check comes first, so while a segment is open even an existing handle gets null back
// and keeps its state.
TdgSegment
TdgOpenSegment(TdgCtxPtr, TdgSegment handle)
{
  if (host_display.open)
    return nullptr;
  if (!handle) {
    handle = static_cast<TdgSegment>(std::calloc(1, sizeof(_TdgSegRec)));
    if (!handle)
      return nullptr;
    host_display.live_segments++;
  } else if (handle->on) {
    // Reopening hides the segment again: a caller that refills a visible one must call
    // TdgOnSegment afterwards for it to count as visible.
    handle->on = 0;
    host_display.visible--;
  }
  host_display.open = 1;
  return handle;
}

void
TdgCloseSegment(TdgCtxPtr)
{
  host_display.open = 0;
}

void
TdgOnSegment(TdgCtxPtr, TdgSegment handle)
{
  // Testing the flag first keeps the count right when a segment is switched on twice;
  // TdgOffSegment does the mirror check.
  if (handle && !handle->on) {
    handle->on = 1;
    host_display.visible++;
  }
}

void
TdgOffSegment(TdgCtxPtr, TdgSegment handle)
{
  if (handle && handle->on) {
    handle->on = 0;
    host_display.visible--;
  }
}

void
TdgFreeSegment(TdgCtxPtr, TdgSegment handle)
{
  if (!handle)
    return;
  // A visible segment has to leave the visible count before its record is freed. The caller's
  // handle is dangling afterwards.
  if (handle->on)
    host_display.visible--;
  std::free(handle);
  host_display.live_segments--;
}

void
gsw_hilite_pts(int num_pts, TdgVertex *)
{
  host_display.hilite_calls++;
  if (num_pts > 0)
    host_display.hilite_pts += num_pts;
}

void
gsw_hilite_edges(int num_edges, Edge **)
{
  if (num_edges > 0)
    host_display.hilite_edges += num_edges;
}

void
gsw_DisplayTriad(const GeoPoint *pts)
{
  host_display.triads++;
  // Copies four points, so pts must hold at least four and may go away after the call.
  for (int i = 0; i < 4; i++)
    host_display.last_triad[i] = pts[i];
}

void
gsw_UpdateDisplayableObject(DspObj dsp_obj)
{
  host_display.dspobj_updates++;
  host_display.last_dspobj = dsp_obj;
}

void
gsw_BuildDisplayableObject(DspObj dsp_obj)
{
  host_display.dspobj_builds++;
  host_display.last_dspobj = dsp_obj;
}

int
gsw_tst_defsegopen(void)
{
  return host_display.defseg_open;
}

void
SetupFinish(void (*finish_func)(void *), void *client_data, void **finish_data)
{
  auto *rec = static_cast<FinishRec *>(std::calloc(1, sizeof(FinishRec)));
  if (!rec)
    return;
  rec->func = finish_func;
  rec->client = client_data;
  *finish_data = rec;
  host_display.live_finish++;
  // The record handed to the caller is opaque; host_PressFinish works from these copies, so the
  // latest SetupFinish decides what a press calls.
  host_display.finish_func = finish_func;
  host_display.finish_client = client_data;
}

void
CancelFinish(void **finish_data)
{
  if (!finish_data || !*finish_data)
    return;
  std::free(*finish_data);
  *finish_data = nullptr;
  host_display.live_finish--;
  // Clearing the function is enough to make host_PressFinish return 0; finish_client keeps its old
  // value.
  host_display.finish_func = nullptr;
}

int
host_PressFinish()
{
  if (!host_display.finish_func)
    return 0;
  // A press does not remove the button: live_finish drops only through CancelFinish, which the
  // called function may itself call.
  host_display.finish_func(host_display.finish_client);
  return 1;
}

void
ResetModView(struct _VyxTdgView *view)
{
  host_display.view_resets++;
  if (view)
    host_display.view = view;
}

void
ResetModName(char *name)
{
  host_display.label_resets++;
  std::snprintf(host_display.label, sizeof host_display.label, "%s", name ? name : "");
}
