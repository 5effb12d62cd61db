#ifndef ODC_SELECTOR_SCAN_H
#define ODC_SELECTOR_SCAN_H

// The selector literals the product sources send: every OdcSendMsg(receiver, "selector", ...)
// (or OdcSendFactoryMsg(class, "selector", ...)) outside comments and test directories, with its
// file, line and receiver expression, and the check that a class the receiver may be answers it,
// asked through the object layer itself.

#include "Odcp/odc_object.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace odc_test {

struct SelectorSend {
  std::string file; ///< relative to the scanned root
  int line;
  std::string receiver; ///< the first argument as written, spaces trimmed
  std::string selector;
};

/// text with every comment blanked (newlines kept); string and character literals stay.
inline std::string
without_comments(const std::string &text)
{
  std::string out = text;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < n && text[j] != c && text[j] != '\n')
        j += text[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      for (; i < n && text[i] != '\n'; ++i)
        out[i] = ' ';
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? n : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n')
          out[i] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

inline std::string
trimmed(const std::string &s)
{
  const size_t b = s.find_first_not_of(" \t\r\n");
  const size_t e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

/// The literal sends through call (a sending function whose first two arguments are the
/// receiver and the selector) of one source text; sends whose selector is not a literal are
/// left out.
inline std::vector<SelectorSend>
selector_sends_in(const std::string &file,
                  const std::string &source,
                  const std::string &call = "OdcSendMsg")
{
  const std::string &kSend = call;
  const std::string text = without_comments(source);
  std::vector<SelectorSend> out;
  for (size_t at = text.find(kSend); at != std::string::npos; at = text.find(kSend, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
      continue;
    size_t i = text.find_first_not_of(" \t\r\n", at + kSend.size());
    if (i == std::string::npos || text[i] != '(')
      continue;
    // The receiver: up to the first comma outside brackets.
    int depth = 0;
    size_t j = i + 1;
    for (; j < text.size(); ++j) {
      const char c = text[j];
      if (c == '(' || c == '[' || c == '{')
        ++depth;
      else if (c == ')' || c == ']' || c == '}') {
        if (depth-- == 0)
          break;
      } else if (c == ',' && depth == 0)
        break;
    }
    if (j >= text.size() || text[j] != ',')
      continue;
    const size_t q = text.find_first_not_of(" \t\r\n", j + 1);
    if (q == std::string::npos || text[q] != '"')
      continue;
    const size_t close = text.find('"', q + 1);
    if (close == std::string::npos)
      continue;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + long(at), '\n'));
    out.push_back(
        {file, line, trimmed(text.substr(i + 1, j - i - 1)), text.substr(q + 1, close - q - 1)});
  }
  return out;
}

struct SourceText {
  std::string file; ///< relative to the scanned root
  std::string text; ///< comments blanked
};

/// Every .cpp and .h file below root/dir, test directories excepted, in file order.
inline std::vector<SourceText>
sources_below(const std::filesystem::path &root, const std::string &dir)
{
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(root / dir)) {
    const fs::path &p = e.path();
    const std::string rel = fs::relative(p, root).generic_string();
    if (!e.is_regular_file() || rel.find("/test/") != std::string::npos)
      continue;
    if (p.extension() == ".cpp" || p.extension() == ".h")
      files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  std::vector<SourceText> out;
  for (const fs::path &p : files) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out.push_back({fs::relative(p, root).generic_string(), without_comments(text.str())});
  }
  return out;
}

/// The literal sends through call of every .cpp and .h file below root/dir, test directories
/// excepted, in file order.
inline std::vector<SelectorSend>
selector_sends_below(const std::filesystem::path &root,
                     const std::string &dir,
                     const std::string &call = "OdcSendMsg")
{
  std::vector<SelectorSend> out;
  for (const SourceText &f : sources_below(root, dir))
    for (SelectorSend &s : selector_sends_in(f.file, f.text, call))
      out.push_back(std::move(s));
  return out;
}

/// Whether instances of klass answer selector (for a class's own messages, pass its factory,
/// klass->klass): "respondsTo" sent to a bare instance of the class, which searches the class's
/// table and those of its superclasses; for a reference to an instance item, its description.
inline bool
class_answers(OdcClass klass, const std::string &selector)
{
  // "&name" (or "&name.more") asks for the address of an instance item: the class or one of its
  // superclasses must describe an item of that name (the rest of a chain belongs to the object
  // the item holds).
  if (!selector.empty() && selector[0] == '&') {
    const std::string first = selector.substr(1, selector.find('.', 1) - 1);
    for (OdcClass c = klass; c; c = c->superclass)
      for (unsigned i = 0; i < c->num_inst_items; ++i)
        if (c->inst_descr[i].name && first == c->inst_descr[i].name)
          return true;
    return false;
  }
  const OdcObject probe = OdcNewObject(sizeof(OdcCorePart));
  static_cast<OdcCorePart *>(OdcObjectInstance(probe))->klass = klass;
  const bool yes =
      OdcSendMsg(probe, "respondsTo", OdcPtrToArg(selector.c_str()), 0, 0, 0, 0, 0) != 0;
  OdcFreeObject(probe);
  return yes;
}

} // namespace odc_test

#endif
