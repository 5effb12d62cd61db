// Boundary conditions reaching nodes, edges and faces of the cube from its geometry entities.
#include "Ait/ait.h"
#include "Ait/ait_int.h"

#include "Ait/test/ait_fixture.h"

#include "Elc/elc_defs.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_mrp.h"
#include "Pos/pos.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <set>
#include <string>

namespace {

// A condition record that loads nothing: every component a force of value 0.
template <class T>
T
free_rec()
{
  T r{};
  r.cs_num = -1;
  r.mrp_num = -1;
  for (gasBoolean &f : r.force)
    f = gasTrue;
  return r;
}

void
give_edge(Edge *geo, gasEdgeBCs r)
{
  int key = -1;
  gas_AddEdgeBCs(&r, &key);
  ASSERT_NE(sas_geo_edge(ADD_BC, a(geo->a_ptr), key, 0, 0), nullptr);
}

void
give_face(Face *geo, gasFaceBCs r)
{
  int key = -1;
  gas_AddFaceBCs(&r, &key);
  ASSERT_NE(sas_geo_face(ADD_BC, a(geo->a_ptr), key, 0, 0), nullptr);
}

// The quadratic cube: its mid-side nodes sit on the geometry edges.
struct CubeBC {
  std::vector<Face *> faces; ///< geometry faces
};

// The element whose corners all have coordinate axis == value.
aitElem
elem_on(int axis, float value)
{
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem e = 1; e <= ne; e++) {
    const elcElemInfo &ei = aitElc->elem_info[e];
    bool all = true;
    for (int i = 0; i < ei.num_nodes; i++) {
      const Elc3DVect &c = aitElc->node_info[ei.connectivity[i]].coords;
      all = all && (axis == 0 ? c.x : axis == 1 ? c.y : c.z) == value;
    }
    if (all)
      return e;
  }
  return 0;
}

TEST_F(Ait, FixityAndKinematicFlagsFromTheEntitiesANodeTouches)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(1);
  // The mid-side node of the top face's first side: its edge lies between the top face and a
  // side face.
  const aitElem top = elem_on(2, 1.0f);
  ASSERT_NE(top, 0);
  const std::vector<int> c = conn(top);
  const aitNode mid = c[1];
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  ASSERT_EQ(nt[mid].type, EDGE);
  const sasTopEntity pe = ait_parent_of_edge(static_cast<Edge *>(nt[mid].top));
  ASSERT_EQ(pe.type, EDGE);
  Face *side = nullptr;
  for (aitElem e : {1, 2, 3, 4, 5, 6})
    if (e != top && AitGetElemNodeNum(e, mid) >= 0)
      side = AitGetElemParentFace(e);
  ASSERT_NE(side, nullptr);

  struct Case {
    const char *what;
    int edge_fix, edge_move, side_fix;
    std::vector<int> fix, kin;
  };
  const Case cases[] = {
      {"x on the edge, z on the side face", 1 << 0, 0, 1 << 2, {1, 1, 0, 1, 0, 0, 0}, {1, 0, 1}},
      {"prescribed y of 0.3 on the edge", 0, 1 << 1, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 1, 0}},
      {"nothing", 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.what);
    gas_InitBCs();
    sas_geo_edge(CLEAR_BC, a(pe.top.e->a_ptr), 0, 0, 0);
    sas_geo_face(CLEAR_BC, a(side->a_ptr), 0, 0, 0);
    gasEdgeBCs er = free_rec<gasEdgeBCs>();
    for (int k = 0; k < 6; k++) {
      if ((cs.edge_fix >> k) & 1)
        er.force[k] = gasFalse;
      if ((cs.edge_move >> k) & 1) {
        er.force[k] = gasFalse;
        er.unif_val[k] = 0.3f;
      }
    }
    give_edge(pe.top.e, er);
    gasFaceBCs fr = free_rec<gasFaceBCs>();
    for (int k = 0; k < 6; k++)
      if ((cs.side_fix >> k) & 1)
        fr.force[k] = gasFalse;
    give_face(side, fr);
    int fix[7] = {}, kin[3] = {};
    ASSERT_EQ(AitGetFixity(mid, fix), 1);
    ASSERT_EQ(AitPtHasKinBC(mid, kin), 1);
    EXPECT_EQ(std::vector<int>(fix, fix + 7), cs.fix);
    EXPECT_EQ(std::vector<int>(kin, kin + 3), cs.kin);
    // The edge's condition reaches the element edge through the loop.
    aitBC bc{};
    ASSERT_EQ(AitGetEdgeBC(mid, c[0], &bc), 1);
    EXPECT_EQ(bc.num_comp, 6);
    EXPECT_EQ(bc.force[1], cs.edge_move ? aitFalse : aitTrue);
    EXPECT_EQ(bc.non_zero[1], cs.edge_move ? aitTrue : aitFalse);
    EXPECT_FLOAT_EQ(bc.bc_val[1], cs.edge_move ? 0.3f : 0.0f);
  }
  int fixed = -1;
  AitGetNumFixedNodes(&fixed);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(AitGetFixity(0, nullptr), 8);
  EXPECT_EQ(AitPtHasKinBC(static_cast<aitNode>(count) + 1, nullptr), 8);
}

TEST_F(Ait, PointAndUniformFaceConditions)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(1);
  const aitElem top = elem_on(2, 1.0f);
  const std::vector<int> c = conn(top);
  gasVtBCs vr{};
  vr.cs_num = -1;
  for (gasBoolean &f : vr.force)
    f = gasTrue;
  vr.force[2] = gasFalse;
  vr.unif_val[2] = 0.5f;
  int key = -1;
  gas_AddVertBCs(&vr, &key);
  Vertex *geo_v = nullptr;
  ASSERT_EQ(AitHasSRGParentVert(c[0], &geo_v), 1);
  const sasTopEntity pv = ait_parent_of_vertex(AitGetVertex(c[0]));
  ASSERT_EQ(pv.type, VERTEX);
  ASSERT_NE(sas_geo_vertex(ADD_BC, a(pv.top.v->a_ptr), key, 0, 0), nullptr);
  aitBC bc{};
  ASSERT_EQ(AitGetPointBC(c[0], &bc), 1);
  EXPECT_EQ(bc.force[2], aitFalse);
  EXPECT_EQ(bc.bc_val[2], 0.5f);
  EXPECT_EQ(bc.non_zero[2], aitTrue);
  EXPECT_EQ(bc.force[0], aitTrue);
  EXPECT_EQ(bc.non_zero[0], aitFalse);
  EXPECT_EQ(AitGetPointBC(c[1], &bc), 0); // a mid-side node has an edge parent
  int fix[7] = {};
  ASSERT_EQ(AitGetFixity(c[0], fix), 1);
  EXPECT_EQ(fix[0], 0); // moved, not held
  gasFaceBCs fr = free_rec<gasFaceBCs>();
  fr.unif_val[0] = 2.0f;
  give_face(AitGetElemParentFace(top), fr);
  ASSERT_EQ(AitGetSurfaceBC(top, c[0], &bc), 1);
  EXPECT_EQ(bc.force[0], aitTrue);
  EXPECT_EQ(bc.bc_val[0], 2.0f);
  EXPECT_EQ(bc.non_zero[0], aitTrue);
  int kin[3] = {};
  ASSERT_EQ(AitFaceHasKinBC(top, kin), 1);
  EXPECT_EQ(kin[0] + kin[1] + kin[2], 0);
  EXPECT_EQ(AitGetSurfaceBC(0, c[0], &bc), 0);
}

// A result mesh of one four-node element over the face z = 1 of the cube, with constant node
// values of the given codes.
int
flat_result_mesh(const std::vector<int> &codes, const std::vector<float> &vals)
{
  elcHandle *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = 4;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(4, sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(4, sizeof(elcNodeResp)));
  const float xy[4][2] = {{-0.5f, -0.5f}, {1.5f, -0.5f}, {1.5f, 1.5f}, {-0.5f, 1.5f}};
  const int nv = static_cast<int>(codes.size());
  for (int i = 0; i < 4; i++) {
    m->node_info[i] = {i + 1, {xy[i][0], xy[i][1], 1.0f}};
    m->node_resp[i].node_num = i + 1;
    m->node_resp[i].real_resp = 1;
    m->node_resp[i].resp_value = static_cast<float *>(utl_calloc(nv, sizeof(float)));
    for (int k = 0; k < nv; k++)
      m->node_resp[i].resp_value[k] = vals[k];
  }
  m->num_fvs_per_node = nv;
  m->node_resp_code = static_cast<int *>(utl_calloc(nv, sizeof(int)));
  for (int k = 0; k < nv; k++)
    m->node_resp_code[k] = codes[k];
  m->num_elems = 1;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(1, sizeof(elcElemInfo)));
  m->elem_info[0].elem_num = 1;
  m->elem_info[0].elem_type = Q4;
  m->elem_info[0].num_nodes = 4;
  m->elem_info[0].connectivity = static_cast<int *>(utl_calloc(4, sizeof(int)));
  for (int i = 0; i < 4; i++)
    m->elem_info[0].connectivity[i] = i + 1;
  m->tol = 0.05f;
  EXPECT_EQ(gas_HashMRP(&m), gasTrue);
  int key = -1;
  gas_AddMRP("flat", m, &key);
  return key;
}

TEST_F(Ait, ResultMeshValuesOnAFace)
{
  elc_Init();
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(0);
  const aitElem top = elem_on(2, 1.0f);
  ASSERT_NE(top, 0);
  Face *geo = AitGetElemParentFace(top);
  const aitNode nd = conn(top)[2];
  // Pressure: a local load of the opposite sign in component 0.
  gasFaceBCs fr = free_rec<gasFaceBCs>();
  fr.mrp_num = flat_result_mesh({TRACT_NORM}, {3.0f});
  give_face(geo, fr);
  aitBC bc{};
  ASSERT_EQ(AitGetSurfaceBC(top, nd, &bc), 1);
  EXPECT_EQ(bc.local, 1);
  EXPECT_EQ(bc.force[0], aitTrue);
  EXPECT_FLOAT_EQ(bc.bc_val[0], -3.0f);
  EXPECT_EQ(bc.non_zero[0], aitTrue);
  EXPECT_EQ(bc.non_zero[1], aitFalse);

  // A uniform stress: the traction -sigma n, n the face's unit normal at the node, reversed on
  // the other side of a crack.
  sas_geo_face(CLEAR_BC, a(geo->a_ptr), 0, 0, 0);
  const float sxx = 1, syy = -2, szz = 4, sxy = 0.5f, sxz = -1.5f, syz = 2.5f;
  fr.mrp_num = flat_result_mesh({SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY, SIGMA_XZ, SIGMA_YZ},
                                {sxx, syy, szz, sxy, sxz, syz});
  give_face(geo, fr);
  ASSERT_EQ(AitGetSurfaceBC(top, nd, &bc), 1);
  const float nz = bc.bc_val[2] < 0 ? 1.0f : -1.0f; // the face normal is +z or -z
  const float want[3] = {-sxz * nz, -syz * nz, -szz * nz};
  for (int k = 0; k < 3; k++) {
    EXPECT_FLOAT_EQ(bc.bc_val[k], want[k]) << k;
    EXPECT_EQ(bc.force[k], aitTrue);
    EXPECT_EQ(bc.non_zero[k], aitTrue);
  }
  Face *f = AitGetMSHFace(top);
  sas_SetDCface(f, fSurf);
  sas_SetDSface(f, sOther);
  aitBC other{};
  ASSERT_EQ(AitGetSurfaceBC(top, nd, &other), 1);
  for (int k = 0; k < 3; k++)
    EXPECT_FLOAT_EQ(other.bc_val[k], -want[k]) << k;
  // Off the result mesh the lookup fails.
  sas_geo_face(CLEAR_BC, a(geo->a_ptr), 0, 0, 0);
  const aitElem bottom = elem_on(2, 0.0f);
  give_face(AitGetElemParentFace(bottom), fr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(AitGetSurfaceBC(bottom, conn(bottom)[0], &bc), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("mrpQuery returned FALSE."),
            std::string::npos);
}

TEST_F(Ait, FreeEdgeConditionsInTheElementsSense)
{
  add_square(0, 0, 1);
  rebuild(0);
  const std::vector<int> c = conn(1);
  ASSERT_EQ(c.size(), 4u);
  std::set<float> seen;
  for (size_t i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const aitNode na = c[i], nb = c[(i + 1) % 4];
    Edge *me = MshEdge(na, nb);
    ASSERT_NE(me, nullptr);
    const sasTopEntity pe = ait_parent_of_edge(me);
    ASSERT_EQ(pe.type, EDGE);
    gasEdgeBCs er = free_rec<gasEdgeBCs>();
    er.local = 1;
    for (int k = 0; k < 6; k++)
      er.force[k] = gasFalse;
    er.unif_val[0] = 1.0f;
    er.unif_val[2] = 0.7f;
    give_edge(pe.top.e, er);
    // Every other edge flagged opposite: its frame turns and so does the answer.
    if (i % 2)
      sas_geo_edge(SET_OPPOSITE, a(pe.top.e->a_ptr), 1, 0, 0);
    // The element runs from na to nb; the edge's own frame runs from its first vertex to its
    // second, turned when the edge is flagged opposite.
    Ait3DVect pa{}, pb{};
    AitGetCoord(na, &pa);
    AitGetCoord(nb, &pb);
    GeoPoint p0{}, p1{};
    segLineEndPts(pe.top.e, &p0, &p1);
    float along = (pb.x - pa.x) * (p1.x - p0.x) + (pb.y - pa.y) * (p1.y - p0.y) +
                  (pb.z - pa.z) * (p1.z - p0.z);
    if (segOpposite(pe.top.e))
      along = -along;
    const float want1 = along < 0 ? -1.0f : 1.0f;
    seen.insert(want1);
    for (auto [x, y] : {std::pair{na, nb}, std::pair{nb, na}}) {
      aitBC bc{};
      ASSERT_EQ(AitGetElemEdgeBC(1, x, y, &bc), 1);
      EXPECT_EQ(bc.local, 1);
      EXPECT_FLOAT_EQ(bc.bc_val[0], 0.0f);
      EXPECT_FLOAT_EQ(bc.bc_val[1], want1);
      EXPECT_FLOAT_EQ(bc.bc_val[2], 0.7f);
      EXPECT_EQ(bc.non_zero[0], aitTrue); // the flags keep the values before turning
      EXPECT_EQ(bc.non_zero[1], aitFalse);
    }
    sas_geo_edge(CLEAR_BC, a(pe.top.e->a_ptr), 0, 0, 0);
  }
  EXPECT_EQ(seen.size(), 2u);
  // Diagonal corners share no mesh edge.
  aitBC bc{};
  EXPECT_EQ(AitGetElemEdgeBC(1, c[0], c[2], &bc), 3);
  EXPECT_EQ(AitGetEdgeBC(c[0], c[2], &bc), 3);
  EXPECT_EQ(AitGetEdgeBC(0, c[2], &bc), 0);
}

TEST_F(Ait, FixityInEdgeFramesAndUserFrames)
{
  add_square(0, 0, 1);
  rebuild(1);
  const std::vector<int> c = conn(1);
  const aitNode mid = c[1];
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  ASSERT_EQ(nt[mid].type, EDGE);
  const sasTopEntity pe = ait_parent_of_edge(static_cast<Edge *>(nt[mid].top));
  ASSERT_EQ(pe.type, EDGE);
  GeoPoint p0{}, p1{};
  segLineEndPts(pe.top.e, &p0, &p1);
  const int axis = std::fabs(p1.x - p0.x) > std::fabs(p1.y - p0.y) ? 0 : 1;
  // Local x (along the edge) held; a user frame named by the condition.
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  cs.cs_handle->local[1] = 2.0f;
  cs.cs_handle->local[5] = 3.0f;
  int cs_key = -1;
  gas_AddCS(&cs, &cs_key);
  ASSERT_GT(cs_key, 0);
  gasEdgeBCs er = free_rec<gasEdgeBCs>();
  er.local = 1;
  er.cs_num = cs_key;
  er.force[0] = gasFalse;
  give_edge(pe.top.e, er);

  int local = -1;
  aitCoordSys sys{};
  ASSERT_EQ(AitGetNodalSys(mid, &local, &sys), 1);
  EXPECT_EQ(local, 1);
  EXPECT_NEAR(std::fabs(axis == 0 ? sys.n1.x : sys.n1.y), 1.0f, 1e-6);
  aitCoordSys base{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int fix[7] = {};
  ASSERT_EQ(AitGetLocalFixity(mid, &base, fix), 1);
  EXPECT_EQ(std::vector<int>(fix, fix + 7),
            (std::vector<int>{1, axis == 0, axis == 1, 0, 0, 0, 0}));
  // A base frame turned by 45 degrees about z meets the edge frame at no axis.
  const float h = std::sqrt(0.5f);
  aitCoordSys turned{{h, h, 0}, {-h, h, 0}, {0, 0, 1}};
  testing::internal::CaptureStdout();
  ASSERT_EQ(AitGetLocalFixity(mid, &turned, fix), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal."),
            std::string::npos);
  EXPECT_EQ(std::vector<int>(fix, fix + 7), (std::vector<int>{1, 1, 0, 0, 0, 0, 0}));
  // The user frame: (unit a, unit(c x a), unit c) with a = (0, 2, 0), c = (0, 0, 3).
  EXPECT_EQ(AitGetUserLocal(mid), cs_key);
  ASSERT_EQ(AitGetUserLocalSys(mid, &sys), 1);
  EXPECT_EQ(sys.n1.y, 1.0f);
  EXPECT_EQ(sys.n2.x, -1.0f);
  EXPECT_EQ(sys.n3.z, 1.0f);
  EXPECT_EQ(AitGetUserLocal(0), 8);
  EXPECT_EQ(AitGetCylinUserLocalSys(mid, 0, &sys), 1);
  // Kinematic flags of the element's edges: the held edge shows x on one edge only.
  int total = 0;
  for (int e = 0; e < 4; e++) {
    int kin[3] = {};
    ASSERT_EQ(AitEdgeHasKinBC(1, e, kin), 1);
    total += kin[0] + kin[1] + kin[2];
  }
  EXPECT_EQ(total, 1);
}

TEST_F(Ait, FramesOfEdgeConditions)
{
  aitCoordSys base{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Axes permuted with signs: bit k follows the axis that matches base axis k.
  aitCoordSys perm{{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
  // Local x fixed (bit 0) is base y; local z rotation (bit 5) is base x rotation.
  EXPECT_EQ(MapFixityToBaseSys((1 << 0) | (1 << 5), &perm, &base), (1 << 1) | (1 << 3));
  const float h = std::sqrt(0.5f);
  aitCoordSys turned{{h, h, 0}, {-h, h, 0}, {0, 0, 1}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(MapFixityToBaseSys(0b101, &turned, &base), 0b101);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal."),
            std::string::npos);
}

} // namespace
