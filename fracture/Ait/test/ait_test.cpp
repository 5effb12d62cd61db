#include "Ait/ait.h"

#include "Ait/test/ait_fixture.h"
#include "Ait/test/ait_test_crack.h"

#include "Err/err_vldr.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_rivet.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Pos/pos.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

TEST_F(Ait, CubeLinearAndQuadraticNumbering)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  const std::vector<Vertex *> vs = msh_vertices();
  const std::vector<Edge *> es = msh_edges();
  const std::vector<Face *> fs = msh_faces();
  // A cube: 8 corners, 12 sides, 6 faces, one four-node element on each face.
  ASSERT_EQ(vs.size(), 8u);
  ASSERT_EQ(es.size(), 12u);
  ASSERT_EQ(fs.size(), 6u);
  for (int order : {0, 1}) {
    SCOPED_TRACE(order ? "quadratic" : "linear");
    rebuild(order);
    int nn = 0, ne = 0, tri = 0, quad = 0;
    AitGetNumNodes(&nn);
    AitGetNumElements(&ne);
    AitGetNumShellElements(&tri, &quad);
    EXPECT_EQ(nn, order ? 8 + 12 : 8);
    EXPECT_EQ(ne, 6);
    EXPECT_EQ(tri, 0);
    EXPECT_EQ(quad, 6);
    // Vertices in ring order 1..8; edges after them in ring order.
    for (size_t i = 0; i < vs.size(); i++)
      EXPECT_EQ(vnum(vs[i]), static_cast<int>(i + 1));
    for (size_t i = 0; i < es.size(); i++) {
      EXPECT_EQ(enodenum(es[i]), order ? static_cast<int>(9 + i) : 0);
      EXPECT_EQ(n(sas_msh_edge(TST_MIDSIDE_ME, a(es[i]->a_ptr), 0, 0, 0)) != 0, order == 1);
    }
    for (size_t i = 0; i < fs.size(); i++) {
      Face *f = fs[i];
      EXPECT_EQ(n(sas_msh_face(GET_BEMELEM_NUM, a(f->a_ptr), 0, 0, 0)), static_cast<long>(i + 1));
      EXPECT_EQ(n(sas_msh_face(GET_M_F_TYPE, a(f->a_ptr), 0, 0, 0)), order ? Q8 : Q4);
      const std::vector<int> c = conn(static_cast<aitElem>(i + 1));
      ASSERT_EQ(c.size(), order ? 8u : 4u);
      // Corners in loop order (from some corner), mid-side nodes between their two corners.
      std::vector<Vertex *> lv;
      std::vector<Edge *> le;
      loop_of(f, &lv, &le);
      const int step = order ? 2 : 1;
      std::vector<Vertex *> corners;
      for (size_t k = 0; k < c.size(); k += step)
        corners.push_back(AitGetMSHVert(c[k]));
      std::set<Vertex *> want(lv.begin(), lv.end()), got(corners.begin(), corners.end());
      EXPECT_EQ(want, got);
      for (size_t k = 0; k < corners.size(); k++) {
        Vertex *p = corners[k], *q = corners[(k + 1) % corners.size()];
        Edge *e = edge_between(p, q);
        ASSERT_NE(e, nullptr) << "corners " << k << " and " << k + 1 << " are not adjacent";
        if (order) {
          EXPECT_EQ(c[2 * k + 1], enodenum(e));
        }
      }
    }
    // Node records: positions of the vertices and of the mid-side points.
    elcNodeInfo *ni = nullptr;
    elcElemInfo *ei = nullptr;
    ASSERT_EQ(AitGetMesh(&nn, &ni, &ne, &ei), 1);
    for (int k = 1; k <= nn; k++) {
      Ait3DVect p{};
      ASSERT_EQ(AitGetCoord(k, &p), 1);
      EXPECT_EQ(ni[k].node_num, k);
      EXPECT_FLOAT_EQ(ni[k].coords.x, p.x);
      EXPECT_FLOAT_EQ(ni[k].coords.z, p.z);
      if (k > 8) { // a mid-side node of a unit cube has exactly one coordinate 0.5
        EXPECT_EQ((p.x == 0.5f) + (p.y == 0.5f) + (p.z == 0.5f), 1);
      }
    }
    // Boxes: a unit square face in a coordinate plane is widened by 0.002 on every side.
    for (int k = 1; k <= ne; k++) {
      const float dx = ei[k].max.x - ei[k].min.x, dy = ei[k].max.y - ei[k].min.y,
                  dz = ei[k].max.z - ei[k].min.z;
      std::vector<float> d{dx, dy, dz};
      std::sort(d.begin(), d.end());
      EXPECT_NEAR(d[0], 0.004f, 1e-6f);
      EXPECT_NEAR(d[2], 1.004f, 1e-6f);
      EXPECT_EQ(ei[k].num_nodes, order ? 8 : 4);
      EXPECT_EQ(ei[k].elem_type, order ? Q8 : Q4);
    }
  }
}

TEST_F(Ait, RebuildProtocolAndResponseStorage)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(0, aitSET);
  aitElc->node_resp[3].resp_value[1] = 7.5f;
  // aitSET on valid tables keeps the values.
  ASSERT_EQ(AitInitialize(aitSET), 1);
  EXPECT_EQ(aitElc->node_resp[3].resp_value[1], 7.5f);
  // aitGET then aitSET zeroes them.
  ASSERT_EQ(AitInitialize(aitGET), 1);
  ASSERT_EQ(AitInitialize(aitSET), 1);
  EXPECT_EQ(aitElc->node_resp[3].resp_value[1], 0.0f);
  // Nothing but the validity item rebuilds: a number spoilt on a vertex stays until then.
  Vertex *v = msh_vertices()[0];
  sas_msh_vertex(SET_NODE_NUM, a(v->a_ptr), 99, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  EXPECT_EQ(vnum(v), 99);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  EXPECT_EQ(vnum(v), 1);
  // The kept initial-value mesh goes with the next rebuild.
  elcHandle *held = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  EXPECT_EQ(AitSetInitialValues(held), 1);
  elcHandle *got = nullptr;
  EXPECT_EQ(AitGetInitialValues(&got), 1);
  EXPECT_EQ(got, held);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  EXPECT_EQ(AitGetInitialValues(&got), 0);
  // Storage of every analysis type: counts and codes of its response tables, zeroed rows.
  for (int type = 0; type <= 4; type++) {
    SCOPED_TRACE(type);
    AitSetGblAnalParams(0, type);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(aitSET), 1);
    ASSERT_EQ(aitElc->num_fvs_per_node, posNumNodeResp[type].num_resp);
    ASSERT_EQ(aitElc->num_fvs_per_elem, posNumElemResp[type].num_resp);
    for (int i = 0; i < aitElc->num_fvs_per_node; i++)
      EXPECT_EQ(aitElc->node_resp_code[i], posNodeRespData[type].resp_code[i]);
    for (int i = 0; i < aitElc->num_fvs_per_elem; i++)
      EXPECT_EQ(aitElc->elem_resp_code[i], posElemRespData[type].resp_code[i]);
    EXPECT_EQ(aitElc->node_resp[8].node_num, 8);
    EXPECT_EQ(aitElc->elem_resp[6].num_nodes, 4);
    if (aitElc->num_fvs_per_elem) {
      EXPECT_EQ(aitElc->elem_resp[6].resp_value[3][aitElc->num_fvs_per_elem - 1], 0.0f);
    }
  }
  // The program reset frees the tables.
  gbl_vldrreset();
  EXPECT_EQ(aitElc, nullptr);
  int count = -1;
  AitGetNumNodes(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(Ait, FiveCornerFaceOutsideShellTopologyKeepsTheOldTables)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(0);
  RedBlockFace pent{PLAN_FACE, {3, 0, 0, 3, 1, 0, 4, 1, 0, 5, 1, 0, 5, 0, 0}, {}, 0, 0};
  Face *f = nullptr;
  ASSERT_EQ(red_block_add(pent, &f), 1);
  RedMessageLog log;
  EXPECT_EQ(AitInitialize(aitGET), 3);
  EXPECT_TRUE(log.has("AitInitialize:  Invalid mesh, False returned."));
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  EXPECT_EQ(nn, 8);
  EXPECT_EQ(ne, 6);
  EXPECT_EQ(conn(6).size(), 4u);
  // In a shell model the same face is a five-node transition element.
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  AitGetNumElements(&ne);
  EXPECT_EQ(ne, 7);
  int trans = 0;
  AitGetNumTransElements(&trans);
  EXPECT_EQ(trans, 1);
}

TEST_F(Ait, ConnectedThreeLayerShellStacksAndJoints)
{
  Face *geo = add_square(0, 0, 1);
  // Layer 1 joined to the layer below by adhesive, layer 2 by rivets (no pattern); layers 1
  // and 2 share one offset, so the joint sort must keep their index order.
  give_layers(geo, {{0.0f, 0}, {0.5f, 2}, {0.5f, 1}});
  for (int order : {0, 1}) {
    SCOPED_TRACE(order ? "quadratic" : "linear");
    rebuild(order);
    const std::vector<Vertex *> vs = msh_vertices();
    ASSERT_EQ(vs.size(), 4u);
    int nn = 0, ne = 0;
    AitGetNumNodes(&nn);
    AitGetNumElements(&ne);
    EXPECT_EQ(nn, order ? 3 * 4 + 3 * 4 : 3 * 4);
    EXPECT_EQ(ne, 3);
    long count = 0;
    aitNodeMapping *nt = AitNodeTable(&count);
    aitElemMapping *et = AitElemTable(&count);
    for (size_t i = 0; i < vs.size(); i++) {
      const int first = vnum(vs[i]);
      EXPECT_EQ(first, static_cast<int>(1 + 3 * i));
      for (int L = 0; L < 3; L++) {
        EXPECT_EQ(nt[first + L].top, vs[i]);
        EXPECT_EQ(nt[first + L].layer_num, L);
        EXPECT_EQ(nt[first + L].num_layers, 3);
      }
      // Sorted offsets: layer 1, layer 2, layer 0.
      EXPECT_EQ(nt[first + 1].rivet_opt, 3);
      EXPECT_EQ(nt[first + 1].rivet_node, first + 2);
      EXPECT_EQ(nt[first + 2].rivet_opt, 1);
      EXPECT_EQ(nt[first + 0].rivet_opt, 0);
      // Layer nodes sit at their offset along the face normal.
      Ait3DVect p0{}, p1{};
      ASSERT_EQ(AitGetDiscreteCoord(first, &p0), 1);
      ASSERT_EQ(AitGetDiscreteCoord(first + 1, &p1), 1);
      EXPECT_FLOAT_EQ(p0.z, 0.0f);
      EXPECT_FLOAT_EQ(std::fabs(p1.z), 0.5f);
      EXPECT_FLOAT_EQ(aitElc->node_info[first + 1].coords.z, p1.z);
    }
    for (int e = 1; e <= 3; e++) {
      EXPECT_EQ(et[e].layer_num, e - 1);
      const std::vector<int> c = conn(e);
      ASSERT_EQ(c.size(), order ? 8u : 4u);
      EXPECT_EQ(AitElemEccentOpt(e), 0);
      // Each layer refers to its own nodes (the first node at its offset); a connected
      // quadratic element lists its corners first, then its mid-side nodes.
      const int want_layer = e == 1 ? 0 : 1;
      for (size_t k = 0; k < c.size(); k++) {
        EXPECT_EQ(nt[c[k]].layer_num, want_layer) << "entry " << k;
        EXPECT_EQ(nt[c[k]].type, k < 4 ? VERTEX : EDGE) << "entry " << k;
      }
    }
  }
}

TEST_F(Ait, CrackMatesCarryNumbersAndPairs)
{
  const AitMatedSquares sq = ait_mated_squares(false);
  Face *fa = sq.fa, *fb = sq.fb;
  const std::vector<Vertex *> &va = sq.va, &vb = sq.vb;
  const std::vector<Edge *> &ea = sq.ea, &eb = sq.eb;
  (void)fa;
  (void)fb;
  for (int order : {0, 1}) {
    SCOPED_TRACE(order ? "quadratic" : "linear");
    rebuild(order);
    long count = 0;
    aitNodeMapping *nt = AitNodeTable(&count);
    std::set<int> seen;
    for (size_t i = 0; i < 4; i++) {
      EXPECT_GT(vnum(va[i]), vnum(vb[i]));
      EXPECT_EQ(nt[vnum(va[i])].top, va[i]);
      EXPECT_EQ(nt[vnum(vb[i])].top, vb[i]);
      seen.insert(vnum(va[i]));
      seen.insert(vnum(vb[i]));
      if (order) {
        EXPECT_GT(enodenum(ea[i]), enodenum(eb[i]));
        EXPECT_EQ(nt[enodenum(ea[i])].top, ea[i]);
        EXPECT_EQ(nt[enodenum(eb[i])].top, eb[i]);
      }
    }
    EXPECT_EQ(seen.size(), 8u); // the exchange keeps every number in use once
    ASSERT_EQ(aitCrkElem.num_elems, 2);
    EXPECT_EQ(aitCrkElem.elem_info[1].crk, 1);
    EXPECT_EQ(aitCrkElem.elem_info[1].mate, 2);
    EXPECT_EQ(aitCrkElem.elem_info[2].crk, 2);
    EXPECT_EQ(aitCrkElem.elem_info[2].mate, 1);
    // Connectivity follows the exchanged numbers.
    for (int k : conn(1))
      EXPECT_EQ(sas_GetDSvt(static_cast<Vertex *>(nt[k].top)) == sMain ||
                    sas_GetDSedge(static_cast<Edge *>(nt[k].top)) == sMain,
                true);
  }
}

TEST_F(Ait, OrderOfTheNodeList)
{
  Face *geo = add_square(0, 0, 1);
  rebuild(0);
  const std::vector<int> plain = conn(1);
  ASSERT_EQ(plain.size(), 4u);
  // A face marked opposite, with the same region on both sides: the list reversed.
  sas_geo_face(SET_OPPOSITE, a(geo->a_ptr), 1, 0, 0);
  std::vector<int> rev = conn(1);
  std::reverse(rev.begin(), rev.end());
  EXPECT_EQ(rev, plain);
  // A face of kind 0 has no node count and no list.
  Face *f = msh_faces()[0];
  sas_msh_face(SET_M_F_TYPE, a(f->a_ptr), NO_ELEMENT, 0, 0);
  int cnt = -1;
  EXPECT_EQ(AitGetFaceNumNodes(f, &cnt), 6);
  int nodes[AIT_MAX_ELEM_NODES];
  EXPECT_EQ(AitGetConnectivity(1, &cnt, nodes), 0);
  EXPECT_EQ(AitGetConnectivity(2, &cnt, nodes), 9);
  EXPECT_EQ(AitGetConnectivity(0, &cnt, nodes), 9);
}

TEST_F(Ait, TransitionElementPutsItsMidEdgeVertexLast)
{
  gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
  struct Case {
    std::vector<float> corners;
    int mid; ///< index of the straight-angle corner, -1 when there is none
  };
  const Case cases[] = {
      {{3, 0, 0, 3, 1, 0, 4, 1, 0, 5, 1, 0, 5, 0, 0}, 2},
      {{4, 1, 0, 5, 1, 0, 5, 0, 0, 3, 0, 0, 3, 1, 0}, 0},
      {{0, 0, 0, 2, 0, 0, 3, 1, 0, 1, 2, 0, -1, 1, 0}, -1},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.mid);
    gbl_vldrreset();
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    Face *geo = nullptr;
    ASSERT_EQ(red_block_add(RedBlockFace{PLAN_FACE, cs.corners, {}, 0, 0}, &geo), 1);
    rebuild(0);
    int cnt = 0, nodes[AIT_MAX_ELEM_NODES];
    const AitStatus st = AitGetConnectivity(1, &cnt, nodes);
    if (cs.mid < 0) {
      EXPECT_EQ(st, 0);
      continue;
    }
    ASSERT_EQ(st, 1);
    ASSERT_EQ(cnt, 5);
    Ait3DVect p{};
    ASSERT_EQ(AitGetCoord(nodes[4], &p), 1);
    const float *m = &cs.corners[3 * cs.mid];
    EXPECT_FLOAT_EQ(p.x, m[0]);
    EXPECT_FLOAT_EQ(p.y, m[1]);
    // The four corners in loop order around the face, each next to the one before.
    std::vector<Vertex *> lv;
    std::vector<Edge *> le;
    loop_of(msh_faces()[0], &lv, &le);
    const size_t at = std::find(lv.begin(), lv.end(), AitGetMSHVert(nodes[4])) - lv.begin();
    ASSERT_LT(at, 5u);
    std::vector<int> want, got(nodes, nodes + 4);
    for (size_t k = 1; k <= 4; k++)
      want.push_back(vnum(lv[(at + k) % 5]));
    std::vector<int> back(want.rbegin(), want.rend());
    EXPECT_TRUE(got == want || got == back);
  }
}

// The geometry-level parent of the mesh vertex at a position.
sasTopEntity
parent_at(float x, float y)
{
  for (Vertex *v : msh_vertices()) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    if (p.x == x && p.y == y) {
      sasTopEntity e{};
      e.type = MODEL;
      sas_GetMshVtParentEntity(v, GEO, &e);
      return e;
    }
  }
  ADD_FAILURE() << "no vertex at " << x << ", " << y;
  return sasTopEntity{};
}

TEST_F(Ait, GoverningFaceOfSharedEdgesAndVertices)
{
  struct Case {
    const char *what;
    std::vector<std::pair<float, int>> left, right;
    float offset1; ///< offset of layer 1 at the shared corner
    bool right_governs;
  };
  const Case cases[] = {
      {"one layer beside three", {{0, 0}}, {{0, 0}, {0.2f, 1}, {0.4f, 1}}, 0.2f, true},
      {"equal counts, larger connection", {{0, 0}, {0.7f, 1}}, {{0, 0}, {0.3f, 2}}, 0.3f, true},
      {"equal counts, larger connection first",
       {{0, 0}, {0.7f, 2}},
       {{0, 0}, {0.3f, 1}},
       0.7f,
       false},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.what);
    gbl_vldrreset();
    Face *left = add_square(0, 0, 1);
    Face *right = add_square(1, 0, 1);
    const int kl = give_layers(left, cs.left);
    const int kr = give_layers(right, cs.right);
    const sasTopEntity shared = parent_at(1, 0), own = parent_at(0, 0);
    ASSERT_TRUE(shared.type == VERTEX || shared.type == EDGE);
    int count = 0;
    ASSERT_EQ(NumLayersOfParent(&shared, &count), 1);
    EXPECT_EQ(count, static_cast<int>((cs.right_governs ? cs.right : cs.left).size()));
    float e = -1;
    ASSERT_EQ(EccentOfParent(&shared, 1, &e), 1);
    EXPECT_FLOAT_EQ(e, cs.offset1);
    int gp = -1;
    Face *g = nullptr;
    ASSERT_EQ(AitGetGpNumFaceMaxLy(&shared, &gp, &g), 1);
    EXPECT_EQ(g, cs.right_governs ? right : left);
    EXPECT_EQ(gp, cs.right_governs ? kr : kl);
    ASSERT_EQ(NumLayersOfParent(&own, &count), 1);
    EXPECT_EQ(count, static_cast<int>(cs.left.size()));
    EXPECT_EQ(AitCheckParentConnect(&shared), 1);
  }
  // Layers that are all unconnected make no stacks, however many there are.
  gbl_vldrreset();
  Face *f = add_square(0, 0, 1);
  give_layers(f, {{0, 0}, {0.1f, 0}, {0.2f, 0}});
  const sasTopEntity corner = parent_at(0, 0);
  EXPECT_EQ(AitCheckParentConnect(&corner), 0);
  rebuild(0);
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  EXPECT_EQ(nn, 4);
  EXPECT_EQ(ne, 3);
  EXPECT_EQ(conn(3), conn(1));
}

// A rivet orientation along x and y from the origin, given to a face.
void
give_rivets(Face *geo, int key, int per_row, int rows, bool defined = true)
{
  gasRivet_ort ort{};
  std::strcpy(ort.name, "xy");
  ort.rivet_ort = defined ? 1 : 0;
  const float ref[9] = {1, 0, 0, 0, 0, 0, 0, 1, 0};
  std::memcpy(ort.rivet_ref, ref, sizeof(ref));
  int ok = -1;
  gas_AddRivet_orts(&ort, &ok);
  sas_geo_face(SET_RIVET_ORTNUM, a(geo->a_ptr), ok, 0, 0);
  for (int L = 0; L < gas_GetGPNumLayers(key); L++) {
    gasLP lp{};
    gas_GetGPs(key, L, &lp);
    lp.rivets_each_row = per_row;
    lp.num_rivet_rows = rows;
    lp.space_column = 0.25f;
    lp.space_row = 0.5f;
    lp.dist_perpen = 0;
    lp.dist_paral = 0;
    gas_SetGPs(key, L, &lp);
  }
}

TEST_F(Ait, RivetPatternsAndMatches)
{
  Face *f = add_square(0, 0, 1);
  const int key = give_layers(f, {{0, 0}, {0.1f, 1}});
  give_rivets(f, key, 3, 2);
  GeoPoint pts[6];
  ASSERT_EQ(AitFillFaceRivetLoc(f, 1, 6, pts), 1);
  const float want[6][2] = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}};
  for (int k = 0; k < 6; k++) {
    EXPECT_FLOAT_EQ(pts[k].x, want[k][0]) << k;
    EXPECT_FLOAT_EQ(pts[k].y, want[k][1]) << k;
  }
  // The corner at the origin lies on a rivet: its joint is a rivet to the node below.
  rebuild(0);
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  for (Vertex *v : msh_vertices()) {
    GeoPoint p{};
    sas_vertex(GET_XYZ, a(v->a_ptr), a(&p), 0, 0);
    const int first = vnum(v);
    const bool on_rivet = p.x == 0 && p.y == 0;
    EXPECT_EQ(nt[first + 1].rivet_opt, on_rivet ? 2 : 1);
    EXPECT_EQ(nt[first + 1].rivet_node, on_rivet ? first : 0);
    EXPECT_EQ(nt[first + 1].rivet_gp_num, on_rivet ? key : 0);
  }
  // Nearer than 0.01 in every coordinate matches; exactly 0.01 away does not; a face whose
  // orientation is not defined never matches.
  struct Case {
    float x0;
    bool defined, match;
  };
  for (const Case &cs :
       {Case{0.009f, true, true}, Case{0.01f, true, false}, Case{0.0f, false, false}}) {
    SCOPED_TRACE(cs.x0);
    gbl_vldrreset();
    Face *g = add_square(cs.x0, 0, 1);
    const int k = give_layers(g, {{0, 0}, {0.1f, 1}});
    give_rivets(g, k, 3, 2, cs.defined);
    const sasTopEntity p = parent_at(cs.x0, 0);
    Vertex *v = nullptr;
    for (Vertex *x : msh_vertices()) {
      GeoPoint q{};
      sas_vertex(GET_XYZ, a(x->a_ptr), a(&q), 0, 0);
      if (q.x == cs.x0 && q.y == 0)
        v = x;
    }
    ASSERT_NE(v, nullptr);
    int gp = -1;
    EXPECT_EQ(AitMatchRivetLoc(&p, 1, v, &gp), cs.match ? 1 : 0);
  }
}

TEST_F(Ait, SettingTheTablesBringsTheCracksUpToDate)
{
  add_square(0, 0, 1);
  const OdcObject shell = ait_test_crack_new(gasShellCrack);
  const OdcObject solid = ait_test_crack_new(gasThreeDCrack);
  const OdcObject symm = ait_test_crack_new(gasSymCrack);
  rebuild(0, aitGET);
  EXPECT_EQ(ait_test_crack_log(solid), "");
  rebuild(0, aitSET);
  const std::string sent = "setCrackArea setCrackTolerance setMeshCdPoints ";
  EXPECT_EQ(ait_test_crack_log(solid), sent);
  EXPECT_EQ(ait_test_crack_log(symm), sent);
  EXPECT_EQ(ait_test_crack_log(shell), "");
}

TEST_F(Ait, MeshWithoutParentsFailsTheNodeCount)
{
  // A mesh-level face with no level above it: its vertices have no layer rules.
  red_build_square(MSH_MODEL, [](const char *) {});
  RedMessageLog log;
  AitSetGblAnalParams(0, 0);
  EXPECT_EQ(AitInitialize(aitSET), 3);
  EXPECT_TRUE(log.has("AitDefineNodesTable: Invalid num of nodes: return False"));
  EXPECT_TRUE(log.has("AitInitialize:  Failed defining node tables."));
  EXPECT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 0);
  EXPECT_EQ(aitElc, nullptr);
}

TEST_F(Ait, CountsOfMeshedBlocks)
{
  struct Case {
    const char *what;
    int vertices, edges, tri, quad;
  };
  // A cube meshed 2 by 2 on every side: 8 corners + 12 side midpoints + 6 face centres, 24
  // sides cut in two plus 24 inner edges; the wedge: 6 corners, 9 sides, 2 triangles.
  const Case cases[] = {{"cube 2 by 2", 26, 48, 0, 24}, {"wedge", 6, 9, 2, 3}};
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.what);
    gbl_vldrreset();
    if (cs.tri == 0) {
      for (const RedBlockFace &q : split_cube()) {
        Face *f = nullptr;
        ASSERT_EQ(red_block_add(q, &f), 1);
      }
    } else {
      ASSERT_EQ(red_block_build(RedBlock::WedgeBezierEnd, nullptr, nullptr), 1);
    }
    ASSERT_EQ(msh_vertices().size(), static_cast<size_t>(cs.vertices));
    ASSERT_EQ(msh_edges().size(), static_cast<size_t>(cs.edges));
    for (int order : {0, 1}) {
      rebuild(order);
      int nn = 0, ne = 0, tri = 0, quad = 0;
      AitGetNumNodes(&nn);
      AitGetNumElements(&ne);
      AitGetNumShellElements(&tri, &quad);
      EXPECT_EQ(nn, cs.vertices + (order ? cs.edges : 0));
      EXPECT_EQ(ne, cs.tri + cs.quad);
      EXPECT_EQ(tri, cs.tri);
      EXPECT_EQ(quad, cs.quad);
      for (int e = 1; e <= ne; e++) {
        const int corners = static_cast<int>(conn(e).size()) / (order ? 2 : 1);
        const long kind = aitElc->elem_info[e].elem_type;
        EXPECT_EQ(kind, corners == 3 ? (order ? T6 : T3) : (order ? Q8 : Q4)) << e;
        EXPECT_EQ(aitElc->elem_info[e].num_nodes, order ? 2 * corners : corners);
      }
    }
  }
}

} // namespace
