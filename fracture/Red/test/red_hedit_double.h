#ifndef RED_HEDIT_DOUBLE_H
#define RED_HEDIT_DOUBLE_H

// Test double of the hierarchical editor's operations (Red/red_hedit.h) for models without
// refinement below the geometry level: nothing to merge or remove, calls recorded, and each
// result settable.

#include "Red/red_defs.h"

#include <string>
#include <vector>

struct RedHeditDouble {
  std::vector<std::string> calls; ///< "sqz_ge", "sqz_hge", "d_sdmarea", "d_locsdmregion", "sdv_ve"
  int sqz_ge_result = 1, sqz_hge_result = 1, locsdm_result = 1, sdv_result = 1;
  Edge *sdv_edge = nullptr; ///< arguments of the last red_sdv_ve
  int sdv_n_seg = 0;
  float sdv_ratio = 0;
  int sdv_minsubdv = 0;
};
extern RedHeditDouble red_hedit_double;

#endif
