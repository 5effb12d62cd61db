// The modeler's list queries: what they store, and the line each prints for a list too short
// or a tail vertex off the edge, on a cube, two cubes sharing a face and two blocks sharing an
// edge.

#include "Red/red_adj.h"
#include "Red/test/red_build.h"
#include "Red/test/red_plane_fixture.h"
#include "Sas/sas_init.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class RedQ : public RedPlaneTest {};

const RedStepCheck kCheck = [](const char *step) { red_plane_check(step); };

// A vertex's position among the fixture's vertices, and an edge's, for the messages.
template <class T>
int
position(const std::vector<T *> &all, T *x)
{
  for (size_t i = 0; i < all.size(); i++)
    if (all[i] == x)
      return static_cast<int>(i);
  return -1;
}

} // namespace

TEST_F(RedQ, ShortListsStoreWhatFitsAndSaySo)
{
  RedFixture c = red_build_cube(GEO_MODEL, kCheck);
  Vertex *v0 = c.v[0];
  Edge *e0 = c.e[0];
  Face *bottom = c.f[0];
  struct Case {
    const char *what;
    int full;                                                // items the query finds
    std::function<int(int n, std::vector<void *> &out)> run; // entries stored
    const char *line;
  };
  auto stored = [](const std::vector<void *> &out) {
    int k = 0;
    for (void *p : out)
      k += p != nullptr;
    return k;
  };
  const Case cases[] = {
      {"edges at a vertex", 3,
       [&](int n, std::vector<void *> &o) {
         red_g_evlist(v0, reinterpret_cast<Edge **>(o.data()), n);
         return stored(o);
       },
       "Wrong number of edges in:  red_g_evlist \n"},
      {"faces around an edge", 2,
       [&](int n, std::vector<void *> &o) {
         std::vector<Loop *> loops(o.size(), nullptr);
         red_g_felist(e0, nullptr, reinterpret_cast<Face **>(o.data()), loops.data(), n);
         return stored(o);
       },
       "Wrong number of faces in:  red_g_felist \n"},
      {"faces on an edge", 2,
       [&](int n, std::vector<void *> &o) {
         red_g_f_on_e(e0, reinterpret_cast<Face **>(o.data()), n);
         return stored(o);
       },
       "Wrong number of faces in:  red_g_felist \n"},
      {"vertices of a face", 4,
       [&](int n, std::vector<void *> &o) {
         red_g_vflist(bottom, reinterpret_cast<Vertex **>(o.data()), n);
         return stored(o);
       },
       "Wrong number of vertices on face.\n"},
      {"faces at a vertex", 3,
       [&](int n, std::vector<void *> &o) {
         red_g_fvlist(v0, reinterpret_cast<Face **>(o.data()), n);
         return stored(o);
       },
       "red_g_fvlist:  Wrong number of faces.\n"},
      {"loops at a vertex", 3,
       [&](int n, std::vector<void *> &o) {
         red_g_lvlist(v0, reinterpret_cast<Loop **>(o.data()), n);
         return stored(o);
       },
       "red_g_lvlist:  Wrong number of loops.\n"},
      {"shells at a vertex", 2,
       [&](int n, std::vector<void *> &o) {
         red_g_svlist(v0, reinterpret_cast<Shell **>(o.data()), n);
         return stored(o);
       },
       "red_g_svlist:  Wrong number of shells.\n"},
      {"regions at a vertex", 2,
       [&](int n, std::vector<void *> &o) {
         red_g_rvlist(v0, reinterpret_cast<Region **>(o.data()), n);
         return stored(o);
       },
       "red_g_rvlist:  Wrong number of regions.\n"},
      {"regions at an edge", 2,
       [&](int n, std::vector<void *> &o) {
         red_g_relist(e0, reinterpret_cast<Region **>(o.data()), n);
         return stored(o);
       },
       "red_g_relist:  Wrong number of regions.\n"},
  };
  for (const Case &k : cases) {
    // A list of the full count is filled in silence; one short stores count entries and says so.
    std::vector<void *> out(static_cast<size_t>(k.full) + 1, nullptr);
    int got = -1;
    EXPECT_EQ(red_plane_stdout([&] { got = k.run(k.full, out); }), "") << k.what;
    EXPECT_EQ(got, k.full) << k.what;
    std::fill(out.begin(), out.end(), nullptr);
    EXPECT_EQ(red_plane_stdout([&] { got = k.run(k.full - 1, out); }), k.line) << k.what;
    EXPECT_EQ(got, k.full - 1) << k.what;
  }
  // The counting queries agree with the full lists.
  int n = 0;
  red_g_nev(v0, &n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(red_g_nfe_unique(e0), 2);
  red_plane_check("the queries");
}

TEST_F(RedQ, TailVertexAndWireEdges)
{
  RedFixture c = red_build_cube(GEO_MODEL, kCheck);
  red_build_vertices(c, {5, 5, 5, 6, 5, 5}, kCheck);
  red_build_edges(c, {{8, 9}}, kCheck);
  Edge *wire = c.e.back();
  Edge *e0 = c.e[0]; // from v0 to v1 on the bottom and front faces
  Vertex *foreign = c.v[6];

  Face *f = c.f[3];
  EXPECT_EQ(red_plane_stdout([&] { red_g_fefirst(e0, foreign, &f); }),
            "given tail vertex does not exist on given edge\n");
  EXPECT_EQ(f, c.f[3]) << "the output is left as it was";

  // Either end as the tail: the use or its mate starts there, both on the first use's face.
  Face *from0 = nullptr, *from1 = nullptr;
  EXPECT_EQ(red_plane_stdout([&] {
              red_g_fefirst(e0, c.v[0], &from0);
              red_g_fefirst(e0, c.v[1], &from1);
            }),
            "");
  ASSERT_NE(from0, nullptr);
  EXPECT_EQ(from1, from0);
  Face *plain = nullptr;
  red_g_fefirst(e0, nullptr, &plain);
  EXPECT_EQ(plain, from0);

  Face *faces[2] = {nullptr, nullptr};
  Loop *loops[2] = {nullptr, nullptr};
  EXPECT_EQ(red_plane_stdout([&] { red_g_felist(e0, foreign, faces, loops, 2); }),
            "given tail vertex does not exist on given edge\n");
  EXPECT_EQ(faces[0], nullptr);

  // A wire edge has no face: nothing stored, nothing said, the first face left alone.
  Face *none = c.f[2];
  EXPECT_EQ(red_plane_stdout([&] {
              red_g_felist(wire, nullptr, faces, loops, 2);
              red_g_fefirst(wire, nullptr, &none);
            }),
            "");
  EXPECT_EQ(faces[0], nullptr);
  EXPECT_EQ(none, c.f[2]);

  // Every edge of a face, once per use, in loop order; the list is sized by the count.
  int ne = 0;
  red_g_nef(c.f[0], &ne);
  ASSERT_EQ(ne, 4);
  std::vector<Edge *> el(4, nullptr);
  red_g_eflist(c.f[0], el.data(), ne);
  for (int i = 0; i < 4; i++)
    EXPECT_GE(position(c.e, el[static_cast<size_t>(i)]), 0);
  red_plane_check("tail queries");
}

TEST_F(RedQ, SharedFaceAndNonManifoldEdge)
{
  {
    // The middle face of the split cube lies between the two bounded regions.
    RedFixture c = red_build_split_cube(GEO_MODEL, kCheck);
    ASSERT_EQ(c.regions.size(), 2u);
    Edge *mid = nullptr;
    int ne = 0;
    red_g_nef(c.f[10], &ne);
    std::vector<Edge *> el(static_cast<size_t>(ne));
    red_g_eflist(c.f[10], el.data(), ne);
    mid = el[0];
    EXPECT_EQ(red_g_nfe_unique(mid), 3);
    std::vector<Region *> regions(3, nullptr);
    EXPECT_EQ(red_plane_stdout([&] { red_g_relist(mid, regions.data(), 3); }), "");
    for (Region *r : {c.outside, c.regions[0], c.regions[1]})
      EXPECT_NE(std::find(regions.begin(), regions.end(), r), regions.end());
    sas_init();
  }
  RedFixture b = red_build_edge_blocks(GEO_MODEL, kCheck);
  Edge *shared = b.e[10];
  EXPECT_EQ(red_g_nfe_unique(shared), 4);
  std::vector<Face *> faces(4, nullptr);
  std::vector<Loop *> loops(4, nullptr);
  EXPECT_EQ(red_plane_stdout([&] { red_g_felist(shared, nullptr, faces.data(), loops.data(), 4); }),
            "");
  for (Face *f : faces)
    EXPECT_NE(f, nullptr);
  for (size_t i = 0; i < 4; i++)
    for (size_t j = i + 1; j < 4; j++)
      EXPECT_NE(faces[i], faces[j]) << "each face once";
  EXPECT_EQ(red_plane_stdout([&] { red_g_f_on_e(shared, faces.data(), 3); }),
            "Wrong number of faces in:  red_g_felist \n");
  red_plane_check("non-manifold edge");
}
