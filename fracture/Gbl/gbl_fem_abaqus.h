#ifndef GBL_FEM_ABAQUS_H
#define GBL_FEM_ABAQUS_H

// ABAQUS input decks of solid models converted from the neutral FE file, the ABAQUS run on a
// deck, and the import of the solid results it writes in its ASCII results file.

#include "Gbl/gbl_fem_deck.h"

#include <cstdio>
#include <string>

/// "Write Solid .inp": writes the neutral FE file, then the deck of the same base name; 1 also
/// when cancelled (quad_flag 2), 0 otherwise.
int write_abaqusSOLIDinp(int quad_flag);
/// Reads base + ".fem" and writes its deck into fp_inp (left open). 1, or 0 with a message when
/// the neutral file is missing or damaged or holds what the deck cannot carry.
int abaqus_convert_fem_inp(FILE *fp_inp, const std::string &base);
/// Writes the deck of the model read last by abaqus_convert_fem_inp; 0 on a failed write.
int abaqus_write_file(FILE *fp);
/// Pressure and traction loads of that model ("*DLOAD" by element and face); 0 on a failed
/// write or a load on an element kind without faces.
int abaqus_surface_pressure(FILE *fp);
int abaqus_surface_traction(FILE *fp);
/// The 1-based position of the first material whose id is the element's mat_num, or 0.
int abaqus_get_elem_mat(const Elem &elem, int num_mats, const Material *mats);
/// The ABAQUS face number (1-based) of face face of the neutral file of element kind kind, from
/// the corner sets of both numberings; 0 for a kind or face without one.
int abaqus_face_of(int kind, int face);

/// "Write Shell .inp" (quad_flag 0 linear, 1 quadratic elements, 2 cancel: 1, nothing written):
/// the deck of the shell model from the analysis view; 0 when nothing was written.
int write_abaqusSHELLinp(int quad_flag);
/// Writes the whole shell deck into fp_inp and closes it; 0 when an element's connectivity
/// cannot be had or a write failed.
int abaqus_write_shell_inp(FILE *fp_inp, int quad_flag);
/// "Read Shell Results": the ".fil" file's twelve node responses per node, the element order
/// read back from the deck's first line; 1 when read.
int read_abaqusSHELLfil(void);

/// "Run ABAQUS Analysis": asks for a deck and runs it; 1 when ABAQUS ended with status 0.
int run_abaqus(int quad_flag);
/// Starts "abaqus.bat interactive job=JOB -analysis" through the search path and waits for that
/// child; 1 for exit status 0, else 0 ("Failed trying to execute ABAQUS" when it cannot start).
/// A job name longer than 79 characters is refused with a message.
int run_abaqus_cmd(const std::string &job);
/// "Read Solid Results": converts a ".fil" file to the FE results file of its base name and
/// imports it; the import's result (1 when cancelled).
int read_abaqusSOLIDfil(int quad_flag);

#endif
