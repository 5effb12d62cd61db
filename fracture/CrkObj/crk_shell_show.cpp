// The proposed growth increment of a shell-crack tip drawn into a display segment of its own,
// taken down again by the Finish button.

#include "CrkObj/crk_shell.h"

#include "Gsw/gsw_DspFunc.h"
#include "Host/host_display.h"

namespace {

void
show(ShellCrkPart *p, Vertex *tip, GeoPoint *target)
{
  p->seg_inc = TdgOpenSegment(ctx, nullptr);
  gsw_dsp_CrackTipSys(tip);
  gsw_dsp_CrackTipGrowVec(tip, target);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, p->seg_inc);
  SetupFinish(OffDisplay, p, &p->finish_data);
}

void
take_down(ShellCrkPart *p)
{
  OffDisplay(p);
}

} // namespace

const ShellCrkIncDisplay crk_shell_segment_display = {show, take_down};

void
OffDisplay(void *data)
{
  auto *p = static_cast<ShellCrkPart *>(data);
  if (!p)
    return;
  if (p->seg_inc) {
    TdgOffSegment(ctx, p->seg_inc);
    TdgFreeSegment(ctx, p->seg_inc);
    p->seg_inc = nullptr;
  }
  if (p->finish_data)
    CancelFinish(&p->finish_data);
  p->finish_data = nullptr;
}
