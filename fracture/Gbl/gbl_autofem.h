#ifndef GBL_AUTOFEM_H
#define GBL_AUTOFEM_H

// Automatic crack propagation with ANSYS as the analysis program: per step the model saved and
// read back, the neutral FE file and the ANSYS deck, the command file that merges the step's
// mesh into the user's ANSYS model and lists the displacements, ANSYS in a child, the listing
// translated and imported, the growth by the interaction integral, the remesh ladder and the
// crack-face conditions. The settings are those of gbl_autoprop.h (auto_FEM).

#include "Dgb/dgb_params.h"
#include "Gbl/gbl_autoclock.h"

#include <cstdio>
#include <string>
#include <vector>

/// The stages of a step the loop hands on, each replaceable (a test scripts them); the fields
/// are the growth of all cracks and the two remeshers of gbl_autorun.h.
struct GblAutoFemStages {
  int (*grow)(const char *model_name, int front_region);
  int (*remesh_fem)(int *chop,
                    int num_front_elems,
                    float *surf_trans,
                    float *surf_bdry,
                    float *vol_trans,
                    int surf_size,
                    int shell_flag);
  int (*remesh_tul)(int num_pts, int all_tris, float *surf_trans, float *surf_bdry, int surf_size);
};
/// The stages in use; never null.
GblAutoFemStages *gbl_auto_fem_stages(void);
/// Puts the program's own stages back.
void gbl_auto_fem_stages_reset(void);

/// 1 when a word of the user may stand in the ANSYS command file: letters, digits, "_", "-",
/// "." and "/" only, and no "/" first ("$" and "," would let it add commands).
int gbl_auto_AnsysWordOk(const char *word);
/// Writes the command file of step step_name (the step's name without extension) for the
/// user's ANSYS model (".db" resumed, ".cdb" read, anything else none) and the equation solver
/// (0 PCG, 1 SPARSE, 2 FRONT, other none). 1, or 0 when a write failed.
int gbl_auto_WriteAcf(FILE *fp, const char *step_name, const char *model, int solver);
/// The ANSYS command line of a step: program, "-b", "-p", license, "-m" and "-db" with their
/// values when positive, "-i" STEP.acf, "-o" STEP.out.
std::vector<std::string> gbl_auto_AnsysArgv(const DgbRunFEM *fem, const char *step_name);
/// Runs the propagation loop with ANSYS from auto_prop.cur_step while the remesher answers 1 and
/// the step is below auto_prop.num_steps (the first step always). The remesher's last result
/// (1 after a full run), 0 on every failure with its message. Every step's clocks are kept
/// (gbl_auto_fem_times), the failed step's too.
int gbl_auto_RunFEM(void);

#endif
