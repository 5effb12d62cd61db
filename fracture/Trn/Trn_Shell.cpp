// The boundary of the solid elements of an imported model as a geometry file: its unique faces,
// edges and nodes, the faces that facets cut out, and the writing of the patches.
#include "Trn/Trn.h"
#include "Trn/Trn_Hash.h"
#include "Trn/trn_int.h"

#include "Utl/hash.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Besides sizing the arrays of FaceMap, this count sets the reservation and the hash table size in
// BuildFullFaces, so an element kind with more faces needs it raised.
constexpr int kMaxFaces = 6;

// For face f only the first size[f] entries of pos[f] count. The fourth entry of a triangle is a
// zero left by the initializer, not a corner.
struct FaceMap {
  int num_faces;
  int size[kMaxFaces];
  int pos[kMaxFaces][4];
};

// Local corner positions of the faces of each element kind, in the order the faces are listed.
constexpr FaceMap kTet = {4, {3, 3, 3, 3}, {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 2, 1}}};
constexpr FaceMap kPyramid = {
    5, {4, 3, 3, 3, 3}, {{0, 1, 2, 3}, {0, 4, 1}, {0, 3, 4}, {1, 4, 2}, {2, 4, 3}}};
constexpr FaceMap kWedge = {
    5, {3, 3, 4, 4, 4}, {{0, 1, 2}, {4, 3, 5}, {1, 4, 5, 2}, {4, 1, 0, 3}, {3, 0, 2, 5}}};
constexpr FaceMap kHex = {
    6,
    {4, 4, 4, 4, 4, 4},
    {{0, 1, 2, 3}, {4, 5, 1, 0}, {2, 1, 5, 6}, {3, 2, 6, 7}, {6, 5, 4, 7}, {7, 4, 0, 3}}};
// A ten-node tetrahedron that kept all its nodes: corners at 0, 2, 4 and 9.
constexpr FaceMap kTet10 = {4, {3, 3, 3, 3}, {{0, 2, 9}, {2, 4, 9}, {4, 0, 9}, {0, 4, 2}}};

const FaceMap *
face_map(int num_nodes)
{
  // A count without a map, such as the 0 of a skipped or rejected element, gives null, and
  // BuildFullFaces then adds no face for that element.
  switch (num_nodes) {
  case 4:
    return &kTet;
  case 5:
    return &kPyramid;
  case 6:
    return &kWedge;
  case 8:
    return &kHex;
  // Elements of type 10 arrive here with 4 nodes, because build_connectivity has already reduced
  // them; this case takes an element of another type whose own count is ten.
  case 10:
    return &kTet10;
  default:
    return nullptr;
  }
}

// Corner positions kept of the quadratic solids.
constexpr int kHex20[] = {0, 2, 4, 6, 12, 14, 16, 18};
// Corners and midside nodes alternate around each triangular end. The first end takes positions 0
// to 5 and three nodes between the ends take 6 to 8, so the second end starts at 9.
constexpr int kWedge15[] = {0, 2, 4, 9, 11, 13};
constexpr int kPyramid13[] = {0, 2, 4, 6, 12};
constexpr int kTet10Corners[] = {0, 2, 4, 9};

template <size_t N>
void
keep_corners(const ElemInfo &e, const int (&pos)[N], Conn3d *c)
{
  // The corners are packed to the front, so a 20-node solid ends with num_nodes 8 and shares the
  // face map of the eight-node one.
  c->num_nodes = static_cast<int>(N);
  for (size_t k = 0; k < N; k++)
    c->nodes[k] = e.n[pos[k]];
}

// The key array of a face (or of the first count nodes of it).
void
face_key(const Conn2d &f, int *key)
{
  // The key needs room for num_nodes + 1 entries. It is a copy because the hash functions sort
  // their key array in place, while the face has to keep its winding for the normals and the
  // written patches.
  key[0] = f.num_nodes;
  for (int k = 0; k < f.num_nodes; k++)
    key[k + 1] = f.nodes[k];
}

// State passed from step to step. The position of a face in full is its key in face_tbl, so full
// must not be reordered or shortened while the table is in use. The destructor frees both tables,
// so a Work goes by reference; a copy would free them twice.
struct Work {
  FEMData *fem = nullptr;
  std::vector<Conn3d> conn;
  std::vector<Conn2d> full;
  TrnHashTable face_tbl = nullptr;
  HashTable cm = nullptr;
  std::vector<Conn2d> unique;
  // Counted over full, faces shared by two elements included, so they tell whether the mesh has
  // both shapes, not how many boundary faces there are.
  int num_tri = 0, num_quad = 0;
  ~Work()
  {
    TrnHashFree(face_tbl);
    HashFree(cm);
  }
};

bool
node_ok(const FEMData *fem, int node)
{
  // Node numbers are direct indices into the coordinate array, so the valid range is 0 to num_node
  // - 1. This also keeps real nodes non-negative, which frees -1 to serve as a mark in the face
  // lists.
  return node >= 0 && node < fem->num_node;
}

// Corner connectivity of every element; an element naming a node outside the node table is
// reported and contributes nothing, so that no later step reads past the coordinates.
void
build_connectivity(Work &w)
{
  FEMData *fem = w.fem;
  w.conn.assign(static_cast<size_t>(std::max(fem->num_elem, 0)), Conn3d{});
  for (int i = 0; i < fem->num_elem; i++) {
    const ElemInfo &e = fem->elem_info[i];
    Conn3d &c = w.conn[i];
    // These two types keep the zero count set by the assign above and so yield no faces.
    if (e.type == 1 || e.type == 2)
      continue;
    switch (e.type) {
    case 20:
      keep_corners(e, kHex20, &c);
      break;
    case 15:
      keep_corners(e, kWedge15, &c);
      break;
    case 13:
      keep_corners(e, kPyramid13, &c);
      break;
    case 10:
      keep_corners(e, kTet10Corners, &c);
      break;
    default:
      // The clamp bounds the copy whatever ncnt holds: a negative count becomes 0 and one above 20
      // copies 20 nodes, for which face_map has no entry.
      c.num_nodes = std::clamp(e.ncnt, 0, 20);
      for (int k = 0; k < c.num_nodes; k++)
        c.nodes[k] = e.n[k];
    }
    for (int k = 0; k < c.num_nodes; k++)
      if (!node_ok(fem, c.nodes[k])) {
        utl_echo_printf("Invalid node id %d\n", c.nodes[k]);
        // One bad node drops the whole element. Its neighbours then find no partner for the faces
        // they shared with it, and those faces count as boundary.
        c.num_nodes = 0;
        break;
      }
  }
}

// Every face of every element, its node set stored under its index.
void
BuildFullFaces(Work &w)
{
  w.full.reserve(w.conn.size() * kMaxFaces);
  w.face_tbl = TrnNewHashTableSized(static_cast<long>(w.conn.size()) * kMaxFaces);
  for (const Conn3d &c : w.conn) {
    const FaceMap *map = face_map(c.num_nodes);
    if (!map)
      continue;
    for (int f = 0; f < map->num_faces; f++) {
      Conn2d face{};
      face.num_nodes = map->size[f];
      for (int k = 0; k < face.num_nodes; k++)
        face.nodes[k] = c.nodes[map->pos[f][k]];
      int key[TRN_HASH_MAX_NODES + 1];
      face_key(face, key);
      // The key is the size before push_back, which is the position the face is about to take.
      TrnHashInsert(w.face_tbl, static_cast<int>(w.full.size()), key);
      w.full.push_back(face);
    }
  }
}

bool
all_component_nodes(const Work &w, const Conn2d &f)
{
  // Without a component node list no face is retained.
  if (!w.cm)
    return false;
  for (int k = 0; k < f.num_nodes; k++)
    if (HashRetrieve(w.cm, f.nodes[k]) < 0)
      return false;
  return true;
}

// A face found twice is shared by two elements and lies inside; the others bound the mesh.
void
BuildUniqueFaces(Work &w)
{
  const int n = static_cast<int>(w.full.size());
  for (int i = 0; i < n; i++) {
    Conn2d &f = w.full[i];
    (f.num_nodes == 3 ? w.num_tri : w.num_quad)++;
    // Set when an earlier face paired with this one. The count above comes first, so paired faces
    // are still tallied.
    if (f.nodes[0] == -1)
      continue;
    int key[TRN_HASH_MAX_NODES + 1], indx = 0;
    face_key(f, key);
    // Passing i as the key excludes the face's own record. The search gives the newest match: for
    // equal faces at 3, 8 and 12, face 3 pairs with 12 and both go, then 8 finds no partner and
    // stays as boundary.
    const int dup = TrnHashDuplicate(w.face_tbl, i, key, &indx);
    if (dup >= 0) {
      // Both records leave the table, so a later face with the same nodes cannot pair with one
      // already used. Equal sets share a bucket, hence one indx for both.
      TrnHashDelete(w.face_tbl, i, indx);
      TrnHashDelete(w.face_tbl, dup, indx);
      f.nodes[0] = -1;
      w.full[dup].nodes[0] = -1;
      continue;
    }
    Conn2d u = f;
    u.retain = all_component_nodes(w, f) ? 1 : 0;
    w.unique.push_back(u);
  }
}

// A boundary quadrilateral that meets the triangles of a neighbouring element: each half it
// shares with a boundary triangle is inside, and the other half of that split stays.
void
resolve_mixed_faces(Work &w)
{
  std::vector<TriFace> halves;
  TrnHashTable tri_tbl = TrnNewHashTableSized(4L * static_cast<long>(w.unique.size()));
  const int nu = static_cast<int>(w.unique.size());
  for (int q = 0; q < nu; q++) {
    const Conn2d &f = w.unique[q];
    if (f.num_nodes != 4)
      continue;
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2], d = f.nodes[3];
    // Both diagonals are tried, as the neighbour may have split the quadrilateral either way. With
    // nodes 10, 11, 12, 13, type 1 gives 10-11-12 and 10-12-13, and type 2 gives 10-11-13 and
    // 11-12-13.
    const int split[4][4] = {{1, a, b, c}, {1, a, c, d}, {2, a, b, d}, {2, b, c, d}};
    for (const auto &s : split) {
      TriFace t{q, s[0], {s[1], s[2], s[3]}};
      std::sort(t.nodes, t.nodes + 3);
      int key[4] = {3, t.nodes[0], t.nodes[1], t.nodes[2]};
      TrnHashInsert(tri_tbl, static_cast<int>(halves.size()), key);
      halves.push_back(t);
    }
  }
  std::vector<char> marked(static_cast<size_t>(nu), 0);
  for (int t = 0; t < nu; t++) {
    const Conn2d &f = w.unique[t];
    if (f.num_nodes != 3 || marked[t])
      continue;
    int key[4] = {3, f.nodes[0], f.nodes[1], f.nodes[2]}, indx = 0;
    // No half is stored under -1: every half is a candidate.
    const int h = TrnHashDuplicate(tri_tbl, -1, key, &indx);
    if (h < 0)
      continue;
    marked[t] = 1;
    marked[halves[h].indx] = 1;
    // The mark says this half is covered by a triangle. If 10-11-12 is matched, the quadrilateral
    // and the triangle both go and 10-12-13 is added below; if 10-12-13 is matched too, nothing
    // remains to add.
    halves[h].nodes[0] = -1;
  }
  TrnHashFree(tri_tbl);

  std::vector<Conn2d> faces;
  for (int i = 0; i < nu; i++)
    if (!marked[i])
      faces.push_back(w.unique[i]);
  for (const TriFace &h : halves) {
    if (h.nodes[0] != -1)
      continue;
    // The two halves of one split share indx and type, which is how the partner is found. The
    // whole list is scanned for each matched half, so the cost grows with matches times halves.
    for (const TriFace &o : halves)
      if (&o != &h && o.indx == h.indx && o.type == h.type && o.nodes[0] != -1) {
        Conn2d tri{};
        tri.num_nodes = 3;
        tri.nodes[0] = o.nodes[0];
        tri.nodes[1] = o.nodes[2];
        tri.nodes[2] = o.nodes[1];
        faces.push_back(tri);
      }
  }
  w.unique.swap(faces);
}

// The edges of the boundary faces, each pair sorted and stored under its index.
std::vector<Conn1d>
BuildFullEdges(const std::vector<Conn2d> &faces, TrnHashTable tbl)
{
  std::vector<Conn1d> edges;
  edges.reserve(faces.size() * 4);
  for (const Conn2d &f : faces)
    for (int k = 0; k < f.num_nodes; k++) {
      Conn1d e{};
      // The smaller node goes first, so the two faces along an edge, which may run it in opposite
      // directions, give equal pairs. The modulo closes the loop: a triangle gives 0-1, 1-2 and
      // 2-0.
      e.nodes[0] = std::min(f.nodes[k], f.nodes[(k + 1) % f.num_nodes]);
      e.nodes[1] = std::max(f.nodes[k], f.nodes[(k + 1) % f.num_nodes]);
      int key[3] = {2, e.nodes[0], e.nodes[1]};
      TrnHashInsert(tbl, static_cast<int>(edges.size()), key);
      edges.push_back(e);
    }
  return edges;
}

// Each edge not yet marked marks one other occurrence of its pair and is counted once.
std::vector<Conn1d>
BuildUniqueEdges(std::vector<Conn1d> &edges, TrnHashTable tbl)
{
  std::vector<Conn1d> unique;
  const int n = static_cast<int>(edges.size());
  for (int i = 0; i < n; i++) {
    if (edges[i].retain)
      continue;
    int key[3] = {2, edges[i].nodes[0], edges[i].nodes[1]}, indx = 0;
    const int dup = TrnHashDuplicate(tbl, i, key, &indx);
    if (dup >= 0) {
      // Here retain serves as an "already counted" flag, unlike in Conn2d, where it is written to
      // the file.
      edges[dup].retain = 1;
      TrnHashDelete(tbl, dup, indx);
    }
    TrnHashDelete(tbl, i, indx);
    unique.push_back(edges[i]);
  }
  return unique;
}

std::vector<int>
BuildFullNodes(const std::vector<Conn1d> &edges, TrnHashTable tbl)
{
  std::vector<int> nodes;
  nodes.reserve(edges.size() * 2);
  for (const Conn1d &e : edges)
    for (int node : e.nodes) {
      if (node < 0) {
        utl_echo_printf("Invalid node id %d\n", node);
        continue;
      }
      // Two entries are enough, since the hash functions touch only elements 0 to n of a key
      // array.
      int key[2] = {1, node};
      TrnHashInsert(tbl, static_cast<int>(nodes.size()), key);
      nodes.push_back(node);
    }
  return nodes;
}

int
BuildUniqueNodes(const std::vector<int> &nodes, TrnHashTable tbl)
{
  std::vector<char> marked(nodes.size(), 0);
  int count = 0;
  const int n = static_cast<int>(nodes.size());
  for (int i = 0; i < n; i++) {
    if (marked[i])
      continue;
    int indx = 0;
    // A node usually ends several edges, so all its other occurrences are removed before it is
    // counted. For one node at 0, 3 and 5, pass 0 removes 5, then 3, and the count rises by one.
    for (;;) {
      int key[2] = {1, nodes[i]};
      const int dup = TrnHashDuplicate(tbl, i, key, &indx);
      if (dup < 0)
        break;
      marked[dup] = 1;
      TrnHashDelete(tbl, dup, indx);
    }
    TrnHashDelete(tbl, i, indx);
    count++;
  }
  return count;
}

// The results are only echoed. It has to run before cut_out_facets, which zeroes the node counts
// of the faces it removes; those faces are therefore included in the totals.
void
count_edges_and_nodes(const std::vector<Conn2d> &faces)
{
  TrnHashTable edge_tbl = TrnNewHashTableSized(4L * static_cast<long>(faces.size()));
  utl_echo_printf("Full Edges of Unique Faces : \n");
  std::vector<Conn1d> edges = BuildFullEdges(faces, edge_tbl);
  utl_echo_printf("%d Full Edges : \n", static_cast<int>(edges.size()));
  utl_echo_printf("Unique Edges : \n");
  const std::vector<Conn1d> unique = BuildUniqueEdges(edges, edge_tbl);
  utl_echo_printf("%d Unique Edges : \n", static_cast<int>(unique.size()));
  TrnHashFree(edge_tbl);

  TrnHashTable node_tbl = TrnNewHashTableSized(2L * static_cast<long>(unique.size()));
  utl_echo_printf("Full Nodes of Unique Edges : \n");
  const std::vector<int> nodes = BuildFullNodes(unique, node_tbl);
  utl_echo_printf("%d Full Nodes : \n", static_cast<int>(nodes.size()));
  utl_echo_printf("Unique Nodes : \n");
  const int num_nodes = BuildUniqueNodes(nodes, node_tbl);
  utl_echo_printf("%d Unique Nodes : \n", num_nodes);
  TrnHashFree(node_tbl);
}

// A facet is usable when its grid is there and names only nodes of the table.
bool
facet_ok(const FEMData *fem, const FacetInfo &fc)
{
  // The grid has n + 1 rows of m + 1 nodes, so both loops below run to the bound inclusive.
  if (fc.n < 1 || fc.m < 1 || !fc.node_ids)
    return false;
  for (int i = 0; i <= fc.n; i++) {
    if (!fc.node_ids[i])
      return false;
    for (int j = 0; j <= fc.m; j++)
      if (!node_ok(fem, fc.node_ids[i][j]))
        return false;
  }
  return true;
}

// The boundary faces inside a facet's grid give way to the facet and decide its orientation.
void
cut_out_facets(Work &w, const Coords *coords)
{
  FEMData *fem = w.fem;
  for (int l = 0; l < fem->num_facet && fem->facet; l++) {
    FacetInfo &fc = fem->facet[l];
    if (!facet_ok(fem, fc))
      continue;
    HashTable grid = NewHashTable();
    for (int i = 0; i <= fc.n; i++)
      for (int j = 0; j <= fc.m; j++)
        HashInsert(grid, fc.node_ids[i][j]);
    double gn[3];
    GeoCross(coords[fc.node_ids[0][0]].coord, coords[fc.node_ids[0][fc.m]].coord,
             coords[fc.node_ids[fc.n][0]].coord, gn);
    for (Conn2d &f : w.unique) {
      if (f.num_nodes <= 0)
        continue;
      bool inside = true;
      for (int k = 0; k < f.num_nodes && inside; k++)
        inside = HashRetrieve(grid, f.nodes[k]) >= 0;
      if (!inside)
        continue;
      // A zero count marks the face as removed; it stays in the list and the writer skips it. The
      // node numbers remain, and the normal below still reads them.
      f.num_nodes = 0;
      // (P2 - P0) x (P1 - P0): the normal of the face as it is written.
      double fn[3];
      GeoCross(coords[f.nodes[0]].coord, coords[f.nodes[2]].coord, coords[f.nodes[1]].coord, fn);
      // Each face inside the grid overwrites dir, so the last one decides. The value lives in the
      // caller's facet table, and write_facet depends on it.
      fc.dir = GeoDot(fn, gn) > 0 ? 1 : 0;
    }
    HashFree(grid);
  }
}

void
point_line(FILE *fp, double x, double y, double z)
{
  // Nine significant digits keep every float coordinate as it was.
  fprintf(fp, "%.9g %.9g %.9g\n", x, y, z);
}

void
write_facet(FILE *fp, const FacetInfo &fc, int l, const Coords *coords)
{
  // e is the number of index pairs listed after the points: the rim of the grid without its four
  // corners. For n = 3 and m = 2 it is 6, and a 1 by 1 grid has none.
  const int n = fc.n, m = fc.m, e = 2 * (n + m - 2);
  auto point = [&](int i, int j) {
    const double *c = coords[fc.node_ids[i][j]].coord;
    point_line(fp, c[0], c[1], c[2]);
  };
  if (fc.dir != 0) {
    fprintf(fp, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, n, m, e);
    for (int j = 0; j <= m; j++)
      for (int i = 0; i <= n; i++)
        point(i, j);
    for (int k = 1; k < m; k++)
      fprintf(fp, "%d %d\n", 0, k);
    for (int k = 1; k < n; k++)
      fprintf(fp, "%d %d\n%d %d\n", k, 0, k, m);
    for (int k = 1; k < m; k++)
      fprintf(fp, "%d %d\n", n, k);
  } else {
    // Here j runs fastest instead of i, which swaps the two grid directions and so turns the
    // normal over. Running both backwards is a half turn and does not undo that. The index pairs
    // are swapped to match.
    fprintf(fp, "%s_%d\t%d\t%d\n%d %d %d\n", "replacement", l, 2, 0, m, n, e);
    for (int i = n; i >= 0; i--)
      for (int j = m; j >= 0; j--)
        point(i, j);
    for (int k = 1; k < m; k++)
      fprintf(fp, "%d %d\n", k, 0);
    for (int k = 1; k < m; k++)
      fprintf(fp, "%d %d\n", k, n);
    for (int k = 1; k < n; k++)
      fprintf(fp, "%d %d\n", 0, k);
    for (int k = 1; k < n; k++)
      fprintf(fp, "%d %d\n", m, k);
  }
}

} // namespace

void
Trn_ConnToShell_Help(FEMData *fem_data,
                     int *num_unique,
                     Conn2dList *unique_faces,
                     CoordList *coords)
{
  // Its tables are released on return, so what the caller receives is copied into separate
  // allocations, to be freed with utl_free.
  Work w;
  w.fem = fem_data;
  build_connectivity(w);

  const int nn = std::max(fem_data->num_node, 0);
  auto *xyz =
      static_cast<Coords *>(utl_calloc(static_cast<size_t>(std::max(nn, 1)), sizeof(Coords)));
  for (int i = 0; i < nn; i++) {
    const NodeInfo &p = fem_data->node_info[i];
    xyz[i] = Coords{1, {p.x, p.y, p.z}};
  }

  utl_echo_printf("Full Faces : \n");
  BuildFullFaces(w);
  utl_echo_printf("%d Full Faces : \n", static_cast<int>(w.full.size()));

  if (fem_data->num_cm > 0 && fem_data->cm_id) {
    // Must be filled before BuildUniqueFaces, which sets retain from it.
    w.cm = NewHashTable();
    for (int i = 0; i < fem_data->num_cm; i++)
      HashInsert(w.cm, fem_data->cm_id[i]);
  }

  utl_echo_printf("Unique Faces : \n");
  BuildUniqueFaces(w);
  if (w.num_tri > 0 && w.num_quad > 0)
    resolve_mixed_faces(w);
  utl_echo_printf("%d Unique Faces : \n", static_cast<int>(w.unique.size()));

  count_edges_and_nodes(w.unique);
  cut_out_facets(w, xyz);

  const int nu = static_cast<int>(w.unique.size());
  auto *faces =
      static_cast<Conn2d *>(utl_calloc(static_cast<size_t>(std::max(nu, 1)), sizeof(Conn2d)));
  // The data pointer of an empty vector may be null, which memcpy must not be given even for zero
  // bytes.
  if (nu > 0)
    std::memcpy(faces, w.unique.data(), sizeof(Conn2d) * static_cast<size_t>(nu));
  *num_unique = nu;
  *unique_faces = faces;
  *coords = xyz;
}

int
trn_shell_to_geometry(int dim,
                      int num_faces,
                      Conn2dList unique_faces,
                      CoordList coords,
                      FEMData *fem_data,
                      const char *fname)
{
  (void)dim; // solids only: every face is an exterior patch
  std::vector<FEMPatch> patches;
  for (int i = 0; i < num_faces; i++) {
    const Conn2d &f = unique_faces[i];
    // Drops the faces that cut_out_facets emptied.
    if (f.num_nodes != 3 && f.num_nodes != 4)
      continue;
    FEMPatch p{};
    auto pt = [&](int node) {
      const double *c = coords[node].coord;
      return GeoPoint{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    };
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2];
    if (f.num_nodes == 3) {
      // The winding is reversed here: stored nodes 5, 6, 7 become face_5_7_6, with the points in
      // that order. The face normal in cut_out_facets assumes the same reversal.
      snprintf(p.name, sizeof p.name, "face_%d_%d_%d", a, c, b);
      p.patch_type = 0;
      p.num_coord = 3;
      p.coords[0] = pt(a);
      p.coords[1] = pt(c);
      p.coords[2] = pt(b);
    } else {
      const int d = f.nodes[3];
      snprintf(p.name, sizeof p.name, "face_%d_%d_%d_%d", a, d, c, b);
      p.patch_type = 2;
      p.num_coord = 4;
      // The points form a 2 by 2 grid, not a loop, so the corner opposite a comes last. Nodes 5,
      // 6, 7, 8 are named 5_8_7_6, held as 5, 8, 6, 7 and written as 5, 6, 8, 7.
      p.coords[0] = pt(a);
      p.coords[1] = pt(d);
      p.coords[2] = pt(b);
      p.coords[3] = pt(c);
      p.num_u = p.num_v = 2;
    }
    p.retain = f.retain;
    patches.push_back(p);
  }

  TrnOutFile out;
  if (!trn_out_open(fname, &out)) {
    utl_echo_printf("Error opening file\n");
    return 0;
  }
  FILE *fp = out.fp;
  fprintf(fp, "%f  Version_3\n", 0.001);
  for (const FEMPatch &p : patches) {
    const GeoPoint *c = p.coords;
    if (p.patch_type == 0) {
      fprintf(fp, "%s\t%d\t%d\n%d\n", p.name, 1, p.retain, 3);
      for (int k = 0; k < 3; k++)
        point_line(fp, c[k].x, c[k].y, c[k].z);
    } else {
      // The same layout as in write_facet: a grid of one by one cells with no rim points to list.
      fprintf(fp, "%s\t%d\t%d\n%d %d %d\n", p.name, 2, p.retain, 1, 1, 0);
      for (int k : {0, 2, 1, 3})
        point_line(fp, c[k].x, c[k].y, c[k].z);
    }
  }
  for (int l = 0; l < fem_data->num_facet && fem_data->facet; l++) {
    // This is the test cut_out_facets applies, so a facet that is not written has removed no faces
    // and leaves no hole.
    if (!facet_ok(fem_data, fem_data->facet[l])) {
      utl_echo_printf("Invalid facet %d\n", l);
      continue;
    }
    write_facet(fp, fem_data->facet[l], l, coords);
  }
  fprintf(fp, "END  -1\n");
  if (!trn_out_commit(&out)) {
    utl_echo_printf("Error writing file %s\n", fname);
    return 0;
  }
  return 1;
}

int
Trn_ConnToShell(FEMData *fem_data, const char *fname)
{
  int num = 0;
  Conn2dList faces = nullptr;
  CoordList coords = nullptr;
  Trn_ConnToShell_Help(fem_data, &num, &faces, &coords);
  const int ok = trn_shell_to_geometry(3, num, faces, coords, fem_data, fname);
  // Both arrays are released whether or not the file was written.
  utl_free(faces);
  utl_free(coords);
  return ok;
}
