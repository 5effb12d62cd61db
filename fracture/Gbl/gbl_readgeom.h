#ifndef GBL_READGEOM_H
#define GBL_READGEOM_H

// The geometry file: the starting geometry of an analysis, read into a freshly reset model as
// exterior, interface and crack patches on all five levels.

#include <cstdio>

/// Reads the whole file on fd (seekable; the caller opens and closes it) into the current
/// reset model; 1, or 0 at the first error, leaving what was made so far in the model. The
/// corners of an exterior face run clockwise seen from outside the solid (the face's normal
/// points out of it). A file whose exterior faces close and all run the other way is read with
/// the corners of its exterior and interior faces reversed (crack patches as they stand), so
/// the solid is not built inside out; faces of both orientations are refused by the kernel.
int gbl_readgeom(FILE *fd);
/// 1 when the last gbl_readgeom read the faces reversed, echoing one line that says so for the
/// file named; 0 (and nothing echoed) when it read them as they stand.
int gbl_readgeom_reversed(const char *file);
/// Why the last gbl_readgeom refused a crack record ("" when it did not): the record's name and
/// the point of the crack outside the solid, or the face or crack its surface crosses.
const char *gbl_readgeom_fault(void);
/// The body of a planar, B-spline or Bezier record; location 1 exterior, 2 interior, 3 crack;
/// the face made takes the retain flag. 1, or 0 when the body is short or refused.
int gbl_read_pla(FILE *fd, float tol, int location, int retain);
int gbl_read_qua(FILE *fd, float tol, int location, int retain);
int gbl_read_tri(FILE *fd, float tol, int location, int retain);
/// The body of a penny-shaped internal crack: its centre and four rim points, made an embedded
/// penny crack of a new internal crack object (freed again when it got no faces).
int gbl_read_pennyintcrk(FILE *fd, float tol);

#endif
