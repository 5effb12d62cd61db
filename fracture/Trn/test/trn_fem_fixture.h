#ifndef TRN_FEM_FIXTURE_H
#define TRN_FEM_FIXTURE_H

// Small imported models for the tests of the shell extraction and the traction meshes: plain
// descriptions turned into the translator record, hexahedral blocks, and the node and element
// blocks of a solver input deck (gzip or plain text).

#include "Trn/Trn.h"

#include <array>
#include <string>
#include <vector>

struct TestElem {
  int type; ///< shape code of the record (8, 20, 10, ...)
  std::vector<int> n;
};

struct TestMesh {
  std::vector<std::array<double, 3>> xyz;
  std::vector<TestElem> elems;
  std::vector<int> cm = {};
  std::vector<std::vector<std::vector<int>>> facets = {}; ///< node_ids[i][j] of each facet
};

/// The record of a test mesh; its arrays are freed with it.
class TrnFem {
public:
  explicit TrnFem(const TestMesh &m);
  ~TrnFem();
  TrnFem(const TrnFem &) = delete;
  TrnFem &operator=(const TrnFem &) = delete;
  FEMData *get()
  {
    return &d_;
  }

private:
  FEMData d_{};
  std::vector<FacetInfo> facets_;
  std::vector<std::vector<int *>> rows_;
  std::vector<std::vector<std::vector<int>>> ids_;
};

/// nx * ny * nz unit hexahedra, nodes numbered x fastest, then y, then z.
TestMesh trn_hex_block(int nx, int ny, int nz);
/// Index of node (i, j, k) of trn_hex_block(nx, ny, nz).
int trn_hex_node(int nx, int ny, int i, int j, int k);

/// The nodes and the C3D8, C3D20 and C3D10 elements of a deck; ok false when it cannot be
/// read or holds an element of another kind or an unknown node.
TestMesh trn_read_inp(const std::string &path, bool *ok);

/// The corner faces of the elements (shape codes 4, 5, 6, 8, 10, 13, 15, 20) that belong to one
/// element only, counted from the test's own face lists.
int trn_count_unshared_faces(const TestMesh &m);

#endif
