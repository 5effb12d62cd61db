// The boundary shell of a mesh in a connectivity file: its faces used by one element only, their
// edges and nodes, written as the points, lines and patches of an XDR model and a model script.
#include "Trn/zr_trn_shell.h"
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include "Main/zar_models.h"
#include "Main/zar_xdr.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace zr_trn {

namespace {

// Faces of each element kind as positions in its node list, each row its count and positions.
struct FaceTable {
  int num_faces;
  // One count and up to four positions. A row of three leaves its last place 0, and the count
  // keeps that place from being read.
  int face[kMaxElemFaces][5];
};
// An edge between two rows runs in opposite directions in them, as 0-1 in the first row and 1-0 in
// the last. A changed row must keep this, because the patches take their corner order from here.
constexpr FaceTable face_map4 = {4, {{3, 0, 1, 3}, {3, 1, 2, 3}, {3, 2, 0, 3}, {3, 0, 2, 1}}};
constexpr FaceTable face_map5 = {
    5, {{4, 0, 1, 2, 3}, {3, 0, 4, 1}, {3, 0, 3, 4}, {3, 1, 4, 2}, {3, 2, 4, 3}}};
constexpr FaceTable face_map6 = {
    5, {{3, 0, 1, 2}, {3, 4, 3, 5}, {4, 1, 4, 5, 2}, {4, 4, 1, 0, 3}, {4, 3, 0, 2, 5}}};
constexpr FaceTable face_map8 = {6,
                                 {{4, 0, 1, 2, 3},
                                  {4, 4, 5, 1, 0},
                                  {4, 2, 1, 5, 6},
                                  {4, 3, 2, 6, 7},
                                  {4, 6, 5, 4, 7},
                                  {4, 7, 4, 0, 3}}};
// The ten-node tetrahedron: each face as corner, mid-side, corner, mid-side, corner, mid-side;
// only the corners (places 0, 2, 4 of a row) make the face.
constexpr int face_map10[4][7] = {
    {6, 0, 1, 2, 7, 9, 6}, {6, 2, 3, 4, 8, 9, 7}, {6, 4, 5, 0, 6, 9, 8}, {6, 0, 5, 4, 3, 2, 1}};

// Ten nodes also give nullptr, so BuildFullFaces handles that element before it asks here. Any
// other unlisted count yields no faces, and the element takes no part in the shell.
const FaceTable *
face_table(int num_nodes)
{
  switch (num_nodes) {
  case 4:
    return &face_map4;
  case 5:
    return &face_map5;
  case 6:
    return &face_map6;
  case 8:
    return &face_map8;
  default:
    return nullptr;
  }
}

// Line length of the format, newline included.
constexpr size_t kMaxLine = 126;
// Node numbers above this are refused: the coordinate table is indexed by node number.
constexpr int kMaxNodeNumber = 1 << 25;
// Node numbers read from an element line.
constexpr int kReadSolid = 10;
// A shell line may state more nodes than this. Only four are then read, and Trn_Conn2DToShell
// leaves the element out by its stated count.
constexpr int kReadShell = 4;

// The key is the node count followed by the nodes, so key needs n + 1 places: a triangle 7 9 4
// gives 3 7 9 4.
void
key_of(const int *nodes, int n, int *key)
{
  key[0] = n;
  for (int i = 0; i < n; ++i)
    key[i + 1] = nodes[i];
}

struct Header {
  // How many entries of v were really read, which tells a missing number from a given 0.
  int count = 0;
  int v[4] = {0, 0, 0, 0};
};

Header
read_header(FILE *fdi)
{
  Header h;
  std::string line;
  if (!read_line(fdi, line))
    return h;
  Scanner s(line);
  // Reading stops at the first item that is no integer, so headers of two, three or four numbers
  // all work and the callers decide by count. An empty file gives count 0.
  while (h.count < 4 && s.next_int(h.v[h.count]))
    ++h.count;
  return h;
}

// Everything a connectivity file holds, checked.
struct ConnFile {
  int num_elems = 0;
  int num_nodes = 0;
  int max_node = 0;
  std::vector<Conn3d> elems;
  std::vector<Coords> coords;
};

// Reads the element and node lines after the header; per_line node numbers of an element are
// read, and an 8-node element's nodes are taken in old_order when it is given.
bool
read_body(FILE *fdi, const Header &h, int per_line, const int *old_order, ConnFile &cf)
{
  cf.num_elems = h.v[0];
  cf.num_nodes = h.v[1];
  // Without a third header number the node count serves as the largest node number, which suits
  // numbering without gaps.
  cf.max_node = h.count >= 3 ? h.v[2] : h.v[1];
  if (cf.num_elems < 0 || cf.num_nodes < 0 || cf.max_node < 0) {
    say("connectivity file: negative count in the header\n");
    return false;
  }
  if (cf.max_node > kMaxNodeNumber) {
    say("connectivity file: largest node number %d above the supported %d\n", cf.max_node,
        kMaxNodeNumber);
    return false;
  }
  std::string line;
  int line_no = 1;
  // Starts at -1 so that the coordinate table gets size 0 when no node number is read at all.
  int largest = -1;
  // Besides checking the range, this records the largest number seen in element and node lines
  // alike. The table built at the end can therefore be indexed by any number that passed.
  auto in_range = [&](int n) {
    if (n < 0 || n > cf.max_node) {
      say("connectivity file line %d: node number %d outside 0..%d\n", line_no, n, cf.max_node);
      return false;
    }
    largest = std::max(largest, n);
    return true;
  };
  // The count is only a claim of the header so far, so the reservation is capped at 1 << 20
  // entries; a longer list grows as its lines arrive.
  cf.elems.reserve(static_cast<size_t>(std::min(cf.num_elems, 1 << 20)));
  for (int i = 0; i < cf.num_elems; ++i) {
    ++line_no;
    if (!read_line(fdi, line)) {
      say("connectivity file ends after %d of %d element lines\n", i, cf.num_elems);
      return false;
    }
    // The added 1 stands for the newline: 125 characters pass, 126 are refused.
    if (line.size() + 1 > kMaxLine) {
      say("connectivity file line %d is longer than %zu characters\n", line_no, kMaxLine);
      return false;
    }
    Scanner s(line);
    int num = 0;
    Conn3d e{};
    if (!s.next_int(num) || !s.next_int(e.num_nodes) || e.num_nodes < 0) {
      say("connectivity file line %d: no element number and node count\n", line_no);
      return false;
    }
    // num_nodes keeps the stated count even when fewer numbers are read, so it may exceed what
    // e.nodes holds. Code that walks the nodes must first accept the count, as face_table and
    // mesh_type_of do.
    const int want = std::min(e.num_nodes, per_line);
    for (int k = 0; k < want; ++k)
      if (!s.next_int(e.nodes[k]) || !in_range(e.nodes[k])) {
        say("connectivity file line %d: element %d lacks node %d of %d\n", line_no, num, k + 1,
            e.num_nodes);
        return false;
      }
    if (old_order && e.num_nodes == 8) {
      // The reordering needs a second copy: with the order 0 2 3 1, place 1 takes old node 2 while
      // old node 1 is still wanted for place 3.
      Conn3d r = e;
      for (int k = 0; k < 8; ++k)
        r.nodes[k] = e.nodes[old_order[k]];
      e = r;
    }
    cf.elems.push_back(e);
  }
  std::vector<std::pair<int, std::array<double, 3>>> nodes;
  nodes.reserve(static_cast<size_t>(std::min(cf.num_nodes, 1 << 20)));
  for (int i = 0; i < cf.num_nodes; ++i) {
    ++line_no;
    if (!read_line(fdi, line)) {
      say("connectivity file ends after %d of %d node lines\n", i, cf.num_nodes);
      return false;
    }
    if (line.size() + 1 > kMaxLine) {
      say("connectivity file line %d is longer than %zu characters\n", line_no, kMaxLine);
      return false;
    }
    Scanner s(line);
    int n = 0;
    std::array<double, 3> x{};
    if (!s.next_int(n) || !s.next_double(x[0]) || !s.next_double(x[1]) || !s.next_double(x[2])) {
      say("connectivity file line %d: no node number and three coordinates\n", line_no);
      return false;
    }
    if (!in_range(n))
      return false;
    nodes.push_back({n, x});
  }
  // Built after both loops, since its size depends on the largest number met. Numbers without a
  // node line keep used at 0, and a node given twice keeps its last coordinates.
  cf.coords.assign(static_cast<size_t>(largest + 1), Coords{});
  for (const auto &[n, x] : nodes) {
    Coords &c = cf.coords[static_cast<size_t>(n)];
    c.used = 1;
    std::copy(x.begin(), x.end(), c.coord);
  }
  return true;
}

// Nodes that a face uses without a node line make the extraction fail.
bool
nodes_have_lines(int num_nodes, const int *nodes, const std::vector<Coords> &coords)
{
  for (int i = 0; i < num_nodes; ++i) {
    const int n = nodes[i];
    // The range is tested before the slot is read. This check has to run before the writers, which
    // index coords by node number without testing it.
    if (n < 0 || static_cast<size_t>(n) >= coords.size() || !coords[static_cast<size_t>(n)].used) {
      say("connectivity file: node %d of the boundary has no node line\n", n);
      return false;
    }
  }
  return true;
}

// The edge, node and writing steps common to both branches, from the unique faces on.
struct Shell {
  std::vector<Conn2d> faces;
  std::vector<Conn1d> edges;
  std::vector<int> nodes;
};

// Derives the edges from sh.faces and the nodes from those edges, in two rounds of one pattern:
// list everything with repeats, then keep one of each. The faces must be final before the call.
// Each hash table serves one round, filled by the Full step and searched by the Unique step, and
// is freed here.
void
edges_and_nodes(Shell &sh, const char *full_edges_title)
{
  const int nf = static_cast<int>(sh.faces.size());
  // A face has at most four edges, which bounds the list; the extra place keeps the array from
  // being empty when there are no faces.
  std::vector<Conn1d> full_edges(static_cast<size_t>(nf) * 4 + 1);
  int ne = 0;
  say("%s\n", full_edges_title);
  TrnHashTable edge_list = TrnNewHashTableSized(4L * nf);
  BuildFullEdges(nf, sh.faces.data(), &ne, full_edges.data(), edge_list);
  say("%d Full Edges : \n", ne);
  say("Unique Edges : \n");
  // Sized for the case that no edge repeats, then cut down to the number really kept.
  sh.edges.assign(static_cast<size_t>(ne) + 1, Conn1d{});
  int nue = 0;
  BuildUniqueEdges(ne, full_edges.data(), edge_list, &nue, sh.edges.data());
  sh.edges.resize(static_cast<size_t>(nue));
  TrnHashFree(edge_list);
  say("%d Unique Edges : \n", nue);
  say("Full Nodes of Unique Edges : \n");
  std::vector<int> full_nodes(static_cast<size_t>(nue) * 2 + 1);
  int nn = 0;
  TrnHashTable node_list = TrnNewHashTableSized(2L * nue);
  BuildFullNodes(nue, sh.edges.data(), &nn, full_nodes.data(), node_list);
  say("%d Full Nodes : \n", nn);
  say("Unique Nodes : \n");
  sh.nodes.assign(static_cast<size_t>(nn) + 1, 0);
  int nun = 0;
  BuildUniqueNodes(nn, full_nodes.data(), node_list, &nun, sh.nodes.data());
  sh.nodes.resize(static_cast<size_t>(nun));
  TrnHashFree(node_list);
  say("%d Unique Nodes : \n", nun);
}

// The model script beside the XDR model, replaced only when written whole.
void
write_script_copy(const Shell &sh, const std::vector<Coords> &coords)
{
  const char *name = "tmp_conn.mod";
  // The temporary file sits in the same directory as its target, because rename cannot move a file
  // between file systems.
  char tmp[] = "tmp_conn.mod.XXXXXX";
  const int fd = mkstemp(tmp);
  // Failing to make the script is not reported as an error to the caller: by now the XDR model has
  // been written, and the script is an extra.
  if (fd < 0)
    return;
  FILE *f = fdopen(fd, "w");
  // Until fdopen succeeds the descriptor belongs to this function and is closed by hand;
  // afterwards fclose closes it with the stream.
  if (!f) {
    close(fd);
    std::remove(tmp);
    return;
  }
  int ok = WriteZarFile(f, 3, static_cast<int>(sh.faces.size()), sh.faces.data(),
                        static_cast<int>(sh.edges.size()), sh.edges.data(),
                        static_cast<int>(sh.nodes.size()), sh.nodes.data(), coords.data());
  // Buffered text may fail to reach the disk only at this point, so the result of fclose counts
  // before the rename.
  if (std::fclose(f) != 0)
    ok = 0;
  if (ok && std::rename(tmp, name) == 0) {
    say("Finished writing tmp.conn.mod file : \n");
    return;
  }
  std::remove(tmp);
}

// Runs reading, faces, edges, nodes, node check and writing in that order, each step working on
// the arrays of the one before. Nothing goes to fdo until the node check has passed. cf belongs to
// the caller, so the mesh is still there after the call, as the stress step needs.
int
solid_shell(FILE *fdi, FILE *fdo, const Header &h, const int *old_order, bool script, ConnFile &cf)
{
  if (!read_body(fdi, h, kReadSolid, old_order, cf))
    return 0;
  const int ne = static_cast<int>(cf.elems.size());
  // Room for kMaxElemFaces faces per element is the bound that BuildFullFaces relies on, since it
  // does not check the end of the array.
  std::vector<Conn2d> full_faces(static_cast<size_t>(ne) * kMaxElemFaces + 1);
  int nf = 0;
  say("Full Faces : \n");
  // Tables sized by the item count, with the keys and duplicate rules of the 500-bucket table:
  // with 500 buckets the searches grow with the square of the mesh (a million tetrahedra
  // put thousands of faces in every bucket).
  TrnHashTable face_list = TrnNewHashTableSized(static_cast<long>(ne) * kMaxElemFaces);
  BuildFullFaces(ne, cf.elems.data(), &nf, full_faces.data(), face_list);
  say("%d Full Faces : \n", nf);
  say("Unique Faces : \n");
  Shell sh;
  sh.faces.assign(static_cast<size_t>(nf) + 1, Conn2d{});
  int nuf = 0;
  // The records in face_list are indices into full_faces, so that array must not be reordered or
  // shortened between the two calls.
  BuildUniqueFaces(nf, full_faces.data(), face_list, &nuf, sh.faces.data());
  sh.faces.resize(static_cast<size_t>(nuf));
  TrnHashFree(face_list);
  say("%d Unique Faces : \n", nuf);
  edges_and_nodes(sh, "Full Edges of Unique Faces : ");
  // sh.nodes holds boundary nodes only, so an inner node without a node line does not stop the
  // run.
  if (!nodes_have_lines(static_cast<int>(sh.nodes.size()), sh.nodes.data(), cf.coords))
    return 0;
  say("Write File : \n");
  if (!WriteZarXdrFile(fdo, 3, nuf, sh.faces.data(), static_cast<int>(sh.edges.size()),
                       sh.edges.data(), static_cast<int>(sh.nodes.size()), sh.nodes.data(),
                       cf.coords.data()))
    return 0;
  say("Finished writing .zar file : \n");
  if (script)
    write_script_copy(sh, cf.coords);
  return 1;
}

int
mean_of(const Coords *coords, const int *nodes, int n, GeoCoord *c)
{
  // Summed in double and narrowed to float once at the end, which keeps rounding small. n must be
  // above 0, as it divides the sums.
  double s[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k)
      s[k] += coords[nodes[i]].coord[k];
  *c = {static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n)};
  return 1;
}

GeoCoord
point_of(const Coords *coords, int n)
{
  const double *x = coords[n].coord;
  return {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
}

// The corners of a face in the order its patch lists them: a triangle f0 f2 f1, a
// quadrilateral f0 f1 f3 f2 (a 2 by 2 net whose second row runs f3, f2).
int
patch_order(const Conn2d &f, int *order)
{
  if (f.num_nodes == 3) {
    order[0] = f.nodes[0], order[1] = f.nodes[2], order[2] = f.nodes[1];
    return 3;
  }
  if (f.num_nodes == 4) {
    // The rows of the net are f0 f1 and f3 f2, so points facing each other across the rows are
    // neighbours on the face. The plain order f0 f1 f2 f3 would give a crossed patch.
    order[0] = f.nodes[0], order[1] = f.nodes[1], order[2] = f.nodes[3], order[3] = f.nodes[2];
    return 4;
  }
  // 0 means that the face has no patch form; order is then left unset.
  return 0;
}

struct StressState {
  TrnFileChooser chooser = nullptr;
};
// Shared by the whole process: Trn_SetFileChooser sets it and conn_stress reads it.
StressState stress_state;

// The mesh-file type code of a solid of n corners (0 for none).
int
mesh_type_of(int n)
{
  switch (n) {
  case 4:
    return 18;
  case 5:
    return 15;
  case 6:
    return 12;
  case 8:
    return 9;
  default:
    return 0;
  }
}

// Nodal stresses of an old connectivity file's mesh, from a ".fstr" listing the user chooses,
// into a result-mesh file beside it.
int
conn_stress(const ConnFile &cf)
{
  say("\nRead .fstr file to create MRP: \n");
  // Without a chooser, or when it returns no name, the stress step ends here with no file made.
  if (!stress_state.chooser)
    return 0;
  char *chosen = stress_state.chooser("fstr");
  if (!chosen)
    return 0;
  // Copied first, because the chooser's string is released on the next line and the name is needed
  // to the end.
  const std::string name = chosen;
  utl_free(chosen);
  say("Opening %s for stress results\n", name.c_str());
  FILE *f = std::fopen(name.c_str(), "r");
  if (!f) {
    say("cannot open %s\n", name.c_str());
    return 0;
  }
  std::string line;
  int count = 0;
  if (!read_line(f, line) || !Scanner(line).next_int(count) || count < 0) {
    say("%s: no node count on its first line\n", name.c_str());
    std::fclose(f);
    return 0;
  }
  say("Reading stress for %d nodes from .fstr file.\n", count);
  // A different count is only reported. The lines are still matched by node number, and a node
  // without a line keeps six zeros.
  if (count != cf.num_nodes) {
    say("Number of nodes in the .fstr file does not match\n");
    say("the number of nodes in the .conn file. \n");
  }
  std::vector<std::array<double, 6>> stress(cf.coords.size(), std::array<double, 6>{});
  while (read_line(f, line)) {
    Scanner s(line);
    int n = 0;
    std::array<double, 6> v{};
    // Lines that do not begin with an integer, such as headings, are passed over; a line that does
    // must hold six values, or the whole step stops.
    if (!s.next_int(n))
      continue;
    bool ok = true;
    for (int k = 0; k < 6 && ok; ++k)
      ok = s.next_double(v[static_cast<size_t>(k)]);
    if (!ok) {
      say("%s: node %d has fewer than six stresses\n", name.c_str(), n);
      std::fclose(f);
      return 0;
    }
    if (n < 0 || static_cast<size_t>(n) >= cf.coords.size() ||
        !cf.coords[static_cast<size_t>(n)].used) {
      say("%s: node %d is no node of the mesh\n", name.c_str(), n);
      std::fclose(f);
      return 0;
    }
    stress[static_cast<size_t>(n)] = v;
  }
  std::fclose(f);
  // Elements of other kinds are reported and left out; the counts are those written.
  int elems = 0, nodes = 0;
  // Counted ahead of the writing, because the totals stand on a line before the elements and
  // nodes.
  for (size_t i = 0; i < cf.elems.size(); ++i) {
    if (mesh_type_of(cf.elems[i].num_nodes))
      ++elems;
    else
      say("ERROR: element (%zu)\n", i + 1);
  }
  for (const Coords &c : cf.coords)
    nodes += c.used;
  std::string out = "%+ nodal stress results\n";
  appendf(out, "%d %d 6 0 0 0\n", elems, nodes);
  int index = 0;
  for (const Conn3d &e : cf.elems) {
    // Counts every element, also those left out, so the numbers follow the input order and may
    // have gaps: if element 2 has no type code, the lines are numbered 1 and 3.
    ++index;
    const int code = mesh_type_of(e.num_nodes);
    if (!code)
      continue;
    appendf(out, "%d 0 %d %d", index, code, e.num_nodes);
    for (int k = 0; k < e.num_nodes; ++k)
      appendf(out, " %d", e.nodes[k]);
    out += "\n";
  }
  for (size_t n = 0; n < cf.coords.size(); ++n)
    if (cf.coords[n].used)
      appendf(out, "%zu %16.9g %16.9g %16.9g\n", n, cf.coords[n].coord[0], cf.coords[n].coord[1],
              cf.coords[n].coord[2]);
  out += "20  21  22  23  24  25\n";
  for (size_t n = 0; n < cf.coords.size(); ++n)
    if (cf.coords[n].used) {
      // The last two values change places on the way out: s0 s1 s2 s3 s4 s5 is written as s0 s1 s2
      // s3 s5 s4.
      const auto &v = stress[n];
      appendf(out, "%zu  %d %16.9g %16.9g %16.9g %16.9g %16.9g %16.9g\n", n, 1, v[0], v[1], v[2],
              v[3], v[5], v[4]);
    }
  char mrp[4096];
  std::snprintf(mrp, sizeof mrp, "%s_str.mrp", name.c_str());
  say("Saving stress to mrp file: %s\n", mrp);
  // Written under a second name and renamed when complete, so a failed write does not replace an
  // earlier result.
  const std::string tmp = std::string(mrp) + ".part";
  FILE *o = std::fopen(tmp.c_str(), "w");
  if (!o) {
    say("cannot create %s\n", mrp);
    return 0;
  }
  const bool ok = std::fwrite(out.data(), 1, out.size(), o) == out.size();
  // fclose stands first in the condition so that it runs in every case, and the file is closed
  // before it is renamed or removed.
  if (std::fclose(o) != 0 || !ok || std::rename(tmp.c_str(), mrp) != 0) {
    std::remove(tmp.c_str());
    say("cannot write %s\n", mrp);
    return 0;
  }
  return 1;
}

} // namespace

// Lists the faces of all elements one after another, so a face between two elements appears twice.
// The place of a face in full_faces is also its record number in face_list, which lets
// BuildUniqueFaces go from a match back to the face.
void
BuildFullFaces(
    int num_elems, const Conn3d *conn, int *num_faces, Conn2d *full_faces, TrnHashTable face_list)
{
  int nf = 0;
  for (int e = 0; e < num_elems; ++e) {
    const Conn3d &el = conn[e];
    int rows[kMaxElemFaces][4];
    int sizes[kMaxElemFaces];
    int count = 0;
    if (el.num_nodes == 10) {
      for (int r = 0; r < 4; ++r) {
        sizes[r] = 3;
        // Places 1, 3 and 5 of the row hold the corners: row 0 gives positions 0, 2 and 9.
        for (int k = 0; k < 3; ++k)
          rows[r][k] = face_map10[r][1 + 2 * k];
      }
      count = 4;
    } else if (const FaceTable *t = face_table(el.num_nodes)) {
      for (int r = 0; r < t->num_faces; ++r) {
        sizes[r] = t->face[r][0];
        for (int k = 0; k < sizes[r]; ++k)
          rows[r][k] = t->face[r][1 + k];
      }
      count = t->num_faces;
    }
    for (int r = 0; r < count; ++r) {
      Conn2d &f = full_faces[nf];
      f.num_nodes = sizes[r];
      for (int k = 0; k < sizes[r]; ++k)
        f.nodes[k] = el.nodes[rows[r][k]];
      int key[5];
      key_of(f.nodes, f.num_nodes, key);
      TrnHashInsert(face_list, nf, key);
      ++nf;
    }
  }
  *num_faces = nf;
}

// Works by cancellation: a face found twice lies between two elements, and both copies go, so what
// remains is the boundary. When the mesh has triangles and quadrilaterals, a second pass cancels
// quadrilaterals against the triangles that cover half or all of them. full_faces and face_list
// are changed on the way and cannot be used again as a full list.
void
BuildUniqueFaces(int num_faces,
                 Conn2d *full_faces,
                 TrnHashTable face_list,
                 int *num_unique,
                 Conn2d *unique_faces)
{
  int n = 0, tris = 0, quads = 0;
  for (int i = 0; i < num_faces; ++i) {
    Conn2d &f = full_faces[i];
    // Counted before cancelled faces are skipped, so the totals tell whether both kinds occur in
    // the mesh at all.
    tris += f.num_nodes == 3;
    quads += f.num_nodes == 4;
    if (f.nodes[0] == -1)
      continue;
    int key[5];
    key_of(f.nodes, f.num_nodes, key);
    int bucket = 0;
    // The face itself is still in the table, so its own index goes along with the key to tell it
    // from a partner.
    const int j = TrnHashDuplicate(face_list, i, key, &bucket);
    if (j < 0) {
      unique_faces[n++] = f;
      continue;
    }
    TrnHashDelete(face_list, i, bucket);
    TrnHashDelete(face_list, j, bucket);
    // The -1 marks a cancelled face. The mark on j matters for the loop, which skips that face
    // when it gets there.
    f.nodes[0] = -1;
    full_faces[j].nodes[0] = -1;
  }
  *num_unique = n;
  // With one kind of face only, no triangle can lie against a quadrilateral, and the first pass is
  // the full answer.
  if (tris == 0 || quads == 0)
    return;

  // Quadrilaterals against triangles: each unique quadrilateral as the two triangles of each
  // diagonal, four records per quadrilateral in a row (split 1 at 0 and 1, split 2 at 2 and 3).
  std::vector<TriFace> split;
  for (int q = 0; q < n; ++q) {
    const Conn2d &f = unique_faces[q];
    if (f.num_nodes != 4)
      continue;
    const int *p = f.nodes;
    // A quadrilateral 10 11 12 13 gives 10 11 12 and 10 12 13 for one diagonal, then 10 11 13 and
    // 11 12 13 for the other.
    const int tri[4][3] = {
        {p[0], p[1], p[2]}, {p[0], p[2], p[3]}, {p[0], p[1], p[3]}, {p[1], p[2], p[3]}};
    for (int t = 0; t < 4; ++t) {
      TriFace tf{q, t < 2 ? 1 : 2, {tri[t][0], tri[t][1], tri[t][2]}};
      std::sort(tf.nodes, tf.nodes + 3);
      split.push_back(tf);
    }
  }
  TrnHashTable split_list = TrnNewHashTableSized(static_cast<long>(split.size()));
  for (size_t t = 0; t < split.size(); ++t) {
    int key[4];
    key_of(split[t].nodes, 3, key);
    TrnHashInsert(split_list, static_cast<int>(t), key);
  }
  std::vector<char> marked(static_cast<size_t>(n), 0);
  for (int u = 0; u < n; ++u) {
    if (unique_faces[u].num_nodes != 3 || marked[static_cast<size_t>(u)])
      continue;
    int key[4];
    key_of(unique_faces[u].nodes, 3, key);
    int bucket = 0;
    // The triangle searched for is no record of this table, so -1 is passed where a face's own
    // index would stand.
    const int t = TrnHashDuplicate(split_list, -1, key, &bucket);
    if (t < 0)
      continue;
    // The triangle and the quadrilateral it lies on both leave the shell. The -1 on the split
    // record tells the last loop which half was covered.
    marked[static_cast<size_t>(u)] = 1;
    marked[static_cast<size_t>(split[static_cast<size_t>(t)].indx)] = 1;
    split[static_cast<size_t>(t)].nodes[0] = -1;
  }
  TrnHashFree(split_list);
  std::vector<Conn2d> rebuilt;
  rebuilt.reserve(static_cast<size_t>(n));
  for (int u = 0; u < n; ++u)
    if (!marked[static_cast<size_t>(u)])
      rebuilt.push_back(unique_faces[u]);
  for (size_t t = 0; t < split.size(); ++t) {
    if (split[t].nodes[0] != -1)
      continue;
    // t ^ 1 is the other half of the same diagonal, pairing 0 with 1 and 2 with 3; this holds
    // throughout because each quadrilateral adds exactly four records. If both halves are covered
    // nothing is left. If only 10 11 12 of the quadrilateral 10 11 12 13 is covered, the half 10
    // 12 13 stays on the boundary and is added as 10 13 12.
    const TriFace &other = split[t ^ 1];
    if (other.nodes[0] == -1)
      continue;
    rebuilt.push_back(Conn2d{3, {other.nodes[0], other.nodes[2], other.nodes[1], 0}});
  }
  // The result fits in place: each added half stands for at least one triangle that was marked and
  // left out, so the list never grows beyond n.
  std::copy(rebuilt.begin(), rebuilt.end(), unique_faces);
  *num_unique = static_cast<int>(rebuilt.size());
}

void
BuildFullEdges(int num_unique,
               const Conn2d *unique_faces,
               int *num_edges,
               Conn1d *full_edges,
               TrnHashTable edge_list)
{
  int ne = 0;
  for (int f = 0; f < num_unique; ++f) {
    const Conn2d &face = unique_faces[f];
    for (int i = 0; i < face.num_nodes; ++i) {
      // The remainder closes the loop from the last corner to the first: a triangle 7 9 4 has the
      // edges 7-9, 9-4 and 4-7.
      const int a = face.nodes[i], b = face.nodes[(i + 1) % face.num_nodes];
      // Stored with the smaller number first, so an edge reads the same from either of its faces:
      // 9-4 becomes 4-9.
      full_edges[ne] = Conn1d{{std::min(a, b), std::max(a, b)}};
      int key[3] = {2, a, b};
      TrnHashInsert(edge_list, ne, key);
      ++ne;
    }
  }
  *num_edges = ne;
}

void
BuildUniqueEdges(int num_edges,
                 Conn1d *full_edges,
                 TrnHashTable edge_list,
                 int *num_unique,
                 Conn1d *unique_edges)
{
  int n = 0;
  for (int i = 0; i < num_edges; ++i) {
    if (full_edges[i].nodes[0] == -1)
      continue;
    int key[3] = {2, full_edges[i].nodes[0], full_edges[i].nodes[1]};
    int bucket = 0;
    const int j = TrnHashDuplicate(edge_list, i, key, &bucket);
    // Unlike a face, a repeated edge stays in the shell: the partner j is dropped and the current
    // record is kept, so the line between two faces is written once.
    if (j >= 0) {
      TrnHashDelete(edge_list, j, bucket);
      full_edges[j].nodes[0] = -1;
    }
    unique_edges[n++] = full_edges[i];
  }
  *num_unique = n;
}

void
BuildFullNodes(int num_unique,
               const Conn1d *unique_edges,
               int *num_nodes,
               int *full_nodes,
               TrnHashTable node_list)
{
  int nn = 0;
  for (int e = 0; e < num_unique; ++e)
    for (int k = 0; k < 2; ++k) {
      const int node = unique_edges[e].nodes[k];
      // A negative number is reported and skipped, so the list may be shorter than two nodes per
      // edge.
      if (node < 0) {
        say("Invalid node id %d\n", node);
        continue;
      }
      int key[2] = {1, node};
      // Inserted before nn moves on, so the record number is the node's place in full_nodes.
      TrnHashInsert(node_list, nn, key);
      full_nodes[nn++] = node;
    }
  *num_nodes = nn;
}

void
BuildUniqueNodes(
    int num_nodes, int *full_nodes, TrnHashTable node_list, int *num_unique, int *unique_nodes)
{
  int n = 0;
  for (int i = 0; i < num_nodes; ++i) {
    if (full_nodes[i] < 0)
      continue;
    // A node may end several edges, so the search repeats until no other copy is left. Each copy
    // found is deleted, which brings the loop to an end: a node on three edges loses two copies
    // and is kept once.
    for (;;) {
      int key[2] = {1, full_nodes[i]};
      int bucket = 0;
      const int j = TrnHashDuplicate(node_list, i, key, &bucket);
      if (j < 0)
        break;
      TrnHashDelete(node_list, j, bucket);
      full_nodes[j] = -1;
    }
    unique_nodes[n++] = full_nodes[i];
  }
  *num_unique = n;
}

int
WriteZarXdrFile(FILE *fd,
                int dim,
                int num_faces,
                const Conn2d *unique_faces,
                int num_edges,
                const Conn1d *unique_edges,
                int num_nodes,
                const int *unique_nodes,
                const Coords *coords)
{
  (void)dim; // solid and shell meshes are written alike
  // Checked before anything is allocated, so this return has nothing to free, and patch_order
  // cannot answer 0 further down.
  for (int f = 0; f < num_faces; ++f)
    if (unique_faces[f].num_nodes != 3 && unique_faces[f].num_nodes != 4) {
      utl_echo_printf("Invalid patch %d\n", f);
      return 0;
    }
  auto *d = static_cast<Zar_ClassDesc *>(utl_calloc(1, sizeof(Zar_ClassDesc)));
  d->version = zar_version;
  d->num_points = num_nodes;
  d->num_curves = num_edges;
  d->num_patches = num_faces;
  if (num_nodes > 0)
    d->points = static_cast<ZarPointClass *>(
        utl_calloc(static_cast<size_t>(num_nodes), sizeof(ZarPointClass)));
  for (int i = 0; i < num_nodes; ++i) {
    ZarPointClass &p = d->points[i];
    std::snprintf(p.name, sizeof p.name, "node_%d", unique_nodes[i]);
    p.point = point_of(coords, unique_nodes[i]);
    p.group = -1;
  }
  if (num_edges > 0)
    d->curves = static_cast<ZarCurveClass *>(
        utl_calloc(static_cast<size_t>(num_edges), sizeof(ZarCurveClass)));
  for (int i = 0; i < num_edges; ++i) {
    ZarCurveClass &c = d->curves[i];
    const int a = unique_edges[i].nodes[0], b = unique_edges[i].nodes[1];
    std::snprintf(c.name, sizeof c.name, "line_%d_%d", a, b);
    c.curve_type = 0;
    c.num_coord = 2;
    c.coords = static_cast<GeoCoord *>(utl_calloc(2, sizeof(GeoCoord)));
    c.coords[0] = point_of(coords, a);
    c.coords[1] = point_of(coords, b);
    c.group = -1;
    const int ends[2] = {a, b};
    mean_of(coords, ends, 2, &c.centroid);
  }
  if (num_faces > 0)
    d->patches = static_cast<ZarPatchClass *>(
        utl_calloc(static_cast<size_t>(num_faces), sizeof(ZarPatchClass)));
  for (int i = 0; i < num_faces; ++i) {
    ZarPatchClass &p = d->patches[i];
    const Conn2d &f = unique_faces[i];
    std::string name = "face";
    for (int k = 0; k < f.num_nodes; ++k)
      name += "_" + std::to_string(f.nodes[k]);
    // The name lists the nodes in face order, not in the patch order used for the coordinates.
    // snprintf cuts a name that is too long for the field.
    std::snprintf(p.name, sizeof p.name, "%s", name.c_str());
    int order[4];
    const int n = patch_order(f, order);
    // A triangle is written as type 0 with u and v counts of 0, a quadrilateral as type 2 with a 2
    // by 2 net.
    p.patch_type = n == 3 ? 0 : 2;
    p.num_coord = n;
    p.coords = static_cast<GeoCoord *>(utl_calloc(static_cast<size_t>(n), sizeof(GeoCoord)));
    for (int k = 0; k < n; ++k)
      p.coords[k] = point_of(coords, order[k]);
    p.num_u = p.num_v = n == 3 ? 0 : 2;
    p.group = -1;
    p.normal_dir = 2;
    mean_of(coords, f.nodes, f.num_nodes, &p.centroid);
  }
  // The result is held back so that the description is freed whether or not the writing succeeded.
  const int ok = zar_trn_xdr_output(d, fd);
  zar_free_desc(d);
  return ok;
}

int
WriteZarFile(FILE *fd,
             int dim,
             int num_faces,
             const Conn2d *unique_faces,
             int num_edges,
             const Conn1d *unique_edges,
             int num_nodes,
             const int *unique_nodes,
             const Coords *coords)
{
  (void)dim;
  // The text form gives lines and patches by their coordinates rather than by point names, and
  // prints them from the double values, while the XDR model holds floats.
  std::fprintf(fd, "\n#\n# define points \n#\n\n");
  for (int i = 0; i < num_nodes; ++i) {
    const double *x = coords[unique_nodes[i]].coord;
    char name[32];
    std::snprintf(name, sizeof name, "node_%d", unique_nodes[i]);
    std::fprintf(fd, "define point %s = { %16.9g %16.9g %16.9g }\n", name, x[0], x[1], x[2]);
  }
  std::fprintf(fd, "\n#\n# define lines \n#\n\n");
  for (int i = 0; i < num_edges; ++i) {
    const double *a = coords[unique_edges[i].nodes[0]].coord;
    const double *b = coords[unique_edges[i].nodes[1]].coord;
    std::fprintf(fd, "define line = {{ %16.9g %16.9g %16.9g } { %16.9g %16.9g %16.9g }}\n", a[0],
                 a[1], a[2], b[0], b[1], b[2]);
  }
  std::fprintf(fd, "\n#\n# define faces \n#\n\n");
  for (int i = 0; i < num_faces; ++i) {
    int order[4];
    const int n = patch_order(unique_faces[i], order);
    // A face that is neither triangle nor quadrilateral is passed over here, whereas the XDR
    // writer refuses the whole model.
    if (n == 0)
      continue;
    const char *pad =
        n == 4 ? "                                " : "                                 ";
    std::fprintf(fd, n == 4 ? "define patch = 2 2 {  \n" : "define pln_patch = 3 { \n");
    for (int k = 0; k < n; ++k) {
      const double *x = coords[order[k]].coord;
      std::fprintf(fd, "%s\t { %16.9g %16.9g %16.9g } \n", pad, x[0], x[1], x[2]);
    }
    std::fprintf(fd, "%s\t }\n", pad);
  }
  // Flushing brings a failed write to light before the result is given. The stream stays open, and
  // the caller closes it.
  return std::fflush(fd) == 0 && std::ferror(fd) == 0 ? 1 : 0;
}

} // namespace zr_trn

using namespace zr_trn;

int
Trn_ConnToShell(FILE *fdi, FILE *fdo)
{
  const Header h = read_header(fdi);
  if (h.count < 2) {
    say("empty or unreadable connectivity file\n");
    return 0;
  }
  // A fourth header number of 2 sends the file to the shell reader. Both streams are rewound
  // because that function reads the header again, so they must be seekable. The two functions
  // cannot call each other without end: this one switches on 2, the other on 3.
  if (h.count == 4 && h.v[3] == 2) {
    std::rewind(fdi);
    std::rewind(fdo);
    return Trn_Conn2DToShell(fdi, fdo);
  }
  ConnFile cf;
  return solid_shell(fdi, fdo, h, nullptr, true, cf);
}

int
Trn_Conn2DToShell(FILE *fdi, FILE *fdo)
{
  const Header h = read_header(fdi);
  if (h.count < 2) {
    say("empty or unreadable connectivity file\n");
    return 0;
  }
  if (h.count == 4 && h.v[3] == 3) {
    std::rewind(fdi);
    std::rewind(fdo);
    return Trn_ConnToShell(fdi, fdo);
  }
  ConnFile cf;
  if (!read_body(fdi, h, kReadShell, nullptr, cf))
    return 0;
  // The elements are themselves the faces here, so there is no cancellation step, and two elements
  // on the same nodes both stay.
  Shell sh;
  for (size_t i = 0; i < cf.elems.size(); ++i) {
    const Conn3d &e = cf.elems[i];
    if (e.num_nodes != 3 && e.num_nodes != 4) {
      say("element %zu of %d nodes is no shell face: left out\n", i + 1, e.num_nodes);
      continue;
    }
    Conn2d f{e.num_nodes, {e.nodes[0], e.nodes[1], e.nodes[2], e.num_nodes == 4 ? e.nodes[3] : 0}};
    sh.faces.push_back(f);
  }
  edges_and_nodes(sh, "Full Edges of Faces : ");
  if (!nodes_have_lines(static_cast<int>(sh.nodes.size()), sh.nodes.data(), cf.coords))
    return 0;
  say("Write File : \n");
  if (!WriteZarXdrFile(fdo, 2, static_cast<int>(sh.faces.size()), sh.faces.data(),
                       static_cast<int>(sh.edges.size()), sh.edges.data(),
                       static_cast<int>(sh.nodes.size()), sh.nodes.data(), cf.coords.data()))
    return 0;
  say("Finished writing .zar file : \n");
  return 1;
}

void
Trn_SetFileChooser(TrnFileChooser chooser)
{
  // Replaces any earlier chooser; nullptr turns the stress step off again.
  stress_state.chooser = chooser;
}

void
Trn_OldConnToShell(FILE *fdi, FILE *fdo)
{
  say("Warning: if the file is not an old .conn file\n");
  say("it will not create a correct ZAR model.\n");
  Header h = read_header(fdi);
  if (h.count < 2) {
    say("empty or unreadable connectivity file\n");
    return;
  }
  // At most three header numbers count here, and a fourth is not acted on: this path treats the
  // file as a solid mesh whatever that number says.
  h.count = std::min(h.count, 3);
  // A brick's nodes o0 .. o7 of the old layout are taken in the order o0 o2 o3 o1 o4 o6 o7 o5.
  static constexpr int kOldBrick[8] = {0, 2, 3, 1, 4, 6, 7, 5};
  ConnFile cf;
  // No model script is made on this path. The bricks in cf are already in the new node order, so
  // the stress step writes them that way too.
  if (!solid_shell(fdi, fdo, h, kOldBrick, false, cf))
    return;
  // Runs only after the shell has been written, and its result is not passed on: a stress step
  // that fails leaves the model as it is.
  conn_stress(cf);
}
