// Volume meshes of subdomain regions: trilinear mapped hexahedra, pyramids and tetrahedra, and
// the automatic meshing of every region.

#include "Msh/msh_addvol.h"

#include "Dgb/dgb_csys.h"
#include "Err/err_pckg.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem_hash.h"
#include "Msh/msh_int.h"
#include "Msh3D/kelvo_gene_msh3d.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Red/red_inq.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

// Fills closed regions with volume elements that start from the mesh already present on their
// bounding faces. msh3d_automatic walks the regions and tries the mapped hexahedra first, then
// pyramids with tetrahedra, and the last step tries a second pyramid setting. Both meshers turn
// down outer and already meshed regions, survey the bounding faces, build a mesh and hand it to
// msh_vol_store_mesh, whose flag makes later calls turn the region down. Topology is read from
// whichever model level is current, so the code selects a level before walking and restores it
// afterwards. The tetrahedron factor and the phase times persist between calls in vol_state.
MshVolFaults msh_vol_faults = {0, 0};

namespace {

struct VolState {
  float tet_ref_factor;
  MshVolPhaseTimes times;
};
// Constant initialisation means the factor 0.4 is in place before any dynamic initialiser of the
// program can run.
constinit VolState vol_state{0.4f, {0, 0, 0, 0}};

// A steady clock is used because the values serve for differences between phases; setting the
// system time cannot make a phase negative.
double
seconds_now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// A message on the message line and its echo.
void
report(const char *line, const char *echo)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, line);
  utl_echo_printf("%s", echo);
}

void
raise(const char *mnemonic, const char *text1, const char *text2)
{
  err_direct_error(ERR_INFORMATION, "MSH3D", mnemonic, text1, text2, nullptr, ERR_NO_PARAM);
}

// The first region of the model's ring counts as the outer one, as does a region that is null or
// has no model. msh3d_automatic relies on the same convention when it starts at the second region.
bool
outer_region(Region *r)
{
  return !r || !r->rm_ptr || r->rm_ptr->mr_ptr == r;
}

// The mesh flag lives on the SDV counterpart, so a region without a counterpart, or whose
// counterpart has no attribute, counts as not meshed.
bool
region_meshed(Region *r_sdm)
{
  Region *sdv = msh_vol_sdv_region(r_sdm);
  return sdv && sdv->a_ptr && sas_sdv_region(TST_MESH_FLAG, arg(sdv->a_ptr), 0, 0, 0) != nullptr;
}

// Null goes in and null comes out, so requests can be nested: a missing link anywhere between a
// mesh face and its SDM face ends as null instead of a failed dereference.
template <typename T>
T *
up(char *(*req)(Sas_message, Sas_arg, Sas_arg, Sas_arg, Sas_arg), Sas_message msg, T *from)
{
  if (!from || !from->a_ptr)
    return nullptr;
  return reinterpret_cast<T *>(req(msg, arg(from->a_ptr), 0, 0, 0));
}

enum class Survey { Ok, NotMeshed };

struct FaceCounts {
  int quads = 0, tris = 0, other = 0; ///< other: neither Q4/Q8/Q8F nor T3/T6/T6F
};

// The mesh faces whose SDM face bounds the region, classified where their SDV face carries no
// mesh flag, counted by element type. The level is restored.
Survey
survey_faces(Region *r_sdm, FaceCounts *counts)
{
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Face *first = m ? m->mf_ptr : nullptr, *f = first;
  // The ring has at most as many faces as the pool, so this bound is not reached on a sound ring;
  // it stops the walk if the links do not lead back to the first face. The other ring walks here
  // are bounded the same way.
  const int limit = red_pool_count(FACE) + 1;
  for (int k = 0; f && k < limit; ++k) {
    Face *f_sdv = up(sas_msh_face, GET_M_V_PTR, f);
    Face *f_sdm = up(sas_srg_face, GET_S_D_PTR, up(sas_sdv_face, GET_V_S_PTR, f_sdv));
    // A non-null f_sdm implies a non-null f_sdv, because up() gives null for a null argument; that
    // is why f_sdv can be dereferenced below without its own test.
    if (f_sdm && red_i_fr(f_sdm, r_sdm, nullptr, nullptr) == 1) {
      if (!f_sdv->a_ptr || !sas_sdv_face(TST_MESH_FLAG, arg(f_sdv->a_ptr), 0, 0, 0)) {
        Mesh_f_type t = NO_ELEMENT;
        red_chk_bemface(f, &t);
        if (t == NO_ELEMENT) {
          // The level pushed at the top has to be popped on this early return too, or the caller
          // would carry on at the mesh level.
          redPopModel();
          report("Some faces not meshed\n", "Some faces not meshed!\n");
          return Survey::NotMeshed;
        }
        // The type found is written to the face first, so that the query below reads one value
        // whether the face was classified just now or earlier.
        sas_msh_face(SET_M_F_TYPE, arg(f->a_ptr), static_cast<Sas_arg>(t), 0, 0);
      }
      const auto t = static_cast<Mesh_f_type>(
          reinterpret_cast<intptr_t>(sas_msh_face(GET_M_F_TYPE, arg(f->a_ptr), 0, 0, 0)));
      if (t == Q4 || t == Q8 || t == Q8F)
        counts->quads++;
      else if (t == T3 || t == T6 || t == T6F)
        counts->tris++;
      else
        counts->other++;
    }
    f = f->f_next;
    if (f == first)
      break;
  }
  redPopModel();
  return Survey::Ok;
}

Pt_xyz
point_of(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return Pt_xyz{v->cnt, p.x, p.y, p.z};
}

// Runs the body on the first shell and onwards until the ring closes, a link is null or the bound
// is reached. The body cannot stop the walk, so a caller that wants to give up must make its
// remaining calls do nothing, as gather_boundary does with ok.
template <typename Body>
void
for_ring(Body body, Shell *first)
{
  const int limit = red_pool_count(SHELL) + 1;
  Shell *s = first;
  for (int k = 0; s && k < limit; ++k) {
    body(s);
    s = s->rs_next;
    if (s == first)
      break;
  }
}

} // namespace

// The key returned by gas_AddMSH is kept on the SDM region, which is how the mesh is found from
// the region later. The SDV flag is set last and is what region_meshed tests; without an SDV
// region no flag is set.
void
msh_vol_store_mesh(Region *r_sdm, mshMesh3dHandle mesh)
{
  int key = -1;
  gas_AddMSH(gasTrue, "junk.jq", mesh, &key);
  sas_sdm_region(SET_FEMDOMAIN_NUM, arg(r_sdm->a_ptr), static_cast<Sas_arg>(key), 0, 0);
  Region *sdv = msh_vol_sdv_region(r_sdm);
  if (sdv && sdv->a_ptr)
    sas_sdv_region(SET_MESH_FLAG, arg(sdv->a_ptr), 0, 0, 0);
}

// ---- Trilinear map ----

int
vnet_os1(int i, int j, int m)
{
  return i + j * m;
}

// Gives the same row as vnet_os1 but read from its far end. With m = 4 and j = 1, i = 0..3 gives
// 7, 6, 5, 4 where vnet_os1 gives 4, 5, 6, 7.
int
vnet_os2(int i, int j, int m)
{
  return m * (j + 1) - i - 1;
}

// Accepts a region with one shell whose eight corners are joined like a box and whose parallel
// edges carry equal vertex counts. Corner 0 is the origin, with s running to corner 3, t to corner
// 1 and u to corner 4. The outputs ngd and beu are written only on success, and the SDM level is
// left current.
int
chk_trimap(Region *r_sdm, Vertex **c, NumGPts *ngd, Edgeuse **beu)
{
  red_setmodel(SDM_MODEL);
  int shells = 0;
  red_g_nsr(r_sdm, &shells);
  if (shells != 1)
    return 0;
  // Base edges for the six sides, two per pair of opposite sides, in the order collect_nets reads
  // them as beu[2 * d + f]. The pairs are s-constant, t-constant and u-constant sides; changing
  // the order or a direction would put side points in the wrong slots.
  static const int pairs[6][2] = {{0, 4}, {2, 6}, {0, 3}, {5, 6}, {0, 1}, {7, 6}};
  Edgeuse *found[6];
  for (int k = 0; k < 6; ++k)
    if (!g_directed_eu(r_sdm, c[pairs[k][0]], c[pairs[k][1]], &found[k]))
      return 0;
  NumGPts n{0, 0, 0};
  if (!g_nvts(r_sdm, c[0], c[3], &n.ns) || !g_nvts(r_sdm, c[0], c[1], &n.nt) ||
      !g_nvts(r_sdm, c[0], c[4], &n.nu))
    return 0;
  // The nine edges besides the three at corner 0: two corners and the direction, 0 for s, 1 for t
  // and 2 for u, whose count must match. If edge 0-3 has 5 vertices, then 1-2, 7-6's partner along
  // s and the others marked 0 need 5 as well.
  static const int others[9][3] = {{1, 2, 0}, {5, 6, 0}, {4, 7, 0}, {4, 5, 1}, {7, 6, 1},
                                   {3, 2, 1}, {3, 7, 2}, {2, 6, 2}, {1, 5, 2}};
  const int want[3] = {n.ns, n.nt, n.nu};
  for (const auto &o : others) {
    int count = 0;
    if (!g_nvts(r_sdm, c[o[0]], c[o[1]], &count) || count != want[o[2]])
      return 0;
  }
  *ngd = n;
  for (int k = 0; k < 6; ++k)
    beu[k] = found[k];
  return 1;
}

int
g_edge_mesh(Region *r_sdm, Vertex *v_st, Vertex *v_end, int npts, Pt_xyz *edge_xyz)
{
  Edgeuse *deu = nullptr;
  if (!g_directed_eu(r_sdm, v_st, v_end, &deu))
    return 0;
  // A negative count would turn into a huge size_t, so it is clamped to an empty vector here and
  // refused by the test that follows.
  std::vector<Vertex *> line(size_t(npts > 0 ? npts : 0), nullptr);
  if (npts < 1 || !g_lineofverts(deu, npts, line.data()))
    return 0;
  for (int k = 0; k < npts; ++k)
    edge_xyz[k] = point_of(line[size_t(k)]);
  return 1;
}

// Fills net row by row, npts_m vertices at a time, where eu_base lies on the border of the side
// and the rows lead away from it. An edge direction with two points has no interior, which counts
// as success and leaves net untouched.
int
g_quad_vertnet(Edgeuse *eu_base, int npts_m, int npts_n, Vertex **net)
{
  if (npts_m <= 0 || npts_n <= 0)
    return 1;
  Edgeuse *l = eu_base;
  for (int j = 0; j < npts_n; ++j) {
    Edgeuse *row = nullptr;
    if (!l || !g_nexteuinline(l->fwd.lueu_cw, &row) ||
        !g_lineofverts(row, npts_m, net + j * npts_m))
      return 0;
    // The step along the base line is skipped after the last row, since the line may end there and
    // a complete net would be reported as a failure.
    if (j + 1 < npts_n && !g_nexteuinline(l, &l))
      return 0;
  }
  return 1;
}

// Stores the net as surf_xyz[i][j] with i along the rows. flip_m reverses each row, for sides
// whose base edge lies at the far end, so that i grows in the same direction on both opposite
// sides.
int
g_surf_mesh(Edgeuse *eu_base, int npts_m, int npts_n, int flip_m, Pt_xyz **surf_xyz)
{
  if (npts_m <= 0 || npts_n <= 0)
    return 1;
  std::vector<Vertex *> net(size_t(npts_m * npts_n), nullptr);
  if (!g_quad_vertnet(eu_base, npts_m, npts_n, net.data()))
    return 0;
  for (int j = 0; j < npts_n; ++j)
    for (int i = 0; i < npts_m; ++i)
      surf_xyz[i][j] =
          point_of(net[size_t(flip_m ? vnet_os2(i, j, npts_m) : vnet_os1(i, j, npts_m))]);
  return 1;
}

namespace {

// Owns the coordinate arrays of one mapped region: four edges per direction, two sides per
// direction and the full grid. The destructor releases them, so msh3d_sdm_trimap can return at any
// point after building it.
struct Nets {
  NumGPts n;
  Matrix2_xyz edge[3] = {nullptr, nullptr, nullptr};
  Matrix3_xyz surf[3] = {nullptr, nullptr, nullptr};
  Pt_xyz *grid = nullptr;
  explicit Nets(const NumGPts &counts) : n(counts)
  {
    edge[0] = msh3d_alloc_edge(n.ns);
    edge[1] = msh3d_alloc_edge(n.nt);
    edge[2] = msh3d_alloc_edge(n.nu);
    surf[0] = msh3d_alloc_surf(n.nt, n.nu);
    surf[1] = msh3d_alloc_surf(n.nu, n.ns);
    surf[2] = msh3d_alloc_surf(n.ns, n.nt);
    grid = static_cast<Pt_xyz *>(utl_calloc(size_t(n.ns * n.nt * n.nu), sizeof(Pt_xyz)));
  }
  ~Nets()
  {
    for (Matrix2_xyz e : edge)
      msh3d_free_edge(e);
    // The count passed here has to be the first one given to msh3d_alloc_surf for the same array:
    // nt, nu and ns in turn.
    msh3d_free_surf(surf[0], n.nt);
    msh3d_free_surf(surf[1], n.nu);
    msh3d_free_surf(surf[2], n.ns);
    utl_free(grid);
  }
  // A copy would hold the same raw pointers and free them a second time.
  Nets(const Nets &) = delete;
  Nets &operator=(const Nets &) = delete;
};

int
collect_nets(Region *r_sdm, Vertex **c, Edgeuse **beu, Nets *nets)
{
  // One row per direction s, t, u, with its four parallel edges. Both corners are listed in
  // increasing direction, so point k of the four edges lies at the same grid step.
  static const int edges[3][4][2] = {{{0, 3}, {1, 2}, {5, 6}, {4, 7}},
                                     {{0, 1}, {4, 5}, {7, 6}, {3, 2}},
                                     {{0, 4}, {3, 7}, {2, 6}, {1, 5}}};
  const int counts[3] = {nets->n.ns, nets->n.nt, nets->n.nu};
  for (int d = 0; d < 3; ++d)
    for (int e = 0; e < 4; ++e)
      if (msh_vol_faults.edge_net ||
          !g_edge_mesh(r_sdm, c[edges[d][e][0]], c[edges[d][e][1]], counts[d], nets->edge[d][e])) {
        raise("BAD_EDGE_NET_EXTRACT", "msh3d_sdm_trimap: coordinates along edges\n",
              " of region could not be extracted.");
        return 0;
      }
  // Sides supply interior points only, as their borders come from the edge nets; hence two fewer
  // per direction. With nt = 4 and nu = 3 the first pair of sides has 2 by 1 points each.
  const int m[3] = {nets->n.nt - 2, nets->n.nu - 2, nets->n.ns - 2};
  const int nn[3] = {nets->n.nu - 2, nets->n.ns - 2, nets->n.nt - 2};
  for (int d = 0; d < 3; ++d)
    for (int f = 0; f < 2; ++f)
      if (msh_vol_faults.surf_net ||
          !g_surf_mesh(beu[2 * d + f], m[d], nn[d], f, nets->surf[d][f])) {
        raise("BAD_SURF_NET_EXTRACT", "msh3d_sdm_trimap: existing surface mesh\n",
              " coordinate net could not be extracted.");
        return 0;
      }
  return 1;
}

// Node i of the mesh is grid point i, and elements refer to nodes through tf_os, so the grid must
// be laid out in tf_os order. Counts of 3, 3 and 2 give 18 nodes and 2 * 2 * 1 = 4 hexahedra.
mshMesh3dHandle
hexahedra(const Nets &nets)
{
  const NumGPts &n = nets.n;
  mshMesh3dHandle mesh = mshNewRep(n.ns * n.nt * n.nu, (n.ns - 1) * (n.nt - 1) * (n.nu - 1));
  for (int i = 0; i < mesh->num_nodes; ++i) {
    const Pt_xyz &p = nets.grid[i];
    mesh->coo_nodes[i].vt_cnt = p.vt_cnt;
    mesh->coo_nodes[i].x = p.x;
    mesh->coo_nodes[i].y = p.y;
    mesh->coo_nodes[i].z = p.z;
  }
  int e = 0;
  for (int gu = 0; gu < n.nu - 1; ++gu)
    for (int gs = 0; gs < n.ns - 1; ++gs)
      for (int gt = 0; gt < n.nt - 1; ++gt) {
        // Offsets in s, t, u from the cell's lowest corner: four nodes around the lower u layer,
        // then the four above them in the same order. Element orientation depends on this order.
        static const int corner[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
                                         {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
        mshEl3d &el = mesh->con_elems[e++];
        el.num_nodes = 8;
        for (int k = 0; k < 8; ++k) {
          const GrdPt p{gs + corner[k][0], gt + corner[k][1], gu + corner[k][2]};
          el.vec_nodes[k] = tf_os(&p, &n);
        }
      }
  return mesh;
}

} // namespace

// Returns 1 once a mesh is stored and 0 after a message. The cheap refusals come first, and
// nothing is stored on the region until the nets have been collected, so after a failure the
// region can still go to msh3d_sdm_arbmesh.
int
msh3d_sdm_trimap(float * /*tol*/, Region *r_sdm, int crner_flg, Vertex **crner)
{
  if (outer_region(r_sdm)) {
    raise("CANT_MSH_FREE_REG", "msh3d_sdm_xxx: chosen region is external\n",
          " free region and therefore can not be meshed.");
    return 0;
  }
  if (region_meshed(r_sdm)) {
    raise("ALREADY_MSHED", "msh3d_sdm_xxx: chosen region has already\n", " been volume meshed.");
    return 0;
  }
  FaceCounts counts;
  if (survey_faces(r_sdm, &counts) != Survey::Ok)
    return 0;
  if (counts.tris || counts.other) {
    raise("MSH_NOT_ALL_QUADS", "msh3d_sdm_trimap: chosen region has some     \n",
          " mesh faces which are not quadrilaterals.");
    return 0;
  }
  // Given corners are copied, so the in-place reordering below works on this array and not on the
  // caller's.
  Vertex *c[8];
  if (crner_flg) {
    for (int i = 0; i < 8; ++i)
      c[i] = crner[i];
  } else if (!g_corners(r_sdm, c)) {
    raise("TRIMAP_NEED_CORNERS", "msh3d_sdm_trimap: must specify corners to\n",
          " attempt trilinear map. alg. with this region.");
    return 0;
  }
  if (!ReorderCorners(r_sdm, c, c)) {
    raise("TRIMAP_BAD_CORNERS", "msh3d_sdm_trimap: topology of given reg. is\n",
          " incorrect for trilinear map. alg.");
    return 0;
  }
  NumGPts n{0, 0, 0};
  Edgeuse *beu[6];
  if (!chk_trimap(r_sdm, c, &n, beu)) {
    raise("TRIMAP_WRG_DATA", "msh3d_sdm_trimap: data is inconsistent with\n",
          " the trilinear mapping algorithm.");
    return 0;
  }
  Nets nets(n);
  if (!collect_nets(r_sdm, c, beu, &nets))
    return 0;
  msh3d_transfin3d(0, &nets.n, nets.edge[0], nets.edge[1], nets.edge[2], nets.surf[0], nets.surf[1],
                   nets.surf[2], nets.grid);
  msh_vol_store_mesh(r_sdm, hexahedra(nets));
  red_setmodel(SDM_MODEL);
  return 1;
}

// ---- Pyramids and tetrahedra ----

void
msh3d_set_factor(float *factor)
{
  vol_state.tet_ref_factor = *factor;
}

float
msh3d_get_factor(void)
{
  return vol_state.tet_ref_factor;
}

namespace {

// The region's boundary on the mesh level: distinct vertices in order of first use and one
// face per loop use with its vertices reversed (normal into the region).
struct Boundary {
  // nodes and ids run in parallel, as do conn and sizes. A triangle leaves -1 in the fourth slot
  // of conn, so sizes must be consulted before that slot is read.
  std::vector<elcNodeInfo> nodes;
  std::vector<int> ids;
  std::vector<std::array<int, 4>> conn;
  std::vector<int> sizes;
};

// 0 after the message naming the face when a loop has other than three or four vertices.
int
gather_boundary(Region *r_msh, Boundary *b)
{
  // Maps a vertex's cnt to its index in nodes, so a vertex shared by several faces is stored once
  // and the faces stay connected through equal indices.
  HashGlobalCntTable hash = NewHashGlobalCntTable();
  int ok = 1;
  for_ring(
      [&](Shell *s) {
        if (!ok || s->downptr != FACEUSE || !s->dwn.sfu_ptr)
          return;
        Faceuse *fu0 = s->dwn.sfu_ptr, *fu = fu0;
        const int fu_limit = red_pool_count(FACEUSE) + 1;
        for (int k = 0; ok && fu && k < fu_limit; ++k) {
          Loopuse *lu0 = fu->fulu_ptr, *lu = lu0;
          const int lu_limit = red_pool_count(LOOPUSE) + 1;
          for (int l = 0; ok && lu && l < lu_limit; ++l) {
            std::vector<Vertex *> loop;
            if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
              Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
              do {
                loop.push_back(eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr);
                eu = eu->fwd.lueu_cw;
              } while (eu && eu != eu0 && loop.size() <= 4);
            }
            // The walk above stops at five vertices, so a longer loop is reported as 5 whatever
            // its length. A loop use without edge uses arrives here with 0.
            if (loop.size() < 3 || loop.size() > 4) {
              char line[120];
              std::snprintf(line, sizeof line,
                            "Mesh face %d has %d vertices; only triangles and quadrilaterals "
                            "can be filled\n",
                            fu->fuf_ptr ? fu->fuf_ptr->cnt : 0,
                            loop.size() > 4 ? 5 : int(loop.size()));
              report(line, line);
              ok = 0;
              break;
            }
            std::array<int, 4> c{-1, -1, -1, -1};
            const size_t n = loop.size();
            for (size_t v = 0; v < n; ++v) {
              Vertex *vt = loop[v];
              int index = HashGlobalCntRetrieve(hash, vt->cnt);
              if (index < 0) {
                index = int(b->nodes.size());
                HashGlobalCntInsert(hash, vt->cnt, index);
                const Pt_xyz p = point_of(vt);
                b->nodes.push_back(elcNodeInfo{index, Elc3DVect{p.x, p.y, p.z}});
                b->ids.push_back(vt->cnt);
              }
              // Filling from the back reverses the loop: indices 0, 1, 2 met in that order are
              // stored as 2, 1, 0, -1.
              c[n - 1 - v] = index;
            }
            b->conn.push_back(c);
            b->sizes.push_back(int(n));
            lu = lu->fulu_next;
            if (lu == lu0)
              break;
          }
          fu = fu->sfu_next;
          if (fu == fu0)
            break;
        }
      },
      r_msh->rs_ptr);
  HashGlobalCntFree(hash);
  return ok;
}

} // namespace

// Chains four stages: gather the boundary, put pyramids on its quadrilaterals, fill the rest with
// tetrahedra from a purely triangular skin, and store both kinds in one mesh. It returns 1 on
// success and 0 otherwise.
int
msh3d_sdm_arbmesh(float * /*tol*/, Region *r_sdm, int auto_flag, int pyr_flag)
{
  float factor = vol_state.tet_ref_factor;
  // With auto_flag 0 the user confirms the factor in a dialog. A zero result from it ends the call
  // with the stored factor unchanged; an accepted value also becomes the default for later
  // automatic runs.
  if (auto_flag == 0) {
    dgbArbTetMesh rec{factor};
    if (!DgbBlockingArbTetMesh(&rec))
      return 0;
    factor = rec.ref_factor;
    vol_state.tet_ref_factor = factor;
  }
  if (outer_region(r_sdm)) {
    report("Invalid region to mesh\n", "Invalid region to mesh\n");
    return 0;
  }
  if (region_meshed(r_sdm)) {
    report("Region already meshed\n", "Region already meshed\n");
    return 0;
  }
  // Reset after the refusals above, so a refused call leaves the previous run's times readable.
  vol_state.times = MshVolPhaseTimes{0, 0, 0, 0};
  double t0 = seconds_now();
  FaceCounts counts;
  if (survey_faces(r_sdm, &counts) != Survey::Ok)
    return 0;
  Region *r_msh = msh_vol_msh_region(r_sdm);
  if (!r_msh || !r_msh->rs_ptr) {
    report("Invalid region to mesh\n", "Invalid region to mesh\n");
    return 0;
  }
  redPushModel();
  red_setmodel(MSH_MODEL);
  Boundary b;
  const int gathered = gather_boundary(r_msh, &b);
  redPopModel();
  vol_state.times.gather = seconds_now() - t0;
  t0 = seconds_now();
  if (!gathered)
    return 0;

  const int n = int(b.nodes.size()), f = int(b.conn.size());
  std::vector<elcElemInfo> faces(static_cast<size_t>(f));
  for (int i = 0; i < f; ++i) {
    faces[size_t(i)] = elcElemInfo{};
    faces[size_t(i)].num_nodes = b.sizes[size_t(i)];
    // These are raw pointers into b.conn, and the pyramid arrays below are wired up likewise; none
    // of those vectors may grow or be reallocated from here on.
    faces[size_t(i)].connectivity = b.conn[size_t(i)].data();
  }
  // Room for the largest case the sizes allow for: one pyramid per boundary face, with four side
  // triangles each.
  std::vector<elcNodeInfo> pyr_nodes(static_cast<size_t>(2 * n + f));
  std::vector<std::array<int, 5>> pyr_conn(static_cast<size_t>(f));
  std::vector<std::array<int, 4>> tri_conn(static_cast<size_t>(4 * f));
  std::vector<elcElemInfo> pyr_elems(static_cast<size_t>(f)), pyr_tris(static_cast<size_t>(4 * f));
  for (int i = 0; i < f; ++i)
    pyr_elems[size_t(i)].connectivity = pyr_conn[size_t(i)].data();
  for (int i = 0; i < 4 * f; ++i)
    pyr_tris[size_t(i)].connectivity = tri_conn[size_t(i)].data();
  std::vector<int> replace(static_cast<size_t>(f), -1);
  int np = 0, ne = 0, nt = 0;
  // Fewer pyramids than quadrilaterals is a failure even if the call succeeds: a quadrilateral
  // left without one would be passed on below by its first three vertices, leaving a hole in the
  // skin.
  if (!msh3d_pyramids(n, f, b.nodes.data(), faces.data(), pyr_nodes.data(), pyr_elems.data(),
                      pyr_tris.data(), replace.data(), &np, &ne, &nt, pyr_flag) ||
      ne < counts.quads) {
    report("pyramid meshing failed\n", "pyramid meshing failed\n");
    return 0;
  }

  vol_state.times.pyramids = seconds_now() - t0;
  t0 = seconds_now();
  // replace[e] is the boundary face under pyramid e. Such faces leave the skin and the triangles
  // from the pyramids take their place: 10 faces with one pyramid and four triangles give 9 + 4 =
  // 13.
  std::vector<char> replaced(static_cast<size_t>(f), 0);
  for (int i = 0; i < ne; ++i)
    replaced[size_t(replace[size_t(i)])] = 1;
  std::vector<std::array<int, 3>> tris;
  for (int i = 0; i < f; ++i)
    if (!replaced[size_t(i)])
      tris.push_back({b.conn[size_t(i)][0], b.conn[size_t(i)][1], b.conn[size_t(i)][2]});
  for (int i = 0; i < nt; ++i)
    tris.push_back({tri_conn[size_t(i)][0], tri_conn[size_t(i)][1], tri_conn[size_t(i)][2]});
  std::vector<std::array<double, 3>> xyz(static_cast<size_t>(np));
  std::vector<double *> node_ptr(static_cast<size_t>(np));
  std::vector<int> ids(static_cast<size_t>(np));
  for (int i = 0; i < np; ++i) {
    const Elc3DVect &p = pyr_nodes[size_t(i)].coords;
    xyz[size_t(i)] = {p.x, p.y, p.z};
    node_ptr[size_t(i)] = xyz[size_t(i)].data();
    ids[size_t(i)] = i;
  }
  std::vector<int *> face_ptr(tris.size());
  // Taken only now that tris is complete, since a further push_back could move the triangles and
  // leave these pointers dangling.
  for (size_t i = 0; i < tris.size(); ++i)
    face_ptr[i] = tris[i].data();

  float centre[3] = {0, 0, 0}, half = 0;
  gbl_chk_modelsize(centre, &half);
  // The tolerance follows the model size, so it works at any scale of units: a half size of 50
  // gives 0.00005.
  const float tol = half * 1e-6f;
  int num_gen = 0, num_tets = 0;
  double *gen = nullptr;
  int *tgen = nullptr, *tets = nullptr;
  const int meshed =
      Msh3DGeneration(1, 1, double(factor), double(tol), 0, np, int(tris.size()), node_ptr.data(),
                      ids.data(), face_ptr.data(), &num_gen, &gen, &tgen, &num_tets, &tets);
  if (!meshed) {
    if (tets)
      utl_free(tets);
    if (tgen)
      utl_free(tgen);
    report("Tetrahedral meshing algorithm failed\n", "Tetrahedral meshing algorithm failed\n");
    return 0;
  }

  // A pyramid started low beside a triangle may leave a sliver on its apex: the apex rises there.
  if (ne > 0) {
    // One flat array, three coordinates per node, with the np skin nodes first and the generated
    // ones after them. This is the numbering the tetrahedra use, so node np is the first generated
    // point.
    std::vector<double> all(3 * size_t(np + num_gen));
    for (int i = 0; i < np; ++i)
      for (int d = 0; d < 3; ++d)
        all[3 * size_t(i) + size_t(d)] = xyz[size_t(i)][size_t(d)];
    for (int i = 0; i < 3 * num_gen; ++i)
      all[3 * size_t(np) + size_t(i)] = gen[i];
    std::vector<int> pyr_flat(5 * size_t(ne));
    for (int e = 0; e < ne; ++e)
      for (int k = 0; k < 5; ++k)
        pyr_flat[5 * size_t(e) + size_t(k)] = pyr_conn[size_t(e)][size_t(k)];
    if (msh3d_raise_sliver_apexes(np + num_gen, all.data(), ne, pyr_flat.data(), num_tets, tets) >
        0)
      for (int e = 0; e < ne; ++e) {
        // Entry 4 of a pyramid is its apex. Only apexes are copied back, and into pyr_nodes,
        // because the final mesh takes its first np nodes from there: apex 12 is read from all[36]
        // to all[38].
        const size_t a = size_t(pyr_conn[size_t(e)][4]);
        pyr_nodes[a].coords =
            Elc3DVect{float(all[3 * a]), float(all[3 * a + 1]), float(all[3 * a + 2])};
      }
  }

  vol_state.times.tets = seconds_now() - t0;
  t0 = seconds_now();
  mshMesh3dHandle mesh = mshNewRep(np + num_gen, ne + num_tets);
  for (int i = 0; i < np + num_gen; ++i) {
    mshMesh3dPt &p = mesh->coo_nodes[i];
    if (i < np) {
      p.x = pyr_nodes[size_t(i)].coords.x;
      p.y = pyr_nodes[size_t(i)].coords.y;
      p.z = pyr_nodes[size_t(i)].coords.z;
    } else {
      p.x = float(gen[3 * (i - np)]);
      p.y = float(gen[3 * (i - np) + 1]);
      p.z = float(gen[3 * (i - np) + 2]);
    }
    // The first n nodes are boundary vertices and keep their cnt; the others have no model vertex
    // and get -1. With n = 8, np = 9 and two generated points, nodes 8 to 10 get -1.
    p.vt_cnt = i < n ? b.ids[size_t(i)] : -1;
  }
  for (int e = 0; e < ne; ++e) {
    mesh->con_elems[e].num_nodes = 5;
    for (int k = 0; k < 5; ++k)
      mesh->con_elems[e].vec_nodes[k] = pyr_conn[size_t(e)][size_t(k)];
  }
  // Tetrahedra follow the ne pyramids in con_elems, and their node numbers need no shift because
  // the nodes were stored in the same order as given to the generator.
  for (int e = 0; e < num_tets; ++e) {
    mesh->con_elems[ne + e].num_nodes = 4;
    for (int k = 0; k < 4; ++k)
      mesh->con_elems[ne + e].vec_nodes[k] = tets[4 * e + k];
  }
  msh_vol_store_mesh(r_sdm, mesh);
  if (gen)
    utl_free(gen);
  if (tgen)
    utl_free(tgen);
  if (tets)
    utl_free(tets);
  vol_state.times.store = seconds_now() - t0;
  return 1;
}

// Points at the live record, which the next run overwrites. A phase the last run did not reach
// reads 0, and the tets phase includes raising the apexes.
const MshVolPhaseTimes *
msh3d_last_phase_times(void)
{
  return &vol_state.times;
}

// ---- Every region ----

namespace {

// A crack region is bounded from outside only. A region around a void also holds the void's
// shell, whose face uses look outward, and that shell may come first: the region is still
// meshed.
bool
bounded_from_outside(Region *r)
{
  // Looks at the first face use of each shell; one that is not OUTSIDE is enough to make the
  // region meshable, wherever its shell stands in the ring.
  bool inward = false;
  for_ring(
      [&inward](Shell *s) {
        if (s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation != OUTSIDE)
          inward = true;
      },
      r->rs_ptr);
  return !inward;
}

} // namespace

// Returns the number of regions that could not be meshed. Regions already meshed or bounded from
// outside only are passed over and do not count, so success can be reported with no new mesh made.
int
msh3d_automatic(float *tol)
{
  int failures = 0;
  red_setmodel(SDM_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Region *first = m ? m->mr_ptr : nullptr;
  Region *r = first ? first->mr_next : nullptr;
  const int limit = red_pool_count(REGION) + 1;
  for (int k = 0; r && r != first && k < limit; ++k) {
    Shell *s = r->rs_ptr;
    // A region without face uses cannot be meshed; it counts, and the others still get their
    // turn.
    if (!s || s->downptr != FACEUSE || !s->dwn.sfu_ptr) {
      failures++;
    } else if (!bounded_from_outside(r) && !region_meshed(r)) {
      if (!msh3d_sdm_trimap(tol, r, 0, nullptr)) {
        utl_echo_printf("Trilinear mapping of volume failed; start tet meshing.\n");
        // The first argument flag suppresses the dialog. The second attempt differs only in
        // pyr_flag, and a region counts as one failure when both attempts fail.
        if (!msh3d_sdm_arbmesh(tol, r, 1, 0) && !msh3d_sdm_arbmesh(tol, r, 1, 1))
          failures++;
      }
    }
    // The meshing calls switch levels, so the SDM level is selected again before the next region
    // is examined.
    red_setmodel(SDM_MODEL);
    r = r->mr_next;
  }
  if (failures > 0) {
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Info, "Error meshing volumes");
    utl_echo_printf("\n%d volumes not meshed\n", failures);
  } else {
    if (uikglobal.gbl_message)
      uikglobal.gbl_message(Info, "All volumes meshed successfully");
    utl_echo_printf("\nAll volumes meshed successfully\n");
  }
  return failures;
}
