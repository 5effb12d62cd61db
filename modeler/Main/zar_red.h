#ifndef ZR_MAIN_ZAR_RED_H
#define ZR_MAIN_ZAR_RED_H

// The radial-edge database of the run and whether its patches close a solid; the command that
// replaces the patches inside the picked corners, which no menu option binds.
#include "Odcp/odc_defs.h"

/// The radial-edge database of the run, 0 when none; it lives only while its patches close a
/// solid.
extern OdcObject radial_edge;
/// 1 when the database's patches enclose a solid (1 at load).
extern int closed_region;

/// Replaces the patches inside the three or four selected corner points of the current model
/// by one patch; 1 when it ran.
int ZarREDReplace(void);

#endif
