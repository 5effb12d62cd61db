// The IGES file reader: line reading, the parameter scanner, the start, global and directory
// sections, the streamed parameter pass with its handler tables and the matrix table.
#include "Iges/igeslib.h"

#include "Iges/iges_entities.h"
#include "Iges/iges_int.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Types 0..599 can be given a user handler, but a slot is called just for types that also have a
// row in int_handler_tbl, because IgesProcessParameters skips a record without a row first.
constexpr int kMaxUserType = 600;
constexpr int kTransBuckets = 20;
constexpr int kSectionCol = 72;   // column 73
constexpr int kDataEnd = 72;      // columns 1-72
constexpr int kParamDataEnd = 64; // columns 1-64 of P lines; 65 blank, 66-72 the entry

struct UserSlot {
  IgesHandler handler;
  void *client_data;
};

// One matrix in a hash chain. It holds the matrix's position in trans_tbl rather than a pointer,
// because the table can move when utl_realloc grows it.
struct TransNode {
  int de;
  int pos;
  TransNode *next;
};

// Everything the reader keeps between calls; cleared by IgesResetReader.
struct ReaderState {
  UserSlot handlers[kMaxUserType];
  IgesProgress progress;
  void *progress_data;
  IgesTransMatrix *trans_tbl;
  int trans_num, trans_alloced;
  TransNode *trans_hash[kTransBuckets];
};
// constinit sets this up before any dynamic initialisation runs, so a handler registered from
// another file's static constructor is not overwritten later.
constinit ReaderState state{};

// Empties the matrix table and its hash together. Nodes index into the table, so neither may
// outlive the other.
void
clear_matrices()
{
  for (TransNode *&head : state.trans_hash) {
    while (head) {
      // The link is saved before its node is freed; reading it afterwards would touch released
      // memory.
      TransNode *next = head->next;
      utl_free(head);
      head = next;
    }
  }
  if (state.trans_tbl)
    utl_free(state.trans_tbl);
  state.trans_tbl = nullptr;
  state.trans_num = state.trans_alloced = 0;
}

// Looks a matrix up by the directory entry number of its record, not by entity index: 7 and 27
// share bucket 7 and are told apart by n->de. The pointer returned points into trans_tbl, so it
// holds just until the next matrix is added or the table is cleared.
const IgesTransMatrix *
find_matrix(int de)
{
  if (de <= 0)
    return nullptr;
  for (const TransNode *n = state.trans_hash[de % kTransBuckets]; n; n = n->next)
    if (n->de == de)
      return &state.trans_tbl[n->pos];
  return nullptr;
}

// --- Internal handler table.

struct HandlerTblRec {
  // Links a type to its parser and record life cycle. "transform" and "free" may be null; "create"
  // and "destroy" come as a pair for the same record type, since the record travels as void * and
  // must be deleted as what it was made.
  int type;
  IgesParser handler;
  void (*transform)(void *, const IgesTransMatrix *);
  void (*free)(void *);
  void *(*create)();
  void (*destroy)(void *);
};

template <typename R>
void *
create_rec()
{
  // The braces value-initialise the record, so a parser that leaves out a field, or stops halfway,
  // still hands a defined record to the free hook.
  return new R{};
}
template <typename R>
void
destroy_rec(void *r)
{
  delete static_cast<R *>(r);
}

#define ROW(type, R, parse, trans, rel)                                                            \
  {                                                                                                \
    type, parse, trans, rel, create_rec<R>, destroy_rec<R>                                         \
  }
// The order of rows has no meaning, as row_of searches them one by one. A new row needs its type
// within the limit tested there.
const HandlerTblRec int_handler_tbl[] = {
    ROW(100, IgesCircArcData, iges_parse_circ_arc, IgesCircArcTrans, nullptr),
    ROW(102, IgesCompCrvData, iges_parse_comp_crv, nullptr, IgesCompCrvFree),
    ROW(108, IgesPlaneData, iges_parse_plane, nullptr, nullptr),
    ROW(110, IgesLineData, iges_parse_line, nullptr, nullptr),
    ROW(112, IgesParamSplCrvData, iges_parse_param_spl_crv, nullptr, IgesParamSplCrvFree),
    ROW(114, IgesParamSplSurfData, iges_parse_param_spl_surf, nullptr, IgesParamSplSurfFree),
    ROW(116, IgesPointData, iges_parse_point, nullptr, nullptr),
    ROW(120, IgesSurfRevData, iges_parse_surf_rev, IgesSurfRevTrans, nullptr),
    ROW(124, IgesTransMatrix, iges_parse_trans_matrix, nullptr, nullptr),
    ROW(126, IgesBSplCrvData, iges_parse_b_spl_crv, nullptr, IgesBSplCrvFree),
    ROW(128, IgesBSplSurfData, iges_parse_b_spl_surf, nullptr, IgesBSplSurfFree),
    ROW(142, IgesCrvOnParamSurfData, iges_parse_crv_on_param_surf, nullptr, nullptr),
    ROW(144, IgesTrimParamSurfData, iges_parse_trim_param_surf, nullptr, IgesTrimParamSurfFree),
    ROW(502, IgesVertexData, iges_parse_vertex, nullptr, IgesVertexFree),
    ROW(504, IgesEdgeData, iges_parse_edge, nullptr, IgesEdgeFree),
    ROW(508, IgesLoopData, iges_parse_loop, nullptr, IgesLoopFree),
    ROW(510, IgesFaceData, iges_parse_face, nullptr, IgesFaceFree),
    ROW(514, IgesShellData, iges_parse_shell, nullptr, IgesShellFree),
    ROW(186, IgesMsboData, iges_parse_msbo, nullptr, IgesMsboFree),
    ROW(322, IgesAttTblData, iges_parse_att_tbl, nullptr, IgesAttTblFree),
};
#undef ROW

const HandlerTblRec *
row_of(int type)
{
  // 514 is the highest type in the table; a row above it would never be found unless this limit is
  // raised too.
  if (type < 0 || type > 514)
    return nullptr;
  for (const HandlerTblRec &r : int_handler_tbl)
    if (r.type == type)
      return &r;
  return nullptr;
}

// --- Scanner.

struct Scanner {
  // The buffer belongs to the caller and is shared with the section readers, so the line that
  // stops a scan is still there for whoever reads next.
  FILE *stream;
  char *buf;
  int col;
  char pd, rd;
  char sect;
  int de;      // P lines: the entry the record belongs to
  bool ended;  // the record delimiter was met
  bool at_eof; // buf holds no line
};

// Reads columns 66-72 of a P line as the directory entry number. Blanks are passed over, so "
// 5" gives 5 and an all-blank field gives 0; any other character gives -1. Neither 0 nor -1 names
// an entry in IgesPointerToIndex.
int
line_de(const char *buf)
{
  int v = 0;
  for (int c = 65; c < 72; ++c) {
    if (buf[c] >= '0' && buf[c] <= '9')
      v = v * 10 + (buf[c] - '0');
    else if (buf[c] != ' ')
      return -1;
    if (v > 99999999)
      return -1;
  }
  return v;
}

int
data_end(const Scanner &s)
{
  return s.sect == 'P' ? kParamDataEnd : kDataEnd;
}

// Reads the next line; false when it ends the section (or the record of a P line), which
// stays in the buffer.
bool
next_line(Scanner &s)
{
  if (IgesReadLine(s.stream, s.buf) == -1) {
    // At the end of the stream the buffer is blanked and its section column set to '\0', so the
    // callers' loops on that column stop instead of seeing the last line again.
    s.at_eof = true;
    std::memset(s.buf, ' ', kIgesLineLength - 1);
    s.buf[kIgesLineLength - 1] = '\0';
    s.buf[kSectionCol] = '\0';
    return false;
  }
  // The column is reset before the tests, so it is 0 even when the new line belongs to another
  // record or section.
  s.col = 0;
  if (s.buf[kSectionCol] != s.sect)
    return false;
  if (s.sect == 'P' && line_de(s.buf) != s.de)
    return false;
  return true;
}

bool
all_digits(const std::string &t)
{
  if (t.empty())
    return false;
  for (char c : t)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// One parameter: 1 at the parameter delimiter, 2 at the record delimiter (and for every call
// after it), 0 when the section or the record's lines end first.
int
get_param(Scanner &s, IgesToken &tok)
{
  tok.text.clear();
  tok.is_string = false;
  // Once the record delimiter was met nothing more is consumed, which keeps the scanner from
  // running into text behind it.
  if (s.ended)
    return 2;
  for (;;) {
    if (s.at_eof)
      return 0;
    if (s.col >= data_end(s)) {
      if (!next_line(s))
        return 0;
      // A value that is not a string starts afresh on a new line: with "12" ending one line and
      // "5," opening the next, the token is "5". A string keeps what it has gathered.
      if (!tok.is_string)
        tok.text.clear();
      continue;
    }
    const char c = s.buf[s.col];
    if (c == s.pd) {
      ++s.col;
      return 1;
    }
    // The column stays on the record delimiter, unlike the parameter delimiter above;
    // IgesProcessParameters relies on this when it looks for text from the next column on.
    if (c == s.rd) {
      s.ended = true;
      return 2;
    }
    ++s.col;
    // After a string has been taken, whatever stands between its last character and the next
    // delimiter is dropped.
    if (c == ' ' || tok.is_string)
      continue;
    // A count followed by H opens a string whose characters are taken by number, so delimiters and
    // blanks inside it are plain text: "5HA B;C," gives "A B;C". The digits gathered so far are
    // the count and are cleared from the token.
    if ((c == 'H' || c == 'h') && all_digits(tok.text)) {
      errno = 0;
      const unsigned long long n = std::strtoull(tok.text.c_str(), nullptr, 10);
      tok.text.clear();
      tok.is_string = true;
      for (unsigned long long k = 0; k < n; ++k) {
        // A string may run over several lines. If the record's lines end before the count is
        // reached, the scan stops with 0 and the token keeps the part already read.
        if (s.col >= data_end(s) && !next_line(s))
          return 0;
        tok.text += s.buf[s.col++];
      }
      continue;
    }
    tok.text += c;
  }
}

// Scans the rest of the record into tokens; the last status of get_param.
int
scan_record(Scanner &s, std::vector<IgesToken> &tokens)
{
  IgesToken tok;
  for (;;) {
    const int st = get_param(s, tok);
    // The last parameter is kept if it has text or is a string, even an empty one. An empty plain
    // one is left out: "110,1,;" gives two tokens, and the getters of IgesParams treat the absent
    // third as a missing value.
    if (st == 0 || st == 2) {
      if (!tok.text.empty() || tok.is_string)
        tokens.push_back(tok);
      return st;
    }
    tokens.push_back(tok);
  }
}

// The result comes from utl_malloc and must go back through utl_free, as IgesFreeFileData does for
// the file's strings.
char *
copy_string(const std::string &s)
{
  auto *c = static_cast<char *>(utl_malloc(s.size() + 1));
  std::memcpy(c, s.data(), s.size());
  c[s.size()] = '\0';
  return c;
}

// Takes the 8-column field numbered from 0, so field 8 is columns 65-72. Blanks are removed
// wherever they stand; a blank or unreadable field counts as 0.
int
field_int(const char *line, int field)
{
  char tmp[9];
  std::memcpy(tmp, line + 8 * field, 8);
  tmp[8] = '\0';
  int v = 0;
  std::string t;
  for (char c : tmp)
    if (c != ' ' && c != '\0')
      t += c;
  return iges_text_to_int(t, &v) ? v : 0;
}

} // namespace

// --- Conversions.

bool
iges_text_to_int(const std::string &text, int *v)
{
  // An empty parameter means "not given": the call succeeds and the target keeps its earlier
  // value, so callers must set their default beforehand.
  if (text.empty())
    return true;
  errno = 0;
  char *end = nullptr;
  const long r = std::strtol(text.c_str(), &end, 10);
  // long may be wider than int, so the range is tested apart from ERANGE. Text without leading
  // digits goes the same way: ".5" fails in strtol, is read as 0.5 and stored as 0, while
  // "9999999999" is refused by both tests.
  if (end == text.c_str() || errno == ERANGE || r > 2147483647L || r < -2147483647L - 1) {
    // A real where an integer stands: its integer part, when it fits.
    double d = 0;
    if (!iges_text_to_real(text, &d) || !(std::fabs(d) < 2147483647.0))
      return false;
    *v = static_cast<int>(d);
    return true;
  }
  *v = static_cast<int>(r);
  return true;
}

bool
iges_text_to_real(const std::string &text, double *v)
{
  if (text.empty())
    return true;
  std::string t = text;
  // strtod knows no D exponent, so "1.5D2" becomes "1.5E2" and reads as 150.
  for (char &c : t)
    if (c == 'D' || c == 'd')
      c = 'E';
  char *end = nullptr;
  const double r = std::strtod(t.c_str(), &end);
  // Overflow turns into infinity in strtod, so a value such as 1E400 is refused here along with
  // text that is no number.
  if (end == t.c_str() || !std::isfinite(r))
    return false;
  *v = r;
  return true;
}

bool
IgesParams::get_int(int *v)
{
  if (pos >= tokens->size())
    return true;
  // The position moves on even when the conversion fails, so a parser that carries on after false
  // stays aligned with the following parameters.
  const IgesToken &t = (*tokens)[pos++];
  return !t.is_string && iges_text_to_int(t.text, v);
}

bool
IgesParams::get_real(double *v)
{
  if (pos >= tokens->size())
    return true;
  const IgesToken &t = (*tokens)[pos++];
  return !t.is_string && iges_text_to_real(t.text, v);
}

bool
IgesParams::get_ptr(int *v)
{
  // Starting from 0 makes an empty parameter come out as -1, the same as a missing one. Unlike the
  // other getters, this one therefore always sets the target when it returns true.
  int p = 0;
  if (pos >= tokens->size()) {
    *v = -1;
    return true;
  }
  if (!get_int(&p))
    return false;
  *v = IgesPointerToIndex(file, p);
  return true;
}

bool
IgesParams::get_string(std::string *v)
{
  if (pos >= tokens->size())
    return true;
  *v = (*tokens)[pos++].text;
  return true;
}

// --- Public entry points.

void
IgesResetReader(void)
{
  // The matrices must go first: overwriting the state drops the pointers to them. Registered
  // handlers and the progress callback are lost as well and have to be registered again.
  clear_matrices();
  state = ReaderState{};
}

// Stores one handler per type, a later call replacing the earlier; a null handler switches the
// type off. Returns the type, or -1 when it is out of range.
int
IgesRegisterHandler(int type, IgesHandler handler, void *client_data)
{
  if (type < 0 || type >= kMaxUserType)
    return -1;
  state.handlers[type] = UserSlot{handler, client_data};
  return type;
}

void
IgesRegisterProgress(IgesProgress handler, void *client_data)
{
  state.progress = handler;
  state.progress_data = client_data;
}

int
IgesPointerToIndex(const igesFileData *file, int pointer)
{
  // Each directory entry takes two lines and is named by its first, so valid pointers are odd: 1
  // gives index 0, 5 gives index 2, while 4 gives -1. A pointer beyond the entries read so far
  // gives -1 too, so the directory must be read before pointers are resolved.
  if (pointer <= 0 || pointer % 2 == 0 || !file)
    return -1;
  const int index = (pointer - 1) / 2;
  return index < file->num_entities ? index : -1;
}

// Builds a line from 80 printable characters, wherever line breaks fall, since control characters
// are skipped and not counted. The buffer needs room for 81. Returns 1 for a line and -1 at the
// end, in which case the buffer is left untouched.
int
IgesReadLine(FILE *stream, char *buffer)
{
  int n = 0;
  for (;;) {
    const int c = std::getc(stream);
    if (c == EOF) {
      // A stream that ends partway through a line still yields that line, padded with blanks;
      // trailing line breaks alone count as no line.
      if (n == 0)
        return -1;
      std::memset(buffer + n, ' ', size_t(80 - n));
      buffer[80] = '\0';
      return 1;
    }
    if (c >= 0x20 && c <= 0x7E) {
      buffer[n++] = static_cast<char>(c);
      if (n == 80) {
        buffer[80] = '\0';
        return 1;
      }
    }
  }
}

// The caller must already have the first line in the buffer. This holds for each section reader:
// it starts from the line in the buffer and leaves the first line of the next section there, so
// they are called in file order.
int
IgesReadStartLines(FILE *stream, char *buffer, igesFileData *file)
{
  // A new file: matrices of an earlier one are never seen by this one.
  clear_matrices();
  while (buffer[kSectionCol] == 'S') {
    if (file->num_start_lines == file->num_start_alloced) {
      file->num_start_alloced = file->num_start_alloced ? 2 * file->num_start_alloced : 10;
      file->start_lines = static_cast<char **>(
          utl_realloc(file->start_lines, sizeof(char *) * size_t(file->num_start_alloced)));
    }
    file->start_lines[file->num_start_lines++] = copy_string(std::string(buffer, 72));
    if (IgesReadLine(stream, buffer) == -1) {
      // IgesReadLine leaves the old S line in place at the end of the stream; without clearing its
      // section mark the next reader would test a stale line.
      buffer[kSectionCol] = '\0';
      break;
    }
  }
  return 1;
}

// Works out the two delimiters by hand, since the scanner cannot run without them, then scans the
// rest of the section and takes the values by position. The return value is 0 on every path;
// success shows in global_ok, which becomes 1 only at the end.
int
IgesReadGlobalLines(FILE *stream, char *buffer, igesFileData *file)
{
  file->param_delimiter = ',';
  file->record_delimiter = ';';
  file->global_ok = 0;
  if (buffer[kSectionCol] != 'G')
    return 0;
  int col = 0;
  // An empty first parameter keeps ',' as the parameter delimiter. ",," keeps both defaults and
  // goes on at column 2; ",1H#," sets '#' as the record delimiter and goes on at column 5.
  if (buffer[0] == ',') {
    if (buffer[1] == ',') {
      col = 2;
    } else if (buffer[1] == '1' && (buffer[2] == 'H' || buffer[2] == 'h')) {
      file->record_delimiter = buffer[3];
      col = 5;
    } else {
      utl_echo_printf("IGES global section: unknown delimiter form\n");
      return 0;
    }
  } else if (buffer[0] == '1' && (buffer[1] == 'H' || buffer[1] == 'h')) {
    file->param_delimiter = buffer[2];
    // With "1H,,," the second parameter is empty and the default record delimiter stays; with
    // "1H,,1H;," the delimiter is at index 6 and the values start at index 8.
    if (buffer[4] == file->param_delimiter) {
      col = 5;
    } else if (buffer[4] == '1' && (buffer[5] == 'H' || buffer[5] == 'h')) {
      file->record_delimiter = buffer[6];
      col = 8;
    } else {
      utl_echo_printf("IGES global section: unknown delimiter form\n");
      return 0;
    }
  } else {
    utl_echo_printf("IGES global section: unknown delimiter form\n");
    return 0;
  }
  // Equal delimiters could not be told apart, and a blank one would match the padding of each
  // line.
  if (file->param_delimiter == file->record_delimiter || file->param_delimiter == ' ' ||
      file->record_delimiter == ' ') {
    utl_echo_printf("IGES global section: unusable delimiters\n");
    return 0;
  }
  Scanner s{stream, buffer, col,  file->param_delimiter, file->record_delimiter, 'G',
            0,      false,  false};
  std::vector<IgesToken> tokens;
  scan_record(s, tokens);
  IgesParams p{&tokens, 0, file, -1};
  auto str = [&](char **dst) {
    std::string v;
    // An empty string parameter leaves the field as it was, but the position still advances so
    // that the next value lands in its own field.
    if (p.pos < tokens.size() && !tokens[p.pos].text.empty())
      *dst = copy_string(tokens[p.pos].text);
    ++p.pos;
    (void)v;
  };
  auto num_i = [&](int *dst) {
    // The two delimiters are not among the tokens and the position has already moved on, so adding
    // 2 gives the number within the section: the first token is parameter 3.
    if (!p.get_int(dst))
      utl_echo_printf("IGES global parameter %zu is no integer\n", p.pos + 2);
  };
  auto num_r = [&](double *dst) {
    if (!p.get_real(dst))
      utl_echo_printf("IGES global parameter %zu is no number\n", p.pos + 2);
  };
  str(&file->product_id_send);
  str(&file->file_name);
  str(&file->system_id);
  str(&file->preproc_version);
  num_i(&file->bits_per_integer);
  num_i(&file->max_single_exponent);
  num_i(&file->single_sig_digits);
  num_i(&file->max_double_exponent);
  num_i(&file->double_sig_digits);
  str(&file->product_id);
  num_r(&file->model_space_scale);
  num_i(&file->units);
  str(&file->units_name);
  num_i(&file->max_line_weights);
  num_r(&file->max_line_width);
  str(&file->file_date);
  num_r(&file->min_resolution);
  num_r(&file->max_coordinate);
  str(&file->author_name);
  str(&file->author_org);
  num_i(&file->iges_version);
  num_i(&file->drafting_standard);
  str(&file->model_date);
  // Skip what is left of the section (later parameters are not kept).
  while (!s.at_eof && buffer[kSectionCol] == 'G')
    if (IgesReadLine(stream, buffer) == -1)
      buffer[kSectionCol] = '\0';
  file->global_ok = 1;
  return 0;
}

int
IgesReadDirectory(FILE *stream, char *buffer, igesFileData *file)
{
  while (buffer[kSectionCol] == 'D') {
    if (file->num_entities == file->num_entities_alloced) {
      file->num_entities_alloced = file->num_entities_alloced ? 2 * file->num_entities_alloced : 10;
      file->entity_dir = static_cast<igesDirEntry *>(
          utl_realloc(file->entity_dir, sizeof(igesDirEntry) * size_t(file->num_entities_alloced)));
    }
    // A growing array is moved by utl_realloc, so this reference is taken after the growth and is
    // not kept beyond this entry.
    igesDirEntry &e = file->entity_dir[file->num_entities];
    e = igesDirEntry{};
    int *first[9] = {&e.type_number,  &e.param_ptr, &e.struct_ptr, &e.line_font_pattern,
                     &e.level,        &e.view,      &e.trans_mtx,  &e.label_display_assoc,
                     &e.status_number};
    for (int f = 0; f < 9; ++f)
      *first[f] = field_int(buffer, f);
    // The entry is counted only after its second line, so a half-read one is not seen by later
    // code. A buffer still marked D here means the stream ended, and the mark is cleared so that
    // the old line is not read again.
    if (IgesReadLine(stream, buffer) == -1 || buffer[kSectionCol] != 'D') {
      utl_echo_printf("IGES directory entry %d has no second line\n", 2 * file->num_entities + 1);
      if (buffer[kSectionCol] == 'D')
        buffer[kSectionCol] = '\0';
      return 0;
    }
    e.entity_type = field_int(buffer, 0);
    e.line_weight_number = field_int(buffer, 1);
    e.color_number = field_int(buffer, 2);
    e.parameter_line_count = field_int(buffer, 3);
    e.form_number = field_int(buffer, 4);
    std::memcpy(e.entity_label, buffer + 56, 8);
    e.entity_label[8] = '\0';
    e.entity_subscript_number = field_int(buffer, 8);
    ++file->num_entities;
    if (IgesReadLine(stream, buffer) == -1) {
      buffer[kSectionCol] = '\0';
      break;
    }
  }
  return 1;
}

// Handles one record at a time: scan, parse, transform, store if it is a matrix, call the user
// handler, release. A refused or unknown record is reported and the pass goes on. Delimiters and
// directory must be in place beforehand.
int
IgesProcessParameters(FILE *stream, char *buffer, igesFileData *file)
{
  if (buffer[kSectionCol] != 'P')
    return 0;
  int mark = 2;
  bool first = true;
  std::vector<IgesToken> tokens;
  Scanner s{stream, buffer, 0, file->param_delimiter, file->record_delimiter, 'P', 0, false, false};
  while (!s.at_eof && buffer[kSectionCol] == 'P') {
    const int de = line_de(buffer);
    s.de = de;
    s.col = 0;
    s.ended = false;
    const int index = IgesPointerToIndex(file, de);
    // Progress advances in steps of 2, at most one call per record and never on the first. With 10
    // entities, index 1 stands for 10 percent but reports 2, and index 2 reports 4.
    if (!first && state.progress && file->num_entities > 0 && index >= 0 &&
        mark < static_cast<int>(static_cast<long long>(index) * 100 / file->num_entities)) {
      state.progress(state.progress_data, mark);
      mark += 2;
    }
    first = false;
    tokens.clear();
    const int st = scan_record(s, tokens);
    int type = -1;
    if (index < 0) {
      utl_echo_printf("Parameter record of no directory entry: %d\n", de);
    } else if (tokens.empty() || !iges_text_to_int(tokens[0].text, &type) || tokens[0].is_string) {
      // The first token repeats the entity type. It must agree with the directory entry, otherwise
      // the parameters would be read with the wrong layout.
      utl_echo_printf("Entity %d has no type\n", de);
    } else if (type != file->entity_dir[index].type_number) {
      utl_echo_printf("Entity %d: type %d differs from its directory entry (%d)\n", de, type,
                      file->entity_dir[index].type_number);
    } else if (const HandlerTblRec *row = row_of(type); !row) {
      utl_echo_printf("Unhandled type: %d %d\n", type, de);
    } else {
      void *rec = row->create();
      // The cast goes through void *, so the head must sit at the very start of each record type
      // in the table.
      auto *head = static_cast<IgesEntityHead *>(rec);
      head->directory_entry = index;
      head->intern_num = de;
      // Position 1 skips the type, so parsers start at the first real parameter.
      IgesParams params{&tokens, 1, file, index};
      const char *why = "parameters out of range";
      if (!row->handler(params, rec, &why)) {
        utl_echo_printf("Entity %d (type %d) refused: %s\n", de, type, why);
      } else {
        const int mtx = file->entity_dir[index].trans_mtx;
        if (mtx != 0) {
          // The pass is streamed, so a matrix is found only if its record came earlier in the
          // file. Otherwise null goes to the transform, the same value as for an entity without a
          // matrix.
          const IgesTransMatrix *m = find_matrix(mtx);
          if (!row->transform) {
            utl_echo_printf("Untransformed Entity : %d %d %d\n", type, de, index);
          } else {
            if (!m)
              utl_echo_printf("Matrix %d of entity %d was not read: identity used\n", mtx, de);
            row->transform(rec, m);
          }
        } else if (row->transform) {
          row->transform(rec, nullptr);
        }
        if (type == 124) {
          const auto *m = static_cast<const IgesTransMatrix *>(rec);
          if (state.trans_num == state.trans_alloced) {
            state.trans_alloced = state.trans_alloced ? 2 * state.trans_alloced : 10;
            state.trans_tbl = static_cast<IgesTransMatrix *>(utl_realloc(
                state.trans_tbl, sizeof(IgesTransMatrix) * size_t(state.trans_alloced)));
          }
          // The matrix is copied by value, because the record itself is destroyed at the end of
          // this pass through the loop.
          state.trans_tbl[state.trans_num] = *m;
          auto *node = static_cast<TransNode *>(utl_malloc(sizeof(TransNode)));
          *node = TransNode{de, state.trans_num, state.trans_hash[de % kTransBuckets]};
          state.trans_hash[de % kTransBuckets] = node;
          ++state.trans_num;
        }
        // The record handed over is released right after the call, so a user handler must copy
        // what it wants to keep, including any arrays the record owns.
        if (type < kMaxUserType && state.handlers[type].handler)
          state.handlers[type].handler(type, state.handlers[type].client_data, rec);
      }
      // This runs for refused records too, so a free hook must cope with a partly filled one. It
      // comes before destroy, which would otherwise take away the pointers it needs.
      if (row->free)
        row->free(rec);
      row->destroy(rec);
    }
    // The rest of this record's lines; text after the record delimiter is reported.
    if (st == 2 || st == 1) {
      bool text_after = false;
      for (int c = s.col + 1; c < kParamDataEnd; ++c)
        text_after = text_after || buffer[c] != ' ';
      // Moves past any further lines of this record and leaves the next record's first line in the
      // buffer. After a scan that ended with 0 this is not needed, as the scanner has already read
      // that line.
      while (next_line(s))
        for (int c = 0; c < kParamDataEnd; ++c)
          text_after = text_after || buffer[c] != ' ';
      if (text_after)
        utl_echo_printf("Entity %d: text after its record delimiter ignored\n", de);
    }
  }
  return 1;
}

// Releases the strings, start lines and directory, then resets the structure, so a second call
// finds nothing to free and the structure can take another file. The matrix table is not part of
// it and stays until IgesReadStartLines or IgesResetReader clears it.
void
IgesFreeFileData(igesFileData *file)
{
  for (int i = 0; i < file->num_start_lines; ++i)
    utl_free(file->start_lines[i]);
  if (file->start_lines)
    utl_free(file->start_lines);
  char **strings[] = {&file->product_id_send, &file->file_name,   &file->system_id,
                      &file->preproc_version, &file->product_id,  &file->units_name,
                      &file->file_date,       &file->author_name, &file->author_org,
                      &file->model_date};
  for (char **s : strings)
    if (*s)
      utl_free(*s);
  if (file->entity_dir)
    utl_free(file->entity_dir);
  *file = igesFileData{};
}
