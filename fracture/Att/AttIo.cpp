// Record descriptors at work: the in-memory and file sizes of a record, its encoding to and
// decoding from the 32-bit little-endian file form, and its conversion to and from ASCII lines.
#include "Att/AttIo.h"

#include "Att/att_int.h"
#include "Utl/utl_echo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

const AttItemDesc AttInt_desc[2] = {{ATT_ITEM_INT, 0, 1, 4}, {}};
const AttItemDesc AttLong_desc[2] = {{ATT_ITEM_LONG, 0, 1, sizeof(long)}, {}};
const AttItemDesc AttShort_desc[2] = {{ATT_ITEM_SHORT, 0, 1, 2}, {}};
const AttItemDesc AttChar_desc[2] = {{ATT_ITEM_CHAR, 0, 1, 1}, {}};
const AttItemDesc AttFloat_desc[2] = {{ATT_ITEM_FLOAT, 0, 1, 4}, {}};
const AttItemDesc AttDouble_desc[2] = {{ATT_ITEM_DOUBLE, 0, 1, 8}, {}};
const AttItemDesc AttString_desc[2] = {{ATT_ITEM_STRING, 0, 1, 0}, {}};
const AttItemDesc AttFloatV3_desc[2] = {{ATT_ITEM_FLOATV3, 0, 1, 12}, {}};
const AttItemDesc AttFloatV2_desc[2] = {{ATT_ITEM_FLOATV2, 0, 1, 8}, {}};
const AttItemDesc AttDoubleV3_desc[2] = {{ATT_ITEM_DOUBLEV3, 0, 1, 24}, {}};
const AttItemDesc AttDoubleV2_desc[2] = {{ATT_ITEM_DOUBLEV2, 0, 1, 16}, {}};

namespace {

enum Direction : int { IN = 0, OUT = 1 };

// Reading values a line each: off, on from the next value (which may still follow white space
// of earlier lines), or on for every value.
enum LineValues : int { LINES_OFF = 0, LINES_FIRST, LINES_STRICT };

struct AttIoState {
  FILE *out;
  FILE *in;
  Direction dir;
  LineValues lines;
};

AttIoState att_io = {nullptr, nullptr, OUT, LINES_OFF};

// Widths of the item codes. A string's record is its field's room, given by the item.
struct TypeInfo {
  int values;   // values of one record in the ASCII form
  int elem_mem; // bytes of one value in memory
  int rec_mem;  // bytes of one record in memory
  int rec_file; // bytes of one record in the binary image
  int align;    // alignment of the item in the image, that of a 32-bit build
};

constexpr int kPtr = static_cast<int>(sizeof(intptr_t));
constexpr int kLong = static_cast<int>(sizeof(long));
constexpr int kFuncPtr = static_cast<int>(sizeof(void (*)()));

constexpr TypeInfo kTypes[] = {
    {0, 0, 0, 0, 1},         // 0 end
    {1, 4, 4, 4, 4},         // 1 int
    {1, kLong, kLong, 4, 4}, // 2 long
    {1, 2, 2, 2, 2},         // 3 short
    {1, 1, 1, 1, 1},         // 4 char
    {1, 4, 4, 4, 4},         // 5 float
    {1, 8, 8, 8, 4},         // 6 double
    {1, 0, 0, 0, 1},         // 7 string
    {1, kPtr, kPtr, 4, 4},   // 8 pointer held as an integer
    {0, 0, kFuncPtr, 4, 4},  // 9 skipped pointer field
    {3, 4, 12, 12, 4},       // 10 float[3]
    {3, 8, 24, 24, 4},       // 11 double[3]
    {2, 4, 8, 8, 4},         // 12 float[2]
    {2, 8, 16, 16, 4},       // 13 double[2]
};
constexpr int kLastType = 13;

static_assert(sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8 && sizeof(short) == 2 &&
              sizeof(long) >= 4);

bool
known_type(int type)
{
  return type >= 1 && type <= kLastType;
}

int
rec_mem(const AttItemDesc &d)
{
  return d.type == ATT_ITEM_STRING ? d.record_size : kTypes[d.type].rec_mem;
}

int
rec_file(const AttItemDesc &d)
{
  return d.type == ATT_ITEM_STRING ? d.record_size : kTypes[d.type].rec_file;
}

int
round_up(int n, int to)
{
  return (n + to - 1) / to * to;
}

// Where an item lies in memory and in the binary image; one per descriptor item, in
// descriptor order.
struct Place {
  int type;
  int mem_off;
  int count;
  int mem_stride;
  int file_off;
  int file_width; // of one record
};

// The binary image of a descriptor: its places in descriptor order. Records are converted
// one by one in long sections, so ordinary descriptors are laid out without the heap.
class Layout {
public:
  Layout() = default;
  Layout(const Layout &) = delete;
  Layout &operator=(const Layout &) = delete;

  // Fails on an unknown code, a string of unknown room, items of several records that are not
  // back to back, or items that overlap in memory.
  bool build(const AttItemDesc *desc);
  int size() const
  {
    return n_;
  }
  const Place &operator[](int i) const
  {
    return places_[i];
  }
  int file_size() const
  {
    return file_size_;
  }

private:
  static constexpr int kInline = 32;
  Place inline_places_[kInline];
  int inline_order_[kInline];
  std::vector<Place> heap_places_;
  std::vector<int> heap_order_;
  Place *places_ = inline_places_;
  int *order_ = inline_order_;
  int n_ = 0;
  int file_size_ = 0;
};

bool
refuse(int type)
{
  utl_echo_printf("Could not convert type %d to binary\n", type);
  return false;
}

bool
Layout::build(const AttItemDesc *desc)
{
  n_ = 0;
  if (!desc)
    return false;
  int n = 0;
  while (desc[n].type != ATT_ITEM_END)
    ++n;
  if (n > kInline) {
    heap_places_.resize(n);
    heap_order_.resize(n);
    places_ = heap_places_.data();
    order_ = heap_order_.data();
  }
  for (int i = 0; i < n; ++i) {
    const AttItemDesc &d = desc[i];
    if (!known_type(d.type) || d.offset < 0 || d.record_count < 0 ||
        (d.type == ATT_ITEM_STRING && d.record_size <= 0) ||
        (d.record_count > 1 && d.record_size != rec_mem(d)))
      return refuse(d.type);
    places_[i] = {d.type, d.offset, d.record_count, rec_mem(d), 0, rec_file(d)};
    // Insertion by memory offset keeps equal offsets in descriptor order and costs nothing
    // for a descriptor already in field order.
    int j = i;
    while (j > 0 && places_[order_[j - 1]].mem_off > d.offset) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = i;
  }
  long mem_end = 0;
  long file_end = 0;
  int max_align = 1;
  for (int k = 0; k < n; ++k) {
    Place &p = places_[order_[k]];
    if (p.mem_off < mem_end)
      return refuse(p.type);
    mem_end = p.mem_off + static_cast<long>(p.count) * p.mem_stride;
    const int align = kTypes[p.type].align;
    max_align = std::max(max_align, align);
    file_end = (file_end + align - 1) / align * align;
    p.file_off = static_cast<int>(file_end);
    file_end += static_cast<long>(p.count) * p.file_width;
    if (file_end > INT_MAX / 2)
      return refuse(p.type);
  }
  n_ = n;
  file_size_ = round_up(static_cast<int>(file_end), max_align);
  return true;
}

// Little-endian fields of the image.
void
put_le(unsigned char *p, uint64_t v, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t
get_le(const unsigned char *p, int bytes)
{
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

template <typename T>
T
load(const char *p)
{
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void
store(char *p, T v)
{
  memcpy(p, &v, sizeof v);
}

bool
fits_int32(long long v)
{
  return v >= INT32_MIN && v <= INT32_MAX;
}

bool
encode_record(int type, const char *m, unsigned char *f, int room)
{
  switch (type) {
  case ATT_ITEM_INT:
  case ATT_ITEM_FLOAT:
    put_le(f, load<uint32_t>(m), 4);
    return true;
  case ATT_ITEM_LONG: {
    const long v = load<long>(m);
    if (!fits_int32(v))
      return false;
    put_le(f, static_cast<uint32_t>(v), 4);
    return true;
  }
  case ATT_ITEM_SHORT:
    put_le(f, load<uint16_t>(m), 2);
    return true;
  case ATT_ITEM_CHAR:
    f[0] = static_cast<unsigned char>(m[0]);
    return true;
  case ATT_ITEM_DOUBLE:
    put_le(f, load<uint64_t>(m), 8);
    return true;
  case ATT_ITEM_STRING:
    memcpy(f, m, room);
    return true;
  case ATT_ITEM_PTRINT: {
    // A mark or an id; anything else is a live address, which means nothing in a file.
    const intptr_t v = load<intptr_t>(m);
    put_le(f, fits_int32(v) ? static_cast<uint32_t>(v) : 0u, 4);
    return true;
  }
  case ATT_ITEM_SKIP:
    return true;
  case ATT_ITEM_FLOATV3:
  case ATT_ITEM_FLOATV2:
    for (int i = 0; i < kTypes[type].values; ++i)
      put_le(f + 4 * i, load<uint32_t>(m + 4 * i), 4);
    return true;
  case ATT_ITEM_DOUBLEV3:
  case ATT_ITEM_DOUBLEV2:
    for (int i = 0; i < kTypes[type].values; ++i)
      put_le(f + 8 * i, load<uint64_t>(m + 8 * i), 8);
    return true;
  }
  return false;
}

void
decode_record(int type, const unsigned char *f, char *m, int room)
{
  switch (type) {
  case ATT_ITEM_INT:
  case ATT_ITEM_FLOAT:
    store(m, static_cast<uint32_t>(get_le(f, 4)));
    return;
  case ATT_ITEM_LONG:
    store(m, static_cast<long>(static_cast<int32_t>(get_le(f, 4))));
    return;
  case ATT_ITEM_SHORT:
    store(m, static_cast<uint16_t>(get_le(f, 2)));
    return;
  case ATT_ITEM_CHAR:
    m[0] = static_cast<char>(f[0]);
    return;
  case ATT_ITEM_DOUBLE:
    store(m, get_le(f, 8));
    return;
  case ATT_ITEM_STRING:
    memcpy(m, f, room);
    return;
  case ATT_ITEM_PTRINT:
    store(m, static_cast<intptr_t>(static_cast<int32_t>(get_le(f, 4))));
    return;
  case ATT_ITEM_SKIP:
    return;
  case ATT_ITEM_FLOATV3:
  case ATT_ITEM_FLOATV2:
    for (int i = 0; i < kTypes[type].values; ++i)
      store(m + 4 * i, static_cast<uint32_t>(get_le(f + 4 * i, 4)));
    return;
  case ATT_ITEM_DOUBLEV3:
  case ATT_ITEM_DOUBLEV2:
    for (int i = 0; i < kTypes[type].values; ++i)
      store(m + 8 * i, get_le(f + 8 * i, 8));
    return;
  }
}

} // namespace

// ASCII values. Every value is one white-space delimited word that must be followed by white
// space; the white space up to the next value is skipped, as a "%d " conversion would.
int
att_read_word(char *buf, size_t cap)
{
  FILE *fp = att_io.in;
  if (!fp)
    return 0;
  const bool strict = att_io.lines == LINES_STRICT;
  if (att_io.lines == LINES_FIRST)
    att_io.lines = LINES_STRICT;
  auto blank = [](int ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  int c;
  do
    c = getc(fp);
  while (c != EOF && (strict ? blank(c) : isspace(c) != 0));
  size_t n = 0;
  while (c != EOF && !isspace(c)) {
    if (n + 1 >= cap)
      return 0;
    buf[n++] = static_cast<char>(c);
    c = getc(fp);
  }
  buf[n] = '\0';
  if (n == 0 || c == EOF)
    return 0;
  if (att_io.lines != LINES_OFF) {
    // The value ends its line: nothing but blanks may follow it there.
    while (c != '\n' && c != EOF && blank(c))
      c = getc(fp);
    return c == '\n';
  }
  while ((c = getc(fp)) != EOF && isspace(c)) {
  }
  if (c != EOF)
    ungetc(c, fp);
  return 1;
}

void
AttSetLineValues(int on)
{
  att_io.lines = on ? LINES_FIRST : LINES_OFF;
}

int
att_read_integer(long long lo, long long hi, long long *out)
{
  char buf[64];
  if (!att_read_word(buf, sizeof buf))
    return 0;
  errno = 0;
  char *end;
  const long long v = strtoll(buf, &end, 10);
  if (*end != '\0' || errno == ERANGE || v < lo || v > hi)
    return 0;
  *out = v;
  return 1;
}

namespace {

// Overflow and underflow give what "%f" would store: an infinity or a tiny value.
bool
read_float(float *out)
{
  char buf[128];
  if (!att_read_word(buf, sizeof buf))
    return false;
  char *end;
  const float v = strtof(buf, &end);
  if (*end != '\0')
    return false;
  *out = v;
  return true;
}

bool
read_double(double *out)
{
  char buf[128];
  if (!att_read_word(buf, sizeof buf))
    return false;
  char *end;
  const double v = strtod(buf, &end);
  if (*end != '\0')
    return false;
  *out = v;
  return true;
}

int
write_failed(const char *name)
{
  printf(" %s  : printf error \n", name);
  return 1;
}

int
read_failed(const char *name, const char *format)
{
  printf(" %s %s : fscanf error \n", name, format);
  return 1;
}

int
cvt_integer(
    char *value, const char *name, const char *format, long long lo, long long hi, int bytes)
{
  if (att_io.dir == OUT) {
    long long v;
    switch (bytes) {
    case 1:
      v = static_cast<signed char>(value[0]);
      break;
    case 2:
      v = load<int16_t>(value);
      break;
    default:
      v = load<int32_t>(value);
      break;
    }
    if (!att_io.out || fprintf(att_io.out, "%lld\n", v) < 0)
      return write_failed(name);
    return 0;
  }
  long long v;
  if (!att_read_integer(lo, hi, &v))
    return read_failed(name, format);
  switch (bytes) {
  case 1:
    value[0] = static_cast<char>(v);
    break;
  case 2:
    store(value, static_cast<uint16_t>(v));
    break;
  default:
    store(value, static_cast<int32_t>(v));
    break;
  }
  return 0;
}

// One record of an item: its values, each the element width after the previous one. Reading
// stops at the first failure, since the stream is no longer in step.
bool
convert_record(int type, char *p, int room)
{
  if (type == ATT_ITEM_STRING) {
    if (AttCvtStringToASCII(p, room) == 0)
      return true;
    utl_echo_printf("Could not convert type %d to ASCII\n", type);
    return false;
  }
  bool ok = true;
  const TypeInfo &t = kTypes[type];
  for (int i = 0; i < t.values; ++i) {
    char *v = p + i * t.elem_mem;
    int failed;
    switch (type) {
    case ATT_ITEM_INT:
      failed = AttCvtIntToASCII(v);
      break;
    case ATT_ITEM_LONG:
      failed = AttCvtLongToASCII(v);
      break;
    case ATT_ITEM_SHORT:
      failed = AttCvtShortToASCII(v);
      break;
    case ATT_ITEM_CHAR:
      failed = AttCvtCharToASCII(v);
      break;
    case ATT_ITEM_FLOAT:
    case ATT_ITEM_FLOATV3:
    case ATT_ITEM_FLOATV2:
      failed = AttCvtFloatToASCII(v);
      break;
    case ATT_ITEM_DOUBLE:
    case ATT_ITEM_DOUBLEV3:
    case ATT_ITEM_DOUBLEV2:
      failed = AttCvtDoubleToASCII(v);
      break;
    case ATT_ITEM_PTRINT:
      failed = AttCvtPtrIntToASCII(v);
      break;
    default:
      failed = 1;
      break;
    }
    if (failed) {
      utl_echo_printf("Could not convert type %d to ASCII\n", type);
      ok = false;
      if (att_io.dir == IN)
        return false;
    }
  }
  return ok;
}

} // namespace

void
AttSetOutfile(FILE *fd)
{
  att_io.out = fd;
}

void
AttSetInfile(FILE *fd)
{
  att_io.in = fd;
}

int
AttASCIIOut(const char *data, const AttItemDesc *desc)
{
  att_io.dir = OUT;
  // Writing only reads the record.
  return AttRecOp(const_cast<char *>(data), desc);
}

int
AttASCIIIn(char *data, const AttItemDesc *desc)
{
  att_io.dir = IN;
  return AttRecOp(data, desc);
}

int
AttRecOp(char *data, const AttItemDesc *desc)
{
  if (!desc) {
    utl_echo_printf(" Skipping null descriptor !!\n");
    return 0;
  }
  bool ok = true;
  for (const AttItemDesc *d = desc; d->type != ATT_ITEM_END; ++d) {
    if (d->type == ATT_ITEM_SKIP)
      continue;
    if (!known_type(d->type)) {
      utl_echo_printf(" Type id %d in ASCIIout \n", d->type);
      ok = false;
      continue;
    }
    for (int k = 0; k < d->record_count; ++k) {
      char *p = data + d->offset + static_cast<long>(k) * d->record_size;
      if (!convert_record(d->type, p, d->record_size)) {
        ok = false;
        if (att_io.dir == IN)
          return 0;
      }
    }
  }
  return ok;
}

int
AttCvtIntToASCII(char *value)
{
  return cvt_integer(value, "AttCvtIntToASCII", "%d", INT32_MIN, INT32_MAX, 4);
}

int
AttCvtLongToASCII(char *value)
{
  // A long is a 4-byte value in the files.
  if (att_io.dir == OUT) {
    const long v = load<long>(value);
    if (!fits_int32(v) || !att_io.out || fprintf(att_io.out, "%ld\n", v) < 0)
      return write_failed("AttCvtLongToASCII");
    return 0;
  }
  long long v;
  if (!att_read_integer(INT32_MIN, INT32_MAX, &v))
    return read_failed("AttCvtLongToASCII", "%ld");
  store(value, static_cast<long>(v));
  return 0;
}

int
AttCvtShortToASCII(char *value)
{
  return cvt_integer(value, "AttCvtShortToASCII", "%d", INT16_MIN, UINT16_MAX, 2);
}

int
AttCvtCharToASCII(char *value)
{
  return cvt_integer(value, "AttCvtCharToAscii", "%d", INT8_MIN, UINT8_MAX, 1);
}

int
AttCvtFloatToASCII(char *value)
{
  if (att_io.dir == OUT) {
    if (!att_io.out || fprintf(att_io.out, "%14.8e\n", static_cast<double>(load<float>(value))) < 0)
      return write_failed("AttCvtFloatToASCII");
    return 0;
  }
  float v;
  if (!read_float(&v))
    return read_failed("AttCvtFloatToASCII", "%f");
  store(value, v);
  return 0;
}

int
AttCvtDoubleToASCII(char *value)
{
  if (att_io.dir == OUT) {
    if (!att_io.out || fprintf(att_io.out, "%24.18le\n", load<double>(value)) < 0)
      return write_failed("AttCvtDoubleToASCII");
    return 0;
  }
  double v;
  if (!read_double(&v))
    return read_failed("AttCvtDoubleToASCII", "%lf");
  store(value, v);
  return 0;
}

int
AttCvtStringToASCII(char *value, int room)
{
  if (att_io.dir == OUT) {
    const size_t len = room > 0 ? strnlen(value, room) : strlen(value);
    // A string that fills its field without a NUL could never be read back into it.
    if ((room > 0 && len >= static_cast<size_t>(room)) || !att_io.out ||
        fprintf(att_io.out, "%d\n", static_cast<int>(len)) < 0)
      return write_failed("AttCvtStringToASCII");
    for (size_t i = 0; i < len; ++i)
      if (AttCvtCharToASCII(value + i))
        return 1;
    return 0;
  }
  long long len;
  if (!att_read_integer(0, INT32_MAX, &len) || room <= 0 || len >= room)
    return read_failed("AttCvtStringToASCII", "%d");
  for (long long i = 0; i < len; ++i)
    if (AttCvtCharToASCII(value + i))
      return 1;
  value[len] = '\0';
  return 0;
}

int
AttCvtPtrIntToASCII(char *value)
{
  if (att_io.dir == OUT) {
    const intptr_t v = load<intptr_t>(value);
    if (!att_io.out || fprintf(att_io.out, "%d\n", fits_int32(v) ? static_cast<int>(v) : 0) < 0)
      return write_failed("AttCvtPtrIntToAscii");
    return 0;
  }
  long long v;
  if (!att_read_integer(INT32_MIN, INT32_MAX, &v))
    return read_failed("AttCvtPtrIntToAscii", "%d");
  store(value, static_cast<intptr_t>(v));
  return 0;
}

int
AttDescMemSize(const AttItemDesc *desc)
{
  if (!desc)
    return 0;
  long end = 0;
  for (const AttItemDesc *d = desc; d->type != ATT_ITEM_END; ++d) {
    if (!known_type(d->type))
      return -1;
    if (d->record_count <= 0)
      continue;
    const long last = d->offset + static_cast<long>(d->record_count - 1) * d->record_size;
    end = std::max(end, last + rec_mem(*d));
  }
  return end > INT_MAX ? -1 : static_cast<int>(end);
}

int
AttDescFileSize(const AttItemDesc *desc)
{
  Layout lay;
  return lay.build(desc) ? lay.file_size() : -1;
}

int
AttEncodeRecord(const char *data, const AttItemDesc *desc, unsigned char *image, int image_size)
{
  Layout lay;
  if (!lay.build(desc) || lay.file_size() > image_size)
    return 0;
  memset(image, 0, image_size);
  for (int i = 0; i < lay.size(); ++i) {
    const Place &p = lay[i];
    for (int k = 0; k < p.count; ++k)
      if (!encode_record(p.type, data + p.mem_off + static_cast<long>(k) * p.mem_stride,
                         image + p.file_off + static_cast<long>(k) * p.file_width, p.file_width)) {
        utl_echo_printf("Could not convert type %d to binary\n", p.type);
        return 0;
      }
  }
  return 1;
}

int
AttDecodeRecord(const unsigned char *image, int image_size, char *data, const AttItemDesc *desc)
{
  Layout lay;
  if (!lay.build(desc))
    return 0;
  for (int i = 0; i < lay.size(); ++i) {
    const Place &p = lay[i];
    for (int k = 0; k < p.count; ++k) {
      const long start = p.file_off + static_cast<long>(k) * p.file_width;
      if (start + p.file_width > image_size) {
        if (start < image_size) {
          utl_echo_printf("Could not convert type %d to binary\n", p.type);
          return 0;
        }
        continue;
      }
      decode_record(p.type, image + start, data + p.mem_off + static_cast<long>(k) * p.mem_stride,
                    p.file_width);
    }
  }
  return 1;
}

int
att_ascii_in_stored(char *data, const AttItemDesc *desc, int stored_size)
{
  Layout lay;
  if (!lay.build(desc))
    return 0;
  att_io.dir = IN;
  for (int i = 0; i < lay.size(); ++i) {
    const Place &p = lay[i];
    if (p.type == ATT_ITEM_SKIP)
      continue;
    for (int k = 0; k < p.count; ++k) {
      const long start = p.file_off + static_cast<long>(k) * p.file_width;
      if (start + p.file_width > stored_size) {
        if (start < stored_size) {
          utl_echo_printf("Could not convert type %d to ASCII\n", p.type);
          return 0;
        }
        continue;
      }
      if (!convert_record(p.type, data + p.mem_off + static_cast<long>(k) * p.mem_stride,
                          p.file_width))
        return 0;
    }
  }
  return 1;
}
