// The modeler's attribute handlers: request tables per handler, the sharing and release of
// geometry descriptors and records, the crack-number answers, the hooks, and the request trap
// that ends the process for a request no handler of the modeler answers.

#include "Att/att_mm.h"
#include "Err/err_vldr.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_init.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every handler takes one message and four machine-word arguments. Trailing arguments a request
// does not use go in as zero, so a GET needs just the record.
char *
send(Sas_handler h,
     Sas_message msg,
     const void *a1,
     intptr_t a2 = 0,
     intptr_t a3 = 0,
     intptr_t a4 = 0)
{
  return h(msg, reinterpret_cast<Sas_arg>(a1), a2, a3, a4);
}
// Handlers answer everything as char *, so an integer answer such as -1 or BSPL_FACE is the
// pointer value itself and must never be dereferenced.
intptr_t
num(const char *result)
{
  return reinterpret_cast<intptr_t>(result);
}
intptr_t
arg(const void *p)
{
  return reinterpret_cast<intptr_t>(p);
}

// Addresses are numbered from 1 and the first null ends the walk, so a result of n means that 1 to
// n answered. The tests compare two counts and never rely on an absolute one, because entities
// made earlier are counted too.
int
block_count()
{
  att_mark();
  int n = 0;
  while (att_get_address(n + 1))
    n++;
  return n;
}

// A descriptor of the kind from its pool with its generic record from the instance hook.
template <class D>
D *
entity(Desc_type kind)
{
  D *d = reinterpret_cast<D *>(red_desc_alloc(kind));
  // Most requests take this record rather than the descriptor, so a_ptr has to be filled before
  // anything is sent for the entity.
  d->a_ptr = sas_b_instance(kind, reinterpret_cast<char *>(d));
  return d;
}

// The same with its geometry-level record.
Face *
geo_face()
{
  Face *f = entity<Face>(FACE);
  // The sas_geo_face requests are also sent with the generic record f->a_ptr and reach the
  // geometry record through it, so this request must come first.
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  return f;
}
Edge *
geo_edge()
{
  Edge *e = entity<Edge>(EDGE);
  send(sas_edge, MAKE_GEO_EDGE, e->a_ptr);
  return e;
}
Vertex *
geo_vertex()
{
  Vertex *v = entity<Vertex>(VERTEX);
  send(sas_vertex, MAKE_GEO_VERTEX, v->a_ptr);
  return v;
}

// A planar square and a 3 x 2 grid of points for B-spline faces.
float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// n and m count intervals, not points: grid(3, 2) gives 4 x 3 = 12 points, or 36 floats, with x
// running fastest. The height 0.1 * i * j makes the patch non-planar; its last point is (3, 2,
// 0.6).
std::vector<float>
grid(int n, int m)
{
  std::vector<float> p;
  for (int j = 0; j <= m; j++)
    for (int i = 0; i <= n; i++) {
      p.push_back(static_cast<float>(i));
      p.push_back(static_cast<float>(j));
      p.push_back(0.1f * static_cast<float>(i * j));
    }
  return p;
}

class SasHandlers : public testing::Test {
protected:
  void SetUp() override
  {
    // The fixture object is built anew for each test, so the flag is static to keep err_vldr() to
    // a single call per process. It has to run before the first sas_init().
    static bool registered = false;
    if (!registered) {
      err_vldr();
      registered = true;
    }
    sas_init();
  }
  void TearDown() override
  {
    // Tests leave most of their entities undeleted, so the modeler is initialised again on the way
    // out as well as on the way in.
    sas_init();
  }
};

TEST_F(SasHandlers, NewRecordsAnswerTheirDefaults)
{
  Model *m = entity<Model>(MODEL);
  EXPECT_EQ(num(send(sas_model, CHK_MODEL_TYPE, m->a_ptr)), GEN_MODEL);
  // MAKE answers the new geometry record, the same pointer GET_HCHYDATADESC gives later, and the
  // model's type changes from GEN_MODEL to GEO_MODEL with it.
  char *g = send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(num(send(sas_model, CHK_MODEL_TYPE, m->a_ptr)), GEO_MODEL);
  EXPECT_EQ(send(sas_model, GET_HCHYDATADESC, m->a_ptr), g);
  sasModelBCs bcs;
  // Filled with a non-zero pattern so that the zero flag and the "none" strings can come only from
  // the handler.
  memset(&bcs, 0x55, sizeof bcs);
  send(sas_geo_model, GET_GMODEL_BCS, m->a_ptr, arg(&bcs));
  EXPECT_EQ(bcs.bc_flag, 0);
  EXPECT_STREQ(bcs.fem_conn, "none");
  EXPECT_STREQ(bcs.fem_stress, "none");

  Face *f = entity<Face>(FACE);
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, f->a_ptr)), FREE_GEOT);
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, f->a_ptr), nullptr);
  EXPECT_EQ(send(sas_face, GET_HCHYDATADESC, f->a_ptr), nullptr);
  // A use record is made on request through INSTANCE, with no owner given. The instance hook makes
  // none for VERTEXUSE, as the loop below shows.
  Vertexuse_attrib *vu =
      reinterpret_cast<Vertexuse_attrib *>(send(sas_vertexuse, INSTANCE, nullptr));
  EXPECT_EQ(vu->u_coord, 0.0f);
  EXPECT_EQ(vu->v_coord, 0.0f);
  EXPECT_EQ(vu->data, nullptr);
  for (Desc_type kind : {SHELL, LOOP, FACEUSE, LOOPUSE, EDGEUSE, VERTEXUSE})
    EXPECT_EQ(sas_b_instance(kind, nullptr), nullptr) << kind;
}

// An integer field of a record: SET stores the value, GET answers it.
struct IntCase {
  const char *what;
  Sas_handler h;
  Desc_type kind;
  Sas_message set, get;
  intptr_t value;
};

TEST_F(SasHandlers, IntegerFieldsAnswerWhatWasSet)
{
  // The two object values starting 0x7f00 need more than 32 bits. A field cut to 32 bits would
  // answer 0x00123456 for 0x7f00123456, so these rows check that the full pointer width is kept.
  const IntCase cases[] = {
      {"face frac code", sas_face, FACE, SET_FRAC_CODE, GET_FRAC_CODE, 0x0101},
      {"face object", sas_face, FACE, SET_ZAROBJ, GET_ZAROBJ, 0x7f00123456L},
      {"edge frac code", sas_edge, EDGE, SET_FRAC_CODE, GET_FRAC_CODE, 0x1002},
      {"edge object", sas_edge, EDGE, SET_ZAROBJ, GET_ZAROBJ, 0x7f00654321L},
      {"vertex frac code", sas_vertex, VERTEX, SET_FRAC_CODE, GET_FRAC_CODE, 0x0003},
      {"vertex object", sas_vertex, VERTEX, SET_ZAROBJ, GET_ZAROBJ, 42},
      {"region material", sas_geo_region, REGION, SET_MATNUM, GET_MATNUM, 3},
      {"region es", sas_geo_region, REGION, SET_ESNUM, GET_ESNUM, 4},
      {"region iv", sas_geo_region, REGION, SET_IVNUM, GET_IVNUM, 5},
      {"face material", sas_geo_face, FACE, SET_MATNUM, GET_MATNUM, 6},
      {"face gp", sas_geo_face, FACE, SET_GPNUM, GET_GPNUM, 7},
      {"face es", sas_geo_face, FACE, SET_ESNUM, GET_ESNUM, 8},
      {"face gv", sas_geo_face, FACE, SET_GVNUM, GET_GVNUM, 9},
      {"face iv", sas_geo_face, FACE, SET_IVNUM, GET_IVNUM, 10},
      {"face crack", sas_geo_face, FACE, SET_CRKNUM, GET_CRKNUM, 11},
      {"face bc", sas_geo_face, FACE, SET_BDRY_COND, GET_BDRY_COND, 0x15},
      {"edge gv", sas_geo_edge, EDGE, SET_GVNUM, GET_GVNUM, 12},
      {"edge crack", sas_geo_edge, EDGE, SET_CRKNUM, GET_CRKNUM, 13},
      {"edge bc", sas_geo_edge, EDGE, SET_BDRY_COND, GET_BDRY_COND, 0x6},
      {"vertex bc", sas_geo_vertex, VERTEX, SET_BDRY_COND, GET_BDRY_COND, 0x9},
  };
  Model *m = entity<Model>(MODEL);
  send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  // Each row gets a new entity, so a value left by an earlier row cannot satisfy a later one.
  for (const IntCase &c : cases) {
    char *rec = nullptr;
    switch (c.kind) {
    case REGION: {
      Region *r = entity<Region>(REGION);
      send(sas_region, MAKE_GEO_REGION, r->a_ptr);
      rec = r->a_ptr;
      break;
    }
    case FACE:
      rec = geo_face()->a_ptr;
      break;
    case EDGE:
      rec = geo_edge()->a_ptr;
      break;
    default:
      rec = geo_vertex()->a_ptr;
      break;
    }
    send(c.h, c.set, rec, c.value);
    EXPECT_EQ(num(send(c.h, c.get, rec)), c.value) << c.what;
  }
}

// A float field or array: copied in by SET, out by GET.
struct FloatCase {
  const char *what;
  Sas_handler h;
  Desc_type kind;
  Sas_message set, get;
  int count;
};

TEST_F(SasHandlers, FloatFieldsAnswerWhatWasSet)
{
  const FloatCase cases[] = {
      {"vertex xyz", sas_vertex, VERTEX, SET_XYZ, GET_XYZ, 3},
      {"face box", sas_face, FACE, SET_FACE_BOX, GET_FACE_BOX, 4},
      {"region box", sas_region, REGION, SET_REGION_BOX, GET_REGION_BOX, 6},
      {"model box", sas_geo_model, MODEL, SET_GMODEL_BOX, GET_GMODEL_BOX, 6},
      {"face values", sas_geo_face, FACE, SET_UNIF_VAL, GET_UNIF_VAL, 3},
      {"face angle", sas_geo_face, FACE, SET_ROTANG, GET_ROTANG, 1},
      {"edge values", sas_geo_edge, EDGE, SET_UNIF_VAL, GET_UNIF_VAL, 6},
      {"vertex values", sas_geo_vertex, VERTEX, SET_UNIF_VAL, GET_UNIF_VAL, 6},
      {"vertex angles", sas_geo_vertex, VERTEX, SET_EULER_ANG, GET_EULER_ANG, 3},
  };
  for (const FloatCase &c : cases) {
    char *rec = nullptr;
    switch (c.kind) {
    case MODEL: {
      Model *m = entity<Model>(MODEL);
      send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
      rec = m->a_ptr;
      break;
    }
    case REGION:
      // The region box belongs to sas_region, so the generic record is enough here, while the
      // model box goes through sas_geo_model and needs MAKE_GEO_MODEL first.
      rec = entity<Region>(REGION)->a_ptr;
      break;
    case FACE:
      rec = geo_face()->a_ptr;
      break;
    case EDGE:
      rec = geo_edge()->a_ptr;
      break;
    default:
      rec = geo_vertex()->a_ptr;
      break;
    }
    // The inputs run 1.5, 2.5, 3.5 and so on, all different, so a swapped or shifted element
    // shows. With count 3, out must end as 1.5, 2.5, 3.5, -7: the fourth slot proves that GET
    // stopped in time.
    float in[8], out[8];
    for (int i = 0; i < 8; i++) {
      in[i] = 1.5f + static_cast<float>(i);
      out[i] = -7.0f;
    }
    send(c.h, c.set, rec, arg(in));
    send(c.h, c.get, rec, arg(out));
    for (int i = 0; i < c.count; i++)
      EXPECT_EQ(out[i], in[i]) << c.what << " " << i;
    EXPECT_EQ(out[c.count], -7.0f) << c.what << ": no more than its values";
  }
}

TEST_F(SasHandlers, ModelConditionFilesRoundTripAsStrings)
{
  Model *m = entity<Model>(MODEL);
  send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  sasModelBCs in{};
  in.bc_flag = 3;
  strcpy(in.fem_conn, "part.conn");
  strcpy(in.fem_stress, "part.str");
  send(sas_geo_model, SET_GMODEL_BCS, m->a_ptr, arg(&in));
  // Starts zeroed, so the flag and both names can come only from the stored record.
  sasModelBCs out{};
  send(sas_geo_model, GET_GMODEL_BCS, m->a_ptr, arg(&out));
  EXPECT_EQ(out.bc_flag, 3);
  EXPECT_STREQ(out.fem_conn, "part.conn");
  EXPECT_STREQ(out.fem_stress, "part.str");
}

TEST_F(SasHandlers, FaceGeometryTypeIsReplacedAndKeptWhenCleared)
{
  Face *f = entity<Face>(FACE);
  std::vector<float> pts = grid(3, 2);
  // The four corners of the grid in order round the face; the third, (3, 2, 0.6), matches the
  // grid's last point.
  float corners[12] = {0, 0, 0, 3, 0, 0, 3, 2, 0.6f, 0, 2, 0};
  // Holds a pointer into pts, so the vector must stay alive and unresized until the request has
  // been sent.
  Intrp_pts ip{3, 2, pts.data()};
  Tplgy_pts vts{4, corners};
  // Counted after the face record exists but before it has a descriptor, so an equal count at the
  // end means that all the request allocated has gone.
  const int before = block_count();
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, BSPL_FACE, arg(&ip), arg(&vts));
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, f->a_ptr)), BSPL_FACE);
  Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(send(sas_face, GET_F_GEOMDESC, f->a_ptr));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->geo_type, BSPL_FACE);
  EXPECT_EQ(d->ref_cnt, 1);

  // Clearing drops the descriptor but leaves the type number in the face record. A type other than
  // FREE_GEOT therefore does not prove that a descriptor exists; ask for GET_F_GEOMDESC and test
  // it for null.
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, FREE_GEOT, 0, 0);
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, f->a_ptr), nullptr);
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, f->a_ptr)), BSPL_FACE) << "the old type stays";
  EXPECT_EQ(block_count(), before) << "the descriptor and its surface are released";
}

TEST_F(SasHandlers, SharedDescriptorSurvivesOneRelease)
{
  Face *f = entity<Face>(FACE), *g = entity<Face>(FACE);
  // Both face records are already in this count. The descriptor comes on top of it, which is why
  // the final figure is two below and not three.
  const int before = block_count();
  Tplgy_pts vts{4, square};
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, PLAN_FACE, 0, arg(&vts));
  // The destination record goes first and the source second. The descriptor is not duplicated:
  // both faces hold the same pointer and its reference count rises from 1 to 2.
  send(sas_face, CPY_F_GEOTYPE, g->a_ptr, arg(f->a_ptr));
  Fgeomdesc_attr *d = reinterpret_cast<Fgeomdesc_attr *>(send(sas_face, GET_F_GEOMDESC, f->a_ptr));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, g->a_ptr), reinterpret_cast<char *>(d));
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, g->a_ptr)), PLAN_FACE);
  EXPECT_EQ(d->ref_cnt, 2);
  sas_b_delete(FACE, f->a_ptr);
  // Reading d here is valid only because g still holds a reference. After the second delete d
  // dangles and must not be touched.
  EXPECT_EQ(d->ref_cnt, 1);
  EXPECT_EQ(d->geo_type, PLAN_FACE) << "still alive for the other face";
  sas_b_delete(FACE, g->a_ptr);
  EXPECT_EQ(block_count(), before - 2) << "both records and the descriptor are gone";
}

TEST_F(SasHandlers, MakingTheGeometryRecordAgainReleasesTheFirst)
{
  Face *f = entity<Face>(FACE);
  char *first = send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  ASSERT_NE(first, nullptr);
  // Marks the first record, so that the 0 read at the end shows a new one. The two addresses are
  // not compared, since an allocator may hand out the same one again.
  send(sas_geo_face, SET_MATNUM, f->a_ptr, 9);
  const int blocks = block_count();
  char *second = send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(block_count(), blocks);
  EXPECT_EQ(send(sas_face, GET_HCHYDATADESC, f->a_ptr), second);
  EXPECT_EQ(num(send(sas_geo_face, GET_MATNUM, f->a_ptr)), 0) << "a fresh record";
}

TEST_F(SasHandlers, CrackNumbersOfTheModelerRecordNoCrackObject)
{
  Face *f = geo_face();
  Edge *e = geo_edge();
  // -1 means that no crack is recorded.
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, f->a_ptr)), -1);
  EXPECT_EQ(num(send(sas_geo_edge, GET_CRKNUM, e->a_ptr)), -1);
  const OdcObject crack = 77;
  // The object number is not kept: whatever is passed, here 77, the field becomes 0. This is why
  // the queries below answer 0 even for the very object just set.
  sas_SetCrkGeoFace(f, crack);
  sas_SetCrkGeoEdge(e, crack);
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, f->a_ptr)), 0);
  EXPECT_EQ(num(send(sas_geo_edge, GET_CRKNUM, e->a_ptr)), 0);
  // A value that is neither 0 nor 77, so any write to it would show. Callers have to look at the
  // returned answer before they use the output.
  OdcObject out = 5;
  EXPECT_EQ(sas_GetCrkGeoFace(f, &out), 0u);
  EXPECT_EQ(sas_GetCrkGeoEdge(e, &out), 0u);
  EXPECT_EQ(out, 5u) << "left unwritten";
  EXPECT_EQ(sas_FaceIsPartOfCrkObj(f, crack), 0u);
  EXPECT_EQ(sas_EdgeIsPartOfCrkObj(e, crack), 0u);
  sas_RemoveCrkGeoFace(f);
  sas_RemoveCrkGeoEdge(e);
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, f->a_ptr)), -1);
  EXPECT_EQ(num(send(sas_geo_edge, GET_CRKNUM, e->a_ptr)), -1);
  Vertex *v = geo_vertex();
  EXPECT_EQ(sas_GetCrkGeoVt(v, &out), 0u);
  EXPECT_EQ(sas_VtIsPartOfCrkObj(v, crack), 0u);
}

TEST_F(SasHandlers, CrackSideTestsByKind)
{
  struct Case {
    Sas_handler h;
    Desc_type kind;
    int32_t code;
    int main, other, symm;
  };
  // The same code can mean different things by kind: 2 is a symmetry side for an edge or a vertex
  // but not for a face, where 1 is. Each row has at most one of the three answers set.
  const Case cases[] = {
      {sas_face, FACE, 2, 0, 0, 0},      {sas_face, FACE, 1, 0, 0, 1},
      {sas_edge, EDGE, 2, 0, 0, 1},      {sas_edge, EDGE, 3, 0, 0, 0},
      {sas_vertex, VERTEX, 2, 0, 0, 1},  {sas_face, FACE, 0x0101, 1, 0, 0},
      {sas_edge, EDGE, 0x1001, 0, 1, 0}, {sas_vertex, VERTEX, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    // No descriptor is needed, as these tests read nothing but the code stored in the record.
    char *rec = sas_b_instance(c.kind, nullptr);
    send(c.h, SET_FRAC_CODE, rec, c.code);
    EXPECT_EQ(num(send(c.h, TST_MAIN_CRKSIDE, rec)), c.main) << c.kind << " " << c.code;
    EXPECT_EQ(num(send(c.h, TST_OTHR_CRKSIDE, rec)), c.other) << c.kind << " " << c.code;
    EXPECT_EQ(num(send(c.h, TST_SYMM_CRKSIDE, rec)), c.symm) << c.kind << " " << c.code;
  }
}

TEST_F(SasHandlers, VertexCategoriesStopAtTheBranch)
{
  Vertex *v = entity<Vertex>(VERTEX);
  sas_SetDCvt(v, vBranch);
  EXPECT_EQ(sas_GetDCvt(v), vBranch);
  sas_SetDCvt(v, vBranchBdry);
  EXPECT_EQ(sas_GetDCvt(v), vBranch) << "a category the modeler does not know changes nothing";
  // The category is read back from the fracture code, so storing a code directly changes it. A
  // code that matches no category the modeler knows answers vNot.
  send(sas_vertex, SET_FRAC_CODE, v->a_ptr, 0x0106);
  EXPECT_EQ(sas_GetDCvt(v), vNot);
}

TEST_F(SasHandlers, MainSideRequestsAreRepeatedOnTheMate)
{
  Face *f = entity<Face>(FACE), *g = entity<Face>(FACE);
  // The sides must be set before the faces are linked, since requests are passed on from the main
  // side, here f with 0x0101.
  send(sas_face, SET_FRAC_CODE, f->a_ptr, 0x0101);
  send(sas_face, SET_FRAC_CODE, g->a_ptr, 0x1001);
  // f has its geometry record before the link is made, while g gets none of its own. The one found
  // on g below comes from setting the crack mate.
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  // The first argument is the record, but the mate is passed as a face descriptor, which is also
  // what GET_CRK_MATE answers.
  send(sas_face, SET_MATE, g->a_ptr, arg(f));
  send(sas_face, SET_CRK_MATE, f->a_ptr, arg(g));
  EXPECT_NE(send(sas_face, GET_HCHYDATADESC, g->a_ptr), nullptr) << "the mate is equipped";
  EXPECT_EQ(send(sas_face, GET_CRK_MATE, f->a_ptr), reinterpret_cast<char *>(g));
  Tplgy_pts vts{4, square};
  // Sent to f alone, yet g ends up with the very same descriptor pointer, shared rather than built
  // a second time.
  send(sas_face, SET_F_GEOTYPE, f->a_ptr, PLAN_FACE, 0, arg(&vts));
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, g->a_ptr), send(sas_face, GET_F_GEOMDESC, f->a_ptr));
  float box[4] = {0, 2, 0, 3}, got[4] = {};
  send(sas_face, SET_FACE_BOX, f->a_ptr, arg(box));
  send(sas_face, GET_FACE_BOX, g->a_ptr, arg(got));
  EXPECT_EQ(got[3], 3.0f);
  sas_RemoveMateFace(g);
  EXPECT_EQ(send(sas_face, GET_CRK_MATE, g->a_ptr), nullptr);
}

TEST_F(SasHandlers, CopyToNewInstanceUnsharesTheUseRecord)
{
  Vertexuse *a = reinterpret_cast<Vertexuse *>(red_desc_alloc(VERTEXUSE));
  Vertexuse *b = reinterpret_cast<Vertexuse *>(red_desc_alloc(VERTEXUSE));
  Vertexuse *c = reinterpret_cast<Vertexuse *>(red_desc_alloc(VERTEXUSE));
  // The use has no record after red_desc_alloc, so one is made here and attached by hand.
  a->a_ptr = send(sas_vertexuse, INSTANCE, nullptr);
  const float uv[2] = {0.25f, 0.75f};
  send(sas_vertexuse, SET_UV, a->a_ptr, arg(uv));
  // Unlike the UV requests, this copy takes the descriptors themselves, since it has to set the
  // a_ptr of b. After both copies three uses hold one record.
  send(sas_vertexuse, CPY_VU_ATTR, b, arg(a));
  send(sas_vertexuse, CPY_VU_ATTR, c, arg(a));
  // Saved now, because the next request replaces a->a_ptr.
  char *shared = a->a_ptr;
  EXPECT_EQ(b->a_ptr, shared);
  // Gives a its own copy with the same UV, stores it in a->a_ptr and answers it. The old record
  // goes from three holders to two, b and c.
  char *fresh = send(sas_vertexuse, CPY_TO_NEW_INST, a);
  EXPECT_EQ(a->a_ptr, fresh);
  EXPECT_NE(fresh, shared);
  EXPECT_EQ(b->a_ptr, shared);
  EXPECT_EQ(c->a_ptr, shared);
  float got[2] = {};
  send(sas_vertexuse, GET_UV, fresh, arg(got));
  EXPECT_EQ(got[0], 0.25f);
  EXPECT_EQ(got[1], 0.75f);
  // Writing different values to the copy shows whether it is truly separate: b must still read
  // 0.25.
  const float other[2] = {1, 1};
  send(sas_vertexuse, SET_UV, fresh, arg(other));
  send(sas_vertexuse, GET_UV, b->a_ptr, arg(got));
  EXPECT_EQ(got[0], 0.25f) << "the others keep the old record";
  const int blocks = block_count();
  // Drops one of the two remaining holds, so nothing is freed yet; the delete for c drops the last
  // one and one block goes.
  sas_b_delete(VERTEXUSE, b->a_ptr);
  EXPECT_EQ(block_count(), blocks) << "still held by c";
  sas_b_delete(VERTEXUSE, c->a_ptr);
  EXPECT_EQ(block_count(), blocks - 1);
}

TEST_F(SasHandlers, SizesAndItemLayoutsByType)
{
  EXPECT_EQ(sas_b_size(FACE_ATTR), static_cast<int>(sizeof(Face_attrib)));
  EXPECT_EQ(sas_b_size(GEO_VERT_ATTR), static_cast<int>(sizeof(Geovert_attr)));
  // A generic record has no fixed size, so 0 is the answer here, just as for the unknown type 99.
  // Zero alone does not tell the two apart.
  EXPECT_EQ(sas_b_size(GENERIC_ATTR), 0);
  EXPECT_EQ(sas_b_size(99), 0);
  const AttItemDesc *desc = nullptr;
  // For the generic type the layout is worked out from the byte size passed in: 40 bytes give 10
  // items, four bytes each, followed by the end marker.
  sas_getdesc(GENERIC_ATTR, 40, &desc);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc[0].record_count, 10);
  EXPECT_EQ(desc[1].type, ATT_ITEM_END);
  for (int type = MODEL_ATTR; type < GENERIC_ATTR; type++) {
    sas_getdesc(type, 0, &desc);
    EXPECT_NE(desc, nullptr) << type;
  }
  testing::internal::CaptureStdout();
  // An unknown type is not fatal: it prints a line and sets desc to null, overwriting the layout
  // left by the loop. Callers must therefore test the pointer.
  sas_getdesc(23, 0, &desc);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Falling into default case in sas_getdesc(), type = 23\n");
  EXPECT_EQ(desc, nullptr);
}

// The request trap prints on standard output; the child sends it to standard error for the
// death test to read.
void
on_stderr(Sas_handler h, Sas_message msg, const void *a1)
{
  // A death test matches only what the child writes to standard error. The redirection happens in
  // the child, so the parent's output is unaffected.
  dup2(STDERR_FILENO, STDOUT_FILENO);
  h(msg, reinterpret_cast<Sas_arg>(a1), 0, 0, 0);
}

TEST_F(SasHandlers, RequestsTheModelerDoesNotAnswerEndTheProcess)
{
  Model *m = entity<Model>(MODEL);
  Region *r = entity<Region>(REGION);
  Face *f = geo_face();
  Edge *e = geo_edge();
  Vertex *v = geo_vertex();
  struct Case {
    Sas_handler h;
    Sas_message msg;
    const void *a1;
    const char *text;
  };
  // A message is valid per handler, not in general: GET_XYZ works for a vertex but traps for an
  // edge use, and SET_ROTANG works for a geometry face but not for a geometry edge. Both geometry
  // handlers report as "sas_geo", and the space after the name keeps that text from matching a
  // longer class name.
  const Case cases[] = {
      {sas_face, GET_MATE, f->a_ptr, "Invalid message passed to class : sas_face \n"},
      {sas_face, MAKE_SDM_FACE, f->a_ptr, "Invalid message passed to class : sas_face \n"},
      {sas_model, MAKE_MSH_MODEL, m->a_ptr, "Invalid message passed to class : sas_model \n"},
      {sas_region, MAKE_SDM_REGION, r->a_ptr, "Invalid message passed to class : sas_region \n"},
      {sas_edge, SET_MARK, e->a_ptr, "Invalid message passed to class : sas_edge \n"},
      {sas_vertex, GET_MARK, v->a_ptr, "Invalid message passed to class : sas_vertex \n"},
      {sas_vertexuse, MAKE_MSH_VERTUSE, nullptr,
       "Invalid message passed to class : sas_vertexuse \n"},
      {sas_edgeuse, GET_XYZ, nullptr, "Invalid message passed to class : sas_edgeuse \n"},
      {sas_geo_face, SET_D_S_PTR, f->a_ptr, "Invalid message passed to class : sas_geo \n"},
      {sas_geo_edge, SET_ROTANG, e->a_ptr, "Invalid message passed to class : sas_geo \n"},
  };
  // Each case dies in its own child process, so the loop goes on and the entities built above stay
  // usable for the next row.
  for (const Case &c : cases)
    EXPECT_DEATH(on_stderr(c.h, c.msg, c.a1), c.text) << c.text;
}

} // namespace
