// The fit dialog's buttons: the preview of the fitted new front of the front being grown,
// and its ".fit" file.
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_int.h"

#include "Geo/geo_defs.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Odcp/odc_object.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"
#include "Xtk/xtk_host.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gbl_crk::send;

// Most front points a shown front may have.
constexpr long kMaxShownPoints = 10000;

// The new points of the shown front and their fit with the dialog's choice.
bool
shown_fit(DgbPoly *poly, std::vector<GeoPoint> *pts, std::vector<GeoPoint> *fitted)
{
  const OdcObject crk = gbl_crk_show_obj();
  if (!crk || !gbl_crk_show_edge())
    return false;
  const OdcArg edge = OdcPtrToArg(gbl_crk_show_edge());
  const long n = send(crk, "getNumSubdvPts", edge) + 1;
  if (n < 2 || n > kMaxShownPoints)
    return false;
  pts->assign(size_t(n), GeoPoint{});
  fitted->assign(size_t(n), GeoPoint{});
  if (!send(crk, "getNewFrtPts", edge, OdcPtrToArg(pts->data())))
    return false;
  return send(crk, "showNewFront_Helper", edge, OdcPtrToArg(poly), OdcPtrToArg(fitted->data())) !=
         0;
}

std::vector<TdgVertex>
tdg_points(const std::vector<GeoPoint> &pts)
{
  std::vector<TdgVertex> out;
  for (const GeoPoint &p : pts)
    out.push_back(TdgVertex{p.x, p.y, p.z});
  return out;
}

} // namespace

void
gbl_prg_crk_front_helper(DgbPoly *poly)
{
  std::vector<GeoPoint> pts, fitted;
  if (!shown_fit(poly, &pts, &fitted))
    return;
  if (!gsw_tst_defsegopen())
    gsw_open_defseg();
  gsw_clr_defseg();
  std::vector<TdgVertex> a = tdg_points(pts), b = tdg_points(fitted);
  gsw_hilite_pts(int(a.size()), a.data());
  gsw_hilite_mypts(int(b.size()), b.data());
  gsw_flush_defseg();
}

int
gbl_save_crk_front_helper(DgbPoly *poly)
{
  std::vector<GeoPoint> pts, fitted;
  if (!shown_fit(poly, &pts, &fitted))
    return 0;
  const char *chosen = BlockingFileBoxOutput(".fit", "");
  if (!chosen)
    return 0;
  const std::string name = chosen;
  // The file is replaced only once its successor is complete.
  const std::string temp = name + ".tmp";
  FILE *fp = std::fopen(temp.c_str(), "w");
  if (!fp) {
    utl_echo_printf("Error opening file %s\n", name.c_str());
    return 0;
  }
  bool ok = std::fprintf(fp, "-1 FITCOORD\n# Coordinates of Fitted Crack Front Points\n") > 0;
  for (const GeoPoint &p : fitted)
    ok = ok && std::fprintf(fp, "  %f\t%f\t%f\n", double(p.x), double(p.y), double(p.z)) > 0;
  ok = ok && std::fprintf(fp, "-1 END\n") > 0;
  ok = (std::fclose(fp) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), name.c_str()) != 0) {
    std::remove(temp.c_str());
    utl_echo_printf("Error opening file %s\n", name.c_str());
    return 0;
  }
  return 1;
}
