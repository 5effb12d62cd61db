// Volume meshing of a cracked unit block, with a crack embedded in it and a crack that breaks
// its top face: every tetrahedron positive, the mesh closed (each tetrahedron face met once
// from the other side, by a tetrahedron or by an input face, and each input face, of either
// crack flank as well, used exactly once from its own side) and the volume the block's, 1.

#include "Msh3D/kelvo_gene_msh3d.h"
#include "Utl/utl_mm.h"
#include "kelvo_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kelvo_surfaces;
using T4 = std::array<int, 4>;

int
node_at(const Surface &s, const P3 &p)
{
  for (size_t i = 0; i < s.nodes.size(); i++)
    if (std::fabs(s.nodes[i][0] - p[0]) < 1e-12 && std::fabs(s.nodes[i][1] - p[1]) < 1e-12 &&
        std::fabs(s.nodes[i][2] - p[2]) < 1e-12)
      return static_cast<int>(i);
  return -1;
}

int
add_node(Surface &s, const P3 &p)
{
  s.nodes.push_back(p);
  return static_cast<int>(s.nodes.size()) - 1;
}

// The face a, b, c oriented so that its normal has a positive component along dir.
F3
facing(const Surface &s, int a, int b, int c, const P3 &dir)
{
  const P3 n = cross(sub(s.nodes[b], s.nodes[a]), sub(s.nodes[c], s.nodes[a]));
  return dot(n, dir) > 0 ? F3{a, b, c} : F3{a, c, b};
}

// A unit block of 4 × 4 × 4 cells with a rectangular surface crack in the plane x = 0.5: its
// mouth runs along the top face from y = 0.25 to 0.75, its front at depth 0.25 below it. The
// mouth's middle node exists twice, once per flank, and the top face's triangles on the side
// x > 0.5 take the second copy, so that the block opens along the mouth; the mouth's ends and
// the front are shared by both flanks. Each flank faces the volume on its side.
Surface
surface_cracked_block()
{
  Surface s = box_surface(1, 1, 1, 4, 4, 4);
  const int a = node_at(s, {0.5, 0.25, 1}), m = node_at(s, {0.5, 0.5, 1}),
            b = node_at(s, {0.5, 0.75, 1});
  const int m2 = add_node(s, {0.5, 0.5, 1});
  const int f1 = add_node(s, {0.5, 0.25, 0.75}), f2 = add_node(s, {0.5, 0.5, 0.75}),
            f3 = add_node(s, {0.5, 0.75, 0.75});
  for (F3 &f : s.faces) {
    const double cx = (s.nodes[f[0]][0] + s.nodes[f[1]][0] + s.nodes[f[2]][0]) / 3;
    const double cz = (s.nodes[f[0]][2] + s.nodes[f[1]][2] + s.nodes[f[2]][2]) / 3;
    if (cz > 1 - 1e-12 && cx > 0.5)
      for (int &v : f)
        v = v == m ? m2 : v;
  }
  for (int side : {-1, 1}) {
    const int mid = side < 0 ? m : m2;
    const P3 dir = {double(side), 0, 0};
    // A fan round the mouth's middle: no face of one flank has the nodes of one of the other.
    for (const F3 &t : {F3{mid, b, f3}, F3{mid, f3, f2}, F3{mid, f2, f1}, F3{mid, f1, a}})
      s.faces.push_back(facing(s, t[0], t[1], t[2], dir));
  }
  return s;
}

struct Result {
  int ok = 0;
  int errnum = 0;
  std::vector<P3> nodes; // input nodes, then the interior nodes made
  std::vector<T4> tets;
};

Result
mesh(const Surface &s)
{
  std::vector<P3> nodes = s.nodes;
  std::vector<F3> faces = s.faces;
  std::vector<double *> np;
  std::vector<int *> fp;
  for (P3 &p : nodes)
    np.push_back(p.data());
  for (F3 &f : faces)
    fp.push_back(f.data());
  int ngen = 0, nel = 0;
  double *gen = nullptr;
  int *tgen = nullptr, *el = nullptr;
  Result r;
  r.ok = Msh3DGeneration(1, 1, 0.4, 1e-6, 0, static_cast<int>(nodes.size()),
                         static_cast<int>(faces.size()), np.data(), nullptr, fp.data(), &ngen, &gen,
                         &tgen, &nel, &el);
  char *text = nullptr;
  Msh3DError(&r.errnum, &text);
  r.nodes = s.nodes;
  if (r.ok)
    for (int i = 0; i < ngen; i++)
      r.nodes.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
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

TEST(Msh3DCrackedBlock, EmbeddedAndSurfaceCracksGiveClosedPositiveMeshesOfTheBlock)
{
  struct Case {
    const char *name;
    Surface s;
  } cases[] = {{"embedded crack", cracked_box_surface(4, 0.3)},
               {"surface crack", surface_cracked_block()}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture itself: the crack flanks cancel, so the surface encloses the block.
    ASSERT_NEAR(enclosed_vol6(c.s), 6.0, 1e-12);
    const Result r = mesh(c.s);
    ASSERT_EQ(r.ok, 1) << "error " << r.errnum;
    ASSERT_FALSE(r.tets.empty());
    std::map<F3, int> uses; // oriented tetrahedron face, normal inwards -> count
    int non_positive = 0;
    double total = 0;
    for (const T4 &t : r.tets) {
      for (int v : t)
        ASSERT_TRUE(v >= 0 && v < static_cast<int>(r.nodes.size())) << v;
      const double v6 = vol6(r.nodes[t[0]], r.nodes[t[1]], r.nodes[t[2]], r.nodes[t[3]]);
      non_positive += !(v6 > 0);
      total += v6;
      for (const F3 &f :
           {F3{t[0], t[1], t[2]}, F3{t[0], t[3], t[1]}, F3{t[1], t[3], t[2]}, F3{t[2], t[3], t[0]}})
        uses[rotate_min(f)]++;
    }
    EXPECT_EQ(non_positive, 0);
    EXPECT_NEAR(total, 6.0, 1e-9);
    std::map<F3, int> input;
    for (const F3 &f : c.s.faces)
      input[rotate_min(f)]++;
    int open = 0;
    for (const auto &[f, n] : uses) {
      const auto back = uses.find(rotate_min({f[0], f[2], f[1]}));
      const int other = back == uses.end() ? 0 : back->second;
      open += n != 1 || other + static_cast<int>(input.count(f)) != 1;
    }
    EXPECT_EQ(open, 0) << "faces neither shared by two tetrahedra nor on the input";
    int unused = 0;
    for (const auto &[f, n] : input)
      unused += n != 1 || uses.count(f) != 1;
    EXPECT_EQ(unused, 0) << "input faces not met exactly once from their own side";
  }
}

} // namespace
