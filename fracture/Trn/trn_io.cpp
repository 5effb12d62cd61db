// Line input and atomic file output of the translators.
#include "Trn/trn_int.h"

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
  // A last line without a newline still counts; 0 is returned only when the end comes before any
  // character.
  if (c == EOF && len == 0 && !*too_long) {
    buf[0] = '\0';
    return 0;
  }
  // In a cut line the last kept character is not the line end, so a '\r' there stays.
  if (len > 0 && buf[len - 1] == '\r' && !*too_long)
    --len;
  buf[len] = '\0';
  return 1;
}

int
trn_out_open(const char *name, TrnOutFile *out)
{
  const int ok = utl_out_open(name, &out->file);
  out->fp = out->file.fp;
  return ok;
}

int
trn_out_commit(TrnOutFile *out)
{
  // fp is only a copy of file.fp, cleared so that nobody writes through it afterwards.
  out->fp = nullptr;
  return utl_out_commit(&out->file);
}

void
trn_out_abort(TrnOutFile *out)
{
  out->fp = nullptr;
  utl_out_abort(&out->file);
}
