// Shared by the files of the coefficient-file module and its tests only.
#pragma once

/// The descriptor of the open coefficient file, -1 when closed.
int ocf_descriptor(void);
