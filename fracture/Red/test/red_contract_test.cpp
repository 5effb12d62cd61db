// The kernel operations both configurations share, run on geometry-level fixtures: this source
// is compiled into a test program of each configuration, so the same expectations hold for
// the fracture program's kernel and the solid modeler's. The checker runs after every step.

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_edgefunc.h"
#include "Red/red_euler.h"
#include "Red/red_euler_face.h"
#include "Red/red_facefunc.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Red/red_shell.h"
#include "Red/test/red_build.h"
#include "Red/test/red_check.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_geomdesc.h"
#include "Sas/sas_init.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Each test builds a small solid (cube, split cube or tetrahedron), applies topological operations
// to it and compares the entity counts and adjacency answers with numbers worked out by hand. The
// builders are handed kCheck, and the tests call it again after their own steps, so a broken
// structure is reported with the name of the step. The last test first puts planes and lines on
// the cube through the attribute handlers, then calls the operations found in each edge's and
// face's descriptor table. The fixture runs sas_init before and after each test.
class RedContract : public testing::Test {
protected:
  void SetUp() override
  {
    // The flag is static, so it outlives the fixture object that is made anew for each test:
    // err_vldr runs once per process, while sas_init runs for every test.
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    sas_init();
  }
  void TearDown() override
  {
    sas_init();
  }
};

// EXPECT rather than ASSERT: a failed check is reported with the step's name and the test goes on.
// An empty report means the model is consistent.
const RedStepCheck kCheck = [](const char *step) {
  EXPECT_EQ(red_check_report(), "") << "after " << step;
};

// Counts a circular list by following the member pointer Next until it comes back to the entry. A
// null entry gives 0. The test is at the bottom of the loop because start and stop are the same
// element; a list that does not close on its entry would never end.
template <class T, T *T::*Next>
int
ring_size(T *entry)
{
  int n = 0;
  if (T *x = entry)
    do {
      ++n;
      x = x->*Next;
    } while (x != entry);
  return n;
}

// Regions, faces, edges and vertices of the model.
std::array<int, 4>
counts(const Model *m)
{
  // The region count includes the one outside the solid, so a plain cube has 2 regions although
  // its fixture lists only one in regions.
  return {ring_size<Region, &Region::mr_next>(m->mr_ptr), ring_size<Face, &Face::f_next>(m->mf_ptr),
          ring_size<Edge, &Edge::e_next>(m->me_ptr), ring_size<Vertex, &Vertex::v_next>(m->mv_ptr)};
}

// The count starts at 0 because the inquiry delivers its result through the pointer and its return
// value is not looked at; nev and nlf work the same way.
int
nfe(Edge *e)
{
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

int
nev(Vertex *v)
{
  int n = 0;
  red_g_nev(v, &n);
  return n;
}

int
nlf(Face *f)
{
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

TEST_F(RedContract, CubeAdjacencyAndInquiries)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
  ASSERT_EQ(fx.regions.size(), 1u);
  for (Edge *e : fx.e) {
    EXPECT_EQ(nfe(e), 2);
    Face *f0 = nullptr, *f1 = nullptr;
    EXPECT_EQ(red_i_manife(e, &f0, &f1), 1);
    EXPECT_NE(f0, f1);
  }
  for (Vertex *v : fx.v)
    EXPECT_EQ(nev(v), 3);
  for (Face *f : fx.f) {
    EXPECT_EQ(nlf(f), 1);
    EXPECT_EQ(red_i_homogface(f, nullptr), 1);
    // Which of the two regions comes first is not part of the contract, so the pair is accepted in
    // either order. The vertices of an edge are treated likewise below.
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    EXPECT_TRUE((r1 == fx.outside && r2 == fx.regions[0]) ||
                (r2 == fx.outside && r1 == fx.regions[0]));
  }
  Edgeuse *eu = nullptr;
  EXPECT_EQ(red_i_ef(fx.e[0], fx.f[0], &eu, nullptr, nullptr), 1);
  EXPECT_EQ(red_i_ef(fx.e[4], fx.f[0], &eu, nullptr, nullptr), 0)
      << "the top edge is not on the bottom";
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(fx.e[10], &a, &b);
  EXPECT_TRUE((a == fx.v[2] && b == fx.v[6]) || (a == fx.v[6] && b == fx.v[2]));
}

TEST_F(RedContract, ShellTraversalSeparatesWhatIsNotConnected)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  // The shell on the inside of the cube; the corners 0 and 6 are both reached from it.
  Shell *inner = fx.regions[0]->rs_ptr;
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[6], inner), 1);
  // The lone vertex at (5, 5, 5) lies outside the unit cube and becomes fx.v[8]. It adds one
  // vertex and nothing else: 8 + 1 = 9.
  red_build_vertices(fx, {5, 5, 5}, kCheck);
  // A face has a use on each side, joined as mates. Whichever of the two is not in the inner shell
  // belongs to the outer one, so the choice does not depend on which use ffu_ptr names.
  Shell *outer = fx.f[0]->ffu_ptr->fus_ptr == inner ? fx.f[0]->ffu_ptr->fufu_mate_ptr->fus_ptr
                                                    : fx.f[0]->ffu_ptr->fus_ptr;
  EXPECT_EQ(red_i_sameshell(fx.v[0], fx.v[8], outer), 0);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 9}));
}

TEST_F(RedContract, TwoRegionBoxMergesWhenItsMiddleFaceIsKilled)
{
  RedFixture fx = red_build_split_cube(GEO_MODEL, kCheck);
  // The counts can be checked by vertices - edges + faces = regions: 12 - 20 + 11 = 3. Once the
  // middle face is gone it is 12 - 20 + 10 = 2.
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{3, 11, 20, 12}));
  Face *middle = fx.f[10];
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(middle, &r1, &r2);
  EXPECT_NE(r1, r2);
  EXPECT_NE(r1, fx.outside);
  EXPECT_NE(r2, fx.outside);
  // Edges 4 to 7 bound the middle face: two outer faces and the middle one meet at each, so 3 now
  // and 2 after the kill.
  for (int i : {4, 5, 6, 7})
    EXPECT_EQ(nfe(fx.e[static_cast<size_t>(i)]), 3);
  // Killing the face between two different regions merges them, so one region goes with it. Its
  // edges and vertices stay because the outer faces still use them.
  ASSERT_EQ(red_k_f(middle, UNSPECIFIED), 1);
  kCheck("kill the middle face");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 10, 20, 12}));
  for (int i : {4, 5, 6, 7})
    EXPECT_EQ(nfe(fx.e[static_cast<size_t>(i)]), 2);
}

TEST_F(RedContract, FaceWithAHoleKeepsBothLoops)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Vertex *v = nullptr;
  Loop *l = nullptr;
  // The new loop is a single vertex inside face 5: the face has two loops and the model one more
  // vertex, with no new edge or face.
  ASSERT_EQ(red_m_vl(fx.f[5], &v, &l), 1);
  kCheck("vertex loop");
  EXPECT_EQ(nlf(fx.f[5]), 2);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 9}));
  EXPECT_EQ(nev(v), 0) << "a vertex loop has no edge";
}

TEST_F(RedContract, SplitEdgeAndSqueezeItBack)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Edge *newe = nullptr;
  Vertex *newv = nullptr;
  // The split adds one edge and one vertex. Both halves keep the two faces of the old edge, and
  // the new vertex has just the two halves.
  ASSERT_EQ(red_esplit(fx.e[0], fx.v[0], &newe, &newv), 1);
  kCheck("split");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 13, 9}));
  EXPECT_EQ(nev(newv), 2);
  EXPECT_EQ(nfe(newe), 2);
  EXPECT_EQ(nfe(fx.e[0]), 2);
  Vertex *surv = nullptr;
  // Squeezing the new edge away from the new vertex undoes the split, so the counts must be those
  // of the untouched cube.
  ASSERT_EQ(red_esqueeze(newe, newv, &surv), 1);
  kCheck("squeeze");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
}

TEST_F(RedContract, EdgeAcrossAFaceSplitsItAndKillingItJoinsAgain)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  Edge *e = nullptr;
  Face *nf = nullptr;
  Loop *nl = nullptr;
  // Joins the opposite corners 4 and 6 across face 5. As both lie on the same loop, the edge cuts
  // the face in two: 6 + 1 faces and 12 + 1 edges, and nf must be set.
  ASSERT_EQ(
      red_mm_e(fx.v[4], fx.e[4], CW, fx.v[6], fx.e[6], CW, fx.f[5], UNSPECIFIED, &e, &nf, &nl), 1);
  kCheck("diagonal");
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 7, 13, 8}));
  EXPECT_EQ(nfe(e), 2);
  // The diagonal has a different face on each side, so killing it joins them again. The four
  // results are not wanted here and null is passed for each.
  ASSERT_EQ(red_k_e(e, nullptr, nullptr, nullptr, nullptr), 1);
  kCheck("kill the diagonal");
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 6, 12, 8}));
}

TEST_F(RedContract, KillingAVertexTakesItsEdges)
{
  RedFixture fx = red_build_tetrahedron(GEO_MODEL, kCheck);
  EXPECT_EQ(counts(fx.m), (std::array<int, 4>{2, 4, 6, 4}));
  Face *surv = nullptr;
  // Three edges meet at a corner of the tetrahedron, so 6 - 3 = 3 edges and 4 - 1 = 3 vertices
  // remain. Only these two counts are compared.
  ASSERT_EQ(red_k_v(fx.v[3], &surv), 1);
  kCheck("kill a vertex");
  EXPECT_EQ(counts(fx.m)[2], 3);
  EXPECT_EQ(counts(fx.m)[3], 3);
}

} // namespace

// ---- Geometry operations both configurations share ----

namespace {

// The attribute handlers take integer arguments, so a pointer has to be converted to travel
// through them.
Sas_arg
sarg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// The handler writes the coordinates through the address of p.
GeoPoint
vertex_xyz(Vertex *v)
{
  GeoPoint p;
  sas_vertex(GET_XYZ, sarg(v->a_ptr), sarg(&p), 0, 0);
  return p;
}

// Planes on the cube's faces (their corners) and lines on its edges, through the handlers.
void
give_cube_geometry(RedFixture &fx)
{
  for (Edge *e : fx.e)
    sas_edge(SET_E_GEOTYPE, sarg(e->a_ptr), LINE_EDGE, 0, 0);
  for (Face *f : fx.f) {
    int nv = 0;
    red_g_nvf(f, &nv);
    // The list call fills an array of the caller's, so the corner count is asked for first and the
    // vector sized by it.
    std::vector<Vertex *> vs(static_cast<size_t>(nv));
    red_g_vflist(f, vs.data(), nv);
    std::vector<float> xyz;
    for (Vertex *v : vs) {
      const GeoPoint p = vertex_xyz(v);
      xyz.insert(xyz.end(), {p.x, p.y, p.z});
    }
    // The struct only points into xyz, three floats per corner (12 for a square face), so the
    // vector must stay alive and unchanged until the handler returns.
    Tplgy_pts vts{nv, xyz.data()};
    sas_face(SET_F_GEOTYPE, sarg(f->a_ptr), PLAN_FACE, 0, sarg(&vts));
    kCheck("a face given its plane");
  }
}

} // namespace

// The operations the modeler takes as the fracture program has them give the same answers in
// both kernels; each is reached through the descriptor as the kernel of the configuration
// reaches it.
TEST_F(RedContract, SharedGeometryOperationsOnTheCube)
{
  RedFixture fx = red_build_cube(GEO_MODEL, kCheck);
  give_cube_geometry(fx);
  for (Edge *e : fx.e) {
    auto *att = reinterpret_cast<Edge_attrib *>(e->a_ptr);
    ASSERT_NE(att->geo_ptr, nullptr);
    const auto *ops = sas_eops(att->geo_ptr);
    ASSERT_NE(ops, nullptr);
    // Compares the function pointer itself: a line edge must use this very function, not just one
    // that gives the same length.
    EXPECT_EQ(ops->len_func, red_linelen);
    EXPECT_FLOAT_EQ(ops->len_func(att), 1.0f);
    int n_seg = 0;
    EXPECT_EQ(ops->minsubdv_func(att, &n_seg), 1);
    EXPECT_EQ(n_seg, 1);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint pa = vertex_xyz(a), pb = vertex_xyz(b);
    // A point off the middle within the tolerance moves onto the edge there.
    GeoPoint pt{0.5f * (pa.x + pb.x) + 0.01f, 0.5f * (pa.y + pb.y) + 0.01f,
                0.5f * (pa.z + pb.z) + 0.01f};
    // The point is 0.01 off on each axis, about 0.017 in all, well inside the tolerance of 0.1.
    // The ratio starts at -1, so a result that was never written cannot pass.
    float tol = 0.1f, ratio = -1;
    GeoPoint tang{0, 0, 0};
    ASSERT_EQ(ops->proxmty_func(&tol, att, &pt, &ratio, &tang), 1);
    GeoPoint dir;
    GeoDiffVec(&pb, &pa, &dir);
    // The edge has length 1 along an axis, so only the offset along it shifts the foot of the
    // point: 0.51 if dir is (1, 0, 0), 0.49 if it is (0, -1, 0).
    EXPECT_NEAR(ratio, 0.5f + 0.01f * (dir.x + dir.y + dir.z), 1e-5f);
    // The tangent may point either way along the edge, hence the absolute value.
    EXPECT_NEAR(std::fabs(GeoDotProd(&tang, &dir)), 1.0f, 1e-5f);
    // The plane through the middle, across the edge, cuts it there.
    GeoPoint mid{0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y), 0.5f * (pa.z + pb.z)};
    // Shifting the components of an axis vector round gives the other two axes: (1, 0, 0) yields
    // (0, 0, 1) and (0, 1, 0). Both are square to the edge, which would not hold for a slanting
    // one.
    GeoPoint s0{dir.y, dir.z, dir.x}, s1{dir.z, dir.x, dir.y};
    const GeoPlane across{mid, s0, s1};
    GeoPoint hit{0, 0, 0};
    float at = -1;
    EXPECT_EQ(ops->intsctplan_func(att, &across, &hit, &at), 1);
    EXPECT_NEAR(at, 0.5f, 1e-5f);
    EXPECT_NEAR(GeoDist(&hit, &mid), 0.0f, 1e-5f);
  }
  for (Face *f : fx.f) {
    auto *att = reinterpret_cast<Face_attrib *>(f->a_ptr);
    Fgeomdesc_attr *d = att->geo_ptr;
    ASSERT_NE(d, nullptr);
    const auto *ops = sas_fops(d);
    ASSERT_NE(ops, nullptr);
    float box[6];
    ops->bndbox_func(att, box);
    for (int k = 0; k < 3; ++k) {
      // The box holds low and high in pairs for x, y, z. A cube face spans 0 to 1 on two axes and
      // is flat on the third, where low equals high.
      const float lo = box[2 * k], hi = box[2 * k + 1];
      EXPECT_TRUE((lo == 0.0f && hi == 1.0f) || lo == hi) << "axis " << k;
    }
    GeoPoint normal{0, 0, 0};
    EXPECT_EQ(ops->facenorm_func(att, &normal), 1);
    EXPECT_NEAR(GeoVecLen(&normal), 1.0f, 1e-6f);
    float ratios[2] = {0, 0};
    ops->maptol_func(d, ratios);
    EXPECT_EQ(ratios[0], 1.0f);
    EXPECT_EQ(ratios[1], 1.0f);
    // A straight new edge on a plane is a line between the two points.
    Map_pnt ends[2] = {};
    ends[1].x = ends[1].y = ends[1].z = 1.0f;
    // Starts as another type, so LINE_EDGE can only come from the call.
    Geo_type type = FREE_GEOT;
    Intrp_pts pts{};
    EXPECT_EQ(ops->edgedesc_func(d, ends, &type, &pts), 1);
    EXPECT_EQ(type, LINE_EDGE);
    EXPECT_EQ(pts.n, 1);
    // The points returned by the call belong to the caller, who frees them.
    utl_free(pts.points);
    // For a plane, split and squeeze return 0 even when the remaining arguments are null.
    EXPECT_EQ(ops->split_func(att, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ops->squeeze_func(att, att, nullptr, nullptr, nullptr, nullptr), 0);
  }
  kCheck("the operations");
}
