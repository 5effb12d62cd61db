// The crack-front subvolume builder: the "Add Front Region" command, the builder the remeshing
// calls with its own parameters, and the search for the region around a front. The builder
// saves the model before its first edit and reads it back when a later step fails.
#include "Gbl/gbl_crkfrtreg.h"

#include "Dgb/dgb_csys.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkfrtreg_int.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_geoadd.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::send;

constexpr int kLevels = 5;
/// The front element length, in tube radii, beyond which the M-integral loses accuracy.
constexpr double kFrontElementPerRadius = 1.3;

Sas_arg
attr(const void *a)
{
  return reinterpret_cast<Sas_arg>(a);
}

void
geo_level()
{
  red_setmodel(GEO_MODEL);
}

template <class T>
std::vector<T>
list_of(lstHandle l)
{
  std::vector<T> out;
  for (lstPos p = l ? lstFIRST(l) : nullptr; p && p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(l, p, &d);
    out.push_back(*reinterpret_cast<T *>(d));
  }
  return out;
}

// ---- The saved model ----

// The model as it was before the first edit, in a private temporary directory; read back on
// a failure, removed in every case.
class SavedModel {
public:
  bool save()
  {
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/fr_tube_XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
      return false;
    dir_ = buf.data();
    file_ = dir_ + "/model.fys";
    redPushModel();
    const int ok = gbl_write_fys(file_.c_str(), "", 0);
    redPopModel();
    return ok == 1;
  }
  // The model read back with the program settings a reset clears.
  bool restore()
  {
    const int elem_type = gbl_vldrcurr(GET_ELEM_TYPE, 0, 0);
    const int diag = gbl_vldrcurr(GET_DIAG_OPT, 0, 0);
    const int order = gbl_vldrcurr(GET_INTERP_ORDER, 0, 0);
    const int page = gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0);
    int anal = -1;
    gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&anal), 0);
    char anal_file[80] = {};
    gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(anal_file), 0);
    gbl_vldrreset();
    int vers[2] = {0, 0};
    if (gbl_read_fys(file_.c_str(), vers, 0) != 1)
      return false;
    gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
    gbl_vldrcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_vldrcurr(SET_ELEM_TYPE, elem_type, 0);
    gbl_vldrcurr(SET_DIAG_OPT, diag, 0);
    gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&anal), 0);
    gbl_vldrcurr(SET_INTERP_ORDER, order, 0);
    gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(anal_file), 0);
    gbl_vldrcurr(SET_ACTIVE_PAGE, page, 0);
    return true;
  }
  ~SavedModel()
  {
    if (dir_.empty())
      return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

private:
  std::string dir_, file_;
};

// ---- Parallel faces ----

int
parallel_faces(GblTube *t)
{
  t->par_faces.assign(static_cast<size_t>(8 * t->n_edges()), nullptr);
  for (int o = 0; o < t->n_edges(); o++)
    for (int s = 0; s < 8; s++) {
      Edge *p0 = t->par(o, s), *p1 = t->par(o, s + 1);
      Edge *q0 = t->oct(o, s), *q1 = t->oct(o + 1, s);
      Face *f = nullptr;
      geo_level();
      std::vector<std::vector<Edge *>> orders = {
          {p0, q1, p1, q0}, {p0, q0, p1, q1}, {q0, p0, q1, p1}, {p1, q0, p0, q1}};
      if (!p0 || !p1 || !q0 || !q1)
        return 0;
      // Faces made from the orders in turn until one is accepted. A sector whose corners are
      // not coplanar (a front grown a little out of its plane, its stations' bases turning
      // from one to the next) is made as a B-spline face from the same edges.
      bool made = false;
      for (int face_type = 0; face_type < 2 && !made; face_type++) {
        for (const std::vector<Edge *> &order : orders) {
          std::vector<EdgeData> d;
          for (Edge *e : order)
            d.push_back({e, GEO});
          Vertex *vb = nullptr, *ve = nullptr;
          Region *r = nullptr;
          VtData corners[8] = {};
          int nc = 0;
          geo_level();
          if (gbl_chk_face_edges(d.data(), 4, &vb, &ve) != 1)
            continue;
          geo_level();
          if (gbl_chk_reg_edges(d.data(), 4, &r) != 1)
            continue;
          geo_level();
          if (gbl_chk_corners(4, d.data(), corners, &nc, vb, ve) != 1)
            continue;
          geo_level();
          CreateFaceDsc fd{};
          fd.reg.region = r;
          fd.reg.r_type = GEO;
          fd.n_edges = 4;
          fd.edges = d.data();
          fd.v_begin = vb;
          fd.n_corners = nc;
          fd.corners = corners;
          fd.face_type = face_type;
          const int ok = GblCreateNewFace(&fd, &f, 0);
          geo_level();
          if (ok == 1 && f) {
            made = true;
            break;
          }
        }
      }
      if (!made)
        return 0;
      t->par_faces[static_cast<size_t>(8 * o + s)] = f;
    }
  return 1;
}

// The region of the shell that holds the mate of the first use of the main-side face around
// the first front edge. A crack torn through to the surface bounds the outer region with one
// use of its faces: that use's region never counts, nor does the region to avoid.
Region *
region_behind_main_face(GblTube *t, Shell **shell, Region *avoid = nullptr)
{
  geo_level();
  Edge *e = t->edges.empty() ? nullptr : t->edges.front();
  Model *m = gbl_current_model();
  if (!e || !m)
    return nullptr;
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face *> faces(static_cast<size_t>(std::max(n, 0)));
  std::vector<Loop *> loops(faces.size());
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  if (n > 0)
    red_g_felist(e, a, faces.data(), loops.data(), n);
  for (Face *f : faces) {
    if (sas_GetDSface(f) != sMain || !f->ffu_ptr)
      continue;
    for (Faceuse *fu : {f->ffu_ptr->fufu_mate_ptr, f->ffu_ptr}) {
      Shell *s = fu ? fu->fus_ptr : nullptr;
      Region *r = s ? s->sr_ptr : nullptr;
      if (!r || r == m->mr_ptr || r == avoid)
        continue;
      if (shell)
        *shell = s;
      return r;
    }
    return nullptr;
  }
  return nullptr;
}

// The tube region and, across the first parallel face, the solid around it: the kernel may
// have kept the old region on either side.
void
find_tube_region(GblTube *t, Shell **tube_shell)
{
  t->tube_region = region_behind_main_face(t, tube_shell);
  if (Face *pf = t->par_faces.empty() ? nullptr : t->par_faces.front()) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(pf, &r1, &r2);
    t->crk_region = r1 == t->tube_region ? r2 : r1;
  }
}

void
tag_face(Face *f, int crk_num)
{
  if (!f || !f->a_ptr)
    return;
  sas_geo_face(SET_CRKNUM, attr(f->a_ptr), crk_num, 0, 0);
  sas_geo_face(SET_TMPL, attr(f->a_ptr), 1, 0, 0);
}

void
tag_edge(Edge *e, int crk_num)
{
  if (!e || !e->a_ptr)
    return;
  sas_geo_edge(SET_CRKNUM, attr(e->a_ptr), crk_num, 0, 0);
  sas_geo_edge(SET_TMPL, attr(e->a_ptr), 1, 0, 0);
}

// The copy of a geometry-level entity on a lower level (1 SDM, 2 SRG), or null.
template <class T>
T *
lower_copy(T *geo,
           int level,
           char *(*geo_fn)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg),
           char *(*sdm_fn)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg))
{
  if (!geo || !geo->a_ptr)
    return nullptr;
  T *sdm = reinterpret_cast<T *>(geo_fn(GET_G_D_PTR, attr(geo->a_ptr), 0, 0, 0));
  if (level == 1 || !sdm || !sdm->a_ptr)
    return sdm;
  return reinterpret_cast<T *>(sdm_fn(GET_D_S_PTR, attr(sdm->a_ptr), 0, 0, 0));
}

Edge *
edge_copy(Edge *e, int level)
{
  return lower_copy(e, level, sas_geo_edge, sas_sdm_edge);
}

Face *
face_copy(Face *f, int level)
{
  return lower_copy(f, level, sas_geo_face, sas_sdm_face);
}

// The number of segments of a subregion edge.
int
segments_of(Edge *srg)
{
  return srg && srg->a_ptr ? static_cast<int>(reinterpret_cast<intptr_t>(
                                 sas_srg_edge(GET_NSEG_SE, attr(srg->a_ptr), 0, 0, 0)))
                           : 0;
}

bool
subdivide_equal(Edge *geo, int n)
{
  Edge *e = edge_copy(geo, 2);
  if (!e)
    return false;
  gbl_sdv_se(e, n);
  geo_level();
  return segments_of(e) == n;
}

bool
subdivide_at(Edge *geo, std::vector<GeoPoint> &pts, int redraw)
{
  Edge *e = edge_copy(geo, 2);
  if (!e)
    return false;
  gbl_sdv_at_xyz(e, static_cast<int>(pts.size()), pts.data(), redraw);
  geo_level();
  return segments_of(e) == static_cast<int>(pts.size()) - 1;
}

// Steps 15 to 17: subdivisions, the collapsed meshes of the first disc and the sweep. 1 when
// every one of them succeeded.
int
subdivide_and_mesh(GblTube *t, const DgbCrkReg &p)
{
  int status = 1;
  if (p.subdivide_edge) {
    for (int s = 1; s <= 8; s++)
      if (!subdivide_equal(t->spoke[s], p.num_rings_around))
        status = 0;
    if (!t->closed)
      for (int s = 10; s <= 17; s++)
        if (!subdivide_equal(t->spoke[s], p.num_rings_around))
          status = 0;
  }
  for (int o = 0; o < t->n_edges(); o++) {
    const int s0 = t->st_index[static_cast<size_t>(o)],
              s1 = t->st_index[static_cast<size_t>(o + 1)];
    std::vector<GeoPoint> along;
    for (int q = 0; q <= 8; q++) {
      along.clear();
      for (int k = s0; k <= s1; k++)
        along.push_back(t->rings[static_cast<size_t>(k)].rpt[q == 8 ? 0 : q]);
      if (q == 0)
        continue;
      if (!subdivide_at(t->par(o, q), along, 0))
        status = 0;
    }
    along.clear();
    for (int k = s0; k <= s1; k++)
      along.push_back(t->pts[static_cast<size_t>(k)]);
    if (!subdivide_at(t->edges[static_cast<size_t>(o)], along, 1))
      status = 0;
  }
  // The mate of the main-side strip edge follows its subdivision: the mesh on both crack
  // sides must match.
  if (!p.mesh_volume)
    return status;
  gbl_SpokeFaces(t);
  std::vector<Map_pnt> picks(8);
  for (int s = 0; s < 8; s++) {
    Face *f = face_copy(t->spoke_face[s], 2);
    if (!f)
      return 0;
    gbl_mappt_face(SRG, f, &picks[static_cast<size_t>(s)]);
    geo_level();
  }
  gblPtCollection col{8, picks.data()};
  if (gbl_msh_bimapcoll(&col) != 1)
    status = 0;
  geo_level();
  std::vector<Face *> src(8), tgt(8);
  for (int s = 0; s < 8; s++) {
    src[static_cast<size_t>(s)] = face_copy(t->spoke_face[s], 1);
    tgt[static_cast<size_t>(s)] = face_copy(t->spoke_face[8 + s], 1);
  }
  auto sweep = [&](std::vector<Face *> &a, std::vector<Face *> &b, int from, int to) {
    std::vector<Edge *> geo_edges(t->edges.begin() + from, t->edges.begin() + to);
    Region *reg = nullptr;
    geo_level();
    if (gbl_crkfrt_region(static_cast<int>(geo_edges.size()), geo_edges.data(), &reg) != 1)
      return 0;
    Region *sdm_reg =
        reg && reg->a_ptr
            ? reinterpret_cast<Region *>(sas_geo_region(GET_G_D_PTR, attr(reg->a_ptr), 0, 0, 0))
            : nullptr;
    std::vector<Edge *> swp;
    for (Edge *e : geo_edges)
      swp.push_back(edge_copy(e, 1));
    SweptMeshDsc d{8, a.data(), 8, b.data(), static_cast<int>(swp.size()), swp.data(), sdm_reg, 1};
    const int ok = gbl_msh3d_sweep_crkfrt(&d);
    geo_level();
    return ok;
  };
  if (t->closed) {
    const int half = t->n_edges() / 2;
    if (sweep(src, tgt, 0, half) != 1)
      status = 0;
    if (sweep(tgt, src, half, t->n_edges()) != 1)
      status = 0;
  } else if (sweep(src, tgt, 0, t->n_edges()) != 1) {
    status = 0;
  }
  return status;
}

// Step 19: the display and the level flags after the build.
void
refresh_after_build()
{
  const bool open = gsw_tst_defsegopen() != 0;
  for (DspObj o = 0; o < kLevels; o++) {
    if (open)
      gsw_UpdateDisplayableObject(o);
    else
      gsw_BuildDisplayableObject(o);
  }
  GblKeepLevel level;
  gbl_vldrcurr(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES, 0, 0);
  gbl_vldrcurr(gbl_chk_homogregions(GEO) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES, 0, 0);
  if (gbl_chk_closemodel() == 1 && gbl_vldrcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1)
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
}

// The M-integral over the tube loses accuracy once the front elements grow longer than about
// 1.3 tube radii (a few per cent low on K_I): the user is told, the tube is kept as built.
void
warn_long_front_elements(const GblTube &t, int front)
{
  double longest = 0;
  for (size_t k = 1; k < t.pts.size(); k++) {
    const GeoPoint &a = t.pts[k - 1], &b = t.pts[k];
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
    longest = std::max(longest, std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  if (longest > kFrontElementPerRadius * double(t.radius))
    utl_echo_printf("Warning: crack %d front %d: front elements up to %.3g long against a tube "
                    "radius of %.3g: K from the M-integral will be poor; use more front elements "
                    "or a larger tube.\n",
                    t.crk_num, front, longest, double(t.radius));
}

// Steps 4 to 18 on a front already found, after the grown strips are merged.
int
build(GblTube *t, const DgbCrkReg &p)
{
  if (gbl_crkncl_MergeGrownStrips(t) != 1)
    return 0;
  if (gbl_crkncl_SplitCrkFaces(t) != 1)
    return 0;
  if (gbl_crkncl_EdgeOnCrkFace(t) != 1)
    return 0;
  Shell *shell = nullptr;
  geo_level();
  {
    // The crack region: behind the main-side face around the first front edge.
    t->crk_region = region_behind_main_face(t, &shell);
  }
  t->n = p.subdivide_edge ? p.num_rings_along : 0;
  if (gbl_PtsAroundFrnt(t) != 1 || t->n == 0)
    return 0;
  t->strip_vt.assign(t->verts.size(), nullptr);
  if (!t->closed && p.chop_ends) {
    t->chop_length = p.chop_length;
    t->chopped = true;
    if (gbl_CutFrnt(t) != 1)
      return 0;
  }
  gbl_PtsAtFaces(t);
  if (gbl_ParallelEdges(t) != 1)
    return 0;
  if (gbl_OctagonEdges(t) != 1)
    return 0;
  if (parallel_faces(t) != 1)
    return 0;
  // The tube region: behind the main-side face around the first front edge. A tube that ends
  // inside the solid is closed only by its end discs, inside the region that holds it.
  Shell *tube_shell = nullptr;
  find_tube_region(t, &tube_shell);
  if (t->tube_region && t->tube_region != t->crk_region) {
    int ns = 0;
    red_g_nsr(t->tube_region, &ns);
    if (ns > 1)
      gbl_crkncl_relink_shells(t->tube_region, tube_shell, t->crk_region);
    geo_level();
    if (t->tube_region->a_ptr)
      sas_geo_region(SET_TMPL, attr(t->tube_region->a_ptr), 1, 0, 0);
  }
  if (!t->tube_region)
    return 0;
  if (gbl_SpokeEdges(t) != 1)
    return 0;
  find_tube_region(t, &tube_shell);
  if (!t->tube_region || t->tube_region == t->crk_region)
    return 0;
  // The discs of a closed front part its tube in two: both halves are the tube.
  Model *m = gbl_current_model();
  for (Face *f : t->par_faces) {
    Region *r[2] = {nullptr, nullptr};
    red_g_rf(f, &r[0], &r[1]);
    for (Region *x : r)
      if (x && x != t->crk_region && (!m || x != m->mr_ptr) && x->a_ptr)
        sas_geo_region(SET_TMPL, attr(x->a_ptr), 1, 0, 0);
  }
  for (Face *f : t->par_faces)
    tag_face(f, t->crk_num);
  for (Edge *e : t->parallel)
    tag_edge(e, t->crk_num);
  for (Edge *e : t->octagon)
    tag_edge(e, t->crk_num);
  for (Edge *e : t->spoke)
    tag_edge(e, t->crk_num);
  if (t->chopped || t->closed)
    for (Face *f : t->spoke_face)
      tag_face(f, t->crk_num);
  const int status = subdivide_and_mesh(t, p);
  send(t->crk, "setFrontRegionFlag", 2);
  geo_level();
  return status;
}

} // namespace

int
gbl_crkfrt_region(int n_edges, Edge **edges, Region **region)
{
  *region = nullptr;
  Model *m = gbl_current_model();
  if (!m || n_edges <= 0 || !edges)
    return 0;
  Region *outer = m->mr_ptr;
  int found = 0;
  gbl_each_region([&](Region *r) {
    if (r == outer || red_chk_reg_is_crk(r))
      return true;
    int ns = 0;
    red_g_nsr(r, &ns);
    Shell *s = nullptr;
    red_g_sr(r, FIRST, &s);
    for (int i = 0; i < ns && s && !found; i++, red_g_sr(r, NEXT, &s)) {
      int nfu = 0;
      red_g_nfus(s, &nfu);
      Faceuse *fu = nullptr;
      red_g_fus(s, FIRST, &fu);
      for (int j = 0; j < nfu && fu && !found; j++, red_g_fus(s, NEXT, &fu)) {
        int nlu = 0;
        red_g_nlufu(fu, &nlu);
        Loopuse *lu = nullptr;
        red_g_lufu(fu, FIRST, &lu);
        for (int k = 0; k < nlu && lu && !found; k++, red_g_lufu(fu, NEXT, &lu)) {
          int neu = 0;
          red_g_neulu(lu, &neu);
          Edgeuse *eu = nullptr;
          red_g_eulu(lu, FIRST, &eu);
          for (int q = 0; q < neu && eu && !found; q++, red_g_eulu(lu, NEXT, &eu))
            for (int x = 0; x < n_edges; x++)
              if (eu->eue_ptr == edges[x] && sas_GetDCedge(edges[x]) == eFrntBdry) {
                found = 1;
                *region = r;
                break;
              }
        }
      }
    }
    return !found;
  });
  return found;
}

int
gbl_add_crkfrtreg_auto(CrkObjEdgeDsc *dsc, float *radius, int *nsdv, int *chop)
{
  if (!dsc || !dsc->crk_obj || !dsc->frt_edge)
    return 0;
  GblKeepLevel keep;
  geo_level();
  GblTube t;
  t.crk = OdcObject(dsc->crk_obj);
  Edge *picked = dsc->frt_edge;
  t.crk_num = picked->a_ptr ? static_cast<int>(reinterpret_cast<intptr_t>(
                                  sas_geo_edge(GET_CRKNUM, attr(picked->a_ptr), 0, 0, 0)))
                            : 0;
  send(t.crk, "getCrackTolerance", arg(&t.crk_tol));
  if (!(t.crk_tol > 0)) {
    send(t.crk, "setCrackTolerance");
    send(t.crk, "getCrackTolerance", arg(&t.crk_tol));
  }
  geo_level();
  DgbCrkReg p{t.crk_tol / 5, 0, 1, 1, 2, 25, 1};
  if (!radius || !(*radius > 0)) {
    if (DgbBlockingCrkReg(&p) != 1 || !(p.radius > 0))
      return 0;
  } else {
    p.radius = *radius;
    // A count below one asks for the count computed from the front's length.
    if (nsdv)
      p.num_rings_along = *nsdv > 0 ? *nsdv : 0;
    if (chop && *chop > 0) {
      p.chop_ends = 1;
      p.chop_length = *chop;
    }
  }
  geo_level();
  t.radius = p.radius;
  int frt = -1;
  if (!send(t.crk, "getFrontFromEdge", arg(picked), arg(&frt)))
    return 0;
  geo_level();
  t.closed = send(t.crk, "closedFront", frt) != 0;
  Vertex *tb = nullptr, *te = nullptr;
  send(t.crk, "getTipVertices", frt, arg(&tb), arg(&te));
  auto *tip = reinterpret_cast<Vertex *>(send(t.crk, "getTipVertex", frt));
  lstHandle elst = nullptr, vlst = nullptr;
  send(t.crk, "getFrontELST", frt, arg(&elst));
  send(t.crk, "getFrontVLST", frt, arg(&vlst));
  geo_level();
  const std::vector<Edge *> edges = list_of<Edge *>(elst);
  const std::vector<Vertex *> verts = list_of<Vertex *>(vlst);
  Vertex *cur = tip ? tip : (!verts.empty() ? verts.front() : tb);
  if (edges.empty() || !cur)
    return 0;
  t.verts.push_back(cur);
  for (Edge *e : edges) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (a != cur && b != cur)
      return 0;
    cur = a == cur ? b : a;
    t.edges.push_back(e);
    t.verts.push_back(cur);
  }
  for (Vertex *v : t.verts)
    t.vxyz.push_back(gbl_vertex_xyz(v));

  // From here on the model changes: it is saved first and read back on a failure.
  SavedModel saved;
  if (!saved.save()) {
    hook(Info, "Error saving the model before adding the crack front region");
    utl_echo_printf("gbl_add_crkfrtreg_auto: the model could not be saved to a temporary file\n");
    return 0;
  }
  geo_level();
  const int status = build(&t, p);
  if (status != 1) {
    utl_echo_printf("gbl_add_crkfrtreg_auto: crack front region not built, the model is read "
                    "back as it was\n");
    if (!saved.restore()) {
      hook(Info, "Error reading back the model saved before the crack front region");
      utl_echo_printf("gbl_add_crkfrtreg_auto: the saved model could not be read back\n");
    }
  }
  refresh_after_build();
  if (status == 1)
    warn_long_front_elements(t, frt);
  return status == 1 ? 1 : 0;
}

int
gbl_add_crkfrtreg(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !gbl_crk::is_front_edge(dsc->frt_edge)) {
    hook(Info, "Edge is not a crack front");
    utl_echo_printf("gbl_crkncl_add_subvol: edge is not a crack front\n");
    return 0;
  }
  const long type = send(OdcObject(dsc->crk_obj), "typeOf");
  if (type == 0 || type == 4 || type == 5)
    return 0;
  float radius = 0.0f;
  int stations = 0, chop = 0;
  return gbl_add_crkfrtreg_auto(dsc, &radius, &stations, &chop) != 0 ? 1 : 0;
}
