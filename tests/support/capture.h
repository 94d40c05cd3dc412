// What a step of a test prints on standard output.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ardeno_test {

// Runs f with standard output captured; returns what it printed.
template <typename F>
std::string captured(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

}  // namespace ardeno_test
