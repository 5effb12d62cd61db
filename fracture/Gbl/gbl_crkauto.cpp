// The batch computation of the stress intensity factors of every solid front, with the
// ".SIFs" file of their values and local frames.
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_int.h"

#include "Gas/gas_crk.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Trn/Trn.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

GblSifsFailure last_failure = GblSifsFailNone;

// The results of the batch computation: the solver solution, or the FE results file (an ABAQUS
// results file translated into one first) on the FE model assembled from the mesh.
int
load_results(const std::string &base, const std::string &ext, int res_type)
{
  last_failure = GblSifsFailResults;
  if (res_type == -1) {
    if (ext != "tulout" || gbl_input_tul_withname(base.c_str()) != 1) {
      std::printf("Failed attempting to read tulout file\n");
      return 0;
    }
    return 1;
  }
  const std::string results = base + "." + ext;
  const std::string ffr = base + ".ffr";
  {
    GblFile probe(std::fopen(results.c_str(), "r"));
    if (!probe) {
      std::printf("Could not open the selected file (%s)\n", results.c_str());
      return 0;
    }
  }
  if (ext == "dsp") {
    std::printf("ANSYS not done yet\n");
    return 0;
  }
  if (ext != "fil" && ext != "ffr") {
    std::printf("Could not open the selected file (%s)\n", results.c_str());
    return 0;
  }
  // The FE model the results belong to, then (ABAQUS results) their translation.
  if (gbl_fem_initialize(1, 0) != 1)
    return 0;
  if (ext == "fil") {
    FILE *fil = std::fopen(results.c_str(), "r");
    // The translator closes the file.
    if (!fil || abaqus_convert_fil(fil, results.c_str(), ffr.c_str(), gbl_fem_num_nodes()) != 1) {
      last_failure = GblSifsFailTranslate;
      return 0;
    }
  }
  GblFile fp(std::fopen(ffr.c_str(), "r"));
  if (!fp) {
    std::printf("Could not open the selected file (%s)\n", results.c_str());
    return 0;
  }
  return gbl_input_fem_results(ffr.c_str(), fp.get(), 0, 0) == 1 ? 1 : 0;
}

} // namespace

GblSifsFailure
gbl_auto_ComputeSifsFailure(void)
{
  return last_failure;
}

int
gbl_auto_ComputeSifs(const char *file_disp_in, const char *ext, int res_type, int num_pts)
{
  last_failure = GblSifsFailResults;
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return 0;
  const std::string base = file_disp_in ? file_disp_in : "";
  const std::string extension = ext ? ext : "";
  const std::string sifs_name = base + ".SIFs";
  if (base.empty() || sifs_name.size() > size_t(kGblCrkFileNameMax) ||
      base.size() + 1 + extension.size() > size_t(kGblCrkFileNameMax)) {
    std::printf("Results file name too long or empty (%s)\n", base.c_str());
    std::fflush(stdout);
    return 0;
  }
  GblKeepLevel level;
  const int loaded = load_results(base, extension, res_type);
  std::fflush(stdout);
  if (!loaded)
    return 0;
  DgbCrkOpt opt{};
  opt.pt_opt = 0;
  opt.n_sdv = num_pts;
  opt.save_sifs = 1;
  // The file is replaced only once its successor is complete.
  const std::string temp = sifs_name + ".tmp";
  GblFile fp(std::fopen(temp.c_str(), "w"));
  if (!fp) {
    last_failure = GblSifsFailWrite;
    utl_echo_printf("Error open %s for SIFs \n", sifs_name.c_str());
    return 0;
  }
  utl_echo_printf("Dump out the SIFs information to %s\n", sifs_name.c_str());
  red_setmodel(GEO_MODEL);
  const int status = gbl_crk_dump_sifs(fp.get(), &opt);
  const bool written = std::fflush(fp.get()) == 0 && !std::ferror(fp.get());
  if (std::fclose(fp.release()) != 0 || !written ||
      std::rename(temp.c_str(), sifs_name.c_str()) != 0) {
    last_failure = GblSifsFailWrite;
    std::remove(temp.c_str());
    utl_echo_printf("Error open %s for SIFs \n", sifs_name.c_str());
    return 0;
  }
  last_failure = status == 1 ? GblSifsFailNone : GblSifsFailCompute;
  return status;
}
