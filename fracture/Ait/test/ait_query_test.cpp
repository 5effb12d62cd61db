// Queries over the tables, the response store, the deck queries and the analysis objects.
#include "Ait/ait.h"
#include "Ait/ait_int.h"

#include "Ait/test/ait_fixture.h"

#include "Gas/gas_mp.h"
#include "Gbl/gbl_fys.h"
#include "Pos/pos.h"
#include "Sas/sas_bem.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The entries of a list in order (a position designates the entry after it).
template <class T>
std::vector<T>
entries(lstHandle list)
{
  // T must be the type whose size the list was set up with: the retrieved pointer is reinterpreted
  // as T without a check. The entries are copied out, so the vector stays usable after the list is
  // refilled or freed.
  std::vector<T> out;
  // lstEND is the position after the last entry, where nothing can be retrieved, so an empty list
  // gives an empty vector.
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr d = nullptr;
    lstRETRIEVE(list, p, &d);
    out.push_back(*reinterpret_cast<T *>(d));
  }
  return out;
}
std::vector<int>
ints(lstHandle list)
{
  return entries<int>(list);
}
std::vector<aitEdge>
edges(lstHandle list)
{
  return entries<aitEdge>(list);
}

// Owner of a list handle for the length of a scope. A failing ASSERT returns from the test at
// once, and the destructor still frees the list then. The size given is that of one entry in bytes
// and must fit the type later read through entries().
struct List {
  lstHandle h = nullptr;
  explicit List(int size)
  {
    lstINIT(&h, size);
  }
  ~List()
  {
    lstFREE(&h);
  }
};

Ait3DVect
minus(const Ait3DVect &a, const Ait3DVect &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Checks that the discrete position of a node is its mesh position moved by its eccentricity along
// the element normal, first on a layered lamina, then on a crack pair where the offset is zero.
TEST_F(Ait, LayerPositionsNormalsAndCrackSides)
{
  // One lamina of three layers (offsets 0, 0.5, 0.5) beside a crack pair of single layers.
  Face *geo = add_square(-3, 0, 1);
  give_layers(geo, {{0.0f, 0}, {0.5f, 2}, {0.5f, 1}});
  rebuild(0);
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  // Node numbers run from 1 to count and index the table directly.
  for (aitNode k = 1; k <= count; k++) {
    Ait3DVect p{}, q{}, nrm{};
    ASSERT_EQ(AitGetCoord(k, &p), 1);
    ASSERT_EQ(AitGetDiscreteCoord(k, &q), 1);
    // Element 1 is asked for the nodes of all three layers, so the query has to accept every node
    // that lies on the element's face and not just the corners of its own layer.
    ASSERT_EQ(AitGetElemNormal(1, k, &nrm), 1);
    const Ait3DVect d = minus(q, p);
    EXPECT_NEAR(d.x, nt[k].eccent * nrm.x, 1e-6) << k;
    EXPECT_NEAR(d.y, nt[k].eccent * nrm.y, 1e-6) << k;
    EXPECT_NEAR(d.z, nt[k].eccent * nrm.z, 1e-6) << k;
    EXPECT_NEAR(std::fabs(nrm.z), 1.0f, 1e-6);
  }
  // Node 2 is the second layer at the first vertex. Pinning its value keeps the loop above from
  // passing on a table in which every eccentricity is zero.
  EXPECT_EQ(nt[2].eccent, 0.5f);

  // The layered lamina has to go first, because ait_mated_squares expects exactly two mesh faces
  // in the model.
  gbl_vldrreset();
  const AitMatedSquares sq = ait_mated_squares(true);
  rebuild(0);
  // Mates carry the negated normal; an offset of 0 leaves the position alone.
  for (size_t i = 0; i < 4; i++) {
    // The numbers are read after the rebuild, which does the numbering. Each node is then paired
    // with the element of its own side, 1 for the main and 2 for the other, since a node off the
    // element's face is refused.
    const aitNode main = vnum(sq.va[i]), other = vnum(sq.vb[i]);
    Ait3DVect nm{}, no{}, p{}, q{};
    ASSERT_EQ(AitGetElemNormal(1, main, &nm), 1);
    ASSERT_EQ(AitGetElemNormal(2, other, &no), 1);
    // add_square lists the corners of both squares in the same turning order, so the opposite
    // signs come from the crack sides and not from the geometry.
    EXPECT_FLOAT_EQ(nm.z, -no.z);
    EXPECT_NEAR(std::fabs(nm.z), 1.0f, 1e-6);
    ASSERT_EQ(AitGetCoord(other, &p), 1);
    ASSERT_EQ(AitGetDiscreteCoord(other, &q), 1);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.z, q.z);
  }
}

// Compares the ways of finding what surrounds a node or an element on a closed mesh. Six sides cut
// into four give 24 elements, 26 vertices (8 corners, 12 side midpoints, 6 face centres) and 48
// edges. With order 1 the nodes 1 to 26 are the vertices and the mid-side nodes follow from 27.
TEST_F(Ait, NeighbourhoodsOfNodesAndElements)
{
  // The cube meshed 2 by 2: a face centre has four elements, a cube corner three.
  for (const RedBlockFace &q : split_cube()) {
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(q, &f), 1);
  }
  rebuild(1);
  // The same lists serve every query below. The sizes checked come out right only if a query
  // empties its list before filling it.
  List elems(sizeof(int)), conn_elems(sizeof(int)), es(sizeof(aitEdge));
  int nn = 0;
  AitGetNumNodes(&nn);
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  int centres = 0, corners = 0;
  for (aitNode k = 1; k <= 26; k++) {
    ASSERT_EQ(nt[k].type, VERTEX);
    ASSERT_EQ(AitGetElemsAboutNode(k, elems.h), 1);
    ASSERT_EQ(AitGetElemsAboutNodeConn(k, conn_elems.h), 1);
    std::vector<int> a = ints(elems.h), b = ints(conn_elems.h);
    // Just the topological result is sorted. The list from the connectivity scan is compared as it
    // comes, so it must already be in ascending element order.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, b) << k; // every element holds the node once, in number order
    // The comparison adds 1 or 0. Side midpoints count as centres here too, because two elements
    // on each of the two adjoining cube sides also make four.
    centres += a.size() == 4;
    corners += a.size() == 3;
    // Edges about a vertex node reach its vertex neighbours, one per mesh edge.
    ASSERT_EQ(AitGetEdgesAboutNode(k, es.h), 1);
    // The far end of each edge is a vertex even though the elements are quadratic: from a corner
    // the query steps over the mid-side node to the next corner. The pair must then lead back to
    // the mesh edge that really joins those two vertices.
    for (const aitEdge &e : edges(es.h)) {
      EXPECT_EQ(e.nd0, k);
      EXPECT_EQ(nt[e.nd1].type, VERTEX);
      EXPECT_EQ(AitCheckValidEdge(e.nd0, e.nd1), 1);
      Edge *m = MshEdge(e.nd0, e.nd1);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(edge_between(AitGetVertex(e.nd0), AitGetVertex(e.nd1)), m);
    }
    // On a closed surface a vertex has as many edges as faces, so three elements mean three edges
    // and four elements mean four.
    EXPECT_EQ(lstSIZE(es.h), static_cast<int>(a.size()) == 3 ? 3 : 4) << k;
  }
  EXPECT_EQ(centres, 6 + 12); // face centres and side midpoints
  EXPECT_EQ(corners, 8);
  // A mid-side node: the two faces of its edge, and its one edge to an end.
  const aitNode mid = 27;
  // Node 27 is the first number after the 26 vertices, hence the first mid-side node, and its
  // table entry designates a mesh edge instead of a vertex.
  ASSERT_EQ(nt[mid].type, EDGE);
  EXPECT_EQ(aitMidsideNode(mid), 1);
  EXPECT_EQ(aitMidsideNode(1), 0);
  ASSERT_EQ(AitGetElemsAboutNode(mid, elems.h), 1);
  EXPECT_EQ(lstSIZE(elems.h), 2);
  ASSERT_EQ(AitGetEdgesAboutNode(mid, es.h), 1);
  ASSERT_EQ(lstSIZE(es.h), 1);
  // A mid-side node together with an end of its edge identifies the same mesh edge as the two ends
  // do. Node 1 is an end of the edge that carries node 27.
  EXPECT_EQ(MshEdge(mid, 1), nt[mid].top);
  // A Q8 gives 8 edges between consecutive entries, the last closing the ring.
  for (aitElem e = 1; e <= 24; e++) {
    ASSERT_EQ(AitGetEdgesAboutElem(e, es.h), 1);
    // The connectivity serves as the expected ring: with i = 7 the second node is c[(7 + 1) % 8] =
    // c[0].
    const std::vector<int> c = conn(e);
    const std::vector<aitEdge> got = edges(es.h);
    ASSERT_EQ(got.size(), 8u);
    for (size_t i = 0; i < 8; i++) {
      EXPECT_EQ(got[i].nd0, c[i]);
      EXPECT_EQ(got[i].nd1, c[(i + 1) % 8]);
    }
  }
  // Branches: at a face centre every element is coplanar; at a cube corner none is.
  for (aitNode k = 1; k <= 26; k++) {
    ASSERT_EQ(AitGetElemsAboutNode(k, elems.h), 1);
    const std::vector<int> about = ints(elems.h);
    // Both searches start from the same element, one collecting the branch and the other walking
    // around the node, and they must find the same set.
    List branch(sizeof(int)), walk(sizeof(int));
    ASSERT_EQ(AitGetElemsOnBranch_Node(about[0], k, branch.h), 1);
    ASSERT_EQ(AitGetElemsOnBranchAboutNode(about[0], k, walk.h), 1);
    std::vector<int> b = ints(branch.h), w = ints(walk.h);
    // The walk reports its starting element first and the rest in walking order, so it is sorted
    // before the comparison. The other list has to come out ascending by itself.
    EXPECT_EQ(w.front(), about[0]);
    std::sort(w.begin(), w.end());
    EXPECT_EQ(b, w) << k;
    // Four elements about a node leave two possible answers: 4 at a face centre, where all are
    // coplanar, and 2 at a side midpoint, where the fold parts them two and two. With three
    // elements, at a cube corner, the branch is the starting element alone.
    const size_t want = about.size() == 4 ? (b.size() == 4 ? 4u : 2u) : 1u;
    EXPECT_EQ(b.size(), want) << k;
  }
}

// Whichever side a query starts from, the main element must come back first and its mate second.
// Starting from element 2 therefore exchanges the caller's element, while starting from element 1
// leaves it in place.
TEST_F(Ait, CrackMatesFromThePairTableAndTheFaces)
{
  const AitMatedSquares sq = ait_mated_squares(true);
  rebuild(0);
  // Element 1 lies on the main side, element 2 on the other.
  for (int start : {1, 2}) {
    SCOPED_TRACE(start);
    // A copy is handed over because the query overwrites the element it is given; the entry in the
    // shared table must keep its value.
    elcElemInfo el = aitElc->elem_info[start], mate{};
    int i = start, mi = -1;
    ASSERT_EQ(AitGetCrkMateElements(&el, &i, &mate, &mi), 1);
    EXPECT_EQ(el.elem_num, 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(mate.elem_num, 2);
    EXPECT_EQ(mi, 2);
    // The previous call may have exchanged el, so it is loaded again to let this query start from
    // the chosen side as well.
    el = aitElc->elem_info[start];
    ASSERT_EQ(AitGetMateElements(&el, &i, &mate, &mi), 1);
    EXPECT_EQ(el.elem_num, 1);
    EXPECT_EQ(mate.elem_num, 2);
    // The element number is both input and output: 2 goes in on the second pass and 1 comes back,
    // together with the main side's mesh face.
    aitElem e = start;
    Face *f = nullptr;
    ASSERT_EQ(AitGetMainMeshFace(&e, &f), 1);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(f, sq.fa);
  }
  // Without a mate: the element's own number and 0.
  gbl_vldrreset();
  add_square(0, 0, 1);
  rebuild(0);
  elcElemInfo el = aitElc->elem_info[1], mate{};
  int i = -1, mi = -1;
  // The two queries report a missing mate differently: this one returns 0, while
  // AitGetCrkMateElements below returns 1 and gives the mate the number 0.
  EXPECT_EQ(AitGetMateElements(&el, &i, &mate, &mi), 0);
  EXPECT_EQ(i, 1);
  i = 1;
  // The nonzero start value shows that the query really writes the 0 for a missing mate.
  mate.elem_num = 7;
  ASSERT_EQ(AitGetCrkMateElements(&el, &i, &mate, &mi), 1);
  EXPECT_EQ(mate.elem_num, 0);
  EXPECT_EQ(mi, 0);
  aitElem e = 1;
  Face *f = nullptr;
  EXPECT_EQ(AitGetMainMeshFace(&e, &f), 0);
}

// Follows one material and one layer from the property stores to the element queries. The first
// layer keeps the default material, and the second gets its own material, type and thickness, so
// elements 1 and 2 must answer differently.
TEST_F(Ait, PropertiesOfLayersAndMaterials)
{
  Face *geo = add_square(0, 0, 1);
  const int gp = give_layers(geo, {{0.0f, 0}, {0.25f, 0}});
  gasMatProps m{};
  gas_DefaultMP(&m);
  m.mp_handle->E11 = 7e4f;
  m.mp_handle->v12 = 0.3f;
  m.mp_handle->density = 2.7f;
  int key = -1;
  gas_AddMPs(&m, 0, nullptr, &key);
  gasLP lp{};
  ASSERT_EQ(gas_GetGPs(gp, 1, &lp), gasTrue);
  // The layer refers to the material by its key, whereas the element queries answer with its slot
  // in the material table.
  lp.mp_num = key;
  lp.geo_type = 1;
  lp.thickness = 0.125f;
  ASSERT_EQ(gas_SetGPs(gp, 1, &lp), gasTrue);
  // The rebuild comes after the properties are set, so that the tables are made from the finished
  // layers.
  rebuild(0);
  int num_mat = 0, num_gp = 0;
  AitGetNumMatPropEntries(&num_mat);
  AitGetNumGeomPropEntries(&num_gp);
  // Two entries each: the default material and the added one, and one set of layer properties for
  // each of the two layers.
  EXPECT_EQ(num_mat, 2);
  EXPECT_EQ(num_gp, 2);
  int slot = 0;
  gas_GetSlotMPs(key, &slot);
  EXPECT_EQ(slot, 2);
  aitMat mat = 0;
  ASSERT_EQ(AitGetMatPropNum(2, &mat), 1);
  EXPECT_EQ(mat, slot);
  ASSERT_EQ(AitGetMatPropNum(1, &mat), 1);
  EXPECT_EQ(mat, 1);
  aitGeomProp g = 0;
  ASSERT_EQ(AitGetGeomPropNum(2, &g), 1);
  EXPECT_EQ(g, 2);
  float t = 0, ecc = 0, young = 0, nu = 0, rho = 0;
  int c = -1, geo_type = -1;
  // The offset 0.25 given to the layer comes back as its eccentricity. The slot written to mat
  // here is what AitGetMatProps takes next.
  ASSERT_EQ(AitGetGeomProps(2, &t, &ecc, &mat, &c, &geo_type), 1);
  EXPECT_EQ(t, 0.125f);
  EXPECT_EQ(ecc, 0.25f);
  EXPECT_EQ(geo_type, 1);
  ASSERT_EQ(AitGetMatProps(mat, &young, &nu, &rho), 1);
  EXPECT_EQ(young, 7e4f);
  EXPECT_EQ(nu, 0.3f);
  EXPECT_EQ(rho, 2.7f);
  aitPsnMat psn[4] = {};
  int n_psn = 0;
  ASSERT_EQ(AitGetNumPSNMatPropEntries(psn, &n_psn), 1);
  // Of the two materials only the added one is listed here, and the entry names it by slot.
  ASSERT_EQ(n_psn, 1);
  EXPECT_EQ(psn[0].mat_slot, slot);
  // Starts from a shape the square cannot have, so the result must have been written by the call.
  AitCoreTopologyType ct = aitPENTAGONAL;
  ASSERT_EQ(AitGetCoreTopology(1, &ct), 1);
  EXPECT_EQ(ct, aitQUADRILATERAL);
  Ait3DVect u{}, n{};
  // The lamina lies in the plane z = 0, so the element's in-plane direction has unit length and no
  // z part, while its normal has z = 1 or -1.
  ASSERT_EQ(AitGetElemUVec(1, &u), 1);
  EXPECT_NEAR(u.x * u.x + u.y * u.y + u.z * u.z, 1.0f, 1e-5);
  EXPECT_NEAR(u.z, 0.0f, 1e-6);
  ASSERT_EQ(AitGetNormal(1, &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6);
  Vertex *v = nullptr;
  EXPECT_EQ(AitHasSRGParentVert(1, &v), 1);
  EXPECT_NE(v, nullptr);
  EXPECT_EQ(AitHasSDVParentVert(1, &v), 1);
  EXPECT_EQ(AitGetSRGFace(1).type, FACE);
}

// Pins the return codes for bad arguments: 8 for a node number, 9 for an element number, 11 for a
// material slot and 3 where the numbers are valid but do not belong together. The numbers tried
// include 0 and one past the end, the nearest values outside the range that starts at 1.
TEST_F(Ait, NumbersOutOfRangeAndQueriesThatDoNotApply)
{
  const AitMatedSquares sq = ait_mated_squares(false);
  rebuild(0);
  int nn = 0, ne = 0;
  AitGetNumNodes(&nn);
  AitGetNumElements(&ne);
  List l(sizeof(int));
  Ait3DVect p{};
  aitMat mat = 0;
  float f0 = 0, f1 = 0, f2 = 0;
  int i0 = 0, i1 = 0, codes[8] = {};
  DSentity side = sNot;
  AitCoreTopologyType ct{};
  // This node is valid but lies on the second square, so element 1 has no normal to give for it.
  const aitNode on_b = vnum(sq.vb[0]);
  // One query with its expected return code. The calls capture the locals by reference and share
  // them as outputs, so here the return value is what counts.
  struct Case {
    const char *what;
    std::function<int()> call;
    int want;
  };
  const Case cases[] = {
      {"coord node 0", [&] { return AitGetCoord(0, &p); }, 8},
      {"coord node N+1", [&] { return AitGetDiscreteCoord(nn + 1, &p); }, 8},
      {"normal element 0", [&] { return AitGetElemNormal(0, 1, &p); }, 9},
      {"normal node N+1", [&] { return AitGetElemNormal(1, nn + 1, &p); }, 8},
      {"normal of a node off the face", [&] { return AitGetElemNormal(1, on_b, &p); }, 3},
      {"corner normal E+1", [&] { return AitGetNormal(ne + 1, &p); }, 9},
      {"about node -1", [&] { return AitGetElemsAboutNode(-1, l.h); }, 8},
      {"about node (layers) N+1", [&] { return AitGetElemsAboutNodeLy(nn + 1, l.h); }, 8},
      {"about node (conn) N+1", [&] { return AitGetElemsAboutNodeConn(nn + 1, l.h); }, 8},
      {"edges about node 0", [&] { return AitGetEdgesAboutNode(0, l.h); }, 8},
      {"edges about element E+1", [&] { return AitGetEdgesAboutElem(ne + 1, l.h); }, 9},
      {"branch element 0", [&] { return AitGetElemsOnBranch_Node(0, 1, l.h); }, 9},
      {"branch walk node 0", [&] { return AitGetElemsOnBranchAboutNode(1, 0, l.h); }, 8},
      {"core shape E+1", [&] { return AitGetCoreTopology(ne + 1, &ct); }, 9},
      {"location 0", [&] { return AitGetElemLocation(0, &i0); }, 9},
      {"material E+1", [&] { return AitGetMatPropNum(ne + 1, &mat); }, 9},
      {"material of the default layer", [&] { return AitGetMatPropNum(1, &mat); }, 1},
      {"layer properties E+1", [&] { return AitGetGeomProps(ne + 1, &f0, &f1, &mat, &i0, &i1); },
       9},
      {"material slot 0", [&] { return AitGetMatProps(0, &f0, &f1, &f2); }, 11},
      {"material slot past the table", [&] { return AitGetMatProps(99, &f0, &f1, &f2); }, 11},
      {"crack codes E+1", [&] { return AitGetElemFracCode(ne + 1, codes, &side); }, 9},
      {"regions 0", [&] { return AitGetFaceRegions(0, &i0, &i1); }, 9},
      {"mate material E+1", [&] { return AitGetTulMatPropNum(ne + 1, &mat); }, 9},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.call(), c.want) << c.what;
  // The refused queries share this list, and none of them may have left an entry in it.
  EXPECT_EQ(lstSIZE(l.h), 0);
  EXPECT_EQ(MshEdge(0, 1), nullptr);
  // Both nodes exist, but they lie on separate squares and no mesh edge joins them.
  EXPECT_EQ(MshEdge(vnum(sq.va[0]), on_b), nullptr);
}

// A node can be numbered and yet be in no connectivity. The nodes at one vertex are numbered layer
// by layer, so nodes 1, 2 and 3 are layers 0, 1 and 2 of the first vertex.
TEST_F(Ait, NodeInNoElement)
{
  // Three layers, the top one joined to the layer below: its nodes belong to no element.
  Face *geo = add_square(0, 0, 1);
  give_layers(geo, {{0.0f, 0}, {0.5f, 2}, {0.5f, 1}});
  rebuild(0);
  List l(sizeof(int));
  // A stale entry is put in beforehand, so that the empty list further down proves the query
  // clears it even when it finds nothing.
  int put = 5;
  lstINSERT(l.h, reinterpret_cast<lstPtr>(&put), lstEND(l.h));
  long count = 0;
  aitNodeMapping *nt = AitNodeTable(&count);
  ASSERT_EQ(nt[3].layer_num, 2);
  EXPECT_EQ(AitGetElemsAboutNodeConn(3, l.h), 0);
  EXPECT_EQ(lstSIZE(l.h), 0);
  // Element 3, the top layer, uses the nodes of the layer below, so node 2 is held by elements 2
  // and 3.
  EXPECT_EQ(AitGetElemsAboutNodeConn(2, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{2, 3}));
  // Layers of the faces about a node: all three, layer 0 first; the plain query layer 0 only.
  ASSERT_EQ(AitGetElemsAboutNodeLy(1, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(AitGetElemsAboutNode(1, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{1}));
}

// ---- Responses ----

TEST_F(Ait, ResponseRowsBySlot)
{
  // The cube with undivided sides has 8 nodes and 6 elements of four corners, which sets the
  // limits used below.
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  AitSetGblAnalParams(0, 0);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitSET), 1);
  EXPECT_EQ(AitGetLengthNodeFvals(), 3);
  float *row = nullptr;
  int *codes = nullptr;
  // row points into the response store itself: the values defined afterwards are read through this
  // same pointer without asking again.
  ASSERT_EQ(AitGetNodeResponse(5, &row, &codes), 1);
  EXPECT_EQ(codes[0], DISPL_X);
  EXPECT_EQ(codes[1], DISPL_Y);
  EXPECT_EQ(codes[2], DISPL_Z);
  // Slots and values go in pairs and need no order: 1.5 goes to slot 2 and 2.5 to slot 0, while
  // slot 1 is not named and stays 0.
  const int slots[] = {2, 0};
  const float vals[] = {1.5f, 2.5f};
  ASSERT_EQ(AitDefineNodeResponse(5, 2, slots, vals), 1);
  EXPECT_EQ(row[0], 2.5f);
  EXPECT_EQ(row[1], 0.0f);
  EXPECT_EQ(row[2], 1.5f);
  // Element-node rows by position.
  const int n = AitGetLengthElemFvals();
  ASSERT_GT(n, 0);
  // The last slot of the row, the highest that may be written.
  const int eslot[] = {n - 1};
  const float ev[] = {4.0f};
  // Positions within an element count from 0, so 3 is the last corner of a quadrilateral and 4 is
  // refused below.
  ASSERT_EQ(AitDefineElemResponse(6, 3, 1, eslot, ev), 1);
  ASSERT_EQ(AitGetElemResponse(6, 3, &row, &codes), 1);
  EXPECT_EQ(row[n - 1], 4.0f);
  // The codes are not copied for each element; the caller gets the shared list of the analysis
  // tables.
  EXPECT_EQ(codes, aitElc->elem_resp_code);
  // Out of range, slots outside the row and positions past the element are refused.
  EXPECT_EQ(AitDefineNodeResponse(0, 2, slots, vals), 8);
  EXPECT_EQ(AitDefineElemResponse(7, 0, 1, eslot, ev), 9);
  // A node row has slots 0 to 2, so 3 is the first one outside.
  const int bad[] = {3};
  EXPECT_EQ(AitDefineNodeResponse(5, 1, bad, vals), 3);
  EXPECT_EQ(AitDefineElemResponse(6, 4, 1, eslot, ev), 3);
  EXPECT_EQ(AitGetElemResponse(6, 4, &row, &codes), 3);
  // The code lists come back from the current type's tables.
  aitElc->node_resp_code[1] = 0;
  // One code was overwritten with 0 just before, so finding DISPL_Y there again shows that the
  // list is written anew.
  ASSERT_EQ(AitDefineNodeRespCode(), 1);
  EXPECT_EQ(aitElc->node_resp_code[1], DISPL_Y);
  ASSERT_EQ(AitDefineElemRespCode(), 1);
  EXPECT_EQ(aitElc->elem_resp_code[0], posElemRespData[0].resp_code[0]);

  // A rebuild without storage answers 3 on reading; type 1 has no element-node rows.
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  // aitGET builds the tables without room for responses, unlike aitSET above, so valid numbers now
  // give 3 for reading and for writing.
  ASSERT_EQ(AitInitialize(aitGET), 1);
  EXPECT_EQ(AitGetNodeResponse(5, &row, &codes), 3);
  EXPECT_EQ(AitGetElemResponse(6, 0, &row, &codes), 3);
  EXPECT_EQ(AitDefineNodeResponse(5, 2, slots, vals), 3);
  AitSetGblAnalParams(0, 1);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitSET), 1);
  EXPECT_EQ(AitGetLengthElemFvals(), 0);
  EXPECT_EQ(aitElc->num_fvs_per_elem, 0);
  EXPECT_EQ(AitGetElemResponse(6, 0, &row, &codes), 3);
  // The missing element rows do not affect the node rows, which type 1 still stores.
  EXPECT_EQ(AitGetNodeResponse(5, &row, &codes), 1);
}

// Pins the order in which the face selections are tried: free faces give 1, slave faces 2, crack
// faces 3, and a symmetric crack gives 4 when no list holds the face. A list counts only while its
// flag is set.
TEST_F(Ait, StagsFaceSelections)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  rebuild(0);
  FaceData mine{AitGetMSHFace(1), GEO}, other{AitGetMSHFace(2), GEO};
  struct Case {
    int free, master, crack, sym;
    FaceData *free_list, *slave_list, *crack_list;
    int want;
  };
  // In the second case the free list holds the face but its flag is off, so the answer is 2. In
  // the third the free list holds another face and the slave flag is off, which leaves 3. The
  // fourth and fifth differ in the symmetry flag alone and give 4 and 0.
  const Case cases[] = {
      {1, 1, 1, 1, &mine, &mine, &mine, 1},    {0, 1, 1, 1, &mine, &mine, &mine, 2},
      {1, 0, 1, 0, &other, &mine, &mine, 3},   {1, 1, 1, 1, &other, &other, &other, 4},
      {1, 1, 1, 0, &other, &other, &other, 0}, {1, 0, 0, 0, &mine, nullptr, nullptr, 1},
  };
  for (const Case &c : cases) {
    STAGSInpData d{};
    d.free = c.free;
    d.master_slave = c.master;
    d.crack = c.crack;
    d.symcrack = c.sym;
    d.free_face_data = c.free_list;
    // A null list goes with a count of 0, so that nothing is read through it.
    d.num_free_faces = c.free_list ? 1 : 0;
    d.slave_face_data = c.slave_list;
    d.num_slave_faces = c.slave_list ? 1 : 0;
    d.face_crack_data = c.crack_list;
    d.num_faces_oneside = c.crack_list ? 1 : 0;
    EXPECT_EQ(AitCheckFaces(1, &d), c.want) << c.free << c.master << c.crack << c.sym;
  }
}

TEST_F(Ait, DeckQueriesOfTheCube)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  // The cube's region gets a material of its own.
  gasMatProps m{};
  gas_DefaultMP(&m);
  int key = -1;
  gas_AddMPs(&m, 0, nullptr, &key);
  Model *geo = red_hier_model(GEO_MODEL);
  // The regions form a ring that begins with the outside. If the cube enclosed no solid, the next
  // region would be the outside again, which the assertion after this rules out.
  Region *outside = geo->mr_ptr, *inside = outside->mr_next;
  ASSERT_NE(inside, outside);
  sas_geo_region(SET_MATNUM, a(inside->a_ptr), key, 0, 0);
  rebuild(0);
  // The region count takes no model argument, so the mesh model is made the current one first.
  red_setmodel(MSH_MODEL);
  ASSERT_EQ(sas_tul_NumbRegions(), 1);
  int ne = 0;
  AitGetNumElements(&ne);
  for (aitElem e = 1; e <= ne; e++) {
    int r1 = -1, r2 = -1;
    ASSERT_EQ(AitGetFaceRegions(e, &r1, &r2), 1);
    // Which side of a face comes first depends on its orientation, so the pair is compared without
    // order: region 0 is the outside and region 1 the solid.
    EXPECT_EQ(std::min(r1, r2), 0);
    EXPECT_EQ(std::max(r1, r2), 1);
    aitMat mat = -1;
    ASSERT_EQ(AitGetTulMatPropNum(e, &mat), 1);
    int slot = 0;
    gas_GetSlotMPs(key, &slot);
    EXPECT_EQ(mat, slot);
  }
  aitMat mat = -7;
  EXPECT_EQ(AitGetTulRegMatProp(1, &mat), 1);
  // The region query gives the material's key, whereas the element query above gives its slot.
  EXPECT_EQ(mat, key);
  mat = -7;
  // There is no second solid region. The call still returns 1 and leaves mat alone, so a caller
  // has to set a start value to notice this.
  EXPECT_EQ(AitGetTulRegMatProp(2, &mat), 1);
  EXPECT_EQ(mat, -7);

  // A crack front along one side of element 1: its codes, one per edge, in loop order.
  Face *f = AitGetMSHFace(1);
  std::vector<Vertex *> vs;
  std::vector<Edge *> es;
  loop_of(f, &vs, &es);
  sas_SetDCedge(es[2], eFrntBdry);
  sas_SetDSedge(es[2], sMain);
  // Starting from -1 makes the three zeros expected below values that were really written.
  int codes[4] = {-1, -1, -1, -1};
  DSentity side = sOther;
  ASSERT_EQ(AitGetElemFracCode(1, codes, &side), 1);
  const int front = static_cast<int>(n(sas_edge(GET_FRAC_CODE, a(es[2]->a_ptr), 0, 0, 0)));
  ASSERT_NE(front, 0);
  EXPECT_EQ(std::count(codes, codes + 4, front), 1);
  EXPECT_EQ(std::count(codes, codes + 4, 0), 3);
  // The side reported is that of the face, which has none, although the front edge itself was put
  // on the main side.
  EXPECT_EQ(side, sNot);
}

// ---- Analysis objects ----

time_t
broken_clock(time_t *)
{
  // The value with which time() reports failure; the clock test installs this function through
  // ait_set_clock.
  return static_cast<time_t>(-1);
}

AnalysisPart *
ao_part(OdcObject obj)
{
  // The object answers with an address passed as a plain number. The cast is right only if that
  // address is where the AnalysisPart begins.
  return reinterpret_cast<AnalysisPart *>(OdcSendMsg(obj, "&fs_model[80]", 0, 0, 0, 0, 0, 0));
}

// There is one current analysis object. Creating another makes it current without a further call
// and takes the place of the former one, while a refused creation changes nothing.
TEST_F(Ait, AnalysisObjectsAndTheCurrentOne)
{
  // The program reset leaves an object named after the results file.
  ASSERT_EQ(AitAOExists(), 1);
  ASSERT_NE(AitAO(), 0u);
  EXPECT_STREQ(ao_part(AitAO())->fs_model, "NoResultsFile");
  const OdcObject first =
      OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg("first"), 0, 0, 0, 0);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(AitAO(), first);
  EXPECT_EQ(OdcSendMsg(first, "fsTag", 0, 0, 0, 0, 0, 0), 0u);
  OdcSendMsg(first, "setFsTag", 42, 0, 0, 0, 0, 0);
  EXPECT_EQ(OdcSendMsg(first, "fsTag", 0, 0, 0, 0, 0, 0), 42u);
  EXPECT_EQ(ao_part(first)->my_type, aoSTAGS);
  const OdcObject second =
      OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg("second"), 0, 0, 0, 0);
  EXPECT_EQ(AitAO(), second);
  // The old handle must no longer name an object, unless the new object was given the same handle.
  // In either case first must not be used from here on.
  EXPECT_EQ(OdcObjectInstance(first) == nullptr || first == second, true);
  // The tag 42 set on the former object is not carried over.
  EXPECT_EQ(OdcSendMsg(second, "fsTag", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_STREQ(ao_part(second)->fs_model, "second");
  // A name that does not fit is refused and the current object stays.
  const std::string fits(79, 'm'), too_long(80, 'm');
  EXPECT_EQ(OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(too_long.c_str()), 0, 0, 0, 0),
            0u);
  EXPECT_EQ(AitAO(), second);
  const OdcObject third =
      OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrToArg(fits.c_str()), 0, 0, 0, 0);
  ASSERT_NE(third, 0u);
  EXPECT_EQ(std::string(ao_part(third)->fs_model), fits);
  // Without a response file to pick the selector offers only "cancel".
  EXPECT_EQ(OdcSendMsg(third, "getSolution", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(OdcSendMsg(third, "defineCplrModel", 0, 0, 0, 0, 0, 0), 0u);
}

// STAGS numbers the triangles first and the quadrilaterals after them, each group in ascending
// element order. The analysis object holds the maps in both directions.
TEST_F(Ait, StagsElementNumbers)
{
  // Laminas whose mesh faces come out as elements 7, 1, 2, ..., 6: triangles 3 and 7.
  const char kinds[] = "TQQQTQQ";
  for (int i = 0; i < 7; i++) {
    // Unit laminas placed 2 apart leave a gap of 1, so that no two share a vertex or an edge.
    const float x = 2.0f * i;
    RedBlockFace f{PLAN_FACE, {x, 0, 0, x + 1, 0, 0, x + 1, 1, 0, x, 1, 0}, {}, 0, 0};
    if (kinds[i] == 'T')
      f.corners.resize(9);
    Face *g = nullptr;
    ASSERT_EQ(red_block_add(f, &g), 1);
  }
  AitSetGblAnalParams(0, 0);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  // Used in place of AitInitialize because it also fills the number maps queried below.
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  std::vector<int> tri, quad;
  for (aitElem e = 1; e <= 7; e++) {
    AitCoreTopologyType t{};
    ASSERT_EQ(AitGetCoreTopology(e, &t), 1);
    (t == aitTRIANGLE ? tri : quad).push_back(static_cast<int>(e));
  }
  // The expected order below rests on this numbering, so the test stops here if the triangles come
  // out as other elements.
  ASSERT_EQ(tri, (std::vector<int>{3, 7}));
  // Indexed by STAGS number less 1: STAGS 1 and 2 are the triangles 3 and 7, STAGS 3 is element 1,
  // and STAGS 5 is element 4, because 3 has already been used.
  const std::vector<int> order = {3, 7, 1, 2, 4, 5, 6};
  const OdcObject ao = AitAO();
  for (int s = 1; s <= 7; s++) {
    int el = -1, back = -1;
    OdcSendMsg(ao, "mapAitElNum", s, OdcPtrToArg(&el), 0, 0, 0, 0);
    EXPECT_EQ(el, order[s - 1]) << s;
    OdcSendMsg(ao, "mapStagElNum", el, OdcPtrToArg(&back), 0, 0, 0, 0);
    EXPECT_EQ(back, s);
  }
  int out = -1;
  OdcSendMsg(ao, "mapStagElNum", 1, OdcPtrToArg(&out), 0, 0, 0, 0);
  EXPECT_EQ(out, 3);
  // The numbers just outside 1 to 7 give 0, which is no element number. The output is set to -1
  // each time to show that it is written.
  for (int s : {0, 8}) {
    out = -1;
    OdcSendMsg(ao, "mapAitElNum", s, OdcPtrToArg(&out), 0, 0, 0, 0);
    EXPECT_EQ(out, 0);
    out = -1;
    OdcSendMsg(ao, "mapStagElNum", s, OdcPtrToArg(&out), 0, 0, 0, 0);
    EXPECT_EQ(out, 0);
  }
  AitSTAGDone();
  OdcSendMsg(ao, "mapAitElNum", 1, OdcPtrToArg(&out), 0, 0, 0, 0);
  EXPECT_EQ(out, 0);
}

TEST_F(Ait, CouplerFileNamesAndTheClock)
{
  // The process number keeps test runs in the same directory from using each other's files.
  const std::string base = "ait_open_" + std::to_string(getpid());
  // A value that is neither null nor a real file, so that both outcomes show: success has to
  // replace it, and failure has to set it to null.
  FILE *fp = reinterpret_cast<FILE *>(1);
  ASSERT_EQ(OpenFile(base.c_str(), "txt", "w", &fp), 1);
  ASSERT_NE(fp, nullptr);
  std::fclose(fp);
  EXPECT_EQ(std::remove((base + ".txt").c_str()), 0);
  fp = reinterpret_cast<FILE *>(1);
  EXPECT_EQ(OpenFile("/nonexistent_dir/x", "txt", "r", &fp), 0);
  EXPECT_EQ(fp, nullptr);
  // 79 characters in all fit; 80 do not.
  const std::string stem75(75, 'a');
  fp = reinterpret_cast<FILE *>(1);
  // 75 characters, the dot and 4 more make 80, one too many.
  EXPECT_EQ(OpenFile(stem75.c_str(), "txtx", "r", &fp), 0);
  EXPECT_EQ(fp, nullptr);
  // A count of seconds since 1970 passed this value in 2001, so a working clock lies above it.
  EXPECT_GT(GetCurTimeSecs(), 1000000000L);
  ait_set_clock(broken_clock);
  // The failure value -1 is not handed on; the caller gets 0.
  EXPECT_EQ(GetCurTimeSecs(), 0);
  // The clock is shared by the whole program, so the failing one is taken out again before other
  // tests run.
  ait_set_clock(nullptr);
}

// A number at the start of a model file's title becomes the tag of the current analysis object
// when the file is read.
TEST_F(Ait, ModelFileTitleGivesTheSnapshotTag)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  const std::string file = "ait_tag_" + std::to_string(getpid()) + ".fys";
  struct Case {
    const char *title;
    int want;
  };
  // Leading blanks are skipped and the text after the number is ignored; a title without a number
  // gives 0.
  const Case cases[] = {{"1234567 ", 1234567}, {"  42 after blanks", 42}, {"Untitled", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_NE(gbl_write_fys(file.c_str(), c.title, 0), 0);
    // The reset leaves a fresh analysis object with tag 0, so the tag found after reading can come
    // from the file alone. The model read back is what the next pass writes.
    gbl_vldrreset();
    ASSERT_EQ(OdcSendMsg(AitAO(), "fsTag", 0, 0, 0, 0, 0, 0), 0u);
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(file.c_str(), vers, 0), 1);
    EXPECT_EQ(static_cast<int>(OdcSendMsg(AitAO(), "fsTag", 0, 0, 0, 0, 0, 0)), c.want);
  }
  std::remove(file.c_str());
  std::remove((file + ".bck").c_str()); // the writer keeps the file it replaced
}

} // namespace
