#ifndef GBL_AUTORUN_H
#define GBL_AUTORUN_H

// Automatic crack propagation: one propagation step over every solid crack (factors, power-law
// extensions scaled to one global maximum, growth, fronts rebuilt), the remeshing after it and
// the loop that repeats deck, solve, results, growth and remesh with the boundary-element
// solver. The settings are those of gbl_autoprop.h.

#include "Col/col_crkedge.h"

#include <string>

/// Grows every front of every solid crack by one step from the results in memory; model_name
/// names the step's result files, front_region is handed to every grown crack. Nonzero when
/// every front grew, else 0 with the cause printed.
int gbl_auto_PropagateAllCrks(const char *model_name, int front_region);
/// Grows the one front of the descriptor (its front edge updated in place); 0 on failure.
int gbl_auto_prop_crack_front(CrkObjEdgeDsc *dsc);
/// The stem handed to "fileInfo" for the step's per-front result files (load case 1).
std::string gbl_auto_InfoName(const char *model_name, int step, int m_integral);

/// 1 when every mesh-level face is a boundary element, else 0.
int gbl_auto_ChkFREEFace(void);
/// Refines the surface around the crack mouths by size option 1, 2 or 3; 1.
int gbl_auto_SdvMeshAdj(int surf_size);
/// Remeshes the subregion level around the grown fronts for the boundary-element solver: 0 when
/// the level is no proper solid, else the final face check. The two factors may be changed.
int
gbl_auto_Remesh_TUL(int num_pts, int all_tris, float *surf_trans, float *surf_bdry, int surf_size);
/// Remeshing for the finite-element loops: -1 when a front subvolume cannot be built, 0 when
/// the surface or volume mesh fails, 1 on success.
int gbl_auto_Remesh_FEM(int *chop,
                        int num_front_elems,
                        float *surf_trans,
                        float *surf_bdry,
                        float *vol_trans,
                        int surf_size,
                        int shell_flag);
/// The first surface mesh of a cracked model without one; 1 when it passes the face check.
int gbl_auto_InitMesh(void);

/// The base of a run's file names: the model name's last component cut before its first
/// underscore-separated word "STEP" (runs of underscores count as one), its directory kept.
std::string gbl_auto_BaseName(const char *model_name);
/// Replaces the model in memory by the binary model file fys (the program state reset first,
/// the element type the remeshing meshes with kept); 1, or 0 when it cannot be read.
int gbl_auto_ReadBack(const char *fys);
/// Writes the model to the binary model file fys and reads it back, so that the analysis runs
/// on the model as stored; 1, or 0 when either fails.
int gbl_auto_SaveAndReload(const char *fys);
/// The longest step name the solver takes (its deck name buffer less ".tul").
constexpr int kGblAutoStepNameMax = 79;
/// Runs the propagation loop with the boundary-element solver from auto_prop.cur_step while
/// the step is below auto_prop.num_steps (the first step always). The remesher's last result
/// (1 after a full run), 0 on every failure with its message.
int gbl_auto_RunTUL(void);

#endif
