// The matrix record of the in-core iterative back end.
#pragma once

#include "krylov/kry_solver.h"

/// The record over the n by n matrix a (column by column, not copied), with the equation-system
/// facade's node clusters and a's largest magnitude.
KryMatrix kry_incore_matrix(int n, double *a);
