// Solid elements of the finite-element model from the region volume meshes (quadratic ones with
// mid-side nodes and quarter points along crack fronts), element groups, and the incidence of
// element faces, edges and nodes on the mesh level.

#include "Gbl/gbl_fem_int.h"

#include "Elc/elc_defs.h"
#include "Red/red_adj.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cstdio>

using namespace gbl_fem_detail;

namespace {

// Switches the current model level for the lifetime of the object. The destructor restores the
// previous level, so a function holding one may return early at any point. Copying is disabled
// because a copy would pop the model stack a second time.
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

// Quadratic node order: a corner index i as i, the k-th mid-side pair as -(k + 1).
constexpr int quad_T10[10] = {0, -1, 1, -2, 2, -3, -4, -5, -6, 3};
constexpr int quad_P13[13] = {0, -1, 1, -2, 2, -3, 3, -4, -5, -6, -7, -8, 4};
constexpr int quad_W15[15] = {0, -1, 1, -2, 2, -3, -4, -5, -6, 3, -7, 4, -8, 5, -9};
// The ring of corners 0 to 3 with its mid-side nodes fills positions 0 to 7, the four connecting
// edges have theirs at 8 to 11, and the ring of corners 4 to 7 fills 12 to 19. Corner i is
// therefore at 2 i for i up to 3 and at 2 i + 4 above that. The B20 face and edge rows depend on
// this layout.
constexpr int quad_B20[20] = {0,  -1, 1, -2, 2, -3,  3, -4,  -5, -6,
                              -7, -8, 4, -9, 5, -10, 6, -11, 7,  -12};

// Wedge renumberings that bring a lateral front edge to positions 4-13.
constexpr int wedge_from_2_11[15] = {4, 5, 0, 1, 2, 3, 8, 6, 7, 13, 14, 9, 10, 11, 12};
// Entry i names the old position that moves to position i: here position 4 takes old 0 and
// position 13 takes old 9. Both tables only rotate the triangles cyclically, which keeps the
// orientation of the element.
constexpr int wedge_from_0_9[15] = {2, 3, 4, 5, 0, 1, 7, 8, 6, 11, 12, 13, 14, 9, 10};

// Face rows (-1 pads a shorter row) and edge rows of each solid type.
constexpr int face_mapB8[6][4] = {{7, 4, 0, 3}, {2, 1, 5, 6}, {0, 1, 2, 3},
                                  {3, 2, 6, 7}, {6, 5, 4, 7}, {4, 5, 1, 0}};
constexpr int face_mapW6[5][4] = {
    {0, 1, 2, -1}, {4, 3, 5, -1}, {3, 0, 2, 5}, {4, 1, 0, 3}, {1, 4, 5, 2}};
constexpr int face_mapP5[5][4] = {
    {0, 3, 2, 1}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
constexpr int face_mapT4[4][4] = {{0, 2, 1, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {2, 0, 3, -1}};
constexpr int face_mapB20[6][4] = {{18, 12, 0, 6}, {4, 2, 14, 16},   {6, 0, 2, 4},
                                   {6, 4, 16, 18}, {16, 14, 12, 18}, {12, 14, 2, 0}};
constexpr int face_mapW15[5][4] = {
    {0, 2, 4, -1}, {11, 9, 13, -1}, {9, 0, 4, 13}, {2, 0, 9, 11}, {2, 11, 13, 4}};
constexpr int face_mapP13[5][4] = {
    {0, 6, 4, 2}, {0, 2, 12, -1}, {2, 4, 12, -1}, {4, 6, 12, -1}, {6, 0, 12, -1}};
constexpr int face_mapT10[4][4] = {{0, 4, 2, -1}, {0, 2, 9, -1}, {2, 4, 9, -1}, {4, 0, 9, -1}};
// Full rows alternate corner and mid-side node, starting with a corner. gbl_fem_get_faceptr steps
// through them by two to find the corners, so a new row has to keep that pattern. Row j describes
// the same face as row j of the corner tables.
constexpr int face_mapB20_full[6][8] = {
    {18, 19, 12, 8, 0, 7, 6, 11},  {4, 3, 2, 9, 14, 15, 16, 10},     {6, 7, 0, 1, 2, 3, 4, 5},
    {6, 5, 4, 10, 16, 17, 18, 11}, {16, 15, 14, 13, 12, 19, 18, 17}, {12, 13, 14, 9, 2, 1, 0, 8}};
constexpr int face_mapW15_full[5][8] = {{0, 1, 2, 3, 4, 5, -1, -1},
                                        {11, 10, 9, 14, 13, 12, -1, -1},
                                        {9, 6, 0, 5, 4, 8, 13, 14},
                                        {2, 1, 0, 6, 9, 10, 11, 7},
                                        {2, 7, 11, 12, 13, 8, 4, 3}};
constexpr int face_mapP13_full[5][8] = {{0, 7, 6, 5, 4, 3, 2, 1},
                                        {0, 1, 2, 9, 12, 8, -1, -1},
                                        {2, 3, 4, 10, 12, 9, -1, -1},
                                        {4, 5, 6, 11, 12, 10, -1, -1},
                                        {6, 7, 0, 8, 12, 11, -1, -1}};
constexpr int face_mapT10_full[4][8] = {{0, 5, 4, 3, 2, 1, -1, -1},
                                        {0, 1, 2, 7, 9, 6, -1, -1},
                                        {2, 3, 4, 8, 9, 7, -1, -1},
                                        {4, 5, 0, 6, 9, 8, -1, -1}};
constexpr int face_mapT3[3] = {0, 1, 2};
constexpr int face_mapQ4[4] = {0, 1, 2, 3};
constexpr int face_mapT6[3] = {0, 2, 4};
constexpr int face_mapQ8[4] = {0, 2, 4, 6};

// The first two entries are the ends of the edge; the third is its mid-side node in the quadratic
// tables and -1 in the linear ones. Row j is the same edge in the linear and the quadratic table
// of a shape.
constexpr int edge_mapT4[6][3] = {{0, 1, -1}, {1, 2, -1}, {2, 0, -1},
                                  {0, 3, -1}, {1, 3, -1}, {2, 3, -1}};
constexpr int edge_mapP5[8][3] = {{0, 1, -1}, {1, 2, -1}, {2, 3, -1}, {3, 0, -1},
                                  {0, 4, -1}, {1, 4, -1}, {2, 4, -1}, {3, 4, -1}};
constexpr int edge_mapW6[9][3] = {{2, 0, -1}, {0, 1, -1}, {1, 2, -1}, {5, 3, -1}, {3, 4, -1},
                                  {4, 5, -1}, {2, 5, -1}, {0, 3, -1}, {1, 4, -1}};
constexpr int edge_mapB8[12][3] = {{3, 0, -1}, {3, 7, -1}, {7, 4, -1}, {0, 4, -1},
                                   {1, 2, -1}, {2, 6, -1}, {5, 6, -1}, {1, 5, -1},
                                   {0, 1, -1}, {2, 3, -1}, {6, 7, -1}, {4, 5, -1}};
constexpr int edge_mapT10[6][3] = {{0, 2, 1}, {2, 4, 3}, {4, 0, 5},
                                   {0, 9, 6}, {2, 9, 7}, {4, 9, 8}};
constexpr int edge_mapP13[8][3] = {{0, 2, 1},  {2, 4, 3},  {4, 6, 5},   {6, 0, 7},
                                   {0, 12, 8}, {2, 12, 9}, {4, 12, 10}, {6, 12, 11}};
constexpr int edge_mapW15[9][3] = {{4, 0, 5},    {0, 2, 1},  {2, 4, 3}, {13, 9, 14}, {9, 11, 10},
                                   {11, 13, 12}, {4, 13, 8}, {0, 9, 6}, {2, 11, 7}};
constexpr int edge_mapB20[12][3] = {{6, 0, 7}, {6, 18, 11}, {18, 12, 19}, {0, 12, 8},
                                    {2, 4, 3}, {4, 16, 10}, {14, 16, 15}, {2, 14, 9},
                                    {0, 2, 1}, {4, 6, 5},   {16, 18, 17}, {12, 14, 13}};
constexpr int edge_mapT3[3][2] = {{0, 1}, {1, 2}, {2, 0}};
// Only the ends are listed. The mid-side node of side j sits at position 2 j + 1, which walk_uses
// computes for itself.
constexpr int edge_mapT6[3][2] = {{0, 2}, {2, 4}, {4, 0}};
constexpr int edge_mapQ4[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr int edge_mapQ8[4][2] = {{0, 2}, {2, 4}, {4, 6}, {6, 0}};

// Exactly one of faces4 and faces8 is set in each entry of solid_maps. Which one it is tells
// gbl_fem_faces_edges the row width and whether edges have a third node.
struct SolidMaps {
  int type;
  int nfaces, nedges;
  const int (*faces4)[4]; ///< linear types: the rows; quadratic: null
  const int (*faces8)[8]; ///< quadratic full rows
  const int (*edges)[3];
};

// Returns null for a type that is not one of the eight solids; callers take that as failure.
const SolidMaps *
solid_maps(int type)
{
  static const SolidMaps maps[] = {
      {B8, 6, 12, face_mapB8, nullptr, edge_mapB8},
      {W6, 5, 9, face_mapW6, nullptr, edge_mapW6},
      {P5, 5, 8, face_mapP5, nullptr, edge_mapP5},
      {T4, 4, 6, face_mapT4, nullptr, edge_mapT4},
      {B20, 6, 12, nullptr, face_mapB20_full, edge_mapB20},
      {W15, 5, 9, nullptr, face_mapW15_full, edge_mapW15},
      {P13, 5, 8, nullptr, face_mapP13_full, edge_mapP13},
      {T10, 4, 6, nullptr, face_mapT10_full, edge_mapT10},
  };
  for (const SolidMaps &m : maps)
    if (m.type == type)
      return &m;
  return nullptr;
}

void
no_mesh(Region *r)
{
  fem_message("No mesh in region");
  utl_echo_printf("No mesh in region %d\n", r ? int(r->cnt) : -1);
}

// True for two mesh vertices joined by an edge classified as crack front. The edge is looked up by
// the vertex numbers of the mesh level, not by global node indices, so both nodes need node_type 0
// and a number of at least 0. A pair without an edge in the hash counts as not on the front.
bool
front_edge(const gblElemNodes &a, const gblElemNodes &b)
{
  if (a.msh_node_cnt < 0 || b.msh_node_cnt < 0 || a.node_type != 0 || b.node_type != 0)
    return false;
  char *e = HashEdgeVtsRetrieve(gbl_fem.edge_vts_hash, a.msh_node_cnt, b.msh_node_cnt);
  return e && sas_GetDCedge(reinterpret_cast<Edge *>(e)) == eFrntBdry;
}

// The point a quarter of the way from t to p: with t.x = 0 and p.x = 8 it gives 2, where the
// mid-side node would be at 4.
mshPt3d
quarter(const mshPt3d &t, const mshPt3d &p)
{
  return mshPt3d{t.x + 0.25f * (p.x - t.x), t.y + 0.25f * (p.y - t.y), t.z + 0.25f * (p.z - t.z)};
}

// A quadratic wedge whose lateral edge lies on a crack front: renumbered so that the front runs
// from position 4 to 13, and the mid-side nodes of the four triangle edges that meet the front
// moved to the quarter point nearer it.
void
front_wedge(mshEl3d &el, int f0, int f1)
{
  int p0 = -1, p1 = -1;
  for (int i = 0; i < 15; ++i) {
    if (el.vec_nodes[i] == f0)
      p0 = i;
    if (el.vec_nodes[i] == f1)
      p1 = i;
  }
  const int *perm = nullptr;
  // f0 has to be at the lower position of the pair. A front edge within one of the triangles, or a
  // pair in the opposite order, matches no case and leaves both numbering and coordinates as they
  // were.
  if (p0 == 4 && p1 == 13)
    perm = nullptr;
  else if (p0 == 2 && p1 == 11)
    perm = wedge_from_2_11;
  else if (p0 == 0 && p1 == 9)
    perm = wedge_from_0_9;
  else
    return;
  // The old numbering is copied first because the permutation reads positions that the loop has
  // already overwritten.
  if (perm) {
    int old[15];
    for (int i = 0; i < 15; ++i)
      old[i] = el.vec_nodes[i];
    for (int i = 0; i < 15; ++i)
      el.vec_nodes[i] = old[perm[i]];
  }
  gblElemNodes *g = gbl_fem.global_nodes;
  auto at = [&](int pos) -> gblElemNodes & { return g[el.vec_nodes[pos]]; };
  // Valid only after the renumbering, when 3 and 5 are the neighbours of front node 4, and 12 and
  // 14 those of front node 13. The moved coordinates belong to the shared global nodes, so
  // adjacent elements see them too. They are computed from the corners, not from the current
  // mid-side position, so treating the same edge again from the same front node does not move its
  // node further.
  const mshPt3d t0 = at(4).coord, t1 = at(13).coord;
  at(3).coord = quarter(t0, at(2).coord);
  at(5).coord = quarter(t0, at(0).coord);
  at(12).coord = quarter(t1, at(11).coord);
  at(14).coord = quarter(t1, at(9).coord);
}

void
add_elem_id(gblGroup &g, int id)
{
  fem_room(&g.id, g.cnt, &g.alloc, 256);
  g.id[g.cnt++] = id;
}

// Slot i of elem_group belongs to group i, and the tube regions follow from num_groups on. Groups
// without regions keep an empty slot so that the indices stay aligned. The ids are positions in
// elem_table, so the table must be complete before this runs.
void
define_elem_groups(const std::vector<Region *> &regions)
{
  GblFemModel &g = gbl_fem;
  if (g.num_groups + g.num_grp_reg < 1)
    return;
  g.num_elem_groups = g.num_groups + g.num_grp_reg;
  g.elem_group = fem_alloc<gblGroup>(g.num_elem_groups);
  for (int i = 0; i < g.num_groups; ++i) {
    if (g.group[i].rcnt < 1)
      continue;
    gblGroup &eg = g.elem_group[i];
    std::snprintf(eg.name, sizeof eg.name, "%s", g.group[i].name);
    eg.type = 1;
    for (Region *r : regions) {
      // The group's hash is searched with the cnt of the region returned here, not with the cnt of
      // r itself.
      auto *geo = reinterpret_cast<Region *>(sas_sdm_region(GET_D_G_PTR, arg(r->a_ptr), 0, 0, 0));
      if (!geo || !HashPtrRetrieve(g.group[i].rhash, geo->cnt))
        continue;
      const int m = region_mesh_num(r);
      for (int e = 0; e < g.num_elems; ++e)
        if (g.elem_table[e].msh_num == m)
          add_elem_id(eg, e);
    }
  }
  for (int k = 0; k < g.num_grp_reg; ++k) {
    gblGroup &eg = g.elem_group[g.num_groups + k];
    // crk_num_reg counts from 0 and the name from 1, so crack 0 becomes tube_1.
    std::snprintf(eg.name, sizeof eg.name, "tube_%d", g.crk_num_reg[k] + 1);
    eg.type = 1;
    if (!region_mesh(g.grp_reg[k]))
      continue;
    const int m = region_mesh_num(g.grp_reg[k]);
    for (int e = 0; e < g.num_elems; ++e) {
      const mshEl3d &el = g.elem_table[e];
      if (el.msh_num != m)
        continue;
      // Gathering stops at the first element of another type. After a linear run the region holds
      // W6 or B8 elements, so its first element ends the loop and the group stays empty.
      if (el.elm_type != W15 && el.elm_type != B20)
        break;
      add_elem_id(eg, e);
    }
  }
}

} // namespace

// Works in two passes: the first adds up the elements of all region meshes to size the table once,
// the second fills it. The global node numbers in local_global_node, and for quadratic elements
// the mid-side nodes in local_midnode_hash, must exist beforehand. A region without a mesh is an
// error unless shell_flag is set, in which case it is skipped. Returns 0 on failure, possibly with
// the table partly filled.
int
gbl_fem_define_elems(int quad_flag, int shell_flag)
{
  GblFemModel &g = gbl_fem;
  OnLevel lv(SDM_MODEL);
  const std::vector<Region *> regions = fem_regions();
  long count = 0;
  for (Region *r : regions) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh) {
      no_mesh(r);
      if (!shell_flag)
        return 0;
      continue;
    }
    count += mesh->num_elems;
  }
  // The allocation below takes the total as an int, so a larger one is refused before the cast.
  if (count > 0x7fffffffL)
    return 0;
  fem_free(g.elem_table);
  g.elem_table = fem_alloc<mshEl3d>(int(count));
  g.num_elems = 0;
  // Flags 1 and 3 ask for quadratic elements; any other value gives linear ones.
  const bool quad = quad_flag == 1 || quad_flag == 3;
  for (Region *r : regions) {
    mshMesh3dHandle mesh = region_mesh(r);
    if (!mesh)
      continue;
    const int m = region_mesh_num(r);
    for (int e = 0; e < mesh->num_elems; ++e) {
      const mshEl3d &src = mesh->con_elems[e];
      int pairs = 0;
      // Lists the corner pairs that carry a mid-side node. A null map means the node count is not
      // supported.
      const int(*map)[2] = mid_map_of(src.num_nodes, &pairs);
      if (!map)
        return 0;
      int corner[8];
      for (int c = 0; c < src.num_nodes; ++c) {
        const int local = src.vec_nodes[c];
        if (local < 0 || local >= mesh->num_nodes || m >= g.num_mesh)
          return 0;
        // The table is flat with mesh_max_node entries per mesh: with mesh_max_node 100, local
        // node 5 of mesh 2 is entry 205. A negative entry means the node has no global number, and
        // the element cannot be built.
        corner[c] = g.local_global_node[long(m) * g.mesh_max_node + local];
        if (corner[c] < 0)
          return 0;
      }
      mshEl3d &el = g.elem_table[g.num_elems++];
      el.msh_num = m;
      // Indexed by the number of corners; only 4, 5, 6 and 8 have a type.
      static constexpr int lin_type[9] = {0, 0, 0, 0, T4, P5, W6, 0, B8};
      static constexpr int quad_type[9] = {0, 0, 0, 0, T10, P13, W15, 0, B20};
      if (!quad) {
        el.elm_type = lin_type[src.num_nodes];
        el.num_nodes = src.num_nodes;
        for (int c = 0; c < src.num_nodes; ++c)
          el.vec_nodes[c] = corner[c];
        continue;
      }
      int mid[12];
      int f0 = -1, f1 = -1;
      for (int k = 0; k < pairs; ++k) {
        const int nd0 = src.vec_nodes[map[k][0]], nd1 = src.vec_nodes[map[k][1]];
        // Keyed by mesh number and the local node numbers of the two ends, unlike the front test
        // below, which needs the global ones.
        mid[k] = HashMidNodeRetrieve(g.local_midnode_hash, m, nd0, nd1);
        if (mid[k] < 0)
          return 0;
        const int a = corner[map[k][0]], b = corner[map[k][1]];
        // When several edges of one element lie on the front, the last pair found is kept.
        if (front_edge(g.global_nodes[a], g.global_nodes[b])) {
          f0 = a;
          f1 = b;
        }
      }
      const int *order = src.num_nodes == 4   ? quad_T10
                         : src.num_nodes == 5 ? quad_P13
                         : src.num_nodes == 6 ? quad_W15
                                              : quad_B20;
      el.elm_type = quad_type[src.num_nodes];
      el.num_nodes = src.num_nodes + pairs;
      // A value of 0 or more picks a corner, a negative one a mid-side node: position 3 of
      // quad_T10 holds -2 and so receives mid[1].
      for (int p = 0; p < el.num_nodes; ++p)
        el.vec_nodes[p] = order[p] >= 0 ? corner[order[p]] : mid[-order[p] - 1];
      // Has to follow the filling of vec_nodes, since front_wedge finds the front nodes by
      // searching it.
      if (el.elm_type == W15 && f0 >= 0)
        front_wedge(el, f0, f1);
    }
  }
  define_elem_groups(regions);
  return 1;
}

// Makes one record per element face and per element edge without merging shared ones, so two
// tetrahedra with a common face yield two face records, each with one incident element. Returns 0
// when there are no elements or when an element type is unknown.
int
gbl_fem_faces_edges(void)
{
  GblFemModel &g = gbl_fem;
  if (g.num_elems + g.num_shell_elems < 1)
    return 0;
  // The tables grow in steps of the element count, kept at 1 or more so that a step always adds
  // room.
  const int step_solid = g.num_elems > 0 ? g.num_elems : 1;
  const int step_shell = g.num_shell_elems > 0 ? g.num_shell_elems : 1;
  g.faces_alloc = g.edges_alloc = 0;
  fem_room(&g.face_table, 0, &g.faces_alloc, g.num_elems + g.num_shell_elems);
  fem_room(&g.edge_table, 0, &g.edges_alloc, g.num_elems + g.num_shell_elems);
  g.num_faces = g.num_edges = 0;
  auto on_mesh = [](int node) { return gbl_fem.global_nodes[node].msh_node_cnt != -1; };
  for (int i = 0; i < g.num_elems; ++i) {
    const mshEl3d &el = g.elem_table[i];
    const SolidMaps *sm = solid_maps(el.elm_type);
    if (!sm)
      return 0;
    for (int j = 0; j < sm->nfaces; ++j) {
      int nodes[9], n = 0;
      const int width = sm->faces4 ? 4 : 8;
      for (int k = 0; k < width; ++k) {
        const int pos = sm->faces4 ? sm->faces4[j][k] : sm->faces8[j][k];
        if (pos >= 0)
          nodes[n++] = el.vec_nodes[pos];
      }
      // One node with msh_node_cnt -1, corner or mid-side, is enough to drop the face. The same
      // test drops edges below.
      bool all = true;
      for (int k = 0; k < n; ++k)
        all = all && on_mesh(nodes[k]);
      if (!all)
        continue;
      // Room is made before the reference is taken, because growing the table may move it.
      fem_room(&g.face_table, g.num_faces, &g.faces_alloc, step_solid);
      gblElemFace &f = g.face_table[g.num_faces];
      f = gblElemFace{};
      f.face_num = g.num_faces++;
      f.num_nodes = n;
      for (int k = 0; k < n; ++k)
        f.nodes[k] = nodes[k];
      f.num_incid_elems = 1;
      // Stores the element index and the row number j, the same face number that
      // gbl_fem_face_corners and gbl_fem_face_nodes accept.
      f.incid_elems[0] = EIncid{i, j};
      f.parent_type = -1;
      f.face_bc_num = -1;
      // Type 1 means that the node numbers index global_nodes and the incident element elem_table;
      // type 0, used for shells below, refers to shell_nodes and shell_elems.
      f.elem_type = 1;
    }
    const bool quad = sm->faces8 != nullptr;
    for (int j = 0; j < sm->nedges; ++j) {
      const int n = quad ? 3 : 2;
      int nodes[3];
      for (int k = 0; k < n; ++k)
        nodes[k] = el.vec_nodes[sm->edges[j][k]];
      bool all = true;
      for (int k = 0; k < n; ++k)
        all = all && on_mesh(nodes[k]);
      if (!all)
        continue;
      fem_room(&g.edge_table, g.num_edges, &g.edges_alloc, step_solid);
      gblElemEdge &e = g.edge_table[g.num_edges];
      e = gblElemEdge{};
      e.edge_num = g.num_edges++;
      e.num_nodes = n;
      for (int k = 0; k < n; ++k)
        e.nodes[k] = nodes[k];
      e.num_incid_elems = 1;
      e.incid_elems[0] = EIncid{i, j};
      e.parent_type = -1;
      e.edge_bc_num = -1;
      e.elem_type = 1;
    }
  }
  // Shell records are made without the node test applied to solids. For quadratic shells they hold
  // corners only; walk_uses fetches the mid-side nodes from the element.
  for (int i = 0; i < g.num_shell_elems; ++i) {
    const mshEl3d &el = g.shell_elems[i];
    const int *fmap = nullptr;
    const int(*emap)[2] = nullptr;
    int nf = 0, ne = 0;
    switch (el.elm_type) {
    case 10:
      fmap = face_mapT3, nf = 3, emap = edge_mapT3, ne = 3;
      break;
    case 11:
      fmap = face_mapQ4, nf = 4, emap = edge_mapQ4, ne = 4;
      break;
    case 5:
      fmap = face_mapT6, nf = 3, emap = edge_mapT6, ne = 3;
      break;
    case 6:
      fmap = face_mapQ8, nf = 4, emap = edge_mapQ8, ne = 4;
      break;
    default:
      return 0;
    }
    fem_room(&g.face_table, g.num_faces, &g.faces_alloc, step_shell);
    gblElemFace &f = g.face_table[g.num_faces];
    f = gblElemFace{};
    f.face_num = g.num_faces++;
    f.num_nodes = nf;
    for (int k = 0; k < nf; ++k)
      f.nodes[k] = el.vec_nodes[fmap[k]];
    f.num_incid_elems = 1;
    f.incid_elems[0] = EIncid{i, 0};
    f.parent_type = -1;
    f.face_bc_num = -1;
    f.elem_type = 0;
    for (int j = 0; j < ne; ++j) {
      fem_room(&g.edge_table, g.num_edges, &g.edges_alloc, step_shell);
      gblElemEdge &e = g.edge_table[g.num_edges];
      e = gblElemEdge{};
      e.edge_num = g.num_edges++;
      e.num_nodes = 2;
      e.nodes[0] = el.vec_nodes[emap[j][0]];
      e.nodes[1] = el.vec_nodes[emap[j][1]];
      e.num_incid_elems = 1;
      e.incid_elems[0] = EIncid{i, j};
      e.parent_type = -1;
      e.edge_bc_num = -1;
      e.elem_type = 0;
    }
  }
  return 1;
}

namespace {

const gblElemNodes *
node_of(int elem_type, int n)
{
  const GblFemModel &g = gbl_fem;
  if (elem_type == 1)
    return n >= 0 && n < g.num_global_nodes ? &g.global_nodes[n] : nullptr;
  return n >= 0 && n < g.num_shell_nodes ? &g.shell_nodes[n] : nullptr;
}

} // namespace

// Returns 0 when a corner is no mesh vertex. A result of 1 can still leave *face_ptr null when the
// hash holds no face for these vertices, so callers check both.
int
gbl_fem_get_faceptr(const gblElemFace *face, Face **face_ptr)
{
  if (!face || !face_ptr)
    return 0;
  int ids[4], nc = 0;
  const bool big = face->num_nodes > 4;
  // Faces of more than four nodes are quadratic, with corners at the even places: an 8-node face
  // uses 0, 2, 4, 6 and a 6-node face 0, 2, 4.
  for (int k = 0; k < face->num_nodes && nc < 4; k += big ? 2 : 1) {
    const gblElemNodes *n = node_of(face->elem_type, face->nodes[k]);
    if (!n || n->node_type != 0 || n->msh_node_cnt < 0)
      return 0;
    ids[nc++] = n->msh_node_cnt;
  }
  *face_ptr = reinterpret_cast<Face *>(HashFaceVtsRetrieve(gbl_fem.face_vts_hash, nc, ids));
  return 1;
}

// The first two nodes of a record are the ends of the edge, so a mid-side third node needs no
// special care. As with faces, 1 may come with a null pointer.
int
gbl_fem_get_edgeptr(const gblElemEdge *edge, Edge **edge_ptr)
{
  if (!edge || !edge_ptr)
    return 0;
  const gblElemNodes *a = node_of(edge->elem_type, edge->nodes[0]);
  const gblElemNodes *b = node_of(edge->elem_type, edge->nodes[1]);
  if (!a || !b || a->node_type != 0 || b->node_type != 0 || a->msh_node_cnt < 0 ||
      b->msh_node_cnt < 0)
    return 0;
  *edge_ptr = reinterpret_cast<Edge *>(
      HashEdgeVtsRetrieve(gbl_fem.edge_vts_hash, a->msh_node_cnt, b->msh_node_cnt));
  return 1;
}

// Links each face record to its mesh face and to the geometry entity that face lies on, and
// rebuilds the hash from parent number to face index. Faces without a parent keep their mesh face
// but stay out of the hash. Needs face_table from gbl_fem_faces_edges.
void
gbl_fem_face_incidence(void)
{
  GblFemModel &g = gbl_fem;
  HashFaceParentFree(g.face_parent_hash);
  g.face_parent_hash = NewHashFaceParentTable();
  for (int i = 0; i < g.num_faces; ++i) {
    gblElemFace &f = g.face_table[i];
    Face *mf = nullptr;
    f.msh_face_ptr = nullptr;
    f.parent_type = -1;
    f.parent_ptr = nullptr;
    if (!gbl_fem_get_faceptr(&f, &mf) || !mf)
      continue;
    f.msh_face_ptr = cp(mf);
    sasTopEntity p{};
    // MODEL serves as the mark for no parent: if the query leaves it in place, the face is passed
    // over below.
    p.type = MODEL;
    sas_GetMshFaceParentEntity(mf, GEO, &p);
    if (p.type == MODEL || !p.top.f)
      continue;
    f.parent_type = p.type;
    f.parent_ptr = cp(p.top.f);
    HashFaceParentInsert(g.face_parent_hash, p.top.f->cnt, i);
  }
}

// Does for edges what gbl_fem_face_incidence does for faces, except that no parent hash is kept.
void
gbl_fem_edge_incidence(void)
{
  GblFemModel &g = gbl_fem;
  for (int i = 0; i < g.num_edges; ++i) {
    gblElemEdge &e = g.edge_table[i];
    Edge *me = nullptr;
    e.msh_edge_ptr = nullptr;
    e.parent_type = -1;
    e.parent_ptr = nullptr;
    if (!gbl_fem_get_edgeptr(&e, &me) || !me)
      continue;
    e.msh_edge_ptr = cp(me);
    sasTopEntity p{};
    p.type = MODEL;
    sas_GetMshEdgeParentEntity(me, GEO, &p);
    if (p.type == MODEL || !p.top.e)
      continue;
    e.parent_type = p.type;
    e.parent_ptr = cp(p.top.e);
  }
}

namespace {

// Counts every node's uses first and gives each list its room once: a list that grew in small
// steps would leave the program allocator a trail of small free blocks to search.
struct Counts {
  std::vector<int> elems, edges, faces;
};

// Replaces the lists of every node, with one spare entry and a minimum size: 3 incident elements
// give room for 8, 12 give room for 13. The counters go back to 0 because the filling pass uses
// them as write positions.
void
give_room(gblElemNodes *nodes, int n, const Counts &c)
{
  for (int i = 0; i < n; ++i) {
    gblElemNodes &x = nodes[i];
    fem_free(x.incid_elems);
    fem_free(x.incid_edges);
    fem_free(x.incid_faces);
    x.num_incid_elems = x.num_incid_edges = x.num_incid_faces = 0;
    x.num_ielems_alloc = std::max(8, c.elems[size_t(i)] + 1);
    x.num_iedges_alloc = std::max(5, c.edges[size_t(i)] + 1);
    x.num_ifaces_alloc = std::max(5, c.faces[size_t(i)] + 1);
    x.incid_elems = fem_alloc<EIncid>(x.num_ielems_alloc);
    x.incid_edges = fem_alloc<int>(x.num_iedges_alloc);
    x.incid_faces = fem_alloc<int>(x.num_ifaces_alloc);
  }
}

// The quadratic shell element of a shell face or edge record (T6 or Q8), or null.
const mshEl3d *
quadratic_shell_of(int elem_type, const EIncid &owner)
{
  const GblFemModel &g = gbl_fem;
  if (elem_type != 0 || owner.elem < 0 || owner.elem >= g.num_shell_elems)
    return nullptr;
  const mshEl3d &el = g.shell_elems[owner.elem];
  return (el.elm_type == 5 || el.elm_type == 6) && el.num_nodes >= 6 ? &el : nullptr;
}

// Walks every use of a node by an element, edge or face: visit(solid, node, kind, item, pos)
// with kind 0 element, 1 edge, 2 face. A shell face or edge record holds the corner nodes of
// its quadratic element only; the element's mid-side nodes (odd positions, side j's at 2 j + 1)
// count as uses of its face and of their side's edge, so that conditions of the geometry face
// or edge reach them as they reach the mid-side nodes of solid faces.
template <class Visit>
void
walk_uses(Visit visit)
{
  const GblFemModel &g = gbl_fem;
  for (int j = 0; j < g.num_elems; ++j)
    for (int k = 0; k < g.elem_table[j].num_nodes; ++k)
      visit(true, g.elem_table[j].vec_nodes[k], 0, j, k);
  for (int j = 0; j < g.num_shell_elems; ++j)
    for (int k = 0; k < g.shell_elems[j].num_nodes; ++k)
      visit(false, g.shell_elems[j].vec_nodes[k], 0, j, k);
  for (int i = 0; i < g.num_edges; ++i) {
    const gblElemEdge &e = g.edge_table[i];
    for (int k = 0; k < e.num_nodes; ++k)
      visit(e.elem_type == 1, e.nodes[k], 1, i, k);
    const mshEl3d *el =
        e.num_incid_elems > 0 ? quadratic_shell_of(e.elem_type, e.incid_elems[0]) : nullptr;
    // Side 2 of a Q8 shell has its mid-side node at position 5. The value -1 stands for no
    // quadratic shell and skips the visit.
    const int mid = el ? 2 * e.incid_elems[0].type_id + 1 : -1;
    if (el && mid > 0 && mid < el->num_nodes)
      visit(false, el->vec_nodes[mid], 1, i, e.num_nodes);
  }
  for (int i = 0; i < g.num_faces; ++i) {
    const gblElemFace &f = g.face_table[i];
    for (int k = 0; k < f.num_nodes; ++k)
      visit(f.elem_type == 1, f.nodes[k], 2, i, k);
    const mshEl3d *el =
        f.num_incid_elems > 0 ? quadratic_shell_of(f.elem_type, f.incid_elems[0]) : nullptr;
    // Mid-side nodes are numbered on after the corners of the record: a T6 face has 3 corners, so
    // positions 1, 3 and 5 are visited as 3, 4 and 5.
    for (int k = 1; el && k < el->num_nodes; k += 2)
      visit(false, el->vec_nodes[k], 2, i, f.num_nodes + k / 2);
  }
}

} // namespace

// Runs the same walk twice, first to count and then to fill. Both passes must visit the same uses
// and reject the same node numbers, because the second one writes without checking the room.
void
gbl_fem_node_incidence(void)
{
  GblFemModel &g = gbl_fem;
  Counts solid, shell;
  for (Counts *c : {&solid, &shell}) {
    const size_t n = size_t(c == &solid ? g.num_global_nodes : g.num_shell_nodes);
    c->elems.assign(n, 0);
    c->edges.assign(n, 0);
    c->faces.assign(n, 0);
  }
  walk_uses([&](bool is_solid, int node, int kind, int, int) {
    Counts &c = is_solid ? solid : shell;
    if (node < 0 || size_t(node) >= c.elems.size())
      return;
    ++(kind == 0 ? c.elems : kind == 1 ? c.edges : c.faces)[size_t(node)];
  });
  give_room(g.global_nodes, g.num_global_nodes, solid);
  give_room(g.shell_nodes, g.num_shell_nodes, shell);
  walk_uses([&](bool is_solid, int node, int kind, int item, int pos) {
    const int n = is_solid ? g.num_global_nodes : g.num_shell_nodes;
    if (node < 0 || node >= n)
      return;
    gblElemNodes &x = (is_solid ? g.global_nodes : g.shell_nodes)[node];
    // The count is also the next free entry, so lists keep the order of the walk.
    if (kind == 0)
      x.incid_elems[x.num_incid_elems++] = EIncid{item, pos};
    else if (kind == 1)
      x.incid_edges[x.num_incid_edges++] = item;
    else
      x.incid_faces[x.num_incid_faces++] = item;
  });
}

// The order matters: the face and edge steps need the records made first, and the node step reads
// those records as well. The later steps run even if the first fails, and the result reports the
// first one only.
int
gbl_fem_define_incidence(void)
{
  const int ok = gbl_fem_faces_edges();
  gbl_fem_face_incidence();
  gbl_fem_edge_incidence();
  gbl_fem_node_incidence();
  return ok;
}

namespace {

// c must be a different array from a and b, since its entries are written while the inputs are
// still being read.
void
VectCross(const double a[3], const double b[3], double c[3])
{
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

double
VectDot(const double a[3], const double b[3])
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// 1 when (a x b) . c > 0 for b = p1 - p0, a = p[ia] - p0, c = p[ic] - p0, else 2; 0 for a node
// outside the table.
int
flavor(const mshEl3d *el, int ia, int ic)
{
  // Tells the two orientations of an element apart. With p0 at the origin, b = (1,0,0) and a =
  // (0,1,0), a x b is (0,0,-1); c = (0,0,1) then gives -1 and the answer 2, while c = (0,0,-1)
  // gives 1. A flat element with product 0 also answers 2. Nodes are taken from global_nodes, so
  // this is for solid elements.
  if (!el)
    return 0;
  double p[3][3];
  const int which[4] = {0, 1, ia, ic};
  double q[4][3];
  for (int k = 0; k < 4; ++k) {
    const int n = el->vec_nodes[which[k]];
    if (n < 0 || n >= gbl_fem.num_global_nodes)
      return 0;
    const mshPt3d &c = gbl_fem.global_nodes[n].coord;
    q[k][0] = c.x;
    q[k][1] = c.y;
    q[k][2] = c.z;
  }
  for (int d = 0; d < 3; ++d) {
    p[0][d] = q[2][d] - q[0][d]; // a
    p[1][d] = q[1][d] - q[0][d]; // b
    p[2][d] = q[3][d] - q[0][d]; // c
  }
  double axb[3];
  VectCross(p[0], p[1], axb);
  return VectDot(axb, p[2]) > 0 ? 1 : 2;
}

} // namespace

// Compares the base, seen through corners 0, 1 and 2, with the direction to the apex at position
// 4.
int
gbl_fem_p5elem_flavor(const mshEl3d *elem)
{
  return flavor(elem, 2, 4);
}

// Position 3 is the corner joined to corner 0 in the opposite triangle, so it gives the direction
// across the wedge.
int
gbl_fem_w6elem_flavor(const mshEl3d *elem)
{
  return flavor(elem, 2, 3);
}

// Corners 1, 3 and 4 are the three neighbours of corner 0 in a brick.
int
gbl_fem_b8elem_flavor(const mshEl3d *elem)
{
  return flavor(elem, 3, 4);
}

namespace {

// Corner positions only, for linear and quadratic types alike, whereas solid_maps holds full rows
// for the quadratic ones.
struct CornerRows {
  int type;
  int nfaces;
  const int (*rows)[4];
};

const CornerRows *
corner_rows(int type)
{
  static const CornerRows rows[] = {
      {B8, 6, face_mapB8}, {B20, 6, face_mapB20}, {W6, 5, face_mapW6}, {W15, 5, face_mapW15},
      {P5, 5, face_mapP5}, {P13, 5, face_mapP13}, {T4, 4, face_mapT4}, {T10, 4, face_mapT10},
  };
  for (const CornerRows &r : rows)
    if (r.type == type)
      return &r;
  return nullptr;
}

} // namespace

// A type without corner rows has 0 faces, so a loop over the result simply does nothing.
int
gbl_fem_num_faces(int elm_type)
{
  const CornerRows *r = corner_rows(elm_type);
  return r ? r->nfaces : 0;
}

// Writes positions within the element's vec_nodes, not node numbers, and returns how many: face 1
// of a W15 gives 11, 9, 13 and returns 3. Entries past that count are left untouched. An unknown
// type or face number returns 0.
int
gbl_fem_face_corners(int elm_type, int face, int corners[4])
{
  const CornerRows *r = corner_rows(elm_type);
  if (!r || face < 0 || face >= r->nfaces)
    return 0;
  int n = 0;
  for (int k = 0; k < 4 && r->rows[face][k] >= 0; ++k)
    corners[n++] = r->rows[face][k];
  return n;
}

// Serves quadratic types only; a linear type has no full rows and returns 0. Corners and mid-side
// nodes alternate around the face: face 0 of a T10 gives 0, 5, 4, 3, 2, 1 and returns 6.
int
gbl_fem_face_nodes(int elm_type, int face, int nodes[8])
{
  const SolidMaps *sm = solid_maps(elm_type);
  if (!sm || !sm->faces8 || face < 0 || face >= sm->nfaces)
    return 0;
  int n = 0;
  for (int k = 0; k < 8 && sm->faces8[face][k] >= 0; ++k)
    nodes[n++] = sm->faces8[face][k];
  return n;
}
