// The model steps of the scripted runs: volume meshes of the regions checked element by element,
// the checkers of the levels, and the lines of the echo file.
#include "Main/test/vtest_model.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "Msh/test/msh_vol_fixture.h"
#include "Red/red_defs.h"
#include "Red/test/red_check.h"
#include "Red/test/red_hier_fixture.h"

namespace {

using KeepLevel = RedKeepLevel;

// The empty mesh has to be tested first: with no elements, 0 hexes equals 0 elems and the region
// would pass for "hex". A mesh of 8 hexes and 4 wedges comes out "mixed".
std::string
kind_of(const mshvol::VolumeReport &r)
{
  if (r.elems == 0)
    return "none";
  if (r.hexes == r.elems)
    return "hex";
  if (r.wedges == r.elems)
    return "wedge";
  if (r.tets > 0 && r.tets + r.pyramids == r.elems)
    return "tet";
  return "mixed";
}

// Byte position in the echo file where the next search starts. Only a search that finds its line
// moves it, so a failed one can be repeated over the same lines.
long echo_offset = 0;

} // namespace

std::string
vtest_volumes(const std::string &kinds)
{
  std::istringstream words(kinds);
  std::vector<std::string> want;
  for (std::string w; words >> w;)
    want.push_back(w);
  KeepLevel keep;
  const std::vector<Region *> regions = mshvol::inner_regions();
  if (regions.size() != want.size())
    return "the model has " + std::to_string(regions.size()) + " regions";
  std::string found;
  for (size_t i = 0; i < regions.size(); i++) {
    const std::string where = "region " + std::to_string(i + 1) + ": ";
    const bool flagged = mshvol::volume_meshed(regions[i]);
    const mshvol::VolumeReport r = mshvol::check_volume(regions[i]);
    // "swept" is given only when asked for, so a mesh of hexes alone satisfies both "hex" and
    // "swept". The test on elems keeps an empty mesh out, as 0 + 0 == 0 would hold.
    const std::string kind =
        want[i] == "swept" && r.elems > 0 && r.hexes + r.wedges == r.elems ? "swept" : kind_of(r);
    if (kind != want[i]) {
      found += where + std::to_string(r.hexes) + " hexahedra, " + std::to_string(r.wedges) +
               " wedges, " + std::to_string(r.pyramids) + " pyramids, " + std::to_string(r.tets) +
               " tetrahedra; ";
      continue;
    }
    if (flagged != (kind != "none"))
      found += where + (flagged ? "flagged meshed without a mesh; " : "a mesh not flagged; ");
    if (kind != "none" && !r.fault().empty())
      found += where + r.fault();
  }
  return found;
}

std::string
vtest_sound(void)
{
  KeepLevel keep;
  return red_check_report() + red_hier_report();
}

std::string
vtest_echoed(const std::string &path, const std::string &line)
{
  std::ifstream in(path);
  if (!in)
    return "no echo file";
  in.seekg(echo_offset);
  std::string held;
  for (std::string text; std::getline(in, text);) {
    if (text == line) {
      in.clear();
      // The next search starts at the end of the file, not after the match: if A and B are both
      // echoed and A is found, B no longer counts unless echoed again.
      in.seekg(0, std::ios::end);
      echo_offset = long(in.tellg());
      return "";
    }
    held += "\n  " + text;
  }
  return "the echo holds no such line since the last one found; it holds:" + held;
}
