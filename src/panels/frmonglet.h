#pragma once
// The link assistant: a document's links by category, in six tabs.
#include "host/form.h"

#include <memory>

namespace outside {
class Document;
class DocumentList;
} // namespace outside

class frmOnglet : public host::Form {
    Q_OBJECT
public:
    explicit frmOnglet(QWidget* parent = nullptr);
    ~frmOnglet() override;

    // Shows plist, the links of pdoc, by category tabs, modeless; nothing when either is
    // nullptr. indexToSelect: the row chosen at first (-1 none).
    void DisplayList(const std::shared_ptr<outside::DocumentList>& plist,
                     const std::shared_ptr<outside::Document>& pdoc, qint32 indexToSelect);
};
