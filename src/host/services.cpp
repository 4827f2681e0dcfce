#include "host/services.h"

#include "host/form.h"
#include "host/modalreturn.h"
#include "host/serviceslot.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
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

// The widest type the list may show before the reader goes anywhere: a folder's, those of
// the files its filters name, and what a file of another name is taken for by its content.
int widestType(QFileDialog& dialog, const QTreeView& view) {
    QStringList types;
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        if (const QAbstractFileIconProvider* provider = files->iconProvider())
            types << provider->type(QFileInfo(QDir::tempPath()));
    const QMimeDatabase mimes;
    for (const QString& filter : dialog.nameFilters()) {
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        if (open < 0 || close < open)
            continue;
        const QStringList patterns =
            filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        for (const QString& pattern : patterns)
            if (pattern.startsWith(QLatin1String("*.")) && !pattern.mid(1).contains(u'*') &&
                !pattern.contains(u'?'))
                types << mimes
                             .mimeTypeForFile(QStringLiteral("x") + pattern.mid(1),
                                              QMimeDatabase::MatchExtension)
                             .comment();
    }
    for (const char* fallback : {"text/plain", "application/octet-stream"})
        types << mimes.mimeTypeForName(QLatin1String(fallback)).comment();
    const int margins =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int widest = 0;
    for (const QString& type : types)
        widest = std::max(widest, view.fontMetrics().horizontalAdvance(type) + margins);
    return widest;
}

// Laid out at its first show, the dialog grows until every column lies in sight, with room
// for the scroll bar a longer folder brings.
class GrowToTheColumns : public QObject {
public:
    GrowToTheColumns(QFileDialog* dialog, QTreeView* view, QList<int> wanted)
        : QObject(dialog), m_view(view), m_wanted(std::move(wanted)) {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show)
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        dialog->removeEventFilter(this);
        // The splitter shares what the dialog gains with the sidebar: a few rounds.
        for (int round = 0; round < 4; ++round) {
            const int missing = needed() - m_view->viewport()->width();
            if (missing <= 0)
                break;
            dialog->resize(dialog->width() + missing, dialog->height());
        }
        return false;
    }

private:
    int needed() const {
        const QHeaderView* header = m_view->header();
        int sum = 0;
        for (int col = 0; col < header->count(); ++col)
            if (!header->isSectionHidden(col))
                sum += std::max(header->sectionSize(col), m_wanted.value(col));
        if (!m_view->verticalScrollBar()->isVisible())
            sum += m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
        return sum;
    }

    QTreeView* m_view;
    QList<int> m_wanted;
};

// The list in the program's formats, each column wide enough for its head (drawn bold when
// highlighted, and with room for the sort mark), the type column for the types it shows at
// first and the date column for a date; the dialog then shows every column.
void writeTheReadersWay(QFileDialog& dialog) {
    dialog.setProxyModel(new ReaderFormats(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const int count = header->count();
    if (count <= 0)
        return;
    const QStyle* style = header->style();
    const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics headFont(bold);
    enum { TypeColumn = 2, DateColumn = 3 };
    QList<int> wanted;
    for (int col = 0; col < count; ++col) {
        const QString head = header->model()->headerData(col, Qt::Horizontal).toString();
        int width = headFont.horizontalAdvance(head) + margins + mark + margins;
        if (col == TypeColumn)
            width = std::max(width, widestType(dialog, *view));
        if (col == DateColumn) {
            const QDateTime sample(QDate(2000, 12, 28), QTime(23, 58));
            width = std::max(width, view->fontMetrics().horizontalAdvance(
                                        QLocale().toString(sample, QLocale::ShortFormat)) +
                                        2 * margins);
        }
        width = std::max(width, header->sectionSize(col));
        header->resizeSection(col, width);
        wanted << width;
    }
    new GrowToTheColumns(&dialog, view, wanted);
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
    if (runModalGivingTheKeyboardBack(&dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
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
    if (runModalGivingTheKeyboardBack(&dialog) != QDialog::Accepted ||
        dialog.selectedFiles().isEmpty())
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
    return runModalGivingTheKeyboardBack(&dialog) == QDialog::Accepted;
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

int runModalGivingTheKeyboardBack(QWidget* dialog) {
    const QPointer<QWidget> asker = QApplication::activeWindow();
    const QPointer<QWidget> control = asker ? asker->focusWidget() : nullptr;
    const QPointer<QWidget> self(dialog);
    const int answer = modalRunner().run(dialog);
    // The window may be gone: nothing of it is read but whether it still shows.
    if (asker && asker != self.data() && asker->isVisible() && !(self && self->isVisible())) {
        if (control && control->isVisible() && control->window() == asker)
            control->setFocus(Qt::ActiveWindowFocusReason);
        if (QApplication::activeWindow() != asker)
            asker->activateWindow();
    }
    return answer;
}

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
