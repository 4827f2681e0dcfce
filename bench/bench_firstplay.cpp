// The first play of a session on the real media framework, as a reader meets it: each start
// is a fresh process with a fresh user folder (no media framework cache, no settings), which
// plays the sample's video once to its end in the video player. Per start it prints how long
// the player said "playing" over a picture that did not change (the longest still), how long
// the first moving picture took, the pictures shown, the loads of the file (a retry loads it
// again), the framework's failed stops and any message the reader would have read, then the
// pictures and the end of a second play asked once the first ended; then the totals over
// every start.
//   bench_firstplay [--starts N] [--video FILE]     20 starts of the sample's video by default
// Set PULSE_SERVER (or start a sound server) to measure with sound; without one, playback
// goes through the framework's silent output.
#include "outside/media/mediaplayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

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

struct Start {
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

// One play of the file in this process, to its end (or 20 s).
Start playOnce(const QString& video) {
    Start out;
    outside::MediaPlayer player;
    player.setAutoStart(false);
    player.resize(320, 240);
    player.show();
    QObject::connect(&player, &outside::MediaPlayer::Error, [&] {
        ++out.messages;
        out.message = player.ErrorDescription();
    });
    QElapsedTimer clock;
    qint64 lastKey = 0;
    double stillSince = -1.0;
    double lastPosition = 0.0;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const qint64 key = player.frame().isNull() ? 0 : player.frame().cacheKey();
        if (key != lastKey) {
            lastKey = key;
            ++out.frames;
            if (out.firstMotionMs < 0 && out.frames >= 2)
                out.firstMotionMs = now;
            stillSince = now;
        }
        if (player.PlayState() == 2) {
            if (stillSince < 0)
                stillSince = now;
            out.stillMaxMs = std::max(out.stillMaxMs, now - stillSince);
            lastPosition = player.CurrentPosition();
        } else {
            stillSince = -1.0;
        }
    });
    // Plays from where the player is to the end (or 20 s); the last position it reached.
    const auto playToEnd = [&] {
        player.Play();
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        const auto stopped = QObject::connect(&player, &outside::MediaPlayer::PlayStateChange,
                                              [&](qint32, qint32 s) {
                                                  if (s == 0)
                                                      QTimer::singleShot(300, &loop, [&] {
                                                          if (player.PlayState() == 0)
                                                              loop.quit();
                                                      });
                                              });
        loop.exec();
        QObject::disconnect(stopped);
        return lastPosition;
    };
    player.setFileName(video);
    clock.start();
    look.start();
    out.endAt = playToEnd();
    // "Lecture" pressed again after the end plays the whole clip once more.
    const int framesOfFirstPlay = out.frames;
    lastPosition = 0.0;
    out.replayEndAt = playToEnd();
    out.replayFrames = out.frames - framesOfFirstPlay;
    return out;
}

int runOne(const QString& video) {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia.player.debug=true"));
    qInstallMessageHandler(countFrameworkSteps);
    const Start s = playOnce(video);
    qInstallMessageHandler(nullptr);
    std::printf("start loads=%d failed_stops=%d messages=%d still_max_ms=%.0f first_motion_ms=%.0f "
                "frames=%d end_s=%.2f replay_frames=%d replay_end_s=%.2f %s\n",
                g_loads, g_failedStops, s.messages, s.stillMaxMs, s.firstMotionMs, s.frames,
                s.endAt, s.replayFrames, s.replayEndAt, qPrintable(s.message));
    return 0;
}

QString field(const QString& line, const QString& name) {
    for (const QString& part : line.split(QLatin1Char(' ')))
        if (part.startsWith(name + QLatin1Char('=')))
            return part.mid(name.size() + 1);
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString video = QStringLiteral(TALMORA_SAMPLE_DIR "/media/disc3/videos/eruption.avi");
    int starts = qEnvironmentVariableIsSet("TALMORA_BENCH_ONCE") ? 1 : 20;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--video"))
            video = args[i + 1];
        else if (args[i] == QLatin1String("--starts"))
            starts = std::max(1, args[i + 1].toInt());
    }
    if (args.contains(QStringLiteral("--one")))
        return runOne(video);
    if (!QFileInfo(video).isFile()) {
        std::fprintf(stderr, "bench_firstplay : pas de vidéo %s\n", qPrintable(video));
        return 1;
    }

    int messages = 0, retried = 0, failedStops = 0, stills = 0, shortReplays = 0;
    std::vector<double> stillMax, firstMotion;
    for (int i = 0; i < starts; ++i) {
        // A fresh user folder: the media framework rebuilds its cache there, as at a reader's
        // very first start.
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                        QFileDevice::WriteOwner |
                                                                        QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        if (!env.contains(QStringLiteral("PULSE_SERVER")))
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(app.applicationFilePath(),
                    {QStringLiteral("--one"), QStringLiteral("--video"), video});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "bench_firstplay : le départ %d a échoué\n%s\n", i + 1,
                         child.readAllStandardError().constData());
            return 1;
        }
        const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        std::printf("%2d %s\n", i + 1, qPrintable(line));
        messages += field(line, QStringLiteral("messages")).toInt();
        retried += field(line, QStringLiteral("loads")).toInt() > 1;
        failedStops += field(line, QStringLiteral("failed_stops")).toInt();
        const double still = field(line, QStringLiteral("still_max_ms")).toDouble();
        stills += still > 1000.0;
        stillMax.push_back(still);
        firstMotion.push_back(field(line, QStringLiteral("first_motion_ms")).toDouble());
        // A replay is whole when it reaches the end the first play reached.
        shortReplays += field(line, QStringLiteral("replay_end_s")).toDouble() + 0.5 <
                        field(line, QStringLiteral("end_s")).toDouble();
    }
    std::sort(stillMax.begin(), stillMax.end());
    std::sort(firstMotion.begin(), firstMotion.end());
    std::printf("firstplay_starts: %d\n", starts);
    std::printf("firstplay_messages: %d\n", messages);
    std::printf("firstplay_stills_over_1s: %d\n", stills);
    std::printf("firstplay_retried: %d\n", retried);
    std::printf("firstplay_failed_stops: %d\n", failedStops);
    std::printf("firstplay_short_replays: %d\n", shortReplays);
    std::printf("firstplay_still_max: %.0f ms\n", stillMax.back());
    std::printf("firstplay_first_motion_median: %.0f ms\n", firstMotion[firstMotion.size() / 2]);
    return 0;
}
