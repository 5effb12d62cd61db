// A recording back end for the manager's tests: in-memory cases, coefficients logged.
#pragma once

#include <vector>

struct FakeCoefficient {
  int i, j;
  double v;
};

struct FakeBackend {
  bool out_of_core = false;
  bool allocation_fails = false;
  int allocations = 0;
  int n = 0;
  std::vector<std::vector<double>> cases;
  std::vector<FakeCoefficient> coefficients;
  // With by_row, coefficients are logged per row instead (rows[i] in the order of arrival), and
  // rows may arrive from several threads at once.
  bool by_row = false;
  std::vector<std::vector<FakeCoefficient>> rows;
  int sets_seen = 0;
};

/// The one fake of the test binary, reset by each test.
FakeBackend &fake_backend();
