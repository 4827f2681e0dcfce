// The reader's start and its first video, as a person meets them: each start is a fresh
// process with a fresh user folder (no media framework cache, no settings) that runs the
// reader's own start routine on the sample base, waits as a person takes to reach a video,
// then opens the sample's video document as a double click on it does and lets it play to
// its end in the main window's player.
//
// Per start it prints when the splash, the main window and its complete home were first
// drawn (from the process's start), how long the first picture of the video took after the
// "double click", how long the player said "playing" over a picture that did not change (the
// longest still), how long the first moving picture took, the pictures shown, the loads of
// the file (a retry loads it again), the framework's failed stops and any message the
// reader would have read, then the pictures and the end of a second play asked once the
// first ended; then the figures over every start, with the machine's load before and after.
//   bench_firstplay [--starts N] [--video DOC] [--road MS]
//     20 starts, the sample's video (document 4006), 3000 ms from the window to the click
// Set PULSE_SERVER (or start a sound server) to measure with sound; without one, playback
// goes through the framework's silent output.
#include "benchutil.h"
#include "windowbench.h"

#include "core/ui/dlgsplash.h"
#include "core/ui/errorhandler.h"
#include "host/fonts.h"
#include "host/translations.h"
#include "mainwindow/appmain.h"
#include "mainwindow/frmmain.h"
#include "outside/media/flashplayer.h"
#include "outside/media/mediaplayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int g_loads = 0;
int g_failedStops = 0;

// The framework's own steps, read from its log: each file it is given, each stop it could not
// make.
void countFrameworkSteps(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (qEnvironmentVariableIsSet("TALMORA_FIRSTPLAY_LOG"))
        std::fprintf(stderr, "%s: %s\n", context.category, qPrintable(text));
    if (qstrcmp(context.category, "qt.multimedia.player") != 0)
        return;
    if (text.contains(QLatin1String("setting location to")) &&
        text.contains(QLatin1String("file:")))
        ++g_loads;
    if (text.contains(QLatin1String("Unable to set the pipeline to the stopped state")))
        ++g_failedStops;
}

// Milliseconds on the clock every process of the machine shares.
qint64 sharedClockMs() {
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

// When the splash, the main window and its complete home were first drawn, on the shared
// clock (-1 never). The home is complete once its movie is loaded and at rest (the sample's
// stops on its menu).
class StartWatch : public QObject {
public:
    qint64 splash = -1, window = -1, home = -1;

    StartWatch() {
        m_look.setInterval(5);
        connect(&m_look, &QTimer::timeout, this, [this] { lookAtHome(); });
        m_look.start();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            if (splash < 0 && qobject_cast<dlgSplash*>(o))
                splash = sharedClockMs();
            if (window < 0 && qobject_cast<frmMain*>(o))
                window = sharedClockMs();
            lookAtHome();
        }
        return false;
    }

private:
    void lookAtHome() {
        const frmMain* main = frmMain::instance();
        if (home >= 0 || !main || main->DocumentID() != 0 || main->swfAMP->TotalFrames() == 0 ||
            main->swfAMP->Playing())
            return;
        home = sharedClockMs();
        m_look.stop();
    }
    QTimer m_look;
};

struct Start {
    double firstPictureMs = -1.0;
    double stillMaxMs = 0.0;
    double firstMotionMs = -1.0;
    int frames = 0;
    int messages = 0;
    double endAt = 0.0;
    // The play asked again once the first one ended: pictures shown, last position.
    int replayFrames = 0;
    double replayEndAt = 0.0;
    QString message;
};

// The video document opened in the reader's window, played to its end (or 20 s), then played
// again.
Start playInTheReader(frmMain* main, qint32 video) {
    Start out;
    outside::MediaPlayer* player = main->wmpAMP;
    QObject::connect(player, &outside::MediaPlayer::Error, player, [&] {
        ++out.messages;
        out.message = player->ErrorDescription();
    });
    QElapsedTimer clock;
    qint64 lastKey = 0;
    double stillSince = -1.0;
    double lastPosition = 0.0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const qint64 key = player->frame().isNull() ? 0 : player->frame().cacheKey();
        if (key != lastKey) {
            lastKey = key;
            ++out.frames;
            if (out.firstPictureMs < 0 && key != 0)
                out.firstPictureMs = now;
            if (out.firstMotionMs < 0 && out.frames >= 2)
                out.firstMotionMs = now;
            stillSince = now;
        }
        if (player->PlayState() == 2) {
            if (stillSince < 0)
                stillSince = now;
            out.stillMaxMs = std::max(out.stillMaxMs, now - stillSince);
            lastPosition = player->CurrentPosition();
        } else {
            stillSince = -1.0;
        }
    });
    // Plays to the end (or 20 s) from what start does; the last position it reached.
    const auto playToEnd = [&](const std::function<void()>& start) {
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        bool played = false;
        const auto stopped = QObject::connect(player, &outside::MediaPlayer::PlayStateChange, &loop,
                                              [&](qint32, qint32 s) {
                                                  played = played || s == 2;
                                                  if (s == 0 && played)
                                                      QTimer::singleShot(300, &loop, [&] {
                                                          if (player->PlayState() == 0)
                                                              loop.quit();
                                                      });
                                              });
        start();
        loop.exec();
        QObject::disconnect(stopped);
        return lastPosition;
    };
    clock.start();
    look.start();
    // The double click on the video in a list or a strip shows its document, which plays it.
    out.endAt = playToEnd([&] { main->showDocument(main->GetDoc(video)); });
    // "Lecture" pressed again after the end plays the whole clip once more.
    const int framesOfFirstPlay = out.frames;
    lastPosition = 0.0;
    out.replayEndAt = playToEnd([&] { player->Play(); });
    out.replayFrames = out.frames - framesOfFirstPlay;
    return out;
}

int runOne(QApplication& app, qint64 spawnedAt, qint32 video, int roadMs) {
    QApplication::setApplicationName(QStringLiteral("talmora"));
    QApplication::setOrganizationName(QStringLiteral("Talmora"));
    host::installFrenchSystemTexts(app);
    host::installDesignFonts();
    InstallCentralErrorHandler();
    benchutil::MessagesAnswered answered;
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.player.debug=true"));
    qInstallMessageHandler(countFrameworkSteps);
    StartWatch watch;
    app.installEventFilter(&watch);
    if (Main() != StartResult::Running) {
        std::fprintf(stderr, "bench_firstplay : le lecteur n'a pas démarré\n");
        return 1;
    }
    QPointer<frmMain> main = frmMain::instance();
    // The person's way from the home to the video: a word typed, a list, a double click.
    QEventLoop road;
    QTimer::singleShot(roadMs, &road, &QEventLoop::quit);
    road.exec();
    app.removeEventFilter(&watch);
    const Start s = playInTheReader(main, video);
    qInstallMessageHandler(nullptr);
    const auto since = [spawnedAt](qint64 at) { return at < 0 ? -1 : at - spawnedAt; };
    std::printf("start splash_ms=%lld window_ms=%lld home_ms=%lld first_picture_ms=%.0f loads=%d "
                "failed_stops=%d messages=%d still_max_ms=%.0f first_motion_ms=%.0f frames=%d "
                "end_s=%.2f replay_frames=%d replay_end_s=%.2f %s\n",
                since(watch.splash), since(watch.window), since(watch.home), s.firstPictureMs,
                g_loads, g_failedStops, s.messages, s.stillMaxMs, s.firstMotionMs, s.frames,
                s.endAt, s.replayFrames, s.replayEndAt, qPrintable(s.message));
    std::fflush(stdout);
    if (main)
        main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

QString field(const QString& line, const QString& name) {
    for (const QString& part : line.split(QLatin1Char(' ')))
        if (part.startsWith(name + QLatin1Char('=')))
            return part.mid(name.size() + 1);
    return {};
}

// "name: median ms" and "name_worst: ms" over the starts (values below 0: never seen).
void printSpread(const char* name, std::vector<double> values, const QString& load) {
    std::sort(values.begin(), values.end());
    std::printf("%s_median: %.0f ms (load %s)\n", name, values[values.size() / 2],
                qPrintable(load));
    std::printf("%s_worst: %.0f ms\n", name, values.front() < 0 ? values.front() : values.back());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const qint64 processStart = sharedClockMs();
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool once = qEnvironmentVariableIsSet("TALMORA_BENCH_ONCE");
    qint32 video = 4006;
    int starts = once ? 1 : 20;
    int roadMs = once ? 300 : 3000;
    qint64 spawnedAt = processStart;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--video"))
            video = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--starts"))
            starts = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--road"))
            roadMs = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--spawned"))
            spawnedAt = args[i + 1].toLongLong();
    }
    if (args.contains(QStringLiteral("--one")))
        return runOne(app, spawnedAt, video, roadMs);

    const QString loadBefore = benchutil::loadAverage();
    int messages = 0, retried = 0, failedStops = 0, stills = 0, shortReplays = 0;
    std::vector<double> stillMax, firstMotion, firstPicture, splash, window, home;
    for (int i = 0; i < starts; ++i) {
        // A fresh user folder: the media framework rebuilds its cache there, as at a reader's
        // very first start.
        QTemporaryDir userHome;
        QDir(userHome.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(userHome.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), userHome.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), userHome.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), userHome.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), userHome.filePath(QStringLiteral(".local")));
        env.insert(QStringLiteral("TALMORA_DATA"), QStringLiteral(TALMORA_SAMPLE_DIR "/"));
        // The reader's runtime folder holds its single-instance lock: a private one per start.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), userHome.filePath(QStringLiteral("run")));
        QProcess child;
        child.setProcessEnvironment(env);
        const qint64 spawned = sharedClockMs();
        child.start(app.applicationFilePath(),
                    {QStringLiteral("--one"), QStringLiteral("--video"), QString::number(video),
                     QStringLiteral("--road"), QString::number(roadMs), QStringLiteral("--spawned"),
                     QString::number(spawned)});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_firstplay : le départ %d a échoué\n%s\n", i + 1,
                         child.readAllStandardError().constData());
            return 1;
        }
        const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        std::printf("%2d %s\n", i + 1, qPrintable(line));
        std::fflush(stdout);
        messages += field(line, QStringLiteral("messages")).toInt();
        retried += field(line, QStringLiteral("loads")).toInt() > 1;
        failedStops += field(line, QStringLiteral("failed_stops")).toInt();
        const double still = field(line, QStringLiteral("still_max_ms")).toDouble();
        stills += still > 1000.0;
        stillMax.push_back(still);
        firstMotion.push_back(field(line, QStringLiteral("first_motion_ms")).toDouble());
        firstPicture.push_back(field(line, QStringLiteral("first_picture_ms")).toDouble());
        splash.push_back(field(line, QStringLiteral("splash_ms")).toDouble());
        window.push_back(field(line, QStringLiteral("window_ms")).toDouble());
        home.push_back(field(line, QStringLiteral("home_ms")).toDouble());
        // A replay is whole when it reaches the end the first play reached.
        shortReplays += field(line, QStringLiteral("replay_end_s")).toDouble() + 0.5 <
                        field(line, QStringLiteral("end_s")).toDouble();
    }
    const QString load = loadBefore + QStringLiteral(" → ") + benchutil::loadAverage();
    std::sort(stillMax.begin(), stillMax.end());
    std::printf("firstplay_starts: %d\n", starts);
    std::printf("firstplay_road: %d ms\n", roadMs);
    std::printf("firstplay_messages: %d\n", messages);
    std::printf("firstplay_stills_over_1s: %d\n", stills);
    std::printf("firstplay_retried: %d\n", retried);
    std::printf("firstplay_failed_stops: %d\n", failedStops);
    std::printf("firstplay_short_replays: %d\n", shortReplays);
    std::printf("firstplay_still_max: %.0f ms\n", stillMax.back());
    printSpread("firstplay_first_picture", firstPicture, load);
    printSpread("firstplay_first_motion", firstMotion, load);
    printSpread("startup_splash", splash, load);
    printSpread("startup_window", window, load);
    printSpread("startup_home_complete", home, load);
    return 0;
}
