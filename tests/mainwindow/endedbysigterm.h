#pragma once
// A test whose first part is played by a reader that is then ended from outside, without its
// close: by SIGTERM as a session's end ends it, by SIGHUP, or by SIGKILL.
#include "support/testing.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace mainwindow_test {

inline constexpr char kEndedChildVariable[] = "TALMORA_ENDED_BY_SIGTERM";
inline constexpr char kReadyToBeEnded[] = "prêt à être arrêté";

// The folder where both runs keep their settings and their files: the parent's settings
// folder.
inline QString folderOfBothRuns() {
    const QString shared = qEnvironmentVariable(kEndedChildVariable);
    return shared.isEmpty() ? testing_support::settingsFolder() : shared;
}

// In the parent: runs this test again, alone, in a child process of this program that keeps
// its settings in the parent's settings folder; once the child says readyToBeEnded(), sends
// it the signal (SIGTERM: a session's end; SIGKILL: an end nothing sees coming) and waits for
// its end, then returns with *inChild false: the parent's body goes on to the next run, which
// reads what the child left. In the child: *inChild true, the settings moved to the parent's
// folder, and the body plays the first part.
inline void runFirstPartInAChildEndedBy(bool* inChild, int signal) {
    const QString shared = qEnvironmentVariable(kEndedChildVariable);
    *inChild = !shared.isEmpty();
    if (*inChild) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, shared);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                           shared + QStringLiteral("/system"));
        return;
    }
    // What the child leaves in its temporary folders, ended before it can remove them, goes
    // with the parent's.
    QTemporaryDir childTemp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEndedChildVariable), testing_support::settingsFolder());
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    ASSERT_TRUE(child.waitForStarted(60000));
    // A bound on a hang only: the child says it is ready as soon as its part is played.
    QByteArray out;
    while (!out.contains(kReadyToBeEnded) && child.state() == QProcess::Running &&
           child.waitForReadyRead(300000))
        out += child.readAll();
    const bool ready = out.contains(kReadyToBeEnded);
    if (ready)
        ::kill(static_cast<pid_t>(child.processId()), signal);
    else
        child.kill();
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
        child.kill();
        child.waitForFinished(30000);
    }
    out += child.readAll();
    ASSERT_TRUE(ready) << "the child did not play its part:\n" << out.toStdString();
    // Ended by the signal, not by a close of its own.
    ASSERT_TRUE(ended && child.exitStatus() == QProcess::CrashExit)
        << "status " << child.exitCode() << ":\n"
        << out.toStdString();
}

inline void runFirstPartInAChildEndedBySigterm(bool* inChild) {
    runFirstPartInAChildEndedBy(inChild, SIGTERM);
}

// In the child: its part is played; says so, then waits for the signal that ends it. Fails
// when none comes.
inline void readyToBeEnded() {
    std::printf("\n%s\n", kReadyToBeEnded);
    std::fflush(stdout);
    for (int i = 0; i < 6000; ++i)
        QTest::qWait(50);
    FAIL() << "no signal came";
}

} // namespace mainwindow_test
