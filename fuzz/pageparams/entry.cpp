// The parameter string of a template page read into fields, then filled into a template
// that holds no markup of its own: whatever the string, the fields are well formed and the
// page gets no markup or quote from the values.
#include "entries.h"

#include "outside/library/htmlpage.h"

#include <QSet>

namespace fuzz {

namespace {

bool isKey(const QString& key) {
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

void readAndFill(const QString& parameters) {
    const QString page =
        QStringLiteral("{{dataPath}} {{docTitle}} {{docID}} {{entryTitle}} {{entryID}} "
                       "{{userText}} {{userText:raw}} {{theme}} {{docTitle:url}}");
    QSet<QString> keys = outside::templateKeys(page);
    check(keys.size() == 7, "pageparams", "the keys of the fixed template");
    for (const QString& k : outside::pageParameterKeys())
        keys.insert(k);

    const QHash<QString, QString> fields = outside::splitPageParameters(parameters, keys);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        check(isKey(it.key()), "pageparams", "a field whose key is no key");
        check(it.value().size() < parameters.size(), "pageparams",
              "a value longer than its string");
        check(keys.contains(it.key()) || parameters.startsWith(it.key()) ||
                  parameters.startsWith(QLatin1Char('|') + it.key()),
              "pageparams", "an unknown key past the beginning");
    }

    const QString filled = outside::fillPageTemplate(page, fields);
    for (const QChar c : filled)
        check(c != u'<' && c != u'>' && c != u'"' && c != u'\'', "pageparams",
              "a value became markup or a quote");
    (void)outside::fillPageTemplate(parameters, fields);
}

} // namespace

void pageparams(const uint8_t* data, size_t size) {
    readAndFill(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The same bytes as UTF-16, lone surrogates and NULs included.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    readAndFill(units);
}

} // namespace fuzz
