# The first interactive fracture analysis: the bundled penny crack (radius a = 1 in the middle
# of the block [-5, 5]^3) read from its geometry file and kept in the run's scratch directory
# (the names of the crack's files hold at most 79 characters), its crack edges cut into 8 and
# the block's into 6, meshed with quadrilaterals; the crack faces opened by a pressure of 100
# (which gives the K of a remote tension of 100) with the top face held; the solver deck
# written, the direct solver run from the solver page (the run does not wait: the script waits
# for the stress file it writes last), its results read back and the model saved; K by
# displacement correlation on the crack page, filed and held against 2 sigma sqrt(a / pi)
# within 2 % at every front point; the new front and the growth; two steps of the propagation
# loop from the automatic-propagation page; the grown model solved again and shown deformed in
# the contour window with the contours of its opening stress; the model saved and read back;
# no error message shown on the way.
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
# The grown crack's new edges and faces subdivided and meshed like the rest, and the pressure
# attached again, now to the grown crack's faces too.
menu return
menu return
menu Develop Model
menu Subdivide Edges
menu Subdivide All Remaining/subdivide all unretained
dialog Ok
menu return
menu Mesh Surfaces
menu Automatic/mesh all unretained
dialog Ok
menu return
menu Specify Attributes
menu Boundary Conditions
menu Attach Boundary Condition/Crack Face BCs
list 1
menu return
menu return
menu return
# Two steps of the propagation loop from the automatic-propagation page (steps 1 and 2; the
# loop stops at step 3): each step saves and reads back its model, writes its deck, runs the
# solver and waits for it, reads the results, files the crack's information, grows the crack
# by 0.1 (K / K_max)^2 and remeshes. The script waits for the model saved after the last step.
menu Read/Write Analysis Files
menu TUL I/O
menu Auto Propagate
# The maximum extension of a step 0.1, as by hand above: a smaller one leaves a strip of long
# thin elements between the old front and the new.
menu Select Crack Growth Model
dialog Propagation
toggle constant max_ext
dialog Accept|0.1
dialog Accept|Sigma_Theta_Max|2|constant max_ext|save crack info|single polynomial|4|0
dialog Accept|3|1
menu Automated Analyses Using TUL
allow 1800
dialog Accept|File name set automatically!|direct|in_core|NO flex sets|quadratic|conforming if possible|stress output
wait 1700 penny_STEP_3.fys
# Each step filed its crack's information, its factors held against 2 sigma sqrt(a / pi) for
# the radius the step reached, within 2 %. Read 0.05 behind the front, the opening of a penny
# gives factors about 1.2 % low by itself: step 1 lies -1.7 % to -1.4 % off, step 2 -1.1 % to
# -0.9 %.
wait 5 penny_STEP_1_STEP_01_lc_01_DCor_crk_0_frt_0.info
penny penny_STEP_1_STEP_01_lc_01_DCor_crk_0_frt_0.info 100 2
wait 5 penny_STEP_2_STEP_02_lc_01_DCor_crk_0_frt_0.info
penny penny_STEP_2_STEP_02_lc_01_DCor_crk_0_frt_0.info 100 2
shot penny_loop
# The grown model analysed once more and its deformed mesh shown with its contours.
menu return
menu Write TUL file/  Quadratic   
file grown
menu Run TUL analysis
dialog Accept|grown.tul|direct|in_core|NO flex sets|quadratic|conforming if possible|stress output
wait 900 grown.q.con
menu Read TUL file
file grown.q.tulout
expect Read tulout file
menu return
menu return
menu Visualize/Analyze Results
menu Deformation & Contour
keypad 1000
# The opening stress chosen from the contour window's own menu bar.
bar Contour|Response value|SIGMA_ZZ
shot penny_contours
# The grown model saved for the check after the run, and read back.
menu Write VELDRIX File
file @OUT@/penny
menu Read VELDRIX File
file @OUT@/penny.fys
noerror
