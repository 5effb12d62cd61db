#ifndef MAIN_INT_H
#define MAIN_INT_H

// Shared by the files of the modeler's model-file module only.

/// After a failed read: frees every item the read added to the model and restores the model's
/// name settings and version as they were at ZarStartRead.
void zar_read_undo(void);

/// The line on which the command being handled begins (0 outside a read).
int zar_command_line(void);
/// The line of the outermost group that the read opened and has not closed, 0 when none.
int zar_read_open_group_line(void);

#endif
