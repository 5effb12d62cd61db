/*
 * Helpers shared by the translator tests: scratch files, a descriptor count, a strict parser of
 * results lines, and the conversion of gzipped CalculiX decks to neutral FE text. A cantilever
 * deck is unpacked by a gzip child process, split into lines, parsed into node and element lists,
 * and then written out with nodes renumbered from 0 and each element's nodes permuted through the
 * table of its kind. Deck node numbers stay as read until that last step, where a
 * number-to-position map replaces them. Failures come back as a false result, an ok flag or an
 * empty value, so the calling test decides what they mean.
 */
#include "trn_test_util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

TrnTempDir::TrnTempDir()
{
  // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, hence the writable
  // buffer, and dir_ is set only once the directory exists.
  const char *base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/trn_test.XXXXXX";
  if (mkdtemp(templ.data()))
    dir_ = templ;
}

// rmdir removes only an empty directory, so the files go first. Tests should create plain files
// only: unlink does not remove a subdirectory, and the directory would then stay.
TrnTempDir::~TrnTempDir()
{
  for (const std::string &f : files())
    unlink(path(f).c_str());
  rmdir(dir_.c_str());
}

std::vector<std::string>
TrnTempDir::files() const
{
  std::vector<std::string> names;
  if (DIR *d = opendir(dir_.c_str())) {
    while (dirent *e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
        names.emplace_back(e->d_name);
    closedir(d);
  }
  // readdir gives no fixed order; sorting lets a test compare the result with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

void
trn_write_file(const std::string &path, const std::string &text)
{
  FILE *fp = std::fopen(path.c_str(), "wb");
  if (!fp)
    return;
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
}

std::string
trn_read_file(const std::string &path, bool *ok)
{
  std::string text;
  FILE *fp = std::fopen(path.c_str(), "rb");
  // The flag reports the opening alone, which tells an empty file from a missing one.
  if (ok)
    *ok = fp != nullptr;
  if (!fp)
    return text;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
    text.append(buf, n);
  std::fclose(fp);
  return text;
}

bool
trn_file_exists(const std::string &path)
{
  struct stat st {};
  // A directory counts as existing too, since only the success of stat is asked.
  return stat(path.c_str(), &st) == 0;
}

std::string
trn_data(const std::string &name)
{
  return std::string(TRN_TEST_DATA) + "/" + name;
}

int
trn_open_fds()
{
  // Meant for comparing counts before and after a call. Without a readable /proc/self/fd the
  // answer is 0.
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.')
        ++n;
    closedir(d);
    --n; // the directory's own descriptor
  }
  return n;
}

std::vector<FfrLine>
trn_read_ffr(const std::string &path, int num_nodes, bool *ok)
{
  std::vector<FfrLine> lines;
  *ok = false;
  FILE *fp = std::fopen(path.c_str(), "r");
  if (!fp)
    return lines;
  char buf[256];
  bool good = true;
  while (good && std::fgets(buf, sizeof buf, fp)) {
    char kind[256];
    FfrLine l{};
    float v[3];
    // The width 255 keeps the word within kind. The floats in v only repeat the import's scan; the
    // values kept are parsed again below as doubles.
    const int got = std::sscanf(buf, "%255s %d %g %g %g", kind, &l.node, &v[0], &v[1], &v[2]);
    // Kind and node are required and the kind must be a single character; the three numbers may be
    // missing. A bad line ends the reading, and the lines before it are still returned.
    if (got < 2 || std::strlen(kind) != 1 || l.node < 0 || l.node >= num_nodes) {
      good = false;
      break;
    }
    l.kind = kind[0];
    // Every number after the node index, at full precision.
    const char *p = buf;
    // Steps over the kind and the node index: in "S 5 1.5 2" p ends just before " 1.5 2".
    for (int skip = 0; skip < 2; ++skip) {
      while (*p == ' ')
        ++p;
      while (*p && *p != ' ' && *p != '\n')
        ++p;
    }
    char *end = nullptr;
    // strtod leaves end at p when it finds no number, which ends the loop at the line end or at
    // the first other text.
    for (double x = std::strtod(p, &end); end != p; x = std::strtod(p, &end)) {
      l.values.push_back(x);
      p = end;
    }
    lines.push_back(l);
  }
  std::fclose(fp);
  *ok = good;
  return lines;
}

std::vector<std::string>
trn_lines(const std::string &text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  // A final line without a newline is still returned, and a newline at the very end adds no empty
  // line.
  while (std::getline(in, l))
    lines.push_back(l);
  return lines;
}

const char *const kTrnExamples = "/usr/share/doc/calculix-ccx-test/examples/test/";

// The decompressed text of a gzip file, through the gzip program (argv, no shell).
bool
trn_gunzip(const std::string &path, std::string *text)
{
  int fd[2];
  if (pipe(fd) != 0)
    return false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The child gets the pipe's write end as standard output and drops both original descriptors.
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  posix_spawn_file_actions_addclose(&fa, fd[1]);
  char *argv[] = {const_cast<char *>("gzip"), const_cast<char *>("-dc"),
                  const_cast<char *>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "gzip", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its own write end, or the read loop below would never see the end of the
  // data.
  close(fd[1]);
  if (rc != 0) {
    close(fd[0]);
    return false;
  }
  char buf[4096];
  ssize_t n = 0;
  while ((n = read(fd[0], buf, sizeof buf)) > 0)
    text->append(buf, static_cast<size_t>(n));
  close(fd[0]);
  int status = 0;
  // Collects the child so that no zombie stays. Output read before a failure remains in *text, so
  // the result has to be checked.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The *NODE and *ELEMENT blocks of a deck of one element type; records may continue on the
// next line after a trailing comma.
TrnAbqMesh
trn_read_abaqus_mesh(const std::string &text, const std::string &type, int nodes_per_elem)
{
  TrnAbqMesh m;
  enum { None, Node, Element } block = None;
  // Numbers of the element being collected; they outlive a line because a 20-node element needs 21
  // numbers, more than one line may hold.
  std::vector<int> pending;
  for (const std::string &raw : trn_lines(text)) {
    std::string l = raw;
    if (l.rfind("**", 0) == 0)
      continue;
    if (l[0] == '*') {
      std::string up;
      for (char c : l)
        if (c != ' ')
          up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Blanks are gone and letters are upper case here, so "*Element, type=C3D8" reads
      // "*ELEMENT,TYPE=C3D8". Requiring the comma keeps "*NODE PRINT" or "*NODE FILE" from opening
      // a node block.
      block = up.rfind("*NODE,", 0) == 0 || up == "*NODE" ? Node
              : up.rfind("*ELEMENT,", 0) == 0 && up.find("TYPE=" + type) != std::string::npos
                  ? Element
                  : None;
      continue;
    }
    for (char &c : l)
      if (c == ',')
        c = ' ';
    std::istringstream in(l);
    if (block == Node) {
      int num = 0;
      std::array<double, 3> p{0, 0, 0};
      in >> num >> p[0] >> p[1];
      in >> p[2]; // a missing trailing coordinate is zero
      // Running out of text is accepted and leaves the missing coordinate at 0; stopping at
      // something that is not a number drops the line.
      if (in.fail() && !in.eof())
        continue;
      m.node_num.push_back(num);
      m.xyz.push_back(p);
    } else if (block == Element) {
      int v = 0;
      while (in >> v)
        pending.push_back(v);
      // The first number is the element's own and is dropped; the rest are its nodes.
      if (static_cast<int>(pending.size()) == nodes_per_elem + 1) {
        m.elems.emplace_back(pending.begin() + 1, pending.end());
        pending.clear();
      }
    }
  }
  return m;
}

// The file's node j of each kind is the deck's node j' with deck_map[j'] = j; the deck orders
// nodes as the source decks do, so the source order maps through the same table.
const TrnCantilever kTrnCantilevers[3] = {
    {"beam8p.inp.gz", "C3D8", "Brick1I", {1, 5, 4, 0, 3, 7, 6, 2}},
    {"beam20p.inp.gz", "C3D20", "Brick2I", {1,  5, 4,  0,  3,  7, 6,  2,  17, 10,
                                            16, 8, 19, 11, 18, 9, 13, 15, 14, 12}},
    {"beam10p.inp.gz", "C3D10", "Tet2I", {0, 1, 3, 2, 4, 8, 9, 6, 5, 7}},
};

// The table's length gives the nodes per element (8, 20 or 10). A failing gzip reports the same
// reason as a missing deck.
bool
trn_cantilever_mesh(const TrnCantilever &c, TrnAbqMesh *m, std::string *why)
{
  const std::string src = std::string(kTrnExamples) + c.deck;
  std::string text;
  if (!trn_file_exists(src) || !trn_gunzip(src, &text)) {
    *why = "the CalculiX test examples are not installed: " + src;
    return false;
  }
  *m = trn_read_abaqus_mesh(text, c.type, static_cast<int>(c.map.size()));
  return true;
}

// If a node number occurs twice, the later position wins.
std::map<int, int>
trn_node_positions(const TrnAbqMesh &m)
{
  std::map<int, int> index;
  for (size_t i = 0; i < m.node_num.size(); ++i)
    index[m.node_num[i]] = static_cast<int>(i);
  return index;
}

// The elements must have as many nodes as the table of c has entries. A non-empty extra must end
// with a newline, because "#END" is appended directly to it.
std::string
trn_fem_of_mesh(const TrnAbqMesh &m, const TrnCantilever &c, const std::string &extra)
{
  const int nn = static_cast<int>(c.map.size());
  const std::map<int, int> index = trn_node_positions(m);
  std::string fem = "#CNT\n" + std::to_string(m.xyz.size()) + " " + std::to_string(m.elems.size()) +
                    " 0 0\n#ND\n";
  char line[256];
  for (size_t i = 0; i < m.xyz.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.9g %.9g %.9g\n", i, m.xyz[i][0], m.xyz[i][1],
                  m.xyz[i][2]);
    fem += line;
  }
  fem += "#EL\n";
  for (size_t e = 0; e < m.elems.size(); ++e) {
    fem += std::to_string(e) + " " + c.kind + " 0 " + std::to_string(nn) + "\n";
    std::vector<int> file_nodes(static_cast<size_t>(nn));
    // Deck node j goes to place map[j]: for C3D8 the first deck node lands in place 1 and the
    // fourth in place 0. at() throws when an element names a node the deck did not define.
    for (int j = 0; j < nn; ++j)
      file_nodes[static_cast<size_t>(c.map[static_cast<size_t>(j)])] =
          index.at(m.elems[e][static_cast<size_t>(j)]);
    for (int v : file_nodes) {
      std::snprintf(line, sizeof line, "%10d", v);
      fem += line;
    }
    fem += "\n";
  }
  fem += extra;
  fem += "#END\n";
  return fem;
}
