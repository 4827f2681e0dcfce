#pragma once
// A hit pane that shows nothing: a bench's searches need one for their hit sets.
#include "outside/library/search.h"

#include <QObject>

namespace benchutil {

struct NoPane : QObject, outside::HitPane {
    QObject* hitPaneObject() override { return this; }
    bool hasTitle() const override { return true; }
    bool shownTopic(qint32&, int&) const override { return false; }
    void showHits(const QVector<outside::TextRange>&, int) override {}
    void scrollToHit(const outside::TextRange&) override {}
};

} // namespace benchutil
