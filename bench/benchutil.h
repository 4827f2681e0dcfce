#pragma once
// Timing helpers shared by the stand-alone benchmark programs (those that need their
// own QApplication and so cannot use the benchmark library's main).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace benchutil {

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor milliseconds of the whole process (waiting for a processor is not counted).
inline double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The process's peak resident memory in KiB, -1 when the system does not say.
inline long peakMemoryKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak memory is counted again from here, for the figure of one step of a program.
inline void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The machine's load over the last minute, as the system counts it.
inline QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0))
                                       : QStringLiteral("?");
}

inline double timeMs(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The widgets are measured off screen unless the caller chose a platform.
inline void useOffscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Never the reader's own settings: the main window reads and writes its recent requests.
// Every setting goes under folder (a temporary folder the caller keeps); call before the
// QApplication exists.
inline void useSettingsIn(const QString& folder) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + "/system");
}

// The first thing of a window bench's main: off screen unless the caller chose a platform,
// every setting in a temporary folder kept for the run, then the application.
class WindowBenchApplication {
public:
    WindowBenchApplication(int& argc, char** argv) : m_app(argc, argv) {}

private:
    struct Settings {
        Settings() {
            useOffscreenByDefault();
            useSettingsIn(dir.path());
        }
        QTemporaryDir dir;
    };
    Settings m_settings; // before the application: its settings paths are read at creation
    QApplication m_app;
};

// The content base a bench runs on: "--base DIR", else the synthetic base that scripts/bench
// makes beside the bench programs (synthetic-N, N from TALMORA_BENCH_ARTICLES, default
// 50000). "" (and a line on stderr naming program) when it holds no base.
inline QString syntheticBaseFolder(const char* program) {
    QString dir;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--base"))
            dir = args[i + 1];
    if (dir.isEmpty()) {
        const QString n = qEnvironmentVariableIsEmpty("TALMORA_BENCH_ARTICLES")
                              ? QStringLiteral("50000")
                              : qEnvironmentVariable("TALMORA_BENCH_ARTICLES");
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../synthetic-") + n;
    }
    if (!QFile::exists(dir + QStringLiteral("/talmora.db"))) {
        std::fprintf(stderr, "%s : pas de base dans %s\n", program, qPrintable(dir));
        return QString();
    }
    return dir;
}

// An article of about 200 KB: sections with anchors, hotspots, lists and tables.
inline QString bigArticle(qint32 docId, int sections) {
    QString body;
    const QString ctx = QStringLiteral("0x%1").arg(docId * 4096, 8, 16, QLatin1Char('0')).toUpper();
    for (int s = 0; s < sections; ++s) {
        body += QStringLiteral("<h2><a name=\"0x%1\"></a>Section %2</h2>")
                    .arg(docId * 4096 + s, 8, 16, QLatin1Char('0'))
                    .arg(s);
        for (int p = 0; p < 6; ++p) {
            body += QStringLiteral("<p>Le <b>volcan</b> gronde sous la plaine où les bergers "
                                   "menaient leurs troupeaux ; la <i>lave</i> descend lentement "
                                   "vers la mer, voir <a href=\"qz:lnk?doc=%1\">le lien %1</a> "
                                   "et <a href=\"ctx:%2\">le début</a>. Les géologues mesurent "
                                   "chaque jour la température des fumerolles.</p>")
                        .arg(s * 10 + p)
                        .arg(ctx);
        }
        if (s % 5 == 0)
            body += QStringLiteral("<ul><li>un</li><li>deux</li><li>trois</li></ul>"
                                   "<table border=\"1\"><tr><td>année</td><td>coulée</td></tr>"
                                   "<tr><td>1902</td><td>grande</td></tr></table>");
    }
    return body;
}

// TALMORA_BENCH_ONCE set (the tests' run of every bench on a tiny base): each figure is
// taken a few times only, enough to run every step; the figures then mean nothing.
inline bool once() {
    return qEnvironmentVariableIsSet("TALMORA_BENCH_ONCE");
}

// The number of runs of a figure: n, or at most 3 (still a median) in a run once.
inline int rounds(int n) {
    return once() ? std::min(n, 3) : n;
}

} // namespace benchutil
