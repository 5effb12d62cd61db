// Drawing contexts of graphics windows. No widget class of the set holds a drawing area yet,
// so no widget has a context.
#include "Xtk/rem.h"

TdgCtxPtr
XtGetTdgCtx(Widget)
{
  return nullptr;
}
