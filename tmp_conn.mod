
#
# define points 
#

define point node_1 = {                0                0                0 }
define point node_4 = {                0                1                0 }
define point node_3 = {                1                1                0 }
define point node_2 = {                1                0                0 }
define point node_9 = {              0.5              0.5                1 }

#
# define lines 
#

define line = {{                0                0                0 } {                0                1                0 }}
define line = {{                1                1                0 } {                0                1                0 }}
define line = {{                1                0                0 } {                1                1                0 }}
define line = {{                0                0                0 } {                1                0                0 }}
define line = {{                0                0                0 } {              0.5              0.5                1 }}
define line = {{                0                1                0 } {              0.5              0.5                1 }}
define line = {{                1                0                0 } {              0.5              0.5                1 }}
define line = {{                1                1                0 } {              0.5              0.5                1 }}

#
# define faces 
#

define patch = 2 2 {  
                                	 {                0                0                0 } 
                                	 {                0                1                0 } 
                                	 {                1                0                0 } 
                                	 {                1                1                0 } 
                                	 }
define pln_patch = 3 { 
                                 	 {                0                0                0 } 
                                 	 {                0                1                0 } 
                                 	 {              0.5              0.5                1 } 
                                 	 }
define pln_patch = 3 { 
                                 	 {                0                0                0 } 
                                 	 {              0.5              0.5                1 } 
                                 	 {                1                0                0 } 
                                 	 }
define pln_patch = 3 { 
                                 	 {                0                1                0 } 
                                 	 {                1                1                0 } 
                                 	 {              0.5              0.5                1 } 
                                 	 }
define pln_patch = 3 { 
                                 	 {                1                1                0 } 
                                 	 {                1                0                0 } 
                                 	 {              0.5              0.5                1 } 
                                 	 }
