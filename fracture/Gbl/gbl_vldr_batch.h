#ifndef GBL_VLDR_BATCH_H
#define GBL_VLDR_BATCH_H

// The batch modes of the fracture program, entered from the command line before any window
// exists. Each takes the whole, unchanged argument vector, sets the batch flag and initialises
// the program state itself, and answers 1 on success, 0 on failure.

int gbl_vldr_batch_TUL(int argc, char **argv);
int gbl_vldr_batch_FEM(int argc, char **argv);
int gbl_vldr_batch_LUMEX(int argc, char **argv);
int gbl_vldr_batch_read_write(int argc, char **argv);
int gbl_vldr_batch_compute_sifs(int argc, char **argv);

#endif
