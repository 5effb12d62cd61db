#ifndef GBL_MESHPARAMS_H
#define GBL_MESHPARAMS_H

// The free-meshing parameters of the program state and the point collection the collectors
// hand the meshing commands: one record with the defaults of shell and solid models, the
// meshing space and the surface mesh size option.

#include "Dgb/dgb_csys.h"
#include "Msh/msh_defs.h"
#include "Red/red_pnts.h"

/// Points collected on faces: num_pts Map_pnt records, owned by whoever made the collection.
typedef struct _gbl_pt_collection {
  int num_pts;
  Map_pnt *pt_data;
} gblPtCollection;

/// The free-meshing parameters, defaults filled in on first use (shell models: quadrilaterals,
/// factors 1.0 and 0.7, cutoffs 1.5 and 1.8, templates on, parameter space; solid models:
/// triangles, 1.25 and 0.75, 1.5 and 2.0, templates off, plane space). The layer count is
/// clamped to 1..3 and stored back; the display record is always all false.
void gblGetMeshParams(mshQtreeParams *qtree,
                      mshMergeParams *merge,
                      mshDisplayParams *disp,
                      mshGenType *gen_type,
                      mshBoolean *mapfunc_flag,
                      mshIntFunc *mapping_func,
                      mshBoolean *tip_templates,
                      int *template_layers);
/// Stores the all-triangles flag, the two quadtree factors, the Cartesian-angle flag and the
/// automatic-meshing flag; 1.
int gblSetMeshParams(
    int all_tris, float ref_factor, float bdry_factor, int angle_in_cart, int auto_mesh_flag);
/// Stores the crack-tip template choice and the layer count (clamped to 1..3 when read).
void gblSetMeshTemplates(int tip_templates, int template_layers);
/// The automatic-meshing flag last stored (0 before).
int gblGetAutoMeshFlag(void);
/// The meshing space (non-zero: plane space); 0 before the parameters were first set.
int gblGetMeshSpace(void);
/// Stores the meshing space.
void gblSetMeshSpace(int space);
/// Stores and answers the surface mesh size option (0 at start).
void gblSetMeshSurfSize(int size);
int gblGetMeshSurfSize(void);
/// Sets the two quadtree factors, handing back the old ones (either pointer may be null).
void gblSetMeshFactors(float ref_factor, float bdry_factor, float *old_ref, float *old_bdry);
/// The whole record, defaults filled in first from the model's kind as it is flagged now.
void gblGetMeshParamsRecord(dgbArbMesh *out);
/// Stores the whole record (as the free-meshing dialog edited it).
void gblSetMeshParamsRecord(const dgbArbMesh *in);
/// After every reset of the program state (a new model) the defaults are filled in again from
/// that model's kind, unless the parameters were set since the reset before it.
/// Forgets the parameters (defaults are filled in again on next use); for a new program state.
void gblResetMeshParams(void);

#endif
