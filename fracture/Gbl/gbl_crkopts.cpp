// The state of the crack page: the options of its all-fronts SIF computation, kept between its
// runs so that its dialog shows the user's last choices, and the front whose fit is shown.
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_int.h"

namespace {

struct CrkOptionsState {
  bool set;
  /// The page's own options of the all-fronts run; not the field of the same name that each
  /// three-dimensional crack keeps (ThreeDCrkPart::crk_options), which holds that crack's.
  DgbCrkOpt crk_options;
  OdcObject crk_show_obj; ///< set before the fit dialog opens, kept after it
  Edge *crk_show_edge;
};
CrkOptionsState state = {};

} // namespace

DgbCrkOpt *
gbl_crk_options_use(void)
{
  if (!state.set) {
    // Points along mesh edges at 24 subdivisions, nothing plotted, printed or saved, the
    // values at the front ends retained.
    state.crk_options = DgbCrkOpt{};
    state.crk_options.pt_opt = 1;
    state.crk_options.n_sdv = 24;
    state.set = true;
  }
  return &state.crk_options;
}

const DgbCrkOpt *
gbl_crk_options(void)
{
  return state.set ? &state.crk_options : nullptr;
}

void
gbl_crk_options_reset(void)
{
  state = CrkOptionsState{};
}

void
gbl_crk_show_set(OdcObject crk, Edge *edge)
{
  state.crk_show_obj = crk;
  state.crk_show_edge = edge;
}

OdcObject
gbl_crk_show_obj(void)
{
  return state.crk_show_obj;
}

Edge *
gbl_crk_show_edge(void)
{
  return state.crk_show_edge;
}
