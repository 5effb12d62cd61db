// Automatic face meshing: the unstructured attempts of one face and the per-face choice of the
// method over the whole model.

#include "Msh/msh_auto.h"

#include "Gbl/gbl_meshparams.h"
#include "Msh/mesh_surface.h"
#include "Msh/msh_arbreg.h"
#include "Msh/msh_face.h"
#include "Msh/msh_int.h"
#include "Msh/msh_loops.h"
#include "Msh/msh_mapped.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

struct Params {
  mshQtreeParams qt;
  mshMergeParams mp;
  mshDisplayParams dp;
  mshGenType gen;
  mshBoolean map_flag;
  mshIntFunc map_func;
  mshBoolean templates;
  int layers;
};

Params
read_params()
{
  Params p{};
  gblGetMeshParams(&p.qt, &p.mp, &p.dp, &p.gen, &p.map_flag, &p.map_func, &p.templates, &p.layers);
  return p;
}

void
init_mesher(const Params &p)
{
  msh_Init(p.gen, &p.qt, &p.mp, &p.dp, p.map_flag, p.map_func);
}

std::vector<MshAutoFace> auto_log;

// The finest refinement factor a retry tries: cells at the boundary a tenth of its edges.
constexpr float kMinRefFactor = 0.1f;

void
message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

} // namespace

int
msh_auto_arbitrary(Face *f_srg, float c_tol)
{
  const int plane = gblGetMeshSpace();
  Params p = read_params();
  init_mesher(p);
  Map_pnt pt{};
  pt.face = f_srg;
  pt.f_type = SRG;
  pt.c_tol = c_tol;
  pt.mu_tol = msh_face_state.mu_tol;
  pt.mv_tol = msh_face_state.mv_tol;
  const mshBoolean quad = p.gen == ALL_QUADS ? mshTrue : mshFalse;
  int ok;
  if (plane) {
    gblPtCollection none = {0, nullptr};
    Map_pnt at = pt;
    ok = msh_surf_PlanarUV(&at, &none, 0, p.templates, quad, p.layers);
  } else {
    Map_pnt at = pt;
    ok = msh_srg_ArbitraryRegion(&at, p.templates, quad, p.layers, mshFalse, mshFalse, 0, nullptr);
  }
  if (ok)
    return 1;
  // A face that fails in the plane gets one try in its parameters; that try is final.
  if (!plane)
    return 0;
  init_mesher(p);
  Map_pnt at = pt;
  return msh_srg_ArbitraryRegion(&at, p.templates, quad, p.layers, mshFalse, mshFalse, 0, nullptr)
             ? 1
             : 0;
}

int
msh_retry_arbitrary(Face *f_srg, float c_tol, int factor)
{
  const Params p = read_params();
  const int all_tris = p.gen == ALL_TRIS ? 1 : 0;
  const int cart = p.map_flag ? 1 : 0;
  const int auto_flag = gblGetAutoMeshFlag();
  float ref = p.qt.ref_factor, bdry = p.qt.bdry_factor;
  int ok = 0;
  for (int attempt = 0; attempt < 5 && !ok; ++attempt) {
    ref += float(factor) * 0.2f;
    bdry += float(factor) * 0.1f;
    // Finer than the floor the quadtree would only refine toward nothing.
    if (ref < kMinRefFactor)
      break;
    gblSetMeshParams(1, ref, bdry, 0, 1);
    ok = msh_auto_arbitrary(f_srg, c_tol);
  }
  // Everything changed above goes back to the user's settings.
  gblSetMeshParams(all_tris, p.qt.ref_factor, p.qt.bdry_factor, cart, auto_flag);
  return ok;
}

namespace {

Face *
sdv_of(Face *f_srg)
{
  return reinterpret_cast<Face *>(sas_srg_face(GET_S_V_PTR, arg(f_srg->a_ptr), 0, 0, 0));
}

// The skip tests of both passes: an SDV face meshed already, on the other side of a crack, or
// (unless rflag) under a retained geometry face.
bool
skipped(Face *f_srg, int rflag)
{
  Face *f_sdv = sdv_of(f_srg);
  if (!f_sdv)
    return true;
  if (!rflag) {
    sasTopEntity parent{};
    parent.type = MODEL;
    sas_GetSrgFaceParentEntity(f_srg, GEO, &parent);
    if (parent.type == FACE && parent.top.f &&
        reinterpret_cast<intptr_t>(sas_geo_face(GET_RETAIN, arg(parent.top.f->a_ptr), 0, 0, 0)))
      return true;
  }
  if (sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))
    return true;
  return sas_GetDSface(f_sdv) == sOther;
}

// The mapped methods the face's boundary allows, tried in the order of the table: a convex
// four-cornered face with equal opposite counts bilinearly, a three-sided face triangularly
// when its sides are equal, collapsed when two are. The volume meshes beside the face are
// cleared only once a map has meshed it.
MshAutoMethod
mapped(Face *f, int *elem_type, int *tri_opt)
{
  std::vector<Loop *> loops = msh_loops_from_outer(f);
  if (loops.size() != 1)
    return MshAutoMethod::Failed;
  std::vector<Vertexuse *> uses = msh_loop_uses(loops[0]);
  int n_seg[4] = {0, 0, 0, 0}, loft = 0, loft_dir = 0;
  float ratio = 0;
  if (uses.size() > 3) {
    Vertex *corners[4] = {nullptr, nullptr, nullptr, nullptr};
    int convex = 0;
    if (msh_autcorn_bimap(f, corners, &convex) && convex &&
        msh_chk_bimap(f, corners, n_seg, elem_type, &loft, &loft_dir, &ratio)) {
      if (msh_sdv_bimap(f, corners, n_seg, &loft, &loft_dir, &ratio, elem_type, tri_opt)) {
        msh_clear_volume(f);
        return MshAutoMethod::Bilinear;
      }
    }
  } else if (uses.size() == 3) {
    Vertex *corners[3] = {uses[0]->vuv_ptr, uses[1]->vuv_ptr, uses[2]->vuv_ptr};
    if (msh_chk_trimap(f, corners, n_seg, elem_type)) {
      if (msh_sdv_trimap(f, corners, n_seg[0], elem_type)) {
        msh_clear_volume(f);
        return MshAutoMethod::Triangular;
      }
    } else if (msh_chk_bimapcoll(f, corners, n_seg, elem_type, &loft, &ratio)) {
      if (msh_sdv_bimapcoll(f, corners, n_seg, &loft, &ratio, elem_type, tri_opt)) {
        msh_clear_volume(f);
        return MshAutoMethod::Collapsed;
      }
    }
  }
  return MshAutoMethod::Failed;
}

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int
msh_free_face(Face *f_srg)
{
  red_setmodel(SRG_MODEL);
  msh_set_face_tolerances(f_srg);
  const float tol = msh_face_state.c_tol;
  return msh_auto_arbitrary(f_srg, tol) == 1 || msh_retry_arbitrary(f_srg, tol, 1) == 1 ||
                 msh_retry_arbitrary(f_srg, tol, -1) == 1
             ? 1
             : 0;
}

int
msh_automatic(int *elem_type, int *tri_opt, int rflag)
{
  auto_log.clear();
  // One index of the mesh level's faces serves the insertions of every face.
  RedMfScope scope(nullptr);
  red_setmodel(SRG_MODEL);
  const std::vector<Face *> faces = msh_model_faces();
  std::vector<size_t> entry(faces.size(), SIZE_MAX);
  // The unstructured generators may give triangles where quadrilaterals were asked (a corner
  // near 180 degrees split, or a retry in triangles); such faces are counted in the report.
  const bool quads_asked = read_params().gen == ALL_QUADS;
  // Both passes: the SRG level current, the skip tests, the face's tolerances.
  auto take = [rflag](Face *f) {
    red_setmodel(SRG_MODEL);
    if (skipped(f, rflag))
      return false;
    msh_set_face_tolerances(f);
    return true;
  };
  for (size_t i = 0; i < faces.size(); ++i) {
    Face *f = faces[i];
    const auto t0 = std::chrono::steady_clock::now();
    if (!take(f))
      continue;
    MshAutoMethod m = mapped(f, elem_type, tri_opt);
    red_setmodel(SRG_MODEL);
    int triangles = 0;
    if (m == MshAutoMethod::Failed) {
      const float tol = msh_face_state.c_tol;
      if (msh_auto_arbitrary(f, tol) || msh_retry_arbitrary(f, tol, 1) ||
          msh_retry_arbitrary(f, tol, -1)) {
        m = MshAutoMethod::Free;
        triangles = msh_arbreg_triangles();
      }
    }
    entry[i] = auto_log.size();
    auto_log.push_back({f, m, seconds_since(t0), triangles});
  }
  int failed = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    Face *f = faces[i];
    const auto t0 = std::chrono::steady_clock::now();
    if (!take(f))
      continue;
    const int ok = msh_auto_arbitrary(f, msh_face_state.c_tol);
    const int triangles = msh_arbreg_triangles();
    red_setmodel(SRG_MODEL);
    if (entry[i] == SIZE_MAX) {
      entry[i] = auto_log.size();
      auto_log.push_back({f, MshAutoMethod::Failed, 0.0});
    }
    MshAutoFace &e = auto_log[entry[i]];
    e.seconds += seconds_since(t0);
    if (ok) {
      e.method = MshAutoMethod::Free;
      e.triangles = triangles;
    } else {
      ++failed;
    }
  }
  red_setmodel(SRG_MODEL);
  int otherwise = 0;
  for (const MshAutoFace &e : auto_log)
    otherwise += quads_asked && e.method == MshAutoMethod::Free && e.triangles > 0;
  if (failed == 0) {
    if (echo_file && print_echo) {
      std::fputs("\nAll surfaces meshed successfully\n", echo_file);
      std::fflush(echo_file);
    } else if (print_echo) {
      std::fputs("\nAll surfaces meshed successfully", stdout);
      std::fflush(stdout);
    }
    message("All surfaces meshed successfully");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "Mesh generation failed for %d SRG faces.", failed);
    message(text);
  }
  if (otherwise > 0) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "%d SRG faces meshed with triangles where quadrilaterals were asked.", otherwise);
    utl_echo_printf("\n%s\n", text);
    message(text);
  }
  return failed;
}

const MshAutoFace *
msh_automatic_log(int *n)
{
  *n = int(auto_log.size());
  return auto_log.data();
}
