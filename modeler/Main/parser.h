#ifndef ZR_MAIN_PARSER_H
#define ZR_MAIN_PARSER_H

// The reader of command files: each command (its words up to the end of its line, brace groups
// as one word) goes to the handler that the command table names for its first word.

#include "Main/zar_models.h"

/// A command handler: (model record, word count, words with word 0 the command) -> 1 or 0.
typedef int (*DispFunc)(ZarModel model, int argc, char **argv);
/// One row of a command table: the command word and its handler.
struct DispTableRec {
  const char *command;
  DispFunc handler;
};

/// The model script's commands, ended by a row of nulls.
extern const DispTableRec disp_table[];

/// Reads the named file to its end, handing every command to its handler with client. 1 when
/// the file was read (also when a misplaced brace ends it early); 0 when it cannot be opened
/// ("Cannot open file (%s)" on standard output), it ends inside a brace group or a group,
/// a command has no row or a handler fails, and then the model is as before the read.
int ParseFile(const char *file_name, ZarModel client);
/// The line the reader stands on: 1 at the start of the file, one more for every line end read;
/// after a file refused for ending inside a group, the line where that group opened.
int ParseLineNumber(void);

#endif
