#ifndef AIT_H
#define AIT_H

// The analysis interface: the meshed model as numbered nodes (1..N) and elements (1..E), each
// mapped back to the mesh-level entity it came from, with one mesh record (aitElc) holding node
// coordinates, element connectivity and the response storage of the current analysis. The
// tables are rebuilt by AitInitialize whenever the program state's analysis-interface validity
// is cleared. Every array handed out by a query belongs to the interface and stays valid until
// the next rebuild or ait_Reset.

#include "Elc/mrp.h"
#include "Odcp/odc_object.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <cstdio>

using aitNode = long;
using aitElem = long;
using aitMat = int;
using aitGeomProp = int;
using aitFval = float;
enum aitBoolean : int { aitFalse = 0, aitTrue = 1 };

struct Ait3DVect {
  float x, y, z;
};
struct aitEdge {
  aitNode nd0, nd1;
};
enum AitCoreTopologyType : int { aitTRIANGLE = 0, aitQUADRILATERAL = 1, aitPENTAGONAL = 2 };
enum aitMode : int { aitGET = 0, aitSET = 1 };
using aitCoordSys = sgCoordSys;
/// A boundary condition at a node, edge or face: six components, 0..2 translations (x, y, z),
/// 3..5 rotations; force 1 where the component is a load, 0 a prescribed motion.
struct aitBC {
  int num_comp;
  int local; ///< 0 global, 1 the entity's local frame, 2 coordinate system cs_num
  int cs_num;
  aitBoolean force[6];
  aitBoolean non_zero[6];
  aitFval bc_val[6];
};
/// A material slot.
struct aitPsnMat {
  int mat_slot;
};
/// A mesh edge with the mesh face it was reached from (the branch walk's pending entries).
struct aitEdgeFace {
  Edge *edge;
  Face *face;
};
/// Most mesh edges EdgesOnElemAboutNode gives.
inline constexpr int AIT_MAX_NODE_EDGES = 8;
/// 1 success; 3 not applicable or failed; 4 caller's array too small; 6 no element type;
/// 8 node out of range; 9 element out of range; 11 material out of range.
using AitStatus = int;

/// Most nodes of one element's connectivity.
inline constexpr int AIT_MAX_ELEM_NODES = 20;

/// One analysis node: the mesh vertex or mesh edge (mid-side node) it sits on and its layer.
struct aitNodeMapping {
  void *top; ///< Vertex* for VERTEX, Edge* for EDGE
  Desc_type type;
  int num_layers;
  int layer_num;
  float eccent;
  int rivet_opt; ///< 0 none, 1 next layer connected, 2 rivet to rivet_node, 3 adhesive
  int rivet_node;
  int rivet_gp_num;
};

/// One analysis element: the mesh face it lies on and its shell layer.
struct aitElemMapping {
  void *top; ///< Face* for FACE (Region* for REGION)
  Desc_type type;
  int layer_num;
  float eccent;
  int el_eccent_opt;
};

struct aitCrkElemInfo {
  aitElem num;
  int crk; ///< 0 none, 1 main side with mate, 2 other side with mate, 3 main side without mate
  aitElem mate;
};
struct aitCrkElemHandle {
  long num_elems;
  aitCrkElemInfo *elem_info; ///< 1..num_elems
};

/// The mesh record of the last rebuild (null before one); node and element arrays are 1-based
/// with an empty entry 0. The crack-element pair table of the last rebuild.
extern elcHandle *aitElc;
extern aitCrkElemHandle aitCrkElem;

// ---- Tables and their rebuild ----

/// Rebuilds the tables when the validity item is clear; aitSET also makes zeroed response
/// storage (kept by later aitSET calls on valid tables). 1 valid on return, 3 on failure (the
/// previous tables are then kept when the mesh check refused the model).
int AitInitialize(aitMode mode);
/// Frees the tables, the mesh record, the crack pairs and the held initial-value mesh.
void ait_Reset(void);
void AitSetGblAnalParams(int interp_order, int anal_type);
void AitGetGblAnalParams(int *interp_order, int *anal_type);
int AitGetInterpOrder(int *order);
int AitGetMesh(int *num_nodes, elcNodeInfo **nodes, int *num_elems, elcElemInfo **elems);
int AitGetNumNodes(int *n);
int AitGetNumElements(int *n);
int AitGetNumShellElements(int *triangles, int *quadrilaterals);
int AitGetNumSolidElements(int *bricks, int *wedges, int *pyramids, int *tetrahedra);
int AitGetNumTransElements(int *n);
AitStatus AitGetNodeNum(aitNode node, aitNode *num);
AitStatus AitGetElemNum(aitElem elem, aitElem *num);
void *AitGetNodeParent(aitNode node);
Vertex *AitGetVertex(aitNode node);
Vertex *AitGetMSHVert(aitNode node);
Face *AitGetMSHFace(aitElem elem);
aitNode AitCoreNodeNum(aitNode node);
aitElem AitCoreElemNum(aitElem elem);
/// Response values of the mesh regions' data blocks (flag 1: regions on geometry faces only,
/// 2: all regions; the first region of the walk is skipped). Leaves the mesh level current.
int AitCountTotalRespVals(int recovery_flag, int *count);
/// Keeps mesh (the interface owns it from then on), freeing a previously held one; 1.
int AitSetInitialValues(elcHandle *mesh);
/// 0 when none is held, else the held mesh and 1.
int AitGetInitialValues(elcHandle **mesh);
/// The node and element tables (1-based, null before a rebuild) and their counts.
aitNodeMapping *AitNodeTable(long *n);
aitElemMapping *AitElemTable(long *n);

// ---- Numbering ----

int AitNumNodes(int quadratic, long *count);
long AitNumElements(void);
int AitDefineNodesTable(void);
int AitResetNodeTable(Vertex *v, aitNode first);
int AitDefineElementsTable(void);
int AitDefineNodes(void);
int AitDefineElements(void);
/// Sorts values descending, stably, moving index along.
void Ait_Pick_Sort(int n, float *values, int *index);

// ---- Shell layers, connections and rivets (parents at the geometry level) ----

int NumLayersOfParent(const sasTopEntity *parent, int *count);
int EccentOfParent(const sasTopEntity *parent, int layer, float *offset);
int AitGetParentConnOpt(const sasTopEntity *parent, int layer, int *option);
int AitCheckParentConnect(const sasTopEntity *parent);
int AitGetGpNumFaceMaxLy(const sasTopEntity *parent, int *gp_num, Face **face);
int AitGetFaceConnOpt(Face *geo_face, int *num_layers);
int AitGetFaceLayerConnOpt(Face *geo_face, int layer);
/// The rivet points of the face's layer (rivets_each_row x num_rivet_rows, row-major from the
/// row nearest P1); the caller sizes points from the two counts. 1, or 0 without records.
int AitFillFaceRivetLoc(Face *geo_face, int layer, int room, GeoPoint *points);
int AitGetFaceRivetLoc(Face *geo_face, int layer, int room, GeoPoint *points);
int AitSearchFaceRivet(Face *geo_face, Vertex *msh_vertex, int gp_num, int layer);
int AitMatchRivetLoc(const sasTopEntity *parent, int layer, Vertex *msh_vertex, int *gp_num);
int AitElemLayer(aitElem elem);
int AitNodeLayer(aitNode node);
int AitGetNdNumLayers(aitNode node);
int AitGetNumNodesAboutNd(aitNode node);
int AitGetAllNodesAboutNd(aitNode node, aitNode *nodes);
int AitElemEccentOpt(aitElem elem);
int AitNodeRivetOpt(aitNode node);
int AitGetSpringConnNode(aitNode node, aitNode *other);
float AitNodeEccent(const aitNodeMapping *table, aitNode node);
int AitElemConnOpt(aitElem elem);
int AitElemRelativeEccent(aitElem elem, float *value);
int AitGetChildElemOnLayer(aitElem elem, int layer, aitElem *child);
int AitGetChildNodeOnLayer(aitNode node, int layer, aitNode *child);
int
AitGetChildNodeOnEccent(const aitNodeMapping *table, aitNode node, float eccent, aitNode *child);
int NodeParent(const aitNodeMapping *entry, sasTopEntity *parent);
int ElemParent(const aitElemMapping *entry, sasTopEntity *parent);
Face *AitGetElemParentFace(aitElem elem);

// ---- Connectivity ----

AitStatus AitGetConnectivity(aitElem elem, int *count, int *nodes);
AitStatus AitGetFaceNodeNumbers(aitElemMapping *elems,
                                aitElem elem,
                                aitNodeMapping *nodes,
                                float *eccent,
                                int room,
                                int conn_flag,
                                int *count,
                                int *numbers,
                                int *eccent_opt);
AitStatus AitGetFaceNumNodes(Face *msh_face, int *count);
AitStatus AitGetFaceElemType(Face *msh_face, int *quadratic);
int AitGetElemNodeNum(aitElem elem, aitNode node);
int AitGetAdjFaceConn(Face *geo_face, Loopuse *lu, Face **neighbour, Vertexuse **shared);
int AitCheckAdjNormal(Face *f, Face *g, Vertex *shared);
aitNode AitFindClosetNode(aitNode node, float eccent);
/// The global node numbers of a volume-mesh region's element (order 0: linear) through its
/// element class; 1, 4 (*count set) when more than room, 0 on failure.
AitStatus
AitGetRegionNodeNumbers(int order, Region *msh_region, int room, int *count, int *numbers);
/// Its vertex uses; 1 with *count lowered to theirs, 4 when *count is smaller, 0 on failure.
AitStatus AitGetRegionVertexuses(Region *msh_region, int *count, Vertexuse **vus);

// ---- Positions and properties used by the numbering ----

AitStatus AitGetCoord(aitNode node, Ait3DVect *p);
AitStatus AitGetDiscreteCoord(aitNode node, Ait3DVect *p);
AitStatus AitGetElemNormal(aitElem elem, aitNode node, Ait3DVect *n);
AitStatus AitGetGeomProps(
    aitElem elem, float *thickness, float *eccent, aitMat *mat, int *conn_opt, int *geo_type);
AitStatus AitGetNormal(aitElem elem, Ait3DVect *n);
AitStatus AitGetElemUVec(aitElem elem, Ait3DVect *u);

// ---- Neighbourhoods (each list query clears the caller's list first) ----

/// The reference-layer elements (int entries) of the mesh faces around the node; 8, 3, 1.
AitStatus AitGetElemsAboutNode(aitNode node, lstHandle list);
/// The same faces, each with the elements of all its layers, layer 0 first; 8, 3, 1.
AitStatus AitGetElemsAboutNodeLy(aitNode node, lstHandle list);
/// Every element, in number order, whose stored connectivity holds the node (once per
/// occurrence); 8; 1 when one was found, else 0.
AitStatus AitGetElemsAboutNodeConn(aitNode node, lstHandle list);
/// Edges (aitEdge entries) from the node to its neighbours on its own layer; 8, 3, 1.
AitStatus AitGetEdgesAboutNode(aitNode node, lstHandle list);
/// The element's edges between consecutive connectivity entries, closing to the first; 9, 3, 1.
AitStatus AitGetEdgesAboutElem(aitElem elem, lstHandle list);
int AitCheckValidEdge(aitNode a, aitNode b);
/// The mesh edge joining two nodes, or null.
Edge *MshEdge(aitNode a, aitNode b);
int aitMidsideNode(aitNode node);
/// Elements holding the node whose normal there is within 0.1745 rad of the element's.
AitStatus AitGetElemsOnBranch_Node(aitElem elem, aitNode node, lstHandle list);
/// Elements reached across the node over two-face edges while the normal stays within 0.1745
/// rad, the element first.
AitStatus AitGetElemsOnBranchAboutNode(aitElem elem, aitNode node, lstHandle list);
/// The mesh edges of the element's face at the node into edges (room AIT_MAX_NODE_EDGES) and
/// their count; 3 for an element that is no face.
int EdgesOnElemAboutNode(aitElem elem, aitNode node, Edge **edges);
/// The first two distinct faces of the current level around the edge; their count.
int Faces2AboutEdge(Edge *edge, Face **faces);
/// lstTrue when two aitEdgeFace entries hold the same edge.
lstBoolean CompareEdges(lstPtr a, lstPtr b);

// ---- Classification, crack mates and properties ----

/// 9; leaves *type for an element that is no triangle, quadrilateral or pentagon; 1.
AitStatus AitGetCoreTopology(aitElem elem, AitCoreTopologyType *type);
AitStatus AitGetElemLocation(aitElem elem, int *flag);
/// The element stored on the main-side face of the element's crack pair and that face; 1, or
/// 0 for an element without a crack mate.
int AitGetMainMeshFace(aitElem *elem, Face **msh_face);
/// For an element whose mesh face has a crack mate or lies on a symmetric side: the main-side
/// element and index and the mate-side ones, 1. Else 0, with *indx the element's number for a
/// face without mate and 0 for an element that is no face.
int AitGetMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx);
/// By the crack-pair entry *indx: main side first, its mate second; 1, or 0 when the mate is
/// not in the mesh record or *indx is out of range. Without a pair the mate number is 0.
int AitGetCrkMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx);
AitStatus AitGetNumMatPropEntries(int *count);
AitStatus AitGetNumGeomPropEntries(int *count);
/// The material slots used by plane-strain layers, each once in slot order; slots needs room
/// for the number of materials.
AitStatus AitGetNumPSNMatPropEntries(aitPsnMat *slots, int *count);
AitStatus AitGetMatPropNum(aitElem elem, aitMat *mat);
AitStatus AitGetGeomPropNum(aitElem elem, aitGeomProp *prop);
/// 11 for a slot outside 1..number of materials.
AitStatus AitGetMatProps(aitMat mat, float *young, float *poisson, float *density);
int AitHasSRGParentVert(aitNode node, Vertex **vertex);
int AitHasSDVParentVert(aitNode node, Vertex **vertex);
/// The parent at the subregion level of the element's mesh face (type MODEL when none).
sasTopEntity AitGetSRGFace(aitElem elem);

// ---- Response values (rows valid until the next rebuild or ait_Reset) ----

/// The coupler selections of the STAGS page: each selection an on flag with its lists of mesh
/// vertices and mesh faces (arrays of the page's own).
struct STAGSInpData {
  int free;
  int num_free_vts;
  VtData *vt_free_data;
  int num_free_faces;
  FaceData *free_face_data;
  int master_slave;
  int num_master_vts;
  VtData *vt_master_data;
  int num_slave_faces;
  FaceData *slave_face_data;
  int crack;
  int num_crack_vts;
  VtData *vt_crack_data;
  int num_faces_oneside;
  FaceData *face_crack_data;
  int symcrack;
  int num_scrk_vts;
  VtData *vt_scrk_data;
  int close;
  int num_close_vts;
  VtData *vt_close_data;
};

/// Values per node and per element node of the current analysis type.
int AitGetLengthNodeFvals(void);
int AitGetLengthElemFvals(void);
/// Refill the code lists of the store from the current analysis type; 1, 0 without tables.
int AitDefineNodeRespCode(void);
int AitDefineElemRespCode(void);
/// Value i goes to slot index[i] of the node's row; 8; 3 without a store or for a slot outside
/// the row; 1.
AitStatus AitDefineNodeResponse(aitNode node, int n, const int *index, const float *values);
/// 1 and the node's row and the code list; 8; 3 when no node values are stored.
AitStatus AitGetNodeResponse(aitNode node, float **values, int **codes);
/// As AitDefineNodeResponse for one element node (0-based position); 9; 3.
AitStatus
AitDefineElemResponse(aitElem elem, int elem_node, int n, const int *index, const float *values);
/// 1 and the element node's row and codes; 9; 3 when no element-node values are stored.
AitStatus AitGetElemResponse(aitElem elem, int elem_node, float **values, int **codes);

// ---- Boundary-element and coupler deck queries ----

/// The crack codes of the element's edges (codes: one per edge) and its face's crack side;
/// 9; 3 for an element that is no face or lies between exterior regions only; 1.
AitStatus AitGetElemFracCode(aitElem elem, int *codes, DSentity *side);
/// The sub-domain numbers on both sides of the element's face (0 the exterior); 9, 3, 1.
AitStatus AitGetFaceRegions(aitElem elem, int *region1, int *region2);
/// The material key of the first sub-domain region numbered domain; *mat untouched when none.
AitStatus AitGetTulRegMatProp(int domain, aitMat *mat);
/// The material slot of the region on the mate side of the element's geometry face; 9, 3, 1.
AitStatus AitGetTulMatPropNum(aitElem elem, aitMat *mat);
/// 1 free face, 2 slave face, 3 one-side crack face, 4 symmetric crack, else 0 (in that order).
int AitCheckFaces(aitElem elem, const STAGSInpData *data);

// ---- Joints between connected layers (rivet option 2 rivet, 3 adhesive) ----
/// Nodes with rivet option 2 or 3; 1.
int AitGetNumSpringElements(int *count);
/// Per rivet node 1 when its partner is a rivet node too, else 2; 1.
int AitGetNumLeastSquare(int *count);
/// Adhesive nodes whose adhesive property is a generalized spring; 1.
int AitGetNumAdhElements(int *count);
/// The rivet property of the node's layer; 8 out of range or without group property; 3 when
/// the layer has no rivets; 1.
AitStatus AitGetRivetPropNum(aitNode node, int *num);
/// The adhesive property of the first adhesive element at the node; 8; 3 when none; 1.
AitStatus AitGetAdhPropNum(aitNode node, int *num);
/// The spring record's element type; 1 when it is below 2, else 0 (also for no record).
int AitGetSpringElemType(int spring, int *type);
int AitGetRGScale(int spring, float *value);
/// The six stress-strain sheet keys of the spring; 0 without record.
int AitGetSpringSpdNum(int spring, int *sheets);
/// The spring type of component 0..5 plus 1; 0 without record or component.
int AitGetSpringType(int spring, int component, int *type);
/// The sheet's points (room gasMaxSheetPoints each); 0 without sheet.
int AitGetSpdProps(int sheet, int *count, float *stresses, float *strains);
/// As AitGetSpdProps, the stresses times the node's effective adhesive area.
int AitGetAdhProps(aitNode node, int sheet, int *count, float *stresses, float *strains);
/// 0.25 x each adhesive quadrilateral's area plus 0.33 x each adhesive triangle's; 8, 1.
AitStatus AitGetAdhEffArea(aitNode node, float *area);
/// Mean opposite sides' product of the first four nodes; 0 for a shorter element.
int AitQuadElemArea(aitElem elem, float *area);
int AitTriElemArea(aitElem elem, float *area);
/// A node square to the joint from node to partner, preferably along +x; 1, or 0 when none.
int AitGetRefNodeNum(aitNode node, aitNode partner, aitNode *ref);
/// Room the two pattern queries below need at the node (0 out of range).
int AitGetNumRivetPatternNds(aitNode node);
/// Per quadrilateral at the node the corner opposite it, repeats kept; 8, 1.
AitStatus AitGetRivetPatternNds(aitNode node, aitNode *nodes, int *count);
/// Adds the pattern nodes of every rivet node (and of a partner that is no rivet node).
void AitGetTotalRivetPatternNds(int *total);
/// 0 when node is among the first count entries, else 1.
int AitCheckNodeExist(const aitNode *nodes, int count, aitNode node);
/// Per quadrilateral at the node its other three corners, each node once; 8, 1.
AitStatus AitGetRivetPatternLeastSQNds(aitNode node, aitNode *nodes, int *count);

// ---- STAGS boundary-condition and load records ----
/// One selected element-edge load: the edge's position in the element's edge list (from 1).
struct eBC {
  int edge_num;
  aitBoolean local;
  aitBoolean force[6];
  float bc_val[6];
};
/// Prints that STAGS cannot take the condition, with the function and the reason.
void STAGS_ErrorBCs(const char *fn, const char *text);
/// Checks of a condition with n components; a different count is reported and answers 0.
int ChkBCNonZero(const aitBC *bc, int n);
int ChkBCNonZeroTr(const aitBC *bc, int n);
int ChkBCAllKin(const aitBC *bc, int n);
int ChkBCOneKin(const aitBC *bc, int n);
int ChkBCAllForce(const aitBC *bc, int n);
/// 1 with the six components of the node's non-zero point condition; else 0.
int STAGSPointBC(aitNode node, int *non_zero, int *force, float *value);
/// 1 with the components of the first edge condition at the node that is non-zero and holds a
/// prescribed motion; else 0.
int STAGSNodeBC(aitNode node, int *non_zero, int *force, float *value);
/// 1 with the node mean of the element's surface load (three components) when it is a usable
/// non-zero load; a component is written when the magnitude of its mean exceeds 1e-6.
int STAGSElemBC(aitElem elem, int *local, int *non_zero, int *force, float *value);
/// Refills list (eBC entries) with the element's free-edge loads.
void CPLRElemEdgeBCs(aitElem elem, lstHandle list);
int STAGSNumNodeBCs(void);
int STAGSNumEdgeLoads(void);
int STAGSNumElemBCs(void);
/// The U-2 record and the U-3 records (element numbers offset by springs); the U-3 count.
int ait_writeSTAGSLoads(FILE *fp, int load_system, int springs);

// ---- The STAGS coupler model (selector "defineCplrModel" of AnalSTAGS) ----
struct DgbRunSTAGS;
/// One wall: a (group property, layer) pair and the first element that has it.
struct WallConfig {
  aitGeomProp gp_num;
  int layer;
  aitElem elem;
};
/// A rivet property and the first node that has it.
struct RivetConfig {
  int rivet_num;
  aitNode node;
};
/// An extra node of a coupler selection: its new number and the node it duplicates.
struct ExtraNodes {
  int node_num;
  int master_num;
};
int CompareWalls(const WallConfig *a, const WallConfig *b);
int CompareRivets(const RivetConfig *a, const RivetConfig *b);
/// Rebuild the module's wall list and rivet list from the tables.
void STAGSBuildWallConfigLST(void);
void STAGSBuildRivetConfigLST(void);
/// Fill one entry per vertex of a selection that is on (the caller sizes out).
void STAGSExtraFreeNodes(const STAGSInpData *d, ExtraNodes *out);
void STAGSExtraMasterNodes(const STAGSInpData *d, ExtraNodes *out);
void STAGSExtraCrackNodes(const STAGSInpData *d, ExtraNodes *out);
void STAGSExtraScrkNodes(const STAGSInpData *d, ExtraNodes *out);
/// *open = 0 when the special-crack (symmetric 0) or symmetric-crack vertex index is closed.
void STAGSOpenCloseNodes(int index, int symmetric, const STAGSInpData *d, int *open);
/// Replaces duplicated nodes in conn by the extra nodes of the element's face category.
void STAGS_ReplaceConn(aitElem elem,
                       const STAGSInpData *d,
                       int count,
                       const ExtraNodes *free_nodes,
                       const ExtraNodes *master_nodes,
                       const ExtraNodes *crack_nodes,
                       const ExtraNodes *scrk_nodes,
                       int *conn);
/// The solution-control deck; 1.
int ait_writeSTAGSBin(FILE *fp, const char *fs, const DgbRunSTAGS *run);
/// The model deck (tables and element maps built); 1, or 0 when it had to stop.
int ait_writeSTAGSInp(FILE *fp, const char *fs, const DgbRunSTAGS *run, const STAGSInpData *d);
/// The element-edge loads of the request file; 1.
int ait_writeCPLRRqsts(FILE *fp, int load_system);
/// Writes "fs_model.rqst.cplr" of the analysis object; 1 when complete, else 0.
int WriteRequestFile(OdcObject ao, const char *msg, int load_system);

// ---- The current analysis object and the STAGS element numbers ----

enum AnalObjType : int { aoSTAGS = 0, aoTUL = 1 };
/// What every analysis object holds.
struct AnalysisPart {
  char fs_model[80]; ///< model base name, the stem of every coupler file name
  AnalObjType my_type;
  int fs_tag; ///< tag of the model snapshot the coupler model came from; 0 when none is known
};
struct AnalSTAGSPart {
  int empty;
};
/// "Analysis": factory "new" (kind, name) makes the new object current, freeing the previous
/// one; a name of 80 characters or more is refused (null handle, current object kept).
/// Selectors "free", "fsTag", "setFsTag" (tag).
ODC_DECLARE_CLASS(Analysis);
/// "AnalSTAGS", subclass of "Analysis": factory "new" (name); selectors "free",
/// "defineCplrModel", "getSolution", "mapAitElNum" (STAGS number, int *out: the analysis
/// element, 0 outside the map), "mapStagElNum" (element, int *out: its STAGS number, 0 when
/// STAGS does not see it).
ODC_DECLARE_CLASS(AnalSTAGS);

void AitSetAO(OdcObject obj);
OdcObject AitAO(void);
/// 1 once an analysis object has been made.
int AitAOExists(void);
/// AitInitialize(mode), then the element maps; 1, or 0 when the tables cannot be built.
int AitSTAGInitialize(aitMode mode);
void AitSTAGDone(void);
/// Shell elements as STAGS numbers them: triangles first, then quadrilaterals and pentagons,
/// each in element order, from 1. 1, or 0 when allocation fails.
int BuildElemMap(void);
void FreeElemMap(void);
/// Opens "base.ext" with the fopen mode; 1, or 0 with *fp null (also for a composed name
/// longer than 79 characters).
int OpenFile(const char *base, const char *ext, const char *mode, FILE **fp);
/// Calendar time in whole seconds; 0 when the clock cannot be read.
long GetCurTimeSecs(void);

// ---- The coupler's response files ----

/// Prints the read (reading set) or write failure of a coupler file with the function and the
/// text it relates to on standard output; always 0.
int STAGS_ioError(int reading, const char *function, const char *text);
/// Asks whether to stop reading a file of the kind made from another model; 1 stop, 0 go on.
int AbortFileRead(const char *kind);
/// Each section reader takes the words after its key word; 1, or 0 with the failure printed.
/// A value that cannot be read fails the section. The stores of the entries read stay.
int ait_chkSTAGSconsistency(FILE *fp);
int ait_readSTAGSdsp(FILE *fp);
int ait_readSTAGSsrs(FILE *fp);
int ait_readSTAGSsif(FILE *fp);
/// Node i takes the value of point i.
void ExtrapolateT3ToNodes(const float *points, float *nodes);
/// The 2 x 2 Gauss-point values (file order: the points at corners 1, 4, 2, 3) extrapolated
/// bilinearly to the four corners.
void ExtrapolateQ4ToNodes(const float *points, float *nodes);

// ---- Boundary conditions (geometry-level records mapped onto nodes, edges and faces) ----

/// fix[1..6]: component held at zero by some entity the node touches; fix[0] any; 8, 1.
AitStatus AitGetFixity(aitNode node, int *fix);
AitStatus AitGetNumFixedNodes(int *count);
/// The fixity mask (bit k component k) of the node.
int AitGetNodalFixity(aitNode node);
/// Fixity in the base frame, edge-local conditions turned into it (the frame may be replaced by
/// the node's own); 8; 3 without parent; 1.
AitStatus AitGetLocalFixity(aitNode node, aitCoordSys *base, int *fix);
int AitGetLocalNodalFixity(aitNode node, const aitCoordSys *base);
/// The mask of frame local in terms of base; unaligned frames are reported and the mask comes
/// back unchanged.
int MapFixityToBaseSys(int mask, const aitCoordSys *local, const aitCoordSys *base);
/// 1 for a vertex parent with a locally constrained edge: its frame, *local_disp when a
/// prescribed local displacement chose it. Else 0, *sys untouched.
int AitCheckNodeSys(aitNode node, aitCoordSys *sys, int *local_disp);
/// The edge-local frame at the node and whether there is one; 8; 3 without parent; 1.
AitStatus AitGetNodalSys(aitNode node, int *local, aitCoordSys *sys);
int AitGetNodeSys(aitNode node, int *local, aitCoordSys *sys);
/// The local frame of a geometry edge at the parameter closest to p when its condition is local.
int EdgeLocalSys(Edge *geo_edge, GeoPoint *p, aitCoordSys *sys);
/// The coordinate-system key named by the first edge condition at the node, or 0; 8.
int AitGetUserLocal(aitNode node);
/// The frame of that coordinate system (zero vectors without one); 8, 1.
AitStatus AitGetUserLocalSys(aitNode node, aitCoordSys *sys);
/// 8 out of range, else 1; the frame is not filled.
AitStatus AitGetCylinUserLocalSys(aitNode node, int ignored, aitCoordSys *sys);
/// Kinematic flags (a motion is prescribed) of a node, an element edge (0-based, loop order)
/// and an element face, three each.
AitStatus AitPtHasKinBC(aitNode node, int *flags);
int AitPtHasKinematicBC(aitNode node, int *flags);
AitStatus AitEdgeHasKinBC(aitElem elem, int edge, int *flags);
/// Three flags per edge of the element's loop into flags (room entries); 0 when both sides of
/// its face are exterior or the room is short.
int AitEdgeHasKinematicBC(aitElem elem, int *flags, int room);
AitStatus AitFaceHasKinBC(aitElem elem, int *flags);
int AitFaceHasKinematicBC(aitElem elem, int *flags);
/// The condition of the node's parent vertex; 8; 0 when the parent is no vertex; 1.
AitStatus AitGetPointBC(aitNode node, aitBC *bc);
int AitGetNodalPtBC(aitNode node, aitBC *bc);
/// The edge condition at node a on a's layer; 0 out of range; 3 without a mesh edge joining
/// them; 1, or 0 when the edge has no condition on that layer or a lookup failed.
AitStatus AitGetEdgeBC(aitNode a, aitNode b, aitBC *bc);
int AitGetNodalEdgeBC(Edge *msh_edge, aitNode node, int layer, aitBC *bc);
/// The condition of a free shell edge of the element, in-plane values in the element's sense;
/// 1; 3 without a mesh edge joining the nodes; else 0.
AitStatus AitGetElemEdgeBC(aitElem elem, aitNode a, aitNode b, aitBC *bc);
/// The face condition of the element's layer at the node (stresses become tractions -sigma n);
/// 0 out of range or without condition.
AitStatus AitGetSurfaceBC(aitElem elem, aitNode node, aitBC *bc);
int AitGetNodalSurfBC(aitElem elem, aitNode node, int layer, aitBC *bc);
void AitPushModel(void);
void AitPopModel(void);

#endif
