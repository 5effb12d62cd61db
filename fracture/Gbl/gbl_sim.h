#ifndef GBL_SIM_H
#define GBL_SIM_H

// The simulation pages: the page hooks shared by the attribute menus, the boundary-condition
// entries of the model, faces, edges and vertices with their per-layer values, their
// attachment to entities, the boundary-condition sets (load cases) and the result meshes that
// supply distributed values. Layers name their set and their coordinate system by table key.

#include <cstdio>

#include "Dgb/dgb_MP.h"
#include "Dgb/dgb_MRP.h"
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_spring.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_cs.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_mrp.h"
#include "Gas/gas_spring.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_meshparams.h"
#include "Red/red_collect.h"
#include "Red/red_pnts.h"

/// The page of ActivePage that the simulation pages are.
constexpr int kGblSimPage = 17;

// ---- Page hooks ----

/// Nothing for an empty model; else the geometry view brought up to date and the geometry
/// level, geometry surfaces and the simulation page made current.
void gbl_bldup_simpage(void);
/// Switches off the highlights the attribute commands leave on. Always 1.
int gbl_trdwn_simpage(void);
/// 1 unless the model is empty or open, or a level above the mesh has dangling faces or edges.
int gbl_avail_simpage(void);
/// Before a command of a simulation menu: the geometry view up to date, the page made current
/// when it is not.
void gbl_bldup_simcmd(void);

// ---- Entries and their working records ----

struct BCModelinfo {
  char *name;
  gasModelBCs model_bc;
};
struct BCFaceinfo {
  char *name;
  int num_layers;
  int cur_layer; ///< 0-based
  gasFaceBCs face_bc;
};
struct BCEdgeinfo {
  char *name;
  int num_layers;
  int cur_layer;
  gasEdgeBCs edge_bc;
};
struct BCVertinfo {
  char *name;
  int num_layers;
  int cur_layer;
  gasVtBCs vert_bc;
};

/// The current entry of each kind (a key, -1 none) and the working records of the edits.
struct GblSimBCState {
  int cur_model_bcnum;
  int cur_face_bcnum;
  int cur_edge_bcnum;
  int cur_vert_bcnum;
  BCModelinfo gas_bc_model;
  BCFaceinfo gas_bc_face;
  BCEdgeinfo gas_bc_edge;
  BCVertinfo gas_bc_vert;
};
extern GblSimBCState gbl_sim_bc;

/// Dialog record to working record: the layer shown (layer_num 1..num_layers, else the first),
/// the system, set and result-mesh keys, the six toggles and values. Faces and edges print one
/// line "No match of codes in MRP and dialog: <component>" per response code of their result
/// mesh that disagrees with a toggle.
void MapDgbToGasBCModel(const dgbBCmodel *dgb, BCModelinfo *gas);
void MapDgbToGasBCFace(const dgbBCface *dgb, BCFaceinfo *gas);
void MapDgbToGasBCEdge(const dgbBCedge *dgb, BCEdgeinfo *gas);
void MapDgbToGasBCVt(const dgbBCvt *dgb, BCVertinfo *gas);
/// Working record to dialog record (layer_num = cur_layer + 1).
void MapGasToDgbBCModel(const BCModelinfo *gas, dgbBCmodel *dgb);
void MapGasToDgbBCFace(const BCFaceinfo *gas, dgbBCface *dgb);
void MapGasToDgbBCEdge(const BCEdgeinfo *gas, dgbBCedge *dgb);
void MapGasToDgbBCVt(const BCVertinfo *gas, dgbBCvt *dgb);

/// The layer update of the edit dialogs: stores the shown values into their layer of the
/// current entry, then loads layer (0-based) into the record.
void gbl_sim_ModelBCAlter_help(dgbBCmodel *dgb);
void gbl_sim_FaceBCAlter_help(dgbBCface *dgb, int layer);
void gbl_sim_EdgeBCAlter_help(dgbBCedge *dgb, int layer);
void gbl_sim_VertBCAlter_help(dgbBCvt *dgb, int layer);

/// Create a named entry under a proposed name and edit it.
void gbl_sim_BCAddModel(void);
void gbl_sim_BCAddFace(void);
void gbl_sim_BCAddEdge(void);
void gbl_sim_BCAddVert(void);
/// Choose an entry from the kind's list and edit it.
void gbl_sim_BCEditModel(void);
void gbl_sim_BCEditFace(void);
void gbl_sim_BCEditEdge(void);
void gbl_sim_BCEditVert(void);
/// Edit the current entry of the kind: Accept stores the shown layer.
void gbl_sim_ModelBCAlterActive(void);
void gbl_sim_FaceBCAlterActive(void);
void gbl_sim_EdgeBCAlterActive(void);
void gbl_sim_VertBCAlterActive(void);

/// The entry of key in its show dialog; paging there only shows that entry's layers.
void gbl_sim_ModelBC_Display(int key);
void gbl_sim_FaceBC_Display(int key);
void gbl_sim_EdgeBC_Display(int key);
void gbl_sim_VertBC_Display(int key);

/// A new NULL-terminated array of 32-byte copies of the entry names in key order and their
/// count; the caller frees each name and the array (utl_free).
void GetBCModelList(char ***list, int *count);
void GetBCFaceList(char ***list, int *count);
void GetBCEdgeList(char ***list, int *count);
void GetBCVertList(char ***list, int *count);
/// The names in the modal scroll list: the chosen 1-based position, 0 when cancelled.
int BCModelList(void);
int BCFaceList(void);
int BCEdgeList(void);
int BCVertList(void);

// ---- Conditions on entities ----

void gbl_sim_BCDeleteModel(void);
void gbl_sim_BCDeleteFace(void);
void gbl_sim_BCDeleteEdge(void);
void gbl_sim_BCDeleteVert(void);
void gbl_sim_BCDeleteAll(void);
void gbl_sim_BCAttachModel(void);
/// position: 1-based list position of the entry (below 1 ends the command).
void gbl_sim_BCAttachFace(int *position, gblFaceCollection *faces);
void gbl_sim_BCAttachEdge(int *position, gblEdgeCollection *edges);
void gbl_sim_BCAttachVert(int *position, gblVtCollection *vertices);
void gbl_sim_BCAttachCrackFace(int *position);
void gbl_sim_BCDetachModel(void);
void gbl_sim_BCDetachFace(gblFaceCollection *faces);
void gbl_sim_BCDetachEdge(gblEdgeCollection *edges);
void gbl_sim_BCDetachVert(gblVtCollection *vertices);
void gbl_sim_BCDetachCrackFace(void);
void gbl_sim_BCShow(void);
void gbl_sim_BCModelShow(void);
void gbl_sim_BCFaceShow(Face *face);
void gbl_sim_BCEdgeShow(EdgPnt *edge);
void gbl_sim_BCVertShow(VtxPnt *vertex);
/// Prints the result-mesh values of the face's conditions at the point, and the traction of
/// their stresses on the face.
void gbl_sim_QueryFaceMRP(Map_pnt *point);
void gbl_sim_ResetBCModel(void);
void gbl_sim_ResetBCFace(void);
void gbl_sim_ResetBCEdge(void);
void gbl_sim_ResetBCVertex(void);
void gbl_sim_ResetBCAll(void);
/// The entry at the 1-based list position: the entities carrying it highlighted and the entry
/// shown, or the kind's "not attached" message; 0 only removes the highlight.
void gbl_sim_BCShowModel(int position);
void gbl_sim_BCShowFace(int position);
void gbl_sim_BCShowEdge(int position);
void gbl_sim_BCShowVert(int position);
/// Switch off (and free) the highlight of the kind and its Finish button, when present.
void OffFaceBCs(void *unused);
void OffEdgeBCs(void *unused);
void OffVertexBCs(void *unused);
void OffOneEmrp(void *unused);
/// 1 when the edge condition record has a result mesh.
int mrpExistsOnEdge(gasEdgeBCs *bc);
void gbl_sim_PresentOneEdgeMrp(void);

// ---- Sets ----

/// The key of the current set (0 the default set).
extern int cur_bc_set_num;
void gbl_sim_add_BCSet(void);
void gbl_sim_delete_BCSet(void);
void GetBCSetList(char ***list, int *count);
int BCSetList(void);
/// The chosen set's key into *item and returned; -1 when the list was cancelled.
int gbl_sim_select_BCSet(int *item);
void gbl_sim_BCSetAlterEntry(void);
int gbl_sim_SetCurrBCSet(void);

// ---- Result meshes ----

void gbl_sim_MRPAddEntry(void);
void gbl_sim_MRPEditEntry(void);
void gbl_sim_MRPDeleteEntry(void);
/// The chosen 1-based position into *item (0 when cancelled), also returned.
int gbl_sim_MRPSelectEntry(int *item);
/// The NULL-terminated list of mesh names in key order and its count (freed as above).
void GetMRPList(char ***list, int *count);
/// The chooser: the chosen name into name (32 bytes, may be null), its 1-based position or 0.
int MRPList(char *name);
int gbl_sim_SetCurrMRP(void);
/// The key the last result-mesh command worked on.
int gbl_sim_CurrMRP(void);

/// A mesh to the dialog's record (new arrays, name not set): 0 with a message naming the limit
/// when the mesh has elements of more than 20 nodes or more than 25 values per node or element
/// node, the record then untouched.
int MapGasToDgbMRP(const gasMRPTB *entry, dgbMRP *dgb);
/// A new raw mesh built from the record (null for a record whose counts do not fit it), and
/// the name into the entry (at most 31 characters); the entry's old mesh is not released.
elcHandle *MapDgbToGasMRP(const dgbMRP *dgb, gasMRPTB *entry);
/// Frees the record's arrays and zeroes its counts.
void FreeDgbMRP(dgbMRP *dgb);
/// "Error occurred in gbl sim mrp-package" with the routine and the text; 0.
int gbl_mrpError(const char *failing_routine, const char *warning_msg);

// ---- Materials ----

/// Overwrites the active material: name (31 characters at most), kind (0..3), reference
/// temperature, modulus, Poisson ratio and density; base entry, global system, other values
/// kept, no temperature records. Marks the model changed; 0 (nothing changed) for a kind
/// outside 0..3 or without a material. A null value pointer keeps that value.
int gbl_sim_SetMP(int kind,
                  const char *name,
                  const float *temperature,
                  const float *E,
                  const float *nu,
                  const float *density);

/// Base entry and its first num_temp temperature records (temps may be null for none) to the
/// dialog record: name, kind and, for every kind's part, the reference row and the table
/// rows, each naming the base's hardening table. Missing tables of the parts are made here
/// (DGB_MP_MAX_TEMP rows); FreeDgbTempData frees them.
void MapGasToDgbMP(const gasMatProps *ref, int num_temp, const gasMatProps *temps, dgbMP *dgb);
/// The record's kind part back into the base entry (its record changed in place: name, kind,
/// base, system of the orthotropic kinds, hardening table by name or the first) and into
/// temps (room for DGB_MP_MAX_TEMP; entries without a record get a copy of the base's);
/// answers the number of temperature records filled, 0 also for a kind outside 0..3.
int MapDgbToGasMP(const dgbMP *dgb, gasMatProps *ref, gasMatProps *temps);
void FreeDgbTempData(dgbMP *dgb);

/// The material page: its hooks and the box of the active material, refilled by every command
/// that changes the active material.
void gbl_bldup_simMPpage(void);
int gbl_trdwn_simMPpage(void);
void BuildmboxMPList(void);
/// The selector "cancel" and the base materials in key order: 1-based position, 0 cancelled.
int MPList(void);
void gbl_sim_MPAddEntry(void);
void gbl_sim_MPAlterActive(void);
void gbl_sim_MPSetActive(void);
void gbl_sim_MPSetActiveMatchRegion(RegData *reg);
void gbl_sim_MPShowRegion(RegData *reg);
/// Attaching marks the model changed.
void gbl_sim_MPAttachActiveRegion(RegData *reg);
void gbl_sim_MPAttachFromList(int *position, RegData *reg);
void gbl_sim_MPDeleteActive(void);
void gbl_sim_MPShowAll(void);
void OffHilightingMP(void *unused);

// ---- Geometric properties (the group-property table) ----

/// The working record of the property edits: the name (the table's), the layer count, the
/// layer shown (0-based) and its values.
struct GPinfo {
  char *name;
  int num_layers;
  int cur_layer;
  gasLP layer_prop;
};
extern GPinfo gas_gp;

/// Working record to dialog record (layer_num = cur_layer + 1; the material and spring names
/// in records of their own, valid until the next call) and back (layer_num outside 1..
/// num_layers gives the first layer; names that fit no entry give the first material or
/// spring).
void MapGasToDgbGP(const GPinfo *gas, dgbGP *dgb);
void MapDgbToGasGP(const dgbGP *dgb, GPinfo *gas);
/// The page hooks and the box of the active property, refilled by every command that changes
/// it.
void gbl_bldup_simGPpage(void);
int gbl_trdwn_simGPpage(void);
void BuildmboxGPList(void);
/// The selector "cancel" and the properties in key order: the 1-based position, 0 cancelled.
int GPList(void);
/// The layer update of the property dialog: the shown layer stored, then layer (0-based)
/// loaded into the record.
void gbl_sim_GPAlter_help(dgbGP *dgb, int layer);
void gbl_sim_GPAlterActive(void);
void gbl_sim_GPAddEntry(void);
void gbl_sim_GPSetActive(void);
void gbl_sim_GPSetActiveMatchFace(Map_pnt *point);
void gbl_sim_GPShowFace(Map_pnt *point);
/// Attaching marks the model changed.
void gbl_sim_GPAttachActiveFace(gblFaceCollection *faces);
void gbl_sim_GPAttachFromList(int *position, gblFaceCollection *faces);
void gbl_sim_GPDeleteActive(void);
void gbl_sim_GPShowAll(void);
void OffHilightingGP(void *unused);
/// The rivet rows of the face run along parallel and across perpendicular (crack edges may
/// stand for their mates); the orientation is added and named by the face, marking the model
/// changed. Edges off the face or without a common vertex are refused with a message.
void gbl_sim_GPOrientRivet(Map_pnt *point, EdgPnt *parallel, EdgPnt *perpendicular);
/// The rivets of the chosen layer on every face with a pattern and an orientation, or the
/// message that there are none.
void gbl_sim_GPShowAllRivetLoc(void);
void OffAllRivetLoc(void *unused);

// ---- Springs and data tables ----

/// Spring to dialog record (the name and the six table names in records of their own, valid
/// until the next call) and back (the name cut to 31 characters; a table name that fits no
/// table gives the first table).
void MapGasToDgbSpring(const gasSpring *gas, dgbSpring *dgb);
void MapDgbToGasSpring(const dgbSpring *dgb, gasSpring *gas);
/// Data table to dialog record and back: name and the pairs in use (a count outside 0..12
/// gives none).
void MapGasToDgbSpdSheet(const gasSpdSheet *gas, dgbSpdSheet *dgb);
void MapDgbToGasSpdSheet(const dgbSpdSheet *dgb, gasSpdSheet *gas);
/// The names in key order (freed as the lists above) and their choosers: the 1-based
/// position, 0 when cancelled.
void GetSpringList(char ***list, int *count);
void GetSpdSheetList(char ***list, int *count);
int SpringList(void);
int SpdSheetList(void);
/// A new spring from the current one under the first free name "spring_n" from the count + 1.
void gbl_sim_SpringAddEntry(void);
void gbl_sim_SpringEditEntry(void);
/// The last spring stays; the layers that named the deleted one as rivet or adhesive get the
/// first spring.
void gbl_sim_SpringDeleteEntry(void);
void gbl_sim_SpdSheetAddEntry(void);
/// A data table from its text file: a name line, then at most 12 lines "stress strain". A
/// file that cannot be opened still leads to the dialog; a malformed one is reported by the
/// echo rule and adds nothing.
void gbl_sim_FileAddEntry(void);
void gbl_sim_SpdSheetEditEntry(void);
/// The last table stays; springs and materials that named the deleted one get the current.
void gbl_sim_SpdSheetDeleteEntry(void);

// ---- Local systems of faces, edges and crack tips ----

/// The face and edge system pages: the simulation page's hooks, and every face's (edge's)
/// system drawn while the page is shown.
void gbl_bldup_CSFace(void);
int gbl_trdwn_CSFace(void);
void gbl_bldup_CSEdge(void);
int gbl_trdwn_CSEdge(void);
/// Each point's face has its normal reversed (again: restored) / its system turned about the
/// normal by the angle asked (preset to the last one); the systems are drawn again and the
/// model marked changed.
void gbl_sim_ReverseFaceNormal(gblPtCollection *points);
void gbl_sim_RotateFaceSys(gblPtCollection *points);
/// After "Ok": every face's system back to its default, the current level kept.
void gbl_sim_ResetFaceSys(void);
/// Each edge's tangent reversed with its crack mate's, or else with every other edge of its
/// branch.
void gbl_sim_ReverseEdgeTangent(gblEdgeCollection *edges);
void gbl_sim_ResetEdgeSys(void);
/// The local system at a crack tip, until finished; any other vertex is only reported.
void gbl_sim_PresentCrackTipCS(VtxPnt *point);
/// One face's (edge's) system at its parametric centre, in a display of its own, and its
/// removal; at a picked point, with a Finish button.
void ShowFaceLocalCoordSys(Face *face);
void RemoveFaceLocalCoordSys(void);
void ShowEdgeLocalCoordSys(Edge *edge);
void RemoveEdgeLocalCoordSys(void);
void gbl_sim_PresentOneFaceCS(Map_pnt *point);
void gbl_sim_PresentOneEdgeCS(EdgPnt *point);
/// Switch a display of these systems off, when present.
void OffAllFcs(void *unused);
void OffOneFcs(void *unused);
void OffAllEcs(void *unused);
void OffOneEcs(void *unused);
void OffOneTcs(void *unused);

// ---- Cohesive surfaces ----

/// The page's tear-down: the highlight and the window of the active surface removed; 1.
int gbl_trdwn_cohsurfpage(void);
/// Shows or refreshes the window "Current Cohesive Surface" (the active surface's name and
/// face count, or "none selected") once a command of the page has run.
void gbl_listbox_cohsurf(void);
/// The surface names in key order (freed as the lists above) and their chooser: the position
/// from 0, -1 when cancelled.
void GetCohesiveSurfaceList(char ***list, int *count);
int CohesiveSurfaceList(void);
/// A surface from the dialog, with the default material, made active.
void gbl_sim_add_CohesiveSurface(void);
void gbl_sim_select_CohesiveSurface(void);
void gbl_sim_edit_CohesiveSurface(void);
/// The chosen surface deleted; when it was active, its successor in the list (its predecessor
/// for the last) becomes active.
void gbl_sim_delete_CohesiveSurface(void);
/// The faces appended to the active surface, each followed by its crack mate; taken out one
/// entry per collected face (the face or its mate). Both mark the model changed.
void gbl_sim_add_FaceToCohSurf(gblFaceCollection *faces);
void gbl_sim_delete_FaceFromCohSurf(gblFaceCollection *faces);
/// The faces of the active surface highlighted until the Finish button.
void gbl_sim_show_CohesiveSurface(void);
void OffHilightingCohSurf(void *unused);

// ---- Coordinate systems ----

/// Entry to dialog record (the name in a buffer the next call overwrites) and back (the name
/// cut to 31 characters; the entry's record changed in place).
void MapGasToDgbCS(const gasCoordSys *gas, dgbCoordSys *dgb);
void MapDgbToGasCS(const dgbCoordSys *dgb, gasCoordSys *gas);
/// The system names in key order (freed as the lists above) and their chooser: the 1-based
/// position, 0 when cancelled.
void GetCoordSysList(char ***list, int *count);
int CoordSysList(void);
/// The chooser for the dialogs: the chosen system's key into *item (may be null) and returned,
/// -1 when cancelled.
int gbl_sim_CSSelectEntry(int *item);
/// The first system becomes current; its key (-1 for an empty table).
int gbl_sim_SetCurrCS(void);
void gbl_sim_CSAddEntry(void);
/// Accept writes the system back and marks the model changed.
void gbl_sim_CSEditEntry(void);
/// Refused, with a message naming it, while a boundary-condition layer or a material uses the
/// system.
void gbl_sim_CSDeleteEntry(void);
void gbl_sim_CSDisplayEntry(void);
/// The triad of a system: origin and the ends of its three axes. Rotations give unit axes of
/// R = Rz(thxy) Rx(thyz) Ry(thzx); axes give x, y and x cross y as stored, or, when they make
/// no frame, the global axes of length fallback.
void gbl_sim_CSTriad(const csHandle *h, float fallback, GeoPoint pts[4]);
/// Switches the triad display off (and its Finish button), when present.
void OffCSDisplay(void *unused);

#endif
