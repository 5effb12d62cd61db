#ifndef DGB_MESSAGE_H
#define DGB_MESSAGE_H

// The message dialog: text lines and a row of buttons, or one "Acknowledge" button.

/// Shows the NULL-terminated lines with one button per label and returns the 0-based index of
/// the pressed one; labels NULL gives one "Acknowledge" button and 0. A program without a
/// display links a stand-in of the host layer in place of this dialog.
int DgbBlockingMessage(const char *const *lines, const char *const *labels);

#endif
