// Helpers of the geometry and projection tests: captured solver output and elements made
// current from coordinates.
#pragma once

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "model/cd_mesh.h"
#include "model/ce_element.h"

#include <cstdio>
#include <string>
#include <vector>

/// Solver output of body, as text.
template <typename F>
std::string
captured(F body)
{
  std::FILE *f = std::tmpfile();
  tul_set_output(f);
  body();
  tul_set_output(nullptr);
  std::string text;
  std::rewind(f);
  int c;
  while ((c = std::fgetc(f)) != EOF)
    text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

inline int
error_count()
{
  int n = 0;
  get_error_count(&n);
  return n;
}

using Points = std::vector<std::vector<double>>;

/// Gives the model the tolerance of a model whose largest coordinate is `largest`.
inline void
set_tolerance(double largest)
{
  double l = largest, tol = 0;
  cd_setup_geometric_tol(&l, &tol);
  cd_model()->tolerance = tol;
}

/// Makes the element of `type` with node coordinates xyz (storage order) current, quietly.
/// Returns ce_setup_element's result.
inline int
make_element(
    int type, const Points &xyz, int far_order = 4, int element = 7, std::string *output = nullptr)
{
  std::vector<double> flat;
  std::vector<int> nodes;
  for (size_t k = 0; k < xyz.size(); k++) {
    flat.insert(flat.end(), xyz[k].begin(), xyz[k].end());
    nodes.push_back(static_cast<int>(k));
  }
  const int count = static_cast<int>(xyz.size());
  int ok = 0;
  std::string text = captured([&] {
    ok = ce_setup_element(&element, nodes.data(), reinterpret_cast<const double(*)[3]>(flat.data()),
                          &far_order, &count, &type);
  });
  if (output)
    *output = text;
  return ok;
}

/// Corners first, then the mid-side nodes at the middles of their straight edges.
inline Points
with_midsides(const Points &corners)
{
  Points p = corners;
  const size_t m = corners.size();
  for (size_t e = 0; e < m; e++) {
    const std::vector<double> &a = corners[e], &b = corners[(e + 1) % m];
    p.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  }
  return p;
}
