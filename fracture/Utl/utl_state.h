#ifndef UTL_STATE_H
#define UTL_STATE_H

// The program state as the layers below the command layer reach it: the dispatcher's message
// codes, and the one call through which those layers set, test, clear or get an item. The
// command layer installs its dispatcher when it is linked; a program without it has no program
// state, and there every message does nothing and answers 0.

#include <cstdint>

/// The dispatcher's message codes; the gaps are invalid messages, as is every code from
/// LAST_GBL_MESSG on.
enum Gbl_message : int {
  SET_EMPTY_DATABASE = 0,
  TST_EMPTY_DATABASE = 1,
  CLR_EMPTY_DATABASE = 2,
  SET_OPEN_MODEL = 3,
  TST_OPEN_MODEL = 4,
  CLR_OPEN_MODEL = 5,
  SET_ACTIVE_PAGE = 6,
  GET_ACTIVE_PAGE = 7,
  SET_DSPOBJ_AGE = 8, ///< first argument the object (0 to 6), second its age (0 OLD, 1 NEW)
  GET_DSPOBJ_AGE = 9, ///< first argument the object (0 to 6)
  SET_SHELL_TOPOLOGY = 10,
  TST_SHELL_TOPOLOGY = 11,
  CLR_SHELL_TOPOLOGY = 12,
  SET_CHANGES_MADE = 13, ///< also clears the analysis-interface validity
  TST_CHANGES_MADE = 14,
  CLR_CHANGES_MADE = 15,
  SET_AIT_VALID = 16,
  TST_AIT_VALID = 17,
  CLR_AIT_VALID = 18,
  SET_HCHY_LEVEL = 20,
  GET_HCHY_LEVEL = 21,
  SET_SURFTYPE = 22,
  GET_SURFTYPE = 23,
  SET_GEO_DNGEDGES = 40,
  TST_GEO_DNGEDGES = 41,
  CLR_GEO_DNGEDGES = 42,
  SET_GEO_DNGFACES = 43,
  TST_GEO_DNGFACES = 44, ///< 1 only while the flag is set and the model is not a shell
  CLR_GEO_DNGFACES = 45,
  SET_SDM_DNGEDGES = 60,
  TST_SDM_DNGEDGES = 61,
  CLR_SDM_DNGEDGES = 62,
  SET_SDM_DNGFACES = 63,
  TST_SDM_DNGFACES = 64, ///< 1 only while the flag is set and the model is not a shell
  CLR_SDM_DNGFACES = 65,
  SET_SRG_DNGEDGES = 80,
  TST_SRG_DNGEDGES = 81,
  CLR_SRG_DNGEDGES = 82,
  SET_NUM_SEGS = 100,
  GET_NUM_SEGS = 101,
  SET_SEG_SIZES = 102, ///< first argument points to two ints: first, last segment
  GET_SEG_SIZES = 103, ///< writes both into the two ints the first argument points to
  SET_LEN_SEGS = 104,  ///< first argument points to a float
  GET_LEN_SEGS = 105,  ///< writes into the float the first argument points to
  SET_SDV_OPT = 106,
  GET_SDV_OPT = 107,
  SET_SDV_BIAS = 108,
  GET_SDV_BIAS = 109,
  SET_ELEM_TYPE = 120,
  GET_ELEM_TYPE = 121,
  SET_DIAG_OPT = 122,
  GET_DIAG_OPT = 123,
  SET_ANALTYPE = 140, ///< first argument points to an int (-1 none)
  GET_ANALTYPE = 141, ///< writes into the int the first argument points to
  TST_ANALRESULTS_AVAIL = 142,
  SET_INTERP_ORDER = 143,
  GET_INTERP_ORDER = 144,
  SET_ANAL_FILENAME = 145, ///< first argument points to a text; at most 79 characters are kept
  GET_ANAL_FILENAME = 146, ///< copies the name into a buffer of at least 80 characters
  LAST_GBL_MESSG = 147
};

/// A dispatcher of the program state: performs one message and returns its answer.
using UtlStateDispatch = int (*)(Gbl_message message, intptr_t arg1, intptr_t arg2);

/// Installs the dispatcher the lower layers' messages go to (NULL: none).
void utl_set_state_dispatch(UtlStateDispatch dispatch);

/// Hands one message to the installed dispatcher and returns its answer; 0 without one.
int utl_state(Gbl_message message, intptr_t arg1, intptr_t arg2);

#endif
