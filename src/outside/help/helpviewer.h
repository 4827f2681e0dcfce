#pragma once
// The help window: shows the pages of one help file as data. A page is our HTML subset
// rendered by QTextBrowser; it runs no script, and everything it refers to (pictures, style
// sheets, other pages) is looked up by name inside the help file and nowhere else: no disc
// file, no network address. A link to another page of the file opens it; any other link
// is ignored.
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <memory>

class QPushButton;

namespace outside {

class HelpFile;

// The page view: resources come from the help file only.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void setHelpFile(const HelpFile* file) { m_file = file; }
    QVariant loadResource(int type, const QUrl& name) override;

    // The names of the resources the page asked for and was refused (tests).
    const QStringList& refused() const { return m_refused; }
    void clearRefused() { m_refused.clear(); }

private:
    const HelpFile* m_file = nullptr;
    QStringList m_refused;
};

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Opens path (kept open while the window lives; the same path is not opened again).
    // False when it is missing or not a help file: the window then keeps what it had.
    bool openFile(const QString& path);
    QString path() const;

    // Shows a page of the open file and adds it to the way back; false (nothing changes)
    // when the file has no such page.
    bool showTopic(const QString& name);
    bool showContext(qint32 ctx);

    // The page on screen, "" before the first.
    QString currentTopic() const;
    // Its text as the reader sees it.
    QString currentText() const;

    // Navigation: the contents page, the page before and after in this window's way.
    void goContents();
    void goBack();
    void goForward();
    bool canGoBack() const { return m_pos > 0; }
    bool canGoForward() const { return m_pos >= 0 && m_pos + 1 < m_way.size(); }

    HelpBrowser* browser() const { return m_browser; }

signals:
    void topicShown(const QString& name);

private:
    void display(const QString& name);
    void followLink(const QUrl& url);
    void updateButtons();

    std::unique_ptr<HelpFile> m_file;
    HelpBrowser* m_browser;
    QPushButton* m_contents;
    QPushButton* m_back;
    QPushButton* m_forward;
    QStringList m_way;
    int m_pos = -1;
};

} // namespace outside
