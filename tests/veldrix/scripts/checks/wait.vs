# The wait step: a file that the program writes is waited for until it no longer grows, and the
# script goes on; the model written is read back.
menu Read Geometry File
file @DATA@/../block_patch.dat
menu Write VELDRIX ASCII File
file waited
wait 5 waited.afys
menu Read VELDRIX Ascii File
file waited.afys
menu Write VELDRIX ASCII File
file waited
wait 5 waited.afys
