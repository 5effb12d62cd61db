// The shell model of the finite-element assembly: the one region without a volume mesh becomes
// shell nodes and elements from the mesh-level surface mesh bounding it, with one node group
// per crack holding the crack-surface normal at each node.

#include "Gbl/gbl_fem_int.h"

#include "Gas/gas_crk.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_chk.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace gbl_fem_detail;

namespace {

// Builds the shell tables of gbl_fem in two stages around a temporary mshMesh2d.
// gbl_fem_define_shellmesh picks the region at the SDM level, and gbl_femio_shell_mesh follows it
// to its mesh-level region and collects nodes and connectivity. The caller then copies that into
// gbl_fem, frees the temporary arrays and lets shell_crack_groups add the crack groups last. The
// selected model level is global state, so code that needs another level holds an OnLevel, which
// pushes the current model and pops it at scope end. vt_hash and et_hash have to be filled
// beforehand for the shell nodes to find their mesh entities.
class OnLevel {
public:
  explicit OnLevel(M_sub_type level)
  {
    redPushModel();
    red_setmodel(level);
  }
  ~OnLevel()
  {
    redPopModel();
  }
  OnLevel(const OnLevel &) = delete;
  OnLevel &operator=(const OnLevel &) = delete;
};

// Looks at the first face use of the region's first shell only. A missing link gives false, which
// the element loop reads as "this side may be used".
bool
starts_outside(Region *r)
{
  return r && r->rs_ptr && r->rs_ptr->downptr == FACEUSE && r->rs_ptr->dwn.sfu_ptr &&
         r->rs_ptr->dwn.sfu_ptr->orientation == OUTSIDE;
}

// The face use of f on the side of region r.
Faceuse *
use_in(Face *f, Region *r)
{
  Faceuse *fu = f ? f->ffu_ptr : nullptr;
  // The mate pointer leads from one use of the face to the other and back, so the count of two
  // ends the walk.
  for (int k = 0; fu && k < 2; ++k, fu = fu->fufu_mate_ptr)
    if (fu->fus_ptr && fu->fus_ptr->sr_ptr == r)
      return fu;
  return nullptr;
}

// The flag must match what entity really points to: the cast is unchecked, and a wrong flag would
// read a Vertex as an Edge.
int
node_num_of(void *entity, bool vertex)
{
  if (vertex)
    return int(
        num(sas_msh_vertex(GET_NODE_NUM, arg(static_cast<Vertex *>(entity)->a_ptr), 0, 0, 0)));
  return int(num(sas_msh_edge(GET_NODE_NUM, arg(static_cast<Edge *>(entity)->a_ptr), 0, 0, 0)));
}

GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, arg(v->a_ptr), arg(&p), 0, 0);
  return p;
}

GeoPoint
edge_mid_xyz(Edge *e)
{
  GeoPoint p{0, 0, 0};
  sas_msh_edge(GET_MIDSIDE_COORD, arg(e->a_ptr), arg(&p), 0, 0);
  return p;
}

OdcReturnVal
send(OdcObject o, const char *sel)
{
  return OdcSendMsg(o, sel, 0, 0, 0, 0, 0, 0);
}

// Takes the surface triad at the point. When that fails, for instance for a point the surface
// cannot be evaluated at, the triad at the parametric centre stands in, so the normal is then that
// of the face centre.
GeoPoint
normal_at(Face *geo, GeoPoint at)
{
  sgCoordSys sys{};
  if (!sgUnitTriadAtPt(geo, &at, &sys)) {
    GeoSurfPar par{};
    sgParCenter(geo, &par);
    sgUnitTriadAtPar(geo, &par, &sys);
  }
  return sys.n3;
}

// A node shared by several crack faces is stored once and keeps the normal of the face that came
// first. The search is linear in the group size.
void
add_shell_member(gblShellGroup &g, int *alloc, int node, GeoPoint n)
{
  for (int k = 0; k < g.cnt; ++k)
    if (g.id[k] == node)
      return;
  if (g.cnt >= *alloc) {
    // id and norm share one capacity. id grows against a copy, so that the second call still sees
    // the old capacity and enlarges norm as well.
    int room = *alloc;
    fem_room(&g.id, g.cnt, &room, 200);
    fem_room(&g.norm, g.cnt, alloc, 200);
  }
  g.id[g.cnt] = node;
  g.norm[g.cnt++] = n;
}

// One node group per crack of type 1 to 3: the node numbers of its mesh-level faces' vertices,
// then edges, each once, with the crack surface's normal there.
void
shell_crack_groups(void)
{
  GblFemModel &g = gbl_fem;
  int n = 0;
  gas_GetNumCRKs(&n);
  std::vector<OdcObject> cracks;
  for (int slot = 1; slot <= n; ++slot) {
    OdcObject crk = 0;
    if (gas_GetCRK(gas_CrknumOfSlot(slot), &crk) != gasTrue || !crk)
      continue;
    const long t = long(send(crk, "typeOf"));
    if (t >= 1 && t <= 3)
      cracks.push_back(crk);
  }
  if (cracks.empty())
    return;
  OnLevel lv(MSH_MODEL);
  const std::vector<Face *> faces = level_faces();
  g.shell_node_group = fem_alloc<gblShellGroup>(int(cracks.size()));
  for (OdcObject crk : cracks) {
    // The counter doubles as the index into an array of exactly cracks.size() entries, so it has
    // to be zero when this function is entered.
    gblShellGroup &sg = g.shell_node_group[g.num_shell_node_groups++];
    const char *name = reinterpret_cast<const char *>(send(crk, "nameOf"));
    // The group number is one more than the number after the last underscore: a crack named
    // "Crack_2" gives crack_nodes_3, and a name without an underscore gives crack_nodes_1.
    const char *us = name ? std::strrchr(name, '_') : nullptr;
    std::snprintf(sg.name, sizeof sg.name, "crack_nodes_%d", 1 + (us ? std::atoi(us + 1) : 0));
    sg.type = 0;
    int alloc = 0;
    for (Face *f : faces) {
      sasTopEntity p{};
      // MODEL marks "no parent found", so a mesh face whose lookup sets nothing is skipped below.
      p.type = MODEL;
      sas_GetMshFaceParentEntity(f, GEO, &p);
      if (p.type != FACE || !p.top.f || !sas_FaceIsPartOfCrkObj(p.top.f, crk))
        continue;
      int nv = 0;
      red_g_nvf(f, &nv);
      if (nv > 4)
        break;
      Vertex *vs[4] = {};
      red_g_vflist(f, vs, nv);
      for (int i = 0; i < nv; ++i)
        if (vs[i])
          add_shell_member(sg, &alloc, node_num_of(vs[i], true),
                           normal_at(p.top.f, vertex_xyz(vs[i])));
      int ne = 0;
      red_g_nef(f, &ne);
      Edge *es[4] = {};
      if (ne > 0 && ne <= 4)
        red_g_eflist(f, es, ne);
      for (int i = 0; i < ne && i < 4; ++i)
        if (es[i])
          add_shell_member(sg, &alloc, node_num_of(es[i], false),
                           normal_at(p.top.f, edge_mid_xyz(es[i])));
    }
  }
}

} // namespace

// Both arrays in shell_mesh are allocated here and belong to the caller, who frees them even when
// no element was produced.
void
gbl_femio_shell_mesh(
    int quad_flag, Region *r_sdm, int cnt_nd, int cnt_el, int *max_nodes, mshMesh2d *shell_mesh)
{
  *shell_mesh = mshMesh2d{};
  *max_nodes = 0;
  // Steps from the SDM region through two intermediate levels to the mesh region. A null on the
  // way leaves r_msh null, the face loop stops at once and num_elems stays 0.
  auto *srg = reinterpret_cast<Region *>(sas_sdm_region(GET_D_S_PTR, arg(r_sdm->a_ptr), 0, 0, 0));
  auto *sdv =
      srg ? reinterpret_cast<Region *>(sas_srg_region(GET_S_V_PTR, arg(srg->a_ptr), 0, 0, 0))
          : nullptr;
  auto *r_msh =
      sdv ? reinterpret_cast<Region *>(sas_sdv_region(GET_V_M_PTR, arg(sdv->a_ptr), 0, 0, 0))
          : nullptr;
  OnLevel lv(MSH_MODEL);
  const std::vector<Region *> regions = level_regions();
  Region *outer = regions.empty() ? nullptr : regions[0];
  const bool quad = quad_flag == 1 || quad_flag == 3;
  // One entry more than cnt_nd, matching the test np > cnt_nd: with cnt_nd 10 there are 11
  // entries, and the loop stops when np reaches 11.
  shell_mesh->coo_nodes = fem_alloc<mshMesh2dPt>(cnt_nd + 1);
  int np = 0;
  for (Vertex *v : level_vertices()) {
    if (np > cnt_nd)
      break;
    const GeoPoint p = vertex_xyz(v);
    shell_mesh->coo_nodes[np++] = mshMesh2dPt{node_num_of(v, true), v->cnt, 0, p.x, p.y, p.z};
  }
  if (quad)
    for (Edge *e : level_edges()) {
      if (np > cnt_nd)
        break;
      const GeoPoint p = edge_mid_xyz(e);
      shell_mesh->coo_nodes[np++] = mshMesh2dPt{node_num_of(e, false), e->cnt, 1, p.x, p.y, p.z};
    }
  shell_mesh->num_nodes = np;
  *max_nodes = np;
  shell_mesh->con_elems = fem_alloc<mshElemConn>(cnt_el + 1);
  int ne = 0;
  for (Face *f : level_faces()) {
    if (!r_msh || ne > cnt_el)
      break;
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    // An element comes from a face with the shell region on one side and the outer region or a
    // crack region on the other. Faces shared with another ordinary region are left out.
    Region *other = r1 == r_msh ? r2 : (r2 == r_msh ? r1 : nullptr);
    if (!other || (other != outer && !red_chk_reg_is_crk(other)))
      continue;
    // The chosen face use fixes the node order of the element. r2's side is preferred, and r1's is
    // taken when r2 starts outside.
    Faceuse *fu =
        !starts_outside(r2) ? use_in(f, r2) : (!starts_outside(r1) ? use_in(f, r1) : nullptr);
    Loopuse *lu = fu ? fu->fulu_ptr : nullptr;
    if (!lu || lu->downptr != EDGEUSE || !lu->dwn.lueu_ptr)
      continue;
    mshElemConn &el = shell_mesh->con_elems[ne];
    el = mshElemConn{};
    el.local_id = int(num(sas_msh_face(GET_BEMELEM_NUM, arg(f->a_ptr), 0, 0, 0)));
    Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
    int corners = 0;
    do {
      // A fifth edge is not stored, since it would run past the four-corner layout; the value 5
      // makes the test after the loop reject the face.
      if (corners >= 4) {
        corners = 5;
        break;
      }
      // Quadratic elements alternate corner and midside: a triangle has corners at 0, 2, 4 and
      // midsides at 1, 3, 5.
      const int at = quad ? 2 * corners : corners;
      el.nodenum[at] = node_num_of(eu->euvu_ptr->vuv_ptr, true);
      if (quad)
        el.nodenum[at + 1] = node_num_of(eu->eue_ptr, false);
      ++corners;
      eu = eu->fwd.lueu_cw;
    } while (eu && eu != eu0);
    if (corners < 3 || corners > 4) {
      std::printf("gbl_femio_shell_mesh: error in mesh\n");
      // ne is not advanced, so the next face reuses this slot, and the count makes the caller give
      // up the shell mesh.
      gbl_fem.num_unmeshed_shell_faces++;
      continue;
    }
    el.num_nodes = quad ? 2 * corners : corners;
    ++ne;
  }
  shell_mesh->num_elems = ne;
}

// Returns 0 unless exactly one region lacks a volume mesh. The block below ends before the mesh is
// built, so the SDM level is already popped by then.
int
gbl_fem_define_shellmesh(int quad_flag, int cnt_nd, int cnt_el)
{
  GblFemModel &g = gbl_fem;
  Region *shell = nullptr;
  {
    OnLevel lv(SDM_MODEL);
    int meshless = 0;
    for (Region *r : fem_regions())
      if (!region_mesh(r)) {
        ++meshless;
        shell = r;
      }
    if (meshless != 1)
      return 0;
  }
  mshMesh2d mesh{};
  int max_nodes = 0;
  g.num_unmeshed_shell_faces = 0;
  gbl_femio_shell_mesh(quad_flag, shell, cnt_nd, cnt_el, &max_nodes, &mesh);
  // A face that gave no element would leave a hole in the shell: nothing is assembled.
  if (mesh.num_nodes < 1 || mesh.num_elems < 1 || g.num_unmeshed_shell_faces > 0) {
    fem_free(mesh.coo_nodes);
    fem_free(mesh.con_elems);
    return 0;
  }
  g.shell_nodes = fem_alloc<gblElemNodes>(mesh.num_nodes);
  g.num_shell_nodes = mesh.num_nodes;
  for (int i = 0; i < mesh.num_nodes; ++i) {
    const mshMesh2dPt &p = mesh.coo_nodes[i];
    gblElemNodes &n = g.shell_nodes[i];
    n.node_index = p.local_id;
    n.num_use = 1;
    n.msh_num = fem_alloc<int>(1);
    // The shell nodes belong to no volume mesh, hence one use whose mesh and local node numbers
    // are -1.
    n.msh_num[0] = -1;
    n.local_node = fem_alloc<TwoInt>(1);
    n.local_node[0][0] = n.local_node[0][1] = -1;
    n.coord = mshPt3d{p.x, p.y, p.z};
    n.node_type = p.type;
    n.msh_node_cnt = p.vt_cnt;
    // cnt is looked up in the table for the node's kind, 0 for a vertex and otherwise an edge,
    // since the two kinds have separate tables. Without a hit parent_type stays -1.
    n.msh_node_ptr =
        p.type == 0 ? HashPtrRetrieve(g.vt_hash, p.vt_cnt) : HashPtrRetrieve(g.et_hash, p.vt_cnt);
    n.parent_type = -1;
    n.node_bc_num = -1;
    if (n.msh_node_ptr) {
      sasTopEntity par{};
      par.type = MODEL;
      if (p.type == 0)
        sas_GetMshVtParentEntity(reinterpret_cast<Vertex *>(n.msh_node_ptr), GEO, &par);
      else
        sas_GetMshEdgeParentEntity(reinterpret_cast<Edge *>(n.msh_node_ptr), GEO, &par);
      if (par.type != MODEL) {
        n.parent_type = par.type;
        n.parent_ptr = cp(par.top.v);
      }
    }
  }
  g.shell_elems = fem_alloc<mshEl3d>(mesh.num_elems);
  g.num_shell_elems = mesh.num_elems;
  for (int e = 0; e < mesh.num_elems; ++e) {
    const mshElemConn &c = mesh.con_elems[e];
    mshEl3d &el = g.shell_elems[e];
    el.num_nodes = c.num_nodes;
    for (int k = 0; k < c.num_nodes; ++k)
      el.vec_nodes[k] = c.nodenum[k];
    // The numbers index elem_types when the file is written: 3, 4, 6 and 8 nodes give 10, 11, 5
    // and 6. The cohesive elements of the solid file use 5 and 6 too.
    el.elm_type = c.num_nodes == 3 ? 10 : c.num_nodes == 4 ? 11 : c.num_nodes == 6 ? 5 : 6;
    el.msh_num = 1;
  }
  fem_free(mesh.coo_nodes);
  fem_free(mesh.con_elems);
  shell_crack_groups();
  return 1;
}
