#include "host/textboxes.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace host {
namespace {

class FocusClickSelectsAll : public QObject {
public:
    FocusClickSelectsAll(QLineEdit* box, std::function<bool()> onEveryClick)
        : QObject(box), m_box(box), m_onEveryClick(std::move(onEveryClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_box)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            m_focusClick = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonRelease: {
            const bool every = m_onEveryClick && m_onEveryClick();
            if ((m_focusClick || every) && !m_box->hasSelectedText())
                m_box->selectAll();
            m_focusClick = false;
            break;
        }
        case QEvent::FocusOut:
            m_focusClick = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* m_box;
    std::function<bool()> m_onEveryClick;
    // The focus came with a mouse press whose release has not come yet.
    bool m_focusClick = false;
};

} // namespace

void selectAllOnFocusClick(QLineEdit* box, std::function<bool()> onEveryClick) {
    box->installEventFilter(new FocusClickSelectsAll(box, std::move(onEveryClick)));
}

} // namespace host
