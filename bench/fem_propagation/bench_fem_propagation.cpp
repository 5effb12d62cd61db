// One finite-element propagation step of the bundled penny timed by stage: the penny (radius 1
// in the block [-5, 5]^3, pulled by 100 on its top and bottom) is meshed with its crack-front
// tube and grown three steps of 0.25 by the ANSYS loop with CalculiX behind the stand-in. Each
// step's seconds are the loop's own clocks (assembly, files, the solver run, import, the
// M-integral, the growth and the remesh with the new tube); K_I at the front (its range and
// mean) against 2 sigma sqrt(a / pi) at the mean front radius, and how far that radius grew,
// are printed beside them.
// The tetrahedral refinement factor of the first volume mesh may be given (larger is finer);
// without it the mesher's own stands. The loop remeshes with its own factor.
// Usage: bench_fem_propagation [tube radius] [step length] [tetrahedral factor]

#include "CrkObj/crk_sifs.h"
#include "Err/err_vldr.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_mint.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/gbl_vldrio.h"
#include "Host/host_crk_dialogs.h"
#include "Msh/msh_addvol.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Utl/lst.h"
#include "Utl/utl_mm.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kSigma = 100.0;
constexpr double kPi = 3.14159265358979323846;

double
now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// K_I along the front per step, and the seconds of the benchmark's own reading of it, which the
// loop's growth clock holds and the figures below leave out.
struct StepTimes {
  double read = 0;
  double ki_min = 0, ki_max = 0, ki_mean = 0, exact = 0, radius = 0;
};
std::vector<StepTimes> steps;

double
front_radius(OdcObject crk)
{
  lstHandle l = nullptr;
  OdcSendMsg(crk, "getFrontELST", 0, OdcPtrToArg(&l), 0, 0, 0, 0);
  double sum = 0;
  int n = 0;
  for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    Edge *e = d ? *reinterpret_cast<Edge **>(d) : nullptr;
    Vertex *a = nullptr, *b = nullptr;
    if (e)
      red_g_ve(e, &a, &b);
    if (a) {
      const GeoPoint q = gbl_vertex_xyz(a);
      sum += std::sqrt(double(q.x) * q.x + double(q.y) * q.y);
      n++;
    }
  }
  return n ? sum / n : 0;
}

int
timed_grow(const char *name, int front_region)
{
  StepTimes t;
  const double t0 = now();
  OdcObject crk = 0;
  if (gas_GetCRK(gas_GetFirst(), &crk) == gasTrue) {
    Edge *edge = nullptr;
    OdcSendMsg(crk, "getFrontEdge", OdcPtrToArg(&edge), 0, 0, 0, 0, 0);
    int n = 0;
    SifVec *s = nullptr;
    if (gbl_fem_compute_Mintegral(crk, 0, edge, 2, 1, &n, &s) == 1 && s && n > 0) {
      t.ki_min = t.ki_max = s[0].mode[0];
      // A closed front repeats its first point last: the mean counts it once.
      const int distinct = n > 1 && OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0) ? n - 1 : n;
      for (int i = 0; i < n; i++) {
        t.ki_min = std::min(t.ki_min, double(s[i].mode[0]));
        t.ki_max = std::max(t.ki_max, double(s[i].mode[0]));
        if (i < distinct)
          t.ki_mean += s[i].mode[0] / distinct;
      }
      utl_free(s);
    }
    t.radius = front_radius(crk);
    t.exact = 2 * kSigma * std::sqrt(t.radius / kPi);
  }
  t.read = now() - t0;
  steps.push_back(t);
  return gbl_auto_PropagateAllCrks(name, front_region);
}

std::vector<GeoPoint>
corners_of(Face *f)
{
  std::vector<GeoPoint> out;
  Edgeuse *eu0 = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr, *eu = eu0;
  for (int k = 0; eu && k < 1000; k++) {
    out.push_back(gbl_vertex_xyz(eu->euvu_ptr->vuv_ptr));
    eu = eu->fwd.lueu_cw;
    if (eu == eu0)
      break;
  }
  return out;
}

bool
build_penny(float tube_radius)
{
  FILE *fd = std::fopen(BENCH_FEM_EXAMPLES_DIR "/penny.dat", "rb");
  if (!fd || gbl_readgeom(fd) != 1) {
    if (fd)
      std::fclose(fd);
    return false;
  }
  std::fclose(fd);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  for (Face *f : red_hier_faces(GEO_MODEL)) {
    bool top = true, bottom = true;
    for (const GeoPoint &p : corners_of(f)) {
      top = top && std::fabs(p.z - 5.0f) < 1e-6f;
      bottom = bottom && std::fabs(p.z + 5.0f) < 1e-6f;
    }
    if (!top && !bottom)
      continue;
    gasFaceBCs r{};
    r.cs_num = -1;
    r.mrp_num = -1;
    for (gasBoolean &x : r.force)
      x = gasTrue;
    r.unif_val[2] = float(top ? kSigma : -kSigma);
    int key = -1;
    gas_AddFaceBCs(&r, &key);
    sas_geo_face(ADD_BC, red_hier_arg(f->a_ptr), key, 0, 0);
  }
  struct Hold {
    float x, y, z;
    bool fixed[3];
  };
  for (const Hold &h : {Hold{-5, -5, -5, {true, true, true}}, Hold{5, -5, -5, {false, true, true}},
                        Hold{-5, 5, -5, {false, false, true}}}) {
    for (Vertex *v : red_hier_vertices(GEO_MODEL)) {
      const GeoPoint p = gbl_vertex_xyz(v);
      if (std::fabs(p.x - h.x) > 1e-3f || std::fabs(p.y - h.y) > 1e-3f ||
          std::fabs(p.z - h.z) > 1e-3f)
        continue;
      gasVtBCs r{};
      r.cs_num = -1;
      for (int c = 0; c < 6; c++)
        r.force[c] = c < 3 && h.fixed[c] ? gasFalse : gasTrue;
      int key = -1;
      gas_AddVertBCs(&r, &key);
      sas_geo_vertex(ADD_BC, red_hier_arg(v->a_ptr), key, 0, 0);
    }
  }
  OdcObject crk = 0;
  if (gas_GetCRK(gas_GetFirst(), &crk) != gasTrue)
    return false;
  float radius = tube_radius;
  OdcSendMsg(crk, "setFrontRegion", 1, OdcPtrToArg(&radius), 0, 0, 0, 0);
  int chop = 0;
  float st = 1.3f, sb = 0.8f, vt = 1.0f;
  return gbl_auto_Remesh_FEM(&chop, 0, &st, &sb, &vt, 0, 0) == 1;
}

} // namespace

int
main(int argc, char **argv)
{
  const float tube = argc > 1 ? float(std::atof(argv[1])) : 0.2f;
  const float step = argc > 2 ? float(std::atof(argv[2])) : 0.25f;
  float tet_factor = argc > 3 ? float(std::atof(argv[3])) : 0.0f;
  if (tet_factor > 0)
    msh3d_set_factor(&tet_factor);
  tet_factor = msh3d_get_factor();
  gbl_vldrinit();
  err_vldr();
  gbl_vldrreset();
  host_crk_dialogs_accept(1);
  const fs::path dir = fs::temp_directory_path() / ("bench_fem_prop_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  unsetenv("FR_STANDIN_MODE");

  const double t0 = now();
  if (!build_penny(tube)) {
    std::fprintf(stderr, "bench_fem_propagation: the penny with its tube could not be built\n");
    return 1;
  }
  const double build = now() - t0;

  gbl_set_cur_file_name("penny");
  GblAutoState *s = gbl_auto_state();
  s->model_selected = 1;
  static const std::string exe = std::string(BENCH_FEM_STANDIN_DIR) + "/ansys81";
  DgbRunFEM fem{};
  fem.executable = const_cast<char *>(exe.c_str());
  fem.license = const_cast<char *>("lic");
  fem.model = const_cast<char *>("");
  fem.solver = 1;
  std::vector<float> ext{step};
  std::vector<int> elems{0};
  DgbAutoProp p{};
  p.num_steps = 4;
  p.cur_step = 1;
  p.tot_steps = 4;
  p.num_geom_pts = 24;
  p.power = 2;
  p.n_max_values = 1;
  p.max_ext_values = ext.data();
  p.transition = 1.0f;
  p.n_elem_values = 1;
  p.num_elems = elems.data();
  p.vol_mesh = 1;
  p.surf_trans = 1.3f;
  p.surf_bdry = 0.8f;
  p.vol_mesh_trans = 0.45f;
  if (gbl_auto_SetFEM(&fem) != 1 || gbl_auto_SetCrkGrowth(&p) != 1) {
    std::fprintf(stderr, "bench_fem_propagation: the loop could not be set\n");
    return 1;
  }
  s->auto_prop.cur_step = 1;
  s->auto_prop.num_steps = 4;
  gbl_auto_fem_stages()->grow = timed_grow;
  const double l0 = now();
  const int r = gbl_auto_RunFEM();
  const double loop = now() - l0;
  OdcObject last = 0;
  const double final_radius = gas_GetCRK(gas_GetFirst(), &last) == gasTrue ? front_radius(last) : 0;
  gbl_auto_fem_stages_reset();
  gbl_fem_done();
  fs::current_path(old);
  fs::remove_all(dir);

  std::printf("penny with a tube of radius %.3f, steps of %.3f, tetrahedral factor of the first "
              "mesh %.2f: first mesh and tube %.1f s\n",
              tube, step, tet_factor, build);
  const std::vector<GblAutoFemTimes> &clocks = gbl_auto_fem_times();
  for (size_t k = 0; k < clocks.size(); k++) {
    GblAutoFemTimes c = clocks[k];
    if (k < steps.size())
      c.seconds[GblAutoFemGrowth] -= steps[k].read;
    std::printf("step %d:", c.step);
    for (int i = 0; i < GblAutoFemClockCount; i++)
      std::printf("%s %s %.2f s", i ? "," : "", gbl_auto_fem_clock_name(GblAutoFemClock(i)),
                  c.seconds[i]);
    std::printf("\n");
    if (k < steps.size()) {
      const StepTimes &t = steps[k];
      const double next = k + 1 < steps.size() ? steps[k + 1].radius : final_radius;
      std::printf("  front radius %.4f, grown by %.4f (%.1f%% of the step)\n", t.radius,
                  next - t.radius, 100 * (next - t.radius) / step);
      std::printf("  K_I %.2f..%.2f, mean %.2f, against %.2f (%.1f%%..%.1f%%, mean %.1f%%)\n",
                  t.ki_min, t.ki_max, t.ki_mean, t.exact, 100 * (t.ki_min / t.exact - 1),
                  100 * (t.ki_max / t.exact - 1), 100 * (t.ki_mean / t.exact - 1));
    }
  }
  std::printf("loop of %zu steps: %.1f s (%s)\n", clocks.size(), loop,
              r == 1 ? "completed" : "failed");
  return r == 1 ? 0 : 1;
}
