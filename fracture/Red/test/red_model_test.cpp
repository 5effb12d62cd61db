// The model ring, the current model, levels, the model stack and the iteration cursors.

#include "Gbl/gbl_vldrcurr.h"
#include "Red/red_int.h"
#include "Red/test/red_test_util.h"

#include <vector>

namespace {

using RedModel = RedTest;

template <class T>
std::vector<T *>
walk(Desc_type type)
{
  std::vector<T *> out;
  T *first = reinterpret_cast<T *>(red_g_b(FIRST, type));
  for (T *x = first; x;) {
    out.push_back(x);
    x = reinterpret_cast<T *>(red_g_b(NEXT, type));
    if (x == first || out.size() > 100)
      break;
  }
  return out;
}

Model *
current(void)
{
  Model *m;
  red_getcurrmodel(&m);
  return m;
}

// The five level models, made from GEO to MSH; MSH is made last and is current.
std::vector<Model *>
five_levels(void)
{
  std::vector<Model *> ms;
  for (M_sub_type l : {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL})
    ms.push_back(red_test_model(l));
  return ms;
}

TEST_F(RedModel, NewestModelIsTheEntryAndTheWalkGoesToTheOldest)
{
  EXPECT_EQ(red_i_emptydb(), 1);
  Model *a = red_test_model(GEO_MODEL);
  Model *b = red_test_model(SDM_MODEL);
  Model *c = red_test_model(SRG_MODEL);
  EXPECT_EQ(red_st.head.model, c);
  EXPECT_EQ(current(), c);
  EXPECT_EQ(walk<Model>(MODEL), (std::vector<Model *>{c, b, a}));
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(NEXT, MODEL)), b); // the walk ended back at c
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(LAST, MODEL)), a);
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(PREVIOUS, MODEL)), b);
  EXPECT_EQ(red_i_emptydb(), 0);
}

TEST_F(RedModel, MakeAndKillMarkTheProgramState)
{
  red_test_model(GEO_MODEL);
  int type = 3, got = 0;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  gbl_vldrcurr(SET_AIT_VALID, 0, 0);
  std::string out = stdout_of([] { EXPECT_EQ(red_make(static_cast<Desc_type>(11)), nullptr); });
  EXPECT_NE(out.find("RED-W-WRNG_MK_DESC   red_make: do not know how to make descriptor of "
                     "type [  11  ]"),
            std::string::npos)
      << out;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&got), 0);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);
  EXPECT_EQ(gbl_vldrcurr(TST_AIT_VALID, 0, 0), 0);

  char *f = red_make(FACE);
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  gbl_vldrcurr(CLR_CHANGES_MADE, 0, 0);
  red_kill(FACE, f);
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&got), 0);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(gbl_vldrcurr(TST_CHANGES_MADE, 0, 0), 1);
  out = stdout_of([] { red_kill(static_cast<Desc_type>(12), nullptr); });
  EXPECT_NE(out.find("RED-W-WRNG_KL_DESC"), std::string::npos);
}

TEST_F(RedModel, RingMembersJoinInFrontAndLeaveCleanly)
{
  red_test_model(GEO_MODEL);
  Face *f1 = reinterpret_cast<Face *>(red_make(FACE));
  Face *f2 = reinterpret_cast<Face *>(red_make(FACE));
  Face *f3 = reinterpret_cast<Face *>(red_make(FACE));
  EXPECT_EQ(walk<Face>(FACE), (std::vector<Face *>{f3, f2, f1}));
  red_kill(FACE, reinterpret_cast<char *>(f3)); // the entry moves on
  EXPECT_EQ(current()->mf_ptr, f2);
  EXPECT_EQ(walk<Face>(FACE), (std::vector<Face *>{f2, f1}));
  red_kill(FACE, reinterpret_cast<char *>(f1));
  EXPECT_EQ(f2->f_next, f2);
  EXPECT_EQ(f2->f_last, f2);
  red_kill(FACE, reinterpret_cast<char *>(f2));
  EXPECT_EQ(current()->mf_ptr, nullptr);
  std::string out = stdout_of([] { EXPECT_EQ(red_g_b(FIRST, FACE), nullptr); });
  EXPECT_EQ(out, "dll_query : empty list\n");
}

TEST_F(RedModel, IterationStepsAndRefusals)
{
  Model *m = red_test_model(GEO_MODEL);
  // Regions join no ring in red_make: link three by hand.
  Region *r[3];
  for (Region *&x : r) {
    x = reinterpret_cast<Region *>(red_make(REGION));
    x->rm_ptr = m;
  }
  for (int i = 0; i < 3; i++) {
    r[i]->mr_next = r[(i + 1) % 3];
    r[i]->mr_last = r[(i + 2) % 3];
  }
  m->mr_ptr = r[0];
  EXPECT_EQ(reinterpret_cast<Region *>(red_g_b(NEXT, REGION)), r[0]); // fresh cursor
  EXPECT_EQ(reinterpret_cast<Region *>(red_g_b(NEXT, REGION)), r[1]);
  EXPECT_EQ(reinterpret_cast<Region *>(red_g_b(NEXT, REGION)), r[2]);
  EXPECT_EQ(reinterpret_cast<Region *>(red_g_b(NEXT, REGION)), r[0]);
  EXPECT_EQ(reinterpret_cast<Region *>(red_g_b(static_cast<Query_type>(7), REGION)), r[0]);

  std::string out = stdout_of([] { EXPECT_EQ(red_g_b(FIRST, SHELL), nullptr); });
  EXPECT_NE(out.find("RED-W-WRNG_GB_TYPE   red_g_b : do not know how to query for type [  2  ]"),
            std::string::npos)
      << out;
  red_test_model(GEN_MODEL); // a model without level
  out = stdout_of([] { EXPECT_EQ(red_g_b(FIRST, FACE), nullptr); });
  EXPECT_NE(out.find("RED-W-WRNG_GB_MODTYPE   red_g_b : wrong model type [  0  ]"),
            std::string::npos)
      << out;
}

TEST_F(RedModel, SetmodelSwitchesByLevelAndRefusesWhatIsNotThere)
{
  std::string out = stdout_of([] { red_setmodel(GEO_MODEL); });
  EXPECT_NE(out.find("RED-W-NOT_INITIALIZED"), std::string::npos);

  Model *geo = red_test_model(GEO_MODEL);
  Model *sdm = red_test_model(SDM_MODEL);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(current(), geo);
  EXPECT_EQ(red_st.curqlev, 1u);
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(current(), sdm);
  EXPECT_EQ(red_st.curqlev, 2u);

  // Already current: the query level stays as it was set since.
  red_set_qlevel(7);
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(red_st.curqlev, 7u);

  out = stdout_of([] { red_setmodel(MSH_MODEL); });
  EXPECT_NE(out.find("RED-W-NO_SM_MODEL   red_setmodel : Cannot set this model type."),
            std::string::npos)
      << out;
  EXPECT_EQ(current(), sdm);

  red_set_qlevel(9);
  EXPECT_EQ(red_st.curqlev, 9u);
  EXPECT_DEATH(red_set_qlevel(10), "");
}

TEST_F(RedModel, PushAndPopBracketWorkOnAnotherLevel)
{
  std::vector<Model *> ms = five_levels();
  ASSERT_EQ(current(), ms[4]);
  EXPECT_EQ(walk<Model>(MODEL).size(), 5u);
  for (int i = 0; i < 5; i++) {
    redPushModel();
    red_setmodel(static_cast<M_sub_type>(i + 1));
    EXPECT_EQ(current(), ms[i]);
  }
  EXPECT_EQ(red_model_stack_capacity(), 8);
  // Popped in reverse: SDV, SRG, SDM, GEO, then the MSH model current before the first push.
  for (int i = 3; i >= 0; i--) {
    redPopModel();
    EXPECT_EQ(current(), ms[i]);
  }
  redPopModel();
  EXPECT_EQ(current(), ms[4]);
  EXPECT_EQ(red_model_stack_depth(), 0);
  redPopModel(); // empty: nothing happens
  EXPECT_EQ(current(), ms[4]);
}

TEST_F(RedModel, CursorsOfOneLevelSurviveWorkOnAnother)
{
  std::vector<Model *> ms = five_levels();
  red_setmodel(GEO_MODEL);
  Face *g[3];
  for (Face *&f : g)
    f = reinterpret_cast<Face *>(red_make(FACE));
  red_setmodel(SDM_MODEL);
  for (int i = 0; i < 2; i++)
    red_make(FACE);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(reinterpret_cast<Face *>(red_g_b(FIRST, FACE)), g[2]);
  // A bracketed walk at the SDM level in the middle of the GEO walk.
  redPushModel();
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(walk<Face>(FACE).size(), 2u);
  redPopModel();
  EXPECT_EQ(reinterpret_cast<Face *>(red_g_b(NEXT, FACE)), g[1]);
  EXPECT_EQ(reinterpret_cast<Face *>(red_g_b(NEXT, FACE)), g[0]);
}

TEST_F(RedModel, ALevelSwitchInsideAModelWalkMovesTheSharedCursor)
{
  // Why a model walk must not switch levels: red_setmodel walks the models with the same
  // cursor, so the outer walk continues from wherever the switch stopped.
  std::vector<Model *> ms = five_levels(); // ring from the entry: MSH, SDV, SRG, SDM, GEO
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(FIRST, MODEL)), ms[4]);
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(NEXT, MODEL)), ms[3]);
  red_setmodel(GEO_MODEL);                                           // found at the end of the ring
  EXPECT_EQ(reinterpret_cast<Model *>(red_g_b(NEXT, MODEL)), ms[4]); // not SRG: back at the entry
}

TEST_F(RedModel, KillingTheCurrentModelLeavesNoCurrentModel)
{
  Model *geo = red_test_model(GEO_MODEL);
  Model *sdm = red_test_model(SDM_MODEL);
  red_kill(MODEL, reinterpret_cast<char *>(sdm));
  EXPECT_EQ(red_i_emptydb(), 1);
  EXPECT_EQ(red_st.head.model, geo);
  EXPECT_EQ(geo->m_next, geo);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(current(), geo);
  red_kill(MODEL, reinterpret_cast<char *>(geo));
  EXPECT_EQ(red_st.head.model, nullptr);
}

} // namespace
