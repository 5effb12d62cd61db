// Subdomain, subregion and subdivision records: level, base and mate dispatch.

#include "Sas/test/sas_test_util.h"

#include <unistd.h>

namespace {

using SasLevels = SasTest;

// Sends requests to the handlers of single levels and checks what the level records hold
// afterwards. A record is made through the generic handler of its kind, such as sas_face with
// MAKE_SDM_FACE; the level handler then answers requests on the same a_ptr. Most tests build a
// crack pair with level_pair, send a change to its main entity and read the other one to see
// whether the change was repeated there. The links they pass come mostly from mates, whose two
// entities name each other, so a repeated link can be told from a copied one.
char *
ch(const void *p)
{
  // send returns char *, so the address is brought to that type; the tests compare addresses, not
  // what they point to.
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

// A crack pair of entities of one kind at one level, with a pair of entities of another kind
// (mates of each other) for the arguments.
template <class D> struct Pair {
  D *main, *other;
};

// Both entities get their level record before the pair is joined, so a request repeated from main
// finds a record to change on other. The order of the arguments to crack_pair matters: main is the
// side the tests send to.
template <class D>
Pair<D>
level_pair(D *(*make)(void), Sas_handler generic, Sas_message level_make)
{
  Pair<D> p{make(), make()};
  send(generic, level_make, p.main->a_ptr);
  send(generic, level_make, p.other->a_ptr);
  crack_pair(generic, p.main->a_ptr, p.other->a_ptr, p.main, p.other, 1);
  return p;
}

// Sets the mate links in both directions without making a crack pair or a level record. When a
// request with main as its link is repeated, the far side can then store other.
template <class D>
Pair<D>
mates(D *(*make)(void), Sas_handler generic)
{
  Pair<D> p{make(), make()};
  send(generic, SET_MATE, p.main->a_ptr, arg(p.other));
  send(generic, SET_MATE, p.other->a_ptr, arg(p.main));
  return p;
}

// The unset value differs by field: 0 for the BEM domain number but -1 for the FEM one. Clearing
// the BEM number must bring back the same 0 that a new record has.
TEST_F(SasLevels, NewRecordsHaveTheirDefaults)
{
  Region *r = new_region();
  send(sas_region, MAKE_SDM_REGION, r->a_ptr);
  EXPECT_EQ(num(send(sas_sdm_region, GET_BEMDOMAIN_NUM, r->a_ptr)), 0);
  EXPECT_EQ(num(send(sas_sdm_region, GET_FEMDOMAIN_NUM, r->a_ptr)), -1);
  send(sas_sdm_region, SET_BEMDOMAIN_NUM, r->a_ptr, 4);
  send(sas_sdm_region, CLR_BEMDOMAIN_NUM, r->a_ptr);
  EXPECT_EQ(num(send(sas_sdm_region, GET_BEMDOMAIN_NUM, r->a_ptr)), 0);

  Edge *e = new_edge();
  send(sas_edge, MAKE_SRG_EDGE, e->a_ptr);
  EXPECT_EQ(num(send(sas_srg_edge, GET_NSEG_SE, e->a_ptr)), 1);
  EXPECT_EQ(num(send(sas_srg_edge, TST_MINSUBDV_SE, e->a_ptr)), 1);
  // The ratio is answered as the address of a float, so it is read through the pointer instead of
  // with num.
  EXPECT_EQ(*reinterpret_cast<float *>(send(sas_srg_edge, GET_RATIO_SE, e->a_ptr)), 1.0f);
  EXPECT_EQ(num(send(sas_srg_edge, GET_S_UPPTR, e->a_ptr)), EDGE);

  Vertex *v = new_vertex();
  send(sas_vertex, MAKE_SDV_VERTEX, v->a_ptr);
  // The flag starts at 0 on an SDV vertex, while the similar one on the SRG edge above starts at
  // 1.
  EXPECT_EQ(num(send(sas_sdv_vertex, TST_MINSUBDV_VV, v->a_ptr)), 0);
  send(sas_sdv_vertex, SET_MINSUBDV_VV, v->a_ptr);
  EXPECT_EQ(num(send(sas_sdv_vertex, TST_MINSUBDV_VV, v->a_ptr)), 1);
}

TEST_F(SasLevels, BaseHandlersAnswerTheLinksOfEveryKind)
{
  struct Case {
    Sas_handler generic, level;
    Sas_message make, set0, set1, get0, get1;
  };
  const Case cases[] = {
      {sas_region, sas_sdm_region, MAKE_SDM_REGION, SET_D_S_PTR, SET_D_G_PTR, GET_D_S_PTR,
       GET_D_G_PTR},
      {sas_face, sas_sdm_face, MAKE_SDM_FACE, SET_D_S_PTR, SET_D_G_PTR, GET_D_S_PTR, GET_D_G_PTR},
      {sas_region, sas_srg_region, MAKE_SRG_REGION, SET_S_V_PTR, SET_S_D_PTR, GET_S_V_PTR,
       GET_S_D_PTR},
      {sas_face, sas_srg_face, MAKE_SRG_FACE, SET_S_V_PTR, SET_S_D_PTR, GET_S_V_PTR, GET_S_D_PTR},
      {sas_region, sas_sdv_region, MAKE_SDV_REGION, SET_V_M_PTR, SET_V_S_PTR, GET_V_M_PTR,
       GET_V_S_PTR},
      {sas_face, sas_sdv_face, MAKE_SDV_FACE, SET_V_M_PTR, SET_V_S_PTR, GET_V_M_PTR, GET_V_S_PTR},
  };
  // Two different addresses, so a handler that mixed up its two links would fail the reads below.
  int dummy[2];
  for (const Case &c : cases) {
    // The rows hold only regions and faces, so anything but sas_region means a face. A row for
    // another kind would need a new branch here.
    char *g = c.generic == sas_region ? new_region()->a_ptr : new_face()->a_ptr;
    char *lr = send(c.generic, c.make, g);
    // A set request answers with the level record itself, the same pointer the make request gave.
    EXPECT_EQ(send(c.level, c.set0, g, arg(&dummy[0])), lr);
    EXPECT_EQ(send(c.level, c.set1, g, arg(&dummy[1])), lr);
    // Read only after both links are set, which also shows that the second request left the first
    // link alone.
    EXPECT_EQ(send(c.level, c.get0, g), ch(&dummy[0])) << c.make;
    EXPECT_EQ(send(c.level, c.get1, g), ch(&dummy[1])) << c.make;
  }
}

TEST_F(SasLevels, UpLinksStoreTheKindAndTheListedEntitiesOnly)
{
  Pair<Face> sdm = level_pair(new_face, sas_face, MAKE_SDM_FACE);
  Pair<Face> geo = mates(new_face, sas_face);
  Region *region = new_region();

  // With REGION the link reaches main alone; other keeps the kind FACE and the null link it was
  // made with.
  send(sas_sdm_face, SET_D_UPPTR, sdm.main->a_ptr, REGION, arg(region));
  EXPECT_EQ(send(sas_sdm_face, GET_D_G_PTR, sdm.main->a_ptr), ch(region));
  EXPECT_EQ(num(send(sas_sdm_face, GET_D_UPPTR, sdm.other->a_ptr)), FACE); // not repeated
  EXPECT_EQ(send(sas_sdm_face, GET_D_G_PTR, sdm.other->a_ptr), nullptr);

  // With FACE the request is repeated, and the far side gets the mate of the argument: main is
  // linked to geo.main, other to geo.other.
  send(sas_sdm_face, SET_D_UPPTR, sdm.main->a_ptr, FACE, arg(geo.main));
  EXPECT_EQ(send(sas_sdm_face, GET_D_G_PTR, sdm.other->a_ptr), ch(geo.other));
  EXPECT_EQ(num(send(sas_sdm_face, GET_D_UPPTR, sdm.other->a_ptr)), FACE);

  // Another kind changes the kind only.
  send(sas_sdm_face, SET_D_UPPTR, sdm.main->a_ptr, VERTEX, arg(region));
  EXPECT_EQ(num(send(sas_sdm_face, GET_D_UPPTR, sdm.main->a_ptr)), VERTEX);
  // The link is still geo.main from the FACE request, although the kind now reads VERTEX and
  // region was passed.
  EXPECT_EQ(send(sas_sdm_face, GET_D_G_PTR, sdm.main->a_ptr), ch(geo.main));
}

TEST_F(SasLevels, LinksAnsweredByTheBaseAreNeverRepeated)
{
  Pair<Vertex> sdv = level_pair(new_vertex, sas_vertex, MAKE_SDV_VERTEX);
  Pair<Vertex> srg = mates(new_vertex, sas_vertex);
  // The kind is set with a null entity first, so the checks can show that SET_V_S_PTR fills in the
  // link and leaves EDGE as the kind.
  send(sas_sdv_vertex, SET_V_UPPTR, sdv.main->a_ptr, EDGE, 0);
  send(sas_sdv_vertex, SET_V_S_PTR, sdv.main->a_ptr, arg(srg.main));
  EXPECT_EQ(send(sas_sdv_vertex, GET_V_S_PTR, sdv.main->a_ptr), ch(srg.main));
  EXPECT_EQ(num(send(sas_sdv_vertex, GET_V_UPPTR, sdv.main->a_ptr)), EDGE);
  EXPECT_EQ(send(sas_sdv_vertex, GET_V_S_PTR, sdv.other->a_ptr), nullptr);

  // The face handler answers the same request itself, and repeats it.
  Pair<Face> sdvf = level_pair(new_face, sas_face, MAKE_SDV_FACE);
  Pair<Face> srgf = mates(new_face, sas_face);
  send(sas_sdv_face, SET_V_S_PTR, sdvf.main->a_ptr, arg(srgf.main));
  EXPECT_EQ(send(sas_sdv_face, GET_V_S_PTR, sdvf.other->a_ptr), ch(srgf.other));

  Pair<Edge> sdme = level_pair(new_edge, sas_edge, MAKE_SDM_EDGE);
  Pair<Edge> geoe = mates(new_edge, sas_edge);
  // On the SDM edge the two links differ: SET_D_G_PTR stays on main, while SET_D_S_PTR below is
  // repeated with the mate.
  send(sas_sdm_edge, SET_D_G_PTR, sdme.main->a_ptr, arg(geoe.main));
  EXPECT_EQ(send(sas_sdm_edge, GET_D_G_PTR, sdme.other->a_ptr), nullptr);
  send(sas_sdm_edge, SET_D_S_PTR, sdme.main->a_ptr, arg(geoe.main));
  EXPECT_EQ(send(sas_sdm_edge, GET_D_S_PTR, sdme.other->a_ptr), ch(geoe.other));
}

TEST_F(SasLevels, SplitMeshAndSubdivisionSettingsFollowTheTable)
{
  Pair<Edge> e = level_pair(new_edge, sas_edge, MAKE_SDM_EDGE);
  Pair<Face> f = mates(new_face, sas_face);
  send(sas_sdm_edge, SET_SPLIT_DE, e.main->a_ptr, arg(f.main), arg(f.other));
  EXPECT_EQ(num(send(sas_sdm_edge, TST_SPLIT_DE, e.other->a_ptr)), 1);
  // The faces went in as (main, other) and the far side holds (other, main), as each face gives
  // way to its mate.
  EXPECT_EQ(send(sas_sdm_edge, GET_DE_DF0, e.other->a_ptr), ch(f.other));
  EXPECT_EQ(send(sas_sdm_edge, GET_DE_DF1, e.other->a_ptr), ch(f.main));
  // Clearing the split is repeated too, unlike CLR_MESH_CLASS further down.
  send(sas_sdm_edge, CLR_SPLIT_DE, e.main->a_ptr);
  EXPECT_EQ(num(send(sas_sdm_edge, TST_SPLIT_DE, e.other->a_ptr)), 0);
  EXPECT_EQ(send(sas_sdm_edge, GET_DE_DF0, e.other->a_ptr), nullptr);

  Pair<Face> srg = level_pair(new_face, sas_face, MAKE_SRG_FACE);
  send(sas_srg_face, SET_MESH_CLASS, srg.main->a_ptr, 3);
  EXPECT_EQ(num(send(sas_srg_face, GET_MESH_CLASS, srg.other->a_ptr)), 3);
  send(sas_srg_face, CLR_MESH_CLASS, srg.main->a_ptr);
  EXPECT_EQ(num(send(sas_srg_face, GET_MESH_CLASS, srg.main->a_ptr)), 0);
  // Setting the class reached both sides but clearing it reached main alone, so the pair now holds
  // 0 and 3.
  EXPECT_EQ(num(send(sas_srg_face, GET_MESH_CLASS, srg.other->a_ptr)), 3);

  Pair<Edge> se = level_pair(new_edge, sas_edge, MAKE_SRG_EDGE);
  const float ratio = 1.5f;
  // The three values are the minimum-subdivision flag, the number of segments and the address of
  // the ratio. All three differ from the defaults 1, 1 and 1.0, so the reads on the other edge
  // prove the repeat.
  send(sas_srg_edge, SET_SUBDV_SE, se.main->a_ptr, 0, 6, arg(&ratio));
  EXPECT_EQ(num(send(sas_srg_edge, GET_NSEG_SE, se.other->a_ptr)), 6);
  EXPECT_EQ(num(send(sas_srg_edge, TST_MINSUBDV_SE, se.other->a_ptr)), 0);
  EXPECT_EQ(*reinterpret_cast<float *>(send(sas_srg_edge, GET_RATIO_SE, se.other->a_ptr)), 1.5f);

  Pair<Face> sdv = level_pair(new_face, sas_face, MAKE_SDV_FACE);
  send(sas_sdv_face, SET_MESH_FLAG, sdv.main->a_ptr);
  EXPECT_EQ(num(send(sas_sdv_face, TST_MESH_FLAG, sdv.other->a_ptr)), 1);
  // The region has no mate here; this checks only that its handler keeps the flag under the same
  // message as the face.
  Region *r = new_region();
  send(sas_region, MAKE_SDV_REGION, r->a_ptr);
  send(sas_sdv_region, SET_MESH_FLAG, r->a_ptr);
  EXPECT_EQ(num(send(sas_sdv_region, TST_MESH_FLAG, r->a_ptr)), 1);

  Pair<Vertex> sv = level_pair(new_vertex, sas_vertex, MAKE_SRG_VERTEX);
  Pair<Edge> ee = mates(new_edge, sas_edge);
  // The null second edge shows that places are kept and null stays null: the far side has the mate
  // in SE0 and nothing in SE1.
  send(sas_srg_vertex, SET_SPLIT_SV, sv.main->a_ptr, arg(ee.main), 0);
  EXPECT_EQ(send(sas_srg_vertex, GET_SV_SE0, sv.other->a_ptr), ch(ee.other));
  EXPECT_EQ(send(sas_srg_vertex, GET_SV_SE1, sv.other->a_ptr), nullptr);
}

TEST_F(SasLevels, UpLinksConvertByTheirKind)
{
  Vertex *v = new_vertex();
  send(sas_vertex, MAKE_SDM_VERTEX, v->a_ptr);
  // The level record hangs on the data field of the vertex's generic attribute. The conversion
  // requests below take this record, not the a_ptr.
  Sdmvert_attr *r = reinterpret_cast<Sdmvert_attr *>(gen<Vertex_attrib>(v)->data);
  Edge *e = reinterpret_cast<Edge *>(red_desc_alloc(EDGE));
  send(sas_sdm_vertex, SET_D_UPPTR, v->a_ptr, EDGE, arg(e));
  send(sas_sdm_vertex, CTXT_FREE, r);
  // After CTXT_FREE the pointer field holds the entity's cnt as a number and must not be followed
  // until CTXT_FULL has turned it back.
  EXPECT_EQ(reinterpret_cast<intptr_t>(r->up), e->cnt);
  send(sas_sdm_vertex, CTXT_FULL, r, DOING_INPUT);
  EXPECT_EQ(r->up, ch(e));

  // An SDV vertex converts up only for vertices and edges.
  Vertex *w = new_vertex();
  send(sas_vertex, MAKE_SDV_VERTEX, w->a_ptr);
  Sdvvert_attr *s = reinterpret_cast<Sdvvert_attr *>(gen<Vertex_attrib>(w)->data);
  Face *f = reinterpret_cast<Face *>(red_desc_alloc(FACE));
  send(sas_sdv_vertex, SET_V_UPPTR, w->a_ptr, FACE, arg(f)); // stores the kind only
  // Written directly, because the request above stored no entity for the kind FACE.
  s->up = ch(f);
  send(sas_sdv_vertex, CTXT_FREE, s);
  EXPECT_EQ(s->up, ch(f));
}

// EXPECT_DEATH matches what the child process writes to stderr, so stdout is sent there before the
// handler is called. The statement runs in the child, which leaves the test program's own stdout
// as it was.
void
on_stderr(Sas_handler h, Sas_message msg, const void *a1)
{
  dup2(STDERR_FILENO, STDOUT_FILENO);
  h(msg, reinterpret_cast<Sas_arg>(a1), 0, 0, 0);
}

// A request that the level handler of a kind doesn't answer ends in the base, so the text names
// sas_sdm or sas_srg and not the handler called. INSTANCE sent straight to the base gives a
// different text.
TEST_F(SasLevels, RequestsNoLevelAnswersEndInTheBase)
{
  Region *r = new_region();
  send(sas_region, MAKE_SDM_REGION, r->a_ptr);
  Face *f = new_face();
  send(sas_face, MAKE_SRG_FACE, f->a_ptr);
  EXPECT_DEATH(on_stderr(sas_sdm_region, CLR_FEMDOMAIN_NUM, r->a_ptr),
               "Invalid message passed to class : sas_sdm \n");
  EXPECT_DEATH(on_stderr(sas_srg_face, SET_S_UPPTR, f->a_ptr),
               "Invalid message passed to class : sas_srg \n");
  EXPECT_DEATH(on_stderr(sas_srg, INSTANCE, nullptr),
               "A subclass of the class sas_srgmust have method for message INSTANCE");
}

} // namespace
