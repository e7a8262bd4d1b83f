// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "tests/ui/event_loop_wait.h"

// The value of `script` in the page `pane` shows, run in `world` (the page's
// own by default); invalid when no answer came within 10 s.
inline QVariant evaluate(QWebEngineView &pane, const QString &script,
                         quint32 world = QWebEngineScript::MainWorld)
{
    QVariant result;
    bool done = false;
    pane.page()->runJavaScript(script, world, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!chazhaolan::test::waitFor([&] { return done; }, 10000))
        return {};
    return result;
}
