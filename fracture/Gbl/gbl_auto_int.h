#ifndef GBL_AUTO_INT_H
#define GBL_AUTO_INT_H

// What the automatic propagation files of this module share: the counting rules of the edge
// subdivision, apart from the topology that feeds them.

#include <vector>

namespace gbl_auto {

/// Segments of an edge of length len graded linearly from size big at one end to small at the
/// other (the element sizes falling by a constant slope, plus two); 1 when small reaches the
/// edge's length; ceil(len / small) when both sizes are equal.
int graded_count(double big, double small, double len);
/// Shares n segments over edges of the given lengths in proportion, trimming or raising one
/// per edge in turn from the first until they sum to n, then no edge below 1.
std::vector<int> share_counts(const std::vector<double> &lengths, int n);

} // namespace gbl_auto

#endif
