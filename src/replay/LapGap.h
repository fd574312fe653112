#pragma once
#include <string>

// A finished lap against the record it raced: "-00:00:42" when faster by
// 0.42 s, "+00:01:05" when slower, in formatTime's form.
std::string lapGapText(double lapSeconds, double recordSeconds);
