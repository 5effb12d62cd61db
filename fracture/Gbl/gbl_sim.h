#ifndef GBL_SIM_H
#define GBL_SIM_H

// The simulation pages: the page hooks shared by the attribute menus, the boundary-condition
// entries of the model, faces, edges and vertices with their per-layer values, their
// attachment to entities, the boundary-condition sets (load cases) and the result meshes that
// supply distributed values. Layers name their set and their coordinate system by table key.

#include <cstdio>

#include "Dgb/dgb_MRP.h"
#include "Dgb/dgb_bc.h"
#include "Gas/gas_bc.h"
#include "Gas/gas_mrp.h"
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
int gbl_sim_SetMP(int kind, const char *name, const float *temperature, const float *E,
                  const float *nu, const float *density);

#endif
