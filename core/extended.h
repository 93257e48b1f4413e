// The type of every expression of the kinematics and of the drawing's conversions: the 64-bit
// significand of the extended format, on which the program's bits depend.
#pragma once

using Ext = long double;
