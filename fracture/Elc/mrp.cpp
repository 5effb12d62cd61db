// The result-mesh record and its file (".mrp", binary or ASCII): writing, reading both versions,
// release, and the response codes and element and node lookups.
#include "Elc/mrp.h"

#include "Elc/elc_int.h"
#include "Pos/pos.h"

#include "Att/AttIo.h"
#include "Utl/hash.h"
#include "Utl/kdtree.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Longest header text a record may carry (binary length; an ASCII line holds one less).
constexpr int kMaxHeader = 80;
// Stands for the remaining bytes of a stream that cannot tell its end (a pipe).
constexpr long kUnknownRemaining = 1L << 30;

// Entries start as zeros and null pointers; mrpFreeRep relies on that when a read stops halfway
// through a record.
template <class T>
T *
new_array(long n)
{
  return static_cast<T *>(utl_calloc(static_cast<size_t>(n), sizeof(T)));
}

void
free_if(void *p)
{
  if (p)
    utl_free(p);
}

// One record's stream: values one by one in either form. The first failure is reported once,
// on standard output, and every later value is skipped.
struct Io {
  FILE *fp;
  bool ascii;
  const char *routine;
  bool ok = true;
  // Offset of the stream's end for room_for; a negative value means unknown, and counts are then
  // held only against kUnknownRemaining.
  long end = -1;

  // Returns false in each case, so that a failed call can be turned into the method's result with
  // "|| fail(...)".
  bool fail(const char *macro)
  {
    if (ok)
      printf("%s macro failed in %s().\n", macro, routine);
    ok = false;
    return false;
  }

  bool put_int(int v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIOut(reinterpret_cast<const char *>(&v), AttInt_desc) || fail("ioFPRINTF1");
    // The lowest byte goes first whatever the byte order of the machine: 258 is written as 2, 1,
    // 0, 0. get_int puts the bytes together in the same order.
    unsigned char b[4];
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++)
      b[i] = static_cast<unsigned char>(u >> (8 * i));
    return fwrite(b, 1, 4, fp) == 4 || fail("ioWRITE");
  }

  bool put_float(float v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIOut(reinterpret_cast<const char *>(&v), AttFloat_desc) || fail("ioFPRINTF1");
    uint32_t u;
    // The bits are copied, not converted: 1.0f travels as the integer 0x3F800000, and get_float
    // turns that pattern back into the same float.
    std::memcpy(&u, &v, 4);
    return put_int(static_cast<int>(u));
  }

  bool get_int(int *v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIIn(reinterpret_cast<char *>(v), AttInt_desc) || fail("ioFSCANF1");
    unsigned char b[4];
    if (fread(b, 1, 4, fp) != 4)
      return fail("ioREAD");
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
      u |= static_cast<uint32_t>(b[i]) << (8 * i);
    *v = static_cast<int32_t>(u);
    return true;
  }

  bool get_float(float *v)
  {
    if (!ok)
      return false;
    if (ascii)
      return AttASCIIIn(reinterpret_cast<char *>(v), AttFloat_desc) || fail("ioFSCANF1");
    int bits;
    if (!get_int(&bits))
      return false;
    std::memcpy(v, &bits, 4);
    return true;
  }

  // Whether count records of at least min_values values each can still be in the file.
  bool room_for(long count, long min_values)
  {
    // In binary form 1000 bytes left and 4 values per record give 1000 / 16 = 62 records at most;
    // in ASCII form 1000 / 8 = 125. Dividing what is left avoids a product with an unchecked
    // count, which could overflow.
    long left = kUnknownRemaining;
    const long pos = end < 0 ? -1 : ftell(fp);
    if (pos >= 0)
      left = end - pos;
    // A value takes four bytes, or a character and its line end.
    const long per = (ascii ? 2 : 4) * min_values;
    return count <= left / per;
  }
};

// Measures by seeking to the end and back, so the read position is unchanged on success; -1 when
// the stream cannot seek.
long
stream_end(FILE *fp)
{
  const long pos = ftell(fp);
  if (pos < 0 || fseek(fp, 0, SEEK_END) != 0)
    return -1;
  const long end = ftell(fp);
  if (fseek(fp, pos, SEEK_SET) != 0)
    return -1;
  return end;
}

bool
write_header(Io &io, const char *text)
{
  if (io.ascii)
    return fprintf(io.fp, "%s\n", text) >= 0 || io.fail("ioFPRINTF1");
  const int n = static_cast<int>(strlen(text));
  return (io.put_int(n) &&
          fwrite(text, 1, static_cast<size_t>(n), io.fp) == static_cast<size_t>(n)) ||
         io.fail("ioWRITE");
}

// The header must begin with "%+"; a longer line than the limit is refused, since its rest
// would be read as values.
bool
read_header(Io &io, char text[kMaxHeader + 1])
{
  text[0] = '\0';
  if (io.ascii) {
    // Room for a line of kMaxHeader - 1 characters and its line end.
    if (!fgets(text, kMaxHeader + 1, io.fp))
      return false;
    const size_t n = strlen(text);
    if (n > 0 && text[n - 1] == '\n')
      text[n - 1] = '\0';
    else if (!feof(io.fp))
      return false;
  } else {
    int n;
    if (!io.get_int(&n) || n < 0 || n > kMaxHeader)
      return false;
    if (fread(text, 1, static_cast<size_t>(n), io.fp) != static_cast<size_t>(n))
      return io.fail("ioREAD");
    text[n] = '\0';
  }
  return strncmp(text, "%+", 2) == 0;
}

// "[tol=%f]" of the headers that mrpWrite writes; 0 when none stands there.
float
header_tol(const char *text)
{
  const char *open = strchr(text, '[');
  // The four characters after the bracket are skipped without being compared. From
  // "[tol=0.001000]" the scan starts at "0.001000]" and stops at the closing bracket, giving
  // 0.001.
  float tol = 0;
  if (open && strlen(open + 1) >= 4 && sscanf(open + 1 + 4, "%f", &tol) != 1)
    tol = 0;
  return tol;
}

// Counts and arrays of a record being read: the arrays are in the handle from the moment they
// are made, so that mrpFreeRep releases whatever a failure leaves.
bool
read_elements(Io &io, elcHandle *m, int ne)
{
  // The count is set together with the array, so that mrpFreeRep visits each entry; entries not
  // reached still have a null connectivity.
  m->elem_info = new_array<elcElemInfo>(ne);
  m->num_elems = ne;
  for (int i = 0; i < ne && io.ok; i++) {
    elcElemInfo &e = m->elem_info[i];
    int type = 0, nn = 0;
    io.get_int(&e.elem_num);
    io.get_int(&e.mat_num);
    io.get_int(&type);
    io.get_int(&nn);
    if (!io.ok)
      return false;
    // The type is used as an index into elem_class by the value queries, and nn sizes an
    // allocation, so both are checked before use.
    if (type < NO_ELEMENT || type > T10 || nn < 0 || nn > MRP_MAX_ELEM_NODES)
      return false;
    e.elem_type = static_cast<Mesh_type>(type);
    if (nn > 0) {
      e.connectivity = new_array<int>(nn);
      e.num_nodes = nn;
    }
    for (int k = 0; k < nn; k++)
      io.get_int(&e.connectivity[k]);
  }
  return io.ok;
}

bool
read_nodes(Io &io, elcHandle *m, int nn)
{
  m->node_info = new_array<elcNodeInfo>(nn);
  m->num_nodes = nn;
  for (int i = 0; i < nn && io.ok; i++) {
    elcNodeInfo &n = m->node_info[i];
    io.get_int(&n.node_num);
    io.get_float(&n.coords.x);
    io.get_float(&n.coords.y);
    io.get_float(&n.coords.z);
  }
  return io.ok;
}

bool
read_counts(Io &io, int *c, int n)
{
  for (int i = 0; i < n; i++)
    if (!io.get_int(&c[i]))
      return false;
  return true;
}

// The two layouts differ after the counts; old selects that of model files 2.0 and 2.1.
int
read_record(FILE *fp, int ascii, elcHandle **mrep, bool old)
{
  // The caller gets the handle before the first read, since each early return below leaves the
  // release to it.
  elcHandle *m = new_array<elcHandle>(1);
  *mrep = m;
  Io io{fp, ascii != 0, "mrpRead"};
  io.end = stream_end(fp);
  // AttASCIIIn takes no stream argument; the one to read from has to be set before the first
  // value.
  if (io.ascii)
    AttSetInfile(fp);
  char text[kMaxHeader + 1];
  if (!read_header(io, text))
    return 0;
  m->tol = header_tol(text);

  // The old layout has four counts; the crack count and extrapolate then stay 0, and the crack
  // block below is passed over.
  int c[6] = {0, 0, 0, 0, 0, 0};
  if (!read_counts(io, c, old ? 4 : 6))
    return 0;
  const int ne = c[0], nn = c[1], fvn = c[2], fve = c[3], nc = c[4];
  if (ne <= 0 || nn <= 0)
    return 0;
  // These counts size the arrays below, so they are checked first. The least an element takes is 4
  // values (number, material, type, node count), a node takes 4 (number, three coordinates) and a
  // crack element 2; a damaged count beyond what the file can hold is refused before it leads to a
  // huge allocation.
  if (fvn < 0 || fvn > MRP_MAX_NODE_VALUES || fve < 0 || fve > MRP_MAX_ELEM_VALUES || nc < 0 ||
      !io.room_for(ne, 4) || !io.room_for(nn, 4) || !io.room_for(nc, 2))
    return 0;
  m->num_fvs_per_node = fvn;
  m->num_fvs_per_elem = fve;
  m->extrapolate = c[5];

  if (!read_elements(io, m, ne) || !read_nodes(io, m, nn))
    return 0;

  if (fvn > 0) {
    m->node_resp_code = new_array<int>(fvn);
    if (!old)
      for (int k = 0; k < fvn; k++)
        io.get_int(&m->node_resp_code[k]);
    m->node_resp = new_array<elcNodeResp>(nn);
    for (int i = 0; i < nn && io.ok; i++) {
      elcNodeResp &r = m->node_resp[i];
      r.resp_value = new_array<float>(fvn);
      // Records stand in the order of the node entries; the node number is stored but not used to
      // match them.
      io.get_int(&r.node_num);
      io.get_int(&r.real_resp);
      for (int k = 0; k < fvn; k++) {
        // The old layout repeats the codes in every record; the last record's stand.
        if (old)
          io.get_int(&m->node_resp_code[k]);
        io.get_float(&r.resp_value[k]);
      }
    }
  }

  if (fve > 0 && io.ok) {
    m->elem_resp_code = new_array<int>(fve);
    if (!old)
      for (int k = 0; k < fve; k++)
        io.get_int(&m->elem_resp_code[k]);
    m->elem_resp = new_array<elcElemResp>(ne);
    for (int i = 0; i < ne && io.ok; i++) {
      elcElemResp &r = m->elem_resp[i];
      int en = 0;
      io.get_int(&r.elem_num);
      io.get_int(&en);
      if (old) {
        r.real_resp = 1;
        for (int k = 0; k < fve; k++)
          io.get_int(&m->elem_resp_code[k]);
      } else {
        io.get_int(&r.real_resp);
      }
      if (!io.ok || en < 0 || en > MRP_MAX_ELEM_NODES)
        return 0;
      if (en > 0) {
        r.resp_value = new_array<float *>(en);
        // num_nodes is set only once the zeroed row table exists, so mrpFreeRep can walk it even
        // if a later row was not made.
        r.num_nodes = en;
      }
      for (int j = 0; j < en; j++) {
        r.resp_value[j] = new_array<float>(fve);
        for (int k = 0; k < fve; k++)
          io.get_float(&r.resp_value[j][k]);
      }
    }
  }

  if (nc > 0 && io.ok) {
    m->crk_elems = new_array<int>(nc);
    m->crk_elem_flags = new_array<int>(nc);
    m->num_crk_elems = nc;
    for (int i = 0; i < nc && io.ok; i++) {
      io.get_int(&m->crk_elems[i]);
      io.get_int(&m->crk_elem_flags[i]);
      // A crack element is an index into the elements.
      if (io.ok && (m->crk_elems[i] < 0 || m->crk_elems[i] >= ne))
        return 0;
    }
  }
  if (!io.ok)
    return 0;
  if (!old && fvn < 1 && fve < 1)
    utl_echo_printf("MRP has no response data or field values!\n");
  return 1;
}

} // namespace

// The inner arrays go before the tables that point to them. num_nodes bounds both node tables and
// num_elems both element tables, so neither count may change without the arrays.
void
mrpFreeRep(elcHandle *mrp)
{
  if (!mrp)
    return;
  free_if(mrp->node_info);
  free_if(mrp->node_resp_code);
  if (mrp->node_resp) {
    for (int i = 0; i < mrp->num_nodes; i++)
      free_if(mrp->node_resp[i].resp_value);
    utl_free(mrp->node_resp);
  }
  if (mrp->elem_info) {
    for (int i = 0; i < mrp->num_elems; i++)
      free_if(mrp->elem_info[i].connectivity);
    utl_free(mrp->elem_info);
  }
  free_if(mrp->elem_resp_code);
  if (mrp->elem_resp) {
    for (int i = 0; i < mrp->num_elems; i++) {
      elcElemResp &r = mrp->elem_resp[i];
      if (!r.resp_value)
        continue;
      for (int j = 0; j < r.num_nodes; j++)
        free_if(r.resp_value[j]);
      utl_free(r.resp_value);
    }
    utl_free(mrp->elem_resp);
  }
  free_if(mrp->crk_elems);
  free_if(mrp->crk_elem_flags);
  if (mrp->hash_created)
    HashFree(mrp->hash);
  if (mrp->kdtree_created)
    kdtree_free(mrp->kdtree);
  mrp->hash_created = 0;
  mrp->kdtree_created = 0;
  utl_free(mrp);
}

int
mrpWrite(FILE *fp, int ascii, elcHandle *mrep)
{
  Io io{fp, ascii != 0, "mrpWrite"};
  if (io.ascii)
    AttSetOutfile(fp);
  char text[kMaxHeader + 1];
  // The text fits in both forms: 28 characters before the number, at most 47 for the largest float
  // with a sign, and the bracket make 76, below the 79 an ASCII header line may have. The value
  // keeps six decimals.
  snprintf(text, sizeof text, "%%+ Creator: mrpWrite() [tol=%f]", mrep->tol);
  if (!write_header(io, text))
    return 0;

  // Entries numbered -1 are left out; the counts and the crack-element indices are those of
  // the entries written, so that the file reads back as written.
  const int nn = mrep->node_info ? mrep->num_nodes : 0;
  const int ne = mrep->elem_info ? mrep->num_elems : 0;
  // elem_pos gives the position of an element among those written, -1 for one left out. With
  // elements numbered 10, -1, 12 it becomes 0, -1, 1, and a crack element with index 2 is written
  // as index 1.
  std::vector<int> nodes, elem_pos(static_cast<size_t>(ne > 0 ? ne : 0), -1), elems;
  for (int i = 0; i < nn; i++)
    if (mrep->node_info[i].node_num != -1)
      nodes.push_back(i);
  for (int i = 0; i < ne; i++)
    if (mrep->elem_info[i].elem_num != -1) {
      elem_pos[i] = static_cast<int>(elems.size());
      elems.push_back(i);
    }
  std::vector<std::pair<int, int>> cracks;
  // Collected ahead of the output because their number stands among the counts; an entry whose
  // index is out of range or whose element is left out is dropped.
  for (int i = 0; mrep->crk_elems && mrep->crk_elem_flags && i < mrep->num_crk_elems; i++) {
    const int e = mrep->crk_elems[i];
    if (e >= 0 && e < ne && elem_pos[e] >= 0)
      cracks.emplace_back(elem_pos[e], mrep->crk_elem_flags[i]);
  }
  const int fvn = mrep->num_fvs_per_node, fve = mrep->num_fvs_per_elem;
  io.put_int(static_cast<int>(elems.size()));
  io.put_int(static_cast<int>(nodes.size()));
  io.put_int(fvn);
  io.put_int(fve);
  io.put_int(static_cast<int>(cracks.size()));
  io.put_int(mrep->extrapolate);
  if (elems.empty() || nodes.empty()) {
    if (io.ok && (fflush(fp) != 0 || ferror(fp)))
      io.fail(io.ascii ? "ioFPRINTF1" : "ioWRITE");
    return io.ok ? 1 : 0;
  }

  for (int i : elems) {
    const elcElemInfo &e = mrep->elem_info[i];
    io.put_int(e.elem_num);
    io.put_int(e.mat_num);
    io.put_int(e.elem_type);
    const int n = e.connectivity ? e.num_nodes : 0;
    io.put_int(n);
    for (int k = 0; k < n; k++)
      io.put_int(e.connectivity[k]);
  }
  for (int i : nodes) {
    const elcNodeInfo &n = mrep->node_info[i];
    io.put_int(n.node_num);
    io.put_float(n.coords.x);
    io.put_float(n.coords.y);
    io.put_float(n.coords.z);
  }
  // fvn has already been written, so each node must supply that many values; missing codes and
  // values go out as 0 to keep the reader in step.
  if (fvn > 0) {
    for (int k = 0; k < fvn; k++)
      io.put_int(mrep->node_resp_code ? mrep->node_resp_code[k] : 0);
    for (int i : nodes) {
      const elcNodeResp *r = mrep->node_resp ? &mrep->node_resp[i] : nullptr;
      io.put_int(r ? r->node_num : mrep->node_info[i].node_num);
      io.put_int(r ? r->real_resp : 0);
      for (int k = 0; k < fvn; k++)
        io.put_float(r && r->resp_value ? r->resp_value[k] : 0.0f);
    }
  }
  if (fve > 0) {
    for (int k = 0; k < fve; k++)
      io.put_int(mrep->elem_resp_code ? mrep->elem_resp_code[k] : 0);
    for (int i : elems) {
      const elcElemResp *r = mrep->elem_resp ? &mrep->elem_resp[i] : nullptr;
      // An element without values writes 0 nodes and no rows, while a single missing row is filled
      // with zeros because n already counts it.
      const int n = r && r->resp_value ? r->num_nodes : 0;
      io.put_int(r ? r->elem_num : mrep->elem_info[i].elem_num);
      io.put_int(n);
      io.put_int(r ? r->real_resp : 0);
      for (int j = 0; j < n; j++)
        for (int k = 0; k < fve; k++)
          io.put_float(r->resp_value[j] ? r->resp_value[j][k] : 0.0f);
    }
  }
  for (const auto &[e, flag] : cracks) {
    io.put_int(e);
    io.put_int(flag);
  }
  // Buffered output reaches the file only now: a full disk shows here.
  if (io.ok && (fflush(fp) != 0 || ferror(fp)))
    io.fail(io.ascii ? "ioFPRINTF1" : "ioWRITE");
  return io.ok ? 1 : 0;
}

int
mrpRead(FILE *fp, int ascii, elcHandle **mrep)
{
  return read_record(fp, ascii, mrep, false);
}

int
mrpRead_vers_2_1(FILE *fp, int ascii, elcHandle **mrep)
{
  return read_record(fp, ascii, mrep, true);
}

// The order is that of the values mrpQuery returns, so with both code arrays present codes[i] tags
// fval[i].
int
mrpRespCodes(elcHandle *mrp, int *codes)
{
  int n = 0;
  for (int k = 0; mrp->node_resp_code && k < mrp->num_fvs_per_node; k++)
    codes[n++] = mrp->node_resp_code[k];
  for (int k = 0; mrp->elem_resp_code && k < mrp->num_fvs_per_elem; k++)
    codes[n++] = mrp->elem_resp_code[k];
  return n;
}

int
mrpElemIndex(elcHandle *mrp, int elnum, int *el_idx)
{
  const int entries = elc::elem_entries(mrp);
  for (int i = 0; i < entries; i++)
    if (mrp->elem_info[i].elem_num == elnum) {
      *el_idx = i;
      return 1;
    }
  return 0;
}

// nd_idx is an index, not a node number, and node_resp must exist. A later column with the same
// code overwrites an earlier one.
void
mrpNodeDisp(elcHandle *mrp, int nd_idx, double *fval, int *real)
{
  const elcNodeResp &r = mrp->node_resp[nd_idx];
  *real = r.real_resp;
  for (int k = 0; r.resp_value && mrp->node_resp_code && k < mrp->num_fvs_per_node; k++) {
    const int code = mrp->node_resp_code[k];
    // The codes of the three components follow one another, so the difference is the component:
    // DISPL_X + 1 goes to fval[1].
    if (code >= DISPL_X && code <= DISPL_Z)
      fval[code - DISPL_X] = r.resp_value[k];
  }
}

int
mrpError(const char *failing_routine, const char *warning_msg)
{
  utl_echo_printf("\nError occurred in mrp-package, routine: %s().\n", failing_routine);
  utl_echo_printf("\tFailing message: %s.\n", warning_msg);
  return 0;
}

// Only the first character is tested: a line starting with a blank is returned, its newline
// included. A line longer than the buffer arrives in pieces, and each piece is tested like a line
// of its own.
int
_getline(char *buffer, int size, FILE *stream)
{
  while (fgets(buffer, size, stream))
    if (buffer[0] != '\n' && buffer[0] != '#')
      return 1;
  return 0;
}

// The comparison is exact, case included, and response names are searched first, so a name in both
// tables gives the response code.
int
string_to_code(const char *string)
{
  for (const PosRespCodeTable &row : resp_code_table)
    if (std::strcmp(row.resp, string) == 0)
      return row.resp_code;
  for (const etypeTable &row : etype_table)
    if (std::strcmp(row.type, string) == 0)
      return row.type_code;
  return MRP_UNKNOWN_CODE;
}
