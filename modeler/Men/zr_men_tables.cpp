// The modeler's menu tables: the seven root menus, the display switches, their options with
// availability predicates, and the command records and popup lists behind them.
#include "Men/zr_men.h"

#include "Ugn/ugn_hooks.h"

namespace {

constexpr const char *kHelp = " ";

// Builds one command record. The interrupt setup and cancel hooks go into each record made here,
// so a command gets them without naming them. Without args the record has a count of 0 and a null
// list; a null f makes a record with nothing to run, which the menu titles use.
constexpr UikCommandRec
command(const char *label, CmdApplFunc f, const ColRec *args = nullptr, unsigned n = 0)
{
  return UikCommandRec{{Command}, n, f, SetupIntrpts, CancelIntrpts, label, kHelp, args};
}

// Keeps the opts pointer rather than a copy of the entries, so the option array must live as long
// as the menu; the arrays passed below have static storage. n must be the exact number of entries,
// since those arrays carry no terminating null.
constexpr UikClusterRec
menu(const char *title, UikOptionRec *const *opts, unsigned n)
{
  return UikClusterRec{{Cluster}, n,       nullptr, nullptr, MenuRealize, MenuDestroy,
                       nullptr,   nullptr, title,   kHelp,   opts};
}

/// The popup index of the option's button, handed to a command with a dynamic argument.
ColDynamicRec popup_index = {{DynamicValue}};
// One argument list shared by every DYNAMIC command. Its single entry refers to popup_index, so
// all these commands read their index from the same record, and its length must agree with the
// count of 1 that DYNAMIC passes.
const ColRec dyn_args[] = {{&popup_index, nullptr}};

// The function is a template argument of uik_appl, so each command gets its own adapter instance
// and a function of the wrong shape is refused when compiling. The label here belongs to the
// command; the option has one of its own.
#define DIRECT(var, label, fn)                UikCommandRec var = command(label, uik_appl<fn>)
#define DYNAMIC(var, label, fn)               UikCommandRec var = command(label, uik_appl<fn>, dyn_args, 1)
// bind is the address of a single command or of a bind list. subs is a null-terminated array of
// popup labels, or null for an option without a popup.
#define OPTION(var, bind, avail, label, subs) UikOptionRec var = {bind, avail, label, kHelp, subs}

// One do-nothing command shared by the bind lists of several menus, as s_cancel is shared by their
// label arrays.
UikCommandRec cancel_cmd = command("Cancel", uik_appl<NoAction>);
char s_cancel[] = "Cancel";

// InitMenu.
UikCommandRec init_title = command("ZAR Main Menu", nullptr);
// Each menu starts with an option like this one, which repeats the menu's title and binds a
// command that has no function.
OPTION(init_title_opt, &init_title, nullptr, "ZAR Main Menu", nullptr);
DIRECT(read_ascii, "Read Ascii File ...", ZarReadModel);
DIRECT(read_binary, "Read Binary File ...", ZarReadXdrModel);
// The commands stand in the order of the labels in read_subs: entry 0 reads ASCII, 1 reads binary
// and 2 is the cancel command. A new entry must go into both arrays at the same position, and the
// count in the list record must rise with it.
UikObject read_binds[] = {&read_ascii, &read_binary, &cancel_cmd};
UikBindListRec read_list = {{BindList}, read_binds, 3};
// Popup labels are named char arrays because the label tables hold plain char pointers, to which
// C++ does not convert a string literal.
char s_read_ascii[] = "Read Ascii File ...", s_read_binary[] = "Read Binary File ...";
// The null ends the labels and is not part of the 3 counted in read_list.
char *read_subs[] = {s_read_ascii, s_read_binary, s_cancel, nullptr};
// Reading and creating a model carry no predicate, as they are the way to get a first model; the
// write options below ask ZarModelAvail instead.
OPTION(read_opt, &read_list, nullptr, "Read ZAR Model File ...", read_subs);
DIRECT(new_cmd, "Create New Model", ZarNewModel);
OPTION(new_opt, &new_cmd, nullptr, "Create New Model", nullptr);
DIRECT(write_ascii, "Write Ascii File ...", ZarWriteModel);
DIRECT(write_binary, "Write Binary File ...", ZarWriteXdrModel);
UikObject write_binds[] = {&write_ascii, &write_binary, &cancel_cmd};
UikBindListRec write_list = {{BindList}, write_binds, 3};
char s_write_ascii[] = "Write Ascii File ...", s_write_binary[] = "Write Binary File ...";
char *write_subs[] = {s_write_ascii, s_write_binary, s_cancel, nullptr};
// With every model of the table removed, ZarModelAvail answers 0 even though num_mods may still be
// above 0.
OPTION(write_opt, &write_list, uik_avail<ZarModelAvail>, "Write ZAR Model File ...", write_subs);
DYNAMIC(fsys_cmd, "Write VELDRIX File", ZarWriteFSYSFile);
char s_solid[] = "3D Solid ...", s_shell[] = "Thin Shell Model ...";
// One command serves the whole popup here, in contrast to the bind lists: the solid entry is index
// 0, the shell entry 1 and Cancel 2. Reordering these labels changes what the index means to
// ZarWriteFSYSFile.
char *fsys_subs[] = {s_solid, s_shell, s_cancel, nullptr};
OPTION(fsys_opt, &fsys_cmd, uik_avail<ZarModelAvail>, "Write VELDRIX File", fsys_subs);
DIRECT(pts_cmd, "Write Points To File", ZarWritePtsFile);
OPTION(pts_opt, &pts_cmd, uik_avail<ZarModelAvail>, "Write Points To File", nullptr);
DIRECT(refresh_cmd, "Refresh the Display", ZarRefresh);
OPTION(refresh_opt, &refresh_cmd, uik_avail<ZarModelAvail>, "Refresh the Display", nullptr);
DIRECT(showall_cmd, "Show All Objects", ZarShowAll);
OPTION(showall_opt, &showall_cmd, uik_avail<ZarModelAvail>, "Show All Objects", nullptr);
DIRECT(end_cmd, "end", ZarExit);
// Ending the program carries no predicate, so it does not depend on a model being there.
OPTION(end_opt, &end_cmd, nullptr, "end", nullptr);
// The array order is the option order of the menu, with the title first. An option defined above
// but not listed here belongs to no menu.
UikOptionRec *const init_opts[] = {&init_title_opt, &read_opt,    &new_opt,
                                   &write_opt,      &fsys_opt,    &pts_opt,
                                   &refresh_opt,    &showall_opt, &end_opt};

// DisplayMenu.
UikCommandRec display_title = command("Display Options", nullptr);
OPTION(display_title_opt, &display_title, nullptr, "Display Options", nullptr);
// Pastes two names from var: vt_on gives the command vt_on_cmd and the option vt_on_opt, and the
// array below refers to the second. The predicate is fixed, since each switch needs a model.
#define SWITCH(var, label, fn)                                                                     \
  DIRECT(var##_cmd, label, fn);                                                                    \
  OPTION(var##_opt, &var##_cmd, uik_avail<ZarModelAvail>, label, nullptr)
SWITCH(vt_on, "Turn Vertices On", ZarVertexOn);
SWITCH(vt_off, "Turn Vertices Off", ZarVertexOff);
SWITCH(ed_on, "Turn Edges On", ZarEdgeOn);
SWITCH(ed_off, "Turn Edges Off", ZarEdgeOff);
SWITCH(pa_on, "Turn Patches On", ZarPatchOn);
SWITCH(pa_off, "Turn Patches Off", ZarPatchOff);
UikOptionRec *const display_opts[] = {&display_title_opt, &vt_on_opt, &vt_off_opt, &ed_on_opt,
                                      &ed_off_opt,        &pa_on_opt, &pa_off_opt};

// One option binding one command without argument.
#define SIMPLE(var, label, avail, fn)                                                              \
  DIRECT(var##_cmd, label, fn);                                                                    \
  OPTION(var##_opt, &var##_cmd, avail, label, nullptr)

// EditMenu.
UikCommandRec edit_title = command("Edit Options", nullptr);
OPTION(edit_title_opt, &edit_title, nullptr, "Edit Options", nullptr);
// Selecting needs a model but no earlier selection, so this asks for less than the options that
// work on selected objects.
SIMPLE(sel_all, "Select All", uik_avail<ZarModelAvail>, ZarSelectAll);
SIMPLE(clear, "Clear Selection", uik_avail<ZarSelectAvail>, ZarClear);
SIMPLE(cut, "Cut", uik_avail<ZarSelectAvail>, ZarCut);
SIMPLE(copy, "Copy", uik_avail<ZarSelectAvail>, ZarCopy);
// Pasting depends on the cut buffer and not on the selection, so it stays available after the
// selection has been cleared.
SIMPLE(paste, "Paste", uik_avail<ZarCutAvail>, ZarPaste);
DYNAMIC(paste_sp_cmd, "Paste Special", ZarPasteSpecial);
char s_cart_translate[] = "Cartesian Translate ...", s_rotate_axis[] = "Rotate About Axis ...";
// The chosen index tells ZarPasteSpecial the kind of placement: 0 for the Cartesian translation, 1
// for the rotation about an axis, and 2 is Cancel.
char *paste_sp_subs[] = {s_cart_translate, s_rotate_axis, s_cancel, nullptr};
OPTION(paste_sp_opt, &paste_sp_cmd, uik_avail<ZarCutAvail>, "Paste Special", paste_sp_subs);
SIMPLE(group, "Group", uik_avail<ZarSelectAvail>, ZarGroup);
SIMPLE(ungroup, "Ungroup", uik_avail<ZarSelectAvail>, ZarUnGroup);
UikOptionRec *const edit_opts[] = {&edit_title_opt, &sel_all_opt, &clear_opt,
                                   &cut_opt,        &copy_opt,    &paste_opt,
                                   &paste_sp_opt,   &group_opt,   &ungroup_opt};

// CreateMenu.
UikCommandRec create_title = command("Create Menu", nullptr);
OPTION(create_title_opt, &create_title, nullptr, "Create Menu", nullptr);
SIMPLE(type_pts, "Type In Points", uik_avail<ZarModelAvail>, ZarAddVertices);
SIMPLE(file_pts, "Read Points From File", uik_avail<ZarModelAvail>, ZarFileVertices);
// Two points are the least that define a curve and there is no upper limit, so a selection of ten
// points also qualifies.
SIMPLE(curve, "Create A Curve", uik_avail<Zar2PointsAvail>, ZarAddCurve);
// Three points are needed because two do not fix a circle.
SIMPLE(arc, "Create A Circular Arc", uik_avail<Zar3PointsAvail>, ZarDefineArc);
SIMPLE(lines, "Create Line Segments", uik_avail<Zar2PointsAvail>, ZarDefineLineSegments);
// The number of corners is bounded on both sides: with 3 or 4 points selected the option is
// available, with 5 it is not.
SIMPLE(by_corners,
       "Create A Patch By Corners",
       uik_avail<Zar3or4PointsAvail>,
       ZarDefinePatchByCorners);
SIMPLE(by_curves,
       "Create A Patch By Curves",
       uik_avail<Zar3or4CurvesAvail>,
       ZarDefinePatchByCurves);
// The predicate weighs curves and points together, so neither count alone decides; 4 curves with
// no point selected leave it unavailable.
SIMPLE(by_both,
       "Create Patch: Curves & Corners",
       uik_avail<Zar3CurvesPointsAvail>,
       ZarDefinePatchByCurvesCorners);
// Three points are the least that fix a plane; unlike the patch by corners, a polygon may have
// more than four.
SIMPLE(planar, "Create Planar Polygon", uik_avail<Zar3PointsAvail>, ZarDefinePlanarPoly);
UikOptionRec *const create_opts[] = {
    &create_title_opt, &type_pts_opt,   &file_pts_opt,  &curve_opt,   &arc_opt,
    &lines_opt,        &by_corners_opt, &by_curves_opt, &by_both_opt, &planar_opt};

// SweepMenu.
UikCommandRec sweep_title = command("Sweep Menu", nullptr);
OPTION(sweep_title_opt, &sweep_title, nullptr, "Sweep Menu", nullptr);
DYNAMIC(sweep_cmd, "Sweep/Extrude", ZarSweep);
char s_cart_sweep[] = "Cartesian Sweep ...", s_sweep_axis[] = "Sweep About Axis ...";
char *sweep_subs[] = {s_cart_sweep, s_sweep_axis, s_cancel, nullptr};
// The edit options accept a selection in whichever model holds it, but the sweep, move and mirror
// options demand that the selected model is the focus model.
OPTION(sweep_opt, &sweep_cmd, uik_avail<ZarSelectInFocus>, "Sweep/Extrude", sweep_subs);
DYNAMIC(translate_cmd, "Translate/Move", ZarTranslate);
char s_cart_tr[] = "Cartesian Translate ...", s_tr_axis[] = "Translate About Axis ...";
char *translate_subs[] = {s_cart_tr, s_tr_axis, s_cancel, nullptr};
OPTION(
    translate_opt, &translate_cmd, uik_avail<ZarSelectInFocus>, "Translate/Move", translate_subs);
DYNAMIC(mirror_cmd, "Mirror about axis", ZarMirror);
OPTION(mirror_opt, &mirror_cmd, uik_avail<ZarSelectInFocus>, "Mirror about axis", nullptr);
DYNAMIC(gen_cmd, "Generate Curve", ZarGenerateCrv);
char s_ellipse[] = "Ellipse...";
// With a single real entry, Ellipse is index 0 and Cancel is index 1, not 2 as in the longer
// popups. A curve kind added before Cancel shifts that index.
char *gen_subs[] = {s_ellipse, s_cancel, nullptr};
OPTION(gen_opt, &gen_cmd, uik_avail<ZarModelAvail>, "Generate Curve", gen_subs);
SIMPLE(bound, "Bounding Curves of Face", uik_avail<ZarSurfaceAvail>, ZarFaceBoundCrv);
// Exactly one face and two points must be selected, so that the face and both ends of the curve
// are unambiguous.
SIMPLE(overlay, "Overlay Curve on Face", uik_avail<ZarSurface2PointsAvail>, ZarFaceOverlayCrv);
UikOptionRec *const sweep_opts[] = {&sweep_title_opt, &sweep_opt, &translate_opt, &mirror_opt,
                                    &gen_opt,         &bound_opt, &overlay_opt};

// InfoMenu.
UikCommandRec info_title = command("Info Menu", nullptr);
OPTION(info_title_opt, &info_title, nullptr, "Info Menu", nullptr);
SIMPLE(pt_info, "Point Information", uik_avail<ZarPointAvail>, ZarShowVertices);
// The exact count matters: a third selected point would leave it open which pair to measure, so 3
// points make this unavailable and the angle below available.
SIMPLE(dist, "Cartesian Distance", uik_avail<ZarOnly2PointsAvail>, ZarCartesianDistance);
SIMPLE(angle, "Angle Between Pts", uik_avail<ZarOnly3PointsAvail>, ZarAngleBtwnPts);
DYNAMIC(eval_cmd, "Evaluate Curve", ZarEvaluateCrv);
char s_to_file[] = "to File...", s_to_dialog[] = "to Dialog...";
char *eval_subs[] = {s_to_file, s_to_dialog, s_cancel, nullptr};
// One selected curve is enough. The popup index picks the destination, 0 for the file and 1 for
// the dialog.
OPTION(eval_opt, &eval_cmd, uik_avail<ZarCurveAvail>, "Evaluate Curve", eval_subs);
UikOptionRec *const info_opts[] = {&info_title_opt, &pt_info_opt, &dist_opt, &angle_opt, &eval_opt};

// ModifyMenu.
UikCommandRec modify_title = command("Modify Menu", nullptr);
OPTION(modify_title_opt, &modify_title, nullptr, "Modify Menu", nullptr);
// The selection must be two surfaces and nothing else; two surfaces and one stray point give 0.
SIMPLE(merge_face, "Merge Surfaces", uik_avail<Zar2SurfacesAvail>, ZarMergeFace);
SIMPLE(merge_crv, "Merge Curves", uik_avail<Zar2CurveAvail>, ZarMergeCrv);
DIRECT(split_pt, "At Defined Point ...", ZarSplitCrvAtPoint);
DIRECT(split_seg, "In Equal Segments ...", ZarSplitCrvInSegments);
// Each way of splitting is a command without argument, so the popup choice selects a command from
// this array instead of passing an index. Its order must follow split_subs.
UikObject split_binds[] = {&split_pt, &split_seg, &cancel_cmd};
UikBindListRec split_list = {{BindList}, split_binds, 3};
char s_at_point[] = "At Defined Point ...", s_in_segments[] = "In Equal Segments ...";
char *split_subs[] = {s_at_point, s_in_segments, s_cancel, nullptr};
OPTION(split_opt, &split_list, uik_avail<ZarCurveAvail>, "Split Curve", split_subs);
DIRECT(nearest, "Find Nearest Nodes", ZarNearestNodes);
DIRECT(dup_delete, "Delete Duplicate Nodes", ZarDeleteDuplicateNodes);
UikObject dup_binds[] = {&nearest, &dup_delete, &cancel_cmd};
UikBindListRec dup_list = {{BindList}, dup_binds, 3};
char s_nearest[] = "Find Nearest Nodes", s_dup_delete[] = "Delete Duplicate Nodes";
char *dup_subs[] = {s_nearest, s_dup_delete, s_cancel, nullptr};
// The duplicate check asks for a model and not for a selection, unlike the other options of this
// menu.
OPTION(dup_opt, &dup_list, uik_avail<ZarModelAvail>, "Check Duplicate Nodes", dup_subs);
// The one selected point marks the place and at least two curves supply the edges; a selected face
// or group makes the option unavailable.
SIMPLE(congruent, "Congruent Edges At Point", uik_avail<Zar2Curves1PointAvail>, ZarCongruentEdges);
SIMPLE(cut_plane, "Cut Curve with Plane", uik_avail<ZarCurveAvail>, ZarCutCurveWithPlane);
SIMPLE(reverse, "Reverse Patch Geometry", uik_avail<ZarSurfaceAvail>, ZarReversePatch);
DIRECT(interior, "Set Interior Patch", ZarInteriorPatch);
DIRECT(exterior, "Set Exterior Patch", ZarExteriorPatch);
// Interior and exterior are separate commands in the order of side_subs; swapping one array alone
// would make each label run the opposite command.
UikObject side_binds[] = {&interior, &exterior, &cancel_cmd};
UikBindListRec side_list = {{BindList}, side_binds, 3};
char s_interior[] = "Set Interior Patch", s_exterior[] = "Set Exterior Patch";
char *side_subs[] = {s_interior, s_exterior, s_cancel, nullptr};
OPTION(side_opt, &side_list, uik_avail<ZarSurfaceAvail>, "Set Interior/Exterior Patch", side_subs);
UikOptionRec *const modify_opts[] = {&modify_title_opt, &merge_face_opt, &merge_crv_opt,
                                     &split_opt,        &dup_opt,        &congruent_opt,
                                     &cut_plane_opt,    &reverse_opt,    &side_opt};

// FEMtoZARMenu.
UikCommandRec fem_title = command("FEM to ZAR Menu", nullptr);
OPTION(fem_title_opt, &fem_title, nullptr, "FEM to ZAR Menu", nullptr);
SIMPLE(red, "Create Radial-Edge Database", uik_avail<ZarModelAvail>, ZarCreateRED);
// This option and the next read the database, so both stay unavailable while radial_edge is null;
// creating the database asks only for a model.
SIMPLE(red_keys, "Hilight Geometry Points/Edges", uik_avail<ZarREDAvail>, ZarREDKeyPoints);
SIMPLE(red_extract, "Extract Geometry Features", uik_avail<ZarREDAvail>, ZarREDExtractFeatures);
// The translators use a predicate that is constantly 1, so they can be chosen before a model
// exists.
SIMPLE(sti, "Translate STI GEOM3D", uik_avail<TranslateAvail>, ZarStiGeom3d);
SIMPLE(ideas, "Translate SDRC-IDEAS", uik_avail<TranslateAvail>, ZarUniversalIdeas);
SIMPLE(nastran, "Translate NASTRAN", uik_avail<TranslateAvail>, ZarNastran);
SIMPLE(patran, "Translate PATRAN", uik_avail<TranslateAvail>, ZarPatran);
SIMPLE(abaqus, "Translate ABAQUS", uik_avail<TranslateAvail>, ZarAbaqus);
SIMPLE(marc, "Translate MARC K6", uik_avail<TranslateAvail>, ZarMarc);
SIMPLE(diana, "Translate DIANA", uik_avail<TranslateAvail>, ZarDiana);
SIMPLE(ansys, "Translate ANSYS .cdb", uik_avail<TranslateAvail>, ZarAnsys);
SIMPLE(iges, "Translate ANSYS .igs", uik_avail<TranslateAvail>, ZarIges);
UikOptionRec *const fem_opts[] = {&fem_title_opt, &red_opt,   &red_keys_opt, &red_extract_opt,
                                  &sti_opt,       &ideas_opt, &nastran_opt,  &patran_opt,
                                  &abaqus_opt,    &marc_opt,  &diana_opt,    &ansys_opt,
                                  &iges_opt};

} // namespace

// Takes the array by reference, so the length comes from its type and a plain pointer does not
// compile. The nine entries of init_opts give 9 and the thirteen of fem_opts give 13, with no
// number to keep up by hand.
template <size_t N>
constexpr unsigned
count(UikOptionRec *const (&)[N])
{
  return unsigned(N);
}

// The menus are defined outside the unnamed namespace because the header declares them extern; the
// tables they point to remain private.
UikClusterRec InitMenu = menu("ZAR Main Menu", init_opts, count(init_opts));
UikClusterRec DisplayMenu = menu("Display Options", display_opts, count(display_opts));
UikClusterRec EditMenu = menu("Edit Options", edit_opts, count(edit_opts));
UikClusterRec CreateMenu = menu("Create Menu", create_opts, count(create_opts));
UikClusterRec SweepMenu = menu("Sweep Menu", sweep_opts, count(sweep_opts));
UikClusterRec InfoMenu = menu("Info Menu", info_opts, count(info_opts));
UikClusterRec ModifyMenu = menu("Modify Menu", modify_opts, count(modify_opts));
UikClusterRec FEMtoZARMenu = menu("FEM to ZAR Menu", fem_opts, count(fem_opts));

// A const array at namespace scope would be local to this unit, but the extern declaration in the
// header gives it external linkage. DisplayMenu is left out on purpose, and the final null is what
// ends a walk over the menus.
UikCluster const zr_root_menus[] = {&InitMenu, &EditMenu,   &CreateMenu,   &SweepMenu,
                                    &InfoMenu, &ModifyMenu, &FEMtoZARMenu, nullptr};
