// Load histories of the fatigue tool: walking and counting the schedules of blocks and events,
// expanding them into cycles, and reading and writing their files.
#include "Ftg/FtgLoadHistory.h"

#include "Ftg/ftg_int.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- walking the schedules -------------------------------------------------------------

const FtgBlock *
block_at(FtgSpectrum s, int id)
{
  // Ids are 1-based, so id 1 names block_list[0] and id num_blocks names the last record. Null for
  // an id outside that range is what the walks below use as their stop signal.
  if (!s || id < 1 || id > s->num_blocks || !s->block_list)
    return nullptr;
  return &s->block_list[id - 1];
}

const FtgEvent *
event_at(FtgSpectrum s, int id)
{
  if (!s || id < 1 || id > s->num_events || !s->event_list)
    return nullptr;
  const FtgEvent *e = &s->event_list[id - 1];
  // An event that claims cycles but lacks either value array counts as no event, so callers may
  // index both arrays up to num_cycles without testing them. An event with no cycles still counts
  // as an event: the walks go past it instead of stopping there.
  if (e->num_cycles > 0 && (!e->min_values || !e->max_values))
    return nullptr;
  return e;
}

// Cycle counts in 64 bits: repeat counts multiply. A count above the int range is held at
// kOver, so that no product of it with a repeat count overflows.
constexpr long long kOver = (long long)INT_MAX + 1;

// One playing of the event; the repeat count of the schedule entry that names it is applied by
// count_block.
long long
count_event(FtgSpectrum s, int id)
{
  const FtgEvent *e = event_at(s, id);
  return e && e->num_cycles > 0 ? e->num_cycles : 0;
}

// Sums repeat count times event length over the block's schedule. An entry of 3 repeats of a
// 2-cycle event adds 6. The stop and skip rules must stay equal to those of expand_block, since
// callers size their arrays by this count.
long long
count_block(FtgSpectrum s, int id)
{
  const FtgBlock *b = block_at(s, id);
  if (!b || !b->event_schedule)
    return 0;
  long long n = 0;
  for (int i = 0; i < b->schedule_size; i++) {
    const FtgEventSchedule &es = b->event_schedule[i];
    // An id that names no event ends the schedule here, so with ids 2, 0, 3 the third entry is not
    // counted. A repeat count below 1 merely skips its own entry.
    if (!event_at(s, es.event_id))
      break;
    if (es.repeat_count > 0)
      n += es.repeat_count * count_event(s, es.event_id);
    // Testing after each entry keeps n at or below INT_MAX when the next product is added. The
    // largest product is about 2^31 times 2^31, or 2^62, so the sum still fits in 64 bits.
    if (n > INT_MAX)
      return kOver;
  }
  return n;
}

// The same sum one level up: a block of 6 cycles scheduled twice adds 12. A block already held at
// kOver takes the total over the limit too, as soon as it is scheduled with a repeat count of 1 or
// more.
long long
count_spect(FtgSpectrum s)
{
  if (!s || !s->block_schedule)
    return 0;
  long long n = 0;
  for (int i = 0; i < s->schedule_size; i++) {
    const FtgBlockSchedule &bs = s->block_schedule[i];
    if (!block_at(s, bs.block_id))
      break;
    if (bs.repeat_count > 0)
      n += bs.repeat_count * count_block(s, bs.block_id);
    if (n > INT_MAX)
      return kOver;
  }
  return n;
}

// A count too large for int becomes 0, the same answer as for a spectrum without cycles. The
// functions that fill arrays test for 0 and so write nothing in either case.
int
as_count(long long n)
{
  return n > INT_MAX ? 0 : int(n);
}

// Output arrays of the caller and the number of cycles written so far. It is passed by reference
// through the nested expansions, so k runs on across events, blocks and repeats.
struct Points {
  float *x, *load;
  long long k;
};

void
expand_event(FtgSpectrum s, int id, Points &p)
{
  const FtgEvent *e = event_at(s, id);
  if (!e)
    return;
  // Each cycle gives two points, the minimum at k and the maximum half a unit later. Cycle 3 fills
  // indices 6 and 7 with x values 3.0 and 3.5, so both arrays need twice as many floats as there
  // are cycles.
  for (int c = 0; c < e->num_cycles; c++, p.k++) {
    p.x[2 * p.k] = float(p.k);
    p.load[2 * p.k] = e->min_values[c];
    p.x[2 * p.k + 1] = float(p.k) + 0.5f;
    p.load[2 * p.k + 1] = e->max_values[c];
  }
}

void
expand_block(FtgSpectrum s, int id, Points &p)
{
  const FtgBlock *b = block_at(s, id);
  if (!b || !b->event_schedule)
    return;
  for (int i = 0; i < b->schedule_size; i++) {
    const FtgEventSchedule &es = b->event_schedule[i];
    // Stops at the same entry as count_block; going on would write past the length that the caller
    // took from the count.
    if (!event_at(s, es.event_id))
      break;
    for (int r = 0; r < es.repeat_count; r++)
      expand_event(s, es.event_id, p);
  }
}

// ---- reading ----------------------------------------------------------------------------

// Reads the next line that is neither empty nor a '#' comment; false at the end of the file.
bool
next_record(FILE *fp, std::string &line)
{
  for (;;) {
    line.clear();
    int ch;
    while ((ch = std::getc(fp)) != EOF && ch != '\n')
      line.push_back(char(ch));
    // End of file with text in hand is a last line without a newline and is still judged as a
    // record. Only an empty line at the end of the file means that nothing is left.
    if (ch == EOF && line.empty())
      return false;
    // A leading carriage return marks an empty line of a file with CR LF line ends.
    if (!line.empty() && line[0] != '#' && line[0] != '\r')
      return true;
    if (ch == EOF)
      return false;
  }
}

// The numbers of a record in order; a value the line does not hold stays 0.
struct Scan {
  // Points into the caller's line, which must stay unchanged while the Scan is in use. It turns
  // null at the first failed conversion, and from then on each number reads as 0 and a word as
  // empty.
  const char *p;
  // Cleared by next_int and not set again, so one test after several reads covers them all.
  // Callers must make that test before they use the values, which they have already narrowed to
  // int.
  bool range_ok = true;

  long next_int()
  {
    if (!p)
      return 0;
    char *end;
    // strtol sets errno on overflow but leaves it alone on success, so an old ERANGE would
    // otherwise be taken for a fault in this number.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p) {
      p = nullptr;
      return 0;
    }
    // The comparison with the int limits matters where long is wider than int: 3000000000 converts
    // without ERANGE there but does not fit the int fields.
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
      range_ok = false;
    p = end;
    return v;
  }
  float next_float()
  {
    if (!p)
      return 0.0f;
    char *end;
    const float v = std::strtof(p, &end);
    if (end == p) {
      p = nullptr;
      return 0.0f;
    }
    p = end;
    return v;
  }
  // The first whitespace-free word, cut to 39 characters.
  void next_word(char name[40])
  {
    name[0] = '\0';
    if (!p)
      return;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')
      p++;
    int n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && p[n] != '\r' && p[n] != '\v' && p[n] != '\f')
      n++;
    const int keep = n < 39 ? n : 39;
    std::memcpy(name, p, size_t(keep));
    name[keep] = '\0';
    // Moves past the whole word, including what was cut off, so that a later read would not start
    // in the middle of it.
    p += n;
  }
};

// A block as read, before it is copied into the spectrum. Its size comes from the block
// descriptions and sched is filled in a later pass, because the file lists all descriptions before
// the first event schedule.
struct ReadBlock {
  int schedule_size;
  char name[40];
  std::vector<FtgEventSchedule> sched;
};

// An event as read. After read_all succeeds, mins and maxs each hold exactly num_cycles values,
// which FtgReadSpectrum relies on when it copies them.
struct ReadEvent {
  int num_cycles;
  char name[40];
  std::vector<float> mins, maxs;
};

bool refuse(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Reports the reason and returns false each time, so that a failed check can be written as a
// single return statement. A message longer than 199 characters is cut.
bool
refuse(const char *fmt, ...)
{
  char text[200];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  utl_echo_printf("FtgReadSpectrum: %s\n", text);
  return false;
}

// Reads and checks the whole file into local storage; nothing of the program allocator is
// taken before every count and id has been checked.
bool
read_all(FILE *fp,
         int counts[3],
         std::vector<FtgBlockSchedule> &sched,
         std::vector<ReadBlock> &blocks,
         std::vector<ReadEvent> &events)
{
  // The order of records is fixed: the counts, the block schedule, the block descriptions, the
  // event schedules block by block, the event descriptions, then the cycle values event by event.
  // FtgWriteSpectrum writes the same order, and its headings are comments that next_record passes
  // over.
  std::string line;
  if (!next_record(fp, line))
    return refuse("the file holds no counts");
  Scan sc{line.c_str()};
  for (int i = 0; i < 3; i++)
    counts[i] = int(sc.next_int());
  if (!sc.range_ok)
    return refuse("a count is out of range");
  const int nb = counts[0], ne = counts[1], ns = counts[2];
  if (nb < 0 || ne < 0 || ns < 0)
    return refuse("negative count (%d blocks, %d events, schedule size %d)", nb, ne, ns);
  if (nb == 0 || ne == 0 || ns == 0)
    return refuse("the spectrum has no blocks, events or schedule");

  // Every record takes a line of its own, so the vectors grow only with what the file holds.
  auto early_end = [] { return refuse("the file ends before its counts are met"); };
  for (int i = 0; i < ns; i++) {
    if (!next_record(fp, line))
      return early_end();
    Scan s{line.c_str()};
    FtgBlockSchedule e;
    e.block_id = int(s.next_int());
    e.repeat_count = int(s.next_int());
    if (!s.range_ok)
      return refuse("block schedule entry %d is out of range", i + 1);
    // Only ids above the count are refused. An id below 1 is stored as it stands, and the walks
    // end the schedule at that entry.
    if (e.block_id > nb)
      return refuse("block id %d above the %d blocks", e.block_id, nb);
    if (e.repeat_count < 0)
      return refuse("negative repeat count in block schedule entry %d", i + 1);
    sched.push_back(e);
  }
  for (int i = 0; i < nb; i++) {
    if (!next_record(fp, line))
      return early_end();
    Scan s{line.c_str()};
    ReadBlock b{};
    b.schedule_size = int(s.next_int());
    // A size of 0 is accepted: such a block takes no lines in the event schedules and plays no
    // cycles.
    if (!s.range_ok || b.schedule_size < 0)
      return refuse("block %d has a negative or oversized event schedule", i + 1);
    s.next_word(b.name);
    blocks.push_back(std::move(b));
  }
  for (int i = 0; i < nb; i++) {
    for (int j = 0; j < blocks[size_t(i)].schedule_size; j++) {
      if (!next_record(fp, line))
        return early_end();
      Scan s{line.c_str()};
      FtgEventSchedule e;
      e.event_id = int(s.next_int());
      e.repeat_count = int(s.next_int());
      if (!s.range_ok)
        return refuse("event schedule of block %d is out of range", i + 1);
      if (e.event_id > ne)
        return refuse("event id %d above the %d events", e.event_id, ne);
      if (e.repeat_count < 0)
        return refuse("negative repeat count in the event schedule of block %d", i + 1);
      blocks[size_t(i)].sched.push_back(e);
    }
  }
  for (int i = 0; i < ne; i++) {
    if (!next_record(fp, line))
      return early_end();
    Scan s{line.c_str()};
    ReadEvent e{};
    e.num_cycles = int(s.next_int());
    // Unlike a block, an event must hold something, so 0 cycles is refused along with a negative
    // or oversized count.
    if (!s.range_ok || e.num_cycles < 1)
      return refuse("event %d has no cycles", i + 1);
    s.next_word(e.name);
    events.push_back(std::move(e));
  }
  for (int i = 0; i < ne; i++) {
    ReadEvent &e = events[size_t(i)];
    // One line per cycle, minimum first. A line with a single number gives that minimum and a
    // maximum of 0.
    for (int c = 0; c < e.num_cycles; c++) {
      if (!next_record(fp, line))
        return early_end();
      Scan s{line.c_str()};
      e.mins.push_back(s.next_float());
      e.maxs.push_back(s.next_float());
    }
  }
  return true;
}

template <class T>
T *
alloc_array(size_t n)
{
  // A count of 0 is raised to one element, so an empty list, such as the schedule of a block of
  // size 0, is still requested as a real allocation.
  return static_cast<T *>(utl_calloc(n ? n : 1, sizeof(T)));
}

// A spectrum with its lists allocated and every record zero.
FtgSpectrum
new_spectrum(int num_blocks, int num_events, int schedule_size)
{
  FtgSpectrum s = static_cast<FtgSpectrum>(utl_calloc(1, sizeof(FtgSpectrumRec)));
  s->num_blocks = num_blocks;
  s->num_events = num_events;
  s->schedule_size = schedule_size;
  s->block_schedule = alloc_array<FtgBlockSchedule>(size_t(schedule_size));
  s->block_list = alloc_array<FtgBlockList>(size_t(num_blocks));
  s->event_list = alloc_array<FtgEvent>(size_t(num_events));
  return s;
}

void
set_name(char dst[40], const char *src)
{
  std::snprintf(dst, 40, "%s", src);
}

} // namespace

int
FtgReadSpectrum(FILE *fp, FtgSpectrum *spect)
{
  // On any failure the result is 0 and *spect keeps its former value, since it is replaced only
  // after the new spectrum is complete.
  if (!fp || !spect)
    return 0;
  int counts[3];
  std::vector<FtgBlockSchedule> sched;
  std::vector<ReadBlock> blocks;
  std::vector<ReadEvent> events;
  if (!read_all(fp, counts, sched, blocks, events))
    return 0;

  FtgSpectrum s = new_spectrum(counts[0], counts[1], counts[2]);
  std::memcpy(s->block_schedule, sched.data(), sched.size() * sizeof(FtgBlockSchedule));
  for (size_t i = 0; i < blocks.size(); i++) {
    FtgBlock &b = s->block_list[i];
    b.schedule_size = blocks[i].schedule_size;
    b.event_schedule = alloc_array<FtgEventSchedule>(size_t(b.schedule_size));
    std::memcpy(b.event_schedule, blocks[i].sched.data(),
                blocks[i].sched.size() * sizeof(FtgEventSchedule));
    set_name(b.name, blocks[i].name);
  }
  for (size_t i = 0; i < events.size(); i++) {
    FtgEvent &e = s->event_list[i];
    e.num_cycles = events[i].num_cycles;
    e.min_values = alloc_array<float>(size_t(e.num_cycles));
    e.max_values = alloc_array<float>(size_t(e.num_cycles));
    std::memcpy(e.min_values, events[i].mins.data(), size_t(e.num_cycles) * sizeof(float));
    std::memcpy(e.max_values, events[i].maxs.data(), size_t(e.num_cycles) * sizeof(float));
    set_name(e.name, events[i].name);
  }
  // The old spectrum is released here, so *spect must be null or a spectrum from the program
  // allocator on entry, not an uninitialised pointer. An iterator handle made on the old spectrum
  // still points to it and must not be used afterwards. The caller owns the new one.
  FtgFreeSpectrum(*spect);
  *spect = s;
  return 1;
}

int
FtgWriteSpectrum(FILE *fp, FtgSpectrum s)
{
  if (!fp || !s)
    return 0;
  bool ok = true;
  // Once a write has failed ok stays false. The print itself is the argument and so still runs,
  // but a later success cannot hide the earlier failure.
  auto put = [&](int r) { ok = ok && r >= 0; };
  put(std::fprintf(fp, "# (#_blocks, #_events, schedule_size)\n"));
  put(std::fprintf(fp, "%d %d %d\n\n", s->num_blocks, s->num_events, s->schedule_size));
  put(std::fprintf(fp, "# block schedule: (block_id, repeat_count)\n"));
  for (int i = 0; s->block_schedule && i < s->schedule_size; i++)
    put(std::fprintf(fp, "%d %d\n", s->block_schedule[i].block_id,
                     s->block_schedule[i].repeat_count));
  put(std::fprintf(fp, "\n# block descriptions: (event_schedule_size, block name)\n"));
  for (int i = 0; s->block_list && i < s->num_blocks; i++)
    put(std::fprintf(fp, "%d %.39s\n", s->block_list[i].schedule_size, s->block_list[i].name));
  put(std::fprintf(fp, "\n# event schedules: (event_id, repeat_count)\n"));
  for (int i = 0; s->block_list && i < s->num_blocks; i++) {
    const FtgBlock &b = s->block_list[i];
    put(std::fprintf(fp, "# event schedule for block [%d]\n", i + 1));
    for (int j = 0; b.event_schedule && j < b.schedule_size; j++)
      put(std::fprintf(fp, "%d %d\n", b.event_schedule[j].event_id,
                       b.event_schedule[j].repeat_count));
  }
  put(std::fprintf(fp, "\n# deterministic event descriptions: (num_cycles, name)\n"));
  for (int i = 0; s->event_list && i < s->num_events; i++)
    put(std::fprintf(fp, "%d %.39s\n", s->event_list[i].num_cycles, s->event_list[i].name));
  put(std::fprintf(fp, "\n"));
  for (int i = 0; s->event_list && i < s->num_events; i++) {
    const FtgEvent &e = s->event_list[i];
    put(std::fprintf(fp, "# cycle values for det event [%d] (min, max)\n", i + 1));
    for (int c = 0; e.min_values && e.max_values && c < e.num_cycles; c++)
      put(std::fprintf(fp, "%f %f\n", double(e.min_values[c]), double(e.max_values[c])));
  }
  // Output is buffered, so a full disk may show up only at the flush; without it the function
  // could report success for text that never left the buffer.
  return ok && std::fflush(fp) == 0 && !std::ferror(fp);
}

int
FtgSaveSpectrum(const char *file_name, FtgSpectrum spect)
{
  if (!file_name || !*file_name || !spect) {
    utl_echo_printf("FtgSaveSpectrum: no file name or no spectrum\n");
    return 0;
  }
  // The temporary file lies in the same directory as the target, hence on the same file system,
  // which rename needs. Until the rename succeeds the old file is untouched, so a failed save does
  // not lose it.
  std::string tmp = std::string(file_name) + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  FILE *fp = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!fp) {
    // When fdopen fails the descriptor still belongs to this function and the empty file already
    // exists, so both have to be cleaned up here.
    if (fd >= 0) {
      close(fd);
      unlink(tmp.c_str());
    }
    utl_echo_printf("FtgSaveSpectrum: cannot create a file beside %s\n", file_name);
    return 0;
  }
  // The new file takes the old one's permissions, or those a plain create would give.
  struct stat st;
  mode_t mode;
  if (stat(file_name, &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644. The mode has to be set explicitly because mkstemp creates its
    // file for the owner alone.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = FtgWriteSpectrum(fp, spect) == 1;
  // The data is forced to disk before the rename, so that the name does not come to refer to
  // contents that a crash could still lose. In these lines the call stands before ok, so each runs
  // even after a failure; fclose in particular must run to release the stream.
  ok = fsync(fileno(fp)) == 0 && ok;
  ok = fchmod(fileno(fp), mode) == 0 && ok;
  ok = std::fclose(fp) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), file_name) != 0)
    ok = false;
  if (!ok) {
    unlink(tmp.c_str());
    utl_echo_printf("FtgSaveSpectrum: cannot write %s\n", file_name);
    return 0;
  }
  return 1;
}

// Takes null, and lists that are null. The arrays inside events and blocks go first, because their
// pointers are stored in the lists that are freed after them. Iterator handles are not covered and
// have their own FtgSpectEvalFree.
void
FtgFreeSpectrum(FtgSpectrum s)
{
  if (!s)
    return;
  for (int i = 0; s->event_list && i < s->num_events; i++) {
    if (s->event_list[i].min_values)
      utl_free(s->event_list[i].min_values);
    if (s->event_list[i].max_values)
      utl_free(s->event_list[i].max_values);
  }
  for (int i = 0; s->block_list && i < s->num_blocks; i++)
    if (s->block_list[i].event_schedule)
      utl_free(s->block_list[i].event_schedule);
  if (s->block_schedule)
    utl_free(s->block_schedule);
  if (s->block_list)
    utl_free(s->block_list);
  if (s->event_list)
    utl_free(s->event_list);
  utl_free(s);
}

namespace {

// Gives null for a missing or empty source, so the caller must bring the matching count into line
// with it.
template <class T>
T *
copy_array(const T *src, int n)
{
  if (!src || n <= 0)
    return nullptr;
  T *c = static_cast<T *>(utl_calloc(size_t(n), sizeof(T)));
  std::memcpy(c, src, size_t(n) * sizeof(T));
  return c;
}

} // namespace

// Makes a deep copy that shares no array with the source, so the two can be changed and freed
// independently. The caller owns the result.
FtgSpectrum
FtgCopySpectrum(FtgSpectrum s)
{
  if (!s)
    return nullptr;
  FtgSpectrum c = static_cast<FtgSpectrum>(utl_calloc(1, sizeof(FtgSpectrumRec)));
  *c = *s;
  // The structure copy left c with the source's pointers, and the copied lists in turn hold the
  // source's inner arrays. Every one must be replaced, or freeing both spectra would free the same
  // memory twice.
  c->block_schedule = copy_array(s->block_schedule, s->schedule_size);
  c->block_list = copy_array(s->block_list, s->num_blocks);
  c->event_list = copy_array(s->event_list, s->num_events);
  for (int i = 0; c->block_list && i < c->num_blocks; i++)
    c->block_list[i].event_schedule =
        copy_array(s->block_list[i].event_schedule, s->block_list[i].schedule_size);
  for (int i = 0; c->event_list && i < c->num_events; i++) {
    const FtgEvent &e = s->event_list[i];
    c->event_list[i].min_values = copy_array(e.min_values, e.num_cycles);
    c->event_list[i].max_values = copy_array(e.max_values, e.num_cycles);
  }
  // A list that was not copied gets a count of 0, so the copy never announces records that it does
  // not hold.
  if (!c->block_list)
    c->num_blocks = 0;
  if (!c->event_list)
    c->num_events = 0;
  if (!c->block_schedule)
    c->schedule_size = 0;
  return c;
}

int
FtgSpectCountCycles(FtgSpectrum spect)
{
  return as_count(count_spect(spect));
}

int
FtgBlockCountCycles(FtgSpectrum spect, int block)
{
  return as_count(count_block(spect, block));
}

int
FtgEventCountCycles(FtgSpectrum spect, int block, int event)
{
  // The block only has to exist; whether its schedule names the event is not checked. The result
  // is one playing of the event, without repeat counts.
  return block_at(spect, block) ? as_count(count_event(spect, event)) : 0;
}

void
FtgSpectrumCycles(FtgSpectrum spect, float *x, float *load)
{
  // The caller provides x and load with room for twice FtgSpectCountCycles floats each. A nonzero
  // count also proves that the spectrum and its block schedule exist, so the loop below does not
  // test them.
  if (!x || !load || FtgSpectCountCycles(spect) == 0)
    return;
  Points p{x, load, 0};
  for (int i = 0; i < spect->schedule_size; i++) {
    const FtgBlockSchedule &bs = spect->block_schedule[i];
    if (!block_at(spect, bs.block_id))
      break;
    for (int r = 0; r < bs.repeat_count; r++)
      expand_block(spect, bs.block_id, p);
  }
}

void
FtgBlockCycles(FtgSpectrum spect, int block, float *x, float *load)
{
  if (!x || !load || FtgBlockCountCycles(spect, block) == 0)
    return;
  // Numbering starts again at 0, so x counts from the start of this block and not from its place
  // in the spectrum.
  Points p{x, load, 0};
  expand_block(spect, block, p);
}

void
FtgEventCycles(FtgSpectrum spect, int block, int event, float *x, float *load)
{
  if (!x || !load || FtgEventCountCycles(spect, block, event) == 0)
    return;
  Points p{x, load, 0};
  expand_event(spect, event, p);
}

// ---- the cycle iterator -----------------------------------------------------------------

namespace {

// The schedule ends at its size or at the first id that names no block, whichever comes first, as
// in count_spect. Null therefore means that the cursor is past the end.
const FtgBlockSchedule *
block_entry(const FtgSpectEvalRec *h)
{
  FtgSpectrum s = h->spect;
  if (h->bptr >= s->schedule_size || !block_at(s, s->block_schedule[h->bptr].block_id))
    return nullptr;
  return &s->block_schedule[h->bptr];
}

const FtgEventSchedule *
event_entry(const FtgSpectEvalRec *h, const FtgBlock *b)
{
  if (!b->event_schedule || h->eptr >= b->schedule_size ||
      !event_at(h->spect, b->event_schedule[h->eptr].event_id))
    return nullptr;
  return &b->event_schedule[h->eptr];
}

// Steps that reach a played cycle from anywhere: every step that lands on no played cycle
// moves on by a whole block or event entry.
long long
step_bound(FtgSpectrum s)
{
  // With 3 block schedule entries and two blocks of 2 and 4 event entries this gives 6 + 4 + 4 + 8
  // = 22 steps. The limit keeps the search loops from running forever when nothing can be played.
  long long n = 2LL * s->schedule_size + 4;
  for (int i = 0; i < s->num_blocks; i++)
    n += 2LL * s->block_list[i].schedule_size;
  return n;
}

// The cursor names a cycle that the walk of the schedules plays.
bool
playable(const FtgSpectEvalRec *h)
{
  const FtgBlockSchedule *be = block_entry(h);
  if (!be || be->repeat_count < 1 || h->bcnt >= be->repeat_count)
    return false;
  const FtgBlock *b = block_at(h->spect, be->block_id);
  const FtgEventSchedule *ee = event_entry(h, b);
  if (!ee || ee->repeat_count < 1 || h->ecnt >= ee->repeat_count)
    return false;
  return h->cycle < event_at(h->spect, ee->event_id)->num_cycles;
}

// The flags are only ever set while stepping, never cleared, so a move that takes several steps
// reports every boundary it crossed.
void
wrap_spectrum(FtgSpectEvalRec *h, FtgEvalFlags *f)
{
  if (!block_entry(h)) {
    h->bptr = 0;
    f->new_spect = 1;
  }
}

// The current block entry is done with: the next entry, or the start of the spectrum.
void
next_block_entry(FtgSpectEvalRec *h, FtgEvalFlags *f)
{
  h->cycle = h->ecnt = h->eptr = h->bcnt = 0;
  f->new_event = f->new_block = 1;
  h->bptr++;
  wrap_spectrum(h, f);
}

// One pass of the current block is done with.
void
end_block_pass(FtgSpectEvalRec *h, FtgEvalFlags *f, const FtgBlockSchedule *be)
{
  h->eptr = 0;
  f->new_block = 1;
  // With a repeat count of 2 the first pass leaves bcnt at 1 and the cursor in the same entry; the
  // second reaches 2, clears bcnt and moves on to the next entry.
  if (++h->bcnt >= be->repeat_count) {
    h->bcnt = 0;
    h->bptr++;
    wrap_spectrum(h, f);
  }
}

// One step of the cursor. An entry that the walk of the schedules does not play (a repeat
// count below 1) is passed over whole, so one pass of the schedules bounds the steps to the
// next played cycle.
void
step(FtgSpectEvalRec *h, FtgEvalFlags *f)
{
  // No usable entry under the cursor means that it stands past the end, which can happen when the
  // schedule was changed after the handle was made. It starts again from the first entry.
  const FtgBlockSchedule *be = block_entry(h);
  if (!be) {
    h->cycle = h->ecnt = h->eptr = h->bcnt = h->bptr = 0;
    f->new_event = f->new_block = f->new_spect = 1;
    return;
  }
  // A block entry without cycles to play is passed over whole, however often it repeats.
  const bool at_block_start = h->eptr == 0 && h->ecnt == 0 && h->cycle == 0;
  // The block is counted only with the cursor at its start, which saves walking its schedule on
  // each cycle. An empty block repeated a million times thus costs one step, not a million.
  if (be->repeat_count < 1 || (at_block_start && count_block(h->spect, be->block_id) == 0)) {
    next_block_entry(h, f);
    return;
  }
  const FtgBlock *b = block_at(h->spect, be->block_id);
  const FtgEventSchedule *ee = event_entry(h, b);
  // Two cases meet here. A null entry means that the event schedule has ended, so the block pass
  // is over. An entry with a repeat count below 1 is skipped, and the pass ends only if no usable
  // entry follows.
  if (!ee || ee->repeat_count < 1) {
    h->cycle = h->ecnt = 0;
    f->new_event = 1;
    if (ee)
      h->eptr++;
    if (!ee || !event_entry(h, b))
      end_block_pass(h, f, be);
    return;
  }
  const FtgEvent *e = event_at(h->spect, ee->event_id);
  // Counts like an odometer: cycle, then event repeat, then event entry, then block pass. An entry
  // of 3 repeats of a 2-cycle event takes six steps, the sixth clearing ecnt and moving eptr on.
  if (++h->cycle < e->num_cycles)
    return;
  h->cycle = 0;
  f->new_event = 1;
  if (++h->ecnt < ee->repeat_count)
    return;
  h->ecnt = 0;
  h->eptr++;
  if (!event_entry(h, b))
    end_block_pass(h, f, be);
}

} // namespace

FtgSpectEvalHandle
FtgSpectEvalInit(FtgSpectrum spect)
{
  // Uses the 64-bit count, so a spectrum with more cycles than an int can hold, for which
  // FtgSpectCountCycles gives 0, can still be iterated.
  if (count_spect(spect) == 0)
    return nullptr;
  FtgSpectEvalHandle h = static_cast<FtgSpectEvalHandle>(utl_calloc(1, sizeof(FtgSpectEvalRec)));
  // The handle refers to the spectrum without copying or owning it. The spectrum must outlive the
  // handle, and FtgSpectEvalFree leaves it alone.
  h->spect = spect;
  FtgSpectEvalReset(h);
  return h;
}

void
FtgSpectEvalReset(FtgSpectEvalHandle h)
{
  if (!h)
    return;
  h->bptr = h->bcnt = h->eptr = h->ecnt = h->cycle = 0;
  // A spectrum that opens with entries the walk skips starts at its first played cycle.
  FtgEvalFlags f{};
  // The flags gathered on the way are dropped, so entries skipped here are not reported to the
  // caller.
  for (long long n = step_bound(h->spect); !playable(h) && n > 0; n--)
    step(h, &f);
}

void
FtgSpectEvalFree(FtgSpectEvalHandle h)
{
  if (h)
    utl_free(h);
}

// Moves the cursor on and reads the values where it lands, so the flags describe the move into the
// returned cycle. The walk has no end: after the last cycle it wraps round and sets new_spect, and
// the caller decides when to stop. On 0 none of the outputs is written.
int
FtgSpectEvalNextCycle(FtgSpectEvalHandle h, float *min, float *max, FtgEvalFlags *flags)
{
  if (!h || !min || !max || !flags)
    return 0;
  FtgEvalFlags f{};
  // A spectrum changed since FtgSpectEvalInit may hold no cycle to play any more.
  long long n = step_bound(h->spect);
  do
    step(h, &f);
  while (!playable(h) && --n > 0);
  if (!playable(h))
    return 0;
  const FtgBlock *b = block_at(h->spect, block_entry(h)->block_id);
  const FtgEvent *e = event_at(h->spect, event_entry(h, b)->event_id);
  *min = e->min_values[h->cycle];
  *max = e->max_values[h->cycle];
  *flags = f;
  return 1;
}

// ---- TURBISTAN ----------------------------------------------------------------------------

void
FillCycles(const unsigned char *table, FtgEvent *event)
{
  if (!table || !event || !event->min_values || !event->max_values)
    return;
  // The table holds a minimum and a maximum byte for each cycle, 2 * num_cycles bytes in all, in
  // hundredths: a byte of 85 becomes 0.85.
  for (int c = 0; c < event->num_cycles; c++) {
    event->min_values[c] = float(table[2 * c]) / 100.0f;
    event->max_values[c] = float(table[2 * c + 1]) / 100.0f;
  }
}

int
ftg_flight_spectrum(int num_flights,
                    const int *num_cycles,
                    const unsigned char *const *flights,
                    FtgSpectrum *spect)
{
  if (!spect || num_flights < 1 || !num_cycles || !flights)
    return 0;
  // All flights are checked before anything is allocated, so a refusal has nothing to release and
  // leaves *spect as it was.
  for (int i = 0; i < num_flights; i++)
    if (num_cycles[i] < 1 || !flights[i])
      return 0;
  // Each flight becomes one block with one event, each played once and in order, so three flights
  // give the block schedule (1, 1), (2, 1), (3, 1). The tables are converted into arrays of the
  // spectrum's own, which FtgFreeSpectrum can release. Unlike FtgReadSpectrum, this function
  // overwrites *spect without freeing what it held.
  FtgSpectrum s = new_spectrum(num_flights, num_flights, num_flights);
  for (int i = 0; i < num_flights; i++) {
    s->block_schedule[i] = {i + 1, 1};
    FtgBlock &b = s->block_list[i];
    b.schedule_size = 1;
    b.event_schedule = alloc_array<FtgEventSchedule>(1);
    b.event_schedule[0] = {i + 1, 1};
    std::snprintf(b.name, sizeof b.name, "flight_%d", i + 1);
    FtgEvent &e = s->event_list[i];
    e.num_cycles = num_cycles[i];
    e.min_values = alloc_array<float>(size_t(e.num_cycles));
    e.max_values = alloc_array<float>(size_t(e.num_cycles));
    std::snprintf(e.name, sizeof e.name, "flight_%d", i + 1);
    FillCycles(flights[i], &e);
  }
  *spect = s;
  return 1;
}

int
FtgTURBISTANSpectrum(FtgSpectrum *spect)
{
  // The published sequence is not held yet: its 100 flight tables stay empty until then.
  if (ftg_turbistan_num_flights == 0) {
    utl_echo_printf("TURBISTAN data not available\n");
    return 0;
  }
  return ftg_flight_spectrum(ftg_turbistan_num_flights, ftg_turbistan_cycles, ftg_turbistan_flights,
                             spect);
}
