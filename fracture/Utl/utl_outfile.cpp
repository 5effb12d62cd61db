// Files replaced only when their successor is complete.
#include "Utl/utl_outfile.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int
utl_out_open(const char *name, UtlOutFile *out)
{
  out->fp = nullptr;
  out->tmp[0] = out->name[0] = '\0';
  // The 8 covers the seven characters of ".XXXXXX" and the terminating null, so the longest
  // accepted name has 4088 characters.
  if (!name || !*name || strlen(name) + 8 > sizeof out->tmp)
    return 0;
  snprintf(out->name, sizeof out->name, "%s", name);
  snprintf(out->tmp, sizeof out->tmp, "%s.XXXXXX", name);
  const int fd = mkstemp(out->tmp);
  if (fd < 0)
    return 0;
  // An existing file keeps its permissions; a new one gets those the umask leaves.
  struct stat st {};
  mode_t mode;
  if (stat(name, &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, hence the second call that puts it back.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0 || !(out->fp = fdopen(fd, "w"))) {
    close(fd);
    unlink(out->tmp);
    return 0;
  }
  return 1;
}

int
utl_out_commit(UtlOutFile *out)
{
  if (!out->fp)
    return 0;
  // Each call stands before "&& ok", so it runs even after an earlier failure and the stream is
  // closed in every case. The sync precedes the rename so that the target's name never passes to
  // data not yet written out.
  bool ok = ferror(out->fp) == 0;
  ok = fflush(out->fp) == 0 && ok;
  ok = fsync(fileno(out->fp)) == 0 && ok;
  ok = fclose(out->fp) == 0 && ok;
  out->fp = nullptr;
  if (ok && rename(out->tmp, out->name) != 0)
    ok = false;
  if (!ok)
    unlink(out->tmp);
  return ok ? 1 : 0;
}

void
utl_out_abort(UtlOutFile *out)
{
  if (!out->fp)
    return;
  fclose(out->fp);
  out->fp = nullptr;
  unlink(out->tmp);
}
