// The callbacks of the model windows: a window selected, a pick line or a rubber band in it
// under the rules of Shift and Control, and a window closed by the user; the view-control
// focus of the window manager as a model index.
#include "Main/zar_windows.h"

#include <cstdint>
#include <cstdio>

#include "Col/zr_winmgr.h"
#include "Dgb/zr_dgb.h"
#include "Main/zar_models.h"
#include "Main/zar_select.h"
#include "Main/zar_startup.h"
#include "Uik/uik_interp.h"

namespace {

// Turns window events into changes of the model table, the focus and the one shared selection.
// zar_window_callbacks registers the handlers with the model's table index packed into the data
// pointer, and each handler unpacks it to find its record. The selection belongs to one model at a
// time, so handlers compare or reset its owner before adding objects. The handlers that run to
// their end finish with UikAvailCheck, after the selection and focus have settled.
OdcReturnVal
send(OdcObject target, OdcMsg selector, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0)
{
  return OdcSendMsg(target, selector, a1, a2, a3, a4, 0, 0);
}

OdcArg
P(const void *p)
{
  return OdcPtrToArg(p);
}

// The callback data is the index itself cast to a pointer, not an address: it must never be
// dereferenced or freed. data_of is the inverse.
int
index_of(void *data)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

void *
data_of(int index)
{
  return reinterpret_cast<void *>(static_cast<intptr_t>(index));
}

/// The model a pick or a rubber band of that window reports on, null for a bad or closed one.
ZarModel
picked_model(int index)
{
  if (index < 0 || index > num_mods || !mod_tbl || mod_tbl[index].removed || !mod_tbl[index].geom)
    return nullptr;
  return &mod_tbl[index];
}

/// Empties the selection and gives it to the model of that index.
void
restart_selection(int index)
{
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  select_info->select_model = index;
}

} // namespace

int
zar_focus_index(void)
{
  if (!gbl_win_mgr)
    return -1;
  return static_cast<int>(static_cast<long>(send(gbl_win_mgr, "getFocusData")));
}

// The record's window must be set before this call; a record without one gets no callbacks. The
// index is used unchecked.
void
zar_window_callbacks(int index)
{
  const OdcObject win = mod_tbl[index].window;
  if (!win)
    return;
  void *data = data_of(index);
  send(win, "addDestroyCallback", P(reinterpret_cast<void *>(ZarDestroyWindow)), P(data));
  send(win, "addSelectCallback", P(reinterpret_cast<void *>(ZarSelectWindow)), P(data));
  send(win, "addPickCallback", P(reinterpret_cast<void *>(ZarPickCallback)), P(data));
  send(win, "addPickBoxCallback", P(reinterpret_cast<void *>(ZarPickBoxCallback)), P(data));
  zar_add_test_menu(win);
}

void
ZarSelectWindow(void *data)
{
  const int index = index_of(data);
  if (index > num_mods) {
    std::printf("Trying to Select Bad Window Number\n");
    return;
  }
  // Selecting the window that already has the focus returns here, so its selection survives; a
  // change of focus empties the selection.
  if (index < 0 || !mod_tbl || mod_tbl[index].removed || index == focus_model)
    return;
  ZarSelectClear(select_info);
  ZarSelectOffDisplay(select_info);
  ZarSelectSetModel(select_info, index);
  focus_model = index;
  UikAvailCheck();
}

void
ZarPickCallback(void *data, TdgPickVector *pick, int shift, int control)
{
  const int index = index_of(data);
  ZarModel m = picked_model(index);
  if (!m || !pick)
    return;
  // A selection cannot span two models: Shift in a window other than the selection's counts as a
  // plain pick and starts anew there.
  if (ZarSelectGetModel(select_info) != index)
    shift = 0;
  const int mask = SelectDgbValue();
  OdcObject hit = 0;
  float t = 0.0f;
  if (shift && control) {
    // Nothing is picked.
  } else if (shift) {
    // A Shift pick that hits nothing leaves the selection as it was, while the plain pick below
    // empties it before testing.
    if (send(m->geom, "hitTest", mask, P(pick), P(&hit), P(&t)) && hit) {
      ZarSelectOffDisplay(select_info);
      ZarSelectAddExclusive(select_info, hit);
      ZarSelectDisplay(select_info);
    }
  } else {
    restart_selection(index);
    const char *how = control ? "hitCentroid" : "hitTest";
    if (send(m->geom, how, mask, P(pick), P(&hit), P(&t)) && hit) {
      ZarSelectAdd(select_info, hit);
      ZarSelectDisplay(select_info);
    }
  }
  UikAvailCheck();
}

// The Control state is ignored here. Without Shift, a box that holds nothing still empties the
// selection.
void
ZarPickBoxCallback(void *data, PickBoxRec *box, int shift, int)
{
  const int pick_type = PickDgbValue();
  const int index = index_of(data);
  ZarModel m = picked_model(index);
  if (!m || !box)
    return;
  const int mask = SelectDgbValue();
  // The answer is read as a list ended by a null object; a null list counts as empty.
  auto *inside = static_cast<OdcObject *>(
      OdcArgToPtr(static_cast<OdcArg>(send(m->geom, "hitBox", mask, P(box), pick_type))));
  if (ZarSelectGetModel(select_info) != index)
    shift = 0;
  if (shift) {
    ZarSelectOffDisplay(select_info);
    for (OdcObject *o = inside; o && *o; ++o)
      ZarSelectAddExclusive(select_info, *o);
  } else {
    restart_selection(index);
    for (OdcObject *o = inside; o && *o; ++o)
      ZarSelectAdd(select_info, *o);
  }
  ZarSelectDisplay(select_info);
  UikAvailCheck();
}

void
ZarDestroyWindow(void *data)
{
  const int index = index_of(data);
  if (index < 0 || index >= num_mods) {
    std::printf("Trying to Destroy Bad Window Number\n");
    return;
  }
  // The record stays in the table, marked removed, because the other windows' callbacks carry
  // fixed indices that would go wrong if records moved up.
  ZarModelRec &m = mod_tbl[index];
  if (m.geom)
    send(m.geom, "free");
  m.geom = 0;
  m.removed = 1;
  if (ZarSelectGetModel(select_info) == index) {
    ZarSelectClear(select_info);
    select_info->segment = -1;
  }
  // The window manager's focus is used if it names an open model, otherwise the lowest open index.
  // With models 0, 1 and 2, closing 1 while the manager still answers 1 gives 0. It relies on
  // removed being set above.
  int next = zar_focus_index();
  if (next < 0 || next >= num_mods || mod_tbl[next].removed) {
    next = -1;
    for (int i = 0; i < num_mods && next < 0; ++i)
      if (!mod_tbl[i].removed)
        next = i;
  }
  focus_model = next;
  // With no model left, next is -1, the lookup answers null and focus_model stays -1.
  if (ZarModel n = zar_model_at(next)) {
    send(n->window, "raiseWindow");
    send(n->geom, "display", static_cast<OdcArg>(n->window));
    ZarSelectSetModel(select_info, next);
  }
  UikAvailCheck();
}
