#include "panels/tlmatlas.h"

#include "controls/tlmradio.h"
#include "outside/library/document.h"
#include "outside/media/flashplayer.h"

#include <QLineEdit>
#include <QPainter>

tlmAtlas::tlmAtlas(QWidget* parent) : tlmControl(parent) {}

tlmAtlas::~tlmAtlas() = default;

void tlmAtlas::Init() {}

void tlmAtlas::setDocument(const std::shared_ptr<outside::Document>& doc) {
    m_document = doc;
}

qint32 tlmAtlas::Value() const {
    return 0;
}

void tlmAtlas::setValue(qint32) {}

void tlmAtlas::paintSurface(QPainter&) {}
