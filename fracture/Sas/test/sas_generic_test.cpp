// Generic records: defaults, level records made and released, crack-mate repetition, boxes,
// file conversion, shared vertex-use records, and the answer to unanswered requests.

#include "Sas/test/sas_test_util.h"

#include "Geo/geo_defs.h"
#include "Gsw/gsw_DspFunc.h"

#include <unistd.h>

namespace {

using SasGeneric = SasTest;

template <class F>
char *
fn(F f)
{
  // Handlers return function pointers as char pointers, so the expected function is cast the same
  // way to be compared.
  return reinterpret_cast<char *>(f);
}

// A fresh record has no level record and no geometry descriptor, but it already knows its owner
// and a display function. Code that runs before any MAKE request can rely on these values.
TEST_F(SasGeneric, NewRecordsHaveTheirDefaults)
{
  Face *f = new_face();
  char *fr = f->a_ptr;
  EXPECT_EQ(num(send(sas_face, GET_F_GEOTYPE, fr)), FREE_GEOT);
  EXPECT_EQ(send(sas_face, GET_F_GEOMDESC, fr), nullptr);
  EXPECT_EQ(send(sas_face, GET_DSPFUNC, fr), fn(gsw_dsp_planarface));
  EXPECT_EQ(send(sas_face, GET_HCHYDATADESC, fr), nullptr);
  EXPECT_EQ(gen<Face_attrib>(f)->f_ptr, f);

  Edge *e = new_edge();
  EXPECT_EQ(send(sas_edge, GET_DSPFUNC, e->a_ptr), fn(gsw_dsp_lineedge));
  EXPECT_EQ(send(sas_edge, GET_BRANCH_MATE_FST, e->a_ptr), nullptr);
  Vertex *v = new_vertex();
  EXPECT_EQ(send(sas_vertex, GET_DSPFUNC, v->a_ptr), fn(gsw_dsp_vert));
  EXPECT_EQ(num(send(sas_vertex, GET_SUB_TYPE, v->a_ptr)), GEN_VERT);
  Model *m = new_model();
  EXPECT_EQ(num(send(sas_model, CHK_MODEL_TYPE, m->a_ptr)), GEN_MODEL);
}

TEST_F(SasGeneric, MakeReplacesTheLevelRecordAndDeleteReleasesAll)
{
  Model *m = new_model();
  // The counts below are absolute, so the test stops here if anything but the model's own record
  // is allocated.
  ASSERT_EQ(block_count(), 1);
  char *geo = send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  ASSERT_NE(geo, nullptr);
  EXPECT_EQ(send(sas_model, GET_HCHYDATADESC, m->a_ptr), geo);
  EXPECT_EQ(block_count(), 2);
  // The SDM level of a model has no record of its own: the request answers null, and the geometry
  // record made before is released, bringing the count from 2 back to 1.
  EXPECT_EQ(send(sas_model, MAKE_SDM_MODEL, m->a_ptr), nullptr);
  EXPECT_EQ(send(sas_model, GET_HCHYDATADESC, m->a_ptr), nullptr);
  EXPECT_EQ(num(send(sas_model, CHK_MODEL_TYPE, m->a_ptr)), SDM_MODEL);
  EXPECT_EQ(block_count(), 1);

  // Every level of a face in turn, then the record with its level record.
  Face *f = new_face();
  // The order of the requests matters, as the loop expects the sub type to be the index plus one,
  // from 1 for GEO to 4 for SDV.
  const Sas_message makes[] = {MAKE_GEO_FACE, MAKE_SDM_FACE, MAKE_SRG_FACE, MAKE_SDV_FACE};
  for (int i = 0; i < 4; i++) {
    char *lr = send(sas_face, makes[i], f->a_ptr);
    EXPECT_NE(lr, nullptr);
    EXPECT_EQ(gen<Face_attrib>(f)->sub_type, i + 1);
    // The three blocks are the model's record, the face's record and one level record. A MAKE that
    // kept the previous level record would raise the count on the second pass.
    EXPECT_EQ(block_count(), 3) << "level " << i + 1;
  }
  // Deleting a generic record releases its level record too, so two requests take the count from 3
  // to 0.
  send(sas_face, DELETE, f->a_ptr);
  send(sas_model, DELETE, m->a_ptr);
  EXPECT_EQ(block_count(), 0);
  EXPECT_EQ(send(sas_face, DELETE, nullptr), nullptr);
}

TEST_F(SasGeneric, MakeIsRepeatedOnTheMateOfTheMainSideOnly)
{
  Face *a = new_face(), *b = new_face();
  // The first of the pair is the main side. Requests sent to it are passed on to the mate, so the
  // order of the arguments decides which way repetition runs.
  crack_pair(sas_face, a->a_ptr, b->a_ptr, a, b, 1);
  send(sas_face, MAKE_GEO_FACE, a->a_ptr);
  EXPECT_EQ(gen<Face_attrib>(b)->sub_type, GEO_FACE);
  EXPECT_NE(gen<Face_attrib>(b)->data, nullptr);
  // b moves to the SDM level while a stays at GEO, so the two sides of a crack can be at different
  // levels after a request to the other side.
  send(sas_face, MAKE_SDM_FACE, b->a_ptr); // the other side repeats nothing
  EXPECT_EQ(gen<Face_attrib>(a)->sub_type, GEO_FACE);

  Vertex *v = new_vertex(), *w = new_vertex();
  crack_pair(sas_vertex, v->a_ptr, w->a_ptr, v, w, 1);
  // For a vertex the level also selects the display function, and the mate has to receive both.
  send(sas_vertex, MAKE_SDV_VERTEX, v->a_ptr);
  EXPECT_EQ(send(sas_vertex, GET_DSPFUNC, v->a_ptr), fn(gsw_dsp_sdvvert));
  EXPECT_EQ(send(sas_vertex, GET_DSPFUNC, w->a_ptr), fn(gsw_dsp_sdvvert));
  EXPECT_EQ(num(send(sas_vertex, GET_SUB_TYPE, w->a_ptr)), SDV_VERT);
}

TEST_F(SasGeneric, SettingACrackMateBringsTheMateToTheSameLevel)
{
  Edge *e = new_edge(), *m = new_edge();
  send(sas_edge, SET_FRAC_CODE, e->a_ptr, 0x0102);
  // The level is made before there is a mate, so MAKE has nobody to repeat on. It is SET_CRK_MATE
  // that must give m the same level and a level record; with the two requests swapped, the test
  // would only show the repetition by MAKE.
  send(sas_edge, MAKE_SDM_EDGE, e->a_ptr);
  send(sas_edge, SET_CRK_MATE, e->a_ptr, arg(m));
  EXPECT_EQ(send(sas_edge, GET_CRK_MATE, e->a_ptr), reinterpret_cast<char *>(m));
  EXPECT_EQ(gen<Edge_attrib>(m)->sub_type, SDM_EDGE);
  EXPECT_NE(gen<Edge_attrib>(m)->data, nullptr);

  // On the other side only the mate field changes.
  Edge *o = new_edge(), *om = new_edge();
  // 0x1002 puts this edge on the other side, so its new mate stays a generic edge without a level
  // record.
  send(sas_edge, SET_FRAC_CODE, o->a_ptr, 0x1002);
  send(sas_edge, MAKE_SDM_EDGE, o->a_ptr);
  send(sas_edge, SET_CRK_MATE, o->a_ptr, arg(om));
  EXPECT_EQ(gen<Edge_attrib>(om)->sub_type, GEN_EDGE);
  EXPECT_EQ(gen<Edge_attrib>(om)->data, nullptr);
}

TEST_F(SasGeneric, CrackSideTestsReadTheSideByteAndCategory)
{
  struct Case {
    int32_t code;
    int face_main, face_other, face_symm, edge_symm;
  };
  // The main and other tests compare the side byte alone and want an exact value, so 0x1101 is on
  // neither side. The symmetry test wants a zero side byte and a category: only 1 for a face, but
  // 1 or 2 for an edge or a vertex. Code 0x0002 is therefore symmetric for an edge and not for a
  // face.
  const Case cases[] = {
      {0x0000, 0, 0, 0, 0}, {0x0101, 1, 0, 0, 0}, {0x1001, 0, 1, 0, 0}, {0x0001, 0, 0, 1, 1},
      {0x0002, 0, 0, 0, 1}, {0x0003, 0, 0, 0, 0}, {0x1101, 0, 0, 0, 0},
  };
  Face *f = new_face();
  Edge *e = new_edge();
  Vertex *v = new_vertex();
  for (const Case &c : cases) {
    send(sas_face, SET_FRAC_CODE, f->a_ptr, c.code);
    send(sas_edge, SET_FRAC_CODE, e->a_ptr, c.code);
    send(sas_vertex, SET_FRAC_CODE, v->a_ptr, c.code);
    EXPECT_EQ(num(send(sas_face, GET_FRAC_CODE, f->a_ptr)), c.code);
    EXPECT_EQ(num(send(sas_face, TST_MAIN_CRKSIDE, f->a_ptr)), c.face_main) << c.code;
    EXPECT_EQ(num(send(sas_face, TST_OTHR_CRKSIDE, f->a_ptr)), c.face_other) << c.code;
    EXPECT_EQ(num(send(sas_face, TST_SYMM_CRKSIDE, f->a_ptr)), c.face_symm) << c.code;
    EXPECT_EQ(num(send(sas_edge, TST_SYMM_CRKSIDE, e->a_ptr)), c.edge_symm) << c.code;
    // Vertices share the edge column for symmetry, and edges share the face column for the main
    // side, because the rules are the same for both.
    EXPECT_EQ(num(send(sas_vertex, TST_SYMM_CRKSIDE, v->a_ptr)), c.edge_symm) << c.code;
    EXPECT_EQ(num(send(sas_edge, TST_MAIN_CRKSIDE, e->a_ptr)), c.face_main) << c.code;
  }
}

TEST_F(SasGeneric, FaceBoxGoesToTheMateButCoordinatesAndRegionBoxesStay)
{
  Face *a = new_face(), *b = new_face();
  crack_pair(sas_face, a->a_ptr, b->a_ptr, a, b, 1);
  float box[4] = {0.0f, 1.0f, -2.0f, 3.5f};
  send(sas_face, SET_FACE_BOX, a->a_ptr, arg(box));
  float out[4] = {};
  // The box was sent to a and is read from b, so equal values can only come from the repetition on
  // the mate.
  send(sas_face, GET_FACE_BOX, b->a_ptr, arg(out));
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(out[i], box[i]);

  Vertex *v = new_vertex(), *w = new_vertex();
  crack_pair(sas_vertex, v->a_ptr, w->a_ptr, v, w, 1);
  GeoPoint p = {1.0f, 2.0f, 3.0f}, q = {};
  send(sas_vertex, SET_XYZ, v->a_ptr, arg(&p));
  send(sas_vertex, GET_XYZ, v->a_ptr, arg(&q));
  EXPECT_EQ(q.x, 1.0f);
  EXPECT_EQ(q.z, 3.0f);
  // q still holds the coordinates of v at this point. Reading 0 shows that GET_XYZ filled it from
  // w, whose own coordinates were never set.
  send(sas_vertex, GET_XYZ, w->a_ptr, arg(&q));
  EXPECT_EQ(q.x, 0.0f);

  Region *r = new_region();
  const float rbox[6] = {1, 2, 3, 4, 5, 6};
  float rout[6] = {};
  send(sas_region, SET_REGION_BOX, r->a_ptr, arg(rbox));
  send(sas_region, GET_REGION_BOX, r->a_ptr, arg(rout));
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(rout[i], rbox[i]);
}

TEST_F(SasGeneric, MakeGeoFaceSetsTheLevelOfItsDescriptor)
{
  // A descriptor block standing in for one made by the descriptor handler.
  Fgeomdesc_attr *desc =
      reinterpret_cast<Fgeomdesc_attr *>(att_alloc(F_GEOM_DESC_ATTR, sizeof(Fgeomdesc_attr)));
  // The descriptor is hung on the face by hand, with the reference count set to match one user.
  // The starting level 7 is a value neither MAKE request writes, so any change is visible.
  Face *f = new_face();
  gen<Face_attrib>(f)->geo_ptr = desc;
  desc->ref_cnt = 1;
  desc->level = 7;
  // The descriptor's level counts from 0 for GEO and 1 for SDM, one less than the sub type of the
  // face at the same level.
  send(sas_face, MAKE_SDM_FACE, f->a_ptr);
  EXPECT_EQ(desc->level, 1);
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  EXPECT_EQ(desc->level, 0);
  desc->ref_cnt = 2; // shared, and not on the main side of a crack: left alone
  desc->level = 7;
  send(sas_face, MAKE_GEO_FACE, f->a_ptr);
  EXPECT_EQ(desc->level, 7);
  gen<Face_attrib>(f)->geo_ptr = nullptr;
}

TEST_F(SasGeneric, FileConversionSwapsPointersAndMarksAndResetsDisplayOperations)
{
  Face *a = new_face(), *b = new_face();
  send(sas_face, SET_CRK_MATE, a->a_ptr, arg(b));
  char *geo = send(sas_face, MAKE_GEO_FACE, a->a_ptr);
  Face_attrib *r = gen<Face_attrib>(a);
  // The marks must be handed out before CTXT_FREE, which replaces the pointer to the level record
  // by that record's mark. Pointers to topology need no such step, as they are replaced by the
  // descriptor's own cnt.
  att_mark();
  send(sas_face, CTXT_FREE, r);
  // While converted, the pointer fields hold numbers. They are compared as integers and must not
  // be followed until CTXT_FULL has turned them back.
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->f_ptr), a->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->crk_mate), b->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->data), att_get_mark(geo));
  EXPECT_EQ(r->geo_ptr, nullptr);
  r->dsp_func = gsw_dsp_spltriface; // what a file would hold means nothing
  // On the way back after output the record is still the live one, so its display function is
  // kept. On input it is chosen anew, here the planar one for a face with the default geometry
  // type.
  send(sas_face, CTXT_FULL, r, DOING_OUTPUT);
  EXPECT_EQ(r->f_ptr, a);
  EXPECT_EQ(r->crk_mate, b);
  EXPECT_EQ(r->data, geo);
  EXPECT_EQ(r->dsp_func, gsw_dsp_spltriface);
  send(sas_face, CTXT_FREE, r);
  send(sas_face, CTXT_FULL, r, DOING_INPUT);
  EXPECT_EQ(r->dsp_func, gsw_dsp_planarface);

  Vertex *v = new_vertex(), *w = new_vertex();
  send(sas_vertex, MAKE_SDV_VERTEX, v->a_ptr);
  send(sas_vertex, MAKE_GEO_VERTEX, w->a_ptr);
  for (Vertex *x : {v, w}) {
    // Clearing the function first makes sure that the one found afterwards was set by the
    // conversion. For vertices the choice follows the sub type.
    gen<Vertex_attrib>(x)->dsp_func = nullptr;
    att_mark();
    send(sas_vertex, CTXT_FREE, x->a_ptr);
    send(sas_vertex, CTXT_FULL, x->a_ptr, DOING_INPUT);
    EXPECT_EQ(gen<Vertex_attrib>(x)->v_ptr, x);
  }
  EXPECT_EQ(gen<Vertex_attrib>(v)->dsp_func, gsw_dsp_sdvvert);
  EXPECT_EQ(gen<Vertex_attrib>(w)->dsp_func, gsw_dsp_vert);

  Edge *e = new_edge();
  // The type is written straight into the record, so the display function is still the
  // straight-line default. Input conversion has to derive the spline one from the geometry type.
  gen<Edge_attrib>(e)->geo_type = BSPL_EDGE;
  send(sas_edge, CTXT_FREE, e->a_ptr);
  send(sas_edge, CTXT_FULL, e->a_ptr, DOING_INPUT);
  EXPECT_EQ(gen<Edge_attrib>(e)->dsp_func, gsw_dsp_splcrv);
  EXPECT_EQ(gen<Edge_attrib>(e)->e_ptr, e);
}

TEST_F(SasGeneric, VertexUsesShareAndSplitTheirParameterRecord)
{
  Vertexuse *u1 = reinterpret_cast<Vertexuse *>(red_desc_alloc(VERTEXUSE));
  Vertexuse *u2 = reinterpret_cast<Vertexuse *>(red_desc_alloc(VERTEXUSE));
  u2->a_ptr = sas_vertexuse(INSTANCE, 0, 0, 0, 0);
  GeoSurfPar p = {0.25f, 0.75f};
  send(sas_vertexuse, SET_UV, u2->a_ptr, arg(&p));
  // The copy requests take the vertex use itself, because they change which record it points to;
  // SET_UV, GET_UV and DELETE take the record. Here u1 ends up with the very record of u2, so the
  // block count stays 1.
  char *shared = send(sas_vertexuse, CPY_VU_ATTR, u1, arg(u2));
  EXPECT_EQ(shared, u2->a_ptr);
  EXPECT_EQ(u1->a_ptr, u2->a_ptr);
  EXPECT_EQ(block_count(), 1);

  // This splits the sharing: u1 gets a new record holding the same parameters and u2 keeps the old
  // one. Changing the parameters of u1 without this step would change those of u2 as well.
  char *own = send(sas_vertexuse, CPY_TO_NEW_INST, u1);
  EXPECT_EQ(u1->a_ptr, own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(u2->a_ptr, shared);
  GeoSurfPar q = {};
  send(sas_vertexuse, GET_UV, own, arg(&q));
  EXPECT_EQ(q.u, 0.25f);
  EXPECT_EQ(q.v, 0.75f);
  EXPECT_EQ(block_count(), 2);

  // A use copied from itself keeps its record.
  send(sas_vertexuse, CPY_VU_ATTR, u1, arg(u1));
  EXPECT_EQ(u1->a_ptr, own);
  send(sas_vertexuse, DELETE, u1->a_ptr);
  send(sas_vertexuse, DELETE, u2->a_ptr);
  EXPECT_EQ(block_count(), 0);
}

// The internal error prints on standard output; the child sends it to standard error for the
// death test to read.
void
on_stderr(Sas_handler h, Sas_message msg, const void *a1)
{
  dup2(STDERR_FILENO, STDOUT_FILENO);
  // The remaining arguments are zero, since a refused request must abort before it needs them.
  h(msg, reinterpret_cast<Sas_arg>(a1), 0, 0, 0);
}

TEST_F(SasGeneric, UnansweredRequestsAbortWithTheHandlersName)
{
  Model *m = new_model();
  Region *r = new_region();
  Face *f = new_face();
  Edge *e = new_edge();
  Vertex *v = new_vertex();
  struct Case {
    Sas_handler h;
    Sas_message msg;
    const void *a1;
    const char *text;
  };
  // Most rows send a message that the class does not answer. The last two send INSTANCE to
  // handlers that leave it to their subclasses and word the error differently. Rows with a null
  // first argument also show that the refusal does not depend on having a record.
  const Case cases[] = {
      {sas_model, SET_XYZ, m->a_ptr, "Invalid message passed to class : sas_model \n"},
      {sas_region, GET_DSPFUNC, r->a_ptr, "Invalid message passed to class : sas_region \n"},
      {sas_face, GET_MATE, f->a_ptr, "Invalid message passed to class : sas_face \n"},
      {sas_edge, GET_E_GEOMFUNC, e->a_ptr, "Invalid message passed to class : sas_edge \n"},
      {sas_vertex, SET_UV, v->a_ptr, "Invalid message passed to class : sas_vertex \n"},
      {sas_vertexuse, GET_XYZ, nullptr, "Invalid message passed to class : sas_vertexuse \n"},
      {sas_edgeuse, SET_MARK, nullptr, "Invalid message passed to class : sas_edgeuse \n"},
      {sas_geo, INSTANCE, nullptr,
       "A subclass of the class sas_geomust have method for message INSTANCE"},
      {sas_sdv, INSTANCE, nullptr,
       "A subclass of the class sas_sdvmust have method for message INSTANCE"},
  };
  // Each request runs in a child process, so an abort does not end the loop. A row passes only if
  // the child dies and its standard error matches the text, which is taken as a regular
  // expression.
  for (const Case &c : cases)
    EXPECT_DEATH(on_stderr(c.h, c.msg, c.a1), c.text) << c.text;
}

} // namespace
