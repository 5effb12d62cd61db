#ifndef ZR_IGESZAR_H
#define ZR_IGESZAR_H

// The conversion of an IGES file into a model script. The reader hands every entity to a
// handler here: geometry becomes points, lines, arcs, spline curves and spline patches of an
// intermediate model, topology becomes holders (Iges/iges_holders.h) in a list. A fixed
// sequence of passes then puts solids' faces (one patch per outer loop of 3 or 4 edges),
// trimmed surfaces bounded by 3 or 4 curves, composite curves, vertices and the free curves
// and points into an output model, which writes itself as a script to the output stream.
// Curves of parameter space (the (u, v) curves of curves on surfaces) never reach the output.
// Every reader and converter state is reset per file; messages go through the echo rule.

#include "Odcp/odc_defs.h"

#include <cstdio>

struct IgesBSplSurfData;

/// Converts the IGES file on in into a model script on out. 1 when the file was read; 0 when
/// it was refused (a message says why; out then holds no script).
int IgesToZar(FILE *in, FILE *out);

/// The spline patch of a B-spline surface (128) for the intermediate model: the grid of
/// (K1 + 1) x (K2 + 1) surface points at equal steps over its parameter ranges, the surface's v
/// direction the patch's u (K2 + 1 points). 0 when K1 or K2 is 0 or the patch is refused.
OdcObject IgesBSplSurfPatch(const IgesBSplSurfData &d, const char *name);

/// The progress bar: 50 columns with "|" every tenth, the first percent / 2 of them "*".
void ShowProg(void *client_data, int percent);

#endif
