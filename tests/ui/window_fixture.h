#pragma once

#include <memory>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/fake_platform_services.h"
#include "ui/Unitchazhaolan.h"

// The main window with the recording fake services, shown, in a fresh
// temporary current directory: what every window test starts from.
class WindowFixture {
protected:
    // Once per test program, before the first window.
    void startTestProgram()
    {
        QStandardPaths::setTestModeEnabled(true);
        originalDirectory_ = QDir::currentPath();
    }

    void openWindow()
    {
        directory_ = std::make_unique<QTemporaryDir>();
        QVERIFY(directory_->isValid());
        QVERIFY(QDir::setCurrent(directory_->path()));
        services_ = std::make_unique<FakePlatformServices>();
        form_ = std::make_unique<chazhaolan::Tfrmchazhaolan>(*services_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Closes the window and leaves no stray top-level window behind.
    void closeWindow()
    {
        form_.reset();
        services_.reset();
        QVERIFY(QDir::setCurrent(originalDirectory_));
        directory_.reset();
        // The pane's render widget goes with a deferred delete.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    std::unique_ptr<QTemporaryDir> directory_;
    QString originalDirectory_;
    std::unique_ptr<FakePlatformServices> services_;
    std::unique_ptr<chazhaolan::Tfrmchazhaolan> form_;
};
