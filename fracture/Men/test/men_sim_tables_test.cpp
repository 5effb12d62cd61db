// The simulation-attribute page and its sub-pages, the boundary-condition pages among them,
// dumped as text against the tables as the program's design states them.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <fstream>
#include <sstream>
#include <string>

#include "Col/col_lists.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_sim.h"
#include "Men/men_check.h"
#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"
#include "Men/test/men_dump.h"

namespace {

// The key is the wrapper's address as a command record holds it and the text is the function's
// name, both from one token.
#define APPL(f)                                                                                    \
  {                                                                                                \
    uik_appl<f>, #f                                                                                \
  }
// Gives the predicate entries the same form, keyed by the uik_avail wrapper.
#define AVAIL(f)                                                                                   \
  {                                                                                                \
    uik_avail<f>, #f                                                                               \
  }
// Gives the page hook entries, keyed by the uik_hook wrapper.
#define HOOK(f)                                                                                    \
  {                                                                                                \
    uik_hook<f>, #f                                                                                \
  }
// Used for the collectors and the menus, whose maps have different key types; the address converts
// to the one required.
#define REC(r)                                                                                     \
  {                                                                                                \
    &r, #r                                                                                         \
  }

// The names men_dump needs for this page, built on the first call and kept for the rest of the
// run, so the returned reference stays valid.
const MenNames &
names()
{
  // The five brace groups fill the members of MenNames by position: functions, predicates, hooks,
  // collectors, menus. A new entry has to go into the group of its kind. Whatever a menu uses but
  // no group lists comes out as "?" and fails the comparison, so a function added to one of these
  // menus must be added here as well as to the golden text.
  static const MenNames n = {
      {
          APPL(gbl_sim_MPAddEntry),
          APPL(gbl_sim_MPSetActiveMatchRegion),
          APPL(gbl_sim_MPSetActive),
          APPL(NoAction),
          APPL(gbl_sim_MPAttachActiveRegion),
          APPL(gbl_sim_MPAttachFromList),
          APPL(gbl_sim_MPDeleteActive),
          APPL(gbl_sim_MPShowAll),
          APPL(gbl_sim_GPAddEntry),
          APPL(gbl_sim_GPSetActiveMatchFace),
          APPL(gbl_sim_GPSetActive),
          APPL(gbl_sim_GPAttachActiveFace),
          APPL(gbl_sim_GPAttachFromList),
          APPL(gbl_sim_GPDeleteActive),
          APPL(gbl_sim_GPShowAll),
          APPL(gbl_sim_GPOrientRivet),
          APPL(gbl_sim_GPShowAllRivetLoc),
          APPL(gbl_sim_SpdSheetAddEntry),
          APPL(gbl_sim_FileAddEntry),
          APPL(gbl_sim_SpdSheetEditEntry),
          APPL(gbl_sim_SpdSheetDeleteEntry),
          APPL(gbl_sim_SpringAddEntry),
          APPL(gbl_sim_SpringEditEntry),
          APPL(gbl_sim_SpringDeleteEntry),
          APPL(gbl_sim_PresentCrackTipCS),
          APPL(gbl_sim_CSAddEntry),
          APPL(gbl_sim_CSEditEntry),
          APPL(gbl_sim_CSDeleteEntry),
          APPL(gbl_sim_CSDisplayEntry),
          APPL(gbl_sim_ReverseFaceNormal),
          APPL(gbl_sim_RotateFaceSys),
          APPL(gbl_sim_ResetFaceSys),
          APPL(gbl_sim_ReverseEdgeTangent),
          APPL(gbl_sim_ResetEdgeSys),
          APPL(gbl_sim_add_CohesiveSurface),
          APPL(gbl_sim_select_CohesiveSurface),
          APPL(gbl_sim_edit_CohesiveSurface),
          APPL(gbl_sim_delete_CohesiveSurface),
          APPL(gbl_sim_add_FaceToCohSurf),
          APPL(gbl_sim_delete_FaceFromCohSurf),
          APPL(gbl_sim_show_CohesiveSurface),
          APPL(gbl_sim_BCAddModel),
          APPL(gbl_sim_BCAddFace),
          APPL(gbl_sim_BCAddEdge),
          APPL(gbl_sim_BCAddVert),
          APPL(gbl_sim_BCEditModel),
          APPL(gbl_sim_BCEditFace),
          APPL(gbl_sim_BCEditEdge),
          APPL(gbl_sim_BCEditVert),
          APPL(gbl_sim_BCDeleteModel),
          APPL(gbl_sim_BCDeleteFace),
          APPL(gbl_sim_BCDeleteEdge),
          APPL(gbl_sim_BCDeleteVert),
          APPL(gbl_sim_BCDeleteAll),
          APPL(gbl_sim_BCAttachModel),
          APPL(gbl_sim_BCAttachFace),
          APPL(gbl_sim_BCAttachEdge),
          APPL(gbl_sim_BCAttachVert),
          APPL(gbl_sim_BCAttachCrackFace),
          APPL(gbl_sim_BCDetachModel),
          APPL(gbl_sim_BCDetachFace),
          APPL(gbl_sim_BCDetachEdge),
          APPL(gbl_sim_BCDetachVert),
          APPL(gbl_sim_BCDetachCrackFace),
          APPL(gbl_sim_BCShow),
          APPL(gbl_sim_BCModelShow),
          APPL(gbl_sim_BCFaceShow),
          APPL(gbl_sim_BCEdgeShow),
          APPL(gbl_sim_BCVertShow),
          APPL(gbl_sim_QueryFaceMRP),
          APPL(gbl_sim_ResetBCModel),
          APPL(gbl_sim_ResetBCFace),
          APPL(gbl_sim_ResetBCEdge),
          APPL(gbl_sim_ResetBCVertex),
          APPL(gbl_sim_ResetBCAll),
          APPL(gbl_sim_add_BCSet),
          APPL(gbl_sim_delete_BCSet),
          APPL(gbl_sim_MRPAddEntry),
          APPL(gbl_sim_MRPEditEntry),
          APPL(gbl_sim_MRPDeleteEntry),
      },
      {
          AVAIL(gbl_avail_simpage),
      },
      {
          HOOK(gbl_bldup_simpage),
          HOOK(gbl_trdwn_simpage),
          HOOK(gbl_bldup_simcmd),
          HOOK(gbl_bldup_simMPpage),
          HOOK(gbl_trdwn_simMPpage),
          HOOK(gbl_bldup_simGPpage),
          HOOK(gbl_trdwn_simGPpage),
          HOOK(gbl_bldup_CSFace),
          HOOK(gbl_trdwn_CSFace),
          HOOK(gbl_bldup_CSEdge),
          HOOK(gbl_trdwn_CSEdge),
          HOOK(gbl_trdwn_cohsurfpage),
      },
      {
          REC(TdRegion),
          REC(ColMPList),
          REC(TdMapPoint),
          REC(HitNFaces),
          REC(ColGPList),
          REC(HitEdge),
          REC(HitVertex),
          REC(TdMapNFacePoints),
          REC(HitNEdges),
          REC(ColFbcList),
          REC(ColEbcList),
          REC(ColVbcList),
          REC(HitNVertex),
          REC(HitFace),
      },
      {
          REC(SimMenu),
          REC(MPMenu),
          REC(GPMenu),
          REC(AUMenu),
          REC(CSMenu),
          REC(CSFaceMenu),
          REC(CSEdgeMenu),
          REC(CohesiveMenu),
          REC(BCMenu),
          REC(BCSetMenu),
          REC(MRPDefineMenu),
      },
  };
  return n;
}

// Reads a golden file whole, line ends included, since the comparison is exact.
std::string
golden(const char *file)
{
  std::ifstream in(std::string(MEN_GOLDEN_DIR) + "/" + file);
  // A fatal assertion can't be used in a function that returns a value, so a missing file is
  // reported with its name and the reading goes on; the text is then empty and the caller's
  // comparison fails as well.
  EXPECT_TRUE(in.good()) << file;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One text covers all eleven menus, so a difference in any of them fails the test; the header line
// of each block, with the menu's title and record name, helps to find the place.
TEST(MenTables, AttributeAndBoundaryConditionMenusAsDesigned)
{
  std::string got;
  // The sequence must match that of the blocks in the golden file.
  for (const UikClusterRec *m : {&SimMenu, &MPMenu, &GPMenu, &AUMenu, &CSMenu, &CSFaceMenu,
                                 &CSEdgeMenu, &CohesiveMenu, &BCMenu, &BCSetMenu, &MRPDefineMenu})
    got += men_dump(*m, names()) + "\n";
  // Each menu's text is followed by an empty line; this removes the one after the last menu.
  got.pop_back();
  EXPECT_EQ(got, golden("men_sim_tables.txt"));
}

// Joins three checks that the text comparison can't make: that the main menu leads to this very
// record, that the tree below it obeys the conventions, and that the program's list of menus knows
// each page.
TEST(MenTables, TheMainMenuOpensTheRealAttributePage)
{
  // "Specify Attributes" leads to the whole page, every sub-page of it keeps the conventions,
  // and each sub-page is listed once among the program's menus.
  const UikOptionRec *attributes = nullptr;
  // Finds the option by its label, so that the main menu may be reordered freely. The comparison
  // goes through std::string because comparing two char pointers would compare addresses.
  for (unsigned i = 0; i < MainMenu.num_opts; i++)
    if (std::string(MainMenu.opts[i]->print_name) == "Specify Attributes")
      attributes = MainMenu.opts[i];
  // Fatal, as the next line reads through the pointer.
  ASSERT_NE(attributes, nullptr);
  // Compares addresses, so a different record with the same title and options would not do. The
  // cast brings the menu to the type of the binding.
  EXPECT_EQ(attributes->binding, static_cast<UikObject>(&SimMenu));
  // Fixes the number of options, so adding or removing one on this page means changing this number
  // together with the golden text.
  EXPECT_EQ(SimMenu.num_opts, 8u);

  // Collects the checker's lines only to show them on a failure; the verdict rests on the count
  // being 0.
  std::string slips;
  // The lambda captures nothing, since only then does it convert to the plain function pointer the
  // checker takes; the string reaches it through the data pointer instead.
  EXPECT_EQ(men_check_tree(
                &SimMenu,
                [](const char *line, void *data) {
                  *static_cast<std::string *>(data) += std::string(line) + "\n";
                },
                &slips),
            0)
      << slips;
  for (UikCluster m : {&SimMenu, &MPMenu, &GPMenu, &AUMenu, &CSMenu, &CSFaceMenu, &CSEdgeMenu,
                       &CohesiveMenu, &BCMenu, &BCSetMenu, &MRPDefineMenu}) {
    // Exactly one is wanted. With 0 the page would be left out of the test that walks
    // men_all_menus, and with 2 it would be listed twice.
    int listed = 0;
    // Counts matching addresses up to the null pointer that ends the list.
    for (UikCluster const *k = men_all_menus; *k; ++k)
      listed += *k == m;
    EXPECT_EQ(listed, 1) << m->print_name;
  }
}

} // namespace
