#include "host/services.h"

#include "host/form.h"
#include "host/serviceslot.h"

#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

namespace host {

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

QString userDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace {

QString& lastOutputFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString outputFolder() {
    const QString& last = lastOutputFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : userDocumentsFolder();
}

void rememberOutputFolder(const QString& file) {
    if (file.isEmpty() || !QDir::isAbsolutePath(file))
        return;
    lastOutputFolder() = QFileInfo(file).absolutePath();
}

QString fileNameOf(const QString& title) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar ch : title)
        name += ch.category() == QChar::Other_Control || refused.contains(ch) ? QChar(u' ') : ch;
    name = name.simplified();
    while (name.startsWith(u'.'))
        name = name.mid(1).trimmed();
    // 255 bytes is the common limit of a name; room is left for the extension, and a name
    // is never cut inside a character.
    while (name.toUtf8().size() > 240)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name.trimmed();
}

namespace {

// A dialog given a bare name or nothing would start in the working directory.
QString startingPlace(const QString& path) {
    if (path.isEmpty())
        return userDocumentsFolder();
    if (QDir::isAbsolutePath(path))
        return path;
    return QDir(userDocumentsFolder()).filePath(path);
}

// Qt's file list writes sizes and dates in the environment's locale (often C: « bytes »,
// « Dec »), not in the program's: the size and date columns are written again in the
// program's own.
class ReaderFormats : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        enum { SizeColumn = 1, DateColumn = 3 };
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == DateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(files->size(source));
    }
};

// The list in the program's formats. In French its last column's head (« Dernière
// modification ») is wider than the column Qt gives it: the column takes the width of its
// head or of a date, whichever is wider, and the dialog grows by what it took.
void writeTheReadersWay(QFileDialog& dialog) {
    dialog.setProxyModel(new ReaderFormats(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const int last = header->count() - 1;
    if (last < 0)
        return;
    const QStyle* style = header->style();
    const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int head = header->fontMetrics().horizontalAdvance(
                         header->model()->headerData(last, Qt::Horizontal).toString()) +
                     margins + style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                     margins;
    const QDateTime sample(QDate(2000, 12, 28), QTime(23, 58));
    const int date =
        view->fontMetrics().horizontalAdvance(QLocale().toString(sample, QLocale::ShortFormat)) +
        2 * margins;
    const int wanted = std::max(head, date);
    const int grown = wanted - header->sectionSize(last);
    if (grown <= 0)
        return;
    header->resizeSection(last, wanted);
    dialog.resize(dialog.sizeHint() + QSize(grown, 0));
}

} // namespace

QString FileDialogs::openFile(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) {
    // The static helper would run its own loop: the same dialog, built by hand, goes through
    // the modal runner like every other.
    QFileDialog dialog(parent, caption, startingPlace(folder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    writeTheReadersWay(dialog);
    if (modalRunner().run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString FileDialogs::saveFile(QWidget* parent, const QString& caption, const QString& path,
                              const QString& filter, const QString& defaultSuffix) {
    // The static helper has no default suffix: the same dialog, built by hand.
    QFileDialog dialog(parent, caption, startingPlace(path), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    writeTheReadersWay(dialog);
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
    // Printing to a file proposes what is printed, by its title, in the folder of the last
    // print or export: the printer still holds the file it wrote last, which would be
    // proposed again and overwritten by the next document. Qt reads the file name when the
    // dialog is made and proposes a title cut at its last dot (« J.-S. Bach » would print to
    // « J.pdf »), in the working folder: the dialog's field is written after it is made, and
    // the printer's own file is set for the making, when it prints to a file.
    const QString name = fileNameOf(printer.docName());
    const QString proposed =
        QDir(outputFolder()).filePath(name.isEmpty() ? QString() : name + QStringLiteral(".pdf"));
    const QString lastFile = printer.outputFileName();
    if (!lastFile.isEmpty())
        printer.setOutputFileName(proposed);
    // The dialog writes its choice into the printer only when accepted: a cancelled
    // dialog leaves the program's printer as it was.
    QPrintDialog dialog(&printer, parent);
    if (!lastFile.isEmpty())
        printer.setOutputFileName(lastFile);
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        field->setText(proposed);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return modalRunner().run(&dialog) == QDialog::Accepted;
}

bool PdfPrintSetup::setup(QWidget*, QPrinter& printer) {
    ++count;
    docName = printer.docName();
    if (!answer)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFile);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

// ---- registry ----

ModalRunner& modalRunner() {
    return ServiceSlot<ModalRunner>::get();
}
FileDialogs& fileDialogs() {
    return ServiceSlot<FileDialogs>::get();
}
PrintSetup& printSetup() {
    return ServiceSlot<PrintSetup>::get();
}

ModalRunner* installService(ModalRunner* s) {
    return ServiceSlot<ModalRunner>::install(s);
}
FileDialogs* installService(FileDialogs* s) {
    return ServiceSlot<FileDialogs>::install(s);
}
PrintSetup* installService(PrintSetup* s) {
    return ServiceSlot<PrintSetup>::install(s);
}

} // namespace host
