// The surface meshing page with its mapped-mesh and mesh-construction sub-pages, and the volume
// meshing page of the main menu.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_pick.h"
#include "Gbl/gbl_msh.h"
#include "Gbl/gbl_msh3d.h"
#include "Gbl/gbl_mshqual.h"
#include "Gbl/gbl_mshsurfpage.h"

using men::command;
using men::option;
using men::title;

// Builds menu pages purely as static records that the menu interpreter reads; no function bodies
// live here. Each page is laid out bottom up, since a record must be declared before its address
// is taken: arguments, commands wrapping the gbl_ functions, popup labels and bindings, options,
// and an option table. The menu records come last, outside the unnamed namespace, because other
// tables refer to them. Control runs the other way, from menu to option to command, directly or
// through a bind list, and then to the wrapped function. Counts are typed by hand and must follow
// their arrays. popup_index is the single definition behind the extern in men_int.h.
ColDynamicRec men::popup_index = {{DynamicValue}};

namespace {

// ---- "Surface Mesh Level Menu" ----

constexpr UikAvailPred kMshAvail = uik_avail<gbl_avail_mshsurfpage>;

// Serves popups whose rows all lead to one command: the chosen row reaches the function as a value
// instead of selecting a command of its own.
const ColRec popup_arg[] = {{&men::popup_index, nullptr}};
// The second field is the prompt for this collector; records that give nullptr there supply no
// text of their own.
const ColRec surfaces_arg[] = {{&TdMapNFacePoints, "Select multiple surfaces. "}};
// One collector entry gathers both the surface and its points, so the commands using it declare
// one argument, not two.
const ColRec surface_points_arg[] = {{&MapNPts, "Select a surface and points on the surface. "}};
const ColRec n_faces_arg[] = {{&HitNFaces, nullptr}};
const ColRec mesh_vertex_arg[] = {{&Hit1MshVertex, nullptr}};
const ColRec face_arg[] = {{&HitFace, nullptr}};

// A title command has no function and no arguments, so its option acts as the page's heading.
UikCommandRec MshCmd = title("Surface Mesh Driver Command");
// The count passed to command() must equal the number of entries in the argument array. command()
// takes a bare pointer and cannot check it, so a larger count would let a reader run past the
// array.
UikCommandRec SetElemTypeCmd =
    command(1, uik_appl<gbl_set_elemtype>, "Element Type Command", popup_arg);
UikCommandRec SetDiagOptCmd =
    command(1, uik_appl<gbl_set_diagopt>, "Diagonal Type Command", popup_arg);
// Takes no argument, although it shares a popup with the region meshing commands, which each
// collect a surface first.
UikCommandRec SetMeshParamsCmd =
    command(0, uik_appl<gbl_msh_DgbSetParams>, "Set Meshing Parameters Command", nullptr);
// The two commands that use no user points, this one and MshNoInternalCmd, collect with
// surfaces_arg; the three that do use them collect with surface_points_arg.
UikCommandRec MshArbCmd =
    command(1, uik_appl<gbl_msh_auto_ArbReg>, "Mesh Arbitrary Auto Points Command", surfaces_arg);
UikCommandRec MshUserPlusCmd = command(1,
                                       uik_appl<gbl_msh_userplus_ArbReg>,
                                       "Mesh Arbitrary Auto+User Points Command",
                                       surface_points_arg);
UikCommandRec MshUserOnlyCmd = command(1,
                                       uik_appl<gbl_msh_useronly_ArbReg>,
                                       "Mesh Arbitrary User Points Only Command",
                                       surface_points_arg);
UikCommandRec MshCurPlusCmd = command(1,
                                      uik_appl<gbl_msh_curplus_ArbReg>,
                                      "Mesh Arbitrary Current+User Points Command",
                                      surface_points_arg);
UikCommandRec MshNoInternalCmd = command(1,
                                         uik_appl<gbl_msh_nopoints_ArbReg>,
                                         "Mesh Arbitrary No Internal Points Command",
                                         surfaces_arg);
// Gives the cancel row of a popup a real command to bind, so that the bindings stay as long as the
// labels. The arbitrary-region, automatic and mapped-mesh popups all share this record.
UikCommandRec MshCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec MshAutoCmd = command(0, uik_appl<gbl_msh_auto>, "Automatic Meshing Command", nullptr);
UikCommandRec MshAutoRetainCmd =
    command(0, uik_appl<gbl_msh_auto_retain>, "Automatic Meshing Retained Command", nullptr);
// Collects the faces to clear, whereas MshDelAllCmd has no arguments and goes ahead without any
// selection.
UikCommandRec MshDelCmd =
    command(1, uik_appl<gbl_msh_deleteFaces>, "Delete Subregion Mesh Command", n_faces_arg);
UikCommandRec MshDelAllCmd = command(
    0, uik_appl<gbl_msh_delete_allFaces>, "Delete All Subregion Face Meshes Command", nullptr);
UikCommandRec MshClrCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec MshHiliteUnmeshedCmd =
    command(0, uik_appl<gbl_msh_hilite_unFaces>, "Hilight UnMeshed Surface Command", nullptr);
UikCommandRec MshHiliteQualityCmd =
    command(0, uik_appl<gbl_msh_hilite_quality>, "Hilight Mesh Quality Command", nullptr);
// The one highlighting command that needs a pick; its mesh-vertex argument is also used by
// NodeCoordCmd on the construction page.
UikCommandRec MshQualityAtVtCmd =
    command(1, uik_appl<gbl_msh_quality_at_vt>, "Mesh Quality At Vertex Command", mesh_vertex_arg);
UikCommandRec MshHiliteCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec MshAutoCorrectCmd =
    command(0, uik_appl<gbl_msh_auto_correct>, "Auto Correct Mesh Command", nullptr);
UikCommandRec MshCorrectOneCmd =
    command(1, uik_appl<gbl_msh_correct_one>, "Correct One Face Mesh Command", face_arg);
UikCommandRec MshCorrectCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);

// Labels are named, writable arrays because the popup lists are tables of char *, to which C++
// does not allow a string literal to convert.
char s_tri[] = "  Triangle   ", s_quad[] = "Quadrilateral", s_type_cancel[] = "   Cancel    ";
// There is no bind list here: all three rows, the cancel row included, belong to SetElemTypeCmd
// and differ only in the popup index. Reordering the labels therefore changes what
// gbl_set_elemtype is told, with no compile error.
char *SetElemTypeCmdOpt_SubList[] = {s_tri, s_quad, s_type_cancel, nullptr};
char s_right[] = "Right", s_left[] = "Left", s_union[] = "Union Jack", s_opt[] = "Optimum",
     s_diag_cancel[] = "Cancel";
// Works like the element type list, with five rows told apart by index, so the order here must
// agree with what gbl_set_diagopt expects.
char *SetDiagOptCmdOpt_SubList[] = {s_right, s_left, s_union, s_opt, s_diag_cancel, nullptr};

char s_arb_params[] = "set meshing paramaters",
     s_arb_auto[] = "automatically generate internal points",
     s_arb_userplus[] = "auto + user-specified internal points",
     s_arb_useronly[] = "only user-specified internal points",
     s_arb_curplus[] = "current + extra user-specified points", s_arb_none[] = "no internal points",
     s_arb_cancel[] = "Cancel";
// The list ends with nullptr, which is not a row: eight pointers here stand for seven choices.
char *MshArbRegCmdOpt_SubList[] = {s_arb_params,  s_arb_auto, s_arb_userplus, s_arb_useronly,
                                   s_arb_curplus, s_arb_none, s_arb_cancel,   nullptr};
// Runs parallel to the label list, position by position. For example, label [3], "only
// user-specified internal points", pairs with binding [3], MshUserOnlyCmd, which collects a
// surface with points and runs gbl_msh_useronly_ArbReg. Insert or move a row in both arrays
// together, or a label will start another row's command.
UikObject MshArbRegCmdOpt_Bindings[] = {&SetMeshParamsCmd, &MshArbCmd,     &MshUserPlusCmd,
                                        &MshUserOnlyCmd,   &MshCurPlusCmd, &MshNoInternalCmd,
                                        &MshCancelCmd};
// The 7 counts the bindings, which have no terminating null, unlike the labels. A count left too
// small would leave the last row, Cancel, out of the list.
UikBindListRec MshArbRegCmdOpt_Bind = {{BindList}, MshArbRegCmdOpt_Bindings, 7};

char s_auto_unret[] = "mesh all unretained", s_auto_ret[] = "mesh all +retained",
     s_auto_cancel[] = "Cancel";
char *MshAutoCmdOpt_SubList[] = {s_auto_unret, s_auto_ret, s_auto_cancel, nullptr};
// Neither meshing row takes arguments; the choice between unretained and retained is made entirely
// by which function is bound.
UikObject MshAutoCmdOpt_Bindings[] = {&MshAutoCmd, &MshAutoRetainCmd, &MshCancelCmd};
UikBindListRec MshAutoCmdOpt_Bind = {{BindList}, MshAutoCmdOpt_Bindings, 3};

char s_del_some[] = "Clear Some Faces", s_del_all[] = "Clear All Faces", s_del_cancel[] = "Cancel";
char *MshDelCmdOpt_SubList[] = {s_del_some, s_del_all, s_del_cancel, nullptr};
// The some and all rows sit side by side but differ in effect, so keep this order in step with the
// labels: swapping the first two would make "Clear Some Faces" clear every face mesh.
UikObject MshDelCmdOpt_Bindings[] = {&MshDelCmd, &MshDelAllCmd, &MshClrCancelCmd};
UikBindListRec MshDelCmdOpt_Bind = {{BindList}, MshDelCmdOpt_Bindings, 3};

char s_hl_unmeshed[] = "unmeshed surfaces", s_hl_quality[] = "low quality mesh",
     s_hl_at_vt[] = "quality at vertex", s_hl_cancel[] = "cancel";
char *MshHiliteCmdOpt_SubList[] = {s_hl_unmeshed, s_hl_quality, s_hl_at_vt, s_hl_cancel, nullptr};
// Four rows, and so a count of 4 in the bind list below, where the neighbouring popups have 3.
UikObject MshHiliteCmdOpt_Bindings[] = {&MshHiliteUnmeshedCmd, &MshHiliteQualityCmd,
                                        &MshQualityAtVtCmd, &MshHiliteCancelCmd};
UikBindListRec MshHiliteCmdOpt_Bind = {{BindList}, MshHiliteCmdOpt_Bindings, 4};

char s_cor_all[] = "auto correct all", s_cor_one[] = "correct one face", s_cor_cancel[] = "cancel";
char *MshCorrectCmdOpt_SubList[] = {s_cor_all, s_cor_one, s_cor_cancel, nullptr};
// The first row corrects without a pick, while the second collects one face through face_arg.
UikObject MshCorrectCmdOpt_Bindings[] = {&MshAutoCorrectCmd, &MshCorrectOneCmd,
                                         &MshCorrectCancelCmd};
UikBindListRec MshCorrectCmdOpt_Bind = {{BindList}, MshCorrectCmdOpt_Bindings, 3};

// Title and return options have a null predicate, so they are not tied to the page's availability
// test as the working options are.
UikOptionRec MshCmdOpt = option(&MshCmd, nullptr, " MESH SURFACES ");
UikOptionRec SetElemTypeOpt =
    option(&SetElemTypeCmd, kMshAvail, "Element Type", SetElemTypeCmdOpt_SubList);
UikOptionRec SetDiagOptOpt =
    option(&SetDiagOptCmd, kMshAvail, "Diagonal Option", SetDiagOptCmdOpt_SubList);
// Bound to a menu record instead of a command, so it leads to a sub-page. MappedMshMenu is defined
// further down; taking its address here needs only the extern declaration in men_pages.h.
UikOptionRec MappedMshOpt = option(&MappedMshMenu, kMshAvail, "Mapped Mesh");
UikOptionRec MshArbRegOpt =
    option(&MshArbRegCmdOpt_Bind, kMshAvail, "Arbitrary Region", MshArbRegCmdOpt_SubList);
UikOptionRec MshAutoOpt =
    option(&MshAutoCmdOpt_Bind, kMshAvail, "Automatic", MshAutoCmdOpt_SubList);
UikOptionRec CnstrMshOpt = option(&CnstrMshMenu, kMshAvail, "Construction");
UikOptionRec MshDelOpt = option(&MshDelCmdOpt_Bind, kMshAvail, "Clear Mesh", MshDelCmdOpt_SubList);
UikOptionRec MshHiliteOpt =
    option(&MshHiliteCmdOpt_Bind, kMshAvail, "Hilight...", MshHiliteCmdOpt_SubList);
UikOptionRec MshCorrectOpt =
    option(&MshCorrectCmdOpt_Bind, kMshAvail, "Correct...", MshCorrectCmdOpt_SubList);
UikOptionRec RetMshOpt = option(&Return, nullptr, "return");

// Fixes the order of the options on the page, and its length is repeated as the 11 in MshMenu. An
// option added here without raising that number would fall outside the menu's count.
UikOptionRec *const MshMenu_opts[] = {&MshCmdOpt,    &SetElemTypeOpt, &SetDiagOptOpt, &MappedMshOpt,
                                      &MshArbRegOpt, &MshAutoOpt,     &CnstrMshOpt,   &MshDelOpt,
                                      &MshHiliteOpt, &MshCorrectOpt,  &RetMshOpt};

// ---- "Construct Surface Mesh Menu" (mapped meshes) ----

const ColRec faces_arg[] = {{&TdMapNFacePoints, nullptr}};
// Two entries are collected in order: a point through TdMapPoint, then the corners through
// Hit4Vertex. Commands using this array must declare two arguments.
const ColRec face_4_corners_arg[] = {{&TdMapPoint, nullptr}, {&Hit4Vertex, nullptr}};
// The three-corner variant, used by the collapsed and tri-linear mappings; the bi-linear and
// transition mappings take four.
const ColRec face_3_corners_arg[] = {{&TdMapPoint, nullptr}, {&Hit3Vertex, nullptr}};

UikCommandRec MshMappedCmd = title("Mapped Mesh Driver Command");
// The variants without corners take one argument, faces_arg, whose collector also serves the
// multiple-surface selection of the parent page.
UikCommandRec BimapCmd =
    command(1, uik_appl<gbl_msh_bimap>, "Bi-linear Mapping Mesh Command", faces_arg);
UikCommandRec BimapCornCmd = command(2,
                                     uik_appl<gbl_msh_bimapcorn>,
                                     "Bi-linear Mapping with Given Corner Points Mesh Command",
                                     face_4_corners_arg);
UikCommandRec BimapCollCmd = command(
    1, uik_appl<gbl_msh_bimapcoll>, "Bi-linear, Collapse-side Mapping Mesh Command", faces_arg);
// Collapsing a side leaves three corners to give, hence face_3_corners_arg here, although the
// plain bi-linear command takes four.
UikCommandRec BimapCollCornCmd =
    command(2,
            uik_appl<gbl_msh_bimapcollcorn>,
            "Bi-linear, Collapse-side Mapping with Given Corner Points Mesh Command",
            face_3_corners_arg);
UikCommandRec TransmapCmd =
    command(1, uik_appl<gbl_msh_transmap>, "Transition Mapping Mesh Command", faces_arg);
UikCommandRec TransCornCmd = command(2,
                                     uik_appl<gbl_msh_transcorn>,
                                     "Transition Mapping with Given Corner Points Mesh Command",
                                     face_4_corners_arg);
UikCommandRec TrimapCmd =
    command(1, uik_appl<gbl_msh_trimap>, "Tri-linear Mapping Mesh Command", faces_arg);
UikCommandRec TrimapCornCmd = command(2,
                                      uik_appl<gbl_msh_trimapcorn>,
                                      "Tri-linear Mapping with Given Corner Points Mesh Command",
                                      face_3_corners_arg);

char s_bi_none[] = "No Corner Points", s_bi_given[] = "Given Corner Points",
     s_bi_cancel[] = "Cancel";
char *BimapMenuOpt_SubList[] = {s_bi_none, s_bi_given, s_bi_cancel, nullptr};
// The second row changes not just the function but what is collected: "No Corner Points" gathers
// one argument, "Given Corner Points" two. The remaining mapping popups follow the same three-row
// pattern.
UikObject BimapMenuOpt_Bindings[] = {&BimapCmd, &BimapCornCmd, &MshCancelCmd};
UikBindListRec BimapMenuOpt_Bind = {{BindList}, BimapMenuOpt_Bindings, 3};
char s_co_none[] = "No Corner Points", s_co_given[] = "Given Corner Points",
     s_co_cancel[] = "Cancel";
char *BimapCollMenuOpt_SubList[] = {s_co_none, s_co_given, s_co_cancel, nullptr};
UikObject BimapCollMenuOpt_Bindings[] = {&BimapCollCmd, &BimapCollCornCmd, &MshCancelCmd};
UikBindListRec BimapCollMenuOpt_Bind = {{BindList}, BimapCollMenuOpt_Bindings, 3};
char s_tr_none[] = "No Corner Points", s_tr_given[] = "Given Corner Points",
     s_tr_cancel[] = "Cancel";
char *TransmapMenuOpt_SubList[] = {s_tr_none, s_tr_given, s_tr_cancel, nullptr};
UikObject TransmapMenuOpt_Bindings[] = {&TransmapCmd, &TransCornCmd, &MshCancelCmd};
UikBindListRec TransmapMenuOpt_Bind = {{BindList}, TransmapMenuOpt_Bindings, 3};
char s_tm_none[] = "No Corner Points", s_tm_given[] = "Given Corner Points",
     s_tm_cancel[] = "Cancel";
char *TrimapMenuOpt_SubList[] = {s_tm_none, s_tm_given, s_tm_cancel, nullptr};
UikObject TrimapMenuOpt_Bindings[] = {&TrimapCmd, &TrimapCornCmd, &MshCancelCmd};
UikBindListRec TrimapMenuOpt_Bind = {{BindList}, TrimapMenuOpt_Bindings, 3};

UikOptionRec MshMappedCmdOpt = option(&MshMappedCmd, nullptr, "MAPPED MESH");
// The option carries both halves of the popup: the bind list for the commands and the label list
// for the text. They must come from the same mapping, since all four label lists read alike and a
// mix-up would not show on screen.
UikOptionRec BimapOpt =
    option(&BimapMenuOpt_Bind, kMshAvail, "Bi-linear Mapping", BimapMenuOpt_SubList);
UikOptionRec BimapCollOpt =
    option(&BimapCollMenuOpt_Bind, kMshAvail, "Bi-linear Collapsed", BimapCollMenuOpt_SubList);
UikOptionRec TransmapOpt =
    option(&TransmapMenuOpt_Bind, kMshAvail, "Transition Mapping", TransmapMenuOpt_SubList);
UikOptionRec TrimapOpt =
    option(&TrimapMenuOpt_Bind, kMshAvail, "Tri-linear Mapping", TrimapMenuOpt_SubList);
UikOptionRec RetMappedOpt = option(&Return, nullptr, "return");

// Six entries, matching the 6 given to MappedMshMenu.
UikOptionRec *const MappedMshMenu_opts[] = {&MshMappedCmdOpt, &BimapOpt,  &BimapCollOpt,
                                            &TransmapOpt,     &TrimapOpt, &RetMappedOpt};

// ---- "Construct Surface Mesh Menu" (mesh construction) ----

constexpr UikAvailPred kCnstrAvail = uik_avail<gbl_avail_cstrmshsurfpage>;

// The construction commands act on single mesh items, so each option on this page binds its
// command directly, with no popup or bind list.
const ColRec map_line_arg[] = {{&TdMapLine, nullptr}};
const ColRec edge_arg[] = {{&HitEdge, nullptr}};
const ColRec map_point_arg[] = {{&TdMapPoint, nullptr}};
// The same collector is used twice, so only position and prompt tell the two points apart: the
// first is the point to move, the second its destination. Swapping the entries would reverse the
// move.
const ColRec move_point_args[] = {{&TdMapPoint, "Select the mesh point to be moved"},
                                  {&TdMapPoint, "Select the new location of the mesh point"}};

UikCommandRec MshCnstrCmd = title("Mesh Construction Driver Command");
UikCommandRec AddMeCmd = command(1, uik_appl<gbl_add_me>, "Add Mesh Edge Command", map_line_arg);
UikCommandRec DelMeCmd = command(1, uik_appl<gbl_del_me>, "Delete Mesh Edge Command", edge_arg);
UikCommandRec DelMvCmd =
    command(1, uik_appl<gbl_del_mv>, "Delete Mesh Vertex Command", map_point_arg);
UikCommandRec MoveMvCmd =
    command(2, uik_appl<gbl_move_mv>, "Move Mesh Vertex Command", move_point_args);
// A query that is given a map point, the same argument as vertex deletion, whereas NodeCoordCmd
// picks a mesh vertex.
UikCommandRec ChkElmCmd =
    command(1, uik_appl<gbl_dsp_bemelmtype>, "Check Boundary Element Type Command", map_point_arg);
UikCommandRec NodeCoordCmd =
    command(1, uik_appl<gbl_dsp_nodecoord>, "Print Node Coordinates Command", mesh_vertex_arg);

UikOptionRec MshCnstrCmdOpt = option(&MshCnstrCmd, nullptr, "MESH CONSTRUCTION");
// The working options here use kCnstrAvail, not the kMshAvail of the parent and mapped-mesh pages,
// so this page's availability is decided separately.
UikOptionRec AddMeOpt = option(&AddMeCmd, kCnstrAvail, "Add Edge");
UikOptionRec DelMeOpt = option(&DelMeCmd, kCnstrAvail, "Delete Edge");
UikOptionRec DelMvOpt = option(&DelMvCmd, kCnstrAvail, "Delete Point");
UikOptionRec MoveMvOpt = option(&MoveMvCmd, kCnstrAvail, "Move Point");
UikOptionRec ChkElmOpt = option(&ChkElmCmd, kCnstrAvail, "Check Element");
UikOptionRec NodeCoordOpt = option(&NodeCoordCmd, kCnstrAvail, "Node Coordinates");
UikOptionRec RetCnstrOpt = option(&Return, nullptr, "return");

// Eight entries, matching the 8 given to CnstrMshMenu.
UikOptionRec *const CnstrMshMenu_opts[] = {&MshCnstrCmdOpt, &AddMeOpt,   &DelMeOpt,
                                           &DelMvOpt,       &MoveMvOpt,  &ChkElmOpt,
                                           &NodeCoordOpt,   &RetCnstrOpt};

// ---- "Volume Mesh Menu" ----

constexpr UikAvailPred kMsh3dAvail = uik_avail<gbl_avail_msh3dpage>;

// Shared by the commands that work on one whole region: automatic-corner mapping, arbitrary
// meshing and clearing.
const ColRec region_arg[] = {{&TdRegion, nullptr}};
// One collector supplies everything the given-corners command needs, so its count is 1, unlike the
// surface corner commands, which collect two arguments.
const ColRec region_corners_arg[] = {{&TdHit8VtsOnReg, nullptr}};
// Both swept commands collect the same argument and differ only in the function that receives it.
const ColRec sweep_arg[] = {{&SweptMesh, nullptr}};

UikCommandRec Msh3dCmd = title("Volume Meshing Command");
UikCommandRec TrilinMapCmd =
    command(1, uik_appl<gbl_msh3d_trimap>, "Tri-linear Mapping Command (automatic)", region_arg);
UikCommandRec TrilinMapCornCmd = command(1,
                                         uik_appl<gbl_msh3d_trimapcorn>,
                                         "Tri-linear Mapping Command (given corners)",
                                         region_corners_arg);
// This page gives each of its popups a cancel record of its own instead of sharing one; all of
// them run NoAction.
UikCommandRec TrilinMapCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec SweptMeshCmd =
    command(1, uik_appl<gbl_msh3d_sweep>, "General Swept Mesh Command", sweep_arg);
UikCommandRec SweptCrkCmd =
    command(1, uik_appl<gbl_msh3d_sweep_crkfrt>, "Swept Crack Front Mesh Command", sweep_arg);
UikCommandRec SweptCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec ArbMesh3dCmd =
    command(1, uik_appl<gbl_msh3d_arbmesh>, "Arbitrary 3D Meshing Command", region_arg);
// Takes no argument, unlike ArbMesh3dCmd, which is given a region to mesh.
UikCommandRec AutoMsh3dCmd =
    command(0, uik_appl<gbl_msh3d_automatic>, "Automatic 3D Meshing Command", nullptr);
UikCommandRec ClrOneRegCmd =
    command(1, uik_appl<gbl_msh3d_delete>, "Clear the Mesh in One Region Command", region_arg);
// With no argument to collect, choosing this row leads to the clearing function without a region
// being picked.
UikCommandRec ClrAllRegCmd =
    command(0, uik_appl<gbl_msh3d_autodelete>, "Clear the Mesh in All Regions Command", nullptr);
UikCommandRec ClrCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec MshVolHiliteRegCmd =
    command(0, uik_appl<gbl_msh_hilite_unRegions>, "Hilight UnMeshed Region Command", nullptr);
UikCommandRec MshVolHiliteFaceCmd =
    command(0, uik_appl<gbl_msh3d_nontri_faces>, "Hilight Non-Triangle Faces", nullptr);
UikCommandRec MshVolHiliteCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);

char s_tl_none[] = "No Corner Points", s_tl_given[] = "Given Corner Points",
     s_tl_cancel[] = "Cancel";
char *TrilinMapCmdOpt_SubList[] = {s_tl_none, s_tl_given, s_tl_cancel, nullptr};
// Label [1], "Given Corner Points", pairs with TrilinMapCornCmd at [1]; the same rule of equal
// order and count holds for each popup on this page.
UikObject TrilinMapCmdOpt_Bindings[] = {&TrilinMapCmd, &TrilinMapCornCmd, &TrilinMapCancelCmd};
UikBindListRec TrilinMapCmdOpt_Bind = {{BindList}, TrilinMapCmdOpt_Bindings, 3};

char s_sw_general[] = "General Swept Mesh", s_sw_crk[] = "Swept Crack Front Mesh",
     s_sw_cancel[] = "Cancel";
char *SweptMeshCmdOpt_SubList[] = {s_sw_general, s_sw_crk, s_sw_cancel, nullptr};
UikObject SweptMeshCmdOpt_Bindings[] = {&SweptMeshCmd, &SweptCrkCmd, &SweptCancelCmd};
UikBindListRec SweptMeshCmdOpt_Bind = {{BindList}, SweptMeshCmdOpt_Bindings, 3};

char s_clr_one[] = "one Region", s_clr_all[] = "all Regions", s_clr_cancel[] = "cancel";
char *ClrMshCmdOpt_SubList[] = {s_clr_one, s_clr_all, s_clr_cancel, nullptr};
UikObject ClrMshCmdOpt_Bindings[] = {&ClrOneRegCmd, &ClrAllRegCmd, &ClrCancelCmd};
UikBindListRec ClrMshCmdOpt_Bind = {{BindList}, ClrMshCmdOpt_Bindings, 3};

char s_vh_reg[] = "unmeshed Regions", s_vh_face[] = "non-triangle Faces", s_vh_cancel[] = "cancel";
char *MshVolHiliteCmdOpt_SubList[] = {s_vh_reg, s_vh_face, s_vh_cancel, nullptr};
// Both highlighting rows take no arguments, one dealing with unmeshed regions and the other with
// non-triangle faces.
UikObject MshVolHiliteCmdOpt_Bindings[] = {&MshVolHiliteRegCmd, &MshVolHiliteFaceCmd,
                                           &MshVolHiliteCancelCmd};
UikBindListRec MshVolHiliteCmdOpt_Bind = {{BindList}, MshVolHiliteCmdOpt_Bindings, 3};

UikOptionRec Msh3dCmdOpt = option(&Msh3dCmd, nullptr, "MESH VOLUMES");
UikOptionRec TrilinMapOpt =
    option(&TrilinMapCmdOpt_Bind, kMsh3dAvail, "Mapped Mesh", TrilinMapCmdOpt_SubList);
UikOptionRec SweptMeshOpt =
    option(&SweptMeshCmdOpt_Bind, kMsh3dAvail, "Swept Mesh", SweptMeshCmdOpt_SubList);
// This option and AutoMsh3dOpt bind commands directly, so they pass no popup list and option()
// defaults it to null.
UikOptionRec ArbMesh3dOpt = option(&ArbMesh3dCmd, kMsh3dAvail, "Arbitary Mesh");
UikOptionRec AutoMsh3dOpt = option(&AutoMsh3dCmd, kMsh3dAvail, "Automatic");
UikOptionRec ClrMshOpt =
    option(&ClrMshCmdOpt_Bind, kMsh3dAvail, "Clear Mesh", ClrMshCmdOpt_SubList);
UikOptionRec MshVolHiliteOpt =
    option(&MshVolHiliteCmdOpt_Bind, kMsh3dAvail, "Hilight...", MshVolHiliteCmdOpt_SubList);
UikOptionRec RetMsh3dOpt = option(&Return, nullptr, "return");

// Eight entries, matching the 8 given to Msh3dMenu.
UikOptionRec *const Msh3dMenu_opts[] = {&Msh3dCmdOpt,     &TrilinMapOpt, &SweptMeshOpt,
                                        &ArbMesh3dOpt,    &AutoMsh3dOpt, &ClrMshOpt,
                                        &MshVolHiliteOpt, &RetMsh3dOpt};

} // namespace

// After the count come the build-up, tear-down and command build-up hooks, in that order. The
// tear-down function returns an int, 1 when the page's checks pass; the two build-up functions
// return nothing.
UikClusterRec MshMenu = men::menu(11,
                                  uik_hook<gbl_bldup_mshsurfpage>,
                                  uik_hook<gbl_trdwn_mshsurfpage>,
                                  uik_hook<gbl_bldup_mshcmd>,
                                  "Surface Mesh Level Menu",
                                  MshMenu_opts);
// Has its own page hooks but shares gbl_bldup_mshcmd with MshMenu, so a change to that command
// hook affects both pages.
UikClusterRec MappedMshMenu = men::menu(6,
                                        uik_hook<gbl_bldup_mappedmshsurfpage>,
                                        uik_hook<gbl_trdwn_mappedmshsurfpage>,
                                        uik_hook<gbl_bldup_mshcmd>,
                                        "Construct Surface Mesh Menu",
                                        MappedMshMenu_opts);
// Bears the same print name as MappedMshMenu, so the name alone does not identify the page. Its
// command build-up hook is its own, in line with its separate predicate.
UikClusterRec CnstrMshMenu = men::menu(8,
                                       uik_hook<gbl_bldup_cstrmshsurfpage>,
                                       uik_hook<gbl_trdwn_cstrmshsurfpage>,
                                       uik_hook<gbl_bldup_cstrmshcmd>,
                                       "Construct Surface Mesh Menu",
                                       CnstrMshMenu_opts);
// Shares no hook or predicate with the surface pages, so volume meshing can be changed here
// without touching them.
UikClusterRec Msh3dMenu = men::menu(8,
                                    uik_hook<gbl_bldup_msh3dpage>,
                                    uik_hook<gbl_trdwn_msh3dpage>,
                                    uik_hook<gbl_bldup_msh3dcmd>,
                                    "Volume Mesh Menu",
                                    Msh3dMenu_opts);
