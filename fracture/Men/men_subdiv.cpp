// The subdomain, subregion and edge-subdivision pages of the main menu.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Col/col_subdv.h"
#include "Gbl/gbl_sdv.h"
#include "Gbl/gbl_sdvpage.h"

using men::command;
using men::option;
using men::title;

namespace {

// ---- "Region Subdivision Menu" ----

constexpr UikAvailPred kGeoAvail = uik_avail<gbl_avail_geopage>;
// Guards the region page's options between the title and the return entry, apart from Add Vertex,
// which is tied to kGeoAvail instead. The checked function is a template argument, so changing
// which test guards the page means changing this one constant.
constexpr UikAvailPred kSdmAvail = uik_avail<gbl_avail_sdmpage>;

// Each ColRec pairs a collector with an optional prompt, and an array holds one entry per argument
// its command takes. These arrays are shared between pages: this one serves AddDvCmd, DelDfCmd and
// AddSvCmd, so an edit here reaches all three.
const ColRec map_point_arg[] = {{&TdMapPoint, nullptr}};
const ColRec map_n_points_arg[] = {{&MapNPts, nullptr}};
const ColRec map_line_arg[] = {{&TdMapLine, nullptr}};
const ColRec face_from_bdy_arg[] = {{&IntrFcFromBdy, nullptr}};
// The one entry in this file with prompt text of its own. It is where the user learns that the
// picking order of the edges matters.
const ColRec face_from_edges_arg[] = {{&CreateFace, "Select edges in clockwise order. "}};
// Used by five commands across all three pages: split and unsplit for subdomain edges, the same
// pair for subregion edges, and SdvGetCurCmd.
const ColRec edge_arg[] = {{&HitEdge, nullptr}};
const ColRec vertex_arg[] = {{&HitVertex, nullptr}};
const ColRec n_vertices_arg[] = {{&HitNVertex, nullptr}};
const ColRec n_edges_arg[] = {{&HitNEdges, nullptr}};

UikCommandRec SdmCmd = title("Subdomain Driver Command");
// The leading number is the argument count and has to equal the number of entries in the collector
// array at the end, here 1 for map_point_arg. A command that collects nothing passes 0 and a null
// array.
UikCommandRec AddDvCmd = command(1, uik_appl<gbl_add_dv>, "Add Vertex Command", map_point_arg);
UikCommandRec AddNDvCmd =
    command(1, uik_appl<gbl_add_ndv>, "Add N Vertex Command", map_n_points_arg);
// Bound as the last entry of both popups on this page, so that choosing "cancel" still lands on a
// real command, one that runs NoAction.
UikCommandRec SdmCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec AddDeCmd =
    command(1, uik_appl<gbl_add_de>, "Add Subdomain Edge Command", map_line_arg);
UikCommandRec AddDFVCmd =
    command(1, uik_appl<gbl_add_dfv>, "Add Subdomain Face Command", face_from_bdy_arg);
// Shows the same name as AddDFVCmd but runs another function on another collector. The popup
// labels, not the command names, tell the user which way of making a face was chosen.
UikCommandRec AddDFECmd =
    command(1, uik_appl<gbl_add_dfe>, "Add Subdomain Face Command", face_from_edges_arg);
UikCommandRec SptDeCmd = command(1, uik_appl<gbl_spt_de>, "Split Subdomain Edge Command", edge_arg);
UikCommandRec UnSptDeCmd =
    command(1, uik_appl<gbl_unspt_de>, "Unsplit Subdomain Edge Command", edge_arg);
// Collects through HitNVertex, whereas the face page's DelSvCmd collects through HitVertex. The
// two delete commands are therefore not interchangeable, although both options read "Delete
// Vertex".
UikCommandRec DelDvCmd =
    command(1, uik_appl<gbl_del_dv>, "Delete Subdomain Vertex Command", n_vertices_arg);
UikCommandRec DelDeCmd =
    command(1, uik_appl<gbl_del_de>, "Delete Subdomain Edge Command", n_edges_arg);
// The face is designated by a mapped point, the same collector that AddDvCmd uses, and not by a
// collector for faces.
UikCommandRec DelDfCmd =
    command(1, uik_appl<gbl_del_df>, "Delete Subdomain Face Command", map_point_arg);

// Named char arrays rather than literals, because the label list holds plain char pointers and C++
// does not convert a string literal to one.
char s_dv_face[] = "to a Face", s_dv_nface[] = "N vertex to Face", s_dv_cancel[] = "cancel";
char *AddDvOpt_SubList[] = {s_dv_face, s_dv_nface, s_dv_cancel, nullptr};
// Runs parallel to AddDvOpt_SubList: label 0 "to a Face" goes with AddDvCmd, label 1 with
// AddNDvCmd and label 2 with the cancel command. Reordering one array without the other would put
// a label on the wrong action.
UikObject AddDvOpt_Bindings[] = {&AddDvCmd, &AddNDvCmd, &SdmCancelCmd};
// The count covers the bindings only, so it is 3 although the label array has a fourth, null
// element that ends it. The BindList tag marks the record as a list, since an option may also bind
// a single command.
UikBindListRec AddDvOpt_Bind = {{BindList}, AddDvOpt_Bindings, 3};

char s_df_vts[] = "select Vertices", s_df_edges[] = "select Edges", s_df_cancel[] = "cancel";
char *AddDfOpt_SubList[] = {s_df_vts, s_df_edges, s_df_cancel, nullptr};
UikObject AddDfOpt_Bindings[] = {&AddDFVCmd, &AddDFECmd, &SdmCancelCmd};
UikBindListRec AddDfOpt_Bind = {{BindList}, AddDfOpt_Bindings, 3};

UikOptionRec SdmCmdOpt = option(&SdmCmd, nullptr, "SUBDIVIDE REGIONS");
// Takes kGeoAvail where its neighbours take kSdmAvail, so adding a vertex depends on a different
// availability test from the rest of the page.
UikOptionRec AddDvOpt = option(&AddDvOpt_Bind, kGeoAvail, "Add Vertex", AddDvOpt_SubList);
UikOptionRec AddDeOpt = option(&AddDeCmd, kSdmAvail, "Add Edge");
UikOptionRec AddDfOpt = option(&AddDfOpt_Bind, kSdmAvail, "Add Face", AddDfOpt_SubList);
UikOptionRec SptDeOpt = option(&SptDeCmd, kSdmAvail, "Split Edge");
UikOptionRec UnSptDeOpt = option(&UnSptDeCmd, kSdmAvail, "Unsplit Edge");
UikOptionRec DelDvOpt = option(&DelDvCmd, kSdmAvail, "Delete Vertex");
UikOptionRec DelDeOpt = option(&DelDeCmd, kSdmAvail, "Delete Edge");
UikOptionRec DelDfOpt = option(&DelDfCmd, kSdmAvail, "Delete Face");
UikOptionRec RetSdmOpt = option(&Return, nullptr, "return");

// The array order is the order of the menu's entries, title first and return last. Its length, 10,
// is repeated by hand in SdmMenu below, so adding or removing an option means changing both.
UikOptionRec *const SdmMenu_opts[] = {&SdmCmdOpt,  &AddDvOpt, &AddDeOpt, &AddDfOpt, &SptDeOpt,
                                      &UnSptDeOpt, &DelDvOpt, &DelDeOpt, &DelDfOpt, &RetSdmOpt};

// ---- "Face Subdivision Menu (Subregion Level)" ----

constexpr UikAvailPred kSrgAvail = uik_avail<gbl_avail_srgpage>;

UikCommandRec SrgCmd = title("Subregion Driver Command");
UikCommandRec AddSvCmd = command(1, uik_appl<gbl_add_sv>, "Add Vertex Command", map_point_arg);
UikCommandRec AddNSvCmd =
    command(1, uik_appl<gbl_add_nsv>, "Add N Vertex Command", map_n_points_arg);
// The face page has a cancel record of its own, so changing it leaves the region page's popups
// alone.
UikCommandRec SrgCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec DelSvCmd = command(1, uik_appl<gbl_del_sv>, "Delete Vertex Command", vertex_arg);
UikCommandRec AddSeCmd =
    command(1, uik_appl<gbl_add_se>, "Add Subregion Edge Command", map_line_arg);
UikCommandRec DelSeCmd =
    command(1, uik_appl<gbl_del_se>, "Delete Subregion Edge Command", n_edges_arg);
UikCommandRec SptSeCmd = command(1, uik_appl<gbl_spt_se>, "Split Subregion Edge Command", edge_arg);
UikCommandRec UnSptSeCmd =
    command(1, uik_appl<gbl_unspt_se>, "Unsplit Subregion Edge Command", edge_arg);

char s_sv_face[] = "to a Face", s_sv_nface[] = "N vertex to Face", s_sv_cancel[] = "cancel";
char *AddSvOpt_SubList[] = {s_sv_face, s_sv_nface, s_sv_cancel, nullptr};
// Same pairing by position as on the region page: index 1, "N vertex to Face", reaches AddNSvCmd
// and so gbl_add_nsv.
UikObject AddSvOpt_Bindings[] = {&AddSvCmd, &AddNSvCmd, &SrgCancelCmd};
UikBindListRec AddSvOpt_Bind = {{BindList}, AddSvOpt_Bindings, 3};

UikOptionRec SrgCmdOpt = option(&SrgCmd, nullptr, "SUBDIVIDE FACES");
// As on the region page, adding a vertex is guarded by kGeoAvail, while the other working options
// here use the page's own predicate.
UikOptionRec AddSvOpt = option(&AddSvOpt_Bind, kGeoAvail, "Add Vertex", AddSvOpt_SubList);
UikOptionRec DelSvOpt = option(&DelSvCmd, kSrgAvail, "Delete Vertex");
UikOptionRec AddSeOpt = option(&AddSeCmd, kSrgAvail, "Add Edge");
UikOptionRec DelSeOpt = option(&DelSeCmd, kSrgAvail, "Delete Edge");
UikOptionRec SptSeOpt = option(&SptSeCmd, kSrgAvail, "Split Edge");
UikOptionRec UnSptSeOpt = option(&UnSptSeCmd, kSrgAvail, "Unsplit Edge");
UikOptionRec RetSrgOpt = option(&Return, nullptr, "return");

UikOptionRec *const SrgMenu_opts[] = {&SrgCmdOpt, &AddSvOpt, &DelSvOpt,   &AddSeOpt,
                                      &DelSeOpt,  &SptSeOpt, &UnSptSeOpt, &RetSrgOpt};

// ---- "Subdivie Edges Menu" ----

constexpr UikAvailPred kSdvAvail = uik_avail<gbl_avail_sdvpage>;

const ColRec keypad_arg[] = {{&Keypad, nullptr}};
// Two entries naming the same collector, because SetSdvRatCmd needs two numbers. The 2 passed to
// its command must stay in step with this array.
const ColRec two_keypads_arg[] = {{&Keypad, nullptr}, {&Keypad, nullptr}};
const ColRec subdv_arg[] = {{&SubdvEdges, nullptr}};

UikCommandRec SdvCmd = title("Subdivision Driver Command");
UikCommandRec SdvDBCmd =
    command(0, uik_appl<gbl_sdv_db>, "Active Subdivision Data Command", nullptr);
UikCommandRec SetNrSdvCmd =
    command(1, uik_appl<gbl_set_numsdvs>, "Number of Subdivisions Command", keypad_arg);
// Unlike SetNrSdvCmd, this collects no keypad value: the record hands gbl_set_lensdvs no
// arguments.
UikCommandRec SetLenSdvCmd =
    command(0, uik_appl<gbl_set_lensdvs>, "Length of Subdivisions Command", nullptr);
UikCommandRec SetSdvRatCmd =
    command(2, uik_appl<gbl_set_sdvratio>, "Subdivision Ratio Command", two_keypads_arg);
UikCommandRec SetSdv11Cmd = command(0, uik_appl<gbl_unit_sdvratio>, "1:1 ratio", nullptr);
UikCommandRec SetSdv1nCmd = command(0, uik_appl<gbl_1n_sdvratio>, "1:n ratio", nullptr);
UikCommandRec SdvCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec RvrtSdvRatCmd =
    command(0, uik_appl<gbl_revert_sdvratio>, "Revert Ratio Command", nullptr);
UikCommandRec SdvVeCmd = command(1, uik_appl<gbl_sdv_ve>, "Subdivide Edges Command", subdv_arg);
UikCommandRec SdvAllCmd =
    command(0, uik_appl<gbl_sdv_all>, "Subdivide All Remaining Command", nullptr);
UikCommandRec SdvAllRetainCmd =
    command(0, uik_appl<gbl_sdv_all_retain>, "Subdivide All Retained Command", nullptr);
UikCommandRec SdvResetAllCmd =
    command(0, uik_appl<gbl_sdv_reset>, "Reset All Edges Subdivision Command", nullptr);
UikCommandRec SdvGetCurCmd =
    command(1, uik_appl<gbl_sdv_get_cur>, "Show Edge Subdivision Data Command", edge_arg);

char s_rat_nm[] = "set n:m ratio", s_rat_nn[] = "set n:n ratio", s_rat_1n[] = "n:n to 1:n ratio",
     s_rat_cancel[] = "cancel";
char *SetSdvRatCmdOpt_SubList[] = {s_rat_nm, s_rat_nn, s_rat_1n, s_rat_cancel, nullptr};
// Only the first entry collects numbers; the other two ratio commands and cancel take none. Index
// 2, "n:n to 1:n ratio", selects SetSdv1nCmd and so gbl_1n_sdvratio.
UikObject SetSdvRatCmdOpt_Bindings[] = {&SetSdvRatCmd, &SetSdv11Cmd, &SetSdv1nCmd, &SdvCancelCmd};
// Four bindings here, against three in the file's other popups, so the count cannot be copied from
// them.
UikBindListRec SetSdvRatCmdOpt_Bind = {{BindList}, SetSdvRatCmdOpt_Bindings, 4};

char s_all_unret[] = "subdivide all unretained", s_all_ret[] = "subdivide all +retained",
     s_all_cancel[] = "cancel";
char *SdvAllCmdOpt_SubList[] = {s_all_unret, s_all_ret, s_all_cancel, nullptr};
// Shares SdvCancelCmd with the ratio popup. Its first two entries run different functions, and
// neither collects an argument.
UikObject SdvAllCmdOpt_Bindings[] = {&SdvAllCmd, &SdvAllRetainCmd, &SdvCancelCmd};
UikBindListRec SdvAllCmdOpt_Bind = {{BindList}, SdvAllCmdOpt_Bindings, 3};

UikOptionRec SdvCmdOpt = option(&SdvCmd, nullptr, "  SUBDIVIDE EDGES  ");
UikOptionRec SdvDBOpt = option(&SdvDBCmd, kSdvAvail, "Active Subdivision Data");
UikOptionRec SetNrSdvOpt = option(&SetNrSdvCmd, kSdvAvail, "Set Number of Subdivisions");
UikOptionRec SetLenSdvOpt = option(&SetLenSdvCmd, kSdvAvail, "Set Length of Subdivisions");
UikOptionRec SetSdvRatOpt =
    option(&SetSdvRatCmdOpt_Bind, kSdvAvail, "Set Subdivision Ratio", SetSdvRatCmdOpt_SubList);
UikOptionRec RvrtSdvRatOpt = option(&RvrtSdvRatCmd, kSdvAvail, "Reverse Ratio");
UikOptionRec SdvVeOpt = option(&SdvVeCmd, kSdvAvail, "Subdivide Edges");
UikOptionRec SdvAllOpt =
    option(&SdvAllCmdOpt_Bind, kSdvAvail, "Subdivide All Remaining", SdvAllCmdOpt_SubList);
UikOptionRec SdvResetAllOpt = option(&SdvResetAllCmd, kSdvAvail, "Reset All Subdivisions");
UikOptionRec SdvGetCurOpt = option(&SdvGetCurCmd, kSdvAvail, "Show Edge Subdivision");
UikOptionRec RetSdvOpt = option(&Return, nullptr, "return");

// Eleven entries, the number given to SdvMenu below.
UikOptionRec *const SdvMenu_opts[] = {&SdvCmdOpt,      &SdvDBOpt,      &SetNrSdvOpt, &SetLenSdvOpt,
                                      &SetSdvRatOpt,   &RvrtSdvRatOpt, &SdvVeOpt,    &SdvAllOpt,
                                      &SdvResetAllOpt, &SdvGetCurOpt,  &RetSdvOpt};

} // namespace

// The menus stand outside the unnamed namespace because men_all_menus takes their addresses from
// another source file. The three hooks are, in order, page build-up, page tear-down and command
// build-up. They are all made with uik_hook, so their order needs care when a menu is added.
UikClusterRec SdmMenu = men::menu(10,
                                  uik_hook<gbl_bldup_sdmpage>,
                                  uik_hook<gbl_trdwn_sdmpage>,
                                  uik_hook<gbl_bldup_sdmcmd>,
                                  "Region Subdivision Menu",
                                  SdmMenu_opts);
UikClusterRec SrgMenu = men::menu(8,
                                  uik_hook<gbl_bldup_srgpage>,
                                  uik_hook<gbl_trdwn_srgpage>,
                                  uik_hook<gbl_bldup_srgcmd>,
                                  "Face Subdivision Menu (Subregion Level)",
                                  SrgMenu_opts);
UikClusterRec SdvMenu = men::menu(11,
                                  uik_hook<gbl_bldup_sdvpage>,
                                  uik_hook<gbl_trdwn_sdvpage>,
                                  uik_hook<gbl_bldup_sdvcmd>,
                                  "Subdivie Edges Menu",
                                  SdvMenu_opts);
