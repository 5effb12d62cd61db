#ifndef GBL_FEM_RESULTS_H
#define GBL_FEM_RESULTS_H

// Results of an outside finite-element run on the assembled FE model: the FE results file
// (".ffr") read into per-node records, the results mesh over the FE model that the fracture
// routines interpolate in, and the node responses of the analysis interface.

#include <cstdio>

struct elcHandle;

/// Per FE node: displacement x, y, z; temperature; stress xx, yy, zz, xy, xz, yz.
typedef float FEMResults[10];
/// Per FE node: the node number (-1 until a line names it), then 1 for a displacement,
/// temperature or stress line taken.
typedef int FEMMissing[4];

/// "Read FE Results": asks for a ".ffr" file and imports it (solid model); the import's result,
/// 0 when no file was chosen.
int gbl_input_fem(void);
/// "Read FE Solid/Shell Data": the same for a model of shell and solid regions.
int gbl_input_fem_shell(void);
/// Imports the open results file fd (the caller closes it) named fname. lc_flag 0 for a first
/// result set, the load-case index for further cases on the same FE model (only the values are
/// replaced). 1, or 0 when the model cannot be assembled, the file is refused or the analysis
/// interface fails.
int gbl_input_fem_results(const char *fname, FILE *fd, int lc_flag, int shell_flag);
/// Reads fd into data and missing (one entry per FE node, prepared by the caller). 1 when read;
/// 0 when a plain-form node number lies outside the model. Lines that parse in neither form are
/// skipped and counted in a message.
int gbl_fem_read_results(FILE *fd, FEMResults *data, FEMMissing *missing);
/// Builds (flag 0) or refreshes the results mesh from results; 0 with no FE nodes or elements,
/// or an element outside the eight solid types.
int gbl_fem_dsp_mrp(FEMResults *results, int flag);
/// Frees the results mesh; harmless when there is none.
void gbl_fem_dsp_mrp_done(void);
/// Defines the node responses of the analysis interface (flag 0 rebuilds the interface and the
/// node map first); 0 when the interface cannot be built.
int gbl_fem_ait(FEMResults *results, int flag);
/// 1 and the results mesh (still owned here) when there is one, else 0.
int gbl_fem_get_mrp(elcHandle **mrp);
/// 1 when a results mesh exists.
int gbl_fem_mrp_exists(void);

#endif
