// The geometry page of the main menu with its geometric information page, and the crack
// definition pages it leads to: shell cracks and three-dimensional cracks.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_pick.h"
#include "Gbl/gbl_crkfrtreg.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_geopage.h"

using men::command;
using men::option;
using men::title;

namespace {

// Builds five linked menus as static tables: geometry editing, geometric information, crack
// nucleation, shell cracks and three-dimensional cracks. Each table grows from the bottom up, from
// collector arguments to commands, then popup and bind lists where needed, options, and the option
// array its menu record points to. A choice runs the other way, from the menu through an option to
// a command, a further menu or one entry of a bind list. Records refer to each other by address,
// and the counts beside the arrays are written by hand, so an entry added to an array needs its
// count raised too.
constexpr UikAvailPred kGeoAvail = uik_avail<gbl_avail_geopage>;

// ---- "MODIFY GEOMETRY" ----

const ColRec face_vertices_arg[] = {
    {&IntrFcFromBdy, "Select all of the vertices that define the face. "}};
// The same collector as ext_face_edges_arg but without a text, so that the interior and exterior
// commands can differ in what they ask for.
const ColRec face_edges_arg[] = {{&CreateFace, nullptr}};
// The order of picking matters here: the text asks for clockwise edges as seen from outside the
// model.
const ColRec ext_face_edges_arg[] = {
    {&CreateFace, "Select edges in clockwise order when looking from outside model. "}};
// Shared by DelGFCmd and DelGFRCmd, so a change here reaches both ways of deleting faces.
const ColRec n_faces_arg[] = {{&HitNFaces, nullptr}};
// A merge is asked for through the one edge between two faces, not through the faces themselves;
// hence HitEdge, as in edge_arg, with a text of its own.
const ColRec merge_edge_arg[] = {{&HitEdge, "Select the edge between the faces to be merged. "}};
const ColRec line_arg[] = {{&TdMapLine, nullptr}};
// Shared by three commands, AddGERCmd, AddBsplGERCmd and AddGEFRCmd, which differ only in function
// and print name.
const ColRec new_edge_arg[] = {{&CreateEdge, nullptr}};
// Shared by both edge deletions, from a face and from a region.
const ColRec n_edges_arg[] = {{&HitNEdges, nullptr}};
const ColRec edge_arg[] = {{&HitEdge, nullptr}};
const ColRec face_point_arg[] = {{&TdMapPoint, nullptr}};
const ColRec face_points_arg[] = {{&MapNPts, nullptr}};
const ColRec space_points_arg[] = {{&TdNPoint, nullptr}};
// Used by DelGVECmd and also by two commands of the shell crack menu further down; a text put here
// would go with all three.
const ColRec vertex_arg[] = {{&HitVertex, nullptr}};
const ColRec n_vertices_arg[] = {{&HitNVertex, nullptr}};

// Bound to option 0 of GeoMenu. The checker accepts a title only if its command has neither a
// function nor arguments.
UikCommandRec GeoCmd = title("MODIFY GEOMETRY");
// Closes all six bind lists of this menu. The checker wants the cancel entry bound to a command of
// NoAction, and one record can serve many lists because the lists hold only its address.
UikCommandRec GeoCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
// The leading 1 is the number of records in face_vertices_arg. The array carries no end mark, so a
// larger count would make a reader such as the checker run past it.
UikCommandRec AddGFVCmd =
    command(1, uik_appl<gbl_add_gf>, "Add Geometry Face Command", face_vertices_arg);
// Has the same print name as AddGFVCmd, so a line from the checker that names this command fits
// both; the functions tell them apart.
UikCommandRec AddGFECmd =
    command(1, uik_appl<gbl_create_gf>, "Add Geometry Face Command", face_edges_arg);
UikCommandRec AddGFExtCmd = command(
    1, uik_appl<gbl_create_gf_ext>, "Add Exterior Geometry Face Command", ext_face_edges_arg);
UikCommandRec DelGFCmd =
    command(1, uik_appl<gbl_del_gf>, "Delete Geometry Face Command", n_faces_arg);
UikCommandRec DelGFRCmd =
    command(1, uik_appl<gbl_del_gfr>, "Delete Geometry Face Command", n_faces_arg);
// Reached through the "Delete Face" popup although it merges: the faces on both sides of the
// picked edge become one.
UikCommandRec MergeGFCmd =
    command(1, uik_appl<gbl_mrg_gf>, "Merge Geometry Faces Command", merge_edge_arg);
UikCommandRec AddGEFCmd = command(1, uik_appl<gbl_add_ge>, "Add Geometry Edge Command", line_arg);
UikCommandRec AddGERCmd =
    command(1, uik_appl<gbl_create_ge>, "Add Geometry Edge Command", new_edge_arg);
UikCommandRec AddBsplGERCmd =
    command(1, uik_appl<gbl_create_bsplge>, "Add Bspline Geometry Edge Command", new_edge_arg);
UikCommandRec AddGEFRCmd =
    command(1, uik_appl<gbl_create_gefr>, "Add Geometry Edge Command", new_edge_arg);
UikCommandRec DelGEFCmd =
    command(1, uik_appl<gbl_del_ge>, "Delete Geometry Edge Command", n_edges_arg);
UikCommandRec DelGERCmd =
    command(1, uik_appl<gbl_del_ger>, "Delete Geometry Edge Command", n_edges_arg);
UikCommandRec AddGVECmd =
    command(1, uik_appl<gbl_add_gve>, "Add Geometry Vertex Command", edge_arg);
UikCommandRec AddGVFCmd =
    command(1, uik_appl<gbl_add_gvf>, "Add Geometry Vertex Command", face_point_arg);
UikCommandRec AddNGVFCmd =
    command(1, uik_appl<gbl_add_ngvf>, "Add N Geometry Vertex Command", face_points_arg);
UikCommandRec AddGVRCmd =
    command(1, uik_appl<gbl_add_gvr>, "Add Geometry Vertex Command", space_points_arg);
UikCommandRec DelGVECmd =
    command(1, uik_appl<gbl_del_gve>, "Delete Geometry Vertex Command", vertex_arg);
UikCommandRec DelGVCmd =
    command(1, uik_appl<gbl_del_gv>, "Delete Geometry Vertex Command", n_vertices_arg);

// The labels are writable arrays because a popup list is a char **, and C++ does not let a string
// literal become a char *.
char s_gf_vts[] = "select Vertices for interior face",
     s_gf_edges[] = "select Edges for interior face", s_gf_ext[] = "select Edges for exterior face",
     s_gf_cancel[] = "cancel";
// The closing null ends the list for popup_length, which finds four labels here and expects cancel
// at index 3.
char *AddGeoFaceOpt_SubList[] = {s_gf_vts, s_gf_edges, s_gf_ext, s_gf_cancel, nullptr};
// Runs parallel to the popup list: the label at an index belongs to the binding at the same index.
// Index 1, "select Edges for interior face", leads to AddGFECmd and so to gbl_create_gf.
// Reordering one array without the other would start the wrong command.
UikObject AddGeoFaceOpt_Bindings[] = {&AddGFVCmd, &AddGFECmd, &AddGFExtCmd, &GeoCancelCmd};
// The 4 counts the cancel binding but has no null to leave out: only the label list ends in one.
UikBindListRec AddGeoFaceOpt_Bind = {{BindList}, AddGeoFaceOpt_Bindings, 4};

char s_df_edges[] = "face and edges", s_df_only[] = "face only", s_df_merge[] = "merge two faces",
     s_df_cancel[] = "cancel";
char *DelGeoFaceOpt_SubList[] = {s_df_edges, s_df_only, s_df_merge, s_df_cancel, nullptr};
// Index 2, "merge two faces", leads to MergeGFCmd, and index 3 to the shared cancel command. A new
// way of deleting has to go in before the cancel entry in both arrays.
UikObject DelGeoFaceOpt_Bindings[] = {&DelGFCmd, &DelGFRCmd, &MergeGFCmd, &GeoCancelCmd};
UikBindListRec DelGeoFaceOpt_Bind = {{BindList}, DelGeoFaceOpt_Bindings, 4};

char s_ae_face[] = "to Face", s_ae_reg[] = "to Region", s_ae_bspl[] = "bspline to Region",
     s_ae_fr[] = "to Face/Region", s_ae_cancel[] = "cancel";
char *AddGeoEdgeOpt_SubList[] = {s_ae_face, s_ae_reg, s_ae_bspl, s_ae_fr, s_ae_cancel, nullptr};
// The order is that of the labels, not of the plain and spline commands by name: index 2 is the
// spline edge and index 3 the edge for "to Face/Region".
UikObject AddGeoEdgeOpt_Bindings[] = {&AddGEFCmd, &AddGERCmd, &AddBsplGERCmd, &AddGEFRCmd,
                                      &GeoCancelCmd};
// Five with cancel; the checker reports the option if this differs from the five labels.
UikBindListRec AddGeoEdgeOpt_Bind = {{BindList}, AddGeoEdgeOpt_Bindings, 5};

char s_de_face[] = "from Face", s_de_reg[] = "from Region", s_de_cancel[] = "cancel";
char *DelGeoEdgeOpt_SubList[] = {s_de_face, s_de_reg, s_de_cancel, nullptr};
// With three labels, cancel sits at index 2 in both arrays; "from Face" starts gbl_del_ge and
// "from Region" gbl_del_ger.
UikObject DelGeoEdgeOpt_Bindings[] = {&DelGEFCmd, &DelGERCmd, &GeoCancelCmd};
UikBindListRec DelGeoEdgeOpt_Bind = {{BindList}, DelGeoEdgeOpt_Bindings, 3};

char s_av_edge[] = "to an Edge", s_av_face[] = "to a Face", s_av_nface[] = "N vertex to Face",
     s_av_reg[] = "to a Region", s_av_cancel[] = "cancel";
char *AddGeoVertexOpt_SubList[] = {s_av_edge, s_av_face,   s_av_nface,
                                   s_av_reg,  s_av_cancel, nullptr};
// "N vertex to Face" at index 2 has a command of its own, since it gathers with MapNPts where the
// single vertex uses TdMapPoint.
UikObject AddGeoVertexOpt_Bindings[] = {&AddGVECmd, &AddGVFCmd, &AddNGVFCmd, &AddGVRCmd,
                                        &GeoCancelCmd};
UikBindListRec AddGeoVertexOpt_Bind = {{BindList}, AddGeoVertexOpt_Bindings, 5};

char s_dv_edge[] = "from an Edge", s_dv_face[] = "from a Face", s_dv_reg[] = "from a Region",
     s_dv_cancel[] = "cancel";
char *DelGeoVertexOpt_SubList[] = {s_dv_edge, s_dv_face, s_dv_reg, s_dv_cancel, nullptr};
// DelGVCmd stands twice, for "from a Face" and "from a Region", so a change to that command acts
// on both entries. The repetition is needed: four labels call for four bindings, or cancel would
// no longer be at index 3.
UikObject DelGeoVertexOpt_Bindings[] = {&DelGVECmd, &DelGVCmd, &DelGVCmd, &GeoCancelCmd};
UikBindListRec DelGeoVertexOpt_Bind = {{BindList}, DelGeoVertexOpt_Bindings, 4};

// The title and return options have no availability predicate; the options between them in this
// menu all carry kGeoAvail.
UikOptionRec GeoCmdOpt = option(&GeoCmd, nullptr, " MODIFY GEOMETRY ");
// The bind list and the label list are given together because neither works alone: the checker
// reports a bind list whose option has no popup list.
UikOptionRec AddGeoFaceOpt =
    option(&AddGeoFaceOpt_Bind, kGeoAvail, "Add Face", AddGeoFaceOpt_SubList);
UikOptionRec DelGeoFaceOpt =
    option(&DelGeoFaceOpt_Bind, kGeoAvail, "Delete Face", DelGeoFaceOpt_SubList);
UikOptionRec AddGeoEdgeOpt =
    option(&AddGeoEdgeOpt_Bind, kGeoAvail, "Add Edge", AddGeoEdgeOpt_SubList);
UikOptionRec DelGeoEdgeOpt =
    option(&DelGeoEdgeOpt_Bind, kGeoAvail, "Delete Edge", DelGeoEdgeOpt_SubList);
UikOptionRec AddGeoVertexOpt =
    option(&AddGeoVertexOpt_Bind, kGeoAvail, "Add Vertex", AddGeoVertexOpt_SubList);
UikOptionRec DelGeoVertexOpt =
    option(&DelGeoVertexOpt_Bind, kGeoAvail, "Delete Vertex", DelGeoVertexOpt_SubList);
// Only the address of CrkNclMenu is taken, so its definition can follow at the end of the file.
UikOptionRec CrkNclMenuOpt = option(&CrkNclMenu, kGeoAvail, "Nucleate/Delete Cracks");
UikOptionRec GeoInfoMenuOpt = option(&GeoInfoMenu, kGeoAvail, "Geometric Info");
// Both the exact label "return" and the binding to Return are required by the checker for the last
// option.
UikOptionRec RetGeoOpt = option(&Return, nullptr, "return");

// The title has to come first and the return option last; new options go in between. The array has
// ten entries, a number repeated in the record of GeoMenu.
UikOptionRec *const GeoMenu_opts[] = {
    &GeoCmdOpt,       &AddGeoFaceOpt,   &DelGeoFaceOpt, &AddGeoEdgeOpt,  &DelGeoEdgeOpt,
    &AddGeoVertexOpt, &DelGeoVertexOpt, &CrkNclMenuOpt, &GeoInfoMenuOpt, &RetGeoOpt};

// ---- "Geometric Information Page Menu" ----

const ColRec info_vertex_arg[] = {{&HitVertex, "Select vertex on model. "}};
// One collector is listed twice, once for each vertex, so the position in the array is what
// separates the first from the second.
const ColRec info_vertices_arg[] = {{&HitVertex, "Select first vertex on model. "},
                                    {&HitVertex, "Select second vertex on model. "}};
const ColRec info_point_arg[] = {{&TdMapPoint, "Select point on model surface. "}};
// Like info_vertices_arg, but with surface points: two records of TdMapPoint, told apart by place
// and text.
const ColRec info_points_arg[] = {{&TdMapPoint, "Select first point on model surface. "},
                                  {&TdMapPoint, "Select second point on model surface. "}};
const ColRec info_edges_arg[] = {{&HitEdge, "Select first edge. "},
                                 {&HitEdge, "Select second edge. "}};

// The title command again has no function, so the option that shows it starts nothing of its own.
UikCommandRec GeoInfoCmd = title("GEOMETRIC INFO");
UikCommandRec VtCoordCmd =
    command(1, uik_appl<gbl_geo_info_vt_coord>, "Vertex Coordinates Command", info_vertex_arg);
// The count 2 covers both records of info_vertices_arg; with 1, the second vertex would not belong
// to the command's arguments.
UikCommandRec VtDistCmd = command(
    2, uik_appl<gbl_geo_info_vt_dist>, "Distance Between Vertices Command", info_vertices_arg);
UikCommandRec SurfPtCoordCmd = command(
    1, uik_appl<gbl_geo_info_surfpt_coord>, "Surface Point Coordinates Command", info_point_arg);
UikCommandRec SurfPtDistCmd = command(
    2, uik_appl<gbl_geo_info_surfpt_dist>, "Distance Between Points Command", info_points_arg);
// Takes two separate single-edge records instead of one HitNEdges, which fixes the number of edges
// at two.
UikCommandRec AngleBtwnEdgesCmd =
    command(2, uik_appl<gbl_geo_info_edges_angle>, "Angle Between Edges Command", info_edges_arg);

UikOptionRec GeoInfoCmdOpt = option(&GeoInfoCmd, nullptr, "GEOMETRIC INFO");
UikOptionRec VtCoordOpt = option(&VtCoordCmd, kGeoAvail, "Vertex Coordinates");
UikOptionRec VtDistOpt = option(&VtDistCmd, kGeoAvail, "Distance Between Vertices");
UikOptionRec SurfPtCoordOpt = option(&SurfPtCoordCmd, kGeoAvail, "Surface Point Coordinates");
UikOptionRec SurfPtDistOpt = option(&SurfPtDistCmd, kGeoAvail, "Distance Between Points");
UikOptionRec AngleBtwnEdgesOpt = option(&AngleBtwnEdgesCmd, kGeoAvail, "Angle Between Edges");
UikOptionRec RetGeoInfoOpt = option(&Return, nullptr, "return");

// Seven entries, matching the count in GeoInfoMenu. None of these options opens a popup, so each
// measurement is bound straight to its command.
UikOptionRec *const GeoInfoMenu_opts[] = {&GeoInfoCmdOpt,  &VtCoordOpt,    &VtDistOpt,
                                          &SurfPtCoordOpt, &SurfPtDistOpt, &AngleBtwnEdgesOpt,
                                          &RetGeoInfoOpt};

// ---- "Crack Nucleation Menu" ----

const ColRec symmetry_args[] = {{&HitNFaces, "Select the symmetry crack faces. "},
                                {&HitNEdges, "Select the symmetry crack-edge edges. "},
                                {&HitNEdges, "Select the symmetry crack-front edges. "}};
// Uses the general edge collector HitEdge, whereas the front region commands of the 3D crack menu
// use HitCrkEdge.
const ColRec crack_front_edge_arg[] = {{&HitEdge, "Select an edge on the crack front. "}};

UikCommandRec CrkNclCmd = title("NUCLEATE/DELETE CRACKS");
// The three records stand for the crack faces, the crack-edge edges and the crack-front edges in
// that order. The last two use the same collector, so swapping them would exchange the two edge
// sets without any error from the types.
UikCommandRec SymmetryCrkCmd =
    command(3, uik_appl<gbl_ncl_symmetrycrack>, "Create Symmetry Crack Command", symmetry_args);
UikCommandRec DelCrackCmd =
    command(1, uik_appl<gbl_del_crk>, "Delete Geometry Crack Command", crack_front_edge_arg);

UikOptionRec CrkNclCmdOpt = option(&CrkNclCmd, nullptr, " NUCLEATE/DELETE CRACKS");
// Apart from the title and return options, this is the one entry of the menu without an
// availability predicate.
UikOptionRec ShellCrkMenuOpt = option(&ShellCrkMenu, nullptr, "Shell Cracks");
UikOptionRec ThreeDCrkMenuOpt = option(&ThreeDCrkMenu, kGeoAvail, "Three-D Cracks");
UikOptionRec SymmetryCrkOpt = option(&SymmetryCrkCmd, kGeoAvail, "Symmetry Cracks");
UikOptionRec DelCrackOpt = option(&DelCrackCmd, kGeoAvail, "Delete Crack");
UikOptionRec RetCrkNclOpt = option(&Return, nullptr, "return");

// Six entries, with the two submenus ahead of the commands that act at once.
UikOptionRec *const CrkNclMenu_opts[] = {&CrkNclCmdOpt,   &ShellCrkMenuOpt, &ThreeDCrkMenuOpt,
                                         &SymmetryCrkOpt, &DelCrackOpt,     &RetCrkNclOpt};

// ---- "Shell Crack Menu" ----

const ColRec shell_crack_arg[] = {{&NclShellCrk, nullptr}};

UikCommandRec ShellCrkCmd = title("SHELL CRACKS");
// Gathers with the same shell_crack_arg as CrkGrowCmd below; the two differ in function, not in
// what is picked.
UikCommandRec CrkExistEdgesCmd =
    command(1, uik_appl<gbl_ncl_shellcrk>, "Extend Shell Crack Command", shell_crack_arg);
UikCommandRec CrkGrowCmd =
    command(1, uik_appl<gbl_grow_shellcrk>, "Grow Shell Crack Command", shell_crack_arg);
// Takes a vertex through vertex_arg and not the shell crack collector, although its print name
// repeats that of CrkGrowCmd.
UikCommandRec CrkVirginCmd =
    command(1, uik_appl<gbl_grow_virgin_shellcrk>, "Grow Shell Crack Command", vertex_arg);
UikCommandRec CrkGrowIncCmd =
    command(1, uik_appl<gbl_show_inc_shellcrk>, "Show Increment Shell Crack Command", vertex_arg);

UikOptionRec ShellCrkCmdOpt = option(&ShellCrkCmd, nullptr, " SHELL CRACKS ");
// No option of this menu has a predicate, and neither has the option that leads here, so the shell
// crack path carries no kGeoAvail until GeoMenu itself.
UikOptionRec CrkExistEdgesOpt = option(&CrkExistEdgesCmd, nullptr, "crack existing edge(s)");
UikOptionRec CrkGrowOpt = option(&CrkGrowCmd, nullptr, "grow crack");
UikOptionRec CrkVirginOpt = option(&CrkVirginCmd, nullptr, "crack virgin material");
UikOptionRec CrkGrowIncOpt = option(&CrkGrowIncCmd, nullptr, "show crack growth direction");
UikOptionRec RetShellCrkOpt = option(&Return, nullptr, "return");

// Six entries; the count in ShellCrkMenu has to follow any change.
UikOptionRec *const ShellCrkMenu_opts[] = {&ShellCrkCmdOpt, &CrkExistEdgesOpt, &CrkGrowOpt,
                                           &CrkVirginOpt,   &CrkGrowIncOpt,    &RetShellCrkOpt};

// ---- "3D Crack Menu" ----

const ColRec part_thru_arg[] = {{&NclPartThruCrk, nullptr}};
const ColRec penny_arg[] = {{&NclPnySurfCrk, nullptr}};
const ColRec surf_loop_arg[] = {{&NclSurfLoopCrk, nullptr}};
const ColRec crack_faces_arg[] = {{&HitNFaces, "Collect the faces to be turned into cracks. "}};
// Shared by adding and deleting a crack front region, so both start from the same kind of pick.
const ColRec front_edge_arg[] = {{&HitCrkEdge, "Select crack front edge. "}};

UikCommandRec ThreeDCrkCmd = title("3D CRACKS");
// A command that gathers nothing pairs the count 0 with null records. A count above 0 with null
// would be reported by the checker.
UikCommandRec ShowLibCmd =
    command(0, uik_appl<gbl_ncl_lib_flaw>, "Show Flaw Library Command", nullptr);
UikCommandRec ReadSimpleFlawCmd =
    command(0, uik_appl<gbl_ncl_read_simple_flaw>, "Read Flaw From File Command", nullptr);
// Carries the print name of ReadSimpleFlawCmd as well; gbl_ncl_read_flaw against
// gbl_ncl_read_simple_flaw is the difference.
UikCommandRec ReadFlawCmd =
    command(0, uik_appl<gbl_ncl_read_flaw>, "Read Flaw From File Command", nullptr);
UikCommandRec ShowFlawCmd =
    command(0, uik_appl<gbl_ncl_show_flaw>, "Show Flaw in Model Command", nullptr);
UikCommandRec AddFlawCmd =
    command(0, uik_appl<gbl_ncl_add_flaw>, "Create Flaw in Model Command", nullptr);
// A cancel command separate from GeoCancelCmd. The checker looks at the function and not at the
// record, so either would satisfy it.
UikCommandRec CrkNclCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);
UikCommandRec PartThruCrkCmd =
    command(1, uik_appl<gbl_ncl_partthrucrk>, "Nucleate Part Through Crack Command", part_thru_arg);
UikCommandRec PnySurfCrkCmd =
    command(1, uik_appl<gbl_ncl_pennysurfcrk>, "Nucleate Penny Surface Crack Command", penny_arg);
UikCommandRec SurfLoopCrkCmd =
    command(1, uik_appl<gbl_ncl_surfloopcrk>, "Nucleate Surface-Loop Crack Command", surf_loop_arg);
UikCommandRec Tear3DCrkCmd =
    command(1, uik_appl<gbl_ncl_3Dcrk>, "Create an Arbitrary 3D Crack Command", crack_faces_arg);
UikCommandRec AddCrkFrontRegCmd =
    command(1, uik_appl<gbl_add_crkfrtreg>, "Add Crack Front Region Command", front_edge_arg);
UikCommandRec DelCrkFrontRegCmd =
    command(1, uik_appl<gbl_del_crkfrtreg>, "Delete Crack Front Region Command", front_edge_arg);

char s_lib_show[] = "show library of flaws", s_lib_simple[] = "read simple flaw file",
     s_lib_read[] = "read flaw from file", s_lib_model[] = "show flaw in model",
     s_lib_add[] = "create flaw in model", s_lib_cancel[] = "cancel";
// Six labels and the closing null: popup_length gives 6, and the cancel label is found at index 5.
char *LibraryCrkCmdOpt_SubList[] = {s_lib_show, s_lib_simple, s_lib_read, s_lib_model,
                                    s_lib_add,  s_lib_cancel, nullptr};
// Follows the labels one for one: index 0 shows the library and index 4, "create flaw in model",
// starts AddFlawCmd. Cancel has to stay at index 5.
UikObject LibraryCrkCmdOpt_Bindings[] = {&ShowLibCmd,  &ReadSimpleFlawCmd, &ReadFlawCmd,
                                         &ShowFlawCmd, &AddFlawCmd,        &CrkNclCancelCmd};
UikBindListRec LibraryCrkCmdOpt_Bind = {{BindList}, LibraryCrkCmdOpt_Bindings, 6};

UikOptionRec ThreeDCrkCmdOpt = option(&ThreeDCrkCmd, nullptr, " THREE-D CRACKS ");
// The one popup option of this menu; the other crack kinds are bound directly to a command with
// one collector.
UikOptionRec LibraryCrkOpt =
    option(&LibraryCrkCmdOpt_Bind, nullptr, "Library Flaws", LibraryCrkCmdOpt_SubList);
UikOptionRec PartThruCrkOpt = option(&PartThruCrkCmd, nullptr, "Part-Thru Crack");
UikOptionRec PnySurfCrkOpt = option(&PnySurfCrkCmd, nullptr, "Penny-Shape Crack");
UikOptionRec SurfLoopCrkOpt = option(&SurfLoopCrkCmd, nullptr, "Surface-Loop Crack");
UikOptionRec Tear3DCrkOpt = option(&Tear3DCrkCmd, nullptr, "Arbitrary 3D Crack");
UikOptionRec AddCrkFrontRegOpt = option(&AddCrkFrontRegCmd, nullptr, "Add Front Region");
UikOptionRec DelCrkFrontRegOpt = option(&DelCrkFrontRegCmd, nullptr, "Delete Front Region");
UikOptionRec RetThreeDCrkOpt = option(&Return, nullptr, "return");

// Nine entries from title to return, as counted in ThreeDCrkMenu.
UikOptionRec *const ThreeDCrkMenu_opts[] = {
    &ThreeDCrkCmdOpt, &LibraryCrkOpt,     &PartThruCrkOpt,    &PnySurfCrkOpt,  &SurfLoopCrkOpt,
    &Tear3DCrkOpt,    &AddCrkFrontRegOpt, &DelCrkFrontRegOpt, &RetThreeDCrkOpt};

} // namespace

// The 10 has to equal the length of GeoMenu_opts, since the last option is found by it. With 9 the
// checker would take opts[8], "Geometric Info", for the last one and report a missing return.
UikClusterRec GeoMenu = men::menu(10,
                                  uik_hook<gbl_bldup_geopage>,
                                  uik_hook<gbl_trdwn_geopage>,
                                  uik_hook<gbl_bldup_geocmd>,
                                  "MODIFY GEOMETRY",
                                  GeoMenu_opts);
// Has the same three page hooks as GeoMenu, so a change in one of those functions shows on both
// pages.
UikClusterRec GeoInfoMenu = men::menu(7,
                                      uik_hook<gbl_bldup_geopage>,
                                      uik_hook<gbl_trdwn_geopage>,
                                      uik_hook<gbl_bldup_geocmd>,
                                      "Geometric Information Page Menu",
                                      GeoInfoMenu_opts);
// Its second and third hooks are also those of the two crack menus below; only the first,
// gbl_bldup_crknclpage, is its own.
UikClusterRec CrkNclMenu = men::menu(6,
                                     uik_hook<gbl_bldup_crknclpage>,
                                     uik_hook<gbl_trdwn_crknclpage>,
                                     uik_hook<gbl_bldup_crknclcmd>,
                                     "Crack Nucleation Menu",
                                     CrkNclMenu_opts);
// The first hook is null: this menu names no page build-up function, while it does name the
// tear-down and command hooks of the crack nucleation page.
UikClusterRec ShellCrkMenu = men::menu(6,
                                       nullptr,
                                       uik_hook<gbl_trdwn_crknclpage>,
                                       uik_hook<gbl_bldup_crknclcmd>,
                                       "Shell Crack Menu",
                                       ShellCrkMenu_opts);
// Null first hook as in ShellCrkMenu, with nine options in its table.
UikClusterRec ThreeDCrkMenu = men::menu(9,
                                        nullptr,
                                        uik_hook<gbl_trdwn_crknclpage>,
                                        uik_hook<gbl_bldup_crknclcmd>,
                                        "3D Crack Menu",
                                        ThreeDCrkMenu_opts);
