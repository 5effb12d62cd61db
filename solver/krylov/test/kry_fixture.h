// Test helpers: a dense column-major matrix behind the Krylov matrix record, clusters from a
// table, a reference direct solve and captured solver output.
#pragma once

#include "base/tul_error.h"
#include "krylov/kry_solver.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

struct DenseSystem {
  int n = 0;
  std::vector<double> a;                  // column by column
  std::vector<std::vector<int>> clusters; // by dense position i - 1: ids, first = centre
  int cluster_calls = 0;
  int out_of_core = 0;

  double &at(int i, int j)
  {
    return a[static_cast<size_t>(j) * n + i];
  }
  double get(int i, int j) const
  {
    return a[static_cast<size_t>(j) * n + i];
  }
};

inline void
dense_multiply(void *data, int n, double *y, const double *v)
{
  auto *s = static_cast<DenseSystem *>(data);
  for (int i = 0; i < n; i++) {
    y[i] = 0.0;
    for (int j = 0; j < n; j++)
      y[i] += s->get(i, j) * v[j];
  }
}

inline void
dense_multiply_t(void *data, int n, double *y, const double *v)
{
  auto *s = static_cast<DenseSystem *>(data);
  for (int j = 0; j < n; j++) {
    y[j] = 0.0;
    for (int i = 0; i < n; i++)
      y[j] += s->get(i, j) * v[i];
  }
}

inline void
dense_submatrix(void *data, int, int m, const int *ids, double *out)
{
  auto *s = static_cast<DenseSystem *>(data);
  for (int j = 0; j < m; j++)
    for (int k = 0; k < m; k++)
      out[k + m * j] = s->get(ids[k], ids[j]);
}

// Position i names the dense id i - 1; only ids that are multiples of 3 are centres.
inline void
table_cluster(void *data, int i, int *count, int *centre, int *list)
{
  auto *s = static_cast<DenseSystem *>(data);
  s->cluster_calls++;
  *count = 0;
  int id = i - 1;
  if (id % 3 != 0 || id / 3 >= static_cast<int>(s->clusters.size())) {
    *centre = -1;
    return;
  }
  const std::vector<int> &c = s->clusters[id / 3];
  *centre = id;
  *count = static_cast<int>(c.size());
  for (size_t k = 0; k < c.size(); k++)
    list[k] = c[k];
}

inline KryMatrix
record_of(DenseSystem &s, bool with_clusters = true)
{
  double big = 0.0;
  for (double v : s.a)
    big = std::fmax(big, std::fabs(v));
  return KryMatrix{s.n,
                   s.out_of_core,
                   big,
                   &s,
                   dense_multiply,
                   dense_multiply_t,
                   dense_submatrix,
                   with_clusters ? table_cluster : nullptr,
                   nullptr};
}

// Clusters of every node: its own three ids and those of the nodes within reach on either
// side (node k owns ids 3k .. 3k + 2).
inline void
neighbour_clusters(DenseSystem &s, int reach)
{
  int nodes = s.n / 3;
  s.clusters.assign(nodes, {});
  for (int k = 0; k < nodes; k++)
    for (int q = k - reach; q <= k + reach; q++)
      if (q >= 0 && q < nodes)
        for (int c = 0; c < 3; c++)
          s.clusters[k].push_back(3 * q + c);
}

// A non-symmetric, diagonally dominant system with strong coupling between neighbour nodes.
inline DenseSystem
random_system(int n, unsigned seed)
{
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  DenseSystem s;
  s.n = n;
  s.a.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      double near = std::abs(i / 3 - j / 3) <= 1 ? 1.0 : 0.05;
      s.at(i, j) = near * u(gen);
    }
  for (int i = 0; i < n; i++)
    s.at(i, i) += 4.0 + u(gen);
  return s;
}

// Gaussian elimination with partial pivoting on a copy.
inline std::vector<double>
direct_solve(const DenseSystem &s, std::vector<double> b)
{
  int n = s.n;
  std::vector<double> a = s.a;
  auto A = [&](int i, int j) -> double & { return a[static_cast<size_t>(j) * n + i]; };
  for (int k = 0; k < n; k++) {
    int p = k;
    for (int i = k + 1; i < n; i++)
      if (std::fabs(A(i, k)) > std::fabs(A(p, k)))
        p = i;
    for (int j = 0; j < n; j++)
      std::swap(A(k, j), A(p, j));
    std::swap(b[k], b[p]);
    for (int i = k + 1; i < n; i++) {
      double f = A(i, k) / A(k, k);
      for (int j = k; j < n; j++)
        A(i, j) -= f * A(k, j);
      b[i] -= f * b[k];
    }
  }
  for (int k = n - 1; k >= 0; k--) {
    for (int j = k + 1; j < n; j++)
      b[k] -= A(k, j) * b[j];
    b[k] /= A(k, k);
  }
  return b;
}

template <typename F>
std::string
captured(F body)
{
  FILE *f = tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  std::string text;
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  fclose(f);
  return text;
}

inline int
error_count()
{
  int n = 0;
  get_error_count(&n);
  return n;
}
