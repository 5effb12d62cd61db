// The analysis and results pages with their sub-pages dumped as text against the tables as the
// program's design states them, and the popup index of the solver deck's option reaching its
// function.
#include <gtest/gtest.h>

// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include <fstream>
#include <sstream>
#include <string>

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_crktstress.h"
#include "Gbl/gbl_fem_abaqus.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_tulio.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"
#include "Men/test/men_dump.h"

namespace {

// Expands to a braced pair of the wrapper's address and the function's name as text. The menu
// tables store uik_appl<f> and not f itself, so the key has to be the same instantiation, which
// has one address throughout the program.
#define APPL(f)                                                                                    \
  {                                                                                                \
    uik_appl<f>, #f                                                                                \
  }
// For functions wrapped by men::no_value. That is a different function from uik_appl<f>, with its
// own address, so listing such an entry with APPL would not give the pointer a table holds. The
// text is still the bare function name.
#define NO_VALUE(f)                                                                                \
  {                                                                                                \
    men::no_value<f>, #f                                                                           \
  }
#define AVAIL(f)                                                                                   \
  {                                                                                                \
    uik_avail<f>, #f                                                                               \
  }
#define HOOK(f)                                                                                    \
  {                                                                                                \
    uik_hook<f>, #f                                                                                \
  }
// Pairs the address of a record, not a wrapped function, with its name. It serves both collectors
// and menus.
#define REC(r)                                                                                     \
  {                                                                                                \
    &r, #r                                                                                         \
  }

// Gives the dump readable names for the pointers held in the menu tables. A function, collector or
// menu newly used by a dumped table needs its entry here as well.
const MenNames &
names()
{
  // Built once, on the first call, and then shared by reference. The five inner lists are matched
  // to the members of MenNames by position: command functions, availability tests, hooks,
  // collectors, menus. An entry has to go in the list of its own kind.
  static const MenNames n = {
      {
          APPL(NoAction),
          APPL(gbl_establish_STAGS),
          APPL(gbl_map_STAGS),
          APPL(gbl_write_nodes),
          APPL(gbl_free_bef_estsh_STAGS),
          APPL(gbl_master_bef_estsh_STAGS),
          APPL(gbl_crack_bef_estsh_STAGS),
          APPL(gbl_scrk_bef_estsh_STAGS),
          APPL(gbl_closecrk_bef_estsh_STAGS),
          APPL(gbl_output_tul),
          APPL(gbl_input_tul),
          APPL(gbl_run_tul),
          APPL(gbl_auto_CrkGrowth),
          APPL(gbl_auto_RunTUL),
          APPL(gbl_auto_RunFEM),
          APPL(write_abaqusSHELLinp),
          NO_VALUE(write_abaqusSOLIDinp),
          NO_VALUE(run_abaqus),
          APPL(read_abaqusSHELLfil),
          NO_VALUE(read_abaqusSOLIDfil),
          APPL(gbl_output_fem),
          APPL(gbl_input_fem),
          APPL(gbl_output_fem_shell),
          APPL(gbl_input_fem_shell),
          APPL(gbl_fem_ConvertANSYS),
          APPL(gbl_anal_WriteMRP),
          APPL(gbl_anal_ReadMRP),
          APPL(gbl_anal_MapMRP),
          APPL(gbl_anal_WriteEdgeMRP),
          APPL(gbl_DeformAndContour),
          APPL(gbl_SurfLinePlot),
          APPL(gbl_pos_SurfPoint),
          APPL(gbl_pos_NodalAvg),
          APPL(gbl_pos_ElemNode),
          APPL(gbl_pos_crk_init),
          APPL(gbl_sif_all_dc),
          APPL(gbl_sif_dc),
          APPL(gbl_sif_read),
          APPL(gbl_sif_show),
          APPL(gbl_sif_all_Mintegral),
          APPL(gbl_sif_Mintegral),
          APPL(gbl_get_new_front),
          APPL(gbl_get_new_front_all),
          APPL(gbl_read_crack_inc),
          APPL(gbl_read_crack_pts),
          APPL(gbl_prg_crk_front),
          APPL(gbl_prg_all_crks),
          APPL(gbl_sif_hist_maxKvsArea),
          APPL(gbl_sif_hist_userPath),
          APPL(gbl_sif_hist_SIF_error),
          APPL(gbl_fatig_life),
          APPL(gbl_file_crk_info),
          APPL(gbl_crk_name),
          APPL(gbl_crk_area),
          APPL(gbl_crk_volume),
          APPL(gbl_crk_frtlen),
          APPL(gbl_shellcrk),
          APPL(gbl_crk_t_disp),
          APPL(gbl_crk_t_disp_gn),
          APPL(gbl_crk_t_contour),
          APPL(gbl_crk_t_contour_gn),
      },
      {
          AVAIL(gbl_avail_analpage),
          AVAIL(gbl_avail_autoProppage),
          AVAIL(gbl_avail_pospage),
          AVAIL(gbl_avail_crkpage),
      },
      {
          HOOK(gbl_bldup_analpage),
          HOOK(gbl_trdwn_analpage),
          HOOK(gbl_bldup_analcmd),
          HOOK(gbl_bldup_analpage_msh),
          HOOK(gbl_bldup_stags_analcmd),
          HOOK(gbl_bldup_autoProppage),
          HOOK(gbl_trdwn_autoProppage),
          HOOK(gbl_bldup_autoPropcmd),
          HOOK(gbl_bldup_pospage),
          HOOK(gbl_trdwn_pospage),
          HOOK(gbl_bldup_poscmd),
          HOOK(gbl_bldup_crkpage),
          HOOK(gbl_trdwn_crkpage),
          HOOK(gbl_bldup_crkcmd),
      },
      {
          REC(Keypad),
          REC(HitNVertex),
          REC(HitNFaces),
          REC(Hit1MshVertex),
          REC(Hit2MshVertex),
          REC(HitMshFaceVertex),
          REC(TdMapPoint),
          REC(TdMapNLines),
          REC(TdRegLine),
          REC(HitCrkEdge),
          REC(HitCrkEdgeVt),
      },
      {
          REC(AnalMenu),
          REC(STAGSMenu),
          REC(TULMenu),
          REC(AutoPropTULMenu),
          REC(ABQMenu),
          REC(FEMMenu),
          REC(AutoPropFEMenu),
          REC(ConvertFEMenu),
          REC(MRPMenu),
          REC(PosMenu),
          REC(Crk3DMenu),
          REC(CrkSHELLMenu),
          REC(SHELLSIFMenu),
          REC(TSTRESSMenu),
      },
  };
  return n;
}

// Reads the whole file, line ends included, since the comparison is on the exact text. An
// unreadable file records a failure naming it and yields an empty string; the test carries on and
// the comparison then fails too.
std::string
golden(const char *file)
{
  std::ifstream in(std::string(MEN_GOLDEN_DIR) + "/" + file);
  EXPECT_TRUE(in.good()) << file;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Joins the dumps in the order given, which must be the order of the expected file.
std::string
dump_all(std::initializer_list<const UikClusterRec *> menus)
{
  std::string got;
  for (const UikClusterRec *m : menus)
    got += men_dump(*m, names()) + "\n";
  // Drops the newline added after the last dump, leaving separators only between menus: dumps A
  // and B give A, newline, B. The list must name at least one menu, because pop_back on an empty
  // string is undefined.
  got.pop_back();
  return got;
}

// Covers nine menus and the next test the other five, together the fourteen in the last list of
// names(). A menu added there is compared only once it is also passed to one of these calls and
// its text is in the expected file.
TEST(MenTables, AnalysisMenusAsDesigned)
{
  EXPECT_EQ(dump_all({&AnalMenu, &STAGSMenu, &TULMenu, &AutoPropTULMenu, &ABQMenu, &FEMMenu,
                      &AutoPropFEMenu, &ConvertFEMenu, &MRPMenu}),
            golden("men_anal_tables.txt"));
}

TEST(MenTables, ResultsAndFractureMenusAsDesigned)
{
  EXPECT_EQ(dump_all({&PosMenu, &Crk3DMenu, &CrkSHELLMenu, &SHELLSIFMenu, &TSTRESSMenu}),
            golden("men_pos_tables.txt"));
}

TEST(MenTables, SolverDeckPopupIndexReachesItsFunction)
{
  // Linear, quadratic and cancel are entries 0, 1 and 2 of the option's popup; the command hands
  // the index on as the function's quad_flag. Without a model, 0 and 1 refuse before any prompt
  // and cancel returns at once with success, changing nothing.
  const UikOptionRec *deck = TULMenu.opts[1];
  // The option is found by its position, so this label check stops the test if the menu has been
  // reordered, before the binding is interpreted.
  ASSERT_STREQ(deck->print_name, "Write TUL file");
  // The cast is not checked at run time. It relies on this option binding one command that
  // receives the popup index, unlike options that bind a list with a command per entry.
  const auto *cmd = static_cast<const UikCommandRec *>(deck->binding);
  // Fatal on mismatch, because the next line reads args[0].
  ASSERT_EQ(cmd->num_prms, 1u);
  EXPECT_EQ(ColGetType(cmd->args[0].col), DynamicValue);
  // Must precede the calls: the zeros expected below hold only without a model, and other tests
  // may have run in the same process.
  gbl_vldrreset();
  // Each index is passed as an argument array of length one, matching num_prms. A result of 0
  // means refused, and the streamed index shows which entry failed.
  for (Argument index : {Argument(0), Argument(1)})
    EXPECT_EQ(cmd->appl_func(&index, 1), 0) << index;
  const Argument cancel = 2;
  // The 1 here is success, so cancel differs from the two refusals above even though none of the
  // three writes a deck.
  EXPECT_EQ(cmd->appl_func(&cancel, 1), 1);

  // The run collects its option's index too, and its function takes none.
  const auto *run = static_cast<const UikCommandRec *>(TULMenu.opts[3]->binding);
  // Only the record is inspected; appl_func is not called for this option.
  EXPECT_EQ(run->num_prms, 1u);
  EXPECT_EQ(ColGetType(run->args[0].col), DynamicValue);
}

} // namespace
