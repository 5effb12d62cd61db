#ifndef TRN_VECT_H
#define TRN_VECT_H

// Small numeric helpers of the translators that the modeler's mesh translators link as well,
// without the import that uses them.

/// v3 = v1 x v2 (right-handed); v3 may not alias v1 or v2.
void VectCross(const double v1[3], const double v2[3], double v3[3]);
/// *dot = v1 . v2.
void VectDot(const double v1[3], const double v2[3], double *dot);
/// -1 when *t1 < *t2, 1 when *t1 > *t2, else 0: an ascending order of doubles.
int CompareTemp(const double *t1, const double *t2);

#endif
