// What the in-core LU back end shows of its system besides the manager's interface.
#pragma once

/// The matrix of order *order, column by column, as assembled until mm_factor overwrites it
/// with its factors; null (and order 0) before the system is allocated.
const double *gauss_matrix(int *order);
