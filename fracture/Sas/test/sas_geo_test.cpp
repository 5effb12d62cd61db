// Geometry-level records: defaults, boundary-condition lists, split links, copies, and which
// requests a main-side entity repeats on its crack mate.

#include "Sas/test/sas_test_util.h"

#include "Gas/gas_gp.h"

namespace {

using SasGeo = SasTest;

// Fixes both request codes at compile time, so a renumbering stops the build here instead of
// sending the wrong request at run time.
static_assert(SET_RIVET_ORTNUM == 1036 && GET_RIVET_ORTNUM == 1035);

// A face, edge or vertex at the GEO level.
template <class D>
D *
at_geo(D *d, Sas_handler h, Sas_message make)
{
  // The entity keeps its a_ptr as the handle for later sas_geo_* requests, so the returned record
  // is not needed. Nothing ties D to h and make: the caller has to pass the handler and make
  // request that belong to the entity's kind.
  send(h, make, d->a_ptr);
  return d;
}

TEST_F(SasGeo, NewFaceTakesTheFirstGroupPropertyAndEmptyLists)
{
  Face *f = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  // A real number must come back first; with -1 on both sides the next comparison would agree and
  // prove nothing.
  ASSERT_GE(gas_ValidGPNum(), 0);
  EXPECT_EQ(num(send(sas_geo_face, GET_GPNUM, f->a_ptr)), gas_ValidGPNum());
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, f->a_ptr)), -1);
  EXPECT_EQ(num(send(sas_geo_face, GET_RIVET_ORTNUM, f->a_ptr)), -1);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, f->a_ptr)), 0);
  // Free slots read -1 even though the count is already 0, so a reader of the slots needs no
  // separate check of the count.
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(num(send(sas_geo_face, GET_BC, f->a_ptr, i)), -1);
  Edge *e = at_geo(new_edge(), sas_edge, MAKE_GEO_EDGE);
  EXPECT_EQ(num(send(sas_geo_edge, GET_CRKNUM, e->a_ptr)), -1);
  EXPECT_EQ(num(send(sas_geo_edge, TST_SPLIT_GE, e->a_ptr)), 0);
}

TEST_F(SasGeo, BoundaryConditionListsFillDeleteAndClear)
{
  Edge *e = at_geo(new_edge(), sas_edge, MAKE_GEO_EDGE);
  // This is the GEO record below the edge's general attribute. ADD_BC answers with it when the
  // number went in, and with null when it did not.
  char *lr = gen<Edge_attrib>(e)->data;
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(send(sas_geo_edge, ADD_BC, e->a_ptr, 10 + i), lr);
  // 10 to 15 have taken all six slots, so a seventh number is refused and the count stays at 6.
  EXPECT_EQ(send(sas_geo_edge, ADD_BC, e->a_ptr, 99), nullptr);
  EXPECT_EQ(num(send(sas_geo_edge, GET_NUMBC, e->a_ptr)), 6);
  EXPECT_EQ(num(send(sas_geo_edge, GET_BC, e->a_ptr, 6)), -1); // outside the slots
  // The edge is used again as a target further down, where the counts are right only if its list
  // starts empty.
  EXPECT_EQ(num(send(sas_geo_edge, CLEAR_BC, e->a_ptr)), 0);
  EXPECT_EQ(num(send(sas_geo_edge, GET_NUMBC, e->a_ptr)), 0);

  // 4, 7, 4 less 4 leaves 7 alone; deleting a number not in the list changes nothing.
  Model *m = new_model();
  send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  Vertex *v = at_geo(new_vertex(), sas_vertex, MAKE_GEO_VERTEX);
  struct Target {
    Sas_handler h;
    char *rec;
  };
  for (Target t : {Target{sas_geo_model, m->a_ptr}, Target{sas_geo_vertex, v->a_ptr},
                   Target{sas_geo_edge, e->a_ptr}}) {
    // The second 4 is accepted as a duplicate, so the list holds three entries. DEL_BC then takes
    // out both 4s and moves 7 from slot 1 to slot 0, leaving slots 1 to 5 at -1.
    for (int n : {4, 7, 4})
      send(t.h, ADD_BC, t.rec, n);
    send(t.h, DEL_BC, t.rec, 4);
    EXPECT_EQ(num(send(t.h, GET_NUMBC, t.rec)), 1);
    EXPECT_EQ(num(send(t.h, GET_BC, t.rec, 0)), 7);
    for (int i = 1; i < 6; i++)
      EXPECT_EQ(num(send(t.h, GET_BC, t.rec, i)), -1);
    send(t.h, DEL_BC, t.rec, 5);
    EXPECT_EQ(num(send(t.h, GET_NUMBC, t.rec)), 1);
  }
}

TEST_F(SasGeo, NumbersAnglesAndModelBoxRoundTrip)
{
  Face *f = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  const float angle = 30.0f;
  float out = 0.0f;
  // The angle travels by address in both directions. GET_ROTANG writes it through the pointer and
  // returns the record, unlike the integer requests below, whose answer is the return value
  // itself.
  send(sas_geo_face, SET_ROTANG, f->a_ptr, arg(&angle));
  EXPECT_EQ(send(sas_geo_face, GET_ROTANG, f->a_ptr, arg(&out)), gen<Face_attrib>(f)->data);
  EXPECT_EQ(out, 30.0f);
  struct Pair {
    Sas_message set, get;
  };
  int value = 3;
  for (Pair p : {Pair{SET_GPNUM, GET_GPNUM}, Pair{SET_CRKNUM, GET_CRKNUM}, Pair{SET_TMPL, GET_TMPL},
                 Pair{SET_RETAIN, GET_RETAIN}, Pair{SET_RIVET_ORTNUM, GET_RIVET_ORTNUM},
                 Pair{SET_OPPOSITE, GET_OPPOSITE}}) {
    // The value goes up before each send, so the six pairs store 4 to 9. A getter that read the
    // field of an earlier pair would return a smaller number and fail.
    send(sas_geo_face, p.set, f->a_ptr, ++value);
    EXPECT_EQ(num(send(sas_geo_face, p.get, f->a_ptr)), value) << p.set;
  }
  Region *r = new_region();
  send(sas_region, MAKE_GEO_REGION, r->a_ptr);
  send(sas_geo_region, SET_MATNUM, r->a_ptr, 12);
  EXPECT_EQ(num(send(sas_geo_region, GET_MATNUM, r->a_ptr)), 12);
  // Only the address of this region is compared; the link is stored and handed back as it is.
  Region *below = reinterpret_cast<Region *>(red_desc_alloc(REGION));
  send(sas_geo_region, SET_G_D_PTR, r->a_ptr, arg(below));
  EXPECT_EQ(send(sas_geo_region, GET_G_D_PTR, r->a_ptr), reinterpret_cast<char *>(below));

  Model *m = new_model();
  send(sas_model, MAKE_GEO_MODEL, m->a_ptr);
  // All six bounds differ, so two exchanged slots would show up.
  const float box[6] = {-1, 1, -2, 2, -3, 3};
  float got[6] = {};
  send(sas_geo_model, SET_GMODEL_BOX, m->a_ptr, arg(box));
  send(sas_geo_model, GET_GMODEL_BOX, m->a_ptr, arg(got));
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(got[i], box[i]);
}

TEST_F(SasGeo, CopyAttributeTakesTheNumbersAndListOnly)
{
  Face *a = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  Face *b = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  send(sas_geo_face, SET_GPNUM, a->a_ptr, 5);
  send(sas_geo_face, SET_CRKNUM, a->a_ptr, 2);
  send(sas_geo_face, SET_RIVET_ORTNUM, a->a_ptr, 8);
  send(sas_geo_face, ADD_BC, a->a_ptr, 41);
  // SET_TMPL goes to the source only and SET_RETAIN to the destination only. After the copy b
  // still has TMPL 0 and RETAIN 1, which shows that neither field was carried over.
  send(sas_geo_face, SET_TMPL, a->a_ptr, 1);
  send(sas_geo_face, SET_RETAIN, b->a_ptr, 1);
  // The receiver is the destination, and the argument is the source's record, not its Face.
  send(sas_geo_face, CPY_ATTRIBUTE, b->a_ptr, arg(a->a_ptr));
  EXPECT_EQ(num(send(sas_geo_face, GET_GPNUM, b->a_ptr)), 5);
  EXPECT_EQ(num(send(sas_geo_face, GET_CRKNUM, b->a_ptr)), 2);
  EXPECT_EQ(num(send(sas_geo_face, GET_RIVET_ORTNUM, b->a_ptr)), 8);
  EXPECT_EQ(num(send(sas_geo_face, GET_BC, b->a_ptr, 0)), 41);
  EXPECT_EQ(num(send(sas_geo_face, GET_TMPL, b->a_ptr)), 0);
  EXPECT_EQ(num(send(sas_geo_face, GET_RETAIN, b->a_ptr)), 1);
}

// A crack pair of GEO faces, with SDM faces below: the second SDM face is the first's mate.
struct FacePair {
  // The sdm faces are not raised to the GEO level; they serve as targets for the downward link.
  // sdm_lone is left without a mate on purpose.
  Face *main, *other, *sdm, *sdm_mate, *sdm_lone;
};

FacePair
geo_face_pair(void)
{
  FacePair p;
  p.main = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  p.other = at_geo(new_face(), sas_face, MAKE_GEO_FACE);
  // The face named first becomes the main side, the one whose requests are repeated on the other.
  crack_pair(sas_face, p.main->a_ptr, p.other->a_ptr, p.main, p.other, 1);
  p.sdm = new_face();
  p.sdm_mate = new_face();
  p.sdm_lone = new_face();
  // SET_MATE takes the Face itself as its argument, while the receiver is given by its record.
  send(sas_face, SET_MATE, p.sdm->a_ptr, arg(p.sdm_mate));
  return p;
}

TEST_F(SasGeo, MateRepeatsListChangesAndLinksButNotNumbers)
{
  FacePair p = geo_face_pair();
  char *m = p.main->a_ptr, *o = p.other->a_ptr;
  send(sas_geo_face, ADD_BC, m, 3);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, o)), 1);
  EXPECT_EQ(num(send(sas_geo_face, GET_BC, o, 0)), 3);
  send(sas_geo_face, DEL_BC, m, 3);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, o)), 0);
  send(sas_geo_face, SET_GPNUM, m, 9);
  EXPECT_NE(num(send(sas_geo_face, GET_GPNUM, o)), 9);
  // The 1 reaches both lists, but CLEAR_BC empties only the main one, so the other side still
  // counts 1. This also leaves the main list empty for the last check of the test.
  send(sas_geo_face, ADD_BC, m, 1);
  send(sas_geo_face, CLEAR_BC, m);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, o)), 1);

  // The other side gets the mate of the linked face, not the face itself: sdm becomes sdm_mate.
  // For sdm_lone, which has no mate, the earlier link is replaced by null and does not linger.
  send(sas_geo_face, SET_G_D_PTR, m, arg(p.sdm));
  EXPECT_EQ(send(sas_geo_face, GET_G_D_PTR, o), reinterpret_cast<char *>(p.sdm_mate));
  send(sas_geo_face, SET_G_D_PTR, m, arg(p.sdm_lone));
  EXPECT_EQ(send(sas_geo_face, GET_G_D_PTR, o), nullptr);

  // Changes on the other side stay there.
  send(sas_geo_face, ADD_BC, o, 6);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, m)), 0);
}

TEST_F(SasGeo, FullListOnTheMainSideIsNotRepeated)
{
  FacePair p = geo_face_pair();
  for (int i = 0; i < 6; i++)
    send(sas_geo_face, ADD_BC, p.main->a_ptr, i);
  // The six adds filled both lists. Deleting 0 on the other side frees a slot there and leaves the
  // main list full, so the refused 77 would have had room on the mate if it were passed on.
  send(sas_geo_face, DEL_BC, p.other->a_ptr, 0);
  ASSERT_EQ(num(send(sas_geo_face, GET_NUMBC, p.other->a_ptr)), 5);
  EXPECT_EQ(send(sas_geo_face, ADD_BC, p.main->a_ptr, 77), nullptr);
  EXPECT_EQ(num(send(sas_geo_face, GET_NUMBC, p.other->a_ptr)), 5);
}

TEST_F(SasGeo, SplitLinksGoToTheMateAsMates)
{
  Edge *e = at_geo(new_edge(), sas_edge, MAKE_GEO_EDGE);
  Edge *em = at_geo(new_edge(), sas_edge, MAKE_GEO_EDGE);
  crack_pair(sas_edge, e->a_ptr, em->a_ptr, e, em, 1);
  FacePair p = geo_face_pair();
  // The first face is null and stays null on the mate, while main turns into other in the second
  // place. The split flag is repeated along with the links.
  send(sas_geo_edge, SET_SPLIT_GE, e->a_ptr, 0, arg(p.main));
  EXPECT_EQ(num(send(sas_geo_edge, TST_SPLIT_GE, em->a_ptr)), 1);
  EXPECT_EQ(send(sas_geo_edge, GET_GE_GF0, em->a_ptr), nullptr);
  EXPECT_EQ(send(sas_geo_edge, GET_GE_GF1, em->a_ptr), reinterpret_cast<char *>(p.other));
  send(sas_geo_edge, SET_GE_GF0, e->a_ptr, arg(p.main));
  EXPECT_EQ(send(sas_geo_edge, GET_GE_GF0, em->a_ptr), reinterpret_cast<char *>(p.other));
  send(sas_geo_edge, CLR_SPLIT_GE, e->a_ptr);
  EXPECT_EQ(num(send(sas_geo_edge, TST_SPLIT_GE, em->a_ptr)), 0);
  EXPECT_EQ(send(sas_geo_edge, GET_GE_GF1, em->a_ptr), nullptr);

  Vertex *v = at_geo(new_vertex(), sas_vertex, MAKE_GEO_VERTEX);
  Vertex *vm = at_geo(new_vertex(), sas_vertex, MAKE_GEO_VERTEX);
  crack_pair(sas_vertex, v->a_ptr, vm->a_ptr, v, vm, 1);
  // Each edge is replaced by its own mate, so the pair (e, em) arrives at the mate vertex as (em,
  // e). This needs the edge pair above to be linked in both directions.
  send(sas_geo_vertex, SET_SPLIT_GV, v->a_ptr, arg(e), arg(em));
  EXPECT_EQ(send(sas_geo_vertex, GET_GV_GE0, vm->a_ptr), reinterpret_cast<char *>(em));
  EXPECT_EQ(send(sas_geo_vertex, GET_GV_GE1, vm->a_ptr), reinterpret_cast<char *>(e));
}

TEST_F(SasGeo, EdgeFaceLinksAreConvertedOnlyWhileSplit)
{
  Edge *e = at_geo(new_edge(), sas_edge, MAKE_GEO_EDGE);
  Face *f0 = new_face(), *f1 = new_face();
  Geoedge_attr *r = reinterpret_cast<Geoedge_attr *>(gen<Edge_attrib>(e)->data);
  send(sas_geo_edge, SET_SPLIT_GE, e->a_ptr, arg(f0), arg(f1));
  // The conversion requests take the GEO record, not the edge's a_ptr. Between CTXT_FREE and
  // CTXT_FULL the link fields hold the faces' cnt numbers and must not be followed as pointers.
  send(sas_geo_edge, CTXT_FREE, r);
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->gf0_ptr), f0->cnt);
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->gf1_ptr), f1->cnt);
  send(sas_geo_edge, CTXT_FULL, r, DOING_INPUT);
  EXPECT_EQ(r->gf0_ptr, f0);
  EXPECT_EQ(r->gf1_ptr, f1);

  // The flag is cleared directly in the record, because CLR_SPLIT_GE would drop the links too.
  // With the flag at 0 the conversion passes over both fields and they keep their addresses.
  r->split_flag = 0;
  send(sas_geo_edge, CTXT_FREE, r);
  EXPECT_EQ(r->gf0_ptr, f0);
  EXPECT_EQ(r->de_ptr, nullptr);
}

} // namespace
