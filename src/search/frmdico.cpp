#include "search/frmdico.h"

frmDico::frmDico(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmDico"));
    setWindowTitle(QStringLiteral("Dictionnaire"));
}

frmDico::~frmDico() = default;

frmDico* frmDico::instance() {
    frmDico* f = host::SingleForm<frmDico>::instance();
    // Using the window loads it, hidden: the main window's shutdown unloads it then.
    if (!f->isLoaded())
        f->load();
    return f;
}

frmDico* frmDico::existing() {
    return host::SingleForm<frmDico>::existing();
}

void frmDico::Define(const QString& word) {
    m_lastWord = word;
}

void frmDico::ShowWithoutWord() {
    showModal();
}
