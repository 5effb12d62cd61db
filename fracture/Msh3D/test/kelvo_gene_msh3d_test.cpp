// The mesher's entry end to end: closed surfaces are filled with valid meshes (positive
// tetrahedra, the boundary exactly the input triangles, inner faces shared by two tetrahedra,
// the enclosed volume), the output numbering, repeatability, refused inputs and the release of
// the run's storage on every exit.

#include "Msh3D/kelvo_gene_msh3d.h"
#include "Msh3D/kelvo_advn_frt3d.h"
#include "Msh3D/kelvo_front_update.h"
#include "Msh3D/kelvo_point_tree.h"
#include "Msh3D/kelvo_poly.h"
#include "Msh3D/kelvo_range_tree.h"
#include "Utl/utl_mm.h"
#include "kelvo_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kelvo_surfaces;
using T4 = std::array<int, 4>;

struct Result {
  int ok = 0;
  int errnum = 0;
  std::vector<P3> nodes; // input nodes, then the returned interior nodes
  std::vector<T4> tets;  // as returned
  std::vector<int> tgen;
};

Result
mesh(const Surface &s,
     const int *tnodes = nullptr,
     int offset = 0,
     double ref = 0.4,
     double tol = 1e-6)
{
  std::vector<double *> np;
  std::vector<int *> fp;
  std::vector<P3> nodes = s.nodes;
  std::vector<F3> faces = s.faces;
  for (P3 &p : nodes)
    np.push_back(p.data());
  for (F3 &f : faces)
    fp.push_back(f.data());
  int ngen = 0, nel = 0;
  double *gen = nullptr;
  int *tgen = nullptr, *el = nullptr;
  Result r;
  r.ok = Msh3DGeneration(1, 1, ref, tol, offset, static_cast<int>(nodes.size()),
                         static_cast<int>(faces.size()), np.data(), const_cast<int *>(tnodes),
                         fp.data(), &ngen, &gen, &tgen, &nel, &el);
  char *text = nullptr;
  Msh3DError(&r.errnum, &text);
  r.nodes = s.nodes;
  if (r.ok) {
    for (int i = 0; i < ngen; i++)
      r.nodes.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
    for (int i = 0; i < ngen; i++)
      r.tgen.push_back(tgen[i]);
  }
  for (int e = 0; e < nel; e++)
    r.tets.push_back({el[4 * e], el[4 * e + 1], el[4 * e + 2], el[4 * e + 3]});
  if (el)
    utl_free(el);
  if (r.ok && gen)
    utl_free(gen);
  if (tgen)
    utl_free(tgen);
  return r;
}

F3
rotate_min(const F3 &f)
{
  if (f[1] < f[0] && f[1] < f[2])
    return {f[1], f[2], f[0]};
  if (f[2] < f[0] && f[2] < f[1])
    return {f[2], f[0], f[1]};
  return f;
}

// The mesh is valid for the surface: tetrahedra positive; every tetrahedron face is either an
// input face (each exactly once, oriented into its tetrahedron as the input is into the volume)
// or met by exactly one other tetrahedron from the other side; the volumes add up.
void
expect_valid_mesh(const Surface &s, const Result &r)
{
  ASSERT_EQ(r.ok, 1) << "error " << r.errnum;
  ASSERT_FALSE(r.tets.empty());
  std::map<F3, int> faces; // oriented face (rotated to its smallest node) -> uses
  double total = 0;
  int non_positive = 0;
  for (const T4 &t : r.tets) {
    for (int v : t)
      ASSERT_TRUE(v >= 0 && v < static_cast<int>(r.nodes.size())) << v;
    double v = vol6(r.nodes[t[0]], r.nodes[t[1]], r.nodes[t[2]], r.nodes[t[3]]);
    non_positive += !(v > 0);
    total += v;
    const F3 tf[4] = {
        {t[0], t[1], t[2]}, {t[0], t[3], t[1]}, {t[1], t[3], t[2]}, {t[2], t[3], t[0]}};
    for (const F3 &f : tf)
      faces[rotate_min(f)]++;
  }
  EXPECT_EQ(non_positive, 0) << "tetrahedra not positive";
  std::map<F3, int> input;
  for (const F3 &f : s.faces)
    input[rotate_min(f)]++;
  int bad = 0;
  for (const auto &[f, uses] : faces) {
    F3 rev = rotate_min({f[0], f[2], f[1]});
    auto other = faces.find(rev);
    int opposite = other == faces.end() ? 0 : other->second;
    bool on_input = input.count(f) != 0;
    if (uses != 1 || opposite + (on_input ? 1 : 0) != 1)
      bad++;
  }
  EXPECT_EQ(bad, 0) << "faces neither shared by two tetrahedra nor on the input";
  for (const auto &[f, n] : input)
    EXPECT_EQ(faces.count(f), 1u) << "input face " << f[0] << " " << f[1] << " " << f[2];
  double whole = enclosed_vol6(s);
  EXPECT_NEAR(total, whole, 1e-9 * whole);
}

// The smallest dihedral angle of the mesh and the number of its tetrahedra with a dihedral angle
// below 5 or above 170 degrees. The angle at an edge is pi less the angle between the inward
// normals of the two faces on it.
void
dihedral_figures(const Result &r, double *least, int *poor)
{
  *least = 180;
  *poor = 0;
  for (const T4 &t : r.tets) {
    P3 n[4]; // inward normal of the face opposite each node
    for (int i = 0; i < 4; i++) {
      const P3 &a = r.nodes[size_t(t[(i + 1) % 4])], &b = r.nodes[size_t(t[(i + 2) % 4])],
               &c = r.nodes[size_t(t[(i + 3) % 4])], &o = r.nodes[size_t(t[i])];
      P3 u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      P3 m = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      double side = m[0] * (o[0] - a[0]) + m[1] * (o[1] - a[1]) + m[2] * (o[2] - a[2]);
      double len = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) * (side < 0 ? -1 : 1);
      n[i] = {m[0] / len, m[1] / len, m[2] / len};
    }
    double lo = 180, hi = 0;
    for (int k = 0; k < 4; k++)
      for (int l = k + 1; l < 4; l++) {
        double c = n[k][0] * n[l][0] + n[k][1] * n[l][1] + n[k][2] * n[l][2];
        double deg = 180 - std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * 180 / M_PI;
        lo = std::fmin(lo, deg);
        hi = std::fmax(hi, deg);
      }
    *least = std::fmin(*least, lo);
    *poor += lo < 5 || hi > 170;
  }
}

// Each surface with the tetrahedron count and the digest of the mesh the mesher makes of it, and
// the mesh's quality: its smallest dihedral angle (degrees, to a hundredth) and the number of
// tetrahedra with a dihedral angle below 5 or above 170 degrees. A change to the mesher that
// changes a mesh must keep it valid and at least as good, and pin it anew.
struct Shape {
  const char *name;
  Surface (*make)();
  size_t tets;
  unsigned long long digest;
  double least_dihedral;
  int poor;
};

// The quality figures follow each digest: the smallest dihedral angle and the count of
// tetrahedra below 5 or above 170 degrees. The plate's nodes are all on its faces, 0.01 apart
// across it against 0.083 along it, so its flat tetrahedra stay.
const Shape kShapes[] = {
    {"cube", [] { return box_surface(1, 1, 1, 3, 3, 3); }, 219, 0x3f4ec74b93798eadull, 21.24, 0},
    {"icosphere", [] { return icosphere(2); }, 911, 0xf3b4ea9c3154930full, 25.65, 0},
    {"torus", [] { return torus_surface(1.0, 0.4, 16, 8); }, 621, 0xa6d5dfc9a1f049f6ull, 21.63, 0},
    {"lshape", [] { return l_shape_surface(2); }, 128, 0x8759ddee178c6f2dull, 26.59, 0},
    {"plate", [] { return box_surface(1, 1, 0.01, 12, 12, 1); }, 1192, 0x62722158168f0b23ull, 6.62,
     96},
    {"hollow_sphere", [] { return hollow_sphere_surface(1); }, 574, 0x69792f391a34cae4ull, 33.68,
     0},
    {"graded_patch", [] { return graded_patch_box(2, 0.3, 0.004); }, 715, 0xa6b29f8144599508ull,
     20.82, 0},
    // The front touches itself along edges here; a tetrahedron that swallowed a front face
    // whole once went unnoticed and the run later ended on a node outside the octree cube.
    {"graded_patch_fine", [] { return graded_patch_box(4, 0.3, 0.0004); }, 11350,
     0x97886c6b037072bfull, 12.60, 0},
    {"crack", [] { return cracked_box_surface(3, 0.2); }, 431, 0xb924a248f8ffb667ull, 20.52, 0},
};

// The digest of the nodes (input, then interior) and the tetrahedra.
unsigned long long
digest(const Result &r)
{
  return mesh_digest(r.nodes, r.tets);
}

class Msh3DGeneration : public ::testing::TestWithParam<Shape> {};

TEST_P(Msh3DGeneration, FillsTheSurfaceWithAValidMeshTwiceAlike)
{
  Surface s = GetParam().make();
  Result r = mesh(s);
  if (std::getenv("KELVO_MESH_STATS"))
    std::printf("%s: %zu faces, %zu nodes -> %zu tets, %zu nodes\n", GetParam().name,
                s.faces.size(), s.nodes.size(), r.tets.size(), r.nodes.size());
  ASSERT_NO_FATAL_FAILURE(expect_valid_mesh(s, r)); // a failed run leaves no nodes to measure
  double least = 0;
  int poor = 0;
  dihedral_figures(r, &least, &poor);
  EXPECT_EQ(r.tets.size(), GetParam().tets);
  EXPECT_EQ(digest(r), GetParam().digest) << std::hex << digest(r);
  EXPECT_NEAR(least, GetParam().least_dihedral, 0.005);
  EXPECT_EQ(poor, GetParam().poor);
  Result again = mesh(s);
  EXPECT_EQ(again.tets, r.tets);
  EXPECT_EQ(again.nodes, r.nodes);
}

INSTANTIATE_TEST_SUITE_P(Surfaces,
                         Msh3DGeneration,
                         ::testing::ValuesIn(kShapes),
                         [](const auto &info) { return std::string(info.param.name); });

// The radius ratio 3 r_in / r_circ of each tetrahedron (1 for the regular one): the inradius
// 3V over the area, the circumcentre c solved from 2 (p_i - p_0) . c = |p_i|^2 - |p_0|^2.
std::vector<double>
radius_ratios(const Result &r)
{
  std::vector<double> out;
  for (const T4 &t : r.tets) {
    const P3 *p[4] = {&r.nodes[size_t(t[0])], &r.nodes[size_t(t[1])], &r.nodes[size_t(t[2])],
                      &r.nodes[size_t(t[3])]};
    double a[3][3], b[3], area = 0;
    for (int i = 0; i < 3; i++) {
      b[i] = 0;
      for (int k = 0; k < 3; k++) {
        a[i][k] = 2 * ((*p[i + 1])[size_t(k)] - (*p[0])[size_t(k)]);
        b[i] += (*p[i + 1])[size_t(k)] * (*p[i + 1])[size_t(k)] -
                (*p[0])[size_t(k)] * (*p[0])[size_t(k)];
      }
    }
    auto det = [](const double m[3][3]) {
      return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
             m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    double c[3];
    for (int k = 0; k < 3; k++) {
      double m[3][3];
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
          m[i][j] = j == k ? b[i] : a[i][j];
      c[k] = det(m) / d;
    }
    const double rc = std::sqrt((c[0] - (*p[0])[0]) * (c[0] - (*p[0])[0]) +
                                (c[1] - (*p[0])[1]) * (c[1] - (*p[0])[1]) +
                                (c[2] - (*p[0])[2]) * (c[2] - (*p[0])[2]));
    for (int i = 0; i < 4; i++) {
      const P3 &x = *p[(i + 1) % 4], &y = *p[(i + 2) % 4], &z = *p[(i + 3) % 4];
      const P3 u = {y[0] - x[0], y[1] - x[1], y[2] - x[2]},
               v = {z[0] - x[0], z[1] - x[1], z[2] - x[2]};
      area += 0.5 * std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) +
                              std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                              std::pow(u[0] * v[1] - u[1] * v[0], 2));
    }
    const double vol = std::fabs(vol6(*p[0], *p[1], *p[2], *p[3])) / 6;
    out.push_back(3 * (3 * vol / area) / rc);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Surfaces with room inside: the worst tetrahedra by radius ratio are raised, with no dihedral
// angle below 5 or above 170 degrees. Without the work on them the least radius ratios were
// 0.06 to 0.20 and the first percentiles 0.20 to 0.51 (the graded patch 0.006 and 0.08: its top
// holds triangles 75 times smaller than the rest, and tetrahedra of four input nodes there
// cannot change); with rounds over those below 0.3 alone 0.30 to 0.32 and 0.34 to 0.53 (0.020
// and 0.195; the comb 0.31 and 0.42); with the worst then taken first 0.43 to 0.60 and 0.47 to
// 0.62 (0.048 and 0.235). The comb of cells a third wide is the smallest: its first percentile
// was the one below 0.55.
TEST(Msh3DGenerationQuality, TheWorstRadiusRatiosAreRaised)
{
  const struct {
    const char *what;
    Surface s;
    double least, first_percentile;
  } cases[] = {
      {"cube 6", box_surface(1, 1, 1, 6, 6, 6), 0.4, 0.45},
      {"cube 10", box_surface(1, 1, 1, 10, 10, 10), 0.55, 0.6},
      {"icosphere 3", icosphere(3), 0.45, 0.48},
      {"torus", torus_surface(1.0, 0.4, 24, 12), 0.45, 0.5},
      {"hollow sphere", hollow_sphere_surface(2), 0.4, 0.48},
      {"graded patch", graded_patch_box(4, 0.3, 0.0004), 0.03, 0.2},
      // Four teeth one unit wide and two long on a spine, one unit thick.
      {"comb",
       voxel_surface(uniform(0, 7, 21), uniform(0, 3, 9), uniform(0, 1, 3),
                     [](int i, int j, int) { return j < 3 || (i / 3) % 2 == 0; }),
       0.5, 0.55},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Result r = mesh(c.s);
    ASSERT_NO_FATAL_FAILURE(expect_valid_mesh(c.s, r));
    const std::vector<double> rr = radius_ratios(r);
    ASSERT_FALSE(rr.empty());
    double least = 0;
    int poor = 0;
    dihedral_figures(r, &least, &poor);
    EXPECT_GE(rr[0], c.least);
    EXPECT_GE(rr[rr.size() / 100], c.first_percentile);
    EXPECT_EQ(poor, 0) << "least dihedral " << least;
  }
}

// Closed surfaces the face meshing of cracked blocks gives (the block [-5, 5]^3 round a penny of
// radius 1, in the plane z = 0 unless said), as the volume mesher gets them: nodes, then faces.
// Each once made the run fail in its back-tracking, on a front of some 200 faces left by the
// advance in one visiting order or the other.
struct CrackedCase {
  const char *name;
  const char *file;
  double factor = 0.4; ///< the refinement factor
};

const CrackedCase kCracked[] = {
    // Tilted 60 degrees about y, centred at (0.4, 1, 0.6): its back-tracking once cut the front,
    // whose walks then never ended.
    {"inclined_off_centre_triangles", "penny_inclined_tri.txt"}, // crack 0.3, front 0.05
    {"thin_first_row_triangles", "penny_thin_row_tri.txt"},      // crack 0.15, front 0.02
    {"coarse_block_triangles", "penny_mesh2_tri.txt"},           // mesh 2, crack 0.2, front 0.02
    {"quadrilaterals_on_pyramids", "penny_quad_pyramids.txt"},   // crack 0.3, front 0.05
    // The front left by the advance holds faces with edges up to twenty times the rest: the
    // enlargement behind the face that blocked the trial nodes most grew the cavity every way
    // by turns, up to 900 deletions and a front of 928 faces, in both visiting orders.
    {"fine_crack_triangles", "penny_fine_crack_tri.txt"}, // crack 0.1, front 0.02
    // At the smallest factor a cavity's first centroid lay 0.17 below the crack, just outside
    // its front, and 900 enlargements toward it grew the cavity to 312 faces four units across
    // with no node seeing it whole.
    {"fine_crack_triangles_factor_0_2", "penny_fine_crack_tri.txt", 0.2},
};

Surface
read_surface(const std::string &path)
{
  Surface s;
  FILE *fp = std::fopen(path.c_str(), "r");
  if (!fp)
    return s;
  int nn = 0, nf = 0;
  if (std::fscanf(fp, "%d %d", &nn, &nf) == 2 && nn > 0 && nf > 0) {
    s.nodes.resize(size_t(nn));
    s.faces.resize(size_t(nf));
    for (P3 &p : s.nodes)
      if (std::fscanf(fp, "%lf %lf %lf", &p[0], &p[1], &p[2]) != 3)
        s.nodes.clear();
    for (F3 &f : s.faces)
      if (std::fscanf(fp, "%d %d %d", &f[0], &f[1], &f[2]) != 3)
        s.faces.clear();
  }
  std::fclose(fp);
  return s;
}

class Msh3DCracked : public ::testing::TestWithParam<CrackedCase> {};

// Each is meshed, the mesh is valid for the surface and has no tetrahedron with a dihedral angle
// below 5 or above 170 degrees.
TEST_P(Msh3DCracked, FillsTheSurfaceWithAValidMeshFreeOfSlivers)
{
  Surface s = read_surface(std::string(MSH3D_TEST_DATA) + "/" + GetParam().file);
  ASSERT_FALSE(s.nodes.empty() || s.faces.empty()) << GetParam().file;
  Result r = mesh(s, nullptr, 0, GetParam().factor, 5e-6);
  ASSERT_NO_FATAL_FAILURE(expect_valid_mesh(s, r)); // a failed run leaves no nodes to measure
  double least = 0;
  int poor = 0;
  dihedral_figures(r, &least, &poor);
  EXPECT_EQ(poor, 0) << "smallest dihedral angle " << least;
}

INSTANTIATE_TEST_SUITE_P(Pennies,
                         Msh3DCracked,
                         ::testing::ValuesIn(kCracked),
                         [](const auto &info) { return std::string(info.param.name); });

// Nothing of a run is left behind: node table, pools, heap, trees, range ids, cavity tables.
void
expect_run_released()
{
  const Msh3DRunState &run = msh3d_run_state();
  EXPECT_EQ(run.node_list, nullptr);
  EXPECT_EQ(run.adtreehash, nullptr);
  EXPECT_EQ(run.bdry_stack, nullptr);
  EXPECT_EQ(run.poly_stack, nullptr);
  EXPECT_EQ(run.bdry_block_ptr, nullptr);
  EXPECT_EQ(run.test_block_ptr, nullptr);
  EXPECT_EQ(run.poly_block_ptr, nullptr);
  EXPECT_EQ(run.adj_block_ptr, nullptr);
  EXPECT_EQ(run.adj_ini_block_ptr, nullptr);
  EXPECT_EQ(run.adj_elem_block_ptr, nullptr);
  EXPECT_EQ(msh3d_heap_state().the_heap, nullptr);
  EXPECT_EQ(msh3d_cavity_state().adj_elem_dele, nullptr);
  EXPECT_EQ(PointTreeRoot(), nullptr);
  EXPECT_EQ(RangeTreeRoot(), nullptr);
}

TEST(Msh3DGenerationRun, NumbersNodesByCallerIdsAndOffset)
{
  Surface s = box_surface(1, 1, 1, 2, 2, 2);
  const int nn = static_cast<int>(s.nodes.size());
  std::vector<int> ids(nn);
  for (int i = 0; i < nn; i++)
    ids[i] = 7000 - i;
  Result plain = mesh(s);
  expect_valid_mesh(s, plain);
  Result numbered = mesh(s, ids.data(), 500);
  ASSERT_EQ(numbered.ok, 1);
  ASSERT_EQ(numbered.tets.size(), plain.tets.size());
  ASSERT_EQ(numbered.tgen.size(), plain.nodes.size() - nn);
  for (size_t i = 0; i < numbered.tgen.size(); i++)
    EXPECT_EQ(numbered.tgen[i], 500 + nn + static_cast<int>(i));
  for (size_t e = 0; e < plain.tets.size(); e++)
    for (int k = 0; k < 4; k++) {
      int b = plain.tets[e][k];
      EXPECT_EQ(numbered.tets[e][k], b < nn ? ids[b] : 500 + b);
    }
  for (int b : plain.tgen)
    EXPECT_GE(b, nn); // identity ids and offset 0: plain indices behind the input nodes
}

TEST(Msh3DGenerationRun, ReleasesItsStorageOnSuccessAndFailure)
{
  Result ok = mesh(icosphere(1));
  EXPECT_EQ(ok.ok, 1);
  expect_run_released();
  Surface open = icosphere(1);
  open.faces.pop_back();
  Result bad = mesh(open);
  EXPECT_EQ(bad.ok, 0);
  expect_run_released();
}

// Inputs the front cannot close are refused before anything is built: 0, no element, the
// input error number, nothing left behind.
struct BadInput {
  const char *name;
  void (*spoil)(Surface &);
};

const BadInput kBadInputs[] = {
    {"open", [](Surface &s) { s.faces.pop_back(); }},
    {"flipped", [](Surface &s) { std::swap(s.faces[3][1], s.faces[3][2]); }},
    {"duplicated", [](Surface &s) { s.faces.push_back(s.faces[5]); }},
    {"duplicated_reversed",
     [](Surface &s) {
       F3 f = s.faces[5];
       s.faces.push_back({f[0], f[2], f[1]});
     }},
    {"zero_area",
     [](Surface &s) {
       // A node moved onto the middle of the opposite edge of one of its faces: that face has no
       // area while the surface stays closed.
       const F3 f = s.faces[0];
       const P3 &a = s.nodes[f[1]], &b = s.nodes[f[2]];
       s.nodes[f[0]] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
     }},
    {"not_finite", [](Surface &s) { s.nodes[2][1] = std::numeric_limits<double>::quiet_NaN(); }},
    {"unused_node",
     [](Surface &s) {
       s.nodes.push_back({0.5, 0.5, 0.5});
     }},
    {"all_flipped",
     [](Surface &s) {
       for (F3 &f : s.faces)
         std::swap(f[1], f[2]);
     }},
    {"repeated_node", [](Surface &s) { s.faces[0][1] = s.faces[0][0]; }},
    {"node_out_of_range", [](Surface &s) { s.faces[0][1] = static_cast<int>(s.nodes.size()); }},
};

class Msh3DGenerationInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(Msh3DGenerationInput, IsRefusedCleanly)
{
  Surface s = box_surface(1, 1, 1, 2, 2, 2);
  GetParam().spoil(s);
  Result r = mesh(s);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.errnum, MSH3D_ERR_INPUT);
  EXPECT_TRUE(r.tets.empty());
  expect_run_released();
}

INSTANTIATE_TEST_SUITE_P(Inputs,
                         Msh3DGenerationInput,
                         ::testing::ValuesIn(kBadInputs),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
