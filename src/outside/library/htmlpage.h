#pragma once
// Template pages: a template of the content filled with a parameter string into a page of
// the reader's page folder, then handed to the desktop's page opener; and pages or files
// of the content shown unchanged.
//
// A template names its values with placeholders: {{key}} (HTML-escaped, for text and
// attributes), {{key:url}} (percent-encoded, for a part of an address) and {{key:raw}}
// (as it stands, for markup the content itself supplies; never "userText", which the
// reader typed). A key is a letter followed by letters and digits; an absent key gives "".
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace outside {

// The keys every page's parameter string may carry, besides those its template names.
const QStringList& pageParameterKeys();

// The keys named by the placeholders of a template, whatever their kind.
QSet<QString> templateKeys(const QString& templateText);

// The fields of a parameter string, by key. A field starts at the string's beginning
// (with or without a bar) or at a "|" followed by one of keys and "="; its value runs to
// the next field start, so a title holding "|" or "=" stays whole. A text before the first
// field that is not "key=" is dropped; of a key given twice the last value counts (the
// callers put the program's own fields last). In "userText" the backslash the caller put
// before each double quote is removed.
QHash<QString, QString> splitPageParameters(const QString& parameters, const QSet<QString>& keys);

// templateText with every placeholder replaced by its value, escaped by its kind. Values
// are inserted in one pass: a value that looks like a placeholder stays as text.
QString fillPageTemplate(const QString& templateText, const QHash<QString, QString>& values);

// A fresh object per use.
class HtmlPage {
public:
    // Reads templatePath (UTF-8), fills it with parameters, writes pagePath atomically and
    // hands the page's file address to the page opener (never a shell). pagePath must be
    // an .htm or .html file inside the open base's page folder, else 103. A missing
    // template, a folder that cannot be written or an opener that refuses raise 106; a
    // page already written then stays.
    void FillTemplate(const QString& templatePath, const QString& pagePath,
                      const QString& parameters);
    // Shows a page or a document unchanged, through the desktop's page opener: only an
    // existing file under an open base's data, templates, filled pages or a disc's
    // folder, of a kind a viewer shows (htm, html, txt, pdf, png, jpg, svg). Anything
    // else, or a file the opener refuses, raises 103: a lab file or a page never starts
    // a program.
    void OpenPage(const QString& path);
};

} // namespace outside
