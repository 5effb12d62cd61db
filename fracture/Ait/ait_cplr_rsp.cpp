// The coupler's response files read back into the analysis interface: node displacements and
// rotations, stress resultants extrapolated from the integration points to the element nodes,
// and the stress intensity factors of the shell-crack tips.
#include "Ait/ait_int.h"

#include "Dgb/dgb_Message.h"
#include "Gas/gas_crk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Host/host_dialogs.h"
#include "Odcp/odc_object.h"
#include "Utl/utl_echo.h"
#include "Utl/utlfile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kKeyRoom = 40;   // key words of at most 39 characters
constexpr int kNameRoom = 80;  // case and crack names of at most 79 characters
constexpr int kNumRoom = 64;   // a number is never longer
constexpr int kResultants = 9; // Nuu, Nvv, Nuv, Muu, Mvv, Muv, Qu, Qv, effective stress ratio

// One whitespace-delimited word into out; false at the end of the file or for a word that does
// not fit (the whole word is consumed either way).
bool
read_word(FILE *fp, char *out, size_t room)
{
  int c = std::getc(fp);
  while (c != EOF && std::isspace(c))
    c = std::getc(fp);
  if (c == EOF)
    return false;
  size_t n = 0;
  bool fits = true;
  while (c != EOF && !std::isspace(c)) {
    if (n + 1 < room)
      out[n++] = static_cast<char>(c);
    else
      fits = false;
    c = std::getc(fp);
  }
  out[n] = '\0';
  return fits;
}

// One number word converted by parse, which must take all of it; false otherwise.
template <class Parse>
bool
read_number(FILE *fp, Parse parse)
{
  char word[kNumRoom];
  if (!read_word(fp, word, sizeof word))
    return false;
  errno = 0;
  char *end = nullptr;
  const bool in_range = parse(word, &end);
  return end != word && *end == '\0' && errno != ERANGE && in_range;
}

bool
read_int(FILE *fp, int *v)
{
  long x = 0;
  if (!read_number(fp, [&](const char *w, char **end) {
        x = std::strtol(w, end, 10);
        return x >= INT_MIN && x <= INT_MAX;
      }))
    return false;
  *v = static_cast<int>(x);
  return true;
}

bool
read_float(FILE *fp, float *v)
{
  float x = 0;
  if (!read_number(fp, [&](const char *w, char **end) {
        x = std::strtof(w, end);
        return std::isfinite(x);
      }))
    return false;
  *v = x;
  return true;
}

// The reads of one section: a value that cannot be read is reported with the section's name
// and fails the section, so that nothing half-read is stored.
struct SectionReader {
  FILE *fp;
  const char *fn;

  bool failed() const
  {
    std::printf("ioFSCANF1 macro failed in %s().\n", fn);
    return false;
  }
  bool name(char *out)
  {
    return read_word(fp, out, kNameRoom) || failed();
  }
  bool integer(int *v)
  {
    return read_int(fp, v) || failed();
  }
  bool count(int *v)
  {
    return (read_int(fp, v) && *v >= 0) || failed();
  }
  bool values(float *v, int n)
  {
    for (int i = 0; i < n; i++)
      if (!read_float(fp, &v[i]))
        return failed();
    return true;
  }
};

aitElem
ait_elem_of_stags(int stags_num)
{
  int el = 0;
  OdcSendMsg(AitAO(), "mapAitElNum", stags_num, OdcPtrToArg(&el), 0, 0, 0, 0);
  return el;
}

// One block of integration-point groups turned into resultants at the element's nodes:
// node[j][c] for the n nodes of a triangle (n = 3) or a quadrilateral (n = 4).
void
block_to_nodes(const float pts[][kResultants], AitCoreTopologyType topo, float node[][kResultants])
{
  for (int c = 0; c < kResultants; c++) {
    const int n = topo == aitTRIANGLE ? 3 : 4;
    float in[4], out[4];
    for (int i = 0; i < n; i++)
      in[i] = pts[i][c];
    if (topo == aitTRIANGLE)
      ExtrapolateT3ToNodes(in, out);
    else
      ExtrapolateQ4ToNodes(in, out);
    for (int j = 0; j < n; j++)
      node[j][c] = out[j];
  }
}

// The parts of a response name "fs.rsp.cp...": the first and the third; empty when missing.
void
split_response_name(const std::string &name, std::string *fs, std::string *cp)
{
  const size_t d1 = name.find('.');
  *fs = name.substr(0, d1);
  cp->clear();
  if (d1 == std::string::npos)
    return;
  const size_t d2 = name.find('.', d1 + 1);
  if (d2 == std::string::npos)
    return;
  const size_t d3 = name.find('.', d2 + 1);
  *cp = name.substr(d2 + 1, d3 == std::string::npos ? std::string::npos : d3 - d2 - 1);
}

// The sections up to "cpEND"; 1 when it was reached.
int
read_sections(FILE *fp)
{
  char key[kKeyRoom];
  while (read_word(fp, key, sizeof key)) {
    if (std::strcmp(key, "cpEND") == 0)
      return 1;
    if (std::strcmp(key, "ConsistencyBEGIN") == 0) {
      if (!ait_chkSTAGSconsistency(fp)) {
        std::printf("---->Response file is inconsistent with VELDRIX database.\n");
        return 0;
      }
    } else if (std::strcmp(key, "DspBEGIN") == 0) {
      if (!ait_readSTAGSdsp(fp))
        return 0;
      utl_echo_printf("---->Displacement field mapped into VELDRIX.\n");
    } else if (std::strcmp(key, "SrsBEGIN") == 0) {
      if (!ait_readSTAGSsrs(fp))
        return 0;
      utl_echo_printf("---->Stress resultant field mapped into VELDRIX.\n");
    } else if (std::strcmp(key, "SifBEGIN") == 0) {
      if (!ait_readSTAGSsif(fp))
        return 0;
      utl_echo_printf("---->Stress intensity factors mapped into VELDRIX.\n");
    } else {
      return 0;
    }
  }
  return 0;
}

} // namespace

int
STAGS_ioError(int reading, const char *function, const char *text)
{
  std::printf("%s\n", reading ? "ERROR: Unsuccessful reading of STAGS file."
                              : "ERROR: Unsuccessful writing of STAGS file.");
  std::printf("       Error occurred in %s().\n", function ? function : "");
  std::printf("       Error relates to: %s\n", text ? text : "");
  return 0;
}

int
AbortFileRead(const char *kind)
{
  const char *lines[] = {" Current VELDRIX model differs from the one",
                         " which produced the COUPLER model.", " ",
                         " Hit Ok to continue reading the file", nullptr};
  const char *labels[] = {"Ok", "Cancel", nullptr};
  if (DgbBlockingMessage(lines, labels) == 1) {
    utl_echo_printf("Aborting read of %s file.\n", kind);
    return 1;
  }
  utl_echo_printf("   Continuing to read %s file.\n", kind);
  return 0;
}

void
ExtrapolateT3ToNodes(const float *points, float *nodes)
{
  for (int i = 0; i < 3; i++)
    nodes[i] = points[i];
}

void
ExtrapolateQ4ToNodes(const float *points, float *nodes)
{
  // Bilinear extrapolation from the 2 x 2 Gauss points (at +-1/sqrt(3)) to the corners; the
  // file lists the points in the order of corners 1, 4, 2, 3.
  const float a = 1.0f + std::sqrt(3.0f) / 2.0f;
  const float b = 1.0f - std::sqrt(3.0f) / 2.0f;
  const float r[4] = {points[0], points[2], points[3], points[1]};
  for (int k = 0; k < 4; k++)
    nodes[k] = a * r[k] - 0.5f * r[(k + 1) % 4] + b * r[(k + 2) % 4] - 0.5f * r[(k + 3) % 4];
}

int
ait_chkSTAGSconsistency(FILE *fp)
{
  SectionReader in{fp, "ait_chkSTAGSconsistency"};
  char name[kNameRoom];
  int n = 0;
  if (!in.name(name) || !in.count(&n))
    return 0;
  for (int e = 0; e < n; e++) {
    int stags_num = 0, m = 0;
    if (!in.integer(&stags_num) || !in.count(&m))
      return 0;
    // The entry is compared as it is read, so any node count is taken.
    int count = 0, nodes[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(ait_elem_of_stags(stags_num), &count, nodes) != 1 || count != m)
      return 0;
    for (int j = 0; j < m; j++) {
      int node = 0;
      if (!in.integer(&node) || node != nodes[j])
        return 0;
    }
  }
  return 1;
}

int
ait_readSTAGSdsp(FILE *fp)
{
  static constexpr const char *kFn = "ait_readSTAGSdsp";
  SectionReader in{fp, kFn};
  char name[kNameRoom];
  if (!in.name(name))
    return 0;
  int n = 0;
  if (!read_int(fp, &n))
    return STAGS_ioError(1, kFn, "Cannot read num_nodes");
  int num_nodes = 0;
  AitGetNumNodes(&num_nodes);
  if (n != num_nodes)
    return STAGS_ioError(1, kFn, "num_ait_nodes != num_nodes from file");
  static constexpr int kSlots[6] = {0, 1, 2, 3, 4, 5};
  for (int i = 0; i < n; i++) {
    int node = 0;
    float v[6];
    if (!in.integer(&node) || !in.values(v, 6))
      return 0;
    if (AitDefineNodeResponse(node, 6, kSlots, v) != 1)
      return STAGS_ioError(1, kFn, "AitDefineNodeResponse() failed");
  }
  return 1;
}

int
ait_readSTAGSsrs(FILE *fp)
{
  static constexpr const char *kFn = "ait_readSTAGSsrs";
  SectionReader in{fp, kFn};
  char name[kNameRoom];
  if (!in.name(name))
    return 0;
  int nn = 0, ne = 0;
  if (!read_int(fp, &nn) || !read_int(fp, &ne))
    return STAGS_ioError(1, kFn, "Cannot read num_nodes & num_elems");
  int num_nodes = 0, num_elems = 0;
  AitGetNumNodes(&num_nodes);
  AitGetNumElements(&num_elems);
  if (nn != num_nodes || ne != num_elems)
    return STAGS_ioError(1, kFn, "total # nodes/elems inconsistent in model and file");
  static constexpr int kSlots[kResultants] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int e = 0; e < ne; e++) {
    int stags_num = 0;
    if (!in.integer(&stags_num))
      return 0;
    const aitElem el = ait_elem_of_stags(stags_num);
    int n = 0, conn[AIT_MAX_ELEM_NODES] = {};
    if (AitGetConnectivity(el, &n, conn) != 1)
      return 0;
    AitCoreTopologyType topo = static_cast<AitCoreTopologyType>(-1);
    AitGetCoreTopology(el, &topo);
    float node[5][kResultants] = {};
    float pts[4][kResultants];
    int p = 0;
    if (n == 5) {
      // A transition element: two quadrilateral blocks that share the mid-edge node 5.
      float half[2][4][kResultants];
      for (int blk = 0; blk < 2; blk++) {
        if (!in.count(&p))
          return 0;
        if (p != 4)
          return STAGS_ioError(1, kFn, "inconsistency btn. local FS elem num and file elem num");
        if (!in.values(&pts[0][0], 4 * kResultants))
          return 0;
        block_to_nodes(pts, aitQUADRILATERAL, half[blk]);
      }
      for (int c = 0; c < kResultants; c++) {
        node[0][c] = half[0][0][c];
        node[1][c] = half[0][1][c];
        node[2][c] = half[1][2][c];
        node[3][c] = half[1][3][c];
        node[4][c] = (half[0][3][c] + half[1][0][c]) / 2.0f;
      }
    } else {
      if (!in.count(&p))
        return 0;
      if (p != n)
        return STAGS_ioError(1, kFn, "inconsistency btn. local FS elem num and file elem num");
      // Only the linear shapes have a point rule here; the tables are built linear.
      if (!((topo == aitTRIANGLE && n == 3) || (topo == aitQUADRILATERAL && n == 4)))
        return STAGS_ioError(1, kFn, "element not triangle or quad");
      if (!in.values(&pts[0][0], p * kResultants))
        return 0;
      block_to_nodes(pts, topo, node);
    }
    for (int j = 0; j < n; j++)
      if (AitDefineElemResponse(el, j, kResultants, kSlots, node[j]) != 1)
        return STAGS_ioError(1, kFn, "AitDefineElemResponse() failed");
  }
  return 1;
}

int
ait_readSTAGSsif(FILE *fp)
{
  static constexpr const char *kFn = "ait_readSTAGSsif";
  SectionReader in{fp, kFn};
  char name[kNameRoom];
  int ncracks = 0;
  if (!in.name(name) || !in.count(&ncracks))
    return 0;
  for (int k = 0; k < ncracks; k++) {
    if (!in.name(name))
      return 0;
    OdcObject crack = 0;
    if (gas_GetCRKFromName(name, &crack) != gasTrue || !crack)
      return STAGS_ioError(1, kFn, "Cannot get crack object from given name");
    int t = 0;
    if (!in.integer(&t))
      return 0;
    if (t != static_cast<int>(OdcSendMsg(crack, "numTips", 0, 0, 0, 0, 0, 0)))
      return STAGS_ioError(1, kFn, "Num tips of FS crack != num tips in file");
    for (int i = 0; i < t; i++) {
      int tip = 0;
      float k4[4];
      if (!in.integer(&tip) || !in.values(k4, 4))
        return 0;
      // The tip number names a crack end; the crack refuses any other.
      if (OdcSendMsg(crack, "setSif", tip, OdcPtrToArg(k4), 0, 0, 0, 0) == 0)
        return STAGS_ioError(1, kFn, "Tip number of FS crack not found");
    }
  }
  return 1;
}

int
ait_get_solution(AnalysisPart *ao)
{
  int num = 0;
  char **list = UtlFileListNew("*.rsp.*", "cplr", &num);
  if (!list)
    return 0;
  // The last entry is "cancel".
  const int pick = BlockingSelector(list);
  if (pick < 0 || pick >= num - 1) {
    UtlFileListFree(list);
    return 0;
  }
  const std::string picked = list[pick];
  UtlFileListFree(list);
  FILE *fp = nullptr;
  if (!OpenFile(picked.c_str(), "cplr", "r", &fp))
    return 0;
  int tag = 0;
  if (!read_int(fp, &tag)) {
    std::printf("ioFSCANF1 macro failed in %s().\n", "getSolution");
    std::fclose(fp);
    return 0;
  }
  if (tag != ao->fs_tag && AbortFileRead("response set")) {
    std::fclose(fp);
    return 0;
  }
  AitSetGblAnalParams(0, 2);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  if (!AitSTAGInitialize(aitSET)) {
    std::fclose(fp);
    return 0;
  }
  const int reached_end = read_sections(fp);
  AitSTAGDone();
  if (!reached_end) {
    std::fclose(fp);
    return 0;
  }
  std::string fs, cp;
  split_response_name(picked, &fs, &cp);
  int type = 2;
  gbl_vldrcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  std::snprintf(ao->fs_model, sizeof ao->fs_model, "%s", fs.c_str());
  char file_name[160];
  std::snprintf(file_name, sizeof file_name, "FS:%s;CP:%s", fs.c_str(), cp.c_str());
  gbl_vldrcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>(file_name), 0);
  gbl_vldrcurr(SET_INTERP_ORDER, 0, 0);
  std::fclose(fp);
  return 1;
}
