// Hard copies of a drawing: not made yet, so a redraw never enters hard-copy mode.
#include "Tdg/tdg_int.h"

int
TdgHardCopyOn(TdgCtxPtr)
{
  return 0;
}

void
TdgHardCopyOff(TdgCtxPtr)
{}

void
TdgHCVector(int, int, int, int, TdgColor)
{}

void
TdgHCPolygon(int, XPoint *, TdgShade, TdgColor)
{}
