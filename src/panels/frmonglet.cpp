#include "panels/frmonglet.h"

#include "outside/library/errors.h"

frmOnglet::frmOnglet(QWidget* parent) : host::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmOnglet"));
}

frmOnglet::~frmOnglet() = default;

// The link assistant's tabs come with the assistants' own work: until then a link that
// asks for them says so rather than doing nothing.
void frmOnglet::DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                            const std::shared_ptr<outside::Document>& pdoc, qint32 indexToSelect) {
    Q_UNUSED(indexToSelect);
    if (!plist || !pdoc)
        return;
    outside::raiseNotAvailable(QStringLiteral("assistant de navigation"));
}
