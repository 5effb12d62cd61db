// Sweep meshing of one region from picked source faces: the region is found from the faces
// (through their crack mates where needed) and checked, the target meshes are kept or cleared,
// the walk around the region copies every source mesh onto its target and meshes the
// sweep-direction faces, and the volume sweep fills the region. The crack-front variant
// differs in the region choice, the pairing, and the placement of the inner points.

#include "Msh/msh_sweep.h"

#include "Dgb/dgb_Message.h"
#include "Err/err_pckg.h"
#include "Msh/msh_int.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <vector>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

void
say(const char *text)
{
  utl_echo_printf("%s\n", text);
}

// A model's free region is the one its mr_ptr names. A null region, or one with no model, gives
// false, so callers must test for null themselves.
bool
is_free_region(Region *r)
{
  return r && r->rm_ptr && r->rm_ptr->mr_ptr == r;
}

// A null r matches nothing, so two faces that each lack a region on one side do not count as
// sharing one.
bool
one_of(Region *r, Region *a, Region *b)
{
  return r && (r == a || r == b);
}

// The region of f (either side) that also bounds g and is not the free region, or null.
Region *
common_region(Face *f, Face *g)
{
  Region *f1 = nullptr, *f2 = nullptr, *g1 = nullptr, *g2 = nullptr;
  red_g_rf(f, &f1, &f2);
  red_g_rf(g, &g1, &g2);
  if (one_of(f1, g1, g2) && !is_free_region(f1))
    return f1;
  if (one_of(f2, g1, g2) && !is_free_region(f2))
    return f2;
  return nullptr;
}

// The region shared by the first source and target faces, through the crack mates of the
// source faces or else of the target faces (the caller's arrays then hold the mates).
Region *
region_of_faces(int num_src, Face **src, int num_tgt, Face **tgt, Region *found)
{
  // A region already found passes straight through, and the face arrays then stay as they were
  // picked.
  if (found)
    return found;
  Region *r = common_region(src[0], tgt[0]);
  if (r)
    return r;
  // Only the first faces decide. The target mates are tried only when src[0] has no mate. Once a
  // region is found through a mate, the whole array on that side switches to mates, and a face
  // without one stays as it is.
  if (sas_FaceHasMate(src[0]) && sas_GetMateFace(src[0])) {
    r = common_region(sas_GetMateFace(src[0]), tgt[0]);
    if (r)
      for (int i = 0; i < num_src; ++i)
        src[i] = sas_GetMateFace(src[i]) ? sas_GetMateFace(src[i]) : src[i];
  } else if (sas_FaceHasMate(tgt[0]) && sas_GetMateFace(tgt[0])) {
    r = common_region(sas_GetMateFace(tgt[0]), src[0]);
    if (r)
      for (int i = 0; i < num_tgt; ++i)
        tgt[i] = sas_GetMateFace(tgt[i]) ? sas_GetMateFace(tgt[i]) : tgt[i];
  }
  return r;
}

// The region around the first sweep edge: the only one, or the first that bounds both the
// first source and the first target face; the free region does not count.
Region *
region_of_edge(Edge *e, Face *src, Face *tgt)
{
  int n = 0;
  red_g_nre(e, &n);
  if (n < 1)
    return nullptr;
  std::vector<Region *> all(static_cast<size_t>(n)), around;
  red_g_relist(e, all.data(), n);
  // The free region bounds every outer face and can never be swept.
  for (Region *r : all)
    if (r && !is_free_region(r))
      around.push_back(r);
  // For an edge touching only the free region and R, the list holds just R, which is returned
  // without looking at the faces. With two or more regions left, the sides of both faces decide.
  if (around.size() == 1)
    return around[0];
  Region *s1 = nullptr, *s2 = nullptr, *t1 = nullptr, *t2 = nullptr;
  red_g_rf(src, &s1, &s2);
  red_g_rf(tgt, &t1, &t2);
  for (Region *r : around)
    if (one_of(r, s1, s2) && one_of(r, t1, t2))
      return r;
  return nullptr;
}

// Goes down two levels, from the SDM face to its SRG face and from there to the SDV face, whose
// attributes carry the mesh flag.
Face *
sdv_face(Face *f_sdm)
{
  return msh_level_link(sas_srg_face, GET_S_V_PTR,
                        msh_level_link(sas_sdm_face, GET_D_S_PTR, f_sdm));
}

// A face with no SDV counterpart, or whose counterpart has no attribute record, counts as
// unmeshed.
bool
sdv_meshed(Face *f_sdv)
{
  return f_sdv && f_sdv->a_ptr && sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
}

// The picked faces with their vertices and edges; every list freed by the destructor.
struct SwpFaces {
  std::vector<SwpFace> list;
  explicit SwpFaces(int n, Face **faces) : list(static_cast<size_t>(n))
  {
    for (int i = 0; i < n; ++i) {
      SwpFace &s = list[size_t(i)];
      s = SwpFace{};
      s.face = faces[i];
      red_g_nvf(faces[i], &s.nv);
      red_g_nef(faces[i], &s.ne);
      // At least one slot is allocated, so a face with no vertices or edges still gets a valid
      // array to free.
      s.vert = static_cast<Vertex **>(utl_calloc(size_t(std::max(s.nv, 1)), sizeof(Vertex *)));
      s.edge = static_cast<Edge **>(utl_calloc(size_t(std::max(s.ne, 1)), sizeof(Edge *)));
      if (s.nv > 0)
        red_g_vflist(faces[i], s.vert, s.nv);
      if (s.ne > 0)
        red_g_eflist(faces[i], s.edge, s.ne);
    }
  }
  ~SwpFaces()
  {
    for (SwpFace &s : list) {
      utl_free(s.vert);
      utl_free(s.edge);
    }
  }
  // Copying is barred because the entries hold raw arrays, and two copies would both free them.
  SwpFaces(const SwpFaces &) = delete;
  SwpFaces &operator=(const SwpFaces &) = delete;
  int size() const
  {
    return int(list.size());
  }
  SwpFace *data()
  {
    return list.data();
  }
  SwpFace *entry(Face *f)
  {
    for (SwpFace &s : list)
      if (s.face == f)
        return &s;
    return nullptr;
  }
};

// Records that src_f has been dealt with. When both is false, as in the crack-front sweep, only
// the source flag is set and neither side stores its partner.
void
pair(SwpFaces &src, SwpFaces &tgt, Face *src_f, Face *tgt_f, bool both)
{
  SwpFace *s = src.entry(src_f);
  if (s) {
    s->flag = 1;
    if (both)
      s->tgt_f = tgt_f;
  }
  SwpFace *t = both ? tgt.entry(tgt_f) : nullptr;
  if (t) {
    t->flag = 1;
    t->tgt_f = src_f;
  }
}

// The MSH vertex of v_sdm and the other end of its first MSH edge whose SDM parent is e_sdm.
bool
mesh_pair(Vertex *v_sdm, Edge *e_sdm, Vertex **out)
{
  Vertex *v = msh_vol_mesh_vertex(v_sdm);
  if (!v)
    return false;
  // The edge queries below work on the current model, and v belongs to the MSH model.
  red_setmodel(MSH_MODEL);
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge *> edges(static_cast<size_t>(std::max(n, 0)));
  if (n > 0)
    red_g_evlist(v, edges.data(), n);
  for (Edge *e : edges) {
    sasTopEntity parent{};
    // Preset to a type that cannot pass the test below, so an edge matches only if the call
    // reports an SDM edge as its parent.
    parent.type = VERTEX;
    parent.top.v = nullptr;
    sas_GetMshEdgeParentEntity(e, SDM, &parent);
    if (parent.type == EDGE && parent.top.e == e_sdm) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      out[0] = v;
      out[1] = a == v ? b : a;
      return true;
    }
  }
  return false;
}

// Shared body of both entry points. Each failed step returns 0, otherwise the result is that of
// the volume sweep. The order matters: the region is settled first because that may swap src or
// tgt for crack mates, and everything after it, including the face tables, must see the final
// arrays.
int
sdm_sweep(float *tol,
          int num_src,
          Face **src,
          int num_tgt,
          Face **tgt,
          int num_swp,
          Edge **swpline,
          Region *reg,
          int auto_flag,
          bool crkfrt)
{
  // 1.
  if (num_src < 1 || num_tgt < 1 || num_src != num_tgt) {
    say("Number of source and target faces do not match");
    return 0;
  }
  if (num_swp < 1 || !swpline || !src || !tgt) {
    say("error finding source face adjacent to sweep direction edge");
    return 0;
  }
  red_setmodel(SDM_MODEL);
  // 2. The region.
  Region *r = reg && !is_free_region(reg) ? reg : nullptr;
  // A free region passed in counts as none. The crack-front variant skips the edge and takes its
  // region from the faces alone.
  if (!r && !crkfrt)
    r = region_of_edge(swpline[0], src[0], tgt[0]);
  r = region_of_faces(num_src, src, num_tgt, tgt, r);
  if (!r) {
    say("Source and target faces do not share a common region.");
    return 0;
  }
  // 3.
  Region *r_sdv = msh_vol_sdv_region(r);
  // Tested before any target mesh is touched, so a region that is refused here keeps its surface
  // meshes.
  if (r_sdv && r_sdv->a_ptr && sas_sdv_region(TST_MESH_FLAG, arg(r_sdv->a_ptr), 0, 0, 0)) {
    err_direct_error(ERR_INFORMATION, "MSH3D", "ALREADY_MSHED",
                     "msh3d_sdm_xxx: chosen region has already\n", " been volume meshed.", nullptr,
                     ERR_NO_PARAM);
    return 0;
  }
  // 4. The shape of the region.
  red_setmodel(SDM_MODEL);
  int shells = 0;
  red_g_nsr(r, &shells);
  if (shells > 1) {
    say("Cannot sweep a region that has more than one shell.");
    return 0;
  }
  Shell *sh = nullptr;
  red_g_sr(r, FIRST, &sh);
  int nfaces = 0;
  if (sh)
    red_g_nfs(sh, &nfaces);
  // The smallest sweepable solid is a prism with triangular ends: two ends and three sides make
  // five faces.
  if (nfaces < 5) {
    say("Cannot sweep a region that has less than five faces.");
    return 0;
  }
  // Five faces leave three sides, so both ends must have three edges. A quadrilateral end would
  // need four sides and six faces.
  if (nfaces == 5) {
    int ns = 0, nt = 0;
    red_g_nef(src[0], &ns);
    red_g_nef(tgt[0], &nt);
    if (ns != 3 || nt != 3) {
      say("Source and target must be triangular when 5 faces in region.");
      return 0;
    }
  } else if (nfaces > 6 && num_src == 1 && num_tgt == 1) {
    // This is only a notice and the sweep goes on. A prism with pentagonal ends, for example, has
    // 2 + 5 = 7 faces and gets the message.
    say("More than 6 faces in region with one source/target face selected.");
  }
  // 5. Every source face meshed.
  for (int i = 0; i < num_src; ++i) {
    // Set again on each pass because the check below can leave the SDV model current.
    red_setmodel(SDM_MODEL);
    Face *f_sdv = sdv_face(src[i]);
    if (!f_sdv || !f_sdv->a_ptr) {
      say("Source face must be meshed before sweeping.");
      return 0;
    }
    // A missing flag is not yet a refusal. If the face turns out to carry elements, the flag is
    // set here, so later tests of it succeed.
    if (!sdv_meshed(f_sdv)) {
      red_setmodel(SDV_MODEL);
      Mesh_f_type t = NO_ELEMENT;
      red_chk_bemface(f_sdv, &t);
      if (t == NO_ELEMENT) {
        say("Source face must be meshed before sweeping.");
        return 0;
      }
      sas_sdv_face(SET_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0);
    }
  }
  // 6. Target meshes kept or cleared.
  red_setmodel(SDM_MODEL);
  // One decision covers all targets: the first meshed one settles it and ends the loop. With
  // auto_flag 1 the meshes are kept without asking, otherwise a dialog result of 1 keeps them.
  // When keep is true, nothing is cleared and no source mesh is copied.
  bool keep = false;
  for (int i = 0; i < num_tgt; ++i)
    if (sdv_meshed(sdv_face(tgt[i]))) {
      if (auto_flag == 1) {
        keep = true;
      } else {
        static const char *const lines[] = {" Target surface(s) already meshed; clear the mesh?",
                                            nullptr};
        static const char *const labels[] = {"Yes", "No", nullptr};
        keep = DgbBlockingMessage(lines, labels) == 1;
      }
      break;
    }
  if (!keep)
    for (int i = 0; i < num_tgt; ++i) {
      // The link must be read in the SDM model and the mesh deleted in the SRG model, so each pass
      // switches back first.
      red_setmodel(SDM_MODEL);
      Face *f_srg = msh_level_link(sas_sdm_face, GET_D_S_PTR, tgt[i]);
      red_setmodel(SRG_MODEL);
      if (f_srg)
        red_d_srgmesh(f_srg);
    }
  // 7.
  red_setmodel(SDM_MODEL);
  // Built after the mates were swapped in, because entry() finds a face by comparing pointers and
  // must know the faces the walk will meet.
  SwpFaces s_src(num_src, src), s_tgt(num_tgt, tgt);
  std::vector<EdgeChain> picked(static_cast<size_t>(num_swp));
  for (int i = 0; i < num_swp; ++i) {
    picked[size_t(i)].edge = swpline[i];
    red_g_ve(swpline[i], &picked[size_t(i)].v0, &picked[size_t(i)].v1);
  }
  // 8. - 11. The first chain.
  Vertex *src_v = nullptr;
  Edge *swp_e = nullptr;
  if (!msh_swp_init_chain(num_src, s_src.data(), num_swp, picked.data(), &src_v, &swp_e))
    return 0;
  std::vector<EdgeChain> chain(static_cast<size_t>(num_swp));
  msh_swp_chain(num_swp, picked.data(), src_v, swp_e, chain.data());
  // Room for 20 faces per sweep edge, so three edges give 60. nface goes in as that room and comes
  // back as the number of faces found.
  std::vector<Face *> faces(static_cast<size_t>(20 * num_swp));
  int nface = int(faces.size());
  Vertex *tgt_v = nullptr;
  Edge *src_e = nullptr, *tgt_e = nullptr;
  Face *src_f = nullptr, *tgt_f = nullptr;
  if (!msh_swp_dir_faces(num_src, s_src.data(), num_tgt, s_tgt.data(), num_swp, chain.data(), 0,
                         nullptr, &nface, faces.data(), &tgt_v, &src_e, &tgt_e, &src_f, &tgt_f)) {
    say("error in finding matching source and target faces");
    return 0;
  }
  // Kept for two uses: the walk has closed when it returns to first_src_v, and step 14 derives the
  // vertex pairs of the volume sweep from all four.
  Vertex *first_src_v = src_v, *first_tgt_v = tgt_v;
  Edge *first_src_e = src_e, *first_tgt_e = tgt_e;
  if (!keep && !msh_swp_dup_src(src_f, tgt_f, src_e, tgt_e, src_v, tgt_v)) {
    say("error in duplicating source mesh on target face");
    return 0;
  }
  pair(s_src, s_tgt, src_f, tgt_f, !crkfrt);
  // The far-side edges of a face are among its edges; room for all of them.
  auto next_room = [](const std::vector<Face *> &fs, int n) {
    int room = 0;
    for (int i = 0; i < n; ++i) {
      int ne = 0;
      red_g_nef(fs[size_t(i)], &ne);
      room += ne;
    }
    return std::max(room, 1);
  };
  // Two side faces with four edges each give room for eight, an upper bound since an edge they
  // share is counted twice.
  std::vector<Edge *> nxt(static_cast<size_t>(next_room(faces, nface)));
  int num_nxt = 0;
  red_setmodel(SDM_MODEL);
  if (!msh_swp_bilinear(num_src, s_src.data(), num_tgt, s_tgt.data(), num_swp, chain.data(), nface,
                        faces.data(), src_e, &num_nxt, nxt.data())) {
    say("error in bilinear meshing of sweep direction faces");
    return 0;
  }
  // 12. Around the region, chain by chain; bounded by the number of edges of the model.
  std::vector<Face *> prev(faces.begin(), faces.begin() + nface);
  // Guards against a walk that never returns to its first vertex: it then ends with an error
  // instead of looping forever.
  const int limit = red_pool_count(EDGE) + 1;
  for (int step = 0;; ++step) {
    red_setmodel(SDM_MODEL);
    EdgeChain *next_list = nullptr;
    // The limit is tested first, so no list is requested on that pass. next_list belongs to this
    // loop and must be freed on each way out: on failure, when the ring closes, and after the
    // chain is copied from it.
    if (step == limit || !msh_swp_nxt_chain(src_v, src_e, num_nxt, nxt.data(), &next_list) ||
        !msh_swp_init_chain(num_src, s_src.data(), num_nxt, next_list, &src_v, &swp_e)) {
      if (next_list)
        utl_free(next_list);
      say("error finding source face adjacent to sweep direction edge");
      return 0;
    }
    // Back at the start, so every side is done. For a single four-sided source face with one side
    // per chain, the first side is meshed before the loop, steps 0 to 2 do the other three, and
    // step 3 ends here.
    if (src_v == first_src_v) {
      utl_free(next_list);
      break;
    }
    // Saved because the bilinear call below overwrites num_nxt with the count for the following
    // chain while still needing this one.
    const int nchain = num_nxt;
    chain.assign(static_cast<size_t>(nchain), EdgeChain{});
    msh_swp_chain(nchain, next_list, src_v, swp_e, chain.data());
    utl_free(next_list);
    faces.assign(static_cast<size_t>(20 * nchain), nullptr);
    nface = int(faces.size());
    if (!msh_swp_dir_faces(num_src, s_src.data(), num_tgt, s_tgt.data(), nchain, chain.data(),
                           int(prev.size()), prev.data(), &nface, faces.data(), &tgt_v, &src_e,
                           &tgt_e, &src_f, &tgt_f)) {
      say("error in finding matching source and target faces");
      return 0;
    }
    SwpFace *sf = s_src.entry(src_f);
    // Several chains can run along the same source face, and the flag lets its mesh be copied only
    // once.
    if (sf && !sf->flag) {
      if (!keep && !msh_swp_dup_src(src_f, tgt_f, src_e, tgt_e, src_v, tgt_v)) {
        say("error in duplicating source mesh on target face");
        return 0;
      }
      pair(s_src, s_tgt, src_f, tgt_f, !crkfrt);
    }
    nxt.assign(static_cast<size_t>(next_room(faces, nface)), nullptr);
    red_setmodel(SDM_MODEL);
    if (!msh_swp_bilinear(num_src, s_src.data(), num_tgt, s_tgt.data(), nchain, chain.data(), nface,
                          faces.data(), src_e, &num_nxt, nxt.data())) {
      say("error in bilinear meshing of sweep direction faces");
      return 0;
    }
    // Only the faces found are kept, not the whole room. The next search receives them as the
    // faces of the previous chain.
    prev.assign(faces.begin(), faces.begin() + nface);
  }
  // 13. Source faces no chain reached.
  if (!crkfrt)
    for (int i = 0; i < num_src; ++i)
      if (!s_src.data()[i].flag &&
          !msh_swp_find_tgt(i, num_src, s_src.data(), num_tgt, s_tgt.data()))
        break;
  // Every source face must be flagged by now. In the crack-front variant the search above is
  // skipped, so the walk itself has to have reached each of them.
  for (int i = 0; i < num_src; ++i)
    if (!s_src.data()[i].flag) {
      say("a source face was not duplicated to a target face");
      return 0;
    }
  // 14. The vertex pairs of the volume sweep.
  Vertex *vA[2] = {nullptr, nullptr}, *vB[2] = {nullptr, nullptr};
  // Both pairs come from the first chain, so they name corresponding mesh edges on source and
  // target. The volume sweep starts matching the two surface meshes from them.
  if (!mesh_pair(first_src_v, first_src_e, vA) || !mesh_pair(first_tgt_v, first_tgt_e, vB))
    return 0;
  // 15.
  return crkfrt ? msh3d_sweep_crkfrt(tol, r, vA, vB, num_src, src, num_tgt, tgt)
                : msh3d_sweep(tol, r, vA, vB, num_src, src, num_tgt, tgt);
}

} // namespace

// Ordinary sweep. The src and tgt arrays are not read-only: their entries may be replaced by crack
// mates, and the caller sees the change.
int
msh3d_sdm_sweep(float *tol,
                int num_src,
                Face **src,
                int num_tgt,
                Face **tgt,
                int num_swp,
                Edge **swpline,
                Region *reg,
                int auto_flag)
{
  return sdm_sweep(tol, num_src, src, num_tgt, tgt, num_swp, swpline, reg, auto_flag, false);
}

// Crack-front sweep. Passing true takes the region from the faces, leaves targets unpaired, skips
// the search for unreached source faces, and ends in msh3d_sweep_crkfrt.
int
msh3d_sdm_sweep_crkfrt(float *tol,
                       int num_src,
                       Face **src,
                       int num_tgt,
                       Face **tgt,
                       int num_swp,
                       Edge **swpline,
                       Region *reg,
                       int auto_flag)
{
  return sdm_sweep(tol, num_src, src, num_tgt, tgt, num_swp, swpline, reg, auto_flag, true);
}
