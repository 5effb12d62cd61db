
#
# define points 
#

define point node_1 = {                0                0                0 }
define point node_4 = {                0                1                0 }
define point node_3 = {                1                1                0 }
define point node_2 = {                1                0                0 }
define point node_5 = {                0                0                1 }
define point node_8 = {                0                1                1 }
define point node_7 = {                1                1                1 }
define point node_6 = {                1                0                1 }

#
# define lines 
#

define line = {{                0                0                0 } {                0                1                0 }}
define line = {{                1                1                0 } {                0                1                0 }}
define line = {{                1                0                0 } {                1                1                0 }}
define line = {{                0                0                0 } {                1                0                0 }}
define line = {{                0                0                1 } {                0                1                1 }}
define line = {{                0                1                0 } {                0                1                1 }}
define line = {{                0                0                0 } {                0                0                1 }}
define line = {{                1                1                1 } {                0                1                1 }}
define line = {{                1                1                0 } {                1                1                1 }}
define line = {{                1                0                1 } {                1                1                1 }}
define line = {{                1                0                0 } {                1                0                1 }}
define line = {{                0                0                1 } {                1                0                1 }}

#
# define faces 
#

define patch = 2 2 {  
                                	 {                0                0                0 } 
                                	 {                0                1                0 } 
                                	 {                1                0                0 } 
                                	 {                1                1                0 } 
                                	 }
define patch = 2 2 {  
                                	 {                0                0                1 } 
                                	 {                0                1                1 } 
                                	 {                0                0                0 } 
                                	 {                0                1                0 } 
                                	 }
define patch = 2 2 {  
                                	 {                1                1                0 } 
                                	 {                0                1                0 } 
                                	 {                1                1                1 } 
                                	 {                0                1                1 } 
                                	 }
define patch = 2 2 {  
                                	 {                1                0                0 } 
                                	 {                1                1                0 } 
                                	 {                1                0                1 } 
                                	 {                1                1                1 } 
                                	 }
define patch = 2 2 {  
                                	 {                1                1                1 } 
                                	 {                0                1                1 } 
                                	 {                1                0                1 } 
                                	 {                0                0                1 } 
                                	 }
define patch = 2 2 {  
                                	 {                1                0                1 } 
                                	 {                0                0                1 } 
                                	 {                1                0                0 } 
                                	 {                0                0                0 } 
                                	 }
