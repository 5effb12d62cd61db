#ifndef GBL_STAGS_H
#define GBL_STAGS_H

// The node list of the STAGS points file.

#include <cstdio>

/// Writes the node count of the analysis tables and one record per mesh vertex (node number,
/// crack flag, coordinates; for a crack vertex also the shell normal, the side and the crack
/// tangent) from the third line of the points file on.
void gbl_write_nodes3(FILE *fp);

#endif
