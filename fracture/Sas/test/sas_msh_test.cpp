// Mesh-level records: defaults, flags and numbers, up links and their repetition on crack
// mates, midside nodes, node normals, edge-use marks and file conversion.

#include "Sas/test/sas_test_util.h"

#include "Sas/sas_geomdesc.h"
#include "Sas/sas_msh.h"

#include <unistd.h>

namespace {

// Checks the mesh-level records of regions, faces, edges and vertices, and the marks kept on edge
// uses. Simple tests make a record through the generic handler and read it back through the
// sas_msh handler of that kind. Tests of midside nodes and normals need topology as well, so
// edge_on_face builds an edge with two uses in one loop of a face, and chain_to_plane links that
// face up to a plane. The fixture resets the surface state around each test, and crack pairs show
// which requests reach the mate.
class SasMsh : public SasTest {
protected:
  void SetUp() override
  {
    // The base fixture comes first on the way in and last on the way out, so the surface reset
    // runs inside its lifetime both times.
    SasTest::SetUp();
    sas_surf_reset();
    sas_init_geomfunc();
  }
  void TearDown() override
  {
    sas_surf_reset();
    SasTest::TearDown();
  }
};

// The cast is unchecked: D and kind are given separately and must name the same type, as in
// desc<Loopuse>(LOOPUSE).
template <class D>
D *
desc(Desc_type kind)
{
  return reinterpret_cast<D *>(red_desc_alloc(kind));
}

// The vertex lies on the x axis, so distances along the test edge can be read from x alone. The
// coordinates go through the generic handler, not the mesh one.
Vertex *
msh_vertex(float x)
{
  Vertex *v = new_vertex();
  send(sas_vertex, MAKE_MSH_VERTEX, v->a_ptr);
  const GeoPoint p{x, 0, 0};
  send(sas_vertex, SET_XYZ, v->a_ptr, arg(&p));
  return v;
}

// A vertex use of v with parameters (u, v), as the tail of the edge use eu on loop use lu.
Vertexuse *
tail_use(Vertex *v, Edgeuse *eu, Loopuse *lu, float u, float w)
{
  Vertexuse *vu = desc<Vertexuse>(VERTEXUSE);
  vu->vuv_ptr = v;
  // A ring of one: the use is its own neighbour both ways, so a walk round the uses of v ends
  // where it began.
  vu->vu_next = vu->vu_last = vu;
  // Replaces any use v had, so a vertex can be given one use by this helper, not several.
  v->vvu_ptr = vu;
  // The kind says which member of up is valid, so the two are set together; the same holds for the
  // edge use below.
  vu->upptr = EDGEUSE;
  vu->up.vueu_ptr = eu;
  // The attribute must exist before SET_UV can store the parameters in it.
  vu->a_ptr = sas_vertexuse(INSTANCE, 0, 0, 0, 0);
  const GeoSurfPar par{u, w};
  send(sas_vertexuse, SET_UV, vu->a_ptr, arg(&par));
  eu->euvu_ptr = vu;
  eu->upptr = LOOPUSE;
  eu->up.eulu_ptr = lu;
  return vu;
}

// A mesh edge from (0,0,0) to (4,0,0) whose two uses lie in one loop of the mesh face f; the
// end vertices' uses have the parameters (0, 0) and (1, 2).
struct EdgeOnFace {
  Edge *e;
  Vertex *a, *b;
  Face *f;
};

// Sets the links that lead upwards from a vertex to the face: vertex use, edge use, loop use, face
// use, face. The face gets no link back down to its uses, so this topology suits searches that
// start at a vertex or an edge.
EdgeOnFace
edge_on_face(void)
{
  EdgeOnFace x{new_edge(), msh_vertex(0), msh_vertex(4), new_face()};
  send(sas_edge, MAKE_MSH_EDGE, x.e->a_ptr);
  send(sas_face, MAKE_MSH_FACE, x.f->a_ptr);
  Faceuse *fu = desc<Faceuse>(FACEUSE);
  fu->fuf_ptr = x.f;
  Loopuse *lu = desc<Loopuse>(LOOPUSE);
  lu->lufu_ptr = fu;
  Edgeuse *eu = desc<Edgeuse>(EDGEUSE), *mate = desc<Edgeuse>(EDGEUSE);
  // The two uses are mates and the edge points at the first. As each use holds only its tail
  // vertex, end b is reached through the mate.
  eu->eueu_mate_ptr = mate;
  mate->eueu_mate_ptr = eu;
  x.e->eeu_ptr = eu;
  // Both edge uses go under the same loop use, so both ends have parameters on the same face.
  tail_use(x.a, eu, lu, 0, 0);
  tail_use(x.b, mate, lu, 1, 2);
  return x;
}

TEST_F(SasMsh, NewRecordsHaveTheirDefaults)
{
  Region *r = new_region();
  send(sas_region, MAKE_MSH_REGION, r->a_ptr);
  EXPECT_EQ(num(send(sas_msh_region, GET_M_R_TYPE, r->a_ptr)), NO_ELEMENT);
  EXPECT_EQ(send(sas_msh_region, GET_M_V_PTR, r->a_ptr), nullptr);
  Face *f = new_face();
  send(sas_face, MAKE_MSH_FACE, f->a_ptr);
  EXPECT_EQ(num(send(sas_msh_face, GET_M_UPPTR, f->a_ptr)), FACE);
  EXPECT_EQ(num(send(sas_msh_face, GET_M_F_TYPE, f->a_ptr)), NO_ELEMENT);
  EXPECT_EQ(num(send(sas_msh_face, GET_BEMELEM_NUM, f->a_ptr)), 0);
  Edge *e = new_edge();
  send(sas_edge, MAKE_MSH_EDGE, e->a_ptr);
  EXPECT_EQ(num(send(sas_msh_edge, GET_M_UPPTR, e->a_ptr)), EDGE);
  EXPECT_EQ(num(send(sas_msh_edge, TST_MIDSIDE_ME, e->a_ptr)), 0);
  EXPECT_EQ(num(send(sas_msh_edge, TST_QURTPNT_ME, e->a_ptr)), 0);
  // Filled with 7 beforehand to show that an edge without a midside node answers 0 and leaves the
  // caller's point untouched.
  GeoPoint p{7, 7, 7};
  EXPECT_EQ(num(send(sas_msh_edge, GET_MIDSIDE_COORD, e->a_ptr, arg(&p))), 0);
  EXPECT_EQ(p.x, 7.0f);
  Vertex *v = msh_vertex(0);
  EXPECT_EQ(num(send(sas_msh_vertex, GET_M_UPPTR, v->a_ptr)), VERTEX);
  EXPECT_EQ(num(send(sas_msh_vertex, GET_NODE_NUM, v->a_ptr)), 0);
  // Models and vertex uses keep no mesh-level record.
  EXPECT_EQ(sas_msh_model(INSTANCE, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(sas_msh_vertexuse(INSTANCE, 0, 0, 0, 0), nullptr);
  Model *m = new_model();
  // No record is returned, yet the request has an effect: the model type reads MSH_MODEL
  // afterwards.
  EXPECT_EQ(send(sas_model, MAKE_MSH_MODEL, m->a_ptr), nullptr);
  EXPECT_EQ(num(send(sas_model, CHK_MODEL_TYPE, m->a_ptr)), MSH_MODEL);
}

TEST_F(SasMsh, FlagsNumbersAndTypesAreKept)
{
  Edge *e = new_edge();
  send(sas_edge, MAKE_MSH_EDGE, e->a_ptr);
  struct Case {
    Sas_message set;
    int midside, quarter;
  };
  // The rows run in order on one edge and build on each other. The first gives midside 0 and
  // quarter 1; SET_MIDSIDE_ME must then turn the quarter flag off, giving 1 and 0; the clear
  // leaves 0 and 0.
  const Case cases[] = {{SET_QURTPNT_ME, 0, 1}, {SET_MIDSIDE_ME, 1, 0}, {CLR_MIDSIDE_ME, 0, 0}};
  for (const Case &c : cases) {
    send(sas_msh_edge, c.set, e->a_ptr);
    EXPECT_EQ(num(send(sas_msh_edge, TST_MIDSIDE_ME, e->a_ptr)), c.midside) << c.set;
    EXPECT_EQ(num(send(sas_msh_edge, TST_QURTPNT_ME, e->a_ptr)), c.quarter) << c.set;
  }
  send(sas_msh_edge, SET_NODE_NUM, e->a_ptr, 41);
  EXPECT_EQ(num(send(sas_msh_edge, GET_NODE_NUM, e->a_ptr)), 41);
  send(sas_msh_edge, CLR_NODE_NUM, e->a_ptr);
  // Clearing gives the 0 of a new record, so the number 0 can't be told from having none.
  EXPECT_EQ(num(send(sas_msh_edge, GET_NODE_NUM, e->a_ptr)), 0);

  Vertex *v = msh_vertex(0);
  send(sas_msh_vertex, SET_NODE_NUM, v->a_ptr, 12);
  EXPECT_EQ(num(send(sas_msh_vertex, GET_NODE_NUM, v->a_ptr)), 12);
  send(sas_msh_vertex, CLR_NODE_NUM, v->a_ptr);
  EXPECT_EQ(num(send(sas_msh_vertex, GET_NODE_NUM, v->a_ptr)), 0);

  Face *f = new_face();
  send(sas_face, MAKE_MSH_FACE, f->a_ptr);
  send(sas_msh_face, SET_M_F_TYPE, f->a_ptr, Q8);
  send(sas_msh_face, SET_BEMELEM_NUM, f->a_ptr, 9);
  EXPECT_EQ(num(send(sas_msh_face, GET_M_F_TYPE, f->a_ptr)), Q8);
  EXPECT_EQ(num(send(sas_msh_face, GET_BEMELEM_NUM, f->a_ptr)), 9);
  send(sas_msh_face, CLR_BEMELEM_NUM, f->a_ptr);
  EXPECT_EQ(num(send(sas_msh_face, GET_BEMELEM_NUM, f->a_ptr)), 0);

  Region *r = new_region(), *sdv = new_region();
  send(sas_region, MAKE_MSH_REGION, r->a_ptr);
  send(sas_msh_region, SET_M_R_TYPE, r->a_ptr, T4);
  send(sas_msh_region, SET_M_V_PTR, r->a_ptr, arg(sdv));
  EXPECT_EQ(num(send(sas_msh_region, GET_M_R_TYPE, r->a_ptr)), T4);
  EXPECT_EQ(send(sas_msh_region, GET_M_V_PTR, r->a_ptr), reinterpret_cast<char *>(sdv));
  // The element type is taken back by setting NO_ELEMENT, the value a new record starts with.
  send(sas_msh_region, SET_M_R_TYPE, r->a_ptr, NO_ELEMENT);
  EXPECT_EQ(num(send(sas_msh_region, GET_M_R_TYPE, r->a_ptr)), NO_ELEMENT);
}

TEST_F(SasMsh, CrackMatesTakeTheRepeatedRequests)
{
  // f and g are the pair under test and get mesh records. s and t are a second pair used only as
  // link targets, so a repeated link to s must show up as t.
  Face *f = new_face(), *g = new_face(), *s = new_face(), *t = new_face();
  send(sas_face, MAKE_MSH_FACE, f->a_ptr);
  send(sas_face, MAKE_MSH_FACE, g->a_ptr);
  crack_pair(sas_face, f->a_ptr, g->a_ptr, f, g, 1);
  crack_pair(sas_face, s->a_ptr, t->a_ptr, s, t, 1);
  Region *r = new_region();
  // The records are read directly here, so the checks see the stored fields of both sides and not
  // an answer worked out by a handler.
  Mshface_attr *fr = reinterpret_cast<Mshface_attr *>(gen<Face_attrib>(f)->data);
  Mshface_attr *gr = reinterpret_cast<Mshface_attr *>(gen<Face_attrib>(g)->data);

  send(sas_msh_face, SET_M_UPPTR, f->a_ptr, REGION, arg(r));
  EXPECT_EQ(fr->up, reinterpret_cast<char *>(r));
  EXPECT_EQ(fr->upptr, REGION);
  EXPECT_EQ(gr->upptr, FACE); // a region link is not repeated
  EXPECT_EQ(gr->up, nullptr);
  send(sas_msh_face, SET_M_F_TYPE, f->a_ptr, T6); // inside a region: not repeated
  EXPECT_EQ(gr->bemface_type, NO_ELEMENT);

  send(sas_msh_face, SET_M_UPPTR, f->a_ptr, FACE, arg(s));
  EXPECT_EQ(fr->up, reinterpret_cast<char *>(s));
  EXPECT_EQ(gr->up, reinterpret_cast<char *>(t));
  // The same request stayed on one side while f was linked to a region. Whether the type is
  // repeated therefore depends on the up link, which has to be set first.
  send(sas_msh_face, SET_M_F_TYPE, f->a_ptr, Q4);
  EXPECT_EQ(gr->bemface_type, Q4);
  send(sas_msh_face, SET_BEMELEM_NUM, f->a_ptr, 3);
  // Element numbers belong to one side: the mate keeps 0 even though the link and type were
  // repeated.
  EXPECT_EQ(gr->bemelem_num, 0);
  // Another kind is kept as the kind only.
  send(sas_msh_face, SET_M_UPPTR, f->a_ptr, VERTEX, arg(r));
  EXPECT_EQ(fr->upptr, VERTEX);
  // The link to s survives, as r was passed with a kind that stores no entity.
  EXPECT_EQ(fr->up, reinterpret_cast<char *>(s));

  Edge *e = new_edge(), *k = new_edge();
  send(sas_edge, MAKE_MSH_EDGE, e->a_ptr);
  send(sas_edge, MAKE_MSH_EDGE, k->a_ptr);
  crack_pair(sas_edge, e->a_ptr, k->a_ptr, e, k, 1);
  send(sas_msh_edge, SET_QURTPNT_ME, e->a_ptr);
  EXPECT_EQ(num(send(sas_msh_edge, TST_QURTPNT_ME, k->a_ptr)), 1);
  // The node number stays on e, while the quarter-point flag before it and the face link after it
  // are repeated.
  send(sas_msh_edge, SET_NODE_NUM, e->a_ptr, 5);
  EXPECT_EQ(num(send(sas_msh_edge, GET_NODE_NUM, k->a_ptr)), 0);
  send(sas_msh_edge, SET_M_UPPTR, e->a_ptr, FACE, arg(s));
  EXPECT_EQ(num(send(sas_msh_edge, GET_M_UPPTR, k->a_ptr)), FACE);
  // GET_M_V_PTR reads the link that SET_M_UPPTR stored, here the mate of s.
  EXPECT_EQ(send(sas_msh_edge, GET_M_V_PTR, k->a_ptr), reinterpret_cast<char *>(t));
  // The other side repeats nothing.
  send(sas_msh_edge, CLR_MIDSIDE_ME, k->a_ptr);
  // e was the first entity given to crack_pair and k the second, so a clear sent to k leaves the
  // flag set on e.
  EXPECT_EQ(num(send(sas_msh_edge, TST_QURTPNT_ME, e->a_ptr)), 1);

  Vertex *v = msh_vertex(0), *w = msh_vertex(0);
  crack_pair(sas_vertex, v->a_ptr, w->a_ptr, v, w, 1);
  send(sas_msh_vertex, SET_M_UPPTR, v->a_ptr, FACE, arg(s));
  EXPECT_EQ(send(sas_msh_vertex, GET_M_V_PTR, w->a_ptr), reinterpret_cast<char *>(t));
  send(sas_msh_vertex, SET_NODE_NUM, v->a_ptr, 8);
  EXPECT_EQ(num(send(sas_msh_vertex, GET_NODE_NUM, w->a_ptr)), 0);
}

TEST_F(SasMsh, MidsideNodesLieAtTheQuarterPointNextToACrackFront)
{
  EdgeOnFace x = edge_on_face();
  // The coordinate requests answer only for an edge with this flag; the end of the test clears it
  // and gets 0 for the same face.
  send(sas_msh_edge, SET_MIDSIDE_ME, x.e->a_ptr);
  struct Case {
    int code_a, code_b;
    float x;    // the node position along the edge
    float u, v; // its parameters on the face
  };
  // The edge runs from x = 0 to 4 and its parameters from (0, 0) to (1, 2). With 0x0103 at a alone
  // the node is a quarter of the way from a: x = 1, parameters (0.25, 0.5). With 0x1003 at b alone
  // it is a quarter from b: x = 3, (0.75, 1.5). With such codes at both ends the two cancel out
  // and the node is in the middle, x = 2. The codes 0x0101 and 0x0105 don't move it.
  const Case cases[] = {
      {0, 0, 2, 0.5f, 1},           {0x0103, 0, 1, 0.25f, 0.5f}, {0, 0x1003, 3, 0.75f, 1.5f},
      {0x0103, 0x0003, 2, 0.5f, 1}, {0x0104, 0, 1, 0.25f, 0.5f}, {0x0101, 0, 2, 0.5f, 1},
      {0x0105, 0, 2, 0.5f, 1},
  };
  for (const Case &c : cases) {
    // Both ends are set on every pass, so no code is left over from the row before.
    send(sas_vertex, SET_FRAC_CODE, x.a->a_ptr, c.code_a);
    send(sas_vertex, SET_FRAC_CODE, x.b->a_ptr, c.code_b);
    // No row expects -1, so an answer of 1 with the point left unfilled would be caught.
    GeoPoint p{-1, -1, -1};
    ASSERT_EQ(num(send(sas_msh_edge, GET_MIDSIDE_COORD, x.e->a_ptr, arg(&p))), 1);
    EXPECT_EQ(p.x, c.x) << std::hex << c.code_a << " " << c.code_b;
    EXPECT_EQ(p.y, 0.0f);
    GeoSurfPar par{-1, -1};
    ASSERT_EQ(num(send(sas_msh_edge, GET_MIDSIDE_PARCOORD, x.e->a_ptr, arg(x.f), arg(&par))), 1);
    // Exact comparison works because the expected values are all multiples of a quarter, which a
    // float holds without rounding.
    EXPECT_EQ(par.u, c.u);
    EXPECT_EQ(par.v, c.v);
  }
  // An edge whose ends have no use on the face gives nothing there.
  Face *elsewhere = new_face();
  GeoSurfPar par{-1, -1};
  EXPECT_EQ(num(send(sas_msh_edge, GET_MIDSIDE_PARCOORD, x.e->a_ptr, arg(elsewhere), arg(&par))),
            0);
  // On failure the caller's parameters keep the values they had.
  EXPECT_EQ(par.u, -1.0f);
  send(sas_msh_edge, CLR_MIDSIDE_ME, x.e->a_ptr);
  EXPECT_EQ(num(send(sas_msh_edge, GET_MIDSIDE_PARCOORD, x.e->a_ptr, arg(x.f), arg(&par))), 0);
}

// The chain MSH face -> SDV face -> SRG face -> SDM face -> GEO face (a plane).
Fgeomdesc_attr *
chain_to_plane(Face *msh)
{
  // Every face gets the record of its own level before a link is stored in it. The face passed in
  // must already have its mesh record, as only its up link is set here.
  Face *sdv = new_face(), *srg = new_face(), *sdm = new_face(), *geo = new_face();
  send(sas_face, MAKE_SDV_FACE, sdv->a_ptr);
  send(sas_face, MAKE_SRG_FACE, srg->a_ptr);
  send(sas_face, MAKE_SDM_FACE, sdm->a_ptr);
  send(sas_face, MAKE_GEO_FACE, geo->a_ptr);
  send(sas_msh_face, SET_M_UPPTR, msh->a_ptr, FACE, arg(sdv));
  send(sas_sdv_face, SET_V_S_PTR, sdv->a_ptr, arg(srg));
  send(sas_srg_face, SET_S_D_PTR, srg->a_ptr, arg(sdm));
  send(sas_sdm_face, SET_D_UPPTR, sdm->a_ptr, FACE, arg(geo));
  // A tilted plane through (0,0,0), (1,0,1), (0,1,0).
  static float corners[9] = {0, 0, 0, 1, 0, 1, 0, 1, 0};
  Tplgy_pts vts{3, corners};
  send(sas_face, SET_F_GEOTYPE, geo->a_ptr, PLAN_FACE, 0, arg(&vts));
  // Read after SET_F_GEOTYPE, the request that gives the face its plane; the caller takes the
  // expected normal from this descriptor.
  return gen<Face_attrib>(geo)->geo_ptr;
}

TEST_F(SasMsh, NodeNormalsComeFromTheGeometryFaceUnderTheMesh)
{
  EdgeOnFace x = edge_on_face();
  Fgeomdesc_attr *plane = chain_to_plane(x.f);
  // The expected normal is the one stored with the plane, so the test covers the way up the chain
  // and not the arithmetic of the normal.
  const GeoPoint n = reinterpret_cast<GeoPoly *>(plane->data)->n;
  GeoPoint out{};
  ASSERT_EQ(num(send(sas_msh_vertex, GET_NODE_NORMAL, x.b->a_ptr, arg(x.f), arg(&out))), 1);
  EXPECT_EQ(out.x, n.x);
  EXPECT_EQ(out.y, n.y);
  EXPECT_EQ(out.z, n.z);
  // The corners span (1, 0, 1) and (0, 1, 0), whose cross product is (-1, 0, 1). An x part other
  // than 0 means that a zeroed result or a plain z axis can't pass the checks above.
  EXPECT_NE(n.x, 0.0f);

  // A crack vertex without a use on the face answers through its mate.
  Vertex *copy = msh_vertex(4);
  // copy has no vertex use at all, so the answer can come only through its mate x.b, which has one
  // on the face.
  crack_pair(sas_vertex, copy->a_ptr, x.b->a_ptr, copy, x.b, 1);
  // Cleared first, or the normal left by the earlier call would satisfy the check.
  out = GeoPoint{};
  EXPECT_EQ(sas_GetVFaceNormal(copy, x.f, &out), 1);
  EXPECT_EQ(out.z, n.z);
  // Off the face and on no crack; or a face inside a region.
  Vertex *lone = msh_vertex(9);
  EXPECT_EQ(sas_GetVFaceNormal(lone, x.f, &out), 0);
  // From here on x.f is linked to a region, so the chain to the plane is cut and x.a gets 0
  // although it still has its use on the face.
  send(sas_msh_face, SET_M_UPPTR, x.f->a_ptr, REGION, arg(new_region()));
  EXPECT_EQ(num(send(sas_msh_vertex, GET_NODE_NORMAL, x.a->a_ptr, arg(x.f), arg(&out))), 0);
  // A broken chain answers 0 too.
  Face *bare = new_face();
  send(sas_face, MAKE_MSH_FACE, bare->a_ptr);
  EXPECT_EQ(sas_GetVFaceNormal(x.a, bare, &out), 0);
}

TEST_F(SasMsh, EdgeUseMarksMakeTheirRecordOnFirstUse)
{
  Edgeuse *eu = desc<Edgeuse>(EDGEUSE), *other = desc<Edgeuse>(EDGEUSE);
  const int before = block_count();
  // The address of a_ptr is passed, not its value, because the handler may have to make the record
  // and store it there. Even a read does so: the mark comes back null, but one block has been
  // added.
  EXPECT_EQ(sas_msh_edgeuse(GET_MARK, arg(&eu->a_ptr), 0, 0, 0), nullptr);
  ASSERT_NE(eu->a_ptr, nullptr);
  EXPECT_EQ(block_count(), before + 1);
  char *made = eu->a_ptr;
  // A set answers with the record, and the one made by the read is used again, so a_ptr doesn't
  // change.
  EXPECT_EQ(sas_msh_edgeuse(SET_MARK, arg(&eu->a_ptr), arg(other), 0, 0), made);
  EXPECT_EQ(sas_msh_edgeuse(GET_MARK, arg(&eu->a_ptr), 0, 0, 0), reinterpret_cast<char *>(other));
  EXPECT_EQ(eu->a_ptr, made);
  Attr_ptr fresh = nullptr;
  sas_msh_edgeuse(SET_MARK, arg(&fresh), 5, 0, 0);
  // The mark is as wide as a pointer and is stored as given, so a small number such as 5 serves as
  // well as an edge use.
  EXPECT_EQ(reinterpret_cast<Edgeuse_attrib *>(fresh)->mark, reinterpret_cast<char *>(5));
  // The caller releases both records; the block count then has to be back at its starting value.
  sas_edgeuse(DELETE, arg(eu->a_ptr), 0, 0, 0);
  sas_edgeuse(DELETE, arg(fresh), 0, 0, 0);
  EXPECT_EQ(block_count(), before);
}

TEST_F(SasMsh, FileConversionTurnsUpLinksIntoIdsByTheirKind)
{
  Region *r = new_region(), *sdv_r = new_region();
  Face *f = new_face(), *sdv_f = new_face();
  Edge *e = new_edge();
  Vertex *v = msh_vertex(0);
  send(sas_region, MAKE_MSH_REGION, r->a_ptr);
  send(sas_face, MAKE_MSH_FACE, f->a_ptr);
  send(sas_edge, MAKE_MSH_EDGE, e->a_ptr);
  send(sas_msh_region, SET_M_V_PTR, r->a_ptr, arg(sdv_r));
  send(sas_msh_face, SET_M_UPPTR, f->a_ptr, REGION, arg(sdv_r));
  send(sas_msh_edge, SET_M_UPPTR, e->a_ptr, FACE, arg(sdv_f));
  // The vertex is linked to itself, which is enough here because the conversion needs only an
  // entity with a cnt.
  send(sas_msh_vertex, SET_M_UPPTR, v->a_ptr, VERTEX, arg(v));
  Mshregion_attr *rr = reinterpret_cast<Mshregion_attr *>(gen<Region_attrib>(r)->data);
  Mshface_attr *fr = reinterpret_cast<Mshface_attr *>(gen<Face_attrib>(f)->data);
  Mshedge_attr *er = reinterpret_cast<Mshedge_attr *>(gen<Edge_attrib>(e)->data);
  Mshvert_attr *vr = reinterpret_cast<Mshvert_attr *>(gen<Vertex_attrib>(v)->data);
  // Set so that the check after the round trip can show that the conversion leaves the element
  // type alone.
  rr->m_r_type = B8;

  sas_msh_region(CTXT_FREE, arg(rr), 0, 0, 0);
  sas_msh_face(CTXT_FREE, arg(fr), 0, 0, 0);
  sas_msh_edge(CTXT_FREE, arg(er), 0, 0, 0);
  sas_msh_vertex(CTXT_FREE, arg(vr), 0, 0, 0);
  // Between the two conversions the link fields hold cnt numbers instead of addresses. The region
  // record has no kind field in play; the other three convert by theirs: REGION, FACE and VERTEX.
  EXPECT_EQ(reinterpret_cast<intptr_t>(rr->vr_ptr), sdv_r->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(fr->up), sdv_r->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(er->up), sdv_f->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(vr->up), v->cnt);
  sas_msh_region(CTXT_FULL, arg(rr), DOING_INPUT, 0, 0);
  sas_msh_face(CTXT_FULL, arg(fr), DOING_INPUT, 0, 0);
  sas_msh_edge(CTXT_FULL, arg(er), DOING_INPUT, 0, 0);
  sas_msh_vertex(CTXT_FULL, arg(vr), DOING_INPUT, 0, 0);
  // The ids lead back to the very same entities, which works because those are still allocated
  // under their cnt.
  EXPECT_EQ(rr->vr_ptr, sdv_r);
  EXPECT_EQ(rr->m_r_type, B8);
  EXPECT_EQ(fr->up, reinterpret_cast<char *>(sdv_r));
  EXPECT_EQ(er->up, reinterpret_cast<char *>(sdv_f));
  EXPECT_EQ(vr->up, reinterpret_cast<char *>(v));

  // A kind that holds no entity leaves the field as it is.
  fr->upptr = EDGE;
  fr->up = reinterpret_cast<char *>(77);
  sas_msh_face(CTXT_FREE, arg(fr), 0, 0, 0);
  EXPECT_EQ(fr->up, reinterpret_cast<char *>(77));
  // Puts null back so that nothing run later meets 77 as a pointer.
  fr->up = nullptr;
}

// Sends stdout to stderr, where EXPECT_DEATH looks for its text, and then calls the handler with
// a1 as the only argument.
void
on_stderr(Sas_handler h, Sas_message msg, const void *a1)
{
  dup2(STDERR_FILENO, STDOUT_FILENO);
  h(msg, reinterpret_cast<Sas_arg>(a1), 0, 0, 0);
}

// SET_MIDSIDE_ME works on edges but has no answer for a face, so it falls through to sas_msh,
// which ends the process. The model handler ends there too for a link request, even with a null
// argument.
TEST_F(SasMsh, RequestsNoRecordAnswersAbortInTheBase)
{
  Face *f = new_face();
  send(sas_face, MAKE_MSH_FACE, f->a_ptr);
  EXPECT_DEATH(on_stderr(sas_msh_face, SET_MIDSIDE_ME, f->a_ptr),
               "Invalid message passed to class : sas_msh \n");
  EXPECT_DEATH(on_stderr(sas_msh_model, GET_M_V_PTR, nullptr),
               "Invalid message passed to class : sas_msh \n");
  EXPECT_DEATH(on_stderr(sas_msh, INSTANCE, nullptr),
               "A subclass of the class sas_mshmust have method for message INSTANCE");
}

} // namespace
