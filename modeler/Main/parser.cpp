#include "Main/parser.h"

#include "Main/main_int.h"

#include "Utl/parse.h"

#include <cstdio>
#include <cstring>

namespace {

// The tokenizer counts lines over every file it reads; a read counts from where it started.
struct ParserState {
  int line_base;
};
constinit ParserState parser_state = {0};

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
  return GetCommandLineNum() - parser_state.line_base + 1;
}

int
ParseFile(const char *file_name, ZarModel client)
{
  FILE *fd = std::fopen(file_name, "r");
  if (!fd) {
    std::printf("Cannot open file (%s)\n", file_name);
    return 0;
  }
  parser_state.line_base = GetCommandLineNum();
  ArgPtr words = GetArgList();
  int ok = words ? 1 : 0;
  while (ok && GetCommand(fd, words) == 1) {
    if (words->argc > 0)
      ok = dispatch(client, words->argc, words->argv);
    RecycleArgListPtr(words);
  }
  if (words)
    FreeArgListPtr(words);
  std::fclose(fd);
  if (!ok)
    zar_read_undo();
  return ok;
}
