#ifndef CRK_LIB_H
#define CRK_LIB_H

// The flaw library: the current flaw (control points and control edges placed in the model),
// the flaw files that fill it, its insertion into the solid model as a new crack, the crack
// mouth traced across the model faces and the crack faces built from loops of edges. Crack
// growth uses the trace between two vertices, the faces from edges and the bounding box.
// Results are 1 (success) or 0 unless said otherwise; tolerances are passed as float pointers.
// Arrays handed back grown are utl_malloc'd blocks owned by the caller.

#include "CrkObj/crk_flawshape.h"
#include "CrkObj/crk_lib_tmpl.h"
#include "Gbl/gbl_chk.h"
#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <string>
#include <vector>

// ---- The current flaw ----

struct CtrlPtLib {
  int pt_num;
  int location; ///< copied from the template; not read by the insertion
  GeoPoint coord;
  Vertex *vt; ///< the model vertex made for the point by the insertion, or null
};

struct EdgeLib {
  int edge_num;
  int edge_type; ///< 0 spline, 1 straight, 2-4 polynomial of that degree, 6 two-point edge
  int location;  ///< 0 interior (front) edge, 1 surface edge (crack mouth)
  int end_pts[2];
  int num_pts;   ///< interior points + 2
  GeoPoint *pts; ///< start control point, interior points, end control point
  int num_edges;
  Edge **edges; ///< the model edges made for it by the insertion
};

/// The current flaw; nctrl_pts 0 means none.
struct CrkLibFlaw {
  CtrlPtLib *ctrl_pts = nullptr;
  int nctrl_pts = 0;
  EdgeLib *edge_lib = nullptr;
  int nlib_edges = 0;
  GeoPlanEqn plane_eqn{};
  GeoPoint plane_pt{};
  int front_region = 0;
  float front_radius = 0;
};
/// The process-wide current flaw.
CrkLibFlaw &crk_lib_flaw();

// ---- Flaw files and batch flaws ----

/// One flaw of the batch input.
struct ArbCrackInfo {
  char crack_type[40];
  float crk_len[4];
  float trans[3];
  int rot_axis[3];
  float rot_deg[3];
  int euler_rot;
  int num_pts;
  int crv_fit;
  int front_region;
  float front_radius;
};

/// Builds, places and inserts one batch flaw; the insertion's result, 0 on failure.
int crk_lib_CreateFlaw(ArbCrackInfo *info);
/// Reads a simple flaw file and inserts it; with auto_flag 0 the name is asked for. A malformed
/// file is refused with a caution: nothing inserted, no current flaw.
void crk_lib_ReadFlaw(int auto_flag, const char *name);
/// Reads a flaw description file into the current flaw; 1 when read, 0 with no current flaw
/// when there was no name or the file could not be opened or was malformed.
int crk_lib_ReadFlawFile(int auto_flag, const char *name);

// ---- Insertion ----

int crk_lib_IntersectFront(
    int edge_type, int n_pts, Reg_pnt *run, int n_reg, float *tol, int niflag, float mdist);
int crk_lib_NumInternEdge(int n_pts, Reg_pnt *run, int *n_edges);
int crk_lib_AddInternEdge(
    int n_pts, Reg_pnt *run, float *tol, int *n_edges, Edge **edges, Map_pnt *pt0, Map_pnt *pt1);
/// Edges on face between a and b, found or made, appended to the list (capacity grows by 5).
int crk_lib_AddEdge(float *tol, Vertex *a, Vertex *b, Face *face, int *cap, int *n, Edge ***edges);
int crk_lib_AddInterfaceEdge(float *tol, int n_lib, EdgeLib *lib, int *n, Edge ***edges);
/// box: xmin, xmax, ymin, ymax, zmin, zmax. 1.
int crk_lib_BoundBox(int n, GeoPoint *pts, float box[6]);

// ---- The crack mouth on the model surface ----

/// Model edges on the faces from start to end (both replaced by the vertex coordinates), cut by
/// the plane through them and cntrl_pt. *n: capacity of *edges on entry (grown by 10), count on
/// return.
int crk_lib_AddSurfEdge(GeoPoint *start,
                        GeoPoint *end,
                        GeoPoint *cntrl_pt,
                        float *tol,
                        float box[6],
                        int *n,
                        Edge ***edges);
/// crk_lib_AddSurfEdge between two existing vertices.
int crk_lib_Transition(
    Vertex *v0, Vertex *v1, GeoPoint *cntrl_pt, float *tol, float box[6], int *n, Edge ***edges);
int crk_lib_AddEndPt(GeoPoint *pt, Map_pnt *mpt, float *tol, Vertex **vt);
int
crk_lib_HitFaceInList(GeoLine *line, float *tol, Face **faces, int n, Face **face, GeoPoint *pt);
int crk_lib_PtWithinPlane(GeoPoint *pt, GeoNormPlane *plane, float box[6], float *tol);
int crk_lib_GetOtherEdgePoint(Face *face,
                              float *tol,
                              Edge **edges,
                              int n,
                              Vertex *vt,
                              GeoNormPlane *plane,
                              GeoPoint *first_pt,
                              EdgPnt *ept,
                              float box[6]);
int crk_lib_GetNextFace(Vertex *vt, Edge *edge, Face **face);

// ---- Crack faces from loops of edges ----

/// Faces in reg bounded by loops of the edges. *n_faces: capacity of *faces on entry (grown by
/// 10), count on return; *n_added likewise for the split edges made by loop cutting (by 5).
/// 0 when any loop's face cannot be made.
int crk_lib_FaceFromEdges(float *tol,
                          int n_edges,
                          Edge **edges,
                          Region *reg,
                          int *n_faces,
                          Face ***faces,
                          int *n_added,
                          Edge ***added);
/// crk_lib_FaceFromEdges region by region; 1 only when every region succeeded.
int crk_lib_FaceFromEdgesInReg(
    float *tol, int n_edges, Edge **edges, int n_reg, Region **regs, int *n_faces, Face ***faces);
int crk_lib_CreateFace(int n_edges, Edge **edges, Region *reg, Face **face);

// crk_lib_LineInReg and crk_lib_NumRegionsOfEdges: CrkObj/crk_sup.h.

#endif
