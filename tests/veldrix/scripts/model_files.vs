# A block read from a geometry file through the file box, written as a model file in both
# forms, read back in each, and "end" on the unchanged model ends the program.
menu Read Geometry File
file @DATA@/box.dat
shot geometry_read
menu Write VELDRIX File
file m1
menu Write VELDRIX ASCII File
file a1
menu Read VELDRIX File
file m1.fys
menu Read VELDRIX Ascii File
file a1.afys
menu end
