#pragma once

const char* CallersChoice();
const char* OthersChoice();
const char* CallersDirectChoice();
const char* OthersDirectChoice();
