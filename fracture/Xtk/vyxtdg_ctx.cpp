// Drawing contexts of graphics windows. No widget class of the set holds a drawing area yet,
// so no widget has a context and there is no axis triad to redraw.
#include "Xtk/rem.h"

TdgCtxPtr
XtGetTdgCtx(Widget)
{
  return nullptr;
}

void
VyxTdgRedrawAxis(Widget)
{}
