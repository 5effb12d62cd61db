// Global nodes of the finite-element model: volume-mesh nodes merged by mesh-level vertex,
// kept apart across crack faces and paired on cohesive surfaces, and mid-side nodes merged by
// mesh-level edge; the node lists of cohesive surfaces and groups.

#include "Gbl/gbl_fem_int.h"

#include "Red/red_adj.h"
#include "Utl/utl_echo.h"

#include <cstdio>
#include <cstring>

namespace gbl_fem_detail {

// Entries are pairs of local corner numbers, one pair per element edge: row 3, {0, 3}, puts a
// mid-side node between corners 0 and 3. The row order fixes the order in which
// gbl_fem_define_mid_nodes meets the edges and so numbers them.
const int mid_mapT4[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int mid_mapP5[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
const int mid_mapW6[9][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4},
                             {2, 5}, {3, 4}, {4, 5}, {5, 3}};
const int mid_mapB8[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                              {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};

// The node count alone selects the table. An unlisted count gives null and zero pairs:
// gbl_fem_num_mid_nodes then adds nothing for the element, while gbl_fem_define_mid_nodes gives up
// with 0.
const int (*mid_map_of(int n, int *pairs))[2]
{
  switch (n) {
  case 4:
    *pairs = 6;
    return mid_mapT4;
  case 5:
    *pairs = 8;
    return mid_mapP5;
  case 6:
    *pairs = 9;
    return mid_mapW6;
  case 8:
    *pairs = 12;
    return mid_mapB8;
  default:
    *pairs = 0;
    return nullptr;
  }
}

} // namespace gbl_fem_detail

using namespace gbl_fem_detail;

namespace {

// Holds the model level for a scope. The destructor restores the previous level on early returns
// too, and copying is deleted because a second destructor would pop the model stack twice.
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

void
no_mesh(const char *short_text, Region *r)
{
  fem_message(short_text);
  utl_echo_printf("%s %d\n", short_text, r ? int(r->cnt) : -1);
}

// Records one more place where a global node is used: mesh number and local node, with b at -1 for
// a corner, or both end nodes for a mid-side node. The arrays grow by exactly one and belong to
// the node. A fresh entry must start with num_use at 0 and null arrays, since place_node does not
// set them.
void
add_use(gblElemNodes &n, int msh, int a, int b)
{
  auto *m = fem_alloc<int>(n.num_use + 1);
  auto *l = fem_alloc<TwoInt>(n.num_use + 1);
  for (int i = 0; i < n.num_use; ++i) {
    m[i] = n.msh_num[i];
    l[i][0] = n.local_node[i][0];
    l[i][1] = n.local_node[i][1];
  }
  m[n.num_use] = msh;
  l[n.num_use][0] = a;
  l[n.num_use][1] = b;
  fem_free(n.msh_num);
  fem_free(n.local_node);
  n.msh_num = m;
  n.local_node = l;
  n.num_use++;
}

// A mate of -1 marks the first node met at a vertex or edge; otherwise it is the global node that
// this one was split from.
void
add_coh_node(gblCohesiveNodes &c, int msh, int mat, int node, int mate)
{
  fem_room(&c.coh_nodes, c.cnt, &c.alloc, 64);
  c.coh_nodes[c.cnt++] = gblCohNode{msh, mat, node, mate};
}

void
add_group_id(gblGroup &g, int id)
{
  fem_room(&g.id, g.cnt, &g.alloc, 64);
  g.id[g.cnt++] = id;
}

// The type is preset to MODEL so that it can stand for "no geometric parent"; place_node then
// leaves parent_type at -1.
sasTopEntity
geo_parent(void *entity, bool vertex)
{
  sasTopEntity p{};
  p.type = MODEL;
  if (vertex)
    sas_GetMshVtParentEntity(static_cast<Vertex *>(entity), GEO, &p);
  else
    sas_GetMshEdgeParentEntity(static_cast<Edge *>(entity), GEO, &p);
  return p;
}

// Adds one volume-mesh node (corner) or element edge (mid-side) to the global nodes: merged
// with the node of the same mesh-level entity, split when a cohesive surface holds it.
int
place_node(int m, int a, int b, const mshPt3d &xyz, int id, char *entity, bool corner)
{
  GblFemModel &g = gbl_fem;
  // Vertex ids and edge ids are kept in separate tables, so vertex 7 and edge 7 cannot be merged
  // into one node.
  HashGlobalCntTable cnt_hash = corner ? g.node_cnt_hash : g.midnode_cnt_hash;
  int mat = -1;
  gbl_fem_msh_mat(m, &mat);
  // A negative id means the node lies on no mesh-level entity. It skips the lookup and gets a
  // global node of its own.
  const int existing = id >= 0 ? HashGlobalCntRetrieve(cnt_hash, id) : -1;
  int split = -1;
  // Only an entity that already has a node can be split, and the first cohesive surface holding it
  // decides. Say vertex 12 became node 5 in mesh 0: met again in mesh 1 it returns 5 with a second
  // use, but on a cohesive surface it becomes a new node whose mate is 5.
  if (existing >= 0)
    for (int s = 0; s < g.num_cohesive_surface && split < 0; ++s) {
      HashPtrTable h = corner ? g.cohesive_surface[s].vhash : g.cohesive_surface[s].ehash;
      if (HashPtrRetrieve(h, id))
        split = s;
    }
  if (existing >= 0 && split < 0) {
    add_use(g.global_nodes[existing], m, a, b);
    return existing;
  }
  // No bound is tested here. gbl_fem_define_nodes sizes global_nodes for the case where no call
  // merges.
  const int n = g.num_global_nodes++;
  gblElemNodes &e = g.global_nodes[n];
  e.node_index = n;
  e.coord = xyz;
  e.node_type = corner ? 0 : 1;
  e.msh_node_cnt = id;
  e.parent_type = -1;
  e.node_bc_num = -1;
  add_use(e, m, a, b);
  if (id >= 0) {
    HashGlobalCntInsert(cnt_hash, id, n);
    e.msh_node_ptr = entity;
    if (entity) {
      const sasTopEntity p = geo_parent(entity, corner);
      if (p.type != MODEL) {
        e.parent_type = p.type;
        e.parent_ptr = reinterpret_cast<char *>(p.top.v);
      }
    }
  }
  // A split node goes to the surface that caused the split and returns here, so it does not enter
  // the node groups.
  if (split >= 0) {
    if (split < g.num_cohesive_nodes)
      add_coh_node(g.cohesive_nodes[split], m, mat, n, existing);
    return n;
  }
  if (id < 0)
    return n;
  // The first node of an entity is listed on each cohesive surface that holds it, still without a
  // mate.
  for (int s = 0; s < g.num_cohesive_surface && s < g.num_cohesive_nodes; ++s) {
    HashPtrTable h = corner ? g.cohesive_surface[s].vhash : g.cohesive_surface[s].ehash;
    if (HashPtrRetrieve(h, id))
      add_coh_node(g.cohesive_nodes[s], m, mat, n, -1);
  }
  // gbl_fem_define_nodes copies a name only for groups that have vertices or edges, so an empty
  // name here means the group takes no nodes.
  for (int k = 0; k < g.num_groups && k < g.num_node_groups; ++k) {
    HashPtrTable h = corner ? g.group[k].vhash : g.group[k].ehash;
    if (g.node_group[k].name[0] && HashPtrRetrieve(h, id))
      add_group_id(g.node_group[k], n);
  }
  return n;
}

} // namespace

// Flattens the nodes of the region meshes into one list. The position is the index HashNodeInsert
// returns for (mesh, local node), and num_nodes becomes the highest index plus one. The caller
// must provide room for the nodes of all region meshes.
void
gbl_fem_node_vert(NodeVert *node_vert_list, int *num_nodes, int shell_flag)
{
  HashNodeFree(gbl_fem.local_node_hash);
  gbl_fem.local_node_hash = NewHashNodeTable();
  int count = 0;
  for (Region *r : fem_regions()) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh) {
      no_mesh("No mesh in region", r);
      // Without the shell flag the walk ends at the first region that has no mesh, and num_nodes
      // covers what was gathered up to then.
      if (!shell_flag)
        break;
      continue;
    }
    const int m = region_mesh_num(r);
    for (int i = 0; i < mesh->num_nodes; ++i) {
      const int k = HashNodeInsert(gbl_fem.local_node_hash, m, i);
      if (k < 0)
        continue;
      count = k + 1 > count ? k + 1 : count;
      const mshMesh3dPt &p = mesh->coo_nodes[i];
      NodeVert &v = node_vert_list[k];
      v.msh_num = m;
      v.node_num = i;
      v.coord = mshPt3d{p.x, p.y, p.z};
      v.vert_num = p.vt_cnt;
      // Nodes off the mesh-level vertices carry a negative vt_cnt and get a null vertex.
      v.msh_vert = p.vt_cnt >= 0 ? HashPtrRetrieve(gbl_fem.vt_hash, p.vt_cnt) : nullptr;
    }
  }
  *num_nodes = count;
}

// Indexes mesh-level edges by their two vertex ids and faces by their three or four. It has to run
// before gbl_fem_define_mid_nodes, which finds edges through the first table; the results import
// finds crack faces through the second. A face with another vertex count ends it with 0, leaving
// the tables filled up to that face.
int
gbl_fem_MSH_edge_face_vts(void)
{
  OnLevel lv(MSH_MODEL);
  HashEdgeVtsFree(gbl_fem.edge_vts_hash);
  HashFaceVtsFree(gbl_fem.face_vts_hash);
  gbl_fem.edge_vts_hash = NewHashEdgeVtsTable();
  gbl_fem.face_vts_hash = NewHashFaceVtsTable();
  for (Edge *e : level_edges()) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    if (v1 && v2)
      HashEdgeVtsInsert(gbl_fem.edge_vts_hash, v1->cnt, v2->cnt, cp(e));
  }
  for (Face *f : level_faces()) {
    int nv = 0;
    red_g_nvf(f, &nv);
    if (nv < 3 || nv > 4)
      return 0;
    Vertex *vs[4] = {};
    red_g_vflist(f, vs, nv);
    int ids[4] = {};
    for (int i = 0; i < nv; ++i)
      ids[i] = vs[i] ? vs[i]->cnt : -1;
    HashFaceVtsInsert(gbl_fem.face_vts_hash, nv, ids, cp(f));
  }
  return 1;
}

// Gives an upper bound, because an edge is counted once per element using it: two tetrahedra
// sharing a face count 12, though they have 9 distinct edges.
int
gbl_fem_num_mid_nodes(int *max_mid_nodes, int shell_flag)
{
  long total = 0;
  for (Region *r : fem_regions()) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh) {
      no_mesh("No mesh in region", r);
      if (!shell_flag)
        return 0;
      continue;
    }
    for (int e = 0; e < mesh->num_elems; ++e) {
      int pairs = 0;
      mid_map_of(mesh->con_elems[e].num_nodes, &pairs);
      total += pairs;
    }
  }
  *max_mid_nodes = int(total);
  return 1;
}

// Lists the element edges once per region mesh, with midpoint and mesh-level edge. Edges shared
// between regions still appear once for each mesh here; place_node merges them later. num_alloc is
// passed to fem_room as the growth step.
int
gbl_fem_define_mid_nodes(int num_alloc, int shell_flag)
{
  GblFemModel &g = gbl_fem;
  HashMidNodeFree(g.local_midnode_hash);
  g.local_midnode_hash = NewHashMidNodeTable();
  g.num_midside_nodes = 0;
  int alloc = 0;
  fem_free(g.node_edge_list);
  g.node_edge_list = nullptr;
  for (Region *r : fem_regions()) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh) {
      if (!shell_flag)
        return 0;
      continue;
    }
    const int m = region_mesh_num(r);
    for (int e = 0; e < mesh->num_elems; ++e) {
      const mshEl3d &el = mesh->con_elems[e];
      int pairs = 0;
      const int(*map)[2] = mid_map_of(el.num_nodes, &pairs);
      if (!map)
        return 0;
      for (int k = 0; k < pairs; ++k) {
        const int nd0 = el.vec_nodes[map[k][0]], nd1 = el.vec_nodes[map[k][1]];
        if (nd0 < 0 || nd1 < 0 || nd0 >= mesh->num_nodes || nd1 >= mesh->num_nodes)
          return 0;
        // A neighbouring element of the same mesh has already listed this edge.
        if (HashMidNodeRetrieve(g.local_midnode_hash, m, nd0, nd1) >= 0)
          continue;
        const mshMesh3dPt &p0 = mesh->coo_nodes[nd0], &p1 = mesh->coo_nodes[nd1];
        char *edge = nullptr;
        int edge_id = -1;
        // Both ends lying on mesh vertices is not enough: an edge through the interior can join
        // two such vertices. If the table has no edge for the pair, the id stays -1 and place_node
        // treats the midpoint as interior.
        if (p0.vt_cnt >= 0 && p1.vt_cnt >= 0) {
          edge = HashEdgeVtsRetrieve(g.edge_vts_hash, p0.vt_cnt, p1.vt_cnt);
          edge_id = edge ? reinterpret_cast<Edge *>(edge)->cnt : -1;
        }
        HashMidNodeInsert(g.local_midnode_hash, m, nd0, nd1, g.num_midside_nodes);
        fem_room(&g.node_edge_list, g.num_midside_nodes, &alloc, num_alloc);
        NodeEdge &ne = g.node_edge_list[g.num_midside_nodes++];
        ne.msh_num = m;
        ne.node_num[0] = nd0;
        ne.node_num[1] = nd1;
        ne.mid_pt = mshPt3d{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
        ne.edge_num = edge_id;
        ne.msh_edge = edge;
      }
    }
  }
  return 1;
}

// Numbers shell nodes first, then corners, then mid-side nodes. The first pass over the regions
// sizes the tables, so the arrays are allocated before place_node starts filling them.
int
gbl_fem_define_nodes(int quad_flag, int shell_flag, int)
{
  GblFemModel &g = gbl_fem;
  HashGlobalCntFree(g.node_cnt_hash);
  HashGlobalCntFree(g.midnode_cnt_hash);
  g.node_cnt_hash = NewHashGlobalCntTable();
  g.midnode_cnt_hash = NewHashGlobalCntTable();
  // Stays in force to the end; gbl_fem_MSH_edge_face_vts switches to the mesh level and back
  // inside it.
  OnLevel lv(SDM_MODEL);
  long total = 0;
  g.mesh_max_node = 0;
  g.num_mesh = 0;
  for (Region *r : fem_regions()) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh) {
      no_mesh("No volume mesh in region", r);
      if (!shell_flag)
        return 0;
      continue;
    }
    const int m = region_mesh_num(r);
    total += mesh->num_nodes;
    if (mesh->num_nodes > g.mesh_max_node)
      g.mesh_max_node = mesh->num_nodes;
    if (m + 1 > g.num_mesh)
      g.num_mesh = m + 1;
  }
  total += g.num_shell_nodes;
  const long cells = long(g.num_mesh) * long(g.mesh_max_node);
  if (cells > 0x7fffffffL || total > 0x7fffffffL)
    return 0;
  // One row of mesh_max_node cells per mesh: with a largest mesh of 100 nodes, node 7 of mesh 2
  // sits at cell 207. Cells beyond the node count of a smaller mesh keep -1.
  fem_free(g.local_global_node);
  g.local_global_node = fem_alloc<int>(int(cells));
  for (long i = 0; i < cells; ++i)
    g.local_global_node[i] = -1;
  fem_free(g.node_vert_list);
  g.node_vert_list = fem_alloc<NodeVert>(int(total));
  g.num_nodes = 0;
  gbl_fem_node_vert(g.node_vert_list, &g.num_nodes, shell_flag);
  gbl_fem_MSH_edge_face_vts();
  g.num_midside_nodes = 0;
  if (quad_flag == 1 || quad_flag == 3) {
    int edges = 0;
    if (!gbl_fem_num_mid_nodes(&edges, shell_flag))
      return 0;
    // The list grows by a tenth of the upper bound, at least 1: a bound of 240 gives steps of 24,
    // a bound of 6 gives 1.
    if (!gbl_fem_define_mid_nodes(edges / 10 > 0 ? edges / 10 : 1, shell_flag))
      return 0;
  }
  // Room for every node unmerged; total already includes the shell nodes.
  g.global_nodes = fem_alloc<gblElemNodes>(g.num_midside_nodes + int(total) + 1);
  if (g.num_cohesive_surface > 0) {
    g.num_cohesive_nodes = g.num_cohesive_surface;
    g.cohesive_nodes = fem_alloc<gblCohesiveNodes>(g.num_cohesive_nodes);
    for (int s = 0; s < g.num_cohesive_nodes; ++s) {
      std::snprintf(g.cohesive_nodes[s].name, sizeof g.cohesive_nodes[s].name, "%s",
                    g.cohesive_surface[s].name);
      g.cohesive_nodes[s].normal = g.cohesive_surface[s].normal;
    }
  }
  if (g.num_groups > 0) {
    g.num_node_groups = g.num_groups;
    g.node_group = fem_alloc<gblGroup>(g.num_node_groups);
    for (int k = 0; k < g.num_groups; ++k)
      if (g.group[k].vcnt > 0 || g.group[k].ecnt > 0)
        std::snprintf(g.node_group[k].name, sizeof g.node_group[k].name, "%s", g.group[k].name);
  }
  g.num_global_nodes = 0;
  // Shell node i becomes global node i because the count starts at 0 here. Entering the ids in the
  // hash tables beforehand lets volume nodes on the same vertex or edge merge with the shell node,
  // or split from it on a cohesive surface.
  for (int i = 0; i < g.num_shell_nodes; ++i) {
    const gblElemNodes &s = g.shell_nodes[i];
    gblElemNodes &e = g.global_nodes[g.num_global_nodes++];
    e.node_index = s.node_index;
    e.coord = s.coord;
    e.node_type = s.node_type;
    e.msh_node_cnt = s.msh_node_cnt;
    e.msh_node_ptr = s.msh_node_ptr;
    e.parent_type = s.parent_type;
    e.parent_ptr = s.parent_ptr;
    e.node_bc_num = -1;
    add_use(e, -1, -1, -1);
    if (s.msh_node_cnt >= 0)
      HashGlobalCntInsert(s.node_type == 0 ? g.node_cnt_hash : g.midnode_cnt_hash, s.msh_node_cnt,
                          g.num_global_nodes - 1);
  }
  for (int i = 0; i < g.num_nodes; ++i) {
    const NodeVert &v = g.node_vert_list[i];
    const int n = place_node(v.msh_num, v.node_num, -1, v.coord, v.vert_num, v.msh_vert, true);
    g.local_global_node[long(v.msh_num) * g.mesh_max_node + v.node_num] = n;
  }
  if (quad_flag == 1 || quad_flag == 3) {
    // Until now this table gave positions in node_edge_list. It is rebuilt to give global node
    // numbers, which stay valid after that list is freed below.
    HashMidNodeFree(g.local_midnode_hash);
    g.local_midnode_hash = NewHashMidNodeTable();
    for (int i = 0; i < g.num_midside_nodes; ++i) {
      const NodeEdge &e = g.node_edge_list[i];
      const int n = place_node(e.msh_num, e.node_num[0], e.node_num[1], e.mid_pt, e.edge_num,
                               e.msh_edge, false);
      HashMidNodeInsert(g.local_midnode_hash, e.msh_num, e.node_num[0], e.node_num[1], n);
    }
  }
  if (g.num_shell_node_groups > 0)
    for (int k = 0; k < g.num_node_groups; ++k)
      if (std::strcmp(g.node_group[k].name, "crack_nodes") == 0) {
        // The ids collected by place_node are dropped and replaced by those of the shell node
        // groups.
        g.node_group[k].cnt = 0;
        for (int s = 0; s < g.num_shell_node_groups; ++s)
          for (int j = 0; j < g.shell_node_group[s].cnt; ++j)
            add_group_id(g.node_group[k], g.shell_node_group[s].id[j]);
        break;
      }
  fem_free(g.node_vert_list);
  g.node_vert_list = nullptr;
  fem_free(g.node_edge_list);
  g.node_edge_list = nullptr;
  return 1;
}
