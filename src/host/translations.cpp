#include "host/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace host {

namespace {

// Qt's French catalogue, with the texts it lacks: the file dialog's type column names a
// folder under a context the catalogue does not have yet, and would say "Folder" in the
// middle of French columns.
class FrenchSystemTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || !context || !sourceText)
            return text;
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        static const struct {
            const char* english;
            const char* french;
        } missing[] = {{"Folder", "Dossier"},      {"File Folder", "Dossier"},
                       {"Drive", "Lecteur"},       {"Shortcut", "Raccourci"},
                       {"Computer", "Ordinateur"}, {"Unknown", "Inconnu"}};
        for (const auto& m : missing)
            if (qstrcmp(sourceText, m.english) == 0)
                return QString::fromUtf8(m.french);
        return text;
    }
};

} // namespace

QLocale frenchLocale() {
    return QLocale(QLocale::French, QLocale::France);
}

void installFrenchFormats() {
    QLocale::setDefault(frenchLocale());
}

QTranslator* installFrenchSystemTexts(QCoreApplication& app) {
    auto* translator = new FrenchSystemTexts(&app);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace host
