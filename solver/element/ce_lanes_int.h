#ifndef CE_LANES_INT_H
#define CE_LANES_INT_H

// Register types of the integration loops that take several points or nodes at once, one a
// lane; shared by the files of this module, never included from another one.

/// Registers of two and of eight doubles.
typedef double Lanes2 __attribute__((vector_size(16)));
typedef double Lanes8 __attribute__((vector_size(64)));

#endif
