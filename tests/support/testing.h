#pragma once
// Helpers shared by every test program.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QScrollBar;
class QThreadPool;

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testing_support {

// The widget painted into an image of its logical size (device pixel ratio 1).
QImage grabImage(QWidget* w);

// Colour of one logical pixel of a grabbed widget.
QColor pixel(QWidget* w, int x, int y);

// How much two colours stand apart as the screen shows them: the ratio of their relative
// luminances, each plus 0.05 (1 for the same colour, 21 for black on white).
double contrastRatio(const QColor& a, const QColor& b);

// A picture of w x h pixels in one colour.
QPixmap solidPixmap(int w, int h, const QColor& c);

// Folder holding this run's settings (a temporary folder made by the test main).
QString settingsFolder();

// While it lives, writes that would make a file larger than maxBytes fail with EFBIG in this
// process (root included), without the signal that would end it: a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long maxBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_oldLimit = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// While it lives, the folder of the user's settings file (organisation "Talmora",
// application "CD-Talmora", where QSettings keeps it) takes no new file: it is made
// read-only, as a reader may find it. The superuser writes through permissions: for it a file
// stands in the folder's place, which refuses every write the same way. The folder comes
// back as it was at the end.
class UnwritableSettingsFolder {
public:
    UnwritableSettingsFolder();
    ~UnwritableSettingsFolder();
    UnwritableSettingsFolder(const UnwritableSettingsFolder&) = delete;
    UnwritableSettingsFolder& operator=(const UnwritableSettingsFolder&) = delete;

private:
    QString m_folder;
    QString m_aside; // where the superuser's folder waits, "" when permissions hold
};

// Path of a file in the source tree.
QString sourcePath(const QString& relative);

// Every entry under a folder (hidden ones too), by path relative to it: a file's bytes,
// "<dir>" for a folder. Two equal snapshots mean a byte-identical tree.
QMap<QString, QByteArray> folderSnapshot(const QString& dir);

// Path of a program built by this build (the tools under tools/), relative to the build folder.
QString builtProgram(const QString& relative);

// A PDF read back with poppler's tools (run directly, no shell). pdfText: the text of pages
// first..last (0: from the first / to the last), pages separated by '\f'; pdfPageCount: the
// number of pages, -1 when unreadable; pdfImageCount: the pictures it holds (masks not
// counted), -1 when unreadable; pdfPageSize: the first page's size in points, empty when
// unreadable; pdfTitle: the title of its document information, empty when it has none.
QString pdfText(const QString& pdf, int first = 0, int last = 0);
int pdfPageCount(const QString& pdf);
QString pdfTitle(const QString& pdf);
int pdfImageCount(const QString& pdf);
QSizeF pdfPageSize(const QString& pdf);

// Makes a FIFO (named pipe) at path; false when the system refuses.
bool makeFifo(const QString& path);

// The centre of a scroll bar's handle, in the bar's coordinates (where a drag starts).
QPoint scrollBarHandleCentre(QScrollBar* bar);

// A key held down as a keyboard sends it: its press, `repeats` auto-repeat presses, then its
// release, each to target, or with target nullptr to wherever the keyboard is at that moment
// (the focused control of the active window, else that window): a question opened by the
// press gets the repeats and the release, as on a desktop.
// How the repeats come: marked as auto-repeats, or as an X11 display sends them when the
// toolkit missed the mark (a busy machine): each a release and a press of the same moment,
// neither marked.
enum class Repeats { Marked, UnmarkedPairs };
void holdKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, int repeats,
             Repeats how = Repeats::Marked);
// The rest of a key held down whose press went elsewhere (a window that closed on it, or
// raised a question on it): its repeats and its release, as holdKey sends them.
void holdOnKeyPressedElsewhere(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods,
                               int repeats, Repeats how = Repeats::Marked);
// The ways a key reaches a control that acts on its release: pressed there (tapped, or held
// with either kind of repeats), or only released there, alone or after repeats, its press gone
// to a window that closed on it. A control that acts only on presses it saw acts once exactly
// on the rows pressedHere.
struct KeyRoad {
    const char* name;
    bool pressedHere;
    int repeats;
    Repeats how;
};
inline constexpr KeyRoad kKeyRoads[] = {
    {"tapped", true, 0, Repeats::Marked},
    {"held, marked repeats", true, 12, Repeats::Marked},
    {"held, unmarked repeats", true, 12, Repeats::UnmarkedPairs},
    {"released alone", false, 0, Repeats::Marked},
    {"held on from elsewhere, marked repeats", false, 12, Repeats::Marked},
    {"held on from elsewhere, unmarked repeats", false, 12, Repeats::UnmarkedPairs},
};
// key sent to target along road, without modifiers.
void sendKeyAlong(QWidget* target, Qt::Key key, const KeyRoad& road);

// For tests of "never waits on a FIFO": once timeoutMs have passed, opens each FIFO for
// writing (and closes it) again and again until destroyed, which releases any reader
// blocked on one of them, so a regression fails the test instead of hanging it.
// fired() ends the watch and tells whether it released somebody that really waited on a FIFO
// (a slow step that never opened one does not fire it). With drain, it stands for the reader
// instead: it opens each FIFO for reading and reads whatever comes, which releases a writer
// blocked on one.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QStringList fifos, int timeoutMs = 3000, bool drain = false);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    bool fired();

private:
    void stop();
    QStringList m_fifos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

// While it lives, every thread of a thread pool (Qt's global one unless told) is taken by a
// task that waits for its end: work started on that pool meanwhile stays queued, as on a
// machine whose threads are all busy. Work that must not wait for a free thread shows it.
class BusyThreadPool {
public:
    explicit BusyThreadPool(QThreadPool* pool = nullptr);
    ~BusyThreadPool();
    BusyThreadPool(const BusyThreadPool&) = delete;
    BusyThreadPool& operator=(const BusyThreadPool&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_started = 0;
    int m_running = 0;
    bool m_release = false;
};

// Linear-time checks that no busy machine fails: processor time of the whole process
// (waiting for a processor is not counted), and the time of a size set against that of a
// quarter of it, both taken in the same run. About 4 when work follows its input, 16 when it
// follows its square; kLinearGrowthBound lies between, nearer 16, since a large input's
// memory makes linear work look a little worse.
constexpr double kLinearGrowthBound = 10;
qint64 processorNs();
// Processor nanoseconds of the quickest of `runs` runs of work.
qint64 quickestProcessorNs(const std::function<void()>& work, int runs);
// Work that follows what a view shows, not the size of what it shows from, grows little with
// that size (a text layout's walks over a paragraph's line positions leave some growth);
// kInViewGrowthBound lies between that and linear work's 4.
constexpr double kInViewGrowthBound = 2.5;
// The processor time of work(n) over that of work(n / 4). largeNs: the time of one run of
// work(n) already made, or -1. While over bound, both are timed again, one after the
// other, each keeping its quickest (three rounds at most).
double growthOverAQuarter(const std::function<void(int)>& work, int n, qint64 largeNs = -1,
                          double bound = kLinearGrowthBound);
// The same for work with costs of its own that do not grow with n (a base written, a viewer
// made): prepare(n) makes them and gives the work, and only that work's run is timed. Fixed
// costs in the timed run would flatten the ratio towards 1, so that a quadratic fault could
// pass the bound.
double growthOverAQuarterOfPrepared(const std::function<std::function<void()>(int)>& prepare, int n,
                                    qint64 largeNs = -1, double bound = kLinearGrowthBound);

// Every n-th line of the word list at path, written to folder/words: a vocabulary of the
// same kind for a fraction of the synthetic builder's reading of its list. Its path, or ""
// when the list cannot be read (the builder then uses words of its own).
QString everyNthWord(const QString& path, int n, const QString& folder);

} // namespace testing_support

// Waiting checks: Qt's QTRY_*/QVERIFY/QCOMPARE record a failure in QTest's own state, which
// GoogleTest never reads, so a wait that runs out inside a TEST passes silently. These wait
// the same way (events handled meanwhile) and fail through GoogleTest, naming the condition
// and, for an equality, both values as they stand when the wait ends. Further messages may
// be streamed after them.
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace testing_support {
template <typename T> std::string shownValue(const T& v) {
    if constexpr (std::is_convertible_v<const T&, QString>)
        return '"' + QString(v).toStdString() + '"';
    else
        return ::testing::PrintToString(v);
}
} // namespace testing_support

#define TALMORA_EVENTUALLY_(fail, cond, ms)                                                        \
    switch (0)                                                                                     \
    case 0:                                                                                        \
    default:                                                                                       \
        if (QTest::qWaitFor([&] { return static_cast<bool>(cond); }, (ms)))                        \
            ;                                                                                      \
        else                                                                                       \
            fail() << "still false after " << (ms) << " ms: " #cond "\n"

#define TALMORA_EVENTUALLY_EQ_(fail, actual, expected, ms)                                         \
    switch (0)                                                                                     \
    case 0:                                                                                        \
    default:                                                                                       \
        if (QTest::qWaitFor([&] { return (actual) == (expected); }, (ms)))                         \
            ;                                                                                      \
        else                                                                                       \
            fail() << "after " << (ms) << " ms, " #actual " is "                                   \
                   << testing_support::shownValue(actual) << ", not "                              \
                   << testing_support::shownValue(expected) << "\n"

// cond becomes true within ms milliseconds; ASSERT_ ends the test when it does not.
#define EXPECT_EVENTUALLY(cond, ms) TALMORA_EVENTUALLY_(ADD_FAILURE, cond, ms)
#define ASSERT_EVENTUALLY(cond, ms) TALMORA_EVENTUALLY_(FAIL, cond, ms)
// actual == expected within ms milliseconds.
#define EXPECT_EVENTUALLY_EQ(actual, expected, ms)                                                 \
    TALMORA_EVENTUALLY_EQ_(ADD_FAILURE, actual, expected, ms)
#define ASSERT_EVENTUALLY_EQ(actual, expected, ms)                                                 \
    TALMORA_EVENTUALLY_EQ_(FAIL, actual, expected, ms)
