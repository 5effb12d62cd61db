// The analysis page of the first menu: the STAGS, solver, ABAQUS, finite-element and result-mesh
// pages, the two automatic-propagation pages and the page of outside models.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_pick.h"
#include "Gbl/gbl_autofem.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autorun.h"
#include "Gbl/gbl_fem_abaqus.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_fem_write.h"
#include "Gbl/gbl_runtul.h"
#include "Gbl/gbl_tulio.h"

using men::command;
using men::option;
using men::title;

namespace {

// Availability test for the options that exchange analysis files, run an analysis or open an
// automatic-propagation page. Headings, returns and the options that open the pages directly under
// the analysis page are given nullptr instead.
constexpr UikAvailPred kAnalAvail = uik_avail<gbl_avail_analpage>;
// Used only inside the two automatic-propagation pages. The options leading to those pages are
// tested with kAnalAvail, so a run there stands behind both tests, one after the other.
constexpr UikAvailPred kAutoPropAvail = uik_avail<gbl_avail_autoProppage>;

// Collects which entry of the option's popup list was chosen, so the command's function can tell
// the entries apart by position.
const ColRec popup_arg[] = {{&men::popup_index, nullptr}};
const ColRec vertices_arg[] = {{&HitNVertex, nullptr}};
// Collectors run in this order and their values reach the function as its arguments, vertices
// first and faces second. A command using this array must give the count 2, one using vertices_arg
// the count 1.
const ColRec vertices_faces_args[] = {{&HitNVertex, nullptr}, {&HitNFaces, nullptr}};

// ---- "STAGS Menu" ----

UikCommandRec STAGSCmd = title("STAGS I/O");
UikCommandRec EstablishSTAGSCmd =
    command(0, uik_appl<gbl_establish_STAGS>, "Establish STAGS Analysis Model Command", nullptr);
UikCommandRec MapSTAGSCmd = command(
    0, uik_appl<gbl_map_STAGS>, "Map responses from current STAGS Anal. model into FS", nullptr);
UikCommandRec OutputNodeCmd =
    command(0, uik_appl<gbl_write_nodes>, "Write Nodes File Command", nullptr);
// The count, the collector array and the parameters of the applied function have to agree. The
// count is written by hand and is not taken from the array, so adding a collector means changing
// both.
UikCommandRec FreeDoubleCmd =
    command(2, uik_appl<gbl_free_bef_estsh_STAGS>, "Create Free Double Nodes", vertices_faces_args);
UikCommandRec MasterSlaveCmd = command(
    2, uik_appl<gbl_master_bef_estsh_STAGS>, "Create Master-slave Nodes", vertices_faces_args);
UikCommandRec SpCrkCmd = command(
    2, uik_appl<gbl_crack_bef_estsh_STAGS>, "Create Slave Nodes For Cracks", vertices_faces_args);
// This command and the one that closes cracks collect vertices only, so they take the one-entry
// array with a count of 1, where the three commands before them also collect faces.
UikCommandRec SlaveSymCrkCmd = command(
    1, uik_appl<gbl_scrk_bef_estsh_STAGS>, "Create Slave Nodes For Symmetry Cracks", vertices_arg);
UikCommandRec CloseCrackCmd =
    command(1, uik_appl<gbl_closecrk_bef_estsh_STAGS>, "Close Cracks", vertices_arg);

UikOptionRec STAGSCmdOpt = option(&STAGSCmd, nullptr, "STAGS I/O");
UikOptionRec EstablishSTAGSOpt = option(&EstablishSTAGSCmd, kAnalAvail, "Write COUPLER File");
UikOptionRec MapSTAGSOpt = option(&MapSTAGSCmd, kAnalAvail, "Read COUPLER response set");
UikOptionRec OutputNodeOpt = option(&OutputNodeCmd, kAnalAvail, "Write Nodes File");
// From here to the last crack command the options carry no availability test, unlike the three
// file options above. Their input comes from the collectors of their commands.
UikOptionRec FreeDoubleOpt = option(&FreeDoubleCmd, nullptr, "Free Double Nodes");
UikOptionRec MasterSlaveOpt = option(&MasterSlaveCmd, nullptr, "Master-slave Nodes");
UikOptionRec SpCrkOpt = option(&SpCrkCmd, nullptr, "Cracks");
UikOptionRec SlaveSymCrkOpt = option(&SlaveSymCrkCmd, nullptr, "Symmetry Cracks");
UikOptionRec CloseCrackOpt = option(&CloseCrackCmd, nullptr, "Close Cracks");
UikOptionRec RetSTAGSOpt = option(&Return, nullptr, "return");

// The heading comes first and the return option last, and both are part of the count given to the
// menu: a heading, eight commands and a return make the 10 of STAGSMenu. The order here is the
// order of the menu's entries.
UikOptionRec *const STAGSMenu_opts[] = {
    &STAGSCmdOpt,    &EstablishSTAGSOpt, &MapSTAGSOpt,    &OutputNodeOpt, &FreeDoubleOpt,
    &MasterSlaveOpt, &SpCrkOpt,          &SlaveSymCrkOpt, &CloseCrackOpt, &RetSTAGSOpt};

// ---- "TUL Auto Propagation Menu" and "FEM Auto Propagation Menu" ----

UikCommandRec SelCrkGrowthCmd =
    command(0, uik_appl<gbl_auto_CrkGrowth>, "Select Crack Growth Model Command", nullptr);

UikCommandRec AutoPropTULCmd = title("TUL Auto Propagation Driver Command");
UikCommandRec AutoRunTULCmd =
    command(0, uik_appl<gbl_auto_RunTUL>, "Run Automated Command", nullptr);

UikOptionRec AutoPropTULCmdOpt = option(&AutoPropTULCmd, nullptr, " TUL AUTO PROPAGATION ");
// This option and the one on the FEM page share one command record, so a change to SelCrkGrowthCmd
// shows on both pages. The option records stay separate, one for each menu.
UikOptionRec SelCrkGrowthTULOpt =
    option(&SelCrkGrowthCmd, kAutoPropAvail, "Select Crack Growth Model");
UikOptionRec AutoRunTULOpt = option(&AutoRunTULCmd, kAutoPropAvail, "Automated Analyses Using TUL");
UikOptionRec RetAutoPropTULOpt = option(&Return, nullptr, "return");

// Differs from the FEM page's array only in its heading and in the run command behind its third
// entry. A step added to one propagation page does not appear on the other by itself.
UikOptionRec *const AutoPropTULMenu_opts[] = {&AutoPropTULCmdOpt, &SelCrkGrowthTULOpt,
                                              &AutoRunTULOpt, &RetAutoPropTULOpt};

UikCommandRec AutoPropFEMCmd = title("FEM Auto Propagation Driver Command");
UikCommandRec AutoRunFEMCmd =
    command(0, uik_appl<gbl_auto_RunFEM>, "Run Automated Command", nullptr);

UikOptionRec AutoPropFEMCmdOpt = option(&AutoPropFEMCmd, nullptr, " FEM AUTO PROPAGATION ");
UikOptionRec SelCrkGrowthFEMOpt =
    option(&SelCrkGrowthCmd, kAutoPropAvail, "Select Crack Growth Model");
UikOptionRec AutoRunFEMOpt = option(&AutoRunFEMCmd, kAutoPropAvail, "Automated Analyses Using FEM");
UikOptionRec RetAutoPropFEMOpt = option(&Return, nullptr, "return");

UikOptionRec *const AutoPropFEMenu_opts[] = {&AutoPropFEMCmdOpt, &SelCrkGrowthFEMOpt,
                                             &AutoRunFEMOpt, &RetAutoPropFEMOpt};

// ---- "TUL Menu" ----

UikCommandRec TULCmd = title("TUL I/O");
// One command serves both element orders: the popup index is its only argument and carries the
// choice, so there is no separate command for linear and for quadratic output.
UikCommandRec OutputTULCmd =
    command(1, uik_appl<gbl_output_tul>, "Write TUL File Command", popup_arg);
UikCommandRec InputTULCmd =
    command(0, uik_appl<gbl_input_tul>, "Read TULOUT File Command", nullptr);
// The run collects the popup index of its option (always 0) and its function takes none: the
// call adapter drops it.
UikCommandRec RunTULCmd = command(1, uik_appl<gbl_run_tul>, "Run TUL Command", popup_arg);

// Popup lists are arrays of plain char pointers, to which a string literal does not convert in
// C++, hence the named arrays. The blanks pad the shown text; a scripted run leaves them out, as
// in "menu Write TUL file/Quadratic".
char s_tul_linear[] = "  Linear   ", s_tul_quad[] = "  Quadratic   ",
     s_tul_cancel[] = "  Cancel   ";
// The null pointer ends the list, as no length is passed with it. Entries are known by position,
// so reordering them, or inserting one before "Cancel", changes the index the write function gets
// for the same text.
char *OutputTULCmdOpt_SubList[] = {s_tul_linear, s_tul_quad, s_tul_cancel, nullptr};

UikOptionRec TULCmdOpt = option(&TULCmd, nullptr, "TUL I/O");
UikOptionRec OutputTULOpt =
    option(&OutputTULCmd, kAnalAvail, "Write TUL file", OutputTULCmdOpt_SubList);
UikOptionRec InputTULOpt = option(&InputTULCmd, kAnalAvail, "Read TUL file");
UikOptionRec RunTULOpt = option(&RunTULCmd, kAnalAvail, "Run TUL analysis");
// An option can lead to a menu as well as to a command. Only the address of the menu is taken, so
// the menu itself can be defined further down, after the array it needs.
UikOptionRec AutoPropTULOpt = option(&AutoPropTULMenu, kAnalAvail, "Auto Propagate");
UikOptionRec RetTULOpt = option(&Return, nullptr, "return");

UikOptionRec *const TULMenu_opts[] = {&TULCmdOpt, &OutputTULOpt,   &InputTULOpt,
                                      &RunTULOpt, &AutoPropTULOpt, &RetTULOpt};

// ---- "3D FEM Menu" of ABAQUS ----

UikCommandRec ABQCmd = title("ABAQUS I/O");
UikCommandRec ShellABQCmd =
    command(1, uik_appl<write_abaqusSHELLinp>, "Write Abaqus shell.inp", popup_arg);
// The adapter is chosen function by function, not page by page: the solid write and read and the
// run go through men::no_value, while the two shell commands go through uik_appl.
UikCommandRec SolidFECmd =
    command(0, men::no_value<write_abaqusSOLIDinp>, "Write Abaqus solid.inp", nullptr);
UikCommandRec RunABQCmd = command(0, men::no_value<run_abaqus>, "Run Abaqus .inp", nullptr);
UikCommandRec ReadSHELLCmd =
    command(0, uik_appl<read_abaqusSHELLfil>, "Read Abaqus shell.fil", nullptr);
UikCommandRec ReadSOLIDCmd =
    command(0, men::no_value<read_abaqusSOLIDfil>, "Read Abaqus solid.fil", nullptr);

char s_abq_linear[] = "  Linear Elements  ", s_abq_quad[] = "  Quadratic Elements  ",
     s_abq_cancel[] = "  Cancel   ";
char *ShellABQCmdOpt_SubList[] = {s_abq_linear, s_abq_quad, s_abq_cancel, nullptr};

UikOptionRec ABQCmdOpt = option(&ABQCmd, nullptr, "ABAQUS I/O");
// Only the shell writer has a popup list and collects its index. The solid writer below has
// neither, so no element order is passed to it from this menu.
UikOptionRec ShellABQOpt =
    option(&ShellABQCmd, kAnalAvail, "Write Shell .inp", ShellABQCmdOpt_SubList);
UikOptionRec SolidFEOpt = option(&SolidFECmd, kAnalAvail, "Write Solid .inp");
UikOptionRec RunABQOpt = option(&RunABQCmd, kAnalAvail, "Run ABAQUS Analysis");
UikOptionRec ReadSHELLOpt = option(&ReadSHELLCmd, kAnalAvail, "Read Shell Results");
UikOptionRec ReadSOLIDOpt = option(&ReadSOLIDCmd, kAnalAvail, "Read Solid Results");
UikOptionRec RetABQOpt = option(&Return, nullptr, "return");

UikOptionRec *const ABQMenu_opts[] = {&ABQCmdOpt,    &ShellABQOpt,  &SolidFEOpt, &RunABQOpt,
                                      &ReadSHELLOpt, &ReadSOLIDOpt, &RetABQOpt};

// ---- "Convert FE Model Menu" ----

UikCommandRec ConvertFECmd = title("CONVERT FE MODEL");
UikCommandRec ConvertANSYS =
    command(0, uik_appl<gbl_fem_ConvertANSYS>, "Convert ANSYS FE Model Command", nullptr);

UikOptionRec ConvertFECmdOpt = option(&ConvertFECmd, nullptr, "CONVERT FE MODEL");
// No option on the way here from the analysis page has an availability test: not "3D FEM I/O", not
// "Convert FE Model", not this one. A conversion can thus be chosen whatever kAnalAvail answers.
UikOptionRec ConvertANSYSOpt = option(&ConvertANSYS, nullptr, "Translate ANSYS .cdb");
UikOptionRec RetConvertFEOpt = option(&Return, nullptr, "return");

UikOptionRec *const ConvertFEMenu_opts[] = {&ConvertFECmdOpt, &ConvertANSYSOpt, &RetConvertFEOpt};

// ---- "3D FEM Menu" ----

UikCommandRec FEMCmd = title("3D FEM I/O");
UikCommandRec OutputFECmd = command(0, uik_appl<gbl_output_fem>, "Write FEM File Command", nullptr);
UikCommandRec InputFECmd = command(0, uik_appl<gbl_input_fem>, "Read FEM File Command", nullptr);
UikCommandRec OutputFEShellCmd =
    command(0, uik_appl<gbl_output_fem_shell>, "Write FEM Shell/Solid File Command", nullptr);
UikCommandRec InputFEShellCmd =
    command(0, uik_appl<gbl_input_fem_shell>, "Read FEM Shell/Solid File Command", nullptr);

UikOptionRec FEMCmdOpt = option(&FEMCmd, nullptr, "3D FEM I/O");
UikOptionRec OutputFEOpt = option(&OutputFECmd, kAnalAvail, "Write FE Data");
UikOptionRec InputFEOpt = option(&InputFECmd, kAnalAvail, "Read FE Results");
// Tested with kAnalAvail, while the conversion page next to it has no test. The entries of the
// page it opens are tested again, with kAutoPropAvail.
UikOptionRec AutoPropFEOpt = option(&AutoPropFEMenu, kAnalAvail, "Auto Propagate");
UikOptionRec ConvertFEOpt = option(&ConvertFEMenu, nullptr, "Convert FE Model");
UikOptionRec OutputFEShellOpt = option(&OutputFEShellCmd, kAnalAvail, "Write FE Solid/Shell Data");
UikOptionRec InputFEShellOpt = option(&InputFEShellCmd, kAnalAvail, "Read FE Solid/Shell Data");
UikOptionRec RetFEMOpt = option(&Return, nullptr, "return");

UikOptionRec *const FEMMenu_opts[] = {&FEMCmdOpt,       &OutputFEOpt,  &InputFEOpt,
                                      &AutoPropFEOpt,   &ConvertFEOpt, &OutputFEShellOpt,
                                      &InputFEShellOpt, &RetFEMOpt};

// ---- "MRP Menu" ----

UikCommandRec MRPCmd = title("MRP I/O");
UikCommandRec OutputMRPCmd =
    command(0, uik_appl<gbl_anal_WriteMRP>, "Write MRP File Command", nullptr);
UikCommandRec InputMRPCmd =
    command(0, uik_appl<gbl_anal_ReadMRP>, "Read MRP File Command", nullptr);
UikCommandRec MapMRPCmd = command(0, uik_appl<gbl_anal_MapMRP>, "Map MRP File Command", nullptr);
// The only command of this page that collects anything: the vertices picked by the user are handed
// to the write function, whereas the whole-model commands above start without input.
UikCommandRec OutputEdgeMRPCmd =
    command(1, uik_appl<gbl_anal_WriteEdgeMRP>, "Write Edge MRP File Command", vertices_arg);

UikOptionRec MRPCmdOpt = option(&MRPCmd, nullptr, "MRP I/O");
UikOptionRec OutputMRPOpt = option(&OutputMRPCmd, kAnalAvail, "Write Model MRP File");
UikOptionRec InputMRPOpt = option(&InputMRPCmd, kAnalAvail, "Read Model MRP File");
UikOptionRec MapMRPOpt = option(&MapMRPCmd, kAnalAvail, "Map Model MRP File");
UikOptionRec OutputEdgeMRPOpt = option(&OutputEdgeMRPCmd, kAnalAvail, "Write Edge MRP File");
UikOptionRec RetMRPOpt = option(&Return, nullptr, "return");

UikOptionRec *const MRPMenu_opts[] = {&MRPCmdOpt, &OutputMRPOpt,     &InputMRPOpt,
                                      &MapMRPOpt, &OutputEdgeMRPOpt, &RetMRPOpt};

// ---- "Analysis Page Menu" ----

UikCommandRec AnalCmd = title("Analysis Driver Command");

UikOptionRec AnalCmdOpt = option(&AnalCmd, nullptr, "READ/WRITE ANALYSIS FILES");
// The five options that open pages have no availability test, so each page can be opened and its
// own entries are tested there. The labels repeat the headings of the pages they open, so a label
// such as "TUL I/O" stands in two menus.
UikOptionRec STAGSMenuOpt = option(&STAGSMenu, nullptr, "STAGS I/O");
UikOptionRec TULMenuOpt = option(&TULMenu, nullptr, "TUL I/O");
UikOptionRec ABQMenuOpt = option(&ABQMenu, nullptr, "ABAQUS I/O");
UikOptionRec FEMMenuOpt = option(&FEMMenu, nullptr, "3D FEM I/O");
UikOptionRec MRPMenuOpt = option(&MRPMenu, nullptr, "MRP I/O");
UikOptionRec RetAnalOpt = option(&Return, nullptr, "return");

UikOptionRec *const AnalMenu_opts[] = {&AnalCmdOpt, &STAGSMenuOpt, &TULMenuOpt, &ABQMenuOpt,
                                       &FEMMenuOpt, &MRPMenuOpt,   &RetAnalOpt};

// Build-up hook of the five pages directly under the analysis page. The analysis page itself uses
// gbl_bldup_analpage, so a change to one of the two functions does not reach the other pages.
constexpr UikPageHook kAnalBuildup = uik_hook<gbl_bldup_analpage_msh>;
// Shared by the analysis page and the five pages under it, although they are built up by two
// different hooks. A change to gbl_trdwn_analpage has to suit what either build-up leaves.
constexpr UikPageHook kAnalTeardown = uik_hook<gbl_trdwn_analpage>;

} // namespace

// The menus stand outside the unnamed namespace so that other sources can link to them, and after
// the option arrays they refer to. The first argument must equal the length of the array: too
// small a number drops the return option, which stands last, and too large a number reads past the
// end.
UikClusterRec AnalMenu = men::menu(7,
                                   uik_hook<gbl_bldup_analpage>,
                                   kAnalTeardown,
                                   uik_hook<gbl_bldup_analcmd>,
                                   "Analysis Page Menu",
                                   AnalMenu_opts);
// Takes gbl_bldup_stags_analcmd as its third hook, as the MRP page does; the TUL, ABAQUS and 3D
// FEM pages take gbl_bldup_analcmd.
UikClusterRec STAGSMenu = men::menu(10,
                                    kAnalBuildup,
                                    kAnalTeardown,
                                    uik_hook<gbl_bldup_stags_analcmd>,
                                    "STAGS Menu",
                                    STAGSMenu_opts);
UikClusterRec TULMenu = men::menu(
    6, kAnalBuildup, kAnalTeardown, uik_hook<gbl_bldup_analcmd>, "TUL Menu", TULMenu_opts);
// The propagation pages have build-up, teardown and command hooks of their own, the same three on
// both, and share none with the page they are opened from.
UikClusterRec AutoPropTULMenu = men::menu(4,
                                          uik_hook<gbl_bldup_autoProppage>,
                                          uik_hook<gbl_trdwn_autoProppage>,
                                          uik_hook<gbl_bldup_autoPropcmd>,
                                          "TUL Auto Propagation Menu",
                                          AutoPropTULMenu_opts);
// Has the same title as the finite-element menu below, "3D FEM Menu", so the title does not tell
// the two apart. Their headings do: "ABAQUS I/O" and "3D FEM I/O".
UikClusterRec ABQMenu = men::menu(
    7, kAnalBuildup, kAnalTeardown, uik_hook<gbl_bldup_analcmd>, "3D FEM Menu", ABQMenu_opts);
UikClusterRec FEMMenu = men::menu(
    8, kAnalBuildup, kAnalTeardown, uik_hook<gbl_bldup_analcmd>, "3D FEM Menu", FEMMenu_opts);
UikClusterRec AutoPropFEMenu = men::menu(4,
                                         uik_hook<gbl_bldup_autoProppage>,
                                         uik_hook<gbl_trdwn_autoProppage>,
                                         uik_hook<gbl_bldup_autoPropcmd>,
                                         "FEM Auto Propagation Menu",
                                         AutoPropFEMenu_opts);
// The one menu here with no hooks at all: opening or leaving it runs no analysis-page build-up or
// teardown.
UikClusterRec ConvertFEMenu =
    men::menu(3, nullptr, nullptr, nullptr, "Convert FE Model Menu", ConvertFEMenu_opts);
UikClusterRec MRPMenu = men::menu(
    6, kAnalBuildup, kAnalTeardown, uik_hook<gbl_bldup_stags_analcmd>, "MRP Menu", MRPMenu_opts);
