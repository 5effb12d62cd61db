// ABAQUS ASCII results file (".fil") to the FE results file: twelve values per model node.
#include "Trn/Trn.h"
#include "Trn/trn_int.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

int VALID_MODEL_FLAG = 0;

namespace {

/// One field of a record: type 1 integer, 2 floating, 3 text, 0 not recognised.
struct Rec_Attrib {
  int type;
  char field[24];
};

// A record longer than this is no record of a results file.
constexpr size_t kMaxRecord = 16u << 20;

struct RecordBuf {
  char *text = nullptr;
  size_t len = 0;
  size_t cap = 0;
};

int
lex_f_getc(FILE *fp)
{
  return getc(fp);
}

void
lex_f_ungetc(int c, FILE *fp)
{
  ungetc(c, fp);
}

bool
append(RecordBuf *b, char c)
{
  if (b->len + 1 >= b->cap) {
    if (b->cap >= kMaxRecord)
      return false;
    char *p = static_cast<char *>(realloc(b->text, b->cap + 512));
    if (!p)
      return false;
    b->text = p;
    b->cap += 512;
  }
  b->text[b->len++] = c;
  b->text[b->len] = '\0';
  return true;
}

// The text of one record, after its "*": up to the next "*", the end of the file or a byte
// outside 0 to 127, which is left for the next record boundary. Line breaks are dropped: they
// may fall anywhere inside a record.
bool
lex_record(FILE *fp, RecordBuf *b)
{
  b->len = 0;
  if (b->text)
    b->text[0] = '\0';
  for (;;) {
    const int c = lex_f_getc(fp);
    if (c == EOF)
      return true;
    if (c == '*' || c < 0 || c > 127) {
      lex_f_ungetc(c, fp);
      return true;
    }
    if (c == '\n' || c == '\r')
      continue;
    if (!append(b, static_cast<char>(c)))
      return false;
  }
}

// One field at text[*pos]; false at the end of the text or for a field it cannot split.
bool
lex_field(const char *text, size_t len, size_t *pos, Rec_Attrib *a)
{
  a->type = 0;
  a->field[0] = '\0';
  if (*pos >= len)
    return false;
  const char letter = text[*pos];
  size_t p = *pos + 1;
  size_t width = 0;
  int type = 0;
  if (letter == 'I') {
    // The width is two characters, a blank or a digit and a digit ("I 16" or "I016").
    if (p + 2 > len || !(text[p] == ' ' || std::isdigit(static_cast<unsigned char>(text[p]))) ||
        !std::isdigit(static_cast<unsigned char>(text[p + 1])))
      return false;
    width = static_cast<size_t>((text[p] == ' ' ? 0 : text[p] - '0') * 10 + (text[p + 1] - '0'));
    p += 2;
    type = 1;
  } else if (letter == 'D') {
    width = 22;
    type = 2;
  } else if (letter == 'A') {
    width = 8;
    type = 3;
  } else {
    return false;
  }
  if (width == 0 || width > 22 || p + width > len)
    return false;
  std::memcpy(a->field, text + p, width);
  a->field[width] = '\0';
  // The number must fill its field, with blanks only around it.
  if (type == 1 || type == 2) {
    if (type == 2)
      for (char *c = a->field; *c; ++c)
        if (*c == 'D' || *c == 'd')
          *c = 'E';
    char *end = nullptr;
    if (type == 1)
      (void)std::strtol(a->field, &end, 10);
    else
      (void)std::strtod(a->field, &end);
    if (end == a->field)
      return false;
    while (*end == ' ')
      ++end;
    if (*end)
      return false;
  }
  a->type = type;
  *pos = p + width;
  return true;
}

// Length and key of a record: its first two fields, both integers.
bool
lex_record_key(const char *text, size_t len, size_t *pos, long *length, long *key)
{
  Rec_Attrib a{};
  if (!lex_field(text, len, pos, &a) || a.type != 1) {
    printf("Missing # of entries for record\n");
    return false;
  }
  *length = std::strtol(a.field, nullptr, 10);
  if (!lex_field(text, len, pos, &a) || a.type != 1) {
    printf("Invalid record!\n");
    return false;
  }
  *key = std::strtol(a.field, nullptr, 10);
  return true;
}

// The length - 2 data fields; after a field that is not recognised none is.
Rec_Attrib *
lex_record_key_attributes(const char *text, size_t len, size_t *pos, long nfields)
{
  Rec_Attrib *attr =
      static_cast<Rec_Attrib *>(calloc(static_cast<size_t>(nfields) + 1, sizeof(Rec_Attrib)));
  if (!attr)
    return nullptr;
  for (long i = 0; i < nfields; ++i)
    if (!lex_field(text, len, pos, &attr[i]))
      break;
  return attr;
}

void
parse_attributes(long key, const Rec_Attrib *attr, long nf, Resp vals, int num_nodes)
{
  if (key == 1921) {
    fprintf(stderr, "Scanning .fil file...\n");
    return;
  }
  if (key == 1911) {
    if (nf < 2 || attr[0].type != 1 || attr[1].type != 3)
      printf("Invalid element record!\n");
    return;
  }
  if (key != 101 && key != 15)
    return;
  if (nf < 1 || attr[0].type != 1) {
    printf("Invalid element record!\n");
    return;
  }
  const long k = std::strtol(attr[0].field, nullptr, 10);
  if (k < 1 || k > num_nodes)
    return;
  _RespVals &r = vals[k - 1];
  // Displacements replace; nodal forces of the elements around a node add up (in absolute
  // value, as the shell import expects them).
  const int first = key == 101 ? 0 : 6;
  r.nid = static_cast<int>(k);
  for (long j = 1; j < nf; ++j) {
    if (attr[j].type != 2) {
      printf("Invalid element set entry!\n");
      continue;
    }
    const long slot = first + j - 1;
    if (slot >= 12)
      continue;
    const double v = std::strtod(attr[j].field, nullptr);
    if (key == 101)
      r.resp[slot] = v;
    else
      r.resp[slot] += std::fabs(v);
  }
}

bool
lex_file(FILE *fp, const char *fil_fname, Resp vals, int num_nodes)
{
  RecordBuf b;
  bool ok = true;
  for (;;) {
    const int c = lex_f_getc(fp);
    if (c == EOF)
      break;
    if (c != '*' || !lex_record(fp, &b)) {
      printf("Processing of file failed: %s\n", fil_fname ? fil_fname : "");
      ok = false;
      break;
    }
    if (b.len == 0)
      continue;
    size_t pos = 0;
    long length = 0, key = 0;
    if (!lex_record_key(b.text, b.len, &pos, &length, &key))
      continue;
    const long nf = length - 2;
    // A data field takes at least four characters.
    if (nf < 0 || static_cast<size_t>(nf) > b.len / 4 + 1) {
      printf("Invalid record!\n");
      continue;
    }
    Rec_Attrib *attr = lex_record_key_attributes(b.text, b.len, &pos, nf);
    if (!attr) {
      ok = false;
      break;
    }
    parse_attributes(key, attr, nf, vals, num_nodes);
    free(attr);
  }
  free(b.text);
  return ok;
}

} // namespace

int
read_abaqus_results(FILE *fil_fd,
                    int *n,
                    const char *ffr_fname,
                    const char *fil_fname,
                    int num_nodes,
                    Resp RespVals)
{
  (void)n;
  (void)ffr_fname;
  return lex_file(fil_fd, fil_fname, RespVals, num_nodes) ? 1 : 0;
}

int
write_VELDR_file(const char *ffr_fname, Resp RespVals, int num_nodes)
{
  TrnOutFile out;
  if (!trn_out_open(ffr_fname, &out)) {
    fprintf(stderr, "Cannot open file: (%s)\n", ffr_fname ? ffr_fname : "");
    return 0;
  }
  for (int i = 0; i < num_nodes; ++i) {
    const double *v = RespVals[i].resp;
    // Every line carries its node's own index, also for a node without records.
    fprintf(out.fp, "D %d %e %e %e %e %e %e %e %e %e %e %e %e\n", i, v[0], v[1], v[2], v[3], v[4],
            v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
  }
  if (!trn_out_commit(&out)) {
    fprintf(stderr, "Cannot open file: (%s)\n", ffr_fname);
    return 0;
  }
  return 1;
}

int
abaqus_convert_fil(FILE *fp_fil, const char *fil_fname, const char *ffr_fname, int num_nodes)
{
  VALID_MODEL_FLAG = 1;
  Resp vals = num_nodes >= 0
                  ? static_cast<Resp>(calloc(static_cast<size_t>(num_nodes) + 1, sizeof(_RespVals)))
                  : nullptr;
  if (!vals) {
    printf("Processing of file failed: %s\n", fil_fname ? fil_fname : "");
    if (fp_fil)
      fclose(fp_fil);
    VALID_MODEL_FLAG = 0;
    return 0;
  }
  printf("Scanning .fil file...\n");
  if (fp_fil) {
    const int ok = read_abaqus_results(fp_fil, nullptr, ffr_fname, fil_fname, num_nodes, vals);
    fclose(fp_fil);
    if (!ok)
      VALID_MODEL_FLAG = 0;
  }
  if (VALID_MODEL_FLAG && !write_VELDR_file(ffr_fname, vals, num_nodes))
    VALID_MODEL_FLAG = 0;
  free(vals);
  return VALID_MODEL_FLAG;
}
