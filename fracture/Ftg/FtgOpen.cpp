// The entry of the fatigue-life tool over the crack page's history record.
#include "Ftg/FtgOpen.h"

#include "Gbl/gbl_crkhist.h"

void
FtgLife(int sif_hist_avail, const SIFHist *sif_hist)
{
  if (sif_hist)
    ftg_open_tool(sif_hist_avail, sif_hist->n_pts, sif_hist->x_a, sif_hist->y_K);
  else
    ftg_open_tool(sif_hist_avail, 0, nullptr, nullptr);
}
