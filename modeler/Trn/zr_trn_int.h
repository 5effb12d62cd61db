#ifndef ZR_TRN_INT_H
#define ZR_TRN_INT_H

// What the files of the modeler's mesh translators share: whole-line reading, numbers parsed
// whole and checked for range, and the text of a connectivity file built in memory so that a
// refused input leaves nothing behind on the output stream.

#include <cstdio>
#include <string>

namespace zr_trn {

/// Reads one line of any length into line (newline and a carriage return before it dropped);
/// false at the end of the stream when nothing was read.
bool read_line(FILE *f, std::string &line);

/// Blank-separated (and, when commas is set, comma-separated) numbers of one line.
class Scanner {
public:
  explicit Scanner(const std::string &s, bool commas = false, size_t from = 0)
      : text_(s), pos_(from < s.size() ? from : s.size()), commas_(commas)
  {}
  /// The next number as an int; false (position unchanged) when the next word is no integer
  /// within the range of an int or when the line is used up.
  bool next_int(int &v);
  /// The next number as a finite double (a D exponent reads as E); false as for next_int.
  bool next_double(double &v);
  /// The next word; false when the line is used up.
  bool next_word(std::string &w);
  /// True when only separators remain.
  bool at_end();

private:
  void skip();
  size_t word_end() const;
  std::string text_; // a copy: callers may pass temporaries
  size_t pos_;
  bool commas_;
};

/// printf into a growing string.
void appendf(std::string &out, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
/// Writes the whole text to fdo and flushes it: 1, or 0 with a message.
int put_text(FILE *fdo, const std::string &text, const char *who);
/// A line on standard output, flushed at once so that it interleaves with the callers' lines.
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/// The upper-case copy of the first n characters of s (the rest unchanged).
std::string upper_prefix(const std::string &s, size_t n);

} // namespace zr_trn

#endif
