#ifndef ZR_MEN_H
#define ZR_MEN_H

// The modeler's menu tables, the commands they bind and the availability predicates of their
// options, declared once here in the shapes the tables bind them: a command without argument
// takes nothing, a command with a popup argument takes the index (from 0) of the chosen entry,
// and both answer 1 when they ran; a predicate answers 1 when its options are available.

#include "Uik/uik_interp.h"

// The commands of the menus; each list row is X(name): the model table, the selection, the
// point and curve creation, the patch creation, the sweeps and the curve, patch and node edits,
// the mesh translations, the IGES import, the information and display switches and the
// radial-edge database.
// clang-format off
#define ZR_MEN_BUILT_DIRECT_COMMANDS(X) \
  X(ZarReadModel) \
  X(ZarReadXdrModel) \
  X(ZarNewModel) \
  X(ZarWriteModel) \
  X(ZarWriteXdrModel) \
  X(ZarWritePtsFile) \
  X(ZarShowAll) \
  X(ZarSelectAll) \
  X(ZarClear) \
  X(ZarCut) \
  X(ZarCopy) \
  X(ZarPaste) \
  X(ZarGroup) \
  X(ZarUnGroup) \
  X(ZarAddVertices) \
  X(ZarFileVertices) \
  X(ZarAddCurve) \
  X(ZarDefineArc) \
  X(ZarDefineLineSegments) \
  X(ZarDefinePatchByCorners) \
  X(ZarDefinePatchByCurves) \
  X(ZarDefinePatchByCurvesCorners) \
  X(ZarDefinePlanarPoly) \
  X(ZarStiGeom3d) \
  X(ZarUniversalIdeas) \
  X(ZarNastran) \
  X(ZarPatran) \
  X(ZarAbaqus) \
  X(ZarMarc) \
  X(ZarDiana) \
  X(ZarAnsys) \
  X(ZarIges) \
  X(ZarShowVertices) \
  X(ZarCartesianDistance) \
  X(ZarAngleBtwnPts) \
  X(ZarVertexOn) \
  X(ZarVertexOff) \
  X(ZarEdgeOn) \
  X(ZarEdgeOff) \
  X(ZarPatchOn) \
  X(ZarPatchOff) \
  X(ZarCreateRED) \
  X(ZarREDKeyPoints) \
  X(ZarREDExtractFeatures) \
  X(ZarFaceBoundCrv) \
  X(ZarFaceOverlayCrv) \
  X(ZarMergeCrv) \
  X(ZarSplitCrvAtPoint) \
  X(ZarSplitCrvInSegments) \
  X(ZarCutCurveWithPlane) \
  X(ZarMergeFace) \
  X(ZarNearestNodes) \
  X(ZarDeleteDuplicateNodes) \
  X(ZarCongruentEdges) \
  X(ZarReversePatch) \
  X(ZarInteriorPatch) \
  X(ZarExteriorPatch)
// clang-format on
// clang-format off
#define ZR_MEN_BUILT_DYNAMIC_COMMANDS(X) \
  X(ZarWriteFSYSFile) \
  X(ZarPasteSpecial) \
  X(ZarEvaluateCrv) \
  X(ZarSweep) \
  X(ZarTranslate) \
  X(ZarMirror) \
  X(ZarGenerateCrv)
// clang-format on
#define ZR_MEN_DIRECT_COMMANDS(X)  ZR_MEN_BUILT_DIRECT_COMMANDS(X)
#define ZR_MEN_DYNAMIC_COMMANDS(X) ZR_MEN_BUILT_DYNAMIC_COMMANDS(X)

#define ZR_MEN_DECLARE_DIRECT(name)  int name(void);
#define ZR_MEN_DECLARE_DYNAMIC(name) int name(int index);
ZR_MEN_DIRECT_COMMANDS(ZR_MEN_DECLARE_DIRECT)
ZR_MEN_DYNAMIC_COMMANDS(ZR_MEN_DECLARE_DYNAMIC)
#undef ZR_MEN_DECLARE_DIRECT
#undef ZR_MEN_DECLARE_DYNAMIC

/// "Refresh the Display": the focus window's model draws itself into its window again.
int ZarRefresh(void);
/// What "Refresh the Display" does, under a name no option binds.
int ZarCommandInterp(void);
/// "end": ends the program (asking first while a model has unsaved changes).
int ZarExit(void);

// Availability predicates over the model table, the selection's counts of points (np), curves
// (nc), surfaces (ns) and groups (ng), the cut buffer and the radial-edge database.
int ZarModelAvail(void);          ///< a model of the table is not removed
int ZarPointAvail(void);          ///< np > 0
int ZarCurveAvail(void);          ///< nc > 0
int Zar2CurveAvail(void);         ///< nc > 1
int ZarSurfaceAvail(void);        ///< ns > 0
int Zar2PointsAvail(void);        ///< np > 1
int ZarOnly2PointsAvail(void);    ///< np = 2
int Zar3PointsAvail(void);        ///< np > 2
int ZarOnly3PointsAvail(void);    ///< np = 3
int Zar3or4PointsAvail(void);     ///< np = 3 or 4
int Zar3or4CurvesAvail(void);     ///< nc = 3 or 4
int Zar3CurvesPointsAvail(void);  ///< nc = np = 3, nc = np = 4, or nc > 3 with np 3 or 4
int Zar2Curves1PointAvail(void);  ///< np = 1, nc >= 2, ns = ng = 0
int Zar2SurfacesAvail(void);      ///< ns = 2, np = nc = ng = 0
int ZarSurface2PointsAvail(void); ///< ns = 1, np = 2
int ZarSelectAvail(void);         ///< the selection holds an object
int ZarCutAvail(void);            ///< the cut buffer holds an object
int ZarSelectInFocus(void);       ///< the selection holds an object of the current model
int TranslateAvail(void);         ///< always 1
int ZarREDAvail(void);            ///< a radial-edge database exists

/// The seven root menus in the order start-up puts them up, and the display switches that no
/// menu shows.
extern UikClusterRec InitMenu, EditMenu, CreateMenu, SweepMenu, InfoMenu, ModifyMenu, FEMtoZARMenu,
    DisplayMenu;
/// The root menus in start-up order, null-terminated.
extern UikCluster const zr_root_menus[];

#endif
