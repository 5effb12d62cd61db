#ifndef ZR_TEST_DAT_READER_H
#define ZR_TEST_DAT_READER_H

// A small reader of the geometry file for the tests: it takes the records as the analysis
// program does (items separated by white space, names of at most 79 characters, the face
// vertices of each record kind in border order) and checks that the faces bound one closed
// region.

#include "Geo/geo_pick.h"

#include <string>
#include <vector>

struct DatFace {
  std::string name;
  int kind; ///< 1..3 exterior, 4..6 interior
  std::vector<GeoCoord> loop;
};

struct DatFile {
  float tol = 0.0f;
  bool version3 = false;
  std::vector<DatFace> faces;
};

/// 1 with *out when text follows the grammar up to its end record, else 0 with *why.
int dat_read(const std::string &text, DatFile *out, std::string *why);
/// 1 when exterior records come first and every face edge (vertices matched within the
/// file's tolerance) is met once in each direction by the faces, which all hang together;
/// else 0 with *why.
int dat_one_closed_region(const DatFile &file, std::string *why);

#endif
