#include "host/services.h"

#include "host/form.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QWidget>

namespace host {

// ---- defaults ----

qint64 Clock::tickCount() const {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

void Clock::sleep(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void Clock::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double RandomSource::next() {
    return QRandomGenerator::global()->generateDouble();
}

int RandomSource::bounded(int low, int high) {
    if (high <= low)
        return low;
    const double span = static_cast<double>(high) - low + 1.0;
    const int v = low + static_cast<int>(next() * span);
    return v > high ? high : v;
}

double SequenceRandom::next() {
    if (m_values.isEmpty())
        return 0.0;
    const double v = m_values.at(m_pos % m_values.size());
    ++m_pos;
    return v;
}

namespace {

// Ends a local event loop when the watched widget is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : QObject(nullptr), m_loop(loop) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

} // namespace

int ModalRunner::run(QWidget* dialog) {
    if (!dialog)
        return 0;
    if (auto* d = qobject_cast<QDialog*>(dialog))
        return d->exec();
    QPointer<QWidget> guard(dialog);
    const Qt::WindowModality oldModality = dialog->windowModality();
    const bool wasHidden = dialog->isHidden();
    if (wasHidden)
        dialog->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(dialog, &loop);
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->show();
    bringToFront(dialog);
    dialog->activateWindow();
    if (guard && dialog->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!guard)
        return 0;
    dialog->removeEventFilter(&watcher);
    if (wasHidden && !dialog->isVisible())
        dialog->setWindowModality(oldModality);
    if (auto* f = qobject_cast<Form*>(dialog))
        return f->modalResult();
    return 0;
}

int ScriptedModalRunner::run(QWidget* dialog) {
    ++m_count;
    return m_answer ? m_answer(dialog) : 0;
}

QString FileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString FileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& path,
                              const QString& filter, const QString& defaultSuffix) {
    // The static helper has no default suffix: the same dialog, built by hand.
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (modalRunner().run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString ScriptedFileDialogs::onlyAbsolute(const QString& answer) {
    if (answer.isEmpty() || QDir::isAbsolutePath(answer))
        return answer;
    ++refused;
    qWarning() << "chemin relatif refusé par la boîte de fichiers du test :" << answer;
    return QString();
}

QPrinter& appPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrintSetup::setup(QWidget* parent, QPrinter& printer) {
    // The dialog writes its choice into the printer only when accepted: a cancelled
    // dialog leaves the program's printer as it was.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return modalRunner().run(&dialog) == QDialog::Accepted;
}

bool PdfPrintSetup::setup(QWidget*, QPrinter& printer) {
    ++count;
    if (!answer)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

bool PageOpener::open(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto") && scheme != QLatin1String("file"))
        return false;
    return QDesktopServices::openUrl(url);
}

bool ProgramStarter::start(const QString& program) {
    return QProcess::startDetached(program, QStringList());
}

// ---- registry ----

namespace {

template <class T> struct Slot {
    static T*& current() {
        static T* s = nullptr;
        return s;
    }
    static T& get() {
        static T fallback;
        T* s = current();
        return s ? *s : fallback;
    }
    static T* install(T* s) {
        T* old = current();
        current() = s;
        return old;
    }
};

} // namespace

Clock& appClock() {
    return Slot<Clock>::get();
}
RandomSource& randomSource() {
    return Slot<RandomSource>::get();
}
ModalRunner& modalRunner() {
    return Slot<ModalRunner>::get();
}
FileDialogs& fileDialogs() {
    return Slot<FileDialogs>::get();
}
PrintSetup& printSetup() {
    return Slot<PrintSetup>::get();
}
PageOpener& pageOpener() {
    return Slot<PageOpener>::get();
}
ProgramStarter& programStarter() {
    return Slot<ProgramStarter>::get();
}

Clock* installService(Clock* s) {
    return Slot<Clock>::install(s);
}
RandomSource* installService(RandomSource* s) {
    return Slot<RandomSource>::install(s);
}
ModalRunner* installService(ModalRunner* s) {
    return Slot<ModalRunner>::install(s);
}
FileDialogs* installService(FileDialogs* s) {
    return Slot<FileDialogs>::install(s);
}
PrintSetup* installService(PrintSetup* s) {
    return Slot<PrintSetup>::install(s);
}
PageOpener* installService(PageOpener* s) {
    return Slot<PageOpener>::install(s);
}
ProgramStarter* installService(ProgramStarter* s) {
    return Slot<ProgramStarter>::install(s);
}

} // namespace host
