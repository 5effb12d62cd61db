#ifndef RED_FLIP_H
#define RED_FLIP_H

// Orientation flips of single descriptors in the current model, which both kernel
// configurations share.

#include "Red/red_defs.h"

/// SAME <-> OPPOSITE, INSIDE <-> OUTSIDE; anything else becomes UNSPECIFIED.
void red_reverse_orient(Orient *orient);
/// Flips every use of the edge; the mate (wire edge) or radial partner becomes the entry use.
int red_reverse_eu(Edge *edge);
/// Flips both face uses; the mate becomes the first face use and carries the first loop's
/// entry. A face without face use is left alone.
int red_reverse_fu(Face *face);

#endif
