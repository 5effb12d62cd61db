#ifndef AIT_H
#define AIT_H

// The analysis interface: the meshed model as numbered nodes (1..N) and elements (1..E), each
// mapped back to the mesh-level entity it came from, with one mesh record (aitElc) holding node
// coordinates, element connectivity and the response storage of the current analysis. The
// tables are rebuilt by AitInitialize whenever the program state's analysis-interface validity
// is cleared. Every array handed out by a query belongs to the interface and stays valid until
// the next rebuild or ait_Reset.

#include "Elc/mrp.h"
#include "Red/red_defs.h"
#include "Sas/sas_parent.h"
#include "Utl/lst.h"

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

// ---- Positions and properties used by the numbering ----

AitStatus AitGetCoord(aitNode node, Ait3DVect *p);
AitStatus AitGetDiscreteCoord(aitNode node, Ait3DVect *p);
AitStatus AitGetElemNormal(aitElem elem, aitNode node, Ait3DVect *n);
AitStatus AitGetGeomProps(
    aitElem elem, float *thickness, float *eccent, aitMat *mat, int *conn_opt, int *geo_type);


// ---- Response values and neighbourhoods over the tables ----

/// 1 and the element node's values and codes; 9 for an element number out of range; 3 when
/// no element-node values are stored.
int AitGetElemResponse(aitElem elem, int elem_node, float **values, int **codes);
/// 1 and the node's values and codes; 8 for a node number out of range; 3 when no node values
/// are stored.
int AitGetNodeResponse(aitNode node, float **values, int **codes);
/// Fills list (entries int) with the reference-layer elements about the node.
void AitGetElemsAboutNode(aitNode node, lstHandle list);
/// Fills list with the elements about the node on the node's own layer.
void AitGetElemsAboutNodeLy(aitNode node, lstHandle list);
/// For an element whose mesh face has a crack mate or lies on a symmetric side: the main-side
/// element and index and the mate-side ones, 1. Else 0, with *indx the element's number for a
/// face without mate and 0 for an element that is no face.
int AitGetMateElements(elcElemInfo *elem, int *indx, elcElemInfo *mate, int *mate_indx);

#endif
