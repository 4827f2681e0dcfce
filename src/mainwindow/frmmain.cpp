#include "mainwindow/frmmain.h"

#include "core/ctimer.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/frmmessage.h"
#include "core/ui/htmlhelp.h"
#include "docview/frmsecond.h"
#include "host/colors.h"
#include "host/error.h"
#include "host/resources.h"
#include "host/services.h"
#include "host/units.h"
#include "outside/chrono/chronoview.h"
#include "outside/library/library.h"
#include "outside/media/mediaplayer.h"
#include "panels/frmonglet.h"
#include "search/frmsearchin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {

QPointer<frmMain>& currentMain() {
    static QPointer<frmMain> p;
    return p;
}

} // namespace

frmMain::frmMain(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("CD-Talmora"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host::toQColor(0x2D1405));
    setPalette(pal);
    setWindowIcon(host::resIcon(1));
    setKeyPreview(true);
    createControls();
    currentMain() = this;
    setMainWindowWidget(this);
}

frmMain::~frmMain() {
    if (mainWindowWidget() == this)
        setMainWindowWidget(nullptr);
}

frmMain* frmMain::instance() {
    return currentMain().data();
}

void frmMain::createControls() {
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(12, 7, 125, 14);
    txtSearch->setFrame(false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    txtSearch->setFont(f);
    host::setTag(txtSearch, QStringLiteral("Taper le(s) mot(s) de votre requête"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(284, 24, 168, 25);
    lblTitle->setTextFormat(Qt::PlainText);
    QPalette lp = lblTitle->palette();
    lp.setColor(QPalette::WindowText, Qt::white);
    lblTitle->setPalette(lp);
    lblTitle->hide();

    qzChrono = new outside::ChronoView(this);
    qzChrono->setGeometry(0, 96, 800, 120);
    qzChrono->hide();

    wmpAMP = new outside::MediaPlayer(this);
    wmpAMP->setObjectName(QStringLiteral("wmpAMP"));
    wmpAMP->hide();
}

void frmMain::onLoad() {
    // 12000 x 9000 twips, in the middle of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    resize(host::twipsToPixelsX(12000), host::twipsToPixelsY(9000));
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    m_NavigWidth[0] = m_NavigWidth[1] = 0;
    host::doEvents();
    m_Tlm = g_ContentBase;
    if (m_Tlm)
        connect(m_Tlm.get(), &outside::ContentBase::AskForCD, this, &frmMain::m_Tlm_AskForCD,
                Qt::DirectConnection);
    host::doEvents();
    m_Hilites = nullptr;
    m_LayoutType = -1;
    host::doEvents();
    setSearchOrigin(0);
    m_DocList = nullptr;
}

void frmMain::DoInitialize() {
    load();
    setNavMode(10);
    host::doEvents();
    if (!m_Tlm)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    setDocument(m_Tlm->GetDocument(0));
    host::doEvents();
    ApplyToolTips(this);
    host::doEvents();
    // A help file that cannot be used is told once; the reader goes on without help.
    host::PendingError pending;
    pending.run([] { HtmlHelpInit(0, defaultHelpFilePath()); });
    if (pending.isSet())
        ShowMessage(pending.error().description(), MsgOk, QString(), 1);
    host::doEvents();
    // The focus may not be takeable yet: that is no failure.
    host::ignoringErrors([this] { txtSearch->setFocus(); });
}

void frmMain::setNavMode(qint32 mode) {
    m_NavMode = mode;
    bThematic = mode != 0 && mode != 10 && mode != 80 && mode != 90 && mode != 110;
}

void frmMain::setFontLarge(bool large) {
    m_ZoomBase[0] = large ? 110 : 95;
    m_ZoomBase[1] = large ? 130 : 110;
}

qint32 frmMain::DocumentID() const {
    return m_Document ? m_Document->ID() : -1;
}
qint32 frmMain::DocumentType() const {
    return m_Document ? m_Document->Type() : -1;
}

void frmMain::onQueryUnload(bool& cancel, host::UnloadMode mode) {
    Q_UNUSED(mode);
    cancel = false; // the main window's close is never refused
    runShutdown();
}

void frmMain::onUnload(bool& cancel) {
    Q_UNUSED(cancel);
}

void frmMain::runShutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    host::ignoringErrors([this] {
        if (tmrSWF) {
            tmrSWF->setInterval(0);
            tmrSWF.reset();
        }
    });
    host::ignoringErrors([] { HtmlHelpClose(); });
    host::ignoringErrors([this] {
        m_DocList = nullptr;
        m_Document = nullptr;
        m_Hilites = nullptr;
    });
    // Every other loaded window, the splash included.
    host::ignoringErrors([this] {
        const QList<host::Form*> forms = host::loadedForms();
        for (host::Form* f : forms) {
            if (f != this && host::isFormLoaded(f))
                f->unload(host::UnloadMode::Code);
        }
    });
    host::ignoringErrors([this] {
        g_History.reset();
        m_Tlm.reset();
        g_ContentBase.reset();
    });
}
