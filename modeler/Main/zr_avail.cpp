// Availability of the modeler's menu options: a model exists, the selection's counts by kind,
// the cut buffer and the radial-edge database.
#include "Main/zar_models.h"
#include "Main/zar_red.h"
#include "Main/zar_select.h"
#include "Men/zr_men.h"

namespace {

struct Counts {
  int np = 0, nc = 0, ns = 0, ng = 0;
};

// Each predicate takes a fresh snapshot of the selection through here, so an answer is as current
// as select_info at the moment it is asked.
Counts
counts()
{
  Counts c;
  ZarSelectGetNumbers(select_info, &c.np, &c.nc, &c.ns, &c.ng);
  return c;
}

} // namespace

int
ZarModelAvail(void)
{
  for (int i = 0; i < num_mods; ++i)
    if (!mod_tbl[i].removed)
      return 1;
  return 0;
}

int
ZarPointAvail(void)
{
  return counts().np > 0;
}

int
ZarCurveAvail(void)
{
  return counts().nc > 0;
}

int
Zar2CurveAvail(void)
{
  return counts().nc > 1;
}

int
ZarSurfaceAvail(void)
{
  return counts().ns > 0;
}

int
Zar2PointsAvail(void)
{
  return counts().np > 1;
}

int
ZarOnly2PointsAvail(void)
{
  return counts().np == 2;
}

int
Zar3PointsAvail(void)
{
  return counts().np > 2;
}

int
ZarOnly3PointsAvail(void)
{
  return counts().np == 3;
}

int
Zar3or4PointsAvail(void)
{
  // One snapshot serves both comparisons; five selected points fail, because a patch has three or
  // four corners.
  const int np = counts().np;
  return np == 3 || np == 4;
}

int
Zar3or4CurvesAvail(void)
{
  const int nc = counts().nc;
  return nc == 3 || nc == 4;
}

int
Zar3CurvesPointsAvail(void)
{
  const Counts c = counts();
  // Up to four curves need as many points, but 4 curves with 3 points pass through the last
  // clause, as do 6 curves with 4 points; 3 curves with 4 points fail.
  return (c.nc == 3 && c.np == 3) || (c.nc == 4 && c.np == 4) ||
         (c.nc > 3 && (c.np == 4 || c.np == 3));
}

int
Zar2Curves1PointAvail(void)
{
  const Counts c = counts();
  // Surfaces and groups must be absent, so one point, two curves and a face give 0.
  return c.np == 1 && c.nc >= 2 && c.ns == 0 && c.ng == 0;
}

int
Zar2SurfacesAvail(void)
{
  const Counts c = counts();
  return c.ns == 2 && c.nc == 0 && c.np == 0 && c.ng == 0;
}

int
ZarSurface2PointsAvail(void)
{
  const Counts c = counts();
  return c.ns == 1 && c.np == 2;
}

int
ZarSelectAvail(void)
{
  return select_info && select_info->num_selected > 0;
}

int
ZarCutAvail(void)
{
  return cut_info && cut_info->num_cut > 0;
}

int
ZarSelectInFocus(void)
{
  // ZarSelectAvail must come first: its null test on select_info guards the dereference that
  // follows.
  return ZarSelectAvail() && select_info->select_model == focus_model;
}

int
TranslateAvail(void)
{
  return 1;
}

int
ZarREDAvail(void)
{
  return radial_edge != 0;
}
