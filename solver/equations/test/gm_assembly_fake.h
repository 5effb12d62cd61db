// The assembly's pairing queries as the facade's tests drive them.
#pragma once

#include <functional>
#include <map>
#include <set>

struct PairingFake {
  /// Answers identify_equation; by default each call gets the lowest dense equation not given
  /// out yet, a pairing without conflicts whatever the elimination left.
  std::function<int(int dof, const int *equation_map, int *equation)> equation;
  /// Answers identify_dofslist; by default an empty list.
  std::function<void(int dof, const int *dof_map, int *count, int *list)> dofslist;
  int equation_calls = 0;
  int equation_count = 0; // the system's equations, for the default pairing
  std::set<int> given;
  std::map<int, int> paired; // dof -> equation, as answered
};

/// The one fake of the test binary; reset it with reset_pairing_fake.
PairingFake &pairing_fake();
void reset_pairing_fake(int equation_count);
