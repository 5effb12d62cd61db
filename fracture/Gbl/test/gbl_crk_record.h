#ifndef GBL_CRK_RECORD_H
#define GBL_CRK_RECORD_H

// A crack class that answers from a script and logs every selector it is sent with its
// arguments, for the tests of the crack commands. Its fronts are edges of a model the test
// built; a growth moves a front onto the edges the script names.

#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_threed.h"
#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <map>
#include <string>
#include <vector>

struct RecFront {
  Edge *edge = nullptr; ///< the front's one edge
  Vertex *first = nullptr, *last = nullptr;
  Vertex *tip = nullptr;
  Edge *grow_edge = nullptr; ///< where a growth puts it, with its ends in reverse order
  Vertex *grow_first = nullptr, *grow_last = nullptr;
  int n_sdv = 4;
  bool sifs = false, ext = false, grown = false;
  std::vector<float> ki;         ///< K_I at the n_sdv + 1 points
  std::vector<float> ext_values; ///< extensions the last "getExtDir" gave
  std::vector<GeoPoint> pts, new_pts;
};

struct RecCrack {
  int type = 1;
  std::vector<RecFront> fronts;
  std::map<std::string, long> answers; ///< answers of selectors that answer a flag (default 1)
  std::vector<GeoPoint> shown;         ///< first new point of every "showNewFront"
  std::vector<FatigData> history;      ///< what "getSIFHistory" answers (arrays the test's)
  std::vector<std::pair<std::string, int>> info; ///< name and front of every "fileInfo"
  std::vector<DispCorrData> tdsp; ///< the four nodes of the last T-stress correlation request
};

struct RecCall {
  OdcObject crk;
  std::string sel;
  OdcArg a[4];
};

/// A new crack in the crack table with that script.
OdcObject rec_crack_new(const RecCrack &script);
RecCrack &rec_crack(OdcObject crk);
/// The log since the last clear, and the selectors alone, each followed by a blank.
std::vector<RecCall> &rec_log(void);
std::string rec_selectors(OdcObject crk);
/// Forgets every crack and the log (the crack table is the program state's).
void rec_clear(void);

#endif
