#pragma once

#include <functional>
#include <optional>

// Runs `work` in a forked copy of the test and answers its result, or nothing when it did not
// end within `seconds` (the copy is then killed) or died. For code whose fault is to block for
// ever: the test fails instead of hanging the suite.
std::optional<int> resultInChild(const std::function<int()>& work, int seconds = 20);
