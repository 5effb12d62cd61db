#ifndef ZR_TRN_TEST_MESH_CHECK_H
#define ZR_TRN_TEST_MESH_CHECK_H

// Helpers of the translator tests: running the shell extraction on a connectivity text, the
// decoded model, and checks of a boundary shell made without the extraction's own code.

#include "Gobj/zar_xdr.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace trntest {

/// A connectivity file as the tests parse it.
struct ConnMesh {
  std::vector<int> header;
  std::vector<std::vector<int>> elems; ///< node count, then the node numbers as written
  std::map<int, std::array<double, 3>> xyz;
};
/// Parses the text of a connectivity file (no checks beyond what the tests need).
ConnMesh parse_conn(const std::string &text);

/// What one extraction did.
struct ShellRun {
  int result = -1;
  std::string out;      ///< its standard output
  std::string xdr;      ///< what it wrote to the model stream
  int decoded = 0;      ///< 1 when xdr decodes as a model description
  Zar_ClassDesc desc{}; ///< counts and the first records, when decoded
  std::vector<std::string> point_names, curve_names, patch_names;
  std::vector<int> patch_types;
  std::vector<std::vector<GeoCoord>> patch_coords;
  int read_back = 0;   ///< what zar_xdr_input answered for the bytes
  int model_items = 0; ///< items of the model it filled
};
/// Runs Trn_ConnToShell (or Trn_Conn2DToShell when shell is set) on the text.
ShellRun run_shell(const std::string &conn_text, bool shell = false);

/// The faces of the shell from the patch names "face_a_b_c[_d]", in face order.
std::vector<std::vector<int>> faces_of(const ShellRun &r);

/// Checks the shell faces of a solid mesh: every edge is used by exactly two faces, every
/// face's normal points out of the element it bounds, and the enclosed volume equals the sum
/// of the element volumes within 1e-9 relative. Answers "" or what failed.
std::string check_closed_shell(const ConnMesh &mesh, const std::vector<std::vector<int>> &faces);
/// The sum of the element volumes of the mesh (each taken positive).
double mesh_volume(const ConnMesh &mesh);

/// The first line of a text.
std::string header_of(const std::string &conn);
/// Runs the shell extraction on a connectivity text, expects it to succeed and its shell to
/// pass check_closed_shell; answers the mesh volume.
double expect_closed_shell(const std::string &conn);

/// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string &path);

/// Changes into a fresh directory of the test's own and back, so that files written to the
/// working directory stay apart.
struct InTempDir {
  std::string dir, old;
  InTempDir();
  ~InTempDir();
};

} // namespace trntest

#endif
