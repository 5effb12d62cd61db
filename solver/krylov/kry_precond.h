// The preconditioner of the Krylov iteration: an approximate inverse P of the dense matrix,
// assembled from the inverses of node-cluster submatrices and held in compressed rows.
#pragma once

#include "krylov/kry_crs.h"

struct KryMatrix;

enum KryPreconditioner : int { KRY_PREC_NONE = 0, KRY_PREC_DIAGONAL = 1, KRY_PREC_CLUSTERS = 2 };

constexpr int KRY_DOFS_PER_NODE = 3;
constexpr double KRY_MCHTOL = 1e-16;

/// Builds P of the given kind for a (the previous P is released). Sets the iteration's abP to
/// the largest stored |value| and, out of core, raises abA by the cluster entries. An unknown
/// kind prints "UNKNOWN PRECONDITIONER" and leaves no P. A cluster of KRY_MAX_CLUSTER ids or
/// more ends the run through the error halt. 0 when storage cannot be allocated.
int formulate_preconditioner(const KryMatrix *a, int kind);
/// The node-cluster build behind kind 2; 0 when storage cannot be allocated.
int spatial_neighbor_prec(const KryMatrix *a);
/// y = P x and y = P^T x (y = x without a preconditioner); y and x distinct.
void precondition(int n, double *y, const double *x);
void preconditionT(int n, double *y, const double *x);
/// The current P (null without one) and its kind.
const CrsMatrix *kry_preconditioner(void);
int kry_preconditioner_kind(void);
/// Clusters of the last build whose elimination met a tiny pivot and that fell back to the
/// diagonal.
int kry_fallback_clusters(void);
/// Positions of the last cluster build that no cluster covered and that took the diagonal.
int kry_uncovered_positions(void);
/// Releases P.
void kry_release_preconditioner(void);

/// Solves with the m x m matrix M read row by row (M[r * m + l]) and k right sides B, written
/// column by column (k columns of m); X receives the solutions, column by column. Rows are
/// never moved: perm[i] names the i-th pivot row. M and B are overwritten. 0 on success, -1
/// when an elimination pivot is below KRY_MCHTOL, -2 when the last one is (X then unwritten).
int Gauss_elimination(int m, int k, int *perm, double *M, double *B, double *X);
