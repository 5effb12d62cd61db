#ifndef DGB_CHOOSE_H
#define DGB_CHOOSE_H

// Choosing one of several picked faces or regions, each highlighted in the modelling window in
// turn, and typing or importing the points of a key-in collector.

#include "Geo/geo_defs.h"

typedef struct {
  int num_face; ///< at least 1
  char **faces; ///< the candidate Face descriptors
  int face_id;  ///< 1-based: shown first on entry, chosen after Accept
} dgbFaceID;

typedef struct {
  int num_reg;
  char **regions; ///< Region descriptors
  int reg_id;
} DgbRegID;

/// 1 Accept with face_id the candidate shown, 0 Cancel (face_id unchanged); 0 at once without
/// candidates. No highlight is left in the modelling window afterwards.
int DgbFaceShow(dgbFaceID *faces);
int DgbRegShow(DgbRegID *regions);

/// Sheet of x, y, z rows. 1 Accept: *count and *points (reallocated through utl_realloc) are
/// the complete rows, or the entry fields when no row is complete; 0 Cancel, both unchanged.
/// Accept is refused, with a message naming the row, while a complete row holds a text that is
/// not a number.
int DgbBlockingAddPoints(int *count, GeoPoint **points);

#endif
