// The keyword window "Préciser la recherche ": its design, layout, keyword list and the
// reader's choice of a keyword. The search itself is in keywordsearch.cpp.
#include "search/frmthesaurus.h"

#include "controls/tlmsimplebutton.h"
#include "host/lineshape.h"
#include "outside/library/library.h"
#include "outside/textengine/medview.h"
#include "outside/tlist/tlist.h"

#include <QFrame>
#include <QLabel>

frmThesaurus::frmThesaurus(QWidget* parent)
    : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmThesaurus"));
    setWindowTitle(QStringLiteral("Préciser la recherche "));
    createControls();
}

frmThesaurus::~frmThesaurus() = default;

frmThesaurus* frmThesaurus::instance() {
    frmThesaurus* f = host::SingleForm<frmThesaurus>::instance();
    // Using the object loads it, hidden: the main window's shutdown unloads it then.
    if (!f->isLoaded())
        f->load();
    return f;
}

frmThesaurus* frmThesaurus::existing() {
    return host::SingleForm<frmThesaurus>::existing();
}

void frmThesaurus::createControls() {
    for (int i = 0; i < 2; ++i)
        Lbl[i] = new QLabel(this);
    LblRequete = new QLabel(this);
    cadreTlist = new QFrame(this);
    lstThesaurus = new outside::TList(cadreTlist);
    lstThesaurus->setObjectName(QStringLiteral("lstThesaurus"));
    for (int i = 1; i <= 2; ++i)
        cmdSearch[i] = new tlmSimpleButton(this);
    Picture1 = new QLabel(this);
}

void frmThesaurus::FillKeywordList(outside::TList* list,
                                   const std::shared_ptr<outside::KeywordMatches>& keywords) {
    Q_UNUSED(list);
    Q_UNUSED(keywords);
}

void frmThesaurus::lstThesaurus_ItemClick(int index) {
    Q_UNUSED(index);
}

void frmThesaurus::cmdSearch_Click(int index) {
    Q_UNUSED(index);
}

void frmThesaurus::onLoad() {}

void frmThesaurus::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    Q_UNUSED(cancel);
    Q_UNUSED(mode);
}

void frmThesaurus::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
    m_Viewer = nullptr;
    m_Hilites = nullptr;
    m_DocList = nullptr;
    m_Keywords = nullptr;
    m_KeywordIndex = nullptr;
}

bool frmThesaurus::formKeyDown(QKeyEvent* e) {
    Q_UNUSED(e);
    return false;
}

bool frmThesaurus::formKeyUp(QKeyEvent* e) {
    Q_UNUSED(e);
    return false;
}

void frmThesaurus::paintEvent(QPaintEvent* e) {
    host::Form::paintEvent(e);
}

void frmThesaurus::resizeEvent(QResizeEvent* e) {
    host::Form::resizeEvent(e);
}

void frmThesaurus::showEvent(QShowEvent* e) {
    host::Form::showEvent(e);
}

void frmThesaurus::layOut() {}
