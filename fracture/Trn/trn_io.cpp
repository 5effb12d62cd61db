#include "Trn/trn_int.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

int
trn_read_line(FILE *fp, char *buf, int *too_long)
{
  int len = 0;
  int c = 0;
  *too_long = 0;
  while ((c = getc(fp)) != EOF && c != '\n') {
    if (len < TRN_LINE_MAX)
      buf[len++] = static_cast<char>(c);
    else
      *too_long = 1;
  }
  if (c == EOF && len == 0 && !*too_long) {
    buf[0] = '\0';
    return 0;
  }
  if (len > 0 && buf[len - 1] == '\r' && !*too_long)
    --len;
  buf[len] = '\0';
  return 1;
}

int
trn_out_open(const char *name, TrnOutFile *out)
{
  out->fp = nullptr;
  out->name = name ? name : "";
  if (out->name.empty())
    return 0;
  out->tmp = out->name + ".XXXXXX";
  const int fd = mkstemp(out->tmp.data());
  if (fd < 0)
    return 0;
  // An existing file keeps its permissions; a new one gets those the umask leaves.
  struct stat st {};
  mode_t mode = 0;
  if (stat(out->name.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0 || !(out->fp = fdopen(fd, "w"))) {
    close(fd);
    unlink(out->tmp.c_str());
    return 0;
  }
  return 1;
}

int
trn_out_commit(TrnOutFile *out)
{
  if (!out->fp)
    return 0;
  bool ok = ferror(out->fp) == 0;
  ok = fflush(out->fp) == 0 && ok;
  ok = fsync(fileno(out->fp)) == 0 && ok;
  ok = fclose(out->fp) == 0 && ok;
  out->fp = nullptr;
  if (ok && rename(out->tmp.c_str(), out->name.c_str()) != 0)
    ok = false;
  if (!ok)
    unlink(out->tmp.c_str());
  return ok ? 1 : 0;
}

void
trn_out_abort(TrnOutFile *out)
{
  if (!out->fp)
    return;
  fclose(out->fp);
  out->fp = nullptr;
  unlink(out->tmp.c_str());
}
