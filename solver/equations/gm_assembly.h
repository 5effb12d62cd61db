// What the equation-system facade asks of the assembly: which collocation equation a dof is
// paired with, and the dense ids around a dof's node. The assembly's collocation code defines
// these (test binaries define their own).
#pragma once

/// Room a list handed to identify_dofslist (and get_connectivity) must have.
constexpr int GM_DOFSLIST_CAPACITY = 300;

/// equation = the collocation equation of the same element node and component as dof (an
/// assembly equation number). equation_map gives the dense id of each equation, -1 for an
/// eliminated one. Returns 0 when no collocation point carries the dof (equation untouched).
int identify_equation(int dof, const int *equation_map, int *equation);
/// list = the dense ids (from dof_map, negative entries skipped) of the dofs of dof's node and
/// of its neighbour nodes, count of them; at most GM_DOFSLIST_CAPACITY.
void identify_dofslist(int dof, const int *dof_map, int *count, int *list);
