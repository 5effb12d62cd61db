#ifndef GBL_BATCH_STATUS_H
#define GBL_BATCH_STATUS_H

// The exit statuses of the batch modes of the fracture program: one table for every mode, so
// that a script or a queue can tell what failed. Status 1 stays the runtime's own (allocation
// refused); every failure prints its stage's message before the mode ends with its status.

enum GblBatchStatus : int {
  GblBatchDone = 0,    ///< the mode did its work
  GblBatchInvalid = 2, ///< invalid keywords or options
  GblBatchModel = 3,   ///< the model file was not read (or, for -sifs, is no closed solid)
  GblBatchInput = 4,   ///< a control, parameter, material, facet, flaw or lumex file refused
  GblBatchImport = 5,  ///< the model import or a results translation failed
  GblBatchProgram = 6, ///< the analysis program could not be started or ended non-zero
  GblBatchResults = 7, ///< the results were not imported
  GblBatchSifs = 8,    ///< the stress intensity factors were not computed
  GblBatchGrowth = 9,  ///< the growth failed
  GblBatchRemesh = 10, ///< the remesh failed
  GblBatchWrite = 11,  ///< a file was not written
};

/// The table as printed after every usage text, one line per status.
void gbl_batch_print_statuses(void);

/// The status of a propagation loop that answered 0, from the stage it stopped at.
int gbl_batch_loop_status(void);

#endif
