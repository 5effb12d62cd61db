#ifndef GBL_VLDR_BATCH_H
#define GBL_VLDR_BATCH_H

// The batch modes of the fracture program, entered from the command line before any window
// exists. Each takes the whole, unchanged argument vector, sets the batch flag and initialises
// the program state itself, and answers the exit status of the process (gbl_batch_status.h):
// 0 when it did its work, else the status of the stage that failed, after its message.

int gbl_vldr_batch_TUL(int argc, char **argv);
int gbl_vldr_batch_FEM(int argc, char **argv);
int gbl_vldr_batch_LUMEX(int argc, char **argv);
int gbl_vldr_batch_read_write(int argc, char **argv);
int gbl_vldr_batch_compute_sifs(int argc, char **argv);

/// Reads the material file mat (an isotropic linear elastic "ISOLE" material: temperature,
/// modulus, Poisson's ratio, density) into the current material. 1, or 0 after a message when
/// it cannot be opened or read or holds another type.
int gbl_read_material(const char *mat);

#endif
