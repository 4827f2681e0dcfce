/*
 * Keeps the classification panel's folded state: a change resizes it between its narrow and wide
 * widths, keeping its height, and emits FoldingChange; mouse events pass through it.
 */
#include "panels/tlmclassif.h"

#include "outside/library/document.h"
#include "outside/library/documentlist.h"

tlmClassif::tlmClassif(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

tlmClassif::~tlmClassif() = default;

void tlmClassif::setFolded(bool folded) {
    if (folded == m_folded)
        return;
    m_folded = folded;
    resize(folded ? kFoldedWidth : kUnfoldedWidth, height());
    emit FoldingChange();
}

void tlmClassif::setDocument(const std::shared_ptr<outside::Document>& doc) {
    Q_UNUSED(doc);
}
