#pragma once

// A function of the program, declared for the sources that call it.
const char* Describe(double);
