// Line reading, whole-number parsing and the output text of the modeler's mesh translators.
#include "Trn/zr_trn.h"
#include "Trn/zr_trn_int.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace zr_trn {

// Returns false only when not a single character was left. An empty line is therefore true with an
// empty string, and a last line without a newline is still delivered.
bool
read_line(FILE *f, std::string &line)
{
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n')
      break;
    line += static_cast<char>(c);
  }
  // Dropping the carriage return makes files with CR LF line ends read like the others.
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return any;
}

void
Scanner::skip()
{
  // With commas_ set, commas count as blanks, so "1,,2" holds two words and no empty one. The cast
  // is needed because isspace is undefined for negative char values.
  while (pos_ < text_.size() &&
         (std::isspace(static_cast<unsigned char>(text_[pos_])) || (commas_ && text_[pos_] == ',')))
    ++pos_;
}

size_t
Scanner::word_end() const
{
  size_t e = pos_;
  while (e < text_.size() && !std::isspace(static_cast<unsigned char>(text_[e])) &&
         !(commas_ && text_[e] == ','))
    ++e;
  return e;
}

bool
Scanner::at_end()
{
  skip();
  return pos_ >= text_.size();
}

bool
Scanner::next_word(std::string &w)
{
  skip();
  if (pos_ >= text_.size())
    return false;
  const size_t e = word_end();
  w = text_.substr(pos_, e - pos_);
  pos_ = e;
  return true;
}

// On failure v is unchanged and the position stays at the start of the word, so the caller may
// read the same word another way. The whole word must be a number: "12a" and "3.0" fail.
bool
Scanner::next_int(int &v)
{
  skip();
  if (pos_ >= text_.size())
    return false;
  const size_t e = word_end();
  const std::string w = text_.substr(pos_, e - pos_);
  char *end = nullptr;
  errno = 0;
  // Parsing in long long lets a value such as 3000000000 be seen as out of range instead of being
  // cut down to an int.
  const long long x = std::strtoll(w.c_str(), &end, 10);
  if (end == w.c_str() || *end != '\0' || errno == ERANGE || x < INT_MIN || x > INT_MAX)
    return false;
  v = static_cast<int>(x);
  pos_ = e;
  return true;
}

bool
Scanner::next_double(double &v)
{
  skip();
  if (pos_ >= text_.size())
    return false;
  const size_t e = word_end();
  std::string w = text_.substr(pos_, e - pos_);
  // Fortran writes double precision exponents with D: "1.5D+03" becomes "1.5E+03", which strtod
  // reads as 1500.
  for (char &c : w)
    if (c == 'D' || c == 'd')
      c = 'E';
  char *end = nullptr;
  errno = 0;
  const double x = std::strtod(w.c_str(), &end);
  // The finite test turns away "inf", "nan" and numbers too large for a double, such as 1E999.
  if (end == w.c_str() || *end != '\0' || !std::isfinite(x))
    return false;
  v = x;
  pos_ = e;
  return true;
}

void
appendf(std::string &out, const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The measuring call uses up ap, so the writing call needs its own copy.
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n > 0) {
    const size_t old = out.size();
    // vsnprintf also writes a terminating null; the string gets one extra byte for it and is cut
    // back afterwards.
    out.resize(old + static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[old], static_cast<size_t>(n) + 1, fmt, ap2);
    out.resize(old + static_cast<size_t>(n));
  }
  va_end(ap2);
}

int
put_text(FILE *fdo, const std::string &text, const char *who)
{
  // Flushing here brings out errors of buffered data, such as a full disk, while they can still be
  // reported. The stream stays open for the caller.
  const bool ok = std::fwrite(text.data(), 1, text.size(), fdo) == text.size() &&
                  std::fflush(fdo) == 0 && std::ferror(fdo) == 0;
  if (!ok)
    say("%s: the connectivity file could not be written\n", who);
  return ok ? 1 : 0;
}

void
say(const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

std::string
upper_prefix(const std::string &s, size_t n)
{
  std::string u = s;
  for (size_t i = 0; i < u.size() && i < n; ++i)
    u[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(u[i])));
  return u;
}

} // namespace zr_trn

// The reader writes to a temporary file that takes the name conn_path after complete success, so a
// failed conversion leaves an existing file there as it was.
int
Trn_ReadToConnFile(TrnConnReader reader, const char *in_path, const char *conn_path)
{
  FILE *in = std::fopen(in_path, "r");
  if (!in) {
    zr_trn::say("cannot open %s for reading\n", in_path);
    return 0;
  }
  // The temporary file lies in the directory of the target because rename cannot cross file
  // systems. mkstemp overwrites the six X in place, hence the writable, null-terminated copy.
  std::string tmp = std::string(conn_path) + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  FILE *out = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!out) {
    if (fd >= 0)
      close(fd);
    std::fclose(in);
    zr_trn::say("cannot create a file beside %s\n", conn_path);
    return 0;
  }
  int ok = reader(in, out);
  std::fclose(in);
  // Write errors may show up as late as the flush or the close, so both can overrule a reader that
  // returned 1. Closing comes before the rename.
  if (std::fflush(out) != 0 || std::ferror(out) != 0)
    ok = 0;
  if (std::fclose(out) != 0)
    ok = 0;
  if (ok == 1 && std::rename(name.data(), conn_path) == 0)
    return 1;
  std::remove(name.data());
  // Here ok is still 1 only if the rename itself failed.
  if (ok == 1)
    zr_trn::say("cannot rename the connectivity file into %s\n", conn_path);
  return 0;
}
