// The simulation-attribute page of the main menu and its sub-pages: materials, geometric
// properties, auxiliary tables and springs, coordinate systems with the face and edge systems,
// cohesive surfaces, and the boundary-condition pages with their sets and result meshes.
// The topology kernel comes in with the tables: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Men/men_cmds.h"
#include "Men/men_int.h"
#include "Men/men_pages.h"

#include "Col/col_lists.h"
#include "Col/col_pick.h"
#include "Gbl/gbl_sim.h"

using men::command;
using men::option;
using men::title;

namespace {

// Static tables describe the simulation-attribute menus. SimMenu opens the material, geometry,
// auxiliary, boundary-condition, coordinate-system and cohesive pages, and two of those open
// further pages of their own. An entry is assembled in steps: an argument list names the
// collectors, a command joins it to a gbl_sim_ function, a bind list may group several commands,
// and an option adds the label and the test. The functions edit the model's attributes; these
// tables decide what is picked beforehand and in which order. The pages share argument lists,
// labels, a cancel record and page hooks, so an edit to a shared one spreads across pages.
constexpr UikAvailPred kSimAvail = uik_avail<gbl_avail_simpage>;

// Used both to look up the material of a region and to attach the active material to one.
const ColRec region_arg[] = {{&TdRegion, nullptr}};
// Collects a mapped point and not a face record. The geometry lookup and the face MRP query use
// it, while BCShowFaceCmd uses face_arg, so the two are not interchangeable.
const ColRec face_point_arg[] = {{&TdMapPoint, nullptr}};
// Shared by the geometry, cohesive surface and boundary-condition commands that act on several
// faces at once.
const ColRec faces_arg[] = {{&HitNFaces, nullptr}};
const ColRec edges_arg[] = {{&HitNEdges, nullptr}};
const ColRec vertices_arg[] = {{&HitNVertex, nullptr}};
// The singular lists use HitFace, HitEdge and HitVertex, while the plural ones above use the HitN
// collectors. The Show commands take the singular kind because they report on one entity.
const ColRec face_arg[] = {{&HitFace, nullptr}};
const ColRec edge_arg[] = {{&HitEdge, nullptr}};
const ColRec vertex_arg[] = {{&HitVertex, nullptr}};
// The face-system commands collect through TdMapNFacePoints and not through HitNFaces, so
// faces_arg cannot stand in for this list.
const ColRec face_points_arg[] = {{&TdMapNFacePoints, nullptr}};
// The table entry is chosen first and the region second. The attach lists below keep the same
// order, entry before entities.
const ColRec mp_region_args[] = {{&ColMPList, nullptr}, {&TdRegion, nullptr}};
const ColRec gp_faces_args[] = {{&ColGPList, nullptr}, {&HitNFaces, nullptr}};
// Each boundary-condition list is paired with its own kind of entity: Fbc with faces, Ebc with
// edges, Vbc with vertices. Crossing a pair would still compile, because the elements are all
// ColRec.
const ColRec fbc_faces_args[] = {{&ColFbcList, nullptr}, {&HitNFaces, nullptr}};
const ColRec ebc_edges_args[] = {{&ColEbcList, nullptr}, {&HitNEdges, nullptr}};
const ColRec vbc_vertices_args[] = {{&ColVbcList, nullptr}, {&HitNVertex, nullptr}};
// Just the entry, with no pick of faces; it serves the crack-face attachment, where the user does
// not select the faces.
const ColRec fbc_arg[] = {{&ColFbcList, nullptr}};
// Both edge picks use the same collector, so position alone tells them apart: the second record is
// the edge parallel to the rivet rows and the third the perpendicular one. Exchanging them would
// exchange the two directions.
const ColRec rivet_args[] = {{&TdMapPoint, "Select a face with an assigned GP rivets. "},
                             {&HitEdge, "Select the edge parallel to rivet rows. "},
                             {&HitEdge, "Select the edge perpendicular to rivet rows. "}};

// Last binding of every sub-list on these pages. It runs NoAction, so leaving a sub-list this way
// calls no gbl_sim_ function.
UikCommandRec SimCancelCmd = command(0, uik_appl<NoAction>, "Cancel", nullptr);

// ---- "Material Properties Menu" ----

UikCommandRec MPMenuCmd = title("Title of MP Menu");
// A count of 0 goes with a null argument list. No pick is collected through this record before
// gbl_sim_MPAddEntry is run.
UikCommandRec MPAddEntryCmd =
    command(0, uik_appl<gbl_sim_MPAddEntry>, "Add new entry to MP table", nullptr);
// Finds the entry to work on from a picked region, while MPSetActiveCmd below starts without a
// pick. Both are offered under the label "Edit Material".
UikCommandRec MPSetActiveMatchRegionCmd =
    command(1, uik_appl<gbl_sim_MPSetActiveMatchRegion>, "Set active to match region", region_arg);
UikCommandRec MPSetActiveCmd =
    command(0, uik_appl<gbl_sim_MPSetActive>, "Set active from those available", nullptr);
// The region is the sole argument, so the material itself is not passed here; the function works
// with the active entry. MPAttachFromListCmd passes the entry explicitly and has a count of 2 for
// that reason.
UikCommandRec MPAttachActiveCmd =
    command(1, uik_appl<gbl_sim_MPAttachActiveRegion>, "Attach active entry to region", region_arg);
UikCommandRec MPAttachFromListCmd =
    command(2, uik_appl<gbl_sim_MPAttachFromList>, "Attach material from list", mp_region_args);
UikCommandRec MPDeleteActiveCmd =
    command(0, uik_appl<gbl_sim_MPDeleteActive>, "Delete material", nullptr);
// Named without the Cmd ending that the other commands carry; the option that shows it is
// MPShowAllOpt.
UikCommandRec MPShowAll =
    command(0, uik_appl<gbl_sim_MPShowAll>, "Show all entities with material", nullptr);

// Sub-list labels are arrays and not pointers to literals, since the lists take char pointers that
// are not const.
char s_mpe_region[] = "Select A Region", s_mpe_list[] = "Select From List",
     s_mpe_cancel[] = "cancel";
char *MPActiveToMatchOpt_SubList[] = {s_mpe_region, s_mpe_list, s_mpe_cancel, nullptr};
// Region pick first, list second, cancel third, as in the labels above. Reordering the labels
// alone would send "Select From List" to the region command.
UikObject MPActiveToMatchOpt_Bindings[] = {&MPSetActiveMatchRegionCmd, &MPSetActiveCmd,
                                           &SimCancelCmd};
// Counts the three bindings and not the four label elements, the last of which is the null end
// mark.
UikBindListRec MPActiveToMatchOpt_Bind = {{BindList}, MPActiveToMatchOpt_Bindings, 3};

char s_mpa_current[] = "Current Material", s_mpa_list[] = "Select From List",
     s_mpa_cancel[] = "cancel";
char *MPAttachActiveOpt_SubList[] = {s_mpa_current, s_mpa_list, s_mpa_cancel, nullptr};
// The label "Current Material" leads to the command that uses the active entry, and "Select From
// List" to the one that collects the entry first.
UikObject MPAttachActiveOpt_Bindings[] = {&MPAttachActiveCmd, &MPAttachFromListCmd, &SimCancelCmd};
UikBindListRec MPAttachActiveOpt_Bind = {{BindList}, MPAttachActiveOpt_Bindings, 3};

UikOptionRec MPMenuCmdOpt = option(&MPMenuCmd, nullptr, " MATERIAL PROPERTIES ");
UikOptionRec MPAddEntryOpt = option(&MPAddEntryCmd, kSimAvail, "Add New Material");
// The label says "Edit Material", while the record and its commands are named for setting the
// active entry. Search by the label when tracing what a user did.
UikOptionRec MPActiveToMatchOpt =
    option(&MPActiveToMatchOpt_Bind, kSimAvail, "Edit Material", MPActiveToMatchOpt_SubList);
UikOptionRec MPAttachActiveOpt = option(
    &MPAttachActiveOpt_Bind, kSimAvail, "Attach Material To Region", MPAttachActiveOpt_SubList);
UikOptionRec MPDeleteActiveOpt = option(&MPDeleteActiveCmd, kSimAvail, "Delete Material");
UikOptionRec MPShowAllOpt = option(&MPShowAll, kSimAvail, "Show Regions With Material");
UikOptionRec RetMPOpt = option(&Return, nullptr, "return");

// Seven pointers for the 7 in MPMenu: the title, five working options and the return. Adding an
// option means raising that number as well.
UikOptionRec *const MPMenu_opts[] = {&MPMenuCmdOpt,      &MPAddEntryOpt,     &MPActiveToMatchOpt,
                                     &MPAttachActiveOpt, &MPDeleteActiveOpt, &MPShowAllOpt,
                                     &RetMPOpt};

// ---- "Geometric Properties Menu" ----

UikCommandRec GPMenuCmd = title("Title of GP Menu");
UikCommandRec GPAddEntryCmd =
    command(0, uik_appl<gbl_sim_GPAddEntry>, "Add new entry to GP table", nullptr);
// Takes a mapped point through face_point_arg, whereas attaching takes whole faces through
// faces_arg, although both concern faces.
UikCommandRec GPSetActiveMatchFaceCmd =
    command(1, uik_appl<gbl_sim_GPSetActiveMatchFace>, "Set active to match face", face_point_arg);
UikCommandRec GPSetActiveCmd =
    command(0, uik_appl<gbl_sim_GPSetActive>, "Set active from list", nullptr);
// Several faces can get the active entry in one go, since HitNFaces is one record that gathers
// more than one face. The count therefore stays at 1.
UikCommandRec GPAttachActiveCmd =
    command(1, uik_appl<gbl_sim_GPAttachActiveFace>, "Attach active entry to face", faces_arg);
// Two records: the entry from ColGPList, then the faces. The order in gp_faces_args is the order
// in which they are listed for collection.
UikCommandRec GPAttachFromListCmd =
    command(2, uik_appl<gbl_sim_GPAttachFromList>, "Attach property from list", gp_faces_args);
UikCommandRec GPDeleteActiveCmd =
    command(0, uik_appl<gbl_sim_GPDeleteActive>, "Delete active entry", nullptr);
UikCommandRec GPShowAll =
    command(0, uik_appl<gbl_sim_GPShowAll>, "Show all entities with geometric properties", nullptr);
// The longest argument list on these pages: a point on the face and two edges, hence the count of
// 3. The prompts are given here because the edge picks could not be told apart otherwise.
UikCommandRec GPOrientRivetCmd =
    command(3, uik_appl<gbl_sim_GPOrientRivet>, "Orientate rivet for face", rivet_args);
// Shows the rivet locations without a pick, so it is a quick way to see the outcome of
// GPOrientRivetCmd on the assigned faces.
UikCommandRec GPShowAllRivetLocCmd =
    command(0, uik_appl<gbl_sim_GPShowAllRivetLoc>, "Show assigned rivet locations", nullptr);

char s_gpe_face[] = "Select A Face", s_gpe_list[] = "Select From List", s_gpe_cancel[] = "cancel";
char *GPActiveToMatchOpt_SubList[] = {s_gpe_face, s_gpe_list, s_gpe_cancel, nullptr};
// Follows the material page's pattern: look up by pick, look up by list, cancel.
UikObject GPActiveToMatchOpt_Bindings[] = {&GPSetActiveMatchFaceCmd, &GPSetActiveCmd,
                                           &SimCancelCmd};
UikBindListRec GPActiveToMatchOpt_Bind = {{BindList}, GPActiveToMatchOpt_Bindings, 3};

char s_gpa_current[] = "Current Properties", s_gpa_list[] = "Select From List",
     s_gpa_cancel[] = "cancel";
char *GPAttachActiveOpt_SubList[] = {s_gpa_current, s_gpa_list, s_gpa_cancel, nullptr};
// "Current Properties" stands opposite the active-entry command and "Select From List" opposite
// the command with two arguments.
UikObject GPAttachActiveOpt_Bindings[] = {&GPAttachActiveCmd, &GPAttachFromListCmd, &SimCancelCmd};
UikBindListRec GPAttachActiveOpt_Bind = {{BindList}, GPAttachActiveOpt_Bindings, 3};

UikOptionRec GPMenuCmdOpt = option(&GPMenuCmd, nullptr, " GEOMETRIC PROPERTIES ");
UikOptionRec GPAddEntryOpt = option(&GPAddEntryCmd, kSimAvail, "Add New Geometry");
UikOptionRec GPActiveToMatchOpt =
    option(&GPActiveToMatchOpt_Bind, kSimAvail, "Edit Geometry", GPActiveToMatchOpt_SubList);
UikOptionRec GPAttachActiveOpt = option(
    &GPAttachActiveOpt_Bind, kSimAvail, "Attach Geometry To Face", GPAttachActiveOpt_SubList);
UikOptionRec GPDeleteActiveOpt = option(&GPDeleteActiveCmd, kSimAvail, "Delete Geometry");
UikOptionRec GPShowAllOpt = option(&GPShowAll, kSimAvail, "Show Faces With Geometry");
UikOptionRec GPOrientRivetOpt = option(&GPOrientRivetCmd, kSimAvail, "Orient Rivet");
UikOptionRec GPShowAllRivetLocOpt =
    option(&GPShowAllRivetLocCmd, kSimAvail, "Show All Rivet Locations");
UikOptionRec RetGPOpt = option(&Return, nullptr, "return");

// Nine pointers, two more than the material page because of the two rivet entries; GPMenu passes
// 9.
UikOptionRec *const GPMenu_opts[] = {&GPMenuCmdOpt,      &GPAddEntryOpt,        &GPActiveToMatchOpt,
                                     &GPAttachActiveOpt, &GPDeleteActiveOpt,    &GPShowAllOpt,
                                     &GPOrientRivetOpt,  &GPShowAllRivetLocOpt, &RetGPOpt};

// ---- "Auxiliary Properties Menu" ----

UikCommandRec AUMenuCmd = title("Title of AU Menu");
// Typing data in and reading it from a file are separate functions, grouped under the one label
// "Add New Data Table" by the bind list below.
UikCommandRec AddEntrySPCmd =
    command(0, uik_appl<gbl_sim_SpdSheetAddEntry>, "Add new data to table", nullptr);
UikCommandRec AddEntryFileCmd =
    command(0, uik_appl<gbl_sim_FileAddEntry>, "Add new data to table from file", nullptr);
UikCommandRec SPEditEntryCmd =
    command(0, uik_appl<gbl_sim_SpdSheetEditEntry>, "Edit entry from those available", nullptr);
UikCommandRec SPDeleteEntryCmd =
    command(0, uik_appl<gbl_sim_SpdSheetDeleteEntry>, "Delete entry from table", nullptr);
// Spring entries have their own add, edit and delete functions, so the data-table commands above
// do not touch this part of the page.
UikCommandRec SPRNGAddEntryCmd =
    command(0, uik_appl<gbl_sim_SpringAddEntry>, "Add new entry to rivet table", nullptr);
UikCommandRec SPRNGEditEntryCmd =
    command(0, uik_appl<gbl_sim_SpringEditEntry>, "Edit entry from those available", nullptr);
UikCommandRec SPRNGDeleteEntryCmd =
    command(0, uik_appl<gbl_sim_SpringDeleteEntry>, "Delete entry from spring table", nullptr);

char s_spa_type[] = "Type In Data", s_spa_file[] = "Read From File", s_spa_cancel[] = "cancel";
char *SPAddEntryMenuOpt_SubList[] = {s_spa_type, s_spa_file, s_spa_cancel, nullptr};
// Typed input, file input and cancel, in label order. This is the page's one sub-list; its edit
// and delete options bind a command directly.
UikObject SPAddEntryMenuOpt_Bindings[] = {&AddEntrySPCmd, &AddEntryFileCmd, &SimCancelCmd};
UikBindListRec SPAddEntryMenuOpt_Bind = {{BindList}, SPAddEntryMenuOpt_Bindings, 3};

UikOptionRec AUMenuCmdOpt = option(&AUMenuCmd, nullptr, " AUXILIARY PROPERTIES ");
UikOptionRec SPAddEntryMenuOpt =
    option(&SPAddEntryMenuOpt_Bind, kSimAvail, "Add New Data Table", SPAddEntryMenuOpt_SubList);
UikOptionRec SPEditEntryOpt = option(&SPEditEntryCmd, kSimAvail, "Edit Data Table");
UikOptionRec SPDeleteEntryOpt = option(&SPDeleteEntryCmd, kSimAvail, "Delete Data Table");
UikOptionRec SPRNGAddEntryOpt = option(&SPRNGAddEntryCmd, kSimAvail, "Add New Spring Property");
UikOptionRec SPRNGEditEntryOpt = option(&SPRNGEditEntryCmd, kSimAvail, "Edit Spring Property");
UikOptionRec SPRNGDeleteEntryOpt =
    option(&SPRNGDeleteEntryCmd, kSimAvail, "Delete Spring Property");
UikOptionRec RetAUOpt = option(&Return, nullptr, "return");

// Data-table options come first and spring options after them. With the title and the return that
// makes the 8 that AUMenu passes.
UikOptionRec *const AUMenu_opts[] = {&AUMenuCmdOpt,        &SPAddEntryMenuOpt, &SPEditEntryOpt,
                                     &SPDeleteEntryOpt,    &SPRNGAddEntryOpt,  &SPRNGEditEntryOpt,
                                     &SPRNGDeleteEntryOpt, &RetAUOpt};

// ---- "Face Coordinate Systems Menu" and "Edge Coordinate Systems Menu" ----

UikCommandRec CSFaceMenuCmd = title("Title of Face CS Menu");
// Acts on the faces collected by face_points_arg, while CSResetFaceSysCmd takes no pick and covers
// all surface systems.
UikCommandRec CSReverseFaceNormalCmd =
    command(1, uik_appl<gbl_sim_ReverseFaceNormal>, "Reverse face normal", face_points_arg);
UikCommandRec CSRotateFaceSysCmd =
    command(1, uik_appl<gbl_sim_RotateFaceSys>, "Rotate face surface system", face_points_arg);
// No argument list, so the user has no chance to limit the reset to certain faces. Keep that in
// mind before giving it a label that sounds like a local action.
UikCommandRec CSResetFaceSysCmd =
    command(0, uik_appl<gbl_sim_ResetFaceSys>, "Reset all surface system", nullptr);

UikOptionRec CSFaceMenuCmdOpt = option(&CSFaceMenuCmd, nullptr, "FACE COORDINATE SYSTEMS");
UikOptionRec CSReverseFaceNormalOpt =
    option(&CSReverseFaceNormalCmd, kSimAvail, "Reverse Face Normal");
UikOptionRec CSRotateFaceSysOpt = option(&CSRotateFaceSysCmd, kSimAvail, "Rotate Face System");
UikOptionRec CSResetFaceSysOpt =
    option(&CSResetFaceSysCmd, kSimAvail, "Reset Face System to Default");
UikOptionRec RetCSFaceOpt = option(&Return, nullptr, "return");

// Five pointers: title, reverse, rotate, reset and return. The edge page below has no rotate entry
// and so holds four.
UikOptionRec *const CSFaceMenu_opts[] = {&CSFaceMenuCmdOpt, &CSReverseFaceNormalOpt,
                                         &CSRotateFaceSysOpt, &CSResetFaceSysOpt, &RetCSFaceOpt};

UikCommandRec CSEdgeMenuCmd = title("Title of Edge CS Menu");
// Uses the ordinary edge collector, shared with the command that detaches edge conditions, and not
// a mapped one as the face page does.
UikCommandRec CSReverseEdgeTangentCmd =
    command(1, uik_appl<gbl_sim_ReverseEdgeTangent>, "Reverse edge direction", edges_arg);
// Edge counterpart of the face reset: no pick, and it covers the edge systems as a whole.
UikCommandRec CSResetEdgeSysCmd =
    command(0, uik_appl<gbl_sim_ResetEdgeSys>, "Reset all edge system", nullptr);

UikOptionRec CSEdgeMenuCmdOpt = option(&CSEdgeMenuCmd, nullptr, "EDGE COORDINATE SYSTEMS");
UikOptionRec CSReverseEdgeTangentOpt =
    option(&CSReverseEdgeTangentCmd, kSimAvail, "Reverse Edge Tangent");
UikOptionRec CSResetEdgeSysOpt =
    option(&CSResetEdgeSysCmd, kSimAvail, "Reset Edge System to Default");
UikOptionRec RetCSEdgeOpt = option(&Return, nullptr, "return");

// Four pointers, the count that CSEdgeMenu passes.
UikOptionRec *const CSEdgeMenu_opts[] = {&CSEdgeMenuCmdOpt, &CSReverseEdgeTangentOpt,
                                         &CSResetEdgeSysOpt, &RetCSEdgeOpt};

// ---- "Coordinate Systems Menu" ----

UikCommandRec CSMenuCmd = title("Title of CS Menu");
// The one command on this page that asks for a pick. A single vertex is collected, since the
// system belongs to one crack tip.
UikCommandRec CSShowCrackTipSysCmd =
    command(1, uik_appl<gbl_sim_PresentCrackTipCS>, "Show crack tip system", vertex_arg);
// Add, edit, delete and display take no argument list, so which coordinate system is meant is not
// decided by these records.
UikCommandRec AddCoordSysCmd =
    command(0, uik_appl<gbl_sim_CSAddEntry>, "Add Coordinate System", nullptr);
UikCommandRec EditCoordSysCmd =
    command(0, uik_appl<gbl_sim_CSEditEntry>, "Edit Coordinate System", nullptr);
UikCommandRec DelCoordSysCmd =
    command(0, uik_appl<gbl_sim_CSDeleteEntry>, "Delete Coordinate System", nullptr);
UikCommandRec DisplayCoordSysCmd =
    command(0, uik_appl<gbl_sim_CSDisplayEntry>, "Display Coordinate System", nullptr);

UikOptionRec CSMenuCmdOpt = option(&CSMenuCmd, nullptr, "COORDINATE SYSTEMS");
// This option and the next bind clusters, so they lead to the face and edge pages instead of
// running a command. Both clusters are defined near the end, and an address may be taken before
// its object is initialised.
UikOptionRec CSFaceMenuOpt = option(&CSFaceMenu, kSimAvail, "Face Coordinate Systems");
UikOptionRec CSEdgeMenuOpt = option(&CSEdgeMenu, kSimAvail, "Edge Coordinate Systems");
UikOptionRec CSShowCrackTipSysOpt =
    option(&CSShowCrackTipSysCmd, kSimAvail, "Crack Tip Coordinate System");
UikOptionRec AddCoordSysOpt = option(&AddCoordSysCmd, kSimAvail, "Add Coordinate System");
UikOptionRec EditCoordSysOpt = option(&EditCoordSysCmd, kSimAvail, "Edit Coordinate System");
UikOptionRec DelCoordSysOpt = option(&DelCoordSysCmd, kSimAvail, "Delete Coordinate System");
UikOptionRec DisplayCoordSysOpt =
    option(&DisplayCoordSysCmd, kSimAvail, "Display Coordinate System");
UikOptionRec RetCSOpt = option(&Return, nullptr, "return");

// Nine pointers: the title, two links to further pages, the crack tip entry, four entries for
// coordinate systems and the return.
UikOptionRec *const CSMenu_opts[] = {&CSMenuCmdOpt,         &CSFaceMenuOpt,      &CSEdgeMenuOpt,
                                     &CSShowCrackTipSysOpt, &AddCoordSysOpt,     &EditCoordSysOpt,
                                     &DelCoordSysOpt,       &DisplayCoordSysOpt, &RetCSOpt};

// ---- "Cohesive Surface Menu" ----

UikCommandRec CohesiveSurfaceMenuCmd = title("Title of Cohesive Surface Menu");
UikCommandRec AddCohesiveSurfaceCmd =
    command(0, uik_appl<gbl_sim_add_CohesiveSurface>, "Add Cohesive Surface", nullptr);
// Selecting is a step of its own. The commands that add or delete faces collect faces alone, so
// the surface they work on is not among their arguments.
UikCommandRec SelectCohesiveSurfaceCmd =
    command(0, uik_appl<gbl_sim_select_CohesiveSurface>, "Select Cohesive Surface", nullptr);
UikCommandRec EditCohesiveSurfaceCmd =
    command(0, uik_appl<gbl_sim_edit_CohesiveSurface>, "Edit Cohesive Surface", nullptr);
UikCommandRec DeleteCohesiveSurfaceCmd =
    command(0, uik_appl<gbl_sim_delete_CohesiveSurface>, "Delete Cohesive Surface", nullptr);
// Adding and deleting faces both use faces_arg; the bound function is what gives the pick its
// opposite meaning. Check the pair together when changing either.
UikCommandRec AddToCohSurfCmd =
    command(1, uik_appl<gbl_sim_add_FaceToCohSurf>, "Add Faces To Cohesive Surface", faces_arg);
UikCommandRec DeleteFromCohSurfCmd = command(
    1, uik_appl<gbl_sim_delete_FaceFromCohSurf>, "Delete Faces From Cohesive Surface", faces_arg);
UikCommandRec ShowCohesiveSurfaceCmd =
    command(0, uik_appl<gbl_sim_show_CohesiveSurface>, "Show Cohesive Surface", nullptr);

UikOptionRec CohesiveSurfaceMenuCmdOpt =
    option(&CohesiveSurfaceMenuCmd, nullptr, " COHESIVE SURFACE ");
UikOptionRec AddCohesiveSurfaceOpt =
    option(&AddCohesiveSurfaceCmd, kSimAvail, "New Cohesive Surface");
UikOptionRec SelectCohesiveSurfaceOpt =
    option(&SelectCohesiveSurfaceCmd, kSimAvail, "Select Cohesive Surface");
UikOptionRec EditCohesiveSurfaceOpt =
    option(&EditCohesiveSurfaceCmd, kSimAvail, "Edit Cohesive Properties");
UikOptionRec DeleteCohesiveSurfaceOpt =
    option(&DeleteCohesiveSurfaceCmd, kSimAvail, "Delete Cohesive Surface");
UikOptionRec AddToCohSurfOpt = option(&AddToCohSurfCmd, kSimAvail, "Add Faces to Cohesive Surface");
UikOptionRec DeleteFromCohSurfOpt =
    option(&DeleteFromCohSurfCmd, kSimAvail, "Delete Faces from Cohesive Surface");
// The label speaks of highlighting and the bound function of showing; both refer to this one
// command.
UikOptionRec ShowCohesiveSurfaceOpt =
    option(&ShowCohesiveSurfaceCmd, kSimAvail, "Hilight Cohesive Surface");
UikOptionRec RetCohesiveOpt = option(&Return, nullptr, "return");

// Nine pointers in the order of use on the page: make, select, edit or delete a surface, then
// change its faces, then show it. CohesiveMenu passes the same number.
UikOptionRec *const CohesiveMenu_opts[] = {
    &CohesiveSurfaceMenuCmdOpt, &AddCohesiveSurfaceOpt,    &SelectCohesiveSurfaceOpt,
    &EditCohesiveSurfaceOpt,    &DeleteCohesiveSurfaceOpt, &AddToCohSurfOpt,
    &DeleteFromCohSurfOpt,      &ShowCohesiveSurfaceOpt,   &RetCohesiveOpt};

// ---- "DEFINE BC SET" and "MRP Menu" ----

UikCommandRec BCSetMenuCmd = title("BC Set Menu");
// Boundary-condition sets have add and delete commands but no edit command, which is why this page
// has two working entries and the next one three.
UikCommandRec AddBCSetCmd = command(0, uik_appl<gbl_sim_add_BCSet>, "Add BC Set", nullptr);
UikCommandRec DeleteBCSetCmd = command(0, uik_appl<gbl_sim_delete_BCSet>, "Delete BC Set", nullptr);

UikOptionRec BCSetMenuCmdOpt = option(&BCSetMenuCmd, nullptr, "DEFINE BC SETS");
UikOptionRec AddBCSetOpt = option(&AddBCSetCmd, kSimAvail, "Add BC Set");
UikOptionRec DeleteBCSetOpt = option(&DeleteBCSetCmd, kSimAvail, "Delete BC Set");
UikOptionRec RetBCSetOpt = option(&Return, nullptr, "return");

// Four pointers: the title, add, delete and return, matching the 4 in BCSetMenu.
UikOptionRec *const BCSetMenu_opts[] = {&BCSetMenuCmdOpt, &AddBCSetOpt, &DeleteBCSetOpt,
                                        &RetBCSetOpt};

UikCommandRec MRPDefineMenuCmd = title("Title of MRP Menu");
// Add, edit and delete need no pick. The face query for MRP is not on this page; it sits in the
// Show sub-list of the boundary-condition page.
UikCommandRec AddMRPCmd = command(0, uik_appl<gbl_sim_MRPAddEntry>, "Add MRP", nullptr);
UikCommandRec EditMRPCmd = command(0, uik_appl<gbl_sim_MRPEditEntry>, "Edit MRP", nullptr);
UikCommandRec DelMRPCmd = command(0, uik_appl<gbl_sim_MRPDeleteEntry>, "Delete MRP", nullptr);

UikOptionRec MRPDefineMenuCmdOpt = option(&MRPDefineMenuCmd, nullptr, " DEFINE MRP ");
UikOptionRec AddMRPOpt = option(&AddMRPCmd, kSimAvail, "Add MRP");
UikOptionRec EditMRPOpt = option(&EditMRPCmd, kSimAvail, "Edit MRP");
UikOptionRec DelMRPOpt = option(&DelMRPCmd, kSimAvail, "Delete MRP");
UikOptionRec RetMRPDefineOpt = option(&Return, nullptr, "return");

// Five pointers, one more than the set page because of the edit entry.
UikOptionRec *const MRPDefineMenu_opts[] = {&MRPDefineMenuCmdOpt, &AddMRPOpt, &EditMRPOpt,
                                            &DelMRPOpt, &RetMRPDefineOpt};

// ---- "Boundary Conditions Menu" ----

UikCommandRec BCMenuCmd = title("Title of BC Menu");

// Defining a condition is kept apart from attaching it. These add commands collect no entity;
// faces, edges and vertices come in later, with the attach commands.
UikCommandRec BCModelAddCmd = command(0, uik_appl<gbl_sim_BCAddModel>, "Add Model BC", nullptr);
UikCommandRec BCFaceAddCmd = command(0, uik_appl<gbl_sim_BCAddFace>, "Add Face BC", nullptr);
UikCommandRec BCEdgeAddCmd = command(0, uik_appl<gbl_sim_BCAddEdge>, "Add Edge BC", nullptr);
UikCommandRec BCVertAddCmd = command(0, uik_appl<gbl_sim_BCAddVert>, "Add Vert BC", nullptr);

// Like the add commands, the four edit commands take no pick, so the entry to edit is not passed
// from these tables.
UikCommandRec BCModelEditCmd = command(0, uik_appl<gbl_sim_BCEditModel>, "Edit model BC", nullptr);
UikCommandRec BCFaceEditCmd = command(0, uik_appl<gbl_sim_BCEditFace>, "Edit face BC", nullptr);
UikCommandRec BCEdgeEditCmd = command(0, uik_appl<gbl_sim_BCEditEdge>, "Edit edge BC", nullptr);
UikCommandRec BCVertEditCmd = command(0, uik_appl<gbl_sim_BCEditVert>, "Edit vertex BC", nullptr);

UikCommandRec BCDeleteModelCmd =
    command(0, uik_appl<gbl_sim_BCDeleteModel>, "Delete model BC entry", nullptr);
UikCommandRec BCDeleteFaceCmd =
    command(0, uik_appl<gbl_sim_BCDeleteFace>, "Delete face BC entry", nullptr);
UikCommandRec BCDeleteEdgeCmd =
    command(0, uik_appl<gbl_sim_BCDeleteEdge>, "Delete edge BC entry", nullptr);
UikCommandRec BCDeleteVertCmd =
    command(0, uik_appl<gbl_sim_BCDeleteVert>, "Delete vertex BC entry", nullptr);
// Has no partner among the add and edit commands, which makes the delete sub-list one entry longer
// than theirs.
UikCommandRec BCDeleteAllCmd =
    command(0, uik_appl<gbl_sim_BCDeleteAll>, "Delete all BC entry", nullptr);

// Takes no arguments at all, whereas the face, edge and vertex commands collect an entry and then
// the entities. The model is a single whole, so there is nothing to pick on it.
UikCommandRec BCAttachModelCmd =
    command(0, uik_appl<gbl_sim_BCAttachModel>, "Attach entry to model", nullptr);
// Count 2 for the entry and the faces. The entry comes from ColFbcList, so it is a face condition
// before any face is picked.
UikCommandRec BCAttachFaceCmd =
    command(2, uik_appl<gbl_sim_BCAttachFace>, "Attach entry to face", fbc_faces_args);
UikCommandRec BCAttachEdgeCmd =
    command(2, uik_appl<gbl_sim_BCAttachEdge>, "Attach entry to edge", ebc_edges_args);
UikCommandRec BCAttachVertCmd =
    command(2, uik_appl<gbl_sim_BCAttachVert>, "Attach entry to vertex", vbc_vertices_args);
// Collects the face condition but not the faces, so the count is 1 where BCAttachFaceCmd has 2.
// The crack faces are for the function to find.
UikCommandRec BCAttachCrackFaceCmd =
    command(1, uik_appl<gbl_sim_BCAttachCrackFace>, "Attach entry to crack faces", fbc_arg);

UikCommandRec BCDetachModelCmd =
    command(0, uik_appl<gbl_sim_BCDetachModel>, "Detach entry from model", nullptr);
// Detaching collects the entities and not the entry, so the count is 1 where attaching needs 2.
UikCommandRec BCDetachFaceCmd =
    command(1, uik_appl<gbl_sim_BCDetachFace>, "Detach entry from face", faces_arg);
UikCommandRec BCDetachEdgeCmd =
    command(1, uik_appl<gbl_sim_BCDetachEdge>, "Detach entry from edge", edges_arg);
UikCommandRec BCDetachVertCmd =
    command(1, uik_appl<gbl_sim_BCDetachVert>, "Detach entry from vertex", vertices_arg);
// Covers all crack faces without a pick. To detach from chosen faces, the user has to take the
// command for ordinary faces.
UikCommandRec BCDetachCrackFaceCmd =
    command(0, uik_appl<gbl_sim_BCDetachCrackFace>, "Detach entry from all crack faces", nullptr);

// Lists the conditions with no pick, and so does the model command below. The face, edge and
// vertex commands each ask for one entity.
UikCommandRec BCShowCmd = command(0, uik_appl<gbl_sim_BCShow>, "Show Boundary Conditions", nullptr);
UikCommandRec BCShowModelCmd =
    command(0, uik_appl<gbl_sim_BCModelShow>, "Show Model Boundary Conditions", nullptr);
UikCommandRec BCShowFaceCmd =
    command(1, uik_appl<gbl_sim_BCFaceShow>, "Show Face Boundary Conditions", face_arg);
UikCommandRec BCShowEdgeCmd =
    command(1, uik_appl<gbl_sim_BCEdgeShow>, "Show Edge Boundary Conditions", edge_arg);
UikCommandRec BCShowVertCmd =
    command(1, uik_appl<gbl_sim_BCVertShow>, "Show Vertex Boundary Conditions", vertex_arg);
// Sits with the Show commands because it only asks about a face, but it collects a point through
// face_point_arg and not the face through face_arg.
UikCommandRec BCQueryFaceMRPCmd =
    command(1, uik_appl<gbl_sim_QueryFaceMRP>, "Query Face MRP", face_point_arg);

UikCommandRec ResetDefaultBCModelCmd =
    command(0, uik_appl<gbl_sim_ResetBCModel>, "Reset Model default BC's", nullptr);
// Resets work on a whole kind of entity: no faces are collected, and the label shown for this
// command is "All Faces". The edge and vertex resets follow the same rule.
UikCommandRec ResetDefaultBCFaceCmd =
    command(0, uik_appl<gbl_sim_ResetBCFace>, "Reset Face default BC's", nullptr);
UikCommandRec ResetDefaultBCEdgeCmd =
    command(0, uik_appl<gbl_sim_ResetBCEdge>, "Reset Edge default BC's", nullptr);
UikCommandRec ResetDefaultBCVertexCmd =
    command(0, uik_appl<gbl_sim_ResetBCVertex>, "Reset Vertex default BC's", nullptr);
// Bound to its own function and labelled "All of Above"; the table does not chain the four resets
// listed before it.
UikCommandRec ResetDefaultBCAllCmd =
    command(0, uik_appl<gbl_sim_ResetBCAll>, "Reset All default BC's", nullptr);

// Shared by the sub-lists that follow, so rewording one label changes it in several places. For
// example, s_bc_face appears in the add, edit, delete, attach and detach lists.
char s_bc_model[] = "Model BCs", s_bc_face[] = "Face BCs", s_bc_edge[] = "Edge BCs",
     s_bc_vert[] = "Vertex BCs", s_bc_all[] = "All BCs", s_bc_crack[] = "Crack Face BCs",
     s_bc_cancel[] = "Cancel";

char *BCAddEntryMenuOpt_SubList[] = {s_bc_model, s_bc_face,   s_bc_edge,
                                     s_bc_vert,  s_bc_cancel, nullptr};
// Model, face, edge, vertex, cancel. The order is repeated in the sub-lists below, so users find
// an entity kind in the same place.
UikObject BCAddEntryMenuOpt_Bindings[] = {&BCModelAddCmd, &BCFaceAddCmd, &BCEdgeAddCmd,
                                          &BCVertAddCmd, &SimCancelCmd};
// Five bindings against six label elements, the sixth being the null end mark.
UikBindListRec BCAddEntryMenuOpt_Bind = {{BindList}, BCAddEntryMenuOpt_Bindings, 5};

char *BCActiveOpt_SubList[] = {s_bc_model, s_bc_face, s_bc_edge, s_bc_vert, s_bc_cancel, nullptr};
// Same labels as the add list, but bound to the edit commands. The labels do not reveal the
// difference, so check the command names when copying one of these blocks.
UikObject BCActiveOpt_Bindings[] = {&BCModelEditCmd, &BCFaceEditCmd, &BCEdgeEditCmd, &BCVertEditCmd,
                                    &SimCancelCmd};
UikBindListRec BCActiveOpt_Bind = {{BindList}, BCActiveOpt_Bindings, 5};

// Adds "All BCs" before cancel. Its partner BCDeleteAllCmd therefore has to stay fifth in the
// bindings, and the count becomes 6.
char *BCDeleteActiveOpt_SubList[] = {s_bc_model, s_bc_face,   s_bc_edge, s_bc_vert,
                                     s_bc_all,   s_bc_cancel, nullptr};
UikObject BCDeleteActiveOpt_Bindings[] = {&BCDeleteModelCmd, &BCDeleteFaceCmd, &BCDeleteEdgeCmd,
                                          &BCDeleteVertCmd,  &BCDeleteAllCmd,  &SimCancelCmd};
UikBindListRec BCDeleteActiveOpt_Bind = {{BindList}, BCDeleteActiveOpt_Bindings, 6};

char *BCAttachActiveOpt_SubList[] = {s_bc_model, s_bc_face,   s_bc_edge, s_bc_vert,
                                     s_bc_crack, s_bc_cancel, nullptr};
// "Crack Face BCs" is the fifth label and BCAttachCrackFaceCmd the fifth binding. The commands
// here differ in their argument counts (0, 2, 2, 2, 1, 0), so a shift by one place would also
// change what the user is asked for.
UikObject BCAttachActiveOpt_Bindings[] = {&BCAttachModelCmd,     &BCAttachFaceCmd,
                                          &BCAttachEdgeCmd,      &BCAttachVertCmd,
                                          &BCAttachCrackFaceCmd, &SimCancelCmd};
UikBindListRec BCAttachActiveOpt_Bind = {{BindList}, BCAttachActiveOpt_Bindings, 6};

char *BCDetachActiveOpt_SubList[] = {s_bc_model, s_bc_face,   s_bc_edge, s_bc_vert,
                                     s_bc_crack, s_bc_cancel, nullptr};
// Uses the same six labels as the attach list and mirrors its order, so each kind can be detached
// from the place where it was attached.
UikObject BCDetachActiveOpt_Bindings[] = {&BCDetachModelCmd,     &BCDetachFaceCmd,
                                          &BCDetachEdgeCmd,      &BCDetachVertCmd,
                                          &BCDetachCrackFaceCmd, &SimCancelCmd};
UikBindListRec BCDetachActiveOpt_Bind = {{BindList}, BCDetachActiveOpt_Bindings, 6};

// The Show sub-list has its own labels, apart from cancel, which it borrows from the shared set
// above.
char s_bcs_list[] = "List All BCs", s_bcs_model[] = "BCs on Model", s_bcs_face[] = "BCs on Face",
     s_bcs_edge[] = "BCs on Edge", s_bcs_vert[] = "BCs on Vertex", s_bcs_mrp[] = "Query Face MRP";
char *BCShowOpt_SubList[] = {s_bcs_list, s_bcs_model, s_bcs_face,  s_bcs_edge,
                             s_bcs_vert, s_bcs_mrp,   s_bc_cancel, nullptr};
// Seven bindings. The MRP query comes sixth, after the four entity kinds and the full list,
// opposite the label s_bcs_mrp.
UikObject BCShowOpt_Bindings[] = {&BCShowCmd,     &BCShowModelCmd, &BCShowFaceCmd,
                                  &BCShowEdgeCmd, &BCShowVertCmd,  &BCQueryFaceMRPCmd,
                                  &SimCancelCmd};
UikBindListRec BCShowOpt_Bind = {{BindList}, BCShowOpt_Bindings, 7};

// No cancel label is defined here because the reset list reuses s_bc_cancel.
char s_rst_model[] = "Model", s_rst_faces[] = "All Faces", s_rst_edges[] = "All Edges",
     s_rst_verts[] = "All Vertices", s_rst_all[] = "All of Above";
char *ResetDefaultBCOpt_SubList[] = {s_rst_model, s_rst_faces, s_rst_edges, s_rst_verts,
                                     s_rst_all,   s_bc_cancel, nullptr};
// Model, faces, edges, vertices, all, cancel. "All of Above" makes sense only while it stays below
// the other four labels.
UikObject ResetDefaultBCOpt_Bindings[] = {&ResetDefaultBCModelCmd, &ResetDefaultBCFaceCmd,
                                          &ResetDefaultBCEdgeCmd,  &ResetDefaultBCVertexCmd,
                                          &ResetDefaultBCAllCmd,   &SimCancelCmd};
UikBindListRec ResetDefaultBCOpt_Bind = {{BindList}, ResetDefaultBCOpt_Bindings, 6};

UikOptionRec BCMenuCmdOpt = option(&BCMenuCmd, nullptr, " BOUNDARY CONDITIONS ");
// This option and the next open further pages and pass no availability test, unlike the working
// entries below them, which use kSimAvail.
UikOptionRec BCSetMenuOpt = option(&BCSetMenu, nullptr, " Define BC Set ");
UikOptionRec MRPDefineMenuOpt = option(&MRPDefineMenu, nullptr, " Define MRP BC's ");
UikOptionRec BCAddEntryMenuOpt =
    option(&BCAddEntryMenuOpt_Bind, kSimAvail, "New Boundary Condition", BCAddEntryMenuOpt_SubList);
// Labelled "Edit Boundary Condition" although the record is named for the active entry; its list
// holds the edit commands.
UikOptionRec BCActiveOpt =
    option(&BCActiveOpt_Bind, kSimAvail, "Edit Boundary Condition", BCActiveOpt_SubList);
UikOptionRec BCDeleteActiveOpt = option(
    &BCDeleteActiveOpt_Bind, kSimAvail, "Delete Boundary Condition", BCDeleteActiveOpt_SubList);
UikOptionRec BCAttachActiveOpt = option(
    &BCAttachActiveOpt_Bind, kSimAvail, "Attach Boundary Condition", BCAttachActiveOpt_SubList);
UikOptionRec BCDetachActiveOpt = option(
    &BCDetachActiveOpt_Bind, kSimAvail, "Detach Boundary Condition", BCDetachActiveOpt_SubList);
UikOptionRec BCShowOpt =
    option(&BCShowOpt_Bind, kSimAvail, "Show Boundary Condition", BCShowOpt_SubList);
// Bound to the reset commands, which are separate from the delete commands: one sub-list restores
// default conditions, the other removes entries.
UikOptionRec ResetDefaultBCOpt =
    option(&ResetDefaultBCOpt_Bind, kSimAvail, "Reset BC's to Defaults", ResetDefaultBCOpt_SubList);
UikOptionRec RetBCOpt = option(&Return, nullptr, "return");

// Eleven pointers for the 11 in BCMenu: the title, two links to further pages, seven sub-list
// options and the return.
UikOptionRec *const BCMenu_opts[] = {&BCMenuCmdOpt,      &BCSetMenuOpt,      &MRPDefineMenuOpt,
                                     &BCAddEntryMenuOpt, &BCActiveOpt,       &BCDeleteActiveOpt,
                                     &BCAttachActiveOpt, &BCDetachActiveOpt, &BCShowOpt,
                                     &ResetDefaultBCOpt, &RetBCOpt};

// ---- "Simulation Attributes Page Menu" ----

UikCommandRec SimCmd = title("Simulation Page Title command");

UikOptionRec SimCmdOpt = option(&SimCmd, nullptr, " SPECIFY ATTRIBUTES ");
// This option and the five after it bind clusters, so the top page runs no gbl_sim_ command
// itself. kSimAvail is tested here and again on entries inside those pages.
UikOptionRec MPMenuOpt = option(&MPMenu, kSimAvail, "Material Properties");
UikOptionRec GPMenuOpt = option(&GPMenu, kSimAvail, "Geometric Properties");
UikOptionRec AUMenuOpt = option(&AUMenu, kSimAvail, "Auxiliary Properties");
UikOptionRec BCMenuOpt = option(&BCMenu, kSimAvail, "Boundary Conditions");
UikOptionRec CSMenuOpt = option(&CSMenu, kSimAvail, "Coordinate Systems");
UikOptionRec CohesiveMenuOpt = option(&CohesiveMenu, kSimAvail, "Cohesive Surfaces");
UikOptionRec RetSimOpt = option(&Return, nullptr, "return");

// Eight pointers, with the six page links between the title and the return.
UikOptionRec *const SimMenu_opts[] = {&SimCmdOpt, &MPMenuOpt, &GPMenuOpt,       &AUMenuOpt,
                                      &BCMenuOpt, &CSMenuOpt, &CohesiveMenuOpt, &RetSimOpt};

// Seven of the pages below start with this hook. The material, geometry, face-system and
// edge-system pages name their own instead.
constexpr UikPageHook kSimBuildup = uik_hook<gbl_bldup_simpage>;
// Paired with kSimBuildup on six pages. CohesiveMenu is the exception: it starts with the shared
// hook but ends with its own.
constexpr UikPageHook kSimTeardown = uik_hook<gbl_trdwn_simpage>;
// Has a type of its own, separate from the page hooks, as it fills the fourth argument of
// men::menu. All pages but the face-system and edge-system ones use it.
constexpr UikCmdBuildupHook kSimCmdBuildup = uik_hook<gbl_bldup_simcmd>;

} // namespace

// Clusters are defined outside the unnamed namespace and after the tables they point to. The first
// argument repeats the length of the option array: eight pointers in SimMenu_opts, so 8.
UikClusterRec SimMenu = men::menu(
    8, kSimBuildup, kSimTeardown, kSimCmdBuildup, "Simulation Attributes Page Menu", SimMenu_opts);
// Replaces the shared page hooks with a matching pair for materials but keeps the shared command
// build-up. Change the pair together, so that what one sets up the other takes down.
UikClusterRec MPMenu = men::menu(7,
                                 uik_hook<gbl_bldup_simMPpage>,
                                 uik_hook<gbl_trdwn_simMPpage>,
                                 kSimCmdBuildup,
                                 "Material Properties Menu",
                                 MPMenu_opts);
// Arranged like MPMenu, with hooks for geometric properties; its count is 9 because of the rivet
// entries.
UikClusterRec GPMenu = men::menu(9,
                                 uik_hook<gbl_bldup_simGPpage>,
                                 uik_hook<gbl_trdwn_simGPpage>,
                                 kSimCmdBuildup,
                                 "Geometric Properties Menu",
                                 GPMenu_opts);
UikClusterRec AUMenu = men::menu(
    8, kSimBuildup, kSimTeardown, kSimCmdBuildup, "Auxiliary Properties Menu", AUMenu_opts);
UikClusterRec CSMenu =
    men::menu(9, kSimBuildup, kSimTeardown, kSimCmdBuildup, "Coordinate Systems Menu", CSMenu_opts);
// Names gbl_bldup_CSFace twice, for the page and for the command area, so a change to that name
// has to be made in both places.
UikClusterRec CSFaceMenu = men::menu(5,
                                     uik_hook<gbl_bldup_CSFace>,
                                     uik_hook<gbl_trdwn_CSFace>,
                                     uik_hook<gbl_bldup_CSFace>,
                                     "Face Coordinate Systems Menu",
                                     CSFaceMenu_opts);
// Same arrangement as the face page, with the edge functions and a count of 4.
UikClusterRec CSEdgeMenu = men::menu(4,
                                     uik_hook<gbl_bldup_CSEdge>,
                                     uik_hook<gbl_trdwn_CSEdge>,
                                     uik_hook<gbl_bldup_CSEdge>,
                                     "Edge Coordinate Systems Menu",
                                     CSEdgeMenu_opts);
// Shared build-up, but a teardown of its own. Putting kSimTeardown here for uniformity would drop
// the call to gbl_trdwn_cohsurfpage when the page is left.
UikClusterRec CohesiveMenu = men::menu(9,
                                       kSimBuildup,
                                       uik_hook<gbl_trdwn_cohsurfpage>,
                                       kSimCmdBuildup,
                                       "Cohesive Surface Menu",
                                       CohesiveMenu_opts);
// BCSetMenu and MRPDefineMenu, reached from this page, use the same three hooks, so the hook
// arguments give no clue to which of the three pages is being built.
UikClusterRec BCMenu = men::menu(
    11, kSimBuildup, kSimTeardown, kSimCmdBuildup, "Boundary Conditions Menu", BCMenu_opts);
// The name is "DEFINE BC SET", while the title option on the page reads "DEFINE BC SETS"; they are
// separate strings, so a change to one leaves the other as it is.
UikClusterRec BCSetMenu =
    men::menu(4, kSimBuildup, kSimTeardown, kSimCmdBuildup, "DEFINE BC SET", BCSetMenu_opts);
UikClusterRec MRPDefineMenu =
    men::menu(5, kSimBuildup, kSimTeardown, kSimCmdBuildup, "MRP Menu", MRPDefineMenu_opts);
