#pragma once
// tlmAutoCompList: a one-line box in which the reader types the beginning of an
// entry of a document list. 300 ms after the last typed character the box looks
// the text up as a title prefix, selects the first matching entry in its
// drop-down list and shows that title with the completed part selected, so that
// typing on replaces it. Arrow and page keys browse the list; Enter or a click on
// a row commits the entry (ItemSelected); Esc or leaving the box goes back to the
// last committed entry.
//
// The drop-down is no window of its own: the control grows from its closed
// height (MinSize) to its open height ("MaxSize") and shows the list below the
// text row, over what lies below it on its host. Sizes are pixels.
#include "host/propertybag.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CTimer;
class QFrame;
class QLineEdit;
class tlmArrow;
class tlmSimpleButton;
class tlmVirtualList;

namespace outside {
class DocumentList;
class Document;
} // namespace outside

class tlmAutoCompList : public QWidget {
    Q_OBJECT
public:
    explicit tlmAutoCompList(QWidget* parent = nullptr);
    ~tlmAutoCompList() override;

    // Pause after the last typed character before the completion step, ms.
    static constexpr int kCompletionDelay = 300;

    qint32 id() const { return m_id; }
    void setId(qint32 value);
    // Closed height, pixels; the present height does not change.
    qint32 MinSize() const { return m_minSize; }
    void setMinSize(qint32 px);
    qint32 listID() const { return m_listId; }
    void setListID(qint32 value);

    // The committed entry's document; nullptr when nothing is committed or no list is bound.
    std::shared_ptr<outside::Document> SelectedDocument() const;

    std::shared_ptr<outside::DocumentList> DocList() const;
    void setDocList(std::shared_ptr<outside::DocumentList> list);

    // Previews entry index in the box and the list without committing it.
    void SelectIndex(qint32 index);

    void InitProperties();
    void ReadProperties(const host::PropertyBag& bag);
    void WriteProperties(host::PropertyBag& bag) const;
    const QStringList& changedProperties() const { return m_changed; }

    // Children, for the host's layout and for tests.
    QLineEdit* textBox() const { return m_text; }
    tlmSimpleButton* btnContainer() const { return m_button; }
    tlmArrow* arrowButton() const { return m_arrow; }
    tlmVirtualList* List1() const { return m_list; }
    CTimer* timer() const { return m_timer; }

    bool isDropped() const { return m_open; }
    qint32 committedIndex() const { return m_committed; }
    qint32 MaxSize() const { return m_maxSize; }
    QString caption() const { return m_caption; }

    // The completion step (the timer's tick; Enter runs it at once).
    void completionStep();

signals:
    void ItemSelected(qint32 documentId, qint32 index);
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PropertyChanged(const QString& name);
    void SetDropped(bool open);
    void ApplyMinSize();
    void layoutChildren();
    void ShowText(const QString& text);
    void restartCountdown();
    void stopCountdown();
    // The countdown's tick: the completion step, only while the box has the keyboard.
    void countdownElapsed();
    bool textKeyDown(int key);
    void commitByEnter();
    void goBackToCommitted();
    // Closes the list and leaves the box at its last committed entry, as Esc does.
    void giveUp();
    void putBackCaption();
    void onListItemClick(qint32 index, qint32 documentId);
    void onFocusChanged(QWidget* old, QWidget* now);
    int selStart() const;
    // The text of entry index as its row shows it.
    static QString entryText(const outside::DocumentList& list, qint32 index);

    QLineEdit* m_text = nullptr;
    tlmSimpleButton* m_button = nullptr;
    tlmArrow* m_arrow = nullptr;
    QFrame* m_frame = nullptr;
    tlmVirtualList* m_list = nullptr;
    CTimer* m_timer = nullptr;

    bool m_open = false;
    qint32 m_committed = -1;
    qint32 m_maxSize = 150;
    qint32 m_minSize = 19;
    qint32 m_id = 0;
    qint32 m_listId = 0;
    QString m_caption;
    QStringList m_changed;
    QMetaObject::Connection m_focusConnection;
};
