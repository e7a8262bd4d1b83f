// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

namespace chazhaolan::test {

// Runs each test class in turn; 1 when any of them had a failure.
template <typename... TestClasses>
int runTestClasses(int argc, char *argv[])
{
    bool failed = false;
    // In the order given: a comma fold runs left to right.
    ((failed = QTest::qExec(std::make_unique<TestClasses>().get(), argc, argv) != 0 || failed), ...);
    return failed ? 1 : 0;
}

} // namespace chazhaolan::test

// QTEST_MAIN for a program with several test classes: one application, set
// up as QTEST_MAIN sets it up, for all of them.
#define CHAZHAOLAN_TEST_MAIN(...)                                                                  \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication application(argc, argv);                                                      \
        QApplication::setAttribute(Qt::AA_Use96Dpi, true);                                         \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return chazhaolan::test::runTestClasses<__VA_ARGS__>(argc, argv);                          \
    }
