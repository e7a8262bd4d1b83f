// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <memory>

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include "tests/support/files.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/fake_platform_services.h"
#include "ui/Unitchazhaolan.h"

// The main window with the recording fake services, shown, in a fresh
// temporary current directory: what every window test starts from.
class WindowFixture {
protected:
    // Once per test program, before the first window.
    void startTestProgram() { QStandardPaths::setTestModeEnabled(true); }

    void openWindow()
    {
        try {
            directory_ = std::make_unique<chazhaolan::test::TempCurrentDir>();
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        services_ = std::make_unique<FakePlatformServices>();
        form_ = std::make_unique<chazhaolan::Tfrmchazhaolan>(*services_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Closes the window and leaves no stray top-level window behind; the
    // previous current directory is back before the temporary one goes.
    void closeWindow()
    {
        form_.reset();
        services_.reset();
        directory_.reset();
        // The pane's render widget goes with a deferred delete.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 5000);
    }

    // The window's control called `name`; a missing one ends the test program.
    template <typename Control = QWidget>
    Control *control(const QString &name) const
    {
        auto *found = form_->findChild<Control *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    std::unique_ptr<chazhaolan::test::TempCurrentDir> directory_;
    std::unique_ptr<FakePlatformServices> services_;
    std::unique_ptr<chazhaolan::Tfrmchazhaolan> form_;
};
