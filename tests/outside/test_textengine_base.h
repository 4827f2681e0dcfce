#pragma once
// A small content base for the viewer tests, written with the base writer.
#include "outside/library/basewriter.h"
#include "outside/library/htmltext.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace textengine_test {

// Every picture name a rendered document asks for, in order.
inline QStringList imageNames(QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat().name();
    return out;
}

// Document 10: an article with a heading, sections 0..4, a media anchor, hotspots of
// both kinds, a note, a summary (0x100..0x104) and notes (0x400, 0x401).
// Document 11: a text without summary. Document 12: no topic at all.
// Document 13: a text with a script and a remote picture.
struct SmallBase {
    SmallBase();
    QString path() const { return dir.filePath("talmora.db"); }
    // Offset in the plain text of a topic where text first appears.
    static int offsetOf(const QString& body, const QString& text);

    QTemporaryDir dir;
    QString articleBody;
    QString summaryBody;
};

inline QString sectionText(int i) {
    QString paragraph;
    for (int k = 0; k < 12; ++k)
        paragraph +=
            QStringLiteral("Le volcan numéro %1 gronde sous la plaine, ligne %2. ").arg(i).arg(k);
    return paragraph;
}

inline SmallBase::SmallBase() {
    articleBody += QStringLiteral("<p>Voir <a href=\"qz:cmd?nav=3&amp;x=1\">Sciences</a> et "
                                  "<a href=\"ctx:0x0000A003\">la section trois</a>, "
                                  "<a href=\"ctx:0x0000A400\">une note</a>, "
                                  "<a href=\"ctx:0x0000B000\">un autre texte</a>.</p>");
    for (int i = 0; i < 5; ++i) {
        articleBody += QStringLiteral("<h2><a name=\"0x0000A%1\"></a>Section %2</h2>")
                           .arg(i, 3, 10, QLatin1Char('0'))
                           .arg(i);
        if (i == 2)
            articleBody += QStringLiteral("<p><a name=\"0x0000A200\"></a>Figure du cratère.</p>");
        articleBody += QStringLiteral("<p>") + sectionText(i) + QStringLiteral("</p>");
    }
    for (int i = 0; i < 5; ++i)
        summaryBody += QStringLiteral("<p><a name=\"0x0000A1%1\"></a>"
                                      "<a href=\"ctx:0x0000A%1\">Entrée %2</a></p>")
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .arg(i);
    const QString notesBody = QStringLiteral("<p><a name=\"0x0000A400\"></a>Première note.</p>"
                                             "<p><a name=\"0x0000A401\"></a>Seconde note.</p>");
    const QString otherBody = QStringLiteral("<p>Un autre texte, sans sommaire.</p>");
    const QString unsafeBody =
        QStringLiteral("<p>Avant<script>document.write('PIRATE')</script> après.</p>"
                       "<p><img src=\"http://exemple.invalid/espion.png\">Image distante.</p>");

    outside::BaseWriter w(path());
    w.addDocument(outside::DocumentRecord::of(10, 17, QStringLiteral("Volcan")));
    w.addDocument(outside::DocumentRecord::of(11, 17, QStringLiteral("Autre")));
    w.addDocument(outside::DocumentRecord::of(12, 11, QStringLiteral("Photo")));
    w.addDocument(outside::DocumentRecord::of(13, 17, QStringLiteral("Piège")));
    w.addTopic(10, outside::TopicKind::Text, QStringLiteral("<h1>Le volcan</h1>"), articleBody);
    w.addTopic(10, outside::TopicKind::Summary, QString(), summaryBody);
    w.addTopic(10, outside::TopicKind::Notes, QString(), notesBody);
    w.addTopic(11, outside::TopicKind::Text, QString(), otherBody);
    w.addTopic(13, outside::TopicKind::Text, QString(), unsafeBody);
    for (int i = 0; i < 5; ++i) {
        w.addAnchor(10, i, offsetOf(articleBody, QStringLiteral("Section %1").arg(i)));
        w.addAnchor(10, 0x100 + i, offsetOf(summaryBody, QStringLiteral("Entrée %1").arg(i)));
    }
    w.addAnchor(10, 0x200, offsetOf(articleBody, QStringLiteral("Figure du cratère")));
    w.addAnchor(10, 0x400, offsetOf(notesBody, QStringLiteral("Première")));
    w.addAnchor(10, 0x401, offsetOf(notesBody, QStringLiteral("Seconde")));
    w.finish();
}

inline int SmallBase::offsetOf(const QString& body, const QString& text) {
    return static_cast<int>(outside::plainTextOfHtml(body).indexOf(text));
}

} // namespace textengine_test
