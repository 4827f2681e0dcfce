#pragma once
// The secondary document window: summary, sources, author, legend, media list and
// events list of the shown document. The main window keeps three of them.
#include "host/form.h"

#include <memory>

namespace outside {
class Document;
class HiliteSet;
} // namespace outside

class frmSecond : public host::Form {
    Q_OBJECT
public:
    explicit frmSecond(QWidget* parent = nullptr);
    ~frmSecond() override;

    // The hit set shown in the window's text; nullptr drops it.
    void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) { m_Hilites = hil; }
    std::shared_ptr<outside::HiliteSet> Hilites() const { return m_Hilites; }

    // Shows doc in the window at the context part (the summary at a section's part).
    void DisplayDocument(const std::shared_ptr<outside::Document>& doc, qint32 context);

    // What the window shows: 1 summary, 2 sources, 4 author, 5 legend, 6 media of an
    // article, 16 chronology events; 0 before first use.
    qint32 WindowType() const { return m_WindowType; }

private:
    std::shared_ptr<outside::HiliteSet> m_Hilites;
    qint32 m_WindowType = 0;
};
