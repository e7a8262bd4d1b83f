// SPDX-License-Identifier: MIT
// The last key typed survives kill -9.
//
// The real program runs on an X display of its own (Xvfb) and is typed into
// as the X server passes keys on: key events sent to its window, each
// followed by a ping the program answers once it has taken the events
// before it. 0.1 s after the program has taken the last key the whole
// process group gets SIGKILL. A window of this test, with the program's data
// folder, then brings the killed run's design back by 恢复上次的设置: it
// holds every key. Two ways: killed before the run first wrote its file (its
// journal alone holds the typing), and killed within a second of a key typed
// after the file was written. Skips when Xvfb is not installed.

#include <signal.h>
#include <unistd.h>

#include <optional>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "generator/settings.h"
#include "tests/ui/event_loop_wait.h"
#include "tests/ui/program_data_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/last_session.h"

// Last: Xlib's macros (None, Always, KeyPress...) would change Qt's and our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "tests/ui/x11_windows.h"

using namespace chazhaolan;

namespace {

using chazhaolan::test::ProgramDataFolder;
using chazhaolan::test::viewableWindowOf;

// Windows of other programs come and go while they are looked at: an error
// about one is no error of the test's (Xlib's own handler ends the program).
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Keys and pings to one program's window.
class Typist {
public:
    Typist(Display *display, Window window)
        : display_(display)
        , window_(window)
        , protocols_(XInternAtom(display, "WM_PROTOCOLS", False))
        , ping_(XInternAtom(display, "_NET_WM_PING", False))
    {
        // The answer to a ping goes to the root window.
        XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask);
    }

    void type(KeySym key)
    {
        XKeyEvent event{};
        event.display = display_;
        event.window = window_;
        event.root = DefaultRootWindow(display_);
        event.time = CurrentTime;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(display_, key);
        event.type = KeyPress;
        XSendEvent(display_, window_, True, KeyPressMask, reinterpret_cast<XEvent *>(&event));
        event.type = KeyRelease;
        XSendEvent(display_, window_, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&event));
        XSync(display_, False);
    }

    // Pings the window; whether the program answered within `limitMs`,
    // having handled the events sent before.
    bool answersPing(int limitMs)
    {
        const long token = ++pings_;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = protocols_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping_);
        event.xclient.data.l[1] = token;
        event.xclient.data.l[2] = long(window_);
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XSync(display_, False);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            while (XPending(display_) > 0) {
                XEvent answer;
                XNextEvent(display_, &answer);
                if (answer.type == ClientMessage && answer.xclient.message_type == protocols_ &&
                    Atom(answer.xclient.data.l[0]) == ping_ && answer.xclient.data.l[1] == token)
                    return true;
            }
            usleep(1000);
        }
        return false;
    }

private:
    Display *display_;
    Window window_;
    Atom protocols_;
    Atom ping_;
    long pings_ = 0;
};

} // namespace

class KilledWhileTypingTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void lastKeyComesBack_data();
    void lastKeyComesBack();

private:
    QString path(const QString &name) const
    {
        return QString::fromStdString(directory_->path().string()) + u'/' + name;
    }

    QProcess xvfb_;
    QString displayName_;
    Display *display_ = nullptr;
};

void KilledWhileTypingTest::initTestCase()
{
    startTestProgram();
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (server.isEmpty())
        QSKIP("Xvfb is not installed");
    // Xvfb writes the display's number to standard output once it listens.
    xvfb_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY(xvfb_.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning, 30000);
    displayName_ = u':' + QString::fromLatin1(xvfb_.readLine().trimmed());
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(displayName_.toLatin1().constData());
    QVERIFY2(display_ != nullptr, qPrintable(displayName_));
}

void KilledWhileTypingTest::cleanupTestCase()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
    xvfb_.kill();
    xvfb_.waitForFinished();
}

void KilledWhileTypingTest::lastKeyComesBack_data()
{
    // Whether the run wrote its file (a second after the first key) before
    // the last key.
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("killed before the run's file was written") << false;
    QTest::newRow("killed within a second of the last key") << true;
}

void KilledWhileTypingTest::lastKeyComesBack()
{
    QFETCH(bool, fileWritten);
    const QString dataHome = path(QStringLiteral("data"));
    const QString sessions = dataHome + QStringLiteral("/chazhaolan/sessions");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    program.setProcessEnvironment(environment);
    // A process group of its own, so that kill -9 reaches the web engine's
    // helper processes too.
    program.setChildProcessModifier([] { setpgid(0, 0); });
    program.start(QStringLiteral(CHAZHAOLAN_PROGRAM), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const qint64 pid = program.processId();
    const auto killProgram = [&] {
        ::kill(-pid, SIGKILL);
        program.waitForFinished();
    };
    // A check that fails on the way leaves nothing of the program running.
    const auto killed = qScopeGuard([pid] { ::kill(-pid, SIGKILL); });

    std::optional<Window> window;
    QTRY_VERIFY_WITH_TIMEOUT((window = viewableWindowOf(display_, pid)).has_value(), 60000);
    Typist typist(display_, *window);
    // Started: the shop address has the keyboard, its text's end the cursor.
    QVERIFY(typist.answersPing(30000));
    typist.type(XK_a);
    typist.type(XK_b);
    QVERIFY(typist.answersPing(10000));
    if (fileWritten)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sessions) && !QDir(sessions).entryList({QStringLiteral("*.json")}).isEmpty(),
                                 30000);
    typist.type(XK_c);
    const bool taken = typist.answersPing(10000);
    QTest::qSleep(100);
    killProgram();
    QVERIFY(taken);
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);

    const ProgramDataFolder programData(dataHome);
    form_.reset();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::topLevelWidgets().isEmpty(), 5000);
    form_ = std::make_unique<Tfrmchazhaolan>(*services_);
    control<QAction>(QStringLiteral("mnushangci"))->trigger();
    std::string typed(kExampleShopAddress);
    typed += "abc";
    QCOMPARE(form_->readSettings().edtdizhi, typed);
    QVERIFY(services_->messages.empty());
}

QTEST_MAIN(KilledWhileTypingTest)
#include "killed_while_typing_test.moc"
