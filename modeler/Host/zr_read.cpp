// A model script read into a new model with its own window, and the redraw of the selection
// panel's boxes.
#include "Host/zr_read.h"

#include <cstdint>

#include "Col/zr_winmgr.h"
#include "Gobj/ZarObject.h"
#include "Host/zr_models.h"
#include "Main/filezar.h"
#include "Main/zar_startup.h"
#include "Men/zr_men.h"
#include "Uik/uik_interp.h"
#include "Wobj/zr_tdgwin.h"
#include "Xtk/xtk_host.h"

namespace {

// Loads a script into a fresh model object and, once the parse has succeeded, gives it a window, a
// slot in the model table and callbacks. The callbacks carry the table index packed into their
// data pointer, so a selected or closed window finds its model again through mod_tbl. Both then
// have the menus' availability checked again.
long
index_of(void *data)
{
  return static_cast<long>(reinterpret_cast<intptr_t>(data));
}

/// The window was selected: its model becomes the current one.
void
window_selected(void *data)
{
  const long i = index_of(data);
  if (i >= 0 && i < num_mods)
    focus_model = int(i);
  UikAvailCheck();
}

/// The user confirmed closing the window: its model goes with it.
void
window_closed(void *data)
{
  const long i = index_of(data);
  if (i < 0 || i >= num_mods || !mod_tbl[i])
    return;
  ZarModel m = mod_tbl[i];
  m->removed = 1;
  if (m->geom)
    OdcSendMsg(m->geom, "free", 0, 0, 0, 0, 0, 0);
  // The record stays in its slot so that the indices of later models hold; the zeroed handle keeps
  // a second close from freeing the object again.
  m->geom = 0;
  if (focus_model == int(i))
    focus_model = -1;
  UikAvailCheck();
}

void
redraw_focus()
{
  ZarRefresh();
}

} // namespace

int
zr_read_script(const char *file)
{
  if (!file)
    return -1;
  const OdcObject geom = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
  OdcSendMsg(geom, "setVersionNumber", zar_version, 0, 0, 0, 0, 0);
  ZarModelRec rec{geom, 0, 0, 0};
  // The flag and the start/end pair enclose just the parse. Both are undone before ok is tested,
  // so a failed parse leaves neither in force.
  model_from_file = 1;
  ZarStartRead(geom);
  const int ok = ParseFile(file, &rec);
  ZarEndRead();
  model_from_file = 0;
  if (!ok) {
    OdcSendMsg(geom, "free", 0, 0, 0, 0, 0, 0);
    return -1;
  }
  const OdcObject win = OdcSendFactoryMsg(LocTdgWindowClass, "new", OdcPtrToArg(toplevel),
                                          OdcPtrToArg(file), 0, 0, 0);
  // The index has to exist before the callbacks are registered, as it is their data. Index 0
  // travels as a zero pointer, which is why index_of gives a null no special meaning.
  const int index = zr_models_add(geom, win);
  void *data = reinterpret_cast<void *>(static_cast<intptr_t>(index));
  if (gbl_win_mgr)
    OdcSendMsg(gbl_win_mgr, "addWindow", static_cast<OdcArg>(win), static_cast<OdcArg>(geom),
               index, 0, 0, 0);
  OdcSendMsg(win, "addDestroyCallback", OdcPtrToArg(reinterpret_cast<void *>(window_closed)),
             OdcPtrToArg(data), 0, 0, 0, 0);
  OdcSendMsg(win, "addSelectCallback", OdcPtrToArg(reinterpret_cast<void *>(window_selected)),
             OdcPtrToArg(data), 0, 0, 0, 0);
  zar_add_test_menu(win);
  OdcSendMsg(geom, "display", static_cast<OdcArg>(win), 0, 0, 0, 0, 0);
  focus_model = index;
  return index;
}

void
ZarDisplayCallback(Widget, XtPointer, XtPointer)
{
  redraw_focus();
}

void
ZarWireframeCallback(Widget, XtPointer, XtPointer)
{
  redraw_focus();
}
