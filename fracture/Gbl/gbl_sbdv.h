#ifndef GBL_SBDV_H
#define GBL_SBDV_H

// The request of the edge-subdivision command for one edge, as its collector builds it from
// the program state when the edge is picked.

/// The subdivision of one edge.
struct SbdvData {
  char *edge;       ///< the Edge
  int sdv_opt;      ///< 0 by a number of segments, else by a segment length
  int bias;         ///< 0 uniform, 1 towards the centre, 2 geometric size ratio
  float len_seg;    ///< segment length
  int n_seg;        ///< number of segments
  int ratio_seg[2]; ///< size ratio as numerator and denominator
};

#endif
