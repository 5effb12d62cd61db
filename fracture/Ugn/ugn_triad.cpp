// The crack-initiation triad drawn through the display the program links. The topology kernel
// comes in with the model display: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Ugn/ugn_triad.h"

#include "Gsw/gsw_DspFunc.h"
#include "Pos/pos_crkinit.h"
#include "Ugn/ugn_choosers.h"
#include "Xtk/xtk_host.h"

namespace {

// The triad shown and its Finish button.
struct TriadState {
  TdgSegment segment;
  void *finish;
};
TriadState triad = {nullptr, nullptr};

void
triad_hide()
{
  if (triad.segment) {
    TdgOffSegment(ctx, triad.segment);
    TdgFreeSegment(ctx, triad.segment);
    triad.segment = nullptr;
  }
  if (triad.finish) {
    CancelFinish(&triad.finish);
    triad.finish = nullptr;
  }
}

void
triad_finish(void *)
{
  triad_hide();
}

void
triad_show(const GeoPoint *tri)
{
  triad.segment = TdgOpenSegment(ctx, triad.segment);
  gsw_DisplayTriad(tri);
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, triad.segment);
  SetupFinish(triad_finish, nullptr, &triad.finish);
}

} // namespace

void
ugn_triad_install(void)
{
  const PosTriadHook hook = {triad_show, triad_hide};
  pos_set_triad_hook(&hook);
}
