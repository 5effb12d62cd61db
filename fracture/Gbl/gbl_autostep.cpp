// One automatic propagation step: the factors along every front of every solid crack, the
// power-law extensions scaled to the largest over all fronts, the growth of each front and the
// fronts found again through their old tips. Cracks are reached by selectors only.
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"

#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_Message.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autoclock.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::send;

// Values compared with what GET_ANALTYPE writes into the local type in gbl_auto_PropagateAllCrks.
// That local starts at -1, so a type that is neither of these passes both checks there unchanged.
constexpr int kBemResults = 0;
constexpr int kFemResults = 1;

using gbl_crk::solid_cracks;

// The message send returns an integer, so the vertex comes back through a cast. Callers that keep
// the result as a tip must allow for null.
Vertex *
tip_of(OdcObject crk, int front)
{
  return reinterpret_cast<Vertex *>(send(crk, "getTipVertex", front));
}

// One row of the extension pass. The edge pointers serve until the first growth, which rebuilds
// the fronts; the growth loop therefore looks its edges up again instead of using this table.
struct StepFront {
  OdcObject crk;
  Edge *edge;
  int number;
  bool has_sifs; ///< the factors of this step are in place
};

void
message_lines(const char *text)
{
  const char *lines[] = {text, nullptr};
  DgbBlockingMessage(lines, nullptr);
}

// The front of the grown crack that continues one of the old tips takes that end as its tip.
void
retip(OdcObject crk, int front, const std::vector<Vertex *> &old_tips)
{
  // The begin vertex is tried against every old tip before the end vertex is tried at all. When
  // neither is joined to an old tip, the front keeps the tip it has. The joining edge is needed
  // only as an output argument.
  Edge *edge = nullptr;
  Vertex *begin = nullptr, *end = nullptr;
  send(crk, "getFrontEdge", arg(&edge));
  send(crk, "getTipVertices", front, arg(&begin), arg(&end));
  Edge *joint = nullptr;
  for (Vertex *old : old_tips)
    if (old && begin && EdgesBtwnTips(old, begin, &joint)) {
      send(crk, "setTipVertex", front, arg(edge), arg(begin));
      return;
    }
  for (Vertex *old : old_tips)
    if (old && end && EdgesBtwnTips(old, end, &joint)) {
      send(crk, "setTipVertex", front, arg(edge), arg(end));
      return;
    }
}

} // namespace

// Builds the name under which a step's factors are filed. Model "plate" gives
// "plate_STEP_03_lc_01_DCor" for step 3 and "plate_STEP_12_lc_01_MInt" for step 12 with the
// M-integral. The load case is fixed at 1, a null model name gives an empty prefix, and snprintf
// cuts the result at 1023 characters.
std::string
gbl_auto_InfoName(const char *model_name, int step, int m_integral)
{
  char buf[1024];
  std::snprintf(buf, sizeof buf, step <= 9 ? "%s_STEP_0%d_lc_0%d_%s" : "%s_STEP_%d_lc_0%d_%s",
                model_name ? model_name : "", step, 1, m_integral ? "MInt" : "DCor");
  return buf;
}

// Grows one front whose new points are already set. Removing the front region and refilling the
// lists can replace the edge, so the front's data is copied out first, put on the edge found again
// through the tip, and then used for the growth. dsc->frt_edge is updated for the caller. Returns
// 0 on a failed step, also after the region is gone.
int
gbl_auto_prop_crack_front(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !dsc->frt_edge || sas_GetDCedge(dsc->frt_edge) != eFrntBdry)
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  GblAutoState *s = gbl_auto_state();
  int front = -1;
  if (!send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front)))
    return 0;
  // Read before the region is deleted, because this vertex is the handle by which the front is
  // found again afterwards.
  Vertex *tip = tip_of(crk, front);
  const int n = int(send(crk, "getNumSubdvPts", arg(dsc->frt_edge)));
  if (n <= 0)
    return 0;
  // Each buffer has one entry more than the count, as the selectors fill them without being told
  // their size.
  std::vector<GeoPoint> pts(size_t(n) + 1), new_pts(size_t(n) + 1);
  std::vector<LocBasis> bases(size_t(n) + 1);
  if (!send(crk, "getSubdvPts", arg(dsc->frt_edge), arg(pts.data()), arg(bases.data())) ||
      !send(crk, "getNewFrtPts", arg(dsc->frt_edge), arg(new_pts.data())))
    return 0;
  gbl_del_crkfrtreg(dsc);
  send(crk, "fillFrontLists");
  Edge *edge = gbl_crk_tip_front_edge(tip);
  if (!edge)
    return 0;
  dsc->frt_edge = edge;
  // The tip and the count go in before the points: setSubdvPts and showNewFrontAuto take bare
  // arrays with no length, so the count has to be known for the new edge by then.
  send(crk, "setTipVertex", front, arg(edge), arg(tip));
  send(crk, "setNumSubdvPts", arg(edge), n);
  send(crk, "setSubdvPts", arg(edge), arg(pts.data()), arg(bases.data()));
  send(crk, "showNewFrontAuto", arg(edge), arg(new_pts.data()), arg(&s->auto_prop));
  if (!send(crk, "growCrack", arg(edge), 0, s->auto_prop.edge_division))
    return 0;
  const int result = send(crk, "fillFrontLists") ? 1 : 0;
  // Growth moves the front away from its old tip, so the tip is chosen again from the ends of the
  // new front.
  retip(crk, front, {tip});
  return result;
}

// Runs one step in fixed phases: factors, extensions for all fronts, the common maximum, then
// growth crack by crack. Nothing in the geometry is grown until every front has its extension.
// Returns 0 when the step cannot run, when nothing would grow, or when a growth fails, so the
// caller cannot tell these apart by the value.
int
gbl_auto_PropagateAllCrks(const char *model_name, int front_region)
{
  GblAutoState *s = gbl_auto_state();
  const DgbAutoProp &p = s->auto_prop;
  red_setmodel(GEO_MODEL);
  if (s->model_selected != 1) {
    hook(cLear, "");
    hook(Info, "No crack growth model parameters.");
    message_lines("Select crack growth model first!");
    return 0;
  }
  DgbCrkOpt opt{p.sif_opt, p.num_geom_pts, p.plot, p.plot_smooth, 0, 1, 1};
  // The law carries this step's own maximum extension, looked up by step number, so it must be
  // built after cur_step is set.
  DgbCrkExtPOW law{gbl_auto_StepMaxExtension(s->cur_step), p.power, p.min_extension};
  if (!batch_run)
    gbl_init_autoProp();
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) == 0) {
    if (!batch_run)
      message_lines("No results available!");
    return 0;
  }
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  // The switch is made in the shared state, so later steps also start with compute_MInt at 0.
  if (type == kBemResults && s->compute_MInt != 0) {
    std::printf("M-integral not implemented for BEM; default to DC\n");
    std::fflush(stdout);
    s->compute_MInt = 0;
  }
  if (s->compute_MInt == 1 && type == kFemResults && !gbl_fem_mrp_exists()) {
    std::printf("No FEM mrp results!\n");
    std::fflush(stdout);
    return 0;
  }
  const std::vector<OdcObject> cracks = solid_cracks();
  // The fronts whose factors this step has computed already, by crack and front.
  std::vector<std::vector<char>> done(cracks.size());
  // A negative count is raised to 0 first; cast straight to size_t it would ask for a huge array.
  for (size_t c = 0; c < cracks.size(); c++)
    done[c].assign(size_t(std::max(0, gbl_crk::num_fronts(cracks[c]))), 0);
  const std::string dc_name = gbl_auto_InfoName(model_name, s->cur_step, 0);
  const std::string mi_name = gbl_auto_InfoName(model_name, s->cur_step, 1);
  // Mode 0 runs this pass, mode 1 the M-integral pass below, and mode 2 both in this order, so
  // that the M-integral factors are set last.
  if (s->compute_MInt == 0 || s->compute_MInt == 2)
    for (size_t c = 0; c < cracks.size(); c++)
      for (size_t f = 0; f < done[c].size(); f++) {
        Edge *edge = gbl_crk_tip_front_edge(tip_of(cracks[c], int(f)));
        if (!edge)
          continue;
        // One front without factors ends the whole step, after its info has been written under the
        // DCor name. A front without an edge is merely passed over.
        if (!send(cracks[c], "getSifsAuto", arg(edge), arg(&opt))) {
          send(cracks[c], "fileInfo", arg(edge), 1, arg(dc_name.c_str()), long(f));
          return 0;
        }
        done[c][f] = 1;
      }
  if (s->compute_MInt == 1 || s->compute_MInt == 2)
    for (size_t c = 0; c < cracks.size(); c++) {
      int flag = 0;
      float radius = 0;
      send(cracks[c], "getFrontRegion", arg(&flag), arg(&radius));
      // The mode was tested before the loop, so the cracks after this one still go through the
      // M-integral. Fronts left unmarked get their factors from getSifsAuto in the extension pass.
      if (flag == 0) {
        std::printf("Error computing M-integral: use DC\n");
        std::fflush(stdout);
        s->compute_MInt = 0;
        continue;
      }
      for (size_t f = 0; f < done[c].size(); f++) {
        Vertex *tip = tip_of(cracks[c], int(f));
        if (!tip)
          continue;
        Edge *edge = gbl_crk_tip_front_edge(tip);
        if (!edge) {
          std::printf("Error getting crack front edge\n");
          std::fflush(stdout);
          break;
        }
        send(cracks[c], "setTipVertex", long(f), arg(edge), arg(tip));
        int count = 0;
        SifVec *sifs = nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        const int found = gbl_fem_compute_Mintegral(cracks[c], int(f), edge, 2, 1, &count, &sifs);
        gbl_auto_fem_clock_add(
            GblAutoFemMIntegral,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (found && count > 0) {
          send(cracks[c], "setSifsAtNodes", long(f), arg(edge), count, arg(sifs));
          send(cracks[c], "fileInfo", arg(edge), 1, arg(mi_name.c_str()), long(f));
          done[c][f] = 1;
        }
        // The array belongs to this loop and is released even when the computation reports
        // failure. setSifsAtNodes and fileInfo must come before this.
        if (sifs)
          utl_free(sifs);
      }
    }
  // Extension pass. A front grows with the factors this step already holds for it (the
  // M-integral ones after that pass); the history keeps one entry per crack area.
  double gmax = 0, gmin = 1e30;
  int errors = 0;
  std::vector<StepFront> table;
  for (size_t c = 0; c < cracks.size(); c++) {
    const OdcObject crk = cracks[c];
    send(crk, "setNumCrkFrntElems");
    const int nf = gbl_crk::num_fronts(crk);
    for (int f = 0; f < nf; f++) {
      Edge *edge = gbl_crk_tip_front_edge(tip_of(crk, f));
      if (!edge)
        continue;
      // The front count is asked for again here, so the index is checked against the size recorded
      // at the start of the step.
      const bool have = size_t(f) < done[c].size() && done[c][size_t(f)];
      table.push_back({crk, edge, f, have});
      double mx = 0, mn = 0;
      // A fresh copy for each front, since its address is handed to getExtDirAuto; a change made
      // there cannot reach the next front or the settings.
      int dir = p.dir_model;
      // The order matters: factors, then direction and extension, then the extremes. The first
      // failure skips the rest, and a front marked as done does not have its factors computed
      // again.
      if ((have || send(crk, "getSifsAuto", arg(edge), arg(&opt))) &&
          send(crk, "getExtDirAuto", arg(edge), arg(&dir), arg(&law)) &&
          send(crk, "getMaxMinExtension", arg(edge), arg(&mx), arg(&mn))) {
        gmax = std::max(gmax, mx);
        gmin = std::min(gmin, mn);
      } else {
        // Failures are counted instead of returned at once, so the remaining fronts are still
        // tried and every crack saves its history.
        errors++;
      }
    }
    send(crk, "saveSIFHistory");
  }
  utl_echo_printf("maximum extension for all cracks is %lg\n", gmax);
  utl_echo_printf("minimum extension for all cracks is %lg\n", gmin);
  // Only a step in which nothing would grow stops the run: a point whose K_I is not positive
  // grows by the minimum extension while the rest of the fronts grow.
  if (!(gmax > 0)) {
    utl_echo_printf("No crack growth; analysis stopped\n");
    return 0;
  }
  // A front without its extensions would grow from stale values: nothing grows.
  if (errors > 0) {
    utl_echo_printf("No extensions for %d crack front(s); analysis stopped\n", errors);
    return 0;
  }
  // A second loop is needed because gmax is final only after all cracks are seen. With front
  // maxima of 0.2 and 0.5, both fronts are given 0.5 as the reference.
  for (const StepFront &t : table)
    send(t.crk, "setExtFrtPtsAuto", arg(t.edge), arg(&law), arg(&gmax));
  // The hook sees the model with extensions set but before any front has grown.
  if (s->step_hook)
    s->step_hook(s->cur_step, model_name ? model_name : "");
  if (p.save_info == 1) {
    const std::string &name = s->compute_MInt == 1 || s->compute_MInt == 2 ? mi_name : dc_name;
    for (const StepFront &t : table)
      send(t.crk, "fileInfo", arg(t.edge), 1, arg(name.c_str()), long(t.number));
  }
  // Rebuilding a crack's fronts after one of them grew drops what the others hold: every
  // front is saved before the crack's first growth and restored before its own.
  struct Saved {
    Vertex *tip;
    Edge *edge;
    int n_sdv;
    std::vector<GeoPoint> pts, new_pts;
    std::vector<LocBasis> bases;
  };
  std::vector<Vertex *> old_tips;
  bool grown = true;
  for (OdcObject crk : cracks) {
    if (!grown)
      break;
    const int nf = gbl_crk::num_fronts(crk);
    std::vector<Saved> saved(size_t(std::max(nf, 0)));
    for (int f = 0; f < nf; f++) {
      Saved &v = saved[size_t(f)];
      v.tip = tip_of(crk, f);
      v.edge = reinterpret_cast<Edge *>(send(crk, "getTipEdge", f));
      v.n_sdv = v.edge ? int(send(crk, "getNumSubdvPts", arg(v.edge))) : 0;
      // A count outside 0 to 100000 is treated as no data: the front is then neither read here nor
      // restored before its growth.
      if (v.n_sdv < 0 || v.n_sdv > 100000)
        v.n_sdv = 0;
      v.pts.assign(size_t(v.n_sdv) + 1, GeoPoint{});
      v.new_pts.assign(size_t(v.n_sdv) + 1, GeoPoint{});
      v.bases.assign(size_t(v.n_sdv) + 1, LocBasis{});
      if (v.edge && v.n_sdv > 0) {
        send(crk, "getSubdvPts", arg(v.edge), arg(v.pts.data()), arg(v.bases.data()));
        send(crk, "getNewFrtPts", arg(v.edge), arg(v.new_pts.data()));
      }
    }
    for (int f = 0; f < nf && grown; f++) {
      Saved &v = saved[size_t(f)];
      old_tips.push_back(v.tip);
      // The first front still holds its own data. Later ones have lost theirs to the rebuild, and
      // gbl_auto_prop_crack_front reads the points back from the crack, so they must be put back
      // before it is called.
      if (f > 0 && v.edge && v.n_sdv > 0) {
        float one = 1.0f;
        send(crk, "setTipVertex", f, arg(v.edge), arg(v.tip));
        send(crk, "setNumSubdvPts", arg(v.edge), v.n_sdv);
        send(crk, "setSubdvPts", arg(v.edge), arg(v.pts.data()), arg(v.bases.data()));
        send(crk, "setNewFrtPts", arg(v.edge), arg(&one), arg(v.new_pts.data()));
      }
      Edge *edge = reinterpret_cast<Edge *>(send(crk, "getTipEdge", f));
      CrkObjEdgeDsc dsc{long(crk), edge, tip_of(crk, f)};
      if (!gbl_auto_prop_crack_front(&dsc)) {
        // Stops this crack and, through the outer test, all the cracks after it. Fronts grown
        // earlier stay grown.
        grown = false;
        break;
      }
      send(crk, "setFrontRegionFlag", front_region);
    }
  }
  int result = 0;
  if (grown)
    for (OdcObject crk : cracks) {
      result = send(crk, "fillFrontLists") ? 1 : 0;
      const int nf = gbl_crk::num_fronts(crk);
      // The tips of all cracks were collected, and the search runs once more here because growing
      // a later front rebuilt the lists after the earlier fronts had been given their tips.
      for (int f = 0; f < nf; f++)
        retip(crk, f, old_tips);
    }
  if (batch_run)
    gbl_update_homog_data();
  else
    gbl_close_autoProp();
  return grown ? result : 0;
}
