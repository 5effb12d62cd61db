#ifndef ODC_SELECTOR_TRACE_H
#define ODC_SELECTOR_TRACE_H

// Selectors that reach a send through a variable: a send whose selector argument is not a
// literal is followed back to where the selector is written. A selector that is a parameter of
// the function holding the send is looked up at that function's calls (and further back when a
// call passes a variable again); one that is a local variable is taken from the literals assigned
// to it before the send; a conditional between literals gives each of them. What cannot be
// followed (a method's argument, a field of a table) is reported by file, line and expression.

#include "Odcp/test/odc_selector_scan.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace odc_test {

inline bool
is_ident_char(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

inline bool
is_identifier(const std::string &s)
{
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
    return false;
  return std::all_of(s.begin(), s.end(), is_ident_char);
}

/// Index past the string or character literal that starts at i.
inline size_t
past_literal(const std::string &t, size_t i)
{
  const char q = t[i];
  size_t j = i + 1;
  while (j < t.size() && t[j] != q && t[j] != '\n')
    j += t[j] == '\\' ? 2 : 1;
  return std::min(j + 1, t.size());
}

/// The string literals of an expression, in order.
inline std::vector<std::string>
literals_of(const std::string &expr)
{
  std::vector<std::string> out;
  for (size_t i = 0; i < expr.size();) {
    if (expr[i] == '"') {
      const size_t end = past_literal(expr, i);
      out.push_back(expr.substr(i + 1, end - i - 2));
      i = end;
    } else if (expr[i] == '\'') {
      i = past_literal(expr, i);
    } else {
      ++i;
    }
  }
  return out;
}

/// The arguments of the bracketed list that opens at t[open] ('('), split at top-level commas
/// and trimmed; close receives the index of the closing bracket (npos when there is none).
inline std::vector<std::string>
arguments_at(const std::string &t, size_t open, size_t *close)
{
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  for (size_t j = open + 1; j < t.size();) {
    const char c = t[j];
    if (c == '"' || c == '\'') {
      const size_t end = past_literal(t, j);
      cur += t.substr(j, end - j);
      j = end;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth-- == 0) {
        if (!trimmed(cur).empty() || !out.empty())
          out.push_back(trimmed(cur));
        *close = j;
        return out;
      }
    } else if (c == ',' && depth == 0) {
      out.push_back(trimmed(cur));
      cur.clear();
      ++j;
      continue;
    }
    cur += c;
    ++j;
  }
  *close = std::string::npos;
  return {};
}

struct CallSite {
  size_t at; ///< where the name starts
  int line;
  std::vector<std::string> args;
};

inline int
line_at(const std::string &t, size_t at)
{
  return 1 + static_cast<int>(std::count(t.begin(), t.begin() + long(at), '\n'));
}

/// The calls of name (name(...) or name<...>(...)) in a text; declarations and definitions,
/// whose name follows a type, are left out, as are members of other objects (a.name, p->name).
inline std::vector<CallSite>
calls_in(const std::string &t, const std::string &name)
{
  std::vector<CallSite> out;
  for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
    if (at > 0 && (is_ident_char(t[at - 1]) || t[at - 1] == '.' ||
                   (t[at - 1] == '>' && at > 1 && t[at - 2] == '-')))
      continue;
    size_t i = at + name.size();
    if (i < t.size() && is_ident_char(t[i]))
      continue;
    i = t.find_first_not_of(" \t\r\n", i);
    if (i != std::string::npos && t[i] == '<') {
      int depth = 0;
      size_t j = i;
      for (; j < t.size(); ++j) {
        if (t[j] == '<')
          ++depth;
        else if (t[j] == '>' && --depth == 0)
          break;
        else if (t[j] == ';' || t[j] == '{')
          break;
      }
      if (j >= t.size() || t[j] != '>')
        continue;
      i = t.find_first_not_of(" \t\r\n", j + 1);
    }
    if (i == std::string::npos || t[i] != '(')
      continue;
    // A name that follows another word (a type or a qualifier) is declared, not called; a
    // return, case, else or do is the exception.
    size_t b = at;
    const auto skip_space = [&] {
      while (b > 0 && std::isspace(static_cast<unsigned char>(t[b - 1])))
        --b;
    };
    skip_space();
    while (b > 0 && (t[b - 1] == '*' || t[b - 1] == '&')) {
      --b;
      skip_space();
    }
    if (b > 0 && is_ident_char(t[b - 1])) {
      size_t w = b;
      while (w > 0 && is_ident_char(t[w - 1]))
        --w;
      const std::string word = t.substr(w, b - w);
      if (word != "return" && word != "case" && word != "else" && word != "do")
        continue;
    }
    size_t close = 0;
    std::vector<std::string> args = arguments_at(t, i, &close);
    if (close == std::string::npos)
      continue;
    out.push_back({at, line_at(t, at), std::move(args)});
  }
  return out;
}

/// The function whose body holds position p: its name, its parameters' names and where its
/// body starts. Namespace and linkage blocks are looked through, as are class bodies around a
/// member function defined in place.
struct Enclosing {
  std::string name;
  std::vector<std::string> params;
  size_t body = std::string::npos;
};

inline std::string
block_header(const std::string &t, size_t brace)
{
  size_t b = brace;
  while (b > 0 && t[b - 1] != ';' && t[b - 1] != '}' && t[b - 1] != '{')
    --b;
  return t.substr(b, brace - b);
}

inline bool
header_is(const std::string &header, const char *word)
{
  const std::string w = word;
  for (size_t at = header.find(w); at != std::string::npos; at = header.find(w, at + 1)) {
    const bool starts = at == 0 || !is_ident_char(header[at - 1]);
    const bool ends = at + w.size() >= header.size() || !is_ident_char(header[at + w.size()]);
    if (starts && ends)
      return true;
  }
  return false;
}

inline Enclosing
enclosing_function(const std::string &t, size_t p)
{
  // The open blocks at p, outermost first.
  std::vector<size_t> open;
  for (size_t i = 0; i < p && i < t.size();) {
    const char c = t[i];
    if (c == '"' || c == '\'') {
      i = past_literal(t, i);
      continue;
    }
    if (c == '{')
      open.push_back(i);
    else if (c == '}' && !open.empty())
      open.pop_back();
    ++i;
  }
  for (size_t brace : open) {
    const std::string header = block_header(t, brace);
    if (header_is(header, "namespace") || header.find("extern \"C\"") != std::string::npos ||
        header_is(header, "class") || header_is(header, "struct"))
      continue;
    // The parameter list: the last top-level bracketed group of the header.
    const size_t close = header.rfind(')');
    if (close == std::string::npos)
      return {};
    int depth = 0;
    size_t open_at = close;
    for (size_t j = close + 1; j-- > 0;) {
      if (header[j] == ')')
        ++depth;
      else if (header[j] == '(' && --depth == 0) {
        open_at = j;
        break;
      }
    }
    size_t e = open_at;
    while (e > 0 && std::isspace(static_cast<unsigned char>(header[e - 1])))
      --e;
    size_t s = e;
    while (s > 0 && is_ident_char(header[s - 1]))
      --s;
    Enclosing f;
    f.name = header.substr(s, e - s);
    f.body = brace;
    size_t end = 0;
    for (std::string param : arguments_at(header, open_at, &end)) {
      param = trimmed(param.substr(0, param.find('=')));
      size_t q = param.size();
      while (q > 0 && !is_ident_char(param[q - 1]))
        --q;
      size_t r = q;
      while (r > 0 && is_ident_char(param[r - 1]))
        --r;
      f.params.push_back(param.substr(r, q - r));
    }
    return f;
  }
  return {};
}

/// The right-hand sides assigned to name between from and to (name = ...; but not ==).
inline std::vector<std::string>
assignments_to(const std::string &t, const std::string &name, size_t from, size_t to)
{
  std::vector<std::string> out;
  for (size_t at = t.find(name, from); at != std::string::npos && at < to;
       at = t.find(name, at + 1)) {
    if ((at > 0 && is_ident_char(t[at - 1])) || is_ident_char(t[at + name.size()]))
      continue;
    const size_t eq = t.find_first_not_of(" \t\r\n", at + name.size());
    if (eq == std::string::npos || t[eq] != '=' || t[eq + 1] == '=')
      continue;
    size_t end = eq + 1;
    while (end < t.size() && t[end] != ';')
      end = t[end] == '"' || t[end] == '\'' ? past_literal(t, end) : end + 1;
    out.push_back(t.substr(eq + 1, end - eq - 1));
  }
  return out;
}

struct TracedSends {
  std::vector<SelectorSend> sends;   ///< each selector where it is written, with its receiver
  std::vector<std::string> untraced; ///< "file:line: expression", sorted
};

namespace detail {

struct Tracer {
  const std::vector<SourceText> &files;
  const std::set<std::string> &stop_at;
  TracedSends out;
  std::set<std::string> seen;

  // The selector argument expr of a send or call at (file, at), whose receiver expression is
  // receiver: its literals, or the places they come from.
  void trace(const SourceText &f,
             size_t at,
             const std::string &receiver,
             const std::string &expr,
             int depth)
  {
    const int line = line_at(f.text, at);
    const std::vector<std::string> lits = literals_of(expr);
    if (!lits.empty()) {
      for (const std::string &s : lits)
        out.sends.push_back({f.file, line, receiver, s});
      return;
    }
    const std::string where = f.file + ":" + std::to_string(line) + ": " + expr;
    if (!seen.insert(where + " <- " + receiver).second)
      return;
    const Enclosing fn = enclosing_function(f.text, at);
    if (!is_identifier(expr) || fn.name.empty() || depth > 6) {
      out.untraced.push_back(where);
      return;
    }
    const auto param = std::find(fn.params.begin(), fn.params.end(), expr);
    if (param != fn.params.end()) {
      if (stop_at.count(fn.name))
        return;
      const size_t k = size_t(param - fn.params.begin());
      const auto r = std::find(fn.params.begin(), fn.params.end(), receiver);
      bool called = false;
      // The calls in the same file; those of a helper in a header, or of one called from
      // nowhere in its own file, everywhere.
      const bool header = f.file.size() > 2 && f.file.compare(f.file.size() - 2, 2, ".h") == 0;
      for (int pass = 0; pass < 2; ++pass)
        for (const SourceText &g : files) {
          if ((pass == 0) != (&g == &f) || (pass == 1 && !header && called))
            continue;
          for (const CallSite &c : calls_in(g.text, fn.name)) {
            if (c.args.size() <= k)
              continue;
            called = true;
            const std::string recv =
                r != fn.params.end() && size_t(r - fn.params.begin()) < c.args.size()
                    ? c.args[size_t(r - fn.params.begin())]
                    : receiver;
            trace(g, c.at, recv, c.args[k], depth + 1);
          }
        }
      if (!called)
        out.untraced.push_back(where);
      return;
    }
    // A null selector is no selector: an assignment of one carries nothing to check.
    std::vector<std::string> rhs;
    for (const std::string &e : assignments_to(f.text, expr, fn.body, at))
      if (const std::string v = trimmed(e); v != "nullptr" && v != "0" && v != "NULL")
        rhs.push_back(e);
    bool all = !rhs.empty();
    for (const std::string &e : rhs)
      all = all && !literals_of(e).empty();
    if (!all) {
      out.untraced.push_back(where);
      return;
    }
    for (const std::string &e : rhs)
      for (const std::string &s : literals_of(e))
        out.sends.push_back({f.file, line, receiver, s});
  }
};

} // namespace detail

/// The selectors of every send through call (receiver first, selector second) in files whose
/// selector argument is not a plain literal, followed back as this header's opening says. Calls
/// of a function named in stop_at are not followed (their selectors are checked elsewhere).
inline TracedSends
traced_sends(const std::vector<SourceText> &files,
             const std::string &call,
             const std::set<std::string> &stop_at = {})
{
  detail::Tracer t{files, stop_at, {}, {}};
  for (const SourceText &f : files)
    for (const CallSite &c : calls_in(f.text, call)) {
      if (c.args.size() < 2 || (!c.args[1].empty() && c.args[1][0] == '"'))
        continue;
      t.trace(f, c.at, c.args[0], c.args[1], 0);
    }
  std::sort(t.out.untraced.begin(), t.out.untraced.end());
  t.out.untraced.erase(std::unique(t.out.untraced.begin(), t.out.untraced.end()),
                       t.out.untraced.end());
  return t.out;
}

} // namespace odc_test

#endif
