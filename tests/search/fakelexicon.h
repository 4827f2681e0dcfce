#pragma once
// A lexicon of the test's own for the dictionary window: it opens with the handle asked,
// answers every word with one text (or the code asked) and counts what it is asked.
#include "host/services.h"
#include "outside/lexicon/lexicon.h"
#include "search/frmdico.h"

#include <QString>
#include <QStringList>

namespace search_test {

class FakeLexicon : public outside::Lexicon {
public:
    // What init answers.
    qint32 handle = 7;
    // What demande answers, and the definition buffer it leaves (the padding character and
    // the NUL are the caller's to add).
    qint16 result = 0;
    QString definition = QStringLiteral("une définition\n") + QChar(0);

    int inits = 0, finis = 0;
    QStringList dicPaths, refPaths;
    QStringList words; // the words demande was asked for, in order
    qint32 lastHandle = 0;

    qint32 init(qint32 fixed, const QString& dicPath, const QString& refPath) override {
        ++inits;
        dicPaths << dicPath;
        refPaths << refPath;
        return fixed == outside::kLexiconFixed ? handle : outside::kLexiconBadFixed;
    }
    qint16 demande(const QString& word, qint32, QString& lemma, qint32, QString& def, qint32,
                   qint32 h) override {
        words << word;
        lastHandle = h;
        if (result != 0)
            return result;
        lemma = word;
        def = definition;
        return 0;
    }
    void fini(qint32) override { ++finis; }
};

// The fake in use for the test's life, each test starting as a new run: the lexicon not
// opened yet and no failure remembered.
struct UsingFakeLexicon {
    FakeLexicon fake;
    host::ServiceOverride<outside::Lexicon> use{fake};
    UsingFakeLexicon() { frmDico::ForgetLexicon(); }
    ~UsingFakeLexicon() {
        if (frmDico* d = frmDico::existing())
            d->unload();
        frmDico::ForgetLexicon();
    }
};

} // namespace search_test
