// Attribute blocks: allocation with a private header, reference counts, the ring of live blocks,
// marks for the model file, and the writing and reading of every block as one file section.
#include "Att/att_mm.h"

#include "Att/att_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kAttMagic = 0xABCD;

// Largest data block a file may ask for; attribute records are small, and the largest, the
// generic float arrays of spline nets, stay far below.
constexpr long kMaxBlockData = 1L << 30;
// Stands for the remaining bytes of a stream that cannot tell its end (a pipe).
constexpr long kUnknownRemaining = 1L << 30;

constexpr int kBinaryBlockHeader = 20; // size, ref_cnt, type, size, mark
constexpr int kAsciiBlockHeader = 8;   // "t s r m\n" at the least

struct Att_internal {
  uint16_t att_id;
  Att_internal *next;
  Att_internal *last;
  int ref_cnt;
  int type;
  int size;
  int mark;
};

// The data behind the header keeps the allocator's 8-byte alignment.
static_assert(sizeof(Att_internal) % 8 == 0);

struct AttState {
  Att_internal *att_dll_head;
  int num_nodes;
  char **va_table;
  int va_len; // entries of va_table; 0 when there is none
  AttInRtn in_rtn;
  AttOutRtn out_rtn;
  bool io_registered;
  AttBSizeRtn att_b_size;
  bool bsize_reg;
  AttDescRtn desc_rtn;
  bool desc_reg;
};

AttState att = {nullptr, 0, nullptr, 0, nullptr, nullptr, false, nullptr, false, nullptr, false};

char *
data_of(Att_internal *h)
{
  return reinterpret_cast<char *>(h + 1);
}

[[noreturn]] void
invalid_address()
{
  printf("Invalid attribute address\n");
  fflush(stdout);
  abort();
}

Att_internal *
header_of(char *address)
{
  if (!address)
    invalid_address();
  Att_internal *h = reinterpret_cast<Att_internal *>(address) - 1;
  if (h->att_id != kAttMagic)
    invalid_address();
  return h;
}

Att_internal *
next_in_ring(Att_internal *h)
{
  return h->next == att.att_dll_head ? nullptr : h->next;
}

// A new block goes in front of the head and becomes the head: the ring runs newest first.
void
link_newest(Att_internal *h)
{
  Att_internal *head = att.att_dll_head;
  if (!head) {
    h->next = h->last = h;
  } else {
    h->next = head;
    h->last = head->last;
    head->last->next = h;
    head->last = h;
  }
  att.att_dll_head = h;
}

// A block read from a file goes behind the oldest, so the ring keeps the file's order.
void
link_oldest(Att_internal *h)
{
  Att_internal *head = att.att_dll_head;
  link_newest(h);
  if (head)
    att.att_dll_head = head;
}

void
unlink_block(Att_internal *h)
{
  if (h->next == h) {
    att.att_dll_head = nullptr;
  } else {
    h->last->next = h->next;
    h->next->last = h->last;
    if (att.att_dll_head == h)
      att.att_dll_head = h->next;
  }
}

void
release(Att_internal *h)
{
  h->att_id = 0;
  utl_free(h);
}

void
free_va_table()
{
  if (att.va_table)
    utl_free(att.va_table);
  att.va_table = nullptr;
  att.va_len = 0;
}

// A table of n + 1 entries, filled in ring order when fill is set.
void
build_va_table(int n, bool fill)
{
  free_va_table();
  att.va_table = static_cast<char **>(utl_malloc((static_cast<size_t>(n) + 1) * sizeof(char *)));
  att.va_len = n + 1;
  if (!fill)
    return;
  int mark = 1;
  for (Att_internal *h = att.att_dll_head; h && mark <= n; h = next_in_ring(h))
    att.va_table[mark++] = data_of(h);
}

const AttItemDesc *
block_desc(int type, int size)
{
  const AttItemDesc *d = nullptr;
  if (att.desc_reg && att.desc_rtn)
    att.desc_rtn(type, size, &d);
  return d;
}

// Bytes from the stream's position to its end.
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

long
remaining(FILE *fp, long end)
{
  const long pos = end < 0 ? -1 : ftell(fp);
  return pos < 0 ? kUnknownRemaining : std::max(0L, end - pos);
}

void
put_i32(unsigned char *p, int v)
{
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(u >> (8 * i));
}

int
get_i32(const unsigned char *p)
{
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// The bytes of one block in the file; those of ordinary records need no heap.
class BlockBytes {
public:
  explicit BlockBytes(size_t n) : n_(n)
  {
    if (n > sizeof inline_) {
      heap_.resize(n);
      p_ = heap_.data();
    }
  }
  BlockBytes(const BlockBytes &) = delete;
  BlockBytes &operator=(const BlockBytes &) = delete;
  unsigned char *data()
  {
    return p_;
  }
  size_t size() const
  {
    return n_;
  }

private:
  unsigned char inline_[512];
  std::vector<unsigned char> heap_;
  unsigned char *p_ = inline_;
  size_t n_;
};

bool
io_failed(const char *macro, const char *where)
{
  printf("%s macro failed in %s().\n", macro, where);
  return false;
}

// Writes one block after its out routine has turned its pointers into marks.
bool
write_block(FILE *fp, int ascii, Att_internal *h, int position)
{
  if (h->mark != position) {
    printf("att_write: block %d is not marked; att_mark must run first.\n", position);
    return false;
  }
  const AttItemDesc *desc = block_desc(h->type, h->size);
  int file_size = 0;
  if (desc) {
    const int mem_size = AttDescMemSize(desc);
    file_size = AttDescFileSize(desc);
    if (mem_size < 0 || mem_size > h->size || file_size < 0) {
      printf("att_write: the descriptor of type %d does not fit its block of %d bytes.\n", h->type,
             h->size);
      return false;
    }
  } else if (h->size > 0) {
    utl_echo_printf(" Skipping null descriptor !!\n");
    return false;
  }
  if (ascii) {
    if (fprintf(fp, "%d %d %d %d\n", h->type, file_size, h->ref_cnt, h->mark) < 0)
      return io_failed("ioFPRINTF4", "att_write");
    AttSetOutfile(fp);
    return !desc || AttASCIIOut(data_of(h), desc);
  }
  BlockBytes rec(kBinaryBlockHeader + static_cast<size_t>(file_size));
  put_i32(rec.data(), file_size);
  put_i32(rec.data() + 4, h->ref_cnt);
  put_i32(rec.data() + 8, h->type);
  put_i32(rec.data() + 12, file_size);
  put_i32(rec.data() + 16, h->mark);
  if (desc && !AttEncodeRecord(data_of(h), desc, rec.data() + kBinaryBlockHeader, file_size))
    return false;
  if (fwrite(rec.data(), 1, rec.size(), fp) != rec.size())
    return io_failed("ioWRITE", "att_write");
  return true;
}

struct StoredHeader {
  int type, size, ref_cnt, mark;
};

bool
read_header(FILE *fp, int ascii, StoredHeader *s)
{
  if (ascii) {
    long long v[4];
    for (long long &x : v)
      if (!att_read_integer(INT32_MIN, INT32_MAX, &x))
        return io_failed("ioFSCANF4", "att_read");
    *s = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
          static_cast<int>(v[3])};
    return true;
  }
  unsigned char b[kBinaryBlockHeader];
  if (fread(b, 1, sizeof b, fp) != sizeof b)
    return io_failed("ioREAD", "att_read");
  // The repeated size at 12 has no use.
  *s = {get_i32(b + 8), get_i32(b), get_i32(b + 4), get_i32(b + 16)};
  return true;
}

// Reads the block of the given mark and links it in as the oldest.
bool
read_block(FILE *fp, int ascii, int mark, long end)
{
  StoredHeader s;
  if (!read_header(fp, ascii, &s))
    return false;
  if (s.type < 0 || s.size < 0 || s.ref_cnt < 1 || s.mark != mark) {
    printf("att_read: invalid header of block %d: type %d, size %d, count %d, mark %d.\n", mark,
           s.type, s.size, s.ref_cnt, s.mark);
    return false;
  }

  // The current layout of the type; a stored image inside it is an older or equal record.
  long mem_size = att.bsize_reg && att.att_b_size ? std::max(0, att.att_b_size(s.type)) : 0;
  const AttItemDesc *desc = block_desc(s.type, static_cast<int>(mem_size));
  long known = 0;
  if (desc) {
    const int m = AttDescMemSize(desc);
    const int f = AttDescFileSize(desc);
    if (m < 0 || f < 0)
      return false;
    mem_size = std::max<long>(mem_size, m);
    known = f;
  }
  if (s.size > known) {
    // Values past the layout have the same width in memory, as the generic floats do; the
    // descriptor of the larger size must describe all of them.
    const long extra = s.size - known;
    const long room = remaining(fp, end);
    if (extra > kMaxBlockData || mem_size + extra > kMaxBlockData ||
        extra > (ascii ? 16 * room : room)) {
      printf("att_read: block %d of type %d cannot hold %d bytes.\n", mark, s.type, s.size);
      return false;
    }
    mem_size += extra;
    desc = block_desc(s.type, static_cast<int>(mem_size));
    if (!desc) {
      utl_echo_printf(" Skipping null descriptor !!\n");
      return false;
    }
    const int m = AttDescMemSize(desc);
    const int f = AttDescFileSize(desc);
    if (m < 0 || f < 0 || m > mem_size || f < s.size) {
      printf("att_read: block %d of type %d holds %d bytes, more than its layout.\n", mark, s.type,
             s.size);
      return false;
    }
  }
  if (!ascii && s.size > remaining(fp, end))
    return io_failed("ioREAD", "att_read");

  Att_internal *h = static_cast<Att_internal *>(utl_malloc(sizeof(Att_internal) + mem_size));
  h->att_id = kAttMagic;
  h->ref_cnt = s.ref_cnt;
  h->type = s.type;
  h->size = static_cast<int>(mem_size);
  h->mark = s.mark;
  link_oldest(h);
  ++att.num_nodes;
  att.va_table[mark] = data_of(h);

  if (ascii) {
    AttSetInfile(fp);
    return !desc || att_ascii_in_stored(data_of(h), desc, s.size);
  }
  BlockBytes image(s.size);
  if (fread(image.data(), 1, image.size(), fp) != image.size())
    return io_failed("ioREAD", "att_read");
  return !desc || AttDecodeRecord(image.data(), s.size, data_of(h), desc);
}

} // namespace

char *
att_alloc(int type, int size)
{
  if (size <= 0)
    return nullptr;
  Att_internal *h = static_cast<Att_internal *>(utl_malloc(sizeof(Att_internal) + size));
  h->att_id = kAttMagic;
  h->ref_cnt = 1;
  h->type = type;
  h->size = size;
  h->mark = 0;
  link_newest(h);
  ++att.num_nodes;
  return data_of(h);
}

void
att_inc_ref(char *address)
{
  ++header_of(address)->ref_cnt;
}

void
att_free(char *address)
{
  Att_internal *h = header_of(address);
  if (--h->ref_cnt > 0)
    return;
  unlink_block(h);
  --att.num_nodes;
  release(h);
}

int
att_query_type(char *address, int *type)
{
  *type = header_of(address)->type;
  return 1;
}

int
att_query_size(char *address)
{
  return header_of(address)->size;
}

void
att_mm_delete(void)
{
  Att_internal *h = att.att_dll_head;
  while (h) {
    Att_internal *next = next_in_ring(h);
    release(h);
    h = next;
  }
  att.att_dll_head = nullptr;
  att.num_nodes = 0;
  free_va_table();
}

void
att_mark(void)
{
  int mark = 0;
  for (Att_internal *h = att.att_dll_head; h; h = next_in_ring(h))
    h->mark = ++mark;
  if (mark != att.num_nodes) {
    printf("Internal attribute consistency error\n");
    fflush(stdout);
    abort();
  }
  build_va_table(att.num_nodes, true);
}

int
att_get_mark(char *address)
{
  return address ? header_of(address)->mark : 0;
}

char *
att_get_address(int mark)
{
  if (!att.va_table)
    build_va_table(att.num_nodes, true);
  return mark > 0 && mark < att.va_len ? att.va_table[mark] : nullptr;
}

void
att_register_io(AttInRtn uin_rtn, AttOutRtn uout_rtn)
{
  att.in_rtn = uin_rtn;
  att.out_rtn = uout_rtn;
  att.io_registered = true;
}

void
att_register_bsize(AttBSizeRtn ubsize_rtn)
{
  att.att_b_size = ubsize_rtn;
  att.bsize_reg = true;
}

void
att_register_desc(AttDescRtn udesc_rtn)
{
  att.desc_rtn = udesc_rtn;
  att.desc_reg = true;
}

int
att_write(FILE *fp, int ascii)
{
  if (!fp)
    return 0;
  if (ascii) {
    if (fprintf(fp, "No. of Att Blks: %d\n", att.num_nodes) < 0)
      return io_failed("ioFPRINTF1", "att_write");
  } else {
    unsigned char b[4];
    put_i32(b, att.num_nodes);
    if (fwrite(b, 1, sizeof b, fp) != sizeof b)
      return io_failed("ioWRITE", "att_write");
  }
  int position = 0;
  for (Att_internal *h = att.att_dll_head; h; h = next_in_ring(h)) {
    if (att.io_registered && att.out_rtn)
      att.out_rtn(h->type, data_of(h));
    const bool ok = write_block(fp, ascii, h, ++position);
    // The block's pointers come back whatever happened to the file.
    if (att.io_registered && att.in_rtn)
      att.in_rtn(h->type, data_of(h), 1);
    if (!ok)
      return 0;
  }
  // Buffered output reaches the file only now: a full disk shows here.
  if (fflush(fp) != 0 || ferror(fp))
    return io_failed(ascii ? "ioFPRINTF1" : "ioWRITE", "att_write");
  return 1;
}

int
att_read(FILE *fp, int ascii)
{
  att_mm_delete();
  if (!fp)
    return 0;
  const long end = stream_end(fp);
  long long n;
  if (ascii) {
    AttSetInfile(fp);
    char word[16];
    for (const char *expected : {"No.", "of", "Att", "Blks:"})
      if (!att_read_word(word, sizeof word) || strcmp(word, expected) != 0)
        return io_failed("ioFSCANF1", "att_read");
    if (!att_read_integer(INT32_MIN, INT32_MAX, &n))
      return io_failed("ioFSCANF1", "att_read");
  } else {
    unsigned char b[4];
    if (fread(b, 1, 4, fp) != 4)
      return io_failed("ioREAD", "att_read");
    n = get_i32(b);
  }
  const long room = remaining(fp, end);
  if (n < 0 || n > room / (ascii ? kAsciiBlockHeader : kBinaryBlockHeader)) {
    printf("att_read: invalid number of blocks %lld.\n", n);
    return 0;
  }
  build_va_table(static_cast<int>(n), false);
  for (int mark = 1; mark <= n; ++mark)
    if (!read_block(fp, ascii, mark, end)) {
      att_mm_delete();
      return 0;
    }
  if (att.io_registered && att.in_rtn)
    for (Att_internal *h = att.att_dll_head; h; h = next_in_ring(h))
      att.in_rtn(h->type, data_of(h), 0);
  return 1;
}
