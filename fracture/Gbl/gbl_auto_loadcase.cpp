// The names of the per-front result files of the load-case runs and the residual-stress
// profile against depth.
#include "Gbl/gbl_auto_loadcase.h"

#include "CrkObj/crk_loadcase.h"
#include "CrkObj/crk_sifs.h"
#include "Dgb/dgb_Message.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autoclock.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Trn/Trn.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

// Joins base, the step padded to two digits, the load case counted from 1 in three digits, and the
// method suffix. With base "run", step 3, lc 0 and a nonzero m_integral the result is
// "run_STEP_03_lc_001_MInt". The widths are minimums, so step 120 is printed whole.
std::string
gbl_auto_LoadCaseInfoName(const std::string &base, int step, int lc, int m_integral)
{
  char buf[64];
  std::snprintf(buf, sizeof buf, "_STEP_%02d_lc_%03d_%s", step, lc + 1,
                m_integral ? "MInt" : "DCor");
  return base + buf;
}

// Linear interpolation in a table whose depths must ascend. At or above the first depth the first
// stress holds; from the last depth on the result is 0. With depths 0, 1, 2 and stresses 10, 20,
// 40, d = 1.5 gives t = 0.5 and 30, while d = 2 gives 0.
float
gbl_residual_profile_stress(int num, const float *depth, const float *stress, double d)
{
  if (num < 1 || !depth || !stress)
    return 0;
  if (d <= depth[0])
    return stress[0];
  // Intervals are half open, so two equal depths form an empty one that no d matches. Such a pair
  // makes a jump in the profile: at that depth the later entry's stress applies.
  for (int i = 0; i + 1 < num; i++)
    if (d >= depth[i] && d < depth[i + 1]) {
      const double span = double(depth[i + 1]) - double(depth[i]);
      const double t = span > 0 ? (d - depth[i]) / span : 0;
      return float(stress[i] + t * (double(stress[i + 1]) - stress[i]));
    }
  return 0;
}

// ---- Residual stresses, factors per load case and the growth over the sequence ----------

namespace {

using gbl_crk::arg;
using gbl_crk::send;

using gbl_crk::solid_cracks;

Vertex *
tip_of(OdcObject crk, int front)
{
  return reinterpret_cast<Vertex *>(send(crk, "getTipVertex", front));
}

/// The entities of the current level in list order (the lists may close on themselves).
template <class T, class Next>
std::vector<T *>
level_list(T *first, Next next)
{
  // The walk ends at a null link or on coming back to the first entity; the size limit bounds a
  // chain that loops without passing the first one again.
  std::vector<T *> out;
  for (T *x = first; x && out.size() < 100000000u;) {
    out.push_back(x);
    x = next(x);
    if (x == first)
      break;
  }
  return out;
}

// Reads whichever model is current, so the caller sets the level first; without a model the list
// is empty.
std::vector<Vertex *>
level_vertices(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return level_list(m ? m->mv_ptr : nullptr, [](Vertex *v) { return v->v_next; });
}

std::vector<Edge *>
level_edges(void)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return level_list(m ? m->me_ptr : nullptr, [](Edge *e) { return e->e_next; });
}

/// The crack number of a crack name: the integer after its last underscore (0 without).
int
crack_number(OdcObject crk)
{
  // "A_12" gives 12; a name whose tail is not a number gives 0. The number goes both into the info
  // file names and into the later load-case growth call, so both sides must derive it here.
  const char *name = reinterpret_cast<const char *>(send(crk, "nameOf"));
  const std::string s = name ? name : "";
  const size_t u = s.rfind('_');
  return u == std::string::npos ? 0 : std::atoi(s.c_str() + u + 1);
}

/// The crack face of the crack that holds the geometry-level entity (itself, the first face
/// of the crack around an edge or using a vertex); null when none.
Face *
crack_face_of(const sasTopEntity &p, OdcObject crk)
{
  if (p.type == FACE)
    return sas_FaceIsPartOfCrkObj(p.top.f, crk) ? p.top.f : nullptr;
  std::vector<Face *> faces;
  int n = 0;
  if (p.type == EDGE) {
    red_g_nfe(p.top.e, &n);
    // The count is asked for first to size the buffer; at least one slot is kept so that data() is
    // a usable pointer even for a count of 0.
    faces.resize(size_t(std::max(n, 1)));
    red_g_f_on_e(p.top.e, faces.data(), n);
  } else if (p.type == VERTEX) {
    red_g_nfv(p.top.v, &n);
    faces.resize(size_t(std::max(n, 1)));
    red_g_fvlist(p.top.v, faces.data(), n);
  }
  // The first matching face in list order wins, so a vertex shared by several faces of the crack
  // gets the normal of just one of them.
  for (int k = 0; k < n; k++)
    if (faces[size_t(k)] && sas_FaceIsPartOfCrkObj(faces[size_t(k)], crk))
      return faces[size_t(k)];
  return nullptr;
}

/// The depth of a point below the crack's mouth: its distance to the nearest point of the mouth
/// edges (geometry level current), however far it lies; 1e32 for a crack without a mouth.
double
mouth_depth(const std::vector<Edge *> &mouth, const GeoPoint &at)
{
  // This start value survives when there are no mouth edges. As a depth it lies past any ordinary
  // profile, whose stress there is 0.
  double d = 1e32;
  for (Edge *e : mouth) {
    GeoPoint q = at;
    EdgPnt ep{};
    float any = std::numeric_limits<float>::max();
    if (gbl_i_clstpt_edge(GEO, &any, e, &q, &ep, 0) == 1) {
      const GeoPoint on{ep.x, ep.y, ep.z};
      d = std::min(d, double(GeoDist(&at, &on)));
    }
    // A point whose foot lies beyond the edge is nearest one of its ends.
    Edgeuse *eu = e->eeu_ptr;
    // Both ends are measured for every edge and the minimum kept. For an edge from x = 0 to x = 1
    // and a point at x = 3 on the same line, the near end gives 2. A missing use is skipped.
    for (Edgeuse *u : {eu, eu ? eu->eueu_mate_ptr : nullptr}) {
      if (!u || !u->euvu_ptr || !u->euvu_ptr->vuv_ptr || !u->euvu_ptr->vuv_ptr->a_ptr)
        continue;
      GeoPoint end{0, 0, 0};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(u->euvu_ptr->vuv_ptr->a_ptr),
                 reinterpret_cast<Sas_arg>(&end), 0, 0);
      d = std::min(d, double(GeoDist(&at, &end)));
    }
  }
  return d;
}

} // namespace

// For each crack, takes the mesh vertices whose geometry parent belongs to it, and turns their
// depth below the mouth into a stress and a face normal. The three vectors run parallel, one entry
// per vertex. out only points into them, so they must outlive it and not be resized while it is in
// use.
int
gbl_residual_stress_on_crack(int num,
                             const float *depth,
                             const float *stress,
                             ResidStressData *out,
                             std::vector<int> *vt_cnt,
                             std::vector<float> *resid,
                             std::vector<GeoPoint> *norm)
{
  vt_cnt->clear();
  resid->clear();
  norm->clear();
  // The loop switches levels repeatedly; the push here and the pop after it give the caller back
  // its current model. An early return added in between would have to pop as well.
  redPushModel();
  for (OdcObject crk : solid_cracks()) {
    // The crack's mouth: its open-boundary edges on the geometry level.
    red_setmodel(GEO_MODEL);
    std::vector<Edge *> mouth;
    for (Edge *e : level_edges())
      if (sas_GetDCedge(e) == eOpenBdry && sas_EdgeIsPartOfCrkObj(e, crk))
        mouth.push_back(e);
    red_setmodel(MSH_MODEL);
    // The vertex list is built once, while the mesh level is current, so the level switches inside
    // the body do not disturb the iteration.
    for (Vertex *v : level_vertices()) {
      sasTopEntity p{};
      sas_GetMshVtParentEntity(v, GEO, &p);
      // A vertex whose parent belongs to two cracks is entered once for each, so vt_cnt can hold
      // the same number twice, with separate depths and normals.
      const bool part = (p.type == VERTEX && sas_VtIsPartOfCrkObj(p.top.v, crk)) ||
                        (p.type == EDGE && sas_EdgeIsPartOfCrkObj(p.top.e, crk)) ||
                        (p.type == FACE && sas_FaceIsPartOfCrkObj(p.top.f, crk));
      if (!part)
        continue;
      GeoPoint at{0, 0, 0};
      sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&at), 0,
                 0);
      // The mouth edges and the parent entity belong to the geometry level, so depth, face and
      // normal are worked out there before returning to the mesh for the next vertex.
      red_setmodel(GEO_MODEL);
      const double d = mouth_depth(mouth, at);
      Face *face = crack_face_of(p, crk);
      // Zero-initialised so that a vertex without a crack face still adds an entry, with a zero
      // normal, and the vectors stay in step.
      sgCoordSys triad{};
      if (face)
        sgUnitTriadAtPt(face, &at, &triad);
      red_setmodel(MSH_MODEL);
      vt_cnt->push_back(v->cnt);
      // The sign is reversed on storing: a profile stress of 30 becomes -30 beside the normal n3.
      resid->push_back(-gbl_residual_profile_stress(num, depth, stress, d));
      norm->push_back(triad.n3);
    }
  }
  redPopModel();
  // Pointers are taken only now, since push_back may move the storage. With no vertices the count
  // is 0, the pointers are null and the return is still 1.
  out->num_vt = int(vt_cnt->size());
  out->vt_cnt = vt_cnt->empty() ? nullptr : vt_cnt->data();
  out->resid = resid->empty() ? nullptr : resid->data();
  out->norm = norm->empty() ? nullptr : norm->data();
  return 1;
}

// Computes and files the factors of every front for one load case. compute_MInt selects the
// method: 0 displacement correlation, 1 M-integral, 2 both. Falling back writes 0 into the shared
// state, so the choice lasts for the following load cases. The geometry level stays current on
// return.
int
gbl_auto_KsForAllCrks(int lc, const char *base_name)
{
  GblAutoState *s = gbl_auto_state();
  GblKeepLevel level;
  red_setmodel(GEO_MODEL);
  if (s->model_selected != 1) {
    gbl_crk::hook(cLear, "");
    gbl_crk::hook(Info, "No crack growth model parameters.");
    const char *lines[] = {"Select crack growth model first!", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  if (gbl_vldrcurr(TST_AIT_VALID, 0, 0) == 0) {
    if (!batch_run) {
      const char *lines[] = {"No results available!", nullptr};
      DgbBlockingMessage(lines, nullptr);
    }
    return 0;
  }
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (type == 0 && s->compute_MInt != 0) {
    utl_echo_printf("M-integral not implemented for BEM; default to DC\n");
    s->compute_MInt = 0;
  }
  if (s->compute_MInt == 1 && type == 1 && !gbl_fem_mrp_exists()) {
    utl_echo_printf("No FEM mrp results!\n");
    return 0;
  }
  const std::vector<OdcObject> cracks = solid_cracks();
  // The method holds for every crack and load case of the step.
  if (lc == 0 && s->compute_MInt != 0)
    for (OdcObject crk : cracks) {
      int flag = 0;
      float radius = 0;
      send(crk, "getFrontRegion", arg(&flag), arg(&radius));
      if (flag == 0) {
        utl_echo_printf("Error computing M-integral: use DC\n");
        s->compute_MInt = 0;
        break;
      }
    }
  const std::string base = base_name ? base_name : "";
  const std::string dc = gbl_auto_LoadCaseInfoName(base, s->cur_step, lc, 0);
  const std::string mi = gbl_auto_LoadCaseInfoName(base, s->cur_step, lc, 1);
  DgbCrkOpt opt{s->auto_prop.sif_opt,
                s->auto_prop.num_geom_pts,
                s->auto_prop.plot,
                s->auto_prop.plot_smooth,
                0,
                1,
                1};
  // For example "run_STEP_03_lc_001_DCor_crk_2_frt_0.info": the crack number comes from its name,
  // the front index counts from 0.
  auto info_file = [](const std::string &stem, OdcObject crk, int f) {
    return stem + "_crk_" + std::to_string(crack_number(crk)) + "_frt_" + std::to_string(f) +
           ".info";
  };
  // Stops at the first front that fails; files already written for earlier fronts remain. A front
  // without an edge is passed over and is no failure.
  auto dc_pass = [&]() {
    for (OdcObject crk : cracks) {
      const int nf = gbl_crk::num_fronts(crk);
      for (int f = 0; f < nf; f++) {
        Edge *edge = gbl_crk_tip_front_edge(tip_of(crk, f));
        if (!edge)
          continue;
        if (!send(crk, "getSifsAuto", arg(edge), arg(&opt))) {
          utl_echo_printf("Error computing displacement corelation SIFs\n");
          return false;
        }
        // Clears a file left under this name by an earlier run before the front is filed; a
        // missing file does no harm, as the result is ignored.
        std::remove(info_file(dc, crk, f).c_str());
        send(crk, "fileInfo", arg(edge), 1, arg(dc.c_str()), long(f));
      }
      send(crk, "saveSIFHistory");
    }
    return true;
  };
  // 0: every front filed; 1: a front failed before anything of the M-integral was filed.
  auto mi_pass = [&]() {
    // Separates the two failures: 1 when nothing was filed yet, so the caller may still change
    // method, 2 when some front already was.
    bool filed = false;
    for (OdcObject crk : cracks) {
      const int nf = gbl_crk::num_fronts(crk);
      for (int f = 0; f < nf; f++) {
        Vertex *tip = tip_of(crk, f);
        Edge *edge = tip ? gbl_crk_tip_front_edge(tip) : nullptr;
        if (!edge)
          continue;
        send(crk, "setTipVertex", long(f), arg(edge), arg(tip));
        int count = 0;
        SifVec *sifs = nullptr;
        const auto t0 = std::chrono::steady_clock::now();
        const int found = gbl_fem_compute_Mintegral(crk, f, edge, 2, 1, &count, &sifs);
        gbl_auto_fem_clock_add(
            GblAutoFemMIntegral,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // A result with no points counts as a failure too. The buffer is owned here, so this path
        // has to free it as well.
        if (!found || count == 0) {
          if (sifs)
            utl_free(sifs);
          utl_echo_printf("Error computing M-integral\n");
          return filed ? 2 : 1;
        }
        send(crk, "setSifsAtNodes", long(f), arg(edge), count, arg(sifs));
        std::remove(info_file(mi, crk, f).c_str());
        send(crk, "fileInfo", arg(edge), 1, arg(mi.c_str()), long(f));
        filed = true;
        utl_free(sifs);
      }
      send(crk, "saveSIFHistory");
    }
    return 0;
  };
  // With both methods chosen, displacement correlation goes first, and its failure ends the call
  // before the M-integral is tried.
  if ((s->compute_MInt == 0 || s->compute_MInt == 2) && !dc_pass())
    return 0;
  if (s->compute_MInt == 1 || s->compute_MInt == 2) {
    const int mi_failed = mi_pass();
    // The fallback needs all three conditions. At a later load case earlier files already carry
    // the M-integral suffix, and with method 2 the other pass has already run; in those cases the
    // failure returns 0.
    if (mi_failed == 1 && lc == 0 && s->compute_MInt == 1) {
      // The fronts have no interaction-integral region (no subvolume after the remesh): the
      // whole step, every load case, by displacement correlation.
      utl_echo_printf("Error computing M-integral: use DC\n");
      s->compute_MInt = 0;
      return dc_pass() ? 1 : 0;
    }
    if (mi_failed)
      return 0;
  }
  return 1;
}

// Runs after the load cases of the current step have been filed under the same base_name. The
// first loop gives each front its factors and new points, the second extends the fronts. Returns 1
// as soon as one front grew, even if others did not.
int
gbl_auto_PropCrk_LoadCase(const char *base_name,
                          int num_load_cases,
                          const FractureData *frac,
                          int front_region)
{
  GblAutoState *s = gbl_auto_state();
  // Each table needs at least num_data entries, because the last of them is read from all four
  // below.
  if (!frac || frac->num_data < 1 || frac->paris_n.size() < size_t(frac->num_data) ||
      frac->paris_c.size() < size_t(frac->num_data) || frac->smax.size() < size_t(frac->num_data) ||
      frac->flow_stress.size() < size_t(frac->num_data)) {
    utl_echo_printf("No fracture data for the load-case growth\n");
    return 0;
  }
  const size_t last = size_t(frac->num_data) - 1;
  float max_ext = gbl_auto_StepMaxExtension(s->cur_step);
  const std::vector<OdcObject> cracks = solid_cracks();
  for (OdcObject crk : cracks) {
    const int num = crack_number(crk);
    const int nf = gbl_crk::num_fronts(crk);
    for (int f = 0; f < nf; f++) {
      int count = 0;
      GeoPoint *pts = nullptr;
      float *k1 = nullptr, *k2 = nullptr;
      if (!crk_ext_load_case(base_name, s->cur_step, num, f, num_load_cases, s->compute_MInt,
                             max_ext, frac->paris_n[last], frac->paris_c[last], frac->smax[last],
                             frac->flow_stress[last], &count, &pts, &k1, &k2)) {
        utl_echo_printf("Error computing SIF's for load cases\n");
        // A failure skips this front alone; the remaining fronts are still handled.
        continue;
      }
      Edge *e = reinterpret_cast<Edge *>(send(crk, "getTipEdge", f));
      // Points bound the segments: 5 points make 4 subdivisions.
      send(crk, "setNumSubdvPts", arg(e), count - 1);
      // The crack keeps the factors and points it is handed.
      SifVec *sifs = static_cast<SifVec *>(utl_calloc(size_t(std::max(count, 1)), sizeof(SifVec)));
      for (int k = 0; k < count; k++)
        sifs[k] = SifVec{{k1[k], k2[k], 0}};
      send(crk, "setSifs", f, arg(e), count, arg(sifs));
      send(crk, "saveSIFHistory");
      send(crk, "setNewFrtPts", arg(e), arg(&max_ext), arg(pts));
      // k1 and k2 were copied into sifs and are released here; sifs and pts are not, as the crack
      // holds on to them.
      utl_free(k1);
      utl_free(k2);
    }
  }
  // Growth starts only after the first loop has been through all cracks. Tip edge and vertex are
  // asked for again per front, not carried over from that loop.
  int grown = 0;
  for (OdcObject crk : cracks) {
    const int nf = gbl_crk::num_fronts(crk);
    for (int f = 0; f < nf; f++) {
      CrkObjEdgeDsc dsc{long(crk), reinterpret_cast<Edge *>(send(crk, "getTipEdge", f)),
                        tip_of(crk, f)};
      if (send(crk, "extAvail", f) && gbl_auto_prop_crack_front(&dsc))
        grown++;
    }
    // Sent to every crack, whether or not one of its fronts grew.
    send(crk, "setFrontRegionFlag", front_region);
  }
  std::printf("%d Crack Front(s) Propagated\n", grown);
  std::fflush(stdout);
  return grown > 0 ? 1 : 0;
}
