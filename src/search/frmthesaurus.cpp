#include "search/frmthesaurus.h"

#include "outside/library/library.h"

frmThesaurus::frmThesaurus(QWidget* parent) : host::Form(parent) {
    setObjectName(QStringLiteral("frmThesaurus"));
}

frmThesaurus::~frmThesaurus() = default;

frmThesaurus* frmThesaurus::instance() {
    return host::SingleForm<frmThesaurus>::instance();
}

frmThesaurus* frmThesaurus::existing() {
    return host::SingleForm<frmThesaurus>::existing();
}
