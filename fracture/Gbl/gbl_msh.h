#ifndef GBL_MSH_H
#define GBL_MSH_H

// Surface meshing services of the program state, callable without a display: the element type
// and diagonal option, the mapped meshing of picked faces with or without given corners, one
// face meshed as an arbitrary region in its parameters or in a plane, the five arbitrary-region
// commands, and the automatic meshing of every unmeshed face. The meshers are reached through
// one table, which tests may point at recording stand-ins.

#include "Gbl/gbl_meshparams.h"
#include "Msh/msh_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// The mesher operations the meshing services call; filled with the real meshers.
struct GblMesher {
  int (*bimap)(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners);
  int (*bimapcoll)(Map_pnt *pt, int *corner_flag, int *elem_type, int *tri_opt, Vertex **corners);
  int (*transmap)(Map_pnt *pt, int *corner_flag, int *n_nodes, Vertex **corners);
  int (*trimap)(Map_pnt *pt, int *corner_flag, int *elem_type, Vertex **corners);
  void (*init)(mshGenType gen,
               const mshQtreeParams *qt,
               const mshMergeParams *merge,
               const mshDisplayParams *disp,
               mshBoolean mapfunc_flag,
               mshIntFunc mapping_func);
  int (*arbitrary)(Map_pnt *pt,
                   mshBoolean tip_templates,
                   mshBoolean quad_templates,
                   int numlay,
                   mshBoolean int_pts_given,
                   mshBoolean just_use_these,
                   int n_int,
                   mshPt *pts);
  int (*planar)(Map_pnt *pt,
                gblPtCollection *interior,
                int just_userpts,
                mshBoolean tip_templates,
                mshBoolean quad_templates,
                int numlay);
  int (*automatic)(int *elem_type, int *tri_opt, int rflag);
  int (*trimap3d)(float *tol, Region *r_sdm, int corner_flag, Vertex **corners);
  int (*sweep3d)(float *tol,
                 int num_src,
                 Face **src,
                 int num_tgt,
                 Face **tgt,
                 int num_swp,
                 Edge **swp,
                 Region *reg,
                 int auto_flag);
  int (*sweep3d_crkfrt)(float *tol,
                        int num_src,
                        Face **src,
                        int num_tgt,
                        Face **tgt,
                        int num_swp,
                        Edge **swp,
                        Region *reg,
                        int auto_flag);
  int (*arbmesh3d)(float *tol, Region *r_sdm, int auto_flag, int pyr_flag);
  int (*automatic3d)(float *tol);
  int (*delete3d)(Region *r_sdm);
  void (*autodelete3d)(void);
};
/// The table in use (the real meshers unless a caller replaced entries).
GblMesher *gbl_mesher(void);
/// The table of the real meshers.
GblMesher gbl_real_mesher(void);

/// Element type of the chosen entry: 0 triangles (2), 1 quadrilaterals (3); any other entry
/// changes nothing.
void gbl_set_elemtype(int entry);
/// Diagonal option of the chosen entry: 0 .. 3 give 1 .. 4; any other entry changes nothing.
void gbl_set_diagopt(int entry);
/// Called after either of the two set calls changed the state (the page's data box); null for
/// none.
void gbl_msh_option_listener(void (*listener)(void));

/// Mapped meshing of every collected face (the corners found by the mesher, the corner flag
/// cleared before every face); goes on after a failed face; 1 when every face was meshed.
int gbl_msh_bimap(gblPtCollection *faces);
int gbl_msh_bimapcoll(gblPtCollection *faces);
int gbl_msh_transmap(gblPtCollection *faces);
int gbl_msh_trimap(gblPtCollection *faces);
/// Mapped meshing of the picked face between the given corners (4 for the bilinear and the
/// transition map, 3 for the collapsed and the triangular one), in pick order; 1 or 0.
int gbl_msh_bimapcorn(Map_pnt *face, VtxPnt *corners);
int gbl_msh_bimapcollcorn(Map_pnt *face, VtxPnt *corners);
int gbl_msh_transcorn(Map_pnt *face, VtxPnt *corners);
int gbl_msh_trimapcorn(Map_pnt *face, VtxPnt *corners);

/// One face meshed as an arbitrary region in its parameters, with n_add_pts interior points
/// (their u, v), only those when just_use_these; the mesher's result.
int gbl_msh_IsoparArbReg(mshBoolean just_use_these, Map_pnt *face, int n_add_pts, Map_pnt *add_pts);
/// The same in the face's plane; a failure there is tried once more in the parameters
/// ("Meshing failed in planar space; now using parametric space").
int gbl_msh_PlanarArbReg(Map_pnt *face, gblPtCollection *interior, int just_userpts);

/// Arbitrary-region meshing: every collected face with generated points / with no interior
/// points (the last face's result); the face of the first point with the further points as
/// extra / as the only interior points, or with its present interior mesh vertices and the
/// further points (0 when nothing was collected, else the mesher's result).
int gbl_msh_auto_ArbReg(gblPtCollection *faces);
int gbl_msh_nopoints_ArbReg(gblPtCollection *faces);
int gbl_msh_userplus_ArbReg(gblPtCollection *pts);
int gbl_msh_useronly_ArbReg(gblPtCollection *pts);
int gbl_msh_curplus_ArbReg(gblPtCollection *pts);

/// Meshes every subregion face without a valid mesh (rflag 1 also those of retained faces),
/// after " Automatically Mesh All UnMeshed Faces ?" unless the automatic-meshing flag is set or
/// a batch mode runs; the number of faces left unmeshed, or -1 when not confirmed.
int gbl_msh_automatic(int rflag);
/// gbl_msh_automatic with 0 and with 1.
int gbl_msh_auto(void);
int gbl_msh_auto_retain(void);

#endif
