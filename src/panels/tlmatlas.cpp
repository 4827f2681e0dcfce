#include "panels/tlmatlas.h"

#include "outside/library/document.h"

tlmAtlas::tlmAtlas(QWidget* parent) : QWidget(parent) {
    // Nothing to show or click until the panel draws its map.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

tlmAtlas::~tlmAtlas() = default;

void tlmAtlas::Init() {}
