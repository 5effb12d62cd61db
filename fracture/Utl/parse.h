#ifndef PARSE_H
#define PARSE_H

// Command words: SplitString splits one string and GetCommand reads one command from a file,
// skipping comments ("#" to the end of the line) and joining what braces enclose into one
// word. Word lists come from a pool that the parser owns: lists are never freed, only given
// back (FreeArgList, FreeArgListPtr) and reused with their word strings. Words have no length
// limit: the parser's buffers grow as needed.

#include <cstddef>
#include <cstdio>

/// A pooled word list.
struct ArgPtrRec {
  ArgPtrRec *next; ///< the next list of the pool
  int used;        ///< 1 while a caller holds the list
  int argc;
  char **argv;     ///< argc NUL-terminated words; the array is not null-terminated
  int num_alloc;   ///< slots of argv and alloc_list (5 at first, growing by 5)
  int *alloc_list; ///< bytes allocated for the string kept in each slot, 0 when none
};
typedef ArgPtrRec *ArgPtr;

typedef void *(*ParseMallocFunc)(size_t size);
typedef void (*ParseFreeFunc)(void *address);
typedef void *(*ParseReallocFunc)(void *address, size_t size);

/// Splits list into words (blanks, tabs and line feeds separate them; "{...}" is one word,
/// inner braces kept). 1 with *argc and *argv set (the array belongs to the pool until given
/// back with FreeArgList); 0 on a stray brace or a group left open, the list given back.
int SplitString(const char *list, int *argc, char ***argv);
/// Reads the next command from fd and appends its words to arg_ptr: 1 when a command ended
/// (line end or end of file), 0 on a syntax error (a brace where none may stand, or a group
/// left open at the end of the file), -1 when the file ended before any word.
int GetCommand(FILE *fd, ArgPtr arg_ptr);
/// Lines consumed by GetCommand so far, over all calls.
int GetCommandLineNum(void);

/// The first pool list not in use, emptied, else a new one with room for 5 words; it is
/// marked in use. Null only when memory runs out.
ArgPtr GetArgList(void);
/// Gives back the pool list whose word array is argv (its strings stay for reuse); an argv
/// that no list owns changes nothing.
void FreeArgList(char **argv);
/// Marks the list free.
void FreeArgListPtr(ArgPtr ptr);
/// Empties the list (argc 0) and keeps it in use.
void RecycleArgListPtr(ArgPtr ptr);
/// Copies word into the next slot, growing the arrays by 5 slots when full and the slot's
/// string when too short; 0, the list unchanged, when memory runs out.
int AddWordToList(ArgPtr ptr, const char *word);
/// Replaces the parser's allocation functions (the system's at start). Refused (0) while the
/// pool holds lists made by the functions in place, or when one of the three is null.
int RegisterMemFunc(ParseMallocFunc mal_func, ParseFreeFunc fre_func, ParseReallocFunc rel_func);

#endif
