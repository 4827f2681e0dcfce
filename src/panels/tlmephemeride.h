#pragma once
// The almanac panel of the home page: the events of a day, one at a time, with the entry's
// text, its picture and legend; or, in mode 1, the quote of the day.
//
// The panel works in the calendar of 2000: whatever day the library serves, the panel keeps
// its day and month as a date of 2000, so stepping from 28 February reaches 29 February and
// the days wrap around the year. Positions are pixels of the control, laid out for a
// UsefulHeight of 540 by default (title band 0-139, date 139-171, entry buttons 172-208,
// text 208-385, picture 388-516, legend 516-540).
//
// Content read from the base (dates, legends, quotes) is shown as plain text.
#include "controls/tlmcontrol.h"

#include <QDate>
#include <memory>

class QFrame;
class QLabel;
class tlmPicture;
class tlmSimpleButton;

namespace outside {
class Document;
class DocumentList;
class Medview;
} // namespace outside

class tlmEphemeride : public tlmControl {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(int UsefulHeight READ UsefulHeight WRITE setUsefulHeight)
    Q_PROPERTY(uint FillColor READ FillColor WRITE setFillColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint BorderColor READ BorderColor WRITE setBorderColor)

public:
    static constexpr qint32 kDefaultUsefulHeight = 540;
    static constexpr ColorRef kDefaultFillColor = 0x593302;
    static constexpr ColorRef kDefaultBackColor = 0x7D5214;
    static constexpr ColorRef kDefaultForeColor = 0xEFDED6;
    static constexpr ColorRef kDefaultBorderColor = 0xC29484;
    // Bitmap resources of the panel's pictures (buttons: + 0 normal, 1 over, 2 pressed,
    // 3 disabled).
    static constexpr int kTitlePicture = 5200;
    static constexpr int kBandPicture = 5201;
    static constexpr int kPreviousPictures = 5210;
    static constexpr int kNextPictures = 5220;
    static constexpr int kLinksPictures = 5230;

    explicit tlmEphemeride(QWidget* parent = nullptr);
    ~tlmEphemeride() override;

    // Loads a day of the 2000 calendar, (-1, -1) the library's default day, and shows its
    // first entry. Nothing without a content base.
    void SetDate(qint32 day = -1, qint32 month = -1);
    // Shows entry index of the loaded day; nothing out of range or before a day is loaded.
    void SetDocument(qint32 index);

    // 0 the almanac of the day, 1 the quote of the day. Setting it (even to the present
    // value) shows that mode's constituents and reloads the default day.
    qint32 mode() const { return m_Mode; }
    void setMode(qint32 mode);

    // The height the almanac uses; below it the panel is filled with FillColor.
    qint32 UsefulHeight() const { return m_UsefulHeight; }
    void setUsefulHeight(qint32 height);
    ColorRef FillColor() const { return m_FillColor; }
    void setFillColor(ColorRef c);
    ColorRef BackColor() const { return m_BackColor; }
    void setBackColor(ColorRef c);
    // The date label's text colour.
    ColorRef ForeColor() const;
    void setForeColor(ColorRef c);
    ColorRef BorderColor() const { return m_BorderColor; }
    void setBorderColor(ColorRef c);

    // The loaded day as a date of 2000; invalid until a day is loaded.
    QDate Date() const { return m_Date; }
    std::shared_ptr<outside::DocumentList> Day() const { return m_Day; }
    std::shared_ptr<outside::Document> Document() const { return m_Document; }
    qint32 Index() const { return m_Index; }
    std::shared_ptr<outside::Document> Media() const { return m_Media; }

    // Cuts the legend (the media title kept as its tool tip) to the room beside the type
    // icon, ending it with "...", and centres the icon and the legend as one group.
    void FitLegend();

    void InitProperties() override;
    void ReadProperties(const host::PropertyBag& bag) override;
    void WriteProperties(host::PropertyBag& bag) const override;

    // The constituents, as the design names them.
    QLabel* picEphemeride = nullptr;
    QLabel* lblDate = nullptr;
    tlmSimpleButton* cmdLinks = nullptr;
    QFrame* frmFond = nullptr;
    QLabel* picFond = nullptr;
    tlmSimpleButton* cmdPrevious = nullptr;
    tlmSimpleButton* cmdNext = nullptr;
    outside::Medview* mvText = nullptr;
    tlmPicture* picMedia = nullptr;
    QLabel* picType = nullptr;
    QLabel* lblLegend = nullptr;
    QFrame* frmFortune = nullptr;
    QLabel* lblFortune = nullptr;

signals:
    // The reader asked for the media document.
    void GoDocument(const std::shared_ptr<outside::Document>& doc);
    // The reader asked for the links of the entry shown.
    void LinksClicked(const std::shared_ptr<outside::Document>& doc);

protected:
    void paintSurface(QPainter& p) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildConstituents();
    void InitLayout();
    // Places what depends on the control's size and UsefulHeight.
    void Relayout();
    void ShowQuote();
    void ShowMedia();
    void DateMouseDown(int button);
    void RaiseGoDocument();
    void setAutoSizedText(QLabel* label, const QString& text);
    // Writes the date smaller when it is too long for its cell, so that it shows whole.
    void FitDate();
    qint32 currentId() const;

    std::shared_ptr<outside::DocumentList> m_Day;
    QDate m_Date;
    std::shared_ptr<outside::Document> m_Document;
    qint32 m_Index = 0;
    std::shared_ptr<outside::Document> m_Media;
    qint32 m_Mode = 0;
    qint32 m_UsefulHeight = kDefaultUsefulHeight;
    ColorRef m_FillColor = kDefaultFillColor;
    ColorRef m_BackColor = kDefaultBackColor;
    ColorRef m_BorderColor = kDefaultBorderColor;
    ColorRef m_ForeColor = kDefaultForeColor; // as given to the date label
    // The label that heard the left button go down: its release on it is a click.
    QObject* m_pressedOn = nullptr;
};
