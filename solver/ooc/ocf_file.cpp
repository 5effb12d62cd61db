// The scratch coefficient file: its creation under a fresh name and its removal, checked reads
// and writes of its columns, and its traffic figures.
#include "ooc/ocf_file.h"

#include "base/tul_error.h"
#include "ooc/ocf_int.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Only a name clash uses up an attempt; create_in gives up on a directory at once for any other
// failure.
constexpr int kNameAttempts = 100;
constexpr size_t kPathCap = 4096;

// The state of the one file a process can have open. fd is -1 exactly while it is closed, and the
// order n fixes the length of every column, so the reads and writes below depend on both.
struct OcfState {
  int fd;
  int n;
  char *dir;             // directory for new files; null means the working directory
  char path[kPathCap];   // name the open file was created under
  bool still_linked;     // the name could not be removed at creation
  bool exit_hook;        // the exit handler is registered
  uint64_t name_counter; // varies the names tried within one process
  OcfTraffic traffic;
};

constinit OcfState g_ocf = {-1, 0, nullptr, {}, false, false, 0, {0, 0, 0, 0}};

// SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number generators", 2014):
// spreads pid, clock and a counter over the name so that guesses and collisions are unlikely.
uint64_t
mix(uint64_t z)
{
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Writes a candidate path into out and returns false when it does not fit. The counter moves on
// with each call, so two tries in the same clock tick still mix different inputs.
bool
make_name(const char *dir, char *out, size_t cap)
{
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t r = mix(static_cast<uint64_t>(getpid()) ^ (static_cast<uint64_t>(ts.tv_nsec) << 20) ^
                   static_cast<uint64_t>(ts.tv_sec) ^ mix(++g_ocf.name_counter));
  static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char tag[11];
  // Ten base-36 digits need about 3.7e15 values, well within 64 bits, so r does not run out before
  // the last digit.
  for (int k = 0; k < 10; k++) {
    tag[k] = digits[r % 36];
    r /= 36;
  }
  tag[10] = '\0';
  int len = dir ? snprintf(out, cap, "%s/coef.%d.%s.dat", dir, static_cast<int>(getpid()), tag)
                : snprintf(out, cap, "coef.%d.%s.dat", static_cast<int>(getpid()), tag);
  // snprintf returns the length it wanted to write, so a len equal to cap already means a
  // truncated path.
  return len > 0 && static_cast<size_t>(len) < cap;
}

// Never reuses or follows anything already there: a name that exists is skipped.
int
create_in(const char *dir)
{
  for (int attempt = 0; attempt < kNameAttempts; attempt++) {
    if (!make_name(dir, g_ocf.path, sizeof g_ocf.path)) {
      errno = ENAMETOOLONG;
      return -1;
    }
    // O_EXCL makes the call fail on an existing name, even a dangling link, and O_CLOEXEC keeps
    // the descriptor out of programs started later.
    int fd = open(g_ocf.path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
      return fd;
    if (errno != EEXIST)
      return -1;
  }
  errno = EEXIST;
  return -1;
}

// Runs both from ocf_close and as the exit handler; clearing the flag keeps the second run from
// removing a name that is no longer ours.
void
unlink_at_exit()
{
  if (g_ocf.still_linked && g_ocf.path[0])
    unlink(g_ocf.path);
  g_ocf.still_linked = false;
}

[[noreturn]] void
halt_on_transfer(const char *what, const char *reason)
{
  fprintf(tul_output(), "Error %s: %s\n", what, reason);
  fflush(tul_output());
  mark_error();
  halt_if_errors();
  abort(); // halt_if_errors always ends the run once an error is counted
}

// pwrite may take fewer bytes than asked, so the loop moves pointer, offset and remainder
// together: if 96 of 800 bytes go out, the next call asks for 704 at an offset 96 higher.
void
write_all(const char *p, size_t len, off_t off)
{
  while (len > 0) {
    ssize_t r = pwrite(g_ocf.fd, p, len, off);
    // An interrupted call moved nothing, so the same request is simply repeated.
    if (r < 0 && errno == EINTR)
      continue;
    if (r < 0)
      halt_on_transfer("writing", strerror(errno));
    if (r == 0)
      halt_on_transfer("writing", "nothing could be written");
    p += r;
    off += r;
    len -= static_cast<size_t>(r);
  }
}

void
read_all(char *p, size_t len, off_t off)
{
  while (len > 0) {
    ssize_t r = pread(g_ocf.fd, p, len, off);
    if (r < 0 && errno == EINTR)
      continue;
    if (r < 0)
      halt_on_transfer("reading", strerror(errno));
    // pread returns 0 at the end of the file; without this check the loop would never finish.
    if (r == 0)
      halt_on_transfer("reading", "the file ends early");
    p += r;
    off += r;
    len -= static_cast<size_t>(r);
  }
}

off_t
column_offset(int j)
{
  // The cast comes first so that the product is formed in off_t: column 50000 of order 50000
  // starts at byte 2e10, beyond an int.
  return static_cast<off_t>(j) * g_ocf.n * static_cast<off_t>(sizeof(double));
}

} // namespace

// Affects files created later, not one already open. "runs/a/model.tul" gives "runs/a".
void
ocf_set_directory(const char *command_file)
{
  free(g_ocf.dir);
  g_ocf.dir = nullptr;
  if (!command_file)
    return;
  const char *slash = strrchr(command_file, '/');
  if (!slash)
    return;
  // A file directly under the root keeps its slash, since "/model.tul" would otherwise give an
  // empty directory.
  size_t len = slash == command_file ? 1 : static_cast<size_t>(slash - command_file);
  g_ocf.dir = static_cast<char *>(malloc(len + 1));
  if (!g_ocf.dir)
    return; // the working directory serves instead
  memcpy(g_ocf.dir, command_file, len);
  g_ocf.dir[len] = '\0';
}

namespace {

void
create_file(int n)
{
  int fd = create_in(g_ocf.dir);
  if (fd < 0) {
    const char *tmp = getenv("TMPDIR");
    fd = create_in(tmp && *tmp ? tmp : "/tmp");
  }
  if (fd < 0) {
    g_ocf.path[0] = '\0';
    fprintf(tul_output(), "error opening the coefficient file \n");
    fflush(tul_output());
    exit(1);
  }
  g_ocf.fd = fd;
  g_ocf.n = n;
  g_ocf.traffic = {0, 0, 0, 0};
  // An unlinked file keeps its data until the last descriptor closes. Where the removal fails, the
  // name is left to ocf_close or the exit handler.
  g_ocf.still_linked = unlink(g_ocf.path) != 0;
  if (g_ocf.still_linked && !g_ocf.exit_hook)
    g_ocf.exit_hook = atexit(unlink_at_exit) == 0;
}

} // namespace

void
ocf_open(int n, const double *zeros, int width)
{
  assert(g_ocf.fd < 0 && n > 0 && width > 0);
  create_file(n);
  FILE *out = tul_output();
  fprintf(out, "Zeroing out coefficient file\n");
  for (int first = 0; first < n; first += width) {
    int count = n - first < width ? n - first : width;
    // The same zeros serve each chunk; a narrower last chunk uses only the front of them.
    ocf_write_columns(first, count, zeros);
  }
  fprintf(out, "Done with zeroing\n");
}

void
ocf_open_filled(int n, const double *columns)
{
  assert(g_ocf.fd < 0 && n > 0);
  create_file(n);
  ocf_write_columns(0, n, columns);
}

int
ocf_is_open(void)
{
  return g_ocf.fd >= 0;
}

int
ocf_order(void)
{
  return g_ocf.fd >= 0 ? g_ocf.n : 0;
}

const char *
ocf_path(void)
{
  return g_ocf.fd >= 0 ? g_ocf.path : "";
}

void
ocf_read_columns(int first, int count, double *buf)
{
  assert(g_ocf.fd >= 0 && first >= 0 && count >= 0 && first + count <= g_ocf.n);
  size_t len = static_cast<size_t>(count) * static_cast<size_t>(g_ocf.n) * sizeof(double);
  read_all(reinterpret_cast<char *>(buf), len, column_offset(first));
  // Counts one call per request, however many preads it took.
  g_ocf.traffic.read_calls++;
  g_ocf.traffic.read_bytes += static_cast<int64_t>(len);
}

void
ocf_write_columns(int first, int count, const double *buf)
{
  assert(g_ocf.fd >= 0 && first >= 0 && count >= 0 && first + count <= g_ocf.n);
  size_t len = static_cast<size_t>(count) * static_cast<size_t>(g_ocf.n) * sizeof(double);
  write_all(reinterpret_cast<const char *>(buf), len, column_offset(first));
  g_ocf.traffic.write_calls++;
  g_ocf.traffic.write_bytes += static_cast<int64_t>(len);
}

// The figures outlive ocf_close and restart from zero when the next file is created.
void
ocf_get_traffic(OcfTraffic *traffic)
{
  *traffic = g_ocf.traffic;
}

void
ocf_close(void)
{
  if (g_ocf.fd >= 0)
    close(g_ocf.fd);
  // Must come before path is cleared, because a name still linked is removed through it.
  unlink_at_exit();
  g_ocf.fd = -1;
  g_ocf.n = 0;
  g_ocf.path[0] = '\0';
}

int
ocf_descriptor(void)
{
  return g_ocf.fd;
}
