// Set-up faults of a scene are reported once per load: a retry or the next level builds the
// scene again, and its faults must show again even where its components reuse freed memory.
#include <gtest/gtest.h>

#include <string>

#include "tests/unit/menu_test_fixture.h"

namespace bv::test {
namespace {

int occurrences(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

using SetupFaults = MenuTest;

TEST_F(SetupFaults, AnEmptyReferenceIsReportedOnceOnEveryLoadOfTheScene) {
    // The camera's start checks its 25 targets; none is set.
    const std::string scene =
        R"({"objects": [{"name": "camera", "components": [{"class": "LookAtBehaviour"}]}]})";
    const std::string fault = "set-up fault: LookAtBehaviour.Target1 on /camera: empty reference";
    for (int load = 1; load <= 3; ++load) {
        testing::internal::CaptureStderr();
        loadText(scene);
        run(0.05);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(occurrences(err, fault), 1) << "load " << load << ":\n" << err;
    }
}

}  // namespace
}  // namespace bv::test
