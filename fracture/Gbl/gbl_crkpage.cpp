// The crack page: which front a pick names, when the stress intensity factors may be computed,
// and the order in which the crack objects are asked for them. The factors themselves are the
// crack objects' business.
#include "Gbl/gbl_crkpage.h"

#include "CrkObj/crk_sifs.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_params.h"
#include "Dgb/dgb_services.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Table slots run from 1 to the count, and each is turned into a crack number before the lookup. A
// slot whose lookup fails or gives no object is passed over. Both ends of the type range are
// included, so 1 to 3 takes types 1, 2 and 3. The result is a list of its own, in slot order.
std::vector<OdcObject>
gbl_crk::cracks_of_type(int lo, int hi)
{
  std::vector<OdcObject> out;
  int n = 0;
  gas_GetNumCRKs(&n);
  for (int slot = 1; slot <= n; slot++) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) != gasTrue || !crk)
      continue;
    const long t = send(crk, "typeOf");
    if (t >= lo && t <= hi)
      out.push_back(crk);
  }
  return out;
}

namespace {

using gbl_crk::arg;
using gbl_crk::cracks_of_type;
using gbl_crk::hook;
using gbl_crk::is_front_edge;
using gbl_crk::num_fronts;
using gbl_crk::send;

constexpr const char *no_res_txt[] = {"No results available!", nullptr};
constexpr const char *changed_txt[] = {"Model has been modified!", nullptr};

// Crack classes as "typeOf" answers them.
constexpr int kThreeDCrk = 1;
// Upper end of the type range for the commands that leave out type 4. Type 2 has no constant here
// because it is met only inside a range.
constexpr int kInternCrk = 3;
constexpr int kSymCrk = 4;

constexpr int kBemResults = 0;
constexpr int kFemResults = 1;

// The results gate of the displacement-correlation and reading commands.
int
results_gate(void)
{
  // The value -1 matches neither result kind. If the query leaves it so, the two availability
  // tests below are passed over and only the test for model changes can refuse.
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if ((type == kBemResults && !gbl_vldrcurr(TST_AIT_VALID, 0, 0)) ||
      (type == kFemResults && !gbl_fem_mrp_exists())) {
    DgbBlockingMessage(no_res_txt, nullptr);
    return 0;
  }
  // Results may exist and still belong to an earlier state of the model, so this second test
  // follows the one for their presence.
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1) {
    DgbBlockingMessage(changed_txt, nullptr);
    return 0;
  }
  return 1;
}

// The gate of the M-integral commands.
int
mintegral_gate(void)
{
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  // This kind is refused by type alone, before its results are looked for. The text goes to
  // standard output and is flushed at once, not shown in a message box.
  if (type == kBemResults) {
    std::printf("M-integral not implemented for BEM\n");
    std::fflush(stdout);
    return 0;
  }
  if (type == kFemResults && !gbl_fem_mrp_exists()) {
    DgbBlockingMessage(no_res_txt, nullptr);
    return 0;
  }
  if (gbl_vldrcurr(TST_CHANGES_MADE, 0, 0) == 1) {
    DgbBlockingMessage(changed_txt, nullptr);
    return 0;
  }
  return 1;
}

// The user SIF file, read and checked whole.
bool
read_sif_file(FILE *fp, const char *name, std::vector<SifVec> *out)
{
  int n = 0;
  char line[160];
  if (std::fscanf(fp, "%d", &n) != 1) {
    std::snprintf(line, sizeof line, "SIF file %s does not start with its number of points ", name);
    hook(Caution, line);
    return false;
  }
  // The count is checked before it sizes the vector, so a negative or huge number in the file
  // never reaches the allocation. Counts of 2 and 10000 are both accepted.
  if (n < 2 || n > kGblCrkFilePointsMax) {
    std::snprintf(line, sizeof line, "SIF file %s: %d points, not between 2 and %d ", name, n,
                  kGblCrkFilePointsMax);
    hook(Caution, line);
    return false;
  }
  out->assign(size_t(n), SifVec{});
  // Each point needs its three values. With a count of 3 and only eight numbers, the third read
  // converts two and the file is refused. The vector is then partly filled, so a caller may use it
  // only after an answer of true.
  for (SifVec &s : *out)
    if (std::fscanf(fp, "%g %g %g", &s.mode[0], &s.mode[1], &s.mode[2]) != 3) {
      std::snprintf(line, sizeof line, "SIF file %s holds fewer values than its %d points ", name,
                    n);
      hook(Caution, line);
      return false;
    }
  return true;
}

} // namespace

// ---- The page

namespace {

constexpr DspObj kGeoObject = 0;

// Settings shared by the page build-up and the command entry: the geometry level for hierarchy and
// surfaces, then the page number that gbl_bldup_crkcmd later compares against.
void
geometry_level_active(void)
{
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblCrkPage, 0);
}

} // namespace

void
gbl_bldup_crkpage(void)
{
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return;
  gsw_UpdateDisplayableObject(kGeoObject);
  geometry_level_active();
}

int
gbl_trdwn_crkpage(void)
{
  gsw_clr_defseg();
  return 1;
}

int
gbl_avail_crk_data(void)
{
  return 1;
}

// The tests run from left to right and stop at the first refusal, so the later questions are put
// only when a model is present. Only an answer of exactly 1 to one of the TST queries blocks the
// page.
int
gbl_avail_crkpage(void)
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1 && gbl_vldrcurr(TST_OPEN_MODEL, 0, 0) != 1 &&
                 gbl_vldrcurr(TST_SRG_DNGEDGES, 0, 0) != 1 && gbl_avail_crk_data() == 1
             ? 1
             : 0;
}

void
gbl_bldup_crkcmd(void)
{
  gsw_UpdateDisplayableObject(kGeoObject);
  // The display is refreshed on each entry, but with the page already active the level settings
  // are left as they are.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) == kGblCrkPage)
    return;
  geometry_level_active();
}

// ---- The two-dimensional crack page (no menu binds it)

void
gbl_bldup_2dcrkpage(void)
{
  // The guard is all that this build-up adds to the command entry, which does not test for a model
  // itself.
  if (gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1)
    return;
  gbl_bldup_2dcrkcmd();
}

int
gbl_trdwn_2dcrkpage(void)
{
  gsw_clr_defseg();
  return 1;
}

int
gbl_avail_2dcrkpage(void)
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) == 1 ? 0 : 1;
}

void
gbl_bldup_2dcrkcmd(void)
{
  gsw_UpdateDisplayableObject(kGeoObject);
  gbl_vldrcurr(SET_HCHY_LEVEL, GEO, 0);
  gbl_vldrcurr(SET_SURFTYPE, GEO, 0);
}

// ---- Front resolution

int
gbl_num_crack_fronts(int *num_crk_frts)
{
  int total = 0;
  // The range ends at type 3, so fronts of type 4 cracks are not in this total although
  // gbl_sif_all_dc visits them.
  for (OdcObject crk : cracks_of_type(kThreeDCrk, kInternCrk))
    total += num_fronts(crk);
  *num_crk_frts = total;
  return 1;
}

// Each query feeds the next: the crack names a front edge, the edge gives the front number, and
// the number gives the tips. A crack that fails at one of these steps is skipped and the next is
// tried. The outputs are written only after the three have succeeded, so an answer of 0 leaves the
// caller's values alone.
int
gbl_crk_crkobj(OdcObject *crk_obj, Edge **frt_edge, Vertex **frt_tip)
{
  for (OdcObject crk : cracks_of_type(kThreeDCrk, kInternCrk)) {
    Edge *edge = nullptr;
    int front = -1;
    Vertex *first = nullptr, *last = nullptr;
    if (!send(crk, "getFrontEdge", arg(&edge)) ||
        !send(crk, "getFrontFromEdge", arg(edge), arg(&front)) ||
        !send(crk, "getTipVertices", front, arg(&first), arg(&last)))
      continue;
    *crk_obj = crk;
    *frt_edge = edge;
    *frt_tip = first;
    return 1;
  }
  return 0;
}

int
gbl_crk_hitedge(EdgPnt *edge_pnt, OdcObject *crk_obj, Vertex **frt_tip)
{
  if (!edge_pnt || !edge_pnt->edge)
    return 0;
  Edge *e = edge_pnt->edge;
  const DCedge cat = sas_GetDCedge(e);
  if (cat != eFrntBdry && cat != eOpenBdry)
    return 0;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoEdge(e, &crk))
    return 0;
  // Stays null for an open boundary edge, which has no front to ask about. A caller must therefore
  // expect an answer of 1 together with a null tip.
  Vertex *first = nullptr;
  if (cat == eFrntBdry) {
    int front = -1;
    Vertex *last = nullptr;
    if (!send(crk, "getFrontFromEdge", arg(e), arg(&front)) ||
        !send(crk, "getTipVertices", front, arg(&first), arg(&last)))
      return 0;
  }
  *crk_obj = crk;
  *frt_tip = first;
  return 1;
}

int
gbl_crk_hitvt(Edge *edge, VtxPnt *vt)
{
  if (!edge || !vt || !vt->vertex)
    return 0;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(edge, &v1, &v2);
  return vt->vertex == v1 || vt->vertex == v2 ? 1 : 0;
}

// Accepts the same two edge categories as gbl_crk_hitedge but does not ask the crack for the front
// or its tips. A front edge whose front cannot be resolved is thus still accepted here.
int
gbl_crk_edge_init(EdgPnt *edge_pnt, OdcObject *crk_obj)
{
  if (!edge_pnt || !edge_pnt->edge)
    return 0;
  const DCedge cat = sas_GetDCedge(edge_pnt->edge);
  if (cat != eFrntBdry && cat != eOpenBdry)
    return 0;
  OdcObject crk = 0;
  if (!sas_GetCrkGeoEdge(edge_pnt->edge, &crk))
    return 0;
  *crk_obj = crk;
  return 1;
}

Edge *
gbl_crk_tip_front_edge(Vertex *tip)
{
  if (!tip)
    return nullptr;
  int n = 0;
  // The count is fetched first because it sizes the array that the list call fills. A vertex
  // without edges ends here with null.
  red_g_nev(tip, &n);
  if (n <= 0)
    return nullptr;
  std::vector<Edge *> edges(size_t(n), nullptr);
  red_g_evlist(tip, edges.data(), n);
  for (Edge *e : edges)
    if (is_front_edge(e))
      return e;
  return nullptr;
}

// ---- SIF commands

int
gbl_sif_show(CrkObjEdgeDsc *dsc)
{
  // Stands ahead of the first return so that a refusal, too, leaves the model level as it was
  // found.
  GblKeepLevel level;
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  // No results gate comes before this, unlike in gbl_sif_dc: the crack is only asked to display,
  // and nothing is computed from the analysis results.
  const OdcObject crk = OdcObject(dsc->crk_obj);
  gsw_open_defseg();
  const int r = send(crk, "displaySifs", arg(dsc->frt_edge)) ? 1 : 0;
  gsw_close_defseg();
  return r;
}

int
gbl_sif_dc(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  // The gate comes first, so the user is told about absent or outdated results even when the pick
  // itself is unusable.
  if (!results_gate() || !dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  int front = -1;
  gsw_open_defseg();
  // The order matters: the front number written here is an argument of setTipVertex, and the
  // picked tip must be set before the crack is asked for its factors.
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  send(crk, "setTipVertex", front, arg(dsc->frt_edge), arg(dsc->frt_tip));
  const int r = send(crk, "getSifs", arg(dsc->frt_edge)) ? 1 : 0;
  gsw_close_defseg();
  return r;
}

// A null name is reported just like a file that cannot be opened. An open file belongs to the
// caller; gbl_sif_read hands it to a GblFile.
FILE *
gbl_crk_open_user_file(const char *name)
{
  FILE *fp = name ? std::fopen(name, "r") : nullptr;
  if (!fp)
    hook(Caution, "Could not open file ");
  return fp;
}

int
gbl_sif_read(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!results_gate() || !dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  hook(cLear, "");
  hook(Info, "Enter file name for crack sifs ");
  const char *chosen = BlockingFileBox(nullptr);
  if (!chosen)
    return 0;
  // A copy, so that the name used in the later messages does not depend on the storage behind the
  // dialog's pointer.
  const std::string name = chosen;
  // The values are collected here first. The inner block ends the file's use before the crack is
  // looked at, and a file that fails a check returns from there with the front's tip and factors
  // unchanged.
  std::vector<SifVec> sifs;
  {
    GblFile fp(gbl_crk_open_user_file(name.c_str()));
    if (!fp || !read_sif_file(fp.get(), name.c_str(), &sifs))
      return 0;
  }
  const OdcObject crk = OdcObject(dsc->crk_obj);
  int front = -1;
  gsw_open_defseg();
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  send(crk, "setTipVertex", front, arg(dsc->frt_edge), arg(dsc->frt_tip));
  const int r =
      send(crk, "setSifs", front, arg(dsc->frt_edge), int(sifs.size()), arg(sifs.data())) ? 1 : 0;
  gsw_close_defseg();
  return r;
}

int
gbl_sif_all_dc(void)
{
  GblKeepLevel level;
  if (!results_gate())
    return 0;
  DgbCrkOpt *crk_options = gbl_crk_options_use();
  // The dialog edits a copy, and the kept options are replaced only when it is accepted. If 24
  // subdivisions are kept and the user enters 40 but cancels, the next run still starts from 24.
  DgbCrkOpt shown = *crk_options;
  if (!DgbBlockingCrkSIFOpt(&shown))
    return 0;
  *crk_options = shown;
  gsw_open_defseg();
  // Reaches up to type 4, one type further than the count in gbl_num_crack_fronts and the batch
  // run in gbl_crk_dump_sifs.
  for (OdcObject crk : cracks_of_type(kThreeDCrk, kSymCrk)) {
    const int n = num_fronts(crk);
    for (int f = 0; f < n; f++)
      gbl_crk_precompute_sifs(crk, f, crk_options);
  }
  gsw_close_defseg();
  return 1;
}

int
gbl_crk_precompute_sifs(OdcObject crk_obj, int frt, DgbCrkOpt *crk_options)
{
  // The answer of this selector is itself the vertex pointer, hence the cast. A null tip needs no
  // test of its own because gbl_crk_tip_front_edge answers null for it, which leads to the answer
  // 1 below.
  auto *tip = reinterpret_cast<Vertex *>(OdcSendMsg(crk_obj, "getTipVertex", frt, 0, 0, 0, 0, 0));
  Edge *edge = gbl_crk_tip_front_edge(tip);
  if (!edge)
    return 1;
  return send(crk_obj, "getSifsAuto", arg(edge), arg(crk_options)) ? 1 : 0;
}

int
gbl_sif_Mintegral(CrkObjEdgeDsc *dsc)
{
  GblKeepLevel level;
  if (!mintegral_gate() || !dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  int front = -1;
  send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front));
  send(crk, "setTipVertex", front, arg(dsc->frt_edge), arg(dsc->frt_tip));
  DgbCrkMIntOpt opt{2, 1, 1};
  if (!DgbBlockingCrkMIntOpt(&opt))
    return 0;
  // Opened only once the options are accepted, so a cancelled dialog leaves no open segment
  // behind.
  gsw_open_defseg();
  int count = 0;
  SifVec *sifs = nullptr;
  int r = gbl_fem_compute_Mintegral(crk, front, dsc->frt_edge, opt.num_rings, opt.end_opt, &count,
                                    &sifs);
  // The array comes from the computation and is released here with utl_free. That has to wait
  // until setSifsAtNodes has returned, since the crack reads its values from it.
  if (r && count > 0) {
    r = send(crk, "setSifsAtNodes", front, arg(dsc->frt_edge), count, arg(sifs)) ? 1 : 0;
    utl_free(sifs);
    if (opt.plt == 1)
      r = send(crk, "displaySifs", arg(dsc->frt_edge)) ? 1 : 0;
  }
  gsw_close_defseg();
  return r ? 1 : 0;
}

int
gbl_sif_all_Mintegral(void)
{
  GblKeepLevel level;
  // The tips and their edges are looked up through the topology calls below, so the geometry model
  // is made current first.
  red_setmodel(GEO_MODEL);
  if (!mintegral_gate())
    return 0;
  DgbCrkMIntOpt opt{2, 1, 1};
  if (!DgbBlockingCrkMIntOpt(&opt))
    return 0;
  // A segment that is already open is used as it is instead of being opened again.
  if (!gsw_tst_defsegopen())
    gsw_open_defseg();
  for (OdcObject crk : cracks_of_type(kThreeDCrk, kSymCrk)) {
    const int n = num_fronts(crk);
    for (int f = 0; f < n; f++) {
      auto *tip = reinterpret_cast<Vertex *>(OdcSendMsg(crk, "getTipVertex", f, 0, 0, 0, 0, 0));
      if (!tip) {
        std::printf("Error getting crack tip vertex\n");
        // Leaves the fronts of this crack only. If front 1 of three has no tip, front 0 is done,
        // fronts 1 and 2 are passed over, and the outer loop goes on with the next crack.
        break;
      }
      Edge *edge = gbl_crk_tip_front_edge(tip);
      if (!edge) {
        std::printf("Error getting crack front edge\n");
        break;
      }
      send(crk, "setTipVertex", f, arg(edge), arg(tip));
      int count = 0;
      SifVec *sifs = nullptr;
      if (!gbl_fem_compute_Mintegral(crk, f, edge, opt.num_rings, opt.end_opt, &count, &sifs) ||
          count <= 0)
        break;
      send(crk, "setSifsAtNodes", f, arg(edge), count, arg(sifs));
      utl_free(sifs);
      if (opt.plt == 1)
        send(crk, "displaySifs", arg(edge));
    }
  }
  std::fflush(stdout);
  if (gsw_tst_defsegopen())
    gsw_close_defseg();
  return 1;
}

int
gbl_crk_dump_sifs(FILE *fp, DgbCrkOpt *opt)
{
  // The status starts at 1 and can only drop to 0, so a later good front does not hide an earlier
  // failure. The number counts the visited cracks from 1, whereas fronts count from 0: "front 0 of
  // crack 2" is the first front of the second crack visited.
  int status = 1, number = 0;
  for (OdcObject crk : cracks_of_type(kThreeDCrk, kInternCrk)) {
    number++;
    const int n = num_fronts(crk);
    for (int f = 0; f < n; f++) {
      auto *tip = reinterpret_cast<Vertex *>(OdcSendMsg(crk, "getTipVertex", f, 0, 0, 0, 0, 0));
      Edge *edge = gbl_crk_tip_front_edge(tip);
      // A front without a tip or front edge is passed over and does not lower the status.
      if (!edge)
        continue;
      // A front that fails does not stop the others, but the whole computation fails.
      if (!send(crk, "getSifsAuto", arg(edge), arg(opt))) {
        status = 0;
        continue;
      }
      // Results that hold values which are no numbers give factors that are none: the front
      // is not written and the computation fails.
      int count = 0;
      float *ki = nullptr;
      bool numbers = true;
      // The isfinite test turns down infinities as well as NaN. If the crack returns no array,
      // nothing is tested and the front goes on to be printed.
      if (send(crk, "returnSifs", f, arg(&count), arg(&ki)) && ki)
        for (int i = 0; i < count; i++)
          numbers = numbers && std::isfinite(ki[i]);
      if (!numbers) {
        utl_echo_printf("The stress intensity factors of front %d of crack %d are not numbers\n", f,
                        number);
        status = 0;
        continue;
      }
      if (!send(crk, "printSifsAuto", arg(edge), arg(fp)))
        status = 0;
    }
  }
  return status;
}
