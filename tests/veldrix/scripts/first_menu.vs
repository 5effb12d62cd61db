# The first message and the first menu at start-up, the window's black drawing area.
expect Start by reading geometry or veldrix file
shot first_menu
probe 300 600 000000
menu Develop Model
menu return
menu Read/Write Analysis Files
menu return
menu Visualize/Analyze Results
menu return
