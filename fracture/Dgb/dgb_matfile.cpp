// The material file, written and read by keyword tables per kind: each list of the file is one
// float field of the kind's property record.
#include "Dgb/dgb_matfile.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Writes and reads one material block by walking a table per kind that pairs each keyword with the
// byte offset of a float field. kind_of turns a kind number into a descriptor with the keys, the
// record size and the temperature offset, and field() uses it to reach a cell of untyped rows.
// Writer and reader share these tables, so a new entry takes effect in both. The reader works on
// tokens split at white space, fills the rows list by list and hands them to the sort, which the
// four typed sort functions also use.
struct Key {
  const char *word;
  size_t offset; // of the float field in the property record
};

// The record named here must be the one whose size stands in the kind's entry of kinds, and the
// member must be a float, because cells are accessed as floats at this raw offset.
#define K(rec, w, f)                                                                               \
  {                                                                                                \
    w, offsetof(rec, f)                                                                            \
  }

// The order of entries is the order of the lists in a written file; the reader matches by word, so
// it accepts them in any order.
constexpr Key le_iso_keys[] = {
    K(dgbLEIsoMat, "TEMP", ref_temp),      K(dgbLEIsoMat, "EX", young_modulus),
    K(dgbLEIsoMat, "NUXY", poisson_ratio), K(dgbLEIsoMat, "K1C", fracture_toughness),
    K(dgbLEIsoMat, "DENS", density),       K(dgbLEIsoMat, "ALPX", alpha11),
    K(dgbLEIsoMat, "KXX", therm_cond11),   K(dgbLEIsoMat, "C", spec_heat),
};

constexpr Key ep_iso_keys[] = {
    K(dgbEPIsoMat, "TEMP", ref_temp),
    K(dgbEPIsoMat, "EX", young_modulus),
    K(dgbEPIsoMat, "NUXY", poisson_ratio),
    K(dgbEPIsoMat, "YIELD", sigma_eff),
    K(dgbEPIsoMat, "K1C", kIc),
    K(dgbEPIsoMat, "CTOA", CTOAc),
    K(dgbEPIsoMat, "CTOA_INIT", CTOAc_Init),
    K(dgbEPIsoMat, "DENS", density),
    K(dgbEPIsoMat, "ALPX", alpha11),
    K(dgbEPIsoMat, "KXX", therm_cond11),
    K(dgbEPIsoMat, "C", spec_heat),
};

// K1C1 and K1C2 stand in place of the isotropic K1C, so a K1C list read into an orthotropic table
// matches nothing and is dropped.
constexpr Key le_ortho_keys[] = {
    K(dgbLEOrthoMat, "TEMP", ref_temp),    K(dgbLEOrthoMat, "EX", E11),
    K(dgbLEOrthoMat, "EY", E22),           K(dgbLEOrthoMat, "EZ", E33),
    K(dgbLEOrthoMat, "GXY", G12),          K(dgbLEOrthoMat, "GYZ", G23),
    K(dgbLEOrthoMat, "GXZ", G31),          K(dgbLEOrthoMat, "NUXY", v12),
    K(dgbLEOrthoMat, "NUYZ", v23),         K(dgbLEOrthoMat, "NUXZ", v13),
    K(dgbLEOrthoMat, "K1C1", kIc1),        K(dgbLEOrthoMat, "K1C2", kIc2),
    K(dgbLEOrthoMat, "DENS", density),     K(dgbLEOrthoMat, "ALPX", alpha11),
    K(dgbLEOrthoMat, "KXX", therm_cond11), K(dgbLEOrthoMat, "C", spec_heat),
};

constexpr Key ep_ortho_keys[] = {
    K(dgbEPOrthoMat, "TEMP", ref_temp),   K(dgbEPOrthoMat, "EX", E11),
    K(dgbEPOrthoMat, "EY", E22),          K(dgbEPOrthoMat, "EZ", E33),
    K(dgbEPOrthoMat, "GXY", G12),         K(dgbEPOrthoMat, "GYZ", G23),
    K(dgbEPOrthoMat, "GXZ", G31),         K(dgbEPOrthoMat, "NUXY", v12),
    K(dgbEPOrthoMat, "NUYZ", v23),        K(dgbEPOrthoMat, "NUXZ", v13),
    K(dgbEPOrthoMat, "YIELD", sigma_eff), K(dgbEPOrthoMat, "K1C1", kIc1),
    K(dgbEPOrthoMat, "K1C2", kIc2),       K(dgbEPOrthoMat, "CTOA1", CTOAc1),
    K(dgbEPOrthoMat, "CTOA2", CTOAc2),    K(dgbEPOrthoMat, "DENS", density),
    K(dgbEPOrthoMat, "ALPX", alpha11),    K(dgbEPOrthoMat, "KXX", therm_cond11),
    K(dgbEPOrthoMat, "C", spec_heat),
};

#undef K

// Lets one set of functions serve four record types: rows travel as void pointers and size is the
// stride between them.
struct Kind {
  const char *word;
  std::span<const Key> keys;
  size_t size;      // of one property record
  size_t temp;      // offset of ref_temp
  bool orthotropic; // writes and reads "CS_NUM"
};

// Indexed directly by the kind number, so the order must agree with the DGB_ kind constants, and
// the bound in kind_of with the number of entries.
const Kind kinds[] = {
    {"ISOLE", le_iso_keys, sizeof(dgbLEIsoMat), offsetof(dgbLEIsoMat, ref_temp), false},
    {"ISOEP", ep_iso_keys, sizeof(dgbEPIsoMat), offsetof(dgbEPIsoMat, ref_temp), false},
    {"ORTHOLE", le_ortho_keys, sizeof(dgbLEOrthoMat), offsetof(dgbLEOrthoMat, ref_temp), true},
    {"ORTHOEP", ep_ortho_keys, sizeof(dgbEPOrthoMat), offsetof(dgbEPOrthoMat, ref_temp), true},
};

const Kind *
kind_of(int kind)
{
  return kind >= 0 && kind < 4 ? &kinds[kind] : nullptr;
}

// Row and offset are not checked here. With records of 32 bytes, row 2 and offset 4 give byte 2 *
// 32 + 4 = 68.
float *
field(const Kind &k, void *rows, int row, size_t offset)
{
  return reinterpret_cast<float *>(static_cast<char *>(rows) + k.size * size_t(row) + offset);
}

// Chosen by a const rows pointer; it returns the value itself rather than a pointer into the row.
float
field(const Kind &k, const void *rows, int row, size_t offset)
{
  float v;
  memcpy(&v, static_cast<const char *>(rows) + k.size * size_t(row) + offset, sizeof v);
  return v;
}

// No keyword is longer than 9 characters; a longer token is kept cut and marked, so that it
// matches no keyword.
constexpr size_t kTokenRoom = 64;

struct Token {
  char text[kTokenRoom];
  bool cut;
};

bool
next_token(FILE *fp, Token &t)
{
  int c;
  // Line ends count as white space, so the layout of lines in the file carries no meaning for the
  // reader.
  while ((c = getc(fp)) != EOF && isspace(c))
    ;
  if (c == EOF)
    return false;
  size_t n = 0;
  t.cut = false;
  do {
    // One place stays free for the terminator. Of a token of 70 characters 63 are kept, and the
    // rest is still consumed, so the next call starts at the next token.
    if (n + 1 < kTokenRoom)
      t.text[n++] = static_cast<char>(c);
    else
      t.cut = true;
  } while ((c = getc(fp)) != EOF && !isspace(c));
  t.text[n] = '\0';
  return true;
}

bool
token_int(const Token &t, int *v)
{
  if (t.cut)
    return false;
  errno = 0;
  char *end = nullptr;
  long x = strtol(t.text, &end, 10);
  // The whole token must be a number, so "12.5" is refused at the point. The explicit bounds
  // matter where long is wider than int.
  if (end == t.text || *end != '\0' || errno != 0 || x < -2147483647L - 1 || x > 2147483647L)
    return false;
  *v = static_cast<int>(x);
  return true;
}

bool
token_float(const Token &t, float *v)
{
  if (t.cut)
    return false;
  char *end = nullptr;
  float x = strtof(t.text, &end);
  if (end == t.text || *end != '\0')
    return false;
  *v = x;
  return true;
}

} // namespace

const char *
dgb_matfile_kind_word(int kind)
{
  const Kind *k = kind_of(kind);
  return k ? k->word : nullptr;
}

int
dgb_matfile_write(FILE *fp,
                  int kind,
                  int id,
                  const char *name,
                  int cs_num,
                  const void *rows,
                  int count,
                  int *renamed)
{
  const Kind *k = kind_of(kind);
  if (renamed)
    *renamed = 0;
  // All arguments are checked before the first write, so a refused call leaves the file as it was.
  // An empty table may come with NULL rows.
  if (!fp || !k || count < 0 || count > DGB_MP_MAX_TEMP || (count > 0 && !rows))
    return 0;
  char token[DGB_MP_NAME_LEN + 1];
  snprintf(token, sizeof token, "%s", name && *name ? name : "unknown");
  // "Steel 304" becomes "Steel_304"; written as it was, "304" would be read as the kind word and
  // every later token would shift.
  for (char *c = token; *c; ++c)
    if (isspace(static_cast<unsigned char>(*c))) {
      *c = '_';
      if (renamed)
        *renamed = 1;
    }
  bool ok = fprintf(fp, "Material:  %d  %s  %s\n", id, token, k->word) >= 0;
  if (k->orthotropic)
    ok = fprintf(fp, "CS_NUM %d\n", cs_num) >= 0 && ok;
  // Every key gets a list, even with no rows: a count of 0 gives "EX 0" and an empty line. "%g"
  // keeps six significant digits, so 1234567 is written as 1.23457e+06.
  for (const Key &key : k->keys) {
    ok = fprintf(fp, "%s %d\n", key.word, count) >= 0 && ok;
    for (int r = 0; r < count; r++)
      ok = fprintf(fp, "%g ", double(field(*k, rows, r, key.offset))) >= 0 && ok;
    ok = fputc('\n', fp) != EOF && ok;
  }
  // Buffered output may fail only when it is flushed, so the result is settled after this call.
  ok = fflush(fp) == 0 && ok;
  return ok && !ferror(fp) ? 1 : 0;
}

int
dgb_matfile_read(FILE *fp, int kind, int *id, char *name, int *cs_num, void *rows, int *count)
{
  const Kind *k = kind_of(kind);
  if (!fp || !k || !rows || !count)
    return 0;
  Token t;
  int number = 0;
  // The first token is the "Material:" label, read only to step over it; the second is the number.
  if (!next_token(fp, t) || !next_token(fp, t) || !token_int(t, &number))
    return 0;
  if (id)
    *id = number;
  if (!next_token(fp, t))
    return 0;
  if (name) {
    const size_t len = strnlen(t.text, DGB_MP_NAME_LEN);
    memcpy(name, t.text, len);
    name[len] = '\0';
  }
  // Steps over the kind word. The keyword table follows from the kind argument, not from this
  // token.
  if (!next_token(fp, t))
    return 0;

  // The table holds what the file holds: its row count is the longest known list read, not
  // the larger of that and the rows it had, which would mix in rows of the previous material.
  int rows_read = 0;
  // The keyword needs a token of its own, because reading the count overwrites t before the
  // keyword is compared.
  Token key;
  int n = 0;
  bool values_ok = true;
  // The end of the file, a count that is no integer or a negative count ends the loop; lists read
  // before it stay.
  while (values_ok && next_token(fp, key) && next_token(fp, t) && token_int(t, &n) && n >= 0) {
    // "CS_NUM" carries the key of the coordinate system and no list, in every kind.
    if (!key.cut && strcmp(key.text, "CS_NUM") == 0) {
      if (k->orthotropic && cs_num)
        *cs_num = n;
      continue;
    }
    if (n > DGB_MP_MAX_TEMP)
      n = DGB_MP_MAX_TEMP;
    const Key *known = nullptr;
    for (const Key &c : k->keys)
      if (!key.cut && strcmp(key.text, c.word) == 0)
        known = &c;
    // Lists of other kinds and unknown words are dropped and make no rows.
    if (known && n > rows_read)
      rows_read = n;
    for (int r = 0; r < n; r++) {
      float v = 0.0f;
      // Values of unknown lists are read as well, since skipping them would let a number pass for
      // the next keyword.
      if (!next_token(fp, t) || !token_float(t, &v)) {
        values_ok = false;
        break;
      }
      if (known)
        *field(*k, rows, r, known->offset) = v;
    }
  }
  *count = rows_read;
  dgb_matfile_sort(kind, rows, rows_read);
  return 1;
}

void
dgb_matfile_sort(int kind, void *rows, int count)
{
  const Kind *k = kind_of(kind);
  if (!k || !rows || count < 2)
    return;
  // Holds one record of any kind; the assertion below stops the build if another record outgrows
  // the one that sets the room.
  char swap[sizeof(dgbEPOrthoMat)];
  static_assert(sizeof(dgbEPOrthoMat) >= sizeof(dgbLEOrthoMat) &&
                sizeof(dgbEPOrthoMat) >= sizeof(dgbEPIsoMat) &&
                sizeof(dgbEPOrthoMat) >= sizeof(dgbLEIsoMat));
  char *base = static_cast<char *>(rows);
  // Each pass carries the lowest remaining temperature up to row i. 300, 100, 200 becomes 100,
  // 300, 200 after the first pass and 100, 200, 300 after the second.
  for (int i = 0; i < count - 1; i++)
    for (int j = count - 1; j > i; j--)
      if (field(*k, static_cast<const void *>(rows), j - 1, k->temp) >
          field(*k, static_cast<const void *>(rows), j, k->temp)) {
        char *a = base + k->size * size_t(j - 1);
        char *b = base + k->size * size_t(j);
        // Whole records are swapped, so all properties stay with their temperature.
        memcpy(swap, a, k->size);
        memcpy(a, b, k->size);
        memcpy(b, swap, k->size);
      }
}

// The typed pointer and the kind constant must name the same record, since the kind alone sets the
// stride.
void
LeIsoSortTemp(int count, dgbLEIsoMat *rows)
{
  dgb_matfile_sort(DGB_LE_ISO, rows, count);
}

void
EpIsoSortTemp(int count, dgbEPIsoMat *rows)
{
  dgb_matfile_sort(DGB_EP_ISO, rows, count);
}

void
LeOrthoSortTemp(int count, dgbLEOrthoMat *rows)
{
  dgb_matfile_sort(DGB_LE_ORTHO, rows, count);
}

void
EpOrthoSortTemp(int count, dgbEPOrthoMat *rows)
{
  dgb_matfile_sort(DGB_EP_ORTHO, rows, count);
}
