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

    // The whole text is offered to the reader from now on, until a click or a key.
    void offer() { m_offered = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_box)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            m_focusClick = reason == Qt::MouseFocusReason;
            // Back from a popup menu the box's text is as the reader left it.
            m_offered = reason != Qt::PopupFocusReason;
            break;
        }
        case QEvent::MouseButtonPress:
            m_wholeAtPress =
                m_offered && !m_box->text().isEmpty() && m_box->selectedText() == m_box->text();
            break;
        case QEvent::MouseButtonRelease: {
            const bool every = m_onEveryClick && m_onEveryClick();
            if ((m_focusClick || m_wholeAtPress || every) && !m_box->hasSelectedText())
                m_box->selectAll();
            m_focusClick = false;
            m_wholeAtPress = false;
            m_offered = false;
            break;
        }
        case QEvent::KeyPress:
            m_offered = false;
            break;
        case QEvent::FocusOut:
            m_focusClick = false;
            m_offered = false;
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
    // The whole text was selected for the reader, who has neither clicked nor typed since.
    bool m_offered = false;
    // The press of the click under way found the offered text selected whole.
    bool m_wholeAtPress = false;
};

} // namespace

void selectAllOnFocusClick(QLineEdit* box, std::function<bool()> onEveryClick) {
    box->installEventFilter(new FocusClickSelectsAll(box, std::move(onEveryClick)));
}

void selectWholeText(QLineEdit* box) {
    box->selectAll();
    for (QObject* child : box->children())
        if (auto* filter = dynamic_cast<FocusClickSelectsAll*>(child))
            filter->offer();
}

} // namespace host
