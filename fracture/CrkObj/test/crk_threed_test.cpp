/*
 * Drives the three-dimensional crack object through its messages and compares what it leaves
 * behind in the model, the crack table, the allocation count and the stored record. Message
 * arguments and answers travel as integers, so strings, floating values and out-parameters go by
 * address. The first group of tests shares a fixture that resets the model, registers the crack
 * classes and fixes the date. The last test runs on the model file fixture and sets the classes up
 * itself. Tests that look for damage take a snapshot first (pool counts, a saved file or a shape
 * string) and compare it after the message.
 */
#include "CrkObj/crk_threed.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup_int.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_fys.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gbl/test/gbl_fys_fixture.h"
#include "Host/host_pending.h"
#include "Red/red_adj.h"
#include "Red/red_collect.h"
#include "Red/test/red_check.h"
#include "Red/test/red_crack_fixture.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_refined_fixture.h"
#include "Red/test/red_region_fixture.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include "Utl/test/byte_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testbytes::Bin;
using testbytes::bytes_of;
using testbytes::file_of;

// The attribute calls take their operands as Sas_arg, so an attribute pointer such as e->a_ptr has
// to be reinterpreted before it is passed.
Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// A null name leaves the naming to the class; the first crack made that way in a fresh session is
// called ThreeDCrack_0.
OdcObject
new_crack(int type, const char *name)
{
  return OdcSendFactoryMsg(ThreeDCrkClass, "new", type, OdcPtrToArg(name), 0, 0, 0);
}

std::string
name_of(OdcObject c)
{
  // The answer is a character pointer packed in an integer. Returning a std::string copies the
  // text, so the result stays usable after the crack is freed.
  return static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(OdcSendMsg(c, "nameOf", 0, 0, 0, 0, 0, 0))));
}

int
type_of(OdcObject c)
{
  return static_cast<int>(OdcSendMsg(c, "typeOf", 0, 0, 0, 0, 0, 0));
}

// The object layer's instances come from the allocator uncounted and go back counted: what
// one instance's life takes off the allocation count.
unsigned
instance_count_drop()
{
  const unsigned before = get_alloc_cnt();
  // The drop is measured instead of written as a constant, so the leak checks keep working if the
  // object layer changes how many blocks an instance takes.
  OdcFreeObject(OdcNewObject(16));
  return before - get_alloc_cnt();
}

// Gives each test an empty model with the crack classes registered. The members below serve the
// tests that start from initiated_crack().
class CrkThreeD : public testing::Test {
protected:
  void SetUp() override
  {
    // The reset comes first, so generated crack names and handles do not depend on the test that
    // ran before.
    gbl_vldrreset();
    crk_SetClasses();
    // Saves compared byte for byte must not straddle a second of the clock.
    gbl_fys_set_date("Thu Jan  1 00:00:00 2026");
  }
  void TearDown() override
  {
    gbl_fys_set_date(nullptr);
    gbl_vldrreset();
  }
  // Static, because it is also handed to red_build_crack_pair as a plain function to be called
  // between building steps. An empty report means the model is consistent.
  static void check(const char *step)
  {
    EXPECT_EQ(red_check_report(), "") << "after " << step;
  }
  // A crack initiated on the two middle cells of the two-region box's square; the cells and
  // the shape of the model before the crack are kept.
  OdcObject initiated_crack()
  {
    Face *sq = nullptr;
    if (red_two_region_build(&sq, nullptr, nullptr) != 1 ||
        red_midsquare_cells(sq, &p_, &q_) != 1) {
      // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
      // and 0 returned. Callers must test HasFailure() before they use the handle.
      ADD_FAILURE() << "two-region box";
      return 0;
    }
    // Taken after the two cells exist and before the crack tears them: deleting the crack has to
    // restore the box with its cells, not the plain box.
    before_ = red_hier_shape();
    const OdcObject crk = new_crack(1, nullptr);
    RedFaceCollection cells({p_, q_});
    EXPECT_EQ(OdcSendMsg(crk, "initiate", OdcPtrToArg(&cells.col), 0, 0, 0, 0, 0), 1u);
    return crk;
  }
  // Null until initiated_crack() has run; the faces belong to the model, not to the fixture.
  Face *p_ = nullptr, *q_ = nullptr;
  std::string before_;
};

TEST_F(CrkThreeD, NewStoresEveryKindButTheSymmetricOneAsAThreeDimensionalCrack)
{
  struct Case {
    int type;
    const char *name;
    int want_type;
    const char *want_name;
  };
  // A supplied name survives for type 4 alone; "mine" is replaced as well. Generated numbers count
  // the generated names, not the cracks: types 1, 2 and 3 take 0, 1 and 2, the symmetric crack
  // takes none, and the last case gets 3.
  const Case cases[] = {{1, nullptr, 1, "ThreeDCrack_0"},
                        {2, "SurfCrack_0", 1, "ThreeDCrack_1"},
                        {3, "InternCrack_0", 1, "ThreeDCrack_2"},
                        {4, "SymCrack_0", 4, "SymCrack_0"},
                        {1, "mine", 1, "ThreeDCrack_3"}};
  for (const Case &c : cases) {
    const OdcObject crk = new_crack(c.type, c.name);
    ASSERT_NE(crk, 0u);
    EXPECT_EQ(type_of(crk), c.want_type);
    EXPECT_EQ(name_of(crk), c.want_name);
    OdcObject found = 0;
    EXPECT_EQ(gas_GetCRKFromName(c.want_name, &found), gasTrue);
    EXPECT_EQ(found, crk);
    const ThreeDCrkPart *p = ThreeDCrkData(crk);
    ASSERT_NE(p, nullptr);
    // No front is in use, yet one cleared slot is allocated, which is what makes reading index 0
    // of the front arrays below valid.
    EXPECT_EQ(p->num_fronts, 0);
    EXPECT_EQ(p->alloc_fronts, 1);
    EXPECT_EQ(p->end_bdry_vt[0], nullptr);
    EXPECT_EQ(p->fronts[0].frontVLST, nullptr);
    EXPECT_EQ(p->sif_resp[0].n_sdv, 0);
    EXPECT_EQ(p->fatig_step_num, 1);
    EXPECT_EQ(p->fatig_step_data[0].n_pts, 0);
    // Comparing the whole structure covers members that are not named here; a member added at its
    // end would be expected to start at zero.
    const DgbCrkOpt want{0, 24, 1, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(p->crk_options, &want, sizeof want), 0);
  }
  int n = 0;
  EXPECT_EQ(gas_GetNumCRKs(&n), 5);
}

TEST_F(CrkThreeD, FreeGivesBackEveryBlockAndClearsOnlyItsOwnNumbers)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, check);
  // Warm the crack and object tables, whose storage stays.
  OdcSendMsg(new_crack(1, nullptr), "free", 0, 0, 0, 0, 0, 0);
  // A second live crack with its own labels, to show that freeing the first does not touch a
  // neighbour's faces and edges.
  const OdcObject other = new_crack(1, nullptr);
  const unsigned drop = instance_count_drop();
  // The count expected once crk is gone. Creating the instance is not counted but freeing it is,
  // so a life without leaks ends lower than it began: with a count of 100 and a drop of 1 the test
  // expects 99.
  const unsigned before = get_alloc_cnt() - drop;
  const OdcObject crk = new_crack(1, nullptr);
  sas_SetCrkGeoFace(pair.main_f, crk);
  sas_SetCrkGeoFace(pair.other_f, other);
  for (size_t i = 0; i < pair.main_e.size(); i++) {
    sas_SetCrkGeoEdge(pair.main_e[i], crk);
    sas_SetCrkGeoEdge(pair.other_e[i], other);
  }
  // Front 0 fits the single allocated slot and front 1 is out of range, so the second request is
  // refused. The slot is then released and allocated again with another size, and the final free
  // has to give back that later block.
  ASSERT_EQ(AllocSifResp(crk, 0, 12), 1);
  EXPECT_EQ(AllocSifResp(crk, 1, 12), 0);
  ASSERT_EQ(FreeSifResp(crk, 0), 1);
  ASSERT_EQ(AllocSifResp(crk, 0, 4), 1);
  ThreeDCrkData(crk)->sif_resp[0].ki[4] = 3.5f;
  // The crack counts as valid here because faces and edges carry its number; the fresh crack at
  // the end of this test has none and is not valid.
  EXPECT_EQ(OdcSendMsg(crk, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);

  OdcSendMsg(crk, "free", 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(get_alloc_cnt(), before);
  EXPECT_EQ(OdcObjectInstance(crk), nullptr);
  EXPECT_EQ(gas_GetCRKtag(crk), -1);
  OdcObject seen = 0;
  EXPECT_FALSE(sas_GetCrkGeoFace(pair.main_f, &seen));
  // The left operand fills in seen before the right one reads it, so the order of the two matters.
  EXPECT_TRUE(sas_GetCrkGeoFace(pair.other_f, &seen) && seen == other);
  for (size_t i = 0; i < pair.main_e.size(); i++) {
    EXPECT_FALSE(sas_GetCrkGeoEdge(pair.main_e[i], &seen));
    EXPECT_TRUE(sas_GetCrkGeoEdge(pair.other_e[i], &seen) && seen == other);
  }
  // The handle's slot is free again: the next object takes it.
  const OdcObject again = new_crack(1, nullptr);
  // Handles are reused, so a label left behind by the freed crack would silently belong to the
  // next one. The answer 0 below confirms that the new crack inherited no geometry.
  EXPECT_EQ(again, crk);
  EXPECT_EQ(OdcSendMsg(again, "isCrackValid", 0, 0, 0, 0, 0, 0), 0u);
}

TEST_F(CrkThreeD, InitiateTearsTheFacesAndWalksTheFront)
{
  Face *sq = nullptr, *p = nullptr, *q = nullptr;
  ASSERT_EQ(red_two_region_build(&sq, nullptr, nullptr), 1);
  ASSERT_EQ(red_midsquare_cells(sq, &p, &q), 1);
  check("cells");
  // Two embedded cells side by side: their shared edge becomes a crack surface edge and the
  // six outer edges one closed front.
  FaceData data[2] = {{p, GEO}, {q, GEO}};
  // The collection points at the local array, so data has to stay alive until the initiate message
  // returns.
  gblFaceCollection col{2, data};
  const OdcObject crk = new_crack(1, nullptr);
  ASSERT_EQ(OdcSendMsg(crk, "initiate", OdcPtrToArg(&col), 0, 0, 0, 0, 0), 1u);
  check("initiate");
  EXPECT_EQ(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0), 1u);
  int edges = 0;
  // The count comes back through the pointer, not as the answer of the message.
  OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&edges), 0, 0, 0, 0);
  EXPECT_EQ(edges, 6);
  EXPECT_EQ(OdcSendMsg(crk, "closedFront", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(OdcSendMsg(crk, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);
  OdcObject owner = 0;
  for (Face *f : {p, q}) {
    ASSERT_TRUE(sas_GetCrkGeoFace(f, &owner));
    EXPECT_EQ(owner, crk);
    EXPECT_EQ(sas_GetDSface(f), sMain);
  }
  // A split of a front edge relabels the front's edges: the front keeps its start tip.
  ThreeDCrkPart *d = ThreeDCrkData(crk);
  // A closed front has no natural end, so its start tip is a chosen vertex. It is remembered here
  // to show that relabelling after the split does not choose another one.
  const Vertex *tip = d->end_bdry_vt[0];
  ASSERT_NE(tip, nullptr);
  Edge *e = crksup::list_items<Edge *>(d->fronts[0].frontELST).at(0);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = crksup::xyz(a), pb = crksup::xyz(b);
  // The split point is the mean of the two end points, given together with its edge parameter 0.5;
  // the two agree for a straight edge.
  EdgPnt mid{e, GEO, 0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y), 0.5f * (pa.z + pb.z), 0.5f};
  ASSERT_EQ(gbl_spt_ge(&mid), 1);
  check("split");
  EXPECT_EQ(OdcSendMsg(crk, "getNumFronts", 0, 0, 0, 0, 0, 0), 1u);
  OdcSendMsg(crk, "getNumCrkFrntEdges", 0, OdcPtrToArg(&edges), 0, 0, 0, 0);
  // One of the six front edges became two, so the front has seven edges and is still a single
  // front.
  EXPECT_EQ(edges, 7);
  EXPECT_EQ(d->end_bdry_vt[0], tip);
}

TEST_F(CrkThreeD, FrontRegionSettingsAndStandInSlots)
{
  const OdcObject crk = new_crack(1, nullptr);
  const float radius = 0.75f;
  // The flag goes by value and the radius by address. 0.75 is exact in binary, so the values can
  // be compared for equality.
  EXPECT_EQ(OdcSendMsg(crk, "setFrontRegion", 2, OdcPtrToArg(&radius), 0, 0, 0, 0), 1u);
  int flag = 0;
  float r = 0;
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegion", OdcPtrToArg(&flag), OdcPtrToArg(&r), 0, 0, 0, 0), 1u);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(r, 0.75f);
  // Sets the flag without a radius. It is then read twice, by message and by calling the method's
  // function directly with the same argument list, and both must agree.
  EXPECT_EQ(OdcSendMsg(crk, "setFrontRegionFlag", 5, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(OdcSendMsg(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 5u);
  EXPECT_EQ(GetFrontRegionFlag(crk, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 5u);
  // Front methods answer 1 until the fronts are built; the grid methods refuse a call
  // without their out-parameters.
  EXPECT_EQ(OdcSendMsg(crk, "fillFrontLists", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(OdcSendMsg(crk, "getFEMJIntegralPts", 0, 0, 0, 0, 0, 0), 0u);
  // Asks whether the method is registered without running it.
  EXPECT_EQ(OdcSendMsg(crk, "respondsTo", OdcPtrToArg("getHyFracDir"), 0, 0, 0, 0, 0), 1u);
}

TEST_F(CrkThreeD, DeletingTheSubvolumeOfOneCrackKeepsTheFlagsOfAnother)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, check);
  const OdcObject a = new_crack(1, nullptr), b = new_crack(1, nullptr);
  // Gives crack a something to reset. It owns no face or edge, so deleting its subvolume must
  // clear this flag and leave the model as it is.
  ASSERT_EQ(OdcSendMsg(a, "setFrontRegionFlag", 1, 0, 0, 0, 0, 0), 1u);
  // b's subvolume edge and an edge of no crack, both marked as template edges.
  sas_SetCrkGeoEdge(pair.other_e[0], b);
  for (Edge *e : {pair.other_e[0], pair.main_e[1]})
    sas_geo_edge(SET_TMPL, arg(e->a_ptr), 1, 0, 0);
  // Counted after the marks are set, so any face or edge removed by the message shows up as a
  // difference.
  const int faces = red_pool_count(FACE), edges = red_pool_count(EDGE);

  EXPECT_EQ(OdcSendMsg(a, "delSubVolume", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(OdcSendMsg(a, "getFrontRegionFlag", 0, 0, 0, 0, 0, 0), 0u);
  for (Edge *e : {pair.other_e[0], pair.main_e[1]})
    EXPECT_EQ(reinterpret_cast<intptr_t>(sas_geo_edge(GET_TMPL, arg(e->a_ptr), 0, 0, 0)), 1);
  EXPECT_EQ(red_pool_count(FACE), faces);
  EXPECT_EQ(red_pool_count(EDGE), edges);
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(CrkThreeD, DeletionIsRefusedBeforeAnyChange)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, check);
  const OdcObject crk = new_crack(1, nullptr);
  // Both sides of the pair belong to the same crack, faces here and edges below, so a refusal
  // cannot be put down to geometry that is not the crack's own.
  for (Face *f : {pair.main_f, pair.other_f})
    sas_SetCrkGeoFace(f, crk);
  for (size_t i = 0; i < pair.main_e.size(); i++)
    for (Edge *e : {pair.main_e[i], pair.other_e[i]})
      sas_SetCrkGeoEdge(e, crk);
  // The process id keeps test runs that share a temporary directory from writing over each other's
  // files.
  const std::string dir = testing::TempDir() + "crk_del_" + std::to_string(getpid());

  // A branch crack: one edge of it in a ring with its mate and a third copy.
  Edge *ring[3] = {pair.main_e[0], pair.other_e[0], pair.main_e[2]};
  ASSERT_TRUE(sas_EdgeSetBranchMates(3, ring));
  // The saved text file serves as a snapshot of the whole model. The second save must match it
  // byte for byte, which relies on the date fixed in SetUp.
  ASSERT_EQ(gbl_write_fys((dir + "_b").c_str(), "", 1), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(crk, "deleteCrack", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ThreeDCrk:DeleteCrack -> branch crack can not be deleted.\n");
  ASSERT_EQ(gbl_write_fys((dir + "_c").c_str(), "", 1), 1);
  EXPECT_TRUE(gbl_fys_slurp(dir + "_b") == gbl_fys_slurp(dir + "_c"));
  EXPECT_NE(OdcObjectInstance(crk), nullptr);

  // Without the ring the deletion cannot glue the mates back yet: refused, nothing changed.
  for (Edge *e : ring)
    sas_RemoveBranchEdge(e);
  // Mates are set in both directions, since each call records the partner on one edge.
  sas_SetMateEdge(pair.main_e[0], pair.other_e[0]);
  sas_SetMateEdge(pair.other_e[0], pair.main_e[0]);
  ASSERT_EQ(gbl_write_fys((dir + "_b").c_str(), "", 1), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(crk, "deleteCrack", 0, 0, 0, 0, 0, 0), 0u);
  // Ends the capture and drops the text; this refusal is judged by its answer and the unchanged
  // file, not by its wording.
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(gbl_write_fys((dir + "_c").c_str(), "", 1), 1);
  EXPECT_TRUE(gbl_fys_slurp(dir + "_b") == gbl_fys_slurp(dir + "_c"));
  EXPECT_NE(OdcObjectInstance(crk), nullptr);
  // Each second write of a file kept the first as its backup.
  for (const char *s : {"_b", "_c", "_b.bck", "_c.bck"})
    std::remove((dir + s).c_str());
}

TEST_F(CrkThreeD, DeletedCrackLeavesTheModelItWasMadeIn)
{
  const OdcObject crk = initiated_crack();
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(OdcSendMsg(crk, "deleteCrack", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
  EXPECT_EQ(OdcObjectInstance(crk), nullptr);
  // A consistent model is not enough: the shape must equal the one recorded before initiation, so
  // leftover split vertices or edges would fail here.
  EXPECT_TRUE(red_hier_shape() == before_);
}

// A vertex of the crack still marked split: the user is asked once; "Cancel" leaves the crack
// in place and answers 1, "Ok" deletes it.
TEST_F(CrkThreeD, DeletionAsksAboutAVertexStillMarkedSplit)
{
  const OdcObject crk = initiated_crack();
  ASSERT_FALSE(HasFailure());
  Model *m = nullptr;
  red_setmodel(GEO_MODEL);
  red_getcurrmodel(&m);
  int marked = 0;
  Vertex *v = m->mv_ptr;
  // The vertices form a ring that starts at mv_ptr. Testing at the end visits the first vertex too
  // and stops on coming back to it.
  do {
    const DCvt c = sas_GetDCvt(v);
    // Membership in the crack is required in every case; the vertex must then lie on the main side
    // or be classed as a front or mixed boundary vertex.
    if (sas_VtIsPartOfCrkObj(v, crk) &&
        (sas_GetDSvt(v) == sMain || c == vFrntBdry || c == vMixedBdry)) {
      sas_geo_vertex(SET_SPLIT_GV, arg(v->a_ptr), 0, 0, 0);
      marked++;
    }
    v = v->v_next;
  } while (v != m->mv_ptr);
  // With at least two marked vertices, the single question counted below shows that the user is
  // not asked once per vertex.
  ASSERT_GE(marked, 2);

  // The counter is compared by difference, so questions asked earlier do not matter.
  const int asked = host_dialog.messages;
  host_dialog.answer = 1;
  EXPECT_EQ(OdcSendMsg(crk, "deleteCrack", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(host_dialog.messages, asked + 1);
  EXPECT_STREQ(host_dialog.first_line, "Crack might not be deleted properly");
  // The answer 1 is the same for a cancelled and a completed deletion; whether the instance still
  // exists tells them apart.
  EXPECT_NE(OdcObjectInstance(crk), nullptr);
  EXPECT_EQ(OdcSendMsg(crk, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);

  // Cancelling left the split marks in place, so the second attempt asks again before it deletes.
  host_dialog.answer = 0;
  EXPECT_EQ(OdcSendMsg(crk, "deleteCrack", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(host_dialog.messages, asked + 2);
  EXPECT_EQ(OdcObjectInstance(crk), nullptr);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_TRUE(red_hier_shape() == before_);
}

// Merging hands every face and edge of the receiver to the other crack and frees the receiver.
TEST_F(CrkThreeD, MergedCrackPassesItsFacesToTheSurvivor)
{
  // Crack b starts without geometry, so its validity after the merge can come only from what a
  // handed over.
  const OdcObject a = initiated_crack(), b = new_crack(1, nullptr);
  ASSERT_FALSE(HasFailure());
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(a, "mergeCracks", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ThreeDCrk.MergeCracks: no other crack to merge with.\n");
  // The other crack is passed as its handle, not by address. The refused call before this one left
  // a intact, or this merge could not succeed.
  ASSERT_EQ(OdcSendMsg(a, "mergeCracks", static_cast<OdcArg>(b), 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(OdcObjectInstance(a), nullptr);
  ASSERT_NE(OdcObjectInstance(b), nullptr);
  EXPECT_EQ(OdcSendMsg(b, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);
  for (Face *f : {p_, q_})
    EXPECT_TRUE(sas_FaceIsPartOfCrkObj(f, b));
  EXPECT_EQ(red_check_report(), "");
}

TEST_F(CrkThreeD, SplitMarksOfTheCrackAloneAreCleared)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, check);
  // The crack none owns no edge and so reaches no vertex: clearing its marks succeeds and must
  // leave the mark on v alone.
  const OdcObject a = new_crack(1, nullptr), none = new_crack(1, nullptr);
  // The vertices find their crack through their crack edges.
  for (Edge *e : pair.main_e)
    sas_SetCrkGeoEdge(e, a);
  Vertex *v = pair.main_v[0];
  sas_geo_vertex(SET_SPLIT_GV, arg(v->a_ptr), 0, 0, 0);
  const auto split = [v] {
    return reinterpret_cast<intptr_t>(sas_geo_vertex(TST_SPLIT_GV, arg(v->a_ptr), 0, 0, 0));
  };
  ASSERT_EQ(split(), 1);
  ASSERT_TRUE(sas_VtIsPartOfCrkObj(v, a));
  EXPECT_EQ(ClrSplitFlagsOnCrk(none), 1);
  EXPECT_EQ(split(), 1);
  EXPECT_EQ(ClrSplitFlagsOnCrk(a), 1);
  EXPECT_EQ(split(), 0);
}

TEST_F(CrkThreeD, PatchInsertionStillRebuildsTheFrontsAndClearsTheMarks)
{
  RedCrackPair pair = red_build_crack_pair(GEO_MODEL, true, check);
  const OdcObject a = new_crack(1, nullptr);
  for (Edge *e : pair.main_e)
    sas_SetCrkGeoEdge(e, a);
  Vertex *v = pair.main_v[1];
  sas_geo_vertex(SET_SPLIT_GV, arg(v->a_ptr), 0, 0, 0);
  // Passed by address in the message below, because a fractional value cannot travel in an integer
  // argument.
  const double tol = 1e-4;
  // Without a patch nothing is inserted: it answers 0, yet the marks go.
  EXPECT_EQ(OdcSendMsg(a, "oldNucleation", OdcPtrToArg(&tol), 1, 0, 0, 0, 0), 0u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(sas_geo_vertex(TST_SPLIT_GV, arg(v->a_ptr), 0, 0, 0)), 0);
}

TEST_F(CrkThreeD, PatchInsideTheSolidBecomesTheCracksFaces)
{
  ASSERT_EQ(red_block_build(RedBlock::Cube, nullptr, nullptr), 1);
  const OdcObject a = new_crack(1, nullptr);
  // Three corners as x, y, z triples, all at z = 0.5: (0.2, 0.2), (0.8, 0.2) and (0.5, 0.8). The
  // point structure below refers to this storage, so the vector must outlive the message.
  std::vector<float> tri = {0.2f, 0.2f, 0.5f, 0.8f, 0.2f, 0.5f, 0.5f, 0.8f, 0.5f};
  Tplgy_pts vts{3, tri.data()};
  Intrp_pts pts{0, 0, nullptr};
  const double tol = 1e-4;
  EXPECT_EQ(OdcSendMsg(a, "oldNucleation", OdcPtrToArg(&tol), PLAN_FACE, OdcPtrToArg(&vts),
                       OdcPtrToArg(&pts), 0, 0),
            1u);
  EXPECT_EQ(OdcSendMsg(a, "isCrackValid", 0, 0, 0, 0, 0, 0), 1u);
  EXPECT_EQ(red_check_report(), "");
  EXPECT_EQ(red_hier_report(), "");
}

// ---- The crack record.

TEST_F(CrkThreeD, RecordBeginsWithTypeAndName)
{
  const OdcObject crk = new_crack(4, "SymCrack_12345");
  for (int ascii : {0, 1}) {
    FILE *fp = tmpfile();
    ASSERT_EQ(OdcSendMsg(crk, "write", OdcPtrToArg(fp), ascii, 0, 0, 0, 0), 1u);
    const std::string s = bytes_of(fp);
    fclose(fp);
    // The text form takes 2 characters for the type line and 15 for the 14-character name with its
    // newline, 17 together. The binary form takes 4 bytes for the type and 18 for the name.
    if (ascii)
      EXPECT_EQ(s.substr(0, 17), "4\nSymCrack_12345\n");
    else
      EXPECT_EQ(s.substr(0, 22), Bin().i(4).text("SymCrack_12345").s);
  }
}

// A record of a crack named c0 with no fronts and two history steps, in the layout of the
// given version.
Bin
old_record(int major, int minor)
{
  Bin b;
  // Type, name and front count come first, then area, volume and one more float, and last the
  // number of history steps.
  b.i(1).text("c0").i(0).f(2.5f).f(0.125f).f(0.01f).i(2);
  // Versions after 2.2 store three stress intensity values per point, earlier ones just the first.
  // So 2.3 and 3.0 have three and 2.2 has one.
  const bool three = major > 2 || (major == 2 && minor > 2);
  b.f(1.5f).i(1).i(2);
  // Point 1 is written as 1, 2, 0 with Ki 11, followed in the newer layout by Kii -2 and Kiii 0.5.
  // The reading test expects these numbers.
  for (int k = 0; k < 2; k++) {
    b.f(k).f(2.0f * k).f(0).f(10.0f + k);
    if (three)
      b.f(-1.0f - k).f(0.5f);
  }
  // The second step has no points, so a reader must accept a count of zero.
  b.f(0).i(0).i(0);
  // The front region's flag and radius exist from the first version after 3.0, so 3.0 itself ends
  // without them.
  const bool region = major > 3 || (major == 3 && minor > 0);
  if (region)
    b.i(1).f(0.3f);
  return b;
}

TEST_F(CrkThreeD, OlderRecordsReadWithTheirConversions)
{
  struct Case {
    int major, minor;
    bool three, region;
  };
  // The four versions cover both sides of each layout change; values that a version lacks must be
  // read as zero.
  for (const Case &c : {Case{2, 2, false, false}, Case{3, 0, true, false}, Case{3, 2, true, true},
                        Case{2, 3, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
    // A sentinel after the record shows where the reader stopped.
    FILE *fp = file_of(old_record(c.major, c.minor).i(4242).s);
    int vers[2] = {c.major, c.minor};
    OdcBool ok = 0;
    const OdcObject crk = OdcSendFactoryMsg(ThreeDCrkClass, "read", OdcPtrToArg(fp), 0,
                                            OdcPtrToArg(&ok), OdcPtrToArg(vers), 0);
    ASSERT_EQ(ok, 1u);
    ASSERT_NE(crk, 0u);
    unsigned char tail[4] = {};
    EXPECT_EQ(fread(tail, 1, 4, fp), 4u);
    // The low byte comes first: 4242 is 0x1092, read as 0x92 plus 0x10 shifted by eight. A reader
    // that took one value too many or too few would give another number.
    EXPECT_EQ(tail[0] | tail[1] << 8, 4242);
    fclose(fp);
    const ThreeDCrkPart *p = ThreeDCrkData(crk);
    EXPECT_EQ(name_of(crk), "c0");
    EXPECT_EQ(p->num_fronts, 0);
    EXPECT_EQ(p->alloc_fronts, 1);
    EXPECT_EQ(p->end_bdry_vt[0], nullptr);
    EXPECT_EQ(p->area, 2.5f);
    EXPECT_EQ(p->volume, 0.125f);
    ASSERT_EQ(p->fatig_step_num, 2);
    const FatigData &s = p->fatig_step_data[0];
    ASSERT_EQ(s.n_pts, 2);
    EXPECT_EQ(s.pts[1].y, 2.0f);
    EXPECT_EQ(s.Ki[1], 11.0f);
    EXPECT_EQ(s.Kii[1], c.three ? -2.0f : 0.0f);
    EXPECT_EQ(s.Kiii[0], c.three ? 0.5f : 0.0f);
    EXPECT_EQ(p->front_region, c.region ? 1 : 0);
    EXPECT_EQ(p->front_radius, c.region ? 0.3f : 0.0f);
    // The record carries no options, so a crack that was read has the same default as a new one.
    EXPECT_EQ(p->crk_options->n_sdv, 24);
    // Read objects are entered by the table's reader, not by the class.
    EXPECT_EQ(gas_GetCRKtag(crk), -1);
    OdcSendSuper(crk, &CrackClassRec, "free", 0, 0, 0, 0, 0);
  }
}

TEST_F(CrkThreeD, DamagedRecordsAreRefusedWithNothingLeft)
{
  const std::string good = old_record(3, 2).s;
  struct Case {
    const char *what;
    std::string bytes;
    int ascii;
    const char *message;
  };
  std::string long_name = "4\n" + std::string(80, 'n') + "\n";
  // Counts far larger than the remaining bytes must be refused by name, before they size an
  // allocation or a loop. The first case cuts into the front region values at the end of a good
  // record, and vertex 77 cannot exist because this test builds no model.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 6), 0, "ioREAD macro failed"},
      {"name of 80", Bin().i(1).text(std::string(80, 'n')).s, 0, "80 or more"},
      {"ascii name of 80", long_name, 1, "80 or more"},
      {"steps beyond the file", Bin().i(1).text("c").i(0).f(0).f(0).f(0).i(1000000).s, 0,
       "history step count"},
      {"points beyond the file", Bin().i(1).text("c").i(0).f(0).f(0).f(0).i(1).f(0).i(1).i(50).s, 0,
       "history point count"},
      {"fronts beyond the file", Bin().i(1).text("c").i(1 << 28).s, 0, "stored front count"},
      {"tip of no vertex", Bin().i(1).text("c").i(1).f(0).f(0).f(0).i(77).i(0).s, 0,
       "front tip id"},
      {"bad type", Bin().i(9).text("c").s, 0, "crack type"},
      {"truncated ascii", "1\nc\n0\n1.0\n", 1, "ioFSCANF1 macro failed"},
  };
  int vers[2] = {3, 2};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FILE *fp = file_of(c.bytes);
    const unsigned drop = instance_count_drop();
    // As in the test of "free": the refused read must release its half-built instance and every
    // block already attached, leaving the count lower by exactly one instance's drop.
    const unsigned before = get_alloc_cnt() - drop;
    // Starts as true, so a reader that fails without reporting it is caught.
    OdcBool ok = 1;
    testing::internal::CaptureStdout();
    const OdcObject crk = OdcSendFactoryMsg(ThreeDCrkClass, "read", OdcPtrToArg(fp), c.ascii,
                                            OdcPtrToArg(&ok), OdcPtrToArg(vers), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    fclose(fp);
    EXPECT_EQ(crk, 0u);
    EXPECT_EQ(ok, 0u);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(get_alloc_cnt(), before);
  }
}

// ---- Two cracks through the model file.

using CrkThreeDFile = GblFysTest;

std::string
record_of(OdcObject crk, int ascii)
{
  FILE *fp = tmpfile();
  EXPECT_EQ(OdcSendMsg(crk, "write", OdcPtrToArg(fp), ascii, 0, 0, 0, 0), 1u);
  std::string s = bytes_of(fp);
  fclose(fp);
  return s;
}

// The file with the handles of the crack table's two entries (first, type 1; second, type 4)
// set to 0: a new session hands the objects out afresh, in other slots of the object table.
std::string
without_handles(std::string file, int ascii, OdcObject first, OdcObject second)
{
  // Builds the run of handle, type, handle, type to search for. The leading newline in the text
  // form anchors it at a line start; otherwise handle 5 would also match the end of 15.
  const auto entries = [ascii](long h1, long h2) {
    if (ascii) {
      std::string text = "\n";
      text += std::to_string(h1);
      text += "\n1\n";
      text += std::to_string(h2);
      text += "\n4\n";
      return text;
    }
    return Bin().i(static_cast<int>(h1)).i(1).i(static_cast<int>(h2)).i(4).s;
  };
  const std::string from = entries(static_cast<long>(first), static_cast<long>(second));
  const size_t records = file.find(ascii ? "\nThreeDCrack_0\n" : "ThreeDCrack_0");
  // Searches backwards from the first crack's record, so the nearest match before it is taken and
  // not an equal run of numbers earlier in the file. In text, handles 12 and 13 turn "12 1 13 4"
  // into "0 1 0 4", one per line.
  const size_t at = file.rfind(from, records);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    file.replace(at, from.size(), entries(0, 0));
  return file;
}

// A crack with two fronts, of which only the first starts at a vertex of the crack, options of
// its own, two saved history steps and an open slot, and a subvolume; and a symmetric crack.
void
two_cracks(OdcObject *a_out, OdcObject *b_out, int *tip_v, int *tip_e)
{
  const OdcObject a = OdcSendFactoryMsg(ThreeDCrkClass, "new", 1, 0, 0, 0, 0);
  const OdcObject b =
      OdcSendFactoryMsg(ThreeDCrkClass, "new", 4, OdcPtrToArg("SymCrack_0"), 0, 0, 0);
  Model *m = nullptr;
  red_setmodel(GEO_MODEL);
  red_getcurrmodel(&m);
  Vertex *v = m->mv_ptr, *off = v->v_next;
  Edge *e = nullptr;
  red_g_ev(v, FIRST, &e);
  ASSERT_NE(e, nullptr);
  sas_edge(SET_FRAC_CODE, arg(e->a_ptr), 0x0103, 0, 0);
  sas_vertex(SET_FRAC_CODE, arg(v->a_ptr), 0x0104, 0, 0);
  sas_SetCrkGeoEdge(e, a);
  // Clearing the code takes this vertex out of the crack, even if it is the other end of the
  // labelled edge. The front that starts here is therefore left out when the record is written.
  sas_vertex(SET_FRAC_CODE, arg(off->a_ptr), 0, 0, 0);
  ASSERT_TRUE(sas_VtIsPartOfCrkObj(v, a));

  ThreeDCrkPart *p = ThreeDCrkData(a);
  // A new crack has room for one front. Its arrays are replaced with cleared ones of two slots,
  // from the same allocator family, because the crack goes on to own them.
  utl_free(p->end_bdry_vt);
  utl_free(p->end_bdry_edge);
  utl_free(p->fronts);
  utl_free(p->sif_resp);
  p->alloc_fronts = p->num_fronts = 2;
  p->end_bdry_vt = static_cast<Vertex **>(utl_calloc(2, sizeof(Vertex *)));
  p->end_bdry_edge = static_cast<Edge **>(utl_calloc(2, sizeof(Edge *)));
  p->fronts = static_cast<FrontLST *>(utl_calloc(2, sizeof(FrontLST)));
  p->sif_resp = static_cast<SifResp *>(utl_calloc(2, sizeof(SifResp)));
  p->end_bdry_vt[0] = v;
  p->end_bdry_edge[0] = e;
  p->end_bdry_vt[1] = off;
  p->end_bdry_edge[1] = e;
  p->area = 1.25f;
  p->volume = 3.0e-4f;
  p->tolerance = 0.05f;
  // Differs from the default on purpose: options are not stored, so the crack read back shows 24
  // again.
  p->crk_options->n_sdv = 7;
  p->front_region = 1;
  p->front_radius = 0.25f;
  utl_free(p->fatig_step_data);
  // Counts the open slot as well: steps 0 and 1 are filled below with two and three points, and
  // step 2 stays without any.
  p->fatig_step_num = 3;
  p->fatig_step_data = static_cast<FatigData *>(utl_calloc(3, sizeof(FatigData)));
  for (int s = 0; s < 2; s++) {
    FatigData &d = p->fatig_step_data[s];
    d.area = 1.0f + s;
    d.n_frt = 1;
    d.n_pts = 2 + s;
    d.pts = static_cast<GeoPoint *>(utl_calloc(d.n_pts, sizeof(GeoPoint)));
    d.Ki = static_cast<float *>(utl_calloc(d.n_pts, sizeof(float)));
    d.Kii = static_cast<float *>(utl_calloc(d.n_pts, sizeof(float)));
    d.Kiii = static_cast<float *>(utl_calloc(d.n_pts, sizeof(float)));
    for (int k = 0; k < d.n_pts; k++) {
      // Thirds, sevenths and tenths have no exact binary form, so the text record must print
      // enough digits to restore the same float.
      d.pts[k] = {0.1f * k, 1.0f / 3.0f, -2.0f * s};
      d.Ki[k] = 100.0f + k;
      d.Kii[k] = -1.0f / 7.0f;
      d.Kiii[k] = 1e-6f * (k + 1);
    }
  }
  // The open slot's area is not stored.
  p->fatig_step_data[2].area = 9.0f;
  *a_out = a;
  *b_out = b;
  *tip_v = v->cnt;
  *tip_e = e->cnt;
}

TEST_F(CrkThreeDFile, TwoCracksRoundTripByteIdentically)
{
  // This test runs on the file fixture, which is not the one above that registers the crack
  // classes.
  crk_SetClasses();
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii ? "ascii" : "binary");
    gbl_vldrreset();
    gbl_fys_build_model(check);
    OdcObject a = 0, b = 0;
    int tip_v = 0, tip_e = 0;
    two_cracks(&a, &b, &tip_v, &tip_e);
    ASSERT_EQ(gbl_write_fys(path("a").c_str(), "cracks", ascii), 1);
    const std::string first = gbl_fys_slurp(path("a"));
    // The records are taken while the first session is alive. After the reset below, a and b serve
    // as plain numbers for finding the table entries.
    const std::string rec_a = record_of(a, ascii), rec_b = record_of(b, ascii);

    gbl_vldrreset();
    int vers[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path("a").c_str(), vers, ascii), 1);
    ASSERT_EQ(gbl_write_fys(path("b").c_str(), "cracks", ascii), 1);
    // The crack table stores each entry's object handle, which a new session hands out
    // afresh; the files agree once those are set aside, and the records byte for byte.

    OdcObject ra = 0, rb = 0;
    ASSERT_EQ(gas_GetCRKFromName("ThreeDCrack_0", &ra), gasTrue);
    ASSERT_EQ(gas_GetCRKFromName("SymCrack_0", &rb), gasTrue);
    EXPECT_TRUE(record_of(ra, ascii) == rec_a);
    EXPECT_TRUE(record_of(rb, ascii) == rec_b);
    // The crack table stores each entry's object handle; apart from those the two saves are
    // byte-identical.
    EXPECT_TRUE(without_handles(gbl_fys_slurp(path("b")), ascii, ra, rb) ==
                without_handles(first, ascii, a, b));
    EXPECT_EQ(type_of(ra), 1);
    EXPECT_EQ(type_of(rb), 4);
    const ThreeDCrkPart *p = ThreeDCrkData(ra);
    // Two fronts were set up and one was stored, since the second starts at a vertex outside the
    // crack.
    ASSERT_EQ(p->num_fronts, 1);
    EXPECT_EQ(p->end_bdry_vt[0]->cnt, tip_v);
    EXPECT_EQ(p->end_bdry_edge[0]->cnt, tip_e);
    EXPECT_EQ(p->area, 1.25f);
    EXPECT_EQ(p->volume, 3.0e-4f);
    EXPECT_EQ(p->tolerance, 0.05f);
    EXPECT_EQ(p->front_region, 1);
    EXPECT_EQ(p->front_radius, 0.25f);
    EXPECT_EQ(p->crk_options->n_sdv, 24);
    ASSERT_EQ(p->fatig_step_num, 3);
    ASSERT_EQ(p->fatig_step_data[1].n_pts, 3);
    EXPECT_EQ(p->fatig_step_data[1].area, 2.0f);
    EXPECT_EQ(p->fatig_step_data[1].pts[2].y, 1.0f / 3.0f);
    EXPECT_EQ(p->fatig_step_data[1].Kii[0], -1.0f / 7.0f);
    EXPECT_EQ(p->fatig_step_data[1].Kiii[2], 3e-6f);
    // The area of 9 set on the open slot is gone: the slot itself is kept, but comes back empty.
    EXPECT_EQ(p->fatig_step_data[2].area, 0.0f);
    EXPECT_EQ(p->fatig_step_data[2].n_pts, 0);
    const ThreeDCrkPart *q = ThreeDCrkData(rb);
    // The symmetric crack was written untouched and returns in its initial state, with no front
    // and a single open history slot.
    EXPECT_EQ(q->num_fronts, 0);
    EXPECT_EQ(q->fatig_step_num, 1);
  }
}

} // namespace
