#pragma once
// The dictionary window. The dictionary itself comes later; for now the window answers the
// two ways the article asks for it: a word to define, or the window without a word.
#include "host/form.h"

#include <QString>

class frmDico : public host::Form {
    Q_OBJECT
public:
    explicit frmDico(QWidget* parent = nullptr);
    ~frmDico() override;

    // The window of the run, created and loaded (hidden) on first use.
    static frmDico* instance();
    // The window while it exists; asking never creates or loads it.
    static frmDico* existing();

    // Looks word up and shows the window.
    void Define(const QString& word);
    // The window shown modal, with no word handed to it.
    void ShowWithoutWord();

    // The last word Define was asked for, "" before any.
    QString LastWord() const { return m_lastWord; }

private:
    QString m_lastWord;
};
