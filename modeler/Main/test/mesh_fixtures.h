#ifndef ZR_MAIN_TEST_MESH_FIXTURES_H
#define ZR_MAIN_TEST_MESH_FIXTURES_H

// Small mesh files of the outside programs whose meshes the modeler translates, and where the
// larger ones lie.
#include <cstdio>
#include <string>

namespace zrt::mesh {

inline const std::string kTrnData = ZR_TRN_TEST_DATA;
inline const std::string kShared = ZR_SHARED_DATA;

// PATRAN packets: a header card, then the data cards of its kind.
inline std::string
pat_header(int type, int id, int iv, int kc, int n1 = 0)
{
  char b[128];
  std::snprintf(b, sizeof b, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", type, id, iv, kc, n1, 0, 0, 0, 0);
  return b;
}

/// A unit cube of one eight-node hexahedron as a PATRAN neutral file.
inline std::string
patran_cube()
{
  const double p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::string s = pat_header(25, 0, 0, 1) + "cube\n" + pat_header(26, 0, 0, 1) +
                  "    8       1       0       1       0       0       0       0       0\n";
  char b[128];
  for (int k = 0; k < 8; ++k) {
    std::snprintf(b, sizeof b, "%16.9E%16.9E%16.9E\n", p[k][0], p[k][1], p[k][2]);
    s += pat_header(1, k + 1, 0, 2) + b + "1G       6       0       0  000000\n";
  }
  std::snprintf(b, sizeof b, "%8d%8d%8d%8d%16.9E%16.9E%16.9E\n", 8, 0, 3, 0, 0.0, 0.0, 0.0);
  s += pat_header(2, 1, 8, 2) + b +
       "       1       2       3       4       5       6       7       8\n";
  return s + pat_header(99, 0, 0, 1);
}

inline const std::string kCubeNodes = "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n"
                                      "7 1 1 1\n8 0 1 1\n";

/// Two unit cubes of the STI GEOM3D layout, materials 1 and 2.
inline const std::string kSti = "title\nsubtitle\n1 2 16\nblocks\n1 2\nb1\nb2\nend of block\n"
                                "elements\n"
                                "1 1 0 0 8 1 2 3 4 5 6 7 8\n"
                                "2 2 0 0 8 9 10 11 12 13 14 15 16\n"
                                "nodes\n" +
                                kCubeNodes +
                                "9 2 0 0\n10 3 0 0\n11 3 1 0\n12 2 1 0\n13 2 0 -1\n14 3 0 -1\n"
                                "15 3 1 -1\n16 2 1 -1\n";

/// One unit-cube brick of the MARC and DIANA layouts.
inline const std::string kMarcCube = "TITLE a brick\nCOORDINATES\n3, 8, 0, 1\n" + kCubeNodes +
                                     "CONNECTIVITY\n1 0 1\n1, 7, 1, 4, 3, 2, 5, 8, 7, 6\n";
inline const std::string kDianaCube =
    "'COORDI'\n" + kCubeNodes +
    "'ELEMENTS'\nCONNECTIVITY\n1 CHX60 1 11 2 12 3 13 4 14 15 16\n"
    "17 18 5 19 6 20 7 21 8 22\n'END'\n";

} // namespace zrt::mesh

#endif
