#pragma once
// The secondary document window: summary, sources, author, legend, media list and
// events list of the shown document. The main window keeps three of them.
#include "host/form.h"

#include <memory>

namespace outside {
class HiliteSet;
}

class frmSecond : public host::Form {
    Q_OBJECT
public:
    explicit frmSecond(QWidget* parent = nullptr);
    ~frmSecond() override;

    // The hit set shown in the window's text; nullptr drops it.
    void setHilites(const std::shared_ptr<outside::HiliteSet>& hil) { m_Hilites = hil; }
    std::shared_ptr<outside::HiliteSet> Hilites() const { return m_Hilites; }

private:
    std::shared_ptr<outside::HiliteSet> m_Hilites;
};
