// The volume sweep of a region whose source and target meshes are identical and whose
// sweep-direction meshes are structured: the checks that prove it, the pairing of the two
// surface meshes through edge-use marks, and the storage of the swept mesh.

#include "Msh/msh_sweep.h"

#include "Err/err_pckg.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_int.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// A mesh line or a ring never has this many uses.
constexpr int kWalkLimit = 500;

// Holds the times of the latest sweep only: sweep_region zeroes it at the start, and a phase that
// was not reached stays at 0.
constinit MshSweepPhaseTimes sweep_times{0, 0, 0, 0, 0};

// The steady clock cannot jump backwards, so a difference is never negative. A single value means
// nothing by itself.
double
seconds_now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Adds the seconds since *t to *phase and restarts *t.
void
lap(double *t, double *phase)
{
  const double n = seconds_now();
  *phase += n - *t;
  *t = n;
}

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The SDM face over an MSH face.
Face *
sdm_face_of(Face *f_msh)
{
  // Climbs the levels one at a time, from MSH to SDV to SRG to SDM.
  return msh_level_link(
      sas_srg_face, GET_S_D_PTR,
      msh_level_link(sas_sdv_face, GET_V_S_PTR, msh_level_link(sas_msh_face, GET_M_V_PTR, f_msh)));
}

// Null for a use that is not part of a loop, or whose loop has no face use.
Face *
face_of_use(Edgeuse *eu)
{
  if (!eu || eu->upptr != LOOPUSE || !eu->up.eulu_ptr || !eu->up.eulu_ptr->lufu_ptr)
    return nullptr;
  return eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

bool
in_list(Face *f, int n, Face **list)
{
  for (int i = 0; i < n; ++i)
    if (list[i] == f)
      return true;
  return false;
}

void
raise(Sever sev, const char *mnemonic, const char *text1, const char *text2)
{
  err_direct_error(sev, "MSH3D", mnemonic, text1, text2, nullptr, ERR_NO_PARAM);
}

// Replaces the pair by the first of (mate, second), (first, mate), (mates) joined by an edge
// when the pair itself is not; 1 when some pair is joined.
int
joined_pair(Vertex **v)
{
  Edge *e = nullptr;
  int found = 0;
  Face *f = nullptr;
  red_chk_ev(v[0], v[1], &e, &found, &f);
  if (found && e)
    return 1;
  // Across a crack, coincident vertices exist twice, and the mesh edge may join a vertex to the
  // mate of the other one.
  Vertex *m0 = sas_VtHasMate(v[0]) ? sas_GetMateVt(v[0]) : nullptr;
  Vertex *m1 = sas_VtHasMate(v[1]) ? sas_GetMateVt(v[1]) : nullptr;
  Vertex *tries[3][2] = {{m0, v[1]}, {v[0], m1}, {m0, m1}};
  for (auto &t : tries) {
    // If only v[1] has a mate, the first and third tries contain a null and are skipped, leaving
    // just (v[0], m1). The caller's pair is overwritten only when a try succeeds.
    if (!t[0] || !t[1])
      continue;
    red_chk_ev(t[0], t[1], &e, &found, &f);
    if (found && e) {
      v[0] = t[0];
      v[1] = t[1];
      return 1;
    }
  }
  return 0;
}

// The two region-side uses of the edge joining v[0] and v[1]: the one starting at v[0] in
// *bdry, the other in *surf; 1 when exactly two count.
int
region_uses(Vertex **v, Region *r_sdm, Edgeuse **surf, Edgeuse **bdry)
{
  Edge *e = nullptr;
  int found = 0;
  Face *f = nullptr;
  red_chk_ev(v[0], v[1], &e, &found, &f);
  if (!e)
    return 0;
  int counted = 0;
  *surf = *bdry = nullptr;
  Edgeuse *eu0 = nullptr;
  red_g_eue(e, FIRST, &eu0);
  Edgeuse *eu = eu0;
  // The uses form a ring. The bound taken from the pool ends the walk even if the ring never comes
  // back to eu0.
  for (int k = 0; eu && k < red_pool_count(EDGEUSE) + 1; ++k) {
    if (msh_vol_region_side(eu, r_sdm)) {
      ++counted;
      if (msh_vol_eu_start(eu) == v[0])
        *bdry = eu;
      else
        *surf = eu;
    }
    red_g_eue(e, NEXT, &eu);
    if (eu == eu0)
      break;
  }
  // On the region's boundary two faces meet at an edge, each with one use on the region side,
  // running in opposite directions. If both started at v[0], *surf would stay null and the result
  // is 0 although two were counted.
  return counted == 2 && *surf && *bdry;
}

// Every edge use in the loops of the shell's face uses.
template <typename Body>
void
for_shell_uses(Shell *s, Body body)
{
  // A shell that does not consist of face uses has no loops to visit.
  if (!s || s->downptr != FACEUSE || !s->dwn.sfu_ptr)
    return;
  const int limit = red_pool_count(EDGEUSE) + 1;
  Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
  for (int i = 0; fu && i < limit; ++i) {
    Loopuse *lu0 = fu->fulu_ptr, *lu = lu0;
    for (int j = 0; lu && j < limit; ++j) {
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
        Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
        for (int k = 0; eu && k < limit; ++k) {
          // The body may change marks but not the links, since the step to the next use is read
          // after it.
          body(eu);
          eu = eu->fwd.lueu_cw;
          if (eu == eu0)
            break;
        }
      }
      lu = lu->fulu_next;
      if (lu == lu0)
        break;
    }
    fu = fu->sfu_next;
    if (fu == fu0)
      break;
  }
}

// Marks the uses of the ring from start with themselves; 0 when it does not close in time.
int
mark_ring(Edgeuse *start)
{
  // A self-mark means "on the boundary ring", which is what on_swpbdry looks for. A ring of up to
  // 500 uses still closes, a longer one fails.
  Edgeuse *eu = start;
  for (int k = 0; k < kWalkLimit; ++k) {
    msh_eu_setmark(eu, eu);
    if (!g_euinline(eu, &eu, 1))
      return 0;
    if (eu == start)
      return 1;
  }
  return 0;
}

} // namespace

// The mark of a use has three states: null for not visited, the use itself for the boundary ring,
// and another use for its partner in the opposite surface mesh. dfs_surf depends on telling these
// apart.
Edgeuse *
msh_eu_mark(Edgeuse *eu)
{
  if (!eu)
    return nullptr;
  return reinterpret_cast<Edgeuse *>(sas_msh_edgeuse(GET_MARK, arg(&eu->a_ptr), 0, 0, 0));
}

void
msh_eu_setmark(Edgeuse *eu, Edgeuse *mark)
{
  if (eu)
    sas_msh_edgeuse(SET_MARK, arg(&eu->a_ptr), arg(mark), 0, 0);
}

// True when the use lying radially opposite carries a self-mark, meaning that crossing this edge
// leaves the surface mesh.
int
on_swpbdry(Edgeuse *eu)
{
  Edgeuse *r = eu ? eu->eueu_radial_ptr : nullptr;
  return r && msh_eu_mark(r) == r;
}

// Counts mesh segments along a line up to v_target. If eu_st itself ends there, the count is 1. On
// failure *numsegs is left unset.
int
trav_to_v(Edgeuse *eu_st, Vertex *v_target, int *numsegs)
{
  Edgeuse *eu = eu_st;
  for (int n = 1; eu && n < kWalkLimit; ++n) {
    if (msh_vol_eu_end(eu) == v_target) {
      *numsegs = n;
      return 1;
    }
    if (!g_nexteuinline(eu, &eu))
      return 0;
  }
  return 0;
}

// Finds the starting uses on both surfaces. The outputs are written only on success, but vA and vB
// may already have been replaced by mates even when it fails.
int
get_bdry_eus(Vertex **vA,
             Vertex **vB,
             Region *r_sdm,
             Edgeuse **euA_surf,
             Edgeuse **euA_bdry,
             Edgeuse **euB_surf,
             Edgeuse **euB_bdry,
             int n_src,
             Face **src_f,
             int n_tgt,
             Face **tgt_f)
{
  red_setmodel(MSH_MODEL);
  if (!joined_pair(vA) || !joined_pair(vB))
    return 0;
  Edgeuse *as = nullptr, *ab = nullptr, *bs = nullptr, *bb = nullptr;
  if (!region_uses(vA, r_sdm, &as, &ab) || !region_uses(vB, r_sdm, &bs, &bb))
    return 0;
  // region_uses told the two uses apart by direction alone. The surface use must lie on a picked
  // face, so the two are exchanged when only the other one does.
  bool a_ok = in_list(sdm_face_of(face_of_use(as)), n_src, src_f);
  bool b_ok = in_list(sdm_face_of(face_of_use(bs)), n_tgt, tgt_f);
  if (!a_ok && in_list(sdm_face_of(face_of_use(ab)), n_src, src_f)) {
    std::swap(as, ab);
    a_ok = true;
  }
  if (!b_ok && in_list(sdm_face_of(face_of_use(bb)), n_tgt, tgt_f)) {
    std::swap(bs, bb);
    b_ok = true;
  }
  if (!a_ok || !b_ok)
    return 0;
  *euA_surf = as;
  *euA_bdry = ab;
  *euB_surf = bs;
  *euB_bdry = bb;
  return 1;
}

int
dfs_surf(Edgeuse *euA, Edgeuse *euB)
{
  // The walk keeps the visiting order of a depth-first recursion (next pair, then radial
  // pair) on an explicit stack: a source mesh of n uses would otherwise recurse n deep.
  struct Frame {
    Edgeuse *a, *b;
    int stage; // 0 enter, 1 next pair done, 2 radial pair done
  };
  std::vector<Frame> stack{{euA, euB, 0}};
  while (!stack.empty()) {
    // This reference is invalid after push_back, so the stage is advanced before the push and fr
    // is not used after it.
    Frame &fr = stack.back();
    if (fr.stage == 0) {
      if (!fr.a || !fr.b || fr.a->upptr != LOOPUSE || fr.b->upptr != LOOPUSE)
        return 0;
      // Collects each source face use once. sweep_region later reads this list as the faces to be
      // swept.
      msh_list_addifnotin(reinterpret_cast<char *>(fr.a->up.eulu_ptr->lufu_ptr));
      // Two unmarked uses form a new pair, and two already marked with each other are fine.
      // Anything else, such as one marked and one not, means the meshes differ.
      Edgeuse *ma = msh_eu_mark(fr.a), *mb = msh_eu_mark(fr.b);
      if (!(ma == nullptr && mb == nullptr) && !(ma == fr.b && mb == fr.a))
        return 0;
      msh_eu_setmark(fr.a, fr.b);
      msh_eu_setmark(fr.b, fr.a);
      fr.stage = 1;
      // One loop is followed forwards and the other backwards, because the two surfaces face each
      // other and their loops run in opposite senses.
      Edgeuse *na = fr.a->fwd.lueu_cw, *nb = fr.b->bck.lueu_ccw;
      if (!msh_eu_mark(na) || !msh_eu_mark(nb))
        stack.push_back({na, nb, 0});
    } else if (fr.stage == 1) {
      fr.stage = 2;
      Edgeuse *ra = fr.a->eueu_radial_ptr, *rb = fr.b->eueu_radial_ptr;
      if (!ra || !rb)
        return 0;
      // At the rim both radial uses carry ring marks, so the walk stops there. If only one does,
      // the pair is pushed and then fails the mark test, which exposes meshes with different
      // outlines.
      if (!msh_eu_mark(ra) || !msh_eu_mark(rb))
        stack.push_back({ra, rb, 0});
    } else {
      stack.pop_back();
    }
  }
  return 1;
}

int
chk_surfmsh_ident(Region *r_sdm,
                  Vertex **vA,
                  Vertex **vB,
                  int n_src,
                  Face **src_f,
                  int n_tgt,
                  Face **tgt_f,
                  SwpData *sd)
{
  if (!get_bdry_eus(vA, vB, r_sdm, &sd->euA_surf, &sd->euA_bdry, &sd->euB_surf, &sd->euB_bdry,
                    n_src, src_f, n_tgt, tgt_f))
    return 0;
  // The order is essential: old marks are cleared over the whole shell, which holds source and
  // target alike, then the two rings are marked as barriers, and only then does the matching
  // start.
  Shell *shell = sd->euA_surf->up.eulu_ptr->lufu_ptr->fus_ptr;
  for_shell_uses(shell, [](Edgeuse *eu) { msh_eu_setmark(eu, nullptr); });
  if (!mark_ring(sd->euA_bdry) || !mark_ring(sd->euB_bdry))
    return 0;
  return dfs_surf(sd->euA_surf, sd->euB_surf);
}

// Checks that each side line from the target ring to the source ring has the same number of
// segments. The first count becomes the reference: 4, 4, 4 goes on, while 4, 4, 5 returns 0.
int
chk_swptmsh_okay(SwpData *sd)
{
  Edgeuse *src = sd->euA_bdry, *tgt = sd->euB_bdry;
  int ref = -1;
  for (int pos = 0; pos < kWalkLimit; ++pos) {
    int n = 0;
    if (!tgt || !src || !trav_to_v(tgt->fwd.lueu_cw, msh_vol_eu_start(src), &n))
      return 0;
    if (ref < 0)
      ref = n;
    else if (n != ref)
      return 0;
    // The rings run in opposite senses, so stepping one back and the other forward keeps both at
    // the same side line.
    if (!g_preveuinline(tgt, &tgt) || !g_nexteuinline(src, &src))
      return 0;
    if (src == sd->euA_bdry)
      return 1;
  }
  return 0;
}

int
msh3d_chk_sweep(Region *r_sdm,
                Vertex **vA,
                Vertex **vB,
                int n_src,
                Face **src_f,
                int n_tgt,
                Face **tgt_f,
                SwpData *sd)
{
  if (!r_sdm || !r_sdm->rm_ptr || r_sdm->rm_ptr->mr_ptr == r_sdm) {
    raise(ERR_INFORMATION, "CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
          " free region and therefore can not be meshed.");
    return 0;
  }
  Region *sdv = msh_vol_sdv_region(r_sdm);
  if (sdv && sdv->a_ptr && sas_sdv_region(TST_MESH_FLAG, arg(sdv->a_ptr), 0, 0, 0)) {
    raise(ERR_INFORMATION, "ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n",
          " been volume meshed.");
    return 0;
  }
  red_setmodel(SDM_MODEL);
  // A shell that is its own successor is the only one, as the sweep requires.
  if (!r_sdm->rs_ptr || r_sdm->rs_ptr->rs_next != r_sdm->rs_ptr)
    return 0;
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr, *f = first;
  const int limit = red_pool_count(FACE) + 1;
  for (int k = 0; f && k < limit; ++k) {
    Face *f_sdv = msh_level_link(sas_msh_face, GET_M_V_PTR, f);
    Face *f_sdm = sdm_face_of(f);
    // Only faces bounding this region whose mesh flag is missing need work. Those that do carry
    // elements get their element type and flag recorded, and one without elements ends the check.
    if (f_sdm && red_i_fr(f_sdm, r_sdm, nullptr, nullptr) == 1 &&
        (!f_sdv->a_ptr || !sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0))) {
      utl_echo_printf("Face does not have mesh flag set\n");
      red_setmodel(MSH_MODEL);
      Mesh_f_type t = NO_ELEMENT;
      red_chk_bemface(f, &t);
      if (t == NO_ELEMENT) {
        utl_echo_printf("Face not meshed!\n");
        return 0;
      }
      sas_msh_face(SET_M_F_TYPE, arg(f->a_ptr), static_cast<Sas_arg>(t), 0, 0);
      sas_sdv_face(SET_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
    }
    red_setmodel(MSH_MODEL);
    f = f->f_next;
    if (f == first)
      break;
  }
  // The second check reads the boundary uses that the first one stores in sd, so it must run only
  // after the first has succeeded.
  return chk_surfmsh_ident(r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, sd) && chk_swptmsh_okay(sd);
}

namespace {

int
sweep_region(float *tol,
             Region *r_sdm,
             Vertex **vA,
             Vertex **vB,
             int n_src,
             Face **src_f,
             int n_tgt,
             Face **tgt_f,
             bool crkfrt)
{
  sweep_times = MshSweepPhaseTimes{0, 0, 0, 0, 0};
  double t = seconds_now();
  msh_sweep_reset_points();
  // Must come before the checks, because dfs_surf fills this list while matching.
  msh_list_init();
  SwpData sd{};
  const int checked = msh3d_chk_sweep(r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, &sd);
  lap(&t, &sweep_times.checks);
  if (!checked) {
    raise(ERR_INFORMATION, "SWEEP_WRG_DATA", "msh3d_sweep: data inconsistent with\n",
          " the sweep meshing algorithm.");
    msh_list_free();
    return 0;
  }
  char **list = nullptr;
  int len = 0;
  msh_list_get(&list, &len);
  // A source face that is no triangle or quadrilateral stops the sweep with its own message.
  if (!msh3d_sweep_data(r_sdm, vA, vB, reinterpret_cast<Faceuse **>(list), len, &sd)) {
    msh_list_free();
    return 0;
  }
  // Node room is four per source face and ring, with one ring to spare; element room is one per
  // face and layer between rings. With 5 rings and 10 faces that is 6 * 4 * 10 = 240 nodes and 4 *
  // 10 = 40 elements. The counts really used are set after the sweep.
  mshMesh3dHandle mesh =
      mshNewRep((sd.num_rings + 1) * 4 * sd.num_fuA, (sd.num_rings - 1) * sd.num_fuA);
  lap(&t, &sweep_times.indices);
  int nd = 0, el = 0;
  auto *fus = reinterpret_cast<Faceuse **>(list);
  // Without a mesh the ring data is not generated, and a failure here also skips the element step.
  bool ok = mesh &&
            (crkfrt ? msh3d_gen_ringdata_crkfrt(fus, len, &sd) : msh3d_gen_ringdata(fus, len, &sd));
  lap(&t, &sweep_times.columns);
  ok = ok && msh3d_sweep_facetoface(r_sdm, tol, &sd, mesh, &nd, &el);
  lap(&t, &sweep_times.elements);
  if (ok) {
    mesh->num_nodes = nd;
    mesh->num_elems = el;
    // After success the mesh is passed on and not freed here, whereas both failure branches free
    // it.
    msh_vol_store_mesh(r_sdm, mesh);
  } else if (crkfrt && msh_sweep_rosette_refused()) {
    // The source is no rosette: refused with its own message before any element was made.
    mshFreeRep(mesh);
  } else {
    raise(ERR_WARNING, "SWEEP_ERR_ADD", "msh3d_sweep: Failure while adding fem \n",
          "elements.  (Database corrupted.)");
    mshFreeRep(mesh);
  }
  // Freed only now because fus points into the same list and the steps above read it.
  msh_list_free();
  free_sweepdata(&sd);
  lap(&t, &sweep_times.store);
  return ok ? 1 : 0;
}

} // namespace

int
msh3d_sweep(float *tol,
            Region *r_sdm,
            Vertex **vA,
            Vertex **vB,
            int n_src,
            Face **src_f,
            int n_tgt,
            Face **tgt_f)
{
  return sweep_region(tol, r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, false);
}

int
msh3d_sweep_crkfrt(float *tol,
                   Region *r_sdm,
                   Vertex **vA,
                   Vertex **vB,
                   int n_src,
                   Face **src_f,
                   int n_tgt,
                   Face **tgt_f)
{
  return sweep_region(tol, r_sdm, vA, vB, n_src, src_f, n_tgt, tgt_f, true);
}

// Points to the one static record, so the values change with the next sweep. Copy them if they are
// needed longer.
const MshSweepPhaseTimes *
msh3d_sweep_last_times(void)
{
  return &sweep_times;
}
