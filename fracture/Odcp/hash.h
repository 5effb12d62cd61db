#ifndef ODCP_HASH_H
#define ODCP_HASH_H

// The attribute string-code table of the modeler: a process-wide table of interned strings,
// apart from the selector table of the object/message layer (its codes are not selector
// codes). Strings and codes live until the process ends; a code is never reused. Its storage
// comes from the C library allocator and is never handed to the program allocator.

typedef unsigned int Scode; ///< code of an interned string, 1 upward; 0 is none
typedef char *String;

/// The code of name, interning a copy on first use; NULL gives 0.
Scode StringToScode(const char *name);
/// The code of name when it was interned, else 0 (also for NULL); never interns.
Scode FetchScode(const char *name);
/// A new code that has no string.
Scode UniqueScode(void);
/// "NULL" for 0; the interned string for a code handed out (NULL for one of UniqueScode);
/// NULL for every code not yet handed out.
String ScodeToString(Scode scode);

#endif
