# The same in the ASCII form.
# leaves: kept.afys
menu Read Geometry File
file @DATA@/../box.dat
menu end
dialog Accept|yes|ascii (.afys)
file @OUT@/kept
expect the program has ended
