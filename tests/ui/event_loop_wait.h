// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// Waiting in the event loop, for the window's tests.
//
// Qt Test's own waits (QTest::qWait, QTest::qWaitFor and so the QTRY_
// macros) handle the events at hand, then sleep 10 ms, again and again. The
// web engine's browser side runs its work as tasks on this thread's event
// loop, one after the other: a page load in the pane takes hundreds of them,
// so a test that waits by sleeping makes a load of a fifth of a second take
// four seconds. Here the wait is the event loop's own: it sleeps only while
// no event is there, and the condition is looked at every few milliseconds.

namespace chazhaolan::test {

// Handles events until `done()` holds or `timeoutMs` have passed; whether it
// holds. Objects deleted later are deleted on the way, as by QTest::qWait.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs)
{
    const auto check = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return bool(done());
    };
    if (check())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(5);
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = check();
        if (held || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return held;
}

} // namespace chazhaolan::test

// The QTRY_ macros wait as waitFor does. The loop's result is the same as
// Qt's: the expression is looked at until it holds, the test has failed or
// the time is up, and qt_test_i tells how long that took (for Qt's message
// on a timeout that a longer one would have mended).
#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                   \
    int qt_test_i = 0;                                                                             \
    {                                                                                              \
        QElapsedTimer qt_test_waited;                                                              \
        qt_test_waited.start();                                                                    \
        chazhaolan::test::waitFor(                                                                 \
            [&] { return (QTest::runningTest() && QTest::currentTestFailed()) || bool(expr); },    \
            (timeoutValue));                                                                       \
        qt_test_i = int(qt_test_waited.elapsed());                                                 \
        Q_UNUSED(step);                                                                            \
    }                                                                                              \
    Q_UNUSED(qt_test_i)
