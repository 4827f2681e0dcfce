#include "outside/help/helpviewer.h"

#include "host/error.h"
#include "outside/help/helpfile.h"
#include "outside/textengine/markup.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace outside {

namespace {

// A name that can only mean something inside the help file: no scheme, no host, not a
// path from the root of a disc.
bool isInsideName(const QUrl& url) {
    return url.isRelative() && url.host().isEmpty() && !url.path().startsWith(QLatin1Char('/'));
}

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Whatever is refused still answers a value, never nothing: on nothing the text
    // document looks for the name on disc itself. A picture is always answered as a decoded
    // image (a blank one when refused or undecodable), since the image handler reads a
    // name from the disc directly when the answer does not decode.
    const bool image = type == QTextDocument::ImageResource;
    auto refuse = [&] {
        m_refused << name.toString();
        if (image) {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return QVariant(blank);
        }
        return QVariant(QStringLiteral(""));
    };
    if (!m_file || !isInsideName(name))
        return refuse();
    const QString key = name.path();
    try {
        switch (type) {
        case QTextDocument::ImageResource:
            if (auto data = m_file->resource(key)) {
                const QImage img = QImage::fromData(*data);
                if (!img.isNull())
                    return img;
            }
            break;
        case QTextDocument::StyleSheetResource:
            if (auto data = m_file->resource(key))
                return sanitizeStyleSheet(QString::fromUtf8(*data));
            break;
        case QTextDocument::HtmlResource:
            if (auto t = m_file->topic(key))
                return sanitizeHelpMarkup(t->html);
            break;
        default:
            break;
        }
    } catch (const host::Error&) {
        // A damaged file shows the page without the missing piece.
    }
    return refuse();
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Aide de CD-Talmora"));
    resize(720, 560);

    m_contents = new QPushButton(QStringLiteral("Sommaire"), this);
    m_back = new QPushButton(QStringLiteral("Précédente"), this);
    m_forward = new QPushButton(QStringLiteral("Suivante"), this);
    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);

    connect(m_contents, &QPushButton::clicked, this, [this] { goContents(); });
    connect(m_back, &QPushButton::clicked, this, [this] { goBack(); });
    connect(m_forward, &QPushButton::clicked, this, [this] { goForward(); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        host::guarded([&] { followLink(url); }, QStringLiteral("HelpViewer.link"));
    });
    updateButtons();
}

HelpViewer::~HelpViewer() {
    // The page must not ask the file for anything once it is gone.
    m_browser->setHelpFile(nullptr);
}

QString HelpViewer::path() const {
    return m_file ? m_file->path() : QString();
}

bool HelpViewer::openFile(const QString& path) {
    if (m_file && m_file->path() == path)
        return true;
    std::unique_ptr<HelpFile> file;
    try {
        file = std::make_unique<HelpFile>(path);
    } catch (const host::Error&) {
        return false;
    }
    m_browser->setHelpFile(file.get());
    m_file = std::move(file);
    m_browser->clear();
    m_way.clear();
    m_pos = -1;
    updateButtons();
    return true;
}

bool HelpViewer::showTopic(const QString& name) {
    if (!m_file)
        return false;
    QString found;
    try {
        found = m_file->resolveTopicName(name);
    } catch (const host::Error&) {
        return false;
    }
    if (found.isEmpty())
        return false;
    // A new page cuts the way forward, as in any browser.
    m_way = m_way.mid(0, m_pos + 1);
    m_way << found;
    m_pos = int(m_way.size()) - 1;
    display(found);
    return true;
}

bool HelpViewer::showContext(qint32 ctx) {
    if (!m_file)
        return false;
    std::optional<HelpTopic> t;
    try {
        t = m_file->topicByContext(ctx);
    } catch (const host::Error&) {
        return false;
    }
    return t && showTopic(t->name);
}

QString HelpViewer::currentTopic() const {
    return m_pos >= 0 ? m_way.at(m_pos) : QString();
}

QString HelpViewer::currentText() const {
    return m_browser->toPlainText();
}

void HelpViewer::goContents() {
    if (currentTopic() != kHelpContentsTopic)
        showTopic(kHelpContentsTopic);
}

void HelpViewer::goBack() {
    if (!canGoBack())
        return;
    --m_pos;
    display(m_way.at(m_pos));
}

void HelpViewer::goForward() {
    if (!canGoForward())
        return;
    ++m_pos;
    display(m_way.at(m_pos));
}

void HelpViewer::display(const QString& name) {
    std::optional<HelpTopic> t;
    try {
        t = m_file->topic(name);
    } catch (const host::Error&) {
        t.reset();
    }
    m_browser->clear();
    // A page is data like a topic: the layout gets it only within the viewer's bounds.
    m_browser->setHtml(t ? sanitizeHelpMarkup(t->html) : QString());
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Aide de CD-Talmora")
                                   : QStringLiteral("Aide de CD-Talmora - ") + title);
    updateButtons();
    emit topicShown(name);
}

void HelpViewer::followLink(const QUrl& url) {
    // Only pages of this file are followed; addresses of the web, of the disc or of a
    // program are left alone.
    if (!isInsideName(url))
        return;
    const QString fragment = url.fragment();
    if (!url.path().isEmpty()) {
        QString page;
        try {
            page = m_file ? m_file->resolveTopicName(url.path()) : QString();
        } catch (const host::Error&) {
            page.clear();
        }
        if (page.isEmpty())
            return;
        if (page != currentTopic())
            showTopic(page);
    }
    if (!fragment.isEmpty())
        m_browser->scrollToAnchor(fragment);
}

void HelpViewer::updateButtons() {
    m_back->setEnabled(canGoBack());
    m_forward->setEnabled(canGoForward());
    m_contents->setEnabled(m_file != nullptr);
}

} // namespace outside
