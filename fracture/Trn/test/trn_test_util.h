#ifndef TRN_TEST_UTIL_H
#define TRN_TEST_UTIL_H

#include <array>
#include <map>
#include <string>
#include <vector>

/// A fresh directory under the system's temporary directory, removed with its files at the end.
class TrnTempDir {
public:
  TrnTempDir();
  ~TrnTempDir();
  TrnTempDir(const TrnTempDir &) = delete;
  TrnTempDir &operator=(const TrnTempDir &) = delete;
  std::string path(const std::string &name) const
  {
    return dir_ + "/" + name;
  }
  /// Names of the files in the directory, sorted.
  std::vector<std::string> files() const;

private:
  std::string dir_;
};

void trn_write_file(const std::string &path, const std::string &text);
/// Whole file; empty when it cannot be read (and *ok false when given).
std::string trn_read_file(const std::string &path, bool *ok = nullptr);
bool trn_file_exists(const std::string &path);
/// Path of a file of the fixture directory.
std::string trn_data(const std::string &name);
/// Open descriptors of this process.
int trn_open_fds();

/// One line of an FE results file as the results import takes it.
struct FfrLine {
  char kind;
  int node;
  std::vector<double> values;
};

/// Reads an FE results file the way the import does: "%s %d %g %g %g" per line, a node index
/// below num_nodes; every further number of the line is kept too. Fails (ok false) on a line
/// that does not scan or on a node index out of range.
std::vector<FfrLine> trn_read_ffr(const std::string &path, int num_nodes, bool *ok);

/// The lines of a text, without their line ends.
std::vector<std::string> trn_lines(const std::string &text);

/// Directory of the CalculiX test examples (cantilever decks of another program).
extern const char *const kTrnExamples;
/// The decompressed text of a gzip file, through the gzip program (argv, no shell).
bool trn_gunzip(const std::string &path, std::string *text);

/// The nodes and elements of a deck of the other program's input syntax.
struct TrnAbqMesh {
  std::vector<int> node_num; ///< node numbers in order
  std::vector<std::array<double, 3>> xyz;
  std::vector<std::vector<int>> elems; ///< node numbers in the deck's order
};
/// The *NODE and *ELEMENT blocks of a deck of one element type; records may continue on the
/// next line after a trailing comma.
TrnAbqMesh
trn_read_abaqus_mesh(const std::string &text, const std::string &type, int nodes_per_elem);

/// A cantilever of the examples: its file, element type, the neutral file's element kind and
/// the place in that kind of each source node.
struct TrnCantilever {
  const char *deck, *type, *kind;
  std::vector<int> map;
};
extern const TrnCantilever kTrnCantilevers[3];
/// The mesh of a cantilever; false with the reason in *why when the examples are missing.
bool trn_cantilever_mesh(const TrnCantilever &c, TrnAbqMesh *m, std::string *why);
/// Node number to its position in the mesh's node list.
std::map<int, int> trn_node_positions(const TrnAbqMesh &m);
/// The neutral FE file of a mesh of one cantilever: its nodes from 0 in order, its elements
/// with material 0, then the sections extra, then "#END".
std::string trn_fem_of_mesh(const TrnAbqMesh &m, const TrnCantilever &c, const std::string &extra);

#endif
