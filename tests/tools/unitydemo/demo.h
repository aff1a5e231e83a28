/*
 * The returned text shows which Describe overload a source's call resolved to.
 */
#pragma once

const char* CallersChoice();
const char* OthersChoice();
const char* CallersDirectChoice();
const char* OthersDirectChoice();
const char* CallersHeaderChoice();
const char* OthersHeaderChoice();
