#include "search/frmdico.h"

#include <QLabel>
#include <QVBoxLayout>

frmDico::frmDico(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmDico"));
    setWindowTitle(QStringLiteral("Dictionnaire"));
    // Until the dictionary's data and look-up come, the window says so rather than opening
    // empty.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Le dictionnaire n'est pas encore disponible dans cette version."), this));
    resize(360, 80);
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
