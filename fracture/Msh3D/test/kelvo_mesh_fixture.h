#ifndef KELVO_MESH_FIXTURE_H
#define KELVO_MESH_FIXTURE_H

// Test helpers for the cavity code: small tetrahedral meshes (cubes split into six tetrahedra
// along their main diagonal, which conform across cubes), the set-up of a run holding a mesh,
// its input faces and a front, and the oracle that a set of tetrahedra tiles a region: every
// tetrahedron positive, every face met once from the other side (by a tetrahedron or the
// region's boundary) and the volumes adding up.

#include "Msh3D/kelvo_poly.h"
#include "kelvo_front_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvo_fixture {

using T4 = std::array<int, 4>;

struct Mesh {
  std::vector<P3> nodes;
  std::vector<T4> tets;
};

/// The four faces of a tetrahedron, normals into it.
inline std::array<F3, 4>
tet_faces(const T4 &t)
{
  return {F3{t[0], t[1], t[2]}, F3{t[0], t[3], t[1]}, F3{t[1], t[3], t[2]}, F3{t[2], t[3], t[0]}};
}

inline F3
rotate_min(const F3 &f)
{
  if (f[1] < f[0] && f[1] < f[2])
    return {f[1], f[2], f[0]};
  if (f[2] < f[0] && f[2] < f[1])
    return {f[2], f[0], f[1]};
  return f;
}

/// The boundary of a set of tetrahedra, each face oriented into its tetrahedron.
inline std::vector<F3>
boundary_of(const std::vector<T4> &tets)
{
  std::map<F3, int> seen;
  auto sorted = [](F3 f) {
    std::sort(f.begin(), f.end());
    return f;
  };
  for (const T4 &t : tets)
    for (const F3 &f : tet_faces(t))
      seen[sorted(f)]++;
  std::vector<F3> out;
  for (const T4 &t : tets)
    for (const F3 &f : tet_faces(t))
      if (seen[sorted(f)] == 1)
        out.push_back(f);
  return out;
}

/// Cubes of unit side at the integer corners of an nx × ny × nz block, each split into six
/// positive tetrahedra around its diagonal from the low corner. cube(x, y, z) lists the
/// tetrahedra of one cube (indices into tets).
struct Block {
  int nx, ny, nz;
  Mesh mesh;
  int node(int i, int j, int k) const
  {
    return (k * (ny + 1) + j) * (nx + 1) + i;
  }
  std::vector<int> cube(int x, int y, int z) const
  {
    std::vector<int> ids;
    int first = 6 * ((z * ny + y) * nx + x);
    for (int i = 0; i < 6; i++)
      ids.push_back(first + i);
    return ids;
  }
};

inline Block
kuhn_block(int nx, int ny, int nz)
{
  Block b{nx, ny, nz, {}};
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++)
        b.mesh.nodes.push_back({double(i), double(j), double(k)});
  const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int z = 0; z < nz; z++)
    for (int y = 0; y < ny; y++)
      for (int x = 0; x < nx; x++)
        for (const auto &p : perms) {
          int c[3] = {x, y, z};
          T4 t;
          t[0] = b.node(c[0], c[1], c[2]);
          for (int s = 0; s < 3; s++) {
            c[p[s]]++;
            t[s + 1] = b.node(c[0], c[1], c[2]);
          }
          const auto &n = b.mesh.nodes;
          if (vol6(n[t[0]], n[t[1]], n[t[2]], n[t[3]]) < 0)
            std::swap(t[1], t[2]);
          b.mesh.tets.push_back(t);
        }
  return b;
}

/// A run holding nodes, the input faces (adjacency copies only), the front faces (on the front
/// with adjacency records; use and layer as given) and no trees. tol_inters from the shortest
/// edge of input and front faces.
inline void
start_mesh_run(const std::vector<P3> &nodes,
               const std::vector<F3> &input,
               const std::vector<F3> &front,
               int use = 2,
               int layer = 1)
{
  release_run();
  Msh3DRunState &run = msh3d_run_state();
  run.kelvo_version = 1;
  int nn = static_cast<int>(nodes.size());
  run.nbdrynode = nn;
  run.nintnode = 0;
  run.node_alloc = nn;
  run.node_list = static_cast<Msh3DBdryNodeRec *>(utl_malloc(sizeof(Msh3DBdryNodeRec) * nn));
  for (int i = 0; i < nn; i++) {
    run.node_list[i].real_id = i;
    for (int k = 0; k < 3; k++)
      run.node_list[i].coord[k] = nodes[i][k];
  }
  double shortest = 1e7;
  auto edges = [&](const F3 &f) {
    for (int k = 0; k < 3; k++) {
      P3 e = sub(nodes[f[(k + 1) % 3]], nodes[f[k]]);
      shortest = std::fmin(shortest, std::sqrt(dot(e, e)));
    }
  };
  for (const F3 &f : input) {
    P3 n = cross(sub(nodes[f[1]], nodes[f[0]]), sub(nodes[f[2]], nodes[f[0]]));
    for (int v : f) {
      Msh3DAdjIniFace ini = Msh3DAdjIniFaceAlloc();
      for (int j = 0; j < 3; j++) {
        ini->verts[j] = f[j];
        ini->r_x_s[j] = n[j];
      }
      ini->next = run.node_list[v].ifaces;
      run.node_list[v].ifaces = ini;
    }
    edges(f);
  }
  run.push_version = 1;
  for (const F3 &f : front) {
    Msh3DBdryFace face = Msh3DPushBdryFace(run.node_list, f[0], f[1], f[2], use, layer);
    if (use == 1 && !run.bdry_use1)
      run.bdry_use1 = face;
    if (use == 2 && !run.bdry_use2)
      run.bdry_use2 = face;
    for (int v : f) {
      Msh3DAdjFace adj = Msh3DAdjFaceAlloc();
      adj->face = face;
      adj->next = run.node_list[v].faces;
      run.node_list[v].faces = adj;
      run.node_list[v].active_flag = 1;
    }
    edges(f);
  }
  run.tol_inters = 0.001 * shortest;
}

/// A growable element array of the run's kind (utl_malloc, 4 ints per tetrahedron).
struct Elems {
  int *data = nullptr;
  int count = 0;
  ~Elems()
  {
    if (data)
      utl_free(data);
  }
  void set(const std::vector<T4> &tets)
  {
    Msh3DBdryFaceRec f{};
    for (const T4 &t : tets) {
      f.verts[0] = t[0];
      f.verts[1] = t[1];
      f.verts[2] = t[2];
      Msh3DAddElem(&count, &data, &f, t[3]);
    }
  }
  std::vector<T4> live() const
  {
    std::vector<T4> out;
    for (int e = 0; e < count; e++) {
      const int *t = data + 4 * e;
      if (t[0] >= 0)
        out.push_back({t[0], t[1], t[2], t[3]});
    }
    return out;
  }
};

inline int
front_size()
{
  int n = 0;
  for (Msh3DBdryFace f = msh3d_run_state().bdry_stack; f; f = f->next)
    n++;
  return n;
}

inline int
cavity_size()
{
  int n = 0;
  for (Msh3DPolyFace p = msh3d_run_state().poly_stack; p; p = p->next)
    n++;
  return n;
}

/// The tetrahedra (node coordinates from the run) tile the region bounded by the inward faces
/// of boundary: all positive, all faces paired, volumes adding up.
inline void
expect_tiles(const std::vector<T4> &tets, const std::vector<F3> &boundary)
{
  std::map<F3, int> open;
  auto add = [&](const F3 &f) {
    F3 rev = rotate_min({f[0], f[2], f[1]});
    auto it = open.find(rev);
    if (it != open.end()) {
      if (--it->second == 0)
        open.erase(it);
    } else {
      open[rotate_min(f)]++;
    }
  };
  double total = 0;
  int negative = 0;
  for (const T4 &t : tets) {
    double v = vol6(coord(t[0]), coord(t[1]), coord(t[2]), coord(t[3]));
    negative += !(v > 0.0);
    total += v;
    for (const F3 &f : tet_faces(t))
      add(f);
  }
  EXPECT_EQ(negative, 0) << "tetrahedra not positive";
  for (const F3 &f : boundary)
    add({f[0], f[2], f[1]});
  EXPECT_TRUE(open.empty()) << open.size() << " faces are not matched";
  double whole = 0;
  for (const F3 &f : boundary)
    whole += vol6(coord(f[0]), coord(f[1]), coord(f[2]), {0, 0, 0});
  EXPECT_NEAR(total, whole, 1e-9 * std::fabs(whole));
}

/// A front written by the driver test: "nodes N", N lines x y z, "faces M", M lines of indices.
inline bool
read_front(const std::string &path, Surface &s)
{
  std::ifstream in(path);
  std::string word;
  int n = 0, m = 0;
  if (!(in >> word >> n) || word != "nodes" || n < 0)
    return false;
  s.nodes.resize(n);
  for (P3 &p : s.nodes)
    if (!(in >> p[0] >> p[1] >> p[2]))
      return false;
  if (!(in >> word >> m) || word != "faces" || m < 0)
    return false;
  s.faces.resize(m);
  for (F3 &f : s.faces) {
    if (!(in >> f[0] >> f[1] >> f[2]))
      return false;
    for (int v : f)
      if (v < 0 || v >= n)
        return false;
  }
  return true;
}

} // namespace kelvo_fixture

#endif
