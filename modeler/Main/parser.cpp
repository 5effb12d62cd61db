// The reader of command files: commands read, counted by line, and dispatched to their handlers.
#include "Main/parser.h"

#include "Main/main_int.h"

#include "Utl/parse.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The tokenizer counts lines over every file it reads; a read counts from where it started.
// A refused file names its own line in place of the reader's.
struct ParserState {
  int line_base;
  int error_line;              ///< 0, or the line a refused file names
  std::vector<int> *cmd_lines; ///< first line of each command of the file being read
  size_t cmd;                  ///< the command being handled
};
constinit ParserState parser_state = {0, 0, nullptr, 0};

// The lexical rules of the command reader, followed without building words: the first line of
// every command, and the line where a brace group opened when the file ends inside it (0 when
// the file ends between commands or a misplaced brace ends the reading first).
int
scan_commands(FILE *fd, std::vector<int> *lines)
{
  enum { BEFORE, BETWEEN, WORD, GROUP } state = BEFORE;
  int line = 1, group_line = 0, depth = 0;
  for (;;) {
    int c = std::getc(fd);
    if (c == 255)
      c = EOF;
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (c == '#' && (state == BEFORE || state == BETWEEN)) {
      while ((c = std::getc(fd)) != EOF && c != 255 && c != '\n') {
      }
      if (c != '\n')
        return 0;
      ++line;
      continue;
    }
    switch (state) {
    case BEFORE:
      if (c == EOF || c == '{' || c == '}')
        return 0;
      if (c == '\n')
        ++line;
      else if (!blank)
        lines->push_back(line), state = WORD;
      break;
    case BETWEEN:
    case WORD:
      if (c == EOF || c == '}' || (c == '{' && state == WORD))
        return 0;
      if (c == '\n')
        ++line, state = BEFORE;
      else if (blank)
        state = BETWEEN;
      else if (c == '{')
        group_line = line, depth = 1, state = GROUP;
      else
        state = WORD;
      break;
    case GROUP:
      if (c == EOF)
        return group_line;
      if (c == '\n')
        ++line;
      else if (c == '{')
        ++depth;
      else if (c == '}' && --depth == 0)
        state = BETWEEN;
      break;
    }
  }
}

int
dispatch(ZarModel client, int argc, char **argv)
{
  for (const DispTableRec *row = disp_table; row->command; ++row)
    if (std::strcmp(argv[0], row->command) == 0)
      return row->handler(client, argc, argv);
  return 0;
}

} // namespace

int
ParseLineNumber(void)
{
  if (parser_state.error_line > 0)
    return parser_state.error_line;
  return GetCommandLineNum() - parser_state.line_base + 1;
}

int
zar_command_line(void)
{
  const std::vector<int> *lines = parser_state.cmd_lines;
  return lines && parser_state.cmd < lines->size() ? (*lines)[parser_state.cmd] : 0;
}

int
ParseFile(const char *file_name, ZarModel client)
{
  FILE *fd = std::fopen(file_name, "r");
  if (!fd) {
    std::printf("Cannot open file (%s)\n", file_name);
    return 0;
  }
  parser_state.error_line = 0;
  // A file cut inside a brace group would lose its last command without a word: it is
  // refused before anything is read.
  std::vector<int> lines;
  const int cut = scan_commands(fd, &lines);
  if (cut > 0 || std::ferror(fd) || std::fseek(fd, 0, SEEK_SET) != 0) {
    if (cut > 0)
      std::printf("The file ends inside the brace group opened at line %d: nothing is read\n", cut);
    else
      std::printf("Cannot read file (%s)\n", file_name);
    parser_state.error_line = cut > 0 ? cut : 1;
    std::fclose(fd);
    return 0;
  }
  parser_state.line_base = GetCommandLineNum();
  parser_state.cmd_lines = &lines;
  parser_state.cmd = 0;
  ArgPtr words = GetArgList();
  int ok = words ? 1 : 0;
  while (ok && GetCommand(fd, words) == 1) {
    if (words->argc > 0)
      ok = dispatch(client, words->argc, words->argv);
    RecycleArgListPtr(words);
    ++parser_state.cmd;
  }
  if (words)
    FreeArgListPtr(words);
  std::fclose(fd);
  // A group the file opened and never closed was cut off with what followed it.
  if (const int open = ok ? zar_read_open_group_line() : 0; open > 0) {
    std::printf("The group opened at line %d is not closed at the end of the file: nothing "
                "is read\n",
                open);
    parser_state.error_line = open;
    ok = 0;
  }
  parser_state.cmd_lines = nullptr;
  if (!ok)
    zar_read_undo();
  return ok;
}
