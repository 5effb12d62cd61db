// The neutral FE file, a golden one with a cohesive element and a temperature table, read back
// by the ABAQUS deck converter and the ANSYS deck writer, each material form through both decks,
// the file command through its prompt, the face numberings derived from corner sets, and decks
// solved by CalculiX behind the ABAQUS and ANSYS stand-ins: uniaxial tension of quadratic bricks
// and tetrahedra against the exact linear field through both paths, a unit pressure on each face of
// each element kind against its resultant, a cantilever of bricks and a shell strip against beam
// theory, the package's cantilever decks against their reference listings, and the failure paths of
// the runs.

#include "Gbl/gbl_fem_abaqus.h"

#include "Elc/elc_defs.h"
#include "Elc/mrp.h"
#include "Err/err_vldr.h"
#include "Gbl/gbl_fem.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_meshparams.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Geo/geo_defs.h"
#include "Host/host_dialogs.h"
#include "Msh/msh_addvol.h"
#include "Msh/msh_auto.h"
#include "Red/red_subdiv.h"
#include "Red/test/red_edit_util.h"
#include "Red/test/red_region_fixture.h"
#include "Trn/Trn.h"
#include "Trn/Trn_AnsysIo.h"
#include "Uik/uik_global.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern char **environ;

namespace {

// A fresh directory, made the working directory, with the stand-ins first on the search path.
class GblAbaqus : public testing::Test {
protected:
  void SetUp() override
  {
    dir_ =
        fs::temp_directory_path() / ("gbl_abaqus_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    const char *p = std::getenv("PATH");
    old_path_ = p ? p : "";
    setenv("PATH", (std::string(GBL_STANDIN_DIR) + ":" + old_path_).c_str(), 1);
    unsetenv("FR_STANDIN_MODE");
  }
  void TearDown() override
  {
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("FR_STANDIN_MODE");
    fs::current_path(old_cwd_);
    gbl_fem_done();
    if (!HasFailure())
      fs::remove_all(dir_);
  }
  fs::path dir_, old_cwd_;
  std::string old_path_;
};

std::string
slurp(const std::string &name)
{
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int
count_of(const std::string &text, const std::string &what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

// ---- Meshes in the deck's own node order, turned into the neutral file's ----

struct P3 {
  double x, y, z;
};

// Deck node j of each element kind is neutral node order[j] (the deck's node orders).
const std::map<int, std::vector<int>> deck_order = {
    {0, {0, 1, 3, 2}},
    {1, {0, 1, 3, 2, 4, 8, 9, 6, 5, 7}},
    {2, {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12}},
    {7, {1, 5, 4, 0, 3, 7, 6, 2}},
};

struct Mesh {
  std::vector<P3> nodes;
  std::vector<std::pair<int, std::vector<int>>> elems; // kind, neutral-order nodes
  std::map<std::array<long, 3>, int> index;
  double h = 1; // grid step of the node keys

  int node(const P3 &p)
  {
    const std::array<long, 3> key = {std::lround(2 * p.x / h), std::lround(2 * p.y / h),
                                     std::lround(2 * p.z / h)};
    const auto it = index.find(key);
    if (it != index.end())
      return it->second;
    index[key] = int(nodes.size());
    nodes.push_back(p);
    return int(nodes.size()) - 1;
  }
  // One element given by its deck-order nodes.
  void add(int kind, const std::vector<int> &deck_nodes)
  {
    const std::vector<int> &order = deck_order.at(kind);
    std::vector<int> neutral(order.size());
    for (size_t j = 0; j < order.size(); ++j)
      neutral[size_t(order[j])] = deck_nodes[j];
    elems.push_back({kind, neutral});
  }
};

P3
mid(const P3 &a, const P3 &b)
{
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

// A 20-node brick of corners lo and hi in the standard corner and edge order.
void
add_brick(Mesh *m, const P3 &lo, const P3 &hi)
{
  const P3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                   {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                   {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<int> n;
  for (const P3 &p : c)
    n.push_back(m->node(p));
  for (const auto &e : edges)
    n.push_back(m->node(mid(c[e[0]], c[e[1]])));
  m->add(2, n);
}

// A 10-node tetrahedron of corners a, b, c, d (swapped to a positive volume).
void
add_tet(Mesh *m, P3 a, P3 b, P3 c, P3 d)
{
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  const double wx = d.x - a.x, wy = d.y - a.y, wz = d.z - a.z;
  const double vol = (uy * vz - uz * vy) * wx + (uz * vx - ux * vz) * wy + (ux * vy - uy * vx) * wz;
  if (vol < 0)
    std::swap(b, c);
  const P3 q[4] = {a, b, c, d};
  static const int edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  std::vector<int> n;
  for (const P3 &p : q)
    n.push_back(m->node(p));
  for (const auto &e : edges)
    n.push_back(m->node(mid(q[e[0]], q[e[1]])));
  m->add(1, n);
}

// The box [0, nx] x [0, ny] x [0, nz] (steps of s) of bricks, or of six tetrahedra per cell
// around the main diagonal.
Mesh
box(bool tets, int nx, int ny, int nz, double s)
{
  Mesh m;
  m.h = s;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k) {
        const P3 lo{i * s, j * s, k * s}, hi{(i + 1) * s, (j + 1) * s, (k + 1) * s};
        if (!tets) {
          add_brick(&m, lo, hi);
          continue;
        }
        const P3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                         {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                         {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        static const int paths[6][2] = {{1, 2}, {1, 5}, {3, 2}, {3, 7}, {4, 5}, {4, 7}};
        for (const auto &p : paths)
          add_tet(&m, c[0], c[p[0]], c[p[1]], c[6]);
      }
  return m;
}

// The neutral faces of element e whose corners all satisfy on.
std::vector<int>
faces_where(const Mesh &m, size_t e, const std::function<bool(const P3 &)> &on)
{
  std::vector<int> out;
  const auto &[kind, nodes] = m.elems[e];
  for (int f = 0; f < gbl_fem_kind_num_faces(kind); ++f) {
    int c[4];
    const int n = gbl_fem_kind_face_corners(kind, f, c);
    bool all = n > 0;
    for (int k = 0; k < n && all; ++k)
      all = on(m.nodes[size_t(nodes[size_t(c[k])])]);
    if (all)
      out.push_back(f);
  }
  return out;
}

struct Loads {
  std::vector<int> disp_nodes;
  std::vector<float> disp_values;
  std::vector<char> disp_labels;
  std::vector<GeoPoint> normals, fvec;
  std::vector<int> el, face, type;
  std::vector<std::array<float, 3>> value;
  std::vector<std::string> force_lines;
  void fix(int n, char axis)
  {
    disp_nodes.push_back(n), disp_values.push_back(0), disp_labels.push_back(axis);
    normals.push_back({0, 0, 0}), fvec.push_back({0, 0, 0});
  }
  void normal(int n, GeoPoint nrm)
  {
    disp_nodes.push_back(n), disp_values.push_back(0), disp_labels.push_back('n');
    normals.push_back(nrm), fvec.push_back({1, 0, 0});
  }
  void load(int e, int f, int t, float a, float b = 0, float c = 0)
  {
    el.push_back(e), face.push_back(f), type.push_back(t), value.push_back({a, b, c});
  }
};

// What a model may carry besides its volume elements of material 0: cohesive elements of 16
// nodes (the corners of the later face, of the earlier face, then their mid-sides) of the law
// cohesive_law, and a second material of three temperatures for the elements listed.
struct Extra {
  std::vector<std::vector<int>> cohesive;
  cohsurfMat cohesive_law{};
  std::vector<int> table_elems;
};

// Writes the neutral file name from the mesh (one isotropic material), the conditions and the
// loads, through the section writers; 1 when written.
int
write_fem(const std::string &name,
          const Mesh &m,
          const Loads &l,
          float young,
          float poisson,
          int groups8 = 0,
          const Extra *extra = nullptr)
{
  FILE *fp = std::fopen(name.c_str(), "w");
  if (!fp)
    return 0;
  std::vector<gblElemNodes> nodes(m.nodes.size());
  for (size_t i = 0; i < m.nodes.size(); ++i)
    nodes[i].coord = {float(m.nodes[i].x), float(m.nodes[i].y), float(m.nodes[i].z)};
  const Extra none;
  const Extra &x = extra ? *extra : none;
  std::vector<mshEl3d> elems(m.elems.size());
  for (size_t i = 0; i < m.elems.size(); ++i) {
    elems[i].elm_type = m.elems[i].first;
    elems[i].msh_num = std::count(x.table_elems.begin(), x.table_elems.end(), int(i)) ? 1 : 0;
    elems[i].num_nodes = int(m.elems[i].second.size());
    for (size_t k = 0; k < m.elems[i].second.size(); ++k)
      elems[i].vec_nodes[k] = m.elems[i].second[k];
  }
  // Material 0 is steel; material 1, when used, an alloy of three temperatures.
  const int num_mats = x.table_elems.empty() ? 0 : 1;
  for (const std::vector<int> &c : x.cohesive) {
    mshEl3d e{};
    e.elm_type = 6;
    e.msh_num = num_mats + x.cohesive_law.mat_id;
    e.num_nodes = int(c.size());
    for (size_t k = 0; k < c.size(); ++k)
      e.vec_nodes[k] = c[k];
    elems.push_back(e);
  }
  mpHandle props{};
  props.mat_type = 0;
  props.E11 = young;
  props.v12 = poisson;
  props.density = 7.8e-9f;
  int msh[2] = {0, 1};
  gblMatList mat[2] = {};
  mat[0].num_msh = 1;
  mat[0].msh = &msh[0];
  mat[0].mat.mp_handle = &props;
  std::snprintf(mat[0].mat.name, sizeof mat[0].mat.name, "steel");
  mpHandle alloy[3] = {};
  gasMatProps alloy_at[3] = {};
  for (int t = 0; t < 3; ++t) {
    alloy[t].mat_type = 0;
    alloy[t].E11 = 70000.0f - 7500.0f * float(t * t);
    alloy[t].v12 = 0.33f;
    alloy[t].density = 2.7e-9f;
    alloy[t].alpha11 = 2.3e-5f;
    alloy[t].ref_temp = 20.0f + 190.0f * float(t);
    alloy_at[t].mp_handle = &alloy[t];
  }
  mat[1].num_msh = 1;
  mat[1].msh = &msh[1];
  mat[1].mat.mp_handle = &alloy[0];
  mat[1].num_temp = 3;
  mat[1].temp_mat = alloy_at;
  std::snprintf(mat[1].mat.name, sizeof mat[1].mat.name, "alloy");
  const int num_coh = x.cohesive.empty() ? 0 : 1;
  CoordSys cs{};
  cs.cs_type = 1;
  cs.origin[0] = 1;
  int ok = gbl_fem_write_count(fp, int(nodes.size()), int(elems.size()),
                               gbl_fem_material_blocks(num_mats, mat, num_coh), 1);
  ok = ok && gbl_fem_write_coordsys(fp, 1, &cs);
  ok = ok && gbl_fem_write_node(fp, int(nodes.size()), nodes.data());
  ok = ok && gbl_fem_write_element(fp, int(elems.size()), elems.data());
  ok = ok && gbl_fem_write_material(fp, num_mats, mat, num_coh, &x.cohesive_law);
  ok = ok && gbl_fem_write_kinematic_bc(fp, int(l.disp_nodes.size()), l.disp_nodes.data(),
                                        l.disp_values.data(), l.disp_labels.data(),
                                        l.normals.data(), l.fvec.data());
  if (!l.force_lines.empty()) {
    std::fprintf(fp, "#FBC----------------------------------#\nF  %d\n", int(l.force_lines.size()));
    for (const std::string &s : l.force_lines)
      std::fprintf(fp, "%s\n", s.c_str());
  }
  std::vector<ThreeFloat> v(l.value.size());
  for (size_t i = 0; i < l.value.size(); ++i)
    for (int k = 0; k < 3; ++k)
      v[i][k] = l.value[i][size_t(k)];
  ok = ok && gbl_fem_write_surface_pressure(fp, int(l.el.size()), l.el.data(), l.face.data(),
                                            l.type.data(), v.data(), v.data());
  if (groups8) {
    std::fprintf(fp, "#GRP----------------------------------#\nnode  eight  8\n");
    for (int k = 0; k < 8; ++k)
      std::fprintf(fp, "%10d", k);
    std::fprintf(fp, "\n\n");
  }
  std::fprintf(fp, "#END----------------------------------#\n");
  return std::fclose(fp) == 0 && ok;
}

// Deck, run and results of job: the displacements of every node, or empty on a failure.
std::vector<std::array<double, 3>>
solve(const std::string &job, int num_nodes)
{
  FILE *inp = std::fopen((job + ".inp").c_str(), "w");
  if (!inp)
    return {};
  testing::internal::CaptureStdout();
  const int converted = abaqus_convert_fem_inp(inp, job);
  std::fclose(inp);
  const int ran = converted ? run_abaqus_cmd(job) : 0;
  FILE *fil = ran ? std::fopen((job + ".fil").c_str(), "r") : nullptr;
  const int read =
      fil ? abaqus_convert_fil(fil, (job + ".fil").c_str(), (job + ".ffr").c_str(), num_nodes) : 0;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(converted, 1) << out;
  EXPECT_EQ(ran, 1) << out << slurp(job + "_ccx.log");
  EXPECT_EQ(read, 1) << out;
  if (!read)
    return {};
  gbl_fem.num_global_nodes = num_nodes;
  std::vector<std::array<float, 10>> data(static_cast<size_t>(num_nodes));
  std::vector<std::array<int, 4>> missing(static_cast<size_t>(num_nodes));
  FILE *ffr = std::fopen((job + ".ffr").c_str(), "r");
  const int ok = ffr ? gbl_fem_read_results(ffr, reinterpret_cast<FEMResults *>(data.data()),
                                            reinterpret_cast<FEMMissing *>(missing.data()))
                     : 0;
  if (ffr)
    std::fclose(ffr);
  gbl_fem.num_global_nodes = 0;
  EXPECT_EQ(ok, 1);
  std::vector<std::array<double, 3>> u;
  for (const std::array<float, 10> &r : data)
    u.push_back({r[0], r[1], r[2]});
  return u;
}

// ---- Tests ----

// Every face map comes from the corner sets: the internal-to-file maps, and the deck faces of
// each kind, where the ABAQUS pressure faces of bricks, wedges and tetrahedra are known.
TEST_F(GblAbaqus, FaceNumberingsFromCornerSets)
{
  EXPECT_EQ(std::vector<int>(elc_fem_face_mapB20, elc_fem_face_mapB20 + 6),
            (std::vector<int>{0, 1, 5, 3, 4, 2}));
  EXPECT_EQ(std::vector<int>(elc_fem_face_mapW15, elc_fem_face_mapW15 + 5),
            (std::vector<int>{3, 4, 1, 0, 2}));
  EXPECT_EQ(std::vector<int>(elc_fem_face_mapP13, elc_fem_face_mapP13 + 5),
            (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(std::vector<int>(elc_fem_face_mapT10, elc_fem_face_mapT10 + 4),
            (std::vector<int>{3, 0, 1, 2}));
  struct Case {
    int kind;
    std::vector<int> faces;
  } cases[] = {
      {2, {6, 4, 1, 2, 5, 3}}, {7, {6, 4, 1, 2, 5, 3}}, {3, {5, 3, 4, 1, 2}},
      {8, {5, 3, 4, 1, 2}},    {1, {2, 3, 4, 1}},       {0, {2, 3, 4, 1}},
  };
  for (const Case &c : cases) {
    std::vector<int> got;
    for (int f = 0; f < gbl_fem_kind_num_faces(c.kind); ++f)
      got.push_back(abaqus_face_of(c.kind, f));
    EXPECT_EQ(got, c.faces) << "kind " << c.kind;
  }
  // Pyramids: five distinct faces of the collapsed brick, none the collapsed top.
  for (int kind : {4, 9}) {
    std::vector<int> got;
    for (int f = 0; f < 5; ++f)
      got.push_back(abaqus_face_of(kind, f));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{1, 3, 4, 5, 6})) << "kind " << kind;
  }
  // Internal faces of every quadratic type reach a file face.
  for (int type : {B20, W15, P13, T10})
    for (int f = 0; f < gbl_fem_num_faces(type); ++f)
      EXPECT_GE(gbl_fem_file_face(type, f), 0) << type << " " << f;
}

// Runs a stand-in with argv (its standard error into err); its exit status, -1 when it could not
// be started.
int
run_program(const std::vector<std::string> &args, const std::string &err)
{
  std::vector<char *> argv;
  std::vector<std::string> copy = args;
  for (std::string &a : copy)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int st = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (st != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lines of text from the line after the one starting with from up to the next one starting
// with to.
int
lines_between(const std::string &text, const std::string &from, const std::string &to)
{
  std::istringstream in(text);
  int n = -1;
  for (std::string line; std::getline(in, line);) {
    if (n < 0) {
      n = line.rfind(from, 0) == 0 ? 0 : -1;
      continue;
    }
    if (line.rfind(to, 0) == 0)
      return n;
    ++n;
  }
  return -1;
}

// Two quadratic bricks side by side, each with its own nodes on the face x = 1 between them,
// joined there by a cohesive element; the second brick of an alloy given at three
// temperatures; a coordinate system, a group of exactly eight, axis and normal conditions,
// nodal forces and both a "CP" and a "CT" block. The file is the golden one, and the ABAQUS
// converter and the ANSYS deck writer read back every count of it: neither deck has an element
// for the cohesive one, and each says so.
TEST_F(GblAbaqus, NeutralFileReadBackByBothReaders)
{
  Mesh m;
  add_brick(&m, {0, 0, 0}, {1, 1, 1});
  m.index.clear();
  add_brick(&m, {1, 0, 0}, {2, 1, 1});
  ASSERT_EQ(m.nodes.size(), 40u);
  // The face x = 1 around, corners at the even positions; nodes_0 on the first brick.
  const P3 around[8] = {{1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {1, 1, 0.5},
                        {1, 1, 1}, {1, 0.5, 1}, {1, 0, 1}, {1, 0, 0.5}};
  std::vector<int> nodes_0, nodes_1;
  for (const P3 &p : around)
    for (size_t i = 0; i < m.nodes.size(); ++i)
      if (std::fabs(m.nodes[i].x - p.x) + std::fabs(m.nodes[i].y - p.y) +
              std::fabs(m.nodes[i].z - p.z) <
          1e-9)
        (i < 20 ? nodes_0 : nodes_1).push_back(int(i));
  ASSERT_EQ(nodes_0.size(), 8u);
  ASSERT_EQ(nodes_1.size(), 8u);
  Extra x;
  std::vector<int> coh;
  for (int odd : {0, 1})
    for (const std::vector<int> *face : {&nodes_1, &nodes_0})
      for (size_t j = size_t(odd); j < 8; j += 2)
        coh.push_back((*face)[j]);
  x.cohesive = {coh};
  x.cohesive_law = {1, 0, 50, 1e5f, 0.01f, 0.02f, 0, 1};
  x.table_elems = {1};
  Loads l;
  l.fix(0, 'x'), l.fix(0, 'y'), l.fix(0, 'z');
  l.normal(1, {0, 0, 1});
  l.normal(2, {0.6f, 0.8f, 0});
  for (size_t e = 0; e < m.elems.size(); ++e)
    for (int f : faces_where(m, e, [](const P3 &p) { return p.x > 1.999; }))
      l.load(int(e), f, 0, 5.0f);
  for (int f : faces_where(m, 0, [](const P3 &p) { return p.z > 0.999; }))
    l.load(0, f, 1, 0, 0, -2.0f);
  l.force_lines = {"3  y  10", "4  z  -2.5"};
  ASSERT_EQ(write_fem("model.fem", m, l, 200000, 0.3f, 1, &x), 1);
  const std::string fem = slurp("model.fem");
  EXPECT_EQ(fem, slurp(std::string(GBL_GOLDEN_DIR) + "/two_bricks_cohesive.fem"));

  FILE *inp = std::fopen("model.inp", "w");
  testing::internal::CaptureStdout();
  const int converted = abaqus_convert_fem_inp(inp, "model");
  const std::string abq_out = testing::internal::GetCapturedStdout();
  std::fclose(inp);
  ASSERT_EQ(converted, 1) << abq_out;
  EXPECT_NE(abq_out.find("leaves out 1 cohesive element"), std::string::npos) << abq_out;
  const std::string deck = slurp("model.inp");
  EXPECT_NE(deck.find("** NUMBER OF NODES: 40\n** NUMBER OF ELEMENTS: 2\n"), std::string::npos);
  EXPECT_EQ(lines_between(deck, "*NODE", "** END NODE"), 40);
  EXPECT_EQ(count_of(deck, "*ELEMENT, TYPE=C3D20, ELSET=PID1\n"), 1);
  EXPECT_EQ(count_of(deck, "*ELEMENT, TYPE=C3D20, ELSET=PID2\n"), 1);
  EXPECT_EQ(count_of(deck, "*ELEMENT"), 2);
  EXPECT_NE(deck.find("*BOUNDARY,TYPE=displacement\n1,1,1, 0\n1,2,2, 0\n1,3,3, 0\n*CLOAD\n"),
            std::string::npos)
      << deck;
  EXPECT_NE(deck.find("*EQUATION\n1\n2, 3, 1\n2\n3, 2, 0.8, 3, 1, 0.6\n"), std::string::npos)
      << "the two normals";
  EXPECT_NE(deck.find("*CLOAD\n4, 2, 10\n5, 3, -2.5\n*DLOAD\n2, P"), std::string::npos);
  EXPECT_EQ(count_of(deck, ", P"), 1);
  EXPECT_EQ(count_of(deck, "TRVEC"), 1);
  // The steel, and the alloy at each of its temperatures; no cohesive material.
  EXPECT_EQ(count_of(deck, "*MATERIAL"), 2);
  EXPECT_NE(deck.find("*MATERIAL, NAME=MAT1\n*ELASTIC, TYPE=ISO\n 200000, 0.3\n*DENSITY\n"
                      " 7.8e-09\n"),
            std::string::npos);
  EXPECT_NE(deck.find("*MATERIAL, NAME=MAT2\n*ELASTIC, TYPE=ISO\n 70000, 0.33, 20\n"
                      " 62500, 0.33, 210\n 40000, 0.33, 400\n*DENSITY\n 2.7e-09, 20\n"
                      " 2.7e-09, 210\n 2.7e-09, 400\n"),
            std::string::npos)
      << deck;
  // No element line holds more than 16 items.
  std::istringstream lines(deck);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] != '*') {
      EXPECT_LE(count_of(line, ","), 16) << line;
    }
  }

  testing::internal::CaptureStdout();
  const int cdb = ans_convert_fem_cdb(1, "model.fem", 0, "", 1, "model.cdb", 0, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(cdb, 1) << out;
  EXPECT_NE(out.find("leaves out 1 cohesive element"), std::string::npos) << out;
  const std::string ansys = slurp("model.cdb");
  EXPECT_EQ(lines_between(ansys, "(3i8,6e16.9)", "N,R5.3"), 40);
  EXPECT_EQ(lines_between(ansys, "(19i7)", "-1"), 4) << "two elements of two lines";
  // The materials after the offset of the three held: steel 4, the alloy 5, the cohesive law
  // 6, which has no cards.
  EXPECT_EQ(count_of(ansys, "\n      4      2      1      1"), 1) << ansys;
  EXPECT_EQ(count_of(ansys, "\n      5      2      1      1"), 1);
  EXPECT_EQ(count_of(ansys, "LOCAL,"), 1);
  EXPECT_EQ(count_of(ansys, "\nD,"), 5);
  EXPECT_EQ(count_of(ansys, "\nNANG,"), 2);
  EXPECT_EQ(count_of(ansys, "\nF,"), 2);
  EXPECT_EQ(count_of(ansys, "SFE,"), 2) << "pressure and traction reach the deck";
  EXPECT_NE(ansys.find("CMBLOCK, eight,NODE, 8\n(8i10)\n"), std::string::npos);
  EXPECT_NE(ansys.find("MP, EX, 4, 200000\nMP, NUXY, 4, 0.3\nMP, DENS, 4, 7.8e-09\n"),
            std::string::npos);
  EXPECT_NE(ansys.find("MP, TREF, 4, 0\n"), std::string::npos)
      << "the reference temperature reaches it";
  EXPECT_NE(ansys.find("MPTEMP\nMPTEMP,1,20,210,400\nMPDATA,EX,5,1,70000,62500,40000\n"
                       "MPDATA,ALPX,5,1,2.3e-05,2.3e-05,2.3e-05\nMPDATA,NUXY,5,1,0.33,0.33,0.33\n"
                       "MPDATA,DENS,5,1,2.7e-09,2.7e-09,2.7e-09\nMPDATA,C,5,1,0,0,0\n"
                       "MPDATA,KXX,5,1,0,0,0\n"),
            std::string::npos)
      << ansys;
  EXPECT_EQ(count_of(ansys, "\nMP, "), 7);
  EXPECT_EQ(count_of(ansys, "\nMPDATA,"), 6);
  // The ANSYS stand-in cannot solve with temperature tables and says so.
  std::ofstream("model.acf") << "/FIL,model\n/INPUT,model.cdb\n/SOLU\nSOLVE\nFINISH\n";
  EXPECT_EQ(run_program({"ansys81", "-b", "-p", "lic", "-i", "model.acf", "-o", "model.out"},
                        "model.err"),
            2);
  EXPECT_NE(slurp("model.err").find("material temperature tables cannot be emulated"),
            std::string::npos)
      << slurp("model.err");
}

// What each deck makes of a material form: one quadratic brick of a material of the form (at
// temps temperatures when above 1) and, when asked, a cohesive law of the second kind beside
// it. The ABAQUS deck writes the elastic constants of isotropic forms, one row per temperature,
// and refuses orthotropic ones; the ANSYS deck writes the constants of its own labels, and the
// tables as its temperature table six values to a card; neither writes a cohesive law.
TEST_F(GblAbaqus, MaterialFormsReachEachDeck)
{
  struct Case {
    const char *what;
    int mat_type, temps;
    bool cohesive;
    int abaqus_ok;
    std::vector<std::string> abaqus, ansys;
    int elastic_rows, mptemp_cards;
  } cases[] = {
      {"elastic-plastic at three temperatures",
       1,
       3,
       false,
       1,
       {"*ELASTIC, TYPE=ISO\n 70000, 0.3, 20\n 65000, 0.3, 120\n 60000, 0.3, 220\n*DENSITY\n"
        " 2.7e-09, 20\n"},
       {"MPTEMP\nMPTEMP,1,20,120,220\nMPDATA,EX,#,1,70000,65000,60000\n",
        "MPDATA,ALPX,#,1,2.3e-05,2.3e-05,2.3e-05\n", "MPDATA,KXX,#,1,0,0,0\n"},
       3,
       1},
      {"isotropic at twenty temperatures",
       0,
       20,
       false,
       1,
       {" 70000, 0.3, 20\n", " -25000, 0.3, 1920\n*DENSITY\n"},
       {"MPTEMP,1,20,120,220,320,420,520\nMPTEMP,7,", "\nMPTEMP,19,1820,1920\n",
        "\nMPDATA,EX,#,19,-20000,-25000\n"},
       20,
       4},
      {"orthotropic",
       2,
       1,
       false,
       0,
       {},
       {"MP, EX, #, 70000\nMP, EY, #, 50000\nMP, EZ, #, 40000\nMP, NUXY, #, 0.3\n",
        "MP, GXY, #, 26000\n", "MP, TREF, #, 20\n"},
       0,
       0},
      {"isotropic beside a cohesive law of the second kind",
       0,
       1,
       true,
       1,
       {"*MATERIAL, NAME=MAT1\n*ELASTIC, TYPE=ISO\n 70000, 0.3\n*DENSITY\n 2.7e-09\n"},
       {"MP, EX, #, 70000\n"},
       1,
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Mesh m = box(false, 1, 1, 1, 1.0);
    std::vector<mpHandle> at(size_t(c.temps));
    std::vector<gasMatProps> recs(size_t(c.temps));
    for (int t = 0; t < c.temps; ++t) {
      mpHandle &h = at[size_t(t)];
      h.mat_type = c.mat_type;
      h.E11 = 70000.0f - 5000.0f * float(t);
      h.E22 = 50000, h.E33 = 40000, h.G12 = 26000;
      h.v12 = 0.3f;
      h.density = 2.7e-9f;
      h.alpha11 = 2.3e-5f;
      h.sigma_eff = 250;
      h.ref_temp = 20.0f + 100.0f * float(t);
      recs[size_t(t)].mp_handle = &h;
    }
    int msh = 0;
    gblMatList mat{};
    mat.num_msh = 1;
    mat.msh = &msh;
    mat.mat.mp_handle = &at[0];
    mat.num_temp = c.temps;
    mat.temp_mat = recs.data();
    std::snprintf(mat.mat.name, sizeof mat.mat.name, "alloy");
    const cohsurfMat law{1, 1, 40, 0, 0, 0, 0.05f, 0.5f};
    const int num_coh = c.cohesive ? 1 : 0;
    std::vector<gblElemNodes> nodes(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i)
      nodes[i].coord = {float(m.nodes[i].x), float(m.nodes[i].y), float(m.nodes[i].z)};
    mshEl3d el{};
    el.elm_type = 2;
    el.num_nodes = 20;
    for (int k = 0; k < 20; ++k)
      el.vec_nodes[k] = m.elems[0].second[size_t(k)];
    FILE *fp = std::fopen("mat.fem", "w");
    ASSERT_NE(fp, nullptr);
    int ok =
        gbl_fem_write_count(fp, int(nodes.size()), 1, gbl_fem_material_blocks(0, &mat, num_coh), 0);
    ok = ok && gbl_fem_write_coordsys(fp, 0, nullptr);
    ok = ok && gbl_fem_write_node(fp, int(nodes.size()), nodes.data());
    ok = ok && gbl_fem_write_element(fp, 1, &el);
    ok = ok && gbl_fem_write_material(fp, 0, &mat, num_coh, &law);
    std::fprintf(fp, "#END----------------------------------#\n");
    ASSERT_EQ(std::fclose(fp) == 0 && ok, true);
    const std::string fem = slurp("mat.fem");
    if (c.cohesive) {
      EXPECT_NE(fem.find("\n1 SFCZM 3\n SCRIT 40\n DSOFTCRIT 0.05\n BETA 0.5\n"), std::string::npos)
          << fem;
    }

    FILE *inp = std::fopen("mat.inp", "w");
    testing::internal::CaptureStdout();
    const int converted = abaqus_convert_fem_inp(inp, "mat");
    const std::string abq_out = testing::internal::GetCapturedStdout();
    std::fclose(inp);
    EXPECT_EQ(converted, c.abaqus_ok) << abq_out;
    const std::string deck = slurp("mat.inp");
    if (!c.abaqus_ok) {
      EXPECT_NE(abq_out.find("material 0 of kind LEO is not written"), std::string::npos)
          << abq_out;
    } else {
      EXPECT_EQ(count_of(deck, "*MATERIAL"), 1);
      const size_t from = deck.find("*ELASTIC"), to = deck.find("*DENSITY");
      ASSERT_NE(to, std::string::npos);
      EXPECT_EQ(count_of(deck.substr(from, to - from), "\n "), c.elastic_rows) << deck;
    }
    for (const std::string &want : c.abaqus)
      EXPECT_NE(deck.find(want), std::string::npos) << want << "\n" << deck;

    testing::internal::CaptureStdout();
    const int cdb = ans_convert_fem_cdb(1, "mat.fem", 0, "", 1, "mat.cdb", 0, -1);
    const std::string ans_out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(cdb, 1) << ans_out;
    const std::string ansys = slurp("mat.cdb");
    // The material is 2 after the offset of the materials held, 3 beside the law; the law
    // would be 4.
    const std::string num = c.cohesive ? "3" : "2";
    for (std::string want : c.ansys) {
      for (size_t at = want.find('#'); at != std::string::npos; at = want.find('#'))
        want.replace(at, 1, num);
      EXPECT_NE(ansys.find(want), std::string::npos) << want << "\n" << ansys;
    }
    EXPECT_EQ(count_of(ansys, "\nMPTEMP,"), c.mptemp_cards);
    EXPECT_EQ(count_of(ansys, ", 4, ") + count_of(ansys, ",4,"), 0) << "no cards for the law";
  }
}

// The ANSYS path: the neutral file through the ANSYS deck writer, the ANSYS stand-in and the
// listing converter; the displacements of every node, or empty on a failure.
std::vector<std::array<double, 3>>
solve_ansys(const std::string &step, int num_nodes)
{
  testing::internal::CaptureStdout();
  const int cdb =
      ans_convert_fem_cdb(1, (step + ".fem").c_str(), 0, "", 1, (step + ".cdb").c_str(), 0, -1);
  std::ofstream acf(step + ".acf");
  acf << "/FIL," << step << "\n/INPUT," << step << ".cdb\n/SOLU\nSOLVE\n/POST1\n/OUTPUT," << step
      << ",dsp\nPRNSOL,U\n/OUTPUT\nFINISH\n";
  acf.close();
  const int ran =
      cdb ? run_program({"ansys81", "-b", "-p", "ansys", "-i", step + ".acf", "-o", step + ".out"},
                        step + ".err")
          : -1;
  const int conv = ran == 0 ? ans_convert_results(1, (step + ".dsp").c_str(), 0, "", 0, "", 1,
                                                  (step + ".ffr").c_str())
                            : 0;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(cdb, 1) << out;
  EXPECT_EQ(ran, 0) << slurp(step + ".err") << slurp(step + "_ccx.log");
  EXPECT_EQ(conv, 1) << out;
  if (!conv)
    return {};
  gbl_fem.num_global_nodes = num_nodes;
  std::vector<std::array<float, 10>> data(static_cast<size_t>(num_nodes));
  std::vector<std::array<int, 4>> missing(static_cast<size_t>(num_nodes));
  FILE *ffr = std::fopen((step + ".ffr").c_str(), "r");
  const int ok = ffr ? gbl_fem_read_results(ffr, reinterpret_cast<FEMResults *>(data.data()),
                                            reinterpret_cast<FEMMissing *>(missing.data()))
                     : 0;
  if (ffr)
    std::fclose(ffr);
  gbl_fem.num_global_nodes = 0;
  EXPECT_EQ(ok, 1);
  std::vector<std::array<double, 3>> u;
  for (const std::array<float, 10> &r : data)
    u.push_back({r[0], r[1], r[2]});
  return u;
}

// One element of a kind in the deck's standard geometry, corners and mid-sides listed in the
// deck's node order; the neutral element follows through the deck's node order of the kind.
struct KindShape {
  int kind;
  std::vector<int> order;               // deck node j is neutral node order[j]
  std::vector<P3> corners;              // the deck's corners
  std::vector<std::array<int, 2>> mids; // the deck's mid-side nodes as corner pairs
};

Mesh
single(const KindShape &k)
{
  Mesh m;
  m.h = 0.25;
  std::vector<P3> deck = k.corners;
  for (const auto &e : k.mids)
    deck.push_back(mid(k.corners[size_t(e[0])], k.corners[size_t(e[1])]));
  std::vector<int> neutral(size_t(*std::max_element(k.order.begin(), k.order.end()) + 1), -1);
  for (size_t j = 0; j < k.order.size(); ++j)
    neutral[size_t(k.order[j])] = m.node(deck[j]);
  m.elems.push_back({k.kind, neutral});
  return m;
}

std::vector<KindShape>
kind_shapes(void)
{
  const std::vector<P3> hex = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const std::vector<std::array<int, 2>> hex_mids = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  const std::vector<P3> tet = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::vector<P3> wedge = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  const P3 apex{0.5, 0.5, 1};
  const std::vector<P3> pyramid = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                   apex,      apex,      apex,      apex};
  return {
      {1, {0, 1, 3, 2, 4, 8, 9, 6, 5, 7}, tet, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}},
      {2, deck_order.at(2), hex, hex_mids},
      {3,
       {0, 2, 1, 3, 5, 4, 8, 7, 6, 11, 10, 9, 12, 14, 13},
       wedge,
       {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}}},
      {4, {3, 2, 1, 0, 4, 4, 4, 4, 7, 6, 5, 8, 4, 4, 4, 4, 12, 11, 10, 9}, pyramid, hex_mids},
      {7, deck_order.at(7), hex, {}},
  };
}

// The sum of the reactions of the last CalculiX run of job over the nodes held (0-based).
bool
total_reaction(const std::string &job, const std::vector<bool> &held, double r[3])
{
  std::ifstream in(job + "_ccx.dat");
  std::string line;
  bool in_block = false, any = false;
  r[0] = r[1] = r[2] = 0;
  while (std::getline(in, line)) {
    if (line.find("forces (fx,fy,fz) for set") != std::string::npos &&
        line.find("total") == std::string::npos) {
      in_block = true;
      continue;
    }
    long n = 0;
    double f[3];
    if (in_block && std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &f[0], &f[1], &f[2]) == 4) {
      any = true;
      if (n >= 1 && size_t(n) <= held.size() && held[size_t(n - 1)])
        for (int k = 0; k < 3; ++k)
          r[k] += f[k];
    } else if (in_block && any && line.find_first_not_of(' ') != std::string::npos) {
      break;
    }
  }
  return any;
}

// A unit pressure on each face of one element, all its nodes off the face held, through both
// decks: the reactions balance the pressure times the face area along the face's normal, and
// every node of the face moves. Of the linear kinds the brick is taken: the linear tetrahedron,
// wedge and pyramid have too few nodes off a face to hold one element that way.
TEST_F(GblAbaqus, EachFaceIsLoadedWhereItWasGiven)
{
  for (const KindShape &k : kind_shapes()) {
    for (int f = 0; f < gbl_fem_kind_num_faces(k.kind); ++f) {
      SCOPED_TRACE("kind " + std::to_string(k.kind) + " face " + std::to_string(f));
      Mesh m = single(k);
      const auto &nodes = m.elems[0].second;
      int c[4];
      const int nc = gbl_fem_kind_face_corners(k.kind, f, c);
      std::vector<P3> corner;
      for (int j = 0; j < nc; ++j)
        corner.push_back(m.nodes[size_t(nodes[size_t(c[j])])]);
      // The face's plane: its normal and area. The corners come in ascending order, not around
      // the face: of the three ways to pair four corners into two diagonals the true one gives
      // the largest product.
      auto cross = [](const P3 &p, const P3 &q) {
        return P3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
      };
      auto sub = [](const P3 &p, const P3 &q) { return P3{p.x - q.x, p.y - q.y, p.z - q.z}; };
      auto norm = [](const P3 &p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); };
      P3 n{0, 0, 0};
      if (nc == 3) {
        n = cross(sub(corner[1], corner[0]), sub(corner[2], corner[0]));
      } else {
        static const int pairs[3][4] = {{0, 2, 1, 3}, {0, 1, 2, 3}, {0, 3, 1, 2}};
        for (const auto &q : pairs) {
          const P3 c2 = cross(sub(corner[size_t(q[1])], corner[size_t(q[0])]),
                              sub(corner[size_t(q[3])], corner[size_t(q[2])]));
          if (norm(c2) > norm(n))
            n = c2;
        }
      }
      const double len = norm(n);
      const double area = 0.5 * len;
      n = {n.x / len, n.y / len, n.z / len};
      const P3 &a = corner[0];
      P3 centre{0, 0, 0};
      for (const P3 &p : m.nodes)
        centre = {centre.x + p.x / m.nodes.size(), centre.y + p.y / m.nodes.size(),
                  centre.z + p.z / m.nodes.size()};
      if ((a.x - centre.x) * n.x + (a.y - centre.y) * n.y + (a.z - centre.z) * n.z < 0)
        n = {-n.x, -n.y, -n.z};
      auto on_face = [&](const P3 &p) {
        return std::fabs((p.x - a.x) * n.x + (p.y - a.y) * n.y + (p.z - a.z) * n.z) < 1e-9;
      };
      Loads l;
      std::vector<bool> held(m.nodes.size(), false);
      for (size_t i = 0; i < m.nodes.size(); ++i)
        if (!on_face(m.nodes[i])) {
          l.fix(int(i), 'x'), l.fix(int(i), 'y'), l.fix(int(i), 'z');
          held[i] = true;
        }
      l.load(0, f, 0, 1.0f);
      // Through the ABAQUS deck and through the ANSYS deck.
      for (const char *path : {"face_", "ans_face_"}) {
        SCOPED_TRACE(path);
        const std::string job = path + std::to_string(k.kind) + "_" + std::to_string(f);
        ASSERT_EQ(write_fem(job + ".fem", m, l, 200000, 0.3f), 1);
        const bool ansys = std::string(path) == "ans_face_";
        const auto disp =
            ansys ? solve_ansys(job, int(m.nodes.size())) : solve(job, int(m.nodes.size()));
        ASSERT_EQ(disp.size(), m.nodes.size());
        double r[3] = {};
        ASSERT_TRUE(total_reaction(job, held, r));
        // A unit pull along the outward normal over the face; the reactions hold it back.
        EXPECT_NEAR(r[0], -area * n.x, 1e-5) << r[0] << " " << r[1] << " " << r[2];
        EXPECT_NEAR(r[1], -area * n.y, 1e-5);
        EXPECT_NEAR(r[2], -area * n.z, 1e-5);
        for (size_t i = 0; i < m.nodes.size(); ++i) {
          if (!on_face(m.nodes[i]))
            continue;
          EXPECT_GT(std::fabs(disp[i][0]) + std::fabs(disp[i][1]) + std::fabs(disp[i][2]), 0)
              << "node " << i;
        }
      }
    }
  }
}

// A write to a full device answers 0.
TEST_F(GblAbaqus, FullDeviceAnswersFailure)
{
  FILE *fp = std::fopen("/dev/full", "w");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(gbl_write_femFmt(fp, "full", 1, 0, nullptr, 0, nullptr), 0);
  std::fclose(fp);
}

// Uniaxial tension of a block of quadratic bricks and of quadratic tetrahedra with minimal
// supports gives the exact linear field at every node, given as a pressure or as a traction
// (which the stand-in turns into the nodal forces of each face).
TEST_F(GblAbaqus, UniaxialTensionGivesTheExactField)
{
  const float young = 200000, nu = 0.3f, sigma = 100;
  for (int c = 0; c < 4; ++c) {
    const bool tets = c % 2 == 1, traction = c >= 2;
    SCOPED_TRACE(std::string(tets ? "tetrahedra" : "bricks") + (traction ? ", traction" : ""));
    Mesh m = box(tets, 2, 1, 1, 1.0);
    Loads l;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const P3 &p = m.nodes[i];
      if (p.x < 1e-9)
        l.fix(int(i), 'x');
      if (p.x < 1e-9 && p.y < 1e-9 && p.z < 1e-9)
        l.fix(int(i), 'y'), l.fix(int(i), 'z');
      if (p.x < 1e-9 && p.y > 0.999 && p.z < 1e-9)
        l.fix(int(i), 'z');
      if (p.x < 1e-9 && p.y < 1e-9 && p.z > 0.999)
        l.fix(int(i), 'y');
    }
    // The file's pressure is the normal traction along the outward normal (the decks negate
    // it into their pressures, which push into the face): tension is positive.
    for (size_t e = 0; e < m.elems.size(); ++e)
      for (int f : faces_where(m, e, [](const P3 &p) { return p.x > 1.999; }))
        if (traction)
          l.load(int(e), f, 1, sigma, 0, 0);
        else
          l.load(int(e), f, 0, sigma);
    const std::string job =
        std::string(tets ? "tension_t10" : "tension_b20") + (traction ? "_ct" : "");
    ASSERT_EQ(write_fem(job + ".fem", m, l, young, nu), 1);
    const auto u = solve(job, int(m.nodes.size()));
    ASSERT_EQ(u.size(), m.nodes.size());
    const double e = sigma / young, umax = 2 * e;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const P3 &p = m.nodes[i];
      EXPECT_NEAR(u[i][0], e * p.x, 1e-5 * umax) << i;
      EXPECT_NEAR(u[i][1], -nu * e * p.y, 1e-5 * umax) << i;
      EXPECT_NEAR(u[i][2], -nu * e * p.z, 1e-5 * umax) << i;
    }
  }
}

// A cantilever of 20-node bricks under an end shear: the tip deflection of beam theory with
// shear deformation, within 2%. The root section is held along its axis only, so that it may
// contract and warp as the theory lets it.
TEST_F(GblAbaqus, CantileverTipDeflection)
{
  const float young = 200000, nu = 0.3f;
  const double length = 10, force = 10;
  Mesh m = box(false, 20, 2, 2, 0.5);
  Loads l;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const P3 &p = m.nodes[i];
    if (p.x > 1e-9)
      continue;
    l.fix(int(i), 'x');
    if (std::fabs(p.y - 0.5) < 1e-9)
      l.fix(int(i), 'y');
    if (std::fabs(p.y - 0.5) < 1e-9 && std::fabs(p.z - 0.5) < 1e-9)
      l.fix(int(i), 'z');
  }
  // The end shear as the consistent loads of each 8-node face: -1/12 of the face's share at its
  // corners, 1/3 at its mid-sides.
  std::map<int, double> loads;
  const auto on_end = [&](const P3 &p) { return p.x > length - 1e-9; };
  for (size_t e = 0; e < m.elems.size(); ++e)
    for (int f : faces_where(m, e, on_end)) {
      const auto &nodes = m.elems[e].second;
      int c[4];
      const int nc = gbl_fem_kind_face_corners(m.elems[e].first, f, c);
      std::vector<int> corners;
      for (int k = 0; k < nc; ++k)
        corners.push_back(nodes[size_t(c[k])]);
      const double share = force / 4;
      for (int n : nodes)
        if (on_end(m.nodes[size_t(n)]))
          loads[n] += std::count(corners.begin(), corners.end(), n) ? -share / 12 : share / 3;
    }
  std::vector<int> tip;
  for (const auto &[n, v] : loads) {
    char line[80];
    std::snprintf(line, sizeof line, "%d  y  %.10g", n, v);
    l.force_lines.push_back(line);
    tip.push_back(n);
  }
  ASSERT_EQ(write_fem("beam.fem", m, l, young, nu), 1);
  const auto u = solve("beam", int(m.nodes.size()));
  ASSERT_EQ(u.size(), m.nodes.size());
  double mean = 0;
  for (int i : tip)
    mean += u[size_t(i)][1] / double(tip.size());
  const double inertia = 1.0 / 12, area = 1, shear = young / (2 * (1 + nu));
  const double beam = force * length * length * length / (3 * young * inertia) +
                      force * length / (5.0 / 6 * shear * area);
  EXPECT_NEAR(mean / beam, 1.0, 0.02) << mean << " against " << beam;
}

// The package's cantilever decks keep their meaning through the stand-in: the displacements of
// the reference listings.
TEST_F(GblAbaqus, PackageCantileverDecksMatchTheirReferences)
{
  for (const char *name : {"beam8p", "beam10p", "beam20p"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(GBL_CCX_TESTS) + "/test/" + name;
    auto gunzip = [](const std::string &from, const std::string &to) {
      gzFile in = gzopen(from.c_str(), "rb");
      if (!in)
        return false;
      std::ofstream out(to);
      char buf[8192];
      int n = 0;
      while ((n = gzread(in, buf, sizeof buf)) > 0)
        out.write(buf, n);
      gzclose(in);
      return bool(out);
    };
    if (!gunzip(base + ".inp.gz", std::string(name) + ".inp") ||
        !gunzip(base + ".dat.ref.gz", std::string(name) + ".ref")) {
      GTEST_SKIP() << "the CalculiX test decks are not installed";
    }
    testing::internal::CaptureStdout();
    const int ran = run_abaqus_cmd(name);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ran, 1) << slurp(std::string(name) + "_ccx.log");
    // The reference: its first displacement block.
    std::map<long, std::array<double, 3>> ref;
    {
      std::ifstream in(std::string(name) + ".ref");
      std::string line;
      bool in_block = false;
      while (std::getline(in, line)) {
        if (line.find("displacements") != std::string::npos) {
          if (!ref.empty())
            break;
          in_block = true;
          continue;
        }
        long n = 0;
        double x, y, z;
        if (in_block && std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &x, &y, &z) == 4)
          ref[n] = {x, y, z};
        else if (in_block && !ref.empty() && line.find_first_not_of(' ') != std::string::npos)
          break;
      }
    }
    ASSERT_FALSE(ref.empty());
    long max_node = 0;
    double umax = 0;
    for (const auto &[n, v] : ref) {
      max_node = std::max(max_node, n);
      for (double c : v)
        umax = std::max(umax, std::fabs(c));
    }
    FILE *fil = std::fopen((std::string(name) + ".fil").c_str(), "r");
    ASSERT_NE(fil, nullptr);
    testing::internal::CaptureStdout();
    ASSERT_EQ(abaqus_convert_fil(fil, "fil", (std::string(name) + ".ffr").c_str(), int(max_node)),
              1);
    testing::internal::GetCapturedStdout();
    std::ifstream ffr(std::string(name) + ".ffr");
    std::string line;
    int checked = 0;
    while (std::getline(ffr, line)) {
      long n = 0;
      double x, y, z;
      if (std::sscanf(line.c_str(), "D %ld %lf %lf %lf", &n, &x, &y, &z) != 4)
        continue;
      const auto it = ref.find(n + 1);
      if (it == ref.end())
        continue;
      EXPECT_NEAR(x, it->second[0], 1e-4 * umax) << n + 1;
      EXPECT_NEAR(y, it->second[1], 1e-4 * umax) << n + 1;
      EXPECT_NEAR(z, it->second[2], 1e-4 * umax) << n + 1;
      ++checked;
    }
    EXPECT_EQ(checked, int(ref.size()));
  }
}

// Uniaxial tension through the ANSYS path gives the exact field too, and both paths agree.
TEST_F(GblAbaqus, AnsysPathGivesTheSameField)
{
  const float young = 200000, nu = 0.3f, sigma = 100;
  for (bool tets : {false, true}) {
    SCOPED_TRACE(tets ? "tetrahedra" : "bricks");
    Mesh m = box(tets, 2, 1, 1, 1.0);
    Loads l;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const P3 &p = m.nodes[i];
      if (p.x < 1e-9)
        l.fix(int(i), 'x');
      if (p.x < 1e-9 && p.y < 1e-9 && p.z < 1e-9)
        l.fix(int(i), 'y'), l.fix(int(i), 'z');
      if (p.x < 1e-9 && p.y > 0.999 && p.z < 1e-9)
        l.fix(int(i), 'z');
      if (p.x < 1e-9 && p.y < 1e-9 && p.z > 0.999)
        l.fix(int(i), 'y');
    }
    for (size_t e = 0; e < m.elems.size(); ++e)
      for (int f : faces_where(m, e, [](const P3 &p) { return p.x > 1.999; }))
        l.load(int(e), f, 0, sigma);
    const std::string step = tets ? "ans_t10" : "ans_b20";
    ASSERT_EQ(write_fem(step + ".fem", m, l, young, nu), 1);
    const auto ua = solve_ansys(step, int(m.nodes.size()));
    ASSERT_EQ(ua.size(), m.nodes.size());
    const auto ub = solve(step, int(m.nodes.size()));
    ASSERT_EQ(ub.size(), m.nodes.size());
    const double e = sigma / young, umax = 2 * e;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
      const P3 &p = m.nodes[i];
      const double exact[3] = {e * p.x, -nu * e * p.y, -nu * e * p.z};
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ua[i][size_t(k)], exact[k], 1e-5 * umax) << i << " " << k;
        EXPECT_NEAR(ua[i][size_t(k)], ub[i][size_t(k)], 1e-5 * umax) << i << " " << k;
      }
    }
  }
}

// The ANSYS stand-in solves one step per load case of the command file, each written to its own
// listing, and holds a node with a normal constraint along that normal only.
TEST_F(GblAbaqus, AnsysLoadCasesAndNormalConstraints)
{
  Mesh m = box(false, 2, 1, 1, 1.0);
  Loads l;
  int normal_node = -1;
  std::vector<int> tip;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const P3 &p = m.nodes[i];
    if (p.x < 1e-9)
      l.fix(int(i), 'x');
    if (p.x < 1e-9 && p.y < 1e-9 && p.z < 1e-9)
      l.fix(int(i), 'y'), l.fix(int(i), 'z');
    if (p.x < 1e-9 && p.y > 0.999 && p.z < 1e-9)
      l.fix(int(i), 'z');
    if (p.x > 1.999 && p.y < 1e-9 && p.z > 0.999) {
      l.normal(int(i), {0, 0.6f, 0.8f});
      normal_node = int(i);
    }
    if (p.x > 1.999)
      tip.push_back(int(i));
  }
  ASSERT_GE(normal_node, 0);
  ASSERT_EQ(write_fem("lc.fem", m, l, 200000, 0.3f), 1);
  testing::internal::CaptureStdout();
  ASSERT_EQ(ans_convert_fem_cdb(1, "lc.fem", 0, "", 1, "lc.cdb", 0, -1), 1);
  testing::internal::GetCapturedStdout();
  std::ofstream acf("lc.acf");
  acf << "/FIL,lc\n/INPUT,lc.cdb\n/SOLU\n";
  for (int k = 1; k <= 2; ++k) {
    for (int n : tip)
      acf << "F," << n + 1 << ",FX," << 1.0 * k << "\n";
    acf << "LSWRITE," << k << "\n";
  }
  acf << "lssolve,1,L,1\n/POST1\n";
  for (int k = 1; k <= 2; ++k)
    acf << "SET," << k << "\n/OUTPUT,lc_lc_" << k << ",dsp\nPRNSOL,U\n/OUTPUT\n";
  acf.close();
  ASSERT_EQ(run_program({"ansys81", "-b", "-p", "lic", "-i", "lc.acf", "-o", "lc.out"}, "lc.err"),
            0)
      << slurp("lc.err") << slurp("lc_ccx.log");
  std::vector<std::map<long, std::array<double, 3>>> cases(2);
  for (int k = 0; k < 2; ++k) {
    std::ifstream in("lc_lc_" + std::to_string(k + 1) + ".dsp");
    for (std::string line; std::getline(in, line);) {
      long n = 0;
      double x, y, z;
      if (std::sscanf(line.c_str(), "%ld %lf %lf %lf", &n, &x, &y, &z) == 4)
        cases[size_t(k)][n] = {x, y, z};
    }
    ASSERT_EQ(cases[size_t(k)].size(), m.nodes.size());
  }
  for (const auto &[n, u] : cases[0])
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(cases[1][n][size_t(c)], 2 * u[size_t(c)], 1e-9) << n;
  EXPECT_GT(cases[0][long(tip[0]) + 1][0], 0);
  const auto &u = cases[0][long(normal_node) + 1];
  EXPECT_NEAR(0.6 * u[1] + 0.8 * u[2], 0, 1e-9);
  EXPECT_GT(std::fabs(u[1]) + std::fabs(u[2]), 1e-9) << "free across the normal";
}

// What the ANSYS stand-in cannot emulate ends it with status 2 and a message; it records its
// argument vector beside the step.
TEST_F(GblAbaqus, AnsysStandInRefusesAUserModel)
{
  std::ofstream("merge.acf") << "/FIL,merge\nRESUME,user_model,db\n/INPUT,merge.cdb\n";
  EXPECT_EQ(
      run_program({"ansys81", "-b", "-p", "lic", "-m", "512", "-i", "merge.acf", "-o", "merge.out"},
                  "merge.err"),
      2);
  EXPECT_NE(slurp("merge.err").find("a user model to merge cannot be emulated"), std::string::npos)
      << slurp("merge.err");
  EXPECT_EQ(slurp("merge.argv"), "ansys81\n-b\n-p\nlic\n-m\n512\n-i\nmerge.acf\n-o\nmerge.out\n");
  setenv("FR_STANDIN_MODE", "fail:4", 1);
  EXPECT_EQ(run_program({"ansys81", "-b", "-p", "lic", "-i", "merge.acf", "-o", "merge.out"},
                        "merge.err"),
            4);
}

// A shell strip [0, 10] x [0, 1] of thickness 0.1 in the shell deck's layout, clamped at x = 0
// and loaded at its far end by a force in z; kind S3, STRI65, S4 or S8R5.
std::string
shell_strip(const std::string &kind, int n, double force)
{
  const bool quad = kind == "S4" || kind == "S8R5";
  const bool second = kind == "STRI65" || kind == "S8R5";
  const int nx = second ? 2 * n + 1 : n + 1, ny = second ? 3 : 2;
  const double dx = 10.0 / (nx - 1), dy = 1.0 / (ny - 1);
  auto id = [&](int i, int j) { return j * nx + i + 1; };
  std::ostringstream d;
  d << "** " << (second ? 1 : 0) << "\n*HEADING\nVELDRIX Generated Abaqus .inp file\n";
  d << "**Node List\n*NODE, NSET = ALL_NODES\n";
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      d << id(i, j) << ", " << i * dx << ", " << j * dy << ", 0.0\n";
  d << "**Element List\n";
  int e = 0;
  auto element = [&](const std::vector<int> &nodes) {
    d << "*ELEMENT, TYPE=" << kind << ", ELSET=SHELL_SECTION_0\n" << ++e;
    for (int v : nodes)
      d << ", " << v;
    d << "\n";
  };
  const int step = second ? 2 : 1;
  for (int i = 0; i + step < nx; i += step) {
    const int a = id(i, 0), b = id(i + step, 0), c = id(i + step, ny - 1), dd = id(i, ny - 1);
    if (quad && !second)
      element({a, b, c, dd});
    else if (quad)
      element({a, b, c, dd, id(i + 1, 0), id(i + 2, 1), id(i + 1, 2), id(i, 1)});
    else if (!second)
      element({a, b, c}), element({a, c, dd});
    else
      element({a, b, c, id(i + 1, 0), id(i + 2, 1), id(i + 1, 1)}),
          element({a, c, dd, id(i + 1, 1), id(i + 1, 2), id(i, 1)});
  }
  d << "**Define Shell Section\n*SHELL SECTION, ELSET=SHELL_SECTION_0, OFFSET=0.000000, "
       "MATERIAL=Mat_1\n0.100000, 5\n**Define Material\n*MATERIAL, NAME=MAT_1\n"
       "*ELASTIC, TYPE=ISOTROPIC\n200000.000000, 0.000000\n";
  d << "*STEP, PERTURBATION\n*STATIC\n**Define Boundary Conditions\n"
       "*BOUNDARY, TYPE = DISPLACEMENT\n";
  for (int j = 0; j < ny; ++j)
    for (int k = 1; k <= 6; ++k)
      d << id(0, j) << ", " << k << "\n";
  d << "*CLOAD\n";
  for (int j = 0; j < ny; ++j)
    d << id(nx - 1, j) << ", 3, " << force / ny << "\n";
  d << "*FILE FORMAT, ASCII\n*NODE FILE, FREQUENCY=1\nU\n*EL FILE, FREQUENCY=1\nNFORC, \n"
       "*RESTART,WRITE, FREQUENCY=1\n*NODE PRINT, FREQUENCY=1\n*EL PRINT, FREQUENCY=1\n"
       "*END STEP\n";
  return d.str();
}

// Shell decks of the four kinds run through the stand-in; a strip of S8R5 elements bends as a
// cantilever, its shell records carrying six values per node.
TEST_F(GblAbaqus, ShellDecksRunAndBend)
{
  const double force = 0.01, length = 10, inertia = 1.0 * 0.1 * 0.1 * 0.1 / 12;
  const double beam = force * length * length * length / (3 * 200000 * inertia);
  for (const char *kind : {"S3", "STRI65", "S4", "S8R5"}) {
    SCOPED_TRACE(kind);
    const std::string job = std::string("strip_") + kind;
    std::ofstream(job + ".inp") << shell_strip(kind, 10, force);
    testing::internal::CaptureStdout();
    const int ran = run_abaqus_cmd(job);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ran, 1) << slurp(job + "_ccx.log");
    if (std::string(kind) != "S8R5")
      continue;
    const std::string fil = slurp(job + ".fil");
    FILE *fp = std::fopen((job + ".fil").c_str(), "r");
    testing::internal::CaptureStdout();
    ASSERT_EQ(abaqus_convert_fil(fp, "fil", (job + ".ffr").c_str(), 63), 1);
    testing::internal::GetCapturedStdout();
    std::ifstream ffr(job + ".ffr");
    double tip = 0;
    int n = 0;
    for (std::string line; std::getline(ffr, line);) {
      long node = 0;
      double v[6];
      if (std::sscanf(line.c_str(), "D %ld %lf %lf %lf %lf %lf %lf", &node, &v[0], &v[1], &v[2],
                      &v[3], &v[4], &v[5]) == 7 &&
          node % 21 == 20) {
        tip += v[2];
        ++n;
        EXPECT_EQ(v[3], 0.0);
      }
    }
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(tip / n / beam, 1.0, 0.03) << tip / n << " against " << beam;
  }
}

// The box [0, 2] x [0, 1] x [0, 1] in two halves, volume-meshed with tetrahedra and assembled
// with mid-side nodes.
void
assembled_tet_box(void)
{
  RedEdit::reset();
  gblResetMeshParams();
  Face *square = nullptr;
  ASSERT_EQ(red_two_region_build(&square, nullptr, nullptr), 1);
  float one = 1.0f;
  red_sdv_all(2, &one, 1);
  int kind = 3, opt = 1;
  float tol = 1e-6f;
  testing::internal::CaptureStdout();
  const int surfaces = msh_automatic(&kind, &opt, 0);
  const int failures = msh3d_automatic(&tol);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(surfaces, 0);
  ASSERT_EQ(failures, 0);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
}

// An assembled quadratic model written by the file writer, with nodes held by constraints and a
// residual pressure, is read back by both readers with its counts, and its elements, in the
// file's node order, solve in CalculiX (which refuses an element turned inside out).
TEST_F(GblAbaqus, AssembledModelWrittenReadBackAndSolved)
{
  static bool registered = false;
  if (!registered)
    err_vldr();
  registered = true;
  float saved_tol = 0;
  GeoGetTolerance(&saved_tol);
  GeoSetTolerance(1e-10f);
  assembled_tet_box();
  GeoSetTolerance(saved_tol);
  const int nn = gbl_fem.num_global_nodes, ne = gbl_fem.num_elems;
  ASSERT_GT(ne, 0);
  std::vector<Constraint> held;
  for (int i = 0; i < nn; ++i)
    if (gbl_fem.global_nodes[i].coord.x < 1e-6f)
      held.push_back({i});
  // A residual traction on every face of the elements touching x = 2.
  std::vector<CrackResid> resid;
  for (int e = 0; e < ne; ++e)
    for (int f = 0; f < 4; ++f) {
      int c[4];
      const int n = gbl_fem_face_corners(T10, f, c);
      bool on = n == 3;
      for (int k = 0; k < n && on; ++k)
        on = gbl_fem.global_nodes[gbl_fem.elem_table[e].vec_nodes[c[k]]].coord.x > 1.999f;
      if (on)
        resid.push_back({e, f, 3, {1, 0, 0}, {50, 50, 50, 0}});
    }
  ASSERT_FALSE(resid.empty());
  FILE *fp = std::fopen("box.fem", "w");
  testing::internal::CaptureStdout();
  ASSERT_EQ(gbl_write_femFmt(fp, "box", 1, int(resid.size()), resid.data(), int(held.size()),
                             held.data()),
            1);
  std::fclose(fp);
  int cnt[4] = {};
  {
    std::ifstream in("box.fem");
    std::string line;
    std::getline(in, line);
    in >> cnt[0] >> cnt[1] >> cnt[2] >> cnt[3];
  }
  EXPECT_EQ(cnt[0], nn);
  EXPECT_EQ(cnt[1], ne);
  EXPECT_EQ(cnt[2], 1);
  FILE *inp = std::fopen("box.inp", "w");
  ASSERT_EQ(abaqus_convert_fem_inp(inp, "box"), 1);
  std::fclose(inp);
  const std::string deck = slurp("box.inp");
  EXPECT_EQ(count_of(deck, "*ELEMENT, TYPE=C3D10"), ne);
  EXPECT_EQ(count_of(deck, ", P"), int(resid.size()));
  EXPECT_EQ(count_of(deck, ",1,1, 0"), int(held.size()));
  EXPECT_EQ(ans_convert_fem_cdb(1, "box.fem", 0, "", 1, "box.cdb", 0, -1), 1);
  EXPECT_EQ(count_of(slurp("box.cdb"), "SFE,"), int(resid.size()));
  // The menu commands: a failed run imports nothing; a run and the solid results import give
  // the results mesh.
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  setenv("FR_STANDIN_MODE", "fail:3", 1);
  host_prompt_preset("box.inp");
  EXPECT_EQ(run_abaqus(0), 0);
  EXPECT_FALSE(fs::exists("box.fil"));
  unsetenv("FR_STANDIN_MODE");
  EXPECT_EQ(run_abaqus(0), 1) << slurp("box_ccx.log");
  host_prompt_preset("box.fil");
  EXPECT_EQ(read_abaqusSOLIDfil(0), 1);
  host_prompt_preset(nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(gbl_fem_mrp_exists(), 1) << out;
  elcHandle *mrp = nullptr;
  ASSERT_EQ(gbl_fem_get_mrp(&mrp), 1);
  // The pulled end moves out, the held end stays.
  for (int i = 0; i < mrp->num_nodes; ++i) {
    const float x = mrp->node_info[i].coords.x;
    if (x < 1e-6f) {
      EXPECT_EQ(mrp->node_resp[i].resp_value[0], 0.0f);
    } else if (x > 1.999f) {
      EXPECT_GT(mrp->node_resp[i].resp_value[0], 0.0f);
    }
  }
  gbl_fem_done();
}

std::vector<std::string> said; ///< what reached the user through the message hook

void
record(MsgCode, const char *text)
{
  said.push_back(text ? text : "");
}

// The command writes the assembled model under the name its prompt gives, ".fem" appended, as
// the file writer writes it; a cancelled prompt writes nothing; a name of more than 79
// characters is refused with the prompt's message before any file is opened, so that a file of
// that name stays as it was.
TEST_F(GblAbaqus, WriteFemCommandThroughItsPrompt)
{
  static bool registered = false;
  if (!registered)
    err_vldr();
  registered = true;
  float saved_tol = 0;
  GeoGetTolerance(&saved_tol);
  GeoSetTolerance(1e-10f);
  assembled_tet_box();
  GeoSetTolerance(saved_tol);
  FILE *fp = std::fopen("direct.fem", "w");
  ASSERT_EQ(gbl_write_femFmt(fp, "direct", 1, 0, nullptr, 0, nullptr), 1);
  std::fclose(fp);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
  const UikGblMessage saved_hook = uikglobal.gbl_message;
  uikglobal.gbl_message = record;
  said.clear();
  host_prompt_preset(nullptr);
  EXPECT_EQ(gbl_output_fem(), 0);
  host_prompt_preset("box");
  EXPECT_EQ(gbl_output_fem(), 1);
  EXPECT_EQ(slurp("box.fem"), slurp("direct.fem"));
  // 79 characters with the extension, and one more.
  const std::string longest = std::string(75, 'n'), over = std::string(76, 'n');
  std::ofstream(over + ".fem") << "kept\n";
  host_prompt_preset(longest.c_str());
  EXPECT_EQ(gbl_output_fem(), 1);
  EXPECT_EQ(slurp(longest + ".fem"), slurp("direct.fem"));
  said.clear();
  host_prompt_preset(over.c_str());
  EXPECT_EQ(gbl_output_fem(), 0);
  EXPECT_EQ(slurp(over + ".fem"), "kept\n");
  EXPECT_NE(std::find(said.begin(), said.end(), "File name too long (at most 79 characters)"),
            said.end());
  host_prompt_preset(nullptr);
  uikglobal.gbl_message = saved_hook;
}

// The run's failure paths and its recorded argument vector.
TEST_F(GblAbaqus, RunFailuresAndArgumentVector)
{
  Mesh m = box(false, 1, 1, 1, 1.0);
  Loads l;
  ASSERT_EQ(write_fem("cube.fem", m, l, 200000, 0.3f), 1);
  FILE *inp = std::fopen("cube.inp", "w");
  testing::internal::CaptureStdout();
  ASSERT_EQ(abaqus_convert_fem_inp(inp, "cube"), 1);
  std::fclose(inp);

  setenv("FR_STANDIN_MODE", "fail:3", 1);
  EXPECT_EQ(run_abaqus_cmd("cube"), 0);
  EXPECT_FALSE(fs::exists("cube.fil"));
  EXPECT_EQ(slurp("cube.argv"), "abaqus.bat\ninteractive\njob=cube\n-analysis\n");

  setenv("FR_STANDIN_MODE", "zero", 1);
  EXPECT_EQ(run_abaqus_cmd("cube"), 1);
  EXPECT_TRUE(fs::exists("cube.fil"));

  // A traction on a face the stand-in cannot resolve ends it with status 2.
  unsetenv("FR_STANDIN_MODE");
  std::string deck = slurp("cube.inp");
  deck.replace(deck.find("*FILE FORMAT"), 0, "*DLOAD\n99, TRVEC1, 1.0, 1.0, 0.0, 0.0\n");
  std::ofstream("bad.inp") << deck;
  EXPECT_EQ(run_abaqus_cmd("bad"), 0);
  EXPECT_FALSE(fs::exists("bad.fil"));

  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(run_abaqus_cmd("cube"), 0);
  EXPECT_EQ(run_abaqus_cmd(std::string(80, 'a')), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Failed trying to execute ABAQUS"), std::string::npos) << out;
  EXPECT_NE(out.find("1 to 79 characters"), std::string::npos) << out;
}

} // namespace
