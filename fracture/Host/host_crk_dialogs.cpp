// The crack-growth dialogs of a host without a user interface, answered as given, from the
// presets a test sets, or cancelled.
#include "Host/host_crk_dialogs.h"

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_csys.h"

namespace {

struct HostCrkState {
  int reject;
  int calls;
  bool have_model, have_pow, have_k1c, have_keff, have_poly, have_shell;
  DgbCrkModel model;
  DgbCrkExtPOW pow;
  DgbCrkExtK1c k1c;
  DgbCrkExtKEff keff;
  DgbPoly poly;
  dgbShellCrkProp shell;
  dgbShellCrkProp last_shell;
};

constinit HostCrkState state = {};

template <class T>
int
answer(T *record, bool have, const T &preset)
{
  state.calls++;
  if (state.reject)
    return 0;
  if (record && have)
    *record = preset;
  return 1;
}

} // namespace

void
host_crk_dialog_presets(const HostCrkDialogPresets *p)
{
  state.calls = 0;
  state.have_model = p && p->model;
  state.have_pow = p && p->pow;
  state.have_k1c = p && p->k1c;
  state.have_keff = p && p->keff;
  state.have_poly = p && p->poly;

  if (state.have_model)
    state.model = *p->model;
  if (state.have_pow)
    state.pow = *p->pow;
  if (state.have_k1c)
    state.k1c = *p->k1c;
  if (state.have_keff)
    state.keff = *p->keff;
  if (state.have_poly)
    state.poly = *p->poly;
}

void
host_crk_dialogs_accept(int accept)
{
  state.reject = accept ? 0 : 1;
}

int
host_crk_dialog_calls(void)
{
  return state.calls;
}

int
DgbBlockingCrkModel(DgbCrkModel *model)
{
  return answer(model, state.have_model, state.model);
}

int
DgbBlockingCrkExtPOW(DgbCrkExtPOW *ext)
{
  return answer(ext, state.have_pow, state.pow);
}

int
DgbBlockingCrkExtK1c(DgbCrkExtK1c *ext)
{
  return answer(ext, state.have_k1c, state.k1c);
}

int
DgbBlockingCrkExtKEff(DgbCrkExtKEff *ext)
{
  return answer(ext, state.have_keff, state.keff);
}

int
DgbBlockingPoly(DgbPoly *poly)
{
  return answer(poly, state.have_poly, state.poly);
}

int
DgbBlockingShellCrk(dgbShellCrkProp *prop, DgbShellCrkUpdate)
{
  if (prop)
    state.last_shell = *prop;
  dgbShellCrkProp preset = state.shell;
  if (prop) {
    preset.obj = prop->obj;
    preset.v_tip = prop->v_tip;
  }
  return answer(prop, state.have_shell, preset);
}

void
host_crk_dialog_shell_preset(const dgbShellCrkProp *preset)
{
  state.have_shell = preset != nullptr;
  if (preset)
    state.shell = *preset;
}

dgbShellCrkProp
host_crk_dialog_last_shell(void)
{
  return state.last_shell;
}

// The propagation dialog accepts its record as given, or cancels with the other dialogs.
int
DgbBlockingAutoProp(DgbAutoProp *)
{
  state.calls++;
  return state.reject ? 0 : 1;
}

// The crack-front region dialog: accepted with the start values it was given, or cancelled.
int
DgbBlockingCrkReg(DgbCrkReg *reg)
{
  state.calls++;
  return state.reject || !reg ? 0 : 1;
}
