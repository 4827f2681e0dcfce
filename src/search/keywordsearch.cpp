// The keyword search: from a typed expression to a result list, through the keyword index,
// the full text, the approximate forms and the Internet offer.
#include "search/frmthesaurus.h"

#include "outside/library/library.h"
#include "outside/textengine/medview.h"

namespace {

bool& searchRunningFlag() {
    static bool running = false;
    return running;
}

} // namespace

bool frmThesaurus::SearchRunning() {
    return searchRunningFlag();
}

frmThesaurus::RunningSearch::RunningSearch() {
    searchRunningFlag() = true;
}

frmThesaurus::RunningSearch::~RunningSearch() {
    searchRunningFlag() = false;
}

qint32 frmThesaurus::Found() const {
    return m_Keywords ? m_Keywords->Count() : 0;
}

bool frmThesaurus::Search(outside::Medview* viewer, QString& expr, qint32& mode) {
    Q_UNUSED(viewer);
    Q_UNUSED(expr);
    mode = 10;
    return false;
}

bool frmThesaurus::FullText(outside::Medview* viewer, const QString& expr) {
    Q_UNUSED(viewer);
    Q_UNUSED(expr);
    return false;
}

void frmThesaurus::SearchAgain() {}
