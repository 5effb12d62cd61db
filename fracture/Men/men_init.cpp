// The first menu, the main menu that leads to the model-development pages, and the group menu.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_pages.h"

#include "Gbl/gbl_group.h"
#include "Gbl/gbl_main.h"
#include "Gbl/gbl_vldrio.h"
#include "Ugn/ugn_hooks.h"

namespace {

// Fills three menus field by field as static records linked by address. The first menu offers
// reading and writing of files and leads to the main menu, the analysis files and the results; the
// main menu leads on to the editing pages, the group menu among them. Only the group menu opens
// popups, where a label and the binding at the same index belong together. Every command here
// names SetupIntrpts and CancelIntrpts, which the checker demands, and each menu's option count
// has to equal the length of its option array.
constexpr UikGenericRec kCommand = {Command};

// ---- "Initial Menu" ----

UikCommandRec VeldrixCmd = {
    kCommand, 0,      nullptr, SetupIntrpts, CancelIntrpts, "VELDRIX Main Menu Driver Command",
    nullptr,  nullptr};
// The values go by position: kind, argument count, function, the two interrupt hooks, print name,
// help text and argument records. A value left out or added in the middle would move all those
// after it into the wrong field.
UikCommandRec ReadGeomCmd = {kCommand,
                             0,
                             uik_appl<gbl_read_geom>,
                             SetupIntrpts,
                             CancelIntrpts,
                             "Read Geometry File Command",
                             nullptr,
                             nullptr};
// Takes no collector arguments, like every command of this menu, so gbl_input_fys receives no
// picked items through the record.
UikCommandRec InputCmd = {kCommand,
                          0,
                          uik_appl<gbl_input_fys>,
                          SetupIntrpts,
                          CancelIntrpts,
                          "Read VELDRIX File Command",
                          nullptr,
                          nullptr};
// Differs from InputCmd in function and print name only; the two file forms are separate commands
// and not a popup.
UikCommandRec InputAsciiCmd = {kCommand,
                               0,
                               uik_appl<gbl_input_afys>,
                               SetupIntrpts,
                               CancelIntrpts,
                               "Read VELDRIX ASCII File Command",
                               nullptr,
                               nullptr};
// The writing counterpart of InputCmd; a change of file form there has to be matched in
// gbl_output_fys.
UikCommandRec OutputCmd = {kCommand,
                           0,
                           uik_appl<gbl_output_fys>,
                           SetupIntrpts,
                           CancelIntrpts,
                           "Write VELDRIX File Command",
                           nullptr,
                           nullptr};
UikCommandRec OutputAsciiCmd = {kCommand,
                                0,
                                uik_appl<gbl_output_afys>,
                                SetupIntrpts,
                                CancelIntrpts,
                                "Write VELDRIX ASCII File Command",
                                nullptr,
                                nullptr};
// The first menu has no menu above it to return to, so it closes with a command that has a
// function of its own instead of Return.
UikCommandRec EndCmd = {kCommand,
                        0,
                        uik_appl<gbl_end_veldr>,
                        SetupIntrpts,
                        CancelIntrpts,
                        "End VELDRIX Program Command",
                        nullptr,
                        nullptr};

// Positions in an option are binding, availability predicate, label, help text and popup list. The
// help text stays null throughout, since the checker reports any option that has one.
UikOptionRec VeldrixCmdOpt = {&VeldrixCmd, nullptr, "VELDRIX MAIN MENU", nullptr, nullptr};
UikOptionRec ReadGeomCmdOpt = {&ReadGeomCmd, nullptr, "Read Geometry File", nullptr, nullptr};
UikOptionRec InputCmdOpt = {&InputCmd, nullptr, "Read VELDRIX File", nullptr, nullptr};
UikOptionRec InputAsciiCmdOpt = {&InputAsciiCmd, nullptr, "Read VELDRIX Ascii File", nullptr,
                                 nullptr};
UikOptionRec OutputCmdOpt = {&OutputCmd, nullptr, "Write VELDRIX File", nullptr, nullptr};
UikOptionRec OutputAsciiCmdOpt = {&OutputAsciiCmd, nullptr, "Write VELDRIX ASCII File", nullptr,
                                  nullptr};
// Bound to a menu, not a command; the checker goes down into MainMenu from here and so reaches the
// editing pages as well.
UikOptionRec MainMenuOpt = {&MainMenu, nullptr, "Develop Model", nullptr, nullptr};
UikOptionRec AnalMenuOpt = {&AnalMenu, nullptr, "Read/Write Analysis Files", nullptr, nullptr};
UikOptionRec PosMenuOpt = {&PosMenu, nullptr, "Visualize/Analyze Results", nullptr, nullptr};
// The checker compares this label exactly with "end" for the menu named "Initial Menu"; a capital
// letter or a blank would be a slip.
UikOptionRec EndCmdOpt = {&EndCmd, nullptr, "end", nullptr, nullptr};

// Ten entries with the title first and "end" last, matching the count in InitMenu. The file
// commands come before the three submenus.
UikOptionRec *const InitMenu_opts[] = {
    &VeldrixCmdOpt,     &ReadGeomCmdOpt, &InputCmdOpt, &InputAsciiCmdOpt, &OutputCmdOpt,
    &OutputAsciiCmdOpt, &MainMenuOpt,    &AnalMenuOpt, &PosMenuOpt,       &EndCmdOpt};

// ---- "Main Menu" ----

UikCommandRec DevelopModelCmd = {kCommand,        0,       nullptr, SetupIntrpts, CancelIntrpts,
                                 "DEVELOP MODEL", nullptr, nullptr};
// Shared by the eight options that lead to a page; the title and return options go without it.
constexpr UikAvailPred kMainAvail = uik_avail<gbl_avail_mainpage>;

// The blanks around the title are harmless to the checker, which tests the title's command and not
// its label.
UikOptionRec DevelopModelCmdOpt = {&DevelopModelCmd, nullptr, " DEVELOP MODEL ", nullptr, nullptr};
// GeoMenu is defined with the geometry tables; only its address is needed here.
UikOptionRec GeoMenuOpt = {&GeoMenu, kMainAvail, "Modify Geometry", nullptr, nullptr};
UikOptionRec SimMenuOpt = {&SimMenu, kMainAvail, "Specify Attributes", nullptr, nullptr};
UikOptionRec SdmMenuOpt = {&SdmMenu, kMainAvail, "Subdivide Regions", nullptr, nullptr};
UikOptionRec SrgMenuOpt = {&SrgMenu, kMainAvail, "Subdivide Faces", nullptr, nullptr};
UikOptionRec SdvMenuOpt = {&SdvMenu, kMainAvail, "Subdivide Edges", nullptr, nullptr};
UikOptionRec MshMenuOpt = {&MshMenu, kMainAvail, "Mesh Surfaces", nullptr, nullptr};
UikOptionRec Msh3dMenuOpt = {&Msh3dMenu, kMainAvail, "Mesh Volumes", nullptr, nullptr};
UikOptionRec GroupMenuOpt = {&GroupMenu, kMainAvail, "Create Groups", nullptr, nullptr};
// Binds the shared Return record, whose address the checker compares; a private command of the
// same label would not pass.
UikOptionRec RetMainOpt = {&Return, nullptr, "return", nullptr, nullptr};

// Ten entries: the title, eight pages and return. A further page goes in before RetMainOpt, and
// the count in MainMenu rises with it.
UikOptionRec *const MainMenu_opts[] = {&DevelopModelCmdOpt, &GeoMenuOpt, &SimMenuOpt, &SdmMenuOpt,
                                       &SrgMenuOpt,         &SdvMenuOpt, &MshMenuOpt, &Msh3dMenuOpt,
                                       &GroupMenuOpt,       &RetMainOpt};

// ---- "Group Entities Menu" ----

constexpr UikAvailPred kGroupAvail = uik_avail<gbl_avail_grouppage>;

// A title command: without function and arguments, as the checker requires of option 0.
UikCommandRec GroupCmd = {kCommand,        0,       nullptr, SetupIntrpts, CancelIntrpts,
                          "CREATE GROUPS", nullptr, nullptr};
// Works without collectors, as do selecting, deleting and displaying a group; only the commands
// that add or remove entities gather picks.
UikCommandRec CreateGroupCmd = {
    kCommand, 0,      uik_appl<gbl_create_group>, SetupIntrpts, CancelIntrpts, "Add New Group",
    nullptr,  nullptr};
UikCommandRec SelectGroupCmd = {
    kCommand, 0,      uik_appl<gbl_select_group>, SetupIntrpts, CancelIntrpts, "Select Group",
    nullptr,  nullptr};
UikCommandRec DeleteGroupCmd = {
    kCommand, 0,      uik_appl<gbl_delete_group>, SetupIntrpts, CancelIntrpts, "Delete Group",
    nullptr,  nullptr};
UikCommandRec DisplayGroupCmd = {
    kCommand, 0,      uik_appl<gbl_display_group>, SetupIntrpts, CancelIntrpts, "Display Group",
    nullptr,  nullptr};
// Shared by both popups of this menu as their last binding, where the checker wants a command of
// NoAction.
UikCommandRec GroupCancelCmd = {
    kCommand, 0, uik_appl<NoAction>, SetupIntrpts, CancelIntrpts, "Cancel", nullptr, nullptr};

// Used for adding a region and for deleting one, so both gather alike. Faces and edges are shared
// between the two directions in the same way.
const ColRec region_arg[] = {{&TdRegion, nullptr}};
const ColRec faces_arg[] = {{&HitNFaces, nullptr}};
const ColRec edges_arg[] = {{&HitNEdges, nullptr}};
// Used by the add command only; deleting vertices has its own record below.
const ColRec verts_arg[] = {{&HitNVertex, nullptr}};
// The collector of verts_arg with a single blank in place of the null text. DeleteVertFromGroupCmd
// is its one user.
const ColRec verts_blank_arg[] = {{&HitNVertex, " "}};

// The 1 is the length of region_arg. These records differ from the commands above in exactly two
// fields besides name and function: the count and the argument records at the end.
UikCommandRec AddRegionToGroupCmd = {kCommand,
                                     1,
                                     uik_appl<gbl_add_region_group>,
                                     SetupIntrpts,
                                     CancelIntrpts,
                                     "Add Region To Group Command",
                                     nullptr,
                                     region_arg};
UikCommandRec AddFaceToGroupCmd = {kCommand,
                                   1,
                                   uik_appl<gbl_add_face_group>,
                                   SetupIntrpts,
                                   CancelIntrpts,
                                   "Add Face To Group Command",
                                   nullptr,
                                   faces_arg};
UikCommandRec AddEdgeToGroupCmd = {kCommand,
                                   1,
                                   uik_appl<gbl_add_edge_group>,
                                   SetupIntrpts,
                                   CancelIntrpts,
                                   "Add Edge To Group Command",
                                   nullptr,
                                   edges_arg};
// Pairs with verts_arg, whose text is null, unlike the delete command for vertices.
UikCommandRec AddVertToGroupCmd = {kCommand,
                                   1,
                                   uik_appl<gbl_add_vert_group>,
                                   SetupIntrpts,
                                   CancelIntrpts,
                                   "Add Vertex To Group Command",
                                   nullptr,
                                   verts_arg};
// Reuses region_arg, so a change of collector there alters adding and deleting together.
UikCommandRec DeleteRegionFromGroupCmd = {kCommand,
                                          1,
                                          uik_appl<gbl_delete_region_group>,
                                          SetupIntrpts,
                                          CancelIntrpts,
                                          "Delete Region From Group Command",
                                          nullptr,
                                          region_arg};
UikCommandRec DeleteFaceFromGroupCmd = {kCommand,
                                        1,
                                        uik_appl<gbl_delete_face_group>,
                                        SetupIntrpts,
                                        CancelIntrpts,
                                        "Delete Face From Group Command",
                                        nullptr,
                                        faces_arg};
UikCommandRec DeleteEdgeFromGroupCmd = {kCommand,
                                        1,
                                        uik_appl<gbl_delete_edge_group>,
                                        SetupIntrpts,
                                        CancelIntrpts,
                                        "Delete Edge From Group Command",
                                        nullptr,
                                        edges_arg};
// The one delete command whose argument record is not shared with its add counterpart.
UikCommandRec DeleteVertFromGroupCmd = {kCommand,
                                        1,
                                        uik_appl<gbl_delete_vert_group>,
                                        SetupIntrpts,
                                        CancelIntrpts,
                                        "Delete Vertex From Group Command",
                                        nullptr,
                                        verts_blank_arg};

// Writable arrays, since the popup list below holds char * entries and a string literal cannot be
// one.
char s_add_region[] = "add Region", s_add_face[] = "add Face", s_add_edge[] = "add Edge",
     s_add_vertex[] = "add Vertex", s_add_cancel[] = "cancel";
// Five labels, then the null that ends the count. Cancel is at index 4.
char *AddToGroupCmdOpt_SubList[] = {s_add_region, s_add_face,   s_add_edge,
                                    s_add_vertex, s_add_cancel, nullptr};
// In step with the labels: index 2, "add Edge", leads to AddEdgeToGroupCmd and so to
// gbl_add_edge_group with edges_arg. Cancel is again at index 4.
UikObject AddToGroupCmdOpt_Bindings[] = {&AddRegionToGroupCmd, &AddFaceToGroupCmd,
                                         &AddEdgeToGroupCmd, &AddVertToGroupCmd, &GroupCancelCmd};
// The count leaves out the null of the label list: five labels against five bindings.
UikBindListRec AddToGroupCmdOpt_Bind = {{BindList}, AddToGroupCmdOpt_Bindings, 5};

char s_del_region[] = "delete Region", s_del_face[] = "delete Face", s_del_edge[] = "delete Edge",
     s_del_vertex[] = "delete Vertex", s_del_cancel[] = "cancel";
// Keeps the order region, face, edge, vertex of the add popup, with cancel last.
char *DeleteFromGroupCmdOpt_SubList[] = {s_del_region, s_del_face,   s_del_edge,
                                         s_del_vertex, s_del_cancel, nullptr};
// Index 3, "delete Vertex", leads to DeleteVertFromGroupCmd; a swap in this array alone would
// delete another kind of entity than the label says.
UikObject DeleteFromGroupCmdOpt_Bindings[] = {&DeleteRegionFromGroupCmd, &DeleteFaceFromGroupCmd,
                                              &DeleteEdgeFromGroupCmd, &DeleteVertFromGroupCmd,
                                              &GroupCancelCmd};
UikBindListRec DeleteFromGroupCmdOpt_Bind = {{BindList}, DeleteFromGroupCmdOpt_Bindings, 5};

UikOptionRec GroupCmdOpt = {&GroupCmd, nullptr, "CREATE GROUPS", nullptr, nullptr};
UikOptionRec CreateGroupCmdOpt = {&CreateGroupCmd, kGroupAvail, "New Group", nullptr, nullptr};
UikOptionRec SelectGroupCmdOpt = {&SelectGroupCmd, kGroupAvail, "Select Group", nullptr, nullptr};
// The bind list at the front and the label list at the end belong to one popup and have to be
// changed together.
UikOptionRec AddToGroupCmdOpt = {&AddToGroupCmdOpt_Bind, kGroupAvail, "Add To Group", nullptr,
                                 AddToGroupCmdOpt_SubList};
UikOptionRec DeleteFromGroupCmdOpt = {&DeleteFromGroupCmdOpt_Bind, kGroupAvail, "Delete From Group",
                                      nullptr, DeleteFromGroupCmdOpt_SubList};
// Deletes a group as such and has no popup, unlike "Delete From Group", which removes entities
// through the bind list.
UikOptionRec DeleteGroupCmdOpt = {&DeleteGroupCmd, kGroupAvail, "Delete Group", nullptr, nullptr};
UikOptionRec DisplayGroupCmdOpt = {&DisplayGroupCmd, kGroupAvail, "Display Group", nullptr,
                                   nullptr};
UikOptionRec RetGroupOpt = {&Return, nullptr, "return", nullptr, nullptr};

// Eight entries, the number given in GroupMenu; the two popup options stand in the middle as
// ordinary entries.
UikOptionRec *const GroupMenu_opts[] = {
    &GroupCmdOpt,           &CreateGroupCmdOpt, &SelectGroupCmdOpt,  &AddToGroupCmdOpt,
    &DeleteFromGroupCmdOpt, &DeleteGroupCmdOpt, &DisplayGroupCmdOpt, &RetGroupOpt};

} // namespace

// No page build-up hook, only a tear-down one. The print name is more than a label here: the
// checker recognises this menu by "Initial Menu" and then asks for "end" in place of "return".
UikClusterRec InitMenu = {{Cluster},      10,          nullptr,      uik_hook<trdwn_initpage>,
                          MenuRealize,    MenuDestroy, nullptr,      nullptr,
                          "Initial Menu", nullptr,     InitMenu_opts};

// The 10 counts MainMenu_opts. MenuRealize and MenuDestroy are set in all three menus because the
// checker reports a menu without them, and the null before the options is the help text.
UikClusterRec MainMenu = {{Cluster},
                          10,
                          uik_hook<gbl_bldup_mainpage>,
                          uik_hook<gbl_trdwn_mainpage>,
                          MenuRealize,
                          MenuDestroy,
                          nullptr,
                          nullptr,
                          "Main Menu",
                          nullptr,
                          MainMenu_opts};

// Unlike the other two menus, it fills the hook after MenuDestroy, with gbl_bldup_groupcmd. The
// count is 8; with 7 the return option would fall outside the menu and the checker would find
// "Display Group" last.
UikClusterRec GroupMenu = {{Cluster},
                           8,
                           uik_hook<gbl_bldup_grouppage>,
                           uik_hook<gbl_trdwn_grouppage>,
                           MenuRealize,
                           MenuDestroy,
                           uik_hook<gbl_bldup_groupcmd>,
                           nullptr,
                           "Group Entities Menu",
                           nullptr,
                           GroupMenu_opts};
