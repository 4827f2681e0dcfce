#pragma once
// A test run where windows are shown as on a desktop: on an X display of its own.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace testing_support {

// The headless platform activates every window it shows, so a test of who takes the
// keyboard proves nothing there. On an X display a window shown is not active until the
// program asks for it, as under a desktop's window manager: the test runs again, alone, in
// a child process of this program on the X platform of a private Xvfb display, and the
// child's verdict is the test's. *here is true in that child, which then runs the test's
// body; in the parent the body is already judged. Skipped, saying why, without Xvfb.
inline void onAnXDisplay(bool* here) {
    *here = QGuiApplication::platformName() == QLatin1String("xcb") &&
            qEnvironmentVariableIsSet("TALMORA_X_DISPLAY_CHILD");
    if (*here)
        return;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is missing (package xvfb): who takes the keyboard can only be "
                        "seen on an X display";
    // Xvfb picks a free display itself and writes its number once it takes connections.
    QProcess server;
    server.start(xvfb,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(60000))
        display += server.readAllStandardOutput();
    const auto stopServer = qScopeGuard([&] {
        server.terminate();
        if (!server.waitForFinished(30000))
            server.kill();
        server.waitForFinished(30000);
    });
    ASSERT_TRUE(display.contains('\n'))
        << "Xvfb gave no display: " << server.readAllStandardError().toStdString();

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"),
               QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TALMORA_X_DISPLAY_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    // A bound on a hang only: the child returns as soon as its one test is judged.
    const bool ended = child.waitForFinished(300000);
    if (!ended) {
        child.kill();
        child.waitForFinished(30000);
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                out.contains(QLatin1String("[  PASSED  ] 1 test.")))
        << "on an X display:\n"
        << out.toStdString();
}

// The test's body runs where windows are shown as on a desktop: see onAnXDisplay.
#define RUN_ON_AN_X_DISPLAY()                                                                      \
    do {                                                                                           \
        bool here_ = false;                                                                        \
        ASSERT_NO_FATAL_FAILURE(testing_support::onAnXDisplay(&here_));                            \
        if (!here_)                                                                                \
            return;                                                                                \
    } while (false)

} // namespace testing_support
