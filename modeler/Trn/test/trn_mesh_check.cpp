// Test helpers: the shell extraction run on a text, and checks of a boundary shell of its own.
#include "trn_mesh_check.h"

#include "Trn/zr_trn.h"

#include "Main/zar_xdr.h"

#include "Gobj/ZarObject.h"
#include "Main/zar_models.h"
#include "Odcp/odc_object.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace trntest {

namespace {

using Vec = std::array<double, 3>;

Vec
sub(const Vec &a, const Vec &b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec
cross(const Vec &a, const Vec &b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double
dot(const Vec &a, const Vec &b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Gives the signed volume of the tetrahedron spanned by the origin and a, b, c; swapping two
// corners flips the sign. Summed over a closed surface whose faces all turn the same way, the
// parts outside the body cancel, so the total does not depend on where the origin lies.
double
tri_flux(const Vec &a, const Vec &b, const Vec &c)
{
  return dot(a, cross(b, c)) / 6.0;
}
// The volume a face contributes (towards its normal side); a quadrilateral as the mean of its
// two diagonal splits, which is the exact contribution of its bilinear surface.
double
face_flux(const std::vector<Vec> &p)
{
  if (p.size() == 3)
    return tri_flux(p[0], p[1], p[2]);
  // The first two triangles are cut along corners 0-2, the last two along 1-3, so the four
  // together count the face twice. Four corners must be present.
  return 0.5 * (tri_flux(p[0], p[1], p[2]) + tri_flux(p[0], p[2], p[3]) +
                tri_flux(p[0], p[1], p[3]) + tri_flux(p[1], p[2], p[3]));
}
Vec
face_normal(const std::vector<Vec> &p)
{
  if (p.size() == 3)
    return cross(sub(p[1], p[0]), sub(p[2], p[0]));
  // The cross product of the diagonals is not normalised: the unit square (0,0) (1,0) (1,1) (0,1)
  // gives (0, 0, 2). Callers may use its direction only.
  return cross(sub(p[2], p[0]), sub(p[3], p[1]));
}

// Corners of an element of the connectivity file and its faces over them (one orientation).
struct Solid {
  std::vector<int> corners;
  std::vector<std::vector<int>> faces; // positions in corners
};

// The faces of each kind are listed so that two neighbouring faces run along their common edge in
// opposite directions. That keeps the signs in solid_volume consistent, whichever way the whole
// element is turned.
Solid
solid_of(const std::vector<int> &e)
{
  const int n = e[0];
  const int given = static_cast<int>(e.size()) - 1;
  Solid s;
  // Positions count from the first node number, so one is added to step over the node count kept
  // in e[0].
  auto take = [&](std::initializer_list<int> pos) {
    for (int p : pos)
      s.corners.push_back(e[static_cast<size_t>(p) + 1]);
  };
  // An element that declares ten nodes but lists fewer is read as a plain tetrahedron from its
  // first four numbers.
  if (n == 4 || (n == 10 && given < 10)) {
    take({0, 1, 2, 3});
    s.faces = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 2, 1}};
  } else if (n == 10) {
    // With all ten numbers present the corners sit at positions 0, 2, 4 and 9; the other six are
    // left out, so the volume is that of the straight-edged tetrahedron.
    take({0, 2, 4, 9});
    s.faces = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 2, 1}};
  } else if (n == 5) {
    take({0, 1, 2, 3, 4});
    s.faces = {{0, 1, 2, 3}, {0, 4, 1}, {0, 3, 4}, {1, 4, 2}, {2, 4, 3}};
  } else if (n == 6) {
    take({0, 1, 2, 3, 4, 5});
    s.faces = {{0, 1, 2}, {4, 3, 5}, {1, 4, 5, 2}, {4, 1, 0, 3}, {3, 0, 2, 5}};
  } else if (n == 8) {
    take({0, 1, 2, 3, 4, 5, 6, 7});
    s.faces = {{0, 1, 2, 3}, {4, 5, 1, 0}, {2, 1, 5, 6}, {3, 2, 6, 7}, {6, 5, 4, 7}, {7, 4, 0, 3}};
  }
  // Any other node count leaves corners and faces empty, so such an element adds no volume and
  // owns no shell face.
  return s;
}

// A node without coordinates becomes NaN, which spreads through every sum it enters and makes the
// comparisons in check_closed_shell fail instead of passing on a made-up point.
Vec
at(const ConnMesh &m, int node)
{
  const auto it = m.xyz.find(node);
  return it == m.xyz.end() ? Vec{NAN, NAN, NAN} : it->second;
}

double
solid_volume(const ConnMesh &m, const Solid &s)
{
  double v = 0;
  for (const auto &f : s.faces) {
    std::vector<Vec> p;
    for (int k : f)
      p.push_back(at(m, s.corners[static_cast<size_t>(k)]));
    v += face_flux(p);
  }
  // The faces may all point inwards or all outwards depending on the node order of the element;
  // the absolute value removes that difference.
  return std::fabs(v);
}

} // namespace

// Reads a header line whose first two numbers are the element and node counts, then that many
// element lines, then that many node lines. A text that ends early just yields fewer entries.
ConnMesh
parse_conn(const std::string &text)
{
  ConnMesh m;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  {
    std::istringstream h(line);
    for (int v; h >> v;)
      m.header.push_back(v);
  }
  const int ne = m.header.size() > 0 ? m.header[0] : 0;
  const int nn = m.header.size() > 1 ? m.header[1] : 0;
  for (int i = 0; i < ne && std::getline(in, line); ++i) {
    std::istringstream l(line);
    int num = 0, n = 0;
    // The element's own number is read and dropped; elements are known by their position in elems
    // from here on.
    l >> num >> n;
    std::vector<int> e{n};
    for (int v; l >> v;)
      e.push_back(v);
    m.elems.push_back(e);
  }
  for (int i = 0; i < nn && std::getline(in, line); ++i) {
    std::istringstream l(line);
    int num = 0;
    Vec x{};
    l >> num >> x[0] >> x[1] >> x[2];
    m.xyz[num] = x;
  }
  return m;
}

// Feeds the text through temporary streams, then reads the written bytes twice: once decoded as a
// description and once through the model reader. When nothing was written, both steps are skipped
// and their results stay 0.
ShellRun
run_shell(const std::string &conn_text, bool shell)
{
  ShellRun r;
  FILE *in = std::tmpfile();
  FILE *out = std::tmpfile();
  std::fwrite(conn_text.data(), 1, conn_text.size(), in);
  std::rewind(in);
  // Output still buffered from before must go out first, or it would land in the captured text.
  // The flush after the call likewise pushes the extraction's own output into the capture before
  // it is collected.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  r.result = shell ? Trn_Conn2DToShell(in, out) : Trn_ConnToShell(in, out);
  std::fflush(stdout);
  r.out = testing::internal::GetCapturedStdout();
  std::fflush(out);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;)
    r.xdr += static_cast<char>(c);
  std::rewind(out);
  if (!r.xdr.empty()) {
    XDR xdrs;
    xdrstdio_create(&xdrs, out, XDR_DECODE);
    Zar_ClassDesc *d = nullptr;
    r.decoded = xdr_Zar_ClassDesc(&xdrs, &d);
    xdr_destroy(&xdrs);
    if (r.decoded && d) {
      r.desc = *d;
      for (int i = 0; i < d->num_points; ++i)
        r.point_names.push_back(d->points[i].name);
      for (int i = 0; i < d->num_curves; ++i)
        r.curve_names.push_back(d->curves[i].name);
      for (int i = 0; i < d->num_patches; ++i) {
        r.patch_names.push_back(d->patches[i].name);
        r.patch_types.push_back(d->patches[i].patch_type);
        r.patch_coords.emplace_back(d->patches[i].coords,
                                    d->patches[i].coords + d->patches[i].num_coord);
      }
      // r.desc is a shallow copy that shares these arrays with d, which is released below.
      // Clearing the pointers keeps the result from referring to released memory; names, types and
      // coordinates were copied above.
      r.desc.points = nullptr, r.desc.curves = nullptr, r.desc.patches = nullptr;
      r.desc.groups = nullptr;
    }
    zar_free_desc(d);
    // The model reader takes the same bytes into a model.
    std::rewind(out);
    const OdcObject m = OdcSendFactoryMsg(ZarObjectClass, "new", 0, 0, 0, 0, 0);
    OdcSendMsg(m, "setVersionNumber", zar_version, 0, 0, 0, 0, 0);
    // The global flag is raised only for the duration of the read and lowered again, so that later
    // runs in the same process do not inherit it.
    model_from_file = 1;
    r.read_back = zar_xdr_input(m, out);
    model_from_file = 0;
    auto *list = reinterpret_cast<OdcObject *>(OdcSendMsg(m, "itemList", 0, 0, 0, 0, 0, 0));
    // The list ends at a null entry, and a null list counts as no items.
    for (OdcObject *q = list; q && *q; ++q)
      ++r.model_items;
    OdcSendMsg(m, "free", 0, 0, 0, 0, 0, 0);
  }
  std::fclose(in);
  std::fclose(out);
  return r;
}

std::vector<std::vector<int>>
faces_of(const ShellRun &r)
{
  std::vector<std::vector<int>> faces;
  for (const std::string &name : r.patch_names) {
    std::vector<int> f;
    // Drops the text up to the first underscore, so "face_1_2_3" leaves "1_2_3" and yields the
    // face {1, 2, 3}. A part that is no number makes std::stoi throw, which fails the test.
    std::string rest = name.substr(name.find('_') + 1);
    std::istringstream in(rest);
    for (std::string part; std::getline(in, part, '_');)
      f.push_back(std::stoi(part));
    faces.push_back(f);
  }
  return faces;
}

double
mesh_volume(const ConnMesh &mesh)
{
  double v = 0;
  for (const auto &e : mesh.elems)
    v += solid_volume(mesh, solid_of(e));
  return v;
}

std::string
check_closed_shell(const ConnMesh &mesh, const std::vector<std::vector<int>> &faces)
{
  std::ostringstream why;
  std::map<std::pair<int, int>, int> edge_use;
  for (const auto &f : faces)
    for (size_t i = 0; i < f.size(); ++i) {
      // The last corner pairs with the first to close the loop, and ordering the pair makes 3-7
      // and 7-3 the same edge.
      const int a = f[i], b = f[(i + 1) % f.size()];
      edge_use[{std::min(a, b), std::max(a, b)}]++;
    }
  int bad_edges = 0;
  // Only the first three bad edges are written out, to keep the message short.
  for (const auto &[e, n] : edge_use)
    if (n != 2 && bad_edges++ < 3)
      why << "edge " << e.first << "-" << e.second << " used by " << n << " faces; ";
  std::map<int, std::vector<size_t>> elems_of_node;
  std::vector<Solid> solids;
  for (size_t i = 0; i < mesh.elems.size(); ++i) {
    solids.push_back(solid_of(mesh.elems[i]));
    for (int c : solids.back().corners)
      elems_of_node[c].push_back(i);
  }
  double shell_volume = 0;
  int bad_normals = 0;
  for (const auto &f : faces) {
    std::vector<Vec> p;
    for (int n : f)
      p.push_back(at(mesh, n));
    shell_volume += face_flux(p);
    std::vector<size_t> owners;
    // An owner must have every node of the face among its corners, so looking at the elements
    // around the first node is enough. A boundary face has one owner; a face between two elements
    // would have two.
    for (size_t e : elems_of_node[f[0]]) {
      const auto &c = solids[e].corners;
      if (std::all_of(f.begin(), f.end(),
                      [&](int n) { return std::find(c.begin(), c.end(), n) != c.end(); }))
        owners.push_back(e);
    }
    if (owners.size() != 1) {
      if (bad_normals++ < 3)
        why << "face of node " << f[0] << " bounds " << owners.size() << " elements; ";
      continue;
    }
    // The outward test compares the mean of the face's corners with the mean of the element's
    // corners; the vector from the second to the first must lean the same way as the normal.
    Vec ec{0, 0, 0}, fc{0, 0, 0};
    for (int n : solids[owners[0]].corners)
      for (int k = 0; k < 3; ++k)
        ec[k] += at(mesh, n)[k] / static_cast<double>(solids[owners[0]].corners.size());
    for (const Vec &q : p)
      for (int k = 0; k < 3; ++k)
        fc[k] += q[k] / static_cast<double>(p.size());
    // Written as a negated comparison so that NaN also counts as a failure. The limit of three
    // messages is shared with the owner check above.
    if (!(dot(face_normal(p), sub(fc, ec)) > 0) && bad_normals++ < 3)
      why << "face of node " << f[0] << " points into its element; ";
  }
  const double v = mesh_volume(mesh);
  // The shell volume keeps its sign, so a shell turned inside out fails here even though its size
  // is right.
  if (!(std::fabs(shell_volume - v) <= 1e-9 * std::fabs(v)))
    why << "shell volume " << shell_volume << " against elements " << v << "; ";
  return why.str();
}

// A text without a line break is returned whole.
std::string
header_of(const std::string &conn)
{
  return conn.substr(0, conn.find('\n'));
}

// Uses EXPECT because the ASSERT macros cannot stand in a function that returns a value; the
// checks therefore go on after a failed extraction.
double
expect_closed_shell(const std::string &conn)
{
  const ShellRun s = run_shell(conn);
  EXPECT_EQ(s.result, 1) << s.out;
  const ConnMesh m = parse_conn(conn);
  EXPECT_EQ(check_closed_shell(m, faces_of(s)), "");
  return mesh_volume(m);
}

std::string
slurp(const std::string &path)
{
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    return "";
  std::string s;
  // The character is held in an int so that a byte of 255 stays distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;)
    s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// Process id, suite and test name go into the directory name, so tests running side by side do not
// share one. Outside a running test the name ends in "x".
InTempDir::InTempDir()
{
  old = std::filesystem::current_path().string();
  const auto *info = testing::UnitTest::GetInstance()->current_test_info();
  dir = testing::TempDir() + "zr_trn_" + std::to_string(getpid()) + "_" +
        (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
}

InTempDir::~InTempDir()
{
  // Leaves the directory before deleting it. The deletion reports through an error code because an
  // exception must not escape a destructor.
  std::filesystem::current_path(old);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

} // namespace trntest
