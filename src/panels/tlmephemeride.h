#pragma once
// The almanac panel of the home page: the events of a day, or the quote of the day.
#include <QWidget>
#include <memory>

namespace outside {
class Document;
}

class tlmEphemeride : public QWidget {
    Q_OBJECT
public:
    explicit tlmEphemeride(QWidget* parent = nullptr);
    ~tlmEphemeride() override;

    // Loads the almanac day (the default day without arguments) and shows its first entry.
    void SetDate(qint32 day = -1, qint32 month = -1);

    // 0 the almanac of the day, 1 the quote of the day.
    qint32 mode() const { return m_mode; }
    void setMode(qint32 mode) { m_mode = mode; }

signals:
    void GoDocument(const std::shared_ptr<outside::Document>& doc);
    void LinksClicked(const std::shared_ptr<outside::Document>& doc);

private:
    qint32 m_mode = 0;
};
