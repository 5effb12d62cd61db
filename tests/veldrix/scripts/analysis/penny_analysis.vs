# The first interactive fracture analysis: the bundled penny crack (radius a = 1 in the middle
# of the block [-5, 5]^3) read from its geometry file and kept in the run's scratch directory
# (the names of the crack's files hold at most 79 characters), its crack edges cut into 8 and
# the block's into 6, meshed with quadrilaterals; the crack faces opened by a pressure of 100
# (which gives the K of a remote tension of 100) with the top face held; the solver deck
# written, the direct solver run from the solver page (the run does not wait: the script waits
# for the stress file it writes last), its results read back and the model saved; K by
# displacement correlation on the crack page, filed and held against 2 sigma sqrt(a / pi)
# within 2 % at every front point; then the new front and the growth.
# leaves: penny.fys
menu Read Geometry File
file @DATA@/../../../../examples/penny.dat
menu Write VELDRIX File
file penny
menu Develop Model
menu Subdivide Edges
menu Set Number of Subdivisions
keypad 8
# The crack's edges, each picked once (their mates on the other side follow): the four arcs of
# the front, the four inner arcs and the eight radial edges.
menu Subdivide Edges
pick 0.7071 0.7071 0
pick 0.3536 0.3536 0
pick -0.7071 0.7071 0
pick -0.3536 0.3536 0
pick -0.7071 -0.7071 0
pick -0.3536 -0.3536 0
pick 0.7071 -0.7071 0
pick 0.3536 -0.3536 0
pick 0.7500 0.0000 0
pick 0.2500 0.0000 0
pick 0.0000 0.7500 0
pick 0.0000 0.2500 0
pick -0.7500 0.0000 0
pick -0.2500 0.0000 0
pick 0.0000 -0.7500 0
pick 0.0000 -0.2500 0
button Finish
menu Set Number of Subdivisions
keypad 6
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Element Type/Quadrilateral
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Specify Attributes
menu Boundary Conditions
# The pressure: a traction against each crack face's normal.
menu New Boundary Condition/Face BCs
dialog Accept
dialog Accept|surface local|traction|-100|traction|0|traction|0
menu Attach Boundary Condition/Crack Face BCs
list 1
# The top face (nearest in this view) held.
menu New Boundary Condition/Face BCs
dialog Accept
dialog Accept|global Cartesian|displacement|0|displacement|0|displacement|0
menu Attach Boundary Condition/Face BCs
list 2
pick 2 2 5
button Finish
menu return
menu return
menu return
menu Read/Write Analysis Files
menu TUL I/O
menu Write TUL file/  Quadratic   
file penny
menu Run TUL analysis
dialog Accept|penny.tul|direct|in_core|NO flex sets|quadratic|conforming if possible|stress output
wait 900 penny.q.con
menu Read TUL file
file penny.q.tulout
expect Read tulout file
menu return
menu return
menu Write VELDRIX File
file penny
menu Visualize/Analyze Results
menu 3D Fracture Analysis
menu LEFM DC SIF's/compute DC SIF's for all cracks
dialog Accept
menu File Crack Info
dialog Accept|penny_crk_0_frt_0.info|old front point coordinates&mode I stress intensity factor
penny penny_crk_0_frt_0.info 100 2
shot penny_sifs
# The new front by the largest tangential stress, each point moved by 0.1 (K / K_max)^2, and
# the crack grown to it.
menu Propagate Crack/new front for all crack fronts
dialog Accept|Sigma_Max|power of K1
dialog Accept|0.1|2
menu Propagate Crack/propagate all crack fronts
shot penny_grown
# The grown model saved for the check after the run.
menu Write VELDRIX File
file @OUT@/penny
