#ifndef RED_LEVELS_FIXTURE_H
#define RED_LEVELS_FIXTURE_H

// A part held on all five levels without refinement: the same fixture built at GEO, SDM, SRG,
// SDV and MSH, each entity linked to its namesake on the level below (child links) and above
// (parent links of the same kind).

#include "Red/test/red_build.h"

struct RedLevels {
  RedFixture lv[5]; ///< indexed by Hchy_level
};

using RedLevelBuilder = RedFixture (*)(M_sub_type level, const RedStepCheck &check);

RedLevels red_build_levels(RedLevelBuilder build, const RedStepCheck &check);

#endif
