// The spy of the model display's view calls.
#include "Ugn/test/ugn_gsw_spy.h"

#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Primtvs.h"

namespace gspy {
std::vector<std::string> log;
int level = 0;
int core[3] = {0, 0, 0};
int feature[4] = {0, 0, 0, 0};
int marker_size = 3;
// Restores the log, the answers and the marker size to their starting values; the state is global,
// so it otherwise carries over from one test to the next.
void
reset()
{
  log.clear();
  level = 0;
  core[0] = core[1] = core[2] = 0;
  for (int &f : feature)
    f = 0;
  marker_size = 3;
}
std::string
s(int v)
{
  // Takes the display's enumerations too, through their implicit conversion to int.
  return std::to_string(v);
}
} // namespace gspy

using gspy::s;

Hchy_level
gsw_QueryCoreViewModel(void)
{
  return static_cast<Hchy_level>(gspy::level);
}
// The level asked for is ignored: the same three flags answer for every level.
void
gsw_QueryCoreView(Hchy_level, int *v, int *e, int *f)
{
  *v = gspy::core[0];
  *e = gspy::core[1];
  *f = gspy::core[2];
}
// Only logged. The flags in core stay as the test set them, so later queries do not reflect this
// call.
void
gsw_AlterCoreView(Hchy_level l, int v, int e, int f)
{
  gspy::log.push_back("AlterCoreView " + s(l) + " " + s(v) + " " + s(e) + " " + s(f));
}
void
gsw_PresentCoreView(Hchy_level l, int force)
{
  gspy::log.push_back("PresentCoreView " + s(l) + " " + s(force));
}
// An index outside 0 to 3 reads as off.
void
gsw_QueryFeatureView(gswFeatureIndex i, int *on)
{
  *on = (i >= 0 && i < 4) ? gspy::feature[i] : 0;
}
void
gsw_AlterFeatureView(gswFeatureIndex i, int on)
{
  gspy::log.push_back("AlterFeatureView " + s(i) + " " + s(on));
}
void
gsw_BuildFeatureView(gswFeatureIndex i)
{
  gspy::log.push_back("BuildFeatureView " + s(i));
}
void
gsw_PresentFeatureView(void)
{
  gspy::log.push_back("PresentFeatureView");
}
void
gsw_UpdateDisplayableObject(DspObj o)
{
  gspy::log.push_back("Update " + s(o));
}
void
gsw_BuildDisplayableObject(DspObj o)
{
  gspy::log.push_back("Build " + s(o));
}
void
gsw_increase_marker_size(void)
{
  gspy::marker_size *= 2;
  gspy::log.push_back("bigger");
}
void
gsw_decrease_marker_size(void)
{
  // Integer halving: 6 goes back to 3, but 3 goes to 1.
  gspy::marker_size /= 2;
  gspy::log.push_back("smaller");
}
