#ifndef MAIN_INT_H
#define MAIN_INT_H

// Shared by the files of the modeler's model-file module only.

/// After a failed read: frees every item the read added to the model and restores the model's
/// name settings and version as they were at ZarStartRead.
void zar_read_undo(void);

#endif
