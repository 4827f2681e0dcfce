#pragma once
// Services that tests replace: the clock (with sleep and "let pending messages
// run"), random numbers, the modal dialog runner, the file dialogs, the print setup
// dialog, the page opener and the program starter. Each has a default over Qt; install a fake for a
// scope with
//
//     host::ManualClock clock;
//     host::ServiceOverride<host::Clock> useClock(clock);
//
// The override restores the previous service when it goes out of scope. Code reaches
// the current service through host::appClock(), host::randomSource(), host::modalRunner(),
// host::fileDialogs(), host::printSetup(), host::pageOpener() and host::programStarter(); never
// hold the reference across an override's lifetime.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <functional>

class QPrinter;
class QWidget;

namespace host {

// ---- clock ----
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary start, never going back (the tick count).
    virtual qint64 tickCount() const;
    // Local date and time now.
    virtual QDateTime now() const;
    // Waits ms milliseconds without letting messages run (the system's Sleep).
    virtual void sleep(int ms);
    // Lets pending events run, then returns (DoEvents). Re-entrant handlers must guard
    // themselves: anything may run in here.
    virtual void doEvents();
};

// A clock that moves only when told to: sleep() advances it, doEvents() runs pending
// events as the real one does.
class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startTick = 1000,
                         QDateTime start = QDateTime(QDate(2001, 9, 14), QTime(10, 0)))
        : m_tick(startTick), m_now(std::move(start)) {}
    qint64 tickCount() const override { return m_tick; }
    QDateTime now() const override { return m_now.addMSecs(m_advanced); }
    void sleep(int ms) override { advance(ms); }
    void advance(qint64 ms) {
        if (ms > 0) {
            m_tick += ms;
            m_advanced += ms;
        }
    }
    void setNow(const QDateTime& t) {
        m_now = t;
        m_advanced = 0;
    }

private:
    qint64 m_tick;
    QDateTime m_now;
    qint64 m_advanced = 0;
};

// ---- random numbers ----
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, 1) (the language's Rnd).
    virtual double next();
    // A fresh sequence from here on (the language's Randomize). The default generator is
    // seeded from the system's entropy and never repeats a sequence: nothing to do.
    virtual void reseed() {}
    // A whole number in [low, high], both included; low when high < low.
    int bounded(int low, int high);
};

// Answers a fixed sequence, round and round (0.0 when empty).
class SequenceRandom : public RandomSource {
public:
    explicit SequenceRandom(QList<double> values) : m_values(std::move(values)) {}
    double next() override;
    // Starts the sequence again from its first value.
    void reseed() override { m_pos = 0; }

private:
    QList<double> m_values;
    qsizetype m_pos = 0;
};

// ---- modal dialogs ----
// Message result codes the dialogs answer.
enum DialogResult { ResultOk = 1, ResultCancel = 2, ResultRetry = 4, ResultYes = 6, ResultNo = 7 };

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows dialog modally and returns its answer once it is hidden or gone. A QDialog
    // answers exec()'s result; a host::Form its modalResult(); other widgets 0.
    virtual int run(QWidget* dialog);
};

// Answers without showing anything: calls answer(dialog) (which may set fields or the
// form's modalResult) and returns its result. Records the dialogs it saw.
class ScriptedModalRunner : public ModalRunner {
public:
    explicit ScriptedModalRunner(std::function<int(QWidget*)> answer)
        : m_answer(std::move(answer)) {}
    int run(QWidget* dialog) override;
    int count() const { return m_count; }

private:
    std::function<int(QWidget*)> m_answer;
    int m_count = 0;
};

// ---- file dialogs ----
// The folder where a file dialog starts when its caller names none: the user's documents
// folder, else the home folder; never the folder the program was started from.
QString userDocumentsFolder();

// The folder where a print to a file and an export start: the folder of the last file the
// reader printed or exported to in this run, else userDocumentsFolder().
QString outputFolder();
// Remembers the folder of file, a path the reader just chose to print or export to; a name
// without a folder changes nothing.
void rememberOutputFolder(const QString& file);

// The file name a save or print dialog proposes for what is titled title, without its
// extension: the title where a character that cannot stand in a file name here or on a
// disk shared with another system (a slash, a colon, a control...) becomes a space, without
// the leading dots that would hide the file, shortened to what every file system takes.
// "" when nothing is left.
QString fileNameOf(const QString& title);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or "" when the user cancelled. filter as QFileDialog's. The open
    // dialog wants an existing file; the save dialog proposes path, asks before replacing a
    // file and gives a name typed without one the defaultSuffix (no dot; "" none). An empty
    // folder or a path without a folder starts in userDocumentsFolder(). Both dialogs are
    // shown through the modal runner.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter);
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& path,
                             const QString& filter, const QString& defaultSuffix = QString());
};

// Answers fixed paths and records what it was asked with. A test writes only in its own
// temporary folder: an answer that is not an absolute path (it would name a file of the
// working directory) is refused as a cancel, named in the log and counted.
class ScriptedFileDialogs : public FileDialogs {
public:
    QString openAnswer, saveAnswer;
    QStringList asked;
    // The last save dialog's proposed path, filter and default suffix, the last open
    // dialog's folder.
    QString proposedPath, saveFilter, defaultSuffix, openFolder;
    int refused = 0;
    QString openFile(QWidget*, const QString& caption, const QString& folder,
                     const QString&) override {
        asked << caption;
        openFolder = folder;
        return onlyAbsolute(openAnswer);
    }
    QString saveFile(QWidget*, const QString& caption, const QString& path, const QString& filter,
                     const QString& suffix = QString()) override {
        asked << caption;
        proposedPath = path;
        saveFilter = filter;
        defaultSuffix = suffix;
        return onlyAbsolute(saveAnswer);
    }

private:
    QString onlyAbsolute(const QString& answer);
};

// ---- print setup ----
// The program's one printer: what the print setup dialog chose stays its choice for the
// run; the system's default printer is never changed.
QPrinter& appPrinter();

class PrintSetup {
public:
    virtual ~PrintSetup() = default;
    // The system's print setup dialog for printer, without page range or selection
    // choice. True when the user confirmed: printer then holds the chosen device and
    // orientation. Cancelled: printer is as it was. Printing to a file proposes the
    // printer's document name (the title its PDF carries), made a file name, in
    // outputFolder(): never the file the printer wrote last.
    virtual bool setup(QWidget* parent, QPrinter& printer);
};

// Confirms without showing anything: the printer writes a PDF file (pdfFile) in the
// orientation asked; answer false plays a cancelled dialog. Counts the dialogs.
class PdfPrintSetup : public PrintSetup {
public:
    QString pdfFile;
    bool answer = true;
    bool landscape = false;
    int count = 0;
    // The printer's document name when the last dialog opened.
    QString docName;
    bool setup(QWidget* parent, QPrinter& printer) override;
};

// ---- page opener ----
class PageOpener {
public:
    virtual ~PageOpener() = default;
    // Opens a web address or a local file with the desktop's handler, never through a
    // shell. Only http, https, mailto and file addresses are opened. True when handed over.
    virtual bool open(const QUrl& url);
};

// Records the addresses instead of opening them.
class RecordingPageOpener : public PageOpener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool open(const QUrl& url) override {
        opened << url;
        return answer;
    }
};

// ---- program starter ----
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts program (a full path) with no arguments, detached, never through a shell:
    // nothing in the path is interpreted. True when it started.
    virtual bool start(const QString& program);
};

// Records the programs instead of starting them.
class RecordingProgramStarter : public ProgramStarter {
public:
    QStringList started;
    bool answer = true;
    bool start(const QString& program) override {
        started << program;
        return answer;
    }
};

// ---- access and replacement ----
Clock& appClock();
RandomSource& randomSource();
ModalRunner& modalRunner();
FileDialogs& fileDialogs();
PrintSetup& printSetup();
PageOpener& pageOpener();
ProgramStarter& programStarter();

// Installs a service (nullptr: the default); returns the one it replaces.
Clock* installService(Clock* s);
RandomSource* installService(RandomSource* s);
ModalRunner* installService(ModalRunner* s);
FileDialogs* installService(FileDialogs* s);
PrintSetup* installService(PrintSetup* s);
PageOpener* installService(PageOpener* s);
ProgramStarter* installService(ProgramStarter* s);

// Installs fake for its lifetime, then puts the previous service back.
template <class T> class ServiceOverride {
public:
    explicit ServiceOverride(T& fake) : m_previous(installService(&fake)) {}
    ~ServiceOverride() { installService(m_previous); }
    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

private:
    T* m_previous;
};

// Shorthands over the current clock.
inline qint64 tickCount() {
    return appClock().tickCount();
}
inline void sleepMs(int ms) {
    appClock().sleep(ms);
}
inline void doEvents() {
    appClock().doEvents();
}

} // namespace host
