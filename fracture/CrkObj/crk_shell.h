#ifndef CRK_SHELL_H
#define CRK_SHELL_H

// The through-crack of a shell model, class "ShellCrk" (a subclass of "Crack", crack type 0).
// The crack is a chain of geometry edges torn into a main side (sMain) and an other side
// (sOther); the object keeps its two ends (a tip, or a vertex on the free boundary of the
// shell), the fracture parameters of each end, the point list of the crack-closure computation
// and the display of a proposed growth increment.
//
// Every method is reached by its selector; the factory answers "new" (no arguments) and
// "read" (fp, ascii, ok). Each end's parameters are current from "setSif" until the end moves.
// The model-file record follows the crack part: per end the tip flag (1 or 0) and the mark of
// the end vertex, one int a value (a line in ASCII, 32-bit little-endian in binary).

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_crk.h"
#include "Red/red_collect.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <vector>

struct _TdgSegRec;

/// Fracture parameters of one end.
struct FracParam {
  float KI, KII; ///< membrane factors, modes I and II
  float k1, k2;  ///< plate bending and transverse-shear factors
  float T;       ///< T-stress
  float rc;      ///< critical distance of the propagation criterion
  float KIc1, KIc2;
  float nexp; ///< exponent of the toughness orthotropy
};

/// One point of the crack-closure list: the node pair of a crack vertex (one node at a tip).
struct CrkPt {
  int main_nd;
  int mate_nd;
  OdcObject pt_obj; ///< a one-point GeoObject "X" at the main node
  OdcObject norm_obj;
  lstHandle elLST;
};
typedef CrkPt *CrkPtPtr;

struct ShellCrkPart {
  OdcBool is_tip[2];
  Vertex *end_vt[2]; ///< GEO vertex of each end; the main-side vertex when not a tip
  OdcBool par_exists[2];
  FracParam frac_par[2];
  _TdgSegRec *seg_inc;
  void *finish_data;
  char name[80]; ///< reserved
  OdcBool main_on_n2_at0;
  lstHandle ptLST; ///< CrkPt records from a tip along one side
  lstHandle lineLST;
  int tip[2];
  OdcObject gcm_obj;
};

struct ShellCrkRec {
  OdcCorePart core;
  CrackPart crack;
  ShellCrkPart shell;
};

/// The request of the crack-definition commands: a chain of GEO edges, the GEO faces beside
/// it on one side, and its two end vertices.
struct ShellCrkDsc {
  int n_edges;
  Edge **edges;
  int n_faces;
  Face **faces;
  Vertex *v_begin;
  Vertex *v_end;
};

/// A sample point of the T-stress by displacement pairs and its displacement; the commands pass
/// four: points 0 and 2 form the first pair, 1 and 3 the second.
struct DispCorrData {
  GeoPoint coord;
  GeoPoint disp;
};
/// One contour element: its nodes in element order with their displacements and weights.
struct El_ContourData {
  int num_nodes;
  GeoPoint coord[8];
  GeoPoint disp[8];
  float q[8];
};
/// A contour of shell elements around a tip.
struct ContourData {
  int num_elems;
  FaceData *face_data;
  El_ContourData *el_contour;
};

/// The propagation values of a tip as the growth dialog shows them.
typedef dgbShellCrkProp DgbShellCrkProp;

ODC_DECLARE_CLASS(ShellCrk);

/// The ShellCrk part of a crack object of this class; null otherwise.
ShellCrkPart *ShellCrkData(OdcObject obj);

// ---- Ends ----

/// Sets end_vt[end] and is_tip[end]; an end other than 0 or 1 changes nothing.
void SetEndInfo(OdcObject obj, int end, Vertex *v, OdcBool is_tip);
/// Reads them; an end other than 0 or 1 writes nothing. false then.
bool GetEndInfo(OdcObject obj, int end, Vertex **v, OdcBool *is_tip);
/// 0 when v is end 0's vertex, else 1 when it is end 1's, else -1.
int EndNumOfVt(OdcObject obj, Vertex *v);
/// Young's modulus, Poisson's ratio and thickness of layer 0 of end 0's group property.
bool MatAndGeomProps(OdcObject obj, float *E, float *nu, float *t);

// ---- Walks along the sides and around the tips (the current level, unless stated) ----

/// One step of a side walk: a vertex and the crack edge to the next one (none at the last).
struct BdryEntry {
  Vertex *v;
  Edge *e;
};
/// One step around a tip: an edge at the tip, the face after it (none at the last) and the
/// edge's vertex that is not the tip.
struct WedgeEntry {
  Vertex *far_v;
  Edge *e;
  Face *f;
};

/// The crack edges at v (at most two) and their vertices other than v; their count.
int AdjCrkEntities(Vertex *v, Vertex *verts[2], Edge *edges[2]);
/// Appends the side walk from v_start to a tip or a free-boundary end. The walk is bounded by
/// the number of edges of the model.
void FillBdryLST(Vertex *v_start, std::vector<BdryEntry> *list);
/// The vertex of level 0 (GEO) to 4 (MSH) whose GEO parent is g; null when there is none.
/// Leaves that level current.
Vertex *ChildVt(int level, Vertex *g);
/// Recodes both sides on every level by the walk from end start; keeps a non-tip opposite end
/// on the main side. true.
bool UpdateSides(OdcObject crk, int start);
/// Records crk on the main-side GEO edges of the walk from end 0 (the current level).
void UpdateFSlinks(OdcObject crk);
Edge *TipEdgeOnMain(Vertex *tip);
Edge *TipEdgeOnOther(Vertex *tip);
/// The faces of edge (at most two) and, in each, the first other edge that ends at v.
int AdjThings(Edge *edge, Vertex *v, Edge *adj_e[2], Face *adj_f[2]);
/// The same among the mesh faces whose GEO parent is g_face.
int AdjThings_nm(Edge *edge, Vertex *v, Edge *adj_e[2], Face *adj_f[2], Face *g_face);
void FillWedgeLST(Vertex *tip, std::vector<WedgeEntry> *list);
void FillWedgeLST_nm(Vertex *tip, std::vector<WedgeEntry> *list);
/// The analysis elements of the main side around an MSH tip, as long as the sector stays
/// within 3.49 radians.
void ElemsOnMainSide(Vertex *tip, std::vector<int> *elems);
/// Rebuilds ptLST along the side from the MSH tip (analysis tables current).
void FillPtLST(OdcObject crk, Vertex *tip);
/// k + tip[end], clamped to 1 .. the size of ptLST (1 for an empty list).
int CS(const ShellCrkPart *p, int end, int k);
CrkPt *CSdataPtr(const ShellCrkPart *p, int end, int k);
/// Length of the first k segments of ptLST from end's first slot.
float ZipShutLength(const ShellCrkPart *p, int end, int k);
/// Whether the main side lies on the positive n2 side (false when it cannot be told).
bool MainOnN2(OdcObject crk, Edge *msh_edge);
/// Frees every point object of ptLST and the list itself.
void FreePtLST(ShellCrkPart *p);

// ---- Propagation angle ----

/// The criterion function of the kink angle phi (radians) for the ratio rho = K2/K1, the
/// material angle theta, the orthotropy beta and the exponent n.
double Eval_TB(double rho, double theta, double phi, double beta, double n);

// ---- Crack-closure factors ----

/// A six-vector (three translations, three rotations) in the tip frame: n1, n2, n3 dotted with
/// the first three values, then with the last three.
void TransformLocal(const sgCoordSys *sys, const float in[6], float out[6]);
/// The factors KI, KII, k1, k2 from the energy release rates G[0..4] (negative rates are
/// reported and their magnitude used).
void KfromG(const float G[5], const float *E, const float *nu, float K[4]);
/// The signs of KI, KII, k1, k2 at the GEO tip of end from the six-vectors of the main and
/// mate nodes of the first pair behind it; false without a tip frame (sign untouched).
bool Ksigns(OdcObject crack,
            int end,
            Vertex *tip,
            int sign[4],
            const float main_resp[6],
            const float mate_resp[6]);

// ---- Growth (the dialog's action and the extension steps) ----

/// The "Recalculate Angle" action of the growth dialog: prop_angle from the shown values.
int ShellCrk_Alter_help(DgbShellCrkProp *prop);
/// How a proposed growth increment is shown: show opens and fills the record's seg_inc with
/// the tip frame and the growth vector and sets up the Finish button (its handle in
/// finish_data); take_down removes both. The program that has a display installs it (the
/// drawing below, or a stand-in); without one "showGrowthInc" draws nothing.
struct ShellCrkIncDisplay {
  void (*show)(ShellCrkPart *p, Vertex *tip, GeoPoint *target);
  void (*take_down)(ShellCrkPart *p);
};
/// Installs display (copied); null removes it.
void crk_shell_set_inc_display(const ShellCrkIncDisplay *display);
/// The drawing through the display segments and the Finish button of the interaction kernel;
/// its Finish action is OffDisplay.
extern const ShellCrkIncDisplay crk_shell_segment_display;
/// The Finish action: switches the record's segment off, frees it and removes the button.
void OffDisplay(void *data);
/// Takes a shown increment of p down through the installed display.
void ShellCrkTakeDownInc(ShellCrkPart *p);
/// The target of the increment from the tip by the growth dialog; false on Cancel.
bool ProjPt(OdcObject crk, Vertex *tip, GeoPoint *target);

// ---- Methods, reached by selector and called directly by tests ----

OdcReturnVal ShellTipCoordSys(ODC_METHOD_PARAMS);
OdcReturnVal ShellFindInclinedAngle(ODC_METHOD_PARAMS);
OdcReturnVal ShellSigMaxAngle(ODC_METHOD_PARAMS);
OdcReturnVal ShellShowGrowthInc(ODC_METHOD_PARAMS);
OdcReturnVal ShellExtend(ODC_METHOD_PARAMS);
OdcReturnVal ShellGrow(ODC_METHOD_PARAMS);
OdcReturnVal ShellMerge(ODC_METHOD_PARAMS);
OdcReturnVal ShellDeleteCrack(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeKMCC(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTdsp(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTdspGN(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTintBR(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTintGNBR(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTintPF(ODC_METHOD_PARAMS);
OdcReturnVal ShellComputeTintGNPF(ODC_METHOD_PARAMS);
OdcReturnVal ShellModeSeparation(ODC_METHOD_PARAMS);
/// The coupler records: "writeCplrDesc" (fp), "writeSTAGSDesc" (fp, crack number, run record,
/// selections, int *layer), "writeSTAGSPartDesc" (fp, int *layer) and "getNumSTAGSPartDesc"
/// (fp unused, int *count: assigned). The analysis tables and element maps must be current.
OdcReturnVal ShellWriteCplrDesc(ODC_METHOD_PARAMS);
OdcReturnVal ShellWriteSTAGSDesc(ODC_METHOD_PARAMS);
OdcReturnVal ShellWriteSTAGSPartDesc(ODC_METHOD_PARAMS);
OdcReturnVal ShellGetNumSTAGSPartDesc(ODC_METHOD_PARAMS);
/// Adds to list, each once, the STAGS numbers of the elements of the main vertices of a side
/// walk (its main vertices those of side: the walked vertices on sMain, else their mates): the
/// main side's sector at a tip, the elements of every layer about the main node elsewhere;
/// *count is then the list's size. 1; 0 without list or count. The element maps must be built.
int GetNumElemsOnCrack(const std::vector<BdryEntry> &walk,
                       DSentity side,
                       std::vector<int> *list,
                       int *count);

#endif
