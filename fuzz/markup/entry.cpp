// Topic markup as the viewer takes it: sanitised, set into a topic document, laid out at
// a window's width and painted. Whatever the markup holds, the document asks only for the
// title's pictures, under the picture scheme.
#include "entries.h"

#include "outside/textengine/markup.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace fuzz {

namespace {

class WatchedDocument : public outside::TopicDocument {
public:
    using TopicDocument::TopicDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        check(type == QTextDocument::ImageResource, "markup",
              "the document asks for a resource that is not a picture");
        check(name.scheme() == QLatin1String(outside::kPictureScheme), "markup",
              "the document asks for a picture outside the title's folder");
        return TopicDocument::loadResource(type, name);
    }
};

// A title folder with one picture, so kept pictures are really read.
const QString& pictureFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        return img.save(dir.filePath(QStringLiteral("fig.png")));
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

} // namespace

void markup(const uint8_t* data, size_t size) {
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString clean = outside::sanitizeTopicMarkup(in);

    WatchedDocument doc;
    doc.setPictureFolder(pictureFolder());
    doc.setHtml(clean);

    // Shown as the viewer's scrolling pane shows it: laid out at the pane's width, the
    // first and the last screenful painted. One pane and one image serve every run (new
    // ones cost more than the rest of a run); the pane lets go of the document after.
    static QTextEdit* pane = [] {
        auto* p = new QTextEdit;
        p->setReadOnly(true);
        p->setFrameShape(QFrame::NoFrame);
        p->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p->resize(600, 400);
        p->setDocument(new QTextDocument(p)); // held between runs
        return p;
    }();
    static QTextDocument* const idle = pane->document();
    static QImage screen(600, 400, QImage::Format_RGB32);
    pane->setDocument(&doc);
    pane->verticalScrollBar()->setValue(0);
    pane->render(&screen);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    pane->render(&screen);
    pane->setDocument(idle);
    const QSizeF extent = doc.documentLayout()->documentSize();
    check(extent.width() >= 0 && extent.height() >= 0, "markup", "negative document size");

    // Every kept hotspot goes through the viewer's reading of links.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.isEmpty())
                continue;
            const auto kind = outside::hotspotKind(href);
            check(kind != outside::HotspotKind::None, "markup", "a link that is no hotspot kept");
            check((kind == outside::HotspotKind::Context) == (outside::hotspotAddress(href) >= 0),
                  "markup", "a context jump without an address");
        }
}

} // namespace fuzz
