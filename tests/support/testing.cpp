/*
 * Shared helpers for the tests, built on Qt, POSIX calls and the pdftotext, pdfinfo and pdfimages
 * command-line tools: a pool filled so no thread is free, screen grabs, folder snapshots, facts
 * read from PDFs, a watch on FIFOs, synthetic held keys, scroll bar geometry, scoped limits on
 * file size and the settings folder, and processor-time measures. Each guard class changes
 * something in its constructor and puts it back in its destructor, so it is meant to live for
 * exactly one scope. The growth checks compare the quickest processor time of work at a quarter
 * size against full size.
 */
#include "testing.h"
#include "host/colors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

BusyThreadPool::BusyThreadPool(QThreadPool* pool) {
    if (!pool)
        pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // One task per thread the pool allows, so once all of them run no other task can start on this
    // pool until the guard is destroyed.
    for (int i = 0; i < threads; ++i)
        pool->start([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_started;
            ++m_running;
            m_wake.notify_all();
            m_wake.wait(lock, [this] { return m_release; });
            --m_running;
            m_wake.notify_all();
        });
    // Taken once every task runs (tasks already on the pool are let to end first).
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [&] { return m_started == threads; });
}

// Waiting for m_running to reach 0 keeps any task from still touching m_mutex or m_wake after the
// members are gone.
BusyThreadPool::~BusyThreadPool() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_release = true;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return m_running == 0; });
}

// On a high-DPI screen the grab is in device pixels; scaling back to the widget size keeps x and y
// in widget coordinates (ratio 2 on a 100x50 widget gives 200x100, scaled to 100x50).
QImage grabImage(QWidget* w) {
    QPixmap pm = w->grab();
    QImage img = pm.toImage();
    if (!qFuzzyCompare(pm.devicePixelRatio(), 1.0))
        img = img.scaled(w->size());
    return img.convertToFormat(QImage::Format_ARGB32);
}

QColor pixel(QWidget* w, int x, int y) {
    return grabImage(w).pixelColor(x, y);
}

double contrastRatio(const QColor& a, const QColor& b) {
    return host::contrastRatio(a, b);
}

QPixmap solidPixmap(int w, int h, const QColor& c) {
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(TALMORA_SOURCE_DIR)).filePath(relative);
}

// Maps each path relative to dir to its bytes or a marker, so two snapshots are equal only when
// names, kinds, link targets and contents all match; symbolic links are checked first and recorded
// by target.
QMap<QString, QByteArray> folderSnapshot(const QString& dir) {
    QMap<QString, QByteArray> entries;
    const QDir root(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content = QByteArrayLiteral("<dir>");
        if (info.isSymLink()) {
            content = "<link> " + info.symLinkTarget().toUtf8();
        } else if (!info.isDir() && !info.isFile()) {
            content = QByteArrayLiteral("<special>"); // a pipe is never opened: it would block
        } else if (info.isFile()) {
            QFile f(info.filePath());
            content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<unreadable>");
        }
        entries.insert(root.relativeFilePath(info.filePath()), content);
    }
    return entries;
}

namespace {
// Standard output of a tool, null when it could not run or failed.
QByteArray toolOutput(const QString& program, const QStringList& args) {
    // No program, a crash, a non-zero exit or more than 60000 ms all give an empty array, which
    // callers treat as failure.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}
} // namespace

// Pages are 1-based; 0 or less leaves that bound off, so first 2 and last 0 runs "-enc UTF-8 -f 2
// file -", and the "-" sends the text to standard output.
QString pdfText(const QString& pdf, int first, int last) {
    QStringList args{"-enc", "UTF-8"};
    if (first > 0)
        args << "-f" << QString::number(first);
    if (last > 0)
        args << "-l" << QString::number(last);
    return QString::fromUtf8(toolOutput("pdftotext", args << pdf << "-"));
}

// -1 when the tool fails or prints no Pages line.
int pdfPageCount(const QString& pdf) {
    const QByteArray info = toolOutput("pdfinfo", {pdf});
    const auto m = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(info));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfTitle(const QString& pdf) {
    const QByteArray info = toolOutput("pdfinfo", {"-enc", "UTF-8", pdf});
    const auto m = QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(info));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Reads pdfinfo's "Page size" line in points, e.g. "595.276 x 841.89 pts" gives QSizeF(595.276,
// 841.89); an invalid size when the line is absent.
QSizeF pdfPageSize(const QString& pdf) {
    const QByteArray info = toolOutput("pdfinfo", {pdf});
    const auto m = QRegularExpression("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts",
                                      QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(info));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

int pdfImageCount(const QString& pdf) {
    const QByteArray list = toolOutput("pdfimages", {"-list", pdf});
    if (list.isEmpty())
        return -1;
    // Two heading lines, then one row per picture: page, number, type ("image", "smask"...).
    int n = 0;
    const QList<QByteArray> rows = list.split('\n');
    for (qsizetype i = 2; i < rows.size(); ++i) {
        // simplified() collapses the column padding to single spaces, so the third cell is the
        // type; rows of other types such as "smask" are not counted.
        const QList<QByteArray> cells = rows[i].simplified().split(' ');
        if (cells.size() > 2 && cells[2] == "image")
            ++n;
    }
    return n;
}

QString builtProgram(const QString& relative) {
    return QDir(QStringLiteral(TALMORA_BINARY_DIR)).filePath(relative);
}

// Owner-only FIFO; false when the path already exists or mkfifo fails.
bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

FifoWatchdog::FifoWatchdog(QStringList fifos, int timeoutMs, bool drain)
    : m_fifos(std::move(fifos)) {
    m_thread = std::thread([this, timeoutMs, drain] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // True when stop() came before the timeout: nothing waited long enough, so the watch ends
        // without firing.
        if (m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_stop; }))
            return;
        // Fired only when somebody really waited on a FIFO: a slow step that never touched
        // one is no failure.
        std::vector<int> readers;
        const auto drainOnce = [&] {
            char buffer[4096];
            for (int fd : readers) {
                ssize_t got = 0;
                // A failed open left -1 and is skipped; read returning 0 means no writer has it
                // open, which does not count.
                while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0)
                    m_fired = true;
                // A writer holds the FIFO open with nothing written yet: it was waiting.
                if (fd >= 0 && got < 0 && errno == EAGAIN)
                    m_fired = true;
            }
        };
        // The lock is held throughout and only released inside wait_for, which is how stop() gets
        // to set m_stop.
        while (drain && !m_stop) {
            // Held open until the end, so that a writer never meets a pipe without reader.
            if (readers.empty())
                for (const QString& f : m_fifos)
                    readers.push_back(::open(QFile::encodeName(f).constData(),
                                             O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            drainOnce();
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
        // What a writer left since the last look counts too.
        drainOnce();
        for (int fd : readers)
            if (fd >= 0)
                ::close(fd);
        // Reached looping only with drain off, since the drain loop ends only once m_stop is set;
        // a non-blocking write-only open fails while no reader has the FIFO open, so success means
        // a reader was blocked.
        while (!m_stop) {
            for (const QString& f : m_fifos) {
                // Succeeds only while a reader has the FIFO open (or waits to): it then
                // sees the end of the file at once.
                const int fd =
                    ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_fired = true;
                    ::close(fd);
                }
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    });
}

FifoWatchdog::~FifoWatchdog() {
    stop();
}

// m_stop is set under the lock so the thread's wait predicates see it; after the join the thread
// is no longer joinable, so a second call does nothing.
void FifoWatchdog::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool FifoWatchdog::fired() {
    // A reader it released may return before the watch has noted it: the watch ends first.
    stop();
    return m_fired;
}

namespace {

// Sends one held key: an optional first press, repeats, then a release. With UnmarkedPairs each
// repeat is a release and press, neither flagged auto-repeat, with display timestamps; otherwise
// repeats are presses flagged auto-repeat. With 3 repeats the times are 1000 (press), 1660, 1700,
// 1740, then the release at 1765.
void sendHeldKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, int repeats, Repeats how,
                 bool pressHere) {
    const QPointer<QWidget> fixed = target;
    const bool unmarked = how == Repeats::UnmarkedPairs;
    // The display's moments, in milliseconds: the first repeat after the usual delay, then
    // the usual rate; only the unmarked pairs need them.
    quint64 at = 1000;
    const auto send = [&](QEvent::Type type, bool autoRepeat) {
        // Chosen anew for each event: with no target the events follow the focus as it moves; with
        // a target that has been destroyed the QPointer is null and the event is dropped.
        QWidget* to = target ? fixed.data() : QApplication::focusWidget();
        if (!target && !to)
            to = QApplication::activeWindow();
        if (!to)
            return;
        QKeyEvent e(type, key, mods, QString(), autoRepeat);
        if (unmarked)
            e.setTimestamp(at);
        QApplication::sendEvent(to, &e);
    };
    if (pressHere)
        send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        at += i == 0 ? 660 : 40;
        if (unmarked)
            send(QEvent::KeyRelease, false);
        send(QEvent::KeyPress, !unmarked);
    }
    at += 25;
    send(QEvent::KeyRelease, false);
}

} // namespace

void holdKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, int repeats, Repeats how) {
    sendHeldKey(target, key, mods, repeats, how, true);
}

// No first press: it happened on another widget, and only the repeats and the release arrive here.
void holdOnKeyPressedElsewhere(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods,
                               int repeats, Repeats how) {
    sendHeldKey(target, key, mods, repeats, how, false);
}

void sendKeyAlong(QWidget* target, Qt::Key key, const KeyRoad& road) {
    sendHeldKey(target, key, {}, road.repeats, road.how, road.pressedHere);
}

// Fills the style option as the bar itself would, including sliderPosition, which differs from
// value while tracking is off; the centre is in the bar's coordinates.
QPoint scrollBarHandleCentre(QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar)
        .center();
}

} // namespace testing_support

namespace testing_support {

// Only the soft limit changes. Ignoring SIGXFSZ makes a write past the limit fail with EFBIG
// instead of ending the process.
FileSizeLimit::FileSizeLimit(unsigned long long maxBytes) {
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    m_oldLimit = l.rlim_cur;
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    l.rlim_cur = static_cast<rlim_t>(maxBytes);
    setrlimit(RLIMIT_FSIZE, &l);
}

// Puts back the saved soft limit and the earlier SIGXFSZ handler.
FileSizeLimit::~FileSizeLimit() {
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = static_cast<rlim_t>(m_oldLimit);
    setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, m_oldHandler);
}

// A non-root user loses write permission on the folder of the user-scope INI file. Root ignores
// permission bits, so the folder is moved aside and a plain file put at its path, making anything
// under it impossible to create.
UnwritableSettingsFolder::UnwritableSettingsFolder() {
    const QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Talmora"),
                         QStringLiteral("CD-Talmora"));
    m_folder = QFileInfo(user.fileName()).absolutePath();
    QDir().mkpath(m_folder);
    if (::geteuid() != 0) {
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return;
    }
    m_aside = m_folder + QStringLiteral(".à-part");
    QDir().rename(m_folder, m_aside);
    QFile blocker(m_folder);
    blocker.open(QIODevice::WriteOnly);
}

UnwritableSettingsFolder::~UnwritableSettingsFolder() {
    // An empty m_aside marks the permission case; the owner gets read, write and search back.
    if (m_aside.isEmpty()) {
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
        return;
    }
    QFile::remove(m_folder);
    QDir().rename(m_aside, m_folder);
}

// Processor time of the whole process across all threads, not wall time, so sleeping and waiting
// do not count.
qint64 processorNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Quickest of runs timings; with runs 0 or less it returns the largest qint64.
qint64 quickestProcessorNs(const std::function<void()>& work, int runs) {
    qint64 quickest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        const qint64 from = processorNs();
        work();
        quickest = std::min(quickest, processorNs() - from);
    }
    return quickest;
}

// Turns work into a preparer that returns a closure bound to k, so both entry points share one
// timing loop.
double growthOverAQuarter(const std::function<void(int)>& work, int n, qint64 largeNs,
                          double bound) {
    return growthOverAQuarterOfPrepared([&](int k) { return [&work, k] { work(k); }; }, n, largeNs,
                                        bound);
}

// Ratio of full-size to quarter-size time, in at most three rounds, stopping once it is under
// bound. A largeNs of 0 or more is taken as round 0's full-size time. Small 10 ms, large 45 ms and
// bound 5 stop at once with 4.5; linear work gives about 4. small is clamped to 1 against division
// by zero.
double growthOverAQuarterOfPrepared(const std::function<std::function<void()>(int)>& prepare, int n,
                                    qint64 largeNs, double bound) {
    // Prepared, timed, then dropped: what the work leaves is undone outside the timing too.
    const auto timed = [&](int k) {
        std::function<void()> work = prepare(k);
        return quickestProcessorNs(work, 1);
    };
    qint64 small = std::numeric_limits<qint64>::max();
    qint64 large = largeNs < 0 ? std::numeric_limits<qint64>::max() : largeNs;
    for (int round = 0; round < 3; ++round) {
        small = std::min(small, timed(n / 4));
        if (round > 0 || largeNs < 0)
            large = std::min(large, timed(n));
        if (large < bound * small)
            break;
    }
    return static_cast<double>(large) / static_cast<double>(std::max<qint64>(small, 1));
}

QString everyNthWord(const QString& path, int n, const QString& folder) {
    QFile all(path);
    if (!all.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> words = all.readAll().split('\n');
    QByteArray kept;
    for (qsizetype i = 0; i < words.size(); i += n)
        kept += words[i] + '\n';
    QFile out(QDir(folder).filePath(QStringLiteral("words")));
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size())
        return QString();
    return out.fileName();
}

} // namespace testing_support
