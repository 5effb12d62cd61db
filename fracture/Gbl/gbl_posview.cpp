// The result windows the post-processing page opens: the deformed shape with contours and the
// line plots along surface lines, one per shell layer.
#include "Gbl/gbl_pospage.h"

// The result windows bring the topology kernel in: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos_query.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_lineplot.h"

int
gbl_DeformAndContour(float *magnification)
{
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) != 1)
    return 0;
  return UgnCreateDefConWidget(magnification) ? 1 : 0;
}

int
gbl_SurfLinePlot(gblPtCollection *lines)
{
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) != 1)
    return 0;
  const int layers = pos_MaxLayersInModel();
  for (int layer = 0; layer < layers; layer++)
    UgnCreateNLinePlotWidget(lines, layer);
  return layers;
}
