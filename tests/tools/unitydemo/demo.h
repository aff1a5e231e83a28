#pragma once

const char* CallersChoice();
const char* OthersChoice();
