// The results page of the first menu and its fracture pages: cracks of solid models and the
// stress intensity and T-stress pages of shell cracks.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_crkgrow.h"
#include "Gbl/gbl_crkhist.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_crktstress.h"

using men::command;
using men::option;
using men::title;

namespace {

// Static tables describe the results menus, built from the bottom up. Argument lists say what the
// user must pick, commands tie such a list to a gbl_ function, bind lists group commands under one
// entry, options add a label and an availability test, and the clusters at the end gather options
// into pages. PosMenu leads to Crk3DMenu and CrkSHELLMenu, and CrkSHELLMenu leads to SHELLSIFMenu
// and TSTRESSMenu, through options that hold a cluster's address. The counts and the order of
// parallel lists are written by hand, so they have to change together.
constexpr UikAvailPred kPosAvail = uik_avail<gbl_avail_pospage>;
// Guards the option that opens Crk3DMenu as well as crack entries on that page, so a change in
// gbl_avail_crkpage affects both levels. The shell pages are opened under kPosAvail instead.
constexpr UikAvailPred kCrkAvail = uik_avail<gbl_avail_crkpage>;

// Shared by the two front collectors below, so the user reads the same request whichever of them
// is active.
constexpr const char *kFrontPrompt = "Select a crack front edge";

const ColRec front_arg[] = {{&HitCrkEdge, kFrontPrompt}};
// Uses a different collector from front_arg although the prompt is the same. The SIF compute and
// read commands take this one, while the show command takes front_arg; swapping them changes what
// is collected without any visible sign in the menu.
const ColRec front_tip_arg[] = {{&HitCrkEdgeVt, kFrontPrompt}};
// Serves two pages: the crack closure command and the nodal average command both point here, so an
// edit for one alters the other. The null prompt means that no text is supplied from this table.
const ColRec mesh_vertex_arg[] = {{&Hit1MshVertex, nullptr}};
// Order matters: the Hit1 vertex record comes before the Hit2 record, and the two are separate
// collectors rather than one used twice.
const ColRec tip_and_second_args[] = {{&Hit1MshVertex, nullptr}, {&Hit2MshVertex, nullptr}};
// Starts with the same vertex record as the list above but ends with a pick of faces, which is
// what separates the contour commands from the displacement ones.
const ColRec tip_and_faces_args[] = {{&Hit1MshVertex, nullptr}, {&HitNFaces, nullptr}};

// One cancel record closes all five sub-lists of the 3D page. It runs NoAction, so choosing it
// starts no crack function.
UikCommandRec CrkCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);

// ---- "3D Fracture Analysis Menu" ----

const ColRec path_arg[] = {{&TdRegLine, "Select crack front edge and then the path"}};
// Same collector as front_arg; a separate list exists because the prompt is worded differently.
const ColRec error_front_arg[] = {{&HitCrkEdge, "Select crack front edge"}};

// Title records fill the first slot of a page. They are made by title() and name no gbl_ function,
// unlike the records made by command().
UikCommandRec CrkCmd = title("Fracture Analysis Command");
// Commands for all cracks pass a count of 0 and a null list because there is nothing to pick.
// Their single-crack partners pass 1 and a front list.
UikCommandRec DspCorAllCmd =
    command(0, uik_appl<gbl_sif_all_dc>, "Compute all SIFs Command", nullptr);
// The leading number has to equal the length of the argument list: front_tip_arg holds one record,
// so the count is 1. A command given a second record needs a 2 here.
UikCommandRec DspCorCmd = command(1, uik_appl<gbl_sif_dc>, "Compute SIFs Command", front_tip_arg);
UikCommandRec ReadSifsCmd = command(1, uik_appl<gbl_sif_read>, "Read SIFs Command", front_tip_arg);
UikCommandRec ShowSifsCmd = command(1, uik_appl<gbl_sif_show>, "Show SIFs Command", front_arg);
UikCommandRec MIntegralAllCmd =
    command(0, uik_appl<gbl_sif_all_Mintegral>, "Compute all M-Integral Command", nullptr);
UikCommandRec MIntegralCmd =
    command(1, uik_appl<gbl_sif_Mintegral>, "Compute M-Integral Command", front_tip_arg);
// Calculating a new front and propagating the crack are separate commands, so this one is bound to
// gbl_get_new_front and leaves gbl_prg_crk_front to PropagateCrackCmd.
UikCommandRec NewFrtPtsCmd =
    command(1, uik_appl<gbl_get_new_front>, "New Front For Selected Crack Command", front_arg);
UikCommandRec NewFrtPtsAllCmd =
    command(0, uik_appl<gbl_get_new_front_all>, "New Front For All Crack Command", nullptr);
UikCommandRec ReadCrkIncCmd =
    command(1, uik_appl<gbl_read_crack_inc>, "Read Crack Increment Command", front_arg);
UikCommandRec ReadPtsCmd =
    command(1, uik_appl<gbl_read_crack_pts>, "Read Crack Points Command", front_arg);
UikCommandRec PropagateCrackCmd =
    command(1, uik_appl<gbl_prg_crk_front>, "Propagate Selected Crack Command", front_arg);
UikCommandRec PropagateAllCrackCmd =
    command(0, uik_appl<gbl_prg_all_crks>, "Propagate All Cracks Command", nullptr);
UikCommandRec MaxKvsAreaCmd =
    command(1, uik_appl<gbl_sif_hist_maxKvsArea>, "SIF History MaxKvsArea Command", front_arg);
// The prompt asks for a front edge and then a path, yet the count is 1: path_arg has a single
// TdRegLine record, and the count follows the records, not the picks named in the text.
UikCommandRec UserPathCmd =
    command(1, uik_appl<gbl_sif_hist_userPath>, "SIF History UserPath Command", path_arg);
UikCommandRec SIFErrorCmd =
    command(1, uik_appl<gbl_sif_hist_SIF_error>, "SIF Error Command", error_front_arg);
UikCommandRec FatigLifeCmd = command(0, uik_appl<gbl_fatig_life>, "Fatigue Life Command", nullptr);
UikCommandRec FileCrkInfoCmd =
    command(1, uik_appl<gbl_file_crk_info>, "File Crack Info Command", front_arg);
UikCommandRec CrkNameCmd = command(1, uik_appl<gbl_crk_name>, "Crack Name Command", front_arg);
UikCommandRec CrkAreaCmd = command(1, uik_appl<gbl_crk_area>, "Crack Area Command", front_arg);
UikCommandRec CrkVolumeCmd =
    command(1, uik_appl<gbl_crk_volume>, "Crack Volume Command", front_arg);
UikCommandRec CrkFrtLenCmd =
    command(1, uik_appl<gbl_crk_frtlen>, "Crack Front Length Command", front_arg);

// Labels are writable char arrays because the lists below hold plain char pointers, and C++ does
// not let a string literal convert to one.
char s_dc_all[] = "compute DC SIF's for all cracks",
     s_dc_one[] = "compute DC SIF's for selected crack",
     s_dc_read[] = "read SIF's for selected crack",
     s_dc_show[] = "display SIF's for selected crack", s_dc_cancel[] = "cancel";
// Labels and bindings run in parallel. The third label, "read SIF's for selected crack", stands
// opposite ReadSifsCmd, the third binding, so an insertion in one list must be made at the same
// place in the other.
char *SifCmdMenuOpt_SubList[] = {s_dc_all, s_dc_one, s_dc_read, s_dc_show, s_dc_cancel, nullptr};
UikObject SifCmdMenuOpt_Bindings[] = {&DspCorAllCmd, &DspCorCmd, &ReadSifsCmd, &ShowSifsCmd,
                                      &CrkCancelCmd};
// The 5 counts the bindings. The label list has six elements because it ends with a null pointer,
// which is left out of this number.
UikBindListRec SifCmdMenuOpt_Bind = {{BindList}, SifCmdMenuOpt_Bindings, 5};

char s_mi_all[] = "compute M-Integral SIF's for all cracks",
     s_mi_one[] = "compute M-Integral SIF's for selected crack", s_mi_cancel[] = "cancel";
char *MIntegralCmdOpt_SubList[] = {s_mi_all, s_mi_one, s_mi_cancel, nullptr};
// Three bindings, with the all-cracks command first as in the label list; the cancel record is
// shared with the neighbouring lists.
UikObject MIntegralCmdOpt_Bindings[] = {&MIntegralAllCmd, &MIntegralCmd, &CrkCancelCmd};
UikBindListRec MIntegralCmdOpt_Bind = {{BindList}, MIntegralCmdOpt_Bindings, 3};

char s_pg_new[] = "new front for selected crack", s_pg_new_all[] = "new front for all crack fronts",
     s_pg_inc[] = "read crack increments from file", s_pg_pts[] = "read front points from file",
     s_pg_one[] = "propagate selected crack front", s_pg_all[] = "propagate all crack fronts",
     s_pg_cancel[] = "cancel";
// Seven labels and a null end mark. The order is new front, file input, propagation, then cancel,
// and the bindings below repeat it.
char *PropgCrkCmdOpt_SubList[] = {s_pg_new, s_pg_new_all, s_pg_inc,    s_pg_pts,
                                  s_pg_one, s_pg_all,     s_pg_cancel, nullptr};
// Reads row by row against the labels: "read front points from file" is the fourth label and
// ReadPtsCmd the fourth binding. A swap here would still compile, since the elements share one
// type, but would run the wrong command.
UikObject PropgCrkCmdOpt_Bindings[] = {&NewFrtPtsCmd, &NewFrtPtsAllCmd,   &ReadCrkIncCmd,
                                       &ReadPtsCmd,   &PropagateCrackCmd, &PropagateAllCrackCmd,
                                       &CrkCancelCmd};
UikBindListRec PropgCrkCmdOpt_Bind = {{BindList}, PropgCrkCmdOpt_Bindings, 7};

char s_hi_area[] = "maximum K1 vs area", s_hi_path[] = "K1 along a defined path",
     s_hi_error[] = "mode II based error", s_hi_cancel[] = "cancel";
char *SIFHistoryCmdOpt_SubList[] = {s_hi_area, s_hi_path, s_hi_error, s_hi_cancel, nullptr};
// The label "mode II based error" is last before cancel, so SIFErrorCmd has to stay in the third
// place.
UikObject SIFHistoryCmdOpt_Bindings[] = {&MaxKvsAreaCmd, &UserPathCmd, &SIFErrorCmd, &CrkCancelCmd};
UikBindListRec SIFHistoryCmdOpt_Bind = {{BindList}, SIFHistoryCmdOpt_Bindings, 4};

char s_cd_name[] = "Crack Name", s_cd_area[] = "Crack Area", s_cd_volume[] = "Crack Volume",
     s_cd_frtlen[] = "Crack Front Length", s_cd_cancel[] = "Cancel";
char *CrkDesc_SubList[] = {s_cd_name, s_cd_area, s_cd_volume, s_cd_frtlen, s_cd_cancel, nullptr};
// The four description commands all use front_arg, so the user picks a front edge even when asking
// for the area or volume of the crack.
UikObject CrkDesc_Bindings[] = {&CrkNameCmd, &CrkAreaCmd, &CrkVolumeCmd, &CrkFrtLenCmd,
                                &CrkCancelCmd};
UikBindListRec CrkDesc_Bind = {{BindList}, CrkDesc_Bindings, 5};

// Takes no availability test, as with the title and return options of the other pages.
UikOptionRec CrkCmdOpt = option(&CrkCmd, nullptr, " 3D FRACTURE ANALYSIS ");
// An option bound to a list passes that list's labels as a fourth argument. Options bound to one
// command or to a page leave the argument out.
UikOptionRec SifCmdMenuOpt =
    option(&SifCmdMenuOpt_Bind, kCrkAvail, "LEFM DC SIF's", SifCmdMenuOpt_SubList);
UikOptionRec MIntegralCmdOpt =
    option(&MIntegralCmdOpt_Bind, kCrkAvail, "M-Integral SIF's", MIntegralCmdOpt_SubList);
UikOptionRec PropgCrkCmdOpt =
    option(&PropgCrkCmdOpt_Bind, kCrkAvail, "Propagate Crack", PropgCrkCmdOpt_SubList);
UikOptionRec SIFHistoryCmdOpt =
    option(&SIFHistoryCmdOpt_Bind, kCrkAvail, "Show SIF History", SIFHistoryCmdOpt_SubList);
// Needs no pick and has no kCrkAvail test, which sets it apart from the other working entries of
// this page.
UikOptionRec FatigLifeOpt = option(&FatigLifeCmd, nullptr, "Predict Fatigue Life");
UikOptionRec FileCrkInfoOpt = option(&FileCrkInfoCmd, kCrkAvail, "File Crack Info");
UikOptionRec CrkDescOpt = option(&CrkDesc_Bind, kCrkAvail, "Crack Description", CrkDesc_SubList);
// Pages have their own return option, but these options all bind the same Return object from
// outside the tables.
UikOptionRec RetCrk3DOpt = option(&Return, nullptr, "return");

// Nine pointers, title first and return last, matching the 9 given to Crk3DMenu. The pointers are
// constant while the option records themselves stay writable.
UikOptionRec *const Crk3DMenu_opts[] = {&CrkCmdOpt,      &SifCmdMenuOpt,    &MIntegralCmdOpt,
                                        &PropgCrkCmdOpt, &SIFHistoryCmdOpt, &FatigLifeOpt,
                                        &FileCrkInfoOpt, &CrkDescOpt,       &RetCrk3DOpt};

// ---- "Shell SIF Analysis" ----

UikCommandRec SHELLSIFCmd = title("Shell SIF Analysis");
// A single mesh vertex is the whole input from the user; no second vertex or face is collected as
// on the T-stress page.
UikCommandRec KMCCCmd =
    command(1, uik_appl<gbl_shellcrk>, "Modified Crack Closure", mesh_vertex_arg);

UikOptionRec SHELLSIFCmdOpt = option(&SHELLSIFCmd, nullptr, "Shell SIF Analysis");
UikOptionRec KMCCOpt = option(&KMCCCmd, nullptr, "Modified Crack Closure");
UikOptionRec RetSHELLSIFOpt = option(&Return, nullptr, "return");

// Three entries, which is the count that SHELLSIFMenu passes.
UikOptionRec *const SHELLSIFMenu_opts[] = {&SHELLSIFCmdOpt, &KMCCOpt, &RetSHELLSIFOpt};

// ---- "T-STRESS Menu" ----

UikCommandRec TstressCmd = title("T-Stress Evaluation");
// Takes two vertices through tip_and_second_args. The (GN) command below uses the same list and
// differs in the function it is bound to, so both functions depend on that list's order.
UikCommandRec TstressDspCmd = command(
    2, uik_appl<gbl_crk_t_disp>, "T-Stress Displacement Correlation Command", tip_and_second_args);
UikCommandRec TstressDspGNCmd = command(2,
                                        uik_appl<gbl_crk_t_disp_gn>,
                                        "T-Stress Displacement Correlation (GN) Command",
                                        tip_and_second_args);
// Count 2 covers the vertex record and the face record. HitNFaces is one record however many faces
// the user picks.
UikCommandRec TstressContourCmd = command(
    2, uik_appl<gbl_crk_t_contour>, "T-Stress Contour Integral Command", tip_and_faces_args);
UikCommandRec TstressContourGNCmd = command(2,
                                            uik_appl<gbl_crk_t_contour_gn>,
                                            "T-Stress Contour Integral (GN) Command",
                                            tip_and_faces_args);

UikOptionRec TstressCmdOpt = option(&TstressCmd, nullptr, "T-STRESS EVALUATION");
// The four evaluation entries have no test of their own; kPosAvail is applied one level up, on the
// option that opens this page.
UikOptionRec TstressDspOpt = option(&TstressDspCmd, nullptr, "Displacement Correlation");
UikOptionRec TstressDspGNOpt = option(&TstressDspGNCmd, nullptr, "Displacement Correlation (GN)");
UikOptionRec TstressContourOpt = option(&TstressContourCmd, nullptr, "Contour Integral");
UikOptionRec TstressContourGNOpt = option(&TstressContourGNCmd, nullptr, "Contour Integral (GN)");
UikOptionRec RetTstressOpt = option(&Return, nullptr, "return");

UikOptionRec *const TSTRESSMenu_opts[] = {&TstressCmdOpt,       &TstressDspOpt,
                                          &TstressDspGNOpt,     &TstressContourOpt,
                                          &TstressContourGNOpt, &RetTstressOpt};

// ---- "Shell Crack Menu" ----

UikCommandRec SHELLFRACCmd = title("Shell Fracture Analysis");

UikOptionRec SHELLFRACCmdOpt = option(&SHELLFRACCmd, nullptr, "Shell Fracture Analysis");
// Binds a cluster instead of a command, so the option leads to another page. The cluster is
// defined further down; taking its address needs just an earlier declaration, not a finished
// object.
UikOptionRec SHELLSIFMenuOpt = option(&SHELLSIFMenu, kPosAvail, "Shell SIF Analysis");
UikOptionRec TSTRESSMenuOpt = option(&TSTRESSMenu, kPosAvail, "Shell T-STRESS Analysis");
UikOptionRec RetCrkSHELLOpt = option(&Return, nullptr, "return");

UikOptionRec *const CrkSHELLMenu_opts[] = {&SHELLFRACCmdOpt, &SHELLSIFMenuOpt, &TSTRESSMenuOpt,
                                           &RetCrkSHELLOpt};

// ---- "Visualization Menu" ----

const ColRec magnification_arg[] = {{&Keypad, "Enter initial magnification factor. "}};
// One record gathers the lines for the surface plot, which is why SurfLinePlotCmd has a count of 1
// although several lines can be drawn.
const ColRec lines_arg[] = {{&TdMapNLines, "Create line(s) on modeling window. "}};
const ColRec surface_point_arg[] = {{&TdMapPoint, nullptr}};
// Feeds "Element & Node" alone. The nodal average uses mesh_vertex_arg, so the two vertex queries
// do not share a collector.
const ColRec face_vertex_arg[] = {{&HitMshFaceVertex, nullptr}};

UikCommandRec PosCmd = title("Post Processor Driver Command");
// The magnification factor comes from the keypad before the deformation and contour function is
// run, so it is an argument and not a question asked by this table later.
UikCommandRec DefContCmd = command(
    1, uik_appl<gbl_DeformAndContour>, "Deformation & Contouring Command", magnification_arg);
UikCommandRec SurfLinePlotCmd =
    command(1, uik_appl<gbl_SurfLinePlot>, "Surface Line Plot Command", lines_arg);
UikCommandRec PointInfoCmd =
    command(1, uik_appl<gbl_pos_SurfPoint>, "Surface Point Info Command", surface_point_arg);
UikCommandRec MshVertAvgCmd =
    command(1, uik_appl<gbl_pos_NodalAvg>, "Mesh Vertex (Smooth) Command", mesh_vertex_arg);
UikCommandRec MshVertNoElCmd =
    command(1, uik_appl<gbl_pos_ElemNode>, "Mesh Vertex Info Command", face_vertex_arg);
// Plays the part of CrkCancelCmd for this page's sub-list and likewise runs NoAction.
UikCommandRec PosCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec CrkInitCmd =
    command(0, uik_appl<gbl_pos_crk_init>, "Fracture Initiation Command", nullptr);

char s_pi_surface[] = "Surface Point", s_pi_average[] = "Nodal Average",
     s_pi_element[] = "Element & Node", s_pi_cancel[] = "Cancel";
char *PointInfoOpt_SubList[] = {s_pi_surface, s_pi_average, s_pi_element, s_pi_cancel, nullptr};
// Surface point, nodal average, element and node, cancel: the same order as the labels. The three
// queries use three different collectors, so a misplaced binding would also ask for the wrong kind
// of pick.
UikObject PointInfoOpt_Bindings[] = {&PointInfoCmd, &MshVertAvgCmd, &MshVertNoElCmd, &PosCancelCmd};
UikBindListRec PointInfoOpt_Bind = {{BindList}, PointInfoOpt_Bindings, 4};

UikOptionRec PosCmdOpt = option(&PosCmd, nullptr, " VISUALIZE/ANALYZE RESULTS ");
UikOptionRec DefContOpt = option(&DefContCmd, kPosAvail, "Deformation & Contour");
UikOptionRec SurfLinePlotOpt = option(&SurfLinePlotCmd, kPosAvail, "Surface Line Plot");
UikOptionRec PointInfoOpt =
    option(&PointInfoOpt_Bind, kPosAvail, "Point Information", PointInfoOpt_SubList);
// Uses the crack test where the other working entries of this page use kPosAvail, so this entry
// can differ in availability from its neighbours.
UikOptionRec Crk3DMenuOpt = option(&Crk3DMenu, kCrkAvail, "3D Fracture Analysis");
UikOptionRec CrkSHELLMenuOpt = option(&CrkSHELLMenu, kPosAvail, "Shell Fracture Analysis");
UikOptionRec CrkInitOpt = option(&CrkInitCmd, kPosAvail, "Fracture Initiation");
UikOptionRec RetPosOpt = option(&Return, nullptr, "return");

// Eight entries, equal to the 8 passed to PosMenu: a title, six working options and the return.
UikOptionRec *const PosMenu_opts[] = {&PosCmdOpt,    &DefContOpt,   &SurfLinePlotOpt,
                                      &PointInfoOpt, &Crk3DMenuOpt, &CrkSHELLMenuOpt,
                                      &CrkInitOpt,   &RetPosOpt};

// The three shell pages share this pair of hooks, so a change here reaches CrkSHELLMenu,
// SHELLSIFMenu and TSTRESSMenu together.
constexpr UikPageHook kShellBuildup = uik_hook<gbl_bldup_analpage_msh>;
constexpr UikPageHook kShellTeardown = uik_hook<gbl_trdwn_analpage>;

} // namespace

// Clusters sit outside the unnamed namespace so that other files can link to them. The arguments
// run: option count, page build-up, page teardown, command build-up, name, options.
UikClusterRec PosMenu = men::menu(8,
                                  uik_hook<gbl_bldup_pospage>,
                                  uik_hook<gbl_trdwn_pospage>,
                                  uik_hook<gbl_bldup_poscmd>,
                                  "Visualization Menu",
                                  PosMenu_opts);
// Has its own page and command hooks, unlike the shell pages, which take their command build-up
// from functions shared with other pages.
UikClusterRec Crk3DMenu = men::menu(9,
                                    uik_hook<gbl_bldup_crkpage>,
                                    uik_hook<gbl_trdwn_crkpage>,
                                    uik_hook<gbl_bldup_crkcmd>,
                                    "3D Fracture Analysis Menu",
                                    Crk3DMenu_opts);
UikClusterRec CrkSHELLMenu = men::menu(4,
                                       kShellBuildup,
                                       kShellTeardown,
                                       uik_hook<gbl_bldup_poscmd>,
                                       "Shell Crack Menu",
                                       CrkSHELLMenu_opts);
UikClusterRec SHELLSIFMenu = men::menu(3,
                                       kShellBuildup,
                                       kShellTeardown,
                                       uik_hook<gbl_bldup_poscmd>,
                                       "Shell SIF Analysis",
                                       SHELLSIFMenu_opts);
// Shares the shell page hooks but builds its command area with gbl_bldup_stags_analcmd, where the
// other two shell pages use gbl_bldup_poscmd.
UikClusterRec TSTRESSMenu = men::menu(6,
                                      kShellBuildup,
                                      kShellTeardown,
                                      uik_hook<gbl_bldup_stags_analcmd>,
                                      "T-STRESS Menu",
                                      TSTRESSMenu_opts);
