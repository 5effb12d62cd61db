#ifndef TUL_STUBS_H
#define TUL_STUBS_H

// The records of the solver's command file, one call each, written to the bound stream.

#include <cstdio>

struct TulCoord {
  float x, y, z;
};

/// Binds the stream all records go to; null unbinds, and the records then write nothing.
void TUL_cd_set_file(FILE *fp);

void TUL_cd_clear_domain(int domain);
void TUL_cd_rotation(TulCoord omega);
void TUL_cd_region_rho(int domain, float rho);
void TUL_cd_region_properties(int domain, float young, float poisson);
/// The 6 x 6 compliance matrix (row-major) and the three angles of the material frame.
void
TUL_cd_region_ortho_properties(int domain, const float compliance[6][6], const float angles[3]);
void TUL_cd_define_node(int node, TulCoord xyz);
void TUL_cd_define_element(int elem, int num_nodes, const int *nodes);
void TUL_cd_element_regions(int elem, int domain1, int domain2);
void TUL_cd_cf_edge(int elem, int edge);
/// position is 1-based, axis 1 to 3; code '3', '4', '5' or '8'.
void TUL_cd_simple_bc(int elem, int position, int axis, char code, float value);
/// The last record; sets *errors to 0 (left untouched with no stream bound).
void TUL_cd_finish_domain(int *errors);

#endif
