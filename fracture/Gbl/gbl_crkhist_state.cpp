// The curve of the last stress-intensity history plot, one for the program, and its reset; kept
// apart from the history commands so that the program reset needs nothing else of them.
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkhist.h"

#include "Utl/utl_mm.h"

GblSifHistState &
gbl_crk::sif_hist_state(void)
{
  static GblSifHistState state = {};
  return state;
}

const GblSifHistState &
gbl_sif_hist_state(void)
{
  return gbl_crk::sif_hist_state();
}

void
gbl_clear_sif_hist(void)
{
  GblSifHistState &state = gbl_crk::sif_hist_state();
  // The arrays go whenever they exist: the batch curve fills them without the available flag.
  if (state.sif_hist.x_a)
    utl_free(state.sif_hist.x_a);
  if (state.sif_hist.y_K)
    utl_free(state.sif_hist.y_K);
  state = GblSifHistState{};
}
