#include "Elc/elc_sup.h"
#include "Elc/mrp.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Utl/kdtree.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A prepared mesh built in memory: node indices in the connectivity, element boxes set,
// element numbers 10 + index so that numbers and indices differ.
struct MeshBuilder {
  std::vector<Elc3DVect> nodes;
  std::vector<std::pair<Mesh_type, std::vector<int>>> elems;
  std::vector<int> real; // real_resp per node; empty: no node values at all

  int node(double x, double y, double z)
  {
    nodes.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return static_cast<int>(nodes.size()) - 1;
  }
  void elem(Mesh_type t, std::vector<int> conn)
  {
    elems.push_back({t, std::move(conn)});
  }
  // one_based: the layout of the analysis model (entry 0 empty, numbers equal indices).
  elcHandle *build(bool one_based = false, int extrapolate = 0) const
  {
    const int off = one_based ? 1 : 0;
    auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
    m->num_nodes = static_cast<int>(nodes.size());
    m->node_info = static_cast<elcNodeInfo *>(utl_calloc(nodes.size() + off, sizeof(elcNodeInfo)));
    for (size_t i = 0; i < nodes.size(); i++)
      m->node_info[i + off] = {static_cast<int>(i + off), nodes[i]};
    if (!real.empty()) {
      m->num_fvs_per_node = 3;
      m->node_resp_code = static_cast<int *>(utl_calloc(3, sizeof(int)));
      for (int k = 0; k < 3; k++)
        m->node_resp_code[k] = DISPL_X + k;
      m->node_resp =
          static_cast<elcNodeResp *>(utl_calloc(nodes.size() + off, sizeof(elcNodeResp)));
      for (size_t i = 0; i < nodes.size(); i++) {
        elcNodeResp &r = m->node_resp[i + off];
        r.node_num = static_cast<int>(i + off);
        r.real_resp = real[i];
        r.resp_value = static_cast<float *>(utl_calloc(3, sizeof(float)));
        // Values linear in the coordinates, so that interpolation reproduces them exactly.
        r.resp_value[0] = 2 * nodes[i].x - nodes[i].y + 1;
        r.resp_value[1] = nodes[i].z;
        r.resp_value[2] = nodes[i].x + nodes[i].y + nodes[i].z;
      }
    }
    m->num_elems = static_cast<int>(elems.size());
    m->elem_info = static_cast<elcElemInfo *>(utl_calloc(elems.size() + off, sizeof(elcElemInfo)));
    for (size_t e = 0; e < elems.size(); e++) {
      elcElemInfo &ei = m->elem_info[e + off];
      ei.elem_num = one_based ? static_cast<int>(e + 1) : static_cast<int>(10 + e);
      ei.elem_type = elems[e].first;
      ei.num_nodes = static_cast<int>(elems[e].second.size());
      ei.connectivity = static_cast<int *>(utl_calloc(ei.num_nodes, sizeof(int)));
      for (int k = 0; k < ei.num_nodes; k++) {
        const int nd = elems[e].second[k] + off;
        ei.connectivity[k] = nd;
        const Elc3DVect &c = m->node_info[nd].coords;
        if (k == 0) {
          ei.min = ei.max = c;
        } else {
          ei.min = {std::fmin(ei.min.x, c.x), std::fmin(ei.min.y, c.y), std::fmin(ei.min.z, c.z)};
          ei.max = {std::fmax(ei.max.x, c.x), std::fmax(ei.max.y, c.y), std::fmax(ei.max.z, c.z)};
        }
      }
    }
    m->extrapolate = extrapolate;
    return m;
  }
};

struct MeshDeleter {
  void operator()(elcHandle *m) const
  {
    // Tables laid out by number own one more entry than counted: free them here.
    mrpFreeRep(m);
  }
};
using MeshPtr = std::unique_ptr<elcHandle, MeshDeleter>;

// The kd-tree of the element boxes, optionally without one element.
void
build_tree(elcHandle *m, int skip_idx = -1)
{
  std::vector<KDTreeData> items;
  for (int i = 0; i < m->num_elems; i++) {
    if (i == skip_idx)
      continue;
    const elcElemInfo &e = m->elem_info[i];
    items.push_back({e.elem_num, {e.min.x, e.min.y, e.min.z}, {e.max.x, e.max.y, e.max.z}});
  }
  kdtree_create(static_cast<int>(items.size()), items.data(), 4, &m->kdtree);
  m->kdtree_created = 1;
}

class ElcSup : public testing::Test {
protected:
  void SetUp() override
  {
    elc_Init();
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
    elc_SetMateElemFunc(nullptr);
  }
  void TearDown() override
  {
    gbl_vldrcurr(CLR_SHELL_TOPOLOGY, 0, 0);
    elc_SetMateElemFunc(nullptr);
  }
};

enum Domain { Line, Tri, Quad, Hex, Prism, Tet };

struct Kind {
  Mesh_type type;
  Domain dom;
};

constexpr Kind kKinds[] = {{L2, Line},  {T3, Tri},    {T6, Tri},  {Q4, Quad}, {Q8, Quad},
                           {QT5, Quad}, {B8, Hex},    {B20, Hex}, {P5, Hex},  {P13, Hex},
                           {W6, Prism}, {W15, Prism}, {T4, Tet},  {T10, Tet}};

// A smooth distortion of natural space: sheared, curved, and away from the origin.
void
distort(Domain d, double r, double s, double t, double x[3])
{
  if (d == Line) {
    x[0] = 1 + 2.0 * r;
    x[1] = -0.5 + 0.7 * r;
    x[2] = 0.3 + 0.4 * r;
  } else if (d == Tri || d == Quad) {
    x[0] = 1 + r + 0.2 * s + 0.05 * r * s;
    x[1] = 2 + 0.1 * r + 0.9 * s + 0.04 * r * r;
    x[2] = 0.15 * r * r + 0.1 * s * s - 0.05 * r * s;
  } else {
    x[0] = 1 + r + 0.2 * s + 0.1 * t + 0.05 * s * t;
    x[1] = 2 + 0.1 * r + 0.9 * s - 0.1 * t + 0.04 * r * r;
    x[2] = -1 + 0.05 * r + 0.1 * s + 1.1 * t - 0.03 * r * s;
  }
}

// Interior points with room from every bound, and points outside, per domain.
std::vector<NatCoord>
inside_points(Domain d)
{
  switch (d) {
  case Line:
    return {{0.3f, 0, 0}, {0.85f, 0, 0}};
  case Tri:
    return {{0.2f, 0.5f, 0}, {0.6f, 0.15f, 0}};
  case Quad:
    return {{0.3f, -0.4f, 0}, {-0.7f, 0.6f, 0}};
  case Hex:
    return {{0.3f, -0.4f, 0.5f}, {-0.6f, 0.5f, -0.2f}};
  case Prism:
    return {{0.2f, 0.3f, 0.4f}, {0.5f, 0.2f, -0.6f}};
  case Tet:
    return {{0.2f, 0.3f, 0.1f}, {0.15f, 0.1f, 0.5f}};
  }
  return {};
}

std::vector<NatCoord>
outside_points(Domain d)
{
  switch (d) {
  case Line:
    return {{1.3f, 0, 0}, {-0.4f, 0, 0}};
  case Tri:
    return {{0.9f, 0.6f, 0}, {-0.4f, 0.3f, 0}};
  case Quad:
    return {{1.5f, 0.2f, 0}, {0.1f, -1.6f, 0}};
  case Hex:
    return {{1.4f, 0.2f, 0.1f}, {0.1f, -0.3f, -1.5f}};
  case Prism:
    return {{0.9f, 0.6f, 0.1f}, {0.2f, 0.2f, 1.5f}};
  case Tet:
    return {{0.6f, 0.5f, 0.4f}, {-0.3f, 0.2f, 0.2f}};
  }
  return {};
}

// One element of the kind on the distorted nodes.
MeshBuilder
one_element(const Kind &k)
{
  MeshBuilder b;
  const ElementClass &c = elem_class[k.type];
  std::vector<int> conn;
  for (int i = 0; i < c.num_nodes(); i++) {
    double r, s, t, x[3];
    c.nat_coord_at_node(i, &r, &s, &t);
    distort(k.dom, r, s, t, x);
    conn.push_back(b.node(x[0], x[1], x[2]));
  }
  b.elem(k.type, conn);
  return b;
}

// The element's own map at natural coordinates, with its first derivatives.
void
element_map(const elcHandle *m, int idx, const NatCoord &n, double X[3], double Xr[3], double Xs[3])
{
  const elcElemInfo &e = m->elem_info[idx];
  const ElementClass &c = elem_class[e.elem_type];
  double N[20] = {}, dr[20] = {}, ds[20] = {}, dt[20] = {};
  c.shape_func(n.r, n.s, n.t, N);
  c.shape_func_deriv(n.r, n.s, n.t, dr, ds, dt);
  for (int a = 0; a < 3; a++)
    X[a] = Xr[a] = Xs[a] = 0;
  for (int i = 0; i < e.num_nodes; i++) {
    const Elc3DVect &p = m->node_info[e.connectivity[i]].coords;
    const double x[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; a++) {
      X[a] += N[i] * x[a];
      Xr[a] += dr[i] * x[a];
      Xs[a] += ds[i] * x[a];
    }
  }
}

GeoPoint
gp(const double x[3])
{
  return {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
}

double
distance(const GeoPoint &a, const double b[3])
{
  return std::sqrt((a.x - b[0]) * (a.x - b[0]) + (a.y - b[1]) * (a.y - b[1]) +
                   (a.z - b[2]) * (a.z - b[2]));
}

} // namespace

TEST_F(ElcSup, EveryKindRoundTripsNaturalCoordinatesOnADistortedElement)
{
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(etype_table[k.type].type);
    MeshPtr m(one_element(k).build());
    const ElementClass &c = elem_class[k.type];
    for (const NatCoord &n : inside_points(k.dom)) {
      double X[3], Xr[3], Xs[3];
      element_map(m.get(), 0, n, X, Xr, Xs);
      double q[3] = {X[0], X[1], X[2]};
      if (k.dom == Tri || k.dom == Quad) {
        // Off the surface along its normal: the foot is the point at n.
        const DblCoord a{Xr[0], Xr[1], Xr[2]}, b{Xs[0], Xs[1], Xs[2]};
        DblCoord nv;
        CrossProd(&a, &b, &nv);
        VecNormalize(&nv, &nv);
        q[0] += 0.03 * nv.x;
        q[1] += 0.03 * nv.y;
        q[2] += 0.03 * nv.z;
      }
      GeoPoint clst;
      NatCoord nat;
      const int status = c.point_in_element(m.get(), 0, gp(q), &clst, &nat);
      ASSERT_GE(status, 1);
      ASSERT_LE(status, 2);
      EXPECT_NEAR(nat.r, n.r, 2e-4);
      EXPECT_NEAR(nat.s, n.s, 2e-4);
      EXPECT_NEAR(nat.t, n.t, 2e-4);
      EXPECT_LT(distance(clst, X), 1e-4);
      EXPECT_EQ(c.nat_coord_inside(nat.r, nat.s, nat.t), 1);

      elcElemInfo fe;
      int idx = -1;
      float tol = 0.2f;
      ASSERT_EQ(elc_find_element(gp(q), m.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
      EXPECT_EQ(idx, 0);
      EXPECT_EQ(fe.elem_num, 10);
    }
    for (const NatCoord &n : outside_points(k.dom)) {
      double X[3], Xr[3], Xs[3];
      element_map(m.get(), 0, n, X, Xr, Xs);
      GeoPoint clst;
      NatCoord nat;
      const int status = c.point_in_element(m.get(), 0, gp(X), &clst, &nat);
      // Refused: no answer, or an answer the inside test rejects.
      if (status >= 1 && status <= 2)
        EXPECT_EQ(c.nat_coord_inside(nat.r, nat.s, nat.t), 0) << n.r << " " << n.s << " " << n.t;
      else
        EXPECT_EQ(status, 0);
    }
    // Every node is found as a node with its own natural coordinates.
    for (int i = 0; i < c.num_nodes(); i++) {
      double r, s, t;
      c.nat_coord_at_node(i, &r, &s, &t);
      const Elc3DVect &p = m->node_info[m->elem_info[0].connectivity[i]].coords;
      GeoPoint clst;
      NatCoord nat;
      if (k.dom == Line) {
        ASSERT_EQ(c.point_in_element(m.get(), 0, {p.x, p.y, p.z}, &clst, &nat), 1);
        EXPECT_NEAR(nat.r, r, 1e-4);
        continue;
      }
      ASSERT_EQ(c.point_in_element(m.get(), 0, {p.x, p.y, p.z}, &clst, &nat), 4) << i;
      EXPECT_EQ(nat.r, static_cast<float>(r));
      EXPECT_EQ(nat.s, static_cast<float>(s));
      EXPECT_EQ(nat.t, static_cast<float>(t));
    }
  }
}

// Each class's tabulated node positions, as floats, are where its shape functions single out
// that node; a node the class does not have gives 0 and leaves the output as it was.
TEST_F(ElcSup, NaturalAtNodeGivesEachNodesOwnCoordinates)
{
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(etype_table[k.type].type);
    const ElementClass &c = elem_class[k.type];
    const int n = c.num_nodes();
    for (int i = 0; i < n; i++) {
      NatCoord nat{};
      ASSERT_EQ(NaturalAtNode(&c, i, &nat), 1) << i;
      double shape[32] = {};
      c.shape_func(nat.r, nat.s, nat.t, shape);
      for (int j = 0; j < n; j++)
        EXPECT_NEAR(shape[j], i == j ? 1.0 : 0.0, 1e-6) << i << " " << j;
    }
    NatCoord kept{7.0f, 8.0f, 9.0f};
    EXPECT_EQ(NaturalAtNode(&c, n, &kept), 0);
    EXPECT_EQ(NaturalAtNode(&c, -1, &kept), 0);
    EXPECT_EQ(kept.r, 7.0f);
    EXPECT_EQ(kept.t, 9.0f);
  }
  NatCoord kept{1.0f, 2.0f, 3.0f};
  EXPECT_EQ(NaturalAtNode(nullptr, 0, &kept), 0);
  EXPECT_EQ(kept.s, 2.0f);
}

// A crack-tip element: an 8-node quadrilateral with one edge on the front (x = 0) and the
// mid-side nodes of the two edges leaving the front at their quarter points, so that
// x = L (1 + u)^2 / 4 along them, u being the natural coordinate across the front (r, -r, s or
// -s by `tip`). The face is tilted out of the plane z = 0 and sheared a little along the front,
// as the elements of a curved front are.
MeshBuilder
quarter_point_q8(int tip, double len, double width)
{
  MeshBuilder b;
  const ElementClass &c = elem_class[Q8];
  std::vector<int> conn;
  for (int i = 0; i < 8; i++) {
    double r, s, t;
    c.nat_coord_at_node(i, &r, &s, &t);
    const double u = tip == 0 ? r : (tip == 1 ? -r : (tip == 2 ? s : -s));
    const double v = tip < 2 ? s : r;
    const double x = len * (1 + u) * (1 + u) / 4, y = width * v / 2 + 0.1 * x;
    conn.push_back(b.node(x, y, 0.2 * x - 0.05 * y));
  }
  b.elem(Q8, conn);
  return b;
}

TEST_F(ElcSup, QuarterPointElementsGiveTheirClosestPointsEverywhere)
{
  // Points on the element and points off it along its normal, from the front to the far edge,
  // with the front on each of the four edges; the Newton matrix of the squared distance is
  // indefinite at the start for the points far from the front.
  const ElementClass &c = elem_class[Q8];
  const NatCoord cases[] = {{-0.7f, 0.0f, 0}, {-0.8f, 0.7f, 0},    {-0.5f, -0.9f, 0},
                            {0.0f, 0.5f, 0},  {0.6f, -0.6f, 0},    {0.95f, 0.95f, 0},
                            {0.3f, 0.0f, 0},  {-0.95f, -0.95f, 0}, {0.9f, -0.2f, 0}};
  for (int tip = 0; tip < 4; tip++)
    for (const double len : {1.0, 0.1}) {
      SCOPED_TRACE(testing::Message() << "front at edge " << tip << " length " << len);
      MeshPtr m(quarter_point_q8(tip, len, 2 * len).build());
      // Within 1e-6 of the element's size (the diagonal of its node box).
      const elcElemInfo &e = m->elem_info[0];
      const double size = std::sqrt((e.max.x - e.min.x) * (e.max.x - e.min.x) +
                                    (e.max.y - e.min.y) * (e.max.y - e.min.y) +
                                    (e.max.z - e.min.z) * (e.max.z - e.min.z));
      for (const NatCoord &n : cases)
        for (const double lift : {0.0, 0.02}) {
          SCOPED_TRACE(testing::Message() << n.r << " " << n.s << " lift " << lift);
          double X[3], Xr[3], Xs[3];
          element_map(m.get(), 0, n, X, Xr, Xs);
          const DblCoord a{Xr[0], Xr[1], Xr[2]}, bb{Xs[0], Xs[1], Xs[2]};
          DblCoord nv;
          CrossProd(&a, &bb, &nv);
          VecNormalize(&nv, &nv);
          const double q[3] = {X[0] + lift * len * nv.x, X[1] + lift * len * nv.y,
                               X[2] + lift * len * nv.z};
          GeoPoint clst;
          NatCoord nat;
          const int status = c.point_in_element(m.get(), 0, gp(q), &clst, &nat);
          ASSERT_GE(status, 1);
          ASSERT_LE(status, 2);
          EXPECT_LT(distance(clst, X), 1e-6 * size) << status;
          EXPECT_EQ(c.nat_coord_inside(nat.r, nat.s, nat.t), 1);
          // The point returned is the element's own point at the coordinates returned.
          double Y[3];
          element_map(m.get(), 0, nat, Y, Xr, Xs);
          EXPECT_LT(distance(clst, Y), 1e-6 * size);
        }
    }
}

TEST_F(ElcSup, InterpolatedValuesReproduceLinearFields)
{
  // Node values linear in x, y, z are reproduced at every located point of every kind.
  for (const Kind &k : kKinds) {
    SCOPED_TRACE(etype_table[k.type].type);
    MeshBuilder b = one_element(k);
    b.real.assign(b.nodes.size(), 1);
    MeshPtr m(b.build());
    for (const NatCoord &n : inside_points(k.dom)) {
      double X[3], Xr[3], Xs[3];
      element_map(m.get(), 0, n, X, Xr, Xs);
      // The curved quadratic surfaces bulge out of the box of their nodes.
      float tol = 0.2f, fval[3];
      ASSERT_EQ(mrpQuery(m.get(), gp(X), &tol, fval, 0, 0), 1);
      const GeoPoint p = gp(X);
      EXPECT_NEAR(fval[0], 2 * p.x - p.y + 1, 2e-4);
      EXPECT_NEAR(fval[1], p.z, 2e-4);
      EXPECT_NEAR(fval[2], p.x + p.y + p.z, 2e-4);
    }
  }
}

TEST_F(ElcSup, SolidOutsidePointsTakeTheNearestFaceWithValuesWithin105)
{
  for (const Kind &k : kKinds) {
    if (k.dom != Hex && k.dom != Prism && k.dom != Tet)
      continue;
    SCOPED_TRACE(etype_table[k.type].type);
    MeshBuilder b = one_element(k);
    b.real.assign(b.nodes.size(), 1);
    MeshPtr m(b.build());
    const ElementClass &c = elem_class[k.type];
    // Just outside: beyond the first interior point along r by a little.
    NatCoord n = inside_points(k.dom)[0];
    n.r = k.dom == Hex ? 1.02f : (k.dom == Prism ? 0.75f : 0.65f);
    double X[3], Xr[3], Xs[3];
    element_map(m.get(), 0, n, X, Xr, Xs);
    GeoPoint clst;
    NatCoord nat;
    ASSERT_EQ(c.point_in_element(m.get(), 0, gp(X), &clst, &nat), 3);
    EXPECT_LT(distance(clst, X), 0.1);
    elcElemInfo fe;
    int idx;
    float tol = 0.1f;
    ASSERT_EQ(elc_find_element(gp(X), m.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
    // Without values at the nodes no face qualifies: refused.
    MeshPtr bare(one_element(k).build());
    EXPECT_EQ(c.point_in_element(bare.get(), 0, gp(X), &clst, &nat), 0);
    EXPECT_EQ(elc_find_element(gp(X), bare.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 0);
  }
}

TEST_F(ElcSup, AFacePointBeyond105InNaturalCoordinatesIsRejected)
{
  // A 20-node cube whose face x = 1 bulges inward: the flat face through its corners lies
  // outside the element, by more than 0.05 in r once the bulge is deep enough.
  for (double pull : {0.0, 0.15}) {
    MeshBuilder b;
    const ElementClass &c = elem_class[B20];
    std::vector<int> conn;
    for (int i = 0; i < 20; i++) {
      double r, s, t;
      c.nat_coord_at_node(i, &r, &s, &t);
      double x = r;
      if (r == 1 && (s == 0 || t == 0))
        x -= pull;
      conn.push_back(b.node(x, s, t));
    }
    b.elem(B20, conn);
    b.real.assign(20, 1);
    MeshPtr m(b.build());
    GeoPoint clst;
    NatCoord nat;
    const int status = c.point_in_element(m.get(), 0, {1.2f, 0.0f, 0.0f}, &clst, &nat);
    if (pull == 0.0) {
      EXPECT_EQ(status, 3);
      EXPECT_NEAR(nat.r, 1.0, 1e-4);
      EXPECT_NEAR(clst.x, 1.0, 1e-5);
    } else {
      EXPECT_EQ(status, 0);
    }
  }
}

TEST_F(ElcSup, SelectionAmongCandidates)
{
  // Two bricks sharing the face x = 1: a point on a shared node gives class 4 in both and the
  // later candidate; an inside point gives class 1 in its own brick.
  MeshBuilder b;
  int id[3][2][2];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++)
        id[i][j][k] = b.node(i, j, k);
  // The node order of the class, from its natural node positions.
  const ElementClass &c = elem_class[B8];
  auto brick_by_class = [&](int i) {
    std::vector<int> conn;
    for (int n = 0; n < 8; n++) {
      double r, s, t;
      c.nat_coord_at_node(n, &r, &s, &t);
      conn.push_back(id[i + (r > 0 ? 1 : 0)][s > 0 ? 1 : 0][t > 0 ? 1 : 0]);
    }
    return conn;
  };
  b.elem(B8, brick_by_class(0));
  b.elem(B8, brick_by_class(1));
  MeshPtr m(b.build());
  elcElemInfo fe;
  int idx;
  GeoPoint clst;
  NatCoord nat;
  float tol = 0.01f;
  ASSERT_EQ(elc_find_element({1, 1, 1}, m.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
  EXPECT_EQ(idx, 1);
  ASSERT_EQ(elc_find_element({1.5f, 0.5f, 0.5f}, m.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
  EXPECT_EQ(idx, 1);
  EXPECT_NEAR(nat.r, 0.0, 1e-5);
  ASSERT_EQ(elc_find_element({0.3f, 0.5f, 0.5f}, m.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(fe.elem_num, 10);

  // Overlapping elements: a small brick with the point near its boundary (class 2), or on its
  // node (class 4), and a large brick that holds the point deep inside (class 1), in both
  // orders. Class 1 replaces class 2 and class 4 at equal distance; class 2 never replaces 1,
  // class 4 replaces class 1 and ends the selection.
  struct Case {
    GeoPoint p;
    bool small_first;
    int expect_small;
  } cases[] = {
      {{0.98f, 0.5f, 0.5f}, true, 0},
      {{0.98f, 0.5f, 0.5f}, false, 0},
      {{1.0f, 1.0f, 1.0f}, true, 0},
      {{1.0f, 1.0f, 1.0f}, false, 1},
  };
  for (const Case &cs : cases) {
    MeshBuilder o;
    auto add_brick = [&](double lo, double hi) {
      std::vector<int> conn;
      for (int n = 0; n < 8; n++) {
        double r, s, t;
        c.nat_coord_at_node(n, &r, &s, &t);
        conn.push_back(o.node(r > 0 ? hi : lo, s > 0 ? hi : lo, t > 0 ? hi : lo));
      }
      o.elem(B8, conn);
    };
    if (cs.small_first) {
      add_brick(0, 1);
      add_brick(-2, 3);
    } else {
      add_brick(-2, 3);
      add_brick(0, 1);
    }
    MeshPtr om(o.build());
    ASSERT_EQ(elc_find_element(cs.p, om.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
    const int small_idx = cs.small_first ? 0 : 1;
    EXPECT_EQ(idx == small_idx ? 1 : 0, cs.expect_small)
        << cs.p.x << " small first " << cs.small_first;
  }
}

TEST_F(ElcSup, OneBasedTablesFindTheirLastElement)
{
  // Three bricks in a row, laid out by number: a point in brick 3 is found in entry 3.
  MeshBuilder b;
  const ElementClass &c = elem_class[B8];
  int id[4][2][2];
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++)
        id[i][j][k] = b.node(i, j, k);
  for (int e = 0; e < 3; e++) {
    std::vector<int> conn;
    for (int n = 0; n < 8; n++) {
      double r, s, t;
      c.nat_coord_at_node(n, &r, &s, &t);
      conn.push_back(id[e + (r > 0 ? 1 : 0)][s > 0 ? 1 : 0][t > 0 ? 1 : 0]);
    }
    b.elem(B8, conn);
  }
  b.real.assign(b.nodes.size(), 1);
  elcHandle *m = b.build(true);
  elcElemInfo fe;
  int idx = -1;
  GeoPoint clst;
  NatCoord nat;
  float tol = 0.01f;
  for (int e = 1; e <= 3; e++) {
    const GeoPoint p{e - 0.5f, 0.25f, 0.75f};
    ASSERT_EQ(elc_find_element(p, m, &fe, &idx, &clst, &nat, &tol, 0, 0), 1) << e;
    EXPECT_EQ(idx, e);
    EXPECT_EQ(fe.elem_num, e);
    float fval[3];
    ASSERT_EQ(mrpQuery(m, p, &tol, fval, 0, 0), 1);
    EXPECT_NEAR(fval[0], 2 * p.x - p.y + 1, 1e-5);
    EXPECT_NEAR(fval[2], p.x + p.y + p.z, 1e-5);
  }
  // The table owns one entry more than it counts: free it entry by entry.
  for (int e = 1; e <= 3; e++)
    utl_free(m->elem_info[e].connectivity);
  for (int i = 1; i <= m->num_nodes; i++)
    utl_free(m->node_resp[i].resp_value);
  utl_free(m->elem_info);
  utl_free(m->node_info);
  utl_free(m->node_resp);
  utl_free(m->node_resp_code);
  utl_free(m);
}

namespace {

// Test-only crack pairs: element index 0 and 1 are a pair with 1 on the main side.
int
mate_pairs(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx)
{
  (void)elem;
  if (*indx != 0 && *indx != 1)
    return 0;
  *mate_indx = 0;
  *indx = 1;
  (void)mate;
  return 1;
}

} // namespace

TEST_F(ElcSup, CrackPassAndShellFallback)
{
  // Two coincident quadrilaterals (the two faces of a crack) and a third beside them.
  MeshBuilder b;
  for (int side = 0; side < 2; side++) {
    const int n0 = b.node(0, 0, 0), n1 = b.node(1, 0, 0), n2 = b.node(1, 1, 0),
              n3 = b.node(0, 1, 0);
    b.elem(Q4, {n0, n1, n2, n3});
  }
  const int n0 = b.node(1, 0, 0), n1 = b.node(2, 0, 0), n2 = b.node(2, 1, 0), n3 = b.node(1, 1, 0);
  b.elem(Q4, {n0, n1, n2, n3});
  MeshPtr m(b.build());
  m->num_crk_elems = 2;
  m->crk_elems = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->crk_elem_flags = static_cast<int *>(utl_calloc(2, sizeof(int)));
  m->crk_elems[0] = 0;
  m->crk_elems[1] = 1;
  m->crk_elem_flags[0] = m->crk_elem_flags[1] = 4;
  elcElemInfo fe;
  int idx;
  GeoPoint clst;
  NatCoord nat;
  float tol = 0.01f;
  const GeoPoint p{0.5f, 0.5f, 0.0f}, q{1.5f, 0.5f, 0.0f};
  // Flag 4: only the crack elements; flag 3 has none and falls through to the scan.
  ASSERT_EQ(elc_find_element(q, m.get(), &fe, &idx, &clst, &nat, &tol, 4, 0), 1);
  EXPECT_EQ(idx, 2); // the crack list missed the point: scan
  ASSERT_EQ(elc_find_element(p, m.get(), &fe, &idx, &clst, &nat, &tol, 3, 0), 1);
  ASSERT_EQ(elc_find_element(q, m.get(), &fe, &idx, &clst, &nat, &tol, 3, 0), 1);
  EXPECT_EQ(idx, 2);
  // Flag 2 takes the main side of the pair; without a pair query nothing is found.
  m->crk_elem_flags[0] = m->crk_elem_flags[1] = 2;
  EXPECT_EQ(elc_find_element(p, m.get(), &fe, &idx, &clst, &nat, &tol, 2, 0), 0);
  elc_SetMateElemFunc(mate_pairs);
  ASSERT_EQ(elc_find_element(p, m.get(), &fe, &idx, &clst, &nat, &tol, 2, 0), 1);
  EXPECT_EQ(idx, 1);

  // Shell fallback: a line element and a degenerate one nearer to the point.
  MeshBuilder s;
  const int a = s.node(0, 0, 0), c = s.node(1, 0, 0), d = s.node(-0.04, 0.02, 0);
  s.elem(L2, {d, d});
  s.elem(L2, {a, c});
  MeshPtr sm(s.build());
  const GeoPoint beyond{-0.04f, 0.0f, 0.0f};
  EXPECT_EQ(elc_find_element(beyond, sm.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 0);
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  ASSERT_EQ(elc_find_element(beyond, sm.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 1);
  EXPECT_EQ(idx, 1);
  EXPECT_NEAR(nat.r, -0.04, 1e-6);
  EXPECT_NEAR(clst.x, -0.04, 1e-6);
  EXPECT_EQ(elc_find_element({-0.2f, 0, 0}, sm.get(), &fe, &idx, &clst, &nat, &tol, 0, 0), 0);
}

namespace {

// A row of four unit bricks along x.
MeshBuilder
brick_row(int count)
{
  MeshBuilder b;
  const ElementClass &c = elem_class[B8];
  std::vector<int> id((count + 1) * 4);
  for (int i = 0; i <= count; i++)
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++)
        id[i * 4 + j * 2 + k] = b.node(i, j, k);
  for (int e = 0; e < count; e++) {
    std::vector<int> conn;
    for (int n = 0; n < 8; n++) {
      double r, s, t;
      c.nat_coord_at_node(n, &r, &s, &t);
      conn.push_back(id[(e + (r > 0 ? 1 : 0)) * 4 + (s > 0 ? 2 : 0) + (t > 0 ? 1 : 0)]);
    }
    b.elem(B8, conn);
  }
  return b;
}

} // namespace

TEST_F(ElcSup, QueriesRetryWithTenTimesTheToleranceThenWithoutTheTree)
{
  float fval[3];
  // A tree that lacks the last brick: a point just inside it lies in the box of its neighbour
  // only, which has no answer (no values to project on); only the scan finds it.
  MeshPtr stale(brick_row(4).build());
  build_tree(stale.get(), 3);
  const GeoPoint in_last{3.005f, 0.5f, 0.5f};
  // Values at the nodes: a point 0.05 beyond the boxes projects onto the face when the
  // tolerance reaches it.
  MeshBuilder b = brick_row(4);
  b.real.assign(b.nodes.size(), 1);
  MeshPtr full(b.build());
  build_tree(full.get());
  struct Case {
    elcHandle *m;
    GeoPoint p;
    int search_flag, query, basic;
  } cases[] = {
      {stale.get(), in_last, 1, 1, 0},            // third attempt
      {stale.get(), in_last, 0, 1, 1},            // the scan at once
      {full.get(), {1.5f, 0.5f, 1.05f}, 1, 1, 0}, // second attempt
      {full.get(), {1.5f, 0.5f, 1.05f}, 0, 0, 0}, // one attempt only
      {full.get(), {1.5f, 0.5f, 1.5f}, 1, 0, 0},  // beyond ten times the tolerance
  };
  for (const Case &cs : cases) {
    float tol = 0.01f;
    EXPECT_EQ(mrpQuery(cs.m, cs.p, &tol, fval, 0, cs.search_flag), cs.query)
        << cs.p.x << " " << cs.p.z << " flag " << cs.search_flag;
    EXPECT_EQ(mrpQueryBasic(cs.m, cs.p, &tol, fval, 0, cs.search_flag), cs.basic)
        << cs.p.x << " " << cs.p.z << " flag " << cs.search_flag;
    EXPECT_EQ(tol, 0.01f);
  }
  // The first node within the tolerance, in connectivity order.
  double disp[3] = {-1, -1, -1};
  float tol = 0.01f;
  EXPECT_EQ(mrpCloseNodeDisp(full.get(), {2.0f, 1.0f, 0.995f}, &tol, disp, 0, 0), 1);
  EXPECT_EQ(disp[0], 2 * 2 - 1 + 1);
  EXPECT_EQ(disp[1], 1);
  EXPECT_EQ(disp[2], 4);
  EXPECT_EQ(mrpCloseNodeDisp(full.get(), {2.5f, 0.5f, 0.5f}, &tol, disp, 0, 0), 0);
}

TEST_F(ElcSup, QueriesBeyondTheArrayLimitsAnswerZero)
{
  MeshBuilder b = one_element({B8, Hex});
  b.real.assign(b.nodes.size(), 1);
  MeshPtr m(b.build());
  float tol = 0.05f, fval[16];
  double X[3], Xr[3], Xs[3];
  element_map(m.get(), 0, {0, 0, 0}, X, Xr, Xs);
  ASSERT_EQ(mrpQuery(m.get(), gp(X), &tol, fval, 0, 0), 1);
  m->num_fvs_per_elem = 13; // 16 values in all
  testing::internal::CaptureStdout();
  EXPECT_EQ(mrpQuery(m.get(), gp(X), &tol, fval, 0, 0), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error occurred in mrp-package"),
            std::string::npos);
  m->num_fvs_per_elem = 0;
}

TEST_F(ElcSup, TractionsBecomeNodalForcesSummingToTractionTimesArea)
{
  for (Mesh_type type : {T3, Q4}) {
    // A unit square of 2 x 2 cells in the plane z = 0.5, tilted nodes numbering aside.
    MeshBuilder b;
    int id[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        id[i][j] = b.node(0.5 * i, 0.5 * j, 0.5);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++) {
        if (type == Q4) {
          b.elem(Q4, {id[i][j], id[i + 1][j], id[i + 1][j + 1], id[i][j + 1]});
        } else {
          b.elem(T3, {id[i][j], id[i + 1][j], id[i + 1][j + 1]});
          b.elem(T3, {id[i][j], id[i + 1][j + 1], id[i][j + 1]});
        }
      }
    b.real.assign(b.nodes.size(), 1);
    MeshPtr m(b.build());
    for (int k = 0; k < 3; k++)
      m->node_resp_code[k] = TRACT_X + k;
    const float traction[3] = {1.5f, -2.0f, 0.25f};
    for (int i = 0; i < m->num_nodes; i++)
      for (int k = 0; k < 3; k++)
        m->node_resp[i].resp_value[k] = traction[k];
    ASSERT_EQ(elc_sup_traction_to_force(m.get()), 1);
    ASSERT_EQ(m->num_fvs_per_node, 6);
    EXPECT_EQ(m->node_resp_code[3], FORCE_X);
    EXPECT_EQ(m->node_resp_code[5], FORCE_Z);
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < m->num_nodes; i++)
      for (int k = 0; k < 3; k++) {
        sum[k] += m->node_resp[i].resp_value[3 + k];
        EXPECT_EQ(m->node_resp[i].resp_value[k], traction[k]);
      }
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(sum[k], traction[k] * 1.0, 1e-5) << etype_table[type].type;
  }
  // Codes out of order: reported, the mesh unchanged.
  MeshBuilder b = one_element({Q4, Quad});
  b.real.assign(b.nodes.size(), 1);
  MeshPtr m(b.build());
  m->node_resp_code[0] = TRACT_Y;
  m->node_resp_code[1] = TRACT_X;
  m->node_resp_code[2] = TRACT_Z;
  testing::internal::CaptureStdout();
  EXPECT_EQ(elc_sup_traction_to_force(m.get()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "elc_sup_traction_to_force: traction components not defined\n");
  EXPECT_EQ(m->num_fvs_per_node, 3);
  EXPECT_EQ(m->node_resp_code[0], TRACT_Y);
}

TEST_F(ElcSup, JacobianHelpersAndVectorOperations)
{
  // An affine map x = A r + c: the Jacobian is A transposed, its inverse and determinant exact.
  const double A[3][3] = {{2, 0.5, 0}, {0.1, 1.5, 0.3}, {0, -0.2, 3}};
  const ElementClass &c = elem_class[B8];
  double x[8][3], dr[8], ds[8], dt[8];
  for (int i = 0; i < 8; i++) {
    double r[3];
    c.nat_coord_at_node(i, &r[0], &r[1], &r[2]);
    for (int a = 0; a < 3; a++)
      x[i][a] = A[a][0] * r[0] + A[a][1] * r[1] + A[a][2] * r[2] + a;
  }
  c.shape_func_deriv(0.2, -0.3, 0.6, dr, ds, dt);
  double jac[3][3], det, inv[3][3];
  elc_Jacobian(8, x, dr, ds, dt, jac);
  for (int i = 0; i < 3; i++)
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(jac[i][a], A[a][i], 1e-12);
  elc_DET_Jacobian(jac, &det);
  EXPECT_NEAR(det, 2 * (1.5 * 3 + 0.3 * 0.2) - 0.5 * (0.1 * 3), 1e-12);
  elc_INV_Jacobian(jac, det, inv);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      double p = 0;
      for (int k = 0; k < 3; k++)
        p += jac[i][k] * inv[k][j];
      EXPECT_NEAR(p, i == j ? 1 : 0, 1e-12);
    }
  double f;
  elc_SurfaceJacobianFactor(jac, &f);
  const DblCoord r0{jac[0][0], jac[0][1], jac[0][2]}, r1{jac[1][0], jac[1][1], jac[1][2]},
      r2{jac[2][0], jac[2][1], jac[2][2]};
  DblCoord cr;
  CrossProd(&r0, &r1, &cr);
  EXPECT_NEAR(f, VecLen(&cr), 1e-12);
  EXPECT_NEAR(TripleProd(&r0, &r1, &r2), det, 1e-12);

  // Global derivatives of a linear tetrahedron: sum_j B[i][j] x_j[k] = delta_ik.
  const ElementClass &t4 = elem_class[T4];
  double tx[4][3], tdr[4], tds[4], tdt[4], deriv[4][3], tj[3][3], tdet, tinv[3][3], bmat[3][4];
  for (int i = 0; i < 4; i++) {
    double r[3];
    t4.nat_coord_at_node(i, &r[0], &r[1], &r[2]);
    for (int a = 0; a < 3; a++)
      tx[i][a] = A[a][0] * r[0] + A[a][1] * r[1] + A[a][2] * r[2];
  }
  t4.shape_func_deriv(0.1, 0.2, 0.3, tdr, tds, tdt);
  for (int i = 0; i < 4; i++)
    deriv[i][0] = tdr[i], deriv[i][1] = tds[i], deriv[i][2] = tdt[i];
  elc_Jacobian(4, tx, tdr, tds, tdt, tj);
  elc_DET_Jacobian(tj, &tdet);
  elc_INV_Jacobian(tj, tdet, tinv);
  elc_BMatrix(4, deriv, tinv, bmat);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) {
      double sum = 0;
      for (int j = 0; j < 4; j++)
        sum += bmat[i][j] * tx[j][k];
      EXPECT_NEAR(sum, i == k ? 1 : 0, 1e-12) << i << " " << k;
    }

  const double m2[2][2] = {{2, 1}, {1, 3}}, sing[2][2] = {{1, 2}, {2, 4}};
  double i2[2][2];
  ASSERT_EQ(Invert2x2(m2, i2), 1);
  EXPECT_NEAR(i2[0][0] * 2 + i2[0][1] * 1, 1, 1e-15);
  EXPECT_NEAR(i2[1][0] * 2 + i2[1][1] * 1, 0, 1e-15);
  EXPECT_EQ(Invert2x2(sing, i2), 0);
  EXPECT_EQ(i2[0][0], 0);
  EXPECT_EQ(i2[1][1], 0);

  double values[2][25] = {}, shape[2] = {0.25, 0.75}, out[2];
  values[0][0] = 4;
  values[1][0] = 8;
  values[0][1] = -1;
  values[1][1] = 1;
  elc_Interpolate(2, values, shape, 2, out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 0.5);
  GeoPoint pts[2] = {{0, 0, 0}, {2, 4, 6}}, cen{1, 1, 1};
  elc_ElementCentroid(2, pts, &cen);
  EXPECT_EQ(cen.y, 3);
}
